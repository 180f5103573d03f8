/*
 * Drives the scholarship occupation window as a user would and checks both what it says and what
 * it stores. Each test opens the window through its menu action, answers the search dialog by a
 * script queued beforehand, then edits, saves or deletes through the main window's actions.
 * Message boxes are answered the same way, by answers queued before the step that asks. The
 * outcome is read from the last message, from the window's list and fields, and directly from the
 * database. The fixture replaces the dialog runner, the data module and the clock for each test,
 * and the order of its TearDown matters because windows still use the first two.
 */
#include "bolsas/formbolsascadastrobolsista.h"
#include "bolsas/janelas.h"
#include "frame/dados.h"
#include "frame/direitos.h"
#include "platform/db/querydataset.h"
#include "platform/db/routines.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "schema/routines.h"
#include "tests/bolsas/ocupacaofixture.h"
#include "tests/bolsas/textos.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"
#include "tests/support/falhasimulada.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"
#include "tests/support/salvapor.h"
#include "tests/ui/printers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

using bolsas::TFormBolsasCadastroBolsista;
using bolsastest::u8;

template <class T> T* controle(const QObject& janela, const char* nome)
{
    return ui::requireChild<T>(janela, QString::fromLatin1(nome));
}

// Fixed today for the whole file. The "running" and "from next month" occupations of the scene are
// such only relative to this day.
const QDate kHojeOcupacao(2025, 7, 15);
// Shared by the tests where a period collides, whether the window's own checks find the collision
// or the save does.
const QString kVagaOcupada =
    u8("A Vaga está ocupada nesse período ou está fora do período da bolsa!");

// The occupation scene (bolsastest::cenarioOcupacao), the user seeing every unit.
class OcupacaoTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        auto runner = std::make_unique<ui::ScriptedDialogRunner>();
        // Ownership of the runner passes to setInstance on the next line, so a plain pointer is
        // kept for queuing scripts. The runner that was installed before is held in previo until
        // TearDown puts it back.
        dialogs = runner.get();
        previo = ui::DialogRunner::setInstance(std::move(runner));
        dados = std::make_unique<frame::TDados>();
        // Only a raw pointer is registered here; the fixture keeps the ownership, so TearDown has
        // to clear the registration before the module is destroyed.
        frame::setDados(dados.get());
        // Full scope is set in two places, the data module and the main window's user. A test of a
        // restricted user has to clear both.
        dados->EscopoTotal = true;
        principal->usuario.EscopoTotal = true;
        // This user and unit come back in the results: a scholarship made by the window must carry
        // 900 as its last updater and 200 as its responsible unit.
        principal->usuario.CodPessoa = u8("900");
        principal->usuario.CodOrgaoTrabalho = 200;
        bolsas::RegistraJanelas(*principal);
        principal->acao(u8("ActionCadastroBolsista"))->setEnabled(true);

        bolsastest::cenarioOcupacao(db);
    }

    void TearDown() override
    {
        // The windows close first, while the scripted runner and the data module they may use are
        // still in place.
        principal->mdiArea()->closeAllSubWindows();
        settle();
        ui::DialogRunner::setInstance(std::move(previo));
        frame::setDados(nullptr);
        // Some tests register their own version of a server routine. Registering the real ones
        // again keeps that version from reaching the next test.
        schema::registerServerRoutines();
        JanelaTest::TearDown();
    }

    void exec(const QString& sql) { db::exec(db, sql); }

    // The window as it opens, its search answered by the script.
    TFormBolsasCadastroBolsista* abre(std::function<void(QDialog&)> busca)
    {
        // The script is queued before the action because the window asks for its search while
        // opening, and the dialog would otherwise find no answer.
        dialogs->addScript(std::move(busca));
        aciona("ActionCadastroBolsista");
        settle();
        // Nothing left in the queue proves that the search really appeared and took its script.
        EXPECT_EQ(dialogs->pendingScripts(), 0);
        voltaDoDialogo();
        // Gives null when the active window is of another type or there is none, so the callers
        // assert on the result before using it.
        return qobject_cast<TFormBolsasCadastroBolsista*>(ativa());
    }

    // The usual answer to the opening search: every occupation, without any other criterion.
    static void todos(QDialog& d)
    {
        controle<QCheckBox>(d, "CheckBoxTodosBolsistas")->setChecked(true);
        controle<QPushButton>(d, "BitBtnOk")->click();
    }

    // The row whose field holds the value, in a search that may not list
    // until asked.
    static void escolheLinha(QDialog& d, const QString& campo, const QVariant& valor)
    {
        auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        ASSERT_NE(grade, nullptr);
        // Some searches list on opening and others wait for the button. Without this step the
        // latter would have no rows to pick from.
        if (!grade->dataSource()->dataSet()->isActive())
            controle<QPushButton>(d, "SBListarTodos")->click();
        escolheNaPesquisa(d, campo, valor);
    }

    // A pick from the window itself: the dialog's answer is queued, the button opens the dialog,
    // and afterwards the queue must be empty again.
    void escolhe(const QWidget& janela, const char* botao, const char* campo, const QVariant& valor)
    {
        const QString nome = QString::fromLatin1(campo);
        dialogs->addScript([nome, valor](QDialog& d) { escolheLinha(d, nome, valor); });
        controle<QToolButton>(janela, botao)->click();
        settle();
        EXPECT_EQ(dialogs->pendingScripts(), 0) << botao;
        voltaDoDialogo();
    }

    // The same pick made from inside a dialog whose own script is still running. The second script
    // is queued in the middle of the first, and the return to the window is left to abre once the
    // outer dialog has closed.
    void escolheNoDialogo(QDialog& d, const char* botao, const char* campo, const QVariant& valor)
    {
        const QString nome = QString::fromLatin1(campo);
        dialogs->addScript([nome, valor](QDialog& p) { escolheLinha(p, nome, valor); });
        controle<QToolButton>(d, botao)->click();
    }

    static void digita(const QWidget& janela, const char* nome, const QString& texto)
    {
        testsupport::digitaSobre(controle<QLineEdit>(janela, nome), texto);
    }

    // A new occupation of the program (and scholarship, unless the program
    // makes its own) by the holder (none: 0) from the start, without bank
    // data.
    void nova(const QWidget& janela, int programa, int bolsa, int pessoa, const QString& inicio)
    {
        // The program is chosen before the scholarship, which belongs to it. With bolsa 0 the
        // scholarship button is not touched, as for program 10, and with pessoa 0 the holder stays
        // empty so that its check can be provoked.
        aciona("ActionNovo");
        escolhe(janela, "BotaoBolsa", "CodProgramaBolsa", programa);
        if (bolsa != 0)
            escolhe(janela, "BotaoVaga", "NrSeqBolsa", bolsa);
        if (pessoa != 0)
            escolhe(janela, "BotaoSelecionarBolsista", "CodPessoa", pessoa);
        digita(janela, "DBDateEditDtInicio", inicio);
        auto* bancario = controle<QCheckBox>(janela, "CheckBoxC_S_Dados");
        // A click is used because it emits the clicked signal as a user's would, which setChecked
        // does not.
        if (bancario->isChecked())
            bancario->click();
    }

    // The list's rows as "scholarship/occupation".
    static QStringList linhas(TFormBolsasCadastroBolsista& janela)
    {
        // Walks the window's own data set, so the current record is remembered first and restored
        // at the end; a test can call this without losing the row it located. Occupation 1 of
        // scholarship 7 comes out as "7/1".
        QStringList r;
        db::DataSet& q = janela.QueryCadBolsista;
        const db::Bookmark atual = q.bookmark();
        for (q.first(); !q.eof(); q.next())
            r << q.field(u8("NrSeqBolsa")).asString() + QLatin1Char('/') +
                     q.field(u8("NrSeqOcupacaoBolsa")).asString();
        q.gotoBookmark(atual);
        return r;
    }

    // Counts in the database and not in the list, so it also sees rows saved by another connection
    // or hidden by the search.
    int ocupacoes(int bolsa) const
    {
        return db::selectValue(db,
                               u8("SELECT COUNT(*) FROM BOLSASNOVO.OCUPACAOBOLSA WHERE "
                                  "NrSeqBolsa = :B"),
                               {{u8("B"), bolsa}})
            .toInt();
    }

    QString ultima() const
    {
        // Empty when nothing has been shown yet, so a comparison fails cleanly instead of reading
        // the last of an empty list.
        return messages->shown().isEmpty() ? QString() : messages->shown().last().text;
    }

    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(kHojeOcupacao, QTime(10, 0))};
    std::unique_ptr<frame::TDados> dados;
    ui::ScriptedDialogRunner* dialogs = nullptr;
    std::unique_ptr<ui::DialogRunner> previo;
};

