// The registration sheet: which links a course's sheets list, the lines each
// sheet computes, the situation band and the library's warning and pauses.
#include "frame/biblioteca.h"
#include "relatorios/alunos/fichacadastral.h"
#include "tests/relatorios_alunos/alunosstricto.h"
#include "tests/support/bibliotecafake.h"
#include "tests/support/construtores.h"
#include "tests/support/golden.h"
#include "tests/support/testdatabase.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

using Resposta = testsupport::BibliotecaFake::Resposta;

using alunosstricto::u8;

// One student with one course link, as insere writes them. The tests use designated initialisers
// and name just the fields they care about, so the defaults must stay a plain valid student, and
// the fields must keep this order because C++ requires initialisers to follow it.
struct Aluno
{
    qlonglong codigo = 0;
    const char* nome = "";
    QDate ingresso = QDate(2020, 3, 1);
    // A default QDate is invalid, and insere then writes no leaving row. A date after the clock's
    // today is allowed and stands for a leave already recorded but yet to come.
    QDate saida;     // a leaving registration on that day
    QDate matricula; // a plain registration on that day
    // In this field and the next two, an empty string goes to the database as NULL, not as an
    // empty text.
    const char* sexo = "F";
    const char* nacionalidade = "B";
    const char* complemento = "";
    bool pais = true;
    // When true the number is 20200000 plus the code, so student 501 gets 20200501; when false the
    // column is NULL.
    bool numeroMatricula = true;
    int curso = 300;
};

// Gives each test two courses of one program with no students, a fixed clock and a fake library. A
// test inserts its students, sets the global options, calls ficha and then checks the laid-out
// document, the recorded pauses or the requests the fake received.
class FichaCadastralTest : public testsupport::DatabaseTest
{
protected:
    // Today is 05/03/2024.
    testsupport::GoldenClock relogio;

    void SetUp() override
    {
        DatabaseTest::SetUp();
        testsupport::insere(db, testsupport::Unidade{.codigo = 100, .nome = u8("Centro de Artes")});
        testsupport::insere(db,
                            testsupport::Unidade{.codigo = 200,
                                                 .nome = u8("Programa de Pós-Graduação em Música"),
                                                 .superior = 100});
        testsupport::insere(db, testsupport::Programa{.codigo = 20, .orgao = 200});
        exec("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG) "
             "VALUES (1, 'Mestrado Acadêmico', 'S')");
        testsupport::insere(db, testsupport::Curso{.codigo = 300,
                                                   .nome = u8("Mestrado em Música"),
                                                   .programa = 20,
                                                   .nivel = 1,
                                                   .orgao = 200});
        // A second course in the same program, so that a test can show a selection by course
        // leaves out its neighbour, or ask for a student in a course he has no link to.
        testsupport::insere(db, testsupport::Curso{.codigo = 301,
                                                   .nome = u8("Doutorado em Música"),
                                                   .programa = 20,
                                                   .nivel = 1,
                                                   .orgao = 200});
        exec("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES (1, 'Regular')");
        // Codes 10 and 20 are the ones insere writes for matricula and saida; change them in both
        // places.
        exec("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
             "SitAluDecorrenteRegistro) VALUES (10, 'Matrícula', 'ATIVO')");
        exec("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
             "SitAluDecorrenteRegistro) VALUES (20, 'Desligamento', 'DESLIGADO')");
        exec("INSERT INTO ADMINI.PAIS (CodPais, NomePais) VALUES (1, 'Brasil')");
        exec("INSERT INTO ADMINI.ESCOLARIDADE (Escolaridade, DenominacaoEscolaridade) VALUES "
             "(5, 'Superior completo')");
        // The report takes its options from these globals, which outlive a test, so each one is
        // put back here. FichaComResultado starts true so that a false later on shows that the
        // report lowered it for an empty selection.
        relalunos::FichaPorAluno = false;
        relalunos::FichaAtivos = true;
        relalunos::FichaIngressoInicio = relalunos::FichaIngressoFim = QDate();
        relalunos::FichaAfastamentoInicio = relalunos::FichaAfastamentoFim = QDate();
        relalunos::FichaComResultado = true;
        // Sends the library queries to the fake's own port. The last value bounds the wait; the
        // test of a failing library configures it again with a shorter one.
        frame::ConfiguraBiblioteca({QStringLiteral("127.0.0.1"), biblioteca.porta(), 2000});
    }

