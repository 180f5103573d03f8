// The post-doctoral and sandwich bonds through their windows: advisor lines
// once per advisor and student, the activities once per sandwich student,
// a restricted user's list without program, and the print's program.
#include "relatorios/alunos/janelas.h"
#include "tests/relatorios_alunos/alunosstricto.h"
#include "tests/support/construtores.h"
#include "tests/support/janelarelatorio.h"

#include <QCheckBox>
#include <QRadioButton>

namespace {

using alunosstricto::u8;

// Música (200) and Física (210). Post-doctoral bonds: Ana and Bruno of
// Música advised by Xavier, Carla of Música without advisor (project
// "Acústica de salas"), Davi of Física. Sandwich bonds of Música: Eva from
// the Universidade de Lisboa (Doutorado, advisor of origin Zé Pires),
// advised by Xavier and Yara, took Harmonia and Contraponto; Fábio without
// advisors took Harmonia; Gil has no level of origin.
class PosDoutoradoTest : public janelatest::JanelaRelatorioTest
{
protected:
    // Rows go in from the units and lookup tables down to the bonds, advisors and history that
    // carry their codes. Keep a new row below the rows whose codes it uses.
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        relalunos::RegistraJanelas(*principal);
        using testsupport::insere;
        // The program code is the unit code divided by ten, so 200 gives 20 and 210 gives 21. The
        // windows below are picked by CodOrgao, so the tests name the unit and not this derived
        // code.
        for (const auto& [orgao, nome] :
             {std::pair{200, "Programa de Música"}, std::pair{210, "Programa de Física"}}) {
            insere(db, testsupport::Unidade{.codigo = orgao, .nome = u8(nome)});
            insere(db, testsupport::Programa{.codigo = orgao / 10, .orgao = orgao});
        }
        // Unit 900 is entered twice, here as a unit with a name and below as an ORGAOEXTERNO row.
        // Eva's InstituicaoOrigem holds the same 900.
        insere(db, testsupport::Unidade{.codigo = 900, .nome = u8("Universidade de Lisboa")});
        for (const char* sql :
             {"INSERT INTO ADMINI.ORGAOEXTERNO (CodOrgao) VALUES (900)",
              "INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG) "
              "VALUES (1, 'Doutorado', 'S')",
              "INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna) VALUES (1, "
              "'Zé Pires')",
              "INSERT INTO AREACONHECIMENTO (CodAreaConhecimento, NomeAreaConhecimento, "
              "NivelHierarquico) VALUES ('80000002', 'Artes', '1')",
              "INSERT INTO PROJETOPESQUISA (CodProjeto, TituloProjeto, SitProjetoPesquisa, "
              "DataInicio, CodAreaConhecimento) VALUES (1, 'Acústica de salas', 1, '2022-01-01', "
              "'80000002')",
              "INSERT INTO TIPOPERIODO (CodTipoPeriodo, SiglaPeriodo, OrdemPeriodo, "
              "DenominacaoTipoPeriodo) VALUES (1, 'S', 1, 'Semestral')",
              "INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
              "OrdemPeriodo, CodTipoPeriodo) VALUES (2024012, 2024, 'S', 1, 1)",
              "INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao, IndicadorOcupaVaga) "
              "VALUES (2, 'Aprovado', 'S')",
              "INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, "
              "NrCreditosVigente, CodOrgao) VALUES (1, 'Harmonia', 2, 200), (2, 'Contraponto', 4, "
              "200)"})
            exec(u8(sql));
        // The credential number is the person code minus 849, so Xavier (850) gets 1 and Yara
        // (851) gets 2. The advising rows further down refer to these small numbers and not to the
        // person codes.
        for (const auto& [codigo, nome] :
             {std::pair{850, "Xavier Nunes"}, std::pair{851, "Yara Campos"}}) {
            insere(db, testsupport::Pessoa{.codigo = codigo, .nome = u8(nome)});
            exec(u8("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, CodPessoa) "
                    "VALUES (:S, :P)"),
                 {{u8("S"), codigo - 849}, {u8("P"), codigo}});
        }
        // In this table type "4" is a post-doctoral bond and "5" a sandwich one. A null end date
        // means an open bond, and a 0 in projeto or nivel stands for "none" and is stored as NULL,
        // so 0 cannot be used as a real code here.
        const struct
        {
            int pessoa;
            const char* nome;
            const char* tipo;
            int orgao;
            const char* inicio;
            const char* fim;
            int projeto, nivel;
        } vinculos[] = {{801, "Ana Souza", "4", 200, "2023-03-01", "2024-02-28", 0, 0},
                        {802, "Bruno Lima", "4", 200, "2024-01-10", nullptr, 0, 0},
                        {803, "Carla Dias", "4", 200, "2022-05-01", nullptr, 1, 0},
                        {804, "Davi Reis", "4", 210, "2023-08-01", nullptr, 0, 0},
                        {805, "Eva Melo", "5", 200, "2024-02-01", "2024-07-31", 0, 1},
                        {806, "Fábio Cruz", "5", 200, "2024-02-01", nullptr, 0, 1},
                        {807, "Gil Rocha", "5", 200, "2024-02-01", nullptr, 0, 0}};
        for (const auto& v : vinculos) {
            insere(db, testsupport::Pessoa{.codigo = v.pessoa, .nome = u8(v.nome)});
            // A null QVariant that still carries the int type, so that the optional columns are
            // bound as NULL instead of the 0 the table uses as its marker.
            const QVariant nenhum(QMetaType::fromType<int>());
            // The bond number is fixed at 1 for everybody. The advisor and history rows below
            // repeat that 1, so a second bond for the same person would need its own number in all
            // three places. Only Eva (805) gets an institution and an advisor of origin.
            exec(
                u8("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, "
                   "CodTipoVinculo, DataInicio, DataFim, CodOrgao, CodProjeto, "
                   "CodNivelCursoPGOrigem, InstituicaoOrigem, OrientadorOrigem) VALUES (:P, 1, :T, "
                   ":I, :F, :O, :Pr, :N, :IO, :OO)"),
                {{u8("P"), v.pessoa},
                 {u8("T"), QLatin1String(v.tipo)},
                 {u8("I"), QDate::fromString(QLatin1String(v.inicio), Qt::ISODate)},
                 {u8("F"), v.fim ? QVariant(QDate::fromString(QLatin1String(v.fim), Qt::ISODate))
                                 : QVariant(QMetaType::fromType<QDate>())},
                 {u8("O"), v.orgao},
                 {u8("Pr"), v.projeto ? QVariant(v.projeto) : nenhum},
                 {u8("N"), v.nivel ? QVariant(v.nivel) : nenhum},
                 {u8("IO"), v.pessoa == 805 ? QVariant(900) : nenhum},
                 {u8("OO"), v.pessoa == 805 ? QVariant(1) : nenhum}});
        }
        // Each pair is a student and a credential number. Ana and Bruno share credential 1, which
        // makes them neighbours with the same advisor in the report, and Eva has both 1 and 2.
        // Carla and Fábio are left out on purpose of the tests that expect no advisor name for
        // them.
        for (const auto& [pessoa, sol] :
             {std::pair{801, 1}, std::pair{802, 1}, std::pair{805, 1}, std::pair{805, 2}})
            exec(u8("INSERT INTO ORIENTACAOALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, "
                    "CodSolCredenciamento, NrSeqOrientacaoAlunoDisciplina, DataInicio) VALUES (:P, "
                    "1, :S, 1, '2024-02-01')"),
                 {{u8("P"), pessoa}, {u8("S"), sol}});
        // Gil gets a history row as well, with grade A. His absence from the sandwich report
        // therefore comes from his missing level of origin and not from a lack of activities.
        exec(u8("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, PeriodoLetivoValidade, "
                "CodAtividadeEnsino, CodTurma, NrSeqTurma, NrSeqAlunoDisciplinaPG, TipoRelacao, "
                "Conceito) VALUES (805, 2024012, 1, 'A', 1, 1, 2, 'A'), (805, 2024012, 2, 'A', 1, "
                "1, 2, 'B'), (806, 2024012, 1, 'A', 1, 1, 2, 'C'), (807, 2024012, 1, 'A', 1, 1, 2, "
                "'A')"));
    }

