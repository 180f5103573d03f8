/*
 * Runs saves that queue an e-mail notice against a test database and a loopback SMTP sink, then
 * reads back what the sink received. The fixture creates two organs with addresses and requests 41
 * and 42, and makes the current server equal to the configured production entry. Its save helper
 * updates a request and queues the notice inside one transaction, so the tests can tell what left
 * before the commit from what left after it. Configuration and current server are global state,
 * set before each save and restored at tear-down. The last test skips the fixture and checks the
 * mail function alone.
 */
#include "credenciamento/avisocredenciamento.h"
#include "frame/sessao.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"
#include "platform/util/seam.h"
#include "platform/util/validationerror.h"
#include "tests/support/construtores.h"
#include "tests/support/seamfakes.h"
#include "tests/support/smtpsink.h"
#include "tests/support/testdatabase.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

using credenciamento::TipoAviso;

// The same value goes into the current server and into the configuration. While the two match,
// notices use the organs' own addresses; with any other entry, such as "teste" below, the two test
// addresses replace them.
const QString kProducao = QStringLiteral("producao");
const QString kCamara = QStringLiteral("cpg@qorva.edu.br");
const QString kPrograma = QStringLiteral("ppgfisica@qorva.edu.br");
const QString kRemetenteTeste = QStringLiteral("trelmo.teste@qorva.edu.br");
const QString kDestinatarioTeste = QStringLiteral("secretaria.teste@qorva.edu.br");

class AvisoTest : public testsupport::DatabaseTest
{
protected:
    // The base set-up comes first because every insert here needs its open database. The organs
    // come before their addresses, since emailDoOrgao is an UPDATE and would touch nothing without
    // the rows.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        testsupport::insere(
            db, testsupport::Unidade{.codigo = 1340,
                                     .nome = QStringLiteral("Câmara de Pós-Graduação")});
        testsupport::insere(
            db, testsupport::Unidade{.codigo = 200, .nome = QStringLiteral("Programa de Física")});
        emailDoOrgao(1340, kCamara);
        emailDoOrgao(200, kPrograma);
        // Two requests let a test tell one save's notice from the next one's, and let the saved
        // rows be counted up to two.
        for (int pedido : {41, 42})
            db::exec(db,
                     QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO "
                                    "(CodSolCredenciamento, CodPessoa, CodOrgao) VALUES (:S, "
                                    "1010, 200)"),
                     {{QStringLiteral("S"), pedido}});
        // The current server is a global reached by reference, so the old value is kept here and
        // put back in TearDown; otherwise later tests would run as production.
        servidorAnterior = frame::ServidorAtual();
        frame::ServidorAtual() = kProducao;
    }
    void TearDown() override
    {
        frame::ServidorAtual() = servidorAnterior;
        // The settings point at a sink that was local to the test body and is gone by now, so they
        // are cleared before another test can use them.
        credenciamento::ConfiguraAvisos({});
        DatabaseTest::TearDown();
    }

    // The address is a QVariant so that a test can store SQL NULL as well as text.
    void emailDoOrgao(int orgao, const QVariant& email)
    {
        db::exec(db, QStringLiteral("UPDATE ADMINI.ORGAO SET EMail = :E WHERE CodOrgao = :O"),
                 {{QStringLiteral("E"), email}, {QStringLiteral("O"), orgao}});
    }

    // Must run after the sink has started, because its settings describe that running sink. A test
    // picks its own time limit through the settings it passes.
    void configura(const net::EmailSettings& correio)
    {
        credenciamento::ConfiguraAvisos({correio, kProducao, kRemetenteTeste, kDestinatarioTeste});
    }

    // The sample that the expected bodies are written from: state 8 reads "indeferida", and
    // QDate(2024, 5, 2) is printed as 02/05/2024. Tests change only the request number or the
    // state.
    static credenciamento::DadosAviso recredenciamentoIndeferido(int pedido = 41)
    {
        credenciamento::DadosAviso d;
        d.codSolCredenciamento = pedido;
        d.codOrgao = 200;
        d.nomeDocente = QStringLiteral("Helena Barros");
        d.situacao = 8;
        d.dataSolicitacao = QDate(2024, 5, 2);
        d.vinculo = QStringLiteral("Permanente");
        d.dataInicio = QDate(2024, 6, 1);
        d.dataFim = QDate(2028, 5, 31);
        d.escopo = QStringLiteral("Grupo de Níveis - Mestrado");
        // The line break inside the text matters: in the body only the first line gets the
        // three-space indent, and the second starts at the margin.
        d.textoComplementar = QStringLiteral("Produção abaixo do exigido.\nReapresentar em 2025.");
        return d;
    }

    // A save as a verdict window runs it: a statement, then the notice.
    void salva(credenciamento::FilaAvisos& fila, TipoAviso tipo,
               const credenciamento::DadosAviso& dados, bool falha = false)
    {
        // SalvaEAvisa surrounds the whole transaction, so it can deliver the queue once db::save
        // has returned. When the save throws, the exception passes through to the caller.
        credenciamento::SalvaEAvisa(fila, [&] {
            db::save(db, [&] {
                db::exec(db,
                         QStringLiteral("UPDATE SOLICITACAOCREDENCIAMENTO SET UsuarioUltimaAtu = "
                                        "1001 WHERE CodSolCredenciamento = :S"),
                         {{QStringLiteral("S"), dados.codSolCredenciamento}});
                credenciamento::EnviaAvisoCredenciamento(fila, tipo, dados);
                // Read while the transaction is still open. Without a sink set the count is simply
                // 0, so it proves something only in a test that assigned the pointer first.
                enviadasDuranteASalva = sink ? sink->mensagens().size() : 0;
                // Thrown after the notice is queued, so the rollback has both a row change and a
                // waiting notice to undo.
                if (falha)
                    throw util::ValidationError(QStringLiteral("Falha depois do aviso"));
            });
        });
    }

    // Counts requests, not saves: salva marks a row with user 1001, and saving the same request
    // twice still gives 1. The fixture's inserts leave that column out, so the count starts at 0.
    int gravados()
    {
        return db::selectValue(db, QStringLiteral("SELECT COUNT(*) FROM "
                                                  "SOLICITACAOCREDENCIAMENTO WHERE "
                                                  "UsuarioUltimaAtu = 1001"))
            .toInt();
    }

    // Line ends are reduced to LF before splitting, and blank lines stay as empty entries, so the
    // layout can be compared line by line.
    static QStringList linhas(const QString& corpo)
    {
        QString c = corpo;
        c.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return c.split(QLatin1Char('\n'));
    }

    QString servidorAnterior;
    // Not owned; it points at a sink on the test's stack and is valid only while that test body
    // runs.
    testsupport::LoopbackSmtpSink* sink = nullptr;
    // Starts at -1 so that a save whose body never ran cannot pass for one that sent 0 messages.
    qsizetype enviadasDuranteASalva = -1;
};

