#include "app/commands.h"
#include "app/startup.h"
#include "frame/formprincipal.h"
#include "frame/sessao.h"
#include "platform/db/connection.h"
#include "platform/db/sql.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/programend.h"
#include "platform/ui/widgets.h"
#include "platform/util/paths.h"
#include "platform/util/seam.h"
#include "schema/demodata.h"
#include "schema/schema.h"
#include "schema/zone.h"
#include "tests/app/postgressettings.h"
#include "tests/support/atdesk.h"
#include "tests/support/registrofuso.h"
#include "tests/support/seamfakes.h"
#include "tests/support/testdatabase.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every line of a box's text that holds a part of a command is the whole
// command, on a line of its own, which the box is wide enough to show
// unbroken: a person copies it whole.
void expectCommandsWhole(const QString& text, const QStringList& parts, const QString& command)
{
    const QRegularExpression whole(command);
    QMessageBox box(QMessageBox::Information, QStringLiteral("Trelmo"), text);
    box.setTextFormat(Qt::PlainText);
    box.show();
    const auto* label = ui::requireChild<QLabel>(box, QStringLiteral("qt_msgbox_label"));
    int commands = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (std::none_of(parts.cbegin(), parts.cend(),
                         [&line](const QString& part) { return line.contains(part); }))
            continue;
        ++commands;
        EXPECT_TRUE(whole.match(line).hasMatch()) << line.toStdString();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width())
            << line.toStdString();
    }
    EXPECT_GT(commands, 0) << text.toStdString();
}

// The program started on the demonstration databases, as a user sees it.
class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        settings = app::loadStartSettings();
        for (const db::ServerEntry& e :
             {settings.servidores.production(), settings.servidores.test()}) {
            schema::createDatabases(e);
            {
                const QSqlDatabase c = db::openConnection(e, QStringLiteral("demo"));
                schema::loadDemoData(c, QStringLiteral("demo-senha"));
            }
            db::closeConnection(QStringLiteral("demo"));
        }
    }

    void TearDown() override
    {
        db::closeConnection(QLatin1String(frame::kConexaoPrincipal));
        db::closeConnection(QLatin1String(frame::kConexaoAdmini));
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }

    // The login is answered with the person's code and the demonstration password.
    // antes, when given, runs as the login shows, before anything is typed.
    void entraComo(qlonglong codigo, std::function<void()> antes = {})
    {
        dialogs->addScript([codigo, antes](QDialog& login) {
            if (antes)
                antes();
            ui::requireChild<QLineEdit>(login, QStringLiteral("EditId"))
                ->setText(QString::number(codigo));
            ui::requireChild<QLineEdit>(login, QStringLiteral("EditSenha"))
                ->setText(QStringLiteral("demo-senha"));
            QTest::mouseClick(ui::requireChild<QPushButton>(login, QStringLiteral("BitBtnOk")),
                              Qt::LeftButton);
        });
    }

    // The administrator logged in and the main window shown.
    void iniciaComoAdministrador(app::Program& program)
    {
        entraComo(schema::kDemoAdminCode);
        ASSERT_EQ(app::start(program, settings), app::Outcome::Run)
            << messages->texts().join(QLatin1Char('|')).toStdString();
        program.principal->resize(1024, 640);
        program.principal->show();
        QTest::qWait(50);
    }

    QTemporaryDir home;
    app::StartSettings settings;
    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> messages;
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogs;
    util::ScopedSeam<ui::ProgramEnd, ui::RecordingProgramEnd> end;
};

