/*
 * Drives the advising statistics window through its widgets and compares what comes out: messages,
 * chart points, the notes beside a chart and the printed pages. A test opens the window, fills one
 * or more statistic panels with define, sets restrictions on the first page, then asks for a chart
 * with consulta or a report with visualiza. The fixture's database and main window are shared by
 * the helpers, so data and rights are put in before the step that reads them. Messages are read
 * through novasMensagens, which gives only those since the last read, so each check must take its
 * own before going on.
 */
#include "frame/direitos.h"
#include "frame/formpreview.h"
#include "frame/selecaorelatorio.h"
#include "platform/report/pagemodel.h"
#include "platform/ui/widgets.h"
#include "relatorios/docentes/formestatorientacao.h"
#include "relatorios/docentes/janelas.h"
#include "relatorios/docentes/qrestatistica.h"
#include "relatorios/docentes/visualizaestat.h"
#include "tests/relatorios_docentes/orientacoes.h"
#include "tests/support/digita.h"
#include "tests/support/golden.h"
#include "tests/support/janelarelatorio.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPieSeries>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

using namespace reldocentes;

// The advisings of orientacoes.h; today is the golden clock's day.
class EstatOrientacaoTest : public janelatest::JanelaRelatorioTest
{
protected:
    // The base SetUp comes first because db and principal are used right after it. RegistraJanelas
    // then makes the window known to the main window, without which the action in abre would have
    // nothing to open.
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        orientacoestest::insereOrientacoes(db);
        reldocentes::RegistraJanelas(*principal);
    }

    // The action is enabled by hand because a disabled QAction ignores its trigger. The new window
    // is taken from whatever is active afterwards, so the cast also proves that the right kind of
    // window came up.
    TFormEstatOrientacao* abre()
    {
        principal->acao(QStringLiteral("ActionEstatOrientacao"))->setEnabled(true);
        aciona("ActionEstatOrientacao");
        auto* j = qobject_cast<TFormEstatOrientacao*>(ativa());
        EXPECT_NE(j, nullptr);
        EXPECT_EQ(j->windowTitle(), "Estatísticas de Orientação");
        return j;
    }

    // findText gives -1 for a text that is not in the list, and the current text then no longer
    // matches, so a misspelt entry fails here instead of leaving an old choice in place. The texts
    // must match exactly, case included.
    static void escolheLista(QComboBox* c, const QString& texto)
    {
        c->setCurrentIndex(c->findText(texto));
        ASSERT_EQ(c->currentText(), texto);
    }

    // A statistic typed into the panel at indice.
    static void define(TFormEstatOrientacao* j, int indice, const QString& campo1,
                       const QString& num, const QString& ordem, const QString& tipo,
                       const QString& campo2 = {})
    {
        // The panel must already exist: the first test call uses index 0, and a second statistic
        // needs BBMais clicked before index 1 is filled.
        TFrameTipoEstat* p = j->FrameTiposEstat()->Painel(indice);
        escolheLista(p->EditCampo1, campo1);
        // keyClicks adds to what the box holds, so the old number is cleared before the new one is
        // typed.
        p->EditNum->clear();
        QTest::keyClicks(p->EditNum, num);
        escolheLista(p->EditOrdenacao, ordem);
        escolheLista(p->EditTipo, tipo);
        // An empty campo2 leaves the statistic with one level. Otherwise the second level is
        // switched on before its list is set; the click toggles, so the box must be unchecked on
        // entry.
        if (!campo2.isEmpty()) {
            p->CBUsarSegNivel->click();
            escolheLista(p->EditCampo2, campo2);
        }
    }

    // The picker's next run takes the row whose field holds the value.
    void escolhe(QWidget* janela, const char* botao, const char* campo, const QVariant& valor,
                 int* linhas = nullptr)
    {
        // The script is queued before the click because it has to act on the dialog while the
        // click is being handled. It holds linhas as a pointer, so the caller's counter must
        // outlive the dialog.
        dialogos->addScript([campo, valor, linhas](QDialog& d) {
            if (linhas) {
                // The rows are counted before the pick is made. A missing grid gives -1, which
                // can't be confused with a list of zero rows.
                auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
                *linhas = grade ? grade->dataSource()->dataSet()->recordCount() : -1;
            }
            escolheNaPesquisa(d, QString::fromLatin1(campo), valor);
        });
        filho<QAbstractButton>(janela, botao)->click();
        voltaDoDialogo();
        // A script still waiting means that the button opened no dialog, which would otherwise
        // show up only later as a wrong field or chart.
        EXPECT_EQ(dialogos->pendingScripts(), 0) << botao;
    }

    // "Consultar..." of a panel: the chart window it opened, or none.
    TFormVisualizaEstat* consulta(TFormEstatOrientacao* j, int indice = 0)
    {
        // When the checks refuse the statistic, the parameters window stays active, the cast fails
        // and the result is null. Callers use this to tell a refusal from a chart.
        j->FrameTiposEstat()->Painel(indice)->BBVer->click();
        settle();
        return qobject_cast<TFormVisualizaEstat*>(ativa());
    }

    // The chart's points as "label=value".
    static QStringList pontos(const TFormVisualizaEstat* g)
    {
        // The name is the part of the slice label before the first ": ", and the number comes from
        // the slice's own value. The order of the slices is kept, so comparing the list checks the
        // sorting too. Only the pie series is read; a bar chart is checked through Series1.
        QStringList p;
        for (const QPieSlice* s : g->Series2->slices())
            p << s->label().section(QStringLiteral(": "), 0, 0) + QLatin1Char('=') +
                     QString::number(s->value());
        return p;
    }

    frame::TFormPreview* visualiza(QWidget* janela)
    {
        // The count taken before the click tells a new preview from one left open earlier:
        // anything but exactly one more gives null.
        const qsizetype antes = previews().size();
        filho<QAbstractButton>(janela, "BBVisualiza")->click();
        settle();
        if (previews().size() != antes + 1)
            return nullptr;
        // The report must be finished before the preview is handed back, since callers read its
        // document at once.
        previews().last()->aguardaRelatorio();
        return previews().last();
    }

    // Turns the full-scope user into one limited by the rights table, with one row for each unit,
    // scope and application code. The rows go to principalDb, not to the db that holds the
    // advisings, and are written before the window is opened.
    void direitos(std::initializer_list<std::tuple<int, const char*, const char*>> linhas)
    {
        principal->usuario.EscopoTotal = false;
        for (const auto& [orgao, escopo, aplicacao] : linhas)
            db::exec(principalDb,
                     QStringLiteral("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, Aplicacao) "
                                    "VALUES (:O, :E, :A)"),
                     {{QStringLiteral("O"), orgao},
                      {QStringLiteral("E"), QString::fromLatin1(escopo)},
                      {QStringLiteral("A"), QString::fromLatin1(aplicacao)}});
    }

    // These are entries of the statistic list, looked up by their full text in escolheLista.
    const QString porPrograma = QStringLiteral("Orientações por Programa");
    const QString porEscopo = QStringLiteral("Orientações por Escopo de Credenciamento");
};

