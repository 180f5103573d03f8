// Demonstration rows of the collaborators: the collaboration types, the
// servants' categories and bonds, a retired servant, a scholarship
// programme and periods of each kind of collaborator.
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

// The retired servant, invited back as a collaborator.
constexpr int kAposentado = 1121;
// Ties three places together: the SERVIDOR and DADOFUNCIONAL rows of aposentado and the type 1
// period in periodos. They must carry the same number for the collaborator to lead back to his
// retired bond.
constexpr int kMatriculaAposentado = 50200;

// Fills the two lookup tables that later steps refer to by number: periodos uses the collaboration
// types, aposentado gives its servant category 1, and grupoDocente selects categories 15 and 16.
// Renumbering an entry here means changing those places too.
void tiposECategorias(const QSqlDatabase& c)
{
    // The windows of each kind rely on codes 1, 4 and 6.
    const struct
    {
        int codigo;
        const char* nome;
    } tipos[] = {{1, "Servidor aposentado convidado"}, {2, "Professor visitante"},
                 {3, "Pesquisador associado"},         {4, "Bolsista docente"},
                 {5, "Coorientador externo"},          {6, "Profissional de outra instituição"}};
    for (const auto& t : tipos)
        db::exec(c,
                 QStringLiteral("INSERT INTO TIPOCOLABORADOR (CodTipoColaborador, "
                                "DenominacaoTipoColaborador) VALUES (:C, :N)"),
                 {{QStringLiteral("C"), t.codigo}, {QStringLiteral("N"), u8(t.nome)}});
    // The codes are not consecutive, so each is written out and cannot be derived from its
    // position in the table.
    const struct
    {
        int codigo;
        const char* nome;
    } categorias[] = {{1, "Professor Titular"},
                      {3, "Técnico-Administrativo"},
                      {15, "Professor Adjunto"},
                      {16, "Professor Associado"}};
    for (const auto& k : categorias)
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.CATEGORIAFUNCIONAL (CodCategoria, "
                                "NomeCategoria) VALUES (:C, :N)"),
                 {{QStringLiteral("C"), k.codigo}, {QStringLiteral("N"), u8(k.nome)}});
}

// Builds the servant in three rows that must agree: the registration number tied to the person,
// the functional record with bond number 1, and the person's bond over the same dates, 1984-03-01
// to 2016-06-30. The retirement falls before 2017-03-01, when periodos starts his period as an
// invited collaborator.
void aposentado(const QSqlDatabase& c)
{
    db::exec(c,
             QStringLiteral("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) "
                            "VALUES (:M, :C)"),
             {{QStringLiteral("M"), kMatriculaAposentado}, {QStringLiteral("C"), kAposentado}});
    // Bond number 1 is repeated by periodos in NrVinculo for the type 1 period, so the two must
    // change together.
    db::exec(c,
             QStringLiteral("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo, "
                            "DataEfetivoExercicioQorva, DataAposentadoria, CodCategoria, "
                            "Lotacao, LocalExercicio) VALUES (:M, 1, :E, :A, 1, 100, 100)"),
             {{QStringLiteral("M"), kMatriculaAposentado},
              {QStringLiteral("E"), QDate(1984, 3, 1)},
              {QStringLiteral("A"), QDate(2016, 6, 30)}});
    db::exec(c,
             QStringLiteral("INSERT INTO ADMINI.VINCULOPESSOA (CodPessoa, TipoVinculo, "
                            "DataInicioVinculo, DataFimVinculo) VALUES (:C, 1, :I, :F)"),
             {{QStringLiteral("C"), kAposentado},
              {QStringLiteral("I"), QDate(1984, 3, 1)},
              {QStringLiteral("F"), QDate(2016, 6, 30)}});
}

