/*
 * Tests how turns (diligencias) on an accreditation request are stored, using rows in a test
 * database. The fixture writes one request with two history rows and pins the clock, so each test
 * starts from the same data. A test adds turns through insere, which first reads the recorded
 * state of the request and then inserts the turn, and checks the result with plain SELECTs. The
 * turn number that comes back ties the rest together: attachments are copied under it, and
 * reviewers' statements without a turn receive it. The last test runs these steps inside db::save
 * and checks that an exception undoes them all.
 */
#include "credenciamento/diligencia.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "tests/support/fixedclock.h"
#include "tests/support/testdatabase.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using credenciamento::Turno;

constexpr int kPedido = 41;
// The request is stored with this value as CodOrgao, and turns that go to the program are expected
// to carry it as CodOrgaoDiligencia.
constexpr int kOrgaoPrograma = 200;
// Must differ from 1002, the user stored on the request, so that a turn shows which of the two was
// written in each user column.
constexpr qlonglong kUsuario = 1001;
const QDate kPrimeiraData(2007, 8, 10);
const QDate kDataPedido(2007, 11, 22);
// The time is deliberately not midnight: a column that loses its time part would no longer equal
// this value.
const QDateTime kAgora(QDate(2008, 1, 15), QTime(14, 30, 5));

class DiligenciaTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the inserts below need the database ready.
        DatabaseTest::SetUp();
        // setInstance hands back the clock it replaces. The fixture has to keep it, since TearDown
        // puts it back for the tests that follow.
        anterior = db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(kAgora));
        // CodEscopoCredenc is left out, so the turn is expected to hold null there. DataUltimaAtu
        // carries 09:15 so that a copy reduced to its date can be told from an exact one.
        db::exec(db,
                 QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                                "CodPessoa, CodOrgao, CodCurso, DataUltimaAtu, UsuarioUltimaAtu) "
                                "VALUES (:S, 1010, :O, 77, :D, 1002)"),
                 {{QStringLiteral("S"), kPedido},
                  {QStringLiteral("O"), kOrgaoPrograma},
                  {QStringLiteral("D"), QDateTime(QDate(2007, 11, 20), QTime(9, 15))}});
        // One history row per request date, both at midnight, the same form in which the tests
        // later pass the date. DataInicio has 10:00 on purpose, as the turn should keep only
        // 2008-01-01.
        for (const QDate& data : {kPrimeiraData, kDataPedido})
            db::exec(db,
                     QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO "
                                    "(CodSolCredenciamento, DataSolicitacao, SitCredenciamento, "
                                    "DataInicio, DataFim, PropostaAtuacao) VALUES (:S, :D, 7, "
                                    ":I, :F, :P)"),
                     {{QStringLiteral("S"), kPedido},
                      {QStringLiteral("D"), QDateTime(data, QTime(0, 0))},
                      {QStringLiteral("I"), QDateTime(QDate(2008, 1, 1), QTime(10, 0))},
                      {QStringLiteral("F"), QDateTime(QDate(2012, 12, 31), QTime(0, 0))},
                      {QStringLiteral("P"), QString()}});
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: the clock goes back before the base class tears down. The
        // move leaves anterior empty, so this can run only once per fixture.
        db::Clock::setInstance(std::move(anterior));
        DatabaseTest::TearDown();
    }

    // Inserts a turn for the kDataPedido request and returns its number, counted from 1 within the
    // test. The recorded state is read anew at each call, so a change made to the request between
    // two calls can show in the second turn but not in the first.
    int insere(Turno turno, const QString& texto = QStringLiteral("Parecer"))
    {
        return credenciamento::InsereDiligencia(
            db, kPedido, turno,
            credenciamento::RetratoGravado(db, kPedido, QDateTime(kDataPedido, QTime(0, 0))), texto,
            kUsuario);
    }

    // Adds an open statement ('N') for one reviewer. The turn is a QVariant so that a caller can
    // pass either a number or a null, meaning not yet tied to a turn. The reviewer is also stored
    // as the last user, so finding kUsuario there later proves that the row was updated.
    void manifesto(int parecerista, const QVariant& turno)
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO MANIFESTOPARECERISTACREDENC (CodSolCredenciamento, "
                                "CodPessoaParecerista, ManifestoParecerista, "
                                "NrSeqDiligenciaCredenciamento, IndicadorParecerFechado, "
                                "UsuarioUltimaAtu) VALUES (:S, :P, 'Favorável', :T, 'N', :P)"),
                 {{QStringLiteral("S"), kPedido},
                  {QStringLiteral("P"), parecerista},
                  {QStringLiteral("T"), turno}});
    }

    // Owns the clock that was active before the test, from SetUp until TearDown.
    std::unique_ptr<db::Clock> anterior;
};

