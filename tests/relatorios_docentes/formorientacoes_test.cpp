// The advising reports window driven through its widgets, on the advisings
// of relorientacoes.h.
#include "relatorios/docentes/formorientacoes.h"
#include "relatorios/docentes/janelas.h"
#include "tests/relatorios_docentes/relorientacoes.h"
#include "tests/relatorios_docentes/texto.h"
#include "tests/support/digita.h"
#include "tests/support/janelarelatorio.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

namespace {

// Messages, previews and rights all come from the base fixture. The helpers here add only the
// opening of this window and short forms for its buttons, dates and shared choice field.
class FormOrientacoesTest : public janelatest::JanelaRelatorioTest
{
protected:
    // The data goes in after the base has set up db and before any test opens the window, so that
    // its lists and reports find it.
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        relorientacoestest::insereDados(db);
        reldocentes::RegistraJanelas(*principal);
    }

    QWidget* abreJanela()
    {
        QWidget* j = abre("ActionOrientacao");
        EXPECT_NE(qobject_cast<reldocentes::TFormOrientacoes*>(j), nullptr);
        return j;
    }

    void clica(QWidget* j, const char* nome) { filho<QAbstractButton>(j, nome)->click(); }

    // The Return key ends the entry as a user would, which makes the box treat the text as
    // finished. Without it the date would be typed but its check might not run.
    void digita(QWidget* j, const char* caixa, const char* texto)
    {
        auto* e = filho<QLineEdit>(j, caixa);
        testsupport::digita(e, QString::fromUtf8(texto));
        QTest::keyClick(e, Qt::Key_Return);
    }

    // One field serves advisor, program and course alike; Label9 tells which of them it holds at
    // the moment.
    QString caixa(QWidget* j) { return filho<QLineEdit>(j, "ComboEdit2")->text(); }
};

TEST_F(FormOrientacoesTest, OpcoesGuiamOsEscopos)
{
    QWidget* j = abreJanela();
    // Each row gives the option to click, the scope it must select by itself, the scopes left
    // enabled, the label of the choice field and whether logo and dates are open. RadioButton7,
    // for instance, selects RadioButton5 and leaves only 5 and 8 enabled.
    const struct
    {
        const char* opcao;
        const char* escopo;
        QStringList habilitados;
        const char* rotulo;
        bool logoEDatas;
    } casos[] = {
        {"RadioButton2", "RadioButton6", {"RadioButton6"}, "Orientador:", false},
        {"RadioButton3", "RadioButton6", {"RadioButton4", "RadioButton6"}, "Orientador:", false},
        {"RadioButton7", "RadioButton5", {"RadioButton5", "RadioButton8"}, "Programa:", true},
        {"RadioButton1",
         "RadioButton4",
         {"RadioButton4", "RadioButton5", "RadioButton6"},
         "",
         false},
    };
    // The rows run on the same window, so their order counts: RadioButton1 comes after
    // RadioButton7 and shows that the logo group and the date box are closed again.
    for (const auto& c : casos) {
        clica(j, c.opcao);
        EXPECT_TRUE(filho<QRadioButton>(j, c.escopo)->isChecked()) << c.opcao;
        QStringList habilitados;
        // The names are gathered in this fixed order, 4, 5, 8, 6, and the lists in the table must
        // follow it to compare equal.
        for (const char* r : {"RadioButton4", "RadioButton5", "RadioButton8", "RadioButton6"})
            if (filho<QRadioButton>(j, r)->isEnabled())
                habilitados << QLatin1String(r);
        EXPECT_EQ(habilitados, c.habilitados) << c.opcao;
        EXPECT_EQ(filho<QLabel>(j, "Label9")->text(), u8(c.rotulo)) << c.opcao;
        EXPECT_EQ(filho<QWidget>(j, "RadioGroup2")->isEnabled(), c.logoEDatas) << c.opcao;
        EXPECT_EQ(filho<QLineEdit>(j, "DateEdit7")->isEnabled(), c.logoEDatas) << c.opcao;
        EXPECT_TRUE(caixa(j).isEmpty());
    }
}

TEST_F(FormOrientacoesTest, DatasEEscolhasFaltando)
{
    QWidget* j = abreJanela();
    digita(j, "DateEdit1", "10/05/2021");
    // The end of 01/05/2021 is before the start of 10/05/2021, so it is refused and its box
    // emptied.
    digita(j, "DateEdit2", "01/05/2021");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Data inválida!")});
    EXPECT_TRUE(filho<QLineEdit>(j, "DateEdit2")->text().isEmpty());

    clica(j, "RadioButton7");
    digita(j, "DateEdit5", "01/01/2021");
    digita(j, "DateEdit8", "01/02/2021");
    // The calendar is asked for while a date of the other kind is already filled in. Messages are
    // read only after the typing and this step, so the two together may give just one, and no
    // calendar may be left open.
    filho<QLineEdit>(j, "DateEdit7")
        ->findChild<QAction*>(QStringLiteral("BtnCalendario"))
        ->trigger();
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Você só pode selecionar Orientação Ativa OU Inativa")});
    EXPECT_TRUE(filho<QLineEdit>(j, "DateEdit8")->text().isEmpty());
    EXPECT_EQ(j->findChild<QWidget*>(QStringLiteral("Calendario")), nullptr);

    clica(j, "RadioButton8");
    EXPECT_EQ(filho<QLabel>(j, "Label9")->text(), "Curso:");
    // With nothing picked no report is made, and the message names the course because RadioButton8
    // changed what the field stands for.
    EXPECT_FALSE(visualiza(j));
    EXPECT_EQ(novasMensagens(), QStringList{"Deve Selecionar um Curso!"});
}