// Follows one notice through all its layers: the moment it leaves, the SMTP envelope, the headers,
// the raw encoding and the complete body.
TEST_F(AvisoTest, ARefusedRecredentialingGoesFromTheChamberToProgramAndChamberAfterTheCommit)
{
    testsupport::LoopbackSmtpSink s;
    ASSERT_TRUE(s.started());
    // Has to be set before salva, which reads the pointer in the middle of the transaction.
    sink = &s;
    configura(s.settings());
    credenciamento::FilaAvisos fila(db);
    salva(fila, TipoAviso::ParecerCredenciamento, recredenciamentoIndeferido());

    EXPECT_EQ(enviadasDuranteASalva, 0) << "the notice left before the commit";
    EXPECT_EQ(gravados(), 1);
    const auto mensagens = s.mensagens();
    ASSERT_EQ(mensagens.size(), 1);
    const testsupport::MensagemRecebida& m = mensagens.first();
    // The envelope sender and recipients are checked apart from the From and To headers, since
    // SMTP carries them separately and one could be right while the other is wrong.
    EXPECT_EQ(m.remetente, kCamara);
    EXPECT_EQ(m.destinatarios, (QStringList{kPrograma, kCamara}));
    EXPECT_EQ(m.cabecalho(QStringLiteral("From")), QStringList{kCamara});
    EXPECT_EQ(m.cabecalho(QStringLiteral("To")),
              QStringList{kPrograma + QStringLiteral(", ") + kCamara});
    EXPECT_EQ(m.assunto, QStringLiteral("Solicitação Credenciamento"));
    // The subject above is compared decoded; this looks at the raw text, where the accents must
    // travel as a Base64 encoded word. The leading CR LF ties the match to the start of a header
    // line.
    EXPECT_TRUE(m.bruta.contains(QStringLiteral("\r\nSubject: =?UTF-8?B?")));
    const QStringList data = m.cabecalho(QStringLiteral("Date"));
    ASSERT_EQ(data.size(), 1);
    EXPECT_TRUE(QDateTime::fromString(data.first(), Qt::RFC2822Date).isValid())
        << data.first().toStdString();
    EXPECT_TRUE(
        m.bruta.contains(QStringLiteral("\r\nContent-Type: text/plain; charset=UTF-8\r\n")));
    // The whole body is compared, so trailing spaces, blank lines and the absence of extra lines
    // at the end all count.
    EXPECT_EQ(linhas(m.corpo),
              (QStringList{
                  QStringLiteral("A Solicitação de Credenciamento 41 de Helena Barros foi "
                                 "indeferida. "),
                  QString(),
                  QStringLiteral("Dados do Credenciamento: "),
                  QStringLiteral("   Data de Solicitação: 02/05/2024"),
                  QStringLiteral("   Vínculo com o Programa: Permanente"),
                  QStringLiteral("   Data de Início: 01/06/2024    Data de Fim: 31/05/2028"),
                  QStringLiteral("   Escopo: Grupo de Níveis - Mestrado"),
                  QString(),
                  QStringLiteral("Texto Complementar: "),
                  QStringLiteral("   Produção abaixo do exigido."),
                  QStringLiteral("Reapresentar em 2025."),
              }));
}

