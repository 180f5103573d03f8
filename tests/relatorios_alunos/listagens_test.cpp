// The student lists: what each selects, the CPF column, the page and count
// per course, the row colours and the empty list.
#include "platform/db/clock.h"
#include "relatorios/alunos/listagens.h"
#include "tests/relatorios_alunos/alunosstricto.h"
#include "tests/support/golden.h"

#include <gtest/gtest.h>

namespace {

using alunosstricto::textos;
using alunosstricto::u8;

// Every test works on rows that SetUp inserts and reads its results from laid-out documents by
// control name, so renaming a control in a report breaks the tests here even when the printed page
// looks the same.
class ListagensTest : public testsupport::DatabaseTest
{
protected:
    // As a member it exists before SetUp inserts any row and lasts until the test object is
    // destroyed.
    testsupport::GoldenClock relogio;

    void SetUp() override
    {
        DatabaseTest::SetUp();
        alunosstricto::insereDados(db);
    }

    // Collects the row backgrounds in item order and joins the pages without a marker, so a colour
    // sequence can be checked across a page break.
    static QStringList fundos(const report::Document& d)
    {
        QStringList r;
        for (const report::Page& p : d.pages)
            for (const report::Item& i : p.items)
                if (i.name == QLatin1String("QRShapeFundo"))
                    r << i.fill.name();
        return r;
    }

