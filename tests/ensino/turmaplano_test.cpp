/*
 * Drives the class window's plan and resource tabs with simulated mouse and keyboard input, then
 * compares the messages shown, the toolbar state and the stored rows. A base fixture seeds one
 * activity with a class and an offering, and its helpers open the window on a tab, find widgets by
 * object name, type into them and read single values back. A derived fixture adds a stored plan
 * and helpers for the long-text window. The tests also write to the database directly, to prepare
 * rows and to play another user whose change collides with an open edit. Messages pile up between
 * checks, so a bare call to novasMensagens drops the earlier ones before the step under test.
 */
#include "ensino/formturma.h"
#include "frame/atividadeensinosumula.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "tests/ensino/ensinofixture.h"
#include "tests/support/digita.h"
#include "tests/support/falhasimulada.h"
#include "tests/support/janelafixture.h"
#include "tests/support/salvapor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <optional>

namespace {

using namespace ensinotest;
using ensino::TFormTurma;

class TurmaPlanoTest : public janelatest::JanelaTest
{
protected:
    // The class dates from 2004012 and its offering from 2005012; plans are stored under the
    // second period, which is why the queries and inserts below use it.
    void SetUp() override
    {
        JanelaTest::SetUp();
        periodos(db, 'S', 2004, 2007);
        atividade(db, 10, 'D', {{2004012}});
        turma(db, 10, "A", 2004012);
        oferecimento(db, 10, 2005012);
        // The combo shows the names while the rows store the codes, so a test picks "Projetor" and
        // then expects '01'. The names are read as UTF-8 because of the accent.
        for (const auto& [tipo, nome] :
             {std::pair{"01", "Projetor"}, std::pair{"02", "Laboratório"}})
            db::exec(db,
                     QStringLiteral("INSERT INTO TIPORECURSO (TipoRecurso, "
                                    "DenominacaoTipoRecurso) VALUES (:T, :N)"),
                     {{QStringLiteral("T"), QString::fromLatin1(tipo)},
                      {QStringLiteral("N"), QString::fromUtf8(nome)}});
    }

    void TearDown() override
    {
        // janela is null when a test has already closed its window, hence the guard. FechaArvore
        // is cleared before the base class tears down, while the window can still be reached.
        if (janela)
            janela->FechaArvore = nullptr;
        JanelaTest::TearDown();
    }

    // The window on the class's offerings, then a click on the page's tab.
    void abreNaAba(int aba)
    {
        // CriaJanela receives the member itself and fills it, so it has to run before anything
        // uses janela. AbaAbertura is set before the class is selected, so the target tab is
        // reached by a tab change and whatever is checked on entering it runs.
        principal->CriaJanela(janela);
        janela->SelecionaAtividade(10);
        janela->AbaAbertura = TFormTurma::AbaOferecimento;
        janela->SelecionaTurma(QStringLiteral("A"));
        settle();
        clicaAba(aba);
    }

    void clicaAba(int aba)
    {
        // The Aba constants serve directly as tab indexes, so their order must match the order of
        // the tabs. The click lands in the middle of the tab's rectangle, which is in the tab
        // bar's own coordinates.
        QTabBar* barraAbas = w<QTabWidget>("PageControlTurma")->tabBar();
        QTest::mouseClick(barraAbas, Qt::LeftButton, {}, barraAbas->tabRect(aba).center());
        settle();
    }

    template <class T> T* w(const char* nome) const
    {
        // EXPECT is used because ASSERT needs a function returning void. A null is still returned
        // after the failure is reported, so callers must pass the object name and type the window
        // really uses.
        T* x = janela->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(x, nullptr) << nome;
        return x;
    }

    void digita(const char* nome, const QString& valor)
    {
        // Select all and Backspace empty the field first, so the new value replaces the old one
        // and an empty value leaves the field blank. Return ends the entry; the date checks of the
        // resource tab answer right after it.
        auto* e = w<QLineEdit>(nome);
        testsupport::foca(e);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, valor);
        QTest::keyClick(e, Qt::Key_Return);
    }

    // The resource type picked with the arrow keys, as a person would.
    void escolheTipo(const QString& nome)
    {
        auto* combo = w<QComboBox>("ComboTipoRecurso");
        testsupport::foca(combo);
        QTest::keyClick(combo, Qt::Key_Home);
        // Home starts from the first entry, and the loop presses Down until the name shows. The
        // bound by count ends it when the name is not in the list, and the assertion then reports
        // what was reached.
        for (int i = 0; i < combo->count() && combo->currentText() != nome; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentText(), nome);
    }

    QString valor(const QString& sql)
    {
        // A NULL becomes "-", which keeps it apart from a stored empty text.
        const QVariant v = db::selectValue(db, sql);
        return v.isNull() ? QStringLiteral("-") : v.toString();
    }

    // The window under test, filled by abreNaAba. Closing destroys the window, so a test that
    // closes it must set this back to null before the next opening or the tear-down.
    TFormTurma* janela = nullptr;
};

