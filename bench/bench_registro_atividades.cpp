// The activities part of the registration bench: six activities for every
// student with two links, and showing "Atividades de Aluno" against the same
// statements read by a bare query on the same connection.
#include "bench/bench_registro_atividades.h"

#include "alunos/formpessoa.h"
#include "alunos/frameatividades.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "bench/tamanho.h"
#include "platform/db/clock.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <cstdio>
#include <stdexcept>

namespace bench {

namespace {

// At least one pass must run, because the statement count and the plans printed at the end come
// from the last pass.
const int kRuns = bench::corridas(9);

// Activity number, kind's table and the kind's extra columns with their values
// (expressions over the link's row).
struct Kind
{
    // Serves as both the activity number and the history row number, so it must be unique among
    // the kinds.
    int nr;
    const char* tabela;
    // This and valores start with a comma because they are spliced straight after the fixed
    // columns; both must name the same number of items in the same order.
    const char* colunas;
    const char* valores;
};

// The project has to keep number 1, since the thesis enrolment inserted after the loop names
// activity 1. A value may be a column of the link's row: kind 4 takes CodPessoa as
// CodPessoaOrientador, so each student is their own advisor there.
const Kind kKinds[] = {
    {1, "PROJETOALUNOPG", ", CodEtapaProjetoAlunoPG, Descricao", ", 1, 'Projeto de pesquisa'"},
    {2, "TRABALHOINDIVIDUALPG", ", Conceito", ", 'A'"},
    {3, "EXAMEQUALIFICACAOPG", ", ParecerFavoravel", ", 'S'"},
    {4, "ESTAGIODOCENCIA", ", TipoRelacao, CodPessoaOrientador", ", 2, CodPessoa"},
    {5, "PUBLICACAO", ", NrSeqPublicacao, DataPublicacao", ", 1, '2024-09-15'"},
    {6, "RECITAL", ", NrSeqRecital, CodTipoRecital", ", 1, 1"},
};

} // namespace

// Works by INSERT ... SELECT over the links, so no list of students is held in memory.
// ALUNOCURSOPG must be filled first; with no second links only the three look-up rows go in.
void geraAtividades(const QSqlDatabase& c)
{
    db::save(c, [&] {
        // The codes that the kinds refer to go in before them: relation 2 for the internship,
        // recital type 1 and project stage 1.
        db::exec(c, QStringLiteral("INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao) "
                                   "VALUES (2, 'Aprovado')"));
        db::exec(c, QStringLiteral("INSERT INTO TIPORECITAL (CodTipoRecital, "
                                   "DenominacaoTipoRecital) VALUES (1, 'Solo')"));
        db::exec(c, QStringLiteral("INSERT INTO ETAPAPROJETOALUNOPG (CodEtapaProjetoAlunoPG, "
                                   "DenominaEtapaProjetoAlunoPG) VALUES (1, 'Em elaboração')"));
        // Gives one row for each student with a link number 2 and leaves out those with a single
        // link. The leading space lets it follow a select list directly.
        const QString doSegundo = QStringLiteral(" FROM ALUNOCURSOPG WHERE NrSeqAlunoCursoPG = 2");
        for (const Kind& k : kKinds) {
            const QString nr = QString::number(k.nr);
            // The common row goes in first, because the history row and the kind's own row repeat
            // its person, link and activity number.
            db::exec(c, QStringLiteral("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, "
                                       "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, DataInicio, "
                                       "Titulo) SELECT CodPessoa, NrSeqAlunoCursoPG, ") +
                            nr + QStringLiteral(", '2024-03-01', 'Atividade'") + doSegundo);
            // Activity 3 gets history row 3, with link 2 as both its link and its origin.
            db::exec(c, QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, "
                                       "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
                                       "NrSeqAcompanhaAtividade, TipoInclusao, IndicadorFechado, "
                                       "NrSeqAlunoCursoPGOrigem) SELECT CodPessoa, 2, ") +
                            nr + QStringLiteral(", ") + nr + QStringLiteral(", 'A', 'N', 2") +
                            doSegundo);
            // For kind 2 this becomes INSERT INTO TRABALHOINDIVIDUALPG (...,
            // NrSeqAcompanhaAtividade, Conceito) SELECT CodPessoa, NrSeqAlunoCursoPG, 2, 'A',
            // followed by the filter on link 2.
            db::exec(c, QStringLiteral("INSERT INTO %1 (CodPessoa, NrSeqAlunoCursoPG, "
                                       "NrSeqAcompanhaAtividade%2) SELECT CodPessoa, "
                                       "NrSeqAlunoCursoPG, %3%4")
                                .arg(QLatin1String(k.tabela), QLatin1String(k.colunas), nr,
                                     QLatin1String(k.valores)) +
                            doSegundo);
        }
        // Each project enrolled in the thesis once.
        db::exec(c, QStringLiteral("INSERT INTO HISTORICOPROJETOALUNOPG (CodPessoa, "
                                   "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                                   "NrSeqHistoricoProjeto) SELECT CodPessoa, 2, 1, 1") +
                        doSegundo);
    });
    // Run after the inserts, so that the planner's statistics describe the full tables when the
    // statements are timed and their plans printed.
    db::exec(c, QStringLiteral("ANALYZE"));
}

