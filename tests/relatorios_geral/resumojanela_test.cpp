// The yearly summary window: scope by the user's rights, what each category
// button sets, which report each choice makes, the pickers and the close
// guard.
#include "tests/relatorios_geral/resumofixture.h"
#include "tests/support/imagebytes.h"

#include <QCheckBox>
#include <QGroupBox>

namespace {

using resumotest::ResumoTest;

bool marcado(QWidget* j, const char* nome)
{
    return ui::requireChild<QRadioButton>(*j, QLatin1String(nome))->isChecked();
}

// isEnabled() also gives false when a parent is disabled, so an option inside a disabled group
// counts as off.
bool ligado(QWidget* j, const char* nome)
{
    return ui::requireChild<QWidget>(*j, QLatin1String(nome))->isEnabled();
}

// isVisible() needs the parents to be shown as well, so the window must be on screen for a true
// result to be possible.
bool visivel(QWidget* j, const char* nome)
{
    return ui::requireChild<QWidget>(*j, QLatin1String(nome))->isVisible();
}

// Opens the window twice, first with the fixture's own rights and then with pg0153 on organ 10
// alone. In the first case "Geral" (RadioButton8) is offered but not chosen, in the second it is
// disabled, and both start on one organ (RadioButton9).
TEST_F(ResumoTest, AllOrgansOnlyForAFullScopeUserAndTheWindowStartsOnOneOrgan)
{
    EXPECT_TRUE(habilitada("pg0153"));
    QWidget* j = abre();
    EXPECT_EQ(j->objectName(), QStringLiteral("FormRelatorioGeral"));
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Resumo Pós Graduação"));
    EXPECT_TRUE(ligado(j, "RadioButton8"));
    EXPECT_FALSE(marcado(j, "RadioButton8"));
    EXPECT_TRUE(marcado(j, "RadioButton9"));
    EXPECT_TRUE(marcado(j, "RadioButton1"));
    EXPECT_TRUE(filho<QLineEdit>(j, "ComboEdit1")->text().isEmpty());
    // The first window is closed before the rights change, so the checks after it look at a window
    // opened under the new ones.
    frame::FechaJanela(*j);
    settle();

    direitos({{10, "pg0153"}});
    j = abre();
    EXPECT_FALSE(ligado(j, "RadioButton8"));
    EXPECT_FALSE(marcado(j, "RadioButton8"));
    EXPECT_TRUE(marcado(j, "RadioButton9"));
    // Choosing the counts keeps "Geral" off for him.
    clica(j, "RadioButton4");
    EXPECT_FALSE(ligado(j, "RadioButton8"));
}

TEST_F(ResumoTest, CategoryButtonsSetTheOptionsTheyAllow)
{
    QWidget* j = abre();
    clica(j, "RadioButton4");
    EXPECT_TRUE(visivel(j, "GroupBox3"));
    EXPECT_FALSE(visivel(j, "GroupBox2"));
    EXPECT_TRUE(visivel(j, "RadioGroup3"));
    // "Sim" is set here so that the return to "Não" after the next click is a real change and not
    // just the starting state.
    clica(j, "RadioGroup3Sim");
    // The counts of special students: no totalling by level, no course.
    clica(j, "RadioButton13");
    EXPECT_TRUE(marcado(j, "RadioGroup3Nao"));
    EXPECT_FALSE(visivel(j, "RadioGroup3"));
    EXPECT_FALSE(ligado(j, "RadioButton10"));
    // Defences and homologations hide the duplicates choice.
    clica(j, "RadioButton6");
    EXPECT_FALSE(visivel(j, "ExibirDuplicados"));
    EXPECT_TRUE(ligado(j, "RadioButton10"));

    // The cross-program rows always run on one organ.
    clica(j, "RadioButton10");
    clica(j, "RadioButton16");
    EXPECT_TRUE(marcado(j, "RadioButton9"));
    EXPECT_FALSE(ligado(j, "RadioButton8"));
    EXPECT_FALSE(ligado(j, "RadioButton10"));
    EXPECT_FALSE(visivel(j, "GroupBox2"));
    EXPECT_FALSE(visivel(j, "GroupBox3"));
    EXPECT_TRUE(visivel(j, "ExibirDuplicados"));
    clica(j, "RadioButton17");
    EXPECT_TRUE(visivel(j, "GroupBox2"));

    // The two totalling options are never both "Sim".
    clica(j, "RadioButton4");
    // RadioButton16 had disabled "Geral", and a click on a disabled button does nothing. The two
    // checks that follow therefore also depend on "Geral" being available again.
    clica(j, "RadioButton8");
    EXPECT_TRUE(visivel(j, "RadioGroup1"));
    EXPECT_FALSE(visivel(j, "LogoAtivos"));
    // Each "Sim" pushes the other group to "Não": RadioGroup3Sim gives RadioGroup1Nao, and then
    // RadioGroup1Sim gives RadioGroup3Nao.
    clica(j, "RadioGroup3Sim");
    EXPECT_TRUE(marcado(j, "RadioGroup1Nao"));
    clica(j, "RadioGroup1Sim");
    EXPECT_TRUE(marcado(j, "RadioGroup3Nao"));
    EXPECT_TRUE(visivel(j, "RadioGroup2"));
}

TEST_F(ResumoTest, EachChoiceMakesItsReport)
{
    QWidget* j = abre();
    // With nothing filled in, the run complains about the year first, yet the year picker asks for
    // the organ. The user therefore has to choose the organ and then the year.
    clica(j, "Visualiza");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Selecione o Ano!")});
    clica(j, "ComboEdit2Botao");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Selecione um órgão!")});
    escolheFisica2007(j);
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit1")->text(), QStringLiteral("Programa de Física"));
    // The cases share one window, with the organ and year kept throughout. An opcao is given where
    // the category button is not enough: RadioButton6 makes the report by level after
    // RadioGroup3Sim is clicked.
    const struct
    {
        const char *botao, *opcao, *relatorio;
    } casos[] = {{"RadioButton1", nullptr, "relgeral::TRelGeralAlunos"},
                 {"RadioButton17", nullptr, "relgeral::TRelGeralAlunos"},
                 {"RadioButton4", nullptr, "relgeral::TRelatorioTotalGeral"},
                 {"RadioButton13", nullptr, "relgeral::TRelatorioTotalGeral"},
                 {"RadioButton7", nullptr, "relgeral::TRelatorioTotalGeral"},
                 {"RadioButton16", nullptr, "relgeral::TRelTotalGeralOutroProg"},
                 {"RadioButton18", nullptr, "relgeral::TRelTotalGeralOutroProg"},
                 {"RadioButton6", "RadioGroup3Sim", "relgeral::TRelGeralPorNivel"}};
    for (const auto& c : casos) {
        clica(j, c.botao);
        if (c.opcao)
            clica(j, c.opcao);
        frame::TFormPreview* p = visualiza(j);
        EXPECT_EQ(classe(p), QLatin1String(c.relatorio)) << c.botao;
        // The preview is closed and the events settled before the next case, so visualiza starts
        // its count with this one gone.
        if (p)
            frame::FechaJanela(*p);
        settle();
    }
    EXPECT_EQ(novasMensagens(), QStringList{});
}

// "Geral" clears the organ's box but keeps its code: the counts by organ and by
// level print that organ's logo unless "Imprimir Logo do Programa" (hidden
// under "Geral") was left on "Não"; the lists and the counts by level of all
// organs print none.
TEST_F(ResumoTest, UnderAllOrgansTheCountsByOrganAndLevelCarryTheRememberedLogo)
{
    // BMP stores the pixels without loss, so the printed logo can be compared with this image by
    // exact colour.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    db::exec(
        db, QStringLiteral("INSERT INTO ADMINI.LOGOTIPOORGAO (CodOrgao, Logotipo) VALUES (10, :L)"),
        {{QStringLiteral("L"), testsupport::imageBytes(logo, "BMP")}});
    QWidget* j = abre();
    escolheFisica2007(j);
    // The cases run in order on one window, and each lists just the clicks that differ from the
    // state the previous one left. The second clicks only RadioGroup2Sim because "Geral", the
    // counts and RadioGroup1Sim still hold, so reordering the cases would change which reports
    // they make.
    const struct
    {
        std::vector<const char*> botoes;
        const char* relatorio;
        bool comLogo;
    } casos[] = {
        {{"RadioButton8", "RadioButton4", "RadioGroup1Sim", "RadioGroup2Nao"},
         "relgeral::TRelGeralTotais",
         true},
        {{"RadioGroup2Sim"}, "relgeral::TRelGeralTotaisGrandeArea", true},
        {{"RadioGroup3Sim"}, "relgeral::TRelGeralPorNivel", true},
        {{"RadioGroup3Nao", "RadioGroup1Nao"}, "relgeral::TRelatorioTotalGeral", false},
        {{"RadioButton1"}, "relgeral::TRelGeralAlunos", false},
        // "Não" chosen on one organ holds under "Geral".
        {{"RadioButton9", "LogoAtivosNao", "RadioButton8", "RadioButton4", "RadioGroup1Sim",
          "RadioGroup2Nao"},
         "relgeral::TRelGeralTotais",
         false},
        {{"RadioGroup3Sim"}, "relgeral::TRelGeralPorNivel", false},
    };
    for (const auto& c : casos) {
        for (const char* b : c.botoes)
            clica(j, b);
        // The heavy question of the counts by broad area.
        if (QLatin1String(c.relatorio) == QLatin1String("relgeral::TRelGeralTotaisGrandeArea"))
            messages->answer(QMessageBox::Yes);
        frame::TFormPreview* p = visualiza(j);
        ASSERT_NE(p, nullptr) << c.relatorio;
        EXPECT_EQ(classe(p), QLatin1String(c.relatorio));
        // find gives null when page one has no logo item, so the same lookup serves the cases with
        // a logo and those without.
        const report::Item* logotipo = p->documento().pages.at(0).find(QStringLiteral("LogoOrgao"));
        EXPECT_EQ(logotipo != nullptr, c.comLogo) << c.relatorio;
        if (logotipo && c.comLogo) {
            EXPECT_EQ(logotipo->image.pixel(0, 0), logo.pixel(0, 0)) << c.relatorio;
        }
        frame::FechaJanela(*p);
        settle();
    }
}

