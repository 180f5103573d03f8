// A tabbed record window declared as record parts: the ancestor switches the
// application code, the active dataset, the controls and the toolbar with the
// page on view, nested tabs included.
#include "frame/abaregistro.h"
#include "frame/formcadastroancestral.h"
#include "platform/db/dialect.h"
#include "platform/db/memorydataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbwidgets.h"
#include "tests/support/digita.h"
#include "tests/support/janelafixture.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using janelatest::JanelaTest;

const QString kRecusa = QStringLiteral("Salve ou cancele antes de mudar de aba.");

// A page keeping its own rows: it counts what the toolbar asks of it, and
// its save reads its one row's number, a bound box's field.
class PaginaPropria : public frame::TAbaRegistro
{
public:
    PaginaPropria()
    {
        db::FieldDef numero;
        numero.name = QStringLiteral("Numero");
        numero.type = db::FieldType::Integer;
        linhas.addField(numero);
        linhas.open();
        linhas.appendRecord({QVariant()});
        edit = new ui::DBEdit(this);
        edit->setObjectName(QStringLiteral("EditNumero"));
        edit->setDataSource(new ui::DataSource(&linhas, this));
        edit->setDataField(QStringLiteral("Numero"));
        (new QVBoxLayout(this))->addWidget(edit);
    }

    bool Novo() override
    {
        ++novos;
        m_estado = EstadoForm::Inclusao;
        AtualizaBotoes();
        return true;
    }
    bool Altera() override { return false; }
    bool Salva() override
    {
        if (linhas.state() != db::DataSetState::Browse)
            linhas.post();
        salvos << linhas.field(QStringLiteral("Numero")).asString();
        m_estado = EstadoForm::Navegando;
        AtualizaBotoes();
        return true;
    }
    bool Exclui() override { return false; }
    void Cancela() override
    {
        m_estado = EstadoForm::Navegando;
        AtualizaBotoes();
    }
    void AtualizaBotoes() const override { mostraBotoes(true, false, frame::Botao::Desliga); }
    void Rele() override {}

    int novos = 0;
    db::MemoryDataSet linhas;
    ui::DBEdit* edit = nullptr;
    QStringList salvos; // the number each save read
};

