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

class QPlainTextEdit;

namespace frame {
struct Contexto;
class TAbaRegistro;
} // namespace frame

namespace ensino {

class TFrameAtividade;
class THistoricoVersoes;

// A double click on the memo opens it in the long-text window under the
// title, editable while the page the memo is on edits (the memo read-only
// meanwhile), or brings forward the one open on it; what was typed there
// comes back to the memo when that window closes, or when the window's save
// (or the dialog's "Confirma") takes it first.
void AbreComDuploClique(TFrameAtividade& frame, const frame::TAbaRegistro& aba,
                        QPlainTextEdit* memo, const QString& titulo);
// The same in a version history, editable while it corrects a row, the
// long-text window over it.
void AbreComDuploClique(const frame::Contexto& contexto, THistoricoVersoes& dialogo,
                        QPlainTextEdit* memo, const QString& titulo);

// A right click on the memo offers cut, copy, paste and select all on it;
// a read-only memo keeps its text.
void MenuDeTexto(QPlainTextEdit* memo);

} // namespace ensino
