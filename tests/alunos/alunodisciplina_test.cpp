/*
 * Drives the windows that enrol special, post-doctoral and sandwich students through the main
 * window's actions, then checks the messages said, the form's state and the rows stored. A fixture
 * fills the database, fixes the clock and answers dialogs from a queue of scripts, so a script has
 * to be queued before the action or button that opens its dialog. Messages are fetched with
 * novasMensagens, which tests also call with the result ignored, so that the next check sees just
 * what the step under test said. The helpers find the open form again through janela() on each
 * use, so tests with several cases close one window before opening the next. A derived fixture
 * repeats saves while the PostgreSQL session is lost.
 */
#include "alunos/formalunodisciplina.h"
#include "alunos/janelas.h"
#include "frame/direitos.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/programend.h"
#include "tests/alunos/pessoanova.h"
#include "tests/alunos/textos.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"
#include "tests/support/falhasimulada.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
namespace {

using alunos::TFormAlunoDisciplina;

using alunostest::u8;

// The boxes' texts, readable where a check fails.
std::string textos(const QStringList& mensagens)
{
    // An empty list gives an empty string, which is how the checks for "nothing was said" are
    // written.
    return mensagens.join(QStringLiteral(" | ")).toStdString();
}

// One window of each kind: its action, its code, its object name.
struct Janela
{
    // Names the action both for principal->acao in SetUp and for aciona, which opens the window's
    // search.
    const char* acao;
    // The code under which the rights of this window are granted, as in tudo(codigo).
    const char* codigo;
    // Expected as the form's objectName, and used to label the rounds of several loops.
    const char* nome;
    // The caption up to the person's code. It holds accents, so it is decoded with u8, while the
    // other members go through fromLatin1.
    const char* prefixo;
};
// The tests tell the kinds apart by address, as in c.janela == &kSanduiche, so cases must point at
// these objects and not at copies.
const Janela kEspecial{"ActionAlunoEspecial", "pg0002", "FormAlunoEspecial", "Aluno Especial: "};
const Janela kPosDoutorado{"ActionAlunoPosDoutorado", "pg0172", "FormAlunoPosDoutorado",
                           "Aluno Pós-Doutorado: "};
const Janela kSanduiche{"ActionAlunoSanduiche", "pg0191", "FormAlunoSanduiche",
                        "Aluno Sanduíche: "};

// Units 10 and 20 with programs 1 and 2 (first period 2025/1); persons with
// enrolment rows: 601 special, 602 post-doctoral, 603 sandwich (and a later
// post-doctoral row), all in unit 10, and 604 post-doctoral in unit 20.
class AlunoDisciplinaTest : public janelatest::JanelaTest
{
protected:
    // The base set-up goes first because everything after it works on the inherited main window
    // and databases. The order of the inserts matters too: units before programs, persons before
    // their ALUNO and enrolment rows.
    void SetUp() override
    {
        JanelaTest::SetUp();
        alunos::RegistraJanelas(*principal);
        // A disabled QAction does not fire, so the three are enabled here by hand.
        for (const Janela* j : {&kEspecial, &kPosDoutorado, &kSanduiche})
            principal->acao(QString::fromLatin1(j->acao))->setEnabled(true);
        // Tests start with a user of total scope; those about rights narrow this through
        // usuarioDaUnidade.
        principal->usuario.EscopoTotal = true;
        principal->usuario.CodPessoa = QStringLiteral("501");
        frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{1, QStringLiteral("H")}},
                                  {tudo("gerencia")});
        using namespace testsupport;
        // Unit 1 is the parent of 10 and 20, so it has to exist before them.
        insere(db, Unidade{.codigo = 1, .nome = u8("Universidade")});
        insere(
            db,
            Unidade{.codigo = 10, .nome = u8("PROGRAMA A"), .superior = 1, .nomeDeConsulta = true});
        insere(
            db,
            Unidade{.codigo = 20, .nome = u8("PROGRAMA B"), .superior = 1, .nomeDeConsulta = true});
        // The external institution needs a row in both tables. The sandwich tests pick it by code
        // 9001 as the institution of origin.
        exec(u8("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, AmbitoOrgao) VALUES "
                "(9001, 'Universidade do Vale Azul', 'E')"));
        exec(u8("INSERT INTO ADMINI.ORGAOEXTERNO (CodOrgao) VALUES (9001)"));
        // The period's code is the year times 100 plus its order: 2025 and 1 give 202501, and the
        // last one made is 202702. Tests pick periods by this code.
        for (int ano : {2025, 2026, 2027})
            for (int ordem : {1, 2})
                exec(u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
                        "OrdemPeriodo) VALUES (%1, %2, 'S', %3)")
                         .arg(ano * 100 + ordem)
                         .arg(ano)
                         .arg(ordem));
        insere(db, Programa{.codigo = 1, .orgao = 10});
        insere(db, Programa{.codigo = 2, .orgao = 20});
        // There is no WHERE, so both programs get 202501 as their first period; it has to run
        // after both inserts.
        exec(u8("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 202501"));
        // Level 2 is the one the sandwich tests choose as the level of origin, and the level of
        // the regular course that some tests insert.
        exec(
            u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
               "AmbitoNivelCursoPG) VALUES (1, 'Doutorado', 'S'), (2, 'Mestrado Acadêmico', 'S')"));
        exec(u8("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna) VALUES "
                "(1, 'Otávio Leme')"));
        insere(db, Pessoa{.codigo = 501, .nome = u8("Usuária")});
        // Each person also gets NomeConsulta, filled from the name, and an ALUNO row. The four
        // ALUNO rows made here are the base that NewPersonIsSavedWithItsFirstRowOrNotAtAll counts
        // against.
        for (const auto& [codigo, nome] :
             {std::pair{601, "ANA ESPECIAL"}, std::pair{602, "BRUNO POS"},
              std::pair{603, "CARLA SANDUICHE"}, std::pair{604, "DANIEL OUTRO"}}) {
            insere(db, Pessoa{.codigo = codigo, .nome = u8(nome)});
            exec(u8("UPDATE ADMINI.PESSOA SET NomeConsulta = NomePessoa WHERE CodPessoa = %1")
                     .arg(codigo));
            exec(u8("INSERT INTO ALUNO (CodPessoa) VALUES (%1)").arg(codigo));
        }
        // Kind '1' is special, '4' post-doctoral and '5' sandwich. These five rows are a fixed
        // base: tests count them, and choose new dates to fall inside or outside their ranges, so
        // changing one can turn a refusal into a save.
        registro(601, 1, "1", 10, QDate(2026, 3, 1), QDate(2026, 7, 31));
        registro(602, 1, "4", 10, QDate(2025, 3, 1), QDate(2026, 2, 28));
        registro(603, 1, "5", 10, QDate(2026, 3, 1), QDate(2026, 12, 20));
        registro(603, 2, "4", 10, QDate(2027, 1, 1), QDate(2027, 6, 30));
        registro(604, 1, "4", 20, QDate(2026, 3, 1), QDate(2026, 12, 20));
    }

    // Inserts straight into the table, past the windows and their checks. The caller gives the
    // sequence number, which has to be new for that person. The first period is 202601 whatever
    // the dates are, even for 602, whose row starts in 2025.
    void registro(int pessoa, int seq, const char* tipo, int orgao, const QDate& inicio,
                  const QDate& fim)
    {
        db::exec(db,
                 u8("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, "
                    "CodTipoVinculo, DataInicio, DataFim, PeriodoLetivoInicio, CodOrgao, "
                    "NrSemestres) VALUES (:P, :S, :T, :I, :F, 202601, :O, 0)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("S"), seq},
                  {QStringLiteral("T"), u8(tipo)},
                  {QStringLiteral("I"), inicio},
                  {QStringLiteral("F"), fim},
                  {QStringLiteral("O"), orgao}});
    }

    // The first of the three flags is the insert right, the one NovoNeedsTheInsertRight sets to
    // false.
    static frame::Permissao tudo(const char* codigo)
    {
        return {QString::fromLatin1(codigo), true, true, true};
    }

    // A user of unit 10's office with the rights given.
    void usuarioDaUnidade(const QList<frame::Permissao>& permissoes)
    {
        // Both flags have to be cleared, or the user would keep a wider reach than the unit given
        // below.
        principal->usuario.Gerencia = false;
        principal->usuario.EscopoTotal = false;
        principal->usuario.Permissoes = permissoes;
        // SetUp already made this table with unit 1's scope, so it is dropped before being made
        // again for unit 10. Loops may call this helper once a round for the same reason.
        db::execIgnoringError(principalDb, QStringLiteral("DROP TABLE DIREITOSORGAOPG"));
        frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{10, QStringLiteral("E")}},
                                  permissoes);
    }

    // The person picked in the action's search (typed when nothing is listed
    // as it opens); `listados` receives the persons listed when it opened.
    TFormAlunoDisciplina* abre(const Janela& j, qlonglong codigo, const char* nome,
                               QList<qlonglong>* listados = nullptr)
    {
        // Queued before aciona, since the search runs while the action is handled. The script
        // holds the bare pointers nome and listados, which stay valid because the dialog is over
        // before this method returns.
        dialogos->addScript([codigo, nome, listados](QDialog& d) {
            auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            db::DataSet& linhas = *grade->dataSource()->dataSet();
            // Only what the search shows by itself is recorded, before any name is typed. The walk
            // leaves the cursor at the end, so the person is afterwards chosen by code and not by
            // position.
            if (listados && linhas.isActive())
                for (linhas.first(); !linhas.eof(); linhas.next())
                    listados->append(linhas.field(QStringLiteral("CodPessoa")).asInteger());
            // With nothing listed there is no row to choose, so the name is searched for first.
            if (!linhas.isActive() || linhas.isEmpty()) {
                d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(u8(nome));
                d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            }
            escolheNaPesquisa(d, QStringLiteral("CodPessoa"), codigo);
        });
        aciona(j.acao);
        voltaDoDialogo();
        // Null when no window came up, which callers check with ASSERT_NE before using any
        // control.
        return janela();
    }

    TFormAlunoDisciplina* janela() const
    {
        // Returns the first enrolment form among the MDI children, whichever kind it is. With two
        // open it could return the wrong one, so a window is closed before the next is opened.
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* j = qobject_cast<TFormAlunoDisciplina*>(sub->widget()))
                return j;
        // Tests also use the null result as proof that a window was refused or has closed.
        return nullptr;
    }

    // Finds a control of the open form by object name and type, a plain QLineEdit unless another
    // type is asked for. A window must be open, as janela() is dereferenced unchecked.
    template <class T = QLineEdit> T* controle(const char* nome) const
    {
        T* c = janela()->findChild<T*>(QString::fromLatin1(nome));
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so
        // do not compile in a function that returns one.
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    // The page shown matters to the actions as well as to the eye: ActionAlterar right after abre
    // edits the person, but after mostra("TabSheetIngresso") it edits the enrolment row.
    void mostra(const char* pagina)
    {
        janela()->PageControlAluno()->setCurrentWidget(controle<QWidget>(pagina));
    }

    static void digita(QLineEdit* edit, const QString& texto)
    {
        testsupport::digitaSobre(edit, texto);
    }

    // A picker's button, the row whose field holds the value chosen.
    void escolhe(const char* botao, const char* campo, const QVariant& valor)
    {
        // Queued before the click that opens the picker. The value is captured by copy, and the
        // row is found by the field's content, so the order of the picker's list does not matter.
        dialogos->addScript([campo, valor](QDialog& d) {
            escolheNaPesquisa(d, QString::fromLatin1(campo), valor);
        });
        controle<QToolButton>(botao)->click();
        voltaDoDialogo();
    }

    // Novo on "Registros" with the dates typed and program 1 (unit 10) and
    // the period chosen.
    void novoRegistro(const QString& inicio, const QString& fim, int periodo = 202701)
    {
        // The page of the rows must be in front before Novo, so that a row is added and not a
        // person.
        mostra("TabSheetIngresso");
        aciona("ActionNovo");
        ASSERT_EQ(janela()->Estado(), frame::EstadoForm::Inclusao);
        // The dates are typed as given, even when they are wrong: PostDoctoralRowChecks passes an
        // end before the start. Nothing is saved here, so the caller decides when the checks run.
        digita(controle("DBDateEditInicio"), inicio);
        digita(controle("DBDateEditFim"), fim);
        escolhe("BotaoPrograma", "CodOrgao", 10);
        escolhe("BotaoPeriodo", "CodPeriodoLetivo", periodo);
        // Filling the fields must say nothing by itself; the checks of the row belong to the save.
        EXPECT_EQ(textos(novasMensagens()), std::string());
        // Reads the form's dataset and not the control, to show that the picker's choice reached
        // the row that will be saved.
        EXPECT_EQ(
            janela()->QueryDisciplina.field(QStringLiteral("PeriodoLetivoInicio")).asInteger(),
            periodo);
    }

    // Paula, asked for as new in the special window's search, typed with a
    // first row from 01/03/2027 to 30/06/2027 in program 1; not saved yet.
    void digitaNovaPessoa()
    {
        // The reference rows go in before the window opens, as value 1 is picked below for both
        // civil state and schooling.
        testsupport::insereReferenciasPessoa(db);
        // Queues the answers that ask for a new person, so it has to come before the action that
        // opens the search.
        alunostest::PedeNovaPessoa(*dialogos);
        aciona("ActionAlunoEspecial");
        voltaDoDialogo();
        TFormAlunoDisciplina* j = janela();
        ASSERT_NE(j, nullptr) << novasMensagens().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(j->Estado(), frame::EstadoForm::Inclusao);
        // The person has no code before the first save, so nothing stands between the prefix's
        // space and " - ". After the save the same caption carries the code.
        EXPECT_EQ(j->windowTitle(), u8("Aluno Especial:  - Paula Nova Lima"));
        controle<ui::DBRadioGroup>("DBRadioGroupSexo")->button(0)->click();
        escolhe("BotaoEstadoCivil", "EstadoCivil", 1);
        escolhe("BotaoEscolaridade", "Escolaridade", 1);
        mostra("TabSheetEnd");
        digita(controle("DBEditLogradouro"), u8("Rua Nova"));
        digita(controle("DBEditCidade"), u8("Qorva"));
        mostra("TabSheetIngresso");
        digita(controle("DBDateEditInicio"), u8("01/03/2027"));
        digita(controle("DBDateEditFim"), u8("30/06/2027"));
        escolhe("BotaoPrograma", "CodOrgao", 10);
        escolhe("BotaoPeriodo", "CodPeriodoLetivo", 202701);
        // Drops whatever was said while typing, so that the caller's next check sees the save's
        // messages alone.
        novasMensagens();
    }

    int registros(int pessoa)
    {
        // Counts rows of every kind, including those the open window does not list.
        return count(u8("SELECT COUNT(*) FROM ALUNODISCIPLINAPG WHERE CodPessoa = %1").arg(pessoa));
    }

    // Today is 15/06/2026 in these tests: the first rows of 601, 603 and 604 are running, 602's
    // ended on 28/02/2026 and 603's second has not begun. Being a member, the clock is in place
    // before SetUp runs.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
    // Dialogs take their scripts in the order queued, so a flow that opens two dialogs needs two
    // scripts in that order.
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
};

