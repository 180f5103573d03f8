#pragma once

#include "frame/selecaorelatorio.h"
#include "relatorios/geral/rellatosensu.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace frame {
class TFormPrincipal;
}

namespace relgeral {

// "Seleção de Relatorios Alunos Lato Sensu": the lists of a lato-sensu
// course's students by kind and grouping, or the card sheets of a student or
// a class. Both panels share the chosen course and its edition and class lists.
class TFormSelRelLatoSensu : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormSelRelLatoSensu(const frame::Contexto& contexto, QWidget* parent = nullptr);

protected:
    void Solicita(bool imprime) override;
    bool event(QEvent* event) override;

private:
    void RadioGroup1Click(int tipo);
    void RBCursoClick();
    void RBEdicaoClick();
    void RBTurmaClick();
    void RBAlunoCartaoClick();
    void RBTurmaCartaoClick();
    void ComboCursoAMButtonClick();
    void ComboEditAlunoButtonClick();
    void DBLookUpComboEdicaoChange(int indice);
    void DBLookupComboTurmaClick(int indice);

    void abreEdicoes();
    void fechaEdicoes();
    void abreTurmas();
    void fechaTurmas();
    void habilitaCombosCartao(bool turma);
    void solicitaCartao(bool imprime);
    static void aviso(const char* texto);

    QButtonGroup* RadioGroup1;
    QWidget* PanelAM;
    QLabel* LabelTituloPanel;
    QRadioButton *RBCurso, *RBEdicao, *RBTurma;
    QLineEdit* EditCurso;
    QComboBox *DBLookupComboEdicao, *DBLookupComboTurma;
    QGroupBox* PanelFichaCartao;
    QRadioButton *RBAlunoCartao, *RBTurmaCartao;
    QLineEdit *ComboEditAluno, *ComboEditCurso;
    QWidget *ComboEditAlunoButton, *ComboEditCursoButton;
    QComboBox *DBLookUpComboEdicaoCartao, *DBLookUpComboTurmaCartao;

    qlonglong m_curso = 0, m_edicao = 0, m_pessoa = 0, m_cursoAluno = 0;
    QString m_turma;
    bool m_edicoesAbertas = false, m_turmasAbertas = false;
};

void RegistraRelLatoSensu(frame::TFormPrincipal& principal);

} // namespace relgeral
