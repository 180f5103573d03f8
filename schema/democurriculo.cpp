// Demonstration student curricula: every stricto-sensu link follows its
// course's curriculum in force from the semester of its ingress; a link the
// person left for a later one has its curriculum closed in the semester
// before the later ingress.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

using demo::dt;

namespace {

// The demonstration semesters' codes: year, order, then the letter's place.
int semestre(int ano, int ordem)
{
    // The parts add up to a number that sorts by time: year 2016 with order 1 gives 2016012, and
    // 2015 with order 2 gives 2015022, the same form as the curriculum bounds in democurso.cpp.
    return ano * 1000 + ordem * 10 + 2;
}

} // namespace

// CURRICULOPG has to be filled first, as insertDemoCurso does for courses 1 to 10, because a link
// whose course has no open curriculum gets no row here.
void insertDemoCurriculos(const QSqlDatabase& database)
{
    // ProximoIngresso looks at the person's links of every level, and its strict comparison keeps
    // links with equal ingress dates from counting as later ones. MAX settles the choice if a
    // course has several open curricula.
    const db::RowSet vinculos = db::select(
        database,
        QStringLiteral("SELECT A.CodPessoa, A.NrSeqAlunoCursoPG, A.CodCurso, A.DataIngresso, "
                       "(SELECT MIN(L.DataIngresso) FROM ALUNOCURSOPG L WHERE "
                       "L.CodPessoa = A.CodPessoa AND L.DataIngresso > A.DataIngresso) AS "
                       "ProximoIngresso, (SELECT MAX(K.CodCurriculoPG) FROM CURRICULOPG K WHERE "
                       "K.CodCurso = A.CodCurso AND K.PeriodoLetivoFim IS NULL) AS Curriculo "
                       "FROM ALUNOCURSOPG A JOIN CURSOPG C ON C.CodCurso = A.CodCurso "
                       "JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = C.CodNivelCursoPG "
                       "WHERE N.AmbitoNivelCursoPG = 'S' AND A.DataIngresso IS NOT NULL "
                       "ORDER BY A.CodPessoa, A.NrSeqAlunoCursoPG"));
    for (int r = 0; r < vinculos.size(); ++r) {
        const QVariant curriculo = vinculos.value(r, QStringLiteral("Curriculo"));
        // MAX over no rows yields NULL, so a course without an open curriculum still returns its
        // link, which is passed over here.
        if (curriculo.isNull())
            continue;
        const QDate ingresso = vinculos.date(r, QStringLiteral("DataIngresso"));
        const QDate proximo = vinculos.date(r, QStringLiteral("ProximoIngresso"));
        // MIN finds nothing for the person's last link, which therefore stays open.
        const bool fechado = proximo.isValid();
        // A null that still carries the integer type, bound as the end semester of an open link.
        const QVariant semFim = QVariant(QMetaType::fromType<int>());
        // January to June count as the first semester: an ingress in March 2018 starts at 2018012,
        // one in August 2018 at 2018022.
        db::exec(
            database,
            QStringLiteral("INSERT INTO ALUNOCURRICULOPG (CodPessoa, NrSeqAlunoCursoPG, "
                           "CodCurso, CodCurriculoPG, PeriodoLetivoInicio, DataInicio, "
                           "PeriodoLetivoFim, DataFim) VALUES (:P, :N, :C, :K, :PI, :DI, "
                           ":PF, :DF)"),
            {{QStringLiteral("P"), vinculos.value(r, QStringLiteral("CodPessoa"))},
             {QStringLiteral("N"), vinculos.value(r, QStringLiteral("NrSeqAlunoCursoPG"))},
             {QStringLiteral("C"), vinculos.value(r, QStringLiteral("CodCurso"))},
             {QStringLiteral("K"), curriculo},
             {QStringLiteral("PI"), semestre(ingresso.year(), ingresso.month() < 7 ? 1 : 2)},
             {QStringLiteral("DI"), dt(ingresso)},
             {QStringLiteral("PF"), fechado ? QVariant(semestre(proximo.year() - 1, 2)) : semFim},
             {QStringLiteral("DF"), dt(fechado ? QDate(proximo.year() - 1, 12, 20) : QDate())}});
    }
}

} // namespace schema
