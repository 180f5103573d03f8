/*
 * Drives the history tab of the student window the way a user would, through toolbar actions,
 * picker dialogs, clicks and keystrokes, then checks the messages, the window state and the rows
 * left in the database. SetUp seeds one shared set of people, classes and periods, and each test
 * adds its own rows and events. Rows the window has to load or check must exist before abre()
 * opens it, and dialog scripts are queued before the click that needs them. Messages gathered so
 * far are discarded with novasMensagens() before a step whose exact messages are compared.
 */
#include "alunos/abahistorico.h"
#include "alunos/formpessoa.h"
#include "alunos/janelas.h"
#include "frame/direitos.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dbwidgets.h"
#include "tests/alunos/textos.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"
#include "tests/support/falhasimulada.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

using alunos::TFormPessoa;

using alunostest::u8;

// The fixed clock reads this day at 10:00, and evento() builds its intervals around it, so the
// tests do not depend on the real date.
const QDate kHojeHistorico(2026, 6, 15);
// 2026, first half (S): the period of every class here.
constexpr int kPeriodo = 2026012;
const QString kSemVagas = QStringLiteral("Turma sem Vagas!");
// The leading spaces belong to the message, because the lists are compared for exact equality.
const QString kNaoCorresponde = u8("   Conceito não corresponde à situação selecionada!");

