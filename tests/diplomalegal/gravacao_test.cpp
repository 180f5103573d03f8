/*
 * Checks what reaches the tables when an instrument is saved, loaded or deleted. Most tests fill
 * the window's record directly, call SalvaDiplomaLegal and read the rows back with plain SQL, so
 * the window's own checks stay out of the way. The later tests bring in a second connection,
 * either racing for the same key or changing the row between the read and the save. The record has
 * to be posted before each save.
 */
#include "components/diplomalegal/dadosdiplomalegal.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/transaction.h"
#include "platform/ui/messages.h"
#include "platform/util/validationerror.h"
#include "tests/diplomalegal/diplomalegalfixture.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QThread>
#include <thread>

using namespace diplomalegal;
using diplomalegaltest::DipLegalTest;

namespace {

using GravacaoTest = DipLegalTest;

// Fills the window's record as a user would before OK.
void preenche(TCompDipLegal& c, qlonglong tipo, const QString& identificacao,
              const QString& assunto, qlonglong orgao = 1)
{
    // Works on the record without running the dialog, so none of the checks behind OK apply here.
    // LP_ fields, the effective date and the extended text stay unset for tests that need them
    // empty.
    db::MemoryDataSet& r = c.Janela().MDDipLegal;
    r.append();
    r.field(QStringLiteral("TipoDiplomaLegal")).setValue(tipo);
    r.field(QStringLiteral("IdentificacaoDocumento")).setValue(identificacao);
    r.field(QStringLiteral("AssuntoDiplomaLegal")).setValue(assunto);
    r.field(QStringLiteral("OrgaoEmissor")).setValue(orgao);
    r.field(QStringLiteral("DataEmissao")).setValue(QDate(2005, 6, 14));
    r.post();
}

TEST_F(GravacaoTest, NewKeysCountEachSystemCodeApart)
{
    // PG already holds number 7 and PQ number 2, so their next keys end in 8 and 3, while XY has
    // no row and starts at 1. One count shared by all codes would fail for PQ and XY.
    insereDiploma(QStringLiteral("PG00000007"), 16, QStringLiteral("Ata 7"), 300);
    insereDiploma(QStringLiteral("PQ00000002"), 5, QStringLiteral("Ato 2"), 1);
    const struct
    {
        const char* sigla;
        const char* chave;
    } casos[] = {{"PG", "PG00000008"}, {"PQ", "PQ00000003"}, {"XY", "XY00000001"}};
    for (const auto& caso : casos) {
        const QString sigla = QString::fromLatin1(caso.sigla);
        auto c = componente(sigla);
        // Asking for the key does not use it up: the save below must end with this same key.
        EXPECT_EQ(c->NovaChaveDiplomaLegal(sigla, true), QString::fromLatin1(caso.chave));
        preenche(*c, 5, QStringLiteral("Ato ") + sigla, QStringLiteral("Assunto"));
        ASSERT_TRUE(c->SalvaDiplomaLegal()) << caso.sigla;
        EXPECT_EQ(c->DiplomaLegalAtual(), QString::fromLatin1(caso.chave));
    }
}

TEST_F(GravacaoTest, SystemCodeMustHaveTwoCharacters)
{
    auto c = componente(QStringLiteral("PQ"));
    // Covers too short, too long and empty. The setter has to throw before it changes anything,
    // which is why the code is still PQ after each attempt.
    for (const char* errada : {"P", "PGQ", ""}) {
        try {
            c->setSiglaSistema(QString::fromLatin1(errada));
            ADD_FAILURE() << errada;
        } catch (const util::ValidationError& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("A sigla do sistema deve ter exatamente 2 caracteres."));
        }
        EXPECT_EQ(c->SiglaSistema(), QStringLiteral("PQ"));
    }
    // The key routine checks its own argument; the component's valid PQ does not stand in for it.
    EXPECT_THROW(c->NovaChaveDiplomaLegal(QStringLiteral("P"), true), util::ValidationError);

    // Built without componente(), which would set a code. Execute has a check and a wording of its
    // own and must throw before any dialog runs.
    TCompDipLegal semSigla(db);
    try {
        semSigla.Execute();
        ADD_FAILURE() << "Execute without a system code";
    } catch (const util::ValidationError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("A Sigla do Sistema DEVE conter 2 caracteres."));
    }
    EXPECT_TRUE(dialogs->ran().isEmpty());
}

