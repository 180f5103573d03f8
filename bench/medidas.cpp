/*
 * Runs SQL on the benches' connection and reads it whole, to give a bare time to set beside a
 * window's. The timed functions send each query through one reading loop, which counts the rows
 * and, given a store, appends their values to it. The printing functions take the times of several
 * runs, compare medians, and show the plan of each distinct statement with its values written in.
 * A failed statement throws with the driver's text.
 */
#include "bench/medidas.h"

#include "platform/db/dialect.h"
#include "platform/db/placeholders.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"

#include <QElapsedTimer>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace bench {

// Takes the list by value, so sorting leaves the caller's order alone. An even count gives the
// upper of the two middle values: 4, 1, 3, 2 gives index 2, which is 3. The list must not be
// empty.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int leTudo(QSqlQuery& q, Linhas* guarda)
{
    const int columns = q.record().count();
    int n = 0;
    qsizetype sink = 0;
    while (q.next()) {
        QVariantList linha;
        if (guarda)
            linha.reserve(columns);
        for (int col = 0; col < columns; ++col) {
            const QVariant v = q.value(col);
            // Each value is turned to text, kept or not, so that work is always in the time;
            // masking the sum with 0 at the return uses it without changing the count.
            sink += v.toString().size();
            if (guarda)
                linha << v;
        }
        if (guarda)
            guarda->valores << std::move(linha);
        ++n;
    }
    // The store may already hold an earlier statement's rows, so only a longer list raises the
    // mark: 40 rows after 120 leave it at 120.
    if (guarda)
        guarda->maiorLista = std::max(guarda->maiorLista, n);
    return n + int(sink & 0);
}

double floorRead(const QSqlDatabase& c, const QString& sql, int* rows, Linhas* guarda)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q(c);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
    *rows = leTudo(q, guarda);
    return double(t.nsecsElapsed()) / 1e6;
}

double floorReplay(const QSqlDatabase& c, const QList<db::RecordedStatement>& comandos, int* rows,
                   Linhas* guarda)
{
    QElapsedTimer t;
    t.start();
    int n = 0;
    for (const db::RecordedStatement& comando : comandos) {
        QSqlQuery q(c);
        q.setForwardOnly(true);
        bool ok;
        if (comando.params.isEmpty()) {
            ok = q.exec(comando.sql);
        } else {
            ok = q.prepare(comando.sql);
            if (ok)
                db::bindParams(q, comando.params);
            ok = ok && q.exec();
        }
        if (!ok)
            throw std::runtime_error(q.lastError().text().toStdString());
        // Writes run again as well; a statement that yields no rows adds 0 to the count.
        n += leTudo(q, guarda);
    }
    *rows = n;
    return double(t.nsecsElapsed()) / 1e6;
}

double floorReplayNaTransacao(const QSqlDatabase& c, const QList<db::RecordedStatement>& comandos,
                              Linhas* guarda)
{
    // transaction() and commit() are not const, and the copy is a handle to the same connection,
    // so what runs through c falls inside the transaction.
    QSqlDatabase conexao = c;
    QElapsedTimer t;
    t.start();
    if (!conexao.transaction())
        throw std::runtime_error("no transaction");
    int n = 0;
    // The time returned here is dropped: the outer timer also covers opening and committing the
    // transaction.
    floorReplay(c, comandos, &n, guarda);
    if (!conexao.commit())
        throw std::runtime_error("commit failed");
    return double(t.nsecsElapsed()) / 1e6;
}

QString comLiterais(const db::RecordedStatement& comando)
{
    QString sql = comando.sql;
    const QList<db::Placeholder> marcas = db::scanPlaceholders(sql);
    // Works from the last placeholder back to the first, because a literal of another length
    // shifts the text after it and would spoil the offsets still to be used.
    for (auto it = marcas.crbegin(); it != marcas.crend(); ++it) {
        const QVariant v = comando.params.value(it->name);
        QString literal;
        if (v.isNull())
            literal = QStringLiteral("NULL");
        else if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QDate ||
                 v.typeId() == QMetaType::QDateTime)
            literal = QLatin1Char('\'') +
                      db::Dialect::bindValue(v).toString().replace(QLatin1Char('\''),
                                                                   QStringLiteral("''")) +
                      QLatin1Char('\'');
        else
            literal = v.toString();
        sql.replace(it->start, it->length, literal);
    }
    return sql;
}

void imprimeRazao(const QString& engine, const char* what, const QList<double>& janela,
                  const QList<double>& nua)
{
    std::printf("%s %s: window %.2f ms, bare statements %.2f ms\n", qPrintable(engine), what,
                median(janela), median(nua));
    std::printf("ratio %s %s: %.2f\n", qPrintable(engine), what, median(janela) / median(nua));
}

QString plan(const QSqlDatabase& c, const QString& sql)
{
    const bool pg = db::Dialect::of(c).engine() == db::Engine::Postgres;
    // Only queries and changes of rows have a plan (PostgreSQL refuses the rest).
    static const QStringList comPlano{QStringLiteral("SELECT"), QStringLiteral("WITH"),
                                      QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                      QStringLiteral("DELETE")};
    const QString primeira = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    if (!comPlano.contains(primeira))
        return QStringLiteral("(no plan: %1)").arg(primeira);
    QSqlQuery q(c);
    q.setForwardOnly(true);
    // EXPLAIN in this form plans without executing, so a recorded insert or delete changes nothing
    // here.
    if (!q.exec((pg ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql))
        throw std::runtime_error(q.lastError().text().toStdString());
    QStringList lines;
    while (q.next())
        lines << q.value(pg ? 0 : 3).toString();
    return lines.join(QLatin1Char('\n'));
}

void imprimePlanos(const QString& engine, const QSqlDatabase& c,
                   const QList<db::RecordedStatement>& comandos)
{
    // One plan per distinct statement: a window repeats the same ones.
    QSet<QString> vistos;
    for (const db::RecordedStatement& comando : comandos) {
        // Compared with the placeholders still in, so a statement repeated with other values is
        // planned once, with its first values.
        if (vistos.contains(comando.sql))
            continue;
        vistos.insert(comando.sql);
        std::printf("plan %s %s\n%s\n", qPrintable(engine),
                    qPrintable(comando.sql.simplified().left(120)),
                    qPrintable(plan(c, comLiterais(comando))));
    }
}

} // namespace bench
