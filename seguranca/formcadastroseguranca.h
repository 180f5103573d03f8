#pragma once

#include "frame/formcadastroancestral.h"

namespace seguranca {

// The record windows of the security tables: their caption in the main
// title bar while active, the list and the locator only while browsing, and
// Novo, Alterar and Excluir from the user's rights on the window.
class TFormCadastroSeguranca : public frame::TFormCadastroAncestral
{
    Q_OBJECT

public:
    using TFormCadastroAncestral::TFormCadastroAncestral;

    void AlteraEstadoForm(EstadoForm estado) override;

protected:
    void FormActivate() override;
    void FormClose() override;

    // A field of the list: its label, and whether the grid shows it.
    static db::FieldDef campo(const QString& nome, const QString& rotulo, bool visivel = true);
};

} // namespace seguranca
