/*
 * Builds and fills the printed form of one credentialing request as it stood on one date. The
 * constructor sets the SQL and the bands but opens nothing; InicializaRelatorio must then be
 * called to choose the title, open the queries and fetch the latest diligence text. Query1 feeds
 * the title, the detail and a chain of child bands that shrink to nothing when their value is
 * null. Attachments and reviewers follow as subdetails on their own queries, and the summary
 * closes with the diligence text. Bands and controls are found by name, so the names tie the
 * constructor to the later steps.
 */
#include "credenciamento/qrcredenciamentodocente.h"

#include "credenciamento/relcamara.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"

namespace credenciamento {

namespace {

// The height of a band holding one line of text, shared by the child bands so that the lines are
// evenly spaced.
constexpr double kLinha = 5;
// Used to measure captions, so it has to agree with the bold labels that are drawn. If the two
// differ, values overlap their captions or drift away from them.
const report::FontSpec kRotulo{.bold = true};

QString textoDoCampo(db::DataSet& q, const char* campo)
{
    return q.field(QLatin1String(campo)).asString();
}

// Where a value starts after its bold caption.
double depoisDe(const char* rotulo)
{
    return report::textWidth(kRotulo, QString::fromUtf8(rotulo)) + 2;
}

bool preenchido(db::DataSet& q, const char* campo)
{
    return !q.field(QLatin1String(campo)).isNull();
}

// The position is the status less one: status 1 takes the first title, status 6 takes index 5,
// "Recredenciamento Aprovado". A new title may only go at the end unless the status numbers change
// with it.
const char* const kTitulos[] = {
    "Solicitação de Credenciamento de Professor",
    "Solicitação de Credenciamento Aprovado de Professor",
    "Solicitação de Credenciamento em Diligência de Professor",
    "Solicitação de Credenciamento Indeferido de Professor",
    "Solicitação de Recredenciamento de Professor",
    "Solicitação de Recredenciamento Aprovado de Professor",
    "Solicitação de Recredenciamento em Diligência de Professor",
    "Solicitação de Recredenciamento Indeferido de Professor",
    "Solicitação de Credenciamento Cancelada",
    "Solicitação de Credenciamento Alterada de Professor",
    "Solicitação de Descredenciamento",
    "Solicitação de Descredenciamento Aprovada",
    "Solicitação de Descredenciamento em Diligência",
    "Solicitação de Descredenciamento Indeferida",
};

// A line chained below the detail prints only when its value is there. A
// band left out would end the chain, so a line without value takes no room.
void condicional(report::Band& banda, std::function<bool()> imprime,
                 std::function<void(report::Band&)> prepara = {})
{
    // The full height is taken once, at setup, because the callback sets the band's height to 0
    // for a row without value and must be able to restore it. Set the height before calling this
    // function.
    const double altura = banda.height;
    banda.beforePrint = [=](report::Band& b, bool&) {
        const bool sim = imprime();
        b.height = sim ? altura : 0;
        // Sets every control of the band alike, so a control that has to be hidden by itself must
        // be dealt with in prepara, which runs afterwards and only when the line prints.
        for (report::Control& c : b.controls)
            c.visible = sim;
        if (sim && prepara)
            prepara(b);
    };
}

// A caption and its value on one line, printed only when the condition holds.
std::shared_ptr<report::Band> linha(const char* nome, const char* rotulo, report::Control valor,
                                    std::function<bool()> imprime,
                                    std::function<void(report::Band&)> prepara = {})
{
    const QString legenda = QString::fromUtf8(rotulo);
    // The value comes with its left edge at 0 and is moved here to just after the caption, keeping
    // its width.
    valor.rect.moveLeft(depoisDe(rotulo));
    auto banda = report::band(
        QStringLiteral("ChildBand") + QLatin1String(nome), report::BandKind::Child, kLinha,
        {report::label(QStringLiteral("QRLabel") + QLatin1String(nome), legenda).at(0, 0.5).bold(),
         valor});
    condicional(*banda, std::move(imprime), std::move(prepara));
    return banda;
}

} // namespace

// Only prepares: the queries get their text here and their parameters and rows in
// InicializaRelatorio. The connection is also kept in m_db for the separate diligence query.
TQRCredenciamentoDocente::TQRCredenciamentoDocente(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Query1(database), QueryAnexos(database),
      QueryPareceristas(database), m_db(database)
{
    setObjectName(QStringLiteral("QRCredenciamentoDocente"));
    firstPageHeader = true;
    MostraTotalPaginas = true;
    // The history row of the request's date, in whatever text another program stored it.
    const db::Dialect dialeto = db::Dialect::of(database);
    // NomeDocente is the credentialed person, servant or external, while NomePessoa is the student
    // the request is about. The levels also come in two: NivelCurso through the request's own
    // course (CC, NC) and NivelAluno through the student's course (CA, NA). Office, history, scope
    // and bond are inner joins, so a request lacking one of them gives no row; the left joins are
    // for what a request may not have.
    Query1.setSql(
        QStringLiteral(
            "SELECT S.CodSolCredenciamento, COALESCE(P.NomePessoa, E.NomePessoaExterna) AS "
            "NomeDocente, H.DataSolicitacao, H.AtoLegalComissaoPG, "
            "V.DenominacaoVinculoCredenciado, "
            "EC.DenominacaEscopoCredenc, C.NomeCurso, NC.NomeNivelCursoPG AS NivelCurso, "
            "AE.NomeAtividadeEnsino, PA.NomePessoa, AC.DataIngresso, NA.NomeNivelCursoPG AS "
            "NivelAluno, G.DenominacaoGrupoNivelCredencia, H.DataInicio, H.DataFim, O.NomeOrgao, "
            "H.PropostaAtuacao, DL.IdentificacaoDocumento, S.SolCredenciamentoOrigem, "
            "H.TextoComplementar, S.CodCurso, S.CodAtividadeEnsino, S.CodPessoaAlunoPG, "
            "S.CodGrupoNivelCredenciado "
            "FROM SOLICITACAOCREDENCIAMENTO S "
            "JOIN ADMINI.ORGAO O ON O.CodOrgao = S.CodOrgao "
            "JOIN HISTORICOSOLCREDENCIAMENTO H ON H.CodSolCredenciamento = S.CodSolCredenciamento "
            "AND %1 "
            "JOIN ESCOPOCREDENCIAMENTO EC ON EC.CodEscopoCredenc = S.EscopoCredenciamento "
            "JOIN TIPOVINCULOCREDENCIADO V ON V.CodTipoVinculoCredenciado = "
            "S.CodTipoVinculoCredenciado "
            "LEFT JOIN ADMINI.DIPLOMALEGAL DL ON DL.DiplomaLegal = H.AtoLegalComissaoPG "
            "LEFT JOIN ADMINI.v_PESSOA P ON P.CodPessoa = S.CodPessoa "
            "LEFT JOIN PESSOAEXTERNAENSINO E ON E.CodPessoaExterna = S.CodExaminadorExterno "
            "LEFT JOIN CURSOQORVA C ON C.CodCurso = S.CodCurso "
            "LEFT JOIN CURSOPG CC ON CC.CodCurso = S.CodCurso "
            "LEFT JOIN NIVELCURSOPG NC ON NC.CodNivelCursoPG = CC.CodNivelCursoPG "
            "LEFT JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = S.CodAtividadeEnsino "
            "LEFT JOIN ADMINI.v_PESSOA PA ON PA.CodPessoa = S.CodPessoaAlunoPG "
            "LEFT JOIN ALUNOCURSOPG AC ON AC.CodPessoa = S.CodPessoaAlunoPG AND "
            "AC.NrSeqAlunoCursoPG = S.NrSeqAlunoCursoPG "
            "LEFT JOIN CURSOPG CA ON CA.CodCurso = AC.CodCurso "
            "LEFT JOIN NIVELCURSOPG NA ON NA.CodNivelCursoPG = CA.CodNivelCursoPG "
            "LEFT JOIN GRUPONIVELCREDENCIADO G ON G.CodGrupoNivelCredenciado = "
            "S.CodGrupoNivelCredenciado "
            "WHERE S.CodSolCredenciamento = :CodSolCredenciamento")
            .arg(dialeto.sameInstant(QStringLiteral("H.DataSolicitacao"),
                                     QStringLiteral(":DataSolicitacao"))));
    // Attachments belong to a history row and not to the request as a whole, hence the same match
    // on the date as in Query1.
    QueryAnexos.setSql(
        QStringLiteral(
            "SELECT DenominacaoAnexo FROM ANEXOSOLCREDENCIAMENTO WHERE CodSolCredenciamento = "
            ":CodSolCredenciamento AND %1 ORDER BY NrSeq")
            .arg(dialeto.sameInstant(QStringLiteral("DataSolicitacao"),
                                     QStringLiteral(":DataSolicitacao"))));
    // The statements of the latest round.
    QueryPareceristas.setSql(QStringLiteral(
        "SELECT P.NomePessoa, M.ManifestoParecerista, M.DataHoraUltimaAtu "
        "FROM MANIFESTOPARECERISTACREDENC M "
        "LEFT JOIN ADMINI.v_PESSOA P ON P.CodPessoa = M.CodPessoaParecerista "
        "WHERE M.CodSolCredenciamento = :CodSolCredenciamento AND M.DataHoraUltimaAtu = "
        "(SELECT MAX(X.DataHoraUltimaAtu) FROM MANIFESTOPARECERISTACREDENC X "
        "WHERE X.CodSolCredenciamento = :CodSolCredenciamento) ORDER BY P.NomePessoa"));
    dataSet = &Query1;
    const double w = printableWidth();

    titleBand = report::band(
        QStringLiteral("TitleBand1"), report::BandKind::Title, 12,
        {report::dataField(QStringLiteral("QRDBTextOrgao"), QStringLiteral("NomeOrgao"))
             .at(0, 1, w)
             .points(10)
             .bold()
             .align(Qt::AlignHCenter | Qt::AlignTop),
         report::label(QStringLiteral("QRLabelOrigem"), QStringLiteral("Credenciamento de Origem:"))
             .at(0, 6.5)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextOrigem"),
                           QStringLiteral("SolCredenciamentoOrigem"))
             .at(depoisDe("Credenciamento de Origem:"), 6.5, 30)});
    // The line with the original credentialing starts at 6.5 in the band. Without an origin its
    // two controls are hidden and the height drops from 12 to 7, so no gap is left above the name.
    titleBand->beforePrint = [this](report::Band& b, bool&) {
        const bool origem = preenchido(Query1, "SolCredenciamentoOrigem");
        b.control(QStringLiteral("QRLabelOrigem"))->visible = origem;
        b.control(QStringLiteral("QRDBTextOrigem"))->visible = origem;
        b.height = origem ? 12 : 7;
    };

    // Holds the two lines that print whatever the request contains. The optional ones hang below
    // it as child bands.
    detail = report::band(
        QStringLiteral("DetailBand1"), report::BandKind::Detail, 11,
        {report::label(QStringLiteral("QRLabelNome"), QStringLiteral("Nome:")).at(0, 1).bold(),
         report::dataField(QStringLiteral("QRDBTextNome"), QStringLiteral("NomeDocente"))
             .at(depoisDe("Nome:"), 1, w - depoisDe("Nome:")),
         report::label(QStringLiteral("QRLabelCredenciamento"), QStringLiteral("Credenciamento:"))
             .at(0, 6)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextCredenciamento"),
                           QStringLiteral("CodSolCredenciamento"))
             .at(depoisDe("Credenciamento:"), 6, 30)});
    // One request, one block, whatever its joins return.
    detail->beforePrint = [this](report::Band&, bool& p) { p = Query1.recNo() == 1; };

