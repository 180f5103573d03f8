/*
 * Tests two tree pickers, one for programmes and courses and one for knowledge areas, on small
 * planted hierarchies. The dialogs are built directly; each test finds the tree by its object
 * name, expands items and compares texts, child counts and expansion marks. Except in the
 * restricted user's tree, which comes filled, children are read only when their parent is
 * expanded, so a test must open an item before it looks for anything below it. The user's scope
 * and rights must be in place before the course picker is constructed, because its tree is checked
 * straight after that.
 */
#include "cursos/formselecaocurso.h"
#include "frame/formlocareaconhec.h"
#include "platform/ui/widgets.h"
#include "tests/periodos/periodosfixture.h"

#include <QPushButton>

namespace {

using periodostest::PeriodosTest;

class SelecaoCursoTest : public PeriodosTest
{
protected:
    void SetUp() override
    {
        // Units go in before the programmes and courses, which name units 100, 200 and 201 as
        // their owners.
        PeriodosTest::SetUp();
        cadastraUnidades();
        cadastraCursos();
    }

    static QTreeWidget* arvore(QWidget& d)
    {
        return ui::requireChild<QTreeWidget>(d, QStringLiteral("TreeViewCurso"));
    }

    // The texts of the items under the item (the roots without one), in order.
    static QStringList filhos(QTreeWidget* t, QTreeWidgetItem* pai = nullptr)
    {
        // Reads only what is already in the tree and expands nothing, so it also shows what has
        // not been loaded yet.
        QStringList out;
        const int n = pai ? pai->childCount() : t->topLevelItemCount();
        for (int i = 0; i < n; ++i) {
            QTreeWidgetItem* it = pai ? pai->child(i) : t->topLevelItem(i);
            out << it->text(0);
        }
        return out;
    }

