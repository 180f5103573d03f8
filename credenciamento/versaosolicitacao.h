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

namespace credenciamento {

// The request row, every history row and the number of the latest diligence
// turn, as read: two readings are equal only when no one changed the
// request in between.
class VersaoSolicitacao
{
public:
    VersaoSolicitacao() = default;

    static VersaoSolicitacao Le(const QSqlDatabase& database, qlonglong codSolCredenciamento);

    qlonglong Codigo() const { return m_codigo; }

    // Inside the caller's transaction: holds the request row until the
    // transaction ends (so another desk's save waits for it) and reads the
    // request again. Throws util::PeerError (another desk) when it is no
    // longer as read; the caller's save then rolls back whole.
    void Exige(const QSqlDatabase& database) const;

private:
    qlonglong m_codigo = 0;
    QList<QVariantList> m_linhas;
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