TEST_F(EstatOrientacaoTest, ChecksShowTheirMessageOnTheirPage)
{
    TFormEstatOrientacao* j = abre();
    auto* paginas = filho<QTabWidget>(j, "PageControl1");
    // A missing program, then the empty statistic: two messages, the second page last.
    filho<QCheckBox>(j, "CBRestrPrograma")->click();
    // One click reports both faults: the check of the first page does not stop the check of the
    // statistic, and the page left showing is that of the last message.
    filho<QAbstractButton>(j, "BBVisualiza")->click();
    settle();
    EXPECT_EQ(novasMensagens(),
              QStringList({"Informe o Programa do orientador", "Informe o 1o. Nível."}));
    EXPECT_EQ(paginas->currentIndex(), 1);
    EXPECT_TRUE(previews().isEmpty());

    // The second click on the box lifts the program restriction, and the statistic is now
    // complete, so the missing period is the only thing left to report.
    filho<QCheckBox>(j, "CBRestrPrograma")->click();
    define(j, 0, porPrograma, "0", "Maiores", "Torta");
    filho<QRadioButton>(j, "RBOrientadorData")->click();
    filho<QAbstractButton>(j, "BBVisualiza")->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList({"Informe o Período"}));
    EXPECT_EQ(paginas->currentIndex(), 0);
    EXPECT_TRUE(filho<QLineEdit>(j, "DtOrientador1")->hasFocus());
    // "Consultar..." asks the same of the first page and opens nothing.
    paginas->setCurrentIndex(1);
    // The statistic page is in front when the chart is asked for, yet the period of the other page
    // is still checked.
    EXPECT_EQ(consulta(j), nullptr);
    EXPECT_EQ(novasMensagens(), QStringList({"Informe o Período"}));
}