TEST_F(FormOrientacoesTest, EscopoDecideORelatorio)
{
    QWidget* j = abreJanela();
    // The option only steers the scope buttons: "Todos" gives the totals.
    clica(j, "RadioButton3");
    // The scope is changed after the option, since clicking the option selects a scope of its own.
    clica(j, "RadioButton4");
    const auto todos = visualiza(j);
    ASSERT_TRUE(todos);
    EXPECT_EQ(textos(*todos, QStringLiteral("LTitulo")), QStringList{u8("Total de Orientações")});
    EXPECT_EQ(textos(*todos, QStringLiteral("TotalAlunos")), QStringList{"7"});
    fechaPreviews();

    // Ana picked in her second program is reported there.
    clica(j, "RadioButton2");
    // The search text finds Ana, but she is listed in more than one program, so the row is told
    // apart by unit code 600 and not by her name.
    escolhe(j, "ComboEdit2Botao", "CodOrgao", 600, "Ana");
    EXPECT_EQ(caixa(j), "Prof. Ana Lima");
    EXPECT_EQ(filho<QComboBox>(j, "ComboBox1")->currentText(), "Orientador");
    const auto ana = visualiza(j);
    ASSERT_TRUE(ana);
    EXPECT_EQ(textos(*ana, QStringLiteral("ProgramaA")), QStringList{"PROGRAMA DE GEOLOGIA"});
    EXPECT_EQ(textos(*ana, QStringLiteral("TotalAlunos")), QStringList{"1"});
    fechaPreviews();

    // An external co-advisor, a name with a quote: two picks list the same
    // rows, and his advisings are found.
    clica(j, "RadioButton3");
    QStringList primeira, segunda;
    // The second pick starts with the field already filled by the first, so equal lists show that
    // the earlier choice does not narrow or break the search.
    escolhe(j, "ComboEdit2Botao", "NomePessoa", u8("Dra. Carla O'Neil"), "Dra", &primeira);
    escolhe(j, "ComboEdit2Botao", "NomePessoa", u8("Dra. Carla O'Neil"), "Dra", &segunda);
    EXPECT_EQ(primeira, QStringList{u8("Dra. Carla O'Neil")});
    EXPECT_EQ(segunda, primeira);
    EXPECT_EQ(filho<QComboBox>(j, "ComboBox1")->currentText(), "Co-Orientador");
    const auto carla = visualiza(j);
    ASSERT_TRUE(carla);
    EXPECT_EQ(textos(*carla, QStringLiteral("QRDBTextOrientando")),
              QStringList{"Daniel Souza - Doutorado"});
}

TEST_F(FormOrientacoesTest, ListagemDoPrograma)
{
    QWidget* j = abreJanela();
    clica(j, "RadioButton7");
    escolheBuscando(j, "ComboEdit2Botao", QStringLiteral("Geologia"), "CodOrgao", 600);
    EXPECT_EQ(caixa(j), "PROGRAMA DE GEOLOGIA");
    const auto doc = visualiza(j);
    ASSERT_TRUE(doc);
    EXPECT_EQ(textos(*doc, QStringLiteral("NomeOrientando")), QStringList{"Iara Nunes"});
    fechaPreviews();
    // Drops whatever was reported so far, so that the next comparison sees only the message for
    // the empty period.
    novasMensagens();

    // The date leaves no advising to list, which gives a message and no preview.
    digita(j, "DateEdit6", "01/01/2000");
    EXPECT_FALSE(visualiza(j));
    EXPECT_EQ(novasMensagens(), QStringList{u8("Não há dados para consulta!")});
}

TEST_F(FormOrientacoesTest, UsuarioDeUmSoPrograma)
{
    // The rights are written before the window is opened, so that it starts with a user who has
    // one program only.
    direitos({{600, "pg0138"}});
    QWidget* j = abreJanela();
    // With a single program to choose from, the scope fills the field by itself and the report can
    // be made without a pick.
    clica(j, "RadioButton5");
    EXPECT_EQ(caixa(j), "PROGRAMA DE GEOLOGIA");
    const auto doc = visualiza(j);
    ASSERT_TRUE(doc);
    EXPECT_EQ(textos(*doc, QStringLiteral("TotalAlunos")), QStringList{"2"});
    fechaPreviews();
    // Through "Orientações" the box is emptied again and must be picked.
    clica(j, "RadioButton7");
    EXPECT_TRUE(caixa(j).isEmpty());
    EXPECT_FALSE(visualiza(j));
    // Only the last message is compared, so earlier ones do not matter here.
    EXPECT_EQ(novasMensagens().last(), "Deve Selecionar um Programa!");
}

} // namespace
