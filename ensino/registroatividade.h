#pragma once

// The writes of a teaching activity, in one place: its row (ATIVIDADEENSINO),
// its DISCIPLINA row, its period versions (DISCIPLINATEMPORAL) with their
// course levels (DISCIPLINATEMPORALNIVELCURSOPG) and its syllabus versions
// (CONTEUDOPROGRAMATICO).
//
// Every function is one save on the given connection (db::save: its own
// transaction, or a savepoint of the caller's) and leaves nothing written when
// it throws. Refusals are util::ValidationError with the text the person
// reads (frame::PeriodoAnteriorNaoCadastrado for a missing previous period);
// engine errors are db::DbError. Periods are compared by their codes.
//
// Whenever a version is written the activity row mirrors it, and the
// version's end (none while it is open) reaches the activity and every class
// (TURMA) of the activity.
//
// A version or syllabus a window read is written again, closed or removed
// only while it holds every column as read (its `lida`, compared as stored:
// texts byte for byte, a value its reader could not hold by its stored
// form), and its levels as read: another desk's change or removal since is
// refused with db::DbError NoRowAffected, and the save writes nothing. A
// write sets only the columns whose value differs from the one read, so
// what the person left untouched stays as stored.

#include "platform/db/updatesql.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace db {
class QueryDataSet;
}

namespace ensino {

// CodTipoAtivEnsino.
inline constexpr char kDisciplina = 'D';
inline constexpr char kSeminario = 'S';
inline constexpr char kTopico = 'C';

// Course levels of a version (CodNivelCursoPG).
inline constexpr int kDoutorado = 1;
inline constexpr int kMestradoAcademico = 2;
inline constexpr int kMestradoProfissionalizante = 3;

// One DISCIPLINATEMPORAL row with its ticked levels.
struct VersaoAtividade
{
    qlonglong atividade = 0; // CodAtividadeEnsino; 0 for an activity not yet created
    int inicio = 0;          // PeriodoLetivoInicio
    int fim = 0;             // PeriodoLetivoFim; 0 while open
    QString codigo;          // CodSemanticoDisciplina, stored in upper case
    QString nome;
    int creditos = 0;
    qlonglong orgao = 0;
    int modalidade = 1;        // 1 presencial, 2 a distância, 3 semi-presencial
    qlonglong responsavel = 0; // CodPessoaResponsavel; 0 none
    QString sumula;
    QString objetivo;
    QList<int> niveis;    // one DISCIPLINATEMPORALNIVELCURSOPG row each
    int nivelCursoPG = 0; // the single level column; 0 none
    // The row as LeVersao read it (every column, as stored) and its levels
    // then; none for a version not read.
    std::shared_ptr<db::QueryDataSet> lida;
    QList<int> niveisLidos;
    // The boxes a window corrected the version read in, by column: a column
    // is left as stored while its box holds the text it showed for the value
    // read. A column without one compares the value given with the one the
    // version read gave it (LeVersao).
    QHash<QString, db::ShownText> caixas;
};

// One CONTEUDOPROGRAMATICO row.
struct ConteudoProgramatico
{
    qlonglong atividade = 0;
    int inicio = 0;
    int fim = 0; // 0 while open
    QString bibliografia;
    QString conteudo;
    QString avaliacao;
    QString metodoTrabalho;
    // The row as LeConteudo read it (every column, as stored); none for a
    // syllabus not read.
    std::shared_ptr<db::QueryDataSet> lida;
    // The boxes a window corrected the syllabus read in, by column, as
    // VersaoAtividade::caixas.
    QHash<QString, db::ShownText> caixas;
};

// Total workload in hours of a number of credits.
constexpr int CargaHoraria(int creditos)
{
    return creditos * 15;
}

// The CodCAPES a new discipline would take now: the largest among level-2
// activities plus one (read again by CriaAtividade inside its save).
qlonglong ProximoCodCAPES(const QSqlDatabase& database);

// A new activity of the kind with its first version: the code is the largest
// plus one, a discipline's CodCAPES the largest among level-2 activities plus
// one (both read in the transaction; rerun once on a duplicate). Fills
// versao.atividade and returns the code.
qlonglong CriaAtividade(const QSqlDatabase& database, char tipo, VersaoAtividade& versao);

// A new open version of an existing activity from versao.inicio: the
// version it was made from (versao.lida, the one shown), when open, is closed
// at the period before it (which must be registered), and the activity and
// its classes lose their end; without a version read, the one open at the
// save is closed. The start must come after every version's start, and no
// other version may be left open.
void NovaVersao(const QSqlDatabase& database, char tipo, const VersaoAtividade& versao);

// Rewrites a version read (same start) with its levels, and mirrors it.
void GravaVersao(const QSqlDatabase& database, char tipo, const VersaoAtividade& versao);

// Ends the open version shown (as read) at the period fim. Refused when it
// is not open, when fim comes before its start and, for a discipline, when
// it is offered after fim.
void DesativaAtividade(const QSqlDatabase& database, const VersaoAtividade& versao, int fim);
// Clears the end of the version shown (as read).
void ReativaAtividade(const QSqlDatabase& database, const VersaoAtividade& versao);

// The refusals of deleting a whole activity (a class; a discipline's
// prerequisite set); throws the first one met.
void VerificaExclusaoAtividade(const QSqlDatabase& database, qlonglong atividade);
// Deletes the activity of the version shown (held as read first) with its
// levels, versions, syllabi and DISCIPLINA row (a seminar's or topic's own
// prerequisite sets go with it), after the refusals above.
void ExcluiAtividade(const QSqlDatabase& database, const VersaoAtividade& mostrada);

// Deletes the version read, which must be the last one (the open one, or the
// one with the latest end), with its levels. The activity's only version
// takes the whole activity with it, refused before anything is deleted; else
// the latest remaining version is reopened and mirrored.
enum class VersaoExcluida { Versao, Atividade };
VersaoExcluida ExcluiUltimaVersao(const QSqlDatabase& database, const VersaoAtividade& versao);

// A correction of the version read that started at inicioAnterior (its
// start may move), with its levels; the activity row is refreshed from the
// current version (the open one, or the one ending where the activity ends).
void CorrigeVersao(const QSqlDatabase& database, int inicioAnterior, const VersaoAtividade& versao);

// A new syllabus version; unless it is the activity's first, the syllabus
// shown (conteudo.lida), when open, is closed at the period before its start;
// without one read, the one open at the save.
void NovoConteudo(const QSqlDatabase& database, const ConteudoProgramatico& conteudo,
                  bool primeiro);
// A correction of the syllabus version read (its start may move).
void CorrigeConteudo(const QSqlDatabase& database, const ConteudoProgramatico& conteudo);
// Deletes the syllabus version read, the last one, and reopens the latest
// remaining one.
void ExcluiUltimoConteudo(const QSqlDatabase& database, const ConteudoProgramatico& conteudo);
// Deletes the syllabus version read; the others keep their ends.
void ExcluiConteudo(const QSqlDatabase& database, const ConteudoProgramatico& conteudo);

// Reads a version with its levels; versao.atividade is 0 when there is none.
// A version without a modality takes the activity's, or 1 when the activity
// has none either: any write of the version stores it, and the activity
// mirrors it.
VersaoAtividade LeVersao(const QSqlDatabase& database, qlonglong atividade, int inicio);
// Reads a syllabus version; conteudo.atividade is 0 when there is none.
ConteudoProgramatico LeConteudo(const QSqlDatabase& database, qlonglong atividade, int inicio);

} // namespace ensino
