// The proficiency reports through their windows: the registrations with
// their payment, the exam results, the students without the requirement and
// those eligible for the test with the fee summary.
#include "relatorios/alunos/janelas.h"
#include "tests/support/construtores.h"
#include "tests/support/janelarelatorio.h"

#include <QRadioButton>

namespace {

// Física (unit 200): Mestrado em Física (20, level 2) and Doutorado em
// Física (21, level 1); Química (unit 300): Mestrado em Química (30).
// Semester periods 2024/1 (2024012) and 2024/2 (2024022); languages Inglês
// (1) and Francês (2).
class ProficienciaTest : public janelatest::JanelaRelatorioTest
{
protected:
    // Lookup rows come first, then units and programs, then courses. No students are seeded here:
    // each test adds its own people through the helpers below, so its expected lists depend only
    // on what it inserts itself.
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        relalunos::RegistraJanelas(*principal);
        using testsupport::insere;
        for (const char* sql :
             {"INSERT INTO TIPOPERIODO (CodTipoPeriodo, SiglaPeriodo, OrdemPeriodo, "
              "DenominacaoTipoPeriodo) VALUES (1, 'S', 1, 'Semestral')",
              "INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
              "OrdemPeriodo, CodTipoPeriodo) VALUES (2024012, 2024, 'S', 1, 1)",
              "INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
              "OrdemPeriodo, CodTipoPeriodo) VALUES (2024022, 2024, 'S', 2, 1)",
              "INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG) "
              "VALUES (1, 'Doutorado', 'S')",
              "INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG) "
              "VALUES (2, 'Mestrado', 'S')",
              "INSERT INTO IDIOMA (CodIdioma, NomeIdioma) VALUES (1, 'Inglês')",
              "INSERT INTO IDIOMA (CodIdioma, NomeIdioma) VALUES (2, 'Francês')"})
            exec(QString::fromUtf8(sql));
        for (const auto& [orgao, nome] :
             {std::pair{200, "Programa de Física"}, std::pair{300, "Programa de Química"}}) {
            insere(db, testsupport::Unidade{.codigo = orgao, .nome = QString::fromUtf8(nome)});
            // The program code is the unit code divided by a hundred, so 200 gives 2 and 300 gives
            // 3. The courses below repeat the same division for their programa field, and the two
            // must change together.
            insere(db, testsupport::Programa{orgao / 100, orgao});
        }
        // Level 2 is Mestrado and level 1 Doutorado, as in the NIVELCURSOPG rows above. Física has
        // one course of each level, which lets the tests tell a filter by program from one by
        // course or level.
        const struct
        {
            int codigo, nivel, orgao;
            const char* nome;
        } cursos[] = {{20, 2, 200, "Mestrado em Física"},
                      {21, 1, 200, "Doutorado em Física"},
                      {30, 2, 300, "Mestrado em Química"}};
        for (const auto& c : cursos)
            insere(db, testsupport::Curso{.codigo = c.codigo,
                                          .nome = QString::fromUtf8(c.nome),
                                          .programa = c.orgao / 100,
                                          .nivel = c.nivel,
                                          .orgao = c.orgao});
    }

    void exec(const QString& sql, const db::Params& p = {}) { db::exec(db, sql, p); }

    // Adds a person without any course link. Tests use it directly for people who register from
    // outside the degree courses, while aluno builds on it.
    void pessoa(int codigo, const char* nome)
    {
        testsupport::insere(db, testsupport::Pessoa{codigo, QString::fromUtf8(nome)});
    }

