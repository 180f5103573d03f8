#pragma once

#include "platform/util/validationerror.h"

#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <optional>

class QImage;

namespace db {
class QueryDataSet;
}

namespace frame {

// One row of a student's course history, in the column order of the table.
// Absent values are written as null.
struct HistoricoCursoAluno
{
    qlonglong CodPessoa = 0;
    qlonglong NrSeqAlunoCursoPG = 0;
    qlonglong NrSeqHistoricoCurso = 0;
    std::optional<qlonglong> PeriodoLetivoValidade;
    std::optional<qlonglong> CodAtividadeEnsino;
    QString CodTurma;
    std::optional<qlonglong> NrSeqTurma;
    std::optional<qlonglong> NrSeqAcompanhaAtividade;
    std::optional<qlonglong> CodIdioma;
    std::optional<qlonglong> CodAtividadeExtra;
    std::optional<qlonglong> UsuarioUltimaAtu;
    QDateTime DataUltimaAtu;
    QString TipoInclusao;
    QString IndicadorFechado;
    std::optional<qlonglong> NrSeqProficienciaPG;
    std::optional<qlonglong> NrSeqAlunoCursoPGOrigem;
    std::optional<qlonglong> NrSeqAlunoDisciplinaPGOrigem;
    QString DiplomaLegalValidacao;
    QDateTime DataValidacao;
    std::optional<qlonglong> CodTipoValidacao;
};

// The program's main data module: the shared statement runner of the main
// connection, whose one query QueryUtil holds the result of the last call,
// and the data routines every window shares.
class TDados : public QObject
{
    Q_OBJECT

public:
    explicit TDados(QObject* parent = nullptr);
    ~TDados() override;

    // Valid only until the next ExecutaSql.
    db::QueryDataSet* QueryUtil() const { return m_queryUtil.get(); }
    // Second shared query, and a cached-update one, for the windows that use
    // them directly.
    db::QueryDataSet* QueryUtil1() const { return m_queryUtil1.get(); }
    db::QueryDataSet* QueryUtilAdmini() const { return m_queryUtilAdmini.get(); }

    // Runs the statement on QueryUtil: as a command when execute is true,
    // else opens it as a query. Errors propagate (db::DbError).
    void ExecutaSql(const QString& sql, bool execute);
    // The database error's message in its box (frame::VerificaErro).
    void VerificaErro(const std::exception& erro) const;

    // The main connection (DatabasePG2 unless a test names another).
    QSqlDatabase database() const;
    void setConnectionName(const QString& name) { m_connectionName = name; }

    // The user sees every unit: set by the main window after the login.
    bool EscopoTotal = false;

    // The photo of a blob: a bitmap, else a JPEG. False (image untouched) for
    // an empty blob or one that is neither.
    static bool CarregaFoto(const QByteArray& blob, QImage* bitmap);
    // Now, by the program's clock (the database server's time).
    QDateTime DataDoSistema() const;
    // The text without accents, from the server routine.
    QString TiraAcento(const QString& text) const;

    // The restriction of a unit column to the units of the rights table for
    // the application. True with an empty filter when the user sees every
    // unit or has "gerencia"; false (filter untouched) when the table holds no
    // row of the application. The unit column is an expression of the
    // program's own SQL (an identifier, optionally with its table's alias).
    bool FiltroDireitosOrgao(QString* filtro, const QString& colunaOrgao, const QString& aplicacao,
                             bool prefixoAnd) const;
    // Adds the rights filter to the top-level WHERE of the statement as an
    // AND criterion; returns what FiltroDireitosOrgao returned.
    bool AdicionaFiltroDireitos(QString* sql, const QString& colunaOrgao,
                                const QString& aplicacao) const;
    bool TemDireitoGerencia() const;
    // The unit and every unit below it, joined with ",".
    QString OrgaosDescendentes(qlonglong orgao) const;

    // The offering is closed: tells the user and returns true. A missing
    // offering or one not marked "S" is open (false, no message).
    bool TurmaFechada(const QString& codTurma, qlonglong periodo, qlonglong nrSeqTurma,
                      qlonglong codAtividade) const;
    void InsereHistoricoCursoAluno(const HistoricoCursoAluno& h) const;

private:
    QString m_connectionName;
    std::unique_ptr<db::QueryDataSet> m_queryUtil;
    std::unique_ptr<db::QueryDataSet> m_queryUtil1;
    std::unique_ptr<db::QueryDataSet> m_queryUtilAdmini;
};

// The program's one instance, created at start-up.
TDados* Dados();
void setDados(TDados* dados);

// The academic-period code: year, order (two digits) and the position of the
// period-type letter in "ASQTBM" (0 when absent): 2004, 1, 'S' give 2004012.
int CodigoPeriodoLetivo(int ano, int ordem, QChar letra);
// Periods written "yyyy/o": A is not after B; an empty B counts as open.
bool PeriodoAnteriorOuIgual(const QString& a, const QString& b);

// The period-code helpers every folder uses. Codes of one letter sort in time
// order as integers; a code is compared by its value, never by its text.
class TPeriodoLetivo
{
public:
    explicit TPeriodoLetivo(QSqlDatabase database) : m_db(std::move(database)) {}
    // The period's letter ("S" for 2005022); empty when the period does not exist.
    QString GetSigla(int codigo) const;

private:
    QSqlDatabase m_db;
};

// The code without its letter, a slash after the year: 2009126 gives "2009/12".
QString FormataPeriodoLetivo(int codigo);
// How many periods of the letter make a year (A 1, S 2, Q 3, T 4, B 6, M 12);
// 0 for an unknown letter.
int PeriodosPorAno(QChar letra);

// The refusal of a save whose period has no registered predecessor.
class PeriodoAnteriorNaoCadastrado : public util::ValidationError
{
public:
    PeriodoAnteriorNaoCadastrado();
};

// The registered period just before the given one, of the same letter (order 1
// goes to the last order of the year before); 0 when it is not registered.
int PeriodoAnterior(const QSqlDatabase& database, int codigo);
// The same for a save: throws PeriodoAnteriorNaoCadastrado when there is none.
int PeriodoAnteriorExigido(const QSqlDatabase& database, int codigo);
// The largest value of a column, 0 for an empty table. Names come from the
// program and are checked as identifiers (db::DbError otherwise).
qlonglong MaxCodigo(const QSqlDatabase& database, const QString& coluna, const QString& tabela);
// The address in lower case and without accents; util::ValidationError with
// the user's message when it is malformed. Empty stays empty.
QString ValidaEmail(const QString& endereco);

} // namespace frame
