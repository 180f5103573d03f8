// The final transcript: the classes of every link with a plan, the option
// that leaves relation 3 out, the curriculum characters, the totals, the
// thesis block, the committee and minutes, the library answer and failure.
#include "frame/biblioteca.h"
#include "platform/net/tcpexchange.h"
#include "platform/report/pagemodel.h"
#include "relatorios/geral/relhistoricoescolarfinal.h"
#include "tests/relatorios_geral/historicodados.h"
#include "tests/relatorios_geral/textos.h"
#include "tests/relatorios_geral/titulos.h"
#include "tests/support/bibliotecafake.h"
#include "tests/support/golden.h"
#include "tests/support/imagebytes.h"
#include "tests/support/testdatabase.h"
#include "tests/ui/printers.h"

#include <gtest/gtest.h>

namespace {

using relgeraltest::u8;

using Resposta = testsupport::BibliotecaFake::Resposta;

// historicodados.h's Ana with plans for her classes: Análise 2005/02 (failed,
// 4 credits) and 2006/01 (3), Álgebra 2005/02 of link 2 (5), Topologia
// 2006/02 enrolled (relation 3, 2); Física I has no plan. Geometria 2006/01
// of link 2 validated (4). A failed qualifying exam, her individual work (4)
// and her dissertation at stage 6, approved with praise on 30/06/2006.
// Curriculum: Álgebra and Topologia in a group of one activity, Análise
// outside it as "Optativa".
class HistoricoFinalTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        // The base opens the way: db is used from here on.
        DatabaseTest::SetUp();
        frame::ConfiguraBiblioteca({QStringLiteral("127.0.0.1"), biblioteca.porta(), 300});
        historicotest::DadosHistorico dados(db);
        dados.cria();
        // The thesis rows must exist before the list below, which updates the project and its
        // committee.
        dados.tese();
        // The statements run in the order listed, and later ones rely on earlier ones, such as
        // registration type 15 before the registration that names it. The project update needs no
        // condition, because tese() inserted the single project. The committee update is limited
        // to follow-up 2, so the qualifying exam's committee on follow-up 3 keeps its date and its
        // 'N'. Registration 16, dated 10/08/2006, deliberately differs from the project's
        // 15/01/2007, so a test can tell which date is printed.
        for (const char* sql :
             {"INSERT INTO PLANOENSINOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
              "PeriodoLetivoValidade, NrCreditos) VALUES (100, 'A', 1, 2005022, 4), "
              "(101, 'A', 1, 2005022, 5), (102, 'A', 1, 2006022, 2), (104, 'B', 1, 2006012, 4)",
              "INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao) VALUES (4, "
              "'Validação')",
              "INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
              "PeriodoLetivoValidade) VALUES (104, 'B', 1, 2006012)",
              "INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, PeriodoLetivoValidade, "
              "CodAtividadeEnsino, CodTurma, NrSeqTurma, NrSeqAlunoCursoPG, TipoRelacao, "
              "Conceito) VALUES (701, 2006012, 104, 'B', 1, 2, 4, 'A')",
              "INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, "
              "NrSeqAcompanhaAtividade, DataInicio) VALUES (701, 1, 3, '2005-09-01')",
              "INSERT INTO EXAMEQUALIFICACAOPG (CodPessoa, NrSeqAlunoCursoPG, "
              "NrSeqAcompanhaAtividade) VALUES (701, 1, 3)",
              "INSERT INTO BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
              "NrSeqBancaCursoPG, TipoBanca, DataDefesa, IndicadorAprovado) VALUES (701, 1, 3, "
              "1, 'Q', '2005-12-01', 'N')",
              "INSERT INTO ETAPAPROJETOALUNOPG (CodEtapaProjetoAlunoPG, "
              "DenominaEtapaProjetoAlunoPG) VALUES (6, 'Defendido')",
              "UPDATE PROJETOALUNOPG SET CodEtapaProjetoAlunoPG = 6",
              "UPDATE BANCACURSOPG SET DataDefesa = '2006-06-30', IndicadorVotoLouvor = 'S' "
              "WHERE NrSeqAcompanhaAtividade = 2",
              "INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
              "SitAluDecorrenteRegistro) VALUES (15, 'Defesa', 'TITULADO')",
              "INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
              "CodRegistroAluno, DataInicio) VALUES (701, 1, 1, 15, '2006-06-30'), (701, 1, 2, "
              "16, '2006-08-10')",
              "INSERT INTO CARATER (CodCarater, DenominacaoCarater) VALUES (1, 'Obrigatória'), "
              "(2, 'Optativa'), (3, 'Alternativa')",
              "INSERT INTO CURRICULOPG (CodCurso, CodCurriculoPG, PeriodoLetivoInicio) VALUES "
              "(1, 1, 2005012)",
              "INSERT INTO ALUNOCURRICULOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
              "CodCurriculoPG, PeriodoLetivoInicio) VALUES (701, 1, 1, 1, 2005012)",
              "INSERT INTO GRUPOALTERNATIVOPG (CodCurso, CodCurriculoPG, CodGrupoAlternativo, "
              "NrAtividades) VALUES (1, 1, 1, 1)",
              "INSERT INTO ATIVIDADECURRICULARPG (CodCurso, CodCurriculoPG, CodAtividadeEnsino, "
              "PeriodoLetivoInicio, CodCarater, CodGrupoAlternativo) VALUES (1, 1, 101, 2005012, "
              "NULL, 1), (1, 1, 102, 2005012, NULL, 1), (1, 1, 100, 2005012, 2, NULL)"})
            db::exec(db, u8(sql));
        // Stored for unit 10, the unit whose logo prepara() asks for.
        QImage logo(180, 90, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        db::exec(
            db,
            QStringLiteral("INSERT INTO ADMINI.LOGOTIPOORGAO (CodOrgao, Logotipo) VALUES (10, :L)"),
            {{QStringLiteral("L"), testsupport::imageBytes(logo, "BMP")}});
    }

