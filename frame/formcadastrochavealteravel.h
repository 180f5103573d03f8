#pragma once

#include "frame/formcadastroancestral.h"

#include <QStringList>
#include <QVariantList>

namespace frame {

// A single-table window whose key the user may change: Alterar deletes the
// row in the cache and appends a copy, so that the save applies a delete and
// an insert in one transaction; Cancelar drops every pending change and
// reads the list again.
class TFormCadastroChaveAlteravel : public TFormCadastroAncestral
{
    Q_OBJECT

public:
    explicit TFormCadastroChaveAlteravel(const Contexto& contexto, QWidget* parent = nullptr);
    ~TFormCadastroChaveAlteravel() override;

    void Alteracao() override;
    void Salvamento() override;
    void Cancelamento() override;

protected:
    // The caption goes to the main window's title bar.
    void FormActivate() override;

    // The key fields of the row, "A;B" as for locate.
    virtual QString CamposChave() const = 0;
    // After Alterar, until the save or the cancel: the key as read.
    bool Alterando() const { return m_alterando; }
    const QVariantList& ChaveAnterior() const { return m_chaveAnterior; }
    // The key of the row being edited.
    QVariantList ChaveAtual();

private:
    QVariantList valoresDoRegistro();
    void substitui(const QVariantList& valores);

    bool m_alterando = false;
    QVariantList m_chaveAnterior;
};

} // namespace frame
