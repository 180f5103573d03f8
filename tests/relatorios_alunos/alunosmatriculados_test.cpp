// The enrolled-students window and report, driven through the window.
#include "tests/relatorios_alunos/alunosstricto.h"
#include "tests/relatorios_alunos/janelarelatorio.h"
#include "tests/support/construtores.h"

#include <QLineEdit>
#include <QRadioButton>

namespace {

using alunosstricto::u8;

// In 2023/2: Ana (601, Master's of Música) enrolled (6) in Harmonia, approved
// (2, also seat-occupying) in Contraponto "Fuga" and cancelled (9, no seat)
// in Mecânica; Bruno (602, Doctorate of Música) and Carla (603, Master's of
// Física) enrolled; Davi (604) only approved; Eva (605) enrolled in 2024/1.
class AlunosMatriculadosTest : public relalunostest::JanelaRelatorioTest
{
protected:
    // The base fixture runs first, since the inserts below use the db it provides. The rows then
    // go from units and programs down to courses, classes, students and enrolments, and are tied
    // together by the literal codes used here.
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        using testsupport::insere;
        insere(db, testsupport::Unidade{.codigo = 100, .nome = u8("Centro de Ciências")});
        // The program's code is its unit's code divided by ten: 200 gives program 20 and 210 gives
        // 21. The courses below name their program by those numbers, so a new unit here must keep
        // to the same rule.
        for (const auto& [orgao, nome] :
             {std::pair{200, "Programa de Música"}, std::pair{210, "Programa de Física"}}) {
            insere(db,
                   testsupport::Unidade{
                       .codigo = orgao, .nome = u8(nome), .superior = 100, .nomeDeConsulta = true});
            insere(db, testsupport::Programa{.codigo = orgao / 10, .orgao = orgao});
        }
        // There is no WHERE, so both programs get 2023/2 as their period. The statement has to
        // follow the loop that inserts them.
        exec(u8("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 2023022"));
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG) "
                "VALUES (1, 'Mestrado', 'S'), (2, 'Doutorado', 'S')"));
        insere(db,
               testsupport::Curso{
                   .codigo = 300, .nome = u8("Música"), .programa = 20, .nivel = 1, .orgao = 200});
        insere(db, testsupport::Curso{.codigo = 301,
                                      .nome = u8("Música Doutorado"),
                                      .programa = 20,
                                      .nivel = 2,
                                      .orgao = 200});
        insere(db,
               testsupport::Curso{
                   .codigo = 310, .nome = u8("Física"), .programa = 21, .nivel = 1, .orgao = 210});
        // The type's denomination ends up in the report's title: the first test expects "2023/2 -
        // Segundo Semestre".
        exec(u8("INSERT INTO TIPOPERIODO (CodTipoPeriodo, SiglaPeriodo, OrdemPeriodo, "
                "DenominacaoTipoPeriodo) VALUES (1, 'S', 2, 'Segundo Semestre')"));
        exec(u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
                "OrdemPeriodo, CodTipoPeriodo) VALUES (2023022, 2023, 'S', 2, 1), "
                "(2024012, 2024, 'S', 1, 1)"));
        // The indicator decides which classes may be printed. Relations 6 and 2 carry 'S' and
        // their classes appear under Ana, while her class with relation 9 carries 'N' and is left
        // out.
        exec(u8("INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao, IndicadorOcupaVaga) "
                "VALUES (6, 'Matriculado', 'S'), (2, 'Aprovado', 'S'), (9, 'Cancelado', 'N')"));
        exec(u8("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino) VALUES "
                "(1, 'Harmonia'), (2, 'Contraponto'), (3, 'Mecânica')"));
        // Both periods get the same three classes, so Eva's enrolment in 2024/1 differs from Ana's
        // in Harmonia by its period alone. The subtitles cover three cases: NULL, a text and an
        // empty string. Just the text adds a part to the line, as in "B - Contraponto - Fuga"
        // against "A - Harmonia" and "A - Mecânica".
        for (int periodo : {2023022, 2024012})
            db::exec(db,
                     u8("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                        "PeriodoLetivoValidade, SubTitulo) VALUES (1, 'A', 1, :P, NULL), (2, "
                        "'B', 1, :P, 'Fuga'), (3, 'A', 1, :P, '')"),
                     {{u8("P"), periodo}});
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
            insere(db, testsupport::Pessoa{.codigo = a.pessoa, .nome = u8(a.nome)});
            db::exec(db,
                     u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                        "DataIngresso) VALUES (:P, 1, :C, '2023-03-01')"),
                     {{u8("P"), a.pessoa}, {u8("C"), a.curso}});
        }
        // Davi's one row has relation 2, and the expected lists leave him out, although Ana's
        // class with relation 2 is printed. An enrolled class is what brings a student in; the
        // seat-occupying classes are then shown for him.
        const struct
        {
            int pessoa, periodo, atividade;
            const char* turma;
            int relacao;
        } matriculas[] = {{601, 2023022, 1, "A", 6}, {601, 2023022, 2, "B", 2},
                          {601, 2023022, 3, "A", 9}, {602, 2023022, 1, "A", 6},
                          {603, 2023022, 3, "A", 6}, {604, 2023022, 1, "A", 2},
                          {605, 2024012, 1, "A", 6}};
        // The two literal 1s are the class sequence and the course link. They must match the 1s
        // written to HISTORICOTURMA and ALUNOCURSOPG above, or the enrolment would point at no
        // class or no course.
        for (const auto& m : matriculas)
            db::exec(db,
                     u8("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, PeriodoLetivoValidade, "
                        "CodAtividadeEnsino, CodTurma, NrSeqTurma, NrSeqAlunoCursoPG, "
                        "TipoRelacao) VALUES (:P, :Per, :A, :T, 1, 1, :R)"),
                     {{u8("P"), m.pessoa},
                      {u8("Per"), m.periodo},
                      {u8("A"), m.atividade},
                      {u8("T"), QLatin1String(m.turma)},
                      {u8("R"), m.relacao}});
    }

    QWidget* abreTodos()
    {
        QWidget* j = abre("ActionAlunosMatriculados");
        filho<QRadioButton>(j, "RBTodos")->click();
        escolhe(j, "ComboEdit2Botao", "CodPeriodoLetivo", 2023022);
        return j;
    }

    // Reduces the document to course heading, student and class, in printed order. The "--"
    // entries in the expected lists mark where one page ends and the next begins.
    static QStringList linhas(const report::Document& doc)
    {
        return textos(doc, {u8("QRExprCurso"), u8("QRDBTextNomePessoa"), u8("QRDBTextTurma")});
    }
};

