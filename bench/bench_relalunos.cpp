// Measures the thesis, internship, special needs and curricular structure
// reports on generated data: 200,000 persons, 20 programs with a master's and
// a doctoral course, 50,000 students (4,000 of program 100), 60,000 thesis
// enrolments over six periods with advisors, co-advisors and committees,
// 20,000 internships, 10,000 students with needs and 80,000 curricular
// assignments. Each report is made as its window makes it, laid out and
// written to PDF, against its statements run bare plus its text painted onto
// a PDF; the thesis student pick is timed from the click to its rows shown
// against its statements plus the rows in a plain table. Prints the ratios
// and the plans.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medebusca.h"
#include "bench/mederelatorio.h"
#include "bench/medidas.h"
#include "bench/tamanho.h"
#include "components/ordenacao/panelordenacao.h"
#include "frame/direitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/report/exports.h"
#include "platform/report/report.h"
#include "relatorios/alunos/formreltesedissertacao.h"
#include "relatorios/alunos/qralunosporcurriculo.h"
#include "relatorios/alunos/qrestagiodocencia.h"
#include "relatorios/alunos/qrnecessidades.h"
#include "relatorios/alunos/qrtesedissertacao.h"

#include <QAbstractButton>
#include <QDate>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

// The first size of each pair is 100 times the second, except for the advisors' requests, where it
// is 10 times. The person numbers used below, up to kUsuario, must stay within this count.
const int kPessoas = bench::tamanho(200000, 2000);
constexpr int kProgramas = 20;
// Must not be less than the thesis, internship, needs and second structure counts, since each of
// those picks its students from the range 1..kAlunos.
const int kAlunos = bench::tamanho(50000, 500);
const int kAlunosDoPrograma = bench::tamanho(4000, 40); // of program 100
const int kTeses = bench::tamanho(30000, 300);          // students, two periods each
// Taken from the first students, so each intern is also a thesis student and has activities 1 and
// 2.
const int kEstagios = bench::tamanho(20000, 200);
// Taken from the last students, 40,001 to 50,000 at full size, so none of them has a thesis or an
// internship or belongs to program 100.
const int kNecessidades = bench::tamanho(10000, 100);
const int kSegundasEstruturas = bench::tamanho(30000, 300);
// Advisors' requests, persons kAntesDosOrientadores + 1.., beyond the students.
const int kPedidos = bench::tamanho(200, 20);
// Must not be less than kAlunos, or an advisor could also be a student and end up on their own
// committee.
const int kAntesDosOrientadores = bench::tamanho(100000, 1000);
// Lies above both the students and the advisors, so the user whose scopes are tested is neither.
const int kUsuario = bench::tamanho(150000, 1500);
const int kRuns = bench::corridas(5);
// Kept in ascending order and six long: gera and runEngine index it directly up to 5, and the
// thesis enrolments wrap around it with % 6.
const QList<int> kPeriodos = {2023011, 2023021, 2024011, 2024021, 2025011, 2025021};
const QString kPrefixo = QStringLiteral("Maria");

// The unit of a student: program 100 has the first 4,000, the others share
// the rest.
int unidade(int aluno)
{
    // Student 4,000 is in unit 100; student 4,001 gives 4001 % 19 = 11 and so unit 112. The
    // remainder runs from 0 to 18, which covers units 101 to 119 and never adds to program 100.
    return aluno <= kAlunosDoPrograma ? 100 : 101 + aluno % (kProgramas - 1);
}

// Odd students are doctoral.
int curso(int aluno)
{
    // Student 4,001 is odd and in unit 112, so the course is 2012; student 4,000 gets 1000. The
    // course keeps its unit's offset from 100, which ties it to the program that offers it.
    return (aluno % 2 ? 2000 : 1000) + unidade(aluno) - 100;
}

// Builds the named values of one row from a short literal list. The names are given without the
// colon that stands before them in the SQL.
db::Params p(std::initializer_list<std::pair<const char*, QVariant>> valores)
{
    db::Params params;
    for (const auto& [nome, valor] : valores)
        params.insert(QString::fromLatin1(nome), valor);
    return params;
}

