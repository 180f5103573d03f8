#pragma once

#include "frame/dados.h"

#include <QDate>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include <initializer_list>
#include <optional>
#include <utility>

namespace db {
class DataSet;
class Field;
} // namespace db
namespace frame {
struct Usuario;
}
namespace ui {
class DataSource;
}
class QObject;
class QWidget;

namespace bolsas {

// A dataset group of the main data module, made on first use and again for
// a new module; none without one.
template <class Grupo> Grupo* GrupoDoModulo()
{
    static QPointer<Grupo> dados;
    frame::TDados* modulo = frame::Dados();
    if (!modulo)
        return nullptr;
    if (!dados || dados->parent() != modulo)
        dados = new Grupo(modulo->database(), modulo);
    return dados;
}

// Only the fields named show in the list's grid, under their titles, in the
// statement's order; dates read dd/mm/yyyy.
void MostraColunas(db::DataSet& lista,
                   std::initializer_list<std::pair<const char*, const char*>> colunas);

// A refused check or save of the scholarship windows: an error box "Aviso".
void Aviso(const QString& texto);
// The scholarship windows' word after a save went through.
void OperacaoCompletada();

// Opens a typed web reference in the browser; only web pages (http or https)
// are opened, anything else is refused with a box. Blank: nothing.
void AbreEnderecoWeb(const QString& texto);

// A date field's value, invalid when null; and its value as read, before
// this edit.
QDate DataDoCampo(const db::Field& campo);
QDate DataAntigaDoCampo(const db::Field& campo);

// A named data source of a record window over the dataset; its rows are
// edited only on the window's command.
ui::DataSource* FonteDaJanela(db::DataSet& dataSet, const char* nome, QObject* janela);
// Something typed, or waiting in the cache, on a data source of the window:
// a window already in use keeps it when asked to show another record.
bool TemPendencias(const QWidget* janela);

// A date as every scholarship window shows it.
QString DataTexto(const QVariant& data);

// The rights criterion of a unit column for the application: empty when the
// user sees every unit; none when he has no unit at all.
std::optional<QString> CriterioDireitos(const frame::Usuario& usuario, const QSqlDatabase& database,
                                        const QString& coluna, const QString& aplicacao);
// The criterion, or the refusal of a user without units ("Sem direitos")
// and a silent stop.
QString CriterioDireitosOuRecusa(const frame::Usuario& usuario, const QSqlDatabase& database,
                                 const QString& coluna, const QString& aplicacao);

} // namespace bolsas
