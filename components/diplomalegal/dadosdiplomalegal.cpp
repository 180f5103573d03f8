#include "components/diplomalegal/dadosdiplomalegal.h"

#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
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

QDateTime comoDataHora(const QVariant& valor)
{
    return valor.isNull() ? QDateTime() : db::Dialect::toDateTime(valor);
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

void atualiza(const QSqlDatabase& database, const TValoresDipLegalLicencaPremio& v,
              const QString& chave)
{
    db::exec(database,
             QStringLiteral("UPDATE ADMINI.DIPLOMALEGAL SET TipoDiplomaLegal = :Tipo, "
                            "IdentificacaoDocumento = :Identificacao, "
                            "AssuntoDiplomaLegal = :Assunto, TextoEstendido = :Texto, "
                            "OrgaoEmissor = :Orgao, DataEmissao = :Emissao, "
                            "DataPublicacao = :Publicacao, DataVigencia = :Vigencia, "
                            "DataEfeitoFinanceiro = :Efeito WHERE DiplomaLegal = :Chave"),
             valoresDiploma(v, chave));
    if (v.TipoDiplomaLegal != kTipoLicencaPremio)
        return;
    const int existentes =
        db::selectValue(database,
                        QStringLiteral("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGALLICENCAPREMIO "
                                       "WHERE DiplomaLegal = :Chave"),
                        {{QStringLiteral("Chave"), chave}})
            .toInt();
    if (existentes == 0) {
        db::exec(database, kInsereLicenca, valoresLicenca(v, chave));
        return;
    }
    db::exec(database,
             QStringLiteral("UPDATE ADMINI.DIPLOMALEGALLICENCAPREMIO SET NrDiasAdquiridos = :Dias, "
                            "DataInicioAquisicao = :Inicio, DataFimAquisicao = :Fim, "
                            "NrDiasUsadosAbonoPermanencia = :Abono WHERE DiplomaLegal = :Chave"),
             valoresLicenca(v, chave));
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
                          const TValoresDipLegalLicencaPremio& valores)
{
    const QString chave = valores.DiplomaLegal.trimmed();
    if (chave.isEmpty())
        return InsereComChaveNova(database, codSistema,
                                  [&](const QString& nova) { insere(database, valores, nova); });
    db::save(database, [&] { atualiza(database, valores, chave); });
    return chave;
}

std::optional<TValoresDipLegalLicencaPremio> LeDiplomaLegal(const QSqlDatabase& database,
                                                            const QString& chave)
{
    if (chave.trimmed().isEmpty())
        return std::nullopt;
    const db::RowSet rs =
        db::select(database,
                   QStringLiteral("SELECT DI.*, OG.NomeOrgao, OG.CodOrgao, "
                                  "DILP.NrDiasAdquiridos AS LP_NrDiasAdquiridos, "
                                  "DILP.DataInicioAquisicao AS LP_DataInicioAquisicao, "
                                  "DILP.DataFimAquisicao AS LP_DataFimAquisicao, "
                                  "DILP.NrDiasUsadosAbonoPermanencia AS LP_NrDiasUsadosAbono "
                                  "FROM ADMINI.DIPLOMALEGAL DI "
                                  "INNER JOIN ADMINI.ORGAO OG ON (DI.OrgaoEmissor = OG.CodOrgao) "
                                  "LEFT OUTER JOIN ADMINI.DIPLOMALEGALLICENCAPREMIO DILP "
                                  "ON (DILP.DiplomaLegal = DI.DiplomaLegal) "
                                  "WHERE DI.DiplomaLegal = :Chave"),
                   {{QStringLiteral("Chave"), chave}});
    if (rs.isEmpty())
        return std::nullopt;
    TValoresDipLegalLicencaPremio v;
    v.DiplomaLegal = rs.text(0, QStringLiteral("DiplomaLegal"));
    v.AssuntoDiplomaLegal = rs.text(0, QStringLiteral("AssuntoDiplomaLegal"));
    v.TextoEstendido = rs.text(0, QStringLiteral("TextoEstendido"));
    v.OrgaoEmissor = rs.integer(0, QStringLiteral("CodOrgao"));
    v.NomeOrgao = rs.text(0, QStringLiteral("NomeOrgao"));
    v.DataEmissao = comoDataHora(rs.value(0, QStringLiteral("DataEmissao")));
    v.DataPublicacao = comoDataHora(rs.value(0, QStringLiteral("DataPublicacao")));
    v.DataVigencia = comoDataHora(rs.value(0, QStringLiteral("DataVigencia")));
    v.DataEfeitoFinanceiro = comoDataHora(rs.value(0, QStringLiteral("DataEfeitoFinanceiro")));
    v.IdentificacaoDocumento = rs.text(0, QStringLiteral("IdentificacaoDocumento"));
    v.TipoDiplomaLegal = rs.integer(0, QStringLiteral("TipoDiplomaLegal"));
    v.DenominacaoTipoDiplomaLegal = DenominacaoTipo(database, v.TipoDiplomaLegal);
    v.LP_NrDiasAdquiridos = rs.integer(0, QStringLiteral("LP_NrDiasAdquiridos"));
    v.LP_DataInicioAquisicao = comoDataHora(rs.value(0, QStringLiteral("LP_DataInicioAquisicao")));
    v.LP_DataFimAquisicao = comoDataHora(rs.value(0, QStringLiteral("LP_DataFimAquisicao")));
    v.LP_NrDiasUsadosAbonoPermanencia = rs.integer(0, QStringLiteral("LP_NrDiasUsadosAbono"));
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
            db::exec(database,
                     QStringLiteral("DELETE FROM ADMINI.DIPLOMALEGALLICENCAPREMIO "
                                    "WHERE DiplomaLegal = :Chave"),
                     p);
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
