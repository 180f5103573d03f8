#pragma once

#include "frame/dados.h"
#include "platform/db/sql.h"

#include <QDateTime>
#include <QString>

// The kinds of rows of a student's course history. Rows are written only
// through TDados::InsereHistoricoCursoAluno, inside the caller's transaction.
namespace alunos::historico {

// Who added the row: another window (or the back-fill), or the history editor.
inline const QString kInclusaoAutomatica = QStringLiteral("A");
inline const QString kInclusaoManual = QStringLiteral("M");
// Every row the student windows write is open.
inline const QString kNaoFechado = QStringLiteral("N");

// How an item from another course link counts for this one.
enum class TipoValidacao : int {
    Aproveitamento = 1,       // with a legal instrument
    Equivalencia = 2,         // with an instrument and equivalent activities
    AproveitamentoSemAta = 3, // without an instrument
};

inline QString NomeTipoValidacao(TipoValidacao tipo)
{
    switch (tipo) {
    case TipoValidacao::Aproveitamento:
        return QStringLiteral("Aproveitamento");
    case TipoValidacao::Equivalencia:
        return QStringLiteral("Equivalência");
    case TipoValidacao::AproveitamentoSemAta:
        return QStringLiteral("Aproveitamento sem Ata");
    }
    return {};
}

// The row another window adds to the history of its own course link: added
// automatically, open, that link as its origin, no validation.
inline frame::HistoricoCursoAluno LinhaAutomatica(qlonglong codPessoa, qlonglong nrSeqAlunoCurso,
                                                  qlonglong nrSeqHistorico, qlonglong usuario,
                                                  const QDateTime& quando)
{
    frame::HistoricoCursoAluno h;
    h.CodPessoa = codPessoa;
    h.NrSeqAlunoCursoPG = nrSeqAlunoCurso;
    h.NrSeqHistoricoCurso = nrSeqHistorico;
    h.UsuarioUltimaAtu = usuario;
    h.DataUltimaAtu = quando;
    h.TipoInclusao = kInclusaoAutomatica;
    h.IndicadorFechado = kNaoFechado;
    h.NrSeqAlunoCursoPGOrigem = nrSeqAlunoCurso;
    return h;
}

// The row a new student activity adds.
inline frame::HistoricoCursoAluno LinhaAtividade(qlonglong codPessoa, qlonglong nrSeqAlunoCurso,
                                                 qlonglong nrSeqHistorico,
                                                 qlonglong nrSeqAcompanhaAtividade,
                                                 qlonglong usuario, const QDateTime& quando)
{
    frame::HistoricoCursoAluno h =
        LinhaAutomatica(codPessoa, nrSeqAlunoCurso, nrSeqHistorico, usuario, quando);
    h.NrSeqAcompanhaAtividade = nrSeqAcompanhaAtividade;
    return h;
}

// The next history number of the person over all the links, or of one link
// when given; read inside the saving transaction.
inline qlonglong ProximoNumero(const QSqlDatabase& base, qlonglong codPessoa,
                               qlonglong nrSeqAlunoCurso = 0)
{
    return db::selectValue(
               base,
               QStringLiteral("select coalesce(max(NrSeqHistoricoCurso), 0) + 1 from "
                              "HISTORICOCURSOALUNOPG where CodPessoa = :P and "
                              "(CAST(:N AS INTEGER) = 0 or NrSeqAlunoCursoPG = :N)"),
               {{QStringLiteral("P"), codPessoa}, {QStringLiteral("N"), nrSeqAlunoCurso}})
        .toLongLong();
}

} // namespace alunos::historico
