// Demonstration advisings for the advising reports: a professor advising at
// the doctorate, academic and professional master's levels in two programs,
// typed and untyped, open and ended; a professor whose name has an
// apostrophe co-advising one of those students (two advisors of a student);
// a defence with extra months.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

using demo::dt;
using demo::u8;

// Creates two professors, then walks the three course levels and gives each chosen student link
// its advisings. A credentialing is created the first time a unit appears, because an advising
// refers to the professor through the credentialing's code and not through the person's.
void insertDemoRelOrientacoes(const QSqlDatabase& c)
{
    // One fixed stamp serves the persons and the credentialings. The advisings write the same
    // moment as text, '10/03/25 09:00:00', inside their statement.
    const QDateTime atualizacao(QDate(2025, 3, 10), QTime(9, 0));
    // The codes must stay consecutive, since the credentialings below reach the professors as 6900
    // + p. The LL suffix is there because these numbers do not fit in 32 bits. Names are bound as
    // parameters, so the apostrophe needs no escaping, and the search name is just the upper-case
    // form with its accents kept.
    for (const auto& [codigo, nome, cpf] :
         {std::tuple{6900, "Marcos Antunes Ferreira", 20050690001LL},
          std::tuple{6901, "Lúcia Prado d'Ávila", 20050690102LL}})
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, "
                                "CPF, DataNascimento, Sexo, Nacionalidade, Cidade, UF, "
                                "IndicadorForaQorva, UsuarioUltimaAtu, DataUltimaAtu, "
                                "EstadoCivil, Escolaridade) VALUES (:C, :N, :Q, :F, "
                                "'1970-05-20', 'M', 'B', 'Qorva', 'QV', 'N', :U, :T, :EC, :ES)"),
                 {{QStringLiteral("C"), codigo},
                  {QStringLiteral("N"), u8(nome)},
                  {QStringLiteral("Q"), u8(nome).toUpper()},
                  {QStringLiteral("F"), cpf},
                  {QStringLiteral("U"), kDemoAdminCode},
                  {QStringLiteral("T"), atualizacao},
                  {QStringLiteral("EC"), demoEstadoCivil(codigo)},
                  {QStringLiteral("ES"), demoEscolaridade(codigo)}});

    // The newest link of up to two students of each stricto level, with the
    // unit of its course.
    int seqOrientacao = 0;
    // Units in the order in which they were first met. The position of a unit in this list
    // determines its credentialing codes, so entries are only appended.
    QList<int> unidades;
    // The level is compared with CodNivelCursoPG; levels 1 and 2 also get an extra case at the end
    // of the inner loop.
    for (int nivel = 1; nivel <= 3; ++nivel) {
        // Links that already have an advising are left out, so this data does not add to advisings
        // made elsewhere. Fewer than two matches, or none, are fine: the loop below then simply
        // does less.
        const db::RowSet vinculos = db::select(
            c,
            QStringLiteral(
                "SELECT A.CodPessoa, A.NrSeqAlunoCursoPG, A.DataIngresso, C.CodOrgao FROM "
                "ALUNOCURSOPG A JOIN CURSOPG C ON C.CodCurso = A.CodCurso JOIN PROGRAMAPG P ON "
                "P.CodOrgao = C.CodOrgao WHERE C.CodNivelCursoPG = :N AND A.DataIngresso IS NOT "
                "NULL AND NOT EXISTS (SELECT 1 FROM ORIENTACAOPG O WHERE O.CodPessoa = "
                "A.CodPessoa AND O.NrSeqAlunoCursoPG = A.NrSeqAlunoCursoPG) ORDER BY "
                "A.CodPessoa, A.NrSeqAlunoCursoPG DESC LIMIT 2"),
            {{QStringLiteral("N"), nivel}});
        // The position decides the case. The first link gets an open advising of type 1, and the
        // second an untyped one that ends ten months after ingress, so an ingress on 1 March 2023
        // ends on 1 January 2024.
        for (int i = 0; i < vinculos.size(); ++i) {
            const int orgao = vinculos.value(i, QStringLiteral("CodOrgao")).toInt();
            // All advising dates are counted from this one, which is why the query demands a
            // non-null DataIngresso.
            const QDate ingresso = vinculos.date(i, QStringLiteral("DataIngresso"));
            // One credentialing of each professor per unit.
            int credenciamento = 0;
            // Each unit owns a pair of codes, the even one for 6900 and the next for 6901. The
            // first unit has 69000 and 69001, the second 69002 and 69003. A unit met again, at
            // this or another level, reuses its pair, because inserting it twice would repeat the
            // codes.
            if (const qsizetype k = unidades.indexOf(orgao); k >= 0)
                credenciamento = 69000 + 2 * int(k);
            else {
                // The unit is appended before the code is computed, so its position is size() - 1,
                // the same value that indexOf will return the next time.
                unidades << orgao;
                credenciamento = 69000 + 2 * int(unidades.size() - 1);
                // Both professors are credentialed in every unit met, even where only the first
                // one ends up advising.
                for (int p = 0; p < 2; ++p) {
                    // The request precedes its history row, which refers to it by code.
                    db::exec(c,
                             QStringLiteral(
                                 "INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                                 "CodPessoa, CodOrgao, CodTipoVinculoCredenciado, "
                                 "EscopoCredenciamento, DataUltimaAtu, UsuarioUltimaAtu) VALUES "
                                 "(:S, :P, :O, 1, 4, :T, :U)"),
                             {{QStringLiteral("S"), credenciamento + p},
                              {QStringLiteral("P"), 6900 + p},
                              {QStringLiteral("O"), orgao},
                              {QStringLiteral("T"), atualizacao},
                              {QStringLiteral("U"), kDemoAdminCode}});
                    // The one date fills both the request and the start. DataFim is not given, so
                    // the credentialing has no recorded end that could fall before an open
                    // advising.
                    db::exec(c,
                             QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO "
                                            "(CodSolCredenciamento, DataSolicitacao, "
                                            "SitCredenciamento, DataInicio, DataUltimaAtu, "
                                            "UsuarioUltimaAtu) VALUES (:S, :D, 2, :D, :T, :U)"),
                             {{QStringLiteral("S"), credenciamento + p},
                              {QStringLiteral("D"), dt(QDate(2015, 1, 5))},
                              {QStringLiteral("T"), atualizacao},
                              {QStringLiteral("U"), kDemoAdminCode}});
                }
            }
            // Captures the current link by reference, so it is meant to be called only within this
            // pass. The type is a QVariant so that an untyped advising can pass a null, and an
            // invalid fim means the advising is still open. The co-advising call uses
            // credenciamento + 1, the second professor's code in the same unit.
            const auto orienta = [&](int solicitacao, QVariant tipo, const QDate& inicio,
                                     const QDate& fim) {
                // The sequence number grows with each call across all students and levels and does
                // not restart per link, so the two advisings of the co-advised student get
                // different numbers. The user is bound as text here, unlike in the other inserts
                // of this function.
                db::exec(
                    c,
                    QStringLiteral("INSERT INTO ORIENTACAOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                   "CodSolCredenciamento, NrSeqOrientacao, DataInicio, DataFim, "
                                   "CodTipoOrientacao, UsuarioUltimaAtu, DataUltimaAtu) VALUES "
                                   "(:P, :N, :S, :Q, :I, :F, :T, :U, '10/03/25 09:00:00')"),
                    {{QStringLiteral("P"), vinculos.value(i, QStringLiteral("CodPessoa"))},
                     {QStringLiteral("N"), vinculos.value(i, QStringLiteral("NrSeqAlunoCursoPG"))},
                     {QStringLiteral("S"), solicitacao},
                     {QStringLiteral("Q"), ++seqOrientacao},
                     {QStringLiteral("I"), dt(inicio)},
                     {QStringLiteral("F"), fim.isValid() ? dt(fim) : demo::nulo()},
                     {QStringLiteral("T"), tipo},
                     {QStringLiteral("U"), QString::number(kDemoAdminCode)}});
            };
            // The second student of a level has an untyped advising that ended.
            if (i == 0)
                orienta(credenciamento, 1, ingresso, {});
            else
                orienta(credenciamento, demo::nulo(), ingresso, ingresso.addMonths(10));
            // The doctorate's first student is co-advised too.
            if (nivel == 1 && i == 0)
                orienta(credenciamento + 1, 2, ingresso.addMonths(3), {});
            // The academic master's first student defended with six extra months.
            if (nivel == 2 && i == 0)
                db::exec(
                    c,
                    QStringLiteral(
                        "INSERT INTO REGISTROALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                        "NrSeqRegistroAlunoPG, CodRegistroAluno, DataInicio, NrMeses) "
                        "VALUES (:P, :N, (SELECT COALESCE(MAX(R.NrSeqRegistroAlunoPG), 0) + "
                        "1 FROM REGISTROALUNOPG R WHERE R.CodPessoa = :P AND "
                        "R.NrSeqAlunoCursoPG = :N), 15, :D, 6)"),
                    {{QStringLiteral("P"), vinculos.value(i, QStringLiteral("CodPessoa"))},
                     {QStringLiteral("N"), vinculos.value(i, QStringLiteral("NrSeqAlunoCursoPG"))},
                     {QStringLiteral("D"), ingresso.addMonths(28)}});
        }
    }
}

} // namespace schema
