#pragma once

// What the read-only lists around the Chamber's opinion share.

#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace db {
class DataSet;
}
namespace frame {
struct Contexto;
}
namespace ui {
class DBGrid;
class DataSource;
} // namespace ui

namespace credenciamento {

// The grid over the dataset shows only these columns (field name, title),
// each time the dataset opens.
void ColunasDaGrade(db::DataSet& dataSet, ui::DBGrid* grade,
                    std::vector<std::pair<QString, QString>> colunas);

// The grid of the attachment rows of the source: the original file name
// titled "Anexo"; a double click opens the stored document.
void GradeDeAnexos(ui::DBGrid* grade, ui::DataSource& anexos);

// A panel filling the window, for its layout to be set up on.
QWidget* PainelDaJanela(QWidget& janela);

// Shows a new child window, also when one of its kind is open: each click
// of an opinion window's button opens its own list.
void MostraNovaLista(const frame::Contexto& contexto, const std::function<QWidget*()>& cria);

// Closes the window (its frame in the main window's area) once the running
// call returns: a window whose search was cancelled.
void FechaDepois(QWidget& janela);

// "Vínculos Qorva": the bonds card of the person; "Currículo LATTES": the
// settings' fixed CV page, nothing of the person sent.
void AbreVinculosQorva(const frame::Contexto& contexto, qlonglong codPessoa);
void AbreCurriculo();

} // namespace credenciamento
