// The degree requirement window and its two reports, driven as a person
// does: picks through their dialogs, the scope and type by clicks.
#include "tests/relatorios_alunos/alunosstricto.h"
#include "tests/relatorios_alunos/janelarelatorio.h"
#include "tests/relatorios_alunos/requisitosdados.h"

#include <QLabel>
#include <QRadioButton>

namespace {

using alunosstricto::u8;

// Drives the window end to end: the tests click its radios, pick through the search dialogs, ask
// for the preview and read either the printed document or the messages. No requirement is set in
// SetUp, so each test adds those it needs; without any, the simple report refuses to run.
class RequisitoTitulacaoTest : public relalunostest::JanelaRelatorioTest
{
protected:
    // Ana meets the level's 30 credits by transfer and follows a curriculum
    // that ended in 2024/2; Bruno has nothing and no curriculum.
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        requisitos::Dados d(db);
        d.base();
        d.aluno(501, "Ana Souza");
        // The date is the student's entry, which the start date of the simple report is tested
        // against.
        d.aluno(502, "Bruno Lima", {2024, 3, 1});
        d.aproveitamento(501, 30);
        // Student 501 takes the first of the two curriculum activities and not the second, so the
        // complete report has one fulfilled and one open.
        d.atividade(1, "Mecânica", 4);
        d.atividade(2, "Óptica", 2);
        d.curriculo("Grade 2023", 2024022);
        d.naGrade(1, 1);
        d.naGrade(2, 3);
        d.segueCurriculo(501);
        d.cursa(501, 1, 1, 2);
    }

    // The window with the course and the period 2024/1 chosen.
    QWidget* abreComCursoEPeriodo()
    {
        // The course goes first: the period's button refuses without it, and picking a course
        // empties a period chosen before.
        QWidget* j = abre("ActionRequisitoTitulacao");
        escolhe(j, "ComboEdit11Botao", "CodCurso", requisitos::kCurso);
        escolhe(j, "EditPeriodoBotao", "CodPeriodoLetivo", requisitos::kPeriodo);
        return j;
    }

    // The texts of one control over every page.
    static QStringList de(const report::Document& doc, const char* nome)
    {
        // The qualified call takes one control name. The unqualified textos used in the tests
        // takes a list of names and returns their texts together, in print order.
        return janelatest::JanelaRelatorioTest::textos(doc, u8(nome));
    }

    // Picks the scope, then the report type. Both are set on each call, so a window used for
    // several previews keeps neither from the one before.
    void opcao(QWidget* j, const char* radio, bool completo)
    {
        filho<QRadioButton>(j, radio)->click();
        filho<QRadioButton>(j, completo ? "RBCompleto" : "RBSimplificado")->click();
    }
};

