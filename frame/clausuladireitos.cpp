#include "frame/clausuladireitos.h"

#include "frame/direitos.h"
#include "platform/db/sql.h"

#include <QVariant>

namespace frame {

namespace {

QString gerenciaSql()
{
    return aplicacaoSql(QLatin1String(kGerencia));
}

QString coluna(const QString& alias)
{
    return alias.isEmpty() ? QStringLiteral("Aplicacao") : alias + QStringLiteral(".Aplicacao");
}

} // namespace

QString aplicacaoSql(const QString& codigo)
{
    QString texto = codigo;
    return QLatin1Char('\'') + texto.replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

QString aplicacaoOuGerencia(const QString& alias, const QString& aplicacao)
{
    return aplicacaoOuGerencia(alias, QStringList{aplicacao});
}

QString aplicacaoOuGerencia(const QString& alias, const QStringList& aplicacoes)
{
    const QString c = coluna(alias);
    if (aplicacoes.isEmpty())
        return QStringLiteral("(%1 = %2)").arg(c, gerenciaSql());
    if (aplicacoes.size() == 1)
        return QStringLiteral("(%1 = %2 or %1 = %3)").arg(c, aplicacoes.first(), gerenciaSql());
    return QStringLiteral("(%1 in (%2) or %1 = %3)")
        .arg(c, aplicacoes.join(QStringLiteral(", ")), gerenciaSql());
}

QString existeDireitoNoOrgao(const QString& colunaOrgao, const QString& aplicacao,
                             const QString& alias)
{
    return QStringLiteral("exists (select 1 from DIREITOSORGAOPG %1 where %1.CodOrgao = %2 and %3)")
        .arg(alias, colunaOrgao, aplicacaoOuGerencia(alias, aplicacao));
}

QString juncaoDireitoNoOrgao(const QString& colunaOrgao, const QString& aplicacao,
                             const QString& alias)
{
    return QStringLiteral("join DIREITOSORGAOPG %1 on %1.CodOrgao = %2 and %3")
        .arg(alias, colunaOrgao, aplicacaoOuGerencia(alias, aplicacao));
}

QString orgaosComDireito(const QString& aplicacao)
{
    return QStringLiteral("select CodOrgao from DIREITOSORGAOPG where %1")
        .arg(aplicacaoOuGerencia(QString(), aplicacao));
}

QString existeDireitoOuGerenciaGeral(const QString& colunaOrgao, const QString& aplicacao,
                                     const QString& alias)
{
    return QStringLiteral("exists (select 1 from DIREITOSORGAOPG %1 where %1.Aplicacao = %2 or "
                          "(%3 = %1.CodOrgao and %1.Aplicacao = %4))")
        .arg(alias, gerenciaSql(), colunaOrgao, aplicacao);
}

bool temDireitoGerencia(const QSqlDatabase& database)
{
    return db::selectValue(database,
                           QStringLiteral("SELECT COUNT(*) FROM DIREITOSORGAOPG "
                                          "WHERE Aplicacao = :Aplicacao"),
                           {{QStringLiteral("Aplicacao"), QLatin1String(kGerencia)}})
               .toLongLong() > 0;
}

} // namespace frame
