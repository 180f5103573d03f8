/*
 * Drives the course window over seeded tables and checks its requirements tab: which types and
 * periods the pickers offer, when the language sub-tab opens, what a save writes and how the lists
 * are laid out. SetUp inserts the rows, abre opens the window on course 1 and brings the tab
 * forward, and the tests press the window's actions by name through aciona. Results are read from
 * the form's state, from the datasets of the shared data module and from queries on the tables.
 * novasMensagens is drained before a step whose messages matter, so that what it returns next
 * belongs to that step.
 */
#include "components/localiza/localizabd.h"
#include "cursos/dadoscurso.h"
#include "cursos/formcursopg.h"
#include "frame/dados.h"
#include "platform/db/querydataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/widgets.h"
#include "tests/formcurso/cursofixture.h"
#include "tests/support/digita.h"
#include "tests/support/falhasimulada.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <optional>

namespace {

using cursos::TFormCursoPG;
using cursotest::u8;

// Course 1 (level 1, program 7 of unit 200, whose first period is 2005/1)
// on tab "Requisitos". Its language requirements: type 2 number 1 from
// 2005/1 to 2005/2 in English and French, type 2 number 2 from 2006/2 in
// German; and credits (type 1) from 2005/1. The level asks for 24 credits.
class RequisitosTest : public cursotest::JanelaCursoBase
{
protected:
    void SetUp() override
    {
        JanelaCursoBase::SetUp();
        principal->usuario.Gerencia = true;
        cadastraUnidades();
        cadastraCursos();
        cadastraPeriodos();
        // The codes grow with time: 2005012, 2005022, 2006012, 2006022, 2007012. The period tests
        // count on which of these fall between two requirements, so one more period here would
        // change the lists they expect. :O fills both the order and the period type.
        for (const auto& [codigo, ano, ordem] :
             {std::tuple{2006012, 2006, 1}, std::tuple{2006022, 2006, 2},
              std::tuple{2007012, 2007, 1}})
            db::exec(db,
                     u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, NrSemanas, AnoPeriodo, "
                        "SiglaPeriodo, OrdemPeriodo, IndicadorPeriodoEspecial, CodTipoPeriodo, "
                        "IndicadorPeriodoCorrente) VALUES (:C, 18, :A, 'S', :O, 'N', :O, 'N')"),
                     {{QStringLiteral("C"), codigo},
                      {QStringLiteral("A"), ano},
                      {QStringLiteral("O"), ordem}});
        exec(u8("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 2005012 WHERE CodPrograma = 7"));
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                "AmbitoNivelCursoPG) VALUES (1, 'Doutorado', 'S'), (3, 'Mestrado "
                "Profissionalizante', 'S')"));
        // Types 2 to 4 are added here. The tests also use type 1, credits, which this loop does
        // not insert.
        for (const auto& [codigo, nome] : {std::pair{2, "Proficiência em Idioma"},
                                           std::pair{3, "Tese"}, std::pair{4, "Dissertação"}})
            db::exec(db,
                     u8("INSERT INTO TIPOREQUISITOTITULO (CodRequisitoTitulo, "
                        "DenominacaoTipoRequisitoTitulo) VALUES (:C, :N)"),
                     {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), u8(nome)}});
        for (const auto& [codigo, nome] :
             {std::pair{1, "Inglês"}, std::pair{2, "Francês"}, std::pair{3, "Alemão"}})
            db::exec(db, u8("INSERT INTO IDIOMA (CodIdioma, NomeIdioma) VALUES (:C, :N)"),
                     {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), u8(nome)}});
        // One date serves the level's requirement and all three course requirements, so the rows
        // of the list differ by type, sequence and period, not by date.
        const QDateTime marco(QDate(2005, 3, 1), QTime(0, 0));
        // The 24 credits are stored under level 2. A new credits requirement is expected to start
        // from this row's value, description and period.
        db::exec(db,
                 u8("INSERT INTO REQUISITONIVELCURSOPG (CodNivelCursoPG, CodRequisitoTitulo, "
                    "NrSeqRequisito, DataInicio, ValorRequisito, DescricaoRequisito, "
                    "PeriodoLetivoInicio) VALUES (2, 1, 1, :D, 24, 'Créditos do nível', "
                    "2005012)"),
                 {{QStringLiteral("D"), marco}});
        // Each requirement is stored with the value 1. The save tests rely on that number to tell
        // an untouched row from a changed one. An empty QVariant leaves the end period null, which
        // makes the requirement open.
        for (const auto& [tipo, sequencia, inicio, fim] :
             {std::tuple{2, 1, 2005012, QVariant(2005022)}, std::tuple{2, 2, 2006022, QVariant()},
              std::tuple{1, 1, 2005012, QVariant()}})
            db::exec(db,
                     u8("INSERT INTO REQUISITOCURSO (CodCurso, CodRequisitoTitulo, Sequencia, "
                        "DataInicio, ValorRequisito, PeriodoLetivoInicio, PeriodoLetivoFim) "
                        "VALUES (1, :T, :S, :D, 1, :I, :F)"),
                     {{QStringLiteral("T"), tipo},
                      {QStringLiteral("S"), sequencia},
                      {QStringLiteral("D"), marco},
                      {QStringLiteral("I"), inicio},
                      {QStringLiteral("F"), fim}});
        // The pairs are sequence and language: number 1 gets languages 1 and 2, Inglês and
        // Francês, and number 2 gets language 3, Alemão.
        for (const auto& [sequencia, idioma] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 3}})
            db::exec(db,
                     u8("INSERT INTO REQUISITOCURSOIDIOMA (CodCurso, CodRequisitoTitulo, "
                        "Sequencia, CodIdioma, ValorRequisito) VALUES (1, 2, :S, :I, 1)"),
                     {{QStringLiteral("S"), sequencia}, {QStringLiteral("I"), idioma}});
    }

    // Opens a course window, loads course 1 and selects the requirements tab. Returns null when
    // the area holds no course window, so callers assert on the result before using it.
    TFormCursoPG* abre()
    {
        TFormCursoPG* janela = nullptr;
        principal->CriaJanela(janela);
        // The window is looked up in the area. There is no break: with several course windows the
        // last one in creation order wins, which is the newest.
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* j = qobject_cast<TFormCursoPG*>(sub->widget()))
                janela = j;
        if (!janela)
            return nullptr;
        janela->show();
        janela->CarregaCurso(1);
        janela->PageControlCursoPG()->setCurrentWidget(
            ui::requireChild<QWidget>(*janela, QStringLiteral("pg0050")));
        settle();
        return janela;
    }

    // The data module is shared, not owned by a window, so a test can move or read the same
    // datasets the form shows.
    static cursos::TDadosCurso& modulo() { return *cursos::DadosCurso(); }

    static QTabWidget* subAbas(TFormCursoPG& janela)
    {
        return ui::requireChild<QTabWidget>(janela, QStringLiteral("PageControl2"));
    }

    // The row of the requirement list holding the requirement.
    static int linha(int tipo, int sequencia)
    {
        // Rows are read by index, and the result serves as the row of the grid's model in the
        // double-click test. Type and sequence together are the key, since type 2 occurs twice.
        // The result is -1 when no row matches.
        db::QueryDataSet& q = modulo().QueryRequisitoCurso;
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.valueAt(r, q.fieldIndex(QStringLiteral("CodRequisitoTitulo"))).toInt() == tipo &&
                q.valueAt(r, q.fieldIndex(QStringLiteral("Sequencia"))).toInt() == sequencia)
                return r;
        return -1;
    }

    static QStringList idiomas()
    {
        // Returns the languages in the dataset's own order, so the tests check the sorting by name
        // too. Rows still waiting to be written count as well, because this reads the dataset and
        // not the table.
        db::QueryDataSet& q = modulo().QueryReqIdioma;
        QStringList nomes;
        for (int r = 0; r < q.recordCount(); ++r)
            nomes << q.valueAt(r, q.fieldIndex(QStringLiteral("NomeIdioma"))).toString().trimmed();
        return nomes;
    }

    // The requirement tab's picker.
    QStringList pesquisa(TFormCursoPG& janela, const char* dialogo, const char* botao,
                         const char* campo, const QString& escolha = {})
    {
        // The base class must be named here: this overload hides the inherited one, and a plain
        // call would not accept the page widget. Passing the page keeps the search for the button
        // inside the requirements tab. Callers that give no choice use the returned values of the
        // field.
        return PeriodosTest::pesquisa(*ui::requireChild<QWidget>(janela, QStringLiteral("pg0050")),
                                      dialogo, botao, campo, escolha);
    }
};