    void TearDown() override
    {
        // Takes back the library settings, which would otherwise still name this fixture's port in
        // the next test.
        frame::ConfiguraBiblioteca({});
        DatabaseTest::TearDown();
    }

    // The transcript as the student window makes it, with the program's logo
    // (a wide one, as the office's is) at the right of the header.
    report::Document prepara(bool reprovados = true, bool banca = true)
    {
        // Each call builds a new report and drops the former one, so changes a test makes in the
        // database or the library answer between two calls show up. The logo is loaded and the
        // data prepared before the layout, which turns the report into pages.
        rel = std::make_unique<relgeral::TRelHistoricoEscolarFinal>(db);
        rel->CarregaLogotipoOrgao(10);
        rel->PreparaHistorico(701, 1, 1, {.ImprimeBanca = banca, .MostraReprovados = reprovados});
        return report::layOut(*rel);
    }

    // Collects the texts of the items with exactly this name, page by page and in reading order
    // within a page. A name that was not printed gives an empty list, which is how the tests check
    // that a line is absent.
    static QStringList textos(const report::Document& doc, const char* nome)
    {
        QStringList s;
        for (const report::Page& p : doc.pages)
            for (const report::Item* i : report::textInReadingOrder(p))
                if (i->name == QLatin1String(nome))
                    s << i->text;
        return s;
    }

    // Each activity row as name|character|situation.
    static QStringList linhas(const report::Document& doc)
    {
        // The three columns are read separately and paired by position, so this relies on each row
        // printing all three items. One missing character would shift those of the later rows up,
        // and value(i) would leave the last one empty instead of failing.
        const QStringList nomes = textos(doc, "QRDBTextNome");
        const QStringList caracteres = textos(doc, "QRDBTextCarater");
        const QStringList situacoes = textos(doc, "QRDBTextSituacao");
        QStringList l;
        for (qsizetype i = 0; i < nomes.size(); ++i)
            l << nomes[i] + QLatin1Char('|') + caracteres.value(i) + QLatin1Char('|') +
                     situacoes.value(i);
        return l;
    }

