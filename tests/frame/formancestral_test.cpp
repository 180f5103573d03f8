/*
 * Drives the record windows through their toolbar actions and checks what the user sees, the
 * window's state and the rows actually stored. A small test window over TIPOALUNO exposes its
 * query and lets each test plug functions into the steps of a save or delete, while the student
 * type window is used where generated codes or real fields matter. Windows work on the main
 * window's connection; a second connection plays another desk and sees only committed rows.
 * Typical tests seed rows, open a window, arm hooks or answers, trigger an action, then drain the
 * messages. The PostgreSQL tests cut the session at a chosen moment.
 */
#include "frame/formcadastroancestral.h"
#include "frame/formtipoalunotarvolo.h"
#include "frame/salvamento.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/transaction.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/widgets.h"
#include "platform/util/validationerror.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"
#include "tests/support/linhaescolhida.h"
#include "tests/support/passodologin.h"
#include "tests/support/perderesposta.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using janelatest::JanelaTest;

// Texts expected in full, in the order the boxes show them: a refused delete gives its cause first
// and then the general line that the record was not deleted. The session text is only a beginning
// and is compared with startsWith.
const QString kDuplicada = QStringLiteral("Existe um registro que usa esse código!");
const QString kReferencia =
    QStringLiteral("Existe(m) referência(s) a este registro. Não é possível excluí-lo!");
const QString kNaoExcluiu = QStringLiteral("Não foi possível excluir o registro.");
const QString kSessaoPerdida = QStringLiteral("A conexão com o servidor foi perdida");

using testsupport::PerdeARespostaDoCommit;

// A record window over TIPOALUNO whose code the user types and whose hooks
// the test sets.
class JanelaTeste : public frame::TFormCadastroAncestral
{
    Q_OBJECT

public:
    // The query, its update statements and the tabs are all in place before FormCreate runs.
    // Called from this constructor, the virtual call reaches this class's own FormCreate, not one
    // of a further derived class.
    explicit JanelaTeste(const frame::Contexto& contexto) : TFormCadastroAncestral(contexto)
    {
        setObjectName(QStringLiteral("JanelaTeste"));
        Query.setSql(QStringLiteral(
            "SELECT CodTipoAluno, NomeTipoAluno FROM TIPOALUNO ORDER BY CodTipoAluno"));
        // Built from the key column and the remaining column for the engine in use, so the same
        // window can insert, update and delete on both databases. The key itself can be changed,
        // which the duplicate key test relies on.
        Query.setUpdateObject(db::UpdateSql::forTable(
            db::Dialect::of(Query.database()), QStringLiteral("TIPOALUNO"),
            {QStringLiteral("CodTipoAluno")}, {QStringLiteral("NomeTipoAluno")}));
        abas = new QTabWidget(Campos());
        abas->setObjectName(QStringLiteral("Abas"));
        // The page's object name is what ties a tab to a permission: two pages carry codes, and
        // "Geral" carries none.
        for (const char* nome : {"Geral", "pg0074", "pg0075"}) {
            auto* pagina = new QWidget;
            pagina->setObjectName(QLatin1String(nome));
            abas->addTab(pagina, QLatin1String(nome));
        }
        auto* layout = new QVBoxLayout(Campos());
        layout->addWidget(abas);
        FormCreate();
    }

    // The code is set after the base has finished its own creation. Setting it already counts as
    // one adjustment, so tests compare the counter with its value after opening.
    void FormCreate() override
    {
        TFormCadastroAncestral::FormCreate();
        SetIDENTIFICACAO(QStringLiteral("pg0035"));
    }

    // Gives tests the protected query, for moving between rows and checking its state directly.
    db::QueryDataSet& query() { return Query; }
    // Writes into the current row without passing through a widget, so the window must already be
    // inserting or editing.
    void set(const char* campo, const QVariant& valor)
    {
        Query.field(QLatin1String(campo)).setValue(valor);
    }

    // An empty hook means that the step does nothing, or passes in the case of the two checks.
    // Each override tests its hook first, because calling an empty std::function throws.
    std::function<bool(QWidget*&, QString&)> consistenciaSalvamento;
    std::function<bool(QString&, bool&)> consistenciaExclusao;
    std::function<void()> antesDeAplicar;
    std::function<void()> depoisDeAplicar;
    std::function<void()> aposSalvar;
    std::function<void()> antesTransacao;
    std::function<void()> desfaz;
    // Counts calls of AjustaFormComIdentificacao, so a test can tell a code that was really
    // changed from one merely set again.
    int ajustes = 0;
    QTabWidget* abas = nullptr;

protected:
    // Runs before anything is saved. Returning false stops the save, and the text left in the
    // message decides whether a box appears.
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override
    {
        return consistenciaSalvamento ? consistenciaSalvamento(controle, mensagem) : true;
    }
    bool PassouConsistenciaAntesExclusao(QString& mensagem, bool& pergunta) override
    {
        return consistenciaExclusao ? consistenciaExclusao(mensagem, pergunta) : true;
    }
    // Only kind 0 reaches the hook; other kinds are ignored here. This is inside the saving
    // transaction, so rows written by the hook are rolled back with the save, and an exception
    // from it makes the save fail.
    void BeforeDataSetAtivoApplyUpdates(QObject*, int tipo) override
    {
        if (tipo == 0 && antesDeAplicar)
            antesDeAplicar();
    }
    // The counterpart after the rows were applied: the row's statement has run, but the commit has
    // not.
    void AfterDataSetAtivoApplyUpdates(QObject*, int tipo) override
    {
        if (tipo == 0 && depoisDeAplicar)
            depoisDeAplicar();
    }
    // Reached after the window's commit, so what fails here can no longer undo the stored row.
    void ProcedimentosAposSalvamento(bool) override
    {
        if (aposSalvar)
            aposSalvar();
    }
    // Runs after the checks and before the transaction, for work that a rollback cannot undo.
    void ProcedimentosAntesTransacao(bool) override
    {
        if (antesTransacao)
            antesTransacao();
    }
    // Undoes the step before the transaction when the save does not last.
    void DesfazProcedimentosAntesTransacao(bool) override
    {
        if (desfaz)
            desfaz();
    }
    void AjustaFormComIdentificacao() override { ++ajustes; }
};

// Two connections matter throughout: principalDb is the one the windows save on, while db looks
// from outside and stands in for another desk. A row seen through db has therefore been committed.
class FormAncestralTest : public JanelaTest
{
protected:
    // Codes run from 1 in the order of the names, so the list also fixes the order of the rows. A
    // second call on a table that still holds code 1 fails on the key.
    void tiposDeAluno(std::initializer_list<const char*> nomes)
    {
        int codigo = 0;
        for (const char* nome : nomes)
            db::exec(
                db,
                QStringLiteral(
                    "INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES (:C, :N)"),
                {{QStringLiteral("C"), ++codigo}, {QStringLiteral("N"), QString::fromUtf8(nome)}});
    }

    // CriaJanela fills in the pointer. The window must also be the active one, since the toolbar
    // actions used by the tests work on the active window.
    JanelaTeste* abreTeste()
    {
        JanelaTeste* janela = nullptr;
        principal->CriaJanela(janela);
        settle();
        EXPECT_EQ(ativa(), janela);
        return janela;
    }

    // The action is enabled by hand, so opening the window does not depend on the user's menu
    // rights. A null result is reported here, but callers still have to stop on it before using
    // the pointer.
    frame::TFormTipoAlunoTarvolo* abreTipoAluno()
    {
        QAction* acao = principal->acao(QStringLiteral("ActionTipoAlunoTarvolo"));
        acao->setEnabled(true);
        acao->trigger();
        settle();
        auto* janela = qobject_cast<frame::TFormTipoAlunoTarvolo*>(ativa());
        EXPECT_NE(janela, nullptr);
        return janela;
    }

    // Reaches the window's rows through its grid, since this window has no accessor for its query.
    // The reference is good only while the window is open.
    static db::DataSet& dados(QWidget* janela)
    {
        return *ui::requireChild<ui::DBGrid>(*janela, QStringLiteral("Grid"))
                    ->dataSource()
                    ->dataSet();
    }

    QString nomes() { return nomes(db); }
    // Gives the table as one text such as "1 Regular,2 Especial", which compares codes, names and
    // order at once. Passing the connection lets a test look inside a transaction that is still
    // open.
    QString nomes(const QSqlDatabase& base)
    {
        const db::RowSet rs = db::select(
            base, QStringLiteral("SELECT CodTipoAluno, NomeTipoAluno FROM TIPOALUNO ORDER BY 1"));
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << QStringLiteral("%1 %2")
                       .arg(rs.value(r, 0).toInt())
                       .arg(rs.value(r, 1).toString());
        return out.join(QLatin1Char(','));
    }
};

