// The advising reports on the advisings of relorientacoes.h: which advisings
// each counts or lists, and their layouts (golden).
#include "frame/direitos.h"
#include "platform/report/pagemodel.h"
#include "relatorios/docentes/qrorientacoes.h"
#include "tests/relatorios_docentes/relorientacoes.h"
#include "tests/relatorios_docentes/texto.h"
#include "tests/support/fixedclock.h"
#include "tests/support/golden.h"
#include "tests/support/testdatabase.h"

namespace {

using namespace reldocentes;

// Takes day, month, year, the order of the dates in the reports, and reverses them for QDate: d(1,
// 2, 2021) is 1 February 2021. It returns an optional because either end of a range may be
// missing, written {} in the tests.
std::optional<QDate> d(int dia, int mes, int ano)
{
    return QDate(ano, mes, dia);
}

// Runs the report classes directly on the database, without their windows. Some tests read control
// texts right after initialisation, others lay the report out and read the printed items.
class RelOrientacoesTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        relorientacoestest::insereDados(db);
    }

    // Lays the report out anew on each call and collects the items with this name, page by page in
    // reading order. A control that is not printed gives an empty list.
    static QStringList textos(report::Report& rel, const QString& nome)
    {
        QStringList s;
        const report::Document doc = report::layOut(rel);
        for (const report::Page& p : doc.pages)
            for (const report::Item* i : report::textInReadingOrder(p))
                if (i->name == nome)
                    s << i->text;
        return s;
    }

    // Doctorate, academic and professional master's, total.
    static QStringList totais(TQRTotalOrientacoes& rel)
    {
        QStringList t;
        for (const char* nome : {"AlunosDout", "AlunosMestAcad", "AlunosMestPro", "TotalAlunos"})
            t << rel.control(QLatin1String(nome))->text;
        return t;
    }

    // As a member it exists before SetUp runs and lasts for the whole test, which keeps "now"
    // fixed for the open-ended ranges and the golden files.
    testsupport::GoldenClock relogio;
};

TEST_F(RelOrientacoesTest, TotaisDeUmProgramaPorNivelTipoEIntervalos)
{
    // The expected lists follow the order of totais. Without filters, the requests of unit 500
    // give the doctorate 801 and 802, the academic master's 803 and 808, and the professional one
    // 804. Student 801's second advising is missing because its request belongs to unit 600.
    const struct
    {
        const char* caso;
        OpcoesTotalOrientacoes opcoes;
        QStringList esperado;
    } casos[] = {
        // The specialisation's advising counts nowhere.
        {"sem tipo", {}, {"2", "2", "1", "5"}},
        {"co-orientador", {.tipo = u8("Co-Orientador")}, {"0", "1", "0", "1"}},
        {"orientador", {.tipo = u8("Orientador")}, {"2", "1", "0", "3"}},
        {"outro texto", {.tipo = u8("Orientação")}, {"2", "2", "1", "5"}},
        // The entry range restricts the advising's start; a "from" alone
        // ends at the clock's now (05/03/2024).
        {"ingresso desde", {.ingresso = {d(1, 2, 2021), {}}}, {"1", "0", "1", "2"}},
        {"ingresso até", {.ingresso = {{}, d(1, 3, 2021)}}, {"2", "2", "0", "4"}},
        // The student who left on 15/06/2021 counts, although his advising
        // began in 2019.
        {"afastamento", {.afastamento = {d(1, 6, 2021), d(30, 6, 2021)}}, {"0", "1", "0", "1"}},
        {"ambos",
         {.ingresso = {d(1, 1, 2020), {}}, .afastamento = {d(1, 6, 2021), {}}},
         {"0", "0", "0", "0"}},
    };
    // Each case gets a new report object, so no figure can carry over from the one before.
    for (const auto& c : casos) {
        TQRTotalOrientacoes rel(db);
        rel.InicializaRelatorioPrograma(500, c.opcoes);
        EXPECT_EQ(totais(rel), c.esperado) << c.caso;
        EXPECT_EQ(rel.control(QStringLiteral("ProgramaA"))->text, "PROGRAMA DE BIOLOGIA");
        // The type text is shown as given, even "Orientação", which matches no type name in the
        // data and so restricts nothing.
        EXPECT_EQ(rel.control(QStringLiteral("TipoOri"))->text, c.opcoes.tipo) << c.caso;
    }
    {
        // A "from" alone ends now: an advising begun later is left out.
        auto antes = db::Clock::setInstance(
            std::make_unique<testsupport::FixedClock>(QDateTime(QDate(2022, 1, 1), QTime(12, 0))));
        TQRTotalOrientacoes rel(db);
        rel.InicializaRelatorioPrograma(500, {.ingresso = {d(1, 2, 2021), {}}});
        // Student 801's advising began on 01/03/2021 and counts; that of 804 begins on 01/04/2022,
        // after this clock's now, and drops out.
        EXPECT_EQ(totais(rel), (QStringList{"1", "0", "0", "1"}));
        // Puts the previous clock back. The check above is an EXPECT so that a failure still
        // reaches this line; an ASSERT would return before it.
        db::Clock::setInstance(std::move(antes));
    }
}

