#pragma once

// Another desk: work done on a connection of its own, in a thread of its
// own, as a second station of the office would do it while this one waits
// between loading and saving, or while this one saves.

#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <QString>
#include <QThread>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace ensinotest {

class OutraMesa
{
public:
    using Trabalho = std::function<void(const QSqlDatabase&)>;

    explicit OutraMesa(db::ServerEntry entrada) : m_entrada(std::move(entrada)) {}
    ~OutraMesa() { espera(); }
    OutraMesa(const OutraMesa&) = delete;
    OutraMesa& operator=(const OutraMesa&) = delete;

    // The work in one transaction, committed before this returns.
    void grava(Trabalho trabalho)
    {
        segura(std::move(trabalho), 0);
        espera();
    }

    // The work in one transaction, left uncommitted when this returns and
    // committed by the thread after the given time.
    void segura(Trabalho trabalho, int milissegundos)
    {
        std::promise<void> feito;
        std::future<void> aviso = feito.get_future();
        m_thread = std::thread([this, trabalho = std::move(trabalho), milissegundos,
                                feito = std::move(feito)]() mutable {
            const QString nome = QStringLiteral("outra_mesa");
            bool avisado = false;
            try {
                const QSqlDatabase c = db::openConnection(m_entrada, nome);
                db::TransactionGuard guarda(c);
                trabalho(c);
                feito.set_value();
                avisado = true;
                QThread::msleep(milissegundos);
                guarda.commit();
            } catch (const std::exception& e) {
                m_erro = QString::fromUtf8(e.what());
            }
            if (!avisado)
                feito.set_value();
            db::closeConnection(nome);
        });
        aviso.wait();
    }

    // Waits for the thread; its work must have gone through.
    void espera()
    {
        if (m_thread.joinable())
            m_thread.join();
        EXPECT_TRUE(m_erro.isEmpty()) << "the other desk failed: " << m_erro.toStdString();
        m_erro.clear();
    }

private:
    db::ServerEntry m_entrada;
    std::thread m_thread;
    QString m_erro;
};

} // namespace ensinotest