TEST_F(EstatOrientacaoTest, DatePairsKeepTheEndFromTheStart)
{
    TFormEstatOrientacao* j = abre();
    filho<QRadioButton>(j, "RBOrientadorData")->click();
    auto* inicio = filho<QLineEdit>(j, "DtOrientador1");
    auto* fim = filho<QLineEdit>(j, "DtOrientador2");
    // Only digits are typed; the box puts in the slashes, so 01012020 reads 01/01/2020. It is
    // cleared first so that the new digits don't join the old date.
    auto digita = [](QLineEdit* caixa, const char* data) {
        caixa->clear();
        testsupport::digita(caixa, QLatin1String(data));
    };
    // An end alone gives the start; a later start moves the end; an earlier
    // end is refused for the start.
    digita(fim, "01012020");
    EXPECT_EQ(inicio->text(), "01/01/2020");
    digita(inicio, "01062020");
    EXPECT_EQ(fim->text(), "01/06/2020");
    // 01/01/2019 lies before the start of 01/06/2020, so the end goes back to 01/06/2020.
    digita(fim, "01012019");
    EXPECT_EQ(fim->text(), "01/06/2020");
    // An end later than the start is accepted as typed and leaves the start where it was.
    digita(fim, "31122021");
    EXPECT_EQ(fim->text(), "31/12/2021");
    EXPECT_EQ(inicio->text(), "01/06/2020");
}

TEST_F(EstatOrientacaoTest, ScopeListIsReadAgainAndKeepsItsChoice)
{
    TFormEstatOrientacao* j = abre();
    define(j, 0, porPrograma, "0", "Maiores", "Torta");
    filho<QCheckBox>(j, "CBRestrEscopoCred")->click();
    auto* escopos = filho<QComboBox>(j, "ComboBoxEscopoCred");
    escolheLista(escopos, QStringLiteral("Banca"));
    // The row is added while the window is open and its list already filled, so it can only appear
    // if the list is read again.
    exec(QStringLiteral("INSERT INTO ESCOPOCREDENCIAMENTO (CodEscopoCredenc, "
                        "DenominacaEscopoCredenc) VALUES (6, 'Visitante')"));
    // A real mouse click is used because setting the index in code would not open the list. The
    // popup is closed again so that it doesn't take the clicks that follow.
    QTest::mouseClick(escopos, Qt::LeftButton);
    escopos->hidePopup();
    EXPECT_EQ(escopos->count(), 6);
    EXPECT_EQ(escopos->currentText(), "Banca");
    TFormVisualizaEstat* g = consulta(j);
    ASSERT_NE(g, nullptr) << mensagens().join(QLatin1Char('|')).toStdString();
    // Only Física is left, with 3 advisings: a program without matching advisors gets no slice at
    // all.
    EXPECT_EQ(pontos(g), QStringList({"Programa de Física=3"}));
    EXPECT_TRUE(g->MInfo->toPlainText().startsWith(
        QStringLiteral("==> Considerando apenas orientadores com Banca")));
}

