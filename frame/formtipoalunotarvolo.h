#pragma once

#include "frame/formcadastroancestral.h"

#include <memory>

namespace Ui {
class TFormTipoAlunoTarvolo;
}

namespace frame {

// The student types (TIPOALUNO): a code and a name.
class TFormTipoAlunoTarvolo : public TFormCadastroAncestral
{
    Q_OBJECT

public:
    explicit TFormTipoAlunoTarvolo(const Contexto& contexto, QWidget* parent = nullptr);
    ~TFormTipoAlunoTarvolo() override;

private:
    std::unique_ptr<Ui::TFormTipoAlunoTarvolo> ui;
};

} // namespace frame
