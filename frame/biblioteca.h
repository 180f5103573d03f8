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
    QString servidor; // the service's address (name or IPv4)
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

class LoteBiblioteca;

// Sends only the code's decimal digits and "$", and reads at most a few
// bytes of the answer within the configured bound. A negative code is
// refused as a failed exchange. A check of a batch (`lote`) shares its bound.
bool LibraryDebtCheck(qlonglong codPessoa, ModoConsulta modo, LoteBiblioteca* lote = nullptr);

// The checks of one batch of printouts share one bound: once an exchange has
// failed, each later check of the batch counts as that same failed exchange
// of its mode without asking the library again, so that a batch waits for a
// library that does not answer once, not once per person. The batch is
// handed to each of its checks; nothing outside it is affected.
class LoteBiblioteca
{
public:
    LoteBiblioteca() = default;
    LoteBiblioteca(const LoteBiblioteca&) = delete;
    LoteBiblioteca& operator=(const LoteBiblioteca&) = delete;

private:
    friend bool LibraryDebtCheck(qlonglong codPessoa, ModoConsulta modo, LoteBiblioteca* lote);
    std::optional<net::TcpError> m_falha;
};

} // namespace frame
