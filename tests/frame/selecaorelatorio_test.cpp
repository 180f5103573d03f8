/*
 * Exercises the base class of report-parameter windows through a small derived window: which
 * programs the pick list offers under a user's rights, when a program is filled in beforehand, and
 * how long the window, its reports and their previews live. A click on Botao opens a search dialog
 * whose chosen row fills Edit and m_orgao; a click on Visualizar is checked by consiste() and then
 * served by Solicita(). Dialogs are answered by scripts queued before the click, and messages are
 * read back from a recorder. Rights are set before a window is opened, because its constructor
 * already queries them.
 */
#include "components/localiza/pesquisa.h"
#include "frame/direitos.h"
#include "frame/formpreview.h"
#include "frame/relatoriopadrao.h"
#include "frame/selecaorelatorio.h"
#include "platform/ui/dbgrid.h"
#include "tests/support/construtores.h"
#include "tests/support/golden.h"
#include "tests/support/janelafixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <ostream>

// GoogleTest finds these printers by argument-dependent lookup, which searches the namespace of
// the Qt types, so they stand in the global namespace and not in the unnamed one below.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral("], [")).toStdString() << ']';
}

namespace {

using janelatest::JanelaTest;

// A row of the rights table counts for these windows only when it carries this code; the tests use
// pg0114 for rows that must not count.
const QString kAplicacao = QStringLiteral("pg0237");
const QString kSemDireitos = QStringLiteral("Você não tem direitos sobre Órgãos!");

// The four ways to limit the pick to the user's units: a condition written into the SQL, a named
// filter on rights, a named filter on scope, or a restriction applied to the finished dialog.
enum class Forma { Codigo, FiltroDireitos, FiltroEscopo, Restricao };

// A small selection window: one program pick in one of the four forms, the
// one-unit pre-selection and a report of the chosen program.
class JanelaHospede : public frame::TFormSelecaoRelatorio
{
public:
    // With guarda true the window refuses to close while a preview of it is open; with false it
    // closes and leaves the preview behind. The widgets exist when this body runs, since their
    // member initialisers come first.
    JanelaHospede(const frame::Contexto& contexto, Forma forma, bool guarda)
        : TFormSelecaoRelatorio(contexto, kAplicacao, guarda, nullptr), m_forma(forma)
    {
        setObjectName(QStringLiteral("FormHospede"));
        // Closing deletes the window, which the tests observe through a QPointer that turns null.
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{Edit, Botao, Visualizar, Imprimir})
            layout->addWidget(w);
        Edit->setObjectName(QStringLiteral("EditPrograma"));
        Botao->setObjectName(QStringLiteral("BotaoPrograma"));
        Visualizar->setObjectName(QStringLiteral("BVisualizar"));
        Imprimir->setObjectName(QStringLiteral("BImprimir"));
        connect(Botao, &QToolButton::clicked, this, [this] { Escolhe(); });
        LigaBotoes(Imprimir, Visualizar);
        // Runs the same SQL as the pick list. In the Codigo form it carries the rights condition,
        // so a user with a right on 200 alone gets that program filled in, while two permitted
        // programs leave Edit empty and m_orgao at 0.
        const db::RowSet unica = UnidadeUnica(Sql().join(QLatin1Char(' ')));
        if (!unica.isEmpty()) {
            Edit->setText(unica.text(0, QStringLiteral("NomeOrgao")));
            m_orgao = unica.integer(0, QStringLiteral("CodOrgao"));
        }
    }

    QLineEdit* Edit = new QLineEdit(this);
    QToolButton* Botao = new QToolButton(this);
    QPushButton* Visualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    QPushButton* Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    qlonglong m_orgao = 0;

private:
    // Returns one clause per entry: joined with spaces for the pre-selection, passed as a list to
    // the dialog. The distinct is needed because a unit with several rows in PROGRAMAPG would
    // otherwise be listed once for each of them.
    QStringList Sql() const
    {
        if (m_forma != Forma::Codigo)
            return {QStringLiteral("select distinct O.NomeOrgao, O.CodOrgao"),
                    QStringLiteral("from ADMINI.ORGAO O, PROGRAMAPG PPG"),
                    QStringLiteral("where PPG.CodOrgao = O.CodOrgao")};
        return {QStringLiteral("select distinct O.NomeOrgao, O.CodOrgao"),
                QStringLiteral("from ADMINI.ORGAO O, PROGRAMAPG PPG") + TabelaDireitos(),
                QStringLiteral("where PPG.CodOrgao = O.CodOrgao") +
                    CondicaoDireitos(QStringLiteral("PPG.CodOrgao")),
                QStringLiteral("order by NomeOrgao")};
    }

