/*
 * Drives the receipt window through its own buttons and checks the messages and previews that
 * result. SetUp seeds units, periods, a program, a course and two people, and the fixture's clock
 * pins the date the offered lists depend on. Each helper queues a script for the search dialog
 * first and then clicks the button that opens it, since the script has to be waiting when the
 * dialog runs. The tests follow the window's own order, student before period before receipt, and
 * also break it to read the refusals.
 */
#include "ensino/formimpcompmat.h"
#include "ensino/janelas.h"
#include "frame/biblioteca.h"
#include "frame/direitos.h"
#include "platform/ui/dbgrid.h"
#include "tests/ensino/texto.h"
#include "tests/support/bibliotecafake.h"
#include "tests/support/construtores.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

using ensino::TFormImpCompMat;

// These are Ana's sequence numbers as SetUp inserts them, not codes of a kind: 1 is her
// ALUNOCURSOPG row, 2 her ALUNODISCIPLINAPG row. They must change together with those inserts.
constexpr int kRegular = 1;
constexpr int kEspecial = 2;

// Ana (501) is a regular student of course 100 (program 1, unit 10) and a
// special student of unit 10; Carla (503) was a special student until 2025.
// The program counts its periods from the first half of 2024; it is 2026.
class ImpCompMatTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        ensino::RegistraJanelas(*principal);
        principal->acao(QStringLiteral("ActionImpCompMat"))->setEnabled(true);
        principal->usuario.EscopoTotal = true;
        frame::criaTabelaDireitos(principalDb, {frame::EscopoOrgao{1, QStringLiteral("H")}},
                                  {frame::Permissao{QStringLiteral("gerencia"), true, true, true}});
        using namespace testsupport;
        insere(db, Unidade{.codigo = 1, .nome = u8("Universidade")});
        insere(db, Unidade{.codigo = 10, .nome = u8("Programa de Música"), .superior = 1});
        exec(u8("INSERT INTO TIPOPERIODO (CodTipoPeriodo, SiglaPeriodo, OrdemPeriodo, "
                "DenominacaoTipoPeriodo) VALUES (1, 'S', 1, '1º Semestre')"));
        // Dividing by 1000 leaves the year: 2026012 gives 2026. 2023012 lies before the program's
        // start and 2028012 after next year, so both ends of the offered range have a period to
        // leave out.
        for (const int p : {2023012, 2024012, 2026012, 2027012, 2028012})
            db::exec(db,
                     u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
                        "OrdemPeriodo, CodTipoPeriodo) VALUES (:C, :A, 'S', 1, 1)"),
                     {{QStringLiteral("C"), p}, {QStringLiteral("A"), p / 1000}});
        exec(u8("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao, PeriodoLetivoPrograma) VALUES "
                "(1, 10, 2024012)"));
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                "AmbitoNivelCursoPG) VALUES (2, 'Mestrado Acadêmico', 'S')"));
        // The course names program 1, level 2 and unit 10, which the inserts above supply.
        insere(db,
               Curso{.codigo = 100, .nome = u8("Música"), .programa = 1, .nivel = 2, .orgao = 10});
        insere(db, Pessoa{501, u8("ANA")});
        insere(db, Pessoa{503, u8("CARLA")});
        exec(u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso) "
                "VALUES (501, 1, 100, '2024-03-01')"));
        // Ana's link has no end and stays open; Carla's ended on 2025-07-31, before the fixture's
        // date, which is what keeps her off the list.
        exec(u8("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, "
                "CodTipoVinculo, DataInicio, DataFim, PeriodoLetivoInicio, CodOrgao) VALUES "
                "(501, 2, '1', '2025-03-01', NULL, 2024012, 10), (503, 1, '1', '2024-03-01', "
                "'2025-07-31', 2024012, 10)"));
        frame::ConfiguraBiblioteca({QStringLiteral("127.0.0.1"), biblioteca.porta(), 700, {}});
    }

    TFormImpCompMat* abre()
    {
        aciona("ActionImpCompMat");
        auto* j = qobject_cast<TFormImpCompMat*>(ativa());
        // Throws because gtest's ASSERT macros need a function returning void, and a test cannot
        // go on without the window.
        if (!j)
            throw std::runtime_error("no receipt window");
        // Counts the receipts that reach the preview instead of showing them; a test that wants
        // the real preview sets this handler back to nullptr.
        j->OnPreviewRelatorio = [this](report::Report&) { ++previews; };
        return j;
    }

    template <class T = QLineEdit> T* controle(TFormImpCompMat* j, const char* nome)
    {
        T* c = j->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    // What a search lists: the values of one field, in order.
    static QStringList valores(QDialog& d, const char* campo)
    {
        // Reads the data set behind the grid, so the values come in the data set's row order.
        db::DataSet& linhas =
            *d.findChild<ui::DBGrid*>(QStringLiteral("Grid"))->dataSource()->dataSet();
        QStringList out;
        for (int i = 0; i < linhas.recordCount(); ++i)
            out << linhas.valueAt(i, linhas.fieldIndex(u8(campo))).toString();
        return out;
    }

    // Ana's row of that link (1 her course, 2 her special link); `listados`
    // gets "card:kind" of every row offered.
    void escolheAluno(TFormImpCompMat* j, int vinculo, QStringList* listados = nullptr)
    {
        dialogos->addScript([=](QDialog& d) {
            if (listados) {
                const QStringList cartoes = valores(d, "CodPessoa");
                const QStringList tipos = valores(d, "TipoAluno");
                // Both lists come from the same rows, so one index pairs them. A regular student's
                // kind is empty, which gives "501:" beside "501:Especial".
                for (int i = 0; i < cartoes.size(); ++i)
                    *listados << cartoes[i] + QLatin1Char(':') + tipos[i];
            }
            // Ana's two rows share card 501, so only the sequence number tells them apart.
            escolheNaPesquisa(d, QStringLiteral("NrSeqAlunoCursoPG"), vinculo);
        });
        controle<QToolButton>(j, "EditAlunoButton")->click();
        voltaDoDialogo();
    }

    void escolhePeriodo(TFormImpCompMat* j, int periodo, QStringList* listados = nullptr)
    {
        dialogos->addScript([=](QDialog& d) {
            // The list is replaced here, while escolheAluno appends to the one it is given.
            if (listados)
                *listados = valores(d, "CodPeriodoLetivo");
            escolheNaPesquisa(d, QStringLiteral("CodPeriodoLetivo"), periodo);
        });
        controle<QToolButton>(j, "EditPeriodoButton")->click();
        voltaDoDialogo();
    }

    void visualiza(TFormImpCompMat* j)
    {
        controle<QPushButton>(j, "Button1")->click();
        settle();
    }

    int previews = 0;
    testsupport::BibliotecaFake biblioteca{testsupport::BibliotecaFake::Resposta::Nao};
    // With this date next year is 2027, so moving it changes which periods the search should
    // offer.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
};

