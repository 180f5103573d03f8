// Measures the teaching-activity records on 2,000 generated activities (three
// versions with their levels, two syllabi, a prerequisite set each) and
// 20,000 classes: saving a new version with its end propagation, against the
// same statements run bare, in one transaction, on the same connection (on a
// twin activity, so that the inserts do not collide); and loading an activity
// into the discipline frame of the activity window (CarregaAtividade) against
// the statements it read, run bare. Prints the plans.
#include "bench/benchjanelas.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "bench/tamanho.h"
#include "ensino/formatividadeensino.h"
#include "ensino/frameatividade.h"
#include "ensino/registroatividade.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// Times two operations on teaching activities through the program's own code: writing a version
// with NovaVersao and showing an activity with CarregaAtividade. A StatementRecorder captures the
// SQL each one issues, and floorReplay runs it bare on the same connection to give the time to
// compare with. runEngine generates the data, times the saves, checks their effect and then calls
// medeCarga. Saves change data, so paraGemea redirects their replay to a second activity, while
// loads are replayed as recorded. The activities saved and those loaded must stay apart, because
// medeCarga expects the generated versions.
const int kAtividades = bench::tamanho(2000, 200);
// Class names are single characters counted from 'A', so more than 26 would run past 'Z'.
const int kTurmasPorAtividade = bench::tamanho(10, 4);
const int kRuns = bench::corridas(9);
// Loads are short (well under a millisecond): more of them, each of another
// untouched activity, so that the median does not follow the machine's load.
const int kCargas = bench::corridas(41);
// The first activity loaded, beyond those the saves touch.
const int kPrimeiraCarga = kAtividades / 4 + 1;
// Built like the generated periods: 2021 * 1000 + 1 * 10 + 2. It lies after 2016012, the start of
// the open version, and no generated version starts there, so the save inserts a new one.
constexpr int kNovoInicio = 2021012;

