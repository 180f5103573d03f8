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

// Reads the dataset again with the parameters it holds now. A browsing
// dataset is read in place, so its controls load once, not emptied by a
// close and filled again by the open; the caller then picks the current row.
inline void releParametros(db::DataSet& q)
{
    if (q.isActive() && q.state() == db::DataSetState::Browse && !q.updatesPending()) {
        q.refresh();
        return;
    }
    q.close();
    q.open();
}

} // namespace alunos
