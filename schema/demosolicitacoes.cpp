// Demonstration requests in the states the office's editor, correction,
// searches, status view and lists show: diligences answered by either side,
// a refused renewal, a cancellation with its reason, an alteration pending,
// a decredentialing in diligence and a request awaiting the Chamber, with
// reviewers' statements and documents. After the renewals of
// demorecredenciamento.cpp.
#include "platform/db/sql.h"
#include "platform/util/product.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QDate>
#include <QDateTime>

namespace schema {

using demo::dt;
using demo::u8;

// Adds seven requests, 7880 to 7886, each in a different situation, and the rows that hang on some
// of them. Each request goes in through inserePedidoDemo and is followed by its history row; then
// come the turns of the diligences, the reviewers' statements and the attachments, which refer to
// requests by code and, for one statement, to a turn. The order therefore matters, and the codes
// and dates repeated in the later tables must match the first. Nothing is checked beforehand, so
// the codes must be free.
void insertDemoSolicitacoes(const QSqlDatabase& c)
{
    const struct
    {
        // The request's own values, handed whole to inserePedidoDemo. Only its code and date are
        // read again here, to tie the history row to it.
        PedidoDemo pedido;
        int situacao;
        QDate inicio, fim;
        const char* proposta;
        // A null pointer here or in the next field means that there is no text. Only 7883 gives a
        // reason, for its cancellation, and only 7882 a complement, for its refusal.
        const char* motivo;
        const char* complemento;
    } pedidos[] = {
        {{7880, 1010, 0, 200, 4, 4, 0, QDate(2025, 4, 7)},
         3,
         QDate(2025, 6, 1),
         QDate(2029, 5, 31),
         "Disciplinas do mestrado.",
         nullptr,
         nullptr},
        {{7881, 0, 1, 210, 6, 7, 0, QDate(2025, 4, 14)},
         7,
         QDate(2025, 7, 1),
         QDate(2027, 6, 30),
         "Co-orientação de tese.",
         nullptr,
         nullptr},
        {{7882, 1011, 0, 201, 4, 4, 0, QDate(2024, 11, 4)},
         8,
         QDate(2025, 1, 1),
         QDate(2028, 12, 31),
         "Orientação de mestrado.",
         nullptr,
         "Produção insuficiente no período."},
        {{7883, 1012, 0, 210, 4, 4, 0, QDate(2025, 1, 20)},
         9,
         QDate(2025, 3, 1),
         QDate(2028, 2, 29),
         "Disciplina de métodos.",
         "Desistência do docente.",
         nullptr},
        {{7884, 1011, 0, 201, 4, 4, 7162, QDate(2025, 6, 2)},
         10,
         QDate(2020, 5, 1),
         QDate(2025, 12, 31),
         "Término antecipado das orientações.",
         nullptr,
         nullptr},
        {{7885, 1011, 0, 201, 4, 4, 0, QDate(2025, 6, 9)},
         1,
         QDate(2025, 8, 1),
         QDate(2029, 7, 31),
         "Disciplinas e orientação.",
         nullptr,
         nullptr},
        {{7886, 0, 1, 200, 6, 7, 0, QDate(2025, 6, 16)},
         13,
         QDate(2024, 8, 1),
         QDate(2025, 9, 30),
         "Fim da co-orientação.",
         nullptr,
         nullptr},
    };
    for (const auto& p : pedidos) {
        // The request has to exist before its history row, which repeats its code and date.
        inserePedidoDemo(c, p.pedido);
        // The situation, the dates and the texts live in this row. The request's date is bound
        // once and fills both the request date and the last update; a missing reason or complement
        // is bound as an empty QVariant and stored as NULL.
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                                "DataSolicitacao, SitCredenciamento, DataInicio, DataFim, "
                                "PropostaAtuacao, TextoSitCredenciamento, TextoComplementar, "
                                "DataUltimaAtu, UsuarioUltimaAtu) VALUES (:S, :D, :T, :I, :F, :A, "
                                ":M, :X, :D, :U)"),
                 {{QStringLiteral("S"), p.pedido.codigo},
                  {QStringLiteral("D"), dt(p.pedido.data)},
                  {QStringLiteral("T"), p.situacao},
                  {QStringLiteral("I"), dt(p.inicio)},
                  {QStringLiteral("F"), dt(p.fim)},
                  {QStringLiteral("A"), u8(p.proposta)},
                  {QStringLiteral("M"), p.motivo ? QVariant(u8(p.motivo)) : QVariant()},
                  {QStringLiteral("X"), p.complemento ? QVariant(u8(p.complemento)) : QVariant()},
                  {QStringLiteral("U"), kDemoAdminCode}});
    }

    // Turns: the Chamber asked and the program answered (7880, the Chamber's
    // to speak), the Chamber asked (7881 and 7886, the program's to answer).
    const struct
    {
        // Turns are numbered from 1 within each request, and the unit is the side that speaks:
        // 1340 asks and the program's unit answers. The highest number shows who spoke last, for
        // 7880 unit 200 with turn 2.
        int pedido, nr, orgao;
        const char* texto;
    } turnos[] = {
        {7880, 1, 1340, "Enviar o plano de trabalho do docente."},
        {7880, 2, 200, "Plano de trabalho anexado."},
        {7881, 1, 1340, "Informar a instituição de origem da co-orientadora."},
        {7886, 1, 1340, "Justificar o fim antecipado da co-orientação."},
    };
    // The turn number doubles as the day of May 2025, so turn 1 is stamped 1 May at 9:00 and turn
    // 2 the day after, which keeps the times in the order of the turns. A number above 31 would
    // give no valid date.
    for (const auto& t : turnos)
        db::exec(c,
                 QStringLiteral("INSERT INTO DILIGENCIACREDENCIAMENTO (CodSolCredenciamento, "
                                "NrSeqDiligenciaCredenciamento, CodOrgaoDiligencia, Parecer, "
                                "DataHoraUltimaAtu, UsuarioUltimaAtu) VALUES (:S, :N, :O, :P, "
                                ":D, :U)"),
                 {{QStringLiteral("S"), t.pedido},
                  {QStringLiteral("N"), t.nr},
                  {QStringLiteral("O"), t.orgao},
                  {QStringLiteral("P"), u8(t.texto)},
                  {QStringLiteral("D"), QDateTime(QDate(2025, 5, t.nr), QTime(9, 0))},
                  {QStringLiteral("U"), kDemoAdminCode}});

    // Reviewers: a closed statement outside any diligence (7885, marked in
    // the opinions list) and one within 7880's diligence.
    const struct
    {
        int pedido;
        // An empty value is stored as NULL and puts the statement outside any diligence. Otherwise
        // it is the number of a turn added above for the same request, as 2 is for 7880.
        QVariant turno;
        const char* texto;
    } manifestos[] = {
        {7885, QVariant(), "Favorável ao credenciamento."},
        {7880, 2, "Plano adequado."},
    };
    // Both statements come from the same reviewer, 1012, and are closed, with the same time. A
    // further one for the same request would repeat the reviewer as well.
    for (const auto& m : manifestos)
        db::exec(c,
                 QStringLiteral("INSERT INTO MANIFESTOPARECERISTACREDENC (CodSolCredenciamento, "
                                "CodPessoaParecerista, ManifestoParecerista, DataHoraUltimaAtu, "
                                "UsuarioUltimaAtu, NrSeqDiligenciaCredenciamento, "
                                "IndicadorParecerFechado) VALUES (:S, 1012, :M, :D, :U, :N, 'S')"),
                 {{QStringLiteral("S"), m.pedido},
                  {QStringLiteral("M"), u8(m.texto)},
                  {QStringLiteral("D"), QDateTime(QDate(2025, 6, 20), QTime(10, 0))},
                  {QStringLiteral("U"), kDemoAdminCode},
                  {QStringLiteral("N"), m.turno}});

    // The dates repeat those of the requests in the first table, as the attachment is tied to its
    // request by code and date; change them together. The stored name is built from both: 7880 of
    // 7 April 2025 gives Anexo-7880-07042025-1-0.pdf. Only the row is written, not a document.
    for (const auto& [pedido, data] :
         {std::pair{7880, QDate(2025, 4, 7)}, std::pair{7885, QDate(2025, 6, 9)}})
        db::exec(c,
                 QStringLiteral("INSERT INTO ANEXOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                                "DataSolicitacao, NrSeq, DenominacaoAnexo, NomeArquivoOriginal, "
                                "NomeArquivoDocumento, DataUltimaAtu, UsuarioUltimaAtu) VALUES "
                                "(:S, :D, 1, :A, 'ata.pdf', :N, :D, :U)"),
                 {{QStringLiteral("S"), pedido},
                  {QStringLiteral("D"), dt(data)},
                  {QStringLiteral("A"), u8("Ata da comissão do programa")},
                  {QStringLiteral("N"), QStringLiteral("Anexo-%1-%2-1-0.pdf")
                                            .arg(pedido)
                                            .arg(data.toString(QStringLiteral("ddMMyyyy")))},
                  {QStringLiteral("U"), kDemoAdminCode}});
}

} // namespace schema
