// The windows laid out to open whole on a small screen, opened from the
// menu: Tab goes through every box, choice, button and list a person uses,
// top to bottom and left to right, in browsing and in an edit, and Shift+Tab
// goes back the same way; and their lists' headings are shown whole.
#include "alunos/janelas.h"
#include "bolsas/janelas.h"
#include "credenciamento/janelas.h"
#include "ensino/janelas.h"
#include "frame/dados.h"
#include "pessoas/formcolaborador.h"
#include "pessoas/janelas.h"
#include "platform/db/clock.h"
#include "platform/ui/dialogs.h"
#include "relatorios/alunos/janelas.h"
#include "tests/bolsas/ocupacaofixture.h"
#include "tests/credenciamento/relatoriosfixture.h"
#include "tests/support/alcance.h"
#include "tests/support/construtores.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"
#include "tests/support/titulosinteiros.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <functional>

namespace {

using util::u8;

// The group of exclusive choices the button is one of, if any: round
// choices, or buttons that stay down, which Qt's Tab enters once (the arrows
// move among them).
QObject* grupoExclusivo(const QWidget& w)
{
    auto* b = qobject_cast<const QAbstractButton*>(&w);
    if (!b || !b->isCheckable())
        return nullptr;
    if (b->group())
        return b->group()->exclusive() ? b->group() : nullptr;
    return b->autoExclusive() ? b->parentWidget() : nullptr;
}

// One stop of the walk: a control, or a group of exclusive choices.
QObject* parada(QWidget* w)
{
    if (QObject* grupo = grupoExclusivo(*w))
        return grupo;
    return w;
}

bool somenteLeitura(const QWidget& w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(&w))
        return e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(&w))
        return e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(&w))
        return e->isReadOnly();
    if (auto* e = qobject_cast<const QAbstractSpinBox*>(&w))
        return e->isReadOnly();
    return false;
}

// A control a person edits or uses that Tab may reach: shown, enabled, taking
// the focus by Tab (a choice of a group: any of them, Qt moving Tab's stop to
// the one last entered).
bool ehControleDoTab(const QWidget& w)
{
    if (!w.isVisible() || !w.isEnabled() || !testsupport::ehControleAlcancavel(w) ||
        somenteLeitura(w))
        return false;
    if (grupoExclusivo(w))
        return w.focusPolicy() != Qt::NoFocus;
    return (w.focusPolicy() & Qt::TabFocus) != 0;
}

QString nomeDe(QObject* p)
{
    if (auto* w = qobject_cast<QWidget*>(p); w && w->isWidgetType())
        if (parada(w) == w)
            return testsupport::nomeDoWidget(*w);
    if (!p->objectName().isEmpty())
        return p->objectName() + QStringLiteral("[]");
    return QStringLiteral("[%1]").arg(QLatin1String(p->metaObject()->className()));
}

std::string nomes(const QList<QObject*>& paradas)
{
    QStringList n;
    for (QObject* p : paradas)
        n << nomeDe(p);
    return n.join(QStringLiteral(", ")).toStdString();
}

// The stops of a part of the window in reading order: its controls, and the
// boxes and panels holding some, each read whole where it starts; by rows (a
// part whose top is above the middle of the row's first part belongs to its
// row), each row from left to right. A group of choices stands where
// its first choice does.
void leEmOrdem(QWidget& janela, QWidget& parte, QList<QObject*>* ordem,
               QHash<QObject*, QWidget*>* primeiro)
{
    struct Item
    {
        QWidget* w;
        QRect onde;
        bool controle;
    };
    QList<Item> itens;
    for (QWidget* w : parte.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible())
            continue;
        const bool controle = ehControleDoTab(*w);
        if (!controle) {
            bool temControles = false;
            for (const QWidget* dentro : w->findChildren<QWidget*>())
                temControles = temControles || ehControleDoTab(*dentro);
            if (!temControles)
                continue;
        }
        itens.append({w, QRect(w->mapTo(&janela, QPoint(0, 0)), w->size()), controle});
    }
    std::stable_sort(itens.begin(), itens.end(), [](const Item& a, const Item& b) {
        return a.onde.top() != b.onde.top() ? a.onde.top() < b.onde.top()
                                            : a.onde.left() < b.onde.left();
    });
    QList<QList<Item>> linhas;
    for (const Item& i : itens) {
        if (!linhas.isEmpty()) {
            const Item& guia = linhas.last().first();
            if (i.onde.top() < guia.onde.top() + guia.onde.height() / 2) {
                linhas.last().append(i);
                continue;
            }
        }
        linhas.append({i});
    }
    for (QList<Item>& linha : linhas) {
        std::stable_sort(linha.begin(), linha.end(), [](const Item& a, const Item& b) {
            return a.onde.left() < b.onde.left();
        });
        for (const Item& i : linha) {
            if (!i.controle) {
                leEmOrdem(janela, *i.w, ordem, primeiro);
                continue;
            }
            QObject* p = parada(i.w);
            if (!ordem->contains(p)) {
                ordem->append(p);
                primeiro->insert(p, i.w);
            }
        }
    }
}

