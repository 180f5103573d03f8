/*
 * Drives the window for students of another program through the main window's actions and checks
 * the messages, dataset fields and table rows that result. The fixture seeds two students, two
 * classes and a user whose settings a test may change before it calls abre. That helper stores the
 * open window in m_janela, which the other window helpers read, so it has to run first. Dialog
 * answers are queued as scripts before the action or click that brings the dialog up. Rows are
 * counted with SQL after a save or delete, so the tests check what was stored and not just what
 * the window shows.
 */
#include "alunos/formalunooutroprograma.h"
#include "alunos/janelas.h"
#include "frame/direitos.h"
#include "platform/ui/dbgrid.h"
#include "tests/alunos/doisprogramas.h"
#include "tests/alunos/textos.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {

using alunos::TFormAlunoOutroPrograma;

using alunostest::u8;

// The SQL texts below repeat this code as a literal, so a change here has to be made there too.
constexpr int kPeriodoOutroPrograma = 2026012;
// The three leading spaces are part of the message, because the test compares the whole string.
const QString kNaoCorrespondeOutroPrograma =
    u8("   Conceito não corresponde à situação selecionada!");

// Rosa (701) studies in course 200 of unit 20 and takes classes of unit 10:
// Harmonia (1000) class A, with two places, both taken (Rosa and Tiago,
// 702, of unit 10's own course), and Contraponto (1001) class A. The user
// works on unit 10.
class OutroProgramaTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        alunos::RegistraJanelas(*principal);
        principal->acao(QStringLiteral("ActionAlunoMatricOutroPrograma"))->setEnabled(true);
        // These are the defaults for a user of one unit, who is not asked for a program. Tests
        // that need another kind of user overwrite the fields before abre.
        principal->usuario.EscopoTotal = true;
        principal->usuario.CodPessoa = QStringLiteral("900");
        principal->usuario.Grupo = 1;
        principal->usuario.UnicoOrgao = true;
        principal->usuario.CodOrgaoTrabalho = 10;
        testsupport::insereDoisProgramas(
            db, {std::pair{701, "ROSA OUTRA"}, {702, "TIAGO PROPRIO"}, {900, "SECRETARIA"}});
        exec(u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
                "CodTipoAluno) VALUES (701, 1, 200, '2025-03-01', 1), "
                "(702, 1, 100, '2025-03-01', 1)"));
        // The tests pick "Aprovado", "Reprovado" and "Matriculado" by their text and expect code 2
        // for the first, so names and codes must stay in step with them. The enrolments seeded in
        // this file use code 6.
        exec(u8("INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao, "
                "IndicadorOcupaVaga) VALUES (1, 'Sem Conceito', 'S'), (2, 'Aprovado', 'S'), "
                "(3, 'Reprovado', 'S'), (4, 'Cancelado', 'N'), (5, 'Dispensado', 'N'), "
                "(6, 'Matriculado', 'S'), (7, 'Em Andamento', 'S'), (8, 'Trancado', 'N'), "
                "(10, 'Incompleto', 'S')"));
        exec(u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
                "OrdemPeriodo) VALUES (2026012, 2026, 'S', 1)"));
        exec(u8("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, "
                "SiglaAtividadeEnsino, NrCreditosVigente, CodOrgao, CodNivelCurso) VALUES "
                "(1000, 'Harmonia', 'MUS001', 4, 10, 2), (1001, 'Contraponto', 'MUS002', 2, 10, "
                "2)"));
        // Contraponto starts with five places and nobody enrolled, so a new enrolment there can be
        // saved until a test lowers the number.
        exec(u8("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                "PeriodoLetivoValidade, NrVagasOferecidas, IndicadorCancelamento, "
                "IndicadorFechamentoTurma) VALUES (1000, 'A', 1, 2026012, 2, 'N', 'N'), "
                "(1001, 'A', 1, 2026012, 5, 'N', 'N')"));
        // One enrolment per student, so matriculasDe gives 1 for either of them before a test
        // changes anything.
        for (int pessoa : {701, 702})
            exec(u8("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, NrSeqAlunoCursoPG, "
                    "CodAtividadeEnsino, PeriodoLetivoValidade, CodTurma, NrSeqTurma, "
                    "TipoRelacao, CodTipoVaga) VALUES (%1, 1, 1000, 2026012, 'A', 1, 6, 1)")
                     .arg(pessoa));
        // Only Rosa gets a course-history row. The tests rely on this count of 1: it stays 1 after
        // an insert and drops to 0 after a delete.
        exec(u8("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                "NrSeqTurma, TipoInclusao, IndicadorFechado) VALUES (701, 1, 1, 2026012, 1000, "
                "'A', 1, 'A', 'N')"));
    }

    // The action up to the window on Rosa's link.
    TFormAlunoOutroPrograma* abre()
    {
        // Queued before the action, because the search dialog opens while the action is still
        // running.
        dialogos->addScript(
            [](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("CodPessoa"), 701); });
        aciona("ActionAlunoMatricOutroPrograma");
        voltaDoDialogo();
        // Takes the first window of this type, so a test that opens a second one closes the first
        // beforehand.
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* j = qobject_cast<TFormAlunoOutroPrograma*>(sub->widget()))
                return m_janela = j;
        // Throwing ends the test here with the messages shown so far, instead of letting it go on
        // with a null m_janela.
        throw std::runtime_error("no window of the other program's student: " +
                                 mensagens().join(QLatin1Char('|')).toStdString());
    }

    void historico()
    {
        controle<QTabWidget>("PageControl")
            ->setCurrentWidget(controle<QWidget>("TabSheetHistorico"));
        settle();
    }

    // Matches both the class T and the object name. The check is an EXPECT because the ASSERT
    // macros return without a value and cannot be used in a function that returns one.
    template <class T = QLineEdit> T* controle(const char* nome) const
    {
        T* c = m_janela->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    void escolhePelo(const char* botao, const char* campo, const QVariant& valor)
    {
        dialogos->addScript(
            [=](QDialog& d) { escolheNaPesquisa(d, QString::fromLatin1(campo), valor); });
        controle<QToolButton>(botao)->click();
        voltaDoDialogo();
    }

    // Leaves the new record unsaved, so that the caller can set the grade and then save or cancel.
    // The class comes last because both activities have a class A, and the letter alone does not
    // tell which is meant.
    void novaMatricula(int atividade)
    {
        aciona("ActionNovo");
        escolhePelo("BotaoAtividade", "CodAtividadeEnsino", atividade);
        escolhePelo("BotaoPeriodo", "CodPeriodoLetivo", kPeriodoOutroPrograma);
        escolhePelo("BotaoTurma", "CodTurma", QStringLiteral("A"));
    }

    // Chooses the item from the open list, as a person does with the mouse.
    static void escolhe(QComboBox* combo, const QString& texto)
    {
        const int alvo = combo->findText(texto);
        ASSERT_GE(alvo, 0) << texto.toStdString();
        // A real click in the list makes the combo emit activated, which setCurrentIndex would not
        // do, so handlers of a user's choice run as well.
        combo->showPopup();
        QAbstractItemView* lista = combo->view();
        const QModelIndex item = lista->model()->index(alvo, combo->modelColumn());
        // An item scrolled out of view has its rectangle outside the viewport, and the click would
        // miss it.
        lista->scrollTo(item);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(item).center());
        settle();
        // A closed list shows that the click was taken. A failing ASSERT leaves this helper only,
        // and the calling test runs on.
        ASSERT_FALSE(lista->isVisible());
    }

    db::DataSet& matriculas() const { return m_janela->QueryHistorico; }

    int matriculasDe(int pessoa)
    {
        return count(
            u8("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG WHERE CodPessoa = %1").arg(pessoa));
    }

    // As members, both replacements are in place before SetUp runs and last until the test object
    // is destroyed.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    TFormAlunoOutroPrograma* m_janela = nullptr;
};

