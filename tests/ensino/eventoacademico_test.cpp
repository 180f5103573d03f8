/*
 * Drives the academic event window as a user would, through toolbar actions, pickers, typed dates
 * and scripted dialogs, and compares its messages, form state and list with the rows in the
 * database. The fixture seeds units, periods and event types, then each window test opens the form
 * with a script that answers the selection dialog. Scripts and message answers must be queued
 * before the action that needs them, because the dialog runs inside that action. Stored results
 * are read straight from the table, so a refused save can be told from a successful one. A second
 * fixture tests the filters of the selection dialog, and the last test checks the demonstration
 * data without a window.
 */
#include "components/datahora/dbdatetime.h"
#include "ensino/eventos.h"
#include "ensino/feventoacademico.h"
#include "ensino/flocalizaeventoacademico.h"
#include "ensino/janelas.h"
#include "frame/dados.h"
#include "frame/direitos.h"
#include "platform/db/querydataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "schema/demodata.h"
#include "tests/ensino/ensinofixture.h"
#include "tests/ensino/texto.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"
#include "tests/support/janelafixture.h"
#include "tests/ui/printers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

using ensino::TFEventoAcademico;

// Looks a control up by its object name and expected class, so the tests depend on the names given
// in the forms rather than on member access.
template <class T> T* controle(const QObject& janela, const char* nome)
{
    return ui::requireChild<T>(janela, QString::fromLatin1(nome));
}

// The window shows this code as "2006 / 2 [Semestral]"; its neighbour 2006012, used further down,
// is the first semester of the same year.
constexpr int kPeriodoEventoAcademico = 2006022;
constexpr int kCalendario = 1; // with the hierarchy flag
constexpr int kInscricoes = 7; // without it
constexpr int kRestrito = 8;   // kept by the central office only

// The university (1) over the Centro de Ciências (10) over the programs of
// Física (200) and Química (300); semester periods of 2006 and 2007. The
// centre's class calendar of 2006/2 runs 01/08/2006 08:00 to 15/12/2006 18:00.
class EventoAcademicoTest : public janelatest::JanelaTest
{
protected:
    // The scripted runner and the shared data object are installed before any window can open,
    // since both are reached through global setters. Rows come last and go in directly, so they
    // exist before a test opens the form.
    void SetUp() override
    {
        JanelaTest::SetUp();
        auto runner = std::make_unique<ui::ScriptedDialogRunner>();
        // The plain pointer must be taken before the move below, which leaves the local owner
        // empty. It is used afterwards to queue scripts.
        dialogs = runner.get();
        // The runner that was in place comes back from the call and is kept, so that TearDown can
        // reinstall it.
        previo = ui::DialogRunner::setInstance(std::move(runner));
        dados = std::make_unique<frame::TDados>();
        frame::setDados(dados.get());
        // Full scope is set in two places, here and on the main window's user; the test of a
        // one-program user has to clear both.
        dados->EscopoTotal = true;
        principal->usuario.EscopoTotal = true;
        ensino::RegistraJanelas(*principal);
        // Enabled by hand because abre opens the window by triggering this action.
        principal->acao(QStringLiteral("ActionEventoAcademico"))->setEnabled(true);

        ensinotest::periodos(db, 'S', 2006, 2007);
        exec(u8("INSERT INTO TIPOPERIODO (CodTipoPeriodo, SiglaPeriodo, OrdemPeriodo, "
                "DenominacaoTipoPeriodo) VALUES (2, 'S', 1, 'Semestral')"));
        // Gives every seeded period the type inserted above, which is where the "[Semestral]" in
        // the expected period texts comes from.
        exec(u8("UPDATE PERIODOLETIVO SET CodTipoPeriodo = 2"));
        using testsupport::Unidade;
        for (const Unidade& un :
             {Unidade{.codigo = 1, .nome = u8("Universidade"), .tipo = 1},
              Unidade{.codigo = 10, .nome = u8("Centro de Ciências"), .superior = 1, .tipo = 2},
              Unidade{.codigo = 200, .nome = u8("Programa de Física"), .superior = 10, .tipo = 11},
              Unidade{
                  .codigo = 300, .nome = u8("Programa de Química"), .superior = 10, .tipo = 11}})
            testsupport::insere(db, un);
        // NomeConsulta gets the name in capitals: "Programa de Física" becomes "PROGRAMA DE
        // FÍSICA", the form that the one-program test expects in the unit fields, while a unit
        // picked in the window shows in mixed case.
        exec(u8("UPDATE ADMINI.ORGAO SET AmbitoOrgao = 'I', NomeConsulta = UPPER(NomeOrgao)"));
        testsupport::insere(db, testsupport::Programa{.codigo = 1, .orgao = 200});
        testsupport::insere(db, testsupport::Programa{.codigo = 2, .orgao = 300});
        // Each tuple holds the code, the name, the hierarchy flag and the restricted flag. The
        // three rows cover a type bound by the unit above, one that is not, and one that the list
        // must hide.
        for (const auto& [codigo, nome, hierarquia, restrita] :
             {std::tuple{kCalendario, "Calendário de aulas", "S", "N"},
              std::tuple{kInscricoes, "Inscrições", "N", "N"},
              std::tuple{kRestrito, "Lançamento de notas", "S", "S"}}) {
            db::exec(db,
                     u8("INSERT INTO TIPOEVENTO (CodTipoEvento, DenominacaoTipoEvento, "
                        "IndicadorVerificarHierarquia) VALUES (:C, :N, :H)"),
                     {{u8("C"), codigo}, {u8("N"), u8(nome)}, {u8("H"), u8(hierarquia)}});
            // The restricted flag belongs to the pair of type and course level, not to the type
            // itself, so each type needs this second row as well.
            db::exec(db,
                     u8("INSERT INTO TIPOEVENTONIVELCURSO (CodTipoEvento, CodNivelCurso, "
                        "IndicadorAtualizacaoRestrita) VALUES (:C, 2, :R)"),
                     {{u8("C"), codigo}, {u8("R"), u8(restrita)}});
        }
        // This calendar is the span that the program events are measured against, and it counts in
        // the record totals that the tests expect.
        evento(10, kCalendario, momento(1, 8, 2006, 8), momento(15, 12, 2006, 18));
    }

