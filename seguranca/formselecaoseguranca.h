#pragma once

#include "components/localiza/localizabd.h"
#include "frame/contexto.h"
#include "platform/ui/messages.h"
#include "seguranca/relseguranca.h"

#include <QList>
#include <QPointer>
#include <QSqlDatabase>
#include <QWidget>
#include <memory>
#include <optional>

class QAbstractButton;
class QLineEdit;
class QRadioButton;

namespace frame {
class TFormPreview;
}

namespace seguranca {

// A selection window of the security reports: Imprimir and Visualizar make a
// request with the window's choices; a window that guards its previews stays
// open while one of them is.
class TFormSelecaoSeguranca : public QWidget
{
    Q_OBJECT

public:
    ~TFormSelecaoSeguranca() override;
    bool RelatorioAberto() const { return algumAberto(m_previews); }

protected:
    TFormSelecaoSeguranca(const frame::Contexto& contexto, bool guardaFechamento, QWidget* parent);
    void ligaBotoes(QAbstractButton* imprimir, QAbstractButton* visualizar,
                    QAbstractButton* fechar);
    virtual void Solicita(bool imprime) = 0;
    template <class R> void executa(std::unique_ptr<R> relatorio, bool imprime)
    {
        executaRelatorio(std::move(relatorio), imprime, &m_previews);
    }
    void closeEvent(QCloseEvent* event) override;

    QSqlDatabase m_db;

private:
    bool m_guardaFechamento;
    QList<QPointer<frame::TFormPreview>> m_previews;
};

// The selection windows for all groups of the system or one picked group.
class TFormSelecaoGrupoSeguranca : public TFormSelecaoSeguranca
{
    Q_OBJECT

public:
    localiza::TLocalizaBDDialog LocalizaGrupo;
    std::optional<int> GrupoEscolhido() const { return m_grupo; }
    void BtLocalizaGrupoClick();

protected:
    TFormSelecaoGrupoSeguranca(const frame::Contexto& contexto, bool guardaFechamento,
                               QWidget* parent);
    void ligaGrupo(QRadioButton* todos, QLineEdit* grupo, QAbstractButton* localiza);
    // The group of a request (none: every group) in *grupo; false, after the
    // message, when one group is asked for and none was picked.
    bool grupoDoPedido(std::optional<int>* grupo, ui::MessageKind tipo, const QString& titulo);

    std::optional<int> m_grupo;

private:
    QRadioButton* m_todos = nullptr;
    QLineEdit* m_editGrupo = nullptr;
};

} // namespace seguranca