    // A person and her course link 1, admitted on that day.
    void aluno(int codigo, const char* nome, int curso, const QDate& ingresso = QDate(2022, 3, 1))
    {
        // The person goes in before the link that carries the same code. Since this helper inserts
        // both, call it once per code, and do not call pessoa for that code as well.
        pessoa(codigo, nome);
        exec(QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                            "DataIngresso) VALUES (:P, 1, :C, :I)"),
             {{QStringLiteral("P"), codigo},
              {QStringLiteral("C"), curso},
              {QStringLiteral("I"), ingresso}});
    }

    // A registration of the person (course link 1 when `vinculo`), exempt or
    // with a voucher paid or not, for these languages.
    void inscricao(int periodo, int numero, int codigo, bool vinculo, char pagamento,
                   std::initializer_list<int> idiomas = {1})
    {
        // 'I' means exempt and creates no voucher, and 'P' gives a voucher paid on 1 February
        // 2024. Any other letter gives an unpaid voucher; the tests write 'F' for that.
        const bool isento = pagamento == 'I';
        // The voucher number is the period without its leading digits, times a hundred, plus the
        // registration number: period 2024012 and number 1 give 24012 * 100 + 1 = 2401201. It
        // stays unique within a test as long as numero is below 100 and is not reused in a period.
        if (!isento)
            exec(
                QStringLiteral("INSERT INTO ADMINI.GUIAEMITIDAFUNDACAO (NrSeqGuia, "
                               "DataPagamento) VALUES (:G, :D)"),
                {{QStringLiteral("G"), periodo % 100000 * 100 + numero},
                 {QStringLiteral("D"), pagamento == 'P' ? QVariant(QDate(2024, 2, 1))
                                                        : QVariant(QMetaType::fromType<QDate>())}});
        // The voucher number is worked out a second time here and must match the formula above, or
        // the registration would point to no voucher. Exempt registrations store NULL instead, and
        // so does the course link when vinculo is false.
        exec(QStringLiteral("INSERT INTO INSCRICAOPROFICIENCIAIDIOMAPG (PeriodoLetivoValidade, "
                            "NrSeqInscricao, CodPessoa, NrSeqAlunoCursoPG, IsentoPagamento, "
                            "NrSeqGuiaPagamento) VALUES (:Pe, :N, :P, :V, :I, :G)"),
             {{QStringLiteral("Pe"), periodo},
              {QStringLiteral("N"), numero},
              {QStringLiteral("P"), codigo},
              {QStringLiteral("V"), vinculo ? QVariant(1) : QVariant(QMetaType::fromType<int>())},
              {QStringLiteral("I"), isento ? QStringLiteral("S") : QStringLiteral("N")},
              {QStringLiteral("G"), isento ? QVariant(QMetaType::fromType<int>())
                                           : QVariant(periodo % 100000 * 100 + numero)}});
        // Languages live in their own table, keyed by period and registration number. This is why
        // one registration with {1, 2} can produce two report lines while having a single voucher.
        for (int idioma : idiomas)
            exec(QStringLiteral("INSERT INTO IDIOMAINSCRICAOPROFICIENCIAPG (PeriodoLetivoValidade, "
                                "NrSeqInscricao, CodIdioma) VALUES (:Pe, :N, :I)"),
                 {{QStringLiteral("Pe"), periodo},
                  {QStringLiteral("N"), numero},
                  {QStringLiteral("I"), idioma}});
    }

    // An exam of the person's link 1, recorded in the course history.
    void prova(int codigo, int idioma, int seq, const QDate& data, const char* proficiente,
               const char* presenca, const char* liberacao = "N")
    {
        // A null pointer becomes a NULL of string type, which lets a test record an exam with no
        // result or attendance at all. Latin-1 is enough because the flags passed are single ASCII
        // letters.
        const auto texto = [](const char* t) {
            return t ? QVariant(QString::fromLatin1(t)) : QVariant(QMetaType::fromType<QString>());
        };
        exec(QStringLiteral("INSERT INTO PROFICIENCIAIDIOMAPG (CodPessoa, NrSeqAlunoCursoPG, "
                            "CodIdioma, NrSeqProficienciaPG, DataProva, Proficiente, "
                            "IndicadorPresenca, IndicadorLiberacao) VALUES (:P, 1, :I, :S, :D, "
                            ":Pr, :Pa, :L)"),
             {{QStringLiteral("P"), codigo},
              {QStringLiteral("I"), idioma},
              {QStringLiteral("S"), seq},
              {QStringLiteral("D"), data},
              {QStringLiteral("Pr"), texto(proficiente)},
              {QStringLiteral("Pa"), texto(presenca)},
              {QStringLiteral("L"), texto(liberacao)}});
        // The history number is the language times ten plus the sequence, so language 1 with exam
        // 1 gives 11 and language 2 with exam 1 gives 21. For one person the numbers stay distinct
        // while seq is below 10.
        exec(QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                            "NrSeqHistoricoCurso, CodIdioma, NrSeqProficienciaPG) VALUES (:P, 1, "
                            ":H, :I, :S)"),
             {{QStringLiteral("P"), codigo},
              {QStringLiteral("H"), idioma * 10 + seq},
              {QStringLiteral("I"), idioma},
              {QStringLiteral("S"), seq}});
    }

    void programa(QWidget* j, int orgao) { escolhe(j, "ComboEdit1Botao", "CodOrgao", orgao); }

    // Each row of the named columns, joined by " | ".
    static QStringList linhas(const report::Document& doc, const QStringList& colunas)
    {
        // A row is closed when the item named last in colunas turns up, so that column must be
        // printed in every row and be the last of them in reading order. If it were absent from
        // one row, that row would run into the next, and cells left over at the end would be
        // dropped.
        QStringList out;
        // Declared outside the page loop, so a row that begins on one page and ends on the next is
        // still joined.
        QStringList linha;
        for (const report::Page& p : doc.pages)
            for (const report::Item* i : report::textInReadingOrder(p)) {
                if (!colunas.contains(i->name))
                    continue;
                linha << i->text;
                if (i->name == colunas.last()) {
                    out << linha.join(QStringLiteral(" | "));
                    linha.clear();
                }
            }
        return out;
    }
};

