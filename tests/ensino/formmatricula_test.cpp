/*
 * Drives the enrolment windows through the main window's actions, as a user does, and checks their
 * layout, their messages, what each window's frame keeps and which rows a save leaves. The tests
 * share the rows inserted at set-up and a clock fixed at 2009-07-20 10:00. A search dialog is
 * answered by a script queued before the click that opens it, and message boxes are collected, so
 * a test empties the collection before the step it checks. The list tests build on the first
 * fixture: they add class offerings and pick course, period and student in that order, because the
 * student search refuses without a period.
 */
#include "ensino/formmatricula.h"
#include "ensino/frameselecaoatividades.h"
#include "ensino/janelas.h"
#include "frame/biblioteca.h"
#include "frame/direitos.h"
#include "platform/report/report.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "platform/util/seam.h"
#include "tests/ensino/ensinofixture.h"
#include "tests/ensino/texto.h"
#include "tests/support/alcance.h"
#include "tests/support/bibliotecafake.h"
#include "tests/support/construtores.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"
#include "tests/support/passodologin.h"
#include "tests/support/perderesposta.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

using ensino::TFormMatricula;

// The boxes shown, readable in a failure.
std::string caixas(const QStringList& textos)
{
    // An empty list joins to an empty string, so a comparison with "" asserts that no box was
    // shown, and a failure prints the texts that were.
    return textos.join(QStringLiteral(" | ")).toStdString();
}

// The same text is expected when a period is chosen and when a save is refused. It is compared
// whole, line break included, so a change of wording in either place shows up here.
const QString kMensagemWeb =
    u8("Não é possível realizar matrícula!\nMatricula sendo realizada via WEB!");

