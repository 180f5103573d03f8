/*
 * Checks how the desk's settings file is loaded, on real files in a temporary folder.
 * SettingsRefusal takes a table of bad files, builds each one on disk with its text, modes, owner
 * or file type, and expects the load to throw a SettingsError that names the trouble. The Settings
 * tests cover the accepted side: a load with no file writes the defaults, and later edits to that
 * same file must show up in the next load. Those edits add up, so the order of steps in that test
 * matters. The last test covers the remembered user, which is kept in a separate ini file.
 */
#include "frame/configuracao.h"
#include "platform/util/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A settings file that must be refused, and what the refusal must name.
struct RefusedSettings
{
    // Label of the case, shown in failure messages and turned into the test's name. Two labels may
    // not differ in punctuation or spaces alone, because the names made from them would be the
    // same and GoogleTest refuses duplicates.
    const char* what;
    // Written as a C string, so it ends at the first NUL. A FIFO case never writes it.
    const char* content;
    // Set with chmod once the text is written. A FIFO case ignores it and creates the FIFO with
    // 0600.
    mode_t fileMode;
    // Mode of the folder that holds the file, set last, after the file is in place.
    mode_t folderMode;
    // Gives the file to uid and gid 65534, which works only when the tests run as root. Has no
    // effect in a FIFO case.
    bool otherOwner;
    // Puts a FIFO at the path where the file would be, with neither text nor an owner change.
    bool fifo;
    // Pieces of the message, each of which must appear in it, in any order. For a bad value the
    // piece has the form section/key=value, so the person can find the line to correct.
    QStringList mustSay;
};

// Empty on purpose: it only ties the parameter type to the suite's name, and each test builds its
// own folder.
class SettingsRefusal : public ::testing::TestWithParam<RefusedSettings>
{
};

// An ASSERT that fails while the case is being built ends the test there, so the load is never
// judged on a half-built case.
TEST_P(SettingsRefusal, NamesWhatIsWrongAndUsesNothing)
{
    const RefusedSettings& c = GetParam();
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("config"));
    // The folder gets whatever mode the umask leaves; the mode the case asks for is set further
    // down.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("settings.ini"));
    // No process has the FIFO open for writing, so a loader that simply opened it for reading
    // would block here. The case therefore also needs the file's type to be looked at first.
    if (c.fifo) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        // Closing flushes QFile's buffer, so that the load reads the whole text.
        f.close();
        // The mode is set explicitly because the one given at creation passes through the umask:
        // with 022, a wanted 0602 would come out as 0600 and the case would test nothing.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.fileMode), 0);
        if (c.otherOwner) {
            // Without root this chown fails and the case fails with it; it is not skipped.
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0)
                << "the tests run as root";
        }
    }
    // Set by chmod for the same reason as the file's mode: under a umask of 022, a folder asked
    // for as 0777 would be made 0755 and no longer be writable by others.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);

    // Only the path is made up here. The test never creates this folder, so if it exists
    // afterwards, the load created it.
    const QString data = home.filePath(QStringLiteral("data"));
    try {
        // The second argument names an ini file that does not exist in this folder, so the refusal
        // can come only from settings.ini, its owner and modes, or the folder.
        frame::Configuracao::load(path, QDir(folder).filePath(QStringLiteral("trelmo.ini")), data);
        // FAIL returns from the test, so an accepted file is reported once and the data folder
        // check below is not reached. An exception of another type is not caught here and fails
        // the test as well.
        FAIL() << c.what << ": accepted";
    } catch (const util::SettingsError& e) {
        // EXPECT rather than ASSERT, so one run lists each missing piece together with the message
        // received.
        for (const QString& s : c.mustSay)
            EXPECT_TRUE(e.message().contains(s)) << c.what << ": " << e.message().toStdString();
        // "segredo" is the password in the case of credentials readable by others. A refusal is
        // shown to people, so it may name the key but must not repeat the password.
        EXPECT_FALSE(e.message().contains(QStringLiteral("segredo"))) << c.what;
    }
    // The refusal has to come before anything is created: a desk with a bad file must not start
    // with an empty data folder in the default place.
    EXPECT_FALSE(QFileInfo::exists(data))
        << c.what << ": a refused file still led to a data folder";
}

