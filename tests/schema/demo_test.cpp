#include "platform/db/routines.h"
#include "platform/db/sql.h"
#include "platform/util/product.h"
#include "schema/demodata.h"
#include "tests/support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

class DemoDataTest : public testsupport::DatabaseTest
{
};

TEST_F(DemoDataTest, LoadsACoherentDataSet)
{
    schema::loadDemoData(db, QStringLiteral("demo-senha"));
    auto value = [&](const char* sql) {
        return db::selectValue(db, QString::fromUtf8(sql)).toInt();
    };

    EXPECT_GE(value("SELECT COUNT(*) FROM ADMINI.PESSOA"), 200);
    EXPECT_GE(value("SELECT COUNT(*) FROM ADMINI.SERVIDOR"), 100);
    // Special-period offerings of the logo program with their calendar.
    EXPECT_GE(value("SELECT COUNT(*) FROM HISTORICOTURMA H JOIN ATIVIDADEENSINO AE ON "
                    "AE.CodAtividadeEnsino = H.CodAtividadeEnsino JOIN EVENTOACADEMICO E ON "
                    "E.CodOrgao = AE.CodOrgao AND E.CodPeriodoLetivo = H.PeriodoLetivoValidade "
                    "AND E.CodTipoEvento = 52 WHERE H.IndicadorPeriodoEspecial = 'S' AND "
                    "AE.CodOrgao = 200"),
              2);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ADMINI.grupo_aplicacao WHERE cd_grupo = 1 AND "
                    "cd_aplicacao = 'gerencia'"),
              1);
    // Someone holds two groups of the system; someone's profile expired.
    EXPECT_GE(
        value("SELECT COUNT(*) FROM (SELECT CodPessoa FROM ADMINI.perfil_pessoa GROUP BY CodPessoa "
              "HAVING COUNT(*) > 1) T"),
        1);
    EXPECT_GE(value("SELECT COUNT(*) FROM ADMINI.perfil_pessoa WHERE dt_validade < '2021-01-01'"),
              1);
    // Students of both scopes in several units, every one of them in ALUNO,
    // some with a photo.
    EXPECT_GE(value("SELECT COUNT(DISTINCT C.CodOrgao) FROM ALUNOCURSOPG A JOIN CURSOPG C ON "
                    "C.CodCurso = A.CodCurso"),
              3);
    EXPECT_GE(value("SELECT COUNT(DISTINCT N.AmbitoNivelCursoPG) FROM ALUNOCURSOPG A JOIN "
                    "CURSOPG C ON C.CodCurso = A.CodCurso JOIN NIVELCURSOPG N ON "
                    "N.CodNivelCursoPG = C.CodNivelCursoPG"),
              2);
    EXPECT_EQ(value("SELECT COUNT(*) FROM (SELECT DISTINCT CodPessoa FROM ALUNOCURSOPG) T WHERE "
                    "CodPessoa NOT IN (SELECT CodPessoa FROM ALUNO)"),
              0);
    EXPECT_GE(value("SELECT COUNT(*) FROM ADMINI.PESSOA P JOIN ALUNO A ON A.CodPessoa = "
                    "P.CodPessoa WHERE P.Foto IS NOT NULL"),
              3);
    // Every stricto-sensu link of a course with curricula follows one of
    // them from a registered semester; links left for a later one closed it.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ALUNOCURSOPG A JOIN CURSOPG C ON C.CodCurso = "
                    "A.CodCurso JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = C.CodNivelCursoPG "
                    "WHERE N.AmbitoNivelCursoPG = 'S' AND EXISTS (SELECT 1 FROM CURRICULOPG K "
                    "WHERE K.CodCurso = A.CodCurso) AND NOT EXISTS (SELECT 1 FROM "
                    "ALUNOCURRICULOPG L JOIN CURRICULOPG K ON K.CodCurso = L.CodCurso AND "
                    "K.CodCurriculoPG = L.CodCurriculoPG JOIN PERIODOLETIVO P ON "
                    "P.CodPeriodoLetivo = L.PeriodoLetivoInicio WHERE L.CodPessoa = A.CodPessoa "
                    "AND L.NrSeqAlunoCursoPG = A.NrSeqAlunoCursoPG AND L.CodCurso = A.CodCurso)"),
              0);
    EXPECT_GE(value("SELECT COUNT(*) FROM ALUNOCURRICULOPG L JOIN PERIODOLETIVO P ON "
                    "P.CodPeriodoLetivo = L.PeriodoLetivoFim WHERE L.DataFim IS NOT NULL"),
              1);
    // The card sheets' cases: a long name with its registration number, an empty photo.
    EXPECT_GE(value("SELECT COUNT(*) FROM ALUNOPG A JOIN ADMINI.PESSOA P ON P.CodPessoa = "
                    "A.CodPessoa WHERE A.MatriculaAluno IS NOT NULL AND LENGTH(P.NomePessoa) > 35"),
              1);
    EXPECT_GE(value("SELECT COUNT(*) FROM ALUNOPG A JOIN ADMINI.PESSOA P ON P.CodPessoa = "
                    "A.CodPessoa WHERE LENGTH(P.Foto) = 0"),
              1);
    EXPECT_GE(value("SELECT COUNT(*) FROM ADMINI.escopo_usuario WHERE EscopoOrgao = 'H'"), 1);
    EXPECT_GE(value("SELECT COUNT(*) FROM ADMINI.escopo_usuario WHERE EscopoOrgao = 'E'"), 1);
    EXPECT_GE(value(qPrintable(
                  QStringLiteral("SELECT COUNT(*) FROM MEMBROCOMISSAO WHERE CodComissao = %1")
                      .arg(util::kChamberCommission))),
              2);

    // Every activity has its DISCIPLINA row and, unless it ended, exactly one
    // open version; its row mirrors the latest version; some are seminars or
    // topics and one has ended; every prerequisite group belongs to a set.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ATIVIDADEENSINO A WHERE NOT EXISTS (SELECT 1 FROM "
                    "DISCIPLINA D WHERE D.CodAtividadeEnsino = A.CodAtividadeEnsino)"),
              0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ATIVIDADEENSINO A WHERE (SELECT COUNT(*) FROM "
                    "DISCIPLINATEMPORAL V WHERE V.CodAtividadeEnsino = A.CodAtividadeEnsino AND "
                    "V.PeriodoLetivoFim IS NULL) <> CASE WHEN A.PeriodoLetivoFim IS NULL THEN 1 "
                    "ELSE 0 END"),
              0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ATIVIDADEENSINO A WHERE A.PeriodoLetivoInicio <> "
                    "(SELECT MAX(V.PeriodoLetivoInicio) FROM DISCIPLINATEMPORAL V WHERE "
                    "V.CodAtividadeEnsino = A.CodAtividadeEnsino)"),
              0);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT CodTipoAtivEnsino) FROM ATIVIDADEENSINO"), 3);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ATIVIDADEENSINO WHERE PeriodoLetivoFim IS NOT NULL"), 1);
    EXPECT_GE(value("SELECT COUNT(*) FROM CONTEUDOPROGRAMATICO"),
              value("SELECT COUNT(*) FROM ATIVIDADEENSINO"));
    EXPECT_GE(value("SELECT COUNT(*) FROM GRUPOPREREQPG"), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM GRUPOPREREQPG G WHERE NOT EXISTS (SELECT 1 FROM "
                    "PREREQPG P WHERE P.CodAtividadeEnsino = G.CodAtividadeEnsino AND "
                    "P.PeriodoLetivoInicio = G.PeriodoLetivoInicio)"),
              0);

    // Advisings name a current credentialing of their course's unit, valid
    // on their start; an external advisor and a scope-7 one only co-advise.
    EXPECT_GE(value("SELECT COUNT(*) FROM ORIENTACAOPG"), 3);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ORIENTACAOPG O JOIN ALUNOCURSOPG A ON A.CodPessoa = "
                    "O.CodPessoa AND A.NrSeqAlunoCursoPG = O.NrSeqAlunoCursoPG JOIN CURSOPG C ON "
                    "C.CodCurso = A.CodCurso WHERE NOT EXISTS (SELECT 1 FROM v_CREDENCIAMENTO V "
                    "WHERE V.CodSolCredenciamento = O.CodSolCredenciamento AND V.CodOrgao = "
                    "C.CodOrgao AND V.EscopoCredenciamento >= 4 AND V.DataInicio <= O.DataInicio "
                    "AND (V.DataFim IS NULL OR V.DataFim >= O.DataInicio))"),
              0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ORIENTACAOPG O JOIN v_CREDENCIAMENTO V ON "
                    "V.CodSolCredenciamento = O.CodSolCredenciamento WHERE "
                    "(V.CodExaminadorExterno IS NOT NULL OR V.EscopoCredenciamento = 7) AND "
                    "O.CodTipoOrientacao <> 2"),
              0);

    // Enrolments of several students, each of a course link with its history
    // row numbered over the person (a student without a course link has
    // none); academic activities, external credits and an office test.
    EXPECT_GE(value("SELECT COUNT(DISTINCT CodPessoa) FROM HISTORICOMATRICULATURMAPG"), 5);
    EXPECT_GE(value("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG WHERE "
                    "NrSeqAlunoDisciplinaPG IS NOT NULL"),
              1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG M WHERE "
                    "M.NrSeqAlunoCursoPG IS NOT NULL AND NOT EXISTS (SELECT 1 "
                    "FROM HISTORICOCURSOALUNOPG H WHERE H.CodPessoa = M.CodPessoa AND "
                    "H.CodAtividadeEnsino = M.CodAtividadeEnsino AND H.PeriodoLetivoValidade = "
                    "M.PeriodoLetivoValidade AND H.CodTurma = M.CodTurma)"),
              0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM TIPORELACAO WHERE TipoRelacao BETWEEN 1 AND 10 AND "
                    "IndicadorOcupaVaga IS NOT NULL"),
              10);
    // Students without a course link: a special, a post-doctoral and a
    // sandwich one, whose classes hang on their enrolment rows and whose
    // supervisors are credentialed in the enrolment's unit.
    EXPECT_EQ(value("SELECT COUNT(DISTINCT CodTipoVinculo) FROM ALUNODISCIPLINAPG WHERE "
                    "CodTipoVinculo IN ('1', '4', '5')"),
              3);
    EXPECT_GE(value("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG M JOIN ALUNODISCIPLINAPG A "
                    "ON A.CodPessoa = M.CodPessoa AND A.NrSeqAlunoDisciplinaPG = "
                    "M.NrSeqAlunoDisciplinaPG WHERE M.NrSeqAlunoCursoPG IS NULL"),
              3);
    EXPECT_EQ(value("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG WHERE NrSeqAlunoCursoPG IS "
                    "NULL AND NrSeqAlunoDisciplinaPG IS NULL"),
              0);
    EXPECT_GE(value("SELECT COUNT(*) FROM ORIENTACAOALUNODISCIPLINAPG"), 2);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ORIENTACAOALUNODISCIPLINAPG O JOIN ALUNODISCIPLINAPG A "
                    "ON A.CodPessoa = O.CodPessoa AND A.NrSeqAlunoDisciplinaPG = "
                    "O.NrSeqAlunoDisciplinaPG WHERE A.CodTipoVinculo NOT IN ('4', '5') OR NOT "
                    "EXISTS (SELECT 1 FROM v_CREDENCIAMENTO V WHERE V.CodSolCredenciamento = "
                    "O.CodSolCredenciamento AND V.CodOrgao = A.CodOrgao)"),
              0);
    EXPECT_GE(value("SELECT COUNT(*) FROM HISTORIATIVIDACADEMICA"), 1);
    // Every offering belongs to a class; a closed and a cancelled offering,
    // slots in rooms, enrolments of several kinds in one class code.
    EXPECT_EQ(value("SELECT COUNT(*) FROM HISTORICOTURMA H WHERE NOT EXISTS (SELECT 1 FROM "
                    "TURMA T WHERE T.CodAtividadeEnsino = H.CodAtividadeEnsino AND T.CodTurma = "
                    "H.CodTurma AND T.NrSeqTurma = H.NrSeqTurma)"),
              0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM DIASEMANA"), 7);
    EXPECT_GE(value("SELECT COUNT(*) FROM HISTORICOTURMA WHERE IndicadorFechamentoTurma = 'S'"), 1);
    EXPECT_GE(value("SELECT COUNT(*) FROM HISTORICOTURMA WHERE IndicadorCancelamento = 'S'"), 1);
    EXPECT_GE(value("SELECT COUNT(*) FROM HORARIOTURMA H JOIN ADMINI.ESPACOFISICO E ON "
                    "E.CodEspacoFisico = H.CodEspacoFisico"),
              3);
    EXPECT_GE(value("SELECT COUNT(DISTINCT TipoRelacao) FROM HISTORICOMATRICULATURMAPG WHERE "
                    "CodTurma = 'B'"),
              3);
    // An offering showing an earlier period's open-ended slots; teachers of
    // both bonds, each credentialed at their start; an external speaker.
    EXPECT_GE(value("SELECT COUNT(*) FROM HISTORICOTURMA O JOIN HORARIOTURMA H ON "
                    "H.CodAtividadeEnsino = O.CodAtividadeEnsino AND H.CodTurma = O.CodTurma "
                    "AND H.NrSeqTurma = O.NrSeqTurma AND H.PeriodoLetivoInicio < "
                    "O.PeriodoLetivoValidade AND H.PeriodoLetivoFim IS NULL"),
              1);
    EXPECT_GE(value("SELECT COUNT(*) FROM DOCENTETURMA WHERE MatriculaServidor IS NOT NULL"), 1);
    EXPECT_GE(value("SELECT COUNT(*) FROM DOCENTETURMA WHERE NrSeqColaborador IS NOT NULL"), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM DOCENTETURMA D WHERE NOT EXISTS (SELECT 1 FROM "
                    "v_CREDENCIAMENTO C WHERE C.CodPessoa = D.CodPessoa AND C.DataInicio <= "
                    "D.DataInicio AND (C.DataFim IS NULL OR C.DataFim >= D.DataInicio))"),
              0);
    EXPECT_GE(value("SELECT COUNT(*) FROM PALESTRANTETURMA WHERE CodPalestranteExterno IS NOT "
                    "NULL"),
              1);
    EXPECT_GE(value("SELECT COUNT(*) FROM HISTORICOATIVIDADEEXTRA"), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM DIAPROVAPROFICIENCIA"), 1);
    // Special, post-doctoral and sandwich students, each in ALUNO; the sandwich
    // ones from the external institutions.
    EXPECT_EQ(value("SELECT COUNT(DISTINCT CodTipoVinculo) FROM ALUNODISCIPLINAPG"), 3);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ALUNODISCIPLINAPG D WHERE NOT EXISTS (SELECT 1 FROM "
                    "ALUNO A WHERE A.CodPessoa = D.CodPessoa)"),
              0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ALUNODISCIPLINAPG D JOIN ADMINI.ORGAOEXTERNO E ON "
                    "E.CodOrgao = D.InstituicaoOrigem WHERE D.CodTipoVinculo = '5'"),
              value("SELECT COUNT(*) FROM ALUNODISCIPLINAPG WHERE CodTipoVinculo = '5'"));
    EXPECT_EQ(value("SELECT COUNT(*) FROM ADMINI.ORGAOEXTERNO WHERE CodOrgao IN (9001, 9002)"), 2);
    // Thesis students enrolled period after period, some homologated, one
    // withdrawal, and a project committee with a person of the university
    // and an external examiner.
    EXPECT_GE(value("SELECT COUNT(DISTINCT CodPessoa) FROM HISTORICOPROJETOALUNOPG"), 4);
    EXPECT_GE(value("SELECT COUNT(*) FROM PROJETOALUNOPG WHERE DataHomologacao IS NOT NULL"), 1);
    EXPECT_GE(value("SELECT MAX(N) FROM (SELECT COUNT(*) AS N FROM HISTORICOPROJETOALUNOPG "
                    "GROUP BY CodPessoa) X"),
              3);
    EXPECT_GE(value("SELECT COUNT(*) FROM HISTORICOPROJETOALUNOPG WHERE "
                    "IndicadorExclusaoMatriculado = 'S'"),
              1);
    for (const char* coluna : {"CodPessoaExaminadorQorva", "CodExaminadorExterno"})
        EXPECT_GE(value(QStringLiteral("SELECT COUNT(*) FROM HISTORICOPROJETOALUNOPG H JOIN "
                                       "EXAMINADORBANCACURSOPG E ON E.CodPessoa = H.CodPessoa AND "
                                       "E.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG AND "
                                       "E.NrSeqAcompanhaAtividade = H.NrSeqAcompanhaAtividade AND "
                                       "E.NrSeqBancaCursoPG = H.NrSeqBancaCursoPG JOIN "
                                       "BANCACURSOPG B ON B.CodPessoa = E.CodPessoa AND "
                                       "B.NrSeqAlunoCursoPG = E.NrSeqAlunoCursoPG AND "
                                       "B.NrSeqAcompanhaAtividade = E.NrSeqAcompanhaAtividade AND "
                                       "B.NrSeqBancaCursoPG = E.NrSeqBancaCursoPG AND B.TipoBanca "
                                       "= 'P' WHERE E.%1 IS NOT NULL")
                            .arg(QLatin1String(coluna))
                            .toUtf8()
                            .constData()),
                  1)
            << coluna;

    // The tree is several levels deep under the whole university.
    const db::RowSet tree = db::callRoutine(db, QStringLiteral("pr_orgaos_descendentes"), {1});
    EXPECT_EQ(tree.integer(0, QStringLiteral("Código")), 1);
    EXPECT_GT(tree.size(), 20);
    EXPECT_GE(db::callRoutine(db, QStringLiteral("pr_orgaos_ancestrais"), {2021}).size(), 5);

    const db::RowSet ok = db::callRoutine(
        db, QStringLiteral("pr_valida_senha_pessoa"),
        {schema::kDemoAdminCode, QStringLiteral("demo-senha"), QStringLiteral("N")});
    EXPECT_EQ(ok.integer(0, QStringLiteral("status")), 1);
}