    // Windows are closed and their pending events handled while the runner and the shared data are
    // still in place, because a closing form may use either. Only then are the globals put back.
    void TearDown() override
    {
        principal->mdiArea()->closeAllSubWindows();
        settle();
        // The scripted runner is handed back here and destroyed at once, so the dialogs pointer
        // must not be used after this line.
        ui::DialogRunner::setInstance(std::move(previo));
        // The global pointer is cleared before the fixture's own member frees the object it points
        // to.
        frame::setDados(nullptr);
        JanelaTest::TearDown();
    }

    void exec(const QString& sql) { db::exec(db, sql); }

    // Arguments go day, month, year, as the dates read on screen: momento(15, 12, 2006, 18) is
    // 15/12/2006 18:00. Without a time the result is midnight, which matters to the tests of date
    // filters.
    static QDateTime momento(int d, int m, int a, int h = 0, int min = 0)
    {
        return QDateTime(QDate(a, m, d), QTime(h, min));
    }

    // Writes the row directly, so none of the window's checks apply and a test can set up any
    // combination of unit, type and span. The period defaults to the second semester of 2006.
    void evento(qlonglong orgao, int tipo, const QDateTime& inicio, const QDateTime& fim,
                int periodo = kPeriodoEventoAcademico)
    {
        db::exec(db,
                 u8("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, CodOrgao, CodTipoEvento, "
                    "DataHoraInicio, DataHoraFim, IndicadorEventoEfetivado) VALUES (:P, :O, :T, "
                    ":I, :F, 'N')"),
                 {{u8("P"), periodo},
                  {u8("O"), orgao},
                  {u8("T"), tipo},
                  {u8("I"), inicio},
                  {u8("F"), fim}});
    }

    // The stored span of an event; null when there is none.
    std::pair<QDateTime, QDateTime> gravado(qlonglong orgao, int tipo)
    {
        // The search is tied to the second semester of 2006, so an event stored under 2006012 is
        // not found here. Reading the table rather than the form shows what was really saved.
        const db::RowSet r = db::select(
            db,
            u8("SELECT DataHoraInicio, DataHoraFim FROM EVENTOACADEMICO WHERE CodPeriodoLetivo = "
               ":P AND CodOrgao = :O AND CodTipoEvento = :T"),
            {{u8("P"), kPeriodoEventoAcademico}, {u8("O"), orgao}, {u8("T"), tipo}});
        // A pair of null date-times stands for "no row", which the tests check through
        // first.isNull().
        if (r.isEmpty())
            return {};
        return {r.value(0, u8("DataHoraInicio")).toDateTime(),
                r.value(0, u8("DataHoraFim")).toDateTime()};
    }

