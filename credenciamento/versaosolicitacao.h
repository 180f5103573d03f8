#pragma once

// A credentialing request as a window read it. Several desks act on one
// request: each save, delete and print of a request reads it again inside
// its own transaction and refuses when it is no longer what the window acted
// on, so that no desk replaces what another one wrote meanwhile.

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>

namespace db {
class QueryDataSet;
}

namespace credenciamento {

// The request row, every history row and the number of the latest diligence
// turn, as read. The rows are checked as a dataset's save checks the rows it
// writes (db::DataSet::requireRowsAsRead): every column compared and, on
// PostgreSQL, each row held until the save ends.
class VersaoSolicitacao
{
public:
    VersaoSolicitacao() = default;

    static VersaoSolicitacao Le(const QSqlDatabase& database, qlonglong codSolCredenciamento);

    qlonglong Codigo() const { return m_codigo; }

    // Inside the caller's transaction: holds the request row and its history
    // rows until the transaction ends (so another desk's save waits for it)
    // and finds them as read, with no history row or diligence turn added.
    // Throws util::PeerError (another desk) when they are not; the caller's
    // save then rolls back whole.
    void Exige(const QSqlDatabase& database) const;

private:
    qlonglong m_codigo = 0;
    std::shared_ptr<db::QueryDataSet> m_solicitacao;
    std::shared_ptr<db::QueryDataSet> m_historico;
    QVariant m_ultimoTurno;
};

// The state a list showed a request in: its current history row and its
// latest diligence turn (null: none).
struct SituacaoListada
{
    qlonglong codSolCredenciamento = 0;
    QDateTime dataSolicitacao;
    int situacao = 0;
    QVariant ultimoTurno;
};

// The number of the request's latest diligence turn as a column of a
// select, for the list to read with its rows; `codigo` names the request's
// code column.
QString SqlUltimoTurno(const QString& codigo);

// Inside a transaction, the same for what a list showed: throws
// util::PeerError (another desk) naming the first request whose current
// history row, state or latest turn is no longer the one listed.
void ExigeSituacoesListadas(const QSqlDatabase& database, const QList<SituacaoListada>& listadas);

// "Another user changed the request": the refusal's text.
QString MensagemSolicitacaoAlterada(qlonglong codSolCredenciamento, bool lista = false);

} // namespace credenciamento
