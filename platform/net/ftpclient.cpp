#include "platform/net/ftpclient.h"

#include "platform/net/curlinit.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QUrl>
#include <curl/curl.h>

namespace net {

namespace {

using Kind = FtpError::Kind;

// Clearing up after a failure must not keep the caller for another full deadline.
constexpr int kCleanupTimeoutS = 10;
// The longest part of a server's reply a message shows.
constexpr qsizetype kReplyShown = 300;

// A path with a line break or NUL would end the command early and start another.
void checkPath(const QString& path)
{
    for (const QChar c : path)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0)
            throw FtpError(QStringLiteral("Nome de arquivo inválido no servidor FTP."));
}

// Beside the final name, so that the rename stays within one folder, and
// unique, so that two desks sending the same name do not write into one file.
QString temporaryName(const QString& remotePath)
{
    return remotePath + QLatin1Char('.') +
           QString::number(QRandomGenerator::global()->generate64(), 36) +
           QStringLiteral(".parcial");
}

// The transfer under way, as curl's callbacks see it.
struct Transfer
{
    FtpClient::Progress progress;
    bool uploading = false;
    QIODevice* sink = nullptr;
    qint64 expected = 0; // bytes announced, for a download
    qint64 received = 0;
    bool stopped = false; // the progress callback said stop
    bool tooLong = false; // more bytes than announced
    QString sinkError;    // the local write failed
};

} // namespace

// One easy handle kept across operations, so that its connection is reused.
struct FtpClient::Impl
{
    FtpSettings settings;
    CURL* curl = nullptr;
    QString reply;         // last reply of the server
    QString replyOfRun;    // reply seen during the current operation
    bool answered = false; // the server has replied at least once
    char errorText[CURL_ERROR_SIZE] = {};
    FtpClient::Progress progress;
    Transfer transfer;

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

    static size_t collectReply(char* data, size_t size, size_t count, void* user)
    {
        auto* self = static_cast<Impl*>(user);
        const QString line = QString::fromUtf8(data, qsizetype(size * count)).trimmed();
        // Replies start with a three-digit code; other header lines are curl's own.
        if (line.size() >= 3 && line.at(0).isDigit() && line.at(1).isDigit() &&
            line.at(2).isDigit()) {
            self->replyOfRun = line;
            self->answered = true;
        }
        return size * count;
    }

    // Header lines of size queries and log-ins arrive here too; they are not data.
    static size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

    static size_t writeTo(char* data, size_t size, size_t count, void* user)
    {
        Transfer& t = static_cast<Impl*>(user)->transfer;
        const qint64 n = qint64(size * count);
        // Cut as soon as the file outgrows its announced size: a lying server
        // cannot fill the disk.
        if (t.received + n > t.expected) {
            t.tooLong = true;
            return 0;
        }
        if (t.sink->write(data, n) != n) {
            t.sinkError = t.sink->errorString();
            return 0;
        }
        t.received += n;
        return size * count;
    }

    static size_t readFrom(char* buffer, size_t size, size_t count, void* user)
    {
        const qint64 n = static_cast<QIODevice*>(user)->read(buffer, qint64(size * count));
        return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
    }

    static int seekIn(void* user, curl_off_t offset, int origin)
    {
        if (origin != SEEK_SET)
            return CURL_SEEKFUNC_CANTSEEK;
        return static_cast<QIODevice*>(user)->seek(offset) ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
    }

