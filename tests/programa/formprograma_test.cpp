// The program window on the demonstration data, driven as the main window
// drives it.
#include "components/diplomalegal/dbdiplomalegal.h"
#include "components/diplomalegal/formdiplomalegal.h"
#include "components/localiza/formlocalizabd.h"
#include "cursos/aberturapesquisa.h"
#include "cursos/formprogramapg.h"
#include "cursos/janelas.h"
#include "frame/dados.h"
#include "frame/formlocareaconhec.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/ui/dbgrid.h"
#include "schema/demodata.h"
#include "tests/programa/texto.h"
#include "tests/support/digita.h"
#include "tests/support/janelafixture.h"
#include "tests/support/passodologin.h"
#include "tests/support/salvapor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using cursos::TFormProgramaPG;

// A window whose master insertion a test can mark, to save a program row
// edited during one.
class JanelaPrograma : public TFormProgramaPG
{
public:
    using TFormProgramaPG::TFormProgramaPG;
    // Sets the flag without a real insertion, so that the save of a stored program takes the path
    // of a new one. Call it after the edit has begun and before the save, which is expected to
    // clear the mark.
    void marcaInclusao() { m_incluindoMestre = true; }
};

// Runs the program window inside the main window on the demonstration data. The helpers find
// controls by name and go through the main window's actions, and the tests then compare the
// controls, the recorded messages and the tables.
class FormProgramaTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        // The base part comes first: db and the main window used below are its members.
        JanelaTest::SetUp();
        schema::loadDemoData(db, QStringLiteral("demo-senha"));
        modulo = std::make_unique<frame::TDados>();
        modulo->setConnectionName(QLatin1String(frame::kConexaoPrincipal));
        // The window's data comes from the module found through this global pointer, so it is set
        // before a test can open a window.
        frame::setDados(modulo.get());
        cursos::RegistraJanelas(*principal);
    }

    void TearDown() override
    {
        // The registered openers may hold references to lists local to a test that has ended, so
        // empty ones replace them before the windows close.
        cursos::RegistraAberturaPesquisa({});
        // A new program left unsaved goes without saving.
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* j = qobject_cast<TFormProgramaPG*>(sub->widget()); j && j->IncluindoMestre())
                messages->answer(QMessageBox::No);
        // Windows close while the data module is still there, and settle lets their deletion
        // finish. Only then is the global pointer cleared and the module destroyed, and the base
        // part goes last.
        principal->mdiArea()->closeAllSubWindows();
        settle();
        frame::setDados(nullptr);
        modulo.reset();
        JanelaTest::TearDown();
    }

    // Opens program programa, or a new one when novo is true, in which case the callers pass 0.
    // The result is the active window; if that is of another kind, the failure is recorded and
    // null returned, so callers check it with ASSERT_NE before use.
    TFormProgramaPG* abre(qlonglong programa, bool novo = false)
    {
        cursos::AbreProgramaPG(*principal, programa, novo);
        settle();
        auto* janela = qobject_cast<TFormProgramaPG*>(ativa());
        EXPECT_NE(janela, nullptr);
        return janela;
    }

    // Searches the whole tree of children by object name and type. A control not found is recorded
    // as a failure with its name, but null is still returned, so using the result directly ends
    // the test program at that point.
    template <class T = QWidget> T* filho(QWidget* janela, const char* nome)
    {
        auto* w = janela->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }

    QTabWidget* abas(QWidget* janela) { return filho<QTabWidget>(janela, "PageControl"); }

    // Changes page as the program would, not by a click. The window may refuse and go back, so a
    // test that cares reads currentWidget() afterwards.
    void mostra(QWidget* janela, const char* aba)
    {
        abas(janela)->setCurrentWidget(filho(janela, aba));
        settle();
    }

    // A unit of type 11 that is no program yet, chosen for the new program.
    void escolheUnidade(TFormProgramaPG* janela, int orgao)
    {
        // Hands the window an open dataset standing on the unit, as a search would, and then the
        // area. No dialog is run, so tests without a scripted runner can use it.
        db::QueryDataSet escolhido(principalDb);
        escolhido.setSql(QStringLiteral("SELECT CodOrgao, NomeOrgao, SiglaOrgao, "
                                        "CodOrgaoHierarquicamSuperior, Cidade FROM ADMINI.ORGAO "
                                        "WHERE CodOrgao = :O"));
        escolhido.setParam(QStringLiteral("O"), orgao);
        escolhido.open();
        janela->EscolheOrgao(escolhido);
        janela->EscolheAreaConhecimento(QStringLiteral("10100008"), u8("Matemática"));
    }

    // The same, as a person chooses them: the unit in its search, then the area.
    void escolheUnidadePelosDialogos(ui::ScriptedDialogRunner& dialogos, TFormProgramaPG* janela,
                                     int orgao)
    {
        // The script is queued before the click, because the dialog opens and ends inside click().
        dialogos.addScript(
            [orgao](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("CodOrgao"), orgao); });
        filho<QAbstractButton>(janela, "BotaoOrgao")->click();
        voltaDoDialogo();
        dialogos.addScript([](QDialog& d) {
            auto& area = static_cast<frame::TFormLocAreaConhec&>(d);
            area.CodAreaEscolhida = QStringLiteral("10100008");
            area.NomeAreaEscolhida = u8("Matemática");
            d.done(QDialog::Accepted);
        });
        // The area's script leaves its choice in the dialog's two public fields and accepts it.
        // The cast there is not checked, so the next dialog to open has to be the one for areas.
        filho<QAbstractButton>(janela, "BotaoArea")->click();
        voltaDoDialogo();
    }

    // Reads the name from the table, so the expected captions do not repeat the demonstration
    // data. A unit that does not exist gives an empty text.
    QString nomeOrgao(int orgao)
    {
        return db::selectValue(db,
                               QStringLiteral("SELECT NomeOrgao FROM ADMINI.ORGAO WHERE "
                                              "CodOrgao = :O"),
                               {{QStringLiteral("O"), orgao}})
            .toString();
    }

    // Stores a legal act with the given key and type. The document's identification is made from
    // the key, so two acts never look alike in the window as long as their keys differ.
    void insereDiploma(const char* chave, int tipo)
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, TipoDiplomaLegal, "
                                "IdentificacaoDocumento, AssuntoDiplomaLegal, OrgaoEmissor, "
                                "DataEmissao) VALUES (:K, :T, :I, 'Ato', 1, :D)"),
                 {{QStringLiteral("K"), QLatin1String(chave)},
                  {QStringLiteral("T"), tipo},
                  {QStringLiteral("I"), QStringLiteral("Ato ") + QLatin1String(chave)},
                  {QStringLiteral("D"), QDate(2005, 4, 14)}});
    }

    int conta(const QString& sql, const db::Params& p = {})
    {
        return db::selectValue(db, sql, p).toInt();
    }

    std::unique_ptr<frame::TDados> modulo;
};

// The pages' lists open with at least ten rows in view.
TEST_F(FormProgramaTest, PageListsOpenWithTenRows)
{
    TFormProgramaPG* janela = abre(1);
    ASSERT_NE(janela, nullptr);
    const struct
    {
        // The last page has two lists, each on a tab of its own inner strip, so it appears twice
        // with a different subAba.
        const char* pagina;
        const char* grade;
        const char* subAba; // of the page's own tab strip; nullptr: none
    } listas[] = {{"pg0055", "GridAvaliacao", nullptr}, {"pg0045", "GridLinhas", nullptr},
                  {"pg0046", "GridOrgaos", nullptr},    {"pg0047", "DBGrid1", nullptr},
                  {"pg0238", "DBGrid2", "TabSheet1"},   {"pg0238", "DBGrid3", "TabSheet2"}};
    for (const auto& l : listas) {
        SCOPED_TRACE(l.grade);
        mostra(janela, l.pagina);
        if (l.subAba) {
            // The inner tab has to be in front before rows are counted, since a list on a hidden
            // tab has no rows in view.
            QWidget* pagina = filho(abas(janela)->currentWidget(), l.subAba);
            filho<QTabWidget>(abas(janela)->currentWidget(), "PageControl1")
                ->setCurrentWidget(pagina);
            settle();
        }
        // The search starts from the page in front, not from the window, so the list measured is
        // one that belongs to this page.
        auto* grade = filho<QTableView>(abas(janela)->currentWidget(), l.grade);
        EXPECT_TRUE(grade->isVisible());
        ASSERT_NE(grade, nullptr);
        EXPECT_GE(linhasVisiveis(*grade), 10);
    }
}

TEST_F(FormProgramaTest, CaptionAndAreaTreeOnTheDemonstrationData)
{
    TFormProgramaPG* janela = abre(1);
    ASSERT_NE(janela, nullptr);
    const QString unidade = nomeOrgao(200);
    // Caption and unit box show the same name, that of unit 200, to which demonstration program 1
    // belongs.
    EXPECT_EQ(janela->windowTitle(), unidade);
    EXPECT_EQ(filho<QLineEdit>(janela, "EditOrgao")->text(), unidade);
    EXPECT_FALSE(filho<QLineEdit>(janela, "EditCoordenador")->text().isEmpty());

    mostra(janela, "pg0030");
    auto* arvore = filho<QTreeWidget>(janela, "TreeViewArea");
    ASSERT_EQ(arvore->topLevelItemCount(), 2);
    // Areas, their lines (closed ones too) and the lines' projects.
    QTreeWidgetItem* area = arvore->topLevelItem(0);
    // Nodes are expanded before their children are counted, as a person would do to see the lines
    // and then the projects.
    area->setExpanded(true);
    ASSERT_GT(area->childCount(), 0);
    area->child(0)->setExpanded(true);
    EXPECT_GT(area->child(0)->childCount(), 0);
    arvore->setCurrentItem(area);

    // A new program: the plain caption until its unit is chosen.
    janela = abre(0, true);
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(janela->IncluindoMestre());
    EXPECT_EQ(janela->windowTitle(), u8("Programa de Pós-Graduação - "));
    // The choice of the unit alone changes the caption; nothing has been saved yet.
    escolheUnidade(janela, 212);
    EXPECT_EQ(janela->windowTitle(), nomeOrgao(212));
}

TEST_F(FormProgramaTest, NewProgramStaysOnIdentificationUntilSaved)
{
    TFormProgramaPG* janela = abre(0, true);
    ASSERT_NE(janela, nullptr);
    for (const char* aba : {"TabSheetEnd", "pg0030", "pg0238"}) {
        SCOPED_TRACE(aba);
        // Throws away the texts seen so far, so the comparison below holds just what this change
        // of tab caused.
        novasMensagens();
        mostra(janela, aba);
        // The window goes back by itself: after the attempt the identification page is in front
        // again and the message has been shown once.
        EXPECT_EQ(abas(janela)->currentWidget(), filho(janela, "TabSheetIdent"));
        EXPECT_EQ(novasMensagens(),
                  QStringList{u8("É preciso salvar o novo Programa de Pós-Graduação antes de "
                                 "continuar!")});
    }
    // Once saved, the other tabs open.
    escolheUnidade(janela, 212);
    // The save ends the insertion, and the same change of page refused above is then accepted.
    aciona("ActionSalvar");
    EXPECT_FALSE(janela->IncluindoMestre());
    mostra(janela, "pg0030");
    EXPECT_EQ(abas(janela)->currentWidget(), filho(janela, "pg0030"));
}