// Each action lists the persons with rows of its kind in the user's units,
// and its window's caption names the kind, the code and the name.
TEST_F(AlunoDisciplinaTest, ActionsListTheirKindInTheUsersUnits)
{
    const struct
    {
        const Janela* janela;
        qlonglong pessoa;
        const char* nome;
    } casos[] = {{&kEspecial, 601, "ANA ESPECIAL"},
                 {&kPosDoutorado, 602, "BRUNO POS"},
                 {&kSanduiche, 603, "CARLA SANDUICHE"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.janela->nome);
        // The user gets the right of this round's window alone, so each search has to work without
        // the rights of the other two.
        usuarioDaUnidade({tudo(c.janela->codigo)});
        QList<qlonglong> listados;
        TFormAlunoDisciplina* j = abre(*c.janela, c.pessoa, c.nome, &listados);
        ASSERT_NE(j, nullptr);
        // 603's later post-doctoral row is unit 10's too; 604 is unit 20's.
        const QList<qlonglong> esperados =
            c.janela == &kPosDoutorado ? QList<qlonglong>{602, 603} : QList<qlonglong>{c.pessoa};
        // The order of the list is not under test, and comparing QLists depends on order.
        std::sort(listados.begin(), listados.end());
        EXPECT_EQ(listados, esperados);
        EXPECT_EQ(j->objectName(), QString::fromLatin1(c.janela->nome));
        // For the first case this is "Aluno Especial: 601 - ANA ESPECIAL".
        EXPECT_EQ(j->windowTitle(), u8(c.janela->prefixo) + QString::number(c.pessoa) +
                                        QStringLiteral(" - ") + u8(c.nome));
        // The form sits inside an MDI subwindow, and it is the subwindow that has to be closed.
        // Left open, it would be the one janela() finds in the next round.
        j->parentWidget()->close();
        settle();
    }
}

