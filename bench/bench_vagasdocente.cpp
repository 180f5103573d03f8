// Measures the faculty vacancy, professors and invited collaborators reports
// on generated data: 20,000 classes of 30 programs over four years with
// 40,000 teacher rows and 300,000 enrolments, 3,000 servants in 40
// departments, 20,000 credentialings and 8,000 collaborations. Both vacancy
// reports of one year under "Geral", "Completo" with bonds and scopes for
// every program and the collaborators under "Total" / "Completo" are each
// made as their windows make them and written to PDF, against the same
// statements run by a bare prepared query plus their text painted straight
// onto a PDF; it prints the ratios and the plans of the statements.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/mederelatorio.h"
#include "bench/tamanho.h"
#include "frame/direitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "relatorios/docentes/qrprofessor.h"
#include "relatorios/docentes/qrvagasdocente.h"
#include "relatorios/docentes/relcolaborador.h"

#include <QDate>
#include <QElapsedTimer>
#include <cstdio>
#include <stdexcept>

namespace {

using bench::parametros;

// Programs have the codes from 100 to 129, departments those from 300 on. The rows below pick a
// unit by remainder, so more than 200 programs would run into the departments.
constexpr int kProgramas = 30;
const int kDepartamentos = bench::tamanho(40, 10);
const int kAtividades = bench::tamanho(1200, 60); // 40 per program
// At least eight rounds of the activities, so that the last year has classes.
const int kTurmas = bench::tamanho(20000, 480);
constexpr int kDocentesPorTurma = 2;
const int kAlunosPorTurma = bench::tamanho(15, 3);
// Servants, teachers and persons share their numbers, so this must not exceed kPessoas: servant 7
// is person 7, and every teacher row points to a servant.
const int kServidores = bench::tamanho(3000, 150);
const int kPessoas = bench::tamanho(20000, 500);
const int kExternas = bench::tamanho(500, 20);
const int kCredenciamentos = bench::tamanho(20000, 400);
// More collaborations than collaborators, so that some persons have two: 8,000 over 5,000 persons
// give the first 3,000 of them a second one.
const int kColaboracoes = bench::tamanho(8000, 300);
// The collaborators: kColaboradores persons from kPrimeiroColaborador on,
// within kPessoas.
const int kPrimeiroColaborador = bench::tamanho(5000, 200);
// The last one is kPrimeiroColaborador + kColaboradores - 1, that is 9999 of 20,000 persons, or
// 399 of 500 in the small set.
const int kColaboradores = bench::tamanho(5000, 200);
// The last of the four generated years, with the periods k = 6 and 7. In the full set it has 4,800
// classes, from the rounds 6, 7, 14 and 15 of the activities.
constexpr int kAno = 2025;
const int kRuns = bench::corridas(3);

// Period k of the eight semesters from 2022 on.
int periodo(int k)
{
    // k = 0 gives 2022012 and k = 7 gives 2025022. Only 0 to 7 have a row in the period table, so
    // callers with a larger number take its remainder by 8 first.
    return (2022 + k / 2) * 1000 + (k % 2 + 1) * 10 + 2;
}

QString turma(int k)
{
    // The 20,000 classes reach k = 16, the letter Q; beyond 25 the code would no longer be a
    // letter.
    return QString(QChar(u'A' + k));
}

void unidades(const QSqlDatabase& c)
{
    bench::geraUnidadesComMestrado(c, kProgramas);
    // This must run before the departments are inserted. Their codes from 300 on also meet the
    // condition, and they would be renamed as programs.
    db::exec(c, QStringLiteral("UPDATE ADMINI.ORGAO SET NomeOrgao = 'Programa de Pós-Graduação "
                               "em Unidade ' || CAST(CodOrgao AS VARCHAR(8)) WHERE CodOrgao >= "
                               "100"));
    // The departments need two lists because each insert binds its own set of names: the unit
    // takes only :O, its type takes :O and :T. Programs and departments then go into the type
    // table together, as types 11 and 4.
    QList<db::Params> programas, departamentos, tipos;
    for (int u = 0; u < kProgramas; ++u)
        programas << parametros({{"O", 100 + u}, {"T", 11}});
    for (int d = 0; d < kDepartamentos; ++d) {
        departamentos << parametros({{"O", 300 + d}});
        tipos << parametros({{"O", 300 + d}, {"T", 4}});
    }
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, "
                                        "CodOrgaoHierarquicamSuperior) VALUES"),
                         QStringLiteral("(:O, 'Departamento ' || CAST(:O AS VARCHAR(8)), 1)"),
                         departamentos);
    bench::insereEmLotes(
        c, QStringLiteral("INSERT INTO ADMINI.ORGAOQORVA (CodOrgao, TipoOrgao) VALUES"),
        QStringLiteral("(:O, :T)"), programas + tipos);
    // Two major areas, each program under one of them.
    for (const auto& [codigo, nome, grande] : {std::tuple{"10000003", "Ciências Exatas", ""},
                                               std::tuple{"20000006", "Ciências Biológicas", ""},
                                               std::tuple{"10100008", "Matemática", "10000003"},
                                               std::tuple{"20500009", "Ecologia", "20000006"}})
        db::exec(c,
                 QStringLiteral("INSERT INTO AREACONHECIMENTO (CodAreaConhecimento, "
                                "NomeAreaConhecimento, NivelHierarquico, CodGrandeArea) VALUES "
                                "(:C, :N, 'A', :G)"),
                 parametros({{"C", QLatin1String(codigo)},
                             {"N", QString::fromUtf8(nome)},
                             {"G", *grande ? QVariant(QLatin1String(grande))
                                           : QVariant(QMetaType::fromType<QString>())}}));
    // Splits the 30 programs in half, 100 to 114 and 115 to 129. Both area codes have just been
    // inserted, each under a different major area, so a grouping by area meets more than one
    // group.
    db::exec(c, QStringLiteral("UPDATE PROGRAMAPG SET CodAreaConhecimento = CASE WHEN CodOrgao "
                               "< 115 THEN '10100008' ELSE '20500009' END"));
}

