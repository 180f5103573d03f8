/*
 * Drives the window that copies a program's class offerings from one academic period to a later
 * one, and checks both the grid and the tables behind it. The fixture seeds a small 2005 database.
 * The tests then open the window through its menu action, choose program, origin and destination
 * in scripted search dialogs, click cells to mark rows and press the save button. Dialog scripts
 * and message answers are set before the click that needs them. Most checks compare compact
 * strings built from the list or from the destination's rows, so a row too many or too few shows
 * up as well as a wrong value.
 */
#include "ensino/formoferecimentoturmas.h"
#include "ensino/janelas.h"
#include "frame/direitos.h"
#include "platform/ui/dbgrid.h"
#include "tests/ensino/ensinofixture.h"
#include "tests/ensino/texto.h"
#include "tests/support/construtores.h"
#include "tests/support/falhasimulada.h"
#include "tests/support/janelafixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <functional>

namespace {

using ensino::TFormOferecimentoTurmas2;

// The window compares the two periods as numbers and wants the destination greater than the
// origin. Several SQL texts below spell out 2005012 and 2005022, so a change here has to be made
// there too.
constexpr int kOrigemOferecimento = 2005012;
constexpr int kDestinoOferecimento = 2005022;
// Compared as the whole message list, so a save that also raised a warning would fail the test.
const QString kSucessoOferecimento = u8("Oferecimentos selecionados foram realizados com sucesso.");

// Program 200 offered in the first half of 2005 activities 10, 20 (already
// offered in the second half), 30 (offered and with an enrolment in the
// second half), 50 (an aggregating class) and 60 (with a timetable slot).
class OferecimentoTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first because the lines below already use principal and the two
        // connections.
        JanelaTest::SetUp();
        ensino::RegistraJanelas(*principal);
        // The action is enabled by hand so that abre() can trigger it without a real login
        // deciding it.
        principal->acao(QStringLiteral("ActionCopiaOferecTurma"))->setEnabled(true);
        // Full scope is the default here; the rights test turns it off before it opens the window.
        principal->usuario.EscopoTotal = true;
        frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{1, QStringLiteral("H")}},
                                  {frame::Permissao{QStringLiteral("gerencia"), true, true, true}});
        using namespace ensinotest;
        // The university goes in before the program, which names it as its superior unit.
        testsupport::insere(db, testsupport::Unidade{.codigo = 1, .nome = u8("Universidade")});
        testsupport::insere(
            db,
            testsupport::Unidade{.codigo = 200, .nome = u8("PROGRAMA DE MÚSICA"), .superior = 1});
        periodos(db, 'S', 2004, 2006);
        diasDaSemana(db);
        tiposRelacao(db);
        exec(u8("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao, PeriodoLetivoPrograma) VALUES "
                "(1, 200, 2004012)"));
        // These four get the same setup, class A offered in the origin, so what sets them apart in
        // the list comes from the lines after the loop.
        for (const int a : {10, 20, 30, 60}) {
            atividade(db, a, 'D', {{2004012}});
            turma(db, a, "A", 2004012);
            oferecimento(db, a, kOrigemOferecimento);
        }
        agrega(db, 40, 50, 2004012);
        oferecimento(db, 50, kOrigemOferecimento);
        // Activity 20 stays listed with "Existe" at S, while 30 drops out of the list because of
        // its enrolment below.
        oferecimento(db, 20, kDestinoOferecimento);
        oferecimento(db, 30, kDestinoOferecimento);
        testsupport::insere(db, testsupport::Pessoa{501, u8("Ana Prado")});
        matricula(db, {.pessoa = 501, .atividade = 30, .periodo = kDestinoOferecimento});
        // This slot exists in the origin alone. It is what a copy with timetable has to insert,
        // and it turns activity 60 into "60:1" in destino().
        horario(db, {.atividade = 60, .inicio = kOrigemOferecimento, .fim = kOrigemOferecimento});
        // Without an event for the destination the window asks a question while the list is being
        // built, which would disturb the tests that expect no messages.
        calendario(kDestinoOferecimento);
    }

    void calendario(int periodo)
    {
        db::exec(db,
                 u8("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, CodOrgao, CodTipoEvento, "
                    "DataHoraInicio, DataHoraFim) VALUES (:P, 200, 1, '2005-08-01 08:00:00', "
                    "'2005-12-15 18:00:00')"),
                 {{QStringLiteral("P"), periodo}});
    }

    // Finds a control by object name. A missing one is recorded as a failure with its name, and
    // null is still returned, since EXPECT does not stop the test.
    template <class T> T* controle(TFormOferecimentoTurmas2* j, const char* nome)
    {
        T* c = j->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    void escolhePelo(TFormOferecimentoTurmas2* j, const char* botao, const char* campo,
                     const QVariant& valor)
    {
        // The script is queued before the click because the click is what opens the dialog. It
        // captures by copy, as it runs after this statement is done; campo is copied as a pointer
        // and must outlive the script, which string literals do.
        dialogos->addScript([=](QDialog& d) { escolheNaPesquisa(d, u8(campo), valor); });
        controle<QToolButton>(j, botao)->click();
        voltaDoDialogo();
    }

    TFormOferecimentoTurmas2* abre()
    {
        aciona("ActionCopiaOferecTurma");
        auto* j = qobject_cast<TFormOferecimentoTurmas2*>(ativa());
        // The fatal ASSERT macros need a function returning void, so a missing window ends the
        // test by an exception instead.
        if (!j)
            throw std::runtime_error("no offering window");
        // A known size gives the grid room before cells are clicked by position.
        j->resize(900, 650);
        settle();
        return j;
    }

    // Program and origin chosen, then the destination.
    TFormOferecimentoTurmas2* lista(int destino = kDestinoOferecimento)
    {
        // The destination goes last because choosing it is what reads the list. Choosing it again
        // reads the list anew, which the first test uses to pick up a class added meanwhile.
        TFormOferecimentoTurmas2* j = abre();
        escolhePelo(j, "EditProgramaButton", "CodOrgao", 200);
        escolhePelo(j, "EditOrigemButton", "CodPeriodoLetivo", kOrigemOferecimento);
        escolhePelo(j, "EditDestinoButton", "CodPeriodoLetivo", destino);
        return j;
    }

    // A click on the activity's row in the column of that title.
    void clica(TFormOferecimentoTurmas2* j, int atividade, const char* titulo)
    {
        // Finds the row through the query and the column through its title, then clicks the middle
        // of that cell. The ASSERTs leave this helper and not the calling test, which goes on with
        // the failure recorded.
        auto* grade = controle<ui::DBGrid>(j, "GridAtividades");
        // The search goes by activity alone; the class letter plays no part in it.
        ASSERT_TRUE(j->QueryAtividadesTurma.locate(QStringLiteral("CodAtividadeEnsino"), atividade))
            << atividade;
        int coluna = -1;
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            if (grade->model()->headerData(c, Qt::Horizontal).toString() == u8(titulo))
                coluna = c;
        ASSERT_GE(coluna, 0) << titulo;
        // recNo() counts from 1 and model rows from 0: with the list 10, 20, 60, activity 60 is
        // record 3 and row 2.
        const QModelIndex i = grade->model()->index(j->QueryAtividadesTurma.recNo() - 1, coluna);
        // visualRect() gives viewport coordinates, so the cell has to be scrolled into view before
        // its centre can be clicked.
        grade->scrollTo(i);
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(i).center());
        settle();
    }

    // "activity:exists:timetable:teachers:offer" of each row.
    static QString linhas(TFormOferecimentoTurmas2* j)
    {
        // Rows come in the query's own order, so the expected strings check the order too.
        // "10:N:SSS" reads as activity 10, not yet in the destination, marked with timetable,
        // teachers and offer.
        QStringList out;
        db::DataSet& q = j->QueryAtividadesTurma;
        const auto v = [&q](int i, const char* c) {
            return q.valueAt(i, q.fieldIndex(QLatin1String(c))).toString();
        };
        for (int i = 0; i < q.recordCount(); ++i)
            out << v(i, "CodAtividadeEnsino") + QLatin1Char(':') + v(i, "indJaOferecida") +
                       QLatin1Char(':') + v(i, "indHorario") + v(i, "indProfessor") +
                       v(i, "indOferece");
        return out.join(QLatin1Char(' '));
    }

    // "activity:slots" of the destination's offerings.
    QString destino()
    {
        // The slot count is matched on activity and period. As seeded the result is "20:0 30:0",
        // the state a refused save has to leave behind.
        const db::RowSet r = db::select(
            db, u8("SELECT HT.CodAtividadeEnsino, (SELECT COUNT(*) FROM HORARIOTURMA H WHERE "
                   "H.CodAtividadeEnsino = HT.CodAtividadeEnsino AND H.PeriodoLetivoValidade = "
                   "HT.PeriodoLetivoValidade) FROM HISTORICOTURMA HT WHERE "
                   "HT.PeriodoLetivoValidade = 2005022 ORDER BY HT.CodAtividadeEnsino"));
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.value(i, 0).toString() + QLatin1Char(':') + r.value(i, 1).toString();
        return out.join(QLatin1Char(' '));
    }

    // Replaces the dialog runner for as long as the fixture lives. GoogleTest builds a new fixture
    // for each test, so scripts and the record of dialogs run do not carry over.
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
};

