/*
 * Drives the student history editor through its real window: the fixture fills the database, opens
 * the editor on one student, and the tests click, type and save, then compare lists, message boxes
 * and stored rows. Dialogs are answered by queued scripts, which must be loaded before the click
 * that opens them, in the order the dialogs open. The openers for the transcript and the class
 * window are shared state, so a test that registers them clears them through a local guard. The
 * later tests loop over cases, several with SQL run between the editor's read and its save in the
 * role of another desk.
 */
#include "alunos/aberturahistorico.h"
#include "alunos/formdadosatividade.h"
#include "alunos/formequivalencia.h"
#include "alunos/formhistoricoaluno.h"
#include "app/aberturas.h"
#include "components/diplomalegal/formdiplomalegal.h"
#include "ensino/formdadosturma.h"
#include "tests/alunos/janelaaluno.h"
#include "tests/support/digita.h"
#include "tests/support/falhasimulada.h"
#include "tests/support/testdatabase.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <algorithm>
#include <tuple>

namespace {

using alunos::TFormHistoricoAluno;
using alunostest::u8;

// Courses 100 ("Música") and 200 ("Física") of unit 10; unit 20 besides.
// Ana (501) has link 1 in course 200 and link 2 in course 100; her link 2's
// history holds the unit's classes 1001 (row 1) and 1002 (row 2) and the
// other unit's class 1003 (row 3, the largest, with an equivalence). Her
// class 1004, approved in link 1, is not in it yet.
class HistoricoAlunoTest : public alunostest::JanelaAlunoTest
{
protected:
    void SetUp() override
    {
        // The base goes first because the lines after it use the main window and the database
        // connection.
        JanelaAlunoTest::SetUp();
        // abre() opens the editor through this action, and a disabled QAction ignores a trigger.
        principal->acao(QStringLiteral("ActionHistoricoAlunoNoCurso"))->setEnabled(true);
        using namespace testsupport;
        // The second unit exists for activity 1003. A class of another unit may be moved out of
        // the history, while one of unit 10 taken in the same link is refused.
        insere(db, Unidade{.codigo = 20, .nome = u8("Unidade B"), .superior = 1});
        insere(db,
               Curso{.codigo = 200, .nome = u8("Física"), .programa = 1, .nivel = 2, .orgao = 10});
        exec(u8("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta) VALUES "
                "(501, 'ANA ALUNA', 'ANA ALUNA'), (502, 'BRUNO ALUNO', 'BRUNO ALUNO')"));
        // Link numbers restart with each person, so a link is identified by person and number
        // together. Ana's link 2 and Bruno's link 1 are both in course 100, the course abre()
        // picks.
        exec(u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso) "
                "VALUES (501, 1, 200, '2019-03-01'), (501, 2, 100, '2023-03-01'), "
                "(502, 1, 100, '2024-03-01')"));
        exec(u8("INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao, "
                "IndicadorOcupaVaga) VALUES (2, 'Aprovado', 'S'), (6, 'Matriculado', 'S')"));
        exec(u8("INSERT INTO TIPOPERIODO (CodTipoPeriodo, SiglaPeriodo, OrdemPeriodo, "
                "DenominacaoTipoPeriodo) VALUES (1, 'S', 1, 'Semestral')"));
        exec(u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
                "OrdemPeriodo, CodTipoPeriodo) VALUES (202301, 2023, 'S', 1, 1), "
                "(202401, 2024, 'S', 1, 1)"));
        // The unit is what matters here: 1001, 1002 and 1004 belong to unit 10, like the courses,
        // and 1003 to unit 20. Changing a unit changes which rows the editor lets go with BBVolta.
        exec(u8("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, "
                "SiglaAtividadeEnsino, NrCreditosVigente, CodOrgao, CodNivelCurso, "
                "PeriodoLetivoInicio) VALUES (1001, 'Harmonia', 'MUS01', 4, 10, 2, 202301), "
                "(1002, 'Contraponto', 'MUS02', 4, 10, 2, 202301), "
                "(1003, 'Acústica', 'ACU01', 3, 20, 2, 202301), "
                "(1004, 'Mecânica', 'FIS01', 6, 10, 2, 202301)"));
        // These are classes taken, not yet the course history. What stands here without a matching
        // row in the inserts below is offered in the editor's GridPos list: 1004 for Ana, and 1002
        // for Bruno, whose stored history is 1003 alone.
        exec(u8("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, PeriodoLetivoValidade, "
                "CodAtividadeEnsino, CodTurma, NrSeqTurma, NrSeqAlunoCursoPG, TipoRelacao, "
                "Conceito) VALUES (501, 202401, 1001, 'A', 1, 2, 2, 'A'), "
                "(501, 202401, 1002, 'A', 1, 2, 2, 'B'), (501, 202401, 1003, 'A', 1, 2, 2, 'A'), "
                "(501, 202301, 1004, 'A', 1, 1, 2, 'A'), (502, 202401, 1002, 'A', 1, 1, 2, 'A'), "
                "(502, 202401, 1003, 'A', 1, 1, 2, 'B')"));
        // Naming std::tuple in the first element fixes the type that the braced ones convert to.
        // :V is bound once and used twice, so a row's link and its link of origin agree: (501, 3,
        // 1003) becomes row 3 of link 2 with origin 2.
        for (const auto& [pessoa, nr, atividade] :
             {std::tuple{501, 1, 1001}, {501, 2, 1002}, {501, 3, 1003}, {502, 1, 1003}})
            db::exec(db,
                     u8("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                        "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, "
                        "CodTurma, NrSeqTurma, TipoInclusao, IndicadorFechado, "
                        "NrSeqAlunoCursoPGOrigem) VALUES (:P, :V, :N, 202401, :A, 'A', 1, 'A', "
                        "'N', :V)"),
                     {{QStringLiteral("P"), pessoa},
                      {QStringLiteral("V"), pessoa == 501 ? 2 : 1},
                      {QStringLiteral("N"), nr},
                      {QStringLiteral("A"), atividade}});
        // Equivalence 7 hangs on row 3, so a test that moves Acústica back can see whether it
        // shares the row's fate: gone when the row is deleted, kept when the row returns before
        // the save.
        exec(u8("INSERT INTO EQUIVALENCIAATIVIDADEENSINOPG (NrSeqEquivalenciaAtivEnsinoPG, "
                "CodPessoa, NrSeqAlunoCursoPG, NrSeqHistoricoCurso, CodAtividadeEnsino, "
                "PeriodoLetivoValidade) VALUES (7, 501, 2, 3, 1002, 202401)"));
        // Type 16 is the one given to the instruments that later tests store directly.
        exec(u8("INSERT INTO ADMINI.TIPODIPLOMALEGAL (TipoDiplomaLegal, "
                "DenominacaoTipoDiplomaLegal) VALUES (16, 'Ata de Comissão')"));
    }

    // Finds a child control by its object name, a button unless T says otherwise. A missing name
    // throws instead of returning null, so a renamed control ends the test with that name in the
    // message rather than with a null dereference.
    template <class T = QAbstractButton> static T* filho(QWidget& w, const char* nome)
    {
        T* c = w.findChild<T*>(QString::fromLatin1(nome));
        if (!c)
            throw std::runtime_error(std::string("no control ") + nome);
        return c;
    }

    // The editor on the student's link of course 100, chosen in its searches.
    TFormHistoricoAluno* abre(qlonglong pessoa)
    {
        // The window just opened must be the active one, since that is how it is found; the cast
        // gives null when another kind of window is active.
        aciona("ActionHistoricoAlunoNoCurso");
        auto* j = qobject_cast<TFormHistoricoAluno*>(ativa());
        if (!j)
            throw std::runtime_error("no history window");
        // The search's script is queued before the click because the dialog runs while the click
        // is still being handled. The course comes before the student, and both searches pick by
        // code, not by position.
        dialogos->addScript([](QDialog& d) { escolheNaPesquisa(d, u8("CodCurso"), 100); });
        filho(*j, "EditCursoButton")->click();
        dialogos->addScript(
            [pessoa](QDialog& d) { escolheNaPesquisa(d, u8("CodPessoa"), pessoa); });
        filho(*j, "EditAlunoButton")->click();
        settle();
        return j;
    }

    // A click on the list's row of the activity, as a person selects it.
    static void seleciona(TFormHistoricoAluno& j, const char* grade, const char* atividade)
    {
        // Finds the row through the list's data set, then clicks it on the grid, so selection goes
        // through the same mouse handling as a person's. The ASSERTs return from this helper
        // alone; the calling test goes on after a failure.
        auto* g = filho<ui::DBGrid>(j, grade);
        db::DataSet& lista = *g->dataSource()->dataSet();
        ASSERT_TRUE(lista.locate(u8("Atividade"), u8(atividade))) << atividade;
        // recNo() counts from 1 and model rows from 0: the record with number 3 is model row 2.
        // The click lands in the centre of the first column's cell.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(lista.recNo() - 1, 0)).center());
        // Checks that the click reached the selection, because the move buttons act on selected
        // rows and locate() alone only changes the current record.
        ASSERT_TRUE(lista.isSelectedAt(lista.recNo() - 1));
    }

    // A double click on the history's row of the activity.
    static void abreValidacao(TFormHistoricoAluno& j, const char* atividade)
    {
        auto* g = filho<ui::DBGrid>(j, "GridCurso");
        db::DataSet& lista = *g->dataSource()->dataSet();
        ASSERT_TRUE(lista.locate(u8("Atividade"), u8(atividade))) << atividade;
        // The point is taken once so that the single and the double click hit the same cell; the
        // first click makes the row current before the double click opens the validation. A script
        // for that dialog must already be queued.
        const QPoint ponto = g->visualRect(g->model()->index(lista.recNo() - 1, 0)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, ponto);
    }

    // Mecânica, link 1's class, validated in link 2 as an equivalence: row 9,
    // whose only equivalence, 7, is 1002 in the period given (as stored).
    void linhaValidada(const QString& periodo)
    {
        // Deletes before it inserts, so loops can call it in each pass whatever the last save
        // left. Row 9 has origin link 1, validation type 2 (equivalence) and an instrument, the
        // state of a validation saved earlier.
        exec(u8("DELETE FROM HISTORICOCURSOALUNOPG WHERE NrSeqHistoricoCurso = 9"));
        exec(u8("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                "NrSeqTurma, TipoInclusao, IndicadorFechado, NrSeqAlunoCursoPGOrigem, "
                "DiplomaLegalValidacao, CodTipoValidacao) VALUES (501, 2, 9, 202301, 1004, "
                "'A', 1, 'M', 'N', 1, 'PG00000001', 2)"));
        // Empties the whole table, because number 7 is also used by the fixture's equivalence on
        // row 3 and rows added by an earlier pass would spoil the counts.
        exec(u8("DELETE FROM EQUIVALENCIAATIVIDADEENSINOPG"));
        // The period is put into the SQL text, not bound, so the caller passes an SQL literal:
        // 202401.5 is stored as a fraction, and a quoted '2024/1' as text.
        exec(u8("INSERT INTO EQUIVALENCIAATIVIDADEENSINOPG (NrSeqEquivalenciaAtivEnsinoPG, "
                "CodPessoa, NrSeqAlunoCursoPG, NrSeqHistoricoCurso, CodAtividadeEnsino, "
                "PeriodoLetivoValidade) VALUES (7, 501, 2, 9, 1002, %1)")
                 .arg(periodo));
    }

    // The validation dialog, next opened, made an approval.
    void validaComoAproveitamento()
    {
        // Queues one script and returns; nothing happens until abreValidacao() opens the dialog.
        // The callers check pendingScripts() afterwards, as an unused script would mean that the
        // dialog did not open.
        dialogos->addScript([](QDialog& d) {
            filho(d, "RadioAproveitamento")->click();
            filho(d, "BitBtn1")->click();
        });
    }

    // The validation dialog, next opened, given link 1's class 1001 in
    // 2024/01 besides.
    void acrescentaEquivalencia()
    {
        // Three scripts for three dialogs. The first is still running when its buttons open the
        // searches, so the searches take the next scripts in the queue: activity 1001 first, then
        // period 202401. Swapping the two clicks would hand each search the wrong script.
        dialogos->addScript([](QDialog& d) {
            filho(d, "SpeedButton1")->click();
            filho(d, "RxDBComboEdit5Button")->click();
            filho(d, "RxDBComboEdit1Button")->click();
            filho(d, "BitBtn1")->click();
        });
        dialogos->addScript(
            [](QDialog& d) { escolheNaPesquisa(d, u8("CodAtividadeEnsino"), 1001); });
        dialogos->addScript(
            [](QDialog& d) { escolheNaPesquisa(d, u8("CodPeriodoLetivo"), 202401); });
    }

    // Link 2's observation as given (none: no row) and its row 3 (Acústica)
    // as the fixture stores it.
    void observacaoELinha3(const char* lida)
    {
        // Makes the cases of a loop independent: an earlier case may have changed or removed the
        // observation or deleted row 3. Null for lida leaves no observation row, so the editor's
        // save has to insert one instead of updating.
        exec(u8("DELETE FROM OBSERVACAOHISTORICOALUNOPG"));
        if (lida)
            exec(u8("INSERT INTO OBSERVACAOHISTORICOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                    "Observacao) VALUES (501, 2, '%1')")
                     .arg(QLatin1String(lida)));
        // The row is deleted and written again, not just added when absent, so that a validation
        // type set by an earlier case's other desk is gone too.
        exec(u8("DELETE FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = 501 AND "
                "NrSeqHistoricoCurso = 3"));
        exec(u8("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                "NrSeqTurma, TipoInclusao, IndicadorFechado, NrSeqAlunoCursoPGOrigem) VALUES "
                "(501, 2, 3, 202401, 1003, 'A', 1, 'A', 'N', 2)"));
    }

    // The observation stored, "-" for none.
    QString observacaoGuardada()
    {
        // Reads without a condition, which is enough because these tests keep at most one
        // observation in the table. An invalid QVariant stands for no row and becomes "-", so that
        // a missing row differs from one that holds text.
        const QVariant o =
            db::selectValue(db, u8("SELECT Observacao FROM OBSERVACAOHISTORICOALUNOPG"));
        return o.isValid() ? o.toString() : QStringLiteral("-");
    }

    // Names of the items in a list, sorted so that a comparison does not depend on the order in
    // which the editor keeps them. The names repeat when one activity is listed twice, so the
    // length counts too.
    static QStringList atividades(const alunos::historico::Itens& itens)
    {
        QStringList l;
        for (const auto& i : itens)
            l << i.Atividade;
        l.sort();
        return l;
    }
};

