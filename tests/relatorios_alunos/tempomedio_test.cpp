// Time to degree per student: the month count, the window's picks and
// checks, and the report's lines and group totals, through the window.
// Today is 05/03/2024.
#include "relatorios/alunos/qrtempomedio.h"
#include "tests/relatorios_alunos/alunosstricto.h"
#include "tests/relatorios_alunos/janelarelatorio.h"
#include "tests/relatorios_alunos/tiposregistro.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"

#include <QRadioButton>
#include <QTest>

namespace {

using alunosstricto::u8;

TEST(TempoMedio, MonthsCountCalendarBoundaries)
{
    // The expected values follow the year and month alone, 12 times the years plus the months.
    // From 30/11/2021 to 02/12/2021 is 1 after two days, 01/01/2023 to 31/12/2023 is 11, and
    // 15/03/2020 to 14/03/2022 is 24 though a day is missing.
    const struct
    {
        QDate de, ate;
        int meses;
    } casos[] = {{{2021, 11, 30}, {2021, 12, 2}, 1},
                 {{2020, 3, 15}, {2022, 3, 14}, 24},
                 {{2023, 1, 31}, {2023, 2, 1}, 1},
                 {{2023, 1, 1}, {2023, 12, 31}, 11}};
    for (const auto& c : casos)
        EXPECT_EQ(relalunos::MesesEntre(c.de, c.ate), c.meses) << c.de.toString().toStdString();
    // Numbers come out with a decimal comma and up to 15 significant digits, the last one rounded:
    // 41 / 3 ends in 7. A whole number has no decimals. The two fractions are the averages
    // expected again in the group totals below.
    EXPECT_EQ(relalunos::FormaGeral(31.0 / 3), u8("10,3333333333333"));
    EXPECT_EQ(relalunos::FormaGeral(41.0 / 3), u8("13,6666666666667"));
    EXPECT_EQ(relalunos::FormaGeral(14), u8("14"));
}

// The tests insert students, records and advisors with the helpers here, preview through the
// window and compare the printed texts as flat lists. Elapsed months run from the admission to the
// defence for a defended student, and to today for the others.
class TempoMedioTest : public relalunostest::JanelaRelatorioTest
{
protected:
    // Física (200) teaches three courses: the master's 20 (24 months), the
    // doctorate 21 (48) and the professional master's 22 (24). Paulo (901)
    // and Rita (902) advise there.
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        using testsupport::insere;
        insere(db, testsupport::Unidade{.codigo = 200, .nome = u8("Programa de Física")});
        insere(db, testsupport::Programa{2, 200});
        // NrMesesMaximo is the limit that remaining and exceeded months are measured against,
        // before the months of a student's own record are added.
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG, "
                "NrMesesMaximo) VALUES (1, 'Mestrado', 'S', 24), (2, 'Doutorado', 'S', 48), "
                "(3, 'Mestrado Profissional', 'S', 24)"));
        // The first element names std::tuple and so fixes the type; the braces after it are
        // converted to that type.
        for (const auto& [codigo, nome, nivel] : {std::tuple{20, "Mestrado em Física", 1},
                                                  {21, "Doutorado em Física", 2},
                                                  {22, "Mestrado Profissional em Física", 3}})
            insere(db, testsupport::Curso{.codigo = codigo,
                                          .nome = u8(nome),
                                          .programa = 2,
                                          .nivel = nivel,
                                          .orgao = 200});
        // Type 15 marks the defence, whose date ends the count of months. Type 9 closes an
        // enrolment because the student changed level.
        relalunostest::insereTiposRegistro(
            db, {{9, "Mudança de Nível", "DESLIGADO"}, {15, "Defesa", "TITULADO"}});
        exec(u8("INSERT INTO TIPOORIENTACAO (CodTipoOrientacao, DenominacaoOrientacao) VALUES "
                "(1, 'Orientador'), (2, 'Co-Orientador')"));
        // The credential number is the person's code less 900, which gives 1 and 2. orientacao
        // repeats the subtraction to refer to it, so an advisor needs a row here before being used
        // there, and the two places must agree.
        for (const auto& [codigo, nome] : {std::pair{901, "Paulo Prado"}, {902, "Rita Reis"}}) {
            insere(db, testsupport::Pessoa{codigo, u8(nome)});
            db::exec(db,
                     u8("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, CodPessoa, "
                        "CodOrgao) VALUES (:S, :P, 200)"),
                     {{u8("S"), codigo - 900}, {u8("P"), codigo}});
        }
    }

    // Adds one enrolment. The person is inserted with seq 1 alone, so a second enrolment has to
    // come after the first, and its nome is ignored.
    void aluno(int pessoa, const char* nome, int seq, int curso, const char* ingresso,
               int modalidade = 0)
    {
        if (seq == 1)
            testsupport::insere(db, testsupport::Pessoa{pessoa, u8(nome)});
        db::exec(db,
                 u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                    "DataIngresso, CodTipoModalidade) VALUES (:P, :S, :C, :D, :M)"),
                 {{u8("P"), pessoa},
                  {u8("S"), seq},
                  {u8("C"), curso},
                  {u8("D"), u8(ingresso)},
                  {u8("M"), testsupport::codigoOuNulo(modalidade)}});
    }

    // seq is used twice, as the enrolment's number and as the record's own, so a second record for
    // one enrolment would repeat the number. meses adds to the course's limit: 3 on a course of 24
    // makes 27.
    void registro(int pessoa, int seq, int tipo, const char* data, int meses = 0)
    {
        db::exec(db,
                 u8("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                    "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio, NrMeses) VALUES (:P, :S, "
                    ":S, :T, :D, :M)"),
                 {{u8("P"), pessoa},
                  {u8("S"), seq},
                  {u8("T"), tipo},
                  {u8("D"), u8(data)},
                  {u8("M"), testsupport::codigoOuNulo(meses)}});
    }

    // Advised by 901 (credential 1) or 902 (2) from that moment.
    void orientacao(int pessoa, int seq, int orientador, int tipo, const char* inicio,
                    const char* fim = nullptr)
    {
        // NrSeqOrientacao is fixed at 1, so two advisors of one student differ by their
        // credential. A null fim is bound as a null string value, which leaves the advising
        // without an end.
        db::exec(db,
                 u8("INSERT INTO ORIENTACAOPG (CodPessoa, NrSeqAlunoCursoPG, "
                    "CodSolCredenciamento, NrSeqOrientacao, DataInicio, DataFim, "
                    "CodTipoOrientacao) VALUES (:P, :S, :C, 1, :I, :F, :T)"),
                 {{u8("P"), pessoa},
                  {u8("S"), seq},
                  {u8("C"), orientador - 900},
                  {u8("I"), u8(inicio)},
                  {u8("F"), fim ? QVariant(u8(fim)) : QVariant(QMetaType::fromType<QString>())},
                  {u8("T"), tipo}});
    }

    // The radio must be clicked before the pick, because the same button serves the scope in
    // force: it offers courses here, and units by CodOrgao in the scope the window opens with.
    QWidget* abreCurso(qlonglong curso)
    {
        QWidget* j = abre("ActionTempoMedioAluno");
        filho<QRadioButton>(j, "RadioButton2")->click();
        escolhe(j, "ComboEdit2Botao", "CodCurso", curso);
        return j;
    }

    // A control with nothing to print adds no entry. A student without the legend gives the name,
    // the elapsed months, either the remaining or the exceeded ones, the advisor's type and the
    // advisor. A further advisor adds two entries, without repeating the name.
    static QStringList linhas(const report::Document& doc)
    {
        return textos(doc, {u8("QRDBTextNomeAluno"), u8("QRDBTextTempoDecorrido"),
                            u8("QRDBTextTempoRestante"), u8("QRDBTextTempoExcedido"),
                            u8("QRDBTextLegenda"), u8("QRDBTextDenominacao"),
                            u8("QRDBTextNomeOrientador")});
    }

    // Three averages come first, elapsed, remaining and exceeded, then the number of students, of
    // those with time left and of those counted as exceeded.
    static QStringList totais(const report::Document& doc)
    {
        return textos(doc, {u8("QRDBTextMediaDecorrido"), u8("QRDBTextMediaRestante"),
                            u8("QRDBTextMediaExcedido"), u8("QRDBTextNAlunos"),
                            u8("QRDBTextNRestante"), u8("QRDBTextNExcedido")});
    }
};

