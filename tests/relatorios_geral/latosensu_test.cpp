// The lato-sensu student lists and card sheets: each design's rows and
// counts, the window's checks, its lists of courses, editions and classes,
// and the sheets of a class.
#include "relatorios/geral/formselrellatosensu.h"
#include "relatorios/geral/rellatosensu.h"
#include "tests/relatorios_geral/latodados.h"
#include "tests/relatorios_geral/textos.h"
#include "tests/support/digita.h"
#include "tests/support/janelarelatorio.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using relgeral::GrupoLato;
using relgeral::TipoLato;
using relgeraltest::u8;

// Most tests look at edition 3 of course 300, the one of 2024: class A holds Carla, Davi, Elisa
// and Helena, and class B holds only Fábio. The other editions and course 310 are there to be left
// out by the filters.
class LatoSensuTest : public janelatest::JanelaRelatorioTest
{
protected:
    // Inserts parents before children: units and courses, then editions, classes and students. The
    // window is registered last, when its data is in place.
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        latotest::insereCursos(db);
        // Where students graduated.
        testsupport::insere(db, testsupport::Unidade{.codigo = 20,
                                                     .nome = u8("Universidade Federal de Qorva"),
                                                     .sigla = QStringLiteral("UFQ")});
        // The window offers an edition by its year while the rows are keyed by its number, so 2024
        // stands for edition 3 of course 300. Course 310 has a 2024 as well, which makes the
        // course part of the choice.
        const struct
        {
            int curso, edicao, ano;
        } edicoes[] = {{300, 1, 2022}, {300, 2, 2023}, {300, 3, 2024}, {310, 1, 2024}};
        for (const auto& e : edicoes)
            db::exec(db,
                     QStringLiteral("INSERT INTO CURSOPGEDICAO (CodCurso, EdicaoCurso, AnoInicio) "
                                    "VALUES (:C, :E, :A)"),
                     {{QStringLiteral("C"), e.curso},
                      {QStringLiteral("E"), e.edicao},
                      {QStringLiteral("A"), e.ano}});
        // The letter is the key of the class and the sigla is what the window shows. T1 appears in
        // all the editions, so it says nothing until the edition is chosen.
        const struct
        {
            int curso, edicao;
            const char *turma, *sigla;
        } turmas[] = {{300, 1, "A", "T1"},
                      {300, 2, "A", "T1"},
                      {300, 3, "A", "T1"},
                      {300, 3, "B", "T2"},
                      {310, 1, "A", "T1"}};
        // The dates follow from the edition number: edition 3 gives 2021 + 3, so its classes run
        // from 01/03/2024 to 30/11/2024.
        for (const auto& t : turmas)
            db::exec(db,
                     QStringLiteral("INSERT INTO TURMAPGEDICAO (CodCurso, EdicaoCurso, "
                                    "TurmaEdicaoCurso, SiglaTurmaEdicao, DataInicio, DataFim, "
                                    "NrInscritosSelecao) VALUES (:C, :E, :T, :S, :I, :F, 40)"),
                     {{QStringLiteral("C"), t.curso},
                      {QStringLiteral("E"), t.edicao},
                      {QStringLiteral("T"), QLatin1String(t.turma)},
                      {QStringLiteral("S"), QLatin1String(t.sigla)},
                      {QStringLiteral("I"), QDateTime(QDate(2021 + t.edicao, 3, 1), QTime())},
                      {QStringLiteral("F"), QDateTime(QDate(2021 + t.edicao, 11, 30), QTime())}});
        // Today is 05/03/2024: Helena leaves later, so she is still active.
        aluno(801, "Alice Braga", 300, 1, "A", 20, QDate(2023, 8, 31));
        aluno(802, "Bruno Costa", 300, 2, "A", 20);
        aluno(803, "Carla Dias", 300, 3, "A", 20);
        // Davi has no origin, which keeps him out of the active list by course and out of no other
        // list tested here.
        aluno(804, "Davi Lima", 300, 3, "A", 0);
        // Elisa's exit is already past on the test's date, so she is the one non-active student of
        // class A.
        aluno(805, "Elisa Melo", 300, 3, "A", 20, QDate(2024, 2, 10));
        aluno(806, "Fábio Nunes", 300, 3, "B", 20);
        aluno(807, "Helena Souza", 300, 3, "A", 20, QDate(2024, 12, 20));
        aluno(808, "Igor Tavares", 300, 1, "A", 30);
        aluno(811, "Gustavo Reis", 310, 1, "A", 20);
        // Carla alone has a photo, which leaves her out when the cards of the edition are printed.
        // The bytes need not be a real image for that.
        db::exec(db, QStringLiteral("UPDATE ADMINI.PESSOA SET Foto = :F WHERE CodPessoa = 803"),
                 {{QStringLiteral("F"), QByteArray("foto")}});
        relgeral::RegistraRelLatoSensu(*principal);
    }

    // A student of a class; origem 0: none; a left student has the
    // registration that ended the course.
    void aluno(int pessoa, const char* nome, int curso, int edicao, const char* turma, int origem,
               const QDate& saida = {})
    {
        // The person goes in before the link that refers to it. Admission is 1 March of the year
        // worked out from the edition, the same day its class starts.
        testsupport::insere(db, testsupport::Pessoa{.codigo = pessoa, .nome = u8(nome)});
        db::exec(db,
                 QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                                "DataIngresso, EdicaoCurso, TurmaEdicaoCurso, CodOrgaoOrigem, "
                                "IndicadorVinculoEmprego, IndicadorDocente) VALUES (:P, 1, :C, "
                                ":I, :E, :T, :O, 'S', 'N')"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("C"), curso},
                  {QStringLiteral("I"), QDate(2021 + edicao, 3, 1)},
                  {QStringLiteral("E"), edicao},
                  {QStringLiteral("T"), QLatin1String(turma)},
                  {QStringLiteral("O"), testsupport::codigoOuNulo(origem)}});
        // A default QDate is invalid, so a student made without an exit date gets no registration
        // and stays active. Kind 30 comes from insereCursos, where it leads to DESLIGADO.
        if (saida.isValid())
            db::exec(db,
                     QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                    "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio) VALUES "
                                    "(:P, 1, 1, 30, :S)"),
                     {{QStringLiteral("P"), pessoa}, {QStringLiteral("S"), saida}});
    }

    // Presses the button without settling, so a caller that checks what happened afterwards has to
    // settle first. A disabled button does nothing.
    void clica(QWidget* j, const char* nome) { filho<QAbstractButton>(j, nome)->click(); }

    // Picks the item by keys, as a person going down the list.
    void escolheNaLista(QWidget* j, const char* nome, const QString& texto)
    {
        // Goes down one item per key until the text matches, so it cannot reach an item above the
        // current one and presses nothing if already there. The limit is one more press than there
        // are items, which is enough to start from no selection and still ends when the text is
        // missing.
        auto* c = filho<QComboBox>(j, nome);
        testsupport::foca(c);
        for (int i = 0; i <= c->count() && c->currentText() != texto; ++i)
            QTest::keyClick(c, Qt::Key_Down);
        // A failed ASSERT leaves only this helper; the calling test runs on with the wrong item
        // selected.
        ASSERT_EQ(c->currentText(), texto) << nome;
    }

    // The window on a kind, with the course of the panel picked.
    QWidget* janela(const char* tipo, const char* botaoCurso = "EditCursoButton")
    {
        // The kind is clicked before the course is picked, because the lists and the cards each
        // have their own course button.
        QWidget* j = abre("ActionRelAlunosLatoSensu");
        clica(j, tipo);
        // A null button leaves the course unpicked, for tests that open the cards or check a
        // missing choice.
        if (botaoCurso)
            escolheBuscando(j, botaoCurso, u8("Reg"), "CodCurso", 300);
        return j;
    }

    // Reads the names straight from the report's query, without laying out a page, and leaves the
    // cursor at the end.
    static QStringList nomes(relgeral::TRelLSAlunos& rel)
    {
        QStringList s;
        for (rel.QueryAluno.first(); !rel.QueryAluno.eof(); rel.QueryAluno.next())
            s << rel.QueryAluno.field(QStringLiteral("NomePessoa")).asString();
        return s;
    }

    // Replaces the print dialog for the whole fixture, so a test can also require that no print
    // was asked for.
    util::ScopedSeam<ui::PrintDialogProvider, ui::ScriptedPrintDialogProvider> impressao;
};

