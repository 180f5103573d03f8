/*
 * Checks the frame helpers against a real test database: padding process numbers, looking
 * processes up, taking the next code of a table, deciding whether a person is active on a date,
 * and registering legal instruments. The database tests share one fixture, whose connection both
 * seeds the tables with plain SQL and is handed to the helper under test. Results are then checked
 * through the return value and, where rows are written, by reading them back. Cases that depend on
 * the time of day replace the global clock and restore it afterwards. Several loops depend on
 * their order, because rows written by one case remain for the next.
 */
#include "frame/diversasutils.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "platform/util/seam.h"
#include "tests/support/fixedclock.h"
#include "tests/support/seamfakes.h"
#include "tests/support/securityfixture.h"
#include "tests/support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

// Padding goes on the left and only up to eleven characters, so 12345 gains six zeros. An empty
// text, a text of spaces and a text already longer than eleven characters come back unchanged,
// neither filled nor cut.
TEST(CompletaComZeros, PadsToElevenCharacters)
{
    const std::pair<const char*, const char*> cases[] = {{"12345", "00000012345"},
                                                         {"12345678901", "12345678901"},
                                                         {"", ""},
                                                         {"   ", "   "},
                                                         {"123456789012", "123456789012"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(frame::CompletaComZeros(QLatin1String(in)), QLatin1String(out)) << in;
}

// Both helpers work on the fixture's own connection. The count goes through QVariant::toLongLong,
// which gives 0 for a null or non-numeric value, so an expected 0 does not by itself prove that a
// number was read.
class UtilsTest : public testsupport::DatabaseTest
{
protected:
    void run(const QString& sql) { db::exec(db, sql); }
    qlonglong count(const QString& sql) { return db::selectValue(db, sql).toLongLong(); }
};

// An empty number counts as existing, and so does 61874, which no row equals although both stored
// numbers begin with it. A full-length number without a row, 61874000000, does not exist.
TEST_F(UtilsTest, ProcessNumbersAreBound)
{
    run(QStringLiteral("INSERT INTO ADMINI.PROCESSO (CodProcesso) VALUES ('61874001234')"));
    // The doubled quote is SQL's escape, so the stored number is 61874'99 with one quote. Looking
    // it up works only when the number travels as a bound value; pasted into the statement, the
    // quote would end the literal, and the last case below would turn into a condition true for
    // each row.
    run(QStringLiteral("INSERT INTO ADMINI.PROCESSO (CodProcesso) VALUES ('61874''99')"));
    const std::pair<const char*, bool> cases[] = {
        {"", true},         {"61874", true},        {"61874001234", true},
        {"61874'99", true}, {"61874000000", false}, {"x' OR '1'='1", false}};
    for (const auto& [numero, existe] : cases)
        EXPECT_EQ(frame::ProcessoExiste(db, QLatin1String(numero)), existe) << numero;
}

// The next code is the column's maximum plus one: 1 on an empty table, then 6 once codes 3 and 5
// are stored, so the gap at 4 is not filled.
TEST_F(UtilsTest, NextCodeAndColumnMaximum)
{
    const QString tabela = QStringLiteral("PROGRAMAPG");
    const QString coluna = QStringLiteral("CodPrograma");
    EXPECT_EQ(frame::ProximoCodigo(db, tabela, coluna), 1);
    run(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (3, 10)"));
    run(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (5, 20)"));
    EXPECT_EQ(frame::ProximoCodigo(db, tabela, coluna), 6);
    // A table that does not exist and a name that is no plain identifier both give -1 instead of
    // an exception, which lets a caller tell failure from the lowest real code, 1.
    EXPECT_EQ(frame::ProximoCodigo(db, QStringLiteral("TABELAQUENAOEXISTE"), coluna), -1);
    EXPECT_EQ(frame::ProximoCodigo(db, QStringLiteral("PROGRAMAPG; DROP"), coluna), -1);
    EXPECT_EQ(frame::MaximoDaColuna(db, tabela, coluna), 5);
    // The condition narrows the rows before the maximum is taken: unit 10 owns only code 3, so the
    // 5 of unit 20 is left out. The parameter is named without its colon in the map.
    EXPECT_EQ(frame::MaximoDaColuna(db, tabela, coluna, QStringLiteral("CodOrgao = :Orgao"),
                                    {{QStringLiteral("Orgao"), 10}}),
              3);
    // With no matching row SQL's MAX is null, and the helper turns that into 0, not into the -1
    // that ProximoCodigo gives for a failed read.
    EXPECT_EQ(frame::MaximoDaColuna(db, tabela, coluna, QStringLiteral("CodOrgao = :Orgao"),
                                    {{QStringLiteral("Orgao"), 99}}),
              0);

    // A failed read leaves the caller's transaction usable on both engines.
    db::TransactionGuard tx(db);
    // This row is still uncommitted when the next code is asked for, so the 8 expected below
    // proves two things: the helper reads inside the caller's transaction, and the failed read in
    // between did not abort it. PostgreSQL refuses further statements after an error unless the
    // work is rolled back to a savepoint.
    run(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (7, 30)"));
    EXPECT_EQ(frame::ProximoCodigo(db, QStringLiteral("TABELAQUENAOEXISTE"), coluna), -1);
    EXPECT_EQ(frame::ProximoCodigo(db, tabela, coluna), 8);
    tx.commit();
    // Codes 3, 5 and 7: the commit kept the row inserted before the failed read.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PROGRAMAPG")), 3);
}

TEST_F(UtilsTest, CollaboratorAndServantOnADate)
{
    testsupport::SecurityFixture sf(db);
    sf.person(1, QStringLiteral("Ana"), {});
    sf.person(2, QStringLiteral("Bia"), {});
    sf.person(3, QStringLiteral("Caio"), {});
    // Both ends of a collaborator's interval are included: active on 2007-03-01 and on 2008-12-31,
    // inactive one day before and one day after.
    run(QStringLiteral("INSERT INTO COLABORADOR (CodPessoa, NrSeq, CodOrgao, DataInicio, DataFim) "
                       "VALUES (1, 1, 10, '2007-03-01', '2008-12-31')"));
    // Without an end date the person stays active far ahead, but not for ever: still active on
    // 2049-12-31 and no longer on 2050-01-02. A change to how the missing end is filled in shows
    // up in these two cases.
    run(QStringLiteral("INSERT INTO COLABORADOR (CodPessoa, NrSeq, CodOrgao, DataInicio) "
                       "VALUES (2, 1, 10, '2010-01-01')"));
    // Person 3 has no COLABORADOR row at all and must come out inactive, not as an error.
    const struct
    {
        int pessoa;
        QDate data;
        bool ativo;
    } colaboradores[] = {{1, {2007, 3, 1}, true},   {1, {2007, 2, 28}, false},
                         {1, {2008, 12, 31}, true}, {1, {2009, 1, 1}, false},
                         {2, {2049, 12, 31}, true}, {2, {2050, 1, 2}, false},
                         {3, {2010, 1, 1}, false}};
    for (const auto& c : colaboradores)
        EXPECT_EQ(frame::ColaboradorAtivoNaData(db, c.pessoa, c.data), c.ativo)
            << c.pessoa << ' ' << c.data.toString(Qt::ISODate).toStdString();

    // The functional data below is keyed by the servant's number, while the helper is asked by
    // person, so each number is first tied to its person here.
    sf.servant(501, 1);
    sf.servant(502, 2);
    sf.servant(503, 3);
    run(QStringLiteral("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo, "
                       "DataEfetivoExercicioQorva) VALUES (501, 1, '2000-01-01')"));
    // Retirement ends person 2's service and, in the next insert, dismissal ends person 3's. They
    // sit in different columns, and either one must close the period.
    run(QStringLiteral(
        "INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo, "
        "DataEfetivoExercicioQorva, DataAposentadoria) VALUES (502, 1, '2000-01-01', "
        "'2010-06-30')"));
    run(QStringLiteral("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo, "
                       "DataEfetivoExercicioQorva, DataDesligamento) VALUES (503, 1, '2005-01-01', "
                       "'2010-06-30')"));
    // The whole period asked for has to fall within the service, not merely overlap it. Person 1
    // fails by starting one day early, on 1999-12-31; person 2 passes when the period ends on the
    // retirement day and fails when it ends one day later.
    const struct
    {
        int pessoa;
        QDate inicio, fim;
        bool ativo;
    } servidores[] = {
        {1, {2000, 1, 1}, {2030, 1, 1}, true},  {1, {1999, 12, 31}, {2001, 1, 1}, false},
        {2, {2009, 1, 1}, {2010, 6, 30}, true}, {2, {2009, 1, 1}, {2010, 7, 1}, false},
        {3, {2006, 1, 1}, {2010, 6, 1}, true},  {3, {2004, 1, 1}, {2006, 1, 1}, false}};
    for (const auto& c : servidores)
        EXPECT_EQ(frame::ServidorAtivoNoPeriodo(db, c.pessoa, c.inicio, c.fim), c.ativo)
            << c.pessoa << ' ' << c.inicio.toString(Qt::ISODate).toStdString();
}

TEST_F(UtilsTest, EnrolmentOpenByTheClock)
{
    // Each arg() call fills the lowest-numbered marker left, so the calls must come in the order
    // unit, event type, start, end.
    const QString evento =
        QStringLiteral("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, CodOrgao, CodTipoEvento, "
                       "DataHoraInicio, DataHoraFim) VALUES (2024012, %1, %2, '%3', '%4')");
    // Unit 10: open from March 1st to March 10th; unit 20: opening in the
    // future while its closing event is open.
    run(evento.arg(10).arg(59).arg(QStringLiteral("2024-03-01 08:00:00.000"),
                                   QStringLiteral("2024-03-01 18:00:00.000")));
    // The period opens with the start of event 59 and closes with the end of event 60. At 17:59 on
    // March 10th event 59 has been over for nine days and enrolment is still open, so its own end
    // must not count.
    run(evento.arg(10).arg(60).arg(QStringLiteral("2024-03-01 08:00:00.000"),
                                   QStringLiteral("2024-03-10 18:00:00.000")));
    run(evento.arg(20).arg(59).arg(QStringLiteral("2024-04-01 08:00:00.000"),
                                   QStringLiteral("2024-04-01 18:00:00.000")));
    run(evento.arg(20).arg(60).arg(QStringLiteral("2024-01-01 08:00:00.000"),
                                   QStringLiteral("2024-12-31 18:00:00.000")));
    // Each limit is tried one minute before and one minute after. Unit 30 has no events and must
    // read as closed.
    const struct
    {
        int orgao;
        QDateTime agora;
        bool aberto;
    } cases[] = {{10, {{2024, 3, 1}, {7, 59}}, false},  {10, {{2024, 3, 1}, {8, 1}}, true},
                 {10, {{2024, 3, 10}, {17, 59}}, true}, {10, {{2024, 3, 10}, {18, 1}}, false},
                 {20, {{2024, 3, 5}, {12, 0}}, false},  {30, {{2024, 3, 5}, {12, 0}}, false}};
    for (const auto& c : cases) {
        // setInstance swaps a clock shared by the whole program and hands back the one it
        // replaced.
        auto previous = db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(c.agora));
        // An EXPECT, not an ASSERT: a mismatch must not leave the loop before the previous clock
        // is put back, or later tests would run at this case's time.
        EXPECT_EQ(frame::PeriodoMatriculaAberto(db, c.orgao, 2024012), c.aberto)
            << c.orgao << ' ' << c.agora.toString(Qt::ISODate).toStdString();
        db::Clock::setInstance(std::move(previous));
    }
}

TEST_F(UtilsTest, LegalInstrumentOfADecision)
{
    testsupport::SecurityFixture sf(db);
    for (int u : {1340, 10, 77})
        sf.unit(u, QVariant());
    // Unit 10 leads to program 1, and the committee of program 1 belongs to unit 77. That chain is
    // why the instrument registered further down for unit 10 is stored with 77 as its issuer.
    run(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (1, 10)"));
    run(QStringLiteral("INSERT INTO COMISSAOTRELMOSIS (CodComissao, CodPrograma, CodOrgao) "
                       "VALUES (500, 1, 77)"));
    const QDate data(2005, 4, 1);

    {
        // The message service is replaced only within this block. A missing date gives an empty
        // key and exactly one message, and the next registration still receives the first key, so
        // nothing was stored.
        util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> messages;
        EXPECT_TRUE(frame::RegistraDiplomaLegal(db, QStringLiteral("Ata 1"), 16, 10, QDate(), false)
                        .isEmpty());
        EXPECT_EQ(messages->texts(),
                  QStringList{QStringLiteral("Campo \"Data de Emissão\" é obrigatório!")});
    }

    EXPECT_EQ(
        frame::RegistraDiplomaLegal(db, QStringLiteral("Portaria 12/2005"), 14, 1340, data, false),
        QStringLiteral("PG00000001"));
    // Found again by its number from the first digit on: dated again.
    EXPECT_EQ(frame::RegistraDiplomaLegal(db, QStringLiteral("Parecer 12/2005"), 14, 1340,
                                          QDate(2005, 5, 2), false),
              QStringLiteral("PG00000001"));
    // The last argument forces a new instrument: number 12/2005 already matches the first one, yet
    // a second key is given out.
    EXPECT_EQ(
        frame::RegistraDiplomaLegal(db, QStringLiteral("Parecer 12/2005"), 14, 1340, data, true),
        QStringLiteral("PG00000002"));
    // A program's unit is replaced by its committee's; a quote is only text.
    EXPECT_EQ(frame::RegistraDiplomaLegal(db, QStringLiteral("Ata 3'4"), 16, 10, data, false),
              QStringLiteral("PG00000003"));

    // Ordering by key fixes the row indexes: 0 is the instrument found again, 2 the one issued by
    // the committee's unit.
    const db::RowSet rs = db::select(
        db, QStringLiteral("SELECT DiplomaLegal, TipoDiplomaLegal, IdentificacaoDocumento, "
                           "AssuntoDiplomaLegal, OrgaoEmissor, DataEmissao "
                           "FROM ADMINI.DIPLOMALEGAL ORDER BY DiplomaLegal"));
    ASSERT_EQ(rs.size(), 3);
    EXPECT_EQ(rs.text(0, QStringLiteral("IdentificacaoDocumento")),
              QStringLiteral("Portaria 12/2005"));
    // Being found again changes the subject and the date only; the identification keeps the text
    // it was first registered with.
    EXPECT_EQ(rs.text(0, QStringLiteral("AssuntoDiplomaLegal")), QStringLiteral("Parecer 12/2005"));
    EXPECT_EQ(rs.date(0, QStringLiteral("DataEmissao")), QDate(2005, 5, 2));
    EXPECT_EQ(rs.integer(2, QStringLiteral("OrgaoEmissor")), 77);
    EXPECT_EQ(rs.text(2, QStringLiteral("IdentificacaoDocumento")), QStringLiteral("Ata 3'4"));
}

// An instrument is found again by its whole number only: a part of a number
// ("05/", "2012", "2/2005", "5/2009") registers its own instrument and leaves the
// date and subject of those that merely contain it alone.
TEST_F(UtilsTest, LegalInstrumentFoundByItsWholeNumberOnly)
{
    testsupport::SecurityFixture(db).unit(77, QVariant());
    const QDate antiga(2009, 5, 20);
    // The subject starts equal to the identification and the date is the old one, so an unwanted
    // update shows in either column. Keys 1 to 3 are taken, which makes PG00000004 the next new
    // one.
    for (const auto& [chave, numero] :
         {std::pair{"PG00000001", "05/2009"}, std::pair{"PG00000002", "07/2012"},
          std::pair{"PG00000003", "Ata 12/2005"}})
        db::exec(db,
                 QStringLiteral("INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, TipoDiplomaLegal, "
                                "IdentificacaoDocumento, AssuntoDiplomaLegal, OrgaoEmissor, "
                                "DataEmissao) VALUES (:K, 16, :I, :I, 77, :D)"),
                 {{QStringLiteral("K"), QLatin1String(chave)},
                  {QStringLiteral("I"), QLatin1String(numero)},
                  {QStringLiteral("D"), antiga}});
    const QDate nova(2012, 3, 1);
    // The cases run in order on the same rows: the first four each register a new instrument, keys
    // 4 to 7, and the last two find an old one. Comparison starts at the first digit, so "Ata nº
    // 05/2009" meets "05/2009", and "12/2005" meets "Ata 12/2005".
    const struct
    {
        const char* numero;
        const char* chave;
    } casos[] = {
        {"05/", "PG00000004"},    {"/2012", "PG00000005"},          {"2/2005", "PG00000006"},
        {"5/2009", "PG00000007"}, {"Ata nº 05/2009", "PG00000001"}, {"12/2005", "PG00000003"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(frame::RegistraDiplomaLegal(db, QLatin1String(c.numero), 16, 77, nova, false),
                  QLatin1String(c.chave))
            << c.numero;
    // The number 07/2012 ends in the text "/2012" tried above, so this row would be the one
    // changed if a partial match were accepted.
    const db::RowSet rs =
        db::select(db, QStringLiteral("SELECT DiplomaLegal, AssuntoDiplomaLegal, DataEmissao FROM "
                                      "ADMINI.DIPLOMALEGAL WHERE DiplomaLegal = 'PG00000002'"));
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.text(0, QStringLiteral("AssuntoDiplomaLegal")), QStringLiteral("07/2012"));
    EXPECT_EQ(rs.date(0, QStringLiteral("DataEmissao")), antiga);
    // The instrument named by its whole number is the one dated again.
    EXPECT_EQ(db::select(db, QStringLiteral("SELECT DataEmissao FROM ADMINI.DIPLOMALEGAL WHERE "
                                            "DiplomaLegal = 'PG00000001'"))
                  .date(0, QStringLiteral("DataEmissao")),
              nova);
}

TEST_F(UtilsTest, LegalInstrumentJoinsTheCallersTransactionWithoutEndingIt)
{
    testsupport::SecurityFixture(db).unit(1340, QVariant());
    db::Transaction tx(db);
    ASSERT_TRUE(tx.start());
    EXPECT_EQ(frame::RegistraDiplomaLegal(db, QStringLiteral("Portaria 7/2006"), 14, 1340,
                                          QDate(2006, 3, 1), false),
              QStringLiteral("PG00000001"));
    // The caller's work is still its own to end: undone with it.
    EXPECT_TRUE(tx.isRunning());
    // Had the helper committed by itself, this rollback would find nothing to undo and the count
    // below would be 1.
    tx.rollback();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL")), 0);
}

// Minutes found again are given the date and, as their subject, the
// identification typed, whatever their date; each only where it differs, so
// a date another program stored in another text of the same day stays as
// stored. A window that read them before compares them anew after: what it
// read is no longer what is stored.
TEST_F(UtilsTest, LegalInstrumentFoundTakesTheIdentificationAsSubjectWhateverItsDate)
{
    testsupport::SecurityFixture(db).unit(77, QVariant());
    // SQLite keeps a date column's text as it was written, so only there can the same day be
    // stored in two different spellings.
    const bool sqlite = db::Dialect::of(db).engine() == db::Engine::Sqlite;
    const QDate data(2009, 5, 20);
    const struct
    {
        const char* nome;
        const char* dataGuardada; // as another program stored it; none: the program's own
        QDate dataNova;
        const char* assunto; // the subject after
        bool soSqlite;
    } casos[] = {
        {"same date, other subject", nullptr, data, "05/2009", false},
        {"same date in another text", "2009-05-20T00:00:00", data, "05/2009", true},
        {"other date", nullptr, QDate(2009, 6, 1), "05/2009", false},
    };
    for (const auto& c : casos) {
        if (c.soSqlite && !sqlite)
            continue;
        SCOPED_TRACE(c.nome);
        run(QStringLiteral("DELETE FROM ADMINI.DIPLOMALEGAL"));
        db::exec(db,
                 QStringLiteral("INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, TipoDiplomaLegal, "
                                "IdentificacaoDocumento, AssuntoDiplomaLegal, OrgaoEmissor, "
                                "DataEmissao) VALUES ('PG00000001', 16, 'Ata 05/2009', 'Ata da "
                                "comissão', 77, :D)"),
                 {{QStringLiteral("D"), data}});
        // Overwrites the date with raw text, bypassing the format that binding a QDate produces.
        if (c.dataGuardada)
            db::exec(db, QStringLiteral("UPDATE ADMINI.DIPLOMALEGAL SET DataEmissao = :D"),
                     {{QStringLiteral("D"), QString::fromLatin1(c.dataGuardada)}});
        // Compares the stored form instead of the parsed date: on SQLite the bytes in hex, so
        // rewriting 2009-05-20T00:00:00 as the same day in another spelling would be noticed.
        const QString guardada = sqlite ? QStringLiteral("SELECT hex(CAST(DataEmissao AS BLOB)) "
                                                         "FROM ADMINI.DIPLOMALEGAL")
                                        : QStringLiteral("SELECT CAST(DataEmissao AS TEXT) FROM "
                                                         "ADMINI.DIPLOMALEGAL");
        const QString antes = db::selectValue(db, guardada).toString();
        // This reading is taken before the registration on purpose; the Exige call further down
        // must find it out of date.
        const frame::DiplomaLegalLido lido =
            frame::DiplomaLegalLido::Le(db, QStringLiteral("PG00000001"));

        EXPECT_EQ(
            frame::RegistraDiplomaLegal(db, QStringLiteral("05/2009"), 16, 77, c.dataNova, false),
            QStringLiteral("PG00000001"));
        const db::RowSet rs = db::select(
            db, QStringLiteral("SELECT AssuntoDiplomaLegal, DataEmissao FROM ADMINI.DIPLOMALEGAL"));
        ASSERT_EQ(rs.size(), 1);
        EXPECT_EQ(rs.text(0, QStringLiteral("AssuntoDiplomaLegal")), QLatin1String(c.assunto));
        EXPECT_EQ(rs.date(0, QStringLiteral("DataEmissao")), c.dataNova);
        if (c.dataNova == data) {
            EXPECT_EQ(db::selectValue(db, guardada).toString(), antes);
        }

        // Saving again: the minutes as read before are stale, read anew
        // they are held and pass.
        EXPECT_THROW(db::save(db, [&] { lido.Exige(db, QStringLiteral("05/2009")); }), db::DbError);
        const frame::DiplomaLegalLido deNovo =
            frame::DiplomaLegalLido::Le(db, QStringLiteral("PG00000001"));
        // The check and the registration run in one save, as when a window saves a second time.
        // The new reading has to match what the first registration left.
        EXPECT_NO_THROW(db::save(db, [&] {
            deNovo.Exige(db, QStringLiteral("05/2009"));
            frame::RegistraDiplomaLegal(db, QStringLiteral("05/2009"), 16, 77, c.dataNova, false);
        }));
    }
}

} // namespace
