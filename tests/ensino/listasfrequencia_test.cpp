/*
 * Drives the attendance-list window as a user would, through clicks and scripted dialogs, and
 * checks the text of the reports that its previews hold. The fixture fills the database with two
 * programs, four classes and a handful of people, so a test states its choices and what should or
 * should not be printed. A test opens the window, picks a program and period, optionally narrows
 * to a class or teacher, then previews. Controls carry the panel number as suffix: 1 for the
 * signature list, 2 for the grid. Search dialogs open inside a click, so the script that answers
 * one has to be queued beforehand.
 */
#include "ensino/formlistasfrequencia.h"
#include "ensino/janelas.h"
#include "ensino/rellistachamada.h"
#include "frame/direitos.h"
#include "frame/formpreview.h"
#include "platform/report/pagemodel.h"
#include "platform/ui/dialogs.h"
#include "tests/ensino/ensinofixture.h"
#include "tests/ensino/texto.h"
#include "tests/support/construtores.h"
#include "tests/support/golden.h"
#include "tests/support/janelafixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

using namespace ensinotest;
using ensino::TFormListasFrequencia;

// Year, two-digit order and a final digit for the kind of period: 2009022 is the second semester
// of 2009, shown as 2009/2, and 2009116 is 2009/11 of the monthly kind.
constexpr int kPeriodoListas = 2009022;
constexpr qlonglong kFisica = 200;
constexpr qlonglong kQuimica = 300;

