#pragma once

#include "ensino/registromatricula.h"
#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <QColor>
#include <QDate>
#include <memory>

namespace Ui {
class TFormMatriculaPorTurma;
}

namespace ensino {

// "Matrícula de Alunos por Turma": the program's students of one kind with
// their enrolment in one class; double clicks mark students to enrol or to
// remove within the class's places, and the save does each marked student in
// a transaction of its own.
class TFormMatriculaPorTurma : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormMatriculaPorTurma(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormMatriculaPorTurma() override;

    void Salvamento() override;
    void Cancelamento() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    // The colour of a row of the list (view position).
    QColor CorDaLinha(int linha);

private:
    std::unique_ptr<Ui::TFormMatriculaPorTurma> ui;

public:
    db::QueryDataSet QueryAlunos;

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    void EditProgramaButtonClick();
    void EditProgramaOrigemButtonClick();
    void EditPeriodoButtonClick();
    void EditAtividadeButtonClick();
    void EditTurmaButtonClick();
    void RGTipoAlunoClick();
    void DateEdit1Change();
    void DateEdit2Change();
    void BotaoVizualizaClick();
    void GridAlunosDblClick();
    void FiltroClick(bool matriculados);

    void preSelecionaPrograma();
    void escolhePrograma(qlonglong orgao, const QString& nome);
    // Each choice clears those below it and the list.
    void limpaDesde(int nivel);
    void SetaNumeroDeVagas();
    void mostraVagas();
    bool consiste();
    ModoMatricula modo() const;
    ChaveOferecimento oferecimento() const;
    void abreLista();
    int marcasPendentes();
    // One marked student in a transaction of its own; why it failed, empty
    // when saved.
    QString gravaUm(const std::function<void()>& passo, bool insercao);

    qlonglong m_orgao = 0;
    qlonglong m_orgaoOrigem = 0;
    qlonglong m_periodo = 0;
    qlonglong m_atividade = 0;
    QString m_turma;
    qlonglong m_nrSeqTurma = 0;
    qlonglong m_oferecidas = 0;
    qlonglong m_ocupadas = 0;
    bool m_vagasLidas = false;
    QDate m_data1;
    QDate m_data2;
};

} // namespace ensino
