/*
 * Holds what the selection windows of the security reports share: the database and, for the
 * windows by group, the picker with the choice between all groups and one. A derived window calls
 * ligaGrupo once its widgets exist. The search button then fills m_grupo, and grupoDoPedido turns
 * the state of the window into the group of a request.
 */
#include "seguranca/formselecaoseguranca.h"

#include "platform/db/querydataset.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QRadioButton>

namespace seguranca {

TFormSelecaoSeguranca::TFormSelecaoSeguranca(const frame::Contexto& contexto, bool guardaFechamento,
                                             QWidget* parent)
    : frame::TFormSelecaoRelatorio(contexto, QString(), guardaFechamento, parent), m_db(contexto.db)
{
}

TFormSelecaoSeguranca::~TFormSelecaoSeguranca() = default;

TFormSelecaoGrupoSeguranca::TFormSelecaoGrupoSeguranca(const frame::Contexto& contexto,
                                                       bool guardaFechamento, QWidget* parent)
    : TFormSelecaoSeguranca(contexto, guardaFechamento, parent),
      LocalizaGrupo(m_db, DefinicaoLocalizaGrupoSistema(), this)
{
    LocalizaGrupo.setObjectName(QStringLiteral("LocalizaGrupo"));
}

void TFormSelecaoGrupoSeguranca::ligaGrupo(QRadioButton* todos, QLineEdit* grupo,
                                           QAbstractButton* localiza)
{
    // Both pointers are null until this runs and the methods below use them unchecked, so it must
    // come before a click or a request.
    m_todos = todos;
    m_editGrupo = grupo;
    m_todos->setChecked(true);
    m_editGrupo->setReadOnly(true);
    connect(localiza, &QAbstractButton::clicked, this,
            [this] { ui::reportErrors([this] { BtLocalizaGrupoClick(); }); });
}

void TFormSelecaoGrupoSeguranca::BtLocalizaGrupoClick()
{
    if (m_todos->isChecked())
        return;
    escolheNoSistema(LocalizaGrupo, [this](db::DataSet& q) {
        m_editGrupo->setText(q.field(QStringLiteral("ds_grupo")).asString());
        m_grupo = static_cast<int>(q.field(QStringLiteral("cd_grupo")).asInteger());
    });
}

bool TFormSelecaoGrupoSeguranca::grupoDoPedido(std::optional<int>* grupo, ui::MessageKind tipo,
                                               const QString& titulo)
{
    if (m_todos->isChecked()) {
        // An empty group means all of them, even while m_grupo still holds an earlier pick.
        grupo->reset();
        return true;
    }
    if (!m_grupo) {
        ui::MessageService::instance().show(
            tipo, QStringLiteral("Selecione um Grupo de Usuário para o Relatório!"),
            QMessageBox::Ok, titulo);
        return false;
    }
    *grupo = m_grupo;
    return true;
}

} // namespace seguranca
