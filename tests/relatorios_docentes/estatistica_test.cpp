/*
 * Drives the statistics frame through its panels: a definition is typed in, validated, turned into
 * a grouped count over the advising data and compared as labels, counts and shares. The fixture
 * fills the database, registers the fields and shows the frame; the tests then go through define
 * for the input and through valida or calcula for the outcome. The same 31 advisings lie under all
 * the counts, so the expected numbers can be checked against each other. The end of the file
 * covers the chart window with its messages and, without a database, the label cut.
 */
#include "platform/db/memorydataset.h"
#include "platform/util/seam.h"
#include "relatorios/docentes/camposorientacao.h"
#include "relatorios/docentes/frametiposestat.h"
#include "relatorios/docentes/visualizaestat.h"
#include "tests/relatorios_docentes/orientacoes.h"
#include "tests/support/fixedclock.h"
#include "tests/support/seamfakes.h"
#include "tests/support/testdatabase.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPieSeries>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using namespace reldocentes;

// One result row in a form that can be compared directly. The share is kept as the printed text
// with its decimal comma, so no floating-point tolerance is needed.
struct Item
{
    QString rotulo;
    int num;
    QString percent;
    bool operator==(const Item&) const = default;
};

// GoogleTest finds this overload through the argument's namespace and prints "label:count:share"
// on a mismatch instead of raw bytes.
void PrintTo(const Item& i, std::ostream* os)
{
    *os << i.rotulo.toStdString() << ':' << i.num << ':' << i.percent.toStdString();
}

class EstatisticaTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        orientacoestest::insereOrientacoes(db);
        frame = std::make_unique<TFrameTiposEstat>();
        RegistraCamposOrientacao(*frame, true, db);
        frame->DefineBancoDeDados(db);
        frame->resize(700, 500);
        frame->show();
        frame->activateWindow();
        // The focus checks need an active window, since hasFocus() is false in a window that isn't
        // active, and activation may arrive only after show() has returned.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }

    void TearDown() override
    {
        // The frame was given the database, so it has to go before the base class takes the
        // database down.
        frame.reset();
        DatabaseTest::TearDown();
    }

    static void escolhe(QComboBox* c, const QString& texto)
    {
        // A text that isn't in the list gives index -1 and empties the box, which the next line
        // reports. That assertion leaves only this helper, and the caller goes on.
        c->setCurrentIndex(c->findText(texto));
        ASSERT_EQ(c->currentText(), texto);
    }

    // A statistic typed into a panel.
    void define(TFrameTipoEstat* p, const QString& campo1, const QString& num,
                const QString& ordem = QStringLiteral("Maiores"), const QString& campo2 = {})
    {
        escolhe(p->EditCampo1, campo1);
        p->EditNum->clear();
        // The number goes in key by key, so it passes through the edit's own input handling like a
        // user's.
        QTest::keyClicks(p->EditNum, num);
        escolhe(p->EditOrdenacao, ordem);
        escolhe(p->EditTipo, QStringLiteral("Barra"));
        if (!campo2.isEmpty()) {
            // A click toggles, so the second level must still be off when this is called. It is
            // switched on before its field is chosen.
            p->CBUsarSegNivel->click();
            escolhe(p->EditCampo2, campo2);
        }
    }

    static QString sqlBasico()
    {
        return SQLBasicoEstat{
            SqlBasicoOrientacao(), WhereBasicoOrientacao(), FromBasicoOrientacao(), {}, {}}
            .completo();
    }

    QList<Item> calcula(int indice, const ArgumentosEstat& args, const QString& coluna = "A1")
    {
        QList<Item> itens;
        // The query runs here. The rows are then reduced to the asked column, the count and the
        // printed share, in the order the list gives them.
        const auto lista = frame->CalculaDadosEstatistica(indice, sqlBasico(), args);
        for (const TDadoEstat& d : lista->itens())
            itens.append({ValorColunaDadoEstat(d, coluna), d.num, PercentualTexto(d.percent)});
        return itens;
    }

    std::pair<QString, QString> valida(int indice = 0)
    {
        QString mensagem;
        QWidget* controle = nullptr;
        // A valid panel gives a pair of empty strings, which the tests write as {}. Otherwise a
        // control must have been named, since its name is read without a check.
        if (frame->ValidaEstatistica(indice, &mensagem, &controle))
            return {};
        return {mensagem, controle->objectName()};
    }

    // Replaces the clock for the length of a test. Members are destroyed in reverse order, so the
    // frame, declared after it, is gone before the real clock returns.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(QDate(2024, 3, 5), QTime(10, 0))};
    std::unique_ptr<TFrameTiposEstat> frame;
};

