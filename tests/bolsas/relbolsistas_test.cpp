/*
 * Checks the report of scholarship holders, from the request window to the printed rows, and the
 * month count it prints. The fixture seeds five holders in three units; a test sets criteria,
 * scope or sort order in the window, asks for the preview and compares the document reduced to
 * lines of units and holders. Expected months depend on the fixed current day as well as on the
 * seeded dates, so both must change together. The preview is also checked after its window is
 * gone. The month count is a static function and is tested on its own, without window or database.
 */
#include "bolsas/formrelatoriobolsista.h"
#include "bolsas/qrrelbolsistas.h"
#include "tests/bolsas/relatoriosfixture.h"
#include "tests/support/construtores.h"
#include "tests/support/diassemmeianoite.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

using janelatest::JanelaTest;
using relbolsastest::RelatorioBolsasTest;

// Agency AFF (100) finances funding programs 10 (managed by Física, 200) and
// 11 (Química, 300). Física's scholarships 1 to 3 of program 10 are held by
// Ana (from country 31), Bruno (no country) and Carla (country 23);
// Química's 4 by Diego (31) and Biologia's (400) 5 by Eva, both of
// program 11. Today is 05/03/2024.
class RelBolsistasTest : public RelatorioBolsasTest
{
protected:
    // Rows are inserted before those that refer to them: units, level, courses and countries
    // first, then the funding side, and last the chain of person, enrolment, scholarship and
    // occupation for each holder.
    void SetUp() override
    {
        RelatorioBolsasTest::SetUp();
        using testsupport::insere;
        insere(db, testsupport::Unidade{.codigo = 100,
                                        .nome = QStringLiteral("Agência Federal de Fomento"),
                                        .sigla = QStringLiteral("AFF")});
        // Each unit brings its own course, so that a holder can be enrolled in a course of the
        // unit responsible for the scholarship.
        const struct
        {
            int orgao;
            const char* nome;
            int curso;
        } programas[] = {{200, "Programa de Física", 20},
                         {300, "Programa de Química", 30},
                         {400, "Programa de Biologia", 40}};
        exec(QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                            "AmbitoNivelCursoPG, SiglaNivelCursoPG) VALUES (1, 'Mestrado', 'S', "
                            "'ME')"));
        for (const auto& p : programas) {
            insere(db, testsupport::Unidade{.codigo = p.orgao, .nome = QString::fromUtf8(p.nome)});
            insere(db, testsupport::Programa{p.orgao / 100, p.orgao});
            // "Programa de " is 12 characters long, so mid(12) keeps "Física" and the course is
            // named "Mestrado Física". A unit name with another beginning would be cut in the
            // wrong place.
            insere(db, testsupport::Curso{.codigo = p.curso,
                                          .nome = QStringLiteral("Mestrado ") +
                                                  QString::fromUtf8(p.nome).mid(12),
                                          .programa = p.orgao / 100,
                                          .nivel = 1,
                                          .orgao = p.orgao});
        }
        exec(QStringLiteral("INSERT INTO ADMINI.PAIS (CodPais, NomePais) VALUES (23, 'Brasil')"));
        exec(QStringLiteral("INSERT INTO ADMINI.PAIS (CodPais, NomePais) VALUES (31, "
                            "'Argentina')"));
        // Both programs have the same agency and differ in the manager. Each code is used again
        // below as the code of its scholarship program, so 10 stands for a row in both tables.
        for (const auto& [fomento, gestor] : {std::pair{10, 200}, std::pair{11, 300}}) {
            db::exec(db,
                     QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO (CodProgramaFomento, "
                                    "NomeProgramaFomento, CodOrgaoFinanciador, CodOrgaoGestor, "
                                    "DataInicio) VALUES (:F, :N, 100, :G, '2020-01-01')"),
                     {{QStringLiteral("F"), fomento},
                      {QStringLiteral("N"), QStringLiteral("Fomento %1").arg(fomento)},
                      {QStringLiteral("G"), gestor}});
            db::exec(db,
                     QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTOSISTEMA "
                                    "(CodProgramaFomento, cd_sistema) VALUES (:F, 'trelmosis')"),
                     {{QStringLiteral("F"), fomento}});
            db::exec(db,
                     QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, "
                                    "NomeProgramaBolsa, SiglaProgramaBolsa, DataInicio, "
                                    "CodProgramaFomento) VALUES (:F, :N, :S, '2020-01-01', :F)"),
                     {{QStringLiteral("F"), fomento},
                      {QStringLiteral("N"), QStringLiteral("Bolsa %1").arg(fomento)},
                      {QStringLiteral("S"),
                       fomento == 10 ? QStringLiteral("BIM") : QStringLiteral("BID")}});
        }
        // One row describes a holder completely: the person, the enrolment, the scholarship and
        // the occupation are all written from it.
        const struct
        {
            int bolsa, programa, orgao, pessoa;
            const char* nome;
            // A QVariant so that "no country" can be told from a code; Bruno's is invalid and
            // becomes NULL on insertion.
            QVariant pais;
            int curso;
            const char* inicio;
            const char* fim;
        } bolsas[] = {
            {1, 10, 200, 501, "Ana Souza", 31, 20, "2023-03-01", "2025-02-28"},
            {2, 10, 200, 502, "Bruno Lima", QVariant(), 20, "2024-01-01", nullptr},
            {3, 10, 200, 503, "Carla Dias", 23, 20, "2022-08-01", "2024-07-31"},
            {4, 11, 300, 504, "Diego Reis", 31, 30, "2023-09-01", "2025-08-31"},
            {5, 11, 400, 505, "Eva Melo", 23, 40, "2023-10-01", "2025-09-30"},
        };
        for (const auto& b : bolsas) {
            const QVariant inicio = QString::fromLatin1(b.inicio);
            // The same start and end go into the scholarship and its occupation. A null end turns
            // into a null of string type, so the column gets NULL and not an empty text.
            const QVariant fim = b.fim ? QVariant(QString::fromLatin1(b.fim))
                                       : QVariant(QMetaType::fromType<QString>());
            db::exec(db,
                     QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, "
                                    "CodPaisOrigem) VALUES (:P, :N, :PA)"),
                     {{QStringLiteral("P"), b.pessoa},
                      {QStringLiteral("N"), QString::fromUtf8(b.nome)},
                      {QStringLiteral("PA"),
                       b.pais.isValid() ? b.pais : QVariant(QMetaType::fromType<int>())}});
            // Enrolment number 1 is what the occupation below refers to, together with the
            // person's code; the two have to stay equal.
            db::exec(db,
                     QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                    "CodCurso) VALUES (:P, 1, :C)"),
                     {{QStringLiteral("P"), b.pessoa}, {QStringLiteral("C"), b.curso}});
            db::exec(db,
                     QStringLiteral("INSERT INTO BOLSASNOVO.BOLSA (NrSeqBolsa, CodProgramaBolsa, "
                                    "DataInicio, DataFim, CodOrgaoResponsavel) VALUES (:B, :PB, "
                                    ":I, :F, :O)"),
                     {{QStringLiteral("B"), b.bolsa},
                      {QStringLiteral("PB"), b.programa},
                      {QStringLiteral("I"), inicio},
                      {QStringLiteral("F"), fim},
                      {QStringLiteral("O"), b.orgao}});
            db::exec(db,
                     QStringLiteral("INSERT INTO BOLSASNOVO.OCUPACAOBOLSA (NrSeqBolsa, "
                                    "NrSeqOcupacaoBolsa, CodPessoaBolsista, NrSeqAlunoCursoPG, "
                                    "DataInicio, DataFim) VALUES (:B, 1, :P, 1, :I, :F)"),
                     {{QStringLiteral("B"), b.bolsa},
                      {QStringLiteral("P"), b.pessoa},
                      {QStringLiteral("I"), inicio},
                      {QStringLiteral("F"), fim}});
        }
    }

    // Hides the inherited abre, which takes the action's name, as all the tests here open the same
    // window.
    QWidget* abre() { return RelatorioBolsasTest::abre("ActionRelatorioBolsista"); }

    // The units and holders in print order: "unit" lines and "  holder|country|months".
    static QStringList linhas(const report::Document& doc)
    {
        QStringList out;
        for (const report::Page& p : doc.pages) {
            // Collects one holder until the months arrive. The name starts it afresh, so nothing
            // is carried over from the holder before.
            QString linha;
            // Reading order is needed because the pieces are joined as they come: name, country,
            // then months, which closes the line. Taken in another order, a country could end up
            // on the wrong holder.
            for (const report::Item* i : report::textInReadingOrder(p)) {
                if (i->name == QLatin1String("QRDBTextNomeOrgao"))
                    out << i->text;
                else if (i->name == QLatin1String("QRDBTextNome"))
                    linha = QStringLiteral("  ") + i->text;
                else if (i->name == QLatin1String("QRDBTextPais"))
                    linha += QLatin1Char('|') + i->text;
                else if (i->name == QLatin1String("QRExprNrMeses"))
                    out << linha + QLatin1Char('|') + i->text;
            }
        }
        return out;
    }
};

