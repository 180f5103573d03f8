/*
 * Fills a test database with classes, their teachers and their enrolments for reports on teaching
 * load. Activities and periods come first, then teachers with their bonds, then the class rows,
 * and last the teaching and enrolment rows that refer to a class by activity, class letter,
 * sequence and period. A class can therefore have teachers or students without having a class row,
 * and the data includes one such case. The tests expect exact totals from these rows, so a changed
 * number here changes their lists and stored pages.
 */
#pragma once

// Level-2 classes of 2006 and 2007. Biologia (500): Ecologia (1001, BIO001,
// 45 h) class A of 2006/1 with a 4-credit plan, six students, Ana (3 + 1 h)
// and Bruno (2 + null); class C of 2006/2 cancelled, two students, Ana
// (1 + 1) and Caio (1 + 0); Genética (1002, BIO002, 30 h) class B of 2006/2
// without students, Caio (2 + 2) and Davi, a teacher of type 4; class A of
// 2007/1 with Ana. Geologia (600): Mineralogia (2001, GEO001, 60 h) class A
// of 2006/1 without a class row, three students, Eva (4 + 0). A level-1
// class of 2006 with Ana. Ana (two bonds) and Bruno are allocated to
// Botânica (800), Caio, Davi and Eva to Zoologia (900); Bruno's other bond,
// of category 20 in Zoologia, is not counted.

#include "platform/db/sql.h"
#include "platform/util/utf8.h"
#include "tests/support/construtores.h"

#include <QSqlDatabase>