// Type 3, Tese, is expected for level 1 alone, and type 4, Dissertação, for levels 2 and 3. Types
// 1 and 2 are offered at each of the three levels.
TEST_F(RequisitosTest, EachLevelOffersOnlyTheTypesItAllows)
{
    const struct
    {
        int nivel;
        QStringList tipos;
    } casos[] = {
        {1, {"1", "2", "3"}},
        {2, {"1", "2", "4"}},
        {3, {"1", "2", "4"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nivel);
        // The level is changed in the table before abre, because the window reads the course when
        // it loads it.
        db::exec(db, u8("UPDATE CURSOPG SET CodNivelCursoPG = :N WHERE CodCurso = 1"),
                 {{QStringLiteral("N"), c.nivel}});
        TFormCursoPG* janela = abre();
        ASSERT_NE(janela, nullptr);
        aciona("ActionNovo");
        ASSERT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
        QStringList tipos =
            pesquisa(*janela, "LocalizaRequisito", "BotaoEditRequisito", "CodRequisitoTitulo");
        // Sorted because this test is about which types are offered, not about their order.
        tipos.sort();
        EXPECT_EQ(tipos, c.tipos);
        // Leaves the insertion before the next case opens the course again with another level.
        aciona("ActionCancelar");
    }
}

// The warning is advice. The first part checks when the label appears, and the second that a value
// under the level's 24 is stored without a message.
TEST_F(RequisitosTest, ValueBelowTheLevelWarnsWithoutStoppingTheSave)
{
    TFormCursoPG* janela = abre();
    ASSERT_NE(janela, nullptr);
    auto* aviso = ui::requireChild<QLabel>(*janela, QStringLiteral("Label34"));
    auto* valor = ui::requireChild<QLineEdit>(*janela, QStringLiteral("EditValorRequisito"));
    // 24 is the boundary: a value equal to the level's raises no warning, 20 does and 30 does not.
    const struct
    {
        const char* valor;
        bool aviso;
    } casos[] = {{"20", true}, {"24", false}, {"30", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        aciona("ActionNovo");
        ASSERT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
        pesquisa(*janela, "LocalizaRequisito", "BotaoEditRequisito", "CodRequisitoTitulo",
                 QStringLiteral("1"));
        // The level's requirement arrives as the new one's start.
        EXPECT_EQ(valor->text(), QStringLiteral("24"));
        EXPECT_EQ(ui::requireChild<QLineEdit>(*janela, QStringLiteral("EditDescricao"))->text(),
                  u8("Créditos do nível"));
        EXPECT_EQ(
            ui::requireChild<QLineEdit>(*janela, QStringLiteral("ComboPInicio"))->text().trimmed(),
            u8("2005/1 - 1º S"));
        testsupport::foca(valor);
        // The field already holds 24. Without the selection the typed digits would join it instead
        // of replacing it.
        valor->selectAll();
        QTest::keyClicks(valor, QLatin1String(c.valor));
        // Return ends the entry, and the label is read right after it.
        QTest::keyClick(valor, Qt::Key_Return);
        // isHidden looks at the label's own flag. isVisible would also depend on whether its
        // parents are on screen.
        EXPECT_EQ(!aviso->isHidden(), c.aviso);
        aciona("ActionCancelar");
    }
    // Closed at 20 besides the open one of 1: below 24, and saved all the same.
    exec(u8("UPDATE REQUISITOCURSO SET PeriodoLetivoFim = 2005022 WHERE CodCurso = 1 AND "
            "CodRequisitoTitulo = 1"));
    aciona("ActionNovo");
    pesquisa(*janela, "LocalizaRequisito", "BotaoEditRequisito", "CodRequisitoTitulo",
             QStringLiteral("1"));
    testsupport::foca(valor);
    valor->selectAll();
    QTest::keyClicks(valor, QStringLiteral("20"));
    QTest::keyClick(valor, Qt::Key_Return);
    EXPECT_FALSE(aviso->isHidden());
    // Throws away what was said so far, so that the check after the save sees the save's messages
    // alone.
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(novasMensagens(), QStringList());
    // The older credits requirement has the value 1, so this counts just the new row.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM REQUISITOCURSO WHERE CodCurso = 1 AND "
                       "CodRequisitoTitulo = 1 AND ValorRequisito = 20")),
              1);
}

