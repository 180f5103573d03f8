/*
 * Builds the three search dialogs that lead to a class (program, period, class) and ties them to
 * the boxes and buttons of a window. The SQL texts are fixed when the dialogs are created, and
 * their parameters are bound afterwards: the application's code at once for programs, the rest at
 * each click. EscolhaTurmaPrograma holds what was chosen as codes beside the text in the boxes,
 * and passes the organ and the period on to the later searches. The order of use is therefore
 * program, then period, then class. Rights are enforced inside the SQL by an extra join, which is
 * left out for a user with full scope.
 */
#include "ensino/pesquisaconceitos.h"

#include "components/localiza/pesquisa.h"
#include "frame/clausuladireitos.h"
#include "platform/db/dataset.h"
#include "platform/ui/messages.h"

#include <QLineEdit>
#include <QToolButton>

namespace ensino {

using localiza::Campo;

namespace {

// The application's code is bound as :Aplicacao.
QString juncaoDireitos(const QString& coluna)
{
    // The placeholder must keep the name that ParametrosPesquisa binds, "Aplicacao", in both
    // searches that add this join.
    return frame::juncaoDireitoNoOrgao(coluna, QStringLiteral(":Aplicacao"));
}

} // namespace

QStringList SqlProgramasConceitos(bool escopoTotal)
{
    // DISTINCT keeps a program on one row when the rights join matches it more than once. With
    // DISTINCT, standard SQL wants the ORDER BY column in the select list, so NomeOrgao has to
    // stay there.
    QStringList sql{QStringLiteral("SELECT DISTINCT O.NomeOrgao, PP.CodPrograma, O.SiglaOrgao, "
                                   "O.CodOrgao, O.NomeConsulta"),
                    QStringLiteral("FROM PROGRAMAPG PP JOIN ADMINI.ORGAO O ON O.CodOrgao = "
                                   "PP.CodOrgao")};
    // The join has to be added here, after FROM and before ORDER BY, because the list is the
    // statement in its written order.
    if (!escopoTotal)
        sql << juncaoDireitos(QStringLiteral("O.CodOrgao"));
    sql << QStringLiteral("ORDER BY O.NomeOrgao");
    return sql;
}

std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaProgramaConceitos(const QSqlDatabase& database,
                                                                       QObject* dono,
                                                                       bool escopoTotal,
                                                                       const QString& aplicacao)
{
    auto pesquisa = localiza::CriaPesquisa(
        database, dono, "LocalizaPrograma", "Selecione Programa",
        SqlProgramasConceitos(escopoTotal),
        {Campo("SiglaOrgao", "Sigla").tipo("VARCHAR(8)").largura(60).sql("O.SiglaOrgao").visivel(),
         Campo("NomeOrgao", "Programa")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("O.NomeOrgao")
             .visivel()
             .consulta(),
         Campo("CodOrgao").tipo("INTEGER").largura(10).sql("O.CodOrgao"),
         Campo("CodPrograma").tipo("INTEGER").largura(10).sql("PP.CodPrograma")});
    // The value is handed over in both scopes, although the text contains :Aplicacao only when
    // escopoTotal is false.
    localiza::ParametrosPesquisa(*pesquisa, {{QStringLiteral("Aplicacao"), aplicacao}});
    return pesquisa;
}

std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaTurmaConceitos(const QSqlDatabase& database,
                                                                    QObject* dono,
                                                                    const QString& aplicacao,
                                                                    bool porSigla)
{
    // The version of the discipline is matched with both ends included: one running from period
    // 100 to 120 still names a class of period 120, and a null end means it is still valid. The
    // LEFT JOIN keeps a class that has no version, and COALESCE then falls back to the activity's
    // own name and code.
    QStringList sql{
        QStringLiteral("SELECT DISTINCT AE.CodAtividadeEnsino, COALESCE(DT.NomeDisciplina, "
                       "AE.NomeAtividadeEnsino) AS NomeAtividadeEnsino, HT.CodTurma, "
                       "HT.NrSeqTurma, COALESCE(DT.CodSemanticoDisciplina, "
                       "AE.SiglaAtividadeEnsino) AS Sigla, TP.DenominacaoTipoPeriodo"),
        QStringLiteral("FROM ATIVIDADEENSINO AE"),
        QStringLiteral("JOIN HISTORICOTURMA HT ON HT.CodAtividadeEnsino = AE.CodAtividadeEnsino "
                       "AND HT.PeriodoLetivoValidade = :Periodo"),
        QStringLiteral("LEFT JOIN DISCIPLINATEMPORAL DT ON DT.CodAtividadeEnsino = "
                       "AE.CodAtividadeEnsino AND DT.PeriodoLetivoInicio <= "
                       "HT.PeriodoLetivoValidade AND (DT.PeriodoLetivoFim >= "
                       "HT.PeriodoLetivoValidade OR DT.PeriodoLetivoFim IS NULL)"),
        QStringLiteral("LEFT JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = "
                       "AE.PeriodoLetivoInicio"),
        QStringLiteral("LEFT JOIN TIPOPERIODO TP ON TP.CodTipoPeriodo = PL.CodTipoPeriodo")};
    // An empty code stands for full scope here, so callers choose the restriction through this
    // argument and not through a flag.
    if (!aplicacao.isEmpty())
        sql << juncaoDireitos(QStringLiteral("AE.CodOrgao"));
    // The sort uses the aliases of the COALESCE columns, so it follows the name or code shown.
    // CodTurma then orders the classes of one activity.
    sql << QStringLiteral("WHERE AE.CodOrgao = :CodOrgao AND AE.CodNivelCurso = 2")
        << (porSigla ? QStringLiteral("ORDER BY Sigla, HT.CodTurma")
                     : QStringLiteral("ORDER BY NomeAtividadeEnsino, HT.CodTurma"));
    // The .sql() texts repeat the select expressions in full, aliases not being usable in a
    // standard WHERE clause. Change an expression in both places. The last two columns are not
    // marked visible, but the choice of a class reads them.
    return localiza::CriaPesquisa(
        database, dono, "LocalizaTurma", "Selecione Atividade de Ensino", sql,
        {Campo("Sigla", "Sigla")
             .tipo("VARCHAR(16)")
             .largura(70)
             .sql("COALESCE(DT.CodSemanticoDisciplina, AE.SiglaAtividadeEnsino)")
             .visivel()
             .consulta(),
         Campo("NomeAtividadeEnsino", "Atividade de Ensino")
             .tipo("VARCHAR(100)")
             .largura(260)
             .sql("COALESCE(DT.NomeDisciplina, AE.NomeAtividadeEnsino)")
             .visivel()
             .consulta(),
         Campo("CodTurma", "Turma").tipo("VARCHAR(2)").largura(40).sql("HT.CodTurma").visivel(),
         Campo("DenominacaoTipoPeriodo", "Tipo Periodo")
             .tipo("VARCHAR(81)")
             .largura(90)
             .sql("TP.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("NrSeqTurma").tipo("INTEGER").largura(10).sql("HT.NrSeqTurma"),
         Campo("CodAtividadeEnsino").tipo("INTEGER").largura(10).sql("AE.CodAtividadeEnsino")});
}

// Year 2024 and order 1 give "2024/1"; the order is not padded, so as text "2024/10" would sort
// before "2024/2". Sort by the period's code instead. A query that uses this must name
// PERIODOLETIVO as PL.
QString ColunaPeriodoLetivo()
{
    return QStringLiteral("CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(PL.OrdemPeriodo AS "
                          "VARCHAR(2))");
}

// The column name must equal the alias the query gives to ColunaPeriodoLetivo(), because the
// chosen row is read by that name.
localiza::Campo CampoPeriodoLetivo()
{
    return Campo("PeriodoLetivo", "Período Letivo")
        .tipo("VARCHAR(8)")
        .largura(90)
        .sql(ColunaPeriodoLetivo())
        .visivel()
        .consulta();
}

std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaPeriodoTurmas(const QSqlDatabase& database,
                                                                   QObject* dono)
{
    // A period has one row per class before DISTINCT reduces it to one. :CodOrgao stays unbound
    // here and is set at each click, since the program may have changed in between.
    return localiza::CriaPesquisa(
        database, dono, "LocalizaPeriodo", "Selecione Período Letivo",
        {QStringLiteral("SELECT DISTINCT HT.PeriodoLetivoValidade AS CodPeriodoLetivo, ") +
             ColunaPeriodoLetivo() + QStringLiteral(" AS PeriodoLetivo"),
         QStringLiteral("FROM HISTORICOTURMA HT JOIN ATIVIDADEENSINO AE ON "
                        "AE.CodAtividadeEnsino = HT.CodAtividadeEnsino"),
         QStringLiteral("JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = "
                        "HT.PeriodoLetivoValidade"),
         QStringLiteral("WHERE AE.CodOrgao = :CodOrgao AND AE.CodNivelCurso = 2"),
         QStringLiteral("ORDER BY CodPeriodoLetivo DESC")},
        {CampoPeriodoLetivo(), localiza::Campo("CodPeriodoLetivo")
                                   .tipo("INTEGER")
                                   .largura(10)
                                   .sql("HT.PeriodoLetivoValidade")});
}

EscolhaTurmaPrograma::EscolhaTurmaPrograma(const QSqlDatabase& database, QWidget* janela,
                                           bool escopoTotal, const QString& aplicacao,
                                           bool turmaPorSigla, const Caixas& caixas)
    : m_caixas(caixas), m_aplicacao(aplicacao)
{
    // The clicks are connected with janela as context, while the slots capture this object. It
    // must therefore live as long as the window can still send clicks.
    LocalizaPrograma = PesquisaProgramaConceitos(database, janela, escopoTotal, aplicacao);
    LocalizaPeriodo = PesquisaPeriodoTurmas(database, janela);
    // The class search has no scope flag, so full scope is passed on as an empty code.
    LocalizaTurma = PesquisaTurmaConceitos(database, janela, escopoTotal ? QString() : aplicacao,
                                           turmaPorSigla);
    // Turns a member function into a slot that runs under ui::reportErrors, so the three buttons
    // treat errors alike.
    const auto passo = [this](void (EscolhaTurmaPrograma::*f)()) {
        return [this, f] { ui::reportErrors([this, f] { (this->*f)(); }); };
    };
    QObject::connect(caixas.botaoPrograma, &QToolButton::clicked, janela,
                     passo(&EscolhaTurmaPrograma::EditProgramaButtonClick));
    QObject::connect(caixas.botaoPeriodo, &QToolButton::clicked, janela,
                     passo(&EscolhaTurmaPrograma::EditPeriodoButtonClick));
    QObject::connect(caixas.botaoAtividade, &QToolButton::clicked, janela,
                     passo(&EscolhaTurmaPrograma::EditAtividadeButtonClick));
}

EscolhaTurmaPrograma::~EscolhaTurmaPrograma() = default;

// Also lets a window preset the program without a search. It leaves the period and the class as
// they are; the reset of the period belongs to the button.
void EscolhaTurmaPrograma::Programa(qlonglong orgao, const QString& nome)
{
    m_orgao = orgao;
    m_caixas.programa->setText(nome);
}

qlonglong EscolhaTurmaPrograma::atividade() const
{
    // The box decides, not the stored code: emptying it, or leaving only blanks, withdraws the
    // class although m_atividade keeps its value. turma() and nrSeqTurma() make no such test, so
    // ask here first.
    return m_caixas.atividade->text().trimmed().isEmpty() ? 0 : m_atividade;
}

void EscolhaTurmaPrograma::EditProgramaButtonClick()
{
    // The old period belongs to the old program's list, so it is dropped before the search opens;
    // -1 means none chosen.
    m_periodo = -1;
    m_caixas.periodo->clear();
    LocalizaPrograma->Escolhe([this](db::DataSet& q) {
        Programa(q.field(QStringLiteral("CodOrgao")).asInteger(),
                 q.field(QStringLiteral("NomeOrgao")).asString().toUpper());
    });
}

void EscolhaTurmaPrograma::EditPeriodoButtonClick()
{
    // m_orgao starts at -1, so a negative value means that no program has been set and there is
    // nothing to list periods for.
    if (m_orgao < 0) {
        ui::MessageService::instance().plain(QStringLiteral("É  preciso selecionar um  programa"));
        return;
    }
    localiza::ParametrosPesquisa(*LocalizaPeriodo, {{QStringLiteral("CodOrgao"), m_orgao}});
    LocalizaPeriodo->Escolhe([this](db::DataSet& q) {
        m_periodo = q.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        m_caixas.periodo->setText(q.field(QStringLiteral("PeriodoLetivo")).asString());
    });
}

void EscolhaTurmaPrograma::EditAtividadeButtonClick()
{
    // Bound anew at each click, because the program and the period may have changed since the last
    // search.
    localiza::ParametrosPesquisa(*LocalizaTurma, {{QStringLiteral("CodOrgao"), m_orgao},
                                                  {QStringLiteral("Periodo"), m_periodo},
                                                  {QStringLiteral("Aplicacao"), m_aplicacao}});
    LocalizaTurma->Escolhe([this](db::DataSet& q) {
        m_atividade = q.field(QStringLiteral("CodAtividadeEnsino")).asInteger();
        m_caixas.atividade->setText(q.field(QStringLiteral("NomeAtividadeEnsino")).asString());
        // The code and the sequence number are taken from the same row as the activity, as the
        // three together identify the class.
        m_turma = q.field(QStringLiteral("CodTurma")).asString();
        m_nrSeqTurma = q.field(QStringLiteral("NrSeqTurma")).asInteger();
        m_caixas.turma->setText(m_turma);
    });
}

} // namespace ensino
