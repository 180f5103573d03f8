/*
 * Drives the postgraduate course window as a person would, through the main window's actions,
 * toolbar, tabs and pickers, then compares the messages shown, the window's state and the rows
 * stored with what each case expects. The fixtures build on one another: the base supplies the
 * main window, the database and the scripted dialogs and messages, and each layer adds the rows
 * its tests need. A dialog's answer has to be queued before the action that opens it, because the
 * script runs while that action is still in progress. Most checks are tables of cases run in a
 * loop within one test, so a case either restores the rows or relies on its place in the order.
 * Some cases change the database behind the window's back, or break the save, to check that
 * nothing is half written.
 */
#include "components/localiza/localizabd.h"
#include "cursos/abagruposcurso.h"
#include "cursos/dadoscurso.h"
#include "cursos/formcursopg.h"
#include "frame/dados.h"
#include "platform/db/querydataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/widgets.h"
#include "schema/demodata.h"
#include "tests/formcurso/cursofixture.h"
#include "tests/support/digita.h"
#include "tests/support/testdatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using cursos::TFormCursoPG;
using cursotest::u8;

// A main window with the course module wired and its data module.
class JanelaCursoTest : public cursotest::JanelaCursoBase
{
protected:
    // The base runs first because it provides the main window used here. The person code 4321 is
    // what the test of a new course later expects in UsuarioUltimaAtu, so the two have to change
    // together. The course action is enabled by hand, so opening the picker does not depend on the
    // user's rights; the rights matter later, when New is pressed.
    void SetUp() override
    {
        JanelaCursoBase::SetUp();
        principal->usuario.CodPessoa = QStringLiteral("4321");
        principal->acao(QStringLiteral("ActionCurso"))->setEnabled(true);
    }
};

// On the units, levels and courses of the period tests: course 1 ("Mestrado
// em Matemática", level "Mestrado Acadêmico") of program 7, which has two areas;
// program 8 has one.
class FormCursoTest : public JanelaCursoTest
{
protected:
    // Order matters: units and courses come first, since the rows below point at course 1 and at
    // programs 7 and 8.
    void SetUp() override
    {
        JanelaCursoTest::SetUp();
        cadastraUnidades();
        cadastraCursos();
        exec(u8("INSERT INTO TIPOSITUACAO (CodTipoSituacao, DenominacaoTipoSituacao) VALUES "
                "('A', 'Ativo')"));
        // Completes course 1 for the window: level 2 is the one shown as "Mestrado Acadêmico" in
        // the titles expected below, and the scope 'U' makes it an internal course, which is why
        // the search for a responsible person is refused for it.
        exec(u8("UPDATE CURSOQORVA SET CodNivelCurso = 2, CodTipoSituacao = 'A', AmbitoCurso = "
                "'U', ModalidadeEnsino = 1 WHERE CodCurso = 1"));
        // The code is built from program and area: program 7 with area 1 gives "C71", area 2 gives
        // "C72", and program 8 with area 1 gives "C81". Later tests compare with these literals.
        // Óptica belongs to program 8 so that a picker that forgot to filter by program would list
        // a third name.
        for (const auto& [programa, area, nome] :
             {std::tuple{7, 1, "Álgebra"}, std::tuple{7, 2, "Análise"}, std::tuple{8, 1, "Óptica"}})
            db::exec(db,
                     u8("INSERT INTO AREACONCENTRACAO (CodPrograma, CodAreaConcentracao, "
                        "NomeAreaConcentracao, CodCAPES) VALUES (:P, :A, :N, :C)"),
                     {{QStringLiteral("P"), programa},
                      {QStringLiteral("A"), area},
                      {QStringLiteral("N"), u8(nome)},
                      {QStringLiteral("C"), QStringLiteral("C%1%2").arg(programa).arg(area)}});
        // Course 1 already has Álgebra, which makes choosing it again the duplicate case and
        // leaves Análise as the one area still free. DataFim stays null, and later counts use a
        // filled DataFim as the sign that an edit was stored.
        db::exec(db,
                 u8("INSERT INTO CONCENTRACAOCURSO (CodCurso, CodPrograma, CodAreaConcentracao, "
                    "DataInicio) VALUES (1, 7, 1, :I)"),
                 {{QStringLiteral("I"), QDateTime(QDate(2015, 3, 1), QTime(0, 0))}});
        // Two units because evaluations take two forms: 727 is entered by years and 500 by dates.
        // The single value bound as :S fills the name, the short name and the query name.
        for (const auto& [codigo, sigla] : {std::pair{727, "CAPES"}, std::pair{500, "CONS"}})
            db::exec(db,
                     u8("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, SiglaOrgao, NomeConsulta, "
                        "CodOrgaoHierarquicamSuperior) VALUES (:C, :S, :S, :S, 1)"),
                     {{QStringLiteral("C"), codigo}, {QStringLiteral("S"), u8(sigla)}});
    }

    // A scripted dialog is shown as a window of its own: the main window is
    // active again once it is gone, as after a modal one.
    void reativa()
    {
        principal->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    }

    // The picker of the main window's action answers with the script.
    TFormCursoPG* aciona(std::function<void(QDialog&)> seletor)
    {
        // The script is queued before the action because the picker opens inside it. The count of
        // pending scripts afterwards has to be zero, which shows that the dialog really opened and
        // used the answer.
        dialogs->addScript(std::move(seletor));
        JanelaTest::aciona("ActionCurso");
        EXPECT_EQ(dialogs->pendingScripts(), 0);
        reativa();
        // Subwindows come in creation order, so the first course window found is the oldest. A
        // test that opens several in turn closes each one before the next call; otherwise it would
        // get the earlier window back.
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* janela = qobject_cast<TFormCursoPG*>(sub->widget()))
                return janela;
        // Null is a regular result and not just an error: a user without the right to add gets no
        // window, and the test of the pickers checks exactly that.
        return nullptr;
    }

    // Opens a stored course by the text of its tree node, such as "Mestrado em Matemática
    // (Mestrado Acadêmico)". The script makes the node current and then confirms, so the window
    // that comes back already shows the course.
    TFormCursoPG* abreCurso(const QString& no)
    {
        return aciona([no](QDialog& d) {
            auto* arvore = ui::requireChild<QTreeWidget>(d, QStringLiteral("TreeViewCurso"));
            // The tree loads each level as it is expanded.
            QTreeWidgetItem* achado = nullptr;
            // Each round searches what is loaded and then expands it, so a top node is found in
            // round one and a node three levels down in round four. The search stops after the
            // round that finds the node, and four rounds also end it when the text is not there.
            for (int nivel = 0; nivel < 4 && !achado; ++nivel) {
                // The list is taken before anything is expanded, so children loaded by the loop
                // below are not visited in this round but in the next one.
                const QList<QTreeWidgetItem*> itens =
                    arvore->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive);
                for (QTreeWidgetItem* it : itens)
                    if (it->text(0) == no)
                        achado = it;
                for (QTreeWidgetItem* it : itens)
                    arvore->expandItem(it);
            }
            // A failed assertion leaves just this lambda, with the dialog not confirmed. The test
            // itself goes on, which is why callers assert on the window returned as well.
            ASSERT_NE(achado, nullptr) << qPrintable(no);
            arvore->setCurrentItem(achado);
            ui::requireChild<QPushButton>(d, QStringLiteral("btConfirma"))->click();
        });
    }

    // The same path as abreCurso, but through the picker's New button: with the right to add, the
    // window comes back already inserting a course.
    TFormCursoPG* abreNovo()
    {
        return aciona([](QDialog& d) {
            ui::requireChild<QPushButton>(d, QStringLiteral("btNovo"))->click();
        });
    }

    // Selects a page by its object name, such as "pg0053". Call it while the window is browsing:
    // with a record in edit the window goes back to the old tab and shows a message.
    static void aba(TFormCursoPG& janela, const char* codigo)
    {
        janela.PageControlCursoPG()->setCurrentWidget(
            ui::requireChild<QWidget>(janela, QLatin1String(codigo)));
        settle();
    }

    // Types over what the box holds, through the support helper. Dates go in as bare digits, so
    // "01032020" stands for 1 March 2020.
    static void digita(TFormCursoPG& janela, const char* controle, const QString& texto)
    {
        testsupport::digitaSobre(ui::requireChild<QLineEdit>(janela, QLatin1String(controle)),
                                 texto);
    }

    // A new course with what the case fills; saved with the toolbar.
    void preencheNovo(TFormCursoPG& janela, const QString& nome, bool programa)
    {
        // The name may be empty and the program left out on purpose, since the validation cases
        // need courses that lack one or the other. Level and program are set by direct calls,
        // which avoids two more pickers here.
        digita(janela, "EditNomeCursoPG", nome);
        janela.EscolheNivel(2, QStringLiteral("Mestrado Acadêmico"));
        if (programa)
            janela.EscolhePrograma(7, 200, u8("Programa de Matemática"));
        // Setting the index in code does not emit activated, which Qt keeps for a choice made by
        // the user, so the signal is emitted by hand. Without it the combo would show a situation
        // that a slot connected to that signal had not heard of.
        auto* situacao = ui::requireChild<QComboBox>(janela, QStringLiteral("ComboSituacao"));
        ASSERT_GT(situacao->count(), 0);
        situacao->setCurrentIndex(0);
        emit situacao->activated(0);
    }

    // Counts by exact name in CURSOQORVA alone; the course's other row, in CURSOPG, has to be
    // checked separately.
    int cursosChamados(const QString& nome)
    {
        return db::selectValue(db, u8("SELECT COUNT(*) FROM CURSOQORVA WHERE NomeCurso = :N"),
                               {{QStringLiteral("N"), nome}})
            .toInt();
    }

    // Runs the search dialog of the window that abre opens: the names it
    // lists, and the row of the name chosen (none: cancelled).
    QStringList pesquisa(TFormCursoPG& janela, const char* dialogo, const char* campo,
                         const QString& escolha, const std::function<void()>& abre)
    {
        // The dialog is looked up before it opens, as a child of the course window, because the
        // script needs its query and receives just the plain QDialog.
        auto* dlg = janela.findChild<localiza::TLocalizaBDDialog*>(QLatin1String(dialogo));
        EXPECT_NE(dlg, nullptr);
        QStringList listados;
        // Capturing by reference works because the script runs inside abre(), while these locals
        // still exist. The names are collected in the query's own order, so the lists the tests
        // expect check the sorting as well as the filter.
        dialogs->addScript([&](QDialog& d) {
            db::DataSet& q = *dlg->Query();
            const int coluna = q.fieldIndex(QLatin1String(campo));
            for (int r = 0; r < q.recordCount(); ++r)
                listados << q.valueAt(r, coluna).toString();
            // An empty choice is tested before locate, so the cursor is not moved for it.
            // Returning without pressing OK is how the search gets cancelled, and a name that is
            // not in the list ends the same way; the list returned is then complete all the same.
            if (escolha.isEmpty() || !q.locate(QLatin1String(campo), escolha))
                return;
            // The button is enabled by hand because click() does nothing on a disabled button, and
            // locate moves the cursor without the person's own typing or clicking.
            auto* ok = ui::requireChild<QPushButton>(d, QStringLiteral("btOk"));
            ok->setEnabled(true);
            ok->click();
        });
        abre();
        settle();
        EXPECT_EQ(dialogs->pendingScripts(), 0);
        reativa();
        return listados;
    }
};