// Most cases begin with a complete definition and then spoil one entry, so the message can only
// come from that entry. An empty expectation means the panel is valid.
TEST_F(EstatisticaTest, ValidationNamesTheFirstFaultAndItsControl)
{
    const QString escopo = QStringLiteral("Orientações por Escopo de Credenciamento");
    const QString programa = QStringLiteral("Orientações por Programa");
    struct Caso
    {
        const char* nome;
        std::function<void(TFrameTipoEstat*)> preenche;
        std::pair<QString, QString> esperado;
    } casos[] = {
        {"nothing", [](TFrameTipoEstat*) {}, {"Informe o 1o. Nível.", "EditCampo1"}},
        {"no number",
         [&](TFrameTipoEstat* p) { escolhe(p->EditCampo1, escopo); },
         {"Campo obrigatório.", "EditNum"}},
        {"zero items", [&](TFrameTipoEstat* p) { define(p, escopo, "0"); }, {}},
        {"no order",
         [&](TFrameTipoEstat* p) {
             // define has already chosen an order, so it has to be taken away again.
             define(p, escopo, "3");
             p->EditOrdenacao->setCurrentIndex(-1);
         },
         {"Campo obrigatório.", "EditOrdenacao"}},
        {"empty letter limit",
         [&](TFrameTipoEstat* p) {
             define(p, escopo, "3");
             p->EditQtdLetras->clear();
         },
         {"Campo obrigatório.", "EditQtdLetras"}},
        // Unchecked, the limit is 0 (no limit), which passes once checked again.
        {"limit unchecked then checked",
         [&](TFrameTipoEstat* p) {
             define(p, escopo, "3");
             p->CBLimitarLetras->click();
             p->CBLimitarLetras->click();
             EXPECT_EQ(p->EditQtdLetras->text(), "0");
         },
         {}},
        {"empty second level",
         [&](TFrameTipoEstat* p) {
             // The click turns the second level on and leaves its field empty.
             define(p, escopo, "3");
             p->CBUsarSegNivel->click();
         },
         {"Informe o 2o. Nível.", "EditCampo2"}},
        {"second level equal",
         [&](TFrameTipoEstat* p) { define(p, escopo, "3", "Maiores", escopo); },
         {"Primeiro nível não pode ser igual ao segundo nível", "EditCampo2"}},
        {"unchecked equal second level",
         [&](TFrameTipoEstat* p) {
             // The second click turns the level off again. The equal field is still selected but
             // no longer takes part in the validation.
             define(p, escopo, "3", "Maiores", escopo);
             p->CBUsarSegNivel->click();
         },
         {}},
        {"two levels",
         [&](TFrameTipoEstat* p) { define(p, escopo, "3", "Menores", programa); },
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Every case gets a new panel, and the spoiled ones stay in the list. Only the last index
        // is validated, so they don't interfere.
        TFrameTipoEstat* p = frame->AdicionaEstatistica();
        c.preenche(p);
        EXPECT_EQ(valida(frame->Quantidade() - 1), c.esperado);
        // "Consultar..." only for one level.
        EXPECT_EQ(p->BBVer->isEnabled(), !p->CBUsarSegNivel->isChecked());
    }
}

TEST_F(EstatisticaTest, PanelButtonsKeepTheListBetweenOneAndNinetyNine)
{
    EXPECT_EQ(frame->Quantidade(), 1);
    EXPECT_EQ(frame->Painel(0)->EditQtdLetras->text(), "50");
    // The loop ends only because the button disables itself at the limit.
    while (frame->BBMais->isEnabled())
        frame->BBMais->click();
    EXPECT_EQ(frame->Quantidade(), 99);
    EXPECT_EQ(frame->Painel(98)->objectName(), "FrameTipoEstat99");
    // click() does nothing on a disabled button, so the number stays at 99.
    frame->BBMais->click();
    EXPECT_EQ(frame->Quantidade(), 99);

    // "&Remove" with nothing marked removes nothing, yet focuses the last panel.
    frame->Painel(0)->EditNum->setFocus();
    frame->BBMenos->click();
    EXPECT_EQ(frame->Quantidade(), 99);
    EXPECT_TRUE(frame->Painel(98)->EditCampo1->hasFocus());

    // The indexes 0, 2, ... 98 are 50 panels, which leaves 49. The former index 1 moves to the
    // front and keeps its name, "FrameTipoEstat2": names count from 1 and aren't given out again
    // after a removal.
    for (int i = 0; i < 99; i += 2)
        frame->Painel(i)->CBMarcacao->setChecked(true);
    frame->BBMenos->click();
    EXPECT_EQ(frame->Quantidade(), 49);
    EXPECT_EQ(frame->Painel(0)->objectName(), "FrameTipoEstat2");
    for (int i = 0; i < 49; ++i)
        frame->Painel(i)->CBMarcacao->setChecked(true);
    frame->BBMenos->click();
    EXPECT_EQ(frame->Quantidade(), 0);
    EXPECT_FALSE(frame->BBMenos->isEnabled());
    QString mensagem;
    QWidget* controle = nullptr;
    EXPECT_FALSE(frame->ValidaEstatisticas(&mensagem, &controle));
    EXPECT_EQ(mensagem, "Ao menos uma estatística deve ser especificada");
    // With no panel left there is no edit to point at, so the frame itself is named as the control
    // at fault.
    EXPECT_EQ(controle, frame.get());
}

TEST_F(EstatisticaTest, SmallestItemsThenTheOthersSummed)
{
    define(frame->Painel(0), QStringLiteral("Orientações por Escopo de Credenciamento"), "2",
           QStringLiteral("Menores"));
    const DefinicaoEstat d = frame->Definicao(0);
    // The two smallest are Específico with 2 and Banca with 3, shown by label and not by count.
    // The others, 6 + 12 + 8, are summed as 26.
    EXPECT_EQ(calcula(0, ArgumentosEstat::Grafico(d)), QList<Item>({{"Banca", 3, "100,000"},
                                                                    {"Específico", 2, "100,000"},
                                                                    {"Outros", 26, "100,000"}}));
    // The statement went to the clipboard, with its aliases written "AS", and runs.
    const QString copiado = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copiado.contains(QLatin1String("AS A1"))) << copiado.toStdString();
    // The statement gives all five scopes although two were asked for: the limit and the summed
    // item are applied to its rows afterwards.
    EXPECT_EQ(db::select(db, copiado).size(), 5);

    // Zero means no limit, so every scope stands for itself and no summed item follows.
    frame->Painel(0)->EditNum->setText(QStringLiteral("0"));
    EXPECT_EQ(calcula(0, ArgumentosEstat::Grafico(frame->Definicao(0))),
              QList<Item>({{"Banca", 3, "100,000"},
                           {"Coorientação", 6, "100,000"},
                           {"Disciplinas", 12, "100,000"},
                           {"Específico", 2, "100,000"},
                           {"Orientação Plena", 8, "100,000"}}));
    // As many items as rows: nothing is left for the others.
    frame->Painel(0)->EditNum->setText(QStringLiteral("5"));
    EXPECT_EQ(calcula(0, ArgumentosEstat::Grafico(frame->Definicao(0))).size(), 5);
}