TEST_F(AvisoTest, EachKindHasItsWordingAndTheTestEntryItsOwnAddresses)
{
    testsupport::LoopbackSmtpSink s;
    ASSERT_TRUE(s.started());
    configura(s.settings());
    // A verdict goes from the Chamber to the Program and the Chamber; an answer goes from the
    // Program to the Chamber alone. The last row uses the "teste" entry, which swaps both
    // addresses and adds a line to the body.
    const struct
    {
        const char* entrada;
        TipoAviso tipo;
        int situacao;
        QString remetente;
        QStringList destinatarios;
        const char* assunto;
        // Only the opening lines are listed; an empty string here demands a blank line at that
        // place.
        QStringList inicio;
    } casos[] = {
        {"producao",
         TipoAviso::ParecerDescredenciamento,
         12,
         kCamara,
         {kPrograma, kCamara},
         "Solicitação Credenciamento",
         {QStringLiteral("A Solicitação de Descredenciamento 41 de Helena Barros foi aprovada. "),
          QString(), QStringLiteral("Dados do Descredenciamento: ")}},
        {"producao",
         TipoAviso::RespostaCredenciamento,
         7,
         kPrograma,
         {kCamara},
         "Solicitação de Credenciamento em Diligência",
         {QStringLiteral("O Programa respondeu à Solicitação de Credenciamento em Diligência de "
                         "Helena Barros.")}},
        {"producao",
         TipoAviso::ParecerCredenciamento,
         9,
         kCamara,
         {kPrograma, kCamara},
         "Solicitação Credenciamento",
         {QStringLiteral("A Solicitação de Credenciamento 41 de Helena Barros foi cancelada. "),
          QString()}},
        {"producao",
         TipoAviso::RespostaDescredenciamento,
         13,
         kPrograma,
         {kCamara},
         "Solicitação de Descredenciamento em Diligência",
         {QStringLiteral("O Programa respondeu à Solicitação de Descredenciamento em Diligência "
                         "de Helena Barros.")}},
        {"teste",
         TipoAviso::ParecerCredenciamento,
         3,
         kRemetenteTeste,
         {kDestinatarioTeste},
         "Solicitação Credenciamento",
         {QStringLiteral("A Solicitação de Credenciamento 41 de Helena Barros recebeu "
                         "diligência. "),
          QStringLiteral("Acesse o sistema TRELMO!"), QString()}},
    };
    // The sink lives through all the cases and keeps every message, so the n-th case must bring
    // the total to n and its message is the last one.
    qsizetype n = 0;
    for (const auto& c : casos) {
        frame::ServidorAtual() = QLatin1String(c.entrada);
        credenciamento::DadosAviso d = recredenciamentoIndeferido();
        d.situacao = c.situacao;
        credenciamento::FilaAvisos fila(db);
        salva(fila, c.tipo, d);
        const auto mensagens = s.mensagens();
        ASSERT_EQ(mensagens.size(), ++n) << c.assunto;
        const testsupport::MensagemRecebida& m = mensagens.last();
        EXPECT_EQ(m.remetente, c.remetente) << n;
        EXPECT_EQ(m.destinatarios, c.destinatarios) << n;
        EXPECT_EQ(m.assunto, QString::fromUtf8(c.assunto)) << n;
        EXPECT_EQ(linhas(m.corpo).mid(0, c.inicio.size()), c.inicio) << n;
    }
}

