// Measures the class offering window on 20,000 generated classes of 10
// programs (2,000 each) offered in four periods, with two teachers and three
// enrolments an offering and 50,000 academic events (250 units, five periods,
// 40 types): choosing the destination (the list of a program's 2,000 origin
// offerings opened) and "Marcar Todos" with teachers (one verification a
// row), and the events window's list opened on its dialog's selection by
// period, unit and validity date, each against the same statements with the
// same values run bare on the same connection; and the offered-activities
// report of those 2,000 classes to PDF against painting its text lines
// straight onto a PDF. Prints the plans.
#include "bench/benchengines.h"
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "bench/pisopdf.h"
#include "bench/tamanho.h"
#include "ensino/feventoacademico.h"
#include "ensino/flocalizaeventoacademico.h"
#include "ensino/formoferecimentoturmas.h"
#include "ensino/relatividadesoferecidas.h"
#include "frame/contexto.h"
#include "frame/dados.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/report/exports.h"
#include "platform/report/report.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

// Programs take unit codes 100 to 109. The measurements run on unit 100 alone; the other nine
// programs are there as volume that the queries must filter out.
constexpr int kProgramas = 10;
const int kAtividadesPorPrograma = bench::tamanho(200, 10);
// At full size a program has 200 * 10 = 2,000 classes, at the small size 10 * 3 = 30. codigoTurma
// gives each class of an activity one letter, so more than 26 would run past Z.
const int kTurmasPorAtividade = bench::tamanho(10, 3);
constexpr int kDocentes = 2;
// Students are persons 1 to kAlunos and teachers persons 1 to kDocentes, so the same persons serve
// as both. gera inserts three persons by hand; raising either constant above three needs more of
// them there.
constexpr int kAlunos = 3;
// A multiple of 5 * kTiposEvento, at least kProgramas times it.
const int kEventos = bench::tamanho(50000, 4000);
const int kRuns = bench::corridas(3);
// The periods that get offerings and enrolments. kDestino is left out on purpose: it exists as a
// period and has events, but no class is offered in it yet.
const int kPeriodos[] = {2024012, 2024022, 2025012, 2025022};
// Has to be one of kPeriodos, or the origin list comes up empty. The teachers' insert in gera
// repeats this period as a literal, so the two change together.
constexpr int kOrigem = 2025022;
constexpr int kDestino = 2026012;
// Periods that get events. Its five entries are the 5 in the sizing of kEventos and
// kOutrasUnidades; adding a period means changing that factor as well.
const int kTodosPeriodos[] = {2024012, 2024022, 2025012, 2025022, kDestino};
constexpr int kTiposEvento = 40;
// The units besides the programs that hold the rest of the events.
const int kOutrasUnidades = kEventos / (5 * kTiposEvento) - kProgramas;
// Well above the programs' codes (100 to 109), so that the two ranges of units never share a code.
constexpr int kPrimeiraOutra = 1000;
// The validity date of the events' selection: in the origin period, when
// about a quarter of the program's events run.
const QDate kVigencia(2025, 9, 15);

// The first day of a period: a first semester starts on 2 March, a second
// on 1 August (the destination's class calendar runs 02/03 to 10/07).
QDate inicioDoPeriodo(int periodo)
{
    // The code carries the year in front and the semester in the tens digit: 2025022 / 1000 is
    // 2025, and 22 / 10 is 2, giving 1 August 2025. For 2026012, 12 / 10 is 1, giving 2 March
    // 2026.
    const int ano = periodo / 1000;
    return (periodo % 1000) / 10 == 1 ? QDate(ano, 3, 2) : QDate(ano, 8, 1);
}

QString codigoTurma(int t)
{
    // Class 0 is "A", class 9 is "J".
    return QString(QChar(u'A' + t));
}

int atividade(int programa, int a)
{
    // Each program owns a block of kAtividadesPorPrograma consecutive codes, so no two programs
    // share an activity. At full size program 0 has 10000 to 10199 and program 1 starts at 10200.
    return 10000 + programa * kAtividadesPorPrograma + a;
}

