#include "frame/releitura.h"

#include "frame/verificaerro.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/messages.h"

#include <algorithm>
#include <optional>

namespace frame {

LinhaEscolhida::LinhaEscolhida(db::DataSet& dataSet, const QString& chave) : m_dataSet(dataSet)
{
    const QStringList campos =
        chave.isEmpty() ? dataSet.rowKeyFields() : db::DataSet::splitNames(chave);
    if (!dataSet.isActive() || dataSet.isEmpty() || campos.isEmpty())
        return;
    // A key the dataset does not read cannot find the row: the place is kept.
    for (const QString& campo : campos)
        if (!dataSet.hasField(campo))
            return;
    m_campos = campos.join(QLatin1Char(';'));
    for (const QString& campo : campos)
        m_valores.append(dataSet.field(campo).value());
    m_posicao = dataSet.recNo();
}

bool LinhaEscolhida::Volta()
{
    return volta(true);
}

bool LinhaEscolhida::VoltaSemAviso()
{
    return volta(false);
}

bool LinhaEscolhida::volta(bool avisa)
{
    db::DataSet& ds = m_dataSet;
    if (m_valores.isEmpty() || !ds.isActive())
        return true;
    if (ds.locate(m_campos, m_valores))
        return true;
    // The nearest: the place it had, or the last row when the list is shorter.
    if (!ds.isEmpty())
        ds.setRecNo(std::min(m_posicao, ds.recordCount()));
    if (avisa)
        AvisaLinhaSumiu();
    return false;
}

bool ReleNaLinha(db::DataSet& dataSet, const std::function<void()>& le, const QString& chave)
{
    LinhaEscolhida linha(dataSet, chave);
    if (le)
        le();
    else if (dataSet.isActive())
        dataSet.refresh();
    return linha.Volta();
}

namespace {

// While a refusal's rows are read again: the refusal just shown says the row
// was changed or deleted by another desk, and is not said twice.
int g_recusaDita = 0;

} // namespace

void AvisaLinhaSumiu()
{
    if (g_recusaDita > 0)
        return;
    ui::msg().information(QStringLiteral("O registro escolhido não existe mais: foi excluído ou "
                                         "teve a chave alterada por outro usuário."));
}

namespace {

void releAposRecusa(const std::optional<db::UpdateKind>& ato, const std::function<void()>& executa,
                    const std::function<void()>& rele)
{
    try {
        executa();
        return;
    } catch (const db::DbError& e) {
        if (e.kind() != db::DbError::Kind::NoRowAffected)
            throw;
        VerificaErro(ato ? RecusaPeloAto(e, *ato) : e);
    }
    ReleAposRecusaDita(rele);
    throw db::Abort();
}

} // namespace

void ReleAposRecusa(db::UpdateKind ato, const std::function<void()>& executa,
                    const std::function<void()>& rele)
{
    releAposRecusa(ato, executa, rele);
}

void ReleAposRecusa(const std::function<void()>& executa, const std::function<void()>& rele)
{
    releAposRecusa(std::nullopt, executa, rele);
}

void ReleAposRecusaDita(const std::function<void()>& rele)
{
    ++g_recusaDita;
    try {
        rele();
    } catch (...) {
        --g_recusaDita;
        throw;
    }
    --g_recusaDita;
}

} // namespace frame
