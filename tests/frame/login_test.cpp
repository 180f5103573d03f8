/*
 * Runs the login window, and the main window start that depends on it, against a test database
 * filled with people, groups and rights. The fixture replaces the clock, message boxes, modal
 * dialogs, program end and process launcher, so a test can fix the time, answer questions in
 * advance and read what was shown or requested. An attempt types both fields and clicks the
 * button, then the test reads the dialog result, the messages, the connections and the rows left
 * behind. Settings that the window takes from the configuration, stored versions and queued
 * answers have to be prepared before the step that uses them.
 */
#include "components/avisos/faviso.h"
#include "components/avisos/panelaviso.h"
#include "frame/configuracao.h"
#include "frame/formlogin.h"
#include "frame/formprincipal.h"
#include "frame/instalador.h"
#include "frame/sessao.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/process.h"
#include "platform/ui/programend.h"
#include "platform/ui/widgets.h"
#include "platform/util/product.h"
#include "platform/util/seam.h"
#include "platform/util/signature.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/seamfakes.h"
#include "tests/support/securityfixture.h"
#include "tests/support/testdatabase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The day the fixed clock reports. Validity dates and mandates in the fixture are chosen around
// it, so results do not depend on the real date.
const QDate kHoje(2026, 6, 1);
// Shown for an identification that does not exist as well as for a person without a usable
// profile.
const QString kNaoCadastrado = QStringLiteral("Usuário não cadastrado para este Sistema!");
const QString kConectada = QStringLiteral("DataBase da UnitPrincipal conectada.");

class LoginTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        // The base class comes first because the rows below are written through its connection.
        DatabaseTest::SetUp();
        testsupport::SecurityFixture fx(db);
        fx.units();
        fx.group(1, QStringLiteral("Gerência"));
        fx.group(2, QStringLiteral("Secretaria"));
        fx.group(3, QStringLiteral("Consulta"));
        fx.group(util::kChamberPresidentGroup, QStringLiteral("Câmara - Presidente"));
        fx.group(util::kChamberMemberGroup, QStringLiteral("Câmara - Membro"));
        for (const char* app : {"gerencia", "pg0025", "pg0089"})
            fx.application(QLatin1String(app));
        fx.right(1, QStringLiteral("gerencia"), QStringLiteral("SSSS"));
        // Groups 2 and 3 both hold this application, so a person in both has a real choice to
        // make.
        fx.right(2, QStringLiteral("pg0025"), QStringLiteral("SSSN"));
        fx.right(3, QStringLiteral("pg0025"), QStringLiteral("SNNN"));
        fx.right(util::kChamberPresidentGroup, QStringLiteral("pg0089"), QStringLiteral("SSSS"));
        fx.right(util::kChamberMemberGroup, QStringLiteral("pg0089"), QStringLiteral("SNNN"));

        // One profile and one group: this person logs in without a choice and serves as the
        // ordinary case in many tests.
        fx.person(100, QStringLiteral("Ana Administradora"));
        fx.profile(100, 1);
        fx.scope(100, 1, 1, QStringLiteral("H"));
        // Two valid profiles, which makes the login ask which group to use.
        fx.person(200, QStringLiteral("Bruno Dois Grupos"));
        fx.profile(200, 2);
        fx.profile(200, 3);
        fx.scope(200, 2, 10, QStringLiteral("H"));
        fx.person(300, QStringLiteral("Carla Expirada"));
        // Ended yesterday, so refused, while the next person's validity has today's date at
        // midnight and is still accepted at ten in the morning.
        fx.profile(300, 2, QDateTime(kHoje.addDays(-1), QTime(0, 0)));
        fx.person(310, QStringLiteral("Caio Vence Hoje"));
        fx.profile(310, 2, QDateTime(kHoje, QTime(0, 0)));
        fx.person(400, QStringLiteral("Davi Servidor"));
        // The registration number 5400 differs from the person code 400, so a test can tell which
        // of the two the login keeps.
        fx.servant(5400, 400);
        fx.profile(400, 2);
        fx.person(500, QStringLiteral("Eva Câmara"));
        // No profile row is stored for this person. The mandate covers the fixed day, and the
        // login itself has to grant the profile from it.
        fx.chamberMember(500, QDateTime(QDate(2025, 1, 1), QTime(0, 0)),
                         QDateTime(QDate(2027, 12, 31), QTime(0, 0)), 5);
        // A person who exists but has no profile, for the refusals that count as failed
        // identification.
        fx.person(600, QStringLiteral("Fábio Sem Perfil"));
        fx.person(700, QStringLiteral("Gil Ex-Membro"));
        // The opposite case: the mandate ended in 2024 but profile and scope rows are still
        // present, and a login has to remove them.
        fx.chamberMember(700, QDateTime(QDate(2020, 1, 1), QTime(0, 0)),
                         QDateTime(QDate(2024, 1, 1), QTime(0, 0)), 1);
        fx.profile(700, util::kChamberMemberGroup);
        fx.scope(700, util::kChamberMemberGroup, 1, QStringLiteral("H"));

        db::ServerTable servers;
        // Both servers are copies of the same test database entry and differ only in their names,
        // so a login through either one finds the same people.
        db::ServerEntry production = tdb->entry();
        production.name = QStringLiteral("producao");
        db::ServerEntry test = tdb->entry();
        test.name = QStringLiteral("teste");
        test.displayName = QStringLiteral("Teste");
        servers.setEntry(db::ServerTable::Production, production);
        servers.setEntry(db::ServerTable::Test, test);
        config.servidores = servers;
        // These paths lie in the temporary folder, so remembered users, installers and keys from
        // one test do not reach another.
        config.arquivoIni = home.filePath(QStringLiteral("trelmo.ini"));
        config.pastaAtualizacao = home.filePath(QStringLiteral("atualizacao"));
        config.chavePublica = home.filePath(QStringLiteral("editor.pub"));
    }

    void TearDown() override
    {
        // A successful login leaves its main connection open. Both named connections are closed
        // before the base class finishes, so the next test starts without them.
        db::closeConnection(QLatin1String(frame::kConexaoAdmini));
        db::closeConnection(QLatin1String(frame::kConexaoPrincipal));
        DatabaseTest::TearDown();
    }

    std::unique_ptr<frame::TFormLogin> openLogin()
    {
        // The window is built from the configuration as it stands now; a test that changes a
        // server entry must do so before this call.
        auto login = std::make_unique<frame::TFormLogin>(config);
        login->show();
        return login;
    }

    // Both fields are set on each call, so nothing typed earlier leaks into the attempt. It takes
    // a plain QDialog so that dialog scripts can use it too. The click is handled before it
    // returns, so results can be read at once.
    static void attempt(QDialog& login, const QString& id, const QString& password)
    {
        ui::requireChild<QLineEdit>(login, QStringLiteral("EditId"))->setText(id);
        ui::requireChild<QLineEdit>(login, QStringLiteral("EditSenha"))->setText(password);
        QTest::mouseClick(ui::requireChild<QPushButton>(login, QStringLiteral("BitBtnOk")),
                          Qt::LeftButton);
    }

    // Messages shown after a count taken earlier. If there were two messages before, mid(2) starts
    // with the third; if nothing new came, the list is empty and value(0) yields an empty string
    // instead of failing.
    QStringList shownSince(int from) const { return messages->texts().mid(from); }

    frame::PrincipalConfig principalConfig() const
    {
        // The two identifiers repeat the names given to the server entries in SetUp and have to
        // stay equal to them.
        frame::PrincipalConfig pc;
        pc.arquivoIni = config.arquivoIni;
        pc.nomeServidorProducaoId = QStringLiteral("producao");
        pc.nomeServidorTesteId = QStringLiteral("teste");
        return pc;
    }

    void setVersions(const QString& minimum, const QString& current)
    {
        // No WHERE clause, so the minimum and current version apply to each stored application. A
        // minimum above the running version makes the update compulsory; a minimum equal to it
        // leaves the update optional.
        db::exec(
            db,
            QStringLiteral(
                "UPDATE ADMINI.aplicacao SET nr_versao_minima = :Min, nr_versao_atual = :Atual"),
            {{QStringLiteral("Min"), minimum}, {QStringLiteral("Atual"), current}});
        // This inserts a row, so call it once per test. storeInstaller only updates that row and
        // therefore has to come afterwards.
        db::exec(
            db,
            QStringLiteral(
                "INSERT INTO ADMINI.sistemaversao (cd_sistema, nr_versao_atual, MotivoAtualizacao) "
                "VALUES (:Sistema, :Atual, 'Correções importantes')"),
            {{QStringLiteral("Atual"), current},
             {QStringLiteral("Sistema"), QLatin1String(util::kSystemCode)}});
    }

    // Stores a signed installer; the key file holds the key that verifies it
    // (or another key when the signature must fail). The signature is made
    // for signedVersion, by default the version stored as current.
    void storeInstaller(const QByteArray& program, bool goodKey, QString signedVersion = {})
    {
        if (signedVersion.isEmpty())
            signedVersion =
                db::selectValue(db,
                                QStringLiteral("SELECT nr_versao_atual FROM ADMINI.sistemaversao"))
                    .toString();
        // The signature is made with the first pair in both cases. For a bad key the file gets the
        // public half of the second pair, so a well-formed signature fails to verify.
        const util::SigningKeys keys = util::makeSigningKeys();
        const util::SigningKeys other = util::makeSigningKeys();
        // The signed message joins system code, version and program bytes. Changing any one of
        // them makes the signature invalid, which the replay test relies on.
        const QByteArray message =
            util::installerMessage(QLatin1String(util::kSystemCode), signedVersion, program);
        db::exec(
            db,
            QStringLiteral(
                "UPDATE ADMINI.sistemaversao SET ProgramaExecutavel = :P, AssinaturaPrograma = :S"),
            {{QStringLiteral("P"), program},
             {QStringLiteral("S"), util::signDetached(message, keys.secretKey)}});
        // Each call makes new keys, so the key file is overwritten together with the stored
        // signature; the two belong together.
        QFile f(config.chavePublica);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The key is written as hexadecimal text, not as raw bytes.
        f.write((goodKey ? keys.publicKey : other.publicKey).toHex());
    }

    // The fixture's replacements are members, so they are in place before SetUp runs and stay
    // until after TearDown.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> clock{QDateTime(kHoje, QTime(10, 0))};
    QTemporaryDir home;
    frame::LoginConfig config;
    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> messages;
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogs;
    // Asking the program to end is only recorded. The test process goes on and can check how many
    // requests came and with which exit code.
    util::ScopedSeam<ui::ProgramEnd, ui::RecordingProgramEnd> end;
    util::ScopedSeam<ui::ProcessLauncher, ui::RecordingProcessLauncher> launcher;
};