// New is allowed to a manager or to a user with the right to add. The three cases are each one
// alone and then neither, where a message appears and no window opens.
TEST_F(FormCursoTest, PickersNewFollowsTheRightToAdd)
{
    const struct
    {
        bool gerencia;
        bool novo;
        QStringList mensagens;
        bool abre;
    } casos[] = {
        {true, false, {}, true},
        {false, true, {}, true},
        {false, false, {u8("Usuário sem permissão para essa operação!")}, false},
    };
    // Taken once before the loop: every case ends with nothing stored, so the same number has to
    // hold throughout.
    const int antes = count(u8("SELECT COUNT(*) FROM CURSOQORVA"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.gerencia ? "gerencia" : (c.novo ? "novo" : "sem novo"));
        principal->usuario.Gerencia = c.gerencia;
        // Just the first flag of the permission varies; the other two stay the same in each case,
        // so the outcome depends on that flag and on Gerencia alone.
        principal->usuario.Permissoes = {{QStringLiteral("pg0027"), c.novo, true, false}};
        TFormCursoPG* janela = abreNovo();
        EXPECT_EQ(novasMensagens(), c.mensagens);
        ASSERT_EQ(janela != nullptr, c.abre);
        if (!janela)
            continue;
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
        EXPECT_EQ(janela->windowTitle(), u8("Curso de Pós Graduação"));
        // Zero is the code of a course that has not been stored yet; a number is given at the
        // save.
        EXPECT_EQ(janela->CodCursoAtual(), 0);
        auto* nome = ui::requireChild<QLineEdit>(*janela, QStringLiteral("EditNomeCursoPG"));
        EXPECT_TRUE(nome->isEnabled());
        EXPECT_TRUE(nome->text().isEmpty());
        // The name is typed before cancelling so that the checks below mean something: neither the
        // total nor a search by this name may show a row.
        digita(*janela, "EditNomeCursoPG", u8("Curso Cancelado"));
        JanelaTest::aciona("ActionCancelar");
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM CURSOQORVA")), antes);
        EXPECT_EQ(cursosChamados(u8("Curso Cancelado")), 0);
        // Closed so that the next case's search for a course window cannot find this one.
        janela->close();
        settle();
    }
}

// Each tab shows its fields whole and ten rows of its list, at the size the
// window opens with.
TEST_F(FormCursoTest, TabsOpenWithTheirFieldsWholeAndTenRows)
{
    TFormCursoPG* janela = abreCurso(u8("Mestrado em Matemática (Mestrado Acadêmico)"));
    ASSERT_NE(janela, nullptr);
    // One entry per list in the window. Where a tab has a strip of its own, the sub-tab has to be
    // brought to the front before its list can be measured; pg0052 appears twice, once for each of
    // two sub-tabs.
    const struct
    {
        const char* aba;
        const char* subAba; // of the tab's own tab strip; nullptr: none
        const char* grade;
    } listas[] = {
        {"pg0053", nullptr, "DBGrid"},
        {"pg0048", nullptr, "DBGridAreaConhecimento"},
        {"pg0050", "TabSheet4", "DBGridRequisitoCurso"},
        {"pg0051", nullptr, "DBGrid2"},
        {"pg0052", "TabSheet1", "DBGridCurriculo"},
        {"pg0052", "TabSheet2", "DBGridAtividadeCurricular"},
    };
    for (const auto& l : listas) {
        SCOPED_TRACE(l.grade);
        aba(*janela, l.aba);
        if (l.subAba) {
            auto* pagina = ui::requireChild<QWidget>(*janela, QLatin1String(l.subAba));
            // A page's parent is the stacked widget inside the QTabWidget, so the tab widget is
            // two steps up. The assertion catches a page that is nested in some other way.
            auto* abas = qobject_cast<QTabWidget*>(pagina->parentWidget()->parentWidget());
            ASSERT_NE(abas, nullptr);
            abas->setCurrentWidget(pagina);
            settle();
        }
        // Opening a tab has to be silent. Reading the messages here also ties an unexpected one to
        // the tab that caused it, through the trace above.
        EXPECT_TRUE(novasMensagens().isEmpty());
        confereCamposEDezLinhas(*janela,
                                *ui::requireChild<QTableView>(*janela, QLatin1String(l.grade)));
    }
    // Maximized, the whole window fits the main window's area.
    EXPECT_LE(janela->minimumSizeHint().height(), principal->mdiArea()->viewport()->height());
}

TEST_F(FormCursoTest, SavingANewCourseNeedsNameAndProgram)
{
    // The order of the cases counts: the second and third use the same name, and the zero rows
    // expected after the refusal hold because the accepted save comes last.
    const struct
    {
        const char* nome;
        bool programa;
        QStringList mensagens;
    } casos[] = {
        {"", true, {u8("É necessário preencher o campo ''Nome do Curso''.")}},
        {"Doutorado em Matemática", false, {u8("Escolha um Programa antes de prosseguir!")}},
        {"Doutorado em Matemática", true, {}},
    };
    TFormCursoPG* janela = abreNovo();
    ASSERT_NE(janela, nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case types into a new course of its own.
        if (janela->Estado() != frame::EstadoForm::Navegando)
            JanelaTest::aciona("ActionCancelar");
        // The window opens already inserting, so the first pass cancels that insertion as well,
        // and each case starts from an empty new course rather than from what the one before
        // typed.
        JanelaTest::aciona("ActionNovo");
        ASSERT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
        preencheNovo(*janela, u8(c.nome), c.programa);
        JanelaTest::aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), c.mensagens);
        // A refused course stays in insertion with nothing written.
        EXPECT_EQ(janela->Estado(), c.mensagens.isEmpty() ? frame::EstadoForm::Navegando
                                                          : frame::EstadoForm::Inclusao);
        EXPECT_EQ(cursosChamados(u8(c.nome)), c.mensagens.isEmpty() ? 1 : 0);
    }
    // The next code after the greatest (20), in both rows, with the user's stamp.
    const db::RowSet rs = db::select(
        db, u8("SELECT Q.NomeCurso, Q.CodNivelCurso, C.CodPrograma, C.UsuarioUltimaAtu, "
               "C.CodRegimeCurso, C.CodMesInicioInscricao FROM CURSOQORVA Q JOIN CURSOPG C ON "
               "(C.CodCurso = Q.CodCurso) WHERE Q.CodCurso = 21"));
    // The join returns a row only if both CURSOQORVA and CURSOPG were written. That it is found
    // under 21 also shows that the two refused saves used up no code.
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.text(0, QStringLiteral("NomeCurso")), u8("Doutorado em Matemática"));
    EXPECT_EQ(rs.integer(0, QStringLiteral("CodNivelCurso")), 2);
    EXPECT_EQ(rs.integer(0, QStringLiteral("CodPrograma")), 7);
    EXPECT_EQ(rs.integer(0, QStringLiteral("UsuarioUltimaAtu")), 4321);
    // What the person did not fill in is stored as null, not as zero or some other default.
    EXPECT_TRUE(rs.value(0, QStringLiteral("CodRegimeCurso")).isNull());
    EXPECT_TRUE(rs.value(0, QStringLiteral("CodMesInicioInscricao")).isNull());
    EXPECT_EQ(janela->windowTitle(),
              u8("Curso de Pós Graduação: 21 - Doutorado em Matemática - Mestrado Acadêmico"));
}