// A user of the university (unit 1) chooses the program first; a user of
// one unit goes straight to the student.
TEST_F(OutroProgramaTest, UniversityUserChoosesTheProgramFirst)
{
    exec(u8("INSERT INTO ADMINI.grupo (cd_grupo, ds_grupo, in_ativo, cd_sistema) VALUES "
            "(1, 'Secretaria', 'S', 'PG')"));
    exec(u8("INSERT INTO ADMINI.escopo_usuario (CodPessoa, cd_grupo, CodOrgao, EscopoOrgao) "
            "VALUES (900, 1, 1, 'H')"));
    principal->usuario.UnicoOrgao = false;
    principal->usuario.CodOrgaoTrabalho = 1;
    // Scripts are used in the order they were added: this one answers the program search, and the
    // one abre adds then answers the student search.
    dialogos->addScript([](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("CodOrgao"), 10); });
    abre();
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Usuário Qorva, selecione o\nprograma sobre o qual esta "
                             "trabalhando!")});
    EXPECT_EQ(m_janela->windowTitle(), u8("Aluno Outro Programa: 701 - ROSA OUTRA"));
    EXPECT_EQ(matriculas().recordCount(), 1);
    m_janela->close();
    settle();

    // Back to the defaults of SetUp, and no program script is queued this time. The student's
    // script is the only answer waiting.
    principal->usuario.UnicoOrgao = true;
    principal->usuario.CodOrgaoTrabalho = 10;
    abre();
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(dialogos->ran().size(), 3); // the program once, the student twice
}

