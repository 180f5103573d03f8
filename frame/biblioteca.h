#pragma once

// Whether a person owes the university library: the library's debt service
// answers a person code with a text whose first three characters are "Sim"
// when there is a debt.

#include "platform/net/tcpexchange.h"

#include <QtGlobal>
#include <optional>

namespace frame {

// [Biblioteca] of the settings file, handed over at start-up.
struct BibliotecaConfig
{
    QString host;
    int porta = 5959;
    int tempoLimiteMs = 5000; // connecting, sending and the answer together
    QString catalogo;         // the catalogue's web address (http or https)
};

void ConfiguraBiblioteca(const BibliotecaConfig& config);
const BibliotecaConfig& ConfiguracaoBiblioteca();

enum class ModoConsulta {
    Protegido,   // a failed exchange reads as "no debt", silently
    Desprotegido // a failed exchange throws net::TcpError
};

// Sends only the code's decimal digits and "$", and reads at most a few
// bytes of the answer within the configured bound. A negative code is
// refused as a failed exchange.
bool LibraryDebtCheck(qlonglong codPessoa, ModoConsulta modo);

// While one lives, the checks it covers share one bound: once an exchange has
// failed, each later check counts as that same failed exchange of its mode
// without asking the library again, so that a batch of printouts waits for a
// library that does not answer once, not once per person. Lives on the
// thread of the checks, inside one batch; a nested one starts afresh.
class LoteBiblioteca
{
public:
    LoteBiblioteca();
    ~LoteBiblioteca();
    LoteBiblioteca(const LoteBiblioteca&) = delete;
    LoteBiblioteca& operator=(const LoteBiblioteca&) = delete;

private:
    friend bool LibraryDebtCheck(qlonglong codPessoa, ModoConsulta modo);
    LoteBiblioteca* m_anterior;
    std::optional<net::TcpError> m_falha;
};

} // namespace frame