// Enrolled-in-destination and aggregating classes are left out; the class
// already offered shows "Existe"; a destination equal to the origin is refused.
TEST_F(OferecimentoTest, ListsTheReofferableClassesAndRefusesTheOriginAsDestination)
{
    // Passing the origin as destination makes the last of the three choices the refused one.
    TFormOferecimentoTurmas2* j = lista(kOrigemOferecimento);
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("O Período Letivo de Destino precisa ser maior que o de Origem.")});
    EXPECT_FALSE(j->QueryAtividadesTurma.isActive());
    // The refused period is cleared from its field, while program and origin stay: the next step
    // chooses the destination alone and gets a list.
    EXPECT_TRUE(controle<QLineEdit>(j, "EditDestino")->text().isEmpty());

    escolhePelo(j, "EditDestinoButton", "CodPeriodoLetivo", kDestinoOferecimento);
    // Of the five activities offered in the origin, 30 is missing for its enrolment and 50 for
    // being an aggregating class.
    EXPECT_EQ(linhas(j), u8("10:N:NNN 20:S:NNN 60:N:NNN"));
    EXPECT_EQ(novasMensagens(), QStringList());
    QStringList titulos;
    auto* grade = controle<ui::DBGrid>(j, "GridAtividades");
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
    // clica() finds its column by these titles, so a renamed column breaks the clicks as well as
    // this check.
    EXPECT_EQ(titulos.join(QLatin1Char('|')),
              u8("Cód. Semântico|Disciplina|Turma|Existe|Ofer.|V.Ocup.|Hora|Prof.|Oferecer"));

    // The class's data sheet of the row clicked, and its activity's places.
    ensinotest::turma(db, 60, "B", 2004012);
    // A second class of activity 60, offered in the origin after the list was read, so the
    // destination is chosen again to read it.
    ensinotest::oferecimento(db, 60, kOrigemOferecimento, "B");
    escolhePelo(j, "EditDestinoButton", "CodPeriodoLetivo", kDestinoOferecimento);
    clica(j, 60, "Turma");
    // The total covers the activity and not just the row: classes A and B have 20 places each,
    // hence 40.
    EXPECT_EQ(controle<QLineEdit>(j, "EditTotalVagas")->text(), u8("40"));
    // An empty script is enough, as the test only needs to know which dialog was run.
    dialogos->addScript([](QDialog&) {});
    controle<QPushButton>(j, "bbDadosTurma")->click();
    settle();
    EXPECT_EQ(dialogos->ran().last(), u8("frame::TFormPreviewModal"));
}