void turmas(const QSqlDatabase& c)
{
    // Periods, types and activities are loaded before the classes that carry their codes, and the
    // servants come last. The updates in between change whole tables or everything matching a
    // condition, so each has to follow its own insert.
    QList<int> periodos;
    for (int k = 0; k < 8; ++k)
        periodos << periodo(k);
    bench::inserePeriodos(c, periodos);
    bench::insereTiposRelacao(c);
    for (const char* tipo : {"1", "2", "3", "4", "5"})
        db::exec(c,
                 QStringLiteral("INSERT INTO TIPOATIVIDADEDOCENTE (CodTipoAtividadeDocente) "
                                "VALUES (:T)"),
                 parametros({{"T", QLatin1String(tipo)}}));
    // The activities are dealt over the programs in turn: activity 10031 belongs to program 101.
    // Consecutive classes therefore belong to different programs.
    QList<db::Params> atividades;
    for (int a = 0; a < kAtividades; ++a)
        atividades << parametros({{"A", 10000 + a}, {"O", 100 + a % kProgramas}});
    bench::insereAtividadesComVersao(c, atividades);
    db::exec(c, QStringLiteral("UPDATE ATIVIDADEENSINO SET CodNivelCurso = 2"));
    // 2022012 is the first generated period, so the version of each activity is already valid for
    // its earliest class.
    db::exec(c, QStringLiteral("UPDATE DISCIPLINATEMPORAL SET PeriodoLetivoInicio = 2022012, "
                               "CargaHorariaTotal = 60"));

    // Class i: activity i mod 1200, code and period from i / 1200.
    QList<db::Params> classes, ofertas, matriculas, planos, docentes;
    for (int i = 0; i < kTurmas; ++i) {
        // Class 9000 is activity 10600 with k = 7: code H in 2025022. Class 19999 is activity
        // 10799 with k = 16: code Q, and the period starts over at 2022012. Activity and code
        // together are unique, because k grows by one each time the activities start over.
        const int a = 10000 + i % kAtividades, k = i / kAtividades;
        const QString t = turma(k);
        const int p = periodo(k % 8);
        classes << parametros({{"A", a}, {"T", t}});
        ofertas << parametros({{"A", a}, {"T", t}, {"P", p}});
        // Half the classes have a plan, with 2 to 4 credits, and the other half have no row at
        // all, so the reports meet both cases. As kAtividades is even, an activity has a plan in
        // all its classes or in none.
        if (i % 2 == 0)
            planos << parametros({{"A", a}, {"T", t}, {"P", p}, {"N", 2 + i % 3}});
        // The persons of a class are consecutive numbers, so none is enrolled twice in it. The
        // seventh and fourteenth get type 4 and the others 1 to 3 in turn; with only three per
        // class type 4 does not occur.
        for (int j = 0; j < kAlunosPorTurma; ++j)
            matriculas << parametros({{"Pessoa", (i * 37 + j) % kPessoas + 1},
                                      {"P", p},
                                      {"A", a},
                                      {"T", t},
                                      {"R", j % 7 == 6 ? 4 : 1 + j % 3}});
        // The last two digits tell the semester: 2025012 starts on 2025-03-01 and 2025022 on
        // 2025-08-01.
        const QDate inicio(p / 1000, p % 100 == 12 ? 3 : 8, 1);
        for (int d = 0; d < kDocentesPorTurma; ++d) {
            // A number of its own for each teacher row, so that the hours and the type vary
            // between the two teachers of one class as well.
            const int n = i * kDocentesPorTurma + d;
            // The step of 1499 keeps the two teachers of a class apart with either number of
            // servants: class 0 has 1 and 1500. The practical hours are null in every seventh row
            // and otherwise 0 or 1. Every 25th row has type 4 and the others take 1, 2, 3 or 5 by
            // remainder, so row 26 has type 3.
            docentes << parametros(
                {{"C", (i * 7 + d * 1499) % kServidores + 1},
                 {"A", a},
                 {"T", t},
                 {"P", p},
                 {"I", inicio.toString(QStringLiteral("yyyy-MM-dd"))},
                 {"CT", 2 + n % 3},
                 {"CP", n % 7 == 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(n % 2)},
                 {"D", n % 25 == 0 ? QStringLiteral("4")
                                   : QString::number(QList<int>{1, 2, 3, 5}.at(n % 4))}});
        }
    }
    bench::insereTurmasOferecidas(c, classes, ofertas, matriculas);
    // One activity in twenty has all its classes cancelled, 10000, 10020, 10040 and so on. With 30
    // programs they fall only on 100, 110 and 120, so most programs have no cancelled class.
    db::exec(c, QStringLiteral("UPDATE HISTORICOTURMA SET IndicadorCancelamento = 'S' WHERE "
                               "CodAtividadeEnsino % 20 = 0"));
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO PLANOENSINOTURMA (CodAtividadeEnsino, "
                                        "CodTurma, NrSeqTurma, PeriodoLetivoValidade, "
                                        "NrCreditos) VALUES"),
                         QStringLiteral("(:A, :T, 1, :P, :N)"), planos);
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, "
                                        "CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                        "PeriodoLetivoValidade, DataInicio, CargaHorSemTeorica, "
                                        "CargaHorSemPratica, CodTipoAtividadeDocente) VALUES"),
                         QStringLiteral("(:C, 1, :A, :T, 1, :P, :I, :CT, :CP, :D)"), docentes);

    // The servants: one bond each, every tenth a second one elsewhere.
    QList<db::Params> servidores, funcionais;
    for (int s = 1; s <= kServidores; ++s) {
        servidores << parametros({{"M", s}});
        // The second bond keeps the category and moves seven departments on, so it never falls on
        // the first: with 40 departments, servant 10 has 310 and 317. A join over the bonds gives
        // two rows for such a servant.
        funcionais << parametros(
            {{"M", s}, {"V", 1}, {"K", 15 + s % 4}, {"L", 300 + s % kDepartamentos}});
        if (s % 10 == 0)
            funcionais << parametros(
                {{"M", s}, {"V", 2}, {"K", 15 + s % 4}, {"L", 300 + (s + 7) % kDepartamentos}});
    }
    // The registration number is also the person code, which is what lets teacher rows and bonds
    // meet on the same number.
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, "
                                        "CodPessoa) VALUES"),
                         QStringLiteral("(:M, :M)"), servidores);
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, "
                                        "NrVinculo, CodCategoria, Lotacao) VALUES"),
                         QStringLiteral("(:M, :V, :K, :L)"), funcionais);
}

