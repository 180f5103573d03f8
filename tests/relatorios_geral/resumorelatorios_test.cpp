// The yearly summary's lists and counts for 2007, made through the window.
#include "tests/relatorios_geral/resumofixture.h"

#include <QCheckBox>

namespace {

using resumotest::ResumoTest;

// Exact-list tests of the summary for one organ. A test opens the window through janela, changes
// boxes, prints with visualiza and compares the rows that corpo reads from the preview, their
// cells joined by "|". The expected rows come from the students that ResumoTest sets up, so a new
// student or admission in 2007 there changes several lists here at once.
class ResumoRelatoriosTest : public ResumoTest
{
protected:
    // The window on organ 10 and 2007, the category's button clicked.
    QWidget* janela(const char* botao)
    {
        // The window is returned before printing, so a test can still switch boxes and radio
        // buttons before it calls visualiza.
        QWidget* j = abre();
        escolheFisica2007(j);
        clica(j, botao);
        return j;
    }

    static void desmarca(QWidget* j, std::initializer_list<const char*> caixas)
    {
        // setChecked(false) leaves a box that is already off as it is, where a click would turn it
        // on. The tests therefore need not know the boxes' defaults.
        for (const char* c : caixas)
            filho<QCheckBox>(j, c)->setChecked(false);
    }

