/*
 * Drives the class window through its toolbar, boxes, grids and searches, and checks the messages,
 * the toolbar state and the stored rows. The fixture seeds periods and activity 10; a test adds
 * its own classes, offerings and enrolments, then calls abre to open the window on a class.
 * Answers to searches and questions are queued before the action that raises them. novasMensagens
 * returns what has been shown since its last call, so the checks depend on their order. In the
 * toolbar string the first three digits are New, Edit and Delete, and 00011 means a row in edit.
 */
#include "ensino/formturma.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/dialogs.h"
#include "tests/ensino/ensinofixture.h"
#include "tests/support/digita.h"
#include "tests/support/janelafixture.h"

#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

using namespace ensinotest;
using ensino::TFormTurma;

class TurmaTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        // setInstance takes ownership, so the raw pointer is kept first for adding scripts later;
        // the runner it returns is held in previo for TearDown.
        auto runner = std::make_unique<ui::ScriptedDialogRunner>();
        dialogs = runner.get();
        previo = ui::DialogRunner::setInstance(std::move(runner));
        periodos(db, 'S', 2004, 2007);
        tiposRelacao(db);
        diasDaSemana(db);
        atividade(db, 10, 'D', {{2004012}});
    }

    void TearDown() override
    {
        // The callback captures the fixture and runs when the window closes, so it is cleared
        // before the base takes things down. A test that closes the window itself must set janela
        // to null, or this would touch a dead window.
        if (janela)
            janela->FechaArvore = nullptr;
        // Putting the old runner back releases the scripted one, so dialogs must not be used after
        // this line.
        ui::DialogRunner::setInstance(std::move(previo));
        JanelaTest::TearDown();
    }

    // The window as the selection tree opens it on a class.
    TFormTurma* abre(const char* turma, int aba = TFormTurma::AbaTurma)
    {
        // CriaJanela fills janela through its argument, so the callbacks can only be set
        // afterwards. They go in before a class is selected.
        principal->CriaJanela(janela);
        janela->MostraArvore = [this] { ++arvoreMostrada; };
        janela->FechaArvore = [this] { ++arvoreFechada; };
        janela->SelecionaAtividade(10);
        // The opening page has to be set before SelecionaTurma, which opens the class on it.
        janela->AbaAbertura = aba;
        janela->SelecionaTurma(QString::fromLatin1(turma));
        settle();
        return janela;
    }

    template <class T> T* w(const char* nome) const
    {
        T* x = janela->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(x, nullptr) << nome;
        return x;
    }

    QString texto(const char* nome) const { return w<QLineEdit>(nome)->text(); }

    // Types without pressing Enter or moving the focus; the tests follow it directly with Save or
    // an arrow click, which must take the text as it stands.
    void digita(const char* nome, const QString& valor)
    {
        auto* e = w<QLineEdit>(nome);
        e->clear();
        QTest::keyClicks(e, valor);
    }

    // The period search answered with the period.
    void escolhePeriodo(const char* botao, int periodo)
    {
        // The script is queued before the click because the search is answered while the click is
        // still being handled.
        dialogs->addScript([periodo](QDialog& d) {
            escolheNaPesquisa(d, QStringLiteral("CodPeriodoLetivo"), periodo);
        });
        w<QToolButton>(botao)->click();
        voltaDoDialogo();
    }

    void escolhe(const char* grupo, bool sim)
    {
        // The first button of the group is yes and the second no: choosing yes in
        // RadioCancelamento is stored as S.
        w<ui::DBRadioGroup>(grupo)->button(sim ? 0 : 1)->click();
    }

    QString valor(const QString& sql)
    {
        const QVariant v = db::selectValue(db, sql);
        // A null reads as a dash, so it cannot be mistaken for an empty string.
        return v.isNull() ? QStringLiteral("-") : v.toString();
    }

    ui::ScriptedDialogRunner* dialogs = nullptr;
    std::unique_ptr<ui::DialogRunner> previo;
    TFormTurma* janela = nullptr;
    int arvoreMostrada = 0;
    int arvoreFechada = 0;
};

