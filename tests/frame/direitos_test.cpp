/*
 * Checks how access rights are worked out and applied: tags link actions to application codes,
 * group rows enable actions and fill a list of permissions, and unit scopes combine with that list
 * into the table DIREITOSORGAOPG. Special scopes then rewrite the table, the list and the actions
 * for one person, so they are registered after the group's rights and the table exist. The table
 * lives on the connection and a second creation fails, so tests that loop over cases drop it after
 * each one.
 */
#include "frame/direitos.h"
#include "platform/db/sql.h"
#include "tests/support/securityfixture.h"
#include "tests/support/testdatabase.h"

#include <QAction>
#include <QObject>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Small actions carrying only what the rights read: a name and a tag.
class Acoes
{
public:
    // The action is a child of m_owner and dies with this object, so the returned pointer must not
    // outlive it. Actions start disabled by default, which makes any enabling by the tested code
    // visible.
    QAction* add(const QString& name, int tag, bool enabled = false)
    {
        auto* a = new QAction(name, &m_owner);
        a->setObjectName(name);
        a->setProperty("tag", tag);
        a->setEnabled(enabled);
        m_list.append(a);
        return a;
    }
    const QList<QAction*>& list() const { return m_list; }

private:
    QObject m_owner;
    // Holds plain pointers in the order of add; that order decides the order of the expected tag
    // errors.
    QList<QAction*> m_list;
};

// "pg0025 NSN": code, then Novo, Salvar, Excluir.
QStringList describe(const QList<frame::Permissao>& permissoes)
{
    QStringList out;
    for (const frame::Permissao& p : permissoes)
        out << p.Aplicacao + QLatin1Char(' ') + QLatin1Char(p.Novo ? 'S' : 'N') +
                   QLatin1Char(p.Salvar ? 'S' : 'N') + QLatin1Char(p.Excluir ? 'S' : 'N');
    return out;
}

// Works on its own copy, so the caller's list keeps its order. The sort is by text, which puts
// "200 H pg0025" before "5 H pg0025".
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

TEST(TagCheck, NamesEveryFaultyAction)
{
    const QString semTag =
        QStringLiteral("Erro fatal: Aplicação está sem TAG de identificação: [%1]");
    // %1 takes the action that comes first in the list and %2 the later one.
    const QString repetida = QStringLiteral(
        "Erro fatal: duas ações estão configuradas com o mesmo número de aplicação: [%1] e [%2]");
    // Expected texts are compared in order. Three actions on tag 7 give three pairs, A with B, A
    // with C and B with C, while tags of zero or below are reported as missing and not compared
    // with each other.
    const struct
    {
        const char* what;
        QList<std::pair<const char*, int>> actions;
        QStringList texts;
    } cases[] = {
        {"sound list", {{"ActionPessoa", 25}, {"ActionPrograma", 26}}, {}},
        {"two errors, two texts in list order",
         {{"ActionSemTag", 0}, {"ActionPessoa", 25}, {"ActionCopia", 25}},
         {semTag.arg(QStringLiteral("ActionSemTag")),
          repetida.arg(QStringLiteral("ActionPessoa"), QStringLiteral("ActionCopia"))}},
        {"a negative tag is missing too",
         {{"ActionNegativa", -3}},
         {semTag.arg(QStringLiteral("ActionNegativa"))}},
        {"two untagged actions are not a duplicate",
         {{"ActionA", 0}, {"ActionB", 0}},
         {semTag.arg(QStringLiteral("ActionA")), semTag.arg(QStringLiteral("ActionB"))}},
        {"three actions on one tag: every pair",
         {{"ActionA", 7}, {"ActionB", 7}, {"ActionC", 7}},
         {repetida.arg(QStringLiteral("ActionA"), QStringLiteral("ActionB")),
          repetida.arg(QStringLiteral("ActionA"), QStringLiteral("ActionC")),
          repetida.arg(QStringLiteral("ActionB"), QStringLiteral("ActionC"))}},
    };
    for (const auto& c : cases) {
        // A fresh list for each case keeps the tags of one case from clashing with those of the
        // next.
        Acoes acoes;
        for (const auto& [name, tag] : c.actions)
            acoes.add(QString::fromUtf8(name), tag);
        EXPECT_EQ(frame::verificaTags(acoes.list()), c.texts) << c.what;
    }
}