TEST_F(RelBolsistasTest, EveryUnitWithItsHoldersMatchesTheGolden)
{
    QWidget* j = abre();
    const std::optional<report::Document> doc = visualiza(j);
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    // Months run to today, 05/03/2024, as no seeded end has passed: Ana from 01/03/2023 has 12,
    // Carla from 01/08/2022 has 19. Bruno has no country stored and is printed with "Brasil".
    // Units and holders both come in alphabetical order.
    EXPECT_EQ(linhas(*doc), QStringList({"Programa de Biologia", "  Eva Melo|Brasil|5",
                                         "Programa de Física", "  Ana Souza|Argentina|12",
                                         "  Bruno Lima|Brasil|2", "  Carla Dias|Brasil|19",
                                         "Programa de Química", "  Diego Reis|Argentina|6"}));
    // Grey first, then white, running on across the units.
    QList<double> fundos;
    // One entry per holder, true where a grey background lies behind the name.
    QList<bool> cinza;
    // The items are walked in document order, so a background counts only if it comes before its
    // name.
    for (const report::Item& i : doc->pages.at(0).items) {
        if (i.name == QLatin1String("QRShapeFundo"))
            fundos << i.rect.top();
        if (i.name == QLatin1String("QRDBTextNome"))
            cinza << std::any_of(fundos.begin(), fundos.end(), [&i](double topo) {
                // The name sits 0.5 below the top of its background; the tolerance absorbs
                // rounding. A change of that distance in the layout has to be made here as well.
                return qAbs(topo + 0.5 - i.rect.top()) < 0.01;
            });
    }
    // Ana is the first holder of Física and still white, because Eva's grey row in the unit before
    // was the last one. Starting again at each unit would make her grey.
    EXPECT_EQ(cinza, QList<bool>({true, false, true, false, true}));
    testsupport::ExpectGolden(*doc, QStringLiteral("relbolsistas"));
}

