// The enrolled-students window and report, driven through the window.
#include "tests/relatorios_alunos/alunosstricto.h"
#include "tests/relatorios_alunos/janelarelatorio.h"
#include "tests/support/construtores.h"

#include <QLineEdit>
#include <QRadioButton>

namespace {

using alunosstricto::u;

// In 2023/2: Ana (601, Master's of Música) enrolled (6) in Harmonia, approved
// (2, also seat-occupying) in Contraponto "Fuga" and cancelled (9, no seat)
// in Mecânica; Bruno (602, Doctorate of Música) and Carla (603, Master's of
// Física) enrolled; Davi (604) only approved; Eva (605) enrolled in 2024/1.
class AlunosMatriculadosTest : public relalunostest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        using testsupport::insere;
        insere(db, testsupport::Unidade{.codigo = 100, .nome = u("Centro de Ciências")});
        for (const auto& [orgao, nome] :
             {std::pair{200, "Programa de Música"}, std::pair{210, "Programa de Física"}}) {
            insere(db,
                   testsupport::Unidade{
                       .codigo = orgao, .nome = u(nome), .superior = 100, .nomeDeConsulta = true});
            insere(db, testsupport::Programa{.codigo = orgao / 10, .orgao = orgao});
        }
        exec(u("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 2023022"));
        exec(u("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG) "
               "VALUES (1, 'Mestrado', 'S'), (2, 'Doutorado', 'S')"));
        insere(db,
               testsupport::Curso{
                   .codigo = 300, .nome = u("Música"), .programa = 20, .nivel = 1, .orgao = 200});
        insere(db, testsupport::Curso{.codigo = 301,
                                      .nome = u("Música Doutorado"),
                                      .programa = 20,
                                      .nivel = 2,
                                      .orgao = 200});
        insere(db,
               testsupport::Curso{
                   .codigo = 310, .nome = u("Física"), .programa = 21, .nivel = 1, .orgao = 210});
        exec(u("INSERT INTO TIPOPERIODO (CodTipoPeriodo, SiglaPeriodo, OrdemPeriodo, "
               "DenominacaoTipoPeriodo) VALUES (1, 'S', 2, 'Segundo Semestre')"));
        exec(u("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
               "OrdemPeriodo, CodTipoPeriodo) VALUES (2023022, 2023, 'S', 2, 1), "
               "(2024012, 2024, 'S', 1, 1)"));
        exec(u("INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao, IndicadorOcupaVaga) "
               "VALUES (6, 'Matriculado', 'S'), (2, 'Aprovado', 'S'), (9, 'Cancelado', 'N')"));
        exec(u("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino) VALUES "
               "(1, 'Harmonia'), (2, 'Contraponto'), (3, 'Mecânica')"));
        for (int periodo : {2023022, 2024012})
            db::exec(db,
                     u("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                       "PeriodoLetivoValidade, SubTitulo) VALUES (1, 'A', 1, :P, NULL), (2, "
                       "'B', 1, :P, 'Fuga'), (3, 'A', 1, :P, '')"),
                     {{u("P"), periodo}});
        const struct
        {
            int pessoa;
            const char* nome;
            int curso;
        } alunos[] = {{601, "Ana Souza", 300},
                      {602, "Bruno Lima", 301},
                      {603, "Carla Dias", 310},
                      {604, "Davi Reis", 300},
                      {605, "Eva Melo", 300}};
        for (const auto& a : alunos) {
            insere(db, testsupport::Pessoa{.codigo = a.pessoa, .nome = u(a.nome)});
            db::exec(db,
                     u("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                       "DataIngresso) VALUES (:P, 1, :C, '2023-03-01')"),
                     {{u("P"), a.pessoa}, {u("C"), a.curso}});
        }
        const struct
        {
            int pessoa, periodo, atividade;
            const char* turma;
            int relacao;
        } matriculas[] = {{601, 2023022, 1, "A", 6}, {601, 2023022, 2, "B", 2},
                          {601, 2023022, 3, "A", 9}, {602, 2023022, 1, "A", 6},
                          {603, 2023022, 3, "A", 6}, {604, 2023022, 1, "A", 2},
                          {605, 2024012, 1, "A", 6}};
        for (const auto& m : matriculas)
            db::exec(db,
                     u("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, PeriodoLetivoValidade, "
                       "CodAtividadeEnsino, CodTurma, NrSeqTurma, NrSeqAlunoCursoPG, "
                       "TipoRelacao) VALUES (:P, :Per, :A, :T, 1, 1, :R)"),
                     {{u("P"), m.pessoa},
                      {u("Per"), m.periodo},
                      {u("A"), m.atividade},
                      {u("T"), QLatin1String(m.turma)},
                      {u("R"), m.relacao}});
    }

    QWidget* abreTodos()
    {
        QWidget* j = abre("ActionAlunosMatriculados");
        filho<QRadioButton>(j, "RBTodos")->click();
        escolhe(j, "ComboEdit2Botao", "CodPeriodoLetivo", 2023022);
        return j;
    }

    static QStringList linhas(const report::Document& doc)
    {
        return textos(doc, {u("QRExprCurso"), u("QRDBTextNomePessoa"), u("QRDBTextTurma")});
    }
};

