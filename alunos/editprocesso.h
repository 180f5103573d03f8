#pragma once

#include "platform/ui/dbwidgets.h"

namespace alunos {

// An administrative process number typed through its mask
// ("99999.999999/99-99") and kept as its digits alone.
class DBEditProcesso : public ui::DBEdit
{
    Q_OBJECT

public:
    using ui::DBEdit::DBEdit;

    static QString Digitos(const QString& texto)
    {
        QString d;
        for (const QChar c : texto)
            if (c.isDigit())
                d += c;
        return d;
    }

protected:
    QVariant valueOf(const QString& text, const db::Field& field) const override
    {
        const QString d = Digitos(text);
        return d.isEmpty() ? ui::DBEdit::valueOf(QString(), field) : QVariant(d);
    }
};

} // namespace alunos