    void TearDown() override
    {
        // The setting outlives the fixture while the fake is destroyed with it, so the port is
        // cleared before a later test could use it.
        frame::ConfiguraBiblioteca({});
        DatabaseTest::TearDown();
    }

    // Reads the SQL as UTF-8, which keeps accented values such as 'Matrícula' intact.
    void exec(const char* sql, const db::Params& p = {})
    {
        db::exec(db, QString::fromUtf8(sql), p);
    }

    // Writes the person, then the course link, then up to two registrations. The link's sequence
    // is fixed at 1, so a student has a single link and codes must differ within a test.
    void insere(const Aluno& a)
    {
        // A null QVariant that still carries the string type, so the column becomes NULL; binding
        // "" would test an empty text instead of a missing one.
        const auto texto = [](const char* s) {
            return *s ? QVariant(u8(s)) : QVariant(QMetaType::fromType<QString>());
        };
        exec("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NrRegistroGeral, "
             "SiglaOrgaoEmissorRG, DataEmissaoRG, CPF, Sexo, Nacionalidade, CidadeNaturalidade, "
             "Logradouro, NrLogradouro, ComplementoLogradouro, Bairro, Cidade, UF, EMail, CEP, "
             "InstituicaoEnsino, DataNascimento, Telefone, CodPais, Escolaridade) VALUES (:C, :N, "
             "'4455667', 'SSP', :DE, 4567890, :S, :NA, 'Qorva', 'Rua das Flores', 120, :CO, "
             "'Centro', 'Qorva', 'QV', 'aluno@qorva.edu.br', 88000000, 'Universidade Qorva', :DN, "
             "'4833334444', :P, 5)",
             {{QStringLiteral("C"), a.codigo},
              {QStringLiteral("N"), u8(a.nome)},
              {QStringLiteral("DE"), QDate(2010, 5, 4)},
              {QStringLiteral("S"), texto(a.sexo)},
              {QStringLiteral("NA"), texto(a.nacionalidade)},
              {QStringLiteral("CO"), texto(a.complemento)},
              {QStringLiteral("DN"), QDate(1995, 8, 17)},
              {QStringLiteral("P"), a.pais ? QVariant(1) : QVariant(QMetaType::fromType<int>())}});
        exec("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
             "CodTipoAluno, MatriculaAluno) VALUES (:C, 1, :CU, :I, 1, :M)",
             {{QStringLiteral("C"), a.codigo},
              {QStringLiteral("CU"), a.curso},
              {QStringLiteral("I"), a.ingresso},
              {QStringLiteral("M"), a.numeroMatricula ? QVariant(20200000 + a.codigo)
                                                      : QVariant(QMetaType::fromType<int>())}});
        // Counts the rows written, not the candidates: a student with just a leave gets it as
        // number 1, one with both dates gets the registration as 1 and the leave as 2. The order
        // is fixed by the list below and not by the dates, so a test giving both should make the
        // leave the later one.
        int seq = 0;
        for (const auto& [tipo, data] : {std::pair{10, a.matricula}, std::pair{20, a.saida}})
            if (data.isValid())
                exec("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                     "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio) VALUES (:C, 1, :S, :T, "
                     ":D)",
                     {{QStringLiteral("C"), a.codigo},
                      {QStringLiteral("S"), ++seq},
                      {QStringLiteral("T"), tipo},
                      {QStringLiteral("D"), data}});
    }

