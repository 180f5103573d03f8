// "Históricos" and its list "Histórico Curso": the enabling rules, the
// transcript of one student with the window's options and observation, the
// refusals, the list's criteria and rights, printing every student and the
// close guard of both windows.
#include "frame/biblioteca.h"
#include "relatorios/geral/formhistoricosalunos.h"
#include "relatorios/geral/janelashistoricos.h"
#include "tests/relatorios_geral/historicodados.h"
#include "tests/relatorios_geral/textos.h"
#include "tests/support/bibliotecafake.h"
#include "tests/support/digita.h"
#include "tests/support/janelarelatorio.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using relgeraltest::u8;

// Beside historicodados.h's Ana (701, link 1 with history, admitted 2005)
// and Bruno (702, no history), course 1 (unit 10) holds Carla (admitted 2010)
// and Daniel (2012) with history, and Eva (2008), who left in June 2015;
// course 2 of unit 30 holds Fábio (2011).
class HistoricosJanelaTest : public janelatest::JanelaRelatorioTest
{
protected:
    // The base goes first, since the rows below are inserted through its db and the window is
    // registered on its principal. The 300 is the bound in milliseconds on waiting for the
    // library, the same field that the silent-library test raises to kLimiteMs.
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        frame::ConfiguraBiblioteca({QStringLiteral("127.0.0.1"), biblioteca.porta(), 300});
        historicotest::DadosHistorico(db).cria();
        // Unit 30, program 30 and course 2 hang together, so a right on unit 30 reaches Fábio's
        // course, while a filter on course 1 leaves it out.
        exec(u8("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) VALUES (30, 'Programa de "
                "Química')"));
        exec(u8("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (30, 30)"));
        exec(u8("INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES (2, 'Química')"));
        exec(u8("INSERT INTO CURSOPG (CodCurso, CodPrograma, CodNivelCursoPG, CodOrgao) VALUES "
                "(2, 30, 1, 30)"));
        aluno(711, "Carla Dias", 1, "2010-03-01");
        aluno(712, "Daniel Rocha", 1, "2012-03-01");
        aluno(713, "Eva Prado", 1, "2008-03-01");
        aluno(714, "Fábio Lins", 2, "2011-03-01");
        // This one row sets Eva apart from Carla and Daniel: it keeps her out of the active course
        // list and puts her inside an exit range that covers 30/06/2015.
        exec(u8("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
                "CodRegistroAluno, DataInicio) VALUES (713, 1, 1, 5, '2015-06-30')"));
        relgeral::RegistraHistoricos(*principal);
    }

    // The library configuration is set through a free function, so it would outlast the fixture
    // and point later tests at the port of a fake that is gone. Setting an empty one undoes that.
    void TearDown() override
    {
        JanelaRelatorioTest::TearDown();
        frame::ConfiguraBiblioteca({});
    }

    // Makes a student in three steps that share the person's code: the person, link 1 to the
    // course with its admission date, and history 1 of that link. The history row matters, since
    // the lists take only students who have one. The date is text in year-month-day order.
    void aluno(int codigo, const char* nome, int curso, const char* ingresso)
    {
        db::exec(
            db, QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (:C, :N)"),
            {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), u8(nome)}});
        db::exec(db,
                 QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                                "DataIngresso) VALUES (:C, 1, :K, :D)"),
                 {{QStringLiteral("C"), codigo},
                  {QStringLiteral("K"), curso},
                  {QStringLiteral("D"), QLatin1String(ingresso)}});
        db::exec(db,
                 QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqHistoricoCurso) VALUES (:C, 1, 1)"),
                 {{QStringLiteral("C"), codigo}});
    }

    QWidget* historicos() { return abre("ActionHistoricos"); }

    // Sends a real mouse click near the left edge at half height, where a check box or radio
    // button has its indicator. The middle of a wide control with a short caption may lie outside
    // the area that reacts. A disabled control ignores the click, which the enabling test relies
    // on.
    void clica(QWidget* j, const char* nome)
    {
        QAbstractButton* b = filho<QAbstractButton>(j, nome);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
        settle();
    }

    // isEnabled is also false when a parent is disabled, so a control switched off through its
    // panel counts as off.
    static bool ligado(QWidget* j, const char* nome)
    {
        return filho<QWidget>(j, nome)->isEnabled();
    }

    // Types the digits from the start of the box; the cursor goes home after the focus, because
    // taking the focus may leave it elsewhere. Empty data presses no key and so leaves the date
    // blank, which the date range cases use.
    void digita(QWidget* j, const char* caixa, const char* data)
    {
        auto* e = filho<QLineEdit>(j, caixa);
        testsupport::foca(e);
        e->home(false);
        QTest::keyClicks(e, QLatin1String(data));
    }

    // Ana's link 1 in the student picker.
    void escolheAna(QWidget* j)
    {
        escolheBuscando(j, "ComboAlunoButton", QStringLiteral("Ana"), "NrSeqAlunoCursoPG", 1);
    }

    // "Visualizar" with the list's criteria: the list window it opened.
    QWidget* lista(QWidget* j)
    {
        // The count is taken before the click so that exactly one new window can be required
        // afterwards. A refusal would leave the parameter window active, and the object name check
        // would show that.
        const qsizetype antes = principal->mdiArea()->subWindowList().size();
        filho<QAbstractButton>(j, "BVisualizar")->click();
        settle();
        EXPECT_EQ(principal->mdiArea()->subWindowList().size(), antes + 1);
        QWidget* l = ativa();
        EXPECT_EQ(l->objectName(), QStringLiteral("FormHistoricosAlunos"));
        return l;
    }

    // Course 1's list (Ana, Carla, Daniel), each transcript "Imprimir Todos"
    // prints going to a PDF of the folder.
    QWidget* listaParaImprimir(ui::ScriptedPrintDialogProvider& impressao,
                               const QTemporaryDir& pasta)
    {
        // The answers are queued before anything prints, one for each student expected, so h0.pdf
        // is the first transcript and h2.pdf the last. A fourth print would find no answer
        // waiting.
        for (int i = 0; i < 3; ++i)
            impressao.answerPrint({.outputFile = pasta.filePath(QStringLiteral("h%1.pdf").arg(i))});
        QWidget* j = historicos();
        clica(j, "CBAluno");
        clica(j, "CBCurso");
        escolhe(j, "ComboCursoButton", "CodCurso", 1);
        return lista(j);
    }

    // Reads the names from the data set behind the grid, in its own order, so a comparison also
    // checks the sorting. The walk leaves the cursor past the last row.
    static QStringList nomes(QWidget* l)
    {
        db::DataSet& linhas = *filho<ui::DBGrid>(l, "DBGrid1")->dataSource()->dataSet();
        QStringList s;
        for (linhas.first(); !linhas.eof(); linhas.next())
            s << linhas.field(QStringLiteral("NomePessoa")).asString();
        return s;
    }

    // Counts whole strings equal to the text, not strings that contain it.
    static int quantas(const QStringList& lista, const char* texto)
    {
        return static_cast<int>(lista.count(u8(texto)));
    }

    // Lives as long as the fixture, so its port is already known in SetUp and its list of requests
    // starts empty for each test.
    testsupport::BibliotecaFake biblioteca;
};

