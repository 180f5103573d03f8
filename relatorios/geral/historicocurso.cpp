/*
 * Serves a transcript request from start to end: a new report gets its logo, is prepared with
 * options copied from the request and goes to a shared holder that previews or prints it.
 * Registration puts this function into the table through which the alunos side asks for
 * transcripts.
 */
#include "relatorios/geral/historicocurso.h"

#include "frame/contexto.h"
#include "frame/selecaorelatorio.h"
#include "relatorios/geral/relhistoricoaluno.h"

#include <memory>

namespace relgeral {

namespace {

// The previews the requests opened: the editor's close guard looks for them.
frame::PedidosRelatorio& pedidos()
{
    // Built on the first request and then shared by all of them.
    static frame::PedidosRelatorio p;
    return p;
}

} // namespace

void PedeHistoricoCurso(const frame::Contexto& contexto, QWidget*, const alunos::PedidoHistorico& p)
{
    auto rel = std::make_unique<TRelHistoricoAluno>(contexto.db);
    rel->CarregaLogotipoOrgao(static_cast<int>(p.CodOrgaoLogo));
    // The editor has no project section to ask for.
    rel->PreparaHistorico(p.CodPessoa, p.CodCurso, p.NrSeqAlunoCursoPG,
                          {.ImprimeBanca = p.Banca,
                           .ImprimeCurriculo = p.Curriculo,
                           .ImprimeSituacao = p.Situacao,
                           .MostraReprovados = p.TodasAtividades,
                           .MostraAvaliacaoBanca = p.ConceitoParcialBanca,
                           .MelhoresConceitos = p.MelhoresConceitos,
                           .ImprimeProjeto = false});
    pedidos().Executa(std::move(rel), p.Imprimir);
}

void RegistraHistoricoCurso()
{
    // Starts from the table already registered and changes one entry, so that the other entries
    // keep their values.
    alunos::AberturaHistorico abertura = alunos::AberturaHistoricoRegistrada();
    abertura.Historico = &PedeHistoricoCurso;
    alunos::RegistraAberturaHistorico(std::move(abertura));
}

} // namespace relgeral
