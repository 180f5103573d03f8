#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <QDate>
#include <QString>
#include <memory>

namespace Ui {
class TFormDescredenciamento;
}

namespace credenciamento {

class TFrameAnexoCredenciamento;

// Files the end of a credentialing in force: one is chosen from the list
// and the day it ends is typed. One save writes a copy of the request
// pointing at its origin with a history row (decredentialing requested)
// from the credentialing's start to that day, and the documents; the request
// is then printed and the list offered again.
class TFormDescredenciamento : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormDescredenciamento(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormDescredenciamento() override;

    // The credentialings on offer; nothing chosen closes the window.
    void Localiza() override;
    void Inclusao() override {}
    void Exclusao() override {}
    void Salvamento() override;
    void Cancelamento() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    QString VinculoEscolhido() const { return m_vinculo; }

    db::QueryDataSet QueryDescredenciamento;
    ui::DataSource DSDescredenciamento;
    TFrameAnexoCredenciamento* FrameAnexo = nullptr;

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    void ProcedimentosAntesPostDatasetAtivo(bool inclusao) override;
    void ProcedimentosAposSalvamento(bool eraInclusao) override;

private:
    void Escolhe(db::DataSet& escolha);
    db::UpdateAction Grava(db::UpdateKind tipo);
    void LimpaEscolha();

    std::unique_ptr<Ui::TFormDescredenciamento> ui;
    qlonglong m_origem = 0;
    qlonglong m_orgao = 0;
    qlonglong m_pessoa = 0;
    QString m_vinculo;
    QDate m_inicio;
    QDate m_fim;
    qlonglong m_codigo = 0;
    QDateTime m_data;
};

} // namespace credenciamento
