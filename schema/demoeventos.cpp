// Demonstration academic calendars: the class calendars of the university,
// the exact-sciences centre and its programs nest, and the class calendar
// types are checked against the unit above.
#include "platform/db/sql.h"
#include "schema/demodata.h"

namespace schema {

void insertDemoEventos(const QSqlDatabase& c)
{
    db::exec(c, QStringLiteral("UPDATE TIPOEVENTO SET IndicadorVerificarHierarquia = 'S' WHERE "
                               "CodTipoEvento IN (1, 52)"));
    // Each unit's span lies within the span of the unit above it.
    const struct
    {
        qlonglong orgao;
        int margem; // days inside the university's span
    } unidades[] = {{1, 0}, {10, 1}, {200, 2}, {201, 2}, {202, 2}};
    for (const int ano : {2025, 2026})
        for (const int ordem : {1, 2}) {
            const QDate inicio(ano, ordem == 1 ? 3 : 8, 1);
            const QDate fim(ano, ordem == 1 ? 7 : 12, 20);
            for (const auto& u : unidades) {
                const db::Params chave{{QStringLiteral("P"), ano * 1000 + ordem * 10 + 2},
                                       {QStringLiteral("O"), u.orgao}};
                // Units with enrolments have their calendar already.
                if (db::selectValue(c,
                                    QStringLiteral("SELECT COUNT(*) FROM EVENTOACADEMICO WHERE "
                                                   "CodPeriodoLetivo = :P AND CodOrgao = :O AND "
                                                   "CodTipoEvento = 1"),
                                    chave)
                        .toInt() > 0)
                    continue;
                db::Params valores = chave;
                valores.insert(QStringLiteral("I"),
                               QDateTime(inicio.addDays(u.margem), QTime(0, 0)));
                valores.insert(QStringLiteral("F"),
                               QDateTime(fim.addDays(-5 * u.margem), QTime(23, 59)));
                db::exec(c,
                         QStringLiteral("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, CodOrgao, "
                                        "CodTipoEvento, DataHoraInicio, DataHoraFim, "
                                        "IndicadorEventoEfetivado) VALUES (:P, :O, 1, :I, :F, "
                                        "'N')"),
                         valores);
            }
        }
}

} // namespace schema