    // The dialog that shows as the window opens, answered by the script.
    TFEventoAcademico* abre(std::function<void(QDialog&)> selecao)
    {
        // Queued before the action, since the dialog appears while the action is still running and
        // takes its answer from this script.
        dialogs->addScript(std::move(selecao));
        aciona("ActionEventoAcademico");
        settle();
        // A script left over would mean that the dialog never appeared, and it would otherwise
        // answer some later dialog.
        EXPECT_EQ(dialogs->pendingScripts(), 0);
        voltaDoDialogo();
        // The cast gives null when the active window is of another class, which is why callers
        // assert on the result before using it.
        return qobject_cast<TFEventoAcademico*>(ativa());
    }

    // Has the signature of a dialog script, so it can be passed to abre as it is; it asks for the
    // whole list with no filter.
    static void todos(QDialog& d)
    {
        controle<QCheckBox>(d, "CheckTodos")->setChecked(true);
        controle<QPushButton>(d, "BotaoOk")->click();
    }

    // A picker's search answered with the row whose field holds the value.
    void escolhe(const QWidget& janela, const char* botao, const char* campo, const QVariant& valor)
    {
        const QString nome = QString::fromLatin1(campo);
        // Name and value are captured by copy because the script runs later, inside the click on
        // the next line.
        dialogs->addScript([nome, valor](QDialog& d) { escolheNaPesquisa(d, nome, valor); });
        controle<QToolButton>(janela, botao)->click();
        settle();
        // Zero pending scripts proves that the button did open its search; on failure the button's
        // name is printed.
        EXPECT_EQ(dialogs->pendingScripts(), 0) << botao;
        voltaDoDialogo();
    }

    // The same inside a dialog that a script drives.
    void escolheNoDialogo(QDialog& d, const char* botao, const char* campo, const QVariant& valor)
    {
        // Unlike escolhe, this neither settles nor checks for leftover scripts: the outer dialog's
        // script is still running, and seleciona makes that check once the outer dialog has
        // closed.
        const QString nome = QString::fromLatin1(campo);
        dialogs->addScript([nome, valor](QDialog& p) { escolheNaPesquisa(p, nome, valor); });
        controle<QToolButton>(d, botao)->click();
    }

    // Types a date (ddmmyyyy) and a time (hhmm) into a date-time editor.
    static void digita(const QWidget& janela, const char* nome, const char* data, const char* hora)
    {
        auto* editor = controle<components::TDBDateTime>(janela, nome);
        for (const auto& [edit, texto] :
             {std::pair{editor->DateCtrl(), data}, std::pair{editor->TimeCtrl(), hora}}) {
            // Date and time are separate edits and are filled in that order, each with focus, as
            // real typing would need.
            testsupport::foca(edit);
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            // The fields keep their separators when emptied, so after clearing, the cursor goes
            // back to the first position and the digits fill in from the left: "01082006" reads
            // 01/08/2006.
            edit->home(false);
            QTest::keyClicks(edit, QString::fromLatin1(texto));
        }
        // Focus leaves the time field here, so whatever the editor does on losing focus has been
        // done before the caller saves.
        controle<QLineEdit>(janela, "DBEditTipo")->setFocus();
        settle();
    }

    // A new event of the unit, period and type through the pickers.
    void novo(const QWidget& janela, qlonglong orgao, int periodo, int tipo)
    {
        aciona("ActionNovo");
        // The unit has to come first, because the period picker refuses to open a search until one
        // is chosen.
        escolhe(janela, "BotaoEditOrgao", "CodOrgao", orgao);
        escolhe(janela, "BotaoEditPeriodo", "CodPeriodoLetivo", periodo);
        escolhe(janela, "BotaoEditTipo", "CodTipoEvento", tipo);
    }

    QString ultima() const
    {
        // Messages pile up during a test, so this is the latest one shown so far, not necessarily
        // one caused by the last action. It is empty when none was shown.
        return messages->shown().isEmpty() ? QString() : messages->shown().last().text;
    }

    // Owned by the fixture, while the global set in SetUp merely points to it.
    std::unique_ptr<frame::TDados> dados;
    // Borrowed: the installed runner belongs to the dialog layer until TearDown.
    ui::ScriptedDialogRunner* dialogs = nullptr;
    std::unique_ptr<ui::DialogRunner> previo;
};

