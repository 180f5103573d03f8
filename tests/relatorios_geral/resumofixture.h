/*
 * Fills a test database with a small set of programs, courses and students, and gives tests the
 * means to work the yearly summary window and read what it prints. SetUp writes the rows and
 * registers the windows before each test body runs. A test then opens the window, picks an organ
 * and a year, clicks its options and asks for a preview. The preview it gets back is the input of
 * the reading helpers, which return the report's class or its printed text line by line. The
 * expected results in the tests rest on the exact codes and dates inserted here, so a changed row
 * can alter several of them.
 */
#pragma once

// The yearly summary's window on a main window, over one small office in
// 2007. Organ 10 "Programa de Física" (courses 1 doctorate, 2 academic
// master's, 3 inter-institutional master's, 4 specialization, 5 of level
// code 7, 8 improvement), 20 "Programa de Química" (6 improvement), 30
// "Programa de Biologia" (7 academic master's), 40 "Centro de Música"
// (no course). Students:
//   101 Ana (1) defended and homologated in 2007;
//   102 Bruno (3) defended in 2007;
//   103 Carla (2) no registration, a thesis enrolment of 2007, classes of 20
//       and 30 in 2007;
//   104 Diego (2) no registration, only an excluded thesis enrolment;
//   105 Elisa (2) admitted in 2006 and again in 2007;
//   106 Fábio (1) on leave in February 2007, back in September;
//   107 Gabriela (4) and 108 Hugo (5) admitted in 2007;
//   109 Íris, special student of 10: a bond up to February 2007, one from
//       August;
//   110 João (6, Química) in a class of 10 in 2007;
//   111 Karen (7, Biologia) in two classes of 10 in 2007;
//   112 Lucas (8) in a class of 20 in 2007.

#include "frame/direitos.h"
#include "frame/formpreview.h"
#include "frame/selecaorelatorio.h"
#include "platform/report/pagemodel.h"
#include "platform/ui/widgets.h"
#include "relatorios/geral/janelas.h"
#include "tests/relatorios_geral/textos.h"
#include "tests/support/construtores.h"
#include "tests/support/golden.h"
#include "tests/support/janelarelatorio.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <map>
#include <optional>
#include <ostream>

