// The request printout at one of the request's history rows.
#include "credenciamento/qrcredenciamentodocente.h"
#include "tests/credenciamento/relatoriosfixture.h"

#include <gtest/gtest.h>

namespace {

using namespace credtest;

// Adds to the report fixture the two steps its tests share, laying out a printout and writing a
// diligence turn. The tests write the request and its history first, since the printout is looked
// up by code, state and date together.
class QRCredenciamentoTest : public RelatoriosTest
{
protected:
    // The printout laid out as the caller previews it.
    report::Document imprime(int codigo, int situacao, const QVariant& data,
                             bool pareceristas = false)
    {
        // The report is local, so the layout is made here, while its queries are still alive, and
        // only the finished document leaves.
        credenciamento::TQRCredenciamentoDocente rel(db);
        rel.InicializaRelatorio(codigo, situacao, data.toDateTime(), pareceristas);
        // An empty query means that the key matched no history row. A fatal assertion cannot be
        // used in a function that returns a value, so the layout goes on after the failure.
        EXPECT_FALSE(rel.Query1.isEmpty()) << codigo;
        return report::layOut(rel);
    }

    // `seq` orders the turns, and the highest one is the one printed.
    void turno(int pedido, int seq, int orgao, const char* parecer)
    {
        exec("INSERT INTO DILIGENCIACREDENCIAMENTO (CodSolCredenciamento, "
             "NrSeqDiligenciaCredenciamento, CodOrgaoDiligencia, Parecer) VALUES (:S, :N, :O, :P)",
             {{QStringLiteral("S"), pedido},
              {QStringLiteral("N"), seq},
              {QStringLiteral("O"), orgao},
              {QStringLiteral("P"), u8(parecer)}});
    }
};

// A filed request with its committee's minutes, a student's scope, a
// complementary text and two attachments (one without a description).
TEST_F(QRCredenciamentoTest, AFiledRequestPrintsEveryLineAndItsAttachments)
{
    // The act is written first because the history row below refers to it by its code, "PG1".
    diploma("PG1", "Ata 07/2009", QDate(2009, 8, 20), 16);
    pedido({.codigo = 10, .pessoa = 501, .vinculo = 6, .escopo = 7, .aluno = 504});
    historico({.pedido = 10, .atoComissao = u8("PG1"), .texto = u8("Coorienta a dissertação.")});
    // An attachment hangs on the request's code and date, so 01/09/2009 has to be the date of the
    // history row and the one given to the report below.
    for (const auto& [seq, nome] :
         {std::pair{1, "Currículo Lattes"}, std::pair{2, ""}, std::pair{3, "Plano de trabalho"}})
        exec("INSERT INTO ANEXOSOLCREDENCIAMENTO (CodSolCredenciamento, DataSolicitacao, NrSeq, "
             "DenominacaoAnexo) VALUES (10, :D, :N, :A)",
             {{QStringLiteral("D"), quando(2009, 9, 1)},
              {QStringLiteral("N"), seq},
              {QStringLiteral("A"), u8(nome)}});
    // The golden check takes the report itself and not a laid out document, so `imprime` is not
    // used here.
    credenciamento::TQRCredenciamentoDocente rel(db);
    rel.InicializaRelatorio(10, 1, quando(2009, 9, 1).toDateTime(), false);
    testsupport::ExpectGolden(rel, QStringLiteral("solicitacao_credenciamento"));
}

// Decredentialing: its own caption for the end, and the origin it derives from.
TEST_F(QRCredenciamentoTest, ADecredentialingPrintsItsDateAndOrigin)
{
    pedido({.codigo = 305, .pessoa = 502, .grupo = 2});
    pedido({.codigo = 306, .pessoa = 502, .grupo = 2, .origem = 305});
    // Only 306 has history at this point; 305 gets its row further down, when its own printout is
    // wanted.
    historico({.pedido = 306, .situacao = 11});
    const QString texto = textoCorrido(imprime(306, 11, quando(2009, 9, 1)));
    EXPECT_TRUE(texto.contains(u8("Solicitação de Descredenciamento Programa")))
        << texto.toStdString();
    // The date comes from the default validity of `historico`. State 11 prints 30/09/2013 under
    // this caption, while 305 in state 2 prints the same day as the end of validity.
    EXPECT_TRUE(texto.contains(u8("Data de Descredenciamento: 30/09/2013")));
    EXPECT_FALSE(texto.contains(u8("Fim da Validade")));
    EXPECT_TRUE(texto.contains(u8("Credenciamento de Origem: 305")));

    // The first filing has neither.
    historico({.pedido = 305, .situacao = 2});
    const QString primeiro = textoCorrido(imprime(305, 2, quando(2009, 9, 1)));
    EXPECT_TRUE(primeiro.contains(u8("Fim da Validade do Credenciamento: 30/09/2013")));
    EXPECT_FALSE(primeiro.contains(u8("Origem")));
}

// The scope line names its object; only a course prints the course line.
TEST_F(QRCredenciamentoTest, TheScopeLineNamesItsObjectAndOnlyACourseHasACourseLine)
{
    // Each case fills only the fields that its scope needs; the third leaves `escopo` at its
    // default and gives a group.
    const struct
    {
        Pedido pedido;
        const char* escopo;
        bool curso;
    } casos[] = {
        {{.codigo = 1, .pessoa = 502, .escopo = 2, .atividade = 40},
         "Atividade de Ensino - Harmonia Avançada",
         false},
        {{.codigo = 2, .pessoa = 502, .escopo = 3, .curso = 300},
         "Curso - Mestrado em Música - Mestrado Acadêmico",
         true},
        {{.codigo = 3, .pessoa = 502, .grupo = 5}, "Grupo de Níveis - Mestrado Acadêmico", false},
        {{.codigo = 4, .pessoa = 502, .escopo = 1}, "Ensino", false},
    };
    for (const auto& c : casos) {
        pedido(c.pedido);
        historico({.pedido = c.pedido.codigo});
        const QString texto = textoCorrido(imprime(c.pedido.codigo, 1, quando(2009, 9, 1)));
        EXPECT_TRUE(texto.contains(u8("Escopo: ") + u8(c.escopo))) << texto.toStdString();
        // The colon keeps the two lines apart: the scope line of the second case reads "Curso -
        // Mestrado", so it cannot pass for the course line. One comparison covers both presence
        // and absence.
        EXPECT_EQ(texto.contains(u8("Curso: Mestrado em Música")), c.curso) << c.escopo;
    }
}

// The latest turn speaks: the program's answer, then the Chamber's next opinion.
TEST_F(QRCredenciamentoTest, TheLatestDiligenceTurnIsPrinted)
{
    pedido({.codigo = 20, .pessoa = 501, .grupo = 2});
    // In diligence but without a turn yet, so there is no opinion to print.
    historico({.pedido = 20, .situacao = 3});
    EXPECT_FALSE(
        textoCorrido(imprime(20, 3, quando(2009, 9, 1))).contains(u8("Parecer da Câmara")));

    // The unit decides the caption: 1340 prints as "Parecer da Câmara" and 200 as "Resposta
    // Programa". With turns 1 and 2 stored, only turn 2 may appear.
    turno(20, 1, 1340, "Enviar a produção recente.");
    turno(20, 2, 200, "Produção enviada.");
    QString texto = textoCorrido(imprime(20, 3, quando(2009, 9, 1)));
    EXPECT_TRUE(texto.contains(u8("Resposta Programa: Produção enviada."))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(u8("Parecer da Câmara")));

    // Turn 3 goes back to the Chamber, and the caption of the program's answer has to vanish with
    // its text.
    turno(20, 3, 1340, "Produção insuficiente.");
    texto = textoCorrido(imprime(20, 3, quando(2009, 9, 1)));
    EXPECT_TRUE(texto.contains(u8("Parecer da Câmara: Produção insuficiente.")));
    EXPECT_FALSE(texto.contains(u8("Resposta Programa")));
}

// Reviewers print only when asked for, and only the latest round.
TEST_F(QRCredenciamentoTest, ReviewersPrintOnlyWithTheFlag)
{
    pedido({.codigo = 30, .pessoa = 501, .grupo = 2});
    historico({.pedido = 30, .situacao = 3});
    // The two statements come from different people, 502 on 10/09 and 503 on 05/10. Dropping the
    // first therefore depends on its date and not on a newer text by the same reviewer.
    for (const auto& [pessoa, data, texto] :
         {std::tuple{502, quando(2009, 9, 10), "Primeira rodada."},
          std::tuple{503, quando(2009, 10, 5), "Favorável."}})
        exec("INSERT INTO MANIFESTOPARECERISTACREDENC (CodSolCredenciamento, "
             "CodPessoaParecerista, ManifestoParecerista, DataHoraUltimaAtu) VALUES (30, :P, :M, "
             ":D)",
             {{QStringLiteral("P"), pessoa},
              {QStringLiteral("M"), u8(texto)},
              {QStringLiteral("D"), data}});
    // The data is already stored, so only the missing flag keeps the reviewers out.
    EXPECT_FALSE(textoCorrido(imprime(30, 3, quando(2009, 9, 1))).contains(u8("Parecerista")));
    const QString com = textoCorrido(imprime(30, 3, quando(2009, 9, 1), true));
    EXPECT_TRUE(com.contains(u8("Parecerista: Davi Rocha"))) << com.toStdString();
    EXPECT_TRUE(com.contains(u8("Parecer: Favorável. Data: 05/10/2009")));
    EXPECT_FALSE(com.contains(u8("Primeira rodada.")));
}

// A date that names no history row leaves the request query empty: the
// caller says so instead of previewing.
TEST_F(QRCredenciamentoTest, AnUnknownDateGivesAnEmptyRequest)
{
    pedido({.codigo = 40, .pessoa = 501, .grupo = 2});
    historico({.pedido = 40});
    credenciamento::TQRCredenciamentoDocente rel(db);
    // Code 40 and state 1 are right and the row is of 01/09/2009, so the one day of difference
    // alone leaves the query empty. `imprime` would report that as a failure, hence the direct
    // call.
    rel.InicializaRelatorio(40, 1, quando(2009, 9, 2).toDateTime(), false);
    EXPECT_TRUE(rel.Query1.isEmpty());
}

} // namespace
