#pragma once

#include "frame/contexto.h"
#include "platform/db/querydataset.h"

#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class TFormDadosTurma;
}

namespace ensino {

// "Dados Da Turma": one offering at a glance (activity, program, credits,
// period, timetable, vacancies and a course level), read only. Its openers
// set NivelDoAluno and CodPessoa, then call DefineAtividade,
// DefinePeriodoLetivo and DefineTurma in that order.
class TFormDadosTurma : public QWidget
{
    Q_OBJECT

public:
    explicit TFormDadosTurma(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormDadosTurma() override;

    // True: the level of CodPessoa's course; false: the activity's level.
    bool NivelDoAluno = false;
    QString CodPessoa;

    void DefineAtividade(const QString& codAtividade);
    void DefinePeriodoLetivo(const QString& codPeriodo);
    void DefineTurma(const QString& codTurma);

private:
    std::unique_ptr<Ui::TFormDadosTurma> ui;

public:
    db::QueryDataSet QueryHorario;

private:
    QString nivel() const;
    bool alunoEspecial() const;

    QSqlDatabase m_db;
    qlonglong m_atividade = 0;
    qlonglong m_periodo = 0;
    QString m_turma;
};

// "14:15h" of a time kept as HHMM (1415).
QString TextoHora(const QVariant& hhmm);

} // namespace ensino
