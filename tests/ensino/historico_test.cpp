/*
 * Drives the activity and syllabus history windows through their own buttons, grid and text boxes,
 * then checks the messages shown and the rows left in the database. A test seeds rows through db,
 * opens a window with abre, acts on its children by object name, and reads the outcome with
 * novasMensagens and direct SELECTs. HistoricoTest holds those helpers and the scripted dialog
 * runner; three fixtures derived from it wrap a correction in a session cut after the commit, a
 * failing write, or a reconnection. Answers to dialogs and message boxes are queued before the
 * click or close that raises them, because that call runs the whole action before it returns.
 */
#include "ensino/formhistoricoatividade.h"
#include "ensino/formhistoricoconteudo.h"
#include "platform/ui/dialogs.h"
#include "tests/ensino/ensinofixture.h"
#include "tests/ensino/menutexto.h"
#include "tests/ensino/texto.h"
#include "tests/support/digita.h"
#include "tests/support/janelafixture.h"
#include "tests/support/passodologin.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using namespace ensinotest;

// Two separate queues answer the windows: dialogs, filled by responde, serves the application's
// own dialogs, while messages->answer serves the message boxes. An action that raises both, such
// as deleting the sole version of an activity, needs an entry in each.
class HistoricoTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        // The base goes first, so that its set-up is complete before db is used on the next line.
        JanelaTest::SetUp();
        // The period codes used in the tests run from 2001012 to 2004022, so the years they begin
        // with fall inside this range of 2000 to 2008.
        periodos(db, 'S', 2000, 2008);
        auto runner = std::make_unique<ui::ScriptedDialogRunner>();
        // The raw pointer is taken before the move below empties runner; it does not own the
        // object, it just lets the tests queue scripts and ask what ran.
        dialogs = runner.get();
        // setInstance hands back the runner that was installed before, and previo keeps it alive
        // until TearDown puts it back.
        previo = ui::DialogRunner::setInstance(std::move(runner));
    }

    void TearDown() override
    {
        // The runner is shared beyond this fixture, so the former one is restored before the base
        // is torn down. The scripted runner handed back here is dropped at once, so dialogs must
        // not be used after this line.
        ui::DialogRunner::setInstance(std::move(previo));
        JanelaTest::TearDown();
    }

    // Opens a history window of either type on one activity and gives the caller ownership; the
    // window lasts as long as the returned pointer. Rows must be seeded before the call, as the
    // window works from what CarregaHistorico read and a later change through db counts as another
    // desk's.
    template <class Janela> std::unique_ptr<Janela> abre(qlonglong atividade)
    {
        auto janela = std::make_unique<Janela>(frame::Contexto{.db = principalDb});
        janela->show();
        janela->CarregaHistorico(atividade);
        // Lets the pending events of showing and loading run, so that a test starts from a window
        // at rest.
        settle();
        return janela;
    }

    // Looks a child up by type and object name. The fatal ASSERT macros need a function returning
    // void, so a missing child is recorded as a failure with its name and the null pointer is
    // still returned.
    template <class T> static T* filho(QWidget& janela, const char* nome)
    {
        T* w = janela.findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }

    // Discipline 10 offered in 2001012, its syllabus's four texts B, C, A, M.
    void disciplinaComConteudo()
    {
        // A start without an end makes an open version, the state in which versoes prints
        // "2001012--".
        atividade(db, 10, ensino::kDisciplina, {{2001012}});
        // Four different letters make it visible if a text turns up under another column's box.
        // The syllabus has no end period, so it is open like the version.
        db::exec(db, QStringLiteral("INSERT INTO CONTEUDOPROGRAMATICO (CodAtividadeEnsino, "
                                    "PeriodoLetivoInicio, Bibliografia, Conteudo, Avaliacao, "
                                    "MetodoTrabalho) VALUES (10, 2001012, 'B', 'C', 'A', 'M')"));
    }

    static void clica(QWidget& janela, const char* botao)
    {
        QPushButton* b = filho<QPushButton>(janela, botao);
        // The click is made on an enabled button or not at all, so a call to clica also asserts
        // the window's state: pressing BtConfirma proves that a correction is in progress. A
        // failure here leaves this helper, not the test that called it.
        ASSERT_TRUE(b->isEnabled()) << botao;
        // click() runs the button's handler before returning, including the dialogs it raises;
        // their answers must therefore be queued already.
        b->click();
        settle();
    }

    // Chooses a row of the grid by index, counted from 0. The rows stand in order of period: with
    // versions starting in 2001012 and 2004012, row 0 is the first and row 1 the last.
    static void linha(QWidget& janela, int n)
    {
        filho<QTableWidget>(janela, "GridHistorico")->setCurrentCell(n, 0);
    }

    // The confirmation dialog answered with its button.
    void responde(const char* botao)
    {
        // The script waits in the runner until the window opens a dialog, and one call serves one
        // dialog. The lambda keeps the pointer and not a copy of the name, so botao must outlive
        // the action; string literals do.
        dialogs->addScript([botao](QDialog& d) {
            auto* b = d.findChild<QPushButton*>(QString::fromLatin1(botao));
            ASSERT_NE(b, nullptr);
            b->click();
        });
    }

    // Each text, double clicked, opens in the long-text window under its
    // title: to read while browsing; while a row is corrected, what is
    // written there comes back to the text. A right click offers the
    // clipboard.
    struct Texto
    {
        // Object name of the text's box in the history window.
        const char* memo;
        // What the long-text window's title shows after its fixed prefix.
        const char* titulo;
    };
    // Makes two passes over the same open window, first reading and then correcting. It leaves the
    // window still in its correction, with the listed texts replaced by "escrito" and nothing
    // confirmed.
    void confereTextos(QWidget& janela, std::initializer_list<Texto> textos)
    {
        const QStringList itens{
            QStringLiteral("Recortar (Ctrl + X)"), QStringLiteral("Copiar (Ctrl + C)"),
            QStringLiteral("Colar (Ctrl + V)"), QStringLiteral("Selecionar Tudo")};
        // Reading has to come first: BtCorrigir is pressed once, and no step here leads back from
        // correcting to reading.
        for (bool corrigindo : {false, true}) {
            if (corrigindo)
                clica(janela, "BtCorrigir");
            for (const Texto& t : textos) {
                SCOPED_TRACE(std::string(t.memo) + (corrigindo ? " corrigindo" : ""));
                auto* memo = filho<QPlainTextEdit>(janela, t.memo);
                EXPECT_EQ(popup(memo), itens);
                // Taken anew for each text and pass, so the second pass also starts from the
                // stored text if the first one rightly brought nothing back.
                const QString antes = memo->toPlainText();
                // A QPlainTextEdit is a scroll area and takes its mouse events on the viewport, so
                // the double click is sent there and not to the box itself.
                QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
                settle();
                auto* editor = janela.findChild<QWidget*>(QStringLiteral("FAtividadeEnsinoSumula"));
                ASSERT_NE(editor, nullptr);
                EXPECT_TRUE(editor->isVisible());
                EXPECT_EQ(editor->windowTitle(),
                          QStringLiteral("Atividade de Ensino -  ") + QString::fromUtf8(t.titulo));
                auto* texto = editor->findChild<QPlainTextEdit*>(QStringLiteral("edCampo"));
                EXPECT_EQ(texto->toPlainText(), antes);
                EXPECT_EQ(texto->isReadOnly(), !corrigindo);
                // setPlainText changes even a read-only box, so the reading pass really has a
                // different text in the long-text window when it closes and can show that it is
                // not copied back.
                texto->setPlainText(QStringLiteral("escrito"));
                editor->findChild<QPushButton*>(QStringLiteral("BotaoFechar"))->click();
                settle();
                // With a stored text "B", the box must still hold "B" after the reading pass and
                // "escrito" after the correcting one.
                EXPECT_EQ(memo->toPlainText(), corrigindo ? QStringLiteral("escrito") : antes);
            }
        }
    }

    // Not owned: it points into the installed runner and is valid from SetUp until TearDown
    // restores the former one.
    ui::ScriptedDialogRunner* dialogs = nullptr;
    // Owns the former runner while the scripted one is installed.
    std::unique_ptr<ui::DialogRunner> previo;
};

// Covers both ends of the rule on deletion: a row other than the last is refused, and deleting the
// last one clears the end period of the version before it.
TEST_F(HistoricoTest, DeletingTheOpenVersionReopensTheFirst)
{
    // The first version is closed at 2003022 and the second is open from 2004012.
    atividade(db, 10, ensino::kDisciplina, {{2001012, 2003022}, {2004012}});
    auto janela = abre<ensino::TFormHistoricoAtividade>(10);
    EXPECT_EQ(filho<QTableWidget>(*janela, "GridHistorico")->rowCount(), 2);

    linha(*janela, 0);
    clica(*janela, "BtExclusao");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Você só pode excluir a última ocorrência da "
                                         "disciplina!!!")});
    // An empty list shows that the refusal comes before any confirmation is asked. No script has
    // been queued so far, so none can be left over for the deletion below.
    EXPECT_EQ(dialogs->ran(), QStringList{});

    linha(*janela, 1);
    responde("BtSim");
    clica(*janela, "BtExclusao");
    EXPECT_EQ(dialogs->ran(), QStringList{QStringLiteral("ensino::TFormConfirmacao")});
    EXPECT_EQ(novasMensagens(), QStringList{});
    // versoes prints start, a hyphen and the end, with "-" for a null end. The end 2003022 is
    // gone, so "2001012-2003022" has become "2001012--".
    EXPECT_EQ(versoes(db, 10), QStringLiteral("2001012--"));
    EXPECT_EQ(fins(db, 10), QStringLiteral("-"));
    EXPECT_EQ(filho<QTableWidget>(*janela, "GridHistorico")->rowCount(), 1);
    // The history stays open because a version remains; it closes when the activity itself is
    // deleted.
    EXPECT_TRUE(janela->isVisible());
}