// One run in stages: refused without a subtitle, refused with every field blank, then saved with a
// text alone. Each stage needs the state the one before left.
TEST_F(TurmaPlanoTest, APlanNeedsTheOfferingsSubtitleAndSomethingToKeep)
{
    abreNaAba(TFormTurma::AbaPlano);
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Campo 'Sub Titulo' em Oferecimento precisa ser "
                                         "preenchido!")});
    EXPECT_FALSE(w<QWidget>("PanelPlano")->isVisible());
    // Five digits, one for each toolbar action, 1 when it is offered. As used here the first is
    // New, the next two are for changing and deleting a stored row, and the last two for saving
    // and cancelling an edit.
    EXPECT_EQ(barra(), QStringLiteral("00000"));

    db::exec(db, QStringLiteral("UPDATE HISTORICOTURMA SET SubTitulo = 'Tópicos'"));
    // The subtitle was written straight to the database, so the plan tab is left and entered again
    // for the window to notice it.
    clicaAba(TFormTurma::AbaOferecimento);
    clicaAba(TFormTurma::AbaPlano);
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_TRUE(w<QWidget>("PanelPlano")->isVisible());
    EXPECT_EQ(barra(), QStringLiteral("10000"));

    // The credits start as the activity's; all blank is nothing to keep.
    aciona("ActionNovo");
    EXPECT_EQ(w<QLineEdit>("DBEdit3")->text(), QStringLiteral("4"));
    // The proposed credits are removed so that nothing at all is filled in; left alone, the 4
    // would be something to keep.
    digita("DBEdit3", QString());
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Não há o que ser salvo!\r\nPreencha um dos campos!")});
    EXPECT_EQ(barra(), QStringLiteral("00011")) << "still being typed";
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM PLANOENSINOTURMA")), QStringLiteral("0"));

    // The syllabus typed in the long-text window is saved with the plan.
    auto* sumula = w<ui::DBMemo>("edSumula");
    // The box's parent is its page. That page has to be in front before the double click, or the
    // box would not be visible to receive it.
    w<QTabWidget>("PageControlPlano")->setCurrentWidget(sumula->parentWidget());
    settle();
    // A text box gets its mouse events on its viewport, so the double click goes there and not to
    // the box itself.
    QTest::mouseDClick(sumula->viewport(), Qt::LeftButton);
    settle();
    // The long-text window is looked up under the main window because it opens as a window of its
    // own, not inside the class window.
    auto* longo = principal->findChild<frame::TFAtividadeEnsinoSumula*>();
    ASSERT_NE(longo, nullptr);
    EXPECT_EQ(longo->Modo(), frame::TFAtividadeEnsinoSumula::Editavel);
    EXPECT_EQ(longo->windowTitle(), QStringLiteral("Atividade de Ensino -  Súmula"));
    QTest::keyClicks(longo->findChild<QPlainTextEdit*>(QStringLiteral("edCampo")),
                     QStringLiteral("Estruturas de dados."));
    longo->findChild<QPushButton*>(QStringLiteral("BotaoFechar"))->click();
    settle();
    // The class window's parent is its MDI subwindow, and that is what gets activated, so that the
    // toolbar's Save acts on the plan again.
    principal->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(janela->parentWidget()));
    settle();
    EXPECT_EQ(sumula->toPlainText(), QStringLiteral("Estruturas de dados."));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // The blanked credits are stored as NULL, shown as the leading "-". Without COALESCE the NULL
    // would swallow the whole concatenation and the text could not be checked.
    EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(CAST(NrCreditos AS VARCHAR(4)), '-') || ' ' "
                                   "|| Sumula FROM PLANOENSINOTURMA WHERE PeriodoLetivoValidade = "
                                   "2005012 AND CodTurma = 'A'")),
              QStringLiteral("- Estruturas de dados."));
    // One plan per offering: no New once it has one.
    EXPECT_EQ(barra(), QStringLiteral("01100"));
}