    // The active students of course 300, as the window asks for them.
    std::unique_ptr<relalunos::TRelatorioAtivos> ativos(bool cpf)
    {
        // This report gets no InicializaRelatorio call here: the statements and parameters are set
        // by hand, and both queries are opened before the report is handed over ready for layout.
        auto rel = std::make_unique<relalunos::TRelatorioAtivos>(db);
        rel->ImprimeCPF = cpf;
        rel->QueryTudoAA.setSql(relalunos::listas::AtivosCurso());
        rel->QueryTudoAA.setParam(QStringLiteral("pcodcur"), 300);
        rel->QueryTudoAA.setParam(QStringLiteral("hoje"), db::Clock::instance().today());
        // ComCurso takes the report's own statement as its input, so this line has to come before
        // the parameters, which include the pcodcur that is bound for both queries.
        rel->QueryPrograma.setSql(relalunos::listas::ComCurso(rel->QueryPrograma.sql()));
        rel->QueryPrograma.setParam(QStringLiteral("pcodorgao"), 200);
        rel->QueryPrograma.setParam(QStringLiteral("pnivelcurso"), 1);
        rel->QueryPrograma.setParam(QStringLiteral("pcodcur"), 300);
        rel->QueryPrograma.open();
        rel->QueryTudoAA.open();
        return rel;
    }
};

TEST_F(ListagensTest, ActiveStudentsOfACourse)
{
    auto rel = ativos(true);
    testsupport::ExpectGolden(*rel, QStringLiteral("relatorio_ativos"));
}

// "Imprimir CPF": a short CPF padded to 11 digits in the lists that pad it,
// as stored in the others; with "Não" neither title nor value.
TEST_F(ListagensTest, TheCpfColumn)
{
    // The temporary report lives until the end of the full expression, so the layout is finished
    // before the pointer frees it, and the document is used on its own afterwards.
    const report::Document com = report::layOut(*ativos(true));
    EXPECT_EQ(textos(com, "QRLabelCPF"), QStringList{QStringLiteral("CPF")});
    EXPECT_EQ(textos(com, "QRExprCPF"),
              (QStringList{QStringLiteral("00004567890"), QStringLiteral("12345678901")}));

    const report::Document sem = report::layOut(*ativos(false));
    // Without the column the controls are still found in the document, with empty texts: one for
    // the title and one for each of the two students. An expected empty list would fail here.
    EXPECT_EQ(textos(sem, "QRLabelCPF"), QStringList{QString()});
    EXPECT_EQ(textos(sem, "QRExprCPF"), (QStringList{QString(), QString()}));

    relalunos::TQRRelProgAtivos programa(db);
    programa.ImprimeCPF = true;
    programa.InicializaRelatorio(200);
    const report::Document p = report::layOut(programa);
    EXPECT_EQ(textos(p, "QRDBTextNome"),
              (QStringList{u8("Ana Ribeiro"), u8("Bruno Teixeira"), u8("Elisa Lima")}));
    // The same stored value that the course list pads to 00004567890 stays at seven digits here,
    // and Elisa, who has no CPF, gives an empty text rather than a missing one.
    EXPECT_EQ(textos(p, "QRExprCPF"),
              (QStringList{QStringLiteral("4567890"), QStringLiteral("12345678901"), QString()}));
    // One count per course, 2 and then 1, which add up to the three names above.
    EXPECT_EQ(textos(p, "QRExprNumero"), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
}

// Two courses: a page each, each with its own count.
TEST_F(ListagensTest, NonActiveStudentsOfAProgram)
{
    relalunos::TRelProgramaNA rel(db);
    rel.InicializaRelatorio(200);
    rel.ContaPaginas();
    testsupport::ExpectGolden(rel, QStringLiteral("rel_programa_na"));
    const report::Document d = report::layOut(rel);
    // This has to stop the test on a mismatch, because the lines below index pages 0 and 1
    // directly.
    ASSERT_EQ(d.pageCount(), 2);
    EXPECT_EQ(d.pages[0].find(QStringLiteral("QRExprCurso"))->text, u8("Mestrado em Música"));
    EXPECT_EQ(d.pages[0].find(QStringLiteral("QRExprNumero"))->text, QStringLiteral("1"));
    EXPECT_EQ(d.pages[1].find(QStringLiteral("QRExprCurso"))->text, u8("Doutorado em Música"));
    EXPECT_EQ(d.pages[1].find(QStringLiteral("QRExprNumero"))->text, QStringLiteral("3"));
}

// A student of another bond is left out of the list but counted.
TEST_F(ListagensTest, NonActiveSpecialStudents)
{
    relalunos::TRelatorioProgNAE rel(db);
    rel.ImprimeCPF = true;
    rel.InicializaRelatorio(200);
    testsupport::ExpectGolden(rel, QStringLiteral("relatorio_prog_nae"));
    const report::Document d = report::layOut(rel);
    EXPECT_EQ(textos(d, "QRDBTextNome"), QStringList{u8("Hugo Reis")});
    // One name is printed while the count reads 3, so the number must not be taken from the
    // printed rows.
    EXPECT_EQ(textos(d, "QRExprNumero"), QStringList{QStringLiteral("3")});
}

// Which enrolments the dated lists take, bounds included.
TEST_F(ListagensTest, DatedListsKeepToTheirRanges)
{
    relalunos::TRelProgDtAE ativosEspeciais(db);
    ativosEspeciais.InicializaRelatorioPeriodo(200, QDate(2024, 1, 10), QDate(2024, 3, 5));
    EXPECT_EQ(textos(report::layOut(ativosEspeciais), "QRDBTextNome"),
              (QStringList{u8("João Castro"), u8("Karla Dias")}));

    relalunos::TRelAtivosProgData ativosData(db);
    ativosData.InicializaRelatorioPeriodo(200, QDate(2021, 3, 1), QDate(2022, 3, 1));
    EXPECT_EQ(textos(report::layOut(ativosData), "QRDBTextNome"),
              (QStringList{u8("Ana Ribeiro"), u8("Elisa Lima")}));

    relalunos::TRelProgramaDataAfNA saida(db);
    saida.InicializaRelatorioPeriodo(200, QDate(2023, 7, 1), QDate(2024, 1, 15));
    EXPECT_EQ(textos(report::layOut(saida), "QRDBTextNome"),
              (QStringList{u8("Carla Moura"), u8("Fábio Souza"), u8("Lia Costa")}));

    relalunos::TRelProgramaIngAfNA ambas(db);
    // The ranges go in as start, end, start, end, with the later pair first here and the earlier
    // pair first in the call for the special students below. All four are plain dates, so a swap
    // would still compile.
    ambas.InicializaRelatorioPeriodos(200, QDate(2022, 1, 1), QDate(2023, 12, 31),
                                      QDate(2019, 1, 1), QDate(2020, 12, 31));
    EXPECT_EQ(textos(report::layOut(ambas), "QRDBTextNome"),
              (QStringList{u8("Carla Moura"), u8("Davi Prado")}));

    relalunos::TRelatorioProgNAEDt2 especiais(db);
    especiais.InicializaRelatorioPeriodos(200, QDate(2023, 1, 1), QDate(2023, 8, 1),
                                          QDate(2023, 11, 30), QDate(2023, 12, 15));
    const report::Document e = report::layOut(especiais);
    EXPECT_EQ(textos(e, "QRDBTextNome"), (QStringList{u8("Hugo Reis"), u8("Iris Nunes")}));
    EXPECT_EQ(textos(e, "QRExprNumero"), QStringList{QStringLiteral("2")});
}

// Rows alternate white and grey from the first; one list takes each colour a
// line late. Each run starts again at white.
TEST_F(ListagensTest, RowColours)
{
    const QString branco = QStringLiteral("#ffffff"), cinza = QStringLiteral("#e9ebeb");
    relalunos::TRelProgramaDataNA atrasada(db);
    atrasada.InicializaRelatorioPeriodo(200, QDate(2018, 3, 1), QDate(2020, 8, 1));
    // Four rows would normally run white, grey, white, grey. Here each row takes the colour due to
    // the one before it, and the first takes white, which gives white, white, grey, white.
    EXPECT_EQ(fundos(report::layOut(atrasada)), (QStringList{branco, branco, cinza, branco}));
    // The same report object is laid out a second time on purpose: a colour left over from the
    // first run would shift this sequence.
    EXPECT_EQ(fundos(report::layOut(atrasada)), (QStringList{branco, branco, cinza, branco}));

    relalunos::TRelProgramaNA rel(db);
    rel.InicializaRelatorio(200);
    // These are the rows of the two-page list, one on the first page and three on the second. The
    // second page therefore starts at grey: the alternation runs on over the page break and does
    // not restart with each course.
    EXPECT_EQ(fundos(report::layOut(rel)), (QStringList{branco, cinza, branco, cinza}));
}

// A program without courses still prints the heading page.
TEST_F(ListagensTest, AnEmptyListPrintsAPage)
{
    relalunos::TRelProgramaNA rel(db);
    rel.InicializaRelatorio(999);
    const report::Document d = report::layOut(rel);
    // A document with no pages would make the access to the first page below invalid, so the count
    // is asserted first.
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_EQ(d.pages[0].find(QStringLiteral("LTitulo"))->text, u8("Alunos Não Ativos"));
}

} // namespace