// Walks one window through its states in sequence; each step starts from what the clicks before it
// left, so the order of the clicks is part of the test.
TEST_F(HistoricosJanelaTest, ProgramOrCourseTurnTheStudentOffAndClearIt)
{
    QWidget* j = historicos();
    EXPECT_EQ(j->windowTitle(), u8("Históricos"));
    EXPECT_TRUE(filho<QCheckBox>(j, "CBAluno")->isChecked());
    for (const char* n : {"CBPrograma", "CBCurso", "CBIng", "CBAfast", "ComboProgramaButton",
                          "ComboCursoButton", "DateEdit1", "DateEdit3"})
        EXPECT_FALSE(ligado(j, n)) << n;
    EXPECT_TRUE(filho<QRadioButton>(j, "RGBancaSim")->isChecked());
    EXPECT_TRUE(filho<QRadioButton>(j, "RGAprovadosNao")->isChecked());

    // Ana is picked first so that there is a name to clear when the program is ticked further
    // down.
    escolheAna(j);
    EXPECT_EQ(filho<QLineEdit>(j, "ComboAluno")->text(), u8("Ana Souza"));
    clica(j, "CBAluno");
    for (const char* n : {"CBPrograma", "CBCurso", "CBIng", "CBAfast"})
        EXPECT_TRUE(ligado(j, n)) << n;
    clica(j, "CBPrograma");
    // Ticking the program does three things at once: it empties the student, turns off the student
    // and course controls, and turns on its own button.
    EXPECT_TRUE(filho<QLineEdit>(j, "ComboAluno")->text().isEmpty());
    for (const char* n : {"CBAluno", "CBCurso", "ComboAlunoButton", "ComboCursoButton"})
        EXPECT_FALSE(ligado(j, n)) << n;
    EXPECT_TRUE(ligado(j, "ComboProgramaButton"));
    escolhe(j, "ComboProgramaButton", "CodOrgao", 10);
    EXPECT_EQ(filho<QLineEdit>(j, "ComboPrograma")->text(), u8("PROGRAMA DE FÍSICA"));

    // "Por Aluno" comes back only when none of the four is ticked.
    clica(j, "CBIng");
    // The admission box was ticked before the program is unticked, so one of the four stays on
    // throughout and the student box must remain off until the last one goes.
    clica(j, "CBPrograma");
    EXPECT_FALSE(ligado(j, "CBAluno"));
    EXPECT_TRUE(ligado(j, "DateEdit1"));
    clica(j, "CBIng");
    EXPECT_TRUE(ligado(j, "CBAluno"));
    clica(j, "CBCurso");
    escolhe(j, "ComboCursoButton", "CodCurso", 1);
    EXPECT_FALSE(ligado(j, "CBPrograma"));
    clica(j, "CBAluno"); // still off: nothing changes
    // The click fell on a disabled box, so the box stays unticked and the course picked just
    // before is still there.
    EXPECT_FALSE(filho<QCheckBox>(j, "CBAluno")->isChecked());
    EXPECT_EQ(filho<QLineEdit>(j, "ComboCurso")->text(), u8("Física"));
}

