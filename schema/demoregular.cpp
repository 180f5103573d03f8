// Demonstration rows of the admission of special students as regular ones
// and of a student of another program in the program's classes: persons of
// their own, special enrolments in a program's unit (one student with two,
// one already closed) and a student of another unit's course enrolled in
// that unit's classes.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

using demo::u8;

namespace {

// The four persons take consecutive codes from here, 3851 to 3854. insertDemoRegular reaches them
// by offset: 0 to 2 are the special students and 3 is the student of the other unit's course.
// Moving the base therefore moves all of their rows together, but the four codes must be free in
// ADMINI.PESSOA.
constexpr qlonglong kPrimeiraPessoa = 3851;

// Numbers the persons by their position in the table, so reordering or inserting an entry changes
// which person receives the enrolments that insertDemoRegular assigns by offset.
void inserePessoas(const QSqlDatabase& c)
{
    const struct
    {
        const char* nome;
        // This is the name in capitals without accents, typed by hand rather than derived from
        // nome. The e-mail is built from it, so an accent left here would also end up in the
        // address.
        const char* consulta;
        const char* telefone;
    } pessoas[] = {
        {"Helena Vasconcelos Prado", "HELENA VASCONCELOS PRADO", "4733215501"},
        {"Otávio Brandão Teles", "OTAVIO BRANDAO TELES", "4733215502"},
        {"Lívia Camargo Nunes", "LIVIA CAMARGO NUNES", "4733215503"},
        {"Rafael Quintela Dorneles", "RAFAEL QUINTELA DORNELES", "4733215504"},
    };
    qlonglong codigo = kPrimeiraPessoa;
    for (const auto& p : pessoas) {
        // The local part of the e-mail is the search name in lower case with dots for spaces:
        // "OTAVIO BRANDAO TELES" gives otavio.brandao.teles.
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, "
                                "Telefone, EMail, IndicadorForaQorva, UsuarioUltimaAtu) VALUES "
                                "(:C, :N, :Q, :T, :E, 'N', :U)"),
                 {{QStringLiteral("C"), codigo},
                  {QStringLiteral("N"), u8(p.nome)},
                  {QStringLiteral("Q"), u8(p.consulta)},
                  {QStringLiteral("T"), u8(p.telefone)},
                  {QStringLiteral("E"),
                   u8(p.consulta).toLower().replace(QLatin1Char(' '), QLatin1Char('.')) +
                       QStringLiteral("@qorva.edu.br")},
                  {QStringLiteral("U"), kDemoAdminCode}});
        // Advancing after each insert gives the second entry 3852 and the last one 3854.
        ++codigo;
    }
}

} // namespace

