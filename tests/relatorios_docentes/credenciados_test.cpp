// The credentialed-faculty listings, asked for through their selection window.
#include "relatorios/docentes/formselreldocente.h"
#include "relatorios/docentes/janelas.h"
#include "tests/relatorios_docentes/credenciados.h"
#include "tests/relatorios_docentes/texto.h"
#include "tests/support/janelarelatorio.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using namespace reldocentes;

// Each test starts from the same credentialing rows, opens the selection window through the main
// window's action, works its widgets as a user would and reads the resulting document by item
// name. The base class brings the database, the main window and the helpers for picking,
// previewing and collecting messages.
class CredenciadosTest : public janelatest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        // The kind of the last request is kept in static state of the form and outlives its
        // windows. Without this reset, a test that clicks no box could pick up a kind left by the
        // test before it.
        TFormSelRelDocente::EsqueceTipos();
        credenciadostest::insereCredenciados(db);
        RegistraJanelas(*principal);
    }

    QWidget* abreJanela() { return abre("ActionRelCredenciamentos"); }

    // The situation's radio button, then the boxes clicked in order.
    static void marca(QWidget* j, const char* situacao, std::initializer_list<const char*> caixas)
    {
        // Clicks are used instead of setChecked because a click toggles. Naming a box that already
        // stands checked therefore takes it off, and several tests below rely on that to drop the
        // program choice.
        filho<QRadioButton>(j, situacao)->click();
        for (const char* c : caixas)
            filho<QCheckBox>(j, c)->click();
    }

    static void digita(QWidget* j, const char* caixa, const char* texto)
    {
        auto* e = filho<QLineEdit>(j, caixa);
        // setText also works on a disabled edit, so this check is what shows that the user could
        // have typed there. It doesn't stop the test; the caption tells which edit was meant.
        EXPECT_TRUE(e->isEnabled()) << caixa;
        e->setText(QString::fromUtf8(texto));
    }

    // Per row: "start|name|end|scope|description|bond".
    static QStringList linhas(const report::Document& doc)
    {
        QStringList out;
        // The row under construction lives outside the page loop and is closed by the bond, which
        // has to be the last field of a row in reading order. Fields read after the last bond are
        // dropped.
        QStringList linha;
        for (const report::Page& p : doc.pages)
            for (const report::Item* i : report::textInReadingOrder(p)) {
                // Labels and expressions don't start with "QRDBText" and fall out here. The unit
                // and program names do start with it but belong to headings, and would shift the
                // fields of the next row if kept.
                if (!i->name.startsWith(QStringLiteral("QRDBText")) ||
                    i->name == u8("QRDBTextNomeOrgao") || i->name == u8("QRDBTextNomePrograma"))
                    continue;
                linha << i->text;
                if (i->name == u8("QRDBTextVinculo")) {
                    out << linha.join(QLatin1Char('|'));
                    linha.clear();
                }
            }
        return out;
    }
};

