#include "platform/db/contaregistros.h"

#include "platform/util/sqlutil.h"
#include "platform/util/strutils.h"

namespace db {

namespace {

// An ORDER BY that carries LIMIT, OFFSET or FETCH decides which rows come back
// and must stay.
bool limitaLinhas(const QString& ordem)
{
    const util::Delimitadores separadores = QStringLiteral(" \t\r\n(),");
    const QString maiusculas = ordem.toUpper();
    for (const char* palavra : {"LIMIT", "OFFSET", "FETCH"}) {
        if (util::PalavraPresente(QString::fromLatin1(palavra), maiusculas, separadores))
            return true;
    }
    return false;
}

} // namespace

qlonglong ContaRegistros(const QSqlDatabase& database, const QString& sql, const Params& params)
{
    const QString ordem = util::ObtemClausulaSQL(sql, util::tcOrderBy);
    const QString semOrdem = ordem.isEmpty() || limitaLinhas(ordem)
                                 ? sql
                                 : util::AdicionaCriterioSQL(sql, QStringLiteral(" "), util::tcAnd,
                                                             util::tcOrderBy, true);
    // The line break ends a line comment the statement may close with.
    const QString contagem =
        QStringLiteral("SELECT COUNT(*) FROM (") + semOrdem + QStringLiteral("\n) AS contagem");
    return selectValue(database, contagem, params).toLongLong();
}

} // namespace db