// A person both regular and special is offered twice, an ended special
// student not at all; the periods run from the program's first up to next
// year; the special receipt is previewed.
TEST_F(ImpCompMatTest, StudentsAndPeriodsOffered)
{
    TFormImpCompMat* j = abre();
    // No script is queued, because without a student the click should end in a message and not in
    // a search.
    controle<QToolButton>(j, "EditPeriodoButton")->click();
    visualiza(j);
    EXPECT_EQ(novasMensagens(),
              (QStringList{u8("Selecione um aluno antes!"), u8("Selecione um aluno antes!")}));

    QStringList alunos;
    escolheAluno(j, kEspecial, &alunos);
    // Sorted because the order of the students is not under test; that of the periods below is,
    // newest first.
    alunos.sort();
    EXPECT_EQ(alunos, (QStringList{u8("501:"), u8("501:Especial")}));
    EXPECT_EQ(controle(j, "EditAluno")->text(), u8("ANA"));
    visualiza(j);
    EXPECT_EQ(novasMensagens(), QStringList{u8("Selecione um periodo antes!")});

    QStringList periodos;
    escolhePeriodo(j, 2026012, &periodos);
    EXPECT_EQ(periodos, (QStringList{u8("2027012"), u8("2026012"), u8("2024012")}));
    EXPECT_EQ(controle(j, "EditPeriodo")->text(), u8("2026/1"));
    visualiza(j);
    EXPECT_EQ(novasMensagens(), QStringList());
    // One in total also shows that the two earlier refused attempts previewed nothing.
    EXPECT_EQ(previews, 1);
}

// Another student clears the period: the receipt asks for one again. A
// regular student without anything in the period gets the receipt's own
// message and no preview.
TEST_F(ImpCompMatTest, ANewStudentClearsThePeriod)
{
    TFormImpCompMat* j = abre();
    escolheAluno(j, kEspecial);
    escolhePeriodo(j, 2026012);
    // The same person under her other link: the name stays ANA, yet the period must go.
    escolheAluno(j, kRegular);
    EXPECT_EQ(controle(j, "EditPeriodo")->text(), QString());
    // Discards the messages so far, so the next check sees only what the receipt button says.
    novasMensagens();
    visualiza(j);
    EXPECT_EQ(novasMensagens(), QStringList{u8("Selecione um periodo antes!")});

    escolhePeriodo(j, 2026012);
    visualiza(j);
    // SetUp enrols Ana in nothing for 2026012. The special receipt is previewed all the same, but
    // the regular one is refused.
    EXPECT_EQ(novasMensagens(), QStringList{u8("Aluno não esta matriculado neste período!")});
    EXPECT_EQ(previews, 0);
}

// The window stays open while the receipt's preview is.
TEST_F(ImpCompMatTest, StaysOpenWhileThePreviewIs)
{
    TFormImpCompMat* j = abre();
    j->OnPreviewRelatorio = nullptr; // the main window's own preview
    escolheAluno(j, kEspecial);
    escolhePeriodo(j, 2026012);
    visualiza(j);
    // Searches the open windows afresh on each call and only compares j's address, so it can be
    // asked again after the close and gives null if the window has gone.
    const auto aberta = [this, j] {
        for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
            if (sub->widget() == j)
                return sub;
        return static_cast<QMdiSubWindow*>(nullptr);
    };
    ASSERT_NE(aberta(), nullptr);
    novasMensagens();
    aberta()->close();
    settle();
    EXPECT_EQ(novasMensagens(),
              QStringList{u8("Feche o relatório antes de fechar a janela de parâmetros!")});
    EXPECT_NE(aberta(), nullptr);
}

} // namespace
