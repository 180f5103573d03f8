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

using alunosstricto::u8;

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
    // Rows go in from the top down: units and programs, then types, periods and activities, then
    // courses, people and enrolments. The base class must run first, since it provides the
    // database and the main window.
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        relalunos::RegistraJanelas(*principal);
        using testsupport::insere;
        // Inserted before the programs because each of them names unit 1 as its superior.
        insere(db, testsupport::Unidade{.codigo = 1, .nome = u8("Universidade")});
        for (const auto& [orgao, nome, sigla] :
             {std::tuple{200, "Programa de Música", "PPGMUS"},
              std::tuple{210, "Programa de Física", "PPGFIS"},
              std::tuple{220, "Programa de Química", "PPGQUI"}}) {
            insere(db, testsupport::Unidade{
                           .codigo = orgao, .nome = u8(nome), .superior = 1, .sigla = u8(sigla)});
            // A program's code is its unit's divided by ten, so 200, 210 and 220 give 20, 21 and
            // 22. The courses below repeat the division to find their program, so the two must
            // change together.
            insere(db, testsupport::Programa{.codigo = orgao / 10, .orgao = orgao});
        }
        // Order matters in this list and before it: the UPDATE sets the current period on the
        // programs that already exist, so it has to follow the loop above. The doubled apostrophe
        // is SQL's escape, and the stored name has a single one.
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
            exec(u8(sql));
        const struct
        {
            int codigo, nivel, orgao;
            const char* nome;
        } cursos[] = {{20, 2, 200, "Mestrado em Música"},  {24, 1, 200, "Doutorado em Música"},
                      {21, 2, 210, "Mestrado em Física"},  {22, 1, 210, "Doutorado em Física"},
                      {23, 2, 220, "Mestrado em Química"}, {10, 2, 1, "Curso da Universidade"}};
        // For the course of the university itself the division gives 1 / 10 = 0, a code no program
        // has. That makes Davi a student without a program, whom the first report has to leave
        // out.
        for (const auto& c : cursos)
            insere(db, testsupport::Curso{.codigo = c.codigo,
                                          .nome = u8(c.nome),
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
            insere(db, testsupport::Pessoa{.codigo = a.pessoa, .nome = u8(a.nome)});
            // Each person gets exactly one course link, numbered 1, and the enrolments below refer
            // to it by that number.
            exec(u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                    "DataIngresso) VALUES (:P, 1, :C, '2022-03-01')"),
                 {{u8("P"), a.pessoa}, {u8("C"), a.curso}});
        }
        // A missing grade is stored in three ways: NULL for Ana in Contraponto, a blank for Carla
        // in Mecânica and an empty string for Fábio in Orgânica. Only Ana's row also lacks the
        // attendance. Keep all three, as the reports must print them alike.
        exec(u8("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, PeriodoLetivoValidade, "
                "CodAtividadeEnsino, CodTurma, NrSeqTurma, NrSeqAlunoCursoPG, TipoRelacao, "
                "Conceito, Frequencia) VALUES "
                "(701, 2023022, 1, 'A', 1, 1, 2, 'A', 90), (701, 2023022, 2, 'A', 1, 1, 6, NULL, "
                "NULL), (702, 2024012, 1, 'A', 1, 1, 2, 'B', 85), (704, 2024012, 1, 'A', 1, 1, 2, "
                "'A', 95), (705, 2024012, 1, 'A', 1, 1, 2, 'A', 95), (703, 2024012, 3, 'A', 1, 1, "
                "2, ' ', 80), (703, 2024012, 4, 'A', 1, 1, 2, 'A', 90), (706, 2023022, 4, 'A', 1, "
                "1, 2, '', 75), (707, 2024012, 3, 'A', 1, 1, 2, 'B', 88)"));
    }

    // Inside the call db is both the namespace and the fixture's database. The qualified name
    // picks the namespace, and it also keeps this method from calling itself.
    void exec(const QString& sql, const db::Params& p = {}) { db::exec(db, sql, p); }

    // Like textos but for several controls at once, in reading order, so that a student, the
    // activities and the grades can be compared as one sequence.
    static QStringList linhas(const report::Document& doc, const QStringList& nomes)
    {
        QStringList out;
        for (const report::Page& p : doc.pages) {
            // The marker depends on what was collected so far and not on the page number: leading
            // pages without any of the named controls add none, while a later page without them
            // still does.
            if (!out.isEmpty())
                out << u8("--");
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
    // Ana's activities come by name, Contraponto before Harmonia, and the subtitle is the one
    // stored for that class in 2023/2. An attendance of 90 prints as 90,00. Davi also took
    // Harmonia but is absent, and no page marker appears because everything fits one page.
    EXPECT_EQ(linhas(*doc, {u8("QRDBTextNomePessoa"), u8("QRExprPrograma"), u8("QRDBTextAtividade"),
                            u8("QRDBTextConceito"), u8("QRExprFrequencia")}),
              QStringList({u8("Ana Souza"), u8("Programa de Física  -  Mestrado"),
                           u8("Contraponto - Fuga"), u8("-x-"), u8("-x-"), u8("Harmonia"), u8("A"),
                           u8("90,00"), u8("Bruno Lima"), u8("Programa de Química  -  Mestrado"),
                           u8("Harmonia"), u8("B"), u8("85,00"), u8("Eva Melo"),
                           u8("Programa de Física  -  Doutorado"), u8("Harmonia"), u8("A"),
                           u8("95,00")}));
    testsupport::ExpectGolden(*doc, u8("aluno_outro_programa"));

    // The origin narrows to one program's students.
    filho<QCheckBox>(j, "CBProgramaOrigem")->click();
    // Receives the codes that the search offers, so the test checks the choices and not just the
    // one it takes.
    QStringList origens;
    escolhe(j, "EditProgramaOrigemBotao", "CodOrgao", 220, nullptr, &origens);
    // Neither the chosen program, 200, nor the university, 1, is offered as an origin.
    EXPECT_EQ(origens, QStringList({u8("210"), u8("220")}));
    const std::optional<report::Document> quimica = visualiza(j, "BitBtn1");
    ASSERT_TRUE(quimica);
    EXPECT_EQ(textos(*quimica, u8("QRDBTextNomePessoa")), QStringList({u8("Bruno Lima")}));
}

// A page per level; a blank or empty grade reads "-x-".
TEST_F(OutroProgramaTest, ProgramsStudentsInOtherProgramsPagePerLevel)
{
    QWidget* j = abre("ActionRelAlunoEmOutroProg");
    escolhe(j, "EditProgramaBotao", "CodOrgao", 200);
    const std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    // Gil's level comes first and fills a page of its own, then the marker, then the other level.
    // Carla's blank grade and Fábio's empty one both print as -x-, while her A in Orgânica shows
    // that real grades pass unchanged.
    EXPECT_EQ(linhas(*doc, {u8("QRDBTextNivel"), u8("QRDBTextNomePessoa"), u8("QRDBTextAtividade"),
                            u8("QRDBTextConceito"), u8("QRDBTextNomeOrgao")}),
              QStringList({u8("Doutorado"), u8("Gil Rocha"), u8("Mecânica"), u8("B"),
                           u8("Programa de Física"), u8("--"), u8("Mestrado"), u8("Carla Dias"),
                           u8("Mecânica"), u8("-x-"), u8("Programa de Física"), u8("Orgânica"),
                           u8("A"), u8("Programa de Química"), u8("Fábio Cruz"), u8("Orgânica"),
                           u8("-x-"), u8("Programa de Química")}));
    testsupport::ExpectGolden(*doc, u8("aluno_em_outro_programa"));

    // The year narrows to its periods.
    filho<QCheckBox>(j, "CheckBox1")->click();
    // Selects the entry with this text, so the year must be among those the window lists.
    filho<QComboBox>(j, "CBAno")->setCurrentText(u8("2023"));
    const std::optional<report::Document> ano = visualiza(j, "BitBtn1");
    ASSERT_TRUE(ano);
    // Fábio's Orgânica in 2023/2 is the only enrolment of Música's students elsewhere in that
    // year; those of Carla and Gil are in 2024/1.
    EXPECT_EQ(textos(*ano, u8("QRDBTextNomePessoa")), QStringList({u8("Fábio Cruz")}));
}

// The picks need a program; a new program clears them but not the year;
// the period type's name, apostrophe and all, lists its periods.
TEST_F(OutroProgramaTest, PicksNeedAProgramAndAnotherProgramClearsThemButNotTheYear)
{
    QWidget* j = abre("ActionRelAlunoEmOutroProg");
    // The three boxes are ticked first because a disabled button ignores click(), and then no
    // message would be raised for it.
    filho<QCheckBox>(j, "CBPeriodo")->click();
    filho<QCheckBox>(j, "CBProgramaDestino")->click();
    filho<QCheckBox>(j, "CBSituacao")->click();
    for (const char* botao : {"EditAlunoBotao", "EditPeriodoBotao", "EditProgramaDestinoBotao",
                              "EditSituacaoBotao", "BitBtn1"})
        filho<QAbstractButton>(j, botao)->click();
    // Five clicks give five messages in click order, the last one from the preview. The second
    // differs from its neighbours in a small letter, so the texts cannot be folded into one
    // constant.
    EXPECT_EQ(novasMensagens(), QStringList({u8("Deve selecionar um Programa antes."),
                                             u8("Deve selecionar um programa antes."),
                                             u8("Deve selecionar um Programa antes."),
                                             u8("Deve selecionar um Programa antes."),
                                             u8("Precisa selecionar um programa.")}));
    escolhe(j, "EditProgramaBotao", "CodOrgao", 200);
    escolhe(j, "EditAlunoBotao", "CodPessoa", 703);
    QStringList periodos;
    escolhe(j, "EditPeriodoBotao", "CodPeriodoLetivo", 2024012, nullptr, &periodos);
    // The later period comes first, and 2025011 is missing because it belongs to the other period
    // type.
    EXPECT_EQ(periodos, QStringList({u8("2024012"), u8("2023022")}));
    // The label is built from the year and the order within it, so 2024012 shows as 2024/1, and
    // the apostrophe appears once, as stored.
    EXPECT_EQ(filho<QLineEdit>(j, "EditPeriodo")->text(), u8("2024/1  -  Semestre d'Inverno"));
    escolhe(j, "EditProgramaDestinoBotao", "CodOrgao", 210);
    escolhe(j, "EditSituacaoBotao", "TipoRelacao", 2);
    filho<QCheckBox>(j, "CheckBox1")->click();
    filho<QComboBox>(j, "CBAno")->setCurrentText(u8("2024"));
    const std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc);
    // Carla has two activities in 2024/1, both with situation 2. The destination 210 is what
    // removes Orgânica, which belongs to 220, and leaves Mecânica.
    EXPECT_EQ(textos(*doc, u8("QRDBTextAtividade")), QStringList({u8("Mecânica")}));

    // Everything chosen so far belongs to Música; the change of program happens in the same
    // window, with all the picks still filled in.
    escolhe(j, "EditProgramaBotao", "CodOrgao", 210);
    for (const char* edit : {"EditAluno", "EditPeriodo", "EditProgramaDestino", "EditSituacao"})
        EXPECT_TRUE(filho<QLineEdit>(j, edit)->text().isEmpty()) << edit;
    EXPECT_EQ(filho<QComboBox>(j, "CBAno")->currentText(), u8("2024"));
    // Física's students elsewhere in 2024: Eva only.
    const std::optional<report::Document> fisica = visualiza(j, "BitBtn1");
    ASSERT_TRUE(fisica);
    // This also proves that the cleared picks stopped filtering: student 703 or destination 210
    // would have excluded Eva, who took Harmonia in unit 200. Ana is left out by the year that was
    // kept, since both her enrolments are from 2023.
    EXPECT_EQ(textos(*fisica, u8("QRDBTextNomePessoa")), QStringList({u8("Eva Melo")}));
}

} // namespace
