// The yearly summary's counts per organ and by level for 2007, made through
// the window on all organs.
#include "tests/relatorios_geral/resumofixture.h"

#include <QCheckBox>

namespace {

using resumotest::ResumoTest;
using resumotest::u8;

// The summary's office, and: organs 10 and 30 of kind 11 (20 stays 8);
// Gabriela (107, specialization) leaves in October 2007; Carla has a
// second thesis enrolment in 2007; Íris's latest bond covering 2007 is in
// 20; 50 "Programa de Geografia" (kind 11) has only Mário (113), a
// doctorate student admitted in 2007. Great areas: 10 in exact sciences
// and, by a second program, in biological sciences, 30 in biological
// sciences; 20's program has no area.
class TotaisOrgaoTest : public ResumoTest
{
protected:
    // Adds to the data of ResumoTest what a report on several organs needs. The extra rows are
    // chosen so that a person or an organ could be counted twice, or in the wrong place, and the
    // expected figures below depend on each of them.
    void SetUp() override
    {
        ResumoTest::SetUp();
        using testsupport::insere;
        exec(QStringLiteral("UPDATE ADMINI.ORGAOQORVA SET TipoOrgao = 11 WHERE CodOrgao IN (10, "
                            "30)"));
        insere(db, testsupport::Unidade{.codigo = 50,
                                        .nome = u8("Programa de Geografia"),
                                        .tipo = 11,
                                        .nomeDeConsulta = true});
        insere(db, testsupport::Programa{50, 50});
        // The course is what brings the organ into the per-organ report: 40, which has none, is
        // not listed.
        insere(db, testsupport::Curso{.codigo = 9,
                                      .nome = u8("Doutorado em Geografia"),
                                      .programa = 50,
                                      .nivel = 1,
                                      .orgao = 50});
        insere(db, testsupport::Pessoa{113, u8("Mário Teles")});
        // Mário has no thesis or class rows here. His admission in the year counts him both as
        // admitted and as enrolled, hence Geografia's 1|1|0|0|2 in the doctorate.
        exec(QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                            "DataIngresso) VALUES (113, 1, 9, '2007-03-01')"));
        // No end date, so Gabriela is still out when the year ends. Fábio, by contrast, returns
        // within it.
        exec(QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                            "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio) VALUES (107, 1, "
                            "1, 1, '2007-10-01')"));
        // A second row for the same person, course enrolment and activity, differing in its
        // history sequence. Carla must still count once.
        exec(QStringLiteral("INSERT INTO HISTORICOPROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                            "NrSeqAcompanhaAtividade, NrSeqHistoricoProjeto, "
                            "PeriodoLetivoValidade, IndicadorExclusaoMatriculado) VALUES (103, 1, "
                            "1, 2, 2007102, NULL)"));
        // Starts on 2007-09-01, after Íris's bond of August in organ 10. With duplicates she
        // counts in both organs, without them in 20 alone.
        exec(QStringLiteral("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, "
                            "CodTipoVinculo, DataInicio, DataFim, CodOrgao) VALUES (109, 3, '1', "
                            "'2007-09-01', NULL, 20)"));
        // The rows of level 'G' are the great areas. The others lead to theirs through
        // CodGrandeArea, so '2.1' and '2.2' both end in Ciências Biológicas.
        exec(u8("INSERT INTO AREACONHECIMENTO (CodAreaConhecimento, NomeAreaConhecimento, "
                "NivelHierarquico, CodGrandeArea) VALUES ('1', 'Ciências Exatas', 'G', '1'), "
                "('1.1', 'Física', 'A', '1'), ('2', 'Ciências Biológicas', 'G', '2'), ('2.1', "
                "'Biologia', 'A', '2'), ('2.2', 'Biofísica', 'A', '2')"));
        exec(QStringLiteral("UPDATE PROGRAMAPG SET CodAreaConhecimento = '1.1' WHERE CodPrograma "
                            "= 10"));
        exec(QStringLiteral("UPDATE PROGRAMAPG SET CodAreaConhecimento = '2.1' WHERE CodPrograma "
                            "IN (30, 50)"));
        // The second program of organ 10. Its area belongs to the other great area, which places
        // the organ under both.
        exec(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao, CodAreaConhecimento) "
                            "VALUES (11, 10, '2.2')"));
    }

    // The window on all organs and 2007, the category's button clicked and
    // the totalling question answered.
    QWidget* janela(const char* categoria, const char* totaliza)
    {
        // The second argument chooses the report: RadioGroup1Sim leads to the sections per organ,
        // RadioGroup3Sim to the table by level. Its button is clicked last, after the organs, the
        // year and the category.
        QWidget* j = abre();
        clica(j, "RadioButton8");
        escolhe(j, "ComboEdit2Botao", "AnoPeriodo", 2007);
        clica(j, categoria);
        clica(j, totaliza);
        return j;
    }

    frame::TFormPreview* mostra(QWidget* j)
    {
        frame::TFormPreview* p = visualiza(j);
        // EXPECT and not ASSERT, because ASSERT can be used only in a function that returns void.
        // A caller therefore has to check the pointer itself before using it.
        EXPECT_NE(p, nullptr) << mensagens().join(QLatin1Char('|')).toStdString();
        return p;
    }

    void fecha(frame::TFormPreview* p)
    {
        // The tests read the text, the pages and the golden before this call and take a new
        // pointer from the next mostra.
        frame::FechaJanela(*p);
        settle();
    }

    static void marca(QWidget* j, const char* caixa, bool ligada)
    {
        filho<QCheckBox>(j, caixa)->setChecked(ligada);
    }

    static QStringList comPrefixo(const QStringList& linhas, const QString& prefixo)
    {
        // Keeps the order of the page, so the results follow the sections. The callers end the
        // prefix with "|" to match the whole first cell.
        QStringList r;
        for (const QString& l : linhas)
            if (l.startsWith(prefixo))
                r << l;
        return r;
    }
};

