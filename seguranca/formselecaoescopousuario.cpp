/*
 * Turns the choice between every group and one picked group into the users' scope report, printed
 * or previewed; the base class owns the picker, the picked group and the check of the request.
 */
#include "seguranca/formselecaoescopousuario.h"

#include "ui_formselecaoescopousuario.h"

namespace seguranca {

TFormSelecaoEscopoUsuario::TFormSelecaoEscopoUsuario(const frame::Contexto& contexto,
                                                     QWidget* parent)
    : TFormSelecaoGrupoSeguranca(contexto, true, parent),
      ui(std::make_unique<Ui::TFormSelecaoEscopoUsuario>())
{
    ui->setupUi(this);
    ligaGrupo(ui->RadioTodos, ui->EditGrupo, ui->BtLocalizaGrupo);
    LigaBotoes(ui->btImprimir, ui->btVisualizar, ui->btFechar);
}

TFormSelecaoEscopoUsuario::~TFormSelecaoEscopoUsuario() = default;

void TFormSelecaoEscopoUsuario::Solicita(bool imprime)
{
    std::optional<int> grupo;
    // A false return has already shown its message, so nothing more is said.
    if (!grupoDoPedido(&grupo, ::ui::MessageKind::Error, QStringLiteral("Erro")))
        return;
    if (!grupo) {
        // "Todos" forgets the group picked before.
        m_grupo.reset();
        ui->EditGrupo->clear();
    }
    Executa(std::make_unique<TQREscopoUsuario>(m_db, grupo), imprime);
}

} // namespace seguranca
