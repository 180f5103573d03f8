/*
 * Checks a panel that holds an ordered list of sort fields and turns it into the text of an ORDER
 * BY. The first tests build fields in code and look only at the text and at which values the
 * setters refuse. The later ones show the panel and work its grid and its two move buttons with
 * simulated input, then read the same text back, so the list behind the grid and what the grid
 * shows are checked together. OnChange is counted with a spy made after the set-up, so it reports
 * only what the test itself did.
 */
#include "components/ordenacao/panelordenacao.h"
#include "platform/ui/widgets.h"
#include "platform/util/validationerror.h"

#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using components::TCampoOrdenacao;
using components::TPanelOrdenacao;
using components::TTextoOrdenacao;
using components::TTipoOrdenacao;

namespace {

constexpr auto Asc = TTipoOrdenacao::toAscendente;
constexpr auto Desc = TTipoOrdenacao::toDescendente;

struct Item
{
    const char* campo;
    TTipoOrdenacao tipo;
};

struct CasoOrderBy
{
    std::vector<Item> itens;
    const char* esperado;
};

// A direction goes before each comma outside parentheses and at the end of the field. In
// "SUBSTRING(P.Nome, 1, 3),P.Codigo" the two inner commas are skipped and the third one splits,
// giving two ASC. A space after a splitting comma is kept, while the fields themselves are joined
// by a bare comma.
const CasoOrderBy kOrderBy[] = {
    {{}, ""},
    {{{"PL.AnoPeriodo, PL.OrdemPeriodo", Desc}, {"EA.DataHoraInicio", Asc}, {"O.NomeOrgao", Asc}},
     "PL.AnoPeriodo DESC, PL.OrdemPeriodo DESC,EA.DataHoraInicio ASC,O.NomeOrgao ASC"},
    {{{"COALESCE(P.NomeSocial, P.NomePessoa)", Desc}}, "COALESCE(P.NomeSocial, P.NomePessoa) DESC"},
    {{{"SUBSTRING(P.Nome, 1, 3),P.Codigo", Asc}}, "SUBSTRING(P.Nome, 1, 3) ASC,P.Codigo ASC"},
    {{{"UPPER(LOWER(A, B), C)", Asc}, {"X", Desc}}, "UPPER(LOWER(A, B), C) ASC,X DESC"},
    // An unbalanced parenthesis leaves the end without a direction.
    {{{"F(A, B", Asc}}, "F(A, B"},
};

TEST(PanelOrdenacao, OrderByPutsTheDirectionAfterTopLevelParts)
{
    for (const CasoOrderBy& c : kOrderBy) {
        SCOPED_TRACE(c.esperado);
        // AdicionaCampo appends, so each case needs its own panel.
        TPanelOrdenacao painel;
        for (const Item& i : c.itens)
            painel.AdicionaCampo(TCampoOrdenacao(QStringLiteral("Nome"), i.campo, i.tipo));
        EXPECT_EQ(painel.MontaOrderBy(), QString::fromUtf8(c.esperado));
    }
}

TEST(PanelOrdenacao, OrderByTakesTheChosenText)
{
    // The position list goes through the same splitting as a name: "3,1" with Desc becomes "3
    // DESC,1 DESC".
    TCampoOrdenacao campo(QStringLiteral("Nome"), QStringLiteral("Nome"), Desc,
                          QStringLiteral("3,1"));
    // Makes the full name differ from the short one, so each expectation below can match only its
    // own text.
    campo.setNomeCompletoCampo(QStringLiteral("P.Nome"));
    TPanelOrdenacao painel;
    painel.AdicionaCampo(campo);
    EXPECT_EQ(painel.MontaOrderBy(TTextoOrdenacao::OrdemCampoNoSELECT), "3 DESC,1 DESC");
    EXPECT_EQ(painel.MontaOrderBy(TTextoOrdenacao::NomeCampo), "Nome DESC");
    EXPECT_EQ(painel.MontaOrderBy(TTextoOrdenacao::NomeCompletoCampo), "P.Nome DESC");
}

TEST(PanelOrdenacao, FieldNamesFillEachOtherWhileEmpty)
{
    TCampoOrdenacao a;
    a.setNomeCampo(QStringLiteral("Nome"));
    EXPECT_EQ(a.NomeCompletoCampo(), "Nome");
    // The full name was filled by the first call and is no longer empty, so this second call
    // changes the short name alone.
    a.setNomeCampo(QStringLiteral("Codigo"));
    EXPECT_EQ(a.NomeCompletoCampo(), "Nome");
    TCampoOrdenacao b;
    b.setNomeCompletoCampo(QStringLiteral("P.Nome"));
    EXPECT_EQ(b.NomeCampo(), "P.Nome");
}

struct CasoOrdem
{
    const char* valor;
    bool aceito;
};

// A blank is accepted after a comma but not before it, and an empty part, as in "1,,2", passes.
// Another separator, a fraction, a letter or a hexadecimal number is refused.
const CasoOrdem kOrdens[] = {
    {"", true},      {"3", true},    {"1,2", true},   {"10,3,4", true},
    {"1, 2", true},  {"1;2", false}, {"a", false},    {"1,b", false},
    {"1 ,2", false}, {"1.5", false}, {"0x10", false}, {"1,,2", true},
};

TEST(PanelOrdenacao, PositionsInTheSelectMustBeIntegers)
{
    for (const CasoOrdem& c : kOrdens) {
        SCOPED_TRACE(c.valor);
        TCampoOrdenacao campo;
        // A known earlier value, so that a refused call can be seen to leave it in place.
        campo.setOrdemCampoNoSELECT(QStringLiteral("7"));
        const QString valor = QString::fromUtf8(c.valor);
        if (c.aceito) {
            EXPECT_NO_THROW(campo.setOrdemCampoNoSELECT(valor));
            EXPECT_EQ(campo.OrdemCampoNoSELECT(), valor);
            continue;
        }
        try {
            campo.setOrdemCampoNoSELECT(valor);
            ADD_FAILURE() << "accepted";
        } catch (const util::ValidationError& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("'%1' não é um valor válido (ex. valores válidos: '1,2' ou "
                                     "'3' ou '10,3,4')")
                          .arg(valor));
        }
        EXPECT_EQ(campo.OrdemCampoNoSELECT(), "7");
    }
}