// A user with the window's rights over the program alone gets the list
// under the rights criterion.
TEST_F(OferecimentoTest, AUserOfTheProgramGetsItsListUnderTheRights)
{
    // The scope is reduced before the window opens, so that the list is read under the restricted
    // user.
    principal->usuario.EscopoTotal = false;
    // The session's rights table: the window's code over the program only.
    db::exec(principalDb, u8("DELETE FROM DIREITOSORGAOPG"));
    // The fixture's rights over unit 1 are replaced by a single row for program 200, so the list
    // can no longer owe its rows to the wider unit.
    db::exec(principalDb, u8("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) VALUES "
                             "(200, 'E', 'pg0184')"));
    TFormOferecimentoTurmas2* j = lista();
    EXPECT_EQ(novasMensagens(), QStringList());
    // Same rows as with full scope: the rights criterion must neither drop nor repeat a class.
    EXPECT_EQ(linhas(j), u8("10:N:NNN 20:S:NNN 60:N:NNN"));
}

// The columns' clicks: "Prof." marks "Hora" too, "Hora" on a marked row keeps
// it offered without timetable and teachers, "Oferecer" unmarks all; "Marcar
// Todos" leaves the "Existe" row alone.
TEST_F(OferecimentoTest, ColumnClicksAndMarkAll)
{
    TFormOferecimentoTurmas2* j = lista();
    // Teachers are copied along with the timetable, so one click turns NNN into SSS.
    clica(j, 10, "Prof.");
    EXPECT_EQ(linhas(j), u8("10:N:SSS 20:S:NNN 60:N:NNN"));
    // Taking the timetable off takes the teachers off as well and leaves the offer: SSS becomes
    // NNS.
    clica(j, 10, "Hora");
    EXPECT_EQ(linhas(j), u8("10:N:NNS 20:S:NNN 60:N:NNN"));
    clica(j, 10, "Oferecer");
    EXPECT_EQ(linhas(j), u8("10:N:NNN 20:S:NNN 60:N:NNN"));
    // With every mark gone, the save button may be enabled only if the query still holds pending
    // updates.
    EXPECT_FALSE(controle<QPushButton>(j, "bbFazOferecimentos")->isEnabled() &&
                 !j->QueryAtividadesTurma.updatesPending());

    controle<QCheckBox>(j, "cbOpProf")->click();
    EXPECT_TRUE(controle<QCheckBox>(j, "cbOpHorario")->isChecked());
    // The marks follow the option boxes. With timetable and teachers both checked, 10 and 60
    // become SSS, while 20 already exists in the destination and stays NNN.
    controle<QPushButton>(j, "bbMarcarTodos")->click();
    settle();
    EXPECT_EQ(linhas(j), u8("10:N:SSS 20:S:NNN 60:N:SSS"));
    EXPECT_TRUE(controle<QPushButton>(j, "bbFazOferecimentos")->isEnabled());
    // Program and periods are locked while marks are pending, so the list cannot be changed under
    // them; cancelling unlocks them again.
    EXPECT_FALSE(controle<QWidget>(j, "PanelSelecao")->isEnabled());

    controle<QPushButton>(j, "bbCancela")->click();
    settle();
    EXPECT_EQ(linhas(j), u8("10:N:NNN 20:S:NNN 60:N:NNN"));
    EXPECT_TRUE(controle<QWidget>(j, "PanelSelecao")->isEnabled());
}

