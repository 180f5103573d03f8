#pragma once

#include "components/localiza/localizabd.h"
#include "seguranca/formcadastroseguranca.h"

#include <memory>

namespace Ui {
class TFormGrupoAplicacao;
}

namespace seguranca {

// The search dialogs of this system's groups and applications.
localiza::DefinicaoLocaliza DefinicaoLocalizaBDGrupo();
localiza::DefinicaoLocaliza DefinicaoLocalizaBDAplicacao();

// The rights of a group on one application: enter, insert, change, delete.
// In edit the group may be replaced, the application not.
class TFormGrupoAplicacao : public TFormCadastroSeguranca
{
    Q_OBJECT

public:
    explicit TFormGrupoAplicacao(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormGrupoAplicacao() override;

    void AlteraEstadoForm(EstadoForm estado) override;

    void SpeedButtonGrupoClick();
    void SpeedButtonAplicacaoClick();

private:
    std::unique_ptr<Ui::TFormGrupoAplicacao> ui;

public:
    localiza::TLocalizaBDDialog LocalizaBDGrupo;
    localiza::TLocalizaBDDialog LocalizaBDAplicacao;

protected:
    void FormCreate() override;

private:
    // Copies the chosen row's fields into the record.
    void escolhe(localiza::TLocalizaBDDialog& dialogo, const QStringList& campos);
};

} // namespace seguranca
