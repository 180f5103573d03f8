// Demonstration requests before the Chamber: awaiting its opinion
// (requested, recredentialing, alteration, decredentialing), in diligence
// with either side to speak next, and the reviewers' statements open and
// closed. After the credentialings of democredenciamento.cpp.
#include "platform/db/sql.h"
#include "platform/util/product.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QDate>

namespace schema {

using demo::dt;
using demo::nulo;
using demo::u8;

// Writes seven requests, 6201 to 6207, each with one history row, and then the diligence turns and
// reviewers' statements that hang on them. The groups are linked by the request number alone, so
// the literal tables below must agree with each other. The requests go first because the turn
// insert reads its dates and categories back from the request and history tables.
void insertDemoParecer(const QSqlDatabase& c)
{
    const struct
    {
        int codigo;
        // A request names its person in one of these two and leaves the other 0. Only 6205 uses
        // the external one, with pessoa 0 and externa 1.
        qlonglong pessoa, externa;
        int orgao, vinculo, escopo;
        // Number of the credentialing that the request alters or ends: 3 for 6203 and 6207, 2 for
        // 6204. It is 0 in the other rows, the recredentialing 6202 included.
        int origem;
        // Besides the kind of request, the situation says whose move it is in a diligence: 6205
        // waits for the program with 3, 6206 for the Chamber with 7. It has to fit the turns
        // listed further down.
        int situacao;
        // In the two decredentialings the start lies years before the request: 6204 is asked for
        // in April 2024, began on 2009-06-01 and closes on 2025-06-30.
        QDate data, inicio, fim;
    } pedidos[] = {
        // Awaiting the Chamber: requested, recredentialing, alteration of 3,
        // decredentialing of 2 at the end of June 2025.
        {6201, 1012, 0, 200, 1, 4, 0, 1, QDate(2024, 4, 2), QDate(2024, 6, 1), QDate(2028, 5, 31)},
        {6202, 1010, 0, 210, 4, 4, 0, 5, QDate(2024, 4, 9), QDate(2024, 7, 1), QDate(2028, 6, 30)},
        {6203, 1011, 0, 201, 4, 4, 3, 10, QDate(2024, 4, 16), QDate(2024, 5, 1), QDate(2028, 8, 1)},
        {6204, 1010, 0, 200, 1, 4, 2, 11, QDate(2024, 4, 23), QDate(2009, 6, 1),
         QDate(2025, 6, 30)},
        // In diligence: the program to answer; answered, the Chamber next;
        // a decredentialing the program is to answer.
        {6205, 0, 1, 200, 6, 7, 0, 3, QDate(2024, 3, 5), QDate(2024, 4, 1), QDate(2026, 3, 31)},
        {6206, 1012, 0, 210, 1, 4, 0, 7, QDate(2024, 2, 12), QDate(2024, 3, 1), QDate(2028, 2, 29)},
        {6207, 1011, 0, 201, 4, 4, 3, 13, QDate(2024, 3, 20), QDate(2012, 8, 1),
         QDate(2025, 12, 31)},
    };
    for (const auto& p : pedidos) {
        inserePedidoDemo(
            c, {p.codigo, p.pessoa, p.externa, p.orgao, p.vinculo, p.escopo, p.origem, p.data});
        // Situation and start and end dates are stored here, since the call above is not given
        // them. :D fills both the request date and the last-update date, so the two are equal in
        // these rows.
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                                "DataSolicitacao, SitCredenciamento, DataInicio, DataFim, "
                                "PropostaAtuacao, DataUltimaAtu, UsuarioUltimaAtu) VALUES (:S, "
                                ":D, :T, :I, :F, :A, :D, :U)"),
                 {{QStringLiteral("S"), p.codigo},
                  {QStringLiteral("D"), dt(p.data)},
                  {QStringLiteral("T"), p.situacao},
                  {QStringLiteral("I"), dt(p.inicio)},
                  {QStringLiteral("F"), dt(p.fim)},
                  {QStringLiteral("A"), u8("Orientação de mestrado e disciplinas do núcleo "
                                           "comum.")},
                  {QStringLiteral("U"), kDemoAdminCode}});
    }

    const struct
    {
        // Turns count from 1 within a request, and orgao is the unit that spoke. Unit 1340 opens
        // each diligence; 6206 then has turn 2 from 210, its own unit, so the Chamber speaks next.
        // 6205 and 6207 stop at turn 1 and leave the program to answer.
        int pedido, turno, orgao;
        QDateTime quando;
        const char* parecer;
    } turnos[] = {
        {6205, 1, 1340, QDateTime(QDate(2024, 3, 19), QTime(14, 0)),
         "Informar a instituição de origem e o período da co-orientação."},
        {6206, 1, 1340, QDateTime(QDate(2024, 2, 26), QTime(9, 30)),
         "Apresentar a produção dos últimos quatro anos."},
        {6206, 2, 210, QDateTime(QDate(2024, 3, 8), QTime(16, 15)),
         "Relação da produção enviada em anexo."},
        {6207, 1, 1340, QDateTime(QDate(2024, 4, 3), QTime(10, 45)),
         "Esclarecer quem assume as orientações em andamento."},
    };
    // The dates and categories are copied from the stored request, so both turns of 6206 get
    // 2024-03-01 to 2028-02-29. The join gives one row per history row: a second history row would
    // repeat the turn number, and a request missing from either table would insert nothing and
    // raise no error.
    for (const auto& t : turnos)
        db::exec(c,
                 QStringLiteral(
                     "INSERT INTO DILIGENCIACREDENCIAMENTO (CodSolCredenciamento, "
                     "NrSeqDiligenciaCredenciamento, DataInicioCredenciamento, "
                     "DataFimCredenciamento, CodTipoVinculoCredenciado, CodEscopoCredenc, "
                     "CodGrupoNivelCredenciado, DataHoraUltimaAtu, UsuarioUltimaAtu, "
                     "CodOrgaoDiligencia, EnderecoIPAtu, PropostaAtuacao, Parecer) SELECT "
                     "S.CodSolCredenciamento, :N, H.DataInicio, H.DataFim, "
                     "S.CodTipoVinculoCredenciado, S.EscopoCredenciamento, "
                     "S.CodGrupoNivelCredenciado, :Q, :U, :O, '10.1.4.20', H.PropostaAtuacao, :T "
                     "FROM SOLICITACAOCREDENCIAMENTO S JOIN HISTORICOSOLCREDENCIAMENTO H ON "
                     "H.CodSolCredenciamento = S.CodSolCredenciamento WHERE "
                     "S.CodSolCredenciamento = :S"),
                 {{QStringLiteral("S"), t.pedido},
                  {QStringLiteral("N"), t.turno},
                  {QStringLiteral("Q"), t.quando},
                  {QStringLiteral("U"), kDemoAdminCode},
                  {QStringLiteral("O"), t.orgao},
                  {QStringLiteral("T"), u8(t.parecer)}});

    // 6201: the newest statement closed and not yet tied to a turn (shown in
    // the Chamber's list); 6202: one still open.
    const struct
    {
        int pedido;
        qlonglong parecerista;
        QDateTime quando;
        const char* fechado;
        const char* texto;
    } manifestos[] = {
        {6201, 1011, QDateTime(QDate(2024, 4, 10), QTime(11, 20)), "S",
         "Favorável: produção compatível com o nível do programa."},
        {6202, 1012, QDateTime(QDate(2024, 4, 15), QTime(15, 0)), "N",
         "Em análise: aguardo o plano de trabalho."},
    };
    // :P is used twice, so the reviewer is also recorded as the user who last changed the
    // statement, whereas history rows and turns carry the administrator's code.
    for (const auto& m : manifestos)
        db::exec(c,
                 QStringLiteral("INSERT INTO MANIFESTOPARECERISTACREDENC (CodSolCredenciamento, "
                                "CodPessoaParecerista, ManifestoParecerista, DataHoraUltimaAtu, "
                                "UsuarioUltimaAtu, IndicadorParecerFechado) VALUES (:S, :P, :T, "
                                ":Q, :P, :F)"),
                 {{QStringLiteral("S"), m.pedido},
                  {QStringLiteral("P"), m.parecerista},
                  {QStringLiteral("T"), u8(m.texto)},
                  {QStringLiteral("Q"), m.quando},
                  {QStringLiteral("F"), QString::fromLatin1(m.fechado)}});
}

} // namespace schema