QList<QObject*> emOrdemDeLeitura(QWidget& janela, QHash<QObject*, QWidget*>* primeiro)
{
    QList<QObject*> ordem;
    leEmOrdem(janela, janela, &ordem, primeiro);
    return ordem;
}

// The stops Tab (or Shift+Tab) reaches from the first, once round: until
// the focus is back on it, leaves the window, or the keys run out.
QList<QObject*> caminha(QWidget& janela, QWidget* inicio, const QList<QObject*>& paradas,
                        bool paraTras, QString* problema)
{
    testsupport::foca(inicio);
    QList<QObject*> vistas;
    QWidget* atual = QApplication::focusWidget();
    if (atual != inicio) {
        *problema = QStringLiteral("the first control, %1, takes no focus (%2 has it)")
                        .arg(testsupport::nomeDoWidget(*inicio),
                             atual ? testsupport::nomeDoWidget(*atual) : QStringLiteral("none"));
        return vistas;
    }
    vistas.append(parada(atual));
    for (int tecla = 0; tecla < 600; ++tecla) {
        if (paraTras)
            QTest::keyClick(atual, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(atual, Qt::Key_Tab);
        QWidget* antes = atual;
        atual = QApplication::focusWidget();
        if (atual == antes) {
            *problema =
                QStringLiteral("the key stays in %1").arg(testsupport::nomeDoWidget(*atual));
            return vistas;
        }
        if (!atual || !janela.isAncestorOf(atual)) {
            *problema =
                QStringLiteral("the focus left the window for %1")
                    .arg(atual ? testsupport::nomeDoWidget(*atual) : QStringLiteral("none"));
            return vistas;
        }
        QObject* p = parada(atual);
        if (p == vistas.first() && atual == inicio)
            return vistas;
        if (paradas.contains(p) && vistas.last() != p)
            vistas.append(p);
    }
    *problema = QStringLiteral("the walk never came back to the first control: it stays on %1")
                    .arg(testsupport::nomeDoWidget(*atual));
    return vistas;
}

class OrdemTabTest;

struct Caso
{
    const char* janela;
    const char* acao;
    // What the window asks on opening, answered; data it needs.
    std::function<void(OrdemTabTest&)> prepara;
    // The toolbar action that starts an edit (none: the window has none).
    const char* edita = nullptr;
    // The page of the window walked, shown.
    std::function<void(QWidget&)> mostra;
    // Tells apart the rows of one window in different states.
    const char* variante = "";
};

std::string nomeDoCaso(const Caso& c)
{
    return std::string(c.janela) + c.variante;
}

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << nomeDoCaso(c);
}