TEST_F(AlunosMatriculadosTest, APagePerCourseAndLevelWithTheSeatOccupyingClasses)
{
    QWidget* j = abreTodos();
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(doc->title, u("Alunos Matriculados em Atividades de Ensino em 2023/2 - Segundo "
                            "Semestre"));
    // Units by name; in a unit the levels descending.
    EXPECT_EQ(linhas(*doc),
              QStringList({u("Física - Mestrado"), u("Carla Dias"), u("A - Mecânica"), u("--"),
                           u("Música - Mestrado"), u("Ana Souza"), u("A - Harmonia"),
                           u("B - Contraponto - Fuga"), u("--"), u("Música Doutorado - Doutorado"),
                           u("Bruno Lima"), u("A - Harmonia")}));
    testsupport::ExpectGolden(*doc, u("alunosmatriculados"));
}

TEST_F(AlunosMatriculadosTest, WithoutClassesOnlyTheStudentLines)
{
    QWidget* j = abreTodos();
    filho<QRadioButton>(j, "RadioGroup2Nao")->click();
    // Printing asks for a printer and makes no preview.
    EXPECT_FALSE(visualiza(j, "BitBtn1"));
    EXPECT_EQ(impressao->requests().size(), 1);
    const std::optional<report::Document> visto = visualiza(j, "BVisualizar");
    ASSERT_TRUE(visto);
    EXPECT_EQ(textos(*visto, {u("QRDBTextNomePessoa"), u("QRDBTextTurma")}),
              QStringList({u("Carla Dias"), u("--"), u("Ana Souza"), u("--"), u("Bruno Lima")}));
}

TEST_F(AlunosMatriculadosTest, EveryScopeNeedsItsPickAndThePeriod)
{
    QWidget* j = abre("ActionAlunosMatriculados");
    // A student with a period chosen in an earlier window still needs one.
    filho<QRadioButton>(j, "RBAluno")->click();
    escolheBuscando(j, "ComboEdit1Botao", u("Ana"), "CodPessoa", 601);
    clica(j, "BVisualizar");
    EXPECT_EQ(novasMensagens(), QStringList({u("Período Letvio deve ser preenchido!")}));
    escolhe(j, "ComboEdit2Botao", "CodPeriodoLetivo", 2023022);
    filho<QRadioButton>(j, "RBCurso")->click();
    clica(j, "BVisualizar");
    EXPECT_EQ(novasMensagens(), QStringList({u("Deve selecionar um Curso!")}));
    clica(j, "ComboEdit2Botao");
    EXPECT_EQ(novasMensagens(), QStringList({u("Selecione o curso antes!")}));
    filho<QRadioButton>(j, "RBAluno")->click();
    escolheBuscando(j, "ComboEdit1Botao", u("Ana"), "CodPessoa", 601);
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc);
    EXPECT_EQ(textos(*doc, {u("QRDBTextNomePessoa")}), QStringList({u("Ana Souza")}));
    EXPECT_TRUE(previews().size() == 1);
}

TEST_F(AlunosMatriculadosTest, ARestrictedUsersAllIsHisUnits)
{
    direitos({{210, "pg0225"}, {200, "pg0099"}});
    QWidget* j = abreTodos();
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc);
    EXPECT_EQ(textos(*doc, {u("QRDBTextNomePessoa")}), QStringList({u("Carla Dias")}));
}

TEST_F(AlunosMatriculadosTest, AFailedRequestLeavesBothButtonsOn)
{
    QWidget* j = abreTodos();
    exec(u("ALTER TABLE NIVELCURSOPG RENAME TO NIVELCURSOPG_FORA"));
    EXPECT_FALSE(visualiza(j, "BVisualizar"));
    EXPECT_EQ(novasMensagens().size(), 1);
    EXPECT_TRUE(filho<QAbstractButton>(j, "BVisualizar")->isEnabled());
    EXPECT_TRUE(filho<QAbstractButton>(j, "BitBtn1")->isEnabled());
}

} // namespace