// Text with nothing wrong in it, for the cases about modes and owners, so that a refusal there
// cannot come from the content.
const char* const kEntries =
    "[Servidores]\nProducao=producao\nTeste=teste\n"
    "[Servidor_producao]\nengine=sqlite\n[Servidor_teste]\nengine=sqlite\n";

// The four bare values of each case are file mode, folder mode, other owner and FIFO. With 0600,
// 0700, false, false, the file and folder have the modes the program itself gives them, so the
// text alone is at fault. The cases using kEntries do the reverse: good text, with one of the
// first three values changed. The credentials case needs both halves, a password in the text and
// the mode 0644. A new case should likewise have a single reason to be refused, or it may pass for
// the wrong one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRefusal,
    ::testing::Values(
        RefusedSettings{
            "unknown engine",
            "[Servidores]\nProducao=producao\nTeste=teste\n"
            "[Servidor_producao]\nengine=postgress\n[Servidor_teste]\nengine=sqlite\n",
            0600,
            0700,
            false,
            false,
            {QStringLiteral("[Servidor_producao]"), QStringLiteral("engine=postgress")}},
        RefusedSettings{"installation zone unknown",
                        "[Servidores]\nProducao=producao\nTeste=teste\n"
                        "[Servidor_producao]\nengine=postgres\ntimezone=Marte/Olimpo\n"
                        "[Servidor_teste]\nengine=sqlite\n",
                        0600,
                        0700,
                        false,
                        false,
                        {QStringLiteral("Servidor_producao/timezone=Marte/Olimpo")}},
        RefusedSettings{"installation zone as an offset a server reads backwards",
                        "[Servidores]\nProducao=producao\nTeste=teste\n"
                        "[Servidor_producao]\nengine=postgres\ntimezone=UTC-03:00\n"
                        "[Servidor_teste]\nengine=sqlite\n",
                        0600,
                        0700,
                        false,
                        false,
                        {QStringLiteral("Servidor_producao/timezone=UTC-03:00")}},
        RefusedSettings{
            "installation zone not a name of the zone database: an abbreviation Qt reads as UTC",
            "[Servidores]\nProducao=producao\nTeste=teste\n"
            "[Servidor_producao]\nengine=sqlite\ntimezone=BRT\n"
            "[Servidor_teste]\nengine=sqlite\n",
            0600,
            0700,
            false,
            false,
            {QStringLiteral("Servidor_producao/timezone=BRT"),
             QStringLiteral("America/Sao_Paulo")}},
        RefusedSettings{
            "installation zone not a name of the zone database: an abbreviation of a zone file",
            "[Servidores]\nProducao=producao\nTeste=teste\n"
            "[Servidor_producao]\nengine=sqlite\ntimezone=EST\n"
            "[Servidor_teste]\nengine=sqlite\n",
            0600,
            0700,
            false,
            false,
            {QStringLiteral("Servidor_producao/timezone=EST"),
             QStringLiteral("America/Sao_Paulo")}},
        RefusedSettings{"installation zone not a name of the zone database: an offset form",
                        "[Servidores]\nProducao=producao\nTeste=teste\n"
                        "[Servidor_producao]\nengine=sqlite\ntimezone=UTC-3\n"
                        "[Servidor_teste]\nengine=sqlite\n",
                        0600,
                        0700,
                        false,
                        false,
                        {QStringLiteral("Servidor_producao/timezone=UTC-3"),
                         QStringLiteral("America/Sao_Paulo")}},
        RefusedSettings{"installation zone not a name of the zone database: a POSIX rule",
                        "[Servidores]\nProducao=producao\nTeste=teste\n"
                        "[Servidor_producao]\nengine=sqlite\ntimezone=<-03>3\n"
                        "[Servidor_teste]\nengine=sqlite\n",
                        0600,
                        0700,
                        false,
                        false,
                        {QStringLiteral("Servidor_producao/timezone=<-03>3"),
                         QStringLiteral("America/Sao_Paulo")}},
        RefusedSettings{
            "installation zone not a name of the zone database: each machine's own zone file",
            "[Servidores]\nProducao=producao\nTeste=teste\n"
            "[Servidor_producao]\nengine=sqlite\ntimezone=localtime\n"
            "[Servidor_teste]\nengine=sqlite\n",
            0600,
            0700,
            false,
            false,
            {QStringLiteral("Servidor_producao/timezone=localtime"),
             QStringLiteral("America/Sao_Paulo")}},
        RefusedSettings{"document server TLS switch not a Boolean",
                        "[Servidores]\nProducao=producao\nTeste=teste\n"
                        "[Servidor_producao]\nengine=sqlite\n[Servidor_teste]\nengine=sqlite\n"
                        "[ServidorDocumentos]\nhost=docs\ntls=sim\n",
                        0600,
                        0700,
                        false,
                        false,
                        {QStringLiteral("ServidorDocumentos/tls=sim")}},
        RefusedSettings{"document server deadline of no time",
                        "[Servidores]\nProducao=producao\nTeste=teste\n"
                        "[Servidor_producao]\nengine=sqlite\n[Servidor_teste]\nengine=sqlite\n"
                        "[ServidorDocumentos]\nhost=docs\ntimeout_s=0\n",
                        0600,
                        0700,
                        false,
                        false,
                        {QStringLiteral("ServidorDocumentos/timeout_s=0")}},
        RefusedSettings{"notice mail server without a bounded wait",
                        "[Servidores]\nProducao=producao\nTeste=teste\n"
                        "[Servidor_producao]\nengine=sqlite\n[Servidor_teste]\nengine=sqlite\n"
                        "[Correio]\nhost=smtp\ntimeout_s=0\n",
                        0600,
                        0700,
                        false,
                        false,
                        {QStringLiteral("Correio/timeout_s=0")}},
        RefusedSettings{"unknown character set of extraction files",
                        "[Servidores]\nProducao=producao\nTeste=teste\n"
                        "[Servidor_producao]\nengine=sqlite\n[Servidor_teste]\nengine=sqlite\n"
                        "[Extracao]\ncodificacao=klingon\n",
                        0600,
                        0700,
                        false,
                        false,
                        {QStringLiteral("Extracao/codificacao=klingon")}},
        RefusedSettings{"profile validity already past",
                        "[Servidores]\nProducao=producao\nTeste=teste\n"
                        "[Servidor_producao]\nengine=sqlite\n[Servidor_teste]\nengine=sqlite\n"
                        "[Seguranca]\nValidadePerfis=2020-01-01\n",
                        0600,
                        0700,
                        false,
                        false,
                        {QStringLiteral("Seguranca/ValidadePerfis=2020-01-01")}},
        RefusedSettings{"profile validity not a date",
                        "[Servidores]\nProducao=producao\nTeste=teste\n"
                        "[Servidor_producao]\nengine=sqlite\n[Servidor_teste]\nengine=sqlite\n"
                        "[Seguranca]\nValidadePerfis=31/12/2099\n",
                        0600,
                        0700,
                        false,
                        false,
                        {QStringLiteral("Seguranca/ValidadePerfis=31/12/2099")}},
        RefusedSettings{"empty entry name",
                        "[Servidores]\nProducao=\nTeste=teste\n[Servidor_teste]\nengine=sqlite\n",
                        0600,
                        0700,
                        false,
                        false,
                        {QStringLiteral("Servidores/Producao"), QStringLiteral("vazia")}},
        RefusedSettings{"unknown entry name",
                        "[Servidores]\nProducao=producao\nTeste=tste\n"
                        "[Servidor_producao]\nengine=sqlite\n[Servidor_teste]\nengine=sqlite\n",
                        0600,
                        0700,
                        false,
                        false,
                        {QStringLiteral("Servidores/Teste"), QStringLiteral("\"tste\""),
                         QStringLiteral("[Servidor_tste]")}},
        RefusedSettings{
            "port out of range",
            "[Servidores]\nProducao=producao\nTeste=teste\n"
            "[Servidor_producao]\nengine=postgres\nport=99999\n[Servidor_teste]\nengine=sqlite\n",
            0600,
            0700,
            false,
            false,
            {QStringLiteral("Servidor_producao/port=99999")}},
        RefusedSettings{
            "lock wait without bound",
            "[Servidores]\nProducao=producao\nTeste=teste\n"
            "[Servidor_producao]\nengine=postgres\nlock_timeout_ms=0\n[Servidor_teste]\n"
            "engine=sqlite\n",
            0600,
            0700,
            false,
            false,
            {QStringLiteral("Servidor_producao/lock_timeout_ms=0"), QStringLiteral("entre 100")}},
        RefusedSettings{
            "statement time without bound",
            "[Servidores]\nProducao=producao\nTeste=teste\n"
            "[Servidor_producao]\nengine=postgres\nstatement_timeout_s=0\n[Servidor_teste]\n"
            "engine=sqlite\n",
            0600,
            0700,
            false,
            false,
            {QStringLiteral("Servidor_producao/statement_timeout_s=0"), QStringLiteral("entre 1")}},
        RefusedSettings{"file writable by the group",
                        kEntries,
                        0620,
                        0700,
                        false,
                        false,
                        {QStringLiteral("settings.ini"), QStringLiteral("chmod go-w")}},
        RefusedSettings{"file writable by others",
                        kEntries,
                        0602,
                        0700,
                        false,
                        false,
                        {QStringLiteral("settings.ini"), QStringLiteral("outros usuários")}},
        RefusedSettings{"folder writable by others",
                        kEntries,
                        0600,
                        0777,
                        false,
                        false,
                        {QStringLiteral("A pasta"), QStringLiteral("chmod go-w")}},
        RefusedSettings{"file of another user",
                        kEntries,
                        0600,
                        0700,
                        true,
                        false,
                        {QStringLiteral("settings.ini"), QStringLiteral("outro usuário")}},
        RefusedSettings{
            "credentials readable by others",
            "[Servidores]\nProducao=producao\nTeste=teste\n[Servidor_producao]\nengine=postgres\n"
            "ensino_password=segredo\n[Servidor_teste]\nengine=sqlite\n",
            0644,
            0700,
            false,
            false,
            {QStringLiteral("chmod 600")}},
        RefusedSettings{
            "a FIFO in place of the file",
            "",
            0600,
            0700,
            false,
            true,
            {QStringLiteral("settings.ini"), QStringLiteral("não é um arquivo comum")}}),
    [](const ::testing::TestParamInfo<RefusedSettings>& p) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "port out of
        // range" becomes "port_out_of_range".
        std::string name = p.param.what;
        // The cast to unsigned char matters because isalnum is undefined for negative values,
        // which a plain char holds for non-ASCII bytes on many platforms.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// The first load finds no file and its result, c, stays unchanged to the end as the record of the
