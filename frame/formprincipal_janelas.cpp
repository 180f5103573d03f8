// The main window's services to its child windows: open-or-reuse, the record
// toolbar, messages, the status bar, the window menu and the accessories.
#include "components/avisos/panelaviso.h"
#include "frame/atividadeensinosumula.h"
#include "frame/form1.h"
#include "frame/formprincipal.h"
#include "frame/formtipoalunotarvolo.h"
#include "frame/glifos.h"
#include "frame/janelaregistro.h"
#include "frame/rolagem.h"
#include "frame/sessao.h"
#include "frame/verificaerro.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/process.h"
#include "platform/util/product.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace frame {

namespace {

// Runs a step of a child window from a menu or toolbar command: whatever
// escapes it is shown, and never reaches the event loop.
void executa(const std::function<void()>& passo)
{
    // Two layers: reportErrors runs the step, and a std::exception that still leaves it ends in
    // VerificaErro.
    try {
        ui::reportErrors(passo);
    } catch (const std::exception& e) {
        VerificaErro(e);
    }
}

} // namespace

// Tiles the visible children. Qt::Horizontal stacks them as full-width rows; the other orientation
// sets them side by side as full-height columns. Hidden and minimized children get no share of the
// area.
void ladoALado(QMdiArea& area, Qt::Orientation orientation)
{
    QList<QMdiSubWindow*> janelas;
    for (QMdiSubWindow* sub : area.subWindowList())
        if (sub->isVisible() && !sub->isMinimized())
            janelas.append(sub);
    if (janelas.isEmpty())
        return;
    const QRect r = area.viewport()->rect();
    const int n = int(janelas.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = janelas[i];
        // A maximized window must be restored first, or it would go on covering the area instead
        // of taking its tile.
        if (sub->isMaximized())
            sub->showNormal();
        if (orientation == Qt::Horizontal) {
            // Both edges are computed from the full height, so the rounding never leaves a gap.
            // With height 100 and three windows the tops are 0, 33 and 66, and the heights 33, 33
            // and 34.
            const int top = r.top() + r.height() * i / n;
            sub->setGeometry(r.left(), top, r.width(), r.top() + r.height() * (i + 1) / n - top);
        } else {
            const int left = r.left() + r.width() * i / n;
            sub->setGeometry(left, r.top(), r.left() + r.width() * (i + 1) / n - left, r.height());
        }
    }
}