// Opens the real window on one student, then reloads its activities frame again and again,
// replaying each pass's recorded statements bare. It throws when the data has no suitable student
// or the tab did not load, rather than timing an empty frame.
void medeAtividades(const QSqlDatabase& c, const QString& engine)
{
    // MIN over no rows is null, which reads as 0; the test below relies on no person having the
    // number 0.
    const qlonglong aluno =
        db::selectValue(c, QStringLiteral("SELECT MIN(CodPessoa) FROM ALUNOCURSOPG WHERE "
                                          "NrSeqAlunoCursoPG = 2"))
            .toLongLong();
    if (aluno == 0)
        throw std::runtime_error("no student with two links");
    // The clock in place before is kept in relogio and put back at the end.
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    // The user and the context are declared before the window, which holds a pointer to the user
    // through the context, so both outlive it.
    frame::Usuario usuario;
    usuario.CodPessoa = QStringLiteral("1");
    usuario.Gerencia = true;
    usuario.EscopoTotal = true;
    const frame::Contexto contexto{.usuario = &usuario, .db = c};
    alunos::TFormPessoa janela(contexto);
    janela.show();
    // The person is opened and the tab chosen before any timing, and the pending events are
    // processed, so that the first showing does not count in the first pass.
    janela.AbrePessoa(aluno);
    janela.PageControlAluno()->setCurrentIndex(alunos::TFormPessoa::AbaAtividades);
    QApplication::processEvents();
    alunos::TFrameAcompanhaAtividadeEnsino& frame = *janela.Atividades();
    // Link 2 is the one geraAtividades filled and the recital is the last kind it inserts, so both
    // together show that the generated rows reached the frame.
    if (frame.NrSeqAlunoCursoAluno != 2 || frame.QueryRecital.isEmpty())
        throw std::runtime_error("the activities tab does not show the student's second link");

    // mostra holds the reload alone, nua the bare replay and pintada the reload plus the painting
    // it left pending, all in milliseconds and one entry per pass.
    QList<double> mostra, nua, pintada;
    Piso piso;
    int linhas = 0;
    QList<db::RecordedStatement> ultimos;
    for (int run = 0; run < kRuns; ++run) {
        // The lists and the header read again, and the shown tab's grid and
        // controls with them; the repaint that follows is the toolkit's. The
        // floor is every statement the frame ran, run again bare.
        db::StatementRecorder gravados;
        QElapsedTimer t;
        t.start();
        frame.AbreAtividadesAluno();
        // Read before the statements are copied, so that the copy is not timed.
        mostra << double(t.nsecsElapsed()) / 1e6;
        // Taken before the repaint and the replay, so the list holds only what the reload ran.
        const QList<db::RecordedStatement> lidos = gravados.statements();
        pintada << mostra.last() + pinturaPendente();
        ultimos = lidos;
        // Cleared in each pass, so the row count printed below is that of one pass and not a sum.
        linhas = 0;
        Linhas lidas;
        nua << bench::floorReplay(c, lidos, &linhas, &lidas);
        piso.soma(nua.last(), lidas);
    }
    std::printf("%s activities tab: %lld statements\n", qPrintable(engine),
                static_cast<long long>(ultimos.size()));
    std::printf("%s activities tab: %d rows; window %.2f ms, bare statements %.2f ms\n",
                qPrintable(engine), linhas, median(mostra), median(nua));
    // A reload of 12 ms against 8 ms of bare statements prints 1.50. This ratio leaves painting
    // out; the one printed next takes the painted times.
    std::printf("ratio %s show student activities: %.2f\n", qPrintable(engine),
                median(mostra) / median(nua));
    imprimeRazaoPiso(engine, "show student activities", pintada, piso);

    // The lists, and the look-ups of a save and a delete: all on a key prefix.
    QList<std::pair<QString, QString>> planos;
    for (qsizetype i = 0; i < ultimos.size(); ++i)
        planos.append(
            {QStringLiteral("tab statement %1").arg(i + 1), bench::comLiterais(ultimos[i])});
    // Names the same student and link that were timed. The next history number is looked up by
    // person alone and so does not use it.
    const QString chave = QStringLiteral("CodPessoa = %1 and NrSeqAlunoCursoPG = 2").arg(aluno);
    planos.append({QStringLiteral("next activity number"),
                   QStringLiteral("select coalesce(max(NrSeqAcompanhaAtividade), 0) + 1 from "
                                  "ACOMPANHAATIVIDADEENSINOPG where ") +
                       chave});
    planos.append({QStringLiteral("next history number"),
                   QStringLiteral("select coalesce(max(NrSeqHistoricoCurso), 0) + 1 from "
                                  "HISTORICOCURSOALUNOPG where CodPessoa = %1")
                       .arg(aluno)});
    planos.append({QStringLiteral("activity's history row"),
                   QStringLiteral("select * from HISTORICOCURSOALUNOPG where ") + chave +
                       QStringLiteral(" and NrSeqAcompanhaAtividade = 2")});
    // geraAtividades inserts no examiners, so this entry is here for its access path, not for its
    // rows.
    planos.append({QStringLiteral("activity's examiners"),
                   QStringLiteral("select * from EXAMINADORBANCACURSOPG where ") + chave +
                       QStringLiteral(" and NrSeqAcompanhaAtividade = 2")});
    // The plans are asked for after the timed passes, so they cannot disturb the medians.
    for (const auto& [nome, sql] : planos)
        std::printf("plan %s %s:\n%s\n", qPrintable(engine), qPrintable(nome),
                    qPrintable(plan(c, sql)));
    db::Clock::setInstance(std::move(relogio));
}

} // namespace bench
