/*
 * Tests the activities tab of the student window by driving its widgets and actions like a user
 * and then reading the tables with plain SQL. The fixture seeds people, links and a course; each
 * test adds its activity rows, opens the window with abre(), picks a kind's tab with tipo(), and
 * checks messages, action bar and stored rows. Rows go in before abre(), so that the window finds
 * them when it opens. An activity is spread over a common row, a history row and a row in its
 * kind's table, and many checks are that these are written or removed together. A second fixture,
 * built on the first, covers the long-text window opened from a project's description.
 */
#include "alunos/formpessoa.h"
#include "alunos/frameatividades.h"
#include "alunos/janelas.h"
#include "frame/atividadeensinosumula.h"
#include "frame/direitos.h"
#include "platform/db/dialect.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "tests/alunos/janelaaluno.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace {

using alunos::TFormPessoa;

using alunostest::u8;

// Filter for one activity of Ana's link 2. It carries its own %1, so it is filled by its own arg()
// before being joined to a statement; an arg() on the joined text would also replace this marker.
const QString kAtividade = QStringLiteral("CodPessoa = 501 AND NrSeqAlunoCursoPG = 2 AND "
                                          "NrSeqAcompanhaAtividade = %1");

// Ana (501) has two links: 1 in course 200 (left) and 2 in course 100, the
// one her window shows; Bruno (502) one link and no history yet.
class AtividadesTest : public alunostest::JanelaAlunoTest
{
protected:
    // Adds to what the base fixture provides: course 200, a recital type, three people, their
    // links and the student rows. No activity or history is created here, so a test may count
    // whole tables when it adds none itself.
    void SetUp() override
    {
        JanelaAlunoTest::SetUp();
        using namespace testsupport;
        insere(db,
               Curso{.codigo = 200, .nome = u8("Física"), .programa = 1, .nivel = 2, .orgao = 10});
        exec(u8("INSERT INTO TIPORECITAL (CodTipoRecital, DenominacaoTipoRecital) "
                "VALUES (1, 'Solo')"));
        // Only the first element spells out std::pair; it fixes the list's element type, and the
        // plain braces after it convert to that type. Carla (503) gets no link, as she is only the
        // examiner in bancaCompleta().
        for (const auto& [codigo, nome] :
             {std::pair{501, "ANA ALUNA"}, {502, "BRUNO ALUNO"}, {503, "CARLA DOCENTE"}})
            db::exec(db,
                     u8("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta) VALUES "
                        "(:C, :N, :N)"),
                     {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), u8(nome)}});
        exec(u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
                "CodTipoAluno) VALUES (501, 1, 200, '2019-03-01', 1), "
                "(501, 2, 100, '2023-03-01', 1), (502, 1, 100, '2024-03-01', 1)"));
        exec(u8("INSERT INTO ALUNO (CodPessoa) VALUES (501), (502)"));
    }

    // An activity of Ana's link (or another) with its kind's row.
    void atividade(int nr, const char* tabela, const char* titulo, int vinculo = 2)
    {
        // Writes the common row first and the kind's row second, both under the same three-part
        // key. The start date is fixed at 2024-05-02 and the end is left null, which later queries
        // must allow for.
        const db::Params p{{QStringLiteral("V"), vinculo},
                           {QStringLiteral("A"), nr},
                           {QStringLiteral("T"), u8(titulo)}};
        db::exec(db,
                 u8("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, "
                    "NrSeqAcompanhaAtividade, DataInicio, Titulo) VALUES "
                    "(501, :V, :A, '2024-05-02', :T)"),
                 p);
        QString colunas = QStringLiteral("CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade");
        QString valores = QStringLiteral("501, :V, :A");
        // A publication has a sequence number of its own besides the activity's, so its row needs
        // one more column. The other kinds used here do with the shared key.
        if (QByteArray(tabela) == "PUBLICACAO") {
            colunas += QStringLiteral(", NrSeqPublicacao");
            valores += QStringLiteral(", 1");
        }
        db::exec(db,
                 QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(QLatin1String(tabela), colunas, valores),
                 {{QStringLiteral("V"), vinculo}, {QStringLiteral("A"), nr}});
    }

    // Adds a history row for Ana. Here nr is the number of the history row itself, while
    // atividadeDoHistorico is the activity it belongs to: historico(2, 2, 3) is row 2, for
    // activity 3 of link 2.
    void historico(int vinculo, int nr, int atividadeDoHistorico)
    {
        db::exec(db,
                 u8("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                    "NrSeqHistoricoCurso, NrSeqAcompanhaAtividade) VALUES (501, :V, :N, :A)"),
                 {{QStringLiteral("V"), vinculo},
                  {QStringLiteral("N"), nr},
                  {QStringLiteral("A"), atividadeDoHistorico}});
    }

    // A committee of the activity with an examiner, a legal instrument and
    // a research line linked to the activity.
    void bancaCompleta(int nr)
    {
        const db::Params p{{QStringLiteral("A"), nr}};
        db::exec(db,
                 u8("INSERT INTO BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                    "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, TipoBanca) VALUES "
                    "(501, 2, :A, 1, 'F')"),
                 p);
        db::exec(db,
                 u8("INSERT INTO EXAMINADORBANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                    "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, NrSeqExaminadorBancaCursoPG, "
                    "CodPessoaExaminadorQorva) VALUES (501, 2, :A, 1, 1, 503)"),
                 p);
        db::exec(db,
                 u8("INSERT INTO DIPLOMALEGALBANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                    "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, NrSeqDiplomaLegalBancaCursoPG, "
                    "DiplomaLegal) VALUES (501, 2, :A, 1, 1, 'PG16-1')"),
                 p);
        db::exec(db,
                 u8("INSERT INTO LINHAPROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                    "NrSeqAcompanhaAtividade, CodLinha) VALUES (501, 2, :A, 77)"),
                 p);
    }

    // What an activity of Ana's link 2 has in each table.
    QString linhas(int nr)
    {
        // The result is one count per table, in the order of this list, joined by spaces. An
        // individual work with history and full committee gives "1 1 0 1 1 1 1 1", the 0 being
        // PUBLICACAO; a deleted activity gives eight zeros.
        QStringList n;
        for (const char* tabela :
             {"HISTORICOCURSOALUNOPG", "TRABALHOINDIVIDUALPG", "PUBLICACAO", "BANCACURSOPG",
              "EXAMINADORBANCACURSOPG", "DIPLOMALEGALBANCACURSOPG", "LINHAPROJETOALUNOPG",
              "ACOMPANHAATIVIDADEENSINOPG"})
            n << QString::number(
                count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ").arg(QLatin1String(tabela)) +
                      kAtividade.arg(nr)));
        return n.join(QLatin1Char(' '));
    }

    // The activities tab of the open student, on the kind's tab.
    void tipo(const char* pagina)
    {
        // The outer tab is selected before the inner one, so that the kind's page is really on
        // show when the actions run against it.
        janela()->PageControlAluno()->setCurrentIndex(TFormPessoa::AbaAtividades);
        controle<QTabWidget>("PageControlAtividade")->setCurrentWidget(controle<QWidget>(pagina));
        settle();
    }

    // Searches for the long-text window anywhere below the main window. Gives null when none is
    // open, which the closing test uses as its check.
    frame::TFAtividadeEnsinoSumula* sumula() const
    {
        return principal->findChild<frame::TFAtividadeEnsinoSumula*>();
    }
};