// The new item must not reuse the number of a row deleted in the same save. Ana's rows are 1, 2
// and 3; row 3 leaves and Mecânica enters, and the save gives it 4, not the 3 that has just become
// free.
TEST_F(HistoricoAlunoTest, MovedBackRowIsDeletedAndTheNewItemTakesANumberPastIt)
{
    TFormHistoricoAluno* j = abre(501);
    EXPECT_EQ(atividades(j->Pos()), QStringList{u8("Mecânica")});
    EXPECT_EQ(atividades(j->Curso()),
              (QStringList{u8("Acústica"), u8("Contraponto"), u8("Harmonia")}));

    // The other unit's class leaves the history (row 3, the link's largest).
    seleciona(*j, "GridCurso", "Acústica");
    filho(*j, "BBVolta")->click();
    EXPECT_EQ(atividades(j->Pos()), (QStringList{u8("Acústica"), u8("Mecânica")}));

    // The class of link 1 comes in as an equivalence of the course's 1001 in
    // 2024/01, approved by a new instrument.
    dialogos->addScript([](QDialog& d) {
        // The two remaining dialogs of this script open from inside it. ComboEdit1Button opens the
        // instrument's dialog, RxDBComboEdit5Button the activity search and RxDBComboEdit1Button
        // the period search, and the scripts below are queued in that same order.
        filho(d, "ComboEdit1Button")->click();
        filho(d, "SpeedButton1")->click();
        filho(d, "RxDBComboEdit5Button")->click();
        filho(d, "RxDBComboEdit1Button")->click();
        filho(d, "BitBtn1")->click();
    });
    dialogos->addScript([](QDialog& d) {
        // The fields are set on the dialog's data set instead of being typed, and BBOk then
        // confirms them. The instrument's code is not given here, so the check after the save asks
        // just that one was stored.
        auto& dialogo = static_cast<diplomalegal::TFCompDiplomaLegal&>(d);
        filho(d, "BBNovo")->click();
        db::DataSet& m = dialogo.MDDipLegal;
        m.field(QStringLiteral("DataEmissao")).setValue(QDate(2026, 5, 2));
        m.field(QStringLiteral("IdentificacaoDocumento")).setValue(u8("Ata 5"));
        m.field(QStringLiteral("OrgaoEmissor")).setValue(10);
        m.field(QStringLiteral("AssuntoDiplomaLegal")).setValue(u8("Validação"));
        filho(d, "BBOk")->click();
    });
    dialogos->addScript([](QDialog& d) { escolheNaPesquisa(d, u8("CodAtividadeEnsino"), 1001); });
    dialogos->addScript([](QDialog& d) { escolheNaPesquisa(d, u8("CodPeriodoLetivo"), 202401); });
    seleciona(*j, "GridPos", "Mecânica");
    filho(*j, "BBVai")->click();
    // An ASSERT, because a script left over would be given to the next dialog opened and make the
    // later checks misleading. The boxes shown so far are printed to tell why a dialog did not
    // open.
    ASSERT_EQ(dialogos->pendingScripts(), 0) << mensagens().join(u8("|")).toStdString();
    ASSERT_EQ(atividades(j->Curso()),
              (QStringList{u8("Contraponto"), u8("Harmonia"), u8("Mecânica")}))
        << mensagens().join(u8("|")).toStdString();
    // One digit per toolbar action, 1 for enabled; the fourth is Salvar. Validating the item has
    // made the history savable.
    EXPECT_EQ(barra(), u8("00010"));

    // Confirmed again before the save: its activity is listed once.
    dialogos->addScript([](QDialog& d) {
        auto& dialogo = static_cast<alunos::TFormEquivalencia&>(d);
        // The dialog reopened on an unsaved item must load the one equivalence chosen before. A
        // second copy here would become a second stored row.
        EXPECT_EQ(dialogo.Query1.recordCount(), 1);
        filho(d, "BitBtn1")->click();
    });
    abreValidacao(*j, "Mecânica");
    EXPECT_EQ(dialogos->pendingScripts(), 0);
    // Confirming twice still leaves one pending item, so the save inserts Mecânica once.
    EXPECT_EQ(j->Pendentes().size(), 1u);

    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{});
    const db::RowSet linhas = db::select(
        db, u8("SELECT NrSeqHistoricoCurso, CodAtividadeEnsino, NrSeqAlunoCursoPGOrigem, "
               "CodTipoValidacao, TipoInclusao, DiplomaLegalValidacao FROM HISTORICOCURSOALUNOPG "
               "WHERE CodPessoa = 501 AND NrSeqAlunoCursoPG = 2 ORDER BY NrSeqHistoricoCurso"));
    // Rows 1, 2 and 4 in number order, so index 2 below is the new one. The size is asserted first
    // because the lines after it read that index.
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas.integer(2, u8("NrSeqHistoricoCurso")), 4);
    EXPECT_EQ(linhas.integer(2, u8("CodAtividadeEnsino")), 1004);
    // The origin is link 1, where the class was taken, while the row itself belongs to link 2.
    // Type 2 is the equivalence choice, and the inclusion is 'M' where the fixture's rows have
    // 'A'.
    EXPECT_EQ(linhas.integer(2, u8("NrSeqAlunoCursoPGOrigem")), 1);
    EXPECT_EQ(linhas.integer(2, u8("CodTipoValidacao")), 2);
    EXPECT_EQ(linhas.text(2, u8("TipoInclusao")), u8("M"));
    EXPECT_FALSE(linhas.text(2, u8("DiplomaLegalValidacao")).isEmpty());
    const db::RowSet equivalencias = db::select(
        db, u8("SELECT NrSeqHistoricoCurso, CodAtividadeEnsino, PeriodoLetivoValidade FROM "
               "EQUIVALENCIAATIVIDADEENSINOPG WHERE CodPessoa = 501"));
    // One row for the whole person shows two things: equivalence 7 went away with row 3, and the
    // new one, 1001 in 202401, is tied to row 4.
    ASSERT_EQ(equivalencias.size(), 1);
    EXPECT_EQ(equivalencias.integer(0, u8("NrSeqHistoricoCurso")), 4);
    EXPECT_EQ(equivalencias.integer(0, u8("CodAtividadeEnsino")), 1001);
    EXPECT_EQ(equivalencias.integer(0, u8("PeriodoLetivoValidade")), 202401);
    EXPECT_EQ(barra(), u8("00000"));
}

