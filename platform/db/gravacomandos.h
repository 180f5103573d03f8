#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace db {

struct ComandoGravado
{
    QString sql;
    QVariantMap params;
};

// While alive, notes every statement this thread's reads run (the dataset
// readers and db::select, db::exec and their kin), with its values, so a
// measurement can run a window's very statements again by a bare query.
// Nests: the innermost recorder alone receives.
class GravaComandos
{
public:
    GravaComandos();
    ~GravaComandos();
    GravaComandos(const GravaComandos&) = delete;
    GravaComandos& operator=(const GravaComandos&) = delete;

    const QList<ComandoGravado>& comandos() const { return m_comandos; }
    void limpa() { m_comandos.clear(); }

    // Called by the layer before a statement runs; nothing when no recorder
    // is alive.
    static void anota(const QString& sql, const QVariantMap& params);

    // Called when a transaction of this thread has committed: a measurement
    // ends a save there, before the window shows its new state.
    void aoConfirmar(std::function<void()> aviso) { m_aoConfirmar = std::move(aviso); }
    static void confirmou();

private:
    QList<ComandoGravado> m_comandos;
    std::function<void()> m_aoConfirmar;
    GravaComandos* m_anterior;
};

} // namespace db