    // Appends the item and then everything below it, parents before children.
    static void todos(QTreeWidgetItem* it, QList<QTreeWidgetItem*>& out)
    {
        out << it;
        for (int i = 0; i < it->childCount(); ++i)
            todos(it->child(i), out);
    }
};

TEST_F(SelecaoCursoTest, ARestrictedUserGetsTheGrantedUnitsFullyExpanded)
{
    principal->usuario.EscopoTotal = false;
    // 100 by the course right, 101 by "gerencia", 200 by the course right;
    // 201 only by another application.
    direitos({{100, "pg0027"}, {101, "gerencia"}, {200, "pg0027"}, {201, "pg0099"}, {1, "pg0027"}});
    // The third argument is the scope, 2 here for courses; the last one, 1, asks for the buttons.
    cursos::TFormSelecaoCurso selecao(principal->contexto(), nullptr, 2, 1);
    QTreeWidget* t = arvore(selecao);

    // The roots are the parents of the granted units: 100 and 101 give unit 10, and 200 gives unit
    // 100. Mathematics is therefore both a root and a sub-unit. The grant on unit 1, its own
    // parent, adds no root, and 201 would have added Physics as one if its application counted.
    EXPECT_EQ(filhos(t), (QStringList{QStringLiteral("Centro de Exatas"),
                                      QStringLiteral("Departamento de Matemática")}));
    EXPECT_EQ(filhos(t, t->topLevelItem(0)),
              (QStringList{QStringLiteral("Departamento de Física"),
                           QStringLiteral("Departamento de Matemática")}));
    EXPECT_EQ(filhos(t, t->topLevelItem(1)), QStringList{QStringLiteral("Programa de Matemática")});
    QList<QTreeWidgetItem*> itens;
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        todos(t->topLevelItem(i), itens);
    for (QTreeWidgetItem* it : itens) {
        SCOPED_TRACE(it->text(0).toStdString());
        if (it->childCount() > 0) {
            EXPECT_TRUE(it->isExpanded());
        }
        // Sub-units are on the second level.
        if (it->parent() && !it->parent()->parent()) {
            // A unit's item keeps the unit code in Qt::UserRole; unit 1 must not turn up as a
            // sub-unit even though it is granted.
            EXPECT_NE(it->data(0, Qt::UserRole).toInt(), 1);
        }
    }
    // The lato-sensu course: one leaf per class of each edition.
    QTreeWidgetItem* matematica = t->topLevelItem(0)->child(1);
    // Two editions of two classes give four leaves. The years are those planted, 2022 plus the
    // edition number: 2023 and 2024.
    EXPECT_EQ(filhos(t, matematica),
              (QStringList{
                  QStringLiteral("Especialização em Ensino (Especialização) Ano: 2023 Turma: A"),
                  QStringLiteral("Especialização em Ensino (Especialização) Ano: 2023 Turma: B"),
                  QStringLiteral("Especialização em Ensino (Especialização) Ano: 2024 Turma: A"),
                  QStringLiteral("Especialização em Ensino (Especialização) Ano: 2024 Turma: B")}));
    // The master's course has no edition, so its text carries only the name and the level.
    EXPECT_EQ(filhos(t, t->topLevelItem(1)->child(0)),
              QStringList{QStringLiteral("Mestrado em Matemática (Mestrado Acadêmico)")});

    // A replaced application code applies to what is read from then on.
    selecao.CondicaoAplicacao = {QStringLiteral("pg0099")};
    // The tree is rebuilt only by this call. Unit 201 now counts and brings in its parent,
    // Physics; Centro de Exatas stays because 101 is still granted by "gerencia", which replacing
    // the code does not switch off.
    selecao.MontaArvore();
    EXPECT_EQ(filhos(t), (QStringList{QStringLiteral("Centro de Exatas"),
                                      QStringLiteral("Departamento de Física")}));
}

TEST_F(SelecaoCursoTest, AFullScopeUserGetsACollapsedTreeReadLazily)
{
    // No rights table at all: a rights join would fail.
    principal->usuario.EscopoTotal = true;
    cursos::TFormSelecaoCurso selecao(principal->contexto(), nullptr, 2, 1);
    QTreeWidget* t = arvore(selecao);
    // With full scope every unit that is some unit's parent is a root: 10, 101, 100 and 1, ordered
    // by name.
    EXPECT_EQ(filhos(t), (QStringList{QStringLiteral("Centro de Exatas"),
                                      QStringLiteral("Departamento de Física"),
                                      QStringLiteral("Departamento de Matemática"),
                                      QStringLiteral("Universidade")}));
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        EXPECT_FALSE(t->topLevelItem(i)->isExpanded());
        EXPECT_EQ(t->topLevelItem(i)->childCount(), 0);
        // The mark is forced because the item has no children yet; without it Qt would draw no
        // arrow and nobody could open the item.
        EXPECT_EQ(t->topLevelItem(i)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    }
    // The university is its own parent here: it never becomes its own sub-unit,
    // and a root with nothing below loses its mark.
    QTreeWidgetItem* universidade = t->topLevelItem(3);
    // Expanding triggers the reading. Unit 10 also names unit 1 as its parent, yet it is not
    // listed here either.
    universidade->setExpanded(true);
    EXPECT_EQ(universidade->childCount(), 0);
    EXPECT_EQ(universidade->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);

    t->topLevelItem(2)->setExpanded(true);
    EXPECT_EQ(filhos(t, t->topLevelItem(2)), QStringList{QStringLiteral("Programa de Matemática")});
    // Opening a root reads one level only: the programme is there, but its course waits until the
    // programme is opened.
    EXPECT_EQ(t->topLevelItem(2)->child(0)->childCount(), 0);
}

TEST_F(SelecaoCursoTest, ResultsAndModalResultsByScope)
{
    principal->usuario.EscopoTotal = true;
    const struct
    {
        // Scope 0 chooses programmes; the cases with 1 and 2 choose courses.
        int escopo;
        const char* raiz;
        const char* unidade;
        const char* folha; // null: the unit is the choice
        const char* botao; // null: double-click
        // What the dialog returns: 1 for a choice, 6 for btNovo, 2 for btCancela.
        int resultado;
        // The code left in CodCurso: the unit's code in the programmes scope (200), the course's
        // in a courses scope (1), and 0 when nothing was chosen.
        qlonglong codigo;
        const char* titulo;
    } casos[] = {
        {0, "Departamento de Matemática", "Programa de Matemática", nullptr, nullptr, 1, 200,
         "Selecione o Programa"},
        {2, "Departamento de Matemática", "Programa de Matemática",
         "Mestrado em Matemática (Mestrado Acadêmico)", "btConfirma", 1, 1, "Selecione o Curso"},
        {1, "Centro de Exatas", "Departamento de Matemática", nullptr, "btNovo", 6, 0,
         "Selecione o Curso"},
        {1, "Centro de Exatas", "Departamento de Matemática", nullptr, "btCancela", 2, 0,
         "Selecione o Curso"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escopo);
        cursos::TFormSelecaoCurso selecao(principal->contexto(), nullptr, c.escopo, 1);
        // A static member that follows the scope of the dialog just built, so it is checked before
        // another one is constructed.
        EXPECT_EQ(cursos::TFormSelecaoCurso::SoProgramas, c.escopo == 0);
        // Only queued here; it runs when the dialog runner below opens the dialog.
        dialogs->addScript([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.titulo));
            QTreeWidget* t = arvore(d);
            QTreeWidgetItem* raiz = item(t, QString::fromUtf8(c.raiz));
            ASSERT_NE(raiz, nullptr);
            // The unit is not in the tree until its root is opened, so the search for it has to
            // come after this.
            raiz->setExpanded(true);
            QTreeWidgetItem* alvo = item(t, QString::fromUtf8(c.unidade));
            ASSERT_NE(alvo, nullptr);
            if (c.folha) {
                // A unit is not a choice in a courses scope: Confirma leaves it open.
                t->setCurrentItem(alvo);
                ui::requireChild<QPushButton>(d, QStringLiteral("btConfirma"))->click();
                EXPECT_TRUE(d.isVisible());
                // The course leaves are read when the unit opens; searching for one earlier would
                // find nothing.
                alvo->setExpanded(true);
                alvo = item(t, QString::fromUtf8(c.folha));
                ASSERT_NE(alvo, nullptr);
            }
            t->setCurrentItem(alvo);
            // The double-click is sent as the tree's own signal, which needs no mouse position.
            if (c.botao)
                ui::requireChild<QPushButton>(d, QLatin1String(c.botao))->click();
            else
                emit t->itemDoubleClicked(alvo, 0);
        });
        EXPECT_EQ(ui::DialogRunner::instance().run(selecao), c.resultado);
        // Only the result 1 counts as a selection; btNovo and btCancela leave the flag at 0
        // although an item was current.
        EXPECT_EQ(selecao.Selecionou, c.resultado == 1 ? 1 : 0);
        EXPECT_EQ(selecao.CodCurso, c.codigo);
    }
    // Without buttons the choice is a double-click only.
    cursos::TFormSelecaoCurso semBotoes(principal->contexto(), nullptr, 2, 0);
    // The dialog is never shown, so isVisible would be false for any button; isHidden tells
    // whether the button itself was hidden.
    for (const char* b : {"btConfirma", "btCancela", "btNovo"})
        EXPECT_TRUE(ui::requireChild<QPushButton>(semBotoes, QLatin1String(b))->isHidden());
}