// The rows come from editions 1, 2 and 3 together, yet the title must be printed once, not once
// per edition. Alice and Elisa have left and Davi has no origin, so none of the three belongs in
// this list.
TEST_F(LatoSensuTest, ThreeEditionsGiveOneActiveCourseList)
{
    QWidget* j = janela("RadioGroup1Ativos");
    clica(j, "RBCurso");
    const std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(textos(*doc, QStringLiteral("QRLabelTitulo")),
              QStringList{u8("Alunos Ativos por Curso")});
    testsupport::ExpectGolden(*doc, QStringLiteral("lato_curso"));
}

// By edition no class is picked, so the rows come from both classes of 2024. Elisa (10/02/2024)
// and Helena (20/12/2024) are the two with an exit date to show.
TEST_F(LatoSensuTest, AllStudentsOfAnEditionWithTheirExitDates)
{
    QWidget* j = janela("RadioGroup1Todos");
    clica(j, "RBEdicao");
    escolheNaLista(j, "DBLookupComboEdicao", QStringLiteral("2024"));
    const std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc.has_value());
    testsupport::ExpectGolden(*doc, QStringLiteral("lato_edicao"));
}

// No mode is clicked, so the test uses the one the window opens with, which takes an edition and
// then a class.
TEST_F(LatoSensuTest, ClassListsEndWithTheirCountAndTheWindowWaitsForThePreview)
{
    QWidget* j = janela("RadioGroup1Todos");
    escolheNaLista(j, "DBLookupComboEdicao", QStringLiteral("2024"));
    escolheNaLista(j, "DBLookupComboTurma", QStringLiteral("T1"));
    const std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc.has_value());
    testsupport::ExpectGolden(*doc, QStringLiteral("lato_turma"));
    EXPECT_EQ(textos(*doc, QStringLiteral("QRLabelTotal")),
              QStringList{u8("Nº de Alunos Matriculados:")});
    // Class A has four students, and in this kind Elisa counts although she has left.
    EXPECT_EQ(textos(*doc, QStringLiteral("QRExprTotal")), QStringList{QStringLiteral("4")});

    principal->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(j->parentWidget()));
    // The preview is still open, so closing must be refused with the warning and the window must
    // stay.
    frame::FechaJanela(*j);
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{u8("Feche o relatório antes de fechar a janela de "
                                               "parâmetros!")});
    EXPECT_TRUE(j->isVisible());

    // The non-active list counts the whole class; the active one its own rows.
    const struct
    {
        const char* tipo;
        QStringList listados;
        const char* rotulo;
        const char* total;
    } casos[] = {
        {"RadioGroup1NaoAtivos", {u8("Elisa Melo")}, "Nº de Alunos:", "4"},
        {"RadioGroup1Ativos",
         {u8("Carla Dias"), u8("Davi Lima"), u8("Helena Souza")},
         "Nº de Alunos Matriculados:",
         "3"},
    };
    for (const auto& c : casos) {
        // The edition and the class are chosen again after each change of kind, so the test does
        // not depend on whether the window keeps them.
        clica(j, c.tipo);
        escolheNaLista(j, "DBLookupComboEdicao", QStringLiteral("2024"));
        escolheNaLista(j, "DBLookupComboTurma", QStringLiteral("T1"));
        const std::optional<report::Document> d = visualiza(j, "BitBtn1");
        ASSERT_TRUE(d.has_value()) << c.tipo;
        EXPECT_EQ(textos(*d, QStringLiteral("QRDBTextNome")), c.listados) << c.tipo;
        EXPECT_EQ(textos(*d, QStringLiteral("QRLabelTotal")), QStringList{u8(c.rotulo)}) << c.tipo;
        EXPECT_EQ(textos(*d, QStringLiteral("QRExprTotal")), QStringList{QLatin1String(c.total)})
            << c.tipo;
    }
}