// Two programs, Física (unit 200, program 1, course 10) and Química (unit
// 300, program 2, course 20), with semester periods from 2009 and monthly
// ones in 2020; Ana and Bruno study Física, Carla Química.
class FormMatriculaTest : public janelatest::JanelaTest
{
protected:
    // principal and db are inherited, so the base set-up comes before the first use of either.
    void SetUp() override
    {
        JanelaTest::SetUp();
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards and
        // the tests still need to queue scripts. setInstance hands back the runner it replaces,
        // which is kept so that TearDown can restore it.
        auto runner = std::make_unique<ui::ScriptedDialogRunner>();
        dialogs = runner.get();
        previo = ui::DialogRunner::setInstance(std::move(runner));
        ensino::RegistraJanelas(*principal);
        // Enabled directly, because this set-up creates no rights table that could grant them. The
        // restricted-user test creates one later, in its own body.
        for (const char* a :
             {"ActionMatriculaAlunoTurma", "ActionMatriculaAlunoEspecial", "ActionMatriculaCurso2"})
            principal->acao(QString::fromLatin1(a))->setEnabled(true);
        // Full scope is the default of these tests. The restricted-user test turns it off before
        // it opens a window.
        principal->usuario.EscopoTotal = true;

        // Two years of semesters make four periods, 2009/1 to 2010/2, and the months of 2020 make
        // twelve. The list counts of 4 and 12 expected further down come from these two lines.
        ensinotest::periodos(db, 'S', 2009, 2010);
        ensinotest::periodos(db, 'M', 2020, 2020);
        using namespace testsupport;
        // Rows go in from the referenced to the referring: units 200 and 300 name unit 1 as their
        // superior, the programs name those units, and the courses name both a program and its
        // unit.
        insere(db, Unidade{.codigo = 1, .nome = u8("Universidade")});
        insere(db, Unidade{.codigo = 200,
                           .nome = u8("Programa de Física"),
                           .superior = 1,
                           .nomeDeConsulta = true});
        insere(db, Unidade{.codigo = 300,
                           .nome = u8("Programa de Química"),
                           .superior = 1,
                           .nomeDeConsulta = true});
        insere(db, Programa{.codigo = 1, .orgao = 200});
        insere(db, Programa{.codigo = 2, .orgao = 300});
        // Without a WHERE both programs get 2009012, the code of 2009/1. The value decides which
        // kind of period a window lists: one test gives program 1 the code 2020016 instead, and
        // its list then holds months and no semesters.
        exec(u8("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 2009012"));
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                "AmbitoNivelCursoPG) VALUES (2, 'Mestrado Acadêmico', 'S')"));
        insere(db, Curso{.codigo = 10,
                         .nome = u8("Mestrado em Física"),
                         .programa = 1,
                         .nivel = 2,
                         .orgao = 200});
        insere(db, Curso{.codigo = 20,
                         .nome = u8("Mestrado em Química"),
                         .programa = 2,
                         .nivel = 2,
                         .orgao = 300});
        // Every student gets link number 1, so NrSeqAluno is expected to be 1 whoever is picked,
        // and the course alone tells Carla (20) from Ana and Bruno (10).
        for (const auto& [pessoa, nome, curso] :
             {std::tuple{501, "Ana", 10}, std::tuple{502, "Bruno", 10},
              std::tuple{503, "Carla", 20}}) {
            insere(db, Pessoa{.codigo = pessoa, .nome = u8(nome)});
            db::exec(db,
                     u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                        "DataIngresso) VALUES (:P, 1, :C, '2009-03-01')"),
                     {{u8("P"), pessoa}, {u8("C"), curso}});
        }
        // Runs after the loop because it fills the rows that exist by then. The three names are
        // plain ASCII, so UPPER gives the same text in SQLite and in PostgreSQL.
        exec(u8("UPDATE ADMINI.PESSOA SET NomeConsulta = UPPER(NomePessoa)"));
    }

    void TearDown() override
    {
        // The scripted runner comes back as the discarded return value and is destroyed here, so
        // dialogs must not be used after this line.
        ui::DialogRunner::setInstance(std::move(previo));
        JanelaTest::TearDown();
    }

    // Opens a new window through its action.
    TFormMatricula* abre(const char* acao)
    {
        // The count taken before the action shows whether exactly one window was added. An action
        // that merely raised an open window, or opened two, gives null, and so does a new window
        // of another class. subWindowList() is in creation order by default, so the last entry is
        // the new one.
        const qsizetype antes = principal->mdiArea()->subWindowList().size();
        aciona(acao);
        const QList<QMdiSubWindow*> janelas = principal->mdiArea()->subWindowList();
        if (janelas.size() != antes + 1)
            return nullptr;
        return qobject_cast<TFormMatricula*>(janelas.last()->widget());
    }

    template <class T> static T* controle(const QWidget& janela, const char* nome)
    {
        return ui::requireChild<T>(janela, QString::fromLatin1(nome));
    }

    // The top box's search, answered by a pick of the row with the value.
    void escolheTopo(TFormMatricula& janela, const char* campo, const QVariant& valor)
    {
        // The script runs later, inside the dialog the click opens, so it captures its own copies
        // of the name and the value. It has to be queued before the click, because the dialog
        // takes its answer from the queue.
        const QString nome = QString::fromLatin1(campo);
        dialogs->addScript([nome, valor](QDialog& d) { escolheNaPesquisa(d, nome, valor); });
        controle<QToolButton>(janela, "BotaoPrograma")->click();
        settle();
        // A script still waiting means the button opened no dialog. It would then answer some
        // later dialog, and the failure would show up far from its cause.
        EXPECT_EQ(dialogs->pendingScripts(), 0);
        voltaDoDialogo();
    }

    // Chooses the period of that text in the list, as a click on it does.
    static void escolhePeriodo(TFormMatricula& janela, const QString& texto)
    {
        // findText gives -1 for a period not listed, and the message then tells how many were
        // listed and for which program. ASSERT_GE leaves this helper alone: the calling test goes
        // on after the failure is recorded.
        auto* lista = controle<QComboBox>(janela, "EditPeriodo");
        const int i = lista->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString() << " of " << lista->count() << " "
                        << controle<QLineEdit>(janela, "ComboEditPrograma")->text().toStdString();
        lista->setCurrentIndex(i);
        settle();
    }

    // True needs both the edit and its button enabled. A false result therefore means that at
    // least one of them is off, not necessarily both.
    static bool alunoHabilitado(const TFormMatricula& janela)
    {
        return controle<QLineEdit>(janela, "ComboEditAluno")->isEnabled() &&
               controle<QToolButton>(janela, "BotaoAluno")->isEnabled();
    }

    // The defaults are 2009022, the code of 2009/2, and unit 200, that of Física. Callers give the
    // times as offsets from agora, so whether an event is running depends on the fixed clock and
    // not on the machine's.
    void evento(int tipo, const QDateTime& inicio, const QDateTime& fim,
                qlonglong periodo = 2009022, qlonglong orgao = 200)
    {
        db::exec(db,
                 u8("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, CodOrgao, CodTipoEvento, "
                    "DataHoraInicio, DataHoraFim, IndicadorEventoEfetivado) VALUES (:P, :O, :T, "
                    ":I, :F, 'N')"),
                 {{u8("P"), periodo},
                  {u8("O"), orgao},
                  {u8("T"), tipo},
                  {u8("I"), inicio},
                  {u8("F"), fim}});
    }

    // Declared before relogio, which is built from it: members are initialised in the order of
    // their declaration, so swapping the two would start the clock from an unset value.
    const QDateTime agora{QDate(2009, 7, 20), QTime(10, 0)};
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{agora};
    ui::ScriptedDialogRunner* dialogs = nullptr;
    std::unique_ptr<ui::DialogRunner> previo;
};