// A picker that depends on another field must say what is missing and stay closed. The cases are
// grouped by sub-tab, so the form changes sub-tab once, at the third case.
TEST_F(RequisitosTest, PickersWithoutTheirPrerequisiteWarn)
{
    TFormCursoPG* janela = abre();
    ASSERT_NE(janela, nullptr);
    QTabWidget* abas = subAbas(*janela);
    // On a new row of each sub-tab ("Proficiências" of a language requirement).
    const struct
    {
        int aba;
        const char* botao;
        const char* mensagem;
    } casos[] = {
        {0, "BotaoComboPInicio", "Escolha um Requisito antes!"},
        {0, "BotaoComboPFim", "Entre com o Periodo de Inicio antes!"},
        {1, "BotaoRxDBComboEdit3", "Escolha um Idioma antes!"},
        {1, "BotaoRxDBComboEdit4", "Entre com o Periodo de Inicio antes!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        // The open insertion is cancelled first. The language requirement (2, 1) must then be
        // current before the index changes, because the second sub-tab does not open for other
        // types.
        if (abas->currentIndex() != c.aba) {
            aciona("ActionCancelar");
            ASSERT_TRUE(modulo().QueryRequisitoCurso.locate(
                QStringLiteral("CodRequisitoTitulo;Sequencia"), {2, 1}));
            abas->setCurrentIndex(c.aba);
            ASSERT_EQ(abas->currentIndex(), c.aba);
        }
        // The second case of a sub-tab reuses the insertion the first one began. After a change of
        // sub-tab the form is browsing, and a new row is started.
        if (janela->Estado() != frame::EstadoForm::Inclusao)
            aciona("ActionNovo");
        ASSERT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
        novasMensagens();
        // Counting the dialogs run before and after the click shows that the warning came in place
        // of the picker, not along with it.
        const auto rodados = dialogs->ran().size();
        ui::requireChild<QToolButton>(*janela, QLatin1String(c.botao))->click();
        settle();
        EXPECT_EQ(novasMensagens(), QStringList{u8(c.mensagem)});
        EXPECT_EQ(dialogs->ran().size(), rodados);
    }
}

// Both limits are exclusive: a new start lies after the latest start of the type, and an end lies
// before the next start.
TEST_F(RequisitosTest, PeriodsStayBetweenTheNeighbouringRequirementsOfTheType)
{
    TFormCursoPG* janela = abre();
    ASSERT_NE(janela, nullptr);
    // A new language requirement starts after the latest one's start.
    aciona("ActionNovo");
    pesquisa(*janela, "LocalizaRequisito", "BotaoEditRequisito", "CodRequisitoTitulo",
             QStringLiteral("2"));
    // The latest language requirement starts at 2006022. That period itself is not offered, which
    // leaves 2007012.
    EXPECT_EQ(pesquisa(*janela, "LocalizaPeriodo", "BotaoComboPInicio", "CodPeriodoLetivo"),
              QStringList{QStringLiteral("2007012")});
    aciona("ActionCancelar");
    // The first one ends before the second one starts.
    ASSERT_TRUE(modulo().QueryRequisitoCurso.locate(QStringLiteral("CodRequisitoTitulo;Sequencia"),
                                                    {2, 1}));
    aciona("ActionAlterar");
    ASSERT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    // Requirement (2, 1) starts at 2005012 and (2, 2) at 2006022. Between them lie 2005022 and
    // 2006012, and the list shows the later one first.
    EXPECT_EQ(pesquisa(*janela, "LocalizaPeriodo", "BotaoComboPFim", "CodPeriodoLetivo"),
              (QStringList{QStringLiteral("2006012"), QStringLiteral("2005022")}));
    aciona("ActionCancelar");
}

// The case without languages stands between two that have them, so the sub-tab must refuse after a
// success and open again after a refusal.
TEST_F(RequisitosTest, ProficienciesOnlyForALanguageRequirementWithItsLanguages)
{
    TFormCursoPG* janela = abre();
    ASSERT_NE(janela, nullptr);
    QTabWidget* abas = subAbas(*janela);
    const struct
    {
        int tipo;
        int sequencia;
        QStringList idiomas; // empty: stays on "Geral"
    } casos[] = {
        {2, 1, {u8("Francês"), u8("Inglês")}},
        {1, 1, {}},
        {2, 2, {u8("Alemão")}},
    };
    for (const auto& c : casos) {
        // Folds the key into one number for the trace: type 2, sequence 1 reads as 21.
        SCOPED_TRACE(c.tipo * 10 + c.sequencia);
        // Back to the first sub-tab before the requirement changes, so that each case really asks
        // for the second one.
        abas->setCurrentIndex(0);
        ASSERT_TRUE(modulo().QueryRequisitoCurso.locate(
            QStringLiteral("CodRequisitoTitulo;Sequencia"), {c.tipo, c.sequencia}));
        abas->setCurrentIndex(1);
        settle();
        // For a credits requirement the request is turned down and the index falls back to 0.
        EXPECT_EQ(abas->currentIndex(), c.idiomas.isEmpty() ? 0 : 1);
        if (!c.idiomas.isEmpty()) {
            EXPECT_EQ(idiomas(), c.idiomas);
            // The form's actions work on the active dataset. With the languages in front, New and
            // Save must reach the languages and not the requirement.
            EXPECT_EQ(janela->DataSetAtivo(), &modulo().QueryReqIdioma);
        }
    }
    // A language added there is written by the save.
    aciona("ActionNovo");
    pesquisa(*janela, "LocalizaIdioma", "BotaoRxDBComboEdit5", "NomeIdioma", u8("Inglês"));
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(novasMensagens(), QStringList());
    // The last case left requirement (2, 2) current, so Inglês joins its Alemão and makes two
    // rows. Reordering the cases would send the new language to another requirement.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM REQUISITOCURSOIDIOMA WHERE CodCurso = 1 AND "
                       "CodRequisitoTitulo = 2 AND Sequencia = 2")),
              2);
    EXPECT_EQ(idiomas(), (QStringList{u8("Alemão"), u8("Inglês")}));
}

