#include "ensino/aberturaturma.h"
#include "ensino/formturma.h"
#include "ensino/formunidepdistur.h"
#include "ensino/janelas.h"
#include "frame/direitos.h"
#include "tests/ensino/ensinofixture.h"
#include "tests/support/construtores.h"
#include "tests/support/janelafixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>

namespace {

using namespace ensinotest;
using ensino::TFormUniDepDisTur;

// Two centres under the university (its own superior), two departments of
// physics and one of history holding programs; the physics program teaches
// two current activities and an ended one.
class ArvoreTurmaTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        ensino::RegistraJanelas(*principal);
        principal->acao(QStringLiteral("ActionTurma"))->setEnabled(true);
        principal->usuario.EscopoTotal = true;
        periodos(db, 'S', 2004, 2008);
        using testsupport::Unidade;
        const Unidade unidades[] = {
            {.codigo = 1, .nome = QStringLiteral("Universidade Qorva"), .superior = 1, .tipo = 35},
            {.codigo = 10, .nome = QStringLiteral("Centro de Exatas"), .superior = 1, .tipo = 35},
            {.codigo = 20, .nome = QStringLiteral("Centro de Humanas"), .superior = 1, .tipo = 35},
            {.codigo = 100,
             .nome = QStringLiteral("Departamento de Física"),
             .superior = 10,
             .sigla = QStringLiteral("DFIS"),
             .tipo = 4},
            {.codigo = 110,
             .nome = QStringLiteral("Departamento de História"),
             .superior = 20,
             .tipo = 4},
            {.codigo = 200,
             .nome = QStringLiteral("Programa de Física"),
             .superior = 100,
             .sigla = QStringLiteral("PPGFIS"),
             .tipo = 11},
            {.codigo = 201,
             .nome = QStringLiteral("Programa de Óptica"),
             .superior = 100,
             .sigla = QStringLiteral("PPGOPT"),
             .tipo = 11},
            {.codigo = 210,
             .nome = QStringLiteral("Programa de História"),
             .superior = 110,
             .tipo = 11},
        };
        for (const Unidade& u : unidades)
            testsupport::insere(db, u);
        const struct
        {
            qlonglong codigo;
            const char* nome;
            const char* sigla;
            int fim;
        } atividades[] = {{5001, "Mecânica Quântica", "FIS01", 0},
                          {5002, "Eletromagnetismo", "FIS09", 0},
                          {5003, "Relatividade", "AFIS", 2006022}};
        for (const auto& a : atividades) {
            atividade(db, a.codigo, 'D', {{2004012, a.fim}}, 200);
            db::exec(db,
                     QStringLiteral("UPDATE ATIVIDADEENSINO SET NomeAtividadeEnsino = :N, "
                                    "SiglaAtividadeEnsino = :S WHERE CodAtividadeEnsino = :A"),
                     {{QStringLiteral("N"), QString::fromUtf8(a.nome)},
                      {QStringLiteral("S"), QString::fromLatin1(a.sigla)},
                      {QStringLiteral("A"), a.codigo}});
        }
        turma(db, 5001, "A", 2005012);
        turma(db, 5001, "B", 2005012);
        // A second row of code A: one class node, one node per period.
        exec(QStringLiteral("INSERT INTO TURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                            "PeriodoLetivoInicio, NrSemanas) VALUES (5001, 'A', 2, 2007022, 18)"));
        oferta(5001, "A", 1, 2005012);
        oferta(5001, "A", 1, 2007022, "Tópicos de verão");
        oferta(5001, "A", 2, 2007022, "Tópicos de verão");
        // A code with a quote reaches the statements only as a value.
        turma(db, 5003, "D'", 2005012, 2006022);
        oferta(5003, "D'", 1, 2005012);
    }

    void TearDown() override
    {
        ensino::RegistraAberturaTurma({});
        JanelaTest::TearDown();
    }

