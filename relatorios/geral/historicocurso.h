#pragma once

// The course transcript as the history editor and the batch transcript
// windows ask for it: one request makes the report, prepares it with the
// request's options and previews or prints it.

#include "alunos/aberturahistorico.h"

class QWidget;

namespace frame {
struct Contexto;
}

namespace relgeral {

// The report is the request's until its preview closes or printing ends,
// and is freed once, also when preparing it fails.
void PedeHistoricoCurso(const frame::Contexto& contexto, QWidget* dono,
                        const alunos::PedidoHistorico& pedido);

// Gives the history editor its transcript buttons.
void RegistraHistoricoCurso();

} // namespace relgeral
