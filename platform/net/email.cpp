/*
 * Builds a plain-text message and sends it to an SMTP server through libcurl. EnviaEmail checks
 * the recipients and the host, has composeEmail build the whole message in memory, and then lets
 * libcurl pull it piece by piece through readMessage. Addresses are used twice: the headers keep
 * the names typed with them, while the server gets only the bare address in angle brackets. Line
 * breaks are cut from header values on both routes, so that a value cannot add a header. A normal
 * return means libcurl reported success; a failed transfer is thrown as an EmailError worded for
 * the user.
 */
#include "platform/net/email.h"

#include "platform/net/curlinit.h"
#include "platform/util/walltime.h"

#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <curl/curl.h>

namespace net {

namespace {

// A header value on one line: a CR or LF would end the header and start another.
QString oneLine(QString value)
{
    value.remove(QLatin1Char('\r'));
    value.remove(QLatin1Char('\n'));
    return value;
}

// RFC 2047: "=?UTF-8?B?...?=" words of at most 75 characters, folded onto
// lines of their own; a character is never split between two words.
QByteArray encodedWord(const QString& text)
{
    // 52 characters of base64: the first word still fits beside "Subject: " on
    // a line of 78.
    constexpr int kMaxBytes = 39;
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is converted as one unit; its halves converted alone would not give the
        // character's UTF-8.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray c = text.mid(i, n).toUtf8();
        // Tested before adding, so a word may end short: twenty two-byte letters make one word of
        // 38 bytes and one of 2. A full 39 bytes become 52 characters of base64, 64 with the 12 of
        // the frame, and 73 after "Subject: ".
        if (chunk.size() + c.size() > kMaxBytes) {
            words << chunk;
            chunk.clear();
        }
        chunk += c;
        i += n;
    }
    // An empty text still yields one, empty, word.
    if (!chunk.isEmpty() || words.isEmpty())
        words << chunk;
    QList<QByteArray> encoded;
    for (const QByteArray& w : words)
        encoded << "=?UTF-8?B?" + w.toBase64() + "?=";
    // The space marks a continuation line. Mail readers drop the white space between neighbouring
    // encoded words, so the text joins up again without a gap.
    return encoded.join("\r\n ");
}

// The message and how much of it libcurl has taken. libcurl holds a bare pointer to it, so it must
// outlive the transfer.
struct Upload
{
    QByteArray data;
    qsizetype sent = 0;
};

size_t readMessage(char* buffer, size_t size, size_t count, void* user)
{
    auto* u = static_cast<Upload*>(user);
    // Gives what fits or what is left, whichever is less: 2500 bytes through a buffer of 1000 go
    // as 1000, 1000 and 500. After that n is 0, which tells libcurl the data has ended.
    const qsizetype n = std::min<qsizetype>(qsizetype(size * count), u->data.size() - u->sent);
    memcpy(buffer, u->data.constData() + u->sent, size_t(n));
    u->sent += n;
    return size_t(n);
}

// Owns the handle and the recipient list, and frees both however EnviaEmail ends, its throws
// included. It must not be copied, or both would be freed twice.
struct CurlHandle
{
    CURL* curl = curl_easy_init();
    curl_slist* recipients = nullptr;
    ~CurlHandle()
    {
        curl_slist_free_all(recipients);
        if (curl)
            curl_easy_cleanup(curl);
    }
};

QByteArray serverUrl(const EmailSettings& s)
{
    QString host = s.host.trimmed();
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return "smtp://" + QUrl::toAce(host) + ':' + QByteArray::number(s.port);
}

// The address the server is given: the part in angle brackets when the value
// also names the person ("Nome <a@b>").
QByteArray envelopeAddress(const QString& value)
{
    const QString a = oneLine(value).trimmed();
    // Searching from the end picks the last pair of brackets. Without a proper pair the whole
    // trimmed value is taken, so "a@b" and "Nome <a@b>" both give "<a@b>".
    const qsizetype open = a.lastIndexOf(QLatin1Char('<'));
    const qsizetype close = a.lastIndexOf(QLatin1Char('>'));
    const QString bare = open >= 0 && close > open ? a.mid(open + 1, close - open - 1) : a;
    return '<' + bare.trimmed().toUtf8() + '>';
}

} // namespace

