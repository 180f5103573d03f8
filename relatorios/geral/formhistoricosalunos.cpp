/*
 * Creates transcripts and shows the window that lists the students matching a set of criteria.
 * SqlListaHistoricos turns the criteria into a query with its parameters, CarregaLista runs it on
 * Query1 when the window is shown, and the grid displays that data set. The current row of Query1
 * is the selection: Transcricao reads its codes from there, so Solicita acts on one row and
 * ImprimirTodos moves the cursor through them all. CriaTranscricao is also called by
 * TFormHistoricos for a single student, without this list.
 */
#include "relatorios/geral/formhistoricosalunos.h"

#include "frame/biblioteca.h"
#include "frame/clausuladireitos.h"
#include "platform/db/clock.h"
#include "platform/db/datasetmodel.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "relatorios/geral/relhistoricoaluno.h"
#include "relatorios/geral/textos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace relgeral {

// Returns a report already prepared and owned by the caller. The batch pointer and the logo are
// set before PreparaHistorico, and the batch is only borrowed, so the caller keeps it.
std::unique_ptr<TRelHistoricoAluno> CriaTranscricao(QSqlDatabase database, qlonglong pessoa,
                                                    qlonglong curso, qlonglong vinculo,
                                                    const OpcoesTranscricao& o,
                                                    frame::LoteBiblioteca* lote)
{
    auto rel = std::make_unique<TRelHistoricoAluno>(std::move(database));
    rel->Lote = lote;
    rel->CarregaLogotipoOrgao(static_cast<int>(o.orgaoLogo));
    rel->PreparaHistorico(pessoa, curso, vinculo, o.historico);
    return rel;
}

// Adds one AND condition for each criterion that is set; an unset one leaves neither text nor
// parameter behind. Today's date is an argument, so the caller decides which clock counts.
std::pair<QString, db::Params> SqlListaHistoricos(const CriteriosHistoricos& c, bool escopoTotal,
                                                  const QString& aplicacao, const QDate& hoje)
{
    // Links with history rows only; the view gives the date the student left.
    QString sql = QStringLiteral(
        "SELECT P.NomePessoa, P.CodPessoa, APG.NrSeqAlunoCursoPG, C.CodCurso, CU.NomeCurso, "
        "NCPG.NomeNivelCursoPG FROM ALUNOPG APG "
        "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = APG.CodPessoa "
        "JOIN CURSOPG C ON C.CodCurso = APG.CodCurso "
        "JOIN CURSOQORVA CU ON CU.CodCurso = C.CodCurso "
        "JOIN NIVELCURSOPG NCPG ON NCPG.CodNivelCursoPG = C.CodNivelCursoPG "
        "WHERE EXISTS (SELECT 1 FROM HISTORICOCURSOALUNOPG HC WHERE HC.CodPessoa = "
        "APG.CodPessoa AND HC.NrSeqAlunoCursoPG = APG.NrSeqAlunoCursoPG)");
    db::Params p;
    // Adds the condition and its value in one step so that no marker is left unbound. With c.orgao
    // = 12 the query gains AND C.CodOrgao = :Orgao and the parameter Orgao = 12.
    const auto condicao = [&](const char* texto, const char* nome, const QVariant& valor) {
        sql += QStringLiteral(" AND ") + QLatin1String(texto);
        p.insert(QLatin1String(nome), valor);
    };
    if (c.orgao > 0)
        condicao("C.CodOrgao = :Orgao", "Orgao", c.orgao);
    if (c.curso > 0)
        condicao("C.CodCurso = :Curso", "Curso", c.curso);
    // Someone whose leave date lies ahead still counts as active; a leave date equal to today no
    // longer does.
    if (c.soAtivos)
        condicao("(APG.DataSaida IS NULL OR APG.DataSaida > :Hoje)", "Hoje", hoje);
    // Both ends of a range are inclusive, and each is added on its own, so a range may be open on
    // either side.
    if (c.ingressoDe)
        condicao("APG.DataIngresso >= :IngressoDe", "IngressoDe", *c.ingressoDe);
    if (c.ingressoAte)
        condicao("APG.DataIngresso <= :IngressoAte", "IngressoAte", *c.ingressoAte);
    // A null DataSaida satisfies neither comparison in SQL, so giving a leave date at either end
    // drops the students who have not left.
    if (c.afastamentoDe)
        condicao("APG.DataSaida >= :AfastamentoDe", "AfastamentoDe", *c.afastamentoDe);
    if (c.afastamentoAte)
        condicao("APG.DataSaida <= :AfastamentoAte", "AfastamentoAte", *c.afastamentoAte);
    if (!escopoTotal) {
        sql += QStringLiteral(" AND ") + frame::existeDireitoNoOrgao(QStringLiteral("C.CodOrgao"),
                                                                     QStringLiteral(":Aplicacao"));
        p.insert(QStringLiteral("Aplicacao"), aplicacao);
    }
    // This is also the order in which ImprimirTodos prints.
    sql += QStringLiteral(" ORDER BY P.NomePessoa, CU.NomeCurso");
    return {sql, p};
}

