// The CAPES complement window: new base years copied from the latest earlier
// one, the year list, clearing one text, the tab lock while editing, the
// distance-teaching answer and windows for several programs.
#include "components/localiza/localizabd.h"
#include "cursos/formcompprograma.h"
#include "cursos/janelas.h"
#include "frame/direitos.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/dialogs.h"
#include "schema/demodata.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

// Texts readable in failure messages.
void PrintTo(const QString& texto, std::ostream* os)
{
    *os << '"' << texto.toStdString() << '"';
}

namespace {

using cursos::TFormCompPrograma;

// The window's own module supplies the column list, so textosDe and lidos follow it: a column
// added there is written, read back and compared here without touching the tests.
const QStringList& kColunas = cursos::ColunasCompPrograma();
const QString kAbaTravada = QStringLiteral("Não é possível mudar de aba em modo de edição!");

// The nineteen texts of one year; a null column is absent.
using Textos = std::map<QString, QString>;

// A text with apostrophes and quotes, distinct per program, year and column.
QString texto(int programa, int ano, const QString& coluna)
{
    // The apostrophes, doubled quotes and double dash are characters that SQL gives a meaning to,
    // so a text put into a statement unescaped would break it or come back changed. For program 1,
    // 2024 and Biblioteca the text begins "Biblioteca do programa 1 em 2024:".
    return QStringLiteral("%1 do programa %2 em %3: d'água, \"O'Brien\" ''dobro''; --")
        .arg(coluna)
        .arg(programa)
        .arg(ano);
}

// Because program and year are part of each text, comparing a stored year with textosDe(1, 2007)
// proves which row it was copied from, and not just that something was copied.
Textos textosDe(int programa, int ano)
{
    Textos t;
    for (const QString& c : kColunas)
        t[c] = texto(programa, ano, c);
    return t;
}

// Fixture with three programs, a fixed date and scripted dialogs. The helpers drive the window as
// a person would, through actions and buttons, while grava and lidos go straight to the database,
// so the checks don't depend on what the window believes it stored.
class CapesTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the lines below already use principal and db.
        JanelaTest::SetUp();
        cursos::RegistraJanelas(*principal);
        // Enabled directly, without a rights table. The tests that open the window through
        // abrePeloMenu load the rights they need themselves.
        principal->acao(QStringLiteral("ActionCompPrograma"))->setEnabled(true);
        auto runner = std::make_unique<ui::ScriptedDialogRunner>();
        // The plain pointer is taken before the move, because runner is null afterwards and
        // scripts are still added through it during the test.
        dialogs = runner.get();
        previoDialogos = ui::DialogRunner::setInstance(std::move(runner));
        // Today is 15 June 2025 for the code under test, so the year list ends at 2025 whatever
        // the real date is. The periods stored below reach 2027, past that limit, and start at
        // 2002, before the first year offered.
        previoRelogio = db::Clock::setInstance(
            std::make_unique<testsupport::FixedClock>(QDateTime(QDate(2025, 6, 15), QTime(10, 0))));
        // Periods every year from 2002 to 2027 but 2019.
        for (int ano = 2002; ano <= 2027; ++ano)
            if (ano != 2019)
                exec(QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, "
                                    "SiglaPeriodo, OrdemPeriodo) VALUES (%1, %2, 'S', 1)")
                         .arg(ano * 1000 + 12)
                         .arg(ano));
        // Each program has its own unit, 200 to 202. The tests that load rights grant them by
        // these unit codes, so the two numberings must stay in step.
        const struct
        {
            int programa, unidade;
            const char *sigla, *nome;
        } programas[] = {{1, 200, "PPGMAT", "Programa de Matemática"},
                         {2, 201, "PPGFIS", "Programa de Física"},
                         {3, 202, "PPGCC", "Programa de Computação"}};
        for (const auto& p : programas) {
            // The unit is stored before the program row that refers to it. :N is bound once and
            // fills both NomeOrgao and NomeConsulta.
            db::exec(db,
                     QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, SiglaOrgao, "
                                    "NomeConsulta) VALUES (:C, :N, :S, :N)"),
                     {{QStringLiteral("C"), p.unidade},
                      {QStringLiteral("N"), QString::fromUtf8(p.nome)},
                      {QStringLiteral("S"), QString::fromUtf8(p.sigla)}});
            exec(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (%1, %2)")
                     .arg(p.programa)
                     .arg(p.unidade));
        }
    }

    void TearDown() override
    {
        // setInstance hands back the instance it replaces, and here that result is dropped, which
        // destroys the fixed clock and, on the next line, the scripted runner. From then on
        // dialogs points at nothing and must not be used.
        db::Clock::setInstance(std::move(previoRelogio));
        ui::DialogRunner::setInstance(std::move(previoDialogos));
        JanelaTest::TearDown();
    }

    // Stores a year without the window. Only the columns present in textos are named in the
    // INSERT, so an empty map gives a described year whose texts are all null.
    void grava(int programa, int ano, const Textos& textos)
    {
        db::Params p{{QStringLiteral("AnoBase"), ano}, {QStringLiteral("CodPrograma"), programa}};
        QStringList colunas{QStringLiteral("AnoBase"), QStringLiteral("CodPrograma")};
        for (const auto& [coluna, valor] : textos) {
            colunas << coluna;
            p.insert(coluna, valor);
        }
        // The markers are built from the same list as the columns, so both keep the same order,
        // and each marker bears the name under which its value was put in p. With no texts the
        // statement ends in (AnoBase,CodPrograma) VALUES (:AnoBase,:CodPrograma).
        QStringList marcas;
        for (const QString& c : colunas)
            marcas << QLatin1Char(':') + c;
        db::exec(db,
                 QStringLiteral("INSERT INTO PROGRAMACAPES (%1) VALUES (%2)")
                     .arg(colunas.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
                 p);
    }

    // The stored texts of a year; a null column is absent.
    Textos lidos(int programa, int ano)
    {
        const db::RowSet rs = db::select(
            db,
            QStringLiteral("SELECT %1 FROM PROGRAMACAPES WHERE CodPrograma = :P AND AnoBase = :A")
                .arg(kColunas.join(QLatin1Char(','))),
            {{QStringLiteral("P"), programa}, {QStringLiteral("A"), ano}});
        // A fatal assertion can't be used in a function that returns a value, so a missing year is
        // recorded as a failure and the check below returns before row 0 is read.
        EXPECT_EQ(rs.size(), 1) << programa << "/" << ano;
        Textos t;
        if (rs.isEmpty())
            return t;
        // Leaving null columns out makes the result directly comparable with a map given to grava.
        // A column holding an empty text that is not null would still appear as a key, so clearing
        // to null and clearing to "" are told apart.
        for (const QString& c : kColunas)
            if (!rs.value(0, c).isNull())
                t[c] = rs.text(0, c);
        return t;
    }

    // Opens the window for a given program directly, skipping the menu action and its program
    // list; abrePeloMenu is the way through both.
    TFormCompPrograma* abre(int programa)
    {
        auto* janela = new TFormCompPrograma(principal->contexto(), programa);
        principal->MostraNovaJanela(janela);
        settle();
        return janela;
    }

    // Finds a descendant by object name and type together, so a widget of the right name but
    // another class also counts as missing. A miss is recorded as a failure and null is returned.
    template <class T> static T* filho(QObject* janela, const QString& nome)
    {
        T* w = janela->findChild<T*>(nome);
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    static QTabWidget* abas(QObject* janela)
    {
        return filho<QTabWidget>(janela, QStringLiteral("PageControl2"));
    }
    // This only asks for the tab. While a record is being edited the window refuses the change, so
    // tests of the lock check abaAtual afterwards.
    static void mostraAba(QObject* janela, const char* aba)
    {
        abas(janela)->setCurrentWidget(filho<QWidget>(janela, QLatin1String(aba)));
    }
    static QString abaAtual(QObject* janela) { return abas(janela)->currentWidget()->objectName(); }

    // Novo, the year chosen in the year list, Salvar.
    void novoAno(TFormCompPrograma* janela, int ano)
    {
        mostraAba(janela, "TabSheet22");
        aciona("ActionNovo");
        // A fatal assertion leaves only this helper, not the test that called it. It keeps the
        // rest from picking a year when no insertion is open.
        ASSERT_EQ(janela->QueryUtil.state(), db::DataSetState::Insert);
        escolheAno(janela, ano);
        EXPECT_EQ(filho<QLineEdit>(janela, QStringLiteral("EditAno"))->text(),
                  QString::number(ano));
        aciona("ActionSalvar");
        // The messages shown so far are printed on failure, since a refused save leaves the state
        // at Insert and the reason is in its message.
        EXPECT_EQ(janela->QueryUtil.state(), db::DataSetState::Browse)
            << mensagens().join(QStringLiteral("|")).toStdString();
    }

    void escolheAno(TFormCompPrograma* janela, int ano)
    {
        // The script is queued before the click, because the dialog opens and is answered while
        // the click is still being handled.
        dialogs->addScript([ano](QDialog& d) {
            db::DataSet& q =
                *filho<ui::DBGrid>(&d, QStringLiteral("Grid"))->dataSource()->dataSet();
            // The choice is made by moving the grid's data set to the year, not by clicking a row.
            // A year that isn't offered fails here and leaves the dialog without pressing btOk.
            ASSERT_TRUE(q.locate(QStringLiteral("AnoBase"), ano)) << ano;
            auto* ok = filho<QPushButton>(&d, QStringLiteral("btOk"));
            // A disabled Qt button ignores click(), so it is enabled first. The tests therefore
            // say nothing about when the dialog itself enables it.
            ok->setEnabled(true);
            ok->click();
        });
        filho<QToolButton>(janela, QStringLiteral("EditAnoButton"))->click();
        volta(janela);
    }

    // The window of the program chosen in the menu action's program list,
    // which hands the programs it offers to confere.
    TFormCompPrograma*
    abrePeloMenu(qlonglong programa,
                 const std::function<void(const std::set<qlonglong>&)>& confere = {})
    {
        dialogs->addScript([programa, confere](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Selecione Programa"));
            db::DataSet& q =
                *filho<ui::DBGrid>(&d, QStringLiteral("Grid"))->dataSource()->dataSet();
            // The rows are read by index, before locate picks the wanted one, so confere sees the
            // whole list whichever program is chosen.
            std::set<qlonglong> oferecidos;
            for (int r = 0; r < q.recordCount(); ++r)
                oferecidos.insert(
                    q.valueAt(r, q.fieldIndex(QStringLiteral("CodPrograma"))).toLongLong());
            if (confere)
                confere(oferecidos);
            ASSERT_TRUE(q.locate(QStringLiteral("CodPrograma"), programa));
            auto* ok = filho<QPushButton>(&d, QStringLiteral("btOk"));
            ok->setEnabled(true);
            ok->click();
        });
        // The new window is recognised as the one absent from this list, which lets a second
        // program be opened while the first window stays open.
        const QList<QMdiSubWindow*> antes = principal->mdiArea()->subWindowList();
        aciona("ActionCompPrograma");
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (!antes.contains(sub)) {
                volta(sub->widget());
                // The cast gives null if the new sub-window holds some other kind of window, just
                // as null is returned below when none opened; callers check before using it.
                return qobject_cast<TFormCompPrograma*>(sub->widget());
            }
        return nullptr;
    }

    // The main window and the window active again once a dialog closed, as
    // the platform does for a person.
    void volta(QWidget* janela)
    {
        principal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
        // QMdiArea wraps each window in a QMdiSubWindow, which is the window's parent; that
        // wrapper is what must be activated.
        principal->mdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(janela->parentWidget()));
        settle();
    }

    // The years the year list offers, the list closed without a choice.
    std::set<int> anosOferecidos(TFormCompPrograma* janela)
    {
        std::set<int> anos;
        // Capturing anos by reference is sound because the script runs during the click below,
        // while this function is still active. btOk is not pressed, so the insertion keeps
        // whatever year it had.
        dialogs->addScript([&anos](QDialog& d) {
            db::DataSet& q =
                *filho<ui::DBGrid>(&d, QStringLiteral("Grid"))->dataSource()->dataSet();
            for (int r = 0; r < q.recordCount(); ++r)
                anos.insert(
                    int(q.valueAt(r, q.fieldIndex(QStringLiteral("AnoBase"))).toLongLong()));
        });
        filho<QToolButton>(janela, QStringLiteral("EditAnoButton"))->click();
        volta(janela);
        return anos;
    }

    // Not owned: the runner belongs to ui::DialogRunner from SetUp until TearDown.
    ui::ScriptedDialogRunner* dialogs = nullptr;

private:
    // The instances that were in place before the test, kept here so that TearDown can put them
    // back.
    std::unique_ptr<ui::DialogRunner> previoDialogos;
    std::unique_ptr<db::Clock> previoRelogio;
};

