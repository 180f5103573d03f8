#include "platform/net/ftpclient.h"

#include <QFile>
#include <QUrl>
#include <curl/curl.h>

namespace net {

namespace {

void globalInit()
{
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    Q_UNUSED(done);
}

// A path with a line break or NUL would end the command early and start another.
void checkPath(const QString& path)
{
    for (const QChar c : path)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0)
            throw FtpError(QStringLiteral("Nome de arquivo inválido no servidor FTP."));
}

size_t collectReply(char* data, size_t size, size_t count, void* user)
{
    const QString line = QString::fromUtf8(data, qsizetype(size * count)).trimmed();
    // Replies start with a three-digit code; other header lines are curl's own.
    if (line.size() >= 3 && line.at(0).isDigit() && line.at(1).isDigit() && line.at(2).isDigit())
        *static_cast<QString*>(user) = line;
    return size * count;
}

size_t appendTo(char* data, size_t size, size_t count, void* user)
{
    static_cast<QByteArray*>(user)->append(data, qsizetype(size * count));
    return size * count;
}

// Header lines of size queries and log-ins arrive here too; they are not data.
size_t discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

size_t readFrom(char* buffer, size_t size, size_t count, void* user)
{
    const qint64 n = static_cast<QFile*>(user)->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

int seekIn(void* user, curl_off_t offset, int origin)
{
    if (origin != SEEK_SET)
        return CURL_SEEKFUNC_CANTSEEK;
    return static_cast<QFile*>(user)->seek(offset) ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
}

} // namespace

struct FtpClient::Impl
{
    FtpSettings settings;
    CURL* curl = nullptr;
    QString reply;      // last reply of the server
    QString replyOfRun; // reply seen during the current operation
    char errorText[CURL_ERROR_SIZE] = {};

    QByteArray url(const QString& path) const
    {
        QString host = settings.host;
        if (host.contains(QLatin1Char(':')))
            host = QLatin1Char('[') + host + QLatin1Char(']');
        QByteArray u = "ftp://" + QUrl::toAce(host) + ':' + QByteArray::number(settings.port) + '/';
        QString rest = path;
        // %2F keeps the path absolute instead of relative to the log-in folder.
        if (rest.startsWith(QLatin1Char('/'))) {
            u += "%2F";
            rest.remove(0, 1);
        }
        QList<QByteArray> segments;
        for (const QString& s : rest.split(QLatin1Char('/')))
            segments << QUrl::toPercentEncoding(s);
        return u + segments.join('/');
    }

    // Resets the handle (the connection stays open) to the common options.
    void prepare(const QString& path)
    {
        curl_easy_reset(curl);
        replyOfRun.clear();
        errorText[0] = 0;
        curl_easy_setopt(curl, CURLOPT_URL, url(path).constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(curl, CURLOPT_USERNAME, settings.user.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, settings.password.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_USE_SSL, settings.tls ? CURLUSESSL_ALL : CURLUSESSL_NONE);
        curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, CURLFTPMETHOD_NOCWD);
        curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L); // TYPE I
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(settings.timeoutS));
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(settings.timeoutS));
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(settings.timeoutS));
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collectReply);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &replyOfRun);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    }

    CURLcode perform()
    {
        const CURLcode rc = curl_easy_perform(curl);
        if (!replyOfRun.isEmpty())
            reply = replyOfRun;
        else if (rc != CURLE_OK)
            reply = errorText[0] ? QString::fromUtf8(errorText)
                                 : QString::fromUtf8(curl_easy_strerror(rc));
        return rc;
    }

    QString safeReply() const
    {
        QString r = reply;
        if (!settings.password.isEmpty())
            r.replace(settings.password, QStringLiteral("***"));
        return r;
    }
};

FtpClient::FtpClient(FtpSettings settings) : d(std::make_unique<Impl>())
{
    globalInit();
    d->settings = std::move(settings);
    d->curl = curl_easy_init();
}

FtpClient::~FtpClient()
{
    if (d->curl)
        curl_easy_cleanup(d->curl); // sends QUIT on an open connection
}

bool FtpClient::login()
{
    if (!d->curl)
        return false;
    d->prepare(QString());
    curl_easy_setopt(d->curl, CURLOPT_NOBODY, 1L);
    return d->perform() == CURLE_OK;
}

void FtpClient::upload(const QString& localPath, const QString& remotePath)
{
    checkPath(remotePath);
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        throw FtpError(
            QStringLiteral("Não foi possível ler %1: %2").arg(localPath, file.errorString()));
    d->prepare(remotePath);
    curl_easy_setopt(d->curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(d->curl, CURLOPT_READFUNCTION, readFrom);
    curl_easy_setopt(d->curl, CURLOPT_READDATA, &file);
    curl_easy_setopt(d->curl, CURLOPT_SEEKFUNCTION, seekIn);
    curl_easy_setopt(d->curl, CURLOPT_SEEKDATA, &file);
    curl_easy_setopt(d->curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    curl_easy_setopt(d->curl, CURLOPT_RESUME_FROM_LARGE, curl_off_t(-1));
    if (d->perform() != CURLE_OK)
        throw FtpError(d->safeReply());
    // Resuming trusts the remote size: a different file left under the same
    // name would pass as done, so the result is checked.
    const std::optional<qint64> stored = size(remotePath);
    if (stored != file.size())
        throw FtpError(QStringLiteral("O servidor guardou %1 bytes de %2 (%3).")
                           .arg(stored.value_or(0))
                           .arg(file.size())
                           .arg(remotePath));
}

std::optional<qint64> FtpClient::size(const QString& remotePath)
{
    checkPath(remotePath);
    d->prepare(remotePath);
    curl_easy_setopt(d->curl, CURLOPT_NOBODY, 1L);
    if (d->perform() != CURLE_OK)
        return std::nullopt;
    curl_off_t n = -1;
    if (curl_easy_getinfo(d->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &n) != CURLE_OK || n < 0)
        return std::nullopt;
    return qint64(n);
}

QByteArray FtpClient::download(const QString& remotePath)
{
    checkPath(remotePath);
    QByteArray data;
    d->prepare(remotePath);
    curl_easy_setopt(d->curl, CURLOPT_WRITEFUNCTION, appendTo);
    curl_easy_setopt(d->curl, CURLOPT_WRITEDATA, &data);
    if (d->perform() != CURLE_OK)
        throw FtpError(d->safeReply());
    return data;
}

bool FtpClient::remove(const QString& remotePath)
{
    checkPath(remotePath);
    d->prepare(QString());
    curl_slist* commands = curl_slist_append(nullptr, ("DELE " + remotePath.toUtf8()).constData());
    curl_easy_setopt(d->curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(d->curl, CURLOPT_QUOTE, commands);
    const bool ok = d->perform() == CURLE_OK;
    curl_slist_free_all(commands);
    return ok;
}

QString FtpClient::lastReply() const
{
    return d->safeReply();
}

} // namespace net