namespace resumotest {

using relgeraltest::u8;

// The members are protected so that test bodies, which GoogleTest compiles as subclasses of the
// fixture, can call them. The abre and visualiza declared here hide the inherited functions of the
// same name that take an action or button name.
class ResumoTest : public janelatest::JanelaRelatorioTest
{
protected:
    // The base SetUp comes first because the rows go through db and the registration needs
    // principal. Organs precede programs and courses, and people and courses precede admissions,
    // so the codes a row refers to are already there.
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        using testsupport::insere;
        const std::pair<int, const char*> orgaos[] = {{10, "Programa de Física"},
                                                      {20, "Programa de Química"},
                                                      {30, "Programa de Biologia"},
                                                      {40, "Centro de Música"}};
        for (const auto& [codigo, nome] : orgaos) {
            insere(db, testsupport::Unidade{
                           .codigo = codigo, .nome = u8(nome), .tipo = 8, .nomeDeConsulta = true});
            // Organ 40 gets no program row, which makes it an organ outside the programs. For the
            // others the program code equals the organ code.
            if (codigo < 40)
                insere(db, testsupport::Programa{codigo, codigo});
        }
        exec(QStringLiteral("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 2006101 WHERE "
                            "CodOrgao = 10"));
        const std::pair<int, const char*> niveis[] = {
            {1, "Doutorado"},      {2, "Mestrado Acadêmico"}, {3, "Mestrado Profissionalizante"},
            {4, "Especialização"}, {5, "Aperfeiçoamento"},    {7, "Residência"}};
        for (const auto& [codigo, nome] : niveis)
            db::exec(db,
                     QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, "
                                    "NomeNivelCursoPG) VALUES (:C, :N)"),
                     {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), u8(nome)}});
        // The nivel column refers to the levels above, not to the course's own code: course 5 has
        // level 7, "Residência", and course 6 has level 5, "Aperfeiçoamento".
        const struct
        {
            int codigo;
            const char* nome;
            int nivel, orgao;
        } cursos[] = {{1, "Doutorado em Física", 1, 10},
                      {2, "Mestrado em Física", 2, 10},
                      {3, "Mestrado Interinstitucional em Física", 2, 10},
                      {4, "Especialização em Física Médica", 4, 10},
                      {5, "Residência em Física Médica", 7, 10},
                      {6, "Aperfeiçoamento em Química", 5, 20},
                      {7, "Mestrado em Biologia", 2, 30},
                      {8, "Aperfeiçoamento em Física", 5, 10}};
        // The one orgao value serves as both program and organ, which works because the two codes
        // are equal for organs 10, 20 and 30.
        for (const auto& c : cursos)
            insere(db, testsupport::Curso{.codigo = c.codigo,
                                          .nome = u8(c.nome),
                                          .programa = c.orgao,
                                          .nivel = c.nivel,
                                          .orgao = c.orgao});
        // Course 3 has the same level as course 2, so AmbitoCurso 'I' is what tells the
        // inter-institutional master's from the academic one.
        exec(QStringLiteral("UPDATE CURSOQORVA SET AmbitoCurso = 'I' WHERE CodCurso = 3"));
        const std::pair<int, const char*> pessoas[] = {
            {101, "Ana Lima"},       {102, "Bruno Reis"},  {103, "Carla Dias"},
            {104, "Diego Melo"},     {105, "Elisa Nunes"}, {106, "Fábio Gomes"},
            {107, "Gabriela Rocha"}, {108, "Hugo Alves"},  {109, "Íris Costa"},
            {110, "João Pires"},     {111, "Karen Souza"}, {112, "Lucas Vieira"}};
        for (const auto& [codigo, nome] : pessoas)
            insere(db, testsupport::Pessoa{codigo, u8(nome)});
        // Elisa (105) has two admissions to course 2, told apart by seq: 1 in 2006 and 2 in 2007.
        // Íris (109) has none, since her link to organ 10 is in ALUNODISCIPLINAPG.
        const struct
        {
            int pessoa, seq, curso;
            const char* ingresso;
        } admissoes[] = {
            {101, 1, 1, "2005-03-01"}, {102, 1, 3, "2005-03-01"}, {103, 1, 2, "2006-03-01"},
            {104, 1, 2, "2006-03-01"}, {105, 1, 2, "2006-03-01"}, {105, 2, 2, "2007-08-01"},
            {106, 1, 1, "2004-03-01"}, {107, 1, 4, "2007-03-01"}, {108, 1, 5, "2007-03-01"},
            {110, 1, 6, "2006-03-01"}, {111, 1, 7, "2006-03-01"}, {112, 1, 8, "2006-03-01"}};
        for (const auto& a : admissoes)
            db::exec(db,
                     QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                    "CodCurso, DataIngresso) VALUES (:P, :S, :C, :D)"),
                     {{QStringLiteral("P"), a.pessoa},
                      {QStringLiteral("S"), a.seq},
                      {QStringLiteral("C"), a.curso},
                      {QStringLiteral("D"), QString::fromLatin1(a.ingresso)}});
        // Each kind of record carries the status it leaves the student in. Fábio's records show
        // it: type 5 on 1 February 2007 makes him 'AFASTADO', and type 6 on 1 September makes him
        // 'ATIVO' again.
        exec(u8("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
                "SitAluDecorrenteRegistro) VALUES (1, 'Abandono', 'DESLIGADO'), (5, 'Trancamento', "
                "'AFASTADO'), (6, 'Retorno', 'ATIVO'), (15, 'Defesa', 'ATIVO'), (16, "
                "'Homologação', 'ATIVO')"));
        const struct
        {
            int pessoa, registro, tipo;
            const char* data;
        } registros[] = {{101, 1, 15, "2007-06-10"},
                         {101, 2, 16, "2007-09-01"},
                         {102, 1, 15, "2007-07-01"},
                         {106, 1, 5, "2007-02-01"},
                         {106, 2, 6, "2007-09-01"}};
        // The admission number is fixed at 1 in the SQL, which fits because the three students
        // listed have a single admission each. A record for Elisa's second admission would need
        // that number as a parameter.
        for (const auto& r : registros)
            db::exec(db,
                     QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                    "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio) VALUES "
                                    "(:P, 1, :R, :T, :D)"),
                     {{QStringLiteral("P"), r.pessoa},
                      {QStringLiteral("R"), r.registro},
                      {QStringLiteral("T"), r.tipo},
                      {QStringLiteral("D"), QString::fromLatin1(r.data)}});
        // The year 2007 has two periods and 2006 has one, so whatever is counted for 2007 has to
        // take in both 2007101 and 2007102.
        exec(QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, "
                            "SiglaPeriodo, OrdemPeriodo) VALUES (2006101, 2006, 'S', 1), "
                            "(2007101, 2007, 'S', 1), (2007102, 2007, 'S', 2)"));
        // Thesis enrolments of 2007: Carla's counts, Diego's was excluded.
        exec(QStringLiteral("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, "
                            "NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade) VALUES (103, 1, 1), "
                            "(104, 1, 1)"));
        // These rows share their first three key values with the two rows above. Carla's and
        // Diego's differ in nothing but the person and IndicadorExclusaoMatriculado, so that flag
        // alone decides that his enrolment does not count.
        exec(QStringLiteral("INSERT INTO HISTORICOPROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                            "NrSeqAcompanhaAtividade, NrSeqHistoricoProjeto, "
                            "PeriodoLetivoValidade, IndicadorExclusaoMatriculado) VALUES (103, 1, "
                            "1, 1, 2007101, 'N'), (104, 1, 1, 1, 2007101, 'S')"));
        // Both bonds touch 2007, one up to 1 February and one from 1 August with no end, so Íris
        // has two rows for the year but is one person.
        exec(QStringLiteral("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, NrSeqAlunoDisciplinaPG, "
                            "CodTipoVinculo, DataInicio, DataFim, CodOrgao) VALUES (109, 1, '1', "
                            "'2006-03-01', '2007-02-01', 10), (109, 2, '1', '2007-08-01', NULL, "
                            "10)"));
        exec(QStringLiteral("INSERT INTO TIPORELACAO (TipoRelacao) VALUES (1)"));
        // A class has no organ of its own in the rows below; it takes the organ from its activity:
        // 100 and 101 belong to 10, 200 to 20 and 300 to 30.
        exec(QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, CodOrgao) VALUES "
                            "(100, 10), (101, 10), (200, 20), (300, 30)"));
        // The columns are person, period and activity. Each row crosses programs: João's course
        // belongs to 20 but activity 100 to 10, and Carla's course belongs to 10 but activities
        // 200 and 300 to 20 and 30.
        const int turmas[][4] = {{110, 2007101, 100}, {111, 2007101, 100}, {111, 2007102, 101},
                                 {103, 2007101, 200}, {103, 2007102, 300}, {112, 2007101, 200}};
        for (const auto& t : turmas)
            db::exec(db,
                     QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                    "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
                                    "NrSeqTurma, NrSeqAlunoCursoPG, TipoRelacao) VALUES (:P, :L, "
                                    ":A, 'A', 1, 1, 1)"),
                     {{QStringLiteral("P"), t[0]},
                      {QStringLiteral("L"), t[1]},
                      {QStringLiteral("A"), t[2]}});

        relgeral::RegistraJanelas(*principal);
    }

    // Runs the action and returns the window that is active afterwards. The check is an EXPECT
    // because GoogleTest's ASSERT macros need a void function, so a null pointer can come back
    // with the failure already recorded.
    QWidget* abre()
    {
        aciona("pg0153");
        QWidget* j = ativa();
        EXPECT_NE(j, nullptr);
        return j;
    }

    // click() does nothing on a disabled button but does work on a hidden one, so a test must
    // first make a choice available before it clicks it.
    static void clica(QWidget* janela, const char* nome)
    {
        filho<QAbstractButton>(janela, nome)->click();
    }

    // A click on "Visualiza": the preview it opened, or none.
    frame::TFormPreview* visualiza(QWidget* janela)
    {
        // The number of previews before the click tells whether it opened one: with 2 open before,
        // exactly 3 must be open after, and the last is the new one. Any other number gives null,
        // as when the window answers with a message.
        const qsizetype antes = previews().size();
        clica(janela, "Visualiza");
        settle();
        if (previews().size() != antes + 1)
            return nullptr;
        frame::TFormPreview* p = previews().last();
        // Waits for the report, so that callers can read its pages straight away.
        p->aguardaRelatorio();
        return p;
    }

    // The class of the report a preview shows.
    static QString classe(const frame::TFormPreview* p)
    {
        // A null preview gives an empty string, so a comparison fails with a message instead of
        // crashing. The search is by the base type, and metaObject() then gives the actual class
        // with its namespace, such as "relgeral::TRelGeralAlunos".
        const auto* r = p ? p->findChild<report::Report*>() : nullptr;
        return r ? QString::fromLatin1(r->metaObject()->className()) : QString();
    }

    // Organ 10 and the year 2007 picked.
    void escolheFisica2007(QWidget* j)
    {
        // The organ has to come first, because the year picker refuses to open while no organ is
        // chosen.
        escolhe(j, "ComboEdit1Botao", "CodOrgao", 10);
        escolhe(j, "ComboEdit2Botao", "AnoPeriodo", 2007);
        EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit2")->text(), QStringLiteral("2007"))
            << messages->texts().join(QLatin1Char('|')).toStdString();
    }

    // Each printed line of a page model: the texts at one height, by "|".
    static QStringList linhas(const report::Document& doc, const QString& prefixo = {})
    {
        QStringList out;
        for (const report::Page& p : doc.pages) {
            std::map<int, QStringList> porAltura;
            // Heights are rounded to tenths to serve as keys: tops of 12.31 and 12.34 both give
            // 123 and form one line, while 12.42 gives 124 and starts another. The map sorts the
            // lines from top to bottom, and texts within a line keep the order of the page's
            // items. An empty prefixo takes every item that has text.
            for (const report::Item& i : p.items)
                if (!i.text.isEmpty() && (prefixo.isEmpty() || i.name.startsWith(prefixo)))
                    porAltura[qRound(i.rect.top() * 10)] << i.text;
            for (const auto& [y, textos] : porAltura)
                out << textos.join(QLatin1Char('|'));
        }
        return out;
    }

    // The lines under the page header of a preview's report.
    static QStringList corpo(const frame::TFormPreview* p)
    {
        // Header items are recognised by their control's name, so a body item with the same name
        // would be left out too. Without a report the set stays empty and nothing is filtered.
        // Unlike in classe, p must not be null.
        QSet<QString> cabecalho;
        if (const auto* r = p->findChild<report::Report*>())
            for (const report::Control& c : r->pageHeader->controls)
                cabecalho.insert(c.name);
        QStringList out;
        for (const report::Page& pagina : p->documento().pages) {
            // A new map for each page keeps texts at the same height on two pages from merging
            // into one line.
            std::map<int, QStringList> porAltura;
            for (const report::Item& i : pagina.items)
                if (!i.text.isEmpty() && !cabecalho.contains(i.name))
                    porAltura[qRound(i.rect.top() * 10)] << i.text;
            for (const auto& [y, textos] : porAltura)
                out << textos.join(QLatin1Char('|'));
        }
        return out;
    }
};

} // namespace resumotest