// Cancelling a new program undoes only what the window holds: work another
// part of the program runs on the same connection stays as it was.
TEST_F(FormProgramaTest, CancellingANewProgramLeavesOthersWorkAlone)
{
    TFormProgramaPG* janela = abre(0, true);
    ASSERT_NE(janela, nullptr);
    ASSERT_TRUE(janela->IncluindoMestre());
    // Opened on principalDb, the connection the window itself uses, so a rollback by the window on
    // that connection would take this work along.
    db::Transaction outro(principalDb);
    ASSERT_TRUE(outro.start());
    db::exec(principalDb, QStringLiteral("INSERT INTO MANTENEDOR (CodMantenedor, "
                                         "DenominacaoMantenedor) VALUES (77, 'Outro trabalho')"));
    // Cancelar as the toolbar runs it; the other work's transaction is open
    // on purpose, so the fixture's own check is not used here.
    principal->acao(QStringLiteral("ActionCancelar"))->trigger();
    EXPECT_FALSE(janela->IncluindoMestre());
    // Both checks are needed: the transaction must still be open, and the row it wrote must still
    // be readable through it.
    EXPECT_TRUE(outro.isRunning());
    EXPECT_EQ(db::selectValue(principalDb, QStringLiteral("SELECT COUNT(*) FROM MANTENEDOR WHERE "
                                                          "CodMantenedor = 77"))
                  .toInt(),
              1);
    // Ends the work on purpose, so that no transaction is left open on the main connection when
    // the fixture closes the window.
    outro.rollback();
}

TEST_F(FormProgramaTest, ClosingWhileInsertingAsksWhetherToSave)
{
    const struct
    {
        // Yes saves and closes, No closes without saving, and Cancel does neither. The column
        // gravados is the number of programs of unit 212 expected in the table after the answer.
        QMessageBox::StandardButton resposta;
        bool fecha;
        int gravados;
    } casos[] = {
        {QMessageBox::Yes, true, 1}, {QMessageBox::No, true, 0}, {QMessageBox::Cancel, false, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.resposta);
        // Undoes the program that the Yes case saved, dependents first, so that unit 212 is free
        // again for the next case.
        db::exec(db, QStringLiteral("DELETE FROM ORGAOASSOCIADO WHERE CodPrograma IN (SELECT "
                                    "CodPrograma FROM PROGRAMAPG WHERE CodOrgao = 212)"));
        db::exec(db, QStringLiteral("DELETE FROM COMISSAOTRELMOSIS WHERE CodOrgao = 212"));
        db::exec(db, QStringLiteral("DELETE FROM PROGRAMAPG WHERE CodOrgao = 212"));
        // A QPointer turns null when the window is destroyed, which is how the test tells a closed
        // window from one that stayed.
        QPointer<TFormProgramaPG> janela = abre(0, true);
        ASSERT_FALSE(janela.isNull());
        escolheUnidade(janela, 212);
        novasMensagens();
        // The answer is given before close(), because the question is asked and answered inside
        // that call.
        messages->answer(c.resposta);
        janela->close();
        settle();
        EXPECT_EQ(novasMensagens(),
                  QStringList{u8("A inclusão do Programa de Pós-Graduação não foi salva. Deseja "
                                 "salvá-la?")});
        EXPECT_EQ(janela.isNull(), c.fecha);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PROGRAMAPG WHERE CodOrgao = 212")),
                  c.gravados);
        if (!c.fecha) {
            // After Cancel the insertion goes on as it was, with the unit already chosen still in
            // the caption.
            EXPECT_TRUE(janela->IncluindoMestre());
            EXPECT_EQ(janela->windowTitle(), nomeOrgao(212));
            // Leaves without saving.
            messages->answer(QMessageBox::No);
            janela->close();
            settle();
            EXPECT_TRUE(janela.isNull());
        }
    }
}

// Closing while a program is being edited asks; Cancelar keeps the window
// with what was typed, Não leaves without saving.
TEST_F(FormProgramaTest, ClosingWhileEditingAsksAndCancelKeepsTheWindow)
{
    // COALESCE makes a program without a home page read as an empty text, so the value before and
    // after can be compared as strings.
    const QString pagina = QStringLiteral("SELECT COALESCE(HomePage, '') FROM PROGRAMAPG WHERE "
                                          "CodPrograma = 1");
    const QString antes = db::selectValue(db, pagina).toString();
    QPointer<TFormProgramaPG> janela = abre(1);
    ASSERT_FALSE(janela.isNull());
    aciona("ActionAlterar");
    auto* edit = filho<QLineEdit>(janela, "EditHomePage");
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("https://pos.exemplo/mat"));
    const struct
    {
        // The order matters: Cancel comes first and leaves the window editing, so the second round
        // closes that same window again and answers No.
        QMessageBox::StandardButton resposta;
        bool fica;
    } casos[] = {{QMessageBox::Cancel, true}, {QMessageBox::No, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.resposta);
        novasMensagens();
        messages->answer(c.resposta);
        // Closes the frame around the window, as its close button does; the question must be asked
        // on this path as well.
        janela->parentWidget()->close();
        settle();
        EXPECT_EQ(novasMensagens(), QStringList{u8("Existem informações não salvas. Deseja "
                                                   "salvá-las?")});
        EXPECT_EQ(!janela.isNull(), c.fica);
        // In the second round the window is already gone, and with it the edit that the pointer
        // above names, so these checks are for the round that keeps it.
        if (janela) {
            EXPECT_EQ(janela->Dados().QueryPrograma.state(), db::DataSetState::Edit);
            EXPECT_EQ(edit->text(), QStringLiteral("https://pos.exemplo/mat"));
        }
    }
    EXPECT_EQ(db::selectValue(db, pagina).toString(), antes);
}

TEST_F(FormProgramaTest, RefusedDeleteTouchesNothingAndAllowedDeleteRemovesTheProgram)
{
    // Program 9 on unit 212: no lines, an associated unit and its own act.
    insereDiploma("PG00000901", 5);
    // This program belongs to no demonstration data, which lets the allowed deletion run without
    // lines, projects or evaluations in the way.
    db::exec(db, QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao, DiplomaLegal) "
                                "VALUES (9, 212, 'PG00000901')"));
    db::exec(db, QStringLiteral("INSERT INTO ORGAOASSOCIADO (CodPrograma, CodOrgao) VALUES "
                                "(9, 100)"));
    // Those who take part in the projects are removed before the projects, since the first
    // statement finds them through the second table.
    const QString semProjetos[] = {
        QStringLiteral("DELETE FROM ATIVIDADEPESQUISA WHERE CodProjeto IN (SELECT CodProjeto FROM "
                       "PROJETOPESQUISA WHERE CodLinha IN (SELECT CodLinha FROM LINHAPESQUISA "
                       "WHERE CodPrograma = 1))"),
        QStringLiteral("DELETE FROM PROJETOPESQUISA WHERE CodLinha IN (SELECT CodLinha FROM "
                       "LINHAPESQUISA WHERE CodPrograma = 1)")};
    const struct
    {
        // Deletions from the tables carry over to later cases, so projects gone in the second case
        // stay gone in the third. The first three cases meet the refusals one by one: a project,
        // then a group with a single line, then the lines themselves. Program 9 has none of them
        // and is deleted.
        int programa;
        bool tiraProjetos;
        bool grupoDeUmaLinha; // a research group whose only line is the program's
        const char* mensagem;
    } casos[] = {
        {1, false, false,
         "Exclusão não permitida, pois existe Linha de Pesquisa deste Programa vinculada a "
         "Projeto de Pesquisa."},
        {1, true, true,
         "Exclusão não permitida, pois Linha de Pesquisa do Programa é a única Linha de um "
         "Grupo de Pesquisa."},
        {1, true, false,
         "Exclua as Linhas de Pesquisa vinculadas a este Programa através do módulo de "
         "Linha"},
        {9, false, false, nullptr},
    };
    // Packs three counts in one number so that one comparison covers them: 4 programs, 4
    // associated units and 6 rows of AREALINHA would give 40406. A change in one of the tables
    // changes the sum.
    const QString estado =
        QStringLiteral("SELECT (SELECT COUNT(*) FROM PROGRAMAPG) * 10000 + (SELECT COUNT(*) FROM "
                       "ORGAOASSOCIADO) * 100 + (SELECT COUNT(*) FROM AREALINHA)");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.programa);
        if (c.tiraProjetos)
            for (const QString& sql : semProjetos)
                db::exec(db, sql);
        // Group 900 is removed in each round and put back only in the case that needs it, so it
        // cannot cause the refusal of the third case.
        db::exec(db, QStringLiteral("DELETE FROM LINHAGRUPO WHERE CodGrupo = 900"));
        // MIN picks one line of the program, which becomes the sole line of group 900.
        if (c.grupoDeUmaLinha)
            db::exec(db, QStringLiteral("INSERT INTO LINHAGRUPO (CodLinha, CodGrupo) SELECT "
                                        "MIN(CodLinha), 900 FROM LINHAPESQUISA WHERE "
                                        "CodPrograma = 1"));
        TFormProgramaPG* janela = abre(c.programa);
        ASSERT_NE(janela, nullptr);
        // Taken after the preparation and the opening, so a difference later can come just from
        // the deletion.
        const int antes = conta(estado);
        novasMensagens();
        messages->answer(QMessageBox::Yes);
        aciona("ActionExcluir");
        const QStringList vistas = novasMensagens();
        // The confirmation comes first in both outcomes; a refusal adds its reason as a second
        // message, after the person has said yes.
        ASSERT_EQ(vistas.size(), c.mensagem ? 2 : 1);
        EXPECT_EQ(vistas.first(), QStringLiteral("Confirma Exclusão?"));
        if (c.mensagem) {
            EXPECT_EQ(vistas.last(), u8(c.mensagem));
            EXPECT_EQ(conta(estado), antes);
            // After a refusal the window still holds the program.
            EXPECT_FALSE(janela->Dados().QueryPrograma.isEmpty());
        } else {
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PROGRAMAPG WHERE "
                                           "CodPrograma = 9")),
                      0);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ORGAOASSOCIADO WHERE "
                                           "CodPrograma = 9")),
                      0);
            // The program's act goes too, since nothing else refers to it.
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL WHERE "
                                           "DiplomaLegal = 'PG00000901'")),
                      0);
        }
    }
}