TEST_F(LoginTest, WindowAndEmptyFields)
{
    auto login = openLogin();
    EXPECT_EQ(login->windowTitle(), QStringLiteral("Identifique-se"));
    EXPECT_EQ(ui::requireChild<QLabel>(*login, QStringLiteral("LabelVersao"))->text(),
              QStringLiteral("Versão 003.090"));
    // Hidden at first; it becomes visible when the test server is selected.
    EXPECT_FALSE(ui::requireChild<QLabel>(*login, QStringLiteral("Label7"))->isVisible());

    attempt(*login, QString(), QStringLiteral("senha"));
    attempt(*login, QStringLiteral("100"), QString());
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("Uma Identificação Única/Matrícula deve ser fornecida."),
                           QStringLiteral("Uma Senha deve ser fornecida.")}));
    // QDialog::Rejected is also 0, so this value alone says only that the login was not accepted.
    EXPECT_EQ(login->result(), 0);
    // An empty field is refused before the main connection is opened.
    EXPECT_FALSE(QSqlDatabase::contains(QLatin1String(frame::kConexaoPrincipal)));

    // Only digits reach the identification.
    auto* id = ui::requireChild<QLineEdit>(*login, QStringLiteral("EditId"));
    id->clear();
    // Typed through the helper rather than setText, because the filter concerns what a person
    // types: "12a3-4" leaves "1234".
    testsupport::digita(id, QStringLiteral("12a3-4"));
    EXPECT_EQ(id->text(), QStringLiteral("1234"));
}

