#pragma once

#include "frame/contexto.h"
#include "platform/db/querydataset.h"

#include <QWidget>
#include <memory>

namespace ui {
class DataSource;
}
namespace Ui {
class TForm1;
}

namespace frame {

// The maintenance console of the program's database: runs a typed
// statement, shows its rows, a text or picture column of the current row,
// and writes the rows to a text file. Opened only by a "gerencia" user on
// the test server.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(const Contexto& contexto, QWidget* parent = nullptr);
    ~TForm1() override;

    void Button1Click(); // Abre
    void Button2Click(); // Roda
    void Button3Click(); // Vizualiza TEXT
    void Button4Click(); // Visualiza Imagem
    void Button5Click(); // Salvar Imagem
    void Button6Click(); // Extrair

private:
    std::unique_ptr<Ui::TForm1> ui;

public:
    db::QueryDataSet Query1;
    ui::DataSource* DataSource1 = nullptr;

private:
    // The column named in Edit1; empty (with the message shown) when the
    // result lacks it.
    QString colunaEscolhida();
};

} // namespace frame
