#pragma once

#include "credenciamento/credenciamentosvigentes.h"
#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <QDateTime>
#include <QString>
#include <memory>

namespace Ui {
class TFormRecredenciamentoDocente;
}

namespace credenciamento {

// Files the renewal of a credentialing in force: one is chosen from the
// list, the new period starts the day after it ends. One save writes a copy
// of the request pointing at its origin, a history row (recredentialing
// requested), the committee's minutes and the documents; the request is then
// printed and the list offered again.
class TFormRecredenciamentoDocente : public TFormCredenciamentoVigente
{
    Q_OBJECT

public:
    explicit TFormRecredenciamentoDocente(const frame::Contexto& contexto,
                                          QWidget* parent = nullptr);
    ~TFormRecredenciamentoDocente() override;

    // "Novo" is a new choice from the list.
    void Inclusao() override;
    void AlteraEstadoForm(EstadoForm estado) override;

private:
    std::unique_ptr<Ui::TFormRecredenciamentoDocente> ui;

public:
    db::QueryDataSet QueryHistorico;
    ui::DataSource DSHistorico;

protected:
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    void ProcedimentosAntesPostDatasetAtivo(bool inclusao) override;
    QString AplicacaoDaLista() const override;
    QString CondicaoDaLista() const override;
    void Escolhido(db::DataSet& escolha) override;
    int SituacaoGravada() const override;

private:
    db::UpdateAction GravaRecredenciamento(db::UpdateKind tipo);
};

} // namespace credenciamento
