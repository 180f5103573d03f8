#pragma once

namespace frame {
class TFormPrincipal;
}

namespace relgeral {

// "Estrutura Curricular" and "Programa" of the stricto-sensu reports.
void RegistraCurriculoEPrograma(frame::TFormPrincipal& principal);

} // namespace relgeral
