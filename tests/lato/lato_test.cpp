// The lato-sensu course window on the demonstration data: course 20 has
// editions 1 and 2 with classes U and B, course 21 one edition whose class U
// holds three students, course 22 one edition without classes.
#include "cursos/formcursolato.h"
#include "cursos/formselecaocurso.h"
#include "cursos/janelas.h"
#include "frame/configuracao.h"
#include "frame/direitos.h"
#include "frame/formlocareaconhec.h"
#include "platform/db/dberror.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/dialogs.h"
#include "schema/demodata.h"
#include "tests/support/janelafixture.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

// Failures show the texts.
inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << texto.toStdString();
}

namespace {

using cursos::TFormCursoEspecializacao;

// Each test works as a person at one desk: it queues the answers of the dialogs and questions to
// come, triggers actions of the main window by name, and then compares the messages, the course
// window's data sets and the stored rows. Two connections are at play. The window works through
// principalDb, while valor, and the checks and changes standing for another desk, go through db. A
// row seen through db was therefore committed, not merely written by the window.
class LatoTest : public janelatest::JanelaTest
{
protected:
    // The base goes first, since it provides db and principal used below. The demonstration data
    // must be loaded before novo is computed, and the windows registered before their action can
    // be enabled and triggered.
    void SetUp() override
    {
        JanelaTest::SetUp();
        schema::loadDemoData(db, QStringLiteral("demo-senha"));
        cursos::RegistraJanelas(*principal);
        principal->acao(QStringLiteral("ActionCursoEspecializacao"))->setEnabled(true);
        principal->usuario.EscopoTotal = true;
        // Read after the demonstration courses are in, so it is the code the next new course
        // should take. If the largest code were 22, novo would be 23.
        novo =
            db::selectValue(db, QStringLiteral("SELECT MAX(CodCurso) + 1 FROM CURSOQORVA")).toInt();
        // The scripted runner replaces the installed one for the length of the test. Ownership
        // passes to DialogRunner, so a plain pointer is kept first for adding scripts, and the
        // runner that was there before is held in previo until TearDown.
        auto runner = std::make_unique<ui::ScriptedDialogRunner>();
        dialogs = runner.get();
        previo = ui::DialogRunner::setInstance(std::move(runner));
    }

    // The reverse of SetUp. The course window closes first, while the main window and the scripted
    // runner still exist, and settle lets the closing finish. Putting previo back ends the life of
    // the scripted runner, so dialogs must not be used after that. The base is dismantled last.
    void TearDown() override
    {
        // A test may end with no course window open, as when the right to create one is missing,
        // hence the check. The form sits inside an MDI subwindow, and it is that parent which is
        // closed.
        if (QWidget* w = janela())
            w->parentWidget()->close();
        settle();
        ui::DialogRunner::setInstance(std::move(previo));
        JanelaTest::TearDown();
    }

    // Searched by type on each call, so the result follows whatever course window exists at that
    // moment. It is null when none is open, and callers that expect a window must have opened it
    // with abre first.
    TFormCursoEspecializacao* janela() const
    {
        return principal->findChild<TFormCursoEspecializacao*>();
    }

    // The action, with the picker answering as the user would.
    void abre(int resultado, qlonglong curso = 0, qlonglong edicao = 0, const char* turma = "")
    {
        pede(resultado, curso, edicao, turma);
        // A failed ASSERT leaves this helper but not the test that called it, which goes on and
        // would then use a null window. A test expecting no window calls pede instead.
        ASSERT_NE(janela(), nullptr);
    }

    // Queues the picker's answer and then triggers the action, without requiring that a window
    // opens. Result 1 chooses an existing course, edition and class; the tests pass 6 to begin a
    // new course, for which the choice is left untouched. An empty turma stands for an edition
    // opened without a class.
    void pede(int resultado, qlonglong curso = 0, qlonglong edicao = 0, const char* turma = "")
    {
        // The script must be queued before the action, because the dialog runs inside it. The
        // values are captured by copy; turma is copied as a pointer, so it has to outlive the
        // dialog, as string literals do.
        dialogs->addScript([=](QDialog& d) {
            // The cast is unchecked: this script has to be the one that answers the course picker,
            // so no script for another dialog may be waiting ahead of it.
            auto& selecao = static_cast<cursos::TFormSelecaoCurso&>(d);
            if (resultado == 1) {
                selecao.CodCurso = curso;
                selecao.EdicaoCurso = edicao;
                selecao.TurmaEdicaoCurso = QString::fromLatin1(turma);
                selecao.Selecionou = 1;
            }
            d.done(resultado);
        });
        aciona("ActionCursoEspecializacao");
        reativa();
    }

    // The main window and the course window are active again once a dialog
    // has closed.
    void reativa()
    {
        // Without a course window there is nothing to bring forward, which lets pede call this
        // even when the action was refused. The main window is activated before the subwindow, and
        // the wait ensures that later focus and key events reach a window that is really active.
        if (TFormCursoEspecializacao* j = janela()) {
            principal->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
            // The MDI area knows the subwindow, not the form inside it, so the form's parent is
            // what gets activated.
            principal->mdiArea()->setActiveSubWindow(
                qobject_cast<QMdiSubWindow*>(j->parentWidget()));
            settle();
        }
    }

    // Cancelar, confirming the loss of what was typed; the boxes are dropped.
    void cancela()
    {
        // The window asks about losing data when the active data set has changes, so the Yes is
        // queued for that case alone. It has to be waiting before the action runs, as the question
        // appears during it.
        if (janela()->DataSetAtivo()->isModified())
            messages->answer(QMessageBox::Yes);
        aciona("ActionCancelar");
        novasMensagens();
    }

    // A course's tab, as a click on it.
    void aba(int indice)
    {
        // The page is set directly, even in the middle of an edit. The window may put the former
        // page back, so a test that cares must read the index again.
        janela()->PageControl()->setCurrentIndex(indice);
        settle();
    }