    void Escolhe()
    {
        localiza::DefinicaoLocaliza d = localiza::DefinicaoPesquisa(
            "Programa", Sql(), {localiza::Campo("NomeOrgao", "Programa").visivel().consulta()});
        // The filters are only declared here. Each is switched on after the dialog exists, by the
        // same name, so the names here and in the switch below must agree.
        if (m_forma == Forma::FiltroDireitos)
            d.Filtros.append({.NomeFiltro = QStringLiteral("DireitosOrgao"),
                              .SQLFiltro = SqlFiltroDireitosOrgao(QStringLiteral("O.CodOrgao"))});
        if (m_forma == Forma::FiltroEscopo)
            d.Filtros.append({.NomeFiltro = QStringLiteral("EscopoUsuario"),
                              .SQLFiltro = SqlFiltroEscopoUsuario(QStringLiteral("PPG.CodOrgao"))});
        auto dialogo = localiza::CriaPesquisa(Conexao(), this, "LocalizaPrograma", d);
        switch (m_forma) {
        // This form has its condition in the SQL already, so only the values of the parameters are
        // handed over, before the dialog runs.
        case Forma::Codigo:
            localiza::ParametrosPesquisa(*dialogo, ParametrosDireitos());
            break;
        case Forma::FiltroDireitos:
            AtivaFiltroDireitos(*dialogo, QStringLiteral("DireitosOrgao"));
            break;
        case Forma::FiltroEscopo:
            AtivaFiltroDireitos(*dialogo, QStringLiteral("EscopoUsuario"));
            break;
        case Forma::Restricao:
            // A user without rights to any unit gets the error message and the pick ends here,
            // before a dialog is shown.
            if (!RestringeDialogo(*dialogo, QStringLiteral("O.CodOrgao")))
                return;
            break;
        }
        // Name and code come from the same chosen row, so Edit and m_orgao change together.
        dialogo->Escolhe([this](db::DataSet& q) {
            Edit->setText(q.field(QStringLiteral("NomeOrgao")).asString());
            m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        });
    }

    // Only the text is checked, not m_orgao, so a test that fills Edit by hand must set m_orgao as
    // well. A false result stops the request before Solicita() builds a report.
    bool consiste() override
    {
        if (!Edit->text().isEmpty())
            return true;
        frame::TFormSelecaoRelatorio::AvisaSemDados(QStringLiteral("Selecione um Programa!"));
        return false;
    }

    // The code 400 plays the part of a program without data: for 400 the message is shown and no
    // preview opens, for 200 a preview does. Ownership of the report moves into ExecutaComDados,
    // so this window keeps no pointer to it.
    void Solicita(bool imprime) override
    {
        auto relatorio = std::make_unique<frame::TRelatorioPadraoQorva>(Conexao());
        relatorio->DefineTituloRelatorio(Edit->text());
        relatorio->CarregaLogotipoOrgao(Logotipo(true, int(m_orgao)));
        ExecutaComDados(std::move(relatorio), m_orgao != 400, imprime,
                        QStringLiteral("Não há dados para esta consulta!"));
    }

    Forma m_forma;
};

