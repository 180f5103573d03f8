#pragma once

#include "frame/selecaorelatorio.h"
#include "relatorios/alunos/qrnecessidades.h"

#include <memory>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QListWidget;

namespace Ui {
class TFormNecessidadesEspeciais;
}

namespace relalunos {

// "Necessidades Especiais": the students with special needs of all units, a
// program, a course or one student, active or not, of the chosen types of
// need, resource and support, within admission and leave ranges, in the
// order of the sort panel.
class TFormNecessidadesEspeciais : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormNecessidadesEspeciais(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormNecessidadesEspeciais() override;

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    // The two lists of a kind of type, their buttons and their switch.
    struct Tipo
    {
        QCheckBox* caixa;
        QGroupBox* grupo;
        QListWidget* disponiveis;
        QListWidget* selecionados;
        QAbstractButton *vai, *vaiTodos, *volta, *voltaTodos;
    };
    void Carrega(const Tipo& tipo, const QString& sql);
    void MoveRegistroLista(const Tipo& tipo, QListWidget* de, bool todos);
    static void AtualizaBotoes(const Tipo& tipo);
    static QList<TipoApoio> Selecionados(const Tipo& tipo);
    OpcoesNecessidades::Escopo escopo() const;
    void MudaEscopo();
    void ConfereAte(QLineEdit* de, QLineEdit* ate);
    void ComboEdit1ButtonClick();
    OpcoesNecessidades opcoes() const;

    std::unique_ptr<Ui::TFormNecessidadesEspeciais> ui;
    Tipo m_necessidades, m_recursos, m_apoios;
    qlonglong m_orgao = 0, m_curso = 0, m_pessoa = 0;
};

} // namespace relalunos
