// Demonstration students for the stricto-sensu student lists: a master's and
// a doctoral course of one program with active and left students (short CPFs
// among them), and special students of the program's unit, of bonds '1' and
// '4', some ended and one without an end.
#include "platform/db/sql.h"
#include "schema/demodata.h"

#include <QDate>

namespace schema {

// Reads its anchors first, namely a program, a leaving registration code and the stricto-sensu
// levels, and writes nothing when one is missing. The two courses then go in ahead of the students
// whose links carry their codes, and each person goes in ahead of the rows that carry the person's
// code. Both student lists share the pessoa helper, and the special students take the same unit as
// the courses. Person and course codes are fixed and inserted without an existence check, so they
// must be free beforehand.
void insertDemoAlunosStricto(const QSqlDatabase& c)
{
    // The program of the card and registration sheets' course.
    const db::RowSet programa = db::select(
        c, QStringLiteral("SELECT P.CodPrograma, P.CodOrgao FROM PROGRAMAPG P WHERE P.CodOrgao "
                          "<> 1 ORDER BY P.CodPrograma"));
    // MIN over no rows still returns one row holding NULL, which the isNull test below catches.
    // With the codes of insertDemoApoio the answer is 2, the lowest of 2, 5, 10, 25 and 40.
    const QVariant saida = db::selectValue(
        c, QStringLiteral("SELECT MIN(CodRegistroAluno) FROM TIPOREGISTROALUNO WHERE "
                          "SitAluDecorrenteRegistro = 'DESLIGADO'"));
    // The order matters because cursos picks a level by row number. With the levels of
    // insertDemoApoio the codes are 1, 2 and 3, so row 0 is the doctorate and row 1 the academic
    // master's.
    const db::RowSet niveis = db::select(
        c, QStringLiteral("SELECT CodNivelCursoPG FROM NIVELCURSOPG WHERE AmbitoNivelCursoPG = "
                          "'S' ORDER BY CodNivelCursoPG"));
    // Two levels are the minimum because row 1 is read below.
    if (programa.isEmpty() || saida.isNull() || niveis.size() < 2)
        return;
    const QVariant codPrograma = programa.value(0, QStringLiteral("CodPrograma"));
    const QVariant orgao = programa.value(0, QStringLiteral("CodOrgao"));
    const struct
    {
        int codigo;
        const char* nome;
        int nivel; // row of the stricto-sensu levels
    } cursos[] = {{30, "Mestrado em Composição", 1}, {31, "Doutorado em Composição", 0}};
    for (const auto& cu : cursos) {
        db::exec(
            c, QStringLiteral("INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES (:C, :N)"),
            {{QStringLiteral("C"), cu.codigo}, {QStringLiteral("N"), QString::fromUtf8(cu.nome)}});
        // With those levels, course 30 has nivel 1 and gets level code 2, while course 31 has
        // nivel 0 and gets code 1.
        db::exec(c,
                 QStringLiteral("INSERT INTO CURSOPG (CodCurso, CodPrograma, CodNivelCursoPG, "
                                "CodOrgao) VALUES (:C, :P, :N, :O)"),
                 {{QStringLiteral("C"), cu.codigo},
                  {QStringLiteral("P"), codPrograma},
                  {QStringLiteral("N"), niveis.value(cu.nivel, QStringLiteral("CodNivelCursoPG"))},
                  {QStringLiteral("O"), orgao}});
    }
    // Sex and nationality are constants in the statement, so only code, name and CPF vary between
    // persons.
    const auto pessoa = [&c](int codigo, const char* nome, qlonglong cpf) {
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, CPF, Sexo, "
                                "Nacionalidade) VALUES (:P, :N, :CPF, 'F', 'B')"),
                 {{QStringLiteral("P"), codigo},
                  {QStringLiteral("N"), QString::fromUtf8(nome)},
                  {QStringLiteral("CPF"), cpf}});
    };
    const struct
    {
        int pessoa;
        const char* nome;
        // Held as a number, so leading zeros are gone: 123456 stands for 00000123456. An 11-digit
        // CPF such as 98765432100 does not fit in 32 bits, hence qlonglong.
        qlonglong cpf;
        int curso;
        QDate ingresso;
        QDate saida; // a leaving registration on that day
    } alunos[] = {
        {6100, "Adriana Borges Teles", 4567890, 30, QDate(2024, 3, 1), {}},
        {6101, "Bernardo Quintela", 31234567890, 30, QDate(2025, 3, 1), {}},
        {6102, "Cecília Marques Prado", 123456, 30, QDate(2021, 3, 1), QDate(2023, 6, 30)},
        {6103, "Diogo Saldanha", 98765432100, 30, QDate(2020, 8, 1), QDate(2022, 12, 15)},
        {6104, "Elaine Fonseca Ramos", 7654321, 31, QDate(2023, 3, 1), {}},
        {6105, "Fernando Galvão", 45678912300, 31, QDate(2019, 3, 1), QDate(2023, 3, 20)},
        {6106, "Gabriela Nogueira", 3456789, 31, QDate(2018, 8, 1), QDate(2022, 8, 31)},
    };
    for (const auto& a : alunos) {
        pessoa(a.pessoa, a.nome, a.cpf);
        // Each person has a single course link, number 1, and the leaving registration below
        // repeats that number to refer to it.
        db::exec(c,
                 QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                                "DataIngresso, CodTipoAluno) VALUES (:P, 1, :C, :I, 1)"),
                 {{QStringLiteral("P"), a.pessoa},
                  {QStringLiteral("C"), a.curso},
                  {QStringLiteral("I"), a.ingresso}});
        db::exec(c, QStringLiteral("INSERT INTO ALUNO (CodPessoa) VALUES (:P)"),
                 {{QStringLiteral("P"), a.pessoa}});
        // The {} in the list is an invalid QDate, so an active student gets no registration row;
        // 6102 gets one dated 2023-06-30.
        if (a.saida.isValid())
            db::exec(c,
                     QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                    "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio) VALUES "
                                    "(:P, 1, 1, :R, :D)"),
                     {{QStringLiteral("P"), a.pessoa},
                      {QStringLiteral("R"), saida},
                      {QStringLiteral("D"), a.saida}});
    }
    const struct
    {
        int pessoa;
        const char* nome;
        qlonglong cpf;
        const char* vinculo;
        QDate inicio;
        QDate fim; // none: open
    } especiais[] = {
        {6110, "Helena Couto", 5678901, "1", QDate(2023, 3, 1), QDate(2023, 12, 15)},
        {6111, "Ícaro Menezes", 23456789012, "1", QDate(2025, 8, 1), {}},
        {6112, "Joana Pires", 876543, "1", QDate(2026, 3, 1), QDate(2030, 7, 31)},
        {6113, "Lauro Dantas", 34567890123, "4", QDate(2022, 3, 1), QDate(2023, 2, 28)},
    };
    for (const auto& e : especiais) {
        pessoa(e.pessoa, e.nome, e.cpf);
        db::exec(c, QStringLiteral("INSERT INTO ALUNO (CodPessoa) VALUES (:P)"),
                 {{QStringLiteral("P"), e.pessoa}});
        // An open end is bound as a null of type QDate, so DataFim becomes NULL; 6111 is the one
        // such row.
        db::exec(c,
                 QStringLiteral("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, "
                                "CodTipoVinculo, DataInicio, DataFim, CodOrgao) VALUES (:P, 1, "
                                ":T, :I, :F, :O)"),
                 {{QStringLiteral("P"), e.pessoa},
                  {QStringLiteral("T"), QString::fromLatin1(e.vinculo)},
                  {QStringLiteral("I"), e.inicio},
                  {QStringLiteral("F"),
                   e.fim.isValid() ? QVariant(e.fim) : QVariant(QMetaType::fromType<QDate>())},
                  {QStringLiteral("O"), orgao}});
    }
}

} // namespace schema