TEST_F(TurmaTest, NewProposesTheCodeAfterTheGreatestAndRefusesACodeInUse)
{
    // The proposal is one character past the greatest code and does not fill gaps: with A and D in
    // use it is E, although B and C are free.
    turma(db, 10, "A", 2004012);
    turma(db, 10, "D", 2004012);
    abre("A");
    EXPECT_EQ(texto("DBEdit2"), QStringLiteral("A"));
    aciona("ActionNovo");
    EXPECT_EQ(texto("DBEdit2"), QStringLiteral("E"));
    EXPECT_TRUE(w<QLineEdit>("DBEdit2")->isEnabled());

    // Blank weeks are refused first, then a code already in use.
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("É necessário preencher o campo Número de Semanas.")});
    escolhePeriodo("BtPeriodoLetivo", 2005012);
    // Choosing the period also filled in the number of weeks, which removes the first reason for
    // refusal.
    EXPECT_EQ(texto("EditNrSemanas"), QStringLiteral("18"));
    // The leading space and the small letter do not hide the clash with class D.
    digita("DBEdit2", QStringLiteral(" d"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Turma já existe.")});
    EXPECT_EQ(barra(), QStringLiteral("00011")) << "the row stays in edit";

    // The refused row is still in edit, so correcting the code is enough and New is not needed
    // again.
    digita("DBEdit2", QStringLiteral("E"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // Sequence 1, occurrence 06 and the two N indicators were never entered by the test: they are
    // what a new class is saved with.
    EXPECT_EQ(valor(QStringLiteral("SELECT NrSeqTurma || ' ' || PeriodoLetivoInicio || ' ' || "
                                   "NrSemanas || ' ' || CodOcorrencia || ' ' || "
                                   "IndicadorAgregacao || IndicadorCargaHorariaCompleta "
                                   "FROM TURMA WHERE CodTurma = 'E'")),
              QStringLiteral("1 2005012 18 06 NN"));
    EXPECT_EQ(texto("DBEdit2"), QStringLiteral("E"));

    // The row is added behind the open window and New still counts it, so the greatest code is
    // read afresh. After Z comes the next character code, which is the bracket and not AA.
    turma(db, 10, "Z", 2004012);
    aciona("ActionNovo");
    EXPECT_EQ(texto("DBEdit2"), QStringLiteral("["));
    aciona("ActionCancelar");
}

TEST_F(TurmaTest, EachPageShowsByItsOwnCodeWhileTheToolbarKeepsTheClasssRights)
{
    principal->usuario.Gerencia = false;
    // The three flags are New, Edit and Delete. An entry is enough to make its page visible, even
    // with all three off as for pg0082; pages without an entry stay hidden.
    principal->usuario.Permissoes = {{QStringLiteral("pg0081"), true, true, false},
                                     {QStringLiteral("pg0082"), false, false, false}};
    turma(db, 10, "A", 2004012);
    oferecimento(db, 10, 2005012);
    abre("A", TFormTurma::AbaOferecimento);
    auto* abas = w<QTabWidget>("PageControlTurma");
    EXPECT_TRUE(abas->isTabVisible(TFormTurma::AbaTurma));
    EXPECT_TRUE(abas->isTabVisible(TFormTurma::AbaOferecimento));
    // The loop relies on the page constants from AbaHorario to AbaPalestrante being consecutive.
    for (int aba = TFormTurma::AbaHorario; aba <= TFormTurma::AbaPalestrante; ++aba)
        EXPECT_FALSE(abas->isTabVisible(aba)) << aba;
    // New and Edit of pg0081 on the offerings too; no Delete.
    EXPECT_EQ(barra(), QStringLiteral("11000"));
}

TEST_F(TurmaTest, BackFromAnotherWindowTheToolbarShowsTheClassBeingEdited)
{
    turma(db, 10, "A", 2004012);
    abre("A");
    aciona("ActionAlterar");
    // A second class window, browsing.
    auto* outra = new TFormTurma(principal->contexto());
    principal->MostraNovaJanela(outra);
    // Both windows show the same class, so only their states differ: the first is in edit and this
    // one is browsing.
    outra->SelecionaAtividade(10);
    outra->SelecionaTurma(QStringLiteral("A"));
    settle();
    EXPECT_EQ(barra(), QStringLiteral("11100"));
    // The window sits inside an MDI subwindow, its parent widget, and that is what the MDI area
    // can activate.
    principal->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(janela->parentWidget()));
    settle();
    // The toolbar belongs to the main window and follows the active window; the first one's edit
    // was not lost while the other was in front.
    EXPECT_EQ(barra(), QStringLiteral("00011"));
    aciona("ActionCancelar");
}

TEST_F(TurmaTest, TheWeekArrowsStopAt52And1)
{
    turma(db, 10, "A", 2004012);
    abre("A");
    aciona("ActionAlterar");
    // From 51 the three clicks give 52, 52 and 52; from 2 downwards they give 1, 1 and 1.
    digita("EditNrSemanas", QStringLiteral("51"));
    for (int i = 0; i < 3; ++i)
        w<QToolButton>("UpDownCima")->click();
    EXPECT_EQ(texto("EditNrSemanas"), QStringLiteral("52"));
    digita("EditNrSemanas", QStringLiteral("2"));
    for (int i = 0; i < 3; ++i)
        w<QToolButton>("UpDownBaixo")->click();
    EXPECT_EQ(texto("EditNrSemanas"), QStringLiteral("1"));
    // Saving shows that the number set by the arrows reaches the row and not just the box.
    aciona("ActionSalvar");
    EXPECT_EQ(valor(QStringLiteral("SELECT NrSemanas FROM TURMA")), QStringLiteral("1"));
}

TEST_F(TurmaTest, AClassIsDeletedOnlyWithoutOfferingsAndClosingClosesTheTree)
{
    turma(db, 10, "A", 2004012);
    turma(db, 10, "B", 2004012);
    oferecimento(db, 10, 2005012);
    // Didactic resources of both classes: A's go with it, B's stay.
    exec(QStringLiteral("INSERT INTO TIPORECURSO (TipoRecurso, DenominacaoTipoRecurso) VALUES "
                        "('01', 'Projetor')"));
    // Two rows belong to A, on different dates, and one to B, so after A is deleted exactly one
    // must remain.
    for (const char* recurso :
         {"('2005-03-01', '01', 'A', 1, 10, 2)", "('2005-08-01', '01', 'A', 1, 10, 1)",
          "('2005-03-01', '01', 'B', 1, 10, 3)"})
        exec(QStringLiteral("INSERT INTO RECURSOTURMA (DataInicio, TipoRecurso, CodTurma, "
                            "NrSeqTurma, CodAtividadeEnsino, QuantidadeTurma) VALUES ") +
             QLatin1String(recurso));
    abre("A");
    aciona("ActionLocaliza");
    EXPECT_EQ(arvoreMostrada, 1);
    // With an offering present the refusal comes before any confirmation, so no answer is queued
    // here.
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Esta turma possui oferecimento! Para "
                                                           "continuar é necessário excluir "
                                                           "oferecimento!")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TURMA")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RECURSOTURMA")), 3);
    // Without its offering the class goes, once confirmed.
    exec(QStringLiteral("DELETE FROM HISTORICOTURMA"));
    // The answer must be waiting before the action, since the question is asked while Delete is
    // running.
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Confirma Exclusão?")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TURMA WHERE CodTurma = 'A'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RECURSOTURMA WHERE CodTurma = 'A'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RECURSOTURMA")), 1);
    // Closing goes through the MDI subwindow, as a user would close it, and must call FechaArvore
    // exactly once.
    janela->parentWidget()->close();
    settle();
    EXPECT_EQ(arvoreFechada, 1);
    // The window is gone, and TearDown would otherwise use the pointer.
    janela = nullptr;
}