// Program 20 of unit 300: four open scholarships, BRUNO's occupation running
// and HELENA's from next month.
TEST_F(OcupacaoTest, TotalsCountTheProgramsScholarshipsOfTheSameResponsible)
{
    TFormBolsasCadastroBolsista* janela = abre(todos);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), u8("Ocupação de Bolsas"));
    EXPECT_EQ(linhas(*janela), (QStringList{u8("17/1"), u8("7/1"), u8("11/1")}));
    // The totals belong to the program of the current row, so the test goes to one of program 20
    // before reading them.
    ASSERT_TRUE(janela->QueryCadBolsista.locate(u8("NrSeqBolsa"), 7));
    // Of the four scholarships one is occupied today. The one promised from next month is neither
    // occupied nor free, which leaves 4 - 1 - 1 = 2 free.
    EXPECT_EQ(controle<QLineEdit>(*janela, "DBEditTotalVagas")->text(), u8("4"));
    EXPECT_EQ(controle<QLineEdit>(*janela, "DBEditVagasOcupadas")->text(), u8("1"));
    EXPECT_EQ(controle<QLineEdit>(*janela, "DBEditVagasLivres")->text(), u8("2"));
    EXPECT_EQ(controle<QPlainTextEdit>(*janela, "MemoDescricao")->toPlainText(),
              u8("Todas as ocupações dos bolsistas."));
}