// The cases share one window, so each one also runs after whatever the earlier ones left in it.
// The last part then opens a new window to show that the kind survives the old one.
TEST_F(CredenciadosTest, TheKindFollowsTheBoxesInTheirFixedOrderAndIsKeptForTheRun)
{
    const struct
    {
        const char* situacao;
        std::initializer_list<const char*> caixas;
        SituacaoDocente kind;
        int tipo;
        // The order counts as well as the names. In the third case it follows the start dates:
        // 01/01/2020, 01/03/2021, 15/01/2022 and 01/06/2023, which is why Prof. Brito appears
        // twice and not side by side.
        QStringList nomes;
    } casos[] = {
        // Program 200, ended 01/01/2025 or later: by name, then end.
        {"RadioGroup1Ativos",
         {"CBAfastamentoA"},
         SituacaoDocente::Ativos,
         4,
         {u8("Dra. Externa"), u8("Prof. Alves"), u8("Prof. Brito")}},
        // "Geral" wins over "Por Programa" checked after it: every program.
        {"RadioGroup1NaoAtivos",
         {"CBGeralNA", "CBProgNA"},
         SituacaoDocente::NaoAtivos,
         7,
         {u8("Prof. Costa"), u8("Prof. Alves")}},
        // "Por Início" wins over "Geral": the start range of every program.
        {"RadioGroup1Ativos",
         {"CBGeral", "CBIngressoA"},
         SituacaoDocente::Ativos,
         2,
         {u8("Prof. Alves"), u8("Prof. Brito"), u8("Dra. Externa"), u8("Prof. Brito")}},
        {"RadioGroup1Todos",
         {"CBAfastamentoTD"},
         SituacaoDocente::Todos,
         2,
         {u8("Dra. Externa"), u8("Prof. Alves"), u8("Prof. Brito")}},
    };
    QWidget* j = abreJanela();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.situacao);
        marca(j, c.situacao, c.caixas);
        // Only the button of the current situation is expected to be visible, and a program is
        // picked only if its edit is still empty. Cutting the five letters of "Botao" gives the
        // edit's name: "ComboProgramaABotao" becomes "ComboProgramaA". The temporary byte array
        // lasts until the full expression ends, so the pointer stays valid for the call.
        for (const char* p :
             {"ComboProgramaABotao", "ComboProgramaNABotao", "ComboProgramaTDBotao"})
            if (filho<QWidget>(j, p)->isVisible() &&
                filho<QLineEdit>(j, QByteArray(p).chopped(5).constData())->text().isEmpty())
                escolhe(j, p, "CodOrgao", 200);
        // Only the start of each pair is tested for being enabled; digita then checks the end as
        // well. In the last pair the numbering runs backwards: DateEdit2 is the start and
        // DateEdit1 the end.
        for (const auto& [de, ate] :
             {std::pair{"DateEdit9", "DateEdit10"}, std::pair{"DateEditA1", "DateEditA2"},
              std::pair{"DateEdit2", "DateEdit1"}})
            if (filho<QLineEdit>(j, de)->isEnabled()) {
                // Prof. Alves starts in program 200 on this very day and is expected in the third
                // case, so the lower bound has to be included.
                digita(j, de, "01/01/2020");
                digita(j, ate, "31/12/2030");
            }
        // Two of the three pairs get a later start, written over the 2020 just typed; the
        // DateEditA1 pair keeps 2020. The end stays 31/12/2030 for all of them.
        if (filho<QLineEdit>(j, "DateEdit2")->isEnabled())
            digita(j, "DateEdit2", "01/01/2025");
        if (filho<QLineEdit>(j, "DateEdit9")->isEnabled())
            digita(j, "DateEdit9", "01/01/2025");
        const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
        // On failure the collected messages are printed, since a refused request gives an empty
        // result and explains itself only through them.
        ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(TFormSelRelDocente::TipoGuardado(c.kind), c.tipo);
        EXPECT_EQ(textos(*doc, u8("QRDBTextNomePessoa")), c.nomes);
        fechaPreviews();
    }
    // No box: the kind of the last request of the situation, also in a new window.
    principal->mdiArea()->closeAllSubWindows();
    // The old window has to be gone before the new one opens, so that the kind found below can't
    // come from its widgets.
    settle();
    j = abreJanela();
    // The program box is already checked when this situation is chosen, so the single click takes
    // it off and leaves no box at all; the next line confirms it.
    marca(j, "RadioGroup1Todos", {"CBProgTD"});
    EXPECT_FALSE(filho<QCheckBox>(j, "CBProgTD")->isChecked());
    EXPECT_FALSE(visualiza(j, "BVisualizar"));
    // The kept kind 2 lists by program, hence the demand for one although its box is off.
    EXPECT_EQ(novasMensagens().value(0), u8("Você deve selecionar um Programa!"));
    // A refused request leaves the kept kind as it was.
    EXPECT_EQ(TFormSelRelDocente::TipoGuardado(SituacaoDocente::Todos), 2);
}

// Each case leaves out exactly the choice its message names. The messages are compared as a whole
// list, so a second message for the same request would fail too.
TEST_F(CredenciadosTest, EachMissingChoiceHasItsOwnMessageAndNoReport)
{
    const struct
    {
        const char* situacao;
        std::initializer_list<const char*> caixas;
        // False in the last case because its click on CBProgramaA takes the program choice off,
        // leaving the end date as the thing that is missing.
        bool programa;
        // Null leaves the start edit untouched; in the second case that is the fault under test.
        const char* inicio;
        QString mensagem;
    } casos[] = {
        {"RadioGroup1Todos",
         {"CBIngressoTD", "CBAfastamentoTD"},
         true,
         "01/01/2020",
         u8("Você deve selecionar uma Data Fim!")},
        {"RadioGroup1NaoAtivos",
         {"CBIngressoNA", "CBAfastamentoNA"},
         true,
         nullptr,
         u8("Você deve selecionar uma Data de Início !")},
        {"RadioGroup1Ativos",
         {"CBProgramaA", "CBAfastamentoA"},
         false,
         nullptr,
         u8("Você deve selecionar uma Data de Fim!")},
    };
    QWidget* j = abreJanela();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.situacao);
        marca(j, c.situacao, c.caixas);
        if (c.programa) {
            const char* botao = filho<QWidget>(j, "ComboProgramaTDBotao")->isVisible()
                                    ? "ComboProgramaTDBotao"
                                    : "ComboProgramaNABotao";
            escolhe(j, botao, "CodOrgao", 200);
        }
        if (c.inicio)
            digita(j, "DateEdit7", c.inicio);
        EXPECT_FALSE(visualiza(j, "BVisualizar"));
        EXPECT_EQ(novasMensagens(), QStringList{c.mensagem});
    }
}

