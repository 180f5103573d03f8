/*
 * Gathers the registration of the general report windows, so that the main window needs a single
 * call; each window's own function decides which actions it answers.
 */
#include "relatorios/geral/janelas.h"

#include "frame/formprincipal.h"
#include "relatorios/geral/formatestados.h"
#include "relatorios/geral/formextracaoarquivos.h"
#include "relatorios/geral/formextracaocatraca.h"
#include "relatorios/geral/formrelatoriogeral.h"
#include "relatorios/geral/formrelcursolato.h"
#include "relatorios/geral/formselrellatosensu.h"
#include "relatorios/geral/formsemconceito.h"
#include "relatorios/geral/formsitalunoturma.h"
#include "relatorios/geral/historicocurso.h"
#include "relatorios/geral/janelascurriculo.h"
#include "relatorios/geral/janelashistoricos.h"

namespace relgeral {

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    RegistraResumo(principal);
    RegistraExtracaoArquivos(principal);
    RegistraExtracaoCatraca(principal);
    RegistraCurriculoEPrograma(principal);
    // Takes no main window because it fills the history editor's table instead of tying a window
    // to an action.
    RegistraHistoricoCurso();
    RegistraAtestados(principal);
    RegistraHistoricos(principal);
    RegistraRelLatoSensu(principal);
    RegistraSitAlunoTurma(principal);
    RegistraRelCursoLato(principal);
    RegistraDisciplinaAlunoSemConceito(principal);
}

} // namespace relgeral