// Choosing "Reprovado" over grade A turns back to "Aprovado" with the
// message; "Aprovado" without a grade is refused at the save.
TEST_F(OutroProgramaTest, GradeAndSituationMustAgree)
{
    abre();
    historico();
    EXPECT_EQ(barra(), QStringLiteral("11100"));
    // Drops the messages gathered so far, so that the next comparison sees only those caused by
    // the steps after it.
    novasMensagens();
    novaMatricula(1001);
    auto* conceito = controle<QComboBox>("DBComboBoxConceito");
    auto* situacao = controle<QComboBox>("DBLookupComboBoxSituacao");
    escolhe(conceito, QStringLiteral("A"));
    // Nobody has touched the situation yet: choosing grade A alone set it to 2.
    EXPECT_EQ(matriculas().field(QStringLiteral("TipoRelacao")).asInteger(), 2);
    escolhe(situacao, u8("Reprovado"));
    EXPECT_EQ(novasMensagens(), QStringList{kNaoCorrespondeOutroPrograma});
    EXPECT_EQ(matriculas().field(QStringLiteral("TipoRelacao")).asInteger(), 2);
    EXPECT_EQ(situacao->currentText(), u8("Aprovado"));

    // A situation without a grade clears it; back to "Aprovado" it lacks one.
    escolhe(situacao, u8("Matriculado"));
    EXPECT_TRUE(matriculas().field(QStringLiteral("Conceito")).isNull());
    escolhe(situacao, u8("Aprovado"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Campo Conceito deve ser preenchido!")});
    // The refused save stored nothing, so the one row is the seeded one. The window is still
    // inserting, which lets the steps below complete the same record.
    EXPECT_EQ(matriculasDe(701), 1);
    EXPECT_EQ(m_janela->Estado(), frame::EstadoForm::Inclusao);

    escolhe(conceito, QStringLiteral("B"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // The steps above chose neither CodTipoVaga nor NrSeqAlunoCursoPG, so this also checks the
    // values the save supplies for them.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG WHERE CodPessoa = 701 AND "
                       "CodAtividadeEnsino = 1001 AND NrSeqAlunoCursoPG = 1 AND Conceito = 'B' "
                       "AND TipoRelacao = 2 AND CodTipoVaga = 1")),
              1);
    // An insert here writes no course-history row.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = 701")), 1);
}

// Contraponto A is full: a new enrolment is refused. Harmonia A is full
// too, Rosa among its students: her enrolment is edited and saved.
TEST_F(OutroProgramaTest, FullClassRefusesANewEnrolmentButEditsAnExistingOne)
{
    // One place instead of five, and Tiago's enrolment below takes it.
    exec(u8("UPDATE HISTORICOTURMA SET NrVagasOferecidas = 1 WHERE CodAtividadeEnsino = 1001"));
    exec(u8("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, NrSeqAlunoCursoPG, "
            "CodAtividadeEnsino, PeriodoLetivoValidade, CodTurma, NrSeqTurma, TipoRelacao, "
            "CodTipoVaga) VALUES (702, 1, 1001, 2026012, 'A', 1, 6, 1)"));
    abre();
    historico();
    novasMensagens();
    novaMatricula(1001);
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Turma sem Vagas!")});
    EXPECT_EQ(matriculasDe(701), 1);
    // Drops the refused record, so that Rosa's enrolment in Harmonia is the only one left for
    // ActionAlterar to work on.
    aciona("ActionCancelar");

    ASSERT_EQ(matriculas().recordCount(), 1);
    aciona("ActionAlterar");
    escolhe(controle<QComboBox>("DBComboBoxConceito"), QStringLiteral("B"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // Only the grade was chosen; the situation moved from 6 to 2 along with it.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG WHERE CodPessoa = 701 AND "
                       "CodAtividadeEnsino = 1000 AND Conceito = 'B' AND TipoRelacao = 2")),
              1);
}

