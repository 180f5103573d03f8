#pragma once

#include "frame/formancestral.h"
#include "platform/db/dberror.h"
#include "platform/db/querydataset.h"

#include <memory>

class QLineEdit;

namespace ui {
class DBGrid;
}
namespace Ui {
class TFormCadastroAncestral;
}

namespace frame {

// The window of one small table: a locator, a read-only grid and one
// cached-update query. Descendants give the query's SQL, its update object
// and the field editors (placed in Campos).
class TFormCadastroAncestral : public TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormCadastroAncestral(QWidget* parent = nullptr);
    ~TFormCadastroAncestral() override;

    // Moves to the first row whose second field begins with the text, in
    // any case; an empty text does nothing.
    void EditLocalizadorChange(const QString& texto);

protected:
    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;
    void showEvent(QShowEvent* event) override;

    // Where descendants put their field editors.
    QWidget* Campos() const;
    QLineEdit* EditLocalizador() const;
    ui::DBGrid* Grid() const;

    db::QueryDataSet Query;
    ui::DataSource* DataSource = nullptr;

private:
    // The fields whole and ten grid rows.
    QSize TamanhoNecessario() const;

    std::unique_ptr<Ui::TFormCadastroAncestral> ui;
    bool m_posicionada = false;
};

} // namespace frame
