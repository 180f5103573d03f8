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
using demo::u8;

namespace {

// This is an update, so unit 9001 must already exist; otherwise nothing is stored.
void insereInstituicoes(const QSqlDatabase& c)
{
    // The second external institution keeps no address nor contacts.
    db::exec(c,
             QStringLiteral("UPDATE ADMINI.ORGAO SET Logradouro = :L, NrLogradouro = :N, "
                            "ComplementoLogradouro = :C, Bairro = :B, CEP = :P, UF = :U, "
                            "Telefone = :T, EMail = :E, URLWeb = :W WHERE CodOrgao = 9001"),
             {{QStringLiteral("L"), u8("Avenida das Araucárias")},
              {QStringLiteral("N"), 1450},
              {QStringLiteral("C"), u8("Bloco B")},
              {QStringLiteral("B"), u8("Vale Azul")},
              {QStringLiteral("P"), 88040900},
              {QStringLiteral("U"), u8("SC")},
              {QStringLiteral("T"), u8("4837210000")},
              {QStringLiteral("E"), u8("pos@uva.edu.br")},
              {QStringLiteral("W"), u8("https://www.uva.edu.br")}});
}

// Notes are numbered from 1 in table order, and each names an external person by code. The fixed
// date keeps the rows the same on every load.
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
                  {QStringLiteral("A"), u8(n.texto)},
                  {QStringLiteral("U"), kDemoAdminCode},
                  {QStringLiteral("D"), dt(QDate(2024, 3, 4))}});
}

// Codes come from the position in the list, 1 for the first name and 14 for the last. The order is
// therefore data: a name put in the middle would shift the codes after it, while the histories
// refer to 1, 2, 5, 6 and 7 by number.
void insereSituacoesCredenciamento(const QSqlDatabase& c)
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
        linhas.append({{QStringLiteral("C"), ++codigo}, {QStringLiteral("N"), u8(nome)}});
    db::execMany(c,
                 QStringLiteral("INSERT INTO SITUACAOCREDENCIAMENTO (SitCredenciamento, "
                                "DenominacaoSitCredenciamento) VALUES (:C, :N)"),
                 linhas);
}

// Writes the level groups first, then the requests, then their histories, because each refers to
// the one before. Dates in the histories matter beyond this method: insereAnexos and
// insereParecerCamara repeat them to point at particular rows.
void insereCredenciamentos(const QSqlDatabase& c)
{
    // Levels: 1 doctorate, 2 academic masters, 3 professional masters.
    const struct
    {
        int codigo;
        const char* nome;
        // The arrays behind these lists live as long as grupos, since each list is initialised
        // directly inside it. Copying a list to somewhere that outlives the table would leave it
        // pointing at nothing.
        std::initializer_list<int> niveis;
    } grupos[] = {
        {1, "Mestrado e Doutorado", {1, 2}},
        {2, "Mestrado", {2}},
        {4, "Mestrado Profissional", {3}},
    };
    // Each group gets one row plus one for each level it covers: group 1 yields a group row and
    // two level rows, for levels 1 and 2. The group comes first because the level rows cite its
    // code.
    for (const auto& g : grupos) {
        db::exec(c,
                 QStringLiteral("INSERT INTO GRUPONIVELCREDENCIADO (CodGrupoNivelCredenciado, "
                                "DenominacaoGrupoNivelCredencia) VALUES (:G, :N)"),
                 {{QStringLiteral("G"), g.codigo}, {QStringLiteral("N"), u8(g.nome)}});
        for (int nivel : g.niveis)
            db::exec(c,
                     QStringLiteral("INSERT INTO GRUPONIVELCURSOPG (CodGrupoNivelCredenciado, "
                                    "CodNivelCursoPG) VALUES (:G, :N)"),
                     {{QStringLiteral("G"), g.codigo}, {QStringLiteral("N"), nivel}});
    }

    // Exactly one of person and external person is non-zero in each entry. Request 2 names request
    // 1 as its origin and so must come after it.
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
    // Scope 4 makes inserePedidoDemo assign level group 1, so the groups above must already be
    // stored. Request 3, with scope 1, gets no group.
    for (const auto& p : pedidos)
        inserePedidoDemo(c, {p.codigo, p.pessoa, p.externa, p.orgao, p.vinculo, p.escopo, p.origem,
                             QDate(2024, 1, 10)});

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
    // The filing date doubles as the update stamp, and one proposal text serves all the rows.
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
                  {QStringLiteral("A"), u8("Docência e orientação no programa.")},
                  {QStringLiteral("U"), kDemoAdminCode}});
}