TEST_F(HistoricosJanelaTest, OneStudentWithTheOptionsAndTheObservationAsTyped)
{
    QWidget* j = historicos();
    escolheAna(j);
    // With this option Análise drops from two rows to one and Topologia from one to none; the
    // second half of the test takes the option back and finds all three again.
    clica(j, "RGAprovadosSim");
    // The apostrophe, the semicolon and the accents must reach the paper unchanged.
    filho<QPlainTextEdit>(j, "Memo1")->setPlainText(u8("Bolsista D'Ávila; sem pendências"));
    std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextNomePessoa")).value(0), u8("Ana Souza"));
    QStringList atividades = textos(*doc, QStringLiteral("QRDBTextNome"));
    EXPECT_EQ(quantas(atividades, "Análise"), 1); // the failed attempt is gone
    EXPECT_EQ(quantas(atividades, "Topologia"), 0);
    EXPECT_EQ(textos(*doc, QStringLiteral("QRLabelObservacao")), QStringList{u8("Observação:")});
    EXPECT_EQ(textos(*doc, QStringLiteral("QRMemoObservacao")),
              QStringList{u8("Bolsista D'Ávila; sem pendências")});

    // The same window previews again with other options, so they have to be read at each press and
    // not kept from the first one. An empty observation drops its label too, not just its text.
    clica(j, "RGAprovadosNao");
    filho<QPlainTextEdit>(j, "Memo1")->clear();
    doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc.has_value());
    atividades = textos(*doc, QStringLiteral("QRDBTextNome"));
    EXPECT_EQ(quantas(atividades, "Análise"), 2);
    EXPECT_EQ(quantas(atividades, "Topologia"), 1);
    EXPECT_TRUE(textos(*doc, QStringLiteral("QRLabelObservacao")).isEmpty());
}

TEST_F(HistoricosJanelaTest, AFilterWithoutItsChoiceIsRefusedAndMakesNothing)
{
    // cliques are pressed in order on a newly opened window. The first case presses nothing,
    // because the window opens by student with no student picked.
    struct Caso
    {
        std::vector<const char*> cliques;
        const char* mensagem;
    };
    const Caso casos[] = {{{}, "Você deve selecionar um Aluno!"},
                          {{"CBAluno", "CBPrograma"}, "Você deve selecionar um Programa!"},
                          {{"CBAluno", "CBCurso"}, "Você deve selecionar um Curso!"}};
    for (const Caso& c : casos) {
        QWidget* j = historicos();
        for (const char* n : c.cliques)
            clica(j, n);
        // Reading the messages empties the list, so the next reading holds only what the button
        // under test said. Each button is checked for exactly one message.
        novasMensagens();
        const qsizetype janelas = principal->mdiArea()->subWindowList().size();
        for (const char* botao : {"BVisualizar", "BitBtn1"}) {
            filho<QAbstractButton>(j, botao)->click();
            settle();
            EXPECT_EQ(novasMensagens(), QStringList{u8(c.mensagem)}) << botao;
            EXPECT_EQ(principal->mdiArea()->subWindowList().size(), janelas) << c.mensagem;
        }
        // Closed so that the next case does not inherit the ticks of this one.
        frame::FechaJanela(*j);
        settle();
    }
}

