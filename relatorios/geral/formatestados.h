#pragma once

#include "frame/selecaorelatorio.h"

#include <memory>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;

namespace frame {
class TFormPrincipal;
}

namespace relgeral {

// A titled group of exclusive choices, its buttons named after it with
// their position ("Logo0", "Logo1").
class GrupoOpcoes
{
public:
    GrupoOpcoes(QWidget* pai, const char* nome, const QString& titulo, const QStringList& itens,
                int marcado, bool horizontal = false);
    QGroupBox* caixa() const { return m_caixa; }
    QButtonGroup* grupo() const { return m_grupo; }
    int indice() const; // -1 when none is checked
    void marca(int indice);

private:
    QGroupBox* m_caixa;
    QButtonGroup* m_grupo;
};

// "Atestados": the enrolment receipt of a stricto sensu student in a period
// (all classes, or the program's only), the enrolment letter, or the
// post-doctoral letter.
class TFormAtestados : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormAtestados(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormAtestados() override;

    enum Tipo { ComAtividades = 0, PorPrograma = 1, DeMatricula = 2, PosDoutorado = 3 };

protected:
    void Solicita(bool imprime) override;

private:
    void RadioGroup1Click();
    void ComboProgramaButtonClick();
    void ApagaProgramaClick();
    void ComboPeriodoButtonClick();
    void ComboAlunoButtonClick();
    void ApagaAlunoClick();
    void EscolhePosDoutor();
    void LeArea();
    int tipo() const { return RadioGroup1->indice(); }

    std::unique_ptr<GrupoOpcoes> RadioGroup1, PCorrente, Logo, Area;
    QLineEdit *ComboPrograma, *ComboPeriodo, *ComboAluno, *EditCurso, *Edit9;
    QLabel *LabelCurso, *LabelNivel, *LabelPeriodo, *LabelTexto;
    QToolButton* BotaoPeriodo;
    QPlainTextEdit* Texto;

    qlonglong m_orgao = 0, m_periodo = 0, m_pessoa = 0, m_curso = 0, m_vinculo = 0;
    QString m_area;
    QString m_inicio, m_fim; // the post-doctoral bond's dates
};

// The actions of the attestation windows.
void RegistraAtestados(frame::TFormPrincipal& principal);

} // namespace relgeral
