// The students by curricular structure: assignments valid in the period,
// the area line only with an area, the chained picks and the area edit,
// the periods offered and a restricted user's programs.
#include "relatorios/alunos/formrelalunosporcurriculo.h"
#include "tests/relatorios_alunos/formacaofixture.h"

namespace {

using formacaotest::FormacaoTest;

// Física's Mestrado (20) has the area Óptica and the structure "Currículo
// Óptica" in it; its Doutorado (21) no area and "Currículo Doutorado".
// Assignments: Ana (20) from 2023/1, open; Carla (20) 2023/1 only; Bruno
// (21) from 2024/1; Eva (21) from 2023/1 to 2024/1. Period 2022/2 exists
// before any start.
class AlunosPorCurriculoTest : public FormacaoTest
{
protected:
    void SetUp() override
    {
        FormacaoTest::SetUp();
        exec(QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, "
                            "SiglaPeriodo, OrdemPeriodo, CodTipoPeriodo) VALUES (20222, 2022, "
                            "'S', 2, 1)"));
        exec(QStringLiteral("INSERT INTO AREACONCENTRACAO (CodPrograma, CodAreaConcentracao, "
                            "NomeAreaConcentracao) VALUES (2, 1, 'Óptica')"));
        exec(QStringLiteral("INSERT INTO CONCENTRACAOCURSO (CodCurso, CodPrograma, "
                            "CodAreaConcentracao) VALUES (20, 2, 1)"));
        exec(QStringLiteral("INSERT INTO CURRICULOPG (CodCurso, CodCurriculoPG, NomeCurriculo, "
                            "CodPrograma, CodAreaConcentracao) VALUES (20, 1, 'Currículo Óptica', "
                            "2, 1)"));
        exec(QStringLiteral("INSERT INTO CURRICULOPG (CodCurso, CodCurriculoPG, NomeCurriculo, "
                            "CodPrograma) VALUES (21, 2, 'Currículo Doutorado', 2)"));
        aluno(501, "Ana Souza", 20);
        aluno(502, "Bruno Lima", 21);
        aluno(503, "Carla Dias", 20);
        aluno(505, "Eva Melo", 21);
        atribui(501, 20, 1, 20231, QVariant());
        atribui(503, 20, 1, 20231, 20231);
        atribui(502, 21, 2, 20241, QVariant());
        atribui(505, 21, 2, 20231, 20241);
    }

    void atribui(int pessoa, int curso, int curriculo, int inicio, const QVariant& fim)
    {
        exec(QStringLiteral("INSERT INTO ALUNOCURRICULOPG (CodPessoa, NrSeqAlunoCursoPG, "
                            "CodCurso, CodCurriculoPG, PeriodoLetivoInicio, PeriodoLetivoFim) "
                            "VALUES (:P, 1, :C, :E, :I, :F)"),
             {{QStringLiteral("P"), pessoa},
              {QStringLiteral("C"), curso},
              {QStringLiteral("E"), curriculo},
              {QStringLiteral("I"), inicio},
              {QStringLiteral("F"), fim.isValid() ? fim : QVariant(QMetaType::fromType<int>())}});
    }

    QWidget* abre() { return FormacaoTest::abre("ActionAlunoOrientacaoCurricular"); }
};

// In 2023/2 Ana and Eva; Carla's ended before, Bruno's starts after. The
// Doutorado's structure has no area line.
TEST_F(AlunosPorCurriculoTest, AssignmentsValidInThePeriodByStructure)
{
    QWidget* j = abre();
    escolhe(j, "ComboEdit1Botao", "CodOrgao", 200);
    QStringList periodos;
    escolhe(j, "cePeriodoLetivoBotao", "CodPeriodoLetivo", 20232, nullptr, &periodos);
    // From the earliest semester start on.
    EXPECT_EQ(periodos, QStringList({"20241", "20232", "20231"}));
    const std::optional<report::Document> doc = visualiza(j);
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(
        textos(*doc, {QStringLiteral("QRDBTextNomeCurriculo"), QStringLiteral("QRLabelArea"),
                      QStringLiteral("QRDBTextNomeArea"), QStringLiteral("QRDBTextNomePessoa")}),
        QStringList({"Currículo Doutorado", "Eva Melo", "--", "Currículo Óptica",
                     "Área de Concentração:", "Óptica", "Ana Souza"}));
    testsupport::ExpectGolden(*doc, QStringLiteral("alunosporcurriculo"));
}

TEST_F(AlunosPorCurriculoTest, PicksFollowTheirChainAndTheAreaNeedsACourseWithAreas)
{
    QWidget* j = abre();
    filho<QAbstractButton>(j, "ComboEdit2Botao")->click();
    filho<QAbstractButton>(j, "ComboEdit3Botao")->click();
    EXPECT_EQ(novasMensagens(), QStringList({"Precisa selecionar um programa primeiro!",
                                             "Precisa selecionar um curso primeiro!"}));
    escolhe(j, "ComboEdit1Botao", "CodOrgao", 200);
    auto* area = filho<QLineEdit>(j, "ComboEdit4");
    escolhe(j, "ComboEdit2Botao", "CodCurso", 21);
    EXPECT_FALSE(area->isEnabled());
    escolhe(j, "ComboEdit2Botao", "CodCurso", 20);
    EXPECT_TRUE(area->isEnabled());
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit2")->text(),
              QString::fromUtf8("Mestrado em Física  -  Mestrado"));
    // No period: nothing is made.
    EXPECT_FALSE(visualiza(j));
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Deve Selecionar um Período Letivo!")});
}

// The rights of a user without full scope are bound: his programs only.
TEST_F(AlunosPorCurriculoTest, RestrictedUsersProgramListShowsHisPrograms)
{
    direitos({{300, "pg0158"}});
    QWidget* j = abre();
    QStringList programas;
    escolhe(j, "ComboEdit1Botao", "CodOrgao", 300, nullptr, &programas);
    EXPECT_EQ(programas, QStringList{QStringLiteral("300")});
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit1")->text(), QString::fromUtf8("Programa de Química"));
}

} // namespace