    // Finds a control by its object name, as a line edit unless another type is given. A wrong
    // name or type is reported with the name and still returns null, so the failure message comes
    // before the caller's use of the pointer.
    template <class T = QLineEdit> T* controle(const char* nome) const
    {
        T* c = janela()->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    // Typing: the text is the user's edit (key clicks know only ASCII).
    void digita(const char* nome, const QString& texto)
    {
        QLineEdit* edit = controle(nome);
        edit->setFocus();
        // setText alone does not emit textEdited, which Qt keeps for changes made by the user, so
        // it is emitted by hand. Checks that wait for the end of editing are not triggered here:
        // tests needing them emit editingFinished themselves.
        edit->setText(texto);
        emit edit->textEdited(texto);
    }

    // Chooses an entry by its visible text. findText gives -1 when the text is not listed, and
    // that fails here rather than clearing the choice. Changing the index does not emit activated,
    // the signal of a user's choice, so it is emitted too.
    void escolhe(const char* combo, const QString& texto)
    {
        auto* c = controle<QComboBox>(combo);
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << combo << texto.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }

    // {N} stands for the code a new course takes, {N1} for the one after it.
    QString codigos(QString sql) const
    {
        // With novo at 23, {N} becomes 23 and {N1} becomes 24. Neither mark contains the other, so
        // the order of the replacements does not matter. The text is taken by value and the
        // caller's query stays as it was.
        return sql.replace(QStringLiteral("{N1}"), QString::number(novo + 1))
            .replace(QStringLiteral("{N}"), QString::number(novo));
    }
    // This and the next two put the course codes into the query before running it. exec and count
    // hide the base's functions of the same name, so the marks work in every query given to them.
    // A NULL read through valor comes out as an empty string; queries that must tell the two apart
    // use COALESCE.
    QString valor(const QString& sql) { return db::selectValue(db, codigos(sql)).toString(); }
    void exec(const QString& sql) { JanelaTest::exec(codigos(sql)); }
    int count(const QString& sql) { return JanelaTest::count(codigos(sql)); }

    // Set once in SetUp and not moved when a test stores a course, so {N} keeps meaning the first
    // free code and {N1} the second, even after {N} is taken.
    int novo = 0;

    // Not owned: it points into the runner held by DialogRunner and is valid from SetUp until
    // TearDown puts previo back.
    ui::ScriptedDialogRunner* dialogs = nullptr;
    std::unique_ptr<ui::DialogRunner> previo;
};

// The queries that look the course up by name repeat this text literally, so a change here has to
// be made in them as well.
const QString kNome = QStringLiteral("Especialização em Águas Urbanas");

// A new course waits in the window until its first edition is saved: nothing
// is written meanwhile, saving the edition stores both and cancelling it
// leaves nothing.
TEST_F(LatoTest, NewCourseLivesOnlyWithItsFirstEdition)
{
    // Both rounds expect the new course to take code novo. The saving round therefore deletes the
    // rows it stored before the cancelling round begins.
    for (const bool salva : {true, false}) {
        SCOPED_TRACE(salva ? "save" : "cancel");
        abre(6);
        auto* j = janela();
        EXPECT_EQ(j->PageControl()->currentIndex(), TFormCursoEspecializacao::AbaCurso);
        EXPECT_EQ(j->QueryCurso.state(), db::DataSetState::Insert);
        digita("EditNome", kNome);
        escolhe("lcbNivelCursoPG", QStringLiteral("Especialização"));
        // Salvar on the course page writes nothing yet: it moves on to a new edition, which starts
        // with the name typed for the course.
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(j->PageControl()->currentIndex(), TFormCursoEspecializacao::AbaEdicao);
        EXPECT_EQ(j->QueryCursoPGEdicao.state(), db::DataSetState::Insert);
        EXPECT_EQ(controle("EditNomeEdicao")->text(), kNome);
        const QString conta = QStringLiteral("SELECT COUNT(*) FROM CURSOQORVA WHERE NomeCurso = "
                                             "'Especialização em Águas Urbanas'");
        EXPECT_EQ(count(conta), 0);
        // The same count on the window's own connection also shows rows written but not yet
        // committed, which the count through db would miss. Together with the check that no
        // transaction is running, it proves that the course is held in the window and not in an
        // open transaction.
        EXPECT_EQ(db::selectValue(principalDb, conta).toInt(), 0);
        EXPECT_FALSE(db::Transaction(principalDb).isRunning());

        digita("EditEdicao", QStringLiteral("1"));
        digita("EditAnoInicio", QStringLiteral("2026"));
        if (salva) {
            aciona("ActionSalvar");
            EXPECT_EQ(novasMensagens(), QStringList());
            EXPECT_EQ(count(conta), 1);
            // The code is found by the course's name and then compared with novo, so a course
            // stored under another code fails here clearly, and not as a missing row in the counts
            // below.
            const QString codigo =
                valor(QStringLiteral("SELECT CodCurso FROM CURSOQORVA WHERE NomeCurso = "
                                     "'Especialização em Águas Urbanas'"));
            EXPECT_EQ(codigo, QString::number(novo)); // the largest code plus one
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CURSOPGEDICAO WHERE "
                                           "CodCurso = {N} AND AnoInicio = 2026")),
                      1);
            // Level 4 is what choosing \"Especialização\" in the combo must store. This row of
            // CURSOPG is written by the same save as the course and its edition.
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CURSOPG WHERE CodCurso = {N} "
                                           "AND CodNivelCursoPG = 4")),
                      1);
            // No process number was typed for this course, so its field must read empty.
            EXPECT_EQ(valor(QStringLiteral("SELECT NrProcesso FROM CURSOQORVA WHERE "
                                           "CodCurso = {N}")),
                      QString());
            // The rows that carry the course's code go before the course's own row, and the code
            // is then free for the next round.
            exec(QStringLiteral("DELETE FROM CURSOPGEDICAO WHERE CodCurso = {N}"));
            exec(QStringLiteral("DELETE FROM CURSOPG WHERE CodCurso = {N}"));
            exec(QStringLiteral("DELETE FROM CURSOQORVA WHERE CodCurso = {N}"));
        } else {
            // Cancelling the edition drops the course with it: both connections must show no row,
            // and the window returns to the course page in browsing.
            cancela();
            EXPECT_EQ(count(conta), 0);
            EXPECT_EQ(db::selectValue(principalDb, conta).toInt(), 0);
            EXPECT_EQ(
                db::selectValue(principalDb, codigos(QStringLiteral("SELECT COUNT(*) FROM CURSOPG "
                                                                    "WHERE CodCurso = {N}")))
                    .toInt(),
                0);
            EXPECT_EQ(j->PageControl()->currentIndex(), TFormCursoEspecializacao::AbaCurso);
            EXPECT_EQ(j->QueryCurso.state(), db::DataSetState::Browse);
        }
        novasMensagens();
    }
}

// Two desks: while one types the first edition of a new course, the other
// saves a course of its own (the same code) and a failed save elsewhere on the
// first desk's connection rolls back; the pending course then takes the next
// code, with its edition, and no course is ever stored without one.
TEST_F(LatoTest, PendingCourseLeavesOtherDesksFree)
{
    abre(6);
    auto* j = janela();
    digita("EditNome", kNome);
    escolhe("lcbNivelCursoPG", QStringLiteral("Especialização"));
    aciona("ActionSalvar");
    ASSERT_EQ(j->QueryCursoPGEdicao.state(), db::DataSetState::Insert);
    // The pending course already shows a code, but a provisional one: it is not reserved in the
    // database, as the other desk proves by taking it next.
    EXPECT_EQ(j->CodCurso(), novo);
    digita("EditEdicao", QStringLiteral("1"));

    // The other desk is not held up by the pending course.
    {
        // The other desk stores a whole course under {N} and commits. This works because the
        // pending course holds no lock and no row of its own.
        db::TransactionGuard outra(db);
        exec(QStringLiteral("INSERT INTO CURSOQORVA (CodCurso, NomeCurso, CodNivelCurso) "
                            "VALUES ({N}, 'Curso da outra mesa', 2)"));
        exec(QStringLiteral("INSERT INTO CURSOPG (CodCurso, CodNivelCursoPG) VALUES ({N}, 4)"));
        exec(QStringLiteral("INSERT INTO CURSOPGEDICAO (CodCurso, EdicaoCurso, NomeCurso) "
                            "VALUES ({N}, 1, 'Curso da outra mesa')"));
        outra.commit();
    }
    // Another window's failed save on this desk's connection.
    {
        // The code {N} now exists, so this insert is refused. The guard is left without a commit
        // and rolls back on the window's connection, which would take the pending course along if
        // it were kept in a transaction there.
        db::TransactionGuard falha(principalDb);
        EXPECT_THROW(db::exec(principalDb,
                              codigos(QStringLiteral("INSERT INTO CURSOQORVA "
                                                     "(CodCurso, NomeCurso) VALUES ({N}, 'x')"))),
                     db::DbError);
    }
    EXPECT_FALSE(db::Transaction(principalDb).isRunning());

    digita("EditAnoInicio", QStringLiteral("2026"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // The code is worked out again on saving: novo went to the other desk, so the course, its
    // edition and its CURSOPG row must carry novo + 1.
    EXPECT_EQ(j->CodCurso(), novo + 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT NomeCurso FROM CURSOQORVA WHERE CodCurso = {N1}")),
              kNome);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CURSOPGEDICAO WHERE CodCurso = {N1} AND "
                                   "EdicaoCurso = 1 AND AnoInicio = 2026")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CURSOPG WHERE CodCurso = {N1}")), 1);
    // Counts, among both new courses, those without an edition; 0 means that neither desk left a
    // bare course behind.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM CURSOQORVA C WHERE C.CodCurso IN ({N}, {N1}) AND "
                  "NOT EXISTS (SELECT 1 FROM CURSOPGEDICAO E WHERE "
                  "E.CodCurso = C.CodCurso)")),
              0);
}