// defaults. Each later block edits the file on disk and loads it into a new object, so c can still
// be compared after many edits.
TEST(Settings, DefaultsAreWrittenOnceAndReadBack)
{
    QTemporaryDir home;
    // The config folder does not exist yet either, so the load has to create the folder as well as
    // the file.
    const QString path = home.filePath(QStringLiteral("config/settings.ini"));
    const QString data = home.filePath(QStringLiteral("data"));
    const frame::Configuracao c =
        frame::Configuracao::load(path, home.filePath(QStringLiteral("config/trelmo.ini")), data);
    // A new file and folder are the user's own.
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type bits: st_mode of a regular file with mode 0600 is 0100600,
    // which would not compare equal.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(home.filePath(QStringLiteral("config"))).constData(), &st),
              0);
    // Loading again depends on these modes, since a file or folder that others can write to is
    // refused.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Belongs to the first load, so the checks on p further down still see the defaults although
    // the file has been edited by then.
    const db::ServerEntry& p = c.servidores.production();
    EXPECT_EQ(p.name, QStringLiteral("producao"));
    EXPECT_EQ(p.engine, db::Engine::Sqlite);
    EXPECT_EQ(p.folder, data);
    // The test entry's folder lies inside the production one but is not the same, which keeps the
    // SQLite files of the two entries apart.
    EXPECT_EQ(c.servidores.test().folder, data + QStringLiteral("/teste"));
    // Mind the units: this wait is in seconds and the next in milliseconds, as the endings S and
    // Ms say.
    EXPECT_EQ(p.connectTimeoutS, 5);
    EXPECT_EQ(p.busyTimeoutMs, 2000);
    EXPECT_EQ(c.calculadora, QStringList{QStringLiteral("gnome-calculator")});
    EXPECT_TRUE(c.chavePublica.isEmpty());
    // The default must lie in the future, because a date already past is refused when the file is
    // loaded.
    EXPECT_EQ(c.validadePerfis, QDate(2099, 12, 31));

    // The file written holds the defaults; reading it again gives the same.
    const frame::Configuracao again = frame::Configuracao::load(path, c.arquivoIni, data);
    // This load takes its values from the file the first one wrote, so a default that was lost or
    // altered in writing would show here.
    EXPECT_EQ(again.servidores.test().displayName, QStringLiteral("Teste"));
    EXPECT_EQ(again.calendario, c.calendario);

    // An entry's busy wait is its own; the other keeps the short default.
    {
        // The block is needed: QSettings writes pending changes at the latest when it is
        // destroyed, so closing the scope puts the value on disk before the next load reads it.
        // The other blocks of this test do the same.
        QSettings edit(path, QSettings::IniFormat);
        edit.setValue(QStringLiteral("Servidor_teste/busy_timeout_ms"), 300);
    }
    const frame::Configuracao tuned = frame::Configuracao::load(path, c.arquivoIni, data);
    // Checked beside the edited entry to show that a value in one section does not leak into the
    // other.
    EXPECT_EQ(tuned.servidores.production().busyTimeoutMs, 2000);
    EXPECT_EQ(tuned.servidores.test().busyTimeoutMs, 300);
    // The server's waits: bounded by default, each entry's own when written.
    EXPECT_EQ(p.lockTimeoutMs, 5000);
    // In seconds, while the lock wait above is in milliseconds. Zero is refused for both, since it
    // would mean waiting without end.
    EXPECT_EQ(p.statementTimeoutS, 60);
    {
        QSettings edit(path, QSettings::IniFormat);
        edit.setValue(QStringLiteral("Servidor_teste/lock_timeout_ms"), 750);
        edit.setValue(QStringLiteral("Servidor_teste/statement_timeout_s"), 120);
    }
    // 750 ms and 120 s differ from the defaults of 5000 ms and 60 s, so these checks cannot pass
    // on defaults.
    const frame::Configuracao bounded = frame::Configuracao::load(path, c.arquivoIni, data);
    EXPECT_EQ(bounded.servidores.test().lockTimeoutMs, 750);
    EXPECT_EQ(bounded.servidores.test().statementTimeoutS, 120);
    EXPECT_EQ(bounded.servidores.production().lockTimeoutMs, 5000);
    // The installation's zone: the desk's unless an entry names one.
    EXPECT_TRUE(p.timezone.isEmpty());
    {
        QSettings edit(path, QSettings::IniFormat);
        // The spaces are deliberate. QSettings quotes a value that begins or ends with a space, so
        // they reach the loader, which has to trim them before it looks up the zone.
        edit.setValue(QStringLiteral("Servidor_producao/timezone"),
                      QStringLiteral(" America/Manaus "));
    }
    const frame::Configuracao zoned = frame::Configuracao::load(path, c.arquivoIni, data);
    EXPECT_EQ(zoned.servidores.production().timezone, QStringLiteral("America/Manaus"));
    EXPECT_TRUE(zoned.servidores.test().timezone.isEmpty());
    // Links and Etc/ names of the zone database are names too.
    for (const char* zone : {"Brazil/East", "Etc/UTC"}) {
        {
            // Each pass replaces the zone of the one before. The file keeps Etc/UTC after the
            // loop, so the loads further down need that name to be accepted too.
            QSettings edit(path, QSettings::IniFormat);
            edit.setValue(QStringLiteral("Servidor_producao/timezone"), QLatin1String(zone));
        }
        EXPECT_EQ(
            frame::Configuracao::load(path, c.arquivoIni, data).servidores.production().timezone,
            QLatin1String(zone));
    }

    // The document server: no account and no password until someone writes them.
    EXPECT_TRUE(c.servidorDocumentos.host.isEmpty());
    // 21 is the standard FTP control port.
    EXPECT_EQ(c.servidorDocumentos.port, 21);
    EXPECT_TRUE(c.servidorDocumentos.password.isEmpty());
    EXPECT_FALSE(c.servidorDocumentos.tls);
    EXPECT_EQ(c.servidorDocumentos.timeoutS, 300);
    // Looks at the file itself rather than at c. It has to stand before the next block, which
    // writes a password into the file.
    EXPECT_FALSE(util::holdsCredentials(QSettings(path, QSettings::IniFormat)));
    EXPECT_EQ(c.pastaDocumentos, data + QStringLiteral("/documentos"));
    {
        QSettings edit(path, QSettings::IniFormat);
        edit.setValue(QStringLiteral("ServidorDocumentos/host"), QStringLiteral("docs.example"));
        edit.setValue(QStringLiteral("ServidorDocumentos/user"), QStringLiteral("anexos"));
        edit.setValue(QStringLiteral("ServidorDocumentos/password"), QStringLiteral("segredo"));
        // QSettings stores the bool as the word true, a form the loader takes, whereas the
        // "tls=sim" of the refusal cases is not a Boolean to it.
        edit.setValue(QStringLiteral("ServidorDocumentos/tls"), true);
        edit.setValue(QStringLiteral("ServidorDocumentos/timeout_s"), 45);
    }
    // The values written differ from the defaults, such as 45 seconds against 300, so a key the
    // loader failed to read would be noticed.
    const frame::Configuracao docs = frame::Configuracao::load(path, c.arquivoIni, data);
    EXPECT_EQ(docs.servidorDocumentos.host, QStringLiteral("docs.example"));
    EXPECT_EQ(docs.servidorDocumentos.user, QStringLiteral("anexos"));
    EXPECT_EQ(docs.servidorDocumentos.password, QStringLiteral("segredo"));
    EXPECT_TRUE(docs.servidorDocumentos.tls);
    EXPECT_EQ(docs.servidorDocumentos.timeoutS, 45);

    // The notice mail: off (no server) and without an account until written.
    EXPECT_TRUE(c.correio.servidor.host.isEmpty());
    // 25 is the standard SMTP port; the edit below uses 587, the standard port for mail
    // submission.
    EXPECT_EQ(c.correio.servidor.port, 25);
    EXPECT_FALSE(c.correio.servidor.startTls);
    EXPECT_EQ(c.correio.servidor.timeoutS, 30);
    {
        QSettings edit(path, QSettings::IniFormat);
        edit.setValue(QStringLiteral("Correio/host"), QStringLiteral("smtp.example"));
        edit.setValue(QStringLiteral("Correio/port"), 587);
        edit.setValue(QStringLiteral("Correio/starttls"), true);
        edit.setValue(QStringLiteral("Correio/timeout_s"), 15);
        edit.setValue(QStringLiteral("Correio/remetente_teste"), QStringLiteral("a@example"));
        edit.setValue(QStringLiteral("Correio/destinatario_teste"), QStringLiteral("b@example"));
    }
    // The whole configuration is called correio here and has a member of the same name, hence
    // correio.correio in the checks.
    const frame::Configuracao correio = frame::Configuracao::load(path, c.arquivoIni, data);
    EXPECT_EQ(correio.correio.servidor.host, QStringLiteral("smtp.example"));
    EXPECT_EQ(correio.correio.servidor.port, 587);
    EXPECT_TRUE(correio.correio.servidor.startTls);
    EXPECT_EQ(correio.correio.servidor.timeoutS, 15);
    EXPECT_EQ(correio.correio.remetenteTeste, QStringLiteral("a@example"));
    EXPECT_EQ(correio.correio.destinatarioTeste, QStringLiteral("b@example"));

    // The researcher-CV page: none until written; only an https address is taken.
    EXPECT_TRUE(c.urlCurriculo.isEmpty());
    // The accepted address comes first and the refused one last, so when the loop ends the file
    // holds a value that makes each load throw.
    for (const char* url : {"https://cv.example.org/buscatextual", "http://cv.example.org/x"}) {
        QSettings edit(path, QSettings::IniFormat);
        edit.setValue(QStringLiteral("Curriculo/url"), QString::fromLatin1(url));
        // Here the QSettings object is still alive when the load runs, so the change has to be
        // written out by hand instead of by the destructor.
        edit.sync();
        // The address with http is not ignored or replaced by the default: the whole load fails
        // with a SettingsError.
        if (QByteArray(url).startsWith("https"))
            EXPECT_EQ(frame::Configuracao::load(path, c.arquivoIni, data).urlCurriculo,
                      QString::fromLatin1(url));
        else
            EXPECT_THROW(frame::Configuracao::load(path, c.arquivoIni, data), util::SettingsError);
    }
    {
        QSettings edit(path, QSettings::IniFormat);
        // Clears the http address left by the loop; otherwise the load at the end of this test
        // would throw. An empty value counts as no page, not as a bad address.
        edit.setValue(QStringLiteral("Curriculo/url"), QString());
    }

    // The institution's city and state, which a new class proposes.
    EXPECT_EQ(c.instituicao.cidade, QStringLiteral("Qorva"));
    EXPECT_EQ(c.instituicao.uf, QStringLiteral("QV"));
    EXPECT_EQ(c.contatoCadastroExterno, QStringLiteral("cadastro.instituicoes@qorva.edu.br"));
    {
        QSettings edit(path, QSettings::IniFormat);
        edit.setValue(QStringLiteral("Instituicao/Cidade"), QStringLiteral("Campinas"));
        edit.setValue(QStringLiteral("Instituicao/UF"), QStringLiteral("SP"));
        // Stored in the Instituicao section with the city and state, but read back from the
        // configuration itself and not from its instituicao member.
        edit.setValue(QStringLiteral("Instituicao/ContatoCadastroExterno"),
                      QStringLiteral("secretaria@exemplo.br"));
        // The Õ also shows that text outside ASCII comes back from the file unchanged.
        edit.setValue(QStringLiteral("Instituicao/EmissorCartao"),
                      QStringLiteral("SETOR DE CARTÕES"));
    }
    const frame::Configuracao local = frame::Configuracao::load(path, c.arquivoIni, data);
    EXPECT_EQ(local.instituicao.cidade, QStringLiteral("Campinas"));
    EXPECT_EQ(local.instituicao.uf, QStringLiteral("SP"));
    EXPECT_EQ(local.contatoCadastroExterno, QStringLiteral("secretaria@exemplo.br"));
    EXPECT_EQ(local.instituicao.emissorCartao, QStringLiteral("SETOR DE CARTÕES"));
}

