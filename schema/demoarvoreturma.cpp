// Demonstration classes for the class selection tree: two classes of the
// first current activity of unit 200, with offerings in the last periods,
// one with a subtitle. Codes U and V are kept for them.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

using demo::u8;

// Picks one activity and walks a short list of offerings, writing for each a HISTORICOTURMA row
// and, the first time a class code turns up, the TURMA row it hangs on. The class is written first
// because the offering carries its activity, code and sequence number 1. Without a current
// activity in unit 200 nothing is inserted.
void insertDemoArvoreTurma(const QSqlDatabase& c)
{
    // Current means without a final period; among those the first by name is taken.
    const QVariant atividade = db::selectValue(
        c, QStringLiteral("SELECT CodAtividadeEnsino FROM ATIVIDADEENSINO WHERE CodOrgao = 200 "
                          "AND PeriodoLetivoFim IS NULL ORDER BY NomeAtividadeEnsino LIMIT 1"));
    if (!atividade.isValid())
        return;
    const struct
    {
        const char* codigo;
        // First period of the class, stored in TURMA. Only the first row of a code is used for it,
        // so rows with the same code should agree.
        int inicio;
        int periodo;
        const char* subtitulo;
    } ofertas[] = {{"U", 2024012, 2024012, nullptr},
                   {"U", 2024012, 2025012, "Métodos quantitativos"},
                   {"U", 2024012, 2026012, nullptr},
                   {"V", 2025022, 2025022, "Seminário avançado"}};
    for (const auto& o : ofertas) {
        // Class U appears three times but is inserted once: the second and third rows find it
        // here. Four offerings thus give two classes.
        const bool existe =
            db::selectValue(c,
                            QStringLiteral("SELECT COUNT(*) FROM TURMA WHERE "
                                           "CodAtividadeEnsino = :A AND CodTurma "
                                           "= :T"),
                            {{QStringLiteral("A"), atividade}, {QStringLiteral("T"), u8(o.codigo)}})
                .toInt() > 0;
        if (!existe)
            db::exec(c,
                     QStringLiteral("INSERT INTO TURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                    "PeriodoLetivoInicio, NrSemanas, IndicadorAgregacao, "
                                    "CodOcorrencia, IndicadorCargaHorariaCompleta) VALUES (:A, :T, "
                                    "1, :I, 18, 'N', '06', 'N')"),
                     {{QStringLiteral("A"), atividade},
                      {QStringLiteral("T"), u8(o.codigo)},
                      {QStringLiteral("I"), o.inicio}});
        // Runs for each row, also when the class was there already. An offering without a subtitle
        // is bound as a null string, so SubTitulo becomes NULL.
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, "
                                "NrSeqTurma, PeriodoLetivoValidade, NrVagasOferecidas, "
                                "VagasSuplementares, IndicadorCancelamento, "
                                "IndicadorOferOutrosProgs, IndicadorPeriodoEspecial, "
                                "IndicadorFechamentoTurma, IndicadorEAD, SubTitulo) VALUES (:A, "
                                ":T, 1, :P, 25, 0, 'N', 'N', 'N', 'N', 'N', :S)"),
                 {{QStringLiteral("A"), atividade},
                  {QStringLiteral("T"), u8(o.codigo)},
                  {QStringLiteral("P"), o.periodo},
                  {QStringLiteral("S"), o.subtitulo ? QVariant(u8(o.subtitulo))
                                                    : QVariant(QMetaType::fromType<QString>())}});
    }
}

} // namespace schema
