// The stricto-sensu student report window, driven through its widgets: which
// report or message each combination of kind, boxes, picks and dates gives,
// the start dates that cannot be left empty, the pick lists of a one-unit
// user and the refusal to close under a preview.
#include "frame/direitos.h"
#include "frame/formpreview.h"
#include "frame/selecaorelatorio.h"
#include "platform/ui/widgets.h"
#include "relatorios/alunos/janelas.h"
#include "tests/relatorios_alunos/alunosstricto.h"
#include "tests/support/digita.h"
#include "tests/support/golden.h"
#include "tests/support/janelarelatorio.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <optional>
#include <ostream>

namespace {

using alunosstricto::textos;
using alunosstricto::u8;

// Works on the window as a user would: a test opens it, clicks and picks through the named
// widgets, asks for the preview and then reads either the document or the messages shown.
class Seleciona2Test : public janelatest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        alunosstricto::insereDados(db);
        relalunos::RegistraJanelas(*principal);
    }

    // Calls the base by its full name because this function hides it; visualiza below does the
    // same.
    QWidget* abre() { return JanelaRelatorioTest::abre("ActionRelAlunosStrictoSensu"); }

    // Empty when no preview comes up, which is how the tests see a request that was refused.
    std::optional<report::Document> visualiza(QWidget* janela)
    {
        return JanelaRelatorioTest::visualiza(janela, "BVisualizar");
    }

    // The rows the pick lists as it opens, by the field.
    QStringList lista(QWidget* janela, const char* botao, const char* campo)
    {
        // Reads the list without choosing a row, so the window's fields are left to escolhe.
        QStringList linhas;
        // Queued before the click, since the dialog opens from it and the script has to be waiting
        // by then. It writes into the local list by reference, so the dialog must be done before
        // this function returns.
        dialogos->addScript([campo, &linhas](QDialog& d) {
            db::DataSet& ds =
                *d.findChild<ui::DBGrid*>(QStringLiteral("Grid"))->dataSource()->dataSet();
            // A list that has not been queried yet gives no rows; that is how a list waiting for a
            // search comes back empty.
            if (!ds.isActive())
                return;
            for (ds.first(); !ds.eof(); ds.next())
                linhas << ds.field(QLatin1String(campo)).asString();
        });
        filho<QAbstractButton>(janela, botao)->click();
        voltaDoDialogo();
        return linhas;
    }

    // Fixes today, on which both being active and a range without an end depend.
    testsupport::GoldenClock relogio;
};

// One request: the kind, the boxes clicked (from the panel's defaults), the
// picks (button, field, value), the dates typed, and then the message or the
// report's title and student names.
struct Pedido
{
    // The radio button of the kind, clicked first.
    const char* tipo;
    // Each click toggles, so naming a box that starts on turns it off: CbACurso starts on, and
    // listing it means "not by course".
    QList<const char*> caixas;
    // Made in this order; where both are picked, the program stands before its course, because the
    // course list waits for it.
    QList<std::tuple<const char*, const char*, int>> escolhas;
    QList<std::pair<const char*, const char*>> datas;
    // With neither a message nor a title, the request is expected to be impossible: the buttons
    // are off. If both were set, the message would be the one checked.
    const char* mensagem = nullptr;
    const char* titulo = nullptr;
    // In report order, as the comparison is of whole lists.
    QStringList nomes = {};
    // Null leaves the heading unchecked.
    const char* curso = nullptr; // the heading's course
};

