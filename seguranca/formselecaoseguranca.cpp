#include "seguranca/formselecaoseguranca.h"

#include "frame/formpreview.h"
#include "platform/db/querydataset.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace seguranca {

TFormSelecaoSeguranca::TFormSelecaoSeguranca(const frame::Contexto& contexto, bool guardaFechamento,
                                             QWidget* parent)
    : QWidget(parent), m_db(contexto.db), m_guardaFechamento(guardaFechamento)
{
}

TFormSelecaoSeguranca::~TFormSelecaoSeguranca() = default;

void TFormSelecaoSeguranca::ligaBotoes(QAbstractButton* imprimir, QAbstractButton* visualizar,
                                       QAbstractButton* fechar)
{
    connect(imprimir, &QAbstractButton::clicked, this,
            [this] { ui::reportErrors([this] { Solicita(true); }); });
    connect(visualizar, &QAbstractButton::clicked, this,
            [this] { ui::reportErrors([this] { Solicita(false); }); });
    if (fechar)
        connect(fechar, &QAbstractButton::clicked, this, [this] { fechaJanela(*this); });
}

void TFormSelecaoSeguranca::closeEvent(QCloseEvent* event)
{
    if (m_guardaFechamento && RelatorioAberto()) {
        ui::MessageService::instance().warning(
            QStringLiteral("Feche o relatório antes de fechar a janela de parâmetros!"));
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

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
