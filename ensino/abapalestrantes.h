#pragma once

#include "ensino/abaturma.h"
#include "frame/abaregistro.h"
#include "platform/db/querydataset.h"

#include <QSqlDatabase>
#include <QVariant>
#include <memory>

class QLabel;
class QLineEdit;
class QToolButton;

namespace localiza {
class TLocalizaBDDialog;
}
namespace ui {
class DataSource;
class DBGrid;
} // namespace ui

namespace ensino {

// "Palestrante": the speakers of the selected offering, persons of the
// university (staff or collaborators) or external persons, each with a date
// range.
class TAbaPalestrantes : public frame::TAbaRegistro
{
    Q_OBJECT

public:
    explicit TAbaPalestrantes(const QSqlDatabase& database, QWidget* parent = nullptr);
    ~TAbaPalestrantes() override;

    void Carrega(const OferecimentoAba& oferecimento);

    bool Novo() override;
    bool Altera() override;
    bool Salva() override;
    bool Exclui() override;
    void Cancela() override;
    void AtualizaBotoes() const override;

    db::QueryDataSet QueryPalestrante;

private:
    void reabre();
    void alteraEstado(EstadoForm estado);
    void mostraLinha();
    void escolhePalestrante();

    QSqlDatabase m_db;
    OferecimentoAba m_oferecimento;
    QVariant m_pessoa;  // CodPessoaPalestranteQorva
    QVariant m_externo; // CodPalestranteExterno

    ui::DataSource* m_fonte = nullptr;
    QLabel* m_cabecalho = nullptr;
    ui::DBGrid* GridPalestrantes = nullptr;
    QLineEdit* RxDBComboEdit2 = nullptr;
    QToolButton* BtPalestrante = nullptr;
    QLineEdit* DBDateEdit1 = nullptr;
    QLineEdit* DBDateEdit2 = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> LocalizaPalestrante;
};

} // namespace ensino
