// The course window's pickers: each part holds its own searches; the window
// hands over what the data module and the record actions ask of them.
#include "cursos/areascurso.h"
#include "cursos/avaliacaocurso.h"
#include "cursos/formcursopg.h"
#include "cursos/identificacaocurso.h"

namespace cursos {

void TFormCursoPG::criaPesquisas()
{
    m_identificacao = new TIdentificacaoCurso(
        *m_dados, this, [this](qlonglong programa) { CodProgramaCurso = programa; });
}

void TFormCursoPG::EscolheNivel(qlonglong codigo, const QString& nome)
{
    m_identificacao->EscolheNivel(codigo, nome);
}

void TFormCursoPG::EscolhePrograma(qlonglong codPrograma, qlonglong codOrgao,
                                   const QString& nomeOrgao)
{
    m_identificacao->EscolhePrograma(codPrograma, codOrgao, nomeOrgao);
}

void TFormCursoPG::EscolheResponsavel(qlonglong codPessoa, const QString& nome)
{
    m_identificacao->EscolheResponsavel(codPessoa, nome);
}

void TFormCursoPG::EscolheOrgao(qlonglong codOrgao, const QString& sigla)
{
    m_avaliacao->EscolheOrgao(codOrgao, sigla);
}

void TFormCursoPG::EscolheAnoInicio(int ano)
{
    m_avaliacao->EscolheAnoInicio(ano);
}

void TFormCursoPG::EscolheAnoFim(int ano)
{
    m_avaliacao->EscolheAnoFim(ano);
}

// --- the areas the course data reads

qlonglong TFormCursoPG::CodProgramaArea() const
{
    return m_areas ? m_areas->CodProgramaArea() : 0;
}

qlonglong TFormCursoPG::CodAreaConcentracaoEscolhida() const
{
    return m_areas ? m_areas->CodAreaEscolhida() : 0;
}

QString TFormCursoPG::CodAreaConhecimentoEscolhida() const
{
    return m_areas ? m_areas->CodAreaConhecimento() : QString();
}

QString TFormCursoPG::NomeAreaConhecimentoEscolhida() const
{
    return m_areas ? m_areas->NomeAreaConhecimento() : QString();
}

} // namespace cursos