// Ana (501) has two links to course 100 of unit 10; her window shows the
// newer, link 2. Harmonia (1000) has class A with two places and class B,
// cancelled; Contraponto (1001) has class A, closed. Bruno (502) and Carla
// (503) study elsewhere.
class HistoricoTest : public janelatest::JanelaTest
{
protected:
    // The base fixture is set up first because the lines after it already use its main window and
    // databases.
    void SetUp() override
    {
        JanelaTest::SetUp();
        alunos::RegistraJanelas(*principal);
        principal->acao(QStringLiteral("ActionPessoa"))->setEnabled(true);
        // Full scope keeps unit rights out of the way for most tests. The grid click test turns it
        // off again before it opens the window.
        principal->usuario.EscopoTotal = true;
        principal->usuario.CodPessoa = QStringLiteral("501");
        // The rights table lives on the main window's connection, principalDb, unlike the data
        // rows, which go in through db. A test that needs other rights has to drop this table
        // first and create it anew.
        frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{1, QStringLiteral("H")}},
                                  {frame::Permissao{QStringLiteral("gerencia"), true, true, true}});
        using namespace testsupport;
        insere(db, Unidade{.codigo = 1, .nome = u8("Universidade")});
        insere(db, Unidade{.codigo = 10, .nome = u8("Unidade A"), .superior = 1});
        insere(db, Programa{.codigo = 1, .orgao = 10});
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                "AmbitoNivelCursoPG) VALUES (2, 'Mestrado Acadêmico', 'S')"));
        insere(db,
               Curso{.codigo = 100, .nome = u8("Música"), .programa = 1, .nivel = 2, .orgao = 10});
        exec(u8("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES (1, 'Regular')"));
        // Only the first element spells out std::pair: it fixes the element type of the list, and
        // the braced elements after it convert to that type. The same :N fills both name columns.
        for (const auto& [codigo, nome] :
             {std::pair{501, "ANA ALUNA"}, {502, "BRUNO ALUNO"}, {503, "CARLA ALUNA"}})
            db::exec(db,
                     u8("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta) VALUES "
                        "(:C, :N, :N)"),
                     {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), u8(nome)}});
        exec(u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
                "CodTipoAluno) VALUES (501, 1, 100, '2019-03-01', 1), "
                "(501, 2, 100, '2024-03-01', 1), (502, 1, 100, '2024-03-01', 1), "
                "(503, 1, 100, '2024-03-01', 1)"));
        exec(u8("INSERT INTO ALUNO (CodPessoa) VALUES (501), (502), (503)"));
        // The tests compare these codes as numbers: 2 is Aprovado, 3 Reprovado and 6 Matriculado.
        // Situations marked 'S' take a place in the class, so two enrolments in situation 6 are
        // enough to fill class A of Harmonia.
        exec(u8("INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao, "
                "IndicadorOcupaVaga) VALUES (1, 'Sem Conceito', 'S'), (2, 'Aprovado', 'S'), "
                "(3, 'Reprovado', 'S'), (4, 'Cancelado', 'N'), (5, 'Dispensado', 'N'), "
                "(6, 'Matriculado', 'S'), (7, 'Em Andamento', 'S'), (8, 'Trancado', 'N'), "
                "(9, 'Desistente', 'N'), (10, 'Incompleto', 'S')"));
        exec(u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
                "OrdemPeriodo) VALUES (2026012, 2026, 'S', 1)"));
        exec(u8("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, "
                "SiglaAtividadeEnsino, NrCreditosVigente, CodOrgao, CodNivelCurso) VALUES "
                "(1000, 'Harmonia', 'MUS001', 4, 10, 2), (1001, 'Contraponto', 'MUS002', 2, 10, "
                "2)"));
        exec(u8("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                "PeriodoLetivoValidade, NrVagasOferecidas, IndicadorCancelamento, "
                "IndicadorFechamentoTurma) VALUES (1000, 'A', 1, 2026012, 2, 'N', 'N'), "
                "(1000, 'B', 1, 2026012, 5, 'S', 'N'), (1001, 'A', 1, 2026012, 5, 'N', 'S')"));
    }

    // Inserts the enrolment straight into the table, so none of the window's save rules run and no
    // history row is written with it. The default link 1 suits Bruno and Carla. For Ana pass
    // vinculo 2, or the row stays off the list her window shows.
    void matriculaDireta(int pessoa, int atividade, const char* turma, int relacao = 6,
                         int vinculo = 1)
    {
        db::exec(db,
                 u8("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, NrSeqAlunoCursoPG, "
                    "CodAtividadeEnsino, PeriodoLetivoValidade, CodTurma, NrSeqTurma, "
                    "TipoRelacao, CodTipoVaga) VALUES (:P, :V, :A, 2026012, :T, 1, :R, 10)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("V"), vinculo},
                  {QStringLiteral("A"), atividade},
                  {QStringLiteral("T"), QString::fromLatin1(turma)},
                  {QStringLiteral("R"), relacao}});
    }

    // Opens Ana's window by way of the person search and leaves it on the history tab. The script
    // is queued before the action so that it is waiting when the dialog appears. A second call
    // reads the list again, which picks up rows inserted directly in the meantime.
    TFormPessoa* abre()
    {
        dialogos->addScript([](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(QStringLiteral("ANA"));
            d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            escolheNaPesquisa(d, QStringLiteral("CodPessoa"), 501);
        });
        aciona("ActionPessoa");
        voltaDoDialogo();
        TFormPessoa* j = janela();
        // Throws instead of using ASSERT, which only works in functions returning void.
        if (!j)
            throw std::runtime_error("no student window");
        // Shown afresh, as a person comes back to the tab.
        j->PageControlAluno()->setCurrentIndex(TFormPessoa::AbaIdentificacao);
        // QTabWidget signals a change only when the index differs, so the detour through the
        // identification tab makes sure this line really switches tabs.
        j->PageControlAluno()->setCurrentIndex(TFormPessoa::AbaHistorico);
        settle();
        return j;
    }

    // Selects an inner page of the history tab by its object name. The academic activity and
    // external credit tests need this before ActionNovo, so that the new record belongs to their
    // page.
    void subAba(const char* pagina)
    {
        controle<QTabWidget>("PageControlHistorico")->setCurrentWidget(controle<QWidget>(pagina));
        settle();
    }

    // Searches the open subwindows on each call rather than keeping a pointer, so it never holds a
    // window that has since closed. It gives null when there is none, which is why the helpers
    // built on it are used only after abre().
    TFormPessoa* janela() const
    {
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* j = qobject_cast<TFormPessoa*>(sub->widget()))
                return j;
        return nullptr;
    }

    // Finds a child by object name, as a QLineEdit unless another type is given. A wrong name or
    // type is reported with the name, but null still goes back to the caller, so the names here
    // must follow the window's own.
    template <class T = QLineEdit> T* controle(const char* nome) const
    {
        T* c = janela()->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    // A picker's dialog: searches when it opened empty, then the row.
    void escolhePelo(const char* botao, const char* campo, const QVariant& valor,
                     const char* busca = "")
    {
        // The script goes in before the button is clicked, since it has to act while the dialog is
        // open. A grid that already has rows is used as it stands, and the search text matters
        // only for one that opens empty.
        dialogos->addScript([=](QDialog& d) {
            auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            if (grade && grade->model()->rowCount() == 0) {
                d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(u8(busca));
                d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            }
            escolheNaPesquisa(d, QString::fromLatin1(campo), valor);
        });
        controle<QToolButton>(botao)->click();
        voltaDoDialogo();
    }

    // A new enrolment of the shown link: activity, period and class picked.
    void novaMatricula(int atividade, const char* turma)
    {
        // The order matters: a class is identified by its activity and period, so it is picked
        // last. The record is left unsaved for the caller to complete, save or cancel. The web
        // enrolment test makes its picks by itself, because there the period already ends the edit
        // and no class can follow.
        aciona("ActionNovo");
        escolhePelo("BotaoRxDBComboEdit1", "CodAtividadeEnsino", atividade,
                    atividade == 1000 ? "Harm" : "Contra");
        escolhePelo("BotaoRxDBComboEdit3", "CodPeriodoLetivo", kPeriodo);
        escolhePelo("BotaoRxDBComboEdit4", "CodTurma", QString::fromLatin1(turma));
    }

    // Chooses the item by keyboard, as a person does on a closed list; a
    // choice the window refuses shows what it kept.
    static void escolhe(QComboBox* combo, const QString& texto)
    {
        // The combo needs the focus before it can react to the keys sent below.
        testsupport::foca(combo);
        const int alvo = combo->findText(texto);
        ASSERT_GE(alvo, 0) << texto.toStdString();
        // Read once, before any key goes out, so the number of presses stays fixed even if the
        // window turns a choice back along the way.
        const int atual = combo->currentIndex();
        const Qt::Key tecla = atual < alvo ? Qt::Key_Down : Qt::Key_Up;
        // From item 5 to item 2 this sends three Up keys. With nothing selected (-1) and target 2
        // it sends three Down keys, the extra one to reach item 0. On the target already, it sends
        // none. Each press changes the current item, so the window also sees the items in between.
        for (int i = 0; i < std::abs(alvo - std::max(atual, 0)) + (atual < 0 ? 1 : 0); ++i)
            QTest::keyClick(combo, tecla);
    }

    static void digita(QLineEdit* campo, const QString& texto)
    {
        testsupport::foca(campo);
        // Without a mask, selecting everything lets the typed text replace the old value. With a
        // mask, the cursor goes to the start so that the characters fill the blanks from the first
        // one on.
        if (campo->inputMask().isEmpty())
            campo->selectAll();
        else
            campo->home(false);
        QTest::keyClicks(campo, texto);
    }

    // This is the window's own dataset, so the tests can read field values while the record is
    // still being edited, before anything reaches the table.
    db::DataSet& turmas() const { return janela()->HistoricoTurma()->QueryHistoricoTurma; }

    int matriculasDe(int pessoa)
    {
        return count(
            u8("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG WHERE CodPessoa = %1").arg(pessoa));
    }

    // An academic event of the unit and period, running now.
    void evento(int tipo)
    {
        // With the clock at 15 June 10:00 the event runs from 13 June 08:00 to 17 June 18:00. Unit
        // 10 and period 2026012 match Ana's course and the seeded classes. Must be called before
        // the step that is meant to meet the event.
        db::exec(db,
                 u8("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, CodOrgao, CodTipoEvento, "
                    "DataHoraInicio, DataHoraFim) VALUES (2026012, 10, :T, :I, :F)"),
                 {{QStringLiteral("T"), tipo},
                  {QStringLiteral("I"), QDateTime(kHojeHistorico.addDays(-2), QTime(8, 0))},
                  {QStringLiteral("F"), QDateTime(kHojeHistorico.addDays(2), QTime(18, 0))}});
    }

    // As fixture members, the clock and the dialog runner are in place before SetUp starts and
    // stay until after TearDown, so the window never runs without them.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(kHojeHistorico, QTime(10, 0))};
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
};

