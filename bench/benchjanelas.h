#pragma once

// The start of a benchmark that opens windows: an offscreen application in
// the program's locale, then the run on each engine.
#include "bench/benchengines.h"
#include "platform/ui/messages.h"
#include "platform/util/walltime.h"

#include <QApplication>
#include <QLocale>
#include <stdexcept>

namespace bench {

// No box may wait for a person during the measurement.
class SemCaixas : public ui::MessageService
{
protected:
    Button present(ui::MessageKind, const QString&, const QString& text, Buttons) override
    {
        throw std::runtime_error("unexpected box: " + text.toStdString());
    }
};

// What the event loop does once a handler has returned: the posted events,
// the paints, and the deletions left for then (a closed search window).
inline void ocioso()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline int runWindowsOnEngines(int argc, char** argv, const char* program,
                               const std::function<void(const QSqlDatabase&)>& run)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    util::holdWallTimes();
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return runOnEngines(program, run);
}

} // namespace bench
