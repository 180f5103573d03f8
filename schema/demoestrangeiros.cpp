// Demonstration rows for the foreign-student reports: foreign students with
// visa data and countries in two stricto-sensu courses and a lato-sensu
// edition, some of them gone with leave and withdrawal registrations.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QDate>

namespace schema {

using demo::dt;
using demo::u8;

// Picks the stricto-sensu courses, creates a lato-sensu course with one edition, inserts seven
// students with their registrations, and finishes with updates over the whole code range 6300 to
// 6306. Those updates select by person code and registration number, so a new student or a changed
// number has to be carried into their conditions too.
void insertDemoEstrangeiros(const QSqlDatabase& c)
{
    // Takes at most the two lowest course codes that belong to a program and have no curriculum.
    const db::RowSet stricto = db::select(
        c,
        QStringLiteral("SELECT C.CodCurso FROM CURSOPG C JOIN NIVELCURSOPG N ON "
                       "N.CodNivelCursoPG = C.CodNivelCursoPG WHERE N.AmbitoNivelCursoPG = 'S' "
                       "AND C.CodPrograma IS NOT NULL AND NOT EXISTS (SELECT 1 FROM CURRICULOPG K "
                       "WHERE K.CodCurso = C.CodCurso) ORDER BY C.CodCurso LIMIT 2"));
    // Courses without a curriculum, which would want one for each student.
    if (stricto.isEmpty())
        return;
    // The early return above ensures at least one row here.
    const qlonglong curso1 = stricto.integer(0, QStringLiteral("CodCurso"));
    // The last row is the second course when two were found. With a single row, index size() - 1
    // is 0, so both variables hold the same course and the students still get a valid one.
    const qlonglong curso2 = stricto.integer(stricto.size() - 1, QStringLiteral("CodCurso"));
    // A lato-sensu course of their own, so the other lato courses keep their
    // students.
    const qlonglong cursoLato = 35;
    // The same number goes into the edition row and into the lato-sensu students, so the two stay
    // in step.
    const qlonglong edicao = 1;
    // The course is built in three steps under the same code 35: the general course row, its
    // postgraduate row, then the edition. The students inserted further down refer to all of this.
    db::exec(c,
             QStringLiteral("INSERT INTO CURSOQORVA (CodCurso, NomeCurso, CodNivelCurso, "
                            "DataCriacao, CodTipoSituacao, AmbitoCurso, ModalidadeEnsino) VALUES "
                            "(:C, :N, 2, :D, 'A', 'U', 1)"),
             {{QStringLiteral("C"), cursoLato},
              {QStringLiteral("N"), u8("Especialização em Relações Internacionais")},
              {QStringLiteral("D"), dt(QDate(2015, 3, 1))}});
    // No program is given here, so this course could not be chosen by the query above, which asks
    // for one.
    db::exec(c,
             QStringLiteral("INSERT INTO CURSOPG (CodCurso, CodNivelCursoPG, CodOrgao) VALUES "
                            "(:C, 4, 111)"),
             {{QStringLiteral("C"), cursoLato}});
    db::exec(
        c,
        QStringLiteral("INSERT INTO CURSOPGEDICAO (CodCurso, EdicaoCurso, NomeCurso, Duracao, "
                       "AnoInicio, DataInicio, DataFim) VALUES (:C, :E, :N, 24, 2022, :I, :F)"),
        {{QStringLiteral("C"), cursoLato},
         {QStringLiteral("E"), edicao},
         {QStringLiteral("N"), u8("Especialização em Relações Internacionais")},
         {QStringLiteral("I"), dt(QDate(2022, 8, 1))},
         {QStringLiteral("F"), dt(QDate(2024, 8, 31))}});
    // Three of the seven have left: 6301, 6302 and 6306. Of these, 6301 and 6306 also had a leave
    // before. The course variables are used inside the table, so it has to come after they are
    // set.
    const struct
    {
        int pessoa;
        const char* nome;
        const char* sexo;
        int pais, visto; // countries of the demonstration places; visa types 1-3
        const char* inciso;
        // An edition of 0 means none and is stored as null; only the two students of the
        // lato-sensu course have one.
        qlonglong curso, edicao;
        QDate ingresso;
        int saida;       // a leaving registration type, or 0
        QDate dataSaida; // and its day
        // The date of the leave is counted back from dataSaida, so an entry with a leave needs a
        // leaving day as well.
        int trancamento; // a leave before it, or 0
    } alunos[] = {
        {6300, "Martina Gómez Ferreyra", "F", 2, 1, "IV", curso1, 0, {2023, 3, 1}, 0, {}, 0},
        {6301, "Joaquín Silva Rocha", "M", 3, 1, "", curso1, 0, {2022, 8, 1}, 25, {2024, 6, 30}, 8},
        {6302,
         "Camila Fuentes Araya",
         "F",
         5,
         2,
         "",
         curso2,
         0,
         {2021, 3, 1},
         2,
         {2023, 11, 20},
         0},
        {6303, "Pierre Dubois", "M", 8, 1, "IV", curso2, 0, {2024, 3, 1}, 0, {}, 0},
        {6304, "Lucía Herrera Prado", "F", 15, 3, "", curso1, 0, {2023, 8, 1}, 0, {}, 0},
        {6305, "Diego Castaño Ruiz", "M", 14, 1, "IV", cursoLato, edicao, {2023, 3, 1}, 0, {}, 0},
        {6306,
         "Ana Sofía Morales",
         "F",
         13,
         2,
         "",
         cursoLato,
         edicao,
         {2023, 3, 1},
         40,
         {2024, 2, 15},
         6},
    };
    // Each student gets a person row, a course link and a student row, and only then the
    // registrations, which refer to the link by person and sequence 1.
    for (const auto& a : alunos) {
        const QString nome = u8(a.nome);
        // The dates are derived from the admission day. Student 6301, admitted on 1 August 2022,
        // is born on 1 August 1995, enters the country on 1 July 2022 and has a visa valid until 1
        // August 2024. Odd person codes also get an extension, here until 1 August 2025, and even
        // ones a null, so both cases occur. The parents' names use the first word of the student's
        // name.
        db::exec(c,
                 QStringLiteral(
                     "INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, Sexo, "
                     "Nacionalidade, CodPaisOrigem, DataNascimento, NomePai, NomeMae, "
                     "NrVistoPermanencia, ProtocoloEstrangeiro, CodTipoVisto, IncisoVisto, "
                     "DataEntradaEstrangeiro, DataValidadeVistoEstrangeiro, "
                     "DataProrrogVistoEstrangeiro) VALUES (:P, :N, :C, :S, 'E', :PA, :DN, :PAI, "
                     ":MAE, :V, :PR, :TV, :I, :DE, :DV, :DP)"),
                 {{QStringLiteral("P"), a.pessoa},
                  {QStringLiteral("N"), nome},
                  {QStringLiteral("C"), nome.toUpper()},
                  {QStringLiteral("S"), QLatin1String(a.sexo)},
                  {QStringLiteral("PA"), a.pais},
                  {QStringLiteral("DN"), a.ingresso.addYears(-27)},
                  {QStringLiteral("PAI"),
                   QStringLiteral("Pai de ") + nome.section(QLatin1Char(' '), 0, 0)},
                  {QStringLiteral("MAE"),
                   QStringLiteral("Mãe de ") + nome.section(QLatin1Char(' '), 0, 0)},
                  {QStringLiteral("V"), QStringLiteral("V%1").arg(a.pessoa)},
                  {QStringLiteral("PR"), QStringLiteral("08000.%1/23").arg(a.pessoa)},
                  {QStringLiteral("TV"), a.visto},
                  {QStringLiteral("I"),
                   *a.inciso ? QVariant(u8(a.inciso)) : QVariant(QMetaType::fromType<QString>())},
                  {QStringLiteral("DE"), a.ingresso.addMonths(-1)},
                  {QStringLiteral("DV"), a.ingresso.addYears(2)},
                  {QStringLiteral("DP"), a.pessoa % 2 ? QVariant(a.ingresso.addYears(3))
                                                      : QVariant(QMetaType::fromType<QDate>())}});
        // The link number is always 1, because each student has one course; the registrations
        // below repeat that 1.
        db::exec(c,
                 QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                                "DataIngresso, CodTipoAluno, EdicaoCurso) VALUES (:P, 1, :C, :I, "
                                "1, :E)"),
                 {{QStringLiteral("P"), a.pessoa},
                  {QStringLiteral("C"), a.curso},
                  {QStringLiteral("I"), a.ingresso},
                  {QStringLiteral("E"), a.edicao ? QVariant(a.edicao) : demo::nulo()}});
        db::exec(c, QStringLiteral("INSERT INTO ALUNO (CodPessoa) VALUES (:P)"),
                 {{QStringLiteral("P"), a.pessoa}});
        // Starts again for each student, so registration numbers count from 1 within a person.
        int seq = 0;
        // Adds one registration for the current student and advances seq, which it captures by
        // reference. The entries of a braced list are evaluated from left to right, so ++seq has
        // run before the process number reads seq: the first registration of 6301 gets number 1
        // and process 23080.6301/1. Moving the process entry above the sequence entry would shift
        // that suffix.
        const auto registro = [&](int tipo, const QDate& dia) {
            db::exec(c,
                     QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                    "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio, "
                                    "NrProcesso, ObsRegistro) VALUES (:P, 1, :S, :T, :D, :N, :O)"),
                     {{QStringLiteral("P"), a.pessoa},
                      {QStringLiteral("S"), ++seq},
                      {QStringLiteral("T"), tipo},
                      {QStringLiteral("D"), dia},
                      {QStringLiteral("N"), QStringLiteral("23080.%1/%2").arg(a.pessoa).arg(seq)},
                      {QStringLiteral("O"), u8("Registro da secretaria")}});
        };
        // The leave is registered before the departure so that it takes the lower number. For
        // 6301, gone on 30 June 2024, it starts on 30 December 2023.
        if (a.trancamento)
            registro(a.trancamento, a.dataSaida.addMonths(-6));
        // This is number 2 after a leave, and number 1 for 6302, who had none. The updates at the
        // end depend on this numbering.
        if (a.saida)
            registro(a.saida, a.dataSaida);
    }
    // Addresses, and admission attributes of the links from the reference
    // tables the demonstration already has.
    db::exec(c, QStringLiteral("UPDATE ADMINI.PESSOA SET Logradouro = 'Rua das Flores', "
                               "NrLogradouro = CodPessoa - 6270, Bairro = 'Centro', Cidade = "
                               "'Qorva', UF = 'QV', CEP = 88010000 WHERE CodPessoa BETWEEN 6300 "
                               "AND 6306"));
    // Only one of the seven gets a complement, so the reports meet addresses both with and without
    // it.
    db::exec(c, QStringLiteral("UPDATE ADMINI.PESSOA SET ComplementoLogradouro = 'apto 3' WHERE "
                               "CodPessoa = 6300"));
    // The lowest code of each reference table is taken instead of a fixed one, so no particular
    // code has to exist; over an empty table MIN gives null. Student 6301 is the only one with
    // dedication 'P'.
    db::exec(c,
             QStringLiteral(
                 "UPDATE ALUNOCURSOPG SET TipoDedicacao = CASE WHEN CodPessoa = 6301 THEN 'P' "
                 "ELSE 'E' END, CodTipoModalidade = (SELECT MIN(CodTipoModalidade) FROM "
                 "TIPOMODALINGRESSO), CodTipoVinculoEmprego = (SELECT MIN(CodTipoVinculoEmprego) "
                 "FROM TIPOVINCULOEMPREGO), CodTipoAtivPretendida = (SELECT "
                 "MIN(CodTipoAtivPretendida) FROM TIPOATIVPRETENDIDA), CodOrgaoOrigem = (SELECT "
                 "MIN(CodOrgao) FROM ADMINI.ORGAO WHERE AmbitoOrgao = 'E') WHERE CodPessoa BETWEEN "
                 "6300 AND 6306"));
    // The history lines: a period, a destination course and an external advisor.
    db::exec(c, QStringLiteral("UPDATE REGISTROALUNOPG SET CodPeriodoLetivo = (SELECT "
                               "MAX(CodPeriodoLetivo) FROM PERIODOLETIVO), NrMeses = 6 WHERE "
                               "CodPessoa BETWEEN 6300 AND 6306 AND NrSeqRegistroAlunoPG = 1"));
    // Registration 2 of 6301 is the departure, since the leave took number 1. If the leave were
    // dropped from the table above, this update would match no row.
    db::exec(c,
             QStringLiteral("UPDATE REGISTROALUNOPG SET CodCursoDestino = :C, CodExaminadorExterno "
                            "= (SELECT MIN(CodPessoaExterna) FROM PESSOAEXTERNAENSINO) WHERE "
                            "CodPessoa = 6301 AND NrSeqRegistroAlunoPG = 2"),
             {{QStringLiteral("C"), curso2}});
}

} // namespace schema
