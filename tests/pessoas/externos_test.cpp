/*
 * Drives the windows for external persons, their notes and institutions through the main window's
 * actions, then checks the messages shown and the rows stored. Scripts queued beforehand answer
 * the dialogs that an action opens, while a fixed clock and user code 77 make the stamps on saved
 * notes predictable. The three fixtures build on one another: the base inserts rows and opens
 * person windows, one adds the note buttons, the other opens institution cards. Queue the script
 * or the message answer before the action or click that needs it, and empty the message list
 * before the step whose messages are compared.
 */
#include "pessoas/formanotacoesalunopg.h"
#include "pessoas/formexaminadorexterno.h"
#include "pessoas/forminclusaopessoa.h"
#include "pessoas/forminstituicao.h"
#include "pessoas/janelas.h"
#include "pessoas/registropessoa.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dbwidgets.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Together with 10:00 this is the moment the fixed clock gives, and the note test expects exactly
// that value in DataHoraUltimaAtu.
const QDate kHoje(2026, 6, 15);

// Base of the three fixtures: it inserts persons and notes directly by SQL, and reaches the
// windows as a user does, through actions and dialog widgets found by object name. Renaming a
// widget therefore breaks these tests at run time, not at compile time.
class ExternosTest : public janelatest::JanelaTest
{
protected:
    // The base SetUp() comes first because the lines after it already use the main window. Both
    // actions are then enabled by hand, so a test can trigger them without any further
    // preparation.
    void SetUp() override
    {
        JanelaTest::SetUp();
        pessoas::RegistraJanelas(*principal);
        for (const char* a : {"ActionExaminador", "ActionInstituicao"})
            principal->acao(QString::fromLatin1(a))->setEnabled(true);
        // Saved notes carry this code in UsuarioUltimaAtu, where the tests look for 77.
        principal->usuario.CodPessoa = QStringLiteral("77");
    }

    // Stores a person without going through the window or its checks. NomeConsulta is derived with
    // NomeConsultaDe(), the form the search relies on: "SÍLVIA TAVARES" stored here is found later
    // by typing "SILVIA". CPF is left out, so a test that needs one sets it afterwards.
    void externa(qlonglong codigo, const char* nome, const char* sexo = "F")
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, "
                                "NomePessoaExterna, NomeConsulta, Instituicao, Sexo) VALUES (:C, "
                                ":N, :Q, 'UNIVERSIDADE DO LITORAL', :S)"),
                 {{QStringLiteral("C"), codigo},
                  {QStringLiteral("N"), QString::fromUtf8(nome)},
                  {QStringLiteral("Q"), pessoas::NomeConsultaDe(QString::fromUtf8(nome))},
                  {QStringLiteral("S"), QString::fromLatin1(sexo)}});
    }

    // Names the external person as the owner and leaves CodPessoa, the user and the time unset.
    // The caller picks the key, which matters where a test expects the next one to follow the
    // largest.
    void nota(qlonglong seq, qlonglong externa, const char* texto)
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO ANOTACAOPG (NrSeqAnotacao, CodExaminadorExterno, "
                                "Anotacao) VALUES (:S, :E, :T)"),
                 {{QStringLiteral("S"), seq},
                  {QStringLiteral("E"), externa},
                  {QStringLiteral("T"), QString::fromUtf8(texto)}});
    }

    // The next search finds by the name and picks its first row.
    void escolhePorNome(const char* nome)
    {
        // The lambda keeps the bare pointer, not a copy of the text, so the characters must live
        // until the dialog has run.
        dialogos->addScript([nome](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(QString::fromUtf8(nome));
            d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            auto* grid = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            // A real click in the middle of the first cell selects the row as a user would. It
            // needs a result in the grid: without a first row the index is invalid and its
            // rectangle empty.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(0, 0)).center());
            d.findChild<QPushButton*>(QStringLiteral("btOk"))->click();
        });
    }

    // The person chosen by name in the action's search.
    pessoas::TFormExaminadorExterno* abre(const char* nome)
    {
        // The script has to be queued first, because the search opens and is answered while the
        // action is still running.
        escolhePorNome(nome);
        aciona("ActionExaminador");
        voltaDoDialogo();
        return janela();
    }

    // "Novo" in the action's search, then a new person in the duplicate search.
    pessoas::TFormExaminadorExterno* nova(const char* nome)
    {
        // Two dialogs follow each other here, and the scripts are used in the order they were
        // added: the first leaves the action's search by "SBNovo", the second looks for duplicates
        // of the name and then asks for a new person. Swapping them would look for widgets in the
        // wrong dialog.
        dialogos->addScript(
            [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("SBNovo"))->click(); });
        dialogos->addScript([nome](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditNome"))->setText(QString::fromUtf8(nome));
            d.findChild<QPushButton*>(QStringLiteral("BotaoConsultar"))->click();
            d.findChild<QPushButton*>(QStringLiteral("BotaoIncluirNovo"))->click();
        });
        aciona("ActionExaminador");
        voltaDoDialogo();
        return janela();
    }

    // Finds the person's window by its type among the MDI children and gives null when there is
    // none, which is why callers assert on the result before using it.
    pessoas::TFormExaminadorExterno* janela() const
    {
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* j = qobject_cast<pessoas::TFormExaminadorExterno*>(sub->widget()))
                return j;
        return nullptr;
    }

    // Looks a child up by type and object name. GoogleTest's fatal ASSERT macros need a function
    // returning void, so a missing child is recorded as a failure with its name and null is still
    // returned.
    template <class T> static T* filho(QWidget* w, const char* nome)
    {
        T* f = w->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(f, nullptr) << nome;
        return f;
    }

    // Replaces the whole content as a user would: focus, select everything, type over it. The
    // focus stays in the field, so the signal that normally follows leaving it is emitted by hand;
    // without it, checks and conversions tied to that signal would not run.
    static void digita(QWidget* w, const char* edit, const QString& texto)
    {
        auto* e = filho<QLineEdit>(w, edit);
        testsupport::foca(e);
        e->selectAll();
        QTest::keyClicks(e, texto);
        // Leaving the field.
        emit e->editingFinished();
    }

    // Holds the queue of dialog scripts for one test. GoogleTest builds a new fixture object for
    // each test, so scripts left over from one do not reach the next.
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{QDateTime(kHoje, QTime(10, 0))};
};