TEST_F(OcupacaoTest, SearchDialogChecksAndCombinesItsCriteria)
{
    QStringList vistas;
    // The script captures local variables by reference, which holds because abre runs it to its
    // end before returning.
    TFormBolsasCadastroBolsista* janela = abre([&](QDialog& d) {
        // The date ticked itself only when changed.
        controle<QCheckBox>(d, "CheckBoxPeriodo")->setChecked(false);
        // With no criterion ticked the dialog must refuse and stay open, so the same script can go
        // on and try the next mistake.
        controle<QPushButton>(d, "BitBtnOk")->click();
        vistas << ultima();
        // The holder criterion is ticked but no holder was chosen, which is refused with its own
        // message.
        controle<QCheckBox>(d, "CheckBoxBolsista")->setChecked(true);
        controle<QPushButton>(d, "BitBtnOk")->click();
        vistas << ultima();
        EXPECT_TRUE(d.isVisible());
        escolheNoDialogo(d, "BotaoBolsista", "CodPessoaBolsista", 602);
        escolheNoDialogo(d, "BotaoPrograma", "CodProgramaBolsa", 10);
        // With "or" a row needs to meet only one criterion: 17/1 comes in by program 10 and 7/1 by
        // holder 602, while 11/1 meets neither and is left out.
        controle<QRadioButton>(d, "RadioButtonOu")->setChecked(true);
        controle<QPushButton>(d, "BitBtnOk")->click();
    });
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(vistas, (QStringList{u8("Faça alguma seleção"),
                                   u8("Desmarque a opção Por Bolsista ou o informe")}));
    EXPECT_EQ(linhas(*janela), (QStringList{u8("17/1"), u8("7/1")}));
    EXPECT_EQ(controle<QPlainTextEdit>(*janela, "MemoDescricao")->toPlainText(),
              u8("Bolsistas (Operador Lógico 'ou') - do Programa [Bolsa do PPG em Física] - do "
                 "Bolsista [BRUNO QUIMICO]"));
}

// Closed without a choice before any list: the window goes with it.
TEST_F(OcupacaoTest, ClosingTheFirstSearchClosesTheWindow)
{
    // The returned pointer is ignored, since no window should remain; the check inside abre still
    // confirms that the search was shown and answered.
    abre([](QDialog& d) { controle<QPushButton>(d, "BitBtnFechar")->click(); });
    settle();
    EXPECT_TRUE(principal->mdiArea()->subWindowList().isEmpty());
}

// Without full scope or management the list keeps to the units of this
// window's rights, the responsible's or the funding's manager.
TEST_F(OcupacaoTest, ARestrictedUserSeesOnlyTheUnitsOfTheWindowsRights)
{
    principal->usuario.EscopoTotal = false;
    principal->usuario.Gerencia = false;
    dados->EscopoTotal = false;
    // The rights table holds unit 300 for this window's application. The next statement adds unit
    // 200 under another application, which must not count: 17/1, of unit 200, stays out of the
    // list.
    frame::criaTabelaDireitos(principalDb, {{300, u8("E")}}, {{u8("pg0234"), true, true, true}});
    db::exec(principalDb, u8("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) VALUES "
                             "(200, 'E', 'pg0100')"));
    TFormBolsasCadastroBolsista* janela = abre(todos);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(linhas(*janela), (QStringList{u8("7/1"), u8("11/1")}));
}

// Without full scope the holder pick offers the holders the list would
// show: of the scholarships whose responsible unit or whose funding's
// managing unit is one of this window's rights (HELENA's scholarship 11 is
// the library's, its funding the chemistry department's), no others.
TEST_F(OcupacaoTest, ARestrictedUsersHolderPickKeepsToItsUnits)
{
    principal->usuario.EscopoTotal = false;
    principal->usuario.Gerencia = false;
    dados->EscopoTotal = false;
    // Unit 400 is not among the user's rights, so after this change scholarship 11 can be reached
    // only through the managing unit of its funding.
    exec(u8("UPDATE BOLSASNOVO.BOLSA SET CodOrgaoResponsavel = 400 WHERE NrSeqBolsa = 11"));
    frame::criaTabelaDireitos(principalDb, {{300, u8("E")}}, {{u8("pg0234"), true, true, true}});
    QStringList oferecidos;
    abre([&](QDialog& d) {
        // Queued while the search is already open, because the holder pick opens from inside it.
        // The names are gathered first, then the pick is cancelled and the search closed without a
        // choice.
        dialogs->addScript([&oferecidos](QDialog& p) {
            controle<QPushButton>(p, "SBListarTodos")->click();
            db::DataSet& q = *p.findChild<ui::DBGrid*>(u8("Grid"))->dataSource()->dataSet();
            for (q.first(); !q.eof(); q.next())
                oferecidos << q.field(u8("NomePessoa")).asString();
            controle<QPushButton>(p, "btCancelar")->click();
        });
        controle<QToolButton>(d, "BotaoBolsista")->click();
        controle<QPushButton>(d, "BitBtnFechar")->click();
    });
    // BRUNO comes in by the responsible unit and HELENA by the funding's manager; ANA, whose
    // scholarship belongs to unit 200, must not be offered.
    EXPECT_EQ(oferecidos, (QStringList{u8("BRUNO QUIMICO"), u8("HELENA QUIMICA")}));
}