// Of the five students with history, Eva has left and Fábio is in course 2, which leaves three.
// The count on the label must agree with the rows of the grid.
TEST_F(HistoricosJanelaTest, ACourseListsItsActiveStudentsWithHistoryByName)
{
    QWidget* j = historicos();
    clica(j, "CBAluno");
    clica(j, "CBCurso");
    escolhe(j, "ComboCursoButton", "CodCurso", 1);
    QWidget* l = lista(j);
    EXPECT_EQ(l->windowTitle(), u8("Histórico Curso"));
    EXPECT_EQ(l->size(), QSize(776, 375));
    EXPECT_EQ(filho<QLabel>(l, "LabelContagem")->text(), u8("Alunos encontrados: 3"));
    EXPECT_EQ(nomes(l), (QStringList{u8("Ana Souza"), u8("Carla Dias"), u8("Daniel Rocha")}));
}

TEST_F(HistoricosJanelaTest, DateRangesBindOnlyTheDatesGiven)
{
    // Dates are digits in day-month-year order, as typed into the boxes; an empty string leaves
    // that end of the range open.
    struct Caso
    {
        const char* ingressoDe;
        const char* ingressoAte;
        const char* afastamentoDe;
        const char* afastamentoAte;
        QStringList esperados;
    };
    // In the first case Ana (2005), Eva (2008) and Carla (March 2010) fall within the limit, while
    // Fábio (2011) and Daniel (2012) do not. The last case is empty because the only exit, Eva's,
    // is from 2015.
    const Caso casos[] = {
        // Only the second admission date: admitted up to it, left or not.
        {"", "31122010", "", "", {u8("Ana Souza"), u8("Carla Dias"), u8("Eva Prado")}},
        {"01012011", "", "", "", {u8("Daniel Rocha"), u8("Fábio Lins")}},
        // Both ranges: both must hold.
        {"01012000", "31122010", "01012015", "31122015", {u8("Eva Prado")}},
        {"", "", "01012016", "", {}},
    };
    for (const Caso& c : casos) {
        QWidget* j = historicos();
        // Both ranges are ticked in all the cases, even where their dates stay blank. A ticked
        // range without dates must therefore not filter, or the first case would lose those who
        // never left.
        clica(j, "CBAluno");
        clica(j, "CBIng");
        clica(j, "CBAfast");
        digita(j, "DateEdit1", c.ingressoDe);
        digita(j, "DateEdit2", c.ingressoAte);
        digita(j, "DateEdit3", c.afastamentoDe);
        digita(j, "DateEdit4", c.afastamentoAte);
        QWidget* l = lista(j);
        EXPECT_EQ(nomes(l), c.esperados) << c.ingressoDe << c.ingressoAte << c.afastamentoDe;
        fechaJanelas();
    }
}

TEST_F(HistoricosJanelaTest, ARestrictedUserListsAndPicksOnlyHisUnitsForTheWindow)
{
    // Only the right on unit 30 counts for this window; the one on unit 10 is a different right
    // and must not let Ana or the rest of course 1 through.
    direitos({{30, "pg0169"}, {10, "pg0001"}});
    QWidget* j = historicos();
    // The names the student picker finds for the text.
    const auto busca = [&](const char* texto) {
        QStringList alunos;
        // The script is queued before the click that opens the picker, and it runs while the
        // dialog is open. It writes to the local list by reference, so it has to finish before
        // busca returns.
        dialogos->addScript([&alunos, texto](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(u8(texto));
            d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            db::DataSet& linhas =
                *d.findChild<ui::DBGrid*>(QStringLiteral("Grid"))->dataSource()->dataSet();
            for (linhas.first(); !linhas.eof(); linhas.next())
                alunos << linhas.field(QStringLiteral("NomePessoa")).asString();
            // Leaves the picker without choosing, so the window still has no student.
            d.reject();
        });
        filho<QAbstractButton>(j, "ComboAlunoButton")->click();
        voltaDoDialogo();
        return alunos;
    };
    // Finding Fábio shows that the search itself works, so the empty answer for Ana comes from the
    // rights.
    EXPECT_EQ(busca("F"), QStringList{u8("Fábio Lins")});
    EXPECT_EQ(busca("Ana"), QStringList{});

    clica(j, "CBAluno");
    clica(j, "CBIng");
    // All five students with history were admitted after this date, so only the rights can narrow
    // the list to Fábio.
    digita(j, "DateEdit1", "01012000");
    EXPECT_EQ(nomes(lista(j)), QStringList{u8("Fábio Lins")});
}

