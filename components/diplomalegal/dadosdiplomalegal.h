#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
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
// NoRowAffected) and a key not read so is refused too; only the values that
// differ from the read are set (a value stored in a form the reader could
// not hold stays as stored while left as shown); when none differs nothing
// is written, the rows still required as read. All or nothing, in the caller's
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

// A column of the program's tables that names an instrument by its key: the
// table (of ADMINI written ADMINI.TABLE) and column, and what a person calls
// the row. The instrument's own premium-leave row is not one: it goes with
// the instrument.
struct ColunaQueCitaDiploma
{
    QString tabela;
    QString coluna;
    QString descricao;
};
// Every such column of the three databases. The instrument table protects
// none of them (they live in other database files): a delete reads them all.
const QList<ColunaQueCitaDiploma>& ColunasQueCitamDiploma();

// What names the instrument now: the description of each column holding its
// key, in the order of ColunasQueCitamDiploma; empty when nothing does.
QStringList CitacoesDiplomaLegal(const QSqlDatabase& database, const QString& chave);

// What a delete does with an instrument a row still names: Mantem keeps it
// and gives false, for a caller that only drops a link to it; Recusa keeps
// it and throws util::ValidationError saying what holds it, for a caller
// whose meaning is to delete the instrument itself.
enum class SeCitado { Mantem, Recusa };

// Deletes the instrument and its premium-leave row, unless a row names it
// (read inside the delete's transaction, so every caller is covered). A
// refusal by the engine undoes both deletes only and gives false; a
// caller's running transaction stays usable.
bool ExcluiDiplomaLegal(const QSqlDatabase& database, const QString& chave,
                        SeCitado seCitado = SeCitado::Recusa);

// Inside the caller's save, which writes a row naming the instrument: holds
// it (on PostgreSQL until the save ends, as ExcluiDiplomaLegal holds it
// before it reads what names it), so that a delete by another desk either
// sees that row or went first; one gone since it was picked throws
// util::ValidationError, a warning saying so.
void ExigeDiplomaLegal(const QSqlDatabase& database, const QString& chave);

} // namespace diplomalegal