// A program's delete whose tree, read again after the commit, ends the
// session (PostgreSQL): the person reads that the program was deleted, with
// no word of a loss; it is deleted once, with its associated unit and its
// act, and the window's next Novo stores a program of the freed unit.
TEST_F(FormProgramaTest, ADeleteWhoseTreeIsLostAfterTheCommitIsToldAsDeleted)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    // The new program at the end of the test is filled through two dialogs, which need a scripted
    // runner.
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    testsupport::registraPassoDoLogin(principalDb);
    insereDiploma("PG00000901", 5);
    db::exec(db, QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao, DiplomaLegal) "
                                "VALUES (9, 212, 'PG00000901')"));
    db::exec(db, QStringLiteral("INSERT INTO ORGAOASSOCIADO (CodPrograma, CodOrgao) VALUES "
                                "(9, 100)"));
    TFormProgramaPG* janela = abre(9);
    ASSERT_NE(janela, nullptr);
    // The cut is tied to the reading of the areas and waits until the condition below is true.
    // Program 9 no longer being there is what marks the commit, so readings before it go through.
    cortaAposGravar(QStringLiteral("AREACONCENTRACAO"));
    cortaQuando(QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM PROGRAMAPG WHERE CodPrograma = "
                               "9)"));
    novasMensagens();
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    // Two texts: the question and the notice that the deletion was stored. No error message may
    // come between them or after.
    EXPECT_EQ(novasMensagens(),
              (QStringList{QStringLiteral("Confirma Exclusão?"),
                           QStringLiteral("O registro foi excluído, mas a janela não pôde ser "
                                          "atualizada: a conexão com o servidor foi perdida logo "
                                          "após a exclusão. A conexão será refeita na próxima "
                                          "ação; se o problema continuar, feche e abra o "
                                          "programa.")}));
    // Read from db, the test's own connection, so the counts do not depend on the session that was
    // lost.
    for (const char* sql : {"SELECT COUNT(*) FROM PROGRAMAPG WHERE CodPrograma = 9",
                            "SELECT COUNT(*) FROM ORGAOASSOCIADO WHERE CodPrograma = 9",
                            "SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL WHERE DiplomaLegal = "
                            "'PG00000901'"})
        EXPECT_EQ(conta(QLatin1String(sql)), 0) << sql;
    // The window is left browsing an empty program and not editing a deleted one, which is what
    // allows Novo next.
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_TRUE(janela->Dados().QueryPrograma.isEmpty());

    aciona("ActionNovo");
    ASSERT_TRUE(janela->IncluindoMestre());
    escolheUnidadePelosDialogos(*dialogos, janela, 212);
    aciona("ActionSalvar");
    // No message at all: the insertion and the save work after the lost session, with no further
    // notice to the person.
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_FALSE(janela->IncluindoMestre());
    // One program for the freed unit: the deleted row did not come back and the new one was not
    // stored twice.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PROGRAMAPG WHERE CodOrgao = 212")), 1);
}

TEST_F(FormProgramaTest, InstrumentEditedWhileInsertingGoesOnlyWhenReplacedAndUnused)
{
    insereDiploma("PG00000911", 5);
    insereDiploma("PG00000912", 5);
    // The first case picks the act the program already has, the second replaces it while an
    // evaluation names it, and the third replaces it with no reference left, which is when the old
    // act goes.
    const struct
    {
        const char* novo;        // the act chosen in the window
        bool avaliacaoUsaAntigo; // an evaluation still names the old act
        bool antigoFica;
    } casos[] = {
        {"PG00000911", false, true}, {"PG00000912", true, true}, {"PG00000912", false, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.novo) + (c.avaliacaoUsaAntigo ? " used" : ""));
        // Puts the old act back if a case has removed it, so the cases do not depend on their
        // order.
        if (!conta(QStringLiteral("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL WHERE "
                                  "DiplomaLegal = 'PG00000911'")))
            insereDiploma("PG00000911", 5);
        db::exec(db, QStringLiteral("UPDATE PROGRAMAPG SET DiplomaLegal = 'PG00000911' WHERE "
                                    "CodPrograma = 2"));
        // Clears the acts of all the evaluations, so that the one set below, if there is one, is
        // the sole other reference.
        db::exec(db, QStringLiteral("UPDATE HISTORICOAVALIAPROGRAMAPG SET DiplomaLegal = NULL"));
        // The evaluation belongs to program 3 while the window edits program 2: a reference from
        // another program is enough to keep the act.
        if (c.avaliacaoUsaAntigo)
            db::exec(db, QStringLiteral("UPDATE HISTORICOAVALIAPROGRAMAPG SET DiplomaLegal = "
                                        "'PG00000911' WHERE CodPrograma = 3"));
        JanelaPrograma* janela = nullptr;
        // Creates the window through the main window because the type is the test's own; the
        // pointer is passed in and comes back filled. AbreProgramaPG would give the plain window,
        // which has no way to set the mark.
        principal->CriaJanela(janela);
        ASSERT_NE(janela, nullptr);
        // With no opening function to do it, the test sets the program's code and then runs the
        // queries, in that order.
        janela->Dados().QueryPrograma.setParam(QStringLiteral("Codigo"), 2);
        janela->AbreQuery();
        settle();
        aciona("ActionAlterar");
        // As the instrument's dialog leaves it after a choice.
        janela->EditDiplomaLegal->DipLegal().CarregaDiplomaLegal(QLatin1String(c.novo));
        // Placed after Alterar, so an edited row is saved as if a new program were being stored.
        janela->marcaInclusao();
        aciona("ActionSalvar");
        EXPECT_FALSE(janela->IncluindoMestre());
        EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT DiplomaLegal FROM PROGRAMAPG "
                                                     "WHERE CodPrograma = 2"))
                      .toString(),
                  QLatin1String(c.novo));
        // At most one row has this key, so 1 means that the act was kept and 0 that it was
        // removed.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL WHERE "
                                       "DiplomaLegal = 'PG00000911'")),
                  c.antigoFica ? 1 : 0);
        janela->close();
        settle();
    }
}

// Novo in the instrument's dialog: the new act is written with the program
// that names it, on a new program and on one being edited.
TEST_F(FormProgramaTest, InstrumentMadeInTheWindowIsStoredWithTheProgram)
{
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    for (const bool novo : {false, true}) {
        SCOPED_TRACE(novo ? "new program" : "edited program");
        // The two rounds use different identifications, so the act found in the second cannot be
        // the one made in the first.
        const QString identificacao = novo ? u8("Resolução 7/2026") : u8("Resolução 8/2026");
        TFormProgramaPG* janela = abre(novo ? 0 : 2, novo);
        ASSERT_NE(janela, nullptr);
        if (novo)
            escolheUnidade(janela, 212);
        else
            aciona("ActionAlterar");
        // Runs inside the click further down: it presses Novo, fills the fields of the dialog's
        // memory dataset and presses Ok. An ASSERT in here leaves just the script, not the test.
        dialogos->addScript([&](QDialog& d) {
            const auto botao = [&d](const char* nome) {
                return d.findChild<QAbstractButton*>(QLatin1String(nome));
            };
            ASSERT_NE(botao("BBNovo"), nullptr);
            botao("BBNovo")->click();
            db::MemoryDataSet& r = janela->EditDiplomaLegal->DipLegal().Janela().MDDipLegal;
            r.field(QStringLiteral("DataEmissao")).setValue(QDate(2026, 3, 2));
            r.field(QStringLiteral("IdentificacaoDocumento")).setValue(identificacao);
            r.field(QStringLiteral("OrgaoEmissor")).setValue(1);
            r.field(QStringLiteral("AssuntoDiplomaLegal")).setValue(QStringLiteral("Criação"));
            botao("BBOk")->click();
        });
        janela->EditDiplomaLegal->Botao()->click();
        // The window shows the new act as soon as the dialog is closed, before the program that
        // names it is saved.
        EXPECT_EQ(janela->EditDiplomaLegal->text(), identificacao);
        novasMensagens();
        aciona("ActionSalvar");
        EXPECT_TRUE(novasMensagens().isEmpty());
        EXPECT_EQ(janela->EditDiplomaLegal->text(), identificacao);
        // The join gives a row only when the act is stored and the program names it, so one query
        // checks both writes and the link. Unit 201 is that of program 2, and 212 that of the new
        // program.
        const db::RowSet gravado =
            db::select(db,
                       QStringLiteral("SELECT DI.IdentificacaoDocumento FROM PROGRAMAPG PP JOIN "
                                      "ADMINI.DIPLOMALEGAL DI ON DI.DiplomaLegal = PP.DiplomaLegal "
                                      "WHERE PP.CodOrgao = :O"),
                       {{QStringLiteral("O"), novo ? 212 : 201}});
        ASSERT_EQ(gravado.size(), 1);
        EXPECT_EQ(gravado.text(0, QStringLiteral("IdentificacaoDocumento")), identificacao);
        janela->close();
        settle();
    }
}

TEST_F(FormProgramaTest, AddressWritesOnlyWhatIsFilled)
{
    // The second city has an apostrophe, which must reach the table as typed and come back to the
    // box unchanged.
    const QString cidades[] = {u8("Brasília"), u8("Santa Bárbara d'Oeste")};
    for (const QString& cidade : cidades) {
        SCOPED_TRACE(cidade.toStdString());
        // Begins from a unit with no address at all, so a column written without need shows up as
        // something other than NULL.
        db::exec(db, QStringLiteral("UPDATE ADMINI.ORGAO SET Logradouro = NULL, NrLogradouro = "
                                    "NULL, ComplementoLogradouro = NULL, Bairro = NULL, Cidade = "
                                    "NULL, CEP = NULL, Telefone = NULL, Fax = NULL, EMail = NULL "
                                    "WHERE CodOrgao = 200"));
        TFormProgramaPG* janela = abre(1);
        ASSERT_NE(janela, nullptr);
        // The address page is brought to the front before Alterar, so that the edit concerns the
        // address.
        mostra(janela, "TabSheetEnd");
        aciona("ActionAlterar");
        filho<QLineEdit>(janela, "EditCidade")->setText(cidade);
        aciona("ActionSalvar");
        const db::RowSet orgao = db::select(
            db, QStringLiteral("SELECT Logradouro, NrLogradouro, Bairro, Cidade, CEP, EMail "
                               "FROM ADMINI.ORGAO WHERE CodOrgao = 200"));
        ASSERT_EQ(orgao.size(), 1);
        EXPECT_EQ(orgao.text(0, QStringLiteral("Cidade")), cidade);
        // Boxes left empty must leave NULL in the table, not an empty text or a zero.
        for (const char* outra : {"Logradouro", "NrLogradouro", "Bairro", "CEP", "EMail"})
            EXPECT_TRUE(orgao.value(0, QLatin1String(outra)).isNull()) << outra;
        EXPECT_EQ(filho<QLineEdit>(janela, "EditCidade")->text(), cidade);
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    }
}