TEST_F(LoginTest, ThirdFailedIdentificationEndsTheProgram)
{
    // The count belongs to the window, so the three attempts must use the same one.
    auto login = openLogin();
    attempt(*login, QStringLiteral("600"), QStringLiteral("senha"));
    // An unknown number and a person without a profile fail alike, and both add to the count.
    attempt(*login, QStringLiteral("999"), QStringLiteral("senha"));
    EXPECT_EQ(end->requests(), 0);
    EXPECT_EQ(login->TentativasFalhas(), 2);
    attempt(*login, QStringLiteral("600"), QStringLiteral("senha"));
    EXPECT_EQ(end->requests(), 1);
    EXPECT_EQ(end->exitCode(), ui::ProgramEnd::kStartFailed);
    EXPECT_EQ(login->result(), QDialog::Rejected);
    // The first two refusals are each followed by the notice that the main connection is back. The
    // third is followed by the closing message instead.
    EXPECT_EQ(messages->texts(),
              (QStringList{kNaoCadastrado, kConectada, kNaoCadastrado, kConectada, kNaoCadastrado,
                           QStringLiteral("O Sistema será Finalizado")}));
}

TEST_F(LoginTest, RefusalsForLackOfApplicationShareTheCounter)
{
    // Closing the group choice keeps group 0, which holds no application.
    auto login = openLogin();
    // No script is queued for the choice dialog, so it closes without a selection.
    attempt(*login, QStringLiteral("200"), QStringLiteral("senha"));
    attempt(*login, QStringLiteral("200"), QStringLiteral("senha"));
    EXPECT_EQ(login->TentativasFalhas(), 2);
    EXPECT_TRUE(messages->texts().contains(QStringLiteral("Usuário não pode usar esse sistema.")));
    EXPECT_EQ(end->requests(), 0);
    // A refusal of another kind supplies the third failure: two for lack of an application plus
    // one for identification reach the limit of three.
    attempt(*login, QStringLiteral("600"), QStringLiteral("senha"));
    EXPECT_EQ(end->requests(), 1);
}

TEST_F(LoginTest, ValidityAndPassword)
{
    auto login = openLogin();
    int from = int(messages->texts().size());
    attempt(*login, QStringLiteral("300"), QStringLiteral("senha"));
    EXPECT_EQ(shownSince(from).value(0),
              QStringLiteral("Usuário não habilitado a utilizar o Sistema!"));
    // A refused attempt must not leave the administrative connection behind.
    EXPECT_FALSE(QSqlDatabase::contains(QLatin1String(frame::kConexaoAdmini)));

    from = int(messages->texts().size());
    attempt(*login, QStringLiteral("100"), QStringLiteral("errada"));
    // Guards the at(from) calls below, which need at least one new message.
    ASSERT_FALSE(shownSince(from).isEmpty());
    EXPECT_EQ(messages->shown().at(from).kind, ui::MessageKind::Plain);
    EXPECT_EQ(messages->shown().at(from).text, QStringLiteral("Senha inválida!"));
    EXPECT_EQ(login->result(), 0);

    // Valid until today passes.
    attempt(*login, QStringLiteral("310"), QStringLiteral("senha"));
    // The stored validity is midnight and the clock says ten, so the comparison has to be by day
    // and not by exact time.
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_EQ(login->CodPessoaLogin, QStringLiteral("310"));
}

TEST_F(LoginTest, RepeatedWrongPasswordsWaitThenTheRightOneLogsIn)
{
    auto login = openLogin();
    // Four wrong passwords first; the fifth, made separately below, is the one whose message
    // announces the wait.
    for (int i = 0; i < 4; ++i)
        attempt(*login, QStringLiteral("100"), QStringLiteral("errada"));
    int from = int(messages->texts().size());
    attempt(*login, QStringLiteral("100"), QStringLiteral("errada"));
    EXPECT_TRUE(shownSince(from).value(0).contains(QStringLiteral("Aguarde 30 segundos")))
        << shownSince(from).join(QLatin1Char('|')).toStdString();
    // A known identification is not the window's own count.
    EXPECT_EQ(login->TentativasFalhas(), 0);
    EXPECT_EQ(end->requests(), 0);

    // Within the wait even the right password is refused.
    db::Clock::setInstance(
        std::make_unique<testsupport::FixedClock>(QDateTime(kHoje, QTime(10, 0, 20))));
    from = int(messages->texts().size());
    attempt(*login, QStringLiteral("100"), QStringLiteral("senha"));
    EXPECT_NE(login->result(), QDialog::Accepted);
    // Twenty of the thirty seconds have passed on the fixed clock, so ten remain.
    EXPECT_TRUE(shownSince(from).value(0).contains(QStringLiteral("Aguarde 10 segundos")))
        << shownSince(from).join(QLatin1Char('|')).toStdString();

    db::Clock::setInstance(
        std::make_unique<testsupport::FixedClock>(QDateTime(kHoje, QTime(10, 0, 31))));
    // Thirty-one seconds after the fifth failure the wait is over, and the same window accepts the
    // right password.
    attempt(*login, QStringLiteral("100"), QStringLiteral("senha"));
    EXPECT_EQ(login->result(), QDialog::Accepted)
        << messages->texts().join(QLatin1Char('|')).toStdString();
}

// The test-server switch has no caption: a glyph and a hint let a person find it.
TEST_F(LoginTest, TheTestServerSwitchShowsAGlyphAndAHint)
{
    auto login = openLogin();
    auto* botao = ui::requireChild<QToolButton>(*login, QStringLiteral("SBAmbienteTeste"));
    EXPECT_TRUE(botao->text().isEmpty() || botao->toolButtonStyle() == Qt::ToolButtonIconOnly);
    EXPECT_FALSE(botao->icon().isNull());
    // An icon object can exist and still draw nothing at the size used, so the rendered pixmap is
    // checked too.
    EXPECT_FALSE(botao->icon().pixmap(botao->iconSize()).isNull());
    EXPECT_TRUE(botao->toolTip().contains(QStringLiteral("Ambiente de Teste")));
    EXPECT_GE(botao->width(), botao->iconSize().width());
    auto* rotulo = ui::requireChild<QLabel>(*login, QStringLiteral("Label7"));
    // The button is a toggle: one click shows the test-server label, a second click hides it
    // again.
    QTest::mouseClick(botao, Qt::LeftButton);
    EXPECT_TRUE(rotulo->isVisible());
    QTest::mouseClick(botao, Qt::LeftButton);
    EXPECT_FALSE(rotulo->isVisible());
}

