/*
 * Writes the turns of a request's diligence and their dependent rows through the caller's
 * connection. A snapshot of the request, which RetratoGravado can read, goes into
 * InsereDiligencia; the number that returns is what CopiaAnexosDiligencia needs to list the
 * attachments under the same turn. FechaManifestos depends on no turn and works on the request
 * alone. Nothing is remembered between calls: rows are found by the request's code, and the
 * history row and its attachments also by the request date.
 */
#include "credenciamento/diligencia.h"

#include "frame/diversasutils.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"

#include <QDateTime>

namespace credenciamento {

namespace {

const QString kS = QStringLiteral("S");

// A null that still carries the date-time type, so a parameter bound with it keeps a definite type
// even without a value.
QVariant nuloDataHora()
{
    return QVariant(QMetaType::fromType<QDateTime>());
}

// Time stamps columns hold the day only: the time part is dropped.
QVariant soData(const QVariant& valor)
{
    // Text or numbers that do not convert to a date end as null, just like a missing value. For
    // example, 2024-03-05 14:30 becomes 2024-03-05 00:00.
    const QDateTime dt = valor.toDateTime();
    return valor.isNull() || !dt.isValid() ? nuloDataHora()
                                           : QVariant(QDateTime(dt.date(), QTime(0, 0)));
}

// An empty text is written as null, as the turn's readers expect.
QVariant textoOuNulo(const QVariant& valor)
{
    // Only zero-length text becomes null; a text made of blanks is stored as it is.
    return valor.isNull() || valor.toString().isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                                        : valor;
}

} // namespace

// The history columns and the request columns come from one select, so both parts of the snapshot
// belong to the same reading. Nothing is locked or changed here.
RetratoSolicitacao RetratoGravado(const QSqlDatabase& database, qlonglong codSolCredenciamento,
                                  const QDateTime& dataSolicitacao)
{
    // The date test sits in the join condition and not in WHERE: a request with no history row at
    // that instant still returns its own columns, with the period, proposal and minutes null. In
    // WHERE the same test would drop the request altogether.
    const db::RowSet r = db::select(
        database,
        QStringLiteral("SELECT H.DataInicio, H.DataFim, S.CodGrupoNivelCredenciado, "
                       "S.CodTipoVinculoCredenciado, S.EscopoCredenciamento, S.CodPessoaAlunoPG, "
                       "S.NrSeqAlunoCursoPG, S.CodAtividadeEnsino, S.CodCurso, S.DataUltimaAtu, "
                       "S.UsuarioUltimaAtu, H.PropostaAtuacao, H.AtoLegalComissaoPG "
                       "FROM SOLICITACAOCREDENCIAMENTO S LEFT JOIN HISTORICOSOLCREDENCIAMENTO H ON "
                       "H.CodSolCredenciamento = S.CodSolCredenciamento AND %1 "
                       "WHERE S.CodSolCredenciamento = :S")
            .arg(db::Dialect::of(database).sameInstant(QStringLiteral("H.DataSolicitacao"),
                                                       QStringLiteral(":D"))),
        {{kS, codSolCredenciamento}, {QStringLiteral("D"), dataSolicitacao}});
    // An unknown request returns this snapshot with its members invalid, which isNull reports as
    // null; the caller gets no other sign that the row was not found.
    RetratoSolicitacao t;
    if (r.isEmpty())
        return t;
    // In the order of the select list.
    using R = RetratoSolicitacao;
    // Members are matched to columns by position: entry 0 takes H.DataInicio, entry 2
    // S.CodGrupoNivelCredenciado and entry 12 H.AtoLegalComissaoPG. A column added or moved in the
    // select must be added or moved here too. The compiler cannot notice a mismatch, because each
    // member is a QVariant.
    QVariant R::*const campos[] = {&R::dataInicio,
                                   &R::dataFim,
                                   &R::codGrupoNivelCredenciado,
                                   &R::codTipoVinculoCredenciado,
                                   &R::escopoCredenciamento,
                                   &R::codPessoaAlunoPG,
                                   &R::nrSeqAlunoCursoPG,
                                   &R::codAtividadeEnsino,
                                   &R::codCurso,
                                   &R::dataUltimaAtu,
                                   &R::usuarioUltimaAtu,
                                   &R::propostaAtuacao,
                                   &R::atoLegalComissaoPG};
    for (int i = 0; i < int(std::size(campos)); ++i)
        t.*campos[i] = r.value(0, i);
    return t;
}

// Finds the latest turn, decides from it and from turno which organ owns the new one, inserts the
// row and then ties the loose statements to it. The insert comes before the update so that the
// statements point at a turn that already exists.
int InsereDiligencia(const QSqlDatabase& database, qlonglong codSolCredenciamento, Turno turno,
                     const RetratoSolicitacao& retrato, const QString& parecer,
                     qlonglong codPessoaUsuario)
{
    const db::Params pedido{{kS, codSolCredenciamento}};
    // The subquery picks the highest number, so the number and the organ come from the same row. A
    // request with no turn yet gives an empty set.
    const db::RowSet ultima = db::select(
        database,
        QStringLiteral(
            "SELECT NrSeqDiligenciaCredenciamento, CodOrgaoDiligencia FROM "
            "DILIGENCIACREDENCIAMENTO WHERE CodSolCredenciamento = :S AND "
            "NrSeqDiligenciaCredenciamento = (SELECT MAX(D.NrSeqDiligenciaCredenciamento) "
            "FROM DILIGENCIACREDENCIAMENTO D WHERE D.CodSolCredenciamento = :S)"),
        pedido);
    // Numbering is per request: with turns 1 and 2 stored the new one is 3, and with none stored
    // it is 1.
    const int numero = ultima.isEmpty() ? 1 : ultima.value(0, 0).toInt() + 1;
    const QVariant orgaoDoPedido = db::selectValue(
        database,
        QStringLiteral(
            "SELECT CodOrgao FROM SOLICITACAOCREDENCIAMENTO WHERE CodSolCredenciamento = :S"),
        pedido);
    // For the chamber's turn: if the latest turn has organ 1340, the new one gets the request's
    // organ; if the latest has another organ or a null one, or there is no turn yet, it stays
    // 1340.
    QVariant orgao = QVariant(kOrgaoCamara);
    if (turno == Turno::Programa)
        orgao = orgaoDoPedido;
    else if (numero > 1 && !ultima.value(0, 1).isNull() &&
             ultima.value(0, 1).toInt() == kOrgaoCamara)
        // The chamber spoke last: this turn is the program's to answer.
        orgao = orgaoDoPedido;

    // The three snapshot dates lose their time of day, while DataHoraUltimaAtu keeps the full time
    // of the database clock. An empty proposal or empty minutes become null, but the opinion is
    // written as received. The local address is cut to 15 characters, the length of the longest
    // dotted IPv4 form, such as 255.255.255.255.
    db::exec(database,
             QStringLiteral(
                 "INSERT INTO DILIGENCIACREDENCIAMENTO (CodSolCredenciamento, "
                 "NrSeqDiligenciaCredenciamento, DataInicioCredenciamento, DataFimCredenciamento, "
                 "CodGrupoNivelCredenciado, CodTipoVinculoCredenciado, CodEscopoCredenc, "
                 "CodPessoaAlunoPG, NrSeqAlunoCursoPG, CodAtividadeEnsino, CodCurso, "
                 "DataUltimaAtuSolicitacao, UsuarioUltimaAtuSolicitacao, DataHoraUltimaAtu, "
                 "UsuarioUltimaAtu, CodOrgaoDiligencia, EnderecoIPAtu, PropostaAtuacao, "
                 "AtoLegalComissaoPG, Parecer) VALUES (:S, :N, :DI, :DF, :G, :V, :E, :PA, :SA, :A, "
                 ":C, :DU, :UU, :Agora, :U, :O, :IP, :PR, :AL, :T)"),
             {{kS, codSolCredenciamento},
              {QStringLiteral("N"), numero},
              {QStringLiteral("DI"), soData(retrato.dataInicio)},
              {QStringLiteral("DF"), soData(retrato.dataFim)},
              {QStringLiteral("G"), retrato.codGrupoNivelCredenciado},
              {QStringLiteral("V"), retrato.codTipoVinculoCredenciado},
              {QStringLiteral("E"), retrato.escopoCredenciamento},
              {QStringLiteral("PA"), retrato.codPessoaAlunoPG},
              {QStringLiteral("SA"), retrato.nrSeqAlunoCursoPG},
              {QStringLiteral("A"), retrato.codAtividadeEnsino},
              {QStringLiteral("C"), retrato.codCurso},
              {QStringLiteral("DU"), soData(retrato.dataUltimaAtu)},
              {QStringLiteral("UU"), retrato.usuarioUltimaAtu},
              {QStringLiteral("Agora"), db::Clock::nowOn(database)},
              {QStringLiteral("U"), codPessoaUsuario},
              {QStringLiteral("O"), orgao},
              {QStringLiteral("IP"), frame::EnderecoIPLocal().left(15)},
              {QStringLiteral("PR"), textoOuNulo(retrato.propostaAtuacao)},
              {QStringLiteral("AL"), textoOuNulo(retrato.atoLegalComissaoPG)},
              {QStringLiteral("T"), parecer}});

    // Written without the check: a rule's effect inside the save: the
    // reviewers' statements on the request not yet tied to a turn are tied
    // to the turn inserted just above; only rows with no turn are set, so
    // neither a statement's text nor a turn another desk gave it is lost.
    db::exec(database,
             QStringLiteral("UPDATE MANIFESTOPARECERISTACREDENC SET "
                            "NrSeqDiligenciaCredenciamento = :N WHERE CodSolCredenciamento = :S "
                            "AND NrSeqDiligenciaCredenciamento IS NULL"),
             {{kS, codSolCredenciamento}, {QStringLiteral("N"), numero}});
    return numero;
}

// Expects the number of a turn already inserted, normally the one InsereDiligencia has just
// returned. A second call for the same turn would produce the same attachment numbers again.
void CopiaAnexosDiligencia(const QSqlDatabase& database, qlonglong codSolCredenciamento,
                           const QDateTime& dataSolicitacao, int nrSeqDiligencia)
{
    // A.NrSeq is used twice, as the number within the turn and as the reference to the original
    // attachment, so attachment 3 is listed as 3. What is copied is the name and location of the
    // file, not its content. With no attachment at that date the statement inserts nothing.
    db::exec(database,
             QStringLiteral(
                 "INSERT INTO DILIGENCIAANEXOSOLCREDENCIAMEN (CodSolCredenciamento, "
                 "NrSeqDiligenciaCredenciamento, NrSeqDiligenciaAnexoSolCredenc, "
                 "DataSolicitacao, NrSeqAnexoSolCredenciamento, DenominacaoAnexo, "
                 "EnderecoIPArquivoDocumento, DiretorioArquivoDocumento, NomeArquivoDocumento, "
                 "NomeArquivoOriginal) SELECT A.CodSolCredenciamento, :N, A.NrSeq, "
                 "A.DataSolicitacao, A.NrSeq, A.DenominacaoAnexo, A.EnderecoIPArquivoDocumento, "
                 "A.DiretorioArquivoDocumento, A.NomeArquivoDocumento, A.NomeArquivoOriginal "
                 "FROM ANEXOSOLCREDENCIAMENTO A WHERE A.CodSolCredenciamento = :S AND %1")
                 .arg(db::Dialect::of(database).sameInstant(QStringLiteral("A.DataSolicitacao"),
                                                            QStringLiteral(":D"))),
             {{kS, codSolCredenciamento},
              {QStringLiteral("N"), nrSeqDiligencia},
              {QStringLiteral("D"), dataSolicitacao}});
}

// There is no test of the current mark, so a statement closed earlier also receives the user and
// time of this call.
void FechaManifestos(const QSqlDatabase& database, qlonglong codSolCredenciamento,
                     qlonglong codPessoaUsuario)
{
    // Written without the check: a rule's effect inside the save: every
    // reviewer's statement on the request is closed by the opinion being
    // saved; only the closing mark and who closed it when are set, so the
    // statements' texts another desk saved stay.
    db::exec(database,
             QStringLiteral("UPDATE MANIFESTOPARECERISTACREDENC SET IndicadorParecerFechado = "
                            "'S', UsuarioUltimaAtu = :U, DataHoraUltimaAtu = :Agora WHERE "
                            "CodSolCredenciamento = :S"),
             {{kS, codSolCredenciamento},
              {QStringLiteral("U"), codPessoaUsuario},
              {QStringLiteral("Agora"), db::Clock::nowOn(database)}});
}

} // namespace credenciamento