TEST_F(RelBolsistasTest, CriteriaKeepTheirHolders)
{
    QWidget* j = abre();
    struct Caso
    {
        const char* nome;
        // Shares its name with the fixture's method. The lambdas below are written in the test's
        // body, so the call inside them reaches the method and not this member.
        std::function<void()> escolhe;
        QStringList esperado;
    } casos[] = {
        // A holder of country 31 prints its name and is missing under 23, which
        // also takes a holder without country.
        {"country 31",
         [&] { escolhe(j, "ComboEdit5Botao", "CodPais", 31); },
         {"Programa de Física", "  Ana Souza|Argentina|12", "Programa de Química",
          "  Diego Reis|Argentina|6"}},
        {"country 23",
         [&] { escolhe(j, "ComboEdit5Botao", "CodPais", 23); },
         {"Programa de Biologia", "  Eva Melo|Brasil|5", "Programa de Física",
          "  Bruno Lima|Brasil|2", "  Carla Dias|Brasil|19"}},
        // A scholarship starting on the "Entre:" date is left out.
        {"start after",
         [&] {
             // The cases share one window and criteria last from one to the next. Country 23 has
             // to be removed first, or Diego, from country 31, would be missing below.
             filho<QAbstractButton>(j, "BitBtn4")->click();
             // Ana starts on this very day and drops out, Carla started earlier; Bruno, Diego and
             // Eva started later and stay.
             filho<QLineEdit>(j, "DateEdit1")->setText(QStringLiteral("01/03/2023"));
         },
         {"Programa de Biologia", "  Eva Melo|Brasil|5", "Programa de Física",
          "  Bruno Lima|Brasil|2", "Programa de Química", "  Diego Reis|Argentina|6"}},
    };
    // The order of the cases matters, since each one starts from the criteria the one before it
    // left.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.escolhe();
        voltaDoDialogo();
        const std::optional<report::Document> doc = visualiza(j);
        ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(linhas(*doc), c.esperado);
    }
    // Nothing left: the message and no preview.
    filho<QLineEdit>(j, "DateEdit1")->setText(QStringLiteral("01/03/2024"));
    // The latest start is Bruno's, 01/01/2024, so a limit of 01/03/2024 leaves no holder. Earlier
    // messages are read away here to compare only the one of this request.
    novasMensagens();
    EXPECT_FALSE(visualiza(j));
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Pesquisa não retornou resultado!")});
}

