#pragma once

#include "credenciamento/credenciamentosvigentes.h"
#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <QDate>
#include <QString>
#include <memory>

namespace Ui {
class TFormDescredenciamento;
}

namespace credenciamento {

// Files the end of a credentialing in force: one is chosen from the list
// and the day it ends is typed. One save writes a copy of the request
// pointing at its origin with a history row (decredentialing requested)
// from the credentialing's start to that day, and the documents; the request
// is then printed and the list offered again.
class TFormDescredenciamento : public TFormCredenciamentoVigente
{
    Q_OBJECT

public:
    explicit TFormDescredenciamento(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormDescredenciamento() override;

    void Inclusao() override {}
    void Exclusao() override {}
    void AlteraEstadoForm(EstadoForm estado) override;

private:
    std::unique_ptr<Ui::TFormDescredenciamento> ui;

public:
    db::QueryDataSet QueryDescredenciamento;
    ui::DataSource DSDescredenciamento;

protected:
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    void ProcedimentosAntesPostDatasetAtivo(bool inclusao) override;
    QString AplicacaoDaLista() const override;
    QString CondicaoDaLista() const override;
    void Escolhido(db::DataSet& escolha) override;
    int SituacaoGravada() const override;
    void LimpaEscolha() override;

private:
    db::UpdateAction Grava(db::UpdateKind tipo);
};

} // namespace credenciamento
