/*
 * Shows, read-only, the history of one project activity of a student and, for the history row that
 * is current, a committee with its examiners. The three queries share the key built by chave().
 * Ativa() opens QueryPeriodo on the first show, and MostraBanca() reopens the other two with a
 * committee number added. Moving in the period grid fires recordChanged, which leads back to
 * MostraBanca(). Ativa() has to store m_ultimaBanca and m_periodoInicial before MostraBanca() can
 * choose the right committee.
 */
#include "alunos/formacompanhaprojeto.h"

#include "alunos/comum.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_formacompanhaprojeto.h"

#include <QPushButton>

namespace alunos {

namespace {

// Usable only in a query that gives the history table the alias H; the three parameters are the
// ones chave() supplies.
const QString kHistoricoDaAtividade =
    QStringLiteral("H.CodPessoa = :Pessoa AND H.NrSeqAlunoCursoPG = :Curso "
                   "AND H.NrSeqAcompanhaAtividade = :Atividade");

// Hides every column before showing the listed ones, so a column added to the SQL stays out of the
// grid until it is named here. Hidden fields can still be read by code, as Ativa() does with
// NrSeqHistoricoProjeto.
void soColunas(db::DataSet& q, std::initializer_list<std::pair<const char*, const char*>> colunas)
{
    for (int i = 0; i < q.fieldCount(); ++i)
        q.field(i).setVisible(false);
    for (const auto& [nome, titulo] : colunas) {
        const db::Field f = q.field(QString::fromLatin1(nome));
        f.setVisible(true);
        f.setDisplayLabel(u8(titulo));
    }
}

} // namespace

TFormAcompanhaProjeto::TFormAcompanhaProjeto(const frame::Contexto& contexto, qlonglong codPessoa,
                                             qlonglong nrSeqAlunoCursoPG,
                                             qlonglong nrSeqAcompanhaAtividade, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormAcompanhaProjeto>()), QueryPeriodo(contexto.db),
      QueryExaminador(contexto.db), QueryBanca(contexto.db), m_contexto(contexto),
      m_codPessoa(codPessoa), m_nrSeqAlunoCursoPG(nrSeqAlunoCursoPG),
      m_nrSeqAcompanhaAtividade(nrSeqAcompanhaAtividade)
{
    setObjectName(QStringLiteral("FormAcompanhaProjeto"));
    ui->setupUi(this);
    // The period label is joined in SQL: year 2023 and order 1 give "2023/1". The left join keeps
    // history rows without a period. The ordering matters beyond display, since Ativa() takes the
    // first row as the initial one.
    QueryPeriodo.setSql(
        QStringLiteral("SELECT H.NrSeqHistoricoProjeto, "
                       "CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || "
                       "CAST(PL.OrdemPeriodo AS VARCHAR(2)) AS PeriodoLetivo, "
                       "H.DataPrevisaoDefesa, H.IndicadorExclusaoMatriculado, "
                       "H.DataHoraMatricula, H.Anotacao, H.NrSeqBancaCursoPG "
                       "FROM HISTORICOPROJETOALUNOPG H LEFT JOIN PERIODOLETIVO PL ON "
                       "PL.CodPeriodoLetivo = H.PeriodoLetivoValidade WHERE ") +
        kHistoricoDaAtividade + QStringLiteral(" ORDER BY H.NrSeqHistoricoProjeto"));
    // Either code may identify the examiner. When CodPessoaExaminadorQorva is filled the name
    // comes from PESSOA, otherwise from PESSOAEXTERNAENSINO, so both joins must be left joins or
    // one kind would drop out.
    QueryExaminador.setSql(QStringLiteral(
        "SELECT E.NrSeqExaminadorBancaCursoPG, CASE WHEN E.CodPessoaExaminadorQorva IS NOT NULL "
        "THEN P.NomePessoa ELSE X.NomePessoaExterna END AS Examinadores "
        "FROM EXAMINADORBANCACURSOPG E "
        "LEFT JOIN ADMINI.PESSOA P ON P.CodPessoa = E.CodPessoaExaminadorQorva "
        "LEFT JOIN PESSOAEXTERNAENSINO X ON X.CodPessoaExterna = E.CodExaminadorExterno "
        "WHERE E.CodPessoa = :Pessoa AND E.NrSeqAlunoCursoPG = :Curso AND "
        "E.NrSeqAcompanhaAtividade = :Atividade AND E.NrSeqBancaCursoPG = :Banca "
        "ORDER BY E.NrSeqExaminadorBancaCursoPG"));
    QueryBanca.setSql(
        QStringLiteral("SELECT B.ParecerBanca, B.DataDefesa FROM BANCACURSOPG B "
                       "WHERE B.CodPessoa = :Pessoa AND B.NrSeqAlunoCursoPG = :Curso AND "
                       "B.NrSeqAcompanhaAtividade = :Atividade AND B.NrSeqBancaCursoPG = :Banca"));
    auto* dsPeriodo = m_fontePeriodo = new ui::DataSource(&QueryPeriodo, this);
    dsPeriodo->setObjectName(QStringLiteral("dsPeriodo"));
    auto* dsExaminador = new ui::DataSource(&QueryExaminador, this);
    dsExaminador->setObjectName(QStringLiteral("dsExaminador"));
    auto* dsBanca = new ui::DataSource(&QueryBanca, this);
    dsBanca->setObjectName(QStringLiteral("dsBanca"));
    for (ui::DataSource* d : {dsPeriodo, dsExaminador, dsBanca})
        d->setAutoEdit(false);
    ui->GridPeriodo->setDataSource(dsPeriodo);
    ui->GridExaminador->setDataSource(dsExaminador);
    for (ui::DBGrid* g : {ui->GridPeriodo, ui->GridExaminador})
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::bindControls(*this);
    connect(dsPeriodo, &ui::DataSource::recordChanged, this, [this] { MostraBanca(); });
    connect(ui->BotaoFechar, &QPushButton::clicked, this, &QDialog::accept);
}

TFormAcompanhaProjeto::~TFormAcompanhaProjeto()
{
    // The queries are members and are destroyed before the QDialog base deletes the child widgets
    // and data sources that point to them, so the children are detached while the queries still
    // exist.
    ui::detachChildren(*this);
}

db::Params TFormAcompanhaProjeto::chave() const
{
    return {{QStringLiteral("Pessoa"), m_codPessoa},
            {QStringLiteral("Curso"), m_nrSeqAlunoCursoPG},
            {QStringLiteral("Atividade"), m_nrSeqAcompanhaAtividade}};
}

void TFormAcompanhaProjeto::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Qt sends a show event each time the window appears. The flag is set before the call, so a
    // show event arriving during the load cannot start a second one.
    if (!m_ativada) {
        m_ativada = true;
        Ativa();
    }
}

