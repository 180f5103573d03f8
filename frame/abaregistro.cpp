#include "frame/abaregistro.h"

#include "frame/controles.h"
#include "frame/releitura.h"
#include "frame/verificaerro.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/widgets.h"

#include <utility>

namespace frame {

TAbaRegistro::~TAbaRegistro()
{
    ui::detachChildren(*this);
}

bool TAbaRegistro::Salvamento()
{
    const db::UpdateKind ato =
        m_estado == EstadoForm::Inclusao ? db::UpdateKind::Insert : db::UpdateKind::Modify;
    // The toolbar, the menu and the shortcut leave the focus where the person
    // typed last: that text is the page's before its own save reads it.
    if (!ForcaSaidaDoControle(this))
        throw db::Abort();
    try {
        const bool salvou = Salva();
        if (salvou)
            m_copiaDesatualizada = false;
        return salvou;
    } catch (const db::DbError& e) {
        if (e.kind() != db::DbError::Kind::NoRowAffected)
            throw;
        m_copiaDesatualizada = true;
        throw RecusaPeloAto(e, ato);
    }
}

bool TAbaRegistro::Exclusao()
{
    bool excluiu = false;
    ReleAposRecusa(
        db::UpdateKind::Delete, [&] { excluiu = Exclui(); }, [this] { Rele(); });
    return excluiu;
}

void TAbaRegistro::Cancelamento()
{
    Cancela();
    // A Cancelar the page refused (a question answered No) keeps the edit.
    if (m_estado == EstadoForm::Navegando && std::exchange(m_copiaDesatualizada, false))
        Rele();
}

void TAbaRegistro::VoltaAposSalvar()
{
    // The page's own way back to browsing first (a failed re-read may have
    // left it in edit), then its rows: the first reading that finds the
    // connection closed opens it again. A second failure is not told: the
    // first one is.
    try {
        if (m_estado != EstadoForm::Navegando)
            Cancela();
    } catch (...) {
    }
    try {
        Rele();
    } catch (...) {
    }
    // Where neither could read, the toolbar still offers no second save.
    m_estado = EstadoForm::Navegando;
    AtualizaBotoes();
}

void TAbaRegistro::mostraBotoes(bool podeIncluir, bool temLinha, Botao localizar) const
{
    if (!m_barra)
        return;
    if (m_estado != EstadoForm::Navegando) {
        m_barra->Estado_dos_Botoes(BotoesBarra::emEdicao());
        return;
    }
    m_barra->Estado_dos_Botoes({.novo = liga(m_direitos.novo && podeIncluir),
                                .alterar = liga(m_direitos.alterar && temLinha),
                                .excluir = liga(m_direitos.excluir && temLinha),
                                .localizar = localizar});
}

} // namespace frame