// No upper bound is typed. The row added here starts exactly at the test clock's time, so it would
// be lost if the bound were excluded or fell back to the start of the day.
TEST_F(CredenciadosTest, AnEmptyUpperBoundEndsAtNowBothBoundsIncluded)
{
    // A start at the clock's very minute and one on the lower bound.
    credenciadostest::credencia(db, 7, 903, 0, 300, 1, 1, "", 0, testsupport::goldenNow(),
                                credenciadostest::dia(2029, 1, 1));
    QWidget* j = abreJanela();
    // The click on CBProgramaA takes the program choice off, so the listing covers every program
    // and can reach the new row in program 300.
    marca(j, "RadioGroup1Ativos", {"CBProgramaA", "CBIngressoA"});
    // This is the start of Dra. Externa, the lower bound itself. Prof. Alves (01/01/2020) and the
    // first range of Prof. Brito (01/03/2021) lie before it; Prof. Brito is listed for the range
    // that starts on 01/06/2023.
    digita(j, "DateEditA1", "15/01/2022");
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(textos(*doc, u8("QRDBTextNomePessoa")),
              QStringList({u8("Dra. Externa"), u8("Prof. Brito"), u8("Prof. Costa")}));
}

TEST_F(CredenciadosTest, ProgramListingsWithTheirDescriptions)
{
    QWidget* j = abreJanela();
    // With no box clicked the situation keeps the choice it opens with, the listing by program.
    marca(j, "RadioGroup1Ativos", {});
    escolhe(j, "ComboProgramaABotao", "CodOrgao", 200);
    std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    // The course with its level, the group, the activity; the advisee ended.
    EXPECT_EQ(linhas(*doc),
              QStringList({u8("15/01/2022|Dra. Externa|15/01/2027|Disciplinas - Tópicos de "
                              "Física|Visitante"),
                           u8("01/01/2020|Prof. Alves|31/12/2026|Disciplinas - Mestrado e "
                              "Doutorado|Permanente"),
                           u8("01/03/2021|Prof. Brito|28/02/2025|Orientação Plena - Mestrado em "
                              "Física - Mestrado|Colaborador")}));
    EXPECT_EQ(textos(*doc, u8("QRExprNomePrograma")),
              QStringList{u8("PROGRAMA DE PÓS-GRADUAÇÃO EM FÍSICA")});
    // The texts are checked before the golden comparison, so a wrong row shows up as readable
    // strings and not just as a differing document.
    testsupport::ExpectGolden(*doc, u8("docenteativo"));
    fechaPreviews();

    // The advisee alone in the not-active listing.
    marca(j, "RadioGroup1NaoAtivos", {});
    escolhe(j, "ComboProgramaNABotao", "CodOrgao", 200);
    doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc);
    // Here the description is a field of its own, which makes six parts, and it holds the
    // advisee's name without the level.
    EXPECT_EQ(linhas(*doc), QStringList{u8("10/05/2019|Prof. Costa|10/05/2023|Orientação "
                                           "Plena|Ana Lima|Permanente")});
    testsupport::ExpectGolden(*doc, u8("docentenaoativo"));
}