// Class A holds two places, both taken: a third enrolment is refused, an
// enrolment already there is still edited.
TEST_F(HistoricoTest, FullClassRefusesANewEnrolmentNotAnEdit)
{
    // Bruno and Carla take both places of class A, so Ana's enrolment would be the third.
    matriculaDireta(502, 1000, "A");
    matriculaDireta(503, 1000, "A");
    abre();
    novasMensagens();
    novaMatricula(1000, "A");
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{kSemVagas});
    EXPECT_EQ(matriculasDe(501), 0);
    // The refused save leaves the record in edit, so it is given up before the window is opened
    // again.
    aciona("ActionCancelar");

    // Written directly, this puts a third enrolment into a class of two. That makes the class
    // fuller than full, and the edit below must still be accepted.
    matriculaDireta(501, 1000, "A", 6, 2);
    abre();
    ASSERT_EQ(turmas().recordCount(), 1);
    aciona("ActionAlterar");
    // Grade B also moves the situation from 6 to 2, as the count below requires. Both situations
    // take a place, so the edit does not free one.
    escolhe(controle<QComboBox>("DBComboBox1"), QStringLiteral("B"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG WHERE CodPessoa = 501 AND "
                       "Conceito = 'B' AND TipoRelacao = 2")),
              1);
}