// Ana 10 months with Paulo, Carla 11 without advisor, Zeca 10 with two
// advisors: one line and one count for Zeca, the totals after his second
// advisor.
TEST_F(TempoMedioTest, GroupAveragesCountEachStudentOnce)
{
    // Seen from 05/03/2024 the three have 10, 11 and 10 months elapsed and 14, 13 and 14 left of
    // 24, which gives 31 / 3 and 41 / 3. Counting the third student once per advisor would give 41
    // / 4 = 10,25 elapsed.
    aluno(601, "Ana Souza", 1, 20, "2023-05-10");
    aluno(602, "Carla Dias", 1, 20, "2023-04-01");
    aluno(603, "Zeca Lima", 1, 20, "2023-05-20");
    orientacao(601, 1, 901, 1, "2023-05-10");
    orientacao(603, 1, 901, 1, "2023-05-20");
    orientacao(603, 1, 902, 2, "2023-06-01");
    QWidget* j = abreCurso(20);
    const std::optional<report::Document> doc = visualiza(j);
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(linhas(*doc), QStringList({u8("Ana Souza"), u8("10"), u8("14"), u8("Orientador"),
                                         u8("Paulo Prado"), u8("Carla Dias"), u8("11"), u8("13"),
                                         u8("Orientador"), u8("Não Definido"), u8("Zeca Lima"),
                                         u8("10"), u8("14"), u8("Orientador"), u8("Paulo Prado"),
                                         u8("Co-Orientador"), u8("Rita Reis")}));
    EXPECT_EQ(totais(*doc), QStringList({u8("10,3333333333333"), u8("13,6666666666667"), u8("0"),
                                         u8("3"), u8("3"), u8("0")}));
    // The totals follow Zeca's second advisor line.
    const QStringList ordem = textos(*doc, {u8("QRDBTextNomeOrientador"), u8("QRLabelMedia")});
    EXPECT_EQ(ordem.mid(ordem.size() - 2), QStringList({u8("Rita Reis"), u8("Média de Tempo:")}));
    EXPECT_EQ(janelatest::JanelaRelatorioTest::textos(*doc, u8("QRExprTempoCurso")),
              QStringList{u8("24 (em meses)")});
}