class OrdemTabTest : public janelatest::JanelaTest, public ::testing::WithParamInterface<Caso>
{
public:
    void SetUp() override
    {
        JanelaTest::SetUp();
        principal->usuario.EscopoTotal = true;
        principal->usuario.CodPessoa = u8("7");
        dados = std::make_unique<frame::TDados>();
        dados->EscopoTotal = true;
        frame::setDados(dados.get());
        alunos::RegistraJanelas(*principal);
        bolsas::RegistraJanelas(*principal);
        credenciamento::RegistraJanelas(*principal);
        ensino::RegistraJanelas(*principal);
        pessoas::RegistraJanelas(*principal);
        relalunos::RegistraJanelas(*principal);
        principal->acao(u8(GetParam().acao))->setEnabled(true);
        db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(
            QDateTime(QDate(2026, 6, 15), QTime(10, 30))));
    }

    void TearDown() override
    {
        JanelaTest::TearDown();
        frame::setDados(nullptr);
        db::Clock::setInstance(nullptr);
    }

    // The window the action opened, in front.
    QWidget* abre()
    {
        if (GetParam().prepara)
            GetParam().prepara(*this);
        aciona(GetParam().acao);
        voltaDoDialogo();
        EXPECT_EQ(dialogos->pendingScripts(), 0) << "a dialog the window should ask for";
        // The desktop gives the main window back its activation after a
        // dialog; the offscreen one needs asking.
        principal->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(principal.get()));
        QWidget* janela = nullptr;
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (sub->isVisible() && sub->widget()->objectName() == u8(GetParam().janela))
                janela = sub->widget();
        if (!janela)
            for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
                ADD_FAILURE() << sub->widget()->objectName().toStdString() << " opened";
        if (janela) {
            principal->mdiArea()->setActiveSubWindow(
                qobject_cast<QMdiSubWindow*>(janela->parentWidget()));
            if (GetParam().mostra)
                GetParam().mostra(*janela);
        }
        settle();
        return janela;
    }

    // Tab and Shift+Tab round the window, against its reading order.
    void confereOrdem(QWidget& janela, const char* estado)
    {
        settle();
        QHash<QObject*, QWidget*> primeiro;
        const QList<QObject*> ordem = emOrdemDeLeitura(janela, &primeiro);
        // Nothing to reach: a window that waits for its first step.
        if (ordem.isEmpty())
            return;
        QString problema;
        const QList<QObject*> frente =
            caminha(janela, primeiro.value(ordem.first()), ordem, false, &problema);
        EXPECT_EQ(nomes(frente), nomes(ordem)) << estado << ": Tab " << problema.toStdString();
        problema.clear();
        QList<QObject*> atras =
            caminha(janela, primeiro.value(ordem.first()), ordem, true, &problema);
        // Shift+Tab: the first, then the others from the last.
        if (!atras.isEmpty())
            std::reverse(atras.begin() + 1, atras.end());
        EXPECT_EQ(nomes(atras), nomes(ordem)) << estado << ": Shift+Tab " << problema.toStdString();
    }

    // A person found by name in the next search and chosen.
    void escolhePessoa(const char* nome, qlonglong codigo, const char* campo = "CodPessoa")
    {
        dialogos->addScript([nome, codigo, campo](QDialog& d) {
            d.findChild<QLineEdit*>(u8("EditAcha"))->setText(u8(nome));
            d.findChild<QPushButton*>(u8("btLocaliza"))->click();
            escolheNaPesquisa(d, u8(campo), codigo);
        });
    }

    // The row of the action's search whose field holds the value, chosen.
    void escolhe(const char* campo, const QVariant& valor)
    {
        dialogos->addScript([campo, valor](QDialog& d) { escolheNaPesquisa(d, u8(campo), valor); });
    }

    // Beatriz (501) holds credentialing 90 in the Music program (200) until
    // 30/06/2012; today is 10/03/2012.
    void credenciamentoVigente()
    {
        credtest::cenario(db);
        credtest::pedido(db, {.codigo = 90, .pessoa = 501, .grupo = 2});
        credtest::historico(db, {.pedido = 90,
                                 .data = credtest::quando(2007, 12, 1),
                                 .situacao = 2,
                                 .inicio = credtest::quando(2008, 7, 1),
                                 .fim = credtest::quando(2012, 6, 30)});
        db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(
            QDateTime(QDate(2012, 3, 10), QTime(10, 30))));
    }

    // Beatriz's request 90 at the Music program (200), filed on 01/09/2012,
    // now in the state; the turns of its diligence taken by those units in
    // order. Today is 12/10/2012.
    void pedidoEm(int situacao, const char* denominacao, std::initializer_list<int> turnos = {})
    {
        credtest::cenario(db);
        credtest::exec(db,
                       "INSERT INTO SITUACAOCREDENCIAMENTO (SitCredenciamento, "
                       "DenominacaoSitCredenciamento) VALUES (:C, :N)",
                       {{u8("C"), situacao}, {u8("N"), u8(denominacao)}});
        credtest::pedido(db, {.codigo = 90, .pessoa = 501, .grupo = 2});
        credtest::historico(db, {.pedido = 90,
                                 .data = credtest::quando(2012, 9, 1),
                                 .situacao = situacao,
                                 .inicio = credtest::quando(2012, 11, 1),
                                 .fim = credtest::quando(2016, 10, 31)});
        int nr = 0;
        for (int orgao : turnos)
            credtest::exec(db,
                           "INSERT INTO DILIGENCIACREDENCIAMENTO (CodSolCredenciamento, "
                           "NrSeqDiligenciaCredenciamento, CodOrgaoDiligencia, Parecer) VALUES "
                           "(90, :N, :O, 'Falta o plano de trabalho.')",
                           {{u8("N"), ++nr}, {u8("O"), orgao}});
        db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(
            QDateTime(QDate(2012, 10, 12), QTime(10, 30))));
        escolhe("CodSolCredenciamento", 90);
    }

    // ANA's occupation of scholarship 17, found by its holder.
    void ocupacaoDaAna()
    {
        bolsastest::cenarioOcupacao(db);
        dialogos->addScript([this](QDialog& d) {
            escolhePessoa("ANA", 601, "CodPessoaBolsista");
            d.findChild<QToolButton*>(u8("BotaoBolsista"))->click();
            d.findChild<QPushButton*>(u8("BitBtnOk"))->click();
        });
    }

    // Ana (2001), collaborator of the Mathematics department since 2005.
    void colaboradora()
    {
        testsupport::insereReferenciasPessoa(db);
        exec(u8("INSERT INTO TIPOCOLABORADOR (CodTipoColaborador, DenominacaoTipoColaborador) "
                "VALUES (1, 'Servidor aposentado convidado')"));
        testsupport::insere(db, testsupport::Unidade{.codigo = 100,
                                                     .nome = u8("Departamento de Matemática"),
                                                     .tipo = 4});
        testsupport::insere(db, testsupport::PessoaCadastrada{2001, u8("Ana Clara Vidal")});
        exec(u8("UPDATE ADMINI.ORGAO SET NomeConsulta = 'DEPARTAMENTO DE MATEMATICA' WHERE "
                "CodOrgao = 100"));
        exec(u8("UPDATE ADMINI.ORGAOQORVA SET StatusOrgao = 'A' WHERE CodOrgao = 100"));
        db::exec(db,
                 u8("INSERT INTO COLABORADOR (CodPessoa, NrSeq, CodTipoColaborador, CodOrgao, "
                    "DataInicio) VALUES (2001, 1, 1, 100, :I)"),
                 {{u8("I"), QDate(2005, 3, 1)}});
        escolhePessoa("ANA", 2001);
    }

    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    std::unique_ptr<frame::TDados> dados;
};