// Both saves share one queue on purpose: a notice left over from the failed save would show up
// when the second one delivers.
TEST_F(AvisoTest, ARolledBackSaveSendsNothingAndItsNoticeDoesNotLeaveWithTheNext)
{
    testsupport::LoopbackSmtpSink s;
    ASSERT_TRUE(s.started());
    configura(s.settings());
    credenciamento::FilaAvisos fila(db);
    EXPECT_THROW(
        salva(fila, TipoAviso::ParecerCredenciamento, recredenciamentoIndeferido(41), true),
        util::ValidationError);
    EXPECT_EQ(gravados(), 0);
    EXPECT_TRUE(s.mensagens().isEmpty());

    salva(fila, TipoAviso::ParecerCredenciamento, recredenciamentoIndeferido(42));
    const auto mensagens = s.mensagens();
    // One message, and it names request 42. Had the notice for 41 survived the rollback, there
    // would be two.
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens.first().corpo.startsWith(
        QStringLiteral("A Solicitação de Credenciamento 42 de")));
}

// Here salva's own db::save runs inside an outer one, so its end is not yet the commit. The notice
// stays pending, and the caller must call Envia after its own transaction closes.
TEST_F(AvisoTest, ASaveInsideACallersTransactionSendsOnlyOnceTheCallerCommitted)
{
    testsupport::LoopbackSmtpSink s;
    ASSERT_TRUE(s.started());
    configura(s.settings());
    credenciamento::FilaAvisos fila(db);
    db::save(db, [&] {
        salva(fila, TipoAviso::ParecerCredenciamento, recredenciamentoIndeferido());
        EXPECT_TRUE(s.mensagens().isEmpty());
        EXPECT_EQ(fila.Pendentes(), 1);
    });
    fila.Envia();
    EXPECT_EQ(s.mensagens().size(), 1);
}

TEST_F(AvisoTest, AnAddressWithALineBreakAddsNoHeaderAndAnEmptyOneNoRecipient)
{
    testsupport::LoopbackSmtpSink s;
    ASSERT_TRUE(s.started());
    configura(s.settings());
    // The stored address carries a second header line after its CR LF. The envelope expected below
    // holds only the part before the break.
    emailDoOrgao(200, kPrograma + QStringLiteral("\r\nBcc: intruso@exemplo.com"));
    credenciamento::FilaAvisos fila(db);
    salva(fila, TipoAviso::ParecerCredenciamento, recredenciamentoIndeferido());
    // A null QVariant of string type stores SQL NULL, which leaves the Chamber as the only
    // recipient.
    emailDoOrgao(200, QVariant(QMetaType::fromType<QString>()));
    salva(fila, TipoAviso::ParecerCredenciamento, recredenciamentoIndeferido());

    const auto mensagens = s.mensagens();
    ASSERT_EQ(mensagens.size(), 2);
    // The complete header list in order. Comparing for equality catches an added, missing or moved
    // header, not just the Bcc tried here.
    const QStringList nomes = {
        QStringLiteral("From"),         QStringLiteral("To"),
        QStringLiteral("Date"),         QStringLiteral("Subject"),
        QStringLiteral("X-Mailer"),     QStringLiteral("MIME-Version"),
        QStringLiteral("Content-Type"), QStringLiteral("Content-Transfer-Encoding")};
    for (const auto& m : mensagens) {
        QStringList recebidos;
        for (const QStringList& c : m.cabecalhos)
            recebidos << c.value(0);
        EXPECT_EQ(recebidos, nomes);
        EXPECT_FALSE(m.bruta.contains(QStringLiteral("intruso")));
    }
    EXPECT_EQ(mensagens[0].destinatarios, (QStringList{kPrograma, kCamara}));
    EXPECT_EQ(mensagens[1].destinatarios, QStringList{kCamara});
    EXPECT_EQ(mensagens[1].cabecalho(QStringLiteral("To")), QStringList{kCamara});
}