TEST_F(StartupTest, AdministratorLogsInAndSeesTheMainWindow)
{
    dialogs->addScript([](QDialog& login) {
        EXPECT_EQ(login.windowTitle(), QStringLiteral("Identifique-se"));
        EXPECT_TRUE(ui::requireChild<QLabel>(login, QStringLiteral("LabelUniversidade"))
                        ->text()
                        .contains(QStringLiteral("Universidade Qorva")));
        EXPECT_EQ(ui::requireChild<QLabel>(login, QStringLiteral("LabelVersao"))->text(),
                  QStringLiteral("Versão 003.090"));
        ui::requireChild<QLineEdit>(login, QStringLiteral("EditId"))
            ->setText(QString::number(schema::kDemoAdminCode));
        ui::requireChild<QLineEdit>(login, QStringLiteral("EditSenha"))
            ->setText(QStringLiteral("demo-senha"));
        QTest::mouseClick(ui::requireChild<QPushButton>(login, QStringLiteral("BitBtnOk")),
                          Qt::LeftButton);
    });
    app::Program program;
    ASSERT_EQ(app::start(program, settings), app::Outcome::Run)
        << messages->texts().join(QLatin1Char('|')).toStdString();
    frame::TFormPrincipal& principal = *program.principal;
    principal.resize(1280, 800);
    principal.showMaximized();
    QTest::qWait(50);
    EXPECT_EQ(principal.windowTitle(), ui::applicationTitle());
    EXPECT_TRUE(principal.isMaximized());
    EXPECT_EQ(principal.painelStatus(2)->text(), QStringLiteral("Usuário: Administrador Trelmo"));
    // A "gerencia" group enters every application whose window exists; an
    // item without one would stay off instead of doing nothing.
    for (QAction* a : principal.ActionListAplicacoes())
        EXPECT_EQ(a->isEnabled(), frame::TFormPrincipal::TemJanela(*a))
            << a->objectName().toStdString();
    EXPECT_TRUE(principal.acao(QStringLiteral("ActionCurso"))->isEnabled());
    EXPECT_TRUE(principal.findChild<QAction*>(QStringLiteral("pg0153"))->isEnabled());
    // The report windows registered at start-up.
    for (const char* nome : {"ActionExtrairArquivos", "ActionExtracaoCatraca",
                             "ActionRelAlunosStrictoSensu", "ActionEstatOrientacao"})
        EXPECT_TRUE(principal.acao(QLatin1String(nome))->isEnabled()) << nome;
    EXPECT_TRUE(principal.acao(QStringLiteral("ActionGrupoNivelCredenciado"))->isEnabled());
    EXPECT_TRUE(principal.usuario.EscopoTotal);
    EXPECT_TRUE(messages->texts().isEmpty())
        << messages->texts().join(QLatin1Char('|')).toStdString();
    principal.close();
}

TEST_F(StartupTest, StudentTypesOpenFromTheReferenceTablesMenu)
{
    app::Program program;
    ASSERT_NO_FATAL_FAILURE(iniciaComoAdministrador(program));
    frame::TFormPrincipal& principal = *program.principal;
    principal.acao(QStringLiteral("ActionTipoAlunoTarvolo"))->trigger();
    QTest::qWait(50);
    QMdiSubWindow* sub = principal.mdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    QWidget* janela = sub->widget();
    EXPECT_EQ(janela->objectName(), QStringLiteral("FormTipoAlunoTarvolo"));
    EXPECT_EQ(principal.windowTitle(),
              QStringLiteral("Sistema Trelmo - Manutenção em Tipo de Aluno"));
    auto* grid = ui::requireChild<QAbstractItemView>(*janela, QStringLiteral("Grid"));
    ASSERT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("Denominação"));
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("Regular"));
    for (const char* acao : {"ActionNovo", "ActionAlterar", "ActionExcluir"})
        EXPECT_TRUE(principal.acao(QLatin1String(acao))->isEnabled()) << acao;
    EXPECT_TRUE(messages->texts().isEmpty())
        << messages->texts().join(QLatin1Char('|')).toStdString();
    principal.close();
}

// Qt's warnings while the program ends, kept to be read.
QStringList g_avisos;
void guardaAviso(QtMsgType tipo, const QMessageLogContext&, const QString& texto)
{
    if (tipo != QtDebugMsg && tipo != QtInfoMsg)
        g_avisos << texto;
}

