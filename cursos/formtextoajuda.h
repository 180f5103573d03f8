#pragma once

#include "frame/formcadastroancestral.h"

#include <memory>

namespace Ui {
class TFormTextoAjuda;
}

namespace cursos {

// The help texts of this system in the table shared by several systems:
// numbered within the system, one per field identification.
class TFormTextoAjuda : public frame::TFormCadastroAncestral
{
    Q_OBJECT

public:
    explicit TFormTextoAjuda(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormTextoAjuda() override;

    void AlteraEstadoForm(EstadoForm estado) override;

protected:
    void FormCreate() override;

private:
    void QueryBeforePost(db::DataSet& query);

    std::unique_ptr<Ui::TFormTextoAjuda> ui;
};

} // namespace cursos
