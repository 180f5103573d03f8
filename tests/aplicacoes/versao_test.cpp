/*
 * Follows a program version from the publishing dialog, through the two ADMINI tables, to the
 * login of an older station that starts the new installer. A test that loads an installer first
 * writes the signature it needs beside the file, opens the dialog on the test database, queues the
 * answers to the file dialog and the question, and clicks. The answers have to be queued before
 * the click, since the fakes give them while the click is still running. publicado() reads the
 * tables back as one string, so a refused publication shows as a string equal to the one taken
 * before.
 */
#include "frame/formlogin.h"
#include "frame/sessao.h"
#include "platform/db/connection.h"
#include "platform/db/sql.h"
#include "platform/ui/widgets.h"
#include "platform/util/product.h"
#include "platform/util/seam.h"
#include "platform/util/signature.h"
#include "seguranca/formsegversao.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/seamfakes.h"
#include "tests/support/securityfixture.h"
#include "tests/support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The release time is later compared with this value for equality, which works because the clock
// is fixed to it.
const QDateTime kAgora(QDate(2026, 6, 1), QTime(10, 30));
const QString kSistema = QLatin1String(util::kSystemCode);
const QByteArray kInstalador = QByteArrayLiteral("#!/bin/sh\necho nova versao\n");

// Holds the key pair, the files and the fakes the tests share. Members are built before SetUp()
// and destroyed after TearDown(), so the fixed clock and the recording services are in place
// during both.
class VersaoTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        testsupport::SecurityFixture fx(db);
        fx.units();
        fx.group(1, QStringLiteral("Gerência"));
        // pg0032 is registered here and again below under 'outrosis', so an update that matched on
        // cd_aplicacao alone would change both rows and show in publicado().
        for (const char* app : {"gerencia", "pg0032", "pg0034"})
            fx.application(QLatin1String(app));
        // Another system's application shares the table and keeps its versions.
        db::exec(db, QStringLiteral("INSERT INTO ADMINI.aplicacao (cd_sistema, cd_aplicacao, "
                                    "ds_aplicacao, nr_versao_minima, nr_versao_atual) VALUES "
                                    "('outrosis', 'pg0032', 'Outra', '001000', '001000')"));
        fx.right(1, QStringLiteral("gerencia"), QStringLiteral("SSSS"));
        fx.person(100, QStringLiteral("Ana Administradora"));
        fx.profile(100, 1);
        fx.scope(100, 1, 1, QStringLiteral("H"));
        // The version published so far. A publication without an installer must leave this row as
        // it is, down to the program bytes.
        db::exec(db,
                 QStringLiteral("INSERT INTO ADMINI.sistemaversao (cd_sistema, "
                                "nr_versao_atual, MotivoAtualizacao, ResponsavelAtualizacao, "
                                "ProgramaExecutavel) VALUES (:S, '003090', 'Versão anterior', "
                                "'outro', :P)"),
                 {{QStringLiteral("S"), kSistema}, {QStringLiteral("P"), QByteArray("antigo")}});

        chave = home.filePath(QStringLiteral("editor.pub"));
        instalador = home.filePath(QStringLiteral("SetupTrelmo.exe"));
        // The pair is new for each test. The dialog and the login get the path of the public half,
        // stored as hex text; the secret half stays in memory for assina().
        chaves = util::makeSigningKeys();
        QFile k(chave);
        ASSERT_TRUE(k.open(QIODevice::WriteOnly));
        k.write(chaves.publicKey.toHex());
        // Closed here so that the buffered key is in the file before a dialog reads it.
        k.close();
        escreve(instalador, kInstalador);
    }

    void TearDown() override
    {
        // The login opens the program's two connections.
        db::closeConnection(QLatin1String(frame::kConexaoAdmini));
        db::closeConnection(QLatin1String(frame::kConexaoPrincipal));
        DatabaseTest::TearDown();
    }

    // Returns void because gtest's ASSERT macros can only leave a void function. A failed open
    // marks the test as failed but returns just to the caller, which goes on. WriteOnly truncates,
    // so writing to the same path again replaces the earlier content.
    static void escreve(const QString& caminho, const QByteArray& bytes)
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The publisher's signature of the installer for a version, beside it.
    void assina(const QByteArray& bytes, const QString& versao, const QByteArray& segredo)
    {
        // The signed message is built from system code, version and file bytes, so a signature
        // made for one combination does not match another. The version goes in as six digits
        // ("003100"), without the dot the dialog shows.
        escreve(
            instalador + QStringLiteral(".sig"),
            util::signDetached(util::installerMessage(kSistema, versao, bytes), segredo).toHex());
    }

    // What the publication tables hold, as one line.
    QString publicado()
    {
        // Rows are joined with '|', applications first and ordered by system and code, so two
        // calls compare equal when nothing changed. The arg() with several values fills the places
        // in one pass, so a "%1" inside a stored reason would stay as it is.
        QStringList partes;
        const db::RowSet v =
            db::select(db, QStringLiteral("SELECT cd_sistema, cd_aplicacao, nr_versao_minima, "
                                          "nr_versao_atual FROM ADMINI.aplicacao ORDER BY 1, 2"));
        for (int r = 0; r < v.size(); ++r)
            partes << QStringLiteral("%1/%2 %3 %4")
                          .arg(v.value(r, 0).toString(), v.value(r, 1).toString(),
                               v.value(r, 2).toString(), v.value(r, 3).toString());
        const db::RowSet s =
            db::select(db, QStringLiteral("SELECT nr_versao_atual, MotivoAtualizacao, "
                                          "ResponsavelAtualizacao, ProgramaExecutavel FROM "
                                          "ADMINI.sistemaversao"));
        for (int r = 0; r < s.size(); ++r)
            partes << QStringLiteral("%1 %2 %3 %4")
                          .arg(s.value(r, 0).toString(), s.value(r, 1).toString(),
                               s.value(r, 2).toString(),
                               QString::fromUtf8(s.value(r, 3).toByteArray()));
        return partes.join(QLatin1Char('|'));
    }

    // Opened with show() and not exec(), so control comes back at once and the test clicks the
    // buttons itself. The caller owns the dialog and can still read result() after it has closed.
    std::unique_ptr<seguranca::TFormSegVersao> abre(const QString& chavePublica)
    {
        auto d = std::make_unique<seguranca::TFormSegVersao>(db, chavePublica,
                                                             QStringLiteral("ana.adm"));
        d->show();
        return d;
    }

    static QLineEdit* edit(QDialog& d, const char* nome)
    {
        return ui::requireChild<QLineEdit>(d, QLatin1String(nome));
    }
    static void clica(QDialog& d, const char* nome)
    {
        ui::requireChild<QPushButton>(d, QLatin1String(nome))->click();
    }

    // Deleted with its files when the fixture is destroyed, so keys, signatures and installers do
    // not outlast their test.
    QTemporaryDir home;
    QString chave;
    QString instalador;
    util::SigningKeys chaves;
    util::ScopedSeam<db::Clock, testsupport::FixedClock> clock{kAgora};
    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> messages;
    util::ScopedSeam<ui::FileDialogProvider, ui::ScriptedFileDialogProvider> arquivos;
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogs;
    util::ScopedSeam<ui::ProgramEnd, ui::RecordingProgramEnd> end;
    util::ScopedSeam<ui::ProcessLauncher, ui::RecordingProcessLauncher> launcher;
};

