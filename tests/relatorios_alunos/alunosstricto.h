/*
 * Fills a test database with regular and special students and reads back the texts a report
 * printed. insereDados is the entry point: it writes units, programs, levels and courses, then
 * passes two tables of students to the insere overload for their type. Both overloads store the
 * person through pessoa before the student row that refers to it. An empty date in the tables
 * means that the event hasn't happened, and a CPF of 0 means that none is given. The caller
 * supplies the connection, and no state is held here.
 */
#pragma once

#include "platform/util/utf8.h"

// Two programs of one centre, with active and left students in two courses of
// the first, special students of several bonds, and one student elsewhere:
// the rows the student lists and their selection window are tried on.
// Today (testsupport::GoldenClock) is 05/03/2024.

#include "platform/db/sql.h"
#include "platform/report/pagemodel.h"
#include "tests/support/construtores.h"
#include "tests/support/testdatabase.h"

#include <QDate>

namespace alunosstricto {

using util::u8;

// The texts the named control printed, page after page.
inline QStringList textos(const report::Document& d, const char* controle)
{
    // The name must match exactly, including case. A control printed several times gives one entry
    // for each print, with no mark between pages, and a control that was never printed gives an
    // empty list.
    QStringList r;
    for (const report::Page& p : d.pages)
        for (const report::Item& i : p.items)
            if (i.name == QLatin1String(controle))
                r << i.text;
    return r;
}

// The tables below fill this by position, so the order of the fields matters. The defaults let a
// row stop early: Elisa's ends at the entry date, which leaves saida invalid and cpf 0.
struct Aluno
{
    qlonglong codigo;
    const char* nome;
    int curso;
    QDate ingresso;
    QDate saida = {}; // a leaving registration on that day
    // The type is 64-bit because an eleven-digit value such as 12345678901 doesn't fit in 32 bits.
    qlonglong cpf = 0;
};

// Also filled by position. To set orgao, a row must first write out the CPF, as Mara's does with 0
// before 300.
struct Especial
{
    qlonglong codigo;
    const char* nome;
    const char* vinculo;
    QDate inicio;
    QDate fim = {}; // none: open
    qlonglong cpf = 0;
    int orgao = 200;
};

// Shared by both insere overloads. The name is converted from UTF-8, which accented names such as
// Fábio and João need, and the CPF goes through codigoOuNulo because 0 stands for no number.
inline void pessoa(const QSqlDatabase& db, qlonglong codigo, const char* nome, qlonglong cpf)
{
    db::exec(db,
             QStringLiteral(
                 "INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, CPF) VALUES (:C, :N, :CPF)"),
             {{QStringLiteral("C"), codigo},
              {QStringLiteral("N"), u8(nome)},
              {QStringLiteral("CPF"), testsupport::codigoOuNulo(cpf)}});
}

// The course link is always number 1, so this writes one course for a person.
inline void insere(const QSqlDatabase& db, const Aluno& a)
{
    pessoa(db, a.codigo, a.nome, a.cpf);
    db::exec(db,
             QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                            "DataIngresso) VALUES (:C, 1, :CU, :I)"),
             {{QStringLiteral("C"), a.codigo},
              {QStringLiteral("CU"), a.curso},
              {QStringLiteral("I"), a.ingresso}});
    // A default QDate is invalid, so a student still in the course gets no leaving row. Carla,
    // with 01/12/2023, gets one with registration code 20, which insereDados describes as
    // 'Desligamento'.
    if (a.saida.isValid())
        db::exec(db,
                 QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio) VALUES (:C, "
                                "1, 1, 20, :D)"),
                 {{QStringLiteral("C"), a.codigo}, {QStringLiteral("D"), a.saida}});
}

inline void insere(const QSqlDatabase& db, const Especial& e)
{
    pessoa(db, e.codigo, e.nome, e.cpf);
    // An invalid end date is bound as a null variant of type QDate, so an open bond like João's is
    // stored with DataFim NULL.
    db::exec(db,
             QStringLiteral("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, "
                            "CodTipoVinculo, DataInicio, DataFim, CodOrgao) VALUES (:C, 1, :V, "
                            ":I, :F, :O)"),
             {{QStringLiteral("C"), e.codigo},
              {QStringLiteral("V"), QString::fromLatin1(e.vinculo)},
              {QStringLiteral("I"), e.inicio},
              {QStringLiteral("F"),
               e.fim.isValid() ? QVariant(e.fim) : QVariant(QMetaType::fromType<QDate>())},
              {QStringLiteral("O"), e.orgao}});
}