// Fills the record toolbar and connects the record actions. The toolbar and the actions in
// m_operacoes must already exist, since they are dereferenced here without a check.
void TFormPrincipal::montaAcoesDeRegistro()
{
    m_navigator = new ui::DBNavigator(m_toolBarCad);
    m_navigator->setObjectName(QStringLiteral("DBNavigator"));
    m_toolBarCad->addWidget(m_navigator);
    const struct
    {
        QAction* action;
        QIcon icon;
    } botoes[] = {
        {m_operacoes.novo, style()->standardIcon(QStyle::SP_FileIcon)},
        {m_operacoes.alterar, icone(Glifo::Alterar)},
        {m_operacoes.excluir, style()->standardIcon(QStyle::SP_TrashIcon)},
        {m_operacoes.salvar, style()->standardIcon(QStyle::SP_DialogSaveButton)},
        {m_operacoes.cancelar, style()->standardIcon(QStyle::SP_DialogCancelButton)},
        {m_operacoes.localiza, icone(Glifo::Localizar)},
        {m_operacoes.visualizaImpressao, icone(Glifo::VisualizaImpressao)},
    };
    for (const auto& b : botoes) {
        // An icon the action already carries wins over the one in the table.
        if (b.action->icon().isNull())
            b.action->setIcon(b.icon);
        m_toolBarCad->addAction(b.action);
        ui::nameToolBarButton(*m_toolBarCad, *b.action);
    }
    // widgetForAction finds a button only once its action is in the toolbar, so this follows the
    // loop, and its name replaces the one given there.
    if (QWidget* w = m_toolBarCad->widgetForAction(m_operacoes.visualizaImpressao))
        w->setObjectName(QStringLiteral("bbImprime"));

    // The active record window is looked up at each click, not when connecting, so one set of
    // actions serves whichever child is in front.
    connect(m_operacoes.novo, &QAction::triggered, this, [this] {
        if (JanelaRegistro* j = janelaRegistroAtiva())
            executa([j] { j->Inclusao(); });
    });
    connect(m_operacoes.alterar, &QAction::triggered, this, [this] {
        if (JanelaRegistro* j = janelaRegistroAtiva())
            executa([j] { j->Alteracao(); });
    });
    connect(m_operacoes.excluir, &QAction::triggered, this, [this] {
        if (JanelaRegistro* j = janelaRegistroAtiva())
            executa([j] { j->Exclusao(); });
    });
    connect(m_operacoes.salvar, &QAction::triggered, this, [this] {
        if (JanelaRegistro* j = janelaRegistroAtiva())
            executa([j] { j->Salvar(); });
    });
    connect(m_operacoes.cancelar, &QAction::triggered, this, [this] {
        if (JanelaRegistro* j = janelaRegistroAtiva())
            executa([j] { j->Cancelamento(); });
    });
    // Searching goes through ActionLocalizaExecute rather than straight to the window, because one
    // kind of child is handled differently there.
    connect(m_operacoes.localiza, &QAction::triggered, this,
            [this] { executa([this] { ActionLocalizaExecute(); }); });
    connect(m_operacoes.visualizaImpressao, &QAction::triggered, this, [this] {
        if (JanelaRegistro* j = janelaRegistroAtiva())
            executa([j] { j->Imprime(1); });
    });
    // Shares Imprime with the preview command above; only the argument tells them apart, 1 for the
    // preview and 0 here.
    connect(m_operacoes.imprime, &QAction::triggered, this, [this] {
        if (JanelaRegistro* j = janelaRegistroAtiva())
            executa([j] { j->Imprime(0); });
    });

    // The record items of "Arquivo" show only while a record window is active.
    m_itensRegistro = {m_operacoes.novo,    m_operacoes.alterar,           m_operacoes.excluir,
                       m_operacoes.salvar,  m_operacoes.cancelar,          m_operacoes.localiza,
                       m_operacoes.imprime, m_operacoes.visualizaImpressao};
}

void TFormPrincipal::ligaAcoesDeJanelas()
{
    const struct
    {
        const char* acao;
        std::function<void()> abre;
    } janelas[] = {
        {"ActionTipoAlunoTarvolo", AbreJanela<TFormTipoAlunoTarvolo>()},
        // It runs any statement on the main connection: only for the
        // management group, and only on the test server.
        {"Action1",
         [this] {
             // Tested on each trigger and not when connecting, so the answer follows the current
             // user and the current server.
             if (!usuario.Gerencia || !servidorDeTeste())
                 return;
             TForm1* janela = nullptr;
             CriaJanela(janela);
         }},
    };
    for (const auto& j : janelas)
        LigaAcao(QLatin1String(j.acao), j.abre);
}

namespace {

// An application action's window is registered; and whether the user's rights
// let it in (kept while it waits for its window).
const char* const kTemJanela = "temJanela";
const char* const kPermitida = "permitida";

} // namespace

// Ties an action to the function that opens its window; an unknown name is ignored. It works
// before or after DesligaAcoesSemJanela: run before, the mark keeps the action from being turned
// off; run after, the saved right turns it on again. Each call adds a connection, so registering a
// name twice would open twice per click.
void TFormPrincipal::LigaAcao(const QString& nomeAcao, std::function<void()> abre)
{
    QAction* a = acao(nomeAcao);
    if (!a)
        return;
    connect(a, &QAction::triggered, this, [abre = std::move(abre)] { executa(abre); });
    a->setProperty(kTemJanela, true);
    if (a->property(kPermitida).toBool())
        a->setEnabled(true);
}

bool TFormPrincipal::TemJanela(const QAction& acao)
{
    return acao.property(kTemJanela).toBool();
}

