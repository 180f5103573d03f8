#pragma once

#include "credenciamento/credenciamentosvigentes.h"
#include "frame/diversasutils.h"
#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <memory>

namespace Ui {
class TFormAlteraCredencAprovado;
}

namespace credenciamento {

class TFrameEscopoCredenciamento;

// Asks the Chamber to change a credentialing in force: its bond, scope or
// scope object, its dates (an earlier end decredentials), with new committee
// minutes and documents. The chosen credentialing's request and current
// history row fill a new request that the person edits; one save files it
// pointing at its origin, with a history row (alteration requested), the
// minutes and the documents (the origin's own kept by name).
class TFormAlteraCredencAprovado : public TFormCredenciamentoVigente
{
    Q_OBJECT

public:
    explicit TFormAlteraCredencAprovado(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormAlteraCredencAprovado() override;

    // "Novo" is a new choice from the list.
    void Inclusao() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    // The new request's row filled from the origin's request and its current
    // history row, the origin's documents listed.
    void CarregaQueryAtu(qlonglong origem);

private:
    std::unique_ptr<Ui::TFormAlteraCredencAprovado> ui;

public:
    db::QueryDataSet QueryAlteracao;
    ui::DataSource DSAlteracao;
    TFrameEscopoCredenciamento* FrameEscopo = nullptr;

protected:
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    // The documents the origin holds are carried over, not sent again.
    void ProcedimentosAntesTransacao(bool inclusao) override;
    void ProcedimentosAntesPostDatasetAtivo(bool inclusao) override;
    QString AplicacaoDaLista() const override;
    QString CondicaoDaLista() const override;
    QString TituloDaLista() const override { return QStringLiteral("Selecione"); }
    void Escolhido(db::DataSet& escolha) override;
    int SituacaoGravada() const override;
    void LimpaEscolha() override;

private:
    void BotaoVinculoClick();
    db::UpdateAction GravaAlteracao(db::UpdateKind tipo);

    // The minutes read with the chosen credentialing.
    frame::DiplomaLegalLido m_ataLida;
};

} // namespace credenciamento