// GoogleTest builds a new fixture object per test, so rows, rights and queued scripts never carry
// over from one test to the next.
class ListasFrequenciaTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        ensino::RegistraJanelas(*principal);
        // A disabled QAction ignores its trigger, and abre() opens the window through this one.
        principal->acao(u8("ActionRelListaFrequencia"))->setEnabled(true);
        // Full scope keeps rights out of the way of the tests about content; the rights test
        // switches it off before opening the window.
        principal->usuario.EscopoTotal = true;
        using namespace testsupport;
        insere(db, Unidade{.codigo = 1, .nome = u8("Universidade")});
        insere(db, Unidade{.codigo = 20, .nome = u8("Instituto de Física"), .superior = 1});
        insere(db, Unidade{.codigo = kFisica,
                           .nome = u8("Programa de Física"),
                           .superior = 20,
                           .nomeDeConsulta = true});
        insere(db, Unidade{.codigo = kQuimica,
                           .nome = u8("Programa de Química"),
                           .superior = 1,
                           .nomeDeConsulta = true});
        exec(u8("UPDATE ADMINI.ORGAO SET CodOrgaoReferencia = 20 WHERE CodOrgao = 200"));
        insere(db, Programa{.codigo = 1, .orgao = kFisica});
        insere(db, Programa{.codigo = 2, .orgao = kQuimica});
        // No WHERE: both programs get a semester period. A program inserted later by a test has to
        // set its own.
        exec(u8("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 2009012"));
        periodos(db, 'S', 2009, 2010);
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, SiglaNivelCursoPG) "
                "VALUES (2, 'Mestrado Acadêmico', 'ME')"));
        insere(
            db,
            Curso{.codigo = 9, .nome = u8("Física"), .programa = 1, .nivel = 2, .orgao = kFisica});
        for (const auto& [codigo, nome] :
             {std::pair{1001, "Ana Souza"}, std::pair{1002, "Bruno Lima"},
              std::pair{1003, "Carla Dias"}, std::pair{2001, "Prof. Davi Melo"},
              std::pair{2002, "Profa. Elisa Rocha"}})
            insere(db, Pessoa{codigo, u8(nome)});
        // 1001 and 1003 belong to course 9. 1002 has no course and is tied to unit 200 through the
        // next insert instead, which matches his special enrolment in 501.
        for (int aluno : {1001, 1003})
            db::exec(db,
                     u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso) VALUES "
                        "(:P, 1, 9)"),
                     {{u8("P"), aluno}});
        exec(u8("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, CodOrgao) "
                "VALUES (1002, 1, 200)"));
        tiposRelacao(db);
        // Physics: 501 with one teacher and a 3-credit plan, 502 with two
        // teachers and a lecturer, 503 with no student enrolled by the office.
        // Chemistry: 601.
        for (const auto& [atividade, orgao] : {std::pair{501, kFisica}, std::pair{502, kFisica},
                                               std::pair{503, kFisica}, std::pair{601, kQuimica}}) {
            // Qualified because the loop variable atividade hides the function of the same name.
            ensinotest::atividade(db, atividade, 'D', {{2009012}}, orgao);
            turma(db, atividade, "A", 2009012);
            // The class is valid from 2009/1 but offered in 2009/2, so the lists have to be asked
            // for the period of the offering.
            oferecimento(db, atividade, kPeriodoListas);
        }
        // Reaches every activity inserted so far, so it must follow the loop; activity 701 of the
        // monthly test repeats it for itself.
        exec(u8("UPDATE ATIVIDADEENSINO SET CodNivelCurso = 2"));
        exec(u8("INSERT INTO PLANOENSINOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                "PeriodoLetivoValidade, NrCreditos) VALUES (501, 'A', 1, 2009022, 3)"));
        // 2001 teaches both 501 and 502, so his name alone does not tell which class was printed.
        // 503 and 601 have no teacher.
        for (const auto& [atividade, docente] :
             {std::pair{501, 2001}, std::pair{502, 2001}, std::pair{502, 2002}})
            db::exec(db,
                     u8("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, CodAtividadeEnsino, "
                        "CodTurma, NrSeqTurma, PeriodoLetivoValidade, DataInicio) VALUES (:D, 1, "
                        ":A, 'A', 1, 2009022, '2009-08-03')"),
                     {{u8("D"), docente}, {u8("A"), atividade}});
        exec(u8("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna) VALUES "
                "(7, 'Fábio Nunes')"));
        exec(u8("INSERT INTO PALESTRANTETURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                "PeriodoLetivoValidade, NrSeqPalestrante, CodPalestranteExterno, DataInicio, "
                "DataFim) VALUES (502, 'A', 1, 2009022, 1, 7, '2009-09-01', "
                "'2009-09-03')"));
        // Rows that set .tipo are the ones expected to drop out: 1003 disappears from 501, and
        // 503, where she is the sole student, disappears altogether.
        matricula(db, {.pessoa = 1001, .atividade = 501, .periodo = kPeriodoListas});
        matricula(db, {.pessoa = 1002, .atividade = 501, .periodo = kPeriodoListas, .especial = 1});
        matricula(db, {.pessoa = 1003, .atividade = 501, .periodo = kPeriodoListas, .tipo = 2});
        matricula(db, {.pessoa = 1001, .atividade = 502, .periodo = kPeriodoListas});
        matricula(db, {.pessoa = 1003, .atividade = 503, .periodo = kPeriodoListas, .tipo = 1});
        matricula(db, {.pessoa = 1001, .atividade = 601, .periodo = kPeriodoListas});
    }

    // Gives null when the active window is of another type, hence the ASSERT_NE that follows each
    // call.
    TFormListasFrequencia* abre()
    {
        aciona("ActionRelListaFrequencia");
        return qobject_cast<TFormListasFrequencia*>(ativa());
    }

    // A missing widget is recorded as a failure with its name, but the test goes on with a null
    // pointer; clica() therefore checks it before clicking.
    template <class W> static W* acha(QWidget& w, const QString& nome)
    {
        W* c = w.findChild<W*>(nome);
        EXPECT_NE(c, nullptr) << nome.toStdString();
        return c;
    }
    static void clica(QWidget& w, const QString& nome)
    {
        if (auto* b = acha<QAbstractButton>(w, nome))
            b->click();
        settle();
    }

    // The program picked in the panel's search, then 2009/2 in its list.
    void escolhePrograma(TFormListasFrequencia& j, int painel, qlonglong orgao,
                         int codigoPeriodo = kPeriodoListas)
    {
        // Queued before the click because the click itself opens the search that the script
        // answers.
        dialogos->addScript([orgao](QDialog& d) { escolheNaPesquisa(d, u8("CodOrgao"), orgao); });
        clica(j, u8("BotaoPrograma%1").arg(painel));
        auto* periodo = acha<QComboBox>(j, u8("ComboBoxPeriodoLetivo%1").arg(painel));
        const int i = periodo->findData(codigoPeriodo);
        // ASSERT leaves just this helper, not the calling test. findData gives -1 when the period
        // is not in the list.
        ASSERT_GE(i, 0);
        periodo->setCurrentIndex(i);
        // QComboBox emits activated for a user's choice, not for setCurrentIndex, so the signal is
        // raised by hand to reach handlers connected to it.
        emit periodo->activated(i);
    }
    void escolheTurma(TFormListasFrequencia& j, int painel, int atividade)
    {
        dialogos->addScript(
            [atividade](QDialog& d) { escolheNaPesquisa(d, u8("CodAtividadeEnsino"), atividade); });
        clica(j, u8("BotaoAtividade%1").arg(painel));
    }

    // "Visualizar", and the report of the preview it opened.
    ensino::TRelListaFrequenciaBase* visualiza(TFormListasFrequencia& j)
    {
        // Earlier previews remain children of the main window, so the new one is found by
        // comparing with the list taken before the click. Null means that no preview was opened, a
        // result the last test relies on. The report is a child of its preview, so the caller must
        // not delete it.
        const auto antes = principal->findChildren<frame::TFormPreview*>();
        clica(j, u8("BVisualizar"));
        for (frame::TFormPreview* p : principal->findChildren<frame::TFormPreview*>())
            if (!antes.contains(p))
                return p->findChild<ensino::TRelListaFrequenciaBase*>();
        return nullptr;
    }

    // Joins the lines of all pages, so contains() and count() look at the whole report wherever
    // its pages break.
    static QString texto(report::Report& rel)
    {
        QStringList t;
        for (const report::Page& p : report::layOut(rel).pages)
            t << p.textLines();
        return t.join(u'\n');
    }

    testsupport::GoldenClock relogio;
    // Lives as long as the fixture object, so the scripted runner is in place from before SetUp
    // until after TearDown.
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
};