// A first edition the database refuses keeps what was typed and the course
// pending, with nothing written: Salvar stores both once the cause is gone.
TEST_F(LatoTest, RefusedFirstEditionKeepsTheCoursePending)
{
    // The index gives the database a reason to refuse the save that the window cannot see
    // beforehand: an edition 1 in 2024 is already stored, so a second pair of 2024 and 1 breaks
    // it.
    exec(QStringLiteral("CREATE UNIQUE INDEX ux_teste_ano ON CURSOPGEDICAO (AnoInicio, "
                        "EdicaoCurso)"));
    abre(6);
    auto* j = janela();
    digita("EditNome", kNome);
    escolhe("lcbNivelCursoPG", QStringLiteral("Especialização"));
    aciona("ActionSalvar");
    digita("EditEdicao", QStringLiteral("1"));
    digita("EditAnoInicio", QStringLiteral("2024")); // course 21's first edition
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens().size(), 1);
    // The course would have been written by the same save as the edition, so its absence shows
    // that the refusal undid both and not just the edition.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CURSOQORVA WHERE CodCurso = {N}")), 0);
    ASSERT_EQ(j->QueryCursoPGEdicao.state(), db::DataSetState::Insert);
    EXPECT_EQ(controle("EditEdicao")->text(), QStringLiteral("1"));
    // Another year no longer collides with the index. Saving again from the same pending state,
    // with nothing else typed again, must succeed.
    digita("EditAnoInicio", QStringLiteral("2026"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CURSOPGEDICAO WHERE CodCurso = {N} AND "
                                   "AnoInicio = 2026")),
              1);
}

// The course's and the edition's process numbers: the bare prefix is stored
// empty, any other number must be in the university's register.
TEST_F(LatoTest, ProcessNumberMustExistUnlessItIsTheBarePrefix)
{
    const QString inexistente =
        QStringLiteral("Número de Processo Inexistente! Tente outro Número de Processo.");
    // The cases run in order on course 20 and depend on it. The refused numbers expect the field
    // still empty, so they come before the case that stores 618740001232024 in the same field.
    const struct
    {
        int aba;
        const char* controle;
        const char* consulta;
        const char* numero;
        bool aceito;
        const char* gravado;
    } casos[] = {
        {TFormCursoEspecializacao::AbaCurso, "EditNrProcesso",
         "SELECT NrProcesso FROM CURSOQORVA WHERE CodCurso = 20", "61874", true, ""},
        {TFormCursoEspecializacao::AbaCurso, "EditNrProcesso",
         "SELECT NrProcesso FROM CURSOQORVA WHERE CodCurso = 20", "618740009992024", false, ""},
        {TFormCursoEspecializacao::AbaCurso, "EditNrProcesso",
         "SELECT NrProcesso FROM CURSOQORVA WHERE CodCurso = 20", "618740001232024", true,
         "618740001232024"},
        {TFormCursoEspecializacao::AbaEdicao, "EditCodProcesso",
         "SELECT CodProcesso FROM CURSOPGEDICAO WHERE CodCurso = 20 AND EdicaoCurso = 2",
         "618740009992024", false, ""},
        {TFormCursoEspecializacao::AbaEdicao, "EditCodProcesso",
         "SELECT CodProcesso FROM CURSOPGEDICAO WHERE CodCurso = 20 AND EdicaoCurso = 2",
         "618740001232024", true, "618740001232024"},
    };
    abre(1, 20, 2, "U");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        aba(c.aba);
        aciona("ActionAlterar");
        digita(c.controle, QString::fromLatin1(c.numero));
        aciona("ActionSalvar");
        // An accepted number gives no message and ends the edit. A refused one gives exactly the
        // one message and leaves the edit open, which is why those cases are cancelled before the
        // next page is opened.
        EXPECT_EQ(novasMensagens(), c.aceito ? QStringList() : QStringList{inexistente});
        EXPECT_EQ(valor(QString::fromLatin1(c.consulta)), QString::fromLatin1(c.gravado));
        if (!c.aceito)
            cancela();
    }
}

// The course's and the edition's process number boxes, and where each
// number is stored.
const struct CaixaProcesso
{
    int aba;
    const char* controle;
    // A Qt input mask: 0 permits a digit and 9 requires one, and the character after the semicolon
    // is shown in empty places. Both masks therefore display the same text for the same digits.
    const char* mascara;
    const char* consulta;
} kCaixasProcesso[] = {
    {TFormCursoEspecializacao::AbaCurso, "EditNrProcesso", "00000.000000/00-00;_",
     "SELECT NrProcesso FROM CURSOQORVA WHERE CodCurso = 20"},
    {TFormCursoEspecializacao::AbaEdicao, "EditCodProcesso", "99999.999999/99-99;_",
     "SELECT CodProcesso FROM CURSOPGEDICAO WHERE CodCurso = 20 AND EdicaoCurso = 2"},
};