TEST_F(TurmaTest, ANewOfferingNeedsAPeriodOfARunningActivityAndItsVacancies)
{
    turma(db, 10, "A", 2004012);
    oferecimento(db, 10, 2004012);
    // With the activity ending in 2005/2, period 2006/1 falls outside it and 2005/1 inside.
    exec(QStringLiteral("UPDATE ATIVIDADEENSINO SET PeriodoLetivoFim = 2005022"));
    abre("A", TFormTurma::AbaOferecimento);
    EXPECT_EQ(w<QTabWidget>("PageControlTurma")->currentIndex(), TFormTurma::AbaOferecimento);
    aciona("ActionNovo");
    // Each refused save leaves the new row in edit, so the steps mend one fault at a time: no
    // period, a period after the end, no vacancies. The fourth save goes through and adds no
    // message.
    aciona("ActionSalvar");
    escolhePeriodo("BtPeriodoOferecimento", 2006012);
    EXPECT_EQ(texto("RxDBComboEditPeriodoLetivo"), QStringLiteral("2006/1"));
    aciona("ActionSalvar");
    escolhePeriodo("BtPeriodoOferecimento", 2005012);
    aciona("ActionSalvar");
    digita("DBEditVagasOferecidas", QStringLiteral("30"));
    aciona("ActionSalvar");
    EXPECT_EQ(
        novasMensagens(),
        (QStringList{QStringLiteral("É necessário preencher o campo Período Letivo Oferecimento."),
                     QStringLiteral("Atividade de Ensino fechada!\r\nRetire o Período Letivo Fim "
                                    "de Atividade de Ensino!"),
                     QStringLiteral("É necessário informar o número de vagas oferecidas.")}));
    // The 30 was typed; the two N values are what a new offering is saved with.
    EXPECT_EQ(valor(QStringLiteral("SELECT NrVagasOferecidas || IndicadorCancelamento || "
                                   "IndicadorOferOutrosProgs FROM HISTORICOTURMA WHERE "
                                   "PeriodoLetivoValidade = 2005012")),
              QStringLiteral("30NN"));
}