// Reads the classes and picks the course before writing anything, then inserts the persons, the
// special enrolments and finally the other unit's student with the rows that hang on that course
// link. The classes come from the lowest-numbered program unit that has any, newest period first
// and at most two.
void insertDemoRegular(const QSqlDatabase& c)
{
    // The newest classes of a program's unit: the unit the special students
    // study in, whose classes another unit's student takes.
    const db::RowSet turmas = db::select(
        c,
        QStringLiteral("SELECT T.CodAtividadeEnsino, T.PeriodoLetivoValidade, T.CodTurma, "
                       "T.NrSeqTurma, A.CodOrgao FROM HISTORICOTURMA T JOIN ATIVIDADEENSINO A "
                       "ON A.CodAtividadeEnsino = T.CodAtividadeEnsino WHERE A.CodOrgao = "
                       "(SELECT MIN(PP.CodOrgao) FROM PROGRAMAPG PP JOIN ATIVIDADEENSINO X ON "
                       "X.CodOrgao = PP.CodOrgao JOIN HISTORICOTURMA Y ON "
                       "Y.CodAtividadeEnsino = X.CodAtividadeEnsino) ORDER BY "
                       "T.PeriodoLetivoValidade DESC, T.CodAtividadeEnsino, T.CodTurma LIMIT 2"));
    // Without a class there is no unit to enrol the special students in. Leaving here, ahead of
    // the first insert, means that none of this function's rows are written.
    if (turmas.isEmpty())
        return;
    // The query restricts the classes to a single unit, so the first row's CodOrgao holds for the
    // second one too.
    const qlonglong unidade = turmas.integer(0, QStringLiteral("CodOrgao"));
    // The course must belong to a different unit from the classes, since its student stands for
    // someone from outside; unit 1 is also excluded. MIN yields NULL when no course qualifies,
    // which toLongLong turns into 0, the value tested further down as "no course".
    const qlonglong curso =
        db::selectValue(c,
                        QStringLiteral("SELECT MIN(C.CodCurso) FROM CURSOPG C JOIN NIVELCURSOPG N "
                                       "ON N.CodNivelCursoPG = C.CodNivelCursoPG WHERE "
                                       "N.AmbitoNivelCursoPG = 'S' AND C.CodOrgao <> 1 AND "
                                       "C.CodOrgao <> :O"),
                        {{QStringLiteral("O"), unidade}})
            .toLongLong();
    // The persons go in first because the enrolment, student and course rows below all refer to
    // their codes.
    inserePessoas(c);

    // Special enrolments: the second student has two, the third ended hers.
    const struct
    {
        // Codes are written as offsets from kPrimeiraPessoa, in the order of the table in
        // inserePessoas.
        qlonglong pessoa;
        // The number counts within one person, so the student with two enrolments has 1 and 2
        // while the others start again at 1.
        int nr;
        QDate inicio;
        // An invalid date means that the enrolment is still open.
        QDate fim;
    } especiais[] = {
        {kPrimeiraPessoa, 1, QDate(2025, 3, 3), {}},
        {kPrimeiraPessoa + 1, 1, QDate(2025, 8, 4), {}},
        {kPrimeiraPessoa + 1, 2, QDate(2026, 3, 2), {}},
        {kPrimeiraPessoa + 2, 1, QDate(2024, 8, 5), QDate(2025, 7, 31)},
    };
    // An open enrolment binds a null QVariant that still has the QDate type, so DataFim is stored
    // as NULL. Of the four rows, only the last has an end, 31 July 2025. All of them share the
    // unit of the classes found above.
    for (const auto& e : especiais)
        db::exec(c,
                 QStringLiteral("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, "
                                "NrSeqAlunoDisciplinaPG, CodTipoVinculo, DataInicio, DataFim, "
                                "CodOrgao, UsuarioUltimaAtu) VALUES (:P, :N, '1', :I, :F, :O, "
                                ":U)"),
                 {{QStringLiteral("P"), e.pessoa},
                  {QStringLiteral("N"), e.nr},
                  {QStringLiteral("I"), e.inicio},
                  {QStringLiteral("F"),
                   e.fim.isValid() ? QVariant(e.fim) : QVariant(QMetaType::fromType<QDate>())},
                  {QStringLiteral("O"), unidade},
                  {QStringLiteral("U"), kDemoAdminCode}});
    // Every person with an enrolment row is a student.
    for (qlonglong p = kPrimeiraPessoa; p < kPrimeiraPessoa + 3; ++p)
        db::exec(c, QStringLiteral("INSERT INTO ALUNO (CodPessoa) VALUES (:P)"),
                 {{QStringLiteral("P"), p}});

    // With no course in another unit the function stops after the special students. Their rows
    // stay, and the fourth person remains in ADMINI.PESSOA without a row in ALUNO.
    if (curso == 0)
        return;
    // Offset 3 gives 3854, which the loop over the special students stops short of, so this person
    // needs the separate ALUNO insert below.
    const qlonglong outro = kPrimeiraPessoa + 3;
    // The link number is fixed at 1 for this new person. The curriculum, course-history and
    // class-enrolment rows below repeat that 1 literally, so a change here must be made in each of
    // them.
    db::exec(c,
             QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                            "DataIngresso, TipoDedicacao, CodTipoAluno, CodTipoModalidade, "
                            "UsuarioUltimaAtu) VALUES (:P, 1, :C, :I, 'I', 1, 1, :U)"),
             {{QStringLiteral("P"), outro},
              {QStringLiteral("C"), curso},
              {QStringLiteral("I"), QDate(2025, 3, 3)},
              {QStringLiteral("U"), kDemoAdminCode}});
    db::exec(c, QStringLiteral("INSERT INTO ALUNO (CodPessoa) VALUES (:P)"),
             {{QStringLiteral("P"), outro}});
    // The link follows its course's curriculum in force from the semester
    // of its ingress, as every stricto-sensu link of the demonstration.
    const QVariant curriculo = db::selectValue(
        c,
        QStringLiteral("SELECT MAX(CodCurriculoPG) FROM CURRICULOPG WHERE CodCurso = :C AND "
                       "PeriodoLetivoFim IS NULL"),
        {{QStringLiteral("C"), curso}});
    // This picks the first semester of 2025, the one that fits the ingress date of 3 March 2025
    // used for the course link and the curriculum row.
    const QVariant semestre = db::selectValue(
        c, QStringLiteral("SELECT MIN(CodPeriodoLetivo) FROM PERIODOLETIVO WHERE AnoPeriodo = "
                          "2025 AND OrdemPeriodo = 1 AND SiglaPeriodo = 'S'"));
    // Both values are needed for the row. If the course has no open curriculum or the semester is
    // not registered, only this row is left out and the class enrolments still follow.
    if (!curriculo.isNull() && !semestre.isNull())
        db::exec(c,
                 QStringLiteral("INSERT INTO ALUNOCURRICULOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "CodCurso, CodCurriculoPG, PeriodoLetivoInicio, DataInicio) "
                                "VALUES (:P, 1, :C, :K, :PI, :DI)"),
                 {{QStringLiteral("P"), outro},
                  {QStringLiteral("C"), curso},
                  {QStringLiteral("K"), curriculo},
                  {QStringLiteral("PI"), semestre},
                  {QStringLiteral("DI"), demo::dt(QDate(2025, 3, 3))}});
    // The other unit's student's enrolments, each with its course-history
    // row as the student's own program keeps them.
    const QDateTime carimbo(QDate(2026, 3, 2), QTime(9, 30));
    // The query returned one or two classes, so the loop follows the size of the result instead of
    // assuming two.
    for (int t = 0; t < turmas.size(); ++t) {
        // These five values identify the student and the class in both inserts of this pass.
        // Taking them from one map keeps the course-history row and the class enrolment on the
        // same class.
        db::Params m{
            {QStringLiteral("P"), outro},
            {QStringLiteral("Per"), turmas.value(t, QStringLiteral("PeriodoLetivoValidade"))},
            {QStringLiteral("A"), turmas.value(t, QStringLiteral("CodAtividadeEnsino"))},
            {QStringLiteral("T"), turmas.value(t, QStringLiteral("CodTurma"))},
            {QStringLiteral("S"), turmas.value(t, QStringLiteral("NrSeqTurma"))}};
        // The history number is the loop position plus one, giving 1 and 2, which fits a link that
        // has just been created and has no earlier history. This insert lists its own parameters
        // because it needs the number, user and time stamp, which the second statement does not
        // use.
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, "
                                "CodTurma, NrSeqTurma, UsuarioUltimaAtu, DataUltimaAtu, "
                                "TipoInclusao, IndicadorFechado, NrSeqAlunoCursoPGOrigem) VALUES "
                                "(:P, 1, :H, :Per, :A, :T, :S, :U, :D, 'A', 'N', 1)"),
                 {{QStringLiteral("P"), outro},
                  {QStringLiteral("H"), t + 1},
                  {QStringLiteral("Per"), m.value(QStringLiteral("Per"))},
                  {QStringLiteral("A"), m.value(QStringLiteral("A"))},
                  {QStringLiteral("T"), m.value(QStringLiteral("T"))},
                  {QStringLiteral("S"), m.value(QStringLiteral("S"))},
                  {QStringLiteral("U"), kDemoAdminCode},
                  {QStringLiteral("D"), carimbo}});
        // The two classes are made to differ: the first gets relation 2 with the grade B, the
        // second relation 6 with no grade. If only one class was found, only the graded case
        // exists.
        m.insert(QStringLiteral("R"), t == 0 ? 2 : 6);
        // The missing grade is a null of string type, so the same statement serves both cases.
        m.insert(QStringLiteral("C"),
                 t == 0 ? QVariant(QStringLiteral("B")) : QVariant(QMetaType::fromType<QString>()));
        // The map now holds exactly the parameters of this statement: the five keys plus the
        // relation and the grade.
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                "NrSeqAlunoCursoPG, TipoRelacao, Conceito, CodTipoVaga) VALUES "
                                "(:P, :Per, :A, :T, :S, 1, :R, :C, 1)"),
                 m);
    }
}

} // namespace schema