    // The left edge of 0 is provisional, as linha moves the value past its caption. The "QRDBText"
    // prefix plus the name is how InicializaRelatorio later finds the end date's value.
    const auto valorDe = [](const char* nome, const char* campo, const char* formato = "") {
        return report::dataField(QStringLiteral("QRDBText") + QLatin1String(nome),
                                 QLatin1String(campo))
            .at(0, 0.5, 120)
            .format(QLatin1String(formato))
            .build();
    };
    // The scope and the text follow short captions and wrap to the margin.
    const auto memoDe = [w](const char* nome) {
        // The 16 taken off the width is the room for the caption. The memo is moved right by the
        // caption's width plus 2, so a caption that needs more than 16 would push the text past
        // the margin.
        return report::memo(QStringLiteral("QRMemo") + QLatin1String(nome))
            .at(0, 0.5, w - 16, 4)
            .stretch()
            .build();
    };
    // The callback keeps the pointer and not a copy of the text, so pass string literals, which
    // live as long as the program.
    const auto preenchidoEm = [this](const char* c) {
        return [this, c] { return preenchido(Query1, c); };
    };
    // The line shows when the scope has a name, but its text joins several fields, so escopo()
    // makes it anew at each print.
    auto escopoLinha = linha(
        "Escopo", "Escopo:", memoDe("Escopo"), preenchidoEm("DenominacaEscopoCredenc"),
        [this](report::Band& b) { b.control(QStringLiteral("QRMemoEscopo"))->text = escopo(); });
    auto textoLinha = linha("Texto", "Texto:", memoDe("Texto"), preenchidoEm("TextoComplementar"),
                            [this](report::Band& b) {
                                b.control(QStringLiteral("QRMemoTexto"))->text =
                                    textoDoCampo(Query1, "TextoComplementar");
                            });
    // An empty band that gives a blank line, and only when the request is for a teaching activity.
    auto espaco = report::band(QStringLiteral("ChildBandEspaco"), report::BandKind::Child, kLinha);
    condicional(*espaco, preenchidoEm("CodAtividadeEnsino"));
    auto curso = report::band(
        QStringLiteral("ChildBandCurso"), report::BandKind::Child, kLinha,
        {report::expression(QStringLiteral("QRExprCurso"),
                            [this] {
                                return QStringLiteral("Curso:  ") +
                                       Query1.field(QStringLiteral("NomeCurso")).asString();
                            })
             .at(0, 0.5, w)
             .bold()});
    condicional(*curso, preenchidoEm("NomeCurso"));
    auto anexos =
        report::band(QStringLiteral("ChildBandAnexos"), report::BandKind::Child, kLinha + 1,
                     {report::label(QStringLiteral("QRLabelAnexos"), QStringLiteral("Anexos"))
                          .at(0, 1.5)
                          .bold()});
    // The heading hangs on the detail, ahead of the attachment lines, so it has to ask the
    // attachment query itself whether there is anything to announce.
    condicional(*anexos, [this] {
        return QueryAnexos.isActive() && !QueryAnexos.isEmpty() &&
               preenchido(QueryAnexos, "DenominacaoAnexo");
    });

