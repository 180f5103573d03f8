/*
 * Shared helpers for the scholarship windows: grid columns, message boxes, date reading, data
 * sources and the rights criterion on units. The functions keep no state between calls.
 * CriterioDireitosOuRecusa builds on CriterioDireitos and turns its missing result into a box and
 * a db::Abort, so a caller that gets a value back can use it as it is.
 */
#include "bolsas/comunsbolsas.h"

#include "frame/contexto.h"
#include "frame/dados.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/ui/datasource.h"
#include "platform/ui/messages.h"
#include "platform/ui/opener.h"

#include <QDate>
#include <QDateTime>
#include <QUrl>

namespace bolsas {

void MostraColunas(db::DataSet& lista,
                   std::initializer_list<std::pair<const char*, const char*>> colunas)
{
    // Hiding every field first keeps a column added to the statement later out of the grid until
    // the caller names it.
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

void AbreEnderecoWeb(const QString& texto)
{
    const QString endereco = texto.trimmed();
    if (endereco.isEmpty())
        return;
    // Only web pages: a typed file or program address is never opened.
    const QUrl url = QUrl::fromUserInput(endereco);
    // A bare host name gets http from fromUserInput and passes, while a local path becomes a file
    // address and is refused. The host test also stops an http address that names no site.
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (esquema != QLatin1String("http") && esquema != QLatin1String("https"))) {
        ui::msg().plain(QStringLiteral("Só é possível abrir endereços da web (http ou https)."));
        return;
    }
    ui::Opener::instance().openUrl(url);
}

QDate DataDoCampo(const db::Field& campo)
{
    return campo.isNull() ? QDate() : campo.asDate();
}

QDate DataAntigaDoCampo(const db::Field& campo)
{
    return db::Dialect::toDate(campo.oldValue());
}

QString DataTexto(const QVariant& data)
{
    const QDate d =
        data.typeId() == QMetaType::QDateTime ? data.toDateTime().date() : data.toDate();
    // An invalid date, such as a null value gives, comes out as an empty text.
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

std::optional<QString> CriterioDireitos(const frame::Usuario& usuario, const QSqlDatabase& database,
                                        const QString& coluna, const QString& aplicacao)
{
    // An empty criterion restricts nothing and is still a result; only nullopt means the user has
    // no unit.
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
        // The throw keeps the caller from going on without a criterion; the user has already been
        // told why.
        throw db::Abort();
    }
    return *criterio;
}

ui::DataSource* FonteDaJanela(db::DataSet& dataSet, const char* nome, QObject* janela)
{
    auto* fonte = new ui::DataSource(&dataSet, janela);
    fonte->setObjectName(QLatin1String(nome));
    fonte->setAutoEdit(false);
    return fonte;
}

bool TemPendencias(const QWidget* janela)
{
    for (ui::DataSource* fonte : ui::DataSource::under(janela)) {
        const db::DataSet* ds = fonte->dataSet();
        // A row still being typed has not reached the cache, so the edit states are tested as well
        // as updatesPending.
        if (ds && (ds->state() == db::DataSetState::Edit ||
                   ds->state() == db::DataSetState::Insert || ds->updatesPending()))
            return true;
    }
    return false;
}

} // namespace bolsas