TEST_F(LoginTest, AFailedConnectionNamesTheEntryAndEndsTheWait)
{
    db::ServerEntry missing;
    missing.name = QStringLiteral("teste");
    missing.displayName = QStringLiteral("Teste");
    missing.engine = db::Engine::Sqlite;
    // This folder is not created, so opening the connection has to fail.
    missing.folder = home.filePath(QStringLiteral("vazia"));
    config.servidores.setEntry(db::ServerTable::Test, missing);
    auto login = openLogin();
    // Selects the test entry, the one with the missing folder; the production entry still works.
    QTest::mouseClick(ui::requireChild<QToolButton>(*login, QStringLiteral("SBAmbienteTeste")),
                      Qt::LeftButton);
    const int from = int(messages->texts().size());
    attempt(*login, QStringLiteral("100"), QStringLiteral("senha"));
    const QString shown = shownSince(from).value(0);
    EXPECT_TRUE(shown.contains(QStringLiteral("\"teste\"")) && shown.contains(missing.folder))
        << shown.toStdString();
    // The wait cursor must be taken off on the failure path as well, or the whole application
    // would keep showing it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The version label reads as it did before the attempt, so no connection notice is left in its
    // place.
    EXPECT_EQ(ui::requireChild<QLabel>(*login, QStringLiteral("LabelVersao"))->text(),
              QStringLiteral("Versão 003.090"));
    EXPECT_NE(login->result(), QDialog::Accepted);
}

TEST_F(LoginTest, SuccessfulLoginNormalisesTheIdentification)
{
    auto login = openLogin();
    // Leading zeros are dropped before the value is stored: "000100" becomes "100".
    attempt(*login, QStringLiteral("000100"), QStringLiteral("senha"));
    ASSERT_EQ(login->result(), QDialog::Accepted)
        << messages->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(login->IdentificacaoDigitada, QStringLiteral("100"));
    EXPECT_EQ(login->CodPessoaLogin, QStringLiteral("100"));
    EXPECT_EQ(login->NomePessoaLogin, QStringLiteral("Ana Administradora"));
    EXPECT_EQ(login->GrupoEscolhido, 1);
    EXPECT_EQ(login->PrimeiraAplicacao, QStringLiteral("gerencia"));
    EXPECT_TRUE(login->GerenciaLogin);
    EXPECT_FALSE(QSqlDatabase::contains(QLatin1String(frame::kConexaoAdmini)));
    // The false argument keeps the lookup from opening the connection itself, which would make the
    // check pass without the login having done so.
    EXPECT_TRUE(QSqlDatabase::database(QLatin1String(frame::kConexaoPrincipal), false).isOpen());
    EXPECT_TRUE(messages->texts().isEmpty());

    // A servant is found by registration number.
    auto second = openLogin();
    attempt(*second, QStringLiteral("5400"), QStringLiteral("senha"));
    // The number typed was the registration, but what the login keeps as the person is the code
    // 400.
    EXPECT_EQ(second->CodPessoaLogin, QStringLiteral("400"));
    EXPECT_EQ(second->GrupoEscolhido, 2);
}

TEST_F(LoginTest, UserWithTwoGroupsChooses)
{
    // The choice dialog opens inside the click made by attempt(), so its script must be queued
    // beforehand.
    dialogs->addScript([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Escolha de Perfil"));
        auto* grid = ui::requireChild<QAbstractItemView>(d, QStringLiteral("DBGrid1"));
        // Inside a lambda this leaves only the script, not the test.
        ASSERT_EQ(grid->model()->rowCount(), 2);
        // Rows come in name order, not by group number: "Consulta" (group 3) is row 0 and
        // "Secretaria" (group 2) is row 1. Picking row 1 therefore has to give group 2.
        EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("Consulta"));
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QTest::mouseClick(ui::requireChild<QPushButton>(d, QStringLiteral("BitBtn1")),
                          Qt::LeftButton);
    });
    auto login = openLogin();
    attempt(*login, QStringLiteral("200"), QStringLiteral("senha"));
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_EQ(login->GrupoEscolhido, 2);
    EXPECT_EQ(login->PrimeiraAplicacao, QStringLiteral("pg0025"));
    EXPECT_EQ(dialogs->ran().size(), 1);
}

TEST_F(LoginTest, ChamberMemberIsGrantedOnlyAfterThePasswordCheck)
{
    testsupport::SecurityFixture fx(db);
    auto login = openLogin();
    attempt(*login, QStringLiteral("500"), QStringLiteral("errada"));
    EXPECT_EQ(login->result(), 0);
    EXPECT_TRUE(messages->texts().contains(QStringLiteral("Senha inválida!")));
    // A wrong password must leave both tables untouched. Were the profile granted first, knowing
    // the number alone would be enough to create rights.
    EXPECT_EQ(fx.count(QStringLiteral("ADMINI.perfil_pessoa"), QStringLiteral("CodPessoa = 500")),
              0);
    EXPECT_EQ(fx.count(QStringLiteral("ADMINI.escopo_usuario"), QStringLiteral("CodPessoa = 500")),
              0);

    attempt(*login, QStringLiteral("500"), QStringLiteral("senha"));
    ASSERT_EQ(login->result(), QDialog::Accepted)
        << messages->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(login->GrupoEscolhido, util::kChamberPresidentGroup);
    // The profile lasts as long as the current mandate.
    const db::RowSet p = db::select(
        db, QStringLiteral("SELECT cd_grupo, dt_validade, in_master FROM ADMINI.perfil_pessoa "
                           "WHERE CodPessoa = 500"));
    ASSERT_EQ(p.size(), 1);
    // The validity is taken from the end of the mandate, 31 December 2027, and not from the login
    // day.
    EXPECT_EQ(p.date(0, QStringLiteral("dt_validade")), QDate(2027, 12, 31));
    EXPECT_EQ(p.text(0, QStringLiteral("in_master")), QStringLiteral("U"));
    // A profile without a scope row would be incomplete, so exactly one matching row is required.
    EXPECT_EQ(
        fx.count(QStringLiteral("ADMINI.escopo_usuario"),
                 QStringLiteral(
                     "CodPessoa = 500 AND cd_grupo = %1 AND CodOrgao = 1 AND EscopoOrgao = 'H'")
                     .arg(util::kChamberPresidentGroup)),
        1);

    // A member whose mandate ended loses the member profile.
    auto other = openLogin();
    attempt(*other, QStringLiteral("700"), QStringLiteral("senha"));
    EXPECT_EQ(fx.count(QStringLiteral("ADMINI.perfil_pessoa"), QStringLiteral("CodPessoa = 700")),
              0);
    EXPECT_EQ(fx.count(QStringLiteral("ADMINI.escopo_usuario"), QStringLiteral("CodPessoa = 700")),
              0);
}