// Collects the rows of each table in lists and inserts them table by table, activities ahead of
// the rows that carry their numbers.
void geraAtividades(const QSqlDatabase& c)
{
    db::save(c, [&] {
        // The same value serves as code and order, which lets the periods below use one parameter
        // for both columns.
        for (int ordem = 1; ordem <= 2; ++ordem)
            db::exec(c,
                     QStringLiteral("INSERT INTO TIPOPERIODO (CodTipoPeriodo, SiglaPeriodo, "
                                    "OrdemPeriodo, DenominacaoTipoPeriodo) VALUES (:O, 'S', :O, "
                                    "'Semestre')"),
                     {{QStringLiteral("O"), ordem}});
        QList<db::Params> periodos;
        // Gives 62 periods, from 2000012 to 2030022. They cover each version, class and syllabus
        // date below as well as kNovoInicio.
        for (int ano = 2000; ano <= 2030; ++ano)
            for (int ordem = 1; ordem <= 2; ++ordem)
                periodos.append({{QStringLiteral("C"), ano * 1000 + ordem * 10 + 2},
                                 {QStringLiteral("A"), ano},
                                 {QStringLiteral("O"), ordem}});
        db::execMany(c,
                     QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, NrSemanas, "
                                    "AnoPeriodo, SiglaPeriodo, OrdemPeriodo, CodTipoPeriodo) "
                                    "VALUES (:C, 18, :A, 'S', :O, :O)"),
                     periodos);

        // Three versions that follow each other without a gap. A zero end marks the open version
        // and becomes a null in the row, not a stored 0.
        const struct
        {
            int inicio, fim;
        } versoes[] = {{2004012, 2009022}, {2010012, 2015022}, {2016012, 0}};
        QList<db::Params> atividades, disciplinas, temporais, niveis, conteudos, prereqs, grupos,
            componentes, turmas;
        for (int a = 1; a <= kAtividades; ++a) {
            const db::Params chave{{QStringLiteral("A"), a}};
            atividades.append({{QStringLiteral("A"), a},
                               {QStringLiteral("N"), QStringLiteral("Atividade %1").arg(a)},
                               {QStringLiteral("S"), QStringLiteral("AT%1").arg(a)},
                               {QStringLiteral("O"), 100 + a % 40},
                               {QStringLiteral("K"), a}});
            disciplinas.append(chave);
            for (const auto& v : versoes) {
                temporais.append({{QStringLiteral("A"), a},
                                  {QStringLiteral("I"), v.inicio},
                                  {QStringLiteral("F"),
                                   v.fim ? QVariant(v.fim) : QVariant(QMetaType::fromType<int>())},
                                  {QStringLiteral("S"), QStringLiteral("AT%1").arg(a)},
                                  {QStringLiteral("N"), QStringLiteral("Atividade %1").arg(a)},
                                  {QStringLiteral("O"), 100 + a % 40}});
                // Two levels for each of three versions make six level rows per activity.
                for (int nivel = 1; nivel <= 2; ++nivel)
                    niveis.append({{QStringLiteral("A"), a},
                                   {QStringLiteral("I"), v.inicio},
                                   {QStringLiteral("L"), nivel}});
            }
            // The first syllabus spans the two closed versions and the second starts with the open
            // one, so syllabus and version dates do not match one to one.
            conteudos.append({{QStringLiteral("A"), a},
                              {QStringLiteral("I"), 2004012},
                              {QStringLiteral("F"), 2015022}});
            conteudos.append({{QStringLiteral("A"), a},
                              {QStringLiteral("I"), 2016012},
                              {QStringLiteral("F"), QVariant(QMetaType::fromType<int>())}});
            // The components point at the two preceding activities, a - 1 and a - 2. Activity 3 is
            // the first for which both exist, as 2 and 1.
            if (a > 2) {
                prereqs.append(chave);
                grupos.append(chave);
                for (int k = 1; k <= 2; ++k)
                    componentes.append({{QStringLiteral("A"), a},
                                        {QStringLiteral("K"), k},
                                        {QStringLiteral("R"), a - k}});
            }
            // Starts run yearly from 2004012, so class J (t = 9) starts in 2013012. Classes with t
            // divisible by 3 end in 2015022 and the others are open: with ten classes, A, D, G and
            // J carry an end. The save has to clear those ends, and runEngine checks it.
            for (int t = 0; t < kTurmasPorAtividade; ++t)
                turmas.append(
                    {{QStringLiteral("A"), a},
                     {QStringLiteral("T"), QString(QLatin1Char('A' + t))},
                     {QStringLiteral("I"), 2004012 + (t % 10) * 1000},
                     {QStringLiteral("F"),
                      t % 3 == 0 ? QVariant(2015022) : QVariant(QMetaType::fromType<int>())}});
        }
        // The activity row repeats data of its current version; its start, 2016012, is that of the
        // open version.
        db::execMany(c,
                     QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                    "CodTipoAtivEnsino, NomeAtividadeEnsino, "
                                    "SiglaAtividadeEnsino, NrCreditosVigente, CodOrgao, "
                                    "PeriodoLetivoInicio, CodNivelCurso, ModalidadeEnsino, "
                                    "CodCAPES) VALUES (:A, 'D', :N, :S, 4, :O, 2016012, 2, 1, :K)"),
                     atividades);
        db::execMany(c, QStringLiteral("INSERT INTO DISCIPLINA (CodAtividadeEnsino) VALUES (:A)"),
                     disciplinas);
        db::execMany(c,
                     QStringLiteral("INSERT INTO DISCIPLINATEMPORAL (CodAtividadeEnsino, "
                                    "PeriodoLetivoInicio, PeriodoLetivoFim, "
                                    "CodSemanticoDisciplina, NomeDisciplina, NrCreditos, "
                                    "CargaHorariaTotal, Sumula, Objetivo, CodOrgao, "
                                    "ModalidadeEnsino, IndicadorOferecimento, "
                                    "IndicadorCompartilhamento) VALUES (:A, :I, :F, :S, :N, 4, 60, "
                                    "'Súmula da atividade', 'Objetivo da atividade', :O, 1, 'N', "
                                    "'S')"),
                     temporais);
        db::execMany(c,
                     QStringLiteral("INSERT INTO DISCIPLINATEMPORALNIVELCURSOPG "
                                    "(CodAtividadeEnsino, PeriodoLetivoInicio, CodNivelCursoPG) "
                                    "VALUES (:A, :I, :L)"),
                     niveis);
        db::execMany(c,
                     QStringLiteral("INSERT INTO CONTEUDOPROGRAMATICO (CodAtividadeEnsino, "
                                    "PeriodoLetivoInicio, PeriodoLetivoFim, Bibliografia, "
                                    "Conteudo, Avaliacao, MetodoTrabalho) VALUES (:A, :I, :F, "
                                    "'Bibliografia', 'Conteúdo', 'Provas', 'Aulas')"),
                     conteudos);
        // The prerequisite set, its group and the group's components share activity, start 2016012
        // and group 1, and go in from the outer row to the inner ones.
        db::execMany(c,
                     QStringLiteral("INSERT INTO PREREQPG (CodAtividadeEnsino, "
                                    "PeriodoLetivoInicio) VALUES (:A, 2016012)"),
                     prereqs);
        db::execMany(c,
                     QStringLiteral("INSERT INTO GRUPOPREREQPG (CodAtividadeEnsino, "
                                    "PeriodoLetivoInicio, CodGrupoPreRequisitoPG) VALUES (:A, "
                                    "2016012, 1)"),
                     grupos);
        db::execMany(c,
                     QStringLiteral("INSERT INTO COMPONENTEGRUPOPREREQPG (CodAtividadeEnsino, "
                                    "PeriodoLetivoInicio, CodGrupoPreRequisitoPG, "
                                    "CodComponentePreReqPG, CodAtivPreReq, CodTipoAvaliacao) "
                                    "VALUES (:A, 2016012, 1, :K, :R, '1')"),
                     componentes);
        db::execMany(c,
                     QStringLiteral("INSERT INTO TURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                    "PeriodoLetivoInicio, PeriodoLetivoFim, NrSemanas, "
                                    "IndicadorAgregacao, CodOcorrencia) VALUES (:A, :T, 1, :I, "
                                    ":F, 18, 'N', '06')"),
                     turmas);
    });
    // Without fresh statistics after the load, the planner could choose plans that do not fit
    // these row counts.
    db::exec(c, QStringLiteral("ANALYZE"));
}

