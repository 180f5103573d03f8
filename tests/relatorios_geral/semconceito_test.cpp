// "Disciplinas com Alunos sem Conceito": classes with relation-1 enrolments
// by program and course, the class headings, the period, what the pickers
// offer, whom a restricted user sees and the shading across runs.
#include "relatorios/geral/formsemconceito.h"
#include "relatorios/geral/qrsemconceito.h"
#include "tests/relatorios_geral/fundos.h"
#include "tests/relatorios_geral/textos.h"
#include "tests/support/construtores.h"
#include "tests/support/janelarelatorio.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using relgeraltest::u8;

// Tests of the window and of the report class over one small set of data: two programs, three
// courses and seven students with one class enrolment each. The relation and the period of those
// enrolments decide what is printed and what the pickers offer, so changing one of them can affect
// several tests.
class SemConceitoTest : public janelatest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        // The inherited set-up runs first, since the rest uses db and principal from the base
        // class.
        JanelaRelatorioTest::SetUp();
        using testsupport::insere;
        insere(db, testsupport::Unidade{.codigo = 40,
                                        .nome = u8("Pós-Graduação em Física"),
                                        .nomeDeConsulta = true});
        insere(db, testsupport::Unidade{.codigo = 50,
                                        .nome = u8("Pós-Graduação em Química"),
                                        .nomeDeConsulta = true});
        // Program codes 1 and 2 differ from organ codes 40 and 50, so a query that mixes the two
        // finds nothing or the wrong rows.
        insere(db, testsupport::Programa{.codigo = 1, .orgao = 40});
        insere(db, testsupport::Programa{.codigo = 2, .orgao = 50});
        exec(u8("INSERT INTO TIPOPERIODO (CodTipoPeriodo, SiglaPeriodo, OrdemPeriodo, "
                "DenominacaoTipoPeriodo) VALUES (1, 'S', 1, 'Semestral')"));
        exec(u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
                "OrdemPeriodo, CodTipoPeriodo) VALUES (20241, 2024, 'S', 1, 1), "
                "(20242, 2024, 'S', 2, 1)"));
        exec(u8("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 20241"));
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                "AmbitoNivelCursoPG) VALUES (1, 'Doutorado', 'S'), (2, 'Mestrado', 'S')"));
        // Courses 400 and 401 have the same name and program and differ by level, so their
        // headings can be told apart only by "Mestrado" and "Doutorado".
        insere(db,
               testsupport::Curso{
                   .codigo = 400, .nome = u8("Física"), .programa = 1, .nivel = 2, .orgao = 40});
        insere(db,
               testsupport::Curso{
                   .codigo = 401, .nome = u8("Física"), .programa = 1, .nivel = 1, .orgao = 40});
        insere(db,
               testsupport::Curso{
                   .codigo = 500, .nome = u8("Química"), .programa = 2, .nivel = 2, .orgao = 50});
        exec(u8("INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao) VALUES "
                "(1, 'Matriculado'), (6, 'Pré-matrícula')"));
        exec(u8("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, CodOrgao) "
                "VALUES (900, 'Mecânica Quântica', 40), (901, 'Óptica', 40)"));
        // The one class with a subtitle. Its heading becomes "Óptica - Lasers      Turma: A",
        // while a class without one reads "Mecânica Quântica - Turma: A".
        exec(u8("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                "PeriodoLetivoValidade, SubTitulo) VALUES (901, 'A', 1, 20241, 'Lasers')"));
        // The doctorate has relation-1 rows only, and only in the first period.
        matricula(2001, u8("Ana Bastos"), 401, 900, "A", 20241, 1);
        matricula(2002, u8("Bruno Campos"), 400, 901, "A", 20241, 1);
        // The single enrolment in 20242. Choosing that period must leave course 400 and drop 401.
        matricula(2003, u8("Carla Duarte"), 400, 900, "A", 20242, 1);
        // Relation 6 is not printed, but it puts a course in the picker: this row does so for 400
        // and Fábio's for 500. Course 401 has no such row.
        matricula(2004, u8("Diego Esteves"), 400, 900, "A", 20241, 6);
        matricula(2005, u8("Elisa Farias"), 500, 900, "B", 20241, 1);
        matricula(2006, u8("Fábio Gomes"), 500, 900, "B", 20241, 6);
        matricula(2007, u8("Gabriela Horta"), 500, 900, "B", 20241, 1);
        // The tests open the window by the name of its action, so it is registered on the main
        // window before they start.
        relgeral::RegistraDisciplinaAlunoSemConceito(*principal);
    }

    // Adds the person, the enrolment in the course and the enrolment in the class. Both enrolments
    // use sequence 1, which ties the class to the course given here. Each call needs a new person
    // code because the person is inserted too.
    void matricula(int pessoa, const QString& nome, int curso, int atividade, const char* turma,
                   int periodo, int relacao)
    {
        testsupport::insere(db, testsupport::Pessoa{.codigo = pessoa, .nome = nome});
        db::exec(db,
                 QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "CodCurso) VALUES (:P, 1, :C)"),
                 {{QStringLiteral("P"), pessoa}, {QStringLiteral("C"), curso}});
        db::exec(db,
                 QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                "NrSeqAlunoCursoPG, TipoRelacao) VALUES (:P, :L, :A, :T, 1, 1, "
                                ":R)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("L"), periodo},
                  {QStringLiteral("A"), atividade},
                  {QStringLiteral("T"), QLatin1String(turma)},
                  {QStringLiteral("R"), relacao}});
    }

    void clica(QWidget* j, const char* nome) { filho<QAbstractButton>(j, nome)->click(); }

    static QStringList cursos(const report::Document& doc)
    {
        // removeDuplicates keeps the first of equal texts, so the result is the courses in printed
        // order even where a heading is repeated.
        QStringList c = textos(doc, QStringLiteral("QRDBTextCurso"));
        c.removeDuplicates();
        return c;
    }
};

