#include "alunos/abahistoricodisciplina.h"

namespace alunos {

TAbaHistoricoDisciplina::TAbaHistoricoDisciplina(const frame::Contexto& contexto,
                                                 TipoAlunoDisciplina tipo, QWidget* parent)
    : TAbaMatriculaDisciplina(tipo, parent), m_contexto(contexto)
{
    setObjectName(QStringLiteral("TAbaHistoricoDisciplina"));
}

TAbaHistoricoDisciplina::~TAbaHistoricoDisciplina() = default;

void TAbaHistoricoDisciplina::MostraMatricula(const MatriculaDisciplina& matricula,
                                              frame::EstadoForm estado,
                                              const frame::Direitos& direitos)
{
    TAbaMatriculaDisciplina::MostraMatricula(matricula, estado, direitos);
}

frame::ParteRegistro TAbaHistoricoDisciplina::Parte(QWidget* pagina)
{
    return {.pagina = pagina,
            .dataSet = &QueryHistorico,
            .codigo = Tipo() == TipoAlunoDisciplina::Especial       ? QStringLiteral("pg0111")
                      : Tipo() == TipoAlunoDisciplina::PosDoutorado ? QStringLiteral("pg0236")
                                                                    : QStringLiteral("pg0197")};
}

void TAbaHistoricoDisciplina::Abre() {}
bool TAbaHistoricoDisciplina::PreparaNovo()
{
    return true;
}
bool TAbaHistoricoDisciplina::PreparaAlteracao()
{
    return true;
}
bool TAbaHistoricoDisciplina::Consiste()
{
    return true;
}
bool TAbaHistoricoDisciplina::PodeExcluir()
{
    return true;
}

} // namespace alunos