// Each action is triggered twice and has to give two different windows. None is closed between the
// cases, so the later ones are checked with the earlier windows still open.
TEST_F(FormMatriculaTest, TheActionsOpenANewWindowEachTimeWithTheirCaptionAndSaveAndCancelOnly)
{
    const struct
    {
        const char* acao;
        const char* titulo;
    } casos[] = {{"ActionMatriculaAlunoTurma", "Matrícula de Aluno em Turma"},
                 {"ActionMatriculaAlunoEspecial", "Matricula de Aluno Especial em Turma"},
                 {"ActionMatriculaCurso2", "Matrícula de Aluno de Curso de Outro Programa"}};
    for (const auto& c : casos) {
        TFormMatricula* primeira = abre(c.acao);
        TFormMatricula* segunda = abre(c.acao);
        ASSERT_NE(primeira, nullptr) << c.acao;
        ASSERT_NE(segunda, nullptr) << c.acao;
        EXPECT_NE(primeira, segunda);
        EXPECT_EQ(segunda->windowTitle(), u8(c.titulo));
        EXPECT_EQ(barra(), u8("00011")) << c.acao;
        confereCamposEDezLinhas(*segunda, *controle<QTableView>(*segunda, "DBGrid1"));
        confereCamposEDezLinhas(*segunda, *controle<QTableView>(*segunda, "DBGrid2"));
    }
}

// On a small desk's screen each window opens whole inside the main window's
// area, the receipt's choices in sight without its scroll bars, the lists
// giving up rows; where the area has room the lists show ten rows.
TEST_F(FormMatriculaTest, TheWindowsOpenWholeInASmallAreaAndWithTenRowsInALargeOne)
{
    const QSize tamanhos[] = {{1024, 700}, {1280, 1000}};
    for (const QSize& tamanho : tamanhos)
        for (const char* acao : {"ActionMatriculaAlunoTurma", "ActionMatriculaAlunoEspecial",
                                 "ActionMatriculaCurso2"}) {
            principal->resize(tamanho);
            settle();
            TFormMatricula* janela = abre(acao);
            ASSERT_NE(janela, nullptr) << acao;
            settle();
            const auto* sub = qobject_cast<const QMdiSubWindow*>(janela->parentWidget());
            ASSERT_NE(sub, nullptr);
            // A sub-window is a child of the area's viewport, so its geometry is already in
            // viewport coordinates and compares directly with this rectangle, whose corner is at
            // 0,0.
            const QRect area = principal->mdiArea()->viewport()->rect();
            EXPECT_TRUE(area.contains(sub->geometry()))
                << acao << " opens " << sub->height() << " high in an area of " << area.height();
            EXPECT_EQ(
                testsupport::controlesForaDeAlcance(*janela, testsupport::AreaDeTrabalho::NaoRola),
                QStringList())
                << acao;
            confereCamposEDezLinhas(*janela, *controle<QTableView>(*janela, "DBGrid1"));
            confereCamposEDezLinhas(*janela, *controle<QTableView>(*janela, "DBGrid2"));
            // Each window must open into an empty area, as the placement of a new one can depend
            // on those already there. settle() lets the closing finish before the next resize.
            principal->mdiArea()->closeAllSubWindows();
            settle();
        }
}

// Beside a maximized window the next one opens maximized too, over the whole
// area, not at the size it would open in alone.
TEST_F(FormMatriculaTest, AWindowOpeningBesideAMaximizedOneTakesTheWholeArea)
{
    principal->resize(1024, 700);
    settle();
    TFormMatricula* primeira = abre("ActionMatriculaAlunoTurma");
    ASSERT_NE(primeira, nullptr);
    // The first window has to be maximized, and the events of that handled, before the second
    // opens, since the state of the first is what the second is expected to follow.
    qobject_cast<QMdiSubWindow*>(primeira->parentWidget())->showMaximized();
    settle();
    TFormMatricula* segunda = abre("ActionMatriculaAlunoEspecial");
    ASSERT_NE(segunda, nullptr);
    settle();
    const auto* sub = qobject_cast<const QMdiSubWindow*>(segunda->parentWidget());
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(sub->size(), principal->mdiArea()->viewport()->size());
}

