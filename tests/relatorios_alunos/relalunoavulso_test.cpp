// The special students window and report, driven through the window.
#include "tests/relatorios_alunos/alunosstricto.h"
#include "tests/relatorios_alunos/janelarelatorio.h"
#include "tests/support/construtores.h"

#include <QCheckBox>

namespace {

using alunosstricto::u8;

// Special students (bond '1') of Música (200): Ana took Contraponto "Fuga"
// (no grade, no attendance) and Harmonia in 2023/2, Bruno Harmonia in 2024/1
// and Física's Mecânica. Carla's bond is post-doctoral ('4'); Davi's belongs
// to the whole university (unit 1). The program's period type has an
// apostrophe in its name.
class RelAlunoEspecialTest : public relalunostest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and every row is in place before a test opens the
        // window.
        JanelaRelatorioTest::SetUp();
        using testsupport::insere;
        insere(db, testsupport::Unidade{.codigo = 1, .nome = u8("Universidade")});
        // Both programs hang under the university, unit 1, which is why that unit goes in first.
        // The program code is the unit code divided by ten: 200 gives program 20 and 210 gives
        // program 21.
        for (const auto& [orgao, nome] :
             {std::pair{200, "Programa de Música"}, std::pair{210, "Programa de Física"}}) {
            insere(db, testsupport::Unidade{.codigo = orgao, .nome = u8(nome), .superior = 1});
            insere(db, testsupport::Programa{.codigo = orgao / 10, .orgao = orgao});
        }
        // The doubled apostrophe is SQL's escape, so the stored name is "Semestre d'Inverno". Any
        // query that pastes this name into its text unescaped would break on it.
        exec(u8("INSERT INTO TIPOPERIODO (CodTipoPeriodo, SiglaPeriodo, OrdemPeriodo, "
                "DenominacaoTipoPeriodo) VALUES (1, 'S', 1, 'Semestre d''Inverno'), (2, 'T', 1, "
                "'Trimestre')"));
        // Year and order make up the printed period: 2023022 has year 2023 and order 2 and reads
        // "2023/2". The 2025 period is of type 2, so it does not belong to the type the programs
        // use.
        exec(u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
                "OrdemPeriodo, CodTipoPeriodo) VALUES (2023022, 2023, 'S', 2, 1), (2024012, 2024, "
                "'S', 1, 1), (2025011, 2025, 'T', 1, 2)"));
        // There is no WHERE, so both programs get period 2024012, which is of type 1. It has to
        // run after the programs are inserted, or it would update no row.
        exec(u8("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 2024012"));
        exec(u8("INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao, IndicadorOcupaVaga) "
                "VALUES (6, 'Matriculado', 'S'), (2, 'Aprovado', 'S')"));
        exec(u8("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, "
                "NrCreditosVigente, CodOrgao) VALUES (1, 'Harmonia', 2, 200), (2, 'Contraponto', "
                "4, 200), (3, 'Mecânica', 3, 210)"));
        // Only this class has a subtitle, so Contraponto prints as "Contraponto - Fuga" while
        // Harmonia, with no such row, prints its bare name.
        exec(u8("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                "PeriodoLetivoValidade, SubTitulo) VALUES (2, 'A', 1, 2023022, 'Fuga')"));
        const struct
        {
            int pessoa;
            const char* nome;
            const char* vinculo;
            int orgao;
        } alunos[] = {{701, "Ana Souza", "1", 200},
                      {702, "Bruno Lima", "1", 200},
                      {703, "Carla Dias", "4", 200},
                      {704, "Davi Reis", "1", 1}};
        for (const auto& a : alunos) {
            insere(db, testsupport::Pessoa{.codigo = a.pessoa, .nome = u8(a.nome)});
            // The sequence number is 1 for each student, and the enrolments below carry the same 1
            // to point back to this bond.
            db::exec(
                db,
                u8("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, "
                   "CodTipoVinculo, CodOrgao) VALUES (:P, 1, :V, :O)"),
                {{u8("P"), a.pessoa}, {u8("V"), QLatin1String(a.vinculo)}, {u8("O"), a.orgao}});
        }
        // Carla and Davi have complete Harmonia rows with grade and attendance, so only their bond
        // or its unit can keep them off the report. Ana's Contraponto is the one row with relation
        // 6 and NULLs.
        exec(u8("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, PeriodoLetivoValidade, "
                "CodAtividadeEnsino, CodTurma, NrSeqTurma, NrSeqAlunoDisciplinaPG, TipoRelacao, "
                "Conceito, Frequencia) VALUES "
                "(701, 2023022, 1, 'A', 1, 1, 2, 'A', 90), (701, 2023022, 2, 'A', 1, 1, 6, NULL, "
                "NULL), (702, 2024012, 1, 'A', 1, 1, 2, 'B', 85), (702, 2024012, 3, 'A', 1, 1, 2, "
                "'A', 95), (703, 2024012, 1, 'A', 1, 1, 2, 'A', 95), (704, 2024012, 1, 'A', 1, 1, "
                "2, 'A', 95)"));
    }

    QWidget* abreMusica()
    {
        QWidget* j = abre("ActionRelatorioAlunoEpecial");
        escolhe(j, "EditProgramaBotao", "CodOrgao", 200);
        return j;
    }

    static QStringList linhas(const report::Document& doc)
    {
        // Values come in print order as one flat list. A student's name is printed once, before
        // the activities, so the groups differ in length: Ana gives 1 + 4 + 4 = 9 values and Bruno
        // 1 + 4 = 5.
        return textos(doc,
                      {u8("QRDBTextNomePessoa"), u8("QRDBTextPeriodo"), u8("QRDBTextAtividade"),
                       u8("QRDBTextConceito"), u8("QRExprFrequencia")});
    }
};

