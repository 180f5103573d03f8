/*
 * Shows a person's special needs in an embedded frame and controls when they can be edited; the
 * frame itself loads and writes them. Novo or Altera leaves Navegando, Salva or Cancela returns to
 * it, and every change of state passes through alteraEstado, which keeps the frame, the buttons
 * and the window in step.
 */
#include "pessoas/abanecessidades.h"

#include "frame/verificaerro.h"
#include "pessoas/framenecessidades.h"

#include <QVBoxLayout>

namespace pessoas {

TAbaNecessidadesColaborador::TAbaNecessidadesColaborador(QWidget* parent)
    : frame::TAbaRegistro(parent)
{
    m_frame = new TFrameNecessidadesEspeciais(this);
    m_frame->setObjectName(QStringLiteral("FrameNecessidadesEspeciais"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // Must follow the creation of m_frame, which alteraEstado uses; AoMudarEstado is still empty,
    // so nobody is told.
    alteraEstado(EstadoForm::Navegando);
}

void TAbaNecessidadesColaborador::SetDataBase(const QSqlDatabase& database)
{
    m_db = database;
    m_frame->SetDataBaseName(database);
}

void TAbaNecessidadesColaborador::Carrega(qlonglong codPessoa)
{
    m_codPessoa = codPessoa;
    // During an edit the lists are not loaded again, so unsaved changes stay.
    if (m_estado == EstadoForm::Navegando)
        m_frame->Carrega(codPessoa);
}

void TAbaNecessidadesColaborador::alteraEstado(EstadoForm estado)
{
    m_estado = estado;
    // The lists are changed with the frame's buttons, only while editing.
    m_frame->setEnabled(estado != EstadoForm::Navegando);
    AtualizaBotoes();
    if (AoMudarEstado)
        AoMudarEstado(estado);
}

bool TAbaNecessidadesColaborador::Novo()
{
    if (m_estado != EstadoForm::Navegando || m_codPessoa == 0 || !m_direitos.novo)
        return false;
    alteraEstado(EstadoForm::Inclusao);
    return true;
}

bool TAbaNecessidadesColaborador::Altera()
{
    if (m_estado != EstadoForm::Navegando || m_codPessoa == 0 || !m_direitos.alterar ||
        AlteracaoBloqueada)
        return false;
    alteraEstado(EstadoForm::Edicao);
    return true;
}

bool TAbaNecessidadesColaborador::Salva()
{
    if (m_estado == EstadoForm::Navegando)
        return false;
    // Written only by a user the tab's code lets change it.
    if (!m_direitos.alterar && !m_direitos.novo)
        return false;
    frame::SalvaPeloAto(
        m_db, m_estado == EstadoForm::Inclusao ? db::UpdateKind::Insert : db::UpdateKind::Modify,
        [this] { m_frame->Salva(m_codPessoa); });
    // Reached only if the save did not throw; after a failure the tab stays in its editing state.
    alteraEstado(EstadoForm::Navegando);
    return true;
}

void TAbaNecessidadesColaborador::Cancela()
{
    alteraEstado(EstadoForm::Navegando);
    m_frame->Rele(m_codPessoa);
}

void TAbaNecessidadesColaborador::Rele()
{
    m_frame->Rele(m_codPessoa);
}

void TAbaNecessidadesColaborador::AtualizaBotoes() const
{
    const bool pessoa = m_codPessoa != 0;
    // Without a person (code 0) both flags are false, matching the refusals in Novo and Altera.
    mostraBotoes(pessoa, pessoa && !AlteracaoBloqueada, frame::Botao::Desliga);
}

} // namespace pessoas
