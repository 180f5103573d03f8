#pragma once

#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <QSqlDatabase>
#include <QWidget>
#include <memory>

namespace diplomalegal {
class TDBDiplomaLegal;
}
namespace ui {
class DBGrid;
}
namespace Ui {
class TFrameDadosDocente;
}

namespace credenciamento {

class TFrameEscopoCredenciamento;

// A faculty member's credentialings, oldest first, read only: they are
// granted and changed by the credentialing windows, never here.
class TFrameDadosDocente : public QWidget
{
    Q_OBJECT

public:
    // A user who sees every unit sees the chamber's instruments of every
    // issuer; any other only those of the units the user manages.
    TFrameDadosDocente(const QSqlDatabase& database, bool escopoTotal, QWidget* parent = nullptr);
    ~TFrameDadosDocente() override;

    // Lists the person's credentialings (0: none).
    void AbreQueryVinculo(qlonglong codPessoa);
    ui::DBGrid* Grade() const;

private:
    std::unique_ptr<Ui::TFrameDadosDocente> ui;

public:
    db::QueryDataSet QueryDocente;
    db::QueryDataSet QueryVinculo;
    ui::DataSource DSDocente;
    ui::DataSource DSVinculo;

private:
    TFrameEscopoCredenciamento* FrameEscopo = nullptr;
    diplomalegal::TDBDiplomaLegal* DBDiplomaLegal = nullptr;
};

} // namespace credenciamento