TEST_F(HistoricosJanelaTest, PrintAllPrintsOneTranscriptPerStudentInListOrder)
{
    // The scripted provider stands in for the print dialog while this object lives, and the former
    // one comes back at the end of the test.
    util::ScopedSeam<ui::PrintDialogProvider, ui::ScriptedPrintDialogProvider> impressao;
    QTemporaryDir pasta;
    QWidget* l = listaParaImprimir(*impressao, pasta);
    filho<QAbstractButton>(l, "BitBtn4")->click();
    settle();
    // No answer left over means that all three prints took place. The library was asked about each
    // student by person code followed by a dollar sign, in the order of the names.
    EXPECT_EQ(impressao->pendingAnswers(), 0);
    EXPECT_EQ(biblioteca.pedidos(), (QList<QByteArray>{"701$", "711$", "712$"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(QFileInfo(pasta.filePath(QStringLiteral("h%1.pdf").arg(i))).size(), 0) << i;
    EXPECT_TRUE(previews().isEmpty());
}

// Every student's check would wait the whole bound for a library that takes
// the request and never answers; the batch waits it once, says nothing (the
// transcript's check is a silent one) and still prints every transcript.
TEST_F(HistoricosJanelaTest, PrintAllWaitsForASilentLibraryOnlyOnce)
{
    constexpr int kLimiteMs = 1500;
    // Replaces the bound set in SetUp, keeping the same fake and port; it has to come before the
    // batch makes its first request.
    frame::ConfiguraBiblioteca({QStringLiteral("127.0.0.1"), biblioteca.porta(), kLimiteMs});
    biblioteca.responde(testsupport::BibliotecaFake::Resposta::Silencio);
    util::ScopedSeam<ui::PrintDialogProvider, ui::ScriptedPrintDialogProvider> impressao;
    QTemporaryDir pasta;
    QWidget* l = listaParaImprimir(*impressao, pasta);
    novasMensagens();
    QElapsedTimer cronometro;
    // Started right before the click, so opening the windows is not counted in the wait.
    cronometro.start();
    filho<QAbstractButton>(l, "BitBtn4")->click();
    settle();
    const qint64 esperou = cronometro.elapsed();
    // The lower limit shows that the wait did happen; without it, a batch that skipped the library
    // would pass this check.
    EXPECT_GE(esperou, kLimiteMs);
    // Only the first student was asked: a wait per student would have asked
    // each (the time printing takes, several times longer under the
    // sanitizers, says nothing of the waits).
    EXPECT_EQ(biblioteca.pedidos(), QList<QByteArray>{"701$"});
    EXPECT_EQ(impressao->pendingAnswers(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(QFileInfo(pasta.filePath(QStringLiteral("h%1.pdf").arg(i))).size(), 0) << i;
    EXPECT_TRUE(novasMensagens().isEmpty());
}

TEST_F(HistoricosJanelaTest, NeitherWindowClosesUnderItsPreview)
{
    const QString aviso = u8("Feche o relatório antes de fechar a janela de parâmetros!");
    QWidget* j = historicos();
    escolheAna(j);
    ASSERT_TRUE(visualiza(j, "BVisualizar").has_value());
    // The preview is still open here, so the request to close must be answered with the warning
    // and leave the window visible.
    frame::FechaJanela(*j);
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{aviso});
    EXPECT_TRUE(j->isVisible());
    fechaPreviews();

    // The same parameter window goes on to open the list, which has a guard of its own, tested in
    // the same way.
    clica(j, "CBAluno");
    clica(j, "CBCurso");
    escolhe(j, "ComboCursoButton", "CodCurso", 1);
    QWidget* l = lista(j);
    ASSERT_TRUE(visualiza(l, "Button1").has_value());
    frame::FechaJanela(*l);
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{aviso});
    EXPECT_TRUE(l->isVisible());
    fechaPreviews();
    // With its preview closed the list may go, and no window of its type is left.
    filho<QAbstractButton>(l, "Button2")->click();
    settle();
    EXPECT_EQ(janelas<relgeral::TFormHistoricosAlunos>().size(), 0);
}

} // namespace
