#pragma once

#include "platform/db/field.h"

#include <QString>

namespace credenciamento {

// A column of a list this folder builds in code: shown when it has a label.
inline db::FieldDef campo(const QString& nome, db::FieldType tipo, const QString& rotulo = {})
{
    db::FieldDef f;
    f.name = nome;
    f.type = tipo;
    f.displayLabel = rotulo;
    f.visible = !rotulo.isEmpty();
    return f;
}

} // namespace credenciamento
