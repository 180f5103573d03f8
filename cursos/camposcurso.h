#pragma once

#include <QString>

// Columns the course windows' sources share.
namespace cursos {

inline const QString kCodCurso = QStringLiteral("CodCurso");
// The edition of a lato sensu course.
inline const QString kEdicao = QStringLiteral("EdicaoCurso");

} // namespace cursos
