/*
 * Checks two scholarship reports, one counting offered and occupied places and one for checking
 * values, from the request window through to the laid-out document. RelBolsaTest seeds a small
 * data set in SetUp and ConferenciaValoresTest adds rows to it, so changing a shared row moves the
 * expected results of both groups. A test opens a window by its action, sets criteria, asks for
 * the preview and reduces the returned document to text lines. A refused request gives no
 * document, and the messages are compared instead. Rights are set before or between requests to
 * check what a restricted user gets.
 */
#include "bolsas/qrbolsa.h"
#include "tests/bolsas/relatoriosfixture.h"
#include "tests/support/construtores.h"
#include "tests/support/imagebytes.h"

#include <QImage>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using relbolsastest::RelatorioBolsasTest;

// Agency X (100) finances funding program F (10, managed by Física, 200):
// P1 with three scholarships of Física, one with two running occupations,
// and one of Química (300), running; P2 with two of Biologia (400), one
// occupation that ended. Agency Z (110) finances G (20, managed by Química):
// P3 with one scholarship of Química whose occupation ended.
class RelBolsaTest : public RelatorioBolsasTest
{
protected:
    // Rows go in from the referenced to the referring: units, funding programs with their
    // registration, scholarship programs, scholarships, occupations. The expected figures are
    // counted from these rows by hand, so one more scholarship here would change sums such as
    // "Total Geral||7|3".
    void SetUp() override
    {
        // The base step registers the report windows on the main window, which the tests need
        // before they can trigger an action.
        RelatorioBolsasTest::SetUp();
        using testsupport::insere;
        const std::pair<int, const char*> unidades[] = {{100, "Agência X"},
                                                        {110, "Agência Z"},
                                                        {200, "Programa de Física"},
                                                        {300, "Programa de Química"},
                                                        {400, "Programa de Biologia"}};
        for (const auto& [codigo, nome] : unidades) {
            insere(db, testsupport::Unidade{
                           .codigo = codigo, .nome = QString::fromUtf8(nome), .tipo = 1});
            // Units from 200 up also get a program row, coded by the hundreds of the unit: 300
            // gives program 3. The agencies, 100 and 110, stay below the limit and get none.
            if (codigo >= 200)
                insere(db, testsupport::Programa{codigo / 100, codigo});
        }
        // The managing unit, last in each tuple, is what the restricted-user test depends on: 200
        // manages F and 300 manages G.
        for (const auto& [fomento, nome, financiador, gestor] :
             {std::tuple{10, "Fomento F", 100, 200}, std::tuple{20, "Fomento G", 110, 300}}) {
            db::exec(db,
                     QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO (CodProgramaFomento, "
                                    "NomeProgramaFomento, CodOrgaoFinanciador, CodOrgaoGestor, "
                                    "DataInicio) VALUES (:F, :N, :FI, :G, '2020-01-01')"),
                     {{QStringLiteral("F"), fomento},
                      {QStringLiteral("N"), QString::fromLatin1(nome)},
                      {QStringLiteral("FI"), financiador},
                      {QStringLiteral("G"), gestor}});
            db::exec(db,
                     QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTOSISTEMA "
                                    "(CodProgramaFomento, cd_sistema) VALUES (:F, 'trelmosis')"),
                     {{QStringLiteral("F"), fomento}});
        }
        for (const auto& [programa, nome, fomento] :
             {std::tuple{11, "P1", 10}, std::tuple{12, "P2", 10}, std::tuple{21, "P3", 20}})
            db::exec(db,
                     QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, "
                                    "NomeProgramaBolsa, DataInicio, CodProgramaFomento) VALUES "
                                    "(:P, :N, '2020-01-01', :F)"),
                     {{QStringLiteral("P"), programa},
                      {QStringLiteral("N"), QString::fromLatin1(nome)},
                      {QStringLiteral("F"), fomento}});
        // Columns are scholarship, scholarship program and responsible unit. Scholarship 4 puts
        // Química under P1 beside Física, so P1 offers 3 + 1 = 4 places. No end date is stored, so
        // these scholarships remain open in a later period.
        const int bolsas[][3] = {{1, 11, 200}, {2, 11, 200}, {3, 11, 200}, {4, 11, 300},
                                 {5, 12, 400}, {6, 12, 400}, {7, 21, 300}};
        for (const auto& b : bolsas)
            db::exec(db,
                     QStringLiteral("INSERT INTO BOLSASNOVO.BOLSA (NrSeqBolsa, CodProgramaBolsa, "
                                    "DataInicio, CodOrgaoResponsavel) VALUES (:B, :P, "
                                    "'2023-01-01', :O)"),
                     {{QStringLiteral("B"), b[0]},
                      {QStringLiteral("P"), b[1]},
                      {QStringLiteral("O"), b[2]}});
        // The end date decides whether an occupation counts. Both rows of scholarship 1 count, so
        // Física shows 2 occupied places from a single scholarship, while the ended rows of 5 and
        // 7 leave P2 and P3 at 0.
        const struct
        {
            int bolsa, seq;
            const char* fim;
        } ocupacoes[] = {{1, 1, nullptr},
                         {1, 2, "2024-12-31"},
                         {4, 1, nullptr},
                         {5, 1, "2024-01-31"},
                         {7, 1, "2023-12-31"}};
        // A null end is bound as a null QVariant of string type, so the column receives NULL and
        // not an empty text.
        for (const auto& o : ocupacoes)
            db::exec(db,
                     QStringLiteral("INSERT INTO BOLSASNOVO.OCUPACAOBOLSA (NrSeqBolsa, "
                                    "NrSeqOcupacaoBolsa, DataInicio, DataFim) VALUES (:B, :S, "
                                    "'2023-01-01', :F)"),
                     {{QStringLiteral("B"), o.bolsa},
                      {QStringLiteral("S"), o.seq},
                      {QStringLiteral("F"), o.fim ? QVariant(QString::fromLatin1(o.fim))
                                                  : QVariant(QMetaType::fromType<QString>())}});
    }

    // Each printed line: caption, name, offered and occupied, joined by "|".
    static QStringList linhas(const report::Document& doc)
    {
        QStringList out;
        for (const report::Page& p : doc.pages) {
            // Keyed by the top in tenths, so fields of one printed line fall together despite tiny
            // differences in position, and the map returns the lines from top to bottom. It is
            // made anew for each page, or lines at the same height on two pages would merge.
            std::map<int, QStringList> porAltura;
            // Empty fields are kept, which is why a heading reads "Agência:|Agência X||": four
            // fields, the last two blank. Within a line the texts keep the order of the page's
            // items.
            for (const report::Item& i : p.items)
                if (i.name.startsWith(QLatin1String("QRDBText")))
                    porAltura[qRound(i.rect.top() * 10)] << i.text;
            for (const auto& [y, textos] : porAltura)
                out << textos.join(QLatin1Char('|'));
        }
        return out;
    }

    static QString solicitacao(const report::Document& doc)
    {
        // Looks at the first page alone. A missing label gives a null string, which compares equal
        // to an empty one, so the caller's check accepts either.
        for (const report::Item& i : doc.pages.at(0).items)
            if (i.name == QLatin1String("QRLabelSolicitacao"))
                return i.text;
        return {};
    }
};