// Geral (TIPOALUNO, pg0035) | pg0074 { Lista (a list of its own dataset),
// Propria (own rows, pg0076) } | pg0075 (no right: hidden).
class JanelaPartes : public frame::TFormCadastroAncestral
{
    Q_OBJECT

public:
    explicit JanelaPartes(const frame::Contexto& contexto) : JanelaPartes(contexto, false) {}

protected:
    // `listaNavegada`: the list page is shown browsed, whatever its dataset's state.
    JanelaPartes(const frame::Contexto& contexto, bool listaNavegada)
        : TFormCadastroAncestral(contexto)
    {
        setObjectName(QStringLiteral("JanelaPartes"));
        Query.setSql(QStringLiteral(
            "SELECT CodTipoAluno, NomeTipoAluno FROM TIPOALUNO ORDER BY CodTipoAluno"));
        Query.setUpdateObject(db::UpdateSql::forTable(
            db::Dialect::of(Query.database()), QStringLiteral("TIPOALUNO"),
            {QStringLiteral("CodTipoAluno")}, {QStringLiteral("NomeTipoAluno")}));
        db::FieldDef nome;
        nome.name = QStringLiteral("Nome");
        lista.addField(nome);
        lista.open();

        abas = new QTabWidget(Campos());
        abas->setObjectName(QStringLiteral("Abas"));
        auto* geral = pagina(abas, "Geral");
        edit = new ui::DBEdit(geral);
        edit->setObjectName(QStringLiteral("EditNome"));
        auto* fonte = new ui::DataSource(&Query, this);
        edit->setDataSource(fonte);
        edit->setDataField(QStringLiteral("NomeTipoAluno"));
        auto* pg0074 = pagina(abas, "pg0074");
        auto* pg0075 = pagina(abas, "pg0075");
        subAbas = new QTabWidget(pg0074);
        subAbas->setObjectName(QStringLiteral("SubAbas"));
        (new QVBoxLayout(pg0074))->addWidget(subAbas);
        auto* pLista = pagina(subAbas, "Lista");
        propria = new PaginaPropria;
        propria->setObjectName(QStringLiteral("Propria"));
        subAbas->addTab(propria, QStringLiteral("Propria"));
        (new QVBoxLayout(Campos()))->addWidget(abas);

        SetIDENTIFICACAO(QStringLiteral("pg0035"));
        DeclaraAbas(abas,
                    {{.pagina = geral, .dataSet = &Query, .emEdicao = {edit}},
                     {.pagina = pg0074,
                      .codigo = QStringLiteral("pg0074"),
                      .aoMostrar = [this] { ++aberturas074; }},
                     {.pagina = pg0075, .codigo = QStringLiteral("pg0075")}},
                    kRecusa);
        DeclaraAbas(subAbas,
                    {{.pagina = pLista,
                      .dataSet = &lista,
                      .estado = listaNavegada ? std::function<frame::EstadoForm()>(
                                                    [] { return frame::EstadoForm::Navegando; })
                                              : std::function<frame::EstadoForm()>(),
                      .podeSair =
                          [this](QString& recusa) {
                              return regraLista ? regraLista(recusa) : PodeTrocarDeAba(recusa);
                          }},
                     {.pagina = propria,
                      .codigo = QStringLiteral("pg0076"),
                      .codigoVisivel = QStringLiteral("pg0074"),
                      .propria = propria}},
                    kRecusa);
        FormCreate();
        MostraParte();
    }

public:
    db::QueryDataSet& query() { return Query; }
    db::MemoryDataSet lista;
    QTabWidget* abas = nullptr;
    QTabWidget* subAbas = nullptr;
    ui::DBEdit* edit = nullptr;
    PaginaPropria* propria = nullptr;
    int aberturas074 = 0;
    // The list page's own rule for being left; none keeps the ancestor's.
    std::function<bool(QString&)> regraLista;

private:
    static QWidget* pagina(QTabWidget* abas, const char* nome)
    {
        auto* p = new QWidget;
        p->setObjectName(QLatin1String(nome));
        abas->addTab(p, QLatin1String(nome));
        return p;
    }
};

// A window with its own rule: its outer pages may be left while editing,
// its nested ones keep the ancestor's rule; its list is shown browsed.
class JanelaRegraPropria : public JanelaPartes
{
    Q_OBJECT

public:
    explicit JanelaRegraPropria(const frame::Contexto& contexto) : JanelaPartes(contexto, true) {}

protected:
    bool PodeTrocarDeAba(QString& recusa) const override
    {
        return AbasEmTroca() == abas || JanelaPartes::PodeTrocarDeAba(recusa);
    }
};

class PartesTest : public JanelaTest
{
protected:
    template <class Janela = JanelaPartes> Janela* abre()
    {
        principal->usuario.Gerencia = false;
        // Novo / Salvar / Excluir per code.
        principal->usuario.Permissoes = {{QStringLiteral("pg0035"), true, false, true},
                                         {QStringLiteral("pg0074"), false, true, false},
                                         {QStringLiteral("pg0076"), true, true, true}};
        Janela* janela = nullptr;
        principal->CriaJanela(janela);
        settle();
        return janela;
    }

    // A click on the tab, as a person clicks it.
    void clica(QTabWidget* abas, int indice)
    {
        QTabBar* barraAbas = abas->tabBar();
        QTest::mouseClick(barraAbas, Qt::LeftButton, {}, barraAbas->tabRect(indice).center());
        settle();
    }
};

