// "Situação do Aluno": a program's classes of a period with their students,
// the class heading on every page, the shading over the whole report, and the
// window's three pickers.
#include "relatorios/geral/formsitalunoturma.h"
#include "relatorios/geral/relalunoturma.h"
#include "tests/relatorios_geral/fundos.h"
#include "tests/relatorios_geral/textos.h"
#include "tests/support/construtores.h"
#include "tests/support/janelarelatorio.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using relgeraltest::u8;

// Holds one small faculty in the test database: two programs, two periods, four classes in 20241
// and one in 20242. SetUp writes it afresh for each test, regular and avulso add students through
// matricula, and janela, turmas and clica drive the window and read its report. The expected lists
// and counts below all follow from these rows, so a student added here changes several tests at
// once.
class AlunoTurmaTest : public janelatest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first: db and principal are inherited from it, and everything
        // below writes to the one or registers on the other.
        JanelaRelatorioTest::SetUp();
        using testsupport::insere;
        // Unit 41 gets no Programa row, unlike 40 and 50, so the program picker must leave it out.
        // It serves only as the unit that 40 refers to, by the UPDATE below.
        insere(db, testsupport::Unidade{.codigo = 41, .nome = u8("Instituto de Física")});
        insere(db, testsupport::Unidade{.codigo = 40, .nome = u8("Pós-Graduação em Física")});
        insere(db, testsupport::Unidade{.codigo = 50, .nome = u8("Pós-Graduação em Química")});
        exec(u8("UPDATE ADMINI.ORGAO SET CodOrgaoReferencia = 41 WHERE CodOrgao = 40"));
        insere(db, testsupport::Programa{.codigo = 1, .orgao = 40});
        insere(db, testsupport::Programa{.codigo = 2, .orgao = 50});
        // Period 20242 exists to prove the filter by period: 900 A has a class in both, and Fausto
        // Gil's enrolment in the second would turn the expected 51 into 52 if it leaked into a
        // report of 20241.
        exec(u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
                "OrdemPeriodo) VALUES (20241, 2024, 'S', 1), (20242, 2024, 'S', 2)"));
        // Level 9 prints as a student without a course does: 'Esp'.
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                "AmbitoNivelCursoPG, SiglaNivelCursoPG) VALUES (2, 'Mestrado', 'S', 'ME'), "
                "(9, 'Avulso', 'S', 'Esp')"));
        // Course 400 is the default of regular(), so a student prints 'ME' unless another course
        // is passed.
        insere(db, testsupport::Curso{.codigo = 400,
                                      .nome = u8("Mestrado em Física"),
                                      .programa = 1,
                                      .nivel = 2,
                                      .orgao = 40});
        insere(db, testsupport::Curso{.codigo = 401,
                                      .nome = u8("Física Avulsa"),
                                      .programa = 1,
                                      .nivel = 9,
                                      .orgao = 40});
        // Both relations count as students of the class: Caio Prado, with relation 6, is the
        // second of the 2 expected for 900 B.
        exec(u8("INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao) VALUES "
                "(1, 'Matriculado'), (6, 'Pré-matrícula')"));
        exec(
            u8("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, "
               "SiglaAtividadeEnsino, CodOrgao, CodNivelCurso) VALUES "
               "(900, 'Mecânica Quântica', 'FIS900', 40, 2), (901, 'Ondas e Óptica', 'FIS901', 40, "
               "2), "
               "(902, 'Termodinâmica', 'FIS902', 40, 2)"));
        // The name valid from 20241 replaces the one in ATIVIDADEENSINO. With the subtitle of the
        // class row below, 902 A is headed "Termodinâmica Avançada - Gravitação A", not
        // "Termodinâmica A".
        exec(u8("INSERT INTO DISCIPLINATEMPORAL (CodAtividadeEnsino, PeriodoLetivoInicio, "
                "NomeDisciplina, CodSemanticoDisciplina) VALUES (902, 20241, "
                "'Termodinâmica Avançada', 'FIS902A')"));
        // Subtitles are NULL except for 902 A, so the other headings must show the bare activity
        // name with no dangling " - ".
        exec(u8("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                "PeriodoLetivoValidade, SubTitulo) VALUES (900, 'A', 1, 20241, NULL), "
                "(900, 'B', 1, 20241, NULL), (901, 'A', 1, 20241, NULL), "
                "(902, 'A', 1, 20241, 'Gravitação'), (900, 'A', 1, 20242, NULL)"));
        // Class 900 A runs over a page.
        for (int i = 1; i <= 51; ++i)
            regular(1000 + i, QStringLiteral("Aluno %1").arg(i, 2, 10, QLatin1Char('0')), 900, "A",
                    1);
        // With the 51 of the loop above, these calls give 2 students in 900 B, 3 in 901 A (Gil
        // Duarte comes below) and 1 in 902 A: 57 rows for 20241, the number the shading test
        // counts.
        regular(1101, u8("Bruna Teixeira"), 900, "B", 1);
        regular(1102, u8("Caio Prado"), 900, "B", 6);
        regular(1103, u8("Diana Rocha"), 901, "A", 1);
        avulso(1104, u8("Zeca Avulso"), 901, "A");
        regular(1105, u8("Eva Lopes"), 902, "A", 1);
        regular(1106, u8("Fausto Gil"), 900, "A", 1, 20242);
        // Gil's enrolment as a student of course 401 and also without a course:
        // the same row twice.
        regular(1107, u8("Gil Duarte"), 901, "A", 1, 20241, 401);
        db::exec(db, QStringLiteral("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, "
                                    "NrSeqAlunoDisciplinaPG) VALUES (1107, 1)"));
        // His single enrolment row now carries both sequence numbers, since regular() had already
        // set NrSeqAlunoCursoPG to 1. The report can reach him by either, and both ways give the
        // level 'Esp', which makes the two results identical.
        exec(u8("UPDATE HISTORICOMATRICULATURMAPG SET NrSeqAlunoDisciplinaPG = 1 "
                "WHERE CodPessoa = 1107"));
        // Needed before a test calls abre: this registers the report on the main window, and the
        // tests open it through ActionSituacaoAlunoTurma.
        relgeral::RegistraSitAlunoTurma(*principal);
    }

    // Writes one enrolment in a class whose NrSeqTurma is fixed at 1, matching the rows of
    // HISTORICOTURMA. seqCurso and seqAvulso say how the person studies: each caller gives 1 for
    // one and a null for the other, after inserting the student row that the 1 points to.
    void matricula(int pessoa, int atividade, const char* turma, int relacao, int periodo,
                   const QVariant& seqCurso, const QVariant& seqAvulso)
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                "NrSeqAlunoCursoPG, NrSeqAlunoDisciplinaPG, TipoRelacao) VALUES "
                                "(:P, :L, :A, :T, 1, :C, :D, :R)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("L"), periodo},
                  {QStringLiteral("A"), atividade},
                  {QStringLiteral("T"), QLatin1String(turma)},
                  {QStringLiteral("C"), seqCurso},
                  {QStringLiteral("D"), seqAvulso},
                  {QStringLiteral("R"), relacao}});
    }

    // Inserts the person, the student row in a course and the enrolment, in that order. The person
    // is created on each call, so a code can be used once only; a second enrolment for the same
    // person has to go through matricula.
    void regular(int pessoa, const QString& nome, int atividade, const char* turma, int relacao,
                 int periodo = 20241, int curso = 400)
    {
        testsupport::insere(db, testsupport::Pessoa{.codigo = pessoa, .nome = nome});
        db::exec(db,
                 QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "CodCurso) VALUES (:P, 1, :C)"),
                 {{QStringLiteral("P"), pessoa}, {QStringLiteral("C"), curso}});
        // A QVariant of type int without a value binds SQL NULL, which marks the enrolment as not
        // being that of a student without a course. A plain 0 would be stored as a number.
        matricula(pessoa, atividade, turma, relacao, periodo, 1,
                  QVariant(QMetaType::fromType<int>()));
    }

    // The mirror of regular(): the row goes to ALUNODISCIPLINAPG and the course number stays NULL.
    // Relation 1 and period 20241 are fixed.
    void avulso(int pessoa, const QString& nome, int atividade, const char* turma)
    {
        testsupport::insere(db, testsupport::Pessoa{.codigo = pessoa, .nome = nome});
        db::exec(db,
                 QStringLiteral("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, "
                                "NrSeqAlunoDisciplinaPG) VALUES (:P, 1)"),
                 {{QStringLiteral("P"), pessoa}});
        matricula(pessoa, atividade, turma, 1, 20241, QVariant(QMetaType::fromType<int>()), 1);
    }

    void clica(QWidget* j, const char* nome) { filho<QAbstractButton>(j, nome)->click(); }

    // The window with the physics program and a period picked.
    QWidget* janela(int periodo = 20241)
    {
        QWidget* j = abre("ActionSituacaoAlunoTurma");
        // The class picker is left empty here, and the window then reports every class of the
        // program in the period.
        escolhe(j, "ComboEdit2Button", "CodOrgao", 40);
        escolhe(j, "ComboEdit1Button", "CodPeriodoLetivo", periodo);
        return j;
    }

    // The class headings of the report, one per class (not per page).
    static QStringList turmas(const report::Document& doc)
    {
        // The heading is printed again on each page, so both lists have one entry per page and the
        // same index means the same page: five entries for the full report of 20241.
        QStringList t = textos(doc, QStringLiteral("QRDBTextNomeAtividadeEnsino"));
        const QStringList c = textos(doc, QStringLiteral("QRDBTextCodTurma"));
        // value(i) gives an empty string where the second list is shorter, so a heading without
        // its letter shows up as a failed comparison instead of an index error.
        for (int i = 0; i < t.size(); ++i)
            t[i] += QStringLiteral(" ") + c.value(i);
        // Keeps the first of equal entries and the order of the rest: the two pages of "Mecânica
        // Quântica A" become one entry. The letter has to be joined before this step, or 900 A and
        // 900 B would merge as well.
        t.removeDuplicates();
        return t;
    }
};

