// The transcript of a student without a course and its window: the chosen unit's and
// period's classes, the credit total, the pickers, the rights of pg0243,
// printing and a library that fails.
#include "frame/biblioteca.h"
#include "relatorios/geral/janelashistoricos.h"
#include "relatorios/geral/relhistoricoalunoavulso.h"
#include "tests/relatorios_geral/historicodados.h"
#include "tests/relatorios_geral/textos.h"
#include "tests/relatorios_geral/titulos.h"
#include "tests/support/bibliotecafake.h"
#include "tests/support/janelarelatorio.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using relgeraltest::u8;

using Resposta = testsupport::BibliotecaFake::Resposta;

// Gil (720), a student without a course in historicodados.h's unit 10 (link 1) and of
// unit 30 (link 2), and linked to unit 20 (link 3) without classes. Unit 10:
// Análise 2006/01 (3-credit plan, taught by Bruno), Topologia 2006/02 (2
// credits) and a seminar 2006/02 without credits; unit 30: Álgebra 2005/02.
class HistoricoAvulsoTest : public janelatest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        // Sends the library query to the fake on this machine, at the port it is listening on.
        frame::ConfiguraBiblioteca({QStringLiteral("127.0.0.1"), biblioteca.porta(), 300});
        // Creates the units, activities and classes the rows below refer to, so it runs before
        // them.
        historicotest::DadosHistorico(db).cria();
        exec(u8("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) VALUES (30, 'Programa de "
                "Química')"));
        exec(u8("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (30, 30)"));
        exec(u8("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, CPF, NrRegistroGeral, "
                "DataNascimento) VALUES (720, 'Gil Amaral', 4455, '77', '1990-02-03')"));
        exec(u8("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, CodTipoVinculo, "
                "CodOrgao) VALUES (720, 1, '1', 10), (720, 2, '1', 30), (720, 3, '1', 20)"));
        // No credits are given for the seminar, which is what the "-" and the totals below rely
        // on.
        exec(u8("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, "
                "SiglaAtividadeEnsino) VALUES (105, 'Seminário Livre', 'SEM')"));
        exec(u8("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                "PeriodoLetivoValidade) VALUES (105, 'A', 1, 2006022)"));
        // The sixth value ties each class to one of Gil's links: three rows to link 1 (unit 10)
        // and the last to link 2 (unit 30). No row names link 3, so unit 20 stays without classes.
        exec(u8("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, PeriodoLetivoValidade, "
                "CodAtividadeEnsino, CodTurma, NrSeqTurma, NrSeqAlunoDisciplinaPG, TipoRelacao, "
                "Conceito, Frequencia) VALUES (720, 2006012, 100, 'A', 1, 1, 1, 'A', 90), "
                "(720, 2006022, 102, 'A', 1, 1, 1, 'B', NULL), "
                "(720, 2006022, 105, 'A', 1, 1, 1, NULL, NULL), "
                "(720, 2005022, 101, 'A', 1, 2, 1, 'A', NULL)"));
        exec(u8("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, CodAtividadeEnsino, CodTurma, "
                "NrSeqTurma, PeriodoLetivoValidade, DataInicio) VALUES (702, 1, 100, 'A', 1, "
                "2006012, '2006-03-01')"));
        relgeral::RegistraHistoricos(*principal);
    }

    void TearDown() override
    {
        // The window goes first; then the library setting is cleared, so that it does not outlast
        // the fake it points to.
        JanelaRelatorioTest::TearDown();
        frame::ConfiguraBiblioteca({});
    }

    QWidget* janela() { return abre("ActionHistoricoAlunoEspecial"); }

    void escolheGil(QWidget* j, int orgao)
    {
        // Gil has a row for each unit he is linked to, so the search by name is not enough and the
        // unit selects the row.
        escolheBuscando(j, "ComboEdit1Button", QStringLiteral("Gil"), "CodOrgao", orgao);
    }

    testsupport::BibliotecaFake biblioteca;
};

TEST_F(HistoricoAvulsoTest, TheUnitsClassesByPeriodWithTheirTotalAndGolden)
{
    relgeral::TRelHistoricoAlunoEspecial rel(db);
    // The answer is set before the preparation that asks the library.
    biblioteca.responde(Resposta::Sim);
    ASSERT_TRUE(rel.PreparaHistorico(720, 10, 0));
    const report::Document doc = report::layOut(rel);
    // Period first, then name: Análise is of 2006/01, and the other two share 2006/02 in
    // alphabetical order. The period 0 passed above takes in both.
    EXPECT_EQ(textos(doc, QStringLiteral("QRDBTextNome")),
              (QStringList{u8("Análise"), u8("Seminário Livre"), u8("Topologia")}));
    EXPECT_EQ(textos(doc, QStringLiteral("QRDBTextCreditos")),
              (QStringList{u8("3"), u8("-"), u8("2")}));
    // 3 + 2; the seminar without credits adds nothing.
    EXPECT_EQ(textos(doc, QStringLiteral("QRLabelValorTotal")), QStringList{u8("5")});
    EXPECT_EQ(textos(doc, QStringLiteral("QRMemoProfessores")).value(0),
              u8("Professor: Bruno Lima"));
    // The stored 90 prints with two decimals, and an empty frequency as a dash.
    EXPECT_EQ(textos(doc, QStringLiteral("QRDBTextFrequencia")),
              (QStringList{u8("90,00"), u8("-"), u8("-")}));
    // The headings as written, each inside its column.
    const report::Page& pagina = doc.pages.front();
    EXPECT_EQ(relgeraltest::Titulo(pagina, QStringLiteral("QRLabelTitulo"), "Frequencia"),
              u8("Freqüên|cia  (%)"));
    EXPECT_EQ(relgeraltest::TitulosForaDaColuna(pagina, QStringLiteral("QRLabelTitulo"), 10),
              QStringList());
    testsupport::ExpectGolden(doc, QStringLiteral("historico_aluno_avulso"));

    // The same report object is prepared again; nothing of unit 10 may remain in it.
    ASSERT_TRUE(rel.PreparaHistorico(720, 30, 0));
    EXPECT_EQ(textos(report::layOut(rel), QStringLiteral("QRDBTextNome")),
              QStringList{u8("Álgebra")});
    // A link without classes is reported by the return value, before any layout.
    EXPECT_FALSE(rel.PreparaHistorico(720, 20, 0));
}

