/*
 * Lets the user choose the order of the users report and then prints or previews it. The buttons
 * are wired through LigaBotoes, Solicita builds the report for the chosen order, and
 * AbreOpcoesImpressaoUsuarios opens the window through the bar.
 */
#include "seguranca/formopcoesimpressaousuarios.h"

#include "ui_formopcoesimpressaousuarios.h"

#include <QKeyEvent>

namespace seguranca {

TFormOpcoesImpressaoUsuarios::TFormOpcoesImpressaoUsuarios(const frame::Contexto& contexto,
                                                           QWidget* parent)
    : TFormSelecaoSeguranca(contexto, true, parent),
      ui(std::make_unique<Ui::TFormOpcoesImpressaoUsuarios>())
{
    ui->setupUi(this);
    LigaBotoes(ui->BtImprimir, ui->BtVisualizar, nullptr);
}

TFormOpcoesImpressaoUsuarios::~TFormOpcoesImpressaoUsuarios() = default;

void TFormOpcoesImpressaoUsuarios::Solicita(bool imprime)
{
    // The order is read at each request, so changing the radio button affects the next report
    // without reopening the window.
    Executa(std::make_unique<TRelUsuariosTrelmo>(m_db, ui->RadioGrupo->isChecked()
                                                           ? TRelUsuariosTrelmo::PorGrupo
                                                           : TRelUsuariosTrelmo::PorUsuario),
            imprime);
}

void TFormOpcoesImpressaoUsuarios::keyPressEvent(QKeyEvent* event)
{
    // Enter counts as a click on the print button and is not passed on to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ui->BtImprimir->click();
        return;
    }
    TFormSelecaoSeguranca::keyPressEvent(event);
}

void AbreOpcoesImpressaoUsuarios(const frame::Contexto& contexto)
{
    // Without a bar the call does nothing. The lambda holds its own copy of the context, so it
    // does not depend on the caller's.
    if (contexto.barra)
        contexto.barra->MostraJanela(QStringLiteral("TFormOpcoesImpressaoUsuarios"), [contexto] {
            return new TFormOpcoesImpressaoUsuarios(contexto);
        });
}

} // namespace seguranca
