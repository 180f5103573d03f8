#pragma once

#include <QList>
#include <QString>

namespace localiza {

enum class CategoriaTipoDado { Inteiro, Real, Texto, Data, Outro };

// The category of a column from its declared SQL type (not from the value
// type a driver hands back): integer types and NUMERIC(p,0) are integer, REAL
// and DOUBLE real, exact NUMERIC(p,s>0) other, character types text, DATE and
// TIMESTAMP date, the rest other.
CategoriaTipoDado CategoriaDoTipoDeclarado(const QString& tipoDeclarado);

enum class TipoCampo { Dado, Calculado };

// One column of a search dialog, declared in code.
struct TRegCampoConsulta
{
    QString NomeCampo;         // the dataset field; key of the list (any case)
    QString NomeCompletoCampo; // how WHERE and ORDER BY write it; empty: NomeCampo
    QString TituloColuna;      // empty: NomeCampo
    QString TituloBotao;       // empty: NomeCampo
    QString TipoDeclarado;     // the column's SQL type: "VARCHAR(72)", "INTEGER", "DATE"
    int LarguraColuna = 100;
    int IndiceImagem = 0;
    bool VisivelNaGrade = true;
    bool CampoDeConsulta = true;
    bool CampoConsultaAtual = false;
    bool ConteudoMaiusculo = false;
    bool ConteudoSemAcento = false;
    TipoCampo Tipo = TipoCampo::Dado;

    QString expressao() const
    {
        return NomeCompletoCampo.isEmpty() ? NomeCampo : NomeCompletoCampo;
    }
    QString titulo() const { return TituloColuna.isEmpty() ? NomeCampo : TituloColuna; }
    QString botao() const { return TituloBotao.isEmpty() ? NomeCampo : TituloBotao; }
    CategoriaTipoDado categoria() const { return CategoriaDoTipoDeclarado(TipoDeclarado); }
};

// A field as dialogs declare it, named step by step:
//   Campo("NomePessoa", "Nome").tipo("VARCHAR(72)").largura(241).visivel().consulta()
// A field starts hidden and not searchable; the title defaults to the name
// and serves the column and the button.
class Campo : public TRegCampoConsulta
{
public:
    explicit Campo(const char* nome, const char* titulo = "");

    Campo& tipo(const char* tipoDeclarado);
    Campo& largura(int largura);
    // How WHERE and ORDER BY write it, when not the field's own name.
    Campo& sql(const char* expressao);
    Campo& sql(const QString& expressao);
    Campo& visivel();
    Campo& consulta();
    // The field searched when the dialog opens.
    Campo& atual();
    Campo& maiusculo();
    Campo& semAcento();
};

// The accent-free capitals column of a name ("NomeConsulta", VARCHAR(72)),
// searched in place of the shown name.
Campo CampoNomeConsulta(const char* titulo, const char* expressao = "");

// The dialog's field list, in order.
class TCamposDeConsulta
{
public:
    TCamposDeConsulta() = default;
    TCamposDeConsulta(std::initializer_list<TRegCampoConsulta> campos);

    // Appends unless a field of the same name exists (ignoring case).
    bool AdicionaCampo(const TRegCampoConsulta& campo);
    // The index of the name, ignoring case; -1 when absent.
    int IndicePorNome(const QString& nome) const;
    const TRegCampoConsulta* BuscaCampo(const QString& nome) const;
    TRegCampoConsulta* BuscaCampo(const QString& nome);
    // The field whose NomeCompletoCampo is the expression, ignoring case.
    const TRegCampoConsulta* BuscaPorNomeCompleto(const QString& expressao) const;
    // Swaps the record at the index with the record of that name.
    void TrocaPosicao(const QString& nome, int indice);
    void Limpa() { m_campos.clear(); }
    int Quantidade() const { return int(m_campos.size()); }
    int QuantidadeDeConsulta() const;
    // Throws util::ValidationError when no field is marked current.
    QString NomeCampoConsultaAtual() const;

    const TRegCampoConsulta& operator[](int i) const { return m_campos.at(i); }
    TRegCampoConsulta& operator[](int i) { return m_campos[i]; }

private:
    QList<TRegCampoConsulta> m_campos;
};

enum TTipoPesquisaComum { tpcDefault, tpcTermoInicial, tpcQualquerTermo, tpcFraseExata };
enum TTipoPesquisaData {
    tpdDefault,
    tpdMaiorQue,
    tpdMenorQue,
    tpdNoPeriodo,
    tpdIgual,
    tpdAPartirDe
};

// The search kind chosen first for each category of field.
struct TTiposPadraoPesquisa
{
    TTipoPesquisaComum CamposNumericos = tpcDefault;
    TTipoPesquisaComum CamposAlfaNumericos = tpcDefault;
    TTipoPesquisaComum OutrosCampos = tpcDefault;
    TTipoPesquisaData CamposData = tpdDefault;
};

} // namespace localiza