// Occupied places count occupations, not scholarships. P1 has 2 from scholarship 1 and 1 from
// scholarship 4, so 3 of 4; P2 adds 2 offered and none occupied, making 6|3 for Fomento F. Agency
// Z brings 1|0, hence 7|3 overall.
TEST_F(RelBolsaTest, CountsAndTotalsByAgencyFundingAndScholarshipProgram)
{
    QWidget* j = abre("ActionRelatorioBolsa");
    const std::optional<report::Document> doc = visualiza(j);
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(
        linhas(*doc),
        QStringList({"Agência:|Agência X||", "Programa de Fomento:|Fomento F||",
                     "|Bolsas|Vagas Oferecidas|Vagas Ocupadas", "|P1|4|3",
                     "|Programa de Física|3|2", "|Programa de Química|1|1", "|P2|2|0",
                     "|Programa de Biologia|2|0", "Total do Programa de Fomento||6|3",
                     "Total da Agência||6|3", "Agência:|Agência Z||",
                     "Programa de Fomento:|Fomento G||", "|Bolsas|Vagas Oferecidas|Vagas Ocupadas",
                     "|P3|1|0", "|Programa de Química|1|0", "Total do Programa de Fomento||1|0",
                     "Total da Agência||1|0", "Total Geral||7|3"}));
    // Without criteria there is no request line.
    EXPECT_EQ(solicitacao(*doc), QString());
    // The whole document goes to the golden comparison, including the items that linhas leaves
    // out.
    testsupport::ExpectGolden(*doc, QStringLiteral("relbolsa"));
}