// The web enrolment of the unit runs from the opening event's start to the
// closing event's end: meanwhile the student cannot be chosen.
TEST_F(FormMatriculaTest, AWebEnrolmentRunningClosesTheStudentBox)
{
    // fimEmHoras places the end of event 60 relative to the clock's 10:00. With 1 it ends at 11:00
    // and the enrolment is running. With -1 it ends at 09:00 and the enrolment is over, although
    // event 59 still lasts until 11:00, so the end of the opening event does not count.
    const struct
    {
        const char* acao;
        const char* campo; // of the top box: Física is 1 or 10, Química 2 or 20
        int fisica;
        int quimica;
        int fimEmHoras;
        bool web;
    } casos[] = {{"ActionMatriculaCurso2", "CodPrograma", 1, 2, 1, true},
                 {"ActionMatriculaCurso2", "CodPrograma", 1, 2, -1, false},
                 {"ActionMatriculaAlunoTurma", "CodCurso", 10, 20, 1, true}};
    for (const auto& c : casos) {
        // The previous case's events would otherwise stay, and one that ends at 11:00 would keep
        // the box closed in the case that expects it open.
        exec(u8("DELETE FROM EVENTOACADEMICO"));
        evento(59, agora.addSecs(-3600), agora.addSecs(3600));
        evento(60, agora.addSecs(-3600), agora.addSecs(c.fimEmHoras * 3600));
        TFormMatricula* janela = abre(c.acao);
        ASSERT_NE(janela, nullptr);
        escolheTopo(*janela, c.campo, c.fisica);
        // Discards what choosing the top box may have raised, so the next comparison holds just
        // the messages of the period choice.
        novasMensagens();
        escolhePeriodo(*janela, u8("2009/2"));
        EXPECT_EQ(novasMensagens(), c.web ? QStringList{kMensagemWeb} : QStringList{});
        EXPECT_EQ(alunoHabilitado(*janela), !c.web) << c.acao << c.fimEmHoras;
        // Another unit's web enrolment is not this program's.
        escolheTopo(*janela, c.campo, c.quimica);
        escolhePeriodo(*janela, u8("2009/2"));
        EXPECT_TRUE(alunoHabilitado(*janela));
        EXPECT_EQ(caixas(novasMensagens()), "");
    }
}

// The other-program window's student box stays closed until a period
// without a web enrolment is chosen.
TEST_F(FormMatriculaTest, TheOtherProgramStudentBoxWaitsForAPeriod)
{
    // No event is inserted in this test, so the period alone opens the box: it is closed at
    // opening, still closed with a program chosen, and open once 2009/2 is picked.
    TFormMatricula* janela = abre("ActionMatriculaCurso2");
    ASSERT_NE(janela, nullptr);
    EXPECT_FALSE(alunoHabilitado(*janela));
    escolheTopo(*janela, "CodPrograma", 1);
    EXPECT_FALSE(alunoHabilitado(*janela));
    escolhePeriodo(*janela, u8("2009/2"));
    EXPECT_TRUE(alunoHabilitado(*janela));
}

// In these two windows the student box is already enabled without a period, so the refusal has to
// come from the search button. No script is queued, because the message must appear in place of
// the search dialog.
TEST_F(FormMatriculaTest, TheStudentSearchRefusesWithoutAPeriod)
{
    const struct
    {
        const char* acao;
        const char* mensagem;
    } casos[] = {{"ActionMatriculaAlunoTurma", "Selecione um Período Letivo'"},
                 {"ActionMatriculaAlunoEspecial", "Selecione um periodo letivo!"}};
    for (const auto& c : casos) {
        TFormMatricula* janela = abre(c.acao);
        ASSERT_NE(janela, nullptr);
        escolheTopo(*janela, "CodPrograma", 1);
        ASSERT_TRUE(alunoHabilitado(*janela)) << c.acao;
        novasMensagens();
        controle<QToolButton>(*janela, "BotaoAluno")->click();
        settle();
        EXPECT_EQ(novasMensagens(), QStringList{u8(c.mensagem)});
        EXPECT_EQ(dialogs->pendingScripts(), 0);
    }
}

