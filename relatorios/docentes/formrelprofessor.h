#pragma once

// "Relatório de Professores": the credentialed professors, in full or as
// totals per bond, by program, scope and major knowledge area.

#include "frame/selecaorelatorio.h"

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace reldocentes {

struct OpcoesRelProfessor;

class TFormRelProfessor : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormRelProfessor(const frame::Contexto& contexto, QWidget* parent = nullptr);

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    void ComboProgramaAButtonClick();
    static void alternaDatas(QLineEdit* de, QLineEdit* ate);
    OpcoesRelProfessor opcoes() const;

    qlonglong m_programa = 0;
    QRadioButton *m_ativos = nullptr, *m_naoAtivos = nullptr, *m_totais = nullptr;
    QCheckBox *m_porPrograma = nullptr, *m_porInicio = nullptr, *m_porFim = nullptr;
    QCheckBox *m_vinculo = nullptr, *m_escopo = nullptr, *m_grandeArea = nullptr;
    QLineEdit *m_programaEdit = nullptr, *m_inicio1 = nullptr, *m_inicio2 = nullptr,
              *m_fim1 = nullptr, *m_fim2 = nullptr;
    QAbstractButton* m_botaoPrograma = nullptr;
};

} // namespace reldocentes