TEST_F(EstatOrientacaoTest, AdvisingRangeKeepsOpenAdvisingsAndDropsEndedOnes)
{
    // Student 1001's advising (Física) ended the day before the range starts.
    exec(QStringLiteral("UPDATE ORIENTACAOPG SET DataFim = '2021-02-28' WHERE "
                        "CodPessoa = 1001"));
    TFormEstatOrientacao* j = abre();
    define(j, 0, porPrograma, "0", "Maiores", "Torta");
    filho<QCheckBox>(j, "CBRestrOrientacaoData")->click();
    QTest::keyClicks(filho<QLineEdit>(j, "DtOrientacao1"), QStringLiteral("01032021"));
    // The end date follows the start.
    EXPECT_EQ(filho<QLineEdit>(j, "DtOrientacao2")->text(), "01/03/2021");
    // Emptying the end leaves the range open on that side, and the note shows it as an empty pair
    // of brackets.
    filho<QLineEdit>(j, "DtOrientacao2")->clear();
    TFormVisualizaEstat* g = consulta(j);
    ASSERT_NE(g, nullptr) << mensagens().join(QLatin1Char('|')).toStdString();
    // Física has 27 advisings without a restriction, as the restricted user's chart shows; student
    // 1001's ended on 28/02/2021, one day before 01/03/2021, which leaves 26.
    EXPECT_EQ(pontos(g), QStringList({"Programa de Física=26", "Programa de Química=4"}));
    EXPECT_EQ(g->MInfo->toPlainText(),
              QStringLiteral("==> Apenas orientandos ativos no período de [01/03/2021] a []\n"));
}

TEST_F(EstatOrientacaoTest, ChartOfOneProgramWithItsDescription)
{
    TFormEstatOrientacao* j = abre();
    define(j, 0, QStringLiteral("Orientações por Tipo"), "0", "Maiores", "Barra");
    filho<QCheckBox>(j, "CBRestrPrograma")->click();
    // A full-scope user lists the programs with an empty rights table.
    int linhas = 0;
    // The pick is made by unit code and the field then shows the program's name, so the text
    // proves which row was taken.
    escolhe(j, "ComboEditProgramaBotao", "CodOrgao", 300, &linhas);
    EXPECT_EQ(linhas, 2);
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEditPrograma")->text(), "PROGRAMA DE QUÍMICA");
    TFormVisualizaEstat* g = consulta(j);
    ASSERT_NE(g, nullptr) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(g->windowTitle(), "Estatística - Orientações por Tipo");
    EXPECT_TRUE(g->MInfo->toPlainText().startsWith(
        QStringLiteral("==> Considerando apenas orientadores vinculados a PROGRAMA DE QUÍMICA")));
    // A bar chart: no rotation.
    EXPECT_FALSE(g->GBRotacao->isVisible());
    EXPECT_TRUE(g->Series1->isVisible());
    // An assertion and not an expectation, because the lines after it read the first bar set and
    // would fail on an empty series.
    ASSERT_EQ(g->Series1->count(), 1);
    EXPECT_TRUE(g->Series1->barSets().at(0)->label().startsWith(QStringLiteral("Orientação")));
    // The value is 4, the same number that the pie by program gives for Química.
    EXPECT_EQ(g->Series1->barSets().at(0)->at(0), 4);

    // Each click opens a further window.
    TFormVisualizaEstat* outra = consulta(j);
    ASSERT_NE(outra, nullptr);
    EXPECT_NE(outra, g);
}

TEST_F(EstatOrientacaoTest, ExternalAdvisorCountsHisAdvisings)
{
    // Builds one accredited external advisor with a single advising. The rows are tied by person
    // code 7 and accreditation code 21, and scope 3 is the one the chart shows as "Coorientação".
    exec(QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna) "
                        "VALUES (7, 'Dra. Externa')"));
    exec(QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                        "CodExaminadorExterno, CodOrgao, EscopoCredenciamento) VALUES (21, 7, "
                        "200, 3)"));
    exec(QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                        "DataSolicitacao, SitCredenciamento, DataInicio) VALUES (21, "
                        "'2020-01-01', 2, '2020-01-01')"));
    exec(QStringLiteral("INSERT INTO ORIENTACAOPG (CodPessoa, NrSeqAlunoCursoPG, "
                        "CodSolCredenciamento, NrSeqOrientacao, DataInicio) VALUES (1001, 1, 21, "
                        "1, '2020-03-01')"));
    // A university person whose code equals the external one's advises nothing.
    testsupport::insere(db, testsupport::Pessoa{7, QStringLiteral("Homônimo de Código")});
    TFormEstatOrientacao* j = abre();
    define(j, 0, porEscopo, "0", "Maiores", "Torta");
    filho<QRadioButton>(j, "RBOrientadorEsp")->click();
    // The advisor is picked by accreditation code and not by person code, since code 7 will not
    // tell the external person from the university one.
    escolhe(j, "ComboEditOrientadorBotao", "CodSolCredenciamento", 21);
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEditOrientador")->text(), "DRA. EXTERNA");
    TFormVisualizaEstat* g = consulta(j);
    ASSERT_NE(g, nullptr) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pontos(g), QStringList({"Coorientação=1"}));
}

