// The program sheet, made through its window.
#include "frame/formpreview.h"
#include "platform/db/clock.h"
#include "relatorios/geral/janelas.h"
#include "tests/relatorios_geral/textos.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"
#include "tests/support/golden.h"
#include "tests/support/janelarelatorio.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace {

using relgeraltest::u8;

// Program 10 "Programa de Física" (two coordinators today, a third whose
// term ended, the associated organ 30, an area, two lines, one project)
// and program 20 "Programa de Química" (nothing else).
class RelProgramaTest : public janelatest::JanelaRelatorioTest
{
protected:
    // The base SetUp must run first: the inserts below go through db and the last line uses
    // principal, and this class declares neither. Organs go in before programs, and people before
    // the posts they hold.
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        using testsupport::insere;
        const std::pair<int, const char*> orgaos[] = {
            {10, "Programa de Física"}, {20, "Programa de Química"}, {30, "Instituto de Física"}};
        for (const auto& [codigo, nome] : orgaos)
            insere(db, testsupport::Unidade{.codigo = codigo, .nome = u8(nome), .tipo = 8});
        // Program and organ share one code, so the tests can pick CodOrgao 10 in the window while
        // the rows below are keyed by CodPrograma 10.
        insere(db, testsupport::Programa{10, 10});
        insere(db, testsupport::Programa{20, 20});
        exec(QStringLiteral("UPDATE ADMINI.ORGAO SET SiglaOrgao = 'PPGFIS', Logradouro = 'Rua "
                            "A', NrLogradouro = 100, Cidade = 'Qorva' WHERE CodOrgao = 10"));
        exec(QStringLiteral("UPDATE PROGRAMAPG SET CodCAPES = '42001013', "
                            "CodAreaConhecimento = '1.05' WHERE CodPrograma = 10"));
        exec(QStringLiteral("INSERT INTO ORGAOASSOCIADO (CodPrograma, CodOrgao) VALUES (10, 30)"));
        const std::pair<int, const char*> pessoas[] = {
            {7201, "Ana Coordenadora"}, {7202, "Bruno Vice"}, {7203, "Carlos Antigo"}};
        // MatriculaServidor and CodPessoa get the same number, so 7201 in the occupation rows
        // further down leads straight to Ana's person row.
        for (const auto& [codigo, nome] : pessoas) {
            insere(db, testsupport::Pessoa{codigo, u8(nome)});
            db::exec(db,
                     QStringLiteral("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) "
                                    "VALUES (:M, :P)"),
                     {{QStringLiteral("M"), codigo}, {QStringLiteral("P"), codigo}});
        }
        exec(QStringLiteral("INSERT INTO ADMINI.QUADROFUNCOES (NrSeqFuncao, CodOrgao, "
                            "DirigenteOrgao) VALUES (1, 10, 'S'), (2, 10, 'S'), (3, 10, 'N')"));
        // Carlos has two rows, and each must keep him off the sheet for its own reason: on post 1
        // his DataFim has passed, and on post 3 he has no end date but DirigenteOrgao is 'N'. Ana
        // on post 1 and Bruno on post 2 have open terms on 'S' posts, so both print.
        exec(QStringLiteral("INSERT INTO ADMINI.HISTORICOOCUPACAOFUNCAO (NrSeqFuncao, "
                            "MatriculaServidor, DataFim) VALUES (1, 7203, '2020-01-01'), (1, "
                            "7201, NULL), (2, 7202, NULL), (3, 7203, NULL)"));
        exec(u8("INSERT INTO AREACONHECIMENTO (CodAreaConhecimento, NomeAreaConhecimento, "
                "NivelHierarquico) VALUES ('1.05', 'Física', 'A')"));
        exec(u8("INSERT INTO AREACONCENTRACAO (CodPrograma, CodAreaConcentracao, "
                "NomeAreaConcentracao, DataInicio) VALUES (10, 1, 'Física Teórica', "
                "'2005-01-01')"));
        // The two lines differ in SitLinhaPesquisa, which the sheet prints as words: 1 comes out
        // as "Em andamento" and 2 as "Desativada".
        exec(u8("INSERT INTO LINHAPESQUISA (CodLinha, NomeLinhaPesquisa, SitLinhaPesquisa, "
                "IndicadorVinculoLinha, CodPrograma, DataInicio) VALUES (1, 'Partículas', 1, 'S', "
                "10, '2006-01-01'), (2, 'Quântica Óptica', 2, 'S', 10, '2010-01-01')"));
        exec(QStringLiteral("INSERT INTO PROJETOPESQUISA (CodProjeto, TituloProjeto, CodLinha, "
                            "SitProjetoPesquisa, DataInicio, CodAreaConhecimento) VALUES (1, "
                            "'Detectores', 1, 0, '2007-01-01', '1.05')"));
        relgeral::RegistraJanelas(*principal);
    }

    // Enters a value the way a user does: focus, empty the field, key in the text, then Return to
    // confirm it. An empty texto sends no characters, so the call just clears the field and
    // confirms that.
    static void digita(QLineEdit* e, const char* texto)
    {
        testsupport::foca(e);
        e->clear();
        QTest::keyClicks(e, QLatin1String(texto));
        QTest::keyClick(e, Qt::Key_Return);
    }
};

