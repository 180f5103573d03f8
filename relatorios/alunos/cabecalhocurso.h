#pragma once

#include "platform/report/report.h"

#include <QStringList>
#include <memory>

namespace db {
class DataSet;
}

namespace relalunos {

// The column header of the student reports, on every page: the unit
// (NomeOrgao) and the course with its level of the row being printed.
// Callers add their column titles below y = 9.
std::shared_ptr<report::Band> CabecalhoDoCurso(db::DataSet& alunos, double largura, double altura);

// The light grey behind every other line, as a filled rectangle (a vector
// shape: no picture per line in the printed file).
report::Control FundoCinza(const QString& nome, double largura, double altura);

// A group that starts a page whenever one of these fields changes.
std::shared_ptr<report::Band> PaginaPorCampos(db::DataSet& alunos, const QStringList& campos);

} // namespace relalunos
