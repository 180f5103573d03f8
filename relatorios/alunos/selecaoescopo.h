#pragma once

#include "components/localiza/localizabd.h"
#include "frame/selecaorelatorio.h"

class QAbstractButton;
class QLineEdit;
class QRadioButton;

namespace relalunos {

enum class EscopoAluno { Todos, Programa, Curso, Aluno };

// The codes of the last pick of a scope (0: none).
struct EscolhaEscopo
{
    qlonglong orgao = 0, programa = 0, curso = 0, nivel = 0, pessoa = 0, vinculo = 0;
};

// A student report window whose scope is "Todos", "Programa", "Curso" or
// "Aluno" (a window may lack "Curso"), with one pick edit for the others. A
// scope change empties the edit; the lists keep to the user's units for the
// window's code (the filter EscopoUsuario).
class TFormSelecaoEscopo : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

protected:
    using TFormSelecaoRelatorio::TFormSelecaoRelatorio;

    // The list of a scope: its dialog's name, definition and unit column.
    struct Lista
    {
        const char* nome = nullptr;
        localiza::DefinicaoLocaliza definicao;
        QString colunaOrgao;
    };

    // Once the window's widgets exist.
    void LigaEscopo(QRadioButton* todos, QRadioButton* programa, QRadioButton* curso,
                    QRadioButton* aluno, QLineEdit* edit, QAbstractButton* botao);
    EscopoAluno escopo() const;
    // The scope needs a pick the edit does not show.
    bool FaltaEscolha() const;
    // The text for the current scope among the three pick scopes.
    QString PorEscopo(const char* programa, const char* curso, const char* aluno) const;

    // The columns of a student list: card, name (searched), level, and
    // the entry date when asked; the link and the unit hidden.
    static localiza::TCamposDeConsulta CamposDoAluno(bool comIngresso);

    // The programs that have a course, and the student links that have a
    // course history; a restricted user's lists are shown as they open.
    Lista ListaDeProgramas(const char* nome, const char* titulo) const;
    Lista ListaDeAlunos(const char* nome, const char* titulo, bool comIngresso) const;

    virtual Lista ListaDoEscopo(EscopoAluno escopo) const = 0;
    virtual void EscopoMudou() {}
    virtual void Escolheu(const EscolhaEscopo&) {}

    EscolhaEscopo m_escolha;

private:
    void Escolhe();

    QRadioButton *m_todos = nullptr, *m_programa = nullptr, *m_aluno = nullptr;
    QLineEdit* m_edit = nullptr;
    QAbstractButton* m_botao = nullptr;
};

} // namespace relalunos