    void oferta(qlonglong atividade, const char* turma, int seq, int periodo,
                const char* subtitulo = nullptr)
    {
        db::exec(
            db,
            QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, "
                           "NrSeqTurma, PeriodoLetivoValidade, NrVagasOferecidas, SubTitulo) "
                           "VALUES (:A, :T, :S, :P, 20, :Sub)"),
            {{QStringLiteral("A"), atividade},
             {QStringLiteral("T"), QString::fromLatin1(turma)},
             {QStringLiteral("S"), seq},
             {QStringLiteral("P"), periodo},
             {QStringLiteral("Sub"),
              testsupport::textoOuNulo(subtitulo ? QString::fromUtf8(subtitulo) : QString())}});
    }

    TFormUniDepDisTur* arvore() const { return TFormUniDepDisTur::Aberta(principal->mdiArea()); }

    TFormUniDepDisTur& abre()
    {
        aciona("ActionTurma");
        TFormUniDepDisTur* a = arvore();
        EXPECT_NE(a, nullptr);
        return *a;
    }

    template <class T = QWidget> T* controle(const char* nome) const
    {
        T* w = arvore()->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }

    QTreeWidget* tree() const { return controle<QTreeWidget>("TreeView"); }

    static QStringList textos(const QTreeWidgetItem* pai)
    {
        QStringList out;
        for (int i = 0; i < pai->childCount(); ++i)
            out << pai->child(i)->text(0);
        return out;
    }
    QStringList raizes() const { return textos(tree()->invisibleRootItem()); }

    // The node of the path of texts, each level expanded on the way as a
    // click on its arrow would, and made current.
    QTreeWidgetItem* nodo(const QStringList& caminho)
    {
        QTreeWidgetItem* item = tree()->invisibleRootItem();
        for (const QString& texto : caminho) {
            if (item != tree()->invisibleRootItem())
                item->setExpanded(true);
            QTreeWidgetItem* achado = nullptr;
            for (int i = 0; i < item->childCount() && !achado; ++i)
                if (item->child(i)->text(0) == texto)
                    achado = item->child(i);
            EXPECT_NE(achado, nullptr) << texto.toStdString() << " in "
                                       << textos(item).join(QLatin1Char('|')).toStdString();
            if (!achado)
                return nullptr;
            item = achado;
        }
        tree()->setCurrentItem(item);
        return item;
    }

    static QStringList fisica(QStringList resto = {})
    {
        return QStringList{QStringLiteral("Departamento de Física"),
                           QStringLiteral("Programa de Física")} +
               resto;
    }

    void clica(const char* nome)
    {
        controle<QAbstractButton>(nome)->click();
        settle();
    }

    QString painel(const char* nome) const { return controle<QLabel>(nome)->text(); }

    // The class window's doors, noting what the tree hands them.
    QStringList abertas;
    void registraAbertura()
    {
        ensino::RegistraAberturaTurma(
            {.Oferecimento =
                 [this](qlonglong a, const QString& t, qlonglong o) {
                     abertas << QStringLiteral("oferecimento %1 %2 [%3]").arg(a).arg(t).arg(o);
                 },
             .NovaTurma =
                 [this](qlonglong a, const QString& t) {
                     abertas << QStringLiteral("nova turma %1 %2").arg(a).arg(t);
                 },
             .NovoOferecimento =
                 [this](qlonglong a, const QString& t) {
                     abertas << QStringLiteral("novo oferecimento %1 %2").arg(a).arg(t);
                 }});
    }

    bool visivel() const { return arvore() && arvore()->parentWidget()->isVisible(); }
};

