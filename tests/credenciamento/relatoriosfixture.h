/*
 * Fills a test database with a fixed base of rows, lets each test add its own on top, and turns
 * results into plain strings to compare. cenario lays the base; pedido, historico and diploma then
 * add rows that refer to one another only by code: a history row names its request's codigo and
 * the key of an instrument. Inserts made here go through exec with named parameters, where a null
 * QVariant stands for a NULL column. RelatoriosTest runs cenario before each test and forwards the
 * builders with its own db, while fixtures on another base can call the free functions directly.
 */
#pragma once

#include "platform/util/utf8.h"

// A program (unit 200) with a course and an activity, the Chamber (1340) with
// its address and two presidents whose mandates meet on 10/11/2009, the
// teachers and a student, and builders of requests, their history rows and
// the Chamber's instruments.

#include "platform/db/sql.h"
#include "platform/report/pagemodel.h"
#include "tests/support/construtores.h"
#include "tests/support/golden.h"
#include "tests/support/testdatabase.h"

#include <QDateTime>

namespace credtest {

using util::u8;

// Midnight of the day as a date-time, wrapped in a QVariant so that it can be a field default or
// be replaced by a null.
inline QVariant quando(int ano, int mes, int dia)
{
    return QDateTime(QDate(ano, mes, dia), QTime(0, 0));
}

// Every text of the document in reading order, one string with single blanks:
// wrapped paragraphs read whole again.
inline QString textoCorrido(const report::Document& doc)
{
    QStringList linhas;
    for (const report::Page& p : doc.pages)
        linhas << p.textLines();
    // simplified() also trims the ends and collapses blanks left by empty pieces, so an expected
    // text must have single blanks too, as in "4837219000 - - E-Mail".
    return linhas.join(QLatin1Char(' ')).simplified();
}

// Tests fill this with designated initializers, which must follow the order of declaration, so
// moving a field breaks their compilation. The QVariant fields can be set to QVariant() to store
// NULL, as a request without a scope does.
struct Pedido
{
    int codigo = 0;
    qlonglong pessoa = 0; // 0: the external person `externa`
    qlonglong externa = 0;
    int orgao = 200;
    QVariant vinculo = 4;
    // The default 4 is "Grupo de Níveis" in cenario, yet grupo stays NULL unless the test sets it.
    QVariant escopo = 4;
    QVariant grupo;
    // aluno takes a person's code, such as 504; pedido supplies the enrolment number that goes
    // with it.
    QVariant curso, atividade, aluno;
    QVariant origem;
};

// One row of a request's history. A test that gives a request a second row sets data as well,
// since the default would repeat 01/09/2009.
struct Historico
{
    int pedido = 0;
    QVariant data = quando(2009, 9, 1);
    int situacao = 1;
    QVariant inicio = quando(2009, 10, 1);
    QVariant fim = quando(2013, 9, 30);
    QVariant diplomaCamara; // the Chamber's instrument
    QVariant atoComissao;   // the program committee's minutes
    QVariant texto;
};

inline void exec(const QSqlDatabase& db, const char* sql, const db::Params& p = {})
{
    // The qualified name reaches the namespace although the parameter is also called db, because
    // lookup before :: ignores variables. fromUtf8 keeps the accents written inside the SQL
    // literals.
    db::exec(db, QString::fromUtf8(sql), p);
}

// Type 5 is the "Presidente" row that cenario puts in TIPOATUACAO, so the two codes must change
// together.
inline void presidente(const QSqlDatabase& db, qlonglong pessoa, const QVariant& inicio,
                       const QVariant& fim)
{
    exec(
        db,
        "INSERT INTO MEMBROCOMISSAO (CodComissao, CodPessoa, DataInicio, DataFim, "
        "CodTipoAtuacao) VALUES (118, :P, :I, :F, 5)",
        {{QStringLiteral("P"), pessoa}, {QStringLiteral("I"), inicio}, {QStringLiteral("F"), fim}});
}

// chave is what a history row stores in diplomaCamara, while identificacao is the number the
// documents print, as in "CPG0509" and "05/2009". The subject column is not filled here.
inline void diploma(const QSqlDatabase& db, const char* chave, const char* identificacao,
                    const QDate& emissao, int tipo = 14)
{
    exec(db,
         "INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, TipoDiplomaLegal, "
         "IdentificacaoDocumento, DataEmissao) VALUES (:K, :T, :I, :E)",
         {{QStringLiteral("K"), u8(chave)},
          {QStringLiteral("T"), tipo},
          {QStringLiteral("I"), u8(identificacao)},
          {QStringLiteral("E"), emissao}});
}

// The legal instruments as "key subject dd/mm/yyyy", in key order.
inline QStringList diplomas(const QSqlDatabase& db)
{
    // The blanks are not collapsed, so an empty subject leaves two in a row between key and date.
    QStringList linhas;
    const db::RowSet rs =
        db::select(db, QStringLiteral("SELECT DiplomaLegal, AssuntoDiplomaLegal, DataEmissao "
                                      "FROM ADMINI.DIPLOMALEGAL ORDER BY DiplomaLegal"));
    for (int i = 0; i < rs.size(); ++i)
        linhas
            << rs.text(i, QStringLiteral("DiplomaLegal")) + QLatin1Char(' ') +
                   rs.text(i, QStringLiteral("AssuntoDiplomaLegal")) + QLatin1Char(' ') +
                   rs.date(i, QStringLiteral("DataEmissao")).toString(QStringLiteral("dd/MM/yyyy"));
    return linhas;
}

// A person code of 0 is written as NULL: pessoa 0 with externa 1 leaves CodPessoa NULL and sets
// CodExaminadorExterno to 1. With a student, NrSeqAlunoCursoPG is fixed at 1, matching the one
// enrolment cenario creates for 504; without one, both student columns are NULL.
inline void pedido(const QSqlDatabase& db, const Pedido& p)
{
    exec(db,
         "INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, CodPessoa, "
         "CodExaminadorExterno, CodOrgao, CodTipoVinculoCredenciado, EscopoCredenciamento, "
         "CodGrupoNivelCredenciado, CodCurso, CodAtividadeEnsino, CodPessoaAlunoPG, "
         "NrSeqAlunoCursoPG, SolCredenciamentoOrigem) VALUES (:S, :P, :E, :O, :V, :C, :G, "
         ":K, :A, :L, :N, :R)",
         {{QStringLiteral("S"), p.codigo},
          {QStringLiteral("P"), p.pessoa ? QVariant(p.pessoa) : QVariant()},
          {QStringLiteral("E"), p.externa ? QVariant(p.externa) : QVariant()},
          {QStringLiteral("O"), p.orgao},
          {QStringLiteral("V"), p.vinculo},
          {QStringLiteral("C"), p.escopo},
          {QStringLiteral("G"), p.grupo},
          {QStringLiteral("K"), p.curso},
          {QStringLiteral("A"), p.atividade},
          {QStringLiteral("L"), p.aluno},
          {QStringLiteral("N"), p.aluno.isNull() ? QVariant() : QVariant(1)},
          {QStringLiteral("R"), p.origem}});
}

// Adds neither the request nor the instrument it names; the caller creates those with pedido and
// diploma.
inline void historico(const QSqlDatabase& db, const Historico& h)
{
    exec(db,
         "INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, DataSolicitacao, "
         "SitCredenciamento, DataInicio, DataFim, DiplomaLegalCamaraPG, AtoLegalComissaoPG, "
         "TextoComplementar) VALUES (:S, :D, :T, :I, :F, :L, :A, :X)",
         {{QStringLiteral("S"), h.pedido},
          {QStringLiteral("D"), h.data},
          {QStringLiteral("T"), h.situacao},
          {QStringLiteral("I"), h.inicio},
          {QStringLiteral("F"), h.fim},
          {QStringLiteral("L"), h.diplomaCamara},
          {QStringLiteral("A"), h.atoComissao},
          {QStringLiteral("X"), h.texto}});
}

// Goes from referenced rows to referring ones: unit 1 before the units below it, persons before
// their enrolment and mandates. Keep that order when adding rows.
inline void cenario(const QSqlDatabase& db)
{
    testsupport::insere(db, testsupport::Unidade{.codigo = 1, .nome = u8("Universidade Qorva")});
    testsupport::insere(
        db,
        testsupport::Unidade{.codigo = 1340, .nome = u8("Câmara de Pós-Graduação"), .superior = 1});
    testsupport::insere(db, testsupport::Unidade{.codigo = 200,
                                                 .nome = u8("Programa de Pós-Graduação em Música"),
                                                 .superior = 1});
    exec(db, "UPDATE ADMINI.ORGAO SET Logradouro = 'Rua dos Ipês', NrLogradouro = 300, "
             "ComplementoLogradouro = 'Sala 12', Cidade = 'Vale Azul', UF = 'SC', CEP = 88040100, "
             "Telefone = '4837219000', EMail = 'camara@qorva.br' WHERE CodOrgao = 1340");
    // Requests take their scope from these codes; 5 and 6 have no row here.
    for (const auto& [codigo, nome] :
         {std::pair{1, "Ensino"}, std::pair{2, "Atividade de Ensino"}, std::pair{3, "Curso"},
          std::pair{4, "Grupo de Níveis"}, std::pair{7, "Co-Orientação"}})
        exec(db,
             "INSERT INTO ESCOPOCREDENCIAMENTO (CodEscopoCredenc, DenominacaEscopoCredenc) "
             "VALUES (:C, :N)",
             {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), u8(nome)}});
    for (const auto& [codigo, nome] :
         {std::pair{1, "Permanente"}, std::pair{4, "Colaborador"}, std::pair{6, "Não-Docente"}})
        exec(db,
             "INSERT INTO TIPOVINCULOCREDENCIADO (CodTipoVinculoCredenciado, "
             "DenominacaoVinculoCredenciado) VALUES (:C, :N)",
             {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), u8(nome)}});
    // These codes are separate from the course levels below: 2 is "Mestrado" as a group but
    // "Mestrado Acadêmico" as a level.
    for (const auto& [codigo, nome] :
         {std::pair{2, "Mestrado"}, std::pair{5, "Mestrado Acadêmico"}})
        exec(db,
             "INSERT INTO GRUPONIVELCREDENCIADO (CodGrupoNivelCredenciado, "
             "DenominacaoGrupoNivelCredencia) VALUES (:C, :N)",
             {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), u8(nome)}});
    exec(db, "INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG) "
             "VALUES (2, 'Mestrado Acadêmico', 'S')");
    // Links course 300 to unit 200 through program 20, and to its level name through level 2. That
    // is why a request for course 300 is expected to print "CURSO DE MESTRADO ACADÊMICO".
    exec(db, "INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (20, 200)");
    exec(db, "INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES (300, 'Mestrado em Música')");
    exec(db, "INSERT INTO CURSOPG (CodCurso, CodPrograma, CodNivelCursoPG) VALUES (300, 20, 2)");
    exec(db, "INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino) VALUES (40, "
             "'Harmonia Avançada')");
    // An empty sexo or an escolaridade of 0 is stored as NULL, so 505 has no sex and 504 no
    // schooling. The variety matters to the expected titles: in the co-advisor letter 502, with
    // 13, is "Me." and 503, with 12, has no title.
    const struct
    {
        int codigo;
        const char* nome;
        const char* sexo;
        int escolaridade;
    } pessoas[] = {
        {501, "Beatriz Lima", "F", 18},  {502, "Carlos Souza", "M", 13},
        {503, "Davi Rocha", "M", 12},    {504, "Elisa Prado", "F", 0},
        {505, "Fábio Nunes", "", 14},    {601, "Helena Duarte", "F", 18},
        {602, "Marcos Vieira", "M", 18},
    };
    for (const auto& p : pessoas)
        exec(db,
             "INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, Sexo, "
             "Escolaridade) VALUES (:C, :N, :Q, :S, :E)",
             {{QStringLiteral("C"), p.codigo},
              {QStringLiteral("N"), u8(p.nome)},
              {QStringLiteral("Q"), u8(p.nome).toUpper()},
              {QStringLiteral("S"), *p.sexo ? QVariant(u8(p.sexo)) : QVariant()},
              {QStringLiteral("E"), p.escolaridade ? QVariant(p.escolaridade) : QVariant()}});
    // Person 504 is the only student; the sequence number 1 is the one pedido writes for any
    // aluno.
    exec(db,
         "INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso) "
         "VALUES (504, 1, 300, :D)",
         {{QStringLiteral("D"), QDate(2009, 3, 2)}});
    // External persons have their own codes, so this 1 is used through Pedido::externa, not
    // pessoa.
    exec(db, "INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna, "
             "Instituicao, Sexo) VALUES (1, 'Irene Castro', 'Universidade do Vale', 'F')");
    exec(db, "INSERT INTO TIPOATUACAO (CodTipoAtuacao, NomeTipoAtuacao) VALUES (5, "
             "'Presidente')");
    // One mandate ends the day before the other begins: 10/11/2009 is Marcos's first.
    presidente(db, 601, quando(2007, 11, 10), quando(2009, 11, 9));
    // No mandate follows this one, so an instrument dated 10/01/2012 finds no president and the
    // letter's signature is expected without a name.
    presidente(db, 602, quando(2009, 11, 10), quando(2011, 11, 9));
}

// The scene on each test's database, with the builders at hand.
class RelatoriosTest : public testsupport::DatabaseTest
{
protected:
    // A derived fixture that overrides this calls it first, before adding rows that rely on the
    // base.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        cenario(db);
    }

    // These members hide the free functions of the same names, so the credtest:: prefix is needed
    // to reach the versions that take a database.
    void exec(const char* sql, const db::Params& p = {}) { credtest::exec(db, sql, p); }
    void diploma(const char* chave, const char* identificacao, const QDate& emissao, int tipo = 14)
    {
        credtest::diploma(db, chave, identificacao, emissao, tipo);
    }
    void pedido(const Pedido& p) { credtest::pedido(db, p); }
    void historico(const Historico& h) { credtest::historico(db, h); }

    // Report headers read the clock.
    testsupport::GoldenClock relogio;
};

} // namespace credtest