TEST_F(RelBolsaTest, ChosenCriteriaAreNamedAndAPeriodNeedsBothDates)
{
    QWidget* j = abre("ActionRelatorioBolsa");
    auto* inicio = filho<QLineEdit>(j, "DataInicio");
    auto* fim = filho<QLineEdit>(j, "DataFim");
    // Half a period is refused from either side, and the message asks for the date that is
    // missing.
    inicio->setText(QStringLiteral("01/06/2024"));
    EXPECT_FALSE(visualiza(j));
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Preencha uma data de fim!")});
    // The start is emptied before the end is typed, so that the second request really has an end
    // date alone.
    inicio->clear();
    fim->setText(QStringLiteral("30/06/2024"));
    EXPECT_FALSE(visualiza(j));
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Preencha uma data de início!")});
    inicio->setText(QStringLiteral("01/06/2024"));
    // Program 20 is Fomento G, whose one scholarship is number 7. It has been open since 2023 and
    // so falls in June 2024, but its occupation ended on 31/12/2023: the total is 1|0.
    escolhe(j, "EditProgramaFomentoBotao", "CodProgramaFomento", 20);
    const std::optional<report::Document> doc = visualiza(j);
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(solicitacao(*doc), QStringLiteral("Solicitação por Programa de Fomento, Período"));
    EXPECT_EQ(linhas(*doc).first(), QStringLiteral("Agência:|Agência Z||"));
    EXPECT_EQ(linhas(*doc).last(), QStringLiteral("Total Geral||1|0"));
    // Cleared, the funding program is no criterion any more.
    filho<QAbstractButton>(j, "BitBtn3")->click();
    // Both dates are still filled in, so the period remains as the single criterion named.
    EXPECT_EQ(solicitacao(*visualiza(j)), QStringLiteral("Solicitação por Período"));
}

TEST_F(RelBolsaTest, ARestrictedUserSeesTheFundingProgramsHisUnitsManage)
{
    // The right is on Química, which manages Fomento G but not F.
    direitos({{300, "pg0249"}});
    QWidget* j = abre("ActionRelatorioBolsa");
    std::optional<report::Document> doc = visualiza(j);
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(linhas(*doc).mid(0, 2),
              QStringList({"Agência:|Agência Z||", "Programa de Fomento:|Fomento G||"}));
    // Química is also responsible for scholarship 4, but that one belongs to F, which Física
    // manages. The manager decides here, so the total stays 1|0 and does not become 2|1.
    EXPECT_EQ(linhas(*doc).last(), QStringLiteral("Total Geral||1|0"));

    // Without units for the report: the refusal, no pick and no report.
    db::exec(principalDb, QStringLiteral("DELETE FROM DIREITOSORGAOPG"));
    // Química now has a right under another code only, which this report does not accept. The
    // window stays open, so the next request must notice the changed rights by itself.
    direitos({{300, "pg0237"}});
    novasMensagens();
    EXPECT_FALSE(visualiza(j));
    filho<QAbstractButton>(j, "EditProgramaFomentoBotao")->click();
    settle();
    // The pick is refused before a dialog is run, not after one comes back empty.
    EXPECT_EQ(dialogos->ran().size(), 0);
    const QString semDireitos = QStringLiteral("Você não tem direitos sobre Órgãos!");
    // One refusal comes from the preview and one from the pick button, with the same text.
    EXPECT_EQ(novasMensagens(), QStringList({semDireitos, semDireitos}));
    EXPECT_EQ(messages->shown().last().title, QStringLiteral("Sem direitos"));
}

