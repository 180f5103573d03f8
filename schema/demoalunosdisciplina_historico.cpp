// Demonstration students without a course link: a special student, a
// post-doctoral researcher and a sandwich student of one program, with the
// classes they took and, for the last two, their supervisors.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

using demo::nulo;
using demo::u8;

namespace {

// Persons of their own, kept apart from the generated ones.
constexpr qlonglong kEspecial = 8701;
constexpr qlonglong kPosDoutorado = 8702;
// The loop over matriculas compares against this code to decide who gets a home institution and
// level.
constexpr qlonglong kSanduiche = 8703;

// Creates the person first and then the ALUNO row that refers to it. The varying fields are
// derived from the code, so they stay the same on each run: 8701 gives the CPF number 20000000000
// + 8701 * 7919 = 20068903219 and, as 8701 % 28 is 21, a birth date of 22 May 1988. The remainder
// keeps the day between 1 and 28, which is valid in any month.
void inserePessoa(const QSqlDatabase& c, qlonglong codigo, const char* nome, const char* sexo)
{
    db::exec(c,
             QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, CPF, "
                            "DataNascimento, Sexo, Nacionalidade, Cidade, UF, IndicadorForaQorva, "
                            "UsuarioUltimaAtu, DataUltimaAtu, EstadoCivil, Escolaridade) VALUES "
                            "(:C, :N, :Q, :CPF, :D, :S, 'B', 'Qorva', 'QV', 'N', :U, :T, :EC, "
                            ":ES)"),
             {{QStringLiteral("C"), codigo},
              {QStringLiteral("N"), u8(nome)},
              {QStringLiteral("Q"), u8(nome).toUpper()},
              {QStringLiteral("CPF"), 20000000000LL + codigo * 7919},
              {QStringLiteral("D"), QDate(1988, 5, int(codigo % 28) + 1)},
              {QStringLiteral("S"), u8(sexo)},
              {QStringLiteral("U"), kDemoAdminCode},
              {QStringLiteral("T"), QDateTime(QDate(2025, 2, 10), QTime(9, 0))},
              {QStringLiteral("EC"), demoEstadoCivil(int(codigo))},
              {QStringLiteral("ES"), demoEscolaridade(int(codigo))}});
    db::exec(c, QStringLiteral("INSERT INTO ALUNO (CodPessoa) VALUES (:C)"),
             {{QStringLiteral("C"), codigo}});
}

} // namespace

