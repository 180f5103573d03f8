#include "frame/dados.h"

#include "frame/sessao.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"

namespace frame {

namespace {
TDados* g_dados = nullptr;
}

TDados* Dados()
{
    return g_dados;
}
void setDados(TDados* dados)
{
    g_dados = dados;
}

TDados::TDados(QObject* parent) : QObject(parent), m_queryUtil(std::make_unique<db::QueryDataSet>())
{
    setObjectName(QStringLiteral("Dados"));
}

TDados::~TDados()
{
    if (g_dados == this)
        g_dados = nullptr;
}

void TDados::ExecutaSql(const QString& sql, bool execute)
{
    m_queryUtil->close();
    // The main connection exists only after the login.
    m_queryUtil->setDatabase(QSqlDatabase::database(QLatin1String(kConexaoPrincipal), false));
    m_queryUtil->setSql(sql);
    if (execute)
        db::exec(m_queryUtil->database(), sql);
    else
        m_queryUtil->open();
}

} // namespace frame
