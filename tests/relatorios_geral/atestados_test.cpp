// The attestations window and its letters, driven through the window.
#include "relatorios/geral/formatestados.h"
#include "relatorios/geral/relatestado.h"
#include "tests/relatorios_geral/atestadosfixture.h"
#include "tests/support/fixedclock.h"

#include <QPlainTextEdit>

namespace {

using atestadostest::u8;

// Drives the window as a user would: choose the kind, pick program, period and student, then
// preview. The data comes from AtestadosTest, and the helpers keep the order of picks in one
// place.
class AtestadosJanelaTest : public atestadostest::AtestadosTest
{
protected:
    // The kinds are 0 for the receipt of all classes, 1 for the receipt of the program's classes,
    // 2 for the enrolment letter and 3 for the post-doctoral letter.
    QWidget* abreAtestados(int tipo = 0)
    {
        QWidget* j = abre("ActionAtestadosAluno");
        // The digit is appended to the name, so kind 2 is the button RadioGroup12; the tests that
        // click RadioGroup11 or RadioGroup12 directly mean kinds 1 and 2.
        filho<QRadioButton>(j, ("RadioGroup1" + std::to_string(tipo)).c_str())->click();
        settle();
        return j;
    }

    // Program, period and student picked through their searches.
    void escolheTudo(QWidget* j, int orgao, int periodo, int pessoa)
    {
        // The order is fixed: the period picker refuses to open without a program, and the student
        // picker without a period. A new period also clears the student, who therefore comes last.
        escolhe(j, "ComboProgramaBotao", "CodOrgao", orgao);
        escolhe(j, "ComboPeriodoBotao", "CodPeriodoLetivo", periodo);
        escolhe(j, "ComboAlunoBotao", "CodPessoa", pessoa);
    }