TEST_F(PartesTest, TheShownPageGivesTheCodeTheDatasetAndTheToolbar)
{
    JanelaPartes* j = abre();
    ASSERT_NE(j, nullptr);
    // A page without the entry right is not shown.
    EXPECT_TRUE(j->abas->isTabVisible(1));
    EXPECT_FALSE(j->abas->isTabVisible(2));
    EXPECT_EQ(j->IDENTIFICACAO(), QStringLiteral("pg0035"));
    EXPECT_EQ(barra().left(3), QStringLiteral("101"));

    clica(j->abas, 1);
    ASSERT_EQ(j->abas->currentIndex(), 1);
    EXPECT_EQ(j->aberturas074, 1);
    // The nested page on view inherits its page's code and has its own dataset.
    EXPECT_EQ(j->IDENTIFICACAO(), QStringLiteral("pg0074"));
    EXPECT_EQ(j->DataSetAtivo(), &j->lista);
    EXPECT_EQ(barra().left(3), QStringLiteral("010"));

    // A page that keeps its own rows drives the toolbar and takes its actions.
    clica(j->subAbas, 1);
    EXPECT_EQ(j->IDENTIFICACAO(), QStringLiteral("pg0076"));
    EXPECT_EQ(j->aberturas074, 1); // only the page that changed opens again
    EXPECT_EQ(barra(), QStringLiteral("10000"));
    aciona("ActionNovo");
    EXPECT_EQ(j->propria->novos, 1);
    EXPECT_EQ(barra(), QStringLiteral("00011"));
    // While its rows are edited, neither tab row changes.
    clica(j->subAbas, 0);
    clica(j->abas, 0);
    EXPECT_EQ(j->subAbas->currentIndex(), 1);
    EXPECT_EQ(j->abas->currentIndex(), 1);
    EXPECT_EQ(novasMensagens(), (QStringList{kRecusa, kRecusa}));
    aciona("ActionCancelar");
    clica(j->abas, 0);
    EXPECT_EQ(j->IDENTIFICACAO(), QStringLiteral("pg0035"));
    EXPECT_EQ(j->DataSetAtivo(), &j->query());
}

// Salvar leaves the focus in the page's box: its own save reads the number
// typed there, and one the field refuses stops it, said, the page editing.
TEST_F(PartesTest, APagesOwnSaveTakesTheTextLeftInItsBox)
{
    const struct
    {
        const char* digitado;
        QStringList salvos;
        QString recusa; // said; none: saved
    } casos[] = {
        {"42", {QStringLiteral("42")}, {}},
        {"4.5.6", {}, QStringLiteral("'4.5.6' não é um valor válido para o campo Numero.")}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        JanelaPartes* j = abre();
        ASSERT_NE(j, nullptr);
        clica(j->abas, 1);
        clica(j->subAbas, 1);
        aciona("ActionNovo");
        testsupport::digita(j->propria->edit, QString::fromLatin1(c.digitado));
        ASSERT_TRUE(j->propria->edit->hasFocus());
        aciona("ActionSalvar");
        EXPECT_EQ(j->propria->salvos, c.salvos);
        EXPECT_EQ(novasMensagens(), c.recusa.isEmpty() ? QStringList() : QStringList{c.recusa});
        EXPECT_EQ(j->propria->Estado(),
                  c.recusa.isEmpty() ? frame::EstadoForm::Navegando : frame::EstadoForm::Inclusao);
        EXPECT_EQ(j->propria->edit->text(), QString::fromLatin1(c.digitado));
        aciona("ActionCancelar");
        j->close();
        settle();
    }
}

// Hidden pages keep their updates off (switching then walks only the page on
// view); a page shown, nested or not, takes them again.
TEST_F(PartesTest, OnlyThePagesOnViewTakeUpdates)
{
    JanelaPartes* j = abre();
    ASSERT_NE(j, nullptr);
    const auto soAVista = [](QTabWidget* abas) {
        for (int i = 0; i < abas->count(); ++i)
            EXPECT_EQ(abas->widget(i)->updatesEnabled(), abas->widget(i)->isVisible())
                << qPrintable(abas->objectName()) << " " << i;
    };
    soAVista(j->abas);
    clica(j->abas, 1);
    soAVista(j->abas);
    soAVista(j->subAbas);
    clica(j->subAbas, 1);
    soAVista(j->subAbas);
    EXPECT_TRUE(j->subAbas->currentWidget()->updatesEnabled());
    clica(j->abas, 0);
    soAVista(j->abas);
    EXPECT_FALSE(j->subAbas->currentWidget()->updatesEnabled());
    clica(j->abas, 1);
    EXPECT_TRUE(j->subAbas->currentWidget()->updatesEnabled());
}