    // n extra activities of her first link, enough rows for further pages.
    void atividadesExtras(int n)
    {
        // Codes start at 100, clear of the 1 and 2 used by cria(); 60 rows take 100 to 159. Their
        // period, 2004/01, is earlier than the other periods of the history.
        for (int i = 0; i < n; ++i)
            db::exec(
                db,
                u8("INSERT INTO HISTORICOATIVIDADEEXTRA (CodPessoa, CodAtividadeExtra, "
                   "NomeAtividadeExtra, CodOrgaoInstituicao, Conceito, NrCreditos, "
                   "CargaHoraria, IndicadorHistorico, PeriodoLetivoValidade) VALUES (701, "
                   ":C, :N, 20, 'A', 1, 15, 'S', 2004012)"),
                {{QStringLiteral("C"), 100 + i}, {QStringLiteral("N"), u8("Tópico %1").arg(i)}});
    }

    testsupport::GoldenClock relogio;
    testsupport::BibliotecaFake biblioteca;
    // The report made by the latest prepara(), empty before the first call.
    std::unique_ptr<relgeral::TRelHistoricoEscolarFinal> rel;
};

TEST_F(HistoricoFinalTest, EveryLinksPlannedClassWithItsCharacterAndTheOptionForRelation3)
{
    const report::Document doc = prepara();
    EXPECT_EQ(linhas(doc).join(QLatin1Char('\n')), u8("Topologia|Alternativa|Matriculado\n"
                                                      "Análise|Optativa|Aprovado\n"
                                                      "Geometria|Eletiva|Validação\n"
                                                      "Álgebra|Obrigatória|Aprovado\n"
                                                      "Análise|Optativa|Reprovado\n"
                                                      "de Verão|-|Aproveitamento\n"
                                                      "Seminário|-|Aproveitamento\n"
                                                      "Exame de Qualificação|-|Reprovado\n"
                                                      "Trabalho Individual|-|Aprovado"));

    // Only approved: relation 3 goes, the failed class and exam stay.
    const QStringList aprovados = linhas(prepara(false));
    // The text must stay equal to the row expected above: with a different spelling this check for
    // absence would pass without proving anything.
    EXPECT_FALSE(aprovados.contains(u8("Topologia|Alternativa|Matriculado")));
    EXPECT_TRUE(aprovados.contains(u8("Análise|Optativa|Reprovado")));
    EXPECT_TRUE(aprovados.contains(u8("Exame de Qualificação|-|Reprovado")));
}

// Geometria's 4 credits are the validated ones, and 12 approved plus 4 validated make the total of
// 16.
TEST_F(HistoricoFinalTest, TotalsOverEveryRowAndTheValidationLineOnlyWithCredits)
{
    report::Document doc = prepara();
    EXPECT_EQ(textos(doc, "QRLabelValorAprovados"), QStringList{u8("12")});
    EXPECT_EQ(textos(doc, "QRLabelValorValidacao"), QStringList{u8("4")});
    EXPECT_EQ(textos(doc, "QRLabelTotal"), QStringList{u8("Total de Créditos:")});
    EXPECT_EQ(textos(doc, "QRLabelValorTotal"), QStringList{u8("16")});

    // Geometria changes from validated to approved. Its 4 credits change sides, so the validation
    // line has nothing to show and goes, while the total must stay 16.
    db::exec(db, QStringLiteral("UPDATE HISTORICOMATRICULATURMAPG SET TipoRelacao = 1 WHERE "
                                "CodAtividadeEnsino = 104"));
    doc = prepara();
    EXPECT_TRUE(textos(doc, "QRLabelValidacao").isEmpty());
    EXPECT_EQ(textos(doc, "QRLabelValorTotal"), QStringList{u8("16")});
}