// A teacher whose bond ends before the destination's classes is a warning:
// No leaves the row unmarked, Yes marks it with the teachers.
TEST_F(OferecimentoTest, AWarningIsConfirmedBeforeTheMark)
{
    exec(u8("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES (9001, 501)"));
    // The bond ends on 2005-09-01, inside the destination's calendar of 2005-08-01 to 2005-12-15,
    // and that is what raises the warning.
    exec(u8("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo, "
            "DataEfetivoExercicioQorva, DataAposentadoria, CodCategoria) VALUES (9001, 1, "
            "'1990-01-01', '2005-09-01', 15)"));
    // The same person teaches activity 10 in the origin, so the warning arises when the teachers
    // are to be copied.
    exec(u8("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, CodAtividadeEnsino, CodTurma, "
            "NrSeqTurma, PeriodoLetivoValidade, DataInicio, DataFim, CargaHorSemTeorica, "
            "CargaHorSemPratica, MatriculaServidor, NrVinculo) VALUES (501, 1, 10, 'A', 1, "
            "2005012, '2005-03-01', '2005-07-01', 30, 0, 9001, 1)"));
    TFormOferecimentoTurmas2* j = lista();
    // novasMensagens() returns what came since its last call, so calling it here leaves the
    // click's messages alone for the check below.
    novasMensagens();
    // The answer is set before the click because the question comes up while the click is being
    // handled.
    messages->answer(QMessageBox::No);
    clica(j, 10, "Prof.");
    const QStringList aviso = novasMensagens();
    ASSERT_EQ(aviso.size(), 1);
    EXPECT_TRUE(aviso.at(0).startsWith(
        u8("Atividade 10 - A\r\n\r\nHá alguns avisos quanto a este oferecimento: ")));
    EXPECT_TRUE(aviso.at(0).contains(u8("Ana Prado")));
    EXPECT_EQ(linhas(j), u8("10:N:NNN 20:S:NNN 60:N:NNN"));
    messages->answer(QMessageBox::Yes);
    clica(j, 10, "Prof.");
    EXPECT_EQ(linhas(j), u8("10:N:SSS 20:S:NNN 60:N:NNN"));
}

