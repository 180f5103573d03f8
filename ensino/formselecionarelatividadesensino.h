/*
 * Declares the window that gathers the choices for the teaching activities report, keeping the
 * search dialogs, the chosen codes and the report requests together in one widget.
 */
#pragma once

#include "ensino/relatividadesensino.h"
#include "ensino/relconceitosatividade.h"
#include "frame/contexto.h"

#include <QWidget>
#include <memory>

namespace Ui {
class TFormSelecionaRelAtividadesEnsino;
}

namespace localiza {
class TLocalizaBDDialog;
}

namespace ensino {

// "Seleção de Relatório de Atividades de Ensino": a program's activities in
// a period, narrowed by activity, responsible person, credits, type and
// modality.
class TFormSelecionaRelAtividadesEnsino : public QWidget
{
    Q_OBJECT

public:
    explicit TFormSelecionaRelAtividadesEnsino(const frame::Contexto& contexto,
                                               QWidget* parent = nullptr);
    ~TFormSelecionaRelAtividadesEnsino() override;

private:
    std::unique_ptr<Ui::TFormSelecionaRelAtividadesEnsino> ui;

public:
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPrograma;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPeriodo;
    // Built again at each search, because its SQL carries the situation chosen at that moment;
    // null until the first one.
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaAtividade;
    // Also built again at each search, from the situation and the activity box.
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaResponsavel;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void EditProgramaButtonClick();
    void EditPeriodoButtonClick();
    void EditAtividadeButtonClick();
    void EditResponsavelButtonClick();
    void RGAtividadesEnsinoClick();
    void Solicita(bool imprime);
    void limpaAtividade();
    void limpaPeriodo();
    SituacaoAtividades situacao() const;

    QSqlDatabase m_db;
    // -1 means that no program is chosen, and the period search tests for it.
    qlonglong m_orgao = -1;
    qlonglong m_periodo = -1;
    // 0 means none chosen, here and in m_responsavel.
    qlonglong m_atividade = 0;
    qlonglong m_responsavel = 0;
    // Takes ownership of the reports run and is asked before the window may close.
    frame::PedidosRelatorio m_pedidos;
};

} // namespace ensino