TEST_F(SemConceitoTest, AllProgramsWithTheirClassesAndASecondRunContinuesTheShading)
{
    QWidget* j = abre("ActionDisciplinaAlunoSemConceito");
    clica(j, "RadioGroup1Todos");
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc.has_value());
    // One heading per course and class: the first "Turma: A" is Ana's in the doctorate, the second
    // Carla's in the master's. Elisa and Gabriela share the heading of class B. Diego and Fábio,
    // with relation 6, add no line.
    EXPECT_EQ(
        textos(*doc, QStringLiteral("QRDBTextDisciplina")),
        (QStringList{u8("Mecânica Quântica - Turma: A"), u8("Mecânica Quântica - Turma: A"),
                     u8("Óptica - Lasers      Turma: A"), u8("Mecânica Quântica - Turma: B")}));
    // The doctorate cannot be picked but is reported.
    EXPECT_EQ(cursos(*doc), (QStringList{u8("Física - Doutorado"), u8("Física - Mestrado"),
                                         u8("Química - Mestrado")}));
    // One page for each of the three courses.
    EXPECT_EQ(doc->pageCount(), 3);

    // Four headings and five lines: the next run starts on the other colour.
    const std::optional<report::Document> outro = visualiza(j, "BVisualizar");
    ASSERT_TRUE(outro.has_value());
    // With two alternating colours, nine steps change the parity: the second run begins at the
    // tenth step, so each line gets the opposite colour of the same line in the first run.
    const QList<QColor> a = fundostest::fundos(*doc), b = fundostest::fundos(*outro);
    ASSERT_EQ(a.size(), 5);
    ASSERT_EQ(b.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(a[i], b[i]) << i;
}

TEST_F(SemConceitoTest, GoldenOfACourseWithASubtitledClass)
{
    // The counter is static and keeps its value between reports. Without the reset the golden's
    // shading would depend on the tests run before it in the same process.
    relgeral::TQRDisciplinaAlunoSemConceito::ContadorSombra = 0;
    relgeral::TQRDisciplinaAlunoSemConceito rel(db);
    // Built without the window and with just the course set, so no period is asked for.
    ASSERT_TRUE(rel.MontaRelatorio({.curso = 400}));
    testsupport::ExpectGolden(rel, QStringLiteral("sem_conceito"));
}