// 24 + 3 months with 27 elapsed: nothing remains and nothing exceeds, yet
// the student counts among the exceeded, and "Excedido" lists him.
TEST_F(TempoMedioTest, ElapsedEqualToTheLimitCountsAsExceeded)
{
    // January 2021 to April 2023 is 27 months. The count stops at the defence; up to today it
    // would be 38.
    aluno(604, "Daniel Rocha", 1, 22, "2021-01-10");
    registro(604, 1, 15, "2023-04-05", 3);
    // Starting on the defence day, later that day, covers it.
    orientacao(604, 1, 901, 1, "2023-04-05 10:00:00.000");
    QWidget* j = abreCurso(22);
    // lista tells whether the student must appear. With 27 of 27 he is not among those with time
    // left, and a filter that leaves no one gives a message instead of an empty preview.
    const struct
    {
        const char* radio;
        bool lista;
    } casos[] = {{"RBTempoTodos", true}, {"RBExcedido", true}, {"RBRestante", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.radio);
        filho<QRadioButton>(j, c.radio)->click();
        const std::optional<report::Document> doc = visualiza(j);
        if (!c.lista) {
            EXPECT_FALSE(doc);
            EXPECT_EQ(novasMensagens(), QStringList{u8("Não há dados para esta consulta!")});
            continue;
        }
        ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(linhas(*doc), QStringList({u8("Daniel Rocha"), u8("27"), u8("0"),
                                             u8("Orientador"), u8("Paulo Prado")}));
        EXPECT_EQ(totais(*doc),
                  QStringList({u8("27"), u8("0"), u8("0"), u8("1"), u8("0"), u8("1")}));
        fechaPreviews();
    }
}

// A defended student without an advisor on that day is left out; an
// advising that ended before the defence does not cover it.
TEST_F(TempoMedioTest, DefendedStudentNeedsAnAdvisorOnTheDefenceDay)
{
    // The advising ends one day before the defence, and he is the one student of the course, hence
    // the message. Students not yet defended follow another rule: without an advisor they are
    // listed with "Não Definido".
    aluno(604, "Daniel Rocha", 1, 22, "2021-01-10");
    registro(604, 1, 15, "2023-04-05");
    orientacao(604, 1, 901, 1, "2021-01-10", "2023-04-04");
    QWidget* j = abreCurso(22);
    EXPECT_FALSE(visualiza(j));
    EXPECT_EQ(novasMensagens(), QStringList{u8("Não há dados para esta consulta!")});
}