TEST(GerenciaRights, EnableEveryTaggedActionAndGrantEverything)
{
    Acoes acoes;
    QAction* pessoa = acoes.add(QStringLiteral("ActionPessoa"), 25);
    QAction* programa = acoes.add(QStringLiteral("ActionPrograma"), 26);
    QAction* semTag = acoes.add(QStringLiteral("ActionSemTag"), 0);

    // The result is a single "gerencia" entry with all flags, not one entry per action; the
    // untagged action stays disabled.
    EXPECT_EQ(describe(frame::direitosGerencia(acoes.list())),
              QStringList{QStringLiteral("gerencia SSS")});
    EXPECT_TRUE(pessoa->isEnabled());
    EXPECT_TRUE(programa->isEnabled());
    EXPECT_FALSE(semTag->isEnabled());
}

class DireitosTest : public testsupport::DatabaseTest
{
protected:
    static constexpr qlonglong kUsuario = 500;
    static constexpr int kGrupo = 7;

    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The fixture writes through db, so it is built after the base set-up has opened it.
        sec = std::make_unique<testsupport::SecurityFixture>(db);
        // 1 > 10 > (100, 101 > 1010), 1 > 20 > (5 > 7, 200), 1 > 30: unit 20 has
        // children with lower codes, so its own row is not first by code.
        sec->units();
        // The arguments are the unit and the unit above it. Unit 7 hangs below 5, which hangs
        // below 20, so expanding 20 has to go down more than one level.
        sec->unit(5, 20);
        sec->unit(7, 5);
        sec->unit(200, 20);
        sec->unit(30, 1);
        // "pg0027" and "pgw027" end in the same digits on purpose: only the form without the 'w'
        // may act on the action with tag 27.
        for (const char* app : {"pg0025", "pg0026", "pg0027", "pg0028", "pgw027", "gerencia"})
            sec->application(QString::fromUtf8(app));
        sec->person(kUsuario, QStringLiteral("Usuária"));
        sec->group(kGrupo, QStringLiteral("Secretaria"));
    }

    // The rights table as "unit scope application", sorted; duplicates stay.
    QStringList tabela()
    {
        // The query sets no order, so the rows are sorted before they are compared. Trimming
        // removes any padding around the text columns.
        const db::RowSet rs = db::select(
            db, QStringLiteral("SELECT CodOrgao, Escopo, Aplicacao FROM DIREITOSORGAOPG"));
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << QStringLiteral("%1 %2 %3")
                       .arg(rs.integer(r, QStringLiteral("CodOrgao")))
                       .arg(rs.text(r, QStringLiteral("Escopo")).trimmed(),
                            rs.text(r, QStringLiteral("Aplicacao")).trimmed());
        return sorted(out);
    }

    // Every flag is true because the table under test stores only the code; the flags matter to
    // the list alone.
    static QList<frame::Permissao> permissoes(const QStringList& codes)
    {
        QList<frame::Permissao> out;
        for (const QString& c : codes)
            out.append({c, true, true, true});
        return out;
    }

    std::unique_ptr<testsupport::SecurityFixture> sec;
};