TEST_F(HistoricoFinalTest, ThesisBlockCommitteeWithGradesAndMinutes)
{
    const report::Document doc = prepara();
    EXPECT_EQ(textos(doc, "QRLabelTese"), QStringList{u8("Tese: ")});
    // The fixture moved the defence from 22/11/2006 to 30/06/2006, so the old date here would mean
    // that a stale source was read.
    EXPECT_EQ(textos(doc, "QRLabelDataConclusao"), QStringList{u8("30/06/2006")});
    // The date of registration 16, not the 15/01/2007 held by the project.
    EXPECT_EQ(textos(doc, "QRLabelDataHomologacao"), QStringList{u8("10/08/2006")});
    // The closing words depend on the praise mark that the fixture sets on the committee.
    EXPECT_EQ(textos(doc, "QRLabelAprovadaEm"),
              QStringList{u8("Aprovada em 30/06/2006 com voto de louvor")});
    EXPECT_EQ(textos(doc, "QRLabelConceitoBanca"), QStringList{u8("Conceito")});
    // Examiners keep their order in the committee: the external one is number 1, the internal one
    // number 2.
    EXPECT_EQ(textos(doc, "QRMemoExaminadores"), (QStringList{u8("Rui Costa"), u8("Bruno Lima")}));
    // One entry for two examiners, because just the external one was given an institution.
    EXPECT_EQ(textos(doc, "QRMemoInstituicoes"), QStringList{u8("UFRJ")});
    EXPECT_EQ(textos(doc, "QRMemoAtas"), QStringList{u8("Ata 12/2006")});
    // The comparison takes in the whole document, so a change to the fixture's rows, the logo or
    // the layout can alter it even when the checks above still pass.
    testsupport::ExpectGolden(doc, QStringLiteral("historico_escolar_final"));

    // Without the committee option its lines go; thesis and minutes stay.
    const report::Document semBanca = prepara(true, false);
    EXPECT_TRUE(textos(semBanca, "QRMemoExaminadores").isEmpty());
    EXPECT_EQ(textos(semBanca, "QRLabelTese"), QStringList{u8("Tese: ")});
    EXPECT_EQ(textos(semBanca, "QRMemoAtas"), QStringList{u8("Ata 12/2006")});
}

TEST_F(HistoricoFinalTest, NoDebtClosesTheHeaderUpAndAFailedExchangeStopsIt)
{
    // The item has to be on the first page, because the result of find() is dereferenced without a
    // check.
    const auto topo = [](const report::Document& doc, const char* nome) {
        return doc.pages.front().find(QLatin1String(nome))->rect.top();
    };
    // The answer is set before prepara(), since the library is asked while the transcript is being
    // prepared.
    biblioteca.responde(Resposta::Sim);
    report::Document doc = prepara();
    ASSERT_EQ(textos(doc, "QRLabelAviso").size(), 1);
    // Kept as the reference height. Without the notice the student's name must stand 4 units
    // higher, so the header closes the gap instead of leaving a blank line.
    const double comAviso = topo(doc, "QRDBTextNomePessoa");
    biblioteca.responde(Resposta::Nao);
    doc = prepara();
    EXPECT_TRUE(textos(doc, "QRLabelAviso").isEmpty());
    EXPECT_NEAR(topo(doc, "QRDBTextNomePessoa"), comAviso - 4, 0.01);

    biblioteca.responde(Resposta::FechaLogo);
    relgeral::TRelHistoricoEscolarFinal r(db);
    // The failure must come out of PreparaHistorico itself, so that a transcript is not laid out
    // as if the student had no debt.
    EXPECT_THROW(r.PreparaHistorico(701, 1, 1), net::TcpError);
}