// Three programs: Física (200), Química (300), Astronomia (400).
class SelecaoRelatorioTest : public JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        // The runner is handed over to DialogRunner, and dialogos is a plain pointer to it, valid
        // until TearDown puts the previous runner back.
        auto runner = std::make_unique<ui::ScriptedDialogRunner>();
        dialogos = runner.get();
        previo = ui::DialogRunner::setInstance(std::move(runner));
        for (const auto& [codigo, nome] :
             {std::pair{200, "Programa de Física"}, std::pair{300, "Programa de Química"},
              std::pair{400, "Programa de Astronomia"}}) {
            // The unit goes in before the program that refers to it. The program's own number is
            // the unit code divided by 100, so 200 becomes 2 and 300 becomes 3.
            testsupport::insere(
                db, testsupport::Unidade{.codigo = codigo, .nome = QString::fromUtf8(nome)});
            testsupport::insere(db, testsupport::Programa{codigo / 100, codigo});
        }
        frame::criaTabelaDireitos(principalDb, {}, {});
    }
    void TearDown() override
    {
        // Windows are closed and pending deletions processed while the scripted runner and the
        // databases still exist. Restoring the previous runner then destroys the scripted one.
        principal->mdiArea()->closeAllSubWindows();
        settle();
        ui::DialogRunner::setInstance(std::move(previo));
        JanelaTest::TearDown();
    }

    // The user's rights: a unit per code; none for a full-scope user.
    void usuario(bool escopoTotal, std::initializer_list<std::pair<int, const char*>> direitos)
    {
        principal->usuario.EscopoTotal = escopoTotal;
        // Old rows go first, so each call states the whole set of rights. For example, {200,
        // pg0237} and {300, pg0114} leave a user without full scope only unit 200 in these
        // windows.
        db::exec(principalDb, QStringLiteral("DELETE FROM DIREITOSORGAOPG"));
        for (const auto& [orgao, aplicacao] : direitos)
            db::exec(principalDb,
                     QStringLiteral("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) "
                                    "VALUES (:O, 'H', :A)"),
                     {{QStringLiteral("O"), orgao},
                      {QStringLiteral("A"), QString::fromLatin1(aplicacao)}});
    }

    // The window deletes itself on close, so the returned pointer dangles after that; tests that
    // close it hold it in a QPointer.
    JanelaHospede* abre(Forma forma, bool guarda = true)
    {
        auto* j = new JanelaHospede(principal->contexto(), forma, guarda);
        principal->MostraNovaJanela(j);
        settle();
        return j;
    }

    // The names the pick lists; the dialog is then cancelled.
    QStringList listados(JanelaHospede& j)
    {
        QStringList nomes;
        // The script is queued before the click that opens the dialog. It writes to a local by
        // reference, so it must have run before this method returns, which the check on
        // pendingScripts() confirms. A failed ASSERT_NE leaves the lambda only.
        dialogos->addScript([&nomes](QDialog& d) {
            auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            ASSERT_NE(grade, nullptr);
            db::DataSet& q = *grade->dataSource()->dataSet();
            for (q.first(); !q.eof(); q.next())
                nomes << q.field(QStringLiteral("NomeOrgao")).asString();
        });
        j.Botao->click();
        voltaDoDialogo();
        EXPECT_EQ(dialogos->pendingScripts(), 0) << "no dialog opened";
        // Only the Codigo form orders its rows in SQL, so the names are sorted to compare all four
        // forms with one expected list.
        nomes.sort();
        return nomes;
    }

    // Skips subwindows holding anything but a preview, such as the parameter window itself. The
    // list comes in creation order, so the first entry is the preview opened first.
    QList<frame::TFormPreview*> previews() const
    {
        QList<frame::TFormPreview*> p;
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* preview = qobject_cast<frame::TFormPreview*>(sub->widget()))
                p.append(preview);
        return p;
    }

    testsupport::GoldenClock relogio;
    ui::ScriptedDialogRunner* dialogos = nullptr;
    std::unique_ptr<ui::DialogRunner> previo;
};

TEST_F(SelecaoRelatorioTest, EachPickListFormKeepsToTheUnitsOfTheWindowsCode)
{
    const QStringList todos = {QStringLiteral("Programa de Astronomia"),
                               QStringLiteral("Programa de Física"),
                               QStringLiteral("Programa de Química")};
    const QStringList fisica = {QStringLiteral("Programa de Física")};
    const QStringList nenhum;
    const Forma formas[] = {Forma::Codigo, Forma::FiltroDireitos, Forma::FiltroEscopo,
                            Forma::Restricao};
    for (const Forma forma : formas) {
        SCOPED_TRACE(int(forma));
        // Full scope with an empty rights table: every program.
        usuario(true, {});
        EXPECT_EQ(listados(*abre(forma)), todos);
        // The right on 300 belongs to another application, so only Física may remain.
        usuario(false, {{200, "pg0237"}, {300, "pg0114"}});
        EXPECT_EQ(listados(*abre(forma)), fisica);
        usuario(false, {{300, "pg0114"}});
        // Discards what was recorded so far, so that the count at the end of the round covers the
        // user without rights alone.
        novasMensagens();
        if (forma != Forma::Restricao) {
            EXPECT_EQ(listados(*abre(forma)), nenhum);
        } else {
            // No dialog is expected here, so listados() would fail; the button is clicked directly
            // and the number of dialogs run must stay the same.
            const qsizetype rodados = dialogos->ran().size();
            abre(forma)->Botao->click();
            settle();
            EXPECT_EQ(dialogos->ran().size(), rodados) << "a dialog opened";
            ASSERT_FALSE(messages->shown().isEmpty());
            const ui::ShownMessage& m = messages->shown().last();
            EXPECT_EQ(m.text, kSemDireitos);
            EXPECT_EQ(m.title, QStringLiteral("Sem direitos"));
            EXPECT_EQ(m.kind, ui::MessageKind::Error);
        }
        // The other three forms answer a user without rights with an empty list and no message.
        EXPECT_EQ(novasMensagens().size(), forma == Forma::Restricao ? 1 : 0);
        principal->mdiArea()->closeAllSubWindows();
        settle();
    }
}