// A new person goes through the checks, takes the largest code plus one and
// is found by name afterwards; a second one takes the next code.
TEST_F(ExternosTest, ANewPersonIsCheckedAndTakesTheNextCode)
{
    // Code 7 is the largest one stored, so the first new person must get 8; once that row is
    // saved, the second must get 9.
    externa(7, "OTÁVIO LEME");
    const struct
    {
        qlonglong codigo;
        const char* nome;
    } novas[] = {{8, "MARTA SOUZA"}, {9, "RUI CAMPOS"}};
    for (const auto& [esperado, nome] : novas) {
        // The second round opens on a person already saved in the first, so it also shows that a
        // finished inclusion does not stand in the way of another.
        auto* j = nova(nome);
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->Estado(), frame::EstadoForm::Inclusao);
        EXPECT_EQ(barra(), QStringLiteral("00011"));
        EXPECT_EQ(filho<QLineEdit>(j, "EditNome")->text(), QString::fromLatin1(nome));
        // Reads off whatever was shown so far, so that the next reading holds just what the save
        // shows.
        novasMensagens();
        aciona("ActionSalvar");
        // The checks stop at the first field that fails: institution and sex are both empty here,
        // yet one message comes, for the institution. The sex is named at the next save, once the
        // institution is filled.
        EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral(
                                        "Campo 'Instituição' deve ser preenchido! Verifique.")});
        digita(j, "EditInstituicao", QStringLiteral("Instituto Serra Alta"));
        // Typed in mixed case on purpose: the column must hold it in small letters.
        digita(j, "EditEMail", QStringLiteral("Contato.Pos@Serra.Org"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(),
                  QStringList{QStringLiteral("Campo 'Sexo' deve ser preenchido! Verifique.")});
        // The button with id 1 is the one stored as 'F', as the row read below confirms.
        filho<ui::DBRadioGroup>(j, "RadioSexo")->button(1)->click();
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{});
        EXPECT_EQ(j->Estado(), frame::EstadoForm::Navegando);
        EXPECT_EQ(j->UltimoCodigoGerado(), esperado);
        const db::RowSet r = db::select(
            db,
            QStringLiteral("SELECT NomeConsulta, Sexo, EMail FROM PESSOAEXTERNAENSINO WHERE "
                           "CodPessoaExterna = :C"),
            {{QStringLiteral("C"), esperado}});
        ASSERT_EQ(r.size(), 1);
        // Both names are plain capitals without accents, so the search form equals the name
        // itself.
        EXPECT_EQ(r.text(0, QStringLiteral("NomeConsulta")), QString::fromLatin1(nome));
        EXPECT_EQ(r.text(0, QStringLiteral("Sexo")), QStringLiteral("F"));
        EXPECT_EQ(r.text(0, QStringLiteral("EMail")), QStringLiteral("contato.pos@serra.org"));
    }
}

// The notes go with the person, or neither goes.
TEST_F(ExternosTest, DeletingAPersonDeletesItsNotesInTheSameTransaction)
{
    // Each person has one note, so the counts below show whose rows went.
    externa(1, "OTÁVIO LEME");
    externa(2, "SÍLVIA TAVARES");
    nota(1, 1, "Prefere videoconferência.");
    nota(2, 2, "Convidar com antecedência.");
    // A credentialing request still names the second person.
    db::exec(db, QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                                "CodExaminadorExterno) VALUES (1, 2)"));
    // The name is typed without its accent and still finds the person, since the search compares
    // the converted form.
    ASSERT_NE(abre("SILVIA"), nullptr);
    // The answer is given in advance, because the question appears and is answered inside the
    // action.
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    // The credentialing request blocks the person's delete. The note must still be there as well:
    // had its delete been committed on its own, the next count would be 0.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PESSOAEXTERNAENSINO WHERE "
                                   "CodPessoaExterna = 2")),
              1);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM ANOTACAOPG WHERE CodExaminadorExterno = 2")), 1);

    // Nothing refers to the first person except the note, so this delete goes through and takes
    // the note along.
    ASSERT_NE(abre("OTAVIO"), nullptr);
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    // The row left is the second person, kept by the refused delete, and the note counted next is
    // that person's.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PESSOAEXTERNAENSINO")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ANOTACAOPG")), 1);
}

