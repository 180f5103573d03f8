#include "ensino/frameselecaoatividades.h"

#include "frame/formancestral.h"

namespace ensino {

struct TFrameSelecaoAtividades::Impl
{
    explicit Impl(frame::TFormAncestral& j) : janela(j) {}
    frame::TFormAncestral& janela;
    QList<TurmaDaLista> disponiveis;
    QList<TurmaDaLista> selecionadas;
};

TFrameSelecaoAtividades::TFrameSelecaoAtividades(frame::TFormAncestral& janela, QWidget* parent)
    : QWidget(parent), d(std::make_unique<Impl>(janela))
{
}

TFrameSelecaoAtividades::~TFrameSelecaoAtividades() = default;

void TFrameSelecaoAtividades::CarregaAluno()
{
    CarregaListas();
}

void TFrameSelecaoAtividades::CarregaListas() {}

void TFrameSelecaoAtividades::LimpaListas()
{
    d->disponiveis.clear();
    d->selecionadas.clear();
}

bool TFrameSelecaoAtividades::SalvaMatricula(int /*opcaoComprovante*/)
{
    return false;
}

bool TFrameSelecaoAtividades::VerificaAlteracoes()
{
    return true;
}

const QList<TurmaDaLista>& TFrameSelecaoAtividades::Disponiveis() const
{
    return d->disponiveis;
}

const QList<TurmaDaLista>& TFrameSelecaoAtividades::Selecionadas() const
{
    return d->selecionadas;
}

} // namespace ensino
