#pragma once

#include "alunos/historicoaluno.h"
#include "frame/formancestral.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"

#include <memory>
#include <vector>

namespace frame {
class TFormPrincipal;
}
namespace ui {
class DBGrid;
}
namespace Ui {
class TFormHistoricoAluno;
}

namespace alunos {

// "Histórico do Curso do Aluno": the history of one course link. The left
// list holds what the person did anywhere that the link's history does not
// hold yet, the right list the history; items move between them (those from
// elsewhere through the validation dialog) and the toolbar's Salvar writes
// the right list back in one transaction.
class TFormHistoricoAluno : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormHistoricoAluno(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormHistoricoAluno() override;

    void Salvamento() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    void EditCursoButtonClick();
    void EditAlunoButtonClick();
    void BBVaiClick();
    void BBVaiTudoClick();
    void BBVoltaClick();
    void BBVoltaTudoClick();
    void GridCursoDblClick();
    void ButtonDadosTurmaClick();
    // The transcript, previewed or printed.
    void Transcricao(bool imprimir);

    const historico::Itens& Pos() const { return m_pos; }
    const historico::Itens& Curso() const { return m_curso; }
    const historico::Equivalencias& Pendentes() const { return MDEqui; }

private:
    std::unique_ptr<Ui::TFormHistoricoAluno> ui;

public:
    db::MemoryDataSet MDHistoricoPos;
    db::MemoryDataSet MDHistoricoCurso;

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    void CarregaHistoricos();
    void LeObservacao();
    // The observation as read, as its box is given it (none: empty).
    QString ObservacaoLida();
    // The observation as stored now, after a refusal; the box keeps one the
    // person typed.
    void ReleObservacao();
    void MostraListas();
    void CalculaCreditos();
    void AtualizaSetas();
    void Movido();
    bool Grava();
    // Moves the left items (indexes in order); false when a dialog was cancelled.
    bool Vai(const std::vector<int>& indices);
    void Volta(const std::vector<int>& indices);
    bool TestaDiplomaLegal(historico::Item& item, bool novo);
    // The stored equivalences each stored row's validation read, as stored
    // now, by the row's key.
    void ReleEquivalencias();
    bool TurmaFechada(const historico::Item& item) const;
    // The next number no row of the link, stored or listed, has.
    qlonglong ProximoNumero() const;
    std::vector<int> Selecionadas(db::MemoryDataSet& lista) const;
    int Atual(db::MemoryDataSet& lista) const;
    void MoveAtividade(historico::Item item, historico::Itens& destino);
    double CreditosValidacao(const historico::Item& item) const;

    historico::Itens m_pos;
    historico::Itens m_curso;
    // Equivalences chosen in the validation dialog and not yet written, of
    // every student handled in the window.
    historico::Equivalencias MDEqui;
    // The link's observation as read.
    db::QueryDataSet m_observacao;
    qlonglong m_codCurso = 0;
    qlonglong m_orgao = 0;
    qlonglong m_pessoa = 0;
    qlonglong m_vinculo = 0;
    qlonglong m_aproveitamento = 0;
    bool m_alterado = false;
};

// Wires the history editor to its main-window action.
void RegistraHistoricoAluno(frame::TFormPrincipal& principal);

} // namespace alunos
