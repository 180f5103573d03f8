#pragma once

#include "platform/db/sql.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <memory>

class QTreeWidgetItem;

namespace Ui {
class TFormLocAreaConhec;
}

namespace frame {

// Picks one knowledge area from the four-level tree of AREACONHECIMENTO
// (great areas, areas, sub-areas, specialities), read a level at a time as
// the user opens the nodes.
class TFormLocAreaConhec : public QDialog
{
    Q_OBJECT

public:
    explicit TFormLocAreaConhec(QWidget* parent = nullptr, QSqlDatabase database = QSqlDatabase());
    ~TFormLocAreaConhec() override;

    // How many tree levels may be opened (2 to 4), and a condition added to
    // the areas below the great areas (" AND ..." with its bound parameters,
    // the program's own text, never the user's).
    void Inicializa(int numeroNiveis, const QString& filtroAdicional = {},
                    const db::Params& parametros = {});

    int NumeroNiveis() const { return m_numeroNiveis; }
    QString CodAreaEscolhida;
    QString NomeAreaEscolhida;

    void BitBtnOkClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void carregaRaizes();
    void expande(QTreeWidgetItem* item);
    void atualizaOk();

    std::unique_ptr<Ui::TFormLocAreaConhec> ui;
    QSqlDatabase m_db;
    int m_numeroNiveis = 4;
    QString m_filtro;
    db::Params m_parametros;
    bool m_carregado = false;
};

} // namespace frame