TEST_F(HistoricoTest, OnlyTheLastOfTwoClosedVersionsMayGo)
{
    // Neither version is open, so the last one has to be told by its place in the sequence and not
    // by a missing end period.
    atividade(db, 10, ensino::kDisciplina, {{2001012, 2002022}, {2003012, 2004022}});
    auto janela = abre<ensino::TFormHistoricoAtividade>(10);
    linha(*janela, 0);
    clica(*janela, "BtExclusao");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Você só pode excluir a última ocorrência da "
                                         "disciplina!!!")});
    // Queued after the refused click, which raises no dialog. Answering No to the allowed deletion
    // then shows that choosing the last row and pressing the button is not enough to remove it.
    responde("BtNao");
    linha(*janela, 1);
    clica(*janela, "BtExclusao");
    EXPECT_EQ(versoes(db, 10), QStringLiteral("2001012-2002022 2003012-2004022"));
}

// Deleting the sole version means deleting the activity, so a second question follows the usual
// confirmation, and an existing class blocks the deletion even after both are accepted.
TEST_F(HistoricoTest, TheOnlyVersionOfAnActivityWithAClassStays)
{
    atividade(db, 10, ensino::kDisciplina, {{2001012}});
    turma(db, 10, "A", 2001012);
    auto janela = abre<ensino::TFormHistoricoAtividade>(10);
    // Two answers for one click: BtSim for the confirmation dialog and Yes for the message box
    // about the whole activity.
    responde("BtSim");
    messages->answer(QMessageBox::Yes);
    clica(*janela, "BtExclusao");
    // The order of the list matters: the question comes first, and the class is reported after the
    // Yes.
    EXPECT_EQ(novasMensagens(),
              (QStringList{QStringLiteral("A Atividade será excluida!\r\nDeseja continuar?"),
                           QStringLiteral("Esta atividade de ensino possui Turma! Antes de "
                                          "continuar é necessário excluir Turma!")}));
    EXPECT_EQ(versoes(db, 10), QStringLiteral("2001012--"));
    EXPECT_TRUE(janela->isVisible());

    // Without the class, Yes deletes the activity and the history closes.
    db::exec(db, QStringLiteral("DELETE FROM TURMA"));
    // Both answers were used up by the refused attempt, so the second attempt needs its own pair.
    responde("BtSim");
    messages->answer(QMessageBox::Yes);
    clica(*janela, "BtExclusao");
    // Counts the activity's own row and not its versions, since it is the activity that must be
    // gone.
    EXPECT_EQ(conta(db,
                    QStringLiteral("SELECT COUNT(*) FROM ATIVIDADEENSINO WHERE "
                                   "CodAtividadeEnsino = :A"),
                    10),
              0);
    EXPECT_FALSE(janela->isVisible());
}

// The session ends at the first reading of the history's rows after the
// correction's commit (PostgreSQL): the correction is stored once, the person
// reads that it was saved, the dialog leaves its correction showing the row
// as stored, and the next correction is written without a word.
class HistoricoSessaoPerdidaTest : public HistoricoTest
{
protected:
    // Makes two corrections of the same text in one window: the session is cut after the first is
    // committed, and the second must go through normally. tabela is the table written, caixa the
    // box's object name, gravada and depois the first and second texts.
    template <class Janela>
    void corrige(const char* tabela, const char* caixa, const char* gravada, const char* depois)
    {
        // The skip returns from this helper alone, which is enough because the tests have nothing
        // after the call.
        if (testsupport::testEngine() != db::Engine::Postgres)
            GTEST_SKIP() << "a SQLite connection has no server session to lose";
        // Arranged before the window is opened. From here on the checks read the table under its
        // _GUARDADA name and not under its own.
        cortaAposGravar(u8(tabela));
        // The column is the box's name without its prefix: "MemoSumula" gives "Sumula". A box
        // whose name does not match its column cannot be tested through this helper.
        const QString coluna = u8(caixa).mid(QStringLiteral("Memo").size());
        // Counts the rows holding a text. One row is seeded, so 1 means stored and 0 means absent
        // or replaced.
        const auto gravadas = [&](const char* texto) {
            return db::selectValue(
                       db,
                       u8("SELECT COUNT(*) FROM %1_GUARDADA WHERE %2 = :T").arg(u8(tabela), coluna),
                       {{QStringLiteral("T"), u8(texto)}})
                .toInt();
        };
        auto janela = abre<Janela>(10);
        // Starts a correction and replaces the whole text: Ctrl+A selects what is there and the
        // first key typed overwrites it. Because clica needs BtCorrigir enabled, the second use
        // also proves that the first correction has ended.
        const auto digita = [&](const char* texto) {
            clica(*janela, "BtCorrigir");
            auto* memo = filho<QPlainTextEdit>(*janela, caixa);
            testsupport::foca(memo);
            QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(memo, u8(texto));
        };
        digita(gravada);
        // Discards what has been shown so far, so that the list read after Confirma holds that
        // action's messages alone.
        novasMensagens();
        // The condition is false while the old text is stored and turns true once the new one is,
        // which places the cut after the write. The text goes into the SQL between quotes, so
        // gravada must not contain an apostrophe.
        cortaQuando(u8("SELECT COUNT(*) > 0 FROM %1_GUARDADA WHERE %2 = '%3'")
                        .arg(u8(tabela), coluna, u8(gravada)));
        clica(*janela, "BtConfirma");
        EXPECT_EQ(novasMensagens(),
                  QStringList{u8("Os dados foram salvos, mas a janela não pôde ser atualizada: a "
                                 "conexão com o servidor foi perdida logo após a gravação. Não "
                                 "salve de novo. A conexão será refeita na próxima ação; se o "
                                 "problema continuar, feche e abra o programa.")});
        // The message tells the person not to save again, which is right only if the row really
        // holds the correction.
        EXPECT_EQ(gravadas(gravada), 1);
        // A disabled Confirma shows that the window has left the correction, although the rows
        // could not be read again after the commit.
        EXPECT_FALSE(filho<QPushButton>(*janela, "BtConfirma")->isEnabled());
        EXPECT_EQ(filho<QPlainTextEdit>(*janela, caixa)->toPlainText(), u8(gravada));

        // The second correction starts from the window as the cut left it, without reopening it.
        digita(depois);
        clica(*janela, "BtConfirma");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(gravadas(depois), 1);
        // The first text must be gone: the second correction updated the same row and did not add
        // another.
        EXPECT_EQ(gravadas(gravada), 0);
    }
};

TEST_F(HistoricoSessaoPerdidaTest, AnActivityCorrectionIsToldAsSaved)
{
    // One open version is enough, and it leaves a single row for the counts in corrige.
    atividade(db, 10, ensino::kDisciplina, {{2001012}});
    corrige<ensino::TFormHistoricoAtividade>("DISCIPLINATEMPORAL", "MemoSumula", "Nova sumula",
                                             "Outra sumula");
}

TEST_F(HistoricoSessaoPerdidaTest, ASyllabusCorrectionIsToldAsSaved)
{
    disciplinaComConteudo();
    corrige<ensino::TFormHistoricoConteudo>("CONTEUDOPROGRAMATICO", "MemoBibliografia",
                                            "Nova bibliografia", "Outra bibliografia");
}

// A correction the database fails (a duplicate key; on PostgreSQL, the
// session lost before the commit) says the dialog's own words with the
// cause in the same box; the correction stays typed, and Confirma again,
// the database back, writes it.
class HistoricoFalhaTest : public HistoricoTest
{
protected:
    // Runs each kind of failure against the same open window: type a text, make the write fail,
    // undo the cause, check that nothing was stored, then confirm again. palavras is the sentence
    // the window puts before the cause.
    template <class Janela> void falha(const char* tabela, const char* caixa, const char* palavras)
    {
        const struct
        {
            const char* nome;
            // Set for a failure that needs a server session, which a SQLite connection does not
            // have.
            bool soPostgres;
            std::function<QStringList()> falha; // the statements that undo it
            // The line expected after the window's own words in the same message.
            QString causa;
        } casos[] = {
            {"duplicate key", false,
             [&] { return chaveDuplicadaAoGravar(db, u8(tabela), u8("UPDATE")); }, kChaveDuplicada},
            {"session lost", true,
             [&] { return sessaoPerdidaAoGravar(db, u8(tabela), u8("UPDATE")); },
             kSessaoPerdidaAoGravar},
        };
        // As in corrige, the column is the box's name without "Memo": "MemoBibliografia" gives
        // "Bibliografia".
        const QString coluna = u8(caixa).mid(QStringLiteral("Memo").size());
        const auto gravadas = [&](const QString& texto) {
            return db::selectValue(
                       db, u8("SELECT COUNT(*) FROM %1 WHERE %2 = :T").arg(u8(tabela), coluna),
                       {{QStringLiteral("T"), texto}})
                .toInt();
        };
        // One window serves all the cases, so a later case also shows that the successful retry
        // before it left the window able to correct again.
        auto janela = abre<Janela>(10);
        auto* memo = filho<QPlainTextEdit>(*janela, caixa);
        for (const auto& c : casos) {
            if (c.soPostgres && testsupport::testEngine() != db::Engine::Postgres)
                continue;
            SCOPED_TRACE(c.nome);
            // The case's name makes the text unique, for example "Corrigido com duplicate key", so
            // gravadas cannot count a text saved by another case.
            const QString texto = u8("Corrigido com ") + u8(c.nome);
            clica(*janela, "BtCorrigir");
            testsupport::foca(memo);
            QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(memo, texto);
            // The failure is set up after the typing and just before Confirma, so it hits the
            // write and not the start of the correction.
            const QStringList desfaz = c.falha();
            novasMensagens();
            clica(*janela, "BtConfirma");
            // Undone before anything is checked: the retry below needs a table that accepts
            // updates, and a failed expectation must not leave the cause in place.
            for (const QString& sql : desfaz)
                exec(sql);
            EXPECT_EQ(novasMensagens(), QStringList{u8(palavras) + QLatin1Char('\n') + c.causa});
            EXPECT_EQ(memo->toPlainText(), texto);
            EXPECT_EQ(gravadas(texto), 0);

            // Confirma is pressed without Corrigir and without typing again. clica requires the
            // button to be enabled, so this also proves that the refused correction is still in
            // progress.
            clica(*janela, "BtConfirma");
            EXPECT_EQ(novasMensagens(), QStringList());
            EXPECT_EQ(gravadas(texto), 1);
        }
    }
};

