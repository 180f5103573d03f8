#pragma once

#include "relatorios/alunos/formprogramarelatorio.h"

#include <memory>

namespace Ui {
class TFormRelAlunoEspecial;
}

namespace relalunos {

// "Relatório de Alunos Especiais": the special students of one program,
// narrowed by student, period and situation, in the sort list's order.
class TFormRelAlunoEspecial : public TFormProgramaRelatorio
{
    Q_OBJECT

public:
    explicit TFormRelAlunoEspecial(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormRelAlunoEspecial() override;

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    void EditProgramaButtonClick();
    void EditAlunoButtonClick();
    void EditPeriodoButtonClick();
    void EditSituacaoButtonClick();
    // The student, period and situation of another program do not apply.
    void LimpaEscolhas();

    std::unique_ptr<Ui::TFormRelAlunoEspecial> ui;
    qlonglong m_pessoa = 0, m_periodo = 0, m_situacao = 0;
};

} // namespace relalunos
