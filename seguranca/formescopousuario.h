#pragma once

#include "frame/formcadastrochavealteravel.h"

#include <QVariant>
#include <memory>

namespace localiza {
class TLocalizaBDDialog;
}
namespace Ui {
class TFormEscopoUsuario;
}

namespace seguranca {

// The organs on which a user works in the group of a profile. The scope
// follows the organ: the whole tree under organ 1, the organ alone otherwise.
class TFormEscopoUsuario : public frame::TFormCadastroChaveAlteravel
{
    Q_OBJECT

public:
    explicit TFormEscopoUsuario(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormEscopoUsuario() override;

    void AlteraEstadoForm(EstadoForm estado) override;
    void Inclusao() override;

public slots:
    void SpeedButtonUsuarioClick();
    void SpeedButtonOrgaoClick();

protected:
    void FormCreate() override;
    QString CamposChave() const override;
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;

private:
    std::unique_ptr<Ui::TFormEscopoUsuario> ui;
    localiza::TLocalizaBDDialog* LocalizaBDUsuario;
    localiza::TLocalizaBDDialog* LocalizaBDOrgao;
    // Preset of the next new scope.
    QVariant m_grupoSalvo, m_dsGrupoSalvo, m_escopoSalvo;
};

} // namespace seguranca