TEST_F(ResumoTest, OnlyVisualizaAsksBeforeTheHeavyReport)
{
    // The scripted provider replaces the print dialog for as long as this object lives, here to
    // the end of the test, so "Imprime" can run unattended.
    util::ScopedSeam<ui::PrintDialogProvider, ui::ScriptedPrintDialogProvider> impressao;
    QWidget* j = abre();
    clica(j, "RadioButton8");
    // Under "Geral" the year can be picked with no organ chosen.
    escolhe(j, "ComboEdit2Botao", "AnoPeriodo", 2007);
    for (const char* b : {"RadioButton4", "RadioGroup1Sim", "RadioGroup2Sim"})
        clica(j, b);
    const QString pergunta = QStringLiteral(
        "Este relatório é bastante pesado! Sugere-se imprimi-lo direto!\nDeseja prosseguir com a "
        "visualização?");
    messages->answer(QMessageBox::No);
    EXPECT_EQ(visualiza(j), nullptr);
    EXPECT_EQ(novasMensagens(), QStringList{pergunta});
    clica(j, "Imprime");
    // Other messages from printing are allowed; the check is just that the question about viewing
    // is not among them.
    const QStringList aposImprime = novasMensagens();
    EXPECT_FALSE(aposImprime.contains(pergunta));
}