TEST_F(ListasFrequenciaTest, TheSignatureListPrintsEnrolledStudentsPerClass)
{
    TFormListasFrequencia* j = abre();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->windowTitle(), u8("Listas de Frequência"));
    escolhePrograma(*j, 1, kFisica);
    // Newest first, the order padded, the period type's word.
    auto* periodos = acha<QComboBox>(*j, u8("ComboBoxPeriodoLetivo1"));
    EXPECT_EQ(periodos->itemText(0), u8("2010/2    - Semestre"));
    // Two years, 2009 and 2010, of two semesters each.
    EXPECT_EQ(periodos->count(), 4);
    ensino::TRelListaFrequenciaBase* rel = visualiza(*j);
    ASSERT_NE(rel, nullptr);
    // No radio button was clicked, so this also shows that the signature list is the one selected
    // on opening.
    EXPECT_NE(qobject_cast<ensino::TRelListaChamadaSS*>(rel), nullptr);
    const QString t = texto(*rel);
    // Type 6 only: the type-2 student and the class without enrolled
    // students are absent; the special student is "Esp".
    EXPECT_TRUE(t.contains(u8("Esp")));
    EXPECT_FALSE(t.contains(u8("Carla Dias")));
    EXPECT_FALSE(t.contains(u8("Atividade 503")));
    // The label is printed once per class: 501 and 502 count, 503 has no qualifying student and
    // 601 belongs to chemistry.
    EXPECT_EQ(t.count(u8("Número de Alunos:")), 2);
    EXPECT_TRUE(t.contains(u8("Palestrante:")));
    testsupport::ExpectGolden(*rel, u8("lista_frequencia_assinatura"));
}

