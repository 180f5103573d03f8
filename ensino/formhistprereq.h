#pragma once

#include "ensino/registroprereq.h"
#include "frame/contexto.h"

#include <QDialog>
#include <QList>
#include <memory>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace localiza {
class TLocalizaBDDialog;
}

namespace ensino {

class TComponentesPreReq;

// "Histórico Pré Requisito": every prerequisite set of an activity, its
// components edited as a list, and a set moved to other periods.
class TFormHistPreReq : public QDialog
{
    Q_OBJECT

public:
    explicit TFormHistPreReq(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormHistPreReq() override;

    // The activity's sets; the pickers offer nothing before `desde`.
    void Abre(qlonglong atividade, int desde);

private:
    void carregaConjuntos();
    void conjuntoMudou(int linha);
    void altera();
    void escolhe(bool inicio);
    void salva();
    void cancela();
    void estado(bool editando);

    QSqlDatabase m_db;
    qlonglong m_atividade = 0;
    qlonglong m_orgao = 0;
    QString m_sigla;
    int m_desde = 0;
    // The sets as read.
    QList<ConjuntoPreReq> m_conjuntos;
    int m_linha = -1;
    // The move under way.
    int m_inicioAnterior = 0;
    ConjuntoPreReq m_lido;
    int m_inicio = 0;
    int m_fim = 0;

    QTableWidget* GridPreReq = nullptr;
    TComponentesPreReq* m_componentes = nullptr;
    QLineEdit* EditPeriodoInicio = nullptr;
    QLineEdit* EditPeriodoFim = nullptr;
    QToolButton* BtPeriodoInicio = nullptr;
    QToolButton* BtPeriodoFim = nullptr;
    QPushButton* BtAltera = nullptr;
    QPushButton* BtSalva = nullptr;
    QPushButton* BtCancela = nullptr;
    QPushButton* BtFechar = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPeriodo;
};

} // namespace ensino
