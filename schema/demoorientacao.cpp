// Demonstration advisings: the newest links of the first students of unit
// 200's courses advised by the unit's credentialed professor, one of them
// co-advised by an external person and by a professor credentialed for that
// student alone.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

using demo::dt;

// Relies on students of unit 200 and on credentialing requests 2 and 4 being there already;
// request 6 is created here, before the advising that uses it.
void insertDemoOrientacao(const QSqlDatabase& c)
{
    const db::RowSet vinculos = db::select(
        c, QStringLiteral(
               "SELECT A.CodPessoa, A.NrSeqAlunoCursoPG, A.DataIngresso FROM "
               "ALUNOCURSOPG A JOIN CURSOPG C ON C.CodCurso = A.CodCurso WHERE "
               "C.CodOrgao = 200 AND A.NrSeqAlunoCursoPG = (SELECT MAX(X.NrSeqAlunoCursoPG) FROM "
               "ALUNOCURSOPG X WHERE X.CodPessoa = A.CodPessoa) ORDER BY A.CodPessoa"));
    // A student appears once, with their highest link number over all courses; one whose newest
    // link is in another unit's course is absent. Row 0 is the lowest person code.
    if (vinculos.isEmpty())
        return;
    const QVariant pessoa = vinculos.value(0, QStringLiteral("CodPessoa"));
    const QVariant nrSeq = vinculos.value(0, QStringLiteral("NrSeqAlunoCursoPG"));
    const QDate ingresso = vinculos.date(0, QStringLiteral("DataIngresso"));
    // Request 6: co-advising of the first student only (scope 7).
    db::exec(c,
             QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                            "CodPessoa, CodOrgao, CodTipoVinculoCredenciado, "
                            "EscopoCredenciamento, CodPessoaAlunoPG, NrSeqAlunoCursoPG, "
                            "DataUltimaAtu, UsuarioUltimaAtu) VALUES (6, 1011, 200, 1, 7, :P, "
                            ":N, :D, :U)"),
             {{QStringLiteral("P"), pessoa},
              {QStringLiteral("N"), nrSeq},
              {QStringLiteral("D"), dt(ingresso)},
              {QStringLiteral("U"), kDemoAdminCode}});
    // Gives request 6 its status, valid from the student's admission with no end date, so it
    // covers the co-advising that starts twelve months later.
    db::exec(c,
             QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                            "DataSolicitacao, SitCredenciamento, DataInicio, DataFim, "
                            "DataUltimaAtu, UsuarioUltimaAtu) VALUES (6, :D, 2, :D, NULL, :D, "
                            ":U)"),
             {{QStringLiteral("D"), dt(ingresso)}, {QStringLiteral("U"), kDemoAdminCode}});

    // NrSeqOrientacao is fixed at 1, so the advisings of one student differ by their credentialing
    // request. Using a request twice for the same student would repeat the whole combination.
    const QString insere = QStringLiteral(
        "INSERT INTO ORIENTACAOPG (CodPessoa, NrSeqAlunoCursoPG, CodSolCredenciamento, "
        "NrSeqOrientacao, DataInicio, DataFim, CodTipoOrientacao, UsuarioUltimaAtu, "
        "DataUltimaAtu) VALUES (:P, :N, :S, 1, :I, NULL, :T, :U, '05/01/26 09:00:00')");
    // Writes the advising of the student in row linha under the given request. The index is not
    // checked here, so callers must keep it below the size of vinculos.
    auto orienta = [&](int linha, int credenciamento, int tipo, const QDate& inicio) {
        db::exec(c, insere,
                 {{QStringLiteral("P"), vinculos.value(linha, QStringLiteral("CodPessoa"))},
                  {QStringLiteral("N"), vinculos.value(linha, QStringLiteral("NrSeqAlunoCursoPG"))},
                  {QStringLiteral("S"), credenciamento},
                  {QStringLiteral("I"), dt(inicio)},
                  {QStringLiteral("T"), tipo},
                  {QStringLiteral("U"), QString::number(kDemoAdminCode)}});
    };
    // Request 2 (recredentialing of 1010) and 4 (external person 1) in unit 200.
    orienta(0, 2, 1, ingresso);
    // The co-advisers use type 2 and join later than the advisor: for an admission on 01/03/2024
    // they start on 01/09/2024 and, under request 6, on 01/03/2025.
    orienta(0, 4, 2, ingresso.addMonths(6));
    orienta(0, 6, 2, ingresso.addMonths(12));
    // Covers rows 1 and 2 at most, since row 0 is done above. With two students it writes one
    // advising, and with a single student none.
    for (int linha = 1; linha < qMin(3, int(vinculos.size())); ++linha)
        orienta(linha, 2, 1, vinculos.date(linha, QStringLiteral("DataIngresso")));
}

} // namespace schema