// Checks title, order and page breaks in one preview. Música gives two pages because its two
// levels are separate courses, and Mestrado comes before Doutorado. Ana's cancelled class, Davi
// and Eva must all be missing from the list.
TEST_F(AlunosMatriculadosTest, APagePerCourseAndLevelWithTheSeatOccupyingClasses)
{
    QWidget* j = abreTodos();
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    // An ASSERT is needed because the lines below dereference the document. The window's messages
    // are added to the failure text, so a refused request tells its reason.
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(doc->title, u8("Alunos Matriculados em Atividades de Ensino em 2023/2 - Segundo "
                             "Semestre"));
    // Units by name; in a unit the levels descending.
    EXPECT_EQ(
        linhas(*doc),
        QStringList({u8("Física - Mestrado"), u8("Carla Dias"), u8("A - Mecânica"), u8("--"),
                     u8("Música - Mestrado"), u8("Ana Souza"), u8("A - Harmonia"),
                     u8("B - Contraponto - Fuga"), u8("--"), u8("Música Doutorado - Doutorado"),
                     u8("Bruno Lima"), u8("A - Harmonia")}));
    testsupport::ExpectGolden(*doc, u8("alunosmatriculados"));
}

// Tries the "no classes" choice on both buttons of one window. The preview after the print shows
// that printing leaves the window's choices in place.
TEST_F(AlunosMatriculadosTest, WithoutClassesOnlyTheStudentLines)
{
    QWidget* j = abreTodos();
    filho<QRadioButton>(j, "RadioGroup2Nao")->click();
    // Printing asks for a printer and makes no preview.
    EXPECT_FALSE(visualiza(j, "BitBtn1"));
    // The print button must still have asked for a printer once, so the missing preview above is
    // not taken for a request that was refused.
    EXPECT_EQ(impressao->requests().size(), 1);
    const std::optional<report::Document> visto = visualiza(j, "BVisualizar");
    ASSERT_TRUE(visto);
    // The class control stays in the list of names asked for, so a class line printed by mistake
    // would show up here and break the comparison.
    EXPECT_EQ(
        textos(*visto, {u8("QRDBTextNomePessoa"), u8("QRDBTextTurma")}),
        QStringList({u8("Carla Dias"), u8("--"), u8("Ana Souza"), u8("--"), u8("Bruno Lima")}));
}

