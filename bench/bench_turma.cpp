// Measures the class windows on 2,000 generated activities with ten classes
// each (20,000), three offerings per class (60,000), 200,000 enrolments, four
// timetable slots per class and two teachers per offering: opening a class on
// the offering tab (the offerings with their occupied places and the credit
// check), entering "Horários" and "Atividade Professor" of one offering, and
// filling the class details popup, each against the same statements with the
// same values run bare on the same connection. Prints the plans of those
// statements.
#include "bench/benchjanelas.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "bench/tamanho.h"
#include "ensino/formdadosturma.h"
#include "ensino/formturma.h"
#include "frame/direitos.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTabWidget>
#include <cstdio>
#include <stdexcept>

namespace {

// The sizes are tied together. Both size choices give an exact fit: 2,000 activities with 10
// classes and 3 offerings make 60,000 offerings, a third with 4 enrolments and the rest with 3, so
// 80,000 + 120,000 = 200,000. The small set makes 450 offerings and 600 + 900 = 1,500. Change one
// number and kMatriculas must follow, or the last offerings stay short of enrolments or the
// printed count exceeds the rows.
const int kAtividades = bench::tamanho(2000, 50);
const int kTurmasPorAtividade = bench::tamanho(10, 3);
constexpr int kOferecimentosPorTurma = 3;
const int kMatriculas = bench::tamanho(200000, 1500);
constexpr int kSlotsPorTurma = 4;
constexpr int kDocentesPorOferecimento = 2;
const int kPessoas = bench::tamanho(1000, 100);
const int kRuns = bench::corridas(9);
// This bounds the rows held by a Lote and the length of one INSERT; it does not affect which rows
// are written.
constexpr int kPorComando = 500;

int periodo(int ano, int ordem)
{
    // The year stands in front, so the numbers sort in time order: year 2025 with order 2 gives
    // 2025000 + 20 + 2 = 2025022. The order has to stay below 10 to leave the year digits alone.
    return ano * 1000 + ordem * 10 + 2;
}

// Inserts the rows many at a time: each statement carries kPorComando rows
// of the generator's own numbers and fixed texts.
class Lote
{
public:
    // The head is the INSERT with its column list but without VALUES, which descarrega adds. There
    // is no flush on destruction, so rows still held when a Lote goes out of scope are lost.
    Lote(QSqlDatabase c, QString cabeca) : m_c(std::move(c)), m_cabeca(std::move(cabeca)) {}
    void linha(const QString& valores)
    {
        // A row is the text between the parentheses, without them, in the order of the head's
        // columns. It goes into the SQL as it is, so a quote inside a value would have to be
        // doubled by the caller.
        m_linhas << valores;
        if (m_linhas.size() == kPorComando)
            descarrega();
    }

