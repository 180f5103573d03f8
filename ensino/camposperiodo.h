#pragma once

#include <QSqlDatabase>
#include <QString>
#include <memory>

class QLineEdit;
class QObject;
class QToolButton;
class QWidget;

namespace localiza {
class TLocalizaBDDialog;
}

namespace ensino {

// A read-only edit with its picker button beside it, in one row widget.
QWidget* CampoComBotao(QWidget* dono, QLineEdit*& edit, QToolButton*& botao, const char* nome,
                       const char* nomeBotao);

// A search of periods (year, order, type name, letter, code), newest first,
// narrowed by `condicao` (a WHERE clause with named parameters).
std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaPeriodo(const QSqlDatabase& database,
                                                             QObject* dono, const char* nome,
                                                             const QString& condicao);

} // namespace ensino