// A person enters the number field holding the bare prefix: the caret
// waits after "61874." and the rest is typed into the mask; the number is
// stored without its separators.
TEST_F(LatoTest, ProcessNumbersAreTypedThroughTheirMasks)
{
    abre(1, 20, 2, "U");
    for (const CaixaProcesso& c : kCaixasProcesso) {
        SCOPED_TRACE(c.controle);
        aba(c.aba);
        aciona("ActionAlterar");
        QLineEdit* edit = controle(c.controle);
        EXPECT_EQ(edit->inputMask(), QLatin1String(c.mascara));
        EXPECT_EQ(edit->displayText(), QStringLiteral("61874.______/__-__"));
        // The click falls near the right edge, far from where typing has to begin. The caret must
        // still go to position 6, just after the five digits and the dot of \"61874.\".
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
        settle();
        EXPECT_EQ(edit->cursorPosition(), 6);
        // Ten digits fill the places left: 000123, 20 and 24. The mask steps over the slash and
        // the dash by itself, and the five digits of the prefix plus these ten make the fifteen
        // that are stored.
        QTest::keyClicks(edit, QStringLiteral("0001232024"));
        EXPECT_EQ(edit->text(), QStringLiteral("61874.000123/20-24"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(valor(QString::fromLatin1(c.consulta)), QStringLiteral("618740001232024"));
        EXPECT_EQ(edit->text(), QStringLiteral("61874.000123/20-24"));
    }
}

// A place left blank inside the number would move the digits after it: the
// save is refused naming the field, nothing is stored and the box keeps what
// was typed; the place filled, the number is stored.
TEST_F(LatoTest, AProcessNumberWithAPlaceLeftBlankIsRefused)
{
    const QString lacuna = QStringLiteral("61874.00012_/20-24");
    abre(1, 20, 2, "U");
    for (const CaixaProcesso& c : kCaixasProcesso) {
        SCOPED_TRACE(c.controle);
        // Read before the edit, so that the refusal is checked against what the field really held
        // and not against an assumed empty value.
        const QString antes = valor(QString::fromLatin1(c.consulta));
        aba(c.aba);
        aciona("ActionAlterar");
        QLineEdit* edit = controle(c.controle);
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
        settle();
        // Five digits fill positions 6 to 10. The arrow then passes the blank at 11 and the slash
        // after it, so 2024 lands in the last two groups and the gap stays inside the number.
        QTest::keyClicks(edit, QStringLiteral("00012"));
        QTest::keyClick(edit, Qt::Key_Right);
        QTest::keyClicks(edit, QStringLiteral("2024"));
        ASSERT_EQ(edit->displayText(), lacuna);
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(),
                  QStringList{QStringLiteral("'61874.00012_/20-24' não é um valor válido para o "
                                             "campo Número do Processo.")});
        EXPECT_EQ(valor(QString::fromLatin1(c.consulta)), antes);
        EXPECT_EQ(edit->displayText(), lacuna);

        // To the place left blank: the arrow steps over the dot.
        QTest::keyClick(edit, Qt::Key_Home);
        // From the start, five presses lead over 61874 and its dot to position 6, and five more
        // reach 11, the blank place. The digit 3 typed there completes 000123.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(edit, Qt::Key_Right);
        QTest::keyClicks(edit, QStringLiteral("3"));
        EXPECT_EQ(edit->displayText(), QStringLiteral("61874.000123/20-24"));
        // No Alterar is needed before this save: the refusal left the edit open with the text in
        // the box.
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(valor(QString::fromLatin1(c.consulta)), QStringLiteral("618740001232024"));
    }
}

// While a record is being edited, going to another tab is undone and a message says why; once the
// edit is cancelled the same move works. The active page also decides the identification the
// window reports and the data set its actions work on.
TEST_F(LatoTest, TabsDoNotChangeWhileEditing)
{
    abre(1, 20, 2, "U");
    EXPECT_EQ(janela()->PageControl()->currentIndex(), TFormCursoEspecializacao::AbaTurma);
    EXPECT_EQ(janela()->IDENTIFICACAO(), QStringLiteral("pg0102"));
    for (int origem : {TFormCursoEspecializacao::AbaCurso, TFormCursoEspecializacao::AbaEdicao,
                       TFormCursoEspecializacao::AbaTurma}) {
        aba(origem);
        aciona("ActionAlterar");
        // The request to change goes through the page control as a click would, and the window
        // answers by returning to the page being edited. The index is therefore compared with the
        // page of origin.
        aba(TFormCursoEspecializacao::AbaCoordenador);
        EXPECT_EQ(janela()->PageControl()->currentIndex(), origem);
        EXPECT_EQ(novasMensagens(),
                  QStringList{QStringLiteral("Você não pode trocar de aba em modo de Edição!")});
        // The edit has to end before the tab can change. Nothing was typed, so no question about
        // losing data is expected here.
        cancela();
        aba(TFormCursoEspecializacao::AbaCoordenador);
        EXPECT_EQ(janela()->IDENTIFICACAO(), QStringLiteral("pg0058"));
        EXPECT_EQ(janela()->DataSetAtivo(), &janela()->QueryCoordenador);
    }
}

// The course carries the name of its latest edition.
TEST_F(LatoTest, RenamingAnEditionRenamesTheCourseOnlyForTheLatest)
{
    // Edition 1 comes first because its case expects the course to keep the demonstration name.
    // Edition 2, the latest, then changes that name.
    const struct
    {
        qlonglong edicao;
        bool renomeia;
    } casos[] = {{1, false}, {2, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.edicao);
        abre(1, 20, c.edicao, "U");
        aba(TFormCursoEspecializacao::AbaEdicao);
        aciona("ActionAlterar");
        const QString nome = QStringLiteral("Especialização em Gestão Escolar %1").arg(c.edicao);
        digita("EditNomeEdicao", nome);
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(valor(QStringLiteral("SELECT NomeCurso FROM CURSOPGEDICAO WHERE CodCurso = 20 "
                                       "AND EdicaoCurso = %1")
                            .arg(c.edicao)),
                  nome);
        EXPECT_EQ(valor(QStringLiteral("SELECT NomeCurso FROM CURSOQORVA WHERE CodCurso = 20")),
                  c.renomeia ? nome : QStringLiteral("Especialização em Gestão Escolar"));
        // The open window must show the same name as the database without being reopened, so its
        // own copy of the course is checked too.
        EXPECT_EQ(janela()->QueryCurso.field(QStringLiteral("NomeCurso")).asString(),
                  c.renomeia ? nome : QStringLiteral("Especialização em Gestão Escolar"));
    }
}

// The last edition takes the course along, after two questions; a "No" to
// either keeps everything.
TEST_F(LatoTest, DeletingTheOnlyEditionAsksTwiceAndRemovesTheCourse)
{
    // One sum over the five tables that hold rows of course 22. It is 5 while all are in place and
    // 0 once the course is gone, and a partial delete would show as a number in between.
    const QString conta =
        QStringLiteral("SELECT (SELECT COUNT(*) FROM CURSOQORVA WHERE CodCurso = 22) + "
                       "(SELECT COUNT(*) FROM CURSOPG WHERE CodCurso = 22) + "
                       "(SELECT COUNT(*) FROM CURSOPGEDICAO WHERE CodCurso = 22) + "
                       "(SELECT COUNT(*) FROM COORDENADORPGEDICAO WHERE CodCurso = 22) + "
                       "(SELECT COUNT(*) FROM AREASAFINS WHERE CodCurso = 22)");
    // Gives course 22 a related area, so that the delete has a row of AREASAFINS to remove as well
    // and the sum starts at 5.
    exec(QStringLiteral("INSERT INTO AREASAFINS (CodCurso, CodAreaConhecimento) "
                        "SELECT 22, MIN(CodAreaConhecimento) FROM AREACONHECIMENTO"));
    ASSERT_EQ(count(conta), 5);
    const struct
    {
        // Answers are consumed in the order of the questions. After a No to the first question
        // there must not be a second, which the comparison of the number of messages with the
        // number of answers verifies. The case that really deletes has to be the last.
        QList<QMessageBox::StandardButton> respostas;
        int restam;
    } casos[] = {{{QMessageBox::No}, 5},
                 {{QMessageBox::Yes, QMessageBox::No}, 5},
                 {{QMessageBox::Yes, QMessageBox::Yes}, 0}};
    abre(1, 22, 1, "");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.restam);
        aba(TFormCursoEspecializacao::AbaEdicao);
        for (QMessageBox::StandardButton r : c.respostas)
            messages->answer(r);
        aciona("ActionExcluir");
        const QStringList perguntas = novasMensagens();
        ASSERT_EQ(perguntas.size(), c.respostas.size());
        EXPECT_TRUE(perguntas.first().contains(
            QStringLiteral("Você está excluindo a última edição do curso!")));
        EXPECT_EQ(count(conta), c.restam);
    }
    // With its course deleted, the window stays open but holds none, which it reports as code 0.
    EXPECT_EQ(janela()->CodCurso(), 0);
}

// A class, an edition or a course whose classes hold students is not deleted.
TEST_F(LatoTest, ClassesWithStudentsAreNotDeleted)
{
    const struct
    {
        qlonglong curso, edicao;
        const char* turma;
        int aba;
        // Deleting a class is refused at once. Deleting an edition or a course asks first and
        // finds the students after a Yes, so the refusal is then the second message.
        int perguntas; // asked before the refusal
        const char* mensagem;
    } casos[] = {
        {20, 2, "B", TFormCursoEspecializacao::AbaTurma, 0,
         "Esta turma tem 1 aluno vinculado e não pode ser excluída."},
        {20, 2, "U", TFormCursoEspecializacao::AbaTurma, 0,
         "Esta turma tem 3 alunos vinculados e não pode ser excluída."},
        {21, 1, "U", TFormCursoEspecializacao::AbaEdicao, 1,
         "Esta turma tem 3 alunos vinculados e não pode ser excluída."},
        {21, 1, "U", TFormCursoEspecializacao::AbaCurso, 1,
         "Esta turma tem 3 alunos vinculados e não pode ser excluída."},
    };
    const QString turmas = QStringLiteral("SELECT COUNT(*) FROM TURMAPGEDICAO");
    const int antes = count(turmas);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        abre(1, c.curso, c.edicao, c.turma);
        aba(c.aba);
        for (int i = 0; i < c.perguntas; ++i)
            messages->answer(QMessageBox::Yes);
        aciona("ActionExcluir");
        const QStringList vistas = novasMensagens();
        ASSERT_EQ(vistas.size(), c.perguntas + 1);
        EXPECT_EQ(vistas.last(), QString::fromUtf8(c.mensagem));
        // The count runs over all classes and not just the one of the case, so a class removed
        // elsewhere by a refused delete would be noticed too.
        EXPECT_EQ(count(turmas), antes);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CURSOQORVA WHERE CodCurso = 21")), 1);
}

