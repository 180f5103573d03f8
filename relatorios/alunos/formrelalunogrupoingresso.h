#pragma once

#include "frame/selecaorelatorio.h"

#include <memory>

namespace Ui {
class TFormRelAlunoGrupoIngresso;
}

namespace relalunos {

// "Relatório de Alunos por Grupo de Ingresso": the stricto-sensu students of
// a program, a course or an entry group, by entry date and status.
class TFormRelAlunoGrupoIngresso : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormRelAlunoGrupoIngresso(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormRelAlunoGrupoIngresso() override;

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    void EditProgramaButtonClick();
    void EditCursoButtonClick();
    void EditGrupoButtonClick();
    void SBProgramaClick();
    void SBCursoClick();
    void SBGrupoClick();

    std::unique_ptr<Ui::TFormRelAlunoGrupoIngresso> ui;
    qlonglong m_orgao = 0, m_curso = 0, m_grupo = 0, m_cursoDoGrupo = 0;
    QString m_codGrupo;
};

} // namespace relalunos
