// Demonstration rows of the lato-sensu courses: coordinators of their
// editions, and students of their classes with the registrations that ended
// their course.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace schema {

namespace {

using demo::run;

// Writes fixed tables of rows through bound inserts, one loop per table. insertDemoLato runs the
// steps in order: registration kinds, servant categories, edition coordinators, students, and last
// a single process row. The kinds come before the students because the exits of some students use
// codes 27 and 30, which are added here. Persons, courses and editions are referred to by fixed
// codes and are not created by these functions.
void insertRegistrationKinds(const QSqlDatabase& c)
{
    const struct
    {
        int code;
        const char* name;
    } kinds[] = {{27, "Conclusão com Certificado"}, {30, "Término da Turma"}};
    for (const auto& k : kinds)
        run(c,
            QStringLiteral("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
                           "SitAluDecorrenteRegistro, PositivaNegativa, AmbitoNivelCursoPG) "
                           "VALUES (:C, :N, 'DESLIGADO', '+', 'L')"),
            {{QStringLiteral("C"), k.code}, {QStringLiteral("N"), QString::fromUtf8(k.name)}});
}

// The first servants are teachers: categories 15 and 16, still in service.
void insertServantCategories(const QSqlDatabase& c)
{
    // Twelve servants, numbered 50001 to 50012, with a start date one year later each time. For i
    // = 3 that is 50004, 2003-03-01 and category 16, as odd values take 16 and even ones 15.
    for (int i = 0; i < 12; ++i)
        run(c,
            QStringLiteral("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo, "
                           "DataEfetivoExercicioQorva, CodCategoria) VALUES (:M, 1, :D, :K)"),
            {{QStringLiteral("M"), 50001 + i},
             {QStringLiteral("D"), QDate(2000 + i, 3, 1)},
             {QStringLiteral("K"), i % 2 == 0 ? 15 : 16}});
}

void insertCoordinators(const QSqlDatabase& c)
{
    // The years match the entry years of the student table below: 2023 and 2025 for the two
    // editions of course 20, and 2024 for course 21. Starting on 1 February puts a coordinator in
    // place a month before those students enter on 1 March.
    const struct
    {
        int course, edition, person, kind, year;
    } rows[] = {{20, 1, 1002, 1, 2023}, {20, 1, 1003, 2, 2023}, {20, 2, 1004, 1, 2025},
                {21, 1, 1005, 1, 2024}, {21, 1, 1007, 2, 2024}, {22, 1, 1006, 1, 2025}};
    for (const auto& r : rows)
        run(c,
            QStringLiteral("INSERT INTO COORDENADORPGEDICAO (CodCurso, EdicaoCurso, CodPessoa, "
                           "TipoCoordenador, DataInicio) VALUES (:C, :E, :P, :T, :I)"),
            {{QStringLiteral("C"), r.course},
             {QStringLiteral("E"), r.edition},
             {QStringLiteral("P"), r.person},
             {QStringLiteral("T"), r.kind},
             {QStringLiteral("I"), QDate(r.year, 2, 1)}});
}

// Students of the classes; those who left have the registration that ended
// their course (0: none), which gives their exit date.
void insertClassStudents(const QSqlDatabase& c)
{
    // Both inserts below write link number 1 for every row, so a person may stand in this table
    // just once. Code 5 is not among the kinds added above, unlike 27 and 30.
    const struct
    {
        int person, course, edition;
        char turma;
        int year;
        int registration;
    } students[] = {
        {1201, 20, 1, 'U', 2023, 30}, {1202, 20, 1, 'U', 2023, 30}, {1203, 20, 1, 'U', 2023, 27},
        {1204, 20, 1, 'B', 2023, 5},  {1205, 20, 1, 'B', 2023, 27}, {1206, 20, 2, 'U', 2025, 0},
        {1207, 20, 2, 'U', 2025, 0},  {1208, 20, 2, 'U', 2025, 0},  {1209, 20, 2, 'B', 2025, 0},
        {1210, 20, 1, 'B', 2023, 5},  {1211, 21, 1, 'U', 2024, 0},  {1212, 21, 1, 'U', 2024, 0},
        {1213, 21, 1, 'U', 2024, 27},
    };
    for (const auto& s : students) {
        const QDate ingresso(s.year, 3, 1);
        // The exit falls on 31 August of the year after entry: 2023 gives 2024-08-31. Without a
        // registration the date stays null and is not used.
        const QDate saida = s.registration ? QDate(s.year + 1, 8, 31) : QDate();
        const QString turma(QLatin1Char(s.turma));
        run(c,
            QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                           "DataIngresso, CodTipoAluno, EdicaoCurso, TurmaEdicaoCurso, "
                           "IndicadorVinculoEmprego, IndicadorDocente) "
                           "VALUES (:P, 1, :C, :I, 1, :E, :T, 'N', 'N')"),
            {{QStringLiteral("P"), s.person},
             {QStringLiteral("C"), s.course},
             {QStringLiteral("I"), ingresso},
             {QStringLiteral("E"), s.edition},
             {QStringLiteral("T"), turma}});
        // The registration repeats the link's course and entry date, taken from the same row and
        // variable so that the two tables agree.
        if (s.registration)
            run(c,
                QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                               "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio, CodCurso, "
                               "DataIngresso) VALUES (:P, 1, 1, :R, :S, :C, :I)"),
                {{QStringLiteral("P"), s.person},
                 {QStringLiteral("R"), s.registration},
                 {QStringLiteral("S"), saida},
                 {QStringLiteral("C"), s.course},
                 {QStringLiteral("I"), ingresso}});
    }
}

} // namespace

// The student step must come after the registration kinds, whose codes it stores.
void insertDemoLato(const QSqlDatabase& database)
{
    insertRegistrationKinds(database);
    insertServantCategories(database);
    insertCoordinators(database);
    insertClassStudents(database);
    run(database, QStringLiteral("INSERT INTO ADMINI.PROCESSO (CodProcesso) "
                                 "VALUES ('618740001232024')"));
}

} // namespace schema