// Takes the enabled flag of each action as the user's right to it, so rights must be applied
// before this runs. It overwrites that flag for actions without a window, and a second run without
// fresh rights would record them as not permitted.
void TFormPrincipal::DesligaAcoesSemJanela()
{
    QList<QAction*> acoes = m_aplicacoes;
    if (m_menus.resumoPosGraduacao)
        acoes << m_menus.resumoPosGraduacao;
    for (QAction* a : acoes) {
        // Actions with tag 0 are left as they are, except resumoPosGraduacao, which takes part
        // whatever its tag.
        if (a != m_menus.resumoPosGraduacao && ui::actionTag(*a) == 0)
            continue;
        a->setProperty(kPermitida, a->isEnabled());
        if (!TemJanela(*a))
            a->setEnabled(false);
    }
}

bool TFormPrincipal::servidorDeTeste() const
{
    // Without the test for empty, an unset id would equal an empty current server name and pass as
    // the test server.
    return !m_config.nomeServidorTesteId.isEmpty() &&
           ServidorAtual() == m_config.nomeServidorTesteId;
}

JanelaRegistro* TFormPrincipal::janelaRegistroAtiva() const
{
    QMdiSubWindow* sub = m_mdi->activeSubWindow();
    if (!sub || !sub->widget())
        return nullptr;
    // A record command reached while another kind of child is active does nothing.
    return dynamic_cast<JanelaRegistro*>(sub->widget());
}

// Hides everything tied to records and then shows it again if the active child is a record window.
// The title goes back to the plain application title, dropping what Escreve_na_TitleBar added.
// Painting is held off meanwhile so that the intermediate state doesn't flicker.
void TFormPrincipal::AtualizaBarraCadastro()
{
    setUpdatesEnabled(false);
    m_toolBarCad->setVisible(false);
    for (QAction* a : m_itensRegistro)
        a->setVisible(false);
    setWindowTitle(QString::fromUtf8(util::kApplicationTitle));
    if (JanelaRegistro* j = janelaRegistroAtiva()) {
        m_toolBarCad->setVisible(true);
        for (QAction* a : m_itensRegistro)
            a->setVisible(true);
        // Both print commands follow what the window itself reports, so they are set anew each
        // time a record window becomes the active one here.
        m_operacoes.imprime->setEnabled(j->ImprimeHabilitado());
        m_operacoes.visualizaImpressao->setEnabled(j->ImprimeHabilitado());
    }
    setUpdatesEnabled(true);
}

void TFormPrincipal::ActionLocalizaExecute()
{
    QMdiSubWindow* sub = m_mdi->activeSubWindow();
    // This child isn't searched in place: it is closed and ActionAtividadeEnsino triggered
    // instead. The return keeps Localiza from running on whichever window became active after the
    // close.
    if (sub && sub->widget() &&
        sub->widget()->objectName() == QLatin1String("FormAtividadeEnsino")) {
        sub->close();
        if (QAction* todas = acao(QStringLiteral("ActionAtividadeEnsino")))
            todas->trigger();
        return;
    }
    if (JanelaRegistro* j = janelaRegistroAtiva())
        j->Localiza();
}

namespace {

// The property a child opened under a key keeps it in.
const char* const kChaveJanela = "chaveJanela";

} // namespace

// Keeps one window per key, so several of the same class can be open under different keys. Returns
// true when an open one was brought forward and false when make built a new one. The key must not
// be empty: a child opened without a key reads as an empty string and would match.
bool TFormPrincipal::CriaJanela(const QString& chave, const std::function<QWidget*()>& make)
{
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (sub->widget() && sub->widget()->property(kChaveJanela).toString() == chave) {
            // showNormal brings back a minimized frame; the inner widget is shown separately
            // because it can be hidden on its own.
            sub->showNormal();
            sub->widget()->show();
            m_mdi->setActiveSubWindow(sub);
            sub->raise();
            return true;
        }
    QWidget* w = make();
    w->setProperty(kChaveJanela, chave);
    MostraNovaJanela(w);
    return false;
}

// Keeps one window per class, comparing exact class names, so a derived class doesn't count as a
// match. True means an open window was reused. False means either a new window or, with create
// false, that none was found. ref is written only for a new window and keeps its old value on
// reuse.
bool TFormPrincipal::CriaJanela(const QMetaObject& classe, QWidget** ref, bool create,
                                const std::function<QWidget*()>& make)
{
    QMdiSubWindow* found = nullptr;
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (sub->widget() &&
            qstrcmp(sub->widget()->metaObject()->className(), classe.className()) == 0)
            found = sub;
    if (found) {
        found->showNormal();
        found->widget()->show();
        m_mdi->setActiveSubWindow(found);
        found->raise();
        return true;
    }
    if (create) {
        QWidget* w = make();
        MostraNovaJanela(w);
        if (ref)
            *ref = w;
    }
    return false;
}

