#pragma once

#include "platform/db/updatesql.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace db {
class Dialect;
}

// The collaboration periods of a person (COLABORADOR): each kind of
// collaborator keeps its own periods under its own rules.
namespace pessoas {

enum class TipoColaboracao { Geral, Profissional, Servidor, Bolsista };

// The collaboration type a kind writes (TIPOCOLABORADOR); 0 for the general
// kind, which lets the user choose.
int CodigoTipoColaborador(TipoColaboracao tipo);

// The day the kind windows took over: the general window takes starts up to
// it, the invited-staff and scholarship windows from it on.
QDate InicioJanelasPorTipo();
// The day the searches divide the general collaborators from the kinds
// (1 March 2007): it differs from the windows' day, and the office keeps both.
QDate InicioPesquisasPorTipo();
// The end the rules give an open period.
QDate FimEmAberto();

inline const QString kPrefixoProcesso = QStringLiteral("61874");

// The kind's list of the person's periods, newest first (:CodPessoa).
QString SqlPeriodos(const db::Dialect& dialect, TipoColaboracao tipo);
// The kind's statements; every kind also writes the opinion's unit.
db::UpdateSql UpdateSqlPeriodos(const db::Dialect& dialect, TipoColaboracao tipo);

// A period as the rules read it.
struct Periodo
{
    qlonglong pessoa = 0; // 0: a person not saved yet
    qlonglong nrSeq = 0;
    bool inclusao = false;
    QDate inicio;
    QDate fim;
    qlonglong orgao = 0;
    bool temParecer = false;
    bool temOrgaoParecer = false;
    bool temTipo = false;
    bool temInstituicao = false;
    bool temBolsa = false;
    bool temCarga = false;
};

// The control a refusal points at.
enum class CampoPeriodo {
    Inicio,
    Fim,
    Orgao,
    OrgaoParecer,
    Parecer,
    Bolsa,
    CargaHoraria,
    Tipo,
    Instituicao
};

struct RecusaPeriodo
{
    CampoPeriodo campo;
    QString mensagem;
};

// The kind's rules before a period is saved, in order; the first failure.
std::optional<RecusaPeriodo> ConsistenciasColaborador(const QSqlDatabase& database,
                                                      TipoColaboracao tipo, const Periodo& p);

// The checks of the collaboration tab's Salvar, before the rules.
// An earlier credentialing of the person in the period's unit (only warns).
bool CredenciadoAntesDoPeriodo(const QSqlDatabase& database, const Periodo& p);
// The person is active staff at some day of the period.
bool ServidorAtivoNoPeriodo(const QSqlDatabase& database, const Periodo& p);
// Another period of the person meets this one.
bool PeriodoSobreposto(const QSqlDatabase& database, const Periodo& p);

// The period is the person's latest, of any type.
bool EUltimoRegistro(const QSqlDatabase& database, qlonglong pessoa, qlonglong nrSeq,
                     const QDate& inicio);

// The person's retirement: registration, bond and the category text the
// invited-staff window shows; none without a retirement record.
struct Aposentadoria
{
    QVariant matricula;
    QVariant vinculo;
    QDate data;
    QString categoria;
};
std::optional<Aposentadoria> AposentadoriaDaPessoa(const QSqlDatabase& database, qlonglong pessoa);
QString TextoCategoria(const QString& nomeCategoria, const QDate& aposentadoria);

// The scholarship of a scholarship holder's period, written with the period.
struct BolsaDoPeriodo
{
    qlonglong pessoa = 0;
    qlonglong orgao = 0;
    qlonglong programa = 0;
    QDate inicio;
    QDate fim; // invalid: open, stored as null
    QVariant cargaHoraria;
    qlonglong usuario = 0;
    QDateTime agora;
};
// A new period: a scholarship and its first occupation.
void InsereBolsa(const QSqlDatabase& database, const BolsaDoPeriodo& b);
// An edited period: the end of its scholarship and occupations, found by
// the period's person, unit and start.
void AtualizaBolsa(const QSqlDatabase& database, const BolsaDoPeriodo& b);

// The persons with a period (aliases C and P); without full scope only those
// with a period in a unit the user manages for the code or "gerencia".
QStringList SqlColaboradores(bool escopoTotal, const QString& aplicacao);

// The searches that open the collaborator windows: the general one (type 0)
// lists persons with a period before the searches' day, the others the
// persons with a period of the type after it; without full scope only the
// units the user manages for the code or "gerencia". Binds :Limite.
QStringList SqlPesquisaColaborador(int codigoTipo, bool escopoTotal, const QString& aplicacao);

} // namespace pessoas