// Two languages give two lines; the payment decides the situation; of three
// exempt registrations only the latest counts, of paying ones each.
TEST_F(ProficienciaTest, RegistrationsShowTheirPaymentAndOneLinePerLanguage)
{
    aluno(501, "Ana Souza", 20);
    aluno(502, "Bruno Lima", 20);
    aluno(503, "Carla Dias", 21);
    aluno(504, "Diego Reis", 30);
    inscricao(2024012, 1, 501, true, 'F', {1, 2});
    inscricao(2024012, 2, 502, true, 'P');
    for (int n : {3, 4, 5})
        inscricao(2024012, n, 503, true, 'I');
    // Diego belongs to Química and is paid up, so the choice of program alone keeps him out of the
    // first report. He is also the single student expected when the program changes later on.
    inscricao(2024012, 6, 504, true, 'P');
    // Bruno registers again in the second period, this time unpaid. If the period filter let this
    // row through, he would show up a second time with "Falta pagamento".
    inscricao(2024022, 7, 502, true, 'F');

    QWidget* j = abre("ActionAlunosInscritos");
    EXPECT_FALSE(visualiza(j));
    // Both missing choices are reported by one attempt, program first. The checks that follow list
    // only the messages added since the previous novasMensagens call.
    EXPECT_EQ(novasMensagens(),
              QStringList({"Deve Selecionar um Programa!", "Deve Selecionar um Período letivo!"}));
    // The course needs the program first.
    filho<QAbstractButton>(j, "ComboEdit2Botao")->click();
    EXPECT_EQ(novasMensagens(), QStringList({"Precisa selecionar um programa primeiro!"}));
    programa(j, 200);
    escolhe(j, "cePeriodoLetivoBotao", "CodPeriodoLetivo", 2024012);
    const std::optional<report::Document> doc = visualiza(j);
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    const QStringList colunas = {QStringLiteral("QRDBTextNomePessoa"),
                                 QStringLiteral("QRDBTextIdioma"),
                                 QStringLiteral("QRDBTextSituacao")};
    // The doctoral course comes before the master's, then students go by name and languages by
    // name, so Francês precedes Inglês. Carla's three exempt registrations are for the same
    // language and leave one line.
    EXPECT_EQ(linhas(*doc, colunas),
              QStringList({"Carla Dias | Inglês | Isento", "Ana Souza | Francês | Falta pagamento",
                           "Ana Souza | Inglês | Falta pagamento", "Bruno Lima | Inglês | Paga"}));
    testsupport::ExpectGolden(*doc, QStringLiteral("proficiencia_inscritos"));

    // The course: a new program empties it.
    escolhe(j, "ComboEdit2Botao", "CodCurso", 20);
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit2")->text(),
              QStringLiteral("Mestrado em Física  -  Mestrado"));
    const std::optional<report::Document> curso = visualiza(j);
    ASSERT_TRUE(curso);
    // Carla takes the doctoral course and drops out. Ana appears twice because the list has a line
    // for each of her two languages.
    EXPECT_EQ(textos(*curso, QStringLiteral("QRDBTextNomePessoa")),
              QStringList({"Ana Souza", "Ana Souza", "Bruno Lima"}));
    programa(j, 300);
    EXPECT_TRUE(filho<QLineEdit>(j, "ComboEdit2")->text().isEmpty());
    const std::optional<report::Document> quimica = visualiza(j);
    ASSERT_TRUE(quimica);
    // The period is not chosen again after the change of program, so this also shows that only the
    // course is emptied and the period stays in force.
    EXPECT_EQ(textos(*quimica, QStringLiteral("QRDBTextNomePessoa")), QStringList({"Diego Reis"}));
}