    // The order of this array is the order on paper. A line is moved or added by changing the
    // array alone.
    const std::shared_ptr<report::Band> linhas[] = {
        linha("DataSolicitacao",
              "Data da Solicitação:", valorDe("DataSolicitacao", "DataSolicitacao", "dd/MM/yyyy"),
              preenchidoEm("DataSolicitacao")),
        espaco,
        linha("Vinculo",
              "Vínculo com o Programa:", valorDe("Vinculo", "DenominacaoVinculoCredenciado"),
              preenchidoEm("DenominacaoVinculoCredenciado")),
        linha("DataInicio", "Início da Validade do Credenciamento:",
              valorDe("DataInicio", "DataInicio", "dd/MM/yyyy"), preenchidoEm("DataInicio")),
        linha("DataFim", "Fim da Validade do Credenciamento:",
              valorDe("DataFim", "DataFim", "dd/MM/yyyy"), preenchidoEm("DataFim")),
        escopoLinha,
        curso,
        linha("AtoLegal", "Ato Legal da Comissão de Pós Graduação:",
              valorDe("AtoLegal", "IdentificacaoDocumento"),
              preenchidoEm("IdentificacaoDocumento")),
        textoLinha,
        anexos,
    };
    // Links each band to the one before it: the detail gets DataSolicitacao as its child,
    // DataSolicitacao gets the blank line, and so on down to the attachments heading. The array is
    // local, so after the constructor it is this chain that keeps the bands alive.
    report::Band* anterior = detail.get();
    for (const auto& b : linhas) {
        anterior->child = b;
        anterior = b.get();
    }