// Each rule refuses the save with its message, in the order the save reads them.
TEST_F(HistoricoTest, SaveRulesRefuseTheEnrolment)
{
    // This row is what the last case collides with, and it is the single enrolment that must
    // remain after each refusal.
    matriculaDireta(501, 1000, "A", 6, 2);
    const QString fechada =
        u8("A turma Contraponto - (MUS002) esta Fechada!\n Não é permitida qualquer alteração "
           "relacionada a esta Turma!");
    // The cases overlap on purpose of order: Ana already has activity 1000, so class B and the
    // attendance of 100,5 would also fail as duplicates. Getting their own messages shows that
    // those rules are read before the duplicate rule.
    const struct
    {
        int atividade;
        const char* turma;
        const char* situacao;
        const char* frequencia;
        QString mensagem;
        // True when the refusal itself takes the window back to browsing, as with the cancelled
        // class. In the other cases the record stays in edit and the loop has to cancel it before
        // the next ActionNovo.
        bool navegando;
    } casos[] = {
        {1001, "A", nullptr, nullptr, fechada, false},
        {1000, "B", "Sem Conceito", nullptr,
         u8("Situação do aluno não compativel com turma cancelada!"), true},
        {1000, "A", nullptr, "100,5", u8("Frequência não pode ser maior que 100%"), false},
        {1000, "A", nullptr, nullptr, u8("O aluno já possui matrícula nesta atividade."), false},
    };
    abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        novasMensagens();
        novaMatricula(c.atividade, c.turma);
        if (c.situacao)
            escolhe(controle<QComboBox>("DBLookupComboBox1"), u8(c.situacao));
        if (c.frequencia)
            digita(controle("DBEdit6"), QString::fromLatin1(c.frequencia));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{c.mensagem});
        EXPECT_EQ(matriculasDe(501), 1);
        EXPECT_EQ(janela()->Estado() == frame::EstadoForm::Navegando, c.navegando);
        if (!c.navegando)
            aciona("ActionCancelar");
    }
}