// Without an installer only nr_versao_atual of this system's applications moves: 003.100 as typed
// is stored as 003100, while nr_versao_minima stays 003090 and the sistemaversao row keeps its
// version, reason, author and program.
TEST_F(VersaoTest, PublishingVersionsAlone)
{
    const QString antes = publicado();
    const struct
    {
        const char* atual;
        QMessageBox::StandardButton resposta; // NoButton: no question expected
        // Compared with Accepted below. Answering "No" also ends the dialog as Accepted, so that
        // result does not mean that something was published.
        bool fecha;
        const char* depois; // null: nothing changes
    } casos[] = {
        // An incomplete version is refused and the dialog stays.
        {"003.1", QMessageBox::NoButton, false, nullptr},
        {"", QMessageBox::NoButton, false, nullptr},
        // "No" closes without changes.
        {"003.100", QMessageBox::No, true, nullptr},
        // Only the versions of this system's applications change.
        {"003.100", QMessageBox::Yes, true,
         "outrosis/pg0032 001000 001000|trelmosis/gerencia 003090 003100|"
         "trelmosis/pg0032 003090 003100|trelmosis/pg0034 003090 003100|"
         "003090 Versão anterior outro antigo"},
    };
    // The cases share one database, so the one that publishes comes last: those before it are
    // compared with the state taken ahead of the loop.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.atual);
        auto d = abre(chave);
        EXPECT_EQ(edit(*d, "MaskEditVersaoMinima")->text(), QStringLiteral("003.090"));
        EXPECT_EQ(
            ui::requireChild<QPlainTextEdit>(*d, QStringLiteral("DBMemoMotivo"))->toPlainText(),
            QStringLiteral("Versão anterior"));
        edit(*d, "MaskEditVersaoAtual")->setText(QLatin1String(c.atual));
        // The recorder keeps the messages of earlier cases, so the count is taken just before the
        // click and has to grow by exactly one.
        const auto vistas = messages->shown().size();
        // An answer is queued only where a question is due; otherwise it would be left over for a
        // later one.
        if (c.resposta != QMessageBox::NoButton)
            messages->answer(c.resposta);
        clica(*d, "BitBtnOk");
        ASSERT_EQ(messages->shown().size(), vistas + 1);
        const ui::ShownMessage& m = messages->shown().last();
        if (c.resposta != QMessageBox::NoButton) {
            EXPECT_EQ(m.text, QStringLiteral("Confirma alteração da Versão do Sistema?"));
            EXPECT_EQ(m.title, QStringLiteral("Confirmação"));
        } else {
            EXPECT_EQ(m.text, QStringLiteral("A versão atual deve ter seis dígitos (000.000)."));
        }
        EXPECT_EQ(d->result() == QDialog::Accepted, c.fecha);
        EXPECT_EQ(publicado(), c.depois ? QString::fromUtf8(c.depois) : antes);
    }
}