    // In db::exec the name before the colons is looked up as a namespace, while the argument db is
    // the inherited member; the qualification also keeps this wrapper from calling itself.
    void exec(const QString& sql, const db::Params& p = {}) { db::exec(db, sql, p); }

    // Flattens all pages into one list in reading order, whatever the order of nomes. Comparing
    // several item names at once thus checks how they interleave, for example that an advisor
    // stands below his own student.
    static QStringList linhas(const report::Document& doc, const QStringList& nomes)
    {
        QStringList out;
        for (const report::Page& p : doc.pages)
            for (const report::Item* i : report::textInReadingOrder(p))
                if (nomes.contains(i->name))
                    out << i->text;
        return out;
    }
};

// Consecutive students with the same advisor each get his line; a
// post-doctoral student without advisor gets an empty one.
TEST_F(PosDoutoradoTest, PostDoctoralAdvisorLinesPerStudent)
{
    QWidget* j = abre("ActionRelAlunoPosDoutorado");
    // Davi's bond belongs to unit 210, so choosing 200 has to keep him out of the lists that
    // follow.
    escolhe(j, "EditProgramaBotao", "CodOrgao", 200);
    filho<QCheckBox>(j, "CBOrientacao")->click();
    filho<QCheckBox>(j, "CBProjetoPesquisa")->click();
    const std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    // Carla's group shows both optional parts: her project title comes before the advisor label,
    // and no name follows the label. Ana and Bruno have a NULL project and so no title entry
    // between their name and their advisor.
    EXPECT_EQ(linhas(*doc, {u8("QRDBTextNomePessoa"), u8("QRLabelOrientador"),
                            u8("QRDBTextOrientador"), u8("QRDBTextTituloProjeto")}),
              QStringList({u8("Ana Souza"), u8("Orientador:"), u8("Xavier Nunes"), u8("Bruno Lima"),
                           u8("Orientador:"), u8("Xavier Nunes"), u8("Carla Dias"),
                           u8("Acústica de salas"), u8("Orientador:")}));
    testsupport::ExpectGolden(*doc, u8("aluno_pos_doutorado"));

    // The start range; a "to" before its "from" is refused and cleared.
    filho<QCheckBox>(j, "CheckBox1")->click();
    // Dates are typed as day/month/year. From 1 January 2024 on, Ana (March 2023) and Carla (May
    // 2022) drop out and Bruno, who started on 10 January 2024, stays.
    filho<QLineEdit>(j, "DateEdit1")->setText(u8("01/01/2024"));
    const std::optional<report::Document> desde = visualiza(j, "BitBtn1");
    ASSERT_TRUE(desde);
    EXPECT_EQ(textos(*desde, u8("QRDBTextNomePessoa")), QStringList({u8("Bruno Lima")}));
    filho<QLineEdit>(j, "DateEdit2")->setText(u8("01/12/2023"));
    // QLineEdit does not emit editingFinished on setText, so the signal is raised by hand to run
    // the check that leaving the field would trigger.
    emit filho<QLineEdit>(j, "DateEdit2")->editingFinished();
    EXPECT_EQ(novasMensagens().last(), u8("Data inválida!"));
    // Looks for a digit of the refused 01/12/2023 rather than for an empty string, so that
    // separators of an input mask may remain in the cleared field.
    EXPECT_FALSE(filho<QLineEdit>(j, "DateEdit2")->text().contains(QLatin1Char('2')));
}

