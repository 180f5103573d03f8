/*
 * Drives the requirements window through the main window's actions, then checks the rows it leaves
 * in REQUISITONIVELCURSOPG, the messages it shows and the report it prints. The fixture plants one
 * open requirement from 01/03/2004; insere types a newer one and saves it, novasMensagens gives
 * the messages shown since, and linhas reads the table back. The question about ending the open
 * row comes up during the save, so its answer, and a watcher if there is one, must be set before
 * insere is called. The report tests start from the same planted row.
 */
#include "cursos/formrequisitonivelcursopg.h"
#include "cursos/qrrequisitospornivel.h"
#include "platform/report/pagemodel.h"
#include "platform/report/report.h"
#include "platform/ui/widgets.h"
#include "tests/periodos/periodosfixture.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/golden.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

namespace {

using periodostest::PeriodosTest;

// A list of one, so that it compares directly with novasMensagens and a test can append the
// message that follows it.
const QStringList kConfirmacao = {
    QStringLiteral("Já existe cadastro para esse requisito.\nA data de fim do registro existente "
                   "será alterada.")};

class RequisitoTest : public PeriodosTest
{
protected:
    void SetUp() override
    {
        // The base comes first because it prepares the main window and registers the course
        // windows. The row below names level 2, requirement 1 and period 2005012, which the next
        // two calls insert.
        PeriodosTest::SetUp();
        cadastraNiveis();
        cadastraPeriodos();
        // Level 2, requirement 1, open since 01/03/2004.
        db::exec(db,
                 QStringLiteral("INSERT INTO REQUISITONIVELCURSOPG (CodNivelCursoPG, "
                                "CodRequisitoTitulo, NrSeqRequisito, DataInicio, ValorRequisito, "
                                "DescricaoRequisito, PeriodoLetivoInicio) VALUES (2, 1, 1, :I, "
                                "24, 'Créditos mínimos', 2005012)"),
                 {{QStringLiteral("I"), QDateTime(QDate(2004, 3, 1), QTime(0, 0))}});
    }

    cursos::TFormRequisitoNivelCursoPG* abre()
    {
        // The cast gives null when the active window is of another class, so callers assert the
        // result before using it.
        aciona("ActionReqNivelPos");
        return qobject_cast<cursos::TFormRequisitoNivelCursoPG*>(ativa());
    }

    // A new requirement of level 2, type 1 from the date (dd/mm/yyyy), saved.
    void insere(cursos::TFormRequisitoNivelCursoPG& janela, const char* inicio)
    {
        // The pickers are bypassed: the Escolhe methods hand the window the code and text that a
        // search would have returned. Only the start date and the value are typed.
        aciona("ActionNovo");
        janela.EscolheNivel(2, QStringLiteral("Mestrado Acadêmico"));
        janela.EscolheRequisito(1, QStringLiteral("Créditos"));
        janela.EscolhePeriodoInicio(2005022, QStringLiteral("2005/2 - 2º S"));
        auto* data = ui::requireChild<QLineEdit>(janela, QStringLiteral("EditDataInicio"));
        testsupport::foca(data);
        // Puts the cursor at the first position without selecting, so that the digits fill the
        // date from its start. The slashes are not typed: "01/03/2006" is sent as 01032006.
        data->home(false);
        QTest::keyClicks(data, QString::fromLatin1(inicio).remove(QLatin1Char('/')));
        QTest::keyClicks(ui::requireChild<QLineEdit>(janela, QStringLiteral("EditValor")),
                         QStringLiteral("30"));
        // The checks, the question and the writing all happen in this action; when it returns, the
        // messages and rows can be examined.
        aciona("ActionSalvar");
    }