TEST_F(ListasFrequenciaTest, TheGridShowsThePlanCreditsTimesFifteenAndBothTeachers)
{
    TFormListasFrequencia* j = abre();
    ASSERT_NE(j, nullptr);
    clica(*j, u8("RadioGrade"));
    escolhePrograma(*j, 2, kFisica);
    // One teacher: no question, the teacher box open.
    escolheTurma(*j, 2, 501);
    EXPECT_FALSE(acha<QGroupBox>(*j, u8("RadioGroupDocentes2"))->isVisible());
    EXPECT_TRUE(acha<QLineEdit>(*j, u8("ComboEditDocente2"))->isEnabled());
    EXPECT_FALSE(j->Escolha().todosDocentes);
    // Two teachers: every one of them unless "Não" and a teacher are chosen.
    escolheTurma(*j, 2, 502);
    EXPECT_TRUE(acha<QGroupBox>(*j, u8("RadioGroupDocentes2"))->isVisible());
    EXPECT_TRUE(acha<QRadioButton>(*j, u8("RadioTodosSim2"))->isChecked());
    EXPECT_FALSE(acha<QLineEdit>(*j, u8("ComboEditDocente2"))->isEnabled());
    ensino::TRelListaFrequenciaBase* rel = visualiza(*j);
    ASSERT_NE(rel, nullptr);
    const QString t = texto(*rel);
    EXPECT_TRUE(t.contains(u8("Prof. Davi Melo")));
    EXPECT_TRUE(t.contains(u8("Profa. Elisa Rocha")));
    // 501 is also taught by Davi Melo, so its absence is what shows that the class filter worked.
    EXPECT_FALSE(t.contains(u8("Atividade 501")));
    // "Não" and one teacher: only that one.
    clica(*j, u8("RadioTodosNao2"));
    dialogos->addScript([](QDialog& d) { escolheNaPesquisa(d, u8("CodPessoa"), 2002); });
    clica(*j, u8("BotaoDocente2"));
    rel = visualiza(*j);
    ASSERT_NE(rel, nullptr);
    const QString um = texto(*rel);
    EXPECT_FALSE(um.contains(u8("Prof. Davi Melo")));
    EXPECT_TRUE(um.contains(u8("Profa. Elisa Rocha")));
    // Teacher and class are both cleared so that 501, the class with the credit plan, returns to
    // the report.
    clica(*j, u8("SBLimpaDocente"));
    // Every class again, the grid's golden.
    clica(*j, u8("SBLimpaAtividadeEnsino"));
    rel = visualiza(*j);
    ASSERT_NE(rel, nullptr);
    // The 3 credits in the plan of 501 times 15.
    EXPECT_TRUE(texto(*rel).contains(u8("   Créditos: 45")));
    testsupport::ExpectGolden(*rel, u8("lista_frequencia_grade"));
}

TEST_F(ListasFrequenciaTest, EachListFindsTheProgramsOfItsOwnRights)
{
    // Rights on the grid list (pg0160) for chemistry only, none on the
    // signature list (pg0063).
    principal->usuario.EscopoTotal = false;
    // Set up before abre(), so the window opens with these rights already in place.
    frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{kQuimica, u8("E")}},
                              {{u8("pg0160"), true, true, true}});
    TFormListasFrequencia* j = abre();
    ASSERT_NE(j, nullptr);
    const struct
    {
        const char* lista;
        int painel;
        QList<qlonglong> orgaos;
    } casos[] = {{"RadioAssinatura", 1, {}}, {"RadioGrade", 2, {kQuimica}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lista);
        clica(*j, u8(c.lista));
        QList<qlonglong> orgaos;
        // Reads the rows offered instead of choosing one. The capture by reference holds because
        // the dialog runs within the click below, while orgaos is still in scope. A dataset that
        // is not active counts as no rows.
        dialogos->addScript([&orgaos](QDialog& d) {
            db::DataSet& linhas = *d.findChild<ui::DBGrid*>(u8("Grid"))->dataSource()->dataSet();
            for (linhas.first(); linhas.isActive() && !linhas.eof(); linhas.next())
                orgaos << linhas.field(u8("CodOrgao")).asInteger();
        });
        clica(*j, u8("BotaoPrograma%1").arg(c.painel));
        EXPECT_EQ(orgaos, c.orgaos);
    }
}

