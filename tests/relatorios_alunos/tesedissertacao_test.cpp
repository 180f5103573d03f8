// The thesis enrolment report: its blocks per examiner, the bands skipped
// when empty, a page per level, the excluded enrolment, the window's checks
// and a restricted user's "Todos".
#include "relatorios/alunos/formreltesedissertacao.h"
#include "tests/relatorios_alunos/formacaofixture.h"

#include <QRadioButton>

namespace {

using formacaotest::FormacaoTest;

// In 2024/1: Ana (Mestrado em Física) with advisor Paulo, co-advisor Rita,
// annotation, expected defence and a committee of Sônia and Tiago; Bruno
// (Doutorado em Física) with nothing optional; Ana Dias (Física) excluded;
// Diego (Mestrado em Química) with advisor Paulo.
class TeseDissertacaoTest : public FormacaoTest
{
protected:
    // Builds the four enrolments described above. Rows refer to each other by fixed keys: each
    // student has enrolment 1 and activity 1, and an advisor is reached through a credentialing
    // request, not through the person code.
    void SetUp() override
    {
        // Has to come first: the rows below lean on data not inserted here, such as unit 200 and
        // courses 20, 21 and 30.
        FormacaoTest::SetUp();
        // Static, so it acts on state shared by the windows of the class; without it a pick made
        // in one test could show up in the next.
        relalunos::TFormRelTeseDissertacao::EsquecePicks();
        exec(QStringLiteral("INSERT INTO TIPOORIENTACAO (CodTipoOrientacao, "
                            "DenominacaoOrientacao) VALUES (1, 'Orientador')"));
        exec(QStringLiteral("INSERT INTO TIPOORIENTACAO (CodTipoOrientacao, "
                            "DenominacaoOrientacao) VALUES (2, 'Co-orientador')"));
        // Person codes start at 601 because the request number is derived from them: 601 - 600
        // makes Paulo request 1, and Rita becomes request 2. The calls to orientacao below depend
        // on these numbers.
        const struct
        {
            int codigo;
            const char* nome;
        } professores[] = {{601, "Paulo Orientador"},
                           {602, "Rita Coorientadora"},
                           {603, "Sônia Examinadora"},
                           {604, "Tiago Examinador"}};
        // Examiners get a request too, although only requests 1 and 2 are used for advising.
        for (const auto& p : professores) {
            testsupport::insere(db, testsupport::Pessoa{p.codigo, QString::fromUtf8(p.nome)});
            exec(QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                                "CodPessoa, CodOrgao) VALUES (:S, :P, 200)"),
                 {{QStringLiteral("S"), p.codigo - 600}, {QStringLiteral("P"), p.codigo}});
        }
        // The last argument is the course: 20 is Mestrado em Física, 21 Doutorado em Física and 30
        // Mestrado em Química.
        aluno(501, "Ana Souza", 20);
        aluno(502, "Bruno Lima", 21);
        aluno(503, "Ana Dias", 20);
        aluno(504, "Diego Reis", 30);
        // Only 501 passes a defence date and an annotation; the others leave both NULL, which is
        // what makes their bands disappear from the report.
        matricula(501, "Dissertação sobre ondas", "N", 20241, "2025-02-28", "Prazo prorrogado");
        matricula(502, "Tese sobre partículas", "N", 20241);
        // The "S" marks the excluded enrolment. The student shares the first name Ana with 501, so
        // a search for "Ana" would offer both if the flag were ignored.
        matricula(503, "Dissertação excluída", "S", 20241);
        matricula(504, "Dissertação sobre sais", "N", 20241);
        // The second argument is the request number and the third the kind of advising: Paulo (1)
        // is Orientador, Rita (2) is Co-orientador.
        orientacao(501, 1, 1);
        orientacao(501, 2, 2);
        orientacao(504, 1, 1);
        // The key (501, 1, 1) is the activity that matricula wrote for Ana; the committee is
        // number 1 under it.
        exec(QStringLiteral("INSERT INTO BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                            "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, ParecerBanca) VALUES "
                            "(501, 1, 1, 1, 'Aprovado com louvor')"));
        // The sequence comes from the person code: 603 - 602 = 1 for Sônia and 604 - 602 = 2 for
        // Tiago, so the two rows keep distinct keys.
        for (int e : {603, 604})
            exec(QStringLiteral("INSERT INTO EXAMINADORBANCACURSOPG (CodPessoa, "
                                "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, "
                                "NrSeqExaminadorBancaCursoPG, CodPessoaExaminadorQorva) VALUES "
                                "(501, 1, 1, 1, :S, :E)"),
                 {{QStringLiteral("S"), e - 602}, {QStringLiteral("E"), e}});
    }

    // Writes the activity with its title and one history row with the period, the exclusion flag
    // and the optional fields. Sequences are fixed at 1, so call it once per person. defesa must
    // be an ISO date such as "2025-02-28"; nullptr stores NULL.
    void matricula(int pessoa, const char* titulo, const char* excluida, int periodo,
                   const char* defesa = nullptr, const char* anotacao = nullptr)
    {
        exec(QStringLiteral("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, "
                            "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, Titulo) VALUES (:P, 1, "
                            "1, :T)"),
             {{QStringLiteral("P"), pessoa}, {QStringLiteral("T"), QString::fromUtf8(titulo)}});
        // The missing values are bound as null variants that still carry their type, QDate or
        // QString, so the columns receive NULL and not an empty text or an invalid date.
        exec(QStringLiteral("INSERT INTO HISTORICOPROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                            "NrSeqAcompanhaAtividade, NrSeqHistoricoProjeto, "
                            "PeriodoLetivoValidade, IndicadorExclusaoMatriculado, "
                            "DataPrevisaoDefesa, Anotacao) VALUES (:P, 1, 1, 1, :PL, :X, :D, :A)"),
             {{QStringLiteral("P"), pessoa},
              {QStringLiteral("PL"), periodo},
              {QStringLiteral("X"), QString::fromLatin1(excluida)},
              {QStringLiteral("D"),
               defesa ? QVariant(QDate::fromString(QLatin1String(defesa), Qt::ISODate))
                      : QVariant(QMetaType::fromType<QDate>())},
              {QStringLiteral("A"), anotacao ? QVariant(QString::fromUtf8(anotacao))
                                             : QVariant(QMetaType::fromType<QString>())}});
    }

    // NrSeqOrientacao is fixed at 1, so two advisors of one student differ only by their request
    // number; the same pair of student and request must not be inserted twice.
    void orientacao(int pessoa, int solicitacao, int tipo)
    {
        exec(QStringLiteral("INSERT INTO ORIENTACAOPG (CodPessoa, NrSeqAlunoCursoPG, "
                            "CodSolCredenciamento, NrSeqOrientacao, CodTipoOrientacao) VALUES "
                            "(:P, 1, :S, 1, :T)"),
             {{QStringLiteral("P"), pessoa},
              {QStringLiteral("S"), solicitacao},
              {QStringLiteral("T"), tipo}});
    }

    // This overload hides the base one, so the qualified name is needed to reach the version that
    // takes an action name.
    QWidget* abre() { return FormacaoTest::abre("ActionAlunosMatricTeseDissert"); }

    // "Todos" of 2024/1.
    QWidget* todosDoPeriodo()
    {
        QWidget* j = abre();
        // Has to precede the period pick: in the window's initial mode the period button refuses
        // with "Selecione o curso antes!".
        filho<QRadioButton>(j, "RbTodos")->click();
        escolhe(j, "ComboEdit2Botao", "CodPeriodoLetivo", 20241);
        return j;
    }

    // Reduces the report to the texts of the student's block, in printing order. Labels are listed
    // along with values so that a skipped band shows as a missing label; the title, date,
    // annotation and opinion texts themselves are left to the golden comparison.
    static QStringList blocos(const report::Document& doc)
    {
        return textos(doc,
                      {QStringLiteral("QRDBTextNomeCurso"), QStringLiteral("QRLabelAluno"),
                       QStringLiteral("QRDBTextNomePessoa"), QStringLiteral("QRLabelOrientador"),
                       QStringLiteral("QRMemoOrientadores"), QStringLiteral("QRLabelCoOrientador"),
                       QStringLiteral("QRLabelTitulo"), QStringLiteral("QRLabelDefesa"),
                       QStringLiteral("QRLabelAnotacao"), QStringLiteral("QRDBTextNomeExaminador"),
                       QStringLiteral("QRLabelParecer")});
    }
};

