#pragma once

#include "alunos/regrasmatricula.h"

#include <QString>
#include <QStringList>

// Column names the student windows share.
namespace alunos {

using matricula::kCodPessoa;
// The student's course link.
using matricula::kNrSeq;
// The enrolment of a student without a course link.
inline const QString kNrSeqDisciplina = QStringLiteral("NrSeqAlunoDisciplinaPG");
inline const QString kInicio = QStringLiteral("DataInicio");
inline const QString kFim = QStringLiteral("DataFim");
inline const QString kCodCurso = QStringLiteral("CodCurso");
inline const QString kIngresso = QStringLiteral("DataIngresso");
inline const QString kAmbito = QStringLiteral("AmbitoNivelCursoPG");
inline const QString kCodSol = QStringLiteral("CodSolCredenciamento");

// A class enrolment's.
using matricula::kAtividade;
using matricula::kConceito;
using matricula::kFrequencia;
using matricula::kNrSeqTurma;
using matricula::kPeriodo;
using matricula::kRelacao;
using matricula::kTurma;

// A student activity's.
inline const QString kAprovado = QStringLiteral("IndicadorAprovado");
inline const QStringList kChaveAtividade = {QStringLiteral("CodPessoa"),
                                            QStringLiteral("NrSeqAlunoCursoPG"),
                                            QStringLiteral("NrSeqAcompanhaAtividade")};

// The mark of a batch list's row.
inline const QString kIngressar = QStringLiteral("Ingressar");

} // namespace alunos
