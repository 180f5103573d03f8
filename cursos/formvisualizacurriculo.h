#pragma once

#include "platform/db/querydataset.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace localiza {
class TLocalizaBDDialog;
}
namespace ui {
class DataSource;
}
namespace Ui {
class TFormVisualizaCurriculo;
}

namespace cursos {

// The curriculum as it stands in one academic period: the activities that
// started in it or before and did not end before it. Reads only.
class TFormVisualizaCurriculo : public QDialog
{
    Q_OBJECT

public:
    // The curriculum of the course and the program whose periodicity its
    // periods follow; periodoFim 0 is a curriculum still open.
    TFormVisualizaCurriculo(const QSqlDatabase& database, qlonglong codCurso,
                            qlonglong codCurriculoPG, qlonglong codPrograma,
                            qlonglong periodoInicio, qlonglong periodoFim,
                            QWidget* parent = nullptr);
    ~TFormVisualizaCurriculo() override;

    // Shows the activities in force in the period.
    void EscolhePeriodo(qlonglong codigo, const QString& texto);
    void EditPeriodoButtonClick();

private:
    std::unique_ptr<Ui::TFormVisualizaCurriculo> ui;

public:
    db::QueryDataSet Query1;

private:
    ui::DataSource* m_fonte = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> m_localizaPeriodo;
    qlonglong m_codCurso;
    qlonglong m_codCurriculoPG;
};

} // namespace cursos