    auto anexo = report::band(
        QStringLiteral("SubDetailAnexos"), report::BandKind::SubDetail, kLinha,
        {report::dataField(QStringLiteral("QRDBTextAnexo"), QStringLiteral("DenominacaoAnexo"))
             .at(5, 0.5, w - 5)});
    anexo->dataSet = &QueryAnexos;
    // Runs for each attachment row and skips those without a name, which would otherwise leave
    // blank lines.
    anexo->beforePrint = [this](report::Band&, bool& p) {
        p = !textoDoCampo(QueryAnexos, "DenominacaoAnexo").isEmpty();
    };

    auto parecerista = report::band(
        QStringLiteral("SubDetailPareceristas"), report::BandKind::SubDetail, 17,
        {report::label(QStringLiteral("QRLabelManifestacao"),
                       QStringLiteral("Manifestação Parecerista:"))
             .at(0, 2)
             .bold(),
         report::label(QStringLiteral("QRLabelParecerista"), QStringLiteral("Parecerista:"))
             .at(0, 7)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextParecerista"), QStringLiteral("NomePessoa"))
             .at(22, 7, w - 22),
         report::label(QStringLiteral("QRLabelParecer"), QStringLiteral("Parecer:"))
             .at(0, 12)
             .bold(),
         report::memo(QStringLiteral("QRMemoParecer")).at(22, 12, w - 22, 4).stretch()});
    // One block for each reviewer of the latest round. The memo has no field of its own, so the
    // callback below copies the statement into it for each row.
    parecerista->dataSet = &QueryPareceristas;
    parecerista->beforePrint = [this](report::Band& b, bool&) {
        b.control(QStringLiteral("QRMemoParecer"))->text =
            textoDoCampo(QueryPareceristas, "ManifestoParecerista");
    };
    // The date is in a child band because the statement above it stretches; at a fixed place in
    // the same band it would be overrun by a long text.
    parecerista->child =
        report::band(QStringLiteral("ChildBandDataParecer"), report::BandKind::Child, kLinha,
                     {report::label(QStringLiteral("QRLabelDataParecer"), QStringLiteral("Data:"))
                          .at(0, 0.5)
                          .bold(),
                      report::dataField(QStringLiteral("QRDBTextDataParecer"),
                                        QStringLiteral("DataHoraUltimaAtu"))
                          .at(22, 0.5, 30)
                          .format(QStringLiteral("dd/MM/yyyy"))});
    // Attachments come before reviewers because of this order.
    subDetails = {anexo, parecerista};

