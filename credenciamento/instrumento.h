#pragma once

#include <QString>
#include <optional>

class QSqlDatabase;
class QWidget;

namespace ui {
class DataSource;
}

namespace diplomalegal {
class TDBDiplomaLegal;
}

namespace credenciamento {

// A legal instrument of the graduate system filling the panel `lugar`, its
// identification shown, bound to the field of `fonte`. With `escopoTotal`
// given, the issuing units offered are every one (the university by default)
// or only the user's own.
diplomalegal::TDBDiplomaLegal* CriaInstrumento(const QSqlDatabase& database, QWidget* lugar,
                                               const QString& nome, ui::DataSource* fonte,
                                               const QString& campo, bool somenteLeitura,
                                               std::optional<bool> escopoTotal = {});

} // namespace credenciamento