TEST_F(CapesTest, NewYearStartsWithTheTextsOfTheLatestEarlierYear)
{
    // In "between two years" program 1 has 2005 and 2007 and program 2 has 2006 and 2008. Adding
    // 2006 to program 1 must copy its own 2005: 2007 is later, and the 2006 row belongs to the
    // other program.
    const struct
    {
        const char* caso;
        std::vector<int> existentes;
        // Years inserted in turn in one window, each with the year copied (0: none).
        std::vector<std::pair<int, int>> novos;
    } casos[] = {
        {"first year of a program", {}, {{2004, 0}}},
        {"after the latest year", {2005, 2007}, {{2008, 2007}}},
        {"between two years", {2005, 2007}, {{2006, 2005}}},
        {"before every year", {2007}, {{2005, 0}}},
        {"one copied, then one before all", {2007}, {{2009, 2007}, {2005, 0}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // All cases share one test and one database, so each starts from an empty table.
        exec(QStringLiteral("DELETE FROM PROGRAMACAPES"));
        for (int ano : c.existentes) {
            grava(1, ano, textosDe(1, ano));
            // Another program's later year is never the one copied.
            grava(2, ano + 1, textosDe(2, ano + 1));
        }
        TFormCompPrograma* janela = abre(1);
        for (const auto& [ano, copiado] : c.novos) {
            novoAno(janela, ano);
            // A copiado of 0 expects an empty map, meaning that every text of the new year is
            // null. In the last case 2005 must stay empty even though the same window has just
            // copied 2007 into 2009, so nothing may be carried over from one insertion to the
            // next.
            EXPECT_EQ(lidos(1, ano), copiado ? textosDe(1, copiado) : Textos()) << ano;
            EXPECT_EQ(janela->QueryUtil.field(QStringLiteral("AnoBase")).asInteger(), ano);
        }
        // The window is closed before the next case so that later actions reach only that case's
        // window.
        janela->parentWidget()->close();
        settle();
    }
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(QStringLiteral("|")).toStdString();
}

TEST_F(CapesTest, EarlierYearStoredAfterTheInsertionBeganIsReadFromTheDatabase)
{
    // When the insertion begins, 2010 is the latest earlier year; by the time it is saved, 2012
    // is. The saved 2013 must hold the texts of 2012, so the year to copy has to be looked up on
    // saving and not remembered from ActionNovo or from the window's own rows.
    grava(1, 2010, textosDe(1, 2010));
    TFormCompPrograma* janela = abre(1);
    mostraAba(janela, "TabSheet22");
    aciona("ActionNovo");
    escolheAno(janela, 2013);
    // Another station describes 2012 meanwhile.
    grava(1, 2012, textosDe(1, 2012));
    aciona("ActionSalvar");
    EXPECT_EQ(janela->QueryUtil.state(), db::DataSetState::Browse);
    EXPECT_EQ(lidos(1, 2013), textosDe(1, 2012));
    EXPECT_EQ(lidos(1, 2010), textosDe(1, 2010));
}

TEST_F(CapesTest, YearListOffersOnlyUndescribedYearsWithPeriodsFrom2004ToNow)
{
    // These years have no texts at all, yet 2004 and 2010 count as described because their rows
    // exist. The 2012 row belongs to program 2, so 2012 must still be offered to program 1.
    grava(1, 2004, {});
    grava(1, 2010, {});
    grava(2, 2012, {});
    TFormCompPrograma* janela = abre(1);
    aciona("ActionNovo");
    // Nineteen years remain: 2005 to 2025 is twenty-one, less 2010, already described, and 2019,
    // which has no period. 2002 and 2003 have periods but fall before 2004; 2026 and 2027 have
    // them too but lie after the clock's year.
    std::set<int> esperados;
    for (int ano = 2005; ano <= 2025; ++ano)
        if (ano != 2019 && ano != 2010)
            esperados.insert(ano);
    EXPECT_EQ(anosOferecidos(janela), esperados);

    // The clock decides the current year.
    static_cast<testsupport::FixedClock&>(db::Clock::instance())
        .set(QDateTime(QDate(2026, 1, 2), QTime(8, 0)));
    // Only 2026 joins, and 2027 stays out. The insertion has been open all along, so the list must
    // be worked out again at each opening.
    esperados.insert(2026);
    EXPECT_EQ(anosOferecidos(janela), esperados);

    // Saving without a year keeps the insertion.
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Campo 'Ano' deve ser preenchido! Verifique.")});
    EXPECT_EQ(janela->QueryUtil.state(), db::DataSetState::Insert);
    aciona("ActionCancelar");
    // The three rows are those stored at the start: neither the refused save nor the cancelled
    // insertion left one behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PROGRAMACAPES")), 3);
}

TEST_F(CapesTest, DeletingOnLibraryClearsOnlyThatTextOfThatYear)
{
    for (int ano : {2023, 2024})
        grava(1, ano, textosDe(1, ano));
    grava(2, 2024, textosDe(2, 2024));
    TFormCompPrograma* janela = abre(1);
    ASSERT_TRUE(janela->QueryUtil.locate(QStringLiteral("AnoBase"), 2024));
    mostraAba(janela, "TabSheet10");

    // Refusing the confirmation must leave the year exactly as it was. The answer is given before
    // the action, which asks its question while it runs.
    messages->answer(QMessageBox::No);
    aciona("ActionExcluir");
    EXPECT_EQ(lidos(1, 2024), textosDe(1, 2024));

    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(mensagens(), QStringList({"Confirma exclusão?", "Confirma exclusão?"}));
    Textos esperado = textosDe(1, 2024);
    // Removing the key expects the column to be null, as lidos reports it, with all the other
    // texts of the year unchanged.
    esperado.erase(QStringLiteral("Biblioteca"));
    EXPECT_EQ(lidos(1, 2024), esperado);
    EXPECT_EQ(lidos(1, 2023), textosDe(1, 2023));
    EXPECT_EQ(lidos(2, 2024), textosDe(2, 2024));
    // Clearing one text must not move the person: the tab and the year stay, and the memo shows
    // the text gone.
    EXPECT_EQ(abaAtual(janela), QStringLiteral("TabSheet10"));
    EXPECT_EQ(janela->QueryUtil.field(QStringLiteral("AnoBase")).asInteger(), 2024);
    EXPECT_TRUE(filho<ui::DBMemo>(janela, QStringLiteral("DBMemo8"))->toPlainText().isEmpty());

    // On the year tab the whole year goes.
    mostraAba(janela, "TabSheet22");
    // The same action depends on the tab: here it removes the row itself, where on TabSheet10 it
    // emptied one column.
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PROGRAMACAPES WHERE CodPrograma = 1 AND "
                                   "AnoBase = 2024")),
              0);
    EXPECT_EQ(lidos(1, 2023), textosDe(1, 2023));
    EXPECT_EQ(lidos(2, 2024), textosDe(2, 2024));
}

