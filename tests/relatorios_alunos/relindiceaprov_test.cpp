// The performance index window and report, driven through the window, on
// the graded history of aproveitamentodados.h.
#include "tests/relatorios_alunos/alunosstricto.h"
#include "tests/relatorios_alunos/aproveitamentodados.h"
#include "tests/relatorios_alunos/janelarelatorio.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace {

using alunosstricto::u8;

class RelIndiceAprovTest : public relalunostest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        // The rows go in after the base SetUp, which provides the db they are written to.
        aproveitamento::insere(db);
    }

    // With RBTodos clicked no course has to be picked. A window opened without it refuses the
    // preview with "Selecione um Curso!", as the last test shows.
    QWidget* abreTodos()
    {
        QWidget* j = abre("ActionRelIndiceAprov");
        filho<QRadioButton>(j, "RBTodos")->click();
        return j;
    }

    // Per student: "name|total credits|minimum|index".
    static QStringList alunos(const report::Document& doc)
    {
        // The line is built up in reading order: a name starts it, total and minimum are appended,
        // and the index closes it and stores it. Ana grows from "Ana Souza" to "Ana Souza|4|4" and
        // is stored as "Ana Souza|4|4|3,667". The variable lives outside the page loop, so a
        // student split by a page break still gives one line.
        QStringList out;
        QString linha;
        for (const report::Page& p : doc.pages)
            for (const report::Item* i : report::textInReadingOrder(p)) {
                if (i->name == u8("QRDBTextNomePessoa"))
                    linha = i->text;
                else if (i->name == u8("QRDBTextTotal") || i->name == u8("QRDBTextMinimo"))
                    linha += QLatin1Char('|') + i->text;
                else if (i->name == u8("QRDBTextMediaGeral"))
                    out << linha + QLatin1Char('|') + i->text;
            }
        return out;
    }
};

TEST_F(RelIndiceAprovTest, LinesPeriodAveragesAndIndexOfEachStudent)
{
    QWidget* j = abre("ActionRelIndiceAprov");
    escolheBuscando(j, "ComboEdit1Botao", u8("Mestrado"), "CodCurso", 300);
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    // The period's average stands on its last line: (5x1 + 3x2) / 4 credits,
    // S counting in the credits only; the index leaves S out: 11 / 3.
    EXPECT_EQ(textos(*doc, {u8("QRDBTextDisciplina"), u8("QRDBTextValor"), u8("QRDBTextMedia")})
                  .mid(0, 9),
              QStringList({u8("Harmonia"), u8("5"), u8("Contraponto"), u8("3"), u8("Seminário"),
                           u8("2,75"), u8("Análise"), u8("4"), u8("4")}));
    // Carla has no graded class, yet she is listed, with an index of 0 rather than an empty text.
    EXPECT_EQ(alunos(*doc), QStringList({u8("Ana Souza|4|4|3,667"), u8("Bruno Lima|7|4|4,714"),
                                         u8("Carla Dias|1|4|0")}));
    testsupport::ExpectGolden(*doc, u8("relindiceaprov"));
}

TEST_F(RelIndiceAprovTest, TheAverageAgainstTheLatestMinimum)
{
    // Simple averages of the class grades: Ana 4, Bruno 4.5, Carla none;
    // the minimum is 4 (from 2024/1), not the older 3.
    const struct
    {
        const char* opcao;
        QStringList esperado;
    } casos[] = {{"RadioButton1", {u8("Ana Souza|4|4|3,667"), u8("Bruno Lima|7|4|4,714")}},
                 {"RadioButton2", {u8("Ana Souza|4|4|3,667")}},
                 {"RadioButton3",
                  {u8("Ana Souza|4|4|3,667"), u8("Bruno Lima|7|4|4,714"), u8("Carla Dias|1|4|0")}}};
    QWidget* j = abreTodos();
    // Ana's average of 4 equals the minimum, so she tests the boundary: RadioButton1 and
    // RadioButton2 both keep her. Bruno's 4.5 passes only the first, and Carla, who has no
    // average, appears only under RadioButton3. Measured against the older 3, Ana would stand
    // above the minimum instead of on it.
    for (const auto& c : casos) {
        // One window serves all cases, so each click replaces the choice of the case before.
        filho<QRadioButton>(j, c.opcao)->click();
        const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
        ASSERT_TRUE(doc) << c.opcao;
        EXPECT_EQ(alunos(*doc), c.esperado) << c.opcao;
    }
}

TEST_F(RelIndiceAprovTest, SortedByIndexAndTheBoxesExcludeEachOther)
{
    QWidget* j = abreTodos();
    auto* nome = filho<QCheckBox>(j, "CheckBox4");
    auto* indice = filho<QCheckBox>(j, "CheckBox5");
    auto* nota = filho<QLabel>(j, "LabelNota");
    // This click is refused because the name box is already on when the window opens. The index
    // box can be checked only after the click on the name box below has turned that one off.
    indice->click();
    EXPECT_FALSE(indice->isChecked());
    EXPECT_FALSE(nota->isVisible());
    nome->click();
    indice->click();
    EXPECT_TRUE(indice->isChecked());
    // Qt reports a widget as visible only while its window is shown too, so this check needs the
    // window to be open.
    EXPECT_TRUE(nota->isVisible());
    EXPECT_EQ(nota->text(), u8("Nesta opção, a geração do relatório é mais lenta!"));
    nome->click();
    EXPECT_FALSE(nome->isChecked());
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc);
    // Descending index: 4,714, then 3,667, then 0. By name Ana would come before Bruno, so the
    // list proves which order was used.
    EXPECT_EQ(textos(*doc, {u8("QRDBTextNomePessoa")}),
              QStringList({u8("Bruno Lima"), u8("Ana Souza"), u8("Carla Dias")}));
}

TEST_F(RelIndiceAprovTest, AnEmptyRequestThenAFullOneOnTheSameConnection)
{
    QWidget* j = abreTodos();
    filho<QLineEdit>(j, "Date1")->setText(u8("01/01/2030"));
    EXPECT_FALSE(visualiza(j, "BVisualizar"));
    EXPECT_EQ(novasMensagens(), QStringList({u8("Pesquisa não retornou resultado!")}));
    // A status click empties the dates.
    filho<QRadioButton>(j, "RadioButton6")->click();
    // The emptied field still returns its two separators, so the comparison is with "//" and not
    // with an empty string.
    EXPECT_EQ(filho<QLineEdit>(j, "Date1")->text(), u8("//"));
    // The same window asks again after a run without rows, so anything that run left behind on the
    // connection would show up here.
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc);
    EXPECT_EQ(alunos(*doc).size(), 3);
}

TEST_F(RelIndiceAprovTest, ARestrictedUsersAllIsHisUnitsAndAPickIsNeeded)
{
    // Without restricted rights RBTodos lists three students, as the test above shows; with these
    // two rights it finds none.
    direitos({{999, "pg0239"}, {200, "pg0225"}});
    QWidget* j = abre("ActionRelIndiceAprov");
    clica(j, "BVisualizar");
    // Reading the messages also uses them up, so the check after the second preview sees only the
    // new one.
    EXPECT_EQ(novasMensagens(), QStringList({u8("Selecione um Curso!")}));
    filho<QRadioButton>(j, "RBTodos")->click();
    EXPECT_FALSE(visualiza(j, "BVisualizar"));
    EXPECT_EQ(novasMensagens(), QStringList({u8("Pesquisa não retornou resultado!")}));
}

} // namespace
