#include "cursos/dadoscurso.h"

namespace cursos {

TDadosCurso::TDadosCurso(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DadosCurso"));
}

} // namespace cursos