TEST_F(DireitosTest, GroupRowsEnableTheirActionsAndFillTheRightsList)
{
    // The group's first code is not "gerencia": its "gerencia" row is an ordinary row.
    sec->right(kGrupo, QStringLiteral("pg0025"), QStringLiteral("SSNS"));
    // The first letter is the entry right and the other three are Novo, Salvar and Excluir. "NNSN"
    // therefore disables action 26 yet still puts "pg0026 NSN" in the list.
    sec->right(kGrupo, QStringLiteral("pg0026"), QStringLiteral("NNSN"));
    sec->right(kGrupo, QStringLiteral("pgw027"), QStringLiteral("SNNS"));
    sec->right(kGrupo, QStringLiteral("gerencia"), QStringLiteral("SSSS"));
    // Another group's right must not leak in.
    sec->group(8, QStringLiteral("Outro"));
    sec->right(8, QStringLiteral("pg0028"), QStringLiteral("SSSS"));

    Acoes acoes;
    // Action 25 starts disabled and action 26 enabled, so the call has to change both to pass.
    QAction* a25 = acoes.add(QStringLiteral("ActionPessoa"), 25, false);
    QAction* a26 = acoes.add(QStringLiteral("ActionPrograma"), 26, true);
    QAction* a27 = acoes.add(QStringLiteral("ActionCurso"), 27, false);
    QAction* a28 = acoes.add(QStringLiteral("ActionOutro"), 28, false);
    QAction* a0 = acoes.add(QStringLiteral("ActionSemTag"), 0, false);

    const QList<frame::Permissao> p = frame::direitosGrupo(db, kGrupo, acoes.list());

    EXPECT_TRUE(a25->isEnabled());
    EXPECT_FALSE(a26->isEnabled()) << "in_entrada 'N' disables";
    EXPECT_FALSE(a27->isEnabled()) << "a 'w' code enables nothing";
    EXPECT_FALSE(a28->isEnabled()) << "neither 'gerencia' nor another group's row enables it";
    EXPECT_FALSE(a0->isEnabled());
    // All four rows of the group are listed, even those that enable no action; pg0028 is absent
    // because it belongs to group 8.
    EXPECT_EQ(sorted(describe(p)),
              (QStringList{QStringLiteral("gerencia SSS"), QStringLiteral("pg0025 SNS"),
                           QStringLiteral("pg0026 NSN"), QStringLiteral("pgw027 NNS")}));
}