// The scholarship is made with the occupation, from its dates, in the
// user's unit; a failing occupation takes it back. Begun from the search's
// "&Novo", the list shows the recent insertion.
TEST_F(OcupacaoTest, AGraduateProgramsOccupationMakesItsScholarship)
{
    TFormBolsasCadastroBolsista* janela =
        abre([](QDialog& d) { controle<QPushButton>(d, "BitBtnNovo")->click(); });
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(barra(), u8("00011"));
    // The scholarship argument is 0 because program 10 makes its own, and the button for choosing
    // one must then be disabled.
    nova(*janela, 10, 0, 606, u8("15/03/2025"));
    EXPECT_FALSE(controle<QToolButton>(*janela, "BotaoVaga")->isEnabled());
    digita(*janela, "DBDateEditDtFim", u8("14/03/2026"));
    // The answer is queued before the value is typed, since the question comes up as soon as the
    // field is left. The check on pending answers below proves that it was asked.
    messages->answer(QMessageBox::Yes);
    digita(*janela, "DBEditValorDef", u8("0"));
    QTest::keyClick(controle<QLineEdit>(*janela, "DBEditValorDef"), Qt::Key_Return);
    settle();
    EXPECT_EQ(messages->pendingAnswers(), 0) << "the value question";
    {
        // The simulated failure lasts only for this block. The scholarship is inserted before its
        // occupation, so the first save gets that far and must take scholarship 18 back when the
        // occupation fails.
        testsupport::FalhaAoInserir falha(principalDb, u8("BOLSASNOVO.OCUPACAOBOLSA"));
        aciona("ActionSalvar");
    }
    EXPECT_EQ(db::selectValue(db, u8("SELECT COUNT(*) FROM BOLSASNOVO.BOLSA WHERE NrSeqBolsa = "
                                     "18"))
                  .toInt(),
              0);
    // Saved again without retyping anything: the failed attempt must have left the record open
    // with all its values.
    aciona("ActionSalvar");
    EXPECT_EQ(ultima(), u8("Operação completada!"));
    const db::RowSet bolsa =
        db::select(db, u8("SELECT CodProgramaBolsa, DataInicio, DataFim, CodOrgaoResponsavel, "
                          "UsuarioUltimaAtualizacao FROM BOLSASNOVO.BOLSA WHERE NrSeqBolsa = 18"));
    ASSERT_EQ(bolsa.size(), 1);
    EXPECT_EQ(bolsa.integer(0, u8("CodProgramaBolsa")), 10);
    EXPECT_EQ(bolsa.date(0, u8("DataInicio")), QDate(2025, 3, 15));
    EXPECT_EQ(bolsa.date(0, u8("DataFim")), QDate(2026, 3, 14));
    // The unit and the user come from the fixture's user, 200 and 900, and the dates from the
    // occupation typed above.
    EXPECT_EQ(bolsa.integer(0, u8("CodOrgaoResponsavel")), 200);
    EXPECT_EQ(bolsa.integer(0, u8("UsuarioUltimaAtualizacao")), 900);
    const db::RowSet ocupacao =
        db::select(db, u8("SELECT NrSeqOcupacaoBolsa, ValorBolsa, CodBanco, CargaHorariaSemanal "
                          "FROM BOLSASNOVO.OCUPACAOBOLSA WHERE NrSeqBolsa = 18"));
    ASSERT_EQ(ocupacao.size(), 1);
    EXPECT_EQ(ocupacao.integer(0, u8("NrSeqOcupacaoBolsa")), 1);
    // The defined value typed as 0 is stored as null, not as zero. The bank is null because nova
    // unticks the bank data, and the 20 weekly hours were not typed either.
    EXPECT_TRUE(ocupacao.value(0, u8("ValorBolsa")).isNull());
    EXPECT_TRUE(ocupacao.value(0, u8("CodBanco")).isNull());
    EXPECT_EQ(ocupacao.integer(0, u8("CargaHorariaSemanal")), 20);
    EXPECT_EQ(janela->NrSeqBolsaCriada(), 18);
    // Only the new occupation is listed, since no search was made before it.
    EXPECT_EQ(linhas(*janela), QStringList{u8("18/1")});
    EXPECT_EQ(janela->QueryCadBolsista.field(u8("NrSeqBolsa")).asInteger(), 18);

    aciona("ActionAlterar");
    // Shortening the occupation must move the end of the scholarship made with it, from 14/03/2026
    // to 30/09/2025.
    digita(*janela, "DBDateEditDtFim", u8("30/09/2025"));
    aciona("ActionSalvar");
    EXPECT_EQ(db::selectValue(db, u8("SELECT DataFim FROM BOLSASNOVO.BOLSA WHERE NrSeqBolsa = 18"))
                  .toDate(),
              QDate(2025, 9, 30));
}

// Each occupation is checked against its own scholarship, not the program's
// first, and against the scholarship's earlier holders.
TEST_F(OcupacaoTest, AnOccupationKeepsWithinItsScholarshipAndAfterThePreviousHolder)
{
    TFormBolsasCadastroBolsista* janela = abre(todos);
    ASSERT_NE(janela, nullptr);
    nova(*janela, 20, 8, 603, u8("01/06/2025"));
    // The end was not typed: it is filled in by the window after the picks and the start.
    EXPECT_EQ(controle<QLineEdit>(*janela, "DBDateEditDtFim")->text(), u8("31/12/2026"));
    aciona("ActionSalvar");
    EXPECT_EQ(ultima(), kVagaOcupada);
    // The refused record stays open for editing, so correcting the start alone is enough for the
    // second save.
    digita(*janela, "DBDateEditDtInicio", u8("01/02/2026"));
    aciona("ActionSalvar");
    EXPECT_EQ(ultima(), u8("Operação completada!"));
    EXPECT_EQ(ocupacoes(8), 1);

    ASSERT_TRUE(janela->QueryCadBolsista.locate(u8("NrSeqBolsa"), 8));
    aciona("ActionAlterar");
    // One month past the 31/12/2026 that the window proposed, and therefore outside the
    // scholarship's period.
    digita(*janela, "DBDateEditDtFim", u8("31/01/2027"));
    aciona("ActionSalvar");
    EXPECT_EQ(ultima(), u8("A Ocupação deve estar dentro do período da Bolsa!"));
    // Leaves the refused edit, so that nova can begin a new record.
    aciona("ActionCancelar");

    // The limit is strict: a start on 31/08/2025 is refused and the following day is accepted.
    nova(*janela, 20, 7, 607, u8("31/08/2025"));
    aciona("ActionSalvar");
    EXPECT_EQ(ultima(), u8("'Data Inicio' dever ser maior que 'Data Fim' do bolsista anterior"));
    digita(*janela, "DBDateEditDtInicio", u8("01/09/2025"));
    aciona("ActionSalvar");
    EXPECT_EQ(ultima(), u8("Operação completada!"));
    // The second holder gets sequence number 2 within the same scholarship.
    EXPECT_EQ(db::selectValue(db, u8("SELECT CodPessoaBolsista FROM BOLSASNOVO.OCUPACAOBOLSA "
                                     "WHERE NrSeqBolsa = 7 AND NrSeqOcupacaoBolsa = 2"))
                  .toInt(),
              607);
}

