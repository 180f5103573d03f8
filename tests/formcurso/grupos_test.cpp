/*
 * Drives two pages of the course window, the groups of alternative activities and the ingress
 * groups, and checks the messages shown, the page's state and the rows stored after each act. A
 * shared fixture can build a page alone with a fake toolbar, for direct calls such as Novo and
 * Salva, or open the whole window so that toolbar actions reach the page. The derived fixtures
 * insert their rows first, then create and load the page and discard the messages so far. Another
 * desk is played by plain SQL run between the page's reading and its save or delete. Tests that
 * lose the session run on PostgreSQL, those that plant odd values on SQLite.
 */
#include "components/localiza/localizabd.h"
#include "cursos/abagrupoingresso.h"
#include "cursos/abagruposcurso.h"
#include "cursos/dadoscurso.h"
#include "cursos/formcursopg.h"
#include "frame/dados.h"
#include "platform/db/dberror.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/widgets.h"
#include "tests/formcurso/cursofixture.h"
#include "tests/support/barrafalsa.h"
#include "tests/support/digita.h"
#include "tests/support/linhaescolhida.h"
#include "tests/support/testdatabase.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <memory>

namespace {

using cursos::AtividadeAlternativa;
using cursos::TAbaGrupoAlternativo;
using cursos::TAbaGrupoIngresso;

using cursotest::u8;
using testsupport::digitaSobre;

// Expected both when the two numbers are blank and when both are filled. The comparison is exact,
// so the line break inside the sentence is part of what is checked.
const QString kAmbos =
    u8("Os campos Nr. Atividades e Nr. Créditos devem ser \r\npreenchidos, mas nunca "
       "simultaneamente!");
// Met when the number typed exceeds the activities in the right list: 3 typed with 2 chosen is
// refused, while 2 with 2 is saved.
const QString kExcede =
    u8("Número de atividades deve ser menor ou igual ao número de atividades selecionadas!");
// A question, not a refusal: the test must queue the answer with messages->answer() before the
// save that asks it.
const QString kSemAtividades =
    u8("Não há atividades selecionadas e o grupo será excluído! Deseja continuar?");
// Another desk's change or delete met by a save or by a delete.
const QString kAlteradoPorOutro = u8("O registro foi alterado ou excluído por outro usuário; "
                                     "nenhuma linha foi afetada pela alteração.");
// Differs from the text above in its last word alone, so an exact comparison also tells which act
// was refused. A new group refused ends in a third word, written out in its own test.
const QString kExcluidoPorOutro = u8("O registro foi alterado ou excluído por outro usuário; "
                                     "nenhuma linha foi afetada pela exclusão.");
// A save whose commit was followed by the loss of the session.
const QString kSalvoSemAtualizar =
    u8("Os dados foram salvos, mas a janela não pôde ser atualizada: a conexão com o servidor "
       "foi perdida logo após a gravação. Não salve de novo. A conexão será refeita na próxima "
       "ação; se o problema continuar, feche e abra o programa.");

// A page of the course window on its own, on the period tests' units and
// courses, with the periods 2005/1 and 2005/2.
template <class Aba> class AbaTest : public periodostest::PeriodosTest
{
protected:
    // Leaves the page uncreated: a derived fixture adds its own rows after this and then calls
    // criaAba(), so that the page is built when they exist.
    void SetUp() override
    {
        PeriodosTest::SetUp();
        cadastraUnidades();
        cadastraCursos();
        cadastraPeriodos();
    }

    // The page, with every right, once the rows exist.
    void criaAba()
    {
        // Rights are given at once, before a test loads or edits anything. The page receives the
        // address of the fake toolbar, which therefore has to outlive it.
        aba = std::make_unique<Aba>(principalDb);
        aba->DefinePermissoes(&barraDaAba,
                              {.entrada = true, .novo = true, .alterar = true, .excluir = true});
    }

    void TearDown() override
    {
        // The page standing alone goes first, then the windows, and dados after them because
        // frame::setDados() was given its address. The base comes last, since closing the windows
        // still uses the main window it provides.
        aba.reset();
        fechaJanelas();
        dados.reset();
        PeriodosTest::TearDown();
    }

    // The course window on course 1 and the tab, for a user with every
    // right on the course and, on the tab, Novo only when `novo`.
    cursos::TFormCursoPG* abreJanela(const char* codigo, bool novo)
    {
        // Made at the first opening and kept for the following ones, as a test may open the window
        // once per case.
        if (!dados) {
            dados = std::make_unique<frame::TDados>();
            frame::setDados(dados.get());
        }
        // The user's rights are rewritten on each call and before the window is created, so a test
        // can open it twice with different rights.
        principal->usuario.EscopoTotal = true;
        principal->usuario.CodPessoa = QStringLiteral("4321");
        principal->usuario.Gerencia = false;
        // The same code names the tab's entry in the rights and, below, the tab's widget. Only the
        // first of its three flags varies.
        principal->usuario.Permissoes = {{QStringLiteral("pg0027"), true, true, true},
                                         {QLatin1String(codigo), novo, true, true}};
        cursos::TFormCursoPG* janela = nullptr;
        // The pointer starts null and is filled by reference. If no window comes back, the caller
        // gets null and has to stop there, as the tests do with ASSERT_NE.
        principal->CriaJanela(janela);
        if (!janela)
            return nullptr;
        janela->CarregaCurso(1);
        // The course is loaded before the tab is shown. requireChild() looks the tab up by object
        // name, which is the code of its right.
        janela->PageControlCursoPG()->setCurrentWidget(
            ui::requireChild<QWidget>(*janela, QLatin1String(codigo)));
        settle();
        return janela;
    }

    // Also called at the end of each case in a loop, so that the next case opens a window that
    // reads the rows just replaced.
    void fechaJanelas()
    {
        principal->mdiArea()->closeAllSubWindows();
        settle();
    }

    // Searches the page standing alone in `aba`. Tests working in the course window must call
    // requireChild() on that window's page instead, because `aba` is another instance with widgets
    // of its own.
    template <class T> T* filho(const char* nome)
    {
        return ui::requireChild<T>(*aba, QLatin1String(nome));
    }

    // Declared before `aba`, so it is destroyed after the page that holds its address, even if
    // TearDown() did not reset the page.
    testsupport::BarraFalsa barraDaAba; // the page's toolbar, no main window's
    std::unique_ptr<Aba> aba;
    // Stays null in tests that use the page alone; abreJanela() creates it.
    std::unique_ptr<frame::TDados> dados;
};

// Course 1, curriculum 1: alternative activities 10 to 13 in no group, 15 in
// group 2 and 16 in group 4; 14 is compulsory. Curriculum 2 has its own
// alternative activity 17.
class GruposTest : public AbaTest<TAbaGrupoAlternativo>
{
protected:
    void SetUp() override
    {
        AbaTest::SetUp();
        // Code 2 is the one that counts here: the activities and groups below use it, and the
        // tests pick it in the combo box by its name, Alternativa.
        for (const auto& [codigo, nome] :
             {std::pair{1, "Obrigatória"}, std::pair{2, "Alternativa"}, std::pair{3, "Optativa"}})
            db::exec(db, u8("INSERT INTO CARATER (CodCarater, DenominacaoCarater) VALUES (:C, :N)"),
                     {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), u8(nome)}});
        // 2005012 is the period that the ingress tests choose under the name 2005/1, and 2005022
        // the one they choose as 2005/2.
        for (int curriculo : {1, 2})
            db::exec(db,
                     u8("INSERT INTO CURRICULOPG (CodCurso, CodCurriculoPG, NomeCurriculo, "
                        "PeriodoLetivoInicio) VALUES (1, :K, :N, 2005012)"),
                     {{QStringLiteral("K"), curriculo},
                      {QStringLiteral("N"), QStringLiteral("Currículo %1").arg(curriculo)}});
        // Group 2 asks for credits, group 4 for one activity.
        for (const auto& [grupo, nrAtiv, nrCred] :
             {std::tuple{2, QVariant(), QVariant(4)}, std::tuple{4, QVariant(1), QVariant()}})
            db::exec(db,
                     u8("INSERT INTO GRUPOALTERNATIVOPG (CodCurso, CodCurriculoPG, "
                        "CodGrupoAlternativo, NrAtividades, NrCreditos, CodCarater) VALUES "
                        "(1, 1, :G, :A, :N, 2)"),
                     {{QStringLiteral("G"), grupo},
                      {QStringLiteral("A"), nrAtiv},
                      {QStringLiteral("N"), nrCred}});
        // The siglas and the names sort differently on purpose of the order test: FIS013 is last
        // by sigla descending, yet its name, Óptica Geométrica, comes first by name descending.
        const struct
        {
            int codigo;
            const char* nome;
            const char* sigla;
            int curriculo;
            int carater;
            // Left as {} it is an empty variant, stored as NULL: an activity in no group.
            QVariant grupo;
        } atividades[] = {
            {10, "Álgebra Linear", "MAT010", 1, 2, {}},
            {11, "Análise Real", "MAT011", 1, 2, {}},
            {12, "O'Brien: Teoria dos Nós", "MAT012", 1, 2, {}},
            {13, "Óptica Geométrica", "FIS013", 1, 2, {}},
            {14, "Seminário", "MAT014", 1, 1, {}},
            {15, "Topologia", "MAT015", 1, 2, 2},
            {16, "Geometria", "MAT016", 1, 2, 4},
            {17, "Zoologia", "BIO017", 2, 2, {}},
        };
        for (const auto& a : atividades) {
            db::exec(db,
                     u8("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, "
                        "SiglaAtividadeEnsino) VALUES (:A, :N, :S)"),
                     {{QStringLiteral("A"), a.codigo},
                      {QStringLiteral("N"), u8(a.nome)},
                      {QStringLiteral("S"), u8(a.sigla)}});
            // Groups 2 and 4 already exist at this point, so activities 15 and 16 name groups that
            // are stored.
            db::exec(db,
                     u8("INSERT INTO ATIVIDADECURRICULARPG (CodCurso, CodCurriculoPG, "
                        "CodAtividadeEnsino, PeriodoLetivoInicio, CodCarater, "
                        "CodGrupoAlternativo) VALUES (1, :K, :A, 2005012, :C, :G)"),
                     {{QStringLiteral("K"), a.curriculo},
                      {QStringLiteral("A"), a.codigo},
                      {QStringLiteral("C"), a.carater},
                      {QStringLiteral("G"), a.grupo}});
        }
        // Created and loaded after every row is in place. Reading the messages here discards those
        // of the setup, so that each test compares just its own.
        criaAba();
        aba->Carrega(1, 1, u8("Currículo 1"));
        novasMensagens();
    }

    // The course window (set in `aberta`) on curriculum 1's groups.
    TAbaGrupoAlternativo* abreGrupos(cursos::TFormCursoPG** aberta = nullptr)
    {
        cursos::TFormCursoPG* janela = abreJanela("pg0052", true);
        // Handed out before the null check, so the caller's pointer is set even when the window
        // did not open.
        if (aberta)
            *aberta = janela;
        if (!janela)
            return nullptr;
        // Curriculum 1's row of the curricula's list, as a click on it.
        auto* curriculos = ui::requireChild<ui::DBGrid>(*janela, u8("DBGridCurriculo"));
        // Moves the list's current row to curriculum 1 before the groups' sub-tab is shown. If the
        // curriculum is not listed the helper returns null instead of testing another one's
        // groups.
        if (!curriculos->dataSource()->dataSet()->locate(u8("CodCurriculoPG"), 1))
            return nullptr;
        TAbaGrupoAlternativo* grupos = janela->AbaGrupoAlternativo();
        // QTabWidget keeps its pages in an inner stacked widget, so the page's parent is that
        // stack and its grandparent the tab widget. The cast gives null if the page is ever nested
        // differently.
        auto* subAbas = qobject_cast<QTabWidget*>(grupos->parentWidget()->parentWidget());
        if (!subAbas)
            return nullptr;
        subAbas->setCurrentWidget(grupos);
        settle();
        return grupos;
    }

    // The same, group 4 chosen with the picker.
    TAbaGrupoAlternativo* abreGrupo4()
    {
        cursos::TFormCursoPG* janela = nullptr;
        TAbaGrupoAlternativo* grupos = abreGrupos(&janela);
        if (!grupos)
            return nullptr;
        auto* dlg = grupos->findChild<localiza::TLocalizaBDDialog*>(u8("LocalizaGrupo"));
        // Queued before the click, as the script has to act while the picker is open. The ASSERT
        // inside it leaves only the lambda, not the helper around it.
        dialogs->addScript([dlg](QDialog& d) {
            ASSERT_TRUE(dlg->Query()->locate(u8("CodGrupoAlternativo"), 4));
            auto* ok = ui::requireChild<QPushButton>(d, QStringLiteral("btOk"));
            // The row is chosen straight in the query, not through the dialog's own boxes, so the
            // button is enabled by hand before the click.
            ok->setEnabled(true);
            ok->click();
        });
        ui::requireChild<QToolButton>(*grupos, u8("BotaoGrupo"))->click();
        settle();
        // A script still pending would mean that the picker never opened and that group 4 was not
        // chosen.
        EXPECT_EQ(dialogs->pendingScripts(), 0);
        // The course window is active again once the picker has closed.
        principal->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(principal.get()));
        // The form sits inside a QMdiSubWindow, its parent widget, and it is that frame which the
        // MDI area can activate. Without this the toolbar actions that follow might not reach the
        // course window.
        principal->mdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(janela->parentWidget()));
        settle();
        return grupos;
    }

    // Selects the list's row of the activity, as a click on it.
    static void seleciona(TAbaGrupoAlternativo& grupos, const char* grade, const char* sigla)
    {
        // Column 0 holds the sigla in both lists. The old selection is cleared first, so the arrow
        // button pressed next moves this one activity.
        auto* g = ui::requireChild<QTableWidget>(grupos, QLatin1String(grade));
        g->clearSelection();
        for (int i = 0; i < g->rowCount(); ++i)
            if (g->item(i, 0)->text() == QLatin1String(sigla))
                g->selectRow(i);
        // An activity missing from the list leaves nothing selected and fails here with its sigla.
        // ASSERT returns from this helper alone, so the calling test still runs on.
        ASSERT_FALSE(g->selectionModel()->selectedRows().isEmpty()) << sigla;
    }

    // Group 4 with activity 16 again, as the fixture made them.
    void refazGrupo4()
    {
        // Deleting and inserting puts every column back, including NrCreditos, which is left out
        // of the insert. An UPDATE of known columns would miss a row that the previous case
        // deleted.
        exec(u8("DELETE FROM GRUPOALTERNATIVOPG WHERE CodGrupoAlternativo = 4"));
        exec(u8("INSERT INTO GRUPOALTERNATIVOPG (CodCurso, CodCurriculoPG, CodGrupoAlternativo, "
                "NrAtividades, CodCarater) VALUES (1, 1, 4, 1, 2)"));
        // A CASE without ELSE gives NULL, so all other activities leave their groups: MAT010, put
        // in group 4 by one case, is free again for the next. Group 2 must still exist, as it is
        // not made again here.
        exec(u8("UPDATE ATIVIDADECURRICULARPG SET CodGrupoAlternativo = CASE "
                "CodAtividadeEnsino WHEN 15 THEN 2 WHEN 16 THEN 4 END"));
    }

    // Keeps the order of the list, so comparing the result checks the sorting as well as the
    // content.
    static QList<qlonglong> codigos(const QList<AtividadeAlternativa>& lista)
    {
        QList<qlonglong> r;
        for (const AtividadeAlternativa& a : lista)
            r.append(a.CodAtividadeEnsino);
        return r;
    }

    // The activities of the curriculum with their group (0: none).
    QMap<int, int> membros()
    {
        // A NULL group becomes 0 through toInt(). QMap::value() also gives 0 for a key it lacks,
        // so an activity whose row vanished looks the same as one in no group.
        QMap<int, int> r;
        const db::RowSet rs = db::select(
            db, u8("SELECT CodAtividadeEnsino, CodGrupoAlternativo FROM ATIVIDADECURRICULARPG "
                   "WHERE CodCurso = 1"));
        for (int i = 0; i < rs.size(); ++i)
            r.insert(rs.value(i, 0).toInt(), rs.value(i, 1).toInt());
        return r;
    }

    // Reads the stored groups without filtering by course or curriculum. Tests with a local
    // variable called `grupos` have to write this->grupos() to reach it.
    QList<int> grupos()
    {
        QList<int> r;
        const db::RowSet rs =
            db::select(db, u8("SELECT CodGrupoAlternativo FROM GRUPOALTERNATIVOPG "
                              "ORDER BY CodGrupoAlternativo"));
        for (int i = 0; i < rs.size(); ++i)
            r.append(rs.value(i, 0).toInt());
        return r;
    }

    // A new group with the first `quantas` activities of the left list.
    void novoGrupo(int quantas, const QString& nrAtiv, const QString& nrCreditos)
    {
        // Leaves the page in insert with the activities already moved to the right list; saving is
        // up to the caller. A failed ASSERT here ends the helper but not the test.
        ASSERT_TRUE(aba->Novo());
        filho<QLineEdit>("EditNrAtiv")->setText(nrAtiv);
        filho<QLineEdit>("EditNrCreditos")->setText(nrCreditos);
        auto* carater = filho<QComboBox>("DBLookupComboBox2");
        // findText() gives -1 for a text not in the list, which would leave the combo box with no
        // choice.
        carater->setCurrentIndex(carater->findText(u8("Alternativa")));
        auto* grade = filho<QTableWidget>("GridCurriculo");
        // Select without Clear adds each row to those already selected. On a fresh page, sorted by
        // sigla, two rows are activities 12 and 11; once these are saved, the next two are 10 and
        // 13. Asking for more rows than the list has just selects fewer.
        for (int i = 0; i < quantas; ++i)
            grade->selectionModel()->select(grade->model()->index(i, 0),
                                            QItemSelectionModel::Select |
                                                QItemSelectionModel::Rows);
        filho<QToolButton>("BBVai")->click();
    }
};