    // The rows still held; call it at the end.
    void descarrega()
    {
        // When the row count is a multiple of kPorComando, the last full batch has emptied the
        // list already. Without this return the closing call would send an INSERT with an empty
        // VALUES ().
        if (m_linhas.isEmpty())
            return;
        // The separator closes one row and opens the next, and the outer parentheses come from the
        // two ends: the rows "1, 'x'" and "2, 'y'" become VALUES (1, 'x'), (2, 'y').
        db::exec(m_c, m_cabeca + QStringLiteral(" VALUES (") +
                          m_linhas.join(QStringLiteral("), (")) + QLatin1Char(')'));
        m_linhas.clear();
    }

private:
    QSqlDatabase m_c;
    QString m_cabeca;
    QStringList m_linhas;
};

QString codigoTurma(int t)
{
    // Class 0 is A and class 9 is J. The code stays a letter only while t is below 26, which
    // bounds kTurmasPorAtividade.
    return QString(QChar(u'A' + t));
}

void gera(const QSqlDatabase& c)
{
    // The lookup rows come first, then the activities, then the five large tables in one pass. The
    // windows are later checked against the row counts per class made here, so the loops and the
    // constants have to change together.
    db::save(c, [&] {
        db::exec(c, QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) VALUES "
                                   "(1, 'Universidade'), (100, 'Programa')"));
        db::exec(c, QStringLiteral(
                        "INSERT INTO NIVELCURSOPG (CodNivelCursoPG, "
                        "NomeNivelCursoPG, AmbitoNivelCursoPG) VALUES (2, 'Mestrado Acadêmico', "
                        "'S')"));
        {
            Lote l(c, QStringLiteral("INSERT INTO TIPORELACAO (TipoRelacao, "
                                     "DenominacaoTipoRelacao, IndicadorOcupaVaga)"));
            // Types 4, 5, 8 and 9 do not occupy a place. The enrolments below use 2 and 6, which
            // do, and 4, which does not, so counting occupied places has to tell them apart.
            for (int s = 1; s <= 10; ++s)
                l.linha(QStringLiteral("%1, 'Situação', '%2'")
                            .arg(s)
                            .arg(s == 4 || s == 5 || s == 8 || s == 9 ? 'N' : 'S'));
            l.descarrega();
        }
        {
            Lote l(c, QStringLiteral("INSERT INTO DIASEMANA (DiaSemana, DenominacaoDiaSemana)"));
            // QString::arg replaces every occurrence of the lowest marker, so one argument fills
            // both the code and the name.
            for (int d = 1; d <= 7; ++d)
                l.linha(QStringLiteral("'%1', 'Dia %1'").arg(d));
            l.descarrega();
        }
        db::exec(c, QStringLiteral("INSERT INTO TIPOATIVIDADEDOCENTE (CodTipoAtividadeDocente, "
                                   "TipoAtividadeDocente) VALUES ('3', 'Aulas')"));
        {
            Lote l(c, QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa)"));
            for (int p = 1; p <= kPessoas; ++p)
                l.linha(QStringLiteral("%1, 'Docente %1'").arg(p));
            l.descarrega();
        }
        {
            Lote l(c, QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, NrSemanas, "
                                     "AnoPeriodo, SiglaPeriodo, OrdemPeriodo)"));
            // The years have to cover every period used below: the start 2020012 of activities and
            // classes, and the offerings from 2025012 to 2026012.
            for (int ano = 2020; ano <= 2026; ++ano)
                for (int ordem = 1; ordem <= 2; ++ordem)
                    l.linha(QStringLiteral("%1, 18, %2, 'S', %3")
                                .arg(periodo(ano, ordem))
                                .arg(ano)
                                .arg(ordem));
            l.descarrega();
        }
        Lote atividades(c, QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                          "NomeAtividadeEnsino, SiglaAtividadeEnsino, "
                                          "NrCreditosVigente, CodOrgao, PeriodoLetivoInicio, "
                                          "CodNivelCursoPG)"));
        // These five batches stay open over the whole loop and fill at different rates: at four
        // slots per class horarios is sent after 125 classes, turmas only after 500. Slots,
        // offerings, teachers and enrolments can therefore reach the database before their class
        // does.
        Lote turmas(c, QStringLiteral("INSERT INTO TURMA (CodAtividadeEnsino, CodTurma, "
                                      "NrSeqTurma, PeriodoLetivoInicio, NrSemanas, "
                                      "IndicadorAgregacao, CodOcorrencia)"));
        Lote horarios(c, QStringLiteral("INSERT INTO HORARIOTURMA (CodAtividadeEnsino, CodTurma, "
                                        "NrSeqTurma, NrSlotTurma, PeriodoLetivoInicio, "
                                        "DiaSemana, HoraInicio, HoraFim, NrPeriodos, "
                                        "SemanaInicial, SemanaFinal)"));
        Lote oferecimentos(c, QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, "
                                             "CodTurma, NrSeqTurma, PeriodoLetivoValidade, "
                                             "NrVagasOferecidas, IndicadorCancelamento, "
                                             "IndicadorFechamentoTurma)"));
        Lote docentes(c, QStringLiteral("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, "
                                        "CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                        "PeriodoLetivoValidade, DataInicio, DataFim, "
                                        "CargaHorSemTeorica, CodTipoAtividadeDocente, "
                                        "IndicadorResponsavelConceitos)"));
        Lote matriculas(c, QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                          "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                                          "NrSeqTurma, NrSeqAlunoCursoPG, TipoRelacao)"));
        // The activities before the classes that refer to them.
        for (int a = 0; a < kAtividades; ++a)
            atividades.linha(QStringLiteral("%1, 'Atividade %1', 'AT%1', 4, 100, %2, 2")
                                 .arg(10000 + a)
                                 .arg(periodo(2020, 1)));
        // With 2,000 activities the last full batch has already gone out and this does nothing.
        // With 50, all of them are still held here, and the classes would be sent first without
        // this call.
        atividades.descarrega();
        // Both counters run on across activities and classes: oferecimento spreads teachers and
        // extra enrolments over all offerings, and matricula numbers the persons and stops at
        // kMatriculas.
        int oferecimento = 0;
        int matricula = 0;
        for (int a = 0; a < kAtividades; ++a) {
            const int atividade = 10000 + a;
            for (int t = 0; t < kTurmasPorAtividade; ++t) {
                const QString turma = codigoTurma(t);
                turmas.linha(QStringLiteral("%1, '%2', 1, %3, 18, 'N', '06'")
                                 .arg(atividade)
                                 .arg(turma)
                                 .arg(periodo(2020, 1)));
                // The four slots fall on different days, because s moves through the five days 2
                // to 6 without completing the circle. Class D (t = 3) gets days 5, 6, 2 and 3, at
                // 800, 900, 1000 and 1100, each ending 100 later.
                for (int s = 0; s < kSlotsPorTurma; ++s)
                    horarios.linha(QStringLiteral("%1, '%2', 1, %3, %4, '%5', %6, %7, 1, 1, 15")
                                       .arg(atividade)
                                       .arg(turma)
                                       .arg(s + 1)
                                       .arg(periodo(2020, 1))
                                       .arg(2 + (t + s) % 5)
                                       .arg(800 + 100 * s)
                                       .arg(900 + 100 * s));
                for (int o = 0; o < kOferecimentosPorTurma; ++o, ++oferecimento) {
                    // The three offerings of a class are consecutive periods: o = 0, 1, 2 give
                    // 2025012, 2025022 and 2026012.
                    const int p = periodo(2025 + o / 2, o % 2 + 1);
                    oferecimentos.linha(QStringLiteral("%1, '%2', 1, %3, 40, 'N', 'N'")
                                            .arg(atividade)
                                            .arg(turma)
                                            .arg(p));
                    // Teachers are dealt round in pairs: offering 0 has persons 1 and 2, offering
                    // 499 has 999 and 1000, and offering 500 starts again at 1 and 2. Neighbouring
                    // numbers keep the two different, and the first of them is the one marked 'S'.
                    for (int d = 0; d < kDocentesPorOferecimento; ++d)
                        docentes.linha(
                            QStringLiteral("%1, 1, %2, '%3', 1, %4, '2025-03-02', "
                                           "'2025-07-10', 30, '3', '%5'")
                                .arg(1 + (oferecimento * kDocentesPorOferecimento + d) % kPessoas)
                                .arg(atividade)
                                .arg(turma)
                                .arg(p)
                                .arg(d == 0 ? 'S' : 'N'));
                    // Three enrolments per offering, a fourth in every third.
                    const int n = oferecimento % 3 == 0 ? 4 : 3;
                    // k = 0, 1, 2, 3 give the types 2, 6, 2 and 4. Every complete offering thus
                    // has three occupied places, and the fourth enrolment in every third offering
                    // must not be counted. Each enrolment has a person number of its own.
                    for (int k = 0; k < n && matricula < kMatriculas; ++k, ++matricula)
                        matriculas.linha(QStringLiteral("%1, %2, %3, '%4', 1, 1, %5")
                                             .arg(1 + matricula)
                                             .arg(p)
                                             .arg(atividade)
                                             .arg(turma)
                                             .arg(k == 3 ? 4 : 2 + k % 2 * 4));
                }
            }
        }
        // Sends what is left of each batch; it has to happen before the save ends and the batches
        // go out of scope.
        for (Lote* l : {&turmas, &horarios, &oferecimentos, &docentes, &matriculas})
            l->descarrega();
    });
    // Statistics are gathered only once all rows are in. The planner would otherwise choose from
    // the state of empty tables, and both the timings and the printed plans would describe that.
    db::exec(c, QStringLiteral("ANALYZE"));
}