void TFormAcompanhaProjeto::Ativa()
{
    if (m_contexto.barra)
        m_contexto.barra->Estado_dos_Botoes(frame::BotoesBarra{});
    ui::reportErrors([this] {
        // Yields null when the activity has no committee, which MostraBanca() turns into empty
        // results.
        m_ultimaBanca = db::selectValue(
            m_contexto.db,
            QStringLiteral("SELECT MAX(NrSeqBancaCursoPG) FROM BANCACURSOPG WHERE CodPessoa = "
                           ":Pessoa AND NrSeqAlunoCursoPG = :Curso AND "
                           "NrSeqAcompanhaAtividade = :Atividade"),
            chave());
        const db::Params p = chave();
        for (auto it = p.begin(); it != p.end(); ++it)
            QueryPeriodo.setParam(it.key(), it.value());
        QueryPeriodo.open();
        soColunas(QueryPeriodo, {{"PeriodoLetivo", "Período Letivo"},
                                 {"DataPrevisaoDefesa", "Provável Data de Defesa"}});
        // Right after opening, the current row is the one with the lowest NrSeqHistoricoProjeto.
        // With no history the value stays invalid.
        if (!QueryPeriodo.isEmpty())
            m_periodoInicial = QueryPeriodo.field(QStringLiteral("NrSeqHistoricoProjeto")).value();
        // Only "S" counts as excluded, so an empty history or a null indicator reads as enrolled.
        const bool excluido =
            !QueryPeriodo.isEmpty() &&
            QueryPeriodo.field(QStringLiteral("IndicadorExclusaoMatriculado")).asString() ==
                QLatin1String("S");
        ui->LabelSituacaoValor->setText(excluido ? u8("Não Matriculado") : u8("Matriculado"));
        // Called explicitly because a recordChanged raised by open() would come before
        // m_periodoInicial is known.
        MostraBanca();
    });
}

void TFormAcompanhaProjeto::MostraBanca()
{
    if (!QueryPeriodo.isActive())
        return;
    QVariant banca;
    if (!QueryPeriodo.isEmpty()) {
        const bool inicial =
            QueryPeriodo.field(QStringLiteral("NrSeqHistoricoProjeto")).value() == m_periodoInicial;
        // With history rows 10, 11 and 12 and a latest committee 5, row 10 shows committee 5,
        // while rows 11 and 12 show the number stored in their own NrSeqBancaCursoPG.
        banca = inicial ? m_ultimaBanca
                        : QueryPeriodo.field(QStringLiteral("NrSeqBancaCursoPG")).value();
    }
    // A null that still carries an integer type. Comparing with null matches no row, so both
    // queries open empty and clear what the previous period showed.
    if (banca.isNull() || !banca.isValid())
        banca = QVariant(QMetaType::fromType<qlonglong>());
    db::Params p = chave();
    p.insert(QStringLiteral("Banca"), banca);
    ui::reportErrors([&] {
        for (db::QueryDataSet* q : {&QueryExaminador, &QueryBanca}) {
            q->close();
            for (auto it = p.begin(); it != p.end(); ++it)
                q->setParam(it.key(), it.value());
            q->open();
        }
        soColunas(QueryExaminador, {{"Examinadores", "Examinadores"}});
    });
}

// QDialog's accept() and reject() both end here, so the toolbar is restored whichever way the
// dialog is dismissed.
void TFormAcompanhaProjeto::done(int resultado)
{
    // Browse again, as the project tab's rights allow.
    if (m_contexto.barra)
        m_contexto.barra->Estado_dos_Botoes(frame::BotoesBarra::navegando(
            m_contexto.usuario ? m_contexto.usuario->direitos(QStringLiteral("pg0106"))
                               : frame::Direitos{}));
    // QueryPeriodo goes first: if closing it raises recordChanged, MostraBanca() finds it inactive
    // and does not reopen the other two.
    for (db::QueryDataSet* q : {&QueryPeriodo, &QueryExaminador, &QueryBanca})
        q->close();
    QDialog::done(resultado);
}

} // namespace alunos