    static int onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                          curl_off_t ulNow)
    {
        Transfer& t = static_cast<Impl*>(user)->transfer;
        const qint64 done = t.uploading ? ulNow : dlNow;
        const qint64 total = t.uploading ? ulTotal : (dlTotal > 0 ? dlTotal : t.expected);
        if (t.progress && !t.progress(done, total)) {
            t.stopped = true;
            return 1;
        }
        return 0;
    }

    // Resets the handle (the connection stays open) to the common options.
    void prepare(const QString& path, int timeoutS)
    {
        curl_easy_reset(curl);
        replyOfRun.clear();
        errorText[0] = 0;
        transfer = Transfer();
        curl_easy_setopt(curl, CURLOPT_URL, url(path).constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(curl, CURLOPT_USERNAME, settings.user.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, settings.password.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_USE_SSL, settings.tls ? CURLUSESSL_ALL : CURLUSESSL_NONE);
        curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, CURLFTPMETHOD_NOCWD);
        curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L); // TYPE I
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // One deadline for the whole operation: a server that trickles a byte
        // now and then must not hold the caller beyond it.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(timeoutS));
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(timeoutS));
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(timeoutS));
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collectReply);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    }
    void prepare(const QString& path) { prepare(path, settings.timeoutS); }

    // Reports the bytes of the coming transfer to the caller's progress.
    void watchTransfer(bool uploading)
    {
        transfer.progress = progress;
        transfer.uploading = uploading;
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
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

    // The reply as a person reads it in a message: never the password, no
    // control characters, and no longer than a line or two.
    QString safeReply() const
    {
        QString r = reply;
        if (!settings.password.isEmpty())
            r.replace(settings.password, QStringLiteral("***"));
        for (QChar& c : r)
            if (c.category() == QChar::Other_Control)
                c = QLatin1Char(' ');
        r = r.simplified();
        if (r.size() > kReplyShown)
            r = r.left(kReplyShown - (r.at(kReplyShown - 1).isHighSurrogate() ? 1 : 0)) +
                QChar(0x2026);
        return r;
    }

    // What the failed operation amounts to, for the caller to word.
    FtpError failure(CURLcode rc) const
    {
        switch (rc) {
        case CURLE_LOGIN_DENIED:
            return FtpError(Kind::Login, safeReply());
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_GOT_NOTHING:
            return FtpError(Kind::Connect, safeReply());
        case CURLE_OPERATION_TIMEDOUT:
            if (!answered)
                return FtpError(Kind::Connect, safeReply());
            return FtpError(
                Kind::Timeout,
                QStringLiteral("A operação não terminou em %1 segundos.").arg(settings.timeoutS));
        case CURLE_ABORTED_BY_CALLBACK:
            if (transfer.stopped)
                return FtpError(Kind::Stopped, QStringLiteral("Transferência interrompida."));
            break;
        case CURLE_WRITE_ERROR:
            if (transfer.tooLong)
                return tooLong();
            if (!transfer.sinkError.isNull())
                return FtpError(Kind::Local, QStringLiteral("Não foi possível gravar o arquivo: %1")
                                                 .arg(transfer.sinkError));
            break;
        case CURLE_READ_ERROR:
            return FtpError(Kind::Local,
                            QStringLiteral("Não foi possível ler o arquivo: %1").arg(safeReply()));
        case CURLE_PARTIAL_FILE:
            // curl reads no further than the size the server announced, and
            // the server then complains that the rest was not taken.
            if (!transfer.uploading && transfer.received == transfer.expected)
                return tooLong();
            if (!transfer.uploading)
                return tooShort();
            return FtpError(Kind::Incomplete, safeReply());
        default:
            break;
        }
        return FtpError(Kind::Refused, safeReply());
    }

    FtpError tooLong() const
    {
        return FtpError(
            Kind::Incomplete,
            QStringLiteral("O servidor anunciou %1 bytes e enviou mais.").arg(transfer.expected));
    }
    FtpError tooShort() const
    {
        return FtpError(Kind::Incomplete,
                        QStringLiteral("O servidor anunciou %1 bytes e enviou %2.")
                            .arg(transfer.expected)
                            .arg(transfer.received));
    }

    // Runs commands on the control connection; false when one is refused.
    bool command(const QList<QByteArray>& lines, int timeoutS)
    {
        prepare(QString(), timeoutS);
        curl_slist* commands = nullptr;
        for (const QByteArray& line : lines)
            commands = curl_slist_append(commands, line.constData());
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_QUOTE, commands);
        const CURLcode rc = perform();
        curl_slist_free_all(commands);
        return rc == CURLE_OK;
    }
};

FtpClient::FtpClient(FtpSettings settings) : d(std::make_unique<Impl>())
{
    detail::curlGlobalInit();
    d->settings = std::move(settings);
    d->curl = curl_easy_init();
}

FtpClient::~FtpClient()
{
    if (d->curl)
        curl_easy_cleanup(d->curl); // sends QUIT on an open connection
}

void FtpClient::setProgress(Progress progress)
{
    d->progress = std::move(progress);
}

void FtpClient::login()
{
    if (!d->curl)
        throw FtpError(Kind::Local, QStringLiteral("Não foi possível iniciar a sessão FTP."));
    d->prepare(QString());
    curl_easy_setopt(d->curl, CURLOPT_NOBODY, 1L);
    const CURLcode rc = d->perform();
    if (rc != CURLE_OK)
        throw d->failure(rc);
}

void FtpClient::upload(const QString& localPath, const QString& remotePath)
{
    checkPath(remotePath);
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        throw FtpError(
            Kind::Local,
            QStringLiteral("Não foi possível ler %1: %2").arg(localPath, file.errorString()));
    uploadFrom(file, file.size(), remotePath);
}

void FtpClient::upload(const QByteArray& data, const QString& remotePath)
{
    checkPath(remotePath);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    uploadFrom(buffer, data.size(), remotePath);
}