// The address is written to the program's unit as the window read it:
// another desk's change of the unit since is refused whole with the usual
// message and what was typed stays; with none the address is saved.
TEST_F(FormProgramaTest, AddressOverAnotherDesksChangeOfTheUnitIsRefused)
{
    const struct
    {
        // The second change touches a column of the address the person did not type, and the third
        // the unit's name, which is no part of the address. Both are refused, so the comparison
        // covers more of the unit than the columns being written.
        const char* outraMesa; // none: nothing
        const char* cidade;    // stored after
    } casos[] = {
        {nullptr, "Goiânia"},
        {"UPDATE ADMINI.ORGAO SET Bairro = 'Centro' WHERE CodOrgao = 200", "-"},
        {"UPDATE ADMINI.ORGAO SET NomeOrgao = 'Programa Renomeado' WHERE CodOrgao = 200", "-"},
    };
    // The third case renames the unit, so the name is kept here and put back at the end of each
    // round.
    const QString nomeOriginal = nomeOrgao(200);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraMesa ? c.outraMesa : "nothing");
        db::exec(db, QStringLiteral("UPDATE ADMINI.ORGAO SET Bairro = NULL, Cidade = NULL WHERE "
                                    "CodOrgao = 200"));
        TFormProgramaPG* janela = abre(1);
        ASSERT_NE(janela, nullptr);
        mostra(janela, "TabSheetEnd");
        novasMensagens();
        aciona("ActionAlterar");
        filho<QLineEdit>(janela, "EditCidade")->setText(u8("Goiânia"));
        // The other desk writes after the window has read the unit and before it saves, which is
        // the moment the check is there for.
        if (c.outraMesa)
            db::exec(db, QString::fromUtf8(c.outraMesa));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(),
                  c.outraMesa ? QStringList{u8("O registro foi alterado ou excluído por outro "
                                               "usuário; nenhuma linha foi afetada pela "
                                               "alteração.")}
                              : QStringList());
        EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT COALESCE(Cidade, '-') FROM "
                                                     "ADMINI.ORGAO WHERE CodOrgao = 200"))
                      .toString(),
                  u8(c.cidade));
        // Holds in both outcomes: after a refusal the typed city is still in the box, and after a
        // save it is what was stored.
        EXPECT_EQ(filho<QLineEdit>(janela, "EditCidade")->text(), u8("Goiânia"));
        EXPECT_EQ(janela->Estado(),
                  c.outraMesa ? frame::EstadoForm::Edicao : frame::EstadoForm::Navegando);
        // A refused save leaves the window editing, so the edit is cancelled to let it close
        // without a question.
        if (c.outraMesa)
            aciona("ActionCancelar");
        janela->close();
        settle();
        db::exec(db, QStringLiteral("UPDATE ADMINI.ORGAO SET NomeOrgao = :N WHERE CodOrgao = 200"),
                 {{QStringLiteral("N"), nomeOriginal}});
    }
}

// The address writes what was typed and leaves the rest of the unit as
// stored, also what the edits could not show as stored (on SQLite: Latin-1
// bytes in the district, text in the street's number); another desk's change
// of the unit since is refused.
TEST_F(FormProgramaTest, AddressLeavesWhatWasNotTypedAsStored)
{
    const bool sqlite = testsupport::testEngine() == db::Engine::Sqlite;
    db::exec(db, QStringLiteral("UPDATE ADMINI.ORGAO SET Bairro = 'Trindade', NrLogradouro = 12, "
                                "Cidade = NULL WHERE CodOrgao = 200"));
    if (sqlite)
        db::exec(db, QStringLiteral("UPDATE ADMINI.ORGAO SET Bairro = CAST(X'43F372726567' AS "
                                    "TEXT), NrLogradouro = 'S/N' WHERE CodOrgao = 200"));
    // On SQLite the district is read as hexadecimal bytes and the number along with its storage
    // type. A conversion on the way to the window and back would change one of them even if the
    // text looked the same.
    const auto guardado = [&] {
        return db::selectValue(
                   db, sqlite ? QStringLiteral("SELECT hex(CAST(Bairro AS BLOB)) || ' ' || "
                                               "typeof(NrLogradouro) || ' ' || NrLogradouro || "
                                               "' ' || COALESCE(Cidade, '-') FROM ADMINI.ORGAO "
                                               "WHERE CodOrgao = 200")
                              : QStringLiteral("SELECT Bairro || ' ' || CAST(NrLogradouro AS "
                                               "VARCHAR(9)) || ' ' || COALESCE(Cidade, '-') "
                                               "FROM ADMINI.ORGAO WHERE CodOrgao = 200"))
            .toString();
    };
    // The part of the unit that must come out the same after both rounds; just the city at the end
    // of the text may change.
    const QString resto = sqlite ? u8("43F372726567 text S/N") : u8("Trindade 12");
    EXPECT_EQ(guardado(), resto + u8(" -"));
    // The order matters: the first round stores Goiânia, and the second tries Lages and is
    // refused, so the table must still say Goiânia.
    for (const bool outraMesa : {false, true}) {
        SCOPED_TRACE(outraMesa ? "another desk" : "this desk alone");
        TFormProgramaPG* janela = abre(1);
        ASSERT_NE(janela, nullptr);
        mostra(janela, "TabSheetEnd");
        novasMensagens();
        aciona("ActionAlterar");
        filho<QLineEdit>(janela, "EditCidade")->setText(outraMesa ? u8("Lages") : u8("Goiânia"));
        // The telephone is a column the person did not touch, and its change is still enough for
        // the refusal.
        if (outraMesa)
            db::exec(db, QStringLiteral("UPDATE ADMINI.ORGAO SET Telefone = '4833330000' WHERE "
                                        "CodOrgao = 200"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(),
                  outraMesa ? QStringList{u8("O registro foi alterado ou excluído por outro "
                                             "usuário; nenhuma linha foi afetada pela "
                                             "alteração.")}
                            : QStringList());
        EXPECT_EQ(guardado(), resto + u8(" Goiânia"));
        if (outraMesa)
            aciona("ActionCancelar");
        janela->close();
        settle();
    }
}

// An address edit left as it showed the unit keeps what is stored, blanks
// and all; what is typed is written trimmed, also when it comes to the
// stored value without its blanks.
TEST_F(FormProgramaTest, AnAddressLeftAsShownKeepsItsBlanks)
{
    const struct
    {
        const char* nome;
        // In the third case the typed text equals the stored value without its blanks. Typing is
        // what counts, so Brasília is written trimmed, while the street and the district, left as
        // shown, keep their blanks.
        const char* cidade; // typed in the city's edit; none: left as shown
        const char* fica;   // street|district|city
    } casos[] = {
        {"the city left as shown", nullptr, "Rua A  |Centro |Brasília  "},
        {"the city typed", " Goiânia ", "Rua A  |Centro |Goiânia"},
        {"the city typed without its blanks", "Brasília", "Rua A  |Centro |Brasília"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Trailing blanks are put in three columns at the start of the round, since the rounds
        // before have rewritten the city.
        db::exec(db, u8("UPDATE ADMINI.ORGAO SET Logradouro = 'Rua A  ', Bairro = 'Centro ', "
                        "Cidade = 'Brasília  ' WHERE CodOrgao = 200"));
        TFormProgramaPG* janela = abre(1);
        ASSERT_NE(janela, nullptr);
        mostra(janela, "TabSheetEnd");
        novasMensagens();
        aciona("ActionAlterar");
        // With no city typed, the save runs over an edit in which nothing was changed, and it must
        // not trim what is stored.
        if (c.cidade)
            filho<QLineEdit>(janela, "EditCidade")->setText(u8(c.cidade));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(db::selectValue(db, u8("SELECT Logradouro || '|' || Bairro || '|' || Cidade "
                                         "FROM ADMINI.ORGAO WHERE CodOrgao = 200"))
                      .toString(),
                  u8(c.fica));
        janela->close();
        settle();
    }
}

// A street or number another program stored longer than its edit shows
// whole: left so, it stays as stored when the city is typed and saved; its
// end corrected, it is written whole with the correction; typed over, it is
// written. The edit takes no more than the stored value. (PostgreSQL holds no
// street longer than the edit's width.)
TEST_F(FormProgramaTest, AnAddressEditNarrowerThanTheStoredValueKeepsIt)
{
    const QString longa = u8("Avenida Governador Irineu Bornhausen, 3º andar");
    // The cases of a long street make sense only if the text is longer than 40 characters, so this
    // guards the sample against a later change.
    ASSERT_GT(longa.size(), 40);
    const struct
    {
        const char* nome;
        // Decides which of the two columns gets the long value; the other gets a short one, Rua A
        // or 12, as the expected texts show.
        bool ruaLonga; // the street stored longer than its edit; else the number
        bool sqliteOnly;
        const char* edit; // where the person types
        // For the street, five Backspaces remove andar and piso takes its place. For the number,
        // one removes the 7 of 1234567 and the 8 gives 1234568. With none, the 9 typed at the end
        // is not taken and 1234567 stays.
        int apagadas;     // with Backspace at its end; -1: what it shows selected
        const char* texto;
        const char* fica; // street|number|city, the street's "*" as stored
    } casos[] = {
        {"a long street, the city typed", true, true, "EditCidade", -1, "Lages", "*|12|Lages"},
        {"a long number, the city typed", false, false, "EditCidade", -1, "Lages",
         "Rua A|1234567|Lages"},
        {"the long street's end corrected", true, true, "EditLogradouro", 5, "piso",
         "Avenida Governador Irineu Bornhausen, 3º piso|12|-"},
        {"the long number's end corrected", false, false, "EditNro", 1, "8", "Rua A|1234568|-"},
        {"the long number's end typed past", false, false, "EditNro", 0, "9", "Rua A|1234567|-"},
        {"the long street typed over", true, true, "EditLogradouro", -1, "Rua Nova",
         "Rua Nova|12|-"},
        {"the long number typed over", false, false, "EditNro", -1, "89", "Rua A|89|-"},
    };
    for (const auto& c : casos) {
        const bool sqlite = testsupport::testEngine() == db::Engine::Sqlite;
        // The street longer than its edit is a case for SQLite alone, so on the other engine these
        // rows are passed over and the rest still run.
        if (c.sqliteOnly && !sqlite)
            continue;
        SCOPED_TRACE(c.nome);
        const bool ruaLonga = c.ruaLonga;
        db::exec(db,
                 QStringLiteral("UPDATE ADMINI.ORGAO SET Logradouro = :L, NrLogradouro = :N, "
                                "Cidade = NULL WHERE CodOrgao = 200"),
                 {{QStringLiteral("L"), ruaLonga ? longa : QStringLiteral("Rua A")},
                  {QStringLiteral("N"), ruaLonga ? 12 : 1234567}});
        TFormProgramaPG* janela = abre(1);
        ASSERT_NE(janela, nullptr);
        mostra(janela, "TabSheetEnd");
        // The box shows the stored value whole, even where it is longer than the edit would let a
        // person type.
        EXPECT_EQ(
            filho<QLineEdit>(janela, ruaLonga ? "EditLogradouro" : "EditNro")->text().toStdString(),
            (ruaLonga ? longa : QStringLiteral("1234567")).toStdString());
        novasMensagens();
        aciona("ActionAlterar");
        auto* edit = filho<QLineEdit>(janela, c.edit);
        testsupport::foca(edit);
        // A negative count selects the whole text, so that what is typed next replaces it; for the
        // empty city this selects nothing.
        if (c.apagadas < 0) {
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        } else {
            QTest::keyClick(edit, Qt::Key_End);
            for (int i = 0; i < c.apagadas; ++i)
                QTest::keyClick(edit, Qt::Key_Backspace);
        }
        testsupport::digita(edit, u8(c.texto));
        // Saves through the toolbar while the edit still has the focus, so the last text typed
        // must be taken without leaving the box first.
        testsupport::salvaPor(*principal, testsupport::ViaSalvar::Barra);
        settle();
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        // The number is cast to text because the three columns are joined in one string, in the
        // order of the expected values.
        EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT Logradouro || '|' || "
                                                     "CAST(NrLogradouro AS VARCHAR(12)) || '|' || "
                                                     "COALESCE(Cidade, '-') FROM ADMINI.ORGAO "
                                                     "WHERE CodOrgao = 200"))
                      .toString()
                      .toStdString(),
                  u8(c.fica).replace(QLatin1Char('*'), longa).toStdString());
        // The save left the window browsing, so it closes without a question and the next case
        // reads the unit again.
        janela->close();
        settle();
    }
}

