#include "frame/formprincipal.h"

#include "components/avisos/panelaviso.h"
#include "frame/applicationactions.h"
#include "frame/configuracao.h"
#include "frame/dados.h"
#include "frame/formlogin.h"
#include "frame/glifos.h"
#include "frame/previewpadrao.h"
#include "frame/sessao.h"
#include "frame/verificaerro.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/ui/actions.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/process.h"
#include "platform/ui/programend.h"
#include "platform/ui/widgets.h"
#include "platform/util/product.h"
#include "ui_formprincipal.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace frame {

namespace {

QSqlDatabase principal()
{
    return QSqlDatabase::database(QLatin1String(kConexaoPrincipal), false);
}

using ui::msg;

TFormPrincipal* g_principal = nullptr;

// The actions a user without any unit cannot use.
const char* const kAcoesComOrgao[] = {
    "ActionPessoa",          "ActionPrograma",      "ActionCurso",          "ActionReqNivelPos",
    "ActionAtividadeEnsino", "ActionAlunoEspecial", "ActionMatriculaCurso2"};

} // namespace

TFormPrincipal* FormPrincipal()
{
    return g_principal;
}

Contexto TFormPrincipal::contexto()
{
    return {.usuario = &usuario, .db = principal(), .barra = this};
}

TFormPrincipal::TFormPrincipal(PrincipalConfig config, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TFormPrincipal>()), m_config(std::move(config))
{
    TPreviewPadrao::Registra(this);
    // A box raised inside a save is shown once the save's transaction ended.
    // A connection whose session was lost reports itself closed, yet its
    // transaction is the program's until the save rolls it back: the
    // transaction is asked, not whether the connection is open.
    ui::MessageService::setHoldWhile([] {
        for (const char* nome : {kConexaoPrincipal, kConexaoAdmini}) {
            const QSqlDatabase base = QSqlDatabase::database(QLatin1String(nome), false);
            if (base.isValid() && db::Transaction(base).isRunning())
                return true;
        }
        return false;
    });
    // Every database error reaches the person in the program's words.
    ui::MessageService::setErrorWording(&RedacaoDoErro);
    ui->setupUi(this);
    setWindowTitle(QString::fromUtf8(util::kApplicationTitle));
    montaJanela();
    g_principal = this;
}

TFormPrincipal::~TFormPrincipal()
{
    ui::detachChildren(*this);
    ui::MessageService::setHoldWhile({});
    ui::MessageService::setErrorWording({});
    if (g_principal == this)
        g_principal = nullptr;
}

