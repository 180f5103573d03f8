#include "cursos/diplomasubstituido.h"

#include "components/diplomalegal/dadosdiplomalegal.h"

namespace cursos {

void ExcluiDiplomaSubstituido(const QSqlDatabase& database, const QString& antigo,
                              const QString& novo)
{
    if (antigo.isEmpty() || antigo == novo)
        return;
    // The row's save keeps its new link; the act stays while another row
    // names it.
    diplomalegal::ExcluiDiplomaLegal(database, antigo, diplomalegal::SeCitado::Mantem);
}

} // namespace cursos
