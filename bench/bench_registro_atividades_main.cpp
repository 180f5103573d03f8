// Measures the activities tab alone, on 200,000 generated persons of whom
// 20,000 are students with two links and six activities each.
#include "bench/bench_registro_atividades.h"
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// Must be a multiple of kStudents for the students to lie evenly among the persons: 200,000 /
// 20,000 puts one at every tenth number.
constexpr int kPersons = 200000;
constexpr int kStudents = 20000;
constexpr int kUnits = 40;

// A master's course in each of 40 units; every tenth person a student with two links.
void geraVinculos(const QSqlDatabase& c)
{
    db::save(c, [&] {
        // The top unit goes in first because the 40 units below name it as their superior.
        db::exec(c, QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) VALUES (1, "
                                   "'Universidade')"));
        db::exec(c, QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                                   "AmbitoNivelCursoPG) VALUES (1, 'Mestrado', 'S')"));
        db::exec(c, QStringLiteral("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES "
                                   "(1, 'Regular')"));
        QList<db::Params> cursos;
        // Unit 100 goes with course 1000, up to 139 with 1039. The three inserts share this list,
        // though the first uses only U and the second only C.
        for (int u = 0; u < kUnits; ++u)
            cursos.append({{QStringLiteral("U"), 100 + u}, {QStringLiteral("C"), 1000 + u}});
        db::execMany(c,
                     QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, "
                                    "CodOrgaoHierarquicamSuperior) VALUES (:U, 'Unidade', 1)"),
                     cursos);
        db::execMany(c,
                     QStringLiteral("INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES (:C, "
                                    "'Mestrado')"),
                     cursos);
        db::execMany(c,
                     QStringLiteral("INSERT INTO CURSOPG (CodCurso, CodNivelCursoPG, CodOrgao) "
                                    "VALUES (:C, 1, :U)"),
                     cursos);
        QList<db::Params> links;
        // Student i = 3 is person 31, with link 1 in course 1010 from March 2022 and link 2 in
        // course 1017 from March 2025. The step of 7 keeps a student's two courses different, and
        // the step of three years makes link 2 the newer one.
        for (int i = 0; i < kStudents; ++i)
            for (int s = 1; s <= 2; ++s)
                links.append({{QStringLiteral("P"), 1 + qlonglong(i) * (kPersons / kStudents)},
                              {QStringLiteral("S"), s},
                              {QStringLiteral("C"), 1000 + (i + s * 7) % kUnits},
                              {QStringLiteral("I"), QDate(2016 + s * 3 + i % 4, 3, 1)}});
        db::execMany(c,
                     QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                    "CodCurso, DataIngresso, CodTipoAluno) VALUES (:P, :S, :C, "
                                    ":I, 1)"),
                     links);
    });
}

// The order matters: the activities are selected from the links, so geraVinculos must come before
// geraAtividades. The load time is read before the measuring starts.
void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    bench::geraPessoas(c, kPersons);
    geraVinculos(c);
    bench::geraAtividades(c);
    std::printf("%s: %d persons, %d students with two links and six activities in %.1f s\n",
                qPrintable(engine), kPersons, kStudents, double(load.elapsed()) / 1000.0);
    bench::medeAtividades(c, engine);
}

} // namespace

// runEngine is handed over as the work to do on a connection, and it takes the engine's name from
// that connection.
int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_registro_atividades", runEngine);
}