// A new course whose save fails (the course's row refused as a duplicate
// key; on PostgreSQL, the session lost before the commit) leaves no row,
// says why, and browses the course typed, kept and not applied: Alterar and
// Salvar store it without typing it again.
TEST_F(FormCursoTest, AFailedCourseSaveLeavesNoRowAndTheCourseTypedIsSavedNext)
{
    // The engine decides two things: which cases run, and how the failing trigger has to be
    // written.
    const bool postgres = testsupport::testEngine() == db::Engine::Postgres;
    // What the trigger on the course's row does, and the box's cause.
    const struct
    {
        // The passo is a statement placed in the trigger's body. One breaks a key, the other ends
        // the server session that is running the insert, which has no counterpart in SQLite.
        const char* nome;
        bool soPostgres;
        const char* passo;
        QString causa;
    } casos[] = {
        {"duplicate key", false, "INSERT INTO DOBRA VALUES (1)",
         u8("Existe um registro que usa esse código!")},
        {"session lost", true, "PERFORM pg_terminate_backend(pg_backend_pid())",
         u8("A conexão com o servidor foi perdida durante a gravação; nada do que estava sendo "
            "gravado foi salvo. Tente novamente: a conexão será refeita. Se o problema "
            "continuar, feche e abra o programa.")},
    };
    // The table holds the key 1 from the start, so the trigger's insert of 1 breaks the primary
    // key in both engines. The error comes up inside the save's own insert into CURSOPG.
    exec(u8("CREATE TABLE DOBRA (K INTEGER PRIMARY KEY)"));
    exec(u8("INSERT INTO DOBRA VALUES (1)"));
    for (const auto& c : casos) {
        if (c.soPostgres && !postgres)
            continue;
        SCOPED_TRACE(c.nome);
        // The previous case ends with course 21 stored. Removing it from both tables makes 21 the
        // next code again, which the title and the count at the end of the case rely on.
        exec(u8("DELETE FROM CURSOPG WHERE CodCurso > 20"));
        exec(u8("DELETE FROM CURSOQORVA WHERE CodCurso > 20"));
        TFormCursoPG* janela = abreNovo();
        ASSERT_NE(janela, nullptr);
        preencheNovo(*janela, u8("Doutorado em Física"), true);
        // Counted after the cleaning and before the save, so that any course row left behind by
        // the failure would show as a difference.
        const int cursos = count(u8("SELECT COUNT(*) FROM CURSOQORVA"));
        // PostgreSQL needs a function for the trigger to call, replaced for each case, while
        // SQLite takes the statement in the trigger's own body. Both run before the insert, so the
        // row of CURSOPG is not stored when the statement fails.
        if (postgres) {
            exec(u8("CREATE OR REPLACE FUNCTION falha_curso() RETURNS trigger LANGUAGE plpgsql "
                    "AS $$ BEGIN %1; RETURN NEW; END $$")
                     .arg(QLatin1String(c.passo)));
            exec(u8("CREATE TRIGGER falha BEFORE INSERT ON CURSOPG FOR EACH ROW EXECUTE "
                    "FUNCTION falha_curso()"));
        } else {
            exec(u8("CREATE TRIGGER falha BEFORE INSERT ON CURSOPG BEGIN %1; END")
                     .arg(QLatin1String(c.passo)));
        }
        JanelaTest::aciona("ActionSalvar");
        // The trigger goes away before the second save, which has to succeed. PostgreSQL wants the
        // table named when a trigger is dropped; SQLite does not.
        exec(postgres ? u8("DROP TRIGGER falha ON CURSOPG") : u8("DROP TRIGGER falha"));
        EXPECT_EQ(novasMensagens(),
                  QStringList{u8("Não foi possível completar salvamento!\n") + c.causa});
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM CURSOQORVA")), cursos);
        EXPECT_EQ(cursosChamados(u8("Doutorado em Física")), 0);
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM CURSOPG WHERE CodCurso > 20")), 0);
        // Unlike a refused validation, which leaves the window inserting, a failed save returns it
        // to browsing with the typed name still in the box.
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        EXPECT_EQ(ui::requireChild<QLineEdit>(*janela, QStringLiteral("EditNomeCursoPG"))
                      ->text()
                      .trimmed(),
                  u8("Doutorado em Física"));

        // The window is now in edit although no row exists, so this save has to insert both rows
        // and not update them. The code 21 expected below shows that the failed attempt did not
        // use it up.
        JanelaTest::aciona("ActionAlterar");
        ASSERT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
        JanelaTest::aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        EXPECT_EQ(cursosChamados(u8("Doutorado em Física")), 1);
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM CURSOPG WHERE CodCurso = 21 AND CodPrograma = 7")),
                  1);
        EXPECT_EQ(janela->windowTitle(),
                  u8("Curso de Pós Graduação: 21 - Doutorado em Física - Mestrado Acadêmico"));
        fechaTodasJanelas();
    }
}

TEST_F(FormCursoTest, StoredCourseShowsCodeNameAndLevelAndKeepsTheName)
{
    TFormCursoPG* janela = abreCurso(u8("Mestrado em Matemática (Mestrado Acadêmico)"));
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), u8("Curso de Pós Graduação: 1 - Mestrado em Matemática - "
                                        "Mestrado Acadêmico"));
    // The course code and the program code are both read from the window, since other tabs depend
    // on them: the concentration areas offered, for example, are those of program 7.
    EXPECT_EQ(janela->CodCursoAtual(), 1);
    EXPECT_EQ(janela->CodProgramaCurso, 7);
    // Alterar opens the course for change, yet the name box stays disabled: the name of a stored
    // course is not edited here.
    JanelaTest::aciona("ActionAlterar");
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    EXPECT_FALSE(
        ui::requireChild<QLineEdit>(*janela, QStringLiteral("EditNomeCursoPG"))->isEnabled());
    // A tab is not left with the course in edit.
    QTabWidget* abas = janela->PageControlCursoPG();
    // The change to the second tab is undone, so the index read back is still 0, and the message
    // tells the person why.
    abas->setCurrentIndex(1);
    EXPECT_EQ(abas->currentIndex(), 0);
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Você deve salvar ou cancelar antes de mudar de aba!")});
    JanelaTest::aciona("ActionCancelar");

    // An internal course has no responsible person: no search opens.
    const qsizetype rodados = dialogs->ran().size();
    ui::requireChild<QToolButton>(*janela, QStringLiteral("BotaoNomeResponsavel"))->click();
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Responsável pode ser selecionado para curso de ambito "
                             "Interinstitucional.")});
    EXPECT_EQ(dialogs->ran().size(), rodados);
}

TEST_F(FormCursoTest, ConcentrationAreaComesFromTheProgramAndIsNotRepeated)
{
    TFormCursoPG* janela = abreCurso(u8("Mestrado em Matemática (Mestrado Acadêmico)"));
    ASSERT_NE(janela, nullptr);
    aba(*janela, "pg0053");
    // Álgebra is already the course's, so the choice is refused, the box stays empty and the save
    // then complains of a missing area; the cancelled search ends in the same complaint. Análise
    // is free and takes the count from one row to two.
    const struct
    {
        const char* escolha; // empty: the search is cancelled
        QStringList aoEscolher;
        QStringList aoSalvar;
        int linhas;
    } casos[] = {
        {"Álgebra",
         {u8("Área de Concentração já existente!")},
         {u8("Área de Concentração deve ser preenchido.")},
         1},
        {"", {}, {u8("Área de Concentração deve ser preenchido.")}, 1},
        {"Análise", {}, {}, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escolha);
        // A refused save leaves the insertion open, so New is pressed just for the first case, and
        // the later ones go on in the same insertion.
        if (janela->Estado() != frame::EstadoForm::Inclusao)
            JanelaTest::aciona("ActionNovo");
        ASSERT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
        // Only the areas of the course's program are offered.
        auto* botao =
            ui::requireChild<QToolButton>(*janela, QStringLiteral("BotaoNomeAreaConcentracao"));
        // The same two names are expected in each case, even Álgebra, which the course already
        // has: the duplicate is caught after the choice and not by leaving it out of the list.
        EXPECT_EQ(pesquisa(*janela, "LocalizaNomeAreaConcentracao", "NomeAreaConcentracao",
                           u8(c.escolha), [botao] { botao->click(); }),
                  (QStringList{u8("Álgebra"), u8("Análise")}));
        EXPECT_EQ(novasMensagens(), c.aoEscolher);
        if (!c.aoEscolher.isEmpty()) {
            EXPECT_TRUE(
                ui::requireChild<QLineEdit>(*janela, QStringLiteral("DBComboNomeAreaConcentracao"))
                    ->text()
                    .isEmpty());
        }
        // The date is filled in for every case, so the area is the one thing that can be missing
        // at the save.
        digita(*janela, "EditDataInicio", QStringLiteral("01032020"));
        JanelaTest::aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), c.aoSalvar);
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM CONCENTRACAOCURSO WHERE CodCurso = 1")), c.linhas);
    }
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
}

