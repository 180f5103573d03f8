// A hand-written write of a dataset's row under DataSet::rowAsRead's
// condition: this desk's own write is saved, another desk's change or delete
// since the read is refused, whatever form another program stored the row's
// values in.
#include "platform/db/decimal.h"
#include "platform/db/dialect.h"
#include "platform/db/holdasread.h"
#include "platform/db/save.h"
#include "platform/db/transaction.h"
#include "platform/util/validationerror.h"
#include "tests/db/datasetfixture.h"

#include <gtest/gtest.h>

using datasettest::DataSetTest;
using db::DbError;

namespace {

class RowAsReadTest : public DataSetTest
{
protected:
    static bool onPostgres() { return testsupport::testEngine() == db::Engine::Postgres; }

    // Every column of T_LIDA's rows as stored (SQLite's quote() shows the
    // storage class and bytes), or an empty text when it has none.
    QString raw()
    {
        const db::RowSet r = db::select(
            db, onPostgres()
                    ? QStringLiteral("SELECT CAST(ROW(Cod, Dia, Momento, Nome, Valor, Quando, Obs) "
                                     "AS TEXT) FROM T_LIDA")
                    : QStringLiteral("SELECT quote(Cod) || quote(Dia) || quote(Momento) || "
                                     "quote(Nome) || quote(Valor) || quote(Quando) || quote(Obs) "
                                     "FROM T_LIDA"));
        QStringList rows;
        for (int i = 0; i < r.size(); ++i)
            rows << r.value(i, 0).toString();
        return rows.join(QLatin1Char(','));
    }
};

// Each case: what another program left in the row, what another desk did
// between this desk's read and its write, and the write, by hand.
TEST_F(RowAsReadTest, AHandWrittenWriteOfTheRowReadSavesOnlyWhatNoOtherDeskChanged)
{
    exec("CREATE TABLE T_LIDA (Cod INTEGER NOT NULL, Dia DATE NOT NULL, Momento TIMESTAMP(3) NOT "
         "NULL, Nome VARCHAR(40), Valor NUMERIC(14,2), Quando TIMESTAMP(3), Obs VARCHAR(40), "
         "PRIMARY KEY (Cod, Dia, Momento))");
    enum class Outcome { Saved, Refused, Unreadable };
    enum class Engines { Both, Sqlite, Postgres };
    const struct
    {
        const char* name;
        Engines engines;
        const char* stored;    // what another program left; none: the program's own forms
        const char* otherDesk; // after the read; none: no other desk
        Outcome edit;          // of the hand-written UPDATE
        Outcome remove;        // of the hand-written DELETE
    } cases[] = {
        {"as read", Engines::Both, nullptr, nullptr, Outcome::Saved, Outcome::Saved},
        {"another desk's change", Engines::Both, nullptr, "UPDATE T_LIDA SET Nome = 'Outra'",
         Outcome::Refused, Outcome::Refused},
        {"another desk's change of a date-time", Engines::Both, nullptr,
         "UPDATE T_LIDA SET Quando = '2024-03-10 08:00:00.001'", Outcome::Refused,
         Outcome::Refused},
        {"another desk's delete", Engines::Both, nullptr, "DELETE FROM T_LIDA", Outcome::Refused,
         Outcome::Refused},
        {"a Latin-1 text", Engines::Sqlite, "Nome = CAST(X'4AE96F' AS TEXT)", nullptr,
         Outcome::Saved, Outcome::Saved},
        {"a Latin-1 text, another desk's UTF-8 of it", Engines::Sqlite,
         "Nome = CAST(X'4AE96F' AS TEXT)", "UPDATE T_LIDA SET Nome = 'Jéo'", Outcome::Refused,
         Outcome::Refused},
        {"a date-time the reader does not decode", Engines::Sqlite, "Quando = '10/03/2024 08:00'",
         nullptr, Outcome::Saved, Outcome::Saved},
        {"a date-time the reader does not decode, another desk's NULL", Engines::Sqlite,
         "Quando = '10/03/2024 08:00'", "UPDATE T_LIDA SET Quando = NULL", Outcome::Refused,
         Outcome::Refused},
        {"NaN in a decimal", Engines::Postgres, "Valor = 'NaN'", nullptr, Outcome::Saved,
         Outcome::Saved},
        {"NaN in a decimal, another desk's NULL", Engines::Postgres, "Valor = 'NaN'",
         "UPDATE T_LIDA SET Valor = NULL", Outcome::Refused, Outcome::Refused},
        {"infinity in a date-time, another desk's NULL", Engines::Postgres, "Quando = 'infinity'",
         "UPDATE T_LIDA SET Quando = NULL", Outcome::Refused, Outcome::Refused},
        {"a date key in another text of its day", Engines::Sqlite,
         "Dia = '2024-03-10 00:00:00.000'", // another program's form
         nullptr, Outcome::Saved, Outcome::Saved},
        {"a date-time key in another text of its instant", Engines::Sqlite,
         "Momento = '2024-03-10T08:00:00'", nullptr, Outcome::Saved, Outcome::Saved},
        {"a date-time key in another text, another desk's change", Engines::Sqlite,
         "Momento = '2024-03-10T08:00:00'", "UPDATE T_LIDA SET Valor = 11", Outcome::Refused,
         Outcome::Refused},
        {"a date-time key the reader cannot read", Engines::Sqlite, "Momento = 1710057600", nullptr,
         Outcome::Unreadable, Outcome::Unreadable},
    };
    const QSqlDatabase other = tdb->openConnection(QStringLiteral("outra"));
    const QString select = QStringLiteral(
        "SELECT Cod, Dia, Momento, Nome, Valor, Quando, Obs FROM T_LIDA WHERE Cod = 1");
    for (const auto& c : cases) {
        if (c.engines != Engines::Both && (c.engines == Engines::Postgres) != onPostgres())
            continue;
        for (const bool deleting : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (deleting ? ", delete" : ", edit"));
            exec("DELETE FROM T_LIDA");
            exec("INSERT INTO T_LIDA (Cod, Dia, Momento, Nome, Valor, Quando) VALUES (1, :D, :M, "
                 "'Ana', 10, :M)",
                 {{"D", QDate(2024, 3, 10)}, {"M", QDateTime(QDate(2024, 3, 10), QTime(8, 0))}});
            if (c.stored)
                exec(("UPDATE T_LIDA SET " + std::string(c.stored)).c_str());
            db::QueryDataSet ds(db, select);
            ds.open();
            ASSERT_FALSE(ds.eof());
            // What the window typed is not what the condition compares.
            ds.edit();
            ds.field(QStringLiteral("Nome")).setValue(QStringLiteral("digitado"));
            if (c.otherDesk)
                exec(other, c.otherDesk);
            const QString before = raw();
            const Outcome expected = deleting ? c.remove : c.edit;
            try {
                const db::RowAsRead lida = ds.rowAsRead(
                    QStringLiteral("T_LIDA"),
                    {QStringLiteral("Cod"), QStringLiteral("Dia"), QStringLiteral("Momento")});
                db::Params p = lida.params;
                if (deleting) {
                    db::execOneRow(db, QStringLiteral("DELETE FROM T_LIDA WHERE ") + lida.asRead,
                                   p);
                } else {
                    p.insert(QStringLiteral("Obs"), QStringLiteral("editado"));
                    db::execOneRow(
                        db, QStringLiteral("UPDATE T_LIDA SET Obs = :Obs WHERE ") + lida.asRead, p);
                }
                EXPECT_EQ(expected, Outcome::Saved);
                if (deleting) {
                    EXPECT_EQ(count("SELECT COUNT(*) FROM T_LIDA"), 0);
                } else {
                    EXPECT_EQ(count("SELECT COUNT(*) FROM T_LIDA WHERE Obs = 'editado'"), 1);
                    exec("UPDATE T_LIDA SET Obs = NULL");
                    EXPECT_EQ(raw(), before) << "every other column stays as stored";
                }
            } catch (const DbError& e) {
                EXPECT_EQ(expected, Outcome::Refused) << e.text().toStdString();
                EXPECT_EQ(e.kind(), DbError::Kind::NoRowAffected);
                EXPECT_TRUE(e.text().startsWith(
                    QStringLiteral("O registro foi alterado ou excluído por outro usuário")));
                EXPECT_EQ(raw(), before) << "the other desk's row stays as it saved it";
            } catch (const util::ValidationError& e) {
                EXPECT_EQ(expected, Outcome::Unreadable) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QStringLiteral("forma que o programa não lê")))
                    << e.message().toStdString();
                EXPECT_EQ(raw(), before);
            }
            EXPECT_FALSE(db::Transaction(db).isRunning());
            EXPECT_EQ(ds.field(QStringLiteral("Nome")).asString(), QStringLiteral("digitado"))
                << "what was typed stays";
            ds.cancel();
        }
    }
}

