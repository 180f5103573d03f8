/*
 * Drives the period windows through their menu actions and named widgets, then compares the
 * messages shown and the rows stored with what is expected. One group types, saves and edits
 * periods; the other picks a course or a program and stores its current period. Dialogs are
 * answered by scripts queued beforehand, so a script has to be added before the click that opens
 * its dialog. The message list is emptied by reading it, which is why some tests read it and drop
 * the result just before the click under test. Two tests run on one database engine each and skip
 * on the other.
 */
#include "cursos/formperiodo.h"
#include "cursos/formperiodocorrente.h"
#include "cursos/formselecaocurso.h"
#include "platform/ui/widgets.h"
#include "tests/periodos/periodosfixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

using periodostest::PeriodosTest;

// Compared whole with the message shown, so its exact spelling and the trailing space count; the
// period's text, such as "2005/1 1º S", is appended to it.
const QString kAtualizado = QStringLiteral("Período Letivo Autalizado - ");

class PeriodoTest : public PeriodosTest
{
protected:
    // Gives null when the active window is of another type or there is none, so callers assert on
    // the result before using it.
    cursos::TFormPeriodo* abre()
    {
        aciona("ActionPeriodo");
        return qobject_cast<cursos::TFormPeriodo*>(ativa());
    }

    // Types a new period and saves it.
    void novo(cursos::TFormPeriodo& janela, const char* ano, const char* ordem, const char* radio,
              const char* semanas)
    {
        // The action comes first because it puts the window in insertion, with the fields ready
        // for typing. The fields are then found by their object names, so renaming a widget in the
        // form breaks these lookups.
        aciona("ActionNovo");
        ui::requireChild<QComboBox>(janela, QStringLiteral("DBEdit1"))
            ->setEditText(QLatin1String(ano));
        // Key clicks go through the widget's own input handling, as a user's typing does, and add
        // to what the field already holds; the year above is instead replaced as a whole.
        QTest::keyClicks(ui::requireChild<QLineEdit>(janela, QStringLiteral("DBEdit2")),
                         QLatin1String(ordem));
        ui::requireChild<QRadioButton>(janela, QLatin1String(radio))->setChecked(true);
        // An empty text types nothing and leaves the field as the new record had it, which is how
        // the case without weeks is made.
        QTest::keyClicks(ui::requireChild<QLineEdit>(janela, QStringLiteral("DBEdit7")),
                         QLatin1String(semanas));
        aciona("ActionSalvar");
    }

    // The condition is pasted into the SQL as it is; the default holds for every row and so counts
    // the whole table.
    int periodos(const QString& condicao = QStringLiteral("1 = 1"))
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM PERIODOLETIVO WHERE ") + condicao);
    }
};