// The values check on the same scholarships, with one of a person (not a
// unit), a funding program H (30, managed by Biologia) without any and
// Física's logo.
class ConferenciaValoresTest : public RelBolsaTest
{
protected:
    // The base rows are kept and these come on top, so scholarship numbers 1 to 7 and funding
    // programs 10 and 20 are already taken.
    void SetUp() override
    {
        RelBolsaTest::SetUp();
        exec(QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (9, "
                            "'Pedro Responsável')"));
        // A person is responsible and the unit column is left out, hence NULL. The scholarship
        // belongs to P3, so listing it by mistake would show beside Fomento G.
        exec(QStringLiteral("INSERT INTO BOLSASNOVO.BOLSA (NrSeqBolsa, CodProgramaBolsa, "
                            "DataInicio, CodPessoaResponsavel) VALUES (8, 21, '2023-01-01', 9)"));
        exec(QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO (CodProgramaFomento, "
                            "NomeProgramaFomento, CodOrgaoFinanciador, CodOrgaoGestor, "
                            "DataInicio) VALUES (30, 'Fomento H', 110, 400, '2020-01-01')"));
        exec(QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTOSISTEMA (CodProgramaFomento, "
                            "cd_sistema) VALUES (30, 'trelmosis')"));
        exec(QStringLiteral("INSERT INTO BOLSASNOVO.FINALIDADEBOLSA (CodFinalidadeBolsa, "
                            "DenominacaoFinalidadeBolsa) VALUES (2, 'Pesquisa')"));
        // Only P2 gets a purpose. Its scholarships are both Biologia's, so "Pesquisa" is expected
        // on that unit's row and nowhere else.
        exec(QStringLiteral("UPDATE BOLSASNOVO.PROGRAMABOLSA SET CodFinalidadeBolsa = 2 WHERE "
                            "CodProgramaBolsa = 12"));
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        // The logo belongs to unit 200, the manager of Fomento F, so it can appear once F is the
        // chosen funding program.
        db::exec(db,
                 QStringLiteral("INSERT INTO ADMINI.LOGOTIPOORGAO (CodOrgao, Logotipo) VALUES "
                                "(200, :L)"),
                 {{QStringLiteral("L"), testsupport::imageBytes(logo, "BMP")}});
    }

    // Unit and funding program (and purpose) of each row.
    static QStringList linhas(const report::Document& doc)
    {
        // Hides the base class's linhas, since this report has other fields and needs another line
        // format.
        QStringList out;
        for (const report::Page& p : doc.pages)
            for (const report::Item& i : p.items) {
                // The purpose is appended to the row before it, so the items must come as unit,
                // funding program, purpose. An empty purpose adds nothing, leaving "  Fomento F"
                // without a trailing bar.
                if (i.name == QLatin1String("QRDBTextNomeOrgao"))
                    out << i.text;
                else if (i.name == QLatin1String("QRDBTextNomeProgramaFomento"))
                    out << QStringLiteral("  ") + i.text;
                else if (i.name == QLatin1String("QRDBTextFinalidade") && !i.text.isEmpty())
                    out.last() += QLatin1Char('|') + i.text;
            }
        return out;
    }

    static bool comLogo(const report::Document& doc)
    {
        // The logo is looked for on the first page only, by the name of its item.
        const auto& itens = doc.pages.at(0).items;
        return std::any_of(itens.begin(), itens.end(), [](const report::Item& i) {
            return i.name == QLatin1String("LogoOrgao");
        });
    }
};