// The form must go by the index the signal carries. Its languages then follow the clicked row, and
// the requirement opens for change.
TEST_F(RequisitosTest, DoubleClickChoosesTheClickedRow)
{
    TFormCursoPG* janela = abre();
    ASSERT_NE(janela, nullptr);
    auto* grade = ui::requireChild<ui::DBGrid>(*janela, QStringLiteral("DBGridRequisitoCurso"));
    const struct
    {
        int tipo;
        int sequencia;
        QStringList idiomas;
    } casos[] = {
        {2, 2, {u8("Alemão")}},
        {2, 1, {u8("Francês"), u8("Inglês")}},
        {1, 1, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo * 10 + c.sequencia);
        const int r = linha(c.tipo, c.sequencia);
        ASSERT_GE(r, 0);
        // The signal is emitted directly, without mouse events, so nothing else has moved the
        // current row first.
        emit grade->doubleClicked(grade->model()->index(r, 0));
        settle();
        // The last case expects an empty list: the languages of the row clicked before must not
        // linger.
        EXPECT_EQ(idiomas(), c.idiomas);
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
        // Back to browsing, so that the next double-click has to enter the edit state by itself.
        janela->AlteraEstadoForm(frame::EstadoForm::Navegando);
    }
}

// The language row is put straight into the dataset, without the form, and is then written by a
// save started on the requirement's own sub-tab.
TEST_F(RequisitosTest, SavingTheRequirementWritesThePendingLanguages)
{
    TFormCursoPG* janela = abre();
    ASSERT_NE(janela, nullptr);
    QTabWidget* abas = subAbas(*janela);
    cursos::TDadosCurso& d = modulo();
    ASSERT_TRUE(
        d.QueryRequisitoCurso.locate(QStringLiteral("CodRequisitoTitulo;Sequencia"), {2, 2}));
    abas->setCurrentIndex(1);
    ASSERT_EQ(abas->currentIndex(), 1);
    // A language row posted but not yet written.
    d.QueryReqIdioma.append();
    // The test sets the language code alone. The final count filters by course, type and sequence,
    // so those keys must be filled in for the row on its way to the table.
    d.QueryReqIdioma.field(QStringLiteral("CodIdioma")).setValue(1);
    d.QueryReqIdioma.post();
    ASSERT_TRUE(d.QueryReqIdioma.updatesPending());
    abas->setCurrentIndex(0);
    ASSERT_EQ(abas->currentIndex(), 0);
    const QString idiomasDoSegundo =
        u8("SELECT COUNT(*) FROM REQUISITOCURSOIDIOMA WHERE CodCurso = 1 AND "
           "CodRequisitoTitulo = 2 AND Sequencia = 2");
    // Changing the sub-tab has not written the row: the table still holds Alemão alone.
    EXPECT_EQ(count(idiomasDoSegundo), 1);
    // The requirement is opened but nothing in it is altered. The save must carry the pending
    // language even so.
    aciona("ActionAlterar");
    ASSERT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(count(idiomasDoSegundo), 2);
    EXPECT_FALSE(d.QueryReqIdioma.updatesPending());
}

