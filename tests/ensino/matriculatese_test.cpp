#include "frame/biblioteca.h"
#include "tests/ensino/tesefixture.h"
#include "tests/support/bibliotecafake.h"

#include <QCheckBox>
#include <QGroupBox>

namespace {

using namespace tesetest;

class MatriculaTeseTest : public TeseTest
{
};

// Only students with a project whose period year lies between their ingress
// and their homologation are offered; "Ajuda" says why the others are not.
TEST_F(MatriculaTeseTest, ListsStudentsWithAProjectWithinTheirYears)
{
    matriculaAna(2025012, 1);
    QStringList em2025, em2026;
    dialogos->addScript([&](QDialog& d) {
        escolheCursoEPeriodo(d, 2025012);
        em2025 = listados(d);
        auto* combo = filho<QComboBox>(d, "ComboPeriodo");
        const int i = combo->findData(2026012);
        combo->setCurrentIndex(i);
        emit combo->activated(i);
        em2026 = listados(d);
        filho<QPushButton>(d, "BitBtn2")->click();
        d.reject();
    });
    dialogos->addScript([](QDialog& d) { escolheNaPesquisa(d, QStringLiteral("CodCurso"), 100); });
    aciona("ActionMatriculaTeseDiss");
    settle();
    EXPECT_EQ(em2025, QStringList{u8("ANA:Sim")});
    EXPECT_EQ(em2026, QStringList{u8("CARLA:Não")});
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Para efetuar matrícula, o aluno deve ter projeto cadastrado!")});
    // The chooser cancelled: the window is gone.
    EXPECT_EQ(ativa(), nullptr);
}

// An activity's first enrolment is numbered 1, the next 2, each stamped with
// the server's time and the user; after each save the chooser comes back,
// and its cancel closes the window.
TEST_F(MatriculaTeseTest, NumbersTheEnrolmentsOfAnActivity)
{
    escolhe(2024012, "ANA");
    auto* j = abre();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(filho<QLineEdit>(*j, "EditPeriodo")->text(), u8("2024/1"));
    EXPECT_EQ(filho<QLineEdit>(*j, "EditTitulo")->text(), u8("Ondas"));
    EXPECT_FALSE(filho<QGroupBox>(*j, "GroupExclusao")->isVisible());
    EXPECT_FALSE(filho<QPushButton>(*j, "Button1")->isEnabled());
    EXPECT_EQ(barra(), u8("00011"));
    for (const int proximo : {2024022, 0}) {
        if (proximo)
            escolhe(proximo, "ANA");
        else
            cancelaEscolha();
        filho<QCheckBox>(*j, "CheckBox1")->click();
        filho<QPushButton>(*j, "bbOk")->click();
        settle();
    }
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(matriculasAna(), (QStringList{u8("1:2024012:N"), u8("2:2024022:N")}));
    const db::RowSet r =
        db::select(db, u8("SELECT UsuarioResponsavelMatricula, DataHoraMatricula FROM "
                          "HISTORICOPROJETOALUNOPG WHERE NrSeqHistoricoProjeto = 2"));
    EXPECT_EQ(r.value(0, 0).toLongLong(), 77);
    EXPECT_EQ(r.value(0, 1).toDateTime(), QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    EXPECT_EQ(ativa(), nullptr);
}

// OK on a new enrolment left unticked asks first: No keeps the window as it
// is, Yes goes back to the chooser; nothing is written either way.
TEST_F(MatriculaTeseTest, AnUntickedNewEnrolmentAsksAndWritesNothing)
{
    escolhe(2025012, "ANA");
    auto* j = abre();
    ASSERT_NE(j, nullptr);
    messages->answer(QMessageBox::No);
    filho<QPushButton>(*j, "bbOk")->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{u8("Aluno não esta matriculado!\nDeseja continuar?")});
    EXPECT_EQ(j->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_EQ(dialogos->pendingScripts(), 0);

    cancelaEscolha();
    messages->answer(QMessageBox::Yes);
    filho<QPushButton>(*j, "bbOk")->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList{u8("Aluno não esta matriculado!\nDeseja continuar?")});
    EXPECT_EQ(dialogos->pendingScripts(), 0); // the chooser ran again
    EXPECT_EQ(matriculasAna(), QStringList());
}

// Withdrawing an enrolment: the enrolment panel goes, "Motivo" takes a
// reason cut to 255 characters, and the save stamps the server's date and
// the user.
TEST_F(MatriculaTeseTest, AWithdrawalStoresTheReasonDateAndUser)
{
    matriculaAna(2025012, 1);
    escolhe(2025012, "ANA");
    auto* j = abre();
    ASSERT_NE(j, nullptr);
    auto* matricular = filho<QCheckBox>(*j, "CheckBox1");
    EXPECT_TRUE(matricular->isChecked());
    EXPECT_FALSE(matricular->isEnabled());
    EXPECT_TRUE(filho<QPushButton>(*j, "Button1")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(*j, "Button2")->isEnabled());

    filho<QCheckBox>(*j, "DBCheckBox2")->click();
    EXPECT_FALSE(filho<QGroupBox>(*j, "Panel1")->isVisible());
    auto* motivo = filho<QPushButton>(*j, "Button2");
    ASSERT_TRUE(motivo->isEnabled());
    const QString longo = QString(300, QLatin1Char('x'));
    dialogos->addScript([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), u8("Sistema Trelmo"));
        filho<QLineEdit>(d, "EditMotivo")->setText(longo);
        d.accept();
    });
    motivo->click();
    cancelaEscolha();
    filho<QPushButton>(*j, "bbOk")->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList());
    const db::RowSet r = db::select(
        db, u8("SELECT IndicadorExclusaoMatriculado, MotivoExclusaoMatricula, "
               "DataExclusaoMatricula, UsuarioExclusaoMatricula FROM HISTORICOPROJETOALUNOPG"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, 0).toString(), u8("S"));
    EXPECT_EQ(r.value(0, 1).toString(), longo.left(255));
    EXPECT_EQ(r.value(0, 2).toDate(), QDate(2026, 6, 15));
    EXPECT_EQ(r.value(0, 3).toLongLong(), 77);
}

// "Cancela" goes back to the chooser; there "Visualizar Comprovante" previews
// the student's receipt, writes nothing and shows the chooser again.
TEST_F(MatriculaTeseTest, TheReceiptLeavesTheEnrolmentUntouched)
{
    matriculaAna(2025012, 1);
    testsupport::BibliotecaFake biblioteca{testsupport::BibliotecaFake::Resposta::Nao};
    frame::ConfiguraBiblioteca({QStringLiteral("127.0.0.1"), biblioteca.porta(), 700, {}});
    escolhe(2025012, "ANA");
    auto* j = abre();
    ASSERT_NE(j, nullptr);
    int previews = 0;
    j->OnPreviewRelatorio = [&](report::Report&) { ++previews; };
    escolhe(2025012, "ANA", "BtComprovante");
    cancelaEscolha();
    filho<QPushButton>(*j, "bbCancela")->click();
    settle();
    frame::ConfiguraBiblioteca({});
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(dialogos->pendingScripts(), 0);
    EXPECT_EQ(matriculasAna(), QStringList{u8("1:2025012:N")});
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM HISTORICOPROJETOALUNOPG WHERE DataHoraMatricula IS "
                       "NOT NULL")),
              0);
}

} // namespace
