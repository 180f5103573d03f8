#pragma once

#include "ensino/relconceitosatividade.h"
#include "frame/contexto.h"

#include <QWidget>
#include <memory>

namespace Ui {
class TFormSelecionaRelConcAtividade;
}

namespace localiza {
class TLocalizaBDDialog;
}

namespace ensino {

// "Seleção de Relatórios de Conceitos por Atividade": the grades report of a
// program's classes in a period, all of them or one.
class TFormSelecionaRelConcAtividade : public QWidget
{
    Q_OBJECT

public:
    explicit TFormSelecionaRelConcAtividade(const frame::Contexto& contexto,
                                            QWidget* parent = nullptr);
    ~TFormSelecionaRelConcAtividade() override;

    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPrograma;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPeriodo;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaTurma;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void EditProgramaButtonClick();
    void EditPeriodoButtonClick();
    void EditAtividadeButtonClick();
    void Solicita(bool imprime);

    std::unique_ptr<Ui::TFormSelecionaRelConcAtividade> ui;
    QSqlDatabase m_db;
    qlonglong m_orgao = -1;
    qlonglong m_periodo = -1;
    qlonglong m_atividade = 0;
    QString m_turma;
    qlonglong m_nrSeqTurma = 0;
    PreviewsAbertos m_previews;
};

} // namespace ensino
