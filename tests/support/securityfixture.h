/*
 * Fills a test database with the rows that decide who may do what, one small insert per call,
 * through the connection it was given. A person gets a profile in a group, the group gets rights
 * on applications, and scopes tie that person and group to a unit; special scopes go from person
 * to application without a group. Nothing is remembered between calls: the codes the test passes
 * are what link the rows, so the same ones must be repeated from call to call.
 */
#pragma once

#include "platform/db/sql.h"
#include "platform/util/product.h"
#include "schema/routines.h"
#include "tests/support/construtores.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace testsupport {

// A small security set-up: units 1 > 10 > (100, 101 > 1010) and 20; persons
// with profiles, scopes and passwords ("senha" unless set otherwise).
struct SecurityFixture
{
    explicit SecurityFixture(const QSqlDatabase& database) : db(database) {}

    void unit(int code, QVariant parent)
    {
        // An invalid QVariant converts to 0, so unit(1, QVariant()) passes superior = 0 for the
        // top unit.
        insere(db, Unidade{.codigo = code,
                           .nome = QStringLiteral("Órgão %1").arg(code),
                           .superior = parent.toLongLong()});
    }

    // Parents go in before their children. Unit 20 is a branch apart from 10, and 1010 sits three
    // levels below the top, which lets a test tell a unit's direct children from its deeper
    // descendants.
    void units()
    {
        unit(1, QVariant());
        unit(10, 1);
        unit(20, 1);
        unit(100, 10);
        unit(101, 10);
        unit(1010, 101);
    }

    void person(qlonglong code, const QString& name,
                const QString& password = QStringLiteral("senha"))
    {
        insere(db, Pessoa{.codigo = code, .nome = name});
        // An empty password skips this step, leaving the person as inserted. It comes after the
        // insert because it works on that person's code.
        if (!password.isEmpty())
            schema::setPersonPassword(db, code, password);
    }

    // The registration is a number of its own, apart from the person's code; this row links the
    // two.
    void servant(int registration, qlonglong person)
    {
        db::exec(db,
                 QStringLiteral(
                     "INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES (:M, :C)"),
                 {{QStringLiteral("M"), registration}, {QStringLiteral("C"), person}});
    }

