#pragma once

// Boxes bound to a field, and typing into them as a person does.

#include "platform/ui/datasource.h"

#include <QLineEdit>
#include <QTest>

namespace fusotest {

template <typename Caixa> void liga(Caixa& caixa, ui::DataSource& fonte, const char* campo)
{
    caixa.setDataSource(&fonte);
    caixa.setDataField(QLatin1String(campo));
}

// The box's text replaced by what is typed, ended with Return.
inline void digita(QLineEdit& caixa, const QString& texto)
{
    caixa.selectAll();
    QTest::keyClick(&caixa, Qt::Key_Backspace);
    QTest::keyClicks(&caixa, texto);
    QTest::keyClick(&caixa, Qt::Key_Return);
}

} // namespace fusotest