// Each examiner repeats the student's block, advisor and co-advisor under
// "Orientador:"; a student with nothing optional prints only his name and
// title; the excluded enrolment is absent; the Doutorado starts its page.
// The advisors are read once for all students.
TEST_F(TeseDissertacaoTest, AllOfAPeriodPrintsABlockPerExaminerAndAPagePerLevel)
{
    QWidget* j = todosDoPeriodo();
    // Created after the window is open and the period picked, so that the count covers the
    // statements of the report and not those of the dialogs.
    db::StatementRecorder gravador;
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    // The advisors of all the students in one statement.
    EXPECT_EQ(quantos(gravador, "NomeOrientador"), 1);
    // One complete block, with every optional band present. The co-advisor's name precedes the "Co
    // Orientador:" label because both names are printed under "Orientador:".
    const QStringList ana = {"Aluno:",
                             "Ana Souza",
                             "Orientador:",
                             "Paulo Orientador",
                             "Rita Coorientadora",
                             "Co Orientador:",
                             "Título:",
                             "Provável Data Defesa:",
                             "Anotação:",
                             "Sônia Examinadora",
                             "Parecer:"};
    QStringList ana2 = ana;
    // Index 9 is the examiner's name, counting from "Aluno:" at 0; nothing else differs between
    // Ana's two blocks.
    ana2[9] = QStringLiteral("Tiago Examinador");
    // Bruno is the one listed student without an advisor, and the only one whose block has "--".
    QStringList esperado = {"Doutorado em Física", "Aluno:", "Bruno Lima", "Título:", "--",
                            "Mestrado em Física"};
    // Diego belongs to another course but to the same level, so he follows Ana with no new course
    // heading. He has no committee and still gets one block.
    esperado << ana << ana2
             << QStringList{"Aluno:", "Diego Reis", "Orientador:", "Paulo Orientador", "Título:"};
    EXPECT_EQ(blocos(*doc), esperado);
    // The front page is the Doutorado one, and the period line must be there exactly once.
    EXPECT_EQ(
        doc->pages.front().textLines().filter(QStringLiteral("Periodo Letivo: 2024/1")).size(), 1);
    testsupport::ExpectGolden(*doc, QStringLiteral("tesedissertacao"));
}

