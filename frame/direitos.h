#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QAction;

namespace frame {

inline constexpr const char* kGerencia = "gerencia";

// One entry of the logged-in user's rights list; Salvar grants editing.
struct Permissao
{
    QString Aplicacao;
    bool Novo = false;
    bool Salvar = false;
    bool Excluir = false;
};

struct EscopoOrgao
{
    qlonglong CodOrgao = 0;
    QString Escopo; // "H": the unit and every unit below it; "E": the unit alone
};

// The logged-in user's rights, built once at start-up.
struct DireitosUsuario
{
    QList<Permissao> Permissoes;
    QList<EscopoOrgao> Escopos; // the user's scope list, in unit order
    bool EscopoTotal = false;
    bool UsuarioUnicoOrgao = false;
    qlonglong CodOrgaoTrabalho = 0;
    bool DireitosLidos = false; // the group's rights were read
    bool SemOrgao = false;      // no unit in the rights table: special scopes not applied
};

// The configuration errors of the action tags: a tag below 1, or two actions
// with one tag. Empty when the list is sound.
QStringList verificaTags(const QList<QAction*>& actions);

// Rights of a "gerencia" group: every tagged action enabled, one entry that grants everything.
QList<Permissao> direitosGerencia(const QList<QAction*>& actions);

// Rights of an ordinary group: enables the actions its rows enter and returns
// one entry per row of grupo_aplicacao, in the database's order.
QList<Permissao> direitosGrupo(const QSqlDatabase& database, int grupo,
                               const QList<QAction*>& actions);

// The user's scope list for the group, ordered by unit.
QList<EscopoOrgao> escopoUsuario(const QSqlDatabase& database, const QString& codPessoa, int grupo);

// Creates the connection's temporary table DIREITOSORGAOPG and fills it: every
// scope unit (and, for "H" units other than 1, every unit below it) times
// every entry of the rights list. All or nothing.
void criaTabelaDireitos(const QSqlDatabase& database, const QList<EscopoOrgao>& escopos,
                        const QList<Permissao>& permissoes);

// Unit 1 with scope "H" is in the rights table: the user sees every unit.
bool temEscopoTotal(const QSqlDatabase& database);
// Units in the rights table at all.
bool temAlgumOrgao(const QSqlDatabase& database);

// Applies the user's special scopes: each special row's application gets its
// own rights and its own units in the table, replacing the group's rows.
void registraDireitosEspeciais(const QSqlDatabase& database, const QString& codPessoa,
                               const QList<QAction*>& actions, QList<Permissao>* permissoes);

// The whole set-up of the rights after the login, in order: the group's
// rights, the scope list and the unit of work, the rights table, whether the
// user sees every unit and, when the table holds any unit, the special scopes.
// The table's rows are kept so that a reconnection of the connection makes it
// again.
// Fills d as it goes: database errors propagate and d keeps what was built
// (DireitosLidos tells whether the group's rights were read).
void montaDireitos(const QSqlDatabase& database, const QString& codPessoa, int grupo, bool gerencia,
                   const QList<QAction*>& actions, DireitosUsuario* d);

} // namespace frame
