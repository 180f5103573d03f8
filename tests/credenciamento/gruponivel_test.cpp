/*
 * Drives the window of level groups through clicks, keys and toolbar actions, then compares the
 * messages shown and the rows stored. The fixture fills levels and groups and opens the window
 * through its menu action; its helpers look controls up in whichever window is active, so abre()
 * has to come first. A typical test writes or changes a group, reads the new messages, and
 * compares grupos() with the initial state or an expected list. Changes by another user are played
 * by running SQL directly after the window has read its rows. A refused save leaves the record in
 * editing, so tests cancel before starting another.
 */
#include "credenciamento/janelas.h"
#include "platform/db/rowset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/widgets.h"
#include "tests/support/janelafixture.h"
#include "tests/support/linhaescolhida.h"

#include <QHeaderView>
#include <QStyle>
#include <QToolButton>

namespace {

using janelatest::JanelaTest;

// Levels 1 Doutorado, 2 Mestrado, 3 Mestrado Profissional; groups 1
// {Doutorado} and 2 {Mestrado, Mestrado Profissional}.
class GrupoNivelTest : public JanelaTest
{
protected:
    // The rows are in place before any window opens and reads them, and the windows are registered
    // last so that the menu action used by abre() can open one.
    void SetUp() override
    {
        JanelaTest::SetUp();
        exec(QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG) VALUES "
                            "(1, 'Doutorado'), (2, 'Mestrado'), (3, 'Mestrado Profissional')"));
        exec(QStringLiteral("INSERT INTO GRUPONIVELCREDENCIADO (CodGrupoNivelCredenciado, "
                            "DenominacaoGrupoNivelCredencia) VALUES (1, 'Doutorado'), "
                            "(2, 'Mestrados')"));
        exec(QStringLiteral("INSERT INTO GRUPONIVELCURSOPG (CodGrupoNivelCredenciado, "
                            "CodNivelCursoPG) VALUES (1, 1), (2, 2), (2, 3)"));
        credenciamento::RegistraJanelas(*principal);
    }

    // The action is enabled by hand, so the window can be reached even by the user with few rights
    // that one test sets up.
    QWidget* abre()
    {
        principal->acao(QStringLiteral("ActionGrupoNivelCredenciado"))->setEnabled(true);
        aciona("ActionGrupoNivelCredenciado");
        QWidget* janela = ativa();
        EXPECT_NE(janela, nullptr);
        return janela;
    }

    // The control is looked up afresh in the active window on each call. That matters in the tests
    // that close the window and open a new one for each case.
    template <class T> T* filho(const char* nome)
    {
        return ui::requireChild<T>(*ativa(), QString::fromUtf8(nome));
    }

    // A click on the grid's row whose visible column shows the text.
    void clicaLinha(const char* grade, const QString& texto)
    {
        // The cell's text must equal the given one, so "Mestrado" does not hit "Mestrado
        // Profissional". The first match is clicked and the search ends there.
        auto* g = filho<ui::DBGrid>(grade);
        for (int r = 0; r < g->model()->rowCount(); ++r)
            for (int c = 0; c < g->model()->columnCount(); ++c)
                if (g->model()->index(r, c).data().toString() == texto) {
                    // Item views receive the mouse on their viewport, and visualRect gives its
                    // coordinates relative to that same viewport.
                    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                                      g->visualRect(g->model()->index(r, c)).center());
                    return;
                }
        // This marks the test as failed without stopping it, so later checks may fail as a
        // consequence of this one.
        ADD_FAILURE() << "no row " << texto.toStdString() << " in " << grade;
    }

    // Each level clicked among the available ones and moved with ">".
    void escolheNiveis(const QStringList& niveis)
    {
        // Each level is clicked before its own move, since a move takes a row out of the list and
        // leaves some other one current.
        for (const QString& nivel : niveis) {
            clicaLinha("DBGridDisponiveis", nivel);
            filho<QToolButton>("BBVai")->click();
        }
    }

    // Selecting everything first makes the typed text replace the old name. An empty name sends no
    // keys, so it leaves the field as it was, which for a new group is blank.
    void escreveNome(const QString& nome)
    {
        auto* edit = filho<ui::DBEdit>("DBEditNome");
        edit->selectAll();
        QTest::keyClicks(edit, nome);
    }

    // The name of the group the window shows as current.
    QString grupoAtual() { return filho<ui::DBEdit>("DBEditNome")->text(); }

    // Novo, the name, the levels, Salvar.
    void novoGrupo(const QString& nome, const QStringList& niveis)
    {
        // The outcome is not checked here. The caller reads the messages and, after a refusal,
        // still has the group open in editing.
        aciona("ActionNovo");
        escreveNome(nome);
        escolheNiveis(niveis);
        aciona("ActionSalvar");
    }

    // The groups as "name: levels" in name order.
    QStringList grupos()
    {
        // Rows come ordered by group code, then by level code, and each text starts with the code.
        // Group 2 with its two rows becomes "2 Mestrados: 2 3". The left join keeps a group
        // without levels, which appears as its name and a colon.
        const db::RowSet r = db::select(
            db,
            QStringLiteral("SELECT G.DenominacaoGrupoNivelCredencia, G.CodGrupoNivelCredenciado, "
                           "L.CodNivelCursoPG FROM GRUPONIVELCREDENCIADO G LEFT JOIN "
                           "GRUPONIVELCURSOPG L ON L.CodGrupoNivelCredenciado = "
                           "G.CodGrupoNivelCredenciado ORDER BY G.CodGrupoNivelCredenciado, "
                           "L.CodNivelCursoPG"));
        QStringList linhas;
        QString atual;
        for (int i = 0; i < r.size(); ++i) {
            const QString nome =
                QStringLiteral("%1 %2:").arg(r.value(i, 1).toString(), r.value(i, 0).toString());
            // A new entry starts when the heading changes, which works because the rows of a group
            // are adjacent. The code in the heading keeps two groups of equal name apart.
            if (nome != atual)
                linhas << nome;
            atual = nome;
            // A null level comes from the left join and means the group has none.
            if (!r.value(i, 2).isNull())
                linhas.last() += QLatin1Char(' ') + r.value(i, 2).toString();
        }
        return linhas;
    }

    // What SetUp stores, in the form grupos() returns. Tests compare with it to show that a
    // refused or cancelled action wrote nothing.
    const QStringList iniciais{QStringLiteral("1 Doutorado: 1"),
                               QStringLiteral("2 Mestrados: 2 3")};
};

