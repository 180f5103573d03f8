#pragma once

#include "ensino/clonagemturma.h"
#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <memory>

namespace Ui {
class TFormOferecimentoTurmas2;
}

namespace localiza {
class TLocalizaBDDialog;
}

namespace ensino {

// "Oferecimendo de Turmas": the program's classes offered in an origin period,
// marked one by one (each verified by the cloner) to be offered again in a
// later period; one save clones every mark in a single transaction.
class TFormOferecimentoTurmas2 : public frame::TFormAncestral, public DonoClonagem
{
    Q_OBJECT

public:
    explicit TFormOferecimentoTurmas2(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormOferecimentoTurmas2() override;

    void Alteracao() override;
    void Salvamento() override;
    void Cancelamento() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    qlonglong OrgaoClonagem() const override { return m_orgao; }

    // Verifies the current row with the cloner and marks it for offering with
    // those copies; false when an impediment or an answer refused it.
    bool MarcaOferecimento(bool professores, bool horarios, bool espacoFisico);

private:
    std::unique_ptr<Ui::TFormOferecimentoTurmas2> ui;

public:
    db::QueryDataSet QueryAtividadesTurma;

protected:
    bool FormCloseQuery() override;

private:
    void EditProgramaButtonClick();
    void EditOrigemButtonClick();
    void EditDestinoButtonClick();
    void GridClick(const QModelIndex& indice);
    void MarcarTodosClick();
    void DadosTurmaClick();
    void OpcaoClick(QObject* opcao);

    void limpaPeriodos();
    // The periods of the program's letter from one on; the destination's
    // list holds the origin itself, refused when chosen.
    std::unique_ptr<localiza::TLocalizaBDDialog> periodos(const char* nome, qlonglong desde);
    void AbreLista();
    // Closes and opens the list again on the row it was on, in edit state.
    void ReleLista();
    void SeguePendencias();
    // Fecha a janela (a sub-window of the main area, or a top-level one).
    void fecha();
    db::UpdateAction ClonaLinha(db::DataSet& linha);
    // Inside the save: the row's origin still offered, and its destination's
    // offering as the list read it, held on PostgreSQL, or still not offered,
    // with the teachers and slots read there and no other (DbError
    // NoRowAffected when another desk changed, added or removed one).
    void ExigeDestinoComoLido(db::DataSet& linha);

    // The destination's offerings of the program's activities, read with the
    // list: the copy replaces one only while it holds what was read.
    db::QueryDataSet QueryDestino;
    // The destination's teachers, slots and slots' teachers of the same
    // activities, read with it: the copy deletes a class's only while they
    // are the rows read, each as read.
    db::QueryDataSet QueryDestinoDocentes;
    db::QueryDataSet QueryDestinoHorarios;
    db::QueryDataSet QueryDestinoDocentesHorario;
    struct DetalheDestino
    {
        db::QueryDataSet* linhas;
        QString tabela;
        QStringList chave;
    };
    QList<DetalheDestino> m_detalhesDestino;
    std::unique_ptr<TClonagemTurma> m_clonagem;
    qlonglong m_orgao = 0;
    QString m_siglaPeriodo;
    qlonglong m_periodoPrograma = 0;
    qlonglong m_origem = 0;
    qlonglong m_destino = 0;
    QString m_sqlBase;
    QString m_avisos;
    bool m_aposPost = false;
};

} // namespace ensino
