/*
 * Detects that another user changed a request between the moment it was read and the moment it is
 * saved or printed. Le takes a snapshot of the request row, its history rows and its highest
 * diligence number; Exige compares that snapshot with the database before a save.
 * ExigeSituacoesListadas does a lighter comparison for requests shown in a list. A difference ends
 * in a PeerError from recusaAlterada, whose text says that nothing was saved or printed, so the
 * checks belong before those actions.
 */
#include "credenciamento/versaosolicitacao.h"

#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/util/peererror.h"

namespace credenciamento {

namespace {

// The name matches the :S placeholder in the queries here; changing one means changing them all.
const QString kPedidoVersao = QStringLiteral("S");

// Every column of the request's rows, for the save to compare.
std::shared_ptr<db::QueryDataSet> leLinhas(const QSqlDatabase& database, const QString& tabela,
                                           const QStringList& chave, qlonglong codigo)
{
    // The table name is pasted into the text because a placeholder cannot stand for an identifier;
    // the request's code is bound as a parameter.
    auto linhas = std::make_shared<db::QueryDataSet>(
        database, QStringLiteral("SELECT * FROM %1 WHERE CodSolCredenciamento = :S").arg(tabela));
    // The key columns tell the rows apart. One column is enough for the request, but the history
    // needs DataSolicitacao too, since a request can have several rows there.
    linhas->setUpdateObject(db::UpdateSql::forTable(db::Dialect::of(database), tabela, chave, {}));
    linhas->setParam(kPedidoVersao, codigo);
    linhas->open();
    return linhas;
}

// MAX over no rows is null, so a request that never had a turn yields a null value, kept apart
// from a turn number.
QVariant leUltimoTurno(const QSqlDatabase& database, qlonglong codigo)
{
    return db::selectValue(database,
                           QStringLiteral("SELECT %1").arg(SqlUltimoTurno(QStringLiteral(":S"))),
                           {{kPedidoVersao, codigo}});
}

[[noreturn]] void recusaAlterada(qlonglong codigo, bool lista)
{
    throw util::PeerError(util::PeerError::Source::OtherDesk,
                          MensagemSolicitacaoAlterada(codigo, lista));
}

} // namespace

VersaoSolicitacao VersaoSolicitacao::Le(const QSqlDatabase& database,
                                        qlonglong codSolCredenciamento)
{
    VersaoSolicitacao v;
    v.m_codigo = codSolCredenciamento;
    v.m_solicitacao = leLinhas(database, QStringLiteral("SOLICITACAOCREDENCIAMENTO"),
                               {QStringLiteral("CodSolCredenciamento")}, codSolCredenciamento);
    // The history may be empty; the row count is compared later, so a first row added meanwhile is
    // still noticed.
    v.m_historico =
        leLinhas(database, QStringLiteral("HISTORICOSOLCREDENCIAMENTO"),
                 {QStringLiteral("CodSolCredenciamento"), QStringLiteral("DataSolicitacao")},
                 codSolCredenciamento);
    v.m_ultimoTurno = leUltimoTurno(database, codSolCredenciamento);
    return v;
}

void VersaoSolicitacao::Exige(const QSqlDatabase& database) const
{
    // A default-constructed version has read nothing and therefore demands nothing.
    if (!m_solicitacao)
        return;
    try {
        // The request row first: desks that check the same request wait
        // for each other there.
        m_solicitacao->requireRowsAsRead();
        m_historico->requireRowsAsRead();
    } catch (const db::DbError& e) {
        // Only "no row affected" means that a row read earlier was changed or removed. Other
        // database errors, such as a lost connection, go on unchanged rather than being reported
        // as another user's edit.
        if (e.kind() == db::DbError::Kind::NoRowAffected)
            recusaAlterada(m_codigo, false);
        throw;
    }
    // Rows a desk added meanwhile; read after the holds, so that a desk
    // that saved the request meanwhile has committed.
    const qlonglong historicos =
        db::selectValue(database,
                        QStringLiteral("SELECT COUNT(*) FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                                       "CodSolCredenciamento = :S"),
                        {{kPedidoVersao, m_codigo}})
            .toLongLong();
    // The comparison above covers only the rows that were read, so added ones show up in the
    // count: 2 read and 3 now is refused. Turns are compared by highest number, so a new turn 3
    // after a snapshot of 2 is refused too.
    if (historicos != m_historico->recordCount() ||
        leUltimoTurno(database, m_codigo) != m_ultimoTurno)
        recusaAlterada(m_codigo, false);
}

// The argument is pasted as SQL, either a placeholder (":S") or an outer column
// ("H.CodSolCredenciamento"), which makes the subquery follow each outer row. The parentheses let
// it stand as a single value in a SELECT list.
QString SqlUltimoTurno(const QString& codigo)
{
    return QStringLiteral("(SELECT MAX(DV.NrSeqDiligenciaCredenciamento) FROM "
                          "DILIGENCIACREDENCIAMENTO DV WHERE DV.CodSolCredenciamento = %1)")
        .arg(codigo);
}

// Each listed request is compared with its latest history row by date, state and last turn. The
// first difference throws and the rest are not looked at; an empty list passes.
void ExigeSituacoesListadas(const QSqlDatabase& database, const QList<SituacaoListada>& listadas)
{
    for (const SituacaoListada& l : listadas) {
        const db::RowSet r = db::select(
            database,
            QStringLiteral("SELECT H.DataSolicitacao, H.SitCredenciamento, %1 AS UltimoTurno "
                           "FROM HISTORICOSOLCREDENCIAMENTO H WHERE H.CodSolCredenciamento = :S "
                           "ORDER BY H.DataSolicitacao DESC LIMIT 1")
                .arg(SqlUltimoTurno(QStringLiteral("H.CodSolCredenciamento"))),
            {{kPedidoVersao, l.codSolCredenciamento}});
        const QVariant turno = r.isEmpty() ? QVariant() : r.value(0, 2);
        // The empty test comes first because the later terms read row 0. Null is compared
        // separately since toLongLong() turns it into 0, which would make "no turn" equal to a
        // turn numbered 0.
        if (r.isEmpty() || r.value(0, 0).toDateTime() != l.dataSolicitacao ||
            r.value(0, 1).toInt() != l.situacao || turno.isNull() != l.ultimoTurno.isNull() ||
            (!turno.isNull() && turno.toLongLong() != l.ultimoTurno.toLongLong()))
            recusaAlterada(l.codSolCredenciamento, true);
    }
}

QString MensagemSolicitacaoAlterada(qlonglong codSolCredenciamento, bool lista)
{
    // The two texts differ in what they promise: the list's says nothing was printed, the window's
    // that nothing was saved. Each holds only if its check runs before that work, or the work is
    // rolled back.
    if (lista)
        return QStringLiteral("A solicitação de credenciamento %1 foi alterada por outro usuário "
                              "depois que a lista foi lida. Nada foi impresso; abra a lista "
                              "novamente.")
            .arg(codSolCredenciamento);
    return QStringLiteral("A solicitação de credenciamento %1 foi alterada por outro usuário "
                          "depois que esta janela a leu. Nada foi gravado; localize a "
                          "solicitação novamente para ver como está agora.")
        .arg(codSolCredenciamento);
}

} // namespace credenciamento
