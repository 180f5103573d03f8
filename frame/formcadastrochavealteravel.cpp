/*
 * Changes a row's key by replacing the row: Alteracao deletes it in the cache and appends a copy,
 * Salvamento sends both changes through the inherited save, and Cancelamento drops them.
 * m_alterando is on from a completed Alteracao to a successful save or cancel, and m_chaveAnterior
 * finds the original row again when a save fails.
 */
#include "frame/formcadastrochavealteravel.h"

#include "platform/ui/messages.h"

namespace frame {

TFormCadastroChaveAlteravel::TFormCadastroChaveAlteravel(const Contexto& contexto, QWidget* parent)
    : TFormCadastroAncestral(contexto, parent)
{
}

TFormCadastroChaveAlteravel::~TFormCadastroChaveAlteravel() = default;

QVariantList TFormCadastroChaveAlteravel::valoresDoRegistro()
{
    QVariantList valores;
    for (int i = 0; i < Query.fieldCount(); ++i)
        valores << Query.field(i).value();
    return valores;
}

// The values follow the order of CamposChave: "A;B" gives the value of A, then of B, as locate
// expects them.
QVariantList TFormCadastroChaveAlteravel::ChaveAtual()
{
    QVariantList chave;
    for (const QString& campo : db::DataSet::splitNames(CamposChave()))
        chave << Query.field(campo).value();
    return chave;
}

// Expects the cursor on the row to replace, and leaves the copy open in insert. valores holds one
// value per field, whatever its kind, so that positions match; only Data fields are written.
void TFormCadastroChaveAlteravel::substitui(const QVariantList& valores)
{
    Query.deleteRecord();
    Query.append();
    for (int i = 0; i < Query.fieldCount() && i < valores.size(); ++i)
        if (Query.fieldDef(i).kind == db::FieldKind::Data)
            Query.field(i).setValue(valores.at(i));
}

void TFormCadastroChaveAlteravel::FormActivate()
{
    TFormCadastroAncestral::FormActivate();
    Escreve_na_TitleBar(QStringLiteral(" - ") + windowTitle());
}

void TFormCadastroChaveAlteravel::Alteracao()
{
    if (Query.isEmpty()) {
        ui::MessageService::instance().information(QStringLiteral("Não há registros para Edição."));
        throw db::Abort();
    }
    if (emEdicao(&Query))
        throw db::Abort();
    // Key and values are read before substitui, which deletes the row they come from.
    m_chaveAnterior = ChaveAtual();
    const QVariantList valores = valoresDoRegistro();
    AlteraEstadoForm(EstadoForm::Edicao);
    try {
        substitui(valores);
    } catch (...) {
        if (emEdicao(&Query))
            Query.cancel();
        Query.cancelUpdates();
        AlteraEstadoForm(EstadoForm::Navegando);
        throw;
    }
    m_alterando = true;
}

void TFormCadastroChaveAlteravel::Salvamento()
{
    if (!m_alterando || !emEdicao(&Query)) {
        TFormCadastroAncestral::Salvamento();
        return;
    }
    const QVariantList digitados = valoresDoRegistro();
    try {
        TFormCadastroAncestral::Salvamento();
    } catch (...) {
        // The save was rolled back with the delete and the insert still
        // pending: the row goes back to edit with what was typed, so that
        // Salvar tries again and Cancelar is an undo.
        if (!emEdicao(&Query) && Query.updatesPending()) {
            // Dropping the updates brings the deleted row back, so that its old key can find it.
            Query.cancelUpdates();
            if (Query.locate(CamposChave(), m_chaveAnterior)) {
                substitui(digitados);
                AlteraEstadoForm(EstadoForm::Edicao);
            }
        }
        throw;
    }
    m_alterando = false;
}

void TFormCadastroChaveAlteravel::Cancelamento()
{
    // Read before the inherited cancel, which may itself end the edit.
    const bool pendente = emEdicao(&Query) || Query.updatesPending();
    TFormCadastroAncestral::Cancelamento();
    if (!pendente || emEdicao(&Query))
        return;
    m_alterando = false;
    Query.cancelUpdates();
    ReordenaDataSet(&Query);
    AlteraEstadoForm(EstadoForm::Navegando);
}

} // namespace frame