// The window opens with its field whole and ten rows of its grid.
TEST_F(FormAncestralTest, TipoAlunoOpensWithItsFieldWholeAndTenRows)
{
    frame::TFormTipoAlunoTarvolo* janela = abreTipoAluno();
    ASSERT_NE(janela, nullptr);
    confereTamanhoInicial(*janela);
}

TEST_F(FormAncestralTest, NewStudentTypeTakesTheNextCodeAndNeedsAName)
{
    tiposDeAluno({"Regular", "Especial"});
    frame::TFormTipoAlunoTarvolo* janela = abreTipoAluno();
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(principal->windowTitle(),
              QStringLiteral("Sistema Trelmo - Manutenção em Tipo de Aluno"));
    // One digit for each toolbar button: the first three follow the rights to create, change and
    // delete, and the last two are on while a row is being typed. Browsing gives 11100 and
    // inserting gives 00011.
    EXPECT_EQ(barra(), QStringLiteral("11100"));
    auto* edit = ui::requireChild<ui::DBEdit>(*janela, QStringLiteral("DBEditDenominacao"));
    auto* localizador = ui::requireChild<QLineEdit>(*janela, QStringLiteral("EditLocalizador"));

    // A blank name is refused however it is typed; the row stays in insert.
    for (const char* branco : {"", "   "}) {
        SCOPED_TRACE(branco);
        // Each blank name gets its own insert, which is cancelled at the end of the pass, so the
        // second one starts from browsing again.
        aciona("ActionNovo");
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
        EXPECT_EQ(barra(), QStringLiteral("00011"));
        EXPECT_FALSE(localizador->isEnabled());
        QTest::keyClicks(edit, QLatin1String(branco));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(),
                  QStringList{QStringLiteral("É necessário preencher o campo Denominação")});
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
        // The refused row has not been posted: the data set is still inserting, and the user can
        // go on typing.
        EXPECT_EQ(dados(janela).state(), db::DataSetState::Insert);
        aciona("ActionCancelar");
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        EXPECT_TRUE(localizador->isEnabled());
    }

    aciona("ActionNovo");
    QTest::keyClicks(edit, QStringLiteral("Ouvinte"));
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(barra(), QStringLiteral("11100"));
    // The code was not typed; 3 follows the two codes already stored.
    EXPECT_EQ(nomes(), QStringLiteral("1 Regular,2 Especial,3 Ouvinte"));
    // Nothing may be left in the cache after a good save, or the next save would send the row
    // again.
    EXPECT_FALSE(dados(janela).updatesPending());
}

TEST_F(FormAncestralTest, EditingAnEmptyTableIsRefused)
{
    frame::TFormTipoAlunoTarvolo* janela = abreTipoAluno();
    ASSERT_NE(janela, nullptr);
    // The refusal must come before the data set enters edit: afterwards both the window and its
    // rows are still browsing.
    aciona("ActionAlterar");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Não há registros para Edição.")});
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(dados(janela).state(), db::DataSetState::Browse);
    // The first row of an empty table gets code 1.
    aciona("ActionNovo");
    QTest::keyClicks(ui::requireChild<ui::DBEdit>(*janela, QStringLiteral("DBEditDenominacao")),
                     QStringLiteral("Regular"));
    aciona("ActionSalvar");
    EXPECT_EQ(nomes(), QStringLiteral("1 Regular"));
}

TEST_F(FormAncestralTest, LocatorFindsTheFirstNameStartingWithTheText)
{
    tiposDeAluno({"Regular", "Especial", "Ouvinte", "Especializando"});
    frame::TFormTipoAlunoTarvolo* janela = abreTipoAluno();
    ASSERT_NE(janela, nullptr);
    auto* localizador = ui::requireChild<QLineEdit>(*janela, QStringLiteral("EditLocalizador"));
    // The cases run on one window, so a text that finds nothing leaves the row of the case before:
    // "" stays on Especializando and "zz" stays on Especial. Case is ignored, and "e" stops at
    // Especial, which comes before Especializando in code order.
    const struct
    {
        const char* digitado;
        const char* esperado; // the current row's name afterwards
    } casos[] = {
        {"ou", "Ouvinte"},      {"ESPECIALI", "Especializando"},
        {"", "Especializando"}, {"e", "Especial"},
        {"zz", "Especial"},     {"Reg", "Regular"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        // Setting the text is enough to start the search; no key or button is needed.
        localizador->setText(QString::fromUtf8(c.digitado));
        EXPECT_EQ(dados(janela).field(QStringLiteral("NomeTipoAluno")).asString(),
                  QString::fromUtf8(c.esperado));
    }
}

TEST_F(FormAncestralTest, SavingWhileBrowsingRunsTheOneShotHandlerOnce)
{
    JanelaTeste* janela = abreTeste();
    int chamadas = 0;
    // The handler is dropped even though it throws: the exception does not leave Salvamento, and
    // the second pass of the loop finds nothing to call, so the counter stays at 1.
    janela->AoSalvarUmaVez([&](QObject* sender) {
        EXPECT_EQ(sender, janela);
        ++chamadas;
        throw std::runtime_error("descartado");
    });
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_NO_THROW(janela->Salvamento());
        EXPECT_EQ(chamadas, 1);
    }
    // A cancelled edit disarms it.
    janela->AoSalvarUmaVez([&](QObject*) { ++chamadas; });
    // Without this disarming, the save further down would run a handler meant for the edit that
    // was given up, and the counter would reach 2.
    aciona("ActionNovo");
    aciona("ActionCancelar");
    janela->Salvamento();
    EXPECT_EQ(chamadas, 1);
    EXPECT_TRUE(novasMensagens().isEmpty());
}

TEST_F(FormAncestralTest, CancellingAsksWhenTheWindowWantsConfirmation)
{
    JanelaTeste* janela = abreTeste();
    // The last column is the window's state as a number: 1 is the insert kept after "No", 0 is
    // browsing again. Without the confirmation no question is asked and the insert ends at once.
    const struct
    {
        bool confirma;
        QMessageBox::StandardButton resposta;
        int perguntas;
        int estado;
    } casos[] = {
        {true, QMessageBox::No, 1, 1},
        {true, QMessageBox::Yes, 1, 0},
        {false, QMessageBox::No, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.confirma);
        janela->ConfirmaCancelamento = c.confirma;
        aciona("ActionNovo");
        // An answer is queued only when a question is expected, so none is left over for a later
        // box.
        if (c.confirma)
            messages->answer(c.resposta);
        aciona("ActionCancelar");
        const QStringList vistas = novasMensagens();
        EXPECT_EQ(vistas.count(
                      QStringLiteral("Os dados digitados serão perdidos. Confirma Cancelamento?")),
                  c.perguntas);
        EXPECT_EQ(static_cast<int>(janela->Estado()), c.estado);
        // The insert kept by "No" is ended without a question, so that the next case starts from
        // browsing.
        if (c.estado == 1) {
            janela->ConfirmaCancelamento = false;
            aciona("ActionCancelar");
        }
        EXPECT_EQ(janela->query().state(), db::DataSetState::Browse);
    }
}

