#include "frame/atividadeensinosumula.h"

#include "frame/formancestral.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace frame {

TFAtividadeEnsinoSumula::TFAtividadeEnsinoSumula(const Contexto& contexto, TFormAncestral* chamador,
                                                 QWidget* parent)
    : QWidget(parent), m_contexto(contexto), m_chamador(chamador)
{
    setObjectName(QStringLiteral("FAtividadeEnsinoSumula"));
    setAttribute(Qt::WA_DeleteOnClose);
    LTitulo = new QLabel(this);
    LTitulo->setObjectName(QStringLiteral("LTitulo"));
    edCampo = new QPlainTextEdit(this);
    edCampo->setObjectName(QStringLiteral("edCampo"));
    edCampo->setReadOnly(true);
    BotaoFechar = new QPushButton(QStringLiteral("Fechar"), this);
    BotaoFechar->setObjectName(QStringLiteral("BotaoFechar"));
    BotaoEditar = new QPushButton(QStringLiteral("Editar"), this);
    BotaoEditar->setObjectName(QStringLiteral("BotaoEditar"));
    BotaoEditar->setVisible(false);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BotaoEditar);
    botoes->addWidget(BotaoFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LTitulo);
    layout->addWidget(edCampo, 1);
    layout->addLayout(botoes);

    connect(BotaoFechar, &QPushButton::clicked, this, [this] {
        // Inside the main window's area the frame closes, and this with it.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
    connect(BotaoEditar, &QPushButton::clicked, this, [this] { edCampo->setReadOnly(false); });
    resize(787, 449);
}

TFAtividadeEnsinoSumula::~TFAtividadeEnsinoSumula()
{
    soltaDataSet();
}

void TFAtividadeEnsinoSumula::DefineTitulo(const QString& titulo)
{
    setWindowTitle(QStringLiteral("Atividade de Ensino -  ") + titulo);
    LTitulo->setText(titulo);
}

void TFAtividadeEnsinoSumula::DefineDataSet(db::DataSet* dataSet)
{
    soltaDataSet();
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->addObserver(this);
}

void TFAtividadeEnsinoSumula::CarregaCampo(const QString& campo)
{
    if (!m_dataSet)
        throw std::logic_error("TFAtividadeEnsinoSumula::CarregaCampo without a dataset");
    m_campo = campo;
    edCampo->setPlainText(m_dataSet->field(campo).asString());
}

void TFAtividadeEnsinoSumula::DefineModo(int modo)
{
    m_modo = modo;
    edCampo->setReadOnly(modo == SoLeitura);
}

void TFAtividadeEnsinoSumula::Mostra()
{
    QMdiArea* area = m_contexto.barra ? m_contexto.barra->mdiArea() : nullptr;
    if (area) {
        QMdiSubWindow* sub = area->addSubWindow(this);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        sub->resize(sub->size() - size() + QSize(787, 449));
        area->setActiveSubWindow(sub);
        connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* ativa) {
            if (ativa == sub)
                desligaBarra();
        });
    } else {
        show();
    }
    resize(787, 449);
    desligaBarra();
}

void TFAtividadeEnsinoSumula::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    desligaBarra();
}

bool TFAtividadeEnsinoSumula::event(QEvent* e)
{
    // A window outside the main window's area activates on its own.
    if (e->type() == QEvent::WindowActivate && isWindow())
        desligaBarra();
    return QWidget::event(e);
}

void TFAtividadeEnsinoSumula::closeEvent(QCloseEvent* e)
{
    // A text the field refuses (longer than its column) keeps the frame open
    // with what was typed, for the person to shorten it.
    if (!ui::reportErrors([this] { devolveTexto(); })) {
        e->ignore();
        return;
    }
    restauraBarra();
    soltaDataSet();
    QWidget::closeEvent(e);
}

void TFAtividadeEnsinoSumula::dataSetDestroyed(db::DataSet& /*dataSet*/)
{
    m_dataSet = nullptr;
}

void TFAtividadeEnsinoSumula::desligaBarra()
{
    if (m_contexto.barra)
        m_contexto.barra->Estado_dos_Botoes({});
}

void TFAtividadeEnsinoSumula::devolveTexto()
{
    if (m_modo == SoLeitura || edCampo->isReadOnly() || !m_dataSet || m_campo.isEmpty())
        return;
    const db::DataSetState estado = m_dataSet->state();
    if (estado != db::DataSetState::Edit && estado != db::DataSetState::Insert)
        return;
    if (!m_dataSet->hasField(m_campo))
        return;
    // A text left as shown stays as the field holds it (its line ends too).
    db::Field campo = m_dataSet->field(m_campo);
    if (!ui::showsValue(edCampo, campo.value()))
        campo.setValue(edCampo->toPlainText());
}

void TFAtividadeEnsinoSumula::restauraBarra()
{
    if (!m_contexto.barra)
        return;
    if (!m_chamador) {
        m_contexto.barra->Estado_dos_Botoes({});
        return;
    }
    m_contexto.barra->Estado_dos_Botoes(
        emEdicaoOuInclusao(m_chamador->Estado())
            ? BotoesBarra::emEdicao()
            : BotoesBarra::navegando(m_chamador->direitos(), liga(m_chamador->LocalizaHabilitado)));
}

void TFAtividadeEnsinoSumula::soltaDataSet()
{
    if (m_dataSet)
        m_dataSet->removeObserver(this);
    m_dataSet = nullptr;
}

} // namespace frame