// The session ends at the first reading of the years once a text's clearing
// is committed (PostgreSQL): told as a record deleted, once, stored once, and
// the window goes on from what is stored: the year, as read again, is
// deleted without a refusal, and the year left is shown.
TEST_F(CapesTest, AClearingWhoseYearsCannotBeReadIsToldAsDone)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    for (int ano : {2023, 2024})
        grava(1, ano, textosDe(1, ano));
    cortaAposGravar(QStringLiteral("PROGRAMACAPES"));
    const auto guardados = [this](const char* condicao) {
        return count(QStringLiteral("SELECT COUNT(*) FROM PROGRAMACAPES_GUARDADA WHERE %1")
                         .arg(QLatin1String(condicao)));
    };
    TFormCompPrograma* janela = abre(1);
    ASSERT_TRUE(janela->QueryUtil.locate(QStringLiteral("AnoBase"), 2024));
    mostraAba(janela, "TabSheet10");
    // The condition turns true only once 2024 is stored without its Biblioteca, so the session is
    // cut after the clearing has taken effect and not before. It is set after the window has
    // loaded and stands on 2024.
    cortaQuando(QStringLiteral("SELECT COUNT(*) > 0 FROM PROGRAMACAPES_GUARDADA WHERE AnoBase = "
                               "2024 AND Biblioteca IS NULL"));
    // Discards the messages gathered so far, so that the count below covers the clearing alone.
    novasMensagens();
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    const QStringList m = novasMensagens();
    // Exactly two messages: the question and one notice. A third would mean that the failed
    // reading was reported a second time.
    ASSERT_EQ(m.size(), 2) << m.join(u'|').toStdString();
    EXPECT_EQ(m.first(), QStringLiteral("Confirma exclusão?"));
    EXPECT_TRUE(m.last().startsWith(
        QStringLiteral("O registro foi excluído, mas a janela não pôde ser atualizada")))
        << m.last().toStdString();
    EXPECT_EQ(janela->QueryUtil.state(), db::DataSetState::Browse);
    // Laboratorio still being present shows that only the one text was cleared and the rest of the
    // row was kept.
    EXPECT_EQ(guardados("AnoBase = 2024 AND Biblioteca IS NULL AND Laboratorio IS NOT NULL"), 1);
    EXPECT_EQ(guardados("AnoBase = 2023 AND Biblioteca IS NOT NULL"), 1);

    mostraAba(janela, "TabSheet22");
    // The delete that follows acts on the current year, so the window must still stand on 2024 or
    // the year 2023 would go instead.
    ASSERT_EQ(janela->QueryUtil.field(QStringLiteral("AnoBase")).asInteger(), 2024);
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    // Deleting a whole year asks with a capital E, whereas clearing a text asks "Confirma
    // exclusão?". The comparison is exact, so the two questions can't be swapped.
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Confirma Exclusão?")});
    EXPECT_EQ(guardados("AnoBase = 2024"), 0);
    EXPECT_EQ(janela->QueryUtil.field(QStringLiteral("AnoBase")).asInteger(), 2023);
}