    static QString titulo(const frame::TFormPreview* p)
    {
        // Only the first page is searched, and at(0) needs the document to have one.
        for (const report::Item& i : p->documento().pages.at(0).items)
            if (i.name == QLatin1String("LTitulo"))
                return i.text;
        // Without the label the result is an empty string, so the comparison with the expected
        // title fails and shows it.
        return {};
    }
};

TEST_F(ResumoRelatoriosTest, DefencesWithTheInterInstitutionalMark)
{
    frame::TFormPreview* p = visualiza(janela("RadioButton5"));
    // Stops before p is dereferenced. The window's messages are added to the failure because a
    // refused print explains itself there.
    ASSERT_NE(p, nullptr) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(titulo(p), QStringLiteral("Alunos Titulados em 2007"));
    // The sequence and the total start again for each level, so Ana and Bruno are both number 1
    // with a total of 1. The mark shares the cell of the defence date: the two adjacent literals
    // join into "01/07/2007 - Aluno InterInstitucional".
    EXPECT_EQ(corpo(p), QStringList({"Programa de Física", "Doutorado",
                                     "Seq|Cartão|Aluno|Ingresso|Data de Defesa",
                                     "1|101|Ana Lima|01/03/2005|10/06/2007", "Total de Alunos:|1",
                                     "Programa de Física", "Mestrado Acadêmico",
                                     "Seq|Cartão|Aluno|Ingresso|Data de Defesa",
                                     "1|102|Bruno Reis|01/03/2005|01/07/2007 - Aluno "
                                     "InterInstitucional",
                                     "Total de Alunos:|1"}));
}

TEST_F(ResumoRelatoriosTest, EnrolledWithTheirSituationAndOneRowPerAdmission)
{
    QWidget* j = janela("RadioButton3");
    desmarca(j, {"CheckBox12", "CheckBox13"});
    frame::TFormPreview* p = visualiza(j);
    ASSERT_NE(p, nullptr) << mensagens().join(QLatin1Char('|')).toStdString();
    const QStringList sim = corpo(p);
    // The doctorate and specialization boxes off; a page per organ and level.
    EXPECT_EQ(sim,
              QStringList({"Programa de Física", "Mestrado Acadêmico",
                           "Seq|Cartão|Aluno|Ingresso|Situação",
                           "1|103|Carla Dias|01/03/2006|Em elaboração de Tese/Dissertação",
                           "2|104|Diego Melo|01/03/2006|Matriculado",
                           "3|105|Elisa Nunes|01/03/2006|Matriculado",
                           "4|105|Elisa Nunes|01/08/2007|Matriculado",
                           "5|102|Bruno Reis|01/03/2005|01/07/2007 - Defesa", "Total de Alunos:|5",
                           "Programa de Física", "Residência", "Seq|Cartão|Aluno|Ingresso|Situação",
                           "1|108|Hugo Alves|01/03/2007|Matriculado", "Total de Alunos:|1"}));
    // Reads the document of the open preview, so it has to come before FechaJanela.
    testsupport::ExpectGolden(p->documento(), QStringLiteral("resumo_matriculados"));
    frame::FechaJanela(*p);
    settle();
    // Without duplicates only the later admission.
    clica(j, "ExibirDuplicadosNao");
    p = visualiza(j);
    ASSERT_NE(p, nullptr);
    const QStringList nao = corpo(p);
    // Index 0 is the organ, 1 the level and 2 the column headings, so mid(3, 4) is the four
    // student rows. Elisa's 2006 row is gone and Bruno moves up from 5 to 4.
    EXPECT_EQ(nao.mid(3, 4),
              QStringList({"1|103|Carla Dias|01/03/2006|Em elaboração de Tese/Dissertação",
                           "2|104|Diego Melo|01/03/2006|Matriculado",
                           "3|105|Elisa Nunes|01/08/2007|Matriculado",
                           "4|102|Bruno Reis|01/03/2005|01/07/2007 - Defesa"}));
}

TEST_F(ResumoRelatoriosTest, SpecialStudentsKeepTheLatestCoveringBondWithoutDuplicates)
{
    QWidget* j = janela("RadioButton14");
    frame::TFormPreview* p = visualiza(j);
    ASSERT_NE(p, nullptr) << mensagens().join(QLatin1Char('|')).toStdString();
    // mid(1) drops the organ's heading. Both bonds touch 2007: the first ends on 01/02/2007, the
    // second starts on 01/08/2007 and is still open, so its row has no cell for the leaving date.
    EXPECT_EQ(corpo(p).mid(1), QStringList({"Seq|Cartão|Aluno|Ingresso|Data de Saída",
                                            "1|109|Íris Costa|01/03/2006|01/02/2007",
                                            "2|109|Íris Costa|01/08/2007", "Total de Alunos:|2"}));
    frame::FechaJanela(*p);
    settle();
    clica(j, "ExibirDuplicadosNao");
    p = visualiza(j);
    ASSERT_NE(p, nullptr);
    // mid(2) drops the column headings too. The remaining bond is numbered 1 again and the total
    // follows it.
    EXPECT_EQ(corpo(p).mid(2), QStringList({"1|109|Íris Costa|01/08/2007", "Total de Alunos:|1"}));
}

TEST_F(ResumoRelatoriosTest, OtherProgramsStudentsAreOneGroupOrderedByTheirOrgans)
{
    QWidget* j = janela("RadioButton15");
    // Takes the card column out, which the headings below and the position check at the end rely
    // on.
    desmarca(j, {"CheckBox1"});
    frame::TFormPreview* p = visualiza(j);
    ASSERT_NE(p, nullptr) << mensagens().join(QLatin1Char('|')).toStdString();
    // The program decides the order: Karen of Biologia precedes João of Química, against the order
    // of their names. There is no level heading in this list.
    EXPECT_EQ(corpo(p),
              QStringList({"Programa de Física", "Seq|Aluno|Ingresso|Programa",
                           "1|Karen Souza|01/03/2006|Programa de Biologia",
                           "2|João Pires|01/03/2006|Programa de Química", "Total de Alunos:|2"}));
    // Without the card the name starts where the card was.
    double seq = -1, nome = -1;
    for (const report::Item& i : p->documento().pages.at(0).items) {
        // The sequence label repeats on each row. The test on seq keeps the first one, which is
        // Karen's row.
        if (i.name == QLatin1String("QRExprSeq") && seq < 0)
            seq = i.rect.left();
        if (i.text == QLatin1String("Karen Souza"))
            nome = i.rect.left();
    }
    // The distance is in millimetres, with a small tolerance for floating-point positions. If
    // neither item were found the difference would be 0 and the check would fail.
    EXPECT_NEAR(nome - seq, 12, 0.01);
}

TEST_F(ResumoRelatoriosTest, EnrolledCountsOfTheLevelsShown)
{
    QWidget* j = janela("RadioButton4");
    // Specialization is switched on and the doctorate off, so the levels shown differ from those
    // of the test on all categories.
    filho<QCheckBox>(j, "CheckBox6")->setChecked(true);
    filho<QCheckBox>(j, "CheckBox9")->setChecked(false);
    frame::TFormPreview* p = visualiza(j);
    ASSERT_NE(p, nullptr) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(titulo(p), QStringLiteral("Alunos Matriculados em 2007"));
    // Improvement and level 7 count in no row.
    EXPECT_EQ(corpo(p), QStringList({"Programa de Física", "Matriculados", "Especialização|1",
                                     "Mestrado|5", "Mestrado Profissional|0", "Total|6"}));
    testsupport::ExpectGolden(p->documento(), QStringLiteral("resumo_total_matriculados"));
}

TEST_F(ResumoRelatoriosTest, AllCategoriesWithoutTotals)
{
    QWidget* j = janela("RadioButton7");
    // Removes the "Total" row of each category.
    filho<QCheckBox>(j, "CheckBox10")->setChecked(false);
    frame::TFormPreview* p = visualiza(j);
    ASSERT_NE(p, nullptr) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(titulo(p), QStringLiteral("Alunos de Pós-Graduação em 2007"));
    // Fábio's leave counts although he came back within the year.
    EXPECT_EQ(corpo(p),
              QStringList(
                  {"Programa de Física", "Ingressantes",    "Mestrado|1", "Mestrado Profissional|0",
                   "Doutorado|0",        "Matriculados",    "Mestrado|5", "Mestrado Profissional|0",
                   "Doutorado|2",        "Evasões",         "Mestrado|0", "Mestrado Profissional|0",
                   "Doutorado|1",        "Titulados",       "Mestrado|1", "Mestrado Profissional|0",
                   "Doutorado|1",        "Homologados",     "Mestrado|0", "Mestrado Profissional|0",
                   "Doutorado|1",        "Alunos Especiais"}));
}

TEST_F(ResumoRelatoriosTest, CrossProgramCountsOncePerLevelAndPerson)
{
    QWidget* j = janela("RadioButton16");
    frame::TFormPreview* p = visualiza(j);
    ASSERT_NE(p, nullptr) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(titulo(p), QStringLiteral("Alunos de Outro Programa em 2007"));
    // The same two students as in the list, Karen and João, given as one total without levels.
    EXPECT_EQ(corpo(p), QStringList({"Programa de Física", "Aluno de outro Programa", "Total|2"}));
    frame::FechaJanela(*p);
    settle();
    // Carla counts once for classes of two organs; Lucas's improvement
    // course in no row.
    clica(j, "RadioButton18");
    p = visualiza(j);
    ASSERT_NE(p, nullptr);
    // The other direction, students of this program in classes elsewhere, is split by level and
    // does have its rows.
    EXPECT_EQ(corpo(p),
              QStringList({"Programa de Física", "Aluno desse Programa em outro PG", "Mestrado|1",
                           "MestradoProfissionalizante|0", "Doutorado|0", "Total|1"}));
    testsupport::ExpectGolden(p->documento(), QStringLiteral("resumo_outro_programa_totais"));
    frame::FechaJanela(*p);
    settle();
    // A multidisciplinary program's heading names no organ.
    exec(QStringLiteral(
        "UPDATE PROGRAMAPG SET IndicadorMultidisciplinar = 'S' WHERE CodOrgao = 10"));
    // The same window prints again with its choices unchanged, so the changed heading comes from
    // the updated row alone.
    p = visualiza(j);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(corpo(p).first(), QStringLiteral("Aluno desse Programa em outro PG"));
}

} // namespace
