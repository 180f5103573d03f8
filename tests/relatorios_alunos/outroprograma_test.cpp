// The class enrolments across programs, through the two windows: the
// students of other programs in the program's activities, and the
// program's students in other programs' activities.
#include "relatorios/alunos/janelas.h"
#include "tests/relatorios_alunos/alunosstricto.h"
#include "tests/support/construtores.h"
#include "tests/support/janelarelatorio.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

using alunosstricto::u;

// Música (200), Física (210) and Química (220), programs of the university
// (1). Música offers Harmonia and Contraponto ("Fuga" in 2023/2), Física
// Mecânica, Química Orgânica. Ana (Física, Mestrado) took Harmonia and
// Contraponto without grade, Bruno (Química) and Eva (Física, Doutorado)
// Harmonia, Davi (a course of the university itself) Harmonia; Música's
// Carla took Mecânica with a blank grade and Orgânica, Fábio Orgânica with
// an empty grade, Gil (Doutorado) Mecânica. The period type has an
// apostrophe in its name.
class OutroProgramaTest : public janelatest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        relalunos::RegistraJanelas(*principal);
        using testsupport::insere;
        insere(db, testsupport::Unidade{.codigo = 1, .nome = u("Universidade")});
        for (const auto& [orgao, nome, sigla] :
             {std::tuple{200, "Programa de Música", "PPGMUS"},
              std::tuple{210, "Programa de Física", "PPGFIS"},
              std::tuple{220, "Programa de Química", "PPGQUI"}}) {
            insere(db, testsupport::Unidade{
                           .codigo = orgao, .nome = u(nome), .superior = 1, .sigla = u(sigla)});
            insere(db, testsupport::Programa{.codigo = orgao / 10, .orgao = orgao});
        }
        for (const char* sql :
             {"INSERT INTO TIPOPERIODO (CodTipoPeriodo, SiglaPeriodo, OrdemPeriodo, "
              "DenominacaoTipoPeriodo) VALUES (1, 'S', 1, 'Semestre d''Inverno'), (2, 'T', 1, "
              "'Trimestre')",
              "INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
              "OrdemPeriodo, CodTipoPeriodo) VALUES (2023022, 2023, 'S', 2, 1), (2024012, 2024, "
              "'S', 1, 1), (2025011, 2025, 'T', 1, 2)",
              "UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 2024012",
              "INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG) "
              "VALUES (1, 'Doutorado', 'S'), (2, 'Mestrado', 'S')",
              "INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao, IndicadorOcupaVaga) "
              "VALUES (6, 'Matriculado', 'S'), (2, 'Aprovado', 'S')",
              "INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, "
              "NrCreditosVigente, CodOrgao) VALUES (1, 'Harmonia', 2, 200), (2, 'Contraponto', 4, "
              "200), (3, 'Mecânica', 3, 210), (4, 'Orgânica', 4, 220)",
              "INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
              "PeriodoLetivoValidade, SubTitulo) VALUES (2, 'A', 1, 2023022, 'Fuga')"})
            exec(u(sql));
        const struct
        {
            int codigo, nivel, orgao;
            const char* nome;
        } cursos[] = {{20, 2, 200, "Mestrado em Música"},  {24, 1, 200, "Doutorado em Música"},
                      {21, 2, 210, "Mestrado em Física"},  {22, 1, 210, "Doutorado em Física"},
                      {23, 2, 220, "Mestrado em Química"}, {10, 2, 1, "Curso da Universidade"}};
        for (const auto& c : cursos)
            insere(db, testsupport::Curso{.codigo = c.codigo,
                                          .nome = u(c.nome),
                                          .programa = c.orgao / 10,
                                          .nivel = c.nivel,
                                          .orgao = c.orgao});
        const struct
        {
            int pessoa;
            const char* nome;
            int curso;
        } alunos[] = {{701, "Ana Souza", 21}, {702, "Bruno Lima", 23}, {703, "Carla Dias", 20},
                      {704, "Davi Reis", 10}, {705, "Eva Melo", 22},   {706, "Fábio Cruz", 20},
                      {707, "Gil Rocha", 24}};
        for (const auto& a : alunos) {
            insere(db, testsupport::Pessoa{.codigo = a.pessoa, .nome = u(a.nome)});
            exec(u("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                   "DataIngresso) VALUES (:P, 1, :C, '2022-03-01')"),
                 {{u("P"), a.pessoa}, {u("C"), a.curso}});
        }
        exec(u("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, PeriodoLetivoValidade, "
               "CodAtividadeEnsino, CodTurma, NrSeqTurma, NrSeqAlunoCursoPG, TipoRelacao, "
               "Conceito, Frequencia) VALUES "
               "(701, 2023022, 1, 'A', 1, 1, 2, 'A', 90), (701, 2023022, 2, 'A', 1, 1, 6, NULL, "
               "NULL), (702, 2024012, 1, 'A', 1, 1, 2, 'B', 85), (704, 2024012, 1, 'A', 1, 1, 2, "
               "'A', 95), (705, 2024012, 1, 'A', 1, 1, 2, 'A', 95), (703, 2024012, 3, 'A', 1, 1, "
               "2, ' ', 80), (703, 2024012, 4, 'A', 1, 1, 2, 'A', 90), (706, 2023022, 4, 'A', 1, "
               "1, 2, '', 75), (707, 2024012, 3, 'A', 1, 1, 2, 'B', 88)"));
    }

    void exec(const QString& sql, const db::Params& p = {}) { db::exec(db, sql, p); }

    static QStringList linhas(const report::Document& doc, const QStringList& nomes)
    {
        QStringList out;
        for (const report::Page& p : doc.pages) {
            if (!out.isEmpty())
                out << u("--");
            for (const report::Item* i : report::textInReadingOrder(p))
                if (nomes.contains(i->name))
                    out << i->text;
        }
        return out;
    }
};