// A language added to the first language requirement waits in its list (the
// person clicked another row of it); the requirement is then changed, or
// only opened for change, and saved: one save writes the requirement and
// the language, or neither. A failing language keeps what was typed, in
// edit, for a save that stores both once.
TEST_F(RequisitosTest, ARequirementAndItsPendingLanguagesAreStoredTogetherOrNeither)
{
    // The null case matters as much as the typed one: with no change to the requirement itself,
    // the save still has the language to write and must still undo everything on failure.
    const struct
    {
        const char* valor; // typed over the requirement's value; none: left as read
    } casos[] = {{"3"}, {nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor ? c.valor : "unchanged");
        TFormCursoPG* janela = abre();
        ASSERT_NE(janela, nullptr);
        QTabWidget& abas = *subAbas(*janela);
        auto* valor = ui::requireChild<QLineEdit>(*janela, QStringLiteral("EditValorRequisito"));
        // Both texts are needed to find the row. The credits requirement also starts in 2005/1,
        // and the other language requirement has the same type name.
        clicaLinha(*ui::requireChild<ui::DBGrid>(*janela, QStringLiteral("DBGridRequisitoCurso")),
                   {u8("2005/1 - 1º S"), u8("Proficiência em Idioma")});
        clicaAba(abas, 1);
        ASSERT_EQ(abas.currentIndex(), 1);
        ASSERT_EQ(idiomas(), (QStringList{u8("Francês"), u8("Inglês")}));
        aciona("ActionNovo");
        pesquisa(*janela, "LocalizaIdioma", "BotaoRxDBComboEdit5", "NomeIdioma", u8("Alemão"));
        // Clicking another row posts the new language into the dataset, where it stays pending.
        clicaLinha(*ui::requireChild<ui::DBGrid>(*janela, QStringLiteral("DBGrid1")), u8("Inglês"));
        ASSERT_TRUE(modulo().QueryReqIdioma.updatesPending());
        clicaAba(abas, 0);
        ASSERT_EQ(abas.currentIndex(), 0);
        aciona("ActionAlterar");
        ASSERT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
        if (c.valor)
            testsupport::digitaSobre(valor, QLatin1String(c.valor));
        // The text is taken from the field after typing, so the later comparison holds whatever
        // format the field gives the number.
        const QString digitado = valor->text();
        const QString requisito = u8("SELECT ValorRequisito FROM REQUISITOCURSO WHERE CodCurso = "
                                     "1 AND CodRequisitoTitulo = 2 AND Sequencia = 1");
        const QString idiomasDoPrimeiro =
            u8("SELECT COUNT(*) FROM REQUISITOCURSOIDIOMA WHERE CodCurso = 1 AND "
               "CodRequisitoTitulo = 2 AND Sequencia = 1");

        // The optional sets how long the simulated failure lasts: from emplace, just before the
        // first save, to reset, just before the second.
        std::optional<testsupport::FalhaAoInserir> falha;
        falha.emplace(principalDb, QStringLiteral("REQUISITOCURSOIDIOMA"));
        novasMensagens();
        aciona("ActionSalvar");
        const QStringList ditas = novasMensagens();
        // An assertion, because front() on an empty list would be undefined.
        ASSERT_EQ(ditas.size(), 1);
        EXPECT_FALSE(ditas.front().startsWith(u8("Os dados foram salvos")))
            << ditas.front().toStdString();
        EXPECT_TRUE(ditas.front().contains(u8("falha simulada"))) << ditas.front().toStdString();
        // count is used here to read a single value. 1 is the stored value from the set-up: in the
        // first case the typed 3 must have been undone when the language failed.
        EXPECT_EQ(count(requisito), 1);
        EXPECT_EQ(count(idiomasDoPrimeiro), 2);
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
        EXPECT_EQ(valor->text(), digitado);
        // The language must still be pending after the failure, or the second save would have
        // nothing to write for it.
        EXPECT_TRUE(modulo().QueryReqIdioma.updatesPending());

        falha.reset();
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        EXPECT_EQ(count(requisito), c.valor ? 3 : 1);
        // Two languages from the set-up plus Alemão. A count of 4 would mean that the failed
        // attempt had left a row behind.
        EXPECT_EQ(count(idiomasDoPrimeiro), 3);
        EXPECT_FALSE(modulo().QueryReqIdioma.updatesPending());
        principal->mdiArea()->closeAllSubWindows();
        settle();
        // Puts the tables back for the next case. The sequence in the filter spares the Alemão of
        // requirement (2, 2), and the value returns to 1 on each requirement.
        exec(u8("DELETE FROM REQUISITOCURSOIDIOMA WHERE CodIdioma = 3 AND Sequencia = 1"));
        exec(u8("UPDATE REQUISITOCURSO SET ValorRequisito = 1"));
    }
}