void TFormPrincipal::MostraNovaJanela(QWidget* janela)
{
    janela->setAttribute(Qt::WA_DeleteOnClose);
    // Made smaller than its controls need, the window scrolls instead of
    // squeezing them; otherwise it keeps its size and looks.
    RolaSeNaoCouber(*janela, PedeEspaco::DosControles);
    QMdiSubWindow* sub = m_mdi->addSubWindow(janela);
    // Closing destroys the frame and the window in it, so a pointer kept by a caller goes stale
    // once the user closes the child.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A window that closes itself would leave its empty frame behind.
    connect(janela, &QObject::destroyed, sub, &QWidget::close, Qt::QueuedConnection);
    janela->show();
}

// Looks for the object name, unlike the CriaJanela overloads, which compare the key or the class
// name.
bool TFormPrincipal::Ja_Criada(const QString& nome) const
{
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == nome)
            return true;
    return false;
}

// Mantem leaves an action untouched, Liga enables it and the remaining value disables it, so a
// window can change one button without knowing the state of the others.
void TFormPrincipal::Estado_dos_Botoes(const BotoesBarra& botoes)
{
    const std::pair<QAction*, Botao> estados[] = {
        {m_operacoes.novo, botoes.novo},         {m_operacoes.alterar, botoes.alterar},
        {m_operacoes.excluir, botoes.excluir},   {m_operacoes.salvar, botoes.salvar},
        {m_operacoes.cancelar, botoes.cancelar}, {m_operacoes.localiza, botoes.localizar}};
    for (const auto& [action, botao] : estados)
        if (botao != Botao::Mantem)
            action->setEnabled(botao == Botao::Liga);
}

// Touches only the three actions that start a change; salvar, cancelar and localiza keep their
// state.
void TFormPrincipal::AplicaDireitos(const Direitos& direitos)
{
    m_operacoes.novo->setEnabled(direitos.novo);
    m_operacoes.alterar->setEnabled(direitos.alterar);
    m_operacoes.excluir->setEnabled(direitos.excluir);
}

void TFormPrincipal::HabilitaNavegador(bool habilitado)
{
    m_navigator->setEnabled(habilitado);
}

void TFormPrincipal::Escreve_na_TitleBar(const QString& texto)
{
    // Builds on the application title and not on the current one, so repeated calls replace the
    // text instead of piling it up.
    setWindowTitle(ui::applicationTitle() + texto);
}

void TFormPrincipal::Escreve_na_StatusBar(const QString& texto)
{
    m_status[2]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // ResetStatusBar writes to this same label, so the text stays only until either of the two is
    // called again.
    m_status[2]->setText(texto);
}

void TFormPrincipal::Aciona(const QString& nomeAcao)
{
    if (QAction* a = acao(nomeAcao))
        a->trigger();
}

void TFormPrincipal::ConfiguraBarra(ui::DataSource* dataSource)
{
    m_navigator->setDataSource(dataSource);
    m_navigator->update();
}

QMessageBox::StandardButton TFormPrincipal::MostraMensagem(const QString& texto,
                                                           QMessageBox::Icon tipo,
                                                           QMessageBox::StandardButtons botoes)
{
    // Stays Plain for an icon not listed below, such as QMessageBox::NoIcon.
    ui::MessageKind kind = ui::MessageKind::Plain;
    switch (tipo) {
    case QMessageBox::Critical:
        kind = ui::MessageKind::Error;
        break;
    case QMessageBox::Information:
        kind = ui::MessageKind::Information;
        break;
    case QMessageBox::Warning:
        kind = ui::MessageKind::Warning;
        break;
    case QMessageBox::Question:
        kind = ui::MessageKind::Question;
        break;
    default:
        break;
    }
    return ui::MessageService::instance().show(kind, texto, botoes);
}

