/*
 * Checks the class details window by writing rows, opening it through the main window and reading
 * its widgets by object name. SetUp gives activity 10 two classes, A and B, of which A alone is
 * offered in 2006/1. The abre helper sets the student options, activity, period and class, then
 * waits for the window to settle; texto and grade turn what it shows into strings. Since abre
 * brings up the same window again, the tests also check that values from an earlier opening are
 * replaced.
 */
#include "ensino/formdadosturma.h"
#include "platform/ui/dbgrid.h"
#include "tests/ensino/ensinofixture.h"
#include "tests/support/construtores.h"
#include "tests/support/janelafixture.h"

#include <QLabel>
#include <QLineEdit>

namespace {

using namespace ensinotest;
using ensino::TFormDadosTurma;

class DadosTurmaTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        // The years span the period codes used in the tests, from 2004012 to 2006012.
        periodos(db, 'S', 2004, 2007);
        tiposRelacao(db);
        // The grid assertions expect day names, which are read from these rows.
        diasDaSemana(db);
        testsupport::insere(db, testsupport::Unidade{.codigo = 200,
                                                     .nome = QStringLiteral("Programa de Física"),
                                                     .tipo = 11});
        atividade(db, 10, 'D', {{2004012}});
        turma(db, 10, "A", 2004012);
        turma(db, 10, "B", 2004012);
        oferecimento(db, 10, 2006012);
    }

    // The popup as its openers show it: one window, brought up again.
    TFormDadosTurma* abre(bool nivelDoAluno, const QString& pessoa, const char* turma = "A")
    {
        // The pointer starts null because that is how the code below tells that CriaJanela made no
        // new window. The one already open is then looked up among the MDI subwindows by its type.
        TFormDadosTurma* janela = nullptr;
        principal->CriaJanela(janela);
        if (!janela)
            for (QMdiSubWindow* sub : principal->mdiArea()->subWindowList())
                if (auto* j = qobject_cast<TFormDadosTurma*>(sub->widget()))
                    janela = j;
        // Both student fields are assigned at every opening, as a reused window would otherwise
        // keep the previous person.
        janela->NivelDoAluno = nivelDoAluno;
        janela->CodPessoa = pessoa;
        janela->DefineAtividade(QStringLiteral("10"));
        janela->DefinePeriodoLetivo(QStringLiteral("2006012"));
        janela->DefineTurma(QString::fromLatin1(turma));
        settle();
        return janela;
    }

    static QString texto(TFormDadosTurma* j, const char* nome)
    {
        // The name must be that of an existing QLineEdit; labels are looked up separately as
        // QLabel.
        return j->findChild<QLineEdit*>(QString::fromLatin1(nome))->text();
    }

    // Each grid row as "day start end weeks campus room".
    static QStringList grade(TFormDadosTurma* j)
    {
        // Empty cells still get their separator, so a row without campus and room ends in two
        // spaces, as in "1 15  " below.
        auto* grid = j->findChild<ui::DBGrid*>(QStringLiteral("GridHorario"));
        QStringList linhas;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            QStringList celulas;
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                celulas << grid->model()->index(r, c).data().toString();
            linhas << celulas.join(QLatin1Char(' '));
        }
        return linhas;
    }
};