// Programs 20 (unit 200, music) and 30 (unit 300, letters) under the centre
// 100; courses 300 and 301 of music, 310 of letters.
inline void insereDados(const QSqlDatabase& db)
{
    using namespace testsupport;
    // The using directive makes Unidade, Programa and Curso visible by their short names. The
    // matching insere functions are found through the types of their arguments, since the two
    // overloads of this namespace hide outer functions of that name.
    insere(db, Unidade{.codigo = 100, .nome = u8("Centro de Artes")});
    insere(
        db,
        Unidade{.codigo = 200, .nome = u8("Programa de Pós-Graduação em Música"), .superior = 100});
    insere(
        db,
        Unidade{.codigo = 300, .nome = u8("Programa de Pós-Graduação em Letras"), .superior = 100});
    // Both programs' units refer to the centre 100. This is an UPDATE, so it must come after the
    // units are inserted or it would change no row.
    db::exec(db, QStringLiteral("UPDATE ADMINI.ORGAO SET CodOrgaoReferencia = 100 WHERE CodOrgao "
                                "IN (200, 300)"));
    insere(db, Programa{.codigo = 20, .orgao = 200});
    insere(db, Programa{.codigo = 30, .orgao = 300});
    db::exec(db, u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                    "AmbitoNivelCursoPG) VALUES (1, 'Mestrado Acadêmico', 'S')"));
    db::exec(db, u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                    "AmbitoNivelCursoPG) VALUES (2, 'Doutorado', 'S')"));
    insere(db, Curso{.codigo = 300,
                     .nome = u8("Mestrado em Música"),
                     .programa = 20,
                     .nivel = 1,
                     .orgao = 200});
    insere(db, Curso{.codigo = 301,
                     .nome = u8("Doutorado em Música"),
                     .programa = 20,
                     .nivel = 2,
                     .orgao = 200});
    insere(db, Curso{.codigo = 310,
                     .nome = u8("Mestrado em Letras"),
                     .programa = 30,
                     .nivel = 1,
                     .orgao = 300});
    db::exec(db, u8("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
                    "SitAluDecorrenteRegistro) VALUES (20, 'Desligamento', 'DESLIGADO')"));
    // The leaving dates all lie before 05/03/2024, the latest being Lia's on 15/01/2024. The CPFs
    // differ in length, from Carla's 3456 to Bruno's eleven digits, and Ana's 4567890 returns
    // below for two special students with other person codes.
    const Aluno alunos[] = {
        {4567, "Ana Ribeiro", 300, QDate(2022, 3, 1), {}, 4567890},
        {4568, "Bruno Teixeira", 300, QDate(2023, 3, 1), {}, 12345678901},
        {4569, "Carla Moura", 300, QDate(2020, 3, 1), QDate(2023, 12, 1), 3456},
        {4570, "Davi Prado", 301, QDate(2019, 3, 1), QDate(2022, 6, 1)},
        {4571, "Elisa Lima", 301, QDate(2021, 3, 1)},
        {4572, "Fábio Souza", 301, QDate(2018, 3, 1), QDate(2023, 7, 1)},
        {4573, "Lia Costa", 301, QDate(2020, 8, 1), QDate(2024, 1, 15)},
        {4580, "Gina Alves", 310, QDate(2022, 3, 1)},
    };
    for (const Aluno& a : alunos)
        insere(db, a);
    // On 05/03/2024 two bonds are running: João's, which is open, and Karla's, which lasts until
    // 31/07/2024. Hugo, Iris and Mara have ended. Iris alone has bond "4", and Mara alone belongs
    // to unit 300.
    const Especial especiais[] = {
        {4590, "Hugo Reis", "1", QDate(2023, 8, 1), QDate(2023, 12, 15), 4567890},
        {4591, "Iris Nunes", "4", QDate(2023, 3, 1), QDate(2023, 11, 30)},
        {4592, "João Castro", "1", QDate(2024, 2, 1)},
        {4593, "Karla Dias", "1", QDate(2024, 1, 10), QDate(2024, 7, 31), 4567890},
        {4594, "Mara Lopes", "1", QDate(2022, 1, 10), QDate(2022, 7, 31), 0, 300},
    };
    for (const Especial& e : especiais)
        insere(db, e);
}

} // namespace alunosstricto
