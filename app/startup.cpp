/*
 * Brings the window program up and takes it down again. Texts and settings are loaded first;
 * start() then hands the settings to the modules, runs the login through the main window and, once
 * someone is logged in, registers the windows of each module with that main window. What has to
 * outlive start() sits in the caller's Program, whose destructor undoes it before closing the two
 * connections. The modules also share process-wide state set here: the clock, the current data
 * module and the values given to the configuring calls.
 */
#include "app/startup.h"

#include "alunos/formalunodisciplina.h"
#include "alunos/janelas.h"
#include "app/aberturas.h"
#include "bolsas/dadosbolsas.h"
#include "bolsas/janelas.h"
#include "components/diplomalegal/documentomodelo.h"
#include "components/diplomalegal/geradordocumento.h"
#include "components/extracao/codificacao.h"
#include "credenciamento/avisocredenciamento.h"
#include "credenciamento/curriculo.h"
#include "credenciamento/janelas.h"
#include "cursos/dadoscurso.h"
#include "cursos/janelas.h"
#include "ensino/janelas.h"
#include "ensino/qrcomprovantematricula.h"
#include "frame/biblioteca.h"
#include "frame/dados.h"
#include "frame/dmlocalizacoes.h"
#include "frame/formlogin.h"
#include "frame/formprincipal.h"
#include "frame/formsobre.h"
#include "frame/servidordocumentos.h"
#include "frame/sessao.h"
#include "pessoas/janelas.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/ui/messages.h"
#include "platform/ui/programend.h"
#include "platform/util/paths.h"
#include "relatorios/alunos/janelas.h"
#include "relatorios/docentes/janelas.h"
#include "relatorios/geral/fichacartao.h"
#include "relatorios/geral/janelas.h"
#include "schema/zone.h"
#include "seguranca/janelas.h"
#include "seguranca/relseguranca.h"
#include "seguranca/seguranca.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QTranslator>