    // The report made and initialised as the window does, counting its pauses.
    std::unique_ptr<relalunos::TRelSCFichaCadastral> ficha(qlonglong pessoa = 0, int curso = 300)
    {
        // The defaults ask for the sheets of course 300; a person is passed together with
        // FichaPorAluno. Set the globals before calling this.
        auto rel = std::make_unique<relalunos::TRelSCFichaCadastral>(db);
        // Installed before initialising, because that step already asks the library: a failure
        // there comes out of this very function. The hook records the length instead of waiting,
        // and it captures the fixture, so the report must not outlive the test.
        rel->pausa = [this](int ms) { pausas << ms; };
        rel->InicializaRelatorio(pessoa, curso);
        return rel;
    }

    // The names on the sheets, in order.
    static QStringList nomes(const report::Document& d)
    {
        // Takes the items in page order and, within a page, in the order the document holds them,
        // so a comparison checks the sorting of the sheets as well as who is on them.
        QStringList r;
        for (const report::Page& p : d.pages)
            for (const report::Item& i : p.items)
                if (i.name == QLatin1String("QRTextNome"))
                    r << i.text;
        return r;
    }

    static int conta(const report::Document& d, const char* controle)
    {
        // Counts over the whole document; each match adds 1 through the bool.
        int n = 0;
        for (const report::Page& p : d.pages)
            for (const report::Item& i : p.items)
                n += i.name == QLatin1String(controle);
        return n;
    }

    // Students owe nothing unless a test says otherwise with responde or respondePara.
    testsupport::BibliotecaFake biblioteca{Resposta::Nao};
    // Collects the pauses of every report made in the test, in call order, and is not cleared
    // between them.
    QList<int> pausas;
};

// Three students, the second owing the library: the warning on its sheet
// alone; each sheet's computed lines follow its own student.
TEST_F(FichaCadastralTest, ACoursesSheets)
{
    // Registered this year by the clock, with an address complement; the other values are the
    // defaults.
    insere({.codigo = 501,
            .nome = "Ana Ribeiro",
            .matricula = QDate(2024, 2, 20),
            .complemento = "Apto 12"});
    // The gaps: no registration, no country and no registration number, along with the other sex
    // and nationality codes.
    insere({.codigo = 502,
            .nome = "Bruno Teixeira",
            .sexo = "M",
            .nacionalidade = "N",
            .pais = false,
            .numeroMatricula = false});
    // Registered last year, with a sex code that is neither F nor M and a NULL nationality.
    insere({.codigo = 503,
            .nome = "Carla Moura",
            .matricula = QDate(2023, 8, 1),
            .sexo = "X",
            .nacionalidade = ""});
    biblioteca.respondePara(502, Resposta::Sim);
    auto rel = ficha();
    EXPECT_TRUE(relalunos::FichaComResultado);
    testsupport::ExpectGolden(*rel, QStringLiteral("ficha_cadastral"));
    // Each sheet pauses twice, for 50 plus its number: 51 for the first, 52 for the second, 53 for
    // the third.
    EXPECT_EQ(pausas, (QList<int>{51, 51, 52, 52, 53, 53}));
    // One request a sheet, the code followed by "$", in sheet order. A student asked about twice
    // would show up here.
    EXPECT_EQ(biblioteca.pedidos(), (QList<QByteArray>{"501$", "502$", "503$"}));
}

// One student in one course, with the latest of its registrations.
TEST_F(FichaCadastralTest, OneStudentsSheet)
{
    // The leave is the second and later registration, so it is the one the sheet must show.
    // FichaAtivos is still true from SetUp, yet this student, who has left, is expected: asking by
    // student does not filter on being active.
    insere({.codigo = 601,
            .nome = "Davi Prado",
            .saida = QDate(2023, 12, 1),
            .matricula = QDate(2023, 3, 1)});
    // Same course and active, so she would appear if the person were ignored.
    insere({.codigo = 602, .nome = "Elisa Lima"});
    relalunos::FichaPorAluno = true;
    auto rel = ficha(601, 300);
    const report::Document d = report::layOut(*rel);
    EXPECT_EQ(nomes(d), QStringList{u8("Davi Prado")});
    // Stops here on a wrong count, since the next line indexes the first page.
    ASSERT_EQ(d.pages.size(), 1u);
    const report::Item* registro = d.pages[0].find(QStringLiteral("QRDBTextRegistro"));
    ASSERT_TRUE(registro);
    EXPECT_EQ(registro->text, u8("Desligamento"));

    // Student 601 has no link to course 301. The pair matches nothing, and the flag, still true
    // until now, has to go down.
    relalunos::FichaPorAluno = true;
    auto outro = ficha(601, 301);
    EXPECT_FALSE(relalunos::FichaComResultado);
}