// The registration codes the program compares against mean what their kind
// says: situation, ambit and, for the extension, the name.
TEST_F(DemoDataTest, RegistrationKindsMatchTheirFixedCodes)
{
    schema::loadDemoData(db, QStringLiteral("demo-senha"));
    const struct
    {
        int codigo;
        const char* situacao; // "" for no change
        const char* ambito;
    } casos[] = {
        {2, "DESLIGADO", ""},   {5, "DESLIGADO", ""},   {6, "AFASTADO", ""},
        {8, "AFASTADO", ""},    {9, "", "S"},           {10, "DESLIGADO", ""},
        {15, "", "S"},          {16, "", "S"},          {17, "", "S"},
        {18, "", ""},           {20, "AFASTADO", "S"},  {22, "", "S"},
        {24, "", ""},           {25, "DESLIGADO", ""},  {26, "", "S"},
        {27, "DESLIGADO", "L"}, {30, "DESLIGADO", "L"}, {31, "", ""},
        {32, "", ""},           {33, "", ""},           {34, "", "S"},
        {36, "AFASTADO", "S"},  {37, "", "S"},          {40, "DESLIGADO", ""},
    };
    for (const auto& c : casos) {
        const db::RowSet tipo =
            db::select(db,
                       QStringLiteral("SELECT SitAluDecorrenteRegistro, AmbitoNivelCursoPG FROM "
                                      "TIPOREGISTROALUNO WHERE CodRegistroAluno = :C"),
                       {{QStringLiteral("C"), c.codigo}});
        ASSERT_EQ(tipo.size(), 1) << c.codigo;
        EXPECT_EQ(tipo.text(0, QStringLiteral("SitAluDecorrenteRegistro")),
                  QString::fromUtf8(c.situacao))
            << c.codigo;
        EXPECT_EQ(tipo.text(0, QStringLiteral("AmbitoNivelCursoPG")), QString::fromUtf8(c.ambito))
            << c.codigo;
    }
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT NomeRegistroAluno FROM "
                                                 "TIPOREGISTROALUNO WHERE CodRegistroAluno = 32"))
                  .toString(),
              QStringLiteral("Prorrogação do tempo de curso"));
    // The lato classes' students who left did so by a withdrawal.
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT COUNT(*) FROM REGISTROALUNOPG WHERE "
                                                 "CodRegistroAluno = 5"))
                  .toInt(),
              2);
}

} // namespace