// No to the missing calendar's question closes the window.
TEST_F(OferecimentoTest, NoToTheMissingCalendarClosesTheWindow)
{
    exec(u8("DELETE FROM EVENTOACADEMICO"));
    // Set before lista(), since the question appears when the destination is chosen inside it.
    messages->answer(QMessageBox::No);
    // The window is closed by the time lista() returns or soon after, so the pointer must not be
    // used.
    TFormOferecimentoTurmas2* j = lista();
    settle();
    EXPECT_TRUE(novasMensagens().join(QString()).contains(
        u8("O calendário acadêmico do Período Letivo de Destino não foi definido.")));
    EXPECT_EQ(principal->mdiArea()->subWindowList().size(), 0);
    (void)j;
}

// Two marks whose second copy fails leave neither in the destination and
// keep the marks; once the failure is gone the save copies both and they
// show "Existe".
TEST_F(OferecimentoTest, FailedSaveKeepsNothingAndTheMarksThenTheRetryCopiesBoth)
{
    TFormOferecimentoTurmas2* j = lista();
    // The timetable option starts checked, and this click clears it. "Oferecer" on 10 therefore
    // gives NNS, where the same click with the option untouched gives SNS.
    controle<QCheckBox>(j, "cbOpHorario")->click();
    clica(j, 10, "Oferecer");
    clica(j, 60, "Hora");
    EXPECT_EQ(linhas(j), u8("10:N:NNS 20:S:NNN 60:N:SNS"));
    novasMensagens();
    {
        // Inserts into HORARIOTURMA fail while this object lives. Activity 10 is marked without
        // timetable and gets through; 60 has a slot to insert and fails. The braces end the
        // failure before the retry.
        testsupport::FalhaAoInserir falha(principalDb, QStringLiteral("HORARIOTURMA"));
        controle<QPushButton>(j, "bbFazOferecimentos")->click();
        settle();
    }
    const QStringList erro = novasMensagens();
    ASSERT_EQ(erro.size(), 1);
    EXPECT_TRUE(erro.at(0).startsWith(u8("Erro ao copiar Atividade 60 - A")))
        << erro.at(0).toStdString();
    // Activity 10 was copied before 60 failed, yet it is absent: the whole save is undone, not
    // just the class that failed.
    EXPECT_EQ(destino(), u8("20:0 30:0"));
    EXPECT_TRUE(j->QueryAtividadesTurma.updatesPending());

    aciona("ActionAlterar");
    controle<QPushButton>(j, "bbFazOferecimentos")->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{kSucessoOferecimento});
    // Activity 60 arrives with its one slot, and 10 with none, as it was marked.
    EXPECT_EQ(destino(), u8("10:0 20:0 30:0 60:1"));
    // After the save the list shows the copied rows as existing and without marks, and the current
    // record is still the last one clicked.
    EXPECT_EQ(linhas(j), u8("10:S:NNN 20:S:NNN 60:S:NNN"));
    EXPECT_EQ(j->QueryAtividadesTurma.field(QStringLiteral("CodAtividadeEnsino")).asInteger(), 60);
}

// A class enrolled in the destination after the list was read fails the
// save for that class: its offering there and its enrolment stay.
TEST_F(OferecimentoTest, EnrolmentMadeAfterTheListWasReadStopsTheSave)
{
    TFormOferecimentoTurmas2* j = lista();
    messages->answer(QMessageBox::Yes); // already offered: copy anyway
    clica(j, 20, "Oferecer");
    EXPECT_EQ(linhas(j), u8("10:N:NNN 20:S:SNS 60:N:NNN"));
    // The enrolment comes after the mark, so the list's own exclusion of enrolled classes cannot
    // catch it and the save has to.
    ensinotest::matricula(db, {.pessoa = 501, .atividade = 20, .periodo = kDestinoOferecimento});
    novasMensagens();
    controle<QPushButton>(j, "bbFazOferecimentos")->click();
    settle();
    const QStringList erro = novasMensagens();
    ASSERT_EQ(erro.size(), 1);
    EXPECT_TRUE(erro.at(0).startsWith(u8("Erro ao copiar Atividade 20 - A")));
    // The enrolment must survive: replacing the offering in the destination must not take it away.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG WHERE CodAtividadeEnsino = "
                       "20")),
              1);
    EXPECT_EQ(destino(), u8("20:0 30:0"));
}