TEST(PanelOrdenacao, FieldTextsWithASemicolonAreRefused)
{
    const QString esperado = QStringLiteral("'A;DROP' não é um valor válido, pois contém ';'. Ex. "
                                            "valores válidos: 'campo1' ou 'campo2,campo1'");
    using Setter = void (TCampoOrdenacao::*)(const QString&);
    // Both setters must refuse the same text with the same message. The field is new each time
    // because a refused value must not reach the other name through the mutual filling either.
    for (Setter setter : {&TCampoOrdenacao::setNomeCampo, &TCampoOrdenacao::setNomeCompletoCampo}) {
        TCampoOrdenacao campo;
        try {
            (campo.*setter)(QStringLiteral("A;DROP"));
            ADD_FAILURE() << "accepted";
        } catch (const util::ValidationError& e) {
            EXPECT_EQ(e.message(), esperado);
        }
        EXPECT_EQ(campo.NomeCampo(), QString());
        EXPECT_EQ(campo.NomeCompletoCampo(), QString());
    }
}

// A shown panel with three fields, as a report selection window holds it.
struct Painel
{
    TPanelOrdenacao painel;
    QTableWidget* grid;
    QToolButton* cima;
    QToolButton* baixo;

    // The widgets are looked up by object name and belong to the panel, so the pointers live as
    // long as it does. The exposure check is an EXPECT because a fatal assertion returns from its
    // function, which a constructor does not allow.
    Painel()
    {
        painel.setCampos({TCampoOrdenacao(QStringLiteral("Período"), QStringLiteral("P")),
                          TCampoOrdenacao(QStringLiteral("Início"), QStringLiteral("I")),
                          TCampoOrdenacao(QStringLiteral("Órgão"), QStringLiteral("O"))});
        painel.resize(300, 120);
        painel.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&painel));
        grid = ui::requireChild<QTableWidget>(painel, QStringLiteral("GridClassificacao"));
        cima = ui::requireChild<QToolButton>(painel, QStringLiteral("BTCima"));
        baixo = ui::requireChild<QToolButton>(painel, QStringLiteral("BTBaixo"));
    }

    void clica(int linha, int coluna)
    {
        // visualItemRect answers in viewport coordinates, so the click is sent to the viewport and
        // not to the table.
        const QRect celula = grid->visualItemRect(grid->item(linha, coluna));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, celula.center());
    }
};

TEST(PanelOrdenacao, ListShowsPositionAndNameAndClickTogglesTheDirection)
{
    Painel p;
    ASSERT_EQ(p.grid->rowCount(), 3);
    EXPECT_EQ(p.grid->item(1, 0)->text(), "2º");
    EXPECT_EQ(p.grid->item(2, 2)->text(), "Órgão");
    QSignalSpy mudou(&p.painel, &TPanelOrdenacao::OnChange);
    p.clica(1, 1);
    EXPECT_EQ(p.painel.MontaOrderBy(), "P ASC,I DESC,O ASC");
    p.clica(1, 1);
    p.clica(0, 2); // the name column does not toggle
    EXPECT_EQ(p.painel.MontaOrderBy(), "P ASC,I ASC,O ASC");
    // Three clicks give two signals, as the one on the name column changed nothing. The argument
    // is the row whose direction was toggled.
    ASSERT_EQ(mudou.count(), 2);
    EXPECT_EQ(mudou.at(0).at(0).toInt(), 1);
}