TEST_F(FormAncestralTest, FailingValidationKeepsTheEditAndShowsOnlyAMessageGiven)
{
    tiposDeAluno({"Regular"});
    JanelaTeste* janela = abreTeste();
    // An empty message or one made of spaces shows no box, with or without a control named; only
    // the third case has something to tell. The edit stays open in all three.
    const struct
    {
        const char* mensagem;
        bool comControle;
        QStringList mostradas;
    } casos[] = {
        {"", false, {}},
        {"  ", true, {}},
        {"Nome inválido", true, {QStringLiteral("Nome inválido")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        int chamadas = 0;
        // A refused save must not use up the one-shot handler. The cancel that closes each pass
        // also disarms it, before the counter it refers to goes out of scope.
        janela->AoSalvarUmaVez([&](QObject*) { ++chamadas; });
        janela->consistenciaSalvamento = [&](QWidget*& controle, QString& mensagem) {
            controle = c.comControle ? janela->abas : nullptr;
            mensagem = QString::fromUtf8(c.mensagem);
            return false;
        };
        aciona("ActionAlterar");
        janela->set("NomeTipoAluno", QStringLiteral("Outro"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), c.mostradas);
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
        EXPECT_EQ(barra(), QStringLiteral("00011"));
        EXPECT_EQ(chamadas, 0);
        EXPECT_EQ(ativa(), janela);
        aciona("ActionCancelar");
    }
    // None of the three refused edits reached the table.
    EXPECT_EQ(nomes(), QStringLiteral("1 Regular"));
}

TEST_F(FormAncestralTest, DeleteAsksUnlessTheHookClearsTheQuestion)
{
    tiposDeAluno({"Regular", "Especial", "Ouvinte"});
    JanelaTeste* janela = abreTeste();
    // The deletes add up across the cases: "No" leaves three rows, "Yes" removes Regular, and the
    // unasked delete removes Especial, which by then is the first row.
    const struct
    {
        bool pergunta;
        QMessageBox::StandardButton resposta;
        int perguntas;
        const char* restam;
    } casos[] = {
        {true, QMessageBox::No, 1, "1 Regular,2 Especial,3 Ouvinte"},
        {true, QMessageBox::Yes, 1, "2 Especial,3 Ouvinte"},
        {false, QMessageBox::No, 0, "3 Ouvinte"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.restam);
        // Clearing the flag while returning true allows the delete without asking. It does not
        // refuse it; that is what returning false is for.
        janela->consistenciaExclusao = [&](QString&, bool& pergunta) {
            pergunta = c.pergunta;
            return true;
        };
        if (c.pergunta)
            messages->answer(c.resposta);
        // The row to delete is the current one, so each case goes back to the first row left.
        janela->query().first();
        aciona("ActionExcluir");
        EXPECT_EQ(novasMensagens().count(QStringLiteral("Confirma Exclusão?")), c.perguntas);
        if (c.pergunta) { // Enter does not delete
            EXPECT_EQ(messages->shown().last().defaultButton, QMessageBox::No);
        }
        EXPECT_EQ(nomes(), QLatin1String(c.restam));
        EXPECT_FALSE(janela->query().updatesPending());
    }
    // A refusing hook shows its message and deletes nothing.
    janela->consistenciaExclusao = [](QString& mensagem, bool&) {
        mensagem = QStringLiteral("Em uso");
        return false;
    };
    // No answer is queued: a refusal comes before the question, so its message is the only box.
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Em uso")});
    EXPECT_EQ(nomes(), QStringLiteral("3 Ouvinte"));
}

TEST_F(FormAncestralTest, TabsWithoutRightsHideAndTheWindowKeepsItsOwnRights)
{
    // Rights are in place before the window opens, because its own code is set while it is being
    // created. The three flags after each code stand for create, change and delete.
    principal->usuario.Gerencia = false;
    principal->usuario.Permissoes = {{QStringLiteral("pg0035"), true, false, true},
                                     {QStringLiteral("pg0074"), false, true, false}};
    JanelaTeste* janela = abreTeste();
    // One right is enough to keep a tab: pg0074 may only be changed and stays visible, while
    // pg0075 has no entry and is hidden.
    janela->SegurancaAbas(janela->abas);
    EXPECT_TRUE(janela->abas->isTabVisible(0));  // no code in its name
    EXPECT_TRUE(janela->abas->isTabVisible(1));  // pg0074
    EXPECT_FALSE(janela->abas->isTabVisible(2)); // pg0075
    EXPECT_EQ(janela->IDENTIFICACAO(), QStringLiteral("pg0035"));
    // Checking the tabs looks up other codes, so this makes sure that the window still has the
    // rights of pg0035 afterwards. The toolbar's 101 agrees: change is off.
    EXPECT_EQ(janela->direitos(),
              (frame::Direitos{.entrada = true, .novo = true, .alterar = false, .excluir = true}));
    EXPECT_EQ(barra().left(3), QStringLiteral("101"));

    // A "gerencia" user sees every tab.
    principal->usuario.Gerencia = true;
    // Running the check again brings a hidden tab back, so it can be repeated after the user's
    // rights change.
    janela->SegurancaAbas(janela->abas);
    EXPECT_TRUE(janela->abas->isTabVisible(2));
}

TEST_F(FormAncestralTest, SettingTheSameCodeAgainAdjustsNothing)
{
    JanelaTeste* janela = abreTeste();
    // Opening has already set pg0035, so the counter is compared with this value instead of with
    // zero.
    const int antes = janela->ajustes;
    janela->SetIDENTIFICACAO(QStringLiteral("pg0035"));
    EXPECT_EQ(janela->ajustes, antes);
    janela->SetIDENTIFICACAO(QStringLiteral("pg0036"));
    EXPECT_EQ(janela->ajustes, antes + 1);
    // Without an entry for the code nothing is allowed.
    principal->usuario.Gerencia = false;
    // The code has no entry for a user without "Gerencia", and the result is an empty set of
    // rights, entry included.
    janela->SetIDENTIFICACAO(QStringLiteral("pg0037"));
    EXPECT_EQ(janela->direitos(), frame::Direitos{});
}

TEST_F(FormAncestralTest, ClosingWhileInsertingAsksAndNoKeepsTheInsert)
{
    JanelaTeste* janela = abreTeste();
    // The guarded pointer turns null when the window is destroyed, which is how the test tells a
    // window that refused to close from one that is gone.
    QPointer<JanelaTeste> viva(janela);
    aciona("ActionNovo");
    messages->answer(QMessageBox::No);
    // The close request goes to the frame around the window in the main window's area, as when the
    // user closes it there.
    janela->parentWidget()->close();
    settle();
    ASSERT_TRUE(viva);
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Há Dados em edição, que serão PERDIDOS caso prossiga "
                                         "fechamento.\nFechar ainda assim?")});
    EXPECT_EQ(messages->shown().last().title, QStringLiteral("Confirmação"));
    // "No" is the default button, so pressing Enter keeps what was typed.
    EXPECT_EQ(messages->shown().last().defaultButton, QMessageBox::No);
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_EQ(janela->query().state(), db::DataSetState::Insert);
    EXPECT_EQ(principal->BuscaMdiChildCount(), 1);

    // The same question again, now answered with "Yes": the insert is dropped and the window is
    // destroyed.
    messages->answer(QMessageBox::Yes);
    janela->parentWidget()->close();
    settle();
    EXPECT_FALSE(viva);
    EXPECT_EQ(principal->BuscaMdiChildCount(), 0);
}

TEST_F(FormAncestralTest, ClosingTheLastReferenceWindowDisablesTheRecordActions)
{
    tiposDeAluno({"Regular"});
    frame::TFormTipoAlunoTarvolo* janela = abreTipoAluno();
    ASSERT_NE(janela, nullptr);
    // A different text is put in the status panel first, so that the user's name seen after the
    // close proves it was written back.
    principal->painelStatus(2)->setText(QStringLiteral("outro texto"));
    EXPECT_EQ(barra(), QStringLiteral("11100"));
    janela->parentWidget()->close();
    settle();
    EXPECT_EQ(principal->BuscaMdiChildCount(), 0);
    EXPECT_EQ(barra(), QStringLiteral("00000"));
    EXPECT_FALSE(habilitada("ActionLocaliza"));
    EXPECT_EQ(principal->painelStatus(2)->text(), QStringLiteral("Usuário: Ana"));
}

TEST_F(FormAncestralTest, DuplicateKeyRollsTheWholeSaveBackAndKeepsWhatWasTyped)
{
    tiposDeAluno({"Regular"});
    JanelaTeste* janela = abreTeste();
    // Work of the same save that must go with it.
    janela->antesDeAplicar = [this] {
        db::exec(principalDb, QStringLiteral("INSERT INTO TIPOALUNO (CodTipoAluno, "
                                             "NomeTipoAluno) VALUES (50, 'x')"));
    };
    // The same failure is tried as a new row and as a change of an existing key. Each pass ends
    // with a save that works and an emptied table.
    for (const char* acao : {"ActionNovo", "ActionAlterar"}) {
        SCOPED_TRACE(acao);
        // The pass before emptied the table, so two rows are stored again. The last row, code 2,
        // is then changed to code 1, which Regular already holds.
        if (QLatin1String(acao) == QLatin1String("ActionAlterar")) {
            tiposDeAluno({"Regular", "Especial"}); // fails: 1 exists
            janela->query().refresh();
            janela->query().last();
        }
        aciona(acao);
        janela->set("CodTipoAluno", 1);
        janela->set("NomeTipoAluno", QStringLiteral("Repetido"));
        // Remembered before saving, since it is insert in one pass and edit in the other and must
        // survive the failure either way.
        const frame::EstadoForm estado = janela->Estado();
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{kDuplicada});
        EXPECT_EQ(janela->Estado(), estado);
        EXPECT_NE(janela->query().state(), db::DataSetState::Browse);
        EXPECT_EQ(janela->query().field(QStringLiteral("CodTipoAluno")).asInteger(), 1);
        EXPECT_EQ(janela->query().field(QStringLiteral("NomeTipoAluno")).asString(),
                  QStringLiteral("Repetido"));
        // The hook had inserted code 50 in the same transaction before the row's own statement
        // failed; a count of 0 shows that the rollback took both.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TIPOALUNO WHERE CodTipoAluno = 50")),
                  0);
        // The failed change must not stay in the cache, or the corrected save would send the
        // refused row along with the new one.
        EXPECT_FALSE(janela->query().updatesPending());

        // Corrected, the same record saves.
        janela->set("CodTipoAluno", 7);
        aciona("ActionSalvar");
        EXPECT_TRUE(novasMensagens().isEmpty());
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        // On the retry the hook inserts code 50 again, so both 7 and 50 are stored. That would
        // itself be a duplicate if the first attempt had left its row behind.
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM TIPOALUNO WHERE CodTipoAluno IN (7, 50)")),
            2);
        // Cleared for the next pass, whose hook inserts code 50 once more.
        exec(QStringLiteral("DELETE FROM TIPOALUNO"));
        janela->query().refresh();
    }
}