// Keeps the code and unit that geraAtividades gave the activity and changes the name and texts, so
// the save has real differences to write. No end is set here; the check in runEngine relies on the
// new version being open.
ensino::VersaoAtividade novaVersao(qlonglong atividade)
{
    ensino::VersaoAtividade v;
    v.atividade = atividade;
    v.inicio = kNovoInicio;
    v.codigo = QStringLiteral("AT%1").arg(atividade);
    v.nome = QStringLiteral("Atividade %1 revista").arg(atividade);
    v.creditos = 4;
    v.orgao = 100 + atividade % 40;
    v.sumula = QStringLiteral("Súmula revista");
    v.objetivo = QStringLiteral("Objetivo revisto");
    v.niveis = {ensino::kDoutorado, ensino::kMestradoAcademico};
    return v;
}

// The recorded statements of one activity, for its twin.
QList<db::RecordedStatement> paraGemea(QList<db::RecordedStatement> comandos, qlonglong de,
                                       qlonglong para)
{
    // Only a parameter named A that holds the saved activity's number is changed; an equal number
    // under another name stays. This depends on the writer binding the activity as A: under
    // another name the replay would hit the original activity again. The list is a copy, so the
    // recorded statements keep their values for the plans.
    for (db::RecordedStatement& comando : comandos)
        for (auto it = comando.params.begin(); it != comando.params.end(); ++it)
            if (it.key() == QLatin1String("A") && it.value().toLongLong() == de)
                it.value() = para;
    return comandos;
}

void imprimePlanos(const QString& engine, const QSqlDatabase& c,
                   const QList<db::RecordedStatement>& comandos)
{
    // The recorded values go into the text as literals, so each plan is that of a statement with
    // real values. The heading is cut to 120 characters.
    for (const db::RecordedStatement& comando : comandos)
        std::printf("plan %s %s\n%s\n", qPrintable(engine),
                    qPrintable(comando.sql.simplified().left(120)),
                    qPrintable(bench::plan(c, bench::comLiterais(comando))));
}

