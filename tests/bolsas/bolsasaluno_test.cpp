/*
 * Checks how bolsas::EncerraBolsasDoAluno ends a student's scholarships and occupations, against
 * real tables filled by the fixture. Each test compares text snapshots of the occupations: one
 * against the expected end dates and reasons, the others against a snapshot taken before the call.
 * Those two cover a failure halfway through and a rollback by a caller that already holds a
 * transaction. The end reason is inserted by the tests that need it, since the failure test
 * depends on its absence.
 */
#include "bolsas/bolsasaluno.h"
#include "platform/db/dberror.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "tests/support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

class BolsasTest : public testsupport::DatabaseTest
{
protected:
    // Before "::" only namespaces and types are looked up, so db::exec finds the namespace
    // although the connection passed to it is also named db.
    void run(const QString& sql) { db::exec(db, sql); }
    void SetUp() override
    {
        // The base set-up comes first because the inserts need its database; after it, rows go in
        // before the rows that refer to them.
        DatabaseTest::SetUp();
        run(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (1, 10)"));
        // Unit 30 manages neither funding, so program 2 owns none of the scholarships below.
        run(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (2, 30)"));
        // Funding 1 is managed by program unit 10, funding 2 by unit 20.
        for (int f : {1, 2})
            run(QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO (CodProgramaFomento, "
                               "CodOrgaoGestor, DataInicio) VALUES (%1, %2, "
                               "'2000-01-01')")
                    .arg(f)
                    .arg(f * 10));
        // One arg(p) fills both %1 places, so scholarship program 2 belongs to funding 2 and
        // through it to unit 20.
        for (int p : {1, 2})
            run(QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, "
                               "CodProgramaFomento, DataInicio) VALUES (%1, %1, "
                               "'2000-01-01')")
                    .arg(p));
        // Scholarships: 11 (own, open), 12 (own, ends before), 21 (elsewhere, open).
        const char* bolsa = "INSERT INTO BOLSASNOVO.BOLSA (NrSeqBolsa, CodProgramaBolsa, "
                            "DataInicio, DataFim) VALUES (%1, %2, '2020-01-01', %3)";
        // The end date goes in as raw SQL, so NULL stays bare while a date brings its own quotes.
        run(QString::fromLatin1(bolsa).arg(11).arg(1).arg(QStringLiteral("NULL")));
        run(QString::fromLatin1(bolsa).arg(12).arg(1).arg(QStringLiteral("'2023-01-31'")));
        run(QString::fromLatin1(bolsa).arg(21).arg(2).arg(QStringLiteral("NULL")));
        // The occupation number is fixed at 1. The second occupation of scholarship 21 therefore
        // has "(21, 1," rewritten to "(21, 2,", or it would repeat the key of student 100's row.
        const char* ocupacao = "INSERT INTO BOLSASNOVO.OCUPACAOBOLSA (NrSeqBolsa, "
                               "NrSeqOcupacaoBolsa, CodPessoaBolsista, NrSeqAlunoCursoPG, "
                               "DataInicio, DataFim) VALUES (%1, 1, %2, 1, "
                               "'2020-01-01', %3)";
        run(QString::fromLatin1(ocupacao).arg(11).arg(100).arg(QStringLiteral("NULL")));
        run(QString::fromLatin1(ocupacao).arg(12).arg(100).arg(QStringLiteral("'2023-01-31'")));
        run(QString::fromLatin1(ocupacao).arg(21).arg(100).arg(QStringLiteral("NULL")));
        // Another student's occupation stays untouched.
        run(QString::fromLatin1(ocupacao)
                .arg(21)
                .arg(200)
                .arg(QStringLiteral("NULL"))
                .replace(QStringLiteral("(21, 1,"), QStringLiteral("(21, 2,")));
    }

    static QString motivo(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

    // "scholarship/occupation end reason" per occupation, in key order.
    QStringList estado()
    {
        // The join repeats a scholarship's end on each of its occupations, and the ordering lets
        // whole lists be compared.
        const db::RowSet rs = db::select(
            db, QStringLiteral("SELECT O.NrSeqBolsa, O.NrSeqOcupacaoBolsa, B.DataFim FimBolsa, "
                               "O.DataFim FimOcupacao, O.CodMotivoFimOcupacao "
                               "FROM BOLSASNOVO.OCUPACAOBOLSA O JOIN BOLSASNOVO.BOLSA B ON "
                               "B.NrSeqBolsa = O.NrSeqBolsa "
                               "ORDER BY O.NrSeqBolsa, O.NrSeqOcupacaoBolsa"));
        QStringList out;
        // Null dates and reasons print as nothing: an open occupation of an open scholarship reads
        // "21.2 / ", with the final space kept.
        for (int r = 0; r < rs.size(); ++r)
            out << QStringLiteral("%1.%2 %3/%4 %5")
                       .arg(rs.integer(r, QStringLiteral("NrSeqBolsa")))
                       .arg(rs.integer(r, QStringLiteral("NrSeqOcupacaoBolsa")))
                       .arg(rs.date(r, QStringLiteral("FimBolsa")).toString(Qt::ISODate),
                            rs.date(r, QStringLiteral("FimOcupacao")).toString(Qt::ISODate),
                            motivo(rs.value(r, QStringLiteral("CodMotivoFimOcupacao"))));
        return out;
    }
};

TEST_F(BolsasTest, EndsOwnScholarshipsAndEveryOccupation)
{
    run(QStringLiteral("INSERT INTO BOLSASNOVO.MOTIVOFIMOCUPACAO (CodMotivoFimOcupacao, "
                       "DenominacaoMotivoFimOcupacao) VALUES (1, 'Desligamento do curso')"));
    bolsas::EncerraBolsasDoAluno(db, 100, 1, QDate(2024, 6, 30));
    // Scholarship 12 keeps its earlier end and gets no reason. Scholarship 21 stays open because
    // another unit manages it, yet student 100's occupation of it ends.
    EXPECT_EQ(estado(),
              (QStringList{QStringLiteral("11.1 2024-06-30/2024-06-30 1"),
                           QStringLiteral("12.1 2023-01-31/2023-01-31 "),
                           QStringLiteral("21.1 /2024-06-30 1"), QStringLiteral("21.2 / ")}));
}

TEST_F(BolsasTest, AFailureMidwayLeavesNothingWritten)
{
    // Without end reason 1 the first occupation's update fails after its
    // scholarship was ended.
    const QStringList antes = estado();
    EXPECT_THROW(bolsas::EncerraBolsasDoAluno(db, 100, 1, QDate(2024, 6, 30)), db::DbError);
    EXPECT_EQ(estado(), antes);
    // This object never starts a transaction, so a true answer would mean one was left open on the
    // connection.
    EXPECT_FALSE(db::Transaction(db).isRunning());
}

// Joined to a caller's transaction, its work goes with the caller's rollback.
TEST_F(BolsasTest, InsideACallersTransactionRolledBackLeavesNothing)
{
    run(QStringLiteral("INSERT INTO BOLSASNOVO.MOTIVOFIMOCUPACAO (CodMotivoFimOcupacao, "
                       "DenominacaoMotivoFimOcupacao) VALUES (1, 'Titulação')"));
    const QStringList antes = estado();
    db::Transaction chamador(db);
    ASSERT_TRUE(chamador.start());
    bolsas::EncerraBolsasDoAluno(db, 100, 1, QDate(2024, 6, 30));
    // The call must leave the caller's transaction open, neither committing nor rolling it back.
    EXPECT_TRUE(chamador.isRunning());
    // Without this check, a call that wrote nothing would also pass the comparison after the
    // rollback.
    EXPECT_NE(estado(), antes);
    chamador.rollback();
    EXPECT_EQ(estado(), antes);
}

} // namespace