// Cancelar puts the address back as the unit stores it: a later save with
// nothing typed writes nothing of the cancelled text. After a save another
// desk's change refused, the unit is read again, so the next save compares
// what is stored now.
TEST_F(FormProgramaTest, ACancelledAddressIsNotWrittenByALaterSave)
{
    const struct
    {
        const char* nome;
        // When it is given, this change makes the first save fail; without it there is no first
        // save and the text is just typed and cancelled.
        const char* outraMesa; // before the first save; none: no save
        const char* bairro;    // shown and stored after
    } casos[] = {
        {"typed and cancelled", nullptr, "Trindade"},
        {"refused and cancelled", "UPDATE ADMINI.ORGAO SET Bairro = 'Centro' WHERE CodOrgao = 200",
         "Centro"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both rounds start from the same address, as the second one changes the district from
        // outside.
        db::exec(db, QStringLiteral("UPDATE ADMINI.ORGAO SET Bairro = 'Trindade', Cidade = "
                                    "'Lages' WHERE CodOrgao = 200"));
        TFormProgramaPG* janela = abre(1);
        ASSERT_NE(janela, nullptr);
        mostra(janela, "TabSheetEnd");
        auto* cidade = filho<QLineEdit>(janela, "EditCidade");
        auto* bairro = filho<QLineEdit>(janela, "EditBairro");
        novasMensagens();
        aciona("ActionAlterar");
        testsupport::digitaSobre(cidade, u8("Goiânia"));
        // The typed city and the other desk's district are different columns, and the save is
        // still refused as a whole, leaving the window editing.
        if (c.outraMesa) {
            db::exec(db, QString::fromUtf8(c.outraMesa));
            testsupport::salvaPor(*principal, testsupport::ViaSalvar::Barra);
            settle();
            EXPECT_EQ(novasMensagens(), QStringList{u8("O registro foi alterado ou excluído por "
                                                       "outro usuário; nenhuma linha foi afetada "
                                                       "pela alteração.")});
            ASSERT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
        }
        aciona("ActionCancelar");
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        // The city goes back to what is stored, not to the typed Goiânia.
        EXPECT_EQ(cidade->text(), u8("Lages"));
        // In the second case the box must show Centro, a value the window had not read when the
        // edit began, so the cancel has to read the unit again.
        EXPECT_EQ(bairro->text(), u8(c.bairro));
        aciona("ActionAlterar");
        // Nothing was typed since the cancel. The save must find the unit as it was just read and
        // raise no refusal, even in the second case.
        testsupport::salvaPor(*principal, testsupport::ViaSalvar::Barra);
        settle();
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        // The city is Lages in both cases; the cancelled Goiânia must not have been kept anywhere
        // that a later save writes from.
        EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT Bairro || '|' || Cidade FROM "
                                                     "ADMINI.ORGAO WHERE CodOrgao = 200"))
                      .toString(),
                  u8(c.bairro) + u8("|Lages"));
        janela->close();
        settle();
    }
}

// The session ends at the first reading after the commit of the address or
// of a new program (the unit and the area picked in their dialogs): it is
// stored once, the person reads that it was saved and not to save again, and
// the window browses it with its area tree read again, so that Alterar and
// Salvar of a small change store that change.
TEST_F(FormProgramaTest, ASessionLostAfterTheCommitIsToldAsASaveStored)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    db::exec(db, QStringLiteral("UPDATE ADMINI.ORGAO SET Bairro = 'Trindade', Cidade = 'Lages' "
                                "WHERE CodOrgao = 200"));
    // Kept before the session is cut, to compare with the unit box of the new program afterwards.
    const QString letras = nomeOrgao(212);
    // What the save reads first after its commit: the program and its unit
    // again, or the tree's areas.
    cortaAposGravar(QStringLiteral("ORGAO"));
    cortaAposGravar(QStringLiteral("AREACONCENTRACAO"));
    const struct
    {
        const char* nome;
        // Opens the window, fills it and returns it ready to be saved. The functions hold
        // references to locals of this test, which is fine because they run inside it.
        std::function<TFormProgramaPG*()> preenche;
        const char* gravado; // counts the saved row; once it is 1, the session is cut
        const char* aba;
        const char* mostrado; // the box that shows it and its text
        QString texto;
        const char* barra;
        const char* depois; // the box of the next change and its text
        const char* digitado;
        const char* alterado; // counts the rows that hold the next change
        int areas;            // in the tree
    } casos[] = {
        {"the address",
         [&] {
             TFormProgramaPG* janela = abre(1);
             mostra(janela, "TabSheetEnd");
             aciona("ActionAlterar");
             testsupport::digitaSobre(filho<QLineEdit>(janela, "EditCidade"), u8("Goiânia"));
             return janela;
         },
         "SELECT COUNT(*) FROM ADMINI.ORGAO_GUARDADA WHERE CodOrgao = 200 AND Cidade = "
         "'Goiânia'",
         "TabSheetEnd", "EditCidade", u8("Goiânia"), "01100", "EditBairro", "Centro",
         "SELECT COUNT(*) FROM ADMINI.ORGAO WHERE CodOrgao = 200 AND Bairro = 'Centro' AND "
         "Cidade = 'Goiânia'",
         2},
        {"a new program",
         [&] {
             TFormProgramaPG* janela = abre(0, true);
             escolheUnidadePelosDialogos(*dialogos, janela, 212);
             return janela;
         },
         "SELECT COUNT(*) FROM PROGRAMAPG WHERE CodOrgao = 212", "TabSheetIdent", "EditOrgao",
         letras, "11100", "EditHomePage", "https://pos.exemplo/letras",
         "SELECT COUNT(*) FROM PROGRAMAPG WHERE CodOrgao = 212 AND HomePage = "
         "'https://pos.exemplo/letras'",
         0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TFormProgramaPG* janela = c.preenche();
        ASSERT_NE(janela, nullptr);
        // Fillings may leave texts behind, so the recorder is emptied before the save that is
        // judged.
        novasMensagens();
        // Set after the filling and before the save: the condition turns true once the saved row
        // can be counted, so the cut cannot fall before the commit.
        cortaQuando(QStringLiteral("SELECT (%1) > 0").arg(u8(c.gravado)));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{janelatest::kSalvoSemAtualizar});
        // One row, so the change was stored, and it was not stored a second time after the
        // connection came back.
        EXPECT_EQ(count(u8(c.gravado)), 1);
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        EXPECT_FALSE(janela->IncluindoMestre());
        // The window stays on the page where the person was working, although its data was read
        // again.
        EXPECT_EQ(abas(janela)->currentWidget(), filho(janela, c.aba));
        EXPECT_EQ(filho<QLineEdit>(janela, c.mostrado)->text(), c.texto);
        EXPECT_EQ(barra(), QLatin1String(c.barra));
        // The tree and its areas read again.
        EXPECT_TRUE(janela->Dados().QueryAreaConcentracao.isActive());
        // Program 1 has two areas in the demonstration data and the new program has none, so an
        // empty tree is right just for the second case; the check above it tells an empty result
        // from a list left closed.
        EXPECT_EQ(filho<QTreeWidget>(janela, "TreeViewArea")->topLevelItemCount(), c.areas);

        // A second, small change over the restored session, to prove that the window works on rows
        // it has read again.
        aciona("ActionAlterar");
        ASSERT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
        testsupport::digitaSobre(filho<QLineEdit>(janela, c.depois), u8(c.digitado));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        // For the address the condition also asks for the city of the first save, so the second
        // save must not have lost it.
        EXPECT_EQ(count(u8(c.alterado)), 1);
        EXPECT_EQ(count(u8(c.gravado)), 1);
        janela->close();
        settle();
    }
}

// Lines and projects are entered in the research windows: until those are
// registered, Novo and Alterar on their tabs stay off.
TEST_F(FormProgramaTest, LinesAndProjectsTabsOfferOnlyWhatTheResearchWindowsOpen)
{
    for (const bool registradas : {false, true}) {
        SCOPED_TRACE(registradas ? "registered" : "none");
        // Left empty in the first round, which is the state with no research window registered.
        cursos::AberturaPesquisa a;
        if (registradas) {
            // The functions do nothing: the tabs look at whether an opener is there, and this test
            // does not call it.
            a.Linha = [](const cursos::AberturaLinha&) {};
            a.ProjPesq = [](const cursos::AberturaProjeto&) {};
        }
        // Registered before the window opens, so that its tabs find the openers from the start.
        cursos::RegistraAberturaPesquisa(a);
        TFormProgramaPG* janela = abre(1);
        ASSERT_NE(janela, nullptr);
        for (const char* aba : {"pg0045", "pg0047"}) {
            SCOPED_TRACE(aba);
            mostra(janela, aba);
            EXPECT_EQ(habilitada("ActionNovo"), registradas);
            EXPECT_EQ(habilitada("ActionAlterar"), registradas);
        }
        janela->close();
        settle();
    }
}