TEST_F(HistoricoFalhaTest, AnActivityCorrection)
{
    // The discipline has a single version, which is the row the window opens on, so no row needs
    // to be chosen.
    atividade(db, 10, ensino::kDisciplina, {{2001012}});
    falha<ensino::TFormHistoricoAtividade>("DISCIPLINATEMPORAL", "MemoSumula",
                                           "Não foi possível realizar salvamento!");
}

TEST_F(HistoricoFalhaTest, ASyllabusCorrection)
{
    disciplinaComConteudo();
    falha<ensino::TFormHistoricoConteudo>("CONTEUDOPROGRAMATICO", "MemoBibliografia",
                                          "Não Realizou Salvamento");
}

// The session is lost while a correction is typed, another desk changes the
// row, and Confirma reconnects (PostgreSQL), the login's step saving its own
// work on the new session: the correction is told refused, not saved, and
// stays typed for the person to decide.
class HistoricoReconexaoTest : public HistoricoTest
{
protected:
    // caixa is the box typed in and outraMesa the SQL of the other desk's change, which has to
    // touch the row being corrected.
    template <class Janela> void recusada(const char* caixa, const char* outraMesa)
    {
        auto janela = abre<Janela>(10);
        clica(*janela, "BtCorrigir");
        auto* memo = filho<QPlainTextEdit>(*janela, caixa);
        testsupport::foca(memo);
        QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(memo, u8("Digitado"));
        // The order makes the case: the text is typed, the row changes, then the session goes.
        // Confirma is thus the first action to meet the lost session, and it has to find the
        // change after reconnecting.
        db::exec(db, u8(outraMesa));
        perdeSessaoPrincipal();
        novasMensagens();
        clica(*janela, "BtConfirma");
        const QStringList ditas = novasMensagens();
        // Stops here unless there is exactly one message, as first() needs a list that is not
        // empty.
        ASSERT_EQ(ditas.size(), 1);
        EXPECT_TRUE(ditas.first().startsWith(u8("O registro foi alterado ou excluído")))
            << ditas.first().toStdString();
        // Confirma still enabled means the window is still correcting, so the person can choose
        // between trying again and giving up.
        EXPECT_TRUE(filho<QPushButton>(*janela, "BtConfirma")->isEnabled());
        EXPECT_EQ(memo->toPlainText(), u8("Digitado"));
    }
};

TEST_F(HistoricoReconexaoTest, ACorrectionRefusedAfterAReconnectionStaysTyped)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    // Registered before either window is opened, so that the step is in place when Confirma makes
    // a new session.
    testsupport::registraPassoDoLogin(principalDb);
    disciplinaComConteudo();
    // Both calls use the same discipline but change different tables. The first window is
    // destroyed when its call returns, before the second one loads.
    recusada<ensino::TFormHistoricoAtividade>(
        "MemoSumula", "UPDATE DISCIPLINATEMPORAL SET Sumula = 'Da outra mesa' WHERE "
                      "CodAtividadeEnsino = 10");
    recusada<ensino::TFormHistoricoConteudo>(
        "MemoBibliografia", "UPDATE CONTEUDOPROGRAMATICO SET Bibliografia = 'Da outra mesa' "
                            "WHERE CodAtividadeEnsino = 10");
}

// Two attempts in one correction: a code belonging to another activity is refused, then a free one
// is saved and carried over to the activity's own row.
TEST_F(HistoricoTest, CorrectionChecksTheCodeAndRefreshesTheActivity)
{
    atividade(db, 10, ensino::kDisciplina, {{2001012, 2003022}, {2004012}});
    // Exists to own the code AT20, which the first attempt tries to give to activity 10.
    atividade(db, 20, ensino::kDisciplina, {{2001012}});
    auto janela = abre<ensino::TFormHistoricoAtividade>(10);
    clica(*janela, "BtCorrigir");
    QLineEdit* codigo = filho<QLineEdit>(*janela, "edCodigo");
    codigo->clear();
    QTest::keyClicks(codigo, QStringLiteral("AT20"));
    clica(*janela, "BtConfirma");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Código não pode ser igual ao código de outra "
                                         "atividade da \r\npós-graduação da Qorva!")});
    // Looks for AT20 under activity 10 alone, because activity 20 holds it rightfully.
    EXPECT_EQ(conta(db,
                    QStringLiteral("SELECT COUNT(*) FROM DISCIPLINATEMPORAL WHERE "
                                   "CodAtividadeEnsino = :A AND CodSemanticoDisciplina = 'AT20'"),
                    10),
              0);

    // Corrigir is not pressed again: the refusal left the correction in progress.
    codigo->clear();
    // Typed in lower case and expected as MAT10 below, so the code is put in upper case on its way
    // to the database.
    QTest::keyClicks(codigo, QStringLiteral("mat10"));
    QLineEdit* nome = filho<QLineEdit>(*janela, "edNome");
    nome->clear();
    QTest::keyClicks(nome, QStringLiteral("Álgebra"));
    clica(*janela, "BtConfirma");
    EXPECT_EQ(novasMensagens(), QStringList{});
    // Reads ATIVIDADEENSINO and not the version's table: the new name and code must also have
    // reached the activity, joined here as "Álgebra MAT10".
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT NomeAtividadeEnsino || ' ' || "
                                                 "SiglaAtividadeEnsino FROM ATIVIDADEENSINO "
                                                 "WHERE CodAtividadeEnsino = 10"))
                  .toString(),
              QStringLiteral("Álgebra MAT10"));
    // The two buttons together show that the correction has ended: Corrigir can be pressed again
    // and Confirma cannot.
    EXPECT_TRUE(filho<QPushButton>(*janela, "BtCorrigir")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(*janela, "BtConfirma")->isEnabled());
}

// The syllabus counterpart of reopening a version. Syllabi have their own periods, so the
// discipline's version must come through unchanged.
TEST_F(HistoricoTest, DeletingTheLastSyllabusReopensThePreviousOne)
{
    atividade(db, 10, ensino::kDisciplina, {{2001012}});
    // A closed syllabus up to 2002022 and an open one from 2003012, both under a single version
    // that started in 2001012.
    for (const char* sql : {"INSERT INTO CONTEUDOPROGRAMATICO (CodAtividadeEnsino, "
                            "PeriodoLetivoInicio, PeriodoLetivoFim) VALUES (10, 2001012, 2002022)",
                            "INSERT INTO CONTEUDOPROGRAMATICO (CodAtividadeEnsino, "
                            "PeriodoLetivoInicio) VALUES (10, 2003012)"})
        db::exec(db, QString::fromLatin1(sql));
    auto janela = abre<ensino::TFormHistoricoConteudo>(10);
    // No row is chosen: the window opens on the last syllabus, the one that may be deleted.
    responde("BtSim");
    clica(*janela, "BtExclusao");
    EXPECT_EQ(novasMensagens(), QStringList{});
    // A null end is printed as 0, so "2001012-0" means that the first syllabus lost its end
    // 2002022 and is open again. The query needs no condition because one row should be left in
    // the table.
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT PeriodoLetivoInicio || '-' || "
                                                 "COALESCE(PeriodoLetivoFim, 0) FROM "
                                                 "CONTEUDOPROGRAMATICO"))
                  .toString(),
              QStringLiteral("2001012-0"));
    // Guards against reopening or removing the version along with the syllabus.
    EXPECT_EQ(versoes(db, 10), QStringLiteral("2001012--"));
    EXPECT_EQ(filho<QTableWidget>(*janela, "GridHistorico")->rowCount(), 1);
}

// Covers the two texts of a version and the four of a syllabus, with the title that belongs to
// each box.
TEST_F(HistoricoTest, TextsOpenInTheLongTextWindowUnderTheirTitles)
{
    disciplinaComConteudo();
    auto atividade = abre<ensino::TFormHistoricoAtividade>(10);
    confereTextos(*atividade, {{"MemoSumula", "Súmula"}, {"MemoObjetivo", "Objetivo"}});
    // The first window is still open and still in its correction at this point; the syllabus
    // window must work beside it.
    auto conteudo = abre<ensino::TFormHistoricoConteudo>(10);
    confereTextos(*conteudo, {{"MemoConteudo", "Conteudo Programático"},
                              {"MemoBibliografia", "Bibliografia Básica"},
                              {"MemoAvaliacao", "Avaliação"},
                              {"MemoMetodoTrabalho", "Métodos de Trabalho"}});
}

