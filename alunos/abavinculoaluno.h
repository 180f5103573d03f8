#pragma once

#include "frame/contexto.h"

#include <QDate>
#include <QVariant>
#include <QWidget>

class QLabel;

namespace alunos {

// The current course link as the tabs that hang on it receive it.
struct VinculoAluno
{
    qlonglong CodPessoa = 0;
    qlonglong NrSeqAlunoCursoPG = 0; // 0: the person has no link shown
    qlonglong CodCurso = 0;
    QString NomeCurso;
    QString AmbitoNivelCursoPG;
};

// A tab of the student window that shows what hangs on the current course
// link (registrations, histories, advising, proficiency, activities,
// curriculum). The window hands it the link, its state and the tab's rights
// whenever one of them changes; the tab's own content is built on this.
class TAbaVinculoAluno : public QWidget
{
    Q_OBJECT

public:
    explicit TAbaVinculoAluno(QWidget* parent = nullptr);
    ~TAbaVinculoAluno() override;

    virtual void MostraVinculo(const VinculoAluno& vinculo, frame::EstadoForm estado,
                               const frame::Direitos& direitos);

    const VinculoAluno& Vinculo() const { return m_vinculo; }
    frame::EstadoForm Estado() const { return m_estado; }
    const frame::Direitos& DireitosAba() const { return m_direitos; }

protected:
    // What a tab's header reads of the link besides what it shows.
    struct DadosVinculo
    {
        QDate DataIngresso;
        QVariant CodAreaConcentracao;
    };
    // A tab that heads its page with the student, course, level and ingress
    // date of the link (in these labels) instead of the course line.
    DadosVinculo MostraCabecalho(const QSqlDatabase& db, QLabel* nome, QLabel* curso, QLabel* nivel,
                                 QLabel* ingresso);

private:
    VinculoAluno m_vinculo;
    frame::EstadoForm m_estado = frame::EstadoForm::Navegando;
    frame::Direitos m_direitos;
    QLabel* m_curso = nullptr;
};

} // namespace alunos
