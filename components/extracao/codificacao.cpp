/*
 * Turns UTF-16 text into the bytes of a named character set and holds the default set's name. The
 * constructor resolves the name once, and acrescenta then appends each piece of text by the route
 * chosen. Windows-1252 and Latin-1 are converted here, with '?' for what they lack; UTF-8 and
 * other sets go through Qt.
 */
#include "components/extracao/codificacao.h"

#include "platform/util/validationerror.h"

namespace extracao {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; zero where the set has no character.
constexpr char16_t kAlto1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// U+20AC is entry 0 and gives 0x80; U+0153 is entry 28 and gives 0x9C. U+0081 is not in the table
// and gives '?'.
char byte1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (kAlto1252[i] == c && c != 0)
            return char(0x80 + i);
    return '?';
}

QString normaliza(const QString& nome)
{
    return nome.trimmed().toLower().remove(QLatin1Char('_'));
}

QString& padrao()
{
    static QString nome = QLatin1String(kCodificacaoPadrao);
    return nome;
}

} // namespace

Codificacao::Codificacao(const QString& nome)
{
    const QString n = normaliza(nome);
    if (n == QLatin1String("windows-1252") || n == QLatin1String("cp1252")) {
        m_tipo = Tipo::Windows1252;
    } else if (n == QLatin1String("iso-8859-1") || n == QLatin1String("latin1")) {
        m_tipo = Tipo::Latin1;
    } else if (n == QLatin1String("utf-8") || n == QLatin1String("utf8")) {
        m_tipo = Tipo::Utf8;
    } else {
        m_tipo = Tipo::Outra;
        // Stateless: nothing is carried from one call to the next, so each piece of text is
        // encoded by itself.
        m_encoder.emplace(nome.trimmed().toLatin1().constData(), QStringConverter::Flag::Stateless);
        if (nome.trimmed().isEmpty() || !m_encoder->isValid())
            throw util::ValidationError(
                QStringLiteral("Codificação de caracteres desconhecida: \"%1\".").arg(nome));
    }
}

bool Codificacao::NomeValido(const QString& nome)
{
    try {
        Codificacao c(nome);
        return true;
    } catch (const util::ValidationError&) {
        return false;
    }
}

void Codificacao::acrescenta(QStringView texto, QByteArray& destino)
{
    switch (m_tipo) {
    case Tipo::Utf8:
        destino.append(texto.toUtf8());
        return;
    case Tipo::Outra:
        destino.append(QByteArray((*m_encoder)(texto)));
        return;
    case Tipo::Windows1252:
    case Tipo::Latin1:
        break;
    }
    // Reserves one byte per UTF-16 unit, the most these sets can need, after what destino already
    // holds. A surrogate pair takes two units but writes one byte, so the final resize cuts the
    // excess: four units with one pair leave three bytes.
    const qsizetype inicio = destino.size();
    destino.resize(inicio + texto.size());
    char* out = destino.data() + inicio;
    const bool w1252 = m_tipo == Tipo::Windows1252;
    const char16_t* in = texto.utf16();
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            *out++ = char(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            *out++ = '?'; // one mark for the whole character
            ++i;
        } else if (w1252) {
            *out++ = byte1252(c);
        } else {
            *out++ = c <= 0xFF ? char(c) : '?';
        }
    }
    destino.resize(out - destino.constData());
}

QString CodificacaoPadrao()
{
    return padrao();
}

// Building the object is the check: an unknown name throws ValidationError before the assignment,
// and the previous default stays.
void DefineCodificacaoPadrao(const QString& nome)
{
    Codificacao verifica(nome);
    padrao() = nome.trimmed();
}

} // namespace extracao