TFormHistoricosAlunos::TFormHistoricosAlunos(const frame::Contexto& contexto,
                                             const CriteriosHistoricos& criterios,
                                             const OpcoesTranscricao& opcoes, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, QStringLiteral("pg0169"), true, parent), Query1(contexto.db),
      m_criterios(criterios), m_opcoes(opcoes)
{
    setObjectName(QStringLiteral("FormHistoricosAlunos"));
    setWindowTitle(QStringLiteral("Histórico Curso"));
    setFixedSize(776, 375);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Selecione o aluno:"), this));
    m_fonte = new ui::DataSource(&Query1, this);
    m_fonte->setObjectName(QStringLiteral("DataSource1"));
    m_fonte->setAutoEdit(false);
    m_grade = new ui::DBGrid(this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setDataSource(m_fonte);
    layout->addWidget(m_grade, 1);
    // The fields are known only once the query is open, so the columns are chosen here. All are
    // hidden first and three shown again, which keeps the codes Transcricao needs readable without
    // displaying them.
    Query1.events().afterOpen = [this](db::DataSet& d) {
        for (const QString& nome : d.fieldNames())
            d.field(nome).setVisible(false);
        const std::pair<const char*, const char*> colunas[] = {{"NomePessoa", "Nome Aluno"},
                                                               {"NomeCurso", "Nome Curso"},
                                                               {"NomeNivelCursoPG", "Nível Curso"}};
        for (const auto& [nome, titulo] : colunas) {
            const db::Field f = d.field(QLatin1String(nome));
            f.setVisible(true);
            f.setDisplayLabel(u8(titulo));
        }
        // The grid may not have a model yet; if it has, its columns must be rebuilt to follow the
        // new visibility and titles.
        if (m_grade->dataSetModel())
            m_grade->dataSetModel()->resetColumns();
    };

    auto* rodape = new QHBoxLayout;
    m_contagem = new QLabel(this);
    m_contagem->setObjectName(QStringLiteral("LabelContagem"));
    rodape->addWidget(m_contagem);
    rodape->addStretch();
    const auto botao = [&](const char* texto, const char* nome) {
        auto* b = new QPushButton(u8(texto), this);
        b->setObjectName(QLatin1String(nome));
        rodape->addWidget(b);
        return b;
    };
    QPushButton* visualizar = botao("Visualizar", "Button1");
    QPushButton* selecionado = botao("Imprimir Selecionado", "Button3");
    QPushButton* todos = botao("Imprimir Todos", "BitBtn4");
    QPushButton* fechar = botao("Fechar", "Button2");
    layout->addLayout(rodape);

    LigaBotoes(selecionado, visualizar, fechar);
    connect(todos, &QPushButton::clicked, this, ui::reporting([this] { ImprimirTodos(); }));
    // A double click previews the row, like Visualizar.
    connect(m_grade, &QAbstractItemView::doubleClicked, this,
            ui::reporting([this] { Transcricao(false); }));
}

TFormHistoricosAlunos::~TFormHistoricosAlunos() = default;

void TFormHistoricosAlunos::showEvent(QShowEvent* event)
{
    TFormSelecaoRelatorio::showEvent(event);
    // The list is read on showing, not in the constructor. Errors are reported on the spot because
    // Qt calls this handler, and exceptions must not escape through its event loop.
    if (m_recarregaLista)
        ui::reportErrors([this] { CarregaLista(); });
}

void TFormHistoricosAlunos::CarregaLista()
{
    // Lowered before the query runs, so a query that fails is not tried again each time the window
    // is shown.
    m_recarregaLista = false;
    const auto [sql, params] = SqlListaHistoricos(m_criterios, EscopoTotal(), Aplicacao(),
                                                  db::Clock::nowOn(Conexao()).date());
    // Closed first so that the new text and parameters apply to a fresh opening, not to a result
    // still in use.
    Query1.close();
    Query1.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        Query1.setParam(it.key(), it.value());
    // Opening runs the afterOpen handler, so just the three visible columns are left when the
    // widths are set below.
    Query1.open();
    // The three columns side by side in the window's fixed width (measuring
    // every row's text would cost more than reading the list).
    const int larguras[] = {260, 240, 150};
    // The widths add up to 650, within the fixed 776 of the window. They are counted from the
    // grid's leftmost column, not from 0.
    for (int i = 0; i < 3; ++i)
        m_grade->setColumnWidth(m_grade->leftmostColumn() + i, larguras[i]);
    m_contagem->setText(QStringLiteral("Alunos encontrados: ") +
                        QString::number(Query1.recordCount()));
}

void TFormHistoricosAlunos::Solicita(bool imprime)
{
    Transcricao(imprime);
}

// Creates and runs the transcript of the current row with the options chosen in the earlier
// window. The batch is passed only when printing them all.
void TFormHistoricosAlunos::Transcricao(bool imprime, frame::LoteBiblioteca* lote)
{
    // With the query closed or the list empty there is no current row to take the codes from.
    if (!Query1.isActive() || Query1.isEmpty())
        return;
    const auto campo = [this](const char* nome) {
        return Query1.field(QLatin1String(nome)).asInteger();
    };
    Executa(CriaTranscricao(Conexao(), campo("CodPessoa"), campo("CodCurso"),
                            campo("NrSeqAlunoCursoPG"), m_opcoes, lote),
            imprime);
}

void TFormHistoricosAlunos::ImprimirTodos()
{
    if (!Query1.isActive())
        return;
    // A library that does not answer is waited for once, not once per student.
    frame::LoteBiblioteca lote;
    // Transcricao reads whatever row the cursor is on, so moving the cursor is what selects the
    // student. Three rows give three separate print requests, and the cursor ends past the last
    // row.
    for (Query1.first(); !Query1.eof(); Query1.next())
        Transcricao(true, &lote);
}

} // namespace relgeral