// Rows going on to a second page: each page with rows closes with a double
// rule under its last row, and a page without rows has none.
TEST_F(HistoricoFinalTest, EachPageWithRowsEndsInADoubleRuleUnderItsLastRow)
{
    atividadesExtras(60);
    const report::Document doc = prepara();
    // With a single page the test would say nothing about rows that go on.
    ASSERT_GE(doc.pageCount(), 2);
    int comLinhas = 0;
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        SCOPED_TRACE(p);
        const report::Page& pagina = doc.pages[p];
        QList<double> reguas;
        // Stays -1 on a page without rows, as a printed row would raise it to its own bottom edge.
        double ultimaLinha = -1;
        for (const report::Item& i : pagina.items) {
            if (i.name == QLatin1String("QRShapeRegua")) {
                reguas << i.rect.top();
                EXPECT_EQ(i.kind, report::ItemKind::Line);
            }
            // The period item stands for its row, and the maximum keeps the lowest one whatever
            // the order of the items.
            if (i.name == QLatin1String("QRDBTextPeriodo"))
                ultimaLinha = std::max(ultimaLinha, i.rect.bottom());
        }
        if (ultimaLinha < 0) {
            EXPECT_TRUE(reguas.isEmpty());
            continue;
        }
        ++comLinhas;
        // Exactly two lines make the double rule; the assertion also protects the indexing below.
        ASSERT_EQ(reguas.size(), 2);
        // The first line lies under the last row by less than 2 units, and the second 0.3 below
        // the first. With a last row ending at 250, the first must fall between 250 and 252, and a
        // first at 251 puts the second at 251.3. This also needs the upper line to come first
        // among the page's items.
        EXPECT_GT(reguas[0], ultimaLinha);
        EXPECT_LT(reguas[0], ultimaLinha + 2);
        EXPECT_NEAR(reguas[1] - reguas[0], 0.3, 0.001);
    }
    // Guards the loop itself: the rows must really reach a second page, or the rule would have
    // been checked on one page alone.
    EXPECT_GE(comLinhas, 2);
}

// The attendance in the program's form, with two decimals; "-" without one.
TEST_F(HistoricoFinalTest, AttendanceInTheProgramsForm)
{
    // Topologia, of the newest period, prints as the first row, so its 87.5 must come first with a
    // decimal comma. The next row, Análise, has no attendance and shows the dash.
    db::exec(db, QStringLiteral("UPDATE HISTORICOMATRICULATURMAPG SET Frequencia = 87.5 WHERE "
                                "CodAtividadeEnsino = 102"));
    EXPECT_EQ(textos(prepara(), "QRDBTextFrequencia").mid(0, 2),
              QStringList({u8("87,50"), u8("-")}));
}

// The headings as the transcript writes them, the attendance's broken over
// two lines, each inside its column, over the first page's rows and again
// on the page they go on to.
TEST_F(HistoricoFinalTest, HeadingsAsWrittenEachInsideItsColumnOnEveryPage)
{
    // The extra rows push the list on to a further page, where the headings have to be printed
    // again.
    atividadesExtras(60);
    const report::Document doc = prepara();
    relgeraltest::EsperaTitulosDoHistorico(doc);
}

// Tests the rule without a database. Group 7 asks for 2 activities, so its first two classes in
// the order given, 1 and 3, get character 1 and the next, 4, gets 3. Class 2, standing between
// them, has no group: it keeps its own character 5 and does not use up a place.
TEST(CaracteresFinais, AGroupsFirstClassesUpToItsNumberThenTheRest)
{
    // The class letter and sequence are the same for all inputs, so the activity code alone tells
    // the keys apart: activity 4 is found as "4|A|1".
    const auto classe = [](qlonglong atividade, QVariant grupo, qlonglong n, QVariant carater) {
        return relgeral::ClasseCurriculo{atividade, QStringLiteral("A"), 1, grupo, n, carater};
    };
    const QHash<QString, QVariant> c =
        relgeral::CaracteresFinais({classe(1, 7, 2, {}), classe(2, {}, 0, 5), classe(3, 7, 2, {}),
                                    classe(4, 7, 2, {}), classe(5, 8, 0, {}), classe(6, 8, 0, {})});
    EXPECT_EQ(c.value(QStringLiteral("1|A|1")), 1);
    EXPECT_EQ(c.value(QStringLiteral("2|A|1")), 5);
    EXPECT_EQ(c.value(QStringLiteral("3|A|1")), 1);
    EXPECT_EQ(c.value(QStringLiteral("4|A|1")), 3);
    // No number: all the group's classes get 3.
    EXPECT_EQ(c.value(QStringLiteral("5|A|1")), 3);
    EXPECT_EQ(c.value(QStringLiteral("6|A|1")), 3);
}

} // namespace
