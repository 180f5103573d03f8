#pragma once

// The windows of the post-doctoral and sandwich bonds: "Relatório de Aluno
// Pós Doutorado" and "Relatório de Aluno Sanduíche".

#include "frame/selecaorelatorio.h"

#include <memory>

class QLineEdit;

namespace Ui {
class TFormRelAlunoPosDoutorado;
class TFormRelAlunoSanduiche;
} // namespace Ui

namespace relalunos {

struct OpcoesPosDoutorado;

// What the two windows share: the program and student picks, the start and
// end ranges behind their boxes, the "Exibir" boxes and the logo answer.
// "Visualizar" needs no program, "Imprimir" does.
class TFormVinculoPrograma : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

protected:
    TFormVinculoPrograma(const frame::Contexto& contexto, const QString& aplicacao, bool sanduiche,
                         QWidget* parent);
    // After setupUi.
    void Liga();
    void Solicita(bool imprime) override;

private:
    QLineEdit* Caixa(const char* nome) const;
    bool Marcada(const char* nome) const;
    void EscolhePrograma();
    void EscolheAluno();
    void ConfereAte(const char* de, const char* ate);
    template <class R> void Pede(const OpcoesPosDoutorado& o, int logo, bool imprime);

    bool m_sanduiche;
    qlonglong m_orgao = 0, m_pessoa = 0;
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
