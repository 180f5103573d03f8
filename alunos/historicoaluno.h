#pragma once

#include "platform/db/updatesql.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class DataSet;
class QueryDataSet;
} // namespace db

// The items of a course link's history as the history editor shows them:
// what the person did anywhere (left list) and what the link's history holds
// (right list), with the pending equivalences of the validation dialog.
namespace alunos::historico {

// An activity of the course that a history row stands for.
struct Equivalencia
{
    qlonglong NrSeqEquivalencia = 0; // a number of the dialog until saved
    qlonglong CodPessoa = 0;
    qlonglong NrSeqAlunoCursoPG = 0;
    qlonglong NrSeqHistoricoCurso = 0;
    qlonglong CodAtividadeEnsino = 0;
    qlonglong PeriodoLetivoValidade = 0;
    QString NomeAtividadeEnsino;
    QString Periodo;
    // The stored equivalences of its history row read with it, as stored
    // (none: not a stored one); a save keeps or deletes it only while it is
    // still so.
    std::shared_ptr<db::QueryDataSet> Lida;
};

using Equivalencias = std::vector<Equivalencia>;

struct Item
{
    QString Periodo; // as shown
    QString Atividade;
    QString Situacao;
    QString Conceito;
    qlonglong PeriodoLetivoValidade = 0;
    qlonglong CodAtividadeEnsino = 0;
    QString CodTurma;
    qlonglong NrSeqTurma = 0;
    qlonglong NrSeqAcompanhaAtividade = 0;
    qlonglong CodIdioma = 0;
    qlonglong CodAtividadeExtra = 0;
    QDate Data;
    QDate DataFim;
    QString LocalPublicacao;
    QString Titulo;
    // The link the item comes from; 0 for external items and special-student classes.
    qlonglong NrSeqAlunoCursoPGOrigem = 0;
    qlonglong NrSeqProficienciaPG = 0;
    // The row's number in the link's history; 0 until one is given.
    qlonglong NrSeqHistoricoCurso = 0;
    QString DiplomaLegal;
    QDateTime DataValidacao;
    bool Salvar = false;  // to be inserted
    bool Alterar = false; // stored row whose validation changed
    int CodTipoValidacao = 0;
    QString SiglaAtividadeEnsino;
    // The left list's grouping: -1 the chosen link, -2 external, 15 special
    // student, else the origin link.
    qlonglong NrSeq = 0;
    // The special-student enrolment a class comes from; 0 for none.
    qlonglong NrSeqAlunoDisciplinaPGOrigem = 0;
    double Creditos = 0;
    // The link's stored rows as the editor read them, texts as their stored
    // bytes (none: not a stored row); the save deletes or writes the item's
    // row only while it is still so.
    std::shared_ptr<db::QueryDataSet> Lido;
    // The stored row's equivalences as the validation dialog first read
    // them; the save keeps those still pending and deletes the others, only
    // while they are still so.
    std::optional<Equivalencias> EquivalenciasLidas;

    bool turma() const { return CodAtividadeEnsino != 0 && !CodTurma.isEmpty(); }
    bool externo() const { return CodAtividadeExtra != 0; }
    bool proficiencia() const { return CodIdioma != 0; }
    bool acompanhamento() const { return NrSeqAcompanhaAtividade != 0; }
};

using Itens = std::vector<Item>;

// "2024/01" of the period 202401.
QString TextoPeriodo(qlonglong periodo);

// Every item of the person that the link's history does not hold, grouped
// by origin (the chosen link first), then by period and name.
Itens ItensDisponiveis(const QSqlDatabase& base, qlonglong codPessoa, qlonglong nrSeqAlunoCurso);
// The link's stored rows whose source still exists, by origin (largest
// first), then by period and name.
Itens ItensDoHistorico(const QSqlDatabase& base, qlonglong codPessoa, qlonglong nrSeqAlunoCurso);

// The stored equivalences of a history row, with the activity's name and the
// period as "2024/01 - kind".
Equivalencias EquivalenciasGravadas(const QSqlDatabase& base, qlonglong codPessoa,
                                    qlonglong nrSeqAlunoCurso, qlonglong nrSeqHistorico);

// The credits of an activity in a period: its version's there, else its own.
double CreditosAtividade(const QSqlDatabase& base, qlonglong codAtividade, qlonglong periodo);

// The largest number of the link's stored rows, 0 when none.
qlonglong MaiorNumeroGravado(const QSqlDatabase& base, qlonglong codPessoa,
                             qlonglong nrSeqAlunoCurso);

// The activity belongs to the unit of the link's course (or the item is no
// class): such an item cannot leave its own link's history.
bool AtividadeDoIngresso(const QSqlDatabase& base, qlonglong codPessoa, qlonglong nrSeqAlunoCurso,
                         const Item& item);

// What the editor writes, in one transaction of the caller: the moved-back
// stored rows deleted first, then the right list's new and changed rows with
// their equivalences, then the observation. Each stored row, its
// equivalences and the observation are written only while they are stored
// as read: another desk's change or delete is refused (db::DbError
// NoRowAffected).
struct Gravacao
{
    qlonglong CodPessoa = 0;
    qlonglong NrSeqAlunoCursoPG = 0;
    qlonglong Usuario = 0;
    QString Observacao;
    // The link's observation as the editor read it (no row: none); written
    // only when it changed, and only while it is still as read.
    db::DataSet* ObservacaoLida = nullptr;
    // The box it is typed in (ui::shownText): while it holds what it showed
    // for the one read, that one stays as stored, whatever its line ends.
    std::optional<db::ShownText> ObservacaoMostrada;
};
void GravaHistorico(const QSqlDatabase& base, const Gravacao& g, Itens direita,
                    const Itens& esquerda, const Equivalencias& pendentes);

} // namespace alunos::historico
