// The Chamber's opinion documents: the formal opinion, the co-advisor letter
// and the adjunct report.
#include "credenciamento/qradjunto.h"
#include "credenciamento/relparecer.h"
#include "credenciamento/relparecernovo.h"
#include "tests/credenciamento/relatoriosfixture.h"

#include <gtest/gtest.h>

namespace {

using namespace credtest;

class RelParecerTest : public RelatoriosTest
{
protected:
    void SetUp() override
    {
        RelatoriosTest::SetUp();
        diploma("CPG0509", "05/2009", QDate(2009, 11, 10));
    }

    // A request of the person with one history row judged by instrument CPG0509.
    void julgado(Pedido p, int situacao = 2, const QVariant& diplomaCamara = u8("CPG0509"))
    {
        pedido(p);
        historico({.pedido = p.codigo,
                   .situacao = situacao,
                   .diplomaCamara = diplomaCamara,
                   .texto = u8("Aprovado por unanimidade.")});
    }

    report::Document parecer(int codigo)
    {
        credenciamento::TRelParecer rel(db);
        rel.CodSolParecer = codigo;
        rel.InicializaRelatorio();
        return report::layOut(rel);
    }
    report::Document carta(int codigo)
    {
        credenciamento::TRelParecerNovo rel(db);
        rel.CodSolParecerNovo = codigo;
        rel.InicializaRelatorio();
        return report::layOut(rel);
    }
    report::Document adjunto(int codigo)
    {
        credenciamento::TQRAdjunto rel(db);
        rel.CodSolAdjunto = codigo;
        rel.InicializaRelatorio();
        return report::layOut(rel);
    }
};

// A refused collaborator of a master's group: the category of the table, the
// session's date in words and the president whose mandate began that day.
TEST_F(RelParecerTest, TheFormalOpinionOfARefusal)
{
    julgado({.codigo = 70, .pessoa = 501, .vinculo = 4, .escopo = 4, .grupo = 5}, 4);
    const report::Document doc = parecer(70);
    testsupport::ExpectGolden(doc, QStringLiteral("parecer"));
    const QString texto = textoCorrido(doc);
    for (const char* trecho :
         {"Parecer Nº 05/2009",
          "curriculum vitae da Profa. Beatriz Lima, da Qorva , para atuar "
          "como Docente COLABORADOR.",
          "A Câmara indefere, quanto ao mérito, o credenciamento da Profa. Beatriz Lima",
          "DOCENTE COLABORADOR autorizado a realizar ATIVIDADES DE ENSINO E ORIENTAÇÃO DE "
          "MESTRADO (DCEOM), de 01/10/2009 à 30/09/2013",
          "Sala de Sessões, 10 de Novembro de 2009. Marcos Vieira Presidente"})
        EXPECT_TRUE(texto.contains(u8(trecho))) << trecho << "\n" << texto.toStdString();
}

// What the subject, the verdict and the closing lines become for other
// bonds, scopes, states and instruments.
TEST_F(RelParecerTest, TheFormalOpinionVariesWithBondScopeStateAndInstrument)
{
    diploma("CPG1900", "Parecer 1/1900", QDate(1900, 1, 1));
    const struct
    {
        Pedido pedido;
        int situacao;
        QVariant diploma;
        std::vector<const char*> tem, naoTem;
    } casos[] = {
        {{.codigo = 1, .pessoa = 502, .vinculo = 6, .escopo = 7, .aluno = 504},
         2,
         u8("CPG0509"),
         {"do Prof. Carlos Souza, da Qorva , para atuar em Co-Orientação.",
          "para atuar como NÃO-DOCENTE AUTORIZADO A REALIZAR CO-ORIENTAÇÃO DE Elisa Prado - "
          "Mestrado Acadêmico,",
          "A Câmara aprova, quanto ao mérito, o credenciamento do Prof."},
         {"DOCENTE NÃO-DOCENTE"}},
        {{.codigo = 2, .pessoa = 0, .externa = 1, .vinculo = 1, .escopo = 3, .curso = 300},
         12,
         u8("CPG0509"),
         {"da Profa. Irene Castro, da Universidade do Vale",
          "A Câmara aprova, quanto ao mérito, o descredenciamento da Profa.",
          "DOCENTE PERMANENTE AUTORIZADO A REALIZAR CURSO DE MESTRADO ACADÊMICO,"},
         {}},
        // Without an instrument: no place and date, no president.
        {{.codigo = 3, .pessoa = 505, .escopo = 1},
         1,
         QVariant(),
         {"do Prof. Fábio Nunes"},
         {"Sala de Sessões", "Marcos", "Helena", "A Câmara aprova"}},
        {{.codigo = 4, .pessoa = 505, .escopo = 1},
         2,
         u8("CPG1900"),
         {"Parecer 1/1900 Assunto:"},
         {"Sala de Sessões"}},
    };
    for (const auto& c : casos) {
        julgado(c.pedido, c.situacao, c.diploma);
        const QString texto = textoCorrido(parecer(c.pedido.codigo));
        for (const char* t : c.tem)
            EXPECT_TRUE(texto.contains(u8(t))) << t << "\n" << texto.toStdString();
        for (const char* t : c.naoTem)
            EXPECT_FALSE(texto.contains(u8(t))) << t << "\n" << texto.toStdString();
    }
}

// Each history row is an opinion of its own, the Chamber's address after each.
TEST_F(RelParecerTest, EveryHistoryRowIsAnOpinion)
{
    julgado({.codigo = 80, .pessoa = 501, .vinculo = 4, .escopo = 4, .grupo = 2}, 2);
    historico(
        {.pedido = 80, .data = quando(2010, 2, 1), .situacao = 6, .diplomaCamara = u8("CPG0509")});
    const QString texto = textoCorrido(parecer(80));
    EXPECT_EQ(texto.count(u8("A Câmara aprova")), 2) << texto.toStdString();
    EXPECT_EQ(texto.count(u8("Rua dos Ipês, 300/Sala 12 - Vale Azul/SC - CEP: 88040100 Fone: "
                             "4837219000 - - E-Mail: camara@qorva.br")),
              2);
}

// The co-advisor letter: titles by sex and schooling; a president missing on
// the instrument's date leaves the signature empty.
TEST_F(RelParecerTest, TheCoAdvisorLetter)
{
    julgado({.codigo = 90, .pessoa = 501, .vinculo = 6, .escopo = 7, .aluno = 504});
    testsupport::ExpectGolden(carta(90), QStringLiteral("parecer_coorientador"));

    diploma("CPG0112", "Parecer 2/2012", QDate(2012, 1, 10)); // after both mandates
    const struct
    {
        int codigo;
        qlonglong pessoa;
        const char* trecho;
    } casos[] = {
        {91, 502,
         "o credenciamento do Me. Carlos Souza, para atuar como Co-orientador de Elisa "
         "Prado - Mestrado Acadêmico, de 01/10/2009 a 30/09/2013"},
        {92, 503, "o credenciamento Davi Rocha, para atuar"},
        {93, 505, "o credenciamento da Dra. Fábio Nunes"},
    };
    for (const auto& c : casos) {
        julgado({.codigo = c.codigo, .pessoa = c.pessoa, .vinculo = 6, .escopo = 7, .aluno = 504},
                2, u8("CPG0112"));
        const QString texto = textoCorrido(carta(c.codigo));
        EXPECT_TRUE(texto.contains(u8(c.trecho))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(u8("Sala de Sessões, 10 de Janeiro de 2012. Presidente")))
            << texto.toStdString();
    }

    // A decision dated in 1900 has no place and date.
    diploma("CPG1900", "1/1900", QDate(1900, 1, 1));
    julgado({.codigo = 94, .pessoa = 502, .vinculo = 6, .escopo = 7, .aluno = 504}, 2,
            u8("CPG1900"));
    EXPECT_FALSE(textoCorrido(carta(94)).contains(u8("Sala de Sessões")));
}

// The adjunct report: its own table in capitals, the composed category, and
// a date in 1900 that still prints.
TEST_F(RelParecerTest, TheAdjunctReport)
{
    julgado({.codigo = 100, .pessoa = 501, .vinculo = 1, .escopo = 4, .grupo = 2});
    testsupport::ExpectGolden(adjunto(100), QStringLiteral("relatorio_adjunto"));

    diploma("CPG1900", "1/1900", QDate(1900, 1, 1));
    julgado({.codigo = 101, .pessoa = 505, .vinculo = 1, .escopo = 3, .curso = 300}, 2,
            u8("CPG1900"));
    const QString texto = textoCorrido(adjunto(101));
    for (const char* trecho :
         {"Relatório Adjunto ao 1/1900", "credenciamento da Profa. Fábio Nunes, da Qorva",
          "para atuar como DOCENTE PERMANENTE AUTORIZADO A REALIZAR CURSO DE MESTRADO "
          "ACADÊMICO, junto ao Programa de Pós-Graduação em Música.",
          "Sala de Sessões, 01 de Janeiro de 1900."})
        EXPECT_TRUE(texto.contains(u8(trecho))) << trecho << "\n" << texto.toStdString();
}

} // namespace
