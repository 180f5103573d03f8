#pragma once

#include <QSqlDatabase>
#include <functional>

class QObject;

namespace pessoas {

// The external-person search ("Selecione Pessoa", with "Novo"): a chosen row
// goes to `escolhe` with its CodExaminadorExterno, "Novo" to `novo`. The
// dialog's use ends in every case.
void LocalizaExaminador(const QSqlDatabase& base, QObject* dono, const std::function<void()>& novo,
                        const std::function<void(qlonglong)>& escolhe);

} // namespace pessoas
