#pragma once

#include "components/localiza/localizabd.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

class QComboBox;
class QLineEdit;
class QObject;

// The pickers of a class enrolment that every class history offers, and how
// a choice is written into the enrolment row (fields CodAtividadeEnsino,
// PeriodoLetivoValidade, PeriodoExtenso, CodTurma, NrSeqTurma).
namespace alunos::turma {

// The periods in which the activity bound as :Atividade has classes, newest
// first; `condicao` ("and ...", over PERIODOLETIVO P) narrows them.
std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaPeriodo(const QSqlDatabase& database,
                                                             QObject* dono, const char* nome,
                                                             const QString& condicao = {});
// The classes of :Atividade in :Periodo, with their subtitles when asked.
std::unique_ptr<localiza::TLocalizaBDDialog>
PesquisaTurma(const QSqlDatabase& database, QObject* dono, const char* nome, bool subtitulo);

// The chosen activity; another one clears the period and the class.
void AplicaAtividade(db::DataSet& matricula, db::DataSet& escolha);
// The chosen period; another one clears the class.
void AplicaPeriodo(db::DataSet& matricula, db::DataSet& escolha);
void AplicaTurma(db::DataSet& matricula, db::DataSet& escolha);

// The grades offered (A, B, C, D, FF, NI), and an attendance that takes only
// digits and the decimal comma.
void PreparaConceitoEFrequencia(QComboBox* conceito, QLineEdit* frequencia);

} // namespace alunos::turma
