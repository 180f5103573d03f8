#pragma once

#include "ensino/registroprereq.h"
#include "frame/abaregistro.h"

#include <QSqlDatabase>
#include <memory>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace localiza {
class TLocalizaBDDialog;
}

namespace ensino {

class TFrameAtividade;
class TComponentesPreReq;

// The prerequisite tab: the activity's latest set with its components; the
// toolbar makes a new set (closing the latest) or deletes the shown one.
class TAbaPreRequisito : public frame::TAbaRegistro
{
    Q_OBJECT

public:
    explicit TAbaPreRequisito(TFrameAtividade& frame);
    ~TAbaPreRequisito() override;

    bool Novo() override;
    bool Altera() override { return false; }
    bool Salva() override;
    bool Exclui() override;
    void Cancela() override;
    void AtualizaBotoes() const override;

    void Carrega();
    // Leaving the tab while a set is being written asks first.
    bool PodeSair(QString& recusa);
    TComponentesPreReq* Componentes() const { return m_componentes; }

private:
    // The prerequisites as stored.
    void Rele() override;
    void habilita();
    void escolhe(bool inicio);
    void historico();

    TFrameAtividade& m_frame;
    QSqlDatabase m_db;
    int m_inicio = 0;
    int m_fim = 0;
    bool m_tem = false;
    // The latest set, as read.
    ConjuntoPreReq m_lido;

    QLineEdit* EditPeriodoInicio = nullptr;
    QLineEdit* EditPeriodoFim = nullptr;
    QToolButton* BtPeriodoInicio = nullptr;
    QToolButton* BtPeriodoFim = nullptr;
    QPushButton* BtHistorico = nullptr;
    TComponentesPreReq* m_componentes = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPeriodo;
};

} // namespace ensino