// Only the curriculum's alternative activities in no group, sorted
// descending in the Portuguese collation; a quote is no special case.
TEST_F(GruposTest, ListsOnlyAlternativesWithoutGroupInDescendingOrder)
{
    // The first order is by sigla, descending: MAT012, MAT011, MAT010, FIS013. Activities 14
    // (compulsory), 15 and 16 (in a group) and 17 (another curriculum) must be absent.
    EXPECT_EQ(codigos(aba->Curriculo()), (QList<qlonglong>{12, 11, 10, 13}));
    filho<QRadioButton>("RadioGroup1Atividade")->setChecked(true);
    // By name, descending: Óptica, O'Brien, Análise, Álgebra. Compared by code point, the two
    // accented capitals would both come before the plain ones.
    EXPECT_EQ(codigos(aba->Curriculo()), (QList<qlonglong>{13, 12, 11, 10}));
    EXPECT_TRUE(aba->Grupo().isEmpty());

    aba->EscolheGrupo(4);
    EXPECT_EQ(codigos(aba->Grupo()), QList<qlonglong>{16});
    // Choosing a second group must replace the right list: activity 16 of group 4 may not stay
    // beside 15.
    aba->EscolheGrupo(2);
    EXPECT_EQ(codigos(aba->Grupo()), QList<qlonglong>{15});
    EXPECT_EQ(filho<QLineEdit>("EditGrupo")->text(), u8("2"));
}

// The picker lists the curriculum's groups; each choice shows its group.
TEST_F(GruposTest, GroupPickerShowsEachChoice)
{
    auto* dlg = aba->findChild<localiza::TLocalizaBDDialog*>(u8("LocalizaGrupo"));
    ASSERT_NE(dlg, nullptr);
    // Two choices in a row, so that the second has to replace what the first one showed.
    for (const int grupo : {4, 2}) {
        SCOPED_TRACE(grupo);
        QList<int> listados;
        // Captures by reference, which holds because the script runs within the click below, while
        // `listados` still exists.
        dialogs->addScript([&](QDialog& d) {
            db::DataSet& q = *dlg->Query();
            const int coluna = q.fieldIndex(u8("CodGrupoAlternativo"));
            // Rows are read by index, without moving the query's current row; locate() then sets
            // the row that the OK button takes.
            for (int r = 0; r < q.recordCount(); ++r)
                listados << q.valueAt(r, coluna).toInt();
            ASSERT_TRUE(q.locate(u8("CodGrupoAlternativo"), grupo));
            auto* ok = ui::requireChild<QPushButton>(d, QStringLiteral("btOk"));
            ok->setEnabled(true);
            ok->click();
        });
        filho<QToolButton>("BotaoGrupo")->click();
        settle();
        EXPECT_EQ(dialogs->pendingScripts(), 0);
        // Sorted here because the order in which the picker lists the groups is not what this test
        // checks.
        std::sort(listados.begin(), listados.end());
        EXPECT_EQ(listados, (QList<int>{2, 4}));
        EXPECT_EQ(aba->CodGrupoAtual(), grupo);
        // The fixture gave group 4 activity 16 and group 2 activity 15, so the right list shows
        // whether the choice really loaded its group.
        EXPECT_EQ(codigos(aba->Grupo()), QList<qlonglong>{grupo == 4 ? 16 : 15});
    }
}