// A new class of edition 2 of course 20 (classes U and B): the sigla must be
// new in the edition and the places cover the course's four active students.
TEST_F(LatoTest, NewClassChecksSiglaAndPlaces)
{
    // The three cases are typed into one and the same new class: each refusal leaves the insert
    // open and the next case types over it. Places may equal the number of active students: 3 is
    // refused and 4 is accepted.
    const struct
    {
        const char* sigla;
        const char* vagas;
        const char* mensagem;
    } casos[] = {
        {"B", "10", "Turma já cadastrada!"},
        {"C", "3",
         "O número de alunos ativos vinculados ao curso é: 4\n"
         "As vagas oferecidas não podem ser menos que os alunos ativos."},
        {"C", "4", nullptr},
    };
    abre(1, 20, 2, "U");
    aba(TFormCursoEspecializacao::AbaTurma);
    aciona("ActionNovo");
    auto* j = janela();
    ASSERT_EQ(j->QueryTurma.state(), db::DataSetState::Insert);
    // The key is the letter that identifies the class and differs from the sigla a person types.
    // \"U\" is in use, so the key moves on to \"V\", while the sigla is left empty for the user to
    // fill.
    EXPECT_EQ(j->QueryTurma.field(QStringLiteral("TurmaEdicaoCurso")).asString(),
              QStringLiteral("V"));
    EXPECT_EQ(controle("DBEditTurma")->text(), QString()); // "U" is taken
    EXPECT_EQ(controle("DBEditCidade")->text(), QStringLiteral("Qorva"));
    digita("DBDateEditInicio", QStringLiteral("01/03/2026"));
    digita("DBDateEditFim", QStringLiteral("31/08/2027"));
    // The city is put in order when its editing ends: the double space becomes one, the words are
    // capitalised and \"DA\" becomes \"da\". digita does not signal that end, so it is emitted on
    // the next line.
    digita("DBEditCidade", QStringLiteral("são  joão DA barra"));
    emit controle("DBEditCidade")->editingFinished();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sigla);
        digita("DBEditTurma", QString::fromLatin1(c.sigla));
        digita("DBEditVagas", QString::fromLatin1(c.vagas));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(),
                  c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList());
    }
    // Read back by the key \"V\" proposed at Novo. The values must be those of the third case, as
    // the two refused ones stored nothing.
    const db::RowSet nova = db::select(
        db, QStringLiteral("SELECT SiglaTurmaEdicao, Cidade, NrVagasOferecidas, DataInicio FROM "
                           "TURMAPGEDICAO WHERE CodCurso = 20 AND EdicaoCurso = 2 AND "
                           "TurmaEdicaoCurso = 'V'"));
    ASSERT_EQ(nova.size(), 1);
    EXPECT_EQ(nova.text(0, QStringLiteral("SiglaTurmaEdicao")), QStringLiteral("C"));
    EXPECT_EQ(nova.text(0, QStringLiteral("Cidade")), QStringLiteral("São João da Barra"));
    EXPECT_EQ(nova.integer(0, QStringLiteral("NrVagasOferecidas")), 4);
    EXPECT_EQ(nova.date(0, QStringLiteral("DataInicio")), QDate(2026, 3, 1));
}

// A new class proposes the institution's city and state as the settings
// give them.
TEST_F(LatoTest, NewClassTakesTheCityAndStateOfTheSettings)
{
    // A default-made Instituicao holds the values used when no setting changes them. It is the
    // first case and also what is put back at the end.
    const frame::Instituicao padrao;
    frame::Instituicao outra;
    outra.cidade = QStringLiteral("Campinas");
    outra.uf = QStringLiteral("SP");
    abre(1, 20, 2, "U");
    aba(TFormCursoEspecializacao::AbaTurma);
    for (const frame::Instituicao& i : {padrao, outra}) {
        SCOPED_TRACE(i.cidade.toStdString());
        // The institution is kept by the cursos module and not by the window, so the new values
        // apply to the next class begun in a window already open.
        cursos::DefineInstituicao(i);
        aciona("ActionNovo");
        EXPECT_EQ(controle("DBEditCidade")->text(), i.cidade);
        auto* uf = controle<QComboBox>("DBLookupComboBoxUF");
        EXPECT_EQ(uf->currentData().toString(), i.uf);
        EXPECT_EQ(janela()->QueryTurma.field(QStringLiteral("UF")).asString(), i.uf);
        cancela();
    }
    // The setting outlives this test, so the default is restored for the tests that run after it.
    cursos::DefineInstituicao(padrao);
}

// A user who does not see every unit picks the course's unit among those of
// the rights table, listed as the search opens.
TEST_F(LatoTest, UnitPickerKeepsToTheUsersUnits)
{
    // The restriction and the rights table must be in place before the window opens. The table is
    // created on principalDb, the connection the window uses, and the check of the offered units
    // below reads it there as well.
    principal->usuario.EscopoTotal = false;
    frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{11, QStringLiteral("H")}},
                              {frame::Permissao{QStringLiteral("pg0056"), true, true, true}});
    abre(1, 21, 1, "U");
    aba(TFormCursoEspecializacao::AbaCurso);
    aciona("ActionAlterar");
    QList<qlonglong> oferecidas;
    QString escolhida;
    // The script runs during the click on the button further below, while the variables it
    // captures by reference are still alive. It reads the list as it finds it, with no search
    // typed.
    dialogs->addScript([&](QDialog& d) {
        auto* grid = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        db::DataSet& lista = *grid->dataSource()->dataSet();
        for (lista.first(); !lista.eof(); lista.next())
            oferecidas << lista.field(QStringLiteral("CodOrgao")).asInteger();
        // The walk left the list past its end. It is put back on the first row so that the name
        // noted is that of row 0, the one clicked next.
        lista.first();
        escolhida = lista.field(QStringLiteral("NomeOrgao")).asString();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, 0)).center());
        d.findChild<QPushButton*>(QStringLiteral("btOk"))->click();
    });
    controle<QToolButton>("BotaoOrgao")->click();
    reativa();
    // An empty list would let the loop below pass without checking a single unit.
    ASSERT_FALSE(oferecidas.isEmpty());
    for (qlonglong orgao : oferecidas)
        EXPECT_EQ(db::selectValue(principalDb,
                                  QStringLiteral("SELECT COUNT(*) FROM DIREITOSORGAOPG WHERE "
                                                 "CodOrgao = %1 AND Aplicacao = 'pg0056'")
                                      .arg(orgao))
                      .toInt(),
                  1)
            << orgao;
    EXPECT_EQ(controle("RxDBComboEdit2")->text(), escolhida);
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // The box could show the name without the unit being stored, so the saved code is followed to
    // the unit's name through another connection.
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT O.NomeOrgao FROM CURSOPG C JOIN "
                                                 "ADMINI.ORGAO O ON (O.CodOrgao = C.CodOrgao) "
                                                 "WHERE C.CodCurso = 21"))
                  .toString(),
              escolhida);
}

// The coordinator is picked among the servants still in service in the
// teaching categories 15 and 16.
TEST_F(LatoTest, CoordinatorIsAnActiveTeachingServant)
{
    // The two updates make one servant fail each condition: one has left the service and the other
    // is outside the teaching categories. The cases expect persons 1005 and 1007 not to be offered
    // and person 1009, whose record is untouched, to be.
    exec(QStringLiteral("UPDATE ADMINI.DADOFUNCIONAL SET DataDesligamento = '2020-01-01' "
                        "WHERE MatriculaServidor = 50005"));
    exec(QStringLiteral("UPDATE ADMINI.DADOFUNCIONAL SET CodCategoria = 3 "
                        "WHERE MatriculaServidor = 50007"));
    const struct
    {
        int pessoa;
        bool oferecida;
    } casos[] = {{1005, false}, {1007, false}, {1009, true}};
    abre(1, 20, 2, "U");
    aba(TFormCursoEspecializacao::AbaCoordenador);
    aciona("ActionNovo");
    ASSERT_EQ(janela()->QueryCoordenador.state(), db::DataSetState::Insert);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pessoa);
        const QString nome =
            valor(QStringLiteral("SELECT NomeConsulta FROM ADMINI.PESSOA WHERE CodPessoa = %1")
                      .arg(c.pessoa));
        bool achou = false;
        dialogs->addScript([&](QDialog& d) {
            // The search uses the first word of the name, which may bring other people as well.
            // The person is therefore looked for in the results by code and not by being the only
            // row.
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(nome.section(' ', 0, 0));
            d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            auto* grid = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            db::DataSet& lista = *grid->dataSource()->dataSet();
            for (lista.first(); !lista.eof(); lista.next())
                if (lista.field(QStringLiteral("CodPessoa")).asInteger() == c.pessoa) {
                    achou = true;
                    // recNo counts from 1 and the grid's rows from 0, hence the minus one. The
                    // data set already stands on the person's row, but a real click is what a user
                    // would do before pressing btOk. For a person not in the list the script ends
                    // without choosing.
                    QTest::mouseClick(
                        grid->viewport(), Qt::LeftButton, {},
                        grid->visualRect(grid->model()->index(lista.recNo() - 1, 0)).center());
                    d.findChild<QPushButton*>(QStringLiteral("btOk"))->click();
                    return;
                }
        });
        controle<QToolButton>("BotaoCoordenador")->click();
        reativa();
        EXPECT_EQ(achou, c.oferecida);
    }
    // The two searches that found nobody leave the insert open and empty of their codes, so the
    // person recorded is the one of the last case.
    EXPECT_EQ(janela()->QueryCoordenador.field(QStringLiteral("CodPessoa")).asInteger(), 1009);
    digita("deInicioCoordenador", QStringLiteral("01/02/2025"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM COORDENADORPGEDICAO WHERE CodCurso = 20 "
                                   "AND EdicaoCurso = 2 AND CodPessoa = 1009 AND "
                                   "TipoCoordenador = 1")),
              1);
}

