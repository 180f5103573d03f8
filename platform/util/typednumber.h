#pragma once

#include <QString>
#include <QStringView>

namespace util {

// A number as the office types it: ',' is the decimal mark and '.' groups
// thousands ("1.500" is 1500, "1.500,50" is 1500.5, "12.345.678,9"). A '.'
// that cannot group thousands ("12.5", "0.75", "1.5") is the decimal mark.
// Stored values and the program's own texts are not read here.
struct TypedNumber
{
    enum class Outcome {
        Blank,     // nothing typed
        Number,    // canonical holds it
        Ambiguous, // "1.500" in a box of three decimals: a thousand, or one and a half
        Invalid,   // not a number
    };
    Outcome outcome = Outcome::Invalid;
    // The number with '.' as its decimal mark and no grouping: "-1500.5".
    QString canonical;
};

// decimals: how many decimals the box holds (-1 when it does not say). In a
// box of three decimals a single '.' before exactly three digits could be
// either mark, and is not guessed.
TypedNumber readTypedNumber(QStringView text, int decimals = -1);

// The refusal of what was typed, in the field's words, naming the text.
QString typedNumberRefusal(const TypedNumber& number, const QString& typed,
                           const QString& fieldLabel);

// What a box holds read as a number (number: the box's text without a
// format's prefix and suffix; typed: as the person typed it): the canonical
// form, empty when blank. Anything else, and a fraction where only a whole
// number fits, is the person's mistake: util::ValidationError, a warning in
// the field's words naming the text typed.
QString typedNumberOrRefusal(QStringView number, const QString& typed, int decimals,
                             const QString& fieldLabel, bool whole = false);

} // namespace util
