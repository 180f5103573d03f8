// The faculty vacancy windows driven through their widgets, on the classes
// of vagas.h.
#include "relatorios/docentes/janelas.h"
#include "tests/relatorios_docentes/texto.h"
#include "tests/relatorios_docentes/vagas.h"
#include "tests/support/janelarelatorio.h"

#include <QRadioButton>

namespace {

// Each test opens a window by its action name, picks a year and a unit through the lookup buttons,
// and presses the preview button. The result is the laid-out report, or an empty optional when the
// window refused, in which case the reason is among the new messages.
class VagasDocenteTest : public janelatest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        // The base class must run first, since the next two calls use its db and its main window.
        JanelaRelatorioTest::SetUp();
        vagastest::insereDados(db);
        reldocentes::RegistraJanelas(*principal);
    }

    QWidget* abrePrograma() { return abre("ActionVagasDocenteProfessor"); }
    QWidget* abreOrgao() { return abre("ActionVagasDocenteOrgao"); }
    void escolheAno(QWidget* j, int ano) { escolhe(j, "EditAnoBotao", "AnoPeriodo", ano); }
    std::optional<report::Document> visualizaVagas(QWidget* j) { return visualiza(j, "BitBtn1"); }

    // One name per page heading, so the list also tells which units got a page and in what order.
    static QStringList nomesOrgao(const report::Document& doc)
    {
        return textos(doc, QStringLiteral("QRDBTextNomeOrgao"));
    }
};

TEST_F(VagasDocenteTest, PorProgramaGeralUmaPaginaPorProgramaUmaLinhaPorDocente)
{
    QWidget* j = abrePrograma();
    EXPECT_EQ(j->windowTitle(), u8("Relatório para Vagas Docente por Programa"));
    // A new window at each use.
    QWidget* outra = abrePrograma();
    EXPECT_NE(outra, j);
    frame::FechaJanela(*outra);
    settle();
    // Each attempt stops at the first missing choice: the year is asked for first, and the program
    // only once the year is there.
    EXPECT_FALSE(visualizaVagas(j));
    escolheAno(j, 2006);
    EXPECT_FALSE(visualizaVagas(j));
    EXPECT_EQ(novasMensagens(),
              (QStringList{u8("Selecione um Ano."), u8("Selecione um Programa.")}));

    // With this option no program has to be chosen, and the same window now gives a report.
    filho<QRadioButton>(j, "RBGeral")->click();
    const auto doc = visualizaVagas(j);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pages.size(), 2);
    EXPECT_EQ(nomesOrgao(*doc),
              (QStringList{u8("Programa de Biologia"), u8("Programa de Geologia")}));
    EXPECT_EQ(textos(*doc, QStringLiteral("LTitulo")).value(0),
              u8("Relatório para Vagas de Docente por Programa - 2006"));
    // Davi, of type 4, and the level-1 and 2007 classes are absent; class A's
    // two teachers share its six students.
    EXPECT_EQ(textos(*doc, QStringLiteral("NomePessoa")),
              (QStringList{"Ana Lima", "Ana Lima", "Bruno Reis", "Caio Souza", "Caio Souza",
                           "Eva Prado"}));
    // Rows go by teacher, and for one teacher Ecologia comes before Genética, so Caio's C precedes
    // his B. Eva's class is on the second page.
    EXPECT_EQ(textos(*doc, QStringLiteral("CodTurma")),
              (QStringList{"A", "C", "A", "C", "B", "A"}));
    // Theory plus practice of that teacher alone: Ana 3 + 1 and 1 + 1, Bruno 2 with a null that
    // counts as nothing, Caio 1 + 0 and 2 + 2, Eva 4 + 0.
    EXPECT_EQ(textos(*doc, QStringLiteral("CargaHorariaDocente")),
              (QStringList{"4", "2", "2", "1", "4", "4"}));
    // The 0 is class B: by default classes without students are listed, and so is the cancelled
    // class C.
    EXPECT_EQ(textos(*doc, QStringLiteral("NroAlunos")),
              (QStringList{"6", "2", "6", "2", "0", "3"}));
    // The plan's 4 credits give 60; without a plan the version's hours.
    EXPECT_EQ(textos(*doc, QStringLiteral("CargaHorariaTotal")),
              (QStringList{"60", "45", "60", "45", "30", "60"}));
    testsupport::ExpectGolden(*doc, QStringLiteral("vagasporprograma"));
}

