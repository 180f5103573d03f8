#include "bolsas/comunsbolsas.h"

#include "frame/contexto.h"
#include "frame/dados.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/messages.h"

#include <QDate>
#include <QDateTime>

namespace bolsas {

void MostraColunas(db::DataSet& lista,
                   std::initializer_list<std::pair<const char*, const char*>> colunas)
{
    for (int i = 0; i < lista.fieldCount(); ++i)
        lista.field(i).setVisible(false);
    for (const auto& [nome, titulo] : colunas) {
        const db::Field f = lista.field(QString::fromLatin1(nome));
        f.setVisible(true);
        f.setDisplayLabel(QString::fromUtf8(titulo));
        if (f.def().type == db::FieldType::DateTime || f.def().type == db::FieldType::Date)
            f.setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    }
}

void Aviso(const QString& texto)
{
    ui::msg().error(texto, QStringLiteral("Aviso"));
}

void OperacaoCompletada()
{
    ui::msg().information(QStringLiteral("Operação completada!"), QStringLiteral("Aviso"));
}

QString DataTexto(const QVariant& data)
{
    const QDate d =
        data.typeId() == QMetaType::QDateTime ? data.toDateTime().date() : data.toDate();
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

std::optional<QString> CriterioDireitos(const frame::Usuario& usuario, const QSqlDatabase& database,
                                        const QString& coluna, const QString& aplicacao)
{
    if (usuario.EscopoTotal)
        return QString();
    frame::TDados dados;
    dados.setConnectionName(database.connectionName());
    QString filtro;
    if (!dados.FiltroDireitosOrgao(&filtro, coluna, aplicacao, false))
        return std::nullopt;
    return filtro;
}

QString CriterioDireitosOuRecusa(const frame::Usuario& usuario, const QSqlDatabase& database,
                                 const QString& coluna, const QString& aplicacao)
{
    const std::optional<QString> criterio = CriterioDireitos(usuario, database, coluna, aplicacao);
    if (!criterio) {
        ui::msg().error(QStringLiteral("Você não tem direitos sobre Órgãos!"),
                        QStringLiteral("Sem direitos"));
        throw db::Abort();
    }
    return *criterio;
}

} // namespace bolsas
