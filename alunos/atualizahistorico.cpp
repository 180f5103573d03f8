#include "alunos/atualizahistorico.h"

#include "alunos/historicocurso.h"
#include "platform/db/rowset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"

#include <array>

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
// One row's values; %1 tells the row's parameters apart.
const QString kLinha = QStringLiteral(
    "(:P, :N, :H%1, :Per%1, :Atv%1, :Turma%1, :NrTurma%1, :N, null, :Acomp%1, :Idioma%1, "
    ":Prof%1, null, :U, :Quando, :Tipo, :Fechado, null, null)");

QVariant nulo(QMetaType::Type tipo)
{
    return QVariant(QMetaType(tipo));
}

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

    const QVariant inteiro = nulo(QMetaType::LongLong);
    const QVariant texto = nulo(QMetaType::QString);
    const db::Params comuns{{QStringLiteral("U"), usuario},
                            {QStringLiteral("Quando"), quando},
                            {QStringLiteral("Tipo"), historico::kInclusaoAutomatica},
                            {QStringLiteral("Fechado"), historico::kNaoFechado}};
    // The values of the row `n` of the statement: item i of pass `passo`.
    auto item = [&](db::Params& valores, int n, int passo, const db::RowSet& r, int i) {
        const bool turma = passo == 0, atividade = passo == 1, prova = passo == 2;
        const QString k = QString::number(n);
        valores[QStringLiteral("Per") + k] = turma ? r.value(i, 2) : inteiro;
        valores[QStringLiteral("Turma") + k] = turma ? r.value(i, 3) : texto;
        valores[QStringLiteral("NrTurma") + k] = turma ? r.value(i, 4) : inteiro;
        valores[QStringLiteral("Atv") + k] = turma ? r.value(i, 5) : inteiro;
        valores[QStringLiteral("Acomp") + k] = atividade ? r.value(i, 2) : inteiro;
        valores[QStringLiteral("Idioma") + k] = prova ? r.value(i, 2) : inteiro;
        valores[QStringLiteral("Prof") + k] = prova ? r.value(i, 3) : inteiro;
    };
    // Writes the link's items, numbered on from its largest row.
    auto gravaVinculo = [&](qlonglong pessoa, qlonglong vinculo, const std::array<int, 3>& fim) {
        qlonglong numero = historico::ProximoNumero(database, pessoa, vinculo);
        db::Params valores = comuns;
        valores[QStringLiteral("P")] = pessoa;
        valores[QStringLiteral("N")] = vinculo;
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
                linhas << kLinha.arg(n);
                if (linhas.size() == kLinhasPorComando)
                    grava();
            }
        grava();
    };

    ResultadoAtualizaHistorico feito;
    for (;;) {
        // The next link of any list, in person and link order.
        const Lista* primeira = nullptr;
        for (const Lista& l : listas)
            if (!l.acabou() && (!primeira || l.antes(*primeira)))
                primeira = &l;
        if (!primeira)
            break;
        const qlonglong pessoa = primeira->pessoa();
        const qlonglong vinculo = primeira->vinculo();
        std::array<int, 3> fim{};
        for (int passo = 0; passo < 3; ++passo)
            fim[passo] = listas[passo].fimDoVinculo(pessoa, vinculo);
        // The link's number is read inside its own transaction.
        db::save(database, [&] { gravaVinculo(pessoa, vinculo, fim); });
        for (int passo = 0; passo < 3; ++passo) {
            feito.linhas += fim[passo] - listas[passo].atual;
            listas[passo].atual = fim[passo];
        }
        ++feito.vinculos;
    }
    return feito;
}

} // namespace alunos