TEST_F(Seleciona2Test, EachCombinationGivesItsReportOrMessage)
{
    // Rows that leave out the last members get their defaults. Messages are compared whole, with
    // their padding blanks and final punctuation, which differ from panel to panel. The second and
    // third rows show a filter at work: course 300 gives Ana and Bruno, and a start of 01/01/2023
    // leaves Bruno.
    const Pedido pedidos[] = {
        {"RbAtivo", {"CbAPrograma"}, {}, {}, "Você deve selecionar um Programa"},
        {"RbAtivo",
         {},
         {{"EditACursoBotao", "CodCurso", 300}},
         {},
         nullptr,
         "Alunos Ativos",
         {u8("Ana Ribeiro"), u8("Bruno Teixeira")},
         "Mestrado em Música"},
        {"RbAtivo",
         {"CbAIngresso"},
         {{"EditACursoBotao", "CodCurso", 300}},
         {{"EditAIngressoInicio", "01/01/2023"}},
         nullptr,
         "Alunos Ativos",
         {u8("Bruno Teixeira")}},
        {"RbAtivo", {"CbAIngresso"}, {}, {}, "Você deve selecionar uma Data de Início."},
        {"RbAtivo",
         {"CbAPrograma", "CbACurso"},
         {{"EditAProgramaBotao", "CodOrgao", 200}},
         {},
         nullptr,
         "Alunos Ativos",
         {u8("Ana Ribeiro"), u8("Bruno Teixeira"), u8("Elisa Lima")}},
        {"RbAtivo",
         {"CbAPrograma", "CbACurso", "CbAIngresso"},
         {},
         {},
         "Você deve selecionar um programa."},
        {"RbAtivo",
         {"CbAPrograma", "CbACurso", "CbAIngresso"},
         {{"EditAProgramaBotao", "CodOrgao", 200}},
         {},
         "Você deve selecionar uma Data de Início"},
        {"RbNaoAtivo",
         {"CbNCurso", "CbNPrograma", "CbNAfastamento"},
         {{"EditNProgramaBotao", "CodOrgao", 200}},
         {},
         "Você deve selecionar uma Data de Fim."},
        {"RbNaoAtivo",
         {"CbNCurso", "CbNPrograma"},
         {{"EditNProgramaBotao", "CodOrgao", 200}},
         {},
         nullptr,
         "Alunos Não Ativos",
         {u8("Carla Moura"), u8("Davi Prado"), u8("Fábio Souza"), u8("Lia Costa")}},
        {"RbNaoAtivo",
         {"CbNPrograma", "CbNIngresso", "CbNAfastamento"},
         {{"EditNProgramaBotao", "CodOrgao", 200}, {"EditNCursoBotao", "CodCurso", 301}},
         {{"EditNAfastamentoInicio", "01/01/2022"},
          {"EditNAfastamentoFim", "31/12/2023"},
          {"EditNIngressoInicio", "01/01/2018"},
          {"EditNIngressoFim", "31/12/2019"}},
         nullptr,
         "Alunos Não Ativos",
         {u8("Davi Prado"), u8("Fábio Souza")},
         "Doutorado em Música"},
        {"RbNaoAtivo",
         {"CbNIngresso"},
         {{"EditNCursoBotao", "CodCurso", 301}},
         {{"EditNIngressoInicio", "01/01/2019"}},
         nullptr,
         "Alunos Não Ativos",
         {u8("Davi Prado"), u8("Lia Costa")},
         "Doutorado em Música"},
        {"RbNaoAtivo",
         {"CbNIngresso", "CbNAfastamento"},
         {},
         {{"EditNAfastamentoInicio", "01/01/2022"}, {"EditNIngressoInicio", "01/01/2018"}},
         "Você deve selecionar um Curso."},
        {"RbAtivoEspecial", {"CbEPeriodo"}, {}, {}, "Você deve selecionar um Programa!"},
        {"RbAtivoEspecial",
         {"CbEPeriodo"},
         {{"EditEProgramaBotao", "CodOrgao", 200}},
         {{"EditEPeriodoInicio", "01/01/2024"}},
         nullptr,
         "Ativos Especiais",
         {u8("João Castro"), u8("Karla Dias")}},
        {"RbNaoAtivoEspecial",
         {},
         {{"EditXProgramaBotao", "CodOrgao", 200}},
         {},
         nullptr,
         "Alunos Não Ativos Especiais",
         {u8("Hugo Reis")}},
        {"RbNaoAtivoEspecial",
         {"CbXIngresso", "CbXAfastamento"},
         {{"EditXProgramaBotao", "CodOrgao", 200}},
         {{"EditXAfastamentoInicio", "01/01/2023"}},
         "Você deve selecionar uma data de inicio."},
        {"RbFichaCadastral", {}, {}, {}, "Você deve selecionar um aluno!"},
        {"RbFichaCadastral", {"CbFAluno", "CbFCurso"}, {}, {}, "Você deve selecionar um curso!"},
        {"RbFichaCadastral",
         {"CbFAluno", "CbFCurso", "CbFAtivos", "CbFNaoAtivos"},
         {{"EditFCursoBotao", "CodCurso", 310}},
         {},
         "          Sem resultado!       "},
        // Without "Por Programa" or "Por Curso" the buttons stay off.
        {"RbAtivo", {"CbACurso", "CbAIngresso"}},
        {"RbAtivoEspecial", {"CbEPrograma"}},
        {"RbFichaCadastral",
         {"CbFAluno"},
         {},
         {},
         "Você deve selecionar pesquisa por aluno ou curso!"},
    };
    for (const Pedido& p : pedidos) {
        // Labels a failure with the kind and the boxes. Rows that differ just in picks or dates
        // share a label, so the message in the failure has to tell them apart.
        QString caso = QString::fromUtf8(p.tipo);
        for (const char* c : p.caixas)
            caso += QLatin1Char(' ') + QLatin1String(c);
        SCOPED_TRACE(caso.toStdString());
        // A new window for each request, because the boxes are toggled from their defaults and
        // would carry over.
        QWidget* j = abre();
        filho<QRadioButton>(j, p.tipo)->click();
        for (const char* c : p.caixas)
            filho<QCheckBox>(j, c)->click();
        // After the boxes, which decide whether a course can be picked without a program.
        for (const auto& [botao, campo, valor] : p.escolhas)
            escolhe(j, botao, campo, valor);
        // Set directly, without moving the focus, so the check made on leaving an empty start date
        // stays out of this test and the one made on previewing is seen.
        for (const auto& [caixa, data] : p.datas)
            filho<QLineEdit>(j, caixa)->setText(QLatin1String(data));
        // Discards what was shown while filling in the form; what follows belongs to the preview
        // request.
        novasMensagens();
        const std::optional<report::Document> doc = visualiza(j);
        // A disabled button ignores a click, so there is neither a document nor a complaint.
        if (!p.mensagem && !p.titulo) {
            EXPECT_FALSE(doc);
            EXPECT_EQ(novasMensagens(), QStringList());
        } else if (p.mensagem) {
            EXPECT_FALSE(doc);
            EXPECT_EQ(novasMensagens(), QStringList{u8(p.mensagem)});
        } else {
            // Asserted, since the document is read right after; the messages shown instead are
            // printed on failure.
            ASSERT_TRUE(doc) << novasMensagens().join(QLatin1Char('|')).toStdString();
            // value(0) gives an empty string when there is no title, so the comparison fails
            // cleanly without reading outside the list.
            EXPECT_EQ(textos(*doc, "LTitulo").value(0), u8(p.titulo));
            EXPECT_EQ(textos(*doc, "QRDBTextNome"), p.nomes);
            if (p.curso) {
                EXPECT_EQ(textos(*doc, "QRExprCurso").value(0), u8(p.curso));
            }
        }
        // A request, refused or not, leaves both buttons on.
        EXPECT_EQ(filho<QAbstractButton>(j, "BImprimir")->isEnabled(),
                  p.mensagem != nullptr || p.titulo != nullptr);
        // The previews go first: the window refuses to close while one is open, and it would then
        // remain for the next request.
        fechaPreviews();
        frame::FechaJanela(*j);
        settle();
    }
}

