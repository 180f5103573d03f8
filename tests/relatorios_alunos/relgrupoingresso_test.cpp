// The entry-group window and report, driven through the window.
#include "tests/relatorios_alunos/alunosstricto.h"
#include "tests/relatorios_alunos/janelarelatorio.h"
#include "tests/support/construtores.h"
#include "tests/support/imagebytes.h"

namespace {

using alunosstricto::u8;

// Música (200, course 300, with a logo) has the groups 1 "G1" (Ana) and 2
// "G2" (Carla); Física (210, course 310) has its own group 1 "F1" (Bruno).
class RelGrupoIngressoTest : public relalunostest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, because every row below goes into the db it provides.
        JanelaRelatorioTest::SetUp();
        using testsupport::insere;
        insere(db, testsupport::Unidade{.codigo = 100, .nome = u8("Centro de Ciências")});
        // Program and course codes are derived from the unit: 200 gives program 20 and course 300,
        // 210 gives program 21 and course 310. The tests use these course numbers literally, so a
        // new unit here has to fit the same arithmetic.
        for (const auto& [orgao, nome, curso] :
             {std::tuple{200, "Programa de Música", "Mestrado em Música"},
              std::tuple{210, "Programa de Física", "Mestrado em Física"}}) {
            insere(db, testsupport::Unidade{.codigo = orgao, .nome = u8(nome), .superior = 100});
            insere(db, testsupport::Programa{.codigo = orgao / 10, .orgao = orgao});
            insere(db, testsupport::Curso{.codigo = orgao + 100,
                                          .nome = u8(curso),
                                          .programa = orgao / 10,
                                          .nivel = 1,
                                          .orgao = orgao});
        }
        // Both courses were inserted with nivel 1, so this one row names the level for both.
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG) "
                "VALUES (1, 'Mestrado', 'S')"));
        // The year 2023 and the order 1 are what the reports print after the group code, as in "G1
        // - 2023/1".
        exec(u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
                "OrdemPeriodo) VALUES (2023012, 2023, 'S', 1)"));
        // Group numbers start again in each course: (300, 1) and (310, 1) are different groups. A
        // filter on the number alone would therefore mix Ana and Bruno, which is what the second
        // test guards against.
        exec(u8("INSERT INTO GRUPOINGRESSOPG (CodCurso, NrSeqGrupoIngresso, CodGrupoIngresso, "
                "PeriodoLetivoIngresso) VALUES (300, 1, 'G1', 2023012), (300, 2, 'G2', 2023012), "
                "(310, 1, 'F1', 2023012)"));
        // The grupo value only means something together with curso, so the two must match a row of
        // GRUPOINGRESSOPG above.
        const struct
        {
            int pessoa;
            const char* nome;
            int curso, grupo;
            const char* ingresso;
        } alunos[] = {{901, "ANA SOUZA", 300, 1, "2023-03-01"},
                      {902, "BRUNO LIMA", 310, 1, "2023-03-01"},
                      {903, "CARLA DIAS", 300, 2, "2023-03-10"}};
        for (const auto& a : alunos) {
            db::exec(db,
                     u8("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta) VALUES "
                        "(:P, :N, :N)"),
                     {{u8("P"), a.pessoa}, {u8("N"), u8(a.nome)}});
            db::exec(db,
                     u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                        "DataIngresso, NrSeqGrupoIngresso) VALUES (:P, 1, :C, :I, :G)"),
                     {{u8("P"), a.pessoa},
                      {u8("C"), a.curso},
                      {u8("I"), QLatin1String(a.ingresso)},
                      {u8("G"), a.grupo}});
        }
        // Only unit 200 gets a logo, so finding one on a page tells which unit the report was made
        // for. The picture's content does not matter to the tests here.
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        db::exec(db, u8("INSERT INTO ADMINI.LOGOTIPOORGAO (CodOrgao, Logotipo) VALUES (200, :L)"),
                 {{u8("L"), testsupport::imageBytes(logo, "BMP")}});
    }

    QWidget* abreJanela() { return abre("ActionRelAlunosGrupoIngresso"); }

    // Group headings and student names come back in one list, so a test checks at once who stands
    // under which group. The "--" entries in the expected lists mark the change from one page to
    // the next.
    static QStringList nomes(const report::Document& doc)
    {
        return textos(doc, {u8("QRDBTextCodGrupoIngresso"), u8("QRDBTextNomePessoa")});
    }
};

TEST_F(RelGrupoIngressoTest, APagePerProgramCourseLevelAndGroup)
{
    QWidget* j = abreJanela();
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    // Física comes first although its unit and course codes are the higher ones and Bruno was
    // inserted after Ana, so the pages follow neither the codes nor the order of insertion.
    EXPECT_EQ(nomes(*doc),
              QStringList({u8("F1 - 2023/1"), u8("BRUNO LIMA"), u8("--"), u8("G1 - 2023/1"),
                           u8("ANA SOUZA"), u8("--"), u8("G2 - 2023/1"), u8("CARLA DIAS")}));
    testsupport::ExpectGolden(*doc, u8("relgrupoingresso"));
}