void credenciamentos(const QSqlDatabase& c)
{
    for (const auto& [codigo, nome] :
         {std::pair{1, "Permanente"}, std::pair{4, "Colaborador"}, std::pair{5, "Visitante"}})
        db::exec(c,
                 QStringLiteral("INSERT INTO TIPOVINCULOCREDENCIADO (CodTipoVinculoCredenciado, "
                                "DenominacaoVinculoCredenciado) VALUES (:C, :N)"),
                 parametros({{"C", codigo}, {"N", QString::fromUtf8(nome)}}));
    for (const auto& [codigo, nome] : {std::pair{1, "Ensino"}, std::pair{2, "Orientação"}})
        db::exec(c,
                 QStringLiteral("INSERT INTO ESCOPOCREDENCIAMENTO (CodEscopoCredenc, "
                                "DenominacaEscopoCredenc) VALUES (:C, :N)"),
                 parametros({{"C", codigo}, {"N", QString::fromUtf8(nome)}}));
    // A request and its history share the number i + 1. The requests use the type codes 1, 4 and 5
    // and the scopes 1 and 2 inserted above, so those lists have to agree.
    QList<db::Params> externas, pedidos, historicos;
    for (int e = 1; e <= kExternas; ++e)
        externas << parametros({{"E", e}});
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, "
                                        "NomePessoaExterna) VALUES"),
                         QStringLiteral("(:E, 'Externo ' || CAST(:E AS VARCHAR(8)))"), externas);
    // A null that still has the integer type, for whichever of the two person columns stays empty.
    const QVariant nenhum(QMetaType::fromType<int>());
    for (int i = 0; i < kCredenciamentos; ++i) {
        // Exactly one of the two person columns is filled. Request i = 16 belongs to external
        // person 2 and has no CodPessoa, while i = 17 belongs to person 18 and has no external
        // one. A report has to look for the name in both places.
        const bool externo = i % 16 == 0;
        // Type and scope run through their six combinations in turn, i = 4 giving type 4 and scope
        // 2. As 30 is a multiple of 6, each program keeps one combination: program 104 has only
        // that one.
        pedidos << parametros({{"S", i + 1},
                               {"P", externo ? nenhum : QVariant(i % kServidores + 1)},
                               {"E", externo ? QVariant(i / 16 % kExternas + 1) : nenhum},
                               {"O", 100 + i % kProgramas},
                               {"V", QList<int>{1, 4, 5}.at(i % 3)},
                               {"C", 1 + i / 3 % 2}});
        // The starts run from 2015-01-01 to 2020-06-22. Every fourth credentialing lasts three
        // years and has ended by mid 2023; the others last fifteen and run into 2030 or later, so
        // validity on a date makes a difference.
        const QDate de = QDate(2015, 1, 1).addDays(i % 2000);
        historicos << parametros(
            {{"S", i + 1},
             {"I", de.toString(QStringLiteral("yyyy-MM-dd"))},
             {"F", de.addYears(i % 4 == 0 ? 3 : 15).toString(QStringLiteral("yyyy-MM-dd"))}});
    }
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO "
                                        "(CodSolCredenciamento, CodPessoa, CodExaminadorExterno, "
                                        "CodOrgao, CodTipoVinculoCredenciado, "
                                        "EscopoCredenciamento) VALUES"),
                         QStringLiteral("(:S, :P, :E, :O, :V, :C)"), pedidos);
    // The start date is bound once and used twice, as the date of the request and as the beginning
    // of its validity.
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO "
                                        "(CodSolCredenciamento, DataSolicitacao, "
                                        "SitCredenciamento, DataInicio, DataFim) VALUES"),
                         QStringLiteral("(:S, :I, 2, :I, :F)"), historicos);
}