void TFormPrincipal::montaJanela()
{
    m_aplicacoes = createApplicationActions(this);
    m_operacoes = createOperationActions(this);
    m_menus = buildMainMenus(*menuBar(), m_operacoes, m_aplicacoes);

    // Top bar: the record toolbar on the left, the application toolbar on the right.
    m_toolBarCad = ui->ToolBarCad;
    montaAcoesDeRegistro();
    ligaAcoesDeJanelas();

    m_toolBar = ui->ToolBar;
    const QHash<QString, Glifo> glifos{
        {QStringLiteral("ActionPessoa"), Glifo::Pessoa},
        {QStringLiteral("ActionPrograma"), Glifo::Programa},
        {QStringLiteral("ActionCurso"), Glifo::Curso},
        {QStringLiteral("ActionAtividadeEnsino"), Glifo::AtividadeEnsino}};
    for (QAction* a : applicationToolBarActions(m_aplicacoes)) {
        if (const auto g = glifos.constFind(a->objectName()); g != glifos.cend())
            a->setIcon(icone(*g));
        m_toolBar->addAction(a);
        ui::nameToolBarButton(*m_toolBar, *a);
    }
    const struct
    {
        const char* name;
        const char* hint;
        QAction* action;
        QStyle::StandardPixmap icon;
    } acessorios[] = {
        {"SbCalc", "Calculadora", m_operacoes.calculadora, QStyle::SP_ComputerIcon},
        {"SbNotepad", "Bloco de Notas", m_operacoes.blocoDeNotas, QStyle::SP_FileIcon},
        {"SbCalendar", "Calendário/Relógio", m_operacoes.calendarioRelogio,
         QStyle::SP_BrowserReload},
    };
    for (const auto& a : acessorios) {
        if (a.action->icon().isNull())
            a.action->setIcon(style()->standardIcon(a.icon));
        m_toolBar->addAction(a.action);
        if (QWidget* b = m_toolBar->widgetForAction(a.action)) {
            b->setObjectName(QLatin1String(a.name));
            b->setToolTip(QString::fromUtf8(a.hint));
        }
    }
    if (m_operacoes.fechaJanelaAtiva->icon().isNull())
        m_operacoes.fechaJanelaAtiva->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_toolBar->addAction(m_operacoes.fechaJanelaAtiva);
    m_lAmbTeste = new QLabel(m_toolBar);
    m_lAmbTeste->setObjectName(QStringLiteral("lAmbTeste"));
    m_lAmbTeste->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    m_lAmbTeste->setEnabled(false);
    m_toolBar->addWidget(m_lAmbTeste);
    for (QAction* a : m_toolBar->actions())
        if (a->icon().isNull() && !a->text().isEmpty())
            a->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));

    // The client area and, below it, the notice panel.
    m_mdi = ui->ClientArea;
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    // A window larger than the area, or moved partly out of it, is reached by
    // scrolling the area.
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui->LayoutCentral->setStretchFactor(m_mdi, 1);
    m_panelAviso = ui->PanelAviso;
    m_panelAviso->setAlturaMinimaAvisos(40);
    m_panelAviso->setAlturaBotoes(18);

    QStatusBar* bar = ui->StatusBar;
    const int widths[4] = {50, 50, 400, 50};
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setMinimumWidth(widths[i]);
        bar->addWidget(panel, i == 2 ? 1 : 0);
        m_status.append(panel);
    }

    m_timerUmaVez = new QTimer(this);
    m_timerUmaVez->setObjectName(QStringLiteral("TimerUmaVez"));
    m_timerUmaVez->setInterval(2000);
    m_timerUmaVez->setSingleShot(true);
    connect(m_timerUmaVez, &QTimer::timeout, this, &TFormPrincipal::MostraAvisos);

    connect(m_mdi, &QMdiArea::subWindowActivated, this, &TFormPrincipal::AtualizaBarraCadastro);
    connect(m_operacoes.novoUsuario, &QAction::triggered, this, &TFormPrincipal::NovoUsuario1Click);
    connect(m_operacoes.sair, &QAction::triggered, this, &QWidget::close);
    connect(m_operacoes.fechaJanelaAtiva, &QAction::triggered, this, &QWidget::close);
    connect(m_operacoes.fecharTodasJanelas, &QAction::triggered, this,
            &TFormPrincipal::FecharTodasJanelas1Click);
    connect(m_operacoes.cascatear, &QAction::triggered, m_mdi, &QMdiArea::cascadeSubWindows);
    connect(m_operacoes.ladoALadoHorizontal, &QAction::triggered, this,
            [this] { ladoALado(*m_mdi, Qt::Horizontal); });
    connect(m_operacoes.ladoALadoVertical, &QAction::triggered, this,
            [this] { ladoALado(*m_mdi, Qt::Vertical); });
    connect(m_operacoes.minimizaTodas, &QAction::triggered, this, [this] {
        for (QMdiSubWindow* w : m_mdi->subWindowList())
            w->showMinimized();
    });
    connect(m_operacoes.calculadora, &QAction::triggered, this, &TFormPrincipal::SbCalcClick);
    connect(m_operacoes.blocoDeNotas, &QAction::triggered, this, &TFormPrincipal::SbNotepadClick);
    connect(m_operacoes.calendarioRelogio, &QAction::triggered, this,
            &TFormPrincipal::SbCalendarClick);
    connect(m_operacoes.sobreOSistema, &QAction::triggered, this,
            &TFormPrincipal::SobreoSistema1Click);
    if (m_menus.janela)
        connect(m_menus.janela, &QMenu::aboutToShow, this, &TFormPrincipal::atualizaListaJanelas);
    AtualizaBarraCadastro();
}