// A write of every box of a window, shown as read and saved with one of them
// changed, sets only that one: whatever the reader could not hold of the
// others stays as stored, and another desk's change is still refused.
TEST_F(RowAsReadTest, AWriteOfTheBoxesSetsOnlyWhatThePersonChanged)
{
    exec("CREATE TABLE T_LIDA (Cod INTEGER NOT NULL, Dia DATE NOT NULL, Momento TIMESTAMP(3) NOT "
         "NULL, Nome VARCHAR(40), Valor NUMERIC(14,2), Quando TIMESTAMP(3), Obs VARCHAR(40), "
         "PRIMARY KEY (Cod, Dia, Momento))");
    enum class Engines { Both, Sqlite, Postgres };
    const struct
    {
        const char* name;
        Engines engines;
        const char* stored;    // what another program left
        const char* otherDesk; // after the read; none: no other desk
    } cases[] = {
        {"the program's own forms", Engines::Both, nullptr, nullptr},
        {"a text never given, shown empty", Engines::Both, "Nome = NULL", nullptr},
        {"a Latin-1 text", Engines::Sqlite, "Nome = CAST(X'4AE96F' AS TEXT)", nullptr},
        {"text in a number column", Engines::Sqlite, "Valor = 'dez'", nullptr},
        {"a date-time the reader does not decode", Engines::Sqlite, "Quando = '10/03/2024 08:00'",
         nullptr},
        {"NaN in a decimal", Engines::Postgres, "Valor = 'NaN'", nullptr},
        {"infinity in a date-time", Engines::Postgres, "Quando = 'infinity'", nullptr},
        {"a Latin-1 text, another desk's change", Engines::Sqlite, "Nome = CAST(X'4AE96F' AS TEXT)",
         "UPDATE T_LIDA SET Valor = 11"},
        {"NaN in a decimal, another desk's NULL", Engines::Postgres, "Valor = 'NaN'",
         "UPDATE T_LIDA SET Valor = NULL"},
    };
    const QSqlDatabase other = tdb->openConnection(QStringLiteral("outra"));
    const QStringList keys{QStringLiteral("Cod"), QStringLiteral("Dia"), QStringLiteral("Momento")};
    const QStringList boxes{QStringLiteral("Nome"), QStringLiteral("Valor"),
                            QStringLiteral("Quando"), QStringLiteral("Obs")};
    for (const auto& c : cases) {
        if (c.engines != Engines::Both && (c.engines == Engines::Postgres) != onPostgres())
            continue;
        SCOPED_TRACE(c.name);
        exec("DELETE FROM T_LIDA");
        exec("INSERT INTO T_LIDA (Cod, Dia, Momento, Nome, Valor, Quando) VALUES (1, :D, :M, "
             "'Ana', 10, :M)",
             {{"D", QDate(2024, 3, 10)}, {"M", QDateTime(QDate(2024, 3, 10), QTime(8, 0))}});
        if (c.stored)
            exec(("UPDATE T_LIDA SET " + std::string(c.stored)).c_str());
        db::QueryDataSet ds(db, QStringLiteral("SELECT Cod, Dia, Momento, Nome, Valor, Quando, "
                                               "Obs FROM T_LIDA WHERE Cod = 1"));
        ds.open();
        ASSERT_FALSE(ds.eof());
        // Every box as the window shows it (a text empty where nothing was
        // given), then the one the person typed in.
        QList<db::ColumnValue> values;
        for (const QString& box : boxes)
            values.append({box, ds.field(box).isNull() && box == QStringLiteral("Nome")
                                    ? QVariant(QString(""))
                                    : ds.field(box).value()});
        EXPECT_FALSE(ds.writeAsRead(QStringLiteral("T_LIDA"), keys, values).changes())
            << "nothing typed, nothing to write";
        values.last().value = QStringLiteral("editado");
        if (c.otherDesk)
            exec(other, c.otherDesk);
        const QString before = raw();
        const db::RowWrite w = ds.writeAsRead(QStringLiteral("T_LIDA"), keys, values);
        EXPECT_EQ(w.set, QStringLiteral("%1 = :SET_Obs")
                             .arg(db::Dialect::of(db).quoteIdentifier(QStringLiteral("Obs"))));
        try {
            db::execOneRow(db,
                           QStringLiteral("UPDATE T_LIDA SET ") + w.set +
                               QStringLiteral(" WHERE ") + w.asRead,
                           w.params);
            EXPECT_EQ(c.otherDesk, nullptr) << "saved over another desk's change";
            EXPECT_EQ(count("SELECT COUNT(*) FROM T_LIDA WHERE Obs = 'editado'"), 1);
            exec("UPDATE T_LIDA SET Obs = NULL");
            EXPECT_EQ(raw(), before) << "every other column stays as stored";
        } catch (const DbError& e) {
            EXPECT_NE(c.otherDesk, nullptr) << e.text().toStdString();
            EXPECT_EQ(e.kind(), DbError::Kind::NoRowAffected);
            EXPECT_EQ(raw(), before) << "the other desk's row stays as it saved it";
        }
    }
}