// A page whose code the group may not enter is not shown.
TEST_F(AlunoDisciplinaTest, NeedsTabFollowsItsOwnCode)
{
    for (const bool necessidades : {false, true}) {
        SCOPED_TRACE(necessidades);
        // These rights are the same in both rounds; pg0172 is the window's own code. Only pg0174
        // changes, so a difference in the tabs can come from nothing else.
        QList<frame::Permissao> direitos{tudo("pg0172"), tudo("pg0173"), tudo("pg0175")};
        if (necessidades)
            direitos << tudo("pg0174");
        usuarioDaUnidade(direitos);
        TFormAlunoDisciplina* j = abre(kPosDoutorado, 602, "BRUNO POS");
        ASSERT_NE(j, nullptr);
        QTabWidget* abas = j->PageControlAluno();
        // The page is still in the tab widget when it may not be entered; its tab is hidden, so
        // indexOf finds it in both rounds.
        EXPECT_EQ(abas->isTabVisible(abas->indexOf(controle<QWidget>("TabSheetNecessidades"))),
                  necessidades);
        // Visible in both rounds, which shows that the missing right hides one page and not all of
        // them.
        EXPECT_TRUE(abas->isTabVisible(abas->indexOf(controle<QWidget>("TabSheetIngresso"))));
        j->parentWidget()->close();
        settle();
    }
}

