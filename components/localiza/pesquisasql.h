#pragma once

#include "components/localiza/camposconsulta.h"
#include "components/localiza/dialetobanco.h"
#include "components/localiza/filtros.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace localiza {

// How the text a user typed becomes SQL. Every refusal throws
// util::ValidationError with the message the window shows.

// "&&" becomes "&" and "||" becomes "|".
QString NormalizaTextoBusca(const QString& texto);

// The checks made before the query closes (connectives, minimum length).
void ValidaTextoBusca(const QString& texto, CategoriaTipoDado categoria, TTipoPesquisaComum tipo,
                      int tamMinimo);

struct PesquisaTexto
{
    QString texto;
    TTipoPesquisaComum tipo = tpcQualquerTermo;
    int tamMinimo = 3;
};

// The criterion of a search on an integer, real or text field; empty when
// the whole table is listed. Every value of the user reaches the SQL as a
// quoted literal (on a text field put in capitals by the column's rule), or,
// for "Frase Exata" on a number field, as a number it was checked to be. A
// search with too many terms or too long a pattern for the engines is
// refused.
QString CriterioTexto(const TRegCampoConsulta& campo, const PesquisaTexto& pesquisa,
                      TTiposBancos banco);

struct PesquisaData
{
    QDate data1;
    QDate data2;
    TTipoPesquisaData tipo = tpdAPartirDe;
};

QString CriterioData(const TRegCampoConsulta& campo, const PesquisaData& pesquisa,
                     TTiposBancos banco);

// The search in words (DescricaoPesquisa).
QStringList DescreveTexto(const TRegCampoConsulta& campo, const QString& texto,
                          TTipoPesquisaComum tipo);
QStringList DescreveData(const TRegCampoConsulta& campo, const PesquisaData& pesquisa);

// The ordering of a listing: expression, field name and direction.
struct Ordenacao
{
    QString expressao;
    QString nomeCampo;
    bool descendente = false;
    bool vazia() const { return expressao.isEmpty(); }
};

// The first column of the SQL's ORDER BY, as the field list knows it.
Ordenacao OrdenacaoDoSQL(const QString& sql, const TCamposDeConsulta& campos);

enum TTiposConetivo { tclbdAND, tclbdOR };

// What completing the SQL of one opening produced.
struct SQLCompletado
{
    QString sql;
    QString criterioFiltros;
    QString descricaoFiltros;
    bool filtroUsuarioVisivel = false; // "Filtro Aplicado"
};

// Adds the restriction, the fixed filters, the user filters (joined by the
// conjunction) and the ordering to the SQL of an opening.
SQLCompletado CompletaSQL(const QString& sql, const QString& restricao, const TFiltros& filtros,
                          TTiposConetivo conetivo, const Ordenacao& ordem);

} // namespace localiza