TEST_F(RelGrupoIngressoTest, TheGroupOfItsOwnCourseAndDatesInOrder)
{
    QWidget* j = abreJanela();
    // The start lies after the end on purpose: April against January of the same year.
    filho<QLineEdit>(j, "DataInicio")->setText(u8("01/04/2023"));
    filho<QLineEdit>(j, "DataFim")->setText(u8("01/01/2023"));
    EXPECT_FALSE(visualiza(j, "BVisualizar"));
    EXPECT_EQ(novasMensagens(), QStringList({u8("Período de data inválido!")}));
    // Both dates have to go before the next preview, or the reversed period would be refused again
    // and the group filter would never be reached.
    filho<QLineEdit>(j, "DataInicio")->clear();
    filho<QLineEdit>(j, "DataFim")->clear();
    // Group 1 of Música leaves out group 1 of Física.
    escolheBuscando(j, "EditGrupoBotao", u8("G1"), "CodGrupoIngresso", u8("G1"));
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    // Carla is left out by her group and Bruno by his course, although his group number is also 1.
    EXPECT_EQ(nomes(*doc), QStringList({u8("G1 - 2023/1"), u8("ANA SOUZA")}));
}

TEST_F(RelGrupoIngressoTest, ACourseSetsItsUnit)
{
    QWidget* j = abreJanela();
    // Only the course is chosen. Program and group stay empty, so both groups of course 300 are
    // expected, each on its own page.
    escolheBuscando(j, "EditCursoBotao", u8("Mestrado"), "CodCurso", 300);
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc);
    EXPECT_EQ(textos(*doc, {u8("QRDBTextNomePessoa")}),
              QStringList({u8("ANA SOUZA"), u8("--"), u8("CARLA DIAS")}));
    // Música's logo: the unit is the course's.
    bool logo = false;
    // The first page is enough here, since both pages belong to the same course and so to the same
    // unit.
    for (const report::Item& i : doc->pages.at(0).items)
        logo = logo || i.name == u8("LogoOrgao");
    EXPECT_TRUE(logo);
}

TEST_F(RelGrupoIngressoTest, ARestrictedUserWithoutChoiceSeesHisUnits)
{
    // The rights are set before the window opens, so they are in force from its start. Each pair
    // is a unit and a right. Only Bruno of unit 210 is expected, so the pg0225 right on 200 does
    // not open that unit in this window.
    direitos({{210, "pg0254"}, {200, "pg0225"}});
    QWidget* j = abreJanela();
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc);
    EXPECT_EQ(textos(*doc, {u8("QRDBTextNomePessoa")}), QStringList({u8("BRUNO LIMA")}));
}

// A full-scope user's course list waits for a program; each clear button
// takes back only what no other edit still holds.
TEST_F(RelGrupoIngressoTest, ListsLoadAfterAChoiceAndClearButtonsKeepWhatOtherEditsHold)
{
    QWidget* j = abreJanela();
    // A start of -1 tells a dialog that never opened from one that opened with an empty list,
    // which gives 0.
    int linhas = -1;
    // The script has to be queued before the click that opens the dialog. It writes the row count
    // into the local variable and rejects the dialog, so no course gets chosen and the steps below
    // start from an untouched window.
    dialogos->addScript([&linhas](QDialog& d) {
        linhas = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"))->model()->rowCount();
        d.reject();
    });
    filho<QAbstractButton>(j, "EditCursoBotao")->click();
    voltaDoDialogo();
    EXPECT_EQ(linhas, 0);

    // Each call makes a new preview from whatever the edits hold at that moment. The text "no
    // report" keeps a refused preview from passing for an empty list of names.
    const auto alunos = [&] {
        const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
        return doc ? textos(*doc, {u8("QRDBTextNomePessoa")}) : QStringList{u8("no report")};
    };
    const QStringList todos{u8("BRUNO LIMA"), u8("--"), u8("ANA SOUZA"), u8("--"),
                            u8("CARLA DIAS")};
    const QStringList musica{u8("ANA SOUZA"), u8("--"), u8("CARLA DIAS")};
    escolheBuscando(j, "EditProgramaBotao", u8("PROGRAMA DE M"), "CodOrgao", 200);
    QStringList cursos;
    // The last argument collects the CodCurso values the dialog listed. With program 200 chosen
    // only 300 is there, whereas the same list had no rows before the choice.
    escolhe(j, "EditCursoBotao", "CodCurso", 300, nullptr, &cursos);
    EXPECT_EQ(cursos, QStringList{u8("300")}); // listed as it opened
    filho<QAbstractButton>(j, "SBCurso")->click();
    EXPECT_EQ(alunos(), musica); // the program still holds its unit
    // With course and program both cleared nothing holds the unit any more, so Bruno of unit 210
    // comes back.
    filho<QAbstractButton>(j, "SBPrograma")->click();
    EXPECT_EQ(alunos(), todos);
    escolheBuscando(j, "EditGrupoBotao", u8("G2"), "CodGrupoIngresso", u8("G2"));
    EXPECT_EQ(alunos(), (QStringList{u8("CARLA DIAS")}));
    // The group was the only choice made since everything was cleared. If picking it had left a
    // course or unit behind, this last list would still be short of someone.
    filho<QAbstractButton>(j, "SBGrupo")->click();
    EXPECT_EQ(alunos(), todos);
}

} // namespace