// "Novo" of each search asks the insert right before anything else.
TEST_F(AlunoDisciplinaTest, NovoNeedsTheInsertRight)
{
    for (const Janela* j : {&kEspecial, &kPosDoutorado, &kSanduiche}) {
        SCOPED_TRACE(j->nome);
        // Only the insert flag is off. The search must still open, as the refusal has to come from
        // its Novo button.
        usuarioDaUnidade({frame::Permissao{QString::fromLatin1(j->codigo), false, true, true}});
        dialogos->addScript(
            [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("SBNovo"))->click(); });
        novasMensagens();
        aciona(j->acao);
        voltaDoDialogo();
        // The text is compared whole, so a second message, such as the sandwich reminder, would
        // fail the check: the right is asked before it.
        EXPECT_EQ(textos(novasMensagens()),
                  textos(QStringList{u8("Operação não permitida para usuário!")}));
        EXPECT_EQ(janela(), nullptr);
    }
}

// Before a new sandwich student the office is reminded to register the
// origin institution first, and whom to ask; a person search closed without
// a choice closes the new window.
TEST_F(AlunoDisciplinaTest, SandwichNovoNamesTheRegistrationContact)
{
    // The contact is held outside the fixture and would outlast this test, so the value found is
    // kept here and put back at the end.
    const QString contato = alunos::ContatoCadastroExterno();
    alunos::DefineContatoCadastroExterno(QStringLiteral("cadastro@exemplo.br"));
    // The first script answers the students' search with Novo, the second closes the person search
    // that follows without a choice.
    dialogos->addScript(
        [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("SBNovo"))->click(); });
    dialogos->addScript([](QDialog& d) { d.reject(); });
    novasMensagens();
    aciona(kSanduiche.acao);
    voltaDoDialogo();
    EXPECT_EQ(textos(novasMensagens()),
              textos({u8("Antes de incluir verifique se a instituição de origem do aluno consta "
                         "no cadastro de instituições externas!\n(CADASTRO - INSTITUIÇÃO "
                         "EXTERNA)\n\nSe não constar, solicite cadastramento para "
                         "cadastro@exemplo.br!")}));
    // Exactly the two scripted dialogs ran: the reminder did not stop the flow before the person
    // search.
    EXPECT_EQ(dialogos->ran().size(), 2);
    EXPECT_EQ(janela(), nullptr);
    alunos::DefineContatoCadastroExterno(contato);
}

// The post-doctoral row's checks: the end after the start; an empty
// project only said.
TEST_F(AlunoDisciplinaTest, PostDoctoralRowChecks)
{
    ASSERT_NE(abre(kPosDoutorado, 602, "BRUNO POS"), nullptr);
    // The end is a month before the start, and the project is left empty on purpose.
    novoRegistro(u8("01/03/2027"), u8("01/02/2027"));
    novasMensagens();
    aciona("ActionSalvar");
    // Both messages come from one save, the project's first. Only the date stops the save, as the
    // second try shows.
    EXPECT_EQ(textos(novasMensagens()),
              textos(QStringList({u8("Projeto não esta preenchido!"),
                                  u8("Data de fim deve ser maior que data de início!")})));
    // Still only the row that SetUp made.
    EXPECT_EQ(registros(602), 1);
    // The refused row is still being inserted with all its fields, so correcting the end is
    // enough. The empty project is mentioned again, but this time the row is stored.
    digita(controle("DBDateEditFim"), u8("28/02/2029"));
    aciona("ActionSalvar");
    EXPECT_EQ(textos(novasMensagens()), textos(QStringList{u8("Projeto não esta preenchido!")}));
    // The new row follows 602's first as number 2, takes its kind from the window and its unit
    // from the program chosen.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNODISCIPLINAPG WHERE CodPessoa = 602 AND "
                       "NrSeqAlunoDisciplinaPG = 2 AND CodTipoVinculo = '4' AND CodOrgao = 10 "
                       "AND PeriodoLetivoInicio = 202701")),
              1);
    EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Navegando);
}