// One window goes through every case in turn, so a refused case must be cancelled before the next
// one starts. The refusals cover a duplicate, a year at the limit (1900, where 1901 is accepted),
// orders that do not fit the chosen periodicity (5 and 0, and 1 with RadioAnual) and missing
// weeks.
TEST_F(PeriodoTest, NewPeriodsFollowTheChecksAndTakeTheirCode)
{
    // The planted periods include 2005/1, which the first case needs in order to be refused as a
    // duplicate.
    cadastraPeriodos();
    cursos::TFormPeriodo* janela = abre();
    ASSERT_NE(janela, nullptr);
    const struct
    {
        const char* ano;
        const char* ordem;
        const char* radio;
        const char* semanas;
        const char* mensagem; // empty: saved
        // The code joins the year, the order in two digits and a last digit that differs by
        // periodicity: 1901, order 1, RadioSemestral gives 1901012, and 2006, order 4,
        // RadioTrimestral gives 2006044. It is null for the refused cases, whose branch does not
        // read it.
        const char* codigo;   // the row expected after a save
    } casos[] = {
        {"2005", "1", "RadioSemestral", "18", "Esse período já está cadastrado!", nullptr},
        {"1900", "1", "RadioSemestral", "18", "Ano precisa ser maior que 1900!", nullptr},
        {"2006", "5", "RadioTrimestral", "12", "Período inválido para Periodicidade escolhida!",
         nullptr},
        {"2006", "0", "RadioSemestral", "18", "Período inválido para Periodicidade escolhida!",
         nullptr},
        {"2006", "1", "RadioAnual", "18", "Período inválido para Periodicidade escolhida!",
         nullptr},
        {"2006", "1", "RadioSemestral", "", "Nro de Semanas deve ser preenchido.", nullptr},
        {"1901", "1", "RadioSemestral", "18", "",
         "CodPeriodoLetivo = 1901012 AND CodTipoPeriodo = 1"},
        {"2006", "4", "RadioTrimestral", "12", "",
         "CodPeriodoLetivo = 2006044 AND CodTipoPeriodo = 6 AND IndicadorPeriodoCorrente = 'N'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ano) + "/" + c.ordem + " " + c.radio);
        // Taken before the attempt, so that a refusal can be shown to have added no row.
        const int antes = periodos();
        novo(*janela, c.ano, c.ordem, c.radio, c.semanas);
        const QString esperada = QString::fromUtf8(c.mensagem);
        // An empty expected message is what selects the branch for a successful save.
        if (esperada.isEmpty()) {
            EXPECT_TRUE(novasMensagens().isEmpty());
            EXPECT_EQ(periodos(QString::fromLatin1(c.codigo)), 1);
            EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        } else {
            EXPECT_EQ(novasMensagens(), QStringList{esperada});
            EXPECT_EQ(periodos(), antes);
            // A refusal keeps the window in insertion with the typed values; cancelling leaves
            // that state so the next case can begin a new record.
            EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
            aciona("ActionCancelar");
        }
    }
}

// The year, order and periodicity make up the period's code, so they are locked while editing and
// the weeks stay open. The window opens with 2005022 as its current record, and the last check
// finds that same code with the new weeks.
TEST_F(PeriodoTest, AStoredPeriodChangesOnlyItsWeeks)
{
    cadastraPeriodos();
    cursos::TFormPeriodo* janela = abre();
    ASSERT_NE(janela, nullptr);
    aciona("ActionAlterar");
    ASSERT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    EXPECT_FALSE(ui::requireChild<QComboBox>(*janela, QStringLiteral("DBEdit1"))->isEnabled());
    EXPECT_FALSE(ui::requireChild<QLineEdit>(*janela, QStringLiteral("DBEdit2"))->isEnabled());
    EXPECT_FALSE(
        ui::requireChild<QGroupBox>(*janela, QStringLiteral("rgPeriodicidade"))->isEnabled());
    auto* semanas = ui::requireChild<QLineEdit>(*janela, QStringLiteral("DBEdit7"));
    EXPECT_TRUE(semanas->isEnabled());
    // Without the selection the typed 20 would be added to the weeks already in the field instead
    // of replacing them.
    semanas->selectAll();
    QTest::keyClicks(semanas, QStringLiteral("20"));
    // Editing never runs the duplicate test: the period itself exists.
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_EQ(periodos(QStringLiteral("CodPeriodoLetivo = 2005022 AND NrSemanas = 20")), 1);
}

// Shares the steps for the two windows that set a current period, one for a course and one for a
// program. Both use the same widget names, EditCursoBotao, EditPeriodoBotao and BitBtn1, so the
// helpers take a plain QWidget.
class PeriodoCorrenteTest : public PeriodosTest
{
protected:
    void SetUp() override
    {
        PeriodosTest::SetUp();
        cadastraUnidades();
        cadastraCursos();
        cadastraPeriodos();
        // Set before any window is opened, so that the pickers are filled for a user with full
        // scope.
        principal->usuario.EscopoTotal = true;
    }

    // The picker's answer: a double-click on the node with the text.
    void escolhe(const QString& texto)
    {
        // The script runs later, when the dialog opens, so the text is captured by value; a
        // reference would outlive the caller's string.
        dialogs->addScript([texto](QDialog& d) {
            auto* arvore = ui::requireChild<QTreeWidget>(d, QStringLiteral("TreeViewCurso"));
            for (int i = 0; i < arvore->topLevelItemCount(); ++i)
                arvore->topLevelItem(i)->setExpanded(true);
            // The search finds just the items that exist when it runs, so the top level is
            // expanded first, in case expanding a node adds its children. It returns a separate
            // list, which the expansions in this loop do not disturb.
            for (QTreeWidgetItem* i :
                 arvore->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
                i->setExpanded(true);
            QTreeWidgetItem* alvo = item(arvore, texto);
            // A failed assertion here returns from the script alone, not from the test, which goes
            // on with nothing chosen.
            ASSERT_NE(alvo, nullptr) << texto.toStdString();
            // Emitting the signal by hand does not move the selection as a real double-click
            // would, so the current item is set first.
            arvore->setCurrentItem(alvo);
            emit arvore->itemDoubleClicked(alvo, 0);
        });
    }

    // Pending events are handled before returning, so callers can check messages and rows straight
    // after the click.
    static void clica(QWidget& janela, const char* nome)
    {
        ui::requireChild<QAbstractButton>(janela, QLatin1String(nome))->click();
        settle();
    }

    // The program's window (else the course's) on Matemática, with the
    // period chosen in its list.
    QWidget* abreComPeriodo(bool programa, int periodo)
    {
        // The order matters: the window opens, the picker's answer is queued, the course or
        // program is chosen, and the period comes last. Choosing the course or program makes the
        // window read the stored period, which a period chosen earlier would not survive. Returns
        // null when no window opened.
        aciona(programa ? "ActionPeriodoCorrente" : "ActionPeriodoLetivoCorrente");
        QWidget* janela = ativa();
        if (!janela)
            return nullptr;
        escolhe(programa ? QStringLiteral("Programa de Matemática")
                         : QStringLiteral("Mestrado em Matemática (Mestrado Acadêmico)"));
        clica(*janela, "EditCursoBotao");
        escolhePeriodo(*janela, periodo);
        return janela;
    }
    void escolhePeriodo(QWidget& janela, int periodo)
    {
        // The period is found by its code in the search dialog's CodPeriodoLetivo column, and
        // captured by value because the script runs after the click below.
        dialogs->addScript([periodo](QDialog& d) {
            escolheNaPesquisa(d, QStringLiteral("CodPeriodoLetivo"), periodo);
        });
        clica(janela, "EditPeriodoBotao");
    }
};

// Goes through saving with no course, with a course but no period, then the insert, the update and
// the reading back. The row count stays at 1 after the second save, which shows that the update
// did not add a row.
TEST_F(PeriodoCorrenteTest, TheCoursePeriodIsAnnouncedOnlyAfterItsWrite)
{
    aciona("ActionPeriodoLetivoCorrente");
    auto* janela = qobject_cast<cursos::TFormPeriodoCorrente*>(ativa());
    ASSERT_NE(janela, nullptr);
    const QString linhas = QStringLiteral("SELECT COUNT(*) FROM CONTROLETRELMOSIS");

    // Nothing in hand: nothing written, nothing shown.
    clica(*janela, "BitBtn1");
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_EQ(count(linhas), 0);

    escolhe(QStringLiteral("Mestrado em Matemática (Mestrado Acadêmico)"));
    clica(*janela, "EditCursoBotao");
    EXPECT_EQ(janela->CodCurso, 1);
    EXPECT_EQ(janela->CodPrograma, 7);
    // No row is stored for the course yet, and the window holds that as 0.
    EXPECT_EQ(janela->CodPeriodoLetivo, 0);
    // A course without a period: still nothing.
    clica(*janela, "BitBtn1");
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_EQ(count(linhas), 0);

    // Inserted, then updated: each change announced once written.
    for (const auto& [codigo, texto] :
         {std::pair{2005012, "2005/1 1º S"}, std::pair{2005022, "2005/2 2º S"}}) {
        // Sets the period directly, without the search dialog. The first turn finds no row and
        // inserts 2005012; the second finds that row and changes it to 2005022.
        janela->DefinePeriodo(codigo, QString::fromUtf8(texto));
        clica(*janela, "BitBtn1");
        EXPECT_EQ(novasMensagens(), QStringList{kAtualizado + QString::fromUtf8(texto)});
        EXPECT_EQ(count(linhas), 1);
        // The helper returns the number its query selects, so here it reads the stored code itself
        // and not a number of rows.
        EXPECT_EQ(count(QStringLiteral("SELECT CodPeriodoLetivo FROM CONTROLETRELMOSIS WHERE "
                                       "CodCurso = 1 AND CodPrograma = 7")),
                  codigo);
    }
    // The stored period is shown when the course is chosen again.
    escolhe(QStringLiteral("Mestrado em Matemática (Mestrado Acadêmico)"));
    clica(*janela, "EditCursoBotao");
    EXPECT_EQ(janela->CodPeriodoLetivo, 2005022);
    EXPECT_EQ(ui::requireChild<QLineEdit>(*janela, QStringLiteral("EditPeriodo"))->text(),
              QStringLiteral("2005/2 2º S"));
}

// Saving without a period must leave the column NULL, since 0 is just the window's mark for no
// period and not a code to store.
TEST_F(PeriodoCorrenteTest, AProgramWithoutPeriodNeverGetsZero)
{
    aciona("ActionPeriodoCorrente");
    auto* janela = qobject_cast<cursos::TFormPeriodoPrograma*>(ativa());
    ASSERT_NE(janela, nullptr);
    // NULL is read as -1, which keeps it apart from a 0 written by mistake.
    const QString periodo =
        QStringLiteral("SELECT COALESCE(PeriodoLetivoPrograma, -1) FROM PROGRAMAPG WHERE "
                       "CodPrograma = 7");

    // This script checks the title and picks nothing, so the dialog ends without a choice and the
    // program stays at 0.
    dialogs->addScript(
        [](QDialog& d) { EXPECT_EQ(d.windowTitle(), QStringLiteral("Selecione o Programa")); });
    clica(*janela, "EditCursoBotao");
    EXPECT_EQ(janela->CodPrograma, 0);

    escolhe(QStringLiteral("Programa de Matemática"));
    clica(*janela, "EditCursoBotao");
    EXPECT_EQ(janela->CodPrograma, 7);
    EXPECT_EQ(janela->CodPeriodoLetivo, 0);
    clica(*janela, "BitBtn1");
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_EQ(count(periodo), -1);

    janela->DefinePeriodo(2005022, QStringLiteral("2005/2 2º S"));
    clica(*janela, "BitBtn1");
    EXPECT_EQ(novasMensagens(), QStringList{kAtualizado + QStringLiteral("2005/2 2º S")});
    EXPECT_EQ(count(periodo), 2005022);

    // Chosen again, the program shows its period.
    escolhe(QStringLiteral("Programa de Matemática"));
    clica(*janela, "EditCursoBotao");
    EXPECT_EQ(janela->CodPeriodoLetivo, 2005022);
    EXPECT_EQ(ui::requireChild<QLineEdit>(*janela, QStringLiteral("EditCurso"))->text(),
              QStringLiteral("Programa de Matemática"));
}

// The period is written over the one the window read: another desk's change
// or delete of it since is refused with the usual message and nothing is
// written; with none this desk's choice is stored.
TEST_F(PeriodoCorrenteTest, APeriodOverAnotherDesksChangeIsRefused)
{
    const QString recusa = QStringLiteral("O registro foi alterado ou excluído por outro usuário; "
                                          "nenhuma linha foi afetada pela alteração.");
    // MAX gives a row even when the table has none for the course, so a deleted row also reads as
    // -1. The program's query needs no MAX, because its row stays and just the column becomes
    // NULL.
    const QString doCurso = QStringLiteral(
        "SELECT COALESCE(MAX(CodPeriodoLetivo), -1) FROM CONTROLETRELMOSIS WHERE CodCurso = 1");
    const QString doPrograma = QStringLiteral(
        "SELECT COALESCE(PeriodoLetivoPrograma, -1) FROM PROGRAMAPG WHERE CodPrograma = 7");
    const struct
    {
        bool programa; // the program's period, else the course's
        const char* outraMesa;
        // The code expected in the end: this desk's 2005022 when nobody interfered, the other
        // desk's 2006012 when it changed the period, or -1 when it removed it.
        int depois;
    } casos[] = {
        {false, nullptr, 2005022},
        {false, "UPDATE CONTROLETRELMOSIS SET CodPeriodoLetivo = 2006012", 2006012},
        {false, "DELETE FROM CONTROLETRELMOSIS", -1},
        {true, nullptr, 2005022},
        {true, "UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 2006012 WHERE CodPrograma = 7",
         2006012},
        {true, "UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = NULL WHERE CodPrograma = 7", -1},
    };
    // A third period, which another desk chooses.
    exec(QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, NrSemanas, AnoPeriodo, "
                        "SiglaPeriodo, OrdemPeriodo, IndicadorPeriodoEspecial, CodTipoPeriodo, "
                        "IndicadorPeriodoCorrente) VALUES (2006012, 18, 2006, 'S', 1, 'N', 1, "
                        "'N')"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraMesa ? c.outraMesa : "nothing");
        // Both tables go back to 2005012 before each case, so every window reads the same starting
        // value whatever the case before left.
        exec(QStringLiteral("DELETE FROM CONTROLETRELMOSIS"));
        exec(QStringLiteral("INSERT INTO CONTROLETRELMOSIS (CodCurso, CodPrograma, "
                            "CodPeriodoLetivo) VALUES (1, 7, 2005012)"));
        exec(QStringLiteral("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 2005012 WHERE "
                            "CodPrograma = 7"));
        QWidget* janela = abreComPeriodo(c.programa, 2005022);
        ASSERT_NE(janela, nullptr);
        novasMensagens();
        // Has to run after the window has read 2005012 and before the save; earlier, the window
        // would read the new value and find no conflict.
        if (c.outraMesa)
            exec(QString::fromUtf8(c.outraMesa));
        clica(*janela, "BitBtn1");
        EXPECT_EQ(novasMensagens(), c.outraMesa
                                        ? QStringList{recusa}
                                        : QStringList{kAtualizado + QStringLiteral("2005/2 2º S")});
        EXPECT_EQ(count(c.programa ? doPrograma : doCurso), c.depois);
        // Closed so that the next case opens a new window, which reads its period afresh.
        janela->parentWidget()->close();
        settle();
    }
}

// The period as another program stored it, in a form the windows cannot read
// as a period (a Latin-1 text, a text, a fraction): the choice is written over
// it, compared as stored; another desk's value since, even one read alike, is
// refused and stays as that desk stored it.
TEST_F(PeriodoCorrenteTest, APeriodStoredInAnotherFormIsWrittenOverAsRead)
{
    if (testsupport::testEngine() != db::Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL stores only typed numbers";
    const QString recusa = QStringLiteral("O registro foi alterado ou excluído por outro usuário; "
                                          "nenhuma linha foi afetada pela alteração.");
    const struct
    {
        // Each pair is hard to tell apart once read as a number or decoded text: neither lone
        // byte, C1 or C9, is valid UTF-8, and 2005012.5 and 2005012.25 share the whole part
        // 2005012. The save must therefore compare the value as stored.
        const char* plantado;  // as another program stored it
        const char* outraMesa; // another desk's value since
    } plantios[] = {{"CAST(X'C1' AS TEXT)", "CAST(X'C9' AS TEXT)"},
                    {"'2005/1'", "'2005/2'"},
                    {"2005012.5", "2005012.25"}};
    const struct
    {
        bool programa;
        const char* tabela;
        const char* coluna;
        const char* onde;
    } janelas[] = {
        {false, "CONTROLETRELMOSIS", "CodPeriodoLetivo", "WHERE CodCurso = 1 AND CodPrograma = 7"},
        {true, "PROGRAMAPG", "PeriodoLetivoPrograma", "WHERE CodPrograma = 7"},
    };
    // The stored bytes and storage class of a column of the row, or of a value.
    const auto forma = [&](const QString& expressao, const QString& de) {
        // Comparing this form, and not the value read, catches a right-looking period stored under
        // another type or with other bytes.
        return testsupport::storedForm(db, expressao, de);
    };
    // Another program wrote them so, its references unchecked.
    exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    for (const auto& j : janelas) {
        for (const auto& p : plantios) {
            for (const bool outraMesa : {false, true}) {
                SCOPED_TRACE(std::string(j.coluna) + " " + p.plantado +
                             (outraMesa ? " over another desk" : ""));
                const QString tabela = QString::fromLatin1(j.tabela);
                const QString coluna = QString::fromLatin1(j.coluna);
                const QString onde = QString::fromLatin1(j.onde);
                exec(QStringLiteral("DELETE FROM CONTROLETRELMOSIS"));
                exec(QStringLiteral("INSERT INTO CONTROLETRELMOSIS (CodCurso, CodPrograma, "
                                    "CodPeriodoLetivo) VALUES (1, 7, 2005012)"));
                exec(QStringLiteral("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 2005012 WHERE "
                                    "CodPrograma = 7"));
                // The planted value goes in as an SQL expression, so the CAST is evaluated by the
                // database. It replaces the 2005012 set just above, before the window opens and
                // reads it.
                exec(QStringLiteral("UPDATE %1 SET %2 = %3 %4")
                         .arg(tabela, coluna, QString::fromLatin1(p.plantado), onde));
                QWidget* janela = abreComPeriodo(j.programa, 2005022);
                ASSERT_NE(janela, nullptr);
                novasMensagens();
                if (outraMesa)
                    exec(QStringLiteral("UPDATE %1 SET %2 = %3 %4")
                             .arg(tabela, coluna, QString::fromLatin1(p.outraMesa), onde));
                clica(*janela, "BitBtn1");
                EXPECT_EQ(novasMensagens(),
                          outraMesa ? QStringList{recusa}
                                    : QStringList{kAtualizado + QStringLiteral("2005/2 2º S")});
                // The column must match the form of a plain 2005022 after a save, or of the other
                // desk's own expression after a refusal, so a rewritten or converted value would
                // fail.
                EXPECT_EQ(
                    forma(coluna, QStringLiteral("FROM %1 %2").arg(tabela, onde)),
                    forma(outraMesa ? QString::fromLatin1(p.outraMesa) : QStringLiteral("2005022"),
                          QString()));
                janela->parentWidget()->close();
                settle();
            }
        }
    }
    // Turned back on after the last case, as the planted values refer to no existing period.
    exec(QStringLiteral("PRAGMA foreign_keys = ON"));
}

// The session ends at the first reading of the period's row after its
// commit (PostgreSQL): the period is stored once and told saved, with no
// announcement over it, and the next period chosen is written over the one
// stored, as after any save.
TEST_F(PeriodoCorrenteTest, APeriodStoredWhenTheSessionEndsIsToldSavedAndTheNextIsWritten)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    const struct
    {
        bool programa;
        const char* tabela;
        const char* coluna;
        const char* onde;
    } casos[] = {
        {false, "CONTROLETRELMOSIS", "CodPeriodoLetivo", "WHERE CodCurso = 1 AND CodPrograma = 7"},
        {true, "PROGRAMAPG", "PeriodoLetivoPrograma", "WHERE CodPrograma = 7"},
    };
    exec(QStringLiteral("INSERT INTO CONTROLETRELMOSIS (CodCurso, CodPrograma, CodPeriodoLetivo) "
                        "VALUES (1, 7, 2005012)"));
    exec(QStringLiteral("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 2005012 WHERE CodPrograma "
                        "= 7"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabela);
        // Prepared before the window opens; from here on the stored row is looked up under the
        // table's name with _GUARDADA added.
        cortaAposGravar(QString::fromLatin1(c.tabela));
        const QString linha = QStringLiteral("FROM %1_GUARDADA %2")
                                  .arg(QString::fromLatin1(c.tabela), QString::fromLatin1(c.onde));
        const QString periodo = QStringLiteral("SELECT %1 ").arg(QString::fromLatin1(c.coluna));
        QWidget* janela = abreComPeriodo(c.programa, 2005022);
        ASSERT_NE(janela, nullptr);
        // The condition becomes true once the row holds 2005022. The readings made while it still
        // holds 2005012 do not end the session, so the cut falls after the write and not before
        // it.
        cortaQuando(periodo + QStringLiteral("= 2005022 ") + linha);
        novasMensagens();
        clica(*janela, "BitBtn1");
        EXPECT_EQ(novasMensagens(), QStringList{janelatest::kSalvoSemAtualizar});
        // One row, holding the new period, shows that the save was neither lost nor repeated after
        // the session ended.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) ") + linha), 1);
        EXPECT_EQ(count(periodo + linha), 2005022);

        // Going back to 2005012 makes the condition for the cut false once written, so this save
        // can finish with the usual announcement. It also shows that the window took 2005022 as
        // the stored value; had it kept 2005012, the save would be refused as another desk's
        // change.
        escolhePeriodo(*janela, 2005012);
        clica(*janela, "BitBtn1");
        EXPECT_EQ(novasMensagens(), QStringList{kAtualizado + QStringLiteral("2005/1 1º S")});
        EXPECT_EQ(count(periodo + linha), 2005012);
        janela->parentWidget()->close();
        settle();
    }
}

} // namespace