// The code of the entry chosen, never one composed from its year and order:
// the tenth month of 2020 is 2020106, not 2020016.
TEST_F(FormMatriculaTest, APeriodOfOrderTenKeepsItsCode)
{
    // 2020016 reads as year 2020, order 01 and a last digit 6, which the monthly codes here share.
    // Program 2 keeps its semester code, as the WHERE limits the change to the program this test
    // picks.
    exec(u8("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 2020016 WHERE CodPrograma = 1"));
    TFormMatricula* janela = abre("ActionMatriculaAlunoEspecial");
    ASSERT_NE(janela, nullptr);
    escolheTopo(*janela, "CodPrograma", 1);
    auto* lista = controle<QComboBox>(*janela, "EditPeriodo");
    EXPECT_EQ(lista->count(), 12) << "the monthly periods only";
    EXPECT_EQ(lista->itemText(0), u8("2020/12"));
    // The list is filled with nothing chosen, so a user who picks no period has none, rather than
    // the newest one by accident.
    EXPECT_EQ(lista->currentIndex(), -1);
    // 2020/1 is also the beginning of 2020/10 and 2020/12. findText matches the whole text by
    // default, so each step selects its own entry: 2020/10 gives 2020106 and 2020/1 gives 2020016.
    for (const auto& [texto, codigo] :
         {std::pair{"2020/10", "2020106"}, std::pair{"2020/1", "2020016"},
          std::pair{"2020/12", "2020126"}}) {
        escolhePeriodo(*janela, u8(texto));
        EXPECT_EQ(janela->FrameSelecaoAtividades1().PeriodoSelecionado, u8(codigo));
    }
}

TEST_F(FormMatriculaTest, TwoWindowsKeepTheirOwnPeriodsAndModes)
{
    // Both windows stay open while the second makes its picks. State shared between them would
    // show at once: the first would report 2010012 in place of 2009022, or the other-program mode
    // it was not opened in.
    TFormMatricula* regular = abre("ActionMatriculaAlunoTurma");
    ASSERT_NE(regular, nullptr);
    escolheTopo(*regular, "CodCurso", 10);
    escolhePeriodo(*regular, u8("2009/2"));
    TFormMatricula* outro = abre("ActionMatriculaCurso2");
    ASSERT_NE(outro, nullptr);
    escolheTopo(*outro, "CodPrograma", 2);
    escolhePeriodo(*outro, u8("2010/1"));
    EXPECT_EQ(regular->FrameSelecaoAtividades1().PeriodoSelecionado, u8("2009022"));
    EXPECT_EQ(outro->FrameSelecaoAtividades1().PeriodoSelecionado, u8("2010012"));
    EXPECT_FALSE(regular->FrameSelecaoAtividades1().ModoOutroPrograma);
    EXPECT_TRUE(outro->FrameSelecaoAtividades1().ModoOutroPrograma);
    // Opened last and given no picks: opening a window of a third kind must not change the mode of
    // one already open.
    TFormMatricula* especial = abre("ActionMatriculaAlunoEspecial");
    ASSERT_NE(especial, nullptr);
    EXPECT_TRUE(outro->FrameSelecaoAtividades1().ModoOutroPrograma);
}

// The student search of the other-program window lists the students of
// every other program's courses, those of the chosen program never.
TEST_F(FormMatriculaTest, TheOtherProgramSearchNeverListsStudentsOfTheChosenProgram)
{
    TFormMatricula* janela = abre("ActionMatriculaCurso2");
    ASSERT_NE(janela, nullptr);
    escolheTopo(*janela, "CodPrograma", 1);
    escolhePeriodo(*janela, u8("2009/2"));
    QList<qlonglong> listados;
    dialogs->addScript([&listados](QDialog& d) {
        auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        ASSERT_NE(grade, nullptr);
        // Walks the search's data set instead of the visible rows, so a student scrolled out of
        // sight would be caught too. The script then picks Carla, which closes the search with an
        // answer.
        db::DataSet& linhas = *grade->dataSource()->dataSet();
        for (linhas.first(); !linhas.eof(); linhas.next())
            listados << linhas.field(u8("CodPessoa")).asInteger();
        escolheNaPesquisa(d, u8("CodPessoa"), 503);
    });
    controle<QToolButton>(*janela, "BotaoAluno")->click();
    settle();
    EXPECT_EQ(listados, QList<qlonglong>{503});
    EXPECT_EQ(mensagens(), QStringList{});
    EXPECT_EQ(controle<QLineEdit>(*janela, "ComboEditAluno")->text(), u8("Carla"));
    const ensino::TFrameSelecaoAtividades& f = janela->FrameSelecaoAtividades1();
    // Carla's own course belongs to unit 300, yet the organ stays 200: the person and the link
    // come from the student, the organ from the program chosen in the top box.
    EXPECT_EQ(f.CodPessoa, u8("503"));
    EXPECT_EQ(f.CodOrgao, u8("200")) << "the classes are the host program's";
    EXPECT_EQ(f.NrSeqAluno, 1);
}