TEST_F(LatoSensuTest, AStudentWithoutOriginIsMissingOnlyFromTheActiveCourseList)
{
    // Runs the six combinations on the report itself, without the window, so a failure points to
    // the query.
    for (GrupoLato grupo : {GrupoLato::Curso, GrupoLato::Edicao, GrupoLato::Turma})
        for (TipoLato tipo : {TipoLato::Ativos, TipoLato::Todos}) {
            relgeral::TRelLSAlunos rel(db, tipo, grupo);
            ASSERT_TRUE(rel.AbreRel({300, 3, QStringLiteral("A")}));
            const bool listado = nomes(rel).contains(u8("Davi Lima"));
            // The expected value is false for one combination only: active and by course gives
            // !(true && true). Active by class gives !(true && false), so Davi is listed there.
            EXPECT_EQ(listado, !(tipo == TipoLato::Ativos && grupo == GrupoLato::Curso))
                << rel.objectName().toStdString();
            // Whoever left stays out of the active lists, and is in the others.
            EXPECT_EQ(nomes(rel).contains(u8("Elisa Melo")), tipo == TipoLato::Todos)
                << rel.objectName().toStdString();
        }
}

TEST_F(LatoSensuTest, EachMissingChoiceHasItsMessageAndNoReport)
{
    // Each row stops one step short of a complete choice. curso tells whether the course is picked
    // and a null edicao leaves the edition alone. The rows use both buttons, so the checks before
    // a preview and before a print are both exercised.
    const struct
    {
        const char* tipo;
        const char* modo;
        bool curso;
        const char* edicao;
        const char* botao;
        const char* mensagem;
    } casos[] = {
        {"RadioGroup1Ativos", "RBCurso", false, nullptr, "BitBtn1",
         "Você deve selecionar um Curso!"},
        {"RadioGroup1NaoAtivos", "RBEdicao", true, nullptr, "BitBtn2",
         "Você deve selecionar um Curso e uma Edição!"},
        {"RadioGroup1Todos", "RBTurma", true, "2024", "BitBtn1",
         "Você deve selecionar Curso, Edição e Turma!"},
        {"RadioGroup1Ficha", "RBAlunoCartao", false, nullptr, "BitBtn1",
         "Você deve selecionar um Aluno!"},
        {"RadioGroup1Ficha", "RBTurmaCartao", true, nullptr, "BitBtn2",
         "Você deve selecionar um Curso e uma Edicao!"},
        {"RadioGroup1Ficha", "RBTurmaCartao", true, "2024", "BitBtn1",
         "Você deve selecionar uma Turma!"},
    };
    for (const auto& c : casos) {
        // The cards have their own course and edition controls under other names, so the kind
        // decides which ones to fill.
        const bool ficha = QLatin1String(c.tipo) == QLatin1String("RadioGroup1Ficha");
        QWidget* j = janela(c.tipo, nullptr);
        clica(j, c.modo);
        if (c.curso)
            escolheBuscando(j, ficha ? "ComboEditCursoButton" : "EditCursoButton", u8("Reg"),
                            "CodCurso", 300);
        if (c.edicao)
            escolheNaLista(j, ficha ? "DBLookUpComboEdicaoCartao" : "DBLookupComboEdicao",
                           QLatin1String(c.edicao));
        // Drops earlier messages, so the comparison after the press sees only what this button
        // said.
        novasMensagens();
        clica(j, c.botao);
        settle();
        EXPECT_EQ(novasMensagens(), QStringList{u8(c.mensagem)}) << c.mensagem;
        EXPECT_TRUE(previews().isEmpty()) << c.mensagem;
        // No print request means that the refusal came before the print dialog.
        EXPECT_TRUE(impressao->requests().isEmpty()) << c.mensagem;
        // The next row needs a window with nothing chosen.
        frame::FechaJanela(*j);
        settle();
    }
}