QStringList emailAddresses(const QString& list)
{
    static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n]"));
    QStringList out;
    // Without a line break indexOf gives -1, and left(-1) keeps the whole string. Blank entries
    // are dropped: "a@b, ,c@d" gives two addresses.
    for (const QString& a : list.split(QLatin1Char(','))) {
        // Whatever follows a line break is no part of the address: it could
        // only be meant as another header.
        const QString address = a.left(a.indexOf(lineBreak)).trimmed();
        if (!address.isEmpty())
            out << address;
    }
    return out;
}

QByteArray composeEmail(const QString& from, const QString& to, const QString& subject,
                        const QStringList& lines, const QDateTime& date)
{
    QByteArray body = lines.join(QStringLiteral("\r\n")).toUtf8().toBase64();
    QByteArray folded;
    // Base64 lines are held to 76 characters: a body of 100 bytes becomes 136 characters, in lines
    // of 76 and 60. The encoding also means no line of the text can be taken for the lone dot that
    // ends an SMTP message.
    for (qsizetype i = 0; i < body.size(); i += 76)
        folded += body.mid(i, 76) + "\r\n";
    QByteArray m;
    m += "From: " + oneLine(from).trimmed().toUtf8() + "\r\n";
    m += "To: " + emailAddresses(to).join(QStringLiteral(", ")).toUtf8() + "\r\n";
    m += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    m += "Subject: " + encodedWord(oneLine(subject)) + "\r\n";
    m += "X-Mailer: Sistema Trelmo (libcurl)\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    // The empty line ends the headers; a header added after it would become part of the body.
    m += "\r\n";
    m += folded;
    return m;
}

void EnviaEmail(const EmailSettings& settings, const QString& from, const QString& to,
                const QString& subject, const QStringList& lines)
{
    const QStringList recipients = emailAddresses(to);
    if (recipients.isEmpty())
        throw EmailError(QStringLiteral("A mensagem não tem nenhum destinatário com endereço."));
    if (settings.host.trimmed().isEmpty())
        throw EmailError(QStringLiteral("Nenhum servidor de correio está configurado."));
    detail::curlGlobalInit();
    CurlHandle h;
    if (!h.curl)
        throw EmailError(QStringLiteral("Não foi possível preparar o envio da mensagem."));
    CURL* c = h.curl;
    // Starts empty, so that a first character still zero later shows libcurl left no text of its
    // own.
    char errorText[CURL_ERROR_SIZE] = {};
    Upload upload{composeEmail(from, to, subject, lines,
                               QDateTime::currentDateTimeUtc().toTimeZone(util::deskZone()))};
    const QByteArray url = serverUrl(settings);
    const QByteArray sender = envelopeAddress(from);
    // curl_slist_append copies the string, so the temporary address may go at once. The list
    // itself is not copied by CURLOPT_MAIL_RCPT and has to live until the transfer is over.
    for (const QString& r : recipients)
        h.recipients = curl_slist_append(h.recipients, envelopeAddress(r).constData());
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    // Keeps libcurl from using signals for its timeouts, which do not mix with threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(settings.timeoutS));
    // This limit covers the whole transfer, connecting included, so the two do not add up: with 30
    // the call ends after about 30 seconds, not 60.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(settings.timeoutS));
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, sender.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, h.recipients);
    // Without this libcurl would not send a message body over SMTP.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
    // CURLUSESSL_ALL makes the send fail when the connection cannot be upgraded to TLS, rather
    // than go on in clear text.
    if (settings.startTls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    if (!settings.user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }

    const CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK)
        return;
    // Stays 0 when the server never answered, which keeps such failures out of the refusal case
    // below.
    long reply = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply);
    const QString detail =
        QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(rc)).trimmed();
    if (rc == CURLE_OPERATION_TIMEDOUT)
        throw EmailError(QStringLiteral("O servidor de correio %1 não respondeu em %2 segundos.")
                             .arg(settings.host.trimmed())
                             .arg(settings.timeoutS));
    if (rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST)
        throw EmailError(QStringLiteral("Não foi possível conectar ao servidor de correio %1, "
                                        "porta %2 (%3).")
                             .arg(settings.host.trimmed())
                             .arg(settings.port)
                             .arg(detail));
    // SMTP replies from 400 up are refusals, temporary (4xx) or permanent (5xx). Timeouts and
    // failed connections were told apart first, by libcurl's own code.
    if (reply >= 400)
        throw EmailError(QStringLiteral("O servidor de correio recusou a mensagem (%1: %2).")
                             .arg(reply)
                             .arg(detail));
    throw EmailError(QStringLiteral("A mensagem não pôde ser enviada (%1).").arg(detail));
}

} // namespace net