// Bruno's Mecânica belongs to unit 210, so it must be missing here although his bond is with
// Música.
TEST_F(RelAlunoEspecialTest, TheProgramsSpecialStudentsWithTheirActivities)
{
    QWidget* j = abreMusica();
    const std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    // The assertion stops the test before the empty optional is dereferenced, and the window's
    // messages tell why no report came.
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    // No grade and no attendance read "-x-".
    EXPECT_EQ(linhas(*doc),
              QStringList({u8("Ana Souza"), u8("2023/2"), u8("Contraponto - Fuga"), u8("-x-"),
                           u8("-x-"), u8("2023/2"), u8("Harmonia"), u8("A"), u8("90,00"),
                           u8("Bruno Lima"), u8("2024/1"), u8("Harmonia"), u8("B"), u8("85,00")}));
    testsupport::ExpectGolden(*doc, u8("relalunoavulso"));
}

TEST_F(RelAlunoEspecialTest, PicksNeedAProgramAndAnotherProgramClearsThem)
{
    QWidget* j = abre("ActionRelatorioAlunoEpecial");
    filho<QCheckBox>(j, "CBPeriodo")->click();
    filho<QCheckBox>(j, "CBSituacao")->click();
    // The clicks run in the order of the messages expected below, one message for each button. The
    // texts differ in the capital of "Programa", and the comparison is exact.
    for (const char* botao : {"EditAlunoBotao", "EditPeriodoBotao", "EditSituacaoBotao", "BitBtn2"})
        clica(j, botao);
    EXPECT_EQ(novasMensagens(), QStringList({u8("Deve selecionar um Programa antes."),
                                             u8("Deve selecionar um programa antes."),
                                             u8("Deve selecionar um Programa antes."),
                                             u8("Precisa selecionar um programa.")}));
    // The program goes first because the other three pickers refuse to open without it.
    escolhe(j, "EditProgramaBotao", "CodOrgao", 200);
    escolhe(j, "EditAlunoBotao", "CodPessoa", 701);
    escolhe(j, "EditSituacaoBotao", "TipoRelacao", 2);
    // Periods of the program's type, though its name has an apostrophe.
    escolhe(j, "EditPeriodoBotao", "CodPeriodoLetivo", 2023022);
    EXPECT_EQ(filho<QLineEdit>(j, "EditPeriodo")->text(), u8("2023/2  -  Semestre d'Inverno"));
    const std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc);
    // The student pick leaves out Bruno, and relation 2 leaves out Ana's Contraponto, which has
    // relation 6. Harmonia is what remains for her in 2023/2.
    EXPECT_EQ(textos(*doc, {u8("QRDBTextAtividade")}), QStringList({u8("Harmonia")}));
    escolhe(j, "EditProgramaBotao", "CodOrgao", 210);
    for (const char* edit : {"EditAluno", "EditPeriodo", "EditSituacao"})
        EXPECT_TRUE(filho<QLineEdit>(j, edit)->text().isEmpty()) << edit;
    // This proves that the filters went and not just their texts: Mecânica is Bruno's, in 2024/1,
    // so Ana or period 2023/2 still in force would leave nothing to list.
    const std::optional<report::Document> fisica = visualiza(j, "BitBtn1");
    ASSERT_TRUE(fisica);
    EXPECT_EQ(textos(*fisica, {u8("QRDBTextAtividade")}), QStringList({u8("Mecânica")}));
}

} // namespace