// After another desk's change refused a save, "Cancelar" shows the row as
// it now stands, so that the next try compares what is stored and saves.
TEST_F(FormAncestralTest, CancelAfterAnotherDesksChangeShowsTheRowAsItNowStandsAndTheRetrySaves)
{
    tiposDeAluno({"Regular", "Especial"});
    JanelaTeste* janela = abreTeste();
    ASSERT_TRUE(janela->query().locate(QStringLiteral("CodTipoAluno"), 2));
    aciona("ActionAlterar");
    janela->set("NomeTipoAluno", QStringLiteral("Meu"));
    // The window still remembers "Especial" as the stored name, so its update finds no row with
    // that old value and is refused instead of overwriting the other desk's change.
    exec(QStringLiteral("UPDATE TIPOALUNO SET NomeTipoAluno = 'Da outra' WHERE CodTipoAluno = 2"));
    aciona("ActionSalvar");
    const QStringList recusa = novasMensagens();
    ASSERT_EQ(recusa.size(), 1);
    EXPECT_TRUE(recusa.first().startsWith(
        QStringLiteral("O registro foi alterado ou excluído por outro usuário")));

    aciona("ActionCancelar");
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(janela->query().field(QStringLiteral("CodTipoAluno")).asInteger(), 2);
    EXPECT_EQ(janela->query().field(QStringLiteral("NomeTipoAluno")).asString(),
              QStringLiteral("Da outra"));

    // The same edit now starts from "Da outra", so the comparison with the stored row succeeds.
    aciona("ActionAlterar");
    janela->set("NomeTipoAluno", QStringLiteral("Meu"));
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_EQ(nomes(), QStringLiteral("1 Regular,2 Meu"));
}

// Another desk's change refusing a delete reads the rows again at once, on
// the row the person chose, so that it shows what is stored and the retry
// deletes it; a row another desk deleted while it was edited is said to be
// gone once Cancelar reads the rows again, and the nearest row is kept.
TEST_F(FormAncestralTest, ARefusalReadsTheRowsAgainOnTheChosenRow)
{
    tiposDeAluno({"Regular", "Especial", "Outro"});
    JanelaTeste* janela = abreTeste();
    db::DataSet& q = janela->query();
    // Reads whichever row is current at the time of the call, so it can be used again after each
    // refresh.
    const auto atual = [&q] {
        return QStringLiteral("%1 %2").arg(q.field(QStringLiteral("CodTipoAluno")).asString(),
                                           q.field(QStringLiteral("NomeTipoAluno")).asString());
    };
    ASSERT_TRUE(q.locate(QStringLiteral("CodTipoAluno"), 2));
    exec(QStringLiteral("UPDATE TIPOALUNO SET NomeTipoAluno = 'Da outra' WHERE CodTipoAluno = 2"));
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    // The question comes first, then the cause and then the general refusal. The data is read
    // again by the time these boxes are done, without the user cancelling anything.
    EXPECT_EQ(novasMensagens(),
              (QStringList{QStringLiteral("Confirma Exclusão?"),
                           QStringLiteral("O registro foi alterado ou excluído por outro usuário; "
                                          "nenhuma linha foi afetada pela exclusão."),
                           kNaoExcluiu}));
    EXPECT_EQ(atual(), QStringLiteral("2 Da outra"));
    // No new locate before the second try: the current row must still be the chosen one, now
    // holding the other desk's name.
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Confirma Exclusão?")});
    EXPECT_EQ(nomes(), QStringLiteral("1 Regular,3 Outro"));

    ASSERT_TRUE(q.locate(QStringLiteral("CodTipoAluno"), 3));
    aciona("ActionAlterar");
    janela->set("NomeTipoAluno", QStringLiteral("Meu"));
    // The row disappears while it is being edited, so the save has nothing to update and is
    // refused with one box.
    exec(QStringLiteral("DELETE FROM TIPOALUNO WHERE CodTipoAluno = 3"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens().size(), 1);
    aciona("ActionCancelar");
    // Only cancelling reads the rows again, so this is the first moment the window can say that
    // the row is gone. Of the remaining rows, code 1 is the nearest.
    EXPECT_EQ(novasMensagens(), QStringList{testsupport::linhaSumiu()});
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(atual(), QStringLiteral("1 Regular"));
}

// What the step before the transaction left (documents sent to a peer) is
// taken back by its counterpart once the save failed and rolled back,
// whichever step failed; never when the checks refused before it, nor after
// a save that lasted. The save's own error is the one the person reads.
TEST_F(FormAncestralTest, WorkBeforeTheTransactionIsTakenBackOnlyWhenTheSaveFails)
{
    tiposDeAluno({"Regular"});
    JanelaTeste* janela = abreTeste();
    QStringList passos;
    janela->antesTransacao = [&] { passos << QStringLiteral("envia"); };
    // Records whether a transaction is still open at the time of undoing, which must not be the
    // case. It then throws, so the expected messages also prove that a failing undo does not hide
    // the save's own error.
    janela->desfaz = [&] {
        passos << (db::Transaction(principalDb).isRunning() ? QStringLiteral("desfaz aberta")
                                                            : QStringLiteral("desfaz"));
        throw std::runtime_error("servidor fora do ar");
    };
    janela->aposSalvar = [&] { passos << QStringLiteral("conclui"); };
    // Code 1 collides with Regular and makes the save itself fail. The other cases use the free
    // code 5, which only the last one really stores, so they do not collide with each other.
    const struct
    {
        const char* caso;
        int codigo;
        std::function<void()> antes;
        bool recusa; // by the checks
        QStringList passos;
        QStringList mensagens;
    } casos[] = {
        {"the checks refuse", 5, {}, true, {}, {}},
        {"the peer work itself fails",
         5,
         [] { throw util::ValidationError(QStringLiteral("O documento não foi enviado.")); },
         false,
         {QStringLiteral("desfaz")},
         {QStringLiteral("O documento não foi enviado.")}},
        {"the save fails",
         1,
         {},
         false,
         {QStringLiteral("envia"), QStringLiteral("desfaz")},
         {kDuplicada}},
        {"the save lasts", 5, {}, false, {QStringLiteral("envia"), QStringLiteral("conclui")}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        passos.clear();
        janela->consistenciaSalvamento = [&c](QWidget*&, QString&) { return !c.recusa; };
        // The failing step replaces the one that records "envia", so that case lists only
        // "desfaz": the undo runs even when the step did not finish.
        janela->antesTransacao = c.antes ? c.antes : [&] { passos << QStringLiteral("envia"); };
        aciona("ActionNovo");
        janela->set("CodTipoAluno", c.codigo);
        janela->set("NomeTipoAluno", QStringLiteral("Outro"));
        aciona("ActionSalvar");
        EXPECT_EQ(passos, c.passos);
        EXPECT_EQ(novasMensagens(), c.mensagens);
        // Failed cases leave the insert open; it has to be cancelled before the next case can
        // start a new record.
        if (janela->Estado() != frame::EstadoForm::Navegando)
            aciona("ActionCancelar");
        novasMensagens();
    }
}

// A new record whose save fails after the post comes back as it was typed,
// without the window's new-record handlers: they would start another record
// and clear what was picked beside its fields.
TEST_F(FormAncestralTest, ANewRecordWhoseSaveFailsComesBackWithoutStartingAnother)
{
    JanelaTeste* janela = abreTeste();
    int antes = 0, novo = 0, depois = 0;
    // These are the handlers that a real window uses to prepare a new record. Counting them shows
    // whether bringing the row back went through a fresh insert.
    db::DataSetEvents& eventos = janela->query().events();
    eventos.beforeInsert = [&antes](db::DataSet&) { ++antes; };
    eventos.newRecord = [&novo](db::DataSet&) { ++novo; };
    eventos.afterInsert = [&depois](db::DataSet&) { ++depois; };
    // Aborts after the row was posted and before its statement, so the row has already left the
    // insert state and has to be brought back into it.
    janela->antesDeAplicar = [] { throw db::Abort(); };
    aciona("ActionNovo");
    janela->set("CodTipoAluno", 3);
    janela->set("NomeTipoAluno", QStringLiteral("Especial"));
    aciona("ActionSalvar");
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_EQ(janela->query().state(), db::DataSetState::Insert);
    // All three still stand at 1: the insert state was restored without a second round of events.
    EXPECT_EQ(QList<int>({antes, novo, depois}), QList<int>({1, 1, 1}));
    EXPECT_EQ(janela->query().field(QStringLiteral("NomeTipoAluno")).asString(),
              QStringLiteral("Especial"));

    janela->antesDeAplicar = nullptr;
    aciona("ActionSalvar");
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TIPOALUNO WHERE NomeTipoAluno = "
                                   "'Especial'")),
              1);
    aciona("ActionNovo");
    EXPECT_EQ(QList<int>({antes, novo, depois}), QList<int>({2, 2, 2})) << "a new record starts";
    aciona("ActionCancelar");
    // The handlers refer to counters of this test, so they are removed before those go out of
    // scope and while the window still exists.
    eventos.beforeInsert = eventos.newRecord = eventos.afterInsert = nullptr;
}