    // The text of the letter over all its pages, joined by a blank; the post-doctoral letter has
    // one such text on each page.
    static QString carta(const report::Document& doc)
    {
        return textos(doc, u8("QRRichText1")).join(QLatin1Char(' '));
    }
};

TEST_F(AtestadosJanelaTest, PicksComeInOrderAndANewPeriodClearsTheStudent)
{
    QWidget* j = abreAtestados();
    // Each picker asks only for the choice just before its own: the student button mentions the
    // period, though the program is missing too.
    clica(j, "ComboPeriodoBotao");
    clica(j, "ComboAlunoBotao");
    EXPECT_EQ(novasMensagens(),
              QStringList({u8("Selecione um programa!"), u8("Selecione um período letivo!")}));
    escolhe(j, "ComboProgramaBotao", "CodOrgao", 100);
    // The receipts offer the trimesters with classes of the unit.
    QStringList periodos;
    escolhe(j, "ComboPeriodoBotao", "CodPeriodoLetivo", 2024011, nullptr, &periodos);
    EXPECT_EQ(periodos, QStringList({u8("2024011")}));
    EXPECT_EQ(texto(j, "ComboPeriodo"), u8("2024/1 - T"));
    QStringList alunos;
    // The codes come in the order of the list, which is not numeric: 502, Beatriz, stands before
    // 501, Carlos.
    escolhe(j, "ComboAlunoBotao", "CodPessoa", 501, nullptr, &alunos);
    // A registration 21 or a live thesis row proves enrolment; a removed
    // thesis row does not, nor a class of a student who left yesterday.
    EXPECT_EQ(alunos, QStringList({u8("502"), u8("501"), u8("505")}));
    EXPECT_EQ(texto(j, "EditCurso"), u8("Música"));
    EXPECT_EQ(texto(j, "Edit9"), u8("Doutorado"));
    // The same period again: picking it clears the student even though nothing changed, together
    // with the course and level that were filled in from him.
    escolhe(j, "ComboPeriodoBotao", "CodPeriodoLetivo", 2024011);
    for (const char* e : {"ComboAluno", "EditCurso", "Edit9"})
        EXPECT_TRUE(texto(j, e).isEmpty()) << e;
    // The letter offers every trimester from the program's first on.
    filho<QRadioButton>(j, "RadioGroup12")->click();
    escolhe(j, "ComboPeriodoBotao", "CodPeriodoLetivo", 2024012, nullptr, &periodos);
    // The picker's codes are added to those already in the list, so mid(1) skips the one left from
    // the first pick. What remains is this picker's offer, newest trimester first.
    EXPECT_EQ(periodos.mid(1), QStringList({u8("2024012"), u8("2024011")}));
    // 2024012 can be picked for the letter although nobody is enrolled in it, so it is the student
    // picker that has to say so instead of opening an empty list.
    clica(j, "ComboAlunoBotao");
    EXPECT_EQ(novasMensagens(),
              QStringList({u8("O período selecionado não possui alunos matriculados!")}));
}

TEST_F(AtestadosJanelaTest, ARestrictedUserSearchesOnlyHisUnits)
{
    // Unit 100 is given a right that this window does not take, to show that having some right on
    // a unit is not enough.
    direitos({{110, "pg0171"}, {100, "pg0999"}});
    QWidget* j = abreAtestados(0);
    QStringList programas;
    escolhe(j, "ComboProgramaBotao", "CodOrgao", 110, nullptr, &programas);
    EXPECT_EQ(programas, QStringList({u8("110")}));
    escolhe(j, "ComboPeriodoBotao", "CodPeriodoLetivo", 2024021);
    QStringList alunos;
    escolhe(j, "ComboAlunoBotao", "CodPessoa", 511, nullptr, &alunos);
    // The restriction to unit 110 carries through to the last picker, where a single student is
    // left.
    EXPECT_EQ(alunos, QStringList({u8("511")}));
}

TEST_F(AtestadosJanelaTest, ReceiptsListAllClassesOrTheProgramsOnly)
{
    QWidget* j = abreAtestados(0);
    escolheTudo(j, 100, 2024011, 501);
    std::optional<report::Document> todas = visualiza(j, "BVisualizar");
    ASSERT_TRUE(todas) << mensagens().join(u8("|")).toStdString();
    // Mecânica is a class from outside the program chosen: it belongs in the receipt of all
    // classes and must be missing from the next one.
    EXPECT_EQ(textos(*todas, u8("QRExprAtividade")), QStringList({u8("Harmonia"), u8("Mecânica")}));
    // Changing between the two receipts keeps the picks, so the second preview needs no new
    // search.
    filho<QRadioButton>(j, "RadioGroup11")->click();
    std::optional<report::Document> programa = visualiza(j, "BVisualizar");
    ASSERT_TRUE(programa);
    EXPECT_EQ(textos(*programa, u8("QRExprAtividade")), QStringList({u8("Harmonia")}));
    // Closing the window waits for its previews.
    novasMensagens();
    // Both previews are still open at this point, so the request to close has to be refused.
    frame::FechaJanela(*j);
    settle();
    EXPECT_EQ(novasMensagens(),
              QStringList({u8("Feche o relatório antes de fechar a janela de parâmetros!")}));
    // The message alone would not prove it: the window must still be there after the refused
    // close.
    EXPECT_EQ(janelas<relgeral::TFormAtestados>().size(), 1);
    fechaPreviews();
}

TEST_F(AtestadosJanelaTest, AFailedLibraryCheckShowsTheErrorAndNoPreview)
{
    // Set before the preview, which is when the receipt consults the library.
    biblioteca.responde(testsupport::BibliotecaFake::Resposta::FechaLogo);
    QWidget* j = abreAtestados(0);
    escolheTudo(j, 100, 2024011, 501);
    // No document comes back: a receipt whose library check did not finish must not be shown at
    // all.
    EXPECT_FALSE(visualiza(j, "BVisualizar"));
    const QStringList m = novasMensagens();
    // Exactly one message, so the user is not told of the same failure twice; it also makes
    // first() valid below.
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m.first().contains(u8("conexão"))) << m.first().toStdString();
    // The library's failure, never an internal error of the program.
    EXPECT_TRUE(m.first().startsWith(u8("A consulta de débito à biblioteca não foi concluída: ")))
        << m.first().toStdString();
    EXPECT_TRUE(previews().isEmpty());
}