    // "seq:end" of the level's rows of requirement 1, by start.
    QStringList linhas()
    {
        const db::RowSet rs = db::select(
            db, QStringLiteral("SELECT NrSeqRequisito, DataFim FROM REQUISITONIVELCURSOPG WHERE "
                               "CodNivelCursoPG = 2 AND CodRequisitoTitulo = 1 ORDER BY "
                               "DataInicio"));
        // An open row reads "1:-" and one ended on 28/02/2006 reads "1:2006-02-28". Ordering by
        // start keeps the older validity first whatever its sequence number.
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << QString::number(rs.integer(r, QStringLiteral("NrSeqRequisito"))) +
                       QLatin1Char(':') + dataFim(rs.value(r, QStringLiteral("DataFim")));
        return out;
    }
};

// The window opens with its fields whole and ten rows of its list.
TEST_F(RequisitoTest, TheWindowOpensWithItsFieldsWholeAndTenRows)
{
    cursos::TFormRequisitoNivelCursoPG* janela = abre();
    ASSERT_NE(janela, nullptr);
    confereCamposEDezLinhas(*janela,
                            *ui::requireChild<QTableView>(*janela, QStringLiteral("DBGrid1")));
}

TEST_F(RequisitoTest, ANewValidityEndsTheOpenOneTheDayBefore)
{
    // The cases share one window and one table, so their order matters: the three that write
    // nothing come first and each still finds "1:-". The accepted one is last because it ends the
    // planted row: a start on 01/03/2006 gives the old row the end 28/02/2006 and the new one
    // sequence 2.
    const struct
    {
        const char* inicio;
        QMessageBox::StandardButton resposta; // NoButton: no question expected
        QStringList mensagens;
        QStringList depois;
        // The window's state after the save: 1 while the new record is still unsaved, 0 once it is
        // written.
        int estado;
    } casos[] = {
        // Cancel changes nothing; the record stays as typed.
        {"01/03/2006", QMessageBox::Cancel, kConfirmacao, {QStringLiteral("1:-")}, 1},
        // Before the open row's start: refused.
        {"01/03/2003",
         QMessageBox::NoButton,
         {QStringLiteral("Já existe um registro com vigência nesta data.")},
         {QStringLiteral("1:-")},
         1},
        {"01/03/2004",
         QMessageBox::NoButton,
         {QStringLiteral("Já existe um registro igual ao que você está tentando inserir.")},
         {QStringLiteral("1:-")},
         1},
        {"01/03/2006",
         QMessageBox::Ok,
         kConfirmacao,
         {QStringLiteral("1:2006-02-28"), QStringLiteral("2:-")},
         0},
    };
    cursos::TFormRequisitoNivelCursoPG* janela = abre();
    ASSERT_NE(janela, nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.inicio);
        // An answer is queued only where the question is expected; the two refusals are decided
        // without asking.
        if (c.resposta != QMessageBox::NoButton)
            messages->answer(c.resposta);
        insere(*janela, c.inicio);
        EXPECT_EQ(novasMensagens(), c.mensagens);
        EXPECT_EQ(linhas(), c.depois);
        EXPECT_EQ(static_cast<int>(janela->Estado()), c.estado);
        // An unsaved record is dropped so that the next case's ActionNovo starts from an idle
        // window.
        if (c.estado != 0)
            aciona("ActionCancelar");
    }
}