// A class speaker or the examiner a registration names is not deleted from
// under them: the delete is refused with the reference message, the notes
// stay with the person.
TEST_F(ExternosTest, APersonStillNamedByASpeakerOrARegistrationIsNotDeleted)
{
    // Parents of the registration inserted further down: it names student 900 with course link 1
    // and registration type 9, and that link in turn names course 10. They are inserted first so
    // that those references are met.
    for (const char* sql :
         {"INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES (10, 'Mestrado em Letras')",
          "INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso) VALUES (900, 1, 10)",
          "INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno) VALUES (9, "
          "'Saída para Sanduíche')"})
        db::exec(db, QString::fromUtf8(sql));
    // Each case pairs a person with the one row that refers to them; ":E" is bound to the code the
    // person gets in the loop.
    const struct
    {
        const char* nome;
        const char* referencia;
    } casos[] = {
        {"OTÁVIO LEME",
         "INSERT INTO PALESTRANTETURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
         "PeriodoLetivoValidade, NrSeqPalestrante, CodPalestranteExterno, DataInicio, DataFim) "
         "VALUES (501, 'A', 1, 2026011, 1, :E, '2026-03-02', "
         "'2026-03-06')"},
        {"SÍLVIA TAVARES",
         "INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
         "CodRegistroAluno, DataInicio, CodExaminadorExterno) VALUES (900, 1, 1, 9, "
         "'2026-02-01', :E)"},
    };
    // Codes run 1, 2 with the cases, and the note takes the same number as its person, so the
    // counts can be made by code without the cases mixing.
    qlonglong codigo = 0;
    for (const auto& c : casos) {
        ++codigo;
        externa(codigo, c.nome);
        nota(codigo, codigo, "Convidar com antecedência.");
        db::exec(db, QString::fromLatin1(c.referencia), {{QStringLiteral("E"), codigo}});
        ASSERT_NE(abre(c.nome), nullptr) << c.nome;
        novasMensagens();
        messages->answer(QMessageBox::Yes);
        aciona("ActionExcluir");
        // The first message is the confirmation question and is skipped. The two after it must
        // come in this order: the general failure, then its cause.
        EXPECT_EQ(novasMensagens().mid(1),
                  (QStringList{QStringLiteral("Não foi possível excluir o registro."),
                               QStringLiteral("Existe(m) referência(s) a este registro. Não é "
                                              "possível excluí-lo!")}))
            << c.nome;
        const db::Params p{{QStringLiteral("E"), codigo}};
        EXPECT_EQ(db::selectValue(db,
                                  QStringLiteral("SELECT COUNT(*) FROM PESSOAEXTERNAENSINO WHERE "
                                                 "CodPessoaExterna = :E"),
                                  p)
                      .toInt(),
                  1)
            << c.nome;
        // The note outlives the refused delete, so removing it cannot have been committed apart
        // from the person.
        EXPECT_EQ(db::selectValue(db,
                                  QStringLiteral("SELECT COUNT(*) FROM ANOTACAOPG WHERE "
                                                 "CodExaminadorExterno = :E"),
                                  p)
                      .toInt(),
                  1)
            << c.nome;
    }
}

// A name that grows in capitals ("ß" becomes "SS") keeps every letter typed;
// its search form is cut at the column's 72 characters after the conversion,
// where the search cuts the typed name too, so the whole name finds it.
TEST_F(ExternosTest, ANameThatGrowsInCapitalsKeepsItsLastLetterAndIsFoundWhole)
{
    // Exactly 72 characters with one "ß". Written as "SS" it makes 73, one more than the column
    // takes, which is the case this test needs.
    const QString nome =
        QStringLiteral("Helga Straßburger de Albuquerque Cavalcanti Montenegro Vasconcelos Pires");
    // The test proves something just at this length: a shorter name would fit even after growing,
    // so an edit to the text above must fail here first.
    ASSERT_EQ(nome.size(), 72);
    // The window's capitals leave "ß" as one letter, so the name stays at 72 and nothing of it is
    // cut.
    const QString emMaiusculas =
        QStringLiteral("HELGA STRAßBURGER DE ALBUQUERQUE CAVALCANTI MONTENEGRO VASCONCELOS PIRES");
    // The temporary byte array lives until the end of this whole expression. The script that reads
    // the pointer runs inside nova(), so the text is still valid then.
    auto* j = nova(nome.toUtf8().constData());
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(filho<QLineEdit>(j, "EditNome")->text(), emMaiusculas);
    digita(j, "EditInstituicao", QStringLiteral("Universitaet Freiburg"));
    filho<ui::DBRadioGroup>(j, "RadioSexo")->button(1)->click();
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{});
    const db::RowSet r = db::select(
        db, QStringLiteral("SELECT NomePessoaExterna, NomeConsulta FROM PESSOAEXTERNAENSINO"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.text(0, QStringLiteral("NomePessoaExterna")), emMaiusculas);
    // The 73 letters of the converted name lose the last one: "PIRES" ends as "PIRE", while the
    // name itself is stored whole.
    EXPECT_EQ(r.text(0, QStringLiteral("NomeConsulta")),
              QStringLiteral("HELGA STRASSBURGER DE ALBUQUERQUE CAVALCANTI MONTENEGRO "
                             "VASCONCELOS PIRE"));

    // The whole name, searched as complete, is the person just saved.
    int achados = -1;
    // The locals are captured by reference, which works because the script runs inside aciona()
    // below, before this function ends. The count starts at -1, so a script that never ran cannot
    // pass for a search without results.
    dialogos->addScript([&](QDialog& d) {
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("EditNome"));
        testsupport::foca(edit);
        // The name goes in as the text of a single key event, in the mixed case first typed and
        // with its "ß", so the search has to convert it and cut it in the same way as the save
        // did.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, nome, Qt::NoModifier);
        d.findChild<QRadioButton*>(QStringLiteral("RadioCompleta"))->click();
        d.findChild<QPushButton*>(QStringLiteral("BotaoConsultar"))->click();
        // The count has to be read while the dialog is still open, before the close button ends
        // it.
        achados = qobject_cast<pessoas::TFormInclusaoPessoaExterna*>(&d)->Resultados();
        d.findChild<QPushButton*>(QStringLiteral("BotaoFechar"))->click();
    });
    // From the person's window this action leads straight to the duplicate search, so one script
    // is enough, unlike in nova().
    aciona("ActionNovo");
    EXPECT_EQ(achados, 1);
    EXPECT_EQ(novasMensagens(), QStringList{});
}

