#include "alunos/atualizahistorico.h"

#include "platform/db/rowset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"

#include <array>
#include <exception>

namespace alunos {

namespace {

// Each list starts with CodPessoa and NrSeqAlunoCursoPG.
const QString kClasses = QStringLiteral(
    "select HM.CodPessoa, HM.NrSeqAlunoCursoPG, HM.PeriodoLetivoValidade, HM.CodTurma, "
    "HM.NrSeqTurma, HM.CodAtividadeEnsino "
    "from HISTORICOMATRICULATURMAPG HM "
    "join ALUNOPG A on A.CodPessoa = HM.CodPessoa and A.NrSeqAlunoCursoPG = HM.NrSeqAlunoCursoPG "
    "join ATIVIDADEENSINO AE on AE.CodAtividadeEnsino = HM.CodAtividadeEnsino "
    "and AE.CodOrgao = A.CodOrgaoEnsino "
    "where HM.NrSeqAlunoCursoPG is not null and not exists (select 1 from HISTORICOCURSOALUNOPG H "
    "where H.CodPessoa = HM.CodPessoa and H.NrSeqAlunoCursoPG = HM.NrSeqAlunoCursoPG "
    "and H.CodAtividadeEnsino = HM.CodAtividadeEnsino and H.CodTurma = HM.CodTurma "
    "and H.NrSeqTurma = HM.NrSeqTurma and H.PeriodoLetivoValidade = HM.PeriodoLetivoValidade) "
    "order by HM.CodPessoa, HM.NrSeqAlunoCursoPG, HM.PeriodoLetivoValidade, "
    "HM.CodAtividadeEnsino, HM.CodTurma, HM.NrSeqTurma");
const QString kAtividades = QStringLiteral(
    "select A.CodPessoa, A.NrSeqAlunoCursoPG, A.NrSeqAcompanhaAtividade "
    "from ACOMPANHAATIVIDADEENSINOPG A where not exists (select 1 from HISTORICOCURSOALUNOPG H "
    "where H.CodPessoa = A.CodPessoa and H.NrSeqAlunoCursoPG = A.NrSeqAlunoCursoPG "
    "and H.NrSeqAcompanhaAtividade = A.NrSeqAcompanhaAtividade) "
    "order by A.CodPessoa, A.NrSeqAlunoCursoPG, A.NrSeqAcompanhaAtividade");
const QString kProficiencias = QStringLiteral(
    "select P.CodPessoa, P.NrSeqAlunoCursoPG, P.CodIdioma, P.NrSeqProficienciaPG "
    "from PROFICIENCIAIDIOMAPG P where not exists (select 1 from HISTORICOCURSOALUNOPG H "
    "where H.CodPessoa = P.CodPessoa and H.NrSeqAlunoCursoPG = P.NrSeqAlunoCursoPG "
    "and H.CodIdioma = P.CodIdioma and H.NrSeqProficienciaPG = P.NrSeqProficienciaPG) "
    "order by P.CodPessoa, P.NrSeqAlunoCursoPG, P.CodIdioma, P.NrSeqProficienciaPG");

// A link's rows go in one statement (a round trip per link, not per row),
// at most this many at a time.
constexpr int kLinhasPorComando = 400;

const QString kInsere = QStringLiteral(
    "insert into HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
    "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, NrSeqTurma, NrSeqAlunoCursoPGOrigem, "
    "NrSeqAlunoDisciplinaPGOrigem, NrSeqAcompanhaAtividade, CodIdioma, NrSeqProficienciaPG, "
    "CodAtividadeExtra, UsuarioUltimaAtu, DataUltimaAtu, TipoInclusao, IndicadorFechado, "
    "DiplomaLegalValidacao, DataValidacao) values ");
// The link's next number: its largest plus one.
const QString kProximo = QStringLiteral(
    "select coalesce(max(NrSeqHistoricoCurso), 0) + 1 from HISTORICOCURSOALUNOPG where "
    "CodPessoa = :P and NrSeqAlunoCursoPG = :N");
// One row's values, by the pass that listed its item; %1 tells the rows'
// parameters apart. Only the item's own columns are bound: the others of
// the row are null, and the kind of inclusion and the open mark are the
// program's own constants.
const QString kLinhas[3] = {
    QStringLiteral("(:P, :N, :H%1, :Per%1, :Atv%1, :Turma%1, :NrTurma%1, :N, null, null, null, "
                   "null, null, :U, :Quando, 'A', 'N', null, null)"),
    QStringLiteral("(:P, :N, :H%1, null, null, null, null, :N, null, :Acomp%1, null, null, null, "
                   ":U, :Quando, 'A', 'N', null, null)"),
    QStringLiteral("(:P, :N, :H%1, null, null, null, null, :N, null, null, :Idioma%1, :Prof%1, "
                   "null, :U, :Quando, 'A', 'N', null, null)")};

// Links written per transaction.
constexpr int kVinculosPorTransacao = 500;

// A list of missing items read whole, walked link by link.
struct Lista
{
    db::RowSet linhas;
    int atual = 0;