// A sandwich row may not overlap another sandwich row of the person, only
// rows of other kinds; it needs the origin institution and level, not the
// origin supervisor.
TEST_F(AlunoDisciplinaTest, SandwichRowChecks)
{
    ASSERT_NE(abre(kSanduiche, 603, "CARLA SANDUICHE"), nullptr);
    // 01/06 to 30/09/2026 lies inside the person's sandwich row of 01/03 to 20/12/2026.
    // Institution and level are filled in, so the overlap is the only reason left to refuse.
    novoRegistro(u8("01/06/2026"), u8("30/09/2026"), 202602);
    escolhe("BotaoInstituicaoOrigem", "CodOrgao", 9001);
    escolhe("BotaoNivelOrigem", "CodNivelCursoPG", 2);
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(textos(novasMensagens()),
              textos(QStringList{u8("Já existe registro ativo neste período!")}));
    // The refused row is still being inserted; it is given up so that the next Novo starts from
    // browsing.
    aciona("ActionCancelar");

    // Over the person's post-doctoral row: no overlap; the level missing.
    novoRegistro(u8("01/02/2027"), u8("30/05/2027"));
    escolhe("BotaoInstituicaoOrigem", "CodOrgao", 9001);
    aciona("ActionSalvar");
    EXPECT_EQ(textos(novasMensagens()),
              textos(QStringList{u8("Campo 'Nível do Curso' de Origem não pode ser nulo.")}));
    // Only the missing level is added, as the refused row kept everything else typed.
    escolhe("BotaoNivelOrigem", "CodNivelCursoPG", 2);
    aciona("ActionSalvar");
    EXPECT_EQ(textos(novasMensagens()), textos(QStringList()));
    // SetUp's sandwich row has no institution of origin, so the only row that can match is the one
    // just saved. The empty supervisor shows that this field is optional.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNODISCIPLINAPG WHERE CodPessoa = 603 AND "
                       "CodTipoVinculo = '5' AND InstituicaoOrigem = 9001 AND "
                       "CodNivelCursoPGOrigem = 2 AND OrientadorOrigem IS NULL")),
              1);
}

// A regular course of the person running on the start refuses the row: for
// a post-doctoral row any course not left before it, for a sandwich row one
// left on or after the start, whichever of the person's courses it is.
TEST_F(AlunoDisciplinaTest, RunningRegularCourseRefusesTheRow)
{
    using namespace testsupport;
    insere(db,
           Curso{.codigo = 100, .nome = u8("Mestrado A"), .programa = 1, .nivel = 2, .orgao = 10});
    // Registration type 5 gives the situation DESLIGADO; a row of this type below is what marks a
    // course as left.
    exec(u8("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, SitAluDecorrenteRegistro) VALUES "
            "(5, 'DESLIGADO')"));
    const QString ativo = u8("Aluno ativo nessa data!");
    // All new rows start on 01/03/2027. A sandwich row is accepted beside a course with no exit
    // but refused when another course was left on 10/01/2028, after the start. A post-doctoral row
    // is refused by the course with no exit alone, after the usual remark on the project.
    const struct
    {
        const Janela* janela;
        qlonglong pessoa;
        const char* nome;
        bool saiuDepois; // a second course, left after the new row's start
        QStringList mensagens;
    } casos[] = {
        {&kSanduiche, 603, "CARLA SANDUICHE", false, {}},
        {&kSanduiche, 603, "CARLA SANDUICHE", true, {ativo}},
        {&kPosDoutorado, 602, "BRUNO POS", false, {u8("Projeto não esta preenchido!"), ativo}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.janela->nome);
        // The rounds share one database. Exit rows name their course by person and sequence
        // number, so they are deleted before the courses.
        exec(u8("DELETE FROM REGISTROALUNOPG"));
        exec(u8("DELETE FROM ALUNOCURSOPG"));
        // The first round saves a sandwich row with these same dates. If it stayed, the second
        // round would meet an overlap as well, and not just the running course.
        exec(u8("DELETE FROM ALUNODISCIPLINAPG WHERE DataInicio = '2027-03-01'"));
        // A course without an exit, then (maybe) one left in 2028.
        exec(u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso) "
                "VALUES (%1, 1, 100, '2020-03-01')")
                 .arg(c.pessoa));
        if (c.saiuDepois) {
            exec(u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                    "DataIngresso) VALUES (%1, 2, 100, '2024-03-01')")
                     .arg(c.pessoa));
            // Ties the exit to course 2. Course 1 keeps no exit, so the check has to look beyond
            // the person's first course.
            exec(u8("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                    "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio) VALUES (%1, 2, 1, 5, "
                    "'2028-01-10')")
                     .arg(c.pessoa));
        }
        ASSERT_NE(abre(*c.janela, c.pessoa, c.nome), nullptr);
        novoRegistro(u8("01/03/2027"), u8("30/06/2027"));
        // Without the origin fields a sandwich row would be refused for a reason that is not under
        // test here.
        if (c.janela == &kSanduiche) {
            escolhe("BotaoInstituicaoOrigem", "CodOrgao", 9001);
            escolhe("BotaoNivelOrigem", "CodNivelCursoPG", 2);
        }
        novasMensagens();
        aciona("ActionSalvar");
        EXPECT_EQ(textos(novasMensagens()), textos(c.mensagens));
        // Refused, the row stays typed; else it is saved.
        EXPECT_EQ(janela()->Estado() == frame::EstadoForm::Navegando, !c.mensagens.contains(ativo));
        // A refused row is given up first, so that the window closes from browsing with nothing
        // left unsaved.
        if (janela()->Estado() != frame::EstadoForm::Navegando)
            aciona("ActionCancelar");
        janela()->parentWidget()->close();
        settle();
    }
}