// A heading printed on two lines, with words broken between them: "Ingres-" above "santes". The
// first line has no cell over the organ's name, so its cells do not line up by index with the
// second.
const QStringList kCabecalhoNivel = {"Ingres-|Matricu-|Evasões|Titulados",
                                     "Nome Orgão|santes|lados|Total"};

QStringList secao(const char* nivel, const QStringList& linhas)
{
    // The level's title, the two heading lines and then the organs' rows, as corpo lists them.
    return QStringList{u8(nivel)} + kCabecalhoNivel + linhas;
}

TEST_F(TotaisOrgaoTest, EveryLevelSectionAndTheSpecialStudentsWithRowTotals)
{
    QWidget* j = janela("RadioButton7", "RadioGroup1Sim");
    // Specialization is off at the start. Switching it on adds its section and also brings in the
    // organs of kind 8.
    marca(j, "CheckBox6", true);
    frame::TFormPreview* p = mostra(j);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(classe(p), QStringLiteral("relgeral::TRelGeralTotais"));
    // Kinds 11 and 8 with a course, by name: not 40 (no course).
    const QStringList todas =
        secao("Especialização",
              {"Programa de Biologia|0|0|0|0|0", "Programa de Física|1|1|1|0|3",
               "Programa de Geografia|0|0|0|0|0", "Programa de Química|0|0|0|0|0"}) +
        secao("Mestrado", {"Programa de Biologia|0|1|0|0|1", "Programa de Física|1|5|0|1|7",
                           "Programa de Geografia|0|0|0|0|0", "Programa de Química|0|0|0|0|0"}) +
        secao("Mestrado Profissionalizante",
              {"Programa de Biologia|0|0|0|0|0", "Programa de Física|0|0|0|0|0",
               "Programa de Geografia|0|0|0|0|0", "Programa de Química|0|0|0|0|0"}) +
        secao("Doutorado", {"Programa de Biologia|0|0|0|0|0", "Programa de Física|0|2|1|1|4",
                            "Programa de Geografia|1|1|0|0|2", "Programa de Química|0|0|0|0|0"}) +
        QStringList{"Alunos Especiais",     "Nome Orgão|Total",        "Programa de Biologia|0",
                    "Programa de Física|2", "Programa de Geografia|0", "Programa de Química|1"};
    // The last figure adds the categories, not persons: Física's master's has 1 admitted, 5
    // enrolled, 0 evasions and 1 titled, which makes 7. Organs with nothing to count keep their
    // row of zeros.
    EXPECT_EQ(corpo(p), todas);
    // A page per section after the first.
    EXPECT_EQ(p->documento().pages.size(), 5);
    testsupport::ExpectGolden(p->documento(), QStringLiteral("totais_orgao"));
    fecha(p);

    // Without duplicates: Elisa's later admission only, Gabriela (left) not
    // admitted, Fábio's evasion not his latest registration, Íris's latest
    // covering bond elsewhere.
    clica(j, "ExibirDuplicadosNao");
    p = mostra(j);
    ASSERT_NE(p, nullptr);
    // One row of Física from each section, in the order specialization, master's, professional
    // master's, doctorate, special students.
    const QStringList fisica = comPrefixo(corpo(p), u8("Programa de Física|"));
    const QStringList esperado({"Programa de Física|0|1|1|0|2", "Programa de Física|1|4|0|1|6",
                                "Programa de Física|0|0|0|0|0", "Programa de Física|0|2|0|1|3",
                                "Programa de Física|0"});
    // Against the first run, specialization loses an admission (3 to 2), the master's an enrolment
    // (7 to 6), the doctorate an evasion (4 to 3) and the special students both bonds (2 to 0).
    EXPECT_EQ(fisica, esperado);
}

