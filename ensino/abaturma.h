#pragma once

// What the class window hands the pages of an offering each time one is
// shown: the offering, the class's weeks and credits and the header text.

#include "ensino/registroturma.h"

#include <QString>

class QLabel;
class QWidget;

namespace ensino {

struct OferecimentoAba
{
    ChaveOferecimento Chave;
    // False while the class has no offering: the pages show nothing.
    bool Existe = false;
    int NrSemanas = 0;
    int Creditos = 0;
    // Activity, class, period and acronym, as the page's header shows them.
    QString Cabecalho;
    QString OrgaoAtividade;
};

// The header label a page puts above its controls.
QLabel* CabecalhoAba(QWidget* pagina, const char* nome);

} // namespace ensino
