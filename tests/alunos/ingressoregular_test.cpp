#include "alunos/formingressoregular.h"
#include "alunos/janelas.h"
#include "platform/db/engine.h"
#include "platform/ui/dbgrid.h"
#include "tests/alunos/doisprogramas.h"
#include "tests/alunos/textos.h"
#include "tests/support/digita.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"
#include "tests/support/salvapor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

using alunos::TFormAlunoEspecialParaRegular;

using alunostest::u8;

const QString kSelecioneCurso = QStringLiteral("Selecione um curso...");

// Course 100 of unit 10 is the one admitted to; course 200 of unit 20 is
// another. Special enrolments: Ana (601) two open ones and a link in course
// 200; Bruno (602) one open and already a link in course 100; Carla (603)
// one already closed; Davi (604) one that begins after the admission date
// (01/03/2026).
class EspecialParaRegularTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        alunos::RegistraJanelas(*principal);
        principal->acao(QStringLiteral("ActionAlunoEspecialParaRegular"))->setEnabled(true);
        principal->usuario.EscopoTotal = true;
        principal->usuario.CodPessoa = QStringLiteral("900");
        testsupport::insereDoisProgramas(db, {std::pair{601, "ANA ESPECIAL"},
                                              {602, "BRUNO ESPECIAL"},
                                              {603, "CARLA ESPECIAL"},
                                              {604, "DAVI ESPECIAL"},
                                              {900, "SECRETARIA"}});
        exec(u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
                "CodTipoAluno) VALUES (601, 1, 200, '2020-03-01', 1), "
                "(602, 1, 100, '2024-03-01', 1)"));
        exec(u8("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, "
                "CodTipoVinculo, DataInicio, DataFim, CodOrgao) VALUES "
                "(601, 1, '1', '2025-03-03', NULL, 10), (601, 2, '1', '2025-08-04', NULL, 10), "
                "(602, 1, '1', '2025-03-03', NULL, 10), "
                "(603, 1, '1', '2025-04-01', '2025-12-01', 10), "
                "(604, 1, '1', '2026-05-04', NULL, 10)"));
    }

    TFormAlunoEspecialParaRegular* abre()
    {
        aciona("ActionAlunoEspecialParaRegular");
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (auto* j = qobject_cast<TFormAlunoEspecialParaRegular*>(sub->widget()))
                return m_janela = j;
        throw std::runtime_error("no admission window");
    }

    template <class T = QLineEdit> T* controle(const char* nome) const
    {
        T* c = m_janela->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    void escolheCurso(qlonglong curso)
    {
        dialogos->addScript(
            [curso](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("CodCurso"), curso); });
        controle<QToolButton>("BotaoCurso")->click();
        voltaDoDialogo();
    }

    void digitaData(const char* campo, const char* data)
    {
        QLineEdit* e = controle(campo);
        testsupport::foca(e);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        e->home(false);
        QTest::keyClicks(e, QString::fromLatin1(data));
        QTest::keyClick(e, Qt::Key_Return);
    }

    // Course 100, admission on 01/03/2026, then the search between the dates.
    void busca(const char* de = "01012025", const char* ate = "31122026")
    {
        escolheCurso(100);
        digitaData("EditDataIngresso", "01032026");
        controle<QRadioButton>("RadioIngressoEntre")->click();
        digitaData("EditDataInicial", de);
        digitaData("EditDataFinal", ate);
        controle<QPushButton>("BotaoBuscar")->click();
        settle();
    }

    // The list's rows as "code name".
    QStringList lista()
    {
        QStringList linhas;
        db::DataSet& md = m_janela->MDIngresso;
        for (int r = 0; r < md.recordCount(); ++r)
            linhas << md.textAt(r, md.fieldIndex(QStringLiteral("CodPessoa"))) + QLatin1Char(' ') +
                          md.textAt(r, md.fieldIndex(QStringLiteral("NomePessoa")));
        return linhas;
    }

    void salvaConfirmando()
    {
        messages->answer(QMessageBox::Yes);
        aciona("ActionSalvar");
    }

    QString fimDaMatricula(int pessoa, int nr)
    {
        return db::selectValue(db,
                               u8("SELECT DataFim FROM ALUNODISCIPLINAPG WHERE CodPessoa = %1 AND "
                                  "NrSeqAlunoDisciplinaPG = %2")
                                   .arg(pessoa)
                                   .arg(nr))
            .toDate()
            .toString(Qt::ISODate);
    }

    // Every insert of the person's course links fails, as another desk's
    // constraint would make it fail (the window's connection on SQLite).
    void falhaParaPessoa(int pessoa)
    {
        if (db::engineOf(principalDb) == db::Engine::Sqlite) {
            db::exec(principalDb,
                     u8("CREATE TEMP TRIGGER falha BEFORE INSERT ON ALUNOCURSOPG WHEN "
                        "NEW.CodPessoa = %1 BEGIN SELECT RAISE(ABORT, 'falha simulada'); END")
                         .arg(pessoa));
            return;
        }
        exec(u8("CREATE OR REPLACE FUNCTION ensinopesquisa.falha_pessoa() RETURNS trigger "
                "LANGUAGE plpgsql AS $$ BEGIN IF NEW.CodPessoa = %1 THEN RAISE EXCEPTION "
                "'falha simulada'; END IF; RETURN NEW; END $$")
                 .arg(pessoa));
        exec(u8("CREATE TRIGGER falha BEFORE INSERT ON alunocursopg FOR EACH ROW EXECUTE "
                "FUNCTION ensinopesquisa.falha_pessoa()"));
    }

    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(QDate(2026, 3, 1), QTime(10, 0))};
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    TFormAlunoEspecialParaRegular* m_janela = nullptr;
};

