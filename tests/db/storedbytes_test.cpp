// What another program stored is what a save compares and keeps: text bytes
// that are not UTF-8, a text longer than its column, one day held twice in a
// key, a key the reader cannot read.
#include "platform/db/save.h"
#include "platform/util/validationerror.h"
#include "tests/db/datasetfixture.h"

#include <gtest/gtest.h>

using datasettest::DataSetTest;
using db::DbError;

namespace {

// Rows are planted with plain SQL in forms that a typed column would refuse, then edited through a
// dataset with cached updates and saved. The save's outcome comes back as text through refusal(),
// empty when it succeeded, so a test can check both success and the words of a failure. Plain SQL
// then reads the table again to show what was really stored. Each test skips itself unless the
// engine is SQLite, before it creates its tables.
class StoredBytesTest : public DataSetTest
{
protected:
    // SQLite doesn't enforce a declared length or date type, so a VARCHAR(5) can hold eight
    // characters and a TIMESTAMP an integer.
    static bool onSqlite() { return testsupport::testEngine() == db::Engine::Sqlite; }

    // The message of a save that must fail, or an empty text when it saved.
    static QString refusal(db::DataSet& ds, DbError::Kind* kind = nullptr)
    {
        // Post only caches a change, so the engine's refusals surface here. On success kind is
        // left untouched; exceptions of other types pass through and fail the test.
        try {
            db::saveUpdates(ds.database(), {&ds});
        } catch (const DbError& e) {
            if (kind)
                *kind = e.kind();
            return e.text();
        } catch (const util::ValidationError& e) {
            // A validation error carries no database kind, so it is reported as Other.
            if (kind)
                *kind = DbError::Kind::Other;
            return e.message();
        }
        return {};
    }
};

// A key migrated from a Latin-1 system: every save binds the bytes read, so
// the row is found, and its key stays as stored.
TEST_F(StoredBytesTest, ATextKeyThatIsNotUtf8IsEditedAndComparedAsStored)
{
    if (!onSqlite())
        GTEST_SKIP() << "PostgreSQL stores only valid UTF-8";
    exec("CREATE TABLE T_PALAVRA (Chave VARCHAR(20) NOT NULL PRIMARY KEY, Nome VARCHAR(40))");
    // A second connection to the same database plays the other desk; its changes go past the
    // dataset under test.
    const QSqlDatabase other = tdb->openConnection(QStringLiteral("outra"));
    for (const char* act : {"edit", "edit twice", "edit twice, read again", "delete",
                            "another desk", "another desk deleted it"}) {
        SCOPED_TRACE(act);
        const std::string what = act;
        exec("DELETE FROM T_PALAVRA");
        // In UTF-8 the byte E9 must be followed by two continuation bytes, and 6F is not one, so
        // this text is invalid. The cast keeps the bytes as they are, where a bound QString would
        // be encoded as valid UTF-8.
        exec("INSERT INTO T_PALAVRA (Chave, Nome) VALUES (CAST(X'4AE96F' AS TEXT), 'antigo')");
        db::QueryDataSet ds(db, QStringLiteral("SELECT Chave, Nome FROM T_PALAVRA"));
        ds.setCachedUpdates(true);
        ds.setUpdateObject(db::UpdateSql::forTable(db::Dialect::of(db), QStringLiteral("T_PALAVRA"),
                                                   {QStringLiteral("Chave")},
                                                   {QStringLiteral("Nome")}));
        // The second edit is tried both with and without this refresh, so it starts either from
        // the row read again or from the values the dataset kept.
        if (what == "edit twice, read again")
            ds.setRefreshAfterPost(true, QStringLiteral("Chave"));
        ds.open();
        if (what == "delete") {
            ds.deleteRecord();
            EXPECT_EQ(refusal(ds), QString());
            EXPECT_EQ(count("SELECT COUNT(*) FROM T_PALAVRA"), 0);
            continue;
        }
        ds.edit();
        ds.field(QStringLiteral("Nome")).setValue(QStringLiteral("novo"));
        ds.post();
        // The other desk acts after the post and before the save, so the dataset still holds
        // 'antigo' as the old value. With Nome now 'dela' the key still matches but the old Nome
        // doesn't; after the delete nothing matches. Both must end as no row affected, with 'novo'
        // stored nowhere.
        if (what.starts_with("another desk")) {
            exec(other, what == "another desk" ? "UPDATE T_PALAVRA SET Nome = 'dela'"
                                               : "DELETE FROM T_PALAVRA");
            DbError::Kind kind{};
            EXPECT_FALSE(refusal(ds, &kind).isEmpty());
            EXPECT_EQ(kind, DbError::Kind::NoRowAffected);
            EXPECT_EQ(count("SELECT COUNT(*) FROM T_PALAVRA WHERE Nome = 'novo'"), 0);
            continue;
        }
        EXPECT_EQ(refusal(ds), QString());
        // Saves again without reopening. The first save must have made 'novo' the old value, or
        // this update would look for 'antigo' and find no row.
        if (what != "edit") {
            ds.edit();
            ds.field(QStringLiteral("Nome")).setValue(QStringLiteral("de novo"));
            ds.post();
            EXPECT_EQ(refusal(ds), QString());
        }
        // Compares the key as hex, since decoding it to a QString could hide a change. A key
        // rewritten as UTF-8 would show 4AC3A96F instead of 4AE96F.
        EXPECT_EQ(value("SELECT hex(Chave) || ':' || Nome FROM T_PALAVRA").toString(),
                  what == "edit" ? QStringLiteral("4AE96F:novo")
                                 : QStringLiteral("4AE96F:de novo"));
    }
}

// A value another program stored past its column's size refuses only an edit
// of that field.
TEST_F(StoredBytesTest, ATextStoredLongerThanItsColumnBlocksOnlyAnEditOfIt)
{
    if (!onSqlite())
        GTEST_SKIP() << "PostgreSQL refuses to store a text past its column's size";
    exec("CREATE TABLE T_CURTO (Cod INTEGER NOT NULL PRIMARY KEY, Sigla VARCHAR(5), "
         "Nome VARCHAR(40))");
    exec("INSERT INTO T_CURTO (Cod, Sigla, Nome) VALUES (1, 'ABCDEFGH', 'antigo')");
    db::QueryDataSet ds(db, QStringLiteral("SELECT Cod, Sigla, Nome FROM T_CURTO"));
    ds.setCachedUpdates(true);
    ds.setUpdateObject(db::UpdateSql::forTable(db::Dialect::of(db), QStringLiteral("T_CURTO"),
                                               {QStringLiteral("Cod")},
                                               {QStringLiteral("Sigla"), QStringLiteral("Nome")}));
    ds.open();
    ds.edit();
    ds.field(QStringLiteral("Nome")).setValue(QStringLiteral("novo"));
    // Sigla holds eight characters in a column of five, yet the post must pass because only Nome
    // changed. The save must also leave Sigla uncut.
    EXPECT_NO_THROW(ds.post());
    EXPECT_EQ(refusal(ds), QString());
    EXPECT_EQ(value("SELECT Sigla || ':' || Nome FROM T_CURTO").toString(),
              QStringLiteral("ABCDEFGH:novo"));
    // Nine characters exceed even the stored text. Six are fewer than the stored eight but still
    // over five, so shortening alone is not enough. Five is exactly the limit and passes.
    const struct
    {
        const char* typed;
        bool refused;
    } cases[] = {{"ABCDEFGHI", true}, {"ABCDEF", true}, {"ABCDE", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ds.edit();
        if (c.refused) {
            // Both calls are inside the try, so the refusal may come from setting the value or
            // from posting it.
            try {
                ds.field(QStringLiteral("Sigla")).setValue(QString::fromUtf8(c.typed));
                ds.post();
                ADD_FAILURE() << "posted";
            } catch (const util::ValidationError& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("no máximo 5 caracteres")))
                    << e.message().toStdString();
            }
            // Drops the refused edit, so the next case starts from a clean row and nothing of it
            // reaches a later save.
            ds.cancel();
        } else {
            ds.field(QStringLiteral("Sigla")).setValue(QString::fromUtf8(c.typed));
            EXPECT_NO_THROW(ds.post());
            EXPECT_EQ(refusal(ds), QString());
        }
    }
    EXPECT_EQ(value("SELECT Sigla FROM T_CURTO").toString(), QStringLiteral("ABCDE"));
}