// The result text in its order; "Todos" lists every result, an exam's end
// date alone is strict.
TEST_F(ProficienciaTest, ResultsTellWaivedPassedAbsentAndFailed)
{
    aluno(501, "Ana Souza", 20);
    aluno(502, "Bruno Lima", 20);
    aluno(503, "Carla Dias", 21);
    // Ana's exam has every flag set, passed, present and waived, and must print as "Liberado": the
    // waiver is looked at before the pass.
    prova(501, 1, 1, QDate(2024, 5, 10), "S", "S", "S");
    // Bruno neither passed nor attended. He must print as "Ausente" and not "Não", so absence
    // takes precedence over the failed result; Carla's first exam, failed but attended, is the
    // plain "Não".
    prova(502, 1, 1, QDate(2024, 5, 10), "N", "N");
    prova(503, 1, 1, QDate(2024, 4, 2), "N", "S");
    prova(503, 2, 1, QDate(2024, 4, 2), "S", "S");

    QWidget* j = abre("ActionRelProficiencia");
    programa(j, 200);
    filho<QRadioButton>(j, "RbProficienteTodos")->click();
    const std::optional<report::Document> doc = visualiza(j);
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    const QStringList colunas = {QStringLiteral("QRDBTextNome"), QStringLiteral("QRDBTextIdioma"),
                                 QStringLiteral("QRExprProficiente")};
    EXPECT_EQ(linhas(*doc, colunas),
              QStringList({"Carla Dias | Francês | Sim", "Carla Dias | Inglês | Não",
                           "Ana Souza | Inglês | Liberado", "Bruno Lima | Inglês | Ausente"}));
    testsupport::ExpectGolden(*doc, QStringLiteral("proficiencia_resultados"));

    // The end date is set to the very day of Ana's and Bruno's exams, with no start date. Both
    // drop out and Carla's two exams of 2 April remain, which pins the boundary itself and not
    // just some date around it.
    filho<QLineEdit>(j, "DateEdit4")->setText(QStringLiteral("10/05/2024"));
    const std::optional<report::Document> antes = visualiza(j);
    ASSERT_TRUE(antes);
    EXPECT_EQ(textos(*antes, QStringLiteral("QRDBTextNome")),
              QStringList({"Carla Dias", "Carla Dias"}));
    // "Sim" lists the passed ones only, the waived pass included.
    filho<QLineEdit>(j, "DateEdit4")->clear();
    filho<QRadioButton>(j, "RbProficienteSim")->click();
    const std::optional<report::Document> sim = visualiza(j);
    ASSERT_TRUE(sim);
    EXPECT_EQ(linhas(*sim, colunas),
              QStringList({"Carla Dias | Francês | Sim", "Ana Souza | Inglês | Liberado"}));
    // An end before the start is refused and cleared.
    filho<QLineEdit>(j, "DateEdit3")->setText(QStringLiteral("01/06/2024"));
    filho<QLineEdit>(j, "DateEdit4")->setText(QStringLiteral("01/05/2024"));
    // As setText does not emit editingFinished, the range check is triggered by hand once both
    // dates are in place.
    emit filho<QLineEdit>(j, "DateEdit4")->editingFinished();
    EXPECT_EQ(novasMensagens().last(), QStringLiteral("Data inválida!"));
    // The digit 5 occurs only in the month of the refused date, so its absence shows that the date
    // is gone even if mask separators stay in the field.
    EXPECT_FALSE(filho<QLineEdit>(j, "DateEdit4")->text().contains(QLatin1Char('5')));
}