// Moving out and in again before a save must cancel out. Row 3 keeps its number and equivalence 7
// instead of being deleted and inserted anew as row 4, which would lose both.
TEST_F(HistoricoAlunoTest, AStoredRowMovedBackAndInAgainIsKept)
{
    TFormHistoricoAluno* j = abre(501);
    seleciona(*j, "GridCurso", "Acústica");
    filho(*j, "BBVolta")->click();
    seleciona(*j, "GridPos", "Acústica");
    // No script is queued: Acústica was taken in this same link, so putting it back opens no
    // validation dialog. Mecânica, from link 1, does open one.
    filho(*j, "BBVai")->click();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{});
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = 501 AND "
                       "NrSeqHistoricoCurso = 3 AND CodAtividadeEnsino = 1003")),
              1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM EQUIVALENCIAATIVIDADEENSINOPG WHERE "
                       "NrSeqEquivalenciaAtivEnsinoPG = 7")),
              1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = 501")), 3);
}

// Harmonia is of unit 10, the course's own, and was taken in link 2, so BBVolta refuses it and the
// list keeps its three items. Compare Acústica, taken in the same link but of unit 20, which the
// other tests move back freely.
TEST_F(HistoricoAlunoTest, AClassOfTheCoursesUnitStaysInItsOwnLinksHistory)
{
    TFormHistoricoAluno* j = abre(501);
    seleciona(*j, "GridCurso", "Harmonia");
    filho(*j, "BBVolta")->click();
    EXPECT_EQ(
        novasMensagens(),
        QStringList{u8("A atividade não pode ser excluída do histórico pois é deste ingresso!")});
    EXPECT_EQ(j->Curso().size(), 3u);
    EXPECT_EQ(barra(), u8("00010")); // the list holds rows: only Salvar
}

TEST_F(HistoricoAlunoTest, SavingAnEmptyHistoryIsRefused)
{
    TFormHistoricoAluno* j = abre(502);
    // Bruno's single stored item is of unit 20, so moving everything back does empty his list. The
    // refusal must come before anything is deleted: his row is still stored at the end.
    filho(*j, "BBVoltaTudo")->click();
    ASSERT_TRUE(j->Curso().empty());
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("É necessário selecionar alguma atividade!")});
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = 502")), 1);
}

// The save deletes a row, inserts another and writes the observation. The insert is made to fail,
// and the checks after it show that the parts belong together: the deletion of 1003 is undone and
// no observation is stored.
TEST_F(HistoricoAlunoTest, AFailedSaveWritesNothingAndKeepsTheLists)
{
    TFormHistoricoAluno* j = abre(502);
    seleciona(*j, "GridCurso", "Acústica");
    filho(*j, "BBVolta")->click();
    seleciona(*j, "GridPos", "Contraponto");
    filho(*j, "BBVai")->click();
    j->findChild<QPlainTextEdit*>(u8("Memo1"))->setPlainText(u8("Nota"));
    {
        // The failure lasts as long as this object, so the inner block is what lets the second
        // save succeed. The check on the message belongs inside it.
        testsupport::FalhaAoInserir falha(principalDb, u8("HISTORICOCURSOALUNOPG"));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList{u8("Dados não foram salvos!")});
    }
    // The moved-back row and the observation are as they were.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = 502 AND "
                       "CodAtividadeEnsino = 1003")),
              1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = 502")), 1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM OBSERVACAOHISTORICOALUNOPG")), 0);
    // The editor must not fall back to the stored state after a failure: Contraponto is still in
    // the list and Salvar still enabled, so the person can try again without repeating the moves.
    EXPECT_EQ(atividades(j->Curso()), QStringList{u8("Contraponto")});
    EXPECT_EQ(barra(), u8("00010"));

    // The same lists save once the failure is gone.
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{});
    const db::RowSet r =
        db::select(db, u8("SELECT CodAtividadeEnsino, NrSeqHistoricoCurso, CodTipoValidacao FROM "
                          "HISTORICOCURSOALUNOPG WHERE CodPessoa = 502"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.integer(0, u8("CodAtividadeEnsino")), 1002);
    // Number 2 comes after the deleted row 1, and the failed attempt has not used up a number. The
    // validation type is null because a class of the student's own link needs no validation.
    EXPECT_EQ(r.integer(0, u8("NrSeqHistoricoCurso")), 2);
    EXPECT_TRUE(r.value(0, u8("CodTipoValidacao")).isNull());
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM OBSERVACAOHISTORICOALUNOPG WHERE Observacao = "
                       "'Nota'")),
              1);
}

