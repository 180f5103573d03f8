// A record's text loaded into a line edit shows from its beginning, however
// the person moved to the record.
#include "frame/formtipoalunotarvolo.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/widgets.h"
#include "tests/support/janelafixture.h"

#include <QLineEdit>

namespace {

using janelatest::JanelaTest;

class TextoCarregadoTest : public JanelaTest
{
};

TEST_F(TextoCarregadoTest, ALoadedRecordsTextShowsItsBeginning)
{
    const QString nomes[] = {QStringLiteral("Regular de Mestrado e Doutorado"),
                             QStringLiteral("Especial em Regime de Cotutela"),
                             QStringLiteral("Ouvinte de Disciplinas Isoladas")};
    // Codes 1 to 3 follow the array. Sorted by code or by name, the row above nomes[2] is
    // nomes[1], which the arrow key case relies on.
    for (int i = 0; i < 3; ++i)
        db::exec(
            db,
            QStringLiteral("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES (:C, :N)"),
            {{QStringLiteral("C"), i + 1}, {QStringLiteral("N"), nomes[i]}});
    QAction* acao = principal->acao(QStringLiteral("ActionTipoAlunoTarvolo"));
    // trigger() does nothing on a disabled action, so it is enabled first.
    acao->setEnabled(true);
    acao->trigger();
    settle();
    auto* janela = qobject_cast<frame::TFormTipoAlunoTarvolo*>(ativa());
    ASSERT_NE(janela, nullptr);
    auto* edit = ui::requireChild<ui::DBEdit>(*janela, QStringLiteral("DBEditDenominacao"));
    auto* grade = ui::requireChild<ui::DBGrid>(*janela, QStringLiteral("Grid"));
    auto* localizador = ui::requireChild<QLineEdit>(*janela, QStringLiteral("EditLocalizador"));
    db::DataSet& dados = *grade->dataSource()->dataSet();
    const auto linhaDe = [&](const QString& nome) {
        for (int r = 0; r < grade->model()->rowCount(); ++r)
            for (int c = 0; c < grade->model()->columnCount(); ++c)
                if (grade->model()->index(r, c).data().toString() == nome)
                    return grade->model()->index(r, c);
        // An invalid index when no cell shows the name.
        return QModelIndex();
    };

    // The expected text comes from the dataset's current record, so the check holds whichever of
    // the three the window opens on.
    EXPECT_EQ(edit->text(), dados.field(QStringLiteral("NomeTipoAluno")).asString());
    EXPECT_EQ(edit->cursorPosition(), 0) << "as the window opens";

    // A click on a row, the arrow key in the grid, the locator typed in.
    const struct
    {
        const char* como;
        std::function<void()> move;
        QString esperado;
    } casos[] = {
        {"click",
         [&] {
             const QModelIndex i = linhaDe(nomes[2]);
             // Item views take mouse events on their viewport, and visualRect() gives its
             // coordinates.
             QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                               grade->visualRect(i).center());
         },
         nomes[2]},
        {"key", [&] { QTest::keyClick(grade, Qt::Key_Up); }, nomes[1]},
        {"locator", [&] { QTest::keyClicks(localizador, QStringLiteral("Ouv")); }, nomes[2]},
    };
    // The cases run in order, each starting where the last one ended: the click goes to nomes[2],
    // the key up to nomes[1], the locator back to nomes[2]. The key and the locator therefore both
    // have to load a new text.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        c.move();
        settle();
        EXPECT_EQ(edit->text(), c.esperado);
        // QLineEdit::setText() by itself leaves the cursor at the end, which scrolls a long text
        // away from its beginning.
        EXPECT_EQ(edit->cursorPosition(), 0);
    }
}

} // namespace
