// Items a demonstration student's course history does not hold yet: a
// language test entered by the proficiency batch (which writes no history
// row) and an external credit added after the history was put together.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

// Picks one student link at run time and gives it a language test and an external credit of its
// own. Both lookups run first, and when either finds nothing the function returns before it
// inserts a row. Neither insert touches HISTORICOCURSOALUNOPG, which is what keeps the two items
// out of the course history. The languages and a history with an external credit must therefore be
// in the database before the call.
void insertDemoHistoricoCurso(const QSqlDatabase& c)
{
    // The first link whose history holds an external credit.
    const db::RowSet vinculo = db::select(
        c, QStringLiteral("SELECT CodPessoa, NrSeqAlunoCursoPG FROM HISTORICOCURSOALUNOPG WHERE "
                          "CodAtividadeExtra IS NOT NULL ORDER BY CodPessoa, NrSeqAlunoCursoPG "
                          "LIMIT 1"));
    // MIN over no matching language still gives one row, holding NULL, so a missing language shows
    // up as a null value in the check below.
    const QVariant idioma = db::selectValue(
        c, QStringLiteral("SELECT MIN(CodIdioma) FROM IDIOMA WHERE NomeIdioma = :N"),
        {{QStringLiteral("N"), demo::u8("Inglês")}});
    if (vinculo.isEmpty() || idioma.isNull())
        return;
    // The credit insert further down takes P and T from this map again, so both items belong to
    // the same person and carry the same fixed update time.
    const db::Params p{{QStringLiteral("P"), vinculo.value(0, QStringLiteral("CodPessoa"))},
                       {QStringLiteral("N"), vinculo.value(0, QStringLiteral("NrSeqAlunoCursoPG"))},
                       {QStringLiteral("I"), idioma},
                       {QStringLiteral("U"), kDemoAdminCode},
                       {QStringLiteral("T"), QDateTime(QDate(2026, 4, 6), QTime(14, 0))}};
    // The sequence number is counted within person, link and language: with a highest number of 2
    // the new test gets 3, and COALESCE turns the NULL of a first test into 1.
    db::exec(c,
             QStringLiteral("INSERT INTO PROFICIENCIAIDIOMAPG (CodPessoa, NrSeqAlunoCursoPG, "
                            "CodIdioma, NrSeqProficienciaPG, DataProva, Proficiente, "
                            "IndicadorPresenca, Instituicao, DataFimValidade, UsuarioUltimaAtu, "
                            "DataUltimaAtu) VALUES (:P, :N, :I, (SELECT "
                            "COALESCE(MAX(X.NrSeqProficienciaPG), 0) + 1 "
                            "FROM PROFICIENCIAIDIOMAPG X WHERE X.CodPessoa = :P AND "
                            "X.NrSeqAlunoCursoPG = :N AND X.CodIdioma = :I), '2026-03-28', 'S', "
                            "'S', 9003, '2034-03-28', :U, :T)"),
             p);
    // The new code is the person's highest plus one, without a COALESCE, so it counts on an
    // earlier external activity of this person. The first query chose a link whose history names
    // one for that reason. The validity period is the highest code among the 2025 periods marked
    // 'S'.
    db::exec(c,
             QStringLiteral("INSERT INTO HISTORICOATIVIDADEEXTRA (CodPessoa, CodAtividadeExtra, "
                            "NomeAtividadeExtra, NomeDocente, NomeInstituicao, Conceito, "
                            "NrCreditos, CargaHoraria, IndicadorHistorico, IndicadorConceito, "
                            "IndicadorCredito, DataInicio, DataFim, PeriodoLetivoValidade, "
                            "CodTipoAtividadeExtra, UsuarioUltimaAtu, DataUltimaAtu) VALUES (:P, "
                            "(SELECT MAX(X.CodAtividadeExtra) + 1 FROM HISTORICOATIVIDADEEXTRA X "
                            "WHERE X.CodPessoa = :P), :Nome, :Doc, :Inst, 'A', 2, 30, 'S', 'S', "
                            "'S', '2025-08-04', '2025-11-28', (SELECT MAX(CodPeriodoLetivo) FROM "
                            "PERIODOLETIVO WHERE AnoPeriodo = 2025 AND SiglaPeriodo = 'S'), 2, "
                            ":U, :T)"),
             {{QStringLiteral("P"), p.value(QStringLiteral("P"))},
              {QStringLiteral("Nome"), demo::u8("Seminários de Musicologia")},
              {QStringLiteral("Doc"), demo::u8("Otávio Brandeira")},
              {QStringLiteral("Inst"), demo::u8("Universidade do Vale")},
              {QStringLiteral("U"), kDemoAdminCode},
              {QStringLiteral("T"), p.value(QStringLiteral("T"))}});
}

} // namespace schema
