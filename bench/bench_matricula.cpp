// Measures the enrolment frame on 2,000 generated activities in 10 organs
// with ten classes each (20,000), offered in two periods, and 200,000
// enrolments of 20,000 students: loading the frame's two lists for a student,
// and a save that removes one class and adds two (vacancies under lock, the
// rows and their history rows), each against the same statements with the
// same values run bare on the same connection. Prints the plans.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "bench/tamanho.h"
#include "ensino/frameselecaoatividades.h"
#include "frame/formancestral.h"
#include "platform/db/clock.h"
#include "platform/db/dataset.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <stdexcept>

namespace {

// At the small size each organ still has the three activities the save moves.
const int kAtividades = bench::tamanho(2000, 50);
// Has to divide kAtividades without remainder, because orgao() divides by the activities per
// organ: 2000 / 10 = 200 at the full size and 50 / 10 = 5 at the small one.
constexpr int kOrgaos = 10;
const int kTurmasPorAtividade = bench::tamanho(10, 3);
const int kMatriculasPorOferecimento = bench::tamanho(5, 2);
const int kAlunos = bench::tamanho(20000, 200);
const int kRuns = bench::corridas(9);
constexpr int kPeriodos[] = {2025012, 2025022};
// Has to be one of kPeriodos, since gera offers classes in those periods only.
constexpr int kPeriodo = 2025022;

int orgao(int atividade)
{
    // Activities 10000 to 10199 give organ 100, 10200 gives 101 and 11999 gives 109 at the full
    // size.
    return 100 + (atividade - 10000) / (kAtividades / kOrgaos);
}

QString codigoTurma(int t)
{
    return QString(QChar(u'A' + t));
}

// The student of an offering's j-th place, spread over every student.
int alunoDaVaga(int oferecimento, int j)
{
    // 7 has no common factor with kAlunos, so consecutive places give different students until all
    // have had a turn. Offering 0 takes students 1, 8, 15, 22 and 29, and offering 1 goes on at
    // 36. The 200,000 places make ten enrolments for each student.
    return (oferecimento * kMatriculasPorOferecimento + j) * 7 % kAlunos + 1;
}

void gera(const QSqlDatabase& c)
{
    db::save(c, [&] {
        bench::insereTiposRelacao(c);
        bench::inserePeriodos(c, {std::begin(kPeriodos), std::end(kPeriodos)});
        QList<db::Params> linhas;
        for (int a = 10000; a < 10000 + kAtividades; ++a)
            linhas.append({{QStringLiteral("A"), a}, {QStringLiteral("O"), orgao(a)}});
        bench::insereAtividadesComVersao(c, linhas);
        QList<db::Params> turmas, oferecimentos, matriculas;
        // Counts the offerings through all activities, classes and periods. alunoDaVaga turns it
        // into students, so starting it again for each activity would give the same few students
        // all the places.
        int oferecimento = 0;
        for (int a = 10000; a < 10000 + kAtividades; ++a)
            for (int t = 0; t < kTurmasPorAtividade; ++t) {
                const db::Params turma{{QStringLiteral("A"), a},
                                       {QStringLiteral("T"), codigoTurma(t)}};
                turmas.append(turma);
                for (int p : kPeriodos) {
                    // Each level copies the values of the one above and adds its own: the class
                    // has A and T, the offering adds P, and the enrolment adds Pessoa and R. The
                    // first place of an offering gets relation 2, the others 6.
                    db::Params o = turma;
                    o.insert(QStringLiteral("P"), p);
                    oferecimentos.append(o);
                    for (int j = 0; j < kMatriculasPorOferecimento; ++j) {
                        db::Params m = o;
                        m.insert(QStringLiteral("Pessoa"), alunoDaVaga(oferecimento, j));
                        m.insert(QStringLiteral("R"), j == 0 ? 2 : 6);
                        matriculas.append(m);
                    }
                    ++oferecimento;
                }
            }
        bench::insereTurmasOferecidas(c, turmas, oferecimentos, matriculas);
    });
    db::exec(c, QStringLiteral("ANALYZE"));
}

// The enrolment windows' frame in a bare record window.
class Janela : public frame::TFormAncestral
{
public:
    explicit Janela(const frame::Contexto& contexto) : TFormAncestral(contexto)
    {
        Frame = new ensino::TFrameSelecaoAtividades(*this, this);
        // Adding the frame to this layout makes it a child of the window, which deletes it; the
        // Frame member is only a way to reach it.
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Frame);
        FormCreate();
    }
    ensino::TFrameSelecaoAtividades* Frame = nullptr;
};