TEST_F(DireitosTest, RightsTableRowsPerScope)
{
    const QStringList duas{QStringLiteral("pg0025"), QStringLiteral("pg0026")};
    // Rows are units times applications. Unit 20 with 'H' becomes 20, 5, 7 and 200, which with two
    // applications makes eight rows. Unit 1 with 'H' stays one row per application and is the one
    // case with total scope.
    const struct
    {
        const char* what;
        QList<frame::EscopoOrgao> escopos;
        QStringList apps;
        QStringList rows;
        bool total;
    } cases[] = {
        {"unit 1 'H' sees everything without expansion",
         {{1, "H"}},
         duas,
         {"1 H pg0025", "1 H pg0026"},
         true},
        {"unit 1 'E' is not the whole tree", {{1, "E"}}, {"pg0025"}, {"1 E pg0025"}, false},
        {"'H' adds every unit below, the unit itself once",
         {{20, "H"}},
         duas,
         {"20 H pg0025", "20 H pg0026", "200 H pg0025", "200 H pg0026", "5 H pg0025", "5 H pg0026",
          "7 H pg0025", "7 H pg0026"},
         false},
        {"'H' on a leaf adds nothing", {{1010, "H"}}, {"pg0025"}, {"1010 H pg0025"}, false},
        {"'E' never expands", {{10, "E"}}, {"pg0025"}, {"10 E pg0025"}, false},
        {"three applications times two units",
         {{10, "E"}, {20, "E"}},
         {"pg0025", "pg0026", "pg0027"},
         {"10 E pg0025", "10 E pg0026", "10 E pg0027", "20 E pg0025", "20 E pg0026", "20 E pg0027"},
         false},
        {"no units, no rows", {}, duas, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frame::criaTabelaDireitos(db, c.escopos, permissoes(c.apps));
        EXPECT_EQ(tabela(), sorted(c.rows));
        EXPECT_EQ(frame::temEscopoTotal(db), c.total);
        // Having some unit must agree with the table holding rows; the case without scopes covers
        // the empty table.
        EXPECT_EQ(frame::temAlgumOrgao(db), !c.rows.isEmpty());
        // Creating the table fails while it exists, so the next case needs it gone.
        db::exec(db, QStringLiteral("DROP TABLE DIREITOSORGAOPG"));
    }
}

TEST_F(DireitosTest, RightsTableIsAllOrNothing)
{
    frame::criaTabelaDireitos(db, {{10, "E"}}, permissoes({QStringLiteral("pg0025")}));
    // A second set-up on the same connection fails and leaves the first table as it was.
    EXPECT_ANY_THROW(
        frame::criaTabelaDireitos(db, {{20, "H"}}, permissoes({QStringLiteral("pg0026")})));
    // A partial second set-up would show here as rows of unit 20 or of pg0026.
    EXPECT_EQ(tabela(), QStringList{QStringLiteral("10 E pg0025")});
}

TEST_F(DireitosTest, SpecialScopesReplaceTheUnitsOfTheirApplication)
{
    sec->right(kGrupo, QStringLiteral("pg0025"), QStringLiteral("SNNN"));
    sec->right(kGrupo, QStringLiteral("pg0026"), QStringLiteral("SSSS"));
    // With units 10 and 20 and two applications, the table starts with four rows: pg0025 and
    // pg0026 on each unit.
    sec->scope(kUsuario, kGrupo, 10, QStringLiteral("E"));
    sec->scope(kUsuario, kGrupo, 20, QStringLiteral("E"));
    // pg0025 moves to unit 30 with its own flags; pg0027, which the group
    // lacks, comes in on unit 10 and everything below it.
    sec->specialScope(kUsuario, QStringLiteral("pg0025"), 30, QStringLiteral("E"),
                      QStringLiteral("NSNS"));
    sec->specialScope(kUsuario, QStringLiteral("pg0027"), 10, QStringLiteral("H"),
                      QStringLiteral("SSNN"));
    // Another person's special row changes nothing here.
    sec->person(501, QStringLiteral("Outra"));
    sec->specialScope(501, QStringLiteral("pg0026"), 30, QStringLiteral("E"),
                      QStringLiteral("NNNN"));

    Acoes acoes;
    QAction* a25 = acoes.add(QStringLiteral("ActionPessoa"), 25);
    QAction* a26 = acoes.add(QStringLiteral("ActionPrograma"), 26);
    QAction* a27 = acoes.add(QStringLiteral("ActionCurso"), 27);
    // The order matters: the group's rights fill p, p and the person's scopes build the table, and
    // only then can the special scopes change both.
    QList<frame::Permissao> p = frame::direitosGrupo(db, kGrupo, acoes.list());
    frame::criaTabelaDireitos(db, frame::escopoUsuario(db, QString::number(kUsuario), kGrupo), p);
    // Proves that the group had enabled action 25, so finding it disabled later is the work of the
    // special row.
    ASSERT_TRUE(a25->isEnabled());

    frame::registraDireitosEspeciais(db, QString::number(kUsuario), acoes.list(), &p);

    // pg0025 leaves units 10 and 20 for 30, pg0026 keeps its two rows, and pg0027 spreads from 10
    // to 100, 101 and 1010: seven rows in all.
    EXPECT_EQ(tabela(), sorted({"10 E pg0026", "20 E pg0026", "30 E pg0025", "10 H pg0027",
                                "100 H pg0027", "101 H pg0027", "1010 H pg0027"}));
    // The special flags replace the group's: pg0025 had "NNN" and takes "SNS" from "NSNS", whose
    // first letter is the entry right.
    EXPECT_EQ(sorted(describe(p)),
              (QStringList{QStringLiteral("pg0025 SNS"), QStringLiteral("pg0026 SSS"),
                           QStringLiteral("pg0027 SNN")}));
    EXPECT_FALSE(a25->isEnabled()) << "the special row's in_entrada 'N' wins over the group's";
    EXPECT_TRUE(a26->isEnabled());
    EXPECT_TRUE(a27->isEnabled());
}

TEST_F(DireitosTest, WithoutSpecialScopesNothingChanges)
{
    Acoes acoes;
    // Starts enabled, so a call that wrongly reset the actions would be noticed.
    QAction* a25 = acoes.add(QStringLiteral("ActionPessoa"), 25, true);
    QList<frame::Permissao> p = permissoes({QStringLiteral("pg0025")});
    frame::criaTabelaDireitos(db, {{10, "E"}}, p);

    frame::registraDireitosEspeciais(db, QString::number(kUsuario), acoes.list(), &p);

    EXPECT_EQ(tabela(), QStringList{QStringLiteral("10 E pg0025")});
    EXPECT_EQ(describe(p), QStringList{QStringLiteral("pg0025 SSS")});
    EXPECT_TRUE(a25->isEnabled());
}

TEST_F(DireitosTest, WholeSetUpGivesWorkUnitAndSingleUnitFlag)
{
    sec->right(kGrupo, QStringLiteral("pg0025"), QStringLiteral("SSSS"));
    // A person without units has work unit 0 and still counts as single-unit. Otherwise the work
    // unit is the lowest code, so 30 and 20 give 20, and unit 1 never counts as a single unit,
    // whether 'H' or 'E'.
    const struct
    {
        const char* what;
        QList<std::pair<int, const char*>> escopos;
        bool gerencia;
        qlonglong trabalho;
        bool unico;
        bool total;
        QStringList rows;
    } cases[] = {
        {"no unit", {}, false, 0, true, false, {}},
        {"one unit", {{10, "E"}}, false, 10, true, false, {"10 E pg0025"}},
        {"unit 1 'H'", {{1, "H"}}, false, 1, false, true, {"1 H pg0025"}},
        {"unit 1 'E' alone is not a single unit",
         {{1, "E"}},
         false,
         1,
         false,
         false,
         {"1 E pg0025"}},
        {"two units, the lowest first",
         {{30, "E"}, {20, "E"}},
         false,
         20,
         false,
         false,
         {"20 E pg0025", "30 E pg0025"}},
        {"a 'gerencia' group keeps to its own units",
         {{30, "E"}},
         true,
         30,
         true,
         false,
         {"30 E gerencia"}},
    };
    int pessoa = 600;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case uses a new person, from 601 on, because the scopes stored for earlier cases
        // stay in the database.
        ++pessoa;
        sec->person(pessoa, QStringLiteral("Pessoa %1").arg(pessoa), QString());
        for (const auto& [unit, kind] : c.escopos)
            sec->scope(pessoa, kGrupo, unit, QString::fromUtf8(kind));
        Acoes acoes;
        frame::DireitosUsuario d;
        // With the 'gerencia' flag set, the rows carry that code in place of the group's pg0025,
        // but the units are still the person's own.
        frame::montaDireitos(db, QString::number(pessoa), kGrupo, c.gerencia, acoes.list(), &d);
        EXPECT_EQ(d.CodOrgaoTrabalho, c.trabalho);
        EXPECT_EQ(d.UsuarioUnicoOrgao, c.unico);
        EXPECT_EQ(d.EscopoTotal, c.total);
        EXPECT_EQ(tabela(), sorted(c.rows));
        db::exec(db, QStringLiteral("DROP TABLE DIREITOSORGAOPG"));
    }
}

