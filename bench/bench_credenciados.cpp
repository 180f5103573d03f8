// Measures the credentialed-faculty reports on generated data: 30,000
// credentialing requests of 8,000 persons (500 of them external) in 40
// programs, 5,000 final committees and 20,000 examiners. The general listing
// of all credentialings, double credentialing of the three bonds and the
// committee report without choices are each made as their windows make them
// and written to PDF, against the same statements (look-ups included) run by
// a bare prepared query plus their text painted straight onto a PDF; it
// prints the ratios and the plans of the statements.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/mederelatorio.h"
#include "bench/medidas.h"
#include "bench/pisopdf.h"
#include "bench/tamanho.h"
#include "frame/direitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/report/exports.h"
#include "platform/report/report.h"
#include "relatorios/docentes/bancaprofessores.h"
#include "relatorios/docentes/duplocredenciamento.h"
#include "relatorios/docentes/qrdocentes.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

// Persons are numbered 1 to 7,500 and external ones 1 to 500 in a table of their own. The same
// number can occur in both, and only the column it is stored in tells them apart.
const int kPessoas = bench::tamanho(7500, 500);
const int kExternas = bench::tamanho(500, 40);
const int kPedidos = bench::tamanho(30000, 2000);
constexpr int kProgramas = 40;
const int kBancas = bench::tamanho(5000, 200); // students 1 .. kBancas, inside the persons
constexpr int kExaminadores = 4;
const int kRuns = bench::corridas(3);

// The day's first instant as the program writes a date-time.
QString dia(const QDate& d)
{
    return db::Dialect::formatDateTime(QDateTime(d, QTime(0, 0)));
}

// Request i: of unit 100 + 7i mod 40; every 16th of an external person.
int unidade(int i)
{
    // 7 shares no factor with 40, so any 40 successive requests reach each unit once, and 30,000
    // requests give 750 to each. Request 1 is of unit 107 and request 6 of unit 102.
    return 100 + (i * 7) % kProgramas;
}
bool externo(int i)
{
    return i % 16 == 0;
}
int pessoa(int i)
{
    // External request 16 is of person 16 / 16 + 1 = 2. An internal number comes back after 7,500
    // requests, and the unit then moves by 7,500 * 7 mod 40 = 20. Person 2 thus has requests 1,
    // 7501, 15001 and 22501, of units 107, 127, 107 and 127: one person credentialed in two
    // programs.
    return externo(i) ? (i / 16) % kExternas + 1 : i % kPessoas + 1;
}