TEST_F(ConferenciaValoresTest, EachUnitListsItsFundingProgramsOncePerPurpose)
{
    // Scholarships sharing unit, funding program and purpose collapse into one row: 1, 2 and 3
    // give Física a single "Fomento F", and 5 and 6 give Biologia a single "Fomento F|Pesquisa".
    // Química has two rows because 4 is of F and 7 of G.
    QWidget* j = abre("ActionRelConferenciaValores");
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    // The person's scholarship of P3 is not listed; nor is Fomento H.
    EXPECT_EQ(linhas(*doc),
              QStringList({"Programa de Biologia", "  Fomento F|Pesquisa", "Programa de Física",
                           "  Fomento F", "Programa de Química", "  Fomento F", "  Fomento G"}));
    // "Sim" without a funding program: no unit has the logo.
    EXPECT_FALSE(comLogo(*doc));
    testsupport::ExpectGolden(*doc, QStringLiteral("relconferenciavalores"));
    // Each action opens a window of its own.
    abre("ActionRelConferenciaValores");
    // If the second action had gone back to the first window, the count would be one lower.
    EXPECT_EQ(principal->mdiArea()->subWindowList().size(), 3);
}

TEST_F(ConferenciaValoresTest, TheChosenFundingProgramKeepsItsRowsAndItsLogo)
{
    QWidget* j = abre("ActionRelConferenciaValores");
    escolhe(j, "EditProgramaFomentoBotao", "CodProgramaFomento", 10);
    std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc);
    // Three units with one row of Fomento F each make 6 lines; the seventh line of the full list
    // was Fomento G.
    EXPECT_EQ(linhas(*doc).size(), 6);
    EXPECT_FALSE(linhas(*doc).contains(QStringLiteral("  Fomento G")));
    EXPECT_TRUE(comLogo(*doc));
    // The funding program stays chosen, so the missing logo is due to this button alone.
    filho<QRadioButton>(j, "RbLogoNao")->click();
    doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc);
    EXPECT_FALSE(comLogo(*doc));
    // A funding program without scholarships.
    escolhe(j, "EditProgramaFomentoBotao", "CodProgramaFomento", 30);
    // Reads away earlier messages, so that the comparison below sees those of this request only.
    novasMensagens();
    EXPECT_FALSE(visualiza(j, "BVisualizar"));
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Não há dados para consulta!")});
    // A period keeps the scholarships that overlap it.
    filho<QAbstractButton>(j, "BitBtn3")->click();
    // Ends the scholarships of Física and Química one day before the period set below begins.
    // Biologia's 5 and 6 keep no end date. Scholarship 8 is untouched too, as its unit is NULL and
    // the comparison does not hold for it.
    exec(QStringLiteral("UPDATE BOLSASNOVO.BOLSA SET DataFim = '2023-06-30' WHERE "
                        "CodOrgaoResponsavel <> 400"));
    filho<QLineEdit>(j, "DateEdit1")->setText(QStringLiteral("01/07/2023"));
    filho<QLineEdit>(j, "DateEdit2")->setText(QStringLiteral("31/12/2023"));
    doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc);
    EXPECT_EQ(linhas(*doc), QStringList({"Programa de Biologia", "  Fomento F|Pesquisa"}));
}

TEST_F(ConferenciaValoresTest, ARestrictedUserSeesHisUnitsScholarships)
{
    // Química is responsible for scholarships of F and G and manages G.
    direitos({{300, "pg0253"}});
    // This report goes by the responsible unit: Fomento F is listed through scholarship 4 although
    // Física manages it. The counting report, which goes by the manager, would show G alone.
    QWidget* j = abre("ActionRelConferenciaValores");
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc);
    EXPECT_EQ(linhas(*doc), QStringList({"Programa de Química", "  Fomento F", "  Fomento G"}));
    db::exec(principalDb, QStringLiteral("DELETE FROM DIREITOSORGAOPG"));
    // The code that opens the counting report to a user gives no access to this one.
    direitos({{300, "pg0249"}});
    novasMensagens();
    EXPECT_FALSE(visualiza(j, "BVisualizar"));
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Você não tem direitos sobre Órgãos!")});
}

} // namespace