// Leaving an empty start date is refused and the focus stays in it.
TEST_F(Seleciona2Test, AnEmptyStartDateKeepsTheFocus)
{
    QWidget* j = abre();
    filho<QCheckBox>(j, "CbAIngresso")->click();
    auto* inicio = filho<QLineEdit>(j, "EditAIngressoInicio");
    // The check runs when the focus leaves, so the field must really have it before the Tab.
    testsupport::foca(inicio);
    novasMensagens();
    QTest::keyClick(inicio, Qt::Key_Tab);
    // Lets pending events run before looking, so that the focus is read where it finally rests.
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{u8("Você deve selecionar uma data de entrada.")});
    EXPECT_TRUE(inicio->hasFocus());

    // Once a date is typed, the same Tab goes through silently: the refusal depends on the field
    // being empty.
    QTest::keyClicks(inicio, QStringLiteral("01022023"));
    QTest::keyClick(inicio, Qt::Key_Tab);
    settle();
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_FALSE(inicio->hasFocus());
}

// A user with rights on one unit sees that unit's programs, courses and
// students, also in the card's course list.
TEST_F(Seleciona2Test, AOneUnitUserSeesOnlyItsUnit)
{
    // Scope and rights are set before the window opens, so that it meets them from the start. The
    // right goes into principalDb, the main window's connection, and names unit 300, whose course
    // is 310.
    principal->usuario.EscopoTotal = false;
    db::exec(principalDb, QStringLiteral("INSERT INTO DIREITOSORGAOPG (CodOrgao, Escopo, "
                                         "Aplicacao) VALUES (300, 'H', 'pg0063')"));
    QWidget* j = abre();
    // Read before the program box is clicked, while the course list still opens without asking for
    // a program.
    EXPECT_EQ(lista(j, "EditACursoBotao", "CodCurso"), QStringList{QStringLiteral("310")});
    filho<QCheckBox>(j, "CbAPrograma")->click();
    EXPECT_EQ(lista(j, "EditAProgramaBotao", "CodOrgao"), QStringList{QStringLiteral("300")});
    filho<QRadioButton>(j, "RbFichaCadastral")->click();
    // With one unit the students are listed at once; a full-scope user gets an empty list here
    // until a search.
    EXPECT_EQ(lista(j, "EditFAlunoBotao", "CodPessoa"), QStringList{QStringLiteral("4580")});
    filho<QRadioButton>(j, "RbFichaCartao")->click();
    filho<QCheckBox>(j, "CbCAluno")->click();
    filho<QCheckBox>(j, "CbCCurso")->click();
    EXPECT_EQ(lista(j, "EditCCursoBotao", "CodCurso"), QStringList{QStringLiteral("310")});
}