// Each login takes away one ended chamber profile, the lower group first, so a
// member with both keeps the other one, and logs in with it, until the next login.
TEST_F(LoginTest, EndedMemberWithBothChamberProfilesLosesOnePerLogin)
{
    testsupport::SecurityFixture fx(db);
    fx.person(720, QStringLiteral("Hugo Ex-Presidente"));
    fx.chamberMember(720, QDateTime(QDate(2021, 1, 1), QTime(0, 0)),
                     QDateTime(QDate(2025, 12, 31), QTime(0, 0)), 5);
    // Both chamber profiles are stored, each with its scope, although the mandate ended before the
    // fixed day.
    for (const int grupo : {util::kChamberPresidentGroup, util::kChamberMemberGroup}) {
        fx.profile(720, grupo);
        fx.scope(720, grupo, 1, QStringLiteral("H"));
    }
    // Lists the group numbers left in a table. The table name is put into the text because SQL
    // parameters can carry values but not names.
    const auto grupos = [&](const char* tabela) {
        QList<qlonglong> g;
        const db::RowSet r = db::select(
            db, QStringLiteral("SELECT cd_grupo FROM %1 WHERE CodPessoa = 720 ORDER BY cd_grupo")
                    .arg(QLatin1String(tabela)));
        for (int i = 0; i < r.size(); ++i)
            g.append(r.integer(i, QStringLiteral("cd_grupo")));
        return g;
    };
    const QList<qlonglong> membro{util::kChamberMemberGroup};

    auto primeira = openLogin();
    attempt(*primeira, QStringLiteral("720"), QStringLiteral("senha"));
    ASSERT_EQ(primeira->result(), QDialog::Accepted)
        << messages->texts().join(QLatin1Char('|')).toStdString();
    // The president group has been removed, so the member group is what this login uses.
    EXPECT_EQ(primeira->GrupoEscolhido, util::kChamberMemberGroup);
    EXPECT_EQ(grupos("ADMINI.perfil_pessoa"), membro);
    EXPECT_EQ(grupos("ADMINI.escopo_usuario"), membro);
    EXPECT_TRUE(dialogs->ran().isEmpty()); // one group left: nothing to choose

    const int antes = int(messages->shown().size());
    auto segunda = openLogin();
    attempt(*segunda, QStringLiteral("720"), QStringLiteral("senha"));
    // This login removes the last profile before it looks for a group, so the person now counts as
    // not registered.
    EXPECT_NE(segunda->result(), QDialog::Accepted);
    EXPECT_TRUE(shownSince(antes).contains(kNaoCadastrado))
        << shownSince(antes).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(grupos("ADMINI.perfil_pessoa").isEmpty());
    EXPECT_TRUE(grupos("ADMINI.escopo_usuario").isEmpty());
}

TEST_F(LoginTest, ForcedUpdateRunsOnlyASignedInstaller)
{
    // The running version displays as 003.090. A minimum of 003100 is above it, which makes the
    // update compulsory.
    setVersions(QStringLiteral("003100"), QStringLiteral("003100"));

    // Refused: the program ends.
    messages->answer(QMessageBox::No);
    auto login = openLogin();
    attempt(*login, QStringLiteral("100"), QStringLiteral("senha"));
    ASSERT_FALSE(messages->shown().isEmpty());
    // The compulsory update is announced under the application title; the optional one uses a
    // different title, as a later test shows.
    EXPECT_EQ(messages->shown().last().title, QString::fromUtf8(util::kApplicationTitle));
    EXPECT_TRUE(messages->shown().last().text.contains(QStringLiteral("Correções importantes")));
    // Declining a compulsory update ends the program, and nothing is launched.
    EXPECT_EQ(end->requests(), 1);
    EXPECT_TRUE(launcher->launched().isEmpty());
}

TEST_F(LoginTest, UpdateWithABadSignatureIsAFailedDownload)
{
    setVersions(QStringLiteral("003100"), QStringLiteral("003100"));
    // The stored signature is made with one key and the key file holds another, so verification
    // fails although program and version are unchanged.
    storeInstaller(QByteArrayLiteral("#!/bin/sh\nexit 0\n"), false);
    messages->answer(QMessageBox::Yes);
    auto login = openLogin();
    attempt(*login, QStringLiteral("100"), QStringLiteral("senha"));
    EXPECT_TRUE(messages->texts().contains(
        QStringLiteral("Não foi possível fazer o download da versão nova.")));
    EXPECT_TRUE(launcher->launched().isEmpty());
    // A refused installer must not remain in the update folder, where it could be started by hand.
    EXPECT_FALSE(
        QFile::exists(QDir(config.pastaAtualizacao).filePath(QStringLiteral("TrelmoSETUP.exe"))));
    // The login goes on with the old version.
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_EQ(end->requests(), 0);
}

TEST_F(LoginTest, OfferedUpdateRunsTheVerifiedInstaller)
{
    // The minimum equals the running version and the current one is higher, so the update is
    // offered but not required.
    setVersions(QLatin1String(util::kVersion), QStringLiteral("003100"));
    const QString marker = home.filePath(QStringLiteral("instalado"));
    // The script writes a file when it runs, which gives the test visible proof that the installer
    // was really started.
    storeInstaller(QStringLiteral("#!/bin/sh\necho instalado > '%1'\n").arg(marker).toUtf8(), true);
    messages->answer(QMessageBox::Yes);
    {
        // The real launcher runs the harmless signed script.
        util::ScopedSeam<ui::ProcessLauncher, ui::QtProcessLauncher> real;
        auto login = openLogin();
        attempt(*login, QStringLiteral("100"), QStringLiteral("senha"));
        ASSERT_FALSE(messages->shown().isEmpty());
        EXPECT_EQ(messages->shown().first().title, QStringLiteral("Sistema de Segurança"));
        // The program has to end once the installer is launched, so the request to end belongs to
        // success here.
        EXPECT_EQ(end->requests(), 1);
    }
    QElapsedTimer t;
    t.start();
    // The launched script runs as a separate process and may finish later, so the test polls every
    // 50 ms for up to ten seconds.
    while (!QFile::exists(marker) && t.elapsed() < 10000)
        QTest::qWait(50);
    EXPECT_TRUE(QFile::exists(marker));
    const QString installer =
        QDir(config.pastaAtualizacao).filePath(QStringLiteral("TrelmoSETUP.exe"));
    // Nobody but the owner may read the folder, and others may not write to it, so another user
    // cannot swap the installer.
    EXPECT_EQ(QFile::permissions(config.pastaAtualizacao) &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              0);
    EXPECT_TRUE(QFile::exists(installer));

    // Declining the offered update lets the login complete.
    messages->answer(QMessageBox::No);
    // Outside the block the recording launcher is active again.
    auto again = openLogin();
    attempt(*again, QStringLiteral("100"), QStringLiteral("senha"));
    EXPECT_EQ(again->result(), QDialog::Accepted);
}