TEST_F(EstatOrientacaoTest, RestrictedUserCountsHisUnitsOnce)
{
    // Física listed twice (its own and a hierarchical row); Química for another code.
    direitos({{200, "P", "pg0097"}, {200, "H", "gerencia"}, {300, "P", "pg0044"}});
    TFormEstatOrientacao* j = abre();
    define(j, 0, porPrograma, "0", "Maiores", "Torta");
    TFormVisualizaEstat* g = consulta(j);
    ASSERT_NE(g, nullptr) << mensagens().join(QLatin1Char('|')).toStdString();
    // Counting both rights rows of unit 200 would give 54 instead of 27.
    EXPECT_EQ(pontos(g), QStringList({"Programa de Física=27"}));
    // The limit set by the user's rights is not listed as a restriction; the note names only what
    // was chosen in the window.
    EXPECT_EQ(g->MInfo->toPlainText(), QStringLiteral("sem restrições\n"));
    // The picker lists only his program.
    filho<QCheckBox>(j, "CBRestrPrograma")->click();
    int linhas = 0;
    escolhe(j, "ComboEditProgramaBotao", "CodOrgao", 200, &linhas);
    // One row here against two for the full-scope user: the picker follows the same rights as the
    // chart.
    EXPECT_EQ(linhas, 1);
}

TEST_F(EstatOrientacaoTest, ReportPagesEveryStatisticAndKeepsItsCopy)
{
    TFormEstatOrientacao* j = abre();
    define(j, 0, porEscopo, "2", "Maiores", "Barra", porPrograma);
    // Adds the second panel, which must be there before define can fill index 1.
    j->FrameTiposEstat()->BBMais->click();
    define(j, 1, QStringLiteral("Orientações por Tipo"), "0", "Menores", "Torta");
    filho<QCheckBox>(j, "CBTipoOrientacao")->click();
    escolhe(j, "ComboEditTipoOrientacaoBotao", "CodTipoOrientacao", 1);
    frame::TFormPreview* p = visualiza(j);
    ASSERT_NE(p, nullptr) << mensagens().join(QLatin1Char('|')).toStdString();
    const report::Document doc = p->documento();
    // Each of the two statistics takes a page of its own.
    ASSERT_EQ(doc.pages.size(), 2u);
    QStringList textos;
    for (const report::Page& pagina : doc.pages)
        for (const report::Item* i : report::textInReadingOrder(pagina))
            textos << i->text;
    // The title with " X " joins the two levels of the first statistic. The line with "0
    // menor(es)" comes from the second one, defined with number 0 and order "Menores".
    for (const char* esperado :
         {"Orientações por Escopo de Credenciamento X Orientações por Programa",
          "Total:", "(apenas o(s) 0 menor(es) item(ns) são mostrados no gráfico)", "Obs.:"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(esperado))) << esperado;
    testsupport::ExpectGolden(doc, QStringLiteral("estatorientacao"));

    // A panel removed under the open preview changes nothing of a new layout.
    j->FrameTiposEstat()->Painel(0)->CBMarcacao->setChecked(true);
    j->FrameTiposEstat()->BBMenos->click();
    ASSERT_EQ(j->FrameTiposEstat()->Quantidade(), 1);
    // The report is laid out afresh after the removal and compared as text with the document taken
    // before it. Equal dumps show that the report works from its own copy of the statistics and
    // not from the panels.
    EXPECT_EQ(report::dump(report::layOut(*p->relatorio())), report::dump(doc));

    // Closing under the open preview is refused.
    FechaJanela(*j);
    settle();
    // value(0) gives an empty string when there is no message, so a missing refusal fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(novasMensagens().value(0),
              "Feche o relatório antes de fechar a janela de parâmetros!");
    EXPECT_TRUE(principal->Ja_Criada(QStringLiteral("FormEstatOrientacao")));
}

} // namespace