// "Alunos Ativos: Sim" leaves out a student whose link ended by the clock's
// day; "Não" lists them too.
TEST_F(FormMatriculaTest, ActiveStudentsOnlyLeaveOutLinksEndedByToday)
{
    // The row starts on 2009-07-20, the very day of the fixed clock, so this checks the boundary:
    // a link that ends today already counts as ended. Ana has no such row and is listed either
    // way.
    exec(u8("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, SitAluDecorrenteRegistro) "
            "VALUES (9, 'DESLIGADO')"));
    exec(u8("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
            "CodRegistroAluno, DataInicio) VALUES (502, 1, 1, 9, '2009-07-20')"));
    TFormMatricula* janela = abre("ActionMatriculaAlunoTurma");
    ASSERT_NE(janela, nullptr);
    escolheTopo(*janela, "CodCurso", 10);
    escolhePeriodo(*janela, u8("2009/2"));
    for (const auto& [ativos, esperados] :
         {std::pair{"RadioAtivosSim", QList<qlonglong>{501}},
          std::pair{"RadioAtivosNao", QList<qlonglong>{501, 502}}}) {
        controle<QRadioButton>(*janela, ativos)->click();
        QList<qlonglong> listados;
        dialogs->addScript([&listados](QDialog& d) {
            db::DataSet& linhas =
                *d.findChild<ui::DBGrid*>(QStringLiteral("Grid"))->dataSource()->dataSet();
            for (linhas.first(); !linhas.eof(); linhas.next())
                listados << linhas.field(u8("CodPessoa")).asInteger();
            // Rejecting the search leaves no student chosen, so the second pass starts from the
            // same state and differs just in the radio button.
            d.reject();
        });
        controle<QToolButton>(*janela, "BotaoAluno")->click();
        settle();
        EXPECT_EQ(listados, esperados) << ativos;
    }
}

// A user who does not see every unit finds the first program of the scope by
// name chosen at opening, with its periods; a full scope lists every program
// without a rights table of its own.
TEST_F(FormMatriculaTest, ARestrictedUserStartsOnTheFirstProgramOfTheScope)
{
    principal->usuario.EscopoTotal = false;
    const QList<frame::Permissao> direitos{{u8("pg0113"), true, true, true},
                                           {u8("pg0005"), true, true, true}};
    // The scope names unit 300 before unit 200, so a window taking the first row given would start
    // on Química. By name Física comes first, which is what the test expects. The table has to
    // exist before a window opens, since the choice is made at opening.
    frame::criaTabelaDireitos(principalDb,
                              {frame::EscopoOrgao{300, u8("E")}, frame::EscopoOrgao{200, u8("E")}},
                              direitos);
    for (const char* acao : {"ActionMatriculaAlunoEspecial", "ActionMatriculaCurso2"}) {
        TFormMatricula* janela = abre(acao);
        ASSERT_NE(janela, nullptr);
        EXPECT_EQ(controle<QLineEdit>(*janela, "ComboEditPrograma")->text(),
                  u8("PROGRAMA DE FÍSICA"))
            << acao;
        // The program chosen at opening has a semester code, so its list holds the four semesters
        // and none of the months.
        EXPECT_EQ(controle<QComboBox>(*janela, "EditPeriodo")->count(), 4) << acao;
        EXPECT_EQ(janela->FrameSelecaoAtividades1().CodCurso, u8("10")) << acao;
    }
}

// The regular window on Ana (course 10) in 2009/2, where Física offers the
// classes "A" of activities 601 and 602.
class FormMatriculaListasTest : public FormMatriculaTest
{
protected:
    // The window is opened at the end of this set-up, after the offerings exist and the library
    // points at the fake, so the lists have something to load and a receipt never asks a real
    // server.
    void SetUp() override
    {
        FormMatriculaTest::SetUp();
        ensinotest::tiposRelacao(db);
        frame::ConfiguraBiblioteca({u8("127.0.0.1"), biblioteca.porta(), 2000, {}});
        // Each activity and its class date from 2009/1, while the offering is in 2009022, the
        // period picked below. Without the offering there would be no class to list in 2009/2.
        for (qlonglong a : {601, 602}) {
            ensinotest::atividade(db, a, 'D', {{2009012}}, 200);
            ensinotest::turma(db, a, "A", 2009012);
            ensinotest::oferecimento(db, a, 2009022);
        }
        janela = abre("ActionMatriculaAlunoTurma");
        ASSERT_NE(janela, nullptr);
        // Counts the receipts that reach the preview. It is set before the first save, so the
        // counter covers them all.
        janela->FrameSelecaoAtividades1().OnPreviewComprovante = [this](report::Report&) {
            ++comprovantes;
        };
        escolheTopo(*janela, "CodCurso", 10);
        escolhePeriodo(*janela, u8("2009/2"));
        dialogs->addScript([](QDialog& d) { escolheNaPesquisa(d, u8("CodPessoa"), 501); });
        controle<QToolButton>(*janela, "BotaoAluno")->click();
        settle();
        voltaDoDialogo();
        // Drops whatever the picks above raised, so each test starts with an empty collection.
        novasMensagens();
    }