// T2 is class B, whose only student, Fábio, is active, so the choice is complete but the query is
// empty. Preview and print each have their own message for that.
TEST_F(LatoSensuTest, AClassWithoutNonActiveStudentsShowsNoReport)
{
    QWidget* j = janela("RadioGroup1NaoAtivos");
    escolheNaLista(j, "DBLookupComboEdicao", QStringLiteral("2024"));
    escolheNaLista(j, "DBLookupComboTurma", QStringLiteral("T2"));
    novasMensagens();
    EXPECT_FALSE(visualiza(j, "BitBtn1").has_value());
    EXPECT_EQ(novasMensagens(), QStringList{u8("Não existem registros para visualização!")});
    clica(j, "BitBtn2");
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{u8("Não existem registros para impressão!")});
    EXPECT_TRUE(impressao->requests().isEmpty());
}

// The two buttons work on different sets: the preview shows the class picked, while the print
// takes the whole edition and leaves out those with a photo.
TEST_F(LatoSensuTest, CardsByClassPreviewTheClassAndPrintTheEditionsStudentsWithoutPhoto)
{
    QWidget* j = janela("RadioGroup1Ficha", nullptr);
    clica(j, "RBTurmaCartao");
    escolheBuscando(j, "ComboEditCursoButton", u8("Reg"), "CodCurso", 300);
    escolheNaLista(j, "DBLookUpComboEdicaoCartao", QStringLiteral("2024"));
    escolheNaLista(j, "DBLookUpComboTurmaCartao", QStringLiteral("T2"));
    const std::optional<report::Document> doc = visualiza(j, "BitBtn1");
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextNome")), QStringList{u8("Fábio Nunes")});

    // Every class of the edition but Carla, who has a photo.
    QTemporaryDir pasta;
    // Queued before the click, because the dialog is answered during the print.
    impressao->answerPrint({.outputFile = pasta.filePath(QStringLiteral("fichas.pdf"))});
    clica(j, "BitBtn2");
    settle();
    // A single request covers the batch. Edition 3 has five students, and without Carla there are
    // four, one page each.
    ASSERT_EQ(impressao->requests().size(), 1);
    EXPECT_EQ(impressao->requests().front().pageCount, 4);
}

