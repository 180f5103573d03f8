// Measures the class selection tree on 2,000 generated activities (300 of
// them in one department), 20,000 classes and 60,000 offerings in two units
// and ten departments: expanding the department of 300 activities, against
// the statement it ran, read by a bare query on the same connection. Prints
// the plans.
#include "bench/benchjanelas.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "bench/tamanho.h"
#include "ensino/formunidepdistur.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <cstdio>
#include <stdexcept>

namespace {

// The row counts multiply: 2,000 activities by 10 classes by 3 periods give the 60,000 offerings.
const int kAtividades = bench::tamanho(2000, 200);
// Must stay below kAtividades, since gera gives the first activities to the measured department
// and the rest to the others.
const int kNoDepartamento = bench::tamanho(300, 30);
// At most 26, because the class codes are single letters counted up from A.
const int kTurmasPorAtividade = bench::tamanho(10, 4);
// Each has to be one of the periods gera creates, whose codes are year * 1000 + order * 10 + 2;
// 2020012 is the first of 2020.
constexpr int kPeriodos[] = {2020012, 2021012, 2022012};
const int kRuns = bench::corridas(21);
// First department of unit 10, by the numbering u * 100 + d in gera.
constexpr qlonglong kDepartamento = 101;

// Multi-row inserts of generated values (numbers and fixed texts, never a
// person's input), a few hundred rows per statement.
void insereEmLotes(const QSqlDatabase& c, const QString& cabecalho, const QStringList& linhas)
{
    // The last statement takes what remains and an empty list runs none. The 60,000 offerings go
    // in as 120 statements.
    constexpr int kLote = 500;
    for (qsizetype i = 0; i < linhas.size(); i += kLote)
        db::exec(c, cabecalho + QStringLiteral(" VALUES ") +
                        linhas.mid(i, kLote).join(QStringLiteral(", ")));
}

// Builds every row as text first and then inserts table by table, parents before the rows that
// name them: periods, units, activities, classes, offerings. All of it is one transaction, and
// ANALYZE follows once the rows are committed.
void gera(const QSqlDatabase& c)
{
    db::save(c, [&] {
        QStringList periodos, orgaos, tipos, atividades, turmas, ofertas;
        for (int ano = 2019; ano <= 2023; ++ano)
            for (int ordem = 1; ordem <= 2; ++ordem)
                periodos << QStringLiteral("(%1, 18, %2, 'S', %3)")
                                .arg(ano * 1000 + ordem * 10 + 2)
                                .arg(ano)
                                .arg(ordem);
        // The university is its own superior. Each row added to orgaos needs its partner in tipos:
        // 35 for the university and the units, 11 for the departments.
        orgaos << QStringLiteral("(1, 'Universidade', 'U', 1)");
        tipos << QStringLiteral("(1, 35)");
        // Two units of ten departments each.
        for (int u = 1; u <= 2; ++u) {
            orgaos << QStringLiteral("(%1, 'Unidade %1', 'UN%1', 1)").arg(u * 10);
            tipos << QStringLiteral("(%1, 35)").arg(u * 10);
            // Five departments under each unit, 101 to 105 under 10 and 201 to 205 under 20, which
            // makes ten in all.
            for (int d = 1; d <= 5; ++d) {
                const int codigo = u * 100 + d;
                orgaos
                    << QStringLiteral("(%1, 'Departamento %1', 'D%1', %2)").arg(codigo).arg(u * 10);
                tipos << QStringLiteral("(%1, 11)").arg(codigo);
            }
        }
        // The nine departments other than 101. Leaving 101 out keeps its number of activities at
        // exactly kNoDepartamento, which runEngine checks.
        const int outros[] = {102, 103, 104, 105, 201, 202, 203, 204, 205};
        for (int a = 1; a <= kAtividades; ++a) {
            // Activity 301 is the first outside the measured department: 301 % 9 = 4 picks
            // department 201.
            const int orgao = a <= kNoDepartamento ? int(kDepartamento) : outros[a % 9];
            // Multiplying by a prime scatters the names, so name order differs from code order:
            // activity 1 is 7919, activity 2 is 5838, activity 24 is 0056, padded to four digits.
            // Every seventh activity ends in 2021022, but only outside department 101: 301 ends,
            // 294 stays open.
            atividades << QStringLiteral("(%1, 'D', 'Atividade %2', 'AT%1', 4, %3, 2019012, %4, 2, "
                                         "1, %1)")
                              .arg(a)
                              .arg((a * 7919) % 10000, 4, 10, QLatin1Char('0'))
                              .arg(orgao)
                              .arg(a % 7 == 0 && a > kNoDepartamento ? QStringLiteral("2021022")
                                                                     : QStringLiteral("NULL"));
            for (int t = 0; t < kTurmasPorAtividade; ++t) {
                const QChar codigo(QLatin1Char(char('A' + t)));
                turmas
                    << QStringLiteral("(%1, '%2', 1, 2019012, 18, 'N', '06')").arg(a).arg(codigo);
                // Every class is offered in all of kPeriodos, so each class node should have three
                // offerings below it.
                for (int p : kPeriodos)
                    ofertas << QStringLiteral("(%1, '%2', 1, %3, 30, 'N', 'N')")
                                   .arg(a)
                                   .arg(codigo)
                                   .arg(p);
            }
        }
        insereEmLotes(c,
                      QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, NrSemanas, "
                                     "AnoPeriodo, SiglaPeriodo, OrdemPeriodo)"),
                      periodos);
        insereEmLotes(c,
                      QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, SiglaOrgao, "
                                     "CodOrgaoHierarquicamSuperior)"),
                      orgaos);
        insereEmLotes(c, QStringLiteral("INSERT INTO ADMINI.ORGAOQORVA (CodOrgao, TipoOrgao)"),
                      tipos);
        insereEmLotes(c,
                      QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                     "CodTipoAtivEnsino, NomeAtividadeEnsino, "
                                     "SiglaAtividadeEnsino, NrCreditosVigente, CodOrgao, "
                                     "PeriodoLetivoInicio, PeriodoLetivoFim, CodNivelCurso, "
                                     "ModalidadeEnsino, CodCAPES)"),
                      atividades);
        insereEmLotes(c,
                      QStringLiteral("INSERT INTO TURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                     "PeriodoLetivoInicio, NrSemanas, IndicadorAgregacao, "
                                     "CodOcorrencia)"),
                      turmas);
        insereEmLotes(c,
                      QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, "
                                     "NrSeqTurma, PeriodoLetivoValidade, NrVagasOferecidas, "
                                     "IndicadorCancelamento, IndicadorFechamentoTurma)"),
                      ofertas);
    });
    db::exec(c, QStringLiteral("ANALYZE"));
}