TEST_F(PartesTest, AnEditedRecordKeepsItsPageAndItsControlsFollowTheState)
{
    JanelaPartes* j = abre();
    ASSERT_NE(j, nullptr);
    EXPECT_FALSE(j->edit->isEnabled());
    aciona("ActionNovo");
    EXPECT_TRUE(j->edit->isEnabled());
    clica(j->abas, 1);
    EXPECT_EQ(j->abas->currentIndex(), 0);
    EXPECT_EQ(novasMensagens(), QStringList{kRecusa});
    EXPECT_EQ(j->IDENTIFICACAO(), QStringLiteral("pg0035"));
    aciona("ActionCancelar");
    EXPECT_FALSE(j->edit->isEnabled());
    clica(j->abas, 1);
    EXPECT_EQ(j->abas->currentIndex(), 1);
    EXPECT_EQ(novasMensagens(), QStringList());
}

TEST_F(PartesTest, AWindowRuleDecidesPerTabRowAndAPartMayGiveItsOwnState)
{
    JanelaRegraPropria* j = abre<JanelaRegraPropria>();
    ASSERT_NE(j, nullptr);
    aciona("ActionNovo");
    // The outer row follows the window's rule: the new record may be left.
    clica(j->abas, 1);
    EXPECT_EQ(j->abas->currentIndex(), 1);
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(j->DataSetAtivo(), &j->lista);
    EXPECT_EQ(barra().left(3), QStringLiteral("010"));
    // The nested row keeps the ancestor's rule while the list is edited.
    j->lista.appendRecord({QStringLiteral("um")});
    j->lista.edit();
    clica(j->subAbas, 1);
    EXPECT_EQ(j->subAbas->currentIndex(), 0);
    EXPECT_EQ(novasMensagens(), QStringList{kRecusa});
    // Shown again, the list is browsed although its dataset is editing.
    clica(j->abas, 0);
    clica(j->abas, 1);
    EXPECT_EQ(j->Estado(), frame::EstadoForm::Navegando);
    EXPECT_EQ(barra().left(3), QStringLiteral("010"));
    j->lista.cancel();
    j->query().cancel();
}

// A page may rule its own leaving: refuse silently, word the refusal anew,
// or let the change go on where the ancestor would refuse it.
TEST_F(PartesTest, APageRulesItsOwnLeaving)
{
    JanelaPartes* j = abre();
    ASSERT_NE(j, nullptr);
    clica(j->abas, 1);
    ASSERT_EQ(j->subAbas->currentIndex(), 0);
    novasMensagens();
    const QString outra = QStringLiteral("Conclua a lista antes.");
    const struct
    {
        const char* caso;
        std::function<bool(QString&)> regra;
        QStringList mensagens;
    } recusas[] = {
        {"silent", [](QString& r) { return r.clear(), false; }, {}},
        {"reworded", [&](QString& r) { return r = outra, false; }, {outra}},
    };
    for (const auto& c : recusas) {
        SCOPED_TRACE(c.caso);
        j->regraLista = c.regra;
        clica(j->subAbas, 1);
        EXPECT_EQ(j->subAbas->currentIndex(), 0);
        EXPECT_EQ(j->IDENTIFICACAO(), QStringLiteral("pg0074"));
        EXPECT_EQ(novasMensagens(), c.mensagens);
    }
    // The list is being edited: the page's rule drops the edit and lets go.
    j->lista.append();
    j->SetDataSetAtivo(&j->lista);
    j->regraLista = [j](QString&) {
        j->lista.cancel();
        return true;
    };
    clica(j->subAbas, 1);
    EXPECT_EQ(j->subAbas->currentIndex(), 1);
    EXPECT_EQ(j->IDENTIFICACAO(), QStringLiteral("pg0076"));
    EXPECT_EQ(novasMensagens(), QStringList());
}

} // namespace

#include "partes_test.moc"