namespace vagastest {

// Must run once on a database without these codes. Class rows store an empty cancellation mark as
// a typed null, so the data holds three states: null, "N" and "S". Only "S" is treated as
// cancelled by the tests.
inline void insereDados(const QSqlDatabase& db)
{
    using util::u8;
    const auto exec = [&db](const QString& sql) { db::exec(db, sql); };
    using testsupport::insere;
    insere(db, testsupport::Unidade{.codigo = 500, .nome = u8("Programa de Biologia"), .tipo = 11});
    insere(db, testsupport::Unidade{.codigo = 600, .nome = u8("Programa de Geologia"), .tipo = 11});
    insere(db,
           testsupport::Unidade{.codigo = 800, .nome = u8("Departamento de Botânica"), .tipo = 5});
    insere(db,
           testsupport::Unidade{.codigo = 900, .nome = u8("Departamento de Zoologia"), .tipo = 5});
    insere(db, testsupport::Programa{50, 500});
    insere(db, testsupport::Programa{60, 600});
    // The code is the year times 1000 plus the order, and the teaching rows below divide by 1000
    // to get the year back. Period 2003001 has no classes; it only starts the course versions,
    // well before the first class.
    for (const auto& [codigo, ano, ordem] :
         {std::tuple{2006001, 2006, 1}, std::tuple{2006002, 2006, 2}, std::tuple{2007001, 2007, 1},
          std::tuple{2003001, 2003, 1}})
        exec(QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, "
                            "SiglaPeriodo, OrdemPeriodo) VALUES (%1, %2, 'S', %3)")
                 .arg(codigo)
                 .arg(ano)
                 .arg(ordem));
    // The code is text, hence the quotes. Type 4 is there so that Davi's row can refer to it and
    // still be left out of the per-program report.
    for (const char* tipo : {"1", "2", "4"})
        exec(QStringLiteral("INSERT INTO TIPOATIVIDADEDOCENTE (CodTipoAtividadeDocente) VALUES "
                            "('%1')")
                 .arg(QLatin1String(tipo)));
    exec(QStringLiteral("INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao) VALUES (1, "
                        "'Regular')"));
    // The last entry differs from the others in its level: it belongs to Biologia and has a
    // teacher and a student in 2006, so only a filter on the level can keep it out.
    const struct
    {
        int codigo;
        const char* nome;
        int orgao, nivel;
        const char* sigla;
        int horas;
    } atividades[] = {{1001, "Ecologia", 500, 2, "BIO001", 45},
                      {1002, "Genética", 500, 2, "BIO002", 30},
                      {2001, "Mineralogia", 600, 2, "GEO001", 60},
                      {3001, "Botânica Básica", 500, 1, "BIO100", 30}};
    for (const auto& a : atividades) {
        db::exec(db,
                 QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                "NomeAtividadeEnsino, CodOrgao, CodNivelCurso) VALUES (:A, :N, "
                                ":O, :V)"),
                 {{QStringLiteral("A"), a.codigo},
                  {QStringLiteral("N"), u8(a.nome)},
                  {QStringLiteral("O"), a.orgao},
                  {QStringLiteral("V"), a.nivel}});
        // The hours live in the version of the course, not in the activity. They are what the
        // report prints for a class without a plan, such as 45 for class C.
        db::exec(db,
                 QStringLiteral("INSERT INTO DISCIPLINATEMPORAL (CodAtividadeEnsino, "
                                "PeriodoLetivoInicio, CodSemanticoDisciplina, NomeDisciplina, "
                                "CargaHorariaTotal) VALUES (:A, 2003001, :S, :N, :H)"),
                 {{QStringLiteral("A"), a.codigo},
                  {QStringLiteral("S"), QLatin1String(a.sigla)},
                  {QStringLiteral("N"), u8(a.nome)},
                  {QStringLiteral("H"), a.horas}});
    }
    // An initializer_list does not own its pairs. They live as long as this local array, so an
    // entry must not be copied out and used after the function ends.
    const struct
    {
        int pessoa;
        const char* nome;
        int matricula;
        std::initializer_list<std::pair<int, int>> vinculos; // category, allocation
    } docentes[] = {{701, "Ana Lima", 7001, {{15, 800}, {16, 800}}},
                    {702, "Bruno Reis", 7002, {{17, 800}, {20, 900}}},
                    {703, "Caio Souza", 7003, {{15, 900}}},
                    {704, "Davi Nunes", 7004, {{15, 900}}},
                    {705, "Eva Prado", 7005, {{18, 900}}}};
    // A teacher is tied to a department in two steps: the person to a registration number, and
    // that number to one or more bonds, each with its own allocation.
    for (const auto& d : docentes) {
        insere(db, testsupport::Pessoa{d.pessoa, u8(d.nome)});
        exec(QStringLiteral("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES "
                            "(%1, %2)")
                 .arg(d.matricula)
                 .arg(d.pessoa));
        // Starts again for each teacher, so the bonds count from 1: Ana gets (7001, 1) and (7001,
        // 2).
        int vinculo = 0;
        // Ana's two bonds have the same allocation, so a plain join would give each of her class
        // rows twice and turn her 4 hours in class A into 8.
        for (const auto& [categoria, lotacao] : d.vinculos)
            exec(QStringLiteral("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo, "
                                "CodCategoria, Lotacao) VALUES (%1, %2, %3, %4)")
                     .arg(d.matricula)
                     .arg(++vinculo)
                     .arg(categoria)
                     .arg(lotacao));
    }
    // Class rows: activity, class, period, cancelled.
    for (const auto& [atividade, turma, periodo, cancelada] :
         {std::tuple{1001, "A", 2006001, ""}, std::tuple{1001, "C", 2006002, "S"},
          std::tuple{1002, "B", 2006002, "N"}, std::tuple{1001, "A", 2007001, ""},
          std::tuple{3001, "A", 2006001, ""}})
        db::exec(db,
                 QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, "
                                "NrSeqTurma, PeriodoLetivoValidade, IndicadorCancelamento) VALUES "
                                "(:A, :T, 1, :P, :C)"),
                 {{QStringLiteral("A"), atividade},
                  {QStringLiteral("T"), QLatin1String(turma)},
                  {QStringLiteral("P"), periodo},
                  {QStringLiteral("C"), *cancelada ? QVariant(QLatin1String(cancelada))
                                                   : QVariant(QMetaType::fromType<QString>())}});
    // The only plan. Its 4 credits make class A of 2006/1 print 60 hours instead of the 45 of the
    // version, while the other classes fall back on theirs.
    exec(QStringLiteral("INSERT INTO PLANOENSINOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                        "PeriodoLetivoValidade, NrCreditos) VALUES (1001, 'A', 1, 2006001, 4)"));
    // One entry per teacher and class; a class with two teachers has two entries, and its students
    // must not be split or doubled between them.
    const struct
    {
        int pessoa, seq, atividade;
        const char* turma;
        int periodo;
        const char* tipo;
        // QVariant rather than int, so that Bruno's practical hours can be null and not 0. The two
        // reports treat that null differently, so it must stay.
        QVariant teorica, pratica;
    } turmas[] = {
        {701, 1, 1001, "A", 2006001, "1", 3, 1}, {702, 1, 1001, "A", 2006001, "2", 2, QVariant()},
        {701, 1, 1001, "C", 2006002, "1", 1, 1}, {703, 1, 1001, "C", 2006002, "2", 1, 0},
        {703, 1, 1002, "B", 2006002, "1", 2, 2}, {704, 1, 1002, "B", 2006002, "4", 2, 0},
        {701, 1, 1001, "A", 2007001, "1", 2, 2}, {705, 1, 2001, "A", 2006001, "1", 4, 0},
        {701, 1, 3001, "A", 2006001, "1", 2, 0}};
    // Every row starts on 1 March of its year, also in the second period: 2006002 / 1000 gives
    // 2006. The test of the teacher who left on 2006-03-01 relies on that date.
    for (const auto& t : turmas)
        db::exec(db,
                 QStringLiteral("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, "
                                "CodAtividadeEnsino, CodTurma, NrSeqTurma, PeriodoLetivoValidade, "
                                "DataInicio, CargaHorSemTeorica, CargaHorSemPratica, "
                                "CodTipoAtividadeDocente) VALUES (:P, :S, :A, :T, 1, :L, :I, :CT, "
                                ":CP, :D)"),
                 {{QStringLiteral("P"), t.pessoa},
                  {QStringLiteral("S"), t.seq},
                  {QStringLiteral("A"), t.atividade},
                  {QStringLiteral("T"), QLatin1String(t.turma)},
                  {QStringLiteral("L"), t.periodo},
                  {QStringLiteral("I"), QDateTime(QDate(t.periodo / 1000, 3, 1), QTime(0, 0))},
                  {QStringLiteral("CT"), t.teorica},
                  {QStringLiteral("CP"), t.pratica},
                  {QStringLiteral("D"), QLatin1String(t.tipo)}});
    // Students: class, period, how many.
    int aluno = 9000;
    // The student code keeps rising across classes, so no student is in two of them: 6 + 2 + 3 + 1
    // + 1 enrolments use 9001 to 9013. Class B of Genética is not listed, which is what gives it 0
    // students.
    for (const auto& [atividade, turma, periodo, n] :
         {std::tuple{1001, "A", 2006001, 6}, std::tuple{1001, "C", 2006002, 2},
          std::tuple{2001, "A", 2006001, 3}, std::tuple{1001, "A", 2007001, 1},
          std::tuple{3001, "A", 2006001, 1}})
        for (int i = 0; i < n; ++i)
            db::exec(db,
                     QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                    "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                                    "NrSeqTurma, TipoRelacao) VALUES (:P, :L, :A, :T, 1, 1)"),
                     {{QStringLiteral("P"), ++aluno},
                      {QStringLiteral("L"), periodo},
                      {QStringLiteral("A"), atividade},
                      {QStringLiteral("T"), QLatin1String(turma)}});
}

} // namespace vagastest
