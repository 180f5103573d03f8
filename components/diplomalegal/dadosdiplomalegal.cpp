#include "components/diplomalegal/dadosdiplomalegal.h"

#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "platform/util/validationerror.h"

namespace diplomalegal {

namespace {

QVariant data(const QDateTime& valor)
{
    // A zero date of the record is no date at all.
    if (!valor.isValid() || valor.date().year() <= 1899)
        return QVariant(QMetaType(QMetaType::QDate));
    return valor.date();
}

QVariant contagem(qlonglong valor)
{
    return valor == 0 ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(valor);
}

QVariant texto(const QString& valor)
{
    return valor.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(valor);
}

QDateTime comoDataHora(const db::Field& f)
{
    return f.isNull() ? QDateTime() : QDateTime(f.asDate(), QTime(0, 0));
}

db::Params valoresDiploma(const TValoresDipLegal& v, const QString& chave)
{
    return {{QStringLiteral("Chave"), chave},
            {QStringLiteral("Tipo"), v.TipoDiplomaLegal},
            {QStringLiteral("Identificacao"), texto(v.IdentificacaoDocumento)},
            {QStringLiteral("Assunto"), texto(v.AssuntoDiplomaLegal)},
            {QStringLiteral("Texto"), texto(v.TextoEstendido)},
            {QStringLiteral("Orgao"), v.OrgaoEmissor},
            {QStringLiteral("Emissao"), data(v.DataEmissao)},
            {QStringLiteral("Publicacao"), data(v.DataPublicacao)},
            {QStringLiteral("Vigencia"), data(v.DataVigencia)},
            {QStringLiteral("Efeito"), data(v.DataEfeitoFinanceiro)}};
}

db::Params valoresLicenca(const TValoresDipLegalLicencaPremio& v, const QString& chave)
{
    return {{QStringLiteral("Chave"), chave},
            {QStringLiteral("Dias"), contagem(v.LP_NrDiasAdquiridos)},
            {QStringLiteral("Inicio"), data(v.LP_DataInicioAquisicao)},
            {QStringLiteral("Fim"), data(v.LP_DataFimAquisicao)},
            {QStringLiteral("Abono"), contagem(v.LP_NrDiasUsadosAbonoPermanencia)}};
}

const QString kInsereLicenca =
    QStringLiteral("INSERT INTO ADMINI.DIPLOMALEGALLICENCAPREMIO (DiplomaLegal, NrDiasAdquiridos, "
                   "DataInicioAquisicao, DataFimAquisicao, NrDiasUsadosAbonoPermanencia) "
                   "VALUES (:Chave, :Dias, :Inicio, :Fim, :Abono)");

void insere(const QSqlDatabase& database, const TValoresDipLegalLicencaPremio& v,
            const QString& chave)
{
    db::exec(database,
             QStringLiteral("INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, TipoDiplomaLegal, "
                            "IdentificacaoDocumento, AssuntoDiplomaLegal, TextoEstendido, "
                            "OrgaoEmissor, DataEmissao, DataPublicacao, DataVigencia, "
                            "DataEfeitoFinanceiro) VALUES (:Chave, :Tipo, :Identificacao, "
                            ":Assunto, :Texto, :Orgao, :Emissao, :Publicacao, :Vigencia, :Efeito)"),
             valoresDiploma(v, chave));
    if (v.TipoDiplomaLegal == kTipoLicencaPremio)
        db::exec(database, kInsereLicenca, valoresLicenca(v, chave));
}

// The values a save binds, a null text as an empty one: what tells an edit
// from the values read.
QVariantList comparaveis(const TValoresDipLegalLicencaPremio& v)
{
    db::Params p = valoresDiploma(v, QString());
    if (v.TipoDiplomaLegal == kTipoLicencaPremio)
        p.insert(valoresLicenca(v, QString()));
    QVariantList r;
    for (const QVariant& valor : std::as_const(p))
        r.append(valor.typeId() == QMetaType::QString && valor.isNull() ? QVariant(QString())
                                                                        : valor);
    return r;
}

// The instrument with its organ's name and its premium-leave data, as stored.
const QString kSqlLido =
    QStringLiteral("SELECT DI.*, OG.NomeOrgao, OG.CodOrgao, "
                   "DILP.DiplomaLegal AS LP_DiplomaLegal, "
                   "DILP.NrDiasAdquiridos AS LP_NrDiasAdquiridos, "
                   "DILP.DataInicioAquisicao AS LP_DataInicioAquisicao, "
                   "DILP.DataFimAquisicao AS LP_DataFimAquisicao, "
                   "DILP.NrDiasUsadosAbonoPermanencia AS LP_NrDiasUsadosAbono "
                   "FROM ADMINI.DIPLOMALEGAL DI "
                   "INNER JOIN ADMINI.ORGAO OG ON (DI.OrgaoEmissor = OG.CodOrgao) "
                   "LEFT OUTER JOIN ADMINI.DIPLOMALEGALLICENCAPREMIO DILP "
                   "ON (DILP.DiplomaLegal = DI.DiplomaLegal) "
                   "WHERE DI.DiplomaLegal = :Chave");

} // namespace

// The row read, kept for the save that writes the instrument back.
class DiplomaLegalLido
{
public:
    explicit DiplomaLegalLido(const QSqlDatabase& database) : linha(database, kSqlLido) {}
    db::QueryDataSet linha;
};

namespace {

// The values of the instrument read; none when it was not found.
std::optional<TValoresDipLegalLicencaPremio> valoresDe(db::DataSet& rs)
{
    if (rs.isEmpty())
        return std::nullopt;
    const auto f = [&](const char* nome) { return rs.field(QString::fromLatin1(nome)); };
    TValoresDipLegalLicencaPremio v;
    v.DiplomaLegal = f("DiplomaLegal").asString();
    v.AssuntoDiplomaLegal = f("AssuntoDiplomaLegal").asString();
    v.TextoEstendido = f("TextoEstendido").asString();
    v.OrgaoEmissor = f("CodOrgao").asInteger();
    v.NomeOrgao = f("NomeOrgao").asString();
    v.DataEmissao = comoDataHora(f("DataEmissao"));
    v.DataPublicacao = comoDataHora(f("DataPublicacao"));
    v.DataVigencia = comoDataHora(f("DataVigencia"));
    v.DataEfeitoFinanceiro = comoDataHora(f("DataEfeitoFinanceiro"));
    v.IdentificacaoDocumento = f("IdentificacaoDocumento").asString();
    v.TipoDiplomaLegal = f("TipoDiplomaLegal").asInteger();
    v.LP_NrDiasAdquiridos = f("LP_NrDiasAdquiridos").asInteger();
    v.LP_DataInicioAquisicao = comoDataHora(f("LP_DataInicioAquisicao"));
    v.LP_DataFimAquisicao = comoDataHora(f("LP_DataFimAquisicao"));
    v.LP_NrDiasUsadosAbonoPermanencia = f("LP_NrDiasUsadosAbono").asInteger();
    return v;
}

// The instrument written back, each row only while it is as read: another
// desk's change or delete since is refused, not written over nor taken for
// saved. Nothing is written (false) when no value changed.
bool atualiza(const QSqlDatabase& database, const TValoresDipLegalLicencaPremio& v,
              const QString& chave)
{
    db::DataSet* lido = v.Lido ? &v.Lido->linha : nullptr;
    if (!lido || lido->isEmpty() || lido->field(QStringLiteral("DiplomaLegal")).asString() != chave)
        throw util::ValidationError(
            QStringLiteral("O diploma legal %1 não foi lido antes de ser gravado.").arg(chave));
    std::optional<TValoresDipLegalLicencaPremio> comoLido = valoresDe(*lido);
    if (comoLido && comparaveis(*comoLido) == comparaveis(v))
        return false;
    const db::RowAsRead diploma =
        lido->rowAsRead(QStringLiteral("ADMINI.DIPLOMALEGAL"), {QStringLiteral("DiplomaLegal")});
    db::Params p = diploma.params;
    p.insert(valoresDiploma(v, chave));
    p.remove(QStringLiteral("Chave"));
    db::execOneRow(database,
                   QStringLiteral("UPDATE ADMINI.DIPLOMALEGAL SET TipoDiplomaLegal = :Tipo, "
                                  "IdentificacaoDocumento = :Identificacao, "
                                  "AssuntoDiplomaLegal = :Assunto, TextoEstendido = :Texto, "
                                  "OrgaoEmissor = :Orgao, DataEmissao = :Emissao, "
                                  "DataPublicacao = :Publicacao, DataVigencia = :Vigencia, "
                                  "DataEfeitoFinanceiro = :Efeito WHERE ") +
                       diploma.asRead,
                   p);
    if (v.TipoDiplomaLegal != kTipoLicencaPremio)
        return true;
    // None read: inserted, and refused as a duplicate when another desk
    // wrote one since.
    if (lido->field(QStringLiteral("LP_DiplomaLegal")).isNull()) {
        db::exec(database, kInsereLicenca, valoresLicenca(v, chave));
        return true;
    }
    const db::RowAsRead licenca = lido->rowAsRead(
        QStringLiteral("ADMINI.DIPLOMALEGALLICENCAPREMIO"), {QStringLiteral("LP_DiplomaLegal")});
    p = licenca.params;
    p.insert(valoresLicenca(v, chave));
    p.remove(QStringLiteral("Chave"));
    db::execOneRow(database,
                   QStringLiteral("UPDATE ADMINI.DIPLOMALEGALLICENCAPREMIO SET NrDiasAdquiridos = "
                                  ":Dias, DataInicioAquisicao = :Inicio, DataFimAquisicao = :Fim, "
                                  "NrDiasUsadosAbonoPermanencia = :Abono WHERE ") +
                       licenca.asRead,
                   p);
    return true;
}

} // namespace

QString NovaChaveDiplomaLegal(const QSqlDatabase& database, const QString& codSistema, bool somaUm)
{
    if (codSistema.size() != 2)
        throw util::ValidationError(QStringLiteral("CodSistema deve ter exatamente 2 caracteres"));
    const db::Dialect d = db::Dialect::of(database);
    const QVariant maior =
        db::selectValue(database,
                        QStringLiteral("SELECT MAX(DiplomaLegal) FROM ADMINI.DIPLOMALEGAL WHERE ") +
                            d.like(QStringLiteral("DiplomaLegal"), QStringLiteral(":Padrao")),
                        {{QStringLiteral("Padrao"), codSistema + QLatin1Char('%')}});
    qlonglong numero = 0;
    if (maior.isValid() && !maior.toString().trimmed().isEmpty())
        numero = maior.toString().mid(2, 8).toLongLong();
    if (somaUm)
        ++numero;
    return codSistema + QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0'));
}

QString InsereComChaveNova(const QSqlDatabase& database, const QString& codSistema,
                           const std::function<void(const QString& chave)>& insereLinhas)
{
    QString chave;
    // The retry runs under a savepoint of its own, so that it also works
    // inside a caller's transaction.
    db::save(database, [&] {
        for (int tentativa = 0;; ++tentativa) {
            db::Savepoint sp(database);
            chave = NovaChaveDiplomaLegal(database, codSistema, true);
            try {
                insereLinhas(chave);
                sp.release();
                return;
            } catch (const db::DbError& e) {
                // Another user committed the same key: read the largest again.
                if (e.kind() != db::DbError::Kind::DuplicateKey || tentativa > 0)
                    throw;
                sp.rollback();
            }
        }
    });
    return chave;
}

bool RegistroVazio(const TValoresDipLegal& v)
{
    return v.DiplomaLegal.trimmed().isEmpty() && v.TipoDiplomaLegal == 0 &&
           v.IdentificacaoDocumento.trimmed().isEmpty() &&
           v.AssuntoDiplomaLegal.trimmed().isEmpty() && v.OrgaoEmissor == 0;
}

QString GravaDiplomaLegal(const QSqlDatabase& database, const QString& codSistema,
                          const TValoresDipLegalLicencaPremio& valores,
                          std::shared_ptr<DiplomaLegalLido>* comoGravado)
{
    QString chave = valores.DiplomaLegal.trimmed();
    db::save(database, [&] {
        bool escrito = true;
        if (chave.isEmpty())
            chave = InsereComChaveNova(database, codSistema, [&](const QString& nova) {
                insere(database, valores, nova);
            });
        else
            escrito = atualiza(database, valores, chave);
        if (!comoGravado)
            return;
        // Read inside the save: what this desk wrote, not what another desk
        // may write after. Unwritten, it stays as read.
        *comoGravado = valores.Lido;
        if (escrito)
            if (const auto v = LeDiplomaLegal(database, chave))
                *comoGravado = v->Lido;
    });
    return chave;
}

std::optional<TValoresDipLegalLicencaPremio> LeDiplomaLegal(const QSqlDatabase& database,
                                                            const QString& chave)
{
    if (chave.trimmed().isEmpty())
        return std::nullopt;
    auto lido = std::make_shared<DiplomaLegalLido>(database);
    lido->linha.setParam(QStringLiteral("Chave"), chave);
    lido->linha.open();
    std::optional<TValoresDipLegalLicencaPremio> v = valoresDe(lido->linha);
    if (v) {
        v->DenominacaoTipoDiplomaLegal = DenominacaoTipo(database, v->TipoDiplomaLegal);
        v->Lido = std::move(lido);
    }
    return v;
}

QString DenominacaoTipo(const QSqlDatabase& database, qlonglong tipo)
{
    return db::selectValue(database,
                           QStringLiteral("SELECT DenominacaoTipoDiplomaLegal FROM "
                                          "ADMINI.TIPODIPLOMALEGAL WHERE TipoDiplomaLegal = :Tipo"),
                           {{QStringLiteral("Tipo"), tipo}})
        .toString();
}

bool ExcluiDiplomaLegal(const QSqlDatabase& database, const QString& chave)
{
    try {
        db::save(database, [&] {
            const db::Params p{{QStringLiteral("Chave"), chave}};
            // Written without the check: a rule's effect inside the save: the
            // program deletes an instrument only where the save that dropped
            // its last link found no row naming it any more (alunos'
            // ExcluiInstrumentoSemUso); no window holds it for editing then.
            // Its premium-leave row goes with it.
            db::exec(database,
                     QStringLiteral("DELETE FROM ADMINI.DIPLOMALEGALLICENCAPREMIO "
                                    "WHERE DiplomaLegal = :Chave"),
                     p);
            // Written without the check: a rule's effect inside the save: the
            // instrument no row names any more, as above.
            db::exec(database,
                     QStringLiteral("DELETE FROM ADMINI.DIPLOMALEGAL WHERE DiplomaLegal = :Chave"),
                     p);
        });
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

} // namespace diplomalegal
