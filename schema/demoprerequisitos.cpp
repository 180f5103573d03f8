// Demonstration rows of the prerequisites: within each program, "Tópicos
// Especiais" needs "Seminários de Pesquisa" or "Metodologia da Pesquisa", and
// "Estágio em Docência" needs "Metodologia da Pesquisa", for every period a
// curriculum lists them from.
#include "platform/db/sql.h"
#include "schema/demodata.h"

#include <QString>

namespace schema {

namespace {

// Pairs an activity with what it requires. Both sides are acronym prefixes compared with
// startsWith, so case counts and one rule covers numbered variants of an acronym.
struct Regra
{
    const char* atividade; // acronym prefix
    // Holds up to two prefixes, with nullptr filling an unused slot. The insertion loop tests for
    // it before building a string.
    const char* componentes[2];
};

// Keep the atividade prefixes disjoint: an activity that matched two rows would have the same set
// and the same group 1 inserted twice.
const Regra kRegras[] = {
    {"TOP", {"SEM", "MET"}},
    {"EST", {"MET", nullptr}},
};

struct AtividadeDemo
{
    qlonglong codigo;
    QString sigla;
    qlonglong orgao;
};

} // namespace

// Reads activities, curriculum rows and periods from the database, so those must be loaded first.
// With no curriculum rows the main loop doesn't run and nothing is inserted.
void insertDemoPreRequisitos(const QSqlDatabase& database)
{
    QList<AtividadeDemo> atividades;
    const db::RowSet todas = db::select(
        database, QStringLiteral("SELECT CodAtividadeEnsino, SiglaAtividadeEnsino, CodOrgao FROM "
                                 "ATIVIDADEENSINO ORDER BY CodAtividadeEnsino"));
    for (int r = 0; r < todas.size(); ++r)
        atividades.append({todas.integer(r, QStringLiteral("CodAtividadeEnsino")),
                           todas.text(r, QStringLiteral("SiglaAtividadeEnsino")),
                           todas.integer(r, QStringLiteral("CodOrgao"))});
    // Finds the required activity among those of the same CodOrgao, which keeps a prerequisite
    // inside its program. The list is ordered by code, so the lowest matching code wins; 0 means
    // no match.
    const auto requisito = [&](const AtividadeDemo& de, const char* prefixo) -> qlonglong {
        for (const AtividadeDemo& a : atividades)
            if (a.orgao == de.orgao && a.sigla.startsWith(QLatin1String(prefixo)))
                return a.codigo;
        return 0;
    };

    // DISTINCT merges curricula that list an activity from the same period. The order puts the
    // starts of one activity side by side and ascending, which the look-ahead to row r + 1 depends
    // on.
    const db::RowSet inicios = db::select(
        database, QStringLiteral("SELECT DISTINCT CodAtividadeEnsino, PeriodoLetivoInicio FROM "
                                 "ATIVIDADECURRICULARPG ORDER BY CodAtividadeEnsino, "
                                 "PeriodoLetivoInicio"));
    for (int r = 0; r < inicios.size(); ++r) {
        const qlonglong codigo = inicios.integer(r, QStringLiteral("CodAtividadeEnsino"));
        const qlonglong inicio = inicios.integer(r, QStringLiteral("PeriodoLetivoInicio"));
        // A set ends in the period before the activity's next set starts.
        const bool seguinte =
            r + 1 < inicios.size() &&
            inicios.integer(r + 1, QStringLiteral("CodAtividadeEnsino")) == codigo;
        // Takes the greatest 'S' period below the next start. For an activity with starts 2023012
        // and 2025012, the first set ends in the last 'S' code under 2025012, while the second has
        // no successor and gets a typed null, an open end.
        const QVariant fim =
            seguinte ? db::selectValue(
                           database,
                           QStringLiteral("SELECT MAX(CodPeriodoLetivo) FROM PERIODOLETIVO WHERE "
                                          "SiglaPeriodo = 'S' AND CodPeriodoLetivo < :N"),
                           {{QStringLiteral("N"),
                             inicios.integer(r + 1, QStringLiteral("PeriodoLetivoInicio"))}})
                     : QVariant(QMetaType::fromType<int>());
        for (const AtividadeDemo& a : atividades) {
            if (a.codigo != codigo)
                continue;
            for (const Regra& regra : kRegras) {
                if (!a.sigla.startsWith(QLatin1String(regra.atividade)))
                    continue;
                const db::Params chave = {{QStringLiteral("A"), codigo},
                                          {QStringLiteral("I"), inicio}};
                // The set goes in first, then its group, then the components, as the later rows
                // repeat the key of the earlier ones.
                db::exec(database,
                         QStringLiteral("INSERT INTO PREREQPG (CodAtividadeEnsino, "
                                        "PeriodoLetivoInicio, PeriodoLetivoFim) VALUES (:A, :I, "
                                        ":F)"),
                         {{QStringLiteral("A"), codigo},
                          {QStringLiteral("I"), inicio},
                          {QStringLiteral("F"), fim}});
                db::exec(database,
                         QStringLiteral("INSERT INTO GRUPOPREREQPG (CodAtividadeEnsino, "
                                        "PeriodoLetivoInicio, CodGrupoPreRequisitoPG) VALUES "
                                        "(:A, :I, 1)"),
                         chave);
                // Counts only components that were found, so the numbers have no gaps: if "SEM"
                // has no match in the unit, "MET" becomes component 1.
                int componente = 0;
                for (const char* prefixo : regra.componentes) {
                    // An empty slot and a failed lookup both give 0, so one test skips either.
                    const qlonglong requerida = prefixo ? requisito(a, prefixo) : 0;
                    if (requerida == 0)
                        continue;
                    db::Params p = chave;
                    p.insert(QStringLiteral("K"), ++componente);
                    p.insert(QStringLiteral("R"), requerida);
                    db::exec(database,
                             QStringLiteral("INSERT INTO COMPONENTEGRUPOPREREQPG "
                                            "(CodAtividadeEnsino, PeriodoLetivoInicio, "
                                            "CodGrupoPreRequisitoPG, CodComponentePreReqPG, "
                                            "CodAtivPreReq, CodTipoAvaliacao) VALUES (:A, :I, 1, "
                                            ":K, :R, '1')"),
                             p);
                }
            }
        }
    }
}

} // namespace schema