void colaboracoes(const QSqlDatabase& c)
{
    for (int t = 1; t <= 6; ++t)
        db::exec(c,
                 QStringLiteral("INSERT INTO TIPOCOLABORADOR (CodTipoColaborador, "
                                "DenominacaoTipoColaborador) VALUES (:T, :N)"),
                 parametros({{"T", t}, {"N", QStringLiteral("Tipo %1").arg(t)}}));
    // The optional columns are emptied by different remainders of i, so the rows carry many
    // mixtures of filled and missing values, and the full report has to lay out each of them.
    QList<db::Params> linhas;
    const QVariant nenhum(QMetaType::fromType<QString>());
    for (int i = 0; i < kColaboracoes; ++i) {
        const QDate de = QDate(2010, 1, 1).addDays(i % 4000);
        // Person and sequence number are unique together: i = 3 is person 5003 with number 1, and
        // i = 5003 is the same person with number 2. One in three has an end date, two years after
        // its start; the others stay open, and the comments are found only among those. The
        // process number is padded to six digits, so i = 7 gives 000007.
        linhas << parametros(
            {{"P", kPrimeiroColaborador + i % kColaboradores},
             {"S", i / kColaboradores + 1},
             {"I", de},
             {"F", i % 3 == 0 ? QVariant(de.addYears(2)) : QVariant(QMetaType::fromType<QDate>())},
             {"O", 100 + i % kProgramas},
             {"T", 1 + i % 6},
             {"N", i % 2 ? QVariant(QStringLiteral("23078.%1/10").arg(i, 6, 10, QLatin1Char('0')))
                         : nenhum},
             {"R", i % 4 == 0 ? QVariant(QStringLiteral("Favorável")) : nenhum},
             {"E", i % 5 == 0 ? QVariant(300 + i % kDepartamentos)
                              : QVariant(QMetaType::fromType<int>())},
             {"C", i % 3 == 1 ? QVariant(QStringLiteral("Colaboração em disciplinas e orientação."))
                              : nenhum}});
    }
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO COLABORADOR (CodPessoa, NrSeq, DataInicio, "
                                        "DataFim, CodOrgao, CodTipoColaborador, NrProcesso, "
                                        "Parecer, InstituicaoEmprego, Comentario) VALUES"),
                         QStringLiteral("(:P, :S, :I, :F, :O, :T, :N, :R, :E, :C)"), linhas);
}

