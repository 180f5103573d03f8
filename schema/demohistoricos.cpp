// The transcripts' demonstration rows: Helena (7640), a master's and then a
// doctoral student of Mathematics with classes in both links (one without
// plan, one failed), a failed qualifying exam, an alternative group in her
// doctoral curriculum with a class outside it, and her thesis defended at
// stage 6 before a committee with an external examiner and its minutes;
// Rafael (7641), a student without a course in Mathematics and in Computer Science
// with classes in two periods, one of them without credits.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

namespace {

using demo::run;
using demo::u8;

// A class of the activity in the period (code "H8"), with a plan of these
// credits when above 0.
void turma(const QSqlDatabase& c, int atividade, int periodo, int creditos)
{
    const db::Params p{{QStringLiteral("A"), atividade},
                       {QStringLiteral("P"), periodo},
                       {QStringLiteral("C"), creditos}};
    run(c,
        "INSERT INTO TURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, PeriodoLetivoInicio, "
        "NrSemanas) VALUES (:A, 'H8', 1, :P, 15)",
        p);
    run(c,
        "INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
        "PeriodoLetivoValidade) VALUES (:A, 'H8', 1, :P)",
        p);
    if (creditos > 0)
        run(c,
            "INSERT INTO PLANOENSINOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
            "PeriodoLetivoValidade, NrCreditos) VALUES (:A, 'H8', 1, :P, :C)",
            p);
}

} // namespace

