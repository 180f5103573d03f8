#pragma once

#include "credenciamento/versaosolicitacao.h"
#include "frame/diversasutils.h"
#include "frame/formancestral.h"
#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <QDateTime>
#include <memory>

namespace Ui {
class TFormCorrecaoSolicitacao;
}

namespace credenciamento {

class TFrameAnexoCredenciamento;
class TFrameEscopoCredenciamento;

// Corrects a request that still awaits the Chamber (requested, renewal or
// alteration requested) and that no reviewer has judged outside a
// diligence: program, bond, scope, period, "Outras Informações", the
// committee's minutes and the documents. The save keeps the request's state
// and prints it; deleting cancels it (state 9).
class TFormCorrecaoSolicitacao : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormCorrecaoSolicitacao(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormCorrecaoSolicitacao() override;

    // The requests on offer; nothing chosen closes the window.
    void Localiza() override;
    void Inclusao() override {}
    void Cancelamento() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    qlonglong CodSolicitacao() const { return m_codigo; }

private:
    std::unique_ptr<Ui::TFormCorrecaoSolicitacao> ui;

public:
    db::QueryDataSet QuerySolicitacao;
    db::QueryDataSet QueryVinculo;
    ui::DataSource DSSolicitacao;
    TFrameEscopoCredenciamento* FrameEscopo = nullptr;
    TFrameAnexoCredenciamento* FrameAnexo = nullptr;

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    void ProcedimentosAntesTransacao(bool inclusao) override;
    void DesfazProcedimentosAntesTransacao(bool inclusao) override;
    void ProcedimentosAposSalvamento(bool eraInclusao) override;

private:
    void Carrega(qlonglong codigo);
    void BotaoProgramaClick();
    void BotaoVinculoClick();
    bool ConsisteDocente();
    db::UpdateAction Grava(db::DataSet& q, db::UpdateKind tipo);

    qlonglong m_codigo = 0;
    QDateTime m_data;
    // The request as read or last saved here: a correction or cancellation
    // is made on it.
    VersaoSolicitacao m_versao;
    // The request's minutes as read or last saved here.
    frame::DiplomaLegalLido m_ataLida;
    QString m_ato;
    int m_situacao = 0;
};

} // namespace credenciamento
