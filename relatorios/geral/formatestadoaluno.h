#pragma once

#include "frame/selecaorelatorio.h"
#include "relatorios/geral/qratestadoaluno.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace frame {
class TFormPrincipal;
}

namespace relgeral {

class GrupoOpcoes;

// The window of an attestation of the activities a student took: program,
// student, optionally one period, the kind, the logo and a complementary
// text. The three pairs differ in whom they list and in a few rules.
class TFormAtestadoAluno : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    ~TFormAtestadoAluno() override;

protected:
    TFormAtestadoAluno(Alunado alunado, const frame::Contexto& contexto, QWidget* parent);
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    void EditProgramaButtonClick();
    void EditAlunoButtonClick();
    void EditPeriodoButtonClick();
    void LimpaAluno();
    void LimpaPeriodo();

    Alunado m_alunado;
    std::unique_ptr<GrupoOpcoes> RGTipoAtestado, RadioGroup1;
    QLineEdit *EditPrograma, *EditAluno, *EditPeriodo;
    QToolButton* EditPeriodoBotao;
    QCheckBox* CBPeriodo;
    QPlainTextEdit* Texto;
    qlonglong m_orgao = 0, m_pessoa = 0, m_periodo = 0;
};

class TFormAtestadoAlunoEspecial : public TFormAtestadoAluno
{
    Q_OBJECT
public:
    explicit TFormAtestadoAlunoEspecial(const frame::Contexto& contexto, QWidget* parent = nullptr)
        : TFormAtestadoAluno(Alunado::Avulso, contexto, parent)
    {
    }
};

class TFormAtestadoAlunoOutroPrograma : public TFormAtestadoAluno
{
    Q_OBJECT
public:
    explicit TFormAtestadoAlunoOutroPrograma(const frame::Contexto& contexto,
                                             QWidget* parent = nullptr)
        : TFormAtestadoAluno(Alunado::OutroPrograma, contexto, parent)
    {
    }
};

class TFormAtestadoAlunoSanduiche : public TFormAtestadoAluno
{
    Q_OBJECT
public:
    explicit TFormAtestadoAlunoSanduiche(const frame::Contexto& contexto, QWidget* parent = nullptr)
        : TFormAtestadoAluno(Alunado::Sanduiche, contexto, parent)
    {
    }
};

// A new window on each use of the three actions.
void RegistraAtestadosAluno(frame::TFormPrincipal& principal);

} // namespace relgeral