// Creates the chain a faculty scholarship hangs from, with 31 as the code at each level: purpose,
// funding programme, its link to this system, and scholarship programme. The last row refers to
// the purpose and the funding programme, so it comes after both. periodos then files its
// scholarships under programme 31.
void programaBolsa(const QSqlDatabase& c)
{
    db::exec(c,
             QStringLiteral("INSERT INTO BOLSASNOVO.FINALIDADEBOLSA (CodFinalidadeBolsa, "
                            "DenominacaoFinalidadeBolsa) VALUES (31, :N)"),
             {{QStringLiteral("N"), u8("Docência")}});
    db::exec(c,
             QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO (CodProgramaFomento, "
                            "NomeProgramaFomento, CodOrgaoFinanciador, CodOrgaoGestor, "
                            "DataInicio) VALUES (31, :N, 9001, 1, :D)"),
             {{QStringLiteral("N"), u8("Programa de Apoio à Docência")},
              {QStringLiteral("D"), dt(QDate(2008, 1, 1))}});
    db::exec(c,
             QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTOSISTEMA "
                            "(CodProgramaFomento, cd_sistema) VALUES (31, :S)"),
             {{QStringLiteral("S"), QString::fromLatin1(util::kSystemCode)}});
    // The 20 weekly hours are written again in the OCUPACAOBOLSA rows of periodos; keep the two
    // figures equal.
    db::exec(c,
             QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, "
                            "NomeProgramaBolsa, CargaHorariaSemanal, DataInicio, "
                            "CodFinalidadeBolsa, CodProgramaFomento) "
                            "VALUES (31, :N, 20, :D, 31, 31)"),
             {{QStringLiteral("N"), u8("Bolsa Docente Colaborador")},
              {QStringLiteral("D"), dt(QDate(2008, 1, 1))}});
}