// "activity:places[:subtitle]" of the destination's offerings.
QString vagasNoDestino(const QSqlDatabase& db)
{
    // A null subtitle adds nothing, so "30:20" has none and "20:20:Nova" has one.
    const db::RowSet r = db::select(
        db, u8("SELECT CodAtividadeEnsino, NrVagasOferecidas, SubTitulo FROM HISTORICOTURMA "
               "WHERE PeriodoLetivoValidade = 2005022 ORDER BY CodAtividadeEnsino"));
    QStringList out;
    for (int i = 0; i < r.size(); ++i)
        out << r.value(i, 0).toString() + QLatin1Char(':') + r.value(i, 1).toString() +
                   (r.value(i, 2).isNull() ? QString()
                                           : QLatin1Char(':') + r.value(i, 2).toString());
    return out.join(QLatin1Char(' '));
}

// The copy replaces the destination's offering only as the list read it:
// that offering changed or removed, the class offered there, or the origin's
// offering removed by another desk between the list and the save refuse the
// copy with the usual message, and nothing is written; once read again the
// copy goes through.
TEST_F(OferecimentoTest, ADestinationAnotherDeskChangedStopsTheCopy)
{
    // The cases share one database and run in order, so each expected text builds on the one
    // before: the 36 places given to activity 10 in the third case are still there in the fifth.
    const struct
    {
        const char* nome;
        int atividade;
        // Run in order between the mark and the save. The last case removes the slot before the
        // offering it belongs to.
        QStringList outraMesa;
        // What the destination must hold after the refused save: the other desk's work and nothing
        // of the copy.
        QString fica;
    } casos[] = {
        {"the destination's offering changed",
         20,
         {u8("UPDATE HISTORICOTURMA SET NrVagasOferecidas = 33 WHERE CodAtividadeEnsino = 20 "
             "AND PeriodoLetivoValidade = 2005022")},
         u8("20:33 30:20")},
        {"the destination's offering given a subtitle",
         20,
         {u8("UPDATE HISTORICOTURMA SET NrVagasOferecidas = 20, SubTitulo = 'Nova' WHERE "
             "CodAtividadeEnsino = 20 AND PeriodoLetivoValidade = 2005022")},
         u8("20:20:Nova 30:20")},
        {"offered in the destination meanwhile",
         10,
         {u8("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
             "PeriodoLetivoValidade, NrVagasOferecidas, VagasSuplementares, "
             "IndicadorCancelamento, IndicadorOferOutrosProgs) VALUES (10, 'A', 1, 2005022, 36, "
             "0, 'N', 'N')")},
         u8("10:36 20:20:Nova 30:20")},
        {"the destination's offering removed meanwhile",
         20,
         {u8("DELETE FROM HISTORICOTURMA WHERE CodAtividadeEnsino = 20 AND "
             "PeriodoLetivoValidade = 2005022")},
         u8("10:36 30:20")},
        {"the origin's offering removed meanwhile",
         60,
         {u8("DELETE FROM HORARIOTURMA WHERE CodAtividadeEnsino = 60"),
          u8("DELETE FROM HISTORICOTURMA WHERE CodAtividadeEnsino = 60")},
         u8("10:36 30:20")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new window per case, so that its list is read before the other desk's change.
        TFormOferecimentoTurmas2* j = lista();
        messages->answer(QMessageBox::Yes); // already offered: copy anyway
        clica(j, c.atividade, "Oferecer");
        for (const QString& sql : c.outraMesa)
            exec(sql);
        novasMensagens();
        controle<QPushButton>(j, "bbFazOferecimentos")->click();
        settle();
        const QStringList erro = novasMensagens();
        // One message is expected for the save; a different count ends the whole test, not just
        // this case.
        ASSERT_EQ(erro.size(), 1);
        EXPECT_TRUE(erro.at(0).startsWith(u8("Erro ao copiar Atividade %1 - A").arg(c.atividade)))
            << erro.at(0).toStdString();
        EXPECT_TRUE(
            erro.at(0).contains(u8("O registro foi alterado ou excluído por outro usuário")))
            << erro.at(0).toStdString();
        EXPECT_EQ(vagasNoDestino(db), c.fica);
        EXPECT_TRUE(j->QueryAtividadesTurma.updatesPending());
        // The window still has pending marks, so it is closed here and whatever that says is
        // discarded before the next case.
        qobject_cast<QMdiSubWindow*>(j->parentWidget())->close();
        settle();
        novasMensagens();
    }

    TFormOferecimentoTurmas2* j = lista();
    messages->answer(QMessageBox::Yes); // offered by the other desk: copy anyway
    clica(j, 10, "Oferecer");
    novasMensagens();
    controle<QPushButton>(j, "bbFazOferecimentos")->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{kSucessoOferecimento});
    // Activity 10 goes from the other desk's 36 places to the origin's 20. Activity 20 is absent
    // because the fourth case removed it.
    EXPECT_EQ(vagasNoDestino(db), u8("10:20 30:20"));
}