// The link's activities are numbered together, whatever their kind; the
// history row is numbered over all the student's links.
TEST_F(AtividadesTest, NewActivityTakesTheLinksGreatestNumberOfAnyKindPlusOne)
{
    // Link 2 holds activities 1 and 3 of different kinds, so the next number must be 4. Counting
    // only publications would give 1, and taking in link 1, which has a 9, would give 10.
    atividade(1, "PROJETOALUNOPG", "Projeto");
    atividade(3, "TRABALHOINDIVIDUALPG", "Trabalho");
    atividade(9, "TRABALHOINDIVIDUALPG", "Outro curso", 1);
    // The greatest history number, 4, sits on the other link on purpose: the new row must get 5,
    // whereas numbering within link 2 would give 3.
    historico(1, 4, 9);
    historico(2, 2, 1);
    abre(501, "ANA");
    tipo("pg0179");
    aciona("ActionNovo");
    digita(controle("EditTituloPublicacao"), u8("Artigo"));
    digita(controle("EditDataPublicacao"), QStringLiteral("10/05/2025"));
    digita(controle("EditLocalPublicacao"), u8("Revista"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    const db::RowSet comum = db::select(
        db, u8("SELECT Titulo, DataInicio, DataFim FROM ACOMPANHAATIVIDADEENSINOPG WHERE ") +
                kAtividade.arg(4));
    ASSERT_EQ(comum.size(), 1);
    EXPECT_EQ(comum.value(0, QStringLiteral("Titulo")).toString(), u8("Artigo"));
    // The date typed for the publication stays out of the common row: both of its dates are null
    // after the save.
    EXPECT_TRUE(comum.value(0, QStringLiteral("DataInicio")).isNull());
    EXPECT_TRUE(comum.value(0, QStringLiteral("DataFim")).isNull());
    EXPECT_EQ(count(u8("SELECT NrSeqPublicacao FROM PUBLICACAO WHERE ") + kAtividade.arg(4)), 1);
    // count() serves here to read a single number, not to count: it returns the history number
    // given to activity 4, which is 4 + 1 = 5.
    EXPECT_EQ(count(u8("SELECT NrSeqHistoricoCurso FROM HISTORICOCURSOALUNOPG WHERE ") +
                    kAtividade.arg(4)),
              5);
    // The save must leave the user on the tab where the activity was typed, and the window back in
    // browsing.
    EXPECT_EQ(controle<QTabWidget>("PageControlAtividade")->currentWidget()->objectName(),
              QStringLiteral("pg0179"));
    EXPECT_EQ(janela()->Estado(), frame::EstadoForm::Navegando);
}

// The edge of the numbering rule: Bruno has neither activities nor history, so there is no
// greatest number to add one to, and both counters must start at 1.
TEST_F(AtividadesTest, StudentWithoutHistoryGetsHistoryRowOne)
{
    abre(502, "BRUNO");
    tipo("pg0103");
    aciona("ActionNovo");
    digita(controle("EditTituloTrabalho"), u8("Ensaio"));
    digita(controle("EditInicioTrabalho"), QStringLiteral("01/04/2026"));
    digita(controle("EditFimTrabalho"), QStringLiteral("30/04/2026"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // The filter is on the person alone, so the size check below also shows that no second history
    // row was written under another link or number.
    const db::RowSet h = db::select(
        db, u8("SELECT NrSeqAlunoCursoPG, NrSeqHistoricoCurso, NrSeqAcompanhaAtividade, "
               "TipoInclusao, IndicadorFechado, NrSeqAlunoCursoPGOrigem, UsuarioUltimaAtu "
               "FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = 502"));
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h.value(0, QStringLiteral("NrSeqHistoricoCurso")).toInt(), 1);
    EXPECT_EQ(h.value(0, QStringLiteral("NrSeqAcompanhaAtividade")).toInt(), 1);
    EXPECT_EQ(h.value(0, QStringLiteral("TipoInclusao")).toString(), QStringLiteral("A"));
    EXPECT_EQ(h.value(0, QStringLiteral("IndicadorFechado")).toString(), QStringLiteral("N"));
    // The origin link equals the row's own link, 1. The user column holds 501 although the student
    // is 502, so it cannot have been filled from the student's code.
    EXPECT_EQ(h.value(0, QStringLiteral("NrSeqAlunoCursoPGOrigem")).toInt(), 1);
    EXPECT_EQ(h.value(0, QStringLiteral("UsuarioUltimaAtu")).toInt(), 501);
    const db::RowSet comum = db::select(
        db, u8("SELECT Titulo, DataInicio, DataFim FROM ACOMPANHAATIVIDADEENSINOPG "
               "WHERE CodPessoa = 502 AND NrSeqAlunoCursoPG = 1 AND NrSeqAcompanhaAtividade = 1"));
    ASSERT_EQ(comum.size(), 1);
    EXPECT_EQ(comum.value(0, QStringLiteral("Titulo")).toString(), u8("Ensaio"));
    // The boxes take day before month: "01/04/2026" must be stored as 1 April, not 4 January.
    EXPECT_EQ(comum.dateTime(0, QStringLiteral("DataInicio")).date(), QDate(2026, 4, 1));
    EXPECT_EQ(comum.dateTime(0, QStringLiteral("DataFim")).date(), QDate(2026, 4, 30));
}

// A recital needs its type: the kind's insert fails after the common and
// history rows were written, and the save leaves neither.
TEST_F(AtividadesTest, FailedInsertOfTheKindLeavesNoCommonOrHistoryRow)
{
    abre(501, "ANA");
    tipo("pg0180");
    aciona("ActionNovo");
    // Title and date are filled in but the recital's type is left out, which is what makes the
    // last of the three inserts fail.
    digita(controle("EditTituloRecital"), u8("Sonatas"));
    digita(controle("EditDataRecital"), QStringLiteral("20/05/2026"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens().size(), 1);
    // The counts have no filter, which works because neither SetUp nor this test inserted
    // activities; one leftover row of the failed save would show as 1.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ACOMPANHAATIVIDADEENSINOPG")), 0);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG")), 0);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM RECITAL")), 0);
    // Ends the unsaved edit, so that the window is not torn down with data still being typed.
    aciona("ActionCancelar");
}

// Deleting an individual work takes its committee with it; a failure on the
// way (here an enrolment row still on the activity) leaves everything.
TEST_F(AtividadesTest, DeletingAnIndividualWorkRemovesItsCommitteeAndLinks)
{
    // Inserted once, outside the loop, because the clean-up at the end of each pass does not touch
    // LINHAPESQUISA.
    exec(u8("INSERT INTO LINHAPESQUISA (CodLinha, SitLinhaPesquisa, IndicadorVinculoLinha) "
            "VALUES (77, 1, 'S')"));
    // The same data is built twice: first with a row that blocks the deletion, then without it.
    // The failing pass comes first and must leave its rows complete.
    for (const bool falha : {true, false}) {
        SCOPED_TRACE(falha ? "failing" : "whole");
        // Activity 1, a project with its own history row, is the bystander: both passes check
        // below that the deletion of activity 3 did not reach it.
        atividade(1, "PROJETOALUNOPG", "Projeto");
        historico(2, 1, 1);
        atividade(3, "TRABALHOINDIVIDUALPG", "Trabalho");
        historico(2, 2, 3);
        bancaCompleta(3);
        if (falha)
            exec(u8("INSERT INTO HISTORICOPROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                    "NrSeqAcompanhaAtividade, NrSeqHistoricoProjeto) VALUES (501, 2, 3, 1)"));
        abre(501, "ANA");
        tipo("pg0103");
        // Drops the messages gathered so far, so that the comparisons below see only those of the
        // deletion.
        novasMensagens();
        // The answer has to be set before the action runs, because the confirmation is asked while
        // aciona() is still working.
        messages->answer(QMessageBox::Yes);
        aciona("ActionExcluir");
        if (falha) {
            // Everything bancaCompleta() and historico() wrote is still there, although the rows
            // that depend on the activity have to go before the activity itself: a partial
            // deletion would show a 0 where a 1 stands.
            EXPECT_EQ(linhas(3), QStringLiteral("1 1 0 1 1 1 1 1"));
            EXPECT_TRUE(novasMensagens().contains(u8("Não foi possível excluir o registro.")));
            // The enrolment row is removed here because it is not in the clean-up list below,
            // where it would block the deletion of activity 3 again.
            exec(u8("DELETE FROM HISTORICOPROJETOALUNOPG"));
        } else {
            EXPECT_EQ(linhas(3), QStringLiteral("0 0 0 0 0 0 0 0"));
            // A complete deletion shows the confirmation and nothing else, so the whole list is
            // compared; the failing pass only looks for its error among the messages.
            EXPECT_EQ(novasMensagens(), QStringList{u8("Confirma Exclusão?")});
        }
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM PROJETOALUNOPG WHERE ") + kAtividade.arg(1)), 1);
        EXPECT_EQ(
            count(u8("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG WHERE ") + kAtividade.arg(1)), 1);
        // The window is closed before its rows are removed, so that the next pass opens a new one
        // on newly inserted data.
        janela()->parentWidget()->close();
        settle();
        // The order is from dependent rows to the rows they depend on: committee members before
        // the committee, and the common activity row last.
        for (const char* tabela :
             {"EXAMINADORBANCACURSOPG", "DIPLOMALEGALBANCACURSOPG", "LINHAPROJETOALUNOPG",
              "BANCACURSOPG", "HISTORICOCURSOALUNOPG", "TRABALHOINDIVIDUALPG", "PROJETOALUNOPG",
              "ACOMPANHAATIVIDADEENSINOPG"})
            exec(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
    }
}

// Both activities belong to link 2 and each has a history row, so a deletion filtered by link
// alone would damage the individual work. The publication is activity 4, the individual work
// activity 3 with a full committee.
TEST_F(AtividadesTest, DeletingAPublicationRemovesOnlyItsOwnRows)
{
    exec(u8("INSERT INTO LINHAPESQUISA (CodLinha, SitLinhaPesquisa, IndicadorVinculoLinha) "
            "VALUES (77, 1, 'S')"));
    atividade(3, "TRABALHOINDIVIDUALPG", "Trabalho");
    historico(2, 1, 3);
    bancaCompleta(3);
    atividade(4, "PUBLICACAO", "Artigo");
    historico(2, 2, 4);
    abre(501, "ANA");
    tipo("pg0179");
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(linhas(4), QStringLiteral("0 0 0 0 0 0 0 0"));
    // The same counts as before the deletion: the work keeps its history, committee, examiner,
    // legal instrument and research line.
    EXPECT_EQ(linhas(3), QStringLiteral("1 1 0 1 1 1 1 1"));
    // Nothing left to alter or delete on the tab.
    EXPECT_EQ(barra(), QStringLiteral("10000"));
}

// "Visualiza Matrícula" only for a project enrolled in the thesis.
TEST_F(AtividadesTest, EnrolmentButtonFollowsTheProjectsEnrolments)
{
    // The enrolment row is the only difference between the passes. The window is closed and
    // reopened in between, so each pass tests the state the button gets on opening.
    for (const bool matriculado : {false, true}) {
        SCOPED_TRACE(matriculado ? "enrolled" : "not enrolled");
        atividade(1, "PROJETOALUNOPG", "Projeto");
        if (matriculado)
            exec(u8("INSERT INTO HISTORICOPROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                    "NrSeqAcompanhaAtividade, NrSeqHistoricoProjeto) VALUES (501, 2, 1, 1)"));
        abre(501, "ANA");
        tipo("pg0106");
        EXPECT_EQ(controle<QPushButton>("BotaoVisualizaMatricula")->isEnabled(), matriculado);
        janela()->parentWidget()->close();
        settle();
        // The enrolment goes first because it refers to the project's activity, and the common row
        // goes last.
        for (const char* tabela :
             {"HISTORICOPROJETOALUNOPG", "PROJETOALUNOPG", "ACOMPANHAATIVIDADEENSINOPG"})
            exec(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
    }
}

// Switching kind in the middle of an edit is refused with a message, and the tab control must be
// back on the page being edited. The switch is made by code, so the refusal cannot depend on a
// mouse click on the tab.
TEST_F(AtividadesTest, KindTabStaysWhileAnActivityIsTyped)
{
    abre(501, "ANA");
    tipo("pg0103");
    aciona("ActionNovo");
    novasMensagens();
    auto* abas = controle<QTabWidget>("PageControlAtividade");
    abas->setCurrentWidget(controle<QWidget>("pg0104"));
    EXPECT_EQ(novasMensagens(), QStringList{u8("Não é possível trocar de aba em modo de edição!")});
    EXPECT_EQ(abas->currentWidget()->objectName(), QStringLiteral("pg0103"));
    aciona("ActionCancelar");
    // Ana has no activity in this test, so after the cancel the bar is the same as for an emptied
    // tab.
    EXPECT_EQ(barra(), QStringLiteral("10000"));
}

// An edit of an individual work's own columns leaves its common row as
// stored, also what the list could not show as stored: an end the reader
// does not decode (another program's text on SQLite, infinity on
// PostgreSQL) and, on SQLite, a title in Latin-1 bytes. Another desk's
// change of the common row since the read is refused.
TEST_F(AtividadesTest, AnEditLeavesWhatTheListCouldNotShowAsStored)
{
    const bool sqlite = testsupport::testEngine() == db::Engine::Sqlite;
    atividade(3, "TRABALHOINDIVIDUALPG", "Ensaio");
    // In SQLite, casting a blob to TEXT keeps the bytes as they are, so the title is stored
    // without passing through any conversion. On PostgreSQL only the end date is changed, to a
    // value its date-time type accepts but a calendar date cannot express.
    exec(sqlite ? u8("UPDATE ACOMPANHAATIVIDADEENSINOPG SET DataFim = '30/06/2024', Titulo = "
                     "CAST(X'456E7361696F20E0207072657373E3' AS TEXT) WHERE "
                     "NrSeqAcompanhaAtividade = 3")
                : u8("UPDATE ACOMPANHAATIVIDADEENSINOPG SET DataFim = 'infinity' WHERE "
                     "NrSeqAcompanhaAtividade = 3"));
    // Reads the row in a form that does not depend on the reader under test: the database itself
    // turns the date into text and, on SQLite, the title into hex. DataInicio is left out, so the
    // other desk's change of it below does not alter this value.
    const QString comum =
        sqlite ? u8("SELECT typeof(DataFim) || ' ' || DataFim || ' ' || hex(CAST(Titulo AS "
                    "BLOB)) FROM ACOMPANHAATIVIDADEENSINOPG WHERE ") +
                     kAtividade.arg(3)
               : u8("SELECT CAST(DataFim AS VARCHAR(20)) || ' ' || Titulo FROM "
                    "ACOMPANHAATIVIDADEENSINOPG WHERE ") +
                     kAtividade.arg(3);
    const QString antes = db::selectValue(db, comum).toString();
    // Confirms that the unusual values really were stored; otherwise the later comparison with
    // antes could pass on ordinary data.
    EXPECT_EQ(antes, sqlite ? u8("text 30/06/2024 456E7361696F20E0207072657373E3")
                            : u8("infinity Ensaio"));
    const auto credito = [this] {
        return db::selectValue(db, u8("SELECT CAST(Credito AS INTEGER) FROM "
                                      "TRABALHOINDIVIDUALPG WHERE ") +
                                       kAtividade.arg(3))
            .toInt();
    };
    abre(501, "ANA");
    tipo("pg0103");
    // Two edits of the credits in the same window. The first saves 3; in the second, 4 is typed,
    // but the common row changes underneath before the save.
    for (const bool outraMesa : {false, true}) {
        SCOPED_TRACE(outraMesa ? "another desk" : "this desk alone");
        aciona("ActionAlterar");
        digita(controle("EditCreditoTrabalho"),
               outraMesa ? QStringLiteral("4") : QStringLiteral("3"));
        // Must come after "Alterar" and before the save, so that the row differs from what the
        // window had read.
        if (outraMesa)
            exec(u8("UPDATE ACOMPANHAATIVIDADEENSINOPG SET DataInicio = '2024-05-03' WHERE ") +
                 kAtividade.arg(3));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(),
                  outraMesa ? QStringList{u8("O registro foi alterado ou excluído por outro "
                                             "usuário; nenhuma linha foi afetada pela "
                                             "alteração.")}
                            : QStringList());
        // 3 is right in both passes: written by the first, and still there after the second
        // because the refused save must not store its 4.
        EXPECT_EQ(credito(), 3);
        EXPECT_EQ(db::selectValue(db, comum).toString(), antes);
        // A refused save leaves typed data behind, so the edit is ended here.
        if (outraMesa)
            aciona("ActionCancelar");
    }
}

// A box of the common row the person leaves as the list shows it stays as
// stored byte for byte while another box of the same save changes (the
// list's dates are days over date-time columns; a title in bytes it cannot
// decode shows U+FFFD);
// another desk's change since the read is refused; the person's own change
// of that box is written, a date as that day.
TEST_F(AtividadesTest, ABoxOfTheCommonRowLeftAsShownStaysAsStored)
{
    const bool sqlite = testsupport::testEngine() == db::Engine::Sqlite;
    // Each case names a value as stored, the box that shows it, what is typed into that box at the
    // end and the value then expected in the column. The first text is pasted into the SET clause
    // of an UPDATE, so it must be valid SQL.
    const struct
    {
        const char* nome;
        // The case applies to SQLite alone. Its activity is still created on the other engine, so
        // that the numbers match the cases in both loops.
        bool soSqlite;
        const char* guardado; // the common row as another program stored it
        const char* caixa;
        const char* digitado;
        const char* coluna;
        // A QDateTime at midnight for the date columns and a string for the title; the type held
        // here decides how the final comparison is made.
        QVariant escrito; // the person's change as written
    } casos[] = {
        {"a start with a time of day", false, "DataInicio = '2024-05-02 14:30:00'",
         "EditInicioTrabalho", "03/05/2024", "DataInicio",
         QDateTime(QDate(2024, 5, 3), QTime(0, 0))},
        {"an end with a time of day", false, "DataFim = '2024-06-30 09:15:00'", "EditFimTrabalho",
         "01/07/2024", "DataFim", QDateTime(QDate(2024, 7, 1), QTime(0, 0))},
        {"a title in Latin-1 bytes", true,
         "Titulo = CAST(X'456E7361696F20E0207072657373E3' AS TEXT)", "EditTituloTrabalho",
         "Ensaio novo", "Titulo", u8("Ensaio novo")},
    };
    // The common row's columns as stored: SQLite's storage class and bytes.
    const auto comum = [&](int nr) {
        // The coalesce around DataFim is needed because joining a null with || makes the whole
        // text null, and two of the cases leave the end date empty. The brackets make spaces at
        // the ends of the title visible.
        return db::selectValue(
                   db, (sqlite ? u8("SELECT typeof(DataInicio) || ' ' || DataInicio || ' ' || "
                                    "typeof(DataFim) || ' ' || coalesce(DataFim, '') || ' ' || "
                                    "typeof(Titulo) || ' ' || hex(CAST(Titulo AS BLOB))")
                               : u8("SELECT CAST(DataInicio AS VARCHAR(30)) || ' ' || "
                                    "coalesce(CAST(DataFim AS VARCHAR(30)), '') || ' ' || "
                                    "'[' || Titulo || ']'")) +
                           u8(" FROM ACOMPANHAATIVIDADEENSINOPG WHERE ") + kAtividade.arg(nr))
            .toString();
    };
    // Incremented before use, so the three cases become activities 3, 4 and 5. The second loop
    // starts from 2 again and increments before any skip, to pair the same numbers with the same
    // cases.
    int nr = 2;
    for (const auto& c : casos) {
        atividade(++nr, "TRABALHOINDIVIDUALPG", "Ensaio");
        if (!c.soSqlite || sqlite)
            exec(u8("UPDATE ACOMPANHAATIVIDADEENSINOPG SET ") + QLatin1String(c.guardado) +
                 u8(" WHERE ") + kAtividade.arg(nr));
    }
    abre(501, "ANA");
    tipo("pg0103");
    auto* grade = controle<ui::DBGrid>("DBGridTrabalho");
    db::DataSet& lista = *grade->dataSource()->dataSet();
    nr = 2;
    for (const auto& c : casos) {
        ++nr;
        if (c.soSqlite && !sqlite)
            continue;
        SCOPED_TRACE(c.nome);
        const auto escolhe = [&] {
            // Positions the list on the activity, then clicks the matching grid row as a person
            // would. recNo() counts from 1 and model rows from 0, hence the - 1: record 3 is row
            // 2.
            ASSERT_TRUE(lista.locate(QStringLiteral("NrSeqAcompanhaAtividade"), nr));
            QTest::mouseClick(
                grade->viewport(), Qt::LeftButton, {},
                grade->visualRect(grade->model()->index(lista.recNo() - 1, 0)).center());
            settle();
        };
        escolhe();
        // Taken before the edit, as the reference for the comparison after the save.
        const QString comoGuardado = comum(nr);
        // Left as shown while the credits change.
        aciona("ActionAlterar");
        digita(controle("EditCreditoTrabalho"), QStringLiteral("4"));
        aciona("ActionSalvar");
        // Joined into one std::string so that a failure prints the message text itself.
        EXPECT_EQ(novasMensagens().join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_EQ(comum(nr), comoGuardado) << "stays byte for byte";
        // Another desk's change since the read is refused.
        aciona("ActionAlterar");
        digita(controle("EditCreditoTrabalho"), QStringLiteral("5"));
        exec(u8("UPDATE ACOMPANHAATIVIDADEENSINOPG SET DataInicio = '2024-05-04' WHERE ") +
             kAtividade.arg(nr));
        // Read after the other desk's update and before the save: the refused save must leave
        // exactly this, not the state from before the update.
        const QString daOutraMesa = comum(nr);
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens(),
                  QStringList{u8("O registro foi alterado ou excluído por outro usuário; "
                                 "nenhuma linha foi afetada pela alteração.")});
        aciona("ActionCancelar");
        EXPECT_EQ(comum(nr), daOutraMesa);
        // The row is chosen again after the cancel, so that the last edit is made on this case's
        // activity.
        escolhe();
        // The person's own change of the box is written, as converted.
        aciona("ActionAlterar");
        digita(controle(c.caixa), u8(c.digitado));
        aciona("ActionSalvar");
        EXPECT_EQ(novasMensagens().join(QLatin1Char('\n')).toStdString(), "");
        // The column name fills the %1 of the first part only; the filter gets its number
        // separately.
        const QVariant escrito = db::selectValue(
            db,
            u8("SELECT %1 FROM ACOMPANHAATIVIDADEENSINOPG WHERE ").arg(QLatin1String(c.coluna)) +
                kAtividade.arg(nr));
        // SQLite has no date type of its own, so the stored value is converted before it is
        // compared as a date-time. Thus "03/05/2024" must come back as 3 May 2024 at 00:00.
        if (c.escrito.typeId() == QMetaType::QDateTime)
            EXPECT_EQ(db::Dialect::toDateTime(escrito), c.escrito.toDateTime());
        else
            EXPECT_EQ(escrito.toString(), c.escrito.toString());
    }
}

// A clerk tabbing through the exam in edit, forward and back, passes both of
// its memos (one stored with CR LF line ends) without typing into them: the
// save leaves every stored memo byte for byte.
TEST_F(AtividadesTest, TabThroughTheExamsMemosLeavesThemAsStored)
{
    atividade(3, "EXAMEQUALIFICACAOPG", "Exame");
    exec(u8("INSERT INTO TIPOMODALIDADEEXAMEQUALIFICA (CodModalidadeExameQualificacao, "
            "DenominaModalidadeExameQualifi) VALUES (1, 'Oral')"));
    // The CR LF matters because QPlainTextEdit hands its text back with plain LF: a memo written
    // back merely for having had the focus would lose the CR.
    const QString observacao = u8("Linha 1\r\nLinha 2");
    const QString recomendacao = u8("Refazer o capítulo 2");
    db::exec(db,
             u8("UPDATE EXAMEQUALIFICACAOPG SET Observacao = :O, Recomendacao = :R, "
                "CodModalidadeExameQualificacao = 1 WHERE ") +
                 kAtividade.arg(3),
             {{QStringLiteral("O"), observacao}, {QStringLiteral("R"), recomendacao}});
    const auto gravados = [&] {
        const db::RowSet r =
            db::select(db, u8("SELECT Observacao, Recomendacao FROM EXAMEQUALIFICACAOPG WHERE ") +
                               kAtividade.arg(3));
        return QStringList{r.value(0, 0).toString(), r.value(0, 1).toString()};
    };
    abre(501, "ANA");
    tipo("pg0104");
    aciona("ActionAlterar");
    // Focus and key events need an active window, so the test waits for activation before it sends
    // the first Tab.
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    QWidget* titulo = controle("EditTituloExame");
    testsupport::foca(titulo);
    QList<QWidget*> passados;
    // Six Tabs forward, then six back. The focused widget is asked for again in each round,
    // because the key must go to wherever the last one led.
    for (int i = 0; i < 12; ++i) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        if (i < 6)
            QTest::keyClick(foco, Qt::Key_Tab);
        else
            QTest::keyClick(foco, Qt::Key_Backtab, Qt::ShiftModifier);
        passados << QApplication::focusWidget();
    }
    EXPECT_EQ(QApplication::focusWidget(), titulo) << "back where it started";
    for (const char* memo : {"MemoObservacao", "MemoRecomendacao"}) {
        // The widget reached after each key is recorded, so a memo counts twice only if it is
        // among the first five stops; the sixth is the turning point and is recorded once.
        EXPECT_EQ(passados.count(controle<QWidget>(memo)), 2) << memo << ": passed each way once";
        // A QPlainTextEdit by default takes Tab as text. A tab character here would mean that the
        // key was typed into the memo instead of moving on.
        EXPECT_FALSE(controle<QPlainTextEdit>(memo)->toPlainText().contains(QLatin1Char('\t')))
            << memo;
    }
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(barra(), QStringLiteral("11100"));
    // Compared with the values bound in the UPDATE, so the CR LF of the first memo has to be
    // intact.
    EXPECT_EQ(gravados(), (QStringList{observacao, recomendacao}));
}

// Opens the window twice for a user with limited rights, the only difference being the code
// pg0180. The publication's tab, whose code is granted in both passes, shows that the other tabs
// are not hidden along with it.
TEST_F(AtividadesTest, GroupWithoutTheRecitalCodeDoesNotSeeItsTab)
{
    for (const bool recital : {false, true}) {
        SCOPED_TRACE(recital ? "with pg0180" : "without pg0180");
        QList<frame::Permissao> direitos;
        for (const char* c : {"pg0025", "pg0074", "pg0076", "pg0101", "pg0106", "pg0103", "pg0104",
                              "pg0151", "pg0179"})
            direitos << frame::Permissao{QString::fromLatin1(c), true, true, true};
        if (recital)
            direitos << frame::Permissao{QStringLiteral("pg0180"), true, true, true};
        // Both general flags are switched off so that visibility is decided by the listed codes.
        principal->usuario.Gerencia = false;
        principal->usuario.EscopoTotal = false;
        principal->usuario.Permissoes = direitos;
        // The table exists from the first pass when the second begins, and may not exist before
        // the first, so an error of the DROP is ignored.
        db::execIgnoringError(principalDb, QStringLiteral("DROP TABLE DIREITOSORGAOPG"));
        // The same list goes to the user object and to the rights table, so the two agree. Both
        // are set before the window is opened.
        frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{10, QStringLiteral("E")}},
                                  direitos);
        abre(501, "ANA");
        auto* abas = controle<QTabWidget>("PageControlAtividade");
        EXPECT_EQ(abas->isTabVisible(abas->indexOf(controle<QWidget>("pg0180"))), recital);
        EXPECT_TRUE(abas->isTabVisible(abas->indexOf(controle<QWidget>("pg0179"))));
        janela()->parentWidget()->close();
        settle();
    }
}

// Starts each test with Ana's window open on one project, in browsing, with a known description
// stored. The tests differ in the state the project is in when the long text is opened and in
// which window is closed first.
class TextoLongoTest : public AtividadesTest
{
protected:
    void SetUp() override
    {
        AtividadesTest::SetUp();
        atividade(1, "PROJETOALUNOPG", "Projeto");
        // A project is saved only with its stage.
        exec(u8("INSERT INTO ETAPAPROJETOALUNOPG (CodEtapaProjetoAlunoPG, "
                "DenominaEtapaProjetoAlunoPG) VALUES (1, 'Redação')"));
        // No filter is needed, since the project inserted above is the only one. The stage has to
        // exist by now, because the editing test saves this project.
        exec(
            u8("UPDATE PROJETOALUNOPG SET Descricao = 'Texto antigo', CodEtapaProjetoAlunoPG = 1"));
        abre(501, "ANA");
        tipo("pg0106");
    }

    // A double click on the project's description opens the long text on it.
    frame::TFAtividadeEnsinoSumula* abreDescricao()
    {
        // The click is sent to the viewport, the child widget on which a QPlainTextEdit receives
        // its mouse events. The result is null if no window opened, so the callers assert on it
        // first.
        QTest::mouseDClick(controle<QPlainTextEdit>("MemoDescricaoProjeto")->viewport(),
                           Qt::LeftButton);
        settle();
        return sumula();
    }

    static void fecha(frame::TFAtividadeEnsinoSumula* s)
    {
        s->findChild<QPushButton*>(QStringLiteral("BotaoFechar"))->click();
        settle();
    }

    // Reads the table rather than the window's data, which lets a test tell a text put into the
    // field from one already saved.
    QString descricaoGravada()
    {
        return db::selectValue(db, u8("SELECT Descricao FROM PROJETOALUNOPG")).toString();
    }
};

// Read only while browsing: even typed after "Editar", nothing goes back.
TEST_F(TextoLongoTest, ReadOnlyModeLeavesTheFieldUnchanged)
{
    frame::TFAtividadeEnsinoSumula* s = abreDescricao();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), u8("Atividade de Ensino -  Descrição"));
    EXPECT_EQ(s->Modo(), frame::TFAtividadeEnsinoSumula::SoLeitura);
    auto* texto = s->findChild<QPlainTextEdit*>(QStringLiteral("edCampo"));
    EXPECT_EQ(texto->toPlainText(), u8("Texto antigo"));
    s->findChild<QPushButton*>(QStringLiteral("BotaoEditar"))->click();
    // setPlainText() works even on a read-only editor, so the text does change here; what is
    // tested is that closing does not carry it back.
    texto->setPlainText(u8("Outro"));
    fecha(s);
    auto* lista = &janela()->Atividades()->QueryProjeto;
    EXPECT_EQ(lista->field(QStringLiteral("Descricao")).asString(), u8("Texto antigo"));
    // Closing must not have put the project into edit either: an unchanged field alone would not
    // show that.
    EXPECT_EQ(lista->state(), db::DataSetState::Browse);
}

// While the project is edited the text goes back into it and is written by
// the window's own save.
TEST_F(TextoLongoTest, EditableModeWritesIntoTheCallersFieldSavedByItsSave)
{
    aciona("ActionAlterar");
    frame::TFAtividadeEnsinoSumula* s = abreDescricao();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Modo(), frame::TFAtividadeEnsinoSumula::Editavel);
    auto* texto = s->findChild<QPlainTextEdit*>(QStringLiteral("edCampo"));
    texto->setPlainText(u8("Descrição nova"));
    fecha(s);
    // Closing the long text changes only the field being edited: the memo already shows the new
    // text while the table keeps the old one until the save.
    EXPECT_EQ(descricaoGravada(), u8("Texto antigo"));
    EXPECT_EQ(controle<QPlainTextEdit>("MemoDescricaoProjeto")->toPlainText(),
              u8("Descrição nova"));
    // Makes the student's window the active one again, so that the save action applies to it.
    principal->mdiArea()->setActiveSubWindow(
        qobject_cast<QMdiSubWindow*>(janela()->parentWidget()));
    aciona("ActionSalvar");
    EXPECT_EQ(descricaoGravada(), u8("Descrição nova"));
    // The save of the description must neither duplicate the project's common row nor change its
    // title.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ACOMPANHAATIVIDADEENSINOPG WHERE Titulo = "
                       "'Projeto'")),
              1);
}

