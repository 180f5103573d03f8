/*
 * Works out what the logged-in user may do and in which units, and keeps the result in three
 * places: the enabled state of the actions, the list of permissions, and the temporary table
 * DIREITOSORGAOPG that SQL can join to. montaDireitos drives the steps in a fixed order, since
 * each reads what the one before it left: permissions, then scopes, then the table built from
 * both, then the special scopes that overwrite parts of all three. The finished table is then
 * copied so that a reconnection can rebuild it. Usuario::direitos later answers from the
 * permission list alone, without the database.
 */
#include "frame/direitos.h"

#include "frame/contexto.h"
#include "platform/db/connection.h"
#include "platform/db/routines.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/actions.h"
#include "platform/util/product.h"

#include <QAction>
#include <QVariant>

namespace frame {

namespace {

// Padding around the flag is ignored. A null, an empty text or a lower-case "s" counts as no.
bool sim(const QVariant& v)
{
    return v.toString().trimmed() == QLatin1String("S");
}

// The units below an "H" unit, without the unit itself (the routine's first row).
QList<qlonglong> descendentes(const QSqlDatabase& database, qlonglong unit)
{
    const db::RowSet rs =
        db::callRoutine(database, QStringLiteral("pr_orgaos_descendentes"), {unit});
    // Starts at 1 to pass over the unit itself: for rows 7, 12, 15 the result is 12, 15. Callers
    // add the unit's own row themselves, so keeping row 0 would enter it twice.
    QList<qlonglong> out;
    for (int i = 1; i < rs.size(); ++i)
        out.append(rs.integer(i, QStringLiteral("Código")));
    return out;
}

const QString kInsert = QStringLiteral("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) "
                                       "VALUES (:Orgao, :Escopo, :Aplicacao)");

// The names must match the placeholders of kInsert, which takes its rows from here.
db::Params linha(qlonglong unit, const QString& scope, const QString& app)
{
    return {{QStringLiteral("Orgao"), unit},
            {QStringLiteral("Escopo"), scope},
            {QStringLiteral("Aplicacao"), app}};
}

const QString kTabelaDireitos = QStringLiteral("DIREITOSORGAOPG");

// Creating and filling go into one save, so a failed insert does not leave an empty table that
// would read as a user without units. It serves both the first set-up and the reconnection.
void criaTabela(const QSqlDatabase& database, const QList<db::Params>& rows)
{
    db::save(database, [&] {
        db::exec(database, QStringLiteral("CREATE TEMP TABLE DIREITOSORGAOPG (CodOrgao INTEGER, "
                                          "Escopo VARCHAR(1), Aplicacao VARCHAR(8))"));
        db::execMany(database, kInsert, rows);
    });
}

// A temporary table lives as long as its session: a reconnection after a
// lost connection makes it again with the rows it held.
void refazTabelaAoReconectar(const QSqlDatabase& database)
{
    const db::RowSet rs = db::select(
        database, QStringLiteral("SELECT CodOrgao, Escopo, Aplicacao FROM DIREITOSORGAOPG"));
    // The rows are copied into memory and captured by value, because by the time the step runs the
    // old session and its table are gone. Changes made to the table after this call are not in the
    // copy.
    QList<db::Params> rows;
    rows.reserve(rs.size());
    for (int r = 0; r < rs.size(); ++r)
        rows.append(linha(rs.integer(r, QStringLiteral("CodOrgao")),
                          rs.text(r, QStringLiteral("Escopo")),
                          rs.text(r, QStringLiteral("Aplicacao"))));
    db::setReconnectStep(database, kTabelaDireitos,
                         [rows](const QSqlDatabase& d) { criaTabela(d, rows); });
}

// Enables or disables every tagged action of the code's application; codes
// that name no number ("gerencia", "pgw025") touch nothing.
void habilitaAplicacao(const QList<QAction*>& actions, const QString& code, bool enabled)
{
    const std::optional<int> number = ui::applicationNumber(code);
    if (!number)
        return;
    // Tag 0 is left out even when the code's number is 0, so an action without a tag is never
    // switched by a rights row.
    for (QAction* a : actions)
        if (ui::actionTag(*a) != 0 && ui::actionTag(*a) == *number)
            a->setEnabled(enabled);
}

// Needs d->Permissoes filled already, as the table is the product of scopes and permissions.
void montaEscopos(const QSqlDatabase& database, const QString& codPessoa, int grupo,
                  DireitosUsuario* d)
{
    d->Escopos = escopoUsuario(database, codPessoa, grupo);
    // The list comes ordered by unit, so the unit of work is the lowest code, or 0 when the user
    // has no scope.
    const qlonglong primeiro = d->Escopos.isEmpty() ? 0 : d->Escopos.first().CodOrgao;
    // Unit 1 does not count as a single unit. Scopes {12} give true, {1} gives false, {12, 15}
    // give false, and an empty list gives true with unit of work 0.
    d->UsuarioUnicoOrgao = d->Escopos.size() <= 1 && primeiro != 1;
    d->CodOrgaoTrabalho = primeiro;
    criaTabelaDireitos(database, d->Escopos, d->Permissoes);
    // Read back from the table just made, so it reflects the group's scopes and not the special
    // ones, which are applied later.
    d->EscopoTotal = temEscopoTotal(database);
}

} // namespace

// Compares each action with those after it, so a pair is reported once. Tags 3, 0, 3, 0 give three
// errors: two for the missing tags and one for the shared 3. Zeros are not reported as duplicates
// of each other.
QStringList verificaTags(const QList<QAction*>& actions)
{
    QStringList errors;
    for (int i = 0; i < actions.size(); ++i) {
        const int tag = ui::actionTag(*actions[i]);
        if (tag < 1) {
            errors.append(
                QStringLiteral("Erro fatal: Aplicação está sem TAG de identificação: [%1]")
                    .arg(actions[i]->objectName()));
        }
        for (int j = i + 1; j < actions.size(); ++j) {
            if (tag != 0 && tag == ui::actionTag(*actions[j]))
                errors.append(QStringLiteral(
                                  "Erro fatal: duas ações estão configuradas com o mesmo número de "
                                  "aplicação: [%1] e [%2]")
                                  .arg(actions[i]->objectName(), actions[j]->objectName()));
        }
    }
    return errors;
}

// The single entry is also what gives the rights table its rows: the scope units are multiplied by
// the permission list, so an empty list would leave the table empty.
QList<Permissao> direitosGerencia(const QList<QAction*>& actions)
{
    for (QAction* a : actions)
        if (ui::actionTag(*a) != 0)
            a->setEnabled(true);
    return {Permissao{QLatin1String(kGerencia), true, true, true}};
}

QList<Permissao> direitosGrupo(const QSqlDatabase& database, int grupo,
                               const QList<QAction*>& actions)
{
    const db::RowSet rs =
        db::select(database,
                   QStringLiteral("SELECT cd_aplicacao, in_entrada, in_novo, in_salvar, in_excluir "
                                  "FROM ADMINI.grupo_aplicacao "
                                  "WHERE cd_sistema = :Sistema AND cd_grupo = :Grupo"),
                   {{QStringLiteral("Sistema"), QLatin1String(util::kSystemCode)},
                    {QStringLiteral("Grupo"), grupo}});
    QList<Permissao> out;
    out.reserve(rs.size());
    for (int r = 0; r < rs.size(); ++r) {
        const QString code = rs.text(r, QStringLiteral("cd_aplicacao")).trimmed();
        // in_entrada goes to the state of the actions, while the other three flags go into the
        // entry. When a code appears in more than one row, the last row read decides the state.
        habilitaAplicacao(actions, code, sim(rs.value(r, QStringLiteral("in_entrada"))));
        out.append(Permissao{code, sim(rs.value(r, QStringLiteral("in_novo"))),
                             sim(rs.value(r, QStringLiteral("in_salvar"))),
                             sim(rs.value(r, QStringLiteral("in_excluir")))});
    }
    return out;
}

// The order by unit matters to the caller, which takes the first entry as the unit of work.
QList<EscopoOrgao> escopoUsuario(const QSqlDatabase& database, const QString& codPessoa, int grupo)
{
    const db::RowSet rs = db::select(
        database,
        QStringLiteral("SELECT CodOrgao, EscopoOrgao FROM ADMINI.escopo_usuario "
                       "WHERE CodPessoa = :Pessoa AND cd_grupo = :Grupo ORDER BY CodOrgao"),
        {{QStringLiteral("Pessoa"), codPessoa.toLongLong()}, {QStringLiteral("Grupo"), grupo}});
    QList<EscopoOrgao> out;
    for (int r = 0; r < rs.size(); ++r)
        out.append({rs.integer(r, QStringLiteral("CodOrgao")),
                    rs.text(r, QStringLiteral("EscopoOrgao")).trimmed()});
    return out;
}

void criaTabelaDireitos(const QSqlDatabase& database, const QList<EscopoOrgao>& escopos,
                        const QList<Permissao>& permissoes)
{
    // Rows are units times permissions. With three permissions, unit 5 as "E" and unit 7 as "H"
    // with two units below give 3 + 3 + 6 = 12 rows. A unit listed in its own right and also found
    // below an "H" unit gets its rows twice. Without permissions there are no rows, whatever the
    // scopes.
    QList<db::Params> rows;
    for (const EscopoOrgao& e : escopos) {
        for (const Permissao& p : permissoes)
            rows.append(linha(e.CodOrgao, e.Escopo, p.Aplicacao));
        // Unit 1 is not expanded: with scope "H" its own row already stands for every unit, which
        // is what temEscopoTotal looks for.
        if (e.CodOrgao != 1 && e.Escopo == QLatin1String("H")) {
            for (qlonglong unit : descendentes(database, e.CodOrgao))
                for (const Permissao& p : permissoes)
                    rows.append(linha(unit, e.Escopo, p.Aplicacao));
        }
    }
    criaTabela(database, rows);
}

bool temEscopoTotal(const QSqlDatabase& database)
{
    return !db::select(
                database,
                QStringLiteral(
                    "SELECT CodOrgao FROM DIREITOSORGAOPG WHERE CodOrgao = 1 AND Escopo = 'H'"))
                .isEmpty();
}

bool temAlgumOrgao(const QSqlDatabase& database)
{
    return !db::select(database, QStringLiteral("SELECT DISTINCT CodOrgao FROM DIREITOSORGAOPG"))
                .isEmpty();
}

// Expects the table to exist and permissoes to hold the group's entries, since it amends both.
void registraDireitosEspeciais(const QSqlDatabase& database, const QString& codPessoa,
                               const QList<QAction*>& actions, QList<Permissao>* permissoes)
{
    const db::RowSet rs =
        db::select(database,
                   QStringLiteral("SELECT cd_aplicacao, in_entrada, in_novo, in_salvar, "
                                  "in_excluir, CodOrgao, EscopoOrgao "
                                  "FROM ADMINI.escopo_usuario_especial WHERE CodPessoa = :Pessoa "
                                  "AND cd_sistema = :Sistema "
                                  "ORDER BY cd_aplicacao, CodOrgao"),
                   {{QStringLiteral("Pessoa"), codPessoa.toLongLong()},
                    {QStringLiteral("Sistema"), QLatin1String(util::kSystemCode)}});
    if (rs.isEmpty())
        return;

    db::save(database, [&] {
        for (int r = 0; r < rs.size(); ++r) {
            const QString code = rs.text(r, QStringLiteral("cd_aplicacao")).trimmed();
            const bool entrada = sim(rs.value(r, QStringLiteral("in_entrada")));
            const bool novo = sim(rs.value(r, QStringLiteral("in_novo")));
            const bool salvar = sim(rs.value(r, QStringLiteral("in_salvar")));
            const bool excluir = sim(rs.value(r, QStringLiteral("in_excluir")));
            habilitaAplicacao(actions, code, entrada);
            bool matched = false;
            // The loop runs on after a match so that repeated entries of one code all get the same
            // flags. A code the group does not have is appended below as a new entry.
            for (Permissao& p : *permissoes) {
                if (p.Aplicacao.compare(code, Qt::CaseInsensitive) == 0) {
                    p.Novo = novo;
                    p.Salvar = salvar;
                    p.Excluir = excluir;
                    matched = true;
                }
            }
            if (!matched)
                permissoes->append(Permissao{code, novo, salvar, excluir});

            const qlonglong unit = rs.integer(r, QStringLiteral("CodOrgao"));
            const QString scope = rs.text(r, QStringLiteral("EscopoOrgao")).trimmed();
            // Written without the check: a work table: the rights rows of this
            // code are made again from the profiles just read.
            db::exec(database,
                     QStringLiteral("DELETE FROM DIREITOSORGAOPG WHERE Aplicacao = :Aplicacao"),
                     {{QStringLiteral("Aplicacao"), code}});
            // The unit's own row comes first, then those below it under the same "H" rule as in
            // criaTabelaDireitos. The delete has to come before this insert, or it would remove
            // the new rows too.
            QList<db::Params> rows{linha(unit, scope, code)};
            if (unit != 1 && scope == QLatin1String("H"))
                for (qlonglong d : descendentes(database, unit))
                    rows.append(linha(d, scope, code));
            db::execMany(database, kInsert, rows);
        }
    });
}

void montaDireitos(const QSqlDatabase& database, const QString& codPessoa, int grupo, bool gerencia,
                   const QList<QAction*>& actions, DireitosUsuario* d)
{
    d->Permissoes = gerencia ? direitosGerencia(actions) : direitosGrupo(database, grupo, actions);
    // Set only once the permissions are in place: if reading them throws, the flag stays as it was
    // and the caller can tell how far the set-up got.
    d->DireitosLidos = true;
    montaEscopos(database, codPessoa, grupo, d);
    // Checked before the special scopes, so a user whose group gives no unit gets none from them
    // either.
    d->SemOrgao = !temAlgumOrgao(database);
    if (!d->SemOrgao)
        registraDireitosEspeciais(database, codPessoa, actions, &d->Permissoes);
    // Comes last so that the copied rows include the special scopes; taken earlier, a reconnection
    // would bring back only the group's rows.
    refazTabelaAoReconectar(database);
}

Direitos Usuario::direitos(const QString& codigo) const
{
    // A "gerencia" user is answered before the list is looked at, because that list need not hold
    // an entry for the code asked about.
    if (Gerencia)
        return {.entrada = true, .novo = true, .alterar = true, .excluir = true};
    // The code is compared exactly, case included. One without an entry gets the default Direitos.
    Direitos d;
    // The last entry for the code counts.
    for (const Permissao& p : Permissoes)
        if (p.Aplicacao == codigo)
            d = {.entrada = true, .novo = p.Novo, .alterar = p.Salvar, .excluir = p.Excluir};
    return d;
}

} // namespace frame
