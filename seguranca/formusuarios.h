#pragma once

#include "frame/formcadastrochavealteravel.h"

#include <QVariant>
#include <memory>

namespace localiza {
class TLocalizaBDDialog;
}
namespace Ui {
class TFormUsuarios;
}

namespace seguranca {

// The profiles of this system's users: a person in a group. The key (person
// and group) may change; a change of either drops the scopes of the replaced
// profile in the same transaction.
class TFormUsuarios : public frame::TFormCadastroChaveAlteravel
{
    Q_OBJECT

public:
    explicit TFormUsuarios(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormUsuarios() override;

    void AlteraEstadoForm(EstadoForm estado) override;
    void Inclusao() override;
    void Exclusao() override;

public slots:
    void SpeedButtonUsuarioClick();
    void SpeedButtonGrupoClick();
    void BitBtnOpcoesImpressaoClick();

protected:
    void FormCreate() override;
    QString CamposChave() const override;
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    void BeforeDataSetAtivoApplyUpdates(QObject* sender, int tipo) override;
    void ProcedimentosAposSalvamento(bool eraInclusao) override;

private:
    void QueryBeforePost(db::DataSet& query);

    std::unique_ptr<Ui::TFormUsuarios> ui;
    localiza::TLocalizaBDDialog* LocalizaBDUsuario;
    localiza::TLocalizaBDDialog* LocalizaGrupo;
    QVariant m_grupoSalvo; // preset of the next new profile
};

} // namespace seguranca