// Languages added on "Proficiências" of the first language requirement wait
// in their list (the person clicked another row of it) and are saved from
// there, no requirement in edit: one save of their own stores them, and the
// window browses them as stored, ready for the next language.
TEST_F(RequisitosTest, LanguagesSavedFromTheirOwnListLeaveTheWindowBrowsing)
{
    TFormCursoPG* janela = abre();
    ASSERT_NE(janela, nullptr);
    QTabWidget& abas = *subAbas(*janela);
    auto* lista = ui::requireChild<ui::DBGrid>(*janela, QStringLiteral("DBGrid1"));
    clicaLinha(*ui::requireChild<ui::DBGrid>(*janela, QStringLiteral("DBGridRequisitoCurso")),
               {u8("2005/1 - 1º S"), u8("Proficiência em Idioma")});
    clicaAba(abas, 1);
    ASSERT_EQ(abas.currentIndex(), 1);
    // Recorded while browsing and compared after the save, so the test need not spell out what
    // barra holds in that state.
    const QString navegando = barra();
    aciona("ActionNovo");
    ASSERT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
    pesquisa(*janela, "LocalizaIdioma", "BotaoRxDBComboEdit5", "NomeIdioma", u8("Alemão"));
    clicaLinha(*lista, u8("Inglês"));
    ASSERT_TRUE(modulo().QueryReqIdioma.updatesPending());
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM REQUISITOCURSOIDIOMA WHERE CodCurso = 1 AND "
                       "CodRequisitoTitulo = 2 AND Sequencia = 1")),
              3);
    EXPECT_FALSE(modulo().QueryReqIdioma.updatesPending());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(barra(), navegando);
    EXPECT_TRUE(lista->isEnabled());
    // Alemão now comes first: the list is shown in name order, not in the order of entry.
    EXPECT_EQ(idiomas(), (QStringList{u8("Alemão"), u8("Francês"), u8("Inglês")}));
    // The save leaves the person on the languages, not back on the requirement's fields.
    EXPECT_EQ(abas.currentIndex(), 1);
}

} // namespace

