#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

namespace ui {
class DBEdit;
class DBGrid;
} // namespace ui

namespace credenciamento {

class TFrameSelecaoNivelCursoPG;

// The named groups of course levels a credentialing may cover: a group's
// name and its levels, chosen in the two-list picker while it is written.
class TFormGrupoNivelCredenciado : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormGrupoNivelCredenciado(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormGrupoNivelCredenciado() override;

    void Inclusao() override;
    void Alteracao() override;
    void Exclusao() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    db::QueryDataSet QueryGrupos;
    db::QueryDataSet QueryNiveis;
    ui::DataSource DSGrupos;
    ui::DataSource DSNiveis;

protected:
    void FormCreate() override;
    void FormActivate() override;
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    void AfterDataSetAtivoApplyUpdates(QObject* sender, int tipo) override;
    void ProcedimentosAposSalvamento(bool eraInclusao) override;
    void showEvent(QShowEvent* event) override;

private:
    // Both queries read again, on the group of that code when it is there.
    void Reabre(const QVariant& codigo);

    ui::DBEdit* m_nome;
    ui::DBGrid* m_gradeNiveis;
    ui::DBGrid* m_gradeGrupos;
    TFrameSelecaoNivelCursoPG* m_selecao;
    bool m_dimensionada = false;
};

} // namespace credenciamento