// A doctoral student needs two languages, a master's one any passed or
// waived one.
TEST_F(ProficienciaTest, RequirementCountsPassedAndWaivedLanguages)
{
    aluno(501, "Ana Souza", 20);
    aluno(502, "Bruno Lima", 20);
    aluno(503, "Carla Dias", 21);
    aluno(505, "Eva Melo", 21);
    aluno(506, "Fábio Cruz", 21);
    // Ana has a waiver with no result and no attendance recorded, so the waiver has to satisfy the
    // master's requirement on its own. Bruno attended and failed, which counts for nothing.
    prova(501, 1, 1, QDate(2024, 5, 10), nullptr, nullptr, "S");
    prova(502, 1, 1, QDate(2024, 5, 10), "N", "S");
    // Carla has one of the two languages a doctoral student needs and Eva has both, so the pair
    // marks the limit: one is still listed, two is not.
    prova(503, 1, 1, QDate(2024, 4, 2), "S", "S");
    prova(505, 1, 1, QDate(2024, 4, 2), "S", "S");
    prova(505, 2, 1, QDate(2024, 4, 2), "S", "S");

    QWidget* j = abre("ActionAlunosSemProficiencia");
    programa(j, 200);
    // No level is clicked before this first run, so the result also fixes the initial choice as
    // the master's students.
    const std::optional<report::Document> mestrado = visualiza(j);
    ASSERT_TRUE(mestrado) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(textos(*mestrado, QStringLiteral("QRDBTextNomePessoa")), QStringList({"Bruno Lima"}));
    filho<QRadioButton>(j, "RbDoutorado")->click();
    const std::optional<report::Document> doutorado = visualiza(j);
    ASSERT_TRUE(doutorado);
    // Fábio has no exam row whatsoever and must still be listed. A query that started from the
    // exams, or joined them without allowing for none, would lose him.
    EXPECT_EQ(textos(*doutorado, QStringLiteral("QRDBTextNomePessoa")),
              QStringList({"Carla Dias", "Fábio Cruz"}));
    testsupport::ExpectGolden(*doutorado, QStringLiteral("proficiencia_sem_requisito"));
}