// A set is refused only when another group holds exactly it, in whatever
// order the levels were chosen; subsets and supersets are groups of their
// own, numbered on from the largest code.
TEST_F(GrupoNivelTest, ASetAnotherGroupHoldsIsRefusedAndOthersSave)
{
    abre();
    // Levels are chosen as 3, then 2, while group 2 holds 2 and 3, so the comparison must not
    // depend on the order.
    novoGrupo(QStringLiteral("Profissional e Academico"),
              {QStringLiteral("Mestrado Profissional"), QStringLiteral("Mestrado")});
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Esse conjunto já pertence à outro grupo.")});
    EXPECT_EQ(barra(), QStringLiteral("00011")) << "the group stays being written";
    aciona("ActionCancelar");
    EXPECT_EQ(grupos(), iniciais);

    // The set {2} is part of group 2's {2, 3}, and {1, 2} in the next step contains group 1's {1}.
    // Neither equals an existing set, so both must pass.
    novoGrupo(QStringLiteral("Somente Mestrado"), {QStringLiteral("Mestrado")});
    novoGrupo(QStringLiteral("Doutorado e Mestrado"),
              {QStringLiteral("Doutorado"), QStringLiteral("Mestrado")});
    // Only the levels clicked move, not the row left current by a move.
    novoGrupo(QStringLiteral("Doutorado e Profissional"),
              {QStringLiteral("Doutorado"), QStringLiteral("Mestrado Profissional")});
    EXPECT_TRUE(novasMensagens().isEmpty());
    // The largest code was 2, so the three groups get 3, 4 and 5. The refused attempt has not used
    // up a number.
    EXPECT_EQ(grupos(),
              (iniciais + QStringList{QStringLiteral("3 Somente Mestrado: 2"),
                                      QStringLiteral("4 Doutorado e Mestrado: 1 2"),
                                      QStringLiteral("5 Doutorado e Profissional: 1 3")}));
    EXPECT_FALSE(filho<QWidget>("FrameSelecaoNivelCursoPG")->isVisible());

    // Without a level nothing is saved.
    novoGrupo(QStringLiteral("Vazio"), {});
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Selecione Nível de Credenciamento")});
}

