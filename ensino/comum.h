#pragma once

#include "platform/db/field.h"
#include "platform/util/utf8.h"

#include <QString>

// What the teaching windows' sources share.
namespace ensino {

// The key columns of a class.
inline const QString kAtividade = QStringLiteral("CodAtividadeEnsino");
inline const QString kTurma = QStringLiteral("CodTurma");
inline const QString kSeq = QStringLiteral("NrSeqTurma");

inline const QString kCodPessoa = QStringLiteral("CodPessoa");

// The values of a yes/no flag column.
inline const QString kSim = QStringLiteral("S");
inline const QString kNao = QStringLiteral("N");

// The line break of the messages.
inline const QString kCrLf = QStringLiteral("\r\n");

using util::u8;

// A list column of the given type, shown under its title unless hidden.
inline db::FieldDef coluna(const char* nome, const char* titulo, int largura, db::FieldType tipo,
                           bool visivel = true)
{
    db::FieldDef f;
    f.name = QLatin1String(nome);
    f.displayLabel = u8(titulo);
    f.displayWidth = largura;
    f.type = tipo;
    f.visible = visivel;
    return f;
}

} // namespace ensino
