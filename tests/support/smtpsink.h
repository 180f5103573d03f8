#pragma once

// An aiosmtpd sink on 127.0.0.1 at a free port, stopped with the object. Each
// message it accepts is kept as a file the test reads (see smtpsink.py). A
// mode makes it misbehave: "recusa" answers every message with 554, "mudo"
// accepts connections and never answers.

#include "platform/net/email.h"
#include "tests/support/helperprocess.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace testsupport {

struct MensagemRecebida
{
    QString remetente;             // envelope
    QStringList destinatarios;     // envelope
    QString bruta;                 // the message as it arrived
    QList<QStringList> cabecalhos; // name and decoded value, in order
    QString assunto;               // decoded
    QString corpo;                 // decoded

    QStringList cabecalho(const QString& nome) const
    {
        QStringList valores;
        for (const QStringList& c : cabecalhos)
            if (c.value(0).compare(nome, Qt::CaseInsensitive) == 0)
                valores << c.value(1);
        return valores;
    }
};

class LoopbackSmtpSink
{
public:
    explicit LoopbackSmtpSink(const QString& mode = {})
    {
        QStringList arguments{testPath("TRELMO_SMTPSINK_SCRIPT"), m_dir.path()};
        if (!mode.isEmpty())
            arguments << mode;
        m_port = m_helper.start(arguments).toInt();
    }
    LoopbackSmtpSink(const LoopbackSmtpSink&) = delete;
    LoopbackSmtpSink& operator=(const LoopbackSmtpSink&) = delete;

    bool started() const { return m_port > 0; }
    net::EmailSettings settings(int timeoutS = 10) const
    {
        net::EmailSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = m_port;
        s.timeoutS = timeoutS;
        return s;
    }
    // The messages accepted so far, in order of arrival.
    QList<MensagemRecebida> mensagens() const
    {
        QList<MensagemRecebida> out;
        for (int n = 1;; ++n) {
            QFile f(QDir(m_dir.path()).filePath(QStringLiteral("%1.json").arg(n)));
            if (!f.open(QIODevice::ReadOnly))
                return out;
            const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
            MensagemRecebida m;
            m.remetente = o.value(QStringLiteral("mail_from")).toString();
            for (const QJsonValue& v : o.value(QStringLiteral("rcpt_tos")).toArray())
                m.destinatarios << v.toString();
            m.bruta = o.value(QStringLiteral("raw")).toString();
            for (const QJsonValue& v : o.value(QStringLiteral("headers")).toArray())
                m.cabecalhos << QStringList{v.toArray().at(0).toString(),
                                            v.toArray().at(1).toString()};
            m.assunto = o.value(QStringLiteral("subject")).toString();
            m.corpo = o.value(QStringLiteral("body")).toString();
            out << m;
        }
    }

private:
    QTemporaryDir m_dir;
    HelperProcess m_helper;
    int m_port = 0;
};

} // namespace testsupport