// A save run inside a transaction its caller started leaves that transaction
// to its caller: a good save does not commit it, a failing one undoes only its
// own work.
TEST_F(FormAncestralTest, ASaveInsideACallersTransactionLeavesItRunning)
{
    tiposDeAluno({"Regular"});
    JanelaTeste* janela = abreTeste();
    // As aciona(), which also asserts that no transaction is left running.
    const auto clica = [this](const char* acao) {
        // Triggers the action and lets pending events run, without the check on open transactions,
        // which would fail here by design.
        principal->acao(QLatin1String(acao))->trigger();
        settle();
    };
    // The failing save's box shows inside the caller's transaction, held
    // open here on purpose.
    messages->setWatcher({});
    for (bool falha : {false, true}) {
        SCOPED_TRACE(falha ? "failing save" : "good save");
        {
            db::TransactionGuard chamador(principalDb); // rolled back when it leaves scope
            // The guard must really have begun the transaction; if it had only joined one, leaving
            // the scope would not roll it back.
            ASSERT_TRUE(chamador.startedHere());
            db::exec(principalDb, QStringLiteral("INSERT INTO TIPOALUNO (CodTipoAluno, "
                                                 "NomeTipoAluno) VALUES (40, 'Do chamador')"));
            clica("ActionNovo");
            // Code 1 collides with Regular, code 7 is free.
            janela->set("CodTipoAluno", falha ? 1 : 7);
            janela->set("NomeTipoAluno", QStringLiteral("Novo"));
            clica("ActionSalvar");
            EXPECT_EQ(novasMensagens(), falha ? QStringList{kDuplicada} : QStringList{});
            // Still running, and still usable: on PostgreSQL an error marks the whole transaction
            // as failed unless the save goes back to a point of its own.
            ASSERT_TRUE(db::Transaction(principalDb).isRunning());
            EXPECT_FALSE(db::transactionFailed(principalDb));
            // Read through the window's connection, the only one that can see these uncommitted
            // rows. The caller's row 40 is there in both passes, so the failing save undid no more
            // than its own work.
            EXPECT_EQ(nomes(principalDb), falha
                                              ? QStringLiteral("1 Regular,40 Do chamador")
                                              : QStringLiteral("1 Regular,7 Novo,40 Do chamador"));
            if (falha) {
                // What was typed is still there, to correct.
                EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
                EXPECT_EQ(janela->query().field(QStringLiteral("NomeTipoAluno")).asString(),
                          QStringLiteral("Novo"));
                clica("ActionCancelar");
            }
        }
        // The caller's rollback takes the joined save with it.
        EXPECT_EQ(nomes(), QStringLiteral("1 Regular"));
        // After the good pass the window still lists row 7, which the rollback has removed from
        // the table.
        janela->query().refresh();
    }
}

TEST_F(FormAncestralTest, ANewKeyTakenWhileSavingIsReadAgainOnce)
{
    tiposDeAluno({"Regular"});
    frame::TFormTipoAlunoTarvolo* janela = abreTipoAluno();
    ASSERT_NE(janela, nullptr);
    db::DataSet& q = dados(janela);
    auto* edit = ui::requireChild<ui::DBEdit>(*janela, QStringLiteral("DBEditDenominacao"));
    // One taken key is absorbed without a message; two in a row reach the user, with the insert
    // kept open, which is state 1.
    const struct
    {
        int tomadas; // saves in which the key is taken just before the insert
        QStringList mensagens;
        int estado;
    } casos[] = {
        {1, {}, 0},
        {2, {kDuplicada}, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tomadas);
        int tentativas = 0;
        // As another station would, within the saving transaction.
        q.events().updateRecord = [&](db::DataSet& d, db::UpdateKind tipo) {
            if (tipo == db::UpdateKind::Insert && ++tentativas <= c.tomadas)
                db::exec(principalDb,
                         QStringLiteral("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) "
                                        "VALUES (:C, 'Outra')"),
                         {{QStringLiteral("C"), d.field(QStringLiteral("CodTipoAluno")).value()}});
            d.applyUpdateObject(tipo);
            return db::UpdateAction::Applied;
        };
        aciona("ActionNovo");
        QTest::keyClicks(edit, QStringLiteral("Ouvinte"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), c.mensagens);
        // Two attempts in both cases: the window tries again once after the first duplicate and
        // then gives up.
        EXPECT_EQ(tentativas, 2);
        EXPECT_EQ(static_cast<int>(janela->Estado()), c.estado);
        EXPECT_EQ(q.field(QStringLiteral("NomeTipoAluno")).asString(), QStringLiteral("Ouvinte"));
        if (c.estado == 1)
            aciona("ActionCancelar");
    }
    // No row named "Outra" is left, since each failed attempt rolled it back. The code was
    // therefore free again, and the first case stored Ouvinte under 2.
    EXPECT_EQ(nomes(), QStringLiteral("1 Regular,2 Ouvinte"));
}

TEST_F(FormAncestralTest, AFailingDeleteRestoresTheRow)
{
    tiposDeAluno({"Regular", "Especial"});
    // A row in another table points to code 1, so the database itself refuses the delete; the
    // window learns of it only from the failing statement.
    exec(QStringLiteral("CREATE TABLE REF_TIPOALUNO (CodTipoAluno INTEGER REFERENCES TIPOALUNO "
                        "(CodTipoAluno))"));
    exec(QStringLiteral("INSERT INTO REF_TIPOALUNO (CodTipoAluno) VALUES (1)"));
    frame::TFormTipoAlunoTarvolo* janela = abreTipoAluno();
    ASSERT_NE(janela, nullptr);
    db::DataSet& q = dados(janela);
    ASSERT_TRUE(q.locate(QStringLiteral("CodTipoAluno"), 1));
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(),
              (QStringList{QStringLiteral("Confirma Exclusão?"), kReferencia, kNaoExcluiu}));
    // The row had already left the list when the statement failed. It must be back, with no delete
    // waiting in the cache that a later save would repeat.
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_FALSE(q.updatesPending());
    EXPECT_TRUE(q.locate(QStringLiteral("NomeTipoAluno"), QStringLiteral("Regular")));
    EXPECT_EQ(nomes(), QStringLiteral("1 Regular,2 Especial"));
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
}

// The window's PostgreSQL session ends during Salvar (before the row's
// statement, before the commit, or right after it, noticed by the re-read
// that follows): the box waits with no transaction running, and the next
// Salvar reconnects and stores the row.
TEST_F(FormAncestralTest, ASessionLostWhileSavingLeavesNoTransactionWhileTheBoxWaits)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    tiposDeAluno({"Regular"});
    JanelaTeste* janela = abreTeste();
    ASSERT_NE(janela, nullptr);
    // What the running transaction looked like whenever a box was shown.
    QStringList caixas;
    // The watcher runs while a box is on screen, which is when an open transaction would keep its
    // locks for as long as the user takes to answer.
    messages->setWatcher([&](const ui::ShownMessage& m) {
        caixas << m.text;
        EXPECT_FALSE(db::Transaction(principalDb).isRunning())
            << "a transaction is open while the box waits: " << m.text.toStdString();
        EXPECT_FALSE(db::transactionFailed(principalDb)) << m.text.toStdString();
    });
    // The three moments match the hooks set below: before the row is applied, after it is applied
    // but not committed, and after the commit.
    enum Momento { AntesDoComando, AntesDoCommit, DepoisDoCommit };
    const struct
    {
        const char* caso;
        Momento momento;
    } casos[] = {{"before the statement", AntesDoComando},
                 {"before the commit", AntesDoCommit},
                 {"after the commit", DepoisDoCommit}};
    int codigo = 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        caixas.clear();
        // Turned off at the first loss, so the hook does not cut the new session when Salvar is
        // pressed again.
        bool perde = true;
        const auto talvez = [&](Momento m) {
            if (m == c.momento && std::exchange(perde, false))
                perdeSessaoPrincipal();
        };
        janela->antesDeAplicar = [&] { talvez(AntesDoComando); };
        janela->depoisDeAplicar = [&] { talvez(AntesDoCommit); };
        janela->aposSalvar = [&] {
            talvez(DepoisDoCommit);
            // Reads the list again in all cases. In the third one this is the first statement
            // after the cut, and it has to recover by itself without a box.
            janela->query().refresh();
        };
        aciona("ActionNovo");
        janela->set("CodTipoAluno", ++codigo);
        janela->set("NomeTipoAluno", QStringLiteral("Novo %1").arg(codigo));
        aciona("ActionSalvar");
        if (c.momento == DepoisDoCommit) {
            // Stored before the loss; the re-read works on a new session.
            EXPECT_TRUE(caixas.isEmpty()) << caixas.join(QLatin1Char('|')).toStdString();
        } else {
            ASSERT_FALSE(caixas.isEmpty());
            // The first box must name the lost connection. The count below then confirms that the
            // cut transaction stored nothing.
            EXPECT_TRUE(caixas.first().startsWith(kSessaoPerdida)) << caixas.first().toStdString();
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TIPOALUNO WHERE CodTipoAluno = %1")
                                .arg(codigo)),
                      0);
            EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
            // The second Salvar starts from the row still in the window and has to open a new
            // session first.
            aciona("ActionSalvar");
        }
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        // Exactly one row: neither lost with the session nor stored again by the retry.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TIPOALUNO WHERE CodTipoAluno = %1")
                            .arg(codigo)),
                  1);
    }
}