TEST_F(EventoAcademicoTest, TheListShowsTheCentresCalendarWithItsDatesAndHidesRestrictedTypes)
{
    // This event belongs to a restricted type, so the list must still hold one record out of the
    // two stored, even with every event asked for.
    evento(200, kRestrito, momento(1, 9, 2006), momento(2, 9, 2006));
    TFEventoAcademico* janela = abre(todos);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), u8("Eventos Acadêmicos"));
    db::QueryDataSet& q = janela->QueryEventoAcademico;
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(u8("CalcPeriodo")).asString(), u8("2006 / 2 [Semestral]"));
    EXPECT_EQ(q.field(u8("NomeOrgao")).asString(), u8("Centro de Ciências"));
    EXPECT_EQ(q.field(u8("DataHoraInicio")).displayText(), u8("01/08/2006 08:00"));
    EXPECT_EQ(q.field(u8("DataHoraFim")).displayText(), u8("15/12/2006 18:00"));
    EXPECT_EQ(controle<QPlainTextEdit>(*janela, "MemoSelecao")->toPlainText(),
              u8("Todos os Eventos Acadêmicos"));
    EXPECT_EQ(barra(), u8("11100"));
}

TEST_F(EventoAcademicoTest, RowsOfAnEvenPeriodAreDarkened)
{
    evento(300, kInscricoes, momento(1, 9, 2006), momento(2, 9, 2006));
    evento(200, kInscricoes, momento(1, 3, 2006), momento(2, 3, 2006), 2006012);
    // Newest period first: the two of 2006/2, then 2006/1.
    TFEventoAcademico* janela = abre(todos);
    ASSERT_NE(janela, nullptr);
    ASSERT_EQ(janela->QueryEventoAcademico.recordCount(), 3);
    // The form is resized through the subwindow that holds it, giving the grid room to paint the
    // three rows before they are sampled.
    janela->parentWidget()->resize(900, 500);
    settle();
    auto* grade = controle<ui::DBGrid>(*janela, "Grid");
    const QImage imagem = grade->viewport()->grab().toImage();
    // Samples one pixel near the right edge of the row's first cell, at mid height, to read the
    // background colour rather than the text.
    const auto fundo = [&](int linha) {
        const QRect r = grade->visualRect(grade->model()->index(linha, 0));
        return imagem.pixelColor(r.right() - 3, r.center().y());
    };
    // Row 0 is the current one; rows 1 (order 2) and 2 (order 1) are not.
    const QColor par = fundo(1);
    // Row 1 is of 2006/2 and row 2 of 2006/1. Each channel of the even row must be 15 lower and
    // stop at zero: 255 gives 240, and 10 would give 0.
    const QColor impar = fundo(2);
    EXPECT_EQ(par.red(), std::max(impar.red() - 15, 0));
    EXPECT_EQ(par.green(), std::max(impar.green() - 15, 0));
    EXPECT_EQ(par.blue(), std::max(impar.blue() - 15, 0));
}

TEST_F(EventoAcademicoTest, AProgramEventMustLieWithinTheCentresSpanForAFlaggedType)
{
    TFEventoAcademico* janela = abre(todos);
    ASSERT_NE(janela, nullptr);
    novo(*janela, 200, kPeriodoEventoAcademico, kCalendario);
    EXPECT_EQ(controle<QLineEdit>(*janela, "DBEditOrgao")->text(), u8("Programa de Física"));
    EXPECT_EQ(controle<QLineEdit>(*janela, "DBEditPeriodo")->text(), u8("2006 / 2 [Semestral]"));

    // The start falls on the centre's own start, and the end, 20/12, is five days past the
    // centre's 15/12, so the refusal names the end.
    digita(*janela, "EditInicio", "01082006", "0800");
    digita(*janela, "EditFim", "20122006", "1800");
    aciona("ActionSalvar");
    EXPECT_EQ(ultima(), u8("Data/Hora de Fim deve ser no máximo [15/12/2006 18:00], conforme "
                           "definido pela Unidade superiora."));
    // A refused save leaves the form inserting, so the next attempt only types new dates and keeps
    // the unit, period and type.
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);

    // Now the end is within the span and the start, 31/07, is one day too early, so the other
    // limit is reported.
    digita(*janela, "EditInicio", "31072006", "0800");
    digita(*janela, "EditFim", "10122006", "1800");
    aciona("ActionSalvar");
    EXPECT_EQ(ultima(), u8("Data/Hora de Início deve ser no mínimo [01/08/2006 08:00], conforme "
                           "definido pela Unidade superiora."));
    // Neither refused attempt may have left a row behind.
    EXPECT_TRUE(gravado(200, kCalendario).first.isNull());

    // An end equal to the start is an event of one moment.
    digita(*janela, "EditInicio", "10082006", "0800");
    digita(*janela, "EditFim", "10082006", "0800");
    aciona("ActionSalvar");
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(gravado(200, kCalendario),
              std::pair(momento(10, 8, 2006, 8), momento(10, 8, 2006, 8)));
    // The list is read again on the saved event.
    EXPECT_EQ(janela->QueryEventoAcademico.field(u8("CodOrgao")).asInteger(), 200);
    EXPECT_EQ(janela->QueryEventoAcademico.field(u8("IndicadorEventoEfetivado")).asString(),
              u8("N"));
}

