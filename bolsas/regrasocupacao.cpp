/*
 * Answers yes-or-no questions about one occupation of a scholarship, from its stored period, the
 * other occupations of it, attendance, payments and the holder's bonds. Each public function
 * queries the given connection afresh and keeps no state, so they can be called in any order. The
 * answers differ in sense: the two VerificaData functions return true when the occupation passes,
 * the others when they find a conflict or a record.
 */
#include "bolsas/regrasocupacao.h"

#include "platform/db/routines.h"
#include "platform/db/sql.h"

#include <optional>

namespace bolsas {

namespace {

// The scholarship's period; an end stored before 1900 is an open end,
// written as 2050 as the office has always read it.
struct Periodo
{
    QDate inicio;
    QDate fim;
};

// Gives no period for number 0 or a scholarship not found; both callers then take it that there is
// no period to break.
std::optional<Periodo> periodoDaBolsa(const QSqlDatabase& db, qlonglong bolsa)
{
    if (bolsa == 0)
        return std::nullopt;
    const db::RowSet r =
        db::select(db,
                   QStringLiteral("SELECT DataInicio, DataFim FROM BOLSASNOVO.BOLSA "
                                  "WHERE NrSeqBolsa = :Bolsa"),
                   {{QStringLiteral("Bolsa"), bolsa}});
    if (r.isEmpty())
        return std::nullopt;
    Periodo p{r.date(0, QStringLiteral("DataInicio")), r.date(0, QStringLiteral("DataFim"))};
    // An end of 1899-12-30 becomes 2050-01-01, which then limits like any other end; a null end
    // stays null and sets no limit.
    if (p.fim.isValid() && p.fim < QDate(1900, 1, 1))
        p.fim = QDate(2050, 1, 1);
    return p;
}

bool foraDaBolsa(const Periodo& b, const PeriodoOcupacao& o)
{
    // Both limits are inclusive, and a null date on either side skips its comparison. With a
    // scholarship ending 2024-12-31, an occupation ending 2025-01-01 is outside, while an open one
    // begun 2024-03-01 is not.
    return (b.inicio.isValid() && b.inicio > o.inicio) || (b.fim.isValid() && b.fim < o.inicio) ||
           (o.fim.isValid() && b.inicio.isValid() && b.inicio > o.fim) ||
           (o.fim.isValid() && b.fim.isValid() && b.fim < o.fim);
}

// The occupation's own row is left out, so that an edited one is not compared with itself.
db::RowSet outrasOcupacoes(const QSqlDatabase& db, const PeriodoOcupacao& o)
{
    return db::select(
        db,
        QStringLiteral("SELECT DataInicio, DataFim FROM BOLSASNOVO.OCUPACAOBOLSA "
                       "WHERE NrSeqBolsa = :Bolsa AND NrSeqOcupacaoBolsa <> "
                       ":Ocupacao"),
        {{QStringLiteral("Bolsa"), o.bolsa}, {QStringLiteral("Ocupacao"), o.ocupacao}});
}

} // namespace

bool VerificaDataOcupacao(const QSqlDatabase& db, const PeriodoOcupacao& o)
{
    if (const std::optional<Periodo> b = periodoDaBolsa(db, o.bolsa); b && foraDaBolsa(*b, o))
        return false;
    const db::RowSet r = outrasOcupacoes(db, o);
    for (int i = 0; i < r.size(); ++i) {
        const QDate inicio = r.date(i, QStringLiteral("DataInicio"));
        const QDate fim = r.date(i, QStringLiteral("DataFim"));
        // An open occupation refuses the new one whatever the dates, even if it starts after the
        // new one ends.
        if (!fim.isValid())
            return false;
        if (inicio < o.inicio && fim > o.inicio)
            return false;
        if (o.fim.isValid() && inicio < o.fim && fim > o.fim)
            return false;
    }
    return true;
}

bool OcupacaoSobreposta(const QSqlDatabase& db, const PeriodoOcupacao& o)
{
    const db::RowSet r = outrasOcupacoes(db, o);
    for (int i = 0; i < r.size(); ++i) {
        const QDate inicio = r.date(i, QStringLiteral("DataInicio"));
        const QDate fim = r.date(i, QStringLiteral("DataFim"));
        // Two periods meet when each starts no later than the other ends: one ending on June 30
        // and one starting that day overlap.
        if ((!o.fim.isValid() || inicio <= o.fim) && (!fim.isValid() || o.inicio <= fim))
            return true;
    }
    return false;
}

bool VerificaDataBolsa(const QSqlDatabase& db, const PeriodoOcupacao& o)
{
    const std::optional<Periodo> b = periodoDaBolsa(db, o.bolsa);
    return !b || !foraDaBolsa(*b, o);
}

bool PessoaJaCadastrada(const QSqlDatabase& db, const PeriodoOcupacao& o)
{
    const db::RowSet r =
        db::callRoutine(db, QStringLiteral("ADMINI..pr_rastreador_bolsista"), {o.pessoa});
    for (int i = 0; i < r.size(); ++i) {
        const QDate fim = r.date(i, QStringLiteral("DataFim"));
        // The bond's start is not read, so one that begins after the occupation ends counts too.
        if (!fim.isValid() || fim >= o.inicio)
            return true;
    }
    return false;
}

bool InicioAntesDoFimAnterior(const QSqlDatabase& db, const PeriodoOcupacao& o)
{
    const db::RowSet r = outrasOcupacoes(db, o);
    for (int i = 0; i < r.size(); ++i) {
        const QDate fim = r.date(i, QStringLiteral("DataFim"));
        // Open ends are passed over here; VerificaDataOcupacao is the check that refuses them.
        if (fim.isValid() && fim >= o.inicio)
            return true;
    }
    return false;
}

bool FrequenciaAposFim(const QSqlDatabase& db, const PeriodoOcupacao& o)
{
    if (!o.fim.isValid())
        return false;
    // The end is bound as midnight, so an attendance end stored with a later time on that same day
    // counts as after it.
    return db::selectValue(db,
                           QStringLiteral("SELECT COUNT(*) FROM BOLSASNOVO.FREQUENCIABOLSISTA "
                                          "WHERE NrSeqBolsa = :Bolsa AND NrSeqOcupacaoBolsa = "
                                          ":Ocupacao AND DataFim > :Fim"),
                           {{QStringLiteral("Bolsa"), o.bolsa},
                            {QStringLiteral("Ocupacao"), o.ocupacao},
                            {QStringLiteral("Fim"), QDateTime(o.fim, QTime(0, 0))}})
               .toLongLong() > 0;
}

bool OcupacaoPaga(const QSqlDatabase& db, qlonglong bolsa, qlonglong ocupacao)
{
    return db::selectValue(
               db,
               QStringLiteral("SELECT COUNT(*) FROM BOLSASNOVO.PAGAMENTOBOLSA WHERE "
                              "NrSeqBolsa = :Bolsa AND NrSeqOcupacaoBolsa = :Ocupacao"),
               {{QStringLiteral("Bolsa"), bolsa}, {QStringLiteral("Ocupacao"), ocupacao}})
               .toLongLong() > 0;
}

} // namespace bolsas
