#pragma once

#include "frame/formancestral.h"

#include <memory>

namespace Ui {
class TFormCredenciamentoDocente;
}
namespace localiza {
class TLocalizaBDDialog;
}

namespace credenciamento {

class TFrameSolicitacoesCredenciamento;
class TFrameHistoricoSolicitacao;
class TFrameAnexoSolCredenciamento;

// The office's direct editor of one teacher's credentialing records: the
// requests, the history rows of the selected request and the attachment
// rows of the selected history row, each tab under its own application code.
class TFormCredenciamentoDocente : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormCredenciamentoDocente(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormCredenciamentoDocente() override;

    // Another person chosen among those with requests.
    void Localiza() override;
    // Requests are filed by their own windows: the first tab adds none.
    void Inclusao() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    // Shows the requests of a 'Servidor' or 'Externo' person.
    void MostraPessoa(const QString& vinculo, qlonglong codigo);

    TFrameSolicitacoesCredenciamento* FrameSolicitacoes = nullptr;
    TFrameHistoricoSolicitacao* FrameHistorico = nullptr;
    TFrameAnexoSolCredenciamento* FrameAnexo = nullptr;

protected:
    bool PassouConsistenciaAntesExclusao(QString& mensagem, bool& pergunta) override;

private:
    std::unique_ptr<Ui::TFormCredenciamentoDocente> ui;
};

// The persons that have credentialing requests, servants and external
// persons; a user without every unit sees those with requests in the units
// where it may keep them (or manages). The row gives Codigo, NomePessoa and
// Vinculo ('Servidor' or 'Externo').
std::unique_ptr<localiza::TLocalizaBDDialog>
PesquisaPessoasComSolicitacao(const frame::Contexto& contexto, QObject* dono);

} // namespace credenciamento