TEST_F(DiligenciaTest, TurnsGoToTheChamberOrTheProgramByWhoSpokeLast)
{
    // The chamber opens, the program answers, the chamber returns it; a
    // chamber turn right after its own goes to the program.
    const struct
    {
        // The steps build on each other: each expected body depends on the turns already inserted,
        // so rows cannot be reordered or removed alone. Steps 3 and 4 are both Camara yet expect
        // different bodies, because step 3 follows a Programa turn and step 4 follows a Camara
        // one.
        Turno turno;
        int numero, orgao;
    } passos[] = {
        {Turno::Camara, 1, credenciamento::kOrgaoCamara},
        {Turno::Programa, 2, kOrgaoPrograma},
        {Turno::Camara, 3, credenciamento::kOrgaoCamara},
        {Turno::Camara, 4, kOrgaoPrograma},
        {Turno::Programa, 5, kOrgaoPrograma},
        {Turno::Camara, 6, credenciamento::kOrgaoCamara},
    };
    for (const auto& p : passos) {
        EXPECT_EQ(insere(p.turno), p.numero);
        EXPECT_EQ(db::selectValue(db,
                                  QStringLiteral("SELECT CodOrgaoDiligencia FROM "
                                                 "DILIGENCIACREDENCIAMENTO WHERE "
                                                 "NrSeqDiligenciaCredenciamento = :N"),
                                  {{QStringLiteral("N"), p.numero}})
                      .toInt(),
                  p.orgao)
            << "turn " << p.numero;
    }
}

TEST_F(DiligenciaTest, TheTurnKeepsTheRequestAsItStoodAndTheTextAsTyped)
{
    // Apostrophes and a CRLF would expose broken quoting or newline conversion on the way to the
    // database and back.
    const QString texto = QStringLiteral("Falta o plano d'aula.\r\nRever a 'proposta'.");
    ASSERT_EQ(insere(Turno::Camara, texto), 1);
    // Later changes to the request do not reach the turn.
    db::exec(db, QStringLiteral("UPDATE SOLICITACAOCREDENCIAMENTO SET CodCurso = 78"));

    const db::RowSet r = db::select(
        db, QStringLiteral("SELECT DataInicioCredenciamento, DataFimCredenciamento, CodCurso, "
                           "CodEscopoCredenc, DataUltimaAtuSolicitacao, "
                           "UsuarioUltimaAtuSolicitacao, DataHoraUltimaAtu, UsuarioUltimaAtu, "
                           "PropostaAtuacao, AtoLegalComissaoPG, Parecer "
                           "FROM DILIGENCIACREDENCIAMENTO"));
    ASSERT_EQ(r.size(), 1);
    // Dates only; the time of the insert is the server's.
    EXPECT_EQ(r.dateTime(0, QStringLiteral("DataInicioCredenciamento")),
              QDateTime(QDate(2008, 1, 1), QTime(0, 0)));
    EXPECT_EQ(r.dateTime(0, QStringLiteral("DataFimCredenciamento")),
              QDateTime(QDate(2012, 12, 31), QTime(0, 0)));
    EXPECT_EQ(r.dateTime(0, QStringLiteral("DataUltimaAtuSolicitacao")),
              QDateTime(QDate(2007, 11, 20), QTime(0, 0)));
    // Compared to the second, which works only because SetUp fixed the clock.
    EXPECT_EQ(r.dateTime(0, QStringLiteral("DataHoraUltimaAtu")), kAgora);
    // The request now says 78; 77 is the value it had when the turn was inserted.
    EXPECT_EQ(r.integer(0, QStringLiteral("CodCurso")), 77);
    EXPECT_TRUE(r.value(0, QStringLiteral("CodEscopoCredenc")).isNull());
    // 1002 comes from the request row, while the next check expects 1001, the user who inserted
    // the turn.
    EXPECT_EQ(r.integer(0, QStringLiteral("UsuarioUltimaAtuSolicitacao")), 1002);
    EXPECT_EQ(r.integer(0, QStringLiteral("UsuarioUltimaAtu")), kUsuario);
    // An empty proposal is stored as no proposal.
    EXPECT_TRUE(r.value(0, QStringLiteral("PropostaAtuacao")).isNull());
    EXPECT_TRUE(r.value(0, QStringLiteral("AtoLegalComissaoPG")).isNull());
    EXPECT_EQ(r.text(0, QStringLiteral("Parecer")), texto);
}

