#pragma once

#include "ensino/rellistachamada.h"
#include "frame/formancestral.h"

#include <array>
#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace Ui {
class TFormListasFrequencia;
}

namespace ensino {

// "Listas de Frequência": the signature list (under the rights of pg0063) or
// the attendance grid (under pg0160) of a program's classes in a period, for
// every class or one, with every teacher or one. Each list has a panel of its
// own; choosing a list copies the other panel's texts.
class TFormListasFrequencia : public frame::TFormAncestral
{
    Q_OBJECT

public:
    enum Lista { Assinatura = 0, Grade = 1 };

    explicit TFormListasFrequencia(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormListasFrequencia() override;

    void AlteraEstadoForm(EstadoForm estado) override;

    void EscolheLista(Lista lista);
    void BotaoProgramaClick();
    void PeriodoEscolhido(int indice);
    void BotaoAtividadeClick();
    void BotaoDocenteClick();
    void TodosDocentesClick(bool todos);
    void SBLimpaAtividadeEnsinoClick();
    void SBLimpaDocenteClick();
    // "Visualizar" (true) and "Imprimir" (false).
    void Executa(bool visualiza);

    // The choices the lists are set up with.
    const EscolhaListaFrequencia& Escolha() const { return m_escolha; }

protected:
    // The window only prints: the record toolbar stays off.
    void FormActivate() override { AlteraEstadoForm(EstadoForm::Navegando); }

private:
    struct Painel
    {
        QLineEdit* programa = nullptr;
        QComboBox* periodo = nullptr;
        QLineEdit* atividade = nullptr;
        QLineEdit* turma = nullptr;
        QGroupBox* todos = nullptr;
        QRadioButton* todosSim = nullptr;
        QRadioButton* todosNao = nullptr;
        QLineEdit* docente = nullptr;
        QToolButton* botaoDocente = nullptr;
    };
    Painel& painel() { return m_paineis[m_lista]; }
    void montaPeriodos();
    void contaDocentes();
    QString aplicacaoPrograma() const;

    std::unique_ptr<Ui::TFormListasFrequencia> ui;
    std::array<Painel, 2> m_paineis;
    Lista m_lista = Assinatura;
    EscolhaListaFrequencia m_escolha;
    qlonglong m_programa = 0;
};

} // namespace ensino