TEST_F(TurmaTest, ADuplicatePeriodIsRefusedByTheDatabaseAndTheRowStaysAsTyped)
{
    turma(db, 10, "A", 2004012);
    oferecimento(db, 10, 2005012);
    abre("A", TFormTurma::AbaOferecimento);
    aciona("ActionNovo");
    escolhePeriodo("BtPeriodoOferecimento", 2005012);
    digita("DBEditVagasOferecidas", QStringLiteral("12"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Existe um registro que usa esse código!")});
    EXPECT_EQ(barra(), QStringLiteral("00011")) << "the row stays in edit";
    EXPECT_EQ(texto("DBEditVagasOferecidas"), QStringLiteral("12"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM HISTORICOTURMA")), 1);
    // Another period then goes through.
    escolhePeriodo("BtPeriodoOferecimento", 2005022);
    aciona("ActionSalvar");
    // The 12 vacancies were typed before the refusal and not again, so finding them here shows
    // that the row kept its contents.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM HISTORICOTURMA WHERE "
                                   "NrVagasOferecidas = 12")),
              1);
}

TEST_F(TurmaTest, CancellingAnOfferingAsksOnlyForCountedEnrolmentsAndThenDeletesThemAll)
{
    turma(db, 10, "A", 2004012);
    oferecimento(db, 10, 2005012);
    // An enrolment of type 4 takes no vacancy, so it does not count as an enrolled student when
    // the offering is cancelled.
    matricula(db, {.pessoa = 1, .atividade = 10, .periodo = 2005012, .tipo = 4});
    abre("A", TFormTurma::AbaOferecimento);
    const auto cancela = [this] {
        aciona("ActionAlterar");
        escolhe("RadioCancelamento", true);
        aciona("ActionSalvar");
    };
    const QString linhas = QStringLiteral("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG");
    // Only a row that takes no vacancy: nothing asked, nothing deleted.
    cancela();
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(count(linhas), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT IndicadorCancelamento FROM HISTORICOTURMA")),
              QStringLiteral("S"));

    // The offering is reset behind the window's back, so the class must be selected again below
    // before the window sees it as not cancelled.
    exec(QStringLiteral("UPDATE HISTORICOTURMA SET IndicadorCancelamento = 'N'"));
    matricula(db, {.pessoa = 2, .atividade = 10, .periodo = 2005012, .tipo = 2, .conceito = "A"});
    // The student's course history points at the same class and period, and must go together with
    // the enrolment.
    exec(QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                        "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, "
                        "CodTurma, NrSeqTurma) VALUES (2, 1, 1, 2005012, 10, 'A', 1)"));
    janela->SelecionaTurma(QStringLiteral("A"));
    const QString pergunta =
        QStringLiteral("Turma com aluno matriculado. Cancelando a turma será EXCLUÍDA a matricula "
                       "dos alunos vinculados.\nE esta operação não poderá ser desfeita.\n\n"
                       "Deseja continuar?");
    messages->answer(QMessageBox::No);
    cancela();
    EXPECT_EQ(novasMensagens(), QStringList{pergunta});
    EXPECT_EQ(messages->shown().last().title, QStringLiteral("Confirmação"));
    // Answering No stops the whole save: both enrolments stay and the indicator is still N.
    EXPECT_EQ(count(linhas), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT IndicadorCancelamento FROM HISTORICOTURMA")),
              QStringLiteral("N"));
    EXPECT_EQ(barra(), QStringLiteral("00011")) << "the row stays in edit";

    // The row is still in edit with the cancellation chosen, so Save alone raises the question
    // again; calling cancela would start another edit.
    messages->answer(QMessageBox::Yes);
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{pergunta});
    // Once confirmed, the type 4 enrolment goes too, although alone it did not raise the question.
    EXPECT_EQ(count(linhas), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG")), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT IndicadorCancelamento FROM HISTORICOTURMA")),
              QStringLiteral("S"));
}