class AreaConhecimentoTest : public PeriodosTest
{
protected:
    void SetUp() override
    {
        PeriodosTest::SetUp();
        // Each row names all its ancestors, not just its parent: 1111 carries great area 1, area
        // 11 and sub-area 111. Two codes contain a quote, to exercise the lookup of children by
        // code.
        const struct
        {
            const char *codigo, *nome, *nivel, *grande, *area, *sub;
        } areas[] = {{"1", "Exatas", "G", nullptr, nullptr, nullptr},
                     {"11", "Matemática", "A", "1", nullptr, nullptr},
                     {"12", "Computação", "A", "1", nullptr, nullptr},
                     {"111", "Álgebra", "S", "1", "11", nullptr},
                     {"1111", "Conjuntos", "E", "1", "11", "111"},
                     {"2", "Humanas", "G", nullptr, nullptr, nullptr},
                     {"O'3", "Outras", "G", nullptr, nullptr, nullptr},
                     {"O'31", "Diversas", "A", "O'3", nullptr, nullptr}};
        // A missing ancestor is bound as a null of text type, so the column holds NULL and not an
        // empty string.
        const auto v = [](const char* s) {
            return s ? QVariant(QString::fromUtf8(s)) : QVariant(QMetaType::fromType<QString>());
        };
        for (const auto& a : areas)
            db::exec(db,
                     QStringLiteral("INSERT INTO AREACONHECIMENTO (CodAreaConhecimento, "
                                    "NomeAreaConhecimento, NivelHierarquico, CodGrandeArea, "
                                    "CodArea, CodSubArea) VALUES (:C, :N, :L, :G, :A, :S)"),
                     {{QStringLiteral("C"), v(a.codigo)},
                      {QStringLiteral("N"), v(a.nome)},
                      {QStringLiteral("L"), v(a.nivel)},
                      {QStringLiteral("G"), v(a.grande)},
                      {QStringLiteral("A"), v(a.area)},
                      {QStringLiteral("S"), v(a.sub)}});
    }