TEST(PanelOrdenacao, ButtonsMoveTheSelectedFieldWithinTheList)
{
    struct Passo
    {
        QToolButton* Painel::*botao;
        const char* esperado;
        int selecionada;
    };
    // The steps build on each other: each starts from the order and the selection the previous one
    // left. The selection follows the moved field, which lets repeated clicks carry it on.
    const Passo passos[] = {
        {&Painel::cima, "I ASC,P ASC,O ASC", 0},
        {&Painel::cima, "I ASC,P ASC,O ASC", 0}, // not past the first
        {&Painel::baixo, "P ASC,I ASC,O ASC", 1},
        {&Painel::baixo, "P ASC,O ASC,I ASC", 2},
        {&Painel::baixo, "P ASC,O ASC,I ASC", 2}, // not past the last
    };
    Painel p;
    p.grid->setCurrentCell(1, 2);
    QSignalSpy mudou(&p.painel, &TPanelOrdenacao::OnChange);
    for (const Passo& passo : passos) {
        SCOPED_TRACE(passo.esperado);
        (p.*passo.botao)->click();
        EXPECT_EQ(p.painel.MontaOrderBy(), passo.esperado);
        EXPECT_EQ(p.grid->currentRow(), passo.selecionada);
    }
    // Five clicks but three signals, since the two at the ends move nothing. A move reports -1
    // where a toggle reports its row.
    ASSERT_EQ(mudou.count(), 3);
    EXPECT_EQ(mudou.at(0).at(0).toInt(), -1);
    EXPECT_EQ(p.grid->item(0, 2)->text(), "Período");
    EXPECT_EQ(p.grid->item(2, 2)->text(), "Início");
}

TEST(PanelOrdenacao, ReadOnlyKeepsOrderAndDirectionsButStillBuildsTheText)
{
    Painel p;
    p.painel.setReadOnly(true);
    EXPECT_FALSE(p.cima->isEnabled());
    EXPECT_FALSE(p.baixo->isEnabled());
    QSignalSpy mudou(&p.painel, &TPanelOrdenacao::OnChange);
    p.grid->setCurrentCell(1, 2);
    p.clica(1, 1);
    // click() on a disabled button does nothing, so this also holds without a mouse.
    p.cima->click();
    EXPECT_EQ(mudou.count(), 0);
    EXPECT_EQ(p.painel.MontaOrderBy(), "P ASC,I ASC,O ASC");
    p.painel.setReadOnly(false);
    EXPECT_TRUE(p.cima->isEnabled());
}

// The holders' list: the start date flipped and moved to the top by the
// grid's own widgets; the list keeps what the grid did.
TEST(PanelOrdenacao, SortListOfTheSelectionWindowsGivesItsOrderClause)
{
    TPanelOrdenacao painel;
    // An entry is a direction digit, 0 for ascending and 1 for descending, joined to the shown
    // name, then two texts separated by semicolons. The clause below takes the first of these:
    // P.NomePessoa, not NomePessoa.
    painel.setListaClassificacao(
        {QStringLiteral("0Bolsista;P.NomePessoa;NomePessoa"),
         QStringLiteral("0Nr Bolsa;B.NrSeqBolsa;B.NrSeqBolsa"),
         QStringLiteral("0Data inicio da Bolsa;B.DataInicio;B.DataInicio")});
    painel.resize(300, 120);
    painel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&painel));
    auto* grid = ui::requireChild<QTableWidget>(painel, QStringLiteral("GridClassificacao"));
    auto* cima = ui::requireChild<QToolButton>(painel, QStringLiteral("BTCima"));
    EXPECT_EQ(grid->item(2, 0)->text(), "3º");
    EXPECT_EQ(grid->item(2, 2)->text(), "Data inicio da Bolsa");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualItemRect(grid->item(2, 1)).center());
    grid->setCurrentCell(2, 2);
    // Two clicks take the row from index 2 to 0, pushing the other two down in their order.
    cima->click();
    cima->click();
    EXPECT_EQ(grid->currentRow(), 0);
    cima->click(); // already first
    EXPECT_EQ(painel.ClausulaOrderBy(),
              " ORDER BY  B.DataInicio DESC, P.NomePessoa ASC, B.NrSeqBolsa ASC");
    EXPECT_EQ(
        painel.ListaClassificacao(),
        QStringList({"1Data inicio da Bolsa;B.DataInicio;B.DataInicio",
                     "0Bolsista;P.NomePessoa;NomePessoa", "0Nr Bolsa;B.NrSeqBolsa;B.NrSeqBolsa"}));
    painel.setListaClassificacao({});
    // An empty list gives no clause at all, not a bare ORDER BY.
    EXPECT_EQ(painel.ClausulaOrderBy(), QString());
    // In turn: no direction digit, a digit other than 0 or 1, too few parts, too many, and a
    // trailing semicolon that makes an empty fourth part.
    for (const char* malformada : {"", "2Nome;N;N", "0Nome;N", "0Nome;N;N;X", "0Nome;N;N;"})
        EXPECT_THROW(painel.setListaClassificacao({QString::fromUtf8(malformada)}),
                     util::ValidationError)
            << malformada;
}

TEST(PanelOrdenacao, EmptyListButtonsDoNothing)
{
    TPanelOrdenacao painel;
    QSignalSpy mudou(&painel, &TPanelOrdenacao::OnChange);
    ui::requireChild<QToolButton>(painel, QStringLiteral("BTCima"))->click();
    ui::requireChild<QToolButton>(painel, QStringLiteral("BTBaixo"))->click();
    EXPECT_EQ(mudou.count(), 0);
    EXPECT_EQ(painel.MontaOrderBy(), QString());
}

} // namespace