    summary =
        report::band(QStringLiteral("SummaryBandDiligencia"), report::BandKind::Summary, 7,
                     {report::line(QStringLiteral("QRShapeDiligencia"), 0, 0.5, w),
                      report::memo(QStringLiteral("QRMemoDiligencia")).at(0, 2, w, 4).stretch()});
    // Prints only when diligencia() has left a text.
    summary->beforePrint = [this](report::Band& b, bool& p) {
        p = !m_diligencia.isEmpty();
        b.control(QStringLiteral("QRMemoDiligencia"))->text = m_diligencia;
        // A rule parts it from the request when no reviewer printed above it.
        b.control(QStringLiteral("QRShapeDiligencia"))->visible =
            !(QueryPareceristas.isActive() && !QueryPareceristas.isEmpty());
    };
}

TQRCredenciamentoDocente::~TQRCredenciamentoDocente()
{
    QueryPareceristas.close();
    QueryAnexos.close();
    Query1.close();
}

// Call once on a new report, before previewing or printing. The reduced title font and the caption
// for status 11 are not put back here, so a second request needs its own report object.
void TQRCredenciamentoDocente::InicializaRelatorio(qlonglong codSolCredenciamento, int situacao,
                                                   const QDateTime& dataSolicitacao,
                                                   bool listaPareceristas)
{
    // A status outside 1 to 14 leaves the title as it was instead of reading past the table.
    if (situacao >= 1 && situacao <= int(std::size(kTitulos)))
        DefineTituloRelatorio(QString::fromUtf8(kTitulos[situacao - 1]));
    // The longer titles give up a point or two to fit beside the logos.
    report::Control& titulo = *control(QStringLiteral("LTitulo"));
    // Takes off one point at a time until the title fits or the size is down to 9. A title too
    // wide at 12 and 11 but not at 10 prints at 10; one still too wide at 9 stays at 9.
    while (titulo.font.pointSize > 9 &&
           report::textWidth(titulo.font, titulo.text) > titulo.rect.width())
        titulo.font.pointSize -= 1;
    if (situacao == 11) {
        // The shorter caption: its value follows it.
        report::Control& rotulo = *control(QStringLiteral("QRLabelDataFim"));
        rotulo.text = QStringLiteral("Data de Descredenciamento:");
        // The label was measured for the longer caption, so its width is set again from the new
        // text, and the value then moves to 2 past it, the same gap that depoisDe leaves.
        rotulo.rect.setWidth(report::textWidth(rotulo.font, rotulo.text));
        control(QStringLiteral("QRDBTextDataFim"))->rect.moveLeft(rotulo.rect.width() + 2);
    }
    // Both queries take the same code and date, so the attachments printed are those of the
    // history row printed. Each is closed before its parameters change and opened after.
    for (db::QueryDataSet* q : {&Query1, &QueryAnexos}) {
        q->close();
        q->setParam(QStringLiteral("CodSolCredenciamento"), codSolCredenciamento);
        q->setParam(QStringLiteral("DataSolicitacao"), dataSolicitacao);
        q->open();
    }
    // Closed even when reviewers are not wanted, so no rows remain to print and the summary draws
    // its rule. This query takes only the code: it shows the latest round of the request whatever
    // the date.
    QueryPareceristas.close();
    if (listaPareceristas) {
        QueryPareceristas.setParam(QStringLiteral("CodSolCredenciamento"), codSolCredenciamento);
        QueryPareceristas.open();
    }
    // Has to happen before printing, since the summary decides from m_diligencia whether it
    // appears.
    diligencia(codSolCredenciamento);
}

