#pragma once

#include "platform/db/dialect.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace db {
class DataSet;
}

namespace localiza {

// Database kinds the search dialog writes its criteria for. The last two are
// our engines; a dialog takes its kind from its connection.
enum TTiposBancos : quint8 {
    tbSybase = 0,
    tbAccess = 1,
    tbInterBase6 = 2,
    tbAccessBDENativo = 3,
    tbOracle = 4,
    tbSQLServer = 5,
    tbSQLite = 6,
    tbPostgreSQL = 7
};

enum TFuncaoSQL : quint8 {
    fsUpper = 0,       // capitals
    fsNumeroTexto = 1, // number as text
    fsLike = 2,        // LIKE predicate of a pattern literal
    fsData = 3,        // date literal
    fsTrim = 4,        // strip leading blanks
    fsIsNull = 5       // first non-null of two
};

TTiposBancos TipoBancoDaConexao(const QSqlDatabase& database);
// The engine dialect behind one of our kinds (SQLite for the others).
db::Dialect DialetoDoTipo(TTiposBancos tipo);

// The date as an SQL literal of the kind (empty for an unknown kind).
QString LiteralDataPorBanco(TTiposBancos tipo, bool comHora, const QDateTime& momento);

// The text of a dialect function. Arguments: strings (SQL expressions), for
// fsData a date-time and a Boolean. Throws util::ValidationError on wrong
// arguments.
QString FuncaoSQLPorBanco(TFuncaoSQL funcao, const QVariantList& argumentos, TTiposBancos tipo);

// Opens a closed query for its fields only: its text narrowed by "1<>1" (AND,
// in the WHERE clause), so that it returns no row. The caller puts the kept
// text back. Throws util::ValidationError "Tentativa de Abrir Query sem
// Fechá-la antes" for an open query and "Query deve ser TQuery,
// TClientDataSet, ou TADOQuery" for none or a dataset that is not a query.
struct QueryVazia
{
    QString sqlOriginal; // the text it had
    QString sqlAberto;   // the narrowed text it was opened with
};
QueryVazia AbreQueryVazia(db::DataSet* query);

} // namespace localiza