TEST_F(LatoSensuTest, ARestrictedUsersCourseSearchListsOnlyHisCourses)
{
    // The search has to go by the right that serves this window, held on unit 30. The other right,
    // on unit 10, must not bring in course 300.
    direitos({{10, "pg0157"}, {30, "pg0062"}});
    QWidget* j = abre("ActionRelAlunosLatoSensu");
    QStringList cursos;
    // The last argument collects the codes that the search listed, so the check covers what was
    // offered and not just what was picked.
    escolhe(j, "EditCursoButton", "CodCurso", 310, nullptr, &cursos);
    EXPECT_EQ(cursos, QStringList{QStringLiteral("310")});
    EXPECT_EQ(filho<QLineEdit>(j, "EditCurso")->text(), u8("Tradução Literária"));
}

// Coming back to the window, as after a preview, puts a maximised window
// back to its own size.
TEST_F(LatoSensuTest, ComingBackPutsTheWindowBackToItsSize)
{
    QWidget* j = abre("ActionRelAlunosLatoSensu");
    ASSERT_NE(j, nullptr);
    // The window sits inside an MDI subwindow, and that is what is maximised. The ASSERT stops the
    // test before a null pointer is used.
    auto* nossa = qobject_cast<QMdiSubWindow*>(j->parentWidget());
    ASSERT_NE(nossa, nullptr);
    nossa->showMaximized();
    // A second window is needed to take the activation away. The MDI area wraps the plain widget
    // in a subwindow and owns it, so nothing here deletes it.
    QMdiSubWindow* outra = principal->mdiArea()->addSubWindow(new QWidget);
    outra->show();
    principal->mdiArea()->setActiveSubWindow(outra);
    // Lets the loss of activation be handled before the window is activated again; the return is
    // what has to bring it back to its size.
    settle();
    principal->mdiArea()->setActiveSubWindow(nossa);
    settle();
    EXPECT_FALSE(nossa->isMaximized());
}

} // namespace