// Works through one resource from first entry to deletion. The refusals of the first part collect
// and are compared together, in the order they were provoked.
TEST_F(TurmaPlanoTest, ResourcesKeepTheirDatesInOrderAndARepeatIsRefused)
{
    abreNaAba(TFormTurma::AbaRecurso);
    EXPECT_FALSE(w<QGroupBox>("GroupDatasRecursos")->isEnabled());
    aciona("ActionNovo");
    EXPECT_TRUE(w<QGroupBox>("GroupDatasRecursos")->isEnabled());

    // Nothing chosen, then an end without a start, then an end before it.
    aciona("ActionSalvar");
    escolheTipo(QStringLiteral("Projetor"));
    aciona("ActionSalvar");
    // With no start yet, the end typed is refused with a message but also copied into the start,
    // so both fields now hold 10/03/2006.
    digita("EditDataFimRecursos", QStringLiteral("10/03/2006"));
    EXPECT_EQ(w<QLineEdit>("EditDataInicioRecursos")->text(), QStringLiteral("10/03/2006"));
    // 01/03 lies before the start of 10/03, so the field goes back to its last accepted date.
    digita("EditDataFimRecursos", QStringLiteral("01/03/2006"));
    EXPECT_EQ(w<QLineEdit>("EditDataFimRecursos")->text(), QStringLiteral("10/03/2006"));
    // The same rule from the other side: 20/03 is after the end of 10/03, so the start goes back
    // too.
    digita("EditDataInicioRecursos", QStringLiteral("20/03/2006"));
    EXPECT_EQ(w<QLineEdit>("EditDataInicioRecursos")->text(), QStringLiteral("10/03/2006"));
    // The first two messages come from the two saves, without a type and then without a start. The
    // other three come from the three date entries.
    EXPECT_EQ(novasMensagens(),
              (QStringList{QStringLiteral("É necessário preencher o campo Tipo de Recurso."),
                           QStringLiteral("É necessário informar a Data de Início."),
                           QStringLiteral("A data de início deve ser definida pois há uma data "
                                          "de fim."),
                           QStringLiteral("A data de fim deve ser mais recente que a data de "
                                          "início."),
                           QStringLiteral("A data de início não deve ser mais recente que a data "
                                          "de fim.")}));
    digita("QuantidadeTurma", QStringLiteral("2"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // Type 01 and quantity 2, then activity 10, class A and sequence 1 run together: "01 2 10A1".
    EXPECT_EQ(valor(QStringLiteral("SELECT TipoRecurso || ' ' || QuantidadeTurma || ' ' || "
                                   "CodAtividadeEnsino || CodTurma || NrSeqTurma FROM "
                                   "RECURSOTURMA")),
              QStringLiteral("01 2 10A1"));

    // The same type and start again: the database's refusal in the program's
    // words, and the list shows what is stored.
    aciona("ActionNovo");
    escolheTipo(QStringLiteral("Projetor"));
    digita("EditDataInicioRecursos", QStringLiteral("10/03/2006"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Existe um registro que usa esse código!")});
    // A refused insert leaves the edit on this tab, with New, change and delete offered again. A
    // plan whose save fails stays in edit and shows "00011".
    EXPECT_EQ(barra(), QStringLiteral("11100"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECURSOTURMA")), QStringLiteral("1"));

    // Editing: the key stays, the quantity changes; an open end is kept.
    aciona("ActionAlterar");
    // Type and start date identify the row, so both are locked while a stored resource is edited.
    EXPECT_FALSE(w<QComboBox>("ComboTipoRecurso")->isEnabled());
    EXPECT_TRUE(w<QLineEdit>("EditDataInicioRecursos")->isReadOnly());
    digita("EditDataFimRecursos", QString());
    digita("QuantidadeTurma", QStringLiteral("5"));
    aciona("ActionSalvar");
    // Quantity 5 followed by "-" for the end date, which was cleared and is stored as NULL.
    EXPECT_EQ(valor(QStringLiteral("SELECT QuantidadeTurma || COALESCE(CAST(DataFim AS "
                                   "VARCHAR(10)), '-') FROM RECURSOTURMA")),
              QStringLiteral("5-"));

    // The answer is set before the action because the question comes up while the action runs.
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    // The messages of the edit above were not read, so this single entry also shows that clearing
    // the end date and saving gave none.
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Confirma Exclusão?")});
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECURSOTURMA")), QStringLiteral("0"));
}

} // namespace

// Checks which row the tab shows after a save that inserts, one that changes and one that is
// refused.
TEST_F(TurmaPlanoTest, TheSavedResourceStaysChosenAndARefusedOneGoesBackToTheRowBefore)
{
    abreNaAba(TFormTurma::AbaRecurso);
    // A complete insert through the window. The end date is never typed, so these resources are
    // left without one.
    const auto novo = [&](const char* tipo, const char* inicio, const char* quantidade) {
        aciona("ActionNovo");
        escolheTipo(QString::fromUtf8(tipo));
        digita("EditDataInicioRecursos", QString::fromLatin1(inicio));
        digita("QuantidadeTurma", QString::fromLatin1(quantidade));
        aciona("ActionSalvar");
    };
    // Reads the current row from the edit fields, not from the grid, as for example "20/03/2006
    // 3".
    const auto linha = [&] {
        return w<QLineEdit>("EditDataInicioRecursos")->text() + QLatin1Char(' ') +
               w<QLineEdit>("QuantidadeTurma")->text();
    };
    novo("Projetor", "10/03/2006", "1");
    // Listed after the first by its start: still the one shown.
    novo("Laboratório", "20/03/2006", "3");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(linha(), QStringLiteral("20/03/2006 3"));

    aciona("ActionAlterar");
    digita("QuantidadeTurma", QStringLiteral("4"));
    aciona("ActionSalvar");
    EXPECT_EQ(linha(), QStringLiteral("20/03/2006 4"));

    // A repeat refused: back on the row the person was on, as stored.
    novo("Projetor", "10/03/2006", "9");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Existe um registro que usa esse código!")});
    EXPECT_EQ(linha(), QStringLiteral("20/03/2006 4"));
    // 1 from the first row and 4 from the edited second make 5. A stored repeat would have added
    // 9, and a lost edit would have left 4.
    EXPECT_EQ(valor(QStringLiteral("SELECT SUM(QuantidadeTurma) FROM RECURSOTURMA")),
              QStringLiteral("5"));
}

// A resource's save another desk's change refused is said by the person's
// act; the tab leaves the edit at once, showing what is stored on the row
// the person was on (the nearest when it is gone), and a retry saves. Each
// case goes on from the list the one before left.
TEST_F(TurmaPlanoTest, ARefusedResourceSaveIsSaidAndTheRetrySaves)
{
    // Type 01 starts on 10 March and type 02 on 20 March, each with quantity 1. The list goes by
    // start date, so type 02 is the second row, the one both cases click.
    for (const auto& [tipo, dia] : {std::pair{"01", 10}, std::pair{"02", 20}})
        db::exec(db,
                 QStringLiteral("INSERT INTO RECURSOTURMA (DataInicio, TipoRecurso, CodTurma, "
                                "NrSeqTurma, CodAtividadeEnsino, QuantidadeTurma) VALUES (:I, "
                                ":T, 'A', 1, 10, 1)"),
                 {{QStringLiteral("I"), QDateTime(QDate(2006, 3, dia), QTime(0, 0))},
                  {QStringLiteral("T"), QString::fromLatin1(tipo)}});
    // In the first case the other desk sets 7 while 4 is typed: the tab shows 7 and the retry
    // stores 4. In the second the row is deleted, so the tab falls back to type 01 with quantity 1
    // and the retry writes the 5 there.
    const struct
    {
        const char* nome;
        // Run after the quantity is typed and before the save.
        const char* outraMesa;
        // Typed twice, for the refused save and again for the retry.
        const char* digitado;
        const char* mostrada; // after the refusal
        const char* gravadas; // type:quantity after the retry
    } casos[] = {
        {"changed there", "UPDATE RECURSOTURMA SET QuantidadeTurma = 7 WHERE TipoRecurso = '02'",
         "4", "20/03/2006 7", "01:1 02:4"},
        {"removed there", "DELETE FROM RECURSOTURMA WHERE TipoRecurso = '02'", "5", "10/03/2006 1",
         "01:5"},
    };
    const auto linha = [&] {
        return w<QLineEdit>("EditDataInicioRecursos")->text() + QLatin1Char(' ') +
               w<QLineEdit>("QuantidadeTurma")->text();
    };
    // Ordered by type so that the joined text is the same on each run, as in "01:1 02:4".
    const auto gravadas = [&] {
        const db::RowSet r = db::select(db, QStringLiteral("SELECT TipoRecurso, QuantidadeTurma "
                                                           "FROM RECURSOTURMA ORDER BY "
                                                           "TipoRecurso"));
        QStringList s;
        for (int i = 0; i < r.size(); ++i)
            s << r.value(i, 0).toString() + u':' + r.value(i, 1).toString();
        return s.join(u' ');
    };
    abreNaAba(TFormTurma::AbaRecurso);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto* grade = w<ui::DBGrid>("GridRecursos");
        // Index 1 is the second row, the one starting on 20 March. visualRect answers in viewport
        // coordinates, so the click goes to the viewport.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(1, 0)).center());
        // An assertion, because every later step would work on the wrong resource if the click had
        // missed.
        ASSERT_TRUE(linha().startsWith(QStringLiteral("20/03/2006 ")));
        aciona("ActionAlterar");
        digita("QuantidadeTurma", QString::fromLatin1(c.digitado));
        // The other desk's change has to fall between the start of the edit and its save. Made
        // earlier, the window would have read it and nothing would collide.
        exec(QString::fromLatin1(c.outraMesa));
        novasMensagens();
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(),
                  QStringList{QStringLiteral("O registro foi alterado ou excluído por outro "
                                             "usuário; nenhuma linha foi afetada pela "
                                             "alteração.")});
        EXPECT_EQ(barra(), QStringLiteral("11100")) << "the edit is left";
        EXPECT_EQ(linha(), QLatin1String(c.mostrada));
        // The grid is not clicked again, so the retry edits whatever row the refusal left on view.
        aciona("ActionAlterar");
        digita("QuantidadeTurma", QString::fromLatin1(c.digitado));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(gravadas(), QLatin1String(c.gravadas));
    }
}

TEST_F(TurmaPlanoTest, AFailedPlanSaveKeepsWhatWasTypedAndAClosedOfferingTakesNoPlan)
{
    db::exec(db, QStringLiteral("UPDATE HISTORICOTURMA SET SubTitulo = 'Tópicos'"));
    abreNaAba(TFormTurma::AbaPlano);
    aciona("ActionNovo");
    digita("DBEdit3", QStringLiteral("3"));
    {
        // Inserts into the plan table fail only while this object lives. The closing brace ends
        // the failure, so the second save below can go through.
        testsupport::FalhaAoInserir falha(principalDb, QStringLiteral("PLANOENSINOTURMA"));
        aciona("ActionSalvar");
    }
    // Only the number of messages is compared here; what matters is that the failure is said once.
    EXPECT_EQ(novasMensagens().size(), 1);
    EXPECT_EQ(barra(), QStringLiteral("00011")) << "still being typed";
    EXPECT_EQ(w<QLineEdit>("DBEdit3")->text(), QStringLiteral("3"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM PLANOENSINOTURMA")), QStringLiteral("0"));
    // Nothing is typed again, so the stored 3 proves that the failed save left the edit intact.
    aciona("ActionSalvar");
    EXPECT_EQ(valor(QStringLiteral("SELECT NrCreditos FROM PLANOENSINOTURMA")),
              QStringLiteral("3"));

    // Closed, the offering's plan can be neither changed nor deleted.
    db::exec(db, QStringLiteral("UPDATE HISTORICOTURMA SET IndicadorFechamentoTurma = 'S'"));
    // The tab is not entered again after the class is closed in the database, so the refusals
    // depend on the closing being noticed when the action is used.
    aciona("ActionAlterar");
    aciona("ActionExcluir");
    // One refusal for each action. The deletion is turned down before it asks for confirmation, or
    // its question would be in the list.
    EXPECT_EQ(novasMensagens(),
              QStringList(2, QStringLiteral("Turma Fechada! Para poder alterar deve abrí-la!")));
    // Change and delete stay offered for a closed class; it is the message that stops them.
    EXPECT_EQ(barra(), QStringLiteral("01100"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM PLANOENSINOTURMA")), QStringLiteral("1"));
}

// After a plan save refused for another desk's change, Cancelar shows the
// plan as it now stands, and the next try is saved over it.
TEST_F(TurmaPlanoTest, CancelAfterARefusalShowsThePlanAsItNowStandsAndTheRetrySaves)
{
    db::exec(db, QStringLiteral("UPDATE HISTORICOTURMA SET SubTitulo = 'Tópicos'"));
    db::exec(db, QStringLiteral("INSERT INTO PLANOENSINOTURMA (CodAtividadeEnsino, CodTurma, "
                                "NrSeqTurma, PeriodoLetivoValidade, NrCreditos, Objetivos) "
                                "VALUES (10, 'A', 1, 2005012, 3, 'Lidos')"));
    abreNaAba(TFormTurma::AbaPlano);
    aciona("ActionAlterar");
    digita("DBEdit3", QStringLiteral("4"));
    // The other desk changes the field being typed and one left alone, so that both can be
    // followed through the cancel and the retry.
    db::exec(db, QStringLiteral("UPDATE PLANOENSINOTURMA SET NrCreditos = 5, Objetivos = 'Da "
                                "outra mesa'"));
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("O registro foi alterado ou excluído por outro usuário; "
                                         "nenhuma linha foi afetada pela alteração.")});
    aciona("ActionCancelar");
    EXPECT_EQ(barra(), QStringLiteral("01100"));
    // The box shows neither the 4 typed nor the 3 first read, but the 5 stored since.
    EXPECT_EQ(w<QLineEdit>("DBEdit3")->text(), QStringLiteral("5"));
    EXPECT_EQ(w<ui::DBMemo>("edObjetivo")->toPlainText(), QStringLiteral("Da outra mesa"));

    aciona("ActionAlterar");
    digita("DBEdit3", QStringLiteral("4"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // The retry began from the plan read again, so the typed credits are written and the other
    // desk's objectives survive.
    EXPECT_EQ(valor(QStringLiteral("SELECT NrCreditos || ' ' || Objetivos FROM PLANOENSINOTURMA")),
              QStringLiteral("4 Da outra mesa"));
}

// Texts another program stored with CR LF line ends stay byte for byte when
// the plan is saved with its credits typed, also a text typed in and back,
// or opened in the long-text window and closed as it was; a text typed is
// written as its box gives it.
TEST_F(TurmaPlanoTest, ATextLeftAsShownKeepsItsLineEnds)
{
    const QString guardado = QStringLiteral("Linha 1\r\nLinha 2");
    db::exec(db, QStringLiteral("UPDATE HISTORICOTURMA SET SubTitulo = 'Tópicos'"));
    // One bound value fills all six text columns, so a single expected text serves for each of
    // them.
    db::exec(db,
             QStringLiteral("INSERT INTO PLANOENSINOTURMA (CodAtividadeEnsino, CodTurma, "
                            "NrSeqTurma, PeriodoLetivoValidade, NrCreditos, Bibliografia, "
                            "ConteudoProgramatico, Avaliacao, MetodoTrabalho, Objetivos, Sumula) "
                            "VALUES (10, 'A', 1, 2005012, 3, :T, :T, :T, :T, :T, :T)"),
             {{QStringLiteral("T"), guardado}});
    // What is done to the box before saving: nothing, text typed and erased again, the long-text
    // window opened and closed unchanged, or text typed and left there.
    enum Como { Nada, DigitaEApaga, JanelaLonga, Digita };
    const struct
    {
        const char* nome;
        const char* memo; // the box touched
        Como como;
        const char* coluna; // its column, written when typed
    } casos[] = {
        {"the credits alone", "edSumula", Nada, "Sumula"},
        {"a text typed in and back", "edBibliografia", DigitaEApaga, "Bibliografia"},
        {"a text closed in the long-text window", "edObjetivo", JanelaLonga, "Objetivos"},
        {"a text typed", "edConteudo", Digita, "ConteudoProgramatico"},
    };
    abreNaAba(TFormTurma::AbaPlano);
    novasMensagens();
    // Raised by one in each case, 4 to 7, so that every save has a real change to write.
    int creditos = 3;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        aciona("ActionAlterar");
        digita("DBEdit3", QString::number(++creditos));
        auto* memo = w<ui::DBMemo>(c.memo);
        w<QTabWidget>("PageControlPlano")->setCurrentWidget(memo->parentWidget());
        settle();
        if (c.como == JanelaLonga) {
            QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
            settle();
            auto* longo = principal->findChild<frame::TFAtividadeEnsinoSumula*>();
            ASSERT_NE(longo, nullptr);
            longo->findChild<QPushButton*>(QStringLiteral("BotaoFechar"))->click();
            settle();
            // Closing the long-text window does not by itself guarantee that the class window is
            // active again, so it is activated before the save.
            principal->mdiArea()->setActiveSubWindow(
                qobject_cast<QMdiSubWindow*>(janela->parentWidget()));
            settle();
        } else if (c.como != Nada) {
            testsupport::foca(memo);
            // Ctrl+End puts the cursor after the last character, so the typing extends "Linha 2".
            QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(memo, QStringLiteral(" mais"));
            // " mais" has five characters, so five backspaces bring the text back to what was
            // shown, although the box has been edited.
            if (c.como == DigitaEApaga)
                for (int i = 0; i < 5; ++i)
                    QTest::keyClick(memo, Qt::Key_Backspace);
        }
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        // Shows that the save did write the row, so texts found unchanged were not simply skipped
        // along with it.
        EXPECT_EQ(valor(QStringLiteral("SELECT NrCreditos FROM PLANOENSINOTURMA")),
                  QString::number(creditos));
        for (const char* coluna : {"Bibliografia", "ConteudoProgramatico", "Avaliacao",
                                   "MetodoTrabalho", "Objetivos", "Sumula"}) {
            // Only the typed text in its own column may differ, and it comes back with a bare LF.
            // That case has to stay last: the cases share one row, and later ones would no longer
            // find the original text in that column.
            const bool digitada = c.como == Digita && qstrcmp(coluna, c.coluna) == 0;
            EXPECT_EQ(
                valor(QStringLiteral("SELECT %1 FROM PLANOENSINOTURMA").arg(QLatin1String(coluna))),
                digitada ? QStringLiteral("Linha 1\nLinha 2 mais") : guardado)
                << coluna;
        }
    }
}

// A text typed in the long-text window, the window still open beside the
// class window, goes into the plan by every way of saving it; "Cancelar"
// closes the long-text window and writes nothing. Each case goes on from
// the plan the one before left.
TEST_F(TurmaPlanoTest, TheLongTextWindowStillOpenIsSavedWithThePlanAndCancelDropsIt)
{
    db::exec(db, QStringLiteral("UPDATE HISTORICOTURMA SET SubTitulo = 'Tópicos'"));
    db::exec(db, QStringLiteral("INSERT INTO PLANOENSINOTURMA (CodAtividadeEnsino, CodTurma, "
                                "NrSeqTurma, PeriodoLetivoValidade, NrCreditos, Sumula) VALUES "
                                "(10, 'A', 1, 2005012, 3, 'Lida')"));
    using testsupport::ViaSalvar;
    // The first three cases each store their own text. Cancelar comes last and must leave "Pelo
    // atalho", the text of the case before it.
    const struct
    {
        std::optional<ViaSalvar> via; // none: Cancelar
        const char* digitado;
        const char* gravada;
    } casos[] = {
        {ViaSalvar::Barra, "Pela barra", "Pela barra"},
        {ViaSalvar::Menu, "Pelo menu", "Pelo menu"},
        {ViaSalvar::Atalho, "Pelo atalho", "Pelo atalho"},
        {std::nullopt, "Cancelado", "Pelo atalho"},
    };
    abreNaAba(TFormTurma::AbaPlano);
    novasMensagens();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.via ? testsupport::nomeDaVia(*c.via) : "Cancelar");
        aciona("ActionAlterar");
        auto* sumula = w<ui::DBMemo>("edSumula");
        w<QTabWidget>("PageControlPlano")->setCurrentWidget(sumula->parentWidget());
        settle();
        QTest::mouseDClick(sumula->viewport(), Qt::LeftButton);
        settle();
        // A QPointer turns null when the window is destroyed, which is how the check after the
        // save can tell that it was closed.
        QPointer<frame::TFAtividadeEnsinoSumula> longo =
            principal->findChild<frame::TFAtividadeEnsinoSumula*>();
        ASSERT_NE(longo, nullptr);
        auto* texto = longo->findChild<QPlainTextEdit*>(QStringLiteral("edCampo"));
        testsupport::foca(texto);
        // Selects the whole text so that the typing replaces it; the stored value is then exactly
        // the text of the case.
        QTest::keyClick(texto, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(texto, QString::fromUtf8(c.digitado));
        ASSERT_TRUE(longo) << "the long-text window runs beside the class window";
        testsupport::voltaESalvaPor(*principal, *janela, w<QLineEdit>("DBEdit3"), c.via);
        settle();
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_FALSE(longo) << "closed by the save or the cancel";
        EXPECT_EQ(barra(), QStringLiteral("01100"));
        EXPECT_EQ(valor(QStringLiteral("SELECT Sumula FROM PLANOENSINOTURMA")),
                  QString::fromUtf8(c.gravada));
        // The box must agree with the database as well, so after Cancelar it may not show the
        // abandoned text.
        EXPECT_EQ(sumula->toPlainText(), QString::fromUtf8(c.gravada));
    }
}

namespace {

// Compared as a whole, line feed included, so a change to the question's wording has to be made
// here too.
const QString kPerguntaFechar = QStringLiteral(
    "Há Dados em edição, que serão PERDIDOS caso prossiga fechamento.\nFechar ainda assim?");

// Adds a subtitle, without which the plan tab refuses to open, and a stored plan with 'Lida' as
// syllabus and 'Lidos' as objectives. The expected texts below are built on these two words.
class TurmaPlanoTextoTest : public TurmaPlanoTest
{
protected:
    void SetUp() override
    {
        TurmaPlanoTest::SetUp();
        exec(QStringLiteral("UPDATE HISTORICOTURMA SET SubTitulo = 'Tópicos'"));
        exec(QStringLiteral("INSERT INTO PLANOENSINOTURMA (CodAtividadeEnsino, CodTurma, "
                            "NrSeqTurma, PeriodoLetivoValidade, NrCreditos, Sumula, Objetivos) "
                            "VALUES (10, 'A', 1, 2005012, 3, 'Lida', 'Lidos')"));
    }

    // The plan's text on view in its box.
    ui::DBMemo* texto(const char* nome)
    {
        // Looks the box up in the current window, so abreNaAba has to come first. The box belongs
        // to that window and must not be used once it is closed.
        auto* memo = w<ui::DBMemo>(nome);
        w<QTabWidget>("PageControlPlano")->setCurrentWidget(memo->parentWidget());
        settle();
        return memo;
    }

    // A double click on the text: the long-text window on it.
    frame::TFAtividadeEnsinoSumula* abreLongo(ui::DBMemo* memo)
    {
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
        settle();
        // Gives the active window if it is a long-text one, whether just opened or brought
        // forward, and null if the double click left another window active.
        return qobject_cast<frame::TFAtividadeEnsinoSumula*>(ativa());
    }

    static QPlainTextEdit* campoLongo(QWidget* longo)
    {
        return longo->findChild<QPlainTextEdit*>(QStringLiteral("edCampo"));
    }

    // Typed at the end of the box, as a person does.
    static void acrescenta(QPlainTextEdit* caixa, const QString& texto)
    {
        // On a read-only box the keys change nothing, and a test below relies on that.
        testsupport::foca(caixa);
        QTest::keyClick(caixa, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(caixa, texto);
    }

    void voltaAJanela()
    {
        // Needed after work in a long-text window, so that the next toolbar action or double click
        // finds the class window in front.
        principal->mdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(janela->parentWidget()));
        settle();
    }

    // Lists the long-text windows open at the moment, to count them or to see that none is left.
    QList<frame::TFAtividadeEnsinoSumula*> longos() const
    {
        return janelas<frame::TFAtividadeEnsinoSumula>();
    }
};

// Closing the class window while its plan is edited asks once, the text
// typed in its box or in the long-text window still open beside it, by the
// window's close button or by "Fechar Todas Janelas": "Não" keeps the
// window, the long-text window and the text, which a save then writes; "Sim"
// closes both without another word and writes nothing.
TEST_F(TurmaPlanoTextoTest, ClosingWhileThePlanIsEditedAsksAndNoKeepsTheTextForTheSave)
{
    // Two places for the text, two ways of closing and two answers make the eight cases.
    const struct
    {
        const char* nome;
        bool naJanelaLonga;
        bool todas; // "Fechar Todas Janelas", else the window's close button
        QMessageBox::StandardButton resposta;
    } casos[] = {
        {"box, close button, No", false, false, QMessageBox::No},
        {"box, close button, Yes", false, false, QMessageBox::Yes},
        {"box, close all, No", false, true, QMessageBox::No},
        {"box, close all, Yes", false, true, QMessageBox::Yes},
        {"long-text window, close button, No", true, false, QMessageBox::No},
        {"long-text window, close button, Yes", true, false, QMessageBox::Yes},
        {"long-text window, close all, No", true, true, QMessageBox::No},
        {"long-text window, close all, Yes", true, true, QMessageBox::Yes},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A case answered "Não" ends by storing "Lida digitada", so the syllabus is put back for
        // the next one.
        exec(QStringLiteral("UPDATE PLANOENSINOTURMA SET Sumula = 'Lida'"));
        janela = nullptr;
        abreNaAba(TFormTurma::AbaPlano);
        novasMensagens();
        // Follows the window itself and turns null when it is destroyed, while janela would keep
        // the old address.
        QPointer<TFormTurma> aberta(janela);
        aciona("ActionAlterar");
        ui::DBMemo* sumula = texto("edSumula");
        QPointer<frame::TFAtividadeEnsinoSumula> longo;
        if (c.naJanelaLonga) {
            longo = abreLongo(sumula);
            ASSERT_NE(longo, nullptr);
            acrescenta(campoLongo(longo), QStringLiteral(" digitada"));
        } else {
            acrescenta(sumula, QStringLiteral(" digitada"));
        }
        messages->answer(c.resposta);
        if (c.todas)
            fechaTodasJanelas();
        else
            janela->parentWidget()->close();
        settle();
        // Exactly one question: a second one from the long-text window would appear here as
        // another entry.
        EXPECT_EQ(novasMensagens(), QStringList{kPerguntaFechar});
        // Neither answer writes anything by itself; with "Não" the text is stored only by the save
        // further down.
        EXPECT_EQ(valor(QStringLiteral("SELECT Sumula FROM PLANOENSINOTURMA")),
                  QStringLiteral("Lida"));
        if (c.resposta == QMessageBox::Yes) {
            EXPECT_FALSE(aberta);
            EXPECT_TRUE(longos().isEmpty()) << "the long-text window goes with its window";
            // The window no longer exists, and TearDown would otherwise write to it through this
            // pointer.
            janela = nullptr;
            continue;
        }
        ASSERT_TRUE(aberta);
        if (c.naJanelaLonga) {
            ASSERT_TRUE(longo) << "kept with what was typed";
            EXPECT_EQ(campoLongo(longo)->toPlainText(), QStringLiteral("Lida digitada"));
        } else {
            EXPECT_EQ(sumula->toPlainText(), QStringLiteral("Lida digitada"));
        }
        voltaAJanela();
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(valor(QStringLiteral("SELECT Sumula FROM PLANOENSINOTURMA")),
                  QStringLiteral("Lida digitada"));
        // Nothing is being edited after the save, so no answer is prepared and no question may
        // come.
        janela->parentWidget()->close();
        settle();
        EXPECT_FALSE(aberta) << "saved, it closes without a word";
        EXPECT_EQ(novasMensagens(), QStringList());
        janela = nullptr;
    }
}

// While the long-text window is open on a text, the text's box is read-only
// and a second double click on it brings that window forward; another text
// has a window of its own. Closed, the window gives its text to the box,
// editable again, and the save writes all; "Cancelar" leaves the box
// read-only as browsing has it.
TEST_F(TurmaPlanoTextoTest, WhileTheLongTextWindowIsOpenItIsTheTextsOnePlace)
{
    abreNaAba(TFormTurma::AbaPlano);
    aciona("ActionAlterar");
    ui::DBMemo* sumula = texto("edSumula");
    QPointer<frame::TFAtividadeEnsinoSumula> longo = abreLongo(sumula);
    ASSERT_NE(longo, nullptr);
    acrescenta(campoLongo(longo), QStringLiteral(" na janela"));
    EXPECT_TRUE(sumula->isReadOnly());
    // Typed on purpose into the locked box. It still shows "Lida" and not the other window's text,
    // since that text is handed over only when the window closes.
    acrescenta(sumula, QStringLiteral(" na caixa"));
    EXPECT_EQ(sumula->toPlainText(), QStringLiteral("Lida"));

    voltaAJanela();
    // The same pointer as before proves that the second double click opened nothing new, and the
    // text check below that the typing was kept.
    EXPECT_EQ(abreLongo(texto("edSumula")), longo) << "the open one, brought forward";
    ASSERT_TRUE(longo);
    EXPECT_EQ(longos().size(), 1);
    EXPECT_EQ(campoLongo(longo)->toPlainText(), QStringLiteral("Lida na janela"));

    voltaAJanela();
    frame::TFAtividadeEnsinoSumula* objetivos = abreLongo(texto("edObjetivo"));
    ASSERT_NE(objetivos, nullptr);
    EXPECT_NE(objetivos, longo);
    EXPECT_EQ(longos().size(), 2);

    // Only the syllabus window is closed; the one on the objectives stays open for the save to
    // deal with.
    longo->findChild<QPushButton*>(QStringLiteral("BotaoFechar"))->click();
    settle();
    EXPECT_FALSE(longo);
    EXPECT_EQ(sumula->toPlainText(), QStringLiteral("Lida na janela"));
    EXPECT_FALSE(sumula->isReadOnly());
    acrescenta(sumula, QStringLiteral(" e na caixa"));
    voltaAJanela();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // Holds what was typed in the window and then in the box. The objectives keep "Lidos", as
    // nothing was typed in their window.
    EXPECT_EQ(valor(QStringLiteral("SELECT Sumula || ' / ' || Objetivos FROM PLANOENSINOTURMA")),
              QStringLiteral("Lida na janela e na caixa / Lidos"));
    // The window on the objectives was still open, so it is the save that closed it.
    EXPECT_TRUE(longos().isEmpty());

    aciona("ActionAlterar");
    longo = abreLongo(texto("edSumula"));
    ASSERT_NE(longo, nullptr);
    voltaAJanela();
    aciona("ActionCancelar");
    EXPECT_FALSE(longo);
    EXPECT_TRUE(sumula->isReadOnly()) << "browsing";
}

// In the main window of a small screen the plan's long-text windows open
// whole inside the main window's area, each text's, the second beside the
// first.
TEST_F(TurmaPlanoTextoTest, TheLongTextWindowsOpenWholeOnASmallScreen)
{
    // A maximized window would not take the size given next, so it is put in its normal state
    // first.
    principal->showNormal();
    principal->resize(1024, 700);
    settle();
    abreNaAba(TFormTurma::AbaPlano);
    // The plan is only browsed here, without ActionAlterar. The first long-text window stays open
    // while the second is opened and checked.
    for (const char* nome : {"edSumula", "edObjetivo"}) {
        SCOPED_TRACE(nome);
        // From the second round on the earlier long-text window is in front, so the class window
        // is activated before its box is used.
        voltaAJanela();
        frame::TFAtividadeEnsinoSumula* longo = abreLongo(texto(nome));
        ASSERT_NE(longo, nullptr);
        confereInteira(*longo);
    }
}

} // namespace