TEST_F(DadosTurmaTest, ShowsTheSlotsOfTheClassValidInThePeriodWithTheirTimesAndRooms)
{
    // Room 5 names campus 1, so the campus is written first.
    exec(QStringLiteral(
        "INSERT INTO ADMINI.CAMPUS (Campus, DenominacaoCampus) VALUES (1, 'Centro')"));
    exec(QStringLiteral("INSERT INTO ADMINI.ESPACOFISICO (CodEspacoFisico, Campus, "
                        "DenominacaoEspacoFisico) VALUES (5, 1, 'Sala 101')"));
    // Open since 2004/1: inherited by 2006/1.
    horario(db, {.atividade = 10,
                 .slot = 1,
                 .inicio = 2004012,
                 .dia = "2",
                 .horaInicio = 1415,
                 .horaFim = 1600,
                 .campus = 1,
                 .sala = 5});
    // Ended in 2005/2, and a slot of another class: neither is 2006/1's.
    horario(db, {.atividade = 10, .slot = 2, .inicio = 2004012, .fim = 2005022, .dia = "3"});
    // This slot must stay out of the grid of class A, and is the single row expected when class B
    // is opened at the end.
    horario(db, {.atividade = 10, .turma = "B", .slot = 1, .inicio = 2006012, .dia = "4"});
    // A slot written for the period itself, without a room.
    horario(db, {.atividade = 10,
                 .slot = 1,
                 .inicio = 2006012,
                 .dia = "6",
                 .horaInicio = 830,
                 .horaFim = 1000});
    // Two enrolments but one occupied vacancy: type 6 takes a vacancy in tiposRelacao and type 4
    // does not.
    matricula(db, {.pessoa = 1, .atividade = 10, .periodo = 2006012, .tipo = 6});
    matricula(db, {.pessoa = 2, .atividade = 10, .periodo = 2006012, .tipo = 4});

    TFormDadosTurma* j = abre(false, QString());
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Dados Da Turma"));
    // Both rows have slot number 1 and differ in their starting period, so the newer one must not
    // hide the inherited one. Times are stored as whole numbers: 1415 shows as 14:15h, and 830
    // gets a leading zero, 08:30h.
    EXPECT_EQ(grade(j),
              (QStringList{QStringLiteral("Segunda-feira 14:15h 16:00h 1 15 Centro Sala 101"),
                           QStringLiteral("Sexta-feira 08:30h 10:00h 1 15  ")}));
    // The name, the 4 credits and the 20 vacancies are the fixed values that atividade and
    // oferecimento write.
    EXPECT_EQ(texto(j, "EditNome"), QStringLiteral("Atividade 10"));
    EXPECT_EQ(texto(j, "EditPrograma"), QStringLiteral("Programa de Física"));
    EXPECT_EQ(texto(j, "EditCreditos"), QStringLiteral("4"));
    // The code 2006012 is shown as year and order, without its last digit.
    EXPECT_EQ(texto(j, "EditPeriodoLetivo"), QStringLiteral("2006/1"));
    EXPECT_EQ(texto(j, "EditVagasOferecidas"), QStringLiteral("20"));
    EXPECT_EQ(texto(j, "EditVagasOcupadas"), QStringLiteral("1"));

    // A class without an offering: empty vacancies, one window refilled.
    TFormDadosTurma* outra = abre(false, QString(), "B");
    EXPECT_EQ(outra, j);
    // j and outra are the same window, so an empty text proves that the 20 of class A was cleared,
    // and that a missing offering isn't shown as zero.
    EXPECT_EQ(texto(j, "EditVagasOferecidas"), QString());
    EXPECT_EQ(grade(j).size(), 1);
}

TEST_F(DadosTurmaTest, ShowsTheStudentsCourseLevelOrAlunoEspecial)
{
    // Two levels exist so that the student's, 1, can be told from the activity's, 2, by name.
    exec(QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG) VALUES (2, "
                        "'Mestrado Acadêmico'), (1, 'Doutorado')"));
    // A regular student of a doctorate.
    testsupport::insere(db, testsupport::Curso{.codigo = 50,
                                               .nome = QStringLiteral("Doutorado em Física"),
                                               .nivel = 1,
                                               .orgao = 200});
    // Link 1 of person 8 leads to course 50 and so to level 1. The enrolment below names the same
    // link through vinculo.
    exec(QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso) VALUES "
                        "(8, 1, 50)"));
    matricula(db, {.pessoa = 8, .atividade = 10, .periodo = 2006012, .vinculo = 1});
    EXPECT_EQ(texto(abre(true, QStringLiteral("8")), "EditNivel"), QStringLiteral("Doutorado"));

    // A nonzero especial stores a null course link, so there is no course to take a level from.
    matricula(db, {.pessoa = 7, .atividade = 10, .periodo = 2006012, .especial = 1});
    TFormDadosTurma* j = abre(true, QStringLiteral("7"));
    EXPECT_EQ(j->findChild<QLabel*>(QStringLiteral("LabelNivel"))->text(),
              QStringLiteral("Aluno Especial"));
    EXPECT_EQ(texto(j, "EditNivel"), QString());

    // The activity's level, and no person to look for.
    exec(QStringLiteral("UPDATE ATIVIDADEENSINO SET CodNivelCursoPG = 2"));
    // The person is cleared along with the flag, so the level can't come from person 7.
    j = abre(false, QString());
    EXPECT_EQ(texto(j, "EditNivel"), QStringLiteral("Mestrado Acadêmico"));
    // The same window showed "Aluno Especial" a moment ago, so this checks that the label is put
    // back as well as the field.
    EXPECT_EQ(j->findChild<QLabel*>(QStringLiteral("LabelNivel"))->text(),
              QStringLiteral("Nivel do Aluno:"));
}

} // namespace
