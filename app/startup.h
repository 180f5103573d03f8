#pragma once

#include "frame/configuracao.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace frame {
class TDados;
class TFormPrincipal;
class TFormSobre;
class TdmLocalizacoes;
} // namespace frame
namespace cursos {
class TDadosCurso;
}
namespace bolsas {
class TDadosBolsas;
}

namespace app {

// What start-up reads from the settings file.
using StartSettings = frame::Configuracao;

// Loads Qt's own Portuguese texts (standard buttons of message boxes and
// dialogs) into the application. False when the translation is not installed.
bool loadQtTranslation();

// The window program's settings, once its application exists: Brazilian
// Portuguese, Qt's own texts in it. The application gets no display name:
// the desktop would append it to every caption, which names the program
// already ("Sistema Trelmo - X — Sistema Trelmo").
void prepareApplication();

// Reads the settings file of the user's configuration folder (created with the
// defaults when missing). Throws util::SettingsError with the user's message.
StartSettings loadStartSettings();

// The long-lived windows and data modules, in creation order. Its end frees
// them in reverse order and then closes the program's connections.
struct Program
{
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    std::unique_ptr<frame::TDados> dados;
    std::unique_ptr<frame::TFormPrincipal> principal;
    std::unique_ptr<frame::TFormSobre> sobre;
    std::unique_ptr<cursos::TDadosCurso> dadosCurso;
    std::unique_ptr<bolsas::TDadosBolsas> dadosBolsas;
    std::unique_ptr<frame::TdmLocalizacoes> localizacoes;
};

enum class Outcome { Run, Stop };

// Creates the program's parts in order; the main window's creation runs the
// login, after which a management user is told what the start found of the
// installation's zone (schema::takeZoneNotice). Stop: the login was cancelled
// or failed, or the program must end (the main window is not shown).
Outcome start(Program& program, const StartSettings& settings);

} // namespace app
