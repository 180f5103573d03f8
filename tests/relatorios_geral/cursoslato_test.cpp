// "Cursos Lato Sensu": the classes of each unit's lato-sensu editions with
// the course's active students, the situations, the date checks, the
// continuation heading and whom a restricted user sees.
#include "relatorios/geral/formrelcursolato.h"
#include "relatorios/geral/relcursoslato.h"
#include "tests/relatorios_geral/latodados.h"
#include "tests/relatorios_geral/textos.h"
#include "tests/support/janelarelatorio.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using relgeraltest::u8;

// Drives the lato-sensu course report from its window to the printed document. SetUp seeds classes
// and students around a fixed day and registers the report on the main window. Most tests then
// open that window by its action name, pick a scope and a situation by clicking, and read the
// result back through the names of the printed items, which linhas joins into one string per
// class. The last test leaves the window out and lays the report out straight from the database,
// because it only looks at page breaks.
class CursosLatoTest : public janelatest::JanelaRelatorioTest
{
protected:
    // The base SetUp runs first because everything after it uses db and principal. insereCursos
    // comes before the helpers: turma and aluno name courses 300 and 310 by code and do not insert
    // them.
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        latotest::insereCursos(db);
        // Today is 05/03/2024: A and B run, C starts next month, 310's ended last month.
        turma(300, 1, 2023, "A", QDate(2023, 3, 1), QDate(2024, 8, 31));
        turma(300, 1, 2023, "B", QDate(2023, 3, 1), QDate(2024, 8, 31));
        turma(300, 2, 2024, "C", QDate(2024, 4, 10), QDate(2025, 6, 30));
        turma(310, 1, 2022, "A", QDate(2022, 3, 1), QDate(2024, 2, 20));
        aluno(801, 300);
        aluno(802, 300);
        // 803 left on 01/12/2023, so course 300 counts 2 active students (801 and 802) although
        // three are enrolled.
        aluno(803, 300, QDate(2023, 12, 1));
        aluno(811, 310);
        relgeral::RegistraRelCursoLato(*principal);
    }

    // Adds a class and, when it is not there yet, the edition it belongs to. The year is used only
    // by the call that creates the edition; later calls for the same course and edition leave it
    // as it was.
    void turma(int curso, int edicao, int ano, const char* turma, const QDate& inicio,
               const QDate& fim)
    {
        // Inserting from a SELECT guarded by NOT EXISTS lets several classes share an edition:
        // classes A and B both ask for edition 1 of course 300, and the second call inserts
        // nothing here.
        db::exec(db,
                 QStringLiteral("INSERT INTO CURSOPGEDICAO (CodCurso, EdicaoCurso, AnoInicio) "
                                "SELECT :C, :E, :A WHERE NOT EXISTS (SELECT 1 FROM CURSOPGEDICAO "
                                "WHERE CodCurso = :C AND EdicaoCurso = :E)"),
                 {{QStringLiteral("C"), curso},
                  {QStringLiteral("E"), edicao},
                  {QStringLiteral("A"), ano}});
        db::exec(db,
                 QStringLiteral("INSERT INTO TURMAPGEDICAO (CodCurso, EdicaoCurso, "
                                "TurmaEdicaoCurso, SiglaTurmaEdicao, DataInicio, DataFim) VALUES "
                                "(:C, :E, :T, :T, :I, :F)"),
                 {{QStringLiteral("C"), curso},
                  {QStringLiteral("E"), edicao},
                  {QStringLiteral("T"), QLatin1String(turma)},
                  {QStringLiteral("I"), QDateTime(inicio, QTime(0, 0))},
                  {QStringLiteral("F"), QDateTime(fim, QTime(0, 0))}});
    }

    // Enrols a new person in a course, with sequence 1. Without saida no registration is written
    // and the student stays active.
    void aluno(int pessoa, int curso, const QDate& saida = {})
    {
        testsupport::insere(
            db,
            testsupport::Pessoa{.codigo = pessoa, .nome = QStringLiteral("Aluno %1").arg(pessoa)});
        db::exec(db,
                 QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso) "
                                "VALUES (:P, 1, :C)"),
                 {{QStringLiteral("P"), pessoa}, {QStringLiteral("C"), curso}});
        // A default QDate is not valid, so only a student given a leaving date gets a registration
        // row. It points to the enrolment through the same person and sequence 1.
        if (saida.isValid())
            db::exec(db,
                     QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                    "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio) VALUES "
                                    "(:P, 1, 1, 30, :S)"),
                     {{QStringLiteral("P"), pessoa}, {QStringLiteral("S"), saida}});
    }

    // click() does nothing on a disabled button, so a choice the window does not offer leaves its
    // state unchanged and shows up in the later expectations.
    void clica(QWidget* j, const char* nome) { filho<QAbstractButton>(j, nome)->click(); }

    // The window on every unit and the situation.
    QWidget* todos(const char* situacao = "RadioGroup1Todos")
    {
        QWidget* j = abre("ActionRelCursosLato");
        clica(j, "RadioButton1");
        clica(j, situacao);
        return j;
    }

    // Each line as course, class and active students.
    static QStringList linhas(const report::Document& doc)
    {
        // The three lists are matched by position, so each item has to be printed once per line.
        // The course list sets the length; value(i) yields an empty string where another list is
        // shorter, which makes the comparison fail instead of reading past the end.
        const QStringList c = textos(doc, QStringLiteral("QRDBTextCurso"));
        const QStringList t = textos(doc, QStringLiteral("QRDBTextTurma"));
        const QStringList a = textos(doc, QStringLiteral("QRDBTextAlunos"));
        QStringList s;
        for (int i = 0; i < c.size(); ++i)
            s << c[i] + QLatin1Char(' ') + t.value(i) + QLatin1Char(' ') + a.value(i);
        return s;
    }
};

