/*
 * Asks for one user through a search dialog and builds the rights report for that person's code.
 * The search button fills the shown name and m_codPessoa together. A request to print or preview
 * then reaches Solicita, which refuses to go on while no name is shown.
 */
#include "seguranca/formselecaoreldireitousuario.h"

#include "platform/db/querydataset.h"
#include "ui_formselecaoreldireitousuario.h"

namespace seguranca {

TFormSelecaoRelDireitoUsuario::TFormSelecaoRelDireitoUsuario(const frame::Contexto& contexto,
                                                             QWidget* parent)
    : TFormSelecaoSeguranca(contexto, false, parent),
      ui(std::make_unique<Ui::TFormSelecaoRelDireitoUsuario>()),
      LocalizaUsuario(m_db, DefinicaoLocalizaUsuarioRelatorio(), this)
{
    ui->setupUi(this);
    LocalizaUsuario.setObjectName(QStringLiteral("LocalizaUsuario"));
    connect(ui->BtLocalizaUsuario, &QAbstractButton::clicked, this,
            [this] { ::ui::reportErrors([this] { BtLocalizaUsuarioClick(); }); });
    LigaBotoes(ui->btImprimir, ui->btVisualizar, ui->btFechar);
}

TFormSelecaoRelDireitoUsuario::~TFormSelecaoRelDireitoUsuario() = default;

void TFormSelecaoRelDireitoUsuario::BtLocalizaUsuarioClick()
{
    escolheNoSistema(LocalizaUsuario, [this](db::DataSet& q) {
        ui->EditUsuario->setText(q.field(QStringLiteral("NomePessoa")).asString());
        m_codPessoa = q.field(QStringLiteral("CodPessoa")).asInteger();
    });
}

void TFormSelecaoRelDireitoUsuario::Solicita(bool imprime)
{
    // The name field stands for the choice: m_codPessoa is 0 until a row is picked, and 0 would go
    // to the report as if it were a person's code.
    if (ui->EditUsuario->text().trimmed().isEmpty()) {
        ::ui::MessageService::instance().warning(QStringLiteral("Você deve selecionar um Usuário!"),
                                                 ::ui::applicationTitle());
        return;
    }
    Executa(std::make_unique<TQRDireitosUsuario>(m_db, m_codPessoa), imprime);
}

} // namespace seguranca
