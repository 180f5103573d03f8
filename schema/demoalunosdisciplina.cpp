/*
 * Enters graduate students who have no course link: seven ALUNODISCIPLINAPG rows for six persons,
 * then an ALUNO row for each person who lacks one. The table in the function holds only codes and
 * dates; the starting period and the project are looked up for each row, so periods, programs,
 * research lines and projects have to be loaded before. The first character of the link type
 * decides which of the optional columns are filled. The persons themselves are not created here.
 */
#include "platform/db/sql.h"
#include "schema/demodata.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>

namespace schema {

// Persons 1281 .. 1286, outside the regular students: special students,
// post-doctoral researchers and sandwich students of the first programs.
void insertDemoEspeciais(const QSqlDatabase& c)
{
    // These are the two home institutions that the sandwich rows below refer to, so they go in
    // first.
    for (int orgao : {9001, 9002})
        db::exec(c, QStringLiteral("INSERT INTO ADMINI.ORGAOEXTERNO (CodOrgao) VALUES (:O)"),
                 {{QStringLiteral("O"), orgao}});
    auto periodo = [&c](int ano, int ordem) {
        // MIN brings the answer down to one row even if several periods match, and gives null when
        // none does.
        return db::selectValue(c,
                               QStringLiteral("SELECT MIN(CodPeriodoLetivo) FROM PERIODOLETIVO "
                                              "WHERE AnoPeriodo = :A AND OrdemPeriodo = :O AND "
                                              "SiglaPeriodo = 'S'"),
                               {{QStringLiteral("A"), ano}, {QStringLiteral("O"), ordem}});
    };
    // A project born in the program's unit, and one of its research lines.
    auto projeto = [&c](int programa, bool daLinha) {
        // The lowest project code is taken, so the choice doesn't depend on the order of the rows;
        // a program without a matching project yields null.
        return db::selectValue(
            c,
            daLinha ? QStringLiteral("SELECT MIN(P.CodProjeto) FROM PROJETOPESQUISA P JOIN "
                                     "LINHAPESQUISA L ON L.CodLinha = P.CodLinha WHERE "
                                     "L.CodPrograma = :G")
                    : QStringLiteral("SELECT MIN(P.CodProjeto) FROM PROJETOPESQUISA P JOIN "
                                     "PROGRAMAPG G ON G.CodOrgao = P.LocalOrigem WHERE "
                                     "G.CodPrograma = :G"),
            {{QStringLiteral("G"), programa}});
    };
    // Type 1 is a special student, 4 a post-doctoral researcher and 5 a sandwich student. Person
    // 1281 has two links one after the other, told apart by seq. A zero in the last three fields
    // means no value and is turned into null on insertion.
    const struct
    {
        int pessoa, seq;
        const char* tipo;
        int orgao, programa;
        QDate inicio, fim;
        int origem, nivel, orientador; // sandwich rows only
    } linhas[] = {
        {1281, 1, "1", 200, 1, {2025, 3, 1}, {2025, 7, 31}, 0, 0, 0},
        {1281, 2, "1", 200, 1, {2025, 8, 1}, {2025, 12, 20}, 0, 0, 0},
        {1282, 1, "1", 202, 3, {2026, 3, 1}, {2026, 7, 31}, 0, 0, 0},
        {1283, 1, "4", 200, 1, {2025, 3, 1}, {2027, 2, 28}, 0, 0, 0},
        {1284, 1, "4", 202, 3, {2026, 3, 1}, {2027, 2, 28}, 0, 0, 0},
        {1285, 1, "5", 200, 1, {2026, 3, 1}, {2026, 12, 20}, 9001, 1, 1},
        {1286, 1, "5", 202, 3, {2025, 8, 1}, {2026, 7, 31}, 9002, 2, 2},
    };
    const QDateTime carimbo(QDate(2026, 1, 5), QTime(9, 0));
    for (const auto& l : linhas) {
        const bool especial = l.tipo[0] == '1';
        const bool sanduiche = l.tipo[0] == '5';
        // The null carries the int type, so the column is bound as an empty number: origem 0
        // becomes null, while 9001 goes in as it is.
        auto ouNulo = [](int v) { return v ? QVariant(v) : QVariant(QMetaType::fromType<int>()); };
        // The start month picks the semester: March 2025 asks for period 1 of 2025, August 2025
        // for period 2. Special students get no project, post-doctoral researchers one born in the
        // program's unit, and sandwich students one from its research lines; person 1283 thus
        // calls projeto(1, false) and person 1285 projeto(1, true).
        db::exec(c,
                 QStringLiteral("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, "
                                "CodTipoVinculo, DataInicio, DataFim, PeriodoLetivoInicio, "
                                "CodOrgao, NrSemestres, CodProjeto, InstituicaoOrigem, "
                                "CodNivelCursoPGOrigem, OrientadorOrigem, UsuarioUltimaAtu, "
                                "DataUltimaAtu) VALUES (:P, :S, :T, :I, :F, :L, :O, 0, :J, :IO, "
                                ":N, :OR, :U, :D)"),
                 {{QStringLiteral("P"), l.pessoa},
                  {QStringLiteral("S"), l.seq},
                  {QStringLiteral("T"), QString::fromLatin1(l.tipo)},
                  {QStringLiteral("I"), l.inicio},
                  {QStringLiteral("F"), l.fim},
                  {QStringLiteral("L"), periodo(l.inicio.year(), l.inicio.month() < 7 ? 1 : 2)},
                  {QStringLiteral("O"), l.orgao},
                  {QStringLiteral("J"), especial ? QVariant(QMetaType::fromType<int>())
                                                 : projeto(l.programa, sanduiche)},
                  {QStringLiteral("IO"), ouNulo(l.origem)},
                  {QStringLiteral("N"), ouNulo(l.nivel)},
                  {QStringLiteral("OR"), ouNulo(l.orientador)},
                  {QStringLiteral("U"), kDemoAdminCode},
                  {QStringLiteral("D"), carimbo}});
    }
    // It covers everyone in ALUNODISCIPLINAPG, not just the rows above. NOT IN leaves out those
    // who are already students, and DISTINCT keeps the two links of person 1281 from giving two
    // rows.
    db::exec(c, QStringLiteral("INSERT INTO ALUNO (CodPessoa) SELECT DISTINCT CodPessoa FROM "
                               "ALUNODISCIPLINAPG WHERE CodPessoa NOT IN (SELECT CodPessoa FROM "
                               "ALUNO)"));
}

} // namespace schema