TEST_F(CursosLatoTest, EachUnitListsItsClassesWithTheCoursesActiveStudents)
{
    QWidget* j = todos();
    const std::optional<report::Document> doc = visualiza(j);
    ASSERT_TRUE(doc.has_value());
    testsupport::ExpectGolden(*doc, QStringLiteral("cursos_lato"));
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextNomeOrgao")),
              (QStringList{u8("Escola de Música"), u8("Faculdade de Letras")}));
    // The count belongs to the course and not to the class: A, B and C all show 2, even though C
    // has not started.
    EXPECT_EQ(linhas(*doc), (QStringList{u8("Regência Coral A 2"), u8("Regência Coral B 2"),
                                         u8("Regência Coral C 2"), u8("Tradução Literária A 1")}));
    // The total counts printed lines, not distinct courses: the three classes of course 300 alone
    // give 3.
    EXPECT_EQ(
        textos(*doc, QStringLiteral("QRExprTotal")),
        (QStringList{QStringLiteral("Total de Cursos: 3"), QStringLiteral("Total de Cursos: 1")}));
    // Each unit's first line grey.
    QList<QColor> fundos;
    for (const report::Item& i : doc->pages.front().items)
        if (i.name == QLatin1String("QRShapeFundo"))
            fundos << i.fill;
    const QColor cinza(0xE9, 0xEB, 0xEB), branco(Qt::white);
    // Música takes grey, white, grey and Letras starts at grey again. If the alternation ran on
    // across units, the fourth colour would be white.
    EXPECT_EQ(fundos, (QList<QColor>{cinza, branco, cinza, cinza}));

    // A second run in the same window lists every unit again.
    const std::optional<report::Document> outra = visualiza(j);
    ASSERT_TRUE(outra.has_value());
    EXPECT_EQ(linhas(*outra).size(), 4);
}

TEST_F(CursosLatoTest, TheSituationsKeepToTodayUnlessADateRangeIsGiven)
{
    // With a start range from 01/01/2023, class C becomes active because its end in 2025 is still
    // ahead. Not active then finds nothing: 310's class has ended but started in 2022, outside the
    // range, and the classes inside the range have not ended.
    const struct
    {
        const char* situacao;
        const char* inicioDe;
        QStringList esperadas;
    } casos[] = {
        {"RadioGroup1Ativos", "", {u8("Regência Coral A 2"), u8("Regência Coral B 2")}},
        {"RadioGroup1NaoAtivos", "", {u8("Regência Coral C 2"), u8("Tradução Literária A 1")}},
        // A start range stands for "started by today"; the end still counts.
        {"RadioGroup1Ativos",
         "01/01/2023",
         {u8("Regência Coral A 2"), u8("Regência Coral B 2"), u8("Regência Coral C 2")}},
        {"RadioGroup1NaoAtivos", "01/01/2023", {}},
    };
    for (const auto& c : casos) {
        QWidget* j = todos(c.situacao);
        // An empty inicioDe types nothing, so the first two cases run with the start box
        // untouched.
        QTest::keyClicks(filho<QLineEdit>(j, "DateEdit1"), QLatin1String(c.inicioDe));
        const std::optional<report::Document> doc = visualiza(j);
        if (c.esperadas.isEmpty()) {
            EXPECT_FALSE(doc.has_value());
            EXPECT_EQ(novasMensagens(), QStringList{u8("Não há dados para esta consulta!")});
        } else {
            ASSERT_TRUE(doc.has_value()) << c.situacao;
            EXPECT_EQ(linhas(*doc), c.esperadas) << c.situacao << " " << c.inicioDe;
        }
        // Closing here keeps the range typed in this case away from the next one.
        fechaJanelas();
    }
}