TEST_F(RequisitoTitulacaoTest, ChecksComeInOrderAndPicksEmptyWhatHungOnThem)
{
    requisitos::Dados(db).requisitoNivel(1, 1, 30);
    QWidget* j = abre("ActionRequisitoTitulacao");
    // Two controls start hidden: Label2 shows once a course is chosen, ComboAluno while the scope
    // is "Aluno".
    EXPECT_FALSE(filho<QLabel>(j, "Label2")->isVisible());
    EXPECT_FALSE(filho<QLineEdit>(j, "ComboAluno")->isVisible());
    // Asks for a preview that must be refused and returns the messages given since the last
    // reading. Each use below expects a single message, because the checks stop at the first that
    // fails.
    const auto pede = [&] {
        EXPECT_FALSE(visualiza(j, "BVisualizar"));
        return novasMensagens();
    };
    EXPECT_EQ(pede(), QStringList{u8("Selecione uma Opção!")});
    filho<QRadioButton>(j, "RBCumpridos")->click();
    EXPECT_EQ(pede(), QStringList{u8("Selecione um Curso!")});
    // The period needs the course first.
    filho<QAbstractButton>(j, "EditPeriodoBotao")->click();
    EXPECT_EQ(novasMensagens(), QStringList{u8("Selecione um Curso!")});
    escolhe(j, "ComboEdit11Botao", "CodCurso", requisitos::kCurso);
    EXPECT_TRUE(filho<QLabel>(j, "Label2")->isVisible());
    EXPECT_EQ(filho<QLabel>(j, "Label3")->text(), u8("Mestrado"));
    EXPECT_EQ(pede(), QStringList{u8("Selecione um Periodo!")});
    QStringList periodos;
    // The script has to be queued before the click, because it runs while the dialog is open. It
    // walks the whole grid to collect the periods and then picks by key, so it does not depend on
    // the cursor, which the loop leaves past the last row.
    dialogos->addScript([&](QDialog& d) {
        auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        db::DataSet& linhas = *grade->dataSource()->dataSet();
        for (linhas.first(); !linhas.eof(); linhas.next())
            periodos << linhas.field(QStringLiteral("Periodo")).asString();
        escolheNaPesquisa(d, QStringLiteral("CodPeriodoLetivo"), requisitos::kPeriodo);
    });
    filho<QAbstractButton>(j, "EditPeriodoBotao")->click();
    voltaDoDialogo();
    // Newest first, from the program's first period on.
    EXPECT_EQ(periodos, QStringList({u8("2024/2 - Semestral"), u8("2024/1 - Semestral"),
                                     u8("2023/2 - Semestral")}));
    // A new course empties the period.
    escolhe(j, "ComboEdit11Botao", "CodCurso", requisitos::kCurso);
    // The course picked was the same one as before, and that is enough: choosing it counts as a
    // new choice even when the code is unchanged.
    EXPECT_TRUE(filho<QLineEdit>(j, "EditPeriodo")->text().isEmpty());
    EXPECT_EQ(pede(), QStringList{u8("Selecione um Periodo!")});
    escolhe(j, "EditPeriodoBotao", "CodPeriodoLetivo", requisitos::kPeriodo);
    // With both dates filled, a start later than the end is refused.
    filho<QLineEdit>(j, "DateEdit1")->setText(u8("10/10/2023"));
    filho<QLineEdit>(j, "DateEdit2")->setText(u8("01/01/2023"));
    EXPECT_EQ(pede(), QStringList{u8("Datas inválidas!")});
    // One date alone is accepted.
    filho<QLineEdit>(j, "DateEdit2")->clear();
    EXPECT_TRUE(visualiza(j, "BVisualizar"));
    fechaPreviews();
    // Drops whatever the accepted preview said, so that the next pede returns its own message
    // alone.
    novasMensagens();
    // The end is filled again so that both fields hold a date when the scope changes; otherwise
    // the check on DateEdit2 would prove nothing. An emptied date field reads "//", not an empty
    // text.
    filho<QLineEdit>(j, "DateEdit2")->setText(u8("01/01/2023"));
    // "Aluno" empties the dates and asks for the student.
    filho<QRadioButton>(j, "RBAluno")->click();
    EXPECT_EQ(filho<QLineEdit>(j, "DateEdit1")->text(), u8("//"));
    EXPECT_EQ(filho<QLineEdit>(j, "DateEdit2")->text(), u8("//"));
    EXPECT_TRUE(filho<QLineEdit>(j, "ComboAluno")->isVisible());
    EXPECT_EQ(pede(), QStringList{u8("Selecione um Aluno!")});
    escolhe(j, "ComboAlunoBotao", "CodPessoa", 502);
    EXPECT_EQ(filho<QLineEdit>(j, "ComboAluno")->text(), u8("Bruno Lima"));
    // Leaving "Aluno" empties the student.
    filho<QRadioButton>(j, "RBEmAberto")->click();
    EXPECT_TRUE(filho<QLineEdit>(j, "ComboAluno")->text().isEmpty());
    EXPECT_FALSE(filho<QLineEdit>(j, "ComboAluno")->isVisible());
}