// Request 41: a recredentialing of request 3 in diligence, after three turns
// (the chamber, the program, the chamber again: the program's turn now), with
// the reviewers' statements of two turns and one made since.
void insereDiligencias(const QSqlDatabase& c)
{
    // Each pair deduces to an int and a const char*, whatever the length of its text, which gives
    // the braced list a single element type. The value set here for unit 1340 lasts only until
    // insereParecerCamara, which runs later and writes that column again.
    for (const auto& [orgao, email] :
         {std::pair{1340, "cpg@qorva.edu.br"}, std::pair{200, "ppgmat@qorva.edu.br"},
          std::pair{201, "ppgfis@qorva.edu.br"}})
        db::exec(c, QStringLiteral("UPDATE ADMINI.ORGAO SET EMail = :E WHERE CodOrgao = :O"),
                 {{QStringLiteral("E"), u8(email)}, {QStringLiteral("O"), orgao}});

    // The requested period starts on 2028-08-01, the day the approved period of request 3 ends,
    // and runs for four years. The same dates go into the history and into each turn.
    const QDate pedido(2024, 2, 5);
    const QDate inicio(2028, 8, 1);
    const QDate fim(2032, 8, 1);
    const QString proposta = QStringLiteral("Docência na graduação e orientação de mestrado.");
    // Person, unit, bond and scope repeat those of request 3, which is the origin here and must
    // already be stored. A change to that request in insereCredenciamentos has to be made here as
    // well.
    db::exec(c,
             QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                            "CodPessoa, CodOrgao, CodTipoVinculoCredenciado, "
                            "EscopoCredenciamento, SolCredenciamentoOrigem, DataUltimaAtu, "
                            "UsuarioUltimaAtu) VALUES (41, 1011, 201, 4, 1, 3, :D, :U)"),
             {{QStringLiteral("D"), dt(pedido)}, {QStringLiteral("U"), kDemoAdminCode}});
    // Status 7 is the seventh name of insereSituacoesCredenciamento, a recredentialing in
    // diligence. It is the only history row of this request, so the progress is told by the turns
    // below.
    db::exec(c,
             QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                            "DataSolicitacao, SitCredenciamento, DataInicio, DataFim, "
                            "PropostaAtuacao, DataUltimaAtu, UsuarioUltimaAtu) VALUES (41, :D, 7, "
                            ":I, :F, :P, :D, :U)"),
             {{QStringLiteral("D"), dt(pedido)},
              {QStringLiteral("I"), dt(inicio)},
              {QStringLiteral("F"), dt(fim)},
              {QStringLiteral("P"), proposta},
              {QStringLiteral("U"), kDemoAdminCode}});

    // The unit on each turn is the one that wrote it, and the units alternate 1340, 201, 1340.
    // Since the chamber wrote the last one, the answer now lies with unit 201. Times rise with the
    // turn numbers and should go on doing so if a turn is added.
    const struct
    {
        int turno, orgao;
        QDateTime quando;
        const char* parecer;
    } turnos[] = {
        {1, 1340, QDateTime(QDate(2024, 2, 20), QTime(10, 12)),
         "Apresentar o plano de trabalho para o novo período e a produção dos últimos quatro "
         "anos."},
        {2, 201, QDateTime(QDate(2024, 3, 4), QTime(15, 40)),
         "Plano de trabalho e relação da produção enviados em anexo."},
        {3, 1340, QDateTime(QDate(2024, 3, 18), QTime(9, 5)),
         "A relação enviada não inclui a produção de 2023. Complementar."},
    };
    // Bond 4 and scope 1 are copied into each turn together with the period and proposal, so a
    // turn records the terms of the request as they stood. The request's own date and the time of
    // the turn go into separate columns.
    for (const auto& t : turnos)
        db::exec(c,
                 QStringLiteral(
                     "INSERT INTO DILIGENCIACREDENCIAMENTO (CodSolCredenciamento, "
                     "NrSeqDiligenciaCredenciamento, DataInicioCredenciamento, "
                     "DataFimCredenciamento, CodTipoVinculoCredenciado, CodEscopoCredenc, "
                     "DataUltimaAtuSolicitacao, UsuarioUltimaAtuSolicitacao, DataHoraUltimaAtu, "
                     "UsuarioUltimaAtu, CodOrgaoDiligencia, EnderecoIPAtu, PropostaAtuacao, "
                     "Parecer) VALUES (41, :N, :I, :F, 4, 1, :D, :U, :Q, :U, :O, '10.1.4.20', :P, "
                     ":T)"),
                 {{QStringLiteral("N"), t.turno},
                  {QStringLiteral("I"), dt(inicio)},
                  {QStringLiteral("F"), dt(fim)},
                  {QStringLiteral("D"), dt(pedido)},
                  {QStringLiteral("U"), kDemoAdminCode},
                  {QStringLiteral("Q"), t.quando},
                  {QStringLiteral("O"), t.orgao},
                  {QStringLiteral("P"), proposta},
                  {QStringLiteral("T"), u8(t.parecer)}});

    // Each statement tied to a turn is dated shortly before it: 16 February for the turn of the
    // 20th, 15 March for that of the 18th. The one without a turn follows the third. Person 1010
    // appears twice, once closed and once open.
    const struct
    {
        qlonglong parecerista;
        int turno; // 0: made since the latest turn
        QDateTime quando;
        const char* texto;
    } manifestos[] = {
        {1010, 1, QDateTime(QDate(2024, 2, 16), QTime(17, 30)),
         "Favorável, condicionado à apresentação do plano de trabalho."},
        {1012, 3, QDateTime(QDate(2024, 3, 15), QTime(11, 0)),
         "Falta a produção de 2023 para avaliar o período."},
        {1010, 0, QDateTime(QDate(2024, 3, 25), QTime(8, 45)),
         "Aguardo a complementação pedida na última diligência."},
    };
    // Turn 0 becomes a null turn number with the closed indicator 'N'; a real turn stores its
    // number and 'S'. The reviewer is also bound as the user of the last update, unlike the other
    // rows of this request, which carry the administrator's code.
    for (const auto& m : manifestos)
        db::exec(c,
                 QStringLiteral("INSERT INTO MANIFESTOPARECERISTACREDENC (CodSolCredenciamento, "
                                "CodPessoaParecerista, ManifestoParecerista, DataHoraUltimaAtu, "
                                "UsuarioUltimaAtu, NrSeqDiligenciaCredenciamento, "
                                "IndicadorParecerFechado) VALUES (41, :P, :T, :Q, :P, :N, :F)"),
                 {{QStringLiteral("P"), m.parecerista},
                  {QStringLiteral("T"), u8(m.texto)},
                  {QStringLiteral("Q"), m.quando},
                  {QStringLiteral("N"), m.turno ? QVariant(m.turno) : nulo()},
                  {QStringLiteral("F"), m.turno ? QStringLiteral("S") : QStringLiteral("N")}});
}

