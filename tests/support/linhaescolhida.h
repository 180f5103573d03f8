#pragma once

// What a person does to the row chosen in a list, in the tests of a window
// that must keep that row current, showing what is stored, after reading its
// rows again.

#include <QString>

namespace testsupport {

enum class AtoNaLinha {
    Salva,                 // an edit saved
    SalvaRecusadaECancela, // refused over another desk's change, then Cancelar and a retry
    ExcluiRecusada,        // a delete refused over another desk's change, then a retry
    SumiuECancela,         // another desk deleted the row: the save refused, then Cancelar
};

struct CasoNaLinha
{
    const char* nome;
    AtoNaLinha ato;
};

inline constexpr CasoNaLinha kCasosNaLinha[] = {
    {"saved", AtoNaLinha::Salva},
    {"refused, then Cancelar", AtoNaLinha::SalvaRecusadaECancela},
    {"delete refused", AtoNaLinha::ExcluiRecusada},
    {"deleted there, then Cancelar", AtoNaLinha::SumiuECancela},
};

// What the window says of a chosen row another desk deleted.
inline QString linhaSumiu()
{
    return QString::fromUtf8("O registro escolhido não existe mais: foi excluído ou teve a chave "
                             "alterada por outro usuário.");
}

} // namespace testsupport
