#pragma once

#include <QObject>
#include <array>

class QLineEdit;

namespace cursos {

class TDadosPrograma;

// The program window's address tab: the address of the program's unit,
// typed into edits that are not bound to the program's row and written to
// the unit when the row is saved; an empty edit leaves its column as it is.
class TEnderecoPrograma : public QObject
{
    Q_OBJECT

public:
    // Street, number, complement, district, city, postcode, phone, fax and
    // e-mail, in this order.
    using Edits = std::array<QLineEdit*, 9>;

    TEnderecoPrograma(TDadosPrograma& dados, const Edits& edits, QObject* janela);

    // The edits show the unit's address as the program's row holds it.
    void Carrega();
    // Writes what was typed when the program's row is being edited; false
    // when it is not.
    bool Salva();
    // Read-only in browse. Back in browse (a save, Cancelar) the edits show
    // the row as stored again: what was typed and not saved is not kept to
    // be written by a later save. After another desk's change refused the
    // save, the program's row is read again first, so that the next try
    // compares what is stored now.
    void AlteraEstado(bool navega);

private:
    TDadosPrograma& m_dados;
    Edits m_edits;
    bool m_recusado = false;
};

} // namespace cursos