// Searches the direct children only, by the exact text of the first column. The parent must have
// been filled already, which for a unit means expanded. It throws instead of returning null, so
// callers use the result unchecked.
QTreeWidgetItem* filho(QTreeWidgetItem* pai, const QString& texto)
{
    for (int i = 0; i < pai->childCount(); ++i)
        if (pai->child(i)->text(0) == texto)
            return pai->child(i);
    throw std::runtime_error("no node " + texto.toStdString());
}

// Expands the department, on a tree built anew each run, and reads its
// class and offering levels once for their plans.
void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer carga;
    carga.start();
    gera(c);
    std::printf("%s: %d activities, %d classes, %d offerings generated in %.1f s\n",
                qPrintable(engine), kAtividades, kAtividades * kTurmasPorAtividade,
                kAtividades * kTurmasPorAtividade * int(std::size(kPeriodos)),
                double(carga.elapsed()) / 1000.0);

    // gera writes no rights rows; the user has total scope instead.
    frame::Usuario usuario;
    usuario.EscopoTotal = true;
    ensino::TFormUniDepDisTur janela(frame::Contexto{.usuario = &usuario, .db = c});
    janela.resize(600, 600);
    janela.show();
    QApplication::processEvents();
    // The tree widget stays the same through the runs, but its items do not, so each run looks its
    // nodes up again.
    auto* arvore = janela.findChild<QTreeWidget*>(QStringLiteral("TreeView"));
    QList<double> expande, nua, pintada;
    bench::Piso piso;
    QList<db::RecordedStatement> comandos;
    for (int run = 0; run < kRuns; ++run) {
        // Rebuilding brings back an unexpanded department, so that expanding it has to read its
        // activities again.
        janela.MontaArvore();
        QTreeWidgetItem* unidade = filho(arvore->invisibleRootItem(), QStringLiteral("Unidade 10"));
        unidade->setExpanded(true);
        QTreeWidgetItem* departamento =
            filho(unidade, QStringLiteral("Departamento %1").arg(kDepartamento));
        // The previous run's painting is done before the clock starts.
        QApplication::processEvents();
        // Created after the unit was expanded and painted, so it holds only what the department's
        // own expansion runs.
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        departamento->setExpanded(true);
        expande << double(t.nsecsElapsed()) / 1e6;
        // Copied before the recorder is emptied; the replay and the plans below work from this
        // list.
        comandos = gravador.statements();
        gravador.clear();
        // Ensures that the time just taken stands for the full list and not for an empty or
        // partial one.
        if (departamento->childCount() != kNoDepartamento)
            throw std::runtime_error("the department did not list its activities");
        // Two figures are kept: expande is reading and filling the nodes, set against the bare
        // query; pintada adds the repaint still pending and is set against the floor in piso.
        pintada << expande.last() + bench::pinturaPendente();
        int linhas = 0;
        bench::Linhas lidas;
        // Replays the recorded statements on the same connection in the same run, so both times of
        // a pair come from similar conditions. The rows read go on to piso with their time.
        nua << bench::floorReplay(c, comandos, &linhas, &lidas);
        piso.soma(nua.last(), lidas);
    }
    std::printf("%s expand department: %lld statements, %d activities\n", qPrintable(engine),
                static_cast<long long>(comandos.size()), kNoDepartamento);
    bench::imprimeRazao(engine, "expand department of 300 activities", expande, nua);
    bench::imprimeRazaoPiso(engine, "expand department of 300 activities", pintada, piso);
    bench::imprimePlanos(engine, c, comandos);

    // The class and offering levels below it, for their plans.
    QTreeWidgetItem* atividade = arvore->topLevelItem(0);
    // Relies on the tree left by the last run: its first top-level node must be unit 10, with the
    // department still filled. Otherwise filho throws.
    atividade = filho(atividade, QStringLiteral("Departamento %1").arg(kDepartamento))->child(0);
    // A new recorder for both expansions below, first the activity's classes and then the first
    // class's offerings. They are not timed; only their plans are printed.
    db::StatementRecorder gravador;
    atividade->setExpanded(true);
    atividade->child(0)->setExpanded(true);
    // A missing offering level would mean that its statement brought no rows, and the plans would
    // not show the intended reads.
    if (atividade->child(0)->childCount() != int(std::size(kPeriodos)))
        throw std::runtime_error("the class did not list its offerings");
    bench::imprimePlanos(engine, c, gravador.statements());
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_arvore_turma", runEngine);
}
