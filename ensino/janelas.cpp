#include "ensino/janelas.h"

#include "ensino/formunidepdistur.h"
#include "ensino/pesquisaatividade.h"
#include "frame/formprincipal.h"

namespace ensino {

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    // Every activity, those still active, those ended.
    const std::pair<const char*, QString> acoes[] = {
        {"ActionAtividadeEnsino", QString()},
        {"ActionAtivEnsinoAtivas", QStringLiteral(" AND AE.PeriodoLetivoFim IS NULL")},
        {"ActionAtivEnsinoNaoAtivas", QStringLiteral(" AND AE.PeriodoLetivoFim IS NOT NULL")}};
    for (const auto& [acao, condicao] : acoes)
        principal.LigaAcao(QLatin1String(acao),
                           [&principal, condicao] { AcaoAtividadeEnsino(principal, condicao); });
    // The class selection tree, the way into the classes.
    principal.LigaAcao(QStringLiteral("ActionTurma"), principal.AbreJanela<TFormUniDepDisTur>());
}

} // namespace ensino