TEST_F(EventoAcademicoTest, MovingTheCentresStartPastAProgramsStartAsksAndNoSavesNothing)
{
    // The program's span, 10/08 to 10/12, starts inside the centre's, which is what moving the
    // centre's start can break.
    evento(200, kCalendario, momento(10, 8, 2006, 8), momento(10, 12, 2006, 18));
    TFEventoAcademico* janela = abre(todos);
    ASSERT_NE(janela, nullptr);
    // The list now holds two events, so the centre's row must be made current before editing.
    ASSERT_TRUE(janela->QueryEventoAcademico.locate(u8("CodOrgao"), 10));
    aciona("ActionAlterar");
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
    EXPECT_TRUE(controle<QToolButton>(*janela, "BotaoEditOrgao")->isEnabled() == false);
    // Moving the start from 01/08 to 15/08 leaves the program's start of 10/08 outside the
    // centre's span. Here the change is questioned, not refused, because it is the unit above that
    // moves.
    digita(*janela, "EditInicio", "15082006", "0800");
    messages->answer(QMessageBox::No);
    aciona("ActionSalvar");
    EXPECT_EQ(ultima(), u8("Com os Início/Fim definidos, a Unidade [Programa de Física] ficará com "
                           "o evento fora deste período.\r\nO Início/Fim definido por ela é: "
                           "[10/08/2006 - 10/12/2006].\r\nContinuar mesmo assim?"));
    EXPECT_EQ(messages->shown().last().title, u8("Confirmação"));
    // One question in all: the save asks about the program once and shows nothing further after
    // No.
    EXPECT_EQ(messages->shown().size(), 1);
    EXPECT_EQ(gravado(10, kCalendario).first, momento(1, 8, 2006, 8));

    // Yes keeps the new start.
    messages->answer(QMessageBox::Yes);
    // The form is still editing with 15/08 typed in, so saving again needs no retyping, just the
    // other answer.
    aciona("ActionSalvar");
    EXPECT_EQ(gravado(10, kCalendario).first, momento(15, 8, 2006, 8));
}

TEST_F(EventoAcademicoTest, AnUnflaggedTypeSavesOutsideTheSpanButAStartInAnotherYearIsAsked)
{
    // The centre has a span for this type too, so the later save proves that the missing flag, not
    // a missing span, lets the program go outside it.
    evento(10, kInscricoes, momento(1, 8, 2006, 8), momento(15, 12, 2006, 18));
    TFEventoAcademico* janela = abre(todos);
    ASSERT_NE(janela, nullptr);
    novo(*janela, 300, kPeriodoEventoAcademico, kInscricoes);
    // The year compared is that of the start, 2007, against the period's 2006.
    digita(*janela, "EditInicio", "05012007", "0800");
    digita(*janela, "EditFim", "20012007", "1800");
    messages->answer(QMessageBox::No);
    aciona("ActionSalvar");
    EXPECT_EQ(ultima(), u8("O ano da Data de Início não condiz com o ano do Periodo Letivo!\r\n"
                           "Deseja continuar mesmo assim?"));
    // Answering No also empties the start, both in the record and in the editor. The emptied date
    // editor still shows its slashes, so they are removed before the text is compared.
    EXPECT_TRUE(janela->QueryEventoAcademico.field(u8("DataHoraInicio")).isNull());
    EXPECT_TRUE(controle<components::TDBDateTime>(*janela, "EditInicio")
                    ->DateCtrl()
                    ->text()
                    .remove(QLatin1Char('/'))
                    .trimmed()
                    .isEmpty());
    EXPECT_TRUE(gravado(300, kInscricoes).first.isNull());

    // Outside the centre's span, within the period's year: saved.
    digita(*janela, "EditInicio", "20122006", "0800");
    // Both dates are after the centre's end of 15/12/2006, yet no question is expected, since the
    // start's year matches the period's.
    digita(*janela, "EditFim", "22122006", "1800");
    aciona("ActionSalvar");
    EXPECT_EQ(gravado(300, kInscricoes),
              std::pair(momento(20, 12, 2006, 8), momento(22, 12, 2006, 18)));
}

