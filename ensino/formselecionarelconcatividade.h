#pragma once

#include "ensino/relconceitosatividade.h"
#include "frame/contexto.h"

#include <QWidget>
#include <memory>

namespace Ui {
class TFormSelecionaRelConcAtividade;
}

namespace ensino {

class EscolhaTurmaPrograma;

// "Seleção de Relatórios de Conceitos por Atividade": the grades report of a
// program's classes in a period, all of them or one.
class TFormSelecionaRelConcAtividade : public QWidget
{
    Q_OBJECT

public:
    explicit TFormSelecionaRelConcAtividade(const frame::Contexto& contexto,
                                            QWidget* parent = nullptr);
    ~TFormSelecionaRelConcAtividade() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Solicita(bool imprime);

    std::unique_ptr<Ui::TFormSelecionaRelConcAtividade> ui;
    QSqlDatabase m_db;
    std::unique_ptr<EscolhaTurmaPrograma> m_escolha;
    frame::PedidosRelatorio m_pedidos;
};

} // namespace ensino