// Walks one window through the student and course scopes, expecting a particular refusal at each
// gap. Every comparison names just the messages since the one before, so the steps can't be
// reordered without changing the expected lists.
TEST_F(AlunosMatriculadosTest, EveryScopeNeedsItsPickAndThePeriod)
{
    QWidget* j = abre("ActionAlunosMatriculados");
    // A student with a period chosen in an earlier window still needs one.
    filho<QRadioButton>(j, "RBAluno")->click();
    escolheBuscando(j, "ComboEdit1Botao", u8("Ana"), "CodPessoa", 601);
    clica(j, "BVisualizar");
    EXPECT_EQ(novasMensagens(), QStringList({u8("Período Letvio deve ser preenchido!")}));
    escolhe(j, "ComboEdit2Botao", "CodPeriodoLetivo", 2023022);
    // The period is picked by now, so the message that follows can come from the missing course
    // alone.
    filho<QRadioButton>(j, "RBCurso")->click();
    clica(j, "BVisualizar");
    EXPECT_EQ(novasMensagens(), QStringList({u8("Deve selecionar um Curso!")}));
    // In this scope the period's own pick button is refused too, with a different message from the
    // preview's.
    clica(j, "ComboEdit2Botao");
    EXPECT_EQ(novasMensagens(), QStringList({u8("Selecione o curso antes!")}));
    // The student is picked again after the return to this scope, but the period isn't. The
    // preview below succeeds, so the period has outlived both changes of scope.
    filho<QRadioButton>(j, "RBAluno")->click();
    escolheBuscando(j, "ComboEdit1Botao", u8("Ana"), "CodPessoa", 601);
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc);
    EXPECT_EQ(textos(*doc, {u8("QRDBTextNomePessoa")}), QStringList({u8("Ana Souza")}));
    // The refused attempts above must not have left a preview behind, hence a count of one at the
    // end.
    EXPECT_TRUE(previews().size() == 1);
}

// The user holds pg0225 in unit 210 and a different right, pg0099, in unit 200. Only Carla of unit
// 210 is expected, so a right of another code doesn't open a unit's students. The rights are set
// before the window is opened.
TEST_F(AlunosMatriculadosTest, ARestrictedUsersAllIsHisUnits)
{
    direitos({{210, "pg0225"}, {200, "pg0099"}});
    QWidget* j = abreTodos();
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc);
    EXPECT_EQ(textos(*doc, {u8("QRDBTextNomePessoa")}), QStringList({u8("Carla Dias")}));
}

// Makes the report's own query fail and checks that the window can still be used afterwards.
TEST_F(AlunosMatriculadosTest, AFailedRequestLeavesBothButtonsOn)
{
    QWidget* j = abreTodos();
    // The table is renamed after the window is open and the period picked, so those steps still
    // work and the failure falls on the preview request.
    exec(u8("ALTER TABLE NIVELCURSOPG RENAME TO NIVELCURSOPG_FORA"));
    // The error is announced before the click that causes it. One message is then expected, and
    // both buttons must be enabled again so that the user can retry.
    messages->expectInternalError();
    EXPECT_FALSE(visualiza(j, "BVisualizar"));
    EXPECT_EQ(novasMensagens().size(), 1);
    EXPECT_TRUE(filho<QAbstractButton>(j, "BVisualizar")->isEnabled());
    EXPECT_TRUE(filho<QAbstractButton>(j, "BitBtn1")->isEnabled());
}

} // namespace