// A text typed in the long-text window, still open beside the syllabus
// history, is part of the correction "Confirma" writes; "Fechar" of the
// correction closes the long-text window and writes nothing. A second double
// click before anything is typed there leaves that window editable and the
// text's box read-only.
TEST_F(HistoricoTest, TheLongTextWindowStillOpenIsConfirmedWithTheCorrection)
{
    disciplinaComConteudo();
    const struct
    {
        const char* botao;
        const char* digitado;
        // The text stored after the case. The second case types "Fechada" but expects the
        // "Confirmada" saved by the first, so the order of the cases matters.
        const char* gravada;
    } casos[] = {
        {"BtConfirma", "Confirmada", "Confirmada"},
        {"BtFechar", "Fechada", "Confirmada"},
    };
    // Shared by both cases, which means that Confirma must leave the window ready for the second
    // correction.
    auto janela = abre<ensino::TFormHistoricoConteudo>(10);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        clica(*janela, "BtCorrigir");
        auto* memo = filho<QPlainTextEdit>(*janela, "MemoBibliografia");
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
        settle();
        // A QPointer turns null when its object is destroyed, which is how the check after the
        // click can tell that the window is really gone and not just hidden.
        QPointer<QWidget> longo = janela->findChild<QWidget*>(u8("FAtividadeEnsinoSumula"));
        ASSERT_NE(longo, nullptr);
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
        settle();
        // The second double click must come back to the window already open; two of them would
        // hold two versions of the same text.
        EXPECT_EQ(janela->findChildren<QWidget*>(u8("FAtividadeEnsinoSumula")).size(), 1);
        // While the long-text window is open it is the one place to type, so the box and that
        // window cannot drift apart.
        EXPECT_TRUE(memo->isReadOnly());
        auto* texto = longo->findChild<QPlainTextEdit*>(u8("edCampo"));
        EXPECT_FALSE(texto->isReadOnly());
        testsupport::foca(texto);
        QTest::keyClick(texto, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(texto, u8(c.digitado));
        // BtFechar during a correction gives up the correction and does not close the history.
        clica(*janela, c.botao);
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_FALSE(longo) << "closed by the history's button";
        EXPECT_EQ(
            db::selectValue(db, u8("SELECT Bibliografia FROM CONTEUDOPROGRAMATICO")).toString(),
            u8(c.gravada));
        // After BtFechar the box must show the stored text again, not the one that was typed
        // beside it.
        EXPECT_EQ(filho<QPlainTextEdit>(*janela, "MemoBibliografia")->toPlainText(), u8(c.gravada));
    }
}

// Closing the syllabus history by its own close button while a row is
// corrected asks once, the text typed in its box or in the long-text window
// still open beside it: "Não" keeps the correction and the text, which
// "Confirma" then writes; "Sim" closes the history and the long-text window
// without another word and writes nothing.
TEST_F(HistoricoTest, ClosingDuringACorrectionAsksAndNoKeepsItForConfirma)
{
    disciplinaComConteudo();
    const struct
    {
        const char* nome;
        // Where the text is typed: in the long-text window, or in the history's own box.
        bool naJanelaLonga;
        QMessageBox::StandardButton resposta;
    } casos[] = {
        {"box, No", false, QMessageBox::No},
        {"box, Yes", false, QMessageBox::Yes},
        {"long-text window, No", true, QMessageBox::No},
        {"long-text window, Yes", true, QMessageBox::Yes},
    };
    const auto gravada = [&] {
        return db::selectValue(db, u8("SELECT Bibliografia FROM CONTEUDOPROGRAMATICO")).toString();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The earlier No case ends by saving "B digitada", so the starting text is put back before
        // the window reads it.
        db::exec(db, u8("UPDATE CONTEUDOPROGRAMATICO SET Bibliografia = 'B'"));
        // A new window for each case, since the Yes cases close theirs.
        auto janela = abre<ensino::TFormHistoricoConteudo>(10);
        novasMensagens();
        clica(*janela, "BtCorrigir");
        auto* memo = filho<QPlainTextEdit>(*janela, "MemoBibliografia");
        QPointer<QWidget> longo;
        // Follows the place of typing, so that the steps below are the same for the box and the
        // long-text window.
        QPlainTextEdit* digitado = memo;
        if (c.naJanelaLonga) {
            QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
            settle();
            longo = janela->findChild<QWidget*>(u8("FAtividadeEnsinoSumula"));
            ASSERT_NE(longo, nullptr);
            digitado = longo->findChild<QPlainTextEdit*>(u8("edCampo"));
        }
        testsupport::foca(digitado);
        // Ctrl+End moves the cursor to the end without selecting, so the typing is appended: "B"
        // becomes "B digitada".
        QTest::keyClick(digitado, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(digitado, u8(" digitada"));
        // Queued before close(), which asks its question before it returns.
        messages->answer(c.resposta);
        janela->close();
        settle();
        EXPECT_EQ(novasMensagens(),
                  QStringList{u8("Há Dados em edição, que serão PERDIDOS caso prossiga "
                                 "fechamento.\nFechar ainda assim?")});
        // Holds for both answers: closing writes nothing by itself, and after No the text is still
        // just typed.
        EXPECT_EQ(gravada(), u8("B"));
        if (c.resposta == QMessageBox::Yes) {
            EXPECT_FALSE(janela->isVisible());
            // Says something only for the long-text cases; in the box cases the pointer was null
            // from the start.
            EXPECT_FALSE(longo) << "the long-text window goes with the history";
            continue;
        }
        // Fatal on purpose: the steps that follow read and click in this window, which makes no
        // sense once it has closed.
        ASSERT_TRUE(janela->isVisible());
        EXPECT_EQ(digitado->toPlainText(), u8("B digitada"));
        // After No, the long-text window must still be there if it was opened, and the box cases
        // must not have opened one.
        EXPECT_EQ(longo.isNull(), !c.naJanelaLonga);
        // In the last No case the long-text window is still open here, so Confirma has to take the
        // text from it.
        clica(*janela, "BtConfirma");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(gravada(), u8("B digitada"));
    }
}

// A version or syllabus the history read is written again or deleted only
// while it holds what was read: this desk's own correction is saved; another
// desk's change or removal of the row since refuses the correction with the
// usual message, the history still correcting with what was typed, and
// refuses the deletion; nothing of this desk is written.
TEST_F(HistoricoTest, AVersionAnotherDeskChangedOrRemovedIsNotWrittenOver)
{
    const struct
    {
        const char* nome;
        // Chooses the syllabus window; otherwise the version window is used.
        bool conteudo;
        // Deletes the row; otherwise the row is corrected.
        bool exclui;
        QStringList outraMesa; // :A is the case's activity
        // The expected result of guardado below: name and summary of the last version, or "-" if
        // it is gone; for syllabi, the whole list of periods with their contents.
        const char* fica;
    } casos[] = {
        {"own correction of a version", false, false, {}, "Digitado 10/Súmula"},
        {"a version changed",
         false,
         false,
         {u8("UPDATE DISCIPLINATEMPORAL SET Sumula = 'Da outra mesa' WHERE "
             "CodAtividadeEnsino = :A AND PeriodoLetivoInicio = 2004012")},
         "Atividade 11/Da outra mesa"},
        {"a version removed",
         false,
         false,
         {u8("DELETE FROM DISCIPLINATEMPORALNIVELCURSOPG WHERE CodAtividadeEnsino = :A AND "
             "PeriodoLetivoInicio = 2004012"),
          u8("DELETE FROM DISCIPLINATEMPORAL WHERE CodAtividadeEnsino = :A AND "
             "PeriodoLetivoInicio = 2004012")},
         "-"},
        {"a version deleted after another desk changed it",
         false,
         true,
         {u8("UPDATE DISCIPLINATEMPORAL SET NomeDisciplina = 'Da outra mesa' WHERE "
             "CodAtividadeEnsino = :A AND PeriodoLetivoInicio = 2004012")},
         "Da outra mesa/Súmula"},
        {"a level of the version removed before its deletion",
         false,
         true,
         {u8("DELETE FROM DISCIPLINATEMPORALNIVELCURSOPG WHERE CodAtividadeEnsino = :A AND "
             "PeriodoLetivoInicio = 2004012")},
         "Atividade 14/Súmula"},
        {"own correction of a syllabus", true, false, {}, "2001012-2002022:C 2003012-0:Digitado"},
        {"a syllabus changed",
         true,
         false,
         {u8("UPDATE CONTEUDOPROGRAMATICO SET Conteudo = 'Da outra mesa' WHERE "
             "CodAtividadeEnsino = :A AND PeriodoLetivoInicio = 2003012")},
         "2001012-2002022:C 2003012-0:Da outra mesa"},
        {"a syllabus removed",
         true,
         false,
         {u8("DELETE FROM CONTEUDOPROGRAMATICO WHERE CodAtividadeEnsino = :A AND "
             "PeriodoLetivoInicio = 2003012")},
         "2001012-2002022:C"},
        {"a syllabus deleted after another desk changed it",
         true,
         true,
         {u8("UPDATE CONTEUDOPROGRAMATICO SET Avaliacao = 'Da outra mesa' WHERE "
             "CodAtividadeEnsino = :A AND PeriodoLetivoInicio = 2003012")},
         "2001012-2002022:C 2003012-0:C"},
    };
    // Each case has its own activity, numbered from 10 in the order of the list. Names in the
    // expected texts, such as "Atividade 11" in the second case and "Atividade 14" in the fifth,
    // depend on that order, so a version case inserted earlier shifts them.
    qlonglong codigo = 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const db::Params a{{QStringLiteral("A"), codigo}};
        // The last version, open from 2004012, is the one the cases work on; the closed one before
        // it makes a deletion something other than the end of the activity.
        atividade(db, codigo, ensino::kDisciplina, {{2001012, 2003022}, {2004012}});
        db::exec(db,
                 u8("INSERT INTO CONTEUDOPROGRAMATICO (CodAtividadeEnsino, PeriodoLetivoInicio, "
                    "PeriodoLetivoFim, Conteudo) VALUES (:A, 2001012, 2002022, 'C'), (:A, "
                    "2003012, NULL, 'C')"),
                 a);
        // What stays of the version or the syllabi.
        const auto guardado = [&]() -> QString {
            if (!c.conteudo) {
                const db::RowSet r =
                    db::select(db,
                               u8("SELECT NomeDisciplina, Sumula FROM DISCIPLINATEMPORAL WHERE "
                                  "CodAtividadeEnsino = :A AND PeriodoLetivoInicio = 2004012"),
                               a);
                // The "-" tells a removed row from a row with empty texts, which would read "/".
                return r.isEmpty()
                           ? u8("-")
                           : r.text(0, u8("NomeDisciplina")) + u8("/") + r.text(0, u8("Sumula"));
            }
            // All the syllabi are listed, in order of period, because a wrong deletion would also
            // show in the previous one: its end 2002022 must not be cleared when the deletion is
            // refused.
            const db::RowSet r = db::select(
                db,
                u8("SELECT PeriodoLetivoInicio, COALESCE(PeriodoLetivoFim, 0), Conteudo FROM "
                   "CONTEUDOPROGRAMATICO WHERE CodAtividadeEnsino = :A ORDER BY "
                   "PeriodoLetivoInicio"),
                a);
            QStringList out;
            for (int i = 0; i < r.size(); ++i)
                out << r.value(i, 0).toString() + u8("-") + r.value(i, 1).toString() + u8(":") +
                           r.value(i, 2).toString();
            return out.join(QLatin1Char(' '));
        };

        // abre needs the window's type at compile time, so there is a pointer for each type and
        // one of them is filled. Both are declared out here to keep the window alive until the end
        // of the case.
        std::unique_ptr<ensino::TFormHistoricoConteudo> conteudos;
        std::unique_ptr<ensino::TFormHistoricoAtividade> versoesLidas;
        if (c.conteudo)
            conteudos = abre<ensino::TFormHistoricoConteudo>(codigo);
        else
            versoesLidas = abre<ensino::TFormHistoricoAtividade>(codigo);
        // The two windows are distinct types, so one side is cast to QWidget to give the
        // conditional expression a common type.
        QWidget* janela = conteudos ? static_cast<QWidget*>(conteudos.get()) : versoesLidas.get();
        const char* campo = c.conteudo ? "MemoConteudo" : "edNome";
        const QString digitado = c.conteudo ? u8("Digitado") : u8("Digitado %1").arg(codigo);
        if (!c.exclui) {
            clica(*janela, "BtCorrigir");
            if (c.conteudo)
                filho<QPlainTextEdit>(*janela, campo)->setPlainText(digitado);
            else {
                filho<QLineEdit>(*janela, campo)->clear();
                QTest::keyClicks(filho<QLineEdit>(*janela, campo), digitado);
            }
        }
        // Runs after the window has read its rows and after the typing, so that what the window
        // remembers no longer matches what is stored.
        for (const QString& sql : c.outraMesa)
            db::exec(db, sql, a);
        // Deletion compares more than the version's own row: in the case where just a level row
        // was removed, the version is unchanged and the deletion must still be refused.
        if (c.exclui) {
            responde("BtSim");
            clica(*janela, "BtExclusao");
        } else {
            clica(*janela, "BtConfirma");
        }
        const QStringList mostradas = novasMensagens();
        // No statement from another desk means this desk's own work, which must be saved without a
        // message.
        if (c.outraMesa.isEmpty()) {
            EXPECT_EQ(mostradas, QStringList());
        } else {
            ASSERT_EQ(mostradas.size(), 1);
            EXPECT_TRUE(mostradas.first().contains(
                u8("O registro foi alterado ou excluído por outro usuário")))
                << mostradas.first().toStdString();
            // After a refused correction, the window must still hold the text and be able to
            // confirm it. A refused deletion has nothing typed to keep.
            if (!c.exclui) {
                EXPECT_TRUE(filho<QPushButton>(*janela, "BtConfirma")->isEnabled());
                EXPECT_EQ(c.conteudo ? filho<QPlainTextEdit>(*janela, campo)->toPlainText()
                                     : filho<QLineEdit>(*janela, campo)->text(),
                          digitado);
            }
        }
        // For a refusal this is the other desk's result, which shows that no part of this desk's
        // change was written.
        EXPECT_EQ(guardado(), u8(c.fica));
        ++codigo;
    }
}

