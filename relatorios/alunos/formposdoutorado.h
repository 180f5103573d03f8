#pragma once

// The windows of the post-doctoral and sandwich bonds: "Relatório de Aluno
// Pós Doutorado" and "Relatório de Aluno Sanduíche".

#include "relatorios/alunos/formprogramarelatorio.h"

#include <memory>

class QLineEdit;

namespace Ui {
class TFormRelAlunoPosDoutorado;
class TFormRelAlunoSanduiche;
} // namespace Ui

namespace relalunos {

// What the two windows share: the program and student picks, the start and
// end ranges behind their boxes, the "Exibir" boxes and the logo answer.
// "Visualizar" needs no program, "Imprimir" does.
class TFormVinculoPrograma : public TFormProgramaRelatorio
{
    Q_OBJECT

protected:
    TFormVinculoPrograma(const frame::Contexto& contexto, const QString& aplicacao, bool sanduiche,
                         QWidget* parent);
    // After setupUi.
    void Liga();
    void Solicita(bool imprime) override;

private:
    bool Marcada(const char* nome) const;
    void EscolheAluno();

    bool m_sanduiche;
    qlonglong m_pessoa = 0;
};

class TFormRelAlunoPosDoutorado : public TFormVinculoPrograma
{
    Q_OBJECT

public:
    explicit TFormRelAlunoPosDoutorado(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormRelAlunoPosDoutorado() override;

private:
    std::unique_ptr<Ui::TFormRelAlunoPosDoutorado> ui;
};

class TFormRelAlunoSanduiche : public TFormVinculoPrograma
{
    Q_OBJECT

public:
    explicit TFormRelAlunoSanduiche(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormRelAlunoSanduiche() override;

private:
    std::unique_ptr<Ui::TFormRelAlunoSanduiche> ui;
};

} // namespace relalunos