// A text typed for a student window closed meanwhile goes nowhere: the
// window's close asks once, for both, and "Sim" closes the long-text window
// with it.
TEST_F(TextoLongoTest, ClosedAfterItsStudentWindowWritesNothing)
{
    aciona("ActionAlterar");
    // A QPointer turns null when its object is destroyed, so it can be tested after the close,
    // where a plain pointer would dangle.
    QPointer<frame::TFAtividadeEnsinoSumula> s = abreDescricao();
    ASSERT_NE(s, nullptr);
    s->findChild<QPlainTextEdit*>(QStringLiteral("edCampo"))->setPlainText(u8("Perdido"));
    // Remembers how many messages there were, so that mid(antes) below gives only those of the
    // close. A list of exactly one shows that the long-text window did not ask a second time.
    const qsizetype antes = mensagens().size();
    messages->answer(QMessageBox::Yes);
    janela()->parentWidget()->close();
    settle();
    ASSERT_EQ(janela(), nullptr);
    // Null here means the window was really destroyed along with the student's, not just hidden.
    EXPECT_FALSE(s);
    EXPECT_EQ(mensagens().mid(antes),
              QStringList{u8("Há Dados em edição, que serão PERDIDOS caso prossiga "
                             "fechamento.\nFechar ainda assim?")});
    EXPECT_EQ(sumula(), nullptr);
    EXPECT_EQ(descricaoGravada(), u8("Texto antigo"));
}

} // namespace