// One window goes through three runs: no program, a reversed date range, and the same range
// switched off. Each check compares the full list of new messages, so an extra warning fails the
// test as well.
TEST_F(RelProgramaTest, ChecksAreWarningsAndDatesCountOnlyWithTheirBox)
{
    QWidget* j = abre("ActionRelPrograma");
    filho<QAbstractButton>(j, "BVisualizar")->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList({u8("É preciso selecionar um Programa!")}));
    escolhe(j, "EditProgramaBotao", "CodOrgao", 10);
    // The box shows the name in capitals, although the stored name is "Programa de Física".
    EXPECT_EQ(filho<QLineEdit>(j, "EditPrograma")->text(), u8("PROGRAMA DE FÍSICA"));
    // The range starts on 1 January 2010 and ends on 1 January 2009, so it is reversed and the run
    // must stop with a warning.
    digita(filho<QLineEdit>(j, "DT3"), "01/01/2010");
    digita(filho<QLineEdit>(j, "DT4"), "01/01/2009");
    EXPECT_FALSE(visualiza(j, "BVisualizar"));
    EXPECT_EQ(novasMensagens(), QStringList({u8("Erro na Seleção de Data de Linha de Pesquisa!")}));
    // DT3 and DT4 keep their reversed dates; unticking the box is the one change that lets the
    // sheet through.
    filho<QCheckBox>(j, "CheckBox5")->setChecked(false);
    EXPECT_TRUE(visualiza(j, "BVisualizar"));
    EXPECT_EQ(novasMensagens(), QStringList());
}

// The detail sections repeat for each coordinator in office: 2 coordinators by 1 associated organ
// give 2 names, and 2 by 2 lines give 4 states. The program's own name must still come out once.
TEST_F(RelProgramaTest, TwoCoordinatorsPrintTheSectionsTwiceUnderOneHeader)
{
    QWidget* j = abre("ActionRelPrograma");
    escolhe(j, "EditProgramaBotao", "CodOrgao", 10);
    const auto doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBNomeOrgao")),
              QStringList({u8("Programa de Física")}));
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBCoordenador")),
              QStringList({u8("Ana Coordenadora"), u8("Bruno Vice")}));
    EXPECT_EQ(textos(*doc, QStringLiteral("QRSubOrgaosNomeOrgao")),
              QStringList({u8("Instituto de Física"), u8("Instituto de Física")}));
    EXPECT_EQ(
        textos(*doc, QStringLiteral("QRSubLinhasSitLinhaPesquisa")),
        QStringList({u8("Em andamento"), u8("Desativada"), u8("Em andamento"), u8("Desativada")}));
    testsupport::ExpectGolden(*doc, QStringLiteral("relacao_programas"));
}