// The documents filed with requests 1, 4 (an external person) and 5, kept on
// the production entry's document folder under the names the program gives.
void insereAnexos(const QSqlDatabase& c)
{
    const struct
    {
        int pedido;
        QDate data;
        // Restarts at 1 for each request and date, so the three documents of request 5 are 1, 2
        // and 3.
        int nrSeq;
        const char* denominacao;
        const char* original;
        // The stored name is built from request, date as day, month and year, sequence and a final
        // 0, with the extension of the original. Request 4 of 2020-02-03, document 1, gives
        // Anexo-4-03022020-1-0.pdf. A change to the date or sequence of an entry must be repeated
        // in its name.
        const char* guardado;
    } anexos[] = {
        {1, QDate(2005, 3, 1), 1, "Currículo Lattes", "curriculo.pdf", "Anexo-1-01032005-1-0.pdf"},
        {4, QDate(2020, 2, 3), 1, "Currículo do examinador externo", "cv_examinador.pdf",
         "Anexo-4-03022020-1-0.pdf"},
        {5, QDate(2024, 1, 10), 1, "Currículo Lattes", "curriculo.pdf", "Anexo-5-10012024-1-0.pdf"},
        {5, QDate(2024, 1, 10), 2, "Ata da comissão do programa que aprovou a solicitação",
         "ata comissao.docx", "Anexo-5-10012024-2-0.docx"},
        {5, QDate(2024, 1, 10), 3, "Plano de trabalho", "plano.odt", "Anexo-5-10012024-3-0.odt"},
    };
    for (const auto& a : anexos)
        db::exec(c,
                 QStringLiteral("INSERT INTO ANEXOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                                "DataSolicitacao, NrSeq, DenominacaoAnexo, NomeArquivoOriginal, "
                                "NomeArquivoDocumento, DiretorioArquivoDocumento, "
                                "EnderecoIPArquivoDocumento, EnderecoIPUltimaAtu, DataUltimaAtu, "
                                "UsuarioUltimaAtu) VALUES (:S, :D, :N, :T, :O, :G, "
                                "'CredenciamentoDocente/', '127.0.0.1', '192.0.2.15', :D, :U)"),
                 {{QStringLiteral("S"), a.pedido},
                  {QStringLiteral("D"), dt(a.data)},
                  {QStringLiteral("N"), a.nrSeq},
                  {QStringLiteral("T"), u8(a.denominacao)},
                  {QStringLiteral("O"), u8(a.original)},
                  {QStringLiteral("G"), u8(a.guardado)},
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
             {{QStringLiteral("L"), u8("Rua dos Ipês")},
              {QStringLiteral("N"), 300},
              {QStringLiteral("C"), u8("Sala 12")},
              {QStringLiteral("D"), u8("Vale Azul")},
              {QStringLiteral("U"), u8("SC")},
              {QStringLiteral("P"), 88040100},
              {QStringLiteral("T"), u8("4837219000")},
              {QStringLiteral("F"), u8("4837219001")},
              {QStringLiteral("E"), u8("camara.pos@qorva.edu.br")}});
    // These two instruments serve the approvals of requests 2 and 3, and their issue dates equal
    // the approval dates. They are inserted before the histories that cite their keys.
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
                  {QStringLiteral("I"), u8(i.numero)},
                  {QStringLiteral("A"), u8(i.assunto)},
                  {QStringLiteral("E"), i.emissao}});
    // Request and date pick out the approval and not the filing: for request 1 it is 2005-06-01,
    // while the row of 2005-03-01 stays without an opinion. A date that matches no history row
    // would update nothing.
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
                  {QStringLiteral("T"), u8("Aprovado por unanimidade.")},
                  {QStringLiteral("S"), p.pedido},
                  {QStringLiteral("D"), dt(p.data)}});
    // The terms are chosen around the approvals: the first covers 2005-06-01, the second both
    // 2009-05-20 and 2012-08-01. Moving an approval outside them would leave its opinion without a
    // president in office.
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

