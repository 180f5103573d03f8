/*
 * Holds the names, kind and SELECT positions of an ordering field. The setters check a value
 * before storing it, so a refusal throws util::ValidationError and keeps the earlier value. The
 * constructor goes through the same setters and refuses the same input.
 */
#include "components/ordenacao/campoordenacao.h"

#include "platform/util/strutils.h"
#include "platform/util/validationerror.h"

namespace components {

namespace {

void VerificaNome(const QString& nome)
{
    if (nome.contains(u';'))
        throw util::ValidationError(
            QStringLiteral("'%1' não é um valor válido, pois contém ';'. Ex. valores válidos: "
                           "'campo1' ou 'campo2,campo1'")
                .arg(nome));
}

// A decimal integer with optional leading blanks and sign.
bool EhInteiro(const QString& parte)
{
    qsizetype inicio = 0;
    while (inicio < parte.size() && parte.at(inicio) == u' ')
        ++inicio;
    // Only leading spaces are dropped. The explicit test is needed because toInt overlooks blanks
    // on both sides: " 3" passes, while "3 " is refused.
    const QString numero = parte.mid(inicio);
    if (numero.isEmpty() || numero.back().isSpace() || numero.front().isSpace())
        return false;
    bool ok = false;
    // A number beyond the range of int also fails here.
    numero.toInt(&ok, 10);
    return ok;
}

} // namespace

TCampoOrdenacao::TCampoOrdenacao(const QString& nomeExibicao, const QString& nomeCampo,
                                 TTipoOrdenacao tipo, const QString& ordemCampoNoSelect)
    : m_nomeExibicao(nomeExibicao), m_tipo(tipo)
{
    setNomeCampo(nomeCampo);
    setOrdemCampoNoSELECT(ordemCampoNoSelect);
}

void TCampoOrdenacao::setNomeCampo(const QString& nome)
{
    VerificaNome(nome);
    m_nomeCampo = nome;
    // Filled only while empty: once set, the full name does not follow later changes of the short
    // one. setNomeCompletoCampo does the same the other way round.
    if (m_nomeCompletoCampo.isEmpty())
        m_nomeCompletoCampo = nome;
}

void TCampoOrdenacao::setNomeCompletoCampo(const QString& nome)
{
    VerificaNome(nome);
    m_nomeCompletoCampo = nome;
    if (m_nomeCampo.isEmpty())
        m_nomeCampo = nome;
}

void TCampoOrdenacao::setOrdemCampoNoSELECT(const QString& ordem)
{
    const QString virgula = QStringLiteral(",");
    const int partes = util::ContaPalavras(ordem, virgula);
    // Words are numbered from 1. One bad part refuses the whole list: "1,x" stores nothing.
    for (int i = 1; i <= partes; ++i)
        if (!EhInteiro(util::ExtraiPalavra(i, ordem, virgula)))
            throw util::ValidationError(
                QStringLiteral("'%1' não é um valor válido (ex. valores válidos: '1,2' ou '3' ou "
                               "'10,3,4')")
                    .arg(ordem));
    m_ordemNoSelect = ordem;
}

} // namespace components