TEST_F(CursosLatoTest, ChecksStopTheRequest)
{
    // A null caixa means that no date is typed and the scope alone must stop the request. The
    // other cases type a range whose end, 01/03/2024, comes before its start, 10/03/2024.
    const struct
    {
        const char* escopo;
        const char* caixa;
        const char* de;
        const char* ate;
        const char* mensagem;
    } casos[] = {
        {"RadioButton2", nullptr, "", "", "Escolha um Orgão!"},
        {"RadioButton3", nullptr, "", "", "Escolha um Curso!"},
        {"RadioButton1", "DateEdit1", "10/03/2024", "01/03/2024", "Datas de início inválidas!"},
        {"RadioButton1", "DateEdit3", "10/03/2024", "01/03/2024", "Datas de fim inválidas!"},
    };
    for (const auto& c : casos) {
        QWidget* j = abre("ActionRelCursosLato");
        clica(j, c.escopo);
        if (c.caixa) {
            QLineEdit* de = filho<QLineEdit>(j, c.caixa);
            QTest::keyClicks(de, QLatin1String(c.de));
            // Index 8 is the digit after "DateEdit", and the box for the end of a range is
            // numbered one above its start: DateEdit1 gives 1 + 1 = DateEdit2, DateEdit3 gives
            // DateEdit4. This holds only for one-digit names.
            const QString ate = QStringLiteral("DateEdit%1").arg(c.caixa[8] - '0' + 1);
            QTest::keyClicks(j->findChild<QLineEdit*>(ate), QLatin1String(c.ate));
        }
        // Takes the messages raised so far, so that the comparison below sees only what the
        // refused request says.
        novasMensagens();
        EXPECT_FALSE(visualiza(j).has_value()) << c.mensagem;
        EXPECT_EQ(novasMensagens(), QStringList{u8(c.mensagem)});
        fechaJanelas();
    }
}

TEST_F(CursosLatoTest, ACoursePickedRestrictsTheUnitsAndTheWindowMayCloseUnderThePreview)
{
    QWidget* j = abre("ActionRelCursosLato");
    clica(j, "RadioButton3");
    escolheBuscando(j, "ComboEdit2Button", u8("Trad"), "CodCurso", 310);
    const std::optional<report::Document> doc = visualiza(j);
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextNomeOrgao")),
              QStringList{u8("Faculdade de Letras")});

    // The window goes away while its preview is still open. The document is read from the preview
    // afterwards, so it must not depend on the window that produced it.
    frame::FechaJanela(*j);
    settle();
    EXPECT_TRUE(novasMensagens().isEmpty());
    EXPECT_TRUE(janelas<relgeral::TFormRelCursoLato>().isEmpty());
    ASSERT_EQ(previews().size(), 1);
    EXPECT_EQ(linhas(previews().front()->documento()), QStringList{u8("Tradução Literária A 1")});
}

TEST_F(CursosLatoTest, ARestrictedUsersAllCoversOnlyHisUnits)
{
    direitos({{10, "pg0157"}, {30, "pg0240"}});
    // The scope clicked is still every unit, so the missing Escola de Música comes from the user's
    // rights and not from the choice made in the window.
    const std::optional<report::Document> doc = visualiza(todos());
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextNomeOrgao")),
              QStringList{u8("Faculdade de Letras")});
}

TEST_F(CursosLatoTest, AUnitOverAPageGoesOnUnderItsContinuationHeading)
{
    // Adds 3 × 20 = 60 classes, lettered A to T, in editions 11 to 13, which do not meet edition 1
    // from SetUp. The temporary behind constData() lives until the turma call returns, so the
    // pointer stays valid for it.
    for (int e = 0; e < 3; ++e)
        for (int t = 0; t < 20; ++t)
            turma(310, 11 + e, 2010 + e, QString(QLatin1Char('A' + t)).toLatin1().constData(),
                  QDate(2010 + e, 3, 1), QDate(2010 + e, 12, 1));
    relgeral::TRelatorioCursosLato rel(db);
    ASSERT_TRUE(rel.MontaRelatorio({}));
    const report::Document doc = report::layOut(rel);
    // Has to be an ASSERT: pages[1] is read below and would be out of range if everything fitted
    // on one page.
    ASSERT_GE(doc.pageCount(), 2);
    // The first page opens the units with their ordinary headings, so it carries no continuation
    // label; only the page that resumes Letras names the unit again.
    EXPECT_EQ(doc.pages[0].find(QStringLiteral("QRLabelContinuacao")), nullptr);
    const report::Item* continua = doc.pages[1].find(QStringLiteral("QRDBTextOrgaoContinuacao"));
    ASSERT_NE(continua, nullptr);
    EXPECT_EQ(continua->text, u8("Faculdade de Letras"));
}

} // namespace