TEST_F(DiligenciaTest, OpenStatementsJoinTheNewTurnAndEveryStatementCloses)
{
    // Two turns come before the statements for a reason: statements added earlier would already
    // have been joined to one of them, and the new number 3 differs from the 1 held by reviewer
    // 3001.
    ASSERT_EQ(insere(Turno::Camara), 1);
    ASSERT_EQ(insere(Turno::Programa), 2);
    manifesto(3001, 1);
    // A null that still has the type int, standing for a statement without a turn.
    manifesto(3002, QVariant(QMetaType::fromType<int>()));
    manifesto(3003, QVariant(QMetaType::fromType<int>()));

    // Inserting the turn is itself what joins the statements; no separate call is made.
    ASSERT_EQ(insere(Turno::Camara), 3);
    const QString turnos =
        QStringLiteral("SELECT CodPessoaParecerista, NrSeqDiligenciaCredenciamento FROM "
                       "MANIFESTOPARECERISTACREDENC ORDER BY CodPessoaParecerista");
    const db::RowSet ligados = db::select(db, turnos);
    ASSERT_EQ(ligados.size(), 3);
    // Reviewer 3001 is also open but already has a turn, so it keeps 1 and is not moved to 3.
    EXPECT_EQ(ligados.integer(0, QStringLiteral("NrSeqDiligenciaCredenciamento")), 1);
    EXPECT_EQ(ligados.integer(1, QStringLiteral("NrSeqDiligenciaCredenciamento")), 3);
    EXPECT_EQ(ligados.integer(2, QStringLiteral("NrSeqDiligenciaCredenciamento")), 3);

    // Another request's statement is not touched.
    db::exec(db, QStringLiteral("INSERT INTO MANIFESTOPARECERISTACREDENC (CodSolCredenciamento, "
                                "CodPessoaParecerista, IndicadorParecerFechado) VALUES (99, "
                                "3004, 'N')"));
    // Closes by request and not by turn: the statement of turn 1 and those of turn 3 are all
    // expected to end as 'S'.
    credenciamento::FechaManifestos(db, kPedido, kUsuario);
    const db::RowSet fechados =
        db::select(db, QStringLiteral("SELECT CodSolCredenciamento, IndicadorParecerFechado, "
                                      "UsuarioUltimaAtu, DataHoraUltimaAtu FROM "
                                      "MANIFESTOPARECERISTACREDENC ORDER BY CodPessoaParecerista"));
    ASSERT_EQ(fechados.size(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fechados.text(i, QStringLiteral("IndicadorParecerFechado")), QStringLiteral("S"));
        EXPECT_EQ(fechados.integer(i, QStringLiteral("UsuarioUltimaAtu")), kUsuario);
        EXPECT_EQ(fechados.dateTime(i, QStringLiteral("DataHoraUltimaAtu")), kAgora);
    }
    // Sorting by reviewer puts 3004, the statement of request 99, at index 3, after the three
    // closed ones.
    EXPECT_EQ(fechados.text(3, QStringLiteral("IndicadorParecerFechado")), QStringLiteral("N"));
}