// A missing or malformed signature, or a missing key, is refused while loading. A well-formed
// signature made for something else is refused at OK, where the version typed is part of what it
// must match.
TEST_F(VersaoTest, AnInstallerThatDoesNotVerifyIsRefusedAndNothingChanges)
{
    const util::SigningKeys outra = util::makeSigningKeys();
    const QString antes = publicado();
    // The last three cases each change one input of the signature: the key, the version (003095
    // signed, 003100 typed) or the bytes. The case without a key has a valid signature, so only
    // the key can explain its refusal.
    const struct
    {
        const char* caso;
        std::function<void()> prepara;
        bool semChave;
        bool recusaAoCarregar;
        const char* mensagem; // the start of the refusal
    } casos[] = {
        {"sem assinatura", [&] { QFile::remove(instalador + QStringLiteral(".sig")); }, false, true,
         "A assinatura do instalador não foi encontrada"},
        {"assinatura truncada",
         [&] { escreve(instalador + QStringLiteral(".sig"), QByteArray("abc123")); }, false, true,
         "A assinatura do instalador não foi encontrada"},
        {"sem chave configurada",
         [&] { assina(kInstalador, QStringLiteral("003100"), chaves.secretKey); }, true, true,
         "Não há chave pública"},
        {"outra chave", [&] { assina(kInstalador, QStringLiteral("003100"), outra.secretKey); },
         false, false, "A assinatura do instalador não confere"},
        {"outra versão", [&] { assina(kInstalador, QStringLiteral("003095"), chaves.secretKey); },
         false, false, "A assinatura do instalador não confere"},
        {"outro arquivo",
         [&] { assina(QByteArray("outro"), QStringLiteral("003100"), chaves.secretKey); }, false,
         false, "A assinatura do instalador não confere"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case removes or overwrites the .sig file itself, so what the previous one left
        // there does not matter.
        c.prepara();
        auto d = abre(c.semChave ? QString() : chave);
        edit(*d, "MaskEditVersaoAtual")->setText(QStringLiteral("003.100"));
        arquivos->answer(instalador);
        clica(*d, "BitBtnCarregarArquivo");
        if (c.recusaAoCarregar) {
            ASSERT_FALSE(messages->shown().isEmpty());
            EXPECT_TRUE(messages->shown().last().text.startsWith(QString::fromUtf8(c.mensagem)))
                << messages->shown().last().text.toStdString();
            // An empty label shows that the refused file was not taken as the one to publish.
            EXPECT_TRUE(
                ui::requireChild<QLabel>(*d, QStringLiteral("LabelArquivo"))->text().isEmpty());
            clica(*d, "BitBtnCancelar");
        } else {
            // Counted after loading, so the single message expected is the one OK gives.
            const auto vistas = messages->shown().size();
            clica(*d, "BitBtnOk");
            // Refused before the question: the dialog stays open.
            ASSERT_EQ(messages->shown().size(), vistas + 1);
            EXPECT_TRUE(messages->shown().last().text.startsWith(QString::fromUtf8(c.mensagem)))
                << messages->shown().last().text.toStdString();
            EXPECT_NE(d->result(), QDialog::Accepted);
        }
        EXPECT_EQ(publicado(), antes);
    }
    EXPECT_EQ(messages->pendingAnswers(), 0);
}

TEST_F(VersaoTest, ASignedInstallerIsPublishedAndAnOlderStationOffersAndRunsIt)
{
    assina(kInstalador, QStringLiteral("003100"), chaves.secretKey);
    {
        // The block destroys the dialog before the login window opens.
        auto d = abre(chave);
        edit(*d, "MaskEditVersaoAtual")->setText(QStringLiteral("003.100"));
        ui::requireChild<QPlainTextEdit>(*d, QStringLiteral("DBMemoMotivo"))
            ->setPlainText(QStringLiteral("Correções de segurança"));
        arquivos->answer(instalador);
        clica(*d, "BitBtnCarregarArquivo");
        ASSERT_EQ(arquivos->requests().size(), 1);
        EXPECT_EQ(arquivos->requests().first().kind, ui::FileDialogKind::Open);
        messages->answer(QMessageBox::Yes);
        clica(*d, "BitBtnOk");
        // The whole list is compared, so loading the file must not have shown a message of its
        // own.
        EXPECT_EQ(messages->texts(),
                  QStringList{QStringLiteral("Confirma alteração da Versão do Sistema?")});
        EXPECT_EQ(d->result(), QDialog::Accepted);
    }
    // The query finds the row only if DataLiberacao holds the fixed clock's time.
    const db::RowSet s = db::select(
        db,
        QStringLiteral("SELECT nr_versao_atual, MotivoAtualizacao, ResponsavelAtualizacao, "
                       "ProgramaExecutavel, AssinaturaPrograma FROM ADMINI.sistemaversao "
                       "WHERE cd_sistema = :S AND DataLiberacao = :D"),
        {{QStringLiteral("S"), kSistema}, {QStringLiteral("D"), kAgora}});
    ASSERT_EQ(s.size(), 1);
    EXPECT_EQ(s.value(0, 0).toString(), QStringLiteral("003100"));
    EXPECT_EQ(s.value(0, 1).toString(), QStringLiteral("Correções de segurança"));
    EXPECT_EQ(s.value(0, 2).toString(), QStringLiteral("ana.adm"));
    EXPECT_EQ(s.value(0, 3).toByteArray(), kInstalador);
    // The file beside the installer holds hex text and the column holds bytes; readSignature()
    // gives the form that can be compared.
    EXPECT_EQ(util::readSignature(instalador + QStringLiteral(".sig")),
              s.value(0, 4).toByteArray());

    // A station with the built-in, older version is offered the new one.
    db::ServerTable servidores;
    // Both entries lead to the test database, so whichever of the two the login uses, it finds the
    // version just published.
    db::ServerEntry producao = tdb->entry();
    producao.name = QStringLiteral("producao");
    db::ServerEntry teste = tdb->entry();
    teste.name = QStringLiteral("teste");
    servidores.setEntry(db::ServerTable::Production, producao);
    servidores.setEntry(db::ServerTable::Test, teste);
    // Only the path is made here. That the installer is found in it further down shows that the
    // folder was created during the login.
    const QString pasta = home.filePath(QStringLiteral("atualizacao"));
    frame::TFormLogin login(
        frame::LoginConfig{servidores, home.filePath(QStringLiteral("trelmo.ini")), chave, pasta});
    login.show();
    messages->answer(QMessageBox::Yes);
    ui::requireChild<QLineEdit>(login, QStringLiteral("EditId"))->setText(QStringLiteral("100"));
    ui::requireChild<QLineEdit>(login, QStringLiteral("EditSenha"))
        ->setText(QStringLiteral("senha"));
    ui::requireChild<QPushButton>(login, QStringLiteral("BitBtnOk"))->click();
    // The first message is the dialog's confirmation and the second is the login's offer of the
    // update.
    ASSERT_EQ(messages->shown().size(), 2)
        << messages->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(messages->shown().last().title, QStringLiteral("Sistema de Segurança"));
    EXPECT_TRUE(messages->shown().last().text.contains(QStringLiteral("Correções de segurança")));
    // The installer is written under this fixed name, not under that of the file that was loaded.
    const QString executavel = QDir(pasta).filePath(QStringLiteral("TrelmoSETUP.exe"));
    ASSERT_EQ(launcher->launched().size(), 1);
    EXPECT_EQ(launcher->launched().first().program, executavel);
    QFile f(executavel);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kInstalador);
    // Accepting the update also makes the running program ask to end, once.
    EXPECT_EQ(end->requests(), 1);
}

