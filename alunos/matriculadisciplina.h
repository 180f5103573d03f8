#pragma once

#include "frame/contexto.h"
#include "platform/ui/widgets.h"

#include <QDate>
#include <QString>
#include <QWidget>

namespace alunos {

// Which of the three windows of students without a course link hosts a tab:
// special ("1"), post-doctoral ("4") or sandwich ("5") students.
enum class TipoAlunoDisciplina { Especial, PosDoutorado, Sanduiche };

// The CodTipoVinculo of the enrolment rows a window creates.
inline QString CodTipoVinculo(TipoAlunoDisciplina tipo)
{
    switch (tipo) {
    case TipoAlunoDisciplina::Especial:
        return QStringLiteral("1");
    case TipoAlunoDisciplina::PosDoutorado:
        return QStringLiteral("4");
    case TipoAlunoDisciplina::Sanduiche:
        return QStringLiteral("5");
    }
    return {};
}

// The current enrolment row (ALUNODISCIPLINAPG) as the tabs that hang on it
// receive it.
struct MatriculaDisciplina
{
    qlonglong CodPessoa = 0;
    qlonglong NrSeqAlunoDisciplinaPG = 0; // 0: no saved row is current
    QString CodTipoVinculo;
    qlonglong CodOrgao = 0; // the program's organ
    qlonglong PeriodoLetivoInicio = 0;
    QDate DataInicio;
    QDate DataFim;
};

// A tab of the special, post-doctoral and sandwich windows that shows what
// hangs on the current enrolment row (supervision, class history). The
// window hands it the row, its state and the tab's rights whenever one of
// them changes, and declares its page with Parte().
class TAbaMatriculaDisciplina : public QWidget
{
    Q_OBJECT

public:
    explicit TAbaMatriculaDisciplina(TipoAlunoDisciplina tipo, QWidget* parent = nullptr)
        : QWidget(parent), m_tipo(tipo)
    {
    }
    ~TAbaMatriculaDisciplina() override { ui::detachChildren(*this); }

    virtual void MostraMatricula(const MatriculaDisciplina& matricula, frame::EstadoForm estado,
                                 const frame::Direitos& direitos)
    {
        m_matricula = matricula;
        m_estado = estado;
        m_direitos = direitos;
    }

    TipoAlunoDisciplina Tipo() const { return m_tipo; }
    const MatriculaDisciplina& Matricula() const { return m_matricula; }
    frame::EstadoForm Estado() const { return m_estado; }
    const frame::Direitos& DireitosAba() const { return m_direitos; }

private:
    TipoAlunoDisciplina m_tipo;
    MatriculaDisciplina m_matricula;
    frame::EstadoForm m_estado = frame::EstadoForm::Navegando;
    frame::Direitos m_direitos;
};

} // namespace alunos