// Every unit for a full-scope user; the long student list waits for a search.
TEST_F(Seleciona2Test, AFullScopeUserSearchesForStudents)
{
    QWidget* j = abre();
    // Not in code order: 301, Doutorado em Música, comes before 300, Mestrado em Música. A change
    // of sorting would show here.
    EXPECT_EQ(lista(j, "EditACursoBotao", "CodCurso"),
              (QStringList{QStringLiteral("301"), QStringLiteral("310"), QStringLiteral("300")}));
    filho<QRadioButton>(j, "RbFichaCadastral")->click();
    EXPECT_EQ(lista(j, "EditFAlunoBotao", "CodPessoa"), QStringList());
}

// By program, the course list waits for the program.
TEST_F(Seleciona2Test, TheProgramComesBeforeItsCourses)
{
    QWidget* j = abre();
    filho<QCheckBox>(j, "CbAPrograma")->click();
    // Drops earlier messages, so that the one below can come just from the click on the course
    // button.
    novasMensagens();
    filho<QAbstractButton>(j, "EditACursoBotao")->click();
    settle();
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Você deve selecionar um Programa antes de selecionar o Curso.")});
    // No dialog was opened at all; the warning came in its place, and the focus moved to the field
    // that is missing.
    EXPECT_TRUE(dialogos->ran().isEmpty());
    EXPECT_TRUE(filho<QLineEdit>(j, "EditAPrograma")->hasFocus());
    // With the program chosen the same button works, and lists that program's course alone.
    escolhe(j, "EditAProgramaBotao", "CodOrgao", 300);
    EXPECT_EQ(lista(j, "EditACursoBotao", "CodCurso"), QStringList{QStringLiteral("310")});
}

// The card sheets of a course: its active students.
TEST_F(Seleciona2Test, CardSheetsOfACourse)
{
    // The course replaces the student as the search, through the two boxes, before the course
    // button is used. In course 300 the active students are Ana and Bruno, as the table of
    // requests shows.
    QWidget* j = abre();
    filho<QRadioButton>(j, "RbFichaCartao")->click();
    filho<QCheckBox>(j, "CbCAluno")->click();
    filho<QCheckBox>(j, "CbCCurso")->click();
    escolhe(j, "EditCCursoBotao", "CodCurso", 300);
    const std::optional<report::Document> doc = visualiza(j);
    ASSERT_TRUE(doc) << novasMensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(doc->pageCount(), 2);
}

TEST_F(Seleciona2Test, ClosingUnderAPreviewIsRefused)
{
    QWidget* j = abre();
    escolhe(j, "EditACursoBotao", "CodCurso", 300);
    // The preview has to be open for the refusal to apply, so the test stops if none came.
    ASSERT_TRUE(visualiza(j));
    novasMensagens();
    // Asks for the close and returns even when it is refused; the message and the window still
    // being visible are the evidence.
    frame::FechaJanela(*j);
    settle();
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Feche o relatório antes de fechar a janela de parâmetros!")});
    EXPECT_TRUE(j->isVisible());
    // Ends the state that blocks closing, so the window can go away with the fixture.
    fechaPreviews();
}

} // namespace
