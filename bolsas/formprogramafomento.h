#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <memory>

namespace ui {
class DataSource;
}
namespace Ui {
class TFormBolsasProgramaFomento;
}

namespace bolsas {

// The funding programs registered for this system: each financed by one unit
// and managed by another. A new program is registered for this system in the
// save that creates it; deleting one removes that registration with it.
class TFormBolsasProgramaFomento : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormBolsasProgramaFomento(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormBolsasProgramaFomento() override;

    void Inclusao() override;
    void Salvamento() override;
    void Localiza() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    // The unit pickers of the two buttons.
    void EscolheFinanciador();
    void EscolheGestor();

private:
    std::unique_ptr<Ui::TFormBolsasProgramaFomento> ui;

public:
    db::QueryDataSet QueryProgramaFomento;

protected:
    void FormActivate() override;
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    bool PassouConsistenciaAntesExclusao(QString& mensagem, bool& pergunta) override;
    void MostraMensagem(const QString& texto) override;

private:
    db::UpdateAction aplica(db::DataSet& dataSet, db::UpdateKind tipo);
    void abreLista(const QVariant& codigo);

    ui::DataSource* m_fonte = nullptr;
};

} // namespace bolsas