// Another desk saves an open occupation of scholarship 7 while this one runs
// its checks: the save refuses, as the checks would have.
TEST_F(OcupacaoTest, AnOccupationSavedMeanwhileByAnotherDeskIsRefused)
{
    TFormBolsasCadastroBolsista* janela = abre(todos);
    ASSERT_NE(janela, nullptr);
    nova(*janela, 20, 7, 607, u8("01/09/2025"));
    bool feito = false;
    const QSqlDatabase outraMesa = db;
    // The window calls this routine during its checks, so replacing it gives the test a place to
    // act between the start of the save and its insert.
    db::registerRoutine(u8("pr_rastreador_bolsista"),
                        [&feito, outraMesa](const QSqlDatabase& c, const QVariantList& args) {
                            // The other desk's row goes in once, however often the routine is
                            // called; a second insert would repeat the key 7/2.
                            if (!feito) {
                                feito = true;
                                db::exec(outraMesa,
                                         u8("INSERT INTO BOLSASNOVO.OCUPACAOBOLSA (NrSeqBolsa, "
                                            "NrSeqOcupacaoBolsa, CodPessoaBolsista, DataInicio) "
                                            "VALUES (7, 2, 603, '2025-09-01')"));
                            }
                            // An empty result with the expected column makes this check find no
                            // other bond, so the refusal can come only from the occupied period.
                            return db::RowSet(QStringList{u8("DataFim")}, {});
                            (void)c;
                            (void)args;
                        });
    aciona("ActionSalvar");
    EXPECT_TRUE(feito);
    EXPECT_EQ(ultima(), kVagaOcupada);
    // BRUNO's occupation and the other desk's; this window's own must not be there.
    EXPECT_EQ(ocupacoes(7), 2);
    aciona("ActionCancelar");
}

// New occupations of the graduate program's scholarships, each refused by one
// rule; then one that saves, with the hours defined.
TEST_F(OcupacaoTest, NewOccupationsAreRefusedByTheirChecks)
{
    TFormBolsasCadastroBolsista* janela = abre(todos);
    ASSERT_NE(janela, nullptr);
    // One rule fails in each of the first four rows: no holder, 100 hours against a limit of 99, a
    // person without CPF, and a person who already holds a scholarship. Holder 606 returns in the
    // last row with 12 hours to show that nothing but the hours was wrong.
    const struct
    {
        int pessoa;
        const char* horas;
        const char* mensagem;
    } casos[] = {
        {0, "", "É necessário informar o Bolsista!"},
        {606, "100", " A carga horária semanal não pode ultrapassar (99 horas)! "},
        {604, "",
         "O CPF é obrigatório. Avise o aluno que este campo deve ser atualizado no "
         "Portal do Aluno"},
        {605, "", "A Pessoa selecionada já está cadastrada em uma bolsa"},
        {606, "12", "Operação completada!"},
    };
    for (const auto& c : casos) {
        nova(*janela, 10, 0, c.pessoa, u8("01/08/2025"));
        // Empty hours leave the field as the window filled it.
        if (*c.horas)
            digita(*janela, "DBEditCHSDef", QString::fromLatin1(c.horas));
        aciona("ActionSalvar");
        EXPECT_EQ(ultima(), u8(c.mensagem)) << c.pessoa;
        // Drops the refused record, so each case starts from a fresh one.
        aciona("ActionCancelar");
    }
    // Holder 606 was tried with 100 hours and with 12; the stored 12 shows that only the accepted
    // attempt was written.
    EXPECT_EQ(db::selectValue(db, u8("SELECT CargaHorariaSemanal FROM BOLSASNOVO.OCUPACAOBOLSA "
                                     "WHERE CodPessoaBolsista = 606"))
                  .toInt(),
              12);
}

// ANA's occupation of scholarship 17 changed: the end reason and the end
// against her attendance.
TEST_F(OcupacaoTest, ChangedOccupationsAreRefusedByTheirChecks)
{
    TFormBolsasCadastroBolsista* janela = abre(todos);
    ASSERT_NE(janela, nullptr);
    // Reason 2 requires an end date and reason 1 does not. A motivo of 0 leaves the reason alone,
    // so the middle case tests only the end, set before attendance already recorded.
    const struct
    {
        int motivo;
        const char* fim;
        const char* mensagem;
    } casos[] = {
        {2, "", "Data Fim deve ser preenchida!"},
        {0, "31/05/2025", "Existe Registro de Freqüência com Data de Fim posterior a definida ."},
        {1, "", "Operação completada!"},
    };
    for (const auto& c : casos) {
        // Located again in each round, because a cancel or a save may leave the list on another
        // row.
        ASSERT_TRUE(janela->QueryCadBolsista.locate(u8("NrSeqBolsa"), 17));
        aciona("ActionAlterar");
        auto* bancario = controle<QCheckBox>(*janela, "CheckBoxC_S_Dados");
        if (bancario->isChecked())
            bancario->click();
        if (c.motivo != 0)
            escolhe(*janela, "BotaoMotivoFimOcup", "CodMotivoFimOcupacao", c.motivo);
        if (*c.fim)
            digita(*janela, "DBDateEditDtFim", QString::fromLatin1(c.fim));
        aciona("ActionSalvar");
        EXPECT_EQ(ultima(), u8(c.mensagem)) << c.mensagem;
        aciona("ActionCancelar");
    }
    // Reason 2 was chosen first but refused, so only the reason of the last case may be stored.
    EXPECT_EQ(db::selectValue(db, u8("SELECT CodMotivoFimOcupacao FROM BOLSASNOVO.OCUPACAOBOLSA "
                                     "WHERE NrSeqBolsa = 17"))
                  .toInt(),
              1);
}

