#pragma once

#include <QByteArray>
#include <QString>
#include <QStringConverter>
#include <QStringView>
#include <optional>

namespace extracao {

// The character set of extraction files. Their readers expect Windows-1252
// bytes, so that is the default; the setting may name another one. A
// character the set lacks is written as "?".
class Codificacao
{
public:
    // "windows-1252", "iso-8859-1", "utf-8" or any other name Qt can encode
    // to; throws util::ValidationError for a name it cannot.
    explicit Codificacao(const QString& nome);

    static bool NomeValido(const QString& nome);

    // Appends the bytes of the text.
    void acrescenta(QStringView texto, QByteArray& destino);
    QByteArray codifica(QStringView texto)
    {
        QByteArray b;
        acrescenta(texto, b);
        return b;
    }

private:
    enum class Tipo { Windows1252, Latin1, Utf8, Outra };
    Tipo m_tipo = Tipo::Windows1252;
    std::optional<QStringEncoder> m_encoder;
};

inline const char* const kCodificacaoPadrao = "windows-1252";

// The character set new extraction dialogs take (the settings file's).
QString CodificacaoPadrao();
// Throws util::ValidationError for a name Codificacao refuses.
void DefineCodificacaoPadrao(const QString& nome);

} // namespace extracao
