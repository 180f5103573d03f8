#pragma once

class QWidget;

namespace ui {

// Binds the window's data-aware controls as its layout names them: the
// dynamic properties dataSource and dataField, and for a lookup combo
// listSource, keyField and listField. A source is the objectName of a
// ui::DataSource under the window, so call this once the sources exist.
// Controls without these properties are left alone. A bound control's label
// (its buddy, or the label its layout puts before it) becomes its field's
// caption, by which messages about the value name the field. An unknown source, or
// a property on a control that cannot take it, throws std::logic_error.
void bindControls(QWidget& window);

} // namespace ui