TEST_F(AlunoTurmaTest, AClassOverTwoPagesRepeatsItsHeadingAndTheShadingRunsOnAcrossClasses)
{
    QWidget* j = janela();
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc.has_value());
    testsupport::ExpectGolden(*doc, QStringLiteral("situacao_aluno"));
    // Each class on pages of its own: 900 A on two, the three others on one each.
    ASSERT_EQ(doc->pageCount(), 5);
    for (const report::Page& p : doc->pages) {
        EXPECT_NE(p.find(QStringLiteral("QRLabelAtividade")), nullptr);
        EXPECT_NE(p.find(QStringLiteral("QRLabelTurma")), nullptr);
    }
    // The second entry comes from page two, which holds only the end of 900 A: the data of the
    // heading is repeated there, not just its labels.
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextNomeAtividadeEnsino")).mid(0, 2),
              (QStringList{u8("Mecânica Quântica"), u8("Mecânica Quântica")}));
    EXPECT_EQ(turmas(*doc),
              (QStringList{u8("Mecânica Quântica A"), u8("Mecânica Quântica B"),
                           u8("Ondas e Óptica A"), u8("Termodinâmica Avançada - Gravitação A")}));
    // The count is printed once per class, not once per page: 900 A gives a single 51 although it
    // covers two pages.
    EXPECT_EQ(textos(*doc, QStringLiteral("QRExprNumero")),
              (QStringList{QStringLiteral("51"), QStringLiteral("2"), QStringLiteral("3"),
                           QStringLiteral("1")}));
    // 51 rows in the first class: the next class starts grey.
    const QList<QColor> f = fundostest::fundos(*doc);
    // 51 + 2 + 3 + 1 = 57, one background per student. ASSERT, because the loop below would prove
    // little with rows missing.
    ASSERT_EQ(f.size(), 57);
    // The index runs through the whole report. The last row of 900 A has index 50 and is white, so
    // the first of 900 B, index 51, is grey; shading that began again in each class would make it
    // white and fail here.
    for (int i = 0; i < f.size(); ++i)
        EXPECT_EQ(f[i], i % 2 ? QColor(233, 235, 235) : QColor(Qt::white)) << i;
}