    bool acabou() const { return atual >= linhas.size(); }
    qlonglong pessoa() const { return linhas.value(atual, 0).toLongLong(); }
    qlonglong vinculo() const { return linhas.value(atual, 1).toLongLong(); }
    // Past the link's items that start at the current row.
    int fimDoVinculo(qlonglong p, qlonglong n) const
    {
        int i = atual;
        while (i < linhas.size() && linhas.value(i, 0).toLongLong() == p &&
               linhas.value(i, 1).toLongLong() == n)
            ++i;
        return i;
    }
    bool antes(const Lista& outra) const
    {
        return outra.acabou() || pessoa() < outra.pessoa() ||
               (pessoa() == outra.pessoa() && vinculo() < outra.vinculo());
    }
};

} // namespace

QStringList SqlItensFaltantesHistorico()
{
    return {kClasses, kAtividades, kProficiencias};
}

ResultadoAtualizaHistorico AtualizaHistorico(const QSqlDatabase& database, qlonglong usuario,
                                             const QDateTime& quando)
{
    // Read before anything is written: on PostgreSQL no list may stay half
    // read while the inserts run.
    std::array<Lista, 3> listas;
    const QStringList sql = SqlItensFaltantesHistorico();
    for (int i = 0; i < 3; ++i)
        listas[i].linhas = db::select(database, sql.at(i));

    static_assert(sizeof(kLinhas) / sizeof(kLinhas[0]) == 3);
    const db::Params comuns{{QStringLiteral("U"), usuario}, {QStringLiteral("Quando"), quando}};
    // The values of the row `n` of the statement: item i of pass `passo`.
    auto item = [](db::Params& valores, int n, int passo, const db::RowSet& r, int i) {
        const QString k = QString::number(n);
        if (passo == 0) {
            valores[QStringLiteral("Per") + k] = r.value(i, 2);
            valores[QStringLiteral("Turma") + k] = r.value(i, 3);
            valores[QStringLiteral("NrTurma") + k] = r.value(i, 4);
            valores[QStringLiteral("Atv") + k] = r.value(i, 5);
        } else if (passo == 1) {
            valores[QStringLiteral("Acomp") + k] = r.value(i, 2);
        } else {
            valores[QStringLiteral("Idioma") + k] = r.value(i, 2);
            valores[QStringLiteral("Prof") + k] = r.value(i, 3);
        }
    };
    // Writes the link's items, numbered on from its largest row.
    auto gravaVinculo = [&](qlonglong pessoa, qlonglong vinculo, const std::array<int, 3>& fim) {
        db::Params valores = comuns;
        valores[QStringLiteral("P")] = pessoa;
        valores[QStringLiteral("N")] = vinculo;
        qlonglong numero = db::selectValue(database, kProximo, valores).toLongLong();
        QStringList linhas;
        auto grava = [&] {
            if (linhas.isEmpty())
                return;
            db::exec(database, kInsere + linhas.join(QLatin1Char(',')), valores);
            linhas.clear();
        };
        // Classes, then activities, then tests: the order of the passes.
        for (int passo = 0; passo < 3; ++passo)
            for (int i = listas[passo].atual; i < fim[passo]; ++i) {
                const int n = int(linhas.size());
                valores[QStringLiteral("H%1").arg(n)] = numero++;
                item(valores, n, passo, listas[passo].linhas, i);
                linhas << kLinhas[passo].arg(n);
                if (linhas.size() == kLinhasPorComando)
                    grava();
            }
        grava();
    };

    // The next link of any list, in person and link order, with where its
    // items end in each list; false when every list is done.
    auto proximo = [&](qlonglong& pessoa, qlonglong& vinculo, std::array<int, 3>& fim) {
        const Lista* primeira = nullptr;
        for (const Lista& l : listas)
            if (!l.acabou() && (!primeira || l.antes(*primeira)))
                primeira = &l;
        if (!primeira)
            return false;
        pessoa = primeira->pessoa();
        vinculo = primeira->vinculo();
        for (int passo = 0; passo < 3; ++passo)
            fim[passo] = listas[passo].fimDoVinculo(pessoa, vinculo);
        return true;
    };

    // Links are committed in groups: a commit per link would write the same
    // index pages to disk over and over. Each link is written whole or not at
    // all (a savepoint of its group), its number read inside; a failed link
    // ends the run with the links before it kept. Inside a caller's
    // transaction nothing is committed here.
    ResultadoAtualizaHistorico feito;
    std::exception_ptr falha;
    bool acabou = false;
    while (!acabou && !falha)
        db::save(database, [&] {
            for (int n = 0; n < kVinculosPorTransacao; ++n) {
                qlonglong pessoa = 0;
                qlonglong vinculo = 0;
                std::array<int, 3> fim{};
                if (!proximo(pessoa, vinculo, fim)) {
                    acabou = true;
                    return;
                }
                try {
                    db::save(database, [&] { gravaVinculo(pessoa, vinculo, fim); });
                } catch (...) {
                    falha = std::current_exception();
                    return;
                }
                for (int passo = 0; passo < 3; ++passo) {
                    feito.linhas += fim[passo] - listas[passo].atual;
                    listas[passo].atual = fim[passo];
                }
                ++feito.vinculos;
            }
        });
    if (falha)
        std::rethrow_exception(falha);
    return feito;
}

} // namespace alunos