void gera(const QSqlDatabase& c)
{
    const auto p = [](std::initializer_list<std::pair<const char*, QVariant>> valores) {
        db::Params params;
        for (const auto& [nome, valor] : valores)
            params.insert(QString::fromLatin1(nome), valor);
        return params;
    };
    db::save(c, [&] {
        bench::geraUnidadesComMestrado(c, kProgramas);
        // Has to follow the unit generator, whose rows it rewrites; units with codes below 100
        // keep their names.
        db::exec(c, QStringLiteral("UPDATE ADMINI.ORGAO SET CodOrgaoReferencia = 1, NomeOrgao = "
                                   "'Programa de Pós-Graduação em Unidade ' || CAST(CodOrgao AS "
                                   "VARCHAR(8)) WHERE CodOrgao >= 100"));
        // The codes 1, 4 and 5 are used again where the requests are built and in the double
        // credentialing figure, so the three places have to change together.
        for (const auto& [codigo, nome] :
             {std::pair{1, "Permanente"}, std::pair{4, "Colaborador"}, std::pair{5, "Visitante"}})
            db::exec(c,
                     QStringLiteral("INSERT INTO TIPOVINCULOCREDENCIADO "
                                    "(CodTipoVinculoCredenciado, DenominacaoVinculoCredenciado) "
                                    "VALUES (:C, :N)"),
                     p({{"C", codigo}, {"N", QString::fromUtf8(nome)}}));
        db::exec(c, QStringLiteral("INSERT INTO ESCOPOCREDENCIAMENTO (CodEscopoCredenc, "
                                   "DenominacaEscopoCredenc) VALUES (1, 'Curso')"));
        QList<db::Params> externas, pedidos, historicos;
        for (int e = 1; e <= kExternas; ++e)
            externas << p({{"E", e}});
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, "
                                            "NomePessoaExterna, NomeConsulta) VALUES"),
                             QStringLiteral("(:E, 'Externo ' || CAST(:E AS VARCHAR(8)), 'EXTERNO "
                                            "' || CAST(:E AS VARCHAR(8)))"),
                             externas);
        const QDate inicio(2020, 1, 1);
        for (int i = 0; i < kPedidos; ++i) {
            // A null of integer type for the column that does not apply: each request fills either
            // `CodPessoa` or `CodExaminadorExterno`, not both.
            const QVariant nenhum(QMetaType::fromType<int>());
            // Every request covers its program's course.
            pedidos << p({{"S", i + 1},
                          {"P", externo(i) ? nenhum : QVariant(pessoa(i))},
                          {"E", externo(i) ? QVariant(pessoa(i)) : nenhum},
                          {"O", unidade(i)},
                          {"V", QList<int>{1, 4, 5}.at(i % 3)},
                          {"C", 1000 + unidade(i) - 100}});
            // The starts spread over 1,000 days, from 1 January 2020 to 26 September 2022. With
            // six years each, the earliest end is 1 January 2026, so all the periods overlap.
            const QDate de = inicio.addDays(i % 1000);
            historicos << p({{"S", i + 1}, {"I", dia(de)}, {"F", dia(de.addYears(6))}});
        }
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO "
                                            "(CodSolCredenciamento, CodPessoa, "
                                            "CodExaminadorExterno, CodOrgao, "
                                            "CodTipoVinculoCredenciado, EscopoCredenciamento, "
                                            "CodCurso) VALUES"),
                             QStringLiteral("(:S, :P, :E, :O, :V, 1, :C)"), pedidos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO "
                                            "(CodSolCredenciamento, DataSolicitacao, "
                                            "SitCredenciamento, DataInicio, DataFim) VALUES"),
                             QStringLiteral("(:S, :I, 2, :I, :F)"), historicos);
        // Committee k: student 1 + k of the course of unit 100 + k mod 40,
        // examined by the persons of four requests of that unit.
        QList<db::Params> alunos, bancas, examinadores;
        for (int k = 0; k < kBancas; ++k) {
            const int u = 100 + k % kProgramas;
            alunos << p({{"P", k + 1}, {"C", 1000 + u - 100}});
            bancas << p(
                {{"P", k + 1}, {"H", QDate(2021, 1, 1).addDays(k % 1200).toString(Qt::ISODate)}});
            // 23 undoes the 7 of `unidade`, since 7 * 23 = 161 leaves 1 when divided by 40. Unit
            // 103 gives 23 * 3 mod 40 = 29, and request 29 is of unit 100 + 203 mod 40 = 103.
            const int primeiro = (23 * (u - 100)) % kProgramas;
            for (int e = 0; e < kExaminadores; ++e) {
                // Steps of 40 stay within the unit, so committee 0 takes requests 0, 40, 80 and
                // 120 of unit 100. The remainder by 750 keeps i at or below 39 + 40 * 749 =
                // 29,999, the last request. `kPedidos` has to be at least `kProgramas`, or the
                // remainder would divide by zero.
                const int i =
                    primeiro + kProgramas * ((k * kExaminadores + e) % (kPedidos / kProgramas));
                const QVariant nenhum(QMetaType::fromType<int>());
                examinadores << p({{"P", k + 1},
                                   {"E", e + 1},
                                   {"Q", externo(i) ? nenhum : QVariant(pessoa(i))},
                                   {"X", externo(i) ? QVariant(pessoa(i)) : nenhum}});
            }
        }
        // The rows of `alunos` feed three tables, and only this one uses their `:C`. The sequence
        // numbers are 1 throughout, which ties a student's course, work, project and committee
        // together.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodCurso) VALUES"),
                             QStringLiteral("(:P, 1, :C)"), alunos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, Titulo) "
                                            "VALUES"),
                             QStringLiteral("(:P, 1, 1, 'Dissertação ' || CAST(:P AS "
                                            "VARCHAR(8)))"),
                             alunos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO PROJETOALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                                            "DataHomologacao) VALUES"),
                             QStringLiteral("(:P, 1, 1, :H)"), bancas);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO BANCACURSOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                                            "NrSeqBancaCursoPG, TipoBanca) VALUES"),
                             QStringLiteral("(:P, 1, 1, 1, 'F')"), alunos);
        // Here `:E` is the examiner's place in the committee, 1 to 4; the external person's code
        // comes as `:X`, unlike in the requests above.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO EXAMINADORBANCACURSOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                                            "NrSeqBancaCursoPG, NrSeqExaminadorBancaCursoPG, "
                                            "CodPessoaExaminadorQorva, CodExaminadorExterno) "
                                            "VALUES"),
                             QStringLiteral("(:P, 1, 1, 1, :E, :Q, :X)"), examinadores);
    });
    // Students and internal examiners share these numbers, which is why `kBancas` must not exceed
    // `kPessoas`.
    bench::geraPessoas(c, kPessoas);
    // Gathered after the last insert, so the planner knows the final table sizes when the reports
    // are measured.
    db::exec(c, QStringLiteral("ANALYZE"));
}

