/*
 * Prepares the database that the tests of these windows share, and gives them helpers to add
 * students and to read results. SetUp runs the base fixture, registers the windows, and then
 * writes periods, levels, programs and courses, each before the rows that refer to it. A derived
 * test adds its students with aluno, drives a window, and checks the document through textos or
 * the SQL it caused through quantos. No student exists until a test adds one.
 */
#pragma once

// The thesis, internship, needs and curricular report windows on a main
// window, registered. Two programs, Física (unit 200, courses 20 Mestrado and 21 Doutorado) and
// Química (unit 300, course 30 Mestrado), both starting in period 2023/1.

#include "platform/db/statementrecorder.h"
#include "relatorios/alunos/janelas.h"
#include "tests/support/construtores.h"
#include "tests/support/janelarelatorio.h"

namespace formacaotest {

class FormacaoTest : public janelatest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        // Needs the main window, so it comes after the base SetUp.
        relalunos::RegistraJanelas(*principal);
        using testsupport::insere;
        exec(QStringLiteral("INSERT INTO TIPOPERIODO (CodTipoPeriodo, SiglaPeriodo, OrdemPeriodo, "
                            "DenominacaoTipoPeriodo) VALUES (1, 'S', 1, 'Semestral')"));
        // The code holds the year and the order within it: 20231 gives 20231 / 10 = 2023 and 20231
        // % 10 = 1. Each arg fills the lowest marker left, so the three calls must keep this
        // order.
        for (int p : {20231, 20232, 20241})
            exec(QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, "
                                "SiglaPeriodo, OrdemPeriodo, CodTipoPeriodo) VALUES (%1, %2, "
                                "'S', %3, 1)")
                     .arg(p)
                     .arg(p / 10)
                     .arg(p % 10));
        exec(QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                            "AmbitoNivelCursoPG) VALUES (1, 'Mestrado', 'S')"));
        exec(QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                            "AmbitoNivelCursoPG) VALUES (2, 'Doutorado', 'S')"));
        const struct
        {
            int orgao;
            const char* nome;
        } programas[] = {{200, "Programa de Física"}, {300, "Programa de Química"}};
        // A program's code is its unit divided by 100, so unit 200 has program 2 and unit 300
        // program 3. The courses below use the same division and must keep matching it.
        for (const auto& p : programas) {
            insere(db, testsupport::Unidade{.codigo = p.orgao, .nome = QString::fromUtf8(p.nome)});
            insere(db, testsupport::Programa{p.orgao / 100, p.orgao});
            // Has no WHERE, so the second round also rewrites the first program, with the same
            // value.
            exec(QStringLiteral("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 20231"));
        }
        const struct
        {
            int codigo, nivel, orgao;
            const char* nome;
        } cursos[] = {{20, 1, 200, "Mestrado em Física"},
                      {21, 2, 200, "Doutorado em Física"},
                      {30, 1, 300, "Mestrado em Química"}};
        for (const auto& c : cursos)
            insere(db, testsupport::Curso{.codigo = c.codigo,
                                          .nome = QString::fromUtf8(c.nome),
                                          .programa = c.orgao / 100,
                                          .nivel = c.nivel,
                                          .orgao = c.orgao});
    }

    void exec(const QString& sql, const db::Params& p = {}) { db::exec(db, sql, p); }

    // A person and a course link of hers, admitted on that day.
    void aluno(int pessoa, const char* nome, int curso, const QDate& ingresso = QDate(2022, 3, 1))
    {
        // Inserts the person as well as the link, whose sequence is fixed at 1, so call it once
        // for each person.
        testsupport::insere(db, testsupport::Pessoa{pessoa, QString::fromUtf8(nome)});
        exec(QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                            "DataIngresso) VALUES (:P, 1, :C, :I)"),
             {{QStringLiteral("P"), pessoa},
              {QStringLiteral("C"), curso},
              {QStringLiteral("I"), ingresso}});
    }

    // How many of the recorded statements name the text.
    static int quantos(const db::StatementRecorder& gravador, const char* texto)
    {
        // Counts statements, not occurrences, and ignores case. It matches any part of the SQL, so
        // "PERIODO" would count statements on both TIPOPERIODO and PERIODOLETIVO.
        int n = 0;
        for (const db::RecordedStatement& c : gravador.statements())
            n += c.sql.contains(QLatin1String(texto), Qt::CaseInsensitive);
        return n;
    }

    // The texts of the named controls in reading order, page by page ("--"
    // between pages unless told not to).
    static QStringList textos(const report::Document& doc, const QStringList& nomes,
                              bool paginas = true)
    {
        // The separator waits for a first text, so leading pages without a match add nothing.
        // Later ones still do: a match, a page without one and another match give "A", "--", "--",
        // "B".
        QStringList out;
        for (const report::Page& p : doc.pages) {
            if (!out.isEmpty() && paginas)
                out << QStringLiteral("--");
            // The names are taken together, so the texts of different controls come interleaved as
            // they are read on the page, not grouped by control.
            for (const report::Item* i : report::textInReadingOrder(p))
                if (nomes.contains(i->name))
                    out << i->text;
        }
        return out;
    }
};

} // namespace formacaotest
