// Measures the class offering window on 20,000 generated classes of 10
// programs (2,000 each) offered in four periods, with two teachers and three
// enrolments an offering and 50,000 academic events: choosing the destination
// (the list of a program's 2,000 origin offerings opened) and "Marcar Todos"
// with teachers (one verification a row), against the same statements with
// the same values run bare on the same connection. Prints the plans.
#include "bench/benchengines.h"
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medidas.h"
#include "ensino/formoferecimentoturmas.h"
#include "frame/contexto.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/gravacomandos.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int kProgramas = 10;
constexpr int kAtividadesPorPrograma = 200;
constexpr int kTurmasPorAtividade = 10;
constexpr int kDocentes = 2;
constexpr int kAlunos = 3;
constexpr int kEventos = 50000;
constexpr int kRuns = 3;
const int kPeriodos[] = {2024012, 2024022, 2025012, 2025022};
constexpr int kOrigem = 2025022;
constexpr int kDestino = 2026012;

QString codigoTurma(int t)
{
    return QString(QChar(u'A' + t));
}

int atividade(int programa, int a)
{
    return 10000 + programa * kAtividadesPorPrograma + a;
}

void gera(const QSqlDatabase& c)
{
    db::save(c, [&] {
        QList<db::Params> orgaos, periodos, atividades, versoes, turmas, ofertas, docentes,
            matriculas, eventos;
        orgaos.append({{QStringLiteral("O"), 1}});
        for (int p = 0; p < kProgramas; ++p)
            orgaos.append({{QStringLiteral("O"), 100 + p}});
        for (int codigo : kPeriodos)
            periodos.append({{QStringLiteral("P"), codigo}});
        periodos.append({{QStringLiteral("P"), kDestino}});
        // The destination's class calendars, then other units' events.
        for (int i = 0; i < kEventos; ++i)
            eventos.append({{QStringLiteral("P"), i < kProgramas ? kDestino : kPeriodos[i % 4]},
                            {QStringLiteral("O"), i < kProgramas ? 100 + i : 1000 + i / 4},
                            {QStringLiteral("T"), 1}});
        for (int p = 0; p < kProgramas; ++p)
            for (int a = 0; a < kAtividadesPorPrograma; ++a) {
                const int cod = atividade(p, a);
                const db::Params ativ{{QStringLiteral("A"), cod}, {QStringLiteral("O"), 100 + p}};
                atividades.append(ativ);
                versoes.append(ativ);
                for (int t = 0; t < kTurmasPorAtividade; ++t) {
                    const db::Params turma{{QStringLiteral("A"), cod},
                                           {QStringLiteral("T"), codigoTurma(t)}};
                    turmas.append(turma);
                    for (int periodo : kPeriodos) {
                        db::Params o = turma;
                        o.insert(QStringLiteral("P"), periodo);
                        ofertas.append(o);
                        for (int k = 0; k < kAlunos; ++k) {
                            db::Params m = o;
                            m.insert(QStringLiteral("Pessoa"), 1 + k);
                            matriculas.append(m);
                        }
                    }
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
        db::exec(c, QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao, "
                                   "PeriodoLetivoPrograma) VALUES (1, 100, 2024012)"));
        db::exec(c, QStringLiteral("INSERT INTO TIPORELACAO (TipoRelacao, "
                                   "DenominacaoTipoRelacao, IndicadorOcupaVaga) VALUES (6, "
                                   "'Regular', 'S')"));
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, "
                                            "CodOrgao, CodTipoEvento, DataHoraInicio, "
                                            "DataHoraFim) VALUES"),
                             QStringLiteral("(:P, :O, :T, '2026-03-02 00:00:00.000', "
                                            "'2026-07-10 00:00:00.000')"),
                             eventos);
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
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO DOCENTETURMA (CodPessoa, "
                                            "NrSeqDocente, CodAtividadeEnsino, CodTurma, "
                                            "NrSeqTurma, PeriodoLetivoValidade, DataInicio, "
                                            "DataFim, CargaHorSemTeorica, "
                                            "CargaHorSemPratica) VALUES"),
                             QStringLiteral("(:Pessoa, 1, :A, :T, 1, 2025022, "
                                            "'2025-08-04 00:00:00.000', "
                                            "'2025-12-12 00:00:00.000', 2, 0)"),
                             docentes);
    });
    db::exec(c, QStringLiteral("ANALYZE"));
}