// A user who does not see every unit sees and picks only the activities
// of the units of the scope of the group logged in with: Rosa's enrolment
// in Escultura (unit 20) is neither listed nor is Escultura offered.
TEST_F(OutroProgramaTest, RestrictedUserSeesOnlyActivitiesOfTheScope)
{
    exec(u8("INSERT INTO ADMINI.grupo (cd_grupo, ds_grupo, in_ativo, cd_sistema) VALUES "
            "(1, 'Secretaria', 'S', 'PG'), (2, 'Outra', 'S', 'PG')"));
    // The same person has unit 10 through group 1 and unit 20 through group 2. SetUp logs in with
    // group 1, so unit 20 must not count.
    exec(u8("INSERT INTO ADMINI.escopo_usuario (CodPessoa, cd_grupo, CodOrgao, EscopoOrgao) "
            "VALUES (900, 1, 10, 'E'), (900, 2, 20, 'E')"));
    frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{10, QStringLiteral("E")}},
                              {frame::Permissao{QStringLiteral("gerencia"), true, true, true}});
    principal->usuario.EscopoTotal = false;
    exec(u8("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, "
            "SiglaAtividadeEnsino, NrCreditosVigente, CodOrgao, CodNivelCurso) VALUES "
            "(2000, 'Escultura', 'ART001', 4, 20, 2)"));
    exec(u8("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
            "PeriodoLetivoValidade, NrVagasOferecidas, IndicadorCancelamento, "
            "IndicadorFechamentoTurma) VALUES (2000, 'A', 1, 2026012, 5, 'N', 'N')"));
    // Rosa now has two enrolments in the table, so a count of 1 in the window shows that the other
    // was filtered out.
    exec(u8("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, NrSeqAlunoCursoPG, "
            "CodAtividadeEnsino, PeriodoLetivoValidade, CodTurma, NrSeqTurma, TipoRelacao, "
            "CodTipoVaga) VALUES (701, 1, 2000, 2026012, 'A', 1, 6, 1)"));
    abre();
    historico();
    ASSERT_EQ(matriculas().recordCount(), 1);
    EXPECT_EQ(matriculas().field(QStringLiteral("CodAtividadeEnsino")).asInteger(), 1000);

    aciona("ActionNovo");
    QStringList oferecidas;
    // Reads the rows of the search grid and picks none. The list is captured by reference and
    // filled while the dialog is open, before the comparison below.
    dialogos->addScript([&oferecidas](QDialog& d) {
        db::DataSet& linhas =
            *d.findChild<ui::DBGrid*>(QStringLiteral("Grid"))->dataSource()->dataSet();
        for (linhas.first(); !linhas.eof(); linhas.next())
            oferecidas << linhas.field(QStringLiteral("SiglaAtividadeEnsino")).asString();
    });
    controle<QToolButton>("BotaoAtividade")->click();
    voltaDoDialogo();
    // The order is checked too: Contraponto (MUS002) comes before Harmonia (MUS001), which follows
    // the names and not the codes.
    EXPECT_EQ(oferecidas, (QStringList{u8("MUS002"), u8("MUS001")}));
    aciona("ActionCancelar");
}

// Deleting an enrolment takes the student's course-history row of the class.
TEST_F(OutroProgramaTest, DeleteTakesTheCourseHistoryRows)
{
    abre();
    historico();
    // The answer has to be waiting before the action, which asks for confirmation while it runs.
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(matriculasDe(701), 0);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = 701")), 0);
    // Tiago is in the same class, so this shows that the delete is bound to the student and not to
    // the class alone.
    EXPECT_EQ(matriculasDe(702), 1);
}

} // namespace