// The course and the admission date come first; then both limits of the
// search. Each refusal lists nothing and leaves the window browsing.
TEST_F(EspecialParaRegularTest, SearchNeedsCourseDateAndBothLimits)
{
    abre();
    const struct
    {
        qlonglong curso;
        const char* ingresso;
        const char* ate;
        QString mensagem;
    } casos[] = {
        {0, "01032026", "31122026",
         u8("É necessário selecionar o curso onde será feito o ingresso.")},
        {100, "", "31122026", u8("É necessário informar a data na qual será feito o ingresso.")},
        {100, "01032026", "", u8("Você precisa selecionar os limites para a Data de Ingresso.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        novasMensagens();
        if (c.curso)
            escolheCurso(c.curso);
        digitaData("EditDataIngresso", c.ingresso);
        controle<QRadioButton>("RadioIngressoEntre")->click();
        digitaData("EditDataInicial", "01012025");
        digitaData("EditDataFinal", c.ate);
        controle<QPushButton>("BotaoBuscar")->click();
        EXPECT_EQ(novasMensagens(), QStringList{c.mensagem});
        EXPECT_EQ(m_janela->MDIngresso.recordCount(), 0);
        EXPECT_EQ(m_janela->Estado(), frame::EstadoForm::Navegando);
    }
    EXPECT_EQ(messages->shown().last().title, u8("Sistema Trelmo"));
}

// A second limit before the first is moved up to it, whichever is typed.
TEST_F(EspecialParaRegularTest, SecondLimitIsNeverBeforeTheFirst)
{
    abre();
    controle<QRadioButton>("RadioIngressoEntre")->click();
    digitaData("EditDataInicial", "01062025");
    digitaData("EditDataFinal", "01012025");
    EXPECT_EQ(controle("EditDataFinal")->text(), u8("01/06/2025"));
    digitaData("EditDataInicial", "01072025");
    EXPECT_EQ(controle("EditDataFinal")->text(), u8("01/07/2025"));
    EXPECT_EQ(controle("EditDataInicial")->text(), u8("01/07/2025"));
}

// Neither a student with a link in the course nor an enrolment that begins
// after the admission is offered, by the search or by the student picker.
TEST_F(EspecialParaRegularTest, OffersOnlyStudentsWithoutALinkInTheCourse)
{
    abre();
    busca();
    EXPECT_EQ(lista(), (QStringList{u8("601 ANA ESPECIAL"), u8("601 ANA ESPECIAL"),
                                    u8("603 CARLA ESPECIAL")}));
    EXPECT_EQ(barra(), QStringLiteral("00011"));

    QStringList oferecidos;
    dialogos->addScript([&oferecidos](QDialog& d) {
        db::DataSet& linhas =
            *d.findChild<ui::DBGrid*>(QStringLiteral("Grid"))->dataSource()->dataSet();
        for (linhas.first(); !linhas.eof(); linhas.next())
            oferecidos << linhas.field(QStringLiteral("CodPessoa")).asString();
        escolheNaPesquisa(d, QStringLiteral("CodPessoa"), 603);
    });
    controle<QRadioButton>("RadioAlunoEspecifico")->click();
    controle<QToolButton>("BotaoAluno")->click();
    voltaDoDialogo();
    EXPECT_EQ(oferecidos, (QStringList{u8("601"), u8("603"), u8("604")}));
    EXPECT_EQ(lista(), QStringList{u8("603 CARLA ESPECIAL")});
    EXPECT_EQ(controle("EditAluno")->text(), u8("CARLA ESPECIAL"));

    // Another course searches again: Ana has a link in course 200, Bruno not.
    controle<QRadioButton>("RadioIngressoEntre")->click();
    controle<QPushButton>("BotaoBuscar")->click();
    escolheCurso(200);
    EXPECT_EQ(lista(), (QStringList{u8("602 BRUNO ESPECIAL"), u8("603 CARLA ESPECIAL")}));
}

// Ana, marked on both enrolments, gets one link (after her link 1) with
// the dedication chosen, and both enrolments close on the admission date;
// Carla's closed enrolment keeps its end. The window starts over.
TEST_F(EspecialParaRegularTest, StudentMarkedTwiceGetsOneLink)
{
    abre();
    busca();
    controle<QPushButton>("BotaoMarcar")->click();
    auto* dedicacao = controle<QComboBox>("ComboDedicacao");
    testsupport::foca(dedicacao);
    QTest::keyClick(dedicacao, Qt::Key_Down);
    QTest::keyClick(dedicacao, Qt::Key_Down);
    EXPECT_EQ(dedicacao->currentText(), QStringLiteral("Parcial"));
    novasMensagens();
    salvaConfirmando();
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Após executar este procedimento a situação dos alunos estará "
                             "alterada e não poderá ser desfeita!\n\nConfirma o procedimento?")});
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNOCURSOPG WHERE CodPessoa = 601 AND "
                       "CodCurso = 100 AND NrSeqAlunoCursoPG = 2 AND TipoDedicacao = 'P' AND "
                       "CodTipoAluno = 1 AND CodTipoModalidade = 1 AND UsuarioUltimaAtu = 900 "
                       "AND DataIngresso = '2026-03-01'")),
              1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNOCURSOPG WHERE CodPessoa = 601")), 2);
    EXPECT_EQ(fimDaMatricula(601, 1), u8("2026-03-01"));
    EXPECT_EQ(fimDaMatricula(601, 2), u8("2026-03-01"));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNOCURSOPG WHERE CodPessoa = 603 AND CodCurso = "
                       "100 AND NrSeqAlunoCursoPG = 1 AND TipoDedicacao IS NULL")),
              1);
    EXPECT_EQ(fimDaMatricula(603, 1), u8("2025-12-01"));
    EXPECT_EQ(controle("EditCurso")->text(), kSelecioneCurso);
    EXPECT_EQ(m_janela->MDIngresso.recordCount(), 0);
    EXPECT_TRUE(controle<QRadioButton>("RadioAlunoEspecifico")->isChecked());
    EXPECT_EQ(barra(), QStringLiteral("00000"));
}