    // The acronyms a list shows, top to bottom.
    QStringList siglas(const char* grade) const
    {
        // Reads column 0 of the model, so the order is the one the list holds and rows out of view
        // are included.
        QStringList out;
        QAbstractItemModel* m = controle<ui::DBGrid>(*janela, grade)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString();
        return out;
    }

    // A click on the row of the acronym, then the arrow.
    void move(const char* grade, const char* sigla, const char* seta)
    {
        // The grid takes mouse events on its viewport, and visualRect is in that viewport's
        // coordinates. Nothing scrolls first, which is enough here because these lists hold two
        // rows at most.
        auto* g = controle<ui::DBGrid>(*janela, grade);
        const int r = static_cast<int>(siglas(grade).indexOf(u8(sigla)));
        ASSERT_GE(r, 0) << sigla;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(r, 0)).center());
        controle<QToolButton>(*janela, seta)->click();
        settle();
    }

    // Reads the table itself, not the window, and filters by Ana alone, so a row written for a
    // wrong class or period would show as well.
    QStringList matriculas()
    {
        const db::RowSet r = db::select(db, u8("SELECT CodAtividadeEnsino FROM "
                                               "HISTORICOMATRICULATURMAPG WHERE CodPessoa = 501 "
                                               "ORDER BY 1"));
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.value(i, 0).toString();
        return out;
    }

    // The library setting outlives the test, so it is emptied here. The fake server is a member
    // and goes later, with the fixture, so no setting points at it once it is gone.
    void TearDown() override
    {
        frame::ConfiguraBiblioteca({});
        FormMatriculaTest::TearDown();
    }

    // The fake's answer does not hold a receipt back: with this one the last case of the receipt
    // test still gets its receipt.
    testsupport::BibliotecaFake biblioteca{testsupport::BibliotecaFake::Resposta::Nao};
    TFormMatricula* janela = nullptr;
    int comprovantes = 0;
};

// The receipt follows the option and comes only when a class stays chosen;
// a save that completes starts over without a student.
TEST_F(FormMatriculaListasTest, TheReceiptFollowsTheOptionAndAnEmptySelectionGivesNone)
{
    ASSERT_EQ(siglas("DBGrid1"), (QStringList{"AT602", "AT601"}));
    // The cases build on each other and must keep their order. The first stores 601 with the
    // option that gives no receipt. The second takes it out, so nothing stays chosen and none
    // comes although the option asks for one. The third enrols it again and gets one.
    const struct
    {
        const char* opcao;
        const char* seta;
        const char* grade;
        QStringList gravadas;
        int comprovantes;
    } casos[] = {{"RadioComprovante2", "BBVai", "DBGrid1", {"601"}, 0},
                 {"RadioComprovante0", "BBVolta", "DBGrid2", {}, 0},
                 {"RadioComprovante0", "BBVai", "DBGrid1", {"601"}, 1}};
    for (const auto& c : casos) {
        // A completed save clears the student, so from the second case on Ana is picked again. The
        // first case uses the pick made in SetUp.
        if (controle<QLineEdit>(*janela, "ComboEditAluno")->text().isEmpty()) {
            dialogs->addScript([](QDialog& d) { escolheNaPesquisa(d, u8("CodPessoa"), 501); });
            controle<QToolButton>(*janela, "BotaoAluno")->click();
            settle();
            voltaDoDialogo();
        }
        controle<QRadioButton>(*janela, c.opcao)->click();
        comprovantes = 0;
        move(c.grade, "AT601", c.seta);
        aciona("ActionSalvar");
        EXPECT_EQ(matriculas(), c.gravadas) << c.opcao;
        EXPECT_EQ(comprovantes, c.comprovantes) << c.opcao;
        EXPECT_EQ(controle<QLineEdit>(*janela, "ComboEditAluno")->text(), QString());
        EXPECT_EQ(siglas("DBGrid1"), QStringList());
        EXPECT_EQ(siglas("DBGrid2"), QStringList());
        EXPECT_EQ(caixas(novasMensagens()), "");
    }
    // With no student left, Save writes nothing (not an empty selection).
    aciona("ActionSalvar");
    EXPECT_EQ(matriculas(), QStringList{"601"});
}