TEST_P(OrdemTabTest, TabWalksTheWindowAsItReads)
{
    QWidget* janela = abre();
    ASSERT_NE(janela, nullptr) << "the window did not open: "
                               << mensagens().join(u'\n').toStdString();
    confereOrdem(*janela, "browsing");
    if (const char* edita = GetParam().edita) {
        aciona(edita);
        ASSERT_TRUE(habilitada("ActionSalvar")) << edita << " started no edit";
        confereOrdem(*janela, edita);
    }
}

// Each list of the window as it opened in the main window of a small screen
// shows its headings whole.
TEST_P(OrdemTabTest, TheListsShowTheirHeadingsWhole)
{
    // The main window as it starts, on a small screen.
    principal->showNormal();
    principal->resize(1024, 700);
    settle();
    QWidget* janela = abre();
    ASSERT_NE(janela, nullptr) << "the window did not open: "
                               << mensagens().join(u'\n').toStdString();
    settle();
    testsupport::confereTitulosInteiros(*janela);
}

const Caso kCasos[] = {
    {"FormCadastroProficiencia", "ActionProficiencia"},
    {"FormHistoricoAluno", "ActionHistoricoAlunoNoCurso"},
    {"FormBolsasProgramaBolsa", "ActionProgramaBolsa", nullptr, "ActionNovo"},
    {"FormBolsasCadastroBolsas", "ActionCadastroBolsa", nullptr, "ActionNovo"},
    {"FormBolsasCadastroBolsista", "ActionCadastroBolsista",
     [](OrdemTabTest& t) {
         t.dialogos->addScript([](QDialog& d) {
             d.findChild<QCheckBox*>(u8("CheckBoxTodosBolsistas"))->setChecked(true);
             d.findChild<QPushButton*>(u8("BitBtnOk"))->click();
         });
     }},
    {"FormSolCredenciamentoDocente", "ActionSolCredenciamentoDocente", nullptr, "ActionNovo"},
    {"FormRecredenciamentoDocente", "ActionSolRecredenciamentoDocente",
     [](OrdemTabTest& t) {
         t.credenciamentoVigente();
         t.escolhe("CodSolCredenciamento", 90);
     }},
    {"FormAlteraCredencAprovado", "ActionAlteraCredencAprovado",
     [](OrdemTabTest& t) {
         t.credenciamentoVigente();
         t.escolhe("CodSolCredenciamento", 90);
     }},
    {"FormDescredenciamento", "ActionSolDescredenciamento",
     [](OrdemTabTest& t) {
         t.credenciamentoVigente();
         t.escolhe("CodSolCredenciamento", 90);
     }},
    {"FormSelRelEstrangeiroSS", "ActionRelAlunoEstrangeiroStrictoSensu"},
    {"FormSelRelEstrangeiroLS", "ActionRelEstrangeiroLatoSensu"},
    {"FormSelRelAlunoIngressoAfastamento", "ActionAlunoIngressoAfast"},
    {"FormNecessidadesEspeciais", "ActionAlunosNecesEsp"},
    {"FormMatriculaAtivdadeEnsino", "ActionMatriculaAlunoTurma"},
    {"FormMatriculaAtivdadeEnsinoEspecial", "ActionMatriculaAlunoEspecial"},
    {"FormMatriculaAlunoOutroPrograma", "ActionMatriculaCurso2"},
    {"FormMatriculaPorTurma", "ActionMatricPorTurma"},
    {"FormFechaTurma", "ActionFechaTurma"},
    {"FormPessoaColaborador", "ActionColaborador", [](OrdemTabTest& t) { t.colaboradora(); },
     "ActionAlterar",
     [](QWidget& j) {
         qobject_cast<pessoas::TFormColaborador*>(&j)->MostraAba(
             pessoas::TFormColaborador::AbaColaboracao);
     }},
    {"FEventoAcademico", "ActionEventoAcademico", nullptr, "ActionNovo"},
    {"FormParecerSolicitacaoDocente", "ActionParecerSolicitacaoDocente",
     [](OrdemTabTest& t) { t.pedidoEm(1, "Credenciamento Solicitado"); }, "ActionAlterar"},
    // The program answered the Chamber's diligence.
    {"FormParecerSolicitacaoDocente", "ActionParecerDiligencia",
     [](OrdemTabTest& t) {
         t.pedidoEm(3, "Credenciamento em Diligência", {1340, 200});
     },
     "ActionAlterar", nullptr, "Diligencia"},
    {"FormRespostaDiligencia", "ActionRespostaDiligencia",
     [](OrdemTabTest& t) { t.pedidoEm(3, "Credenciamento em Diligência", {1340}); },
     "ActionAlterar"},
    {"FormCorrecaoSolicitacao", "ActionCorrecaoSolicitacao",
     [](OrdemTabTest& t) { t.pedidoEm(1, "Credenciamento Solicitado"); }, "ActionAlterar"},
    {"FormBolsasCadastroBolsista", "ActionCadastroBolsista",
     [](OrdemTabTest& t) { t.ocupacaoDaAna(); }, "ActionAlterar", nullptr, "DeUmBolsista"},
};

INSTANTIATE_TEST_SUITE_P(JanelasRefeitas, OrdemTabTest, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& caso) {
                             return nomeDoCaso(caso.param);
                         });

} // namespace
