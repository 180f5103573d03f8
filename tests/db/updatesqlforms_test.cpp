// The checked statements of a table that write other than its key and other
// fields: each writes what the statements given as text wrote, and still
// refuses another desk's change to a column the dataset read.
#include "platform/db/save.h"
#include "platform/db/transaction.h"
#include "tests/db/datasetfixture.h"

#include <functional>
#include <gtest/gtest.h>

using datasettest::DataSetTest;
using db::DbError;
using db::UpdateKind;
using db::UpdateSql;

namespace {

// Holds a parent table with nullable columns of several types and a child table that refers to it,
// so one fixture serves updates, inserts and deletes, including deletes that touch more than one
// row.
class UpdateSqlFormsTest : public DataSetTest
{
protected:
    void SetUp() override
    {
        DataSetTest::SetUp();
        exec("CREATE TABLE T_FORMA (Cod INTEGER NOT NULL PRIMARY KEY, Nome VARCHAR(40), "
             "Fim DATE, Marca VARCHAR(1), Horas INTEGER)");
        // Created after T_FORMA because its foreign key refers to that table. Its key has two
        // columns, so a condition on Cod alone can reach several rows.
        exec("CREATE TABLE T_FILHA (Cod INTEGER NOT NULL REFERENCES T_FORMA (Cod), "
             "Seq INTEGER NOT NULL, Texto VARCHAR(40), PRIMARY KEY (Cod, Seq))");
    }

    // Puts both tables back to the same five rows. It runs at the start of each save, so the
    // results of the text and checked statements can be compared as whole tables.
    void fill()
    {
        // Child rows are deleted before the parents they refer to, and inserted after them below.
        exec("DELETE FROM T_FILHA");
        exec("DELETE FROM T_FORMA");
        // Row 1, the one the cases act on, has a value in every column; row 2 keeps nulls in Fim
        // and Horas, which any statement reaching too far would disturb.
        exec("INSERT INTO T_FORMA (Cod, Nome, Fim, Marca, Horas) VALUES "
             "(1, 'Ana', '2024-03-10', 'L', 20), (2, 'Bia', NULL, 'L', NULL)");
        exec("INSERT INTO T_FILHA (Cod, Seq, Texto) VALUES (1, 1, 'a'), (1, 2, 'b'), (2, 1, 'c')");
    }

