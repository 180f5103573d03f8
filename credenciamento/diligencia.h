#pragma once

// The turns of a diligence: the chamber returns a request to its program,
// the program answers, and so on. Each turn is a row of
// DILIGENCIACREDENCIAMENTO holding a snapshot of the request and the turn's
// text. These steps run inside the caller's save: they start no transaction
// and any failure is thrown, so the caller's save rolls back whole.

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace credenciamento {

// The graduate chamber: the organ of the chamber's turns.
inline constexpr int kOrgaoCamara = 1340;

// Who writes the turn: the chamber (a verdict of diligence) or the program
// (its answer).
enum class Turno { Camara, Programa };

// The request as it stands when a turn is taken: the request row and one of
// its history rows. Null values stay null in the turn row.
struct RetratoSolicitacao
{
    QVariant dataInicio, dataFim;
    QVariant codGrupoNivelCredenciado, codTipoVinculoCredenciado, escopoCredenciamento;
    QVariant codPessoaAlunoPG, nrSeqAlunoCursoPG, codAtividadeEnsino, codCurso;
    QVariant dataUltimaAtu, usuarioUltimaAtu; // of the request row
    QVariant propostaAtuacao, atoLegalComissaoPG;
};

// The request and its history row as stored, the row found by its key as
// stored (a time of day included). The chamber's windows read it before
// their save changes either row.
RetratoSolicitacao RetratoGravado(const QSqlDatabase& database, qlonglong codSolCredenciamento,
                                  const QDateTime& dataSolicitacao);

// Inserts the request's next turn (1 + the latest, 1 for the first) and ties
// the reviewers' statements not yet tied to a turn to it. The chamber's turn
// belongs to the chamber, except when the latest turn is already the
// chamber's: then it is handed to the program. The program's turn always
// belongs to the request's organ. Returns the new turn's number.
int InsereDiligencia(const QSqlDatabase& database, qlonglong codSolCredenciamento, Turno turno,
                     const RetratoSolicitacao& retrato, const QString& parecer,
                     qlonglong codPessoaUsuario);

// Lists under the turn every attachment of the request's history row (by its
// key as stored), each with its own number.
void CopiaAnexosDiligencia(const QSqlDatabase& database, qlonglong codSolCredenciamento,
                           const QDateTime& dataSolicitacao, int nrSeqDiligencia);

// Closes every reviewer's statement on the request, tied to a turn or not.
void FechaManifestos(const QSqlDatabase& database, qlonglong codSolCredenciamento,
                     qlonglong codPessoaUsuario);

} // namespace credenciamento
