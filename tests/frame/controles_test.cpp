/*
 * Pins down how exceptions become messages for the person and how the form helpers treat controls.
 * The first tests build database, network, validation and plain exceptions by hand, pass them to
 * the frame's wording functions and compare the text and the kind of box. Where a box is shown, a
 * recording message service installed through a scoped seam captures it in place of a dialog. The
 * later tests work on a live form with two tabs and check required fields, focus, tab switching
 * and background colours. The error wording is shared by the whole process, so a test that sets it
 * clears it again.
 */
#include "frame/controles.h"
#include "frame/verificaerro.h"
#include "platform/db/dberror.h"
#include "platform/net/email.h"
#include "platform/net/ftpclient.h"
#include "platform/net/tcpexchange.h"
#include "platform/util/peererror.h"
#include "platform/util/seam.h"
#include "platform/util/validationerror.h"
#include "tests/support/seamfakes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

using Kind = db::DbError::Kind;

// The type and kind of the exception choose the path. Duplicate, missing and referenced keys get a
// fixed sentence that drops the driver's text. Busy, timeout, a lost connection and a row that is
// gone show the carried text as it is. The remaining database kinds and a plain runtime_error are
// wrapped as an internal error, with the code when there is one.
TEST(VerificaErro, MapsEachErrorToTheProgramsMessageAndBox)
{
    const db::DbError duplicada(Kind::DuplicateKey, QStringLiteral("23505"), QStringLiteral("dup"));
    const db::DbError faltando(Kind::MissingValue, QStringLiteral("23502"), QStringLiteral("null"));
    const db::DbError referida(Kind::StillReferenced, QStringLiteral("787"), QStringLiteral("fk"));
    const db::DbError outra(Kind::Other, QStringLiteral("42P01"),
                            QStringLiteral("relação \"X\" não existe"));
    const db::DbError longa(Kind::ValueTooLong, QStringLiteral("22001"), QStringLiteral("longo"));
    const db::DbError ocupado(
        Kind::Busy, QStringLiteral("55P03"),
        QStringLiteral("O registro está em uso por outra estação (bloqueado); "
                       "tente novamente em instantes."));
    const db::DbError demorada(Kind::Timeout, QStringLiteral("57014"),
                               QStringLiteral("A operação excedeu o tempo limite de 60 s."));
    const db::DbError perdida(Kind::ConnectionLost, QStringLiteral("57P01"),
                              QStringLiteral("A conexão com o servidor foi perdida."));
    // A driver that failed without a word (a closed connection) still says
    // something; a fault with no code names none.
    const db::DbError muda(Kind::Other, QString(), QString());
    const db::DbError semCodigo(Kind::Other, QString(),
                                QStringLiteral("O conjunto de dados está fechado."));
    const std::runtime_error interna("falhou");
    const util::ValidationError regra(QStringLiteral("Nome inválido"));
    // A peer's failure or another desk's change is no internal error.
    const net::FtpError cortada(net::FtpError::Kind::Incomplete,
                                QStringLiteral("Transferência interrompida. 512 de 2048 bytes."));
    // The source of a PeerError decides its wording: OtherDesk is shown bare in a warning, while
    // Printer below gets an introduction and an error box.
    const util::PeerError mesa(util::PeerError::Source::OtherDesk,
                               QStringLiteral("A solicitação foi alterada por outro usuário."));
    const net::TcpError biblioteca(net::TcpError::Kind::Timeout,
                                   QStringLiteral("O serviço não respondeu a tempo."));
    const net::EmailError correio(QStringLiteral("O servidor de correio recusou a mensagem."));
    const util::PeerError impressora(util::PeerError::Source::Printer,
                                     QStringLiteral("não há impressora instalada."));
    // With no severity given, as in regra, the box is an error. Asking for Warning changes the box
    // and leaves the text bare.
    const util::ValidationError aviso(QStringLiteral("Escolha o curso."),
                                      util::ValidationError::Severity::Warning);
    const db::DbError sumida(Kind::NoRowAffected, QString(),
                             QStringLiteral("O registro foi alterado ou excluído por outro "
                                            "usuário."));
    const struct
    {
        // A reference keeps the real type of the exception, on which the wording depends; a copy
        // into std::exception would slice it off. The errors are therefore named objects that
        // outlive the table.
        const std::exception& erro;
        ui::MessageKind caixa;
        // Compared for equality, so line breaks and the closing point count. "falhou" gains a
        // point, while "O conjunto de dados está fechado." already ends in one and gets no second.
        QString texto;
    } casos[] = {
        {duplicada, ui::MessageKind::Error,
         QStringLiteral("Existe um registro que usa esse código!")},
        {faltando, ui::MessageKind::Warning,
         QStringLiteral("Falta preenchimento de campos obrigatórios")},
        {referida, ui::MessageKind::Error,
         QStringLiteral("Existe(m) referência(s) a este registro. Não é possível excluí-lo!")},
        {outra, ui::MessageKind::Error,
         QStringLiteral("Erro Interno. Código: 42P01\n\n. Mensagem: relação \"X\" não existe.")},
        {longa, ui::MessageKind::Error,
         QStringLiteral("Erro Interno. Código: 22001\n\n. Mensagem: longo.")},
        {ocupado, ui::MessageKind::Warning,
         QStringLiteral("O registro está em uso por outra estação (bloqueado); tente novamente em "
                        "instantes.")},
        {demorada, ui::MessageKind::Warning,
         QStringLiteral("A operação excedeu o tempo limite de 60 s.")},
        {perdida, ui::MessageKind::Error, QStringLiteral("A conexão com o servidor foi perdida.")},
        {muda, ui::MessageKind::Error,
         QStringLiteral("Erro Interno. Mensagem: O banco de dados recusou a operação sem informar "
                        "o motivo.")},
        {semCodigo, ui::MessageKind::Error,
         QStringLiteral("Erro Interno. Mensagem: O conjunto de dados está fechado.")},
        {interna, ui::MessageKind::Error, QStringLiteral("Erro Interno. Mensagem: falhou.")},
        {regra, ui::MessageKind::Error, QStringLiteral("Nome inválido")},
        {aviso, ui::MessageKind::Warning, QStringLiteral("Escolha o curso.")},
        {cortada, ui::MessageKind::Error,
         QStringLiteral("O servidor de documentos não concluiu a operação: Transferência "
                        "interrompida. 512 de 2048 bytes.\nVerifique a conexão com o servidor de "
                        "documentos e tente novamente.")},
        {mesa, ui::MessageKind::Warning,
         QStringLiteral("A solicitação foi alterada por outro usuário.")},
        {sumida, ui::MessageKind::Warning,
         QStringLiteral("O registro foi alterado ou excluído por outro usuário.")},
        {biblioteca, ui::MessageKind::Error,
         QStringLiteral("A consulta de débito à biblioteca não foi concluída: O serviço não "
                        "respondeu a tempo.\nVerifique a conexão com o sistema da biblioteca e "
                        "tente novamente.")},
        {correio, ui::MessageKind::Error,
         QStringLiteral("O servidor de correio não concluiu o envio: O servidor de correio recusou "
                        "a mensagem.\nVerifique a conexão com o servidor de correio e tente "
                        "novamente.")},
        {impressora, ui::MessageKind::Error,
         QStringLiteral("Não foi possível imprimir o relatório: não há impressora instalada.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        // A new recorder for each row, so the count of one box below concerns this row alone.
        util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> messages;
        // Set for every row because some of them, such as outra, muda and interna, are worded as
        // internal errors, which the recorder otherwise turns into a test failure.
        messages->expectInternalError();
        frame::VerificaErro(c.erro);
        // Fatal on purpose: first() on an empty list is invalid, so the test must stop here if no
        // box was recorded.
        ASSERT_EQ(messages->shown().size(), 1);
        EXPECT_EQ(messages->shown().first().kind, c.caixa);
        EXPECT_EQ(messages->shown().first().text, c.texto);
        EXPECT_EQ(messages->shown().first().title, QStringLiteral("Sistema Trelmo"));
    }
}

// What fails once a save committed says the data were stored, never to try
// again (which would store them twice); a lost connection is told as the
// engine makes it good: reopened by the next action, or the program opened
// again on SQLite.
TEST(VerificaErro, AnErrorAfterACommittedSaveSaysTheDataWereStored)
{
    // The opening shared by all rows: a fixed sentence plus the phrase that the call below passes
    // as second argument. Changing that phrase means changing it in both places.
    const QString salvos = QStringLiteral("Os dados foram salvos, mas a lista não pôde ser lida");
    // The carried text itself advises trying again, so the expected texts must replace it and not
    // quote it.
    const db::DbError perdida(
        Kind::ConnectionLost, QStringLiteral("57P01"),
        QStringLiteral("A conexão com o servidor foi perdida. Tente novamente: a conexão será "
                       "refeita. Se o problema continuar, feche e abra o programa."));
    const db::DbError outra(Kind::Other, QStringLiteral("42P01"),
                            QStringLiteral("relação \"X\" não existe"));
    const util::ValidationError regra(QStringLiteral("Escolha o curso."));
    const struct
    {
        const std::exception& erro;
        // Decides the advice after a lost connection: the same perdida gives two different texts.
        // The other rows simply append the error's ordinary text after a colon and an empty line.
        db::Engine engine;
        QString texto;
    } casos[] = {
        {perdida, db::Engine::Postgres,
         salvos + QStringLiteral(": a conexão com o servidor foi perdida logo após a gravação. "
                                 "Não salve de novo. A conexão será refeita na próxima ação; se o "
                                 "problema continuar, feche e abra o programa.")},
        {perdida, db::Engine::Sqlite,
         salvos + QStringLiteral(": a conexão com o banco de dados foi fechada. Feche e abra o "
                                 "programa.")},
        {outra, db::Engine::Postgres,
         salvos + QStringLiteral(":\n\nErro Interno. Código: 42P01\n\n. Mensagem: relação \"X\" "
                                 "não existe.")},
        {regra, db::Engine::Sqlite, salvos + QStringLiteral(":\n\nEscolha o curso.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const ui::MessageService::Wording w =
            frame::RedacaoAposSalvar(c.erro, QStringLiteral("a lista não pôde ser lida"), c.engine);
        // A warning in each row, although VerificaErro shows these same kinds of error in an error
        // box: the save itself succeeded.
        EXPECT_EQ(w.kind, ui::MessageKind::Warning);
        EXPECT_EQ(w.text, c.texto);
    }
}

// A button's step that meets a peer's failure or a refusal of the program's
// rules shows it in the same words and box as every other place, and ends
// there, as it does for a database error.
TEST(VerificaErro, AStepsErrorReadsAsTheOneWordingSaysWhereverItIsShown)
{
    const net::FtpError ftp(net::FtpError::Kind::Refused, QStringLiteral("550 Sem permissão."));
    const net::TcpError tcp(net::TcpError::Kind::Closed,
                            QStringLiteral("O serviço fechou a conexão sem responder."));
    const net::EmailError email(QStringLiteral("Nenhum servidor de correio está configurado."));
    const util::ValidationError erro(QStringLiteral("Data inválida."));
    const util::ValidationError aviso(QStringLiteral("Escolha o curso."),
                                      util::ValidationError::Severity::Warning);
    // Pointers to the base class let one loop serve four exception types; the real type is
    // recovered by dynamic_cast where the step throws.
    const std::exception* casos[] = {&ftp, &tcp, &email, &erro, &aviso};
    for (const std::exception* c : casos) {
        SCOPED_TRACE(c->what());
        util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> messages;
        // The expectation comes from the same function that is installed below, so this test
        // proves that reportErrors uses it unchanged. The exact sentences are checked in the first
        // test.
        const ui::MessageService::Wording esperada = frame::RedacaoDoErro(*c);
        // None of these may read as an internal error, which is also why the recorder is not told
        // to expect one.
        EXPECT_FALSE(esperada.text.contains(QLatin1String("Erro Interno")));
        ui::MessageService::setErrorWording(&frame::RedacaoDoErro);
        // reportErrors runs the step, catches what it throws and shows it; false tells the caller
        // that the step did not finish.
        const bool passou = ui::reportErrors([c] {
            // "throw *c" would throw a plain std::exception, since a throw copies the static type.
            // Each type is therefore found and thrown as itself. The last line takes whatever is
            // left to be an FtpError, so a new type in casos needs its own branch before it.
            if (const auto* v = dynamic_cast<const util::ValidationError*>(c))
                throw *v;
            if (const auto* t = dynamic_cast<const net::TcpError*>(c))
                throw *t;
            if (const auto* m = dynamic_cast<const net::EmailError*>(c))
                throw *m;
            throw *dynamic_cast<const net::FtpError*>(c);
        });
        // Cleared before the assertions, because a failed ASSERT leaves the test at once and would
        // carry the wording over into later tests.
        ui::MessageService::setErrorWording({});
        EXPECT_FALSE(passou);
        ASSERT_EQ(messages->shown().size(), 1);
        EXPECT_EQ(messages->shown().first().text, esperada.text);
        EXPECT_EQ(messages->shown().first().kind, esperada.kind);
    }
}

// An object whose handler fails as a fault of the program does.
class HandlerQueFalha : public QObject
{
public:
    bool event(QEvent* e) override
    {
        // Just the event type that falhaNumHandler sends makes it throw; other events keep
        // QObject's normal handling.
        if (e->type() == QEvent::User)
            throw std::runtime_error("falhou");
        return QObject::event(e);
    }
};

// The event net meets a fault in a handler while a test's boxes are recorded.
void falhaNumHandler(bool esperada)
{
    // Local to the function, so the recorder is gone when the call ends, and a failure it raises,
    // even on destruction, falls inside the statement watched by EXPECT_NONFATAL_FAILURE.
    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> messages;
    if (esperada)
        messages->expectInternalError();
    ui::MessageService::setErrorWording(&frame::RedacaoDoErro);
    HandlerQueFalha alvo;
    QEvent evento(QEvent::User);
    // Delivery is immediate, so the box is recorded while the wording is set and the recorder
    // alive; a posted event would arrive after both were gone. The exception has to be stopped on
    // the way, or the reset below would be skipped.
    QCoreApplication::sendEvent(&alvo, &evento);
    ui::MessageService::setErrorWording({});
}

// A fault that escapes an event handler reaches the person as an internal
// error, which fails the test that did not expect it although the test reads
// no box; a test that shows one on purpose says so.
TEST(VerificaErro, AnUnexpectedInternalErrorFailsTheTest)
{
    // Passes only if the call raises exactly one non-fatal failure containing this text. The
    // second call makes the same fault but announces it, and must raise none.
    EXPECT_NONFATAL_FAILURE(falhaNumHandler(false),
                            "a box the test did not expect: Erro Interno. Mensagem: falhou.");
    falhaNumHandler(true);
}

// n is taken from each of the three bytes, and each result is held between 0 and 0xFF so that no
// borrow or carry reaches its neighbour. For 0x102030 less 32 the bytes 16, 32 and 48 become 0, 0
// and 16, giving 0x000010. A negative n lightens: 0xF0 plus 32 passes 0xFF and stops there.
TEST(EscureceCor, TakesFromEachByteWithinTheByte)
{
    const struct
    {
        int cor, n, esperada;
    } casos[] = {
        {0x102030, 32, 0x000010},  {0xFFFFFF, 0x10, 0xEFEFEF}, {0x000000, 5, 0x000000},
        {0xF0F0F0, -32, 0xFFFFFF}, {0x01FF80, 0, 0x01FF80},
    };
    for (const auto& c : casos)
        EXPECT_EQ(frame::EscureceCor(c.cor, c.n), c.esperada) << std::hex << c.cor << " " << c.n;
}

// A form with an edit, a combo box and a radio group on the second tab.
class ControlesTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        form = std::make_unique<QWidget>();
        auto* abas = new QTabWidget(form.get());
        abas->setObjectName(QStringLiteral("Abas"));
        // Both pages start without a parent; addTab below hands them to the tab widget, and so to
        // form, which deletes everything.
        auto* primeira = new QWidget;
        primeira->setLayout(new QVBoxLayout);
        outro = new QLineEdit(primeira);
        primeira->layout()->addWidget(outro);
        auto* segunda = new QWidget;
        auto* layout = new QVBoxLayout(segunda);
        edit = new QLineEdit(segunda);
        combo = new QComboBox(segunda);
        // The first entry is empty and becomes the current one when the list is filled, so the
        // combo starts with no choice made.
        combo->addItems({QString(), QStringLiteral("Sim")});
        grupo = new QGroupBox(segunda);
        auto* gl = new QVBoxLayout(grupo);
        for (const char* t : {"S", "L"})
            gl->addWidget(new QRadioButton(QLatin1String(t), grupo));
        layout->addWidget(edit);
        layout->addWidget(combo);
        layout->addWidget(grupo);
        abas->addTab(primeira, QStringLiteral("Um"));
        abas->addTab(segunda, QStringLiteral("Dois"));
        (new QVBoxLayout(form.get()))->addWidget(abas);
        form->show();
        form->activateWindow();
        // Focus is only effective in an active window. If activation fails, this fatal failure
        // keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // Focus starts on the first tab, away from the controls under test, so that a later move
        // is visible.
        outro->setFocus();
    }

    // Declared before form and therefore destroyed after it: a box shown while the form goes down
    // would still be recorded.
    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> messages;
    std::unique_ptr<QWidget> form;
    // These four pointers own nothing; the widgets belong to form and are valid as long as it
    // lives.
    QLineEdit* outro = nullptr;
    QLineEdit* edit = nullptr;
    QComboBox* combo = nullptr;
    QGroupBox* grupo = nullptr;
};

// A filled control returns -1 with no box, an empty one returns the button the person chose.
// Either way the control gets the focus, which requires its tab to come forward first.
TEST_F(ControlesTest, VerificaPreenchimentoAsksForEmptyControlsAndFocusesEveryOne)
{
    const struct
    {
        const char* caso;
        // Puts the control in the state of the row and returns it. Changes stay for the following
        // rows, so the empty case of a control must come before its filled case. The fixture's
        // members are public because these lambdas reach them through a ControlesTest reference.
        std::function<QWidget*(ControlesTest&)> prepara;
        bool vazio;
    } casos[] = {
        {"edit vazio", [](ControlesTest& t) { return t.edit; }, true},
        {"edit em branco",
         [](ControlesTest& t) {
             // Spaces alone count as empty.
             t.edit->setText(QStringLiteral("   "));
             return t.edit;
         },
         true},
        {"edit preenchido",
         [](ControlesTest& t) {
             t.edit->setText(QStringLiteral("Ana"));
             return t.edit;
         },
         false},
        {"combo sem escolha", [](ControlesTest& t) { return t.combo; }, true},
        {"combo escolhido",
         [](ControlesTest& t) {
             t.combo->setCurrentIndex(1);
             return t.combo;
         },
         false},
        {"grupo sem escolha", [](ControlesTest& t) { return t.grupo; }, true},
        {"grupo escolhido",
         [](ControlesTest& t) {
             t.grupo->findChildren<QRadioButton*>().at(1)->setChecked(true);
             return t.grupo;
         },
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Back to the first tab, so that each row has to bring the second one forward again.
        form->findChild<QTabWidget*>()->setCurrentIndex(0);
        outro->setFocus();
        QWidget* controle = c.prepara(*this);
        // Cancel is neither -1 nor the other button offered, so getting it back shows that the
        // person's answer is passed on.
        if (c.vazio)
            messages->answer(QMessageBox::Cancel);
        // The recorder serves all rows here, so boxes are counted from this point.
        const int antes = int(messages->shown().size());
        const int resposta =
            frame::VerificaPreenchimento(controle, QStringLiteral("Nome"), ui::MessageKind::Warning,
                                         QMessageBox::Ok | QMessageBox::Cancel);
        // A group box passes the focus on to a radio button inside it, so a focused descendant
        // counts too.
        EXPECT_TRUE(controle->hasFocus() || controle->isAncestorOf(QApplication::focusWidget()));
        if (c.vazio) {
            EXPECT_EQ(resposta, QMessageBox::Cancel);
            ASSERT_EQ(messages->shown().size(), antes + 1);
            EXPECT_EQ(messages->shown().last().text, QStringLiteral("Nome deve ser preenchido."));
            EXPECT_EQ(messages->shown().last().kind, ui::MessageKind::Warning);
        } else {
            EXPECT_EQ(resposta, -1);
            EXPECT_EQ(messages->shown().size(), antes);
        }
    }
}

// FocaControle must reveal the tab before it sets the focus, as a hidden widget cannot show it. A
// null control or a form that is not the active window gives false, and the latter leaves the tab
// as it was.
TEST_F(ControlesTest, FocaControleBringsItsTabForwardOnlyOnTheActiveForm)
{
    auto* abas = form->findChild<QTabWidget*>();
    ASSERT_EQ(abas->currentIndex(), 0);
    EXPECT_TRUE(frame::FocaControle(form.get(), edit));
    EXPECT_EQ(abas->currentIndex(), 1);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_FALSE(frame::FocaControle(form.get(), nullptr));

    // Takes the activation away from form, which stays open behind it.
    QWidget outraJanela;
    outraJanela.show();
    outraJanela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outraJanela));
    // Put back by hand, so that still finding 0 afterwards proves that the refused call switched
    // nothing.
    abas->setCurrentIndex(0);
    EXPECT_FALSE(frame::FocaControle(form.get(), edit));
    EXPECT_EQ(abas->currentIndex(), 0);
}

TEST_F(ControlesTest, CorDoControlePaintsOnlyEditControls)
{
    const struct
    {
        // The rows run in order on the same controls. CorNormal comes last, so it is checked as a
        // return from another colour and not on an untouched control.
        int modo;
        QColor cor;
    } casos[] = {
        {frame::CorObrigatorio, QColor(0xFF, 0xFF, 0xE1)},
        {frame::CorSomenteLeitura, QColor(0xC0, 0xC0, 0xC0)},
        {frame::CorNormal, QApplication::palette(edit).color(QPalette::Base)},
    };
    QLabel rotulo;
    // Copied before any call, so the label can be compared with its original palette after each
    // mode.
    const QPalette doRotulo = rotulo.palette();
    for (const auto& c : casos) {
        frame::CorDoControle(edit, c.modo);
        frame::CorDoControle(combo, c.modo);
        frame::CorDoControle(&rotulo, c.modo);
        EXPECT_EQ(edit->palette().color(QPalette::Base), c.cor) << c.modo;
        EXPECT_EQ(combo->palette().color(QPalette::Base), c.cor) << c.modo;
        EXPECT_EQ(rotulo.palette(), doRotulo);
    }
}

} // namespace
