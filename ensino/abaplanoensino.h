#pragma once

#include "ensino/abaturma.h"
#include "ensino/registroturma.h"
#include "platform/db/querydataset.h"

#include <QSqlDatabase>
#include <memory>
#include <optional>

namespace frame {
class TFormAncestral;
} // namespace frame
namespace ui {
class DBMemo;
class DataSource;
} // namespace ui
namespace Ui {
class TAbaPlanoEnsino;
}

namespace ensino {

// "Plano de Ensino": the teaching plan of the selected offering, its
// credits and six texts, each of which also opens in the long-text window.
// An offering without a subtitle has no plan to keep.
class TAbaPlanoEnsino : public TAbaTurma
{
    Q_OBJECT

public:
    TAbaPlanoEnsino(const frame::Contexto& contexto, frame::TFormAncestral& janela,
                    QWidget* parent = nullptr);
    ~TAbaPlanoEnsino() override;

    // The offering's plan; none without an offering.
    void Carrega(const std::optional<ChaveOferecimento>& oferecimento);

    bool Novo() override;
    bool Altera() override;
    bool Salva() override;
    bool Exclui() override;
    void Cancela() override;
    void AtualizaBotoes() const override;

private:
    std::unique_ptr<Ui::TAbaPlanoEnsino> ui;

public:
    db::QueryDataSet QueryPlano;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The plan as stored.
    void Rele() override;
    void alteraEstado(EstadoForm estado);
    void abreTexto(ui::DBMemo* texto);
    bool planoVazio();

    frame::Contexto m_contexto;
    frame::TFormAncestral& m_janela;
    ui::DataSource* m_fonte = nullptr;
    std::optional<ChaveOferecimento> m_oferecimento;
    bool m_temSubTitulo = false;
};

} // namespace ensino
