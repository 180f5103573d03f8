// The program window's pickers: the unit of a new program and the knowledge
// area (the identification part), the evaluating unit and years, the periods
// of the approval indices, and the program search.
#include "components/localiza/localizabd.h"
#include "cursos/abaaproveitamentoprograma.h"
#include "cursos/abaavaliacaoprograma.h"
#include "cursos/formprogramapg.h"
#include "cursos/identificacaoprograma.h"
#include "cursos/localizaprograma.h"

namespace cursos {

void TFormProgramaPG::criaLocalizadores()
{
    m_identificacao = new TIdentificacaoPrograma(*m_dados, this);
    m_localizaPrograma = std::make_unique<localiza::TLocalizaBDDialog>(
        m_dados->QueryPrograma.database(), DefinicaoLocalizaPrograma(usuario().EscopoTotal));
}

void TFormProgramaPG::EscolheOrgao(db::DataSet& orgao)
{
    m_identificacao->EscolheUnidade(orgao);
}

void TFormProgramaPG::EscolheAreaConhecimento(const QString& codigo, const QString& nome)
{
    m_identificacao->EscolheArea(codigo, nome);
}

void TFormProgramaPG::EscolheOrgaoAvaliador(qlonglong codigo, const QString& nome)
{
    m_avaliacao->EscolheOrgaoAvaliador(codigo, nome);
}

void TFormProgramaPG::EscolheAnoInicio(int ano)
{
    m_avaliacao->EscolheAnoInicio(ano);
}

void TFormProgramaPG::EscolheAnoFim(int ano)
{
    m_avaliacao->EscolheAnoFim(ano);
}

void TFormProgramaPG::EscolhePeriodo(int botao, qlonglong codigo, const QString& texto)
{
    m_aproveitamento->EscolhePeriodo(botao, codigo, texto);
}

} // namespace cursos