namespace {

// The titles a list shows, in their order, and the texts of its first row.
struct ColunasVistas
{
    QStringList titulos;
    QStringList primeiraLinha;
};

ColunasVistas colunasVistas(const ui::DBGrid& grade)
{
    ColunasVistas vistas;
    const QHeaderView* cabecalho = grade.horizontalHeader();
    // Walks the visible order. logicalIndex turns each position into the model's column, so moved
    // columns are read as the user sees them. Hidden ones are skipped in both lists, which keeps
    // titles and texts paired.
    for (int v = 0; v < cabecalho->count(); ++v) {
        const int c = cabecalho->logicalIndex(v);
        if (cabecalho->isSectionHidden(c))
            continue;
        vistas.titulos << grade.model()->headerData(c, Qt::Horizontal).toString();
        vistas.primeiraLinha << grade.model()->index(0, c).data().toString().trimmed();
    }
    return vistas;
}

// Each list of the course window shows its own columns under their titles,
// read again as its tab and sub-tab change: the requirement lists the start
// period, the requirement (a language in the languages' list) and the start
// date.
TEST_F(RequisitosTest, TheCourseListsShowTheirOwnColumns)
{
    // The set-up gives the languages no start period. Without this update the first column of
    // their list would have no period to show.
    exec(u8("UPDATE REQUISITOCURSOIDIOMA SET PeriodoLetivoInicio = 2005012"));
    TFormCursoPG* janela = abre();
    ASSERT_NE(janela, nullptr);
    QTabWidget* abas = subAbas(*janela);
    ASSERT_TRUE(modulo().QueryRequisitoCurso.locate(QStringLiteral("CodRequisitoTitulo;Sequencia"),
                                                    {2, 2}));
    // The languages are opened for (2, 2) and then again for (2, 1), so the columns are checked
    // after the list has been read more than once. The last visit leaves Francês as its first row.
    abas->setCurrentIndex(1);
    settle();
    abas->setCurrentIndex(0);
    settle();
    ASSERT_TRUE(modulo().QueryRequisitoCurso.locate(QStringLiteral("CodRequisitoTitulo;Sequencia"),
                                                    {2, 1}));
    abas->setCurrentIndex(1);
    settle();
    // The requirement list and the language list share these titles, though the second column
    // holds a language in one of them.
    const QStringList requisito{u8("Periodo Inicio"), u8("Requisito"), u8("DataInicio")};
    const struct
    {
        const char* aba;
        const char* grade;
        QStringList titulos;
        QStringList primeiraLinha; // none: the list is empty here
    } casos[] = {
        {"pg0050",
         "DBGridRequisitoCurso",
         requisito,
         {u8("2006/2 - 2º S"), u8("Proficiência em Idioma"), u8("01/03/2005")}},
        {"pg0050", "DBGrid1", requisito, {u8("2005/1 - 1º S"), u8("Francês"), u8("01/03/2005")}},
        {"pg0053",
         "DBGrid",
         {u8("Área de Concentração"), u8("Data de Início"), u8("Data de Fim")},
         {}},
        {"pg0048", "DBGridAreaConhecimento", {u8("Área de Conhecimento"), u8("Código Area")}, {}},
        {"pg0051", "DBGrid2", {u8("Data Inicio do Conceito"), u8("Sigla do Órgao")}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.grade);
        janela->PageControlCursoPG()->setCurrentWidget(
            ui::requireChild<QWidget>(*janela, u8(c.aba)));
        settle();
        const ColunasVistas vistas =
            colunasVistas(*ui::requireChild<ui::DBGrid>(*janela, u8(c.grade)));
        EXPECT_EQ(vistas.titulos, c.titulos);
        // An empty expectation skips the comparison, because the helper still gathers one text for
        // each shown column.
        if (!c.primeiraLinha.isEmpty()) {
            EXPECT_EQ(vistas.primeiraLinha, c.primeiraLinha);
        }
    }
}

} // namespace