// Another program stored an enrolment's start as another text of its day:
// the admission still closes it.
TEST_F(EspecialParaRegularTest, AnEnrolmentStartStoredInAnotherTextIsClosed)
{
    if (db::engineOf(db) == db::Engine::Sqlite)
        exec(u8("UPDATE ALUNODISCIPLINAPG SET DataInicio = '2025-08-04T00:00:00' WHERE "
                "CodPessoa = 601 AND NrSeqAlunoDisciplinaPG = 2"));
    abre();
    busca();
    controle<QPushButton>("BotaoMarcar")->click();
    salvaConfirmando();
    EXPECT_EQ(fimDaMatricula(601, 1), u8("2026-03-01"));
    EXPECT_EQ(fimDaMatricula(601, 2), u8("2026-03-01"));
}

// Coming back from another window keeps the list and its marks.
TEST_F(EspecialParaRegularTest, ComingBackKeepsTheMarks)
{
    abre();
    busca();
    controle<QPushButton>("BotaoMarcar")->click();
    QMdiSubWindow* outra = principal->mdiArea()->addSubWindow(new QWidget);
    outra->show();
    principal->mdiArea()->setActiveSubWindow(outra);
    settle();
    principal->mdiArea()->setActiveSubWindow(
        qobject_cast<QMdiSubWindow*>(m_janela->parentWidget()));
    settle();
    db::DataSet& md = m_janela->MDIngresso;
    ASSERT_EQ(md.recordCount(), 3);
    for (int r = 0; r < md.recordCount(); ++r)
        EXPECT_EQ(md.textAt(r, md.fieldIndex(QStringLiteral("Ingressar"))), QStringLiteral("SIM"));
    EXPECT_EQ(barra(), QStringLiteral("00011"));
}