// The enrolment's COMMIT loses its answer and the server stored it
// (PostgreSQL, with the login's reconnection step): one box says it was
// saved, the class is enrolled once, the window starts over, and the student
// chosen again shows the class chosen, a second Salvar writing nothing more.
TEST_F(FormMatriculaListasTest, AnEnrolmentWhoseCommitAnswerIsLostIsToldAsSaved)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    // The step has to be registered before the connection is lost, since the expected message also
    // says that the connection was made again.
    testsupport::registraPassoDoLogin(principalDb);
    controle<QRadioButton>(*janela, "RadioComprovante2")->click();
    move("DBGrid1", "AT601", "BBVai");
    novasMensagens();
    {
        // The loss lasts as long as this object, so the block limits it to the one save. The
        // queries and the second save after it get their answers as usual.
        const testsupport::PerdeARespostaDoCommit perde(db);
        aciona("ActionSalvar");
    }
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Os dados foram salvos, mas a conexão com o servidor foi perdida "
                             "enquanto a gravação era confirmada; o servidor confirmou a "
                             "gravação. Não salve de novo. A conexão foi refeita; se o problema "
                             "continuar, feche e abra o programa.")});
    EXPECT_EQ(matriculas(), QStringList{"601"});
    EXPECT_EQ(controle<QLineEdit>(*janela, "ComboEditAluno")->text(), QString());

    dialogs->addScript([](QDialog& d) { escolheNaPesquisa(d, u8("CodPessoa"), 501); });
    controle<QToolButton>(*janela, "BotaoAluno")->click();
    settle();
    voltaDoDialogo();
    // The class comes back from the stored row, since the window had been cleared. With no move
    // made on it, the save below has nothing to write, so 601 is still listed once.
    EXPECT_EQ(siglas("DBGrid2"), QStringList{"AT601"});
    aciona("ActionSalvar");
    EXPECT_EQ(caixas(novasMensagens()), "");
    EXPECT_EQ(matriculas(), QStringList{"601"});
}

// A web enrolment opened after the lists were loaded: the save refuses with
// the web message, writes nothing and keeps the student and the moves.
TEST_F(FormMatriculaListasTest, AWebEnrolmentOpenedAfterLoadingRefusesTheSave)
{
    move("DBGrid1", "AT602", "BBVai");
    // The events go straight into the database, and the window is not told. They run from 09:59 to
    // 11:00 around the clock's 10:00, so the refusal depends on the save looking them up again.
    evento(59, agora.addSecs(-60), agora.addSecs(3600));
    evento(60, agora.addSecs(-60), agora.addSecs(3600));
    aciona("ActionSalvar");
    EXPECT_EQ(caixas(novasMensagens()), caixas({kMensagemWeb}));
    EXPECT_EQ(matriculas(), QStringList());
    EXPECT_EQ(comprovantes, 0);
    EXPECT_EQ(controle<QLineEdit>(*janela, "ComboEditAluno")->text(), u8("Ana"));
    EXPECT_EQ(siglas("DBGrid2"), QStringList{"AT602"});
}

// Closing with moves not saved asks first: No keeps the window with its
// lists, Yes closes it; without moves it closes at once.
TEST_F(FormMatriculaListasTest, ClosingWithUnsavedMovesAsksAndNoKeepsTheWindow)
{
    move("DBGrid1", "AT602", "BBVai");
    QMdiSubWindow* sub = principal->mdiArea()->subWindowList().last();
    // The answer is set before close(), because the question appears inside that call.
    messages->answer(QMessageBox::No);
    sub->close();
    settle();
    EXPECT_EQ(caixas(novasMensagens()),
              caixas({u8("Dados da matrícula serão perdidos. Deseja continuar?")}));
    // Fatal on purpose of what follows: sub is used again below, and the pointer would dangle if
    // the window had closed in spite of the No.
    ASSERT_EQ(principal->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(siglas("DBGrid2"), QStringList{"AT602"});
    messages->answer(QMessageBox::Yes);
    sub->close();
    settle();
    EXPECT_TRUE(principal->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(novasMensagens().size(), 1);

    // A fresh window has no moves, so no answer is set for it and no box may appear.
    TFormMatricula* outra = abre("ActionMatriculaAlunoTurma");
    ASSERT_NE(outra, nullptr);
    principal->mdiArea()->subWindowList().last()->close();
    settle();
    EXPECT_TRUE(principal->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(caixas(novasMensagens()), "");
}

} // namespace
