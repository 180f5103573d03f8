/*
 * Turns the installation's settings file into one checked Configuracao, and separately keeps the
 * last user code in a small login file. Configuracao::load first adds missing defaults when the
 * settings file can be written, then reads the servers, services, menu programs and institution
 * texts. The readers carry their own fallbacks, so a file that cannot be written can still load. A
 * value that fails its check goes through recusa, which throws util::SettingsError, so load does
 * not return a half-checked object. The login file is treated more leniently: trouble with it ends
 * in an empty user or in nothing saved.
 */
#include "frame/configuracao.h"

#include "components/extracao/codificacao.h"
#include "platform/util/settingsfile.h"
#include "platform/util/walltime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTimeZone>
#include <QUrl>

namespace frame {

namespace {

// [Servidores]: the entry name of each row of the server table.
const QString kServidores = QStringLiteral("Servidores");
// The position in these three arrays is the row index of db::ServerTable, so they must keep the
// same order and length.
const char* const kLinhas[4] = {"Servidor0", "Servidor1", "Producao", "Teste"};
// The entry name assumed when a row's key is absent. A row whose default is empty is optional and
// is then left out of the table.
const char* const kEntradaPadrao[4] = {"", "", "producao", "teste"};
// Read with fromUtf8: the Latin-1 wrapper that serves the ASCII arrays would garble the accented
// name.
const char* const kNomePadrao[4] = {"", "", "Produção", "Teste"};
// [Servidor_NAME]: one server entry.
const QString kPrefixoEntrada = QStringLiteral("Servidor_");
// From here to the time zone the keys are bare names inside an entry's section, which chaveEntrada
// puts in front. Later settings keys already carry their section before the slash.
const QString kNome = QStringLiteral("Nome");
const QString kEngine = QStringLiteral("engine");
const QString kFolder = QStringLiteral("folder");
const QString kHost = QStringLiteral("host");
const QString kPort = QStringLiteral("port");
const QString kDatabase = QStringLiteral("database");
const QString kAdminiUser = QStringLiteral("admini_user");
const QString kAdminiPassword = QStringLiteral("admini_password");
const QString kEnsinoUser = QStringLiteral("ensino_user");
const QString kEnsinoPassword = QStringLiteral("ensino_password");
const QString kConnectTimeout = QStringLiteral("connect_timeout_s");
const QString kBusyTimeout = QStringLiteral("busy_timeout_ms");
const QString kLockTimeout = QStringLiteral("lock_timeout_ms");
const QString kStatementTimeout = QStringLiteral("statement_timeout_s");
// The installation's zone; none: the desk's.
const QString kTimezone = QStringLiteral("timezone");
// The entry defaults are applied on reading; only the engine is also written into a new section,
// next to the display name.
const QString kEnginePadrao = QStringLiteral("sqlite");
const QString kHostPadrao = QStringLiteral("127.0.0.1");
constexpr int kPortPadrao = 5432;
const QString kDatabasePadrao = QStringLiteral("trelmo");
// Units follow the suffix of each key: seconds for connecting and for statements, milliseconds for
// the busy and lock waits.
constexpr int kConnectTimeoutPadrao = 5;
constexpr int kBusyTimeoutPadrao = 2000;
constexpr int kLockTimeoutPadrao = 5000;
constexpr int kStatementTimeoutPadrao = 60;
// Programs of the "Acessórios" menu and the installers' key.
struct Chave
{
    // Section and key joined by a slash, the form QSettings takes.
    const char* nome;
    // For the menu programs this is a command line, which load splits into program and arguments.
    const char* padrao;
};
const Chave kCalculadora{"Acessorios/Calculadora", "gnome-calculator"};
const Chave kBlocoDeNotas{"Acessorios/BlocoDeNotas", "gedit"};
const Chave kCalendario{"Acessorios/Calendario", "gnome-clocks"};
const Chave kChavePublica{"Atualizacao/ChavePublica", ""};
// [ServidorDocumentos]: the FTP server of attached documents. No password
// default: it is written by whoever sets the account up.
const QString kDocHost = QStringLiteral("ServidorDocumentos/host");
const QString kDocPort = QStringLiteral("ServidorDocumentos/port");
const QString kDocUser = QStringLiteral("ServidorDocumentos/user");
const QString kDocPassword = QStringLiteral("ServidorDocumentos/password");
const QString kDocTls = QStringLiteral("ServidorDocumentos/tls");
// The longest one transfer may take, connecting included.
const QString kDocTimeout = QStringLiteral("ServidorDocumentos/timeout_s");
constexpr int kDocPortPadrao = 21;
constexpr int kDocTimeoutPadrao = 300;
constexpr int kDocTimeoutMaximo = 86400;
// [Correio]: the SMTP server of the notices; no account by default. The wait
// is bounded, so a silent server cannot hold a save's end.
const QString kMailHost = QStringLiteral("Correio/host");
// Belongs to a section of its own, not to the mail server; it may be empty, but otherwise must be
// an https address.
const QString kUrlCurriculo = QStringLiteral("Curriculo/url");
const QString kMailPort = QStringLiteral("Correio/port");
const QString kMailUser = QStringLiteral("Correio/user");
const QString kMailPassword = QStringLiteral("Correio/password");
const QString kMailStartTls = QStringLiteral("Correio/starttls");
const QString kMailTimeout = QStringLiteral("Correio/timeout_s");
const QString kMailRemetenteTeste = QStringLiteral("Correio/remetente_teste");
const QString kMailDestinatarioTeste = QStringLiteral("Correio/destinatario_teste");
constexpr int kMailPortPadrao = 25;
constexpr int kMailTimeoutPadrao = 30;
constexpr int kMailTimeoutMaximo = 600;
// [Extracao]: the character set of extraction files, whose readers expect
// Windows-1252 bytes.
const QString kCodificacaoExtracao = QStringLiteral("Extracao/codificacao");
// [Documentos]: the password that protects the copies of document templates
// opened for viewing; never written by the program, no default.
const QString kSenhaModelos = QStringLiteral("Documentos/SenhaProtecao");
// A folder name under the data directory, not a settings key like its neighbours.
const QString kPastaModelos = QStringLiteral("modelos");
// [Instituicao]: the header lines of the security reports, the city and state,
// the office named on the card sheets.
const QString kInstMinisterio = QStringLiteral("Instituicao/Ministerio");
const QString kInstUniversidade = QStringLiteral("Instituicao/Universidade");
const QString kInstSetor = QStringLiteral("Instituicao/Setor");
const QString kInstCentro = QStringLiteral("Instituicao/CentroProcessamento");
const QString kInstModulo = QStringLiteral("Instituicao/ModuloSeguranca");
const QString kInstCidade = QStringLiteral("Instituicao/Cidade");
const QString kInstUF = QStringLiteral("Instituicao/UF");
const QString kInstContatoCadastro = QStringLiteral("Instituicao/ContatoCadastroExterno");
const QString kInstEmissorCartao = QStringLiteral("Instituicao/EmissorCartao");
// [Seguranca]: the validity of the profiles the users window saves; a date
// already past would lock the saved users out.
const QString kValidadePerfis = QStringLiteral("Seguranca/ValidadePerfis");
// Must stay in ISO form and not before the current date: it passes the same check as a written
// value, so a stale default would make load refuse a file without the key.
const QString kValidadePerfisPadrao = QStringLiteral("2099-12-31");
// [Biblioteca]: the library's debt service. The address is the
// installation's; the bound keeps a silent peer from freezing the program.
const QString kBibHost = QStringLiteral("Biblioteca/host");
const QString kBibPort = QStringLiteral("Biblioteca/port");
const QString kBibTimeout = QStringLiteral("Biblioteca/timeout_ms");
// The catalogue's web address, where a thesis is looked up by its number.
const QString kBibCatalogo = QStringLiteral("Biblioteca/catalogo");
constexpr int kBibPortPadrao = 5959;
constexpr int kBibTimeoutPadrao = 5000;
constexpr int kBibTimeoutMaximo = 60000;
// trelmo.ini
const QString kUsuario = QStringLiteral("Login/User");

// Default folder of the test row, inside the data directory.
const QString kPastaTeste = QStringLiteral("teste");
const QString kPastaAtualizacao = QStringLiteral("atualizacao");
const QString kPastaDocumentos = QStringLiteral("documentos");

// Gives "Servidores/Producao" for row 2.
QString chaveLinha(int i)
{
    return kServidores + QLatin1Char('/') + QLatin1String(kLinhas[i]);
}
// Entry "teste" and key "port" give "Servidor_teste/port".
QString chaveEntrada(const QString& entrada, const QString& chave)
{
    return kPrefixoEntrada + entrada + QLatin1Char('/') + chave;
}

// Tests whether a key is present, not what it holds: a key left in the file with an empty value
// counts as present and stays empty.
void escrevePadroes(QSettings& s)
{
    for (int i : {db::ServerTable::Production, db::ServerTable::Test}) {
        const QString entrada = QLatin1String(kEntradaPadrao[i]);
        if (s.contains(chaveLinha(i)))
            continue;
        s.setValue(chaveLinha(i), entrada);
        // A section already in the file is kept as it is even when only its row key was missing,
        // so an engine or folder set by hand survives.
        if (!s.childGroups().contains(kPrefixoEntrada + entrada)) {
            s.setValue(chaveEntrada(entrada, kEngine), kEnginePadrao);
            s.setValue(chaveEntrada(entrada, kNome), QString::fromUtf8(kNomePadrao[i]));
        }
    }
    for (const Chave& c : {kCalculadora, kBlocoDeNotas, kCalendario, kChavePublica})
        if (!s.contains(QLatin1String(c.nome)))
            s.setValue(QLatin1String(c.nome), QLatin1String(c.padrao));
    if (!s.contains(kValidadePerfis))
        s.setValue(kValidadePerfis, kValidadePerfisPadrao);
    // The host key decides for the group: when it is present, a missing port or tls is not
    // written, and load falls back to 21 and false.
    if (!s.contains(kDocHost)) {
        s.setValue(kDocHost, QString());
        s.setValue(kDocPort, kDocPortPadrao);
        s.setValue(kDocUser, QString());
        s.setValue(kDocTls, false);
    }
    // Tested apart from the host, so a file that already names a server still gets the time limit.
    if (!s.contains(kDocTimeout))
        s.setValue(kDocTimeout, kDocTimeoutPadrao);
    // The host decides for the group here too, this time with the timeout included. The password
    // key is not added.
    if (!s.contains(kMailHost)) {
        s.setValue(kMailHost, QString());
        s.setValue(kMailPort, kMailPortPadrao);
        s.setValue(kMailUser, QString());
        s.setValue(kMailStartTls, false);
        s.setValue(kMailTimeout, kMailTimeoutPadrao);
        s.setValue(kMailRemetenteTeste, QString());
        s.setValue(kMailDestinatarioTeste, QString());
    }
    if (!s.contains(kUrlCurriculo))
        s.setValue(kUrlCurriculo, QString());
    if (!s.contains(kBibHost)) {
        s.setValue(kBibHost, QString());
        s.setValue(kBibPort, kBibPortPadrao);
        s.setValue(kBibTimeout, kBibTimeoutPadrao);
    }
    if (!s.contains(kBibCatalogo))
        s.setValue(kBibCatalogo, QString());
    if (!s.contains(kCodificacaoExtracao))
        s.setValue(kCodificacaoExtracao, QLatin1String(extracao::kCodificacaoPadrao));
}

// Being noreturn, it lets the callers carry on after their test with a value known to be good,
// without a return for the bad case.
[[noreturn]] void recusa(const QString& path, const QString& texto)
{
    throw util::SettingsError(QStringLiteral("Configuração inválida em %1: %2").arg(path, texto));
}

// An absent key gives padrao without a range check; a present one must be a whole number within
// the bounds, both included. With 1 and 65535, " 5432 " passes after trimming, while an empty
// value, "54a" or "70000" is refused.
int inteiro(const QSettings& s, const QString& path, const QString& chave, int padrao, int minimo,
            int maximo)
{
    const QVariant v = s.value(chave);
    if (!v.isValid())
        return padrao;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    if (!ok || n < minimo || n > maximo)
        recusa(path, QStringLiteral("%1=%2 não é um número entre %3 e %4.")
                         .arg(chave, v.toString())
                         .arg(minimo)
                         .arg(maximo));
    return n;
}

bool booleano(const QSettings& s, const QString& path, const QString& chave)
{
    // An absent key reads as false, since the default's text is "false". Case is ignored, so TRUE
    // passes, but 1, yes or an empty value is refused instead of being taken as false.
    const QString valor = s.value(chave, false).toString().trimmed().toLower();
    if (valor != QLatin1String("true") && valor != QLatin1String("false"))
        recusa(path, QStringLiteral("%1=%2 deve ser true ou false.").arg(chave, valor));
    return valor == QLatin1String("true");
}

// Reads one entry's section whatever its engine: the numbers of a server connection are checked
// even when the engine is sqlite. pastaPadrao serves only when the section names no folder.
db::ServerEntry leEntrada(const QSettings& s, const QString& path, const QString& nome,
                          const QString& pastaPadrao, const QString& dataDir)
{
    db::ServerEntry e;
    e.name = nome;
    e.displayName = s.value(chaveEntrada(nome, kNome), nome).toString();
    const QString engine = s.value(chaveEntrada(nome, kEngine), kEnginePadrao).toString().trimmed();
    if (!db::parseEngineName(engine, &e.engine))
        recusa(path, QStringLiteral("a entrada [%1%2] tem engine=%3, que o programa não conhece; "
                                    "use sqlite ou postgres.")
                         .arg(kPrefixoEntrada, nome, engine));
    QString folder = s.value(chaveEntrada(nome, kFolder)).toString().trimmed();
    if (folder.isEmpty())
        folder = pastaPadrao;
    // Relative folders start from dataDir, not from the process's working directory. With dataDir
    // /srv/app, "dados/../copia" becomes /srv/app/copia once cleaned.
    if (QDir::isRelativePath(folder))
        folder = QDir(dataDir).absoluteFilePath(folder);
    e.folder = QDir::cleanPath(folder);
    e.host = s.value(chaveEntrada(nome, kHost), kHostPadrao).toString();
    e.port = inteiro(s, path, chaveEntrada(nome, kPort), kPortPadrao, 1, 65535);
    e.database = s.value(chaveEntrada(nome, kDatabase), kDatabasePadrao).toString();
    // Accounts are neither trimmed nor checked: a missing user or password is read as empty text
    // and does not stop the load.
    e.admini.user = s.value(chaveEntrada(nome, kAdminiUser)).toString();
    e.admini.password = s.value(chaveEntrada(nome, kAdminiPassword)).toString();
    e.ensino.user = s.value(chaveEntrada(nome, kEnsinoUser)).toString();
    e.ensino.password = s.value(chaveEntrada(nome, kEnsinoPassword)).toString();
    e.connectTimeoutS =
        inteiro(s, path, chaveEntrada(nome, kConnectTimeout), kConnectTimeoutPadrao, 1, 600);
    // Zero is accepted for this wait, unlike the others of the entry.
    e.busyTimeoutMs =
        inteiro(s, path, chaveEntrada(nome, kBusyTimeout), kBusyTimeoutPadrao, 0, 600000);
    // Every wait on the server is bounded: no zero ("wait for ever") here.
    e.lockTimeoutMs =
        inteiro(s, path, chaveEntrada(nome, kLockTimeout), kLockTimeoutPadrao, 100, 600000);
    e.statementTimeoutS =
        inteiro(s, path, chaveEntrada(nome, kStatementTimeout), kStatementTimeoutPadrao, 1, 86400);
    e.timezone = s.value(chaveEntrada(nome, kTimezone)).toString().trimmed();
    // A blank zone is accepted as none; other text must be a zone name, so America/Sao_Paulo
    // passes and UTC-3 stops the load.
    if (!e.timezone.isEmpty() && !util::isZoneName(e.timezone))
        recusa(path, QStringLiteral("%1=%2 não é o nome de um fuso horário da base de fusos "
                                    "horários; use um nome como America/Sao_Paulo (abreviações "
                                    "como BRT, deslocamentos como UTC-3 e localtime não valem).")
                         .arg(chaveEntrada(nome, kTimezone), e.timezone));
    return e;
}

// Fills the table row by row. One bad row refuses the whole file, since recusa throws before the
// table is returned.
db::ServerTable leServidores(const QSettings& s, const QString& path, const QString& dataDir)
{
    // A slash must stay out of the name: QSettings would take what follows it as a nested key, and
    // the section would not be found.
    static const QRegularExpression nomeValido(QStringLiteral("^[A-Za-z0-9_-]+$"));
    db::ServerTable t;
    const QStringList grupos = s.childGroups();
    for (int i = 0; i < 4; ++i) {
        const QString chave = chaveLinha(i);
        // Tells a name read from the file from an assumed one. An assumed name needs no section:
        // leEntrada then works from defaults, as happens when the file could not be written.
        const bool escrita = s.contains(chave);
        if (!escrita && QLatin1String(kEntradaPadrao[i]).isEmpty())
            continue;
        const QString nome = s.value(chave, QLatin1String(kEntradaPadrao[i])).toString().trimmed();
        // Reached only by a key that is written but blank, because an absent key with an empty
        // default was skipped above.
        if (nome.isEmpty())
            recusa(path,
                   QStringLiteral("a chave %1 está vazia; ela deve nomear uma entrada [%2NOME].")
                       .arg(chave, kPrefixoEntrada));
        // A name written in the file must have its section: a typo would
        // otherwise fall back to the default folder without a word.
        if (escrita &&
            (!nomeValido.match(nome).hasMatch() || !grupos.contains(kPrefixoEntrada + nome)))
            recusa(path, QStringLiteral(
                             "a chave %1 nomeia a entrada \"%2\", mas não há uma seção [%3%2].")
                             .arg(chave, nome, kPrefixoEntrada));
        // With dataDir /srv/app, a test entry without a folder uses /srv/app/teste and the other
        // rows use /srv/app, so test and production stay apart by default.
        const QString pasta =
            i == db::ServerTable::Test ? QDir(dataDir).filePath(kPastaTeste) : dataDir;
        t.setEntry(i, leEntrada(s, path, nome, pasta, dataDir));
    }
    return t;
}

} // namespace

Configuracao Configuracao::load(const QString& settingsPath, const QString& loginPath,
                                const QString& dataDir)
{
    auto settings = util::openSettingsFile(settingsPath, true);
    // Defaults go in before anything is read, so the checks below see them as if the file had held
    // them. A file that cannot be written skips this step and relies on the fallbacks.
    if (settings->isWritable()) {
        escrevePadroes(*settings);
        settings->sync();
    }
    // From here on the settings are only read; the const reference keeps a setValue from slipping
    // in among the checks.
    const QSettings& s = *settings;
    Configuracao c;
    c.servidores = leServidores(s, settingsPath, dataDir);
    // Only the path is stored; load does not open the login file.
    c.arquivoIni = loginPath;
    c.chavePublica =
        s.value(QLatin1String(kChavePublica.nome), QLatin1String(kChavePublica.padrao)).toString();
    c.pastaAtualizacao = QDir(dataDir).filePath(kPastaAtualizacao);
    c.pastaDocumentos = QDir(dataDir).filePath(kPastaDocumentos);
    c.pastaModelos = QDir(dataDir).filePath(kPastaModelos);
    c.senhaModelos = s.value(kSenhaModelos).toString();
    c.servidorDocumentos.host = s.value(kDocHost).toString().trimmed();
    c.servidorDocumentos.port = inteiro(s, settingsPath, kDocPort, kDocPortPadrao, 1, 65535);
    c.servidorDocumentos.user = s.value(kDocUser).toString();
    c.servidorDocumentos.password = s.value(kDocPassword).toString();
    c.servidorDocumentos.tls = booleano(s, settingsPath, kDocTls);
    c.servidorDocumentos.timeoutS =
        inteiro(s, settingsPath, kDocTimeout, kDocTimeoutPadrao, 1, kDocTimeoutMaximo);
    c.correio.servidor.host = s.value(kMailHost).toString().trimmed();
    c.correio.servidor.port = inteiro(s, settingsPath, kMailPort, kMailPortPadrao, 1, 65535);
    c.correio.servidor.user = s.value(kMailUser).toString();
    c.correio.servidor.password = s.value(kMailPassword).toString();
    c.correio.servidor.startTls = booleano(s, settingsPath, kMailStartTls);
    c.correio.servidor.timeoutS =
        inteiro(s, settingsPath, kMailTimeout, kMailTimeoutPadrao, 1, kMailTimeoutMaximo);
    c.correio.remetenteTeste = s.value(kMailRemetenteTeste).toString().trimmed();
    c.correio.destinatarioTeste = s.value(kMailDestinatarioTeste).toString().trimmed();
    c.urlCurriculo = s.value(kUrlCurriculo).toString().trimmed();
    if (!c.urlCurriculo.isEmpty()) {
        // Strict mode refuses a malformed address instead of repairing it. An http address, or one
        // without a host, stops the load as well.
        const QUrl url(c.urlCurriculo, QUrl::StrictMode);
        if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
            recusa(settingsPath, QStringLiteral("%1 deve ser um endereço https: %2")
                                     .arg(kUrlCurriculo, c.urlCurriculo));
    }
    c.biblioteca.servidor = s.value(kBibHost).toString().trimmed();
    c.biblioteca.catalogo = s.value(kBibCatalogo).toString().trimmed();
    c.biblioteca.porta = inteiro(s, settingsPath, kBibPort, kBibPortPadrao, 1, 65535);
    c.biblioteca.tempoLimiteMs =
        inteiro(s, settingsPath, kBibTimeout, kBibTimeoutPadrao, 100, kBibTimeoutMaximo);
    c.codificacaoExtracao =
        s.value(kCodificacaoExtracao, QLatin1String(extracao::kCodificacaoPadrao))
            .toString()
            .trimmed();
    // Checked here so that an unknown character set is refused on loading, not when an extraction
    // is under way.
    if (!extracao::Codificacao::NomeValido(c.codificacaoExtracao))
        recusa(settingsPath, QStringLiteral("%1=%2 não é uma codificação de caracteres conhecida.")
                                 .arg(kCodificacaoExtracao, c.codificacaoExtracao));
    const QString validade = s.value(kValidadePerfis, kValidadePerfisPadrao).toString().trimmed();
    c.validadePerfis = QDate::fromString(validade, Qt::ISODate);
    // Text that is not an ISO date gives an invalid QDate and is refused, as is a day already
    // past. The current day itself passes: on 2030-01-10 that date is accepted and 2030-01-09 is
    // not.
    if (!c.validadePerfis.isValid() || c.validadePerfis < util::wallNow().date())
        recusa(settingsPath, QStringLiteral("%1=%2 deve ser uma data futura no formato AAAA-MM-DD.")
                                 .arg(kValidadePerfis, validade));
    // Splits the text into a program followed by its arguments: "gedit --new-window" gives two
    // items. Double quotes hold together a path with spaces, and an empty value gives an empty
    // list.
    auto programa = [&](const Chave& chave) {
        return QProcess::splitCommand(
            s.value(QLatin1String(chave.nome), QLatin1String(chave.padrao)).toString());
    };
    c.calculadora = programa(kCalculadora);
    c.blocoDeNotas = programa(kBlocoDeNotas);
    c.calendario = programa(kCalendario);
    // Pairs each key with the field it fills. The field's current value is the fallback, so an
    // absent key leaves the struct's own default in place. A new target must be a QString, because
    // the braced list needs one pair type throughout.
    for (const auto& [chave, valor] :
         {std::pair{&kInstMinisterio, &c.instituicao.ministerio},
          std::pair{&kInstUniversidade, &c.instituicao.universidade},
          std::pair{&kInstSetor, &c.instituicao.setor},
          std::pair{&kInstCentro, &c.instituicao.centroProcessamento},
          std::pair{&kInstModulo, &c.instituicao.moduloSeguranca},
          std::pair{&kInstCidade, &c.instituicao.cidade}, std::pair{&kInstUF, &c.instituicao.uf},
          std::pair{&kInstContatoCadastro, &c.contatoCadastroExterno},
          std::pair{&kInstEmissorCartao, &c.instituicao.emissorCartao}})
        *valor = s.value(*chave, *valor).toString();
    return c;
}

// A missing file is the normal first use: the result is empty and erro is left untouched. Other
// failures also return empty text but describe themselves in erro when it is given, so a caller
// that must tell them apart should pass an empty string and test it afterwards.
QString usuarioLembrado(const QString& loginPath, QString* erro)
{
    if (!QFileInfo::exists(loginPath))
        return {};
    if (!util::isRegularFileOrAbsent(loginPath)) {
        if (erro)
            *erro = QStringLiteral("%1 não é um arquivo comum.").arg(loginPath);
        return {};
    }
    // Opened once just to learn whether it can be read and, if not, to get the system's message;
    // QSettings would reduce that to a general status. It is closed again before QSettings opens
    // the file itself.
    QFile probe(loginPath);
    if (!probe.open(QIODevice::ReadOnly)) {
        if (erro)
            *erro = probe.errorString();
        return {};
    }
    probe.close();
    const QSettings ini(loginPath, QSettings::IniFormat);
    return ini.value(kUsuario).toString().trimmed();
}

// Does its best without reporting: if the path is not a regular file or cannot be written, the
// user code is simply not remembered and the caller is not told.
void lembraUsuario(const QString& loginPath, const QString& codPessoa)
{
    if (!util::isRegularFileOrAbsent(loginPath))
        return;
    QSettings ini(loginPath, QSettings::IniFormat);
    if (ini.isWritable()) {
        // Replaces only this key; other entries in the login file stay. The sync that follows
        // writes it out at once.
        ini.setValue(kUsuario, codPessoa);
        ini.sync();
    }
}

} // namespace frame