// Builds a second scholarship chain with code 1, apart from the one that programaBolsa numbers 31.
// The scholarship programme refers to purpose 1 and funding programme 1, so it is inserted last.
// Purpose 2 is not used by it.
void insereProgramaBolsa(const QSqlDatabase& c)
{
    db::execMany(c,
                 QStringLiteral("INSERT INTO BOLSASNOVO.FINALIDADEBOLSA (CodFinalidadeBolsa, "
                                "DenominacaoFinalidadeBolsa) VALUES (:C, :N)"),
                 {{{QStringLiteral("C"), 1}, {QStringLiteral("N"), u8("Docência")}},
                  {{QStringLiteral("C"), 2}, {QStringLiteral("N"), u8("Pesquisa")}}});
    db::exec(c,
             QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO (CodProgramaFomento, "
                            "NomeProgramaFomento, CodOrgaoFinanciador, CodOrgaoGestor, "
                            "DataInicio) VALUES (1, :N, 1, 1, :D)"),
             {{QStringLiteral("N"), u8("Programa Institucional de Docência Colaboradora")},
              {QStringLiteral("D"), dt(QDate(2015, 1, 1))}});
    db::exec(c,
             QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTOSISTEMA "
                            "(CodProgramaFomento, cd_sistema) VALUES (1, :S)"),
             {{QStringLiteral("S"), QString::fromLatin1(util::kSystemCode)}});
    // Besides the 20 weekly hours this programme sets a maximum of 24 months and marks itself as
    // paid and not voluntary.
    db::exec(c,
             QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, "
                            "NomeProgramaBolsa, SiglaProgramaBolsa, NrMesesDuracaoMaxima, "
                            "CargaHorariaSemanal, DataInicio, IndicadorGeraPagamento, "
                            "IndicadorVoluntario, CodFinalidadeBolsa, CodProgramaFomento) "
                            "VALUES (1, :N, 'BDC', 24, 20, :D, 'S', 'N', 1, 1)"),
             {{QStringLiteral("N"), u8("Bolsa de Docente Colaborador")},
              {QStringLiteral("D"), dt(QDate(2015, 1, 1))}});
}

