#pragma once

// "Históricos": course transcripts of one chosen student, or of the students
// a program, a course, admission dates or leave dates select (listed by
// "Histórico Curso"), with a one-off observation and the print options.

#include "frame/formancestral.h"
#include "frame/selecaorelatorio.h"

#include <QSqlDatabase>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;

namespace relgeral {

// The one-off observation table made anew, holding the text as its one row
// when it is not blank.
void GravaObservacaoHistorico(const QSqlDatabase& database, const QString& texto);

class TFormHistoricos : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormHistoricos(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormHistoricos() override;

    void AlteraEstadoForm(EstadoForm estado) override;

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    struct Escolha
    {
        QLineEdit* edit = nullptr;
        QToolButton* botao = nullptr;
        QToolButton* limpa = nullptr;
    };

    void AplicaRegras();
    void CBAlunoClick();
    void CBProgramaClick();
    void CBCursoClick();
    void ComboAlunoButtonClick();
    void ComboProgramaButtonClick();
    void ComboCursoButtonClick();
    void LimpaAluno();
    void LimpaPrograma();
    void LimpaCurso();
    void Solicita(bool imprime);
    bool sim(const char* opcao) const;
    QString direitos(const char* colunaOrgao) const;

    QCheckBox *CBAluno, *CBPrograma, *CBCurso, *CBIng, *CBAfast;
    Escolha m_aluno, m_programa, m_curso;
    QLineEdit* m_datas[4];
    QPlainTextEdit* Memo1;
    QList<QRadioButton*> m_opcoesSim;
    QRadioButton* m_historicoCurso;

    qlonglong m_pessoa = 0, m_cursoAluno = 0, m_vinculo = 0, m_orgaoAluno = 0;
    qlonglong m_orgaoPrograma = 0;
    qlonglong m_codCurso = 0, m_orgaoCurso = 0;
    frame::PedidosRelatorio m_pedidos;
};

} // namespace relgeral