// A course area's save writes the program area's CAPES code back: another
// desk's change or delete of the program area between this desk's reading
// (of the row, or of the area chosen for a new one) and the save is refused
// whole with the usual message; with none the save goes through.
TEST_F(FormCursoTest, ACourseAreaSaveOverAnotherDesksChangeOfTheProgramAreaIsRefused)
{
    // The refusal names the kind of the course area's write.
    const auto recusa = [](bool nova) {
        // The two messages differ in their last word alone: "inclusão" when the course area is new
        // and "alteração" when an existing one is changed, even though the conflict is in the
        // program area's row.
        return u8("O registro foi alterado ou excluído por outro usuário; nenhuma linha foi "
                  "afetada pela ") +
               (nova ? u8("inclusão.") : u8("alteração."));
    };
    // The cases pair an edit of Álgebra and a new Análise with different acts of the other desk.
    // Changing just the name is refused too, so the comparison covers more than the code written
    // back. The last column is the code that has to remain: the other desk's 'X', the untouched
    // one, or an empty text when the row is gone.
    const struct
    {
        bool nova;             // Análise for a new course area, else the end of Álgebra's
        const char* outraMesa; // none: nothing
        const char* capes;     // the program area's code after
    } casos[] = {
        {false, nullptr, "C71"},
        {false,
         "UPDATE AREACONCENTRACAO SET CodCAPES = 'X' WHERE CodPrograma = 7 AND "
         "CodAreaConcentracao = 1",
         "X"},
        {false,
         "UPDATE AREACONCENTRACAO SET NomeAreaConcentracao = 'Álgebra Linear' WHERE "
         "CodPrograma = 7 AND CodAreaConcentracao = 1",
         "C71"},
        {true, nullptr, "C72"},
        {true,
         "UPDATE AREACONCENTRACAO SET CodCAPES = 'X' WHERE CodPrograma = 7 AND "
         "CodAreaConcentracao = 2",
         "X"},
        {true, "DELETE FROM AREACONCENTRACAO WHERE CodPrograma = 7 AND CodAreaConcentracao = 2",
         ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nova ? "new, " : "edit, ") +
                     (c.outraMesa ? c.outraMesa : "nothing"));
        TFormCursoPG* janela = abreCurso(u8("Mestrado em Matemática (Mestrado Acadêmico)"));
        ASSERT_NE(janela, nullptr);
        aba(*janela, "pg0053");
        // Drops whatever was shown while opening, so that the check after the save sees the save's
        // messages alone.
        novasMensagens();
        if (c.nova) {
            JanelaTest::aciona("ActionNovo");
            auto* botao =
                ui::requireChild<QToolButton>(*janela, QStringLiteral("BotaoNomeAreaConcentracao"));
            pesquisa(*janela, "LocalizaNomeAreaConcentracao", "NomeAreaConcentracao", u8("Análise"),
                     [botao] { botao->click(); });
            digita(*janela, "EditDataInicio", QStringLiteral("01032020"));
        } else {
            JanelaTest::aciona("ActionAlterar");
            digita(*janela, "EditDataFim", QStringLiteral("01032021"));
        }
        // The place of this statement is the point of the test: the window has already read the
        // program area, and the save is still to come.
        if (c.outraMesa)
            exec(u8(c.outraMesa));
        JanelaTest::aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), c.outraMesa ? QStringList{recusa(c.nova)} : QStringList());
        // After the other desk's delete there is no row, and the missing value turns into an empty
        // string, which matches the "" of that case.
        EXPECT_EQ(db::selectValue(db,
                                  u8("SELECT CodCAPES FROM AREACONCENTRACAO WHERE "
                                     "CodPrograma = 7 AND CodAreaConcentracao = :A"),
                                  {{QStringLiteral("A"), c.nova ? 2 : 1}})
                      .toString(),
                  u8(c.capes));
        // This desk's change is written only with the save that went through.
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM CONCENTRACAOCURSO WHERE CodCurso = 1 AND "
                           "(CodAreaConcentracao = 2 OR DataFim IS NOT NULL)")),
                  c.outraMesa ? 0 : 1);
        // The refusal keeps the person's record open in the mode it was in, so what was typed is
        // not lost; cancelling then frees the window to be closed.
        if (c.outraMesa) {
            EXPECT_EQ(janela->Estado(),
                      c.nova ? frame::EstadoForm::Inclusao : frame::EstadoForm::Edicao);
            JanelaTest::aciona("ActionCancelar");
        }
        principal->mdiArea()->closeAllSubWindows();
        settle();
        novasMensagens();
        // The next case starts from the fixture's rows.
        exec(u8("DELETE FROM CONCENTRACAOCURSO WHERE CodAreaConcentracao = 2"));
        exec(u8("UPDATE CONCENTRACAOCURSO SET DataFim = NULL"));
        // The course area is deleted above before the program area it refers to. Deleting and
        // inserting area 2 restores it whether the case changed it, removed it or left it alone;
        // area 1 is not deleted by any case, so an update is enough.
        exec(u8("DELETE FROM AREACONCENTRACAO WHERE CodPrograma = 7 AND CodAreaConcentracao = 2"));
        exec(u8("UPDATE AREACONCENTRACAO SET CodCAPES = 'C71', NomeAreaConcentracao = 'Álgebra' "
                "WHERE CodPrograma = 7 AND CodAreaConcentracao = 1"));
        exec(u8("INSERT INTO AREACONCENTRACAO (CodPrograma, CodAreaConcentracao, "
                "NomeAreaConcentracao, CodCAPES) VALUES (7, 2, 'Análise', 'C72')"));
    }
}

// A program area without a CAPES code: a course area's save, of a new one
// or of one read, stores the code as an empty text, and the person saves
// the area again afterwards.
TEST_F(FormCursoTest, ACourseAreaSaveStoresAnEmptyCapesCodeAsAnEmptyText)
{
    // Both areas of the program lose their code, since the loop below edits area 1 and then adds
    // area 2.
    exec(u8("UPDATE AREACONCENTRACAO SET CodCAPES = NULL WHERE CodPrograma = 7"));
    TFormCursoPG* janela = abreCurso(u8("Mestrado em Matemática (Mestrado Acadêmico)"));
    ASSERT_NE(janela, nullptr);
    aba(*janela, "pg0053");
    novasMensagens();
    // Null is not equal to '' in SQL, so this count is 1 only when the code was really stored as
    // an empty text, and 0 while it is still null.
    const auto codigoVazio = [&](int area) {
        return count(u8("SELECT COUNT(*) FROM AREACONCENTRACAO WHERE CodPrograma = 7 AND "
                        "CodAreaConcentracao = %1 AND CodCAPES = ''")
                         .arg(area));
    };
    const auto fim = [&](int area) {
        return db::selectValue(db,
                               u8("SELECT DataFim FROM CONCENTRACAOCURSO WHERE CodCurso = 1 AND "
                                  "CodAreaConcentracao = :A"),
                               {{QStringLiteral("A"), area}})
            .toDate();
    };
    // The edit of area 1 comes first, while it is the course's only area; the second pass adds
    // area 2 to it.
    for (const auto& [nova, area] : {std::pair{false, 1}, std::pair{true, 2}}) {
        SCOPED_TRACE(nova ? "new" : "edit");
        if (nova) {
            JanelaTest::aciona("ActionNovo");
            auto* botao =
                ui::requireChild<QToolButton>(*janela, QStringLiteral("BotaoNomeAreaConcentracao"));
            pesquisa(*janela, "LocalizaNomeAreaConcentracao", "NomeAreaConcentracao", u8("Análise"),
                     [botao] { botao->click(); });
            digita(*janela, "EditDataInicio", QStringLiteral("01032020"));
        } else {
            JanelaTest::aciona("ActionAlterar");
            digita(*janela, "EditDataFim", QStringLiteral("01032021"));
        }
        JanelaTest::aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(codigoVazio(area), 1);
        // The same area saved again.
        auto* grade = ui::requireChild<ui::DBGrid>(*janela, QStringLiteral("DBGrid"));
        // After the second pass's first save the list has two rows, so the cursor is put on the
        // area by its code before it is changed again.
        ASSERT_TRUE(grade->dataSource()->dataSet()->locate(u8("CodAreaConcentracao"), area));
        // The second save starts from a program area whose code has meanwhile turned from null
        // into ''. It has to go through without the message about another user, although this
        // desk's own first save changed the row.
        JanelaTest::aciona("ActionAlterar");
        digita(*janela, "EditDataFim", QStringLiteral("01032022"));
        JanelaTest::aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        // The first edit typed a date in 2021, so finding 2022 shows that the second save was
        // written and not silently skipped.
        EXPECT_EQ(fim(area), QDate(2022, 3, 1));
        EXPECT_EQ(codigoVazio(area), 1);
    }
}

