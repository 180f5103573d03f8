/*
 * Shows, in a fixed-size dialog, the activities of one curriculum that are in force in a chosen
 * academic period. The constructor describes the query's fields, ties them to the grid and
 * prepares the period search, but leaves the query closed, so the grid has no rows until a period
 * is chosen. The button leads through EditPeriodoButtonClick to EscolhePeriodo, which sets the
 * three parameters and opens the query again. The fields are read-only and nothing is written.
 */
#include "cursos/formvisualizacurriculo.h"

#include "components/localiza/pesquisa.h"
#include "cursos/localizacurriculo.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_formvisualizacurriculo.h"

#include <QPushButton>
#include <QToolButton>

namespace cursos {

namespace {

// Year/order and period type, as the search lists them.
QString textoPeriodoCurriculo(const char* pl, const char* tp)
{
    // %1 stands for the period's table alias and %2 for the alias of its type: year 2020, order 1
    // and type "Semestral" give "2020/1 - Semestral". Under the standard rule for ||, one null
    // part makes the whole text null, so an activity without an end period has no PeriodoFim.
    return QStringLiteral("CAST(%1.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(%1.OrdemPeriodo AS "
                          "VARCHAR(4)) || ' - ' || %2.DenominacaoTipoPeriodo")
        .arg(QLatin1String(pl), QLatin1String(tp));
}

// An activity is in force in the period when it started in it or before and
// has no end or ends in it or later; the end is read from the activity row
// itself, so that a missing period row never widens it.
QString sqlGrade()
{
    // Periods are compared by code, so codes must grow with time: an activity from 20 to 25 is
    // listed for 20, 25 and those between, not for 26. The start period and its type are inner
    // joins, so an activity lacking either is left out; the end period uses left joins, or every
    // open activity would vanish. The optional descriptions are left joins for the same reason.
    return QStringLiteral(
               "SELECT ACP.CodCurso, ACP.CodCurriculoPG, ACP.CodAtividadeEnsino, "
               "ACP.PeriodoLetivoInicio, ACP.PeriodoLetivoFim, ACP.CodCarater, "
               "ACP.CodRequisitoTitulo, ACP.EtapaAconselhada, ACP.CodGrupoAlternativo, "
               "%1 AS PeriodoInicio, %2 AS PeriodoFim, "
               "C.SiglaCarater || '-' || C.DenominacaoCarater AS DenominacaoCarater, "
               "AE.NomeAtividadeEnsino, RT.DenominacaoTipoRequisitoTitulo, L.NomeLinhaPesquisa "
               "FROM ATIVIDADECURRICULARPG ACP "
               "JOIN ATIVIDADEENSINO AE ON (AE.CodAtividadeEnsino = ACP.CodAtividadeEnsino) "
               "LEFT JOIN CARATER C ON (C.CodCarater = ACP.CodCarater) "
               "LEFT JOIN TIPOREQUISITOTITULO RT ON (RT.CodRequisitoTitulo = "
               "ACP.CodRequisitoTitulo) "
               "JOIN PERIODOLETIVO PL ON (PL.CodPeriodoLetivo = ACP.PeriodoLetivoInicio) "
               "JOIN TIPOPERIODO TP ON (TP.CodTipoPeriodo = PL.CodTipoPeriodo) "
               "LEFT JOIN PERIODOLETIVO PL1 ON (PL1.CodPeriodoLetivo = ACP.PeriodoLetivoFim) "
               "LEFT JOIN TIPOPERIODO TP1 ON (TP1.CodTipoPeriodo = PL1.CodTipoPeriodo) "
               "LEFT JOIN LINHAPESQUISA L ON (L.CodLinha = ACP.CodLinha) "
               "WHERE ACP.CodCurso = :CodCurso AND ACP.CodCurriculoPG = :CodCurriculoPG AND "
               "ACP.PeriodoLetivoInicio <= :CodPeriodoLetivo AND "
               "(ACP.PeriodoLetivoFim IS NULL OR ACP.PeriodoLetivoFim >= :CodPeriodoLetivo) "
               "ORDER BY AE.NomeAtividadeEnsino, ACP.PeriodoLetivoInicio")
        .arg(textoPeriodoCurriculo("PL", "TP"), textoPeriodoCurriculo("PL1", "TP1"));
}

} // namespace

// The program and the two period limits serve only to build the period search here; course and
// curriculum are kept, because each opening of the query needs them again.
TFormVisualizaCurriculo::TFormVisualizaCurriculo(const QSqlDatabase& database, qlonglong codCurso,
                                                 qlonglong codCurriculoPG, qlonglong codPrograma,
                                                 qlonglong periodoInicio, qlonglong periodoFim,
                                                 QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormVisualizaCurriculo>()),
      Query1(database, sqlGrade()), m_codCurso(codCurso), m_codCurriculoPG(codCurriculoPG)
{
    ui->setupUi(this);
    setFixedSize(552, 291);

    // The grid's columns in their order, then the columns it does not show.
    const struct
    {
        // The names must match the column aliases in sqlGrade, and the order of the rows is the
        // order in which the fields are added.
        const char* nome;
        db::FieldType tipo;
        int tamanho;
        const char* rotulo; // null: hidden
    } campos[] = {
        {"NomeAtividadeEnsino", db::FieldType::String, 72, "Nome Atividade Ensino"},
        {"PeriodoInicio", db::FieldType::String, 81, "Periodo Inicio"},
        {"DenominacaoCarater", db::FieldType::String, 23, "Carater"},
        {"EtapaAconselhada", db::FieldType::Integer, 0, "Etapa"},
        {"NomeLinhaPesquisa", db::FieldType::String, 200, "NomeLinhaPesquisa"},
        {"PeriodoFim", db::FieldType::String, 81, "Periodo Fim"},
        {"CodGrupoAlternativo", db::FieldType::Integer, 0, "CodGrupoAlternativo"},
        {"CodCurso", db::FieldType::Integer, 0, nullptr},
        {"CodCurriculoPG", db::FieldType::Integer, 0, nullptr},
        {"CodAtividadeEnsino", db::FieldType::Integer, 0, nullptr},
        {"PeriodoLetivoInicio", db::FieldType::Integer, 0, nullptr},
        {"PeriodoLetivoFim", db::FieldType::Integer, 0, nullptr},
        {"CodCarater", db::FieldType::Integer, 0, nullptr},
        {"CodRequisitoTitulo", db::FieldType::Integer, 0, nullptr},
        {"DenominacaoTipoRequisitoTitulo", db::FieldType::String, 200, nullptr},
    };
    for (const auto& c : campos) {
        db::FieldDef f;
        f.name = QLatin1String(c.nome);
        f.type = c.tipo;
        f.size = c.tamanho;
        f.readOnly = true;
        f.visible = c.rotulo != nullptr;
        if (c.rotulo)
            f.displayLabel = QLatin1String(c.rotulo);
        // Long texts get a narrower column than their size: the 72, 81 and 200 character fields
        // are shown 30 wide, while DenominacaoCarater, with 23, keeps the default width.
        if (c.tamanho > 40)
            f.displayWidth = 30;
        Query1.addField(f);
    }
    m_fonte = new ui::DataSource(&Query1, this);
    m_fonte->setObjectName(QStringLiteral("DataSource1"));
    m_fonte->setAutoEdit(false);
    ui->DBGridAtividadeCurricular->setDataSource(m_fonte);

    // Only periods of the program's periodicity within the curriculum.
    localiza::DefinicaoLocaliza d = DefinicaoLocalizaPeriodoLetivo();
    // The shared definition must have at least three parts and call the period table PL. The join
    // and the filter go between its second and third parts, so the third still closes the
    // statement. PLA is the program's own period, and only periods with its SiglaPeriodo pass.
    // With Inicio 10 and periodoFim 15 the list covers codes 10 to 15; with periodoFim 0 it has no
    // upper limit.
    d.SQL = {d.SQL.at(0), d.SQL.at(1),
             QStringLiteral("JOIN PROGRAMAPG P ON (P.CodPrograma = :CodPrograma) "
                            "JOIN PERIODOLETIVO PLA ON (PLA.CodPeriodoLetivo = "
                            "P.PeriodoLetivoPrograma)"),
             QStringLiteral("WHERE PL.SiglaPeriodo = PLA.SiglaPeriodo AND "
                            "PL.CodPeriodoLetivo >= :Inicio") +
                 (periodoFim > 0 ? QStringLiteral(" AND PL.CodPeriodoLetivo <= :Fim") : QString()),
             d.SQL.at(2)};
    m_localizaPeriodo = std::make_unique<localiza::TLocalizaBDDialog>(Query1.database(), d, this);
    m_localizaPeriodo->setObjectName(QStringLiteral("LocalizaPeriodo"));
    localiza::ParametrosPesquisa(*m_localizaPeriodo, {{QStringLiteral("CodPrograma"), codPrograma},
                                                      {QStringLiteral("Inicio"), periodoInicio},
                                                      {QStringLiteral("Fim"), periodoFim}});

    // Qt does not support exceptions that leave a slot, so the whole click, search and query
    // included, runs inside reportErrors.
    connect(ui->EditPeriodoBotao, &QToolButton::clicked, this,
            [this] { ui::reportErrors([this] { EditPeriodoButtonClick(); }); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { done(1); });
}

TFormVisualizaCurriculo::~TFormVisualizaCurriculo()
{
    // Must run in this body, while the members still exist: Query1 and the search dialog are
    // destroyed right after it, and only later does the QObject base delete the remaining
    // children, among them objects that refer to Query1.
    ui::detachChildren(*this);
}

void TFormVisualizaCurriculo::EditPeriodoButtonClick()
{
    // When the search yields no period, the text, the parameters and the rows already shown stay
    // as they are.
    qlonglong codigo = 0;
    QString texto;
    if (EscolhePeriodoLetivo(*m_localizaPeriodo, codigo, texto))
        EscolhePeriodo(codigo, texto);
}

void TFormVisualizaCurriculo::EscolhePeriodo(qlonglong codigo, const QString& texto)
{
    // The query is closed before its parameters change and opened after all three are set, so the
    // rows belong to the new period. A caller may come here without the search; its limits and
    // periodicity are not checked again.
    Query1.close();
    ui->EditPeriodo->setText(texto);
    Query1.setParam(QStringLiteral("CodCurso"), m_codCurso);
    Query1.setParam(QStringLiteral("CodCurriculoPG"), m_codCurriculoPG);
    Query1.setParam(QStringLiteral("CodPeriodoLetivo"), codigo);
    Query1.open();
}

} // namespace cursos
