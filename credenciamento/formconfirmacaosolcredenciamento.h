#pragma once

#include <QDialog>
#include <memory>

namespace db {
class DataSet;
}
namespace Ui {
class TFormConfirmacaoSolCredenciamento;
}

namespace credenciamento {

// The summary of a request about to be filed, for the person to confirm
// before the save.
class TFormConfirmacaoSolCredenciamento : public QDialog
{
    Q_OBJECT

public:
    explicit TFormConfirmacaoSolCredenciamento(QWidget* parent = nullptr);
    ~TFormConfirmacaoSolCredenciamento() override;

    // Shows the current row of the request dataset, with the names of its
    // scope and bond.
    void SetDataSet(db::DataSet& dataSet);

private:
    std::unique_ptr<Ui::TFormConfirmacaoSolCredenciamento> ui;
};

} // namespace credenciamento
