#pragma once

#include "frame/formancestral.h"
#include "frame/selecaorelatorio.h"
#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <memory>

namespace Ui {
class TFormPesquisaSolicitacao;
}

namespace credenciamento {

// The search over the credentialing history shared by the opinion and
// adjunct printing windows and the status search: by the person's name, the
// Chamber's opinion number, a range of request dates and (status search) the
// request code; the chosen row is printed or its status shown. Typed texts
// and dates reach the database bound.
class TFormPesquisaSolicitacao : public frame::TFormAncestral
{
    Q_OBJECT

public:
    ~TFormPesquisaSolicitacao() override;

    // The toolbar's search does nothing here: the panel searches.
    void Localiza() override {}

    void BuscaPorNome();
    void BuscaPorParecer();
    void BuscaPorData();
    void BuscaPorCodigo();

protected:
    std::unique_ptr<Ui::TFormPesquisaSolicitacao> ui;

public:
    db::QueryDataSet QueryPrincipal;
    ui::DataSource DSPrincipal;

protected:
    struct Modo
    {
        const char* codigo; // the window's application code
        bool aprovadas;     // only approved credentialings and renewals
        bool situacao;      // the status text and the request-code search
    };
    TFormPesquisaSolicitacao(const frame::Contexto& contexto, const Modo& modo,
                             QWidget* parent = nullptr);

    // What "Visualizar" (imprime false) or "Imprimir" does with the current row.
    virtual void Executa(bool imprime) = 0;
    qlonglong CodigoAtual();
    QDateTime DataAtual();
    void HabilitaBotoes(bool habilita);

    void FormActivate() override;
    bool FormCloseQuery() override;

    frame::PedidosRelatorio m_pedidos;

private:
    void Busca(const QString& condicao, const db::Params& parametros, bool copiaCodigo);
    void Acao(bool imprime);
    void CopiaLinha(bool codigo);

    Modo m_modo;
};

class TFormImpParecerAprov : public TFormPesquisaSolicitacao
{
    Q_OBJECT

public:
    explicit TFormImpParecerAprov(const frame::Contexto& contexto, QWidget* parent = nullptr);

protected:
    // The co-advising letter for a student's scope from 28/08/2007, else the
    // Chamber's formal opinion.
    void Executa(bool imprime) override;
};

class TFormRelAdjunto : public TFormPesquisaSolicitacao
{
    Q_OBJECT

public:
    explicit TFormRelAdjunto(const frame::Contexto& contexto, QWidget* parent = nullptr);

protected:
    void Executa(bool imprime) override;
};

class TFormLocalizaSolicitacao : public TFormPesquisaSolicitacao
{
    Q_OBJECT

public:
    explicit TFormLocalizaSolicitacao(const frame::Contexto& contexto, QWidget* parent = nullptr);

    // Shows the status view of the chosen row: set by the main window's wiring.
    std::function<void(qlonglong codigo, const QDateTime& data)> MostraSituacao;

protected:
    void Executa(bool imprime) override;
};

} // namespace credenciamento
