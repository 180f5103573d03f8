/*
 * Decides the carater under which each class taken by a student counts, and stores the result in a
 * temporary table. MontaAtividadesAlternativas does it all in one save: it empties or creates the
 * table, reads the classes, has ClassificaAtividadesAlternativas group them and inserts what comes
 * back. The classifier works on its own copy of the list and touches no database. Its result
 * depends on the order of the rows, which the query fixes.
 */
#include "cursos/atividadesalternativas.h"

#include "platform/db/save.h"
#include "platform/db/sql.h"

namespace cursos {

namespace {

// Uses the aliases PE, H, DT and AE of the statement it is placed in, and must be defined before
// that statement, since constants of one source file are initialised in order. COALESCE takes the
// first value that is not null: with no plan credits and two equivalent activities of 2 and 3
// credits the result is 5, even if DT holds 4.
const QString kCreditosAtividade = QStringLiteral(
    // Class-plan credits, else the credits of the activities recorded as
    // equivalent (their versions valid in the period they count for), else the
    // activity's version valid in the period, else its current credits.
    "COALESCE(PE.NrCreditos, "
    "(SELECT SUM(DTE.NrCreditos) FROM EQUIVALENCIAATIVIDADEENSINOPG EQ "
    "JOIN DISCIPLINATEMPORAL DTE ON (DTE.CodAtividadeEnsino=EQ.CodAtividadeEnsino "
    "AND DTE.PeriodoLetivoInicio<=EQ.PeriodoLetivoValidade "
    "AND (DTE.PeriodoLetivoFim IS NULL OR DTE.PeriodoLetivoFim>=EQ.PeriodoLetivoValidade)) "
    "WHERE EQ.CodPessoa=H.CodPessoa AND EQ.NrSeqAlunoCursoPG=H.NrSeqAlunoCursoPG "
    "AND EQ.NrSeqHistoricoCurso=H.NrSeqHistoricoCurso), "
    "DT.NrCreditos, AE.NrCreditosVigente)");

// The join to ATIVIDADECURRICULARPG keeps only classes that belong to the curriculum followed. It
// does not compare start periods, so an activity listed there from two periods matches twice, and
// DISTINCT merges the two rows when they are equal. The groups are left joined so that a class
// outside them stays, with a null group. The ORDER BY decides which classes of a group come first.
const QString kAtividadesCursadas =
    QStringLiteral("SELECT DISTINCT H.PeriodoLetivoValidade, H.CodAtividadeEnsino, H.CodTurma, "
                   "H.NrSeqTurma, ACP.CodGrupoAlternativo, ACP.CodCarater, "
                   "G.CodCarater AS CodCaraterAlt, G.NrAtividades, G.NrCreditos AS "
                   "NrCreditosGrupo, ") +
    kCreditosAtividade +
    QStringLiteral(
        " AS NrCreditosAtividade "
        "FROM HISTORICOCURSOALUNOPG H "
        "JOIN ALUNOPG A ON (A.CodPessoa=H.CodPessoa AND "
        "A.NrSeqAlunoCursoPG=H.NrSeqAlunoCursoPG) "
        "JOIN ALUNOCURRICULOPG AC ON (AC.CodPessoa=H.CodPessoa AND "
        "AC.NrSeqAlunoCursoPG=H.NrSeqAlunoCursoPG AND AC.CodCurso=A.CodCurso) "
        "JOIN ATIVIDADECURRICULARPG ACP ON (ACP.CodCurso=AC.CodCurso AND "
        "ACP.CodCurriculoPG=AC.CodCurriculoPG AND ACP.CodAtividadeEnsino=H.CodAtividadeEnsino) "
        "JOIN ATIVIDADEENSINO AE ON (AE.CodAtividadeEnsino=H.CodAtividadeEnsino) "
        "LEFT JOIN GRUPOALTERNATIVOPG G ON (G.CodCurso=ACP.CodCurso AND "
        "G.CodCurriculoPG=ACP.CodCurriculoPG AND G.CodGrupoAlternativo=ACP.CodGrupoAlternativo) "
        "LEFT JOIN PLANOENSINOTURMA PE ON (PE.CodAtividadeEnsino=H.CodAtividadeEnsino AND "
        "PE.CodTurma=H.CodTurma AND PE.NrSeqTurma=H.NrSeqTurma AND "
        "PE.PeriodoLetivoValidade=H.PeriodoLetivoValidade) "
        "LEFT JOIN DISCIPLINATEMPORAL DT ON (DT.CodAtividadeEnsino=H.CodAtividadeEnsino AND "
        "DT.PeriodoLetivoInicio<=H.PeriodoLetivoValidade AND (DT.PeriodoLetivoFim IS NULL OR "
        "DT.PeriodoLetivoFim>=H.PeriodoLetivoValidade)) "
        "WHERE H.CodPessoa=:CodPessoa AND H.NrSeqAlunoCursoPG=:NrSeqAlunoCursoPG "
        "ORDER BY H.PeriodoLetivoValidade, H.CodAtividadeEnsino, H.CodTurma, H.NrSeqTurma");

AtividadeClassificada comCarater(const AtividadeCursada& a, qlonglong carater)
{
    // The values are given by position, so they must follow the member order of
    // AtividadeClassificada.
    return {a.CodAtividadeEnsino, a.CodTurma, a.NrSeqTurma, carater};
}

} // namespace

QList<AtividadeClassificada> ClassificaAtividadesAlternativas(QList<AtividadeCursada> linhas)
{
    QList<AtividadeClassificada> out;
    // The index moves on only when the row stays; after a removal the next row has already slid
    // into the same place.
    for (qsizetype i = 0; i < linhas.size();) {
        if (linhas[i].CodGrupoAlternativo.isNull()) {
            out.append(comCarater(linhas[i], linhas[i].CodCarater));
            linhas.removeAt(i);
        } else {
            ++i;
        }
    }
    // Each turn settles the group of the first row left and removes all rows of that group, so the
    // list shrinks and the loop ends. Groups come out in the order of their first class.
    while (!linhas.isEmpty()) {
        const QVariant grupo = linhas.first().CodGrupoAlternativo;
        qlonglong restantes = linhas.first().NrAtividades;
        // The walk starts on the first row, so its credits are already counted before the first
        // test.
        qlonglong creditos = linhas.first().NrCreditosAtividade;
        // A walk with a cursor: taking a row out leaves the cursor on the next
        // one, and each step adds the credits of the row it lands on.
        for (qsizetype i = 0; i < linhas.size();) {
            const AtividadeCursada& a = linhas[i];
            // With NrAtividades 2, NrCreditosGrupo 0 and three classes of 4 credits, the first two
            // are taken and restantes falls to 0; at the third, 0 <= 12 holds and it is passed
            // over. With NrAtividades 0 and NrCreditosGrupo 6, a first class of 4 credits is taken
            // because 6 <= 4 fails, and restantes becomes -1.
            if (restantes == 0 && a.NrCreditosGrupo <= creditos) {
                ++i;
            } else if (a.CodGrupoAlternativo == grupo) {
                // The row is copied out before the removal, because a refers into the list and
                // must not be used after it.
                out.append(comCarater(a, 1));
                linhas.removeAt(i);
                --restantes; // below 0 the credit test no longer applies
            } else {
                ++i;
            }
            // After the last row the cursor stands past the end and there are no credits to add.
            if (i < linhas.size())
                creditos += linhas[i].NrCreditosAtividade;
        }
        // What the walk passed over in this group gets carater 3. Rows of other groups stay for a
        // later turn of the outer loop.
        for (qsizetype i = 0; i < linhas.size();) {
            if (linhas[i].CodGrupoAlternativo == grupo) {
                out.append(comCarater(linhas[i], 3));
                linhas.removeAt(i);
            } else {
                ++i;
            }
        }
    }
    return out;
}

void MontaAtividadesAlternativas(const QSqlDatabase& database, qlonglong codPessoa,
                                 qlonglong nrSeqAlunoCursoPG)
{
    // One save: inside a caller's transaction it works under a savepoint.
    db::save(database, [&] {
        // Emptied when it exists; the failed attempt runs under a savepoint, so
        // a caller's transaction goes on.
        // Written without the check: a work table: this connection's own
        // temporary list of a student's alternative activities.
        if (!db::execIgnoringError(database, QStringLiteral("delete from ATIVIDADEALTERNATIVAS")))
            db::exec(database, QStringLiteral("CREATE TEMP TABLE ATIVIDADEALTERNATIVAS ("
                                              "CodAtividadeEnsino INTEGER, CodTurma VARCHAR(2), "
                                              "NrSeqTurma INTEGER, CodCarater INTEGER)"));

        const db::RowSet rs =
            db::select(database, kAtividadesCursadas,
                       {{QStringLiteral("CodPessoa"), codPessoa},
                        {QStringLiteral("NrSeqAlunoCursoPG"), nrSeqAlunoCursoPG}});
        QList<AtividadeCursada> linhas;
        for (int r = 0; r < rs.size(); ++r) {
            AtividadeCursada a;
            a.CodAtividadeEnsino = rs.integer(r, QStringLiteral("CodAtividadeEnsino"));
            a.CodTurma = rs.text(r, QStringLiteral("CodTurma"));
            a.NrSeqTurma = rs.integer(r, QStringLiteral("NrSeqTurma"));
            a.CodGrupoAlternativo = rs.value(r, QStringLiteral("CodGrupoAlternativo"));
            a.CodCarater = rs.integer(r, QStringLiteral("CodCarater"));
            a.NrAtividades = rs.integer(r, QStringLiteral("NrAtividades"));
            a.NrCreditosGrupo = rs.integer(r, QStringLiteral("NrCreditosGrupo"));
            a.NrCreditosAtividade = rs.integer(r, QStringLiteral("NrCreditosAtividade"));
            // Groups are compared as QVariant values, so the codes are brought to one type first.
            // A null is left alone, since it marks a class outside every group.
            if (!a.CodGrupoAlternativo.isNull())
                a.CodGrupoAlternativo = a.CodGrupoAlternativo.toLongLong();
            linhas.append(a);
        }

        QList<db::Params> insercoes;
        // The rows go in as classified: classes without a group first, then group by group.
        for (const AtividadeClassificada& a : ClassificaAtividadesAlternativas(linhas))
            insercoes.append({{QStringLiteral("Atividade"), a.CodAtividadeEnsino},
                              {QStringLiteral("Turma"), a.CodTurma},
                              {QStringLiteral("Seq"), a.NrSeqTurma},
                              {QStringLiteral("Carater"), a.CodCarater}});
        db::execMany(
            database,
            QStringLiteral("insert into ATIVIDADEALTERNATIVAS (CodAtividadeEnsino, CodTurma, "
                           "NrSeqTurma, CodCarater) values (:Atividade, :Turma, :Seq, "
                           ":Carater)"),
            insercoes);
    });
}

} // namespace cursos
