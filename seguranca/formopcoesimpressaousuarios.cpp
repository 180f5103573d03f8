#include "seguranca/formopcoesimpressaousuarios.h"

#include "frame/formprincipal.h"
#include "ui_formopcoesimpressaousuarios.h"

#include <QKeyEvent>

namespace seguranca {

TFormOpcoesImpressaoUsuarios::TFormOpcoesImpressaoUsuarios(QWidget* parent)
    : TFormSelecaoSeguranca(true, parent), ui(std::make_unique<Ui::TFormOpcoesImpressaoUsuarios>())
{
    ui->setupUi(this);
    ligaBotoes(ui->BtImprimir, ui->BtVisualizar, nullptr);
}

TFormOpcoesImpressaoUsuarios::~TFormOpcoesImpressaoUsuarios() = default;

void TFormOpcoesImpressaoUsuarios::Solicita(bool imprime)
{
    executa(std::make_unique<TRelUsuariosTrelmo>(m_db, ui->RadioGrupo->isChecked()
                                                           ? TRelUsuariosTrelmo::PorGrupo
                                                           : TRelUsuariosTrelmo::PorUsuario),
            imprime);
}

void TFormOpcoesImpressaoUsuarios::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ui->BtImprimir->click();
        return;
    }
    TFormSelecaoSeguranca::keyPressEvent(event);
}

void AbreOpcoesImpressaoUsuarios(frame::TFormPrincipal& principal)
{
    TFormOpcoesImpressaoUsuarios* janela = nullptr;
    principal.CriaJanela(janela);
}

} // namespace seguranca