void gera(const QSqlDatabase& c)
{
    // The persons first: the servants refer to them.
    bench::geraPessoas(c, kPessoas);
    // The order matters: the classes use the units, the credentialings use the programs and the
    // servants loaded with the classes, and the collaborations use programs and departments.
    db::save(c, [&] {
        unidades(c);
        turmas(c);
        credenciamentos(c);
        colaboracoes(c);
    });
    // Run after the load, so that the planner knows the real sizes and its plans are those of a
    // filled database.
    db::exec(c, QStringLiteral("ANALYZE"));
}

void mede(const QSqlDatabase& c, const char* oque,
          const std::function<std::unique_ptr<report::Report>()>& faz)
{
    // The function passed in builds a complete report and throws if there is nothing to show where
    // it checks for that, which keeps an empty report from counting as a fast one.
    bench::medeRelatorio(c, oque, kRuns, faz);
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    gera(c);
    // The teacher rows and enrolments are products and not counted rows; they are exact because
    // the loops give every class the same number of each.
    std::printf("%s: %d classes of %d programs, %d teacher rows, %d enrolments, %d servants in "
                "%d departments, %d credentialings, %d collaborations generated in %.1f s\n",
                qPrintable(engine), kTurmas, kProgramas, kTurmas * kDocentesPorTurma,
                kTurmas * kAlunosPorTurma, kServidores, kDepartamentos, kCredenciamentos,
                kColaboracoes, double(load.elapsed()) / 1000.0);
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    // From here on the clock is the one tied to this connection. It and the message service are
    // replaced for all the reports and put back at the end, the clock first.
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    frame::criaTabelaDireitos(c, {}, {});

    // The two vacancy reports share these options, which their functions take by reference. The
    // order is changed only after the first measurement has returned, so each report sees its own.
    reldocentes::OpcoesVagasDocente vagas;
    vagas.ano = kAno;
    // The order is SQL text naming result columns: the report per professor goes by discipline and
    // then by name, the one per department by period first.
    vagas.ordem = QStringLiteral("CodSemanticoDisciplina ASC, NomeDisciplina ASC, NomePessoa "
                                 "ASC, PeriodoLetivoValidade ASC");
    mede(c, "vacancies per program of one year", [&] {
        auto rel = std::make_unique<reldocentes::TQRVagasDocentePorProfessor>(c);
        if (!rel->InicializaRelatorioPorProfessor(vagas))
            throw std::runtime_error("no vacancy rows");
        return rel;
    });
    vagas.ordem = QStringLiteral("PeriodoLetivoValidade ASC, CodSemanticoDisciplina ASC, "
                                 "NomeDisciplina ASC");
    mede(c, "vacancies per department of one year", [&] {
        auto rel = std::make_unique<reldocentes::TQRVagasDocentePorOrgao>(c);
        if (!rel->InicializaRelatorio(vagas))
            throw std::runtime_error("no department rows");
        return rel;
    });
    reldocentes::OpcoesRelProfessor professores;
    // All professors in one report and not program by program, with both optional parts switched
    // on, which is the largest form these options give here.
    professores.porPrograma = false;
    professores.vinculo = professores.escopo = true;
    mede(c, "professors in full with bonds and scopes", [&] {
        auto rel = std::make_unique<reldocentes::TQRCompletoProfessor>(c, professores);
        // The logo is loaded inside the function, so it belongs to the making of the report, and
        // it comes before the report is put together.
        rel->CarregaLogotipoOrgao(-1);
        if (!rel->MontaRelatorio())
            throw std::runtime_error("no professors");
        return rel;
    });
    reldocentes::OpcoesColaborador colaboradores;
    // Takes in ended and open collaborations alike; a third of the generated ones ended by 2022
    // and would make a narrower choice smaller.
    colaboradores.situacao = reldocentes::OpcoesColaborador::Situacao::Total;
    // Here the columns carry the table aliases of the report's own statement, so a change of alias
    // there has to be followed here.
    colaboradores.ordem = QStringLiteral("VP.NomePessoa ASC, C.DataInicio ASC, "
                                         "TC.DenominacaoTipoColaborador ASC, C.DataFim ASC");
    mede(c, "collaborators of every program in full", [&] {
        auto rel = std::make_unique<reldocentes::TRelColaboradorConvidado>(c);
        rel->CarregaLogotipoOrgao(0);
        rel->MontaRelatorio(colaboradores);
        return rel;
    });
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_vagasdocente", runEngine);
}
