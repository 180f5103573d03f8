/*
 * Reads an installer and its signature from the database, verifies them, writes the program into
 * an owner-only folder and starts it. The signature is checked before the version, and both before
 * any disk access, so bytes that did not verify are never written. The result begins as Falhou,
 * and an early return leaves it there unless the signed version proves not newer.
 */
#include "frame/instalador.h"

#include "frame/sessao.h"
#include "platform/db/dberror.h"
#include "platform/db/sql.h"
#include "platform/ui/process.h"
#include "platform/util/signature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace frame {

namespace {
const QString kArquivoInstalador = QStringLiteral("TrelmoSETUP.exe");
}

bool criaPastaPrivada(const QString& pasta)
{
    const QString absoluta = QFileInfo(pasta).absoluteFilePath();
    if (!QDir().mkpath(QFileInfo(absoluta).absolutePath()))
        return false;
    const QByteArray caminho = QFile::encodeName(absoluta);
    // The mode is given at creation, so there is no interval with wider permissions. EEXIST goes
    // on to the checks below, which judge whatever already has that name.
    if (::mkdir(caminho.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st
    {
    };
    // lstat does not follow a symbolic link, so a link fails S_ISDIR even when its target is a
    // directory.
    if (::lstat(caminho.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // An existing folder with 0755 gives 0755 & 077 = 055 and is restricted; 0700 gives 0 and is
    // left alone.
    return (st.st_mode & 077) == 0 || ::chmod(caminho.constData(), 0700) == 0;
}

ResultadoInstalacao instalaVersaoNova(const QSqlDatabase& admini, const QString& chavePublica,
                                      const QString& pasta, int versaoEmUso)
{
    ResultadoInstalacao resultado;
    db::RowSet rs;
    try {
        rs = db::select(
            admini,
            QStringLiteral("SELECT ProgramaExecutavel, AssinaturaPrograma, nr_versao_atual "
                           "FROM ADMINI.sistemaversao WHERE cd_sistema = :Sistema"),
            {{QStringLiteral("Sistema"), QLatin1String(util::kSystemCode)}});
    } catch (const db::DbError&) {
        return resultado;
    }
    if (rs.isEmpty())
        return resultado;
    const QByteArray programa = rs.value(0, 0).toByteArray();
    const QByteArray assinatura = rs.value(0, 1).toByteArray();
    const QString versao = rs.text(0, QStringLiteral("nr_versao_atual")).trimmed();
    const QByteArray mensagem =
        util::installerMessage(QLatin1String(util::kSystemCode), versao, programa);
    if (programa.isEmpty() ||
        !util::verifyDetached(mensagem, assinatura, util::readPublicKey(chavePublica)))
        return resultado;
    // The signature vouches for the version; only a newer one may replace this program.
    const int numero = numeroDaVersao(versao);
    if (numero < 0)
        return resultado;
    // Set before the comparison, so NaoMaisNova and the later failures also carry the version.
    resultado.versao = versao;
    if (numero <= versaoEmUso) {
        resultado.situacao = ResultadoInstalacao::NaoMaisNova;
        return resultado;
    }

    if (!criaPastaPrivada(pasta))
        return resultado;
    const QString caminho = QDir(pasta).absoluteFilePath(kArquivoInstalador);
    QFile::remove(caminho);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(programa) != programa.size())
        return resultado;
    // Linux refuses to execute a file that is still open for writing, so it is closed before the
    // start.
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (ui::ProcessLauncher::instance().startDetached(caminho, {}, pasta))
        resultado.situacao = ResultadoInstalacao::Iniciada;
    return resultado;
}

} // namespace frame
