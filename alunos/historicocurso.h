#pragma once

#include "frame/dados.h"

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

// The row a new student activity adds to the history of its own course link:
// added automatically, open, the activity's link as its origin, no validation.
inline frame::HistoricoCursoAluno LinhaAtividade(qlonglong codPessoa, qlonglong nrSeqAlunoCurso,
                                                 qlonglong nrSeqHistorico,
                                                 qlonglong nrSeqAcompanhaAtividade,
                                                 qlonglong usuario, const QDateTime& quando)
{
    frame::HistoricoCursoAluno h;
    h.CodPessoa = codPessoa;
    h.NrSeqAlunoCursoPG = nrSeqAlunoCurso;
    h.NrSeqHistoricoCurso = nrSeqHistorico;
    h.NrSeqAcompanhaAtividade = nrSeqAcompanhaAtividade;
    h.UsuarioUltimaAtu = usuario;
    h.DataUltimaAtu = quando;
    h.TipoInclusao = kInclusaoAutomatica;
    h.IndicadorFechado = kNaoFechado;
    h.NrSeqAlunoCursoPGOrigem = nrSeqAlunoCurso;
    return h;
}

} // namespace alunos::historico