// Selects the grid's row of the activity.
void marca(ensino::TFrameSelecaoAtividades& f, const char* grade, int atividade)
{
    auto* g = f.findChild<ui::DBGrid*>(QString::fromLatin1(grade));
    db::DataSet& linhas = *g->dataSource()->dataSet();
    // locate leaves the data set on the row found, and setSelected marks that current row. Marks
    // add up, so two calls on one grid let a single click move both classes.
    if (!linhas.locate(QStringLiteral("SiglaAtividadeEnsino"),
                       QStringLiteral("DT%1").arg(atividade)))
        throw std::runtime_error("a class to move is not listed");
    linhas.setSelected(true);
}

// The student's state before each save: enrolled in R with its history row,
// not in X nor Y.
void repoe(const QSqlDatabase& c, int aluno, int r, int x, int y)
{
    const db::Params p{{QStringLiteral("P"), aluno},
                       {QStringLiteral("L"), kPeriodo},
                       {QStringLiteral("R"), r},
                       {QStringLiteral("X"), x},
                       {QStringLiteral("Y"), y}};
    // Deletes by activity and not by class, so whatever a save left for R, X or Y is gone before
    // R's two rows go in again. That is what lets this run after each save and each replay with
    // the same fixed sequence numbers.
    db::save(c, [&] {
        db::exec(c,
                 QStringLiteral("DELETE FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = :P AND "
                                "PeriodoLetivoValidade = :L AND CodAtividadeEnsino IN (:R, :X, "
                                ":Y)"),
                 p);
        db::exec(c,
                 QStringLiteral("DELETE FROM HISTORICOMATRICULATURMAPG WHERE CodPessoa = :P AND "
                                "PeriodoLetivoValidade = :L AND CodAtividadeEnsino IN (:R, :X, "
                                ":Y)"),
                 p);
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                "NrSeqAlunoCursoPG, TipoRelacao) VALUES (:P, :L, :R, 'A', 1, 1, "
                                "6)"),
                 p);
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, "
                                "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, PeriodoLetivoValidade, "
                                "CodAtividadeEnsino, CodTurma, NrSeqTurma) VALUES (:P, 1, 1, :L, "
                                ":R, 'A', 1)"),
                 p);
    });
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    gera(c);
    // These counts are worked out from the constants, not read from the tables. The factor 2 is
    // the number of periods in kPeriodos.
    std::printf("%s: %d activities, %d classes, %d offerings, %d enrolments generated in %.1f s\n",
                qPrintable(engine), kAtividades, kAtividades * kTurmasPorAtividade,
                kAtividades * kTurmasPorAtividade * 2,
                kAtividades * kTurmasPorAtividade * 2 * kMatriculasPorOferecimento,
                double(load.elapsed()) / 1000.0);
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));

    frame::Usuario usuario;
    usuario.CodPessoa = QStringLiteral("1");
    usuario.EscopoTotal = true;
    const frame::Contexto contexto{.usuario = &usuario, .db = c};
    Janela janela(contexto);
    janela.resize(900, 600);
    janela.show();
    QApplication::processEvents();
    ensino::TFrameSelecaoAtividades& f = *janela.Frame;

    // A student of organ 100 in class "A" of activity R = 10000; the save
    // takes R out and adds class "A" of X and Y.
    const int r = 10000, x = 10001, y = 10002;
    // A student whom gera puts in none of the three activities. At the full size student 10001
    // first comes up at place 10000, which is offering 2000 and so activity 10100; what they hold
    // in R, X and Y therefore comes from repoe and the saves alone.
    const int aluno = kAlunos / 2 + 1;
    repoe(c, aluno, r, x, y);
    f.CodPessoa = QString::number(aluno);
    f.CodOrgao = QString::number(orgao(r));
    f.NrSeqAluno = 1;
    f.PeriodoSelecionado = QString::number(kPeriodo);

    QList<double> carrega, carregaNua, carregaPintada;
    bench::Piso carregaPiso;
    QList<db::RecordedStatement> comandos;
    for (int run = 0; run < kRuns; ++run) {
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        f.CarregaAluno();
        // The load is read off the clock before any painting. The pending painting is added only
        // to carregaPintada, which is compared with the floor that counts the rows read; the plain
        // time is compared with the bare statements.
        carrega << double(t.nsecsElapsed()) / 1e6;
        comandos = gravador.statements();
        gravador.clear();
        carregaPintada << carrega.last() + bench::pinturaPendente();
        int n = 0;
        bench::Linhas lidas;
        carregaNua << bench::floorReplay(c, comandos, &n, &lidas);
        carregaPiso.soma(carregaNua.last(), lidas);
    }
    std::printf("%s load the lists: %lld available, %lld selected, %lld statements\n",
                qPrintable(engine), static_cast<long long>(f.Disponiveis().size()),
                static_cast<long long>(f.Selecionadas().size()),
                static_cast<long long>(comandos.size()));
    bench::imprimeRazao(engine, "load the frame's two lists", carrega, carregaNua);
    bench::imprimeRazaoPiso(engine, "load the frame's two lists", carregaPintada, carregaPiso);
    bench::imprimePlanos(engine, c, comandos);

    QList<double> salva, salvaNua, salvaPintada;
    bench::Piso salvaPiso;
    for (int run = 0; run < kRuns; ++run) {
        // Loads the lists again because repoe has changed the tables behind the frame. R then
        // stands in DBGrid2 and goes back, while X and Y are marked in DBGrid1 and go over
        // together, which leaves two selected classes.
        f.CarregaAluno();
        marca(f, "DBGrid2", r);
        f.BBVoltaClick();
        marca(f, "DBGrid1", x);
        marca(f, "DBGrid1", y);
        f.BBVaiClick();
        if (f.Selecionadas().size() != 2)
            throw std::runtime_error("the moves did not happen");
        // Handles the events left by the moves now, so that their repainting is not counted as
        // part of the save.
        QApplication::processEvents();
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        if (!f.SalvaMatricula(2))
            throw std::runtime_error("the save failed");
        salva << double(t.nsecsElapsed()) / 1e6;
        comandos = gravador.statements();
        gravador.clear();
        salvaPintada << salva.last() + bench::pinturaPendente();
        // The bare statements have to meet the state that the save met, with R enrolled and X and
        // Y not. Without this the removal would find no row and the inserts would repeat existing
        // ones. The second call, after the replay, prepares the next run's load.
        repoe(c, aluno, r, x, y);
        bench::Linhas lidas;
        salvaNua << bench::floorReplayNaTransacao(c, comandos, &lidas);
        salvaPiso.soma(salvaNua.last(), lidas);
        repoe(c, aluno, r, x, y);
    }
    std::printf("%s save: %lld statements\n", qPrintable(engine),
                static_cast<long long>(comandos.size()));
    bench::imprimeRazao(engine, "save removing one class and adding two", salva, salvaNua);
    bench::imprimeRazaoPiso(engine, "save removing one class and adding two", salvaPintada,
                            salvaPiso);
    bench::imprimePlanos(engine, c, comandos);
    ui::MessageService::setInstance(std::move(anterior));
    db::Clock::setInstance(std::move(relogio));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_matricula", runEngine);
}