// The program area as another program stored it, its name or its code in
// Latin-1: the course area's edit and delete go through and the program
// area stays byte for byte; another desk's change of that text since, even
// one shown alike, is refused.
TEST_F(FormCursoTest, ACourseAreaOfAProgramAreaStoredInLatin1IsSavedAndDeletedAsRead)
{
    if (testsupport::testEngine() != db::Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL stores only valid UTF-8";
    // In each entry the two values differ in a single byte, C1 against C0 or C9 against C0. The
    // cast in SQLite keeps the bytes as they are and marks them as text, which a bound string
    // could not do.
    const struct
    {
        const char* coluna;
        const char* plantado;  // as another program stored it
        const char* outraMesa; // another desk's text since
    } plantios[] = {
        {"NomeAreaConcentracao", "CAST(X'C16C6765627261' AS TEXT)",
         "CAST(X'C06C6765627261' AS TEXT)"},
        {"CodCAPES", "CAST(X'43C93731' AS TEXT)", "CAST(X'43C03731' AS TEXT)"},
    };
    // Saving and deleting have to leave the planted bytes alone; the third act has the other desk
    // write in between and has to be refused.
    enum class Ato { Salva, Exclui, SalvaSobreOutraMesa };
    // The FROM clause handed to forma. With an empty one instead, the expression is evaluated by
    // itself, which is how the expected form is worked out below.
    const QString area = u8("FROM AREACONCENTRACAO WHERE CodPrograma = 7 AND "
                            "CodAreaConcentracao = 1");
    // The stored bytes and storage class of a column of the row, or of a value.
    const auto forma = [&](const QString& expressao, const QString& de) {
        // Values are compared in their stored form and not as strings read through Qt, because two
        // different invalid texts can look alike once decoded.
        return testsupport::storedForm(db, expressao, de);
    };
    for (const auto& p : plantios) {
        for (const Ato ato : {Ato::Salva, Ato::Exclui, Ato::SalvaSobreOutraMesa}) {
            SCOPED_TRACE(std::string(p.coluna) + " " + std::to_string(static_cast<int>(ato)));
            const QString coluna = QString::fromLatin1(p.coluna);
            // The rows are rebuilt at the start of each pass, because the one before may have
            // deleted or ended the course area. Both columns of the program area are reset, since
            // the earlier planting may be in the other one.
            exec(u8("DELETE FROM CONCENTRACAOCURSO WHERE CodCurso = 1"));
            exec(u8("UPDATE AREACONCENTRACAO SET CodCAPES = 'C71', NomeAreaConcentracao = "
                    "'Álgebra' WHERE CodPrograma = 7 AND CodAreaConcentracao = 1"));
            // The column name and the cast are put into the SQL text because neither can be a
            // bound parameter.
            exec(u8("UPDATE AREACONCENTRACAO SET %1 = %2 WHERE CodPrograma = 7 AND "
                    "CodAreaConcentracao = 1")
                     .arg(coluna, QString::fromLatin1(p.plantado)));
            db::exec(db,
                     u8("INSERT INTO CONCENTRACAOCURSO (CodCurso, CodPrograma, "
                        "CodAreaConcentracao, DataInicio) VALUES (1, 7, 1, :I)"),
                     {{QStringLiteral("I"), QDateTime(QDate(2015, 3, 1), QTime(0, 0))}});
            // What the program area has to hold in the end: the other desk's bytes when it wrote
            // after the window read the row, otherwise the planted ones, untouched by the save or
            // the delete.
            const QString fica = forma(
                QString::fromLatin1(ato == Ato::SalvaSobreOutraMesa ? p.outraMesa : p.plantado),
                QString());
            TFormCursoPG* janela = abreCurso(u8("Mestrado em Matemática (Mestrado Acadêmico)"));
            ASSERT_NE(janela, nullptr);
            aba(*janela, "pg0053");
            novasMensagens();
            QStringList esperadas;
            if (ato == Ato::Exclui) {
                // The answer is given before the action, since the confirmation is asked while the
                // action runs. The question is recorded like any other message, so it belongs in
                // the expected list.
                messages->answer(QMessageBox::Yes);
                JanelaTest::aciona("ActionExcluir");
                esperadas << u8("Confirma Exclusão?");
            } else {
                JanelaTest::aciona("ActionAlterar");
                digita(*janela, "EditDataFim", QStringLiteral("01032021"));
                if (ato == Ato::SalvaSobreOutraMesa) {
                    // Runs with the edit already open and typed, so the window still holds the
                    // planted text and the comparison at the save has to notice a difference of
                    // one byte.
                    exec(u8("UPDATE AREACONCENTRACAO SET %1 = %2 WHERE CodPrograma = 7 AND "
                            "CodAreaConcentracao = 1")
                             .arg(coluna, QString::fromLatin1(p.outraMesa)));
                    esperadas << u8("O registro foi alterado ou excluído por outro usuário; "
                                    "nenhuma linha foi afetada pela alteração.");
                }
                JanelaTest::aciona("ActionSalvar");
            }
            EXPECT_EQ(novasMensagens(), esperadas);
            EXPECT_EQ(forma(coluna, area), fica);
            // The course area: deleted, ended, or as it was.
            EXPECT_EQ(count(u8("SELECT COUNT(*) FROM CONCENTRACAOCURSO WHERE CodCurso = 1")),
                      ato == Ato::Exclui ? 0 : 1);
            EXPECT_EQ(count(u8("SELECT COUNT(*) FROM CONCENTRACAOCURSO WHERE CodCurso = 1 AND "
                               "DataFim IS NOT NULL")),
                      ato == Ato::Salva ? 1 : 0);
            // A refused save is still in edit and is cancelled before the windows are closed;
            // after the other two acts the window is already browsing.
            if (janela->Estado() != frame::EstadoForm::Navegando)
                JanelaTest::aciona("ActionCancelar");
            principal->mdiArea()->closeAllSubWindows();
            settle();
            novasMensagens();
        }
    }
}

// A new course area given a program area another program stored in Latin-1
// (its name or its code), chosen in the picker: the program area is compared
// as the choice read it, so the save goes through and the program area stays
// byte for byte; another desk's change of that text since, even one shown
// alike, is refused as the person's new record.
TEST_F(FormCursoTest, ANewCourseAreaOfAProgramAreaStoredInLatin1IsSavedAsRead)
{
    if (testsupport::testEngine() != db::Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL stores only valid UTF-8";
    // Each column is tried without and with another desk. The first of each pair shows that text
    // in another encoding does not by itself cause a refusal, the second that a real change still
    // does.
    const struct
    {
        const char* coluna;
        const char* plantado;  // as another program stored it
        const char* outraMesa; // another desk's text since (none: nothing)
    } casos[] = {
        {"NomeAreaConcentracao", "CAST(X'416EE16C697365' AS TEXT)", nullptr},
        {"NomeAreaConcentracao", "CAST(X'416EE16C697365' AS TEXT)",
         "CAST(X'416EE06C697365' AS TEXT)"},
        {"CodCAPES", "CAST(X'43C93732' AS TEXT)", nullptr},
        {"CodCAPES", "CAST(X'43C93732' AS TEXT)", "CAST(X'43C03732' AS TEXT)"},
    };
    const QString area = u8("FROM AREACONCENTRACAO WHERE CodPrograma = 7 AND "
                            "CodAreaConcentracao = 2");
    // The stored bytes and storage class of a column of the row, or of a value.
    const auto forma = [&](const QString& expressao, const QString& de) {
        return testsupport::storedForm(db, expressao, de);
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.coluna) + " " + (c.outraMesa ? c.outraMesa : "nothing"));
        const QString coluna = QString::fromLatin1(c.coluna);
        // Only area 2 is cleared, since the fixture's Álgebra is not touched by this test. The
        // course area goes first, so the insertion below is not taken for a duplicate.
        exec(u8("DELETE FROM CONCENTRACAOCURSO WHERE CodAreaConcentracao = 2"));
        exec(u8("UPDATE AREACONCENTRACAO SET CodCAPES = 'C72', NomeAreaConcentracao = "
                "'Análise' WHERE CodPrograma = 7 AND CodAreaConcentracao = 2"));
        exec(u8("UPDATE AREACONCENTRACAO SET %1 = %2 WHERE CodPrograma = 7 AND "
                "CodAreaConcentracao = 2")
                 .arg(coluna, QString::fromLatin1(c.plantado)));
        const QString fica =
            forma(QString::fromLatin1(c.outraMesa ? c.outraMesa : c.plantado), QString());
        TFormCursoPG* janela = abreCurso(u8("Mestrado em Matemática (Mestrado Acadêmico)"));
        ASSERT_NE(janela, nullptr);
        aba(*janela, "pg0053");
        novasMensagens();
        JanelaTest::aciona("ActionNovo");
        auto* botao =
            ui::requireChild<QToolButton>(*janela, QStringLiteral("BotaoNomeAreaConcentracao"));
        // The area is picked by its code and not by its name, because a name planted in another
        // encoding could not be found by its ordinary spelling. The list of codes returned is not
        // needed here.
        pesquisa(*janela, "LocalizaNomeAreaConcentracao", "CodAreaConcentracao",
                 QStringLiteral("2"), [botao] { botao->click(); });
        digita(*janela, "EditDataInicio", QStringLiteral("01032020"));
        // Comes after the choice in the picker and before the save, so the values read with the
        // choice are the ones that no longer match.
        if (c.outraMesa)
            exec(u8("UPDATE AREACONCENTRACAO SET %1 = %2 WHERE CodPrograma = 7 AND "
                    "CodAreaConcentracao = 2")
                     .arg(coluna, QString::fromLatin1(c.outraMesa)));
        JanelaTest::aciona("ActionSalvar");
        // With another desk the message ends in "inclusão", the insert that the person asked for,
        // although the row that differs is the program area's.
        EXPECT_EQ(novasMensagens(),
                  c.outraMesa ? QStringList{u8("O registro foi alterado ou excluído por outro "
                                               "usuário; nenhuma linha foi afetada pela "
                                               "inclusão.")}
                              : QStringList());
        EXPECT_EQ(forma(coluna, area), fica);
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM CONCENTRACAOCURSO WHERE CodCurso = 1 AND "
                           "CodAreaConcentracao = 2")),
                  c.outraMesa ? 0 : 1);
        if (c.outraMesa) {
            EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
            JanelaTest::aciona("ActionCancelar");
        }
        principal->mdiArea()->closeAllSubWindows();
        settle();
        novasMensagens();
    }
}

