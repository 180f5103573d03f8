#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

class QSqlQuery;

namespace db {
struct RecordedStatement;
}

namespace bench {

double median(QList<double> v);

// The rows a floor read, kept for the plain table a window's floor shows
// them in (bench/pisojanela.h).
struct Linhas
{
    QList<QVariantList> valores;
    // The rows of the statement that read the most: the window's longest list.
    int maiorLista = 0;
};

// Reads every column of every row of the run query `q`; with `guarda`,
// keeps the values there. Returns the rows read.
int leTudo(QSqlQuery& q, Linhas* guarda = nullptr);
// The floor of a measured query: a forward-only QSqlQuery on the same SQL
// and connection, every column of every row read; milliseconds. With
// `guarda`, the values are kept there too.
double floorRead(const QSqlDatabase& c, const QString& sql, int* rows, Linhas* guarda = nullptr);
// The floor of a window's work: each recorded statement run again with its
// values by a forward-only QSqlQuery on the same connection, every column of
// every row read; milliseconds. With `guarda`, the values are kept there too.
double floorReplay(const QSqlDatabase& c, const QList<db::RecordedStatement>& comandos, int* rows,
                   Linhas* guarda = nullptr);
// The same statements replayed in one transaction, committed; its time in ms.
double floorReplayNaTransacao(const QSqlDatabase& c, const QList<db::RecordedStatement>& comandos,
                              Linhas* guarda = nullptr);
// The recorded statement with its values written in as literals (the
// bench's own values), for plan().
QString comLiterais(const db::RecordedStatement& comando);
// Prints the medians of a window's times and of the same statements run
// bare, and their ratio as "ratio <engine> <what>: N.NN".
void imprimeRazao(const QString& engine, const char* what, const QList<double>& janela,
                  const QList<double>& nua);
// The engine's plan of the statement, one line per step.
QString plan(const QSqlDatabase& c, const QString& sql);
// Prints the plan of each recorded statement, headed by its first words.
void imprimePlanos(const QString& engine, const QSqlDatabase& c,
                   const QList<db::RecordedStatement>& comandos);

} // namespace bench