// Clearing a text is a write of the year as the window read it: another
// desk's change of any of its texts, or its delete, since is refused with the
// usual message, naming the person's delete, and nothing is cleared; with
// none the text goes.
TEST_F(CapesTest, ClearingATextOverAnotherDesksChangeOfTheYearIsRefused)
{
    // The second case changes Laboratorio while the window clears Biblioteca: a change to a
    // different text of the year is enough for a refusal. The third removes the row, so there is
    // nothing left to clear.
    const struct
    {
        const char* outraMesa; // none: nothing
        const char* recusa;    // the kind the refusal names; none: cleared
        int linhas;            // rows of the year after
    } casos[] = {
        {nullptr, nullptr, 1},
        {"UPDATE PROGRAMACAPES SET Laboratorio = 'Outro texto' WHERE AnoBase = 2024", "exclusão",
         1},
        {"DELETE FROM PROGRAMACAPES WHERE AnoBase = 2024", "exclusão", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraMesa ? c.outraMesa : "nothing");
        exec(QStringLiteral("DELETE FROM PROGRAMACAPES"));
        grava(1, 2024, textosDe(1, 2024));
        TFormCompPrograma* janela = abre(1);
        ASSERT_TRUE(janela->QueryUtil.locate(QStringLiteral("AnoBase"), 2024));
        mostraAba(janela, "TabSheet10");
        novasMensagens();
        // Run after the window has read 2024 and before it clears the text, so what the window
        // holds is already out of date.
        if (c.outraMesa)
            exec(QString::fromUtf8(c.outraMesa));
        messages->answer(QMessageBox::Yes);
        aciona("ActionExcluir");
        QStringList esperadas{QStringLiteral("Confirma exclusão?")};
        if (c.recusa)
            esperadas << QStringLiteral("O registro foi alterado ou excluído por outro usuário; "
                                        "nenhuma linha foi afetada pela %1.")
                             .arg(QString::fromUtf8(c.recusa));
        EXPECT_EQ(novasMensagens(), esperadas);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PROGRAMACAPES WHERE AnoBase = 2024")),
                  c.linhas);
        // lidos expects one row, so it is skipped when the other desk deleted the year. Otherwise
        // the key is present once if the clearing was refused and absent if it went through.
        if (c.linhas == 1) {
            EXPECT_EQ(lidos(1, 2024).count(QStringLiteral("Biblioteca")), c.recusa ? 1u : 0u);
        }
        janela->close();
        settle();
    }
}

