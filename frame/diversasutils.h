#pragma once

// Data routines shared by the record windows of every subsystem. Each runs
// its statements on the connection it is given, with a query of its own, so
// that none disturbs a caller that holds the data module's QueryUtil.
// ServidorAtual (the server chosen at the last login) is in frame/sessao.h.

#include "frame/sessao.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace db {
class DataSet;
}

namespace frame {

// The largest value of the column, 0 when none. The table and column are the
// program's own names (checked as identifiers); the condition is SQL of the
// program whose values are bound through params.
qlonglong MaximoDaColuna(const QSqlDatabase& database, const QString& tabela, const QString& coluna,
                         const QString& condicao = {}, const db::Params& params = {});
// The largest value plus one, 1 for an empty table, -1 on any error (a
// missing table included); a running transaction survives the error.
qlonglong ProximoCodigo(const QSqlDatabase& database, const QString& tabela, const QString& coluna);
// Pads the code with "0" on the left to 11 characters; blank codes and codes
// of 11 characters (trimmed) stay as given.
QString CompletaComZeros(const QString& codigo);

QString DiretorioTemporario();
// The workstation's first IPv4 address other than loopback; empty when none.
QString EnderecoIPLocal();

// The process is registered; an empty number or the bare prefix "61874" is
// accepted without asking.
bool ProcessoExiste(const QSqlDatabase& database, const QString& numero);
// In office by the start and neither retired nor dismissed before the end.
bool ServidorAtivoNoPeriodo(const QSqlDatabase& database, qlonglong codPessoa, const QDate& inicio,
                            const QDate& fim);
// An open collaboration end counts as 01/01/2050.
bool ColaboradorAtivoNaData(const QSqlDatabase& database, qlonglong codPessoa, const QDate& data);
// The unit's enrolment opening event (59) has begun and its closing event (60)
// has not ended, by the program's clock.
bool PeriodoMatriculaAberto(const QSqlDatabase& database, qlonglong codOrgao,
                            qlonglong codPeriodoLetivo);
// Registers (or writes again) the legal instrument of a credentialing
// decision and returns its key; an invalid date shows the message and returns
// empty. An existing instrument is the issuer's one of that type with the
// same whole number (the identification from its first digit on), never one
// that only contains it; whatever its date, it is given the date and, as its
// subject, the identification (each set only where it differs, so that
// minutes already so are not written), and only while it is still as the
// search read it, else DbError NoRowAffected (another desk changed or
// removed it meanwhile). A window that read the minutes holds them first
// (DiplomaLegalLido::Exige) and, to save again, reads them anew once its
// save has ended (DiplomaLegalLido::Le): this may have written them.
QString RegistraDiplomaLegal(const QSqlDatabase& database, const QString& identificacao, int tipo,
                             qlonglong orgao, const QDate& dataEmissao, bool forcaNovo);

// The legal instrument of a window's minutes as the window read it (its key,
// identification, subject and date among the columns read), so that the save
// never dates again, nor keeps, minutes another desk changed since.
class DiplomaLegalLido
{
public:
    DiplomaLegalLido() = default;
    // The instrument the row `q` shows read from ADMINI.DIPLOMALEGAL, its key
    // the field `campoChave` and its identification `campoIdentificacao`;
    // none when the row holds no instrument.
    static DiplomaLegalLido De(db::DataSet& q, const QString& campoChave,
                               const QString& campoIdentificacao);
    // The instrument `chave` read now; none when empty or gone.
    static DiplomaLegalLido Le(const QSqlDatabase& database, const QString& chave);

    // Inside the save, before RegistraDiplomaLegal of the minutes
    // `identificacao`: minutes of the number read are still as read, held
    // until the save ends on PostgreSQL, else DbError NoRowAffected. Other
    // minutes typed in their place leave the ones read alone.
    void Exige(const QSqlDatabase& database, const QString& identificacao) const;

private:
    QString m_chave;
    QString m_identificacao;
    db::RowAsRead m_comoLido;
};

} // namespace frame
