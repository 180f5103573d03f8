#pragma once

// A student's enrolment in a class offering (HISTORICOMATRICULATURMAPG):
// the one writer of the office's enrolment windows. Every call runs inside
// the caller's transaction.

#include "ensino/registroturma.h"
#include "platform/db/updatesql.h"

#include <QSqlDatabase>
#include <QString>

namespace ensino {

// Relation types (TIPORELACAO) the enrolment code relies on.
inline constexpr int kRelacaoMatriculado = 6; // enrolled by the office
inline constexpr int kTipoVagaNormal = 1;

// Who the enrolment is for: a course link or a special student's link.
enum class ModoMatricula { Regular, OutroPrograma, Especial };

struct Matricula
{
    qlonglong CodPessoa = 0;
    ChaveOferecimento Oferecimento;
    // The course link; in special mode the ALUNODISCIPLINAPG link.
    qlonglong NrSeqAluno = 0;
    ModoMatricula Modo = ModoMatricula::Regular;
};

struct VagasTurma
{
    qlonglong oferecidas = 0;
    int ocupadas = 0;
    bool cheia() const { return ocupadas >= oferecidas; }
};

// Offered places of one class (its NrSeqTurma) in the period and the rows
// that take one. Holds the offering row until the transaction ends, so that
// two desks cannot both take the last place.
VagasTurma VagasDaTurma(const QSqlDatabase& db, const ChaveOferecimento& oferecimento);

// The refusal of a full class: "A Disciplina " + name + " Não Possui Mais Vagas!!".
QString MensagemSemVagas(const QSqlDatabase& db, qlonglong codAtividade);

// Throws util::ValidationError with that refusal when the class is full.
void ExigeVaga(const QSqlDatabase& db, const ChaveOferecimento& oferecimento);

// The enrolment row: relation 6, vacancy kind 1, the link column by mode.
void InsereMatricula(const QSqlDatabase& db, const Matricula& m);

// The companion row of the student's course history: numbered over every
// course link of the person.
void InsereHistoricoMatricula(const QSqlDatabase& db, const Matricula& m, qlonglong usuario);

// The activity belongs to the curriculum of the student's course link in
// the period (an open end counts as 2100000).
bool AtividadeDoCurriculo(const QSqlDatabase& db, qlonglong codPessoa, qlonglong nrSeqAlunoCurso,
                          qlonglong codAtividade, qlonglong periodo);

// Whether the enrolment writes a course-history row: always for a regular
// student, for another program's student only for a curriculum activity,
// never for a special student.
bool GravaHistorico(const QSqlDatabase& db, const Matricula& m);

// Adds a class to a student: the vacancy test, the row, the history row
// when due.
void AdicionaMatricula(const QSqlDatabase& db, const Matricula& m, qlonglong usuario);

// The table of the students' class enrolments.
inline const QString kTabelaMatricula = QStringLiteral("HISTORICOMATRICULATURMAPG");

// Removes a class from a student: the enrolment row, which must still be as
// the window read it (`lida`: DataSet::rowAsRead of the row, read with every
// column of it, the grade and attendance included; else DbError
// NoRowAffected: another desk removed it or changed it since), then the
// validations of its course-history rows of that class and period and those
// rows (only of the course link when one is given).
void RemoveMatricula(const QSqlDatabase& db, qlonglong codPessoa,
                     const ChaveOferecimento& oferecimento, qlonglong nrSeqAlunoCurso,
                     const db::RowAsRead& lida);

// Thrown inside a save's transaction by ExigeTurmaAberta: the offering was
// closed after the list was read. Once the transaction has ended,
// AvisaTurmaFechada tells the person.
struct TurmaFechadaNaGravacao
{
    ChaveOferecimento oferecimento;
};

// Reads the closed flag again inside the save's transaction, holding the
// offering row until it ends, so that the class is not closed under the save.
void ExigeTurmaAberta(const QSqlDatabase& db, const ChaveOferecimento& oferecimento);

// The closed-class message (none when the offering is open again).
void AvisaTurmaFechada(const QSqlDatabase& db, const ChaveOferecimento& oferecimento);

// Shown when the program's web enrolment of the period is running.
QString MensagemMatriculaWeb();

// The office may not enrol while the web enrolment of the organ and period
// runs: throws util::ValidationError with MensagemMatriculaWeb().
void ExigeMatriculaWebFechada(const QSqlDatabase& db, qlonglong codOrgao, qlonglong periodo);

} // namespace ensino
