#include "cursos/janelas.h"

#include "cursos/formperiodo.h"
#include "cursos/formperiodocorrente.h"
#include "cursos/formrequisitonivelcursopg.h"
#include "frame/formprincipal.h"

namespace cursos {

namespace {

template <class T> void abre(frame::TFormPrincipal& principal)
{
    T* janela = nullptr;
    principal.CriaJanela(janela);
}

} // namespace

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    principal.LigaAcao(QStringLiteral("ActionPeriodo"),
                       [&principal] { abre<TFormPeriodo>(principal); });
    principal.LigaAcao(QStringLiteral("ActionPeriodoLetivoCorrente"),
                       [&principal] { abre<TFormPeriodoCorrente>(principal); });
    principal.LigaAcao(QStringLiteral("ActionPeriodoCorrente"),
                       [&principal] { abre<TFormPeriodoPrograma>(principal); });
    principal.LigaAcao(QStringLiteral("ActionReqNivelPos"),
                       [&principal] { abre<TFormRequisitoNivelCursoPG>(principal); });
}

} // namespace cursos