// A group saved with its own levels is not "another group" with that set.
TEST_F(GrupoNivelTest, AGroupSavedUnchangedOrWithOneLevelLessPasses)
{
    abre();
    clicaLinha("DBGridGrupos", QStringLiteral("Doutorado"));
    // Nothing is changed before the save. The set {1} is found in the table, but in the very group
    // being saved, which must not count as a clash.
    aciona("ActionAlterar");
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    // Only the first three buttons are compared, enough to tell this from the 00011 of a record
    // still being written.
    EXPECT_EQ(barra().left(3), QStringLiteral("111"));
    EXPECT_EQ(grupos(), iniciais);

    clicaLinha("DBGridGrupos", QStringLiteral("Mestrados"));
    aciona("ActionAlterar");
    // Name and levels change in one save. Dropping level 3 leaves {2}, which no other group holds.
    escreveNome(QStringLiteral("Mestrado Academico"));
    clicaLinha("DBGridSelecionados", QStringLiteral("Mestrado Profissional"));
    filho<QToolButton>("BBVolta")->click();
    aciona("ActionSalvar");
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_EQ(grupos(), (QStringList{QStringLiteral("1 Doutorado: 1"),
                                     QStringLiteral("2 Mestrado Academico: 2")}));
}

// The name is compared as typed, apostrophe included; the group's own name passes.
TEST_F(GrupoNivelTest, ASecondGroupOfTheSameNameIsRefused)
{
    abre();
    // The apostrophe would end a text literal if the name were pasted into SQL as it is. The count
    // below has to double it for that reason.
    const QString nome = QStringLiteral("Mestrado d'Oeste");
    novoGrupo(nome, {QStringLiteral("Mestrado")});
    EXPECT_TRUE(novasMensagens().isEmpty());
    // The set {1, 2} is not held by any group, so the name is the one thing left to refuse.
    novoGrupo(nome, {QStringLiteral("Doutorado"), QStringLiteral("Mestrado")});
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Já existe um grupo com esse nome")});
    aciona("ActionCancelar");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GRUPONIVELCREDENCIADO WHERE "
                                   "DenominacaoGrupoNivelCredencia = 'Mestrado d''Oeste'")),
              1);
    // Again the levels are acceptable, which leaves the blank name as the reason for the message.
    novoGrupo(QString(), {QStringLiteral("Doutorado"), QStringLiteral("Mestrado")});
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Insira Nome do Grupo")});
}

// A group a request names stays whole; another goes with its levels.
TEST_F(GrupoNivelTest, AGroupARequestNamesIsNotDeleted)
{
    // This request refers to group 2 and so ties it down, while group 1 stays free to be deleted
    // in the second half.
    exec(QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, CodPessoa, "
                        "CodOrgao, CodGrupoNivelCredenciado) VALUES (1, 1010, 200, 2)"));
    abre();
    clicaLinha("DBGridGrupos", QStringLiteral("Mestrados"));
    // The answer is queued before the action, because the question is asked while the action is
    // running.
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    // The user is asked first and told of the failure afterwards; both messages are expected in
    // that order.
    EXPECT_EQ(novasMensagens(),
              (QStringList{QStringLiteral("Confirma Exclusão?"),
                           QStringLiteral("Não foi possivel realizar a exclusão!")}));
    EXPECT_EQ(grupos(), iniciais);
    EXPECT_EQ(grupoAtual(), QStringLiteral("Mestrados")) << "the chosen group stays current";

    clicaLinha("DBGridGrupos", QStringLiteral("Doutorado"));
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Confirma Exclusão?")});
    EXPECT_EQ(grupos(), QStringList{QStringLiteral("2 Mestrados: 2 3")});
}