TEST_F(LoginTest, GroupZeroBesideAnotherGroupDoesNotHideIt)
{
    // Group 0 holds an application, so only its number tells it apart.
    testsupport::SecurityFixture fx(db);
    // Group 0 gets a real right on purpose. Without one it would drop out for lack of an
    // application, and the test would not show that its number is what excludes it.
    fx.group(0, QStringLiteral("Sem Perfil"), QLatin1String(util::kSystemCode),
             QStringLiteral("N"));
    fx.right(0, QStringLiteral("pg0025"), QStringLiteral("SNNN"));
    fx.person(800, QStringLiteral("Hugo Grupo Zero e Dois"));
    fx.profile(800, 0);
    fx.profile(800, 2);
    fx.person(810, QStringLiteral("Iara Só Grupo Zero"));
    fx.profile(810, 0);
    fx.servant(5800, 800);

    // The same person is tried by code and by registration number, since both ways of finding
    // someone must ignore group 0.
    for (const char* id : {"800", "5800"}) {
        auto login = openLogin();
        attempt(*login, QLatin1String(id), QStringLiteral("senha"));
        EXPECT_EQ(login->result(), QDialog::Accepted)
            << id << ": " << messages->texts().join(QLatin1Char('|')).toStdString();
        // Only group 2 is left to use, although the person has two profile rows.
        EXPECT_EQ(login->GrupoEscolhido, 2) << id;
    }
    auto login = openLogin();
    const int from = int(messages->texts().size());
    // With group 0 as the only profile the person is refused like someone not registered, and the
    // failure is counted.
    attempt(*login, QStringLiteral("810"), QStringLiteral("senha"));
    EXPECT_EQ(shownSince(from).value(0), kNaoCadastrado);
    EXPECT_EQ(login->TentativasFalhas(), 1);
}

TEST_F(LoginTest, FailedAttemptKeepsTheTypedIdentificationAndClearsThePassword)
{
    {
        // The inner block ends the QSettings object, which writes the file before the login window
        // reads it.
        QSettings ini(config.arquivoIni, QSettings::IniFormat);
        ini.setValue(QStringLiteral("Login/User"), QStringLiteral("100"));
    }
    auto login = openLogin();
    auto* id = ui::requireChild<QLineEdit>(*login, QStringLiteral("EditId"));
    auto* senha = ui::requireChild<QLineEdit>(*login, QStringLiteral("EditSenha"));
    EXPECT_EQ(id->text(), QStringLiteral("100"))
        << "the remembered user is proposed when the window shows";

    const struct
    {
        const char* what;
        const char* id;
        const char* password;
        // The field that should have the focus after the failure: the password to retype, or the
        // identification when that was the one missing.
        QLineEdit* focused;
    } cases[] = {
        {"not identified", "600", "senha", senha},  {"wrong password", "200", "errada", senha},
        {"expired profile", "300", "senha", senha}, {"no password", "200", "", senha},
        {"no identification", "", "senha", id},
    };
    for (const auto& c : cases) {
        attempt(*login, QLatin1String(c.id), QLatin1String(c.password));
        EXPECT_EQ(login->result(), 0) << c.what;
        EXPECT_EQ(id->text(), QLatin1String(c.id)) << c.what;
        EXPECT_TRUE(senha->text().isEmpty()) << c.what;
        // focusWidget() reports the dialog's own focus field even when the window is not active,
        // so no activation wait is needed.
        EXPECT_EQ(login->focusWidget(), c.focused) << c.what;
    }
}

TEST_F(LoginTest, EnterOnAFocusedButtonPressesIt)
{
    auto login = openLogin();
    login->activateWindow();
    // Key handling follows the real focus, which a window gets only when it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(login.get()));
    ui::requireChild<QLineEdit>(*login, QStringLiteral("EditId"))->setText(QStringLiteral("100"));
    ui::requireChild<QLineEdit>(*login, QStringLiteral("EditSenha"))
        ->setText(QStringLiteral("senha"));
    auto* ok = ui::requireChild<QPushButton>(*login, QStringLiteral("BitBtnOk"));
    testsupport::foca(ok);
    // Return is the main key and Enter the one on the keypad. The test uses one for each button.
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(login->result(), QDialog::Accepted)
        << messages->texts().join(QLatin1Char('|')).toStdString();

    auto other = openLogin();
    other->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other.get()));
    auto* cancela = ui::requireChild<QPushButton>(*other, QStringLiteral("SpeedButton2"));
    testsupport::foca(cancela);
    QTest::keyClick(cancela, Qt::Key_Enter);
    EXPECT_EQ(other->result(), QDialog::Rejected);
    // A new dialog already has a result of 0, the value of Rejected, so it is the hidden window
    // that proves the button was pressed.
    EXPECT_FALSE(other->isVisible());
}

