/*
 * Tests the report of grades per class, first by configuring it directly and then through its
 * selection window. The fixture enrols five students in activity 10, one in 11 and one in 12, with
 * enrolment types, grades and attendance that differ so that the report's rules have rows to show
 * them. Direct tests pass a config to Configura and read the pages or their single items. Window
 * tests need the program before the period and check the messages shown.
 */
#include "ensino/formselecionarelconcatividade.h"
#include "ensino/relconceitosatividade.h"
#include "frame/formpreview.h"
#include "tests/ensino/conceitosfixture.h"
#include "tests/support/golden.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

using namespace conceitostest;
using ensino::ConfigConceitos;
using ensino::TRelConceitosAtividade;

class RelConceitosTest : public ConceitosTest
{
protected:
    void SetUp() override
    {
        ConceitosTest::SetUp();
        // aluno() is given the person, the activity, the enrolment type, the grade and the
        // attendance. Person 1 has no attendance at all and person 5 has 0, which the report must
        // tell apart.
        aluno(1, 10, 2, "A");
        aluno(2, 10, 3, "D", 80);
        aluno(3, 10, 6, nullptr, 72.5, true);
        aluno(4, 10, 4, "B", 90);
        aluno(5, 10, 10, nullptr, 0);
        // Only a row that takes no part in the grades: the class is left out.
        aluno(1, 11, 4, "C", 100);
        atividade(db, 12, 'D', {{2023012}});
        turma(db, 12, "A", 2023012);
        oferecimento(db, 12, kPeriodo);
        aluno(2, 12, 2, "B", 95);
        exec(QStringLiteral("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, "
                            "CodAtividadeEnsino, CodTurma, NrSeqTurma, PeriodoLetivoValidade, "
                            "DataInicio) VALUES (9, 1, 10, 'A', 1, 2024012, "
                            "'2024-03-01')"));
    }

    // What the report prints, page by page.
    static QStringList texto(TRelConceitosAtividade& rel)
    {
        // One string per page, so that the list's size is the page count.
        QStringList out;
        for (const report::Page& p : report::layOut(rel).pages)
            out << p.textLines().join(QLatin1Char('\n'));
        return out;
    }

    // The program's classes of the period with the attendance column.
    static ConfigConceitos periodoComFrequencia()
    {
        // No class is named, so the report covers the program's graded classes of the period.
        ConfigConceitos c;
        c.orgao = 200;
        c.periodo = kPeriodo;
        c.frequencia = true;
        return c;
    }
};

TEST_F(RelConceitosTest, PrintsEachGradedClassWithItsStudents)
{
    testsupport::GoldenClock relogio;
    TRelConceitosAtividade rel(db);
    rel.Configura(periodoComFrequencia());
    const QStringList paginas = texto(rel);
    // Stops here on a wrong count, since at(1) below needs a second page.
    ASSERT_EQ(paginas.size(), 2) << "a page per class; the class of type-4 rows only is left out";
    EXPECT_TRUE(paginas.at(1).contains(QStringLiteral("Atividade 12")));
    const QString p = paginas.first();
    EXPECT_FALSE(p.contains(QStringLiteral("Davi Souza"))) << "type 4 is not listed";
    for (const char* linha : {"Esp", "---", "80", "72,5", "Total de Alunos:", "Prof. Igor Nunes",
                              "INSTITUTO DE FÍSICA", "PROGRAMA DE FÍSICA"})
        EXPECT_TRUE(p.contains(QString::fromUtf8(linha), Qt::CaseInsensitive)) << linha;
    testsupport::ExpectGolden(rel, QStringLiteral("conceitos"));
}

TEST_F(RelConceitosTest, ThePercentFollowsOnlyARecordedAttendance)
{
    testsupport::GoldenClock relogio;
    TRelConceitosAtividade rel(db);
    ConfigConceitos c = periodoComFrequencia();
    // Activity, code and sequence together name one class, whose students fit on a single page.
    c.atividade = 10;
    c.turma = QStringLiteral("A");
    c.nrSeqTurma = 1;
    rel.Configura(c);
    const report::Document doc = report::layOut(rel);
    ASSERT_EQ(doc.pageCount(), 1);
    int numeros = 0, porcentos = 0, tracos = 0, fundos = 0;
    // Counts printed items by control name; a comparison adds 0 or 1 to its counter.
    for (const report::Item& i : doc.pages[0].items) {
        numeros += i.name == QLatin1String("QRExprFrequencia") && i.text != QLatin1String("---");
        tracos += i.name == QLatin1String("QRExprFrequencia") && i.text == QLatin1String("---");
        porcentos += i.name == QLatin1String("QRLabelPorcento");
        fundos += i.name == QLatin1String("QRShapeFundo");
    }
    // Ana (none), Bruno 80, Carla 72,5, Elisa 0.
    EXPECT_EQ(tracos, 1);
    // 80, 72,5 and 0 are numbers: a recorded zero is an attendance and takes its percent sign,
    // while Ana's dashes take none.
    EXPECT_EQ(numeros, 3);
    EXPECT_EQ(porcentos, 3);
    EXPECT_EQ(fundos, 2) << "every other row is grey, the first white";
}

TEST_F(RelConceitosTest, WithoutAProgramNeitherAReportNorAPeriodIsGiven)
{
    aciona("ActionRelConceitosAtividade");
    QWidget* janela = ativa();
    ASSERT_NE(janela, nullptr);
    // Both buttons must stop at the missing program with the same message.
    for (const char* botao : {"BImprimir", "BVisualizar"}) {
        janela->findChild<QPushButton*>(QString::fromLatin1(botao))->click();
        EXPECT_EQ(novasMensagens(),
                  QStringList{QStringLiteral("Você deve selecionar um Programa!")})
            << botao;
    }
    janela->findChild<QToolButton*>(QStringLiteral("EditPeriodoBotao"))->click();
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("É  preciso selecionar um  programa")});
}

TEST_F(RelConceitosTest, TheSelectionWindowWaitsForItsPreview)
{
    testsupport::GoldenClock relogio;
    aciona("ActionRelConceitosAtividade");
    QWidget* janela = ativa();
    ASSERT_NE(janela, nullptr);
    escolhe(*janela, "EditProgramaBotao", "CodOrgao", 200);
    escolhe(*janela, "EditPeriodoBotao", "CodPeriodoLetivo", kPeriodo);
    janela->findChild<QPushButton*>(QStringLiteral("BVisualizar"))->click();
    settle();
    auto* preview = principal->findChild<frame::TFormPreview*>();
    ASSERT_NE(preview, nullptr) << novasMensagens().join(QLatin1Char('|')).toStdString();
    // Closing is tried while the preview found above is still open, which the window must refuse.
    janela->findChild<QPushButton*>(QStringLiteral("BFechar"))->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral(
                                    "Feche o relatório antes de fechar a janela de parâmetros!")});
    // The refusal must also leave a window open, not just show the message.
    EXPECT_NE(ativa(), nullptr);
}

} // namespace
