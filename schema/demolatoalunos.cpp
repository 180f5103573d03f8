// Demonstration rows of the lato-sensu student lists: a course of the unit of
// the first lato-sensu course, two editions, students of its classes who came
// from other institutions, one who left, one without an origin.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace schema {

namespace {

using demo::run;

// Builds one course with its editions and classes, then enrols new persons in them. The course
// takes its unit from course 20, so that course must exist beforehand. Editions and classes are
// written before the students, whose links name them by edition number and class letter. Course
// code 87 is repeated in the SQL of both functions and has to change in all those places together.
void insertCourse(const QSqlDatabase& c)
{
    // The general course row goes in first, and the row after it adds level and unit to the same
    // code. That second row comes from a SELECT on course 20 and would not be written if course 20
    // were absent.
    run(c, QStringLiteral("INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES (87, :N)"),
        {{QStringLiteral("N"), QString::fromUtf8("Aperfeiçoamento em Canto Lírico")}});
    // Level 5 is Aperfeiçoamento.
    run(c, QStringLiteral("INSERT INTO CURSOPG (CodCurso, CodNivelCursoPG, CodOrgao) "
                          "SELECT 87, 5, CodOrgao FROM CURSOPG WHERE CodCurso = 20"));
    // Each letter of classes stands for one class, so "AB" gives edition 872 the classes A and B.
    const struct
    {
        int edition, year;
        const char* classes;
    } editions[] = {{871, 2024, "A"}, {872, 2026, "AB"}};
    // An edition runs from 1 March of its year to 31 August of the next: 872 goes from 2026-03-01
    // to 2027-08-31. The empty QTime makes both values midnight.
    for (const auto& e : editions) {
        run(c,
            QStringLiteral("INSERT INTO CURSOPGEDICAO (CodCurso, EdicaoCurso, AnoInicio, "
                           "DataInicio, DataFim) VALUES (87, :E, :A, :I, :F)"),
            {{QStringLiteral("E"), e.edition},
             {QStringLiteral("A"), e.year},
             {QStringLiteral("I"), QDateTime(QDate(e.year, 3, 1), QTime())},
             {QStringLiteral("F"), QDateTime(QDate(e.year + 1, 8, 31), QTime())}});
        // Walks the string up to its closing null character. Each class takes the dates of its
        // edition, and its short name is "CL-" plus the letter, such as CL-B.
        for (const char* k = e.classes; *k; ++k)
            run(c,
                QStringLiteral("INSERT INTO TURMAPGEDICAO (CodCurso, EdicaoCurso, "
                               "TurmaEdicaoCurso, SiglaTurmaEdicao, DataInicio, DataFim, "
                               "NrInscritosSelecao, NrVagasOferecidas) VALUES (87, :E, :T, :S, "
                               ":I, :F, 45, 30)"),
                {{QStringLiteral("E"), e.edition},
                 {QStringLiteral("T"), QString(QLatin1Char(*k))},
                 {QStringLiteral("S"), QStringLiteral("CL-") + QLatin1Char(*k)},
                 {QStringLiteral("I"), QDateTime(QDate(e.year, 3, 1), QTime())},
                 {QStringLiteral("F"), QDateTime(QDate(e.year + 1, 8, 31), QTime())}});
    }
}

void insertCourseStudents(const QSqlDatabase& c)
{
    // Edition and class letter must match a class built by insertCourse: 871 has just A, while 872
    // has A and B. Person 7804 leaves on the last day of edition 871, and 7802 leaves a year
    // before edition 872 ends.
    const struct
    {
        int person;
        const char* name;
        int edition;
        char turma;
        int origin; // 0: none
        QDate exit; // null: still studying
    } students[] = {
        {7800, "Larissa Fontes", 872, 'A', 9001, {}},
        {7801, "Marcelo Viana", 872, 'A', 9002, {}},
        {7802, "Natália Prates", 872, 'B', 9001, QDate(2026, 8, 31)},
        {7803, "Otávio Sena", 872, 'A', 0, {}},
        {7804, "Paula Queiroz", 871, 'A', 9002, QDate(2025, 8, 31)},
    };
    for (const auto& s : students) {
        // The entry date repeats the start of the edition. Any edition other than 871 counts as
        // 2026, so a further edition needs its year added here.
        const QDate ingresso(s.edition == 871 ? 2024 : 2026, 3, 1);
        // Each student is new, so the rows build on one another: the person, then the student,
        // then the course link, all under the same code.
        run(c,
            QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, Sexo, "
                           "Nacionalidade) VALUES (:P, :N, :Q, 'F', 'B')"),
            {{QStringLiteral("P"), s.person},
             {QStringLiteral("N"), QString::fromUtf8(s.name)},
             {QStringLiteral("Q"), QString::fromUtf8(s.name).toUpper()}});
        run(c, QStringLiteral("INSERT INTO ALUNO (CodPessoa) VALUES (:P)"),
            {{QStringLiteral("P"), s.person}});
        // An origin of 0 becomes a typed null, so the link of person 7803 names no institution
        // instead of a code 0.
        run(c,
            QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                           "DataIngresso, CodTipoAluno, EdicaoCurso, TurmaEdicaoCurso, "
                           "CodOrgaoOrigem, IndicadorVinculoEmprego, IndicadorDocente) "
                           "VALUES (:P, 1, 87, :I, 1, :E, :T, :O, 'S', 'N')"),
            {{QStringLiteral("P"), s.person},
             {QStringLiteral("I"), ingresso},
             {QStringLiteral("E"), s.edition},
             {QStringLiteral("T"), QString(QLatin1Char(s.turma))},
             {QStringLiteral("O"),
              s.origin ? QVariant(s.origin) : QVariant(QMetaType::fromType<int>())}});
        // A default QDate is not valid, so students still on the course get no registration. The
        // others get code 30, the kind that insertRegistrationKinds adds for the end of a class.
        if (s.exit.isValid())
            run(c,
                QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                               "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio, CodCurso, "
                               "DataIngresso) VALUES (:P, 1, 1, 30, :S, 87, :I)"),
                {{QStringLiteral("P"), s.person},
                 {QStringLiteral("S"), s.exit},
                 {QStringLiteral("I"), ingresso}});
    }
}

} // namespace

// The course must be built first, because the student links refer to its editions and classes.
void insertDemoLatoAlunos(const QSqlDatabase& database)
{
    insertCourse(database);
    insertCourseStudents(database);
}

} // namespace schema
