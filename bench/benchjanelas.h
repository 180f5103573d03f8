#pragma once

// The start of a benchmark that opens windows: an offscreen application in
// the program's locale, then the run on each engine.
#include "bench/benchengines.h"

#include <QApplication>
#include <QLocale>

namespace bench {

inline int runWindowsOnEngines(int argc, char** argv, const char* program,
                               const std::function<void(const QSqlDatabase&)>& run)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return runOnEngines(program, run);
}

} // namespace bench