// Reading and writing are both tried on a regular file first, so that an empty answer for the FIFO
// cannot be put down to calls that never work.
TEST(Settings, RememberedUserOnlyFromARegularFile)
{
    QTemporaryDir home;
    const QString ini = home.filePath(QStringLiteral("trelmo.ini"));
    frame::lembraUsuario(ini, QStringLiteral("1001"));
    EXPECT_EQ(frame::usuarioLembrado(ini), QStringLiteral("1001"));

    const QString fifo = home.filePath(QStringLiteral("fifo.ini"));
    // Opening a FIFO blocks until the other end is opened, and nothing here opens it. If the check
    // for a regular file were lost, this test would hang instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString erro;
    EXPECT_TRUE(
        frame::usuarioLembrado(fifo, &erro).isEmpty()); // returns at once instead of hanging
    // The optional second argument receives the reason, in the same words as the refusal of a
    // settings file that is a FIFO.
    EXPECT_TRUE(erro.contains(QStringLiteral("não é um arquivo comum")));
    // Writing needs the check as much as reading: an open for writing alone also blocks while the
    // FIFO has no reader.
    frame::lembraUsuario(fifo, QStringLiteral("1001")); // leaves the FIFO alone
    // Would be true if the call had put a regular file in the FIFO's place.
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}

} // namespace