// The special window lists every kind and changes a row without changing its
// kind; the post-doctoral window stores a changed start.
TEST_F(AlunoDisciplinaTest, ChangedRowsKeepTheirKindAndStoreTheirStart)
{
    // Gives the special student a post-doctoral row too, so that one window has rows of two kinds
    // to list.
    registro(601, 2, "4", 10, QDate(2027, 1, 1), QDate(2027, 6, 30));
    ASSERT_NE(abre(kEspecial, 601, "ANA ESPECIAL"), nullptr);
    mostra("TabSheetIngresso");
    // Refers to a member of the form, so it must not be used once the window is closed below.
    db::DataSet& linhas = janela()->QueryDisciplina;
    EXPECT_EQ(linhas.recordCount(), 2);
    // ActionAlterar works on the current row, so the post-doctoral one is made current first.
    ASSERT_TRUE(linhas.locate(QStringLiteral("NrSeqAlunoDisciplinaPG"), 2));
    aciona("ActionAlterar");
    digita(controle("DBDateEditFim"), u8("31/07/2027"));
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(textos(novasMensagens()), textos(QStringList()));
    // Still '4': the special window, whose own new rows get '1', did not stamp its kind on the row
    // it changed.
    EXPECT_EQ(db::selectValue(db, u8("SELECT CodTipoVinculo FROM ALUNODISCIPLINAPG WHERE "
                                     "CodPessoa = 601 AND NrSeqAlunoDisciplinaPG = 2"))
                  .toString(),
              QStringLiteral("4"));
    janela()->parentWidget()->close();
    settle();

    ASSERT_NE(abre(kPosDoutorado, 602, "BRUNO POS"), nullptr);
    mostra("TabSheetIngresso");
    aciona("ActionAlterar");
    digita(controle("DBDateEditInicio"), u8("01/04/2025"));
    aciona("ActionSalvar");
    // The remark on the empty project comes with changes as well as new rows, and does not stop
    // the save.
    EXPECT_EQ(textos(novasMensagens()), textos(QStringList{u8("Projeto não esta preenchido!")}));
    EXPECT_EQ(db::selectValue(db, u8("SELECT DataInicio FROM ALUNODISCIPLINAPG WHERE "
                                     "CodPessoa = 602 AND NrSeqAlunoDisciplinaPG = 1"))
                  .toDate(),
              QDate(2025, 4, 1));
}

// A new person typed in the person search is saved with ALUNO and its first
// row in one save: a failed row insert keeps none of them in the database,
// and everything typed stays in the open window, so that Salvar, once the
// cause is gone, saves them.
TEST_F(AlunoDisciplinaTest, NewPersonIsSavedWithItsFirstRowOrNotAtAll)
{
    // Makes inserts into ALUNODISCIPLINAPG fail for as long as the object lives. It is held by
    // pointer so that the cause can be removed halfway through the test.
    auto defeito = std::make_unique<testsupport::FalhaAoInserir>(
        principalDb, QStringLiteral("ALUNODISCIPLINAPG"));
    // An ASSERT that fails inside a helper leaves only the helper; this wrapper ends the test too,
    // before a missing window is used.
    ASSERT_NO_FATAL_FAILURE(digitaNovaPessoa());
    TFormAlunoDisciplina* j = janela();
    aciona("ActionSalvar");
    const QString nova = u8("FROM ADMINI.PESSOA WHERE NomePessoa = 'Paula Nova Lima'");
    // Only part of the text is looked for, as the message may carry more than this sentence.
    EXPECT_NE(textos(novasMensagens()).find("Não foi possível realizar Salvamento!"),
              std::string::npos);
    EXPECT_EQ(count(u8("SELECT COUNT(*) ") + nova), 0);
    // Four students and five enrolment rows are what SetUp made, so no part of the failed save
    // remained.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNO")), 4);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNODISCIPLINAPG")), 5);
    // The pointer is the same one as before the save: the window was neither closed nor replaced.
    ASSERT_EQ(janela(), j);
    EXPECT_EQ(j->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_EQ(controle("DBDateEditInicio")->text(), u8("01/03/2027"));
    EXPECT_EQ(controle("DBDateEditFim")->text(), u8("30/06/2027"));
    EXPECT_EQ(controle("DBEditNome")->text(), u8("Paula Nova Lima"));
    EXPECT_EQ(controle("DBEditCidade")->text(), u8("Qorva"));

    defeito.reset();
    // Nothing is typed again, so this save can only succeed with what the window kept after the
    // failure.
    aciona("ActionSalvar");
    EXPECT_EQ(textos(novasMensagens()), textos(QStringList()));
    // The code is not known before the save, so it is read back by the name. A missing row would
    // give 0, which the next line refuses.
    const qlonglong codigo = db::selectValue(db, u8("SELECT CodPessoa ") + nova).toLongLong();
    ASSERT_GT(codigo, 0);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNO WHERE CodPessoa = %1").arg(codigo)), 1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNODISCIPLINAPG WHERE CodPessoa = %1 AND "
                       "NrSeqAlunoDisciplinaPG = 1 AND CodTipoVinculo = '1'")
                        .arg(codigo)),
              1);
    EXPECT_EQ(db::selectValue(db, u8("SELECT DataInicio FROM ALUNODISCIPLINAPG WHERE CodPessoa = "
                                     "%1")
                                      .arg(codigo))
                  .toDate(),
              QDate(2027, 3, 1));
    // The caption now has the code that was missing while the person was being typed.
    EXPECT_EQ(janela()->windowTitle(), u8("Aluno Especial: %1 - Paula Nova Lima").arg(codigo));
    EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Navegando);
}