// The eligible of a period: settled fees only, "Isentos" the exempt ones;
// the summary with its fees and counts, external persons apart.
TEST_F(ProficienciaTest, EligibleListAndFeeSummary)
{
    aluno(511, "Ana Souza", 20);
    aluno(512, "Bruno Lima", 20);
    aluno(513, "Carla Dias", 21);
    aluno(514, "Diego Reis", 20);
    aluno(519, "Gil Rocha", 20);
    // These four have no course link. Eva and Fábio get a non-degree bond below and count as
    // students in the summary, while Hugo and Íris have none and count as external persons.
    for (const auto& [codigo, nome] : {std::pair{515, "Eva Melo"}, std::pair{516, "Fábio Cruz"},
                                       std::pair{517, "Hugo Paz"}, std::pair{518, "Íris Luz"}})
        pessoa(codigo, nome);
    // Non-degree (avulso) bonds of Física running in the period.
    for (int codigo : {515, 516})
        exec(QStringLiteral("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, "
                            "CodTipoVinculo, DataInicio, PeriodoLetivoInicio, CodOrgao) VALUES "
                            "(:P, 1, '1', '2024-03-01', 2024012, 200)"),
             {{QStringLiteral("P"), codigo}});
    // Together the registrations cover each group of the summary: three paying degree students,
    // one exempt (Diego), two non-degree students and two external persons, plus Gil, whose unpaid
    // voucher excludes him.
    inscricao(2024022, 1, 511, true, 'P');
    inscricao(2024022, 2, 512, true, 'P');
    inscricao(2024022, 3, 513, true, 'P');
    inscricao(2024022, 4, 514, true, 'I');
    inscricao(2024022, 5, 515, false, 'P');
    inscricao(2024022, 6, 516, false, 'P');
    inscricao(2024022, 7, 517, false, 'P');
    inscricao(2024022, 8, 518, false, 'P');
    inscricao(2024022, 9, 519, true, 'F'); // unpaid: not eligible
    // One fee per payer type, all for period 2024022. The amounts all differ, so a count
    // multiplied by the wrong type's fee changes the totals checked below. The amount is written
    // into the SQL text by arg, while the type is bound as a parameter.
    for (const auto& [tipo, valor] :
         {std::pair{1, "120"}, std::pair{2, "200"}, std::pair{3, "50"}, std::pair{4, "80"}})
        exec(QStringLiteral("INSERT INTO ADMINI.VENCIMENTOPAGAMENTO (TipoFinalidadeGuiaPagamento, "
                            "PeriodoLetivoValidade, TipoPessoaPagador, ValorPagamento) VALUES (1, "
                            "2024022, :T, %1)")
                 .arg(QLatin1String(valor)),
             {{QStringLiteral("T"), tipo}});

    QWidget* j = abre("ActionAlunosAptosFazerProva");
    EXPECT_FALSE(visualiza(j));
    // Unlike the registrations window, this one asks for the period alone; a program is optional
    // here.
    EXPECT_EQ(novasMensagens(), QStringList({"Deve Selecionar um Período letivo!"}));
    escolhe(j, "cePeriodoLetivoBotao", "CodPeriodoLetivo", 2024022);
    const std::optional<report::Document> todos = visualiza(j);
    ASSERT_TRUE(todos) << mensagens().join(QLatin1Char('|')).toStdString();
    // Only people with a course link are named, the doctoral student first. Diego is included
    // because an exemption counts as settled, and the four people without a course link appear
    // only in the summary.
    EXPECT_EQ(textos(*todos, QStringLiteral("QRDBTextNomePessoa")),
              QStringList({"Carla Dias", "Ana Souza", "Bruno Lima", "Diego Reis"}));
    filho<QRadioButton>(j, "RbIsentos")->click();
    const std::optional<report::Document> isentos = visualiza(j);
    ASSERT_TRUE(isentos);
    EXPECT_EQ(textos(*isentos, QStringLiteral("QRDBTextNomePessoa")), QStringList({"Diego Reis"}));

    // Switches from the list to the fee summary and greys out the group that no longer applies.
    // The exempt choice clicked just before does not narrow the summary, which still counts
    // everybody eligible.
    filho<QRadioButton>(j, "RadioButton4")->click();
    EXPECT_FALSE(filho<QWidget>(j, "RadioGroup1")->isEnabled());
    const std::optional<report::Document> total = visualiza(j);
    ASSERT_TRUE(total);
    // Joins every item of that name, so a label printed twice would show up as a "|" in the text
    // and fail the comparison instead of passing unnoticed.
    const auto texto = [&](const char* nome) {
        return textos(*total, QLatin1String(nome)).join(QLatin1Char('|'));
    };
    // The subtotal covers the students without the external persons: 3 x 120 for the paying ones,
    // 1 x 50 for the exempt one and 2 x 80 for the non-degree ones, 360 + 50 + 160 = 570.
    EXPECT_EQ(texto("QRLabelSubtotal") + texto("QRLabelValorSubtotal"),
              QStringLiteral("Subtotal:  R$570,00"));
    // Adds the two external persons at 200 each to the subtotal: 570 + 400 = 970.
    EXPECT_EQ(texto("QRLabelTotal") + texto("QRLabelValorTotal"),
              QStringLiteral("Valor total:  R$970,00"));
    // Three paying, one exempt and two non-degree students make six. Hugo and Íris are left to the
    // line for external persons, and Gil is in neither count.
    EXPECT_EQ(texto("QRLabelAlunos"), QStringLiteral("Número Total de Alunos: 6"));
    EXPECT_EQ(texto("QRLabelExternos") + texto("QRLabelValorExternos"),
              QStringLiteral("Número de Pessoas Externas: 2 X R$ 200,00= R$ 400,00"));
    testsupport::ExpectGolden(*total, QStringLiteral("proficiencia_aptos_total"));

    // Cents print as two decimals.
    exec(QStringLiteral("UPDATE ADMINI.VENCIMENTOPAGAMENTO SET ValorPagamento = 87.5 WHERE "
                        "TipoPessoaPagador = 1"));
    // The window stays open while the fee changes in the database, so the preview must read the
    // fees again on each run. The new amounts are 87.5 printed as 87,50 and 3 x 87.5 = 262.5
    // printed as 262,50.
    const std::optional<report::Document> centavos = visualiza(j);
    ASSERT_TRUE(centavos);
    EXPECT_EQ(textos(*centavos, QStringLiteral("QRLabelPagantes")),
              QStringList({"Número de Alunos Pagantes: 3 X R$ 87,50"}));
    EXPECT_EQ(textos(*centavos, QStringLiteral("QRLabelValorPagantes")),
              QStringList({"= R$ 262,50"}));
}

} // namespace