TEST_F(RelOrientacoesTest, TotaisDeTodosOsProgramasDoUsuario)
{
    // Two advisors of one student count twice.
    TQRTotalOrientacoes todos(db);
    todos.InicializaRelatorioTotal({});
    // Eight advisings less the specialisation's one make 7. Student 801 adds two to the doctorate,
    // and 806 of Geologia joins 803 and 808 in the academic master's.
    EXPECT_EQ(totais(todos), (QStringList{"3", "3", "1", "7"}));
    EXPECT_FALSE(todos.control(QStringLiteral("ProgramaA"))->visible);
    EXPECT_FALSE(todos.control(QStringLiteral("TipoOri"))->visible);
    testsupport::ExpectGolden(todos, QStringLiteral("totalorientacoes"));

    // The rights give unit 600 to pg0138 and unit 500 to another application, pg0999. Unit 500
    // must not count, which shows that the application code is part of the match.
    frame::criaTabelaDireitos(db, {}, {});
    db::exec(db, QStringLiteral("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) "
                                "VALUES (600, 'H', 'pg0138')"));
    db::exec(db, QStringLiteral("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) "
                                "VALUES (500, 'H', 'pg0999')"));
    TQRTotalOrientacoes restrito(db);
    restrito.InicializaRelatorioTotal({.tipo = u8("Orientador"), .escopoTotal = false});
    // In unit 600 the type leaves student 806 alone, since the other advising there, 801's by
    // request 74, is a co-advising.
    EXPECT_EQ(totais(restrito), (QStringList{"0", "1", "0", "1"}));
    EXPECT_TRUE(restrito.control(QStringLiteral("TipoOri"))->visible);
}

TEST_F(RelOrientacoesTest, PorOrientadorNoProgramaEscolhido)
{
    // The base case. Unit 500 has her advisings of 801, 802, 803 and 804; the variants below copy
    // it and change one field, so a different count comes from that field.
    const OpcoesPorOrientador ana{.nome = u8("Prof. Ana Lima"), .pessoa = 701, .orgao = 500};
    {
        // The count includes ended advisings; the type restricts.
        const struct
        {
            OpcoesPorOrientador opcoes;
            const char* total;
        } casos[] = {
            {ana, "4"},
            {[&] {
                 auto o = ana;
                 o.tipo = u8("Orientador");
                 return o;
             }(),
             "2"},
            // Picked in her second program, she is reported there.
            {[&] {
                 auto o = ana;
                 o.orgao = 600;
                 return o;
             }(),
             "1"},
            {[&] {
                 auto o = ana;
                 o.afastamento = {{}, d(30, 6, 2021)};
                 return o;
             }(),
             "1"},
            // The external co-advisor under his own code; the university
            // person of the same code advises nobody.
            {{.nome = u8("Dra. Carla O'Neil"), .pessoa = 81, .externo = true, .orgao = 600}, "1"},
            {{.nome = u8("Rui Sem Orientandos"), .pessoa = 81, .orgao = 600}, "0"},
        };
        for (const auto& c : casos) {
            TQRPorOrientadores rel(db);
            rel.InicializaRelatorioTotalOrientador(c.opcoes);
            // One total must be printed, even when it is "0", as for the person without advisees.
            EXPECT_EQ(textos(rel, QStringLiteral("TotalAlunos")), QStringList{u8(c.total)})
                << c.opcoes.nome.toStdString() << ' ' << c.opcoes.orgao;
            // This initialisation prints the count without the names; the one used for lista below
            // prints the names.
            EXPECT_EQ(textos(rel, QStringLiteral("QRDBTextOrientando")), QStringList{});
        }
    }
    TQRPorOrientadores lista(db);
    lista.InicializaRelatorioPorOrientador(ana);
    // The ended advising of 802 and the untyped one of 804 are both listed, in agreement with the
    // count of 4 above.
    EXPECT_EQ(textos(lista, QStringLiteral("QRDBTextOrientando")),
              (QStringList{u8("Daniel Souza - Doutorado"), u8("Elisa Prado - Doutorado"),
                           u8("Fábio Gomes - Mestrado Acadêmico"),
                           u8("Gabriela Dias - Mestrado Profissional")}));
    EXPECT_EQ(textos(lista, QStringLiteral("ProgramaA")), QStringList{"PROGRAMA DE BIOLOGIA"});
    testsupport::ExpectGolden(lista, QStringLiteral("orientacoesporientador"));
}

