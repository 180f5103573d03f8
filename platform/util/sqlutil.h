#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace util {

// Narrows hand-written SQL texts without parsing the whole grammar: a small
// lexer skips quoted literals, comments and parenthesised sub-expressions, and
// keywords count only at the top level of the text. Routines that cannot work
// on their input throw ValidationError.

// Clause types; the same values serve as the connective argument.
enum TTipoClausulaSQL : quint8 {
    tcSelect = 0,  // the select list of each top-level SELECT
    tcFrom = 1,    // FROM; a merged criterion follows a comma
    tcWhere = 2,   // WHERE
    tcOrderBy = 3, // ORDER BY
    tcGroupBy = 4, // GROUP BY
    tcAnd = 5,     // connective AND
    tcOr = 6,      // connective OR
    tcJoin = 7     // FROM; a merged criterion follows blanks only (a JOIN)
};

using TListaStrings = QStringList;

struct ExpressaoApelido
{
    QString expressao;
    QString apelido;
};

struct ItemDoApelido
{
    QString expressao;
    QString item; // the whole select item
};

// Adds the criterion to every top-level clause of the given type (to each
// SELECT of a UNION), creating the clause where it is missing; with substitui
// the existing clause is replaced. Inside WHERE the connective (tcAnd, tcOr)
// joins the criterion to the existing condition. A criterion may name a select
// alias as ":@:Alias:@:"; it is replaced by the aliased expression.
QString AdicionaCriterioSQL(const QString& sql, const QString& criterio,
                            TTipoClausulaSQL conectivo = tcAnd, TTipoClausulaSQL clausula = tcWhere,
                            bool substitui = false);
// Each top-level clause of the type, keyword included, in text order.
TListaStrings ExtraiClausulaSQL(const QString& sql, TTipoClausulaSQL clausula);
// The first of ExtraiClausulaSQL, or empty.
QString ObtemClausulaSQL(const QString& sql, TTipoClausulaSQL clausula);
// Each top-level WHERE condition in parentheses, so that a criterion joined
// with AND restricts every row the condition lets through, also after an OR.
QString ProtegeCondicoes(const QString& sql);
// Every select list replaced by count(*) and the ORDER BY dropped (one count
// per SELECT of a UNION; DISTINCT goes with the list).
QString SQLDeContagem(const QString& sql);
// "(a) AND (b)", "(a) OR(b)", one side alone in parentheses, or empty.
QString CombinaCriterios(const QString& a, const QString& b, TTipoClausulaSQL conectivo);

TListaStrings SeparaItensSelect(const QString& listaSelect);
ExpressaoApelido SeparaApelidoExpressao(const QString& item);
// The item of the select list that carries the alias (both empty when none).
ItemDoApelido ExpressaoDoApelido(const QString& listaSelect, const QString& apelido);
// The select list of a SELECT clause (after DISTINCT when present).
QString CorpoDaClausula(const QString& clausula);
// The text without its block comments; literals are respected.
QString RemoveComentarios(const QString& texto);

// Day/month/year (ordem 0), month/day/year (1) or year/month/day (2).
QString FormataDataPorOrdem(int ordem, bool quatroDigitos, const QDate& data);
// "h:m:s" without padding, ":ms" appended when asked.
QString HoraParaTexto(bool milissegundos, const QTime& hora);
// A quoted date literal both engines read: 'yyyy-mm-dd' or, with the time,
// 'yyyy-mm-dd hh:mm:ss.zzz' (midnight as the bare date).
QString DataSQL(bool comHora, const QDateTime& momento);

} // namespace util