// Builds the rows of each large table in memory first, then writes them in batches, all within one
// db::save. The keys of each parameter map have to match the placeholders of the row template it
// is inserted with.
void gera(const QSqlDatabase& c)
{
    db::save(c, [&] {
        QList<db::Params> orgaos, periodos, atividades, versoes, turmas, ofertas, docentes,
            matriculas, eventos;
        // Unit 1 must stay first and the programs right behind it: the ADMINI.ORGAOQORVA insert
        // below picks the programs by position with mid(1, kProgramas).
        orgaos.append({{QStringLiteral("O"), 1}});
        for (int p = 0; p < kProgramas; ++p)
            orgaos.append({{QStringLiteral("O"), 100 + p}});
        for (int codigo : kPeriodos)
            periodos.append({{QStringLiteral("P"), codigo}});
        // The destination needs its own row because the loop above covers only the periods with
        // offerings.
        periodos.append({{QStringLiteral("P"), kDestino}});
        for (int u = 0; u < kOutrasUnidades; ++u)
            orgaos.append({{QStringLiteral("O"), kPrimeiraOutra + u}});
        // Every unit has an event of each type in each period: the class
        // calendar (type 1) spans the period, the others start three days
        // apart and last a month.
        QList<int> unidades;
        for (int p = 0; p < kProgramas; ++p)
            unidades << 100 + p;
        for (int u = 0; u < kOutrasUnidades; ++u)
            unidades << kPrimeiraOutra + u;
        // At full size 250 units * 5 periods * 40 types make 50,000 events. Unit 1 is not in the
        // list and gets none.
        for (int orgao : unidades)
            for (int periodo : kTodosPeriodos)
                for (int tipo = 1; tipo <= kTiposEvento; ++tipo) {
                    const QDate base = inicioDoPeriodo(periodo);
                    // In the second semester of 2025 type 1 starts on 01/08 at midnight, type 2 on
                    // 04/08 at 08:00 and type 40 on 26/11 (117 days later). The hour matters to
                    // the count that medeSelecaoEventos expects.
                    const QDateTime inicio =
                        tipo == 1 ? base.startOfDay()
                                  : QDateTime(base.addDays((tipo - 1) * 3), QTime(8, 0));
                    // The class calendar ends 130 days after its start: 02/03 leads to 10/07 and
                    // 01/08 to 09/12.
                    const QDateTime fim = tipo == 1
                                              ? base.addDays(130).startOfDay()
                                              : QDateTime(inicio.date().addDays(30), QTime(18, 0));
                    eventos.append({{QStringLiteral("P"), periodo},
                                    {QStringLiteral("O"), orgao},
                                    {QStringLiteral("T"), tipo},
                                    {QStringLiteral("I"), inicio},
                                    {QStringLiteral("F"), fim}});
                }
        // kOutrasUnidades comes from an integer division, so a kEventos that is not a multiple of
        // 200 would lose the remainder: 50,100 still gives 250 units and 50,000 events. This stops
        // the load before any row is written.
        if (eventos.size() != kEventos)
            throw std::logic_error("the events are not as many as announced");
        QList<db::Params> tipos;
        // Only type 1, the class calendar, gets 'S' in IndicadorVerificarHierarquia.
        for (int tipo = 1; tipo <= kTiposEvento; ++tipo)
            tipos.append(
                {{QStringLiteral("T"), tipo},
                 {QStringLiteral("H"), tipo == 1 ? QStringLiteral("S") : QStringLiteral("N")}});
        for (int p = 0; p < kProgramas; ++p)
            for (int a = 0; a < kAtividadesPorPrograma; ++a) {
                const int cod = atividade(p, a);
                const db::Params ativ{{QStringLiteral("A"), cod}, {QStringLiteral("O"), 100 + p}};
                atividades.append(ativ);
                // The activity and its version are filled from the same two values, so every
                // activity has exactly one version, starting in the first offered period.
                versoes.append(ativ);
                for (int t = 0; t < kTurmasPorAtividade; ++t) {
                    const db::Params turma{{QStringLiteral("A"), cod},
                                           {QStringLiteral("T"), codigoTurma(t)}};
                    turmas.append(turma);
                    for (int periodo : kPeriodos) {
                        // Copies the class's keys and adds the period; the enrolments below copy
                        // this map in turn. At full size that makes 80,000 offerings and 240,000
                        // enrolments.
                        db::Params o = turma;
                        o.insert(QStringLiteral("P"), periodo);
                        ofertas.append(o);
                        for (int k = 0; k < kAlunos; ++k) {
                            db::Params m = o;
                            // The person goes under a longer key because "P" already holds the
                            // period in this map.
                            m.insert(QStringLiteral("Pessoa"), 1 + k);
                            matriculas.append(m);
                        }
                    }
                    // Outside the period loop: a class gets its teachers once, and the insert
                    // further down places them in the origin period alone.
                    for (int d = 0; d < kDocentes; ++d) {
                        db::Params h = turma;
                        h.insert(QStringLiteral("Pessoa"), 1 + d);
                        docentes.append(h);
                    }
                }
            }
        bench::insereEmLotes(
            c, QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) VALUES"),
            QStringLiteral("(:O, 'Programa')"), orgaos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, "
                                            "NrSemanas, AnoPeriodo, SiglaPeriodo, "
                                            "OrdemPeriodo) VALUES"),
                             QStringLiteral("(:P, 18, 2025, 'S', 1)"), periodos);
        // Only unit 100, the program being measured, gets a PROGRAMAPG row.
        db::exec(c, QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao, "
                                   "PeriodoLetivoPrograma) VALUES (1, 100, 2024012)"));
        // The enrolments below are inserted with TipoRelacao 6, so this code and theirs must stay
        // equal.
        db::exec(c, QStringLiteral("INSERT INTO TIPORELACAO (TipoRelacao, "
                                   "DenominacaoTipoRelacao, IndicadorOcupaVaga) VALUES (6, "
                                   "'Regular', 'S')"));
        // The programs are units of the university the events dialog picks.
        db::exec(c, QStringLiteral("UPDATE ADMINI.ORGAO SET AmbitoOrgao = 'I', NomeConsulta = "
                                   "'PROGRAMA'"));
        // Position 0 is unit 1, so this takes exactly the programs and leaves out the units that
        // follow them.
        bench::insereEmLotes(
            c, QStringLiteral("INSERT INTO ADMINI.ORGAOQORVA (CodOrgao, TipoOrgao) VALUES"),
            QStringLiteral("(:O, 11)"), orgaos.mid(1, kProgramas));
        bench::insereEmLotes(
            c, QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES"),
            QStringLiteral("(:Pessoa, 'Docente')"),
            {{{QStringLiteral("Pessoa"), 1}},
             {{QStringLiteral("Pessoa"), 2}},
             {{QStringLiteral("Pessoa"), 3}}});
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO TIPOEVENTO (CodTipoEvento, "
                                            "DenominacaoTipoEvento, "
                                            "IndicadorVerificarHierarquia) VALUES"),
                             QStringLiteral("(:T, 'Evento', :H)"), tipos);
        // Reuses the maps of the previous insert; their "H" value has no placeholder here. The
        // level, 2, is the one the activities get below.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO TIPOEVENTONIVELCURSO (CodTipoEvento, "
                                            "CodNivelCurso, IndicadorAtualizacaoRestrita) VALUES"),
                             QStringLiteral("(:T, 2, 'N')"), tipos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, "
                                            "CodOrgao, CodTipoEvento, DataHoraInicio, "
                                            "DataHoraFim) VALUES"),
                             QStringLiteral("(:P, :O, :T, :I, :F)"), eventos);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                            "NomeAtividadeEnsino, SiglaAtividadeEnsino, "
                                            "NrCreditosVigente, CodOrgao, PeriodoLetivoInicio, "
                                            "CodNivelCurso) VALUES"),
                             QStringLiteral("(:A, 'Atividade', 'AT', 4, :O, 2024012, 2)"),
                             atividades);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO DISCIPLINATEMPORAL (CodAtividadeEnsino, "
                                            "PeriodoLetivoInicio, CodSemanticoDisciplina, "
                                            "NomeDisciplina, NrCreditos, CodOrgao) VALUES"),
                             QStringLiteral("(:A, 2024012, 'AT', 'Atividade', 4, :O)"), versoes);
        // The sequence number 1 is fixed here and repeated in the offerings, enrolments and
        // teachers; together with activity and code it ties their rows to the class.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO TURMA (CodAtividadeEnsino, CodTurma, "
                                            "NrSeqTurma, PeriodoLetivoInicio, NrSemanas, "
                                            "IndicadorAgregacao) VALUES"),
                             QStringLiteral("(:A, :T, 1, 2024012, 18, 'N')"), turmas);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, "
                                            "CodTurma, NrSeqTurma, PeriodoLetivoValidade, "
                                            "NrVagasOferecidas, VagasSuplementares, "
                                            "IndicadorCancelamento, "
                                            "IndicadorOferOutrosProgs) VALUES"),
                             QStringLiteral("(:A, :T, 1, :P, 30, 0, 'N', 'N')"), ofertas);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                            "PeriodoLetivoValidade, CodAtividadeEnsino, "
                                            "CodTurma, NrSeqTurma, TipoRelacao) VALUES"),
                             QStringLiteral("(:Pessoa, :P, :A, :T, 1, 6)"), matriculas);
        // The period is the literal value of kOrigem. With another period here the origin classes
        // would have no teachers, and the run "with teachers" would have none to verify.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO DOCENTETURMA (CodPessoa, "
                                            "NrSeqDocente, CodAtividadeEnsino, CodTurma, "
                                            "NrSeqTurma, PeriodoLetivoValidade, DataInicio, "
                                            "DataFim, CargaHorSemTeorica, "
                                            "CargaHorSemPratica) VALUES"),
                             QStringLiteral("(:Pessoa, 1, :A, :T, 1, 2025022, "
                                            "'2025-08-04', "
                                            "'2025-12-12', 2, 0)"),
                             docentes);
    });
    // Gathers the planner's statistics once the rows are in. Without them the engine would choose
    // its plans knowing little of the tables' sizes, and both the times and the printed plans
    // would mislead.
    db::exec(c, QStringLiteral("ANALYZE"));
}

