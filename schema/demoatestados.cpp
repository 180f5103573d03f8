// Demonstration data of the attestations: the bond kinds' names, students of
// Matemática's courses enrolled in 2026/2 by each proof (a class, a
// registration 21, a thesis row), a female one with a concentration area;
// a non-degree, a post-doctoral and a sandwich student of the program with
// their classes and grades, and a Física student in Matemática's classes.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QDate>

namespace schema {

using demo::u8;

void insertDemoAtestados(const QSqlDatabase& c)
{
    db::exec(c, u8("INSERT INTO TIPOVINCULO (CodTipoVinculo, DenominacaoTipoVinculo) VALUES ('1', "
                   "'Aluno Especial'), ('4', 'Pós-Doutorado'), ('5', 'Aluno Sanduíche')"));
    // Matemática (unit 200) with its courses 1 and 2 and Física's course 3.
    if (db::select(c, u8("SELECT CodCurso FROM CURSOPG WHERE CodCurso IN (1, 2, 3)")).size() < 3 ||
        db::selectValue(c, u8("SELECT COUNT(*) FROM PERIODOLETIVO WHERE CodPeriodoLetivo IN "
                              "(2026012, 2026022)"))
                .toInt() < 2)
        return;
    if (db::selectValue(c, u8("SELECT COUNT(*) FROM TIPOREGISTROALUNO WHERE CodRegistroAluno = 21"))
            .toInt() == 0)
        db::exec(c, u8("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
                       "SitAluDecorrenteRegistro) VALUES (21, 'Matrícula no Período', 'ATIVO')"));
    const struct
    {
        int pessoa;
        const char* nome;
        const char* sexo;
        qlonglong cpf;
    } pessoas[] = {{7720, "Mariana Teixeira Lopes", "F", 77200001},
                   {7721, "Rafael Antunes Vidal", "M", 77210002},
                   {7722, "Sofia Carvalho Reis", "F", 77220003},
                   {7723, "Tiago Mendes Farias", "M", 77230004},
                   {7724, "Úrsula Batista Leal", "F", 77240005},
                   {7725, "Vítor Campos Nunes", "M", 77250006},
                   {7726, "Yara Domingues Pinto", "F", 77260007}};
    for (const auto& p : pessoas) {
        db::exec(c,
                 u8("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, CPF, Sexo, Nacionalidade) "
                    "VALUES (:P, :N, :CPF, :S, 'B')"),
                 {{u8("P"), p.pessoa},
                  {u8("N"), u8(p.nome)},
                  {u8("CPF"), p.cpf},
                  {u8("S"), QLatin1String(p.sexo)}});
        db::exec(c, u8("INSERT INTO ALUNO (CodPessoa) VALUES (:P)"), {{u8("P"), p.pessoa}});
    }
    // Course students: Mariana (area 1) by classes of Matemática and Física,
    // Rafael by a registration 21, Sofia by a thesis row, Yara of Física.
    db::exec(c,
             u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
                "CodTipoAluno, CodAreaConcentracao) VALUES (7720, 1, 2, '2025-03-02', 1, 1), "
                "(7721, 1, 1, '2025-08-03', 1, NULL), (7722, 1, 2, '2024-03-04', 1, NULL), "
                "(7726, 1, 3, '2025-03-02', 1, NULL)"));
    // Each link follows its course's latest curriculum from its first semester.
    for (const auto& [pessoa, curso, inicio] :
         {std::tuple{7720, 2, 2025012}, std::tuple{7721, 1, 2025022}, std::tuple{7722, 2, 2024012},
          std::tuple{7726, 3, 2025012}})
        db::exec(c,
                 u8("INSERT INTO ALUNOCURRICULOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                    "CodCurriculoPG, PeriodoLetivoInicio) SELECT :P, 1, K.CodCurso, "
                    "MAX(K.CodCurriculoPG), :I FROM CURRICULOPG K WHERE K.CodCurso = :C GROUP BY "
                    "K.CodCurso"),
                 {{u8("P"), pessoa}, {u8("C"), curso}, {u8("I"), inicio}});
    db::exec(c,
             u8("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
                "CodRegistroAluno, DataInicio, CodPeriodoLetivo) VALUES (7721, 1, 1, 21, "
                "'2026-08-03', 2026022)"));
    db::exec(c, u8("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, "
                   "NrSeqAcompanhaAtividade, Titulo) VALUES (7722, 1, 1, 'Operadores de "
                   "Fredholm em espaços de Banach')"));
    db::exec(c, u8("INSERT INTO HISTORICOPROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                   "NrSeqAcompanhaAtividade, NrSeqHistoricoProjeto, PeriodoLetivoValidade, "
                   "IndicadorExclusaoMatriculado) VALUES (7722, 1, 1, 1, 2026022, 'N')"));
    // Bonds without a course: non-degree, post-doctoral, sandwich.
    db::exec(c, u8("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, "
                   "CodTipoVinculo, DataInicio, DataFim, PeriodoLetivoInicio, CodOrgao) VALUES "
                   "(7723, 1, '1', '2026-03-02', '2027-02-28', 2026012, 200), (7724, 1, '4', "
                   "'2026-03-02', '2027-02-28', 2026012, 200), (7725, 1, '5', '2026-08-03', "
                   "'2027-01-31', 2026022, 200)"));
    // The sandwich student comes from an external institution.
    db::exec(c, u8("UPDATE ALUNODISCIPLINAPG SET InstituicaoOrigem = (SELECT MIN(CodOrgao) FROM "
                   "ADMINI.ORGAOEXTERNO) WHERE CodPessoa = 7725"));
    // Class enrolments; a grade where the class is over.
    db::exec(c, u8("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, PeriodoLetivoValidade, "
                   "CodAtividadeEnsino, CodTurma, NrSeqTurma, NrSeqAlunoCursoPG, "
                   "NrSeqAlunoDisciplinaPG, TipoRelacao, Conceito) VALUES "
                   "(7720, 2026022, 9011, 'A', 1, 1, NULL, 6, NULL), "
                   "(7720, 2026022, 9021, 'A', 1, 1, NULL, 6, NULL), "
                   "(7723, 2026012, 9011, 'A', 1, NULL, 1, 2, 'A'), "
                   "(7723, 2026012, 9015, 'A', 1, NULL, 1, 2, 'B'), "
                   "(7723, 2026022, 9012, 'A', 1, NULL, 1, 6, NULL), "
                   "(7725, 2026022, 9013, 'A', 1, NULL, 1, 6, NULL), "
                   "(7726, 2026012, 9011, 'A', 1, 1, NULL, 2, 'B'), "
                   "(7726, 2026022, 9012, 'A', 1, 1, NULL, 6, NULL)"));
    // The course links' classes in their course histories.
    db::exec(c, u8("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                   "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                   "NrSeqTurma, UsuarioUltimaAtu, TipoInclusao, IndicadorFechado) VALUES "
                   "(7720, 1, 1, 2026022, 9011, 'A', 1, 1001, 'A', 'N'), "
                   "(7720, 1, 2, 2026022, 9021, 'A', 1, 1001, 'A', 'N'), "
                   "(7726, 1, 1, 2026012, 9011, 'A', 1, 1001, 'A', 'S'), "
                   "(7726, 1, 2, 2026022, 9012, 'A', 1, 1001, 'A', 'N')"));
}

} // namespace schema
