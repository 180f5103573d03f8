#pragma once

#include <QDate>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <utility>

class QAbstractButton;
class QObject;
class QSqlDatabase;
class QWidget;

namespace db {
class DataSet;
}
namespace localiza {
class TLocalizaBDDialog;
struct DefinicaoLocaliza;
} // namespace localiza

namespace seguranca {

// The validity written into every profile saved by the users window; it
// comes from the settings file.
void ConfiguraValidadePerfis(const QDate& validade);
QDate ValidadePerfis();

// A field of a security window's list: its column title, hidden when empty.
struct CampoLista
{
    const char* nome;
    const char* titulo;
};
void DeclaraCampos(db::DataSet& query, std::initializer_list<CampoLista> campos);

// Each control in turn with the required-field check (its caption named in
// an information box); false at the first empty one, which gets the focus.
bool Preenchidos(std::initializer_list<std::pair<QWidget*, const char*>> controles);

// A panel filling the area, for a window's own controls (setupUi).
QWidget* PainelDeCampos(QWidget* area);

// A window's picker, found by its name.
localiza::TLocalizaBDDialog* CriaLocaliza(QObject* janela, const QSqlDatabase& base,
                                          const localiza::DefinicaoLocaliza& definicao,
                                          const char* nome);
// A click runs the step; what escapes it is shown, never reaches the event loop.
void LigaBotao(QAbstractButton* botao, QObject* janela, std::function<void()> passo);

// Runs the picker and, on a choice, copies the named fields of the chosen row
// into the same fields of the record being edited; the picker's rows are
// closed afterwards. True when a row was chosen.
bool EscolheEmCampos(localiza::TLocalizaBDDialog& dialogo, db::DataSet& destino,
                     const QStringList& campos);

} // namespace seguranca