    // The defaults make an active group of this program's own system; pass others for an inactive
    // group or one of another system.
    void group(int code, const QString& name,
               const QString& system = QLatin1String(util::kSystemCode),
               const QString& active = QStringLiteral("S"))
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO ADMINI.grupo (cd_grupo, ds_grupo, in_ativo, "
                                "cd_sistema) VALUES (:G, :D, :A, :S)"),
                 {{QStringLiteral("G"), code},
                  {QStringLiteral("D"), name},
                  {QStringLiteral("A"), active},
                  {QStringLiteral("S"), system}});
    }

    void application(const QString& code, const QString& minimum = QLatin1String(util::kVersion),
                     const QString& current = QLatin1String(util::kVersion))
    {
        // :A is used twice, so the code also serves as the description. Both versions default to
        // the running one, so a test of the version check passes its own minimum or current.
        db::exec(db,
                 QStringLiteral("INSERT INTO ADMINI.aplicacao (cd_sistema, cd_aplicacao, "
                                "ds_aplicacao, nr_versao_minima, "
                                "nr_versao_atual) VALUES (:Sistema, :A, :A, :Min, :Atual)"),
                 {{QStringLiteral("A"), code},
                  {QStringLiteral("Min"), minimum},
                  {QStringLiteral("Atual"), current},
                  {QStringLiteral("Sistema"), QLatin1String(util::kSystemCode)}});
    }

    // flags: entrada, novo, salvar, excluir as "S"/"N" letters, e.g. "SSSN".
    void right(int group, const QString& app, const QString& flags)
    {
        // Each letter is taken by position: "SSSN" grants entrada, novo and salvar and denies
        // excluir. A shorter string binds empty text for the letters it lacks, so give all four.
        // The system is always this program's, even if the group was made for another one.
        db::exec(db,
                 QStringLiteral(
                     "INSERT INTO ADMINI.grupo_aplicacao (cd_sistema, cd_grupo, cd_aplicacao, "
                     "in_entrada, "
                     "in_novo, in_salvar, in_excluir) VALUES (:Sistema, :G, :A, :E, :N, :S, :X)"),
                 {{QStringLiteral("Sistema"), QLatin1String(util::kSystemCode)},
                  {QStringLiteral("G"), group},
                  {QStringLiteral("A"), app},
                  {QStringLiteral("E"), flags.mid(0, 1)},
                  {QStringLiteral("N"), flags.mid(1, 1)},
                  {QStringLiteral("S"), flags.mid(2, 1)},
                  {QStringLiteral("X"), flags.mid(3, 1)}});
    }

    // The default validity lies far ahead, so a profile counts as current unless the test passes
    // an earlier date. in_master is fixed to 'U'.
    void profile(qlonglong person, int group,
                 const QDateTime& until = QDateTime(QDate(2099, 12, 31), QTime(0, 0)))
    {
        db::exec(
            db,
            QStringLiteral(
                "INSERT INTO ADMINI.perfil_pessoa (CodPessoa, cd_grupo, dt_validade, in_master) "
                "VALUES (:P, :G, :V, 'U')"),
            {{QStringLiteral("P"), person},
             {QStringLiteral("G"), group},
             {QStringLiteral("V"), until}});
    }

    // Keyed by person and group, like profile(), so the pair should match a profile the test also
    // creates. The kind is stored as given.
    void scope(qlonglong person, int group, int unitCode, const QString& kind)
    {
        db::exec(
            db,
            QStringLiteral(
                "INSERT INTO ADMINI.escopo_usuario (CodPessoa, cd_grupo, CodOrgao, EscopoOrgao) "
                "VALUES (:P, :G, :O, :E)"),
            {{QStringLiteral("P"), person},
             {QStringLiteral("G"), group},
             {QStringLiteral("O"), unitCode},
             {QStringLiteral("E"), kind}});
    }

    void specialScope(qlonglong person, const QString& app, int unitCode, const QString& kind,
                      const QString& flags)
    {
        // The flags follow the same order as in right(). Here :E is the entrada flag and the kind
        // goes in as :K, unlike scope(), where :E is the kind.
        db::exec(db,
                 QStringLiteral("INSERT INTO ADMINI.escopo_usuario_especial (CodPessoa, "
                                "cd_sistema, cd_aplicacao, CodOrgao, "
                                "in_entrada, in_novo, in_salvar, in_excluir, EscopoOrgao) "
                                "VALUES (:P, :Sistema, :A, :O, :E, :N, :S, :X, :K)"),
                 {{QStringLiteral("Sistema"), QLatin1String(util::kSystemCode)},
                  {QStringLiteral("P"), person},
                  {QStringLiteral("A"), app},
                  {QStringLiteral("O"), unitCode},
                  {QStringLiteral("E"), flags.mid(0, 1)},
                  {QStringLiteral("N"), flags.mid(1, 1)},
                  {QStringLiteral("S"), flags.mid(2, 1)},
                  {QStringLiteral("X"), flags.mid(3, 1)},
                  {QStringLiteral("K"), kind}});
    }

    void chamberMember(qlonglong person, const QDateTime& from, const QDateTime& to, int actingType)
    {
        // A second member with the same acting type would insert this row again; the error is
        // ignored so that several members can share a type.
        db::execIgnoringError(
            db,
            QStringLiteral(
                "INSERT INTO TIPOATUACAO (CodTipoAtuacao, NomeTipoAtuacao) VALUES (:T, 'Tipo')"),
            {{QStringLiteral("T"), actingType}});
        // The commission is always kChamberCommission; the test chooses only the person, the
        // period and the acting type.
        db::exec(db,
                 QStringLiteral("INSERT INTO MEMBROCOMISSAO (CodComissao, CodPessoa, DataInicio, "
                                "DataFim, CodTipoAtuacao) "
                                "VALUES (:K, :P, :I, :F, :T)"),
                 {{QStringLiteral("K"), util::kChamberCommission},
                  {QStringLiteral("P"), person},
                  {QStringLiteral("I"), from},
                  {QStringLiteral("F"), to},
                  {QStringLiteral("T"), actingType}});
    }

    // Table and condition are joined into the SQL as text, not bound, so the caller writes any
    // quotes: count("ADMINI.grupo", "cd_grupo = 5") runs SELECT COUNT(*) FROM ADMINI.grupo WHERE
    // cd_grupo = 5. An empty condition counts the whole table.
    int count(const QString& table, const QString& where = {})
    {
        return db::selectValue(
                   db, QStringLiteral("SELECT COUNT(*) FROM ") + table +
                           (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
            .toInt();
    }

    // A QSqlDatabase copy shares the caller's connection, so these rows belong to whatever
    // transaction is open on it, and it must stay open while the fixture is used.
    QSqlDatabase db;
};

} // namespace testsupport
