#pragma once

#include <QTabWidget>

namespace cursos {

// A tab widget whose tabs stand in a strip on the left, one under the other,
// their captions written across: many tabs stay readable at once.
class TAbasVerticais : public QTabWidget
{
    Q_OBJECT

public:
    explicit TAbasVerticais(QWidget* parent = nullptr);
};

} // namespace cursos