// After a correction refused for another desk's change, Fechar shows the
// rows as they now stand, on the row chosen, so that the correction made
// again over it is saved; in both history windows.
TEST_F(HistoricoTest, ClosingARefusedCorrectionShowsTheRowAsItNowStandsAndTheRetrySaves)
{
    // The other desk changes a different column from the one typed. The refusal therefore concerns
    // the whole row, and the final SELECT can show both changes side by side.
    const struct
    {
        const char* nome;
        bool conteudo;
        const char* campo;     // typed in each try
        const char* outraMesa; // another desk's change of the first row; :A the activity
        const char* mostra;    // the text that shows that change
        const char* guardado;  // a SELECT of the first row: typed and changed
    } casos[] = {
        {"a version", false, "edNome",
         "UPDATE DISCIPLINATEMPORAL SET Sumula = 'Da outra mesa' WHERE CodAtividadeEnsino = :A "
         "AND PeriodoLetivoInicio = 2001012",
         "MemoSumula",
         "SELECT NomeDisciplina || '/' || Sumula FROM DISCIPLINATEMPORAL WHERE "
         "CodAtividadeEnsino = :A AND PeriodoLetivoInicio = 2001012"},
        {"a syllabus", true, "MemoConteudo",
         "UPDATE CONTEUDOPROGRAMATICO SET Bibliografia = 'Da outra mesa' WHERE "
         "CodAtividadeEnsino = :A AND PeriodoLetivoInicio = 2001012",
         "MemoBibliografia",
         "SELECT Conteudo || '/' || Bibliografia FROM CONTEUDOPROGRAMATICO WHERE "
         "CodAtividadeEnsino = :A AND PeriodoLetivoInicio = 2001012"},
    };
    // A fresh activity for each case keeps its rows apart from those of the previous case.
    qlonglong codigo = 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const db::Params a{{QStringLiteral("A"), codigo}};
        atividade(db, codigo, ensino::kDisciplina, {{2001012, 2003022}, {2004012}});
        db::exec(db,
                 u8("INSERT INTO CONTEUDOPROGRAMATICO (CodAtividadeEnsino, PeriodoLetivoInicio, "
                    "PeriodoLetivoFim, Conteudo, Bibliografia) VALUES (:A, 2001012, 2002022, "
                    "'C', 'B'), (:A, 2003012, NULL, 'C', 'B')"),
                 a);
        std::unique_ptr<ensino::TFormHistoricoConteudo> conteudos;
        std::unique_ptr<ensino::TFormHistoricoAtividade> versoesLidas;
        if (c.conteudo)
            conteudos = abre<ensino::TFormHistoricoConteudo>(codigo);
        else
            versoesLidas = abre<ensino::TFormHistoricoAtividade>(codigo);
        QWidget* janela = conteudos ? static_cast<QWidget*>(conteudos.get()) : versoesLidas.get();
        const QString digitado = u8("Digitado %1").arg(codigo);
        // One complete attempt, from Corrigir to Confirma, run once against the outdated row and
        // once after the rows were read again. Starting with BtCorrigir, it needs a window that is
        // not correcting.
        const auto corrige = [&] {
            clica(*janela, "BtCorrigir");
            if (c.conteudo) {
                filho<QPlainTextEdit>(*janela, c.campo)->setPlainText(digitado);
            } else {
                auto* nome = filho<QLineEdit>(*janela, c.campo);
                nome->clear();
                QTest::keyClicks(nome, digitado);
            }
            clica(*janela, "BtConfirma");
        };
        // The first row is chosen on purpose: it is not the last one, so returning to it after
        // Fechar shows that the choice was kept.
        linha(*janela, 0);
        // Read before the other desk's change, to be compared after the refusal.
        const QString lido = filho<QPlainTextEdit>(*janela, c.mostra)->toPlainText();
        db::exec(db, u8(c.outraMesa), a);
        corrige();
        const QStringList mostradas = novasMensagens();
        ASSERT_EQ(mostradas.size(), 1);
        EXPECT_TRUE(
            mostradas.first().contains(u8("O registro foi alterado ou excluído por outro usuário")))
            << mostradas.first().toStdString();
        // A refusal does not refresh the boxes; the window goes on showing the row as it was first
        // read.
        EXPECT_EQ(filho<QPlainTextEdit>(*janela, c.mostra)->toPlainText(), lido)
            << "the refused correction stays";

        // Ends the refused correction, and with it the window reads the rows again; the window
        // itself stays open.
        clica(*janela, "BtFechar");
        EXPECT_TRUE(janela->isVisible());
        EXPECT_EQ(filho<QTableWidget>(*janela, "GridHistorico")->currentRow(), 0)
            << "the row chosen";
        EXPECT_EQ(filho<QPlainTextEdit>(*janela, c.mostra)->toPlainText(), u8("Da outra mesa"));

        // The same text as before is accepted now, because the window has read the row with the
        // other desk's change in it.
        corrige();
        EXPECT_EQ(novasMensagens(), QStringList());
        // Both changes must survive: for activity 10 the version reads "Digitado 10/Da outra
        // mesa".
        EXPECT_EQ(db::selectValue(db, u8(c.guardado), a).toString(),
                  digitado + u8("/Da outra mesa"));
        ++codigo;
    }
}