// Sorts a plain list with no query involved. The names mix accents, an apostrophe and a capital
// against a small letter, where a comparison by code point would give another order.
TEST_F(GruposTest, SortsInMemoryInPortugueseCollation)
{
    const QStringList nomes{u8("Álgebra"), u8("Zoologia"), u8("O'Brien"), u8("Óptica"),
                            u8("Análise"), u8("d'Ávila"),  u8("Dados")};
    QList<AtividadeAlternativa> lista;
    for (const QString& n : nomes)
        lista.append({0, n, n, {}, 0});
    cursos::OrdenaAtividades(lista, cursos::OrdemLista::Atividade);
    QStringList obtido;
    for (const AtividadeAlternativa& a : lista)
        obtido.append(a.NomeAtividadeEnsino);
    // The apostrophe counts as a character below the letters: d'Ávila and Dados part at the second
    // character, so d'Ávila is the lower and comes later in descending order. Were it skipped, the
    // v of Ávila would put it above Dados. Accents do not outweigh letters: Álgebra is below
    // Análise because l comes before n.
    EXPECT_EQ(obtido, (QStringList{u8("Zoologia"), u8("Óptica"), u8("O'Brien"), u8("Dados"),
                                   u8("d'Ávila"), u8("Análise"), u8("Álgebra")}));
}

// The checks refuse in order and write nothing; the group stays in insert.
TEST_F(GruposTest, SaveRefusesInvalidNumbers)
{
    const struct
    {
        int atividades;
        const char* nrAtiv;
        const char* nrCreditos;
        QString mensagem;
    } casos[] = {
        {2, "", "", kAmbos},
        {2, "1", "4", kAmbos},
        {2, "3", "", kExcede},
    };
    const auto antes = membros();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nrAtiv);
        novoGrupo(c.atividades, u8(c.nrAtiv), u8(c.nrCreditos));
        EXPECT_FALSE(aba->Salva());
        EXPECT_EQ(novasMensagens(), QStringList{c.mensagem});
        EXPECT_EQ(aba->Estado(), frame::EstadoForm::Inclusao);
        // Five characters, one per record button, 1 for enabled. In insert the first three are off
        // and the last two on; Salvar and Cancelar are what a pending record needs.
        EXPECT_EQ(barraDaAba.botoes().left(5), u8("00011"));
        // A refusal must not send the chosen activities back to the left list.
        EXPECT_EQ(aba->Grupo().size(), c.atividades);
        EXPECT_EQ(grupos(), (QList<int>{2, 4}));
        EXPECT_EQ(membros(), antes);
        // Back to browsing, with the activities free again, so that the next case can call Novo()
        // and take two of them.
        aba->Cancela();
    }
}

// One number is enough, whichever it is, and the group's row and its activities' links must both
// be there after a single Salva().
TEST_F(GruposTest, SaveWritesGroupAndActivitiesTogether)
{
    const struct
    {
        const char* nrAtiv;
        // The second case asks for 2 activities with exactly 2 chosen, the limit that the check
        // still accepts.
        const char* nrCreditos;
    } casos[] = {{"", "4"}, {"2", ""}};
    // Highest group stored plus one: 4 gives 5 and then 6. The two cases use up the four free
    // activities, so a third would need more rows in the fixture.
    int esperado = 5;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nrAtiv);
        novoGrupo(2, u8(c.nrAtiv), u8(c.nrCreditos));
        // Taken before the save and then looked for in the table, so the check follows what was
        // chosen, not what the page shows afterwards.
        const QList<qlonglong> escolhidas = codigos(aba->Grupo());
        ASSERT_TRUE(aba->Salva());
        EXPECT_TRUE(novasMensagens().isEmpty());
        EXPECT_EQ(aba->Estado(), frame::EstadoForm::Navegando);
        // Browsing the saved group: Novo, Alterar and Excluir.
        EXPECT_EQ(barraDaAba.botoes().left(5), u8("11100"));
        EXPECT_EQ(aba->CodGrupoAtual(), esperado);
        const auto m = membros();
        for (qlonglong a : escolhidas)
            EXPECT_EQ(m.value(a), esperado) << a;
        // The groups already stored must keep their activities while new ones are added.
        EXPECT_EQ(m.value(15), 2);
        EXPECT_EQ(m.value(16), 4);
        ++esperado;
    }
    EXPECT_EQ(grupos(), (QList<int>{2, 4, 5, 6}));
}

// Emptying a group and saving asks to delete it: No keeps everything, Yes
// deletes it and frees its activities only.
TEST_F(GruposTest, GroupWithoutActivitiesAsksAndDeletes)
{
    // No comes first because Yes deletes group 2, which the other round needs.
    for (const auto resposta : {QMessageBox::No, QMessageBox::Yes}) {
        aba->EscolheGrupo(2);
        ASSERT_TRUE(aba->Altera());
        filho<QToolButton>("BBVoltaTudo")->click();
        EXPECT_TRUE(aba->Grupo().isEmpty());
        // Queued before the save, which puts the question and needs the answer at once.
        messages->answer(resposta);
        const bool salvou = aba->Salva();
        EXPECT_EQ(novasMensagens(), QStringList{kSemAtividades});
        if (resposta == QMessageBox::No) {
            EXPECT_FALSE(salvou);
            // No leaves the edit open with the emptied list, and nothing is written.
            EXPECT_EQ(aba->Estado(), frame::EstadoForm::Edicao);
            EXPECT_EQ(grupos(), (QList<int>{2, 4}));
            EXPECT_EQ(membros().value(15), 2);
            aba->Cancela();
            // Cancelling puts activity 15 back in the right list, as it is stored.
            EXPECT_EQ(codigos(aba->Grupo()), QList<qlonglong>{15});
        } else {
            // Deleting the group counts as a successful save: Salva() returns true and the page
            // goes back to browsing.
            EXPECT_TRUE(salvou);
            EXPECT_EQ(aba->Estado(), frame::EstadoForm::Navegando);
            EXPECT_EQ(grupos(), QList<int>{4});
            EXPECT_EQ(membros().value(15), 0);
            EXPECT_EQ(membros().value(16), 4);
            // The freed activity has to show in the left list without the test loading the page
            // again.
            EXPECT_TRUE(codigos(aba->Curriculo()).contains(15));
        }
    }
}

// The activity of group 4 is freed but not deleted, and group 2 keeps its own.
TEST_F(GruposTest, DeleteFreesOnlyTheGroupsActivities)
{
    aba->EscolheGrupo(4);
    messages->answer(QMessageBox::Yes);
    ASSERT_TRUE(aba->Exclui());
    // This page's question has a small e in exclusão, while the ingress page asks with a capital
    // one, so the two expected texts cannot share a constant.
    EXPECT_EQ(novasMensagens(), QStringList{u8("Confirma exclusão?")});
    EXPECT_EQ(grupos(), QList<int>{2});
    EXPECT_EQ(membros().value(16), 0);
    EXPECT_EQ(membros().value(15), 2);
    // 0 stands for no group: after the delete the page does not move to group 2.
    EXPECT_EQ(aba->CodGrupoAtual(), 0);
}

// A save that fails at the database keeps nothing and leaves the user's
// group pending, to be saved again.
TEST_F(GruposTest, AFailedSaveKeepsTheWork)
{
    novoGrupo(2, {}, u8("4"));
    const QList<qlonglong> escolhidas = codigos(aba->Grupo());
    // The comparison at the end needs the state before the save. The row inserted below adds a
    // group but touches no activity, so it does not disturb this.
    const auto antes = membros();
    // Another station took the group's number meanwhile.
    exec(u8("INSERT INTO GRUPOALTERNATIVOPG (CodCurso, CodCurriculoPG, CodGrupoAlternativo) "
            "VALUES (1, 1, 5)"));
    // The new group would be number 5, just taken by the row above. The error comes out of Salva()
    // as an exception instead of a message and a false result.
    EXPECT_THROW(aba->Salva(), db::DbError);
    EXPECT_EQ(aba->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_EQ(codigos(aba->Grupo()), escolhidas);
    // The activities must not be left pointing at group 5, which now belongs to the other station.
    EXPECT_EQ(membros(), antes);
}

// The group's record actions follow the rights of the curricula's tab.
TEST_F(GruposTest, NewFollowsTheTabsRight)
{
    for (const bool novo : {true, false}) {
        SCOPED_TRACE(novo ? "com novo" : "sem novo");
        cursos::TFormCursoPG* janela = abreJanela("pg0052", novo);
        ASSERT_NE(janela, nullptr);
        TAbaGrupoAlternativo* grupos = janela->AbaGrupoAlternativo();
        auto* subAbas = qobject_cast<QTabWidget*>(grupos->parentWidget()->parentWidget());
        ASSERT_NE(subAbas, nullptr);
        subAbas->setCurrentWidget(grupos);
        settle();
        // The button shows the right, and the action is then triggered in both rounds to show that
        // it has no effect without it.
        EXPECT_EQ(habilitada("ActionNovo"), novo);
        aciona("ActionNovo");
        // The state is compared as a number: 1 once Novo was let through, 0 when the page stayed
        // as it was.
        EXPECT_EQ(static_cast<int>(grupos->Estado()), novo ? 1 : 0);
        if (novo) {
            // Groups being typed keep their sub-tab: leaving would hide them.
            novasMensagens();
            // The change of sub-tab is attempted in code, and the page has to undo it: the groups
            // stay in front and the person is told why.
            subAbas->setCurrentIndex(0);
            settle();
            EXPECT_EQ(subAbas->currentWidget(), grupos);
            EXPECT_EQ(novasMensagens(),
                      QStringList{u8("Você deve salvar ou cancelar antes de mudar de aba!")});
            // Ends the insert, so that the windows close with nothing pending.
            aciona("ActionCancelar");
        }
        fechaJanelas();
    }
}

// The session ends while the page reads the group again after the save's
// commit: the group is stored once with its activities, the person reads that
// it was saved, the page is browsing, and the next Alterar and Salvar work.
TEST_F(GruposTest, ASessionLostWhileThePageReadsAgainIsToldAsASaveStored)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    // Prepared before the window opens. From then on the test reads the stored groups under the
    // table's name followed by _GUARDADA.
    cortaAposGravar(u8("GRUPOALTERNATIVOPG"));
    TAbaGrupoAlternativo* grupos = abreGrupo4();
    ASSERT_NE(grupos, nullptr);
    auto* nrAtiv = ui::requireChild<QLineEdit>(*grupos, u8("EditNrAtiv"));
    // count() returns the single number a query gives, here the stored NrAtividades itself and not
    // a number of rows.
    const QString nrGravado = u8("SELECT NrAtividades FROM GRUPOALTERNATIVOPG_GUARDADA WHERE "
                                 "CodGrupoAlternativo = 4");
    novasMensagens();
    aciona("ActionAlterar");
    ASSERT_EQ(grupos->Estado(), frame::EstadoForm::Edicao);
    seleciona(*grupos, "GridCurriculo", "MAT010");
    ui::requireChild<QToolButton>(*grupos, u8("BBVai"))->click();
    // Activity 10 joins 16, so the number typed matches the two now in the group and passes the
    // limit.
    digitaSobre(nrAtiv, u8("2"));
    // The condition for ending the session. The group is stored with 1, so it becomes true only
    // when the 2 being saved is in the table.
    cortaQuando(u8("SELECT COUNT(*) > 0 FROM GRUPOALTERNATIVOPG_GUARDADA WHERE "
                   "CodGrupoAlternativo = 4 AND NrAtividades = 2"));
    aciona("ActionSalvar");
    // One message and no error: the save was committed, so the person must not be led to repeat
    // it.
    EXPECT_EQ(novasMensagens(), QStringList{kSalvoSemAtualizar});
    EXPECT_EQ(count(nrGravado), 2);
    // ATIVIDADECURRICULARPG was not prepared for the cut in this test, so it is read under its own
    // name.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ATIVIDADECURRICULARPG WHERE CodGrupoAlternativo = 4")),
              2);
    EXPECT_EQ(grupos->Estado(), frame::EstadoForm::Navegando);
    // The page could not read its lists again, yet it still shows the two activities that were
    // saved.
    EXPECT_EQ(codigos(grupos->Grupo()).size(), 2);

    // A second round on the same page shows that it works again after the loss. Storing 1 this
    // time makes the result different from the first save.
    aciona("ActionAlterar");
    ASSERT_EQ(grupos->Estado(), frame::EstadoForm::Edicao);
    digitaSobre(nrAtiv, u8("1"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(grupos->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(count(nrGravado), 1);
}

// Group 4 emptied and saved, the session ending when the page reads its
// lists again after the delete's commit: told as a record deleted, once; the
// group is gone with its activities freed, the page browses without a group,
// and Novo works.
TEST_F(GruposTest, AGroupEmptiedWhoseListsCannotBeReadIsToldAsDeleted)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    cortaAposGravar(u8("GRUPOALTERNATIVOPG"));
    // Both tables are prepared, since emptying the group deletes its row and also frees activity
    // 16. The counts at the end read both under the _GUARDADA name.
    cortaAposGravar(u8("ATIVIDADECURRICULARPG"));
    TAbaGrupoAlternativo* grupos = abreGrupo4();
    ASSERT_NE(grupos, nullptr);
    aciona("ActionAlterar");
    ASSERT_EQ(grupos->Estado(), frame::EstadoForm::Edicao);
    ui::requireChild<QToolButton>(*grupos, u8("BBVoltaTudo"))->click();
    // The 1 stored for group 4 would exceed the empty list; 0 does not.
    digitaSobre(ui::requireChild<QLineEdit>(*grupos, u8("EditNrAtiv")), u8("0"));
    // Becomes true once group 4 is gone, so the session ends after the delete and not before it.
    cortaQuando(u8("SELECT COUNT(*) = 0 FROM GRUPOALTERNATIVOPG_GUARDADA WHERE "
                   "CodGrupoAlternativo = 4"));
    novasMensagens();
    messages->answer(QMessageBox::Yes);
    aciona("ActionSalvar");
    const QStringList m = novasMensagens();
    // The question and then the notice. ASSERT stops here if they are not two, because first() and
    // last() need a list that is not empty.
    ASSERT_EQ(m.size(), 2) << m.join(u'|').toStdString();
    EXPECT_EQ(m.first(), kSemAtividades);
    // Only the beginning is compared; the rest of the sentence is left open.
    EXPECT_TRUE(m.last().startsWith(u8("O registro foi excluído, mas a janela não pôde ser "
                                       "atualizada")))
        << m.last().toStdString();
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM GRUPOALTERNATIVOPG_GUARDADA WHERE "
                       "CodGrupoAlternativo = 4")),
              0);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ATIVIDADECURRICULARPG_GUARDADA WHERE "
                       "CodGrupoAlternativo = 4")),
              0);
    EXPECT_EQ(grupos->Estado(), frame::EstadoForm::Navegando);
    // The page may not go on showing group 4 as current, even though its lists could not be read
    // again.
    EXPECT_EQ(grupos->CodGrupoAtual(), 0);
    aciona("ActionNovo");
    EXPECT_EQ(grupos->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_EQ(novasMensagens(), QStringList());
    aciona("ActionCancelar");
}