TEST_F(FormProgramaTest, TreeItemsOpenTheResearchWindows)
{
    // Without the research windows the items stay disabled.
    TFormProgramaPG* janela = abre(1);
    ASSERT_NE(janela, nullptr);
    mostra(janela, "pg0030");
    auto* arvore = filho<QTreeWidget>(janela, "TreeViewArea");
    ASSERT_GT(arvore->topLevelItemCount(), 0);
    arvore->setCurrentItem(arvore->topLevelItem(0));
    // An area is selected, which would allow a new line, so the item can be off just for lack of
    // the window to open.
    EXPECT_FALSE(janela->IncluirLInha1()->isEnabled());

    QList<cursos::AberturaLinha> linhas;
    QList<cursos::AberturaProjeto> projetos;
    // Each opener stores the request it gets, so the test can read the values passed. They refer
    // to lists declared in this test, and the fixture empties the registration at its end.
    cursos::RegistraAberturaPesquisa(
        {.Linha = [&](const cursos::AberturaLinha& l) { linhas << l; },
         .ProjPesq = [&](const cursos::AberturaProjeto& p) { projetos << p; },
         .Projeto = {}});
    // Opened again after the registration, and the tree is looked up anew, since the earlier one
    // belongs to the earlier window.
    janela = abre(1);
    ASSERT_NE(janela, nullptr);
    mostra(janela, "pg0030");
    arvore = filho<QTreeWidget>(janela, "TreeViewArea");
    QTreeWidgetItem* area = arvore->topLevelItem(0);
    arvore->setCurrentItem(area);
    // On an area the person may add a line but not a project, which needs a line above it.
    EXPECT_TRUE(janela->IncluirLInha1()->isEnabled());
    EXPECT_FALSE(janela->IncluirProjeto1()->isEnabled());
    janela->IncluirLInha1()->trigger();
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].ModoAbertura, 1);
    // The new line gets the program, the unit and its name, and the area on which the person
    // stood; these are what the research window needs to fill in by itself.
    EXPECT_EQ(linhas[0].CodProgramaNovaLinha, 1);
    EXPECT_EQ(linhas[0].CodOrgao, 200);
    EXPECT_EQ(linhas[0].NomeOrgao, nomeOrgao(200));
    // Tree nodes keep the code of their row under Qt::UserRole, and the text is the name that is
    // shown.
    EXPECT_EQ(linhas[0].CodAreaConcentracao, area->data(0, Qt::UserRole).toLongLong());
    EXPECT_EQ(linhas[0].NomeAreaConcentracao, area->text(0));

    area->setExpanded(true);
    ASSERT_GT(area->childCount(), 0);
    QTreeWidgetItem* linha = area->child(0);
    arvore->setCurrentItem(linha);
    // On a line the two items change places: a project may be added and a line may not.
    EXPECT_FALSE(janela->IncluirLInha1()->isEnabled());
    EXPECT_TRUE(janela->IncluirProjeto1()->isEnabled());
    janela->IncluirProjeto1()->trigger();
    ASSERT_EQ(projetos.size(), 1);
    EXPECT_EQ(projetos[0].ModoAbertura, 1);
    EXPECT_EQ(projetos[0].CodPrograma, 1);
    EXPECT_EQ(projetos[0].CodOrgao, 200);
    // The code and name of the line come from the selected node, while program and unit are those
    // of the window.
    EXPECT_EQ(projetos[0].CodLinha, linha->data(0, Qt::UserRole).toLongLong());
    EXPECT_EQ(projetos[0].NomeLinhaPesquisa, linha->text(0));

    // A project node opens neither.
    linha->setExpanded(true);
    ASSERT_GT(linha->childCount(), 0);
    arvore->setCurrentItem(linha->child(0));
    EXPECT_FALSE(janela->IncluirLInha1()->isEnabled());
    EXPECT_FALSE(janela->IncluirProjeto1()->isEnabled());
}

TEST_F(FormProgramaTest, ProgramActionListsTheUsersProgramsAndOpensTheChosen)
{
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    // The action is switched on by hand, so the test does not depend on the rights the fixture's
    // user gets at login.
    principal->acao(QStringLiteral("ActionPrograma"))->setEnabled(true);
    // Unit 200 (program 1) by the program right, 201 (program 2) by
    // "gerencia", 202 (program 3) only by another application.
    db::exec(principalDb, QStringLiteral("CREATE TEMP TABLE DIREITOSORGAOPG (CodOrgao INTEGER, "
                                         "Escopo VARCHAR(1), Aplicacao VARCHAR(8))"));
    // Goes through principalDb because a temporary table belongs to the connection that created
    // it; from db it would not be seen.
    for (const auto& [orgao, aplicacao] :
         {std::pair{200, "pg0026"}, std::pair{201, "gerencia"}, std::pair{202, "pg0027"}})
        db::exec(principalDb,
                 QStringLiteral("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) "
                                "VALUES (:O, 'E', :A)"),
                 {{QStringLiteral("O"), orgao}, {QStringLiteral("A"), QLatin1String(aplicacao)}});
    // Counted in the table, so the case of the user with total scope does not fix a number from
    // the demonstration data.
    const int todos = conta(QStringLiteral("SELECT COUNT(*) FROM PROGRAMAPG"));
    const struct
    {
        // A user with total scope finds all the programs. The restricted one finds 2, since unit
        // 202 is held under another application and does not count.
        bool escopoTotal;
        int listados;
        const char* botao; // btOk on program 2, or SBNovo
    } casos[] = {{true, todos, "btOk"}, {false, 2, "btOk"}, {false, 2, "SBNovo"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.botao) + (c.escopoTotal ? " total" : " restrito"));
        principal->usuario.EscopoTotal = c.escopoTotal;
        // Starts at -1, so that a dialog that did not open is not taken for an empty list.
        int listados = -1;
        dialogos->addScript([&](QDialog& d) {
            // A user who sees every unit gets an empty list until he searches.
            if (c.escopoTotal)
                qobject_cast<localiza::TFormLocalizaBD*>(&d)->ListarTodos();
            auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            ASSERT_NE(grade, nullptr);
            db::DataSet& q = *grade->dataSource()->dataSet();
            listados = q.recordCount();
            // Gives the dialog a size and lets it be laid out, because the click below needs the
            // row's position on the screen.
            d.resize(800, 600);
            QApplication::processEvents();
            int linha = -1;
            // Looks for program 2 by its code, without relying on the order of the list; a row not
            // found stays at -1 and stops the script.
            for (int r = 0; r < listados; ++r)
                if (q.valueAt(r, q.fieldIndex(QStringLiteral("CodPrograma"))).toLongLong() == 2)
                    linha = r;
            ASSERT_GE(linha, 0);
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                              grade->visualRect(grade->model()->index(linha, 0)).center());
            auto* botao = d.findChild<QPushButton*>(QLatin1String(c.botao));
            ASSERT_NE(botao, nullptr);
            ASSERT_TRUE(botao->isEnabled());
            // The script ends on this button and does not close the dialog itself, so the button
            // has to do that.
            botao->click();
        });
        aciona("ActionPrograma");
        EXPECT_EQ(listados, c.listados);
        auto* janela = qobject_cast<TFormProgramaPG*>(ativa());
        // The texts are added to the failure, since a refusal shown in a box would otherwise leave
        // no trace of why no window opened.
        ASSERT_NE(janela, nullptr) << novasMensagens().join(QLatin1Char('|')).toStdString();
        const bool novo = QLatin1String(c.botao) == QLatin1String("SBNovo");
        EXPECT_EQ(janela->IncluindoMestre(), novo);
        // A new program has the plain caption; a chosen one has the name of unit 201, to which
        // program 2 belongs.
        EXPECT_EQ(janela->windowTitle(),
                  novo ? u8("Programa de Pós-Graduação - ") : nomeOrgao(201));
        // One program window at a time.
        EXPECT_EQ(principal->mdiArea()->subWindowList().size(), 1);
    }
}

TEST_F(FormProgramaTest, NewEvaluationThroughTheWindowIsCapesByYears)
{
    // The demonstration program 1 was evaluated for 2013-2016 and 2017-2020.
    const struct
    {
        // Against the stored 2013-2016 and 2017-2020, the period 2015-2018 crosses both. The years
        // 2021-2024 follow right after the last one and are accepted.
        int inicio;
        int fim; // 0: the end-year box left empty
        const char* mensagem;
    } casos[] = {{2015, 2018, "Período inválido! Não é permitido intercalar períodos!"},
                 {2021, 0, "Campo Ano Fim deve ser preenchido!"},
                 {2021, 2024, nullptr}};
    TFormProgramaPG* janela = abre(1);
    ASSERT_NE(janela, nullptr);
    mostra(janela, "pg0055");
    {
        // The grid shows the evaluation columns under their titles.
        auto* grade = filho<ui::DBGrid>(janela, "GridAvaliacao");
        QStringList titulos;
        // Goes by position on the screen and turns it into the model's column, so a changed order
        // of the columns is noticed too; hidden columns are left out.
        for (int v = 0; v < grade->model()->columnCount(); ++v) {
            const int c = grade->horizontalHeader()->logicalIndex(v);
            if (!grade->isColumnHidden(c))
                titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
        }
        EXPECT_EQ(titulos, (QStringList{u8("Conceito"), u8("Órgão avaliador"),
                                        u8("Início de Validade"), u8("Fim de Validade")}));
    }
    db::DataSet& avaliacoes = janela->Dados().QueryAvaliacaoProgramaPG;
    const QString total =
        QStringLiteral("SELECT COUNT(*) FROM HISTORICOAVALIAPROGRAMAPG WHERE CodPrograma = 1");
    for (const auto& c : casos) {
        // Gives the trace one readable number: 2015 and 2018 make 20152018, and the case without
        // an end year makes 20210000.
        SCOPED_TRACE(c.inicio * 10000 + c.fim);
        const int antes = conta(total);
        aciona("ActionNovo");
        ASSERT_EQ(avaliacoes.state(), db::DataSetState::Insert);
        // A new evaluation is by years, so the panel shown is the one with the year boxes. The
        // question is put relative to the window and does not depend on the window itself being on
        // the screen.
        EXPECT_TRUE(filho(janela, "Panel2")->isVisibleTo(janela));
        EXPECT_FALSE(filho(janela, "Panel1")->isVisibleTo(janela));
        EXPECT_EQ(filho<QLineEdit>(janela, "EditOrgaoAvaliador")->text(), nomeOrgao(727));
        EXPECT_TRUE(filho<QLineEdit>(janela, "ComboAnoInicio")->text().isEmpty());
        // Sets the year through the window's own method, the result of a picker without its
        // dialog; the pickers have a test of their own.
        janela->EscolheAnoInicio(c.inicio);
        if (c.fim)
            janela->EscolheAnoFim(c.fim);
        avaliacoes.field(QStringLiteral("Conceito")).setValue(QStringLiteral("7"));
        novasMensagens();
        aciona("ActionSalvar");
        if (c.mensagem) {
            EXPECT_EQ(novasMensagens(), QStringList{u8(c.mensagem)});
            EXPECT_EQ(conta(total), antes);
            // Refused rows stay in insertion, so this ends it before the next case starts with
            // Novo.
            aciona("ActionCancelar");
            continue;
        }
        EXPECT_TRUE(novasMensagens().isEmpty());
        // Conceito 7 is what this test gives its evaluation, and the single row found shows that
        // no other one of the program has it.
        const db::RowSet nova = db::select(
            db, QStringLiteral("SELECT DataInicioConceito, DataFimConceito, CodOrgao FROM "
                               "HISTORICOAVALIAPROGRAMAPG WHERE CodPrograma = 1 AND Conceito "
                               "= '7'"));
        ASSERT_EQ(nova.size(), 1);
        EXPECT_EQ(nova.date(0, QStringLiteral("DataInicioConceito")), QDate(2021, 1, 1));
        EXPECT_EQ(nova.date(0, QStringLiteral("DataFimConceito")), QDate(2024, 12, 31));
        EXPECT_EQ(nova.integer(0, QStringLiteral("CodOrgao")), 727);
    }
}