    static QTreeWidget* arvore(QWidget& d)
    {
        return ui::requireChild<QTreeWidget>(d, QStringLiteral("tvAreas"));
    }

    // Opens the path of names and returns the last node.
    static QTreeWidgetItem* abre(QTreeWidget* t, const QStringList& caminho)
    {
        // Each name is searched for only after the one before it was expanded, since that is what
        // loads it. A name that is not found gives null.
        QTreeWidgetItem* it = nullptr;
        for (const QString& nome : caminho) {
            it = item(t, nome);
            if (!it)
                return nullptr;
            it->setExpanded(true);
        }
        return it;
    }
};

TEST_F(AreaConhecimentoTest, LevelsOpenUpToTheNumberGiven)
{
    // With 2 levels Exatas opens but Matemática does not; with 3 it shows Álgebra, and the fourth
    // level adds nothing directly under Matemática, so the count stays 1.
    const struct
    {
        int niveis;
        int filhosDeMatematica;
    } casos[] = {{2, 0}, {3, 1}, {4, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.niveis);
        frame::TFormLocAreaConhec dlg;
        dlg.Inicializa(c.niveis);
        dlg.show();
        QTreeWidget* t = arvore(dlg);
        ASSERT_EQ(t->topLevelItemCount(), 3);
        QTreeWidgetItem* matematica =
            abre(t, {QStringLiteral("Exatas"), QStringLiteral("Matemática")});
        ASSERT_NE(matematica, nullptr);
        // An area that may not open keeps its mark and gets nothing.
        EXPECT_EQ(matematica->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        EXPECT_EQ(matematica->childCount(), c.filhosDeMatematica);
        // Only four levels reach Conjuntos, below Álgebra. It is on the last level, so it has no
        // mark from the start.
        if (c.niveis == 4) {
            QTreeWidgetItem* algebra = abre(t, {QStringLiteral("Álgebra")});
            ASSERT_EQ(algebra->childCount(), 1);
            EXPECT_EQ(algebra->child(0)->childIndicatorPolicy(),
                      QTreeWidgetItem::DontShowIndicator);
        }
        // A great area without areas loses its mark once opened.
        QTreeWidgetItem* humanas = abre(t, {QStringLiteral("Humanas")});
        EXPECT_EQ(humanas->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
        // A code with a quote finds its children.
        QTreeWidgetItem* outras = abre(t, {QStringLiteral("Outras")});
        // O'31 is found under O'3, which fails if the code is pasted unescaped into the query.
        ASSERT_EQ(outras->childCount(), 1);
        EXPECT_EQ(outras->child(0)->text(0), QStringLiteral("Diversas"));
    }
}

TEST_F(AreaConhecimentoTest, TheConditionHidesAreasNeverGreatAreasAndOkNeedsAChoice)
{
    frame::TFormLocAreaConhec dlg;
    // The condition is SQL text with its own named parameters. It excludes codes 1 and 12: Exatas,
    // a great area, stays all the same, while Computação disappears and leaves Matemática as the
    // only child.
    dlg.Inicializa(4, QStringLiteral(" AND CodAreaConhecimento NOT IN (:Um, :Doze)"),
                   {{QStringLiteral("Um"), QStringLiteral("1")},
                    {QStringLiteral("Doze"), QStringLiteral("12")}});
    dlg.show();
    QTreeWidget* t = arvore(dlg);
    QTreeWidgetItem* exatas = abre(t, {QStringLiteral("Exatas")});
    ASSERT_NE(exatas, nullptr);
    ASSERT_EQ(exatas->childCount(), 1);
    EXPECT_EQ(exatas->child(0)->text(0), QStringLiteral("Matemática"));

    auto* ok = ui::requireChild<QPushButton>(dlg, QStringLiteral("BitBtnOk"));
    // Opening Exatas did not make it the current item, so there is no choice yet and Ok is off.
    EXPECT_FALSE(ok->isEnabled());
    t->setCurrentItem(exatas->child(0));
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The chosen code and name are read from the dialog after it has closed.
    EXPECT_EQ(dlg.CodAreaEscolhida, QStringLiteral("11"));
    EXPECT_EQ(dlg.NomeAreaEscolhida, QStringLiteral("Matemática"));
}

} // namespace