// The list is made again for another admission date only: the focus
// passing through the date (Tab, Return) keeps the marks.
TEST_F(EspecialParaRegularTest, PassingThroughTheAdmissionDateKeepsTheMarks)
{
    abre();
    busca();
    controle<QPushButton>("BotaoMarcar")->click();
    QLineEdit* data = controle("EditDataIngresso");
    testsupport::foca(data);
    QTest::keyClick(data, Qt::Key_Tab);
    testsupport::foca(data);
    QTest::keyClick(data, Qt::Key_Return);
    settle();
    db::DataSet& md = m_janela->MDIngresso;
    ASSERT_EQ(md.recordCount(), 3);
    for (int r = 0; r < md.recordCount(); ++r)
        EXPECT_EQ(md.textAt(r, md.fieldIndex(QStringLiteral("Ingressar"))), QStringLiteral("SIM"));
}

// The admission date corrected last and saved at once, the focus still in
// the date, while the question takes the focus as a real box does: nobody is
// admitted from a list the person has not seen. The list made again for the
// new date is shown, its marks dropped, with a word; marked again, the
// students are admitted on the new date. The menu takes the focus from the
// date as it opens, so the list is made again before the save, which finds
// the marks dropped and says so the same way.
TEST_F(EspecialParaRegularTest, ADateCorrectedLastAndSavedAtOnceShowsTheListMadeAgain)
{
    using testsupport::ViaSalvar;
    messages->setTakesFocus(true);
    const QString refeita = u8("A lista de alunos foi refeita para a nova data de ingresso. "
                               "Marque os alunos novamente e salve.");
    for (const ViaSalvar via : {ViaSalvar::Barra, ViaSalvar::Atalho, ViaSalvar::Menu}) {
        SCOPED_TRACE(testsupport::nomeDaVia(via));
        exec(u8("DELETE FROM ALUNOCURSOPG WHERE CodCurso = 100 AND CodPessoa <> 602"));
        exec(u8("UPDATE ALUNODISCIPLINAPG SET DataFim = NULL WHERE CodPessoa = 601"));
        abre();
        busca();
        // The main window active again after the search, as the desktop has it.
        principal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
        controle<QPushButton>("BotaoMarcar")->click();
        QLineEdit* data = controle("EditDataIngresso");
        testsupport::foca(data);
        data->home(false);
        QTest::keyClicks(data, QStringLiteral("02032026"));
        ASSERT_TRUE(data->hasFocus());
        novasMensagens();
        testsupport::salvaPor(*principal, via);
        settle();
        EXPECT_EQ(novasMensagens(), QStringList{refeita});
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNOCURSOPG WHERE CodCurso = 100")), 1)
            << "only Bruno's link of before";
        db::DataSet& md = m_janela->MDIngresso;
        ASSERT_EQ(md.recordCount(), 3);
        for (int r = 0; r < md.recordCount(); ++r)
            EXPECT_EQ(md.textAt(r, md.fieldIndex(QStringLiteral("Ingressar"))), u8("NÃO"));
        EXPECT_EQ(barra(), QStringLiteral("00011"));

        controle<QPushButton>("BotaoMarcar")->click();
        salvaConfirmando();
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNOCURSOPG WHERE CodCurso = 100 AND "
                           "CodPessoa IN (601, 603) AND DataIngresso = '2026-03-02'")),
                  2);
        EXPECT_EQ(fimDaMatricula(601, 1), u8("2026-03-02"));
        EXPECT_EQ(messages->pendingAnswers(), 0);
    }
}

// Carla's admission fails: it is undone whole (her link and nothing else),
// Ana stays admitted, and the closing box names Carla.
TEST_F(EspecialParaRegularTest, FailingStudentIsNamedAndTheOthersStayAdmitted)
{
    exec(u8("UPDATE ALUNODISCIPLINAPG SET DataFim = NULL WHERE CodPessoa = 603"));
    abre();
    busca();
    controle<QPushButton>("BotaoMarcar")->click();
    falhaParaPessoa(603);
    novasMensagens();
    salvaConfirmando();
    const QStringList vistas = novasMensagens();
    ASSERT_EQ(vistas.size(), 2);
    EXPECT_EQ(vistas.last(), u8("Os alunos abaixo não foram ingressados:\nCARLA ESPECIAL"));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNOCURSOPG WHERE CodPessoa = 601 AND CodCurso = "
                       "100")),
              1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM ALUNOCURSOPG WHERE CodPessoa = 603")), 0);
    EXPECT_EQ(fimDaMatricula(603, 1), QString());
}

} // namespace