TEST_F(FormCursoTest, RelatedAreaIsChosenOnInsertOutsideTheProgramsOwn)
{
    // Three knowledge areas of the same hierarchical level, so that level cannot be what keeps one
    // of them out of the search.
    for (const auto& [codigo, nome] :
         {std::pair{"10100008", "Matemática"}, std::pair{"10200002", "Probabilidade"},
          std::pair{"10300007", "Ciência da Computação"}})
        db::exec(db,
                 u8("INSERT INTO AREACONHECIMENTO (CodAreaConhecimento, NomeAreaConhecimento, "
                    "NivelHierarquico) VALUES (:C, :N, '2')"),
                 {{QStringLiteral("C"), u8(codigo)}, {QStringLiteral("N"), u8(nome)}});
    // Matemática becomes program 7's own area, set before the window opens; it is the name that
    // has to be missing from the list below.
    exec(u8("UPDATE PROGRAMAPG SET CodAreaConhecimento = '10100008' WHERE CodPrograma = 7"));
    TFormCursoPG* janela = abreCurso(u8("Mestrado em Matemática (Mestrado Acadêmico)"));
    ASSERT_NE(janela, nullptr);
    aba(*janela, "pg0048");
    const struct
    {
        const char* escolha; // empty: the search is cancelled
        QStringList mensagens;
        int linhas;
    } casos[] = {
        {"", {u8("Área de Conhecimento deve ser preenchido.")}, 0},
        {"Probabilidade", {}, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escolha);
        // The search opens as the insertion starts; the program's own area
        // is not offered.
        EXPECT_EQ(pesquisa(*janela, "LocalizaNomeAreaConhecimento", "NomeAreaConhecimento",
                           u8(c.escolha), [this] { JanelaTest::aciona("ActionNovo"); }),
                  (QStringList{u8("Ciência da Computação"), u8("Probabilidade")}));
        // Cancelling the search does not cancel the insertion: the record stays open without an
        // area, and the save is what complains.
        ASSERT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
        JanelaTest::aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), c.mensagens);
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM AREASAFINS WHERE CodCurso = 1 AND "
                           "CodAreaConhecimento = '10200002'")),
                  c.linhas);
        // Needed after the refused case, since New has to start again for the search to open by
        // itself. After the successful save the window is already browsing.
        if (janela->Estado() != frame::EstadoForm::Navegando)
            JanelaTest::aciona("ActionCancelar");
    }
}

TEST_F(FormCursoTest, EvaluationOfUnit727ByYearsOthersByDates)
{
    // For unit 727 the years become whole periods: 2004 and 2006 are stored as 2004-01-01 to
    // 2006-12-31. For the other unit the typed dates are stored as they are, so 01032010 and
    // 28022013 give 2010-03-01 to 2013-02-28. For each unit the refused cases come before the
    // accepted one, because the check for no rows looks at the unit as a whole.
    const struct
    {
        qlonglong orgao;
        const char* sigla;
        int anoInicio, anoFim;            // 0: not chosen
        const char *dataInicio, *dataFim; // typed, dd/mm/yyyy without slashes
        QStringList mensagens;
        const char* gravado; // "start..end", empty: nothing
    } casos[] = {
        {727, "CAPES", 0, 2006, "", "", {u8("Ano Início é campo obrigatório!")}, ""},
        {727, "CAPES", 2004, 2006, "", "", {}, "2004-01-01..2006-12-31"},
        {500, "CONS", 0, 0, "", "", {u8("Data Início é campo obrigatório!")}, ""},
        {500, "CONS", 0, 0, "01032010", "", {u8("Data Fim é campo obrigatório!")}, ""},
        {500, "CONS", 0, 0, "01032010", "28022013", {}, "2010-03-01..2013-02-28"},
    };
    TFormCursoPG* janela = abreCurso(u8("Mestrado em Matemática (Mestrado Acadêmico)"));
    ASSERT_NE(janela, nullptr);
    aba(*janela, "pg0051");
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.sigla) + " " + c.dataInicio);
        JanelaTest::aciona("ActionNovo");
        ASSERT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
        janela->EscolheOrgao(c.orgao, u8(c.sigla));
        // The unit decides which panel is offered, Panel5 for years or Panel4 for dates, and
        // exactly one of them has to show. Visibility is asked relative to the window, so it does
        // not depend on the window itself being on screen.
        const bool porAno = c.orgao == 727;
        EXPECT_EQ(ui::requireChild<QWidget>(*janela, QStringLiteral("Panel5"))->isVisibleTo(janela),
                  porAno);
        EXPECT_EQ(ui::requireChild<QWidget>(*janela, QStringLiteral("Panel4"))->isVisibleTo(janela),
                  !porAno);
        // A zero is not passed on, so the year is really left unchosen and the save has to report
        // it.
        if (c.anoInicio)
            janela->EscolheAnoInicio(c.anoInicio);
        if (c.anoFim)
            janela->EscolheAnoFim(c.anoFim);
        if (*c.dataInicio)
            digita(*janela, "EditDataInicioConceito", QLatin1String(c.dataInicio));
        if (*c.dataFim)
            digita(*janela, "EditDataFimConceito", QLatin1String(c.dataFim));
        // Typed in lower case on purpose, to show that the stored grade is turned into a capital.
        digita(*janela, "EditConceito", QStringLiteral("a"));
        JanelaTest::aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), c.mensagens);
        const db::RowSet rs = db::select(
            db,
            u8("SELECT DataInicioConceito, DataFimConceito, Conceito FROM HISTORICOAVALIACAOCURSO "
               "WHERE "
               "CodCurso = 1 AND CodOrgao = :O"),
            {{QStringLiteral("O"), c.orgao}});
        // A refused evaluation leaves no row and the window still inserting, so it is cancelled
        // before the next case presses New.
        if (!*c.gravado) {
            EXPECT_EQ(rs.size(), 0);
            JanelaTest::aciona("ActionCancelar");
            continue;
        }
        ASSERT_EQ(rs.size(), 1);
        // The grade is kept in capitals.
        EXPECT_EQ(rs.text(0, QStringLiteral("Conceito")).trimmed(), QStringLiteral("A"));
        EXPECT_EQ(
            rs.dateTime(0, QStringLiteral("DataInicioConceito")).date().toString(Qt::ISODate) +
                QStringLiteral("..") +
                rs.dateTime(0, QStringLiteral("DataFimConceito")).date().toString(Qt::ISODate),
            QLatin1String(c.gravado));
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    }
}