TEST_F(RelBolsistasTest, TheScopeNeedsItsPickAndKeepsToTheUsersUnits)
{
    // Only the first right counts for this report. The one on Química has another code and must
    // not bring in Diego.
    direitos({{200, "pg0237"}, {300, "pg0999"}});
    QWidget* j = abre();
    // "Todos" of a restricted user: his units only.
    std::optional<report::Document> doc = visualiza(j);
    ASSERT_TRUE(doc);
    EXPECT_EQ(linhas(*doc).first(), QStringLiteral("Programa de Física"));
    // Física's own line and its three holders.
    EXPECT_EQ(linhas(*doc).size(), 4);
    // "Curso" without a course, then "Programa": his one program, filled and locked.
    filho<QRadioButton>(j, "RadioButton8")->click();
    // Clears what was reported so far, so the list below holds the refusal alone.
    novasMensagens();
    EXPECT_FALSE(visualiza(j));
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Selecione um Curso!")});
    filho<QRadioButton>(j, "RadioButton5")->click();
    // With a single program to choose from, the window fills it in by itself, in capitals, and
    // disables the button so it cannot be changed.
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit1")->text(), QStringLiteral("PROGRAMA DE FÍSICA"));
    EXPECT_FALSE(filho<QToolButton>(j, "ComboEdit1Botao")->isEnabled());
    // The unit's code is checked besides the shown text, because a filled field with no code
    // behind it would look the same on screen.
    EXPECT_EQ(qobject_cast<bolsas::TFormRelatorioBolsista*>(j)->CodOrgao(), 200);
    doc = visualiza(j);
    ASSERT_TRUE(doc);
    EXPECT_EQ(linhas(*doc).first(), QStringLiteral("Programa de Física"));
    // A second program: nothing is filled, and the request asks for one.
    direitos({{300, "pg0237"}});
    // Leaves the "Programa" choice and comes back, so that it is made anew with the rights as they
    // are now. A click on a radio button already checked would not change its state.
    filho<QRadioButton>(j, "RadioButton4")->click();
    filho<QRadioButton>(j, "RadioButton5")->click();
    // Empty also means that the name filled in earlier was taken away when the choice was made
    // again.
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit1")->text(), QString());
    novasMensagens();
    EXPECT_FALSE(visualiza(j));
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Selecione um Programa!")});
}

TEST_F(RelBolsistasTest, TheSortGridOrdersTheHolders)
{
    QWidget* j = abre();
    auto* grid = filho<QTableWidget>(j, "GridClassificacao");
    // The item's rectangle is in viewport coordinates, so the click is sent to the viewport and
    // not to the grid itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualItemRect(grid->item(2, 1)).center());
    // Row 2 is made the current one before the button is pressed to move it up to the first place.
    grid->setCurrentCell(2, 2);
    filho<QToolButton>(j, "BTCima")->click();
    filho<QToolButton>(j, "BTCima")->click();
    filho<QToolButton>(j, "BTCima")->click();
    // Without these steps Física's holders come by name: Ana, Bruno, Carla. The expected order
    // follows the starts 01/01/2024, 01/03/2023 and 01/08/2022, while the units keep their places.
    const std::optional<report::Document> doc = visualiza(j);
    ASSERT_TRUE(doc);
    // Física's holders by start date, latest first.
    EXPECT_EQ(linhas(*doc).mid(2, 4),
              QStringList({"Programa de Física", "  Bruno Lima|Brasil|2",
                           "  Ana Souza|Argentina|12", "  Carla Dias|Brasil|19"}));
}

