#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace diplomalegal {

class DiplomaLegalLido;

// One instrument's values, as the window's record holds them. Integers are 0
// and dates null when not filled in.
struct TValoresDipLegal
{
    QString IdentificacaoDocumento;
    qlonglong OrgaoEmissor = 0;
    QString NomeOrgao;
    QDateTime DataEmissao;
    QDateTime DataPublicacao;
    QDateTime DataVigencia;
    QDateTime DataEfeitoFinanceiro;
    QString DiplomaLegal;
    QString AssuntoDiplomaLegal;
    QString TextoEstendido;
    qlonglong TipoDiplomaLegal = 0;
    QString DenominacaoTipoDiplomaLegal;

    virtual ~TValoresDipLegal() = default;
};

// The premium-leave data an instrument of kind 21 carries besides.
struct TValoresDipLegalLicencaPremio : TValoresDipLegal
{
    qlonglong LP_NrDiasAdquiridos = 0;
    QDateTime LP_DataInicioAquisicao;
    QDateTime LP_DataFimAquisicao;
    qlonglong LP_NrDiasUsadosAbonoPermanencia = 0;
    // The instrument as LeDiplomaLegal read it (its rows, stored bytes and
    // all); none for an instrument not yet written.
    std::shared_ptr<DiplomaLegalLido> Lido;
};

inline constexpr qlonglong kTipoLicencaPremio = 21;

// The system code followed by the next number of that code, at least eight
// digits ("PG00000007"); without somaUm the largest number in use. Throws
// util::ValidationError when the code is not two characters.
QString NovaChaveDiplomaLegal(const QSqlDatabase& database, const QString& codSistema, bool somaUm);

// Inserts an instrument under a new key of the code: the largest key is read
// inside the saving transaction and insere() writes the rows under the key it
// is given. When another user took the same key meanwhile, the attempt is
// undone and repeated once with a fresh key. Runs in the caller's transaction
// (under a savepoint) or in one of its own. Returns the key used.
QString InsereComChaveNova(const QSqlDatabase& database, const QString& codSistema,
                           const std::function<void(const QString& chave)>& insere);

// Nothing that identifies an instrument is filled in.
bool RegistroVazio(const TValoresDipLegal& valores);

// Writes the instrument: a new one (empty key) under a new key of the code,
// else the one with its key, with kind 21 also its premium-leave row. An
// instrument with a key is written back only as valores.Lido read it: a
// change or delete another desk made since is refused (db::DbError
// NoRowAffected) and a key not read so is refused too; nothing is written
// when no value differs from the read. All or nothing, in the caller's
// transaction when one runs. Returns the key; comoGravado, when given,
// receives the instrument as the save leaves it, read inside the save.
QString GravaDiplomaLegal(const QSqlDatabase& database, const QString& codSistema,
                          const TValoresDipLegalLicencaPremio& valores,
                          std::shared_ptr<DiplomaLegalLido>* comoGravado = nullptr);

// Reads an instrument with its organ's name, its kind's name and its
// premium-leave data, kept in Lido for the save; none when the key is blank
// or unknown.
std::optional<TValoresDipLegalLicencaPremio> LeDiplomaLegal(const QSqlDatabase& database,
                                                            const QString& chave);

// The kind's name; empty when unknown.
QString DenominacaoTipo(const QSqlDatabase& database, qlonglong tipo);

// Deletes the instrument and its premium-leave row. A refusal (a row still
// refers to it) undoes both deletes only and gives false; a caller's running
// transaction stays usable.
bool ExcluiDiplomaLegal(const QSqlDatabase& database, const QString& chave);

} // namespace diplomalegal
