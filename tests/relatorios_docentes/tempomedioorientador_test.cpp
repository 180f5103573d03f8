// Time to degree by advisor: months elapsed, remaining and exceeded, the
// filters and the averages of each level.
#include "frame/direitos.h"
#include "platform/report/pagemodel.h"
#include "relatorios/docentes/qrtempomedioorientador.h"
#include "tests/relatorios_docentes/tempomedio.h"
#include "tests/relatorios_docentes/texto.h"
#include "tests/support/fixedclock.h"
#include "tests/support/golden.h"
#include "tests/support/testdatabase.h"

namespace {

using namespace reldocentes;
using Opcoes = OpcoesTempoMedio;

// The students of tempomedio.h.
class TempoMedioTest : public testsupport::DatabaseTest
{
protected:
    // The base class goes first because the rows are written through its db.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        tempomediotest::insereDados(db);
    }

    void exec(const char* sql) { db::exec(db, QString::fromUtf8(sql)); }

    // Gathers the printed texts of one named field over all pages. A field that is not printed for
    // a student adds nothing, so lists of different fields can differ in length and do not line up
    // by index.
    static QStringList textos(const report::Document& doc, const char* nome)
    {
        QStringList s;
        for (const report::Page& p : doc.pages)
            for (const report::Item* i : report::textInReadingOrder(p))
                if (i->name == QLatin1String(nome))
                    s << i->text;
        return s;
    }

    testsupport::GoldenClock golden;
};

TEST_F(TempoMedioTest, TemposEMediasDoPrograma)
{
    // Elapsed months depend on today, so the clock is fixed before the report is built and the
    // former one is put back after the layout.
    auto antes = db::Clock::setInstance(
        std::make_unique<testsupport::FixedClock>(QDateTime(QDate(2022, 5, 20), QTime(9, 0))));
    TQRTempoMedioOrientador rel(db);
    ASSERT_TRUE(rel.Inicializa(
        {.orgao = 500, .alunos = Opcoes::Alunos::Todos, .texto = u8("PROGRAMA DE BIOLOGIA")}));
    const report::Document doc = report::layOut(rel);
    db::Clock::setInstance(std::move(antes));
    // Ana's students come before Bruno's, and within Ana the doctorate comes before the master's.
    EXPECT_EQ(textos(doc, "NomeAluno"), (QStringList{"Caio", "Alice", "Bia", "Davi", "Eva"}));
    // Caio counts from the level he left.
    EXPECT_EQ(textos(doc, "Legenda"), QStringList{"*"});
    EXPECT_EQ(textos(doc, "DataIngresso"),
              (QStringList{"01/03/2018", "10/03/2020", "10/03/2020", "10/06/2021", "10/03/2021"}));
    // Months are calendar differences that ignore the day: Bia, from 10/03/2020 to her defence on
    // 05/11/2021, has 20 although the last month is not complete. The others run to the fixed
    // today.
    EXPECT_EQ(textos(doc, "TempoDecorrido"), (QStringList{"50", "26", "20", "11", "14"}));
    // Bia, Davi and Eva: 24 + 6 - 20, 24 - 11 and 24 - 14.
    EXPECT_EQ(textos(doc, "TempoRestante"), (QStringList{"10", "13", "10"}));
    // Caio has 50 - 48 and Alice 26 - 24.
    EXPECT_EQ(textos(doc, "TempoExcedido"), (QStringList{"2", "2"}));
    // Ana's two course groups get subtotals; Bruno's one only his total.
    EXPECT_EQ(textos(doc, "LM1Grupo"), (QStringList{"50,00", "23,00"}));
    // Averages are taken over students, not over groups: (50 + 26 + 20) / 3 is 32, while the mean
    // of the two subtotals would be 36,50.
    EXPECT_EQ(textos(doc, "LM1Orientador"), (QStringList{"32,00", "12,50"}));
    EXPECT_EQ(textos(doc, "LA1Total"), QStringList{"5"});
    // Only students over the limit enter this average: (2 + 2) / 2.
    EXPECT_EQ(textos(doc, "LM3Total"), QStringList{"2,00"});
}

TEST_F(TempoMedioTest, FiltrosEModos)
{
    auto antes = db::Clock::setInstance(
        std::make_unique<testsupport::FixedClock>(QDateTime(QDate(2022, 5, 20), QTime(9, 0))));
    // Builds a new report for each set of options. The "-" marks a run that Inicializa refused,
    // which an empty list of names could not be told from.
    const auto alunos = [this](const Opcoes& o) {
        TQRTempoMedioOrientador rel(db);
        if (!rel.Inicializa(o))
            return QStringList{"-"};
        return textos(report::layOut(rel), "NomeAluno");
    };
    // "Excedido" measures from the current link: Caio's doctorate is in time.
    EXPECT_EQ(alunos({.orgao = 500, .tempo = Opcoes::Tempo::Excedido}), QStringList{"Alice"});
    // Caio has 26 of 48 months since 01/03/2020, so he is here although the full report prints 2
    // exceeded for him.
    EXPECT_EQ(alunos({.orgao = 500, .tempo = Opcoes::Tempo::Restante}),
              (QStringList{"Caio", "Bia", "Davi", "Eva"}));
    // A defence range with only its end drops those without a defence.
    EXPECT_EQ(alunos({.orgao = 500, .defesa = {{}, QDate(2021, 12, 31)}}), QStringList{"Bia"});
    EXPECT_EQ(alunos({.modo = Opcoes::Modo::Curso, .orgao = 500, .curso = 51}),
              QStringList{"Caio"});
    // Nobody was admitted from 2023 on, so Inicializa returns false.
    EXPECT_EQ(alunos({.orgao = 500, .ingresso = {QDate(2023, 1, 1), {}}}), QStringList{"-"});

    // Every program of the advisor, for a restricted user only his own.
    EXPECT_EQ(alunos({.modo = Opcoes::Modo::Orientador, .orgao = 500, .orientador = 702}),
              (QStringList{"Davi", "Eva", "Fabio"}));
    frame::criaTabelaDireitos(db, {}, {});
    // The grant names only unit 500, so with escopoTotal false Fabio, whose course belongs to 600,
    // drops out of Bruno's list.
    exec("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) VALUES (500, 'H', 'pg0183')");
    TQRTempoMedioOrientador rel(db);
    ASSERT_TRUE(rel.Inicializa(
        {.modo = Opcoes::Modo::Orientador, .orgao = 500, .orientador = 702, .escopoTotal = false}));
    const report::Document doc = report::layOut(rel);
    EXPECT_EQ(textos(doc, "NomeAluno"), (QStringList{"Davi", "Eva"}));
    // Neither Davi nor Eva changed level, so the label that explains the asterisk is not printed.
    EXPECT_EQ(textos(doc, "LabelLegenda"), QStringList{});
    db::Clock::setInstance(std::move(antes));
}

// Compares the whole page with the stored one, using the same options as the first test but no
// fixed clock of its own.
TEST_F(TempoMedioTest, Layout)
{
    TQRTempoMedioOrientador rel(db);
    ASSERT_TRUE(rel.Inicializa(
        {.orgao = 500, .alunos = Opcoes::Alunos::Todos, .texto = u8("PROGRAMA DE BIOLOGIA")}));
    testsupport::ExpectGolden(rel, QStringLiteral("tempomedioorientador"));
}

} // namespace