// The open validity is ended as the check read it: another desk's change or
// delete of it while the question waits is refused whole with the usual
// message, naming the person's new record, which stays as typed; with none
// both are written.
TEST_F(RequisitoTest, EndingTheOpenValidityOverAnotherDesksChangeIsRefused)
{
    const struct
    {
        const char* outraMesa; // none: nothing
        QStringList depois;
    } casos[] = {
        {nullptr, {QStringLiteral("1:2006-02-28"), QStringLiteral("2:-")}},
        {"UPDATE REQUISITONIVELCURSOPG SET DataFim = '2005-12-31' WHERE NrSeqRequisito = 1",
         {QStringLiteral("1:2005-12-31")}},
        {"DELETE FROM REQUISITONIVELCURSOPG WHERE NrSeqRequisito = 1", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraMesa ? c.outraMesa : "nothing");
        // Each case changes or deletes the planted row, so it is planted anew, open again, before
        // the window is opened.
        exec(QStringLiteral("DELETE FROM REQUISITONIVELCURSOPG"));
        db::exec(db,
                 QStringLiteral("INSERT INTO REQUISITONIVELCURSOPG (CodNivelCursoPG, "
                                "CodRequisitoTitulo, NrSeqRequisito, DataInicio, ValorRequisito, "
                                "PeriodoLetivoInicio) VALUES (2, 1, 1, :I, 24, 2005012)"),
                 {{QStringLiteral("I"), QDateTime(QDate(2004, 3, 1), QTime(0, 0))}});
        cursos::TFormRequisitoNivelCursoPG* janela = abre();
        ASSERT_NE(janela, nullptr);
        // Another desk works while this desk's question waits.
        messages->setWatcher([&](const ui::ShownMessage& m) {
            // No transaction may stay open while the person is being asked, or the other desk's
            // write could wait on its locks.
            EXPECT_FALSE(db::Transaction(principalDb).isRunning());
            // The watcher sees the refusal message too; matching the text makes the other desk act
            // once, between the check and the write.
            if (c.outraMesa && QStringList{m.text} == kConfirmacao)
                exec(QString::fromUtf8(c.outraMesa));
        });
        messages->answer(QMessageBox::Ok);
        insere(*janela, "01/03/2006");
        QStringList esperadas = kConfirmacao;
        if (c.outraMesa)
            esperadas << QStringLiteral("O registro foi alterado ou excluído por outro usuário; "
                                        "nenhuma linha foi afetada pela inclusão.");
        EXPECT_EQ(novasMensagens(), esperadas);
        // After a refusal only the other desk's work remains: its own end date 2005-12-31, or no
        // row at all. A sequence 2 here would mean that half of the save went through.
        EXPECT_EQ(linhas(), c.depois);
        if (c.outraMesa) {
            EXPECT_EQ(janela->Estado(), frame::EstadoForm::Inclusao);
            aciona("ActionCancelar");
        }
        // The watcher holds a reference to this pass's case, so it is removed before the pass
        // ends. Closing the windows makes the next pass open a new one.
        messages->setWatcher({});
        principal->mdiArea()->closeAllSubWindows();
        settle();
    }
}

TEST_F(RequisitoTest, TheReportNeedsALevelAndListsItsRequirements)
{
    // The report's emission date comes from the clock.
    struct Relogio
    {
        // Keeps the clock that was in place; the destructor puts it back even when an ASSERT
        // leaves the test early.
        std::unique_ptr<db::Clock> previo = db::Clock::setInstance(
            std::make_unique<testsupport::FixedClock>(QDateTime(QDate(2026, 5, 4), QTime(9, 0))));
        ~Relogio() { db::Clock::setInstance(std::move(previo)); }
    } relogio;
    cursos::TFormRequisitoNivelCursoPG* janela = abre();
    ASSERT_NE(janela, nullptr);
    QString paginas;
    // Takes the place of the preview: the report is laid out and dumped as text. The string stays
    // empty as long as no report gets this far, which the first click relies on.
    janela->OnPreviewRelatorio = [&](report::Report& r) {
        paginas = report::dump(report::layOut(r));
    };
    auto* botao = ui::requireChild<QPushButton>(*janela, QStringLiteral("BitBtn1"));

    botao->click();
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Selecione um Nível primeiro")});
    EXPECT_TRUE(paginas.isEmpty());

    // Level 4 exists but has no requirement planted, so a level is chosen and the query still
    // comes back empty.
    janela->EscolheNivelRelatorio(4, QStringLiteral("Especialização"));
    botao->click();
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Não há dados para esta consulta!")});

    janela->EscolheNivelRelatorio(2, QStringLiteral("Mestrado Acadêmico"));
    botao->click();
    EXPECT_TRUE(novasMensagens().isEmpty());
    for (const char* texto : {"Requisitos por Nivel de Pós Graduação", "Mestrado Acadêmico",
                              "Créditos", "01/03/2004", "Descrição:", "Créditos mínimos"})
        EXPECT_TRUE(paginas.contains(QString::fromUtf8(texto))) << texto;
}