// A NUL or a direction override pasted into the name is refused at the save,
// naming the field, and nothing is stored.
TEST_F(ExternosTest, ANameWithAControlCharacterIsRefused)
{
    // Both names are already in capitals, so the conversion of the field leaves them as they are
    // and the text can be compared after pasting.
    for (const QString& nome :
         {QStringLiteral("MARTA SOUZA") + QChar(u'\0') + QStringLiteral("X"),
          QStringLiteral("MARTA ") + QChar(0x202E) + QStringLiteral("AZUOS")}) {
        // The window is opened with a plain name, because nova() takes a C string, which would end
        // at the NUL. The character in question comes in through the clipboard instead.
        auto* j = nova("MARTA SOUZA");
        ASSERT_NE(j, nullptr);
        digita(j, "EditInstituicao", QStringLiteral("Instituto Serra Alta"));
        filho<ui::DBRadioGroup>(j, "RadioSexo")->button(1)->click();
        auto* e = filho<QLineEdit>(j, "EditNome");
        testsupport::foca(e);
        e->selectAll();
        QApplication::clipboard()->setText(nome);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        emit e->editingFinished();
        // Makes sure that the field itself kept the character. If pasting had dropped it, the save
        // would have nothing to refuse and the test would prove nothing.
        ASSERT_EQ(e->text(), nome);
        novasMensagens();
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral(
                                        "Campo 'Nome' contém caractere de controle! Verifique.")});
        // The refusal leaves the window in inclusion, so the name can be corrected and saved
        // again.
        EXPECT_EQ(j->Estado(), frame::EstadoForm::Inclusao);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PESSOAEXTERNAENSINO")), 0);
        // Gives up the unsaved person, so that the second name starts from a new inclusion.
        aciona("ActionCancelar");
    }
}

// A CPF is checked as soon as the field is left, without waiting for the save; a refusal does not
// stop a valid number from being typed over it.
TEST_F(ExternosTest, AnInvalidCpfIsRefusedWhenLeavingTheField)
{
    auto* j = nova("MARTA SOUZA");
    ASSERT_NE(j, nullptr);
    novasMensagens();
    // By the public CPF rule the check digits for 123456789 are 0 and 9, so an ending of 00 fails
    // on the second one.
    digita(j, "EditCPF", QStringLiteral("12345678900"));
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("CPF Inválido!")});
    // Here the rule does give the last two digits: for 529982247 the weighted sums are 295 and
    // 347, which lead to 2 and 5.
    digita(j, "EditCPF", QStringLiteral("52998224725"));
    EXPECT_EQ(novasMensagens(), QStringList{});
}

// A CPF stored by another program that fails the check is no change: the
// focus passing through it (Tab, Return) moves on without a word; a CPF typed
// there is still checked and keeps the focus until it passes.
TEST_F(ExternosTest, AStoredCpfIsCheckedOnlyWhenChanged)
{
    externa(3, "HENRIQUE SAMPAIO", "M");
    // No WHERE is needed, as the table holds a single person. Writing by SQL gets past the
    // window's check, which would refuse this number.
    exec(QStringLiteral("UPDATE PESSOAEXTERNAENSINO SET CPF = 12345678900"));
    auto* j = abre("HENRIQUE");
    ASSERT_NE(j, nullptr);
    // The main window active again after the search, so that keys leave boxes.
    principal->activateWindow();
    // A widget can report the focus just while its window is active, so the focus checks below
    // depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    // The field has to be in edition for this to be a fair test: in a window that is just
    // browsing, a missing message would say nothing about the check.
    aciona("ActionAlterar");
    ASSERT_EQ(j->Estado(), frame::EstadoForm::Edicao);
    auto* cpf = filho<QLineEdit>(j, "EditCPF");
    novasMensagens();
    for (const Qt::Key tecla : {Qt::Key_Tab, Qt::Key_Return}) {
        SCOPED_TRACE(tecla == Qt::Key_Tab ? "Tab" : "Return");
        testsupport::foca(cpf);
        QTest::keyClick(cpf, tecla);
        // Leaving the field is asserted for Tab alone; for Return the test asks just that no
        // message appears.
        if (tecla == Qt::Key_Tab) {
            EXPECT_FALSE(cpf->hasFocus());
        }
        EXPECT_EQ(novasMensagens(), QStringList{});
    }
    testsupport::foca(cpf);
    cpf->selectAll();
    // Differs from the stored number in its last digit, so it counts as a change, and it still
    // fails: the valid ending would be 09.
    QTest::keyClicks(cpf, QStringLiteral("12345678901"));
    QTest::keyClick(cpf, Qt::Key_Tab);
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("CPF Inválido!")});
    // After the refusal the Tab has no effect, in contrast to the unchanged number above.
    EXPECT_TRUE(cpf->hasFocus());
    aciona("ActionCancelar");
}

