// Grades of the demonstration classes: the oldest offerings of class "B" were
// graded and closed; the next open offering of the first activity gets a
// student of each graded relation type, attendance 0 and none, and a special
// student, so that grade appropriation and the grades report show them all.

#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <iterator>

namespace schema {

using demo::u8;

// Works on enrolments already stored: it picks one open offering, overwrites the grades of up to
// five of its students in place, and then enrols one special student. When no offering qualifies
// it leaves the data untouched.
void insertDemoConceitos(const QSqlDatabase& c)
{
    // The offering must be neither closed nor cancelled and must have an enrolment in class B.
    // Ordering by activity before period means the lowest activity code wins, even if another
    // activity has an earlier period.
    const db::RowSet oferta = db::select(
        c, QStringLiteral("SELECT H.CodAtividadeEnsino, H.PeriodoLetivoValidade FROM "
                          "HISTORICOTURMA H WHERE H.CodTurma = 'B' AND H.NrSeqTurma = 1 AND "
                          "H.IndicadorFechamentoTurma = 'N' AND H.IndicadorCancelamento = 'N' "
                          "AND EXISTS (SELECT 1 FROM HISTORICOMATRICULATURMAPG M WHERE "
                          "M.CodAtividadeEnsino = H.CodAtividadeEnsino AND M.CodTurma = 'B' AND "
                          "M.PeriodoLetivoValidade = H.PeriodoLetivoValidade) ORDER BY "
                          "H.CodAtividadeEnsino, H.PeriodoLetivoValidade LIMIT 1"));
    if (oferta.isEmpty())
        return;
    // These two values identify the offering in each later statement; the class 'B' and sequence 1
    // are written into the SQL.
    const db::Params chave{{QStringLiteral("A"), oferta.value(0, 0)},
                           {QStringLiteral("Per"), oferta.value(0, 1)}};
    // The order by person fixes which student receives which grade, so the result is repeatable.
    const db::RowSet alunos =
        db::select(c,
                   QStringLiteral("SELECT CodPessoa FROM HISTORICOMATRICULATURMAPG WHERE "
                                  "CodAtividadeEnsino = :A AND PeriodoLetivoValidade = :Per AND "
                                  "CodTurma = 'B' AND NrSeqTurma = 1 ORDER BY CodPessoa"),
                   chave);
    const struct
    {
        int tipo;
        const char* conceito;
        // An empty QVariant means no attendance recorded and becomes null, whereas 0 is a valid
        // value and is stored as zero. The isValid test below rests on this difference.
        QVariant frequencia;
    } notas[] = {
        {2, "A", 92.5}, {10, nullptr, {}}, {1, nullptr, 0}, {3, "D", 70}, {6, nullptr, {}}};
    // Stops at the shorter list. With three students only the first three entries are used: A with
    // 92.5, neither grade nor attendance, and no grade with attendance 0. Students after the fifth
    // keep what they had.
    for (int i = 0; i < alunos.size() && i < int(std::size(notas)); ++i) {
        db::Params p = chave;
        p.insert(QStringLiteral("P"), alunos.value(i, 0));
        p.insert(QStringLiteral("R"), notas[i].tipo);
        p.insert(QStringLiteral("C"),
                 notas[i].conceito ? QVariant(u8(notas[i].conceito)) : demo::nulo());
        p.insert(QStringLiteral("F"),
                 notas[i].frequencia.isValid() ? notas[i].frequencia : demo::nulo());
        db::exec(c,
                 QStringLiteral("UPDATE HISTORICOMATRICULATURMAPG SET TipoRelacao = :R, "
                                "Conceito = :C, Frequencia = :F WHERE CodPessoa = :P AND "
                                "CodAtividadeEnsino = :A AND PeriodoLetivoValidade = :Per AND "
                                "CodTurma = 'B' AND NrSeqTurma = 1"),
                 p);
    }
    // A special student with a passing grade.
    const db::RowSet especial = db::select(
        c,
        QStringLiteral("SELECT AD.CodPessoa, AD.NrSeqAlunoDisciplinaPG FROM ALUNODISCIPLINAPG "
                       "AD WHERE NOT EXISTS (SELECT 1 FROM HISTORICOMATRICULATURMAPG M WHERE "
                       "M.CodPessoa = AD.CodPessoa AND M.CodAtividadeEnsino = :A AND "
                       "M.PeriodoLetivoValidade = :Per) ORDER BY AD.CodPessoa, "
                       "AD.NrSeqAlunoDisciplinaPG LIMIT 1"),
        chave);
    // Without a candidate the grades written above remain and only the special student is left
    // out.
    if (especial.isEmpty())
        return;
    // The search excluded anyone enrolled in this activity and period in whatever class, so this
    // insert cannot give a person a second enrolment there.
    db::Params p = chave;
    p.insert(QStringLiteral("P"), especial.value(0, 0));
    p.insert(QStringLiteral("N"), especial.value(0, 1));
    db::exec(c,
             QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                            "NrSeqAlunoDisciplinaPG, CodAtividadeEnsino, PeriodoLetivoValidade, "
                            "CodTurma, NrSeqTurma, TipoRelacao, Conceito, Frequencia, "
                            "CodTipoVaga) VALUES (:P, :N, :A, :Per, 'B', 1, 2, 'B', 88, 10)"),
             p);
}

} // namespace schema
