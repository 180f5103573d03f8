// Demonstration thesis enrolments: more students of the first thesis course
// with projects, some homologated, enrolled period after period (one
// enrolment withdrawn), and a project committee of the newest period with a
// person of the university and an external examiner.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

using demo::u8;

namespace {

// Bound as :D wherever this function records an update or enrolment time, so those rows share one
// fixed stamp instead of the clock of the run.
const QDateTime kCarimboTese(QDate(2026, 3, 3), QTime(10, 15));

// Picked with i % 4. The student query stops at four rows, so no title repeats; a change in the
// number of titles has to be carried into that modulus.
const char* const kTitulos[] = {"Transporte de sedimentos em reservatórios de pequeno porte",
                                "Previsão de vazões com redes neurais em bacias urbanas",
                                "Qualidade da água em lagoas costeiras do litoral norte",
                                "Ondas de cheia em canais com vegetação"};

} // namespace

// Builds on data already loaded: the course, the kind of period and the newest period all come
// from existing enrolments. Each student then gets an activity, a course history row, a project
// and a run of enrolments, in that order. The withdrawal and the committee link are updates to
// those enrolments, so they have to come after them.
void insertDemoTese(const QSqlDatabase& c)
{
    // The course of the first enrolled thesis and the kind of its periods.
    const db::RowSet base = db::select(
        c, QStringLiteral("SELECT A.CodCurso, P.SiglaPeriodo, (SELECT MAX(PeriodoLetivoValidade) "
                          "FROM HISTORICOPROJETOALUNOPG) AS Ultimo FROM HISTORICOPROJETOALUNOPG H "
                          "JOIN ALUNOCURSOPG A ON A.CodPessoa = H.CodPessoa AND "
                          "A.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG JOIN PERIODOLETIVO P ON "
                          "P.CodPeriodoLetivo = H.PeriodoLetivoValidade ORDER BY H.CodPessoa, "
                          "H.NrSeqHistoricoProjeto LIMIT 1"));
    // With no enrolment to copy from there is no course and no kind of period, so nothing is
    // written.
    if (base.isEmpty())
        return;
    // The ordering takes the lowest person code and then the lowest enrolment number, so the
    // course and the kind of period come from the same row.
    const QVariant curso = base.value(0, 0);
    const QVariant sigla = base.value(0, 1);
    // The subquery is not tied to H, so this is the newest period of the whole table and not of
    // the chosen student. It is read before the loop, so enrolments added below cannot move it.
    const QVariant ultimo = base.value(0, 2);
    // Students of the course without activities on the link.
    const db::RowSet alunos = db::select(
        c,
        QStringLiteral("SELECT A.CodPessoa, A.NrSeqAlunoCursoPG, A.DataIngresso FROM ALUNOCURSOPG "
                       "A WHERE A.CodCurso = :C AND A.DataIngresso IS NOT NULL AND NOT EXISTS "
                       "(SELECT 1 FROM ACOMPANHAATIVIDADEENSINOPG K WHERE K.CodPessoa = "
                       "A.CodPessoa AND K.NrSeqAlunoCursoPG = A.NrSeqAlunoCursoPG) ORDER BY "
                       "A.CodPessoa LIMIT 4"),
        {{QStringLiteral("C"), curso}});
    // The position decides the variant. With four students, 0 and 2 are homologated, 0 also
    // withdraws once, 1 gets the committee and 3 stops a period early. With fewer students the
    // last one may combine roles.
    for (int i = 0; i < alunos.size(); ++i) {
        const qlonglong pessoa = alunos.value(i, 0).toLongLong();
        const qlonglong vinculo = alunos.value(i, 1).toLongLong();
        const QDate ingresso = alunos.value(i, 2).toDate();
        // Number 1 can be fixed because the query admits just the links that have no activity yet.
        // Each statement that needs more values works on its own copy of this map.
        const db::Params chave{{QStringLiteral("P"), pessoa},
                               {QStringLiteral("N"), vinculo},
                               {QStringLiteral("A"), 1}};
        db::Params p = chave;
        p.insert(QStringLiteral("T"), u8(kTitulos[i % 4]));
        p.insert(QStringLiteral("I"), ingresso);
        db::exec(c,
                 QStringLiteral("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, "
                                "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, DataInicio, Titulo) "
                                "VALUES (:P, :N, :A, :I, :T)"),
                 p);
        // The next number is taken over all links of the person, not just this one. MAX without
        // GROUP BY yields one row even when nothing matches, so a person without history still
        // gets an insert, with number 1; a highest number of 5 gives 6.
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqHistoricoCurso, NrSeqAcompanhaAtividade, UsuarioUltimaAtu, "
                                "DataUltimaAtu, TipoInclusao, IndicadorFechado, "
                                "NrSeqAlunoCursoPGOrigem) SELECT :P, :N, "
                                "COALESCE(MAX(NrSeqHistoricoCurso), 0) + 1, :A, :U, :D, 'A', "
                                "'N', :N FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = :P"),
                 [&] {
                     db::Params h = chave;
                     h.insert(QStringLiteral("U"), kDemoAdminCode);
                     h.insert(QStringLiteral("D"), kCarimboTese);
                     return h;
                 }());
        // Every other project homologated two years after the ingress.
        const QDate homologacao = i % 2 == 0 ? ingresso.addYears(2) : QDate();
        // Starting again from the key drops the title and start date that the activity insert
        // needed.
        p = chave;
        // For odd positions the date is invalid and a null of date type is bound, which leaves
        // DataHomologacao NULL. An ingress on 2021-03-01 at an even position gives 2023-03-01.
        p.insert(QStringLiteral("H"), homologacao.isValid()
                                          ? QVariant(homologacao)
                                          : QVariant(QMetaType::fromType<QDate>()));
        db::exec(c,
                 QStringLiteral("INSERT INTO PROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqAcompanhaAtividade, CodEtapaProjetoAlunoPG, "
                                "DataHomologacao) VALUES (:P, :N, :A, 2, :H)"),
                 p);
        // Enrolled in each period from the ingress on, up to the homologation
        // and short of the newest period for the last student.
        const db::RowSet periodos = db::select(
            c,
            QStringLiteral("SELECT CodPeriodoLetivo FROM PERIODOLETIVO WHERE SiglaPeriodo = :S "
                           "AND AnoPeriodo >= :De AND AnoPeriodo <= :Ate AND CodPeriodoLetivo "
                           "<= :U ORDER BY CodPeriodoLetivo"),
            {{QStringLiteral("S"), sigla},
             {QStringLiteral("De"), ingresso.year()},
             {QStringLiteral("Ate"), homologacao.isValid() ? homologacao.year() : 9999},
             {QStringLiteral("U"), ultimo}});
        // The window works on whole years: ingress in 2021 and homologation in 2023 take the
        // periods of 2021 to 2023, and 9999 leaves the end open. The last student loses the final
        // period of his own window, which is the newest one only if he has no earlier
        // homologation. An empty window can make n -1, which the loop and both conditions below
        // treat as no enrolments.
        const int n = periodos.size() - (i == alunos.size() - 1 ? 1 : 0);
        for (int k = 0; k < n; ++k) {
            db::Params m = chave;
            // Numbers follow the period order from 1, so 1 is the first period and n the latest.
            // Both updates below find their row by this rule.
            m.insert(QStringLiteral("H"), k + 1);
            m.insert(QStringLiteral("Per"), periodos.value(k, 0));
            m.insert(QStringLiteral("U"), kDemoAdminCode);
            m.insert(QStringLiteral("D"), kCarimboTese);
            db::exec(c,
                     QStringLiteral("INSERT INTO HISTORICOPROJETOALUNOPG (CodPessoa, "
                                    "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                                    "NrSeqHistoricoProjeto, PeriodoLetivoValidade, "
                                    "IndicadorExclusaoMatriculado, UsuarioResponsavelMatricula, "
                                    "DataHoraMatricula) VALUES (:P, :N, :A, :H, :Per, 'N', :U, "
                                    ":D)"),
                     m);
        }
        // The first student withdrew from his first period.
        if (i == 0 && n > 1)
            db::exec(c,
                     QStringLiteral("UPDATE HISTORICOPROJETOALUNOPG SET "
                                    "IndicadorExclusaoMatriculado = 'S', MotivoExclusaoMatricula "
                                    "= :M, UsuarioExclusaoMatricula = :U, DataExclusaoMatricula = "
                                    "'2025-04-10' WHERE CodPessoa = :P AND NrSeqAlunoCursoPG = :N "
                                    "AND NrSeqAcompanhaAtividade = :A AND NrSeqHistoricoProjeto = "
                                    "1"),
                     [&] {
                         // The condition n > 1 leaves at least one enrolment standing after the
                         // withdrawal. The fixed number 1 in the statement is the row written with
                         // k = 0.
                         db::Params w = chave;
                         w.insert(QStringLiteral("M"), u8("Afastamento para tratamento de saúde"));
                         w.insert(QStringLiteral("U"), kDemoAdminCode);
                         return w;
                     }());
        // The second student's latest enrolment has its project committee.
        if (i == 1 && n > 0) {
            // The committee gets number 1 under the activity created in this same pass. The link
            // from the enrolment and the examiner rows repeat that 1, so they must change
            // together.
            db::Params b = chave;
            b.insert(QStringLiteral("U"), kDemoAdminCode);
            b.insert(QStringLiteral("D"), kCarimboTese);
            b.insert(QStringLiteral("R"), u8("Projeto aprovado com sugestões de revisão do "
                                             "cronograma de campo."));
            db::exec(c,
                     QStringLiteral("INSERT INTO BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                    "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, TipoBanca, "
                                    "DataDefesa, UsuarioUltimaAtualizacao, "
                                    "DataUltimaAtualizacao, ParecerBanca) VALUES (:P, :N, :A, 1, "
                                    "'P', '2025-05-14 14:00:00.000', :U, :D, :R)"),
                     b);
            db::Params l = chave;
            // n is also the number of the latest enrolment: with six periods, row 6 receives the
            // committee.
            l.insert(QStringLiteral("H"), n);
            db::exec(c,
                     QStringLiteral("UPDATE HISTORICOPROJETOALUNOPG SET NrSeqBancaCursoPG = 1 "
                                    "WHERE CodPessoa = :P AND NrSeqAlunoCursoPG = :N AND "
                                    "NrSeqAcompanhaAtividade = :A AND NrSeqHistoricoProjeto = :H"),
                     l);
            // MIN over an empty table gives NULL, which the loop below takes as no such examiner;
            // the same holds for the external one.
            const QVariant professor = db::selectValue(
                c, QStringLiteral("SELECT MIN(CodPessoa) FROM SOLICITACAOCREDENCIAMENTO"));
            const QVariant externo = db::selectValue(
                c, QStringLiteral("SELECT MIN(CodPessoaExterna) FROM PESSOAEXTERNAENSINO"));
            int nr = 0;
            // Each pair joins a code to the column that must hold it. The first element names
            // std::pair so that the list has a type to deduce, and the second can then be bare
            // braces.
            for (const auto& [coluna, codigo] :
                 {std::pair{QStringLiteral("CodPessoaExaminadorQorva"), professor},
                  {QStringLiteral("CodExaminadorExterno"), externo}}) {
                if (codigo.isNull())
                    continue;
                db::Params e = chave;
                // Counted after the null check, so numbers have no gaps: without a professor, the
                // external examiner becomes number 1.
                e.insert(QStringLiteral("E"), ++nr);
                e.insert(QStringLiteral("X"), codigo);
                e.insert(QStringLiteral("U"), kDemoAdminCode);
                e.insert(QStringLiteral("D"), kCarimboTese);
                // A placeholder can stand for a value but not for a column name, so the column is
                // joined into the text. It comes from the two literals above, never from data.
                db::exec(c,
                         QStringLiteral("INSERT INTO EXAMINADORBANCACURSOPG (CodPessoa, "
                                        "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                                        "NrSeqBancaCursoPG, NrSeqExaminadorBancaCursoPG, ") +
                             coluna +
                             QStringLiteral(", UsuarioUltimaAtualizacao, DataUltimaAtualizacao) "
                                            "VALUES (:P, :N, :A, 1, :E, :X, :U, :D)"),
                         e);
            }
        }
    }
}

} // namespace schema