TEST_F(DiligenciaTest, OnlyTheAttachmentsOfTheRequestDateAreListedUnderTheTurn)
{
    const struct
    {
        // Number 1 exists under both dates, so a copy that matched on number alone would pick up
        // antigo.pdf. Number 3 is missing, to show that numbers are carried over and not counted
        // afresh.
        QDate data;
        int nrSeq;
        const char* original;
    } anexos[] = {
        {kPrimeiraData, 1, "antigo.pdf"},
        {kDataPedido, 1, "curriculo.pdf"},
        {kDataPedido, 2, "Plano de Trabalho.docx"},
        {kDataPedido, 4, "leiame"},
    };
    // The stored name depends only on the number, so both attachments numbered 1 become
    // Anexo-41-1. Only the original name tells them apart.
    for (const auto& a : anexos)
        db::exec(db,
                 QStringLiteral("INSERT INTO ANEXOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                                "DataSolicitacao, NrSeq, DenominacaoAnexo, NomeArquivoOriginal, "
                                "NomeArquivoDocumento, DiretorioArquivoDocumento, "
                                "EnderecoIPArquivoDocumento) VALUES (:S, :D, :N, 'Documento', "
                                ":O, :A, 'Teste/', '10.0.0.5')"),
                 {{QStringLiteral("S"), kPedido},
                  {QStringLiteral("D"), QDateTime(a.data, QTime(0, 0))},
                  {QStringLiteral("N"), a.nrSeq},
                  {QStringLiteral("O"), QString::fromUtf8(a.original)},
                  {QStringLiteral("A"), QStringLiteral("Anexo-41-%1").arg(a.nrSeq)}});

    // The turn must exist first, since its number is what the copied rows are filed under.
    const int turno = insere(Turno::Camara);
    credenciamento::CopiaAnexosDiligencia(db, kPedido, QDateTime(kDataPedido, QTime(0, 0)), turno);
    const db::RowSet r = db::select(
        db, QStringLiteral("SELECT NrSeqDiligenciaCredenciamento, NrSeqDiligenciaAnexoSolCredenc, "
                           "DataSolicitacao, NrSeqAnexoSolCredenciamento, NomeArquivoOriginal, "
                           "NomeArquivoDocumento, DiretorioArquivoDocumento, "
                           "EnderecoIPArquivoDocumento, DenominacaoAnexo FROM "
                           "DILIGENCIAANEXOSOLCREDENCIAMEN ORDER BY "
                           "NrSeqDiligenciaAnexoSolCredenc"));
    ASSERT_EQ(r.size(), 3);
    const char* const originais[] = {"curriculo.pdf", "Plano de Trabalho.docx", "leiame"};
    // The last attachment stays 4, both as its number in the list and as its reference to the
    // source row.
    const int numeros[] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.integer(i, QStringLiteral("NrSeqDiligenciaCredenciamento")), turno);
        EXPECT_EQ(r.integer(i, QStringLiteral("NrSeqDiligenciaAnexoSolCredenc")), numeros[i]);
        EXPECT_EQ(r.integer(i, QStringLiteral("NrSeqAnexoSolCredenciamento")), numeros[i]);
        EXPECT_EQ(r.dateTime(i, QStringLiteral("DataSolicitacao")),
                  QDateTime(kDataPedido, QTime(0, 0)));
        EXPECT_EQ(r.text(i, QStringLiteral("NomeArquivoOriginal")),
                  QString::fromUtf8(originais[i]));
        EXPECT_EQ(r.text(i, QStringLiteral("NomeArquivoDocumento")),
                  QStringLiteral("Anexo-41-%1").arg(numeros[i]));
        EXPECT_EQ(r.text(i, QStringLiteral("DiretorioArquivoDocumento")), QStringLiteral("Teste/"));
        EXPECT_EQ(r.text(i, QStringLiteral("EnderecoIPArquivoDocumento")),
                  QStringLiteral("10.0.0.5"));
    }

    // A date without attachments lists none.
    const int outro = insere(Turno::Programa);
    credenciamento::CopiaAnexosDiligencia(db, kPedido, QDateTime(QDate(2007, 11, 23), QTime(0, 0)),
                                          outro);
    // Counted for this turn alone, because the three rows of the first turn are still in the
    // table.
    EXPECT_EQ(db::selectValue(db,
                              QStringLiteral("SELECT COUNT(*) FROM "
                                             "DILIGENCIAANEXOSOLCREDENCIAMEN WHERE "
                                             "NrSeqDiligenciaCredenciamento = :N"),
                              {{QStringLiteral("N"), outro}})
                  .toInt(),
              0);
}

TEST_F(DiligenciaTest, AFailedSaveLeavesNoTurnNoListNoClosedStatement)
{
    // Without a turn, so that the insert inside the save joins it and there is a change to undo.
    manifesto(3001, QVariant(QMetaType::fromType<int>()));
    db::exec(db,
             QStringLiteral("INSERT INTO ANEXOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                            "DataSolicitacao, NrSeq) VALUES (:S, :D, 1)"),
             {{QStringLiteral("S"), kPedido},
              {QStringLiteral("D"), QDateTime(kDataPedido, QTime(0, 0))}});
    // The exception comes after all three steps have run, so each has had its chance to write.
    // db::save must both undo that work and let the same exception reach the caller.
    EXPECT_THROW(db::save(db,
                          [&] {
                              const int turno = insere(Turno::Camara);
                              credenciamento::CopiaAnexosDiligencia(
                                  db, kPedido, QDateTime(kDataPedido, QTime(0, 0)), turno);
                              credenciamento::FechaManifestos(db, kPedido, kUsuario);
                              throw std::runtime_error("falha depois dos passos");
                          }),
                 std::runtime_error);
    // Table names cannot be bound as query parameters, so they are put into the text; they come
    // from this fixed list.
    for (const char* tabela : {"DILIGENCIACREDENCIAMENTO", "DILIGENCIAANEXOSOLCREDENCIAMEN"})
        EXPECT_EQ(db::selectValue(
                      db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela)))
                      .toInt(),
                  0)
            << tabela;
    // The statement was there before the save, so it must survive with its old values: no turn and
    // still 'N'.
    const db::RowSet m = db::select(db, QStringLiteral("SELECT NrSeqDiligenciaCredenciamento, "
                                                       "IndicadorParecerFechado FROM "
                                                       "MANIFESTOPARECERISTACREDENC"));
    EXPECT_TRUE(m.value(0, 0).isNull());
    EXPECT_EQ(m.text(0, QStringLiteral("IndicadorParecerFechado")), QStringLiteral("N"));
}

} // namespace
