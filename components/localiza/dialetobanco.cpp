/*
 * Produces the SQL fragments that databases write differently: date literals and a few functions
 * such as upper case, LIKE and null replacement. FuncaoSQLPorBanco checks its arguments and picks
 * the form for Access, InterBase and Oracle, Sybase and SQL Server, or SQLite and PostgreSQL;
 * dates go on to LiteralDataPorBanco. For the last pair, part of the text comes from db::Dialect.
 * AbreQueryVazia serves another need: it opens a query under a condition no row meets, so that its
 * columns can be read.
 */
#include "components/localiza/dialetobanco.h"

#include "platform/db/dialect.h"
#include "platform/db/querydataset.h"
#include "platform/util/sqlutil.h"
#include "platform/util/validationerror.h"

namespace localiza {

namespace {

bool nossoMotor(TTiposBancos tipo)
{
    return tipo == tbSQLite || tipo == tbPostgreSQL;
}

QString numero(int n)
{
    return QString::number(n);
}

// Our engines read ISO text (a midnight as the bare date, which SQLite's
// text comparison sorts like the start of the day).
QString literalNossoMotor(TTiposBancos tipo, bool comHora, const QDateTime& momento)
{
    const QString texto =
        comHora ? db::Dialect::formatDateTime(momento) : db::Dialect::formatDate(momento.date());
    // For 5 March 2024 without a time, SQLite gets '2024-03-05' and PostgreSQL gets
    // CAST('2024-03-05' AS DATE).
    const QString aspas = QLatin1Char('\'') + texto + QLatin1Char('\'');
    if (tipo == tbSQLite)
        return aspas;
    // A typed literal keeps the comparison exact whatever the column's type.
    return QStringLiteral("CAST(") + aspas +
           (comHora ? QStringLiteral(" AS TIMESTAMP)") : QStringLiteral(" AS DATE)"));
}

// Checks the count before the types, so the loop never reads past the list. Arguments beyond
// quantos are ignored, and the message numbers them from 1.
void exigeStrings(const QVariantList& args, int quantos)
{
    if (args.size() < quantos)
        throw util::ValidationError(QStringLiteral("Numero incorreto de parametros para a funcao"));
    for (int i = 0; i < quantos; ++i) {
        if (args[i].typeId() != QMetaType::QString) {
            if (quantos == 1)
                throw util::ValidationError(QStringLiteral("Esperava-se um String"));
            throw util::ValidationError(
                QStringLiteral("Esperava-se um String no %1o Parametro").arg(i + 1));
        }
    }
}

} // namespace

// Every type but PostgreSQL yields the SQLite dialect, so callers test nossoMotor first where
// other databases can arrive.
db::Dialect DialetoDoTipo(TTiposBancos tipo)
{
    return db::Dialect(tipo == tbPostgreSQL ? db::Engine::Postgres : db::Engine::Sqlite);
}

// Any connection that is not PostgreSQL is reported as SQLite; the other types never come from
// here.
TTiposBancos TipoBancoDaConexao(const QSqlDatabase& database)
{
    return db::engineOf(database) == db::Engine::Postgres ? tbPostgreSQL : tbSQLite;
}

QString LiteralDataPorBanco(TTiposBancos tipo, bool comHora, const QDateTime& momento)
{
    const QDate d = momento.date();
    const QTime t = momento.time();
    switch (tipo) {
    case tbSybase:
    case tbSQLServer:
        return QLatin1Char('\'') + util::FormataDataPorOrdem(1, true, d) +
               (comHora ? QLatin1Char(' ') + util::HoraParaTexto(true, t) : QString()) +
               QLatin1Char('\'');
    case tbAccess:
    case tbAccessBDENativo:
        // Built from numbers, so no date format is involved: 5 March 2024 at 14:30 gives
        // DateSerial(2024,3,5)+TimeSerial(14,30,0).
        return QStringLiteral("DateSerial(") + numero(d.year()) + QLatin1Char(',') +
               numero(d.month()) + QLatin1Char(',') + numero(d.day()) + QLatin1Char(')') +
               (comHora ? QStringLiteral("+TimeSerial(") + numero(t.hour()) + QLatin1Char(',') +
                              numero(t.minute()) + QLatin1Char(',') + numero(t.second()) +
                              QLatin1Char(')')
                        : QString());
    case tbInterBase6:
        // The cast is to TIMESTAMP even without a time; comHora only decides whether the hour is
        // in the text.
        return QStringLiteral("CAST('") + util::FormataDataPorOrdem(1, true, d) +
               (comHora ? QLatin1Char(' ') + util::HoraParaTexto(true, t) : QString()) +
               QStringLiteral("' AS TIMESTAMP)");
    case tbOracle:
        // The text and the mask must agree, so the mask with hours is used only when the time is
        // written.
        if (comHora)
            return QStringLiteral("TO_DATE('") + util::FormataDataPorOrdem(0, true, d) +
                   QLatin1Char(' ') + util::HoraParaTexto(false, t) +
                   QStringLiteral("','DD/MM/YYYY HH24:MI:SS')");
        return QStringLiteral("TO_DATE('") + util::FormataDataPorOrdem(0, true, d) +
               QStringLiteral("','DD/MM/YYYY')");
    case tbSQLite:
    case tbPostgreSQL:
        return literalNossoMotor(tipo, comHora, momento);
    }
    // Reached only by a type outside the cases above, which gets an empty text.
    return {};
}

// Text arguments go into the fragment as SQL, so a column name comes bare and a string literal
// must arrive with its quotes.
QString FuncaoSQLPorBanco(TFuncaoSQL funcao, const QVariantList& args, TTiposBancos tipo)
{
    const bool access = tipo == tbAccess || tipo == tbAccessBDENativo;
    const bool ansi = tipo == tbInterBase6 || tipo == tbOracle;
    const bool sybase = tipo == tbSybase || tipo == tbSQLServer;
    // All four texts are built before this chooses one. That is why calls that go through
    // DialetoDoTipo are guarded by nossoMotor at the point of use.
    const auto porTipo = [&](const QString& a, const QString& b, const QString& s,
                             const QString& nosso) {
        if (access)
            return a;
        if (ansi)
            return b;
        if (sybase)
            return s;
        return nossoMotor(tipo) ? nosso : QString();
    };
    switch (funcao) {
    case fsUpper: {
        exigeStrings(args, 1);
        const QString x = args[0].toString();
        // The spaces on both sides let the caller join fragments without words running together:
        // Nome gives " UPPER(Nome) ".
        const QString upper = QStringLiteral(" UPPER(") + x + QStringLiteral(") ");
        return porTipo(QStringLiteral(" UCase(") + x + QStringLiteral(") "), upper, upper, upper);
    }
    case fsNumeroTexto: {
        exigeStrings(args, 1);
        const QString x = args[0].toString();
        const QString cast = QStringLiteral(" CAST(") + x + QStringLiteral(" AS VARCHAR(20)) ");
        // Str in Access puts a space before a positive number and str in Transact-SQL pads on the
        // left, hence the trimming around both.
        return porTipo(QStringLiteral(" trim(Str(") + x + QStringLiteral(")) "), cast,
                       QStringLiteral(" ltrim(str(") + x + QStringLiteral(")) "),
                       nossoMotor(tipo) ? QLatin1Char(' ') + DialetoDoTipo(tipo).numberAsText(x) +
                                              QLatin1Char(' ')
                                        : QString());
    }
    case fsLike: {
        exigeStrings(args, 1);
        QString p = args[0].toString();
        // Only this type takes * as its wildcard: 'A%' becomes 'A*'. Plain tbAccess keeps the
        // percent sign.
        if (tipo == tbAccessBDENativo)
            p.replace(QLatin1Char('%'), QLatin1Char('*'));
        const QString like = QStringLiteral(" LIKE (") + p + QStringLiteral(") ");
        // Ours: the pattern bare, so the engine sees a literal it can turn into
        // an index range; PostgreSQL with ESCAPE '' so that '\' is plain.
        return porTipo(like, like, like,
                       nossoMotor(tipo) ? DialetoDoTipo(tipo).like(QString(), p) + QLatin1Char(' ')
                                        : QString());
    }
    case fsData:
        if (args.size() < 2)
            throw util::ValidationError(
                QStringLiteral("Numero incorreto de parametros para a funcao"));
        // A plain QDate is accepted too; toDateTime turns it into the start of that day. The
        // second argument must be a real bool, so a number is refused.
        if (args[0].typeId() != QMetaType::QDateTime && args[0].typeId() != QMetaType::QDate)
            throw util::ValidationError(QStringLiteral("Esperava-se um DateTime no 1o Parametro"));
        if (args[1].typeId() != QMetaType::Bool)
            throw util::ValidationError(
                QStringLiteral("Esperava-se um ColocarTime:Boolean no 2o Parametro"));
        return LiteralDataPorBanco(tipo, args[1].toBool(), args[0].toDateTime());
    case fsTrim: {
        exigeStrings(args, 1);
        const QString x = args[0].toString();
        return porTipo(QStringLiteral(" trim(") + x + QStringLiteral(") "),
                       QStringLiteral(" LTRIM(") + x + QStringLiteral(") "),
                       QStringLiteral(" ltrim(") + x + QStringLiteral(") "),
                       QStringLiteral(" LTRIM(") + x + QStringLiteral(") "));
    }
    case fsIsNull: {
        exigeStrings(args, 2);
        const QString a = args[0].toString();
        const QString b = args[1].toString();
        const QString coalesce =
            QStringLiteral(" COALESCE(") + a + QStringLiteral(" , ") + b + QStringLiteral(") ");
        // The Access form repeats the first argument, once to test it and once to return it: Total
        // and 0 give " iif(Total is not null, Total, 0) ".
        return porTipo(QStringLiteral(" iif(") + a + QStringLiteral(" is not null, ") + a +
                           QStringLiteral(", ") + b + QStringLiteral(") "),
                       coalesce,
                       QStringLiteral(" isnull(") + a + QStringLiteral(" , ") + b +
                           QStringLiteral(") "),
                       coalesce);
    }
    }
    return {};
}

QueryVazia AbreQueryVazia(db::DataSet* query)
{
    // The cast also yields null for a null query, which therefore ends in the same error as a
    // dataset of another class.
    auto* q = dynamic_cast<db::QueryDataSet*>(query);
    if (!q)
        throw util::ValidationError(
            QStringLiteral("Query deve ser TQuery, TClientDataSet, ou TADOQuery"));
    // An open query is refused because its SQL is about to be replaced.
    if (q->isActive())
        throw util::ValidationError(QStringLiteral("Tentativa de Abrir Query sem Fechá-la antes"));
    QueryVazia r;
    r.sqlOriginal = q->sql();
    // 1<>1 is false for every row, so the engine describes the columns without returning data.
    r.sqlAberto = util::AdicionaCriterioSQL(r.sqlOriginal, QStringLiteral("1<>1"), util::tcAnd,
                                            util::tcWhere);
    // The query is left open with the changed text. Both texts are in the result, so a caller that
    // goes on using the query can put sqlOriginal back.
    q->setSql(r.sqlAberto);
    q->open();
    return r;
}

} // namespace localiza
