/*
 * Limits a grid to a chosen list of fields, with their titles and in the order given. Hiding and
 * ordering work on the columns the grid's model has at that moment, so they are lost when the
 * model is reset. MostraColunas applies the list once, while MantemColunas applies it now and
 * after each reset.
 */
#include "cursos/colunasgrade.h"

#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"

#include <QHeaderView>
#include <QStringList>
#include <vector>

namespace cursos {

namespace {

void mostra(ui::DBGrid* grade, const std::vector<Coluna>& campos)
{
    db::DataSetModel* modelo = grade->dataSetModel();
    db::DataSet* ds = grade->dataSource() ? grade->dataSource()->dataSet() : nullptr;
    // Without an open dataset there are no columns to arrange.
    if (!modelo || !ds || !ds->isActive())
        return;
    QStringList nomes;
    for (const Coluna& c : campos) {
        const QString nome = QString::fromUtf8(c.campo);
        nomes << nome;
        // Untitled columns show the field's name as written here, on every engine.
        if (ds->fieldIndex(nome) >= 0)
            ds->field(nome).setDisplayLabel(c.titulo ? QString::fromUtf8(c.titulo) : nome);
    }
    QHeaderView* cabecalho = grade->horizontalHeader();
    for (int c = 0; c < modelo->columnCount(); ++c) {
        const int indice = modelo->fieldIndexOfColumn(c);
        const QString nome = indice >= 0 ? ds->fieldDef(indice).name : QString();
        grade->setColumnHidden(c, !nomes.contains(nome, Qt::CaseInsensitive));
    }
    // In the order named, whatever the order of the statement's fields.
    for (int i = 0; i < nomes.size(); ++i)
        for (int c = 0; c < modelo->columnCount(); ++c) {
            const int indice = modelo->fieldIndexOfColumn(c);
            // Fields are placed from the left, so moving the one for position i does not disturb
            // positions 0 to i-1, already settled.
            if (indice >= 0 &&
                ds->fieldDef(indice).name.compare(nomes[i], Qt::CaseInsensitive) == 0)
                cabecalho->moveSection(cabecalho->visualIndex(c), i);
        }
    // The titles were changed on the fields, so the header has to be told to read them again.
    if (modelo->columnCount() > 0)
        emit modelo->headerDataChanged(Qt::Horizontal, 0, modelo->columnCount() - 1);
}

} // namespace

void MostraColunas(ui::DBGrid* grade, std::initializer_list<Coluna> campos)
{
    mostra(grade, campos);
}

void MantemColunas(ui::DBGrid* grade, std::initializer_list<Coluna> campos)
{
    db::DataSetModel* modelo = grade->dataSetModel();
    if (!modelo)
        return;
    // The array behind an initializer_list ends with the call, so the connection keeps its own
    // copy.
    std::vector<Coluna> colunas(campos);
    QObject::connect(modelo, &QAbstractItemModel::modelReset, grade,
                     [grade, colunas] { mostra(grade, colunas); });
    mostra(grade, colunas);
}

} // namespace cursos