// The years of an evaluation by years are the row's as stored whenever the
// window browses: after Cancelar of a year chosen or of a new evaluation,
// and on a row reached by the keyboard. Alterar and Salvar with nothing
// chosen then leave the row as stored.
TEST_F(FormProgramaTest, EvaluationYearsFollowTheRowAsStored)
{
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    // The demonstration program 1 was evaluated for 2013-2016 and 2017-2020.
    enum class Passo { AnoEscolhido, NovaCancelada, Teclado };
    const struct
    {
        const char* nome;
        // Three ways in which the year boxes could stop matching the row; the same checks follow
        // after each.
        Passo passo;
    } casos[] = {{"a year chosen and cancelled", Passo::AnoEscolhido},
                 {"a new evaluation cancelled", Passo::NovaCancelada},
                 {"the row reached by the keyboard", Passo::Teclado}};
    const QString anos =
        QStringLiteral("SELECT DataInicioConceito, DataFimConceito FROM HISTORICOAVALIAPROGRAMAPG "
                       "WHERE CodPrograma = 1 ORDER BY DataInicioConceito");
    // Reads the periods as texts such as 2013-01-01..2016-12-31, ordered by start, so the state
    // before and after compares as one list.
    const auto guardados = [&] {
        const db::RowSet r = db::select(db, anos);
        QStringList lidos;
        for (int i = 0; i < r.size(); ++i)
            lidos << r.date(i, QStringLiteral("DataInicioConceito")).toString(Qt::ISODate) +
                         QStringLiteral("..") +
                         r.date(i, QStringLiteral("DataFimConceito")).toString(Qt::ISODate);
        return lidos;
    };
    const QStringList antes = guardados();
    ASSERT_EQ(antes, (QStringList{u8("2013-01-01..2016-12-31"), u8("2017-01-01..2020-12-31")}));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TFormProgramaPG* janela = abre(1);
        ASSERT_NE(janela, nullptr);
        mostra(janela, "pg0055");
        auto* grade = filho<ui::DBGrid>(janela, "GridAvaliacao");
        db::DataSet& avaliacoes = janela->Dados().QueryAvaliacaoProgramaPG;
        // Finds a row by the year its period starts, since the order of the list is not assumed;
        // -1 when no row has it.
        const auto linhaDe = [&](int ano) {
            const int inicio = avaliacoes.fieldIndex(QStringLiteral("DataInicioConceito"));
            for (int r = 0; r < grade->model()->rowCount(); ++r)
                if (avaliacoes.valueAt(r, inicio).toDate().year() == ano)
                    return r;
            return -1;
        };
        // Clicks the row in its first column that is not hidden, as a hidden one has no area to
        // click. Records are counted from 1 and rows from 0, hence the subtraction. The ASSERTs
        // leave just this function, not the test.
        const auto clica = [&](int ano) {
            const int r = linhaDe(ano);
            ASSERT_GE(r, 0) << ano;
            int coluna = 0;
            while (grade->isColumnHidden(coluna))
                ++coluna;
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                              grade->visualRect(grade->model()->index(r, coluna)).center());
            settle();
            ASSERT_EQ(avaliacoes.recNo() - 1, r);
        };
        auto* inicio = filho<QLineEdit>(janela, "ComboAnoInicio");
        auto* fim = filho<QLineEdit>(janela, "ComboAnoFim");
        // Starts on the other row and reaches 2017 by an arrow key, so the boxes must follow a
        // move made without the mouse.
        if (c.passo == Passo::Teclado) {
            clica(2013);
            EXPECT_EQ(inicio->text(), QStringLiteral("2013"));
            const int de = linhaDe(2013);
            const int para = linhaDe(2017);
            testsupport::foca(grade);
            // The direction comes from the two positions, so the test holds whether the list is in
            // rising or falling order.
            QTest::keyClick(grade, para > de ? Qt::Key_Down : Qt::Key_Up);
            settle();
            ASSERT_EQ(avaliacoes.recNo() - 1, para);
        } else {
            clica(2017);
        }
        novasMensagens();
        if (c.passo == Passo::AnoEscolhido) {
            aciona("ActionAlterar");
            dialogos->addScript(
                [](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("AnoPeriodo"), 2024); });
            // The year is chosen in the picker during an edit and is shown at once; the cancel
            // that follows must take it back to 2020.
            filho<QAbstractButton>(janela, "BotaoAnoFim")->click();
            settle();
            voltaDoDialogo();
            EXPECT_EQ(fim->text(), QStringLiteral("2024"));
            aciona("ActionCancelar");
        } else if (c.passo == Passo::NovaCancelada) {
            aciona("ActionNovo");
            // A new evaluation empties the boxes, and cancelling it has to fill them again from
            // the row.
            EXPECT_TRUE(inicio->text().isEmpty());
            aciona("ActionCancelar");
        }
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        EXPECT_EQ(inicio->text(), QStringLiteral("2017"));
        EXPECT_EQ(fim->text(), QStringLiteral("2020"));
        // Edits and saves without a choice: years left over from the cancelled step would now be
        // written to the row.
        aciona("ActionAlterar");
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        EXPECT_EQ(guardados(), antes);
        janela->close();
        settle();
    }
}

// The year pickers as a person uses them: each is a dialog over the main
// window, which is active again once it is gone.
TEST_F(FormProgramaTest, CapesEvaluationByYearsThroughThePickers)
{
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    TFormProgramaPG* janela = abre(1);
    ASSERT_NE(janela, nullptr);
    mostra(janela, "pg0055");
    aciona("ActionNovo");
    // Opens a picker by its button, chooses a year and returns the dialog's title. The script
    // fills the title during the click, while the variable it refers to still exists.
    const auto escolheAno = [&](const char* botao, int ano) {
        QString titulo;
        dialogos->addScript([&](QDialog& d) {
            titulo = d.windowTitle();
            escolheNaPesquisa(d, QStringLiteral("AnoPeriodo"), ano);
        });
        filho<QAbstractButton>(janela, botao)->click();
        settle();
        // A script still waiting would mean that the button opened no dialog, and the next dialog
        // would then take it.
        EXPECT_EQ(dialogos->pendingScripts(), 0) << botao;
        voltaDoDialogo();
        return titulo;
    };
    novasMensagens();
    EXPECT_EQ(escolheAno("BotaoAnoInicio", 2021), QStringLiteral("Selecione"));
    EXPECT_EQ(filho<QLineEdit>(janela, "ComboAnoInicio")->text(), QStringLiteral("2021"));
    escolheAno("BotaoAnoFim", 2024);
    // Asked again after the second picker, because choosing the end must not clear or change the
    // start.
    EXPECT_EQ(filho<QLineEdit>(janela, "ComboAnoInicio")->text(), QStringLiteral("2021"));
    EXPECT_EQ(filho<QLineEdit>(janela, "ComboAnoFim")->text(), QStringLiteral("2024"));
    // Typed at the keyboard in the control itself, not set in the field as the previous tests do.
    QTest::keyClicks(filho(janela, "EditConceito"), QStringLiteral("7"));
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    const db::RowSet nova = db::select(
        db, QStringLiteral("SELECT DataInicioConceito, DataFimConceito FROM "
                           "HISTORICOAVALIAPROGRAMAPG WHERE CodPrograma = 1 AND Conceito = '7'"));
    ASSERT_EQ(nova.size(), 1);
    EXPECT_EQ(nova.date(0, QStringLiteral("DataInicioConceito")), QDate(2021, 1, 1));
    EXPECT_EQ(nova.date(0, QStringLiteral("DataFimConceito")), QDate(2024, 12, 31));
    // Back on the saved row, the boxes show its years.
    EXPECT_EQ(filho<QLineEdit>(janela, "ComboAnoInicio")->text(), QStringLiteral("2021"));
    EXPECT_EQ(filho<QLineEdit>(janela, "ComboAnoFim")->text(), QStringLiteral("2024"));
}

TEST_F(FormProgramaTest, NewAreaThroughTheWindowChecksDatesAndEntersTheTree)
{
    // A date with an empty time, which QDateTime takes as midnight.
    const auto dia = [](int a, int m, int d) { return QVariant(QDateTime(QDate(a, m, d), {})); };
    // A null that has the date and time type, for the boxes left empty.
    const QVariant nenhum(QMetaType(QMetaType::QDateTime));
    const struct
    {
        QVariant inicio;
        QVariant fim;
        const char* mensagem;
    } casos[] = {
        {nenhum, nenhum, "Data de Início é campo obrigatório!"},
        {dia(2010, 3, 1), dia(2009, 3, 1),
         "Data de Fim deve ser maior que Data de Início! "
         "Verifique."},
        {dia(2010, 3, 1), nenhum, nullptr},
    };
    TFormProgramaPG* janela = abre(1);
    ASSERT_NE(janela, nullptr);
    mostra(janela, "pg0030");
    auto* arvore = filho<QTreeWidget>(janela, "TreeViewArea");
    db::DataSet& areas = janela->Dados().QueryAreaConcentracao;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem ? c.mensagem : "ok");
        aciona("ActionNovo");
        ASSERT_EQ(areas.state(), db::DataSetState::Insert);
        // While an area is being inserted the person cannot move to another one through the tree.
        EXPECT_FALSE(arvore->isEnabled());
        areas.field(QStringLiteral("NomeAreaConcentracao")).setValue(u8("Topologia"));
        areas.field(QStringLiteral("DataInicio")).setValue(c.inicio);
        areas.field(QStringLiteral("DataFim")).setValue(c.fim);
        novasMensagens();
        aciona("ActionSalvar");
        if (c.mensagem) {
            EXPECT_EQ(novasMensagens(), QStringList{u8(c.mensagem)});
            // After the refusal the row is still there to be corrected, so the test has to cancel
            // it before the next Novo.
            EXPECT_EQ(areas.state(), db::DataSetState::Insert);
            aciona("ActionCancelar");
            continue;
        }
        // The third area of the program, in the tree at once.
        EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT CodCAPES FROM AREACONCENTRACAO "
                                                     "WHERE CodPrograma = 1 AND "
                                                     "NomeAreaConcentracao = 'Topologia'"))
                      .toString(),
                  QStringLiteral("3"));
        // The save gives the tree back, already with the new node, without the window being opened
        // again.
        EXPECT_TRUE(arvore->isEnabled());
        ASSERT_EQ(arvore->topLevelItemCount(), 3);
        EXPECT_EQ(arvore->findItems(u8("Topologia"), Qt::MatchExactly).size(), 1);
    }
}

