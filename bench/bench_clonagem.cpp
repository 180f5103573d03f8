// Measures class cloning on 20,000 generated classes of 10 programs (2,000
// each), each offered in one period with four timetable slots and two
// credentialed teachers, each teaching a slot: Clona of one program's 2,000
// offerings into the next period, with slots and teachers, in one
// transaction, against the same statements with the same values run bare on
// the same connection (also in one transaction). Prints the plans of those
// statements.
#include "bench/benchengines.h"
#include "bench/geradorpessoas.h"
#include "bench/medidas.h"
#include "bench/tamanho.h"
#include "ensino/clonagemturma.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/db/transaction.h"
#include "platform/util/walltime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <stdexcept>

namespace {

// Loads a synthetic timetable into each database engine and times how long copying one program's
// offerings takes. gera fills the tables in one save and refreshes the statistics; runEngine then
// repeats a cycle of clone, check, roll back, replay and roll back again. The statements replayed
// are the ones recorded during the clone, so the clone has to come first in each run. Both halves
// start from the same rows because neither transaction is committed. Programa ties the cloner to
// the first generated program, whose activities are the ones cloned.
constexpr int kProgramas = 10;
const int kAtividadesPorPrograma = bench::tamanho(200, 20);
const int kTurmasPorAtividade = bench::tamanho(10, 5);
constexpr int kSlots = 4;
constexpr int kDocentes = 2;
const int kPessoas = bench::tamanho(4000, 400);
const int kRuns = bench::corridas(3);
// The SQL templates in gera and conta spell these two periods out as 2025012 and 2025022, so a
// change here has to be made there too.
constexpr int kOrigem = 2025012;
constexpr int kDestino = 2025022;

// Gives one letter per class of an activity: 0 is A, and with ten classes the last, 9, is J. Above
// 25 the result would no longer be a letter.
QString codigoTurma(int t)
{
    return QString(QChar(u'A' + t));
}

// Numbers activities in consecutive blocks, one block per program. With 200 per program,
// atividade(0, 199) is 10199 and atividade(1, 0) is 10200; codes stay distinct as long as a is
// below kAtividadesPorPrograma.
int atividade(int programa, int a)
{
    return 10000 + programa * kAtividadesPorPrograma + a;
}

// Builds the rows of all tables in memory first, walking programs, activities and classes once,
// then inserts them table by table, so that a row goes in after the rows it names: activity,
// class, offering, slots, teachers, and last the teachers' slots.
void gera(const QSqlDatabase& c)
{
    bench::geraPessoas(c, kPessoas);
    db::save(c, [&] {
        db::exec(c, QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) VALUES "
                                   "(1, 'Universidade')"));
        QList<db::Params> dias, orgaos, atividades, turmas, ofertas, horarios, docentes, pedidos,
            historicos, eventos, docentesHorario;
        for (int d = 1; d <= 7; ++d)
            dias.append({{QStringLiteral("D"), QString::number(d)}});
        for (int p = 0; p < kProgramas; ++p) {
            orgaos.append({{QStringLiteral("O"), 100 + p}});
            eventos.append({{QStringLiteral("O"), 100 + p}});
        }
        // Each person credentialed from 2020 on; every other one until 2030.
        for (int pessoa = 1; pessoa <= kPessoas; ++pessoa) {
            // The request takes the person's number as its code, so the later UPDATE on odd codes
            // picks the odd-numbered persons.
            pedidos.append({{QStringLiteral("S"), pessoa}, {QStringLiteral("P"), pessoa}});
            historicos.append({{QStringLiteral("S"), pessoa}});
        }
        // This counter runs on across classes and programs instead of restarting, which spreads
        // the teaching over all persons. At full size program 0 uses up 0 to 3999, that is persons
        // 1 to 4000 once each, and program 1 starts again at person 1.
        int docente = 0;
        for (int p = 0; p < kProgramas; ++p)
            for (int a = 0; a < kAtividadesPorPrograma; ++a) {
                const int cod = atividade(p, a);
                atividades.append({{QStringLiteral("A"), cod}, {QStringLiteral("O"), 100 + p}});
                for (int t = 0; t < kTurmasPorAtividade; ++t) {
                    const db::Params turma{{QStringLiteral("A"), cod},
                                           {QStringLiteral("T"), codigoTurma(t)}};
                    turmas.append(turma);
                    ofertas.append(turma);
                    for (int s = 1; s <= kSlots; ++s) {
                        db::Params h = turma;
                        h.insert(QStringLiteral("N"), s);
                        // Slots 1 to 4 fall on days 2 to 5, so the slots of a class never share a
                        // day although they all have the same hours.
                        h.insert(QStringLiteral("D"), QString::number(1 + s));
                        horarios.append(h);
                    }
                    for (int d = 0; d < kDocentes; ++d, ++docente) {
                        db::Params h = turma;
                        h.insert(QStringLiteral("P"), 1 + docente % kPessoas);
                        // The row is appended before N is added, because the DOCENTETURMA template
                        // has no :N; the same map with N then serves DOCENTEHORARIOTURMA.
                        docentes.append(h);
                        // The first teacher gets slot 1 and the second slot 2, leaving slots 3 and
                        // 4 without one. kDocentes must not exceed kSlots, or a teacher would be
                        // given a slot that the class does not have.
                        h.insert(QStringLiteral("N"), 1 + d);
                        docentesHorario.append(h);
                    }
                }
            }
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO DIASEMANA (DiaSemana, "
                                            "DenominacaoDiaSemana) VALUES"),
                             QStringLiteral("(:D, 'Dia')"), dias);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) "
                                            "VALUES"),
                             QStringLiteral("(:O, 'Programa')"), orgaos);
        bench::inserePeriodos(c, {kOrigem, kDestino});
        // Only the destination period gets these events, one for each program, from 100 to 109.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, "
                                            "CodOrgao, CodTipoEvento, DataHoraInicio, "
                                            "DataHoraFim) VALUES"),
                             QStringLiteral("(2025022, :O, 1, '2025-08-04', "
                                            "'2025-12-12')"),
                             eventos);
        // All credentials name unit 100, the first program. That matches the program being cloned,
        // so cloning another one would need credentials for its unit.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO "
                                            "(CodSolCredenciamento, CodPessoa, CodOrgao) "
                                            "VALUES"),
                             QStringLiteral("(:S, :P, 100)"), pedidos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO "
                                            "(CodSolCredenciamento, DataSolicitacao, "
                                            "SitCredenciamento, DataInicio, DataFim) VALUES"),
                             QStringLiteral("(:S, '2020-01-01', 2, "
                                            "'2020-01-01', NULL)"),
                             historicos);
        // Odd codes get an end date and even ones keep the NULL inserted above. Either way the
        // credential still covers the destination period's event, which ends on 2025-12-12.
        db::exec(c, QStringLiteral("UPDATE HISTORICOSOLCREDENCIAMENTO SET DataFim = "
                                   "'2030-12-31' WHERE CodSolCredenciamento % 2 = 1"));
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                            "NomeAtividadeEnsino, SiglaAtividadeEnsino, "
                                            "NrCreditosVigente, CodOrgao, "
                                            "PeriodoLetivoInicio) VALUES"),
                             QStringLiteral("(:A, 'Atividade', 'AT', 4, :O, 2025012)"), atividades);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO TURMA (CodAtividadeEnsino, CodTurma, "
                                            "NrSeqTurma, PeriodoLetivoInicio, NrSemanas, "
                                            "IndicadorAgregacao) VALUES"),
                             QStringLiteral("(:A, :T, 1, 2025012, 18, 'N')"), turmas);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, "
                                            "CodTurma, NrSeqTurma, PeriodoLetivoValidade, "
                                            "NrVagasOferecidas, VagasSuplementares, "
                                            "IndicadorCancelamento, "
                                            "IndicadorOferOutrosProgs, SubTitulo) VALUES"),
                             QStringLiteral("(:A, :T, 1, 2025012, 30, 2, 'N', 'N', 'Tópicos')"),
                             ofertas);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HORARIOTURMA (CodAtividadeEnsino, "
                                            "CodTurma, NrSeqTurma, NrSlotTurma, "
                                            "PeriodoLetivoInicio, PeriodoLetivoFim, "
                                            "PeriodoLetivoValidade, DiaSemana, HoraInicio, "
                                            "HoraFim, NrPeriodos, SemanaInicial, "
                                            "SemanaFinal) VALUES"),
                             QStringLiteral("(:A, :T, 1, :N, 2025012, 2025012, 2025012, :D, "
                                            "800, 1000, 2, 1, 15)"),
                             horarios);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO DOCENTETURMA (CodPessoa, "
                                            "NrSeqDocente, CodAtividadeEnsino, CodTurma, "
                                            "NrSeqTurma, PeriodoLetivoValidade, DataInicio, "
                                            "DataFim, CargaHorSemTeorica, "
                                            "CargaHorSemPratica) VALUES"),
                             QStringLiteral("(:P, 1, :A, :T, 1, 2025012, "
                                            "'2025-03-03', "
                                            "'2025-07-11', 2, 0)"),
                             docentes);
        // Each teacher teaches one of the slots.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO DOCENTEHORARIOTURMA (CodPessoa, "
                                            "CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                            "PeriodoLetivoValidade, NrSeqDocente, NrSlotTurma) "
                                            "VALUES"),
                             QStringLiteral("(:P, :A, :T, 1, 2025012, 1, :N)"), docentesHorario);
    });
    // Runs after the save, when all rows are in place, so that the planner chooses its plans from
    // statistics of the full tables.
    db::exec(c, QStringLiteral("ANALYZE"));
}