// One day held twice in a key (a bare date and the same midnight with its
// time, which an earlier build can write) and a date-time key stored as
// seconds: each edit is refused with words that say why, nothing written.
TEST_F(StoredBytesTest, AKeyHeldTwiceOrUnreadableIsRefusedSayingWhy)
{
    if (!onSqlite())
        GTEST_SKIP() << "PostgreSQL's typed columns hold neither";
    exec("CREATE TABLE T_DIA (Cod INTEGER NOT NULL, Dia DATE NOT NULL, Nome VARCHAR(20), "
         "PRIMARY KEY (Cod, Dia))");
    // The primary key accepts this row and the next because SQLite compares them as texts, and the
    // texts differ although they name the same midnight.
    exec("INSERT INTO T_DIA VALUES (5, '2021-06-30', 'a')");
    exec("INSERT INTO T_DIA VALUES (5, '2021-06-30 00:00:00.000', 'b')"); // another program's form
    exec("CREATE TABLE T_QUANDO (Cod INTEGER NOT NULL, Quando TIMESTAMP(3) NOT NULL, "
         "Nome VARCHAR(20), PRIMARY KEY (Cod, Quando))");
    // Stored as an integer, not as text: 1625000000 seconds after 1970 is 2021-06-29 20:53:20 UTC.
    exec("INSERT INTO T_QUANDO VALUES (1, 1625000000, 'a')");
    const struct
    {
        const char* name;
        const char* table;
        const char* key;
        const char* row; // the row edited
        const char* said;
    } cases[] = {
        {"the day with its time", "T_DIA", "Dia", "Nome = 'b'",
         "Outro registro já tem a mesma chave"},
        {"seconds since 1970", "T_QUANDO", "Quando", "Nome = 'a'",
         "está gravado numa forma que o programa não lê"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = QString::fromUtf8(c.table);
        // A snapshot of the whole table, so a change to the twin row would show too. The quote()
        // call keeps the stored form visible: a text appears in quotes, the integer without them.
        const QString before =
            value(("SELECT group_concat(quote(" + std::string(c.key) + ") || Nome) FROM " + c.table)
                      .c_str())
                .toString();
        // The row is picked by Nome, so opening it doesn't depend on how its key is stored.
        db::QueryDataSet ds(db,
                            QStringLiteral("SELECT Cod, %1, Nome FROM %2 WHERE %3")
                                .arg(QString::fromUtf8(c.key), table, QString::fromUtf8(c.row)));
        ds.setCachedUpdates(true);
        ds.setUpdateObject(db::UpdateSql::forTable(
            db::Dialect::of(db), table, {QStringLiteral("Cod"), QString::fromUtf8(c.key)},
            {QStringLiteral("Nome")}));
        ds.open();
        ds.edit();
        ds.field(QStringLiteral("Nome")).setValue(QStringLiteral("z"));
        // Must not throw: the key trouble is expected from the save below, where refusal() catches
        // it.
        ds.post();
        const QString said = refusal(ds);
        // An empty text, meaning the save went through, fails here. The next two checks keep the
        // message from blaming another user or passing on the engine's own constraint wording.
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.said))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("outro usuário"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("constraint"))) << said.toStdString();
        EXPECT_EQ(
            value(("SELECT group_concat(quote(" + std::string(c.key) + ") || Nome) FROM " + c.table)
                      .c_str())
                .toString(),
            before);
    }
}

} // namespace