// The graduate committee of program 1 (its COMISSAOTRELMOSIS code is the
// program's), and a Chamber president who was a member before and still
// holds both Chamber profiles, each with its scope.
void insereMembrosComissao(const QSqlDatabase& c)
{
    const qlonglong admin = kDemoAdminCode;
    const struct
    {
        int comissao;
        qlonglong pessoa;
        QDate inicio, fim;
        int atuacao;
    } membros[] = {
        {1, admin + 2, QDate(2024, 3, 1), QDate(2027, 2, 28), 5},
        {1, admin + 3, QDate(2024, 3, 1), QDate(2027, 2, 28), 1},
        {1, admin + 4, QDate(2020, 3, 1), QDate(2023, 2, 28), 1},
        {util::kChamberCommission, admin + 5, QDate(2021, 3, 1), QDate(2024, 2, 29), 1},
    };
    for (const auto& m : membros)
        db::exec(c,
                 QStringLiteral("INSERT INTO MEMBROCOMISSAO (CodComissao, CodPessoa, DataInicio, "
                                "DataFim, CodTipoAtuacao, CodOrgao) VALUES (:K, :P, :I, :F, :T, "
                                "200)"),
                 {{QStringLiteral("K"), m.comissao},
                  {QStringLiteral("P"), m.pessoa},
                  {QStringLiteral("I"), dt(m.inicio)},
                  {QStringLiteral("F"), dt(m.fim)},
                  {QStringLiteral("T"), m.atuacao}});
    // Each profile takes two rows, the grant with its validity and the scope in unit 1, joined by
    // person and group. Going through both groups gives this person four rows in total.
    for (int grupo : {util::kChamberPresidentGroup, util::kChamberMemberGroup}) {
        // Holds just the values the scope row needs; the grant has its own list because it also
        // takes a validity date.
        const db::Params perfil{{QStringLiteral("P"), admin + 5}, {QStringLiteral("G"), grupo}};
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.perfil_pessoa (CodPessoa, cd_grupo, "
                                "dt_validade, in_master) VALUES (:P, :G, :V, 'U')"),
                 {{QStringLiteral("P"), admin + 5},
                  {QStringLiteral("G"), grupo},
                  {QStringLiteral("V"), dt(QDate(2028, 2, 29))}});
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.escopo_usuario (CodPessoa, cd_grupo, "
                                "CodOrgao, EscopoOrgao) VALUES (:P, :G, 1, 'H')"),
                 perfil);
    }
}

} // namespace

// Shared insert for requests, outside the unnamed namespace so that other sources can call it.
// Zero means absent for person, external person and origin, and becomes null. The caller must set
// one of the two persons, since nothing is checked here. Scope 4 gets level group 1 and other
// scopes get none. No history is written, so the caller adds the status rows.
void inserePedidoDemo(const QSqlDatabase& c, const PedidoDemo& p)
{
    db::exec(
        c,
        QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, CodPessoa, "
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
         {QStringLiteral("D"), dt(p.data)},
         {QStringLiteral("U"), kDemoAdminCode}});
}

// The order carries dependencies. Statuses come before the histories that use them, and
// insereCredenciamentos before the three methods after it: the diligence builds on request 3, the
// documents point at filed requests, and the opinions update approval rows. The scholarship
// programme and the committee members do not read those requests and only need the base rows they
// cite.
void insertDemoCredenciamento(const QSqlDatabase& c)
{
    insereInstituicoes(c);
    insereAnotacoes(c);
    insereSituacoesCredenciamento(c);
    insereCredenciamentos(c);
    insereDiligencias(c);
    insereAnexos(c);
    insereParecerCamara(c);
    insereProgramaBolsa(c);
    insereMembrosComissao(c);
}

} // namespace schema
