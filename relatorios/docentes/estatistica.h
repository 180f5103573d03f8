#pragma once

// The statistics engine's computation: a count statement built from a base
// statement and the catalogue fragments of one or two fields, its rows kept,
// sorted and given their share of their group. It reads copies of the
// catalogue and of the definition, so a report can page on after the panels
// it was made from changed.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class MemoryDataSet;
}

namespace reldocentes {

// One groupable field. NomeCampo is a select list whose items carry the
// one-letter aliases A to D (A is the item's label).
struct CampoEstat
{
    QString NomeDisplay;
    QString NomeCampo;
    QString CriterioFrom;
    QString CriterioWhere;
    QString CriterioGroupBy;
    QString AreasAplicaveisCampo;
    int NivelMinimoSQLBasico = 0;
};

using CatalogoEstat = QList<CampoEstat>;

// The catalogue row of a display name, or null.
const CampoEstat* CampoDoCatalogo(const CatalogoEstat& catalogo, const QString& nome);

// What a statistic panel holds; an empty optional is an empty column.
struct DefinicaoEstat
{
    QString NomeCampo1;
    QString NomeCampo2;
    bool UsarSegNivel = false;
    std::optional<int> QtdItensAMostrar;
    QString TipoOrdenacao; // "+" largest, "-" smallest
    QString TipoGrafico;   // "T" pie, "B" bar
    bool LimitarLetras = true;
    std::optional<int> QtdLetras;

    // The lowest base-statement level its fields need.
    int NivelMinimo(const CatalogoEstat& catalogo) const;
};

// One item: its count, its share of its group and the texts of both levels'
// select items (A1, B1, C1, D1, A2, B2, C2, D2).
struct TDadoEstat
{
    int num = 0;
    double percent = 0;
    std::array<QString, 8> textos;
};

// The column number of a name (num 0, percent 1, A1 2 ... D2 9; -1 for the
// empty name); any other name throws "Campo Ordenação Inválido".
int ColunaDadoEstat(const QString& nome);
// A row's column as text: num in decimal, percent "%3.3f" with the decimal comma.
QString ValorColunaDadoEstat(const TDadoEstat& dado, const QString& nome);
QString PercentualTexto(double percent);

class TListaDadosEstat
{
public:
    void AdicionaItem(int num, double percent, const std::array<QString, 8>& textos);
    void AdicionaDado(const TDadoEstat& dado) { m_itens.push_back(dado); }
    TDadoEstat PegaDado(int indice) const { return m_itens.at(size_t(indice)); }
    void DefinePercentual(int indice, double valor) { m_itens.at(size_t(indice)).percent = valor; }
    void DefineOrdenacao(const QString& chave1, const QString& chave2, bool asc1, bool asc2);
    void Ordena();
    int Quantidade() const { return int(m_itens.size()); }
    const std::vector<TDadoEstat>& itens() const { return m_itens; }

private:
    std::vector<TDadoEstat> m_itens;
    int m_chave1 = -1, m_chave2 = -1;
    bool m_asc1 = true, m_asc2 = true;
};

// How one computation reads the rows.
struct ArgumentosEstat
{
    int QtdItens = 0; // 0: every item
    bool Maiores = true;
    QString Outros = QStringLiteral("Outros");
    QString Chave1 = QStringLiteral("A1");
    QString Chave2 = QStringLiteral("A2");
    bool Asc1 = true;
    bool Asc2 = true;
    int Niveis = 1;             // levels grouped
    bool RestringeTodos = true; // every level in use restricts the rows

    // The chart's: the statistic's items, first-level labels in order.
    static ArgumentosEstat Grafico(const DefinicaoEstat& definicao);
    // The report's second-level table: every pair, groups by label, rows by count.
    static ArgumentosEstat SegundoNivel(const DefinicaoEstat& definicao);
};

// A select fragment with each item written "expression AS <alias><level>".
QString NumeraApelidos(const QString& nomeCampo, int nivel);
// The statement's FROM list (without the keyword) with the fragment's tables
// whose alias it does not hold yet.
QString JuntaTabelasFrom(const QString& sql, const QString& criterioFrom);
// The count statement of a definition; it also replaces the clipboard's text.
QString MontaSQLEstatistica(const CatalogoEstat& catalogo, const DefinicaoEstat& definicao,
                            const QString& sqlBasico, int niveis, bool restringeTodos);
// Runs the count once; rows past the number of items are only summed into the
// others' item, which comes last.
std::unique_ptr<TListaDadosEstat> CalculaDadosEstatistica(const QSqlDatabase& database,
                                                          const CatalogoEstat& catalogo,
                                                          const DefinicaoEstat& definicao,
                                                          const QString& sqlBasico,
                                                          const ArgumentosEstat& argumentos);
// The items as rows of num, A1 ... D2, percent and percentstr.
void PreencheDataSetEstatistica(db::MemoryDataSet& dataSet, const QSqlDatabase& database,
                                const CatalogoEstat& catalogo, const DefinicaoEstat& definicao,
                                const QString& sqlBasico, const ArgumentosEstat& argumentos);

// A label cut to the letter limit: its first limit - 3 letters and "...".
QString CortaRotulo(const QString& rotulo, int limite);

} // namespace reldocentes