// Covers a class taken outside a course link. Its record carries a special enrolment number, 3, in
// place of a link number, and the history row must keep that 3 as its origin with no link beside
// it.
TEST_F(HistoricoAlunoTest, ASpecialStudentsClassIsStoredWithItsEnrolment)
{
    // Bruno took Harmonia as a special student before his ingress.
    exec(u8("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, CodTipoVinculo, "
            "CodOrgao) VALUES (502, 3, '1', 10)"));
    exec(u8("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, PeriodoLetivoValidade, "
            "CodAtividadeEnsino, CodTurma, NrSeqTurma, NrSeqAlunoDisciplinaPG, TipoRelacao, "
            "Conceito) VALUES (502, 202301, 1001, 'A', 1, 3, 2, 'A')"));
    TFormHistoricoAluno* j = abre(502);
    // Validated without minutes: no instrument is asked for.
    dialogos->addScript([](QDialog& d) {
        filho(d, "RadioSemAta")->click();
        // isVisibleTo() asks whether the field would show inside the dialog, so the answer depends
        // on the field's own state and not on whether the dialog is on screen.
        EXPECT_FALSE(filho<QWidget>(d, "ComboEdit1")->isVisibleTo(&d));
        filho(d, "BitBtn1")->click();
    });
    seleciona(*j, "GridPos", "Harmonia");
    filho(*j, "BBVai")->click();
    EXPECT_EQ(novasMensagens(), QStringList{});
    aciona("ActionSalvar");
    const db::RowSet r = db::select(
        db, u8("SELECT NrSeqAlunoCursoPGOrigem, NrSeqAlunoDisciplinaPGOrigem, CodTipoValidacao, "
               "DiplomaLegalValidacao, DataValidacao FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = "
               "502 AND CodAtividadeEnsino = 1001"));
    ASSERT_EQ(r.size(), 1) << mensagens().join(u8("|")).toStdString();
    // The link of origin reads as 0 and the special enrolment as 3. Type 3 is the choice without
    // minutes; it goes with a null instrument but still gets a validation date.
    EXPECT_EQ(r.integer(0, u8("NrSeqAlunoCursoPGOrigem")), 0);
    EXPECT_EQ(r.integer(0, u8("NrSeqAlunoDisciplinaPGOrigem")), 3);
    EXPECT_EQ(r.integer(0, u8("CodTipoValidacao")), 3);
    EXPECT_TRUE(r.value(0, u8("DiplomaLegalValidacao")).isNull());
    // The script types no date, so the save supplies it. The exact moment compared here ties this
    // check to the tests' clock standing at 10:00 on 15 June 2026.
    EXPECT_EQ(r.dateTime(0, u8("DataValidacao")), QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
}

TEST_F(HistoricoAlunoTest, TheTranscriptSavesFirstAndGetsTheOptions)
{
    // Declared before the guard because the registered function writes to it by reference. Locals
    // are destroyed in reverse order, so the opener is cleared before this vector goes away.
    std::vector<alunos::PedidoHistorico> pedidos;
    alunos::RegistraAberturaHistorico(
        {.Historico = [&](const frame::Contexto& c, QWidget*, const alunos::PedidoHistorico& p) {
            // The transcript's table exists, empty, on the window's connection.
            EXPECT_EQ(db::selectValue(c.db, u8("SELECT COUNT(*) FROM TEMP_HISTORICO")).toInt(), 0);
            pedidos.push_back(p);
        }});
    // Clears the openers in a destructor, so that it also happens when an ASSERT returns early.
    // Left registered, the function would be called by a later test with a dangling reference to
    // pedidos.
    struct Desfaz
    {
        ~Desfaz() { alunos::RegistraAberturaHistorico({}); }
    } desfaz;
    TFormHistoricoAluno* j = abre(502);
    // With an empty list the save that precedes the transcript is refused, so the opener must not
    // be called. The two transcript buttons stay enabled, and the test can go on in the same
    // window.
    filho(*j, "BBVoltaTudo")->click();
    filho(*j, "BVisualizar")->click();
    EXPECT_EQ(novasMensagens(), QStringList{u8("É necessário selecionar alguma atividade!")});
    EXPECT_TRUE(pedidos.empty());
    EXPECT_TRUE(filho<QWidget>(*j, "BVisualizar")->isEnabled());
    EXPECT_TRUE(filho<QWidget>(*j, "BitBtn1")->isEnabled());

    seleciona(*j, "GridPos", "Contraponto");
    filho(*j, "BBVai")->click();
    filho(*j, "RadioGroup4Sim")->click(); // only approved items
    filho(*j, "BitBtn1")->click();
    ASSERT_EQ(pedidos.size(), 1u) << mensagens().join(u8("|")).toStdString();
    // BitBtn1 asks for printing and BVisualizar, further down, for a preview; the request tells
    // them apart by this flag. TodasAtividades is false because of the radio button clicked above,
    // while Banca and Curriculo come from options left as the window shows them.
    EXPECT_TRUE(pedidos[0].Imprimir);
    EXPECT_FALSE(pedidos[0].TodasAtividades);
    EXPECT_TRUE(pedidos[0].Banca);
    EXPECT_FALSE(pedidos[0].Curriculo);
    // The logo's unit is 10, that of course 100, and the link is Bruno's own 1.
    EXPECT_EQ(pedidos[0].CodOrgaoLogo, 10);
    EXPECT_EQ(pedidos[0].NrSeqAlunoCursoPG, 1);
    // Saved before the transcript was asked for.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = 502 AND "
                       "CodAtividadeEnsino = 1002")),
              1);
    // Nothing has changed since the last save, and the preview is still asked for: a second
    // request arrives with no new move.
    filho(*j, "BVisualizar")->click();
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_FALSE(pedidos[1].Imprimir);
}

TEST_F(HistoricoAlunoTest, TheViewerShowsATestsReleaseDate)
{
    exec(u8("INSERT INTO IDIOMA (CodIdioma, NomeIdioma) VALUES (2, 'Inglês')"));
    // The test is stored with a release date but with no end of validity and no revalidation,
    // which is what leaves the third caption without anything to show.
    exec(u8("INSERT INTO PROFICIENCIAIDIOMAPG (CodPessoa, NrSeqAlunoCursoPG, CodIdioma, "
            "NrSeqProficienciaPG, DataProva, Proficiente, DataLiberacao) VALUES (502, 1, 2, 1, "
            "'2024-04-10', 'S', '2024-05-02')"));
    TFormHistoricoAluno* j = abre(502);
    // Language tests stand in the same list as classes, named after the language: idiom 2, Inglês,
    // gives this text.
    seleciona(*j, "GridPos", "Proficiência em Inglês");
    filho(*j, "ButtonDadosTurma")->click();
    settle();
    auto* viewer = qobject_cast<alunos::TFormDadosAtividade*>(ativa());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(filho<QLineEdit>(*viewer, "EditCurso")->text(), u8("Música"));
    EXPECT_EQ(filho<QLabel>(*viewer, "LabelDado1")->text(), u8("Idioma:"));
    EXPECT_EQ(filho<QLabel>(*viewer, "LabelDado2")->text(), u8("Data Liberação: "));
    // The stored 2024-05-02 is shown with day first, so a swap of day and month would read
    // 05/02/2024 and fail here.
    EXPECT_EQ(filho<QLineEdit>(*viewer, "EditDado2")->text(), u8("02/05/2024"));
    // No end of validity nor revalidation: their captions stay hidden.
    EXPECT_FALSE(filho<QWidget>(*viewer, "LabelDado3")->isVisibleTo(viewer));
    EXPECT_EQ(barra(), u8("00000"));
}

// A class can be shown only when an opener for it is registered. Without one the button is
// disabled for Contraponto, so this test needs the openers to be clear at its start, which the
// guards in the other tests see to.
TEST_F(HistoricoAlunoTest, AClassIsShownByTheClassWindowOnceItIsThere)
{
    TFormHistoricoAluno* j = abre(502);
    seleciona(*j, "GridPos", "Contraponto");
    EXPECT_FALSE(filho(*j, "ButtonDadosTurma")->isEnabled());

    std::vector<alunos::TurmaHistorico> turmas;
    alunos::RegistraAberturaHistorico(
        {.DadosTurma = [&](const frame::Contexto&, const alunos::TurmaHistorico& t) {
            turmas.push_back(t);
        }});
    // Same rule as for the transcript: the function holds a reference to turmas, so it must be
    // cleared before turmas is destroyed.
    struct Desfaz
    {
        ~Desfaz() { alunos::RegistraAberturaHistorico({}); }
    } desfaz;
    // The opener was registered while the window was already open. Selecting other rows and then
    // Contraponto again gives the button a fresh state before it is clicked.
    seleciona(*j, "GridCurso", "Acústica");
    filho(*j, "BBVolta")->click();
    seleciona(*j, "GridPos", "Contraponto");
    filho(*j, "ButtonDadosTurma")->click();
    ASSERT_EQ(turmas.size(), 1u);
    // Person, activity, period, class and sequence together identify one class taken; all five
    // must reach the opener, since activity 1002 alone is shared with Ana.
    EXPECT_EQ(turmas[0].CodPessoa, 502);
    EXPECT_EQ(turmas[0].CodAtividadeEnsino, 1002);
    EXPECT_EQ(turmas[0].PeriodoLetivo, 202401);
    EXPECT_EQ(turmas[0].CodTurma, u8("A"));
    EXPECT_EQ(turmas[0].NrSeqTurma, 1);
    // Queued now because Acústica was moved back and not saved, so the window will ask before it
    // closes during the test's clean-up.
    messages->answer(QMessageBox::Yes); // the move back is given up at the end
}