// A coordinator's end must come after the start, which is part of the key
// and not changed once saved.
TEST_F(LatoTest, CoordinatorEndComesAfterItsStart)
{
    const QString refusado =
        QStringLiteral("Campo Início deve ser menor que campo Fim! Verifique.");
    // The accepted date comes last, because it is what the database is expected to hold at the
    // end. The refused ones are cancelled, which brings the stored row back for the next case.
    const struct
    {
        const char* fim;
        bool aceito;
    } casos[] = {{"01/01/2023", false}, {"01/02/2023", false}, {"31/01/2024", true}};
    abre(1, 20, 1, "U");
    aba(TFormCursoEspecializacao::AbaCoordenador);
    // An edition may have several coordinators, so the data set is first placed on person 1002;
    // Alterar edits the row it stands on.
    ASSERT_TRUE(janela()->QueryCoordenador.locate(QStringLiteral("CodPessoa"), 1002));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fim);
        aciona("ActionAlterar");
        EXPECT_FALSE(controle("deInicioCoordenador")->isEnabled());
        digita("deFimCoordenador", QString::fromLatin1(c.fim));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), c.aceito ? QStringList() : QStringList{refusado});
        if (!c.aceito)
            cancela();
    }
    EXPECT_EQ(db::select(db, QStringLiteral("SELECT DataFim FROM COORDENADORPGEDICAO WHERE "
                                            "CodCurso = 20 AND EdicaoCurso = 1 AND "
                                            "CodPessoa = 1002"))
                  .date(0, QStringLiteral("DataFim")),
              QDate(2024, 1, 31));
}

// Dates of a class typed out of order are corrected, each with its notice;
// the course was created on 01/03/2015.
TEST_F(LatoTest, ClassDatesAreCorrected)
{
    // A null date means the box is not touched. Traced: a start of 01/01/2014 is before the course
    // and becomes 01/03/2015; an end of 01/01/2026 before a start of 01/03/2026 becomes that
    // start; an end typed alone is copied to the start. Dates in order stay and give no notice.
    const struct
    {
        const char* inicio;
        const char* fim;
        QDate inicioFinal, fimFinal;
        const char* aviso;
    } casos[] = {
        {"01/01/2014", nullptr, QDate(2015, 3, 1), QDate(),
         "A data de início deve ser mais recente que a data de criação do curso."},
        {"01/03/2026", "01/01/2026", QDate(2026, 3, 1), QDate(2026, 3, 1),
         "A data de fim deve ser mais recente que a data de início."},
        {nullptr, "01/06/2026", QDate(2026, 6, 1), QDate(2026, 6, 1),
         "A data de início deve ser definida pois há uma data de fim."},
        {"01/03/2026", "01/06/2026", QDate(2026, 3, 1), QDate(2026, 6, 1), nullptr},
    };
    abre(1, 20, 2, "U");
    aba(TFormCursoEspecializacao::AbaTurma);
    db::DataSet& turma = janela()->QueryTurma;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.aviso ? c.aviso : "in order");
        aciona("ActionNovo");
        ASSERT_EQ(turma.state(), db::DataSetState::Insert);
        // The start is entered before the end, so the second case meets an end typed against a
        // start already in place. An untouched box emits nothing, which is what makes an end
        // without a start possible.
        for (const auto& [controleData, texto] :
             {std::pair{"DBDateEditInicio", c.inicio}, std::pair{"DBDateEditFim", c.fim}})
            if (texto) {
                digita(controleData, QString::fromLatin1(texto));
                emit controle(controleData)->editingFinished();
            }
        EXPECT_EQ(turma.field(QStringLiteral("DataInicio")).asDate(), c.inicioFinal);
        EXPECT_EQ(turma.field(QStringLiteral("DataFim")).asDate(), c.fimFinal);
        EXPECT_EQ(novasMensagens(),
                  c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList());
        // The corrections are made as each box is left, before any save. The class is dropped and
        // the next case begins from empty dates.
        cancela();
    }
}

// The related areas are written at once, without a transaction of the window.
TEST_F(LatoTest, RelatedAreasAreAddedAndRemovedAtOnce)
{
    const QString area =
        valor(QStringLiteral("SELECT MIN(CodAreaConhecimento) FROM AREACONHECIMENTO"));
    const QString conta = QStringLiteral("SELECT COUNT(*) FROM AREASAFINS WHERE CodCurso = 21");
    abre(1, 21, 1, "U");
    aba(TFormCursoEspecializacao::AbaArea);
    EXPECT_EQ(janela()->IDENTIFICACAO(), QStringLiteral("pg0059"));
    // The script answers the area picker by setting its chosen area directly and closing it with
    // 1, and checks on the way that the picker was opened with four levels.
    dialogs->addScript([&](QDialog& d) {
        auto& escolha = static_cast<frame::TFormLocAreaConhec&>(d);
        EXPECT_EQ(escolha.NumeroNiveis(), 4);
        escolha.CodAreaEscolhida = area;
        d.done(1);
    });
    aciona("ActionNovo");
    reativa();
    // There was no Salvar: the row must already be visible through the other connection. The
    // delete below works likewise and asks no question.
    EXPECT_EQ(count(conta), 1);
    EXPECT_EQ(janela()->QueryAreaConhecimentoCurso.recordCount(), 1);
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(count(conta), 0);
    EXPECT_TRUE(janela()->QueryAreaConhecimentoCurso.isEmpty());
}

