#pragma once

#include <QObject>

namespace cursos {

// The course data module; it lives as long as the program.
class TDadosCurso : public QObject
{
    Q_OBJECT

public:
    explicit TDadosCurso(QObject* parent = nullptr);
};

} // namespace cursos