// Leaving closes the connections after every part that holds them (a window,
// the data modules), so that nothing is left using a removed connection.
TEST_F(StartupTest, LeavingClosesTheConnectionsLast)
{
    g_avisos.clear();
    auto program = std::make_unique<app::Program>();
    ASSERT_NO_FATAL_FAILURE(iniciaComoAdministrador(*program));
    program->principal->acao(QStringLiteral("ActionTipoAlunoTarvolo"))->trigger();
    QTest::qWait(50);
    ASSERT_NE(program->principal->mdiArea()->activeSubWindow(), nullptr);
    const QtMessageHandler anterior = qInstallMessageHandler(guardaAviso);
    program->principal->close();
    EXPECT_TRUE(end->isTerminating());
    EXPECT_EQ(end->exitCode(), 0);
    // The connection outlives the main window: the data modules still hold it.
    EXPECT_TRUE(QSqlDatabase::contains(QLatin1String(frame::kConexaoPrincipal)));
    program.reset();
    qInstallMessageHandler(anterior);
    EXPECT_FALSE(QSqlDatabase::contains(QLatin1String(frame::kConexaoPrincipal)));
    EXPECT_FALSE(QSqlDatabase::contains(QLatin1String(frame::kConexaoAdmini)));
    EXPECT_TRUE(g_avisos.filter(QStringLiteral("still in use")).isEmpty())
        << g_avisos.join(QLatin1Char('\n')).toStdString();
}

// The security administration wires its own windows to the control menu
// once the program started; the main window does not know them.
TEST_F(StartupTest, SecurityWindowsOpenFromTheControlMenu)
{
    app::Program program;
    ASSERT_NO_FATAL_FAILURE(iniciaComoAdministrador(program));
    frame::TFormPrincipal& principal = *program.principal;
    const std::pair<const char*, const char*> janelas[] = {
        {"ActionUsuarios", "seguranca::TFormUsuarios"},
        {"ActionGrupoUsuarios", "seguranca::TFormGrupoUsuario"},
        {"ActionEscopoUsuarios", "seguranca::TFormEscopoUsuario"},
        {"ActionEscopoUsuarioEspecial", "seguranca::TFormEscopoUsuarioEspecial"},
        {"ActionAplicacoes", "seguranca::TFormAplicacoes"},
        {"ActionGrupoAplicacoes", "seguranca::TFormGrupoAplicacao"},
        {"ActionRelDireitosGrupoUsuarios", "seguranca::TFormSelecaoDireitoGrupo"},
        {"ActionRelDireitosUsuarios", "seguranca::TFormSelecaoRelDireitoUsuario"},
        {"ActionRelatorioEscopoUsuarios", "seguranca::TFormSelecaoEscopoUsuario"},
    };
    for (const auto& [acao, classe] : janelas) {
        principal.acao(QLatin1String(acao))->trigger();
        QTest::qWait(20);
        QMdiSubWindow* sub = principal.mdiArea()->activeSubWindow();
        ASSERT_NE(sub, nullptr) << acao;
        EXPECT_STREQ(sub->widget()->metaObject()->className(), classe) << acao;
        sub->close();
        QTest::qWait(20);
    }
    dialogs->addScript([](QDialog& versoes) { versoes.reject(); });
    principal.acao(QStringLiteral("ActionVersoes"))->trigger();
    EXPECT_TRUE(dialogs->ran().contains(QStringLiteral("seguranca::TFormSegVersao")));
    EXPECT_TRUE(messages->texts().isEmpty())
        << messages->texts().join(QLatin1Char('|')).toStdString();
    principal.close();
}

