/*
 * Describes the columns a search dialog can show and search, and sorts their declared SQL types
 * into search categories. Campo fills in a record by chained calls; it adds no data of its own, so
 * nothing is lost when the list stores it as a plain TRegCampoConsulta. TCamposDeConsulta keeps
 * the records in order and finds them by scanning, ignoring case, with at most one record added
 * per name.
 */
#include "components/localiza/camposconsulta.h"

#include "platform/db/field.h"
#include "platform/util/validationerror.h"

namespace localiza {

CategoriaTipoDado CategoriaDoTipoDeclarado(const QString& tipoDeclarado)
{
    // Memo columns are character data but not searched as text.
    const QString nome = tipoDeclarado.trimmed().toUpper();
    // Checked before the parse so that these never reach the String case. TEXT must start the
    // name, while CLOB and MEMO count anywhere in it.
    if (nome.startsWith(QLatin1String("TEXT")) || nome.contains(QLatin1String("CLOB")) ||
        nome.contains(QLatin1String("MEMO")))
        return CategoriaTipoDado::Outro;
    db::FieldDef def;
    if (!db::parseDeclaredType(tipoDeclarado, &def))
        return CategoriaTipoDado::Outro;
    switch (def.type) {
    case db::FieldType::Integer:
        return CategoriaTipoDado::Inteiro;
    case db::FieldType::Float:
        return CategoriaTipoDado::Real;
    case db::FieldType::Decimal:
        // Scale 0 leaves whole numbers; with scale 2 the column goes to Outro, not Real.
        return def.scale == 0 ? CategoriaTipoDado::Inteiro : CategoriaTipoDado::Outro;
    case db::FieldType::String:
        return CategoriaTipoDado::Texto;
    case db::FieldType::Date:
    case db::FieldType::DateTime:
    case db::FieldType::Time:
        return CategoriaTipoDado::Data;
    default:
        return CategoriaTipoDado::Outro;
    }
}

// titulo must not be null, because its first character is read. The button title is a copy, so
// changing TituloColuna later does not alter it.
Campo::Campo(const char* nome, const char* titulo)
{
    NomeCampo = QString::fromUtf8(nome);
    TituloColuna = *titulo ? QString::fromUtf8(titulo) : NomeCampo;
    TituloBotao = TituloColuna;
    VisivelNaGrade = false;
    CampoDeConsulta = false;
}

Campo& Campo::tipo(const char* tipoDeclarado)
{
    TipoDeclarado = QString::fromUtf8(tipoDeclarado);
    return *this;
}

Campo& Campo::largura(int largura)
{
    LarguraColuna = largura;
    return *this;
}

Campo& Campo::sql(const char* expressao)
{
    return sql(QString::fromUtf8(expressao));
}

// An empty expression is allowed: expressao() then falls back to NomeCampo.
Campo& Campo::sql(const QString& expressao)
{
    NomeCompletoCampo = expressao;
    return *this;
}

Campo& Campo::visivel()
{
    VisivelNaGrade = true;
    return *this;
}

Campo& Campo::consulta()
{
    CampoDeConsulta = true;
    return *this;
}

Campo& Campo::atual()
{
    CampoConsultaAtual = true;
    return *this;
}

Campo& Campo::maiusculo()
{
    ConteudoMaiusculo = true;
    return *this;
}

Campo& Campo::semAcento()
{
    ConteudoSemAcento = true;
    return *this;
}

Campo CampoNomeConsulta(const char* titulo, const char* expressao)
{
    Campo c("NomeConsulta", titulo);
    c.tipo("VARCHAR(72)").largura(100).sql(expressao).consulta().maiusculo().semAcento();
    return c;
}

// A repeated name is dropped without notice, so the first declaration wins: "Nome" followed by
// "NOME" leaves one field.
TCamposDeConsulta::TCamposDeConsulta(std::initializer_list<TRegCampoConsulta> campos)
{
    for (const TRegCampoConsulta& c : campos)
        AdicionaCampo(c);
}

bool TCamposDeConsulta::AdicionaCampo(const TRegCampoConsulta& campo)
{
    if (IndicePorNome(campo.NomeCampo) >= 0)
        return false;
    m_campos.append(campo);
    return true;
}

int TCamposDeConsulta::IndicePorNome(const QString& nome) const
{
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].NomeCampo.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const TRegCampoConsulta* TCamposDeConsulta::BuscaCampo(const QString& nome) const
{
    const int i = IndicePorNome(nome);
    return i < 0 ? nullptr : &m_campos[i];
}

// The pointer leads into the list's own storage, so use it before fields are added or the list is
// cleared. Renaming a field through it bypasses the duplicate check of AdicionaCampo.
TRegCampoConsulta* TCamposDeConsulta::BuscaCampo(const QString& nome)
{
    const int i = IndicePorNome(nome);
    return i < 0 ? nullptr : &m_campos[i];
}

const TRegCampoConsulta* TCamposDeConsulta::BuscaPorNomeCompleto(const QString& expressao) const
{
    // Compares expressao(), so a field without an expression of its own is found by NomeCampo. The
    // first match in list order is returned.
    for (const TRegCampoConsulta& c : m_campos)
        if (c.expressao().compare(expressao, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// The two records trade places and the rest stay put: in A, B, C, moving C to index 0 gives C, B,
// A. An absent name or an index out of range changes nothing.
void TCamposDeConsulta::TrocaPosicao(const QString& nome, int indice)
{
    const int atual = IndicePorNome(nome);
    if (atual < 0 || indice < 0 || indice >= m_campos.size())
        return;
    m_campos.swapItemsAt(atual, indice);
}

int TCamposDeConsulta::QuantidadeDeConsulta() const
{
    int n = 0;
    for (const TRegCampoConsulta& c : m_campos)
        n += c.CampoDeConsulta ? 1 : 0;
    return n;
}

QString TCamposDeConsulta::NomeCampoConsultaAtual() const
{
    // Marking a second field does not unmark the first; the earliest in the list is the one used.
    for (const TRegCampoConsulta& c : m_campos)
        if (c.CampoConsultaAtual)
            return c.NomeCampo;
    throw util::ValidationError(
        QStringLiteral("não há nenhum Campo de Consulta Atual em CamposDeConsulta"));
}

} // namespace localiza
