// Demonstration rows of the groups of the stricto-sensu courses: in each
// current curriculum, "Tópicos Especiais" and "Tópicos Avançados" form an
// alternative group of which one is taken ("Leituras Dirigidas" stays
// free); each course admits two ingress groups.
#include "platform/db/rowset.h"
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QString>

namespace schema {

namespace {

// Selects the courses and is part of the key of the rows written for them. A course without a
// curriculum of this code gets neither the alternative group nor the ingress groups.
constexpr int kCurriculoVigente = 2;
// Picks the activities that join the group. The group's own INSERT writes the same 2 as a literal,
// so the two must change together.
constexpr int kCaraterAlternativo = 2;
constexpr int kInstituicaoParceira = 9001;

} // namespace

void insertDemoGrupos(const QSqlDatabase& database)
{
    const db::RowSet cursos =
        db::select(database,
                   QStringLiteral("SELECT DISTINCT CodCurso FROM CURRICULOPG WHERE "
                                  "CodCurriculoPG = :K ORDER BY CodCurso"),
                   {{QStringLiteral("K"), kCurriculoVigente}});
    // Null when the state has no municipality, and the partner's group is then stored without a
    // city.
    const QVariant cidade = db::selectValue(
        database, QStringLiteral("SELECT MIN(CodMunicipio) FROM ADMINI.MUNICIPIO WHERE "
                                 "UFMunicipio = 'QV'"));
    for (int r = 0; r < cursos.size(); ++r) {
        const qlonglong curso = cursos.integer(r, QStringLiteral("CodCurso"));
        const db::Params chave{{QStringLiteral("C"), curso},
                               {QStringLiteral("K"), kCurriculoVigente}};
        // Group number 1 asks for one activity. It is written before the UPDATE below points
        // activities to it.
        db::exec(database,
                 QStringLiteral("INSERT INTO GRUPOALTERNATIVOPG (CodCurso, CodCurriculoPG, "
                                "CodGrupoAlternativo, NrAtividades, CodCarater) VALUES "
                                "(:C, :K, 1, 1, 2)"),
                 chave);
        db::Params grupo = chave;
        grupo.insert(QStringLiteral("Carater"), kCaraterAlternativo);
        // Only activities of the alternative kind whose short code begins with TOP or TAV are
        // moved into the group. Others of the same curriculum keep the value they had.
        db::exec(database,
                 QStringLiteral("UPDATE ATIVIDADECURRICULARPG SET CodGrupoAlternativo = 1 "
                                "WHERE CodCurso = :C AND CodCurriculoPG = :K AND "
                                "CodCarater = :Carater AND CodAtividadeEnsino IN (SELECT "
                                "CodAtividadeEnsino FROM ATIVIDADEENSINO WHERE "
                                "SiglaAtividadeEnsino LIKE 'TOP%' OR SiglaAtividadeEnsino LIKE "
                                "'TAV%')"),
                 grupo);
        // One group from a partner institution, one of the course's own.
        const struct
        {
            int seq;
            const char* codigo;
            int periodo;
            // Variants, because the same INSERT must bind real values for the partner's group and
            // nulls for the course's own. The cidade in the initializers is the variable read
            // above, not this field.
            QVariant instituicao, uf, cidade;
        } ingressos[] = {
            {1, "PARC2016", 2016012, kInstituicaoParceira, QStringLiteral("QV"), cidade},
            {2, "REG2020", 2020012, demo::nulo(), QVariant(QMetaType::fromType<QString>()),
             demo::nulo()},
        };
        // Sequence numbers 1 and 2 are used again in each course, as the course code is stored
        // beside them.
        for (const auto& g : ingressos)
            db::exec(database,
                     QStringLiteral("INSERT INTO GRUPOINGRESSOPG (CodCurso, NrSeqGrupoIngresso, "
                                    "CodGrupoIngresso, PeriodoLetivoIngresso, "
                                    "CodOrgaoInstituicao, UF, CodCidade) VALUES (:C, :S, :G, "
                                    ":P, :O, :U, :M)"),
                     {{QStringLiteral("C"), curso},
                      {QStringLiteral("S"), g.seq},
                      {QStringLiteral("G"), QString::fromLatin1(g.codigo)},
                      {QStringLiteral("P"), g.periodo},
                      {QStringLiteral("O"), g.instituicao},
                      {QStringLiteral("U"), g.uf},
                      {QStringLiteral("M"), g.cidade}});
    }
}

} // namespace schema
