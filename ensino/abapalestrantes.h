#pragma once

#include "ensino/abaturma.h"
#include "platform/db/querydataset.h"

#include <QVariant>
#include <memory>

class QLineEdit;
class QToolButton;

namespace localiza {
class TLocalizaBDDialog;
}

namespace ensino {

// "Palestrante": the speakers of the selected offering, persons of the
// university (staff or collaborators) or external persons, each with a date
// range.
class TAbaPalestrantes : public TAbaOferecimento
{
    Q_OBJECT

public:
    explicit TAbaPalestrantes(const QSqlDatabase& database, QWidget* parent = nullptr);
    ~TAbaPalestrantes() override;

    bool Novo() override;
    bool Altera() override;
    bool Salva() override;
    bool Exclui() override;
    void Cancela() override;

    db::QueryDataSet QueryPalestrante;

private:
    void alteraEstado(EstadoForm estado) override;
    void mostraLinha() override;
    void escolhePalestrante();

    QVariant m_pessoa;  // CodPessoaPalestranteQorva
    QVariant m_externo; // CodPalestranteExterno

    ui::DBGrid* GridPalestrantes = nullptr;
    QLineEdit* RxDBComboEdit2 = nullptr;
    QToolButton* BtPalestrante = nullptr;
    QLineEdit* DBDateEdit1 = nullptr;
    QLineEdit* DBDateEdit2 = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPalestrante;
};

} // namespace ensino
