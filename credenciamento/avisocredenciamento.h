#pragma once

// The notice e-mails of the credentialing: after each verdict of the chamber
// and each answer of a program, a plain-text message between the chamber's
// and the program's addresses (fixed test addresses unless the user logged in
// to the production entry).
//
// A notice is composed inside the save that records the verdict or answer,
// but it goes out only once that save has committed: the save queues it in a
// FilaAvisos, and SalvaEAvisa sends the queue after the save returned, or
// drops it when the save failed. A failed delivery does not undo the save: it
// reaches the person as a warning once the data are stored.

#include "platform/net/email.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace credenciamento {

enum class TipoAviso {
    ParecerCredenciamento,     // the chamber's verdict on a (re)credentialing or alteration
    ParecerDescredenciamento,  // the chamber's verdict on a decredentialing
    RespostaCredenciamento,    // the program answered a credentialing diligence
    RespostaDescredenciamento, // the program answered a decredentialing diligence
};

// What the notice tells: the window's values after the verdict's own changes.
struct DadosAviso
{
    qlonglong codSolCredenciamento = 0;
    qlonglong codOrgao = 0; // the program's organ
    QString nomeDocente;
    int situacao = 0; // the verdict's state
    QDate dataSolicitacao;
    QString vinculo; // the bond's name
    QDate dataInicio, dataFim;
    QString escopo; // the scope's display text
    QString textoComplementar;
};

struct Aviso
{
    QString remetente;
    QString destinatarios; // comma-separated
    QString assunto;
    QStringList linhas;
};

// [Correio] of the settings file, and the name of the production entry.
struct ConfiguracaoAvisos
{
    net::EmailSettings correio; // an empty host switches the notices off
    QString entradaProducao;
    QString remetenteTeste;
    QString destinatarioTeste;
};

// Set at start-up from the settings file.
void ConfiguraAvisos(const ConfiguracaoAvisos& configuracao);

// The notice of a verdict or answer, with the organs' addresses read on the
// connection.
Aviso MontaAviso(const QSqlDatabase& database, TipoAviso tipo, const DadosAviso& dados);

// The notices of the saves of one window, waiting for their commit.
class FilaAvisos
{
public:
    explicit FilaAvisos(QSqlDatabase database) : m_db(std::move(database)) {}

    // Queued by the save's work: one notice per request, so that a work run
    // again (a retried save) replaces its notice instead of sending it twice.
    void Adiciona(qlonglong codSolCredenciamento, Aviso aviso);
    // The save failed: its notices go nowhere.
    void Descarta() { m_avisos.clear(); }
    // Sends and empties the queue, unless a transaction still runs on the
    // connection (the save joined a caller's, which has not committed yet).
    // Every notice is tried; when any fails, util::ValidationError is thrown
    // as a warning that names what failed.
    void Envia();
    qsizetype Pendentes() const { return m_avisos.size(); }
    const QSqlDatabase& Conexao() const { return m_db; }

private:
    QSqlDatabase m_db;
    QList<std::pair<qlonglong, Aviso>> m_avisos;
};

// Runs a save (a window's Salvamento, or a db::save) and then sends the
// notices it queued; when the save throws, they are dropped and the error
// passed on.
void SalvaEAvisa(FilaAvisos& fila, const std::function<void()>& salvamento);

// Composes the notice of a verdict or answer and queues it for the commit.
// Called by the save's work, after its statements have run.
void EnviaAvisoCredenciamento(FilaAvisos& fila, TipoAviso tipo, const DadosAviso& dados);

} // namespace credenciamento