// The share is taken within the first-level item, not over the whole. Disciplinas has 12, so its 4
// and 8 give 33,333 and 66,667, and a scope with a single program has 100,000. All five scopes
// appear although the number typed is 2.
TEST_F(EstatisticaTest, SecondLevelRowsGroupedByTheFirstWithTheirShares)
{
    define(frame->Painel(0), QStringLiteral("Orientações por Escopo de Credenciamento"), "2",
           QStringLiteral("Maiores"), QStringLiteral("Orientações por Programa"));
    db::MemoryDataSet tabela;
    frame->PreencheDataSetEstatistica(tabela, 0, sqlBasico(),
                                      ArgumentosEstat::SegundoNivel(frame->Definicao(0)));
    QStringList linhas;
    for (tabela.first(); !tabela.eof(); tabela.next())
        linhas << tabela.field(QStringLiteral("A1")).asString() + QLatin1Char('|') +
                      tabela.field(QStringLiteral("A2")).asString() + QLatin1Char('|') +
                      tabela.field(QStringLiteral("num")).asString() + QLatin1Char('|') +
                      tabela.field(QStringLiteral("percentstr")).asString();
    EXPECT_EQ(linhas, QStringList({"Banca|Programa de Física|3|100,000",
                                   "Coorientação|Programa de Física|6|100,000",
                                   "Disciplinas|Programa de Química|4|33,333",
                                   "Disciplinas|Programa de Física|8|66,667",
                                   "Específico|Programa de Física|2|100,000",
                                   "Orientação Plena|Programa de Física|8|100,000"}));
}