TEST_F(TurmaTest, AnOfferingIsDeletedOnlyWithoutTeachersEnrolmentsOrAClosing)
{
    turma(db, 10, "A", 2004012);
    oferecimento(db, 10, 2005012);
    // The last argument marks this second offering as closed.
    oferecimento(db, 10, 2006012, "A", 1, "S");
    exec(QStringLiteral("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, CodAtividadeEnsino, "
                        "CodTurma, NrSeqTurma, PeriodoLetivoValidade, DataInicio) VALUES (77, 1, "
                        "10, 'A', 1, 2005012, '2005-03-01')"));
    matricula(db, {.pessoa = 1, .atividade = 10, .periodo = 2005012});
    abre("A", TFormTurma::AbaOferecimento);
    janela->PosicionaOferecimento(2005012);
    // A teacher and an enrolment both stand in the way, and the teacher is reported first; only
    // with that row gone does the second attempt reach the enrolment.
    aciona("ActionExcluir");
    exec(QStringLiteral("DELETE FROM DOCENTETURMA"));
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(),
              (QStringList{QStringLiteral("Esta turma possui registro em Atividade Professor! "
                                          "Para continuar é necessário excluir Atividade "
                                          "Professor!"),
                           QStringLiteral("Exclusão não é possível pois esta turma possui alunos "
                                          "vinculados!")}));

    // The closed offering: only its closing may change, nothing is deleted.
    janela->PosicionaOferecimento(2006012);
    // A closed offering can still enter edit, but only so that RadioFechamento can reopen it.
    aciona("ActionAlterar");
    for (const char* nome : {"DBEditVagasOferecidas", "DBEditSubTitulo", "RadioCancelamento"})
        EXPECT_FALSE(w<QWidget>(nome)->isEnabled()) << nome;
    EXPECT_TRUE(w<QWidget>("RadioFechamento")->isEnabled());
    aciona("ActionCancelar");
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Turma Fechada! Para poder alterar deve abrí-la!")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM HISTORICOTURMA")), 2);
}