// The first part moves an ended range into the future, which alone turns the row from not active
// to active. The second follows program 400 through two listings that lay out the same missing
// course differently.
TEST_F(CredenciadosTest, AdviseeLevelMissingCourseAndMultidisciplinaryUnit)
{
    // The advisee while active: name and the level of the course.
    db::exec(db, QStringLiteral("UPDATE HISTORICOSOLCREDENCIAMENTO SET DataFim = '2030-01-01' "
                                "WHERE CodSolCredenciamento = 3"));
    QWidget* j = abreJanela();
    // The window is used as it opens, with the active listing by program.
    escolhe(j, "ComboProgramaABotao", "CodOrgao", 200);
    std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc);
    // The other rows of program 200 are listed too, so only the presence of this one is asked for.
    EXPECT_TRUE(linhas(*doc).contains(
        u8("10/05/2019|Prof. Costa|01/01/2030|Orientação Plena - Ana Lima - Mestrado|Permanente")));
    fechaPreviews();

    // A course without its row gives " - "; the unit line of a
    // multidisciplinary program is blank, not in the listing of all.
    escolhe(j, "ComboProgramaABotao", "CodOrgao", 400);
    doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc);
    // Name and level are both empty but keep their separators: "Disciplinas", then " - " and
    // nothing, then " - " and nothing. The listing of all further down has the description in its
    // own field, which leaves " - " there.
    EXPECT_EQ(linhas(*doc),
              QStringList{u8("01/06/2023|Prof. Brito|01/06/2028|Disciplinas -  - |Permanente")});
    EXPECT_EQ(textos(*doc, u8("QRExprNomePrograma")),
              QStringList{u8("PROGRAMA DE PÓS-GRADUAÇÃO EM BIOENERGIA")});
    EXPECT_TRUE(textos(*doc, u8("QRExprNomeOrgao")).isEmpty());
    fechaPreviews();
    marca(j, "RadioGroup1Todos", {});
    escolhe(j, "ComboProgramaTDBotao", "CodOrgao", 400);
    doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc);
    EXPECT_EQ(textos(*doc, u8("QRExprNomeOrgao")), QStringList{u8("CENTRO DE CIÊNCIAS")});
    EXPECT_EQ(linhas(*doc), QStringList{u8("01/06/2023|Prof. Brito|01/06/2028|Disciplinas| - |"
                                           "Permanente")});
}

// 70 rows are enough to reach a third page, so the column headings must come once on each page
// while the counter comes once for the whole report.
TEST_F(CredenciadosTest, ALongListingRepeatsItsHeadingsAndCutsLongDescriptions)
{
    // 70 active professors of program 300 on a course whose name and level
    // make 81 letters.
    const QString curso = QString(70, QLatin1Char('C'));
    testsupport::insere(
        db,
        testsupport::Curso{.codigo = 30, .nome = curso, .programa = 3, .nivel = 2, .orgao = 300});
    for (int i = 0; i < 70; ++i) {
        // The number is padded to two digits, so that sorting by name gives the order of creation;
        // unpadded, "Docente 10" would come before "Docente 2".
        testsupport::insere(
            db, testsupport::Pessoa{6000 + i, u8("Docente %1").arg(i, 2, 10, QLatin1Char('0'))});
        credenciadostest::credencia(db, 100 + i, 6000 + i, 0, 300, 1, 2, "CodCurso", 30,
                                    credenciadostest::dia(2020, 1, 1),
                                    credenciadostest::dia(2030, 1, 1));
    }
    QWidget* j = abreJanela();
    escolhe(j, "ComboProgramaABotao", "CodOrgao", 300);
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pages.size(), 3u);
    EXPECT_EQ(textos(*doc, u8("QRLabelNomePessoa")).size(), 3);
    const QStringList escopos = textos(*doc, u8("QRDBTextEscopo"));
    ASSERT_EQ(escopos.size(), 70);
    // The description is cut to 72 letters before the scope is put in front. Of the 81 letters,
    // the 70 of the name and the " -" after it remain, and the level is lost.
    EXPECT_EQ(escopos.first(), u8("Orientação Plena - ") + (curso + u8(" - Mestrado")).left(72));
    EXPECT_EQ(textos(*doc, u8("QRLabelContador")), QStringList{u8("70")});
}

// The year 2000 lies before the starts in the test data, so the query finds nothing, yet a report
// has to come out instead of a message.
TEST_F(CredenciadosTest, AnEmptyListingPrintsOneEmptyRowAndZero)
{
    QWidget* j = abreJanela();
    // The first click takes the program choice off, so no program has to be picked.
    marca(j, "RadioGroup1Todos", {"CBProgTD", "CBIngressoTD"});
    digita(j, "DateEdit7", "01/01/2000");
    digita(j, "DateEdit8", "31/12/2000");
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc);
    // The empty row has no text to count, so its background shape is counted instead. The counter
    // must still say 0: it counts records, not rows drawn.
    int fundos = 0;
    for (const report::Item& i : doc->pages.at(0).items)
        fundos += i.name == u8("QRShapeFundo");
    EXPECT_EQ(fundos, 1);
    EXPECT_TRUE(textos(*doc, u8("QRDBTextNomePessoa")).isEmpty());
    EXPECT_EQ(textos(*doc, u8("QRLabelContador")), QStringList{u8("0")});
    EXPECT_EQ(textos(*doc, u8("QRLabelTitulo")),
              QStringList{u8("Relatório de Professores Ativos e Não Ativos")});
    testsupport::ExpectGolden(*doc, u8("docentetodosvazio"));
}

