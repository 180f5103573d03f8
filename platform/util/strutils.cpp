/*
 * Finds, cuts, replaces and quotes stretches of text. Positions exchanged between the functions
 * are 1-based, with 0 for not found, and become 0-based indexes where Qt is called. The two
 * replacing functions share one loop and differ in the search handed to it. The functions that
 * locate words share one scan in which a run of delimiters separates once, whereas fields are
 * split at each delimiter.
 */
#include "platform/util/strutils.h"

namespace util {

namespace {

QString substitui(const QString& texto, const QString& busca, const QString& novo,
                  int (*posicao)(const QString&, const QString&, int))
{
    if (busca.isEmpty())
        return texto;
    QString resultado;
    int inicio = 1;
    // The search resumes behind the match in the original text, so inserted text is not searched
    // again and the loop ends even when novo contains busca: replacing "aa" by "b" in "aaa" gives
    // "ba".
    for (int p = posicao(busca, texto, inicio); p > 0; p = posicao(busca, texto, inicio)) {
        resultado += texto.mid(inicio - 1, p - inicio) + novo;
        inicio = p + int(busca.size());
    }
    return resultado + texto.mid(inicio - 1);
}

// Start (1-based) and length of the n-th word, or {0, 0}.
std::pair<int, int> localizaPalavra(int n, const QString& texto, const Delimitadores& delimitadores)
{
    // In "  ab cd" the second word gives {6, 2}. An n below 1 matches no count and ends in {0, 0}.
    int contagem = 0;
    int i = 0;
    const int tamanho = int(texto.size());
    while (i < tamanho) {
        while (i < tamanho && delimitadores.contains(texto.at(i)))
            ++i;
        if (i >= tamanho)
            break;
        const int inicio = i;
        while (i < tamanho && !delimitadores.contains(texto.at(i)))
            ++i;
        if (++contagem == n)
            return {inicio + 1, i - inicio};
    }
    return {0, 0};
}

// Upper case one character for one, so that positions stay valid ("ß" stays).
QString maiusculasNoLugar(const QString& texto)
{
    QString resultado = texto;
    for (QChar& c : resultado)
        c = c.toUpper();
    return resultado;
}

} // namespace

QString ExtraiCampo(int n, const QString& texto, const QString& delimitador)
{
    if (n < 0 || delimitador.isEmpty())
        return n == 0 ? texto : QString();
    qsizetype inicio = 0;
    // Fields count from 0, and each round steps over one delimiter. In "a;b;;d" field 3 is "d",
    // while field 2 and the missing field 4 both come back empty.
    for (int i = 0; i < n; ++i) {
        const qsizetype p = texto.indexOf(delimitador, inicio);
        if (p < 0)
            return {};
        inicio = p + delimitador.size();
    }
    const qsizetype fim = texto.indexOf(delimitador, inicio);
    return fim < 0 ? texto.mid(inicio) : texto.mid(inicio, fim - inicio);
}

QString TextoParaChave(int n, const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return {};
    // A positive n fixes the width: longer texts are cut and shorter ones filled with "_", so
    // "Ab-1" with n = 6 gives "AB____". A blank text has already returned an empty key.
    const int tamanho = n > 0 ? n : int(texto.size());
    QString chave;
    chave.reserve(tamanho);
    for (int i = 0; i < tamanho; ++i) {
        const char16_t c = i < texto.size() ? texto.at(i).unicode() : u'\0';
        const char16_t maiuscula = (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
        const bool mantem = maiuscula == u' ' || (maiuscula >= u'A' && maiuscula <= u'Z');
        chave.append(mantem ? QChar(maiuscula) : QChar(u'_'));
    }
    return chave;
}

QString SubstituiTexto(const QString& texto, const QString& busca, const QString& novo)
{
    return substitui(texto, busca, novo, PosicaoAPartirDe);
}

// Replaces each occurrence as SubstituiTexto does, but ignores case in the search; the text
// between matches keeps its own case.
QString SubstituiTudo(const QString& texto, const QString& busca, const QString& novo)
{
    return substitui(texto, busca, novo, PosicaoSemCaixa);
}

int PosicaoAPartirDe(const QString& busca, const QString& texto, int inicio)
{
    if (busca.isEmpty())
        return 0;
    // indexOf gives -1 when nothing is found, which the added 1 turns into 0.
    return int(texto.indexOf(busca, qMax(inicio, 1) - 1)) + 1;
}

int PosicaoSemCaixa(const QString& busca, const QString& texto, int inicio)
{
    return PosicaoAPartirDe(maiusculasNoLugar(busca), maiusculasNoLugar(texto), inicio);
}

QString CopiaIntervalo(const QString& texto, int de, int ate)
{
    // Both ends are included: 2 to 4 of "abcdef" is "bcd". A start below 1 is raised to 1, and mid
    // cuts an end that lies past the text.
    const int inicio = qMax(de, 1);
    if (ate < inicio)
        return {};
    return texto.mid(inicio - 1, ate - inicio + 1);
}

QString IndentaTexto(const QString& texto, int n)
{
    const QString margem = RepeteCaractere(QLatin1Char(' '), n);
    // Only a CR LF pair starts a new indented line; a lone line feed does not.
    return margem + SubstituiTexto(texto, QStringLiteral("\r\n"), QStringLiteral("\r\n") + margem);
}

QString RepeteCaractere(QChar c, int n)
{
    return n < 1 ? QString() : QString(n, c);
}

int ContaPalavras(const QString& texto, const Delimitadores& delimitadores)
{
    int contagem = 0;
    bool naPalavra = false;
    for (const QChar c : texto) {
        const bool delimita = delimitadores.contains(c);
        // A word counts at its first character, so delimiters in a row or at either end add none,
        // in step with localizaPalavra.
        if (!delimita && !naPalavra)
            ++contagem;
        naPalavra = !delimita;
    }
    return contagem;
}

int PosicaoPalavra(int n, const QString& texto, const Delimitadores& delimitadores)
{
    return localizaPalavra(n, texto, delimitadores).first;
}

QString ExtraiPalavra(int n, const QString& texto, const Delimitadores& delimitadores)
{
    return ExtraiPalavraPos(n, texto, delimitadores).palavra;
}

PalavraPos ExtraiPalavraPos(int n, const QString& texto, const Delimitadores& delimitadores)
{
    const auto [inicio, tamanho] = localizaPalavra(n, texto, delimitadores);
    if (inicio == 0)
        return {};
    return {texto.mid(inicio - 1, tamanho), inicio};
}

bool PalavraPresente(const QString& palavra, const QString& texto,
                     const Delimitadores& delimitadores)
{
    // Compares whole words, case included; each lookup scans the text from its start again.
    const int total = ContaPalavras(texto, delimitadores);
    for (int i = 1; i <= total; ++i) {
        if (ExtraiPalavra(i, texto, delimitadores) == palavra)
            return true;
    }
    return false;
}

QString AspasAnsi(const QString& texto, QChar aspa)
{
    QString dobrada = texto;
    // Doubling the inner quotes lets RetiraAspas recover the text: O'x becomes 'O''x'.
    dobrada.replace(aspa, QString(2, aspa));
    return aspa + dobrada + aspa;
}

QString RetiraAspas(const QString& texto, QChar aspa)
{
    if (!texto.startsWith(aspa))
        return texto;
    QString resultado;
    for (qsizetype i = 1; i < texto.size(); ++i) {
        if (texto.at(i) == aspa) {
            if (i + 1 < texto.size() && texto.at(i + 1) == aspa) {
                resultado.append(aspa);
                ++i;
                continue;
            }
            // A single quote closes the text and what follows is dropped: 'a''b'c gives a'b.
            // Without a closing quote the text is taken to its end.
            break;
        }
        resultado.append(texto.at(i));
    }
    return resultado;
}

} // namespace util