    // Every row of both tables, as text.
    QString stored()
    {
        // Cells are joined by a bar and rows by a comma: T_FILHA as filled gives
        // "1|1|a,1|2|b,2|1|c". Both queries are ordered by key, so equal contents give equal text
        // whatever order the engine stores them in.
        QStringList out;
        for (const char* sql : {"SELECT Cod, Nome, Fim, Marca, Horas FROM T_FORMA ORDER BY Cod",
                                "SELECT Cod, Seq, Texto FROM T_FILHA ORDER BY Cod, Seq"}) {
            const db::RowSet r = db::select(db, QString::fromUtf8(sql));
            for (int row = 0; row < r.size(); ++row) {
                QStringList cells;
                for (int i = 0; i < r.columns().size(); ++i)
                    cells << (r.value(row, i).isNull() ? QStringLiteral("null")
                                                       : r.value(row, i).toString());
                out << cells.join(QLatin1Char('|'));
            }
        }
        return out.join(QLatin1Char(','));
    }
};

TEST_F(UpdateSqlFormsTest, EachFormWritesAsTheTextDidAndRefusesAnotherDesksChange)
{
    const db::Dialect d = db::Dialect::of(db);
    // Horas is read as HorasDefinidas, so the dataset's field and the table's column differ in
    // name; the checked statements have to be told of it by readAs when they write that column.
    const QString forma = QStringLiteral("SELECT Cod, Nome, Fim, Marca, Horas AS HorasDefinidas "
                                         "FROM T_FORMA ORDER BY Cod");
    const QStringList cod{QStringLiteral("Cod")};
    // Returns an action that edits one field of the current row. It captures by copy because the
    // action is run after this call has returned.
    const auto edit = [](const char* field, const QVariant& value) {
        return [=](db::DataSet& ds) {
            ds.edit();
            ds.field(QLatin1String(field)).setValue(value);
            ds.post();
        };
    };
    const auto remove = [](db::DataSet& ds) { ds.deleteRecord(); };
    // Each case pairs a statement written by hand with its checked form. The hand-written one has
    // no check on the columns read and serves only to produce the expected tables.
    const struct
    {
        const char* name;
        QString select;
        UpdateSql text;
        UpdateSql checked;
        std::function<void(db::DataSet&)> act; // on the first row
        // Run on a second connection between the read and the save. An insert has no row read
        // earlier that another desk could have changed, hence the null.
        const char* otherDesk;                 // a change to a column read; none for an insert
    } cases[] = {
        {"a change writes some of the columns", forma,
         UpdateSql(QStringLiteral("UPDATE T_FORMA SET Fim = :Fim WHERE Cod = :OLD_Cod"), {}, {}),
         UpdateSql::forTable(d, QStringLiteral("T_FORMA"), cod,
                             {QStringLiteral("Nome"), QStringLiteral("Fim")})
             .writes(UpdateKind::Modify, {QStringLiteral("Fim")}),
         [](db::DataSet& ds) {
             // Nome is changed in the dataset but must not reach the table: row 1 keeps 'Ana' and
             // only Fim becomes 2024-05-01. The other desk then changes Nome, which shows that a
             // column left out of the write is still checked.
             ds.edit();
             ds.field(QStringLiteral("Nome")).setValue(QStringLiteral("Não gravado"));
             ds.field(QStringLiteral("Fim")).setValue(QDate(2024, 5, 1));
             ds.post();
         },
         "UPDATE T_FORMA SET Nome = 'Outra' WHERE Cod = 1"},
        {"an insert writes a constant", forma,
         UpdateSql({},
                   QStringLiteral("INSERT INTO T_FORMA (Cod, Nome, "
                                  "Marca) VALUES (:Cod, :Nome, 'N')"),
                   {}),
         UpdateSql::forTable(d, QStringLiteral("T_FORMA"), cod, {QStringLiteral("Nome")})
             .writesConstant(UpdateKind::Insert, QStringLiteral("Marca"), QStringLiteral("'N'")),
         [](db::DataSet& ds) {
             // Marca is not set here; its 'N' comes from the statement. The new row is stored as
             // 3, Caio and N, with Fim and Horas null.
             ds.append();
             ds.field(QStringLiteral("Cod")).setValue(3);
             ds.field(QStringLiteral("Nome")).setValue(QStringLiteral("Caio"));
             ds.post();
         },
         nullptr},
        {"a field read under another name", forma,
         UpdateSql(QStringLiteral("UPDATE T_FORMA SET Cod = :Cod, Horas = :HorasDefinidas WHERE "
                                  "Cod = :OLD_Cod"),
                   {}, {}),
         UpdateSql::forTable(d, QStringLiteral("T_FORMA"), cod, {QStringLiteral("Horas")})
             .readAs(QStringLiteral("Horas"), QStringLiteral("HorasDefinidas")),
         edit("HorasDefinidas", 40), "UPDATE T_FORMA SET Horas = 30 WHERE Cod = 1"},
        {"dependent rows deleted first", forma,
         [] {
             // The child rows go first because T_FILHA refers to T_FORMA. The checked form names
             // no columns besides the key, yet the other desk's change to Fim must still be
             // refused.
             UpdateSql u;
             u.setSql(UpdateKind::Delete,
                      {QStringLiteral("DELETE FROM T_FILHA WHERE Cod = :OLD_Cod"),
                       QStringLiteral("DELETE FROM T_FORMA WHERE Cod = :OLD_Cod")});
             return u;
         }(),
         UpdateSql::forTable(d, QStringLiteral("T_FORMA"), cod, {})
             .before(UpdateKind::Delete,
                     {QStringLiteral("DELETE FROM T_FILHA WHERE Cod = :OLD_Cod")}),
         remove, "UPDATE T_FORMA SET Fim = '2024-03-11' WHERE Cod = 1"},
        {"a delete that keeps the row", forma,
         UpdateSql({}, {},
                   QStringLiteral("UPDATE T_FORMA SET Fim = NULL, Marca = 'I' WHERE Cod = "
                                  ":OLD_Cod")),
         UpdateSql::forTable(d, QStringLiteral("T_FORMA"), cod, {})
             .writesConstant(UpdateKind::Delete, QStringLiteral("Fim"), QStringLiteral("NULL"))
             .writesConstant(UpdateKind::Delete, QStringLiteral("Marca"), QStringLiteral("'I'")),
         remove, "UPDATE T_FORMA SET Marca = 'X' WHERE Cod = 1"},
        {"a delete of several rows",
         QStringLiteral("SELECT Cod, Seq, Texto FROM T_FILHA ORDER BY Cod, Seq"),
         UpdateSql({}, {}, QStringLiteral("DELETE FROM T_FILHA WHERE Cod = :OLD_Cod")),
         UpdateSql::forTable(d, QStringLiteral("T_FILHA"),
                             {QStringLiteral("Cod"), QStringLiteral("Seq")},
                             {QStringLiteral("Texto")})
             .before(UpdateKind::Delete, {QStringLiteral("DELETE FROM T_FILHA WHERE Cod = "
                                                         ":OLD_Cod AND Seq <> :OLD_Seq")}),
         remove, "UPDATE T_FILHA SET Texto = 'outro' WHERE Cod = 1 AND Seq = 1"},
    };
    const QSqlDatabase other = tdb->openConnection(QStringLiteral("outra"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs one case from a fresh fill and returns the tables as text, or "refused" when the
        // save throws a DbError.
        const auto saved = [&](const UpdateSql& u, const char* otherDesk) {
            fill();
            db::QueryDataSet ds(db, c.select);
            // The change stays in the dataset until saveUpdates, which leaves room for the other
            // desk to write after the read.
            ds.setCachedUpdates(true);
            ds.setUpdateObject(u);
            ds.open();
            c.act(ds);
            if (otherDesk)
                exec(other, otherDesk);
            // Taken after the other desk's write, so a refusal must keep that change and add
            // nothing of this save.
            const QString before = stored();
            try {
                db::saveUpdates(db, {&ds});
            } catch (const DbError& e) {
                EXPECT_EQ(e.kind(), DbError::Kind::NoRowAffected);
                // In the cases with a statement before the delete, child rows are already gone
                // when the check on the main row fails; they must come back. For the last case
                // that is row (1, 2), deleted ahead of (1, 1).
                EXPECT_EQ(stored(), before) << "nothing is written, the rows before it neither";
                // The refused change is still held by the dataset, and no transaction is left open
                // on the connection.
                EXPECT_TRUE(ds.updatesPending());
                EXPECT_FALSE(db::Transaction(db).isRunning());
                return QStringLiteral("refused");
            }
            return stored();
        };
        const QString asText = saved(c.text, nullptr);
        // Without this, the comparison below would also pass if both forms were refused.
        EXPECT_NE(asText, QStringLiteral("refused"));
        EXPECT_EQ(saved(c.checked, nullptr), asText);
        if (c.otherDesk) {
            EXPECT_EQ(saved(c.checked, c.otherDesk), QStringLiteral("refused"));
        }
    }
}

} // namespace
