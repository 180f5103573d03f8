/*
 * Asks the library's service over TCP whether a person has a debt, using one settings object kept
 * for the whole process. Until ConfiguraBiblioteca stores the installation's values, checks run on
 * the struct's defaults.
 */
#include "frame/biblioteca.h"

namespace frame {

namespace {

BibliotecaConfig& configBiblioteca()
{
    static BibliotecaConfig c;
    return c;
}

// Only the first three characters count; more is never read.
constexpr qsizetype kResposta = 3;

bool consulta(qlonglong codPessoa)
{
    const BibliotecaConfig& c = configBiblioteca();
    // Person 123 is asked about as "123$".
    const QByteArray pedido = QByteArray::number(codPessoa) + '$';
    const QByteArray resposta =
        net::exchange({c.servidor, c.porta, c.tempoLimiteMs}, pedido, kResposta, kResposta);
    // The comparison is case-sensitive: an answer that does not begin with exactly "Sim" means no
    // debt.
    return resposta.startsWith("Sim");
}

} // namespace

void ConfiguraBiblioteca(const BibliotecaConfig& c)
{
    configBiblioteca() = c;
}

const BibliotecaConfig& ConfiguracaoBiblioteca()
{
    return configBiblioteca();
}

bool LibraryDebtCheck(qlonglong codPessoa, ModoConsulta modo, LoteBiblioteca* lote)
{
    try {
        // Thrown outside the inner try, so a negative code follows the mode but is not remembered
        // in the batch.
        if (codPessoa < 0)
            throw net::TcpError(net::TcpError::Kind::Socket,
                                QStringLiteral("Código de pessoa inválido para a biblioteca."));
        if (lote && lote->m_falha)
            throw *lote->m_falha;
        try {
            return consulta(codPessoa);
        } catch (const net::TcpError& e) {
            // The exchange failed: the batch's later checks do not ask again.
            if (lote)
                lote->m_falha = e;
            throw;
        }
    } catch (const net::TcpError&) {
        if (modo == ModoConsulta::Desprotegido)
            throw;
        return false;
    }
}

} // namespace frame
