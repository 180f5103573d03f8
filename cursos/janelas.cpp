#include "cursos/janelas.h"

#include "cursos/formcopiacurriculo.h"
#include "cursos/formperiodo.h"
#include "cursos/formperiodocorrente.h"
#include "cursos/formrequisitonivelcursopg.h"
#include "cursos/formtextoajuda.h"
#include "cursos/formtipoevento.h"
#include "cursos/tabelasapoio.h"
#include "frame/formprincipal.h"

namespace cursos {

namespace {

// Brings the open window of the class forward, or opens one.
template <class T> std::function<void()> abre(frame::TFormPrincipal& principal)
{
    return [&principal] {
        T* janela = nullptr;
        principal.CriaJanela(janela);
    };
}

} // namespace

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    using F = std::function<void()> (*)(frame::TFormPrincipal&);
    const struct
    {
        const char* acao;
        F abre;
    } janelas[] = {
        {"ActionTipoSituacaoAluno", abre<TFormTipoSituacaoAluno>},
        {"ActionTipoAtivPretendeTarvolo", abre<TFormTipoAtivPretendeTarvolo>},
        {"ActionTipoVinculoEmprego", abre<TFormTipoVinculoEmprego>},
        {"ActionTipoColaborador", abre<TFormTipoColaborador>},
        {"ActionTipoVistoEstrangeiro", abre<TFormTipoVistoEstrangeiro>},
        {"ActionTipoEndereco", abre<TFormTipoEndereco>},
        {"ActionEscopoCredenciamento", abre<TFormEscopoCredenciamento>},
        {"ActionTipoVinculoCredenciado", abre<TFormTipoVinculoCredenciado>},
        {"ActionTipoOrientacao", abre<TFormTipoOrientacao>},
        {"ActionTipoSituacaoTarvolo", abre<TFormTipoSituacaoTarvolo>},
        {"ActionSituacaoEdicaoCursoPG", abre<TFormSituacaoEdicaoCursoPG>},
        {"ActionNivelCurso", abre<TFormNivelCurso>},
        {"ActionNivelCursoPG", abre<TFormNivelCursoPG>},
        {"ActionTipoRequisitoTitulo", abre<TFormTipoRequisitoTitulo>},
        {"ActionRegimeCurso", abre<TFormRegimeCurso>},
        {"ActionTipoModalIngressoTarvolo", abre<TFormTipoModalIngressoTarvolo>},
        {"ActionMantenedor", abre<TFormMantenedor>},
        {"ActionPeriodicidade", abre<TFormPeriodicidade>},
        {"ActionMes", abre<TFormMes>},
        {"ActionIdioma", abre<TFormIdioma>},
        {"ActionCarater", abre<TFormCarater>},
        {"ActionTipoAvaliacao", abre<TFormTipoAvaliacao>},
        {"ActionTipoNecessidadeEspecial", abre<TFormTipoNecessidadeEspecial>},
        {"ActionTipoRecursoApoio", abre<TFormTipoRecursoApoio>},
        {"ActionTipoApoioNecessidade", abre<TFormTipoApoioNecessidade>},
        {"ActionTipoRecital", abre<TFormTipoRecital>},
        {"ActionInstrumentoMusical", abre<TFormInstrumentoMusical>},
        {"ActionTipoEvento", abre<TFormTipoEvento>},
        {"ActionTextoAjuda", abre<TFormTextoAjuda>},
        {"ActionPeriodo", abre<TFormPeriodo>},
        {"ActionPeriodoLetivoCorrente", abre<TFormPeriodoCorrente>},
        {"ActionPeriodoCorrente", abre<TFormPeriodoPrograma>},
        {"ActionReqNivelPos", abre<TFormRequisitoNivelCursoPG>},
        {"ActionCopiaEstruturaCurricular", abre<TFormCopiaCurriculo>},
    };
    for (const auto& j : janelas)
        principal.LigaAcao(QLatin1String(j.acao), j.abre(principal));
}

} // namespace cursos