TEST_F(TurmaTest, TheCreditNoticeComparesTheTimetableWithThePlan)
{
    turma(db, 10, "A", 2004012);
    oferecimento(db, 10, 2005012);
    exec(QStringLiteral("INSERT INTO PLANOENSINOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                        "PeriodoLetivoValidade, NrCreditos) VALUES (10, 'A', 1, 2005012, 3)"));
    // isHidden tells whether the label itself was hidden, whatever the state of the page around
    // it.
    const auto aviso = [this] { return !w<QLabel>("LabelAvisoCreditos")->isHidden(); };
    const auto creditos = [this] {
        // The three figures are joined, so 333 means that each label shows 3.
        return w<QLabel>("LabelCreditos")->text() + w<QLabel>("LabelCreditosHorario")->text() +
               w<QLabel>("LabelCreditosDocente")->text();
    };
    // An empty timetable hides it.
    abre("A", TFormTurma::AbaOferecimento);
    EXPECT_FALSE(aviso());
    EXPECT_EQ(creditos(), QStringLiteral("333"));

    // Weeks 1 to 15 with 3 periods fill 3 credits.
    horario(db, {.atividade = 10, .slot = 1, .inicio = 2005012, .fim = 2005012, .periodos = 3});
    // The window is opened again to read the new timetable: 15 weeks of 3 periods are 45, at 15 to
    // a credit, which matches the plan's 3.
    abre("A", TFormTurma::AbaOferecimento);
    EXPECT_FALSE(aviso());

    exec(QStringLiteral("UPDATE PLANOENSINOTURMA SET NrCreditos = 4"));
    abre("A", TFormTurma::AbaOferecimento);
    // The timetable still fills 3 credits against a plan of 4, so the notice appears, while the
    // labels follow the plan.
    EXPECT_TRUE(aviso());
    EXPECT_EQ(creditos(), QStringLiteral("444"));

    // A click on an older offering without a timetable: its activity's credits.
    oferecimento(db, 10, 2004012);
    abre("A", TFormTurma::AbaOferecimento);
    auto* grade = w<QTableView>("GridOferecimento");
    // The grid needs room for its second row to have a place to click. The newest offering comes
    // first, so row 1 is 2004/1.
    janela->parentWidget()->resize(800, 600);
    settle();
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                      grade->visualRect(grade->model()->index(1, 0)).center());
    settle();
    EXPECT_EQ(janela->QueryOferecimento.field(QStringLiteral("PeriodoLetivoValidade")).asInteger(),
              2004012);
    EXPECT_FALSE(aviso());
    EXPECT_EQ(creditos(), QStringLiteral("444"));

    // Opened on the older offering, as the selection tree opens one, while
    // the newest has a plan of 3: the older's credits as the window opens, the
    // same after a visit to another tab, and the newest's once chosen with the
    // keyboard.
    exec(QStringLiteral("UPDATE PLANOENSINOTURMA SET NrCreditos = 3"));
    // The plan now says 3 and the activity 4, so the figures tell the two offerings apart; until
    // here both gave 4.
    abre("A", TFormTurma::AbaOferecimento);
    janela->PosicionaOferecimento(2004012);
    settle();
    EXPECT_EQ(creditos(), QStringLiteral("444"));
    auto* abas = w<QTabWidget>("PageControlTurma");
    for (const int aba : {TFormTurma::AbaTurma, TFormTurma::AbaOferecimento}) {
        QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {},
                          abas->tabBar()->tabRect(aba).center());
        settle();
    }
    EXPECT_EQ(abas->currentIndex(), TFormTurma::AbaOferecimento);
    EXPECT_EQ(creditos(), QStringLiteral("444"));
    // The grid is looked up again because abre has run since the pointer was taken.
    grade = w<QTableView>("GridOferecimento");
    testsupport::foca(grade);
    // One row up from the older offering is the newest, whose plan gives 3.
    QTest::keyClick(grade, Qt::Key_Up);
    settle();
    EXPECT_EQ(janela->QueryOferecimento.field(QStringLiteral("PeriodoLetivoValidade")).asInteger(),
              2005012);
    EXPECT_EQ(creditos(), QStringLiteral("333"));
}

} // namespace