TEST_F(AlunoTurmaTest, AStudentWithoutCourseShowsEspAndIdenticalRowsPrintOnce)
{
    relgeral::TRelAlunoTurma rel(db);
    // Calls the report without the window, for class A of activity 901 alone.
    rel.PreparaRelAlunoTurma(901, 20241, 1, 40, QStringLiteral("A"));
    const report::Document doc = report::layOut(rel);
    EXPECT_EQ(textos(doc, QStringLiteral("QRDBTextNomePessoa")),
              (QStringList{u8("Diana Rocha"), u8("Gil Duarte"), u8("Zeca Avulso")}));
    // The levels follow the order of the names: Diana has course 400 ('ME'), Gil course 401 of
    // level 9, and Zeca no course at all. The last two read the same for different reasons.
    EXPECT_EQ(textos(doc, QStringLiteral("QRDBTextNivel")),
              (QStringList{QStringLiteral("ME"), QStringLiteral("Esp"), QStringLiteral("Esp")}));
    // Three and not four: the count must leave out Gil's repeated row just as the list does.
    EXPECT_EQ(textos(doc, QStringLiteral("QRExprNumero")), QStringList{QStringLiteral("3")});
}

TEST_F(AlunoTurmaTest, ANewPeriodOrTheClearButtonLeaveTheChosenClass)
{
    // Without choices the report has no class.
    QWidget* j = abre("ActionSituacaoAlunoTurma");
    // The window accepts empty fields here: a document does come back, only without a class
    // heading.
    std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc.has_value());
    EXPECT_TRUE(turmas(*doc).isEmpty());
    fechaPreviews();

    escolhe(j, "ComboEdit2Button", "CodOrgao", 40);
    escolhe(j, "ComboEdit1Button", "CodPeriodoLetivo", 20241);
    // Put together from the period's row: AnoPeriodo 2024, OrdemPeriodo 1 and SiglaPeriodo 'S'.
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit1")->text(), QStringLiteral("2024/1 - S"));
    // Picking the activity also fills in the class letter in Edit2, and the report shrinks to that
    // class. An ASSERT inside this lambda leaves only the lambda, so the test goes on after a
    // failure.
    const auto escolheOptica = [&] {
        escolhe(j, "ComboEdit5Button", "CodAtividadeEnsino", 901);
        EXPECT_EQ(filho<QLineEdit>(j, "Edit2")->text(), QStringLiteral("A"));
        doc = visualiza(j, "BVisualizar");
        ASSERT_TRUE(doc.has_value());
        EXPECT_EQ(turmas(*doc), QStringList{u8("Ondas e Óptica A")});
        fechaPreviews();
    };
    // Checks that both fields of the class are empty and that the report is back to the four
    // classes of 20241. caso tells in the failure output which of the two ways of clearing was
    // being tried.
    const auto todas = [&](const char* caso) {
        EXPECT_TRUE(filho<QLineEdit>(j, "ComboEdit5")->text().isEmpty()) << caso;
        EXPECT_TRUE(filho<QLineEdit>(j, "Edit2")->text().isEmpty()) << caso;
        doc = visualiza(j, "BVisualizar");
        ASSERT_TRUE(doc.has_value());
        EXPECT_EQ(turmas(*doc).size(), 4) << caso;
        fechaPreviews();
    };
    escolheOptica();
    // The same period as before: the pick itself clears the class, whether or not the value
    // changes.
    escolhe(j, "ComboEdit1Button", "CodPeriodoLetivo", 20241);
    todas("a new period");
    escolheOptica();
    clica(j, "BLimpaAtividade");
    todas("Limpar Atividade de Ensino");
}

