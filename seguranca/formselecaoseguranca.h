#pragma once

#include "components/localiza/localizabd.h"
#include "frame/contexto.h"
#include "frame/selecaorelatorio.h"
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

namespace seguranca {

// A selection window of the security reports: Imprimir and Visualizar make a
// request with the window's choices; a window that guards its previews stays
// open while one of them is.
class TFormSelecaoSeguranca : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    ~TFormSelecaoSeguranca() override;

protected:
    TFormSelecaoSeguranca(const frame::Contexto& contexto, bool guardaFechamento, QWidget* parent);
    QSqlDatabase m_db;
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