void insertDemoHistoricos(const QSqlDatabase& c)
{
    run(c, "INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, CPF, NrRegistroGeral, "
           "DataNascimento, Sexo, Nacionalidade) VALUES "
           "(7640, 'Helena Duarte Vasconcelos', 'HELENA DUARTE VASCONCELOS', 31245678901, "
           "'4455667', '1992-07-14', 'F', 'B'), "
           "(7641, 'Rafael Moura Tavares', 'RAFAEL MOURA TAVARES', 41256789012, '5566778', "
           "'1995-02-03', 'M', 'B')");
    run(c, "INSERT INTO ALUNO (CodPessoa) VALUES (7640), (7641)");
    // Master's 2019-2021, doctorate since 2021.
    run(c, "INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
           "CodPrograma) VALUES (7640, 1, 1, '2019-03-01', 1), (7640, 2, 2, '2021-03-01', 1)");
    run(c, "INSERT INTO ALUNOCURRICULOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
           "CodCurriculoPG, PeriodoLetivoInicio) VALUES (7640, 1, 1, 1, 2019012)");
    // A colloquium without credits, for the student without a course.
    run(c, "INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, "
           "SiglaAtividadeEnsino, CodOrgao) VALUES (98080, 'Colóquio de Pesquisa', 'COLPQ', "
           "200)");
    run(c, "INSERT INTO DISCIPLINA (CodAtividadeEnsino) VALUES (98080)");
    run(c, "INSERT INTO DISCIPLINATEMPORAL (CodAtividadeEnsino, PeriodoLetivoInicio, "
           "NomeDisciplina) VALUES (98080, 2019012, 'Colóquio de Pesquisa')");
    turma(c, 9011, 2019012, 4);  // master's: approved
    turma(c, 9012, 2019022, 4);  // master's: failed
    turma(c, 9013, 2020012, 0);  // master's: no plan
    turma(c, 9015, 2021012, 4);  // doctorate: group, first
    turma(c, 9016, 2021022, 4);  // doctorate: group, beyond its number
    turma(c, 9031, 2021022, 4);  // doctorate: outside the group
    turma(c, 9033, 2022012, 4);  // no course, Computer Science
    turma(c, 98080, 2022012, 0); // no course, no credits
    struct Matricula
    {
        int pessoa, periodo, atividade, vinculo, relacao;
        const char* conceito;
        bool avulso;
    };
    const Matricula matriculas[] = {
        {7640, 2019012, 9011, 1, 2, "A", false}, {7640, 2019022, 9012, 1, 3, "D", false},
        {7640, 2020012, 9013, 1, 2, "B", false}, {7640, 2021012, 9015, 2, 2, "A", false},
        {7640, 2021022, 9016, 2, 2, "B", false}, {7640, 2021022, 9031, 2, 2, "A", false},
        {7641, 2019012, 9011, 1, 2, "B", true},  {7641, 2022012, 9033, 2, 2, "A", true},
        {7641, 2022012, 98080, 1, 2, "A", true}};
    for (const Matricula& m : matriculas)
        db::exec(c,
                 m.avulso
                     ? QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                      "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                                      "NrSeqTurma, NrSeqAlunoDisciplinaPG, TipoRelacao, Conceito, "
                                      "Frequencia) VALUES (:P, :D, :A, 'H8', 1, :V, :R, :C, 90)")
                     : QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                      "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                                      "NrSeqTurma, NrSeqAlunoCursoPG, TipoRelacao, Conceito, "
                                      "Frequencia) VALUES (:P, :D, :A, 'H8', 1, :V, :R, :C, 90)"),
                 {{QStringLiteral("P"), m.pessoa},
                  {QStringLiteral("D"), m.periodo},
                  {QStringLiteral("A"), m.atividade},
                  {QStringLiteral("V"), m.vinculo},
                  {QStringLiteral("R"), m.relacao},
                  {QStringLiteral("C"), u8(m.conceito)}});
    // Each link's history holds its own classes.
    run(c, "INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
           "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
           "NrSeqTurma, NrSeqAlunoCursoPGOrigem) SELECT CodPessoa, NrSeqAlunoCursoPG, "
           "CodAtividadeEnsino, PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
           "NrSeqTurma, NrSeqAlunoCursoPG FROM HISTORICOMATRICULATURMAPG WHERE CodPessoa = "
           "7640");

    // The doctoral curriculum: a group of one activity and a compulsory class outside it.
    run(c, "INSERT INTO CURRICULOPG (CodCurso, CodCurriculoPG, NomeCurriculo, "
           "PeriodoLetivoInicio) VALUES (2, 80, 'Currículo de Doutorado 2021', 2021012)");
    run(c, "INSERT INTO ALUNOCURRICULOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
           "CodCurriculoPG, PeriodoLetivoInicio) VALUES (7640, 2, 2, 80, 2021012)");
    run(c, "INSERT INTO GRUPOALTERNATIVOPG (CodCurso, CodCurriculoPG, CodGrupoAlternativo, "
           "NrAtividades, NrCreditos) VALUES (2, 80, 1, 1, 4)");
    run(c, "INSERT INTO ATIVIDADECURRICULARPG (CodCurso, CodCurriculoPG, CodAtividadeEnsino, "
           "PeriodoLetivoInicio, CodCarater, CodGrupoAlternativo) VALUES (2, 80, 9015, "
           "2021012, NULL, 1), (2, 80, 9016, 2021012, NULL, 1), (2, 80, 9031, 2021012, 1, "
           "NULL)");

    // A failed qualifying exam and the defended thesis, both of the doctorate.
    run(c, "INSERT INTO ETAPAPROJETOALUNOPG (CodEtapaProjetoAlunoPG, "
           "DenominaEtapaProjetoAlunoPG) SELECT 6, 'Defendido' WHERE NOT EXISTS (SELECT 1 FROM "
           "ETAPAPROJETOALUNOPG WHERE CodEtapaProjetoAlunoPG = 6)");
    run(c, "INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, "
           "NrSeqAcompanhaAtividade, DataInicio, Titulo) VALUES (7640, 2, 80, '2022-09-01', "
           "NULL), (7640, 2, 81, '2021-03-01', 'Operadores "
           "integrais em espaços de Sobolev')");
    run(c, "INSERT INTO EXAMEQUALIFICACAOPG (CodPessoa, NrSeqAlunoCursoPG, "
           "NrSeqAcompanhaAtividade, ParecerFavoravel) VALUES (7640, 2, 80, 'N')");
    run(c, "INSERT INTO PROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
           "CodEtapaProjetoAlunoPG, IndicadorAprovado, DataHomologacao) VALUES (7640, 2, 81, 6, "
           "'S', '2025-08-20')");
    run(c, "INSERT INTO BANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
           "NrSeqBancaCursoPG, TipoBanca, DataDefesa, Conceito, IndicadorAprovado, "
           "IndicadorVotoLouvor) VALUES (7640, 2, 80, 1, 'Q', '2022-11-10', NULL, "
           "'N', NULL), (7640, 2, 81, 1, 'F', '2025-06-30', 'A', 'S', 'S')");
    run(c, "INSERT INTO EXAMINADORBANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
           "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, NrSeqExaminadorBancaCursoPG, "
           "CodPessoaExaminadorQorva, CodExaminadorExterno, Conceito) VALUES (7640, 2, 81, 1, "
           "1, 1002, NULL, 'A'), (7640, 2, 81, 1, 2, NULL, 1, 'A')");
    run(c, "INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, IdentificacaoDocumento) VALUES "
           "('PG00080001', 'Ata de Defesa 27/2025')");
    run(c, "INSERT INTO DIPLOMALEGALBANCACURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
           "NrSeqAcompanhaAtividade, NrSeqBancaCursoPG, NrSeqDiplomaLegalBancaCursoPG, "
           "DiplomaLegal) VALUES (7640, 2, 81, 1, 1, 'PG00080001')");
    run(c, "INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
           "CodRegistroAluno, DataInicio) VALUES (7640, 2, 80, 15, '2025-06-30'), (7640, 2, "
           "81, 16, '2025-08-20')");

    // The student without a course, in two units.
    run(c, "INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, CodTipoVinculo, "
           "DataInicio, CodOrgao) VALUES (7641, 1, '1', '2019-02-15', 200), (7641, 2, '1', "
           "'2022-02-15', 202)");
}

} // namespace schema