TEST_F(HistoricoAlunoTest, TheProgramsClassDetailsShowTheStudentsLevel)
{
    // The activity's level differs from the student's course level.
    exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
            "AmbitoNivelCursoPG) VALUES (1, 'Doutorado', 'S')"));
    app::RegistraAberturas(*principal);
    struct Desfaz
    {
        ~Desfaz() { alunos::RegistraAberturaHistorico({}); }
    } desfaz;
    TFormHistoricoAluno* j = abre(502);
    seleciona(*j, "GridPos", "Contraponto");
    ASSERT_TRUE(filho(*j, "ButtonDadosTurma")->isEnabled());
    filho(*j, "ButtonDadosTurma")->click();
    settle();
    auto* dados = qobject_cast<ensino::TFormDadosTurma*>(ativa());
    ASSERT_NE(dados, nullptr) << mensagens().join(u8("|")).toStdString();
    // The class window must know that it was opened for a student, which also changes the caption
    // beside the level. It holds the person as text, "502", where the opener's TurmaHistorico
    // carries a number.
    EXPECT_TRUE(dados->NivelDoAluno);
    EXPECT_EQ(dados->CodPessoa, u8("502"));
    EXPECT_EQ(filho<QLineEdit>(*dados, "EditNivel")->text(), u8("Mestrado Acadêmico"));
    EXPECT_EQ(filho<QLabel>(*dados, "LabelNivel")->text(), u8("Nivel do Aluno:"));
}

// The same close is tried twice. Answered No, the window stays with its unsaved move and Salvar
// enabled; answered Yes, it closes and the move is dropped, so Bruno still has one stored row.
TEST_F(HistoricoAlunoTest, ClosingWithUnsavedMovesAsksFirst)
{
    TFormHistoricoAluno* j = abre(502);
    seleciona(*j, "GridPos", "Contraponto");
    filho(*j, "BBVai")->click();
    // The editor sits inside an MDI subwindow, and that is the widget to close, as a person would
    // from its frame.
    auto* sub = qobject_cast<QMdiSubWindow*>(j->parentWidget());
    ASSERT_NE(sub, nullptr);
    // The answer is set before the close because the question comes up while close() is running.
    messages->answer(QMessageBox::No);
    sub->close();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{u8("Os dados não foram salvos.\nDeseja continuar?")});
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(barra(), u8("00010"));
    messages->answer(QMessageBox::Yes);
    sub->close();
    settle();
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = 502")), 1);
}

TEST_F(HistoricoAlunoTest, ValidationDialogRequiresTheInstrumentAndAnActivity)
{
    // A stored validation of link 1's class, approved by an instrument.
    exec(u8("INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, TipoDiplomaLegal, "
            "IdentificacaoDocumento) VALUES ('PG00000001', 16, 'Ata 1')"));
    // Row 9 makes Mecânica part of the stored history with type 1, an approval, so it is no longer
    // offered in GridPos. The class inserted next, 1003 taken in link 1 in 202301, takes its place
    // there.
    exec(u8("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
            "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
            "NrSeqTurma, TipoInclusao, IndicadorFechado, NrSeqAlunoCursoPGOrigem, "
            "DiplomaLegalValidacao, CodTipoValidacao) VALUES (501, 2, 9, 202301, 1004, 'A', 1, "
            "'M', 'N', 1, 'PG00000001', 1)"));
    exec(u8("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, PeriodoLetivoValidade, "
            "CodAtividadeEnsino, CodTurma, NrSeqTurma, NrSeqAlunoCursoPG, TipoRelacao, "
            "Conceito) VALUES (501, 202301, 1003, 'A', 1, 1, 2, 'A')"));
    TFormHistoricoAluno* j = abre(501);

    // New: no instrument yet.
    dialogos->addScript([](QDialog& d) {
        // A new validation starts as an equivalence. BitBtn1 without an instrument is refused and
        // leaves the dialog open, which is why the script must go on to cancel with BitBtn2.
        EXPECT_TRUE(filho<QRadioButton>(d, "RadioEquivalencia")->isChecked());
        filho(d, "BitBtn1")->click();
        filho(d, "BitBtn2")->click();
    });
    seleciona(*j, "GridPos", "Acústica");
    filho(*j, "BBVai")->click();
    EXPECT_EQ(novasMensagens(), QStringList{u8("Diploma Legal deve ser preenchido!")});
    // The cancelled item stays where it was. The Acústica already in the history is a different
    // class, the one taken in link 2 in 202401, so this list has to be checked and not the other.
    EXPECT_EQ(atividades(j->Pos()), QStringList{u8("Acústica")});

    // Existing: an equivalence without activities.
    dialogos->addScript([](QDialog& d) {
        // Stored type 1 comes back as the approval button, with its instrument. Switching to
        // equivalence brings in the second rule, at least one activity, and row 9 has none.
        EXPECT_TRUE(filho<QRadioButton>(d, "RadioAproveitamento")->isChecked());
        EXPECT_EQ(filho<QLineEdit>(d, "ComboEdit1")->text(), u8("PG00000001"));
        filho(d, "RadioEquivalencia")->click();
        filho(d, "BitBtn1")->click();
        filho(d, "BitBtn2")->click();
    });
    abreValidacao(*j, "Mecânica");
    EXPECT_EQ(dialogos->pendingScripts(), 0);
    EXPECT_EQ(novasMensagens(), QStringList{u8("Deve ter no mínimo um atividade selecionada!")});
    // Cancelled: the stored validation is as it was.
    const auto& curso = j->Curso();
    // Looks the item up by its stored number, because the list's order is not assumed. Alterar
    // still false means that the cancelled dialog left nothing for a save to write.
    const auto it = std::find_if(curso.begin(), curso.end(),
                                 [](const auto& i) { return i.NrSeqHistoricoCurso == 9; });
    ASSERT_NE(it, curso.end());
    EXPECT_EQ(it->CodTipoValidacao, 1);
    EXPECT_FALSE(it->Alterar);
}

} // namespace

