#pragma once

#include <QString>

class QLineEdit;

namespace db {
struct FieldDef;
}

namespace frame {

// The masks of process numbers. In a Qt mask 0 is an optional digit and 9 a
// required one: the course's number may stay incomplete, an edition's not.
inline const QString kMascaraNrProcesso = QStringLiteral("00000.000000/00-00;_");
inline const QString kMascaraCodProcesso = QStringLiteral("99999.999999/99-99;_");

// The field is typed through the mask and keeps only the digits; a place left
// blank before a typed digit is refused, as the digits would move.
void MascaraProcesso(db::FieldDef& campo, const QString& mascara);

// Entering the edit while it holds only the prefix puts the caret after the
// prefix and the separator that follows it, where the rest is typed.
void CursorAposPrefixo(QLineEdit* edit, const QString& prefixo);

} // namespace frame
