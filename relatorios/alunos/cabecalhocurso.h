#pragma once

#include "platform/report/report.h"

#include <QStringList>
#include <initializer_list>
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

// The chosen program's name (the report's own copy) across the column
// header.
report::Control NomeDoPrograma(const QString& programa, double largura);

// A column of a student's block: its title and its value.
struct ColunaAluno
{
    const char* nome;
    const char* titulo;
    const char* campo;
    double x, largura;
};

// Under a student's heading, a titles band (its child) and the detail
// lines; the heading, titles and lines (QRShapeGrupo, QRShapeTitulos,
// QRShapeLinha) share his shade, which flips as each heading prints. The
// attendance ("Frequencia") reads "-x-" without one. Gives the detail band.
std::shared_ptr<report::Band> BlocoDoAluno(report::Band& aluno, double largura, db::DataSet& query,
                                           bool& cinza, std::initializer_list<ColunaAluno> colunas);

// A group that starts a page whenever one of these fields changes.
std::shared_ptr<report::Band> PaginaPorCampos(db::DataSet& alunos, const QStringList& campos);

} // namespace relalunos