// Runs the work kRuns times, recording its statements, and the same
// statements bare after each run; what prepares a run is not measured.
template <class Prepara, class Trabalho>
void mede(const QSqlDatabase& c, const char* oque, Prepara prepara, Trabalho trabalho)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    // One value per run, in milliseconds: the step alone, its bare replay, and the step together
    // with the painting it left pending.
    QList<double> janela, nua, pintada;
    bench::Piso piso;
    QList<db::RecordedStatement> comandos;
    for (int run = 0; run < kRuns; ++run) {
        // The preparation comes before the recorder and the timer exist, so its statements are
        // neither timed nor replayed.
        prepara(run);
        // What the preparing left to paint is not the measured step's.
        QApplication::processEvents();
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        trabalho(run);
        janela << double(t.nsecsElapsed()) / 1e6;
        // The statements are taken before painting and replay, so nothing those run can join the
        // list. Each run replaces it, and the count and plans printed at the end are those of the
        // last run.
        comandos = gravador.statements();
        gravador.clear();
        // The painting is timed apart and added to the same measurement. The bare statements are
        // compared with the time without it, and the floor, which also takes account of the rows
        // read, with the time including it.
        pintada << janela.last() + bench::pinturaPendente();
        int n = 0;
        bench::Linhas lidas;
        // The replay follows its own run at once, with the values that run used, so both sides of
        // a ratio ask for the same rows.
        nua << bench::floorReplay(c, comandos, &n, &lidas);
        piso.soma(nua.last(), lidas);
    }
    std::printf("%s %s: %lld statements\n", qPrintable(engine), oque,
                static_cast<long long>(comandos.size()));
    bench::imprimeRazao(engine, oque, janela, nua);
    bench::imprimeRazaoPiso(engine, oque, pintada, piso);
    bench::imprimePlanos(engine, c, comandos);
}