TEST_F(TotaisOrgaoTest, LevelBoxesAndCategoriesDecideSectionsAndCounts)
{
    // Without specialization only kind 11: Química (8) leaves every section.
    const struct
    {
        // A category button and the whole body expected for it. In both cases the level rows hold
        // a single 0 under the full heading. The special students' section is printed for
        // RadioButton13 and not for RadioButton20.
        const char* categoria;
        QStringList linhas;
    } casos[] = {
        {"RadioButton13",
         secao("Mestrado",
               {"Programa de Biologia|0", "Programa de Física|0", "Programa de Geografia|0"}) +
             secao("Mestrado Profissionalizante",
                   {"Programa de Biologia|0", "Programa de Física|0", "Programa de Geografia|0"}) +
             secao("Doutorado",
                   {"Programa de Biologia|0", "Programa de Física|0", "Programa de Geografia|0"}) +
             QStringList{"Alunos Especiais", "Nome Orgão|Total", "Programa de Biologia|0",
                         "Programa de Física|2", "Programa de Geografia|0"}},
        {"RadioButton20",
         secao("Mestrado",
               {"Programa de Biologia|0", "Programa de Física|0", "Programa de Geografia|0"}) +
             secao("Mestrado Profissionalizante",
                   {"Programa de Biologia|0", "Programa de Física|0", "Programa de Geografia|0"}) +
             secao("Doutorado",
                   {"Programa de Biologia|0", "Programa de Física|0", "Programa de Geografia|0"})},
    };
    for (const auto& c : casos) {
        QWidget* j = janela(c.categoria, "RadioGroup1Sim");
        frame::TFormPreview* p = mostra(j);
        ASSERT_NE(p, nullptr) << c.categoria;
        EXPECT_EQ(corpo(p), c.linhas) << c.categoria;
        fecha(p);
        // Closes the summary's window as well as the preview, so the next case opens a new one and
        // does not inherit the clicks of this one.
        principal->mdiArea()->closeAllSubWindows();
        settle();
    }
}