TEST_F(RelBolsistasTest, ThePreviewPagesOnAfterTheWindowClosed)
{
    // A QPointer turns null when its object is destroyed, so the check after closing proves that
    // the window is really gone and not just hidden.
    QPointer<QWidget> j = abre();
    ASSERT_TRUE(visualiza(j));
    frame::FechaJanela(*j);
    settle();
    EXPECT_FALSE(j);
    EXPECT_TRUE(mensagens().isEmpty());
    // Laid out again in portrait: the report still has its rows.
    frame::TFormPreview* p = previews().first();
    // A new layout needs the rows again at a time when the request window no longer exists, so the
    // preview must not depend on it for them.
    filho<QAbstractButton>(p, "SBPortrait")->click();
    // The document is read only after waiting for the new layout to be finished.
    p->aguardaRelatorio();
    // Three unit lines and five holders, the same as for a full report.
    EXPECT_EQ(linhas(p->documento()).size(), 8);
}

// A start another program stored at a midnight some zones lack prints as its
// day, in every zone.
TEST_F(RelBolsistasTest, AStartStoredAtAMidnightPrintsAsItsDay)
{
    // Counts up with the days, so the first day goes to scholarship 1, Ana's, and the fifth to
    // Eva's. The order of the list of days therefore decides which holder prints which date.
    int bolsa = 0;
    for (const QDate& d : testsupport::kDiasSemMeiaNoite)
        db::exec(db,
                 QStringLiteral("UPDATE BOLSASNOVO.BOLSA SET DataInicio = :D WHERE NrSeqBolsa = "
                                ":B"),
                 {{QStringLiteral("D"), d.toString(Qt::ISODate)}, {QStringLiteral("B"), ++bolsa}});
    // The occupations keep their seeded starts, so the dates expected below also show that the
    // printed start is the scholarship's.
    QWidget* j = abre();
    const std::optional<report::Document> doc = visualiza(j);
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    QStringList inicios;
    for (const report::Page& p : doc->pages)
        for (const report::Item* i : report::textInReadingOrder(p)) {
            // The start is added to the last name collected, which relies on the name coming
            // before it in reading order.
            if (i->name == QLatin1String("QRDBTextNome"))
                inicios << i->text;
            else if (i->name == QLatin1String("QRDBTextInicio"))
                inicios.last() += QLatin1Char('|') + i->text;
        }
    EXPECT_EQ(inicios,
              QStringList({"Eva Melo|02/11/2004", "Ana Souza|18/10/2008", "Bruno Lima|19/10/2008",
                           "Carla Dias|03/10/1999", "Diego Reis|21/10/2012"}));
}

// The last day counts as a full day: 15/08/2022 to 14/09/2022 is one month, while ending on 13/09
// is a day short and gives 0. In the same way 01/03/2023 to 29/02/2024 makes 12.
TEST(NrMeses, WholeMonthsUpToTheEndOrToday)
{
    // Today is passed in, so the result does not depend on the clock. It takes the place of an end
    // that is missing or still ahead: from 15/01/2024 to 05/03/2024 one month is complete and the
    // second is not.
    const QDate hoje(2024, 3, 5);
    const struct
    {
        // An empty end, written as {}, is an invalid date and stands for a scholarship without
        // one.
        QDate inicio, fim;
        int meses;
    } casos[] = {
        {{2023, 3, 1}, {2024, 2, 29}, 12},
        {{2023, 3, 1}, {2026, 2, 28}, 12}, // running: up to today
        {{2024, 1, 15}, {}, 1},
        {{2024, 3, 1}, {}, 0},
        {{2022, 8, 15}, {2022, 9, 13}, 0},
        {{2022, 8, 15}, {2022, 9, 14}, 1},
    };
    for (const auto& c : casos)
        EXPECT_EQ(bolsas::TQRRelBolsistas::NrMeses(c.inicio, c.fim, hoje), c.meses)
            << c.inicio.toString().toStdString();
}

} // namespace