// The year pickers as a person uses them: each is a dialog, after which the
// main window is active again; the boxes keep the years chosen.
TEST_F(FormCursoTest, EvaluationByYearsThroughThePickers)
{
    cadastraPeriodos(); // the year 2005
    // Adds a second year to the one from the base rows, so that start and end can be told apart in
    // the boxes and in the stored dates.
    exec(u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
            "OrdemPeriodo) VALUES (2007012, 2007, 'S', 1)"));
    TFormCursoPG* janela = abreCurso(u8("Mestrado em Matemática (Mestrado Acadêmico)"));
    ASSERT_NE(janela, nullptr);
    aba(*janela, "pg0051");
    JanelaTest::aciona("ActionNovo");
    ASSERT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
    janela->EscolheOrgao(727, u8("CAPES"));
    // Queues the choice, presses the year's button and checks that the dialog used the script.
    // Here voltaDoDialogo follows each choice, so whatever the window does on becoming active
    // again also takes part in the test.
    const auto escolheAno = [&](const char* botao, int ano) {
        dialogs->addScript(
            [ano](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("AnoPeriodo"), ano); });
        ui::requireChild<QToolButton>(*janela, QLatin1String(botao))->click();
        settle();
        EXPECT_EQ(dialogs->pendingScripts(), 0) << botao;
        voltaDoDialogo();
    };
    auto* inicio = ui::requireChild<QLineEdit>(*janela, QStringLiteral("ComboAnoInicio"));
    auto* fim = ui::requireChild<QLineEdit>(*janela, QStringLiteral("ComboAnoFim"));
    escolheAno("BotaoAnoInicio", 2005);
    EXPECT_EQ(inicio->text(), QStringLiteral("2005"));
    escolheAno("BotaoAnoFim", 2007);
    // The start year is read again after the end year was picked: the second dialog, and the
    // return from it, must not clear or replace the first choice.
    EXPECT_EQ(inicio->text(), QStringLiteral("2005"));
    EXPECT_EQ(fim->text(), QStringLiteral("2007"));
    EXPECT_TRUE(novasMensagens().isEmpty());
    digita(*janela, "EditConceito", QStringLiteral("a"));
    JanelaTest::aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    const db::RowSet rs = db::select(
        db, u8("SELECT DataInicioConceito, DataFimConceito FROM HISTORICOAVALIACAOCURSO WHERE "
               "CodCurso = 1 AND CodOrgao = 727"));
    ASSERT_EQ(rs.size(), 1);
    // The years picked become the first day of 2005 and the last day of 2007, the same rule as
    // when the years are set by direct calls.
    EXPECT_EQ(rs.dateTime(0, QStringLiteral("DataInicioConceito")).date(), QDate(2005, 1, 1));
    EXPECT_EQ(rs.dateTime(0, QStringLiteral("DataFimConceito")).date(), QDate(2007, 12, 31));
}

// Back in browse the years shown are the evaluation's as stored, not those
// of a Cancelar'd choice or new evaluation: Alterar and Salvar with nothing
// chosen then keep the row.
TEST_F(FormCursoTest, EvaluationYearsAfterCancelAreTheRowsAsStored)
{
    // The year offered, 2007, differs from both years of the stored evaluation, 2004 and 2006, so
    // a choice that outlived the cancel would be plain to see.
    exec(u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
            "OrdemPeriodo) VALUES (2007012, 2007, 'S', 1)"));
    db::exec(db,
             u8("INSERT INTO HISTORICOAVALIACAOCURSO (CodCurso, DataInicioConceito, "
                "DataFimConceito, Conceito, CodOrgao) VALUES (1, :I, :F, 'A', 727)"),
             {{QStringLiteral("I"), QDateTime(QDate(2004, 1, 1), QTime(0, 0))},
              {QStringLiteral("F"), QDateTime(QDate(2006, 12, 31), QTime(0, 0))}});
    const bool novas[] = {false, true}; // a year chosen in the row; a new evaluation
    TFormCursoPG* janela = abreCurso(u8("Mestrado em Matemática (Mestrado Acadêmico)"));
    ASSERT_NE(janela, nullptr);
    aba(*janela, "pg0051");
    auto* inicio = ui::requireChild<QLineEdit>(*janela, QStringLiteral("ComboAnoInicio"));
    auto* fim = ui::requireChild<QLineEdit>(*janela, QStringLiteral("ComboAnoFim"));
    // Two ways of leaving the boxes out of date: a new end year picked in an edit, and a new
    // evaluation opened over the stored one. Both passes use the same window and row, which the
    // first has to leave unchanged.
    for (const bool nova : novas) {
        SCOPED_TRACE(nova ? "a new evaluation" : "a year chosen");
        novasMensagens();
        JanelaTest::aciona(nova ? "ActionNovo" : "ActionAlterar");
        if (!nova) {
            dialogs->addScript(
                [](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("AnoPeriodo"), 2007); });
            ui::requireChild<QToolButton>(*janela, QStringLiteral("BotaoAnoFim"))->click();
            settle();
            voltaDoDialogo();
            EXPECT_EQ(fim->text(), QStringLiteral("2007"));
        }
        JanelaTest::aciona("ActionCancelar");
        EXPECT_EQ(inicio->text(), QStringLiteral("2004"));
        EXPECT_EQ(fim->text(), QStringLiteral("2006"));
        // Saving an edit in which nothing was chosen is the real risk: if the box still held 2007,
        // the end date would be stored as 2007-12-31 without the person having asked for it.
        JanelaTest::aciona("ActionAlterar");
        JanelaTest::aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
        const db::RowSet rs = db::select(
            db, u8("SELECT DataInicioConceito, DataFimConceito FROM HISTORICOAVALIACAOCURSO "
                   "WHERE CodCurso = 1"));
        ASSERT_EQ(rs.size(), 1);
        EXPECT_EQ(rs.dateTime(0, QStringLiteral("DataInicioConceito")).date(), QDate(2004, 1, 1));
        EXPECT_EQ(rs.dateTime(0, QStringLiteral("DataFimConceito")).date(), QDate(2006, 12, 31));
    }
}

// The window on a course of the demonstration data.
TEST_F(JanelaCursoTest, CourseWindowOnTheDemonstrationData)
{
    schema::loadDemoData(db, QStringLiteral("demo-senha"));
    // Takes the lowest course code with a level of scope 'S', so the test does not depend on a
    // fixed number in the data. With no such course the minimum is null, which converts to 0 and
    // stops at the assertion below.
    const qlonglong codigo =
        db::selectValue(db, u8("SELECT MIN(C.CodCurso) FROM CURSOPG C JOIN NIVELCURSOPG N ON "
                               "(N.CodNivelCursoPG = C.CodNivelCursoPG) WHERE "
                               "N.AmbitoNivelCursoPG = 'S'"))
            .toLongLong();
    ASSERT_GT(codigo, 0);
    TFormCursoPG* janela = nullptr;
    // The window is created directly and then told which course to load, so neither the picker nor
    // the fixture's own courses are involved in this test.
    principal->CriaJanela(janela);
    ASSERT_NE(janela, nullptr);
    janela->CarregaCurso(codigo);
    settle();
    EXPECT_TRUE(janela->windowTitle().startsWith(u8("Curso de Pós Graduação: %1 - ").arg(codigo)));
    EXPECT_FALSE(
        ui::requireChild<QLineEdit>(*janela, QStringLiteral("EditNomeCursoPG"))->text().isEmpty());

    // The current curriculum's alternative group: two of its optional
    // activities, a third one free.
    janela->PageControlCursoPG()->setCurrentWidget(
        ui::requireChild<QWidget>(*janela, QStringLiteral("pg0052")));
    settle();
    ui::requireChild<QTabWidget>(*janela, QStringLiteral("PageControl1"))->setCurrentIndex(2);
    settle();
    auto* grupos = janela->findChild<cursos::TAbaGrupoAlternativo*>();
    ASSERT_NE(grupos, nullptr);
    grupos->EscolheGrupo(1);
    settle();
    // Reads the first column of a grid and keeps three letters of each row, enough to tell the
    // activities apart. Sorting makes the comparison independent of the order in which the grid
    // lists them.
    const auto siglas = [&](const char* grade) {
        auto* g = ui::requireChild<QTableWidget>(*grupos, QLatin1String(grade));
        QStringList s;
        for (int r = 0; r < g->rowCount(); ++r)
            s << g->item(r, 0)->text().left(3);
        s.sort();
        return s;
    };
    EXPECT_EQ(siglas("GridCurriculo"), QStringList{u8("LEI")});
    EXPECT_EQ(siglas("GridGrupo"), (QStringList{u8("TAV"), u8("TOP")}));
}

