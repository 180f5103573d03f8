#include "credenciamento/versaosolicitacao.h"

#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/util/peererror.h"

namespace credenciamento {

namespace {

const QString kPedidoVersao = QStringLiteral("S");

// Every column a desk writes on the request and its history rows, one row
// per history row, with the latest turn; in the history rows' order.
QList<QVariantList> leLinhasDaSolicitacao(const QSqlDatabase& database, qlonglong codigo)
{
    return db::select(
               database,
               QStringLiteral(
                   "SELECT S.CodPessoa, S.CodExaminadorExterno, S.NrSeqColaborador, S.CodOrgao, "
                   "S.CodTipoVinculoCredenciado, S.EscopoCredenciamento, S.CodAtividadeEnsino, "
                   "S.CodCurso, S.CodGrupoNivelCredenciado, S.CodPessoaAlunoPG, "
                   "S.NrSeqAlunoCursoPG, S.SolCredenciamentoOrigem, S.DataUltimaAtu, "
                   "S.UsuarioUltimaAtu, %1 AS UltimoTurno, H.DataSolicitacao, "
                   "H.SitCredenciamento, H.DataInicio, H.DataFim, H.PropostaAtuacao, "
                   "H.AtoLegalComissaoPG, H.DiplomaLegalCamaraPG, H.TextoComplementar, "
                   "H.TextoSitCredenciamento, H.DataFimAnterior, H.DataUltimaAtu, "
                   "H.UsuarioUltimaAtu "
                   "FROM SOLICITACAOCREDENCIAMENTO S LEFT JOIN HISTORICOSOLCREDENCIAMENTO H ON "
                   "H.CodSolCredenciamento = S.CodSolCredenciamento "
                   "WHERE S.CodSolCredenciamento = :S ORDER BY H.DataSolicitacao")
                   .arg(SqlUltimoTurno(QStringLiteral("S.CodSolCredenciamento"))),
               {{kPedidoVersao, codigo}})
        .rows();
}

// Until the transaction ends, another desk's check of this request waits.
void seguraSolicitacao(const QSqlDatabase& database, qlonglong codigo)
{
    db::select(database,
               QStringLiteral("SELECT CodSolCredenciamento FROM SOLICITACAOCREDENCIAMENTO WHERE "
                              "CodSolCredenciamento = :S") +
                   db::Dialect::of(database).forUpdate(),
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
    v.m_linhas = leLinhasDaSolicitacao(database, codSolCredenciamento);
    return v;
}

void VersaoSolicitacao::Exige(const QSqlDatabase& database) const
{
    seguraSolicitacao(database, m_codigo);
    // Read after the hold: a desk that saved meanwhile has committed.
    if (leLinhasDaSolicitacao(database, m_codigo) != m_linhas)
        recusaAlterada(m_codigo, false);
}

QString SqlUltimoTurno(const QString& codigo)
{
    return QStringLiteral("(SELECT MAX(DV.NrSeqDiligenciaCredenciamento) FROM "
                          "DILIGENCIACREDENCIAMENTO DV WHERE DV.CodSolCredenciamento = %1)")
        .arg(codigo);
}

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
        if (r.isEmpty() || r.value(0, 0).toDateTime() != l.dataSolicitacao ||
            r.value(0, 1).toInt() != l.situacao || turno.isNull() != l.ultimoTurno.isNull() ||
            (!turno.isNull() && turno.toLongLong() != l.ultimoTurno.toLongLong()))
            recusaAlterada(l.codSolCredenciamento, true);
    }
}

QString MensagemSolicitacaoAlterada(qlonglong codSolCredenciamento, bool lista)
{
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
