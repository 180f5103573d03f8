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

#include <QChar>
#include <QList>
#include <QSqlDatabase>
#include <QString>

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

// A new open version of an existing activity from versao.inicio: the open
// version is closed at the period before it (which must be registered), and
// the activity and its classes lose their end. The start must come after
// every version's start.
void NovaVersao(const QSqlDatabase& database, char tipo, const VersaoAtividade& versao);

// Rewrites an existing version (same start) with its levels, and mirrors it.
void GravaVersao(const QSqlDatabase& database, char tipo, const VersaoAtividade& versao);

// Ends the open version at the period fim. Refused when fim comes before the
// version's start and, for a discipline, when it is offered after fim.
void DesativaAtividade(const QSqlDatabase& database, qlonglong atividade, int fim);
// Clears the end of the version starting at inicio.
void ReativaAtividade(const QSqlDatabase& database, qlonglong atividade, int inicio);

// The refusals of deleting a whole activity (a class; a discipline's
// prerequisite set); throws the first one met.
void VerificaExclusaoAtividade(const QSqlDatabase& database, qlonglong atividade);
// Deletes the activity with its levels, versions, syllabi and DISCIPLINA row
// (a seminar's or topic's own prerequisite sets go with it), after the
// refusals above.
void ExcluiAtividade(const QSqlDatabase& database, qlonglong atividade);

// Deletes the version starting at inicio, which must be the last one (the
// open one, or the one with the latest end). The activity's only version
// takes the whole activity with it, refused before anything is deleted; else
// the latest remaining version is reopened and mirrored.
enum class VersaoExcluida { Versao, Atividade };
VersaoExcluida ExcluiUltimaVersao(const QSqlDatabase& database, qlonglong atividade, int inicio);

// A correction of the version that started at inicioAnterior (its start may
// move), with its levels; the activity row is refreshed from the current
// version (the open one, or the one ending where the activity ends).
void CorrigeVersao(const QSqlDatabase& database, int inicioAnterior, const VersaoAtividade& versao);

// A new syllabus version; unless it is the activity's first, the open one is
// closed at the period before its start.
void NovoConteudo(const QSqlDatabase& database, const ConteudoProgramatico& conteudo,
                  bool primeiro);
// A correction of the syllabus version that started at inicioAnterior.
void CorrigeConteudo(const QSqlDatabase& database, int inicioAnterior,
                     const ConteudoProgramatico& conteudo);
// Deletes the last syllabus version and reopens the latest remaining one.
void ExcluiUltimoConteudo(const QSqlDatabase& database, qlonglong atividade, int inicio);
// Deletes one syllabus version; the others keep their ends.
void ExcluiConteudo(const QSqlDatabase& database, qlonglong atividade, int inicio);

// Reads a version with its levels; versao.atividade is 0 when there is none.
VersaoAtividade LeVersao(const QSqlDatabase& database, qlonglong atividade, int inicio);

} // namespace ensino