// The session ends at the first reading of a table once what Salvar wrote
// there is committed (PostgreSQL): the save is told as stored, once, and the
// window browses the person and the row saved, where the next change is saved.
class AlunoDisciplinaSessaoPerdidaTest : public AlunoDisciplinaTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up even when the test is then skipped. GTEST_SKIP in SetUp keeps
        // the test's body from running.
        AlunoDisciplinaTest::SetUp();
        if (testsupport::testEngine() != db::Engine::Postgres)
            GTEST_SKIP() << "a SQLite connection has no server session to lose";
    }

    // Saves while the session is lost on reading tabela, and expects the "stored" message and no
    // other. gravado is a query that gives true once the write is in the database. Callers fill in
    // the window but do not trigger ActionSalvar themselves.
    void salva(const char* tabela, const char* gravado)
    {
        EXPECT_EQ(textos(salvaPerdendoASessao(u8(tabela), u8(gravado))),
                  textos({salvosSemSessao()}));
    }

    // Checks that the window came back to the saved person and row, then proves it still works by
    // saving one more change. inicio is written dd/MM/yyyy, as the field shows it, and picks out
    // the row in the final query.
    void confereSalvo(qlonglong codigo, const char* nome, const char* inicio)
    {
        ASSERT_NE(janela(), nullptr);
        EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Navegando);
        EXPECT_EQ(janela()->windowTitle(), u8("Aluno Especial: %1 - %2").arg(codigo).arg(u8(nome)));
        EXPECT_EQ(controle("DBEditNome")->text(), u8(nome));
        mostra("TabSheetIngresso");
        EXPECT_EQ(controle("DBDateEditInicio")->text(), u8(inicio));
        // The enrolment page was shown above, so this edits the row and not the person.
        aciona("ActionAlterar");
        ASSERT_EQ(janela()->Estado(), frame::EstadoForm::Edicao);
        digita(controle("DBDateEditFim"), u8("31/12/2027"));
        aciona("ActionSalvar");
        EXPECT_EQ(textos(novasMensagens()), textos({}));
        EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Navegando);
        // Start and end are both matched, so a change stored on another of the person's rows would
        // not count. For 601 with two rows, just the one starting on inicio may end on 31/12/2027.
        EXPECT_EQ(db::selectValue(db,
                                  u8("SELECT COUNT(*) FROM ALUNODISCIPLINAPG WHERE CodPessoa = :P "
                                     "AND DataInicio = :I AND DataFim = '2027-12-31'"),
                                  {{QStringLiteral("P"), codigo},
                                   {QStringLiteral("I"),
                                    QDate::fromString(u8(inicio), QStringLiteral("dd/MM/yyyy"))}})
                      .toInt(),
                  1);
    }
};

TEST_F(AlunoDisciplinaSessaoPerdidaTest, ANewPersonWithItsFirstRowIsToldAsSaved)
{
    ASSERT_NO_FATAL_FAILURE(digitaNovaPessoa());
    salva("V_PESSOA",
          "SELECT COUNT(*) > 0 FROM ADMINI.PESSOA WHERE NomePessoa = 'Paula Nova Lima'");
    const QString nova = u8("FROM ADMINI.PESSOA WHERE NomePessoa = 'Paula Nova Lima'");
    // Exactly one person: the lost session must not have led to the same insert being made twice.
    ASSERT_EQ(count(u8("SELECT COUNT(*) ") + nova), 1);
    const qlonglong codigo = db::selectValue(db, u8("SELECT CodPessoa ") + nova).toLongLong();
    EXPECT_EQ(registros(int(codigo)), 1);
    confereSalvo(codigo, "Paula Nova Lima", "01/03/2027");
}

TEST_F(AlunoDisciplinaSessaoPerdidaTest, AChangedPersonIsToldAsSaved)
{
    testsupport::insereReferenciasPessoa(db);
    // SetUp gives 601 little more than a code and a name. The other personal fields are filled in
    // before the window reads them, so that the name is the only thing the test changes.
    exec(u8("UPDATE ADMINI.PESSOA SET EstadoCivil = 1, Escolaridade = 1, Sexo = 'F', Logradouro = "
            "'Rua das Flores', Cidade = 'Qorva', Nacionalidade = 'B', CPF = 52998224725, "
            "NrRegistroGeral = '12345', DataNascimento = '1990-05-10' WHERE CodPessoa = 601"));
    ASSERT_NE(abre(kEspecial, 601, "ANA ESPECIAL"), nullptr);
    aciona("ActionAlterar");
    digita(controle("DBEditNome"), u8("ANA MUDADA"));
    salva("V_PESSOA", "SELECT COUNT(*) > 0 FROM ADMINI.PESSOA WHERE NomePessoa = 'ANA MUDADA'");
    confereSalvo(601, "ANA MUDADA", "01/03/2026");
}

TEST_F(AlunoDisciplinaSessaoPerdidaTest, ANewRowIsToldAsSaved)
{
    ASSERT_NE(abre(kEspecial, 601, "ANA ESPECIAL"), nullptr);
    novoRegistro(u8("01/03/2027"), u8("30/06/2027"));
    // The table being watched is ALUNODISCIPLINAPG, so the stored rows are looked up under
    // ALUNODISCIPLINAPG_GUARDADA, both in this query and in the count after it.
    salva("ALUNODISCIPLINAPG", "SELECT COUNT(*) > 0 FROM ALUNODISCIPLINAPG_GUARDADA WHERE "
                               "CodPessoa = 601 AND NrSeqAlunoDisciplinaPG = 2");
    // SetUp's row and the new one: stored, and stored once.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNODISCIPLINAPG_GUARDADA WHERE CodPessoa = 601")),
              2);
    confereSalvo(601, "ANA ESPECIAL", "01/03/2027");
}