// The simple report lists the students of the scope with their verdicts; the
// entry dates narrow it.
TEST_F(RequisitoTitulacaoTest, SimpleReportListsTheScopesStudents)
{
    requisitos::Dados(db).requisitoNivel(1, 1, 30);
    QWidget* j = abreComCursoEPeriodo();
    const QStringList colunas{u8("QRDBTextAluno"), u8("QRDBTextRequisitoCumprido")};
    // Each row gives the scope's radio, the start date and the expected texts, name and verdict in
    // turn. An empty list still expects a report: in the third row the start date leaves student
    // 502 out, yet the preview opens with its course name and title.
    const struct
    {
        const char* radio;
        const char* de;
        QStringList linhas;
    } casos[] = {
        {"RBCumpridos", "", {u8("Ana Souza"), u8("Sim")}},
        {"RBEmAberto", "", {u8("Bruno Lima"), u8("Não")}},
        {"RBEmAberto", "01/01/2025", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.radio);
        opcao(j, c.radio, false);
        // Written on each pass because the window stays open: a date left by one row would filter
        // the next.
        filho<QLineEdit>(j, "DateEdit1")->setText(u8(c.de));
        const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
        ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(textos(*doc, colunas), c.linhas);
        // value(0) yields an empty text when the label was not printed, so a missing header fails
        // the comparison instead of breaking on the index.
        EXPECT_EQ(de(*doc, "QRLabelNomeCurso").value(0), u8("Mestrado em Física"));
        EXPECT_EQ(doc->title, u8("Requisitos de Titulação - 2024/1 - Semestral"));
        fechaPreviews();
    }
}

TEST_F(RequisitoTitulacaoTest, WithoutAnyRequirementOnlyTheCompleteReportLists)
{
    QWidget* j = abreComCursoEPeriodo();
    // With no requirement stored, the simple report stops before the preview. The complete one
    // prints both students even under "RBCumpridos", on two pages and without a requirement row.
    opcao(j, "RBCumpridos", false);
    EXPECT_FALSE(visualiza(j, "BVisualizar"));
    EXPECT_EQ(novasMensagens(), QStringList{u8("Não há requisitos para a consulta!")});
    opcao(j, "RBCumpridos", true);
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(de(*doc, "QRDBTextNomePessoa"), QStringList({u8("Ana Souza"), u8("Bruno Lima")}));
    EXPECT_TRUE(de(*doc, "QRDBTextRequisito").isEmpty());
    EXPECT_EQ(doc->pages.size(), 2u);
}

// A student meeting everything prints nothing at all under "Requisitos em
// Aberto"; the other gets the table and "Não definida".
TEST_F(RequisitoTitulacaoTest, OpenRequirementsPrintNothingOfAStudentMeetingAll)
{
    requisitos::Dados(db).requisitoNivel(1, 1, 30);
    QWidget* j = abreComCursoEPeriodo();
    opcao(j, "RBEmAberto", true);
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    // The list also shows what is absent: no name or row of the student who meets the 30 credits,
    // and no activity for the other, who follows no curriculum and has 0 of the 30.
    EXPECT_EQ(textos(*doc, {u8("QRDBTextNomePessoa"), u8("QRDBTextRequisito"),
                            u8("QRDBTextExigido"), u8("QRDBTextCumprido"), u8("QRDBTextRealizado"),
                            u8("QRDBTextNomeAtividade"), u8("QRLabelSemCurriculo")}),
              QStringList({u8("Bruno Lima"), u8("Créditos"), u8("30"), u8("Não"), u8("0"),
                           u8("Estrutura Curricular: Não definida")}));
    // One student had something to print, so the message about a report without data does not
    // come.
    EXPECT_TRUE(novasMensagens().isEmpty());
}

// One student's page: the table, the languages and the curriculum that
// ended, as the golden file keeps it.
TEST_F(RequisitoTitulacaoTest, CompleteReportOfAStudent)
{
    requisitos::Dados d(db);
    d.requisitoNivel(1, 1, 30);
    d.requisitoCurso(2, 1, 1);
    d.idiomaRequisito(1, 1);
    d.idiomaRequisito(1, 2);
    d.proficiencia(501, 1, 2);
    QWidget* j = abreComCursoEPeriodo();
    opcao(j, "RBAluno", true);
    escolhe(j, "ComboAlunoBotao", "CodPessoa", 501);
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    // The end given to curriculo in SetUp as 2024022 prints as 2024/2.
    EXPECT_EQ(de(*doc, "QRLabelEstrutura"),
              QStringList{u8("Estrutura Curricular: Grade 2023 - Período de Início: 2023/2 e "
                             "Período de Fim: 2024/2")});
    // Languages and activities carry a verdict each, here one fulfilled and one open of both
    // kinds. These checks come before the golden comparison, so a wrong value is named directly.
    EXPECT_EQ(textos(*doc, {u8("QRDBTextIdioma"), u8("QRDBTextIdiomaCumprido")}),
              QStringList({u8("Proficiência em Inglês"), u8("Sim"), u8("Proficiência em Francês"),
                           u8("Não")}));
    EXPECT_EQ(textos(*doc, {u8("QRDBTextNomeAtividade"), u8("QRDBTextAtividadeCumprida")}),
              QStringList({u8("Mecânica"), u8("Sim"), u8("Óptica"), u8("Não")}));
    testsupport::ExpectGolden(*doc, QStringLiteral("requisitotitulacao_completo"));
}