bool TFormPrincipal::FormCreate(TFormLogin& login)
{
    // Every application action starts disabled; the rights enable them.
    for (QAction* a : m_aplicacoes)
        if (ui::actionTag(*a) != 0)
            a->setEnabled(false);
    AvisosConfiguracao.clear();

    if (ui::DialogRunner::instance().run(login) != QDialog::Accepted) {
        // A login that ended the program (three refusals) has said how; only
        // a cancelled one ends here, as the person's choice.
        if (!ui::ProgramEnd::instance().isTerminating())
            ui::ProgramEnd::instance().terminate();
        return false;
    }
    if (ui::ProgramEnd::instance().isTerminating())
        return false;

    // The logged-in user; the typed password stays with the login.
    usuario.Identificacao = login.IdentificacaoDigitada;
    usuario.Grupo = login.GrupoEscolhido;
    usuario.CodPessoa = login.CodPessoaLogin;
    usuario.Gerencia = login.GerenciaLogin;
    usuario.Nome = login.NomePessoaLogin;
    ResetStatusBar();
    const bool teste = login.ServidorLogin() == m_config.nomeServidorTesteId;
    if (teste) {
        m_lAmbTeste->setText(
            QStringLiteral("Ambiente de Teste (%1)").arg(m_config.nomeServidorTeste));
        m_lAmbTeste->setEnabled(true);
    }

    // Tag check: fatal on the production server, a notice elsewhere.
    const QStringList erros = verificaTags(m_aplicacoes);
    if (!erros.isEmpty()) {
        if (login.ServidorLogin() == m_config.nomeServidorProducaoId) {
            msg().plain(erros.first());
            ui::ProgramEnd::instance().terminate(ui::ProgramEnd::kStartFailed);
            return false;
        }
        for (const QString& e : erros)
            AvisosConfiguracao += e + QLatin1Char('\n');
    }

    // The rights: without the group's rights the program cannot go on; a later
    // error leaves what was built.
    DireitosUsuario d;
    try {
        montaDireitos(principal(), usuario.CodPessoa, usuario.Grupo, usuario.Gerencia, m_aplicacoes,
                      &d);
    } catch (const db::DbError& e) {
        if (!d.DireitosLidos) {
            msg().information(QStringLiteral("Erro.\n\n") + e.text());
            ui::ProgramEnd::instance().terminate(ui::ProgramEnd::kStartFailed);
            return false;
        }
        msg().error(e.text());
    }
    usuario.Permissoes = d.Permissoes;
    usuario.UnicoOrgao = d.UsuarioUnicoOrgao;
    usuario.CodOrgaoTrabalho = d.CodOrgaoTrabalho;
    usuario.EscopoTotal = d.EscopoTotal;
    // The rights filters of the data module read it.
    if (TDados* dados = Dados())
        dados->EscopoTotal = usuario.EscopoTotal;
    if (d.SemOrgao) {
        msg().warning(QStringLiteral("  Usuário não está ligado a nenhum órgao!\nAlgumas operações "
                                     "não estarão disponíveis."));
        for (const char* name : kAcoesComOrgao)
            if (QAction* a = acao(QLatin1String(name)))
                a->setEnabled(false);
    }
    if (QWidget* b = m_toolBarCad->findChild<QWidget*>(QStringLiteral("Tbpg0030")))
        b->setEnabled(false);
    DesligaAcoesSemJanela();
    return true;
}

void TFormPrincipal::closeEvent(QCloseEvent* event)
{
    // Each child may refuse to close (a record with unsaved changes).
    if (!FechaJanelas()) {
        event->ignore();
        return;
    }
    // FormClose: remember the person code (not the typed identification).
    if (!usuario.CodPessoa.isEmpty())
        lembraUsuario(m_config.arquivoIni, usuario.CodPessoa);
    // The connection stays open: the data modules still hold it, and the
    // program closes it once they are gone (app::Program).
    ui::ProgramEnd::instance().terminate();
    event->accept();
}

void TFormPrincipal::NovoUsuario1Click()
{
    close();
    if (ui::ProgramEnd::instance().isTerminating())
        ui::ProcessLauncher::instance().startDetached(QCoreApplication::applicationFilePath(), {});
}

QAction* TFormPrincipal::acao(const QString& nome) const
{
    for (QAction* a : m_aplicacoes)
        if (a->objectName() == nome)
            return a;
    for (QAction* a : m_operacoes.list)
        if (a->objectName() == nome)
            return a;
    // The plain item "pg0153", which no rights govern.
    if (m_menus.resumoPosGraduacao && m_menus.resumoPosGraduacao->objectName() == nome)
        return m_menus.resumoPosGraduacao;
    return nullptr;
}

QLabel* TFormPrincipal::painelStatus(int index) const
{
    return m_status.value(index);
}

void TFormPrincipal::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_mostrouAvisos) {
        m_mostrouAvisos = true;
        m_timerUmaVez->start();
    }
}

} // namespace frame