TEST_F(VagasDocenteTest, PorProgramaOpcoesFiltramAsLinhas)
{
    QWidget* j = abrePrograma();
    escolheAno(j, 2006);
    escolheBuscando(j, "EditProgramaBotao", QStringLiteral("Programa de Bio"), "CodOrgao", 500);
    // The cases share one window and build on each other, so their order matters. The third brings
    // cancelled classes back while the second's choice still holds: C returns, but B, without
    // students, stays out.
    const struct
    {
        const char* clique;
        QStringList turmas;
    } casos[] = {
        // Cancelled classes out: C goes, B without students stays.
        {"RadioGroup2Nao", {"A", "A", "B"}},
        // Both out.
        {"RadioGroup1Nao", {"A", "A"}},
        {"RadioGroup2Sim", {"A", "C", "A", "C"}},
    };
    for (const auto& c : casos) {
        filho<QRadioButton>(j, c.clique)->click();
        const auto doc = visualizaVagas(j);
        ASSERT_TRUE(doc) << c.clique;
        EXPECT_EQ(textos(*doc, QStringLiteral("CodTurma")), c.turmas) << c.clique;
        EXPECT_EQ(nomesOrgao(*doc), QStringList{u8("Programa de Biologia")});
        fechaPreviews();
    }
    // The program chosen before stays when the year changes in this window, so only the year is
    // picked again.
    escolheAno(j, 2007);
    filho<QRadioButton>(j, "RadioGroup1Sim")->click();
    const auto doc = visualizaVagas(j);
    ASSERT_TRUE(doc);
    EXPECT_EQ(textos(*doc, QStringLiteral("PeriodoLetivo")), QStringList{"2007/1"});
    fechaPreviews();
    // Geologia has only its class of 2006, so the query for 2007 finds no rows and the window
    // answers with a message instead of an empty report.
    escolheBuscando(j, "EditProgramaBotao", QStringLiteral("Programa de Geo"), "CodOrgao", 600);
    escolheAno(j, 2007);
    EXPECT_FALSE(visualizaVagas(j));
    EXPECT_EQ(novasMensagens(), QStringList{u8("Não há dados para esta consulta!")});
}

// A teacher who left on the day his class rows start still counts for them
// on his department's page, on both engines.
TEST_F(VagasDocenteTest, PorOrgaoDocenteDesligadoNoDiaDoInicioDaTurmaContaNela)
{
    // Sets the date on both of Ana's bonds, equal to the DataInicio of her rows.
    exec(QStringLiteral("UPDATE ADMINI.DADOFUNCIONAL SET DataDesligamento = '2006-03-01' WHERE "
                        "MatriculaServidor = 7001"));
    QWidget* j = abreOrgao();
    escolheAno(j, 2006);
    escolhe(j, "EditProgramaBotao", "CodOrgao", 800);
    const auto doc = visualizaVagas(j);
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    // Class C shows that Ana still counts, since no other teacher of Botânica is in it.
    EXPECT_EQ(textos(*doc, QStringLiteral("CodTurma")), (QStringList{"A", "C"}));
    EXPECT_EQ(textos(*doc, QStringLiteral("CargaHorariaDepartamento")), (QStringList{"4", "2"}));
}