TEST_F(GravacaoTest, EmptyRecordWritesNothing)
{
    auto c = componente();
    // After a load with an empty key there is nothing to save, and the save answers false instead
    // of throwing.
    c->CarregaDiplomaLegalComOpcoes(QString(), false, true);
    EXPECT_FALSE(c->SalvaDiplomaLegal());
    c->Janela().MDDipLegal.append();
    // A record that exists but holds only blanks counts as empty too.
    c->Janela().MDDipLegal.field(QStringLiteral("AssuntoDiplomaLegal")).setValue("   ");
    c->Janela().MDDipLegal.post();
    EXPECT_FALSE(c->SalvaDiplomaLegal());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL")), 0);
}

TEST_F(GravacaoTest, ValuesAreStoredIntactAndReadBack)
{
    auto c = componente();
    // The apostrophes, the semicolon and the double dash would end a literal or start a comment if
    // the values were pasted into the SQL text, so they come back unchanged only when passed as
    // data.
    preenche(*c, 16, QStringLiteral("Ata 3'4"), QStringLiteral("Aprova a banca d'água; -- \"x\""),
             300);
    db::MemoryDataSet& r = c->Janela().MDDipLegal;
    // Reopens the posted record to add the optional values; the publication date is left out on
    // purpose.
    r.edit();
    r.field(QStringLiteral("DataVigencia")).setValue(QDate(2005, 12, 31));
    r.field(QStringLiteral("TextoEstendido")).setValue(QStringLiteral("Texto ' longo"));
    r.post();
    ASSERT_TRUE(c->SalvaDiplomaLegal());
    const QString chave = c->DiplomaLegalAtual();
    const db::RowSet rs =
        db::select(db, QStringLiteral("SELECT * FROM ADMINI.DIPLOMALEGAL WHERE DiplomaLegal = :K"),
                   {{QStringLiteral("K"), chave}});
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.text(0, QStringLiteral("IdentificacaoDocumento")), QStringLiteral("Ata 3'4"));
    EXPECT_EQ(rs.text(0, QStringLiteral("AssuntoDiplomaLegal")),
              QStringLiteral("Aprova a banca d'água; -- \"x\""));
    EXPECT_EQ(rs.date(0, QStringLiteral("DataEmissao")), QDate(2005, 6, 14));
    EXPECT_EQ(rs.date(0, QStringLiteral("DataVigencia")), QDate(2005, 12, 31));
    // A date that was never given is stored as null, not as some default day.
    EXPECT_TRUE(rs.value(0, QStringLiteral("DataPublicacao")).isNull());

    // Loading it again brings the organ's and the kind's names.
    auto outro = componente();
    ASSERT_TRUE(outro->CarregaDiplomaLegal(chave));
    const TValoresDipLegalLicencaPremio v = outro->Janela().Valores();
    EXPECT_EQ(v.NomeOrgao, QStringLiteral("Comissão do PPGMAT"));
    EXPECT_EQ(v.DenominacaoTipoDiplomaLegal, QStringLiteral("Ata de Comissão"));
    EXPECT_EQ(v.TextoEstendido, QStringLiteral("Texto ' longo"));
    EXPECT_FALSE(v.DataPublicacao.isValid());
    // A key that does not exist makes the load fail and also clears the current key, so the
    // instrument loaded just before cannot be taken for the result.
    EXPECT_FALSE(outro->CarregaDiplomaLegal(QStringLiteral("PG99999999")));
    EXPECT_TRUE(outro->DiplomaLegalAtual().isEmpty());
}