TEST_F(EventoAcademicoTest, ARepeatedPeriodOrganAndTypeIsRefusedAndTheChecksGoInOrder)
{
    evento(300, kInscricoes, momento(1, 9, 2006, 8), momento(2, 9, 2006, 18));
    TFEventoAcademico* janela = abre(todos);
    ASSERT_NE(janela, nullptr);
    aciona("ActionNovo");
    // Each save below is made with one more field filled in, so each message shows which check
    // comes next: period, type, start, end, order of the dates, and last the repeated key.
    aciona("ActionSalvar");
    EXPECT_EQ(ultima(), u8("Informe o Período Letivo."));
    // The period asks for a unit first.
    controle<QToolButton>(*janela, "BotaoEditPeriodo")->click();
    settle();
    EXPECT_EQ(ultima(), u8("Precisa selecionar um Órgão antes."));
    escolhe(*janela, "BotaoEditOrgao", "CodOrgao", 300);
    escolhe(*janela, "BotaoEditPeriodo", "CodPeriodoLetivo", kPeriodoEventoAcademico);
    aciona("ActionSalvar");
    EXPECT_EQ(ultima(), u8("Informe o Tipo de Evento."));
    escolhe(*janela, "BotaoEditTipo", "CodTipoEvento", kInscricoes);
    aciona("ActionSalvar");
    EXPECT_EQ(ultima(), u8("Informe a Data/Hora de Início do evento."));
    digita(*janela, "EditInicio", "03092006", "0800");
    aciona("ActionSalvar");
    EXPECT_EQ(ultima(), u8("Informe a Data/Hora de Fim do evento."));
    // The end, 02/09 08:00, is a day before the start of 03/09 08:00.
    digita(*janela, "EditFim", "02092006", "0800");
    aciona("ActionSalvar");
    EXPECT_EQ(ultima(), u8("Data/Hora de Fim deve ser superior à de Início."));
    // The new span, 03/09 to 04/09, does not overlap the stored one of 01/09 to 02/09, so the
    // refusal comes from the same period, unit and type, whatever the dates.
    digita(*janela, "EditFim", "04092006", "0800");
    aciona("ActionSalvar");
    EXPECT_EQ(ultima(), u8("Existe um registro que usa esse código!"));
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_EQ(gravado(300, kInscricoes).first, momento(1, 9, 2006, 8));

    // Cancelling asks first.
    messages->answer(QMessageBox::Yes);
    aciona("ActionCancelar");
    EXPECT_EQ(ultima(), u8("Os dados digitados serão perdidos. Confirma Cancelamento?"));
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
}

TEST_F(EventoAcademicoTest, AUserOfOneProgramFindsItFixedAndANewEventFromTheDialogListsIt)
{
    // SetUp gave full scope in both places; the user is now limited to unit 200 by the rights
    // table filled next.
    principal->usuario.EscopoTotal = false;
    dados->EscopoTotal = false;
    frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{200, QStringLiteral("E")}},
                              {frame::Permissao{QStringLiteral("pg0168"), true, true, true},
                               frame::Permissao{QStringLiteral("pg0162"), true, true, true}});
    // An event of the other program, there so that the final count can show it stays out of the
    // list.
    evento(300, kInscricoes, momento(1, 9, 2006, 8), momento(2, 9, 2006, 18));
    // The script leaves through the new-event button instead of Ok, so the window must open
    // already inserting, with the user's single unit filled in and its picker disabled.
    TFEventoAcademico* janela = abre([](QDialog& d) {
        EXPECT_EQ(controle<QLineEdit>(d, "EditUnidade")->text(), u8("PROGRAMA DE FÍSICA"));
        EXPECT_FALSE(controle<QToolButton>(d, "BotaoUnidade")->isEnabled());
        controle<QPushButton>(d, "BotaoNovo")->click();
    });
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_EQ(controle<QLineEdit>(*janela, "DBEditOrgao")->text(), u8("PROGRAMA DE FÍSICA"));
    EXPECT_FALSE(controle<QToolButton>(*janela, "BotaoEditOrgao")->isEnabled());
    escolhe(*janela, "BotaoEditPeriodo", "CodPeriodoLetivo", kPeriodoEventoAcademico);
    escolhe(*janela, "BotaoEditTipo", "CodTipoEvento", kInscricoes);
    digita(*janela, "EditInicio", "01092006", "0800");
    digita(*janela, "EditFim", "05092006", "1800");
    aciona("ActionSalvar");
    // On failure the last message is printed, as it tells which check refused the save.
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando) << ultima().toStdString();
    // The list shows the program's events, never another unit's.
    db::QueryDataSet& q = janela->QueryEventoAcademico;
    // The table holds three events by now, those of units 10, 300 and 200, and the user may see
    // just the last.
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(u8("CodOrgao")).asInteger(), 200);
    EXPECT_EQ(gravado(200, kInscricoes),
              std::pair(momento(1, 9, 2006, 8), momento(5, 9, 2006, 18)));
}