namespace {

// In a main window of 1024 x 700 the course window opens whole inside its
// area, and none of its tabs scrolls: the requirements' sub-tabs show whole.
TEST_F(RequisitosTest, TheWindowOpensWholeInASmallMainWindow)
{
    // Resized before abre, so that the course window is fitted to the small area when it opens.
    principal->resize(1024, 700);
    settle();
    TFormCursoPG* janela = abre();
    ASSERT_NE(janela, nullptr);
    confereInteira(*janela);
    QTabWidget* abas = janela->PageControlCursoPG();
    for (int i = 0; i < abas->count(); ++i) {
        if (!abas->isTabVisible(i))
            continue;
        abas->setCurrentIndex(i);
        settle();
        SCOPED_TRACE(abas->tabText(i).toStdString());
        // Scroll areas on pages not in front are passed over. Each is measured when its own tab is
        // current.
        for (const QScrollArea* caixa : janela->findChildren<QScrollArea*>())
            if (caixa->isVisible()) {
                // A scroll bar whose maximum is 0 has no distance to move, so the content fits.
                EXPECT_EQ(caixa->verticalScrollBar()->maximum(), 0)
                    << caixa->objectName().toStdString() << " scrolls";
            }
    }
    // The local variable takes the helper's name, and its scope starts before the initialiser. The
    // class name is what makes this call reach the helper.
    QTabBar* subAbas = RequisitosTest::subAbas(*janela)->tabBar();
    abas->setCurrentWidget(ui::requireChild<QWidget>(*janela, QStringLiteral("pg0050")));
    settle();
    // The bar's rectangle is moved into the window's coordinates, so that contains compares like
    // with like.
    const QRect barra(subAbas->mapTo(janela, QPoint(0, 0)), subAbas->size());
    EXPECT_TRUE(janela->rect().contains(barra)) << "the sub-tabs cut";
    // With room, its lists show ten rows.
    principal->mdiArea()->closeAllSubWindows();
    // The first window is closed before the resize, and the test opens another, so the row count
    // is that of a window opened with room.
    principal->resize(1400, 1000);
    settle();
    janela = abre();
    ASSERT_NE(janela, nullptr);
    confereInteira(*janela);
    EXPECT_GE(linhasVisiveis(*ui::requireChild<ui::DBGrid>(*janela, u8("DBGridRequisitoCurso"))),
              10);
}

} // namespace
