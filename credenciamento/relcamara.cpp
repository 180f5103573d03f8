/*
 * Supplies what the Chamber's printed opinions have in common: their wording, the SQL for a
 * request's records, the page header, the body bands and the address lines. TRelCamara ties these
 * together: its constructor sets the header and the SQL, and Abre binds the parameters and opens
 * both the main and the address query. After that campo, data, categoria and sessao read whatever
 * row QueryPrincipal stands on. Body and address texts are fetched by callbacks while printing, so
 * bands may be built before Abre, but Abre has to come before the run.
 */
#include "credenciamento/relcamara.h"

#include "frame/relatoriopadrao.h"
#include "platform/db/dialect.h"
#include "platform/report/builders.h"
#include "platform/util/product.h"

namespace credenciamento {

namespace {

// The Chamber's acting type of its president.
constexpr int kAtuacaoPresidente = 5;

QString texto(db::DataSet& q, const char* campo)
{
    return q.field(QLatin1String(campo)).asString();
}

} // namespace

QString DataTexto(const QVariant& valor)
{
    // A null and a value that gives no valid date both end as an empty string. Otherwise the text
    // has the fixed day, month, year layout that LinhaSalaDeSessoes cuts by position.
    if (valor.isNull())
        return {};
    const QDate data = db::Dialect::toDate(valor);
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString NumeroParecer(const QString& identificacao)
{
    // "12/2010" becomes "Parecer Nº 12/2010", and so does a number whose first place is a blank,
    // while "Ata 5/2009" stays as it is. Emptiness is tested first because front() may not be
    // called on an empty string.
    if (!identificacao.isEmpty() &&
        (identificacao.front() == QLatin1Char(' ') || identificacao.front().isDigit()))
        return QStringLiteral("Parecer Nº ") + identificacao;
    return identificacao;
}

QString LinhaSalaDeSessoes(const QString& dataEmissao, bool vazioEm1900)
{
    static const char* const meses[] = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                                        "Maio",     "Junho",     "Julho",    "Agosto",
                                        "Setembro", "Outubro",   "Novembro", "Dezembro"};
    // The text is cut by position: in "05/03/2010" the day starts at 0, the month at 3 and the
    // year at 6. Anything shorter than ten characters lacks a part and gives no line.
    if (dataEmissao.size() < 10)
        return {};
    const QString ano = dataEmissao.mid(6, 4);
    // With vazioEm1900 set, a date in the year 1900 counts as no date at all.
    if (vazioEm1900 && ano == QLatin1String("1900"))
        return {};
    const int mes = dataEmissao.mid(3, 2).toInt();
    // The range test guards the array: "00", "13" or letters, which toInt turns into 0, leave the
    // month name empty instead of reading outside meses. The names hold accented letters, hence
    // fromUtf8.
    const QString nomeMes = mes >= 1 && mes <= 12 ? QString::fromUtf8(meses[mes - 1]) : QString();
    // "05/03/2010" gives "Sala de Sessões, 05 de Março de 2010."; the day keeps its leading zero.
    return QStringLiteral("Sala de Sessões, ") + dataEmissao.left(2) + QStringLiteral(" de ") +
           nomeMes + QStringLiteral(" de ") + ano + QLatin1Char('.');
}

QString AberturaVeredito(qlonglong situacao, bool decredenciamento)
{
    const QString recuo(18, QLatin1Char(' '));
    // States 12 and 14 count only together with the flag; without it they match neither test below
    // and give an empty text. The flag alone does not change the object: state 2 with it set still
    // reads "o credenciamento".
    const bool desc = decredenciamento && (situacao == 12 || situacao == 14);
    const QString objeto =
        desc ? QStringLiteral("o descredenciamento ") : QStringLiteral("o credenciamento ");
    // Both openings end in a space, so the caller can append the rest of the sentence directly.
    if (situacao == 2 || situacao == 6 || (desc && situacao == 12))
        return recuo + QStringLiteral("A Câmara aprova, quanto ao mérito, ") + objeto;
    if (situacao == 4 || situacao == 8 || (desc && situacao == 14))
        return recuo + QStringLiteral("A Câmara indefere, quanto ao mérito, ") + objeto;
    return {};
}

// The fixed phrases are tried first, and an empty result from the lambda means only that no phrase
// matches; the text is then composed from the names in c. New combinations belong in the lambda,
// ahead of that fallback.
QString CategoriaDocente(const Categoria& c, bool adjunto)
{
    const auto tabela = [&]() -> QString {
        // Every bond other than 1 is named a collaborator here, but the branches below use these
        // words only for bonds 1 and 4.
        const QString docente = c.vinculo == 1 ? QStringLiteral("DOCENTE PERMANENTE")
                                               : QStringLiteral("DOCENTE COLABORADOR");
        const QString sigla = c.vinculo == 1 ? QStringLiteral("P") : QStringLiteral("C");
        const QString autorizado = QStringLiteral(" autorizado a realizar ATIVIDADES DE ENSINO ");
        // The group picks the ending and the bond the letter in the code: scope 4 with group 2
        // ends in "(DPEOM)" for bond 1 and in "(DCEOM)" for bond 4, and group 4 with bond 1 gives
        // "PROFISSIONAL (DPEOMP)". Other groups go to the composed text.
        if ((c.vinculo == 1 || c.vinculo == 4) && c.escopo == 4) {
            const QString e = docente + autorizado + QStringLiteral("E ORIENTAÇÃO DE MESTRADO");
            if (c.grupo == 1 || c.grupo == 6)
                return e + QStringLiteral(" E DOUTORADO (D%1EOMD)").arg(sigla);
            if (c.grupo == 2 || c.grupo == 5)
                return e + QStringLiteral(" (D%1EOM)").arg(sigla);
            if (c.grupo == 4)
                return e + QStringLiteral(" PROFISSIONAL (D%1EOMP)").arg(sigla);
            return {};
        }
        // Past this point the bond is known to be 4, which is why the codes below have their C
        // written out.
        if (c.vinculo != 4)
            return {};
        if (c.escopo == 1 && c.grupo == 1)
            return docente + autorizado + QStringLiteral("DE MESTRADO E DOUTORADO (DCEMD)");
        if (c.escopo == 3 && (c.grupo == 2 || c.grupo == 4 || c.grupo == 5))
            return docente + autorizado + QStringLiteral("DE MESTRADO (DCEM)");
        // With adjunto set, scope 6 has no fixed phrase and takes the composed text.
        if (c.escopo == 6 && !adjunto)
            return QStringLiteral("ORIENTAÇÃO E ENSINO DE ") + c.objeto;
        return {};
    }();
    // The fixed phrases mix upper and lower case, and adjunto turns them into capitals. The
    // composed text below skips this step and counts on names that already come in capitals, as
    // TRelCamara::categoria supplies them.
    if (!tabela.isEmpty())
        return adjunto ? tabela.toUpper() : tabela;
    // The comparison is exact, so the bond name must arrive in capitals or a non-teacher would be
    // printed as "DOCENTE NÃO-DOCENTE" in some mix of cases. "COLABORADOR", "ENSINO" and
    // "MESTRADO" give "DOCENTE COLABORADOR AUTORIZADO A REALIZAR ENSINO DE MESTRADO".
    QString composta = c.nomeVinculo == QStringLiteral("NÃO-DOCENTE")
                           ? c.nomeVinculo
                           : QStringLiteral("DOCENTE ") + c.nomeVinculo;
    composta += QStringLiteral(" AUTORIZADO A REALIZAR ") + c.nomeEscopo;
    if (!c.objeto.isEmpty())
        composta += QStringLiteral(" DE ") + c.objeto;
    return composta;
}

// The first code that is filled decides, in the order student, course, activity, level group, so a
// request with both a student and a course is described by the student. With none filled the
// result is empty, and the composed text of CategoriaDocente then drops its " DE ".
QString ObjetoEscopo(db::DataSet& q)
{
    if (!q.field(QStringLiteral("CodPessoaAlunoPG")).isNull())
        return texto(q, "NomeAluno") + QStringLiteral(" - ") + texto(q, "NivelAluno");
    if (!q.field(QStringLiteral("CodCurso")).isNull())
        return texto(q, "NivelCurso").toUpper();
    if (!q.field(QStringLiteral("CodAtividadeEnsino")).isNull())
        return texto(q, "NomeAtividadeEnsino");
    if (!q.field(QStringLiteral("CodGrupoNivelCredenciado")).isNull())
        return texto(q, "DenominacaoGrupoNivelCredencia");
    return {};
}

QString SqlRegistrosParecer(const QSqlDatabase& database)
{
    // The result has one row per history record of the request, oldest first. Only the request and
    // its unit are inner joins, so a record without instrument, student or course still prints.
    // Without an instrument the date comparisons in the president's subquery are never true and
    // NomePresidente is null. The enrolment is joined by person and sequence number together; the
    // person alone could match several. The other functions read these columns by name, so an
    // alias changed here must change there too.
    const db::Dialect d = db::Dialect::of(database);
    // One president per instrument: where two mandates meet on its day, the
    // one that begins then.
    return QStringLiteral(
               "SELECT H.CodSolCredenciamento, H.SitCredenciamento, H.DataInicio, H.DataFim, "
               "H.TextoComplementar, COALESCE(S.CodPessoa, E.CodPessoaExterna) AS CodPessoa, "
               "COALESCE(P.NomePessoa, E.NomePessoaExterna) AS NomePessoa, "
               "COALESCE(P.Sexo, E.Sexo) AS Sexo, P.Escolaridade, "
               "COALESCE(E.Instituicao, 'Qorva') AS Instituicao, O.NomeOrgao, "
               "S.CodTipoVinculoCredenciado, V.DenominacaoVinculoCredenciado, "
               "S.EscopoCredenciamento, EC.DenominacaEscopoCredenc, S.CodGrupoNivelCredenciado, "
               "G.DenominacaoGrupoNivelCredencia, S.CodCurso, NC.NomeNivelCursoPG AS NivelCurso, "
               "S.CodAtividadeEnsino, AE.NomeAtividadeEnsino, S.CodPessoaAlunoPG, "
               "PA.NomePessoa AS NomeAluno, NA.NomeNivelCursoPG AS NivelAluno, "
               "DL.IdentificacaoDocumento, DL.DataEmissao, "
               "(SELECT PP.NomePessoa FROM MEMBROCOMISSAO MC JOIN ADMINI.v_PESSOA PP ON "
               "PP.CodPessoa = MC.CodPessoa WHERE MC.CodComissao = :Camara AND "
               "MC.CodTipoAtuacao = :Presidente AND ") +
           d.dateOf(QStringLiteral("MC.DataInicio")) + QStringLiteral(" <= DL.DataEmissao AND ") +
           d.dateOf(QStringLiteral("MC.DataFim")) +
           QStringLiteral(
               " >= DL.DataEmissao ORDER BY MC.DataInicio DESC LIMIT 1) AS NomePresidente "
               "FROM HISTORICOSOLCREDENCIAMENTO H "
               "JOIN SOLICITACAOCREDENCIAMENTO S ON S.CodSolCredenciamento = "
               "H.CodSolCredenciamento "
               "JOIN ADMINI.ORGAO O ON O.CodOrgao = S.CodOrgao "
               "LEFT JOIN TIPOVINCULOCREDENCIADO V ON V.CodTipoVinculoCredenciado = "
               "S.CodTipoVinculoCredenciado "
               "LEFT JOIN ESCOPOCREDENCIAMENTO EC ON EC.CodEscopoCredenc = "
               "S.EscopoCredenciamento "
               "LEFT JOIN ADMINI.v_PESSOA P ON P.CodPessoa = S.CodPessoa "
               "LEFT JOIN PESSOAEXTERNAENSINO E ON E.CodPessoaExterna = S.CodExaminadorExterno "
               "LEFT JOIN ADMINI.DIPLOMALEGAL DL ON DL.DiplomaLegal = H.DiplomaLegalCamaraPG "
               "LEFT JOIN ADMINI.v_PESSOA PA ON PA.CodPessoa = S.CodPessoaAlunoPG "
               "LEFT JOIN ALUNOCURSOPG AC ON AC.CodPessoa = S.CodPessoaAlunoPG AND "
               "AC.NrSeqAlunoCursoPG = S.NrSeqAlunoCursoPG "
               "LEFT JOIN CURSOPG CA ON CA.CodCurso = AC.CodCurso "
               "LEFT JOIN NIVELCURSOPG NA ON NA.CodNivelCursoPG = CA.CodNivelCursoPG "
               "LEFT JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = S.CodAtividadeEnsino "
               "LEFT JOIN CURSOPG CC ON CC.CodCurso = S.CodCurso "
               "LEFT JOIN NIVELCURSOPG NC ON NC.CodNivelCursoPG = CC.CodNivelCursoPG "
               "LEFT JOIN GRUPONIVELCREDENCIADO G ON G.CodGrupoNivelCredenciado = "
               "S.CodGrupoNivelCredenciado "
               "WHERE H.CodSolCredenciamento = :CodSolCredenciamento "
               "ORDER BY H.DataSolicitacao");
}

void CabecalhoCamara(frame::TRelatorioPadraoQorva& relatorio, const QString& linha1,
                     const QString& linha2)
{
    relatorio.DefineTituloRelatorio(QStringLiteral("CÂMARA DE PÒS-GRADUAÇÂO"));
    // These controls belong to the standard layout of the base report. The pointer is used at
    // once, so each name must exist there.
    for (const char* nome : {"QRLabel998", "LNroPagina", "LTotPaginas", "QRLabel997", "LDtEmissao"})
        relatorio.control(QLatin1String(nome))->visible = false;
    relatorio.control(QStringLiteral("QRLabel996"))->text = linha1;
    relatorio.control(QStringLiteral("QRLabel3"))->text = linha2;
    // The header heads the first page only.
    relatorio.firstPageHeader = true;
    // Both callbacks outlive this function, so the counter they share is held by a shared pointer
    // and not by a local variable.
    auto paginas = std::make_shared<int>(0);
    relatorio.PageHeaderBandPadrao().beforePrint = [paginas](report::Band&, bool& imprime) {
        // The count rises before the comparison: the first page makes it 1 and prints the header,
        // the second makes it 2 and suppresses it.
        imprime = ++*paginas == 1;
    };
    // Each run starts again from zero; otherwise printing after a preview would go on counting and
    // lose the header. A report that assigns its own beforeRun later replaces this reset and has
    // to repeat it.
    relatorio.beforeRun = [paginas] { *paginas = 0; };
}

EnderecoCamara::EnderecoCamara(const QSqlDatabase& database)
    : QueryEndereco(database,
                    QStringLiteral("SELECT Logradouro, NrLogradouro, ComplementoLogradouro, "
                                   "Cidade, UF, CEP, Telefone, Fax, EMail FROM ADMINI.ORGAO "
                                   "WHERE CodOrgao = :CodOrgao"))
{
}

void EnderecoCamara::Abre()
{
    // Closing first lets a repeated call read the address again. The unit is the fixed
    // kOrgaoCamara and not the unit of the request.
    QueryEndereco.close();
    QueryEndereco.setParam(QStringLiteral("CodOrgao"), kOrgaoCamara);
    QueryEndereco.open();
}

QString EnderecoCamara::linha1()
{
    db::DataSet& q = QueryEndereco;
    QString logradouro = texto(q, "Logradouro");
    // The complement is attached to the number, so it appears only when there is one: "Rua A,
    // 10/Bloco B", but just "Rua A" without a number.
    if (!q.field(QStringLiteral("NrLogradouro")).isNull()) {
        logradouro += QStringLiteral(", ") + texto(q, "NrLogradouro");
        if (!texto(q, "ComplementoLogradouro").isEmpty())
            logradouro += QLatin1Char('/') + texto(q, "ComplementoLogradouro");
    }
    QString cidade = texto(q, "Cidade");
    if (!texto(q, "UF").isEmpty())
        cidade += QLatin1Char('/') + texto(q, "UF");
    const QString cep = texto(q, "CEP");
    return logradouro + QStringLiteral(" - ") + cidade + QStringLiteral(" - ") +
           (cep.isEmpty() ? QString() : QStringLiteral("CEP: ") + cep);
}

QString EnderecoCamara::linha2()
{
    // An empty value drops its label as well, so "Fax: " is not printed with nothing after it.
    const auto rotulado = [this](const char* rotulo, const char* campo) {
        const QString valor = texto(QueryEndereco, campo);
        return valor.isEmpty() ? QString() : QLatin1String(rotulo) + valor;
    };
    return rotulado("Fone: ", "Telefone") + QStringLiteral(" - ") + rotulado("Fax: ", "Fax") +
           QStringLiteral(" - ") + rotulado("E-Mail: ", "EMail");
}

// Builds one band per paragraph and links them in a chain: the first has the requested kind and
// each later one is the child of the band before it. Only the first is returned, and the rest are
// reached through it. An empty list returns null.
std::shared_ptr<report::Band> Corpo(report::BandKind tipo, double largura,
                                    std::initializer_list<Paragrafo> paragrafos)
{
    constexpr double kLinha = 4.5;
    std::shared_ptr<report::Band> primeira;
    // A plain pointer is enough here, because each band is held by primeira or by the child member
    // of the band before it.
    report::Band* anterior = nullptr;
    for (const Paragrafo& p : paragrafos) {
        const QString nome = QLatin1String(p.nome);
        // The space before a paragraph is part of its band: the memo starts at p.antes and the
        // band is 4.5 taller, so 15 gives a height of 19.5.
        auto banda = report::band(QStringLiteral("Band") + nome,
                                  anterior ? report::BandKind::Child : tipo, p.antes + kLinha,
                                  {report::memo(QStringLiteral("QRMemo") + nome)
                                       .at(0, p.antes, largura, kLinha)
                                       .points(10)
                                       .bold(p.negrito)
                                       .align(p.alinhamento)
                                       .stretch()});
        // The text function and the name are copied into the callback, since the paragraph list is
        // gone by the time it prints. Calling the function there gives the text of the row being
        // printed. The memo is looked up by the name it was built with, so both spellings must
        // agree.
        banda->beforePrint = [texto = p.texto, nome](report::Band& b, bool&) {
            b.control(QStringLiteral("QRMemo") + nome)->text = texto();
        };
        if (anterior)
            anterior->child = banda;
        else
            primeira = banda;
        anterior = banda.get();
    }
    return primeira;
}

// Meant to be listed just before RotuloPresidente: the 15 leaves blank space above the name, and
// the 0 there puts the word directly beneath it.
Paragrafo NomePresidente(std::function<QString()> nome)
{
    return {.nome = "NomePresidente",
            .texto = std::move(nome),
            .antes = 15,
            .alinhamento = Qt::AlignHCenter | Qt::AlignTop};
}

Paragrafo RotuloPresidente()
{
    return {.nome = "Presidente",
            .texto = [] { return QStringLiteral("Presidente"); },
            .antes = 0,
            .alinhamento = Qt::AlignHCenter | Qt::AlignTop};
}

std::shared_ptr<report::Band> EnderecoCamara::Banda(report::BandKind tipo, double largura)
{
    // The expressions capture this object and run at print time, so it must outlive the band and
    // be open by then.
    auto banda = report::band(
        QStringLiteral("BandEndereco"), tipo, 10,
        {report::expression(QStringLiteral("QRExprEndereco"), [this] { return linha1(); })
             .at(0, 1, largura)
             .points(7)
             .align(Qt::AlignHCenter | Qt::AlignTop),
         report::expression(QStringLiteral("QRExprContatos"), [this] { return linha2(); })
             .at(0, 5, largura)
             .points(7)
             .align(Qt::AlignHCenter | Qt::AlignTop)});
    // Only a SubDetail band is driven by the address query itself, printing once for its one row;
    // a band of another kind just reads the current row.
    if (tipo == report::BandKind::SubDetail)
        banda->dataSet = &QueryEndereco;
    return banda;
}

TRelCamara::TRelCamara(QSqlDatabase database, QObject* parent, const QString& linha1,
                       const QString& linha2)
    : TRelatorioPadraoQorva(database, parent), QueryPrincipal(database), Endereco(database)
{
    CabecalhoCamara(*this, linha1, linha2);
    // The SQL is set once here and the query stays closed; Abre only binds values and opens it.
    QueryPrincipal.setSql(SqlRegistrosParecer(database));
    dataSet = &QueryPrincipal;
}

TRelCamara::~TRelCamara()
{
    QueryPrincipal.close();
    Endereco.QueryEndereco.close();
}

void TRelCamara::Abre(qlonglong codSolCredenciamento)
{
    // Closing first lets the same report be opened again for another request. The Camara and
    // Presidente parameters serve only the subquery that finds the president, and the address is
    // opened here too so that its band has a row when printing starts.
    QueryPrincipal.close();
    QueryPrincipal.setParam(QStringLiteral("CodSolCredenciamento"), codSolCredenciamento);
    QueryPrincipal.setParam(QStringLiteral("Camara"), util::kChamberCommission);
    QueryPrincipal.setParam(QStringLiteral("Presidente"), kAtuacaoPresidente);
    QueryPrincipal.open();
    Endereco.Abre();
}

QString TRelCamara::campo(const char* nome)
{
    return texto(QueryPrincipal, nome);
}

QString TRelCamara::data(const char* nome)
{
    // The raw value is passed on, not its text, so DataTexto can tell a null from a date.
    return DataTexto(QueryPrincipal.field(QLatin1String(nome)).value());
}

Categoria TRelCamara::categoria()
{
    // The result is a copy of the current row and does not follow the query when it moves. The
    // bond and scope names are put in capitals here because CategoriaDocente compares and joins
    // them as they come; the object keeps the case ObjetoEscopo gave it.
    db::DataSet& q = QueryPrincipal;
    return {.vinculo = q.field(QStringLiteral("CodTipoVinculoCredenciado")).asInteger(),
            .escopo = q.field(QStringLiteral("EscopoCredenciamento")).asInteger(),
            .grupo = q.field(QStringLiteral("CodGrupoNivelCredenciado")).asInteger(),
            .nomeVinculo = campo("DenominacaoVinculoCredenciado").toUpper(),
            .nomeEscopo = campo("DenominacaEscopoCredenc").toUpper(),
            .objeto = ObjetoEscopo(q)};
}

QString TRelCamara::sessao()
{
    // The indent is the same 18 spaces as in AberturaVeredito, so the two paragraphs line up. The
    // sentence has no full stop because the opinion follows it.
    return QString(18, QLatin1Char(' ')) +
           QStringLiteral("A Câmara de Pós-Graduação, em sessão do dia ") + data("DataEmissao") +
           QStringLiteral(", examinou a solicitação de credenciamento número ") +
           campo("CodSolCredenciamento") + QStringLiteral(" e exarou o seguinte");
}

} // namespace credenciamento