// The discipline frame of the activity window loads activities that were not
// touched by the saves.
void medeCarga(const QString& engine, const QSqlDatabase& c)
{
    frame::Usuario usuario;
    usuario.Gerencia = true;
    usuario.EscopoTotal = true;
    ensino::TFormAtividadeEnsino janela(frame::Contexto{.usuario = &usuario, .db = c});
    janela.show();
    QApplication::processEvents();
    ensino::TFrameAtividade& frame = *janela.Frame(ensino::kDisciplina);
    QList<double> carga, nua, pintada;
    bench::Piso piso;
    QList<db::RecordedStatement> comandos;
    for (int run = 0; run < kCargas; ++run) {
        const qlonglong atividade = kPrimeiraCarga + run;
        // The previous load's painting is done before the clock starts.
        QApplication::processEvents();
        // Created after the pending events are handled, so that statements issued by those events
        // do not count as part of the load.
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        frame.CarregaAtividade(atividade);
        // The clock is read before the statements are copied, which keeps the bench's own
        // bookkeeping out of the time.
        carga << double(t.nsecsElapsed()) / 1e6;
        comandos = gravador.statements();
        gravador.clear();
        // The painting left over by the load is added to the load time, giving a second figure,
        // compared with piso, that reaches to the painted window.
        pintada << carga.last() + bench::pinturaPendente();
        int linhas = 0;
        bench::Linhas lidas;
        // The replay runs after the load, on the same activity, and its rows are kept in lidas for
        // the floor that includes showing them.
        nua << bench::floorReplay(c, comandos, &linhas, &lidas);
        piso.soma(nua.last(), lidas);
    }
    // Looks at the last activity loaded. Its newest generated version starts in 2016012; an
    // activity touched by a save would have a later one, from 2021012.
    if (frame.atividade().versao.inicio != 2016012)
        throw std::runtime_error("the open version was not shown");
    std::printf("%s load activity: %lld statements\n", qPrintable(engine),
                static_cast<long long>(comandos.size()));
    // comandos holds the last run's statements only, while the times are medians over the runs.
    std::printf("%s load activity: frame %.2f ms, bare statements %.2f ms\n", qPrintable(engine),
                bench::median(carga), bench::median(nua));
    std::printf("ratio %s load activity (CarregaAtividade): %.2f\n", qPrintable(engine),
                bench::median(carga) / bench::median(nua));
    bench::imprimeRazaoPiso(engine, "load activity (CarregaAtividade)", pintada, piso);
    imprimePlanos(engine, c, comandos);
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    geraAtividades(c);
    std::printf("%s: %d activities, %d classes generated in %.1f s\n", qPrintable(engine),
                kAtividades, kAtividades * kTurmasPorAtividade, double(load.elapsed()) / 1000.0);

    QList<double> salva, nua;
    QList<db::RecordedStatement> comandos;
    for (int run = 0; run < kRuns; ++run) {
        // Each run takes a new pair: run 0 saves 101 and replays on 102, run 8 uses 117 and 118.
        // Saving the same activity twice would insert a version with the same start again.
        const qlonglong atividade = 101 + run * 2;
        const qlonglong gemea = atividade + 1;
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        ensino::NovaVersao(c, ensino::kDisciplina, novaVersao(atividade));
        salva << double(t.nsecsElapsed()) / 1e6;
        comandos = gravador.statements();
        gravador.clear();
        // transaction and commit are not const, so a copy is needed; copies of a QSqlDatabase
        // refer to the same connection.
        QSqlDatabase conexao = c;
        QElapsedTimer b;
        // The clock covers the start of the transaction and the commit, because the writer's time
        // includes those costs too.
        b.start();
        if (!conexao.transaction())
            throw std::runtime_error("no transaction");
        int linhas = 0;
        bench::floorReplay(c, paraGemea(comandos, atividade, gemea), &linhas);
        if (!conexao.commit())
            throw std::runtime_error("commit failed");
        nua << double(b.nsecsElapsed()) / 1e6;
    }
    // Counts an activity's classes that still have an end. With ten classes the generator leaves
    // four of them.
    const auto fim = [&](qlonglong a) {
        return db::select(c,
                          QStringLiteral("SELECT COUNT(*) FROM TURMA WHERE CodAtividadeEnsino = "
                                         ":A AND PeriodoLetivoFim IS NOT NULL"),
                          {{QStringLiteral("A"), a}})
            .value(0, 0)
            .toInt();
    };
    // Zero for 101 shows that the save passed its open end on to the classes. Zero for 102 shows
    // that the replay did the same work on the twin, without which the ratio would compare
    // different things.
    if (fim(101) != 0 || fim(102) != 0)
        throw std::runtime_error("the classes kept their end");
    std::printf("%s new version: %lld statements\n", qPrintable(engine),
                static_cast<long long>(comandos.size()));
    std::printf("%s save new version: writer %.2f ms, bare statements %.2f ms\n",
                qPrintable(engine), bench::median(salva), bench::median(nua));
    std::printf("ratio %s save new version with end propagation: %.2f\n", qPrintable(engine),
                bench::median(salva) / bench::median(nua));
    imprimePlanos(engine, c, comandos);
    // Runs after the saves, so the loads read a database that already holds the new versions of
    // other activities.
    medeCarga(engine, c);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_atividade", runEngine);
}
