#pragma once

// Academic events (EVENTOACADEMICO): the types the program relies on and the
// spans an event must respect in the organ hierarchy.

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace ensino {

// Event types (TIPOEVENTO) the code reads.
inline constexpr int kEventoCalendarioAulas = 1;
inline constexpr int kEventoCalendarioEspecial = 52;
inline constexpr int kEventoAberturaMatriculaWeb = 59;
inline constexpr int kEventoFechamentoMatriculaWeb = 60;
inline constexpr int kEventoAbertoNoAncestral = 43;
inline constexpr int kEventoBolsas = 61;

// The whole university: every other organ lies below it.
inline constexpr qlonglong kOrgaoUniversidade = 1;

// A start and an end; both null when nothing limits.
struct Limites
{
    QDateTime inicio;
    QDateTime fim;
    bool vazio() const { return inicio.isNull() && fim.isNull(); }
};

// The span of the nearest organ above the given one (never the organ
// itself) with an event of the period and type; null limits when none has
// or the organ is not positive.
Limites LimitesEventoOrgaoSuperior(const QSqlDatabase& db, qlonglong periodo, qlonglong orgao,
                                   int tipoEvento);

// An organ below whose event leaves a span.
struct EventoForaDosLimites
{
    qlonglong CodOrgao = 0;
    QString NomeOrgao;
    Limites evento;
};

// True when no organ below the given one (for organ 1: every other organ)
// has an event of the period and type starting before the span or ending
// after it; otherwise false, and fora (when given) names the first such
// organ by code.
bool OrgaosDescendentesForaDosLimites(const QSqlDatabase& db, qlonglong periodo, qlonglong orgao,
                                      int tipoEvento, const Limites& limites,
                                      EventoForaDosLimites* fora = nullptr);

} // namespace ensino