// The parameters window stays while its report is on view.
TEST_F(RequisitoTest, TheWindowDoesNotCloseWhileItsReportIsOnView)
{
    testsupport::GoldenClock relogio; // the report's date
    // The guarded pointer turns null when the window is destroyed, which is how the test tells a
    // refused close from a real one.
    QPointer<cursos::TFormRequisitoNivelCursoPG> janela = abre();
    ASSERT_FALSE(janela.isNull());
    janela->EscolheNivelRelatorio(2, QStringLiteral("Mestrado Acadêmico"));
    ui::requireChild<QPushButton>(*janela, QStringLiteral("BitBtn1"))->click();
    settle();
    // The preview opens inside the main window, or apart when there is none.
    QWidgetList janelas = QApplication::topLevelWidgets();
    // Windows inside the main window are not top-level widgets, so the contents of each subwindow
    // are added to the search.
    for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
        janelas << sub->widget();
    QPointer<QWidget> preview;
    for (QWidget* w : janelas)
        if (w && w->isVisible() && w->objectName() == QLatin1String("FormPreview"))
            preview = w;
    ASSERT_FALSE(preview.isNull());
    // Discards what was shown so far, so that the next check sees only what the close brings up.
    novasMensagens();
    // The form sits in a subwindow, and closing that frame is what a person does.
    janela->parentWidget()->close();
    settle();
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Feche o relatório antes de fechar a janela de "
                                         "parâmetros!")});
    EXPECT_FALSE(janela.isNull());
    // The preview is closed by its frame when it is in a subwindow, otherwise directly.
    QWidget* quadro = qobject_cast<QMdiSubWindow*>(preview->parentWidget())
                          ? preview->parentWidget()
                          : preview.data();
    quadro->close();
    settle();
    EXPECT_TRUE(preview.isNull());
    // With the preview gone the same close goes through, without a message.
    janela->parentWidget()->close();
    settle();
    EXPECT_TRUE(janela.isNull());
    EXPECT_TRUE(novasMensagens().isEmpty());
}

TEST_F(RequisitoTest, TheRequirementsReportMatchesItsGolden)
{
    // An older, closed requirement without a description: no description line under it.
    db::exec(db,
             QStringLiteral("INSERT INTO REQUISITONIVELCURSOPG (CodNivelCursoPG, "
                            "CodRequisitoTitulo, NrSeqRequisito, DataInicio, DataFim, "
                            "ValorRequisito) VALUES (2, 1, 2, :I, :F, 20)"),
             {{QStringLiteral("I"), QDateTime(QDate(2001, 3, 1), QTime(0, 0))},
              {QStringLiteral("F"), QDateTime(QDate(2004, 2, 29), QTime(0, 0))}});
    testsupport::GoldenClock relogio;
    // The report is built straight on the test's connection, without the window. The clock is set
    // before it because the report prints a date.
    cursos::TQRRequisitosPorNivel rel(db);
    ASSERT_TRUE(rel.InicializaRelatorio(2, QStringLiteral("Mestrado Acadêmico")));
    testsupport::ExpectGolden(rel, QStringLiteral("requisitos_por_nivel"));
}

TEST_F(RequisitoTest, RightsAreThoseOfTheStrictoSensuCourse)
{
    // The two entries differ on purpose: pg0028 grants all three rights, pg0027 just the middle
    // one. The expected bar has a single button on, so taking the rights from pg0028 would show.
    // They are set before the window opens.
    principal->usuario.Gerencia = false;
    principal->usuario.Permissoes = {
        frame::Permissao{QStringLiteral("pg0028"), true, true, true},
        frame::Permissao{QStringLiteral("pg0027"), false, true, false}};
    cursos::TFormRequisitoNivelCursoPG* janela = abre();
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->IDENTIFICACAO(), QStringLiteral("pg0027"));
    EXPECT_EQ(barra(), QStringLiteral("01000"));
}

} // namespace