namespace app {

bool loadQtTranslation()
{
    // The application object owns the translator, which must stay alive for as long as it is
    // installed.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // The name is built from prefix, delimiter and locale: qtbase_pt_BR is tried first, then
    // shorter forms such as qtbase_pt.
    if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void prepareApplication()
{
    // Objects of QLocale made without arguments take this default from here on; those that exist
    // already keep theirs.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The result is ignored on purpose of the flow: with no translation installed the start goes
    // on and Qt's own texts stay in English.
    loadQtTranslation();
}

StartSettings loadStartSettings()
{
    return frame::Configuracao::load(util::settingsFilePath(), util::loginFilePath(),
                                     util::dataDir());
}

// Defined here and not in the header, which only declares the classes held: the unique_ptr members
// need the complete types to destroy them.
Program::Program() = default;
// Also runs on a Program that start() left half filled after a stopped login, since reset() on an
// empty pointer does nothing. The main function declares its Program after the application object,
// so the windows are freed while the application still exists.
Program::~Program()
{
    // Every part holding a connection goes before the connections: one
    // removed while a copy or a query of it lives leaves that copy dead
    // and Qt warning at every exit.
    localizacoes.reset();
    dadosBolsas.reset();
    dadosCurso.reset();
    sobre.reset();
    principal.reset();
    // The shared pointer is cleared before its object is freed, so that it does not dangle, and
    // after the main window is gone.
    frame::setDados(nullptr);
    dados.reset();
    db::closeConnection(QLatin1String(frame::kConexaoPrincipal));
    db::closeConnection(QLatin1String(frame::kConexaoAdmini));
}

// The order matters: clock and module settings first, then the data module, the main window with
// the login, and last whatever needs a logged-in user's main window. On Stop the data module and
// main window are already in `program`, and the members after them are still null.
Outcome start(Program& program, const StartSettings& settings)
{
    // "Now" is the server's time from the login on.
    db::Clock::setInstance(
        std::make_unique<db::DatabaseClock>(QLatin1String(frame::kConexaoPrincipal)));
    // Created ahead of the main window but handed over by reference, so it has to live until
    // FormCreate returns.
    auto login = std::make_unique<frame::TFormLogin>(
        frame::LoginConfig{settings.servidores, settings.arquivoIni, settings.chavePublica,
                           settings.pastaAtualizacao});
    // From here to the profile validity, each module gets its part of the settings before the
    // login runs and before any of its windows is registered.
    frame::ConfiguraServidorDocumentos({settings.servidorDocumentos,
                                        settings.servidores.production().name,
                                        settings.pastaDocumentos});
    frame::ConfiguraBiblioteca(settings.biblioteca);
    credenciamento::ConfiguraAvisos(
        {settings.correio.servidor, settings.servidores.production().name,
         settings.correio.remetenteTeste, settings.correio.destinatarioTeste});
    credenciamento::DefineUrlCurriculo(QUrl(settings.urlCurriculo));
    extracao::DefineCodificacaoPadrao(settings.codificacaoExtracao);
    diplomalegal::ConfiguraDocumentosModelo({settings.pastaModelos, settings.senhaModelos});
    diplomalegal::InstalaGeradorDocumento();
    seguranca::DefineInstituicao(settings.instituicao);
    cursos::DefineInstituicao(settings.instituicao);
    alunos::DefineContatoCadastroExterno(settings.contatoCadastroExterno);
    ensino::DefineInstituicao(settings.instituicao);
    relgeral::DefineInstituicao(settings.instituicao);
    seguranca::ConfiguraValidadePerfis(settings.validadePerfis);
    program.dados = std::make_unique<frame::TDados>();
    // Published before the main window is built. The pointer does not own the module; `program`
    // does.
    frame::setDados(program.dados.get());

    frame::PrincipalConfig pc;
    pc.arquivoIni = settings.arquivoIni;
    pc.nomeServidorTeste = settings.servidores.test().displayName;
    // The test server is passed on twice, by its display name and by the name of its entry.
    pc.nomeServidorTesteId = settings.servidores.test().name;
    pc.nomeServidorProducaoId = settings.servidores.production().name;
    pc.chavePublica = settings.chavePublica;
    pc.calculadora = settings.calculadora;
    pc.blocoDeNotas = settings.blocoDeNotas;
    pc.calendario = settings.calendario;
    program.principal = std::make_unique<frame::TFormPrincipal>(pc);
    // The login happens inside this call, and nothing below it runs unless it succeeded. A
    // successful login can still come with a request to end the program, hence the second test,
    // after which the caller returns the exit code kept by ProgramEnd.
    const bool logged = program.principal->FormCreate(*login);
    login.reset(); // the login window is freed once the main window copied its results
    if (!logged || ui::ProgramEnd::instance().isTerminating())
        return Outcome::Stop;
    // What this start found of the installation's zone goes to a management
    // user, who can act on it; the log has kept it for everyone.
    if (const QString zone = schema::takeZoneNotice();
        !zone.isEmpty() && program.principal->usuario.Gerencia)
        ui::MessageService::instance().show(ui::MessageKind::Information, zone);

    // Built on the main window, so the destructor frees it first.
    program.sobre = std::make_unique<frame::TFormSobre>(program.principal.get());
    program.principal->setFormSobre(program.sobre.get());
    seguranca::RegistraJanelas(*program.principal);
    // Created before the registration of the cursos windows that follows.
    program.dadosCurso = std::make_unique<cursos::TDadosCurso>();
    cursos::RegistraJanelas(*program.principal);
    ensino::RegistraJanelas(*program.principal);
    pessoas::RegistraJanelas(*program.principal);
    credenciamento::RegistraJanelas(*program.principal);
    alunos::RegistraJanelas(*program.principal);
    bolsas::RegistraJanelas(*program.principal);
    relalunos::RegistraJanelas(*program.principal);
    relgeral::RegistraJanelas(*program.principal);
    reldocentes::RegistraJanelas(*program.principal);
    RegistraAberturas(*program.principal);
    program.dadosBolsas = std::make_unique<bolsas::TDadosBolsas>();
    program.localizacoes = std::make_unique<frame::TdmLocalizacoes>();
    // Looks the connection up by name; the local handle is temporary, but what Conecta leaves
    // using it must be gone before the connection closes, which is why the destructor starts with
    // this module.
    program.localizacoes->Conecta(QSqlDatabase::database(QLatin1String(frame::kConexaoPrincipal)));
    return Outcome::Run;
}

} // namespace app
