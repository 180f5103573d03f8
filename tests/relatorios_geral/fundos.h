#pragma once

// The fill of every shaded line of a report, in page order.

#include "platform/report/pagemodel.h"

#include <QColor>
#include <QList>

namespace fundostest {

inline QList<QColor> fundos(const report::Document& doc)
{
    QList<QColor> f;
    for (const report::Page& p : doc.pages)
        for (const report::Item& i : p.items)
            if (i.name == QLatin1String("QRShapeFundo"))
                f << i.fill;
    return f;
}

} // namespace fundostest
