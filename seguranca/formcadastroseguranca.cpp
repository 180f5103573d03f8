/*
 * Adds to the ancestor form a title-bar caption while the window is active, and a grid and locator
 * that are enabled only in the Navegando state.
 */
#include "seguranca/formcadastroseguranca.h"

#include "platform/ui/dbgrid.h"

#include <QLineEdit>

namespace seguranca {

db::FieldDef TFormCadastroSeguranca::campo(const QString& nome, const QString& rotulo, bool visivel)
{
    db::FieldDef f;
    f.name = nome;
    f.displayLabel = rotulo;
    f.visible = visivel;
    return f;
}

void TFormCadastroSeguranca::FormActivate()
{
    TFormCadastroAncestral::FormActivate();
    Escreve_na_TitleBar(QStringLiteral(" - ") + windowTitle());
}

// Clears the caption before the ancestor closes the window, the reverse of the order used on
// activation.
void TFormCadastroSeguranca::FormClose()
{
    Escreve_na_TitleBar(QString());
    TFormCadastroAncestral::FormClose();
}

void TFormCadastroSeguranca::AlteraEstadoForm(EstadoForm estado)
{
    TFormCadastroAncestral::AlteraEstadoForm(estado);
    const bool navegando = estado == EstadoForm::Navegando;
    Grid()->setEnabled(navegando);
    EditLocalizador()->setEnabled(navegando);
}

} // namespace seguranca
