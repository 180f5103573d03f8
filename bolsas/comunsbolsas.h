#pragma once

#include <QString>
#include <initializer_list>
#include <utility>

namespace db {
class DataSet;
}

namespace bolsas {

// Only the fields named show in the list's grid, under their titles, in the
// statement's order; dates read dd/mm/yyyy.
void MostraColunas(db::DataSet& lista,
                   std::initializer_list<std::pair<const char*, const char*>> colunas);

// A refused check or save of the scholarship windows: an error box "Aviso".
void Aviso(const QString& texto);
// The scholarship windows' word after a save went through.
void OperacaoCompletada();

// A date as every scholarship window shows it.
QString DataTexto(const QVariant& data);

} // namespace bolsas