// The session ends while the work after a save's commit runs: the list read
// again or a reading of the window's own after the save ends its own session.
// The row is stored once, the person reads that it was saved and not to save
// again, and the window goes on from the row saved without the program being
// restarted: Alterar, Novo and Salvar, and another window opened.
TEST_F(FormAncestralTest, ASessionLostAfterTheCommitIsToldAsASaveStored)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    const QString kSalvoSemAtualizar = QStringLiteral(
        "Os dados foram salvos, mas a janela não pôde ser atualizada: a conexão com o servidor "
        "foi perdida logo após a gravação. Não salve de novo. A conexão será refeita na próxima "
        "ação; se o problema continuar, feche e abra o programa.");
    tiposDeAluno({"Regular"});
    // A condition that ends its own session when the sequence gives 1.
    exec(QStringLiteral("CREATE SEQUENCE corte START 100"));
    // The condition is true for each row except when the sequence gives 1; then the server process
    // ends itself in the middle of the query. A sequence does not go back on rollback, so one
    // reset cuts once and the new session reads on undisturbed.
    const QString corta = QStringLiteral("CASE WHEN nextval('corte') = 1 THEN "
                                         "pg_terminate_backend(pg_backend_pid()) ELSE TRUE END");
    JanelaTeste* janela = abreTeste();
    ASSERT_NE(janela, nullptr);
    db::QueryDataSet& q = janela->query();
    // The list is closed to change its statement and opened with the condition included. The
    // sequence starts at 100, so this first reading passes.
    q.close();
    q.setSql(QStringLiteral("SELECT CodTipoAluno, NomeTipoAluno FROM TIPOALUNO WHERE %1 "
                            "ORDER BY CodTipoAluno")
                 .arg(corta));
    q.open();
    const struct
    {
        const char* caso;
        bool relista;
    } casos[] = {{"the list read again", true}, {"a reading of the window's own", false}};
    int codigo = 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Runs after the commit and reads through the condition in two ways: through the list's
        // own statement or through a separate query on the same connection.
        janela->aposSalvar = [&] {
            if (c.relista)
                janela->ReordenaDataSet(&q);
            else
                db::selectValue(principalDb, QStringLiteral("SELECT ") + corta);
        };
        aciona("ActionNovo");
        janela->set("CodTipoAluno", ++codigo);
        janela->set("NomeTipoAluno", QStringLiteral("Novo %1").arg(codigo));
        novasMensagens();
        // Set back from the other connection right before Salvar, so that an earlier reading of
        // the list cannot use up the 1. The false makes the next value 1 itself instead of 2.
        db::selectValue(db, QStringLiteral("SELECT setval('corte', 1, false)"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{kSalvoSemAtualizar});
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TIPOALUNO WHERE CodTipoAluno = %1")
                            .arg(codigo)),
                  1);
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        // The list was opened again on a new session, although the reading that was cut had
        // failed.
        EXPECT_TRUE(q.isActive());
        // On the row saved, not the list's first, which Alterar would change.
        EXPECT_EQ(q.field(QStringLiteral("CodTipoAluno")).asInteger(), codigo);

        // From here on the window works without the cut, to show that it recovered by itself.
        janela->aposSalvar = nullptr;
        aciona("ActionAlterar");
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
        aciona("ActionCancelar");
        aciona("ActionNovo");
        ASSERT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
        janela->set("CodTipoAluno", codigo + 100);
        janela->set("NomeTipoAluno", QStringLiteral("Depois %1").arg(codigo));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TIPOALUNO WHERE CodTipoAluno = %1")
                            .arg(codigo + 100)),
                  1);
    }
    frame::TFormTipoAlunoTarvolo* outra = abreTipoAluno();
    ASSERT_NE(outra, nullptr);
    // Regular plus two rows from each case: 11 and 111, then 12 and 112.
    EXPECT_EQ(dados(outra).recordCount(), 5);
    EXPECT_EQ(novasMensagens(), QStringList());
}

// The session ends at the list's reading after the commit, and the row saved
// is outside the list read again (PostgreSQL): no row is shown rather than
// another one, so "Alterar" has none to change, and "Novo" goes on.
TEST_F(FormAncestralTest, ARowSavedTheListDoesNotHoldLeavesNoRowShown)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    tiposDeAluno({"Regular"});
    exec(QStringLiteral("CREATE SEQUENCE corte START 100"));
    JanelaTeste* janela = abreTeste();
    ASSERT_NE(janela, nullptr);
    db::QueryDataSet& q = janela->query();
    q.close();
    // Rows named "Fora" are left out of the list while they stay in the table, so the row saved
    // below cannot be found when the list is read again. The rest of the condition ends the
    // session once the sequence gives 1.
    q.setSql(QStringLiteral("SELECT CodTipoAluno, NomeTipoAluno FROM TIPOALUNO WHERE "
                            "NomeTipoAluno <> 'Fora' AND CASE WHEN nextval('corte') = 1 THEN "
                            "pg_terminate_backend(pg_backend_pid()) ELSE TRUE END ORDER BY "
                            "CodTipoAluno"));
    q.open();
    // Reading the list again right after the commit is what meets the cut.
    janela->aposSalvar = [&] { janela->ReordenaDataSet(&q); };
    aciona("ActionNovo");
    janela->set("CodTipoAluno", 10);
    janela->set("NomeTipoAluno", QStringLiteral("Fora"));
    novasMensagens();
    exec(QStringLiteral("SELECT setval('corte', 1, false)"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{janelatest::kSalvoSemAtualizar});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TIPOALUNO WHERE CodTipoAluno = 10")), 1);
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    // The list stays closed. Opened, it would stand on Regular, and a following "Alterar" would
    // change a row the user did not choose.
    EXPECT_FALSE(q.isActive());

    janela->aposSalvar = nullptr;
    aciona("ActionAlterar");
    // A closed list is answered like an empty table: the usual message, and the window stays
    // browsing.
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Não há registros para Edição.")});
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(nomes(), QStringLiteral("1 Regular,10 Fora"));
    // A new record needs no current row, so it has to work from the closed list and open it again
    // as needed.
    aciona("ActionNovo");
    ASSERT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
    janela->set("CodTipoAluno", 11);
    janela->set("NomeTipoAluno", QStringLiteral("Ouvinte"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(nomes(), QStringLiteral("1 Regular,10 Fora,11 Ouvinte"));
}

// The session ends with the COMMIT's answer (PostgreSQL): the person is told
// what the server did. Stored (the answer lost after the server committed):
// told saved, not to save again, the window browsing the row and the next
// save going through. Not stored (a deferred check ends the session at the
// COMMIT): told nothing was saved, the new row kept as typed, and the retry
// stores it once. The login's step, whose own save runs at the reconnection
// that asks the server, is in place as in the program.
TEST_F(FormAncestralTest, ACommitWhoseAnswerIsLostIsToldAsTheServerDid)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    // The trigger and its function must sit beside the test's own table, so the schema is looked
    // up. The table name is in lower case because PostgreSQL folds unquoted names.
    const QString esquema =
        db::selectValue(db, QStringLiteral("SELECT table_schema FROM information_schema.tables "
                                           "WHERE table_name = 'tipoaluno'"))
            .toString();
    // Ends the session that runs it, but only for the name "Corta", so the other rows of this test
    // are saved normally.
    exec(QStringLiteral("CREATE FUNCTION %1.CORTA_NO_COMMIT() RETURNS trigger LANGUAGE plpgsql "
                        "AS $$ BEGIN IF NEW.NomeTipoAluno = 'Corta' THEN PERFORM "
                        "pg_terminate_backend(pg_backend_pid()); END IF; RETURN NEW; END $$")
             .arg(esquema));
    // Deferred to the end of the transaction: the insert succeeds, and the trigger fires during
    // COMMIT, which ends the session before the commit can complete.
    exec(QStringLiteral("CREATE CONSTRAINT TRIGGER CORTA_NO_COMMIT AFTER INSERT ON %1.TIPOALUNO "
                        "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION "
                        "%1.CORTA_NO_COMMIT()")
             .arg(esquema));
    tiposDeAluno({"Regular"});
    testsupport::registraPassoDoLogin(principalDb);
    frame::TFormTipoAlunoTarvolo* janela = abreTipoAluno();
    ASSERT_NE(janela, nullptr);
    auto* edit = ui::requireChild<ui::DBEdit>(*janela, QStringLiteral("DBEditDenominacao"));
    // Starts a record, types its name and drops the messages so far, so that what is read after
    // Salvar belongs to the save alone.
    const auto novo = [&](const QString& nome) {
        aciona("ActionNovo");
        testsupport::digita(edit, nome);
        novasMensagens();
    };
    // Counts through the second connection, which stays alive when the window's session is cut.
    const auto gravados = [&](const QString& nome) {
        return db::selectValue(db,
                               QStringLiteral("SELECT COUNT(*) FROM TIPOALUNO WHERE "
                                              "NomeTipoAluno = :N"),
                               {{QStringLiteral("N"), nome}})
            .toInt();
    };

    // Stored: the answer is lost once the server committed.
    const QVariant pid = db::selectValue(principalDb, QStringLiteral("SELECT pg_backend_pid()"));
    // Once: the reconnection that asks the server commits its own step.
    const db::detail::CommitAnswerHook anterior =
        db::detail::setCommitAnswerHook([&, uma = true](const QSqlDatabase&) mutable {
            // Only the first commit loses its answer; later ones, including those on the new
            // session, pass untouched.
            if (!std::exchange(uma, false))
                return false;
            // Ended from the other connection, by the process number read beforehand. The second
            // argument makes the server wait up to 5000 ms for the process to be gone, so the
            // window cannot still find it alive.
            db::selectValue(db, QStringLiteral("SELECT pg_terminate_backend(:P, 5000)"),
                            {{QStringLiteral("P"), pid}});
            return true;
        });
    novo(QStringLiteral("Ouvinte"));
    aciona("ActionSalvar");
    // Put back before anything is checked, so the rest of the test runs with normal commits.
    db::detail::setCommitAnswerHook(anterior);
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral(
                  "Os dados foram salvos, mas a conexão com o servidor foi perdida enquanto a "
                  "gravação era confirmada; o servidor confirmou a gravação. Não salve de novo. "
                  "A conexão foi refeita; se o problema continuar, feche e abra o programa.")});
    EXPECT_EQ(gravados(QStringLiteral("Ouvinte")), 1);
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    // The window goes on showing the row it saved instead of an empty field or another row.
    EXPECT_EQ(edit->text(), QStringLiteral("Ouvinte"));
    EXPECT_FALSE(dados(janela).updatesPending());

    // Not stored: the COMMIT itself ends the session.
    novo(QStringLiteral("Corta"));
    aciona("ActionSalvar");
    const QStringList ditas = novasMensagens();
    ASSERT_EQ(ditas.size(), 1);
    // The opposite verdict from the first half: the server has no such commit, so the user is told
    // that nothing was saved and may save again.
    EXPECT_TRUE(ditas.first().startsWith(
        QStringLiteral("A conexão com o servidor foi perdida durante a gravação; nada do que "
                       "estava sendo gravado foi salvo.")))
        << ditas.first().toStdString();
    EXPECT_EQ(gravados(QStringLiteral("Corta")), 0);
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_EQ(edit->text(), QStringLiteral("Corta"));
    // Without the trigger the same row can be committed; with it, each retry would end the session
    // again.
    exec(QStringLiteral("DROP TRIGGER CORTA_NO_COMMIT ON %1.TIPOALUNO").arg(esquema));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(gravados(QStringLiteral("Corta")), 1);
    EXPECT_EQ(gravados(QStringLiteral("Ouvinte")), 1);
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
}