// Which links a course's sheets list: active or not, and the ranges of
// ingress and leave dates, each with both bounds, only a start (up to today),
// or only an end (from the earliest date on).
TEST_F(FichaCadastralTest, TheCourseSheetsFollowTheRanges)
{
    // The digits of each name give the year of ingress and the letters the expected order, so the
    // rows of the table can be checked by eye.
    insere({.codigo = 701, .nome = "A2019", .ingresso = QDate(2019, 3, 1)});
    insere({.codigo = 702, .nome = "B2021", .ingresso = QDate(2021, 3, 1)});
    insere({.codigo = 703, .nome = "C2023", .ingresso = QDate(2023, 3, 1)});
    insere({.codigo = 704,
            .nome = "D2018",
            .ingresso = QDate(2018, 3, 1),
            .saida = QDate(2020, 6, 1)});
    insere({.codigo = 705,
            .nome = "E2017",
            .ingresso = QDate(2017, 3, 1),
            .saida = QDate(2022, 6, 1)});
    // The leave falls on 01/09/2024, after the clock's 05/03/2024. He therefore counts as active
    // today, and also appears among those who left when no leave range is set; a range with only a
    // start drops him, because it ends today.
    insere({.codigo = 706,
            .nome = "F2016",
            .ingresso = QDate(2016, 3, 1),
            .saida = QDate(2024, 9, 1)}); // leaves later this year
    // In the other course, so no case may list it.
    insere({.codigo = 707, .nome = "G2020", .ingresso = QDate(2020, 3, 1), .curso = 301});
    // A null bound leaves that side open, and two null bounds mean no filter. Both ranges must
    // hold together: in the last case D2018 entered in 2018 but left in 2020, before the range,
    // while E2017 left inside the range but entered too early, so nobody is left.
    const struct
    {
        bool ativos;
        QDate ingressoInicio, ingressoFim, afastamentoInicio, afastamentoFim;
        QStringList esperados;
    } casos[] = {
        {true, {}, {}, {}, {}, {"A2019", "B2021", "C2023", "F2016"}},
        {true, QDate(2019, 1, 1), QDate(2021, 12, 31), {}, {}, {"A2019", "B2021"}},
        {true, QDate(2021, 1, 1), {}, {}, {}, {"B2021", "C2023"}},
        {true, {}, QDate(2020, 12, 31), {}, {}, {"A2019", "F2016"}},
        {false, {}, {}, {}, {}, {"D2018", "E2017", "F2016"}},
        {false, {}, {}, QDate(2020, 1, 1), QDate(2021, 12, 31), {"D2018"}},
        {false, {}, {}, QDate(2021, 1, 1), {}, {"E2017"}},
        {false, {}, {}, {}, QDate(2022, 12, 31), {"D2018", "E2017"}},
        {false, QDate(2017, 1, 1), {}, {}, QDate(2022, 12, 31), {"D2018", "E2017"}},
        {false, QDate(2018, 1, 1), QDate(2018, 12, 31), QDate(2021, 1, 1), {}, {}},
    };
    int i = 0;
    for (const auto& c : casos) {
        // Every option is written in each round, because the values of the previous case would
        // otherwise stay in the globals.
        relalunos::FichaAtivos = c.ativos;
        relalunos::FichaIngressoInicio = c.ingressoInicio;
        relalunos::FichaIngressoFim = c.ingressoFim;
        relalunos::FichaAfastamentoInicio = c.afastamentoInicio;
        relalunos::FichaAfastamentoFim = c.afastamentoFim;
        // Raised again before each report, so the check below sees what this case did and not a
        // leftover.
        relalunos::FichaComResultado = true;
        auto rel = ficha();
        EXPECT_EQ(relalunos::FichaComResultado, !c.esperados.isEmpty()) << i;
        // An empty selection has no sheets to lay out; the flag alone is checked.
        if (relalunos::FichaComResultado) {
            EXPECT_EQ(nomes(report::layOut(*rel)), c.esperados) << i;
        }
        ++i;
    }
}