TEST_F(ListasFrequenciaTest, AMonthlyProgramsTwoDigitOrderIsItsOwnPeriod)
{
    // A program of monthly periods whose class is offered in 2009/11.
    testsupport::insere(db, testsupport::Unidade{.codigo = 400,
                                                 .nome = u8("Programa de Artes"),
                                                 .superior = 1,
                                                 .nomeDeConsulta = true});
    testsupport::insere(db, testsupport::Programa{.codigo = 3, .orgao = 400});
    periodos(db, 'M', 2009, 2009);
    // The WHERE keeps physics and chemistry on their semester period.
    exec(u8("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 2009016 WHERE CodPrograma = 3"));
    ensinotest::atividade(db, 701, 'D', {{2009016}}, 400);
    exec(u8("UPDATE ATIVIDADEENSINO SET CodNivelCurso = 2 WHERE CodAtividadeEnsino = 701"));
    turma(db, 701, "A", 2009016);
    for (int mes : {1, 11}) {
        // Month 1 gives 2009016 and month 11 gives 2009116. The same student is enrolled in both,
        // so the single class total expected at the end shows that January was not mixed into
        // November.
        oferecimento(db, 701, 2009006 + mes * 10);
        matricula(db, {.pessoa = 1001, .atividade = 701, .periodo = 2009006 + mes * 10});
    }
    TFormListasFrequencia* j = abre();
    ASSERT_NE(j, nullptr);
    escolhePrograma(*j, 1, 400, 2009116);
    auto* periodo = acha<QComboBox>(*j, u8("ComboBoxPeriodoLetivo1"));
    // Year and order are padded to ten characters together: three spaces follow 2009/11, four
    // follow 2010/2.
    EXPECT_EQ(periodo->currentText(), u8("2009/11   - Mensal"));
    ensino::TRelListaFrequenciaBase* rel = visualiza(*j);
    ASSERT_NE(rel, nullptr);
    const QString t = texto(*rel);
    EXPECT_TRUE(t.contains(u8("2009/11"))) << t.toStdString();
    EXPECT_EQ(t.count(u8("Número de Alunos:")), 1);
}

TEST_F(ListasFrequenciaTest, AnotherProgramListsEveryClassOfItsPeriod)
{
    TFormListasFrequencia* j = abre();
    ASSERT_NE(j, nullptr);
    escolhePrograma(*j, 1, kFisica);
    escolheTurma(*j, 1, 501);
    EXPECT_EQ(acha<QLineEdit>(*j, u8("EditTurma1"))->text(), u8("A"));
    escolhePrograma(*j, 1, kQuimica);
    // A class of the former program must not survive the change, or the chemistry list would still
    // be narrowed to 501.
    EXPECT_TRUE(acha<QLineEdit>(*j, u8("EditTurma1"))->text().isEmpty());
    ensino::TRelListaFrequenciaBase* rel = visualiza(*j);
    ASSERT_NE(rel, nullptr);
    const QString t = texto(*rel);
    EXPECT_TRUE(t.contains(u8("Atividade 601")));
    EXPECT_TRUE(t.contains(u8("PROGRAMA DE QUÍMICA")));
}

TEST_F(ListasFrequenciaTest, WithoutClassesTheSignatureListPrintsAPageAndTheGridNothing)
{
    TFormListasFrequencia* j = abre();
    ASSERT_NE(j, nullptr);
    // 2010/1 is in the list because periods exist for 2010, yet no class is offered in it.
    escolhePrograma(*j, 1, kFisica, 2010012);
    ensino::TRelListaFrequenciaBase* rel = visualiza(*j);
    ASSERT_NE(rel, nullptr);
    EXPECT_EQ(report::layOut(*rel).pages.size(), 1u);
    clica(*j, u8("RadioGrade"));
    // The signature preview is still open here; visualiza() leaves it out, so null does mean that
    // the grid opened none.
    EXPECT_EQ(visualiza(*j), nullptr);
}

} // namespace