TEST_F(AlunoTurmaTest, TheProgramPickerOffersEveryProgramToFullScopeAndTheRightsOtherwise)
{
    // Full scope, and the rights table empty.
    QWidget* j = abre("ActionSituacaoAlunoTurma");
    QStringList programas;
    // The last argument collects the codes that the picker offers, while 40 is the one chosen.
    escolhe(j, "ComboEdit2Button", "CodOrgao", 40, nullptr, &programas);
    EXPECT_EQ(programas, (QStringList{QStringLiteral("40"), QStringLiteral("50")}));
    // The field shows the unit's name in capitals, accented letters included, though it is stored
    // in mixed case.
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit2")->text(), u8("PÓS-GRADUAÇÃO EM FÍSICA"));
    frame::FechaJanela(*j);
    settle();

    // Once there are rights, only the unit with pg0063 is offered; pg0161 on unit 40 does not
    // count for this window.
    direitos({{40, "pg0161"}, {50, "pg0063"}});
    j = abre("ActionSituacaoAlunoTurma");
    // The list is added to, not replaced, so the codes of the first picker have to go before the
    // second one is read.
    programas.clear();
    escolhe(j, "ComboEdit2Button", "CodOrgao", 50, nullptr, &programas);
    EXPECT_EQ(programas, QStringList{QStringLiteral("50")});
}

} // namespace
