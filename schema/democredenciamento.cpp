// Demonstration rows of the credentialings, the notes of the external persons,
// the external institutions' addresses and a scholarship programme for the
// faculty scholarship holders.
#include "platform/db/sql.h"
#include "platform/util/product.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QDate>

namespace schema {

using demo::dt;
using demo::nulo;
using demo::txt;

namespace {

void insereInstituicoes(const QSqlDatabase& c)
{
    // The second external institution keeps no address nor contacts.
    db::exec(c,
             QStringLiteral("UPDATE ADMINI.ORGAO SET Logradouro = :L, NrLogradouro = :N, "
                            "ComplementoLogradouro = :C, Bairro = :B, CEP = :P, UF = :U, "
                            "Telefone = :T, EMail = :E, URLWeb = :W WHERE CodOrgao = 9001"),
             {{QStringLiteral("L"), txt("Avenida das Araucárias")},
              {QStringLiteral("N"), 1450},
              {QStringLiteral("C"), txt("Bloco B")},
              {QStringLiteral("B"), txt("Vale Azul")},
              {QStringLiteral("P"), 88040900},
              {QStringLiteral("U"), txt("SC")},
              {QStringLiteral("T"), txt("4837210000")},
              {QStringLiteral("E"), txt("pos@uva.edu.br")},
              {QStringLiteral("W"), txt("https://www.uva.edu.br")}});
}

void insereAnotacoes(const QSqlDatabase& c)
{
    const struct
    {
        int externa;
        const char* texto;
    } notas[] = {
        {1, "Examinador de três bancas de doutorado do programa; prefere participar por "
            "videoconferência."},
        {2, "Enviar convites com antecedência mínima de 30 dias."},
    };
    int seq = 0;
    for (const auto& n : notas)
        db::exec(c,
                 QStringLiteral("INSERT INTO ANOTACAOPG (NrSeqAnotacao, CodExaminadorExterno, "
                                "Anotacao, UsuarioUltimaAtu, DataHoraUltimaAtu) VALUES (:S, :E, "
                                ":A, :U, :D)"),
                 {{QStringLiteral("S"), ++seq},
                  {QStringLiteral("E"), n.externa},
                  {QStringLiteral("A"), txt(n.texto)},
                  {QStringLiteral("U"), kDemoAdminCode},
                  {QStringLiteral("D"), dt(QDate(2024, 3, 4))}});
}

void insereSituacoes(const QSqlDatabase& c)
{
    const char* const nomes[] = {
        "Credenciamento solicitado",
        "Credenciamento aprovado",
        "Credenciamento em diligência",
        "Credenciamento indeferido",
        "Recredenciamento solicitado",
        "Recredenciamento aprovado",
        "Recredenciamento em diligência",
        "Recredenciamento indeferido",
        "Cancelado",
        "Alteração de credenciamento solicitada",
        "Descredenciamento solicitado",
        "Descredenciamento aprovado",
        "Descredenciamento em diligência",
        "Descredenciamento indeferido",
    };
    QList<db::Params> linhas;
    int codigo = 0;
    for (const char* nome : nomes)
        linhas.append({{QStringLiteral("C"), ++codigo}, {QStringLiteral("N"), txt(nome)}});
    db::execMany(c,
                 QStringLiteral("INSERT INTO SITUACAOCREDENCIAMENTO (SitCredenciamento, "
                                "DenominacaoSitCredenciamento) VALUES (:C, :N)"),
                 linhas);
}

void insereCredenciamentos(const QSqlDatabase& c)
{
    // Levels: 1 doctorate, 2 academic masters, 3 professional masters.
    const struct
    {
        int codigo;
        const char* nome;
        std::initializer_list<int> niveis;
    } grupos[] = {
        {1, "Mestrado e Doutorado", {1, 2}},
        {2, "Mestrado", {2}},
        {4, "Mestrado Profissional", {3}},
    };
    for (const auto& g : grupos) {
        db::exec(c,
                 QStringLiteral("INSERT INTO GRUPONIVELCREDENCIADO (CodGrupoNivelCredenciado, "
                                "DenominacaoGrupoNivelCredencia) VALUES (:G, :N)"),
                 {{QStringLiteral("G"), g.codigo}, {QStringLiteral("N"), txt(g.nome)}});
        for (int nivel : g.niveis)
            db::exec(c,
                     QStringLiteral("INSERT INTO GRUPONIVELCURSOPG (CodGrupoNivelCredenciado, "
                                    "CodNivelCursoPG) VALUES (:G, :N)"),
                     {{QStringLiteral("G"), g.codigo}, {QStringLiteral("N"), nivel}});
    }

    const struct
    {
        int codigo;
        qlonglong pessoa;  // 0: an external person
        qlonglong externa; // 0: a university person
        int orgao, vinculo, escopo;
        int origem; // 0: a first filing
    } pedidos[] = {
        {1, 1010, 0, 200, 1, 4, 0}, {2, 1010, 0, 200, 1, 4, 1}, {3, 1011, 0, 201, 4, 1, 0},
        {4, 0, 1, 200, 5, 4, 0},    {5, 1012, 0, 210, 1, 4, 0},
    };
    for (const auto& p : pedidos)
        db::exec(c,
                 QStringLiteral(
                     "INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, CodPessoa, "
                     "CodExaminadorExterno, CodOrgao, CodTipoVinculoCredenciado, "
                     "EscopoCredenciamento, CodGrupoNivelCredenciado, SolCredenciamentoOrigem, "
                     "DataUltimaAtu, UsuarioUltimaAtu) VALUES (:S, :P, :E, :O, :V, :C, :G, :R, "
                     ":D, :U)"),
                 {{QStringLiteral("S"), p.codigo},
                  {QStringLiteral("P"), p.pessoa ? QVariant(p.pessoa) : nulo()},
                  {QStringLiteral("E"), p.externa ? QVariant(p.externa) : nulo()},
                  {QStringLiteral("O"), p.orgao},
                  {QStringLiteral("V"), p.vinculo},
                  {QStringLiteral("C"), p.escopo},
                  {QStringLiteral("G"), p.escopo == 4 ? QVariant(1) : nulo()},
                  {QStringLiteral("R"), p.origem ? QVariant(p.origem) : nulo()},
                  {QStringLiteral("D"), dt(QDate(2024, 1, 10))},
                  {QStringLiteral("U"), kDemoAdminCode}});

    // Request 1 was approved and later replaced by its recredentialing (2);
    // 5 still waits for the chamber.
    const struct
    {
        int pedido;
        QDate data;
        int situacao;
        QDate inicio, fim;
    } historico[] = {
        {1, QDate(2005, 3, 1), 1, QDate(2005, 3, 1), QDate(2009, 3, 1)},
        {1, QDate(2005, 6, 1), 2, QDate(2005, 6, 1), QDate(2009, 6, 1)},
        {2, QDate(2009, 4, 2), 5, QDate(2009, 6, 1), QDate(2013, 6, 1)},
        {2, QDate(2009, 5, 20), 6, QDate(2009, 6, 1), QDate(2030, 6, 1)},
        {3, QDate(2012, 8, 1), 2, QDate(2012, 8, 1), QDate(2028, 8, 1)},
        {4, QDate(2020, 2, 3), 2, QDate(2020, 2, 3), QDate(2027, 2, 3)},
        {5, QDate(2024, 1, 10), 1, QDate(2024, 3, 1), QDate(2028, 3, 1)},
    };
    for (const auto& h : historico)
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                                "DataSolicitacao, SitCredenciamento, DataInicio, DataFim, "
                                "PropostaAtuacao, DataUltimaAtu, UsuarioUltimaAtu) VALUES (:S, "
                                ":D, :T, :I, :F, :A, :D, :U)"),
                 {{QStringLiteral("S"), h.pedido},
                  {QStringLiteral("D"), dt(h.data)},
                  {QStringLiteral("T"), h.situacao},
                  {QStringLiteral("I"), dt(h.inicio)},
                  {QStringLiteral("F"), dt(h.fim)},
                  {QStringLiteral("A"), txt("Docência e orientação no programa.")},
                  {QStringLiteral("U"), kDemoAdminCode}});
}

