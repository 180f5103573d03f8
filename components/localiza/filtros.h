#pragma once

#include "components/localiza/dialetobanco.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace localiza {

// A placeholder of an SQL text ("{org}") and the text put in its place.
struct TParametroFiltro
{
    QList<int> Posicoes; // 1-based position of the name in the text read
    QString Nome;
    // Goes into the SQL as it is: only text the program builds. Values that
    // come from a user go through the setters below.
    QString Valor;

    void ValorTexto(const QString& texto, TTiposBancos tipo); // a quoted literal
    void ValorData(const QDate& data, TTiposBancos tipo);     // a date literal
    void ValorNumero(qlonglong numero) { Valor = QString::number(numero); }
};

// The parameters of one SQL text (the dialog's or a filter's).
class TParametrosFiltro
{
public:
    QString DelimitInicio = QStringLiteral("{");
    QString DelimitFim = QStringLiteral("}");

    // Re-reads the placeholders of the text, keeping the values of names
    // that survive (ignoring case).
    void ReconstroiParametros(const QString& texto);
    // The text (as read by ReconstroiParametros) with every placeholder
    // replaced by its value.
    QString AplicaParametros(const QString& texto) const;
    // Throws util::ValidationError naming the missing parameter.
    TParametroFiltro& ParametroPorNome(const QString& nome);
    TParametroFiltro* BuscaParametro(const QString& nome);
    TParametroFiltro& ParametroPorIndice(int i) { return m_itens[i]; }
    int Quantidade() const { return int(m_itens.size()); }
    void CopiaParametros(const TParametrosFiltro& outro) { m_itens = outro.m_itens; }

private:
    QList<TParametroFiltro> m_itens;
};

// A named optional criterion of a search dialog.
class TFiltro
{
public:
    QString NomeFiltro;
    QString NomeExibicao;
    QString Hint;
    bool Enabled = true; // the user switches it; false: a fixed filter
    bool Active = true;
    bool Visible = true;
    int ImageIndex = -1;
    bool ExcluirFiltroAposUso = false;
    TParametrosFiltro Parametros;

    QString SQLFiltro() const { return m_sql; }
    void setSQLFiltro(const QString& sql);
    QString SQLFiltroComParametrosAplicados() const { return Parametros.AplicaParametros(m_sql); }

private:
    QString m_sql;
};

class TFiltros
{
public:
    // Adds a filter and returns it (owned by the collection).
    TFiltro& Adiciona(const QString& nome, const QString& sql, bool enabled = true,
                      bool active = true, bool visible = true, const QString& exibicao = {});
    // Throws util::ValidationError "Filtro [NOME] não encontrado".
    TFiltro& ItemPorNome(const QString& nome) const;
    TFiltro& ItemPorIndice(int i) const { return *m_itens.at(size_t(i)); }
    int Quantidade() const { return int(m_itens.size()); }
    int QuantidadeVisiveis() const;
    int QuantidadeMarcaveis() const;
    void RemoveExcluirAposUso();

private:
    std::vector<std::unique_ptr<TFiltro>> m_itens;
};

} // namespace localiza
