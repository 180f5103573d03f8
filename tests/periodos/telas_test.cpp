// The windows on the demonstration data.
#include "cursos/formperiodo.h"
#include "cursos/formrequisitonivelcursopg.h"
#include "cursos/formselecaocurso.h"
#include "frame/direitos.h"
#include "platform/db/dberror.h"
#include "platform/ui/dbgrid.h"
#include "schema/demodata.h"
#include "tests/periodos/periodosfixture.h"

#include <QMdiSubWindow>

namespace {

using TelasTest = periodostest::PeriodosTest;

TEST_F(TelasTest, WindowsOnTheDemonstrationData)
{
    // The demonstration rows must be in place before the action runs, because the window opened
    // next and the count of more than 40 periods both read them.
    schema::loadDemoData(db, QStringLiteral("demo-senha"));

    aciona("ActionPeriodo");
    auto* periodo = qobject_cast<cursos::TFormPeriodo*>(ativa());
    ASSERT_NE(periodo, nullptr);
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM PERIODOLETIVO")), 40);
    settle();
    // The form sits inside a window of the MDI area, so the close goes to its parent; that takes
    // the frame away together with the form.
    periodo->parentWidget()->close();
    settle();

    // A secretary of the exact-sciences centre: the tree opens expanded.
    principal->usuario.EscopoTotal = false;
    // The scope is cut and the rights table written before the selection window is built, since
    // its constructor already receives the context. Unit 10 is the one unit granted, under the
    // single code pg0027.
    frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{10, QStringLiteral("H")}},
                              {frame::Permissao{QStringLiteral("pg0027"), true, true, true}});
    cursos::TFormSelecaoCurso selecao(principal->contexto(), nullptr, 2, 1);
    selecao.resize(560, 460);
    selecao.show();
    settle();
    auto* arvore = selecao.findChild<QTreeWidget*>(QStringLiteral("TreeViewCurso"));
    ASSERT_NE(arvore, nullptr);
    ASSERT_GT(arvore->topLevelItemCount(), 0);
    EXPECT_TRUE(arvore->topLevelItem(0)->isExpanded());
    EXPECT_NE(
        item(arvore, QStringLiteral("Mestrado em Ciência da Computação (Mestrado Acadêmico)")),
        nullptr);
    // The window lives on the stack until the test ends, so it is hidden before the next action
    // opens its own window.
    selecao.hide();

    aciona("ActionReqNivelPos");
    auto* requisito = qobject_cast<cursos::TFormRequisitoNivelCursoPG*>(ativa());
    ASSERT_NE(requisito, nullptr);
    EXPECT_GT(requisito->QueryRequisitoNivelCursoPG.recordCount(), 3);
}

// The current period of every course, and a trimester nothing refers to:
// only the second goes, after the question.
TEST_F(TelasTest, APeriodInUseIsNotDeleted)
{
    schema::loadDemoData(db, QStringLiteral("demo-senha"));
    aciona("ActionPeriodo");
    auto* janela = qobject_cast<cursos::TFormPeriodo*>(ativa());
    ASSERT_NE(janela, nullptr);
    auto* grade = ui::requireChild<ui::DBGrid>(*janela, QStringLiteral("Grid"));
    // Each case gives the period, the exact messages expected and the rows left. For 2026012 the
    // list holds just the refusal, so a question asked beforehand would fail the comparison too.
    const struct
    {
        int periodo;
        QStringList mensagens;
        int fica;
    } casos[] = {
        {2026012,
         {QString::fromUtf8("Este Período Letivo é usado por cursos, turmas ou alunos e não pode "
                            "ser excluído!")},
         1},
        {2025014, {QString::fromUtf8("Confirma Exclusão?")}, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.periodo);
        db::DataSet& q = *grade->dataSource()->dataSet();
        ASSERT_TRUE(q.locate(QStringLiteral("CodPeriodoLetivo"), c.periodo));
        // recNo counts from 1 and model rows from 0: record 3 is clicked at row 2. The click puts
        // the grid itself on the row that the delete will act on.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(q.recNo() - 1, 0)).center());
        // Reading the messages here discards the earlier ones, so the comparison below sees what
        // the delete alone showed.
        novasMensagens();
        // Prepared before the action, because the question comes up while the action is still
        // running.
        messages->answer(QMessageBox::Yes);
        aciona("ActionExcluir");
        EXPECT_EQ(novasMensagens(), c.mensagens);
        const QString resta = QStringLiteral("SELECT COUNT(*) FROM PERIODOLETIVO WHERE "
                                             "CodPeriodoLetivo = %1")
                                  .arg(c.periodo);
        EXPECT_EQ(count(resta), c.fica);
    }
    // Counts course rows whose period no longer exists; zero means that neither delete left one
    // behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CONTROLETRELMOSIS C WHERE NOT EXISTS "
                                   "(SELECT 1 FROM PERIODOLETIVO P WHERE P.CodPeriodoLetivo = "
                                   "C.CodPeriodoLetivo)")),
              0);
}

// The engines keep it so too: each table that names a period refuses to lose it.
TEST_F(TelasTest, PeriodsInUseAreKeptByTheDatabase)
{
    // The period and the course go in first, as the rows tried below name them.
    exec(QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
                        "OrdemPeriodo) VALUES (2030012, 2030, 'S', 1)"));
    exec(QStringLiteral("INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES (1, 'Mestrado')"));
    // One insert for each table that refers to the period. HISTORICOTURMA does so under another
    // column name, PeriodoLetivoValidade.
    const char* const usos[] = {
        "INSERT INTO CONTROLETRELMOSIS (CodCurso, CodPrograma, CodPeriodoLetivo) VALUES (1, 1, "
        "2030012)",
        "INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
        "PeriodoLetivoValidade) VALUES (1, 'A', 1, 2030012)",
        "INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, CodPeriodoLetivo) "
        "VALUES (1, 1, 1, 2030012)",
    };
    for (const char* uso : usos) {
        SCOPED_TRACE(uso);
        exec(QString::fromLatin1(uso));
        // A try block rather than EXPECT_THROW, because the kind of the error is checked as well.
        // A delete that goes through is recorded as a failure and the loop carries on to the next
        // table.
        try {
            exec(QStringLiteral("DELETE FROM PERIODOLETIVO WHERE CodPeriodoLetivo = 2030012"));
            ADD_FAILURE() << "deleted";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), db::DbError::Kind::StillReferenced);
        }
        // Emptied after each round so that the next refusal can come from the next table only. A
        // row left in CONTROLETRELMOSIS would block the second delete and hide a missing
        // constraint on HISTORICOTURMA.
        exec(QStringLiteral("DELETE FROM CONTROLETRELMOSIS"));
        exec(QStringLiteral("DELETE FROM HISTORICOTURMA"));
        exec(QStringLiteral("DELETE FROM ALUNOCURSOPG"));
    }
}

} // namespace