namespace {

// A user of one program finds it chosen (the eligibility window when he
// asks for a program); without a pick the eligible keep to his units.
TEST_F(ProficienciaTest, RestrictedUserHasHisProgramAndOnlyHisUnitsEligible)
{
    aluno(511, "Ana Souza", 20);
    // Diego is as eligible as Ana, with a paid registration in the same period, but his course
    // belongs to Química. Only the user's rights can explain his absence below.
    aluno(512, "Diego Reis", 30);
    inscricao(2024022, 1, 511, true, 'P');
    inscricao(2024022, 2, 512, true, 'P');
    // Set before either window opens, since the first is expected to show its program at once.
    // Química comes with a code of its own, and the checks below treat Física as the user's only
    // program.
    direitos({{200, "pg0165"}, {200, "pg0162"}, {300, "pg0001"}});

    QWidget* inscritos = abre("ActionAlunosInscritos");
    EXPECT_EQ(filho<QLineEdit>(inscritos, "ComboEdit1")->text(),
              QStringLiteral("Programa de Física"));

    QWidget* j = abre("ActionAlunosAptosFazerProva");
    // The same user starts here with an empty program, and the list that follows must be limited
    // by his units without any choice on his part.
    EXPECT_TRUE(filho<QLineEdit>(j, "ComboEdit1")->text().isEmpty());
    escolhe(j, "cePeriodoLetivoBotao", "CodPeriodoLetivo", 2024022);
    const std::optional<report::Document> todos = visualiza(j);
    ASSERT_TRUE(todos) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(textos(*todos, QStringLiteral("QRDBTextNomePessoa")), QStringList({"Ana Souza"}));
    // Asking for a single program fills in the user's only one, without opening the picker. Going
    // back to the first option must empty the field again, so that no hidden program is left
    // behind.
    filho<QRadioButton>(j, "RadioButton2")->click();
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit1")->text(), QStringLiteral("Programa de Física"));
    filho<QRadioButton>(j, "RadioButton1")->click();
    EXPECT_TRUE(filho<QLineEdit>(j, "ComboEdit1")->text().isEmpty());
}

} // namespace