// A deletion of the last row refused for another desk's change shows the
// rows as they now stand, so that the deletion tried again goes; in both
// history windows.
TEST_F(HistoricoTest, ARefusedDeletionShowsTheRowsAsTheyNowStandAndTheRetryDeletes)
{
    // The change is made to a text that the deletion does not touch, so a refusal shows that the
    // whole row is compared and not just its period.
    const struct
    {
        const char* nome;
        bool conteudo;
        const char* outraMesa; // another desk's change of the last row; :A the activity
        const char* mostra;    // the text that shows it
        const char* fica;      // a SELECT of the starts that stay
    } casos[] = {
        {"a version", false,
         "UPDATE DISCIPLINATEMPORAL SET Sumula = 'Da outra mesa' WHERE CodAtividadeEnsino = :A "
         "AND PeriodoLetivoInicio = 2004012",
         "MemoSumula",
         "SELECT PeriodoLetivoInicio FROM DISCIPLINATEMPORAL WHERE CodAtividadeEnsino = :A "
         "ORDER BY PeriodoLetivoInicio"},
        {"a syllabus", true,
         "UPDATE CONTEUDOPROGRAMATICO SET Avaliacao = 'Da outra mesa' WHERE CodAtividadeEnsino "
         "= :A AND PeriodoLetivoInicio = 2003012",
         "MemoAvaliacao",
         "SELECT PeriodoLetivoInicio FROM CONTEUDOPROGRAMATICO WHERE CodAtividadeEnsino = :A "
         "ORDER BY PeriodoLetivoInicio"},
    };
    qlonglong codigo = 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const db::Params a{{QStringLiteral("A"), codigo}};
        atividade(db, codigo, ensino::kDisciplina, {{2001012, 2003022}, {2004012}});
        db::exec(db,
                 u8("INSERT INTO CONTEUDOPROGRAMATICO (CodAtividadeEnsino, PeriodoLetivoInicio, "
                    "PeriodoLetivoFim, Conteudo, Avaliacao) VALUES (:A, 2001012, 2002022, 'C', "
                    "'A'), (:A, 2003012, NULL, 'C', 'A')"),
                 a);
        // The start periods still stored, in order and separated by blanks, for example "2001012
        // 2004012" for the versions.
        const auto inicios = [&] {
            const db::RowSet r = db::select(db, u8(c.fica), a);
            QStringList out;
            for (int i = 0; i < r.size(); ++i)
                out << r.value(i, 0).toString();
            return out.join(QLatin1Char(' '));
        };
        std::unique_ptr<ensino::TFormHistoricoConteudo> conteudos;
        std::unique_ptr<ensino::TFormHistoricoAtividade> versoesLidas;
        if (c.conteudo)
            conteudos = abre<ensino::TFormHistoricoConteudo>(codigo);
        else
            versoesLidas = abre<ensino::TFormHistoricoAtividade>(codigo);
        QWidget* janela = conteudos ? static_cast<QWidget*>(conteudos.get()) : versoesLidas.get();
        const QString antes = inicios();
        // Made after the window has read its rows, so the deletion starts from an outdated row.
        db::exec(db, u8(c.outraMesa), a);
        responde("BtSim");
        clica(*janela, "BtExclusao");
        const QStringList mostradas = novasMensagens();
        ASSERT_EQ(mostradas.size(), 1);
        EXPECT_TRUE(
            mostradas.first().contains(u8("O registro foi alterado ou excluído por outro usuário")))
            << mostradas.first().toStdString();
        // The refusal must leave the rows exactly as they were.
        EXPECT_EQ(inicios(), antes);
        // Unlike a refused correction, which keeps its old view until Fechar, a refused deletion
        // shows the changed row at once: there is no typing to protect.
        EXPECT_EQ(filho<QPlainTextEdit>(*janela, c.mostra)->toPlainText(), u8("Da outra mesa"));

        // The first script was used by the refused attempt, and the retry asks for confirmation
        // again.
        responde("BtSim");
        clica(*janela, "BtExclusao");
        EXPECT_EQ(novasMensagens(), QStringList());
        // Takes the first start from the earlier list: "2001012 2004012" gives "2001012", the row
        // that must remain.
        EXPECT_EQ(inicios(), antes.section(QLatin1Char(' '), 0, 0));
        EXPECT_EQ(filho<QTableWidget>(*janela, "GridHistorico")->rowCount(), 1);
        ++codigo;
    }
}

} // namespace