// Everything hangs on one unit: the one with the most credentialed staff among those with graduate
// classes, the lowest code winning a tie. Its classes and credentialings are read first, then each
// student is entered with the link and classes, and the supervisors come last because they refer
// to those links.
void insertDemoEspeciaisHistorico(const QSqlDatabase& c)
{
    // A program unit with classes of graduate activities, and credentialed
    // staff when there is one.
    const db::RowSet unidades = db::select(
        c, QStringLiteral(
               "SELECT P.CodOrgao, (SELECT COUNT(*) FROM v_CREDENCIAMENTO C WHERE C.CodOrgao = "
               "P.CodOrgao AND C.CodPessoa IS NOT NULL) AS Credenciados FROM PROGRAMAPG P WHERE "
               "EXISTS (SELECT 1 FROM ATIVIDADEENSINO A JOIN HISTORICOTURMA T ON "
               "T.CodAtividadeEnsino = A.CodAtividadeEnsino WHERE A.CodOrgao = P.CodOrgao AND "
               "A.CodNivelCurso = 2) ORDER BY Credenciados DESC, P.CodOrgao LIMIT 1"));
    // Without such a unit nothing has been written yet, so the function leaves the database as it
    // was.
    if (unidades.isEmpty())
        return;
    const QVariant orgao = unidades.value(0, QStringLiteral("CodOrgao"));
    // The search for the unit also accepts cancelled classes but this list doesn't, so it may come
    // back empty even though a unit was found. The code below allows for that.
    const db::RowSet turmas = db::select(
        c,
        QStringLiteral("SELECT T.CodAtividadeEnsino, T.PeriodoLetivoValidade, T.CodTurma, "
                       "T.NrSeqTurma FROM HISTORICOTURMA T JOIN ATIVIDADEENSINO A ON "
                       "A.CodAtividadeEnsino = T.CodAtividadeEnsino WHERE A.CodOrgao = :O AND "
                       "A.CodNivelCurso = 2 AND T.IndicadorCancelamento = 'N' ORDER BY "
                       "T.PeriodoLetivoValidade, T.CodAtividadeEnsino LIMIT 4"),
        {{QStringLiteral("O"), orgao}});
    // The list is ordered by period, so its first row holds the earliest one; all three students
    // share it as their starting period. With no classes it is null.
    const QVariant primeiroPeriodo =
        turmas.isEmpty() ? nulo() : turmas.value(0, QStringLiteral("PeriodoLetivoValidade"));
    // The sandwich student is in an academic master's at home.
    const QVariant nivelOrigem = db::selectValue(
        c, QStringLiteral("SELECT CodNivelCursoPG FROM NIVELCURSOPG WHERE CodNivelCursoPG = 2"));
    const QDateTime carimbo(QDate(2025, 3, 3), QTime(10, 0));

    // The types are the same codes as in insertDemoEspeciais: 1 for a special student, 4 for a
    // post-doctoral researcher and 5 for a sandwich student.
    const struct
    {
        qlonglong pessoa;
        const char* nome;
        const char* sexo;
        const char* tipo;
        QDate inicio, fim;
    } matriculas[] = {
        {kEspecial, "Helena Duarte Siqueira", "F", "1", QDate(2025, 3, 1), QDate(2025, 12, 19)},
        {kPosDoutorado, "Otávio Brandão Nery", "M", "4", QDate(2025, 3, 1), QDate(2027, 2, 28)},
        {kSanduiche, "Lucía Fernández Ortega", "F", "5", QDate(2025, 8, 1), QDate(2026, 7, 31)},
    };
    // The order inside the loop matters: person, then link, then classes, each referring to the
    // one before. The link has sequence 1, and the class and supervisor rows repeat that number.
    for (const auto& m : matriculas) {
        inserePessoa(c, m.pessoa, m.nome, m.sexo);
        // Only the sandwich student has a home institution and level; for the others both columns
        // are null. Code 9001 is one of the two that insertDemoEspeciais puts into ORGAOEXTERNO.
        const bool sanduiche = m.pessoa == kSanduiche;
        db::exec(c,
                 QStringLiteral("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, "
                                "CodTipoVinculo, DataInicio, DataFim, PeriodoLetivoInicio, "
                                "CodOrgao, InstituicaoOrigem, CodNivelCursoPGOrigem, "
                                "UsuarioUltimaAtu, DataUltimaAtu) VALUES (:P, 1, :K, :I, :F, :Per, "
                                ":O, :Inst, :N, :U, :T)"),
                 {{QStringLiteral("P"), m.pessoa},
                  {QStringLiteral("K"), u8(m.tipo)},
                  {QStringLiteral("I"), m.inicio},
                  {QStringLiteral("F"), m.fim},
                  {QStringLiteral("Per"), primeiroPeriodo},
                  {QStringLiteral("O"), orgao},
                  {QStringLiteral("Inst"), sanduiche ? QVariant(9001) : nulo()},
                  {QStringLiteral("N"), sanduiche ? nivelOrigem : nulo()},
                  {QStringLiteral("U"), kDemoAdminCode},
                  {QStringLiteral("T"), carimbo}});
        // Two classes each; the last one still running.
        for (int i = 0; i < turmas.size() && i < 2; ++i) {
            // The person's code spreads the students over the classes: with four of them, 8701
            // takes rows 1 and 2, 8702 rows 2 and 3, and 8703 rows 3 and 0. Two neighbouring rows
            // never coincide, because the second turn is reached only when there are at least two
            // classes.
            const int t = int((m.pessoa + i) % turmas.size());
            // The first class is finished, with relation 2 (approved), grade A and a frequency of
            // 95; the second has relation 6 (enrolled) and neither grade nor frequency. If the
            // unit has a single class, only the finished one is entered.
            const bool corrente = i == 1;
            db::exec(
                c,
                QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                               "NrSeqAlunoDisciplinaPG, CodAtividadeEnsino, "
                               "PeriodoLetivoValidade, CodTurma, NrSeqTurma, TipoRelacao, "
                               "Conceito, Frequencia, CodTipoVaga) VALUES (:P, 1, :A, :Per, "
                               ":T, :N, :R, :C, :F, 10)"),
                {{QStringLiteral("P"), m.pessoa},
                 {QStringLiteral("A"), turmas.value(t, QStringLiteral("CodAtividadeEnsino"))},
                 {QStringLiteral("Per"), turmas.value(t, QStringLiteral("PeriodoLetivoValidade"))},
                 {QStringLiteral("T"), turmas.value(t, QStringLiteral("CodTurma"))},
                 {QStringLiteral("N"), turmas.value(t, QStringLiteral("NrSeqTurma"))},
                 {QStringLiteral("R"), corrente ? 6 : 2},
                 {QStringLiteral("C"), corrente ? nulo() : QVariant(u8("A"))},
                 {QStringLiteral("F"), corrente ? nulo() : QVariant(95)}});
        }
    }
    // The supervisors: credentialings of the unit, one each, two for the
    // sandwich student.
    const db::RowSet credenciamentos = db::select(
        c,
        QStringLiteral("SELECT CodSolCredenciamento FROM v_CREDENCIAMENTO WHERE CodOrgao = :O "
                       "AND CodPessoa IS NOT NULL ORDER BY CodSolCredenciamento LIMIT 2"),
        {{QStringLiteral("O"), orgao}});
    // The field credenciamento is a row index into the list just read, not a code, so it must stay
    // below that query's limit of 2. The sandwich student's second supervision starts on the day
    // after the first one ends.
    const struct
    {
        qlonglong pessoa;
        int credenciamento;
        QDate inicio, fim;
    } orientacoes[] = {{kPosDoutorado, 0, QDate(2025, 3, 1), QDate(2027, 2, 28)},
                       {kSanduiche, 0, QDate(2025, 8, 1), QDate(2026, 1, 31)},
                       {kSanduiche, 1, QDate(2026, 2, 1), QDate(2026, 7, 31)}};
    int numero = 0;
    for (const auto& o : orientacoes) {
        // A unit may have fewer credentialings than the table asks for. With one, the sandwich
        // student keeps only the first supervisor; with none, no supervision is entered at all.
        if (o.credenciamento >= credenciamentos.size())
            continue;
        numero = o.pessoa == kSanduiche ? numero + 1 : 1;
        db::exec(c,
                 QStringLiteral("INSERT INTO ORIENTACAOALUNODISCIPLINAPG (CodPessoa, "
                                "NrSeqAlunoDisciplinaPG, CodSolCredenciamento, "
                                "NrSeqOrientacaoAlunoDisciplina, DataInicio, DataFim, "
                                "UsuarioUltimaAtu, DataUltimaAtu) VALUES (:P, 1, :S, :N, :I, :F, "
                                ":U, :T)"),
                 {{QStringLiteral("P"), o.pessoa},
                  {QStringLiteral("S"),
                   credenciamentos.value(o.credenciamento, QStringLiteral("CodSolCredenciamento"))},
                  {QStringLiteral("N"), numero},
                  {QStringLiteral("I"), o.inicio},
                  {QStringLiteral("F"), o.fim},
                  {QStringLiteral("U"), kDemoAdminCode},
                  {QStringLiteral("T"), carimbo}});
    }
}

} // namespace schema