// A box the person left holding the text it showed for the row writes
// nothing, whatever the save would make of it (a date box's day as midnight,
// a text of blanks as null, a number past the box's decimals): one save
// writes the row's changes, or, none, holds it as read. Any other text is the
// person's change, written as converted even where it comes to the value
// stored at the scale typed; another desk's change since the read is refused.
TEST_F(RowAsReadTest, ABoxLeftAsItShowsTheRowWritesNothingOfIt)
{
    exec("CREATE TABLE T_LIDA (Cod INTEGER NOT NULL, Dia DATE NOT NULL, Momento TIMESTAMP(3) NOT "
         "NULL, Nome VARCHAR(40), Valor NUMERIC(14,2), Quando TIMESTAMP(3), Obs VARCHAR(40), "
         "PRIMARY KEY (Cod, Dia, Momento))");
    const QMetaType texto = QMetaType::fromType<QString>();
    using Display = std::function<QString(const QVariant&)>;
    const Display dia = [](const QVariant& v) {
        return v.isNull() ? QString()
                          : v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    };
    const Display comoLido = [](const QVariant& v) { return v.toString(); };
    const Display umaCasa = [](const QVariant& v) {
        if (v.isNull())
            return QString();
        const db::Decimal d = v.typeId() == qMetaTypeId<db::Decimal>()
                                  ? v.value<db::Decimal>()
                                  : db::Decimal::fromDouble(v.toDouble(), 2);
        return d.rounded(1).toBrazilian();
    };
    const struct
    {
        const char* name;
        bool sqliteOnly;
        const char* stored; // what another program left
        const char* column;
        const Display& display; // how the box shows a value
        const char* shown;      // what it shows of the row read
        QVariant written;       // what the save would write of it
        const char* typed;      // the person's own change of the box
        QVariant typedWritten;
    } cases[] = {
        {"a date-time with a time of day in a date box", false, nullptr, "Quando", dia,
         "10/03/2024", QDateTime(QDate(2024, 3, 10), QTime(0, 0)), "11/03/2024",
         QDateTime(QDate(2024, 3, 11), QTime(0, 0))},
        {"a text of blanks", false, "Obs = '   '", "Obs", comoLido, "   ", QVariant(texto), "nova",
         QStringLiteral("nova")},
        {"a Latin-1 text", true, "Nome = CAST(X'4AE96F' AS TEXT)", "Nome", comoLido,
         "J\xEF\xBF\xBDo", QString::fromUtf8("J\xEF\xBF\xBDo"), "Joana", QStringLiteral("Joana")},
        {"a number with more digits than its box", false, "Valor = 10.25", "Valor", umaCasa, "10,3",
         10.3, "10,4", 10.4},
        {"a whole number typed over a fraction", false, "Valor = 1.5", "Valor", umaCasa, "1,5", 1.5,
         "2", 2.0},
        {"fewer decimals that round to the stored value", false, "Valor = 2.5", "Valor", umaCasa,
         "2,5", 2.5, "3", 3.0},
    };
    const QSqlDatabase other = tdb->openConnection(QStringLiteral("outra"));
    const QStringList keys{QStringLiteral("Cod"), QStringLiteral("Dia"), QStringLiteral("Momento")};
    // A column as stored: SQLite's storage class and bytes.
    const auto stored = [this](const QString& column) {
        return db::selectValue(
                   db, onPostgres()
                           ? QStringLiteral("SELECT CAST(%1 AS TEXT) FROM T_LIDA").arg(column)
                           : QStringLiteral("SELECT typeof(%1) || ' ' || "
                                            "coalesce(hex(%1), '') FROM T_LIDA")
                                 .arg(column))
            .toString();
    };
    const auto save = [this](const db::RowWrite& w) {
        db::Transaction t(db);
        db::writeOrHold(db, QStringLiteral("T_LIDA"), w);
        t.commit();
    };
    for (const auto& c : cases) {
        if (c.sqliteOnly && onPostgres())
            continue;
        const QString column = QLatin1String(c.column);
        // Another box of the same save.
        const QString beside =
            column == QLatin1String("Obs") ? QStringLiteral("Nome") : QStringLiteral("Obs");
        for (const bool otherDesk : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (otherDesk ? ", another desk's change" : ""));
            exec("DELETE FROM T_LIDA");
            exec("INSERT INTO T_LIDA (Cod, Dia, Momento, Nome, Valor, Quando) VALUES (1, :D, :M, "
                 "'Ana', 10, :Q)",
                 {{"D", QDate(2024, 3, 10)},
                  {"M", QDateTime(QDate(2024, 3, 10), QTime(8, 0))},
                  {"Q", QDateTime(QDate(2024, 3, 10), QTime(14, 30))}});
            if (c.stored)
                exec(("UPDATE T_LIDA SET " + std::string(c.stored)).c_str());
            const QString asStored = stored(column);
            db::QueryDataSet ds(db, QStringLiteral("SELECT Cod, Dia, Momento, Nome, Valor, "
                                                   "Quando, Obs FROM T_LIDA WHERE Cod = 1"));
            ds.open();
            ASSERT_FALSE(ds.eof());
            const db::ColumnValue leftAsShown{column, c.written, false,
                                              db::ShownText{QString::fromUtf8(c.shown), c.display}};
            // The other box of the save, a text box the person typed in.
            const db::ShownText digitado{QStringLiteral("digitado"), comoLido};
            const db::RowWrite untouched =
                ds.writeAsRead(QStringLiteral("T_LIDA"), keys, {leftAsShown});
            EXPECT_FALSE(untouched.changes()) << untouched.set.toStdString();
            const db::RowWrite w = ds.writeAsRead(
                QStringLiteral("T_LIDA"), keys,
                {leftAsShown, {beside, QStringLiteral("digitado"), false, digitado}});
            EXPECT_EQ(w.set, QStringLiteral("%1 = :SET_%1").arg(beside));
            if (otherDesk) {
                exec(other,
                     ("UPDATE T_LIDA SET " + beside.toStdString() + " = 'outra mesa'").c_str());
                const QString before = raw();
                for (const db::RowWrite& write : {untouched, w}) {
                    EXPECT_THROW(save(write), DbError) << "saved over another desk's change";
                    EXPECT_EQ(raw(), before) << "the other desk's row stays as it saved it";
                }
                continue;
            }
            save(untouched);
            EXPECT_EQ(stored(column), asStored);
            save(w);
            EXPECT_EQ(stored(column), asStored) << "stays byte for byte beside a change";
            EXPECT_EQ(
                db::selectValue(db, QStringLiteral("SELECT %1 FROM T_LIDA").arg(beside)).toString(),
                QStringLiteral("digitado"));
            // The person's own change of the box is written as converted.
            ds.close();
            ds.open();
            save(ds.writeAsRead(QStringLiteral("T_LIDA"), keys,
                                {{column, c.typedWritten, false,
                                  db::ShownText{QString::fromUtf8(c.typed), c.display}}}));
            EXPECT_NE(stored(column), asStored);
            ds.close();
            ds.open();
            EXPECT_EQ(ds.field(column).value(),
                      db::fieldvalue::fromInput(ds.field(column).def(), c.typedWritten));
        }
    }
}

