#pragma once

// The copy of a class's offering into a later academic period: the offering,
// optionally its timetable and, with it, its credentialed teachers, dated by
// the destination's class calendar. The offering window owns one cloner: it
// verifies each class the person marks and clones them in its save.

#include "ensino/registroturma.h"

#include <QSqlDatabase>
#include <QString>
#include <stdexcept>

namespace ensino {

// What to copy besides the offering row (bit flags).
enum OpcaoClonagem : quint8 {
    ocHorarios = 1,
    ocAtividadeDocente = 2, // needs ocHorarios
    ocEspacoFisico = 4,     // needs ocHorarios; rooms are never copied
};
using TOpcoesClonagem = quint8;

// The option and period checks refused a copy (Codigo 1).
class ExcecaoClonagem : public std::runtime_error
{
public:
    ExcecaoClonagem(const QString& texto, quint8 codigo)
        : std::runtime_error(texto.toStdString()), Codigo(codigo), Texto(texto)
    {
    }
    quint8 Codigo;
    QString Texto;
};

// The window that owns the cloner: its program's organ names the class
// calendar, read at every verification and copy.
class DonoClonagem
{
public:
    virtual ~DonoClonagem() = default;
    virtual qlonglong OrgaoClonagem() const = 0;
};

class TClonagemTurma
{
public:
    TClonagemTurma(QSqlDatabase conexao, const DonoClonagem& dono);

    // Impediments and warnings of the last verification.
    const QString& Mensagens() const { return m_mensagens; }

    // Writes nothing. True when something was recorded; impedido when an
    // impediment was.
    bool VerificaOferecimento(bool& impedido, const ChaveTurma& turma, qlonglong origem,
                              qlonglong destino, TOpcoesClonagem opcoes, bool limpaMensagens);
    // Replaces what the class has in the destination by a copy of its origin
    // offering (and first the aggregating class's, when it has none there).
    // In a transaction of its own, or in a savepoint of the caller's, who
    // first holds and compares the destination's offering, teachers and
    // slots as read. Returns the per-teacher notes (none are made).
    QString Clona(const ChaveTurma& turma, qlonglong origem, qlonglong destino,
                  TOpcoesClonagem opcoes);
    // The checks' messages, one per line; empty when the copy may go on.
    static QString ValidaOpcoes(qlonglong origem, qlonglong destino, TOpcoesClonagem opcoes,
                                bool todasAsMensagens);
    // Removes the class's offering, slots and teachers of the destination.
    void ExcluiDestino(const ChaveTurma& turma, qlonglong destino);

private:
    struct Calendario
    {
        bool existe = false;
        QVariant inicio;
        QVariant fim;
    };
    Calendario calendarioDestino(qlonglong destino) const;
    QString ClonaTurma(const ChaveTurma& turma, qlonglong origem, qlonglong destino,
                       TOpcoesClonagem opcoes);
    void excluiDestino(const ChaveTurma& turma, qlonglong destino);
    void registra(const QString& mensagem, bool impedimento);

    QSqlDatabase m_db;
    const DonoClonagem& m_dono;
    QString m_mensagens;
    bool m_temImpedimento = false;
    bool m_temAviso = false;
};

} // namespace ensino
