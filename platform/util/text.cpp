/*
 * Splits each letter into its base and combining marks, drops the non-spacing marks and composes
 * what is left again.
 */
#include "platform/util/text.h"

namespace util {

QString removeAccents(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    }
    return out.normalized(QString::NormalizationForm_C);
}

} // namespace util