TEST_F(LoginTest, GroupChoiceShowsItsWholeTextAtAnyFontSize)
{
    for (const int points : {8, 14, 24, 36}) {
        // The size is captured by value because the script runs later, when the loop variable is
        // gone. One script is queued for each size.
        dialogs->addScript([points](QDialog& d) {
            QFont font = d.font();
            font.setPointSize(points);
            d.setFont(font);
            // A font change reaches the layout through posted events. They are delivered and the
            // layout is activated, so the geometry read below belongs to the new font.
            QCoreApplication::sendPostedEvents();
            d.layout()->activate();
            auto* label = ui::requireChild<QLabel>(d, QStringLiteral("Label1"));
            // The rectangle has the label's real width and far more height than needed, so the
            // result is the height the wrapped text requires. Comparing it with the label shows
            // whether lines are cut off.
            const QRect needed = label->fontMetrics().boundingRect(
                QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, label->text());
            EXPECT_LE(needed.height(), label->height()) << points << "pt";
            EXPECT_LE(needed.width(), label->width()) << points << "pt";
            EXPECT_TRUE(d.rect().contains(label->geometry())) << points << "pt";
            EXPECT_TRUE(d.rect().contains(
                ui::requireChild<QPushButton>(d, QStringLiteral("BitBtn1"))->geometry()))
                << points << "pt";
        });
    }
    for (int i = 0; i < 4; ++i) {
        // A new window each time, because the scripts pick no group and repeated refusals in one
        // window would end the program at the third.
        auto login = openLogin();
        attempt(*login, QStringLiteral("200"), QStringLiteral("senha"));
    }
    EXPECT_EQ(dialogs->ran().size(), 4);
}

TEST_F(LoginTest, AReplayedSignatureOfAnOlderVersionIsRefused)
{
    // The bytes are genuine and signed by the publisher, but for 003095: they
    // cannot be offered as 003100.
    setVersions(QLatin1String(util::kVersion), QStringLiteral("003100"));
    // The database offers the file as 003100, so the check builds its message with that version.
    // The signature covers 003095, and the two messages differ.
    storeInstaller(QByteArrayLiteral("#!/bin/sh\nexit 0\n"), true, QStringLiteral("003095"));
    messages->answer(QMessageBox::Yes);
    auto login = openLogin();
    attempt(*login, QStringLiteral("100"), QStringLiteral("senha"));
    EXPECT_TRUE(messages->texts().contains(
        QStringLiteral("Não foi possível fazer o download da versão nova.")));
    EXPECT_TRUE(launcher->launched().isEmpty());
    EXPECT_EQ(end->requests(), 0);
    EXPECT_EQ(login->result(), QDialog::Accepted);

    // Signed for the version it is offered as, the same file runs.
    storeInstaller(QByteArrayLiteral("#!/bin/sh\nexit 0\n"), true);
    messages->answer(QMessageBox::Yes);
    auto again = openLogin();
    attempt(*again, QStringLiteral("100"), QStringLiteral("senha"));
    // A new signature for the stored version, with the same program bytes, is enough for the
    // installer to be launched.
    EXPECT_EQ(launcher->launched().size(), 1);
    EXPECT_EQ(end->requests(), 1);
}

TEST_F(LoginTest, AGenuineInstallerMustBeNewerThanTheRunningProgram)
{
    // The forced update asks for 003100, but the installer kept in the
    // database is genuinely signed for the version it is stored as.
    setVersions(QStringLiteral("003100"), QStringLiteral("003100"));
    struct Caso
    {
        QString versao;
        // Whether the installer should start: an equal or lower version than the running one must
        // not, while 003091 is just one step above 003090.
        bool inicia;
    } casos[] = {{QLatin1String(util::kVersion), false},
                 {QStringLiteral("003080"), false},
                 {QStringLiteral("003091"), true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.versao.toStdString());
        // Only the version of the stored installer changes. The minimum kept with the applications
        // stays at 003100, so the update remains compulsory in each case.
        db::exec(db, QStringLiteral("UPDATE ADMINI.sistemaversao SET nr_versao_atual = :V"),
                 {{QStringLiteral("V"), c.versao}});
        // Called after the version change, so the signature is made for the version now stored and
        // is valid. Only the age of the installer can cause a refusal.
        storeInstaller(QByteArrayLiteral("#!/bin/sh\nexit 0\n"), true);
        // The recorders keep adding up over the loop, so each case compares with the counts taken
        // here.
        const int antes = int(messages->shown().size());
        const qsizetype iniciados = launcher->launched().size();
        const int fins = end->requests();
        messages->answer(QMessageBox::Yes);
        auto login = openLogin();
        attempt(*login, QStringLiteral("100"), QStringLiteral("senha"));
        EXPECT_EQ(launcher->launched().size() - iniciados, c.inicia ? 1 : 0);
        EXPECT_EQ(end->requests() - fins, c.inicia ? 1 : 0);
        if (c.inicia)
            continue;
        // The text shows the version with a point after three digits: "003080" splits into "003"
        // and "080" and reads 003.080.
        const QString recusa =
            QStringLiteral("O instalador guardado no banco (versão %1.%2) não é mais novo que a "
                           "versão em uso (003.090): a atualização não foi iniciada.")
                .arg(c.versao.left(3), c.versao.mid(3));
        // A genuine but old installer must give its own reason and not be reported as a failed
        // download.
        EXPECT_FALSE(shownSince(antes).contains(
            QStringLiteral("Não foi possível fazer o download da versão nova.")));
        EXPECT_EQ(messages->shown().last().text, recusa);
        EXPECT_EQ(messages->shown().last().kind, ui::MessageKind::Error);
        EXPECT_FALSE(QFile::exists(
            QDir(config.pastaAtualizacao).filePath(QStringLiteral("TrelmoSETUP.exe"))));
        // As with a failed download, the login goes on with this version.
        EXPECT_EQ(login->result(), QDialog::Accepted);
    }
}

