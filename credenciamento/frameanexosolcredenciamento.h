#pragma once

#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <QSqlDatabase>
#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class TFrameAnexoSolCredenciamento;
}

namespace credenciamento {

// The attachment rows of one history row of a request, as the administrative
// view keeps them by hand: what each document is, without its file. The rows
// are written by the host window's ordinary save.
class TFrameAnexoSolCredenciamento : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameAnexoSolCredenciamento(QWidget* parent = nullptr);
    ~TFrameAnexoSolCredenciamento() override;

    // The host's connection and the person code written into the rows.
    void SetDataBase(const QSqlDatabase& database, const QString& codPessoaUsuario);
    // The history rows (CodSolCredenciamento, DataSolicitacao) whose current
    // row's attachments are listed; opens the list.
    void SetHistorico(db::DataSet* historico);

private:
    std::unique_ptr<Ui::TFrameAnexoSolCredenciamento> ui;

public:
    db::QueryDataSet QueryAnexo;

private:
    void antesDeGravar(db::DataSet& q);

    ui::DataSource dsAnexo;
    QString m_usuario;
};

} // namespace credenciamento