TEST_F(CapesTest, TabCannotChangeWhileEditing)
{
    grava(1, 2024, textosDe(1, 2024));
    TFormCompPrograma* janela = abre(1);
    mostraAba(janela, "TabSheet3");
    // On a text tab the bar reads 01100, on the year tab 10100, and during an insertion 00011.
    // What can be done thus depends on both the tab and the editing state, and the checks below
    // follow all three.
    EXPECT_EQ(barra(), QStringLiteral("01100"));
    aciona("ActionAlterar");
    auto* memo = filho<ui::DBMemo>(janela, QStringLiteral("DBMemo1"));
    EXPECT_FALSE(memo->isReadOnly());
    memo->setPlainText(QStringLiteral("Objetivos d'agora"));
    mostraAba(janela, "TabSheet22");
    // One message, and the tab is still the one being edited: the attempted change is undone, not
    // merely complained about.
    EXPECT_EQ(novasMensagens(), QStringList{kAbaTravada});
    EXPECT_EQ(abaAtual(janela), QStringLiteral("TabSheet3"));
    aciona("ActionSalvar");
    // The edited text reaches the database, and its apostrophe comes back unchanged. Saving also
    // ends the editing, so the memo is read-only again and the tabs can change.
    EXPECT_EQ(lidos(1, 2024).at(QStringLiteral("PropostaPrograma")),
              QStringLiteral("Objetivos d'agora"));
    EXPECT_TRUE(memo->isReadOnly());

    // A new year is being chosen: the narrative tabs stay closed.
    mostraAba(janela, "TabSheet22");
    EXPECT_EQ(barra(), QStringLiteral("10100"));
    aciona("ActionNovo");
    EXPECT_EQ(barra(), QStringLiteral("00011"));
    mostraAba(janela, "TabSheet9");
    EXPECT_EQ(novasMensagens(), QStringList{kAbaTravada});
    EXPECT_EQ(abaAtual(janela), QStringLiteral("TabSheet22"));
    aciona("ActionCancelar");
    // The lock goes with the insertion: the very change refused a moment ago now succeeds without
    // a message.
    mostraAba(janela, "TabSheet9");
    EXPECT_EQ(abaAtual(janela), QStringLiteral("TabSheet9"));
    EXPECT_TRUE(novasMensagens().isEmpty());
}