TEST_F(ResumoTest, TheOrganPickerOffersTheWindowsOrgansOnly)
{
    // Both organs carry a right, but organ 40's is pg0237 and the window runs under pg0153, so 40
    // must not be offered.
    direitos({{10, "pg0153"}, {40, "pg0237"}});
    QWidget* j = abre();
    QList<qlonglong> oferecidos;
    // The script has to be in place before the click that opens the dialog. It walks the grid's
    // data set from the first row to the end and keeps each organ code, so a missing, extra or
    // repeated row changes the list.
    dialogos->addScript([&oferecidos](QDialog& d) {
        auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        ASSERT_NE(grade, nullptr);
        db::DataSet& linhas = *grade->dataSource()->dataSet();
        for (linhas.first(); !linhas.eof(); linhas.next())
            oferecidos << linhas.field(QStringLiteral("CodOrgao")).asInteger();
    });
    clica(j, "ComboEdit1Botao");
    voltaDoDialogo();
    EXPECT_EQ(oferecidos, QList<qlonglong>{10});
}

TEST_F(ResumoTest, ACourseScopeKeepsTheYearAndRunsOnTheRememberedCodes)
{
    QWidget* j = abre();
    escolheFisica2007(j);
    // Changing the scope to a course empties the organ's box but leaves the year, so the next run
    // gets past the check on the year.
    clica(j, "RadioButton10");
    EXPECT_TRUE(filho<QLineEdit>(j, "ComboEdit1")->text().isEmpty());
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit2")->text(), QStringLiteral("2007"));
    // No course was ever picked: code 0 matches nothing.
    EXPECT_EQ(visualiza(j), nullptr);
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Não há dados para esta consulta!")});
    clica(j, "ComboEdit2Botao");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Selecione um curso!")});

    // The course's organ and level head the counts.
    escolhe(j, "ComboEdit1Botao", "CodCurso", 2);
    clica(j, "RadioButton4");
    frame::TFormPreview* p = visualiza(j);
    ASSERT_NE(p, nullptr);
    // contains() compares whole lines, so each name must be the only QRLabel text at its height.
    const QStringList texto = linhas(p->documento(), QStringLiteral("QRLabel"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Programa de Física")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Mestrado Acadêmico")));
}

TEST_F(ResumoTest, TheWindowWaitsForItsPreviewToClose)
{
    QWidget* j = abre();
    escolheFisica2007(j);
    frame::TFormPreview* p = visualiza(j);
    ASSERT_NE(p, nullptr);
    // Closing the parameter window while its preview is open must be refused with a message and
    // leave it visible. Once the preview is closed the same call succeeds, and the main window is
    // left with no subwindow.
    frame::FechaJanela(*j);
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral(
                                    "Feche o relatório antes de fechar a janela de parâmetros!")});
    EXPECT_TRUE(j->isVisible());
    frame::FechaJanela(*p);
    settle();
    frame::FechaJanela(*j);
    settle();
    EXPECT_EQ(principal->mdiArea()->subWindowList().size(), 0);
}

} // namespace
