#pragma once

#include "ensino/relconceitosatividade.h"
#include "frame/contexto.h"

#include <QWidget>
#include <memory>

namespace Ui {
class TFormSelecionaRelAtividadesOferecidas;
}

namespace ensino {

class EscolhaTurmaPrograma;

// "Seleção de Relatório de Atividades Oferecidas": the classes a program
// offers in a period, all of them or one, with the chosen texts.
class TFormSelecionaRelAtividadesOferecidas : public QWidget
{
    Q_OBJECT

public:
    explicit TFormSelecionaRelAtividadesOferecidas(const frame::Contexto& contexto,
                                                   QWidget* parent = nullptr);
    ~TFormSelecionaRelAtividadesOferecidas() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Solicita(bool imprime);

    std::unique_ptr<Ui::TFormSelecionaRelAtividadesOferecidas> ui;
    QSqlDatabase m_db;
    std::unique_ptr<EscolhaTurmaPrograma> m_escolha;
    frame::PedidosRelatorio m_pedidos;
};

} // namespace ensino
