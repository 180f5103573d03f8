#pragma once

#include "frame/formcadastroancestral.h"

#include <memory>

namespace Ui {
class TFormTipoAlunoTarvolo;
}

namespace frame {

// The student types (TIPOALUNO): a code given at save, largest plus one,
// and a required name.
class TFormTipoAlunoTarvolo : public TFormCadastroAncestral
{
    Q_OBJECT

public:
    explicit TFormTipoAlunoTarvolo(QWidget* parent = nullptr);
    ~TFormTipoAlunoTarvolo() override;

    void AlteraEstadoForm(int estado) override;

protected:
    void FormCreate() override;
    void FormActivate() override;

private:
    void QueryBeforePost(db::DataSet& query);

    std::unique_ptr<Ui::TFormTipoAlunoTarvolo> ui;
};

} // namespace frame
