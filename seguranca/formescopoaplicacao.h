#pragma once

#include "frame/formcadastroancestral.h"

#include <memory>

namespace localiza {
class TLocalizaBDDialog;
}
namespace Ui {
class TFormEscopoUsuarioEspecial;
}

namespace seguranca {

// Rights of one user on one application and organ that replace the group's.
// User, application and organ make the key: they are chosen for a new row
// and locked while an existing one is edited.
class TFormEscopoUsuarioEspecial : public frame::TFormCadastroAncestral
{
    Q_OBJECT

public:
    explicit TFormEscopoUsuarioEspecial(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormEscopoUsuarioEspecial() override;

    void AlteraEstadoForm(EstadoForm estado) override;

public slots:
    void SpeedButtonUsuarioClick();
    void SpeedButtonAplicacaoClick();
    void SpeedButtonOrgaoClick();

protected:
    void FormCreate() override;
    void FormActivate() override;
    void showEvent(QShowEvent* event) override;
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;

private:
    std::unique_ptr<Ui::TFormEscopoUsuarioEspecial> ui;
    localiza::TLocalizaBDDialog* LocalizaBDUsuario;
    localiza::TLocalizaBDDialog* LocalizaBDAplicacao;
    localiza::TLocalizaBDDialog* LocalizaBDOrgao;
};

} // namespace seguranca