// While the unit's web enrolment runs (events 59 and 60), the office does
// not enrol: picking the period gives the edit up.
TEST_F(HistoricoTest, WebEnrolmentPeriodGivesTheNewEnrolmentUp)
{
    // Both events are set up before the window opens. The refusal then comes at the period picker,
    // once unit and period are known, and not when the record is saved.
    evento(59);
    evento(60);
    abre();
    novasMensagens();
    aciona("ActionNovo");
    escolhePelo("BotaoRxDBComboEdit1", "CodAtividadeEnsino", 1000, "Harm");
    escolhePelo("BotaoRxDBComboEdit3", "CodPeriodoLetivo", kPeriodo);
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Não é possível realizar matrícula!\nMatricula sendo realizada via "
                             "WEB!")});
    EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Navegando);
    // The dataset is checked besides the window state: the half-filled record must be gone from
    // the list, not merely hidden behind a browsing toolbar.
    EXPECT_EQ(turmas().state(), db::DataSetState::Browse);
    EXPECT_EQ(turmas().recordCount(), 0);
}

// The grade sets the situation and a situation that contradicts it turns
// back; a situation without attendance clears it and locks its edit.
TEST_F(HistoricoTest, GradeAndSituationFollowEachOther)
{
    abre();
    novasMensagens();
    novaMatricula(1000, "A");
    auto* conceito = controle<QComboBox>("DBComboBox1");
    auto* situacao = controle<QComboBox>("DBLookupComboBox1");
    // A new enrolment starts as Matriculado, code 6, before any grade is given.
    EXPECT_EQ(situacao->currentText(), u8("Matriculado"));
    escolhe(conceito, QStringLiteral("C"));
    EXPECT_EQ(turmas().field(QStringLiteral("TipoRelacao")).asInteger(), 2);
    // Reprovado contradicts grade C. The message alone is not enough: the field must still hold 2
    // and the combo must go back to showing Aprovado, or screen and record would disagree.
    escolhe(situacao, u8("Reprovado"));
    EXPECT_EQ(novasMensagens(), QStringList{kNaoCorresponde});
    EXPECT_EQ(turmas().field(QStringLiteral("TipoRelacao")).asInteger(), 2);
    EXPECT_EQ(situacao->currentText(), u8("Aprovado"));
    escolhe(conceito, QStringLiteral("FF"));
    EXPECT_EQ(turmas().field(QStringLiteral("TipoRelacao")).asInteger(), 3);
    // Gives Trancado an attendance to clear. Together with the grade FF, it makes the two null
    // checks below meaningful.
    digita(controle("DBEdit6"), QStringLiteral("75,5"));
    escolhe(situacao, u8("Trancado"));
    EXPECT_TRUE(turmas().field(QStringLiteral("Conceito")).isNull());
    EXPECT_TRUE(turmas().field(QStringLiteral("Frequencia")).isNull());
    EXPECT_FALSE(controle("DBEdit6")->isEnabled());
    // Leaving Trancado must unlock the attendance again, otherwise the value typed next could not
    // be entered.
    escolhe(situacao, u8("Matriculado"));
    EXPECT_TRUE(controle("DBEdit6")->isEnabled());
    digita(controle("DBEdit6"), QStringLiteral("87,456"));
    aciona("ActionSalvar");
    // This also covers the steps since the refused situation: neither going to Trancado nor coming
    // back may have raised a message.
    EXPECT_EQ(novasMensagens(), QStringList());
    // Stored rounded to two decimals.
    EXPECT_EQ(db::selectValue(db, u8("SELECT Frequencia FROM HISTORICOMATRICULATURMAPG WHERE "
                                     "CodPessoa = 501"))
                  .toString()
                  .left(5),
              QStringLiteral("87.46"));
}

// While the teachers appropriate the grades (event 43) the office gives none.
TEST_F(HistoricoTest, GradeEventKeepsTheGradeFromTheOffice)
{
    // Only event 43 runs here, without 59 and 60, so the period can be picked and the enrolment
    // gets as far as the grade.
    evento(43);
    abre();
    novasMensagens();
    novaMatricula(1000, "A");
    escolhe(controle<QComboBox>("DBComboBox1"), QStringLiteral("A"));
    EXPECT_EQ(
        novasMensagens(),
        QStringList{u8("Apropriação de conceito deve ser realizada pelo professor, via WEB!")});
    // The grade is turned back before it has any effect: the situation stays at 6 instead of
    // moving to 2 as an accepted grade A would make it.
    EXPECT_TRUE(turmas().field(QStringLiteral("Conceito")).isNull());
    EXPECT_EQ(turmas().field(QStringLiteral("TipoRelacao")).asInteger(), 6);
}

