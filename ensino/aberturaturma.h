#pragma once

// How the class selection tree opens the class window. The class window
// registers these; until it does, the tree's buttons that would open it are
// disabled.

#include <QString>
#include <functional>
#include <utility>

namespace ensino {

struct AberturaTurma
{
    // The class on its offering tab, on the offering of the period code
    // `oferecimento`; 0 leaves the newest.
    std::function<void(qlonglong atividade, const QString& turma, qlonglong oferecimento)>
        Oferecimento;
    // A new class of the activity: the class window shows `turma` (the
    // activity's greatest code, or "A" when it has none) on the class tab
    // and starts a new class, whose code it proposes.
    std::function<void(qlonglong atividade, const QString& turma)> NovaTurma;
    // A new offering of the class, on the offering tab.
    std::function<void(qlonglong atividade, const QString& turma)> NovoOferecimento;
};

inline AberturaTurma& AberturaTurmaRegistrada()
{
    static AberturaTurma abertura;
    return abertura;
}

inline void RegistraAberturaTurma(AberturaTurma abertura)
{
    AberturaTurmaRegistrada() = std::move(abertura);
}

} // namespace ensino