void FtpClient::uploadFrom(QIODevice& source, qint64 bytes, const QString& remotePath)
{
    // Never resumed: a file left under the name may be another document.
    const QString partial = temporaryName(remotePath);
    d->prepare(partial);
    curl_easy_setopt(d->curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(d->curl, CURLOPT_READFUNCTION, Impl::readFrom);
    curl_easy_setopt(d->curl, CURLOPT_READDATA, &source);
    curl_easy_setopt(d->curl, CURLOPT_SEEKFUNCTION, Impl::seekIn);
    curl_easy_setopt(d->curl, CURLOPT_SEEKDATA, &source);
    curl_easy_setopt(d->curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(bytes));
    d->watchTransfer(true);
    // Every byte under the temporary name before the old file is replaced,
    // and under the final name after the rename.
    const auto checkStored = [&](const QString& path) {
        const std::optional<qint64> stored = size(path);
        if (stored != bytes)
            throw FtpError(Kind::Incomplete,
                           QStringLiteral("O servidor guardou %1 bytes de %2 (%3).")
                               .arg(stored.value_or(0))
                               .arg(bytes)
                               .arg(remotePath));
    };
    bool renameSent = false;
    try {
        const CURLcode rc = d->perform();
        if (rc != CURLE_OK)
            throw d->failure(rc);
        checkStored(partial);
        renameSent = true;
        if (!rename(partial, remotePath))
            throw FtpError(Kind::Refused, d->safeReply());
    } catch (const FtpError&) {
        if (renameSent)
            removeUnrenamedCopy(partial, remotePath, bytes);
        else
            d->command({"DELE " + partial.toUtf8()}, qMin(d->settings.timeoutS, kCleanupTimeoutS));
        throw;
    }
    checkStored(remotePath);
}

// A rename refused or left unanswered: the copy just sent is under the
// temporary name, or under the final name when the server renamed it and the
// answer was lost; either way no caller will name it. The final name is
// removed only when the server says the temporary one is gone, so that an
// older file of that name is not taken for the copy.
void FtpClient::removeUnrenamedCopy(const QString& partial, const QString& remotePath, qint64 bytes)
{
    const int saved = d->settings.timeoutS;
    d->settings.timeoutS = qMin(saved, kCleanupTimeoutS);
    try {
        if (size(partial))
            d->command({"DELE " + partial.toUtf8()}, d->settings.timeoutS);
        else if (size(remotePath) == bytes)
            d->command({"DELE " + remotePath.toUtf8()}, d->settings.timeoutS);
    } catch (const FtpError&) {
        // The server cannot be asked: the failure being reported says enough.
    }
    d->settings.timeoutS = saved;
}

std::optional<qint64> FtpClient::size(const QString& remotePath)
{
    checkPath(remotePath);
    d->prepare(remotePath);
    curl_easy_setopt(d->curl, CURLOPT_NOBODY, 1L);
    const CURLcode rc = d->perform();
    if (rc == CURLE_REMOTE_FILE_NOT_FOUND)
        return std::nullopt;
    if (rc != CURLE_OK)
        throw d->failure(rc);
    curl_off_t n = -1;
    if (curl_easy_getinfo(d->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &n) != CURLE_OK || n < 0)
        return std::nullopt;
    return qint64(n);
}

void FtpClient::download(const QString& remotePath, QIODevice& to, qint64 expectedSize)
{
    checkPath(remotePath);
    d->prepare(remotePath);
    curl_easy_setopt(d->curl, CURLOPT_WRITEFUNCTION, Impl::writeTo);
    curl_easy_setopt(d->curl, CURLOPT_WRITEDATA, d.get());
    // Read until the server ends the data connection, not only the size it
    // announced: bytes beyond it are seen (and refused) instead of dropped
    // unread while the transfer reports success.
    curl_easy_setopt(d->curl, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    d->watchTransfer(false);
    d->transfer.sink = &to;
    d->transfer.expected = expectedSize;
    const CURLcode rc = d->perform();
    if (rc != CURLE_OK)
        throw d->failure(rc);
    if (d->transfer.received != expectedSize)
        throw d->tooShort();
}

bool FtpClient::remove(const QString& remotePath)
{
    checkPath(remotePath);
    return d->command({"DELE " + remotePath.toUtf8()}, d->settings.timeoutS);
}

bool FtpClient::rename(const QString& fromPath, const QString& toPath)
{
    checkPath(fromPath);
    checkPath(toPath);
    return d->command({"RNFR " + fromPath.toUtf8(), "RNTO " + toPath.toUtf8()},
                      d->settings.timeoutS);
}

QString FtpClient::lastReply() const
{
    return d->safeReply();
}

QString FtpClient::serverAddress() const
{
    char* ip = nullptr;
    if (!d->curl || curl_easy_getinfo(d->curl, CURLINFO_PRIMARY_IP, &ip) != CURLE_OK || !ip)
        return QString();
    return QString::fromLatin1(ip);
}

} // namespace net