// A new enrolment writes its history row after the largest of the person's
// links; deleting it takes that row and its validations; a failing history
// row leaves no enrolment.
TEST_F(HistoricoTest, EnrolmentAndItsHistoryRowAreWrittenAndDeletedTogether)
{
    // Number 7 sits on link 1 while the new enrolment goes to link 2. Numbering per person gives
    // 8, whereas numbering per link would give 1, so this row tells the two apart.
    exec(u8("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
            "NrSeqHistoricoCurso, TipoInclusao) VALUES (501, 1, 7, 'M')"));
    abre();
    {
        // Makes inserts into the history table fail while this object lives. The block ends before
        // the second enrolment, which needs the insert to work again.
        const testsupport::FalhaAoInserir falha(principalDb, u8("HISTORICOCURSOALUNOPG"));
        novasMensagens();
        novaMatricula(1000, "A");
        aciona("ActionSalvar");
        EXPECT_TRUE(novasMensagens().join(u'\n').contains(u8("falha simulada")));
        // The enrolment must be undone along with the history row that could not be written.
        EXPECT_EQ(matriculasDe(501), 0);
        aciona("ActionCancelar");
    }
    novaMatricula(1000, "A");
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    const db::RowSet h = db::select(
        db, u8("SELECT NrSeqAlunoCursoPG, NrSeqHistoricoCurso, CodAtividadeEnsino, "
               "PeriodoLetivoValidade, CodTurma, NrSeqTurma, TipoInclusao, IndicadorFechado, "
               "NrSeqAlunoCursoPGOrigem FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = 501 AND "
               "NrSeqAlunoCursoPG = 2"));
    ASSERT_EQ(h.size(), 1);
    // Number 8 follows the 7 on link 1, and both the link and the link of origin are 2. The failed
    // attempt before it has not used up a number.
    EXPECT_EQ(h.rows().first(), (QVariantList{2, 8, 1000, kPeriodo, QStringLiteral("A"), 1,
                                              QStringLiteral("A"), QStringLiteral("N"), 2}));
    EXPECT_EQ(turmas().field(QStringLiteral("Nome")).asString(), QStringLiteral("Harmonia"));
    // Points at the history row just written, by person 501, link 2 and number 8, so that the
    // deletion has a validation to take along.
    exec(u8("INSERT INTO EQUIVALENCIAATIVIDADEENSINOPG (NrSeqEquivalenciaAtivEnsinoPG, CodPessoa, "
            "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, CodAtividadeEnsino) VALUES (1, 501, 2, 8, "
            "1001)"));
    // The answer is set before the action because the confirmation is asked while the deletion
    // runs.
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Confirma Exclusão?")});
    EXPECT_EQ(matriculasDe(501), 0);
    // The one row left is number 7 on link 1, which has nothing to do with the deleted enrolment.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = 501")), 1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM EQUIVALENCIAATIVIDADEENSINOPG")), 0);
}

// A grade needs the activity's end; without a grade the end may wait.
TEST_F(HistoricoTest, AcademicActivityWithAGradeNeedsAnEnd)
{
    abre();
    subAba("pg0078");
    const struct
    {
        const char* nome;
        const char* conceito;
        QStringList mensagens;
        // Rows Ana has after the case, counted over the whole loop: still 0 after the refusal,
        // then 1 once the second case is saved.
        int linhas;
    } casos[] = {{"Estudo dirigido", "A", {u8("A Data de Fim deve ser preenchida.")}, 0},
                 {"Monitoria", nullptr, {}, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        novasMensagens();
        aciona("ActionNovo");
        digita(controle("EditHistoricoAtividade"), u8(c.nome));
        digita(controle("DataInicioHistorico"), QStringLiteral("01032026"));
        if (c.conceito)
            escolhe(controle<QComboBox>("EditConc"), QString::fromLatin1(c.conceito));
        else
            escolhe(controle<QComboBox>("ComboTipoRelacao"), u8("Em Andamento"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), c.mensagens);
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORIATIVIDACADEMICA WHERE CodPessoa = 501")),
                  c.linhas);
        // A saved record is back to browsing by itself, and only the refused one has to be
        // cancelled.
        if (janela()->Estado() != frame::EstadoForm::Navegando)
            aciona("ActionCancelar");
    }
    const db::RowSet r = db::select(
        db, u8("SELECT NrSeqAlunoCursoPG, NrSeqHistAtivAcademica, CodCurso, Sequencia FROM "
               "HISTORIATIVIDACADEMICA"));
    ASSERT_EQ(r.size(), 1);
    // Both numbers are 1 although this was the second attempt, so the refused record left no gap.
    EXPECT_EQ(r.rows().first(), (QVariantList{2, 1, 100, 1}));
}

