/*
 * Builds the SQL text that limits a statement to the units the user holds rights on, and runs a
 * few direct queries on the same table. aplicacaoOuGerencia holds the shared test, which the
 * exists, join and subselect forms wrap around a unit column. Application arguments are inserted
 * as they come, so they must already be a parameter name or a literal made by aplicacaoSql. An
 * alias must differ from the one qualifying colunaOrgao, or the inner table would hide the outer
 * one.
 */
#include "frame/clausuladireitos.h"

#include "components/diplomalegal/compdiplomalegal.h"
#include "frame/direitos.h"
#include "platform/db/sql.h"

#include <QVariant>

namespace frame {

namespace {

QString gerenciaSql()
{
    return aplicacaoSql(QLatin1String(kGerencia));
}

// An empty alias gives the bare column, which orgaosComDireito needs because its select names the
// table without an alias.
QString coluna(const QString& alias)
{
    return alias.isEmpty() ? QStringLiteral("Aplicacao") : alias + QStringLiteral(".Aplicacao");
}

} // namespace

QString aplicacaoSql(const QString& codigo)
{
    // The copy is needed because replace edits in place. Quotes are doubled, so a'b becomes
    // 'a''b'.
    QString texto = codigo;
    return QLatin1Char('\'') + texto.replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

QString aplicacaoOuGerencia(const QString& alias, const QString& aplicacao)
{
    return aplicacaoOuGerencia(alias, QStringList{aplicacao});
}

// The outer parentheses matter: the callers put this text after "CodOrgao = ... and", and "and"
// binds tighter than "or". Without them a "gerencia" row on one unit would admit the others too.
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
    return existeDireitoNoOrgao(colunaOrgao, QStringList{aplicacao}, alias);
}

QString existeDireitoNoOrgao(const QString& colunaOrgao, const QStringList& aplicacoes,
                             const QString& alias)
{
    return QStringLiteral("exists (select 1 from DIREITOSORGAOPG %1 where %1.CodOrgao = %2 and %3)")
        .arg(alias, colunaOrgao, aplicacaoOuGerencia(alias, aplicacoes));
}

// A unit with both a row for the code and a "gerencia" row comes out twice; the exists form does
// not multiply rows.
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
    // The first arm does not mention colunaOrgao, so a single "gerencia" row makes the test true
    // for each row of the outer statement.
    return QStringLiteral("exists (select 1 from DIREITOSORGAOPG %1 where %1.Aplicacao = %2 or "
                          "(%3 = %1.CodOrgao and %1.Aplicacao = %4))")
        .arg(alias, gerenciaSql(), colunaOrgao, aplicacao);
}

QString existeAlgumDireitoNoOrgao(const QString& colunaOrgao, const QString& alias)
{
    return QStringLiteral("exists (select 1 from DIREITOSORGAOPG %1 where %1.CodOrgao = %2)")
        .arg(alias, colunaOrgao);
}

QString existeDireitoDaAplicacao(const QStringList& colunasOrgao, const QString& aplicacao,
                                 const QString& alias)
{
    QStringList orgaos;
    for (const QString& c : colunasOrgao)
        orgaos << QStringLiteral("%1.CodOrgao = %2").arg(alias, c);
    return QStringLiteral("exists (select 1 from DIREITOSORGAOPG %1 where (%2) and %3 = %4)")
        .arg(alias, orgaos.join(QStringLiteral(" or ")), coluna(alias), aplicacao);
}

bool temDireitoGerencia(const QSqlDatabase& database)
{
    return db::selectValue(database,
                           QStringLiteral("SELECT COUNT(*) FROM DIREITOSORGAOPG "
                                          "WHERE Aplicacao = :Aplicacao"),
                           {{QStringLiteral("Aplicacao"), QLatin1String(kGerencia)}})
               .toLongLong() > 0;
}

bool temAlgumDireitoNoOrgao(const QSqlDatabase& database, qlonglong orgao)
{
    return db::selectValue(
               database, QStringLiteral("SELECT COUNT(*) FROM DIREITOSORGAOPG WHERE CodOrgao = :O"),
               {{QStringLiteral("O"), orgao}})
               .toLongLong() > 0;
}

qlonglong primeiroOrgaoComDireito(const QSqlDatabase& database)
{
    // There is no "order by": with several rows, which unit comes first is up to the database.
    return db::selectValue(database, QStringLiteral("SELECT CodOrgao FROM DIREITOSORGAOPG"))
        .toLongLong();
}

void restringeEmissorAosOrgaos(diplomalegal::TCompDipLegal& diploma, bool escopoTotal)
{
    if (escopoTotal) {
        diploma.setORGAOSQLRestricao({});
        diploma.setDefault_OrgaoEmissor(1);
    } else {
        // PG is the program's alias in the instrument's issuing-unit search.
        diploma.setORGAOSQLRestricao(existeAlgumDireitoNoOrgao(QStringLiteral("PG.CodOrgao")));
    }
}

} // namespace frame
