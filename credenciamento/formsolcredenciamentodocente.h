#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <QDateTime>
#include <QString>
#include <memory>

namespace Ui {
class TFormSolCredenciamentoDocente;
}

namespace credenciamento {

class TFrameAnexoCredenciamento;
class TFrameEscopoCredenciamento;

// Files a new credentialing request: program, teacher, bond, scope, validity,
// the program committee's minutes and the documents. One save writes the
// request, its first history row (requested), the committee's legal
// instrument and the attachments; the request is then printed. The window
// never shows a stored request.
class TFormSolCredenciamentoDocente : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormSolCredenciamentoDocente(const frame::Contexto& contexto,
                                           QWidget* parent = nullptr);
    ~TFormSolCredenciamentoDocente() override;

    void Cancelamento() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    // What kind of person was chosen last: a servant, a collaborator or an
    // external person ("SERVIDOR", "COLABORADOR", "EXTERNO").
    QString VinculoPessoaEscolhida() const { return m_vinculoPessoa; }
    // The code and date of the request saved last (for its printout).
    qlonglong CodSolicitacaoGravada() const { return m_codigo; }

private:
    std::unique_ptr<Ui::TFormSolCredenciamentoDocente> ui;

public:
    db::QueryDataSet QuerySolicitacao;
    ui::DataSource DSSolicitacao;
    TFrameEscopoCredenciamento* FrameEscopo = nullptr;
    TFrameAnexoCredenciamento* FrameAnexo = nullptr;

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    void ProcedimentosAntesTransacao(bool inclusao) override;
    void DesfazProcedimentosAntesTransacao(bool inclusao) override;
    void ProcedimentosAntesPostDatasetAtivo(bool inclusao) override;
    void ProcedimentosAposSalvamento(bool eraInclusao) override;

private:
    void BotaoProgramaClick();
    void BotaoNomeClick();
    void BotaoVinculoClick();
    void NovaSolicitacao();
    db::UpdateAction GravaSolicitacao(db::UpdateKind tipo);
    bool ConsisteSituacaoDocente(QWidget*& controle, QString& mensagem);
    bool Editando() const;

    QString m_vinculoPessoa;
    qlonglong m_orgao = 0;
    qlonglong m_codigo = 0;
    QDateTime m_data;
};

} // namespace credenciamento
