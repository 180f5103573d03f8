#pragma once

#include "frame/selecaorelatorio.h"
#include "relatorios/docentes/qrdocentes.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace reldocentes {

// "Seleção de Professores": the listings of active, not active or all
// credentialings, by program, start range, end range or of every program.
class TFormSelRelDocente : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormSelRelDocente(const frame::Contexto& contexto, QWidget* parent = nullptr);

    // The listing kind last asked for in a situation, for the program's run.
    static int TipoGuardado(SituacaoDocente situacao);
    static void EsqueceTipos();

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    // The widgets of one situation's panel.
    struct Painel
    {
        QFrame* painel = nullptr;
        QCheckBox *programa = nullptr, *inicio = nullptr, *fim = nullptr, *geral = nullptr;
        QLineEdit* caixaPrograma = nullptr;
        QToolButton* botaoPrograma = nullptr;
        QLineEdit *inicioDe = nullptr, *inicioAte = nullptr, *fimDe = nullptr, *fimAte = nullptr;
        qlonglong orgao = 0;
    };
    struct Nomes;
    QFrame* criaPainel(Painel& p, const Nomes& nomes);
    SituacaoDocente situacao() const;
    Painel& visivel();
    void RadioGroup1Click();
    void alternaDatas(QLineEdit* de, QLineEdit* ate);
    void CBGeralClick(Painel& p);
    void ComboProgramaButtonClick(Painel& p);
    int defineTipo();

    QRadioButton *m_ativos, *m_naoAtivos, *m_todos;
    Painel m_paineis[3];
};

} // namespace reldocentes
