#pragma once

#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <QSqlDatabase>
#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class TFrameHistoricoSolicitacao;
}
namespace ui {
class DBGrid;
}
namespace diplomalegal {
class TDBDiplomaLegal;
}

namespace credenciamento {

// The history rows of the request selected in the requests list, edited by
// hand: state, dates, the committee's minutes and the Chamber's instrument,
// "Outras Informações". A row given another request date is moved whole:
// every column, its attachments and the diligence listings of that date go
// with it, in the same save.
class TFrameHistoricoSolicitacao : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameHistoricoSolicitacao(QWidget* parent = nullptr);
    ~TFrameHistoricoSolicitacao() override;

    // The host's connection and user: a user without every unit picks
    // instruments of the units it may keep.
    void SetDataBase(const QSqlDatabase& database, bool escopoTotal,
                     const QString& codPessoaUsuario);
    // Follows the request current in `solicitacoes`.
    void SetSolicitacoes(db::DataSet* solicitacoes);

    ui::DBGrid* Grade() const;
    QList<QWidget*> Entradas() const;
    QWidget* DataSolicitacao() const;

private:
    std::unique_ptr<Ui::TFrameHistoricoSolicitacao> ui;

public:
    db::QueryDataSet QueryHistorico;
    db::QueryDataSet QuerySituacoes;
    ui::DataSource DSHistorico;
    ui::DataSource DSSituacoes;
    diplomalegal::TDBDiplomaLegal* DBAtoComissao = nullptr;
    diplomalegal::TDBDiplomaLegal* DBDiplomaCamara = nullptr;

private:
    db::UpdateAction Grava(db::DataSet& q, db::UpdateKind tipo);
    void Move(db::DataSet& q);

    QString m_usuario;
};

} // namespace credenciamento
