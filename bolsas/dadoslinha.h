#pragma once

#include "platform/db/querydataset.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

namespace bolsas {

// The text of a researcher's bond to a line ("Pesquisador", "Pesquisador
// Responsável", "Docente Apto"); empty for any other value.
QString TextoVinculoLinha(int vinculo);

// One research line with its researchers, knowledge areas, keywords, activity
// sectors, groups and projects, and the rules that run when the line or a
// participation is posted. Refusals are a box and a silent stop (db::Abort).
// The updates the line's dates carry to its researchers wait for the save and
// run in its transaction, after the line.
class TDadosLinha : public QObject
{
public:
    explicit TDadosLinha(const QSqlDatabase& database, QObject* parent = nullptr);
    ~TDadosLinha() override;

    db::QueryDataSet QueryLinha;
    db::QueryDataSet QueryPesquisadorLinha;
    db::QueryDataSet QueryAreaLinha;
    db::QueryDataSet QueryPCLinha;
    db::QueryDataSet QuerySetorLinha;
    db::QueryDataSet QueryLinhaTOGrupo;
    db::QueryDataSet QueryLinhaProjeto;
    // The lines of the shown line's program and concentration area.
    db::QueryDataSet QueryExclusao;

    // Opens the line named by QueryLinha's Codigo parameter (set by the
    // caller) with its details; FechaLinhaPesquisa closes them all.
    void AbreLinhaPesquisa();
    void FechaLinhaPesquisa();

    // The question the deactivation of the line being edited needs, asked
    // now: a window asks it before its save starts a transaction, so that no
    // question waits with one open. False when the answer is No (the line
    // stays in edit); true when the answer is Yes or nothing needs asking.
    // The post then ends the open participations without asking again.
    bool ConfirmaFinalizacao();

    // Applies every pending change of the group in one transaction, the line
    // first, then the researcher updates its post left; on failure nothing
    // is stored and the changes stay pending.
    void Salva();
    // Drops every pending change and the researcher updates waiting.
    void Cancela();

    // The checks before the shown line is deleted: false after showing the
    // first reason (projects, groups, the area's last line).
    bool PodeExcluirLinha();
    // Deletes the shown line with its researchers, keywords, areas, sectors
    // and groups in one transaction; on failure nothing is deleted.
    void ExcluiLinha();

    // The researcher updates the line's post left for the save, in order.
    const QList<db::Statement>& AtualizacoesPendentes() const { return m_pendentes; }

private:
    void configuraLinha();
    void configuraDetalhes();

    // Rules (regraslinha.cpp).
    void linhaBeforePost(db::DataSet& q);
    // Steps of the line's post before the deactivation question.
    void verificaDatas(db::DataSet& q);
    void pesquisadoresFora(qlonglong codigo, const char* condicao, const QDate& data,
                           const char* mensagem);
    bool precisaPerguntar(db::DataSet& q);
    void pesquisadorBeforePost(db::DataSet& q);
    [[noreturn]] void recusa(const QString& mensagem) const;

    QList<db::QueryDataSet*> grupo();

    QSqlDatabase m_db;
    QList<db::Statement> m_pendentes;
    // The end date a Yes to the deactivation question was given for.
    QDate m_fimConfirmado;
};

// The line part of the main data module: made on first use on the main data
// module's connection and gone with it; null before the module exists.
TDadosLinha* DadosLinha();

} // namespace bolsas
