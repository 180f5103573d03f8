#pragma once

#include <QChar>
#include <QString>

namespace util {

// Normalises a typed name before it is stored: trimmed, one blank between
// words, accents typed as ` or ´ made apostrophes, and the case set by caixa:
// 'A' all upper case, 'P' a Portuguese proper name (connectives lower case,
// roman numerals upper case), anything else as typed. verificacao is always
// 'A' (no character-set check). Throws ValidationError naming the field
// (legenda) for a doubled apostrophe or dot in a word, fewer than
// minimoPalavras words, or stray one-letter words.
QString AcertaTexto(const QString& texto, QChar verificacao, QChar caixa, int minimoPalavras,
                    const QString& legenda);

} // namespace util
