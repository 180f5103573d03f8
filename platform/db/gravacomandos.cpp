/*
 * Keeps a chain of live recorders per thread: each constructor makes itself current and its
 * destructor restores the one before, so recorders must end in reverse order of creation.
 */
#include "platform/db/gravacomandos.h"

namespace db {

namespace {
thread_local GravaComandos* t_atual = nullptr;
}

GravaComandos::GravaComandos() : m_anterior(t_atual)
{
    t_atual = this;
}

GravaComandos::~GravaComandos()
{
    t_atual = m_anterior;
}

void GravaComandos::anota(const QString& sql, const QVariantMap& params)
{
    if (t_atual)
        t_atual->m_comandos.append({sql, params});
}

void GravaComandos::confirmou()
{
    if (t_atual && t_atual->m_aoConfirmar)
        t_atual->m_aoConfirmar();
}

} // namespace db
