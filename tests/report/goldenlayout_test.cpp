// The layout check of report goldens: what it finds in small dumps, and that no
// golden file of the tree shows a fault.
#include "tests/support/goldenlayout.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString paginaDeDump(const QStringList& itens)
{
    return QStringLiteral("page 1 210.0x297.0\n") + itens.join(QLatin1Char('\n')) +
           QLatin1Char('\n');
}

struct CasoLayout
{
    const char* descricao;
    QStringList itens;
    bool defeito;
};

TEST(GoldenLayout, FindsCaptionsOnTheirValuesWordsBrokenAndTextsUnderPictures)
{
    const CasoLayout casos[] = {
        {"value right after its caption",
         {R"d(  text QRLabelInicio 114.0 23.0 23.1 3.3 "Data de Início:")d",
          R"d(  text QRDBTextInicio 137.0 23.0 22.0 3.3 "01/02/2024")d"},
         true},
        {"value touching its caption",
         {R"d(  text QRLabelFim 10.0 23.0 20.0 3.3 "Data de Fim:")d",
          R"d(  text QRDBTextFim 30.0 23.0 22.0 3.3 "31/07/2024")d"},
         true},
        {"value a space after its caption",
         {R"d(  text QRLabelFim 10.0 23.0 20.0 3.3 "Data de Fim:")d",
          R"d(  text QRDBTextFim 30.8 23.0 22.0 3.3 "31/07/2024")d"},
         false},
        {"value half a line lower, still on the caption's line",
         {R"d(  text QRLabelNome 10.0 40.0 10.3 3.3 "Nome:")d",
          R"d(  text QRDBTextNome 19.0 40.5 120.0 3.3 "Ana")d"},
         true},
        {"value on the next line",
         {R"d(  text QRLabelNome 10.0 40.0 10.3 3.3 "Nome:")d",
          R"d(  text QRDBTextNome 12.0 44.0 120.0 3.3 "Ana")d"},
         false},
        {"value box running under the next caption",
         {R"d(  text QRDBTextOrgao 10.0 23.0 120.0 3.3 "Instituto de Física")d",
          R"d(  text QRLabelData 130.0 23.0 8.6 3.3 "Data:")d"},
         true},
        {"two captions side by side, the first without value",
         {R"d(  text QRLabelA 10.0 23.0 10.0 3.3 "Nome:")d",
          R"d(  text QRLabelB 20.0 23.0 10.0 3.3 "Data:")d"},
         false},
        {"heading broken inside a word",
         {R"d(  text QRLabelTituloFrequencia 220.0 79.0 13.2 3.3 "Freqüên")d",
          R"d(  text QRLabelTitulo2Frequencia 220.0 83.0 5.1 3.3 "cia")d"},
         true},
        {"heading broken inside a word as the program writes it",
         {R"d(  text QRLabelTituloFrequencia 220.0 79.0 13.2 3.3 "Freqüên")d",
          R"d(  text QRLabelTitulo2Frequencia 220.0 83.0 11.9 3.3 "cia  (%)")d"},
         false},
        {"a written break's texts in boxes that are not one heading's two lines",
         {R"d(  text QRLabelTitCarater 122.0 56.0 7.4 3.3 "Cará")d",
          R"d(  text QRDBTextCarater 122.0 60.5 4.6 3.3 "ter")d"},
         true},
        {"a heading's two lines broken by accident",
         {R"d(  text QRLabelTituloInstituicao 246.0 79.0 15.0 3.3 "Instituiçã")d",
          R"d(  text QRLabelTitulo2Instituicao 246.0 83.0 1.9 3.3 "o")d"},
         true},
        {"heading broken at its hyphen",
         {R"d(  text QRLabelTituloCreditos 196.0 79.0 6.5 3.3 "Cré-")d",
          R"d(  text QRLabelTitulo2Creditos 196.0 83.0 7.9 3.3 "ditos")d"},
         false},
        {"heading broken between words",
         {R"d(  text QRLabelTituloHoras 182.0 79.0 9.3 3.3 "Carga")d",
          R"d(  text QRLabelTitulo2Horas 182.0 83.0 11.8 3.3 "Horária")d"},
         false},
        {"heading over the first value of its column",
         {R"d(  text QRLabelAplicacao 10.0 30.0 15.0 3.3 "Aplicação")d",
          R"d(  text QRDBTextAplic 10.0 34.0 15.0 3.3 "pg0026")d"},
         false},
        {"issue time under the logo",
         {R"d(  text LDtEmissao 238.9 15.0 29.8 3.3 "05/03/2024 14:30:00")d",
          R"d(  image LogoOrgao 230.0 0.3 39.0 19.7 120x60)d"},
         true},
        {"issue time 0.7 mm from the logo, its end drawn under it on a screen",
         {R"d(  text LDtEmissao 199.5 15.0 29.8 3.3 "05/03/2024 14:30:00")d",
          R"d(  image LogoOrgao 230.0 0.3 39.0 19.7 120x60)d"},
         true},
        {"issue time 3 mm from the logo",
         {R"d(  text LDtEmissao 197.2 15.0 29.8 3.3 "05/03/2024 14:30:00")d",
          R"d(  image LogoOrgao 230.0 0.3 39.0 19.7 120x60)d"},
         false},
        {"text in the next band, under the logo's column",
         {R"d(  text QRLabelOrgao 200.0 22.0 60.0 3.3 "Instituto de Física")d",
          R"d(  image LogoOrgao 230.0 0.3 39.0 19.7 120x60)d"},
         false},
        {"headings 0.3 mm apart, the first as wide as its text",
         {R"d(  text QRLabelTituloFrequencia 218.0 79.0 17.7 3.3 "Freqüência")d",
          R"d(  text QRLabelTituloSituacao 236.0 79.0 13.7 3.3 "Situação")d"},
         true},
        {"heading running over the next one",
         {R"d(  text QRLabelFrequencia 170.0 60.0 17.7 3.3 "Freqüência")d",
          R"d(  text QRLabelCreditos 186.0 60.0 13.6 3.3 "Créditos")d"},
         true},
        {"headings a space apart",
         {R"d(  text QRLabelTituloFrequencia 218.0 79.0 17.7 3.3 "Freqüência")d",
          R"d(  text QRLabelTituloSituacao 236.8 79.0 13.7 3.3 "Situação")d"},
         false},
        {"cells side by side, each wider than its text",
         {R"d(  text QRLabelGrupo0 82.0 40.0 46.0 3.3 "Especialização")d",
          R"d(  text QRLabelGrupo1 128.0 40.0 46.0 3.3 "Mest. Acad.")d"},
         false},
        {"row text on its shading",
         {R"d(  image QRShapeFundo 10.0 45.5 277.0 4.5 1x1)d",
          R"d(  text QRDBTextNome 30.0 46.0 78.0 3.3 "Eva Melo")d"},
         false},
    };
    for (const CasoLayout& c : casos) {
        const QStringList defeitos = testsupport::LayoutFaults(paginaDeDump(c.itens));
        EXPECT_EQ(!defeitos.isEmpty(), c.defeito)
            << c.descricao << ": " << defeitos.join(QLatin1Char('\n')).toStdString();
    }
}

// Every golden file of every test folder: a report laid out again after a
// change is checked where its golden is compared; this walks the kept files.
TEST(GoldenLayout, NoGoldenOfTheTreeShowsALayoutFault)
{
    QDir testes(testsupport::testPath("TRELMO_GOLDEN_DIR"));
    ASSERT_TRUE(testes.cd(QStringLiteral("../..")));
    int arquivos = 0;
    for (const QString& pasta : testes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir golden(testes.filePath(pasta + QStringLiteral("/golden")));
        for (const QString& nome : golden.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
            QFile f(golden.filePath(nome));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            ++arquivos;
            for (const QString& defeito : testsupport::LayoutFaults(QString::fromUtf8(f.readAll())))
                ADD_FAILURE() << pasta.toStdString() << "/golden/" << nome.toStdString() << ": "
                              << defeito.toStdString();
        }
    }
    // The walk found the tree's goldens, not an empty folder.
    EXPECT_GT(arquivos, 0);
}

} // namespace