namespace {

using namespace ensinotest;

// Texts another program stored in Latin-1 bytes, and a text in an integer
// column, are compared as stored: the history corrects and deletes such a
// version or syllabus (the previous one reopened), what the person left
// untouched staying byte for byte; another desk's change since is still
// refused.
TEST_F(HistoricoTest, VersionsAndSyllabiStoredInOtherBytesAreCorrectedAndDeleted)
{
    if (testsupport::testEngine() != db::Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL stores only valid UTF-8 and typed integers";
    // The byte FA cannot occur in UTF-8, so a window that decoded this text and wrote it back, or
    // compared it after decoding, would not meet the same bytes again.
    const QString latin1 = u8("53FA6D756C61"); // "Súmula" in Latin-1
    const struct
    {
        const char* nome;
        bool conteudo;
        bool exclui;
        const char* outraMesa; // :A is the case's activity
        // Expected rows as guardado prints them. In the deleted version's case the remaining row
        // reads "2001012-null", its end 2003022 having been cleared, while its bytes and its
        // text-typed level stay as they were.
        const char* fica;
    } casos[] = {
        {"a version corrected", false, false, nullptr,
         "2001012-2003022:53FA6D756C61:text:Atividade 10 "
         "2004012-null:53FA6D756C61:text:Digitado 10"},
        {"a version deleted", false, true, nullptr, "2001012-null:53FA6D756C61:text:Atividade 11"},
        {"a version another desk changed", false, false,
         "UPDATE DISCIPLINATEMPORAL SET Objetivo = 'Da outra mesa' WHERE CodAtividadeEnsino = :A "
         "AND PeriodoLetivoInicio = 2004012",
         "2001012-2003022:53FA6D756C61:text:Atividade 12 "
         "2004012-null:53FA6D756C61:text:Atividade 12"},
        {"a syllabus corrected", true, false, nullptr,
         "2001012-2002022:53FA6D756C61:B 2003012-null:53FA6D756C61:Digitado"},
        {"a syllabus deleted", true, true, nullptr, "2001012-null:53FA6D756C61:B"},
        {"a syllabus another desk changed", true, true,
         "UPDATE CONTEUDOPROGRAMATICO SET Avaliacao = 'Da outra mesa' WHERE "
         "CodAtividadeEnsino = :A AND PeriodoLetivoInicio = 2003012",
         "2001012-2002022:53FA6D756C61:B 2003012-null:53FA6D756C61:B"},
    };
    // The expected texts name the activities by number, "Atividade 11" for the second case, so
    // they depend on the order of the list.
    qlonglong codigo = 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const db::Params a{{u8("A"), codigo}};
        atividade(db, codigo, ensino::kDisciplina, {{2001012, 2003022}, {2004012}});
        // The cast from a blob stores the bytes as TEXT without converting them. SQLite keeps
        // 'dois' as text in the integer column, because it cannot be turned into a number.
        db::exec(db,
                 u8("UPDATE DISCIPLINATEMPORAL SET Sumula = CAST(X'%1' AS TEXT), "
                    "CodNivelCursoPG = 'dois' WHERE CodAtividadeEnsino = :A")
                     .arg(latin1),
                 a);
        db::exec(db,
                 u8("INSERT INTO CONTEUDOPROGRAMATICO (CodAtividadeEnsino, PeriodoLetivoInicio, "
                    "PeriodoLetivoFim, Conteudo, Bibliografia) VALUES (:A, 2001012, 2002022, "
                    "CAST(X'%1' AS TEXT), 'B'), (:A, 2003012, NULL, CAST(X'%1' AS TEXT), 'B')")
                     .arg(latin1),
                 a);
        // Each row's period, the untouched text's bytes and what was typed.
        const auto guardado = [&]() {
            // hex shows the bytes themselves, where reading the text would hide a change of
            // encoding; typeof shows whether the level is still text. hex and typeof are SQLite
            // functions, which the skip above allows for.
            const QString sql =
                c.conteudo
                    ? u8("SELECT PeriodoLetivoInicio || '-' || COALESCE(PeriodoLetivoFim, 'null') "
                         "|| ':' || hex(CAST(Conteudo AS BLOB)) || ':' || Bibliografia FROM "
                         "CONTEUDOPROGRAMATICO WHERE CodAtividadeEnsino = :A ORDER BY "
                         "PeriodoLetivoInicio")
                    : u8("SELECT PeriodoLetivoInicio || '-' || COALESCE(PeriodoLetivoFim, 'null') "
                         "|| ':' || hex(CAST(Sumula AS BLOB)) || ':' || typeof(CodNivelCursoPG) "
                         "|| ':' || NomeDisciplina FROM DISCIPLINATEMPORAL WHERE "
                         "CodAtividadeEnsino = :A ORDER BY PeriodoLetivoInicio");
            const db::RowSet r = db::select(db, sql, a);
            QStringList out;
            for (int i = 0; i < r.size(); ++i)
                out << r.value(i, 0).toString();
            return out.join(QLatin1Char(' '));
        };

        std::unique_ptr<ensino::TFormHistoricoConteudo> conteudos;
        std::unique_ptr<ensino::TFormHistoricoAtividade> versoesLidas;
        if (c.conteudo)
            conteudos = abre<ensino::TFormHistoricoConteudo>(codigo);
        else
            versoesLidas = abre<ensino::TFormHistoricoAtividade>(codigo);
        QWidget* janela = conteudos ? static_cast<QWidget*>(conteudos.get()) : versoesLidas.get();
        if (!c.exclui) {
            clica(*janela, "BtCorrigir");
            if (c.conteudo) {
                // Types in a column other than the one with the Latin-1 bytes, so that the
                // untouched text can be checked after the save.
                filho<QPlainTextEdit>(*janela, "MemoBibliografia")->setPlainText(u8("Digitado"));
            } else {
                auto* nome = filho<QLineEdit>(*janela, "edNome");
                nome->clear();
                QTest::keyClicks(nome, u8("Digitado %1").arg(codigo));
            }
        }
        // Comes after the typing and before the button, the moment at which the row the window
        // read becomes outdated.
        if (c.outraMesa)
            db::exec(db, u8(c.outraMesa), a);
        if (c.exclui) {
            responde("BtSim");
            clica(*janela, "BtExclusao");
        } else {
            clica(*janela, "BtConfirma");
        }
        const QStringList mostradas = novasMensagens();
        if (!c.outraMesa) {
            EXPECT_EQ(mostradas, QStringList());
        } else {
            ASSERT_EQ(mostradas.size(), 1);
            EXPECT_TRUE(mostradas.first().contains(
                u8("O registro foi alterado ou excluído por outro usuário")))
                << mostradas.first().toStdString();
        }
        EXPECT_EQ(guardado(), u8(c.fica));
        ++codigo;
    }
}

// The activity row mirrors its version as stored: a correction of the
// credits, or the deletion of the last version (the previous one reopened),
// leaves the activity holding what the version holds, a modality it lacks
// and a name another program stored in Latin-1 bytes (SQLite) byte for
// byte; another desk's change of the version since is refused and the
// activity stays.
TEST_F(HistoricoTest, TheActivityMirrorsItsVersionAsStored)
{
    // The byte C1 is not valid in UTF-8, so the name survives only if it is carried over without
    // being decoded.
    const QString latin1 = u8("C16C6765627261"); // "Álgebra" in Latin-1
    const struct
    {
        const char* nome;
        bool bytes; // the name in Latin-1 bytes (SQLite only)
        bool exclui;
        const char* outraMesa; // :A is the case's activity
        const char* fica;      // credits:modality:start-end of the activity
    } casos[] = {
        {"credits corrected", false, false, nullptr, "5:1:2004012-null"},
        {"credits corrected, the name in Latin-1", true, false, nullptr, "5:1:2004012-null"},
        {"the last version deleted", false, true, nullptr, "4:1:2001012-null"},
        {"the last version deleted, the name in Latin-1", true, true, nullptr, "4:1:2001012-null"},
        {"credits corrected after another desk's change", false, false,
         "UPDATE DISCIPLINATEMPORAL SET Objetivo = 'Da outra mesa' WHERE CodAtividadeEnsino = :A "
         "AND PeriodoLetivoInicio = 2004012",
         "4:1:2004012-null"},
    };
    const bool sqlite = testsupport::testEngine() == db::Engine::Sqlite;
    // Raised at the start of a case that runs, so the first activity is 11 and a skipped case uses
    // no number.
    qlonglong codigo = 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.bytes && !sqlite)
            continue; // PostgreSQL stores only valid UTF-8
        const db::Params a{{u8("A"), ++codigo}};
        atividade(db, codigo, ensino::kDisciplina, {{2001012, 2003022}, {2004012}});
        // Takes the modality from the versions and leaves the activity's own. That is why the
        // expected texts have 1 in the middle: a missing modality must not blank the activity's.
        db::exec(db,
                 u8("UPDATE DISCIPLINATEMPORAL SET ModalidadeEnsino = NULL WHERE "
                    "CodAtividadeEnsino = :A"),
                 a);
        // The name is stored in the same bytes in the version and in the activity, as if the two
        // had been in step before the change.
        if (c.bytes)
            for (const char* sql : {"UPDATE DISCIPLINATEMPORAL SET NomeDisciplina = CAST(X'%1' AS "
                                    "TEXT) WHERE CodAtividadeEnsino = :A",
                                    "UPDATE ATIVIDADEENSINO SET NomeAtividadeEnsino = CAST(X'%1' "
                                    "AS TEXT) WHERE CodAtividadeEnsino = :A"})
                db::exec(db, u8(sql).arg(latin1), a);
        auto janela = abre<ensino::TFormHistoricoAtividade>(codigo);
        // Row 1 is the version from 2004012, the last one, which the activity's row mirrors.
        linha(*janela, 1);
        if (c.exclui) {
            responde("BtSim");
            clica(*janela, "BtExclusao");
        } else {
            clica(*janela, "BtCorrigir");
            auto* creditos = filho<QLineEdit>(*janela, "edCreditos");
            creditos->clear();
            QTest::keyClicks(creditos, u8("5"));
        }
        // Runs after the credits are typed and before Confirma. None of the deletion cases has
        // such a statement.
        if (c.outraMesa)
            db::exec(db, u8(c.outraMesa), a);
        if (!c.exclui)
            clica(*janela, "BtConfirma");
        // The flag says whether a refusal is expected, which is so just when another desk changed
        // the version.
        confereRecusa(novasMensagens(), c.outraMesa != nullptr);
        // PostgreSQL wants one type for all the arguments of COALESCE, so the numbers are cast to
        // text before 'null' can stand in for a missing one.
        EXPECT_EQ(db::selectValue(db,
                                  u8("SELECT NrCreditosVigente || ':' || "
                                     "COALESCE(CAST(ModalidadeEnsino AS VARCHAR(4)), 'null') || "
                                     "':' || PeriodoLetivoInicio || '-' || "
                                     "COALESCE(CAST(PeriodoLetivoFim AS VARCHAR(10)), 'null') "
                                     "FROM ATIVIDADEENSINO WHERE CodAtividadeEnsino = :A"),
                                  a)
                      .toString(),
                  u8(c.fica));
        // For the Latin-1 cases the name is compared as bytes plus storage type, "C16C6765627261
        // text". Those functions belong to SQLite, and these cases have been skipped on other
        // engines.
        const QString nome = c.bytes ? u8("hex(CAST(NomeAtividadeEnsino AS BLOB)) || ' ' || "
                                          "typeof(NomeAtividadeEnsino)")
                                     : u8("NomeAtividadeEnsino");
        EXPECT_EQ(
            db::selectValue(
                db, u8("SELECT %1 FROM ATIVIDADEENSINO WHERE CodAtividadeEnsino = :A").arg(nome), a)
                .toString(),
            c.bytes ? latin1 + u8(" text") : u8("Atividade %1").arg(codigo));
    }
}

// A version without a modality takes the activity's, or 1 when the activity
// has none either, once its name is corrected: stored in the version, and
// the activity mirrors it. A version with one keeps it.
TEST_F(HistoricoTest, AVersionWithoutModalityIsGivenOneWhenCorrected)
{
    const struct
    {
        const char* nome;
        const char* versao;    // the version's modality, SQL
        const char* atividade; // the activity's
        // For example "2:2": the version had none, took the 2 of its activity, and the activity
        // still has it.
        const char* fica;      // version:activity
    } casos[] = {
        {"neither has one", "NULL", "NULL", "1:1"},
        {"the activity's 1", "NULL", "1", "1:1"},
        {"the activity's 2", "NULL", "2", "2:2"},
        {"the version's own", "3", "1", "3:3"},
    };
    qlonglong codigo = 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const db::Params a{{u8("A"), ++codigo}};
        atividade(db, codigo, ensino::kDisciplina, {{2004012}});
        // One statement for both tables: the first letter of the table's name, D for
        // DISCIPLINATEMPORAL, chooses between the version's value and the activity's. The values
        // are pieces of SQL, so that NULL can be written as such.
        for (const char* tabela : {"DISCIPLINATEMPORAL", "ATIVIDADEENSINO"})
            db::exec(db,
                     u8("UPDATE %1 SET ModalidadeEnsino = %2 WHERE CodAtividadeEnsino = :A")
                         .arg(QLatin1String(tabela),
                              QLatin1String(tabela[0] == 'D' ? c.versao : c.atividade)),
                     a);
        auto janela = abre<ensino::TFormHistoricoAtividade>(codigo);
        linha(*janela, 0);
        clica(*janela, "BtCorrigir");
        auto* nome = filho<QLineEdit>(*janela, "edNome");
        // Changes the name and leaves the modality alone, so the value found afterwards was
        // supplied by the save.
        nome->clear();
        QTest::keyClicks(nome, u8("Outro nome %1").arg(codigo));
        clica(*janela, "BtConfirma");
        EXPECT_EQ(novasMensagens(), QStringList());
        // The activity has a single version, so the join gives one row with both modalities.
        EXPECT_EQ(db::selectValue(db,
                                  u8("SELECT COALESCE(CAST(V.ModalidadeEnsino AS VARCHAR(4)), "
                                     "'null') || ':' || COALESCE(CAST(A.ModalidadeEnsino AS "
                                     "VARCHAR(4)), 'null') FROM DISCIPLINATEMPORAL V JOIN "
                                     "ATIVIDADEENSINO A ON A.CodAtividadeEnsino = "
                                     "V.CodAtividadeEnsino WHERE V.CodAtividadeEnsino = :A"),
                                  a)
                      .toString(),
                  u8(c.fica));
    }
}