QString TQRCredenciamentoDocente::escopo()
{
    db::DataSet& q = Query1;
    // The separator is already in the prefix, which is why the last branch below reads the field
    // again: a scope with nothing to add must not end in a dash.
    const QString nome = textoDoCampo(q, "DenominacaEscopoCredenc") + QStringLiteral(" - ");
    QString e;
    // The first code present wins, in the order student, course, activity, level group, so a
    // request with both a student and a course describes the student. With the scope "Disciplina"
    // and the activity "Cálculo" alone, the text is "Disciplina - Cálculo".
    if (preenchido(q, "CodPessoaAlunoPG"))
        e = nome + textoDoCampo(q, "NomePessoa") + QStringLiteral(" - ") +
            textoDoCampo(q, "NivelAluno") + QStringLiteral(" - Data de Ingresso: ") +
            DataTexto(q.field(QStringLiteral("DataIngresso")).value());
    else if (preenchido(q, "CodCurso"))
        e = nome + textoDoCampo(q, "NomeCurso") + QStringLiteral(" - ") +
            textoDoCampo(q, "NivelCurso");
    else if (preenchido(q, "CodAtividadeEnsino"))
        e = nome + textoDoCampo(q, "NomeAtividadeEnsino");
    else if (preenchido(q, "CodGrupoNivelCredenciado"))
        e = nome + textoDoCampo(q, "DenominacaoGrupoNivelCredencia");
    else
        e = textoDoCampo(q, "DenominacaEscopoCredenc");
    // Cuts the joined text to 255 characters, so with very long names it is the end that gets
    // lost.
    return e.left(255);
}

void TQRCredenciamentoDocente::diligencia(qlonglong codSolCredenciamento)
{
    // Only the turn with the highest sequence number is read, so earlier exchanges do not print.
    const db::RowSet turno = db::select(
        m_db,
        QStringLiteral("SELECT CodOrgaoDiligencia, Parecer FROM DILIGENCIACREDENCIAMENTO WHERE "
                       "CodSolCredenciamento = :S ORDER BY NrSeqDiligenciaCredenciamento DESC "
                       "LIMIT 1"),
        {{QStringLiteral("S"), codSolCredenciamento}});
    // Cleared before the early return, so a request without a turn, or whose turn names no office,
    // leaves the summary out.
    m_diligencia.clear();
    if (turno.isEmpty() || turno.value(0, QStringLiteral("CodOrgaoDiligencia")).isNull())
        return;
    // The office decides the caption: kOrgaoCamara gives the Chamber's, any other office the
    // program's. The caption alone makes the text non-empty, so the summary prints even if the
    // turn has no wording. The parentheses keep the wording joined to either caption and not just
    // to the second.
    m_diligencia = (turno.integer(0, QStringLiteral("CodOrgaoDiligencia")) == kOrgaoCamara
                        ? QStringLiteral("Parecer da Câmara: ")
                        : QStringLiteral("Resposta Programa: ")) +
                   turno.text(0, QStringLiteral("Parecer"));
}

} // namespace credenciamento