// Other programs' students, never of the university's own courses; a
// missing grade and attendance read "-x-".
TEST_F(OutroProgramaTest, OtherProgramsStudentsInTheProgramsActivities)
{
    QWidget* j = abre("ActionRelAlunoOutro");
    escolhe(j, "EditProgramaBotao", "CodOrgao", 200);
    const std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(
        linhas(*doc, {u("QRDBTextNomePessoa"), u("QRExprPrograma"), u("QRDBTextAtividade"),
                      u("QRDBTextConceito"), u("QRExprFrequencia")}),
        QStringList({u("Ana Souza"), u("Programa de Física  -  Mestrado"), u("Contraponto - Fuga"),
                     u("-x-"), u("-x-"), u("Harmonia"), u("A"), u("90,00"), u("Bruno Lima"),
                     u("Programa de Química  -  Mestrado"), u("Harmonia"), u("B"), u("85,00"),
                     u("Eva Melo"), u("Programa de Física  -  Doutorado"), u("Harmonia"), u("A"),
                     u("95,00")}));
    testsupport::ExpectGolden(*doc, u("aluno_outro_programa"));

    // The origin narrows to one program's students.
    filho<QCheckBox>(j, "CBProgramaOrigem")->click();
    QStringList origens;
    escolhe(j, "EditProgramaOrigemBotao", "CodOrgao", 220, nullptr, &origens);
    EXPECT_EQ(origens, QStringList({u("210"), u("220")}));
    const std::optional<report::Document> quimica = visualiza(j, "BitBtn1");
    ASSERT_TRUE(quimica);
    EXPECT_EQ(textos(*quimica, u("QRDBTextNomePessoa")), QStringList({u("Bruno Lima")}));
}

