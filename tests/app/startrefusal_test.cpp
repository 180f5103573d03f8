#include "tests/support/testpaths.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kOutroUsuario = 65534; // nobody

// The window program started as a person starts it, without options, on a
// display of its own. A refusal before the login is said on standard error
// and then in a box, which waits for the person: what standard error said
// is read, and the program is ended.
class StartRefusalTest : public ::testing::Test
{
protected:
    QString config() const { return home.filePath(QStringLiteral("config/trelmo")); }
    QString dados() const { return home.filePath(QStringLiteral("data/trelmo")); }

    // Standard error once it holds the text (or after a minute without it).
    QString erroAte(const QString& texto, bool comoOutroUsuario = false)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("USER"), QStringLiteral("ana"));
        env.remove(QStringLiteral("TRELMO_ADMIN_PASSWORD"));
        p.setProcessEnvironment(env);
        if (comoOutroUsuario)
            p.setChildProcessModifier([] {
                if (::setgid(kOutroUsuario) != 0 || ::setuid(kOutroUsuario) != 0)
                    ::_exit(127);
            });
        p.start(testsupport::testPath("TRELMO_BINARY"), {});
        EXPECT_TRUE(p.waitForStarted());
        QString erro;
        QElapsedTimer relogio;
        relogio.start();
        while (!erro.contains(texto) && p.state() == QProcess::Running &&
               relogio.elapsed() < 60000) {
            p.waitForReadyRead(1000);
            erro += QString::fromUtf8(p.readAllStandardError());
        }
        p.kill();
        p.waitForFinished();
        erro += QString::fromUtf8(p.readAllStandardError());
        return erro;
    }

    // The whole home becomes the other user's, as the folders of the one
    // who starts the program are.
    void passaAoOutroUsuario()
    {
        ASSERT_EQ(::chown(QFile::encodeName(home.path()).constData(), kOutroUsuario, kOutroUsuario),
                  0);
        QDirIterator it(home.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            ASSERT_EQ(
                ::lchown(QFile::encodeName(it.next()).constData(), kOutroUsuario, kOutroUsuario),
                0);
    }

    void SetUp() override
    {
        for (const char* pasta : {"config", "data", "run"})
            ASSERT_TRUE(QDir().mkpath(home.filePath(QString::fromLatin1(pasta))));
        ::chmod(QFile::encodeName(home.filePath(QStringLiteral("run"))).constData(), 0700);
    }

    QTemporaryDir home;
};

// A settings file others may change is refused on standard error too.
TEST_F(StartRefusalTest, ASettingsFileOthersMayChangeIsSaidOnStandardError)
{
    ASSERT_TRUE(QDir().mkpath(config()));
    ::chmod(QFile::encodeName(config()).constData(), 0700);
    const QString arquivo = QDir(config()).filePath(QStringLiteral("settings.ini"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Servidores]\nProducao=producao\nTeste=teste\n"
            "[Servidor_producao]\nengine=sqlite\n[Servidor_teste]\nengine=sqlite\n");
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(arquivo).constData(), 0666), 0);
    const QString erro = erroAte(QStringLiteral("chmod go-w"));
    EXPECT_TRUE(erro.contains(arquivo)) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("pode ser alterado por outros usuários")))
        << erro.toStdString();
}

// A data folder the person cannot write: their own one they are told to open
// to themselves; someone else's, to ask the computer's administrator for.
TEST_F(StartRefusalTest, AnUnwritableDataFolderIsSaidForItsOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    const struct
    {
        const char* caso;
        bool sua;
        QString diz, naoDiz;
    } casos[] = {
        {"the person's own folder, read-only", true,
         QStringLiteral("Dê a você mesmo essa permissão (chmod u+w %1)"),
         QStringLiteral("administrador")},
        {"someone else's folder", false,
         QStringLiteral("Peça ao administrador do computador essa permissão"),
         QStringLiteral("chmod")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QDir(dados()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dados()));
        passaAoOutroUsuario();
        if (!c.sua) {
            ASSERT_EQ(::chown(QFile::encodeName(dados()).constData(), 0, 0), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(dados()).constData(), c.sua ? 0500 : 0755), 0);
        const QString diz = c.sua ? c.diz.arg(dados()) : c.diz;
        const QString erro = erroAte(diz, true);
        EXPECT_TRUE(erro.contains(diz)) << erro.toStdString();
        EXPECT_TRUE(erro.contains(QStringLiteral("o usuário ana não tem permissão de gravar em ") +
                                  dados()))
            << erro.toStdString();
        EXPECT_FALSE(erro.contains(c.naoDiz)) << erro.toStdString();
        ::chmod(QFile::encodeName(dados()).constData(), 0700);
    }
}

} // namespace