TEST_F(SemConceitoTest, MissingChoicesHaveTheirMessages)
{
    QWidget* j = abre("ActionDisciplinaAlunoSemConceito");
    // The window opens in the scope of one course. Its period button therefore asks for a course
    // first.
    clica(j, "ComboEdit2Button");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Selecione o curso antes!")});
    EXPECT_FALSE(visualiza(j, "BVisualizar").has_value());
    // Holds the second message alone, so each call gives what was said since the one before. The
    // checks have to follow their clicks directly.
    EXPECT_EQ(novasMensagens(), QStringList{u8("Deve selecionar um Curso!")});
    clica(j, "RadioGroup1Programa");
    clica(j, "ComboEdit2Button");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Selecione o programa antes!")});
    EXPECT_FALSE(visualiza(j, "BVisualizar").has_value());
    EXPECT_EQ(novasMensagens(), QStringList{u8("Deve selecionar um Programa!")});
    // A refused print must leave the button ready for another try.
    EXPECT_TRUE(filho<QAbstractButton>(j, "BVisualizar")->isEnabled());
}

TEST_F(SemConceitoTest, APeriodLeavesOutCoursesWithRowsOnlyInOthers)
{
    QWidget* j = abre("ActionDisciplinaAlunoSemConceito");
    clica(j, "RadioGroup1Programa");
    escolhe(j, "ComboEdit1Button", "CodPrograma", 1);
    // The field shows the organ's name in capitals, accented letters included, although it is
    // stored in mixed case.
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit1")->text(), u8("PÓS-GRADUAÇÃO EM FÍSICA"));
    QStringList periodos;
    escolhe(j, "ComboEdit2Button", "CodPeriodoLetivo", 20242, nullptr, &periodos);
    // The newest period comes first.
    EXPECT_EQ(periodos, (QStringList{QStringLiteral("20242"), QStringLiteral("20241")}));
    std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc.has_value());
    // Carla's row is the one in 20242. Ana's is in 20241, so the doctorate disappears.
    EXPECT_EQ(cursos(*doc), QStringList{u8("Física - Mestrado")});

    // Clears the period but keeps the program, so the next run covers both periods of Física.
    clica(j, "SpeedButton1");
    EXPECT_TRUE(filho<QLineEdit>(j, "ComboEdit2")->text().isEmpty());
    doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(cursos(*doc), (QStringList{u8("Física - Doutorado"), u8("Física - Mestrado")}));
}

TEST_F(SemConceitoTest, ThePickersOfferRelationSixAndTheRightsKeepTodosToTheUsersPrograms)
{
    QWidget* j = abre("ActionDisciplinaAlunoSemConceito");
    QStringList oferecidos;
    escolhe(j, "ComboEdit1Button", "CodCurso", 400, nullptr, &oferecidos);
    // 401 is missing from the offer although the report on all programs prints it.
    EXPECT_EQ(oferecidos, (QStringList{QStringLiteral("400"), QStringLiteral("500")}));
    // The scope changes; the pick stays.
    clica(j, "RadioGroup1Programa");
    clica(j, "RadioGroup1Curso");
    std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(cursos(*doc), QStringList{u8("Física - Mestrado")});
    frame::FechaJanela(*j);
    fechaJanelas();

    // Different rights on the two organs: the one on 50 lets its program into the report, the one
    // on 40 does not. The window is opened again afterwards, so nothing is left from the earlier
    // choices.
    direitos({{40, "pg0240"}, {50, "pg0241"}});
    j = abre("ActionDisciplinaAlunoSemConceito");
    clica(j, "RadioGroup1Todos");
    doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(cursos(*doc), QStringList{u8("Química - Mestrado")});
}

} // namespace
