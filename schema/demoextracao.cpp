// Demonstration rows for the general extraction and the turnstile export:
// a course whose name holds a "/", students of several countries active and
// gone, one gone through a leave type whose name holds an apostrophe, and a
// special student with an open and an ended enrolment.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QDate>

namespace schema {

using demo::dt;
using demo::u8;

// Reads all it needs from existing data first, then writes a course, a leave type, three regular
// students and one special student. The new codes are fixed, so they must still be free in the
// database.
void insertDemoExtracao(const QSqlDatabase& c)
{
    // Any existing stricto-sensu course with both a program and a unit will do; the lowest code is
    // taken so that the choice is repeatable.
    const db::RowSet programa = db::select(
        c, QStringLiteral("SELECT C.CodPrograma, C.CodOrgao FROM CURSOPG C JOIN NIVELCURSOPG N ON "
                          "N.CodNivelCursoPG = C.CodNivelCursoPG WHERE N.AmbitoNivelCursoPG = 'S' "
                          "AND C.CodPrograma IS NOT NULL AND C.CodOrgao IS NOT NULL ORDER BY "
                          "C.CodCurso LIMIT 1"));
    const db::RowSet paises =
        db::select(c, QStringLiteral("SELECT CodPais FROM ADMINI.PAIS ORDER BY CodPais LIMIT 3"));
    // MIN without a GROUP BY returns a row even when no type matches, and its value is then null.
    // That is why the check below tests isNull() as well as isValid().
    const QVariant desligado = db::selectValue(
        c, QStringLiteral("SELECT MIN(CodRegistroAluno) FROM TIPOREGISTROALUNO WHERE "
                          "SitAluDecorrenteRegistro = 'DESLIGADO'"));
    // Stands before the first insert, so a database lacking any of these references gets no
    // partial set of rows.
    if (programa.isEmpty() || paises.isEmpty() || !desligado.isValid() || desligado.isNull())
        return;
    const QVariant codPrograma = programa.value(0, QStringLiteral("CodPrograma"));
    const QVariant orgao = programa.value(0, QStringLiteral("CodOrgao"));
    const qlonglong curso = 65;
    const int tipoApostrofo = 79;
    db::exec(c,
             QStringLiteral("INSERT INTO CURSOQORVA (CodCurso, NomeCurso, CodNivelCurso, "
                            "DataCriacao, CodTipoSituacao, AmbitoCurso, ModalidadeEnsino) VALUES "
                            "(:C, :N, 2, :D, 'A', 'S', 1)"),
             {{QStringLiteral("C"), curso},
              {QStringLiteral("N"), u8("Física/Química de Materiais")},
              {QStringLiteral("D"), dt(QDate(2018, 3, 1))}});
    // The new course borrows the program and unit of the course found above, so it fits into the
    // existing structure without rows of its own there.
    db::exec(
        c,
        QStringLiteral("INSERT INTO CURSOPG (CodCurso, CodPrograma, CodNivelCursoPG, CodOrgao) "
                       "VALUES (:C, :P, 2, :O)"),
        {{QStringLiteral("C"), curso},
         {QStringLiteral("P"), codPrograma},
         {QStringLiteral("O"), orgao}});
    // Must exist before the registrations of the student who was on leave, which use this code.
    db::exec(c,
             QStringLiteral("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
                            "SitAluDecorrenteRegistro, PositivaNegativa, AmbitoNivelCursoPG) "
                            "VALUES (:C, :N, 'AFASTADO', 'N', 'S')"),
             {{QStringLiteral("C"), tipoApostrofo},
              {QStringLiteral("N"), u8("Afastamento para Missão d'Estudos")}});

    const struct
    {
        int pessoa;
        const char* nome;
        // An index into paises, not a country code.
        int pais; // position in the country list
        // 0 stands for no number and is stored as null, as for 7302.
        qlonglong cpf;
        // An empty saida means the student is still active; 7300 is the only such case.
        QDate ingresso, saida; // saida: gone that day
        bool afastado;         // on leave before leaving
    } alunos[] = {
        {7300, "Renata Figueiredo Paz", 0, 12345678909, QDate(2023, 3, 1), {}, false},
        {7301, "Tomás d'Almeida", 1, 98765432100, QDate(2021, 3, 1), QDate(2024, 6, 30), true},
        {7302, "Lucía Fernández", 2, 0, QDate(2022, 8, 1), QDate(2025, 2, 28), false},
    };
    // The person, the student row and the course link come before the registrations that build on
    // them.
    for (const auto& a : alunos) {
        // The index is capped at the last country read, since the query may return fewer than
        // three. With two countries, position 2 becomes 1, and the early return above rules out an
        // empty list.
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, "
                                "Sexo, Nacionalidade, CodPais, CPF, Cidade, UF, Escolaridade) "
                                "VALUES (:P, :N, :C, 'F', 'B', :PA, :CPF, 'Qorva', 'RS', 1)"),
                 {{QStringLiteral("P"), a.pessoa},
                  {QStringLiteral("N"), u8(a.nome)},
                  {QStringLiteral("C"), u8(a.nome).toUpper()},
                  {QStringLiteral("PA"),
                   paises.value(qMin(a.pais, paises.size() - 1), QStringLiteral("CodPais"))},
                  {QStringLiteral("CPF"), a.cpf ? QVariant(a.cpf) : demo::nulo()}});
        db::exec(c, QStringLiteral("INSERT INTO ALUNO (CodPessoa) VALUES (:P)"),
                 {{QStringLiteral("P"), a.pessoa}});
        // The enrolment number is the person code plus 20260000, so 7300 gets 20267300 and the
        // numbers stay distinct as long as the codes are.
        db::exec(c,
                 QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                                "DataIngresso, CodTipoAluno, MatriculaAluno) VALUES (:P, 1, :C, "
                                ":I, 1, :M)"),
                 {{QStringLiteral("P"), a.pessoa},
                  {QStringLiteral("C"), curso},
                  {QStringLiteral("I"), a.ingresso},
                  {QStringLiteral("M"), a.pessoa + 20260000}});
        int seq = 0;
        // The type is taken as a QVariant because the leaving type comes straight from the
        // database, while the leave type is a plain int; both convert. Each call uses the next
        // number for the current student.
        const auto registro = [&](const QVariant& tipo, const QDate& dia) {
            db::exec(c,
                     QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                    "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio) VALUES "
                                    "(:P, 1, :S, :T, :D)"),
                     {{QStringLiteral("P"), a.pessoa},
                      {QStringLiteral("S"), ++seq},
                      {QStringLiteral("T"), tipo},
                      {QStringLiteral("D"), dia}});
        };
        // Counted back from the departure, so afastado makes sense only with a saida. For 7301,
        // gone on 30 June 2024, the leave starts on 30 December 2023 as number 1 and the departure
        // follows as number 2.
        if (a.afastado)
            registro(tipoApostrofo, a.saida.addMonths(-6));
        // No registration at all is written for 7300, which is how the active student differs from
        // the two who left.
        if (a.saida.isValid())
            registro(desligado, a.saida);
    }

    // A special student: an ended enrolment and an open one.
    db::exec(c,
             QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, Sexo, "
                            "Nacionalidade, CodPais) VALUES (7303, :N, :C, 'M', 'B', :PA)"),
             {{QStringLiteral("N"), u8("Vicente Albuquerque")},
              {QStringLiteral("C"), u8("VICENTE ALBUQUERQUE")},
              {QStringLiteral("PA"), paises.value(0, QStringLiteral("CodPais"))}});
    // Person 7303 gets no course link; the enrolments below attach to a unit instead.
    db::exec(c, QStringLiteral("INSERT INTO ALUNO (CodPessoa) VALUES (7303)"));
    // The two enrolments differ in their sequence, which also gives them separate enrolment
    // numbers, 20260901 and 20260902. The second has no end date and is stored with a null of type
    // date, which keeps it open.
    for (const auto& [seq, inicio, fim] : {std::tuple{1, QDate(2023, 3, 1), QDate(2023, 7, 15)},
                                           std::tuple{2, QDate(2026, 3, 2), QDate()}})
        db::exec(c,
                 QStringLiteral("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, "
                                "DataInicio, DataFim, CodOrgao, MatriculaAluno) VALUES (7303, :S, "
                                ":I, :F, :O, :M)"),
                 {{QStringLiteral("S"), seq},
                  {QStringLiteral("I"), inicio},
                  {QStringLiteral("F"),
                   fim.isValid() ? QVariant(fim) : QVariant(QMetaType::fromType<QDate>())},
                  {QStringLiteral("O"), orgao},
                  {QStringLiteral("M"), 20260900 + seq}});
}

} // namespace schema
