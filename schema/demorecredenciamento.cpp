// Demonstration credentialings to renew or end: a servant's and an external
// person's in force until 2029, a renewal requested for a third, and a
// decredentialing of the external person's that the Chamber refused (so it
// may be asked again). After the Chamber's opinions of demoparecer.cpp.
#include "platform/db/sql.h"
#include "platform/util/product.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QDate>

namespace schema {

using demo::dt;
using demo::u8;

// Takes each request from one local table and inserts it through inserePedidoDemo before its
// history rows, because those rows carry the request's code in CodSolCredenciamento. The table
// order matters too: 7163 names 7162 and 7164 names 7161, so the earlier request stands above the
// one that refers to it.
void insertDemoRecredenciamento(const QSqlDatabase& c)
{
    const struct
    {
        PedidoDemo pedido;
        const char* proposta;
        struct
        {
            // Zero marks an unused history slot, so a real row needs a nonzero value here.
            int situacao;
            // Only data is written twice, as DataSolicitacao and as DataUltimaAtu; inicio and fim
            // bound the credentialing itself.
            QDate data, inicio, fim;
        } historico[2];
    } pedidos[] = {
        {{7160, 1012, 0, 200, 1, 4, 0, QDate(2024, 5, 6)},
         "Disciplinas de mestrado e orientação.",
         {{1, QDate(2024, 5, 6), QDate(2024, 7, 1), QDate(2029, 6, 30)},
          {2, QDate(2024, 6, 10), QDate(2024, 7, 1), QDate(2029, 6, 30)}}},
        {{7161, 0, 1, 210, 6, 7, 0, QDate(2024, 5, 13)},
         "Co-orientação de dissertação.",
         {{1, QDate(2024, 5, 13), QDate(2024, 8, 1), QDate(2029, 7, 31)},
          {2, QDate(2024, 6, 17), QDate(2024, 8, 1), QDate(2029, 7, 31)}}},
        {{7162, 1011, 0, 201, 4, 4, 0, QDate(2020, 3, 2)},
         "Orientação de mestrado.",
         {{1, QDate(2020, 3, 2), QDate(2020, 5, 1), QDate(2025, 8, 31)},
          {2, QDate(2020, 4, 6), QDate(2020, 5, 1), QDate(2025, 8, 31)}}},
        {{7163, 1011, 0, 201, 4, 4, 7162, QDate(2025, 5, 5)},
         "Renovação: orientações em andamento.",
         {{5, QDate(2025, 5, 5), QDate(2025, 9, 1), QDate(2029, 8, 31)}, {}}},
        {{7164, 0, 1, 210, 6, 7, 7161, QDate(2025, 2, 3)},
         "Fim da co-orientação.",
         {{11, QDate(2025, 2, 3), QDate(2024, 8, 1), QDate(2025, 3, 31)},
          {14, QDate(2025, 3, 10), QDate(2024, 8, 1), QDate(2025, 3, 31)}}},
    };
    for (const auto& p : pedidos) {
        inserePedidoDemo(c, p.pedido);
        for (const auto& h : p.historico) {
            // Request 7163 has a single history row, and its empty second slot is
            // value-initialised to situacao 0 with invalid dates. Skipping it keeps a row without
            // dates out of the table: five requests with two slots each give nine rows.
            if (h.situacao == 0)
                continue;
            // The code comes from the parent request, which ties both history rows of an entry to
            // the same credentialing. The proposal text is also shared, so it is repeated in each
            // row.
            db::exec(c,
                     QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO "
                                    "(CodSolCredenciamento, DataSolicitacao, SitCredenciamento, "
                                    "DataInicio, DataFim, PropostaAtuacao, DataUltimaAtu, "
                                    "UsuarioUltimaAtu) VALUES (:S, :D, :T, :I, :F, :A, :D, :U)"),
                     {{QStringLiteral("S"), p.pedido.codigo},
                      {QStringLiteral("D"), dt(h.data)},
                      {QStringLiteral("T"), h.situacao},
                      {QStringLiteral("I"), dt(h.inicio)},
                      {QStringLiteral("F"), dt(h.fim)},
                      {QStringLiteral("A"), u8(p.proposta)},
                      {QStringLiteral("U"), kDemoAdminCode}});
        }
    }
}

} // namespace schema
