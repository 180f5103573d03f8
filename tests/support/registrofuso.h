#pragma once

// The lines the installation's zone writes to the log (trelmo.schema.fuso).

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testsupport {

// What the collecting ZoneLog has gathered so far.
inline QStringList& logged()
{
    static QStringList lines;
    return lines;
}

// Desks of one process log from their own threads.
inline QMutex& loggedLock()
{
    static QMutex m;
    return m;
}

// Collects the zone's log lines while it lives.
struct ZoneLog
{
    ZoneLog()
    {
        logged().clear();
        previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext& context, const QString& m) {
                if (context.category && QByteArray(context.category) == "trelmo.schema.fuso") {
                    QMutexLocker locker(&loggedLock());
                    logged().append(m);
                }
            });
    }
    ~ZoneLog() { qInstallMessageHandler(previous); }
    ZoneLog(const ZoneLog&) = delete;
    ZoneLog& operator=(const ZoneLog&) = delete;
    QtMessageHandler previous;
};

} // namespace testsupport
