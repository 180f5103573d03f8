#pragma once

#include "credenciamento/avisocredenciamento.h"
#include "credenciamento/versaosolicitacao.h"
#include "frame/formancestral.h"
#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <memory>

namespace Ui {
class TFormRespostaDiligencia;
}

namespace credenciamento {

class TFrameAnexoCredenciamento;

// The program's answer to the Chamber's diligence on a credentialing
// request: a new turn of the program's organ with the answer and the new
// documents, which are stored under the request's latest history row and
// listed for the turn. The request and its history stay as they are, in
// diligence, until the Chamber examines the answer.
class TFormRespostaDiligencia : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormRespostaDiligencia(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormRespostaDiligencia() override;

    // The requests whose latest turn is the Chamber's; cancelled, the window closes.
    void Localiza() override;
    void Cancelamento() override;
    void AlteraEstadoForm(EstadoForm estado) override;

private:
    std::unique_ptr<Ui::TFormRespostaDiligencia> ui;

public:
    db::QueryDataSet Query1;
    ui::DataSource DSSolicitacao;
    TFrameAnexoCredenciamento* FrameAnexo = nullptr;

protected:
    // The decredentialing twin: its code, caption, the state it answers and its notice.
    struct Variante
    {
        const char* codigo;
        const char* titulo;
        QString situacoes; // for IN
        TipoAviso aviso;
    };
    TFormRespostaDiligencia(const frame::Contexto& contexto, const Variante& variante,
                            QWidget* parent);

    void FormActivate() override;
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    void ProcedimentosAntesTransacao(bool inclusao) override;
    void DesfazProcedimentosAntesTransacao(bool inclusao) override;
    void ProcedimentosAntesPostDatasetAtivo(bool inclusao) override;
    void ProcedimentosAposSalvamento(bool eraInclusao) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Escolhe(qlonglong codigo);
    void Imprimir();

    Variante m_variante;
    FilaAvisos m_fila;
    qlonglong m_codigo = 0;
    // The request as read when chosen: the answer is given to that diligence.
    VersaoSolicitacao m_versao;
};

// The same answer on a decredentialing request in diligence (13).
class TFormRespostaDiligenciaDescredenciamento : public TFormRespostaDiligencia
{
    Q_OBJECT

public:
    explicit TFormRespostaDiligenciaDescredenciamento(const frame::Contexto& contexto,
                                                      QWidget* parent = nullptr);
};

} // namespace credenciamento