// Walks one window through its refusals and then to a report, so each step starts from the state
// the previous one left.
TEST_F(TeseDissertacaoTest, MissingPicksAreToldAndAStudentNeedsNoPeriod)
{
    QWidget* j = abre();
    // No period: refused before anything else, except for a student.
    EXPECT_FALSE(visualiza(j, "BVisualizar"));
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Período Letvio deve ser preenchido!")});
    filho<QAbstractButton>(j, "ComboEdit2Botao")->click();
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Selecione o curso antes!")});
    // Both refusals came as messages; the period button did not open its pick dialog.
    EXPECT_TRUE(dialogos->ran().isEmpty());

    // The excluded enrolment is not offered; the pick fills the period.
    filho<QRadioButton>(j, "RbAluno")->click();
    // With a student asked for, the empty period is no longer what stops the report; the missing
    // student is.
    EXPECT_FALSE(visualiza(j, "BVisualizar"));
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Deve selecionar um Aluno!")});
    QStringList listados;
    // The search text "Ana" fits both 501 and 503; listados collects the codes offered, and 503
    // must be absent because its enrolment is excluded.
    escolhe(j, "ComboEdit1Botao", "CodPessoa", 501, "Ana", &listados);
    EXPECT_EQ(listados, QStringList{QStringLiteral("501")})
        << mensagens().join(QLatin1Char('|')).toStdString();
    // Stored as 20241, shown as 2024/1. It was filled by picking the student, as the period button
    // was refused earlier.
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit2")->text(), QStringLiteral("2024/1"));
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    const QStringList nomes = textos(*doc, {QStringLiteral("QRDBTextNomePessoa")});
    // The name appears twice because Ana has two examiners and the block is repeated for each.
    EXPECT_EQ(nomes, QStringList({"Ana Souza", "Ana Souza"}));
}

// Without full scope "Todos" keeps to the units of the user's rights.
TEST_F(TeseDissertacaoTest, RestrictedAllListsOnlyTheUsersUnits)
{
    // The right covers unit 300 alone and is set before the window opens.
    direitos({{300, "pg0141"}});
    QWidget* j = todosDoPeriodo();
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    // Ana and Bruno, both of Física, drop out although the same choice lists them for a user with
    // full scope.
    EXPECT_EQ(textos(*doc, {QStringLiteral("QRDBTextNomePessoa")}),
              QStringList{QStringLiteral("Diego Reis")});
}

} // namespace
