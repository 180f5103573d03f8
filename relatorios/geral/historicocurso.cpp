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
    static frame::PedidosRelatorio p;
    return p;
}

} // namespace

void PedeHistoricoCurso(const frame::Contexto& contexto, QWidget*, const alunos::PedidoHistorico& p)
{
    auto rel = std::make_unique<TRelHistoricoAluno>(contexto.db);
    rel->CarregaLogotipoOrgao(static_cast<int>(p.CodOrgaoLogo));
    rel->PreparaHistorico(p.CodPessoa, p.CodCurso, p.NrSeqAlunoCursoPG, p.Banca, p.Curriculo,
                          p.Situacao, p.TodasAtividades, p.ConceitoParcialBanca,
                          p.MelhoresConceitos, p.Ultimo);
    pedidos().Executa(std::move(rel), p.Imprimir);
}

void RegistraHistoricoCurso()
{
    alunos::AberturaHistorico abertura = alunos::AberturaHistoricoRegistrada();
    abertura.Historico = &PedeHistoricoCurso;
    alunos::RegistraAberturaHistorico(std::move(abertura));
}

} // namespace relgeral