// A save run inside the window's own (a person or a link saved within the
// toolbar's save) commits a transaction of its own: the answer of either
// COMMIT lost and the server found to have stored it, one box says so
// (PostgreSQL), and both rows are stored once.
TEST_F(FormAncestralTest, ALostAnswerInsideAnotherSaveIsToldOnce)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    tiposDeAluno({"Regular"});
    testsupport::registraPassoDoLogin(principalDb);
    JanelaTeste* janela = abreTeste();
    ASSERT_NE(janela, nullptr);
    // The number says which COMMIT loses its answer. The window's comes first, because the inner
    // save starts only in the step after it.
    const struct
    {
        const char* caso;
        int commit;
    } casos[] = {{"the window's own", 1}, {"the save inside it", 2}};
    int codigo = 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ++codigo;
        janela->aposSalvar = [&] {
            // The inner save is wrapped like one of the program's own, so it has its own way of
            // reporting a lost answer. That is what could lead to a second box.
            frame::SalvaComoFeito(
                [&] {
                    db::save(principalDb, [&] {
                        db::exec(principalDb,
                                 QStringLiteral("INSERT INTO TIPOALUNO (CodTipoAluno, "
                                                "NomeTipoAluno) VALUES (:C, 'Dentro')"),
                                 {{QStringLiteral("C"), codigo + 100}});
                    });
                },
                [] {}, frame::kJanelaNaoAtualizada, db::Engine::Postgres);
        };
        aciona("ActionNovo");
        janela->set("CodTipoAluno", codigo);
        janela->set("NomeTipoAluno", QStringLiteral("Novo %1").arg(codigo));
        novasMensagens();
        {
            // Lives only for this one action, so the checks below and the next case commit
            // normally.
            const PerdeARespostaDoCommit perde(db, c.commit);
            aciona("ActionSalvar");
        }
        EXPECT_EQ(novasMensagens(),
                  QStringList{QStringLiteral(
                      "Os dados foram salvos, mas a conexão com o servidor foi perdida enquanto a "
                      "gravação era confirmada; o servidor confirmou a gravação. Não salve de "
                      "novo. A conexão foi refeita; se o problema continuar, feche e abra o "
                      "programa.")});
        // Both codes, for example 11 and 111, are found: whichever answer was lost, the other save
        // went through as well.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TIPOALUNO WHERE CodTipoAluno IN "
                                       "(%1, %2)")
                            .arg(codigo)
                            .arg(codigo + 100)),
                  2);
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    }
}

// A delete's session lost with or after its COMMIT (PostgreSQL): stored, the
// person reads that the record was deleted, once, whether the server was
// asked for the COMMIT's lost answer or the window's reading after the delete
// ended the session; where the server cannot say, only that it is not known
// and how to look. The row is deleted once, and the next Novo and Salvar
// store a row without a word.
TEST_F(FormAncestralTest, ADeleteWhoseSessionIsLostIsToldAsTheServerDid)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    tiposDeAluno({"Regular", "Especial", "Ouvinte"});
    testsupport::registraPassoDoLogin(principalDb);
    exec(QStringLiteral("CREATE SEQUENCE corte START 100"));
    JanelaTeste* janela = abreTeste();
    ASSERT_NE(janela, nullptr);
    // Where the delete is hit: at the answer to its COMMIT, at a reading after it, or at the
    // COMMIT with the server then out of reach.
    enum class Corte { NoCommit, Leitura, SemResposta };
    const struct
    {
        const char* caso;
        int codigo;
        Corte corte;
        QString dito;
    } casos[] = {
        {"the COMMIT's answer lost", 1, Corte::NoCommit,
         QStringLiteral("O registro foi excluído, mas a conexão com o servidor foi perdida "
                        "enquanto a exclusão era confirmada; o servidor confirmou a exclusão. A "
                        "conexão foi refeita; se o problema continuar, feche e abra o programa.")},
        {"the reading after the delete", 2, Corte::Leitura,
         QStringLiteral("O registro foi excluído, mas a janela não pôde ser atualizada: a conexão "
                        "com o servidor foi perdida logo após a exclusão. A conexão será refeita "
                        "na próxima ação; se o problema continuar, feche e abra o programa.")},
        {"the server out of reach once the answer was lost", 3, Corte::SemResposta,
         db::commitOutcomeUnknown().text()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Runs after the delete was committed. Only the reading case queries the sequence here,
        // and the reset to 1 below makes that query end its own session.
        janela->AoExcluir([&](QObject*) {
            if (c.corte == Corte::Leitura)
                db::selectValue(principalDb,
                                QStringLiteral("SELECT CASE WHEN nextval('corte') = 1 THEN "
                                               "pg_terminate_backend(pg_backend_pid()) ELSE TRUE "
                                               "END"));
        });
        exec(QStringLiteral("SELECT setval('corte', 1, false)"));
        // The reconnection that would ask the server fails while the case runs.
        db::setReconnectStep(principalDb, QStringLiteral("falha"), [&](const QSqlDatabase&) {
            if (c.corte == Corte::SemResposta)
                throw db::DbError(db::DbError::Kind::Other, QString(),
                                  QStringLiteral("servidor fora de alcance"));
        });
        // Filled only for the two cases that lose the COMMIT's answer; in the reading case the
        // commit must be answered normally.
        std::optional<PerdeARespostaDoCommit> perde;
        if (c.corte != Corte::Leitura)
            perde.emplace(db);
        ASSERT_TRUE(janela->query().locate(QStringLiteral("CodTipoAluno"), c.codigo));
        novasMensagens();
        messages->answer(QMessageBox::Yes);
        aciona("ActionExcluir");
        perde.reset();
        // An empty step takes the place of the failing one under the same name, so the window can
        // reconnect for the insert that follows.
        db::setReconnectStep(principalDb, QStringLiteral("falha"), [](const QSqlDatabase&) {});
        // Just the question and one statement of what happened: no further box about the lost
        // connection.
        EXPECT_EQ(novasMensagens(), (QStringList{QStringLiteral("Confirma Exclusão?"), c.dito}));
        // The row is gone in the unknown case too: the server had committed, and only the window
        // could not find that out.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TIPOALUNO WHERE CodTipoAluno = %1")
                            .arg(c.codigo)),
                  0);
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);

        aciona("ActionNovo");
        ASSERT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
        // The codes 11, 12 and 13 are free, so a message here could come only from a connection
        // that did not recover.
        janela->set("CodTipoAluno", c.codigo + 10);
        janela->set("NomeTipoAluno", QStringLiteral("Depois %1").arg(c.codigo));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TIPOALUNO WHERE CodTipoAluno = %1")
                            .arg(c.codigo + 10)),
                  1);
    }
}

