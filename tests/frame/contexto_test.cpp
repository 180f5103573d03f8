// A window is given its context: the user with the rights per application
// code, the main connection and a toolbar. Here the toolbar is a fake and no
// main window exists.
#include "frame/formprincipal.h"
#include "frame/formtipoalunotarvolo.h"
#include "platform/db/dataset.h"
#include "platform/db/sql.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/widgets.h"
#include "platform/util/seam.h"
#include "tests/support/barrafalsa.h"
#include "tests/support/seamfakes.h"
#include "tests/support/testdatabase.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using frame::Direitos;
using frame::EstadoForm;
using frame::Permissao;

TEST(UsuarioTest, RightsFollowTheApplicationCode)
{
    frame::Usuario u;
    u.Permissoes = {{QStringLiteral("pg0035"), true, false, true},
                    {QStringLiteral("pg0074"), false, true, false},
                    {QStringLiteral("pg0074"), true, false, false}};
    const struct
    {
        const char* codigo;
        bool gerencia;
        Direitos esperados;
    } casos[] = {
        {"pg0035", false, {.entrada = true, .novo = true, .excluir = true}},
        // The last entry of a code counts.
        {"pg0074", false, {.entrada = true, .novo = true}},
        {"pg0099", false, {}},
        {"", false, {}},
        {"pg0099", true, {.entrada = true, .novo = true, .alterar = true, .excluir = true}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        u.Gerencia = c.gerencia;
        EXPECT_EQ(u.direitos(QLatin1String(c.codigo)), c.esperados);
    }
}

class ContextoTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        usuario.Permissoes = {{QStringLiteral("pg0035"), true, false, true}};
        db::exec(db, QStringLiteral("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) "
                                    "VALUES (4, 'Regular')"));
    }

    frame::Usuario usuario;
    testsupport::BarraFalsa barra;
    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> messages;
};

TEST_F(ContextoTest, ASmallWindowRunsOnAFakeToolbarWithTheRightsOfItsCode)
{
    ASSERT_EQ(frame::FormPrincipal(), nullptr);
    frame::TFormTipoAlunoTarvolo janela({.usuario = &usuario, .db = db, .barra = &barra});
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));

    EXPECT_EQ(janela.direitos(), (Direitos{.entrada = true, .novo = true, .excluir = true}));
    EXPECT_EQ(janela.Estado(), EstadoForm::Navegando);
    EXPECT_EQ(barra.botoes(), QStringLiteral("101000"));
    EXPECT_EQ(barra.titulo, QStringLiteral(" - Manutenção em Tipo de Aluno"));
    EXPECT_TRUE(barra.navegador);
    ASSERT_NE(barra.fonte, nullptr);

    // Novo, as the toolbar asks it: only Salvar and Cancelar, the list off.
    janela.Inclusao();
    EXPECT_EQ(janela.Estado(), EstadoForm::Inclusao);
    EXPECT_EQ(barra.botoes(), QStringLiteral("000110"));
    EXPECT_FALSE(barra.navegador);
    EXPECT_FALSE(ui::requireChild<ui::DBGrid>(janela, QStringLiteral("Grid"))->isEnabled());
    EXPECT_FALSE(
        ui::requireChild<QLineEdit>(janela, QStringLiteral("EditLocalizador"))->isEnabled());

    // A blank name is refused and the row stays in insert.
    EXPECT_THROW(janela.Salvamento(), db::Abort);
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("É necessário preencher o campo Denominação")});
    EXPECT_EQ(janela.Estado(), EstadoForm::Inclusao);

    QTest::keyClicks(ui::requireChild<ui::DBEdit>(janela, QStringLiteral("DBEditDenominacao")),
                     QStringLiteral("Ouvinte"));
    janela.Salvamento();
    EXPECT_EQ(janela.Estado(), EstadoForm::Navegando);
    EXPECT_EQ(barra.botoes(), QStringLiteral("101000"));
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT NomeTipoAluno FROM TIPOALUNO "
                                                 "WHERE CodTipoAluno = 5"))
                  .toString(),
              QStringLiteral("Ouvinte"));

    // Another code brings its own rights, none here.
    janela.SetIDENTIFICACAO(QStringLiteral("pg0036"));
    EXPECT_EQ(janela.direitos(), Direitos{});
    EXPECT_EQ(barra.botoes().left(3), QStringLiteral("000"));

    // Closing hands the toolbar back empty and the status bar to the user.
    barra.status = QStringLiteral("algo");
    janela.close();
    EXPECT_EQ(barra.botoes(), QStringLiteral("000000"));
    EXPECT_TRUE(barra.status.isEmpty());
}

} // namespace