// The course's rows are written as the window read them: another desk's
// change or delete of the course's CURSOPG row (beside its register row), of
// the register row the last edition takes along, or of a related area since
// this desk read them is refused whole with the usual message.
TEST_F(LatoTest, ACourseWriteOverAnotherDesksChangeIsRefused)
{
    const QString alterado = QStringLiteral("O registro foi alterado ou excluído por outro "
                                            "usuário; nenhuma linha foi afetada pela alteração.");
    const QString excluido = QStringLiteral("O registro foi alterado ou excluído por outro "
                                            "usuário; nenhuma linha foi afetada pela exclusão.");
    // A record's delete says first that it failed, then why.
    const QStringList naoExcluiu{QStringLiteral("Não foi possível excluir o registro."), excluido};
    const QString area =
        valor(QStringLiteral("SELECT MIN(CodAreaConhecimento) FROM AREACONHECIMENTO"));
    // Courses 20 and 22 as the demonstration made them, put back after each case.
    const db::RowSet cursoPG = db::select(
        db, QStringLiteral("SELECT CodCurso, CodOrgao, CodNivelCursoPG FROM CURSOPG WHERE "
                           "CodCurso IN (20, 22)"));
    const db::RowSet qorva = db::select(
        db, QStringLiteral("SELECT CodCurso, NomeCurso, NrProcesso FROM CURSOQORVA WHERE "
                           "CodCurso IN (20, 22)"));
    ASSERT_EQ(cursoPG.size(), 2);
    // Puts courses 20 and 22 and the related area of course 21 back before each case. The CURSOPG
    // rows are deleted and inserted again because a case may have removed them. The CURSOQORVA
    // rows are merely updated, which cannot bring back a deleted course, so the case that really
    // deletes course 22 has to stay last.
    const auto restaura = [&] {
        for (int i = 0; i < cursoPG.size(); ++i) {
            const db::Params p{{QStringLiteral("C"), cursoPG.value(i, 0)},
                               {QStringLiteral("O"), cursoPG.value(i, 1)},
                               {QStringLiteral("N"), cursoPG.value(i, 2)}};
            db::exec(db, QStringLiteral("DELETE FROM CURSOPG WHERE CodCurso = :C"), p);
            db::exec(db,
                     QStringLiteral("INSERT INTO CURSOPG (CodCurso, CodOrgao, CodNivelCursoPG) "
                                    "VALUES (:C, :O, :N)"),
                     p);
        }
        for (int i = 0; i < qorva.size(); ++i)
            db::exec(db,
                     QStringLiteral("UPDATE CURSOQORVA SET NomeCurso = :N, NrProcesso = :P "
                                    "WHERE CodCurso = :C"),
                     {{QStringLiteral("C"), qorva.value(i, 0)},
                      {QStringLiteral("N"), qorva.value(i, 1)},
                      {QStringLiteral("P"), qorva.value(i, 2)}});
        exec(QStringLiteral("DELETE FROM AREASAFINS WHERE CodCurso = 21"));
        exec(QStringLiteral("INSERT INTO AREASAFINS (CodCurso, CodAreaConhecimento) VALUES "
                            "(21, '%1')")
                 .arg(area));
    };
    // COALESCE shows a NULL number as a dash, so a number left NULL and one stored as an empty
    // text do not look alike in the comparison.
    const QString processo20 =
        QStringLiteral("SELECT COALESCE(NrProcesso, '-') FROM CURSOQORVA WHERE CodCurso = 20");
    const QString antes20 = valor(processo20);
    // Course 22 and its rows.
    const QString conta22 =
        QStringLiteral("SELECT (SELECT COUNT(*) FROM CURSOQORVA WHERE CodCurso = 22) + "
                       "(SELECT COUNT(*) FROM CURSOPG WHERE CodCurso = 22) + "
                       "(SELECT COUNT(*) FROM CURSOPGEDICAO WHERE CodCurso = 22)");
    const struct
    {
        const char* nome;
        qlonglong curso;
        int aba;
        // Zero or more is the number of Yes answers given before Excluir takes effect, and it also
        // tells how many questions to skip when the messages are compared.
        int perguntas;         // -1: Alterar, a process number typed, Salvar
        const char* outraMesa; // none: nothing
        QStringList mensagens; // none: written
        QString consulta;      // what tells the write
        QString depois;
    } casos[] = {
        {"course saved",
         20,
         TFormCursoEspecializacao::AbaCurso,
         -1,
         nullptr,
         {},
         processo20,
         QStringLiteral("618740001232024")},
        {"its CURSOPG row changed",
         20,
         TFormCursoEspecializacao::AbaCurso,
         -1,
         "UPDATE CURSOPG SET CodNivelCursoPG = NULL WHERE CodCurso = 20",
         {alterado},
         processo20,
         antes20},
        {"its CURSOPG row deleted",
         20,
         TFormCursoEspecializacao::AbaCurso,
         -1,
         "DELETE FROM CURSOPG WHERE CodCurso = 20",
         {alterado},
         processo20,
         antes20},
        {"course deleted, its CURSOPG row changed", 22, TFormCursoEspecializacao::AbaCurso, 2,
         "UPDATE CURSOPG SET CodNivelCursoPG = NULL WHERE CodCurso = 22", naoExcluiu, conta22,
         QStringLiteral("3")},
        {"last edition deleted, the course renamed", 22, TFormCursoEspecializacao::AbaEdicao, 2,
         "UPDATE CURSOQORVA SET NomeCurso = 'Outro nome' WHERE CodCurso = 22", naoExcluiu, conta22,
         QStringLiteral("3")},
        {"last edition deleted, its CURSOPG row changed", 22, TFormCursoEspecializacao::AbaEdicao,
         2, "UPDATE CURSOPG SET CodNivelCursoPG = NULL WHERE CodCurso = 22", naoExcluiu, conta22,
         QStringLiteral("3")},
        {"related area deleted",
         21,
         TFormCursoEspecializacao::AbaArea,
         0,
         "DELETE FROM AREASAFINS WHERE CodCurso = 21",
         {excluido},
         QStringLiteral("SELECT COUNT(*) FROM AREASAFINS WHERE CodCurso = 21"),
         QStringLiteral("0")},
        {"course deleted",
         22,
         TFormCursoEspecializacao::AbaCurso,
         2,
         nullptr,
         {},
         conta22,
         QStringLiteral("0")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        restaura();
        // Course 22 has no classes, so it is opened with an empty one; the others open on class
        // \"U\" of edition 1.
        abre(1, c.curso, 1, c.curso == 22 ? "" : "U");
        aba(c.aba);
        novasMensagens();
        if (c.perguntas < 0) {
            aciona("ActionAlterar");
            digita("EditNrProcesso", QStringLiteral("618740001232024"));
        }
        // The order matters: the window has read its rows, and in the saving cases already begun
        // its edit, when the other desk writes. Done before opening, the window would read the new
        // values and have nothing to refuse.
        if (c.outraMesa)
            exec(QString::fromUtf8(c.outraMesa));
        if (c.perguntas < 0) {
            aciona("ActionSalvar");
        } else {
            for (int i = 0; i < c.perguntas; ++i)
                messages->answer(QMessageBox::Yes);
            aciona("ActionExcluir");
        }
        // The questions come first and are skipped: with two of them mid(2) leaves the refusal,
        // and with -1 the maximum gives mid(0), which keeps every message.
        EXPECT_EQ(novasMensagens().mid(std::max(c.perguntas, 0)), c.mensagens);
        EXPECT_EQ(valor(c.consulta), c.depois);
        // A refused save keeps the edit open with what was typed. It is cancelled so that the next
        // case can open its own course.
        if (c.perguntas < 0 && !c.mensagens.isEmpty()) {
            EXPECT_EQ(janela()->QueryCurso.state(), db::DataSetState::Edit);
            cancela();
        }
    }
}

// Another program left text in the unit's number of course 20's CURSOPG
// row: an edit of the course's process number is saved and leaves it as
// stored; another desk's change of that row since the read is refused.
TEST_F(LatoTest, ACourseEditLeavesAUnitTheWindowCouldNotShowAsStored)
{
    if (testsupport::testEngine() != db::Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL stores only numbers in a number column";
    exec(QStringLiteral("UPDATE CURSOPG SET CodOrgao = 'sem unidade' WHERE CodCurso = 20"));
    // typeof tells whether the value is still stored as text and was not turned into a number. The
    // level is joined to it, so one comparison covers both columns of the row.
    const QString cursoPG = QStringLiteral("SELECT typeof(CodOrgao) || ' ' || CodOrgao || ' ' || "
                                           "CodNivelCursoPG FROM CURSOPG WHERE CodCurso = 20");
    const QString antes = valor(cursoPG);
    EXPECT_TRUE(antes.startsWith(QStringLiteral("text sem unidade "))) << antes.toStdString();
    const QString processo =
        QStringLiteral("SELECT COALESCE(NrProcesso, '-') FROM CURSOQORVA WHERE CodCurso = 20");
    // The round without interference comes first: it compares the row with its original text,
    // which the other desk's round replaces.
    for (const bool outraMesa : {false, true}) {
        SCOPED_TRACE(outraMesa ? "another desk" : "this desk alone");
        abre(1, 20, 1, "U");
        aba(TFormCursoEspecializacao::AbaCurso);
        novasMensagens();
        const QString anterior = valor(processo);
        aciona("ActionAlterar");
        digita("EditNrProcesso", QStringLiteral("618740001232024"));
        // Written after Alterar, so the window still holds the former text when it saves. It could
        // not show that text as a unit, yet it must notice that the text has changed.
        if (outraMesa)
            exec(QStringLiteral("UPDATE CURSOPG SET CodOrgao = 'outra unidade' WHERE CodCurso "
                                "= 20"));
        aciona("ActionSalvar");
        if (outraMesa) {
            EXPECT_EQ(novasMensagens(),
                      QStringList{QStringLiteral("O registro foi alterado ou excluído por outro "
                                                 "usuário; nenhuma linha foi afetada pela "
                                                 "alteração.")});
            EXPECT_EQ(valor(processo), anterior);
            EXPECT_TRUE(valor(cursoPG).startsWith(QStringLiteral("text outra unidade ")));
            cancela();
        } else {
            EXPECT_EQ(novasMensagens(), QStringList());
            EXPECT_EQ(valor(processo), QStringLiteral("618740001232024"));
            EXPECT_EQ(valor(cursoPG), antes);
            // Puts the former number back for the second round. The dash stands for NULL, so it is
            // written as an empty QVariant and not as text.
            db::exec(db,
                     QStringLiteral("UPDATE CURSOQORVA SET NrProcesso = :P WHERE CodCurso = 20"),
                     {{QStringLiteral("P"),
                       anterior == QStringLiteral("-") ? QVariant() : QVariant(anterior)}});
        }
        // Closed so that the next round opens a new window and reads the rows afresh.
        janela()->parentWidget()->close();
        settle();
    }
}

// Two desks add a class to one edition: the class key proposed at Novo is
// read again when saving, and a short name the other desk took meanwhile is
// refused by name, keeping what was typed.
TEST_F(LatoTest, ClassKeyTakenByAnotherDeskIsTakenAgain)
{
    abre(1, 22, 1, "");
    aba(TFormCursoEspecializacao::AbaTurma);
    aciona("ActionNovo");
    auto* j = janela();
    ASSERT_EQ(j->QueryTurma.state(), db::DataSetState::Insert);
    // Course 22 has no classes, so the first key, \"U\", is free, and here it is proposed as the
    // sigla as well.
    EXPECT_EQ(j->QueryTurma.field(QStringLiteral("TurmaEdicaoCurso")).asString(),
              QStringLiteral("U"));
    EXPECT_EQ(controle("DBEditTurma")->text(), QStringLiteral("U"));
    digita("DBDateEditInicio", QStringLiteral("01/03/2026"));
    digita("DBDateEditFim", QStringLiteral("31/08/2027"));
    digita("DBEditVagas", QStringLiteral("20"));
    // The other desk saves class "U", named "U", first.
    exec(QStringLiteral("INSERT INTO TURMAPGEDICAO (CodCurso, EdicaoCurso, TurmaEdicaoCurso, "
                        "SiglaTurmaEdicao) VALUES (22, 1, 'U', 'U')"));
    // Both the key and the sigla are now taken. The sigla is what the user typed and can change,
    // so that is what the message names; the insert stays open with the places already typed.
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Turma já cadastrada!")});
    ASSERT_EQ(j->QueryTurma.state(), db::DataSetState::Insert);
    EXPECT_EQ(controle("DBEditVagas")->text(), QStringLiteral("20"));
    digita("DBEditTurma", QStringLiteral("T2"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // The user changed nothing but the sigla. The key, proposed as \"U\" at Novo, was worked out
    // again on saving and became \"V\".
    EXPECT_EQ(valor(QStringLiteral("SELECT TurmaEdicaoCurso FROM TURMAPGEDICAO WHERE CodCurso = "
                                   "22 AND EdicaoCurso = 1 AND SiglaTurmaEdicao = 'T2'")),
              QStringLiteral("V"));
}

// Keys run from "U" on to "Z"; past "Z" there is none and no class is begun.
TEST_F(LatoTest, NewClassKeyStopsAtZ)
{
    abre(1, 20, 2, "U");
    aba(TFormCursoEspecializacao::AbaTurma);
    // In each round the key is proposed, the insert is cancelled and the class is stored through
    // the other connection, so the next Novo must look at the database again to find the following
    // letter. Edition 2 already has \"U\", hence the start at \"V\".
    for (const char* chave : {"V", "W", "X", "Y", "Z"}) {
        aciona("ActionNovo");
        ASSERT_EQ(janela()->QueryTurma.state(), db::DataSetState::Insert);
        EXPECT_EQ(janela()->QueryTurma.field(QStringLiteral("TurmaEdicaoCurso")).asString(),
                  QString::fromLatin1(chave));
        cancela();
        // The letter fills both places of the text, giving key V with sigla SV, then W with SW, so
        // neither repeats one already in the edition.
        exec(QStringLiteral("INSERT INTO TURMAPGEDICAO (CodCurso, EdicaoCurso, TurmaEdicaoCurso, "
                            "SiglaTurmaEdicao) VALUES (20, 2, '%1', 'S%1')")
                 .arg(QLatin1String(chave)));
    }
    novasMensagens();
    aciona("ActionNovo");
    // With no letter left the window stays in browsing and does not open an insert that could not
    // be saved; its one message names \"Z\".
    EXPECT_EQ(janela()->QueryTurma.state(), db::DataSetState::Browse);
    const QStringList vistas = novasMensagens();
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_TRUE(vistas.first().contains(QStringLiteral("\"Z\"")));
}

// The counts of a class: its students, the active ones, and why the others left.
TEST_F(LatoTest, ClassCountsFollowTheLatestRegistration)
{
    // In each case the four counts add up to the three students of the class: 0+2+1+0, 0+0+1+2 and
    // 3+0+0+0. A student counted twice or left out would break one of the labels.
    const struct
    {
        qlonglong edicao;
        const char* turma;
        const char* ativos;
        const char* termino;
        const char* conclusao;
        const char* outros;
    } casos[] = {
        {1, "U", "0", "2", "1", "0"}, {1, "B", "0", "0", "1", "2"}, {2, "U", "3", "0", "0", "0"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.turma);
        abre(1, 20, c.edicao, c.turma);
        // Confirms that the window stands on the class of the case before its counts are read;
        // editions 1 and 2 both have a class \"U\".
        EXPECT_EQ(janela()->QueryTurma.field(QStringLiteral("TurmaEdicaoCurso")).asString(),
                  QString::fromLatin1(c.turma));
        EXPECT_EQ(controle<QLabel>("DBTextAlunosAtivos")->text(), QString::fromLatin1(c.ativos));
        EXPECT_EQ(controle<QLabel>("LabelAlunosNaoAtivos30")->text(),
                  QString::fromLatin1(c.termino));
        EXPECT_EQ(controle<QLabel>("LabelAlunosNaoAtivos27")->text(),
                  QString::fromLatin1(c.conclusao));
        EXPECT_EQ(controle<QLabel>("LabelAlunosNaoAtivosOutro")->text(),
                  QString::fromLatin1(c.outros));
    }
}

// Without Gerencia the request for a new course ends in a message and no window. pede is called
// directly, since abre would fail for lack of the window expected by the other tests.
TEST_F(LatoTest, NewCourseNeedsTheRight)
{
    principal->usuario.Gerencia = false;
    pede(6);
    settle();
    EXPECT_EQ(janela(), nullptr);
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Usuário sem permissão para essa operação!")});
}

// Opening with a class chosen leads straight to the page of classes, recognised here by the page's
// object name, the same text the window gives as its identification on that page.
TEST_F(LatoTest, AClassOpensOnTheClassesTab)
{
    abre(1, 20, 2, "U");
    settle();
    EXPECT_EQ(janela()->PageControl()->currentWidget()->objectName(), QStringLiteral("pg0102"));
}

} // namespace
