// The attendance lists' and closing's demonstration: an open offering of
// class B with two teachers, a lecturer and a teaching plan of 3 credits
// (class B's oldest offerings are the closed ones).

#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QDate>

namespace schema {

// Chooses one offering from the existing data and adds teachers, a lecturer and a plan to it. Each
// part checks what is already there, so an offering that has some of these rows is completed and
// not given doubles.
void insertDemoFechamento(const QSqlDatabase& c)
{
    // The open offering of class B with most students enrolled by the office.
    const db::RowSet oferta = db::select(
        c, QStringLiteral("SELECT H.CodAtividadeEnsino, H.PeriodoLetivoValidade FROM "
                          "HISTORICOTURMA H JOIN HISTORICOMATRICULATURMAPG M ON "
                          "M.CodAtividadeEnsino = H.CodAtividadeEnsino AND M.CodTurma = "
                          "H.CodTurma AND M.NrSeqTurma = H.NrSeqTurma AND "
                          "M.PeriodoLetivoValidade = H.PeriodoLetivoValidade WHERE H.CodTurma = "
                          "'B' AND H.IndicadorFechamentoTurma = 'N' AND M.TipoRelacao = 6 GROUP "
                          "BY H.CodAtividadeEnsino, H.PeriodoLetivoValidade ORDER BY COUNT(*) "
                          "DESC, H.CodAtividadeEnsino, H.PeriodoLetivoValidade LIMIT 1"));
    // Without an open class B that has such enrolments there is nothing to attach to, and no row
    // is written.
    if (oferta.isEmpty())
        return;
    // Columns 0 and 1 are the activity and the period, in the order of the SELECT. Every statement
    // below starts from this pair and adds class 'B' and sequence 1 as literals.
    const db::Params chave{{QStringLiteral("A"), oferta.value(0, 0)},
                           {QStringLiteral("P"), oferta.value(0, 1)}};
    // Two people credentialed at the start, not yet teaching it.
    db::Params credenciados = chave;
    // The same day later serves as the teachers' start date, so whoever is chosen is credentialed
    // on the day they begin.
    credenciados.insert(QStringLiteral("I"), demo::dt(QDate(2025, 8, 4)));
    // DISTINCT is needed because a person with several valid credentialings would otherwise fill
    // both places. A credentialing without an end date counts as valid. People who already teach
    // this offering are left out.
    const db::RowSet docentes = db::select(
        c,
        QStringLiteral(
            "SELECT DISTINCT C.CodPessoa FROM v_CREDENCIAMENTO C WHERE C.CodPessoa IS NOT NULL AND "
            "C.DataInicio <= :I AND (C.DataFim IS NULL OR C.DataFim >= :I) AND NOT "
            "EXISTS (SELECT 1 FROM DOCENTETURMA D WHERE D.CodPessoa = C.CodPessoa "
            "AND D.CodAtividadeEnsino = :A AND D.CodTurma = 'B' AND D.NrSeqTurma = 1 "
            "AND D.PeriodoLetivoValidade = :P) ORDER BY C.CodPessoa LIMIT 2"),
        credenciados);
    // Runs zero to two times, depending on how many people were found. NrSeqDocente can be 1 for
    // both, because they are different people and neither has a row in this offering yet.
    for (int i = 0; i < docentes.size(); ++i) {
        db::Params p = chave;
        p.insert(QStringLiteral("D"), docentes.value(i, 0));
        p.insert(QStringLiteral("I"), demo::dt(QDate(2025, 8, 4)));
        db::exec(c,
                 QStringLiteral("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, "
                                "CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                "PeriodoLetivoValidade, DataInicio) VALUES (:D, 1, :A, 'B', 1, "
                                ":P, :I)"),
                 p);
    }
    db::Params palestra = chave;
    palestra.insert(QStringLiteral("I"), demo::dt(QDate(2025, 10, 6)));
    palestra.insert(QStringLiteral("F"), demo::dt(QDate(2025, 10, 8)));
    // The SELECT yields one row or none: nothing is inserted if external person 2 does not exist
    // or already lectures in this offering. The number is one above the highest used here; with no
    // lecturers MAX is null, COALESCE turns it into 0 and the new one gets 1.
    db::exec(c,
             QStringLiteral("INSERT INTO PALESTRANTETURMA (CodAtividadeEnsino, CodTurma, "
                            "NrSeqTurma, PeriodoLetivoValidade, NrSeqPalestrante, "
                            "CodPalestranteExterno, DataInicio, DataFim) SELECT :A, 'B', 1, :P, "
                            "(SELECT COALESCE(MAX(NrSeqPalestrante), 0) + 1 FROM "
                            "PALESTRANTETURMA WHERE CodAtividadeEnsino = :A AND CodTurma = 'B' "
                            "AND NrSeqTurma = 1 AND PeriodoLetivoValidade = :P), "
                            "E.CodPessoaExterna, :I, :F FROM PESSOAEXTERNAENSINO E WHERE "
                            "E.CodPessoaExterna = 2 AND NOT EXISTS (SELECT 1 FROM "
                            "PALESTRANTETURMA X WHERE X.CodAtividadeEnsino = :A AND X.CodTurma "
                            "= 'B' AND X.NrSeqTurma = 1 AND X.PeriodoLetivoValidade = :P AND "
                            "X.CodPalestranteExterno = E.CodPessoaExterna)"),
             palestra);
    // A plan of 3 credits (the offering may have one already).
    db::exec(c,
             QStringLiteral("UPDATE PLANOENSINOTURMA SET NrCreditos = 3 WHERE "
                            "CodAtividadeEnsino = :A AND CodTurma = 'B' AND NrSeqTurma = 1 AND "
                            "PeriodoLetivoValidade = :P"),
             chave);
    // Complements the update above: an existing plan has just been set to 3 credits and blocks
    // this insert, while a missing one is created with 3. Either way the offering ends up with a
    // plan of 3 credits.
    db::exec(c,
             QStringLiteral("INSERT INTO PLANOENSINOTURMA (CodAtividadeEnsino, CodTurma, "
                            "NrSeqTurma, PeriodoLetivoValidade, NrCreditos) SELECT :A, 'B', 1, "
                            ":P, 3 WHERE NOT EXISTS (SELECT 1 FROM PLANOENSINOTURMA WHERE "
                            "CodAtividadeEnsino = :A AND CodTurma = 'B' AND NrSeqTurma = 1 AND "
                            "PeriodoLetivoValidade = :P)"),
             chave);
}

} // namespace schema