// Picks the row of a search whose field holds the value, as a person does;
// the events dialog is answered by `selecao`.
class Dialogos : public ui::DialogRunner
{
public:
    // The answer to the next search: set both fields before the click that opens it. They keep
    // their values, so a repeated click gets the same answer.
    QString campo;
    QVariant valor;
    // Must be set before an events dialog runs, since calling an empty std::function throws.
    std::function<void(QDialog&)> selecao;
    // Lets medeSelecaoEventos see that the dialog the window opens by itself has been answered.
    int selecoes = 0;

    // Answers a dialog synchronously, without an event loop of its own. The events dialog is shown
    // and handed to `selecao`; any other is taken for a search with a "Grid". `selecao` may click
    // buttons that open such searches, so this method can be entered again before it returns.
    int run(QDialog& d) override
    {
        if (qobject_cast<ensino::TFLocalizaEventoAcademico*>(&d)) {
            ++selecoes;
            // Set beforehand so that a `selecao` that never confirms counts as a cancel; pressing
            // Ok replaces it.
            d.setResult(QDialog::Rejected);
            d.show();
            selecao(d);
            return d.result();
        }
        auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        // Moves the search's data set to the wanted row, then reports the dialog as accepted
        // without showing it. A missing row throws, as going on would measure some other
        // selection.
        if (!grade || !grade->dataSource()->dataSet()->locate(campo, valor))
            throw std::runtime_error("the search does not list " + campo.toStdString());
        return QDialog::Accepted;
    }
};

