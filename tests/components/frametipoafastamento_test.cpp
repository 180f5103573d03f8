// The leave-type picker driven as a person drives it: rows clicked in its
// grids, its buttons, double clicks and arrow keys.
#include "components/tipoafastamento/frameselecaotipoafastamento.h"
#include "platform/db/sql.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/widgets.h"
#include "tests/relatorios_alunos/tiposregistro.h"
#include "tests/support/testdatabase.h"

#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <ostream>

// Lives in the global namespace, outside the anonymous one below, because GoogleTest finds PrintTo
// by argument-dependent lookup and QString is a global type. Failed comparisons then print
// readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using components::TFrameSelecaoTipoDeAfastamento;

// Works on one frame, created by abre(). The helpers below dereference it, so a test calls abre()
// before using them.
class FrameTipoAfastamentoTest : public testsupport::DatabaseTest
{
protected:
    // The base goes first, since the insert needs its db. Types 1 to 3 have a situation other than
    // ATIVO and are the ones the picker offers; type 4, ATIVO, is there to be left out.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        relalunostest::insereTiposRegistro(db, {{1, "Trancamento", "AFASTADO"},
                                                {2, "Desligamento", "DESLIGADO"},
                                                {3, "Abandono", "DESLIGADO"},
                                                {4, "Matrícula", "ATIVO"}});
    }

    void TearDown() override
    {
        // The frame was loaded from the fixture's database, so it goes before the base takes its
        // own things down.
        frame.reset();
        DatabaseTest::TearDown();
    }

    // Shows and activates the window before loading, because the clicks and keys sent later need a
    // laid-out window with focus. The reference returned lasts until the next abre() or TearDown.
    TFrameSelecaoTipoDeAfastamento& abre()
    {
        frame = std::make_unique<TFrameSelecaoTipoDeAfastamento>();
        frame->resize(500, 300);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        frame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        frame->CarregaTiposAfastamento(db);
        return *frame;
    }

    ui::DBGrid* grade(const char* nome) const
    {
        return ui::requireChild<ui::DBGrid>(*frame, QLatin1String(nome));
    }

    void clica(const char* botao) const
    {
        ui::requireChild<QToolButton>(*frame, QLatin1String(botao))->click();
    }

    // The grid's rows as shown, top to bottom.
    QStringList nomes(const char* nomeGrade) const
    {
        QStringList s;
        QAbstractItemModel* m = grade(nomeGrade)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            s << m->index(r, 0).data().toString();
        return s;
    }

    // The rectangle is in viewport coordinates, so the clicks built from it are sent to the grid's
    // viewport() and not to the grid itself.
    QRect linha(const char* nomeGrade, int r) const
    {
        ui::DBGrid* g = grade(nomeGrade);
        return g->visualRect(g->model()->index(r, 0));
    }

    // A plain click, without modifiers, so it also makes row r the current one; the tests rely on
    // that position for where moved rows land.
    void clicaLinha(const char* nomeGrade, int r) const
    {
        QTest::mouseClick(grade(nomeGrade)->viewport(), Qt::LeftButton, {},
                          linha(nomeGrade, r).center());
    }

    // ">>", ">", "<", "<<" enabled, as "1"/"0".
    QString botoes() const
    {
        QString s;
        for (const char* b : {"BBVaiTudo", "BBVai", "BBVolta", "BBVoltaTudo"})
            s += ui::requireChild<QToolButton>(*frame, QLatin1String(b))->isEnabled()
                     ? QLatin1Char('1')
                     : QLatin1Char('0');
        return s;
    }

    // Null until abre() is called, and emptied again in TearDown.
    std::unique_ptr<TFrameSelecaoTipoDeAfastamento> frame;
};