// Fills the tables in two saves with the persons generated between them. One loop over the
// students collects the rows of each table in lists, which are then inserted with the rows that
// others name going first.
void gera(const QSqlDatabase& c)
{
    // Declared outside the first save because the student loop fills them there, while the second
    // save inserts them once the persons exist.
    QList<db::Params> necessidades, recursos;
    db::save(c, [&] {
        bench::geraUnidadesComMestrado(c, kProgramas);
        // Has no WHERE and renames every level present, so it must run before the doctoral level
        // is inserted.
        db::exec(c, QStringLiteral("UPDATE NIVELCURSOPG SET NomeNivelCursoPG = 'Mestrado'"));
        db::exec(c, QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                                   "AmbitoNivelCursoPG) VALUES (3, 'Doutorado', 'S')"));
        // Names the units after their codes, as in Programa 100. The condition leaves units below
        // 100 as they are.
        db::exec(c, QStringLiteral("UPDATE ADMINI.ORGAO SET NomeOrgao = 'Programa ' || "
                                   "CAST(CodOrgao AS VARCHAR(8)) WHERE CodOrgao >= 100"));
        bench::inserePeriodos(c, kPeriodos);
        bench::insereTiposRelacao(c);
        db::exec(c, QStringLiteral("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 2023011"));
        QList<db::Params> doutorados, curriculos, pedidos, vinculos;
        for (int u = 0; u < kProgramas; ++u) {
            doutorados << p({{"C", 2000 + u}, {"U", 100 + u}});
            // Both courses of each unit get structures 1 and 2, which the assignments below refer
            // to: 20 units, 2 courses and 2 structures make 80 rows. Unit 103 gets them for
            // courses 1003 and 2003.
            for (const int base : {1000, 2000})
                for (int k = 1; k <= 2; ++k)
                    curriculos << p({{"C", base + u},
                                     {"K", k},
                                     {"N", QStringLiteral("Estrutura %1").arg(k)},
                                     {"U", 100 + u}});
        }
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES"),
                             QStringLiteral("(:C, 'Doutorado')"), doutorados);
        // U is used twice because a program has the same code as its unit.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO CURSOPG (CodCurso, CodPrograma, "
                                            "CodNivelCursoPG, CodOrgao) VALUES"),
                             QStringLiteral("(:C, :U, 3, :U)"), doutorados);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO CURRICULOPG (CodCurso, CodCurriculoPG, "
                                            "NomeCurriculo, CodPrograma) VALUES"),
                             QStringLiteral("(:C, :K, :N, :U)"), curriculos);
        // Request r belongs to the r-th person after kAntesDosOrientadores, so at full size
        // request 1 is person 100,001, in unit 101. Request 20 wraps round to unit 100.
        for (int r = 1; r <= kPedidos; ++r)
            pedidos << p({{"S", r}, {"P", kAntesDosOrientadores + r}, {"O", 100 + r % kProgramas}});
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO "
                                            "(CodSolCredenciamento, CodPessoa, CodOrgao) VALUES"),
                             QStringLiteral("(:S, :P, :O)"), pedidos);
        QList<db::Params> atividades, historicos, orientacoes, bancas, examinadores, estagios,
            atribuicoes;
        // Which rows a student gets follows from the number alone, so each run generates the same
        // data.
        for (int a = 1; a <= kAlunos; ++a) {
            // Entry dates spread over 600 days from March 2022; students 600 numbers apart share a
            // date.
            vinculos << p({{"P", a}, {"C", curso(a)}, {"I", QDate(2022, 3, 1).addDays(a % 600)}});
            // The first ones changed structure: the first assignment closed.
            const bool trocou = a <= kSegundasEstruturas;
            // Structure 1 runs from the first period. It is closed in the third for those who
            // changed and otherwise keeps a null end, typed as an integer like the values of the
            // other rows.
            atribuicoes << p(
                {{"P", a},
                 {"C", curso(a)},
                 {"K", 1},
                 {"I", kPeriodos[0]},
                 {"F", trocou ? QVariant(kPeriodos[2]) : QVariant(QMetaType::fromType<int>())}});
            // Structure 2 starts in the period after the first one closed and stays open, so the
            // two do not overlap and each student has exactly one open assignment.
            if (trocou)
                atribuicoes << p({{"P", a},
                                  {"C", curso(a)},
                                  {"K", 2},
                                  {"I", kPeriodos[3]},
                                  {"F", QVariant(QMetaType::fromType<int>())}});
            if (a <= kTeses) {
                // Activity 1 is the thesis and activity 2 the internship; the inserts below write
                // these numbers as constants in their value lists.
                atividades << p({{"P", a}, {"A", 1}});
                // Two neighbouring periods, wrapping at the end: student 4 gets the fifth and
                // sixth, student 5 the sixth and first. As kTeses is a multiple of 6, each period
                // gets the same number, 10,000 at full size.
                for (int h = 0; h < 2; ++h)
                    historicos << p({{"P", a}, {"H", h + 1}, {"PL", kPeriodos[(a + h) % 6]}});
                // Student 5 has request 6 as advisor.
                orientacoes << p({{"P", a}, {"S", 1 + a % kPedidos}, {"T", 1}});
                // Every fifth student also has a co-advisor, seven requests further on: student 5
                // gets request 13. The insert fixes NrSeqOrientacao at 1, so the two rows of a
                // student are told apart by the request; the step must therefore not be a multiple
                // of kPedidos.
                if (a % 5 == 0)
                    orientacoes << p({{"P", a}, {"S", 1 + (a + 7) % kPedidos}, {"T", 2}});
                // Even students have a committee of the three persons after their advisor,
                // wrapping at kPedidos. At full size student 2 is advised by person 100,003 and
                // examined by 100,004 to 100,006, so neither advisor nor co-advisor sits on it.
                if (a % 2 == 0) {
                    bancas << p({{"P", a}});
                    for (int e = 1; e <= 3; ++e)
                        examinadores << p({{"P", a},
                                           {"E", e},
                                           {"Q", kAntesDosOrientadores + (a + e) % kPedidos + 1}});
                }
            }
            if (a <= kEstagios) {
                atividades << p({{"P", a}, {"A", 2}});
                // Even students fall in the last period and odd ones in the one before, the two
                // periods that have classes. Every third student has no grade, and the credits run
                // from 0 to 3, so the report meets null and zero values too.
                estagios << p({{"P", a},
                               {"PL", kPeriodos[5 - a % 2]},
                               {"O", kAntesDosOrientadores + 1 + a % kPedidos},
                               {"C", a % 3 ? QVariant(QStringLiteral("A"))
                                           : QVariant(QMetaType::fromType<QString>())},
                               {"AE", 1 + a % 50},
                               {"N", a % 4}});
            }
            // The last kNecessidades students, counted back from kAlunos.
            if (a > kAlunos - kNecessidades) {
                necessidades << p({{"P", a}, {"T", 1 + a % 3}});
                // Only odd students have a support resource, and for them 1 + a % 2 is 2, so half
                // of the students with needs have none.
                if (a % 2)
                    recursos << p({{"P", a}, {"R", 1 + a % 2}});
            }
        }
        // The links go in before the assignments, activities and advisors, which repeat the person
        // and link number 1.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodCurso, DataIngresso) VALUES"),
                             QStringLiteral("(:P, 1, :C, :I)"), vinculos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNOCURRICULOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodCurso, CodCurriculoPG, "
                                            "PeriodoLetivoInicio, PeriodoLetivoFim) VALUES"),
                             QStringLiteral("(:P, 1, :C, :K, :I, :F)"), atribuicoes);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, Titulo) "
                                            "VALUES"),
                             QStringLiteral("(:P, 1, :A, 'Trabalho de pesquisa')"), atividades);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOPROJETOALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                                            "NrSeqHistoricoProjeto, PeriodoLetivoValidade, "
                                            "IndicadorExclusaoMatriculado) VALUES"),
                             QStringLiteral("(:P, 1, 1, :H, :PL, 'N')"), historicos);
        // Codes 1 and 2 are those the student loop gave to the advisor and the co-advisor.
        db::exec(c, QStringLiteral("INSERT INTO TIPOORIENTACAO (CodTipoOrientacao, "
                                   "DenominacaoOrientacao) VALUES (1, 'Orientação')"));
        db::exec(c, QStringLiteral("INSERT INTO TIPOORIENTACAO (CodTipoOrientacao, "
                                   "DenominacaoOrientacao) VALUES (2, 'Coorientação')"));
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ORIENTACAOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodSolCredenciamento, "
                                            "NrSeqOrientacao, CodTipoOrientacao) VALUES"),
                             QStringLiteral("(:P, 1, :S, 1, :T)"), orientacoes);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO BANCACURSOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                                            "NrSeqBancaCursoPG, ParecerBanca) VALUES"),
                             QStringLiteral("(:P, 1, 1, 1, 'Aprovado')"), bancas);
        // Goes after the committees and repeats their key: link 1, activity 1, committee 1. Only E
        // and the person vary within a committee.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO EXAMINADORBANCACURSOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                                            "NrSeqBancaCursoPG, NrSeqExaminadorBancaCursoPG, "
                                            "CodPessoaExaminadorQorva) VALUES"),
                             QStringLiteral("(:P, 1, 1, 1, :E, :Q)"), examinadores);
        QList<db::Params> ativs, turmas;
        // Fifty teaching activities with a class in each of the last two periods, 100 classes in
        // all. They cover the activities 1 + a % 50 and the periods that the internships were
        // given.
        for (int a = 1; a <= 50; ++a) {
            ativs << p({{"A", a}, {"N", QStringLiteral("Atividade %1").arg(a)}});
            for (const int pl : {kPeriodos[4], kPeriodos[5]})
                turmas << p({{"A", a}, {"PL", pl}});
        }
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                            "NomeAtividadeEnsino) VALUES"),
                             QStringLiteral("(:A, :N)"), ativs);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, "
                                            "CodTurma, NrSeqTurma, PeriodoLetivoValidade, "
                                            "SubTitulo) VALUES"),
                             QStringLiteral("(:A, 'A', 1, :PL, 'Laboratório')"), turmas);
        // PL fills both the internship's period and its class's period, so each internship points
        // to a class inserted just above.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ESTAGIODOCENCIA (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                                            "PeriodoLetivoValidade, CodPessoaOrientador, "
                                            "TipoRelacao, Conceito, PeriodoLetivoValidadeTurma, "
                                            "CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                            "NrCreditos) VALUES"),
                             QStringLiteral("(:P, 1, 2, :PL, :O, 1, :C, :PL, :AE, 'A', 1, :N)"),
                             estagios);
        // Codes 1 to 3 cover the needs given as 1 + a % 3. The same values serve the resource
        // types.
        for (int t = 1; t <= 3; ++t) {
            const db::Params tipo = p({{"T", t}, {"N", QStringLiteral("Tipo %1").arg(t)}});
            db::exec(c,
                     QStringLiteral("INSERT INTO ADMINI.TIPONECESSIDADEESPECIAL "
                                    "(TipoNecessidadeEspecial, DenominacaoTipoNecessidadeEsp) "
                                    "VALUES (:T, :N)"),
                     tipo);
            db::exec(c,
                     QStringLiteral("INSERT INTO ADMINI.TIPORECURSOAPOIO (TipoRecursoApoio, "
                                    "DenominacaoTipoRecursoApoio) VALUES (:T, :N)"),
                     tipo);
        }
    });
    bench::geraPessoas(c, kPessoas);
    // The needs and scopes name persons.
    db::save(c, [&] {
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ADMINI.NECESSIDADEESPECIALPESSOA "
                                            "(CodPessoa, NrSeqNecessidadeEspecial, "
                                            "TipoNecessidadeEspecial) VALUES"),
                             QStringLiteral("(:P, 1, :T)"), necessidades);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ADMINI.RECURSOAPOIOUTILIZADO (CodPessoa, "
                                            "NrSeqNecessidadeEspecial, TipoRecursoApoio) VALUES"),
                             QStringLiteral("(:P, 1, :R)"), recursos);
        db::exec(c, QStringLiteral("INSERT INTO ADMINI.grupo (cd_grupo, ds_grupo, in_ativo, "
                                   "cd_sistema) VALUES (5, 'Secretaria', 'S', 'trelmosis')"));
        // Gives the user programs 100 to 104 through group 5, the user and group that the needs
        // report is asked for. No student with needs is in program 100, as they all come after its
        // last student.
        for (int u = 100; u < 105; ++u)
            db::exec(c,
                     QStringLiteral("INSERT INTO ADMINI.escopo_usuario (CodPessoa, cd_grupo, "
                                    "CodOrgao, EscopoOrgao) VALUES (:P, 5, :O, 'H')"),
                     p({{"P", kUsuario}, {"O", u}}));
    });
    // Comes after both saves and the persons, so that the statistics cover every table filled
    // here.
    db::exec(c, QStringLiteral("ANALYZE"));
}