TEST_F(SelecaoRelatorioTest, OneUnitIsPreselectedAndTwoAreNot)
{
    usuario(false, {{200, "pg0237"}, {300, "pg0114"}});
    JanelaHospede* uma = abre(Forma::Codigo);
    EXPECT_EQ(uma->Edit->text(), QStringLiteral("Programa de Física"));
    EXPECT_EQ(uma->m_orgao, 200);
    usuario(false, {{200, "pg0237"}, {300, "pg0237"}});
    JanelaHospede* duas = abre(Forma::Codigo);
    EXPECT_EQ(duas->Edit->text(), QString());
    EXPECT_EQ(duas->m_orgao, 0);
    // Full scope reaches all three programs whatever the rights table holds, so its single row
    // must not lead to a pre-selection.
    usuario(true, {{200, "pg0237"}});
    EXPECT_EQ(abre(Forma::Codigo)->Edit->text(), QString());
}

TEST_F(SelecaoRelatorioTest, EachRequestOwnsItsReportUntilItsPreviewCloses)
{
    usuario(true, {});
    QPointer<JanelaHospede> j = abre(Forma::Codigo);
    // The check stops the request before any report is made.
    j->Visualizar->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Selecione um Programa!")});
    EXPECT_TRUE(previews().isEmpty());
    // Filling both by hand skips the pick dialog.
    j->Edit->setText(QStringLiteral("Programa de Física"));
    j->m_orgao = 200;
    j->Visualizar->click();
    settle();
    j->Visualizar->click();
    settle();
    const QList<frame::TFormPreview*> p = previews();
    ASSERT_EQ(p.size(), 2);
    QPointer<report::Report> primeiro = p.at(0)->relatorio();
    QPointer<report::Report> segundo = p.at(1)->relatorio();
    ASSERT_TRUE(primeiro && segundo);
    EXPECT_NE(primeiro.data(), segundo.data());
    // The preview is the parent of its report, so closing the preview also deletes the report.
    EXPECT_EQ(primeiro->parent(), p.at(0));

    // The window waits while either preview is open.
    frame::FechaJanela(*j);
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral(
                                    "Feche o relatório antes de fechar a janela de parâmetros!")});
    ASSERT_TRUE(j);
    frame::FechaJanela(*p.at(0));
    settle();
    EXPECT_FALSE(primeiro);
    EXPECT_TRUE(segundo);
    // One preview is still open, so the window must refuse again.
    frame::FechaJanela(*j);
    settle();
    EXPECT_TRUE(j);
    // Drops the message of that second refusal, so the final check sees only what the successful
    // close reports.
    novasMensagens();
    // The list is fetched again because the first pointer in p dangles since its preview was
    // closed.
    frame::FechaJanela(*previews().first());
    settle();
    EXPECT_FALSE(segundo);
    frame::FechaJanela(*j);
    settle();
    EXPECT_FALSE(j);
    EXPECT_TRUE(novasMensagens().isEmpty());
}

TEST_F(SelecaoRelatorioTest, NoDataAndNonGuardingWindows)
{
    usuario(true, {});
    // Without data: the message, no report.
    QPointer<JanelaHospede> j = abre(Forma::Codigo, false);
    j->Edit->setText(QStringLiteral("Programa de Astronomia"));
    j->m_orgao = 400;
    j->Visualizar->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Não há dados para esta consulta!")});
    // The report had already been created when the lack of data was found, so this shows that none
    // was left behind under the main window.
    EXPECT_EQ(principal->findChild<frame::TRelatorioPadraoQorva*>(), nullptr);
    // A window without the guard closes under its preview, which pages on.
    j->m_orgao = 200;
    j->Visualizar->click();
    settle();
    ASSERT_EQ(previews().size(), 1);
    frame::FechaJanela(*j);
    settle();
    EXPECT_FALSE(j);
    ASSERT_EQ(previews().size(), 1);
    // The report outlives the parameter window because it belongs to the preview.
    EXPECT_NE(previews().first()->relatorio(), nullptr);
    EXPECT_EQ(previews().first()->documento().pages.size(), 1);
}

} // namespace