namespace {

// The requirement types agree with the course window: languages belong to
// type 2, and no course or level holds a type its level's picker hides
// (3 from levels 2 and 3, 4 from level 1).
TEST_F(DemoDataTest, RequirementTypesFitTheCourseWindow)
{
    schema::loadDemoData(db, QStringLiteral("demo-senha"));
    const struct
    {
        const char* caso;
        const char* sql;
        bool algum; // at least one row; otherwise none
    } casos[] = {
        {"type 2 is the language proficiency",
         "SELECT COUNT(*) FROM TIPOREQUISITOTITULO WHERE CodRequisitoTitulo = 2 AND "
         "DenominacaoTipoRequisitoTitulo LIKE 'Profici%'",
         true},
        {"courses with languages", "SELECT COUNT(*) FROM REQUISITOCURSOIDIOMA", true},
        {"languages under another type",
         "SELECT COUNT(*) FROM REQUISITOCURSOIDIOMA WHERE CodRequisitoTitulo <> 2", false},
        {"a course's type its level hides",
         "SELECT COUNT(*) FROM REQUISITOCURSO R JOIN CURSOPG C ON C.CodCurso = R.CodCurso WHERE "
         "(C.CodNivelCursoPG IN (2, 3) AND R.CodRequisitoTitulo = 3) OR (C.CodNivelCursoPG = 1 "
         "AND R.CodRequisitoTitulo = 4)",
         false},
        {"a level's type its picker hides",
         "SELECT COUNT(*) FROM REQUISITONIVELCURSOPG WHERE (CodNivelCursoPG IN (2, 3) AND "
         "CodRequisitoTitulo = 3) OR (CodNivelCursoPG = 1 AND CodRequisitoTitulo = 4)",
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int linhas = db::selectValue(db, QString::fromUtf8(c.sql)).toInt();
        if (c.algum)
            EXPECT_GT(linhas, 0);
        else
            EXPECT_EQ(linhas, 0);
    }
}

} // namespace
