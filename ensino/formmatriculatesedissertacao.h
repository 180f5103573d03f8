#pragma once

#include "frame/contexto.h"
#include "platform/db/querydataset.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TFormMatriculaTeseDissertacao;
}
namespace ui {
class DataSource;
}

namespace ensino {

// The thesis-enrolment chooser ("Matrícula Tese/Dissertação"): the course,
// the period and the student to enrol, or the student's receipt. It lives as
// long as its enrolment window and keeps its choice between runs.
class TFormMatriculaTeseDissertacao : public QDialog
{
    Q_OBJECT

public:
    TFormMatriculaTeseDissertacao(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormMatriculaTeseDissertacao() override;

    // Students of the course with a registered project whose period lies
    // between their ingress and their homologation (or registration 16),
    // positioned on the remembered student when listed.
    void RefazLista();

private:
    std::unique_ptr<Ui::TFormMatriculaTeseDissertacao> ui;

public:
    // The students listed: the chosen one is the current row.
    db::QueryDataSet QueryAlunos;

    qlonglong CodCurso = -1;
    qlonglong Periodo = -1;
    QString PeriodoTexto;
    qlonglong CodOrgaoPrograma = 0;
    // The receipt, not an enrolment, was asked for.
    bool Comprovante = false;
    // The name of the last student clicked.
    QString AlunoLembrado;

private:
    void ComboEditCursoButtonClick();
    void EditPeriodoChange(int indice);
    void DBGrid1CellClick();
    void Escolhe(bool comprovante);

    frame::Contexto m_contexto;
    ui::DataSource* m_fonte = nullptr;
};

} // namespace ensino
