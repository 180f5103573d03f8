/*
 * Builds and fills the report of the classes a program offers in a period, along with the header,
 * text block and program lookup that other code can reuse. The constructor lays out the bands over
 * three data sets: the class query and two in memory, for teachers and timetable. Configura must
 * run before printing: it writes the header texts, opens the class query and reads the teachers
 * and slots of the whole program into two hashes. As the classes are printed, a hook on the
 * teachers' band calls abreDaTurma, which copies the current class's rows from the hashes into the
 * two data sets in memory.
 */
#include "ensino/relatividadesoferecidas.h"

#include "ensino/comum.h"
#include "ensino/pesquisaconceitos.h"
#include "frame/dados.h"
#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "platform/util/sqlutil.h"

#include <QLocale>

namespace ensino {

namespace {

// The version's name and code valid in the class's period, else the
// activity's; a súmula of the class's plan wins over the version's, and so
// does a bibliography of the plan over the syllabus's.
const char* const kSqlTurmas =
    "SELECT HT.CodAtividadeEnsino, HT.CodTurma, HT.NrSeqTurma, HT.PeriodoLetivoValidade, "
    "HT.Observacao, HT.NrVagasOferecidas, HT.SubTitulo, AE.CodOrgao, "
    "COALESCE(DT.NomeDisciplina, AE.NomeAtividadeEnsino) AS NomeAtividade, "
    "COALESCE(DT.CodSemanticoDisciplina, AE.SiglaAtividadeEnsino) AS Sigla, "
    "COALESCE(NULLIF(PE.Sumula, ''), DT.Sumula) AS Sumula, "
    "COALESCE(NULLIF(PE.Bibliografia, ''), CP.Bibliografia) AS Bibliografia "
    "FROM HISTORICOTURMA HT "
    "JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = HT.CodAtividadeEnsino "
    "LEFT JOIN DISCIPLINATEMPORAL DT ON DT.CodAtividadeEnsino = HT.CodAtividadeEnsino "
    "AND DT.PeriodoLetivoInicio <= HT.PeriodoLetivoValidade "
    "AND COALESCE(DT.PeriodoLetivoFim, 9999999) >= HT.PeriodoLetivoValidade "
    "LEFT JOIN CONTEUDOPROGRAMATICO CP ON CP.CodAtividadeEnsino = HT.CodAtividadeEnsino "
    "AND CP.PeriodoLetivoInicio <= HT.PeriodoLetivoValidade "
    "AND COALESCE(CP.PeriodoLetivoFim, 9999999) >= HT.PeriodoLetivoValidade "
    "LEFT JOIN PLANOENSINOTURMA PE ON PE.CodAtividadeEnsino = HT.CodAtividadeEnsino "
    "AND PE.CodTurma = HT.CodTurma AND PE.NrSeqTurma = HT.NrSeqTurma "
    "AND PE.PeriodoLetivoValidade = HT.PeriodoLetivoValidade "
    "WHERE HT.PeriodoLetivoValidade = :Periodo AND AE.CodOrgao = :CodOrgao "
    "AND AE.CodNivelCurso = 2";

// The teachers and the slots of every class of the program's activities in
// the period, each class's in its order: one statement each, whatever the
// number of classes.
const char* const kSqlProfs =
    "SELECT D.CodAtividadeEnsino, D.CodTurma, D.NrSeqTurma, P.NomePessoa FROM DOCENTETURMA D "
    "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = D.CodPessoa "
    "JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = D.CodAtividadeEnsino "
    "WHERE D.PeriodoLetivoValidade = :Periodo AND AE.CodOrgao = :CodOrgao "
    "AND AE.CodNivelCurso = 2 "
    "ORDER BY D.CodAtividadeEnsino, D.CodTurma, D.NrSeqTurma, P.NomePessoa";

// The slots whose validity covers the class's period.
const char* const kSqlHorarios =
    "SELECT H.CodAtividadeEnsino, H.CodTurma, H.NrSeqTurma, DS.DenominacaoDiaSemana, "
    "H.HoraInicio, H.HoraFim, H.SemanaInicial, H.SemanaFinal "
    "FROM HORARIOTURMA H LEFT JOIN DIASEMANA DS ON DS.DiaSemana = H.DiaSemana "
    "JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = H.CodAtividadeEnsino "
    "WHERE AE.CodOrgao = :CodOrgao AND AE.CodNivelCurso = 2 "
    "AND H.PeriodoLetivoInicio <= :Periodo "
    "AND (H.PeriodoLetivoFim IS NULL OR H.PeriodoLetivoFim >= :Periodo) "
    "ORDER BY H.CodAtividadeEnsino, H.CodTurma, H.NrSeqTurma, H.DiaSemana, H.HoraInicio, "
    "H.NrSlotTurma";

// Joins the three values that tell one class from another, so activity 1234, class A, sequence 1
// gives "1234|A|1". leiaPorTurma stores under this text and abreDaTurma looks it up, so both must
// build it here; a difference in format would leave the classes without teachers and slots. The
// bars keep 12 and 3 apart from 1 and 23.
QString textoChaveTurma(const QVariant& atividade, const QVariant& turma, const QVariant& seq)
{
    return atividade.toString() + QLatin1Char('|') + turma.toString() + QLatin1Char('|') +
           seq.toString();
}

// A time kept as HHMM, as "hh:mm".
QString horaDoCampo(const db::Field& f)
{
    // A null time gives an empty text, whereas midnight, kept as 0, gives "00:00".
    if (f.isNull())
        return {};
    // The hours are the quotient by 100 and the minutes the remainder: 830 gives 8 and 30, padded
    // to "08:30".
    const qlonglong v = f.asInteger();
    return QStringLiteral("%1:%2")
        .arg(v / 100, 2, 10, QLatin1Char('0'))
        .arg(v % 100, 2, 10, QLatin1Char('0'));
}

// The period's year and order as the title shows them: year 2024 and order 1 give "2024/1". An
// unknown period gives an empty text, and the title then ends after its fixed words.
QString periodoTexto(const QSqlDatabase& database, qlonglong periodo)
{
    const db::RowSet r =
        db::select(database,
                   QStringLiteral("SELECT AnoPeriodo, OrdemPeriodo FROM PERIODOLETIVO WHERE "
                                  "CodPeriodoLetivo = :P"),
                   {{QStringLiteral("P"), periodo}});
    return r.size() ? QStringLiteral("%1/%2")
                          .arg(r.integer(0, QStringLiteral("AnoPeriodo")))
                          .arg(r.integer(0, QStringLiteral("OrdemPeriodo")))
                    : QString();
}

} // namespace

// The positions at the right are counted back from w and the rule from the bottom, 1.5 above it:
// with a height of 33 it lies at 31.5. Controls a caller adds must therefore end above altura -
// 1.5 and leave free the page and date column, which starts at w - 36.
std::shared_ptr<report::Band> CabecalhoAtividades(const QSqlDatabase& database, double w,
                                                  double altura)
{
    // Starts as a null image; if the logo does not fill it, the picture is hidden and the rest of
    // the header keeps its place.
    QImage armas;
    frame::TDados::CarregaFoto(
        db::selectValue(
            database,
            QStringLiteral("SELECT Logotipo FROM ADMINI.LOGOTIPOORGAO WHERE CodOrgao = :CodOrgao"),
            {{QStringLiteral("CodOrgao"), 1}})
            .toByteArray(),
        &armas);
    // The height of the arms; the width follows from the proportion 119 to 223, so 16 gives about
    // 8.5 and ends before the university's name at 12.
    const double h = 16;
    return report::band(
        QStringLiteral("PageHeaderBandPadrao"), report::BandKind::PageHeader, altura,
        {report::picture(QStringLiteral("Brasao"), armas)
             .at(0, 0.5, h * 119 / 223, h)
             .visible(!armas.isNull()),
         report::label(QStringLiteral("QRLabelUniversidade"), QStringLiteral("UNIVERSIDADE QORVA"))
             .at(12, 1)
             .points(11)
             .bold(),
         report::label(QStringLiteral("QRLabel998"), QStringLiteral("Página:")).at(w - 36, 1),
         report::systemData(QStringLiteral("LNroPagina"), report::SystemDataKind::PageNumber)
             .at(w - 24, 1, 8)
             .align(Qt::AlignRight | Qt::AlignTop),
         report::label(QStringLiteral("LTotPaginas"), QStringLiteral(" ")).at(w - 16, 1),
         report::label(QStringLiteral("QRLabel997"), QStringLiteral("Data:")).at(w - 36, 5),
         report::label(
             QStringLiteral("LDtEmissao"),
             QLocale().toString(db::Clock::nowOn(database).date(), QStringLiteral("dd/MM/yyyy")))
             .at(w - 24, 5),
         report::line(QStringLiteral("QRShapeCabecalho"), 0, altura - 1.5, w)});
}

// query and pedido are kept by reference and read again at each printing, so both must outlive the
// band, and pedido must be a lasting variable, not a temporary or a literal. This is what lets the
// layout be built before the choices are known.
std::shared_ptr<report::Band> BlocoTexto(const char* nome, const QString& rotulo,
                                         const QString& campo, db::DataSet& query,
                                         const bool& pedido, double w)
{
    // The band's and controls' names all derive from nome: "Sumula" gives ChildBandSumula,
    // QRLabelSumula and QRMemoSumula. Each block in a report needs its own nome, since controls
    // are found by name.
    const QString titulo = QStringLiteral("QRLabel") + QLatin1String(nome);
    const QString memo = QStringLiteral("QRMemo") + QLatin1String(nome);
    auto b =
        report::band(QStringLiteral("ChildBand") + QLatin1String(nome), report::BandKind::Child, 10,
                     {report::label(titulo, rotulo).at(0, 0.5).bold(),
                      report::memo(memo).at(0, 5, w, 4.5).stretch()});
    // The texts are captured by copy because the hook outlives this call. The band comes in as a
    // parameter; capturing b in its own hook would make a cycle of shared pointers that never
    // frees it.
    b->beforePrint = [&query, &pedido, campo, titulo, memo](report::Band& band, bool&) {
        // A text not asked for is treated as an empty one, without reading the field; one with
        // only blanks counts as empty too.
        const QString texto = pedido ? query.field(campo).asString() : QString();
        const bool mostra = !texto.trimmed().isEmpty();
        band.control(titulo)->visible = mostra;
        band.control(memo)->visible = mostra;
        band.control(memo)->text = texto;
        // Set both ways because the same band serves one class after another: left at 0 by a class
        // without text, it would have no room for the next one's.
        band.height = mostra ? 10 : 0;
    };
    return b;
}

// Takes the first row of the programs' statement, so its order decides which program is chosen.
// The statement comes in pieces, joined here with spaces.
ProgramaEscolhido PrimeiroPrograma(const QSqlDatabase& database, const QString& aplicacao)
{
    const db::RowSet r = db::select(database, SqlProgramasConceitos(false).join(QLatin1Char(' ')),
                                    {{QStringLiteral("Aplicacao"), aplicacao}});
    if (r.isEmpty())
        return {};
    return {r.integer(0, QStringLiteral("CodOrgao")),
            r.text(0, QStringLiteral("NomeOrgao")).toUpper()};
}

// Lays out the whole report before any choice is known. Names given to controls here are the ones
// Configura and the hooks look up, so a rename must be made in both places.
TRelAtividadesOferecidas::TRelAtividadesOferecidas(QSqlDatabase database, QObject* parent)
    : TRelatorioPadrao(parent), QueryAtividadesOferecidas(database), QueryProfs(database),
      QueryHorarios(database)
{
    firstPageHeader = true;
    // Configura also tells its caller of an empty result, by returning false.
    printIfEmpty = false;
    dataSet = &QueryAtividadesOferecidas;
    title = QStringLiteral("Atividades Oferecidas");
    // The fields of the sets in memory must follow the order of the statement's columns after the
    // three of the key, since abreDaTurma hands over the rows as plain lists of values. Here that
    // is the single column NomePessoa.
    QueryProfs.addField({.name = QStringLiteral("NomePessoa"), .type = db::FieldType::String});
    // The same five columns, in the same order, that kSqlHorarios selects after the key. The day's
    // name is text; the times and weeks are integers, and horaDoCampo relies on that for the
    // times.
    for (const char* nome :
         {"DenominacaoDiaSemana", "HoraInicio", "HoraFim", "SemanaInicial", "SemanaFinal"})
        QueryHorarios.addField({.name = QLatin1String(nome),
                                .type = qstrcmp(nome, "DenominacaoDiaSemana") == 0
                                            ? db::FieldType::String
                                            : db::FieldType::Integer});
    const double w = printableWidth();

    // The title, the teaching period and the unit are filled in by Configura.
    pageHeader = CabecalhoAtividades(database, w, 33);
    // These go between the shared controls and the rule at 31.5. The two names start at 12 and are
    // w - 60 wide, so they end at w - 48, short of the page and date column at w - 36.
    for (report::Control c :
         {report::label(QStringLiteral("QRLabelNomeOrgao")).at(12, 6.5, w - 60).build(),
          report::label(QStringLiteral("QRLabelNomePrograma")).at(12, 10.5, w - 60).bold().build(),
          report::label(QStringLiteral("LTitulo"))
              .at(0, 17, w)
              .points(12)
              .bold()
              .align(Qt::AlignHCenter | Qt::AlignTop)
              .build(),
          report::label(QStringLiteral("QRLabelPeriodoAula"))
              .at(0, 24, w)
              .align(Qt::AlignHCenter | Qt::AlignTop)
              .build()})
        pageHeader->add(c);

    // The class: its activity, code and vacancies; the subtitle only when it has one.
    auto turma = report::band(
        QStringLiteral("GroupHeaderTurma"), report::BandKind::GroupHeader, 15,
        {report::label(QStringLiteral("QRLabelAtividade"), QStringLiteral("Atividade de Ensino:"))
             .at(0, 1)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextAtividade"), QStringLiteral("NomeAtividade"))
             .at(36, 1, w - 80),
         report::label(QStringLiteral("QRLabelCodigo"), QStringLiteral("Código:"))
             .at(w - 40, 1)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextSigla"), QStringLiteral("Sigla"))
             .at(w - 25, 1, 25),
         report::label(QStringLiteral("QRLabelTurma"), QStringLiteral("Turma:")).at(0, 5.5).bold(),
         report::dataField(QStringLiteral("QRDBTextTurma"), kTurma).at(14, 5.5, 10),
         report::label(QStringLiteral("QRLabelVagas"), QStringLiteral("Vagas Oferecidas:"))
             .at(30, 5.5)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextVagas"), QStringLiteral("NrVagasOferecidas"))
             .at(62, 5.5, 15),
         report::label(QStringLiteral("QRLabel4"), QStringLiteral("Sub Título:")).at(0, 10).bold(),
         report::dataField(QStringLiteral("QRDBTextSubTitulo"), QStringLiteral("SubTitulo"))
             .at(24, 10, w - 24)});
    // A new group starts when any of the three values changes. With the class code alone, class A
    // of one activity followed by class A of the next would share one header and one list of
    // teachers.
    turma->breakValue = [this] {
        return QVariant(QueryAtividadesOferecidas.field(kAtividade).asString() + QLatin1Char('|') +
                        QueryAtividadesOferecidas.field(kTurma).asString() + QLatin1Char('|') +
                        QueryAtividadesOferecidas.field(kSeq).asString());
    };
    // Runs for each class, so visibility and height are set both ways. The subtitle's line starts
    // at 10 and takes the last 5 of the 15 units; without a subtitle the band ends at 10 and
    // leaves no gap.
    turma->beforePrint = [this](report::Band& b, bool&) {
        const bool sub =
            !QueryAtividadesOferecidas.field(QStringLiteral("SubTitulo")).asString().isEmpty();
        b.control(QStringLiteral("QRLabel4"))->visible = sub;
        b.control(QStringLiteral("QRDBTextSubTitulo"))->visible = sub;
        b.height = sub ? 15 : 10;
    };
    // Configura sets the page break through groups.front(), so this must stay the first group.
    groups.push_back(turma);

    auto profs = report::band(
        QStringLiteral("SubDetailProfs"), report::BandKind::SubDetail, 4.5,
        {report::dataField(QStringLiteral("QRDBTextProfessor"), QStringLiteral("NomePessoa"))
             .at(4, 0.5, w - 4)});
    profs->dataSet = &QueryProfs;
    profs->header = report::band(
        QStringLiteral("ChildProfs"), report::BandKind::Child, 5,
        {report::label(QStringLiteral("QRLabelProfessores"), QStringLiteral("Professores"))
             .at(0, 0.5)
             .bold()});
    // Loads the timetable as well as the teachers. The timetable's band has no such hook, so this
    // one has to stay on the band that comes first in subDetails.
    profs->masterRow = [this] { abreDaTurma(); };

    // The times go through expressions because the fields hold numbers: a plain data field would
    // show 830, not "08:30". The columns' positions are repeated in the header band below and must
    // be changed together.
    auto horarios = report::band(
        QStringLiteral("SubDetailHorarios"), report::BandKind::SubDetail, 4.5,
        {report::dataField(QStringLiteral("QRDBTextDia"), QStringLiteral("DenominacaoDiaSemana"))
             .at(4, 0.5, 36),
         report::expression(
             QStringLiteral("QRExprInicio"),
             [this] { return horaDoCampo(QueryHorarios.field(QStringLiteral("HoraInicio"))); })
             .at(44, 0.5, 16),
         report::expression(
             QStringLiteral("QRExprFim"),
             [this] { return horaDoCampo(QueryHorarios.field(QStringLiteral("HoraFim"))); })
             .at(64, 0.5, 16),
         report::dataField(QStringLiteral("QRDBTextSemanaInicial"), QStringLiteral("SemanaInicial"))
             .at(84, 0.5, 24),
         report::dataField(QStringLiteral("QRDBTextSemanaFinal"), QStringLiteral("SemanaFinal"))
             .at(112, 0.5, 24)});
    horarios->dataSet = &QueryHorarios;
    horarios->header = report::band(
        QStringLiteral("ChildHorarios"), report::BandKind::Child, 5,
        {report::label(QStringLiteral("QRLabelHorario"), QStringLiteral("Horário"))
             .at(4, 0.5)
             .bold(),
         report::label(QStringLiteral("QRLabelInicio"), QStringLiteral("Início"))
             .at(44, 0.5)
             .bold(),
         report::label(QStringLiteral("QRLabelFim"), QStringLiteral("Fim")).at(64, 0.5).bold(),
         report::label(QStringLiteral("QRLabelSemanaInicial"), QStringLiteral("Semana Inicial"))
             .at(84, 0.5)
             .bold(),
         report::label(QStringLiteral("QRLabelSemanaFinal"), QStringLiteral("Semana Final"))
             .at(112, 0.5)
             .bold()});
    // The teachers come first because their hook fills both data sets.
    subDetails = {profs, horarios};

    // The optional texts close the class, each only with text.
    auto observacao =
        BlocoTexto("Observacao", QStringLiteral("Observação:"), QStringLiteral("Observacao"),
                   QueryAtividadesOferecidas, m_config.observacao, w);
    // The flag passed is the member of m_config itself, still false at this point. Configura later
    // assigns over the same object, and the block sees the new value through its reference.
    auto sumula = BlocoTexto("Sumula", QStringLiteral("Súmula:"), QStringLiteral("Sumula"),
                             QueryAtividadesOferecidas, m_config.sumula, w);
    auto bibliografia =
        BlocoTexto("Bibliografia", QStringLiteral("Bibliografia:"), QStringLiteral("Bibliografia"),
                   QueryAtividadesOferecidas, m_config.bibliografia, w);
    // Closes the class with a rule. As the last of the chain it comes below whichever texts were
    // printed, or directly after the timetable when there are none.
    auto fecho = report::band(QStringLiteral("GroupFooterTurma"), report::BandKind::GroupFooter, 2,
                              {report::line(QStringLiteral("QRShapeTurma"), 0, 1, w)});
    // The group's footer is the head of a chain: observation, súmula, bibliography, rule. A block
    // without text only shrinks to height 0, so those after it are still reached.
    observacao->child = sumula;
    sumula->child = bibliografia;
    bibliografia->child = fecho;
    turma->footer = observacao;
}

TRelAtividadesOferecidas::~TRelAtividadesOferecidas() = default;

// Can be called again with other choices: each label it fills is rewritten, with an empty text
// when its row is not found, and the class query is closed and given a new statement.
bool TRelAtividadesOferecidas::Configura(const ConfigOferecidas& config)
{
    // Stored first because the rest leans on it: leiaPorTurma takes the unit and period from the
    // members, and the text blocks read their flags from m_config while printing.
    m_config = config;
    m_periodo = config.periodo;
    const QSqlDatabase database = QueryAtividadesOferecidas.database();
    // Reads the program's name and that of the unit above it. A multidisciplinary program shows no
    // unit above, and the left join keeps the program's own name when there is no superior.
    const db::RowSet orgao = db::select(
        database,
        QStringLiteral("SELECT UPPER(O.NomeOrgao) AS NomePrograma, CASE WHEN EXISTS (SELECT 1 "
                       "FROM PROGRAMAPG PP WHERE PP.CodOrgao = O.CodOrgao AND "
                       "PP.IndicadorMultidisciplinar = 'S') THEN '' ELSE S.NomeOrgao END AS "
                       "NomeOrgao FROM ADMINI.ORGAO O LEFT JOIN ADMINI.ORGAO S ON S.CodOrgao = "
                       "O.CodOrgaoHierarquicamSuperior WHERE O.CodOrgao = :O"),
        {{QStringLiteral("O"), config.orgao}});
    control(QStringLiteral("QRLabelNomePrograma"))->text =
        orgao.size() ? orgao.text(0, QStringLiteral("NomePrograma")) : QString();
    control(QStringLiteral("QRLabelNomeOrgao"))->text =
        orgao.size() ? orgao.text(0, QStringLiteral("NomeOrgao")) : QString();

    // The title grows by parts; for all special classes by code in the first period of 2024 it
    // reads "Atividades Oferecidas em 2024/1 - <Especial> - Classificado por Código".
    QString titulo =
        QStringLiteral("Atividades Oferecidas em ") + periodoTexto(database, config.periodo);
    if (config.especial)
        titulo += QStringLiteral(" - <Especial>");
    // A single class has no order worth stating, so the sorting is named only when all activities
    // are listed.
    if (config.atividade == 0)
        titulo += config.porCodigo ? QStringLiteral(" - Classificado por Código")
                                   : QStringLiteral(" - Classificado por Atividades de Ensino");
    control(QStringLiteral("LTitulo"))->text = titulo;

    // The special period has its own calendar event.
    const db::RowSet evento =
        db::select(database,
                   QStringLiteral("SELECT DataHoraInicio, DataHoraFim FROM EVENTOACADEMICO WHERE "
                                  "CodOrgao = :O AND CodPeriodoLetivo = :P AND CodTipoEvento = :T"),
                   {{QStringLiteral("O"), config.orgao},
                    {QStringLiteral("P"), config.periodo},
                    {QStringLiteral("T"), config.especial ? 52 : 1}});
    // Without an event for the unit and period the line stays blank; with several, only the first
    // row counts. Both dates go into one arg call, giving for example "Período de Aula: 04/03/2024
    // a 12/07/2024".
    control(QStringLiteral("QRLabelPeriodoAula"))->text =
        evento.isEmpty() ? QString()
                         : QStringLiteral("Período de Aula: %1 a %2")
                               .arg(evento.date(0, QStringLiteral("DataHoraInicio"))
                                        .toString(QStringLiteral("dd/MM/yyyy")),
                                    evento.date(0, QStringLiteral("DataHoraFim"))
                                        .toString(QStringLiteral("dd/MM/yyyy")));

    QString sql = QLatin1String(kSqlTurmas);
    // These three parameters exist in the statement only when an activity is chosen; the same test
    // further down decides whether they are given values, so the two conditions must stay alike.
    if (config.atividade != 0)
        sql = util::AdicionaCriterioSQL(sql, QStringLiteral("HT.CodAtividadeEnsino = :AtEnsino "
                                                            "AND HT.CodTurma = :Turma AND "
                                                            "HT.NrSeqTurma = :SeqTurma"));
    if (config.especial)
        sql = util::AdicionaCriterioSQL(sql, QStringLiteral("HT.IndicadorPeriodoEspecial = 'S'"));
    // Appended after the criteria, since SQL wants the conditions before ORDER BY. The sort uses
    // the activity's own code or name, while the printed ones come from the version valid in the
    // period, so the two can differ where a version changed them.
    sql += config.porCodigo ? QStringLiteral(" ORDER BY AE.SiglaAtividadeEnsino, HT.CodTurma, "
                                             "HT.NrSeqTurma")
                            : QStringLiteral(" ORDER BY AE.NomeAtividadeEnsino, HT.CodTurma, "
                                             "HT.NrSeqTurma");
    QueryAtividadesOferecidas.close();
    QueryAtividadesOferecidas.setSql(sql);
    QueryAtividadesOferecidas.setParam(QStringLiteral("Periodo"), config.periodo);
    QueryAtividadesOferecidas.setParam(QStringLiteral("CodOrgao"), config.orgao);
    if (config.atividade != 0) {
        QueryAtividadesOferecidas.setParam(QStringLiteral("AtEnsino"), config.atividade);
        QueryAtividadesOferecidas.setParam(QStringLiteral("Turma"), config.turma);
        QueryAtividadesOferecidas.setParam(QStringLiteral("SeqTurma"), config.nrSeqTurma);
    }

    // Acts on the group header built in the constructor, and is assigned either way so that a
    // second call can also turn the break off.
    groups.front()->newPage = config.quebraPagina;
    QueryAtividadesOferecidas.open();
    // Without classes there is nothing to look up, so the teachers and slots are not read.
    if (QueryAtividadesOferecidas.isEmpty())
        return false;
    // Both statements cover all the program's classes in the period, even when a single class was
    // chosen; the key picks the right rows later. For 40 classes this takes two statements instead
    // of 80.
    m_profs = leiaPorTurma(kSqlProfs);
    m_horarios = leiaPorTurma(kSqlHorarios);
    return true;
}

// The statement must select activity, class and sequence first, in that order, and use the
// parameters :Periodo and :CodOrgao. Configura must already have stored the period and the unit.
TRelAtividadesOferecidas::PorTurma TRelAtividadesOferecidas::leiaPorTurma(const char* sql) const
{
    const db::RowSet r = db::select(
        QueryAtividadesOferecidas.database(), QLatin1String(sql),
        {{QStringLiteral("Periodo"), m_periodo}, {QStringLiteral("CodOrgao"), m_config.orgao}});
    PorTurma porTurma;
    // Rows are appended as they come, so each class keeps the statement's order: teachers by name,
    // slots by day and start. A slot row 1234, A, 1, day, 830, 1010, 1, 15 goes under "1234|A|1"
    // with its last five values.
    for (const QVariantList& linha : r.rows())
        porTurma[textoChaveTurma(linha.at(0), linha.at(1), linha.at(2))].push_back(linha.mid(3));
    return porTurma;
}

// Points the teachers' and timetable's data sets at the class on which the main query stands. It
// reads only the hashes, with no access to the database.
void TRelAtividadesOferecidas::abreDaTurma()
{
    const QString chave = textoChaveTurma(QueryAtividadesOferecidas.field(kAtividade).value(),
                                          QueryAtividadesOferecidas.field(kTurma).value(),
                                          QueryAtividadesOferecidas.field(kSeq).value());
    // A class missing from a hash gets an empty list, which also clears the rows left by the class
    // before it.
    for (const auto& [dados, porTurma] :
         {std::pair{&QueryProfs, &m_profs}, std::pair{&QueryHorarios, &m_horarios}})
        dados->setRows(porTurma->value(chave));
}

} // namespace ensino
