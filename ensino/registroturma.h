#pragma once

// What every window of classes reads the same way: the keys of a class and of
// an offering, the occupied vacancies and the timetable of an offering.

#include <QSqlDatabase>
#include <QString>

namespace ensino {

// A class (TURMA): several rows may share an activity's code.
struct ChaveTurma
{
    qlonglong CodAtividadeEnsino = 0;
    QString CodTurma;
    qlonglong NrSeqTurma = 0;
};

// An offering of a class in an academic period (HISTORICOTURMA).
struct ChaveOferecimento
{
    ChaveTurma Turma;
    qlonglong PeriodoLetivoValidade = 0;
};

// Enrolments of the offering's activity, code and period, whatever their
// NrSeqTurma, whose relation type takes a vacancy.
int NrVagasOcupadas(const QSqlDatabase& db, const ChaveOferecimento& oferecimento);

// The condition that keeps the slots (HORARIOTURMA, alias H) of the
// timetable of period :Periodo: started by then and not ended before it.
// Callers bind :Periodo.
QString CondicaoHorarioDoPeriodo();

} // namespace ensino