// A reason another program stored with CR LF line ends is published again
// byte for byte when left as shown; one typed is written as its box gives it.
TEST_F(VersaoTest, TheReasonKeepsItsLineEndsUnlessTyped)
{
    // A QPlainTextEdit gives its text back with LF alone, so these 16 characters would return as
    // 15. Keeping the CR therefore needs the stored text and not the box's whenever nobody typed.
    const QString guardado = QStringLiteral("Linha 1\r\nLinha 2");
    const struct
    {
        const char* versao;
        const char* digitado; // at its end; none: left as shown
        QString fica;
    } casos[] = {
        {"003100", nullptr, guardado},
        {"003110", " mais", QStringLiteral("Linha 1\nLinha 2 mais")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.versao);
        // The case before has published its own reason, so the stored text is put back before the
        // dialog reads it.
        db::exec(db, QStringLiteral("UPDATE ADMINI.sistemaversao SET MotivoAtualizacao = :T"),
                 {{QStringLiteral("T"), guardado}});
        const QString versao = QLatin1String(c.versao);
        // Signed again for each version, since a signature for 003100 would be refused for 003110.
        assina(kInstalador, versao, chaves.secretKey);
        auto d = abre(chave);
        edit(*d, "MaskEditVersaoAtual")->setText(frame::versaoComPonto(versao));
        if (c.digitado) {
            auto* memo = ui::requireChild<QPlainTextEdit>(*d, QStringLiteral("DBMemoMotivo"));
            testsupport::foca(memo);
            // Ctrl+End goes to the end of the whole text. End alone would stop after the first
            // line and give "Linha 1 mais" there.
            QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(memo, QLatin1String(c.digitado));
        }
        // An installer is loaded because the sistemaversao row, where the reason is stored, stays
        // untouched when versions are published alone.
        arquivos->answer(instalador);
        clica(*d, "BitBtnCarregarArquivo");
        messages->answer(QMessageBox::Yes);
        clica(*d, "BitBtnOk");
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT nr_versao_atual || ' ' || "
                                                     "MotivoAtualizacao FROM ADMINI.sistemaversao"))
                      .toString(),
                  versao + QLatin1Char(' ') + c.fica);
    }
}

} // namespace