// Answers with the code of program 0, the one whose activities runEngine passes to Clona through
// atividade(0, a).
class Programa : public ensino::DonoClonagem
{
public:
    qlonglong OrgaoClonagem() const override { return 100; }
};

// Counts a table's rows of the destination period. gera puts none there in the tables it is asked
// about, so the result is the number of copies. The name is joined into the SQL as it stands, and
// the table must have a PeriodoLetivoValidade column.
int conta(const QSqlDatabase& c, const char* tabela)
{
    return db::selectValue(c, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela) +
                                  QStringLiteral(" WHERE PeriodoLetivoValidade = 2025022"))
        .toInt();
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer carga;
    carga.start();
    gera(c);
    const int turmas = kProgramas * kAtividadesPorPrograma * kTurmasPorAtividade;
    std::printf("%s: %d classes of %d programs, %d slots, %d teachers generated in %.1f s\n",
                qPrintable(engine), turmas, kProgramas, turmas * kSlots, turmas * kDocentes,
                double(carga.elapsed()) / 1000.0);

    Programa programa;
    ensino::TClonagemTurma clonador(c, programa);
    const ensino::TOpcoesClonagem opcoes = ensino::ocHorarios | ensino::ocAtividadeDocente;
    const char* oque = "Clona of a program's 2,000 offerings in one transaction";
    QList<double> clona, nua;
    QList<db::RecordedStatement> comandos;
    for (int run = 0; run < kRuns; ++run) {
        db::Transaction tx(c);
        tx.start();
        // The recorder is set up before the timer starts, so its construction is not counted in
        // the clone's time.
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        for (int a = 0; a < kAtividadesPorPrograma; ++a)
            for (int k = 0; k < kTurmasPorAtividade; ++k)
                clonador.Clona({atividade(0, a), codigoTurma(k), 1}, kOrigem, kDestino, opcoes);
        clona << double(t.nsecsElapsed()) / 1e6;
        // The list is taken before conta runs, which keeps the SELECTs of the check out of the
        // replay.
        comandos = gravador.statements();
        gravador.clear();
        // At full size this expects 2,000 offerings and 4,000 teacher rows. A cloner that skipped
        // classes would look fast, so a wrong count ends the benchmark before any ratio is
        // printed.
        if (conta(c, "HISTORICOTURMA") != kAtividadesPorPrograma * kTurmasPorAtividade ||
            conta(c, "DOCENTETURMA") != kAtividadesPorPrograma * kTurmasPorAtividade * kDocentes)
            throw std::runtime_error("the offerings or their teachers were not copied");
        // Removes the copies so that the replay can insert the same rows again into the same
        // starting state.
        tx.rollback();

        tx.start();
        int linhas = 0;
        nua << bench::floorReplay(c, comandos, &linhas);
        tx.rollback();
        // Lets pending Qt events run between the timings, outside both of them.
        QCoreApplication::processEvents();
    }
    std::printf("%s %s: %lld statements\n", qPrintable(engine), oque,
                static_cast<long long>(comandos.size()));
    bench::imprimeRazao(engine, oque, clona, nua);
    // The last replay is already rolled back here, so the plans are taken with the destination
    // period empty again, as each clone found it.
    bench::imprimePlanos(engine, c, comandos);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    util::holdWallTimes();
    return bench::runOnEngines("bench_clonagem", runEngine);
}
