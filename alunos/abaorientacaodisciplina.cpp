#include "alunos/abaorientacaodisciplina.h"

namespace alunos {

TAbaOrientacaoDisciplina::TAbaOrientacaoDisciplina(const frame::Contexto& contexto,
                                                   TipoAlunoDisciplina tipo, QWidget* parent)
    : TAbaMatriculaDisciplina(tipo, parent), m_contexto(contexto)
{
    setObjectName(QStringLiteral("TAbaOrientacaoDisciplina"));
}

TAbaOrientacaoDisciplina::~TAbaOrientacaoDisciplina() = default;

void TAbaOrientacaoDisciplina::MostraMatricula(const MatriculaDisciplina& matricula,
                                               frame::EstadoForm estado,
                                               const frame::Direitos& direitos)
{
    TAbaMatriculaDisciplina::MostraMatricula(matricula, estado, direitos);
}

frame::ParteRegistro TAbaOrientacaoDisciplina::Parte(QWidget* pagina)
{
    return {.pagina = pagina,
            .dataSet = &QueryOrientacao,
            .codigo = Tipo() == TipoAlunoDisciplina::Sanduiche ? QStringLiteral("pg0196")
                                                               : QStringLiteral("pg0176")};
}

void TAbaOrientacaoDisciplina::Abre() {}
bool TAbaOrientacaoDisciplina::PreparaNovo()
{
    return true;
}
bool TAbaOrientacaoDisciplina::PreparaAlteracao()
{
    return true;
}
bool TAbaOrientacaoDisciplina::Consiste()
{
    return true;
}
bool TAbaOrientacaoDisciplina::PodeExcluir()
{
    return true;
}

} // namespace alunos