// "Imprimir" needs the program; "Visualizar" without one lists every
// program the user may see, and only those.
TEST_F(PosDoutoradoTest, WithoutProgramPrintRefusesAndPreviewKeepsToTheUsersUnits)
{
    // The rights must be set before the window opens, because the program is expected to be filled
    // in straight after opening. Unit 210 comes with a different code, and the expectations below
    // treat Música as the user's only program.
    direitos({{200, "pg0198"}, {210, "pg0001"}});
    QWidget* j = abre("ActionRelAlunoPosDoutorado");
    // One program: already chosen; emptied, none.
    EXPECT_EQ(filho<QLineEdit>(j, "EditPrograma")->text(), u8("Programa de Música"));
    filho<QAbstractButton>(j, "EditProgramaLimpa")->click();
    filho<QAbstractButton>(j, "BitBtn2")->click();
    EXPECT_EQ(novasMensagens(), QStringList({u8("Precisa selecionar um programa.")}));
    const std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    // Davi of Física is the one to watch: with no program chosen, only the user's rights can keep
    // him off this list.
    EXPECT_EQ(textos(*doc, u8("QRDBTextNomePessoa")),
              QStringList({u8("Ana Souza"), u8("Bruno Lima"), u8("Carla Dias")}));
}

// The activities print once per student, after his rows, with or without
// the advisor lines; a bond without level of origin is not listed.
TEST_F(PosDoutoradoTest, SandwichActivitiesOncePerStudent)
{
    QWidget* j = abre("ActionRelAlunoSanduiche");
    QStringList alunos;
    // The student filter is switched on first, and its button is then pressed while no program is
    // chosen, which must give a message instead of a list.
    filho<QCheckBox>(j, "CheckBox3")->click();
    filho<QAbstractButton>(j, "EditAlunoBotao")->click();
    EXPECT_EQ(novasMensagens(), QStringList({u8("Deve selecionar um Programa antes.")}));
    escolhe(j, "EditProgramaBotao", "CodOrgao", 200);
    // The last argument collects the rows the picker offered. Gil is among them although the
    // report leaves him out, so the picker does not apply the report's condition on the level of
    // origin.
    escolhe(j, "EditAlunoBotao", "CodPessoa", 805, nullptr, &alunos);
    EXPECT_EQ(alunos, QStringList({u8("805"), u8("806"), u8("807")}));
    // This second click switches the student filter off again. Were it still on, the choice of Eva
    // (805) would remove Fábio from the lists expected below.
    filho<QCheckBox>(j, "CheckBox3")->click();
    filho<QCheckBox>(j, "CBAtividades")->click();
    filho<QCheckBox>(j, "CBInstituicaoOrigem")->click();
    const QStringList nomes = {u8("QRDBTextNomePessoa"), u8("QRDBTextOrientador"),
                               u8("QRLabelAtividades"), u8("QRDBTextNomeExaminador")};
    const std::optional<report::Document> sem = visualiza(j, "BitBtn1");
    ASSERT_TRUE(sem) << mensagens().join(QLatin1Char('|')).toStdString();
    // Zé Pires is Eva's advisor of origin and appears although the advisor lines are still off.
    // Fábio has no origin data, so his name is followed directly by the activities heading.
    EXPECT_EQ(linhas(*sem, nomes),
              QStringList({u8("Eva Melo"), u8("Zé Pires"), u8("Atividades de Ensino"),
                           u8("Fábio Cruz"), u8("Atividades de Ensino")}));
    // Activities come by name within a student, so Contraponto precedes Harmonia although it was
    // inserted second. The three entries are Eva's two and Fábio's one; a fourth would mean that
    // Gil's row had slipped in.
    EXPECT_EQ(
        linhas(*sem, {u8("QRMemoAtividades")}),
        QStringList({u8("Contraponto   Período Letivo: 2024/1   Situação: Aprovado   "
                        "Conceito: B"),
                     u8("Harmonia   Período Letivo: 2024/1   Situação: Aprovado   Conceito: A"),
                     u8("Harmonia   Período Letivo: 2024/1   Situação: Aprovado   "
                        "Conceito: C")}));

    filho<QCheckBox>(j, "CBOrientacao")->click();
    const std::optional<report::Document> com = visualiza(j, "BitBtn1");
    ASSERT_TRUE(com);
    // Eva now has two advisor lines, which is the case that could repeat her activities. The
    // heading must still appear once for her, after Yara and before Fábio.
    EXPECT_EQ(linhas(*com, nomes), QStringList({u8("Eva Melo"), u8("Zé Pires"), u8("Xavier Nunes"),
                                                u8("Yara Campos"), u8("Atividades de Ensino"),
                                                u8("Fábio Cruz"), u8("Atividades de Ensino")}));
    testsupport::ExpectGolden(*com, u8("aluno_sanduiche"));
}

} // namespace
