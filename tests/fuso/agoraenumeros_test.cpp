// "Now" is the office's wall time whatever the server's zone, and numbers are
// read as the office types them ("1.500,50").
#include "platform/db/clock.h"
#include "platform/db/decimal.h"
#include "platform/db/dialect.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/messages.h"
#include "platform/util/seam.h"
#include "platform/util/walltime.h"
#include "tests/fuso/caixas.h"
#include "tests/support/seamfakes.h"
#include "tests/support/testdatabase.h"

#include <QSqlDriver>
#include <QTest>
#include <gtest/gtest.h>

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using AgoraTest = testsupport::DatabaseTest;

TEST_F(AgoraTest, NowIsTheOfficesWallTimeWhateverTheServersZone)
{
    // The test server keeps UTC; the desk is in the run's zone.
    const QDateTime agora = db::DatabaseClock(db.connectionName()).now();
    // The two clocks are read one after the other, so they may differ by up to two minutes; a zone
    // mistake would show as a far larger gap.
    EXPECT_LT(std::abs(agora.secsTo(util::wallNow())), 120);
    EXPECT_EQ(util::officeZone().id(), util::deskZone().id());
    // Worked out from UTC and the desk's zone, without wallNow(), so that the two sides cannot
    // agree merely by sharing a mistake.
    const QDateTime esperado = util::wallTimeIn(QDateTime::currentDateTimeUtc(), util::deskZone());
    EXPECT_LT(std::abs(agora.secsTo(esperado)), 120);
    EXPECT_EQ(db::Clock::nowOn(db).date(), esperado.date());

    // A stamp another program stored with its zone reads as the office's
    // wall time of that instant.
    const QDateTime instante(QDate(2024, 3, 10), QTime(12, 0), QTimeZone::utc());
    // Both texts name the same instant: 09:00 at -03:00 is 12:00 UTC. They must give the same wall
    // time, which on a desk at UTC-3 is 09:00.
    EXPECT_EQ(db::Dialect::toDateTime(QStringLiteral("2024-03-10T12:00:00Z")),
              util::wallTimeIn(instante, util::deskZone()));
    EXPECT_EQ(db::Dialect::toDateTime(QStringLiteral("2024-03-10 09:00:00-03:00")),
              util::wallTimeIn(instante, util::deskZone()));
}

TEST_F(AgoraTest, AZoneKeptWithTheDatabaseIsEveryDesksZone)
{
    // The skip comes before the ALTER DATABASE below, so on another engine nothing is changed and
    // nothing needs restoring.
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "SQLite's clock is the desk's";
    const QString banco = tdb->entry().database;
    // A statement of this kind takes no bound parameters, so the name goes into the text and is
    // quoted as an identifier first.
    const QString nome = db.driver()->escapeIdentifier(banco, QSqlDriver::TableName);
    // A zone unlike any the suite runs in.
    db::exec(db, QStringLiteral("ALTER DATABASE %1 SET timezone TO 'Asia/Tokyo'").arg(nome));
    // Undoes the setting when the test's scope ends, even if a later step throws. It is declared
    // before the second connection and so is destroyed after it. The database's setting and the
    // office zone both outlive this test and would otherwise reach the tests that follow.
    struct Restaura
    {
        QSqlDatabase c;
        QString nome;
        ~Restaura()
        {
            db::exec(c, QStringLiteral("ALTER DATABASE %1 RESET timezone").arg(nome));
            util::setOfficeZone(util::deskZone());
        }
    } restaura{db, nome};

    // PostgreSQL applies a database's timezone setting to sessions opened afterwards; the
    // fixture's own session keeps the zone it has. Opening this connection is also what has to
    // move the office's zone, since nothing else here sets it.
    const QSqlDatabase outra = tdb->openConnection(QStringLiteral("_toquio"));
    EXPECT_EQ(util::officeZone().id(), QByteArray("Asia/Tokyo"));
    EXPECT_EQ(
        db::selectValue(outra, QStringLiteral("SELECT current_setting('TimeZone')")).toString(),
        QStringLiteral("Asia/Tokyo"));
    // Tokyo is nine hours ahead of UTC all year, so 12:00 UTC is expected as 21:00, both from the
    // server's clock and from wallNow().
    const QDateTime esperado =
        util::wallTimeIn(QDateTime::currentDateTimeUtc(), QTimeZone("Asia/Tokyo"));
    EXPECT_LT(std::abs(db::DatabaseClock::read(outra).secsTo(esperado)), 120);
    EXPECT_LT(std::abs(util::wallNow().secsTo(esperado)), 120);
}

class NumeroDigitadoTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db::exec(db, QStringLiteral("CREATE TABLE T_VALORES (Cod INTEGER NOT NULL PRIMARY KEY, "
                                    "Valor NUMERIC(12,2), Horas NUMERIC(8,3), Vagas INTEGER, "
                                    "Bolsa NUMERIC(7,2))"));
        // The only row. Every case writes to it, so guardado() needs no WHERE.
        db::exec(db, QStringLiteral("INSERT INTO T_VALORES (Cod, Valor, Horas, Vagas, Bolsa) "
                                    "VALUES (1, 7, 7, 7, 7)"));
    }

    // Reads the column as text and parses it, so the comparison is between decimal values and not
    // between spellings: 1500.00 in a two-decimal column has to equal 1500. Text that does not
    // parse gives a default Decimal. The column name goes straight into the SQL.
    db::Decimal guardado(const char* coluna)
    {
        const QString texto =
            db::selectValue(db, QStringLiteral("SELECT CAST(%1 AS VARCHAR(30)) FROM T_VALORES")
                                    .arg(QLatin1String(coluna)))
                .toString();
        return db::Decimal::parse(texto).value_or(db::Decimal());
    }

    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> mensagens;
};

TEST_F(NumeroDigitadoTest, StoredAsMeantOrRefusedInWords)
{
    db::QueryDataSet ds(db,
                        QStringLiteral("SELECT Cod, Valor, Horas, Vagas, Bolsa FROM T_VALORES"));
    // With cached updates post() keeps the change in the dataset, and saveUpdates() sends it to
    // the database. Each case needs both steps before guardado() can see a new value.
    ds.setCachedUpdates(true);
    ds.setUpdateObject(db::UpdateSql::forTable(db::Dialect::of(db), QStringLiteral("T_VALORES"),
                                               {QStringLiteral("Cod")},
                                               {QStringLiteral("Valor"), QStringLiteral("Horas"),
                                                QStringLiteral("Vagas"), QStringLiteral("Bolsa")}));
    ds.open();
    // The labels are the names the refusals quote, as in "campo Valor".
    for (const char* nome : {"Valor", "Horas", "Vagas", "Bolsa"})
        ds.field(QLatin1String(nome)).setDisplayLabel(QLatin1String(nome));
    ds.field(QStringLiteral("Bolsa")).setDisplayFormat(QStringLiteral("R$ #,##0.00"));
    // Declared after the dataset and before the boxes, so that the boxes go first, then the
    // source, then the dataset.
    ui::DataSource fonte(&ds);
    ui::DBEdit valor;
    fusotest::liga(valor, fonte, "Valor");
    ui::DBEdit horas;
    fusotest::liga(horas, fonte, "Horas");
    ui::DBEdit vagas;
    fusotest::liga(vagas, fonte, "Vagas");
    ui::DBEdit bolsa;
    fusotest::liga(bolsa, fonte, "Bolsa");

    // How a lone point reads depends on the column's decimals. With two decimals, or none, the
    // three digits of "1.500" can only be a thousands group, giving 1500; with the three of Horas
    // it could also be 1.5, so it is refused. "1.5" has one digit after the point and is plainly a
    // decimal. Digits beyond the scale are rounded: 1.234,567 is stored in Valor as 1234.57.
    const struct
    {
        ui::DBEdit* caixa;
        const char* coluna;
        // Limits come from the column: NUMERIC(7,2) leaves five digits before the decimals, so
        // 12.345,60 fits Bolsa and 1.234.567,00 does not. The long number typed into Vagas is
        // 2^63, one more than a signed 64-bit integer holds.
        const char* digitado;
        const char* guardado; // null: refused, the stored value unchanged
        // The whole message expected, null when the text is accepted.
        const char* recusa;
    } casos[] = {
        {&valor, "Valor", "1.500", "1500", nullptr},
        {&valor, "Valor", "1.500,50", "1500.5", nullptr},
        {&valor, "Valor", "12.345.678,9", "12345678.9", nullptr},
        {&valor, "Valor", "12.5", "12.5", nullptr},
        {&valor, "Valor", "0.75", "0.75", nullptr},
        {&valor, "Valor", "1.234,567", "1234.57", nullptr},
        {&valor, "Valor", "1,2,3", nullptr, "'1,2,3' não é um valor válido para o campo Valor."},
        {&valor, "Valor", "12.34,5", nullptr,
         "'12.34,5' não é um valor válido para o campo Valor."},
        {&horas, "Horas", "1,5", "1.5", nullptr},
        {&horas, "Horas", "1.5", "1.5", nullptr},
        {&horas, "Horas", "1.500,25", "1500.25", nullptr},
        {&horas, "Horas", "1.500", nullptr,
         "'1.500' pode ser lido de duas formas no campo Horas: use a vírgula para os decimais "
         "(1,500) ou escreva o número sem o ponto (1500)."},
        {&horas, "Horas", "2.250", nullptr,
         "'2.250' pode ser lido de duas formas no campo Horas: use a vírgula para os decimais "
         "(2,250) ou escreva o número sem o ponto (2250)."},
        // Too large for the column: the refusal names the text as typed.
        {&horas, "Horas", "12.345.678,9", nullptr,
         "O valor 12.345.678,9 excede o limite do campo Horas (8 dígitos, 3 decimais)."},
        {&valor, "Valor", "123.456.789.012,5", nullptr,
         "O valor 123.456.789.012,5 excede o limite do campo Valor (12 dígitos, 2 decimais)."},
        {&bolsa, "Bolsa", "R$ 1.234.567,00", nullptr,
         "O valor R$ 1.234.567,00 excede o limite do campo Bolsa (7 dígitos, 2 decimais)."},
        {&bolsa, "Bolsa", "R$ 12.345,60", "12345.6", nullptr},
        {&vagas, "Vagas", "9.223.372.036.854.775.808", nullptr,
         "'9.223.372.036.854.775.808' não é um valor válido para o campo Vagas."},
        {&vagas, "Vagas", "1.500", "1500", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        // Read anew for each case, because the accepted cases before it have changed the same row.
        const db::Decimal antes = guardado(c.coluna);
        // The recorder keeps its messages through the whole loop, so only those after this count
        // belong to the case.
        const qsizetype vistas = mensagens->texts().size();
        // No edit() comes first: typing into the bound box has to open the edit by itself.
        fusotest::digita(*c.caixa, QString::fromUtf8(c.digitado));
        if (c.guardado) {
            EXPECT_EQ(mensagens->texts().mid(vistas), QStringList());
            ds.post();
            db::saveUpdates(db, {&ds});
            EXPECT_EQ(guardado(c.coluna), *db::Decimal::parse(QString::fromLatin1(c.guardado)));
        } else {
            EXPECT_EQ(mensagens->texts().mid(vistas), QStringList{QString::fromUtf8(c.recusa)});
            EXPECT_EQ(c.caixa->text(), QString::fromUtf8(c.digitado)); // kept for correction
            // The refusal may leave the dataset browsing or still editing; there is something to
            // post only in the second case.
            if (ds.state() != db::DataSetState::Browse)
                ds.post();
            // Saving after a refusal shows that the refused text did not reach the cached changes
            // either.
            db::saveUpdates(db, {&ds});
            EXPECT_EQ(guardado(c.coluna), antes);
            // Drops what is left of the refused edit, so the next case does not begin inside it.
            ds.cancel();
        }
    }
}

} // namespace