TEST_F(HistoricoAvulsoTest, ThePeriodPickerOffersTheUnitsPeriodsAndAPeriodPrintsOnlyIts)
{
    QWidget* j = janela();
    filho<QAbstractButton>(j, "ComboEdit2Button")->click();
    settle();
    // Without a student there is no unit whose periods could be listed, so a message comes instead
    // of the picker.
    EXPECT_EQ(novasMensagens(), QStringList{u8("Selecione um aluno antes!")});

    escolheGil(j, 10);
    QStringList periodos;
    escolhe(j, "ComboEdit2Button", "CodPeriodoLetivo", 2006022, nullptr, &periodos);
    // The newest comes first, and 2006022 is listed once although two classes fall in it. 2005022
    // is missing because that class belongs to unit 30.
    EXPECT_EQ(periodos, (QStringList{u8("2006022"), u8("2006012")}));
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit2")->text(), u8("2006/2"));
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextNome")),
              (QStringList{u8("Seminário Livre"), u8("Topologia")}));
    // Only Topologia's 2 credits: the total follows the chosen period, not the whole transcript.
    EXPECT_EQ(textos(*doc, QStringLiteral("QRLabelValorTotal")), QStringList{u8("2")});

    // Another student (or unit) clears the period: every period again.
    escolheGil(j, 30);
    EXPECT_TRUE(filho<QLineEdit>(j, "ComboEdit2")->text().isEmpty());
    const std::optional<report::Document> outra = visualiza(j, "BVisualizar");
    ASSERT_TRUE(outra.has_value());
    EXPECT_EQ(textos(*outra, QStringLiteral("QRDBTextNome")), QStringList{u8("Álgebra")});

    escolhe(j, "ComboEdit2Button", "CodPeriodoLetivo", 2005022);
    // This button empties the period without a new student being chosen.
    filho<QAbstractButton>(j, "SpeedButton1")->click();
    EXPECT_TRUE(filho<QLineEdit>(j, "ComboEdit2")->text().isEmpty());
}

TEST_F(HistoricoAvulsoTest, NothingToPrintOrAFailingLibraryPreviewNothing)
{
    QWidget* j = janela();
    EXPECT_FALSE(visualiza(j, "BVisualizar").has_value());
    // No student chosen and a student without classes end in the same message; reading it here
    // also clears the list for the next check.
    EXPECT_EQ(novasMensagens(), QStringList{u8("Pesquisa não retornou resultado!")});
    escolheGil(j, 20);
    EXPECT_FALSE(visualiza(j, "BVisualizar").has_value());
    EXPECT_EQ(novasMensagens(), QStringList{u8("Pesquisa não retornou resultado!")});

    escolheGil(j, 10);
    // Unit 10 has classes to print, so the fake closing the connection is the only reason left for
    // the missing preview.
    biblioteca.responde(Resposta::FechaLogo);
    EXPECT_FALSE(visualiza(j, "BVisualizar").has_value());
    const QStringList m = novasMensagens();
    // Asserted before first() is called, which needs a list that is not empty.
    ASSERT_EQ(m.size(), 1);
    // The library's failure, never an internal error of the program.
    EXPECT_TRUE(m.first().startsWith(u8("A consulta de débito à biblioteca não foi concluída: ")))
        << m.first().toStdString();
    EXPECT_TRUE(previews().isEmpty());
}

TEST_F(HistoricoAvulsoTest, PrintGoesStraightToThePrinter)
{
    util::ScopedSeam<ui::PrintDialogProvider, ui::ScriptedPrintDialogProvider> impressao;
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("avulso.pdf"));
    // Queued before the click; the print job goes into a PDF that the test can look at.
    impressao->answerPrint({.outputFile = pdf});
    QWidget* j = janela();
    escolheGil(j, 10);
    filho<QAbstractButton>(j, "BImprimir")->click();
    settle();
    // Zero shows that the queued answer was used, so the print dialog was asked.
    EXPECT_EQ(impressao->pendingAnswers(), 0);
    // The size of a missing file is 0, so this also checks that the file exists.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_TRUE(previews().isEmpty());
}

TEST_F(HistoricoAvulsoTest, ARestrictedUserSeesHisPg0243UnitsAsTheListOpens)
{
    // The rights are set before the window opens. Unit 10 is granted for pg0169 only, which must
    // not count here.
    direitos({{30, "pg0243"}, {10, "pg0169"}});
    QWidget* j = janela();
    QStringList orgaos;
    escolhe(j, "ComboEdit1Button", "CodOrgao", 30, nullptr, &orgaos);
    // Gil is linked to units 10, 20 and 30, but only the row of unit 30 may be listed. Nothing is
    // searched for, so the restriction already holds for the list as it opens.
    EXPECT_EQ(orgaos, QStringList{u8("30")});
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit1")->text(), u8("Gil Amaral"));
}

} // namespace