// The selection dialog, opened again from the toolbar's search.
class SelecaoEventoTest : public EventoAcademicoTest
{
protected:
    void SetUp() override
    {
        EventoAcademicoTest::SetUp();
        // Removes the calendar that the base fixture stored, so the expected lists depend on the
        // five events below alone.
        exec(u8("DELETE FROM EVENTOACADEMICO"));
        evento(200, kCalendario, momento(1, 3, 2006, 8), momento(31, 3, 2006), 2006012);
        evento(200, kInscricoes, momento(15, 3, 2006, 9), momento(20, 3, 2006), 2006012);
        evento(300, kCalendario, momento(1, 3, 2006, 8), momento(14, 3, 2006, 18), 2006012);
        evento(300, kInscricoes, momento(31, 8, 2006, 14), momento(2, 9, 2006),
               kPeriodoEventoAcademico);
        evento(10, kInscricoes, momento(1, 8, 2006, 0), momento(2, 8, 2006),
               kPeriodoEventoAcademico);
        janela = abre(todos);
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // the window pointer unchecked.
        ASSERT_NE(janela, nullptr);
    }

    // Runs the dialog from the toolbar with the options the script sets,
    // then Ok; the events listed as unit/type.
    QStringList seleciona(std::function<void(QDialog&)> opcoes)
    {
        dialogs->addScript([opcoes](QDialog& d) {
            // All options are cleared first, whatever the dialog opened with, so the filter comes
            // from the given script alone.
            controle<QCheckBox>(d, "CheckTodos")->setChecked(false);
            for (const char* c :
                 {"CheckVigencia", "CheckPrograma", "CheckPeriodo", "CheckTipo", "CheckIniciam"})
                controle<QCheckBox>(d, c)->setChecked(false);
            opcoes(d);
            controle<QPushButton>(d, "BotaoOk")->click();
        });
        aciona("ActionLocaliza");
        EXPECT_EQ(dialogs->pendingScripts(), 0);
        voltaDoDialogo();
        QStringList linhas;
        db::QueryDataSet& q = janela->QueryEventoAcademico;
        // Walks the records in the order the list has them. The event of unit 300 and type 1, for
        // instance, gives "300/1".
        for (q.first(); !q.eof(); q.next())
            linhas << q.field(u8("CodOrgao")).asString() + QLatin1Char('/') +
                          q.field(u8("CodTipoEvento")).asString();
        return linhas;
    }

    // No check box is ticked here or by the caller: setting a date is expected to turn its option
    // on.
    static void data(QDialog& d, const char* nome, const QDate& dia)
    {
        controle<QDateEdit>(d, nome)->setDate(dia);
    }

    // Set in SetUp and not owned; the base TearDown closes it along with the other subwindows.
    TFEventoAcademico* janela = nullptr;
};

TEST_F(SelecaoEventoTest, NoOptionAsksForOneAndKeepsTheDialogOpen)
{
    // Queued directly rather than through seleciona, which ends with an Ok of its own; here each
    // Ok is refused and the dialog has to be closed by its button.
    dialogs->addScript([this](QDialog& d) {
        controle<QCheckBox>(d, "CheckTodos")->setChecked(false);
        controle<QCheckBox>(d, "CheckPrograma")->setChecked(false);
        controle<QPushButton>(d, "BotaoOk")->click();
        EXPECT_EQ(ultima(), u8("Faça alguma seleção"));
        EXPECT_TRUE(d.isVisible());
        // The unit option ticked but empty is named.
        controle<QCheckBox>(d, "CheckPrograma")->setChecked(true);
        controle<QPushButton>(d, "BotaoOk")->click();
        EXPECT_EQ(ultima(), u8("Desmarque a opção de Unidade ou a informe"));
        controle<QPushButton>(d, "BotaoFechar")->click();
    });
    aciona("ActionLocaliza");
    EXPECT_EQ(dialogs->pendingScripts(), 0);
}