// The rights table is a temporary table of the session: when the server drops
// the session, the next action opens a new one that holds the same rights.
TEST_F(DireitosTest, ARightsTableSurvivesALostSession)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    sec->right(kGrupo, QStringLiteral("pg0025"), QStringLiteral("SSSS"));
    // 'H' on unit 20 gives four rows, for 20, 5, 7 and 200, so a rebuilt table must also repeat
    // the expansion.
    sec->scope(kUsuario, kGrupo, 20, QStringLiteral("H"));
    Acoes acoes;
    frame::DireitosUsuario d;
    frame::montaDireitos(db, QString::number(kUsuario), kGrupo, false, acoes.list(), &d);
    const QStringList antes = tabela();
    ASSERT_FALSE(antes.isEmpty());

    // The session is ended from a second connection, which stays usable to report the result.
    const QSqlDatabase admin = tdb->openConnection(QStringLiteral("admin"));
    const QVariant pid = db::selectValue(db, QStringLiteral("SELECT pg_backend_pid()"));
    // With a timeout, here 5000 milliseconds, the server function waits for the process to end and
    // returns true only if it did, so the next query surely meets a dead session.
    ASSERT_TRUE(db::selectValue(admin, QStringLiteral("SELECT pg_terminate_backend(:P, 5000)"),
                                {{QStringLiteral("P"), pid.toInt()}})
                    .toBool());

    // This is the first query on db after the loss, so it has to bring back both the connection
    // and the table.
    EXPECT_EQ(tabela(), antes);
    // A different process number proves that the rows came from a new session and not from the old
    // one.
    EXPECT_NE(db::selectValue(db, QStringLiteral("SELECT pg_backend_pid()")).toInt(), pid.toInt());
}

} // namespace
