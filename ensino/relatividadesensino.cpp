/*
 * Lays out and fills a printed list of teaching activities. The constructor builds the chain of
 * bands once and ties them to QueryAtividade by column name; Configura then sets the header texts,
 * picks one of two selects, binds its parameters and opens it, so it has to run before printing.
 * Both selects return the same column names, which lets one layout serve either. A filter's
 * placeholder and its value are added in separate functions under the same test, and the two must
 * stay in step.
 */
#include "ensino/relatividadesensino.h"

#include "ensino/relatividadesoferecidas.h"
#include "platform/report/builders.h"

namespace ensino {

namespace {

// Both selects end their column list with this, so each must join tables under the aliases AE, P,
// DT and CP. The trailing space matters because FROM is appended directly.
const char* const kColunasRelatorio =
    "AE.CodTipoAtivEnsino AS TipoAtividade, AE.ModalidadeEnsino AS Modalidade, "
    "P.NomePessoa AS NomeResponsavel, DT.Sumula, DT.Objetivo, CP.Bibliografia, CP.Conteudo, "
    "CP.MetodoTrabalho, CP.Avaliacao ";

// The syllabus version valid in the period.
const char* const kConteudo =
    "LEFT JOIN CONTEUDOPROGRAMATICO CP ON CP.CodAtividadeEnsino = AE.CodAtividadeEnsino "
    "AND CP.PeriodoLetivoInicio <= :Periodo "
    "AND (CP.PeriodoLetivoFim IS NULL OR CP.PeriodoLetivoFim >= :Periodo) ";

// Serves as a join condition, and the kind of join decides its effect: after LEFT JOIN an activity
// with no valid version stays with empty DT columns, after JOIN it drops out.
const char* const kVersaoValida =
    "DT.CodAtividadeEnsino = AE.CodAtividadeEnsino AND DT.PeriodoLetivoInicio <= :Periodo "
    "AND (DT.PeriodoLetivoFim IS NULL OR DT.PeriodoLetivoFim >= :Periodo)";

// The last version begun by the period, for activities no longer offered.
const char* const kUltimaVersao =
    "DT.CodAtividadeEnsino = AE.CodAtividadeEnsino AND DT.PeriodoLetivoInicio = (SELECT "
    "MAX(U.PeriodoLetivoInicio) FROM DISCIPLINATEMPORAL U WHERE U.CodAtividadeEnsino = "
    "AE.CodAtividadeEnsino AND U.PeriodoLetivoInicio <= :Periodo)";

// Assembles the select from fixed pieces and adds one condition for each filter in use. Name and
// code fall back to the activity's own when no version is joined, but credits and hours do not and
// stay null.
QString sqlVersoes(const ConfigAtividadesEnsino& c)
{
    // An activity counted as no longer offered has no version valid in the period, so the usual
    // join would find nothing to show. Its latest version begun by then is joined instead.
    const bool naoAtivas = c.situacao == SituacaoAtividades::NaoAtivas;
    QString sql =
        QStringLiteral("SELECT AE.CodAtividadeEnsino AS Cod, COALESCE(DT.NomeDisciplina, "
                       "AE.NomeAtividadeEnsino) AS Nome, COALESCE(DT.CodSemanticoDisciplina, "
                       "AE.SiglaAtividadeEnsino) AS Codigo, DT.NrCreditos AS Creditos, "
                       "DT.CargaHorariaTotal AS CargaHoraria, DT.CodPessoaResponsavel AS "
                       "CodResponsavel, ") +
        QLatin1String(kColunasRelatorio) +
        QStringLiteral("FROM ATIVIDADEENSINO AE LEFT JOIN DISCIPLINATEMPORAL DT ON ") +
        QLatin1String(naoAtivas ? kUltimaVersao : kVersaoValida) +
        QStringLiteral(" LEFT JOIN ADMINI.v_PESSOA P ON P.CodPessoa = DT.CodPessoaResponsavel ") +
        QLatin1String(kConteudo) +
        QStringLiteral("WHERE AE.CodOrgao = :CodOrgao AND AE.CodNivelCurso = 2");
    // This makes the LEFT JOIN work as an inner one: the period is already tested in the join, so
    // a missing DT row means no valid version.
    if (c.situacao == SituacaoAtividades::Ativas)
        sql += QStringLiteral(" AND DT.CodAtividadeEnsino IS NOT NULL");
    // The added condition brings a second use of :Periodo, not a new parameter, and relies on the
    // alias AE.
    if (naoAtivas)
        sql += QStringLiteral(" AND ") + CondicaoSituacao(c.situacao);
    if (c.atividade != 0)
        sql += QStringLiteral(" AND AE.CodAtividadeEnsino = :Atividade");
    // Zero means no filter here and for the activity and credits. Since this tests a DT column, it
    // also removes activities with no joined version, even when all situations are asked for.
    if (c.responsavel != 0)
        sql += QStringLiteral(" AND DT.CodPessoaResponsavel = :Responsavel");
    if (c.creditos != 0)
        sql += QStringLiteral(" AND DT.NrCreditos = :Creditos");
    // A value outside 1 to 3 adds no condition. Configura tests the same range before binding, and
    // semFiltro before choosing the select.
    if (c.tipo >= 1 && c.tipo <= 3)
        sql += QStringLiteral(" AND AE.CodTipoAtivEnsino = :Tipo");
    if (c.modalidade >= 1 && c.modalidade <= 3)
        sql += QStringLiteral(" AND AE.ModalidadeEnsino = :Modalidade");
    // Nome is the column alias, so sorting follows the name shown, whether it came from the
    // version or the activity. Cod settles the order of equal names.
    return sql + QStringLiteral(" ORDER BY Nome, Cod");
}

// Every seminar with its current credits (15 hours each) and every
// discipline with its version valid in the period; special topics are left
// to the type filter.
QString sqlTodas()
{
    // Stops right after the activity table so that each half can add its own kind of join to
    // DISCIPLINATEMPORAL.
    const QString comum =
        QLatin1String(kColunasRelatorio) + QStringLiteral("FROM ATIVIDADEENSINO AE ");
    // The halves match by position, and the column names come from the first, so both lists must
    // keep the same order. Types S and D cannot overlap, which is why UNION ALL is enough. A
    // seminar with 4 credits shows 60 hours. ORDER BY 2, 1 means name, then code.
    return QStringLiteral("SELECT AE.CodAtividadeEnsino AS Cod, AE.NomeAtividadeEnsino AS Nome, "
                          "AE.SiglaAtividadeEnsino AS Codigo, AE.NrCreditosVigente AS Creditos, "
                          "AE.NrCreditosVigente * 15 AS CargaHoraria, AE.CodPessoa AS "
                          "CodResponsavel, ") +
           comum + QStringLiteral("LEFT JOIN DISCIPLINATEMPORAL DT ON ") +
           QLatin1String(kVersaoValida) +
           QStringLiteral(" LEFT JOIN ADMINI.v_PESSOA P ON P.CodPessoa = AE.CodPessoa ") +
           QLatin1String(kConteudo) +
           QStringLiteral("WHERE AE.CodOrgao = :CodOrgao AND AE.CodNivelCurso = 2 AND "
                          "AE.CodTipoAtivEnsino = 'S' UNION ALL SELECT AE.CodAtividadeEnsino, "
                          "DT.NomeDisciplina, DT.CodSemanticoDisciplina, DT.NrCreditos, "
                          "DT.CargaHorariaTotal, DT.CodPessoaResponsavel, ") +
           comum + QStringLiteral("JOIN DISCIPLINATEMPORAL DT ON ") + QLatin1String(kVersaoValida) +
           QStringLiteral(" LEFT JOIN ADMINI.v_PESSOA P ON P.CodPessoa = "
                          "DT.CodPessoaResponsavel ") +
           QLatin1String(kConteudo) +
           QStringLiteral("WHERE AE.CodOrgao = :CodOrgao AND AE.CodNivelCurso = 2 AND "
                          "AE.CodTipoAtivEnsino = 'D' ORDER BY 2, 1");
}

// Out-of-range type and modality count as unset, just as sqlVersoes ignores them, so such a value
// does not lead away from the fixed list.
bool semFiltro(const ConfigAtividadesEnsino& c)
{
    return c.atividade == 0 && c.responsavel == 0 && c.creditos == 0 &&
           !(c.tipo >= 1 && c.tipo <= 3) && !(c.modalidade >= 1 && c.modalidade <= 3);
}

// A caption and its value on a line of its own, the whole line left out
// (without leaving room) when the value is blank.
std::shared_ptr<report::Band> linhaOpcional(const char* nome, const QString& rotulo,
                                            std::function<QString()> valor)
{
    // Control names derive from the given name, so Responsavel gives QRLabelResponsavel and
    // QRExprResponsavel. The handler below looks the controls up by these names.
    const QString titulo = QStringLiteral("QRLabel") + QLatin1String(nome);
    const QString texto = QStringLiteral("QRExpr") + QLatin1String(nome);
    auto b =
        report::band(QStringLiteral("ChildBand") + QLatin1String(nome), report::BandKind::Child, 5,
                     {report::label(titulo, rotulo).at(0, 0.5).bold(),
                      report::expression(texto, valor).at(42, 0.5, 140)});
    // Runs for each printing of the band and asks for the value afresh, so it follows the current
    // row. The captures are copies because the parameters are gone by then.
    b->beforePrint = [titulo, texto, valor](report::Band& band, bool&) {
        const bool mostra = !valor().trimmed().isEmpty();
        // Visibility and height are set in both cases, not only when hiding. The same band serves
        // the next row, which would otherwise stay hidden after one blank value.
        band.control(titulo)->visible = mostra;
        band.control(texto)->visible = mostra;
        band.height = mostra ? 5 : 0;
    };
    return b;
}

} // namespace

// The result is a bare condition that needs the alias AE and a bound :Periodo. For Todas it is
// empty, so a caller must not put AND in front without checking.
QString CondicaoSituacao(SituacaoAtividades situacao)
{
    switch (situacao) {
    case SituacaoAtividades::Ativas:
        return QStringLiteral("EXISTS (SELECT 1 FROM DISCIPLINATEMPORAL V WHERE "
                              "V.CodAtividadeEnsino = AE.CodAtividadeEnsino AND "
                              "V.PeriodoLetivoInicio <= :Periodo AND (V.PeriodoLetivoFim IS NULL "
                              "OR V.PeriodoLetivoFim >= :Periodo))");
    // Some version ended by the period and none is valid in it or later.
    case SituacaoAtividades::NaoAtivas:
        // Take period 50. An activity whose only version ended in 40 qualifies; one whose version
        // ends in 50 does not, as it is still valid then. An activity with no versions fails the
        // first EXISTS, and one with a version still to come fails the second.
        return QStringLiteral(
            "EXISTS (SELECT 1 FROM DISCIPLINATEMPORAL F WHERE F.CodAtividadeEnsino = "
            "AE.CodAtividadeEnsino AND F.PeriodoLetivoFim <= :Periodo) AND NOT EXISTS (SELECT 1 "
            "FROM DISCIPLINATEMPORAL V WHERE V.CodAtividadeEnsino = AE.CodAtividadeEnsino AND "
            "(V.PeriodoLetivoFim IS NULL OR V.PeriodoLetivoFim >= :Periodo))");
    case SituacaoAtividades::Todas:
        break;
    }
    return {};
}

QString NomeTipoAtividade(const QString& codigo)
{
    if (codigo == QLatin1String("D"))
        return QStringLiteral("Disciplina");
    if (codigo == QLatin1String("S"))
        return QStringLiteral("Seminário");
    if (codigo == QLatin1String("C"))
        return QStringLiteral("Tópicos Especiais");
    // An unknown or empty code gives a dash, because the type sits in the fixed detail line beside
    // its caption.
    return QStringLiteral(" - ");
}

QString NomeModalidade(int modalidade)
{
    switch (modalidade) {
    case 1:
        return QStringLiteral("Presencial");
    case 2:
        return QStringLiteral("À distância");
    case 3:
        return QStringLiteral("Semi-Presencial");
    // Empty rather than a dash, so that the optional modality line disappears for an unknown
    // value.
    default:
        return {};
    }
}

TRelAtividadesEnsino::TRelAtividadesEnsino(QSqlDatabase database, QObject* parent)
    : TRelatorioPadrao(parent), QueryAtividade(database)
{
    firstPageHeader = true;
    printIfEmpty = true;
    dataSet = &QueryAtividade;
    title = QStringLiteral("Relação de Atividades de Ensino");
    const double w = printableWidth();

    pageHeader = CabecalhoAtividades(database, w, 29);
    // The programme and period labels get no text here; Configura finds them by name and fills
    // them. The programme ends at w - 80, the period caption starts at w - 78 and its value takes
    // the last 40 up to the right edge.
    for (report::Control c :
         {report::label(QStringLiteral("LTitulo"),
                        QStringLiteral("Relação de Atividades de Ensino"))
              .at(0, 10, w)
              .points(12)
              .bold()
              .align(Qt::AlignHCenter | Qt::AlignTop)
              .build(),
          report::label(QStringLiteral("QRLabelPrograma")).at(0, 16, w - 80).bold().build(),
          report::label(QStringLiteral("QRLabelPeriodoSelecionado"),
                        QStringLiteral("Período Selecionado:"))
              .at(w - 78, 16)
              .bold()
              .build(),
          report::label(QStringLiteral("QRLabelPeriodo")).at(w - 40, 16, 40).build()})
        pageHeader->add(c);

    detail = report::band(
        QStringLiteral("DetailBand1"), report::BandKind::Detail, 11,
        {report::label(QStringLiteral("QRLabelNome"), QStringLiteral("Nome:")).at(0, 1).bold(),
         report::dataField(QStringLiteral("QRDBTextNome"), QStringLiteral("Nome"))
             .at(14, 1, w - 14)
             .bold(),
         report::label(QStringLiteral("QRLabelCodigo"), QStringLiteral("Código:"))
             .at(0, 5.5)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextCodigo"), QStringLiteral("Codigo"))
             .at(16, 5.5, 24),
         report::label(QStringLiteral("QRLabelCreditos"), QStringLiteral("Créditos:"))
             .at(44, 5.5)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextCreditos"), QStringLiteral("Creditos"))
             .at(63, 5.5, 10),
         report::label(QStringLiteral("QRLabelCarga"), QStringLiteral("Carga Horária:"))
             .at(76, 5.5)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextCarga"), QStringLiteral("CargaHoraria"))
             .at(104, 5.5, 12),
         report::label(QStringLiteral("QRLabelTipo"), QStringLiteral("Tipo:")).at(120, 5.5).bold(),
         report::expression(QStringLiteral("QRExprTipo"), [this] {
             // Evaluated while printing, so it translates the code of the row then current.
             return NomeTipoAtividade(
                 QueryAtividade.field(QStringLiteral("TipoAtividade")).asString());
         }).at(132, 5.5, w - 132)});

    auto modalidade = linhaOpcional("Modalidade", QStringLiteral("Modalidade de Ensino:"), [this] {
        const db::Field f = QueryAtividade.field(QStringLiteral("Modalidade"));
        // Null is turned into an empty text before the conversion, and linhaOpcional then hides
        // the line.
        return f.isNull() ? QString() : NomeModalidade(int(f.asInteger()));
    });
    auto responsavel = linhaOpcional("Responsavel", QStringLiteral("Responsável:"), [this] {
        return QueryAtividade.field(QStringLiteral("NomeResponsavel")).asString();
    });
    // Bands print along this child chain: detail, modality, responsible person, the long texts and
    // the closing line. Inserting a band means relinking both neighbours.
    detail->child = modalidade;
    modalidade->child = responsavel;
    // The complete form's texts, in this order.
    std::shared_ptr<report::Band> ultimo = responsavel;
    // Each block is hung on the one before it, so the order of this list is the print order. The
    // captions are plain char strings with accents and need fromUtf8; the column names are ASCII.
    for (const auto& [nome, rotulo, campo] :
         {std::tuple{"Sumula", "Súmula:", "Sumula"},
          std::tuple{"Objetivo", "Objetivo:", "Objetivo"},
          std::tuple{"Avaliacao", "Avaliação:", "Avaliacao"},
          std::tuple{"Conteudo", "Conteúdo Programático:", "Conteudo"},
          std::tuple{"MetodoTrabalho", "Método de Trabalho:", "MetodoTrabalho"},
          std::tuple{"Bibliografia", "Bibliografia:", "Bibliografia"}}) {
        auto b = BlocoTexto(nome, QString::fromUtf8(rotulo), QLatin1String(campo), QueryAtividade,
                            m_completo, w);
        ultimo->child = b;
        ultimo = b;
    }
    // Hung on the last block after the loop, so the rule closes the activity after its texts.
    ultimo->child = report::band(QStringLiteral("ChildBandFim"), report::BandKind::Child, 2,
                                 {report::line(QStringLiteral("QRShapeAtividade"), 0, 1, w)});
}

TRelAtividadesEnsino::~TRelAtividadesEnsino() = default;

// May be called again for another selection: it replaces the statement and all values, then
// reopens the query.
void TRelAtividadesEnsino::Configura(const ConfigAtividadesEnsino& config)
{
    control(QStringLiteral("QRLabelPrograma"))->text = config.programa;
    control(QStringLiteral("QRLabelPeriodo"))->text = config.periodoTexto;
    m_completo = config.completo;
    // The fixed select has no placeholders for filters, so a single filter is enough to switch to
    // sqlVersoes. Choosing type 3 with all situations, for instance, goes there, as the fixed
    // select covers only S and D.
    const bool fixa = config.situacao == SituacaoAtividades::Todas && semFiltro(config);
    // Closed first because an earlier call may have left it open on the previous statement.
    QueryAtividade.close();
    QueryAtividade.setSql(fixa ? sqlTodas() : sqlVersoes(config));
    // These two placeholders occur in both selects, so they are bound whichever was chosen.
    QueryAtividade.setParam(QStringLiteral("CodOrgao"), config.orgao);
    QueryAtividade.setParam(QStringLiteral("Periodo"), config.periodo);
    // Each test repeats the one in sqlVersoes that added the placeholder. Changing only one side
    // leaves a placeholder without a value or a value without a placeholder.
    if (!fixa) {
        if (config.atividade != 0)
            QueryAtividade.setParam(QStringLiteral("Atividade"), config.atividade);
        if (config.responsavel != 0)
            QueryAtividade.setParam(QStringLiteral("Responsavel"), config.responsavel);
        if (config.creditos != 0)
            QueryAtividade.setParam(QStringLiteral("Creditos"), config.creditos);
        // The type number indexes the letters: 1 gives D, 2 gives S and 3 gives C. The range test
        // also keeps the index inside the string.
        if (config.tipo >= 1 && config.tipo <= 3)
            QueryAtividade.setParam(QStringLiteral("Tipo"),
                                    QString(QLatin1Char("DSC"[config.tipo - 1])));
        if (config.modalidade >= 1 && config.modalidade <= 3)
            QueryAtividade.setParam(QStringLiteral("Modalidade"), config.modalidade);
    }
    // Opened last, once the statement and its values are complete.
    QueryAtividade.open();
}

} // namespace ensino