TEST_F(TotaisOrgaoTest, GreatAreasListAnOrganUnderEachAndSumTheirTotals)
{
    QWidget* j = janela("RadioButton7", "RadioGroup1Sim");
    clica(j, "RadioGroup2Sim");
    marca(j, "CheckBox6", true);
    // The answer is set before printing because the question comes up during it. The second run
    // below sets it again.
    messages->answer(QMessageBox::Yes);
    frame::TFormPreview* p = mostra(j);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(classe(p), QStringLiteral("relgeral::TRelGeralTotaisGrandeArea"));
    const QString grupos = u8("Especialização|Mest. Acad.|Mest. Profis.|Doutorado|Alunos");
    // Four figures for each of four levels and one for special students, 17 in a row. Enrolled in
    // the master's, for example: Biologia 1, Física 5 and Geografia 0 give 6 for the biological
    // sciences. With the 5 of the exact sciences the grand total is 11, so Física is in it twice.
    const QString colunas = u8("Ing|Mat|Eva|Titul|Ing|Mat|Eva|Titul|Ing|Mat|Eva|Titul|Ing|Mat|"
                               "Eva|Titul|Especiais");
    // The empty-named area (20's program) has no organ and no total; 10 is
    // under both of its areas.
    EXPECT_EQ(corpo(p), QStringList({grupos, colunas, u8("Ciências Biológicas"), grupos, colunas,
                                     "Programa de Biologia|0|0|0|0|0|1|0|0|0|0|0|0|0|0|0|0|0",
                                     u8("Programa de Física|1|1|1|0|1|5|0|1|0|0|0|0|0|2|1|1|2"),
                                     "Programa de Geografia|0|0|0|0|0|0|0|0|0|0|0|0|1|1|0|0|0",
                                     u8("Total Área|1|1|1|0|1|6|0|1|0|0|0|0|1|3|1|1|2"),
                                     u8("Ciências Exatas"), grupos, colunas,
                                     u8("Programa de Física|1|1|1|0|1|5|0|1|0|0|0|0|0|2|1|1|2"),
                                     u8("Total Área|1|1|1|0|1|5|0|1|0|0|0|0|0|2|1|1|2"),
                                     "Total Geral|2|2|2|0|2|11|0|2|0|0|0|0|1|5|2|2|4"}));
    testsupport::ExpectGolden(p->documento(), QStringLiteral("totais_grande_area"));
    fecha(p);

    // Specialization off hides its group; doctorate off keeps its group,
    // empty, totalling 0.
    marca(j, "CheckBox6", false);
    // The two boxes act differently. Without specialization its four columns go, while the
    // doctorate's stay and are left blank in the organs' rows.
    marca(j, "CheckBox9", false);
    messages->answer(QMessageBox::Yes);
    p = mostra(j);
    ASSERT_NE(p, nullptr);
    const QStringList linhas = corpo(p);
    // Nine figures: four for each kind of master's and one for special students, as blank cells
    // are not listed. value(0) gives an empty string when no row matches, so the check fails
    // without reading past the list.
    EXPECT_EQ(comPrefixo(linhas, u8("Programa de Física|")).value(0),
              u8("Programa de Física|1|5|0|1|0|0|0|0|2"));
    // Thirteen figures here, because the totals print the doctorate's four zeros.
    EXPECT_EQ(comPrefixo(linhas, QStringLiteral("Total Geral|")).value(0),
              "Total Geral|2|11|0|2|0|0|0|0|0|0|0|0|4");
    EXPECT_EQ(linhas.value(0), u8("Mest. Acad.|Mest. Profis.|Doutorado|Alunos"));
}

TEST_F(TotaisOrgaoTest, ByLevelCountsOneCategoryPerOrgan)
{
    // This report has one column per level for a single category. An organ without anyone to count
    // gets no row, unlike in the sections per organ, which print zeros.
    QWidget* j = janela("RadioButton4", "RadioGroup3Sim");
    frame::TFormPreview* p = mostra(j);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(classe(p), QStringLiteral("relgeral::TRelGeralPorNivel"));
    // Carla's two thesis enrolments of 2007 count her once; specialization
    // off by default.
    EXPECT_EQ(corpo(p),
              QStringList({"Programa|Mest|Mest    Prof|Dout|Total", "Programa de Biologia|1|0|0|1",
                           u8("Programa de Física|5|0|2|7"), "Programa de Geografia|0|0|1|1"}));
    testsupport::ExpectGolden(p->documento(), QStringLiteral("totais_por_nivel"));
    fecha(p);

    // Doctorate off: its column goes and Geografia, with doctorate students
    // only, leaves.
    marca(j, "CheckBox9", false);
    // The total follows the visible columns: Física falls from 5 + 0 + 2 = 7 to 5 + 0 = 5.
    p = mostra(j);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(corpo(p),
              QStringList({"Programa|Mest|Mest    Prof|Total", "Programa de Biologia|1|0|1",
                           u8("Programa de Física|5|0|5")}));
    fecha(p);

    // Evasions next in the same window count evasions alone: Gabriela's
    // (still out at the year's end), not Fábio's (back in September).
    marca(j, "CheckBox6", true);
    marca(j, "CheckBox9", true);
    clica(j, "RadioButton11");
    p = mostra(j);
    ASSERT_NE(p, nullptr);
    // mid(1) drops the heading. The sections per organ count one evasion for Física in the
    // doctorate, Fábio's, while this table has 0 there: the two reports follow different rules for
    // someone who came back.
    EXPECT_EQ(corpo(p).mid(1), QStringList({u8("Programa de Física|1|0|0|0|1")}));
    fecha(p);

    // One organ: at most its row.
    clica(j, "RadioButton9");
    escolhe(j, "ComboEdit1Botao", "CodOrgao", 30);
    // After the organ is chosen, the category and the question are clicked again, since the window
    // was last used for evasions on all organs.
    clica(j, "RadioButton4");
    clica(j, "RadioGroup3Sim");
    p = mostra(j);
    ASSERT_NE(p, nullptr);
    // Biologia's one enrolled master's student in the second column, and the same 1 as the total.
    EXPECT_EQ(corpo(p).mid(1), QStringList({"Programa de Biologia|0|1|0|0|1"}));
}

} // namespace