TEST_F(GravacaoTest, PremiumLeaveRowFollowsTheInstrument)
{
    // Kind 21 is the premium leave, and this helper writes only the main row, which leaves the
    // leave row missing for the first save.
    insereDiploma(QStringLiteral("PG00000001"), 21, QStringLiteral("Portaria 1"), 1);
    auto c = componente();
    ASSERT_TRUE(c->CarregaDiplomaLegal(QStringLiteral("PG00000001")));
    db::MemoryDataSet& r = c->Janela().MDDipLegal;
    r.edit();
    r.field(QStringLiteral("LP_NrDiasAdquiridos")).setValue(90);
    r.field(QStringLiteral("LP_DataInicioAquisicao")).setValue(QDate(1999, 1, 1));
    r.field(QStringLiteral("LP_DataFimAquisicao")).setValue(QDate(2003, 12, 31));
    r.post();
    // The row was missing: the update inserts it, a second one changes it.
    for (const int dias : {90, 60}) {
        r.edit();
        r.field(QStringLiteral("LP_NrDiasAdquiridos")).setValue(dias);
        r.post();
        ASSERT_TRUE(c->SalvaDiplomaLegal());
        const db::RowSet rs =
            db::select(db, QStringLiteral("SELECT * FROM ADMINI.DIPLOMALEGALLICENCAPREMIO"));
        // Still one row after the second pass: 90 was inserted and 60 replaced it. A second insert
        // would give two rows or a key error.
        ASSERT_EQ(rs.size(), 1);
        EXPECT_EQ(rs.integer(0, QStringLiteral("NrDiasAdquiridos")), dias);
        EXPECT_EQ(rs.date(0, QStringLiteral("DataFimAquisicao")), QDate(2003, 12, 31));
        // The count of used days was never filled in and must stay null; a 0 would read as a
        // stated value.
        EXPECT_TRUE(rs.value(0, QStringLiteral("NrDiasUsadosAbonoPermanencia")).isNull());
    }

    // One call removes both the leave row and the instrument.
    EXPECT_TRUE(c->ExcluiDiplomaLegal(QStringLiteral("PG00000001")));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGALLICENCAPREMIO")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL")), 0);
}

TEST_F(GravacaoTest, RefusedDeleteKeepsInstrumentAndCallersTransaction)
{
    insereDiploma(QStringLiteral("PG00000001"), 21, QStringLiteral("Portaria 1"), 1);
    db::exec(db, QStringLiteral("INSERT INTO ADMINI.DIPLOMALEGALLICENCAPREMIO (DiplomaLegal, "
                                "NrDiasAdquiridos) VALUES ('PG00000001', 30)"));
    // A row of another table still refers to the instrument.
    const bool sqlite = db::Dialect::of(db).engine() == db::Engine::Sqlite;
    // SQLite does not accept a schema name in front of the referenced table; the parent is looked
    // up in the child's own schema. PostgreSQL needs the schema here unless the search path has
    // it.
    db::exec(db, sqlite ? QStringLiteral("CREATE TABLE ADMINI.REFERENCIA (DiplomaLegal "
                                         "VARCHAR(10) REFERENCES DIPLOMALEGAL (DiplomaLegal))")
                        : QStringLiteral("CREATE TABLE ADMINI.REFERENCIA (DiplomaLegal "
                                         "VARCHAR(10) REFERENCES ADMINI.DIPLOMALEGAL "
                                         "(DiplomaLegal))"));
    db::exec(db, QStringLiteral("INSERT INTO ADMINI.REFERENCIA VALUES ('PG00000001')"));

    auto c = componente();
    // The delete is refused once with no transaction open and once inside the caller's, because
    // undoing it must not end a transaction that belongs to the caller.
    for (const bool transacaoDoChamador : {false, true}) {
        db::Transaction tx(db);
        if (transacaoDoChamador)
            tx.start();
        // The refusal by the foreign key is reported as false and not as an exception.
        EXPECT_FALSE(c->ExcluiDiplomaLegal(QStringLiteral("PG00000001")));
        if (transacaoDoChamador) {
            // The caller's own work goes on and commits.
            db::exec(db, QStringLiteral("UPDATE ADMINI.ORGAO SET SiglaOrgao = 'UQ2' "
                                        "WHERE CodOrgao = 1"));
            tx.commit();
        }
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL")), 1);
        // The leave row must also survive: whatever the delete had already removed before the
        // refusal has to come back.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGALLICENCAPREMIO")),
                  1);
    }
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT SiglaOrgao FROM ADMINI.ORGAO WHERE "
                                                 "CodOrgao = 1"))
                  .toString(),
              QStringLiteral("UQ2"));
}