// A box the correction leaves as it showed the version keeps what is
// stored, a code in lower case and a name with blanks; what is typed is
// written as the version keeps it, the code in upper case and trimmed, also
// when it comes to the stored value.
TEST_F(HistoricoTest, ABoxLeftAsShownKeepsTheStoredCodeAndName)
{
    const struct
    {
        const char* nome;
        const char* caixa;    // the box typed in
        const char* digitado; // %1: the case's activity
        // In the fourth case "mt11" is typed over a box showing "mt11", so the box counts as
        // untouched and the lower case stays, while "MT11" differs from what was shown and is
        // written. Likewise " Outro 11 " is stored as "Outro 11".
        const char* fica;     // code|name|credits
    } casos[] = {
        {"the credits typed", "edCreditos", "5", "mt%1|Nome %1  |5"},
        {"the code typed", "edCodigo", "nv%1", "NV%1|Nome %1  |4"},
        {"the code typed as it showed", "edCodigo", "mt%1", "mt%1|Nome %1  |4"},
        {"the code typed in upper case", "edCodigo", "MT%1", "MT%1|Nome %1  |4"},
        {"the name typed", "edNome", " Outro %1 ", "mt%1|Outro %1|4"},
        {"the name typed without its blanks", "edNome", "Nome %1", "mt%1|Nome %1|4"},
    };
    qlonglong codigo = 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const db::Params a{{u8("A"), ++codigo}};
        atividade(db, codigo, ensino::kDisciplina, {{2004012}});
        // The name ends in two blanks and the code is in lower case, two things a save that tidied
        // every box would alter.
        db::exec(db,
                 u8("UPDATE DISCIPLINATEMPORAL SET CodSemanticoDisciplina = :C, NomeDisciplina = "
                    ":N WHERE CodAtividadeEnsino = :A"),
                 {{u8("A"), codigo},
                  {u8("C"), u8("mt%1").arg(codigo)},
                  {u8("N"), u8("Nome %1  ").arg(codigo)}});
        auto janela = abre<ensino::TFormHistoricoAtividade>(codigo);
        linha(*janela, 0);
        clica(*janela, "BtCorrigir");
        auto* caixa = filho<QLineEdit>(*janela, c.caixa);
        // Selects the content so that the first key replaces it; the typed text then stands alone
        // in the box.
        caixa->selectAll();
        QTest::keyClicks(caixa, u8(c.digitado).arg(codigo));
        clica(*janela, "BtConfirma");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(db::selectValue(db,
                                  u8("SELECT CodSemanticoDisciplina || '|' || NomeDisciplina || "
                                     "'|' || NrCreditos FROM DISCIPLINATEMPORAL WHERE "
                                     "CodAtividadeEnsino = :A"),
                                  a)
                      .toString(),
                  u8(c.fica).arg(codigo));
    }
}

// A version's value stored longer than its box shows whole: its end
// corrected, it is written whole with the correction; left as shown while
// another box is typed, it stays as stored. (PostgreSQL holds no name
// longer than the box's width.)
TEST_F(HistoricoTest, ANarrowBoxShowsTheStoredVersionWhole)
{
    // The text has 78 characters, and its last word, "Aplicações", has the 10 that one case below
    // erases.
    const QString longo = u8("Tópicos Avançados em Teoria Espectral de Operadores Não Limitados e "
                             "Aplicações");
    // Keeps the long-name cases meaningful if the text above is ever changed for a shorter one.
    ASSERT_GT(longo.size(), 72);
    const struct
    {
        const char* nome;
        bool nomeLongo; // else long credits
        const char* caixa;
        // Counts match the end of each value: 1 turns 1234 into 123, so typing 5 gives 1235; 4
        // clears "Nome"; 10 removes "Aplicações"; 1 clears the credits 4.
        int apagadas; // with Backspace at its end
        const char* digitado;
        const char* fica; // name|credits, the name's "*" as stored, "+" corrected
    } casos[] = {
        {"long credits' end corrected", false, "edCreditos", 1, "5", "Nome|1235"},
        {"long credits left, the name typed", false, "edNome", 4, "Outro", "Outro|1234"},
        {"a long name's end corrected", true, "edNome", 10, "Usos", "+|4"},
        {"a long name left, the credits typed", true, "edCreditos", 1, "6", "*|6"},
    };
    const bool sqlite = testsupport::testEngine() == db::Engine::Sqlite;
    qlonglong codigo = 10;
    for (const auto& c : casos) {
        if (c.nomeLongo && !sqlite)
            continue;
        SCOPED_TRACE(c.nome);
        const db::Params a{{u8("A"), ++codigo}};
        atividade(db, codigo, ensino::kDisciplina, {{2004012}});
        db::exec(db,
                 u8("UPDATE DISCIPLINATEMPORAL SET NomeDisciplina = :N, NrCreditos = :K WHERE "
                    "CodAtividadeEnsino = :A"),
                 {{u8("A"), codigo},
                  {u8("N"), c.nomeLongo ? longo : u8("Nome")},
                  {u8("K"), c.nomeLongo ? 4 : 1234}});
        auto janela = abre<ensino::TFormHistoricoAtividade>(codigo);
        linha(*janela, 0);
        // Checked before the correction starts: a box that cut the value would give back a
        // shortened one when saved. The long value is in the name or in the credits, depending on
        // the case.
        EXPECT_EQ(
            filho<QLineEdit>(*janela, c.nomeLongo ? "edNome" : "edCreditos")->text().toStdString(),
            (c.nomeLongo ? longo : u8("1234")).toStdString());
        clica(*janela, "BtCorrigir");
        auto* caixa = filho<QLineEdit>(*janela, c.caixa);
        testsupport::foca(caixa);
        // Puts the cursor after the last character, so that Backspace erases from the end of the
        // value.
        QTest::keyClick(caixa, Qt::Key_End);
        for (int i = 0; i < c.apagadas; ++i)
            QTest::keyClick(caixa, Qt::Key_Backspace);
        QTest::keyClicks(caixa, u8(c.digitado));
        clica(*janela, "BtConfirma");
        EXPECT_EQ(novasMensagens(), QStringList());
        // "*" becomes the long name as stored, and "+" the long name without its last 10
        // characters followed by "Usos". The name contains neither sign, so the two replacements
        // cannot disturb each other.
        EXPECT_EQ(db::selectValue(db,
                                  u8("SELECT NomeDisciplina || '|' || NrCreditos FROM "
                                     "DISCIPLINATEMPORAL WHERE CodAtividadeEnsino = :A"),
                                  a)
                      .toString()
                      .toStdString(),
                  u8(c.fica)
                      .replace(u8("*"), longo)
                      .replace(u8("+"), longo.chopped(10) + u8("Usos"))
                      .toStdString());
    }
}

// Texts another program stored with CR LF line ends stay byte for byte when
// a correction of the version or the syllabus saves another text of the
// row; the text typed is written as its box gives it.
TEST_F(HistoricoTest, ACorrectionKeepsTheLineEndsOfTheTextsNotTyped)
{
    // A text box turns CR LF into LF when its text is read back, so a save that wrote all the
    // boxes would change these bytes without anybody having typed.
    const QString guardado = u8("Linha 1\r\nLinha 2");
    const db::Params texto{{u8("T"), guardado}};
    atividade(db, 10, ensino::kDisciplina, {{2001012}});
    db::exec(db, u8("INSERT INTO CONTEUDOPROGRAMATICO (CodAtividadeEnsino, PeriodoLetivoInicio) "
                    "VALUES (10, 2001012)"));
    const struct
    {
        const char* memo;
        const char* tabela;
        // The order matters: the first column is the one behind memo, and the check at the end
        // treats the others as untouched.
        QStringList colunas; // the row's texts, the typed one first
    } casos[] = {
        {"MemoSumula", "DISCIPLINATEMPORAL", {u8("Sumula"), u8("Objetivo")}},
        {"MemoObjetivo", "DISCIPLINATEMPORAL", {u8("Objetivo"), u8("Sumula")}},
        {"MemoConteudo",
         "CONTEUDOPROGRAMATICO",
         {u8("Conteudo"), u8("Bibliografia"), u8("Avaliacao"), u8("MetodoTrabalho")}},
        {"MemoBibliografia",
         "CONTEUDOPROGRAMATICO",
         {u8("Bibliografia"), u8("Conteudo"), u8("Avaliacao"), u8("MetodoTrabalho")}},
        {"MemoAvaliacao",
         "CONTEUDOPROGRAMATICO",
         {u8("Avaliacao"), u8("Bibliografia"), u8("Conteudo"), u8("MetodoTrabalho")}},
        {"MemoMetodoTrabalho",
         "CONTEUDOPROGRAMATICO",
         {u8("MetodoTrabalho"), u8("Bibliografia"), u8("Conteudo"), u8("Avaliacao")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.memo);
        const QString tabela = QLatin1String(c.tabela);
        // Puts all the texts back before each case, because the previous one left its typed column
        // without the CR. No condition is needed, as the table has one row.
        for (const QString& coluna : c.colunas)
            db::exec(db, u8("UPDATE %1 SET %2 = :T").arg(tabela, coluna), texto);
        // Owned through the base class, as the steps below are the same for both windows; the two
        // types move into it because they are widgets with a virtual destructor.
        std::unique_ptr<QWidget> janela;
        if (tabela == u8("CONTEUDOPROGRAMATICO"))
            janela = abre<ensino::TFormHistoricoConteudo>(10);
        else
            janela = abre<ensino::TFormHistoricoAtividade>(10);
        linha(*janela, 0);
        clica(*janela, "BtCorrigir");
        auto* memo = filho<QPlainTextEdit>(*janela, c.memo);
        testsupport::foca(memo);
        // Goes to the end of the whole text and not just of the line, so that " mais" lands after
        // "Linha 2".
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(memo, u8(" mais"));
        clica(*janela, "BtConfirma");
        EXPECT_EQ(novasMensagens(), QStringList());
        // The typed column comes back as "Linha 1\nLinha 2 mais", with the line end of the box;
        // the other columns must still hold "Linha 1\r\nLinha 2".
        for (const QString& coluna : c.colunas)
            EXPECT_EQ(db::selectValue(db, u8("SELECT %1 FROM %2").arg(coluna, tabela)).toString(),
                      coluna == c.colunas.first() ? u8("Linha 1\nLinha 2 mais") : guardado)
                << coluna.toStdString();
    }
}

} // namespace
