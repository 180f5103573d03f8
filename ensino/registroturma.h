#pragma once

// What every window of classes reads and writes the same way: the keys of a
// class and of an offering and of the rows hanging on them, the defaults of a
// new class, the class and offering statements, the occupied vacancies, the
// timetable of an offering and the credits it should and does fill.

#include <QSqlDatabase>
#include <QString>

namespace db {
class DataSet;
class Dialect;
class UpdateSql;
struct KeyGenerator;
} // namespace db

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

// Occurrence type of a new class.
inline constexpr const char* kOcorrenciaNovaTurma = "06";

// Keys "largest plus one" (1 for the first row). Read them inside the save's
// transaction: each table's primary key refuses a key another desk took
// meanwhile, and the save then runs once more.
qlonglong ProximoNrSeqTurma(const QSqlDatabase& db, qlonglong atividade, const QString& codTurma);
// Among the class's slots that start in the same period.
qlonglong ProximoNrSlotTurma(const QSqlDatabase& db, const ChaveTurma& turma, qlonglong inicio);
// Among the same person's rows in the offering.
qlonglong ProximoNrSeqDocente(const QSqlDatabase& db, const ChaveOferecimento& oferecimento,
                              qlonglong pessoa);
qlonglong ProximoNrSeqPalestrante(const QSqlDatabase& db, const ChaveOferecimento& oferecimento);

// NrSeqTurma of a class row being inserted, for a dataset's key generator.
db::KeyGenerator GeradorNrSeqTurma();

// The fields a new class row starts with (TURMA's columns).
void ValoresNovaTurma(db::DataSet& turma);

// The rows of a class code (:CodAtividadeEnsino, :CodTurma), newest
// NrSeqTurma first, with the activity's name, acronym, kind and credits and
// the creation period's year, order, letter, text (PeriodoLetivo) and type.
// A class is found only where its creation period has the letter of its
// activity's start period.
QString SqlTurma();
// The offerings of a class (:CodAtividadeEnsino, :CodTurma, :NrSeqTurma),
// newest period first, with the period text (PeriodoLetivoOferecimento,
// YYYY/O), its letter and NrVagasOcupadas.
QString SqlOferecimentos();
// The class window's writes of TURMA and HISTORICOTURMA.
db::UpdateSql AtualizacaoTurma(const db::Dialect& dialect);
db::UpdateSql AtualizacaoOferecimento(const db::Dialect& dialect);

// Enrolments of the offering's activity, code and period, whatever their
// NrSeqTurma, whose relation type takes a vacancy.
int NrVagasOcupadas(const QSqlDatabase& db, const ChaveOferecimento& oferecimento);
// The same count as a column of a query over HISTORICOTURMA (alias H).
QString ColunaVagasOcupadas();

// The condition that keeps the slots (HORARIOTURMA, alias H) of the
// timetable of period :Periodo: started by then and not ended before it.
// Callers bind :Periodo.
QString CondicaoHorarioDoPeriodo();

// The credits an offering should fill: its teaching plan's, else the
// activity version's valid in the period, else the activity's current ones.
int CreditosDoOferecimento(const QSqlDatabase& db, const ChaveOferecimento& oferecimento);
// The credits its timetable fills: each slot's weeks (15 at most) times its
// periods, over 15.
double CreditosDoHorario(const QSqlDatabase& db, const ChaveOferecimento& oferecimento);

} // namespace ensino