// Writes one COLABORADOR row for each entry and, for type 4 only, the scholarship and its
// occupation as well. It needs the types, the retired servant's bond and scholarship programme 31
// to be in place.
void periodos(const QSqlDatabase& c)
{
    const struct
    {
        // The sequence counts within a person, not over the table: 1201 has periods 1 and 2, while
        // 1202 starts again at 1.
        int pessoa, seq, tipo, orgao;
        // An end written as {} is a null QDate and marks a period still open, as in the second
        // period of 1203.
        QDate inicio, fim;
        int instituicao; // 0: none
        const char* processo;
    } linhas[] = {
        // General collaborators, before the kinds had windows of their own.
        {1201, 1, 2, 200, {2004, 3, 1}, {2005, 2, 28}, 0, nullptr},
        {1201, 2, 3, 200, {2005, 3, 1}, {}, 0, "618740001232005"},
        {1202, 1, 5, 202, {2006, 8, 1}, {2006, 12, 20}, 9002, nullptr},
        // Professionals of other institutions.
        {1203, 1, 6, 202, {2015, 3, 1}, {2016, 2, 28}, 9001, nullptr},
        {1203, 2, 6, 202, {2016, 3, 1}, {}, 9001, "618740004562016"},
        {1204, 1, 6, 210, {2020, 8, 1}, {2022, 7, 31}, 9002, nullptr},
        // The retired servant invited back.
        {kAposentado, 1, 1, 100, {2017, 3, 1}, {2019, 2, 28}, 0, nullptr},
        // Faculty scholarship holders.
        {1205, 1, 4, 200, {2019, 3, 1}, {2020, 2, 29}, 0, nullptr},
        {1206, 1, 4, 211, {2024, 3, 1}, {}, 0, nullptr},
    };
    for (const auto& l : linhas) {
        // Optional columns become nulls here. An open end and an absent process number get nulls
        // typed as date and string. Institution 0 clears both employment columns, while 9001 sets
        // the external bond to 1 and stores the institution. Only type 1 carries a registration
        // and bond number. The update stamp repeats the period's start, so the rows do not depend
        // on the day they are loaded.
        db::exec(c,
                 QStringLiteral(
                     "INSERT INTO COLABORADOR (CodPessoa, NrSeq, DataInicio, DataFim, CodOrgao, "
                     "cd_sistema, UsuarioUltimaAtu, DataUltimaAtu, VinculoEmpregoExterno, "
                     "InstituicaoEmprego, NrProcesso, CodTipoColaborador, MatriculaServidor, "
                     "NrVinculo) VALUES (:P, :S, :I, :F, :O, :Sistema, :U, :D, :V, :E, :N, :T, "
                     ":M, :NV)"),
                 {{QStringLiteral("P"), l.pessoa},
                  {QStringLiteral("S"), l.seq},
                  {QStringLiteral("I"), l.inicio},
                  {QStringLiteral("F"),
                   l.fim.isValid() ? QVariant(l.fim) : QVariant(QMetaType::fromType<QDate>())},
                  {QStringLiteral("O"), l.orgao},
                  {QStringLiteral("Sistema"), QString::fromLatin1(util::kSystemCode)},
                  {QStringLiteral("U"), QString::number(kDemoAdminCode)},
                  {QStringLiteral("D"), dt(l.inicio)},
                  {QStringLiteral("V"), l.instituicao ? QVariant(1) : nulo()},
                  {QStringLiteral("E"), l.instituicao ? QVariant(l.instituicao) : nulo()},
                  {QStringLiteral("N"), l.processo ? QVariant(u8(l.processo))
                                                   : QVariant(QMetaType::fromType<QString>())},
                  {QStringLiteral("T"), l.tipo},
                  {QStringLiteral("M"), l.tipo == 1 ? QVariant(kMatriculaAposentado) : nulo()},
                  {QStringLiteral("NV"), l.tipo == 1 ? QVariant(1) : nulo()}});
        // The other types are complete with their COLABORADOR row; only faculty scholarship
        // holders go on to the inserts below.
        if (l.tipo != 4)
            continue;
        // The scholarship of the period, written as the window writes it.
        const int bolsa = 900 + l.pessoa - 1200;
        // One set of values serves both inserts, which keeps the dates and the unit of the
        // scholarship equal to those of its occupation. The person is named only by the second
        // statement.
        const db::Params p{
            {QStringLiteral("B"), bolsa},       {QStringLiteral("P"), l.pessoa},
            {QStringLiteral("O"), l.orgao},     {QStringLiteral("I"), dt(l.inicio)},
            {QStringLiteral("F"), dt(l.fim)},   {QStringLiteral("U"), kDemoAdminCode},
            {QStringLiteral("D"), dt(l.inicio)}};
        db::exec(c,
                 QStringLiteral("INSERT INTO BOLSASNOVO.BOLSA (NrSeqBolsa, CodProgramaBolsa, "
                                "DataInicio, DataFim, CodOrgaoResponsavel, "
                                "UsuarioUltimaAtualizacao, DataHoraUltimaAtualizacao) "
                                "VALUES (:B, 31, :I, :F, :O, :U, :D)"),
                 p);
        // Occupation 1 refers to the scholarship number just inserted, so this statement must stay
        // second.
        db::exec(c,
                 QStringLiteral("INSERT INTO BOLSASNOVO.OCUPACAOBOLSA (NrSeqBolsa, "
                                "NrSeqOcupacaoBolsa, CodPessoaBolsista, CodOrgaoExercicio, "
                                "DataInicio, DataFim, CargaHorariaSemanal, "
                                "UsuarioUltimaAtualizacao, DataHoraUltimaAtualizacao) "
                                "VALUES (:B, 1, :P, :O, :I, :F, 20, :U, :D)"),
                 p);
    }
}

// The teachers among the servants form the functional group 60, from which
// the teaching internships take their supervisors.
void grupoDocente(const QSqlDatabase& c)
{
    // An update touches only rows already stored, so servants of these categories added later
    // would stay outside the group. The retired servant, inserted afterwards, has category 1 and
    // would not match in either order.
    db::exec(c, QStringLiteral("UPDATE ADMINI.DADOFUNCIONAL SET CodGrupo = 60 WHERE "
                               "CodCategoria IN (15, 16)"));
}

} // namespace

// The order matters: types and categories come before the rows that cite them, and periodos runs
// last because it draws on the retired servant's bond and on scholarship programme 31.
void insertDemoColaboradores(const QSqlDatabase& c)
{
    tiposECategorias(c);
    grupoDocente(c);
    aposentado(c);
    programaBolsa(c);
    periodos(c);
}

} // namespace schema
