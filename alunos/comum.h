#pragma once

#include "platform/db/dataset.h"
#include "platform/ui/messages.h"

#include <QString>

// What the student windows' sources share.
namespace alunos {

// The windows' texts, written in UTF-8 in the sources.
inline QString t(const char* texto)
{
    return QString::fromUtf8(texto);
}

inline ui::MessageService& msg()
{
    return ui::MessageService::instance();
}

// The caption of the program's boxes.
inline const QString kTituloSistema = QStringLiteral("Sistema Trelmo");

inline bool editando(const db::DataSet& q)
{
    return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert;
}

} // namespace alunos
