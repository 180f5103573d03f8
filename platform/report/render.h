#pragma once

#include "platform/report/pagemodel.h"

#include <QImage>

class QPainter;

namespace report {

// Draws a page with pixelsPerMm device pixels per millimetre, from the painter's origin.
void drawPage(QPainter& painter, const Page& page, double pixelsPerMm);
// The page as a white picture at the given resolution.
QImage pageImage(const Page& page, double dotsPerInch);

} // namespace report