// Zero requirements and no curriculum: the students print, then the report
// says it has nothing, and again once its preview closes.
TEST_F(RequisitoTitulacaoTest, NothingPrintedIsToldAtTheEndAndAfterThePreview)
{
    requisitos::Dados(db).requisitoNivel(1, 1, 0);
    // SetUp put student 501 on a curriculum, whose activities would print. Deleting the link
    // leaves both students without one, and a required 0 gives no requirement line, so there is
    // nothing to report on either.
    db::exec(db, QStringLiteral("DELETE FROM ALUNOCURRICULOPG"));
    QWidget* j = abreComCursoEPeriodo();
    opcao(j, "RBCumpridos", true);
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc);
    EXPECT_EQ(de(*doc, "QRDBTextNomePessoa"), QStringList({u8("Ana Souza"), u8("Bruno Lima")}));
    // Reading the messages here takes them off, so the one found after fechaPreviews is a second
    // message and not the first seen again.
    EXPECT_EQ(novasMensagens(), QStringList{u8("Não há dados para este relatório!")});
    fechaPreviews();
    EXPECT_EQ(novasMensagens(), QStringList{u8("Não há dados para este relatório!")});
}

} // namespace

namespace {

// A user without full scope lists the courses of the units he manages for
// the window's code (or "gerencia"), judged on the course's own unit.
TEST_F(RequisitoTitulacaoTest, CoursePickKeepsToTheUsersUnits)
{
    // Course 30 belongs to unit 300 both by its programme and by its own unit. Course 31 has the
    // programme of unit 300 but unit 200 as its own, so it separates the two ways of filtering:
    // judged by the programme's unit it would be missing from the list.
    testsupport::insere(db, testsupport::Unidade{.codigo = 300, .nome = u8("Programa de Química")});
    testsupport::insere(db, testsupport::Programa{3, 300});
    testsupport::insere(db, testsupport::Curso{.codigo = 30,
                                               .nome = u8("Mestrado em Química"),
                                               .programa = 3,
                                               .nivel = 1,
                                               .orgao = 300});
    // Taught by Física's unit for Química's program: listed by the course's unit.
    testsupport::insere(db, testsupport::Curso{.codigo = 31,
                                               .nome = u8("Mestrado em Química Aplicada"),
                                               .programa = 3,
                                               .nivel = 1,
                                               .orgao = 200});
    const struct
    {
        // Each row gives a right over the same unit 200, so the code alone makes the difference:
        // with "pg0001" the list is empty.
        const char* aplicacao;
        QStringList cursos;
    } casos[] = {
        {"pg0204", {u8("20"), u8("31")}}, {"gerencia", {u8("20"), u8("31")}}, {"pg0001", {}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.aplicacao);
        // Rights add up in the table, so those of the previous row are cleared first; otherwise
        // "pg0001" would still find the courses of the rows before it. They are kept in
        // principalDb, not in the database that holds the courses.
        db::exec(principalDb, u8("DELETE FROM DIREITOSORGAOPG"));
        direitos({{200, c.aplicacao}});
        QWidget* j = abre("ActionRequisitoTitulacao");
        QStringList cursos;
        // The dialog is rejected once its rows are read, so no course gets chosen. The list is
        // captured by reference because it is compared after the dialog has gone.
        dialogos->addScript([&cursos](QDialog& d) {
            auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            db::DataSet& linhas = *grade->dataSource()->dataSet();
            for (linhas.first(); !linhas.eof(); linhas.next())
                cursos << linhas.field(QStringLiteral("CodCurso")).asString();
            d.reject();
        });
        filho<QAbstractButton>(j, "ComboEdit11Botao")->click();
        voltaDoDialogo();
        EXPECT_EQ(cursos, c.cursos);
        // The next pass has to open the window anew, under its own rights.
        fechaJanelas();
    }
}

} // namespace