// There are as many rows as advisings, 31. In a row, textos[0] holds the first-level label and
// textos[4] that of the second level.
TEST_F(EstatisticaTest, AdviseeOverAdvisorCountsEachPair)
{
    define(frame->Painel(0), QStringLiteral("Orientações por Orientando"), "0",
           QStringLiteral("Maiores"), QStringLiteral("Orientações por Orientador"));
    const std::unique_ptr<TListaDadosEstat> lista = frame->CalculaDadosEstatistica(
        0, sqlBasico(), ArgumentosEstat::SegundoNivel(frame->Definicao(0)));
    ASSERT_EQ(lista->Quantidade(), 31);
    EXPECT_EQ(lista->PegaDado(0).textos[0], "Aluno 01");
    EXPECT_EQ(lista->PegaDado(0).textos[4], "Prof. Alves");
    EXPECT_EQ(lista->PegaDado(8).textos[4], "Prof. Brito");
}

// 11 + 20 makes the full 31, so advisings without a type are kept under a label of their own and
// not lost from the count.
TEST_F(EstatisticaTest, UntypedAdvisingsHaveTheirOwnItem)
{
    define(frame->Painel(0), QStringLiteral("Orientações por Tipo"), "0");
    EXPECT_EQ(calcula(0, ArgumentosEstat::Grafico(frame->Definicao(0))),
              QList<Item>({{"** Sem Tipo de Orientação **", 11, "100,000"},
                           {"Orientação", 20, "100,000"}}));
}

TEST_F(EstatisticaTest, ConsultarOpensAChartOnlyForAValidStatistic)
{
    // Messages are recorded instead of shown, so no dialog waits for an answer.
    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> mensagens;
    // The field names a table that the base statement doesn't have. It passes the panel's
    // validation and fails only when the count runs.
    frame->AdicionaCampo(QStringLiteral("X.Nada A"), QStringLiteral("Campo Quebrado"), {}, {},
                         QStringLiteral("X.Nada"), {}, 0);
    // The callback captures this string by reference, so assigning to it later changes the
    // statement of the next request.
    QString sql = SqlBasicoOrientacao();
    frame->DefinePegaSQLBasico([&sql](QObject*, int) {
        return SQLBasicoEstat{sql, WhereBasicoOrientacao(), FromBasicoOrientacao(), {}, {}};
    });
    // Guarded pointers, because a window may be deleted before the test looks at it again.
    QList<QPointer<QWidget>> abertas;
    frame->DefineMostraJanela([&abertas](QWidget* w) {
        abertas << w;
        w->show();
    });
    // Remembers how many messages were already read, so that each request returns only its own.
    qsizetype vistas = 0;
    auto consulta = [&] {
        frame->Painel(0)->BBVer->click();
        const QStringList t = mensagens->texts().mid(vistas);
        vistas = mensagens->texts().size();
        return t;
    };
    // An invalid panel: its message, no window.
    EXPECT_EQ(consulta(), QStringList({"Informe o 1o. Nível."}));
    EXPECT_TRUE(abertas.isEmpty());
    // A failing count: the window stays, empty, under the error's message.
    define(frame->Painel(0), QStringLiteral("Campo Quebrado"), "0");
    EXPECT_EQ(consulta().size(), 1);
    ASSERT_EQ(abertas.size(), 1);
    auto* g = qobject_cast<TFormVisualizaEstat*>(abertas.at(0).data());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Series2->count(), 0);
    EXPECT_TRUE(g->isVisible());
    // A base statement without its count column.
    sql = QStringLiteral("SELECT count(*) qtd");
    // This is found before any window is made, so the number of opened windows stays at one,
    // unlike after the failing count above.
    EXPECT_EQ(consulta(), QStringList({"campo 'num' deve constar no SQLBasico"}));
    EXPECT_EQ(abertas.size(), 1);
    // The test took the windows over and has to delete them; a pointer already null is harmless to
    // delete.
    for (const QPointer<QWidget>& w : abertas)
        delete w.data();
}

TEST(EstatisticaLista, SortKeysAndLabelCut)
{
    // A name outside the known columns is an error and isn't silently read as some other column.
    EXPECT_THROW(ColunaDadoEstat(QStringLiteral("E1")), std::exception);
    // The dots count towards the limit: with 8, five letters and "..." remain, while a label of
    // exactly 8 is left whole. With 3 or less only the dots are left, even where they exceed the
    // limit, and 0 means no limit.
    const struct
    {
        const char* rotulo;
        int limite;
        const char* esperado;
    } cortes[] = {{"ENGENHARIA ELETRICA", 8, "ENGEN..."},
                  {"ENGENHAR", 8, "ENGENHAR"},
                  {"ENGENHARIA", 3, "..."},
                  {"ENGENHARIA", 1, "..."},
                  {"ENGENHARIA", 0, "ENGENHARIA"}};
    for (const auto& c : cortes)
        EXPECT_EQ(CortaRotulo(QString::fromLatin1(c.rotulo), c.limite), c.esperado) << c.rotulo;
}

} // namespace
