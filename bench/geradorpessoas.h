#pragma once

#include "platform/db/sql.h"

#include <QSqlDatabase>
#include <initializer_list>
#include <utility>

namespace bench {

// A row's values by name, written as {{"P", 1}, {"N", name}}.
inline db::Params parametros(std::initializer_list<std::pair<const char*, QVariant>> valores)
{
    db::Params params;
    for (const auto& [nome, valor] : valores)
        params.insert(QString::fromLatin1(nome), valor);
    return params;
}

// Fills ADMINI.PESSOA with `count` generated persons (fixed seed: the same
// names every run) and analyses the table. With documents, each person also
// gets a CPF, a registration number, a birth date and a mother's name.
void geraPessoas(const QSqlDatabase& c, int count, bool documentos = false);

// The university (unit 1), the master's level 1 and the regular student kind,
// and units 100.. under it, each with its program and a master's course
// 1000.., inside the caller's transaction.
void geraUnidadesComMestrado(const QSqlDatabase& c, int unidades);

// Inserts the rows: on PostgreSQL as multi-row statements, a few hundred rows
// each (one round trip per statement instead of per row), on SQLite by one
// prepared statement. `valores` is one row's parenthesised values with named
// parameters (":P"), given by each Params. Inside the caller's transaction.
void insereEmLotes(const QSqlDatabase& c, const QString& insert, const QString& valores,
                   const QList<db::Params>& linhas);

// Teaching activities (values :A, the code, and :O, the organ; 4 credits,
// from 2025012), each with its version begun then, whose acronym and name
// the enrolment lists show.
void insereAtividadesComVersao(const QSqlDatabase& c, const QList<db::Params>& atividades);

// Classes (:A, :T; 18 weeks from 2025012), their offerings (:A, :T, :P; 40
// places, open, offered to other programs) and enrolments (:Pessoa, :P, :A,
// :T, :R; the person's course link 1).
void insereTurmasOferecidas(const QSqlDatabase& c, const QList<db::Params>& turmas,
                            const QList<db::Params>& oferecimentos,
                            const QList<db::Params>& matriculas);

// Academic periods of 18 weeks, year and order taken from the code
// (2025012: 2025, first).
void inserePeriodos(const QSqlDatabase& c, const QList<int>& codigos);

// Relation types 1 to 10; 4 and 5 take no place in a class.
void insereTiposRelacao(const QSqlDatabase& c);

} // namespace bench