// Typing is not how a year is given: the box shows itself read-only and the
// year comes from the list beside it.
TEST_F(CapesTest, YearBoxIsVisiblyReadOnlyBesideItsList)
{
    TFormCompPrograma* janela = abre(1);
    mostraAba(janela, "TabSheet22");
    aciona("ActionNovo");
    auto* ano = filho<QLineEdit>(janela, QStringLiteral("EditAno"));
    EXPECT_TRUE(ano->isEnabled());
    EXPECT_TRUE(ano->isReadOnly());
    // Compared with the palette Qt would give this widget by default, so the box has to look
    // different and not just refuse typing.
    EXPECT_NE(ano->palette().color(QPalette::Base),
              QApplication::palette(ano).color(QPalette::Base));
    // The click gives the box the focus first, so the keys really are sent to it and it is the
    // read-only state that turns them away.
    QTest::mouseClick(ano, Qt::LeftButton);
    QTest::keyClicks(ano, QStringLiteral("2023"));
    EXPECT_TRUE(ano->text().isEmpty());
    EXPECT_TRUE(filho<QToolButton>(janela, QStringLiteral("EditAnoButton"))->isEnabled());
    escolheAno(janela, 2023);
    EXPECT_EQ(ano->text(), QStringLiteral("2023"));
    aciona("ActionCancelar");
}