// The destination's teachers (person:hours), slots and slots' teachers
// (person:slot) of activity 20.
QString detalhesNoDestino(const QSqlDatabase& db)
{
    QStringList out;
    // Each row becomes the prefix and its columns joined by colons. Going through a double prints
    // 30 alike whether the driver returns an integer or a decimal.
    const auto linhas = [&](const char* prefixo, const char* sql) {
        const db::RowSet r = db::select(db, u8(sql));
        for (int i = 0; i < r.size(); ++i) {
            QStringList campos;
            for (qsizetype c = 0; c < r.columns().size(); ++c)
                campos << QString::number(r.value(i, int(c)).toDouble());
            out << QLatin1String(prefixo) + campos.join(QLatin1Char(':'));
        }
    };
    linhas("D", "SELECT CodPessoa, CargaHorSemTeorica FROM DOCENTETURMA WHERE "
                "CodAtividadeEnsino = 20 AND PeriodoLetivoValidade = 2005022 ORDER BY CodPessoa");
    linhas("H", "SELECT NrSlotTurma FROM HORARIOTURMA WHERE CodAtividadeEnsino = 20 AND "
                "PeriodoLetivoValidade = 2005022 ORDER BY NrSlotTurma");
    linhas("DH", "SELECT CodPessoa, NrSlotTurma FROM DOCENTEHORARIOTURMA WHERE "
                 "CodAtividadeEnsino = 20 AND PeriodoLetivoValidade = 2005022 ORDER BY "
                 "CodPessoa, NrSlotTurma");
    return out.join(QLatin1Char(' '));
}

