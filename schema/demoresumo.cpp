// Demonstration students for the yearly graduate summary, mostly in the
// mathematics program (unit 200) in 2025: admissions of several years, a
// defence with its homologation, an inter-institutional defence, an evasion,
// a leave and return, a second admission to one course, a thesis enrolment,
// special-student bonds, and a physics student (unit 201) in a mathematics
// class.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

using demo::u8;

// Adds five courses, ten people and the events of their student life that a summary of 2025 has to
// tell apart. Tables held in the function drive the inserts in the order of their references:
// courses, persons, students, admissions, then registers, thesis enrolment, special-student bonds
// and a class enrolment. It writes nothing unless the programs of both units exist, and the two
// parts that depend on periods or classes of 2025 are left out when the database has none. The
// inserts are unconditional, so the codes used must be free.
void insertDemoResumo(const QSqlDatabase& c)
{
    // The statement text itself goes through u8 because one of them holds an accented title as a
    // literal, 'Grafos aleatórios'. The parameters are optional for the statements that bind
    // nothing.
    const auto exec = [&c](const char* sql, const db::Params& p = {}) { db::exec(c, u8(sql), p); };
    // Both units are needed because course 44 belongs to program 2 in unit 201 and the others to
    // program 1 in unit 200. The check comes before the first insert, so a failure leaves no rows.
    if (db::selectValue(c, QStringLiteral("SELECT COUNT(*) FROM PROGRAMAPG WHERE CodOrgao IN "
                                          "(200, 201)"))
            .toInt() < 2)
        return;
    // Courses of their own, so that no curriculum asks for these links: an
    // inter-institutional master's, an improvement course, a doctorate and a
    // master's of mathematics, and a master's of physics.
    const struct
    {
        // The level goes to CURSOPG only; CURSOQORVA gets 2 for each course. The scope is "I" for
        // the inter-institutional master's and "U" for the rest, and it is the scope, not the
        // level, that parts course 40 from course 43.
        int codigo;
        const char* nome;
        int nivel, programa, orgao;
        const char* ambito;
    } cursos[] = {{40, "Mestrado Interinstitucional em Matemática", 2, 1, 200, "I"},
                  {41, "Aperfeiçoamento em Matemática Aplicada", 5, 1, 200, "U"},
                  {42, "Doutorado em Matemática Aplicada", 1, 1, 200, "U"},
                  {43, "Mestrado em Matemática Aplicada", 2, 1, 200, "U"},
                  {44, "Mestrado em Física Aplicada", 2, 2, 201, "U"}};
    for (const auto& k : cursos) {
        exec("INSERT INTO CURSOQORVA (CodCurso, NomeCurso, CodNivelCurso, CodTipoSituacao, "
             "AmbitoCurso, ModalidadeEnsino) VALUES (:C, :N, 2, 'A', :A, 1)",
             {{QStringLiteral("C"), k.codigo},
              {QStringLiteral("N"), u8(k.nome)},
              {QStringLiteral("A"), u8(k.ambito)}});
        exec("INSERT INTO CURSOPG (CodCurso, CodPrograma, CodNivelCursoPG, CodOrgao) VALUES (:C, "
             ":P, :L, :O)",
             {{QStringLiteral("C"), k.codigo},
              {QStringLiteral("P"), k.programa},
              {QStringLiteral("L"), k.nivel},
              {QStringLiteral("O"), k.orgao}});
    }
    const struct
    {
        // Upper case is derived from the name and keeps the accents, so Otávio Prates is stored
        // for searching as OTÁVIO PRATES. Sex is fixed at 'F' for all of them.
        int pessoa;
        const char* nome;
    } pessoas[] = {{6500, "Rafaela Monteiro"}, {6501, "Tiago Bernardes"},
                   {6502, "Vanessa Quintela"}, {6503, "Wagner Siqueira"},
                   {6504, "Yara Fontes"},      {6505, "Otávio Prates"},
                   {6506, "Lívia Amaral"},     {6507, "Mateus Cordeiro"},
                   {6508, "Natália Brandão"},  {6509, "Henrique Valadares"}};
    for (const auto& p : pessoas)
        exec("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, Sexo) VALUES (:P, "
             ":N, :C, 'F')",
             {{QStringLiteral("P"), p.pessoa},
              {QStringLiteral("N"), u8(p.nome)},
              {QStringLiteral("C"), u8(p.nome).toUpper()}});
    // All ten become students, including Natália, 6508, who gets no admission below because her
    // bonds are to single classes and not to a course.
    for (const auto& p : pessoas)
        exec("INSERT INTO ALUNO (CodPessoa) VALUES (:P)", {{QStringLiteral("P"), p.pessoa}});
    const struct
    {
        // Ten admissions for nine people: Otávio, 6505, enters course 43 twice, as link 1 in 2022
        // and link 2 in 2025. Three of the rows fall in 2025: his second, Lívia's and Mateus's.
        // The sequence must be new within the person.
        int pessoa, seq, curso;
        QDate ingresso;
    } admissoes[] = {{6500, 1, 42, QDate(2021, 3, 1)}, {6501, 1, 40, QDate(2023, 3, 1)},
                     {6502, 1, 43, QDate(2024, 3, 1)}, {6503, 1, 43, QDate(2024, 3, 1)},
                     {6504, 1, 43, QDate(2023, 3, 1)}, {6505, 1, 43, QDate(2022, 3, 1)},
                     {6505, 2, 43, QDate(2025, 3, 1)}, {6506, 1, 42, QDate(2025, 3, 1)},
                     {6507, 1, 41, QDate(2025, 3, 1)}, {6509, 1, 44, QDate(2024, 3, 1)}};
    for (const auto& a : admissoes)
        exec("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
             "CodTipoAluno) VALUES (:P, :S, :C, :I, 1)",
             {{QStringLiteral("P"), a.pessoa},
              {QStringLiteral("S"), a.seq},
              {QStringLiteral("C"), a.curso},
              {QStringLiteral("I"), a.ingresso}});
    // Defences (15), a homologation (16), an abandonment (2), a leave (8)
    // and its return (18), a withdrawal on request (25) before readmission.
    const struct
    {
        // The second number counts the registers within a person's link and the third is the kind.
        // The statement fixes the link at 1, so Otávio's withdrawal of December 2024 closes his
        // first link and leaves the one of March 2025 untouched. Yara's leave and return both fall
        // in 2025, from 1 February to 1 August.
        int pessoa, registro, tipo;
        QDate data;
    } registros[] = {{6500, 1, 15, QDate(2025, 6, 12)}, {6500, 2, 16, QDate(2025, 8, 20)},
                     {6501, 1, 15, QDate(2025, 7, 3)},  {6503, 1, 2, QDate(2025, 5, 10)},
                     {6504, 1, 8, QDate(2025, 2, 1)},   {6504, 2, 18, QDate(2025, 8, 1)},
                     {6505, 1, 25, QDate(2024, 12, 10)}};
    for (const auto& r : registros)
        exec("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
             "CodRegistroAluno, DataInicio) VALUES (:P, 1, :R, :T, :D)",
             {{QStringLiteral("P"), r.pessoa},
              {QStringLiteral("R"), r.registro},
              {QStringLiteral("T"), r.tipo},
              {QStringLiteral("D"), r.data}});
    // Vanessa's thesis enrolment in the year's first period.
    const QVariant periodo = db::selectValue(
        c, QStringLiteral("SELECT MIN(CodPeriodoLetivo) FROM PERIODOLETIVO WHERE AnoPeriodo = "
                          "2025"));
    // MIN over no rows gives NULL, so without a period in 2025 only this enrolment is skipped and
    // the rest still runs.
    if (!periodo.isNull()) {
        // The accompanied activity comes first because the enrolment below refers to it by person,
        // link and number, all fixed at 6502, 1 and 1 in both statements.
        exec("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, "
             "NrSeqAcompanhaAtividade, Titulo) VALUES (6502, 1, 1, 'Grafos aleatórios')");
        // The period found above is what places the enrolment in the year; the activity row
        // carries no date.
        exec("INSERT INTO HISTORICOPROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
             "NrSeqAcompanhaAtividade, NrSeqHistoricoProjeto, PeriodoLetivoValidade, "
             "IndicadorExclusaoMatriculado) VALUES (6502, 1, 1, 1, :L, 'N')",
             {{QStringLiteral("L"), periodo}});
    }
    // Natália: special student of mathematics, a bond up to February 2025
    // and one from August.
    exec("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, CodTipoVinculo, "
         "DataInicio, DataFim, CodOrgao) VALUES (6508, 1, '1', :I1, :F1, 200), (6508, 2, '1', "
         ":I2, NULL, 200)",
         {{QStringLiteral("I1"), QDate(2024, 8, 1)},
          {QStringLiteral("F1"), QDate(2025, 2, 1)},
          {QStringLiteral("I2"), QDate(2025, 8, 1)}});
    // Across programs in 2025: Henrique (physics) in a mathematics class.
    const db::RowSet turma = db::select(
        c, QStringLiteral("SELECT T.CodAtividadeEnsino, T.CodTurma, T.NrSeqTurma, "
                          "T.PeriodoLetivoInicio FROM TURMA T JOIN ATIVIDADEENSINO A ON "
                          "A.CodAtividadeEnsino = T.CodAtividadeEnsino JOIN PERIODOLETIVO PL ON "
                          "PL.CodPeriodoLetivo = T.PeriodoLetivoInicio WHERE PL.AnoPeriodo = 2025 "
                          "AND A.CodOrgao = 200 ORDER BY 1, 2, 3 LIMIT 1"));
    // This return is harmless to the other rows because the class enrolment is the last step.
    // Anything added after it would be skipped too when mathematics has no class in 2025, so
    // independent rows belong above.
    if (turma.isEmpty())
        return;
    // The columns are read by position in the query: 0 the activity, 1 the class, 2 its sequence
    // and 3 the period. A change in the SELECT list has to be followed here and in the insert
    // below.
    exec("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, PeriodoLetivoValidade, "
         "CodAtividadeEnsino, CodTurma, NrSeqTurma, NrSeqAlunoCursoPG, TipoRelacao) VALUES "
         "(:P, :L, :A, :T, :S, 1, 1)",
         {{QStringLiteral("P"), 6509},
          {QStringLiteral("L"), turma.value(0, 3)},
          {QStringLiteral("A"), turma.value(0, 0)},
          {QStringLiteral("T"), turma.value(0, 1)},
          {QStringLiteral("S"), turma.value(0, 2)}});
    // The same class is entered in the link's history with the same four values, so that the two
    // rows match. Number 1 is free because Henrique gets no other history row here.
    exec("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
         "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
         "NrSeqTurma, TipoInclusao) VALUES (:P, 1, 1, :L, :A, :T, :S, 'A')",
         {{QStringLiteral("P"), 6509},
          {QStringLiteral("L"), turma.value(0, 3)},
          {QStringLiteral("A"), turma.value(0, 0)},
          {QStringLiteral("T"), turma.value(0, 1)},
          {QStringLiteral("S"), turma.value(0, 2)}});
}

} // namespace schema
