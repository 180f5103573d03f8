#pragma once

#include <initializer_list>

namespace ui {
class DBGrid;
}

namespace cursos {

// A grid column: its field and, when it has one, its title.
struct Coluna
{
    const char* campo;
    const char* titulo = nullptr;
};

// Only the fields named are columns of the grid, under their titles.
void MostraColunas(ui::DBGrid* grade, std::initializer_list<Coluna> campos);

// As MostraColunas, now and each time the grid reads its dataset again: a
// reopened statement brings back every field it selects.
void MantemColunas(ui::DBGrid* grade, std::initializer_list<Coluna> campos);

} // namespace cursos