template <class Trabalho> void mede(const QSqlDatabase& c, const char* oque, Trabalho trabalho)
{
    // For steps that can be repeated as they are: the same measurement with a preparation that
    // does nothing.
    mede(
        c, oque, [](int) {}, trabalho);
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    gera(c);
    std::printf("%s: %d activities, %d classes, %d offerings, %d enrolments generated in %.1f s\n",
                qPrintable(engine), kAtividades, kAtividades * kTurmasPorAtividade,
                kAtividades * kTurmasPorAtividade * kOferecimentosPorTurma, kMatriculas,
                double(load.elapsed()) / 1000.0);
    // The previous message service is held here for the whole run and put back at the end, after
    // both windows have been destroyed with their blocks.
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());

    // The context keeps a pointer to this user, so it has to outlive the context and the windows
    // made from it. Its person code 1 is among the generated persons.
    frame::Usuario usuario;
    usuario.CodPessoa = QStringLiteral("1");
    usuario.Grupo = 2;
    usuario.EscopoTotal = true;
    usuario.Permissoes = {{QStringLiteral("pg0081"), true, true, true},
                          {QStringLiteral("pg0082"), true, true, true},
                          {QStringLiteral("pg0083"), true, true, true},
                          {QStringLiteral("pg0084"), true, true, true}};
    // Unit 100 is the one every generated activity belongs to, so the table has to name it. It is
    // created on this connection before any window opens.
    frame::criaTabelaDireitos(c, {{100, QStringLiteral("E")}}, usuario.Permissoes);
    const frame::Contexto contexto{.usuario = &usuario, .db = c};

    {
        ensino::TFormTurma janela(contexto);
        // The window is shown and painted before measuring, so the first run does not carry the
        // cost of its first appearance.
        janela.show();
        QApplication::processEvents();
        mede(c, "open a class on the offering tab", [&](int run) {
            // Each run takes another activity and class, so no run repeats the values of the one
            // before: run 0 opens 11000 class A, run 1 opens 11007 class B. The remainder keeps
            // the number within the generated ones when the set is small.
            janela.SelecionaAtividade(10000 + (kAtividades / 2 + run * 7) % kAtividades);
            janela.AbaAbertura = ensino::TFormTurma::AbaOferecimento;
            janela.SelecionaTurma(codigoTurma(run % kTurmasPorAtividade));
        });
        // A window that shows nothing would look fast, so the class of the last run has to show
        // its three offerings, or the benchmark stops.
        if (janela.QueryOferecimento.recordCount() != kOferecimentosPorTurma)
            throw std::runtime_error("the class's offerings are not shown");

        // One offering's pages, entered from its offering tab.
        QTabWidget* abas = janela.PageControlTurma();
        const auto umOferecimento = [&](int run) {
            // QTabWidget reports no change when the current page is set again, so without going
            // back first, the second run would time an entry that does not happen. The selections
            // here, from activity 10666 in run 0 to 10677 in run 1, also stay outside the timing.
            abas->setCurrentIndex(ensino::TFormTurma::AbaOferecimento);
            janela.SelecionaAtividade(10000 + (kAtividades / 3 + run * 11) % kAtividades);
            janela.AbaAbertura = ensino::TFormTurma::AbaOferecimento;
            janela.SelecionaTurma(codigoTurma(run % kTurmasPorAtividade));
        };
        mede(c, "enter Horários of one offering", umOferecimento,
             [&](int) { abas->setCurrentIndex(ensino::TFormTurma::AbaHorario); });
        // The slots are stored per class and not per period, so the same four rows are expected
        // whichever offering is selected.
        if (janela.findChild<QAbstractItemView*>(QStringLiteral("GridHorarios"))
                ->model()
                ->rowCount() != kSlotsPorTurma)
            throw std::runtime_error("the offering's timetable is not shown");
        // The same preparation gives run for run the same classes as the timetable step, so the
        // two tabs are measured on equal ground.
        mede(c, "enter Atividade Professor of one offering", umOferecimento,
             [&](int) { abas->setCurrentIndex(ensino::TFormTurma::AbaDocente); });
        // A class has six teacher rows over its three offerings, so finding exactly two also shows
        // that the grid is limited to one offering.
        if (janela.findChild<QAbstractItemView*>(QStringLiteral("GridDocentes"))
                ->model()
                ->rowCount() != kDocentesPorOferecimento)
            throw std::runtime_error("the offering's teachers are not shown");
    }
    {
        ensino::TFormDadosTurma janela(contexto);
        janela.show();
        QApplication::processEvents();
        mede(c, "fill TFormDadosTurma", [&](int run) {
            // Both are put back to the same state in every run, so no run starts from what the
            // previous one left.
            janela.NivelDoAluno = false;
            janela.CodPessoa.clear();
            janela.DefineAtividade(QString::number(10000 + (run * 13) % kAtividades));
            // 2025022 is the second offering of every class, so whichever activity and class the
            // run picks, that period exists for it.
            janela.DefinePeriodoLetivo(QString::number(periodo(2025, 2)));
            janela.DefineTurma(codigoTurma(run % kTurmasPorAtividade));
        });
        if (janela.QueryHorario.recordCount() != kSlotsPorTurma)
            throw std::runtime_error("the class's timetable is not shown");
    }
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_turma", runEngine);
}
