/*
 * Asks which group the TQRDireitoGrupo report should cover and prints or previews it. The
 * constructor hands the widgets to the base class, which Solicita then asks for the chosen group.
 */
#include "seguranca/formselecaodireitogrupo.h"

#include "ui_formselecaodireitogrupo.h"

namespace seguranca {

TFormSelecaoDireitoGrupo::TFormSelecaoDireitoGrupo(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoGrupoSeguranca(contexto, false, parent),
      ui(std::make_unique<Ui::TFormSelecaoDireitoGrupo>())
{
    ui->setupUi(this);
    ligaGrupo(ui->RadioTodos, ui->EditGrupo, ui->BtLocalizaGrupo);
    LigaBotoes(ui->btImprimir, ui->btVisualizar, ui->btFechar);
}

TFormSelecaoDireitoGrupo::~TFormSelecaoDireitoGrupo() = default;

void TFormSelecaoDireitoGrupo::Solicita(bool imprime)
{
    std::optional<int> grupo;
    // A false result ends the request before any report is created.
    if (!grupoDoPedido(&grupo, ::ui::MessageKind::Warning, QString()))
        return;
    Executa(std::make_unique<TQRDireitoGrupo>(m_db, grupo), imprime);
}

} // namespace seguranca
