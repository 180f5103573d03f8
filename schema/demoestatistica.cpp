// Demonstration advisings for the advising statistics: several programs,
// advisors and scopes, typed and untyped, two by an external advisor, one
// ended, and three of students who have left.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

using demo::dt;
using demo::u8;

// Writes one advisor, six credentialings with their history, and then the advisings that hang on
// them. The other people, the units and external person 2 are only referred to by code, so they
// have to be in the database already. The advisings come last because their lookup joins through
// the credentialings inserted here.
void insertDemoEstatistica(const QSqlDatabase& c)
{
    // One fixed timestamp for the rows below, so the data comes out the same on each run. The
    // advisings carry the same moment as text, '10/02/25 09:00:00'.
    const QDateTime atualizacao(QDate(2025, 2, 10), QTime(9, 0));
    // The advisor of the nursing program and of the leavers' unit.
    db::exec(c,
             QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, CPF, "
                            "DataNascimento, Sexo, Nacionalidade, Cidade, UF, IndicadorForaQorva, "
                            "UsuarioUltimaAtu, DataUltimaAtu, EstadoCivil, Escolaridade) VALUES "
                            "(6400, :N, :Q, 20050640001, '1972-09-14', 'F', 'B', 'Qorva', 'QV', "
                            "'N', :U, :T, :EC, :ES)"),
             {{QStringLiteral("N"), u8("Helena Vasconcelos Rocha")},
              {QStringLiteral("Q"), u8("HELENA VASCONCELOS ROCHA")},
              {QStringLiteral("U"), kDemoAdminCode},
              {QStringLiteral("T"), atualizacao},
              {QStringLiteral("EC"), demoEstadoCivil(6400)},
              {QStringLiteral("ES"), demoEscolaridade(6400)}});

    // In each entry exactly one of pessoa and externo is nonzero, and the zero one is stored as
    // null. Entry 6403 is the one held by an external person; person 6400 holds both 6405 and
    // 6406.
    const struct
    {
        int pedido;
        int pessoa;  // 0: the external person below
        int externo; // PESSOAEXTERNAENSINO
        int orgao;
        int escopo;
        // Left empty while the credentialing is open; only 6404 has an end, 31 December 2024.
        QDate fim;
    } credenciamentos[] = {
        {6401, 1011, 0, 201, 4, {}}, {6402, 1010, 0, 202, 4, {}},
        {6403, 0, 2, 202, 7, {}},    {6404, 1012, 0, 210, 4, QDate(2024, 12, 31)},
        {6405, 6400, 0, 220, 4, {}}, {6406, 6400, 0, 111, 4, {}}};
    // Each credentialing takes two rows: the request itself, then its history line under the same
    // CodSolCredenciamento.
    for (const auto& cr : credenciamentos) {
        db::exec(c,
                 QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                                "CodPessoa, CodExaminadorExterno, CodOrgao, "
                                "CodTipoVinculoCredenciado, EscopoCredenciamento, DataUltimaAtu, "
                                "UsuarioUltimaAtu) VALUES (:S, :P, :E, :O, 1, :C, :T, :U)"),
                 {{QStringLiteral("S"), cr.pedido},
                  {QStringLiteral("P"), cr.pessoa ? QVariant(cr.pessoa) : demo::nulo()},
                  {QStringLiteral("E"), cr.externo ? QVariant(cr.externo) : demo::nulo()},
                  {QStringLiteral("O"), cr.orgao},
                  {QStringLiteral("C"), cr.escopo},
                  {QStringLiteral("T"), atualizacao},
                  {QStringLiteral("U"), kDemoAdminCode}});
        // The named value :D is used twice, so the request date and the start date are both 4
        // January 2021. The end of the period is kept here and not in the request row.
        db::exec(c,
                 QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                                "DataSolicitacao, SitCredenciamento, DataInicio, DataFim, "
                                "DataUltimaAtu, UsuarioUltimaAtu) VALUES (:S, :D, 2, :D, :F, :T, "
                                ":U)"),
                 {{QStringLiteral("S"), cr.pedido},
                  {QStringLiteral("D"), dt(QDate(2021, 1, 4))},
                  {QStringLiteral("F"), dt(cr.fim)},
                  {QStringLiteral("T"), atualizacao},
                  {QStringLiteral("U"), kDemoAdminCode}});
    }

    // Per advising: student, request, type (0: none) and end.
    const struct
    {
        // Each student appears once in the list. The insert below relies on this, since it always
        // writes advising number 1.
        int aluno;
        int pedido;
        int tipo;
        // Set only for student 1236, whose advising ends on 28 February 2023, well before
        // credentialing 6404 itself does.
        QDate fim;
    } orientacoes[] = {{1223, 6401, 1, {}}, {1233, 6401, 1, {}},
                       {1243, 6401, 2, {}}, {1253, 6401, 0, {}},
                       {3854, 6401, 1, {}}, {1224, 6402, 1, {}},
                       {1225, 6402, 2, {}}, {1234, 6402, 1, {}},
                       {1235, 6402, 0, {}}, {1244, 6402, 1, {}},
                       {1245, 6403, 2, {}}, {1254, 6403, 2, {}},
                       {1226, 6404, 1, {}}, {1236, 6404, 1, QDate(2023, 2, 28)},
                       {1246, 6404, 0, {}}, {1256, 6404, 2, {}},
                       {1228, 6405, 1, {}}, {1230, 6405, 1, {}},
                       {1238, 6405, 1, {}}, {1240, 6405, 2, {}},
                       {1248, 6405, 0, {}}, {1250, 6405, 1, {}},
                       {1201, 6406, 1, {}}, {1202, 6406, 1, {}},
                       {1203, 6406, 2, {}}};
    // The list names only the student and the request. The course link and the start date are read
    // from the database, so an advising fits whatever link the student has there.
    for (const auto& o : orientacoes) {
        // The student's link in the credentialing's unit, when the demo has it.
        const db::RowSet vinculo = db::select(
            c,
            QStringLiteral("SELECT A.NrSeqAlunoCursoPG, A.DataIngresso FROM ALUNOCURSOPG A JOIN "
                           "CURSOPG C ON C.CodCurso = A.CodCurso JOIN SOLICITACAOCREDENCIAMENTO "
                           "S ON S.CodOrgao = C.CodOrgao WHERE A.CodPessoa = :P AND "
                           "S.CodSolCredenciamento = :S ORDER BY A.NrSeqAlunoCursoPG"),
            {{QStringLiteral("P"), o.aluno}, {QStringLiteral("S"), o.pedido}});
        // A student without a course in the credentialing's unit is passed over, so the number of
        // advisings written can be lower than the length of the list.
        if (vinculo.isEmpty())
            continue;
        // With several links in the unit, row 0 is the one with the lowest NrSeqAlunoCursoPG,
        // thanks to the ORDER BY. The advising starts on that link's admission date. Type 0 is
        // stored as null, which gives the untyped cases, such as student 1253. The user code is
        // bound as text here, while the inserts above bind it as it is.
        db::exec(c,
                 QStringLiteral("INSERT INTO ORIENTACAOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "CodSolCredenciamento, NrSeqOrientacao, DataInicio, DataFim, "
                                "CodTipoOrientacao, UsuarioUltimaAtu, DataUltimaAtu) VALUES (:P, "
                                ":N, :S, 1, :I, :F, :T, :U, '10/02/25 09:00:00')"),
                 {{QStringLiteral("P"), o.aluno},
                  {QStringLiteral("N"), vinculo.value(0, QStringLiteral("NrSeqAlunoCursoPG"))},
                  {QStringLiteral("S"), o.pedido},
                  {QStringLiteral("I"), dt(vinculo.date(0, QStringLiteral("DataIngresso")))},
                  {QStringLiteral("F"), dt(o.fim)},
                  {QStringLiteral("T"), o.tipo ? QVariant(o.tipo) : demo::nulo()},
                  {QStringLiteral("U"), QString::number(kDemoAdminCode)}});
    }
}

} // namespace schema