TEST_F(VagasDocenteTest, PorOrgaoSomaCadaDocenteUmaVez)
{
    QWidget* j = abreOrgao();
    EXPECT_EQ(j->windowTitle(), u8("Relatório para Vagas Docente por Órgão"));
    // This window has no choice about classes without students; they are left out of its report.
    EXPECT_EQ(j->findChild<QWidget*>(QStringLiteral("RadioGroup1")), nullptr);
    // The list of departments depends on the year, so the button refuses to open it before one is
    // chosen.
    filho<QAbstractButton>(j, "EditProgramaBotao")->click();
    EXPECT_EQ(novasMensagens(), QStringList{u8("Selecione um ano antes.")});

    escolheAno(j, 2006);
    QStringList lista;
    escolhe(j, "EditProgramaBotao", "CodOrgao", 800, nullptr, &lista);
    EXPECT_EQ(lista, (QStringList{"800", "900"}));
    EXPECT_EQ(filho<QLineEdit>(j, "EditPrograma")->text(), u8("Departamento de Botânica"));
    // A year typed by hand empties the department and keeps the held year.
    filho<QLineEdit>(j, "EditAno")->setText(QStringLiteral("2007"));
    EXPECT_TRUE(filho<QLineEdit>(j, "EditPrograma")->text().isEmpty());
    EXPECT_FALSE(visualizaVagas(j));
    EXPECT_EQ(novasMensagens(), QStringList{u8("Selecione um Programa.")});

    // The department alone is picked again; the year held from the first choice is still valid.
    escolhe(j, "EditProgramaBotao", "CodOrgao", 800);
    auto doc = visualizaVagas(j);
    ASSERT_TRUE(doc);
    // Class A: six enrolments, Ana's two bonds, 3 + 1 and 2 + null.
    EXPECT_EQ(textos(*doc, QStringLiteral("CodTurma")), (QStringList{"A", "C"}));
    // Ana's 3 + 1 counts once despite her two bonds. The total is 4 and not 6, so Bruno's 2 + null
    // adds nothing here, although the per-program report prints 2 for him.
    EXPECT_EQ(textos(*doc, QStringLiteral("CargaHorariaDepartamento")), (QStringList{"4", "2"}));
    EXPECT_EQ(textos(*doc, QStringLiteral("NroAlunos")), (QStringList{"6", "2"}));
    // Still 2006, although the field was set to 2007 by hand.
    EXPECT_EQ(textos(*doc, QStringLiteral("LTitulo")).value(0),
              u8("Relatório para Vagas de Docente por Orgao - 2006"));
    fechaPreviews();

    filho<QRadioButton>(j, "RBGeral")->click();
    filho<QRadioButton>(j, "RadioGroup2Nao")->click();
    doc = visualizaVagas(j);
    ASSERT_TRUE(doc);
    EXPECT_EQ(nomesOrgao(*doc),
              (QStringList{u8("Departamento de Botânica"), u8("Departamento de Zoologia")}));
    // Mineralogia has no class row and is still listed with cancelled classes out, so a missing
    // row counts as not cancelled. Zoologia loses Caio's C as cancelled and his B for want of
    // students.
    EXPECT_EQ(textos(*doc, QStringLiteral("NomeDisciplina")),
              (QStringList{"Ecologia", "Mineralogia"}));
    fechaPreviews();
    filho<QRadioButton>(j, "RadioGroup2Sim")->click();
    doc = visualizaVagas(j);
    ASSERT_TRUE(doc);
    // Botânica has 4 and 2 as before; Zoologia has Eva's 4 and then Caio's 1 + 0 in class C.
    EXPECT_EQ(textos(*doc, QStringLiteral("CargaHorariaDepartamento")),
              (QStringList{"4", "2", "4", "1"}));
    testsupport::ExpectGolden(*doc, QStringLiteral("vagaspororgao"));
}

TEST_F(VagasDocenteTest, UsuarioRestritoSoSeusProgramas)
{
    // One grant for each of the two applications, both on Geologia.
    direitos({{600, "pg0207"}, {600, "pg0208"}});
    QWidget* p = abrePrograma();
    EXPECT_FALSE(filho<QRadioButton>(p, "RBGeral")->isEnabled());
    EXPECT_EQ(filho<QLineEdit>(p, "EditPrograma")->text(), "PROGRAMA DE GEOLOGIA");
    // The program is already filled in and fixed by the user's rights, so the year is enough.
    escolheAno(p, 2006);
    auto doc = visualizaVagas(p);
    ASSERT_TRUE(doc);
    EXPECT_EQ(textos(*doc, QStringLiteral("NomePessoa")), QStringList{"Eva Prado"});
    fechaPreviews();

    // Per department: only the classes of Geologia, though Caio of Zoologia
    // teaches a class of Biologia.
    QWidget* o = abreOrgao();
    EXPECT_FALSE(filho<QRadioButton>(o, "RBGeral")->isEnabled());
    EXPECT_EQ(filho<QLineEdit>(o, "EditPrograma")->text(), "PROGRAMA DE GEOLOGIA");
    escolheAno(o, 2006);
    // Picking the year empties the field, which until then held the program, and a department must
    // now be chosen.
    EXPECT_TRUE(filho<QLineEdit>(o, "EditPrograma")->text().isEmpty());
    QStringList lista;
    escolhe(o, "EditProgramaBotao", "CodOrgao", 900, nullptr, &lista);
    // Botânica is not offered, because neither Ana nor Bruno teaches a class of Geologia.
    EXPECT_EQ(lista, QStringList{"900"});
    doc = visualizaVagas(o);
    ASSERT_TRUE(doc);
    EXPECT_EQ(textos(*doc, QStringLiteral("NomeDisciplina")), QStringList{"Mineralogia"});
}

// A failing run shows its error and gives the button back.
TEST_F(VagasDocenteTest, BotaoVoltaDepoisDeUmErro)
{
    QWidget* j = abrePrograma();
    escolheAno(j, 2006);
    filho<QRadioButton>(j, "RBGeral")->click();
    // The year and the program option are already valid, so the run gets past the checks and fails
    // in the query, which needs the dropped table.
    db::exec(db, QStringLiteral("DROP TABLE PLANOENSINOTURMA"));
    // Announced before the run, since the error is raised inside it.
    messages->expectInternalError();
    EXPECT_FALSE(visualizaVagas(j));
    // The failure must be told once, not repeated by each layer that sees it.
    EXPECT_EQ(novasMensagens().size(), 1);
    EXPECT_TRUE(filho<QAbstractButton>(j, "BitBtn1")->isEnabled());
}

} // namespace