TEST_F(RelOrientacoesTest, ListagemPorProgramaECurso)
{
    {
        // Without advising dates the course listing keeps open advisings:
        // Bruno's only one there ended, and his block gets an empty line.
        TFormRelatorioOrientacoes rel(db);
        // The initialisation returns whether there is anything to report, so it is asserted before
        // a layout is read.
        ASSERT_TRUE(rel.InicializaRelatorioCurso({.orgao = 500, .curso = 52}));
        EXPECT_EQ(textos(rel, QStringLiteral("NomeOrientador")),
                  (QStringList{u8("Prof. Ana Lima"), u8("Prof. Bruno Reis")}));
        EXPECT_EQ(textos(rel, QStringLiteral("NomeOrientando")), QStringList{u8("Fábio Gomes")});
        EXPECT_EQ(textos(rel, QStringLiteral("QRLabel10")),
                  QStringList{u8("Mestrado em Biologia   -   Mestrado Acadêmico")});
        testsupport::ExpectGolden(rel, QStringLiteral("orientacoesporcurso"));
    }
    {
        // The program listing keeps ended advisings; untyped ones have no block.
        TFormRelatorioOrientacoes rel(db);
        ASSERT_TRUE(rel.InicializaRelatorioPrograma({.orgao = 500}));
        // One entry per advisor and type: Ana as advisor, Ana as co-advisor, then Bruno.
        // Gabriela's untyped advising is therefore absent from the names below, while Heitor's, in
        // the specialisation, is present although the totals report leaves it out.
        EXPECT_EQ(textos(rel, QStringLiteral("DenominacaoOrientacao")),
                  (QStringList{"Orientador", "Co-Orientador", "Orientador"}));
        EXPECT_EQ(textos(rel, QStringLiteral("NomeOrientando")),
                  (QStringList{u8("Daniel Souza"), u8("Elisa Prado"), u8("Fábio Gomes"),
                               u8("Heitor Luz"), u8("Kátia Melo")}));
        testsupport::ExpectGolden(rel, QStringLiteral("orientacoesporprograma"));
    }
    {
        TFormRelatorioOrientacoes rel(db);
        ASSERT_TRUE(
            rel.InicializaRelatorioPrograma({.orgao = 500, .inativa = {d(1, 1, 2020), {}}}));
        // The range is compared with the end of the advising: 31/12/2021 for Elisa and 28/02/2022
        // for Kátia. Fábio left the course in 2021, but his advising has no end and stays out.
        EXPECT_EQ(textos(rel, QStringLiteral("NomeOrientando")),
                  (QStringList{u8("Elisa Prado"), u8("Kátia Melo")}));
    }
    {
        // An active range with only its end keeps ended advisings too.
        TFormRelatorioOrientacoes rel(db);
        ASSERT_TRUE(rel.InicializaRelatorioPrograma({.orgao = 500, .ativa = {{}, d(1, 6, 2020)}}));
        // The start has to fall by 01/06/2020. Fábio began in 2019 and the other two on
        // 01/03/2020; Daniel and Heitor began later.
        EXPECT_EQ(textos(rel, QStringLiteral("NomeOrientando")),
                  (QStringList{u8("Elisa Prado"), u8("Fábio Gomes"), u8("Kátia Melo")}));
    }
    {
        // The external co-advisor is no university person: no block.
        TFormRelatorioOrientacoes rel(db);
        ASSERT_TRUE(rel.InicializaRelatorioPrograma({.orgao = 600}));
        EXPECT_EQ(textos(rel, QStringLiteral("NomeOrientador")), QStringList{u8("Prof. Ana Lima")});
    }
    // No advising began by the year 2000, so the initialisation reports failure and there is
    // nothing to lay out.
    TFormRelatorioOrientacoes vazio(db);
    EXPECT_FALSE(vazio.InicializaRelatorioPrograma({.orgao = 600, .ativa = {{}, d(1, 1, 2000)}}));
}

} // namespace
