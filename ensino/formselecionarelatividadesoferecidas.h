#pragma once

#include "ensino/relconceitosatividade.h"
#include "frame/contexto.h"

#include <QWidget>
#include <memory>

namespace Ui {
class TFormSelecionaRelAtividadesOferecidas;
}

namespace localiza {
class TLocalizaBDDialog;
}

namespace ensino {

// "Seleção de Relatório de Atividades Oferecidas": the classes a program
// offers in a period, all of them or one, with the chosen texts.
class TFormSelecionaRelAtividadesOferecidas : public QWidget
{
    Q_OBJECT

public:
    explicit TFormSelecionaRelAtividadesOferecidas(const frame::Contexto& contexto,
                                                   QWidget* parent = nullptr);
    ~TFormSelecionaRelAtividadesOferecidas() override;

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

    std::unique_ptr<Ui::TFormSelecionaRelAtividadesOferecidas> ui;
    QSqlDatabase m_db;
    QString m_aplicacao; // empty for a user of full scope
    qlonglong m_orgao = -1;
    qlonglong m_periodo = -1;
    qlonglong m_atividade = 0;
    QString m_turma;
    qlonglong m_nrSeqTurma = 0;
    PreviewsAbertos m_previews;
};

} // namespace ensino
