#pragma once

#include "frame/formancestral.h"

#include <QWidget>
#include <memory>
#include <vector>

class QTabWidget;

namespace db {
class DataSet;
}
namespace localiza {
class TLocalizaBDDialog;
}
namespace ui {
class DataSource;
}
namespace Ui {
class TAbaAproveitamentoPrograma;
}

namespace cursos {

class TDadosPrograma;

// Data sources of the program's approval indices.
struct FontesAproveitamento
{
    ui::DataSource* indices = nullptr;
    ui::DataSource* minimos = nullptr;
    ui::DataSource* tipos = nullptr;
};

// The program window's approval-index page: the indices by concept and the
// minimums, each on a tab of its own whose dataset the window's record
// toolbar drives.
class TAbaAproveitamentoPrograma : public QWidget
{
    Q_OBJECT

public:
    TAbaAproveitamentoPrograma(TDadosPrograma& dados, const FontesAproveitamento& fontes,
                               QWidget* parent = nullptr);
    ~TAbaAproveitamentoPrograma() override;

    // The page's tabs and their parts.
    QTabWidget* Abas() const;
    std::vector<frame::ParteRegistro> Partes();

    // Periods: 1 and 2 start and end of the indices, 3 and 4 of the minimums.
    void EscolhePeriodo(int botao, qlonglong codigo, const QString& texto);
    // Every required value of the row the active dataset edits is there;
    // else says which.
    bool Consiste(db::DataSet* ativo) const;

private:
    void abre();
    void botaoPeriodo(int botao);

    std::unique_ptr<Ui::TAbaAproveitamentoPrograma> ui;
    TDadosPrograma& m_dados;
    std::unique_ptr<localiza::TLocalizaBDDialog> m_localizaPeriodo;
};

} // namespace cursos
