/*
 * Builds one notice and turns clicks on its buttons into calls of caller-supplied actions.
 * CriaBotoes stores the actions and tags each button with its position; AoBtnClick reads the tag
 * back, asks the index function where the notice now stands, and runs the matching action.
 * LimpaBotoes must come before a refill, since CriaBotoes replaces the actions but appends to the
 * buttons. Height changes all end in the larger of the wanted height and the minimum.
 */
#include "components/avisos/faviso.h"

#include "platform/ui/actions.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_faviso.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace components {

TFAviso::TFAviso(QWidget* parent) : QFrame(parent), ui(std::make_unique<Ui::TFAviso>())
{
    ui->setupUi(this);
    ui->PFrame->hide();
    ui->Splitter->setStretchFactor(1, 1);
    // The text sits on the button face, as a message and not as an input.
    QPalette paleta = ui->MTexto->palette();
    paleta.setColor(QPalette::Base, paleta.color(QPalette::Button));
    ui->MTexto->setPalette(paleta);
    ui->SBAcoes->verticalScrollBar()->setSingleStep(4);
    // The height from the form is the wanted height until AplicaAltura sets another.
    m_altura = height();
    setFixedHeight(m_altura);
}

TFAviso::~TFAviso()
{
    ui::detachChildren(*this);
}

QLabel* TFAviso::LTitulo() const
{
    return ui->LTitulo;
}
QPlainTextEdit* TFAviso::MTexto() const
{
    return ui->MTexto;
}
QScrollArea* TFAviso::SBAcoes() const
{
    return ui->SBAcoes;
}

void TFAviso::setAlturaBotoes(int altura)
{
    m_alturaBotoes = altura;
    setFixedHeight(qMax(m_altura, m_alturaMinima));
}

void TFAviso::setAlturaMinima(int altura)
{
    m_alturaMinima = altura;
    setFixedHeight(qMax(m_altura, m_alturaMinima));
}

void TFAviso::CriaBotoes(const QStringList& legendas, int alturaAviso,
                         const QList<AcaoAviso>& acoes)
{
    m_acoes = acoes;
    // With three captions and two actions only two buttons appear, so each tag has an entry in
    // m_acoes.
    const int quantos = qMin(legendas.size(), acoes.size());
    const int largura = ui->SBAcoes->width() - 20;
    for (int i = 0; i < quantos; ++i) {
        auto* botao = new QPushButton(legendas.at(i), ui->SBAcoesConteudo);
        botao->setObjectName(QStringLiteral("BtnAcao%1").arg(i));
        botao->setProperty(::ui::TagProperty, i);
        botao->setGeometry(1, i * (m_alturaBotoes + 1), largura, m_alturaBotoes);
        botao->show();
        connect(botao, &QPushButton::clicked, this,
                ::ui::reporting([this, botao] { AoBtnClick(botao); }));
        m_botoes.append(botao);
    }
    // The content must reach the lowest button edge for the area to scroll that far. Three buttons
    // of height 22 start at 0, 23 and 46, so it becomes 68 high; bottom() is the last pixel
    // inside, hence the + 1.
    int fundo = 0;
    for (const QPushButton* botao : std::as_const(m_botoes))
        fundo = qMax(fundo, botao->geometry().bottom() + 1);
    ui->SBAcoesConteudo->resize(largura + 1, fundo);
    AplicaAltura(alturaAviso);
}

void TFAviso::LimpaBotoes(int alturaAviso)
{
    m_acoes.clear();
    for (QPushButton* botao : std::as_const(m_botoes)) {
        // The button may be the one whose click is running: free it later,
        // but take it out of the notice now.
        botao->hide();
        botao->setParent(nullptr);
        botao->deleteLater();
    }
    m_botoes.clear();
    ui->SBAcoesConteudo->resize(ui->SBAcoesConteudo->width(), 0);
    AplicaAltura(alturaAviso);
}

void TFAviso::AplicaAltura(int alturaAviso)
{
    // m_altura stays free of the minimum, so lowering the minimum later brings the wanted height
    // back. Three buttons of 22 give 3 × 23 + 4 = 73; a minimum of 100 shows 100, and with the
    // minimum at 0 again the notice returns to 73.
    m_altura = alturaAviso != 0 ? alturaAviso : m_botoes.size() * (m_alturaBotoes + 1) + 4;
    setFixedHeight(qMax(m_altura, m_alturaMinima));
}

void TFAviso::DefineControleLateral(QWidget* controle, int largura)
{
    // Passing the control already held only changes its width; removing it first would delete the
    // very widget about to be shown.
    if (controle != m_controleLateral)
        RemoveControleLateral();
    m_controleLateral = controle;
    if (controle)
        ui->PFrame->layout()->addWidget(controle);
    ui->PFrame->resize(largura, ui->PFrame->height());
    ui->PFrame->show();
    // Leaves the text side at least one pixel: a splitter of 300 with largura 80 is split 80 and
    // 220, one of 50 gets 80 and 1.
    const int total = qMax(ui->Splitter->width(), largura + 1);
    ui->Splitter->setSizes({largura, total - largura});
}

void TFAviso::RemoveControleLateral()
{
    // The QPointer turns null on deletion, so a repeated call deletes nothing.
    delete m_controleLateral;
    ui->PFrame->hide();
}

void TFAviso::AoBtnClick(QObject* sender)
{
    // A missing tag would convert to 0 and pass for the first action; temTag tells the two apart.
    bool temTag = false;
    const int tag = sender ? sender->property(::ui::TagProperty).toInt(&temTag) : -1;
    if (!temTag || tag < 0 || tag >= m_acoes.size() || !m_acoes.at(tag))
        return;
    const int indice = m_funcaoIndice ? m_funcaoIndice(this) : -1;
    // A copy: the action may clear this notice's buttons and actions.
    const AcaoAviso acao = m_acoes.at(tag);
    acao(sender, indice);
}

} // namespace components
