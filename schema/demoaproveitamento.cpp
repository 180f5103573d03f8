// Demonstration performance indexes: the programs' grade values and minimum
// index also for the periods before 2025 (the newer ones are kept), credits
// for the teaching internships of the first demonstration students, and an
// extra activity graded in 2025/1 in their history, so that the index report
// shows lines of all four kinds with values; and the co-tutelles of those
// students with a foreign university, who entered in their course's second
// entry group when they had none.
#include "platform/db/sql.h"
#include "schema/demodata.h"

namespace schema {

// Works in two stages: statements over whole tables first, then a loop over two students. The
// index copies take the rows that start in 2025012 as their source, so those must exist before
// this runs, otherwise nothing is copied. The foreign university is inserted ahead of the loop
// because each co-tutelle refers to its code. Inside the loop the latest course link is looked up
// once and then carried by the history row and the co-tutelle, and a student without a link is
// skipped from there on.
void insertDemoAproveitamento(const QSqlDatabase& c)
{
    // The copied range ends in 2024022, the second period of 2024, so it stops just before the
    // source row starts in 2025012. A unit, index type and grade that already has a row from
    // 2004012 is left out.
    db::exec(c, QStringLiteral(
                    "INSERT INTO INDICEAPROVEITAMENTOPG (CodOrgao, TipoIndiceAproveitamento, "
                    "Conceito, PeriodoLetivoInicio, PeriodoLetivoFim, Valor) SELECT I.CodOrgao, "
                    "I.TipoIndiceAproveitamento, I.Conceito, 2004012, 2024022, I.Valor FROM "
                    "INDICEAPROVEITAMENTOPG I WHERE I.PeriodoLetivoInicio = 2025012 AND NOT "
                    "EXISTS (SELECT 1 FROM INDICEAPROVEITAMENTOPG J WHERE J.CodOrgao = I.CodOrgao "
                    "AND J.TipoIndiceAproveitamento = I.TipoIndiceAproveitamento AND J.Conceito = "
                    "I.Conceito AND J.PeriodoLetivoInicio = 2004012)"));
    // Same range and check as above, without a grade. The minimum is not copied from the newer row
    // but set to 1.5 for each unit and index type.
    db::exec(c, QStringLiteral(
                    "INSERT INTO APROVEITAMENTOMINIMOPG (CodOrgao, TipoIndiceAproveitamento, "
                    "PeriodoLetivoInicio, PeriodoLetivoFim, ValorMinimoAproveitamento) SELECT "
                    "M.CodOrgao, M.TipoIndiceAproveitamento, 2004012, 2024022, 1.5 FROM "
                    "APROVEITAMENTOMINIMOPG M WHERE M.PeriodoLetivoInicio = 2025012 AND NOT EXISTS "
                    "(SELECT 1 FROM APROVEITAMENTOMINIMOPG N WHERE N.CodOrgao = M.CodOrgao AND "
                    "N.TipoIndiceAproveitamento = M.TipoIndiceAproveitamento AND "
                    "N.PeriodoLetivoInicio = 2004012)"));
    db::exec(c, QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, SiglaOrgao, "
                               "NomeConsulta) VALUES (98470, 'Université de Lyon', 'ULYON', "
                               "'UNIVERSITE DE LYON')"));
    // Persons 1221 and 1222 are the first demonstration students.
    for (const int pessoa : {1221, 1222}) {
        const db::Params p{{QStringLiteral("P"), pessoa}};
        // Touches each course link of the student that has no entry group, but only where the
        // link's own course has a group 2; other links stay NULL.
        db::exec(c,
                 QStringLiteral("UPDATE ALUNOCURSOPG SET NrSeqGrupoIngresso = 2 WHERE CodPessoa = "
                                ":P AND NrSeqGrupoIngresso IS NULL AND EXISTS (SELECT 1 FROM "
                                "GRUPOINGRESSOPG G WHERE G.CodCurso = ALUNOCURSOPG.CodCurso AND "
                                "G.NrSeqGrupoIngresso = 2)"),
                 p);
        // Credits already set are kept, since only NULL is replaced.
        db::exec(c,
                 QStringLiteral("UPDATE ESTAGIODOCENCIA SET NrCreditos = 1 WHERE CodPessoa = :P "
                                "AND NrCreditos IS NULL"),
                 p);
        // The highest number is the latest link; without links MAX gives NULL and the student is
        // skipped. The two updates above have run by then.
        const QVariant vinculo = db::selectValue(
            c,
            QStringLiteral("SELECT MAX(NrSeqAlunoCursoPG) FROM ALUNOCURSOPG WHERE CodPessoa = :P"),
            p);
        if (vinculo.isNull())
            continue;
        // The activity row stores the course and not the link number, so the course of that link
        // is needed too.
        const QVariant curso = db::selectValue(
            c,
            QStringLiteral("SELECT CodCurso FROM ALUNOCURSOPG WHERE CodPessoa = :P AND "
                           "NrSeqAlunoCursoPG = :N"),
            {{QStringLiteral("P"), pessoa}, {QStringLiteral("N"), vinculo}});
        // Numbered per person: with no activity COALESCE turns NULL into 0 and the new code is 1,
        // with a highest code of 3 it is 4.
        const int atividade =
            db::selectValue(c,
                            QStringLiteral("SELECT COALESCE(MAX(CodAtividadeExtra), 0) + 1 FROM "
                                           "HISTORICOATIVIDADEEXTRA WHERE CodPessoa = :P"),
                            p)
                .toInt();
        // Counted over all links of the person, not just the latest one, so the number is new for
        // the person as a whole.
        const int historico =
            db::selectValue(c,
                            QStringLiteral("SELECT COALESCE(MAX(NrSeqHistoricoCurso), 0) + 1 FROM "
                                           "HISTORICOCURSOALUNOPG WHERE CodPessoa = :P"),
                            p)
                .toInt();
        // Serves both inserts below, though neither uses all five names: the activity needs P, A
        // and C, the history P, N, H and A.
        const db::Params linha{{QStringLiteral("P"), pessoa},
                               {QStringLiteral("N"), vinculo},
                               {QStringLiteral("A"), atividade},
                               {QStringLiteral("C"), curso},
                               {QStringLiteral("H"), historico}};
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOATIVIDADEEXTRA (CodPessoa, "
                                "CodAtividadeExtra, CodCurso, NomeAtividadeExtra, "
                                "NomeInstituicao, Conceito, NrCreditos, CargaHoraria, "
                                "IndicadorHistorico, PeriodoLetivoValidade) VALUES (:P, :A, :C, "
                                "'Escola de Verão em Métodos Quantitativos', 'Universidade "
                                "Federal do Litoral', 'B', 1, 15, 'S', 2025012)"),
                 linha);
        // Goes in after the activity it refers to by A. The link of origin is the same link N.
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, "
                                "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, CodAtividadeExtra, "
                                "TipoInclusao, IndicadorFechado, NrSeqAlunoCursoPGOrigem) VALUES "
                                "(:P, :N, :H, :A, 'A', 'N', :N)"),
                 linha);
        // Student 1221 gets external advisor 1 and process 23078.12210/24, student 1222 gets
        // advisor 3 and 23078.12220/24.
        db::exec(c,
                 QStringLiteral("INSERT INTO COTUTELA (CodPessoa, NrSeqAlunoCursoPG, "
                                "CodOrgaoInstituicao, OrientadorExterno, NrProcesso) VALUES (:P, "
                                ":N, 98470, :O, :X)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("N"), vinculo},
                  {QStringLiteral("O"), pessoa == 1221 ? 1 : 3},
                  {QStringLiteral("X"), QStringLiteral("23078.%1/24").arg(pessoa * 10)}});
    }
}

} // namespace schema