// All twenty captions are on view at once, none cut short.
TEST_F(CapesTest, EveryTabCaptionIsOnView)
{
    TFormCompPrograma* janela = abre(1);
    // At the size the window opens with.
    QWidget* moldura = janela->parentWidget();
    // The sub-window is larger than its content by its border and title. Adding that difference to
    // 760 by 480 gives the content exactly that size; with a frame 8 pixels wider than the window,
    // the sub-window becomes 768 wide.
    moldura->resize(moldura->size() - janela->size() + QSize(760, 480));
    settle();
    ASSERT_EQ(janela->size(), QSize(760, 480));
    QTabBar* barra = abas(janela)->tabBar();
    ASSERT_EQ(barra->count(), 20);
    const QRect janelaInteira = janela->rect();
    for (int i = 0; i < barra->count(); ++i) {
        SCOPED_TRACE(barra->tabText(i).toStdString());
        const QRect aba = barra->tabRect(i);
        // A tab that has to be scrolled to would have its rectangle outside the bar. The next
        // check converts the rectangle to window coordinates, since the bar itself could reach
        // past the window's edge.
        EXPECT_TRUE(barra->rect().contains(aba));
        EXPECT_TRUE(janelaInteira.contains(QRect(barra->mapTo(janela, aba.topLeft()), aba.size())));
        // A caption shortened with an ellipsis would sit in a tab narrower than its full text.
        EXPECT_GE(aba.width(), barra->fontMetrics().horizontalAdvance(barra->tabText(i)));
    }
}

// Opened from the menu, the window shows the year's fields whole and ten
// rows of the years described.
TEST_F(CapesTest, WindowOpensWithItsFieldsWholeAndTenRows)
{
    // A secretary of the first program: its list loads as it opens.
    frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{200, QStringLiteral("E")}},
                              {frame::Permissao{QStringLiteral("pg0213"), true, true, true}});
    TFormCompPrograma* janela = abrePeloMenu(1);
    ASSERT_NE(janela, nullptr);
    mostraAba(janela, "TabSheet22");
    confereCamposEDezLinhas(*janela, *filho<QTableView>(janela, QStringLiteral("DBGrid1")));
}