// Picks the row of the search whose field holds the value, as a person does.
class Escolhe : public ui::DialogRunner
{
public:
    QString campo;
    QVariant valor;

    int run(QDialog& d) override
    {
        auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        if (!grade || !grade->dataSource()->dataSet()->locate(campo, valor))
            throw std::runtime_error("the search does not list " + campo.toStdString());
        return QDialog::Accepted;
    }
};

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer carga;
    carga.start();
    gera(c);
    const int turmas = kProgramas * kAtividadesPorPrograma * kTurmasPorAtividade;
    std::printf("%s: %d classes of %d programs in 4 periods, %d events generated in %.1f s\n",
                qPrintable(engine), turmas, kProgramas, kEventos, double(carga.elapsed()) / 1000.0);
    auto anterior = ui::MessageService::setInstance(std::make_unique<bench::SemCaixas>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    auto escolhe = std::make_unique<Escolhe>();
    Escolhe* pesquisa = escolhe.get();
    auto dialogos = ui::DialogRunner::setInstance(std::move(escolhe));

    frame::Usuario usuario;
    usuario.CodPessoa = QStringLiteral("1");
    usuario.EscopoTotal = true;
    const frame::Contexto contexto{.usuario = &usuario, .db = c};
    ensino::TFormOferecimentoTurmas2 janela(contexto);
    janela.resize(900, 650);
    janela.show();
    QApplication::processEvents();
    const auto clica = [&janela](const char* nome) {
        janela.findChild<QAbstractButton*>(QLatin1String(nome))->click();
    };
    pesquisa->campo = QStringLiteral("CodOrgao");
    pesquisa->valor = 100;
    clica("EditProgramaButton");
    pesquisa->campo = QStringLiteral("CodPeriodoLetivo");
    pesquisa->valor = kOrigem;
    clica("EditOrigemButton");
    janela.findChild<QCheckBox*>(QStringLiteral("cbOpProf"))->setChecked(true);
    pesquisa->valor = kDestino;

    const char* oque = "offering list of 2,000 classes and Marcar Todos";
    QList<double> medida, nua;
    QList<db::ComandoGravado> comandos;
    for (int run = 0; run < kRuns; ++run) {
        db::GravaComandos gravador;
        QElapsedTimer t;
        t.start();
        clica("EditDestinoButton");
        clica("bbMarcarTodos");
        QApplication::processEvents();
        medida << double(t.nsecsElapsed()) / 1e6;
        comandos = gravador.comandos();
        gravador.limpa();
        if (janela.QueryAtividadesTurma.recordCount() !=
                kAtividadesPorPrograma * kTurmasPorAtividade ||
            janela.QueryAtividadesTurma.pendingChangeCount() !=
                kAtividadesPorPrograma * kTurmasPorAtividade)
            throw std::runtime_error("the list or its marks are not whole");
        int linhas = 0;
        nua << bench::floorReplay(c, comandos, &linhas);
        clica("bbCancela");
        QApplication::processEvents();
    }
    std::printf("%s %s: %lld statements\n", qPrintable(engine), oque,
                static_cast<long long>(comandos.size()));
    bench::imprimeRazao(engine, oque, medida, nua);
    QList<db::ComandoGravado> distintos;
    QSet<QString> vistos;
    for (const db::ComandoGravado& comando : comandos)
        if (!vistos.contains(comando.sql)) {
            vistos.insert(comando.sql);
            distintos << comando;
        }
    bench::imprimePlanos(engine, c, distintos);
    ui::DialogRunner::setInstance(std::move(dialogos));
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(anterior));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_oferecimento", runEngine);
}
