/*
 * Turns a typed name into its stored form in one pass: AcertaTexto trims it, sets the case, cuts
 * it at blanks, checks each word and appends it to the result. For caixa 'P' each word also goes
 * through capitaliza, which relies on the text being lower case already and reports one-letter
 * words, counted for the last check. Bad input ends in a ValidationError, so no partly corrected
 * text comes back.
 */
#include "platform/util/acertatexto.h"

#include "platform/util/validationerror.h"

#include <QStringList>

namespace util {

namespace {

// Raises a-z only, so "érica" keeps its small first letter. The word must not be empty; the loop
// in AcertaTexto starts each word at a non-blank.
void iniciaisMaiusculaAscii(QString& palavra)
{
    const QChar c = palavra.at(0);
    if (c >= u'a' && c <= u'z')
        palavra[0] = QChar(c.unicode() - 32);
}

bool soLetrasRomanas(const QString& palavra)
{
    for (const QChar c : palavra) {
        if (!QStringLiteral("dimvx").contains(c))
            return false;
    }
    return true;
}

// Capitalises one word of a proper name; true when it is a one-letter word.
bool capitaliza(QString& palavra, int minimoPalavras, const QString& legenda)
{
    static const QStringList conectivos3 = {"dos", "das", "nas", "nos", "que"};
    static const QStringList conectivos2 = {"da", "de", "di", "do", "em", "no", "na", "os", "as"};
    const qsizetype apostrofo = palavra.indexOf(u'\'');
    // Unicode upper case here, unlike the first letter: "d'água" becomes "d'Água", then "D'Água"
    // below.
    if (apostrofo >= 0 && apostrofo + 1 < palavra.size())
        palavra[apostrofo + 1] = palavra.at(apostrofo + 1).toUpper();
    const qsizetype n = palavra.size();
    // Tested before length and connectives, so a lone "v" becomes "V" and is not counted as a
    // one-letter word.
    if (soLetrasRomanas(palavra)) {
        palavra = palavra.toUpper();
    } else if (n >= 4 || (n == 3 && !conectivos3.contains(palavra)) ||
               (n == 2 && !conectivos2.contains(palavra))) {
        iniciaisMaiusculaAscii(palavra);
    } else if (n == 1) {
        // "j." has two characters and comes out as "J."; a bare "j" is refused when more than one
        // word is required, else it stays lower case and is counted.
        if (palavra != u"e" && minimoPalavras > 1)
            throw ValidationError(
                QStringLiteral(
                    "Erro - use o conectivo 'e' ou abreviações seguidas de ponto. Campo ") +
                legenda + QLatin1Char('.'));
        return true;
    }
    return false;
}

} // namespace

QString AcertaTexto(const QString& texto, QChar /*verificacao*/, QChar caixa, int minimoPalavras,
                    const QString& legenda)
{
    QString t = texto.trimmed();
    if (caixa == u'P')
        t = t.toLower();
    else if (caixa == u'A')
        t = t.toUpper();

    QString resultado;
    int palavras = 0;
    int deUmaLetra = 0;
    qsizetype i = 0;
    while (i < t.size()) {
        QString palavra;
        int apostrofos = 0;
        int pontos = 0;
        for (; i < t.size() && t.at(i) != u' '; ++i) {
            QChar c = t.at(i);
            if (c == u'`' || c == QChar(0xB4))
                c = u'\'';
            // Counted from 1 in the corrected text, where runs of blanks are already one.
            const qsizetype posicao = resultado.size() + palavra.size() + 1;
            if (c == u'\'' && ++apostrofos == 2)
                throw ValidationError(
                    QStringLiteral(
                        "Erro - Duplo apóstrofe na mesma palavra no campo %1, posição %2.")
                        .arg(legenda, QString::number(posicao)));
            if (c == u'.' && ++pontos == 2)
                throw ValidationError(
                    QStringLiteral("Erro - Duplo ponto na mesma palavra no campo %1, posição %2.")
                        .arg(legenda, QString::number(posicao)));
            palavra.append(c);
        }
        if (caixa == u'P' && capitaliza(palavra, minimoPalavras, legenda))
            ++deUmaLetra;
        resultado += palavra;
        ++palavras;
        while (i < t.size() && t.at(i) == u' ')
            ++i;
        if (i < t.size())
            resultado += u' ';
    }

    if (palavras < minimoPalavras)
        throw ValidationError(
            QStringLiteral("Erro - deve-se ter no mínimo %1 palavra(s). Campo %2.")
                .arg(QString::number(minimoPalavras), legenda));
    // With a minimum of 2, "ana e silva" passes (3 - 1 = 2) and "ana e" fails (2 - 1 = 1).
    if (minimoPalavras > 1 && palavras - deUmaLetra < minimoPalavras)
        throw ValidationError(
            QStringLiteral("Erro - provável incorreção com palavras de tamanho 1. Campo ") +
            legenda + QLatin1Char('.'));
    return resultado;
}

} // namespace util
