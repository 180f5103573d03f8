/*
 * Declares the window that asks for one user and passes that person's code to the rights report.
 */
#pragma once

#include "seguranca/formselecaoseguranca.h"

#include <memory>

namespace Ui {
class TFormSelecaoRelDireitoUsuario;
}

namespace seguranca {

// Selection of the rights-of-a-user report: one user of the system.
class TFormSelecaoRelDireitoUsuario : public TFormSelecaoSeguranca
{
    Q_OBJECT

public:
    explicit TFormSelecaoRelDireitoUsuario(const frame::Contexto& contexto,
                                           QWidget* parent = nullptr);
    ~TFormSelecaoRelDireitoUsuario() override;

private:
    std::unique_ptr<Ui::TFormSelecaoRelDireitoUsuario> ui;

public:
    localiza::TLocalizaBDDialog LocalizaUsuario;
    void BtLocalizaUsuarioClick();
    qlonglong CodPessoaEscolhida() const { return m_codPessoa; }

protected:
    void Solicita(bool imprime) override;

private:
    // Person chosen last, or 0 before a first choice; changed together with the name shown in
    // EditUsuario.
    qlonglong m_codPessoa = 0;
};

} // namespace seguranca