// Generates the data, then measures the four reports and the student pick on the same connection.
// The message service and the clock are replaced for the whole run and put back at the end.
void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    gera(c);
    // The counts are worked out from the sizes, not read back from the tables: two enrolments for
    // each thesis student, and one assignment per student plus the second ones.
    std::printf("%s: %d persons, %d students, %d thesis enrolments, %d internships, %d students "
                "with needs, %d curricular assignments generated in %.1f s\n",
                qPrintable(engine), kPessoas, kAlunos, 2 * kTeses, kEstagios, kNecessidades,
                kAlunos + kSegundasEstruturas, double(load.elapsed()) / 1000.0);
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    frame::criaTabelaDireitos(c, {}, {});
    // The last period has thesis enrolments, the even students' internships and an open assignment
    // for each student, so the reports that take a period have rows to print.
    const int periodo = kPeriodos[5];

    // The report is built inside the function handed over, so each call makes a new one, runs its
    // queries again and gives it away to the caller. With no rows it throws, since the time of an
    // empty report would say nothing.
    bench::medeRelatorio(c, "thesis report of all units in a period", kRuns, [&] {
        auto rel = std::make_unique<relalunos::TRelatorioAlunoMatricTeseDissertProg>(c);
        rel->CarregaLogotipoOrgao(0);
        if (!rel->IniciaRelatorio(periodo, true, QStringLiteral("pg0141")))
            throw std::runtime_error("no thesis enrolments");
        return rel;
    });
    bench::medeRelatorio(c, "internship report of all units", kRuns, [&] {
        auto rel = std::make_unique<relalunos::TQREstagioDocencia>(c);
        rel->CarregaLogotipoOrgao(-1);
        relalunos::OpcoesEstagio o;
        o.escopo = relalunos::OpcoesEstagio::Escopo::Todos;
        o.periodo = periodo;
        // Written out by hand beside the numeric period, so a change of periodo needs a change
        // here as well.
        o.periodoTexto = QStringLiteral("2025/2");
        o.escopoTotal = true;
        rel->InicializaRelatorio(o);
        if (rel->Query1.isEmpty())
            throw std::runtime_error("no internships");
        return rel;
    });
    // The panel is not shown; it serves to turn the list of orderings into the clause that the
    // needs report takes. Being declared outside the function, it is set up once and shared by
    // each report made.
    components::TPanelOrdenacao ordem;
    ordem.setListaClassificacao(
        {QStringLiteral("0Nível do Curso;NC.NomeNivelCursoPG;NomeNivelCursoPG"),
         QStringLiteral("0Nome da Pessoa;v_PA.NomePessoa;NomePessoa")});
    bench::medeRelatorio(c, "needs report of a user of five programs", kRuns, [&] {
        auto rel = std::make_unique<relalunos::TQRNecessidadesEspeciais>(c);
        rel->CarregaLogotipoOrgao(-1);
        relalunos::OpcoesNecessidades o;
        // User and group must be the pair that gera gave scopes to.
        o.usuario = kUsuario;
        o.grupo = 5;
        o.ordem = ordem.ClausulaOrderBy();
        rel->InicializaRelatorio(o);
        if (rel->QueryPrincipal.isEmpty())
            throw std::runtime_error("no students with needs");
        return rel;
    });
    bench::medeRelatorio(c, "curricular report of a 4,000-student program", kRuns, [&] {
        auto rel = std::make_unique<relalunos::TQRAlunosPorCurriculo>(c);
        rel->CarregaLogotipoOrgao(100);
        relalunos::OpcoesCurriculo o;
        // The program that the first kAlunosDoPrograma students belong to, which makes it far
        // larger than the others: 4,000 students against about 2,400 at full size.
        o.orgao = 100;
        o.periodo = periodo;
        o.programa = QStringLiteral("Programa 100");
        rel->InicializaRelatorio(o);
        if (rel->Query1.isEmpty())
            throw std::runtime_error("no assignments");
        return rel;
    });

    // The student pick of the thesis window, a name prefix typed.
    {
        // Declared before the window, which keeps a pointer to it. The block ends before the clock
        // and the message service are put back, so the window is gone by then.
        frame::Usuario usuario;
        usuario.EscopoTotal = true;
        relalunos::TFormRelTeseDissertacao janela(frame::Contexto{&usuario, c, nullptr});
        janela.resize(460, 260);
        janela.show();
        // Lets the window settle before the controls are used, so that its first showing is not
        // part of the timed pick.
        bench::ocioso();
        // This click is not timed. Both controls are found by object name, so renaming them in the
        // window means changing the names here.
        janela.findChild<QRadioButton*>(QStringLiteral("RbAluno"))->click();
        auto* botao = janela.findChild<QAbstractButton*>(QStringLiteral("ComboEdit1Botao"));
        // Only the click on the button is handed over as the action to time. The captured pointer
        // stays good because the window lives until the end of the block.
        bench::medeAteMostrar(c, "thesis student pick of a name prefix", kPrefixo, kRuns,
                              [botao] { botao->click(); });
    }
    // DatabaseClock was built on this connection's name, so it is taken out before the function
    // returns. The two services are put back in the reverse of the order in which they were
    // replaced.
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

// The measuring is passed on as a function that takes an open connection, so nothing above depends
// on a particular engine being chosen here.
int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_relalunos", runEngine);
}
