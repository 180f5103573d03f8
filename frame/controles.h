#pragma once

#include "platform/ui/messages.h"

#include <QColor>
#include <QString>

class QTabWidget;
class QWidget;

namespace db {
class DataSet;
}

namespace frame {

// Colours of edit controls (CorDoControle).
enum ModoCor { CorObrigatorio = 0, CorNormal = 1, CorSomenteLeitura = 2 };

// An empty edit, combo box, memo, date edit or radio group shows caption +
// " deve ser preenchido." in a box of the kind and buttons and returns the
// answer; a filled one returns -1. Either way the control then gets the focus.
int VerificaPreenchimento(QWidget* controle, const QString& titulo, ui::MessageKind tipo,
                          QMessageBox::StandardButtons botoes);

// Clears the field when the edit is blank or the radio group has no choice.
void LimpaCampoSeVazio(QWidget* controle, db::DataSet& query, const QString& campo);

// Clears the data field of a bound lookup control and, when given, the extra
// field of the same dataset.
void LimpaCampoLookup(QWidget* controle, const QString& campoExtra = {});

// The Delete key on a picker's read-only box clears its field and the extra
// one (LimpaCampoLookup) while its dataset is edited or inserted; browsing,
// the key does nothing.
void LimpaComDelete(QWidget* controle, const QString& campoExtra);

// Paints an edit or combo box: required (pale yellow), normal or read-only
// (silver). Other controls are left alone.
void CorDoControle(QWidget* controle, int modo);

// Shows the control, bringing forward every tab that holds it, and focuses
// it. False unless the form is the active window (or active child window).
// A window's refusal of a tab change is for the person's own change: it lets
// this one through (TrocaDoPrograma).
bool FocaControle(QWidget* form, QWidget* controle);

// True while FocaControle turns the tab widget to the page holding a control.
bool TrocaDoPrograma(const QTabWidget* abas);

// Every data control under `raiz` writes what it holds and has not written
// yet, as leaving it would: the focused one first, which a toolbar button,
// a menu item or a shortcut leaves holding the text typed last. False when
// a value was refused (said, and kept in its control for correction).
bool ForcaSaidaDoControle(QWidget* raiz);

// Focuses the control and flashes it twice in the colour.
void DestacaControle(QWidget* form, QWidget* controle, const QColor& cor);

// The scrolled box around the area takes the height and at least the width
// that show all of its controls.
void MostraCamposInteiros(QWidget* area);

// A 0xRRGGBB colour with n taken from each byte, none below 0 nor above 255.
int EscureceCor(int cor, int n);

} // namespace frame