// A login that does not end in a user stops before the main window: a
// cancel is the person's choice and ends well; three unknown identifications
// are a failed start, and the program's exit status says so.
TEST_F(StartupTest, ALoginThatEndsNoUserStopsWithItsExitStatus)
{
    const struct
    {
        const char* what;
        int tentativas; // unknown identifications typed before
        bool cancela;
        int status;
    } casos[] = {
        {"cancelled", 0, true, 0},
        {"two unknown identifications, then cancelled", 2, true, 0},
        {"three unknown identifications", 3, false, ui::ProgramEnd::kStartFailed},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.what);
        util::ScopedSeam<ui::ProgramEnd, ui::RecordingProgramEnd> fim;
        const qsizetype antes = messages->texts().size();
        dialogs->addScript([&c](QDialog& login) {
            for (int i = 0; i < c.tentativas; ++i) {
                ui::requireChild<QLineEdit>(login, QStringLiteral("EditId"))
                    ->setText(QStringLiteral("987654"));
                ui::requireChild<QLineEdit>(login, QStringLiteral("EditSenha"))
                    ->setText(QStringLiteral("demo-senha"));
                QTest::mouseClick(ui::requireChild<QPushButton>(login, QStringLiteral("BitBtnOk")),
                                  Qt::LeftButton);
            }
            if (c.cancela)
                QTest::mouseClick(
                    ui::requireChild<QPushButton>(login, QStringLiteral("SpeedButton2")),
                    Qt::LeftButton);
        });
        app::Program program;
        EXPECT_EQ(app::start(program, settings), app::Outcome::Stop);
        EXPECT_TRUE(fim->isTerminating());
        EXPECT_EQ(fim->exitCode(), c.status);
        EXPECT_FALSE(program.principal->isVisible());
        const QStringList vistas = messages->texts().mid(antes);
        EXPECT_EQ(vistas.contains(QStringLiteral("O Sistema será Finalizado")), c.status != 0)
            << vistas.join(QLatin1Char('|')).toStdString();
        db::closeConnection(QLatin1String(frame::kConexaoPrincipal));
        db::closeConnection(QLatin1String(frame::kConexaoAdmini));
    }
}

TEST_F(StartupTest, ReadOnlyUserGetsOnlyTheGroupsRights)
{
    // 1005 holds the read-only group on one department and a special scope.
    entraComo(schema::kDemoAdminCode + 4);
    app::Program program;
    ASSERT_EQ(app::start(program, settings), app::Outcome::Run)
        << messages->texts().join(QLatin1Char('|')).toStdString();
    const frame::TFormPrincipal& principal = *program.principal;
    EXPECT_FALSE(principal.usuario.EscopoTotal);
    EXPECT_TRUE(principal.usuario.UnicoOrgao);
    EXPECT_EQ(principal.usuario.CodOrgaoTrabalho, 120);
    bool anyEnabled = false;
    for (QAction* a : principal.ActionListAplicacoes())
        anyEnabled = anyEnabled || a->isEnabled();
    EXPECT_TRUE(anyEnabled);
    for (const frame::Permissao& p : principal.usuario.Permissoes) {
        if (p.Aplicacao == QLatin1String("pg0025")) {
            EXPECT_TRUE(p.Novo && p.Salvar && !p.Excluir); // the special scope's flags
        } else {
            EXPECT_FALSE(p.Novo || p.Salvar || p.Excluir) << p.Aplicacao.toStdString();
        }
    }
}

TEST_F(StartupTest, SecretaryWithTwoGroupsChoosesAtLogin)
{
    entraComo(schema::kDemoAdminCode + 1);
    dialogs->addScript([](QDialog& escolha) {
        EXPECT_EQ(escolha.windowTitle(), QStringLiteral("Escolha de Perfil"));
        auto* grid = ui::requireChild<QAbstractItemView>(escolha, QStringLiteral("DBGrid1"));
        ASSERT_EQ(grid->model()->rowCount(), 2);
        // By description: "Consulta" before "Secretaria de Programa".
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QTest::mouseClick(ui::requireChild<QPushButton>(escolha, QStringLiteral("BitBtn1")),
                          Qt::LeftButton);
    });
    app::Program program;
    ASSERT_EQ(app::start(program, settings), app::Outcome::Run)
        << messages->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(program.principal->usuario.Grupo, 2);
    EXPECT_EQ(program.principal->usuario.CodOrgaoTrabalho, 202);
}

