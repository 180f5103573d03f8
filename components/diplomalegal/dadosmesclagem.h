#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace diplomalegal {

// One merge field of a template, as CAMPOMASCARA registers it.
struct TCampoMesclagem
{
    QString DenominacaoCampo;
    int NrSeqCampo = 0;
    QString NomeCampoMesclagem;
    QString DescricaoOrigemConteudo;
    QString ExemploConteudo;
};
using TCamposMesclagem = QList<TCampoMesclagem>;

// A field every template may carry, filled from the instrument itself.
struct TRegCampoMesclagemPadrao
{
    QString DenominacaoCampo;
    QString NomeCampoMesclagem;
    QString ExemploConteudo;
    QString DescricaoOrigemConteudo;
};
// The three standard fields: identification, date of issue, date of issue in words.
const QList<TRegCampoMesclagemPadrao>& TRegsCampoMesclagemPadrao();

// What the standard fields are computed from: the instrument being worked on.
// A null date, or the zero date 30/12/1899, counts as no date.
struct ValoresPadraoMesclagem
{
    QString IdentificacaoDocumento;
    QDate DataEmissao;
    QString MascaraIdentificacaoDocumento; // a Qt input mask, or empty
};

// The merge fields of one template with one row of values.
class TDadosMesclagem
{
public:
    // Reads the template's fields from CAMPOMASCARA (throws db::DbError) and,
    // when origem is given, fills the standard ones from it.
    void InicializaConformeMascara(const ValoresPadraoMesclagem* origem,
                                   const QSqlDatabase& database, int codMascara);
    // False when the template has no field of that name (trimmed, any case).
    bool DefineValorCampo(const QString& nomeMesclagem, const QString& valor);
    // Throws util::ValidationError when there is no such field.
    int IndiceCampo(const QString& nomeMesclagem) const;
    bool DefineValorCampoPorIndice(int indice, const QString& valor);

    const TCamposMesclagem& Campos() const { return m_campos; }
    // One row of values, one cell per field.
    const QList<QStringList>& Valores() const { return m_valores; }

private:
    void PreencheCamposPadrao(const ValoresPadraoMesclagem& origem);

    TCamposMesclagem m_campos;
    QList<QStringList> m_valores;
};

// Month name; estilo 0 all upper case, 1 capitalised, 2 as stored (lower case).
// Throws util::ValidationError for a month outside 1 to 12.
QString NomeDoMes(int mes, int estilo);
// "[prefixo, ]31 de dezembro de 2004".
QString DataPorExtenso(const QString& prefixo, int estilo, const QDate& data);
// The identification laid out by a Qt input mask; literals already present in
// the value are not repeated.
QString FormataComMascara(const QString& valor, const QString& mascara);

} // namespace diplomalegal