// A field shown coarser than its column (a decimal with fewer places, a
// date-time as its day) gives the write how its box shows it (Field::shown):
// left as shown, or typed again exactly as it showed, the column stays as
// stored; a value typed finer than the display shows is the person's change
// even where it shows like the stored one.
TEST_F(RowAsReadTest, AFieldShownCoarserThanItsColumnWritesWhatWasTyped)
{
    exec("CREATE TABLE T_FINO (Cod INTEGER NOT NULL PRIMARY KEY, Valor NUMERIC(14,4), "
         "Quando TIMESTAMP(3))");
    const struct
    {
        const char* name;
        const char* column;
        const char* format; // the field's display format
        const char* shown;  // how it shows the stored value
        const char* typed;  // none: left as shown
        QVariant stays;     // what the column holds after the save
    } cases[] = {
        {"a decimal left as shown", "Valor", "#,##0.00", "10,23", nullptr,
         QStringLiteral("10.2345")},
        {"a decimal typed finer, shown alike", "Valor", "#,##0.00", "10,23", "10,2349",
         QStringLiteral("10.2349")},
        {"a decimal typed again as shown", "Valor", "#,##0.00", "10,23", "10,23",
         QStringLiteral("10.2345")},
        {"a decimal typed otherwise", "Valor", "#,##0.00", "10,23", "10,2", QStringLiteral("10.2")},
        {"a date-time left as its day", "Quando", "dd/mm/yyyy", "10/03/2024", nullptr,
         QDateTime(QDate(2024, 3, 10), QTime(14, 30))},
        {"a date-time's day typed again", "Quando", "dd/mm/yyyy", "10/03/2024", "10/03/2024",
         QDateTime(QDate(2024, 3, 10), QTime(14, 30))},
        {"a date-time's day typed otherwise", "Quando", "dd/mm/yyyy", "10/03/2024", "11/03/2024",
         QDateTime(QDate(2024, 3, 11), QTime(0, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM T_FINO");
        exec("INSERT INTO T_FINO (Cod, Valor, Quando) VALUES (1, 10.2345, :Q)",
             {{"Q", QDateTime(QDate(2024, 3, 10), QTime(14, 30))}});
        const QString column = QLatin1String(c.column);
        db::QueryDataSet ds(db, QStringLiteral("SELECT Cod, Valor, Quando FROM T_FINO"));
        ds.setCachedUpdates(true); // the change stays the dataset's until the write
        ds.open();
        const db::Field f = ds.field(column);
        f.setDisplayFormat(QLatin1String(c.format));
        ASSERT_EQ(f.displayText(), QString::fromUtf8(c.shown));
        ds.edit();
        if (c.typed)
            f.setText(QString::fromUtf8(c.typed));
        ds.post();
        const db::RowWrite w = ds.writeAsRead(QStringLiteral("T_FINO"), {QStringLiteral("Cod")},
                                              {{column, f.value(), false, f.shown()}});
        const QVariant stays = db::fieldvalue::fromInput(f.def(), c.stays);
        EXPECT_EQ(w.changes(), stays != f.oldValue()) << w.set.toStdString();
        db::Transaction t(db);
        db::writeOrHold(db, QStringLiteral("T_FINO"), w);
        t.commit();
        db::QueryDataSet lido(db, QStringLiteral("SELECT Valor, Quando FROM T_FINO"));
        lido.open();
        EXPECT_EQ(lido.field(column).value(), stays);
    }
}

// In an updateRecord handler the condition is the row being applied, not the
// one the dataset shows: another desk's change of any row written refuses the
// whole save, which keeps every change pending.
TEST_F(RowAsReadTest, AHandlerComparesTheRowBeingApplied)
{
    const QSqlDatabase other = tdb->openConnection(QStringLiteral("outra"));
    for (const bool otherDesk : {false, true}) {
        SCOPED_TRACE(otherDesk ? "another desk changed a row" : "as read");
        exec("UPDATE T_ITEM SET Nome = 'Ana' WHERE Cod = 1");
        exec("UPDATE T_ITEM SET Nome = 'Carla' WHERE Cod = 3");
        auto ds = itemDataSet();
        ds->events().updateRecord = [&](db::DataSet& d, db::UpdateKind) {
            const db::RowAsRead lida =
                d.rowAsRead(QStringLiteral("T_ITEM"), {QStringLiteral("Cod")});
            db::Params p = lida.params;
            p.insert(QStringLiteral("Nome"), d.field(QStringLiteral("Nome")).value());
            db::execOneRow(d.database(),
                           QStringLiteral("UPDATE T_ITEM SET Nome = :Nome WHERE ") + lida.asRead,
                           p);
            return db::UpdateAction::Applied;
        };
        ds->open();
        for (const int cod : {1, 3}) {
            ASSERT_TRUE(ds->locate(QStringLiteral("Cod"), cod));
            ds->edit();
            ds->field(QStringLiteral("Nome")).setValue(QStringLiteral("novo %1").arg(cod));
            ds->post();
        }
        ASSERT_TRUE(ds->locate(QStringLiteral("Cod"), 5));
        if (otherDesk)
            exec(other, "UPDATE T_ITEM SET Valor = 1 WHERE Cod = 3");
        try {
            db::saveUpdates(db, {ds.get()});
            EXPECT_FALSE(otherDesk) << "saved over another desk's change";
            EXPECT_EQ(count("SELECT COUNT(*) FROM T_ITEM WHERE Nome LIKE 'novo %'"), 2);
        } catch (const DbError& e) {
            EXPECT_TRUE(otherDesk) << e.text().toStdString();
            EXPECT_EQ(e.kind(), DbError::Kind::NoRowAffected);
            EXPECT_EQ(count("SELECT COUNT(*) FROM T_ITEM WHERE Nome LIKE 'novo %'"), 0)
                << "the row written first is rolled back";
            EXPECT_EQ(ds->pendingChangeCount(), 2);
            ds->cancelUpdates();
        }
    }
}

} // namespace