// Only an answer starting "Sim" is a debt.
TEST_F(FichaCadastralTest, TheWarningOnlyOnAnAnswerStartingSim)
{
    insere({.codigo = 801, .nome = "Hugo Dias"});
    // SIM in capitals is not a debt, so the comparison is case-sensitive. The one student has no
    // debt in three of the four rounds, and each round makes a new report to ask again.
    for (const auto& [resposta, aviso] :
         {std::pair{Resposta::Sim, true}, std::pair{Resposta::SIM, false},
          std::pair{Resposta::Nao, false}, std::pair{Resposta::Curta, false}}) {
        biblioteca.responde(resposta);
        auto rel = ficha();
        EXPECT_EQ(conta(report::layOut(*rel), "QRLabelAviso"), aviso ? 1 : 0) << int(resposta);
    }
}

// The pause grows by one a sheet and stops at 251, which the 201st reaches.
TEST_F(FichaCadastralTest, ThePauseStopsGrowingAt251)
{
    // Goes two sheets past the 201st, enough to see the length hold after reaching its limit.
    for (int i = 1; i <= 203; ++i)
        insere({.codigo = 1000 + i, .nome = "Aluno"});
    auto rel = ficha();
    report::layOut(*rel);
    // Asserted first, because the indexes below rely on it: two pauses for each of 203 sheets, 406
    // in all.
    ASSERT_EQ(pausas.size(), 2 * 203);
    EXPECT_EQ(pausas[0], 51);
    // Sheet n has its pauses at 2(n-1) and the index after it. Index 398 is the 200th sheet, at 50
    // + 200 = 250; index 400 is the 201st, at 251; the last check reads the final element, 405.
    EXPECT_EQ(pausas[2 * 199], 250);
    EXPECT_EQ(pausas[2 * 200], 251);
    EXPECT_EQ(pausas[2 * 201], 251);
    EXPECT_EQ(pausas[2 * 202 + 1], 251);
}

// A library that fails stops the sheets with its error once its bound has
// run out: unknown is never printed as "no debt", and the later sheets do
// not ask.
TEST_F(FichaCadastralTest, AFailingLibraryStopsTheSheetsAfterOneBound)
{
    // A shorter bound than SetUp's 2000, so that the time limit below can tell a single bounded
    // wait from a long one.
    frame::ConfiguraBiblioteca({QStringLiteral("127.0.0.1"), biblioteca.porta(), 300});
    for (int i = 1; i <= 3; ++i)
        insere({.codigo = 900 + i, .nome = "Aluno"});
    for (const Resposta r : {Resposta::Silencio, Resposta::FechaLogo}) {
        SCOPED_TRACE(int(r));
        // Puts the general answer back and then makes 902 alone fail, so each round has one good
        // answer before the failure and one student after it.
        biblioteca.responde(Resposta::Nao);
        biblioteca.respondePara(902, r);
        // The fake keeps its requests across rounds; the size taken here cuts off those of the
        // earlier round.
        const qsizetype antes = biblioteca.pedidos().size();
        // Measures real time, since relogio is the fixture's fixed clock and could not show a
        // wait.
        QElapsedTimer relogioReal;
        relogioReal.start();
        // The error leaves ficha itself, so no report exists that could be printed without the
        // answer.
        EXPECT_THROW(ficha(), net::TcpError);
        EXPECT_LT(relogioReal.elapsed(), 1500);
        // The failing student is asked about once, with no retry, and 903 is absent.
        EXPECT_EQ(biblioteca.pedidos().mid(antes), (QList<QByteArray>{"901$", "902$"}));
    }
}

} // namespace
