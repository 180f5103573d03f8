#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace Ui {
class TFAviso;
}

namespace components {

// An action of a notice: called with the clicked button and the notice's
// index in its panel.
using AcaoAviso = std::function<void(QObject* sender, int indice)>;

// One notice: a bold title over a read-only text, a column of action buttons
// on the right and, optionally, a control on the left.
class TFAviso : public QFrame
{
    Q_OBJECT

public:
    explicit TFAviso(QWidget* parent = nullptr);
    ~TFAviso() override;

    QLabel* LTitulo() const;
    QPlainTextEdit* MTexto() const;
    QScrollArea* SBAcoes() const;
    // The action buttons, in order; button i is named "BtnAcao<i>".
    QList<QPushButton*> Botoes() const { return m_botoes; }

    QString Identificador() const { return m_identificador; }
    void setIdentificador(const QString& identificador) { m_identificador = identificador; }

    // Buttons created from now on take the height; the notice applies its
    // current height again.
    int AlturaBotoes() const { return m_alturaBotoes; }
    void setAlturaBotoes(int altura);

    // The notice is never lower than this (0: no minimum).
    int AlturaMinima() const { return m_alturaMinima; }
    void setAlturaMinima(int altura);

    // One button per pair of caption and action (the shorter list wins), then
    // the notice height: alturaAviso, or with 0 the one the buttons need.
    void CriaBotoes(const QStringList& legendas, int alturaAviso, const QList<AcaoAviso>& acoes);
    // Forgets the actions, frees the buttons and applies the notice height.
    void LimpaBotoes(int alturaAviso);
    // alturaAviso, or with 0: buttons × (button height + 1) + 4.
    void AplicaAltura(int alturaAviso);

    // The notice takes the control (and frees it when it is removed or
    // replaced) and shows it on its left, largura wide.
    void DefineControleLateral(QWidget* controle, int largura);
    void RemoveControleLateral();
    QWidget* ControleLateral() const { return m_controleLateral; }

    // How the notice learns its index in the panel that holds it.
    void setFuncaoIndice(std::function<int(const TFAviso*)> funcao)
    {
        m_funcaoIndice = std::move(funcao);
    }

    // The click of every action button: the button's tag selects the action.
    void AoBtnClick(QObject* sender);

private:
    std::unique_ptr<Ui::TFAviso> ui;
    QString m_identificador;
    QList<AcaoAviso> m_acoes;
    QList<QPushButton*> m_botoes;
    int m_alturaBotoes = 22;
    int m_alturaMinima = 0;
    int m_altura = 0;
    QPointer<QWidget> m_controleLateral;
    std::function<int(const TFAviso*)> m_funcaoIndice;
};

} // namespace components