template <class T> T* controle(const QObject& janela, const char* nome)
{
    return ui::requireChild<T>(janela, QString::fromLatin1(nome));
}

void medeOferecimento(const QString& engine, const QSqlDatabase& c, const frame::Contexto& contexto,
                      Dialogos& pesquisa)
{
    ensino::TFormOferecimentoTurmas2 janela(contexto);
    janela.resize(900, 650);
    janela.show();
    QApplication::processEvents();
    const auto clica = [&janela](const char* nome) {
        // Asking for QAbstractButton lets one helper press tool buttons and push buttons alike.
        controle<QAbstractButton>(janela, nome)->click();
    };
    pesquisa.campo = QStringLiteral("CodOrgao");
    pesquisa.valor = 100;
    clica("EditProgramaButton");
    pesquisa.campo = QStringLiteral("CodPeriodoLetivo");
    pesquisa.valor = kOrigem;
    clica("EditOrigemButton");
    controle<QCheckBox>(janela, "cbOpProf")->setChecked(true);
    // `campo` still names the period, so from here on each press of the destination button picks
    // kDestino.
    pesquisa.valor = kDestino;

    const char* oque = "offering list of 2,000 classes and Marcar Todos";
    QList<double> medida, nua;
    bench::Piso piso;
    QList<db::RecordedStatement> comandos;
    for (int run = 0; run < kRuns; ++run) {
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        clica("EditDestinoButton");
        clica("bbMarcarTodos");
        QApplication::processEvents();
        medida << double(t.nsecsElapsed()) / 1e6;
        // Taken before the recorder is cleared and before the replay: the recorder is still alive
        // then, and the replay needs a list that does not change under it.
        comandos = gravador.statements();
        gravador.clear();
        // Each class must be listed and carry a pending change, 2,000 of each at full size. A
        // shorter list or a missed mark would otherwise pass for a fast run.
        if (janela.QueryAtividadesTurma.recordCount() !=
                kAtividadesPorPrograma * kTurmasPorAtividade ||
            janela.QueryAtividadesTurma.pendingChangeCount() !=
                kAtividadesPorPrograma * kTurmasPorAtividade)
            throw std::runtime_error("the list or its marks are not whole");
        int linhas = 0;
        bench::Linhas lidas;
        nua << bench::floorReplay(c, comandos, &linhas, &lidas);
        piso.soma(nua.last(), lidas);
        // Drops the marks outside the measured time; otherwise the next run would open the
        // destination with changes pending.
        clica("bbCancela");
        QApplication::processEvents();
    }
    std::printf("%s %s: %lld statements\n", qPrintable(engine), oque,
                static_cast<long long>(comandos.size()));
    bench::imprimeRazao(engine, oque, medida, nua);
    bench::imprimeRazaoPiso(engine, oque, medida, piso);
    // `comandos` holds the last run's statements, so the count and the plans describe that run,
    // while the times come from all runs.
    bench::imprimePlanos(engine, c, comandos);
}