TEST_F(CapesTest, DistanceTeachingTextBeginsWithTheAnswer)
{
    // A leading answer is replaced and the rest kept, so "Sim. Polos em duas cidades." becomes
    // "Não. Polos em duas cidades.". A text with no answer gets one in front, and "Não há." stays
    // as it is because it already begins with the chosen word.
    const struct
    {
        const char* antes;
        const char* resposta;
        const char* depois;
    } casos[] = {
        {"", "Sim", "Sim."},
        {"Sim.", "Não", "Não."},
        {"Sim. Polos em duas cidades.", "Não", "Não. Polos em duas cidades."},
        {"Disciplinas no litoral.", "Sim", "Sim. Disciplinas no litoral."},
        {"Não há.", "Não", "Não há."},
    };
    grava(1, 2024, {});
    TFormCompPrograma* janela = abre(1);
    mostraAba(janela, "TabSheet9");
    auto* combo = filho<QComboBox>(janela, QStringLiteral("ComboBox1"));
    auto* memo = filho<ui::DBMemo>(janela, QStringLiteral("DBMemo7"));
    const auto responde = [combo](const char* resposta) {
        const int i = combo->findText(QString::fromUtf8(resposta));
        combo->setCurrentIndex(i);
        // Setting the index from code doesn't emit activated, which Qt reserves for a choice made
        // by the person, so it is emitted by hand.
        emit combo->activated(i);
    };
    // Outside editing the answer can't be chosen; ActionAlterar is what enables the box, in each
    // case anew.
    EXPECT_FALSE(combo->isEnabled());
    for (const auto& c : casos) {
        aciona("ActionAlterar");
        EXPECT_TRUE(combo->isEnabled());
        memo->setPlainText(QString::fromUtf8(c.antes));
        responde(c.resposta);
        EXPECT_EQ(memo->toPlainText(), QString::fromUtf8(c.depois)) << c.antes;
        aciona("ActionSalvar");
        EXPECT_EQ(lidos(1, 2024)[QStringLiteral("EnsinoDistancia")], QString::fromUtf8(c.depois));
    }
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(QStringLiteral("|")).toStdString();
}

TEST_F(CapesTest, TwoWindowsForTwoProgramsKeepTheirOwnProgram)
{
    grava(1, 2023, textosDe(1, 2023));
    grava(2, 2023, textosDe(2, 2023));
    grava(2, 2024, textosDe(2, 2024));
    // A secretary of the first two programs only.
    frame::criaTabelaDireitos(principalDb,
                              {frame::EscopoOrgao{200, QStringLiteral("E")},
                               frame::EscopoOrgao{201, QStringLiteral("E")}},
                              {frame::Permissao{QStringLiteral("pg0213"), true, true, true}});
    // Program 3 is missing from the expected set because its unit, 202, is not among the rights
    // loaded above.
    const auto escolhe = [this](int programa) {
        return abrePeloMenu(programa, [](const std::set<qlonglong>& oferecidos) {
            EXPECT_EQ(oferecidos, (std::set<qlonglong>{1, 2}));
        });
    };
    TFormCompPrograma* matematica = escolhe(1);
    TFormCompPrograma* fisica = escolhe(2);
    ASSERT_NE(matematica, nullptr);
    ASSERT_NE(fisica, nullptr);
    ASSERT_NE(matematica, fisica);
    EXPECT_EQ(matematica->windowTitle(),
              QStringLiteral("Complemento Programa CAPES - PPGMAT - Programa de Matemática"));
    EXPECT_EQ(fisica->windowTitle(),
              QStringLiteral("Complemento Programa CAPES - PPGFIS - Programa de Física"));

    // Back in the first window, after the second was chosen last.
    volta(matematica);
    EXPECT_EQ(matematica->CodPrograma(), 1);
    // Program 1 has one year and program 2 has two, so a window that had taken over the other's
    // program would show the wrong count.
    EXPECT_EQ(matematica->QueryUtil.recordCount(), 1);
    novoAno(matematica, 2024);
    // Program 1 copies its own 2023, and program 2's existing 2024 is neither used as a source nor
    // overwritten.
    EXPECT_EQ(lidos(1, 2024), textosDe(1, 2023));
    EXPECT_EQ(lidos(2, 2024), textosDe(2, 2024));
    EXPECT_EQ(fisica->QueryUtil.recordCount(), 2);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(QStringLiteral("|")).toStdString();
}

// The window on the demonstration data, on "Ensino à Distância".
TEST_F(CapesTest, DistanceTeachingTabOnTheDemonstrationData)
{
    // The rows from SetUp make way for the demonstration data, programs first because they refer
    // to the units.
    exec(QStringLiteral("DELETE FROM PROGRAMAPG"));
    exec(QStringLiteral("DELETE FROM ADMINI.ORGAO"));
    exec(QStringLiteral("DELETE FROM PERIODOLETIVO"));
    schema::loadDemoData(db, QStringLiteral("demo-senha"));
    TFormCompPrograma* janela = abre(1);
    ASSERT_GE(janela->QueryUtil.recordCount(), 2);
    janela->QueryUtil.last();
    mostraAba(janela, "TabSheet9");
    settle();
    EXPECT_TRUE(filho<ui::DBMemo>(janela, QStringLiteral("DBMemo7"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("Sim.")));
}

} // namespace