// A page per level; a blank or empty grade reads "-x-".
TEST_F(OutroProgramaTest, ProgramsStudentsInOtherProgramsPagePerLevel)
{
    QWidget* j = abre("ActionRelAlunoEmOutroProg");
    escolhe(j, "EditProgramaBotao", "CodOrgao", 200);
    const std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(
        linhas(*doc, {u("QRDBTextNivel"), u("QRDBTextNomePessoa"), u("QRDBTextAtividade"),
                      u("QRDBTextConceito"), u("QRDBTextNomeOrgao")}),
        QStringList({u("Doutorado"), u("Gil Rocha"), u("Mecânica"), u("B"), u("Programa de Física"),
                     u("--"), u("Mestrado"), u("Carla Dias"), u("Mecânica"), u("-x-"),
                     u("Programa de Física"), u("Orgânica"), u("A"), u("Programa de Química"),
                     u("Fábio Cruz"), u("Orgânica"), u("-x-"), u("Programa de Química")}));
    testsupport::ExpectGolden(*doc, u("aluno_em_outro_programa"));

    // The year narrows to its periods.
    filho<QCheckBox>(j, "CheckBox1")->click();
    filho<QComboBox>(j, "CBAno")->setCurrentText(u("2023"));
    const std::optional<report::Document> ano = visualiza(j, "BitBtn1");
    ASSERT_TRUE(ano);
    EXPECT_EQ(textos(*ano, u("QRDBTextNomePessoa")), QStringList({u("Fábio Cruz")}));
}

// The picks need a program; a new program clears them but not the year;
// the period type's name, apostrophe and all, lists its periods.
TEST_F(OutroProgramaTest, PicksNeedAProgramAndAnotherProgramClearsThemButNotTheYear)
{
    QWidget* j = abre("ActionRelAlunoEmOutroProg");
    filho<QCheckBox>(j, "CBPeriodo")->click();
    filho<QCheckBox>(j, "CBProgramaDestino")->click();
    filho<QCheckBox>(j, "CBSituacao")->click();
    for (const char* botao : {"EditAlunoBotao", "EditPeriodoBotao", "EditProgramaDestinoBotao",
                              "EditSituacaoBotao", "BitBtn1"})
        filho<QAbstractButton>(j, botao)->click();
    EXPECT_EQ(novasMensagens(),
              QStringList(
                  {u("Deve selecionar um Programa antes."), u("Deve selecionar um programa antes."),
                   u("Deve selecionar um Programa antes."), u("Deve selecionar um Programa antes."),
                   u("Precisa selecionar um programa.")}));
    escolhe(j, "EditProgramaBotao", "CodOrgao", 200);
    escolhe(j, "EditAlunoBotao", "CodPessoa", 703);
    QStringList periodos;
    escolhe(j, "EditPeriodoBotao", "CodPeriodoLetivo", 2024012, nullptr, &periodos);
    EXPECT_EQ(periodos, QStringList({u("2024012"), u("2023022")}));
    EXPECT_EQ(filho<QLineEdit>(j, "EditPeriodo")->text(), u("2024/1  -  Semestre d'Inverno"));
    escolhe(j, "EditProgramaDestinoBotao", "CodOrgao", 210);
    escolhe(j, "EditSituacaoBotao", "TipoRelacao", 2);
    filho<QCheckBox>(j, "CheckBox1")->click();
    filho<QComboBox>(j, "CBAno")->setCurrentText(u("2024"));
    const std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc);
    EXPECT_EQ(textos(*doc, u("QRDBTextAtividade")), QStringList({u("Mecânica")}));

    escolhe(j, "EditProgramaBotao", "CodOrgao", 210);
    for (const char* edit : {"EditAluno", "EditPeriodo", "EditProgramaDestino", "EditSituacao"})
        EXPECT_TRUE(filho<QLineEdit>(j, edit)->text().isEmpty()) << edit;
    EXPECT_EQ(filho<QComboBox>(j, "CBAno")->currentText(), u("2024"));
    // Física's students elsewhere in 2024: Eva only.
    const std::optional<report::Document> fisica = visualiza(j, "BitBtn1");
    ASSERT_TRUE(fisica);
    EXPECT_EQ(textos(*fisica, u("QRDBTextNomePessoa")), QStringList({u("Eva Melo")}));
}

} // namespace
