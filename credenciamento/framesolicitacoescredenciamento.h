#pragma once

#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <QSqlDatabase>
#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class TFrameSolicitacoesCredenciamento;
}
namespace ui {
class DBGrid;
}

namespace credenciamento {

class TFrameEscopoCredenciamento;

// Every request of one teacher, edited by hand: program and name shown, the
// bond and the scope (any code) changed. A deleted request takes with it
// what hangs on it: its statements, diligence turns with their listings,
// attachments and history rows, in one save.
class TFrameSolicitacoesCredenciamento : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameSolicitacoesCredenciamento(QWidget* parent = nullptr);
    ~TFrameSolicitacoesCredenciamento() override;

    // The host's connection and user: a user without every unit sees the
    // requests of the units it may keep them for (or manages).
    void SetDataBase(const QSqlDatabase& database, bool escopoTotal,
                     const QString& codPessoaUsuario);
    // 'Servidor' or 'Externo', set before SetCodPessoa.
    QString OrigemPessoa;
    // Lists the person's requests.
    void SetCodPessoa(qlonglong codigo);
    qlonglong CodPessoa() const { return m_codPessoa; }

    ui::DBGrid* Grade() const;
    // What the person edits while the request is being written.
    QList<QWidget*> Entradas() const;

private:
    std::unique_ptr<Ui::TFrameSolicitacoesCredenciamento> ui;

public:
    db::QueryDataSet QuerySolicitacoes;
    db::QueryDataSet QueryVinculo;
    ui::DataSource DSSolicitacoes;
    ui::DataSource DSVinculo;
    TFrameEscopoCredenciamento* FrameEscopo = nullptr;

private:
    bool m_escopoTotal = false;
    QString m_usuario;
    qlonglong m_codPessoa = 0;
};

} // namespace credenciamento
