#pragma once

// Small builders of the selection windows made in code: a named widget and
// a date box typed dd/mm/yyyy.

#include <QLineEdit>
#include <QString>

namespace reldocentes {

template <class T> T* comNome(T* w, const char* nome)
{
    w->setObjectName(QLatin1String(nome));
    return w;
}

inline QLineEdit* caixaDataSelecao(QWidget* pai, const char* nome, bool habilitada)
{
    auto* e = comNome(new QLineEdit(pai), nome);
    e->setInputMask(QStringLiteral("99/99/9999"));
    e->setEnabled(habilitada);
    e->setMaximumWidth(100);
    return e;
}

} // namespace reldocentes