// Another desk changes group 4 (activity 16) between this desk's reading and
// its save, which takes MAT016 out and puts MAT010 in: each change is refused
// whole, with what was typed kept; with none the save goes through.
TEST_F(GruposTest, ASaveOverAnotherDesksChangeOfTheGroupIsRefused)
{
    // arg() fills the lowest placeholder first, wherever it stands in the text: poe(10, 2) gives
    // SET CodGrupoAlternativo = 2 WHERE CodAtividadeEnsino = 10.
    const auto poe = [](int atividade, int grupo) {
        return QStringLiteral("UPDATE ATIVIDADECURRICULARPG SET CodGrupoAlternativo = %2 "
                              "WHERE CodAtividadeEnsino = %1")
            .arg(atividade)
            .arg(grupo);
    };
    const struct
    {
        const char* nome;
        QString outraMesa; // empty: none
        // Activity to group, 0 for none. A refused save leaves 10 at 0 and 16 at 4 unless the
        // other desk moved them itself; the own edit swaps them to 4 and 0.
        QMap<int, int> depois;
    } casos[] = {
        {"own edit", {}, {{10, 4}, {16, 0}}},
        {"the group's row changed",
         u8("UPDATE GRUPOALTERNATIVOPG SET NrCreditos = 8 WHERE CodGrupoAlternativo = 4"),
         {{10, 0}, {16, 4}}},
        {"the group's row deleted",
         u8("DELETE FROM GRUPOALTERNATIVOPG WHERE CodGrupoAlternativo = 4"),
         {{10, 0}, {16, 4}}},
        {"the activity put in given another group", poe(10, 2), {{10, 2}, {16, 4}}},
        {"the activity taken out given another group", poe(16, 2), {{10, 0}, {16, 2}}},
        {"another activity put in the group", poe(11, 4), {{10, 0}, {11, 4}, {16, 4}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from the fixture's rows, as the previous one may have changed the
        // group, deleted it or moved activities.
        refazGrupo4();
        TAbaGrupoAlternativo* grupos = abreGrupo4();
        ASSERT_NE(grupos, nullptr);
        ASSERT_EQ(codigos(grupos->Grupo()), QList<qlonglong>{16});
        novasMensagens();
        aciona("ActionAlterar");
        ASSERT_EQ(grupos->Estado(), frame::EstadoForm::Edicao);
        // One activity out and one in: the group still has the single activity that it asks for,
        // so a refusal cannot come from the number check.
        seleciona(*grupos, "GridGrupo", "MAT016");
        ui::requireChild<QToolButton>(*grupos, u8("BBVolta"))->click();
        seleciona(*grupos, "GridCurriculo", "MAT010");
        ui::requireChild<QToolButton>(*grupos, u8("BBVai"))->click();
        // Runs after the page has read the group and the swap was made on screen, and before the
        // save. Any earlier and the page would simply read the new values.
        if (!c.outraMesa.isEmpty())
            exec(c.outraMesa);
        aciona("ActionSalvar");
        const auto m = membros();
        // The activities are checked in every case: a partial write, such as 16 freed while 10 was
        // refused, would show here.
        for (auto it = c.depois.cbegin(); it != c.depois.cend(); ++it)
            EXPECT_EQ(m.value(it.key()), it.value()) << it.key();
        if (c.outraMesa.isEmpty()) {
            EXPECT_TRUE(novasMensagens().isEmpty());
            EXPECT_EQ(grupos->Estado(), frame::EstadoForm::Navegando);
        } else {
            EXPECT_EQ(novasMensagens(), QStringList{kAlteradoPorOutro});
            EXPECT_EQ(grupos->Estado(), frame::EstadoForm::Edicao);
            // The right list still shows the swap, 10 in and 16 out, though none of it was stored.
            EXPECT_EQ(codigos(grupos->Grupo()), QList<qlonglong>{10});
            aciona("ActionCancelar");
        }
        fechaJanelas();
    }
}

// Deleting group 4 frees its activity as read: another desk's change of the
// group or of its activities since is refused, and nothing is freed.
TEST_F(GruposTest, ADeleteOverAnotherDesksChangeOfTheGroupIsRefused)
{
    // The activity is freed first, then the group deleted: whichever meets
    // the change, the refusal names the person's delete.
    const struct
    {
        const char* nome;
        const char* outraMesa; // none: nothing
        QString recusa;
        // Groups left in the table. When the other desk deleted the row, group 4 is missing even
        // though this desk's own delete was refused.
        QList<int> grupos;
        // Activity 16 still names group 4 after the other desk deleted the group's row: a refused
        // delete frees nothing. Activity 11 is watched for the case that puts it in the group.
        QMap<int, int> depois;
    } casos[] = {
        {"own delete", nullptr, {}, {2}, {{11, 0}, {16, 0}}},
        {"the group's row changed",
         "UPDATE GRUPOALTERNATIVOPG SET NrAtividades = 2 WHERE CodGrupoAlternativo = 4",
         kExcluidoPorOutro,
         {2, 4},
         {{11, 0}, {16, 4}}},
        {"the group's row deleted",
         "DELETE FROM GRUPOALTERNATIVOPG WHERE CodGrupoAlternativo = 4",
         kExcluidoPorOutro,
         {2},
         {{11, 0}, {16, 4}}},
        {"its activity given another group",
         "UPDATE ATIVIDADECURRICULARPG SET CodGrupoAlternativo = 2 WHERE CodAtividadeEnsino = 16",
         kExcluidoPorOutro,
         {2, 4},
         {{11, 0}, {16, 2}}},
        {"another activity put in the group",
         "UPDATE ATIVIDADECURRICULARPG SET CodGrupoAlternativo = 4 WHERE CodAtividadeEnsino = 11",
         kExcluidoPorOutro,
         {2, 4},
         {{11, 4}, {16, 4}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        refazGrupo4();
        TAbaGrupoAlternativo* grupos = abreGrupo4();
        ASSERT_NE(grupos, nullptr);
        novasMensagens();
        // Comes after the group was read on screen and before Excluir, with no Alterar in between:
        // the delete itself has to compare with what was read.
        if (c.outraMesa)
            exec(u8(c.outraMesa));
        messages->answer(QMessageBox::Yes);
        aciona("ActionExcluir");
        // The confirmation is asked in each case. A refusal comes after it, as a second message.
        QStringList esperadas{u8("Confirma exclusão?")};
        if (c.outraMesa)
            esperadas << c.recusa;
        EXPECT_EQ(novasMensagens(), esperadas);
        EXPECT_EQ(this->grupos(), c.grupos);
        const auto m = membros();
        for (auto it = c.depois.cbegin(); it != c.depois.cend(); ++it)
            EXPECT_EQ(m.value(it.key()), it.value()) << it.key();
        fechaJanelas();
    }
}

// A new group takes MAT010 from the left list: another desk giving it a
// group meanwhile refuses the whole save, named by the person's act, and
// the group being typed stays; with none the group is saved with it.
TEST_F(GruposTest, ANewGroupOverAnotherDesksChangeIsRefusedAsAnInsertion)
{
    const struct
    {
        const char* nome;
        const char* outraMesa; // none: nothing
        // 5 is the number after the last one, 4. In the refused case it must not appear, even
        // though it would be written along with the activity's link.
        QList<int> grupos;
        int grupoDe10;
    } casos[] = {
        {"own new group", nullptr, {2, 4, 5}, 5},
        {"its activity given another group",
         "UPDATE ATIVIDADECURRICULARPG SET CodGrupoAlternativo = 2 WHERE CodAtividadeEnsino = 10",
         {2, 4},
         2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        refazGrupo4();
        // The first case stores group 5, and refazGrupo4() puts back just group 4. Left there, it
        // would change both the next number and the groups expected.
        exec(u8("DELETE FROM GRUPOALTERNATIVOPG WHERE CodGrupoAlternativo = 5"));
        TAbaGrupoAlternativo* grupos = abreGrupos();
        ASSERT_NE(grupos, nullptr);
        novasMensagens();
        aciona("ActionNovo");
        ASSERT_EQ(grupos->Estado(), frame::EstadoForm::Inclusao);
        auto* creditos = ui::requireChild<QLineEdit>(*grupos, u8("EditNrCreditos"));
        // Credits alone are filled, so the number of activities plays no part in the outcome.
        testsupport::digita(creditos, u8("4"));
        auto* carater = ui::requireChild<QComboBox>(*grupos, u8("DBLookupComboBox2"));
        carater->setCurrentIndex(carater->findText(u8("Alternativa")));
        seleciona(*grupos, "GridCurriculo", "MAT010");
        ui::requireChild<QToolButton>(*grupos, u8("BBVai"))->click();
        // Gives MAT010 to group 2 while the page already shows it in the new group.
        if (c.outraMesa)
            exec(u8(c.outraMesa));
        aciona("ActionSalvar");
        // The refusal names an insertion, though the row that changed is that of an existing
        // activity. With no other desk an empty list of messages is expected.
        EXPECT_EQ(novasMensagens(),
                  c.outraMesa ? QStringList{u8("O registro foi alterado ou excluído por outro "
                                               "usuário; nenhuma linha foi afetada pela inclusão.")}
                              : QStringList());
        EXPECT_EQ(this->grupos(), c.grupos);
        EXPECT_EQ(membros().value(10), c.grupoDe10);
        if (c.outraMesa) {
            EXPECT_EQ(grupos->Estado(), frame::EstadoForm::Inclusao);
            // The group being typed keeps its activity on screen, and the state stays in insert,
            // until Cancelar.
            EXPECT_EQ(codigos(grupos->Grupo()), QList<qlonglong>{10});
            aciona("ActionCancelar");
        }
        fechaJanelas();
    }
}

// Group 4 or its activity MAT016 as another program stored them, a text
// (Latin-1 too) or a fraction in a number column: this desk's save (MAT010 put
// in the group)
// and its delete go through, the value left alone staying byte for byte;
// another desk's change of that value since, even one the tab would show
// alike, is refused.
TEST_F(GruposTest, AGroupStoredInAnotherFormIsSavedAndDeletedAsRead)
{
    if (testsupport::testEngine() != db::Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL stores only typed numbers and valid UTF-8";
    const struct
    {
        // Table and condition in one text, without a verb: planta() splits it at WHERE to build an
        // UPDATE, and the check at the end puts FROM before it.
        const char* linha; // the row planted
        const char* coluna;
        const char* plantado;  // as another program stored it
        // In the CAST pair one byte differs and neither text is valid UTF-8. Comparing them after
        // decoding could take them for equal, so this case needs the stored bytes themselves to be
        // compared.
        const char* outraMesa; // another desk's value since
    } plantios[] = {
        {"GRUPOALTERNATIVOPG WHERE CodGrupoAlternativo = 4", "NrAtividades", "'abc'", "'abd'"},
        {"ATIVIDADECURRICULARPG WHERE CodAtividadeEnsino = 16", "CodCarater",
         "CAST(X'7472EA73' AS TEXT)", "CAST(X'7472CA73' AS TEXT)"},
        {"ATIVIDADECURRICULARPG WHERE CodAtividadeEnsino = 16", "CodCarater", "2.5", "2.25"},
    };
    // The three acts run on each planted value. Their number, from 0 to 2 in this order, appears
    // in the trace of a failure.
    enum class Ato { Salva, Exclui, SalvaSobreOutraMesa };
    // The stored bytes and storage class of a column of the row, or of a value.
    const auto forma = [&](const QString& expressao, const QString& de) {
        // With an empty second argument the expression stands alone, which gives the form of a
        // literal to compare with the form of a column.
        return testsupport::storedForm(db, expressao, de);
    };
    for (const auto& p : plantios) {
        for (const Ato ato : {Ato::Salva, Ato::Exclui, Ato::SalvaSobreOutraMesa}) {
            SCOPED_TRACE(std::string(p.coluna) + " " + p.plantado + " " +
                         std::to_string(static_cast<int>(ato)));
            const QString coluna = QString::fromLatin1(p.coluna);
            const QString linha = QString::fromLatin1(p.linha);
            const auto planta = [&](const char* valor) {
                // Splits before the blank of WHERE, so mid() brings the blank along. For the last
                // row planted the result is UPDATE ATIVIDADECURRICULARPG SET CodCarater = 2.5
                // WHERE CodAtividadeEnsino = 16.
                const qsizetype onde = linha.indexOf(u8(" WHERE "));
                exec(u8("UPDATE %1 SET %2 = %3%4")
                         .arg(linha.left(onde), coluna, QString::fromLatin1(valor),
                              linha.mid(onde)));
            };
            refazGrupo4();
            // refazGrupo4() resets the activities' groups but not their CodCarater, where the
            // previous round may have left a planted value.
            exec(u8("UPDATE ATIVIDADECURRICULARPG SET CodCarater = 2 WHERE CodAtividadeEnsino = "
                    "16"));
            planta(p.plantado);
            // Worked out from the literal beforehand. After a refused save the value that must
            // remain is the other desk's, not the one planted first.
            const QString fica = forma(
                QString::fromLatin1(ato == Ato::SalvaSobreOutraMesa ? p.outraMesa : p.plantado),
                QString());
            TAbaGrupoAlternativo* grupos = abreGrupo4();
            ASSERT_NE(grupos, nullptr);
            // The odd value may not hide the activity: the group is still read with 16 in it.
            ASSERT_EQ(codigos(grupos->Grupo()), QList<qlonglong>{16});
            novasMensagens();
            QStringList esperadas;
            if (ato == Ato::Exclui) {
                messages->answer(QMessageBox::Yes);
                aciona("ActionExcluir");
                esperadas << u8("Confirma exclusão?");
            } else {
                aciona("ActionAlterar");
                seleciona(*grupos, "GridCurriculo", "MAT010");
                ui::requireChild<QToolButton>(*grupos, u8("BBVai"))->click();
                if (ato == Ato::SalvaSobreOutraMesa) {
                    // Changes the planted column alone, after the page read it, so the refusal
                    // rests on that column.
                    planta(p.outraMesa);
                    esperadas << kAlteradoPorOutro;
                }
                aciona("ActionSalvar");
            }
            EXPECT_EQ(novasMensagens(), esperadas);
            const auto m = membros();
            if (ato == Ato::Exclui) {
                EXPECT_EQ(this->grupos(), QList<int>{2});
                EXPECT_EQ(m.value(16), 0);
            } else {
                EXPECT_EQ(this->grupos(), (QList<int>{2, 4}));
                EXPECT_EQ(m.value(16), 4);
                // Activity 10 is the mark of this desk's save: 4 when it went through, 0 when it
                // was refused.
                EXPECT_EQ(m.value(10), ato == Ato::Salva ? 4 : 0);
            }
            // The group deleted takes its row along; any other row planted
            // keeps the value as stored.
            if (ato != Ato::Exclui || linha.startsWith(u8("ATIVIDADE"))) {
                // Compares bytes and storage class, so a value written back as another type fails
                // too. After a delete this applies to the activity's row, which stays, with only
                // its group cleared.
                EXPECT_EQ(forma(coluna, u8("FROM ") + linha), fica);
            }
            // A refused save leaves the edit open; it is cancelled before the window closes.
            if (grupos->Estado() != frame::EstadoForm::Navegando)
                aciona("ActionCancelar");
            fechaJanelas();
        }
    }
}

} // namespace

namespace {

// Course 1 has ingress group 3 and course 20 group 7; two states with their
// cities; periods 2005/1 and 2005/2.
class GrupoIngressoTest : public AbaTest<TAbaGrupoIngresso>
{
protected:
    void SetUp() override
    {
        AbaTest::SetUp();
        exec(u8("INSERT INTO ADMINI.UF (UF, NomeEstado) VALUES ('MG', 'Minas Gerais')"));
        exec(u8("INSERT INTO ADMINI.UF (UF, NomeEstado) VALUES ('SP', 'São Paulo')"));
        // Two cities in one state and one in the other, so that a list not filtered by state would
        // show.
        for (const auto& [codigo, nome, uf] :
             {std::tuple{1, "Belo Horizonte", "MG"}, std::tuple{2, "Uberlândia", "MG"},
              std::tuple{3, "Campinas", "SP"}})
            db::exec(db,
                     u8("INSERT INTO ADMINI.MUNICIPIO (CodMunicipio, NomeMunicipio, UFMunicipio) "
                        "VALUES (:C, :N, :U)"),
                     {{QStringLiteral("C"), codigo},
                      {QStringLiteral("N"), u8(nome)},
                      {QStringLiteral("U"), u8(uf)}});
        // Course 20 has the higher number, 7, so a new group of course 1 numbered 4 shows that the
        // numbering looks at its own course; across courses it would be 8.
        for (const auto& [curso, seq] : {std::pair{1, 3}, std::pair{20, 7}})
            db::exec(db,
                     u8("INSERT INTO GRUPOINGRESSOPG (CodCurso, NrSeqGrupoIngresso, "
                        "CodGrupoIngresso, PeriodoLetivoIngresso) VALUES (:C, :S, 'ANTIGO', "
                        "2005012)"),
                     {{QStringLiteral("C"), curso}, {QStringLiteral("S"), seq}});
        criaAba();
        // Loaded after the rows above are stored. The messages are then discarded, as in the other
        // fixture.
        aba->Carrega(1, 200);
        novasMensagens();
    }

    // Counts the groups of both courses: a test starts with 2, and deleting the group of course 1
    // leaves 1.
    int linhas() { return count(u8("SELECT COUNT(*) FROM GRUPOINGRESSOPG")); }

    // The course window on the page, its table cut after a save's commit
    // (cortaAposGravar); null when the window did not open.
    TAbaGrupoIngresso* abreCortada()
    {
        // Comes before the window opens, so the page's first reading already goes through the
        // prepared table.
        cortaAposGravar(u8("GRUPOINGRESSOPG"));
        cursos::TFormCursoPG* janela = abreJanela("pg0251", true);
        return janela ? janela->AbaGrupoIngresso() : nullptr;
    }

    // The cities the picker lists when it opens; nothing is chosen.
    QStringList cidadesListadas()
    {
        auto* dlg = aba->findChild<localiza::TLocalizaBDDialog*>(u8("LocalizaMunicipio"));
        EXPECT_NE(dlg, nullptr);
        QStringList listadas;
        dialogs->addScript([&](QDialog&) {
            db::DataSet& q = *dlg->Query();
            // A query that is not open leaves the result empty, which is what is expected when no
            // state has been chosen.
            if (!q.isActive())
                return;
            const int coluna = q.fieldIndex(u8("NomeMunicipio"));
            // Trimmed, so that blanks padding the stored name do not enter the comparison.
            for (int r = 0; r < q.recordCount(); ++r)
                listadas << q.valueAt(r, coluna).toString().trimmed();
        });
        filho<QToolButton>("BotaoCidade")->click();
        settle();
        EXPECT_EQ(dialogs->pendingScripts(), 0);
        // Sorted so that the expected lists do not depend on the picker's own order.
        listadas.sort();
        return listadas;
    }
};

// Each case leaves out one of the two required fields and fills the other, so the message shows
// which check refused.
TEST_F(GrupoIngressoTest, CodeAndPeriodAreRequired)
{
    const struct
    {
        const char* codigo;
        bool periodo;
        QString mensagem;
    } casos[] = {
        {"", true, u8("Código é campo obrigatório!")},
        {"G1", false, u8("Período de Ingresso é campo obrigatório!")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        ASSERT_TRUE(aba->Novo());
        // Set even when it is blank, so that each case controls the code itself.
        filho<QLineEdit>("EditCodigo")->setText(u8(c.codigo));
        if (c.periodo)
            aba->EscolhePeriodo(2005012, u8("2005/1"));
        EXPECT_FALSE(aba->Salva());
        EXPECT_EQ(novasMensagens(), QStringList{c.mensagem});
        EXPECT_EQ(aba->Estado(), frame::EstadoForm::Inclusao);
        // Still the two rows of the fixture: the refusal comes before anything is stored.
        EXPECT_EQ(linhas(), 2);
        // Ends the insert that the refusal kept open, so that the next Novo() starts afresh.
        aba->Cancela();
    }
}

// A new group is numbered after the course's own last one and listed with
// its period.
TEST_F(GrupoIngressoTest, NewGroupIsNumberedWithinTheCourse)
{
    ASSERT_TRUE(aba->Novo());
    // The quote in the code must reach the table unchanged, as one character, without breaking the
    // statement.
    filho<QLineEdit>("EditCodigo")->setText(u8("T'2006"));
    aba->EscolhePeriodo(2005022, u8("2005/2"));
    aba->EscolheEstado(u8("MG"), u8("Minas Gerais"));
    aba->EscolheCidade(2, u8("Uberlândia"));
    ASSERT_TRUE(aba->Salva());
    EXPECT_EQ(aba->Estado(), frame::EstadoForm::Navegando);
    // Finds the row by the number it should have got: the last one of course 1 is 3, so 4 is
    // expected.
    const db::RowSet r =
        db::select(db, u8("SELECT CodGrupoIngresso, PeriodoLetivoIngresso, UF, CodCidade FROM "
                          "GRUPOINGRESSOPG WHERE CodCurso = 1 AND NrSeqGrupoIngresso = 4"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.text(0, u8("CodGrupoIngresso")).trimmed(), u8("T'2006"));
    EXPECT_EQ(r.integer(0, u8("PeriodoLetivoIngresso")), 2005022);
    EXPECT_EQ(r.text(0, u8("UF")), u8("MG"));
    EXPECT_EQ(r.integer(0, u8("CodCidade")), 2);
    auto* grade = filho<QTableWidget>("GridGrupoIngresso");
    ASSERT_EQ(grade->rowCount(), 2);
    // The new group is in row 0, above the one from 2005/1, because the list runs from the newest
    // period to the oldest.
    EXPECT_EQ(grade->item(0, 0)->text(), u8("T'2006"));
    EXPECT_EQ(grade->item(0, 1)->text(), u8("2005/2"));
    // The city's name was not read from the row selected above: that has the code 2, and the page
    // shows the name beside it.
    EXPECT_EQ(aba->Atual().NomeMunicipio, u8("Uberlândia"));
}

// The record toolbar drives the page: a refused save keeps the insert, a
// saved group is listed.
TEST_F(GrupoIngressoTest, RecordToolbarOnTheTab)
{
    cursos::TFormCursoPG* janela = abreJanela("pg0251", true);
    ASSERT_NE(janela, nullptr);
    TAbaGrupoIngresso* pagina = janela->AbaGrupoIngresso();
    // Only the group of course 1 is listed, though the table also has one of course 20.
    EXPECT_EQ(pagina->Grupos().size(), 1);
    EXPECT_EQ(barra(), u8("11100"));
    aciona("ActionNovo");
    EXPECT_EQ(pagina->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_EQ(barra(), u8("00011"));
    ui::requireChild<QLineEdit>(*pagina, u8("EditCodigo"))->setText(u8("NOVO"));
    // Fails on purpose for lack of a period; the same insert is then completed and saved, which
    // shows that the refusal kept it usable.
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Período de Ingresso é campo obrigatório!")});
    EXPECT_EQ(pagina->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_EQ(linhas(), 2);
    pagina->EscolhePeriodo(2005022, u8("2005/2"));
    aciona("ActionSalvar");
    EXPECT_EQ(pagina->Estado(), frame::EstadoForm::Navegando);
    // The two rows of the fixture and the new one, stored once although Salvar was triggered
    // twice.
    EXPECT_EQ(linhas(), 3);
    EXPECT_EQ(pagina->Grupos().size(), 2);
}

// The session ends while the page reads its groups again after the save's
// commit: the group is stored once, the person reads that it was saved (not
// to save again, which would store it twice), the page is browsing with the
// group listed, and the next Alterar and Salvar work.
TEST_F(GrupoIngressoTest, ASessionLostWhileThePageReadsAgainIsToldAsASaveStored)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    TAbaGrupoIngresso* pagina = abreCortada();
    ASSERT_NE(pagina, nullptr);
    auto* codigo = ui::requireChild<QLineEdit>(*pagina, u8("EditCodigo"));
    // The code is pasted into the SQL between quotes, so the codes used here may not contain one.
    const auto gravados = [&](const char* cod) {
        return count(u8("SELECT COUNT(*) FROM GRUPOINGRESSOPG_GUARDADA WHERE CodCurso = 1 AND "
                        "CodGrupoIngresso = '%1'")
                         .arg(u8(cod)));
    };
    const struct
    {
        const char* acao;
        const char* codigo;
        int grupos; // listed after
    } casos[] = {{"ActionNovo", "NOVO", 2}, {"ActionAlterar", "MUDADO", 2}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.acao);
        aciona(c.acao);
        digitaSobre(codigo, u8(c.codigo));
        // Only the insert needs a period; a group being altered has the one it was stored with.
        if (pagina->Estado() == frame::EstadoForm::Inclusao)
            pagina->EscolhePeriodo(2005022, u8("2005/2"));
        novasMensagens();
        // Armed after the typing and just before Salvar. No stored group has this code yet, so the
        // condition becomes true with the save itself.
        cortaQuando(u8("SELECT COUNT(*) > 0 FROM GRUPOINGRESSOPG_GUARDADA WHERE "
                       "CodGrupoIngresso = '%1'")
                        .arg(u8(c.codigo)));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{kSalvoSemAtualizar});
        // Exactly one: the notice must not come with a second attempt that stores the group twice.
        EXPECT_EQ(gravados(c.codigo), 1);
        EXPECT_EQ(pagina->Estado(), frame::EstadoForm::Navegando);
        EXPECT_EQ(pagina->Grupos().size(), c.grupos);
        EXPECT_EQ(barra(), u8("11100"));

        aciona("ActionAlterar");
        ASSERT_EQ(pagina->Estado(), frame::EstadoForm::Edicao);
        // The next save gives the code a 2 at the end, as in NOVO2. The old code then counts 0 and
        // the new one 1, which shows that the same row was changed and none added.
        digitaSobre(codigo, u8(c.codigo) + u8("2"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(pagina->Estado(), frame::EstadoForm::Navegando);
        EXPECT_EQ(gravados(c.codigo), 0);
        EXPECT_EQ(gravados((std::string(c.codigo) + "2").c_str()), 1);
    }
    // One group from the fixture and one from Novo: of the four saves only the first adds a row.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM GRUPOINGRESSOPG_GUARDADA WHERE CodCurso = 1")), 2);
}

// The session ends when the page reads its groups again after the delete's
// commit of the course's only group: told as a record deleted, once; the page
// lists what is stored, the other course's group kept, and Novo works.
TEST_F(GrupoIngressoTest, ADeleteWhoseListCannotBeReadIsToldAsDone)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    TAbaGrupoIngresso* pagina = abreCortada();
    ASSERT_NE(pagina, nullptr);
    ASSERT_EQ(pagina->Grupos().size(), 1);
    const QString doCurso = u8("SELECT COUNT(*) FROM GRUPOINGRESSOPG_GUARDADA WHERE CodCurso = 1");
    // The condition wraps the count of the course's groups and compares it with 0, which holds
    // once its only group is deleted.
    cortaQuando(u8("SELECT (%1) = 0").arg(doCurso));
    novasMensagens();
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    const QStringList m = novasMensagens();
    // ASSERT, because first() and last() below need messages to read: the confirmation and then
    // the notice.
    ASSERT_EQ(m.size(), 2) << m.join(u'|').toStdString();
    EXPECT_EQ(m.first(), u8("Confirma Exclusão?"));
    EXPECT_TRUE(m.last().startsWith(u8("O registro foi excluído, mas a janela não pôde ser "
                                       "atualizada")))
        << m.last().toStdString();
    EXPECT_EQ(count(doCurso), 0);
    // What remains is the group of course 20, which the delete must not touch.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM GRUPOINGRESSOPG_GUARDADA")), 1);
    EXPECT_EQ(pagina->Estado(), frame::EstadoForm::Navegando);
    EXPECT_TRUE(pagina->Grupos().isEmpty());

    // An insert started right after the loss shows that the page can be used without reopening the
    // window.
    aciona("ActionNovo");
    EXPECT_EQ(pagina->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_EQ(novasMensagens(), QStringList());
    aciona("ActionCancelar");
}

// Excluir on the tab asks as the ancestor words it; only Yes deletes.
TEST_F(GrupoIngressoTest, DeleteFromTheToolbarAsksFirst)
{
    cursos::TFormCursoPG* janela = abreJanela("pg0251", true);
    ASSERT_NE(janela, nullptr);
    novasMensagens();
    // No comes first, while the group is still there; Yes removes it.
    for (const auto resposta : {QMessageBox::No, QMessageBox::Yes}) {
        messages->answer(resposta);
        aciona("ActionExcluir");
        EXPECT_EQ(novasMensagens(), QStringList{u8("Confirma Exclusão?")});
        // With Yes the one row left is that of course 20.
        EXPECT_EQ(linhas(), resposta == QMessageBox::Yes ? 1 : 2);
    }
}

TEST_F(GrupoIngressoTest, CitiesOnlyOfTheChosenState)
{
    ASSERT_TRUE(aba->Novo());
    // Before a state is chosen no city is offered, rather than all of them.
    EXPECT_TRUE(cidadesListadas().isEmpty());
    aba->EscolheEstado(u8("MG"), u8("Minas Gerais"));
    EXPECT_EQ(cidadesListadas(), (QStringList{u8("Belo Horizonte"), u8("Uberlândia")}));
    // A second state must replace the first one's cities, not add to them.
    aba->EscolheEstado(u8("SP"), u8("São Paulo"));
    EXPECT_EQ(cidadesListadas(), QStringList{u8("Campinas")});
}

TEST_F(GrupoIngressoTest, ExternalInstitutionsWithTheirCountry)
{
    exec(u8("INSERT INTO ADMINI.PAIS (CodPais, NomePais) VALUES (1, 'Brasil')"));
    exec(u8("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, SiglaOrgao, AmbitoOrgao, CodPais) "
            "VALUES (9001, 'Universidade do Vale Azul', 'UVA', 'E', 1)"));
    ASSERT_TRUE(aba->Novo());
    // The first call looks at the country's column and the second at the institution's, giving a
    // name as well. After it the page must hold that institution.
    EXPECT_EQ(pesquisa(*aba, "LocalizaInstituicao", "BotaoInstituicao", "NomePais"),
              QStringList{u8("Brasil")});
    EXPECT_EQ(pesquisa(*aba, "LocalizaInstituicao", "BotaoInstituicao", "NomeOrgao",
                       u8("Universidade do Vale Azul")),
              QStringList{u8("Universidade do Vale Azul")});
    EXPECT_EQ(aba->Atual().NomeOrgao, u8("Universidade do Vale Azul"));
    aba->Cancela();
}

TEST_F(GrupoIngressoTest, ClearButtons)
{
    const struct
    {
        const char* botao;
        const char* edit;
        // Checks the code and the name shown beside it: a button that cleared the text alone would
        // still leave the code to be saved.
        std::function<bool(const cursos::GrupoIngresso&)> vazio;
    } casos[] = {
        {"SBLimpaPeriodo", "EditPeriodo",
         [](const auto& g) {
             return g.PeriodoLetivoIngresso.isNull() && g.PeriodoLetivo.isEmpty();
         }},
        {"SBLimpaInstituicao", "EditInstituicao",
         [](const auto& g) { return g.CodOrgaoInstituicao.isNull() && g.NomeOrgao.isEmpty(); }},
        {"SBLimpaUF", "EditUF",
         [](const auto& g) { return g.UF.isNull() && g.NomeEstado.isEmpty(); }},
        {"SBLimpaCidade", "EditCidade",
         [](const auto& g) { return g.CodCidade.isNull() && g.NomeMunicipio.isEmpty(); }},
    };
    ASSERT_TRUE(aba->Altera());
    aba->EscolhePeriodo(2005022, u8("2005/2"));
    aba->EscolheInstituicao(100, u8("Universidade"));
    aba->EscolheEstado(u8("SP"), u8("São Paulo"));
    // All four fields are filled before the first button is pressed. The state is cleared before
    // the city, whose turn begins by expecting it still filled: clearing the state leaves the city
    // alone.
    aba->EscolheCidade(3, u8("Campinas"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        // Without this check, a field that had been empty all along would pass as cleared.
        EXPECT_FALSE(c.vazio(aba->Atual()));
        filho<QToolButton>(c.botao)->click();
        EXPECT_TRUE(c.vazio(aba->Atual()));
        EXPECT_TRUE(filho<QLineEdit>(c.edit)->text().isEmpty());
    }
}

// Group 3 as another program stored it, with a value the tab cannot hold as
// it is stored (a Latin-1 code, a text or a fraction in a number column): this
// desk's edit (the state cleared) is saved and its delete goes through, what
// it left alone staying byte for byte; another desk's change of that value
// since, even one the tab would show alike, is refused.
TEST_F(GrupoIngressoTest, AGroupStoredInAnotherFormIsSavedAndDeletedAsRead)
{
    if (testsupport::testEngine() != db::Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL stores only valid UTF-8 and typed numbers";
    const struct
    {
        // The three columns are ones the edit below does not touch, so their planted values have
        // to survive it.
        const char* coluna;
        const char* plantado;  // as another program stored it
        // The two CAST texts differ in one byte, and neither is valid UTF-8. A comparison of
        // decoded texts might see no change, so the refusal depends on comparing what is stored.
        const char* outraMesa; // another desk's value since
    } plantios[] = {
        {"CodGrupoIngresso", "CAST(X'C14E5449474F' AS TEXT)", "CAST(X'C94E5449474F' AS TEXT)"},
        {"CodCidade", "'abc'", "'abd'"},
        {"CodOrgaoInstituicao", "1.5", "2.5"},
    };
    enum class Ato { Salva, Exclui, SalvaSobreOutraMesa };
    // Begins at FROM, so that the same text completes the count, the reading of the state and the
    // query for the stored form.
    const QString linha = u8("FROM GRUPOINGRESSOPG WHERE CodCurso = 1 AND NrSeqGrupoIngresso = 3");
    // The stored bytes and storage class of a column of the row, or of a value.
    const auto forma = [&](const QString& expressao, const QString& de) {
        return testsupport::storedForm(db, expressao, de);
    };
    for (const auto& p : plantios) {
        for (const Ato ato : {Ato::Salva, Ato::Exclui, Ato::SalvaSobreOutraMesa}) {
            SCOPED_TRACE(std::string(p.coluna) + " " + std::to_string(static_cast<int>(ato)));
            const QString coluna = QString::fromLatin1(p.coluna);
            // Starts each act from a fresh row, as the one before may have deleted or changed it.
            // The state MG is there so that clearing it is a real change to save.
            exec(u8("DELETE FROM GRUPOINGRESSOPG WHERE CodCurso = 1"));
            exec(u8("INSERT INTO GRUPOINGRESSOPG (CodCurso, NrSeqGrupoIngresso, CodGrupoIngresso, "
                    "PeriodoLetivoIngresso, UF) VALUES (1, 3, 'ANTIGO', 2005012, 'MG')"));
            exec(u8("UPDATE GRUPOINGRESSOPG SET %1 = %2 WHERE NrSeqGrupoIngresso = 3")
                     .arg(coluna, QString::fromLatin1(p.plantado)));
            // The form expected at the end: the planted value, or the other desk's when this
            // desk's save is to be refused.
            const QString fica = forma(
                QString::fromLatin1(ato == Ato::SalvaSobreOutraMesa ? p.outraMesa : p.plantado),
                QString());
            cursos::TFormCursoPG* janela = abreJanela("pg0251", true);
            ASSERT_NE(janela, nullptr);
            TAbaGrupoIngresso* pagina = janela->AbaGrupoIngresso();
            ASSERT_EQ(pagina->Grupos().size(), 1);
            novasMensagens();
            QStringList esperadas;
            if (ato == Ato::Exclui) {
                messages->answer(QMessageBox::Yes);
                aciona("ActionExcluir");
                esperadas << u8("Confirma Exclusão?");
            } else {
                aciona("ActionAlterar");
                // Changes the state alone. The planted column is left as read, so the save has no
                // reason to write it.
                ui::requireChild<QToolButton>(*pagina, u8("SBLimpaUF"))->click();
                if (ato == Ato::SalvaSobreOutraMesa) {
                    // Runs between the edit and the save and touches only the planted column, so
                    // nothing else can cause the refusal.
                    exec(u8("UPDATE GRUPOINGRESSOPG SET %1 = %2 WHERE NrSeqGrupoIngresso = 3")
                             .arg(coluna, QString::fromLatin1(p.outraMesa)));
                    esperadas << kAlteradoPorOutro;
                }
                aciona("ActionSalvar");
            }
            EXPECT_EQ(novasMensagens(), esperadas);
            if (ato == Ato::Exclui) {
                EXPECT_EQ(count(u8("SELECT COUNT(*) ") + linha), 0);
            } else {
                EXPECT_EQ(forma(coluna, linha), fica);
                // COALESCE turns a cleared state into a dash: the dash after this desk's save, MG
                // still there when it was refused.
                EXPECT_EQ(db::selectValue(db, u8("SELECT COALESCE(UF, '-') ") + linha).toString(),
                          ato == Ato::Salva ? u8("-") : u8("MG"));
            }
            if (pagina->Estado() != frame::EstadoForm::Navegando)
                aciona("ActionCancelar");
            fechaJanelas();
        }
    }
}

// Another desk changes or deletes the group between this desk's reading and
// its save or delete from the toolbar: refused whole with the usual message,
// what was typed kept; with none, this desk's own edit or delete goes through.
TEST_F(GrupoIngressoTest, ASaveOrDeleteOverAnotherDesksChangeIsRefused)
{
    // Code and state in one text, with a dash for no state. A change by this desk and one by the
    // other both show in it, as in NOVO/- or ANTIGO/SP. With the row gone there is no value, which
    // reads as an empty text.
    const QString linha = u8("SELECT CodGrupoIngresso || '/' || COALESCE(UF, '-') FROM "
                             "GRUPOINGRESSOPG WHERE CodCurso = 1 AND NrSeqGrupoIngresso = 3");
    const struct
    {
        bool exclui;
        const char* outraMesa; // none: nothing
        const char* depois;    // the row after ("": none)
    } casos[] = {
        {false, nullptr, "NOVO/-"},
        {false, "UPDATE GRUPOINGRESSOPG SET UF = 'SP' WHERE NrSeqGrupoIngresso = 3", "ANTIGO/SP"},
        {false, "DELETE FROM GRUPOINGRESSOPG WHERE NrSeqGrupoIngresso = 3", ""},
        {true, nullptr, ""},
        {true, "UPDATE GRUPOINGRESSOPG SET CodGrupoIngresso = 'OUTRO' WHERE NrSeqGrupoIngresso = 3",
         "OUTRO/-"},
        {true, "DELETE FROM GRUPOINGRESSOPG WHERE NrSeqGrupoIngresso = 3", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.exclui ? "delete, " : "save, ") +
                     (c.outraMesa ? c.outraMesa : "nothing"));
        // Puts the row back with no state, whatever the previous case did; the group of course 20
        // is left alone.
        exec(u8("DELETE FROM GRUPOINGRESSOPG WHERE CodCurso = 1"));
        exec(u8("INSERT INTO GRUPOINGRESSOPG (CodCurso, NrSeqGrupoIngresso, CodGrupoIngresso, "
                "PeriodoLetivoIngresso) VALUES (1, 3, 'ANTIGO', 2005012)"));
        cursos::TFormCursoPG* janela = abreJanela("pg0251", true);
        ASSERT_NE(janela, nullptr);
        TAbaGrupoIngresso* pagina = janela->AbaGrupoIngresso();
        ASSERT_EQ(pagina->Grupos().size(), 1);
        novasMensagens();
        auto* codigo = ui::requireChild<QLineEdit>(*pagina, u8("EditCodigo"));
        if (!c.exclui) {
            aciona("ActionAlterar");
            codigo->setText(u8("NOVO"));
        }
        // Comes after the code was typed, or right before Excluir, and in both cases after the
        // page read the row.
        if (c.outraMesa)
            exec(u8(c.outraMesa));
        if (c.exclui) {
            messages->answer(QMessageBox::Yes);
            aciona("ActionExcluir");
        } else {
            aciona("ActionSalvar");
        }
        QStringList esperadas;
        if (c.exclui)
            esperadas << u8("Confirma Exclusão?");
        // Added after the question, as the delete is refused once it has been confirmed.
        if (c.outraMesa)
            esperadas << (c.exclui ? kExcluidoPorOutro : kAlteradoPorOutro);
        EXPECT_EQ(novasMensagens(), esperadas);
        EXPECT_EQ(db::selectValue(db, linha).toString(), u8(c.depois));
        if (!c.exclui && c.outraMesa) {
            EXPECT_EQ(pagina->Estado(), frame::EstadoForm::Edicao);
            // The typed code stays in the box after the refusal, while the table has the other
            // desk's row or none.
            EXPECT_EQ(codigo->text(), u8("NOVO"));
            aciona("ActionCancelar");
        }
        fechaJanelas();
    }
}

// A code another program stored with blanks around it shows trimmed: left as
// shown it stays as stored when only the period changes; typed, with blanks
// or not, it is written trimmed, also when that comes to the stored code.
TEST_F(GrupoIngressoTest, ACodeShownTrimmedIsWrittenOnlyWhenTyped)
{
    const struct
    {
        const char* nome;
        const char* digitado; // over the code's box; none: left as shown
        // The bars make the blanks visible: "| ANTIGO|" is the stored code with its blank kept,
        // "|ANTIGO|" the same code written trimmed.
        const char* fica;     // the code stored after, between bars
    } casos[] = {
        {"only the period changed", nullptr, "| ANTIGO|"},
        {"the code typed with blanks", "  NOVO ", "|NOVO|"},
        {"the stored code typed with its blank", " ANTIGO", "|ANTIGO|"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(u8("DELETE FROM GRUPOINGRESSOPG WHERE CodCurso = 1"));
        exec(u8("INSERT INTO GRUPOINGRESSOPG (CodCurso, NrSeqGrupoIngresso, CodGrupoIngresso, "
                "PeriodoLetivoIngresso) VALUES (1, 3, ' ANTIGO', 2005012)"));
        cursos::TFormCursoPG* janela = abreJanela("pg0251", true);
        ASSERT_NE(janela, nullptr);
        TAbaGrupoIngresso* pagina = janela->AbaGrupoIngresso();
        auto* codigo = ui::requireChild<QLineEdit>(*pagina, u8("EditCodigo"));
        EXPECT_EQ(codigo->text(), u8("ANTIGO"));
        novasMensagens();
        aciona("ActionAlterar");
        // The period changes in every case, so there is something to save even when the code is
        // left as shown. It also proves that the save was made, through the 2005022 at the end of
        // the expected text.
        pagina->EscolhePeriodo(2005022, u8("2005/2"));
        // Typing is what counts, not the resulting text: the last case types exactly the stored
        // code, blank included, and it is still written without the blank.
        if (c.digitado)
            testsupport::digitaSobre(codigo, u8(c.digitado));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(pagina->Estado(), frame::EstadoForm::Navegando);
        EXPECT_EQ(db::selectValue(db, u8("SELECT '|' || CodGrupoIngresso || '|' || "
                                         "PeriodoLetivoIngresso FROM GRUPOINGRESSOPG WHERE "
                                         "CodCurso = 1 AND NrSeqGrupoIngresso = 3"))
                      .toString(),
                  u8(c.fica) + u8("2005022"));
        fechaJanelas();
    }
}

// The group chosen in the grid, the second of two, stays current showing
// what is stored after a save, after a refusal over another desk's change
// and Cancelar, and after a refused delete, so that the retry goes through;
// one another desk deleted meanwhile is said to be gone and the nearest row
// kept.
TEST_F(GrupoIngressoTest, TheChosenGroupStaysCurrentShowingWhatIsStored)
{
    using testsupport::AtoNaLinha;
    // Read by key, without regard to the page, to compare the screen with the table. It gives a
    // null value once the group is deleted.
    const QString codigoGravado = u8("SELECT CodGrupoIngresso FROM GRUPOINGRESSOPG WHERE "
                                     "CodCurso = 1 AND NrSeqGrupoIngresso = 3");
    // A list shared with other tests: each entry names one act on the chosen row, and the switch
    // below plays it on this page.
    for (const auto& c : testsupport::kCasosNaLinha) {
        SCOPED_TRACE(c.nome);
        exec(u8("DELETE FROM GRUPOINGRESSOPG WHERE CodCurso = 1"));
        // Listed by period, newest first: group 3 is the second row.
        exec(u8("INSERT INTO GRUPOINGRESSOPG (CodCurso, NrSeqGrupoIngresso, CodGrupoIngresso, "
                "PeriodoLetivoIngresso) VALUES (1, 3, 'ANTIGO', 2005012), (1, 5, 'NOVATO', "
                "2005022)"));
        cursos::TFormCursoPG* janela = abreJanela("pg0251", true);
        ASSERT_NE(janela, nullptr);
        TAbaGrupoIngresso* pagina = janela->AbaGrupoIngresso();
        auto* grade = ui::requireChild<QTableWidget>(*pagina, u8("GridGrupoIngresso"));
        auto* codigo = ui::requireChild<QLineEdit>(*pagina, u8("EditCodigo"));
        ASSERT_EQ(grade->rowCount(), 2);
        // A real click on the second row, at the centre of its cell. visualItemRect() gives
        // viewport coordinates, so the event has to go to the viewport and not to the grid.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualItemRect(grade->item(1, 0)).center());
        // Makes sure that the click took group 3. The page's own first choice, row 0, would be
        // group 5.
        ASSERT_EQ(pagina->Atual().NrSeqGrupoIngresso, 3);
        novasMensagens();
        // Group 3 current, in the grid and in the box, as stored.
        const auto terceiroAtual = [&](const char* mostrado) {
            EXPECT_EQ(grade->currentRow(), 1);
            EXPECT_EQ(pagina->Atual().NrSeqGrupoIngresso, 3);
            EXPECT_EQ(codigo->text(), u8(mostrado));
            EXPECT_EQ(grade->item(1, 0)->text(), u8(mostrado));
            EXPECT_EQ(db::selectValue(db, codigoGravado).toString().trimmed(), u8(mostrado));
        };
        const auto salva = [&](const char* digitado) {
            aciona("ActionAlterar");
            codigo->setText(u8(digitado));
            aciona("ActionSalvar");
        };
        switch (c.ato) {
        case AtoNaLinha::Salva:
            salva("NOVO");
            EXPECT_EQ(novasMensagens(), QStringList());
            terceiroAtual("NOVO");
            break;
        case AtoNaLinha::SalvaRecusadaECancela:
            aciona("ActionAlterar");
            codigo->setText(u8("NOVO"));
            // Another desk renames the group while NOVO is in the box, so the save is refused.
            exec(u8("UPDATE GRUPOINGRESSOPG SET CodGrupoIngresso = 'OUTRO' WHERE "
                    "NrSeqGrupoIngresso = 3"));
            aciona("ActionSalvar");
            EXPECT_EQ(novasMensagens(), QStringList{kAlteradoPorOutro});
            aciona("ActionCancelar");
            EXPECT_EQ(novasMensagens(), QStringList());
            // Cancelar drops the typed code and shows the other desk's, without the person
            // choosing the row again.
            terceiroAtual("OUTRO");
            // The same edit now goes through, because the page holds the row as it is stored after
            // Cancelar.
            salva("NOVO");
            EXPECT_EQ(novasMensagens(), QStringList());
            terceiroAtual("NOVO");
            break;
        case AtoNaLinha::ExcluiRecusada:
            // No Alterar here: the group was only chosen, and the delete compares it with what was
            // read when the window opened.
            exec(u8("UPDATE GRUPOINGRESSOPG SET CodGrupoIngresso = 'OUTRO' WHERE "
                    "NrSeqGrupoIngresso = 3"));
            messages->answer(QMessageBox::Yes);
            aciona("ActionExcluir");
            EXPECT_EQ(novasMensagens(), (QStringList{u8("Confirma Exclusão?"), kExcluidoPorOutro}));
            // Unlike a refused save, a refused delete shows the stored row at once, with no
            // Cancelar needed.
            terceiroAtual("OUTRO");
            // One answer per question: the second Excluir asks again, and this time it finds the
            // row as read.
            messages->answer(QMessageBox::Yes);
            aciona("ActionExcluir");
            EXPECT_EQ(novasMensagens(), QStringList{u8("Confirma Exclusão?")});
            EXPECT_EQ(linhas(), 2) << "group 7 of course 20 and group 5 stay";
            EXPECT_TRUE(db::selectValue(db, codigoGravado).isNull());
            break;
        case AtoNaLinha::SumiuECancela:
            aciona("ActionAlterar");
            codigo->setText(u8("NOVO"));
            // Deletes the row under an open edit. The save is refused with the usual message, and
            // that the row is gone is said only on Cancelar.
            exec(u8("DELETE FROM GRUPOINGRESSOPG WHERE NrSeqGrupoIngresso = 3"));
            aciona("ActionSalvar");
            EXPECT_EQ(novasMensagens(), QStringList{kAlteradoPorOutro});
            aciona("ActionCancelar");
            EXPECT_EQ(novasMensagens(), QStringList{testsupport::linhaSumiu()});
            EXPECT_EQ(grade->rowCount(), 1);
            // One row is left, so the current one moves from row 1 to row 0, and the box must show
            // group 5 instead of the code that was typed.
            EXPECT_EQ(grade->currentRow(), 0);
            EXPECT_EQ(pagina->Atual().NrSeqGrupoIngresso, 5);
            EXPECT_EQ(codigo->text(), u8("NOVATO"));
            break;
        }
        fechaJanelas();
    }
}

} // namespace