// What a start finds of the installation's zone on a PostgreSQL server in UTC
// is told after the login, to a management user alone: the one who can act.
// The desk is in the office's zone, wherever the tests run.
TEST_F(StartupTest, TheZoneNoticeGoesAfterTheLoginToAManagementUserOnly)
{
    db::ServerEntry server;
    if (!testsupport::postgresEntry(QStringLiteral("postgres"), &server))
        GTEST_SKIP() << "no PostgreSQL server";
    if (!testsupport::atDesk("America/Sao_Paulo"))
        return;
    const QString base = QStringLiteral("trelmo_st_%1").arg(QCoreApplication::applicationPid());
    auto onServer = [&](const QString& sql) {
        db::ScopedConnection c(server, QStringLiteral("server"));
        db::exec(c, sql);
    };
    // The production entry on the server, naming no zone.
    auto useDatabase = [&](const QString& database) {
        QFile f(home.filePath(QStringLiteral("config/trelmo/settings.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(apptest::postgresProduction(server, database));
        f.close();
        settings = app::loadStartSettings();
    };
    QStringList made{base};
    struct Drop
    {
        std::function<void()> run;
        ~Drop() { run(); }
    } drop{[&] {
        for (const QString& d : made)
            onServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(d));
    }};
    useDatabase(base);
    schema::createDatabases(settings.servidores.production());
    {
        const QSqlDatabase c =
            db::openConnection(settings.servidores.production(), QStringLiteral("demo"));
        schema::loadDemoData(c, QStringLiteral("demo-senha"));
    }
    db::closeConnection(QStringLiteral("demo"));

    const qlonglong gerencia = schema::kDemoAdminCode;
    const qlonglong consulta = schema::kDemoAdminCode + 4; // a read-only group
    const struct
    {
        const char* what;
        const char* kept; // the zone the database keeps; null: none
        qlonglong user;
        QStringList says; // what the box after the login says; empty: no box
    } cases[] = {
        {"none kept, a management user",
         nullptr,
         gerencia,
         {QStringLiteral("não guarda um fuso horário: cada estação usa o seu próprio")}},
        {"none kept, a clerk", nullptr, consulta, {}},
        // A database made from a server console without TZ.
        {"another zone than the desk's kept, a management user",
         "UTC",
         gerencia,
         {QStringLiteral("Esta estação está no fuso horário America/Sao_Paulo"),
          QStringLiteral("guarda o fuso UTC"),
          QStringLiteral("\n    trelmo --timezone America/Sao_Paulo\n"),
          QStringLiteral("\n    ALTER DATABASE \"%1\"\n    SET timezone = 'America/Sao_Paulo';")}},
        {"another zone than the desk's kept, a clerk", "UTC", consulta, {}},
        {"the desk's zone kept: nothing to say", "America/Sao_Paulo", gerencia, {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each start meets a database of its own, as a desk's first start does.
        const QString database = QStringLiteral("%1_%2").arg(base).arg(++n);
        onServer(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(database, base));
        made.append(database);
        onServer(c.kept ? QStringLiteral("ALTER DATABASE %1 SET timezone TO '%2'")
                              .arg(database, QLatin1String(c.kept))
                        : QStringLiteral("ALTER DATABASE %1 RESET timezone").arg(database));
        useDatabase(database);
        schema::takeZoneNotice();
        messages->setWatcher({});
        const qsizetype before = messages->texts().size();
        const testsupport::ZoneLog log;
        // Before the login, as the program starts: the databases are checked.
        ASSERT_EQ(schema::databaseStatus(settings.servidores.production()).state,
                  schema::DatabaseStatus::Complete);
        entraComo(c.user,
                  [&] { EXPECT_EQ(messages->texts().size(), before) << "a box before the login"; });
        {
            app::Program program;
            ASSERT_EQ(app::start(program, settings), app::Outcome::Run)
                << messages->texts().join(QLatin1Char('|')).toStdString();
            const QStringList shown = messages->texts().mid(before);
            if (c.says.isEmpty()) {
                EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
            } else {
                ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
                for (const QString& part : c.says)
                    EXPECT_TRUE(shown.first().contains(
                        part.contains(QLatin1String("%1")) ? part.arg(database) : part))
                        << shown.first().toStdString();
                // A command or a statement stands whole on a line of its own.
                expectCommandsWhole(
                    shown.first(),
                    {QStringLiteral("trelmo --"), QStringLiteral("--timezone"),
                     QStringLiteral("ALTER"), QStringLiteral("SET")},
                    QStringLiteral("^    (trelmo --timezone [A-Za-z_/]+|ALTER DATABASE \"\\w+\"|"
                                   "SET timezone = '[A-Za-z_/]+';)$"));
            }
            EXPECT_TRUE(schema::takeZoneNotice().isEmpty());
        }
        // The log keeps what there is to say, whoever logs in.
        if (c.user == consulta) {
            EXPECT_FALSE(testsupport::logged().isEmpty());
        }
        if (!c.says.isEmpty()) {
            EXPECT_EQ(testsupport::logged().join(QLatin1Char('\n')),
                      messages->texts().mid(before).value(0));
        }
        db::closeConnection(QLatin1String(frame::kConexaoPrincipal));
        db::closeConnection(QLatin1String(frame::kConexaoAdmini));
    }
}

// A first start without the administrator's password, and a start on
// databases whose creation was interrupted, say how to create the databases:
// each command whole on a line of its own, and so the folder to empty.
TEST(FirstStart, TheBoxKeepsTheCommandWhole)
{
    QTemporaryDir home;
    db::ServerEntry incompleta;
    incompleta.name = QStringLiteral("producao");
    incompleta.engine = db::Engine::Sqlite;
    incompleta.folder = home.filePath(QStringLiteral("trelmo/dados/producao"));
    schema::createDatabases(incompleta);
    QFile::remove(db::sqliteAdminiFile(incompleta.folder));
    const struct
    {
        QString text;
        const char* begins;
        QString place; // the folder to empty; empty: none named
    } cases[] = {
        {app::noDatabasesText(), "Os bancos de dados ainda não existem.", {}},
        {schema::databaseStatus(incompleta).message,
         "Os bancos de dados do servidor \"producao\" estão incompletos: falta admini.db.",
         incompleta.folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.begins);
        EXPECT_TRUE(c.text.startsWith(QString::fromUtf8(c.begins))) << c.text.toStdString();
        QStringList parts{QStringLiteral("trelmo"), QStringLiteral("TRELMO_")};
        QString whole = QStringLiteral("export TRELMO_ADMIN_PASSWORD=<senha>|trelmo --create-demo");
        if (!c.place.isEmpty()) {
            parts.append(c.place);
            whole += u'|' + QRegularExpression::escape(c.place);
        }
        expectCommandsWhole(c.text, parts, QStringLiteral("^    (%1)$").arg(whole));
    }
}

// The desktop appends the application's display name, once one is given, to
// every window's caption: the program's captions name it already and are
// shown as the program writes them.
TEST(Application, GivesTheDesktopNoNameToAppendToTheCaptions)
{
    app::prepareApplication();
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    EXPECT_NE(QGuiApplication::applicationDisplayName(), ui::applicationTitle());
}

TEST(QtTranslation, StandardButtonsReadInPortuguese)
{
    ASSERT_TRUE(app::loadQtTranslation());
    QMessageBox box(QMessageBox::Question, QStringLiteral("T"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Sim"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Não"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')),
              QStringLiteral("Cancelar"));
}

} // namespace