// What the Chamber's opinion documents print: its address, its opinion
// instruments on the approvals of requests 1 to 3, and the presidents in
// office on their dates.
void insereParecerCamara(const QSqlDatabase& c)
{
    db::exec(c,
             QStringLiteral("UPDATE ADMINI.ORGAO SET Logradouro = :L, NrLogradouro = :N, "
                            "ComplementoLogradouro = :C, Cidade = :D, UF = :U, CEP = :P, "
                            "Telefone = :T, Fax = :F, EMail = :E WHERE CodOrgao = 1340"),
             {{QStringLiteral("L"), txt("Rua dos Ipês")},
              {QStringLiteral("N"), 300},
              {QStringLiteral("C"), txt("Sala 12")},
              {QStringLiteral("D"), txt("Vale Azul")},
              {QStringLiteral("U"), txt("SC")},
              {QStringLiteral("P"), 88040100},
              {QStringLiteral("T"), txt("4837219000")},
              {QStringLiteral("F"), txt("4837219001")},
              {QStringLiteral("E"), txt("camara.pos@qorva.edu.br")}});
    const struct
    {
        const char* chave;
        const char* numero;
        const char* assunto;
        QDate emissao;
    } instrumentos[] = {
        {"CPG2009018", "18/2009", "Recredenciamento de docente permanente em Matemática",
         QDate(2009, 5, 20)},
        {"CPG2012031", "31/2012", "Credenciamento de docente colaborador no programa de Física",
         QDate(2012, 8, 1)},
    };
    for (const auto& i : instrumentos)
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.DIPLOMALEGAL (DiplomaLegal, TipoDiplomaLegal, "
                                "IdentificacaoDocumento, AssuntoDiplomaLegal, OrgaoEmissor, "
                                "DataEmissao) VALUES (:K, 14, :I, :A, 1340, :E)"),
                 {{QStringLiteral("K"), QString::fromLatin1(i.chave)},
                  {QStringLiteral("I"), txt(i.numero)},
                  {QStringLiteral("A"), txt(i.assunto)},
                  {QStringLiteral("E"), i.emissao}});
    const struct
    {
        int pedido;
        QDate data;
        const char* diploma;
    } pareceres[] = {{1, QDate(2005, 6, 1), "PG00000004"},
                     {2, QDate(2009, 5, 20), "CPG2009018"},
                     {3, QDate(2012, 8, 1), "CPG2012031"}};
    for (const auto& p : pareceres)
        db::exec(c,
                 QStringLiteral("UPDATE HISTORICOSOLCREDENCIAMENTO SET DiplomaLegalCamaraPG = :L, "
                                "TextoComplementar = :T WHERE CodSolCredenciamento = :S AND "
                                "DataSolicitacao = :D"),
                 {{QStringLiteral("L"), QString::fromLatin1(p.diploma)},
                  {QStringLiteral("T"), txt("Aprovado por unanimidade.")},
                  {QStringLiteral("S"), p.pedido},
                  {QStringLiteral("D"), dt(p.data)}});
    const struct
    {
        qlonglong pessoa;
        QDate inicio, fim;
    } presidentes[] = {{kDemoAdminCode + 6, QDate(2004, 3, 1), QDate(2007, 2, 28)},
                       {kDemoAdminCode + 5, QDate(2008, 3, 1), QDate(2014, 2, 28)}};
    for (const auto& p : presidentes)
        db::exec(c,
                 QStringLiteral("INSERT INTO MEMBROCOMISSAO (CodComissao, CodPessoa, DataInicio, "
                                "DataFim, CodTipoAtuacao, CodOrgao) VALUES (:K, :P, :I, :F, 5, "
                                "1340)"),
                 {{QStringLiteral("K"), util::kChamberCommission},
                  {QStringLiteral("P"), p.pessoa},
                  {QStringLiteral("I"), dt(p.inicio)},
                  {QStringLiteral("F"), dt(p.fim)}});
}