// Sets the same number of runs for the three reports. `faz` has to hand back a report that is
// already filled and ready to be laid out.
void mede(const QSqlDatabase& c, const char* oque,
          const std::function<std::unique_ptr<report::Report>()>& faz)
{
    bench::medeRelatorio(c, oque, kRuns, faz);
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    gera(c);
    std::printf("%s: %d requests of %d persons and %d external ones in %d programs, %d "
                "committees, %d examiners generated in %.1f s\n",
                qPrintable(engine), kPedidos, kPessoas, kExternas, kProgramas, kBancas,
                kBancas * kExaminadores, double(load.elapsed()) / 1000.0);
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    // Has to be in place before the first report is made, because two of the lambdas below take
    // `agora` from this clock.
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    // The table is created without rows: the reports are built directly from the connection, with
    // no user or window in between.
    frame::criaTabelaDireitos(c, {}, {});

    mede(c, "general listing of all credentialings", [&] {
        reldocentes::PedidoDocentes p;
        p.situacao = reldocentes::SituacaoDocente::Todos;
        p.tipo = 6;
        p.agora = db::Clock::instance().now();
        return reldocentes::TRelDocentes::Cria(c, p);
    });
    mede(c, "double credentialing of three bonds", [&] {
        auto rel = std::make_unique<reldocentes::TQRDuploCredenciamento>(c);
        rel->CarregaLogotipoOrgao(-1);
        reldocentes::PedidoDuplo p;
        // The three bonds that `gera` deals out in turn by i % 3, so no request is left out
        // because of its bond.
        p.vinculos = {1, 4, 5};
        p.agora = db::Clock::instance().now();
        // A false result stops the run, so that a report without content is not timed as if it
        // were a fast one.
        if (!rel->MontaRelatorio(p))
            throw std::runtime_error("no double credentialing");
        return rel;
    });
    mede(c, "committees without choices", [&] {
        auto rel = std::make_unique<reldocentes::TQRBancaProfessores>(c);
        rel->CarregaLogotipoOrgao(0);
        // The empty braces pass a default-made request, which is the case without choices.
        if (!rel->MontaRelatorio({}))
            throw std::runtime_error("no committees");
        return rel;
    });
    // Given back in the reverse order of their replacement, so a further engine finds the services
    // as they were.
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_credenciados", runEngine);
}
