#pragma once

#include "frame/abaregistro.h"

#include <QSqlDatabase>
#include <functional>

namespace pessoas {

class TFrameNecessidadesEspeciais;

// The special-needs tab of the collaborator windows: its lists are saved on
// their own, in one transaction, under the rights of the tab's own code.
class TAbaNecessidadesColaborador : public frame::TAbaRegistro
{
    Q_OBJECT

public:
    explicit TAbaNecessidadesColaborador(QWidget* parent = nullptr);

    void SetDataBase(const QSqlDatabase& database);
    // The person whose needs the tab shows (0: none).
    void Carrega(qlonglong codPessoa);
    TFrameNecessidadesEspeciais* Frame() const { return m_frame; }
    // Told when the state changes, so that the window's toolbar follows.
    std::function<void(EstadoForm)> AoMudarEstado;
    // The person's needs are shown, not changed (another office keeps them).
    bool AlteracaoBloqueada = false;

    bool Novo() override;
    bool Altera() override;
    bool Salva() override;
    bool Exclui() override { return false; }
    void Cancela() override;
    void AtualizaBotoes() const override;

private:
    // The needs as stored.
    void Rele() override;
    void alteraEstado(EstadoForm estado);

    TFrameNecessidadesEspeciais* m_frame = nullptr;
    QSqlDatabase m_db;
    qlonglong m_codPessoa = 0;
};

} // namespace pessoas
