#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <QDateTime>
#include <QString>
#include <memory>

namespace Ui {
class TFormRecredenciamentoDocente;
}

namespace credenciamento {

class TFrameAnexoCredenciamento;

// Files the renewal of a credentialing in force: one is chosen from the
// list, the new period starts the day after it ends. One save writes a copy
// of the request pointing at its origin, a history row (recredentialing
// requested), the committee's minutes and the documents; the request is then
// printed and the list offered again.
class TFormRecredenciamentoDocente : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormRecredenciamentoDocente(const frame::Contexto& contexto,
                                          QWidget* parent = nullptr);
    ~TFormRecredenciamentoDocente() override;

    // The credentialings on offer; nothing chosen closes the window.
    void Localiza() override;
    // "Novo" is a new choice from the list.
    void Inclusao() override;
    void Salvamento() override;
    void Cancelamento() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    // 'Servidor' or 'Externo': who holds the chosen credentialing.
    QString VinculoEscolhido() const { return m_vinculo; }
    qlonglong CodSolicitacaoGravada() const { return m_codigo; }

    db::QueryDataSet QueryHistorico;
    ui::DataSource DSHistorico;
    TFrameAnexoCredenciamento* FrameAnexo = nullptr;

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    void ProcedimentosAntesPostDatasetAtivo(bool inclusao) override;
    void ProcedimentosAposSalvamento(bool eraInclusao) override;

private:
    void Escolhe(db::DataSet& escolha);
    db::UpdateAction GravaRecredenciamento(db::UpdateKind tipo);
    void LimpaEscolha();

    std::unique_ptr<Ui::TFormRecredenciamentoDocente> ui;
    qlonglong m_origem = 0;
    qlonglong m_orgao = 0;
    qlonglong m_pessoa = 0;
    QString m_vinculo;
    qlonglong m_codigo = 0;
    QDateTime m_data;
};

} // namespace credenciamento