TEST_F(AtestadosJanelaTest, LetterOfAFemaleStudentWithAreaAndComplementaryText)
{
    QWidget* j = abreAtestados(2);
    escolheTudo(j, 100, 2024011, 502);
    // The choice about the area is visible for a student who has one.
    EXPECT_TRUE(filho<QWidget>(j, "Area")->isVisible());
    filho<QPlainTextEdit>(j, "Texto")->setPlainText(u8("Válido por 30 dias."));
    std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc) << mensagens().join(u8("|")).toStdString();
    // The gender changes three words: "é aluna", "matriculada" and, for a man, "aluno" and
    // "matriculado". The doubled blanks after the commas are part of the expected text.
    EXPECT_EQ(carta(*doc),
              u8("       Atesto que BEATRIZ LIMA é aluna do curso de Doutorado em Música, área "
                 "de concentração Composição,  da Universidade Qorva,  regularmente matriculada "
                 "no trimestre 2024/1."));
    EXPECT_EQ(textos(*doc, u8("QRRichText3")), QStringList({u8("Válido por 30 dias.")}));
    // "Não" leaves the area out though she has one.
    filho<QRadioButton>(j, "Area1")->click();
    doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc);
    // Without the area the sentence closes up as "em Música da Universidade", with no comma left
    // behind.
    EXPECT_EQ(carta(*doc),
              u8("       Atesto que BEATRIZ LIMA é aluna do curso de Doutorado em Música da "
                 "Universidade Qorva,  regularmente matriculada no trimestre 2024/1."));
    // The golden file holds this second letter, the one without the area, and still with the
    // complementary text typed above.
    testsupport::ExpectGolden(*doc, u8("atestadosimplificado_feminino"));
}

TEST_F(AtestadosJanelaTest, ACourseWithoutItsCursopgRowOpensNoLetter)
{
    QWidget* j = abreAtestados(2);
    // The pick has to succeed first: the window then holds a course whose row is gone by the time
    // the letter is opened.
    escolheTudo(j, 100, 2024011, 501);
    // The course loses its row after the pick.
    exec(u8("DELETE FROM CURSOPG WHERE CodCurso = 11"));
    // Empties the list of messages, so that the comparison below sees only what the preview itself
    // reports.
    novasMensagens();
    EXPECT_FALSE(visualiza(j, "BVisualizar"));
    EXPECT_EQ(novasMensagens(),
              QStringList({u8("Você não definiu um período corrente para o curso selecionado! "
                              "Verifique")}));
}

// The letter made by hand, for the cases the window's picks do not reach.
class AtestadoCartaTest : public atestadostest::AtestadosTest
{
protected:
    // Sets the person and period before AbreAtestado, which opens the letter for the course given.
    // The check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    report::Document carta(int pessoa, int periodo, int curso)
    {
        relgeral::TRelAtestadoSimplificado rel(db);
        rel.CodPessoa = pessoa;
        rel.CodPeriodoLetivo = periodo;
        rel.CarregaLogotipoOrgao(0);
        EXPECT_TRUE(rel.AbreAtestado(curso));
        return report::layOut(rel);
    }

    // The same joining as carta in the window's fixture, under another name because carta here
    // builds the document.
    static QString frase(const report::Document& doc)
    {
        return textos(doc, u8("QRRichText1")).join(QLatin1Char(' '));
    }
};

TEST_F(AtestadoCartaTest, MaleStudentWithoutAreaInATrimester)
{
    const report::Document doc = carta(501, 2024011, 11);
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_EQ(frase(doc),
              u8("       Atesto que CARLOS SOUZA é aluno do curso de Doutorado em Música da "
                 "Universidade Qorva,  regularmente matriculado no trimestre 2024/1."));
    // The unit's parts are joined by " - " in a layout of this letter's own: no "Bairro" or "CEP"
    // before the values, and "Fone" where the attestations write "Tel".
    EXPECT_EQ(textos(doc, u8("QRRichText2")),
              QStringList({u8("Rua das Flores, 100 - Centro - 90000000 - Porto Qorva - Fone: "
                              "5133330000 - Fax: 5133330001 - E-Mail: musica@qorva.br")}));
    testsupport::ExpectGolden(doc, u8("atestadosimplificado"));
}

