#pragma once

#include "platform/report/report.h"

#include <QPicture>
#include <QSizeF>

namespace report {

// Vector pictures recorded at kPictureUnitsPerMm, sized to the control (mm).
QPicture barcodePicture(int symbology, const QString& data, const QSizeF& size,
                        bool humanReadable = true);
QPicture chartPicture(const ChartData& data, const QSizeF& size);

} // namespace report
