/*
 * Builds the merge data of a template as a table of strings and turns it into the bytes of a data
 * file. Values arrive one at a time or from a TDadosMesclagem, and both ways pass through
 * DefineValor, which grows columns and records on demand. Row 0 holds the names and every row is
 * kept at the same width, so a column index is valid in each row. Sorting, quoting and encoding
 * happen on output and leave the table as it was filled.
 */
#include "components/diplomalegal/dadosparamodelo.h"

#include "components/diplomalegal/dadosmesclagem.h"
#include "platform/office/cp1252.h"
#include "platform/util/validationerror.h"

#include <QFile>
#include <algorithm>
#include <numeric>

namespace diplomalegal {

namespace {
constexpr int kTamanhoNome = 38;

// Inner quotes are doubled before the outer pair is added, so a"b comes out as "a""b".
QString entreAspas(QString texto)
{
    texto.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + texto + QLatin1Char('"');
}
} // namespace

// The single empty name keeps first() valid everywhere and marks column 0 as still free.
TDadosParaModelo::TDadosParaModelo() : m_celulas{QStringList{QString()}} {}

void TDadosParaModelo::NovoRegistro()
{
    m_celulas.append(QStringList(m_celulas.first().size(), QString()));
}

void TDadosParaModelo::DefineValor(const QString& nome, const QString& valor)
{
    QStringList& nomes = m_celulas.first();
    qsizetype coluna = nomes.indexOf(nome);
    if (coluna < 0) {
        // On a fresh table the first name takes over the unnamed column 0. A second name finds
        // column 0 taken, so each row, header included, gains a cell and the new column is index
        // 1.
        if (!nomes.first().isEmpty()) {
            for (QStringList& linha : m_celulas)
                linha.append(QString());
        }
        coluna = nomes.first().isEmpty() ? 0 : nomes.size() - 1;
        nomes[coluna] = nome.left(kTamanhoNome);
    }
    if (m_celulas.size() < 2)
        NovoRegistro();
    m_celulas.last()[coluna] = valor;
}

void TDadosParaModelo::CarregaDeMesclagem(const TDadosMesclagem& dados)
{
    const QList<QStringList>& valores = dados.Valores();
    for (qsizetype linha = 0; linha < valores.size(); ++linha) {
        if (linha > 0)
            NovoRegistro();
        // value(i) yields an empty string where the row has fewer cells than there are fields.
        for (qsizetype i = 0; i < dados.Campos().size(); ++i)
            DefineValor(dados.Campos()[i].NomeCampoMesclagem, valores[linha].value(i));
    }
}

QByteArray TDadosParaModelo::ConteudoArquivo() const
{
    const QStringList& nomes = m_celulas.first();
    QList<qsizetype> ordem(nomes.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    // Indexes are sorted instead of cells, so header and records follow the same order. The stable
    // sort keeps names differing only in case in the order they were added.
    std::stable_sort(ordem.begin(), ordem.end(), [&nomes](qsizetype a, qsizetype b) {
        return nomes[a].compare(nomes[b], Qt::CaseInsensitive) < 0;
    });
    // Trailing records with only blank cells are dropped; the scan stops at 0, so the header line
    // is written even without records.
    qsizetype ultimo = m_celulas.size() - 1;
    while (ultimo > 0 && std::all_of(m_celulas[ultimo].begin(), m_celulas[ultimo].end(),
                                     [](const QString& c) { return c.trimmed().isEmpty(); }))
        --ultimo;
    QString texto;
    for (qsizetype linha = 0; linha <= ultimo; ++linha) {
        QStringList celulas;
        for (const qsizetype coluna : ordem)
            celulas.append(entreAspas(m_celulas[linha].value(coluna)));
        QString l = celulas.join(QLatin1Char(','));
        if (linha == 0) {
            l.replace(QLatin1Char('.'), QLatin1Char('_'));
            l.replace(QLatin1Char(' '), QLatin1Char('_'));
        }
        texto += l + QStringLiteral("\r\n");
    }
    return office::toWindows1252(texto);
}

void TDadosParaModelo::GravaArquivo(const QString& arquivo) const
{
    QFile file(arquivo);
    const QByteArray bytes = ConteudoArquivo();
    // flush() is part of the test because write() may only fill the buffer, and a full disk would
    // then show up here.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush())
        throw util::ValidationError(
            QStringLiteral("Não foi possível gravar o arquivo de dados %1: %2")
                .arg(arquivo, file.errorString()));
}

} // namespace diplomalegal