TEST_F(FrameTipoAfastamentoTest, ALoadOffersTheLeavingTypesByNameAndAPressWithoutMarksMarksFirst)
{
    TFrameSelecaoTipoDeAfastamento& f = abre();
    // The types were inserted as Trancamento, Desligamento, Abandono, so this order shows the
    // sorting by name, and "Matrícula" is missing because its situation is ATIVO.
    EXPECT_EQ(nomes("GridDisp"), QStringList({"Abandono", "Desligamento", "Trancamento"}));
    EXPECT_EQ(nomes("GridSel"), QStringList());
    EXPECT_EQ(botoes(), QStringLiteral("1100"));
    // Nothing marked: the press only marks the current row; a second moves it.
    clica("BBVai");
    EXPECT_EQ(nomes("GridSel"), QStringList());
    EXPECT_TRUE(f.MDTiposDisponiveis.isSelected());
    clica("BBVai");
    EXPECT_EQ(nomes("GridDisp"), QStringList({"Desligamento", "Trancamento"}));
    EXPECT_EQ(nomes("GridSel"), QStringList({"Abandono"}));
    // Code 3 is "Abandono", the first row by name and therefore the current row that the first
    // press marked.
    EXPECT_EQ(f.CodigosSelecionados(), QList<qlonglong>({3}));
    // With rows on both sides, both directions are open: two rows still available, one chosen.
    EXPECT_EQ(botoes(), QStringLiteral("1111"));
    // Loading again discards the choice.
    f.CarregaTiposAfastamento(db);
    EXPECT_EQ(nomes("GridSel"), QStringList());
    EXPECT_EQ(botoes(), QStringLiteral("1100"));
}

TEST_F(FrameTipoAfastamentoTest, RowsMovedBackReturnAtTheCurrentPositionNotByName)
{
    abre();
    // Two marked rows go in their order, each before the row the chosen list
    // stands on.
    clicaLinha("GridDisp", 0);
    // Ctrl adds row 2, "Trancamento", to the mark already on row 0, "Abandono"; a plain click
    // would have replaced it.
    QTest::mouseClick(grade("GridDisp")->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      linha("GridDisp", 2).center());
    clica("BBVai");
    EXPECT_EQ(nomes("GridDisp"), QStringList({"Desligamento"}));
    // "Abandono" enters the empty list first, then "Trancamento" goes in before it, so the result
    // reads in the reverse of the order moved.
    EXPECT_EQ(nomes("GridSel"), QStringList({"Trancamento", "Abandono"}));
    // Back by the arrow key of the chosen list: "Trancamento" lands before
    // "Desligamento", where the available list stands.
    clicaLinha("GridSel", 0);
    QTest::keyClick(grade("GridSel"), Qt::Key_Left);
    EXPECT_EQ(nomes("GridDisp"), QStringList({"Trancamento", "Desligamento"}));
    EXPECT_EQ(nomes("GridSel"), QStringList({"Abandono"}));
    // The right arrow moves the other way.
    clicaLinha("GridDisp", 1);
    // Row 1 is "Desligamento" after the move back. It lands before "Abandono", the row the chosen
    // list stands on.
    QTest::keyClick(grade("GridDisp"), Qt::Key_Right);
    EXPECT_EQ(nomes("GridSel"), QStringList({"Desligamento", "Abandono"}));
}

TEST_F(FrameTipoAfastamentoTest, EverythingOnOneSideSwitchesTheButtons)
{
    TFrameSelecaoTipoDeAfastamento& f = abre();
    // A double click (its first click, then the double one) moves its row.
    clicaLinha("GridDisp", 1);
    QTest::mouseDClick(grade("GridDisp")->viewport(), Qt::LeftButton, {},
                       linha("GridDisp", 1).center());
    EXPECT_EQ(nomes("GridSel"), QStringList({"Desligamento"}));
    clica("BBVaiTudo");
    EXPECT_EQ(nomes("GridDisp"), QStringList());
    // One type came over by the double click and the other two by ">>", which makes three.
    EXPECT_EQ(f.CodigosSelecionados().size(), 3);
    EXPECT_EQ(botoes(), QStringLiteral("0011"));
    clica("BBVoltaTudo");
    EXPECT_EQ(nomes("GridSel"), QStringList());
    // Just the count is compared here: returned rows go in at the current position, not by name,
    // and the test above covers that order.
    EXPECT_EQ(nomes("GridDisp").size(), 3);
    EXPECT_EQ(botoes(), QStringLiteral("1100"));
}

TEST_F(FrameTipoAfastamentoTest, NoLeavingTypeLeavesEveryButtonOff)
{
    // Has to run before abre(), which loads the list. It leaves just "Matrícula", a type the
    // picker does not offer, so both lists are empty.
    db::exec(db, QStringLiteral("DELETE FROM TIPOREGISTROALUNO WHERE SitAluDecorrenteRegistro <> "
                                "'ATIVO'"));
    abre();
    EXPECT_EQ(nomes("GridDisp"), QStringList());
    EXPECT_EQ(botoes(), QStringLiteral("0000"));
}

} // namespace
