#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <memory>

namespace Ui {
class TFormMembrosComissao;
}

namespace credenciamento {

// The members of one committee, each with the period of the mandate: the
// Graduate Chamber or a program's graduate committee. The Chamber has one
// president at a time; a removed member loses a Chamber profile of the login.
class TFormMembrosComissao : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormMembrosComissao(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormMembrosComissao() override;

    // Shows the members of the committee, newest mandate first; new members
    // join it.
    void AbreComissao(int codComissao);
    int CodComissaoAtual() const { return m_codComissao; }

    void Alteracao() override;
    void Exclusao() override;
    void Salvamento() override;
    void AlteraEstadoForm(EstadoForm estado) override;

private:
    std::unique_ptr<Ui::TFormMembrosComissao> ui;

public:
    db::QueryDataSet QueryMembros;
    ui::DataSource DSMembros;

protected:
    void FormActivate() override;
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;

private:
    void EditMembroButtonClick();
    void EditAtuacaoButtonClick();
    void btAtivosClick();
    db::UpdateAction AplicaMembro(db::UpdateKind tipo);
    // Withdraws one Chamber profile of the person (the lowest group), with
    // its scopes.
    void RetiraPerfilDaCamara(const QVariant& codPessoa);

    int m_codComissao = 0;
};

} // namespace credenciamento
