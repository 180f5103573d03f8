#include "platform/util/walltime.h"

#include <QMutex>
#include <clocale>
#include <ctime>

namespace util {

namespace {

struct Zones
{
    QMutex lock;
    bool held = false;
    QTimeZone desk = QTimeZone::systemTimeZone();
    QTimeZone office = desk;
    std::optional<QByteArray> tz;
};

Zones& zones()
{
    static Zones z;
    return z;
}

template <typename T> T read(T Zones::*member)
{
    Zones& z = zones();
    QMutexLocker locker(&z.lock);
    return z.*member;
}

} // namespace

void holdWallTimes()
{
    Zones& z = zones();
    QMutexLocker locker(&z.lock);
    if (z.held)
        return;
    if (qEnvironmentVariableIsSet("TZ"))
        z.tz = qgetenv("TZ");
    z.desk = QTimeZone::systemTimeZone();
    if (!z.desk.isValid())
        z.desk = QTimeZone::utc();
    z.office = z.desk;
    qputenv("TZ", "UTC");
    ::tzset();
    // The engines' and the C library's own messages in one language, which
    // the program tells faults apart by (libpq's words under a pt_BR locale
    // are Portuguese). What the person reads is the program's own words.
    std::setlocale(LC_MESSAGES, "C");
    z.held = true;
}

QTimeZone deskZone()
{
    return read(&Zones::desk);
}

QTimeZone officeZone()
{
    return read(&Zones::office);
}

void setOfficeZone(const QTimeZone& zone)
{
    Zones& z = zones();
    QMutexLocker locker(&z.lock);
    z.office = zone.isValid() ? zone : z.desk;
}

bool isZoneName(const QString& name)
{
    // Qt lists offset forms too ("UTC-03:00"); only the bare "UTC" is a name.
    if (name.startsWith(QLatin1String("UTC")) && name.size() > 3)
        return false;
    static const QList<QByteArray> names = QTimeZone::availableTimeZoneIds();
    return names.contains(name.toUtf8());
}

QString zoneNameRefusal(const QString& name, const QString& origin)
{
    return QStringLiteral("O fuso horário \"%1\" %2 não é um nome da base de fusos horários; use "
                          "um nome como America/Sao_Paulo (abreviações como BRT, deslocamentos "
                          "como UTC-3 e localtime não valem).")
        .arg(name, origin);
}

QDateTime wallTimeIn(const QDateTime& instant, const QTimeZone& zone)
{
    if (!instant.isValid())
        return {};
    const QDateTime there = instant.toTimeZone(zone);
    return QDateTime(there.date(), there.time());
}

QDateTime wallNow()
{
    return wallTimeIn(QDateTime::currentDateTimeUtc(), officeZone());
}

std::optional<QByteArray> deskTzVariable()
{
    return read(&Zones::tz);
}

} // namespace util
