/*
 * Declares a selection form that plugs into frame::TFormSelecaoRelatorio through two overrides,
 * consiste for the check and Solicita for the request. The chosen codes and the widgets are
 * members, so the click handlers, the check and the request can share them between calls.
 */
#pragma once

// "Colaborador Convidado": the choices of the invited collaborators report.

#include "frame/selecaorelatorio.h"

// Forward declarations are enough because the class holds only pointers to these types; a source
// that calls their members must include the full headers.
class QAbstractButton;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace components {
class TPanelOrdenacao;
}

namespace reldocentes {

class TFormSelRelColaboradorConvidado : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormSelRelColaboradorConvidado(const frame::Contexto& contexto,
                                             QWidget* parent = nullptr);

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    void RGTipoRelClick();
    void ComboEdit1ButtonClick();
    void ComboEdit2ButtonClick();
    QString direitosDoColaborador() const;

    // All three codes start at 0, before any choice has been made.
    qlonglong m_orgao = 0, m_tipo = 0, m_pessoa = 0;
    QRadioButton *m_ativosCompleto = nullptr, *m_ativosSimplificado = nullptr,
                 *m_naoAtivosCompleto = nullptr, *m_naoAtivosSimplificado = nullptr,
                 *m_totalCompleto = nullptr, *m_totalSimplificado = nullptr;
    QRadioButton *m_todos = nullptr, *m_programa = nullptr, *m_colaborador = nullptr;
    QRadioButton* m_logoSim = nullptr;
    QLineEdit *m_edit1 = nullptr, *m_edit2 = nullptr;
    QLineEdit *m_dtI1 = nullptr, *m_dtI2 = nullptr, *m_dtA1 = nullptr, *m_dtA2 = nullptr;
    QGroupBox* m_dataFim = nullptr;
    QAbstractButton* m_botao1 = nullptr;
    components::TPanelOrdenacao* m_ordenacao = nullptr;
};

} // namespace reldocentes
