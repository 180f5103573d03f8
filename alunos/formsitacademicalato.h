#pragma once

#include "alunos/registroemlote.h"

#include <memory>

namespace Ui {
class TFormSitAcademicaAlunoLatoSensu;
}

namespace alunos {

// The students of one class of one edition of a lato-sensu course, active
// or with the lato-sensu situation 30, receive registration 27 or 30.
class TFormSitAcademicaAlunoLatoSensu : public TFormRegistroEmLote
{
    Q_OBJECT

public:
    explicit TFormSitAcademicaAlunoLatoSensu(const frame::Contexto& contexto,
                                             QWidget* parent = nullptr);
    ~TFormSitAcademicaAlunoLatoSensu() override;

    qlonglong CodCurso() const { return m_curso; }

protected:
    Populacao SqlPopulacao() const override;
    int CodRegistro() const override;

private:
    void EscolheCurso();
    void EscolheEdicao();
    void EscolheTurma();

    std::unique_ptr<Ui::TFormSitAcademicaAlunoLatoSensu> ui;
    qlonglong m_curso = 0;
};

} // namespace alunos
