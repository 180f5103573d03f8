#pragma once

#include "frame/selecaorelatorio.h"

#include <memory>

namespace Ui {
class TFormRelTeseDissertacao;
}

namespace relalunos {

// "Alunos Matriculados em Tese/Dissertacao": the thesis enrolments of one
// period, for all units, a program, a course or one student. The picks are
// kept while the program runs, so a new window starts from the last ones.
class TFormRelTeseDissertacao : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormRelTeseDissertacao(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormRelTeseDissertacao() override;

    // Forgets the kept picks (a new session, a test).
    static void EsquecePicks();

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    enum class Escopo { Todos, Programa, Curso, Aluno };
    Escopo escopo() const;
    void RadioGroup1Click();
    void ComboEdit1ButtonClick();
    void ComboEdit2ButtonClick();
    QString CondicaoEscopo(const QString& colunaOrgao) const;

    std::unique_ptr<Ui::TFormRelTeseDissertacao> ui;
};

} // namespace relalunos
