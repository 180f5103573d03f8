#include "components/diplomalegal/dadosdiplomalegal.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/transaction.h"
#include "platform/util/validationerror.h"
#include "tests/diplomalegal/diplomalegalfixture.h"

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
        EXPECT_EQ(c->NovaChaveDiplomaLegal(sigla, true), QString::fromLatin1(caso.chave));
        preenche(*c, 5, QStringLiteral("Ato ") + sigla, QStringLiteral("Assunto"));
        ASSERT_TRUE(c->SalvaDiplomaLegal()) << caso.sigla;
        EXPECT_EQ(c->DiplomaLegalAtual(), QString::fromLatin1(caso.chave));
    }
}

TEST_F(GravacaoTest, SystemCodeMustHaveTwoCharacters)
{
    auto c = componente(QStringLiteral("PQ"));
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
    EXPECT_THROW(c->NovaChaveDiplomaLegal(QStringLiteral("P"), true), util::ValidationError);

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
    c->CarregaDiplomaLegalComOpcoes(QString(), false, true);
    EXPECT_FALSE(c->SalvaDiplomaLegal());
    c->Janela().MDDipLegal.append();
    c->Janela().MDDipLegal.field(QStringLiteral("AssuntoDiplomaLegal")).setValue("   ");
    c->Janela().MDDipLegal.post();
    EXPECT_FALSE(c->SalvaDiplomaLegal());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL")), 0);
}

TEST_F(GravacaoTest, ValuesAreStoredIntactAndReadBack)
{
    auto c = componente();
    preenche(*c, 16, QStringLiteral("Ata 3'4"), QStringLiteral("Aprova a banca d'água; -- \"x\""),
             300);
    db::MemoryDataSet& r = c->Janela().MDDipLegal;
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
    EXPECT_TRUE(rs.value(0, QStringLiteral("DataPublicacao")).isNull());

    // Loading it again brings the organ's and the kind's names.
    auto outro = componente();
    ASSERT_TRUE(outro->CarregaDiplomaLegal(chave));
    const TValoresDipLegalLicencaPremio v = outro->Janela().Valores();
    EXPECT_EQ(v.NomeOrgao, QStringLiteral("Comissão do PPGMAT"));
    EXPECT_EQ(v.DenominacaoTipoDiplomaLegal, QStringLiteral("Ata de Comissão"));
    EXPECT_EQ(v.TextoEstendido, QStringLiteral("Texto ' longo"));
    EXPECT_FALSE(v.DataPublicacao.isValid());
    EXPECT_FALSE(outro->CarregaDiplomaLegal(QStringLiteral("PG99999999")));
    EXPECT_TRUE(outro->DiplomaLegalAtual().isEmpty());
}

TEST_F(GravacaoTest, PremiumLeaveRowFollowsTheInstrument)
{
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
        ASSERT_EQ(rs.size(), 1);
        EXPECT_EQ(rs.integer(0, QStringLiteral("NrDiasAdquiridos")), dias);
        EXPECT_EQ(rs.date(0, QStringLiteral("DataFimAquisicao")), QDate(2003, 12, 31));
        EXPECT_TRUE(rs.value(0, QStringLiteral("NrDiasUsadosAbonoPermanencia")).isNull());
    }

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
    db::exec(db, sqlite ? QStringLiteral("CREATE TABLE ADMINI.REFERENCIA (DiplomaLegal "
                                         "VARCHAR(10) REFERENCES DIPLOMALEGAL (DiplomaLegal))")
                        : QStringLiteral("CREATE TABLE ADMINI.REFERENCIA (DiplomaLegal "
                                         "VARCHAR(10) REFERENCES ADMINI.DIPLOMALEGAL "
                                         "(DiplomaLegal))"));
    db::exec(db, QStringLiteral("INSERT INTO ADMINI.REFERENCIA VALUES ('PG00000001')"));

    auto c = componente();
    for (const bool transacaoDoChamador : {false, true}) {
        db::Transaction tx(db);
        if (transacaoDoChamador)
            tx.start();
        EXPECT_FALSE(c->ExcluiDiplomaLegal(QStringLiteral("PG00000001")));
        if (transacaoDoChamador) {
            // The caller's own work goes on and commits.
            db::exec(db, QStringLiteral("UPDATE ADMINI.ORGAO SET SiglaOrgao = 'UQ2' "
                                        "WHERE CodOrgao = 1"));
            tx.commit();
        }
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ADMINI.DIPLOMALEGAL")), 1);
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
    tx.start();
    const QString primeira = GravaDiplomaLegal(db, QStringLiteral("PG"), v);
    QString segunda;
    QString erro;
    const db::ServerEntry entrada = tdb->entry();
    std::thread outra([&] {
        try {
            const QSqlDatabase c =
                db::openConnection(entrada, QStringLiteral("diplomalegal_outra"));
            segunda = GravaDiplomaLegal(c, QStringLiteral("PG"), v);
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
        db::closeConnection(QStringLiteral("diplomalegal_outra"));
    });
    QThread::msleep(500);
    tx.commit();
    outra.join();
    EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    EXPECT_EQ(primeira, QStringLiteral("PG00000001"));
    EXPECT_EQ(segunda, QStringLiteral("PG00000002"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(DISTINCT DiplomaLegal) FROM ADMINI.DIPLOMALEGAL")),
              2);
}

} // namespace