TEST_F(FormProgramaTest, CurrentOrClosedLinesAndProjects)
{
    TFormProgramaPG* janela = abre(1);
    ASSERT_NE(janela, nullptr);
    const struct
    {
        // The closed ones come first in each pair, since the window opens with the current ones:
        // every choice then changes the list and cannot pass by leaving it alone.
        const char* aba;
        const char* opcao;
        db::DataSet* lista;
        QString contagem;
    } casos[] = {
        {"pg0045", "RadioLinhasEncerradas", &janela->Dados().QueryProgramaLinha,
         QStringLiteral("SELECT COUNT(*) FROM LINHAPESQUISA WHERE CodPrograma = 1 AND DataFim "
                        "IS NOT NULL")},
        {"pg0045", "RadioLinhasAtuais", &janela->Dados().QueryProgramaLinha,
         QStringLiteral("SELECT COUNT(*) FROM LINHAPESQUISA WHERE CodPrograma = 1 AND DataFim "
                        "IS NULL")},
        {"pg0047", "RadioProjetosEncerrados", &janela->Dados().QueryProgramaProjeto,
         QStringLiteral("SELECT COUNT(*) FROM PROJETOPESQUISA WHERE LocalOrigem = 200 AND "
                        "DataFim IS NOT NULL")},
        {"pg0047", "RadioProjetosAtuais", &janela->Dados().QueryProgramaProjeto,
         QStringLiteral("SELECT COUNT(*) FROM PROJETOPESQUISA WHERE LocalOrigem = 200 AND "
                        "DataFim IS NULL")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.opcao);
        mostra(janela, c.aba);
        filho<QRadioButton>(janela, c.opcao)->setChecked(true);
        settle();
        const int esperado = conta(c.contagem);
        // A zero on both sides would match without proving anything, so the data must have rows of
        // this kind.
        EXPECT_GT(esperado, 0);
        EXPECT_EQ(c.lista->recordCount(), esperado);
    }
}

TEST_F(FormProgramaTest, AssociatedUnitProposesTheUnitsLifeAndChecksDates)
{
    db::exec(db,
             QStringLiteral("UPDATE ADMINI.ORGAOQORVA SET DataCriacaoOrgao = :D WHERE "
                            "CodOrgao = 200"),
             {{QStringLiteral("D"), QDate(2001, 5, 10)}});
    // Without a time, as in the column, so that it compares equal to the start proposed further
    // down.
    const QVariant criacao(QDateTime(QDate(2001, 5, 10), {}));
    const struct
    {
        // The first case chooses no unit, the second ends in 2000, before the proposed start of
        // 2001-05-10, and the third leaves the end open and is saved.
        int unidade; // 0: none chosen
        QVariant fim;
        const char* mensagem;
    } casos[] = {
        {0, {}, "O campo Unidades Vinculadas é obrigatório!"},
        {130, QDateTime(QDate(2000, 1, 1), {}),
         "Data de término não pode ser anterior à data de início!"},
        {130, {}, nullptr},
    };
    TFormProgramaPG* janela = abre(1);
    ASSERT_NE(janela, nullptr);
    mostra(janela, "pg0046");
    db::DataSet& unidades = janela->Dados().QueryOrgaoAssociado;
    const QString vinculo = QStringLiteral("SELECT COUNT(*) FROM ORGAOASSOCIADO WHERE "
                                           "CodPrograma = 1 AND CodOrgao = 130");
    // Unit 130 must not be linked to the program already, or the counts below would say nothing
    // about this save.
    ASSERT_EQ(conta(vinculo), 0);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem ? c.mensagem : "ok");
        aciona("ActionNovo");
        ASSERT_EQ(unidades.state(), db::DataSetState::Insert);
        EXPECT_EQ(unidades.field(QStringLiteral("CodPrograma")).asInteger(), 1);
        if (c.unidade) {
            janela->EscolheOrgaoAssociado(c.unidade, nomeOrgao(c.unidade));
            // The proposed start is the date written above for unit 200, the program's own,
            // although the unit being linked is 130.
            EXPECT_EQ(unidades.field(QStringLiteral("DataInicio")).value().toDateTime(),
                      criacao.toDateTime());
        }
        // An empty QVariant leaves the field untouched, so the case without an end date does not
        // write to it.
        if (c.fim.isValid())
            unidades.field(QStringLiteral("DataFim")).setValue(c.fim);
        novasMensagens();
        aciona("ActionSalvar");
        if (c.mensagem) {
            EXPECT_EQ(novasMensagens(), QStringList{u8(c.mensagem)});
            // Checked on the table as well as by the message: a refused link must not be stored.
            EXPECT_EQ(conta(vinculo), 0);
            aciona("ActionCancelar");
        } else {
            EXPECT_TRUE(novasMensagens().isEmpty());
            EXPECT_EQ(conta(vinculo), 1);
        }
    }
}

TEST_F(FormProgramaTest, ApprovalIndexAsksForEachKeyFieldAndTheValue)
{
    // Taken from the stored periods, so that it exists in the table; the last count looks for the
    // index that starts in it.
    const qlonglong periodo =
        db::selectValue(db, QStringLiteral("SELECT MAX(CodPeriodoLetivo) FROM PERIODOLETIVO "
                                           "WHERE CodPeriodoLetivo <> 2025012"))
            .toLongLong();
    TFormProgramaPG* janela = abre(1);
    ASSERT_NE(janela, nullptr);
    mostra(janela, "pg0238");
    db::DataSet& indices = janela->Dados().QueryAproveitamento;
    aciona("ActionNovo");
    ASSERT_EQ(indices.state(), db::DataSetState::Insert);
    EXPECT_EQ(indices.field(QStringLiteral("CodOrgao")).asInteger(), 200);
    // Each save names the first field still missing; the one after fills it.
    const struct
    {
        // The order is that of the window's own checks: grade, type of index, first period, value.
        // A field filled too early would skip the message that its round waits for.
        const char* falta;
        std::function<void()> preenche;
    } passos[] = {
        {"Selecione um Conceito!",
         [&] { indices.field(QStringLiteral("Conceito")).setValue(QStringLiteral("B")); }},
        {"Selecione um Tipo de Indice!",
         [&] { indices.field(QStringLiteral("TipoIndiceAproveitamento")).setValue(1); }},
        {"Selecione um Período de Início!",
         [&] { janela->EscolhePeriodo(1, periodo, QStringLiteral("ultimo")); }},
        {"Entre com um Valor!", [&] { indices.field(QStringLiteral("Valor")).setValue(3.5); }},
    };
    const QString gravados = QStringLiteral("SELECT COUNT(*) FROM INDICEAPROVEITAMENTOPG WHERE "
                                            "CodOrgao = 200 AND PeriodoLetivoInicio = :P");
    for (const auto& p : passos) {
        SCOPED_TRACE(p.falta);
        novasMensagens();
        // The save is tried before the field is filled, so four saves are refused and the fifth,
        // after the loop, finds nothing left to ask.
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{u8(p.falta)});
        // The row survives each refusal with what was filled so far, which is what lets the rounds
        // build on one another.
        EXPECT_EQ(indices.state(), db::DataSetState::Insert);
        p.preenche();
    }
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    // One row for the unit and the period, so none of the refused attempts reached the table.
    EXPECT_EQ(conta(gravados, {{QStringLiteral("P"), periodo}}), 1);
}

TEST_F(FormProgramaTest, AnIndexBeingEditedHoldsTheSubTabButNotTheProgramsTab)
{
    TFormProgramaPG* janela = abre(1);
    ASSERT_NE(janela, nullptr);
    mostra(janela, "pg0238");
    auto* subAbas = filho<QTabWidget>(janela, "PageControl1");
    ASSERT_EQ(subAbas->currentWidget(), filho(janela, "TabSheet1"));
    // While browsing, the list is in use and the key boxes are off; the insertion below turns both
    // around.
    EXPECT_TRUE(filho(janela, "DBGrid2")->isEnabled());
    EXPECT_FALSE(filho(janela, "DBComboBox1")->isEnabled());
    aciona("ActionNovo");
    ASSERT_EQ(janela->Dados().QueryAproveitamento.state(), db::DataSetState::Insert);
    // The key of a new index is typed; the list waits.
    EXPECT_FALSE(filho(janela, "DBGrid2")->isEnabled());
    EXPECT_TRUE(filho(janela, "DBComboBox1")->isEnabled());
    novasMensagens();
    QTabBar* barraSub = subAbas->tabBar();
    // A real click on the second inner tab, so the refusal is tested where the person meets it;
    // the page in front must still be the first.
    QTest::mouseClick(barraSub, Qt::LeftButton, {}, barraSub->tabRect(1).center());
    settle();
    EXPECT_EQ(subAbas->currentWidget(), filho(janela, "TabSheet1"));
    EXPECT_EQ(novasMensagens(), QStringList{u8("Não é possível mudar de aba em modo de edição!")});
    // The program's own tabs may be left: only a new program holds them.
    QTabBar* barra = abas(janela)->tabBar();
    // The position is looked up by page, since the place of a tab in the strip is not fixed here.
    // The index stays in insertion while the program's tab changes.
    QTest::mouseClick(barra, Qt::LeftButton, {},
                      barra->tabRect(abas(janela)->indexOf(filho(janela, "pg0055"))).center());
    settle();
    EXPECT_EQ(abas(janela)->currentWidget(), filho(janela, "pg0055"));
    EXPECT_TRUE(novasMensagens().isEmpty());
    // The window identifies itself by the page in front, so the name follows the change just made.
    EXPECT_EQ(janela->IDENTIFICACAO(), QStringLiteral("pg0055"));
    // Drops the index still in insertion through its dataset, so that closing the window in the
    // fixture finds nothing unsaved to ask about.
    janela->Dados().QueryAproveitamento.cancel();
}

} // namespace