// Eva left the master's for the doctorate on 01/03/2022: measured from her
// master's admission, marked "*", with the closing line.
TEST_F(TempoMedioTest, LevelChangeMeasuresFromTheEarlierAdmission)
{
    // The level change and the doctorate's admission share one date. March 2021 to March 2024 is
    // 36 months, which leaves 12 of the doctorate's 48; measured from the doctorate's own
    // admission it would be 24 and 24.
    aluno(605, "Eva Nunes", 1, 20, "2021-03-01");
    registro(605, 1, 9, "2022-03-01");
    aluno(605, "Eva Nunes", 2, 21, "2022-03-01", 5);
    QWidget* j = abre("ActionTempoMedioAluno");
    // The scope stays as the window opens, by programme, so the pick is a unit and not a course.
    escolhe(j, "ComboEdit2Botao", "CodOrgao", 200);
    const std::optional<report::Document> doc = visualiza(j);
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    // A single line is expected for the two enrolments: the closed master's adds none of its own.
    EXPECT_EQ(linhas(*doc), QStringList({u8("Eva Nunes"), u8("36"), u8("12"), u8("*"),
                                         u8("Orientador"), u8("Não Definido")}));
    EXPECT_EQ(janelatest::JanelaRelatorioTest::textos(*doc, u8("QRDBTextDataIngresso")),
              QStringList{u8("01/03/2021")});
    EXPECT_EQ(janelatest::JanelaRelatorioTest::textos(*doc, u8("QRLabelLegenda")),
              QStringList{u8("* Alunos com Ingresso por Mudança de Nível")});
    EXPECT_EQ(janelatest::JanelaRelatorioTest::textos(*doc, u8("QRLabelPrograma")),
              QStringList{u8("Programa de Física")});
}

TEST_F(TempoMedioTest, ChecksAndDates)
{
    QWidget* j = abre("ActionTempoMedioAluno");
    const struct
    {
        const char* radio;
        const char* mensagem;
    } escopos[] = {{"RadioButton1", "Deve Selecionar um Programa!"},
                   {"RadioButton2", "Deve Selecionar um Curso!"},
                   {"RadioButton3", "Deve Selecionar um Aluno!"}};
    // Nothing is picked in any scope, so changing the radio changes just which pick is asked for.
    for (const auto& e : escopos) {
        SCOPED_TRACE(e.radio);
        filho<QRadioButton>(j, e.radio)->click();
        EXPECT_FALSE(visualiza(j));
        // The advisor's list needs the scope's pick too.
        filho<QAbstractButton>(j, "ComboEdit1Botao")->click();
        EXPECT_EQ(novasMensagens(), QStringList({u8(e.mensagem), u8(e.mensagem)}));
    }
    // An end before its start is emptied.
    auto* de = filho<QLineEdit>(j, "DateEdit1");
    auto* ate = filho<QLineEdit>(j, "DateEdit2");
    de->setText(u8("10/10/2023"));
    // The focus moves to the end date because the check is set off by Return, which has to reach
    // that field; setText alone sends no key.
    testsupport::foca(ate);
    ate->setText(u8("01/01/2023"));
    QTest::keyClick(ate, Qt::Key_Return);
    EXPECT_EQ(novasMensagens(), QStringList{u8("Data inválida!")});
    EXPECT_EQ(ate->text(), u8("//"));
    // The field can be used again after the refusal: 01/12/2023 follows the start of 10/10/2023
    // and stays as written.
    ate->setText(u8("01/12/2023"));
    QTest::keyClick(ate, Qt::Key_Return);
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_EQ(ate->text(), u8("01/12/2023"));
}

} // namespace

namespace {

// A user who may manage one program finds it chosen; with two, none.
TEST_F(TempoMedioTest, OneProgramIsChosenForItsOnlyManager)
{
    direitos({{200, "pg0166"}});
    QWidget* j = abre("ActionTempoMedioAluno");
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit2")->text(), u8("Programa de Física"));
    // The programme is chosen as the window opens, so it must be closed and opened again to show
    // the effect of new rights.
    fechaJanelas();
    testsupport::insere(db, testsupport::Unidade{.codigo = 300, .nome = u8("Programa de Química")});
    testsupport::insere(db, testsupport::Programa{3, 300});
    // This adds to the right over unit 200 instead of replacing it, so two programmes are now open
    // to the user and the field waits for a pick.
    direitos({{300, "pg0166"}});
    j = abre("ActionTempoMedioAluno");
    EXPECT_TRUE(filho<QLineEdit>(j, "ComboEdit2")->text().isEmpty());
}

} // namespace