// Another desk renames or removes the group between this desk's read and
// its save: the save is refused, not written over, and rolls back whole (a
// delete keeps the group's levels it had removed first).
TEST_F(GrupoNivelTest, AGroupAnotherDeskChangedIsNeitherOverwrittenNorDeleted)
{
    // The refusal has the same wording for both operations apart from the last word, which names
    // the one that failed.
    const auto recusa = [](const char* acao) {
        return QStringLiteral("O registro foi alterado ou excluído por outro usuário; nenhuma "
                              "linha foi afetada pela %1.")
            .arg(QString::fromUtf8(acao));
    };
    const QString renomeia =
        QStringLiteral("UPDATE GRUPONIVELCREDENCIADO SET DenominacaoGrupoNivelCredencia = "
                       "'Mestrados Novos' WHERE CodGrupoNivelCredenciado = 2");
    const QString remove = QStringLiteral("DELETE FROM GRUPONIVELCREDENCIADO WHERE "
                                          "CodGrupoNivelCredenciado = 2");
    // Each case gives the operation tried here, the statements run by the other desk and the
    // groups expected at the end. The expected groups show the other desk's work alone, with
    // nothing of this desk's attempt.
    const struct
    {
        const char* caso;
        bool exclui;
        QStringList outraMesa;
        QStringList depois;
    } casos[] = {
        {"a change of a renamed group",
         false,
         {renomeia},
         {QStringLiteral("1 Doutorado: 1"), QStringLiteral("2 Mestrados Novos: 2 3")}},
        {"a change of a removed group",
         false,
         {QStringLiteral("DELETE FROM GRUPONIVELCURSOPG WHERE CodGrupoNivelCredenciado = 2"),
          remove},
         {QStringLiteral("1 Doutorado: 1")}},
        {"a delete of a renamed group",
         true,
         {renomeia},
         {QStringLiteral("1 Doutorado: 1"), QStringLiteral("2 Mestrados Novos: 2 3")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new window per case makes sure the groups are read before the other desk's statements
        // run, which is the situation under test.
        QWidget* janela = abre();
        clicaLinha("DBGridGrupos", QStringLiteral("Mestrados"));
        if (c.exclui) {
            for (const QString& sql : c.outraMesa)
                exec(sql);
            messages->answer(QMessageBox::Yes);
            aciona("ActionExcluir");
            // After the general failure message comes a second one with the cause, since here no
            // request holds the group: its row had changed.
            EXPECT_EQ(novasMensagens(),
                      (QStringList{QStringLiteral("Confirma Exclusão?"),
                                   QStringLiteral("Não foi possivel realizar a exclusão!"),
                                   recusa("exclusão")}));
            // The window has read the group again after the refusal and shows the other desk's
            // name, no longer the one it tried to delete.
            EXPECT_EQ(grupoAtual(), QStringLiteral("Mestrados Novos"));
        } else {
            aciona("ActionAlterar");
            escreveNome(QStringLiteral("Mestrado Academico"));
            // A level is moved out besides the new name, so that the save has two tables to write.
            // For the renamed group the expected "2 3" proves that the level's removal did not
            // survive the refusal.
            clicaLinha("DBGridSelecionados", QStringLiteral("Mestrado Profissional"));
            filho<QToolButton>("BBVolta")->click();
            // The other desk acts after everything has been typed and just before the save, so the
            // window still holds the old values to compare with.
            for (const QString& sql : c.outraMesa)
                exec(sql);
            aciona("ActionSalvar");
            EXPECT_EQ(novasMensagens(), QStringList{recusa("alteração")});
            EXPECT_EQ(barra(), QStringLiteral("00011")) << "the change stays typed";
            aciona("ActionCancelar");
            // Read again, a group removed there is said to be gone.
            EXPECT_EQ(novasMensagens(), c.outraMesa.contains(remove)
                                            ? QStringList{testsupport::linhaSumiu()}
                                            : QStringList());
        }
        EXPECT_EQ(grupos(), c.depois);
        // The parent is the MDI subwindow that holds the window. It is closed and the events are
        // settled before the tables are reset, so the next abre() starts from fresh rows.
        janela->parentWidget()->close();
        settle();
        // Back as it was for the next case.
        exec(QStringLiteral("DELETE FROM GRUPONIVELCURSOPG"));
        // The groups are deleted after their levels, which refer to them, and are inserted again
        // before them.
        exec(QStringLiteral("DELETE FROM GRUPONIVELCREDENCIADO"));
        exec(QStringLiteral("INSERT INTO GRUPONIVELCREDENCIADO (CodGrupoNivelCredenciado, "
                            "DenominacaoGrupoNivelCredencia) VALUES (1, 'Doutorado'), "
                            "(2, 'Mestrados')"));
        exec(QStringLiteral("INSERT INTO GRUPONIVELCURSOPG (CodGrupoNivelCredenciado, "
                            "CodNivelCursoPG) VALUES (1, 1), (2, 2), (2, 3)"));
    }
    // Unchanged elsewhere, this desk's own change saves.
    abre();
    clicaLinha("DBGridGrupos", QStringLiteral("Mestrados"));
    aciona("ActionAlterar");
    escreveNome(QStringLiteral("Mestrado Academico"));
    // Just the name changed, so levels 2 and 3 must come through the save untouched.
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(grupos(), (QStringList{QStringLiteral("1 Doutorado: 1"),
                                     QStringLiteral("2 Mestrado Academico: 2 3")}));
}

// The levels are written as this desk moved them, over the levels it read:
// a level moved out is removed, one moved in is added, the others are left
// alone. Another desk's change of the group's levels since the read refuses
// the save, which rolls back whole (the name typed neither) and stays typed:
// a level it added is not dropped, one it removed is not brought back.
TEST_F(GrupoNivelTest, TheLevelsMovedAreWrittenOnlyOverTheLevelsRead)
{
    const QString recusa = QStringLiteral("O registro foi alterado ou excluído por outro "
                                          "usuário; nenhuma linha foi afetada pela alteração.");
    // All the cases make the same edit here and differ in what the other desk does to group 2
    // before the save. The second to fifth add a level foreign to the edit, add the one being
    // added, remove one left alone and remove the one being removed.
    const struct
    {
        const char* caso;
        const char* outraMesa; // nullptr: this desk's own edit
        QStringList depois;
    } casos[] = {
        {"this desk's own edit",
         nullptr,
         {QStringLiteral("1 Doutorado: 1"), QStringLiteral("2 Doutorado e Mestrado: 1 2")}},
        {"a level another desk added",
         "INSERT INTO GRUPONIVELCURSOPG (CodGrupoNivelCredenciado, CodNivelCursoPG) VALUES "
         "(2, 4)",
         {QStringLiteral("1 Doutorado: 1"), QStringLiteral("2 Mestrados: 2 3 4")}},
        {"the level this desk adds, added by another desk",
         "INSERT INTO GRUPONIVELCURSOPG (CodGrupoNivelCredenciado, CodNivelCursoPG) VALUES "
         "(2, 1)",
         {QStringLiteral("1 Doutorado: 1"), QStringLiteral("2 Mestrados: 1 2 3")}},
        {"a level kept here, removed by another desk",
         "DELETE FROM GRUPONIVELCURSOPG WHERE CodGrupoNivelCredenciado = 2 AND "
         "CodNivelCursoPG = 2",
         {QStringLiteral("1 Doutorado: 1"), QStringLiteral("2 Mestrados: 3")}},
        {"the level this desk removes, removed by another desk",
         "DELETE FROM GRUPONIVELCURSOPG WHERE CodGrupoNivelCredenciado = 2 AND "
         "CodNivelCursoPG = 3",
         {QStringLiteral("1 Doutorado: 1"), QStringLiteral("2 Mestrados: 2")}},
    };
    // Level 4 is needed by the case in which the other desk adds a level that this desk never saw.
    // It belongs to no group at first.
    exec(QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG) VALUES "
                        "(4, 'Especializacao')"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QWidget* janela = abre();
        clicaLinha("DBGridGrupos", QStringLiteral("Mestrados"));
        aciona("ActionAlterar");
        escreveNome(QStringLiteral("Doutorado e Mestrado"));
        // Moving 3 out and 1 in turns {2, 3} into {1, 2}. With no interference that is exactly
        // what gets stored.
        clicaLinha("DBGridSelecionados", QStringLiteral("Mestrado Profissional"));
        filho<QToolButton>("BBVolta")->click();
        escolheNiveis({QStringLiteral("Doutorado")});
        // The window's lists were read earlier and don't know of this change, so the save has to
        // discover it in the table.
        if (c.outraMesa)
            exec(QString::fromUtf8(c.outraMesa));
        aciona("ActionSalvar");
        if (c.outraMesa) {
            EXPECT_EQ(novasMensagens(), QStringList{recusa});
            EXPECT_EQ(barra(), QStringLiteral("00011")) << "the change stays typed";
            // The typed name is still in the field although the stored name is the old one, as the
            // comparison after the cancel shows.
            EXPECT_EQ(filho<ui::DBEdit>("DBEditNome")->text(),
                      QStringLiteral("Doutorado e Mestrado"));
            aciona("ActionCancelar");
        } else {
            EXPECT_EQ(novasMensagens(), QStringList());
        }
        // With level 4 added elsewhere the result is 2 3 4. A save that simply replaced the set
        // would give 1 2, and one that merged both edits 1 2 4.
        EXPECT_EQ(grupos(), c.depois);
        janela->parentWidget()->close();
        settle();
        // Only group 2 is restored, as no case touches group 1. Its levels are cleared and written
        // again whatever the case left behind.
        exec(QStringLiteral("DELETE FROM GRUPONIVELCURSOPG WHERE CodGrupoNivelCredenciado = 2"));
        exec(QStringLiteral("UPDATE GRUPONIVELCREDENCIADO SET DenominacaoGrupoNivelCredencia = "
                            "'Mestrados' WHERE CodGrupoNivelCredenciado = 2"));
        exec(QStringLiteral("INSERT INTO GRUPONIVELCURSOPG (CodGrupoNivelCredenciado, "
                            "CodNivelCursoPG) VALUES (2, 2), (2, 3)"));
    }
}

// The keys and double clicks move the level under the cursor, as the buttons do.
TEST_F(GrupoNivelTest, ArrowKeysAndDoubleClicksMoveTheLevelUnderTheCursor)
{
    abre();
    aciona("ActionNovo");
    // The texts of the visible columns are joined row by row, so the comparisons check the order
    // of the levels as well as which are there.
    const auto lista = [this](const char* grade) {
        QStringList nomes;
        auto* g = filho<ui::DBGrid>(grade);
        for (int r = 0; r < g->model()->rowCount(); ++r)
            for (int c = 0; c < g->model()->columnCount(); ++c)
                if (!g->isColumnHidden(c))
                    nomes << g->model()->index(r, c).data().toString();
        return nomes.join(QLatin1Char('|'));
    };
    clicaLinha("DBGridDisponiveis", QStringLiteral("Mestrado"));
    QTest::keyClick(filho<ui::DBGrid>("DBGridDisponiveis"), Qt::Key_Right);
    EXPECT_EQ(lista("DBGridSelecionados"), QStringLiteral("Mestrado"));
    auto* disponiveis = filho<ui::DBGrid>("DBGridDisponiveis");
    // The search starts at the first cell and looks down that column for the exact name, taking
    // one hit. With no hit, value(0) gives an invalid index, which the assertion below catches
    // before a position is computed from it.
    const QModelIndex doutorado =
        disponiveis->model()
            ->match(disponiveis->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("Doutorado"),
                    1, Qt::MatchExactly | Qt::MatchWrap)
            .value(0);
    ASSERT_TRUE(doutorado.isValid());
    // A double click comes after the press of its first click.
    const QPoint ponto = disponiveis->visualRect(doutorado).center();
    QTest::mouseClick(disponiveis->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(disponiveis->viewport(), Qt::LeftButton, {}, ponto);
    // A moved level is added at the end, so the order is that of the moves and not that of the
    // codes or names.
    EXPECT_EQ(lista("DBGridSelecionados"), QStringLiteral("Mestrado|Doutorado"));
    clicaLinha("DBGridSelecionados", QStringLiteral("Mestrado"));
    QTest::keyClick(filho<ui::DBGrid>("DBGridSelecionados"), Qt::Key_Left);
    EXPECT_EQ(lista("DBGridSelecionados"), QStringLiteral("Doutorado"));
    // The same holds on the way back: Mestrado returns behind Mestrado Profissional, although its
    // code is lower.
    EXPECT_EQ(lista("DBGridDisponiveis"), QStringLiteral("Mestrado Profissional|Mestrado"));
    aciona("ActionCancelar");
}

// The toolbar follows the user's rights on the window's code.
TEST_F(GrupoNivelTest, TheToolbarFollowsTheRightsOfTheWindow)
{
    // The user loses Gerencia and gets a single permission entry, for this window's code, with one
    // of its three flags set. The toolbar is then expected to have one button on.
    principal->usuario.Gerencia = false;
    principal->usuario.Permissoes = {{QStringLiteral("pg0066"), false, true, false}};
    abre();
    EXPECT_EQ(barra(), QStringLiteral("01000"));
    // Novo must have no effect here. A group being written would turn the toolbar to 00011, so
    // finding it unchanged shows that none was started.
    aciona("ActionNovo");
    EXPECT_EQ(grupos(), iniciais);
    EXPECT_EQ(barra(), QStringLiteral("01000"));
}

// As the window opens, the headings of both grids are drawn whole in sight.
TEST_F(GrupoNivelTest, GridHeadingsAreWholeAsTheWindowOpens)
{
    abre();
    // The pending layout and resize events are handled first, so that the sizes measured below are
    // those the user sees.
    settle();
    for (const char* nome : {"DBGridNiveis", "DBGridGrupos"}) {
        SCOPED_TRACE(nome);
        auto* grade = filho<ui::DBGrid>(nome);
        const QHeaderView* cabecalho = grade->horizontalHeader();
        const QFontMetrics metricas(cabecalho->font());
        // The style leaves this margin between the edge of a section and its text, so a heading
        // aligned left starts that far in.
        const int margem = cabecalho->style()->pixelMetric(QStyle::PM_HeaderMargin);
        const int vista = cabecalho->viewport()->width();
        int vistos = 0;
        for (int c = 0; c < cabecalho->count(); ++c) {
            if (cabecalho->isSectionHidden(c))
                continue;
            ++vistos;
            const QString titulo = grade->model()->headerData(c, Qt::Horizontal).toString();
            const int inicio = cabecalho->sectionViewportPosition(c);
            const int tamanho = cabecalho->sectionSize(c);
            const int largura = metricas.horizontalAdvance(titulo);
            // This works out where the text begins: at the margin when aligned left, otherwise
            // centred. A text 60 wide in a section of 100 starting at 0 begins at 20 and ends at
            // 80.
            const int texto =
                inicio +
                (cabecalho->defaultAlignment() & Qt::AlignLeft ? margem : (tamanho - largura) / 2);
            EXPECT_GE(texto, 0) << titulo.toStdString();
            // The right limit is whichever comes first, the end of the section or the edge of the
            // visible header. A wide section that runs out of sight can therefore still fail.
            EXPECT_LE(texto + largura, std::min(inicio + tamanho, vista))
                << titulo.toStdString() << " in a section of " << tamanho << " at " << inicio
                << ", the grid showing " << vista;
        }
        // One column is expected in sight per grid. The count also keeps the test from passing
        // when all sections are hidden and the loop has checked nothing.
        EXPECT_EQ(vistos, 1);
    }
}

} // namespace