TEST_F(GravacaoTest, TwoConnectionsSavingAtOnceGetDistinctKeys)
{
    if (db::Dialect::of(db).engine() != db::Engine::Postgres)
        GTEST_SKIP() << "one writer at a time on SQLite";
    TValoresDipLegalLicencaPremio v;
    v.TipoDiplomaLegal = 16;
    v.IdentificacaoDocumento = QStringLiteral("Ata 1");
    v.AssuntoDiplomaLegal = QStringLiteral("Assunto");
    v.OrgaoEmissor = 300;
    v.DataEmissao = QDateTime(QDate(2005, 1, 1), QTime(0, 0));

    // The first saver holds its new key uncommitted while the second reads
    // the same largest key and collides with it.
    db::Transaction tx(db);
    // Keeps the first key, PG00000001, invisible to the other connection until the commit below.
    tx.start();
    const QString primeira = GravaDiplomaLegal(db, QStringLiteral("PG"), v);
    QString segunda;
    QString erro;
    // Taken before the thread starts, so the thread does not have to touch the fixture's database
    // object.
    const db::ServerEntry entrada = tdb->entry();
    // Qt allows a connection to be used only in the thread that made it, so this thread opens and
    // closes its own.
    std::thread outra([&] {
        // An exception leaving a thread's function would end the whole test program, so its text
        // is carried out and checked after the join. The connection handle also lives inside this
        // block and is gone before the connection is closed by name.
        try {
            const QSqlDatabase c =
                db::openConnection(entrada, QStringLiteral("diplomalegal_outra"));
            segunda = GravaDiplomaLegal(c, QStringLiteral("PG"), v);
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
        db::closeConnection(QStringLiteral("diplomalegal_outra"));
    });
    // Leaves the second saver time to read the largest key and wait on the uncommitted one. The
    // commit then turns its PG00000001 into a duplicate, and it has to go on to PG00000002.
    QThread::msleep(500);
    tx.commit();
    // The two strings filled by the thread may be read only after this.
    outra.join();
    EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    EXPECT_EQ(primeira, QStringLiteral("PG00000001"));
    EXPECT_EQ(segunda, QStringLiteral("PG00000002"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(DISTINCT DiplomaLegal) FROM ADMINI.DIPLOMALEGAL")),
              2);
}

} // namespace

// An instrument a caller loaded, opened in the window and saved, edited or
// not: written back, or held, only while stored as read. Another desk's
// change to any of its columns, to its premium-leave row, or its delete is
// refused with the usual message and nothing of the save stays; the window
// keeps what was typed.
TEST_F(GravacaoTest, AnInstrumentIsWrittenBackOnlyWhileStoredAsRead)
{
    // Plays the other desk: a separate connection, so its changes are committed apart from the
    // ones made through db.
    const QSqlDatabase outra = tdb->openConnection(QStringLiteral("outra"));
    const struct
    {
        const char* nome;
        bool edita;            // the subject typed in the window; else only OK
        const char* outraMesa; // run between the read and the save; none: own save
        // Subject in the table after the save; null means that no row is left. Where the other
        // desk changed another column it is still 'Assunto', because the refused save may not
        // write the typed subject either.
        const char* assuntoFica;
    } casos[] = {
        {"own edit", true, nullptr, "Bancas de 2005"},
        {"another desk's subject", true,
         "UPDATE ADMINI.DIPLOMALEGAL SET AssuntoDiplomaLegal = 'Dela' WHERE DiplomaLegal = "
         "'PG00000001'",
         "Dela"},
        {"another desk's extended text", true,
         "UPDATE ADMINI.DIPLOMALEGAL SET TextoEstendido = 'Texto dela' WHERE DiplomaLegal = "
         "'PG00000001'",
         "Assunto"},
        {"another desk's premium-leave days", true,
         "UPDATE ADMINI.DIPLOMALEGALLICENCAPREMIO SET NrDiasAdquiridos = 45", "Assunto"},
        {"another desk deleted it", true, "DELETE FROM ADMINI.DIPLOMALEGALLICENCAPREMIO", nullptr},
        {"left as read, own save", false, nullptr, "Assunto"},
        {"left as read, another desk's extended text", false,
         "UPDATE ADMINI.DIPLOMALEGAL SET TextoEstendido = 'Texto dela' WHERE DiplomaLegal = "
         "'PG00000001'",
         "Assunto"},
        {"left as read, another desk's premium-leave days", false,
         "UPDATE ADMINI.DIPLOMALEGALLICENCAPREMIO SET NrDiasAdquiridos = 45", "Assunto"},
        {"left as read, another desk deleted it", false,
         "DELETE FROM ADMINI.DIPLOMALEGALLICENCAPREMIO", nullptr},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Every case starts again from the same instrument with 30 leave days, whatever the case
        // before it left behind.
        db::exec(db, QStringLiteral("DELETE FROM ADMINI.DIPLOMALEGALLICENCAPREMIO"));
        db::exec(db, QStringLiteral("DELETE FROM ADMINI.DIPLOMALEGAL"));
        insereDiploma(QStringLiteral("PG00000001"), 21, QStringLiteral("Portaria 1"), 1);
        db::exec(db, QStringLiteral("INSERT INTO ADMINI.DIPLOMALEGALLICENCAPREMIO (DiplomaLegal, "
                                    "NrDiasAdquiridos, DataInicioAquisicao, DataFimAquisicao) "
                                    "VALUES ('PG00000001', 30, '2001-01-01', '2005-12-31')"));
        auto c = componente();
        c->setTiposDiplomaLegal(QStringLiteral("21"));
        ASSERT_TRUE(c->CarregaDiplomaLegal(QStringLiteral("PG00000001")));
        dialogs->addScript([&](QDialog& d) {
            // In the other cases OK is pressed on an untouched record. Execute still accepts it,
            // and the later save still has to compare it with what is stored.
            if (caso.edita) {
                filho(d, "BBEditar")->click();
                auto* assunto = filho<QPlainTextEdit>(d, "DBEditTexto");
                assunto->selectAll();
                QTest::keyClicks(assunto, QStringLiteral("Bancas de 2005"));
            }
            filho(d, "BBOk")->click();
        });
        // The dialog is over but nothing is stored yet; the other desk's change falls between this
        // point and the save.
        ASSERT_TRUE(c->Execute());
        if (caso.outraMesa) {
            db::exec(outra, QString::fromUtf8(caso.outraMesa));
            // The case text deletes only the leave row; the instrument itself follows here, so
            // that the whole document is gone.
            if (QByteArray(caso.outraMesa).startsWith("DELETE"))
                db::exec(outra, QStringLiteral("DELETE FROM ADMINI.DIPLOMALEGAL"));
        }
        // Messages pile up over the cases, so only those after this mark belong to the current
        // one.
        const qsizetype antes = messages->texts().size();
        // The lambda drops SalvaDiplomaLegal's result, so a refusal has to arrive as an exception,
        // which reportErrors turns into one message box and a false result.
        const bool salvo = ui::reportErrors([&] { db::save(db, [&] { c->SalvaDiplomaLegal(); }); });
        EXPECT_EQ(salvo, caso.outraMesa == nullptr);
        const QStringList caixas = messages->texts().mid(antes);
        ASSERT_EQ(caixas.size(), caso.outraMesa ? 1 : 0);
        if (caso.outraMesa) {
            EXPECT_TRUE(caixas.first().contains(
                QStringLiteral("O registro foi alterado ou excluído por outro usuário")))
                << caixas.first().toStdString();
        }
        EXPECT_EQ(c->Janela().Valores().AssuntoDiplomaLegal,
                  caso.edita ? QStringLiteral("Bancas de 2005") : QStringLiteral("Assunto"));
        const QVariant assunto = db::selectValue(
            db, QStringLiteral("SELECT AssuntoDiplomaLegal FROM ADMINI.DIPLOMALEGAL"));
        // With no row the query gives an invalid value, taken as an empty string, and the null
        // assuntoFica also becomes one, so the deleted cases compare equal.
        EXPECT_EQ(assunto.isValid() ? assunto.toString() : QString(),
                  QString::fromUtf8(caso.assuntoFica));
        // A refused save must not leave a transaction open, or the next case would run inside it.
        EXPECT_FALSE(db::Transaction(db).isRunning());
    }
}

// Saved again, an instrument compares with what this desk wrote.
TEST_F(GravacaoTest, OwnSavesOfAnInstrumentFollowEachOther)
{
    insereDiploma(QStringLiteral("PG00000001"), 16, QStringLiteral("Ata 1"), 300);
    auto c = componente();
    ASSERT_TRUE(c->CarregaDiplomaLegal(QStringLiteral("PG00000001")));
    db::MemoryDataSet& r = c->Janela().MDDipLegal;
    // There is no reload between the two saves. After the first the table holds 'Primeira', so a
    // second save still comparing with the 'Assunto' it loaded would be refused as another user's
    // change.
    for (const char* assunto : {"Primeira", "Segunda"}) {
        r.edit();
        r.field(QStringLiteral("AssuntoDiplomaLegal")).setValue(QString::fromUtf8(assunto));
        r.post();
        ASSERT_TRUE(c->SalvaDiplomaLegal()) << assunto;
        EXPECT_EQ(db::selectValue(
                      db, QStringLiteral("SELECT AssuntoDiplomaLegal FROM ADMINI.DIPLOMALEGAL"))
                      .toString(),
                  QString::fromUtf8(assunto));
    }
}