void TFormPrincipal::ResetStatusBar()
{
    m_status[2]->setText(QStringLiteral("Usuário: ") + usuario.Nome);
}

int TFormPrincipal::BuscaMdiChildCount() const
{
    // Counts minimized and hidden children too.
    return static_cast<int>(m_mdi->subWindowList().size());
}

void TFormPrincipal::FecharTodasJanelas1Click()
{
    FechaJanelas();
}

// Asks every child to close, apart from those that follow their owner, and returns true only if
// none is left; one refusal is enough for false.
bool TFormPrincipal::FechaJanelas()
{
    // Closing one child can destroy another, so the copies are QPointers, which turn null, and the
    // loop skips those.
    QList<QPointer<QMdiSubWindow>> subs;
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        subs.append(sub);
    // A long-text window goes with the window that opened it, which asks
    // for both and, refusing, keeps both.
    for (const QPointer<QMdiSubWindow>& sub : subs)
        if (sub && !TFAtividadeEnsinoSumula::SegueODono(sub->widget()))
            sub->close();
    return m_mdi->subWindowList().isEmpty();
}

// Rebuilds the list of open windows under the separator. Everything after the separator is
// deleted, so fixed menu items must come before it.
void TFormPrincipal::atualizaListaJanelas()
{
    if (!m_menus.janela || !m_menus.windowListSeparator)
        return;
    const QList<QAction*> itens = m_menus.janela->actions();
    // The separator must belong to this menu: a result of -1 would start the loop at 0 and delete
    // the whole menu.
    const int inicio = static_cast<int>(itens.indexOf(m_menus.windowListSeparator));
    for (int i = inicio + 1; i < itens.size(); ++i) {
        m_menus.janela->removeAction(itens[i]);
        delete itens[i];
    }
    const auto subs = m_mdi->subWindowList();
    m_menus.windowListSeparator->setVisible(!subs.isEmpty());
    for (int i = 0; i < subs.size(); ++i) {
        QMdiSubWindow* sub = subs[i];
        // The ampersand makes the first digit the shortcut: a first child titled Notas becomes "&1
        // Notas".
        QAction* a =
            m_menus.janela->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == m_mdi->activeSubWindow());
        // The item holds a plain pointer to the child, so the list has to be rebuilt after a child
        // goes and before the menu is used again.
        connect(a, &QAction::triggered, this, [this, sub] { m_mdi->setActiveSubWindow(sub); });
    }
}

void TFormPrincipal::iniciaAcessorio(const QStringList& programa)
{
    // A missing program fails silently.
    if (!programa.isEmpty())
        ui::ProcessLauncher::instance().startDetached(programa.first(), programa.mid(1));
}

void TFormPrincipal::SbCalcClick()
{
    iniciaAcessorio(m_config.calculadora);
}
void TFormPrincipal::SbNotepadClick()
{
    iniciaAcessorio(m_config.blocoDeNotas);
}
void TFormPrincipal::SbCalendarClick()
{
    iniciaAcessorio(m_config.calendario);
}

void TFormPrincipal::SobreoSistema1Click()
{
    if (m_sobre)
        ui::DialogRunner::instance().run(*m_sobre);
}

void TFormPrincipal::MostraAvisos()
{
    // Stopping the timer keeps the notices from being added a second time.
    m_timerUmaVez->stop();
    setUpdatesEnabled(false);
    const QString avisos = AvisosConfiguracao.trimmed();
    if (!avisos.isEmpty()) {
        auto* painel = m_panelAviso;
        // The panel pointer is copied into the handler, which outlives this method and removes the
        // notice by the index it is called with.
        const components::AcaoAviso fecha = [painel](QObject*, int indice) {
            painel->RemoveAviso(indice);
        };
        painel->AdicionaAviso(QStringLiteral("Warnings do Ambiente de Teste"), avisos,
                              QStringLiteral("Warnings"), {fecha, fecha},
                              {QStringLiteral("Fecha"), QStringLiteral("Fecha")}, 0);
    }
    setUpdatesEnabled(true);
    // Pops one override cursor, so it must run even without notices, or a busy cursor set earlier
    // would stay. With none set it does nothing.
    QApplication::restoreOverrideCursor();
}

} // namespace frame
