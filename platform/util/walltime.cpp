#include "platform/util/walltime.h"

#include <QFile>
#include <QMutex>
#include <QRegularExpression>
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

namespace {

// Where Qt's TZ backend reads a named zone, in its order.
const char* const kZoneFolders[] = {"/usr/share/zoneinfo/", "/usr/lib/zoneinfo/"};

// Whether name is a compiled zone of the database (a file that begins
// "TZif"): a name Qt does not find there it reads as a POSIX rule.
bool isZoneFile(const QString& name)
{
    for (const char* folder : kZoneFolders) {
        QFile f(QLatin1String(folder) + name);
        if (f.open(QIODevice::ReadOnly))
            return f.read(4) == "TZif";
    }
    return false;
}

// The identifiers the zone database gives besides Qt's list: links
// (Brazil/East), Etc/ names (Etc/UTC) and country links (Japan). A name
// of one part without lower case (EST, CET, EST5EDT, PRC, GMT0) is an
// abbreviation or a rule even where the database carries it; so is
// "localtime", and posix/ and right/ are other builds of the same zones.
bool isLinkOrEtcName(const QString& name)
{
    static const QRegularExpression form(
        QStringLiteral("^[A-Za-z][A-Za-z0-9_+-]*(/[A-Za-z0-9_+-]+)*$"));
    if (!form.match(name).hasMatch())
        return false;
    const QString first = name.section(QLatin1Char('/'), 0, 0);
    if (first == QLatin1String("posix") || first == QLatin1String("right"))
        return false;
    if (!name.contains(QLatin1Char('/'))) {
        if (name == QLatin1String("Factory") || name.toUpper() == name || name.toLower() == name)
            return false;
    }
    return isZoneFile(name) && QTimeZone(name.toUtf8()).isValid();
}

} // namespace

bool isZoneName(const QString& name)
{
    // Qt lists offset forms too ("UTC-03:00"); only the bare "UTC" is a name.
    if (name.startsWith(QLatin1String("UTC")) && name.size() > 3)
        return false;
    static const QList<QByteArray> names = QTimeZone::availableTimeZoneIds();
    return names.contains(name.toUtf8()) || isLinkOrEtcName(name);
}

bool sameZone(const QTimeZone& a, const QTimeZone& b)
{
    if (!a.isValid() || !b.isValid())
        return false;
    if (a.id() == b.id())
        return true;
    // The zone database itself makes a zone that agrees with another since
    // 1970 a link to it: two names are one zone where their clocks agree
    // from then on, whether the desk keeps links as symbolic links, hard
    // links or copies.
    const QDateTime from(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime to(QDate(2100, 1, 1), QTime(0, 0), QTimeZone::utc());
    if (a.offsetFromUtc(from) != b.offsetFromUtc(from))
        return false;
    const QTimeZone::OffsetDataList ta = a.transitions(from, to);
    const QTimeZone::OffsetDataList tb = b.transitions(from, to);
    if (ta.size() != tb.size())
        return false;
    for (qsizetype i = 0; i < ta.size(); ++i)
        if (ta[i].atUtc != tb[i].atUtc || ta[i].offsetFromUtc != tb[i].offsetFromUtc)
            return false;
    return a.offsetFromUtc(to) == b.offsetFromUtc(to);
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