// The listing has one page for each program, in the order 200, 300, 400 and not by name, which
// would put Bioenergia first.
TEST_F(CredenciadosTest, TheGeneralListingPageByProgramWithoutExternalPersons)
{
    // A full-scope user with an empty rights table sees every program.
    QWidget* j = abreJanela();
    marca(j, "RadioGroup1Todos", {"CBGeralTD"});
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(doc->pages.size(), 3u);
    EXPECT_EQ(textos(*doc, u8("QRDBTextNomePrograma")),
              QStringList({u8("PROGRAMA DE PÓS-GRADUAÇÃO EM FÍSICA"),
                           u8("PROGRAMA DE PÓS-GRADUAÇÃO EM QUÍMICA"),
                           u8("PROGRAMA DE PÓS-GRADUAÇÃO EM BIOENERGIA")}));
    // Dra. Externa is credentialed in program 200 and would stand before Prof. Alves if external
    // persons were listed.
    EXPECT_EQ(textos(*doc, u8("QRDBTextNomePessoa")),
              QStringList({u8("Prof. Alves"), u8("Prof. Brito"), u8("Prof. Costa"),
                           u8("Prof. Alves"), u8("Prof. Brito")}));
    EXPECT_EQ(textos(*doc, u8("QRLabelNomeRel")).value(0),
              u8("Relatório de Professores Ativos e Não Ativos"));
    // One counter for the whole report: three persons on the first page, one on the second and one
    // on the third.
    EXPECT_EQ(textos(*doc, u8("QRLabelContador")), QStringList{u8("5")});
    // The closing rule under the last row of each page.
    for (const report::Page& p : doc->pages) {
        int regras = 0;
        for (const report::Item& i : p.items)
            regras += i.name.startsWith(QStringLiteral("QRLinhaFim"));
        EXPECT_EQ(regras, 2);
    }
    testsupport::ExpectGolden(*doc, u8("docentegeral"));
}

// Both users hold a right on program 300 and differ only in the application it was given for. With
// pg0097 the listing comes out empty; with pg0094 it shows that program.
TEST_F(CredenciadosTest, RestrictedUsersSeeTheRangesOfTheirProgramsOnly)
{
    const struct
    {
        const char* aplicacao;
        QStringList nomes;
    } casos[] = {{"pg0097", {}}, {"pg0094", {u8("Prof. Alves")}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.aplicacao);
        // The rights are cleared before each case, or the second user would also hold those of the
        // first.
        db::exec(principalDb, QStringLiteral("DELETE FROM DIREITOSORGAOPG"));
        direitos({{300, c.aplicacao}});
        QWidget* j = abreJanela();
        marca(j, "RadioGroup1Ativos", {"CBProgramaA", "CBIngressoA"});
        // The lower bound is set far back so that the rights, and not the dates, decide who is
        // missing.
        digita(j, "DateEditA1", "01/01/2015");
        const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
        ASSERT_TRUE(doc);
        QStringList nomes = textos(*doc, u8("QRDBTextNomePessoa"));
        // A listing without records still prints one row. Dropping empty names keeps a blank from
        // counting as a person.
        nomes.removeAll(QString());
        EXPECT_EQ(nomes, c.nomes);
        // The window is closed so that the next case opens a fresh one after its own rights are in
        // place.
        fechaJanelas();
    }
}

// The selection window is closed while its preview is open; the document must stay readable and
// the report must go away with the preview.
TEST_F(CredenciadosTest, APreviewOutlivesItsWindow)
{
    QWidget* j = abreJanela();
    escolhe(j, "ComboProgramaABotao", "CodOrgao", 200);
    ASSERT_TRUE(visualiza(j, "BVisualizar"));
    frame::FechaJanela(*j);
    settle();
    ASSERT_EQ(previews().size(), 1);
    frame::TFormPreview* p = previews().first();
    EXPECT_EQ(textos(p->documento(), u8("QRDBTextNomePessoa")).size(), 3);
    // The report is looked up among the preview's children, so Qt deletes it along with its
    // parent, and the QPointer turns null when that happens.
    QPointer<report::Report> rel = p->findChild<report::Report*>();
    fechaPreviews();
    EXPECT_TRUE(rel.isNull());
}

} // namespace