// External credits are numbered over the person's links; what a row's
// indicators count must be filled; a deleted one takes its history rows.
TEST_F(HistoricoTest, ExternalCreditIsNumberedPerPersonAndTakesItsHistoryRowsAlong)
{
    exec(u8("INSERT INTO TIPOATIVIDADEEXTRA (CodTipoAtividadeExtra, TipoAtividadeExtra) VALUES "
            "(1, 'Curso de extensão')"));
    // Code 3 already belongs to Ana, so the credit entered below must become 4.
    exec(u8("INSERT INTO HISTORICOATIVIDADEEXTRA (CodPessoa, CodAtividadeExtra, CodCurso, "
            "NomeAtividadeExtra, DataInicio) VALUES (501, 3, 100, 'Acústica', '2019-04-01')"));
    abre();
    subAba("pg0079");
    QWidget* aba = janela()->CreditoExterno();
    // Looks only inside the external credit tab and returns a plain QWidget, because the fields
    // used below are of different kinds.
    const auto campo = [aba](const char* nome) {
        return aba->findChild<QWidget*>(QString::fromLatin1(nome));
    };
    novasMensagens();
    aciona("ActionNovo");
    digita(static_cast<QLineEdit*>(campo("EditAtividadeExtra")),
           QStringLiteral("Topicos de Harmonia"));
    // Takes the first option of each indicator, which is what makes the fields listed in faltas
    // required.
    for (const char* indicador : {"EditIndConceito", "EditIndCredito", "EditIndHistorico"})
        static_cast<ui::DBRadioGroup*>(campo(indicador))->button(0)->click();
    escolhePelo("BotaoEditValidadePeriodo", "CodPeriodoLetivo", kPeriodo);
    escolhePelo("BotaoRxDBComboEdit8", "CodTipoAtividadeExtra", 1);
    const struct
    {
        const char* campo;
        const char* valor;
        QString mensagem;
    } faltas[] = {
        {"EditConceito", "B", u8("Campo 'Conceito' deve ser preenchido! Verifique.")},
        {"EditNroCreditos", "4", u8("Campo 'Número de Créditos' deve ser preenchido! Verifique.")},
        {"EditCargaHoraria", "60", u8("Campo 'Carga Horária' deve ser preenchido! Verifique.")}};
    // Each round saves with one more field filled and expects the next complaint: Conceito, then
    // credits, then workload. The array must therefore keep the order in which the save checks
    // them.
    for (const auto& f : faltas) {
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{f.mensagem});
        if (auto* combo = qobject_cast<QComboBox*>(campo(f.campo)))
            escolhe(combo, QString::fromLatin1(f.valor));
        else
            digita(static_cast<QLineEdit*>(campo(f.campo)), QString::fromLatin1(f.valor));
    }
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // The name pattern picks out the new credit and leaves the seeded one aside.
    const db::RowSet r = db::select(
        db, u8("SELECT CodAtividadeExtra, CodCurso, Conceito, NrCreditos, CargaHoraria FROM "
               "HISTORICOATIVIDADEEXTRA WHERE CodPessoa = 501 AND NomeAtividadeExtra LIKE 'T%'"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.rows().first(), (QVariantList{4, 100, QStringLiteral("B"), 4, 60}));
    // One history row for each of the two credits, on different links, so that deleting credit 4
    // can be seen to spare the row of credit 3.
    exec(u8("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
            "NrSeqHistoricoCurso, CodAtividadeExtra) VALUES (501, 2, 1, 4), (501, 1, 1, 3)"));
    auto& q = janela()->CreditoExterno()->QueryHistoricoAtividadeExtra;
    // Deletion works on the current record, so the new credit has to be the current one first.
    ASSERT_TRUE(q.locate(QStringLiteral("CodAtividadeExtra"), 4));
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    // What remains is the seeded credit 3 and, in the next check, its own history row.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOATIVIDADEEXTRA WHERE CodPessoa = 501")), 1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = 501")), 1);
}

