/*
 * Builds three printable reports over the advisings table ORIENTACAOPG, assembling their SQL from
 * text fragments and laying out their bands by hand. The fragment helpers add a parameter only
 * together with the placeholder that uses it, so a statement's text must be complete before its
 * parameters are read. In each report class the constructor creates the bands and named controls;
 * an Inicializa method then fills or hides those controls by name and runs the queries, so it has
 * to be called before printing. The totals report keeps its counts in an array, the advisor report
 * reads one dataset, and the listing reopens its advisee dataset for each advisor block from a
 * saved statement and parameters.
 */
#include "relatorios/docentes/qrorientacoes.h"

#include "frame/clausuladireitos.h"
#include "platform/db/clock.h"
#include "platform/report/builders.h"
#include "relatorios/docentes/texto.h"

namespace reldocentes {

namespace {

// The advisings' date-time columns compare with midnight of each bound, so
// that both engines agree (SQLite compares the stored text).
QVariant limite(const QDate& data, bool dataHora)
{
    return dataHora ? QVariant(QDateTime(data, QTime(0, 0))) : QVariant(data);
}

// Height of one text line in the advisor and listing reports. Band heights and vertical offsets
// there are computed from it, so they move together when it changes; the totals report uses its
// own step of 7.
const double kLinhaOrientacoes = 5;

} // namespace

// The result starts with " and ", so the caller must already have a where condition in front of
// it. Two ranges in the same statement need different parameter names, or the second would
// overwrite the bounds of the first.
QString CondicaoIntervalo(const QString& coluna, const IntervaloDatas& intervalo,
                          const QString& pde, const QString& pate, bool dataHora,
                          db::Params& params)
{
    // With a lower bound the condition is always a closed between, so both parameters are bound. A
    // "from" of 2020-03-01 and a "to" of 2020-06-30 on O.DataInicio give " and O.DataInicio
    // between :data1 and :data2"; rows with a null date never match.
    if (intervalo.de) {
        params.insert(pde, limite(*intervalo.de, dataHora));
        if (intervalo.ate)
            params.insert(pate, limite(*intervalo.ate, dataHora));
        else {
            // The open end is the current moment, taken from the application's clock, and cut to
            // today's date for a plain date column. A "from" later than that makes the lower bound
            // exceed the upper one, and between then matches no row.
            const QDateTime agora = db::Clock::instance().now();
            params.insert(pate, dataHora ? QVariant(agora) : QVariant(agora.date()));
        }
        return QStringLiteral(" and %1 between :%2 and :%3").arg(coluna, pde, pate);
    }
    // Only pate is bound here, because pde does not appear in this text. Rows whose column is null
    // fail the comparison and drop out.
    if (intervalo.ate) {
        params.insert(pate, limite(*intervalo.ate, dataHora));
        return QStringLiteral(" and %1 <= :%2").arg(coluna, pate);
    }
    // An empty range adds neither text nor parameters, so rows with a null date stay in the
    // result.
    return {};
}

// The comparison is exact, including case and spaces. An empty text therefore means both kinds of
// advising, and the fragment, like the range's, needs a where condition before it.
QString CondicaoTipo(const QString& tipo, const QString& coluna)
{
    if (tipo == QLatin1String("Orientador"))
        return QStringLiteral(" and %1 = 1").arg(coluna);
    if (tipo == QLatin1String("Co-Orientador"))
        return QStringLiteral(" and %1 = 2").arg(coluna);
    return {};
}

namespace {

// The leaving range needs the student's link; the view's leaving date is
// computed, so it is joined only for that range.
QString juncaoAfastamento(const IntervaloDatas& afastamento)
{
    // This test must agree with CondicaoIntervalo, which yields a condition on A.DataSaida exactly
    // when one of the bounds is set; otherwise the statement would name an alias it never joined.
    // Leaving the join out also keeps advisings that have no ALUNOPG row.
    if (!afastamento.de && !afastamento.ate)
        return {};
    return QStringLiteral(" join ALUNOPG A on A.CodPessoa = O.CodPessoa and "
                          "A.NrSeqAlunoCursoPG = O.NrSeqAlunoCursoPG");
}

// Expects the alias O, and A whenever the leaving range has a bound, so juncaoAfastamento has to
// be part of the same statement. The start is compared as a date-time and the leaving date as a
// plain date.
QString intervalosOrientacao(const IntervaloDatas& ingresso, const IntervaloDatas& afastamento,
                             db::Params& params)
{
    return CondicaoIntervalo(QStringLiteral("O.DataInicio"), ingresso, QStringLiteral("data1"),
                             QStringLiteral("data2"), true, params) +
           CondicaoIntervalo(QStringLiteral("A.DataSaida"), afastamento, QStringLiteral("data3"),
                             QStringLiteral("data4"), false, params);
}

QString nomeOrgao(const QSqlDatabase& db, qlonglong orgao)
{
    return db::selectValue(db,
                           QStringLiteral("select NomeOrgao from ADMINI.ORGAO where CodOrgao = :O"),
                           {{QStringLiteral("O"), orgao}})
        .toString();
}

} // namespace

// ---------------------------------------------------------------------------

TQRTotalOrientacoes::TQRTotalOrientacoes(QSqlDatabase database, QObject* parent)
    : TRelatorioPadrao(parent), m_db(database)
{
    firstPageHeader = true;
    DefineTituloRelatorio(u8("Total de Orientações"));
    struct Linha
    {
        // The order of the rows matters: their position numbers the captions QRLabelTotal1 to
        // QRLabelTotal6, and InicializaRelatorioTotal hides the first two by those names. The null
        // valor entries are not read, since rows without alunos get only their name control.
        const char* rotulo;
        const char* nome;
        const char* valor;
        bool alunos;
    } linhas[] = {{"Programa:", "ProgramaA", nullptr, false},
                  {"Tipo de Orientação:", "TipoOri", nullptr, false},
                  {"Doutorado:", "AlunosDout", "0", true},
                  {"Mestrado Acadêmico:", "AlunosMestAcad", "0", true},
                  {"Mestrado Profissional:", "AlunosMestPro", "0", true},
                  {"Total de Alunos:", "TotalAlunos", "0", true}};
    // Six rows of 7 plus a top margin of 4 make 46; the last row starts at 4 + 5 * 7 = 39 and ends
    // exactly at the band's edge.
    auto bloco = report::band(QStringLiteral("QRSubDetail1"), report::BandKind::Detail,
                              std::size(linhas) * 7 + 4);
    double y = 4;
    int i = 0;
    for (const Linha& l : linhas) {
        bloco->add(report::label(QStringLiteral("QRLabelTotal%1").arg(++i), u8(l.rotulo))
                       .at(10, y)
                       .bold());
        // Counts sit right-aligned in a fixed box from 52 to 72, so their digits line up and the
        // word after them can start at 74 whatever the number's length.
        if (l.alunos) {
            bloco->add(report::label(u8(l.nome), u8(l.valor))
                           .at(52, y, 20)
                           .autoSize(false)
                           .align(Qt::AlignRight | Qt::AlignTop));
            bloco->add(
                report::label(QStringLiteral("QRLabelAlunos%1").arg(i), QStringLiteral("Alunos"))
                    .at(74, y));
        } else
            bloco->add(report::label(u8(l.nome)).at(52, y));
        y += 7;
    }
    detail = bloco;
}

// The orgaos text goes inside "in (...)", so it may be a subquery or a single placeholder, whose
// values the caller supplies in params. That set is taken by value because the ranges add their
// own bounds to it here.
void TQRTotalOrientacoes::conta(const QString& orgaos, db::Params params,
                                const OpcoesTotalOrientacoes& opcoes)
{
    // Counts advising rows, not distinct students: someone with two matching advisings at one
    // level adds 2. The range bounds enter params while this text is being built, so the select
    // must come after it.
    const QString sql =
        QStringLiteral("select C.CodNivelCursoPG, count(*) from ORIENTACAOPG O"
                       " join SOLICITACAOCREDENCIAMENTO SC on SC.CodSolCredenciamento = "
                       "O.CodSolCredenciamento"
                       " join ALUNOCURSOPG AC on AC.CodPessoa = O.CodPessoa and "
                       "AC.NrSeqAlunoCursoPG = O.NrSeqAlunoCursoPG"
                       " join CURSOPG C on C.CodCurso = AC.CodCurso") +
        juncaoAfastamento(opcoes.afastamento) + QStringLiteral(" where SC.CodOrgao in (") + orgaos +
        QStringLiteral(")") + CondicaoTipo(opcoes.tipo, QStringLiteral("O.CodTipoOrientacao")) +
        intervalosOrientacao(opcoes.ingresso, opcoes.afastamento, params) +
        QStringLiteral(" and C.CodNivelCursoPG in (1, 2, 3) group by C.CodNivelCursoPG");
    const db::RowSet linhas = db::select(m_db, sql, params);
    // Levels 1, 2 and 3 map to positions 0, 1 and 2, and the "in (1, 2, 3)" filter keeps the index
    // inside the array. A level without advisings returns no row, so its position is not written
    // and shows the 0 it was initialised with.
    for (const QVariantList& r : linhas.rows())
        m_contagem[r.at(0).toInt() - 1] = r.at(1).toInt();
}

// Reads the counts that conta stored, so it has to run after it. The total is the sum of the three
// levels and needs no query of its own.
void TQRTotalOrientacoes::mostra(const QString& tipo)
{
    control(QStringLiteral("TipoOri"))->text = tipo;
    control(QStringLiteral("AlunosDout"))->text = QString::number(m_contagem[0]);
    control(QStringLiteral("AlunosMestAcad"))->text = QString::number(m_contagem[1]);
    control(QStringLiteral("AlunosMestPro"))->text = QString::number(m_contagem[2]);
    control(QStringLiteral("TotalAlunos"))->text =
        QString::number(m_contagem[0] + m_contagem[1] + m_contagem[2]);
}

void TQRTotalOrientacoes::InicializaRelatorioTotal(const OpcoesTotalOrientacoes& opcoes)
{
    control(QStringLiteral("QRLabelTotal1"))->visible = false;
    control(QStringLiteral("ProgramaA"))->visible = false;
    // A blank type restricts nothing in CondicaoTipo either, so the row is hidden instead of
    // showing a caption with no value.
    if (opcoes.tipo.trimmed().isEmpty()) {
        control(QStringLiteral("QRLabelTotal2"))->visible = false;
        control(QStringLiteral("TipoOri"))->visible = false;
    }
    // The programs' units, for a restricted user those he may report on.
    QString orgaos = QStringLiteral("select PPG.CodOrgao from PROGRAMAPG PPG");
    db::Params params;
    // The rights condition is written around the placeholder :Aplicacao, so its value is bound
    // only in this branch. With full scope the subquery has no where clause and takes the unit of
    // every row in PROGRAMAPG.
    if (!opcoes.escopoTotal) {
        orgaos +=
            QStringLiteral(" where ") + frame::existeDireitoNoOrgao(QStringLiteral("PPG.CodOrgao"),
                                                                    QStringLiteral(":Aplicacao"));
        params.insert(QStringLiteral("Aplicacao"), opcoes.aplicacao);
    }
    conta(orgaos, params, opcoes);
    mostra(opcoes.tipo);
}

void TQRTotalOrientacoes::InicializaRelatorioPrograma(qlonglong codOrgao,
                                                      const OpcoesTotalOrientacoes& opcoes)
{
    control(QStringLiteral("ProgramaA"))->text = nomeOrgao(m_db, codOrgao).toUpper();
    // Passing the placeholder as the list turns the filter into "SC.CodOrgao in (:CodOrgao)",
    // which lets the same statement serve one unit and many.
    conta(QStringLiteral(":CodOrgao"), {{QStringLiteral("CodOrgao"), codOrgao}}, opcoes);
    mostra(opcoes.tipo);
}

// ---------------------------------------------------------------------------

TQRPorOrientadores::TQRPorOrientadores(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), QueryAlunos(database), m_db(database)
{
    firstPageHeader = true;
    const double w = printableWidth();
    struct Linha
    {
        const char* rotulo;
        const char* nome;
    } linhas[] = {{"Programa:", "ProgramaA"},
                  {"Orientador:", "Orientador"},
                  {"Tipo de Orientação:", "TipoOri"},
                  {"Total Alunos:", "TotalAlunos"}};
    // Four lines of 5 plus 3 make 23: the rows start at 2, 7, 12 and 17, which leaves 1 below the
    // last one.
    auto cab = report::band(QStringLiteral("ChildBand1"), report::BandKind::Child,
                            std::size(linhas) * kLinhaOrientacoes + 3);
    double y = 2;
    int i = 0;
    for (const Linha& l : linhas) {
        cab->add(
            report::label(QStringLiteral("QRLabelCab%1").arg(++i), u8(l.rotulo)).at(0, y).bold());
        cab->add(report::label(u8(l.nome)).at(38, y, w - 38).autoSize(false));
        y += kLinhaOrientacoes;
    }
    // The captions start at 0, 24 and 48, the same offsets as the detail fields below; moving a
    // column means changing both.
    auto colunas = report::band(
        QStringLiteral("ChildBand2"), report::BandKind::Child, 7,
        {report::label(QStringLiteral("QRLabelInicio"), u8("Início:")).at(0, 1).bold(),
         report::label(QStringLiteral("QRLabelFim"), u8("Fim:")).at(24, 1).bold(),
         report::label(QStringLiteral("QRLabelOrientando"), u8("Orientando:")).at(48, 1).bold()});
    // The column captions hang from the heading block, which hangs from the page header. As a band
    // of their own they can be hidden without touching the heading, which the count-only report
    // does.
    cab->child = colunas;
    pageHeader->child = cab;
    detail = report::band(
        QStringLiteral("QRBand2"), report::BandKind::Detail, kLinhaOrientacoes,
        {report::dataField(QStringLiteral("QRDBTextInicio"), QStringLiteral("DataInicio"))
             .format(QStringLiteral("dd/MM/yyyy"))
             .at(0, 0.5, 22),
         report::dataField(QStringLiteral("QRDBTextFim"), QStringLiteral("DataFim"))
             .format(QStringLiteral("dd/MM/yyyy"))
             .at(24, 0.5, 22),
         report::dataField(QStringLiteral("QRDBTextOrientando"), QStringLiteral("NomeOrientando"))
             .at(48, 0.5, w - 48)});
    dataSet = &QueryAlunos;
}

// The advisor's advisings in the unit the pick stored, by the kind of person
// picked, of the type chosen and within the ranges.
QString TQRPorOrientadores::base(const OpcoesPorOrientador& opcoes, db::Params& params) const
{
    // Returns the from clause and its joins without a where, so that callers can still append
    // joins. The advisor and unit are matched inside the join condition for that reason. For an
    // external advisor only the compared column changes; the parameter is still called CodPessoa.
    params.insert(QStringLiteral("CodPessoa"), opcoes.pessoa);
    params.insert(QStringLiteral("CodOrgao"), opcoes.orgao);
    return QStringLiteral(" from ORIENTACAOPG O join SOLICITACAOCREDENCIAMENTO SC on "
                          "SC.CodSolCredenciamento = O.CodSolCredenciamento and SC.%1 = "
                          ":CodPessoa and SC.CodOrgao = :CodOrgao")
               .arg(opcoes.externo ? QStringLiteral("CodExaminadorExterno")
                                   : QStringLiteral("CodPessoa")) +
           juncaoAfastamento(opcoes.afastamento);
}

void TQRPorOrientadores::cabecalho(const OpcoesPorOrientador& opcoes)
{
    control(QStringLiteral("ProgramaA"))->text = nomeOrgao(m_db, opcoes.orgao).toUpper();
    control(QStringLiteral("Orientador"))->text = opcoes.nome;
    control(QStringLiteral("TipoOri"))->text = opcoes.tipo;
    CarregaLogotipoOrgao(opcoes.orgao);
}

void TQRPorOrientadores::InicializaRelatorioTotalOrientador(const OpcoesPorOrientador& opcoes)
{
    DefineTituloRelatorio(u8("Total de Orientações por Orientador"));
    cabecalho(opcoes);
    // The count is a single number in the heading, so the captions and the detail band are
    // switched off and the report is detached from QueryAlunos, which this path never opens.
    band(QStringLiteral("ChildBand2"))->visible = false;
    detail->visible = false;
    dataSet = nullptr;
    db::Params params;
    // The fragments that follow start with " and " and may all be empty; "where 1 = 1" gives them
    // something to attach to and keeps the statement valid without them.
    const QString sql = QStringLiteral("select count(*)") + base(opcoes, params) +
                        QStringLiteral(" where 1 = 1") +
                        CondicaoTipo(opcoes.tipo, QStringLiteral("O.CodTipoOrientacao")) +
                        intervalosOrientacao(opcoes.ingresso, opcoes.afastamento, params);
    control(QStringLiteral("TotalAlunos"))->text =
        QString::number(db::selectValue(m_db, sql, params).toLongLong());
}

void TQRPorOrientadores::InicializaRelatorioPorOrientador(const OpcoesPorOrientador& opcoes)
{
    DefineTituloRelatorio(u8("Orientações por Orientador"));
    cabecalho(opcoes);
    // QRLabelCab4 is the caption of the fourth heading row, "Total Alunos:", numbered by its place
    // in the constructor's table. Inserting a row before it would make this hide another caption.
    control(QStringLiteral("QRLabelCab4"))->visible = false;
    control(QStringLiteral("TotalAlunos"))->visible = false;
    db::Params params;
    // The student's name and course level are joined into one text, which is also the first sort
    // key; advisings with equal text follow by start date. The added joins use the alias APG, as
    // base may already have taken A.
    const QString sql =
        QStringLiteral("select O.DataInicio, O.DataFim, vPA.NomePessoa || ' - ' || "
                       "N.NomeNivelCursoPG as NomeOrientando") +
        base(opcoes, params) +
        QStringLiteral(" join ALUNOCURSOPG APG on APG.CodPessoa = O.CodPessoa and "
                       "APG.NrSeqAlunoCursoPG = O.NrSeqAlunoCursoPG"
                       " join CURSOPG CPG on CPG.CodCurso = APG.CodCurso"
                       " join NIVELCURSOPG N on N.CodNivelCursoPG = CPG.CodNivelCursoPG"
                       " join ADMINI.v_PESSOA vPA on vPA.CodPessoa = O.CodPessoa where 1 = 1") +
        CondicaoTipo(opcoes.tipo, QStringLiteral("O.CodTipoOrientacao")) +
        intervalosOrientacao(opcoes.ingresso, opcoes.afastamento, params) +
        QStringLiteral(" order by NomeOrientando, O.DataInicio");
    QueryAlunos.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        QueryAlunos.setParam(it.key(), it.value());
    QueryAlunos.open();
}

// ---------------------------------------------------------------------------

namespace {

// The advisee's link and course, joined to the advising O.
const char* const kJuncaoAluno =
    " join ALUNOPG A on A.CodPessoa = O.CodPessoa and A.NrSeqAlunoCursoPG = O.NrSeqAlunoCursoPG"
    " join CURSOPG CP on CP.CodCurso = A.CodCurso"
    " join NIVELCURSOPG NCP on NCP.CodNivelCursoPG = CP.CodNivelCursoPG"
    " join CURSOQORVA CU on CU.CodCurso = CP.CodCurso";

// Restrictions 1 to 3, 5 and 6 on the advising O and the link A; the course
// listing's open-advisings default (4) only where asked.
QString restricoes(const OpcoesListagemOrientacoes& o, bool padraoAbertas, db::Params& params,
                   const QString& ori = QStringLiteral("O"),
                   const QString& alu = QStringLiteral("A"))
{
    const auto c = [](const QString& alias, const char* coluna) {
        return alias + QLatin1Char('.') + QLatin1String(coluna);
    };
    // The aliases CU and SC are fixed here, while ori and alu vary. When the caller passes O2 and
    // A2 for its exists subquery, which declares neither CU nor SC, this condition refers to the
    // row of the enclosing statement.
    QString r = o.porCurso ? QStringLiteral(" and CU.CodCurso = :CodCurso")
                           : QStringLiteral(" and SC.CodOrgao = :CodOrgao");
    params.insert(o.porCurso ? QStringLiteral("CodCurso") : QStringLiteral("CodOrgao"),
                  o.porCurso ? o.curso : o.orgao);
    r += CondicaoIntervalo(c(alu, "DataIngresso"), o.ingresso, QStringLiteral("data1"),
                           QStringLiteral("data2"), false, params);
    r += CondicaoIntervalo(c(alu, "DataSaida"), o.afastamento, QStringLiteral("data3"),
                           QStringLiteral("data4"), false, params);
    // Only the active and inactive ranges count as dates here: an entry or leaving range alone
    // leaves the open-advisings default in force.
    const bool semDatas = !o.ativa.de && !o.ativa.ate && !o.inativa.de && !o.inativa.ate;
    if (padraoAbertas && semDatas) {
        // Open means without an end date or with one not yet past, so an advising due to end next
        // month is still listed.
        r += QStringLiteral(" and (%1 is null or %1 >= :Agora)").arg(c(ori, "DataFim"));
        params.insert(QStringLiteral("Agora"), db::Clock::instance().now());
    }
    // A lower bound on the active range asks for advisings that have no end date and started
    // within the range; an upper bound alone limits just the start. Lower bounds on both the
    // active and inactive ranges demand a null and a non-null end at once, so no row matches.
    if (o.ativa.de)
        r += QStringLiteral(" and %1 is null").arg(c(ori, "DataFim"));
    r += CondicaoIntervalo(c(ori, "DataInicio"), o.ativa, QStringLiteral("data5"),
                           QStringLiteral("data6"), true, params);
    if (o.inativa.de)
        r += QStringLiteral(" and %1 is not null").arg(c(ori, "DataFim"));
    r += CondicaoIntervalo(c(ori, "DataFim"), o.inativa, QStringLiteral("data7"),
                           QStringLiteral("data8"), true, params);
    return r;
}

// Closes the dataset first because it is reused with new values, and sets the text before asking
// for parameter names so that they belong to this statement. Values whose name does not occur in
// it are skipped, so a caller may pass a wider set.
void abre(db::QueryDataSet& q, const QString& sql, const db::Params& params)
{
    q.close();
    q.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        if (q.paramNames().contains(it.key(), Qt::CaseInsensitive))
            q.setParam(it.key(), it.value());
    q.open();
}

} // namespace

TFormRelatorioOrientacoes::TFormRelatorioOrientacoes(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), QueryOrientador(database),
      QueryOrientandos(database), m_db(database)
{
    firstPageHeader = true;
    const double w = printableWidth();
    // The band is 7 high, enough for the unit's name at 1. The second label starts at 6 and needs
    // the taller band that the course listing sets.
    pageHeader->child =
        report::band(QStringLiteral("ChildBand1"), report::BandKind::Child, kLinhaOrientacoes + 2,
                     {report::label(QStringLiteral("QRLabel6")).at(0, 1, w).autoSize(false).bold(),
                      report::label(QStringLiteral("QRLabel10"))
                          .at(0, 1 + kLinhaOrientacoes, w)
                          .autoSize(false)});

    // The advisor's block; an advisor without advisee rows still gets an
    // empty line and the separator.
    const double hBloco = 3 * kLinhaOrientacoes + 1;
    auto bloco = report::band(
        QStringLiteral("QRSubDetail1"), report::BandKind::Detail, hBloco,
        {report::label(QStringLiteral("QRLabelOrientador"), QStringLiteral("Orientador:"))
             .at(0, 1)
             .bold(),
         report::dataField(QStringLiteral("NomeOrientador"), QStringLiteral("NomeOrientador"))
             .at(22, 1, w - 22)
             .bold(),
         report::label(QStringLiteral("QRLabelTipo"), u8("Tipo de orientação:"))
             .at(0, 1 + kLinhaOrientacoes),
         report::dataField(QStringLiteral("DenominacaoOrientacao"),
                           QStringLiteral("DenominacaoOrientacao"))
             .at(36, 1 + kLinhaOrientacoes, w - 36),
         report::label(QStringLiteral("QRLabelOrientandos"), QStringLiteral("Orientandos"))
             .at(0, 1 + 2 * kLinhaOrientacoes)
             .bold(),
         report::label(QStringLiteral("QRLabelInicio"), u8("Início"))
             .at(w - 48, 1 + 2 * kLinhaOrientacoes)
             .bold(),
         report::label(QStringLiteral("QRLabelFim"), QStringLiteral("Fim"))
             .at(w - 24, 1 + 2 * kLinhaOrientacoes)
             .bold(),
         report::line(QStringLiteral("QRShapeVazio"), 0, hBloco + kLinhaOrientacoes + 1, w)
             .visible(false)});
    // Runs before each advisor's block and loads that advisor's advisees, which the sub-detail
    // then prints. Without advisees the height grows from 16 to 5 more for the empty line and 2
    // for the separator, 23 in all, with the line drawn at 22. Height and visibility are set in
    // both cases because the same band serves the next advisor.
    bloco->beforePrint = [this, hBloco](report::Band& b, bool&) {
        abreOrientandos();
        const bool vazio = QueryOrientandos.isEmpty();
        b.height = vazio ? hBloco + kLinhaOrientacoes + 2 : hBloco;
        b.control(QStringLiteral("QRShapeVazio"))->visible = vazio;
    };
    detail = bloco;

    auto orientandos = report::band(
        QStringLiteral("QRSubDetail2"), report::BandKind::SubDetail, 2 * kLinhaOrientacoes,
        {report::dataField(QStringLiteral("NomeOrientando"), QStringLiteral("NomeOrientando"))
             .at(0, 0.5, w - 50),
         report::dataField(QStringLiteral("DataInicio"), QStringLiteral("DataInicio"))
             .format(QStringLiteral("dd/MM/yyyy"))
             .at(w - 48, 0.5, 22),
         report::dataField(QStringLiteral("DataFim"), QStringLiteral("DataFim"))
             .format(QStringLiteral("dd/MM/yyyy"))
             .at(w - 24, 0.5, 22),
         report::label(QStringLiteral("QRLabelCurso"), QStringLiteral("Curso:"))
             .at(4, 0.5 + kLinhaOrientacoes),
         report::expression(QStringLiteral("QRExprCurso"), [this] {
             return QueryOrientandos.field(QStringLiteral("NomeCurso")).asString() +
                    QStringLiteral("   -   ") +
                    QueryOrientandos.field(QStringLiteral("NomeNivelCursoPG")).asString();
         }).at(16, 0.5 + kLinhaOrientacoes, w - 16)});
    orientandos->dataSet = &QueryOrientandos;
    // Closes the advisee list with the separator line; the block above draws its own when there
    // are no advisees.
    orientandos->footer = report::band(QStringLiteral("QRSubDetail3"), report::BandKind::Child, 2,
                                       {report::line(QStringLiteral("QRShapeSeparador"), 0, 1, w)});
    subDetails.push_back(orientandos);
    summary =
        report::band(QStringLiteral("QRSubDetail4"), report::BandKind::Summary, kLinhaOrientacoes);
    dataSet = &QueryOrientador;
}

// Depends on the current row of QueryOrientador and on the statement that inicializa saved. The
// two keys go into a copy, so the saved parameters keep only what is common to all blocks.
void TFormRelatorioOrientacoes::abreOrientandos()
{
    db::Params params = m_paramsOrientandos;
    params.insert(QStringLiteral("CodPessoa"),
                  QueryOrientador.field(QStringLiteral("CodPessoa")).value());
    params.insert(QStringLiteral("CodTipoOrientacao"),
                  QueryOrientador.field(QStringLiteral("CodTipoOrientacao")).value());
    abre(QueryOrientandos, m_sqlOrientandos, params);
}

bool TFormRelatorioOrientacoes::inicializa(const OpcoesListagemOrientacoes& o)
{
    // The unit's name heads the course listing too, so orgao must be filled in even when the
    // restriction is by course.
    control(QStringLiteral("QRLabel6"))->text = nomeOrgao(m_db, o.orgao);
    const QString tipo = CondicaoTipo(o.tipo, QStringLiteral("O.CodTipoOrientacao"));

    db::Params pOrientandos;
    // Prepared once and run per block: :CodPessoa and :CodTipoOrientacao stay unbound here until
    // abreOrientandos supplies them. The remaining parameters are collected while the text is
    // built, hence the copy into the member only afterwards.
    m_sqlOrientandos =
        QStringLiteral("select A.DataIngresso, A.DataSaida, P.NomePessoa as NomeOrientando, "
                       "O.DataInicio, O.DataFim, CU.NomeCurso, NCP.NomeNivelCursoPG"
                       " from ORIENTACAOPG O"
                       " join SOLICITACAOCREDENCIAMENTO SC on SC.CodSolCredenciamento = "
                       "O.CodSolCredenciamento and SC.CodPessoa = :CodPessoa"
                       " join ADMINI.v_PESSOA P on P.CodPessoa = O.CodPessoa") +
        QLatin1String(kJuncaoAluno) +
        QStringLiteral(" where O.CodTipoOrientacao = :CodTipoOrientacao") +
        restricoes(o, o.porCurso, pOrientandos) + tipo +
        QStringLiteral(" order by NomeOrientando, O.DataInicio");
    m_paramsOrientandos = pOrientandos;

    // The advisors (university persons) of the scope with an advising within
    // the restrictions; one block per advisor and type.
    db::Params pOrientador;
    // The open-advisings default is left out here although the advisee statement applies it for a
    // course. With no active or inactive dates chosen, an advisor whose advisings in the course
    // have all ended still gets a block, printed with the empty line.
    const QString dentro =
        restricoes(o, false, pOrientador, QStringLiteral("O2"), QStringLiteral("A2"));
    // An advisor has one row per advising, which distinct reduces to one per person and type.
    // Someone who is adviser to three students and co-adviser to two gives two rows, sorted by
    // type under the same name.
    const QString sql =
        QStringLiteral("select distinct SC.CodPessoa, vPA.NomePessoa as NomeOrientador, "
                       "T.DenominacaoOrientacao, O.CodTipoOrientacao"
                       " from ORIENTACAOPG O"
                       " join SOLICITACAOCREDENCIAMENTO SC on SC.CodSolCredenciamento = "
                       "O.CodSolCredenciamento"
                       " join ADMINI.v_PESSOA vPA on vPA.CodPessoa = SC.CodPessoa") +
        QLatin1String(kJuncaoAluno) +
        QStringLiteral(" join TIPOORIENTACAO T on T.CodTipoOrientacao = O.CodTipoOrientacao"
                       " where exists (select 1 from SOLICITACAOCREDENCIAMENTO SC2"
                       " join ORIENTACAOPG O2 on O2.CodSolCredenciamento = "
                       "SC2.CodSolCredenciamento"
                       " join ALUNOPG A2 on A2.CodPessoa = O2.CodPessoa and "
                       "A2.NrSeqAlunoCursoPG = O2.NrSeqAlunoCursoPG"
                       " where SC2.CodPessoa = SC.CodPessoa") +
        dentro + QStringLiteral(")") +
        (o.porCurso ? QStringLiteral(" and CU.CodCurso = :CodCurso")
                    : QStringLiteral(" and SC.CodOrgao = :CodOrgao")) +
        tipo + QStringLiteral(" order by NomeOrientador, O.CodTipoOrientacao");
    // The scope condition occurs both inside the subquery and outside it under one parameter name,
    // so a single bound value covers both.
    abre(QueryOrientador, sql, pOrientador);
    if (QueryOrientador.isEmpty())
        return false;
    // Places the cursor on the first advisor before loading his advisees, since abreOrientandos
    // reads its keys from the current row. The advisee dataset is thus already open when printing
    // starts.
    QueryOrientador.first();
    abreOrientandos();
    return true;
}

bool TFormRelatorioOrientacoes::InicializaRelatorioPrograma(const OpcoesListagemOrientacoes& opcoes)
{
    DefineTituloRelatorio(u8("Orientações por Programa"));
    // Works on a copy so that the kind of scope follows the method called, whatever porCurso the
    // caller left in the options.
    OpcoesListagemOrientacoes o = opcoes;
    o.porCurso = false;
    band(QStringLiteral("ChildBand1"))->height = kLinhaOrientacoes + 2;
    control(QStringLiteral("QRLabel10"))->visible = false;
    return inicializa(o);
}

bool TFormRelatorioOrientacoes::InicializaRelatorioCurso(const OpcoesListagemOrientacoes& opcoes)
{
    DefineTituloRelatorio(u8("Orientações por Curso"));
    OpcoesListagemOrientacoes o = opcoes;
    o.porCurso = true;
    // Two heading lines need 2 * 5 + 2 = 12. The course appears there once, so each advisee's band
    // shrinks from 10 to 5 and loses its course line.
    band(QStringLiteral("ChildBand1"))->height = 2 * kLinhaOrientacoes + 2;
    report::Band& orientandos = *band(QStringLiteral("QRSubDetail2"));
    orientandos.height = kLinhaOrientacoes;
    control(QStringLiteral("QRLabelCurso"))->visible = false;
    control(QStringLiteral("QRExprCurso"))->visible = false;
    const db::RowSet curso = db::select(
        m_db,
        QStringLiteral("select C.NomeCurso, NCP.NomeNivelCursoPG from CURSOQORVA C"
                       " join CURSOPG CP on C.CodCurso = CP.CodCurso"
                       " join NIVELCURSOPG NCP on CP.CodNivelCursoPG = NCP.CodNivelCursoPG"
                       " where C.CodCurso = :C"),
        {{QStringLiteral("C"), o.curso}});
    // If the course is not found, the label keeps the text it was built with and the listing still
    // runs; its own result decides whether there is anything to print.
    if (!curso.isEmpty())
        control(QStringLiteral("QRLabel10"))->text =
            curso.value(0, 0).toString() + QStringLiteral("   -   ") + curso.value(0, 1).toString();
    return inicializa(o);
}

} // namespace reldocentes
