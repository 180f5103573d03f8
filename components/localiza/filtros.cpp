/*
 * Keeps the optional criteria of a search and fills the placeholders in their SQL. Setting a
 * filter's text scans it for placeholders and records where each name stands; applying the
 * parameters later cuts the values in at those recorded positions. The text applied must therefore
 * be the very text that was scanned. Names are compared trimmed and without regard to case, for
 * parameters and filters alike.
 */
#include "components/localiza/filtros.h"

#include "platform/db/dialect.h"
#include "platform/util/validationerror.h"

#include <algorithm>

namespace localiza {

namespace {

// Both sides of every name comparison here go through this, so " org" and "ORG" meet.
QString chave(const QString& nome)
{
    return nome.trimmed().toUpper();
}

} // namespace

void TParametroFiltro::ValorTexto(const QString& texto, TTiposBancos tipo)
{
    Valor = DialetoDoTipo(tipo).quote(texto);
}

// The literal is asked for without its time part; midnight only completes the date-time that the
// function takes.
void TParametroFiltro::ValorData(const QDate& data, TTiposBancos tipo)
{
    Valor = LiteralDataPorBanco(tipo, false, QDateTime(data, QTime(0, 0)));
}

void TParametrosFiltro::ReconstroiParametros(const QString& texto)
{
    // The old list is kept aside only for its values: a name that appears again takes its value
    // over, and a new name starts with an empty one.
    const QList<TParametroFiltro> antigos = m_itens;
    m_itens.clear();
    int i = DelimitInicio.isEmpty() ? -1 : texto.indexOf(DelimitInicio);
    while (i >= 0) {
        const int inicioNome = i + int(DelimitInicio.size());
        int fim;
        // Without an end delimiter the name runs up to the next blank or line break, and one of
        // these must follow it.
        if (DelimitFim.isEmpty()) {
            fim = inicioNome;
            while (fim < texto.size() && texto[fim] != QLatin1Char(' ') &&
                   texto[fim] != QLatin1Char('\n') && texto[fim] != QLatin1Char('\r'))
                ++fim;
            if (fim >= texto.size())
                fim = -1;
        } else {
            fim = texto.indexOf(DelimitFim, inicioNome);
        }
        if (fim < 0)
            break;
        const QString nome = texto.mid(inicioNome, fim - inicioNome);
        if (!nome.isEmpty()) {
            if (TParametroFiltro* p = BuscaParametro(nome)) {
                // A name used again adds a position to its one parameter. In "A={org}" the brace
                // is at index 2 and the name at 3, so 4 is stored.
                p->Posicoes.append(inicioNome + 1);
            } else {
                TParametroFiltro novo;
                novo.Nome = nome;
                novo.Posicoes = {inicioNome + 1};
                for (const TParametroFiltro& a : antigos)
                    if (chave(a.Nome) == chave(nome))
                        novo.Valor = a.Valor;
                m_itens.append(novo);
            }
        }
        // Goes on from the end of the name, which lies behind the start delimiter, so the loop
        // advances even past an empty name.
        i = texto.indexOf(DelimitInicio, std::max(fim, inicioNome));
    }
}

QString TParametrosFiltro::AplicaParametros(const QString& texto) const
{
    struct Trecho
    {
        int inicio; // 0-based
        int tamanho;
        QString valor;
    };
    QList<Trecho> trechos;
    // Turns the stored position back into the start of the whole placeholder: 4 for {org} gives 4
    // - 1 - 1 = 2, with a length of 1 + 3 + 1 = 5.
    for (const TParametroFiltro& p : m_itens)
        for (int pos : p.Posicoes)
            trechos.append({pos - 1 - int(DelimitInicio.size()),
                            int(DelimitInicio.size() + p.Nome.size() + DelimitFim.size()),
                            p.Valor});
    // The parameters are grouped by name, but the running shift below is right only when the
    // pieces are replaced from left to right.
    std::sort(trechos.begin(), trechos.end(),
              [](const Trecho& a, const Trecho& b) { return a.inicio < b.inicio; });
    QString resultado = texto;
    int deslocamento = 0;
    for (const Trecho& t : trechos) {
        resultado.replace(t.inicio + deslocamento, t.tamanho, t.valor);
        // In "{a} {b}" with 10 for a, the first piece shrinks from 3 to 2 characters, so the
        // second one is replaced at 4 - 1 = 3.
        deslocamento += int(t.valor.size()) - t.tamanho;
    }
    return resultado;
}

// The pointer goes into the list itself and holds only until the list is rebuilt or copied over.
TParametroFiltro* TParametrosFiltro::BuscaParametro(const QString& nome)
{
    for (TParametroFiltro& p : m_itens)
        if (chave(p.Nome) == chave(nome))
            return &p;
    return nullptr;
}

TParametroFiltro& TParametrosFiltro::ParametroPorNome(const QString& nome)
{
    if (TParametroFiltro* p = BuscaParametro(nome))
        return *p;
    throw util::ValidationError(QStringLiteral("Parâmetro de Filtro com nome [") + nome.toUpper() +
                                QStringLiteral("] não achado"));
}

void TFiltro::setSQLFiltro(const QString& sql)
{
    m_sql = sql;
    Parametros.ReconstroiParametros(sql);
}

TFiltro& TFiltros::Adiciona(const QString& nome, const QString& sql, bool enabled, bool active,
                            bool visible, const QString& exibicao)
{
    auto f = std::make_unique<TFiltro>();
    f->NomeFiltro = nome;
    f->NomeExibicao = exibicao.isEmpty() ? nome : exibicao;
    f->Enabled = enabled;
    f->Active = active;
    f->Visible = visible;
    // Goes through the setter so that the placeholders are read along with the text.
    f->setSQLFiltro(sql);
    // Each filter has its own allocation, so the reference returned stays good while the
    // collection grows.
    m_itens.push_back(std::move(f));
    return *m_itens.back();
}

TFiltro& TFiltros::ItemPorNome(const QString& nome) const
{
    for (const auto& f : m_itens)
        if (chave(f->NomeFiltro) == chave(nome))
            return *f;
    throw util::ValidationError(QStringLiteral("Filtro [") + nome.toUpper() +
                                QStringLiteral("] não encontrado"));
}

int TFiltros::QuantidadeVisiveis() const
{
    return int(
        std::count_if(m_itens.begin(), m_itens.end(), [](const auto& f) { return f->Visible; }));
}

int TFiltros::QuantidadeMarcaveis() const
{
    return int(std::count_if(m_itens.begin(), m_itens.end(),
                             [](const auto& f) { return f->Visible && f->Active && f->Enabled; }));
}

void TFiltros::RemoveExcluirAposUso()
{
    // Destroys the filters it removes, so references to them from Adiciona or ItemPorNome end
    // here.
    std::erase_if(m_itens, [](const auto& f) { return f->ExcluirFiltroAposUso; });
}

} // namespace localiza