// Adds what the note window tests share: reading the state of its five buttons and clicking one of
// them.
class AnotacoesTest : public ExternosTest
{
protected:
    // One digit per button in the order of the list, 1 when enabled. "10000" is an owner without a
    // note, "01100" a stored note that can be changed or deleted, and "00011" a note being typed,
    // to be saved or cancelled. Changing the order of the list changes the meaning of every
    // expected string.
    QString botoes(QWidget* w)
    {
        QString s;
        for (const char* b :
             {"BotaoIncluir", "BotaoAlterar", "BotaoExcluir", "BotaoSalvar", "BotaoCancelar"})
            s += filho<QPushButton>(w, b)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    // Qt ignores click() on a disabled button, so a click at the wrong moment shows up later as a
    // missing effect, not as an error here.
    void clica(QWidget* w, const char* botao) { filho<QPushButton>(w, botao)->click(); }
};

// From the person's window: an empty note offers only "Incluir"; a saved note
// belongs to the person alone and offers "Alterar" and "Excluir".
TEST_F(AnotacoesTest, AnExternalPersonsNoteIsKeyedByThePersonAlone)
{
    externa(3, "HENRIQUE SAMPAIO", "M");
    // Another owner's note holds the largest key.
    externa(1000, "OUTRA PESSOA");
    // Keys are shared by all owners: with 5 stored for person 1000, the note saved below must get
    // 6, although it is the first one of person 3.
    nota(5, 1000, "De outra pessoa.");
    auto* j = abre("HENRIQUE");
    ASSERT_NE(j, nullptr);
    pessoas::TFormAnotacoesAlunoPG* n = j->AbreAnotacoes();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->windowTitle(), QStringLiteral("Anotações"));
    EXPECT_TRUE(n->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(botoes(n), QStringLiteral("10000"));
    // The memo is locked until "Incluir" or "Alterar" is clicked, so text cannot be typed while
    // there is nothing to save it with.
    EXPECT_TRUE(filho<QPlainTextEdit>(n, "MemoAnotacao")->isReadOnly());
    clica(n, "BotaoIncluir");
    EXPECT_EQ(botoes(n), QStringLiteral("00011"));
    filho<QPlainTextEdit>(n, "MemoAnotacao")->setPlainText(QStringLiteral("Banca de 2025."));
    clica(n, "BotaoSalvar");
    EXPECT_EQ(botoes(n), QStringLiteral("01100"));
    EXPECT_EQ(filho<QLabel>(n, "LabelNome")->text(), QStringLiteral("Aluno: HENRIQUE SAMPAIO"));
    const db::RowSet r = db::select(
        db, QStringLiteral("SELECT NrSeqAnotacao, CodPessoa, Anotacao, UsuarioUltimaAtu, "
                           "DataHoraUltimaAtu FROM ANOTACAOPG WHERE CodExaminadorExterno = 3"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.integer(0, QStringLiteral("NrSeqAnotacao")), 6);
    // For an external person the owner is held in CodExaminadorExterno and the student column
    // stays null.
    EXPECT_TRUE(r.value(0, QStringLiteral("CodPessoa")).isNull());
    EXPECT_EQ(r.text(0, QStringLiteral("Anotacao")), QStringLiteral("Banca de 2025."));
    EXPECT_EQ(r.integer(0, QStringLiteral("UsuarioUltimaAtu")), 77);
    EXPECT_EQ(r.dateTime(0, QStringLiteral("DataHoraUltimaAtu")), QDateTime(kHoje, QTime(10, 0)));
    n->close();
}

// The question has "No" as its default button, and answering it that way leaves both the row and
// the window as they were.
TEST_F(AnotacoesTest, DeletingAsksFirstAndNoKeepsTheNote)
{
    externa(1, "OTÁVIO LEME", "M");
    nota(1, 1, "Prefere videoconferência.");
    auto* n = new pessoas::TFormAnotacoesAlunoPG(principal->contexto());
    // The owner is set before AbreJanela(), since opening is what reads the note for that owner.
    n->CodExaminadorExterno = QStringLiteral("1");
    n->AbreJanela();
    // The whole box is compared, including kind, title, offered buttons and default, so a change
    // of the default to "Yes" is caught too.
    const ui::ShownMessage pergunta{
        ui::MessageKind::Warning, QStringLiteral("Avisos Importantes!"),
        QStringLiteral("Tem certeza que deseja EXCLUIR as anotações do(a) Aluno(a)?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No};
    messages->answer(QMessageBox::No);
    clica(n, "BotaoExcluir");
    // Asserted because taking the last element of an empty list is not allowed in Qt.
    ASSERT_FALSE(messages->shown().isEmpty());
    EXPECT_EQ(messages->shown().last(), pergunta);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ANOTACAOPG")), 1);
    EXPECT_EQ(botoes(n), QStringLiteral("01100"));
    messages->answer(QMessageBox::Yes);
    clica(n, "BotaoExcluir");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ANOTACAOPG")), 0);
    EXPECT_EQ(botoes(n), QStringLiteral("10000"));
    n->close();
}

// A student's course link and the same student's special enrolment keep
// separate notes; a failed save is rolled back and said, not kept silent.
TEST_F(AnotacoesTest, OwnersAreSeparateAndAFailedSaveIsShown)
{
    // Both owners are the same student 501 with the same number 1, once as course link and once as
    // special enrolment, so nothing but the field that holds it tells them apart.
    const struct
    {
        const char* curso;
        const char* disciplina;
        const char* externo;
        const char* texto;
    } donos[] = {{"1", "", "", "Curso"}, {"", "1", "", "Disciplina"}};
    for (const auto& d : donos) {
        auto* n = new pessoas::TFormAnotacoesAlunoPG(principal->contexto());
        n->CodPessoa = QStringLiteral("501");
        n->NrSeqAlunoCursoPG = QString::fromLatin1(d.curso);
        n->NrSeqAlunoDisciplinaPG = QString::fromLatin1(d.disciplina);
        n->AbreJanela();
        // In the second round the student already has the course note, yet the window opens as
        // empty: the note of one link is not taken for the other's.
        EXPECT_EQ(botoes(n), QStringLiteral("10000")) << d.texto;
        clica(n, "BotaoIncluir");
        filho<QPlainTextEdit>(n, "MemoAnotacao")->setPlainText(QString::fromLatin1(d.texto));
        clica(n, "BotaoSalvar");
        EXPECT_EQ(filho<QPlainTextEdit>(n, "MemoAnotacao")->toPlainText(),
                  QString::fromLatin1(d.texto));
        n->close();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ANOTACAOPG WHERE CodPessoa = 501")), 2);
    // Two notes with a largest key of 2: the numbering runs on across the owners and does not
    // start again for the second.
    EXPECT_EQ(count(QStringLiteral("SELECT MAX(NrSeqAnotacao) FROM ANOTACAOPG")), 2);

    // No such external person: the insert fails on its reference.
    messages->expectInternalError();
    novasMensagens();
    auto* n = new pessoas::TFormAnotacoesAlunoPG(principal->contexto());
    // No test row has this code, so the window opens like that of any owner without a note, and
    // the problem arises just at the save.
    n->CodExaminadorExterno = QStringLiteral("999");
    n->AbreJanela();
    clica(n, "BotaoIncluir");
    filho<QPlainTextEdit>(n, "MemoAnotacao")->setPlainText(QStringLiteral("Perdida"));
    clica(n, "BotaoSalvar");
    EXPECT_EQ(novasMensagens().size(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ANOTACAOPG")), 2);
    // A transaction left open by the failed insert would be found here and would get in the way of
    // later writes on the same connection.
    EXPECT_FALSE(db::Transaction(principalDb).isRunning());
    // What was typed stays, to be saved again or cancelled.
    EXPECT_EQ(botoes(n), QStringLiteral("00011"));
    EXPECT_EQ(filho<QPlainTextEdit>(n, "MemoAnotacao")->toPlainText(), QStringLiteral("Perdida"));
    n->close();
}

// The note is written back and deleted only as read. Another desk's text is
// not written over, a note another desk deleted is not taken for saved, a
// first note another desk wrote meanwhile is not hidden behind this one:
// each is refused and says so, nothing is written and what was typed stays.
TEST_F(AnotacoesTest, ANoteIsWrittenOnlyAsReadAndARefusalKeepsTheText)
{
    externa(1, "OTÁVIO LEME", "M");
    // Said when the note read is no longer the one stored, whether it was changed or deleted at
    // another desk.
    const QString alterada =
        QStringLiteral("O registro foi alterado ou excluído por outro usuário");
    // Said when the owner had no note at the time of reading and has one by the time of the save.
    const QString primeira = QStringLiteral(
        "Outro usuário incluiu uma anotação enquanto esta era digitada; nada foi gravado. "
        "Cancele para ver a anotação gravada.");
    // One case per line: what is done here, what another desk does in between, the refusal
    // expected and what must remain. A null refusal means that the action must go through without
    // a message.
    const struct
    {
        const char* nome;
        const char* botao;     // Alterar, Excluir or Incluir
        const char* outraMesa; // between the read and the save; none: this desk alone
        const QString* recusa;
        const char* fica; // the owner's notes as stored, "|" between them
    } casos[] = {
        {"edited here", "BotaoAlterar", nullptr, nullptr, "Daqui"},
        {"edited here, changed there", "BotaoAlterar", "UPDATE ANOTACAOPG SET Anotacao = 'De lá'",
         &alterada, "De lá"},
        {"edited here, deleted there", "BotaoAlterar", "DELETE FROM ANOTACAOPG", &alterada, ""},
        {"deleted here", "BotaoExcluir", nullptr, nullptr, ""},
        {"deleted here, changed there", "BotaoExcluir", "UPDATE ANOTACAOPG SET Anotacao = 'De lá'",
         &alterada, "De lá"},
        {"deleted here and there", "BotaoExcluir", "DELETE FROM ANOTACAOPG", &alterada, ""},
        {"first note here", "BotaoIncluir", nullptr, nullptr, "Daqui"},
        {"first note here and there", "BotaoIncluir",
         "INSERT INTO ANOTACAOPG (NrSeqAnotacao, CodExaminadorExterno, Anotacao) "
         "VALUES (7, 1, 'De lá')",
         &primeira, "De lá"},
    };
    // Joins every stored note in key order, so a second row would show up as a "|" in the
    // comparison and an empty table gives an empty string.
    const auto gravadas = [&] {
        const db::RowSet r = db::select(db, QStringLiteral("SELECT Anotacao FROM ANOTACAOPG "
                                                           "ORDER BY NrSeqAnotacao"));
        QStringList textos;
        for (int i = 0; i < r.size(); ++i)
            textos << r.text(i, QStringLiteral("Anotacao"));
        return textos.join(QLatin1Char('|'));
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Made a std::string so that the comparisons below look at the text; two const char* would
        // compare addresses.
        const std::string botao = c.botao;
        // Each case starts from a known state: one note with key 1, or none where the first note
        // is to be written.
        exec(QStringLiteral("DELETE FROM ANOTACAOPG"));
        if (botao != "BotaoIncluir")
            nota(1, 1, "Prefere videoconferência.");
        auto* n = new pessoas::TFormAnotacoesAlunoPG(principal->contexto());
        n->CodExaminadorExterno = QStringLiteral("1");
        n->AbreJanela();
        novasMensagens();
        // The other desk's write must fall after the window has read the note and before this desk
        // writes. For a delete that is right before the click; for an edit it is after the typing
        // and before "Salvar". Earlier, the window would read the new state and have nothing to
        // refuse.
        if (botao == "BotaoExcluir") {
            if (c.outraMesa)
                exec(QString::fromUtf8(c.outraMesa));
            messages->answer(QMessageBox::Yes);
            clica(n, "BotaoExcluir");
        } else {
            clica(n, c.botao);
            auto* memo = filho<QPlainTextEdit>(n, "MemoAnotacao");
            // Selecting everything makes "Daqui" replace the old text, so the note expected
            // afterwards is that word alone.
            memo->selectAll();
            QTest::keyClicks(memo, QStringLiteral("Daqui"));
            if (c.outraMesa)
                exec(QString::fromUtf8(c.outraMesa));
            clica(n, "BotaoSalvar");
        }
        QStringList caixas = novasMensagens();
        if (botao == "BotaoExcluir")
            caixas.removeFirst(); // the question
        // Asserted, not just expected, since the next check takes the first message of the list.
        ASSERT_EQ(caixas.size(), c.recusa ? 1 : 0);
        if (c.recusa) {
            EXPECT_TRUE(caixas.first().contains(*c.recusa)) << caixas.first().toStdString();
        }
        // In the case of two first notes just 'De lá' with key 7 may remain; an insert made in
        // spite of it would give two texts joined by "|".
        EXPECT_EQ(gravadas(), QString::fromUtf8(c.fica));
        EXPECT_FALSE(db::Transaction(principalDb).isRunning());
        // A refused edit stays open for saving or cancelling. A refused delete has no typed text
        // to keep and is left out.
        if (c.recusa && botao != "BotaoExcluir") {
            EXPECT_EQ(botoes(n), QStringLiteral("00011"));
            EXPECT_EQ(filho<QPlainTextEdit>(n, "MemoAnotacao")->toPlainText(),
                      QStringLiteral("Daqui"));
        }
        n->close();
    }
}

// "Alterar" and "Salvar" with the memo as it showed the note: who saved it
// when is written, the text stays as stored, also what the memo could not
// show of it (line ends of another program and, on SQLite, Latin-1 bytes).
// Another desk's change since the read is refused.
TEST_F(AnotacoesTest, ANoteSavedAsShownKeepsItsStoredText)
{
    const bool sqlite = testsupport::testEngine() == db::Engine::Sqlite;
    externa(1, "OTÁVIO LEME", "M");
    nota(1, 1, "Prefere\r\nvideoconferência.");
    // Casting a blob literal puts the raw bytes into the column as text, which binding a QString
    // could not do, as that is always valid Unicode when sent.
    if (sqlite)
        exec(QStringLiteral("UPDATE ANOTACAOPG SET Anotacao = CAST(X'5072656665726520E0207461726465"
                            "0D0A736520706F7373ED76656C2E' AS TEXT)"));
    // Reads the column as hexadecimal, so the comparison is byte by byte and no decoding on the
    // way can hide a change. On SQLite typeof() is included too, because a value rewritten as a
    // blob could hold the same bytes.
    const QString texto =
        sqlite ? QStringLiteral("SELECT typeof(Anotacao) || ' ' || hex(CAST(Anotacao AS BLOB)) "
                                "FROM ANOTACAOPG")
               : QStringLiteral("SELECT encode(convert_to(Anotacao, 'UTF8'), 'hex') FROM "
                                "ANOTACAOPG");
    const QString antes = db::selectValue(db, texto).toString();
    // Confirms the starting bytes, so that the comparison after the save does not rest on a text
    // already altered by the insert.
    EXPECT_EQ(antes, sqlite ? QStringLiteral("text 5072656665726520E02074617264650D0A736520706F"
                                             "7373ED76656C2E")
                            : QStringLiteral("507265666572650d0a766964656f636f6e666572c3aa6e63"
                                             "69612e"));
    // The undisturbed save comes first and must leave user 77; the second round then starts from
    // that row.
    for (const bool outraMesa : {false, true}) {
        SCOPED_TRACE(outraMesa ? "another desk" : "this desk alone");
        auto* n = new pessoas::TFormAnotacoesAlunoPG(principal->contexto());
        n->CodExaminadorExterno = QStringLiteral("1");
        n->AbreJanela();
        novasMensagens();
        clica(n, "BotaoAlterar");
        // The other desk changes just the user, not the text, and the save must still be refused:
        // comparing the text alone would miss this.
        if (outraMesa)
            exec(QStringLiteral("UPDATE ANOTACAOPG SET UsuarioUltimaAtu = 5"));
        clica(n, "BotaoSalvar");
        const QStringList caixas = novasMensagens();
        EXPECT_EQ(caixas.size(), outraMesa ? 1 : 0);
        if (outraMesa) {
            // value(0) gives an empty string when there is no message, so the check fails cleanly
            // where first() would not be allowed.
            EXPECT_TRUE(caixas.value(0).contains(
                QStringLiteral("O registro foi alterado ou excluído por outro usuário")));
            EXPECT_EQ(count(QStringLiteral("SELECT UsuarioUltimaAtu FROM ANOTACAOPG")), 5);
        } else {
            EXPECT_EQ(count(QStringLiteral("SELECT UsuarioUltimaAtu FROM ANOTACAOPG")), 77);
        }
        // Holds in both rounds: neither the accepted save nor the refused one may touch the stored
        // bytes.
        EXPECT_EQ(db::selectValue(db, texto).toString(), antes);
        n->close();
    }
}

// The session ends at the first reading of the notes once what the dialog
// wrote is committed (PostgreSQL): the note saved or deleted is told as done
// (saved, or deleted),
// once, the dialog shows what is stored and the next action goes through.
TEST_F(AnotacoesTest, ANoteSavedOrDeletedIsToldDoneWhenItsReadingIsLost)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    externa(1, "OTÁVIO LEME", "M");
    // The test reads and fills ANOTACAOPG_GUARDADA, where the notes saved by the dialog are found.
    // Without rows string_agg gives NULL, which toString() turns into the empty string expected
    // after the delete.
    const QString gravadas = QStringLiteral("SELECT string_agg(Anotacao, '|' ORDER BY "
                                            "NrSeqAnotacao) FROM ANOTACAOPG_GUARDADA");
    // The condition in "gravado" must be false before the write and true after it. For the changed
    // note it therefore looks for 'Daqui': a plain count above 0 would already hold, as 'Antes' is
    // stored from the start.
    const struct
    {
        const char* caso;
        const char* antes; // the note stored before; none: no note
        const char* botao;
        const char* gravado; // what holds once the save is committed
        const char* fica;    // the notes stored after it
        const char* mostra;  // the dialog's buttons after it
        const char* depois;  // the next action's button, typing "Depois" and saving
    } casos[] = {
        {"first note", nullptr, "BotaoIncluir", "SELECT COUNT(*) > 0 FROM ANOTACAOPG_GUARDADA",
         "Daqui", "01100", "BotaoAlterar"},
        {"changed note", "Antes", "BotaoAlterar",
         "SELECT COUNT(*) > 0 FROM ANOTACAOPG_GUARDADA WHERE Anotacao = 'Daqui'", "Daqui", "01100",
         "BotaoAlterar"},
        {"deleted note", "Antes", "BotaoExcluir", "SELECT COUNT(*) = 0 FROM ANOTACAOPG_GUARDADA",
         "", "10000", "BotaoIncluir"},
    };
    // Set up once for all cases; the condition for each of them is given in the loop.
    cortaAposGravar(QStringLiteral("ANOTACAOPG"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        exec(QStringLiteral("DELETE FROM ANOTACAOPG_GUARDADA"));
        if (c.antes)
            exec(QStringLiteral("INSERT INTO ANOTACAOPG_GUARDADA (NrSeqAnotacao, "
                                "CodExaminadorExterno, Anotacao) VALUES (1, 1, '%1')")
                     .arg(QString::fromLatin1(c.antes)));
        auto* n = new pessoas::TFormAnotacoesAlunoPG(principal->contexto());
        n->CodExaminadorExterno = QStringLiteral("1");
        n->AbreJanela();
        auto* memo = filho<QPlainTextEdit>(n, "MemoAnotacao");
        // Given once the window has read its notes and before anything is written, when the
        // condition does not hold yet.
        cortaQuando(QString::fromLatin1(c.gravado));
        novasMensagens();
        const bool exclui = std::string(c.botao) == "BotaoExcluir";
        if (exclui) {
            messages->answer(QMessageBox::Yes);
        } else {
            clica(n, c.botao);
            memo->selectAll();
            QTest::keyClicks(memo, QStringLiteral("Daqui"));
        }
        clica(n, exclui ? "BotaoExcluir" : "BotaoSalvar");
        QStringList caixas = novasMensagens();
        if (exclui)
            caixas.removeFirst(); // the question
        // One message, not two: losing the session must not be told a second time as a failed
        // save.
        ASSERT_EQ(caixas.size(), 1);
        if (exclui) {
            EXPECT_TRUE(caixas.first().startsWith(
                QStringLiteral("O registro foi excluído, mas a janela não pôde ser atualizada")))
                << caixas.first().toStdString();
        } else {
            EXPECT_EQ(caixas.first(), salvosSemSessao());
        }
        // The write was committed before the session was lost, so it has to be found here even
        // though the window had to report a problem.
        EXPECT_EQ(db::selectValue(db, gravadas).toString(), QString::fromLatin1(c.fica));
        EXPECT_EQ(botoes(n), QString::fromLatin1(c.mostra));
        // The memo must agree with the table: "Daqui" after a save, nothing after the delete. Text
        // left over from before would mislead the user about what is stored.
        EXPECT_EQ(memo->toPlainText(), QString::fromLatin1(c.fica));
        EXPECT_TRUE(memo->isReadOnly());

        // The same window goes on working without being reopened. After the delete the way on is
        // "Incluir", after the saves it is "Alterar".
        clica(n, c.depois);
        memo->selectAll();
        QTest::keyClicks(memo, QStringLiteral("Depois"));
        clica(n, "BotaoSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{});
        // A single text without "|" shows that the note was changed in place, or inserted once
        // after the delete, and not added beside the old one.
        EXPECT_EQ(db::selectValue(db, gravadas).toString(), QStringLiteral("Depois"));
        EXPECT_EQ(botoes(n), QStringLiteral("01100"));
        n->close();
    }
}

// Uses the person tests' search script for institutions as well, which works because both searches
// have widgets with the same object names.
class InstituicaoTest : public ExternosTest
{
protected:
    // Picks the first institution found by the name and returns the card among the MDI children,
    // or null when none opened.
    pessoas::TFormInstituicao* abreInstituicao(const char* nome)
    {
        escolhePorNome(nome);
        aciona("ActionInstituicao");
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* j = qobject_cast<pessoas::TFormInstituicao*>(sub->widget()))
                return j;
        return nullptr;
    }
};

TEST_F(InstituicaoTest, OnlyNameAndCountryShowWithoutAddressAndContacts)
{
    // The country comes first, as both institutions name it by code 1.
    exec(QStringLiteral("INSERT INTO ADMINI.PAIS (CodPais, NomePais) VALUES (1, 'Brasil')"));
    // Has no address and no contact, so both panels have nothing to show; the second institution
    // fills in both.
    exec(QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, SiglaOrgao, AmbitoOrgao, "
                        "CodPais) VALUES (9002, 'Instituto Serra Alta', 'ISA', 'E', 1)"));
    exec(QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, SiglaOrgao, AmbitoOrgao, "
                        "CodPais, Logradouro, NrLogradouro, UF, URLWeb) VALUES (9001, "
                        "'Universidade do Vale Azul', 'UVA', 'E', 1, 'Avenida Central', 145, "
                        "'SC', 'https://uva.edu.br')"));
    auto* j = abreInstituicao("Instituto");
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(filho<QLineEdit>(j, "EditNome")->text(),
              QStringLiteral("Instituto Serra Alta - ISA"));
    EXPECT_EQ(filho<QLineEdit>(j, "EditPais")->text(), QStringLiteral("Brasil"));
    auto* endereco = filho<QFrame>(j, "PanelEndereco");
    auto* contato = filho<QFrame>(j, "PanelContato");
    // isHidden() asks whether the panel itself was hidden, whereas isVisible() would also be false
    // when a window above it is not shown.
    EXPECT_TRUE(endereco->isHidden());
    EXPECT_TRUE(contato->isHidden());
    // The card shrinks by the height of both panels, so hiding them leaves no gap. The maximum
    // height is used as it does not depend on the panel being laid out.
    EXPECT_EQ(j->height(), pessoas::TFormInstituicao::kAltura - endereco->maximumHeight() -
                               contato->maximumHeight());
    EXPECT_EQ(barra(), QStringLiteral("00000"));
    EXPECT_TRUE(habilitada("ActionLocaliza"));

    // Another pick reuses the card: street, comma, number; both panels.
    EXPECT_EQ(abreInstituicao("Universidade"), j);
    EXPECT_EQ(principal->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(filho<QLineEdit>(j, "EditEndereco")->text(), QStringLiteral("Avenida Central, 145"));
    EXPECT_FALSE(endereco->isHidden());
    EXPECT_FALSE(contato->isHidden());
    EXPECT_FALSE(filho<QLabel>(j, "LabelUF")->isHidden());
    // The full height has to return when the panels do; a card still shortened from the first pick
    // would cut them off.
    EXPECT_EQ(j->height(), pessoas::TFormInstituicao::kAltura);
}

} // namespace