TEST_F(RelProgramaTest, AllForARestrictedUserAreHisProgramsOnly)
{
    // The user holds pg0115 on organ 20 and a different right, pg0153, on organ 10. Choosing all
    // programs must print Química alone, so a right under another code does not widen the sheet.
    direitos({{20, "pg0115"}, {10, "pg0153"}});
    QWidget* j = abre("ActionRelPrograma");
    filho<QAbstractButton>(j, "RadioButton2")->click();
    const auto doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBNomeOrgao")),
              QStringList({u8("Programa de Química")}));
    // No line: no line section; the project section shows its header and
    // an empty row.
    EXPECT_TRUE(textos(*doc, QStringLiteral("QRCabLinhasTitulo")).isEmpty());
    EXPECT_EQ(textos(*doc, QStringLiteral("QRCabProjetosTitulo")),
              QStringList({u8("Projeto de Pesquisa")}));
    // Program 20 has no area of concentration, so the title of that section is missing too.
    EXPECT_TRUE(textos(*doc, QStringLiteral("QRCabAreasTitulo")).isEmpty());
}

// Dates typed for the areas of concentration against their date-time
// columns: an area that ends on the typed end day is in the sheet, and one
// that ended today is not among the open ones, on both engines.
TEST_F(RelProgramaTest, AreasAreChosenByTheirDaysAsTyped)
{
    // The day comes from db::Clock and not from QDate::currentDate(), so the second area ends on
    // whatever day that clock reports.
    const QDate hoje = db::Clock::instance().today();
    const struct
    {
        int codigo;
        const char* nome;
        QDate fim;
    } areas[] = {{2, "Física Aplicada", QDate(2020, 6, 30)}, {3, "Física Nuclear", hoje}};
    // With "Física Teórica" from SetUp, program 10 now has three areas that all start on 1 January
    // 2005: one ended in 2020, one ending today and one with no end.
    for (const auto& a : areas)
        db::exec(db,
                 QStringLiteral("INSERT INTO AREACONCENTRACAO (CodPrograma, CodAreaConcentracao, "
                                "NomeAreaConcentracao, DataInicio, DataFim) VALUES (10, :C, :N, "
                                ":I, :F)"),
                 {{QStringLiteral("C"), a.codigo},
                  {QStringLiteral("N"), u8(a.nome)},
                  {QStringLiteral("I"), QDateTime(QDate(2005, 1, 1), QTime(0, 0))},
                  {QStringLiteral("F"), QDateTime(a.fim, QTime(0, 0))}});
    // With 30/06/2020 as the end, the area ending that very day prints, while the open one and the
    // one ending today stay out. With the end left empty, the area without a DataFim is the one
    // that prints.
    const struct
    {
        const char* inicio;
        QString fim;
        QStringList esperadas;
    } casos[] = {
        {"01/01/2005", QStringLiteral("30/06/2020"), {u8("Física Aplicada")}},
        {"01/01/2005", QString(), {u8("Física Teórica")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fim.toStdString());
        QWidget* j = abre("ActionRelPrograma");
        escolhe(j, "EditProgramaBotao", "CodOrgao", 10);
        digita(filho<QLineEdit>(j, "DT1"), c.inicio);
        // The byte array from toLatin1() is a temporary that lives until the end of this
        // statement, so the pointer stays valid while digita types from it.
        digita(filho<QLineEdit>(j, "DT2"), c.fim.toLatin1().constData());
        const auto doc = visualiza(j, "BVisualizar");
        ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
        QStringList nomes = textos(*doc, QStringLiteral("QRSubAreasNomeAreaConcentracao"));
        // The two coordinators make the area section print twice, so one chosen area gives its
        // name two times. Removing duplicates leaves the set of areas, which is what the case
        // checks.
        nomes.removeDuplicates();
        EXPECT_EQ(nomes, c.esperadas);
        // Closes this case's preview, so the next case starts without one left open.
        fechaPreviews();
    }
}

} // namespace