// The session ends at the first reading after an occupation's commit
// (PostgreSQL): told saved, the window stays on the occupation saved, not on
// the list's first, and the next Alterar and Salvar change that occupation.
TEST_F(OcupacaoTest, ASessionLostAfterTheCommitLeavesTheWindowOnTheOccupationSaved)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    cortaAposGravar(u8("OCUPACAOBOLSA"));
    TFormBolsasCadastroBolsista* janela = abre(todos);
    ASSERT_NE(janela, nullptr);
    // Scholarship 7 must not be the first of the list, or staying on it could not be told from
    // falling back to the first row.
    ASSERT_NE(linhas(*janela).first(), u8("7/1"));
    // Edits the current row without locating it. The second call relies on this: it reaches the
    // right occupation only if the window stayed on it.
    const auto altera = [&](const QString& fim) {
        aciona("ActionAlterar");
        auto* bancario = controle<QCheckBox>(*janela, "CheckBoxC_S_Dados");
        if (bancario->isChecked())
            bancario->click();
        digita(*janela, "DBDateEditDtFim", fim);
    };
    const auto fim = [this](int bolsa) {
        return db::selectValue(db,
                               u8("SELECT DataFim FROM BOLSASNOVO.OCUPACAOBOLSA WHERE "
                                  "NrSeqBolsa = :B"),
                               {{u8("B"), bolsa}})
            .toDate();
    };
    ASSERT_TRUE(janela->QueryCadBolsista.locate(u8("CodPessoaBolsista"), 602));
    altera(u8("29/08/2025"));
    // Takes the messages shown so far, so that the comparison after the save sees only those of
    // the save.
    novasMensagens();
    // The condition names the end just typed, 29/08/2025, which ties the cut to this save and not
    // to an earlier statement.
    cortaQuando(u8("SELECT COUNT(*) > 0 FROM BOLSASNOVO.OCUPACAOBOLSA_GUARDADA WHERE NrSeqBolsa "
                   "= 7 AND DataFim = '2025-08-29'"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{janelatest::kSalvoSemAtualizar});
    // Although the list could not be read again, the window has left the edit and still shows the
    // saved person and date.
    EXPECT_EQ(janela->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(janela->QueryCadBolsista.field(u8("CodPessoaBolsista")).asInteger(), 602);
    EXPECT_EQ(controle<QLineEdit>(*janela, "DBDateEditDtFim")->text(), u8("29/08/2025"));

    altera(u8("28/08/2025"));
    aciona("ActionSalvar");
    EXPECT_EQ(ultima(), u8("Operação completada!"));
    EXPECT_EQ(fim(7), QDate(2025, 8, 28));
    // The occupation of scholarship 17, the other candidate for the current row, must not have
    // received the second change.
    EXPECT_FALSE(fim(17).isValid());
}

// Changed dates are checked against the scholarship's other occupations:
// BRUNO's may not run into GABI's, which follows it, nor hers into his; a
// change that keeps clear of them is saved.
TEST_F(OcupacaoTest, ChangedDatesMayNotRunIntoAnotherOccupation)
{
    // Added before the window opens, so that its list already has two occupations of scholarship
    // 7: BRUNO's, then GABI's from 01/09/2025 without an end.
    exec(u8("INSERT INTO BOLSASNOVO.OCUPACAOBOLSA (NrSeqBolsa, NrSeqOcupacaoBolsa, "
            "CodPessoaBolsista, NrSeqAlunoCursoPG, CodOrgaoExercicio, DataInicio, DataFim, "
            "CargaHorariaSemanal) VALUES (7, 2, 607, 1, 300, '2025-09-01', NULL, 12)"));
    TFormBolsasCadastroBolsista* janela = abre(todos);
    ASSERT_NE(janela, nullptr);
    // An end on 01/09/2025 shares a single day with GABI's start and is already refused; a start
    // on 15/08/2025 falls within BRUNO's period; an end on 29/08/2025 keeps clear and is saved.
    const struct
    {
        int pessoa;
        const char* campo;
        const char* data;
        QString mensagem;
    } casos[] = {
        {602, "DBDateEditDtFim", "01/09/2025", kVagaOcupada},
        {607, "DBDateEditDtInicio", "15/08/2025", kVagaOcupada},
        {602, "DBDateEditDtFim", "29/08/2025", u8("Operação completada!")},
    };
    for (const auto& c : casos) {
        // Located by holder, because both rows have the same scholarship number.
        ASSERT_TRUE(janela->QueryCadBolsista.locate(u8("CodPessoaBolsista"), c.pessoa));
        aciona("ActionAlterar");
        auto* bancario = controle<QCheckBox>(*janela, "CheckBoxC_S_Dados");
        if (bancario->isChecked())
            bancario->click();
        digita(*janela, c.campo, QString::fromLatin1(c.data));
        aciona("ActionSalvar");
        EXPECT_EQ(ultima(), c.mensagem) << c.pessoa << " " << c.data;
        aciona("ActionCancelar");
    }
    const db::RowSet r =
        db::select(db, u8("SELECT DataInicio, DataFim FROM BOLSASNOVO.OCUPACAOBOLSA "
                          "WHERE NrSeqBolsa = 7 ORDER BY NrSeqOcupacaoBolsa"));
    // GABI's start is still 01/09/2025, so her refused change left nothing behind.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.date(0, u8("DataFim")), QDate(2025, 8, 29));
    EXPECT_EQ(r.date(1, u8("DataInicio")), QDate(2025, 9, 1));
}

// A graduate program's scholarship ends with its occupation, but its end is
// typed in the scholarships' window too: it follows only while still as the
// list read it. Another desk's end since refuses the whole save, the
// occupation's end staying typed; this desk's own saves follow each other.
TEST_F(OcupacaoTest, TheScholarshipEndsWithItsOccupationOnlyAsRead)
{
    // In the last case the other desk changes the responsible unit and not the end, and the save
    // is refused all the same: the comparison covers more than the date. The scholarship's end
    // then stays null, which is the empty QDate expected.
    const struct
    {
        const char* nome;
        const char* outra; // what another desk saves meanwhile
        bool salva;
        QDate fimBolsa;
    } casos[] = {
        {"this desk alone", "", true, QDate(2025, 9, 30)},
        {"another desk ended the scholarship",
         "UPDATE BOLSASNOVO.BOLSA SET DataFim = '2025-12-31' WHERE NrSeqBolsa = 17", false,
         QDate(2025, 12, 31)},
        {"another desk changed its responsible unit",
         "UPDATE BOLSASNOVO.BOLSA SET CodOrgaoResponsavel = 300 WHERE NrSeqBolsa = 17", false,
         QDate()},
    };
    const auto fimDaBolsa = [this] {
        return db::selectValue(db, u8("SELECT DataFim FROM BOLSASNOVO.BOLSA WHERE NrSeqBolsa = 17"))
            .toDate();
    };
    const auto fimDaOcupacao = [this] {
        return db::selectValue(db, u8("SELECT DataFim FROM BOLSASNOVO.OCUPACAOBOLSA WHERE "
                                      "NrSeqBolsa = 17"))
            .toDate();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both rows go back to a known state before the window opens, since its list keeps what it
        // reads here as the basis for the later comparison.
        exec(u8("UPDATE BOLSASNOVO.BOLSA SET DataFim = NULL, CodOrgaoResponsavel = 200 WHERE "
                "NrSeqBolsa = 17"));
        exec(u8("UPDATE BOLSASNOVO.OCUPACAOBOLSA SET DataFim = NULL WHERE NrSeqBolsa = 17"));
        TFormBolsasCadastroBolsista* janela = abre(todos);
        ASSERT_NE(janela, nullptr);
        const auto altera = [&](const QString& fim) {
            // A failed assertion returns only from this lambda, not from the test.
            ASSERT_TRUE(janela->QueryCadBolsista.locate(u8("NrSeqBolsa"), 17));
            aciona("ActionAlterar");
            auto* bancario = controle<QCheckBox>(*janela, "CheckBoxC_S_Dados");
            if (bancario->isChecked())
                bancario->click();
            digita(*janela, "DBDateEditDtFim", fim);
        };
        altera(u8("30/09/2025"));
        // Run after the list was read and the end typed but before the save, which is the moment
        // another desk would interfere.
        if (*c.outra)
            exec(u8(c.outra));
        aciona("ActionSalvar");
        EXPECT_EQ(fimDaBolsa(), c.fimBolsa);
        if (c.salva) {
            EXPECT_EQ(ultima(), u8("Operação completada!"));
            EXPECT_EQ(fimDaOcupacao(), QDate(2025, 9, 30));
            // The list read again after the save: the next save follows it.
            altera(u8("15/09/2025"));
            aciona("ActionSalvar");
            EXPECT_EQ(ultima(), u8("Operação completada!"));
            EXPECT_EQ(fimDaBolsa(), QDate(2025, 9, 15));
            EXPECT_EQ(fimDaOcupacao(), QDate(2025, 9, 15));
        } else {
            // The refusal covers the whole save: the occupation's end stays null in the database
            // while the typed date remains in the field, still being edited.
            EXPECT_TRUE(ultima().contains(u8("alterado ou excluído por outro usuário")))
                << ultima().toStdString();
            EXPECT_FALSE(fimDaOcupacao().isValid());
            EXPECT_EQ(janela->QueryCadBolsista.state(), db::DataSetState::Edit);
            EXPECT_EQ(controle<QLineEdit>(*janela, "DBDateEditDtFim")->text(), u8("30/09/2025"));
            aciona("ActionCancelar");
        }
        // Each case opens a window of its own, so no earlier reading of the scholarship is carried
        // into the next one.
        principal->mdiArea()->closeAllSubWindows();
        settle();
    }
}

// An occupation paid otherwise than its program: the question of changing the
// value comes only when a value is typed, not when the focus passes through.
TEST_F(OcupacaoTest, TheDefinedValueIsQuestionedOnlyWhenTyped)
{
    // Set before the window opens, so that the list reads an occupation with a defined value and
    // the field can be edited.
    exec(u8("UPDATE BOLSASNOVO.OCUPACAOBOLSA SET ValorBolsa = 1800 WHERE NrSeqBolsa = 11"));
    TFormBolsasCadastroBolsista* janela = abre(todos);
    ASSERT_NE(janela, nullptr);
    ASSERT_TRUE(janela->QueryCadBolsista.locate(u8("NrSeqBolsa"), 11));
    aciona("ActionAlterar");
    auto* valor = controle<QLineEdit>(*janela, "DBEditValorDef");
    ASSERT_FALSE(valor->isReadOnly());
    // No answer is queued yet. The field is left once by Tab and once by Enter without typing, and
    // the number of messages must not grow.
    const int vistas = messages->shown().size();
    testsupport::foca(valor);
    QTest::keyClick(valor, Qt::Key_Tab);
    testsupport::foca(valor);
    QTest::keyClick(valor, Qt::Key_Return);
    settle();
    EXPECT_EQ(messages->shown().size(), vistas);
    // Now a value is typed, and the queued answer must be used up by the question.
    messages->answer(QMessageBox::Yes);
    digita(*janela, "DBEditValorDef", u8("1900"));
    QTest::keyClick(valor, Qt::Key_Return);
    settle();
    EXPECT_EQ(messages->pendingAnswers(), 0) << "the value question";
    aciona("ActionCancelar");
}

// A value typed and saved at once, the focus still in its box, is asked
// about before anything is stored, as one left: "Sim" saves it; "Não" saves
// nothing and keeps it typed, the focus on the weekly hours.
TEST_F(OcupacaoTest, AValueTypedAndSavedAtOnceIsQuestionedFirst)
{
    using testsupport::ViaSalvar;
    TFormBolsasCadastroBolsista* janela = abre(todos);
    ASSERT_NE(janela, nullptr);
    // The main window active again after the search, as the desktop has it.
    principal->activateWindow();
    // A field can hold the keyboard focus only in an active window, and this test depends on the
    // focus staying in the value box.
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    // Each way of saving is tried with both answers. The four values differ, so a refused one
    // could not pass for the value stored before it.
    const struct
    {
        ViaSalvar via;
        bool confirma;
        const char* digitado;
    } casos[] = {
        {ViaSalvar::Barra, true, "1900"},
        {ViaSalvar::Barra, false, "2100"},
        {ViaSalvar::Atalho, true, "2000"},
        {ViaSalvar::Atalho, false, "2200"},
    };
    const auto gravado = [this] {
        return db::selectValue(db, u8("SELECT ValorBolsa FROM BOLSASNOVO.OCUPACAOBOLSA WHERE "
                                      "NrSeqBolsa = 11"))
            .toDouble();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(testsupport::nomeDaVia(c.via)) +
                     (c.confirma ? " Sim" : u8(" Não").toStdString()));
        ASSERT_TRUE(janela->QueryCadBolsista.locate(u8("NrSeqBolsa"), 11));
        // Read just before each edit, because the confirmed cases change it: after the first case
        // it is 1900, which the refused 2100 must leave in place.
        const double antes = gravado();
        aciona("ActionAlterar");
        // Without bank data.
        if (auto* bancario = controle<QCheckBox>(*janela, "CheckBoxC_S_Dados");
            bancario->isChecked())
            bancario->click();
        auto* valor = controle<QLineEdit>(*janela, "DBEditValorDef");
        digita(*janela, "DBEditValorDef", QString::fromLatin1(c.digitado));
        // The typing must not have left the field, or the question would have been asked before
        // the save and the case would test nothing new.
        ASSERT_TRUE(valor->hasFocus());
        // Also the index of the first message the save will show, which must be the question
        // itself and not the report of a completed save.
        const int vistas = messages->shown().size();
        messages->answer(c.confirma ? QMessageBox::Yes : QMessageBox::No);
        testsupport::salvaPor(*principal, c.via);
        settle();
        EXPECT_EQ(messages->pendingAnswers(), 0) << "the value question";
        ASSERT_GT(messages->shown().size(), vistas);
        EXPECT_EQ(messages->shown().at(vistas).title, u8("Confirmação"));
        if (c.confirma) {
            EXPECT_EQ(gravado(), QString::fromLatin1(c.digitado).toDouble());
            EXPECT_EQ(janela->QueryCadBolsista.state(), db::DataSetState::Browse);
        } else {
            EXPECT_EQ(messages->shown().size(), vistas + 1) << "nothing else said";
            EXPECT_EQ(gravado(), antes);
            EXPECT_EQ(janela->QueryCadBolsista.state(), db::DataSetState::Edit);
            // The kept value is shown formatted, so a typed 2100 reads "2100,00".
            EXPECT_EQ(valor->text(), QString::fromLatin1(c.digitado) + u8(",00")) << "kept";
            EXPECT_TRUE(controle<QLineEdit>(*janela, "DBEditCHSDef")->hasFocus());
            aciona("ActionCancelar");
        }
    }
}

TEST_F(OcupacaoTest, APaidOccupationIsNotDeleted)
{
    TFormBolsasCadastroBolsista* janela = abre(todos);
    ASSERT_NE(janela, nullptr);
    // Scholarship 7 has a payment and is refused; scholarship 11 has none and goes once confirmed,
    // which shows that the refusal depends on the payment.
    ASSERT_TRUE(janela->QueryCadBolsista.locate(u8("NrSeqBolsa"), 7));
    aciona("ActionExcluir");
    EXPECT_EQ(ultima(), u8("Não é possivel fazer a exclusão!\n\rPagamento já efetuado para esse "
                           "Bolsista."));
    EXPECT_EQ(ocupacoes(7), 1);
    ASSERT_TRUE(janela->QueryCadBolsista.locate(u8("NrSeqBolsa"), 11));
    // Queued only for the second deletion, which asks for confirmation before it removes the row.
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(ocupacoes(11), 0);
}

} // namespace