// A full-scope user: the units collapsed, in name order, with no record
// command; each level read as it expands, with its status-bar texts; the
// order choice rebuilds the tree, units then in descending order.
TEST_F(ArvoreTurmaTest, FullScopeUnitsExpandLevelByLevel)
{
    TFormUniDepDisTur& a = abre();
    EXPECT_EQ(a.windowTitle(), QStringLiteral("Seleção de Turma"));
    EXPECT_EQ(barra(), QStringLiteral("00000"));
    QStringList nomes{QStringLiteral("Centro de Exatas"), QStringLiteral("Centro de Humanas"),
                      QStringLiteral("Departamento de Física"),
                      QStringLiteral("Departamento de História"),
                      QStringLiteral("Universidade Qorva")};
    EXPECT_EQ(raizes(), nomes);
    for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
        EXPECT_FALSE(tree()->topLevelItem(i)->isExpanded());
        EXPECT_EQ(tree()->topLevelItem(i)->childCount(), 0);
    }

    nodo({QStringLiteral("Departamento de Física")});
    EXPECT_EQ(painel("PainelTipo"), QStringLiteral("Unidade de Ensino Universitária"));
    QTreeWidgetItem* programa = nodo(fisica());
    EXPECT_EQ(textos(programa->parent()), (QStringList{QStringLiteral("Programa de Física"),
                                                       QStringLiteral("Programa de Óptica")}));
    EXPECT_EQ(painel("PainelSigla"), QStringLiteral("PPGFIS"));
    EXPECT_EQ(painel("PainelTipo"), QStringLiteral("Departamento de Ensino"));
    programa->setExpanded(true);
    EXPECT_EQ(textos(programa), (QStringList{QStringLiteral("Eletromagnetismo (FIS09)"),
                                             QStringLiteral("Mecânica Quântica (FIS01)")}));
    nodo(fisica({QStringLiteral("Mecânica Quântica (FIS01)")}));
    EXPECT_EQ(painel("PainelSigla"), QString());
    EXPECT_EQ(painel("PainelTipo"), QStringLiteral("Disciplina"));
    QTreeWidgetItem* turma =
        nodo(fisica({QStringLiteral("Mecânica Quântica (FIS01)"), QStringLiteral("A")}));
    EXPECT_EQ(textos(turma->parent()), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(turma->foreground(0).color(), QColor(0, 0, 255));
    turma->setExpanded(true);
    // The period in nine characters; one node for the two rows of 2007/2.
    EXPECT_EQ(textos(turma), (QStringList{QStringLiteral("2005/1   "),
                                          QStringLiteral("2007/2    - Tópicos de verão")}));
    EXPECT_NE(turma->child(0)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    // The class and offering nodes leave the panels as they were.
    nodo(fisica());
    tree()->setCurrentItem(turma->child(1));
    EXPECT_EQ(painel("PainelSigla"), QStringLiteral("PPGFIS"));
    EXPECT_EQ(painel("PainelTipo"), QStringLiteral("Departamento de Ensino"));

    clica("RadioSigla");
    std::reverse(nomes.begin(), nomes.end());
    EXPECT_EQ(raizes(), nomes);
    EXPECT_FALSE(tree()->topLevelItem(0)->isExpanded());
    programa = nodo(fisica());
    programa->setExpanded(true);
    EXPECT_EQ(textos(programa), (QStringList{QStringLiteral("Mecânica Quântica (FIS01)"),
                                             QStringLiteral("Eletromagnetismo (FIS09)")}));
}

// "Não-Ativas": the units again in descending order, collapsed, and only the
// ended activity; its class code with a quote lists its offering.
TEST_F(ArvoreTurmaTest, NaoAtivasListsEndedActivitiesOnly)
{
    abre();
    clica("RadioNaoAtivas");
    EXPECT_EQ(raizes().first(), QStringLiteral("Universidade Qorva"));
    EXPECT_EQ(raizes().last(), QStringLiteral("Centro de Exatas"));
    QTreeWidgetItem* programa = nodo(fisica());
    programa->setExpanded(true);
    EXPECT_EQ(textos(programa), QStringList{QStringLiteral("Relatividade (AFIS)")});
    QTreeWidgetItem* turma =
        nodo(fisica({QStringLiteral("Relatividade (AFIS)"), QStringLiteral("D'")}));
    turma->setExpanded(true);
    EXPECT_EQ(textos(turma), QStringList{QStringLiteral("2005/1   ")});
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(QLatin1Char('|')).toStdString();
}

// A restricted user: the tree built expanded down to the offerings, with
// only the units his rights on pg0069 (or "gerencia") reach; a right on
// unit 1 itself never makes the university a root, and a right on another
// application shows nothing.
TEST_F(ArvoreTurmaTest, RestrictedUserSeesHisUnitsExpanded)
{
    principal->usuario.EscopoTotal = false;
    frame::criaTabelaDireitos(
        principalDb,
        {frame::EscopoOrgao{1, QStringLiteral("E")}, frame::EscopoOrgao{200, QStringLiteral("E")}},
        {{QStringLiteral("pg0069"), true, true, true}});
    for (const char* direito : {"(210, 'E', 'pg0029')", "(201, 'E', 'gerencia')"})
        db::exec(principalDb, QStringLiteral("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, "
                                             "Aplicacao) VALUES ") +
                                  QLatin1String(direito));
    abre();
    EXPECT_EQ(raizes(), QStringList{QStringLiteral("Departamento de Física")});
    QTreeWidgetItem* unidade = tree()->topLevelItem(0);
    EXPECT_TRUE(unidade->isExpanded());
    EXPECT_EQ(textos(unidade), (QStringList{QStringLiteral("Programa de Física"),
                                            QStringLiteral("Programa de Óptica")}));
    QTreeWidgetItem* programa = unidade->child(0);
    EXPECT_TRUE(programa->isExpanded());
    ASSERT_EQ(textos(programa).size(), 2);
    QTreeWidgetItem* mecanica = programa->child(1);
    EXPECT_TRUE(mecanica->isExpanded());
    ASSERT_EQ(mecanica->childCount(), 2);
    EXPECT_TRUE(mecanica->child(0)->isExpanded());
    EXPECT_EQ(textos(mecanica->child(0)).size(), 2);

    // After a choice the tree is expanded again.
    clica("RadioSigla");
    EXPECT_TRUE(tree()->topLevelItem(0)->child(0)->isExpanded());
}

// "Confirma" (the button, the Enter key, a double click) on an offering or a
// class hands it to the class window and hides the tree, which the action
// shows again; on an activity it does nothing.
TEST_F(ArvoreTurmaTest, ConfirmaOpensTheOfferingAndHidesTheTree)
{
    registraAbertura();
    abre();
    EXPECT_TRUE(controle("btConfirma")->isEnabled());
    nodo(fisica({QStringLiteral("Mecânica Quântica (FIS01)")}));
    clica("btConfirma");
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_TRUE(visivel());

    nodo(fisica({QStringLiteral("Mecânica Quântica (FIS01)"), QStringLiteral("A"),
                 QStringLiteral("2007/2    - Tópicos de verão")}));
    clica("btConfirma");
    EXPECT_EQ(abertas, QStringList{QStringLiteral("oferecimento 5001 A [2007022]")});
    EXPECT_FALSE(visivel());
    TFormUniDepDisTur* escondida = arvore();

    aciona("ActionTurma");
    EXPECT_EQ(arvore(), escondida);
    EXPECT_TRUE(visivel());
    nodo(fisica({QStringLiteral("Mecânica Quântica (FIS01)"), QStringLiteral("B")}));
    QTest::keyClick(tree(), Qt::Key_Return);
    EXPECT_EQ(abertas.last(), QStringLiteral("oferecimento 5001 B [0]"));
    EXPECT_FALSE(visivel());

    aciona("ActionTurma");
    QTreeWidgetItem* oferta = nodo(fisica({QStringLiteral("Mecânica Quântica (FIS01)"),
                                           QStringLiteral("A"), QStringLiteral("2005/1   ")}));
    tree()->scrollToItem(oferta);
    settle();
    const QRect r = tree()->visualItemRect(oferta);
    ASSERT_TRUE(tree()->viewport()->rect().contains(r.center()));
    QTest::mousePress(tree()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, {}, r.center());
    settle();
    EXPECT_EQ(abertas.last(), QStringLiteral("oferecimento 5001 A [2005012]"));
    EXPECT_FALSE(visivel());
    // The class window's search shows it again, as it was left.
    arvore()->Mostra();
    settle();
    EXPECT_TRUE(visivel());
    EXPECT_EQ(ativa(), arvore());
    EXPECT_EQ(tree()->currentItem()->text(0), QStringLiteral("2005/1   "));
}

// Monthly periods: the tree's texts of months 1 and 10 begin alike, the
// class window still opens on the offering chosen.
TEST_F(ArvoreTurmaTest, ConfirmaOnAnOfferingOfMonth10To12OpensThatOffering)
{
    periodos(db, 'M', 2006, 2006);
    atividade(db, 5004, 'D', {{2006016}}, 200);
    turma(db, 5004, "A", 2006016);
    for (int periodo : {2006016, 2006106, 2006116, 2006126})
        oferta(5004, "A", 1, periodo);
    abre();
    // Month 10 first: the first opening shows the comparison alone; the
    // others reuse the open class window.
    for (const char* texto : {"2006/10  ", "2006/1   ", "2006/11  ", "2006/12  "}) {
        SCOPED_TRACE(texto);
        aciona("ActionTurma");
        nodo(fisica({QStringLiteral("Atividade 5004 (AT5004)"), QStringLiteral("A"),
                     QString::fromLatin1(texto)}));
        clica("btConfirma");
        auto* turma = qobject_cast<ensino::TFormTurma*>(ativa());
        ASSERT_NE(turma, nullptr);
        EXPECT_EQ(turma->findChild<QLineEdit*>(QStringLiteral("RxDBComboEditPeriodoLetivo"))
                      ->text()
                      .trimmed(),
                  QString::fromLatin1(texto).trimmed());
    }
}

// "Novo" on an activity hands its greatest class code, read when the
// activity was never expanded, or "A" without classes; on a class, a new
// offering of it; either closes the tree.
TEST_F(ArvoreTurmaTest, NovoStartsANewClassOrOffering)
{
    registraAbertura();
    const struct
    {
        QStringList caminho;
        QString aberta;
    } casos[] = {
        {fisica({QStringLiteral("Mecânica Quântica (FIS01)")}),
         QStringLiteral("nova turma 5001 B")},
        {fisica({QStringLiteral("Eletromagnetismo (FIS09)")}), QStringLiteral("nova turma 5002 A")},
        {fisica({QStringLiteral("Mecânica Quântica (FIS01)"), QStringLiteral("B")}),
         QStringLiteral("novo oferecimento 5001 B")},
    };
    for (const auto& caso : casos) {
        abre();
        QTreeWidgetItem* item = nodo(caso.caminho);
        ASSERT_NE(item, nullptr);
        item->setExpanded(false);
        clica("btNovo");
        EXPECT_EQ(abertas.value(abertas.size() - 1), caso.aberta);
        EXPECT_EQ(arvore(), nullptr) << caso.aberta.toStdString();
    }
    // Elsewhere nothing happens.
    abre();
    nodo(fisica());
    clica("btNovo");
    EXPECT_EQ(abertas.size(), 3);
    EXPECT_TRUE(visivel());
    clica("btCancela");
    EXPECT_EQ(arvore(), nullptr);
}

// Until the class window registers its doors, the buttons that would open
// it are off.
TEST_F(ArvoreTurmaTest, ButtonsOffUntilTheClassWindowIsRegistered)
{
    ensino::RegistraAberturaTurma({});
    abre();
    EXPECT_FALSE(controle("btConfirma")->isEnabled());
    EXPECT_FALSE(controle("btNovo")->isEnabled());
    EXPECT_TRUE(controle("btCancela")->isEnabled());
}

} // namespace