void insereProgramaBolsa(const QSqlDatabase& c)
{
    db::execMany(c,
                 QStringLiteral("INSERT INTO BOLSASNOVO.FINALIDADEBOLSA (CodFinalidadeBolsa, "
                                "DenominacaoFinalidadeBolsa) VALUES (:C, :N)"),
                 {{{QStringLiteral("C"), 1}, {QStringLiteral("N"), txt("Docência")}},
                  {{QStringLiteral("C"), 2}, {QStringLiteral("N"), txt("Pesquisa")}}});
    db::exec(c,
             QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO (CodProgramaFomento, "
                            "NomeProgramaFomento, CodOrgaoFinanciador, CodOrgaoGestor, "
                            "DataInicio) VALUES (1, :N, 1, 1, :D)"),
             {{QStringLiteral("N"), txt("Programa Institucional de Docência Colaboradora")},
              {QStringLiteral("D"), dt(QDate(2015, 1, 1))}});
    db::exec(c,
             QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTOSISTEMA "
                            "(CodProgramaFomento, cd_sistema) VALUES (1, :S)"),
             {{QStringLiteral("S"), QString::fromLatin1(util::kSystemCode)}});
    db::exec(c,
             QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, "
                            "NomeProgramaBolsa, SiglaProgramaBolsa, NrMesesDuracaoMaxima, "
                            "CargaHorariaSemanal, DataInicio, IndicadorGeraPagamento, "
                            "IndicadorVoluntario, CodFinalidadeBolsa, CodProgramaFomento) "
                            "VALUES (1, :N, 'BDC', 24, 20, :D, 'S', 'N', 1, 1)"),
             {{QStringLiteral("N"), txt("Bolsa de Docente Colaborador")},
              {QStringLiteral("D"), dt(QDate(2015, 1, 1))}});
}

} // namespace

void insertDemoCredenciamento(const QSqlDatabase& c)
{
    insereInstituicoes(c);
    insereAnotacoes(c);
    insereSituacoes(c);
    insereCredenciamentos(c);
    insereParecerCamara(c);
    insereProgramaBolsa(c);
}

} // namespace schema
