/*
 * Fills a test database with two programs, their courses and six students, and gives the derived
 * tests two helpers to press buttons and read boxes in a window. Before the data goes in, it
 * registers the windows on the main window, sets the institution in two namespaces and points the
 * library settings at a fake server owned by the fixture. Rows go in from the general to the
 * particular: units, periods, programs, courses, people, then what each student did, and later
 * rows refer to earlier ones by fixed codes. Teardown puts both institutions back to empty, since
 * they are set through free functions and not held by the fixture.
 */
#pragma once

// The attestation windows on a main window, over a small office:
//   unit 1 Universidade Qorva; 100 "Programa de Música" (Rua das Flores, 100,
//   Centro, CEP, city, phone, fax, e-mail), program 10, trimester periods;
//   110 "Programa de Física" (no street, a number, Campus), program 11,
//   semester periods, multidisciplinary.
//   Course 11 "Música" (doctorate) of 10; course 12 "Física" (master's) of 11;
//   course 13 "Música Livre" of 10 without a CURSOPG row.
//   Periods 2024011 (T), 2024012 (T), 2024021 (S), 2024031 (X).
//   Activities 1 Harmonia (100), 2 Contraponto (100), 3 Mecânica (110).
//   Students of course 11 in 2024011:
//     501 Carlos Souza (M): classes Harmonia and Mecânica;
//     502 Beatriz Lima (F, area "Composição"): only a registration 21;
//     503 Daniel Reis: only a removed thesis row;
//     504 Elisa Prado: a class, but left yesterday;
//     505 Fábio Melo: a thesis row not removed.
//   511 Gustavo Neves (M) of course 12 in 2024021 and 2024031, a class each.

#include "ensino/qrcomprovantematricula.h"
#include "frame/biblioteca.h"
#include "relatorios/geral/fichacartao.h"
#include "relatorios/geral/janelas.h"
#include "tests/relatorios_geral/textos.h"
#include "tests/support/bibliotecafake.h"
#include "tests/support/construtores.h"
#include "tests/support/janelarelatorio.h"

#include <QLineEdit>
#include <QRadioButton>