// The events window's list opened on the dialog's selection of the first
// program's events of the origin period valid on kVigencia.
void medeSelecaoEventos(const QString& engine, const QSqlDatabase& c,
                        const frame::Contexto& contexto, Dialogos& pesquisa)
{
    frame::TDados dados;
    dados.EscopoTotal = true;
    // The global keeps a pointer to this local object, hence the reset to null at the end of the
    // function.
    frame::setDados(&dados);
    // The options are chosen once, in the dialog that shows as the window
    // opens; each run then only confirms them.
    pesquisa.selecao = [&pesquisa](QDialog& d) {
        controle<QCheckBox>(d, "CheckTodos")->setChecked(false);
        // The button's search is answered during the click itself, so the unit's answer must be in
        // place before it and can be replaced by the period's right after.
        pesquisa.campo = QStringLiteral("CodOrgao");
        pesquisa.valor = 100;
        controle<QToolButton>(d, "BotaoUnidade")->click();
        pesquisa.campo = QStringLiteral("CodPeriodoLetivo");
        pesquisa.valor = kOrigem;
        controle<QToolButton>(d, "BotaoPeriodo")->click();
        controle<QDateEdit>(d, "DataVigencia")->setDate(kVigencia);
        // Sets every box explicitly, on or off, so that the selection does not depend on the state
        // the dialog opens with.
        for (const auto& [nome, marcada] :
             {std::pair{"CheckVigencia", true}, std::pair{"CheckPrograma", true},
              std::pair{"CheckPeriodo", true}, std::pair{"CheckTipo", false},
              std::pair{"CheckIniciam", false}})
            controle<QCheckBox>(d, nome)->setChecked(marcada);
        controle<QRadioButton>(d, "RadioE")->setChecked(true);
        controle<QPushButton>(d, "BotaoOk")->click();
    };
    ensino::TFEventoAcademico janela(contexto);
    janela.resize(900, 650);
    janela.show();
    QElapsedTimer espera;
    espera.start();
    // The window's first dialog may come only through the event loop, so events are pumped until
    // it has been answered, for ten seconds at most.
    while (pesquisa.selecoes == 0 && espera.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (pesquisa.selecoes == 0)
        throw std::runtime_error("the events dialog did not show");
    // The time runs from the press of Ok, the dialog's show being the
    // person's.
    QElapsedTimer t;
    // Replaces the first answer: the options stay as chosen, and each run restarts the clock right
    // before Ok. `t` is declared outside the loop because this lambda refers to it.
    pesquisa.selecao = [&t](QDialog& d) {
        t.start();
        controle<QPushButton>(d, "BotaoOk")->click();
    };

    // Types 2 to 40 start every three days from 01/08 and last a month:
    // those of 16/08 to 12/09 run on 15/09, and so does the class calendar.
    constexpr int kVigentes = 11;
    const char* oque = "events of a program and period valid on a date";
    QList<double> medida, nua;
    bench::Piso piso;
    QList<db::RecordedStatement> comandos;
    for (int run = 0; run < kRuns; ++run) {
        db::StatementRecorder gravador;
        janela.Localiza(); // the toolbar's search
        QApplication::processEvents();
        medida << double(t.nsecsElapsed()) / 1e6;
        comandos = gravador.statements();
        gravador.clear();
        // Types 6 (from 16/08) to 15 (from 12/09) are ten events, and the class calendar is the
        // eleventh. Type 5 ended on 12/09, and type 16, which starts on 15/09 at 08:00, is not
        // counted. Changing kVigencia or the spacing in gera changes this number.
        if (janela.QueryEventoAcademico.recordCount() != kVigentes)
            throw std::runtime_error("the selection lists " +
                                     std::to_string(janela.QueryEventoAcademico.recordCount()) +
                                     " events");
        int linhas = 0;
        bench::Linhas lidas;
        nua << bench::floorReplay(c, comandos, &linhas, &lidas);
        piso.soma(nua.last(), lidas);
    }
    std::printf("%s %s: %lld statements\n", qPrintable(engine), oque,
                static_cast<long long>(comandos.size()));
    bench::imprimeRazao(engine, oque, medida, nua);
    bench::imprimeRazaoPiso(engine, oque, medida, piso);
    bench::imprimePlanos(engine, c, comandos);
    frame::setDados(nullptr);
}

// The offered-activities report of the first program's 2,000 origin classes
// laid out and written to PDF, against painting the same text lines straight
// onto a PDF.
void medeRelatorio(const QString& engine, const QSqlDatabase& c)
{
    QTemporaryDir pasta;
    const char* oque = "offered activities report of 2,000 classes to PDF";
    QList<double> medida, pintura;
    QList<db::RecordedStatement> comandos;
    int paginas = 0;
    for (int run = 0; run < kRuns; ++run) {
        db::StatementRecorder gravador;
        QElapsedTimer t;
        // The clock covers the whole path: building the report, its queries, the layout and the
        // writing of the PDF.
        t.start();
        ensino::TRelAtividadesOferecidas rel(c);
        if (!rel.Configura({.orgao = 100, .periodo = kOrigem, .porCodigo = true}))
            throw std::runtime_error("the report has no classes");
        const report::Document doc = report::layOut(rel);
        if (!report::exportPdf(doc, pasta.filePath(QStringLiteral("rel.pdf"))))
            throw std::runtime_error("the report's PDF was not written");
        medida << double(t.nsecsElapsed()) / 1e6;
        comandos = gravador.statements();
        gravador.clear();
        // Kept outside the loop because the document lasts for one run only.
        paginas = doc.pageCount();

        // Needs the laid-out document, so it comes after the report, and outside the report's
        // time.
        pintura << bench::pintaTextos(doc, pasta.filePath(QStringLiteral("texto.pdf")));
    }
    std::printf("%s %s: %d pages, %lld statements\n", qPrintable(engine), oque, paginas,
                static_cast<long long>(comandos.size()));
    const double relatorio = bench::median(medida), texto = bench::median(pintura);
    std::printf("%s %s: report %.2f ms, text painted %.2f ms\n", qPrintable(engine), oque,
                relatorio, texto);
    // A report of 300 ms against 120 ms of painting would print 2.50; the medians keep one slow
    // run from deciding it.
    std::printf("ratio %s %s: %.2f\n", qPrintable(engine), oque, relatorio / texto);
    bench::imprimePlanos(engine, c, comandos);
}

// Loads the data, puts its own message service, clock and dialog runner in place, runs the three
// measurements and puts the previous ones back in reverse order.
void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer carga;
    carga.start();
    // Inserts rows with fixed codes, so it expects the tables to exist without them. The
    // generation time printed below includes the ANALYZE.
    gera(c);
    const int turmas = kProgramas * kAtividadesPorPrograma * kTurmasPorAtividade;
    std::printf("%s: %d classes of %d programs in 4 periods, %d events generated in %.1f s\n",
                qPrintable(engine), turmas, kProgramas, kEventos, double(carga.elapsed()) / 1000.0);
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    auto dialogos = std::make_unique<Dialogos>();
    // Taken before the move, which leaves `dialogos` empty. The runner belongs to ui::DialogRunner
    // from then on, so this pointer is good only until the previous instance is restored.
    Dialogos* pesquisa = dialogos.get();
    auto anteriores = ui::DialogRunner::setInstance(std::move(dialogos));

    frame::Usuario usuario;
    usuario.CodPessoa = QStringLiteral("1");
    usuario.EscopoTotal = true;
    // Holds a pointer to `usuario`, which must therefore outlive the windows opened with this
    // context; they are local to the functions called below.
    const frame::Contexto contexto{.usuario = &usuario, .db = c};
    medeOferecimento(engine, c, contexto, *pesquisa);
    medeSelecaoEventos(engine, c, contexto, *pesquisa);
    medeRelatorio(engine, c);
    ui::DialogRunner::setInstance(std::move(anteriores));
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_oferecimento", runEngine);
}