namespace {

// The observation typed and the stored rows moved back are written only
// while stored as read: another desk's change or delete is refused with the
// usual message, nothing of the save is written and the editor keeps what
// was typed and moved; this desk's own edit is saved.
TEST_F(HistoricoAlunoTest, TheObservationAndTheRowsMovedBackAreWrittenOnlyAsRead)
{
    // The null pointers choose the path of a case: digitada decides between typing and moving row
    // 3 back, outraMesa between a save that succeeds and one that is refused. With three stored
    // rows, linhas is 2 where row 3 ends up deleted, by this desk or by the other.
    const struct
    {
        const char* nome;
        const char* lida;      // the observation stored when read; none: no row
        const char* digitada;  // typed over it; none: a stored row moved back instead
        const char* outraMesa; // between the read and the save; none: this desk alone
        const char* fica;      // the observation stored after, "-" for none
        int linhas;            // the link's stored rows after
    } casos[] = {
        {"observation edited", "Antiga", "Nova", nullptr, "Nova", 3},
        {"observation edited, changed there", "Antiga", "Nova",
         "UPDATE OBSERVACAOHISTORICOALUNOPG SET Observacao = 'Dela'", "Dela", 3},
        {"observation edited, deleted there", "Antiga", "Nova",
         "DELETE FROM OBSERVACAOHISTORICOALUNOPG", "-", 3},
        {"observation cleared", "Antiga", "", nullptr, "-", 3},
        {"observation cleared, changed there", "Antiga", "",
         "UPDATE OBSERVACAOHISTORICOALUNOPG SET Observacao = 'Dela'", "Dela", 3},
        {"first observation", nullptr, "Nova", nullptr, "Nova", 3},
        {"first observation, one written there", nullptr, "Nova",
         "INSERT INTO OBSERVACAOHISTORICOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, Observacao) "
         "VALUES (501, 2, 'Dela')",
         "Dela", 3},
        {"row moved back", "Antiga", nullptr, nullptr, "Antiga", 2},
        {"row moved back, validated there", "Antiga", nullptr,
         "UPDATE HISTORICOCURSOALUNOPG SET CodTipoValidacao = 2 WHERE NrSeqHistoricoCurso = 3",
         "Antiga", 3},
        {"row moved back, deleted there", "Antiga", nullptr,
         "DELETE FROM HISTORICOCURSOALUNOPG WHERE NrSeqHistoricoCurso = 3", "Antiga", 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        observacaoELinha3(c.lida);
        TFormHistoricoAluno* j = abre(501);
        auto* memo = j->findChild<QPlainTextEdit*>(u8("Memo1"));
        EXPECT_EQ(memo->toPlainText(), QString::fromUtf8(c.lida ? c.lida : ""));
        if (c.digitada) {
            // The text is replaced with key strokes in the focused box, so the change reaches the
            // editor as a person's edit would.
            testsupport::foca(memo);
            memo->selectAll();
            QTest::keyClick(memo, Qt::Key_Delete);
            QTest::keyClicks(memo, QString::fromUtf8(c.digitada));
        } else {
            seleciona(*j, "GridCurso", "Acústica");
            filho(*j, "BBVolta")->click();
        }
        // The order is the point of the test: the editor has read its data in abre(), and the
        // other desk writes before the save. Run earlier, the change would simply be read and
        // nothing would be refused.
        if (c.outraMesa)
            exec(QString::fromUtf8(c.outraMesa));
        aciona("ActionSalvar");
        const QStringList caixas = novasMensagens();
        if (c.outraMesa) {
            // A refusal gives two boxes, first the reason and then the general one. The count is
            // asserted because first() and last() need a list that is not empty.
            ASSERT_EQ(caixas.size(), 2) << caixas.join(QLatin1Char('\n')).toStdString();
            // With an observation read, the save updates or deletes it and finds it changed. With
            // none read, it inserts one and meets the row that the other desk wrote first, so the
            // reason is a code already in use.
            EXPECT_TRUE(caixas.first().contains(
                c.lida ? u8("O registro foi alterado ou excluído por outro usuário")
                       : u8("Existe um registro que usa esse código!")))
                << caixas.first().toStdString();
            EXPECT_EQ(caixas.last(), u8("Dados não foram salvos!"));
            // The box still shows this desk's text: what was typed, or the text read when a row
            // was moved instead. Acústica is likewise in the list only in the cases that typed, so
            // the move back is not undone either.
            EXPECT_EQ(memo->toPlainText(), QString::fromUtf8(c.digitada ? c.digitada : c.lida));
            EXPECT_EQ(atividades(j->Curso()).contains(u8("Acústica")), c.digitada != nullptr);
        } else {
            EXPECT_EQ(caixas, QStringList());
        }
        EXPECT_EQ(observacaoGuardada(), QString::fromUtf8(c.fica));
        // Example: in "row moved back, validated there" the other desk sets a validation type on
        // row 3, the delete is refused and 3 rows remain. In "deleted there" the save is refused
        // as well, but the count is 2 because the other desk removed the row.
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = 501 AND "
                           "NrSeqAlunoCursoPG = 2")),
                  c.linhas);
        // Closes the window so that the next case reads the database afresh, and then empties the
        // message list, so that a box raised by the close is not counted in that case.
        j->parentWidget()->close();
        settle();
        novasMensagens();
    }
}

// An observation another program stored with CR LF line ends stays byte
// for byte when the history is saved or its transcript asked for, also one
// typed in and back; one typed is written as its box gives it.
TEST_F(HistoricoAlunoTest, TheObservationKeepsItsLineEndsUnlessTyped)
{
    // An opener that does nothing is enough: the transcript buttons save before calling it, and
    // that save is what is tested here.
    alunos::RegistraAberturaHistorico(
        {.Historico = [](const frame::Contexto&, QWidget*, const alunos::PedidoHistorico&) {}});
    struct Desfaz
    {
        ~Desfaz() { alunos::RegistraAberturaHistorico({}); }
    } desfaz;
    // QPlainTextEdit gives its text back with plain LF, so this value cannot come out of the box
    // as it went in. Writing the box's text without comparing would turn CR LF into LF in a
    // history that nobody edited.
    const QString guardada = u8("Linha 1\r\nLinha 2");
    const struct
    {
        const char* nome;
        const char* digitada; // at its end; none: left as shown
        int apagadas;         // of what was typed, with Backspace
        const char* botao;    // none: Salvar
        QString fica;
    } casos[] = {
        {"saved", nullptr, 0, nullptr, guardada},
        {"printed", nullptr, 0, "BitBtn1", guardada},
        {"previewed", nullptr, 0, "BVisualizar", guardada},
        {"typed in and back", " mais", 5, nullptr, guardada},
        {"typed", " mais", 0, nullptr, u8("Linha 1\nLinha 2 mais")},
        {"typed, then printed", " mais", 0, "BitBtn1", u8("Linha 1\nLinha 2 mais")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(u8("DELETE FROM OBSERVACAOHISTORICOALUNOPG"));
        // The text is bound as a parameter so that its CR and LF reach the column unchanged.
        db::exec(db,
                 u8("INSERT INTO OBSERVACAOHISTORICOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                    "Observacao) VALUES (501, 2, :T)"),
                 {{u8("T"), guardada}});
        TFormHistoricoAluno* j = abre(501);
        if (c.digitada) {
            auto* memo = j->findChild<QPlainTextEdit*>(u8("Memo1"));
            testsupport::foca(memo);
            // Ctrl+End goes to the end of the text; End alone would go to the end of the current
            // line.
            QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(memo, u8(c.digitada));
            for (int i = 0; i < c.apagadas; ++i)
                QTest::keyClick(memo, Qt::Key_Backspace);
        }
        // Both paths must store the same thing: the two transcript buttons save first, so an
        // unchanged observation has to survive them as it survives Salvar.
        if (c.botao)
            filho(*j, c.botao)->click();
        else
            aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(), QStringList());
        EXPECT_EQ(
            db::selectValue(db, u8("SELECT Observacao FROM OBSERVACAOHISTORICOALUNOPG")).toString(),
            c.fica);
        j->parentWidget()->close();
        settle();
        novasMensagens();
    }
}

