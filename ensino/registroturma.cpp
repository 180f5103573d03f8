#include "ensino/registroturma.h"

#include "platform/db/sql.h"

namespace ensino {

int NrVagasOcupadas(const QSqlDatabase& db, const ChaveOferecimento& oferecimento)
{
    return db::selectValue(db,
                           QStringLiteral("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG H "
                                          "JOIN TIPORELACAO T ON T.TipoRelacao = H.TipoRelacao "
                                          "WHERE H.CodAtividadeEnsino = :Atividade "
                                          "AND H.PeriodoLetivoValidade = :Periodo "
                                          "AND H.CodTurma = :Turma AND T.IndicadorOcupaVaga = 'S'"),
                           {{QStringLiteral(":Atividade"), oferecimento.Turma.CodAtividadeEnsino},
                            {QStringLiteral(":Periodo"), oferecimento.PeriodoLetivoValidade},
                            {QStringLiteral(":Turma"), oferecimento.Turma.CodTurma}})
        .toInt();
}

QString CondicaoHorarioDoPeriodo()
{
    return QStringLiteral("H.PeriodoLetivoInicio <= :Periodo AND "
                          "(H.PeriodoLetivoFim IS NULL OR H.PeriodoLetivoFim >= :Periodo)");
}

} // namespace ensino