TEST_F(AtestadoCartaTest, UnknownLetterUnitWithoutStreetAndTheDateLine)
{
    // Holds the clock at this day until the end of the test, so it has to be declared before the
    // letter is made.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> dia{
        QDateTime(QDate(2006, 12, 1), QTime(9, 0))};
    const report::Document doc = carta(511, 2024031, 12);
    // No word for X: two blanks before the year.
    EXPECT_TRUE(
        textos(doc, u8("QRRichText1")).join(QString()).endsWith(u8("matriculado no  2024/1.")));
    // A multidisciplinary program prints no parent unit.
    EXPECT_TRUE(textos(doc, u8("QRDBTextOrgao")).isEmpty());
    // With neither street nor telephone, the separators of those parts go as well: one " - " is
    // left between the two that exist.
    EXPECT_EQ(textos(doc, u8("QRRichText2")), QStringList({u8("Campus - Porto Qorva")}));
    // The day is written without a leading zero and the month in words.
    EXPECT_EQ(textos(doc, u8("QRLabel3")), QStringList({u8("Porto Qorva, 1 de dezembro de 2006")}));
}

// carta also expects AbreAtestado to succeed, so having no enrolment is not an error: the letter
// opens, and its text is simply never printed.
TEST_F(AtestadoCartaTest, NoRowPreviewsNoLetterPage)
{
    // Carlos was not enrolled in the second trimester.
    const report::Document doc = carta(501, 2024012, 11);
    EXPECT_TRUE(textos(doc, u8("QRRichText1")).isEmpty());
}

TEST_F(AtestadosJanelaTest, PostDoctoralLetterPrintsEachBondWithThePickedDates)
{
    // Beatriz has two bonds in unit 100 with different dates, and Carlos one in unit 110, which
    // must not reach the list of unit 100.
    exec(u8("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, CodTipoVinculo, "
            "DataInicio, DataFim, PeriodoLetivoInicio, CodOrgao) VALUES (502, 1, '4', "
            "'2024-01-01', '2024-12-31', 2024011, 100), (502, 2, '4', '2025-01-01', '2025-06-30', "
            "2024012, 100), (501, 1, '4', '2024-01-01', '2024-06-30', 2024011, 110)"));
    QWidget* j = abreAtestados(3);
    // This letter has no period to choose, so escolheTudo does not fit and the student is picked
    // right after the program.
    EXPECT_FALSE(filho<QWidget>(j, "ComboPeriodo")->isVisible());
    escolhe(j, "ComboProgramaBotao", "CodOrgao", 100);
    QStringList pessoas;
    // The two bonds belong to one person, so CodPessoa could not tell them apart; the sequence
    // number picks the bond of 2024.
    escolhe(j, "ComboAlunoBotao", "NrSeqAlunoDisciplinaPG", 1, nullptr, &pessoas);
    // The list is ordered by name alone: one person's bonds come in the engine's order.
    pessoas.sort();
    EXPECT_EQ(pessoas, QStringList({u8("1"), u8("2")}));
    std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc) << mensagens().join(u8("|")).toStdString();
    const QString frase =
        u8("       Atesto para os devidos fins, que BEATRIZ LIMA é aluna de Pós-Doutorado, com a "
           "finalidade de realizar estágio em pesquisa no período de 01/01/2024 até 31/12/2024.");
    // One sentence for each of her two bonds, but both with the dates of the bond picked: 2025
    // appears in neither.
    EXPECT_EQ(carta(*doc), frase + u8(" ") + frase);
    EXPECT_EQ(doc->pages.size(), 2);
    EXPECT_TRUE(textos(*doc, u8("QRRichText2")).first().endsWith(u8("Mail: musica@qorva.br")));
    testsupport::ExpectGolden(*doc, u8("atestadoposdout"));
}

} // namespace