TEST_F(SelecaoEventoTest, DatesCountFromMidnight)
{
    // Valid on 15/03/2006: started by its midnight and not ended before it.
    EXPECT_EQ(seleciona([](QDialog& d) { data(d, "DataVigencia", QDate(2006, 3, 15)); }),
              QStringList{u8("200/1")});
    EXPECT_EQ(controle<QPlainTextEdit>(*janela, "MemoSelecao")->toPlainText(),
              u8("Eventos Acadêmicos que:  (conjunção 'e')\n - que estão vigentes na data: "
                 "15/03/2006"));
    // Started from 01/08 to 31/08 at midnight: not the one of 31/08 at 14:00.
    EXPECT_EQ(seleciona([](QDialog& d) {
                  data(d, "DataInicial", QDate(2006, 8, 1));
                  data(d, "DataFinal", QDate(2006, 8, 31));
              }),
              QStringList{u8("10/7")});
}

TEST_F(SelecaoEventoTest, OptionsJoinedWithOuListEventsMeetingEither)
{
    const auto unidadeETipo = [this](bool ou) {
        return [this, ou](QDialog& d) {
            controle<QCheckBox>(d, "CheckPrograma")->setChecked(true);
            escolheNoDialogo(d, "BotaoUnidade", "CodOrgao", 300);
            escolheNoDialogo(d, "BotaoTipo", "CodTipoEvento", kCalendario);
            // Picking a type must tick its option by itself, whereas the unit's option is ticked
            // by hand above.
            EXPECT_TRUE(controle<QCheckBox>(d, "CheckTipo")->isChecked());
            controle<QRadioButton>(d, ou ? "RadioOu" : "RadioE")->setChecked(true);
        };
    };
    // With "e", the event must be both of unit 300 and of type 1, which leaves one of the five.
    EXPECT_EQ(seleciona(unidadeETipo(false)), QStringList{u8("300/1")});
    QStringList ou = seleciona(unidadeETipo(true));
    // Sorted so that the comparison does not depend on the list's order. 200/7 and 10/7 meet
    // neither condition and stay out.
    ou.sort();
    EXPECT_EQ(ou, (QStringList{u8("200/1"), u8("300/1"), u8("300/7")}));
    EXPECT_EQ(controle<QPlainTextEdit>(*janela, "MemoSelecao")->toPlainText(),
              u8("Eventos Acadêmicos que:  (conjunção 'ou')\n - são da Unidade: [Programa de "
                 "Química] - Exclusivo \n - são do Tipo: (Calendário de aulas)"));
}

// The demonstration's class calendars nest: each lies within the span of the
// nearest unit above that has one, and the class calendar types are checked.
using DemoEventosTest = testsupport::DatabaseTest;

TEST_F(DemoEventosTest, ClassCalendarsLieWithinTheUnitAbove)
{
    schema::loadDemoData(db, QStringLiteral("demo-senha"));
    // Checked first, because the nesting matters just for types that carry the hierarchy flag.
    EXPECT_EQ(db::selectValue(db, u8("SELECT COUNT(*) FROM TIPOEVENTO WHERE CodTipoEvento IN (1, "
                                     "52) AND IndicadorVerificarHierarquia = 'S'"))
                  .toInt(),
              2);
    const db::RowSet calendarios = db::select(
        db, u8("SELECT CodPeriodoLetivo, CodOrgao, DataHoraInicio, DataHoraFim FROM "
               "EVENTOACADEMICO WHERE CodTipoEvento = 1 ORDER BY CodPeriodoLetivo, CodOrgao"));
    // Counts the calendars that were really compared. The minimum at the end keeps the test from
    // passing when every row was skipped for want of limits.
    int aninhados = 0;
    for (int i = 0; i < calendarios.size(); ++i) {
        const qlonglong periodo = calendarios.integer(i, u8("CodPeriodoLetivo"));
        const qlonglong orgao = calendarios.integer(i, u8("CodOrgao"));
        // Adds the period and unit to any failure inside the loop, which would otherwise not tell
        // which row broke the rule.
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(periodo).arg(orgao).toStdString());
        const ensino::Limites acima =
            ensino::LimitesEventoOrgaoSuperior(db, periodo, orgao, kCalendario);
        // Empty limits mean there is no span above to compare with, so the row is left out of the
        // count too.
        if (acima.vazio())
            continue;
        ++aninhados;
        // Both comparisons accept equality, so a calendar may share its start or end with the unit
        // above.
        EXPECT_GE(calendarios.value(i, u8("DataHoraInicio")).toDateTime(), acima.inicio);
        EXPECT_LE(calendarios.value(i, u8("DataHoraFim")).toDateTime(), acima.fim);
    }
    // The university's, a centre's and its programs' of four semesters.
    EXPECT_GE(aninhados, 16);
}

} // namespace