// A user who does not see every unit only looks at the enrolments in
// activities of units outside the rights table.
TEST_F(HistoricoTest, GridClickOnAnotherUnitsEnrolmentTurnsTheRecordActionsOff)
{
    // Unit 30 stands beside unit 10 under the same parent and is left out of the rights table
    // created below.
    testsupport::insere(db,
                        testsupport::Unidade{.codigo = 30, .nome = u8("Unidade C"), .superior = 1});
    exec(u8("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, "
            "SiglaAtividadeEnsino, CodOrgao, CodNivelCurso) VALUES (1002, 'Acústica', 'FIS001', "
            "30, 2)"));
    exec(u8("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
            "PeriodoLetivoValidade) VALUES (1002, 'A', 1, 2026012)"));
    // Both enrolments are on link 2, so they appear together in the list and only the unit of the
    // activity sets them apart.
    matriculaDireta(501, 1000, "A", 6, 2);
    matriculaDireta(501, 1002, "A", 6, 2);
    const QList<frame::Permissao> permissoes = {{QStringLiteral("pg0025"), true, true, true},
                                                {QStringLiteral("pg0073"), true, true, true},
                                                {QStringLiteral("pg0080"), true, true, true},
                                                {QStringLiteral("pg0074"), true, true, true}};
    // The user's rights are changed before abre(), so the window opens with them already in force.
    principal->usuario.Gerencia = false;
    principal->usuario.EscopoTotal = false;
    principal->usuario.Permissoes = permissoes;
    // SetUp has already created the table, so it must go before it can be created with unit 10
    // alone.
    db::execIgnoringError(principalDb, QStringLiteral("DROP TABLE DIREITOSORGAOPG"));
    frame::criaTabelaDireitos(principalDb, {{10, QStringLiteral("E")}}, permissoes);
    abre();
    auto* grade = controle<ui::DBGrid>("GridHistoricoTurma");
    const auto clica = [&](int atividade) {
        ASSERT_TRUE(turmas().locate(QStringLiteral("CodAtividadeEnsino"), atividade));
        // Record numbers start at 1 and model rows at 0, so record 2 is clicked at row 1.
        const int linha = turmas().recNo() - 1;
        int coluna = 0; // the first column the grid shows
        // A hidden column has no visible rectangle, and a click aimed at its centre would miss the
        // row.
        while (grade->isColumnHidden(coluna))
            ++coluna;
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(linha, coluna)).center());
        settle();
    };
    clica(1002);
    EXPECT_EQ(barra(), QStringLiteral("00000"));
    // Going back to unit 10 shows that the toolbar follows the clicked row and does not stay off
    // after the first refusal.
    clica(1000);
    EXPECT_EQ(barra(), QStringLiteral("11100"));
    // Read again, the list keeps its seven columns.
    janela()->PageControlAluno()->setCurrentIndex(TFormPessoa::AbaIdentificacao);
    janela()->PageControlAluno()->setCurrentIndex(TFormPessoa::AbaHistorico);
    settle();
    int colunas = 0;
    // A column squeezed to width 0 counts as absent too, since the user could not see it either.
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        colunas += grade->isColumnHidden(c) || grade->columnWidth(c) == 0 ? 0 : 1;
    EXPECT_EQ(colunas, 7);
}

} // namespace
