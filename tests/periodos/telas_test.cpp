// The windows on the demonstration data.
#include "cursos/formperiodo.h"
#include "cursos/formrequisitonivelcursopg.h"
#include "cursos/formselecaocurso.h"
#include "frame/direitos.h"
#include "schema/demodata.h"
#include "tests/periodos/periodosfixture.h"

#include <QMdiSubWindow>

namespace {

using TelasTest = periodostest::PeriodosTest;

TEST_F(TelasTest, WindowsOnTheDemonstrationData)
{
    schema::loadDemoData(db, QStringLiteral("demo-senha"));

    aciona("ActionPeriodo");
    auto* periodo = qobject_cast<cursos::TFormPeriodo*>(ativa());
    ASSERT_NE(periodo, nullptr);
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM PERIODOLETIVO")), 40);
    settle();
    periodo->parentWidget()->close();
    settle();

    // A secretary of the exact-sciences centre: the tree opens expanded.
    principal->usuario.EscopoTotal = false;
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
    EXPECT_NE(item(arvore, QStringLiteral("Mestrado em Ciência da Computação (Mestrado)")),
              nullptr);
    selecao.hide();

    aciona("ActionReqNivelPos");
    auto* requisito = qobject_cast<cursos::TFormRequisitoNivelCursoPG*>(ativa());
    ASSERT_NE(requisito, nullptr);
    EXPECT_GT(requisito->QueryRequisitoNivelCursoPG.recordCount(), 3);
}

} // namespace