// Deleting a row asks first; the person stays a student (ALUNO) while any
// course link or enrolment row of any kind is left; the special window
// deletes the row's note with it.
TEST_F(AlunoDisciplinaTest, DeletedRowLeavesAlunoWhileThePersonIsStillAStudent)
{
    using namespace testsupport;
    insere(db,
           Curso{.codigo = 100, .nome = u8("Mestrado A"), .programa = 1, .nivel = 2, .orgao = 10});
    // Person 604 has one enrolment row, so after the delete this course link is the only thing
    // that keeps the ALUNO row.
    exec(u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso) VALUES "
            "(604, 1, 100)"));
    // The note belongs to 601's only row, the one deleted in the first round.
    exec(u8("INSERT INTO ANOTACAOPG (NrSeqAnotacao, CodPessoa, NrSeqAlunoDisciplinaPG, Anotacao) "
            "VALUES (1, 601, 1, 'nota')"));
    const struct
    {
        const Janela* janela;
        qlonglong pessoa;
        const char* nome;
        int aluno; // ALUNO rows of the person after the delete
    } casos[] = {{&kEspecial, 601, "ANA ESPECIAL", 0},
                 {&kPosDoutorado, 603, "CARLA SANDUICHE", 1}, // its sandwich row is left
                 {&kPosDoutorado, 604, "DANIEL OUTRO", 1}};   // a course link is left
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pessoa);
        ASSERT_NE(abre(*c.janela, c.pessoa, c.nome), nullptr);
        mostra("TabSheetIngresso");
        const int antes = registros(int(c.pessoa));
        // The same delete is tried twice: No must leave the row count as it was, Yes must lower it
        // by one.
        messages->answer(QMessageBox::No);
        novasMensagens();
        aciona("ActionExcluir");
        EXPECT_EQ(textos(novasMensagens()), textos({u8("Confirma deleção de registro?")}));
        EXPECT_EQ(registros(int(c.pessoa)), antes);
        messages->answer(QMessageBox::Yes);
        aciona("ActionExcluir");
        EXPECT_EQ(textos(novasMensagens()), textos({u8("Confirma deleção de registro?")}));
        EXPECT_EQ(registros(int(c.pessoa)), antes - 1);
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNO WHERE CodPessoa = %1").arg(c.pessoa)),
                  c.aluno);
        // Empty for 603 as well, although its sandwich row is still stored: the post-doctoral
        // window does not list that kind.
        EXPECT_TRUE(janela()->QueryDisciplina.isEmpty());
        janela()->parentWidget()->close();
        settle();
    }
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ANOTACAOPG")), 0);
}

// Closing with the person being changed asks; Cancel gives the change up.
TEST_F(AlunoDisciplinaTest, ClosingWithAnUnsavedPersonAsks)
{
    ASSERT_NE(abre(kEspecial, 601, "ANA ESPECIAL"), nullptr);
    // The person's page is in front after opening, so this edits the person, which the close
    // question is about.
    aciona("ActionAlterar");
    ASSERT_EQ(janela()->Estado(), frame::EstadoForm::Edicao);
    digita(controle("DBEditNome"), u8("ANA MUDADA"));
    novasMensagens();
    // Cancel does not keep the window open here: it closes, and the new name is dropped.
    messages->answer(QMessageBox::Cancel);
    janela()->parentWidget()->close();
    settle();
    EXPECT_EQ(textos(novasMensagens()),
              textos(QStringList{u8("Existem dados não salvos na Pessoa! Deseja salvar?")}));
    EXPECT_EQ(janela(), nullptr);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ADMINI.PESSOA WHERE NomePessoa = 'ANA ESPECIAL'")), 1);
}

// "Sim" to the close question over a birth date the field refuses, by each
// way a window is closed: the refusal is said, the close is refused, the
// program goes on and the window stays in its edit with what was typed.
TEST_F(AlunoDisciplinaTest, ASaveRefusedOnClosingKeepsTheWindowAndWhatWasTyped)
{
    // The three ways share one window, opened before the loop. Each round therefore starts from
    // what the refused close before it left, and any loss would show in the next checks.
    const struct
    {
        const char* como;
        std::function<void()> fecha;
    } casos[] = {
        {"close button", [this] { janela()->parentWidget()->close(); }},
        {"Fechar Todas Janelas", [this] { fechaTodasJanelas(); }},
        {"leaving the program", [this] { principal->close(); }},
    };
    ASSERT_NE(abre(kEspecial, 601, "ANA ESPECIAL"), nullptr);
    aciona("ActionAlterar");
    ASSERT_EQ(janela()->Estado(), frame::EstadoForm::Edicao);
    digita(controle("DBEditNome"), u8("ANA MUDADA"));
    // Typed without separators; the field shows 30/02/2001, a day that does not exist.
    digita(controle("DBDateEditNascimento"), u8("30022001"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        novasMensagens();
        messages->answer(QMessageBox::Yes);
        c.fecha();
        settle();
        const QStringList ditas = novasMensagens();
        // ASSERT, because first() and last() below need a list that is not empty. The two messages
        // are the question and then the refusal.
        ASSERT_EQ(ditas.size(), 2) << textos(ditas);
        EXPECT_EQ(ditas.first(), u8("Existem dados não salvos na Pessoa! Deseja salvar?"));
        EXPECT_TRUE(ditas.last().contains(u8("30/02/2001"))) << textos(ditas);
        // This matters most for the last way: a refused save must call off the end of the whole
        // program, not only the closing of the one window.
        EXPECT_TRUE(principal->isVisible());
        EXPECT_FALSE(ui::ProgramEnd::instance().isTerminating());
        ASSERT_NE(janela(), nullptr);
        EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Edicao);
        EXPECT_EQ(controle("DBEditNome")->text(), u8("ANA MUDADA"));
        EXPECT_EQ(controle("DBDateEditNascimento")->text(), u8("30/02/2001"));
    }
    // After three answers of Yes the stored name is still the old one, so no part of the person
    // was saved.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ADMINI.PESSOA WHERE NomePessoa = 'ANA ESPECIAL'")), 1);
}

} // namespace