TEST_F(LoginTest, UpdateFolderIsPrivateEvenWhenItExisted)
{
    const QString pasta = home.filePath(QStringLiteral("a/b/atualizacao"));
    // The parents a and b do not exist yet either, so the call has to create the whole path.
    ASSERT_TRUE(frame::criaPastaPrivada(pasta));
    // Removing the owner and user bits leaves whatever was granted to group or others; nothing may
    // remain.
    EXPECT_EQ(QFile::permissions(pasta) &
                  ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                    QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              0);
    // Opens the existing folder to others, so the second call has to tighten permissions and not
    // merely find the folder there.
    ASSERT_TRUE(QFile::setPermissions(pasta, QFile::permissions(pasta) | QFileDevice::ReadOther |
                                                 QFileDevice::ExeOther));
    ASSERT_TRUE(frame::criaPastaPrivada(pasta));
    EXPECT_EQ(QFile::permissions(pasta) & (QFileDevice::ReadOther | QFileDevice::ExeOther), 0);

    // A file in its place is not a folder to write an installer into.
    QFile file(home.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(frame::criaPastaPrivada(file.fileName()));
}

TEST_F(LoginTest, MainWindowRemembersThePersonCode)
{
    // FormCreate runs the login dialog itself, so the script stands in for the person and must be
    // queued first.
    dialogs->addScript(
        [](QDialog& d) { attempt(d, QStringLiteral("5400"), QStringLiteral("senha")); });
    frame::PrincipalConfig pc = principalConfig();
    {
        frame::TFormLogin login(config);
        frame::TFormPrincipal principal(pc);
        ASSERT_TRUE(principal.FormCreate(login))
            << messages->texts().join(QLatin1Char('|')).toStdString();
        // The session keeps both values: the person code found and the registration number that
        // was typed.
        EXPECT_EQ(principal.usuario.CodPessoa, QStringLiteral("400"));
        EXPECT_EQ(principal.usuario.Identificacao, QStringLiteral("5400"));
        EXPECT_EQ(principal.painelStatus(2)->text(), QStringLiteral("Usuário: Davi Servidor"));
        // "Novo Usuario" ends this run and starts the program again, without a shell.
        principal.NovoUsuario1Click();
        // The restart is a launch of the same executable without arguments, followed by a single
        // request to end this run.
        ASSERT_EQ(launcher->launched().size(), 1);
        EXPECT_EQ(launcher->launched().first().program, QCoreApplication::applicationFilePath());
        EXPECT_TRUE(launcher->launched().first().arguments.isEmpty());
        EXPECT_EQ(end->requests(), 1);
    }
    // What is remembered is the person code 400, although 5400 was typed, and the next login
    // window proposes that code.
    EXPECT_EQ(frame::usuarioLembrado(config.arquivoIni), QStringLiteral("400"));
    auto login = openLogin();
    EXPECT_EQ(ui::requireChild<QLineEdit>(*login, QStringLiteral("EditId"))->text(),
              QStringLiteral("400"));
}

TEST_F(LoginTest, TagErrorsAreANoticeOnTheTestServerAndFatalInProduction)
{
    frame::PrincipalConfig pc = principalConfig();
    pc.nomeServidorTeste = QStringLiteral("Teste");
    // Makes two separate errors: the first action loses its tag, and the third gets the same tag
    // as the second. It has to run before FormCreate, which does the checking.
    auto breakTags = [](frame::TFormPrincipal& principal) {
        const auto& actions = principal.ActionListAplicacoes();
        actions[0]->setProperty("tag", 0);
        actions[2]->setProperty("tag", actions[1]->property("tag"));
    };

    dialogs->addScript([](QDialog& d) {
        QTest::mouseClick(ui::requireChild<QToolButton>(d, QStringLiteral("SBAmbienteTeste")),
                          Qt::LeftButton);
        attempt(d, QStringLiteral("100"), QStringLiteral("senha"));
    });
    {
        frame::TFormLogin login(config);
        frame::TFormPrincipal principal(pc);
        breakTags(principal);
        ASSERT_TRUE(principal.FormCreate(login));
        // One line break for each of the two errors.
        EXPECT_EQ(principal.AvisosConfiguracao.count(QLatin1Char('\n')), 2);
        EXPECT_TRUE(ui::requireChild<QLabel>(principal, QStringLiteral("lAmbTeste"))
                        ->text()
                        .startsWith(QStringLiteral("Ambiente de Teste (Teste)")));
        principal.show();
        components::TPanelAviso* panel = principal.PanelAviso();
        QTest::qWait(1000);
        // The notice is delayed: it is absent one second after the window is shown and present
        // after two and a half.
        EXPECT_EQ(panel->QuantidadeAvisos(), 0);
        QTest::qWait(1500);
        ASSERT_EQ(panel->QuantidadeAvisos(), 1);
        EXPECT_EQ(panel->Aviso(0)->LTitulo()->text(),
                  QStringLiteral("Warnings do Ambiente de Teste"));
        // The stored text ends in a line break, but the notice shows just the two lines, without
        // an empty third.
        EXPECT_EQ(panel->Aviso(0)->MTexto()->toPlainText().split(QLatin1Char('\n')).size(), 2);
        EXPECT_TRUE(panel->isVisible());
        principal.close();
    }

    // Closing the first window asked the program to end: a fresh run.
    util::ScopedSeam<ui::ProgramEnd, ui::RecordingProgramEnd> secondRun;
    dialogs->addScript(
        [](QDialog& d) { attempt(d, QStringLiteral("100"), QStringLiteral("senha")); });
    frame::TFormLogin login(config);
    frame::TFormPrincipal principal(pc);
    breakTags(principal);
    // The same tag errors without the test-server switch: the login passes, but the start is
    // refused.
    EXPECT_FALSE(principal.FormCreate(login));
    ASSERT_FALSE(messages->texts().isEmpty());
    EXPECT_TRUE(messages->texts().last().startsWith(
        QStringLiteral("Erro fatal: Aplicação está sem TAG de identificação: [")));
    EXPECT_EQ(secondRun->requests(), 1);
    EXPECT_EQ(secondRun->exitCode(), ui::ProgramEnd::kStartFailed);
}

// The group's rights cannot be read once the login has passed: the person is
// told why, and the program ends as a start that failed.
TEST_F(LoginTest, RightsThatCannotBeReadEndTheStartAsAFailure)
{
    // The column is renamed after the login has succeeded and before FormCreate reads the rights,
    // so the failure falls exactly between the two steps.
    dialogs->addScript([this](QDialog& d) {
        attempt(d, QStringLiteral("5400"), QStringLiteral("senha"));
        db::exec(db, QStringLiteral("ALTER TABLE ADMINI.grupo_aplicacao RENAME COLUMN in_novo TO "
                                    "in_novo_antigo"));
    });
    frame::PrincipalConfig pc = principalConfig();
    frame::TFormLogin login(config);
    frame::TFormPrincipal principal(pc);
    EXPECT_FALSE(principal.FormCreate(login));
    ASSERT_FALSE(messages->texts().isEmpty());
    EXPECT_TRUE(messages->texts().last().startsWith(QStringLiteral("Erro.\n\n")))
        << messages->texts().last().toStdString();
    EXPECT_EQ(end->requests(), 1);
    // The exit code must mark a failed start, so that whoever launched the program can tell it
    // from a normal end.
    EXPECT_EQ(end->exitCode(), ui::ProgramEnd::kStartFailed);
}

} // namespace