// The copy deletes the destination's teachers and slots with its offering
// only as the list read them: one another desk added, changed or removed
// there since refuses the copy with the usual message and nothing is
// written; left alone, they are replaced by the copy.
TEST_F(OferecimentoTest, TeachersAndSlotsAnotherDeskChangedInTheDestinationStopTheCopy)
{
    const auto docente = [this](int pessoa) {
        db::exec(db,
                 u8("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, CodAtividadeEnsino, "
                    "CodTurma, NrSeqTurma, PeriodoLetivoValidade, DataInicio, "
                    "CargaHorSemTeorica) VALUES (:P, 1, 20, 'A', 1, 2005022, "
                    "'2005-08-01', 30)"),
                 {{QStringLiteral("P"), pessoa}});
    };
    const auto horario = [this](int slot) {
        ensinotest::horario(db, {.atividade = 20,
                                 .slot = slot,
                                 .inicio = kDestinoOferecimento,
                                 .fim = kDestinoOferecimento});
    };
    const auto docenteHorario = [this](int pessoa, int slot) {
        db::exec(db,
                 u8("INSERT INTO DOCENTEHORARIOTURMA (CodPessoa, CodAtividadeEnsino, CodTurma, "
                    "NrSeqTurma, PeriodoLetivoValidade, NrSeqDocente, NrSlotTurma) VALUES (:P, "
                    "20, 'A', 1, 2005022, 1, :S)"),
                 {{QStringLiteral("P"), pessoa}, {QStringLiteral("S"), slot}});
    };
    // The lambdas capture by reference and run within this test, while the helpers above are still
    // alive.
    const struct
    {
        const char* nome;
        std::function<void()> outraMesa;
    } casos[] = {
        {"a teacher added", [&] { docente(502); }},
        {"a slot added", [&] { horario(3); }},
        {"a slot's teacher added", [&] { docenteHorario(501, 2); }},
        {"a teacher's hours changed",
         [&] {
             exec(u8("UPDATE DOCENTETURMA SET CargaHorSemTeorica = 20 WHERE "
                     "PeriodoLetivoValidade = 2005022"));
         }},
        {"a slot removed",
         [&] {
             exec(u8("DELETE FROM HORARIOTURMA WHERE NrSlotTurma = 2 AND "
                     "PeriodoLetivoValidade = 2005022"));
         }},
        {"a slot's teacher removed", [&] { exec(u8("DELETE FROM DOCENTEHORARIOTURMA")); }},
    };
    // Puts the destination back to the same start for every case, unlike the test above where
    // changes add up. Rows are deleted from the slots' teachers upwards and inserted the other way
    // round. Teachers go from all periods, so the origin has none to copy.
    const auto destinoLido = [&] {
        exec(u8("DELETE FROM DOCENTEHORARIOTURMA"));
        exec(u8("DELETE FROM DOCENTETURMA"));
        exec(u8("DELETE FROM HORARIOTURMA WHERE PeriodoLetivoValidade = 2005022"));
        docente(501);
        horario(1);
        horario(2);
        docenteHorario(501, 1);
    };
    const auto copia = [&](TFormOferecimentoTurmas2* j) {
        messages->answer(QMessageBox::Yes); // already offered: copy anyway
        clica(j, 20, "Oferecer");
        novasMensagens();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Comes before lista(), so that the list reads these rows as the state to compare with at
        // the save.
        destinoLido();
        TFormOferecimentoTurmas2* j = lista();
        copia(j);
        c.outraMesa();
        // Taken after the other desk's change and before the save, so an equal text afterwards
        // proves the refused copy wrote nothing here.
        const QString daOutraMesa = detalhesNoDestino(db);
        controle<QPushButton>(j, "bbFazOferecimentos")->click();
        settle();
        const QStringList erro = novasMensagens();
        ASSERT_EQ(erro.size(), 1);
        EXPECT_TRUE(erro.at(0).startsWith(u8("Erro ao copiar Atividade 20 - A")))
            << erro.at(0).toStdString();
        EXPECT_TRUE(
            erro.at(0).contains(u8("O registro foi alterado ou excluído por outro usuário")))
            << erro.at(0).toStdString();
        EXPECT_EQ(detalhesNoDestino(db), daOutraMesa);
        EXPECT_TRUE(j->QueryAtividadesTurma.updatesPending());
        qobject_cast<QMdiSubWindow*>(j->parentWidget())->close();
        settle();
        novasMensagens();
    }

    destinoLido();
    // Confirms the starting rows, so that the empty result at the end can only come from the copy
    // replacing them.
    EXPECT_EQ(detalhesNoDestino(db), u8("D501:30 H1 H2 DH501:1"));
    TFormOferecimentoTurmas2* j = lista();
    copia(j);
    controle<QPushButton>(j, "bbFazOferecimentos")->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{kSucessoOferecimento});
    EXPECT_EQ(detalhesNoDestino(db), QString()) << "the origin has no teacher nor slot";
}

// The copy reads the origin's offering inside its save: places and subtitle
// another desk changed after the list was read are what the destination
// gets, over an offering there that nobody changed since the list.
TEST_F(OferecimentoTest, TheCopyTakesTheOriginAsItStandsAtTheSave)
{
    TFormOferecimentoTurmas2* j = lista();
    messages->answer(QMessageBox::Yes); // already offered: copy anyway
    // Activity 10 is new to the destination and 20 replaces an offering there, so both ways of
    // copying are covered.
    clica(j, 10, "Oferecer");
    clica(j, 20, "Oferecer");
    // Changes the origin after the marks. Unlike a change in the destination, this does not refuse
    // the copy.
    exec(u8("UPDATE HISTORICOTURMA SET NrVagasOferecidas = 35, SubTitulo = 'Revista' WHERE "
            "CodAtividadeEnsino IN (10, 20) AND PeriodoLetivoValidade = 2005012"));
    novasMensagens();
    controle<QPushButton>(j, "bbFazOferecimentos")->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{kSucessoOferecimento});
    // Both get 35 places and the new subtitle, not the 20 places that stood when the list was
    // read; 30, unmarked, keeps its 20.
    EXPECT_EQ(vagasNoDestino(db), u8("10:35:Revista 20:35:Revista 30:20"));
    EXPECT_FALSE(j->QueryAtividadesTurma.updatesPending());
}

} // namespace