// The session ends while a new row of a window with a list over its rows is
// saved: the box says the save was lost, the row is back in the window as
// typed and the list reads again; the next Salvar reconnects and stores it.
// SQLite has no session to lose: the same steps save at once.
TEST_F(FormAncestralTest, ASessionLostWhileSavingKeepsTheTypedRowAndTheWindowsData)
{
    const bool pg = testsupport::testEngine() == db::Engine::Postgres;
    tiposDeAluno({"Regular"});
    JanelaTeste* janela = abreTeste();
    ASSERT_NE(janela, nullptr);
    // A second query on the window's own connection that follows the code of the current row. It
    // loses its session together with the window and has to be opened again with it.
    db::QueryDataSet lista(principalDb,
                           QStringLiteral("SELECT CodTipoAluno, NomeTipoAluno FROM TIPOALUNO "
                                          "WHERE CodTipoAluno = :CodTipoAluno"));
    lista.setMasterSource(&janela->query(), {QStringLiteral("CodTipoAluno")});
    lista.open();
    // Starts as false on SQLite, so the hook does nothing there and the first Salvar stores the
    // row.
    bool perde = pg;
    janela->antesDeAplicar = [&] {
        if (std::exchange(perde, false))
            perdeSessaoPrincipal();
    };
    aciona("ActionNovo");
    janela->set("CodTipoAluno", 10);
    janela->set("NomeTipoAluno", QStringLiteral("Especial"));
    // These messages are not drained, so the later checks count from this position.
    const qsizetype antes = mensagens().size();
    aciona("ActionSalvar");
    if (pg) {
        const QStringList caixas = mensagens().mid(antes);
        ASSERT_EQ(caixas.size(), 1) << caixas.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(caixas.first().startsWith(
            QStringLiteral("A conexão com o servidor foi perdida durante a gravação")))
            << caixas.first().toStdString();
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
        EXPECT_EQ(janela->query().field(QStringLiteral("CodTipoAluno")).asInteger(), 10);
        EXPECT_EQ(janela->query().field(QStringLiteral("NomeTipoAluno")).asString(),
                  QStringLiteral("Especial"));
        // The dependent list is open again even before the user retries, while the typed row is
        // still unsaved.
        EXPECT_TRUE(lista.isActive());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TIPOALUNO WHERE CodTipoAluno = 10")),
                  0);
        aciona("ActionSalvar");
    }
    // One box in all on PostgreSQL and none on SQLite: the retry adds no message.
    EXPECT_EQ(mensagens().size(), antes + (pg ? 1 : 0));
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TIPOALUNO WHERE CodTipoAluno = 10")), 1);
    // Read afresh, so the name found below comes from the table and not from what the list held
    // before the save.
    lista.close();
    lista.open();
    EXPECT_EQ(lista.field(QStringLiteral("NomeTipoAluno")).asString(), QStringLiteral("Especial"));
}

// The row a person moves to with the locator shows a note read from another
// table: when that read fails, the error is shown and the window goes on.
TEST_F(FormAncestralTest, ALocatorMoveWhoseReadFailsShowsTheErrorAndTheWindowGoesOn)
{
    tiposDeAluno({"Regular", "Especial"});
    const QString criaNotas =
        QStringLiteral("CREATE TABLE NOTATIPO (CodTipoAluno INTEGER, Nota VARCHAR(20))");
    exec(criaNotas);
    JanelaTeste* janela = abreTeste();
    ASSERT_NE(janela, nullptr);
    QString nota;
    // Runs on each move to another row, so the locator's search triggers a query that can fail in
    // the middle of the move.
    janela->query().events().afterScroll = [&nota](db::DataSet& q) {
        nota =
            db::selectValue(
                q.database(), QStringLiteral("SELECT Nota FROM NOTATIPO WHERE CodTipoAluno = :C"),
                {{QStringLiteral("C"), q.field(QStringLiteral("CodTipoAluno")).value()}})
                .toString();
    };
    // Dropped only after the window is open and the handler is in place, so that the first failing
    // read is the one caused by typing.
    exec(QStringLiteral("DROP TABLE NOTATIPO"));
    // Announces the expected failure to the message fake before it happens.
    messages->expectInternalError();
    auto* localizador = ui::requireChild<QLineEdit>(*janela, QStringLiteral("EditLocalizador"));
    testsupport::digita(localizador, QStringLiteral("Esp"));
    settle();
    ASSERT_FALSE(messages->shown().isEmpty());
    // Typing may move the row more than once, so the number of boxes is left open; only their kind
    // is checked.
    for (const ui::ShownMessage& m : messages->shown())
        EXPECT_EQ(m.kind, ui::MessageKind::Error) << m.text.toStdString();
    // The move itself succeeded even though the read tied to it failed.
    EXPECT_EQ(janela->query().field(QStringLiteral("NomeTipoAluno")).asString(),
              QStringLiteral("Especial"));

    // With the table back, the same typing reads the note and shows nothing.
    exec(criaNotas);
    exec(QStringLiteral("INSERT INTO NOTATIPO (CodTipoAluno, Nota) VALUES (1, 'Primeira')"));
    novasMensagens();
    // Emptying the text does not move the row; the search starts with the first letter of "Reg",
    // whose row is the one that has a note.
    localizador->clear();
    QTest::keyClicks(localizador, QStringLiteral("Reg"));
    settle();
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_EQ(nota, QStringLiteral("Primeira"));
    EXPECT_EQ(janela->query().field(QStringLiteral("NomeTipoAluno")).asString(),
              QStringLiteral("Regular"));
}

} // namespace

TEST_F(FormAncestralTest, AcademicEventIsRunningOnlyInsideItsIntervalByTheServerClock)
{
    // One event for period 2024012 and unit 10. The last two cases below ask inside its hours for
    // another unit and another period, and must be answered with no.
    db::exec(db, QStringLiteral("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, CodOrgao, "
                                "CodTipoEvento, DataHoraInicio, DataHoraFim) VALUES (2024012, 10, "
                                "43, '2024-03-01 08:00:00.000', '2024-03-10 18:00:00.000')"));
    JanelaTeste* janela = abreTeste();
    // The start is included to the second: running at 08:00:00 on March 1st. One second after the
    // end, at 18:00:01 on March 10th, it is over.
    const struct
    {
        const char* agora;
        qlonglong periodo;
        qlonglong orgao;
        bool corre;
    } casos[] = {
        {"2024-03-05T12:00:00", 2024012, 10, true},  {"2024-03-01T08:00:00", 2024012, 10, true},
        {"2024-02-28T23:59:59", 2024012, 10, false}, {"2024-03-10T18:00:01", 2024012, 10, false},
        {"2024-03-05T12:00:00", 2024012, 20, false}, {"2024-03-05T12:00:00", 2024021, 10, false},
    };
    for (const auto& c : casos) {
        const QDateTime agora = QDateTime::fromString(QLatin1String(c.agora), Qt::ISODate);
        // The clock is replaced for one call and put back straight after it, so the window's other
        // work does not see the false time.
        auto anterior = db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(agora));
        EXPECT_EQ(janela->EventoAcademico(c.periodo, c.orgao), c.corre) << c.agora;
        db::Clock::setInstance(std::move(anterior));
    }
    // The window's own version takes no connection; it works on the one the window was opened
    // with.
    EXPECT_EQ(janela->MaximoDaColuna(QStringLiteral("EVENTOACADEMICO"),
                                     QStringLiteral("CodPeriodoLetivo")),
              2024012);
}

#include "formancestral_test.moc"
