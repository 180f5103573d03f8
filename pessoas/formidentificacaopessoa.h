#pragma once

#include "platform/db/querydataset.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TFormIdentificacaoPessoa;
}

namespace pessoas {

// The identification card of a person, shown modally from lists of people:
// the caller sets the parameter CodPessoa of QueryIdentPessoa and opens it;
// the units of work, the bonds and the photo follow the person. Only reads.
class TFormIdentificacaoPessoa : public QDialog
{
    Q_OBJECT

public:
    explicit TFormIdentificacaoPessoa(const QSqlDatabase& base, QWidget* parent = nullptr);
    ~TFormIdentificacaoPessoa() override;

private:
    std::unique_ptr<Ui::TFormIdentificacaoPessoa> ui;

public:
    db::QueryDataSet QueryIdentPessoa;

    // The bond list as shown, rebuilt each time the card is activated.
    QStringList Vinculos() const;

protected:
    bool event(QEvent* evento) override;

private:
    void mostraPessoa();
    void montaVinculos();
};

} // namespace pessoas