// A save the course window writes by hand (a new course, the title of a
// stored one, a curriculum, a curricular activity) whose session ends at the
// first reading after its commit. The curriculum and activity edited are the
// second rows of their lists.
struct SalvaPerdendoSessao
{
    // Appears in failure messages and as the last part of the test's name, so it has to be unique
    // among the cases and made of letters, digits or underscores.
    const char* nome;
    bool novo = false;              // a new course, typed as the window opens for it
    const char* aba = nullptr;      // the window's tab
    int subAba = -1;                // the curricula's sub-tab; -1: none
    const char* linha = nullptr;    // the row clicked in the sub-tab's list
    const char* tabela = nullptr;   // whose first reading after the commit ends the session
    const char* controle = nullptr; // typed over after Alterar, or into the new course
    const char* valor = nullptr;
    const char* gravado = nullptr; // how many rows stored hold the value (%1)
    // The next change, saved as usual; without a box of its own, in the same
    // box, counted alike.
    const char* seguinte = nullptr;
    // For a case whose first box cannot be changed again: the second change then goes to this box
    // and is counted by the query below. When left null, the first box and its query are used once
    // more.
    const char* outroControle = nullptr;
    const char* outroGravado = nullptr;
};

// GoogleTest finds this by the argument's type, which is why it sits in the same namespace as the
// struct. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const SalvaPerdendoSessao& c, std::ostream* os)
{
    *os << c.nome;
}

// FormCursoTest is already a test fixture, so the parameter comes in through the separate
// interface class rather than through TestWithParam, which would bring in a second Test base.
class SessaoPerdidaCursoTest : public FormCursoTest,
                               public testing::WithParamInterface<SalvaPerdendoSessao>
{
protected:
    // Periods, characters and activities are stored before the curricula and curricular activities
    // that refer to them by code.
    void SetUp() override
    {
        FormCursoTest::SetUp();
        cadastraPeriodos();
        exec(u8("INSERT INTO CARATER (CodCarater, DenominacaoCarater, SiglaCarater) VALUES (1, "
                "'Obrigatória', 'O')"));
        exec(u8("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, "
                "SiglaAtividadeEnsino, CodOrgao) VALUES (1, 'Análise', 'MAT01', 200), "
                "(2, 'Topologia', 'MAT02', 200)"));
        // Two curricula and, below, two activities of the second curriculum. The cases edit
        // "Especial" and "Topologia", neither of them the first, so a window that went back to the
        // top of its list after the lost session would show the wrong record.
        exec(u8("INSERT INTO CURRICULOPG (CodCurso, CodCurriculoPG, NomeCurriculo, "
                "CodTipoSituacao, PeriodoLetivoInicio, CodPrograma) VALUES (1, 1, 'Geral', 'A', "
                "2005012, 7), (1, 2, 'Especial', 'A', 2005012, 7)"));
        exec(u8("INSERT INTO ATIVIDADECURRICULARPG (CodCurso, CodCurriculoPG, "
                "CodAtividadeEnsino, PeriodoLetivoInicio, CodCarater) VALUES (1, 2, 1, 2005012, "
                "1), (1, 2, 2, 2005012, 1)"));
    }
};

TEST_P(SessaoPerdidaCursoTest, IsToldAsASaveStoredAndTheNextSaveWorks)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    const SalvaPerdendoSessao& c = GetParam();
    // The cut is prepared before the window opens, but its condition is given just before Salvar,
    // so the opening and the typing go on with a live session.
    cortaAposGravar(QString::fromLatin1(c.tabela));
    TFormCursoPG* janela =
        c.novo ? abreNovo() : abreCurso(u8("Mestrado em Matemática (Mestrado Acadêmico)"));
    ASSERT_NE(janela, nullptr);
    aba(*janela, c.aba);
    // The sub-tab and the row are clicked as a person would do it. The sub-tab is checked before
    // the row, because the list to click depends on which of the two is in front.
    if (c.subAba >= 0) {
        auto* sub = ui::requireChild<QTabWidget>(*janela, QStringLiteral("PageControl1"));
        clicaAba(*sub, c.subAba);
        ASSERT_EQ(sub->currentIndex(), c.subAba);
        clicaLinha(*ui::requireChild<ui::DBGrid>(
                       *janela, QLatin1String(c.subAba == 0 ? "DBGridCurriculo"
                                                            : "DBGridAtividadeCurricular")),
                   u8(c.linha));
    }
    // The value is put into the SQL text at %1, and quoting is left to each query: names stand
    // between quotes, while the numeric EtapaAconselhada takes the bare value.
    const auto gravados = [this](const char* consulta, const char* valor) {
        return count(u8(consulta).arg(u8(valor)));
    };
    auto* controle = ui::requireChild<QLineEdit>(*janela, QLatin1String(c.controle));
    novasMensagens();
    if (c.novo) {
        preencheNovo(*janela, u8(c.valor), true);
    } else {
        JanelaTest::aciona("ActionAlterar");
        ASSERT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
        testsupport::digitaSobre(controle, u8(c.valor));
    }
    // The condition turns true once the new value is counted among the stored rows. For the
    // activity case it asks whether more than zero rows of activity 2 have the step 3, which holds
    // only after the save, so readings before that do not end the session.
    cortaQuando(u8("SELECT (") + u8(c.gravado).arg(u8(c.valor)) + u8(") > 0"));
    JanelaTest::aciona("ActionSalvar");
    // The message has to say that the data was stored and must not be saved again; a plain failure
    // message would lead the person to enter the record twice. The count below confirms that the
    // one row is really there.
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Os dados foram salvos, mas a janela não pôde ser atualizada: a "
                             "conexão com o servidor foi perdida logo após a gravação. Não salve "
                             "de novo. A conexão será refeita na próxima ação; se o problema "
                             "continuar, feche e abra o programa.")});
    EXPECT_EQ(gravados(c.gravado, c.valor), 1);
    // Browsing the row saved, as a save that lost nothing leaves it.
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(controle->text().trimmed(), u8(c.valor));
    EXPECT_FALSE(controle->isEnabled());
    // The bar and the title are kept to be compared after the next, ordinary save. If they are
    // equal, the lost session left the window looking just as a normal save does.
    const QString barraDepois = barra();
    const QString tituloDepois = janela->windowTitle();

    auto* outro = c.outroControle
                      ? ui::requireChild<QLineEdit>(*janela, QLatin1String(c.outroControle))
                      : controle;
    // Nothing is reopened in between: this edit has to restore the connection by itself, and the
    // save after it must finish without any message.
    JanelaTest::aciona("ActionAlterar");
    ASSERT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    testsupport::digitaSobre(outro, u8(c.seguinte));
    JanelaTest::aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    // Exactly one row with the new value shows that the second save updated the record stored
    // before the session was lost and did not insert another.
    EXPECT_EQ(gravados(c.outroGravado ? c.outroGravado : c.gravado, c.seguinte), 1);
    EXPECT_EQ(outro->text().trimmed(), u8(c.seguinte));
    EXPECT_EQ(barra(), barraDepois);
    EXPECT_EQ(janela->windowTitle(), tituloDepois);
}

// Initializers follow the order in which the fields are declared, as C++20 demands, and fields
// left out keep their defaults. The course case makes its second change in EditCodCursoCAPES
// because the name box of a stored course is disabled; the other cases change the same box twice.
// The final lambda turns nome into the test's name.
INSTANTIATE_TEST_SUITE_P(
    AbasDoCurso, SessaoPerdidaCursoTest,
    testing::Values(
        SalvaPerdendoSessao{
            .nome = "course",
            .novo = true,
            .aba = "pg0027",
            .tabela = "CURSOPG",
            .controle = "EditNomeCursoPG",
            .valor = "Doutorado em Física",
            .gravado = "SELECT COUNT(*) FROM CURSOQORVA WHERE NomeCurso = '%1'",
            .seguinte = "C2",
            .outroControle = "EditCodCursoCAPES",
            .outroGravado = "SELECT COUNT(*) FROM CURSOPG_GUARDADA WHERE CodCursoCAPES = '%1'"},
        SalvaPerdendoSessao{
            .nome = "title",
            .aba = "pg0049",
            .tabela = "CURSOPG",
            .controle = "EditTitulacao",
            .valor = "Mestre",
            .gravado = "SELECT COUNT(*) FROM CURSOPG_GUARDADA WHERE Titulacao = '%1'",
            .seguinte = "Mestra"},
        SalvaPerdendoSessao{
            .nome = "curriculum",
            .aba = "pg0052",
            .subAba = 0,
            .linha = "Especial",
            .tabela = "CURRICULOPG",
            .controle = "edNomeCurriculoPG",
            .valor = "Especial Um",
            .gravado = "SELECT COUNT(*) FROM CURRICULOPG_GUARDADA WHERE NomeCurriculo = '%1'",
            .seguinte = "Especial Dois"},
        SalvaPerdendoSessao{.nome = "activity",
                            .aba = "pg0052",
                            .subAba = 1,
                            .linha = "Topologia",
                            .tabela = "ATIVIDADECURRICULARPG",
                            .controle = "edEtapa",
                            .valor = "3",
                            .gravado = "SELECT COUNT(*) FROM ATIVIDADECURRICULARPG_GUARDADA "
                                       "WHERE CodAtividadeEnsino = 2 AND EtapaAconselhada = %1",
                            .seguinte = "4"}),
    [](const testing::TestParamInfo<SalvaPerdendoSessao>& i) { return std::string(i.param.nome); });

} // namespace