TEST_F(AvisoTest, AFailedDeliveryIsAWarningAfterTheCommitAndASilentServerIsWaitedForBriefly)
{
    // Each mode of the sink fails differently: one refuses the message with code 554, the other
    // never answers. The reason is a fragment looked for inside the warning.
    const struct
    {
        const char* modo;
        const char* motivo;
    } casos[] = {
        {"recusa", "recusou a mensagem (554"},
        {"mudo", "não respondeu em 2 segundos"},
    };
    int pedido = 41;
    for (const auto& c : casos) {
        testsupport::LoopbackSmtpSink s(QLatin1String(c.modo));
        ASSERT_TRUE(s.started()) << c.modo;
        // The limit of 2 seconds is the same number the "mudo" case expects to read in the
        // warning.
        configura(s.settings(2));
        util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> mensagens;
        credenciamento::FilaAvisos fila(db);
        QElapsedTimer relogio;
        relogio.start();
        // reportErrors gives false even though the data was committed; the warning text is what
        // tells the user that the save stood.
        EXPECT_FALSE(ui::reportErrors([&] {
            salva(fila, TipoAviso::ParecerCredenciamento, recredenciamentoIndeferido(pedido));
        }));
        // A loose ceiling in milliseconds, well above the 2-second limit, so a slow machine passes
        // but an unbounded wait does not.
        EXPECT_LT(relogio.elapsed(), 10000) << c.modo;
        // Rows from earlier turns stay committed: request 41 gives 1, then request 42 gives 2.
        EXPECT_EQ(gravados(), pedido - 40) << c.modo << ": the save did not stay";
        ASSERT_EQ(mensagens->shown().size(), 1) << c.modo;
        EXPECT_EQ(mensagens->shown().first().kind, ui::MessageKind::Warning);
        const QString texto = mensagens->shown().first().text;
        EXPECT_TRUE(texto.startsWith(
            QStringLiteral("Os dados foram gravados, mas o aviso por e-mail não foi enviado: ")))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.motivo))) << texto.toStdString();
        // A notice that failed is dropped from the queue, so a later save does not try it again.
        EXPECT_EQ(fila.Pendentes(), 0);
        ++pedido;
    }
}

TEST(Email, ALongSubjectAndBodyInAnyScriptArriveAsWritten)
{
    testsupport::LoopbackSmtpSink s;
    ASSERT_TRUE(s.started());
    // Long enough to need folding, and the emoji takes four bytes in UTF-8, so a split in the
    // middle of a character would come back damaged.
    const QString assunto =
        QStringLiteral("Solicitação de Credenciamento em Diligência — ação necessária até "
                       "sexta-feira: revisão do currículo e 📎 anexos");
    // A line holding a single dot ends the message in SMTP, so the last line arrives only if the
    // sender escapes it.
    const QStringList corpo = {QStringLiteral("Atenção, coordenação:"), QString(),
                               QStringLiteral("   . linha com ponto e acentuação: ãõçé"),
                               QStringLiteral(".")};
    // The recipient list opens with an empty entry and stray spaces; both must vanish, leaving the
    // Program alone in the envelope.
    net::EnviaEmail(s.settings(), kCamara, QStringLiteral(" , ") + kPrograma, assunto, corpo);
    const auto mensagens = s.mensagens();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens.first().assunto, assunto);
    QString recebido = mensagens.first().corpo;
    recebido.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(recebido.split(QLatin1Char('\n')).mid(0, corpo.size()), corpo);
    EXPECT_EQ(mensagens.first().destinatarios, QStringList{kPrograma});
    // Every line of the header stays within the limit of the standard.
    for (const QString& linha : mensagens.first().bruta.split(QStringLiteral("\r\n")))
        EXPECT_LE(linha.size(), 78) << linha.toStdString();
}

} // namespace