// Row 9 (Mecânica, link 1's class validated in link 2) as another program
// stored its validation, with an instrument in Latin-1 or a date the editor
// cannot read: moved back it is deleted, validated again it is saved with
// this desk's date and the instrument left as it was stored, byte for byte;
// another desk's change of that value since, even one shown alike, is refused.
TEST_F(HistoricoAlunoTest, AValidationStoredInAnotherFormIsWrittenAsRead)
{
    // SQLite lets a column hold a value of another type and text with invalid bytes, which the
    // planted values need.
    if (testsupport::testEngine() != db::Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL stores only valid UTF-8 and typed dates";
    // The values are SQL expressions. The two instruments hold a byte that is not valid UTF-8 and
    // differ in that byte, so they may look equal once decoded; the other desk's change can then
    // be noticed only by comparing what is stored.
    const struct
    {
        const char* coluna;
        const char* plantado;  // as another program stored it
        const char* outraMesa; // another desk's value since
    } plantios[] = {
        {"DiplomaLegalValidacao", "CAST(X'5047C931' AS TEXT)", "CAST(X'5047C031' AS TEXT)"},
        {"DataValidacao", "'ontem'", "'hoje'"},
    };
    // The trace prints the number of the act: 0 moves the row back, 1 validates it again, 2 moves
    // it back after another desk's change. With two planted values this makes six passes.
    enum class Ato { Volta, Valida, VoltaSobreOutraMesa };
    const QString linha = u8("FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = 501 AND "
                             "NrSeqAlunoCursoPG = 2 AND NrSeqHistoricoCurso = 9");
    // The stored bytes and storage class of a column of the row, or of a value.
    const auto forma = [&](const QString& expressao, const QString& de) {
        return testsupport::storedForm(db, expressao, de);
    };
    for (const auto& p : plantios) {
        for (const Ato ato : {Ato::Volta, Ato::Valida, Ato::VoltaSobreOutraMesa}) {
            SCOPED_TRACE(std::string(p.coluna) + " " + std::to_string(static_cast<int>(ato)));
            const QString coluna = QString::fromLatin1(p.coluna);
            exec(u8("DELETE FROM HISTORICOCURSOALUNOPG WHERE NrSeqHistoricoCurso = 9"));
            // The row is first written with ordinary values and then one column is overwritten, so
            // a pass tests one odd value with the other column normal.
            exec(u8("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                    "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                    "NrSeqTurma, TipoInclusao, IndicadorFechado, NrSeqAlunoCursoPGOrigem, "
                    "DiplomaLegalValidacao, DataValidacao, CodTipoValidacao) VALUES (501, 2, 9, "
                    "202301, 1004, 'A', 1, 'M', 'N', 1, 'PG00000001', '2024-05-02', 1)"));
            exec(u8("UPDATE HISTORICOCURSOALUNOPG SET %1 = %2 WHERE NrSeqHistoricoCurso = 9")
                     .arg(coluna, QString::fromLatin1(p.plantado)));
            // Both expected forms are taken before the editor opens. instrumento comes from the
            // row as planted; fica comes from the bare expression, with no row to read, and gives
            // the form the column should hold at the end of the refused pass.
            const QString instrumento = forma(u8("DiplomaLegalValidacao"), linha);
            const QString fica = forma(
                QString::fromLatin1(ato == Ato::VoltaSobreOutraMesa ? p.outraMesa : p.plantado),
                QString());
            TFormHistoricoAluno* j = abre(501);
            novasMensagens();
            if (ato == Ato::Valida) {
                // Confirmed as it is: the validation's date is this save's.
                dialogos->addScript([](QDialog& d) {
                    // The row is already an approval, so the click changes no choice; confirming
                    // is what marks it to be written with a new date.
                    filho(d, "RadioAproveitamento")->click();
                    filho(d, "BitBtn1")->click();
                });
                abreValidacao(*j, "Mecânica");
                ASSERT_EQ(dialogos->pendingScripts(), 0);
            } else {
                seleciona(*j, "GridCurso", "Mecânica");
                filho(*j, "BBVolta")->click();
                // Runs after the move back and before the save, so the editor still holds the
                // planted value as the one it read and must compare it with the new one.
                if (ato == Ato::VoltaSobreOutraMesa)
                    exec(u8("UPDATE HISTORICOCURSOALUNOPG SET %1 = %2 WHERE "
                            "NrSeqHistoricoCurso = 9")
                             .arg(coluna, QString::fromLatin1(p.outraMesa)));
            }
            aciona("ActionSalvar");
            const QStringList caixas = novasMensagens();
            if (ato == Ato::VoltaSobreOutraMesa) {
                ASSERT_EQ(caixas.size(), 2) << caixas.join(QLatin1Char('\n')).toStdString();
                EXPECT_TRUE(
                    caixas.first().contains(u8("O registro foi alterado ou excluído por outro")))
                    << caixas.first().toStdString();
                // The refused delete leaves the row with the other desk's value, compared by
                // stored form because the two values may be shown alike.
                EXPECT_EQ(forma(coluna, linha), fica);
            } else {
                EXPECT_EQ(caixas, QStringList());
            }
            if (ato == Ato::Volta) {
                EXPECT_EQ(count(u8("SELECT COUNT(*) ") + linha), 0);
            } else if (ato == Ato::Valida) {
                // The save rewrites the row's validation but must not pass the instrument through
                // decoded text, which would replace its odd byte. The date does change: an
                // unreadable 'ontem' becomes the day on the database's clock.
                EXPECT_EQ(forma(u8("DiplomaLegalValidacao"), linha), instrumento);
                EXPECT_EQ(db::selectValue(db, u8("SELECT DataValidacao ") + linha).toDate(),
                          db::Clock::nowOn(db).date());
            }
            j->parentWidget()->close();
            settle();
            novasMensagens();
        }
    }
}

// Row 9's equivalence 7 as another program stored it, its period a fraction
// or a text: the validation changed to an approval deletes it, and one more
// equivalence added leaves it as it was stored, byte for byte; another desk's
// change of that period since, even to one read alike, is refused and stays.
TEST_F(HistoricoAlunoTest, AnEquivalenceStoredInAnotherFormIsKeptOrDeletedAsRead)
{
    if (testsupport::testEngine() != db::Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL stores only typed numbers";
    // The periods are SQL literals. 202401.5 and 202401.75 have the same whole part, so a check on
    // the period as an integer would miss the other desk's change; the text pair covers a value
    // that does not read as a number.
    const struct
    {
        const char* plantado;  // the period as another program stored it
        const char* outraMesa; // another desk's period since
    } plantios[] = {{"202401.5", "202401.75"}, {"'2024/1'", "'2024/2'"}};
    enum class Ato { Aproveitamento, AproveitamentoSobreOutraMesa, Acrescenta };
    const QString equivalencia =
        u8("FROM EQUIVALENCIAATIVIDADEENSINOPG WHERE NrSeqEquivalenciaAtivEnsinoPG = 7");
    const QString daLinha = u8("FROM EQUIVALENCIAATIVIDADEENSINOPG WHERE CodPessoa = 501 AND "
                               "NrSeqAlunoCursoPG = 2 AND NrSeqHistoricoCurso = 9");
    // The stored bytes and storage class of a column of the row, or of a value.
    const auto forma = [&](const QString& expressao, const QString& de) {
        return testsupport::storedForm(db, expressao, de);
    };
    // Stored once, outside the loops: linhaValidada() gives row 9 this instrument in each pass,
    // and no pass deletes it.
    exec(u8("INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, TipoDiplomaLegal, "
            "IdentificacaoDocumento) VALUES ('PG00000001', 16, 'Ata 1')"));
    for (const auto& p : plantios) {
        for (const Ato ato :
             {Ato::Aproveitamento, Ato::AproveitamentoSobreOutraMesa, Ato::Acrescenta}) {
            // A text period reads as none: the dialog keeps no equivalence so.
            if (ato == Ato::Acrescenta && p.plantado[0] == '\'')
                continue;
            SCOPED_TRACE(std::string(p.plantado) + " " + std::to_string(static_cast<int>(ato)));
            linhaValidada(QString::fromLatin1(p.plantado));
            // The form expected in equivalence 7 at the end: the other desk's value when its
            // change causes a refusal, otherwise the planted one. The approval pass does not use
            // it, because there the row is gone.
            const QString fica =
                forma(QString::fromLatin1(ato == Ato::AproveitamentoSobreOutraMesa ? p.outraMesa
                                                                                   : p.plantado),
                      QString());
            TFormHistoricoAluno* j = abre(501);
            novasMensagens();
            if (ato == Ato::Acrescenta)
                acrescentaEquivalencia();
            else
                validaComoAproveitamento();
            abreValidacao(*j, "Mecânica");
            ASSERT_EQ(dialogos->pendingScripts(), 0) << mensagens().join(u8("|")).toStdString();
            // Comes after the dialog has read and confirmed the equivalences. The dialog alone
            // writes nothing, so the conflict shows up at the save.
            if (ato == Ato::AproveitamentoSobreOutraMesa)
                exec(u8("UPDATE EQUIVALENCIAATIVIDADEENSINOPG SET PeriodoLetivoValidade = %1 "
                        "WHERE NrSeqEquivalenciaAtivEnsinoPG = 7")
                         .arg(QString::fromLatin1(p.outraMesa)));
            aciona("ActionSalvar");
            const QStringList caixas = novasMensagens();
            if (ato == Ato::AproveitamentoSobreOutraMesa) {
                ASSERT_EQ(caixas.size(), 2) << caixas.join(QLatin1Char('\n')).toStdString();
                EXPECT_TRUE(
                    caixas.first().contains(u8("O registro foi alterado ou excluído por outro")))
                    << caixas.first().toStdString();
            } else {
                EXPECT_EQ(caixas, QStringList());
            }
            // An approval has no equivalences, so the row's are deleted, including one whose
            // period the editor cannot read exactly.
            if (ato == Ato::Aproveitamento) {
                EXPECT_EQ(count(u8("SELECT COUNT(*) ") + daLinha), 0);
            } else {
                EXPECT_EQ(forma(u8("PeriodoLetivoValidade"), equivalencia), fica);
                // Two after one was added to equivalence 7, one after the refusal, which deletes
                // nothing. The form check just above makes sure that number 7 was left alone and
                // not rewritten as 202401.
                EXPECT_EQ(count(u8("SELECT COUNT(*) ") + daLinha), ato == Ato::Acrescenta ? 2 : 1);
            }
            if (ato == Ato::Acrescenta) {
                EXPECT_EQ(count(u8("SELECT COUNT(*) ") + daLinha +
                                u8(" AND CodAtividadeEnsino = 1001 AND "
                                   "PeriodoLetivoValidade = 202401")),
                          1);
            }
            j->parentWidget()->close();
            settle();
            novasMensagens();
        }
    }
}

// Row 9's equivalences, changed by another desk after the validation read
// them: the save is refused in words, the equivalences are read again, and
// the retry writes what the person chose over what is stored now.
TEST_F(HistoricoAlunoTest, AfterARefusalTheEquivalencesAreReadAgainAndARetrySaves)
{
    exec(u8("INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, TipoDiplomaLegal, "
            "IdentificacaoDocumento) VALUES ('PG00000001', 16, 'Ata 1')"));
    // "kind: activity/period ...".
    const auto gravado = [this] {
        const db::RowSet e = db::select(
            db, u8("SELECT CodAtividadeEnsino, PeriodoLetivoValidade FROM "
                   "EQUIVALENCIAATIVIDADEENSINOPG WHERE NrSeqHistoricoCurso = 9 ORDER BY "
                   "CodAtividadeEnsino"));
        QStringList l;
        for (int r = 0; r < e.size(); ++r)
            l << e.value(r, 0).toString() + u'/' + e.value(r, 1).toString();
        return db::selectValue(db, u8("SELECT CodTipoValidacao FROM HISTORICOCURSOALUNOPG "
                                      "WHERE NrSeqHistoricoCurso = 9"))
                   .toString() +
               u8(": ") + l.join(u' ');
    };
    // Three ways to be out of date: the equivalence read has another period, is gone, or has a new
    // one beside it. The last leaves number 7 untouched, so noticing it takes a look at the row's
    // whole set and not just at the rows read.
    const char* const outrasMesas[] = {
        "UPDATE EQUIVALENCIAATIVIDADEENSINOPG SET PeriodoLetivoValidade = 202301 WHERE "
        "NrSeqEquivalenciaAtivEnsinoPG = 7",
        "DELETE FROM EQUIVALENCIAATIVIDADEENSINOPG WHERE NrSeqEquivalenciaAtivEnsinoPG = 7",
        "INSERT INTO EQUIVALENCIAATIVIDADEENSINOPG (NrSeqEquivalenciaAtivEnsinoPG, CodPessoa, "
        "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, CodAtividadeEnsino, PeriodoLetivoValidade) "
        "VALUES (8, 501, 2, 9, 1003, 202401)",
    };
    // The expected end does not depend on what the other desk did. Where it added 1003 as number
    // 8, the retry removes it; where it deleted number 7, the retry stores 1002/202401 again.
    const struct
    {
        const char* nome;
        bool acrescenta; // else an approval
        const char* fica;
    } atos[] = {
        {"approval", false, "1: "},
        {"one more equivalence", true, "2: 1001/202401 1002/202401"},
    };
    for (const auto& ato : atos) {
        for (const char* outraMesa : outrasMesas) {
            SCOPED_TRACE(std::string(ato.nome) + " / " + outraMesa);
            // Resets row 9 to one equivalence, 1002 in 202401, and removes what the other desk or
            // the retry of the last pass added.
            linhaValidada(u8("202401"));
            TFormHistoricoAluno* j = abre(501);
            novasMensagens();
            if (ato.acrescenta)
                acrescentaEquivalencia();
            else
                validaComoAproveitamento();
            abreValidacao(*j, "Mecânica");
            ASSERT_EQ(dialogos->pendingScripts(), 0) << mensagens().join(u8("|")).toStdString();
            exec(u8(outraMesa));
            aciona("ActionSalvar");
            const QStringList recusa = novasMensagens();
            ASSERT_EQ(recusa.size(), 2) << recusa.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(
                recusa.first().contains(u8("O registro foi alterado ou excluído por outro")))
                << recusa.first().toStdString();
            // The retry is a second Salvar with no dialog reopened: the choice made before the
            // refusal must still be held and be checked against the values read again, or it would
            // be refused for the same reason.
            aciona("ActionSalvar");
            EXPECT_EQ(novasMensagens().join(u8("|")).toStdString(), "") << "the retry is saved";
            EXPECT_EQ(gravado().toStdString(), ato.fica);
            j->parentWidget()->close();
            settle();
            novasMensagens();
        }
    }
}

// The observation changed, deleted or first written by another desk after
// the editor read it: the save is refused, the observation is read again,
// and the retry (Salvar, or the transcript's buttons, which save first)
// saves the person's moves with the observation the person typed, or,
// none typed, the box shows the one stored now and it stays.
TEST_F(HistoricoAlunoTest, AfterARefusalTheObservationIsReadAgainAndARetrySaves)
{
    // The retry may go through the transcript buttons, which need an opener registered; this one
    // does nothing and leaves the save as the thing tested.
    alunos::RegistraAberturaHistorico(
        {.Historico = [](const frame::Contexto&, QWidget*, const alunos::PedidoHistorico&) {}});
    struct Desfaz
    {
        ~Desfaz() { alunos::RegistraAberturaHistorico({}); }
    } desfaz;
    const char* const mudada = "UPDATE OBSERVACAOHISTORICOALUNOPG SET Observacao = 'Dela'";
    const char* const apagada = "DELETE FROM OBSERVACAOHISTORICOALUNOPG";
    const char* const primeira = "INSERT INTO OBSERVACAOHISTORICOALUNOPG (CodPessoa, "
                                 "NrSeqAlunoCursoPG, Observacao) VALUES (501, 2, 'Dela')";
    // The typed cases show and store "Nova", whatever happened on the other desk. The untouched
    // ones take on what is stored: 'Dela' after a change, and no row, "-", after a delete.
    const struct
    {
        const char* nome;
        const char* lida;      // the observation stored when read; none: no row
        const char* digitada;  // typed over it; none: left as shown
        const char* outraMesa; // between the read and the save
        const char* botao;     // of the retry; none: Salvar
        const char* mostra;    // the box after the refusal
        const char* fica;      // the observation stored after the retry, "-" for none
    } casos[] = {
        {"typed, changed there", "Antiga", "Nova", mudada, nullptr, "Nova", "Nova"},
        {"left, changed there", "Antiga", nullptr, mudada, nullptr, "Dela", "Dela"},
        {"left, changed there, printed", "Antiga", nullptr, mudada, "BitBtn1", "Dela", "Dela"},
        {"typed, changed there, previewed", "Antiga", "Nova", mudada, "BVisualizar", "Nova",
         "Nova"},
        {"typed, deleted there", "Antiga", "Nova", apagada, nullptr, "Nova", "Nova"},
        {"left, deleted there", "Antiga", nullptr, apagada, nullptr, "", "-"},
        {"first typed, one written there", nullptr, "Nova", primeira, nullptr, "Nova", "Nova"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        observacaoELinha3(c.lida);
        TFormHistoricoAluno* j = abre(501);
        novasMensagens();
        auto* memo = j->findChild<QPlainTextEdit*>(u8("Memo1"));
        // Row 3 is moved back in all cases, so there is something to save where nothing was typed,
        // and the test can see that the move outlives the refusal.
        seleciona(*j, "GridCurso", "Acústica");
        filho(*j, "BBVolta")->click();
        if (c.digitada) {
            testsupport::foca(memo);
            memo->selectAll();
            QTest::keyClick(memo, Qt::Key_Delete);
            QTest::keyClicks(memo, QString::fromUtf8(c.digitada));
        }
        exec(QString::fromUtf8(c.outraMesa));
        aciona("ActionSalvar");
        const QStringList recusa = novasMensagens();
        // Two boxes are expected in the untouched cases as well: an observation changed elsewhere
        // stops the save even when this desk did not type in it.
        ASSERT_EQ(recusa.size(), 2) << recusa.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(recusa.last(), u8("Dados não foram salvos!"));
        // Checked between the two saves. The box has already been refreshed by the refusal, so the
        // person sees the other desk's text before trying again.
        EXPECT_EQ(memo->toPlainText().toStdString(), c.mostra);
        if (c.botao)
            filho(*j, c.botao)->click();
        else
            aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens().join(u8("|")).toStdString(), "") << "the retry is saved";
        EXPECT_EQ(observacaoGuardada().toStdString(), c.fica);
        // Acústica is out of the list and of the table: three rows less row 3 leave 2. The move
        // was written by the retry without being made again.
        EXPECT_FALSE(atividades(j->Curso()).contains(u8("Acústica")));
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = 501 AND "
                           "NrSeqAlunoCursoPG = 2")),
                  2);
        // As in the loops above, the window is closed for a fresh read and the boxes are drained
        // before the next case counts its own.
        j->parentWidget()->close();
        settle();
        novasMensagens();
    }
}

} // namespace