namespace atestadostest {

using relgeraltest::u8;

class AtestadosTest : public janelatest::JanelaRelatorioTest
{
protected:
    // The builders write what their structs hold, and plain SQL adds the columns and tables they
    // are not used for. The codes are repeated by hand across the statements, so changing one
    // means changing every row that names it.
    void SetUp() override
    {
        // The base goes first: the next line dereferences the main window, which this class never
        // creates.
        JanelaRelatorioTest::SetUp();
        relgeral::RegistraJanelas(*principal);
        frame::Instituicao i;
        i.cidade = QStringLiteral("Porto Qorva");
        // The same value goes to both namespaces because each has its own function for it; setting
        // one would leave the windows of the other without the city.
        relgeral::DefineInstituicao(i);
        ensino::DefineInstituicao(i);
        // The port is asked of the running fake instead of being written down, so this call
        // depends on the fake member having been built already, which C++ ensures before SetUp
        // runs.
        frame::ConfiguraBiblioteca({QStringLiteral("127.0.0.1"), biblioteca.porta(), 700, {}});
        using testsupport::insere;
        insere(db, testsupport::Unidade{.codigo = 1, .nome = u8("Universidade Qorva")});
        insere(db, testsupport::Unidade{
                       .codigo = 100, .nome = u8("Programa de Música"), .superior = 1});
        insere(db, testsupport::Unidade{
                       .codigo = 110, .nome = u8("Programa de Física"), .superior = 1});
        // An UPDATE that matches no row changes nothing and reports no error, so the unit has to
        // be inserted before this.
        exec(
            u8("UPDATE ADMINI.ORGAO SET Logradouro = 'Rua das Flores', NrLogradouro = 100, "
               "Bairro = 'Centro', CEP = 90000000, Cidade = 'Porto Qorva', Telefone = "
               "'5133330000', Fax = '5133330001', EMail = 'musica@qorva.br' WHERE CodOrgao = 100"));
        // The street is not named here, which leaves this unit with a number and a district but no
        // street to print before them.
        exec(u8("UPDATE ADMINI.ORGAO SET NrLogradouro = 55, Bairro = 'Campus', Cidade = 'Porto "
                "Qorva' WHERE CodOrgao = 110"));
        exec(u8("INSERT INTO TIPOPERIODO (CodTipoPeriodo, SiglaPeriodo, OrdemPeriodo, "
                "DenominacaoTipoPeriodo) VALUES (1, 'T', 1, 'Primeiro Trimestre'), (2, 'T', 2, "
                "'Segundo Trimestre'), (3, 'S', 1, 'Primeiro Semestre'), (4, 'X', 1, 'Avulso')"));
        // Sigla and order repeat those of the period type: 2024012 is T with order 2, hence type
        // 2, while 2024021 is S with order 1, hence type 3. Period 2023011 belongs to an earlier
        // year and no student row uses it.
        exec(u8("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, SiglaPeriodo, "
                "OrdemPeriodo, CodTipoPeriodo) VALUES (2023011, 2023, 'T', 1, 1), (2024011, "
                "2024, 'T', 1, 1), (2024012, 2024, 'T', 2, 2), (2024021, 2024, 'S', 1, 3), "
                "(2024031, 2024, 'X', 1, 4)"));
        // A program gets its kind of period through this one period: 2024011 leads to T for
        // program 10, and 2024021 to S for program 11.
        exec(u8("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao, PeriodoLetivoPrograma, "
                "IndicadorMultidisciplinar) VALUES (10, 100, 2024011, 'N'), (11, 110, 2024021, "
                "'S')"));
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                "AmbitoNivelCursoPG) VALUES (1, 'Doutorado', 'S'), (2, 'Mestrado', 'S')"));
        insere(db,
               testsupport::Curso{
                   .codigo = 11, .nome = u8("Música"), .programa = 10, .nivel = 1, .orgao = 100});
        insere(db,
               testsupport::Curso{
                   .codigo = 12, .nome = u8("Física"), .programa = 11, .nivel = 2, .orgao = 110});
        // Written by hand and not through testsupport::Curso, so that nothing but the name row
        // exists for this course.
        exec(u8("INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES (13, 'Música Livre')"));
        exec(u8("INSERT INTO AREACONCENTRACAO (CodPrograma, CodAreaConcentracao, "
                "NomeAreaConcentracao) VALUES (10, 1, 'Composição')"));
        exec(u8("INSERT INTO TIPORELACAO (TipoRelacao, DenominacaoTipoRelacao) VALUES (6, "
                "'Matriculado')"));
        exec(u8("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, NomeRegistroAluno, "
                "SitAluDecorrenteRegistro) VALUES (21, 'Matrícula', 'ATIVO'), (5, 'Desligamento', "
                "'DESLIGADO')"));
        exec(u8("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, "
                "SiglaAtividadeEnsino, NrCreditosVigente, CodOrgao) VALUES (1, 'Harmonia', 'MUS1', "
                "2, 100), (2, 'Contraponto', 'MUS2', 4, 100), (3, 'Mecânica', 'FIS1', 3, 110)"));
        const struct
        {
            int pessoa;
            const char* nome;
            const char* sexo;
            int curso;
        } alunos[] = {{501, "Carlos Souza", "M", 11}, {502, "Beatriz Lima", "F", 11},
                      {503, "Daniel Reis", "M", 11},  {504, "Elisa Prado", "F", 11},
                      {505, "Fábio Melo", "M", 11},   {511, "Gustavo Neves", "M", 12}};
        // Every student gets admission number 1. The class, registration and thesis rows below
        // repeat that 1, and would belong to no admission if it changed here.
        for (const auto& a : alunos) {
            insere(db, testsupport::Pessoa{.codigo = a.pessoa, .nome = u8(a.nome)});
            // Sex is set afterwards because the person is inserted with just a code and a name.
            db::exec(db, u8("UPDATE ADMINI.PESSOA SET Sexo = :S WHERE CodPessoa = :P"),
                     {{u8("S"), QLatin1String(a.sexo)}, {u8("P"), a.pessoa}});
            db::exec(db,
                     u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                        "DataIngresso) VALUES (:P, 1, :C, '2023-03-01')"),
                     {{u8("P"), a.pessoa}, {u8("C"), a.curso}});
        }
        exec(u8("UPDATE ALUNOCURSOPG SET CodAreaConcentracao = 1 WHERE CodPessoa = 502"));
        // The second row of 501 is in activity 3, which belongs to unit 110, so this student of
        // program 10 has a class in each of the two programs' units.
        exec(u8("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, PeriodoLetivoValidade, "
                "CodAtividadeEnsino, CodTurma, NrSeqTurma, NrSeqAlunoCursoPG, TipoRelacao) VALUES "
                "(501, 2024011, 1, 'A', 1, 1, 6), (501, 2024011, 3, 'A', 1, 1, 6), (504, 2024011, "
                "1, 'A', 1, 1, 6), (511, 2024021, 3, 'A', 1, 1, 6), (511, 2024031, 3, 'A', 1, 1, "
                "6)"));
        // The registration of 502 is tied to period 2024011, while that of 504 has a date and no
        // period. The date is fixed text: 2024-03-04 is yesterday only as long as the tests take
        // 2024-03-05 as today.
        exec(u8("INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
                "CodRegistroAluno, DataInicio, CodPeriodoLetivo) VALUES (502, 1, 1, 21, "
                "'2024-01-10', 2024011), (504, 1, 1, 5, '2024-03-04', NULL)"));
        exec(u8("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, "
                "NrSeqAcompanhaAtividade, Titulo) VALUES (503, 1, 1, 'Tese'), (505, 1, 1, "
                "'Tese')"));
        // These rows hang on the thesis rows above by person, admission and sequence. The two
        // students differ in the last column alone: 'S' marks the row of 503 as removed, NULL
        // leaves that of 505 standing.
        exec(u8("INSERT INTO HISTORICOPROJETOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                "NrSeqAcompanhaAtividade, NrSeqHistoricoProjeto, PeriodoLetivoValidade, "
                "IndicadorExclusaoMatriculado) VALUES (503, 1, 1, 1, 2024011, 'S'), (505, 1, 1, "
                "1, 2024011, NULL)"));
    }

    // Without the two resets, the city set here would still be there for later tests of the same
    // process.
    void TearDown() override
    {
        JanelaRelatorioTest::TearDown();
        relgeral::DefineInstituicao({});
        ensino::DefineInstituicao({});
    }

    // Looks the button up as QAbstractButton, so the same helper serves push buttons, radio
    // buttons and check boxes. It settles before returning, so a test can check the effect of the
    // click right away.
    void clica(QWidget* janela, const char* nome)
    {
        filho<QAbstractButton>(janela, nome)->click();
        settle();
    }

    QString texto(QWidget* janela, const char* nome)
    {
        return filho<QLineEdit>(janela, nome)->text();
    }

    // A fresh fake per test, since the framework builds a new fixture object for each one. A test
    // that needs another answer from the library has to change it on this member.
    testsupport::BibliotecaFake biblioteca{testsupport::BibliotecaFake::Resposta::Nao};
};

} // namespace atestadostest
