// Demonstration rows of the scholarship database: modalities, end reasons,
// banks, branches and currencies; funding programs of this system (one
// managed by a graduate program) and of another; scholarship programs with
// their values and target public, one for volunteers; scholarships of a unit
// and of a person, one never occupied; occupations running and ended, one
// paid, one with attendance.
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

// Fills the scholarship tables from literal lists, tied together by fixed codes instead of
// generated ones: a scholarship names its program by number, an occupation its scholarship, a
// payment its occupation. insertDemoBolsas sets the order, from support tables through funding and
// scholarship programs to scholarships, occupations, payments and attendance. Holders are not
// invented but picked by bolsistas from students already in the database, and later steps refer to
// them by their position in that list. A changed code must therefore be changed wherever it is
// repeated.
struct Bolsista
{
    // The person, the number of that person's link, and the teaching unit of the link. The query
    // in bolsistas joins the unit to PROGRAMAPG, so orgao is also a graduate program.
    qlonglong pessoa, seq, orgao;
};

// Inserts the lists that later rows refer to by code, then sets the bond type on course levels.
// The levels themselves must already exist, since an UPDATE that finds no row changes nothing.
void tabelasApoio(const QSqlDatabase& c)
{
    // Each of these codes is taken up by one scholarship program in programas, through its
    // modalidade column.
    const struct
    {
        int codigo;
        const char* nome;
        const char* descricao;
    } modalidades[] = {
        {1, "Iniciação Científica", "Alunos de graduação em projetos de pesquisa"},
        {2, "Mestrado", "Alunos regulares de mestrado"},
        {3, "Doutorado", "Alunos regulares de doutorado"},
        {4, "Monitoria", "Apoio a disciplinas da pós-graduação"},
        {6, "Demanda Social do Programa", "Cotas do próprio programa de pós-graduação"},
    };
    for (const auto& m : modalidades)
        db::exec(c,
                 QStringLiteral("INSERT INTO BOLSASNOVO.MODALIDADEBOLSA (CodModalidadeBolsa, "
                                "DenominacaoModalidadeBolsa, Descricao) VALUES (:C, :N, :D)"),
                 {{QStringLiteral("C"), m.codigo},
                  {QStringLiteral("N"), u8(m.nome)},
                  {QStringLiteral("D"), u8(m.descricao)}});
    // Codes 3 and 2 are the ones used below, for the two occupations of scholarship 41.
    const struct
    {
        int codigo;
        const char* nome;
    } motivos[] = {{1, "Desligamento do curso"},
                   {2, "Término da bolsa"},
                   {3, "Desistência do bolsista"},
                   {4, "Conclusão do curso"}};
    for (const auto& m : motivos)
        db::exec(c,
                 QStringLiteral("INSERT INTO BOLSASNOVO.MOTIVOFIMOCUPACAO (CodMotivoFimOcupacao, "
                                "DenominacaoMotivoFimOcupacao) VALUES (:C, :N)"),
                 {{QStringLiteral("C"), m.codigo}, {QStringLiteral("N"), u8(m.nome)}});
    // VALORBOLSA stores the currency by name and not by code, so the name of the first row has to
    // stay equal to the 'Real' written in programas.
    const struct
    {
        int codigo;
        const char* nome;
        const char* simbolo;
    } moedas[] = {{1, "Real", "R$"}, {2, "Dólar", "US$"}, {3, "Euro", "€"}};
    for (const auto& m : moedas)
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.MOEDA (CodMoeda, DenominacaoMoeda, "
                                "SimboloMoeda) VALUES (:C, :N, :S)"),
                 {{QStringLiteral("C"), m.codigo},
                  {QStringLiteral("N"), u8(m.nome)},
                  {QStringLiteral("S"), u8(m.simbolo)}});
    // Inserted ahead of the branches, which name their bank by this code. Bank 104 is also written
    // into paid occupations.
    const struct
    {
        int codigo;
        const char* nome;
    } bancos[] = {{1, "Banco do Vale Azul"}, {33, "Banco Serra Alta"}, {104, "Caixa Qorva"}};
    for (const auto& b : bancos)
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.BANCO (CodBanco, NomeBanco) VALUES (:C, :N)"),
                 {{QStringLiteral("C"), b.codigo}, {QStringLiteral("N"), u8(b.nome)}});
    // A bank may have several branches, so a branch is identified by bank and code together.
    // Branch 2210 of bank 104 is the one ocupacao writes; changing it here means changing it
    // there.
    const struct
    {
        int banco;
        // Text and not a number, so that leading zeros such as in 0452 survive.
        const char* codigo;
        const char* nome;
    } agencias[] = {{1, "0452", "Campus Universitário"},
                    {1, "1187", "Centro de Qorva"},
                    {33, "0031", "Avenida das Serras"},
                    {104, "2210", "Qorva Universidade"},
                    {104, "2301", "Praça da Matriz"}};
    for (const auto& a : agencias)
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.AGENCIA (CodBanco, CodAgencia, NomeAgencia) "
                                "VALUES (:B, :C, :N)"),
                 {{QStringLiteral("B"), a.banco},
                  {QStringLiteral("C"), u8(a.codigo)},
                  {QStringLiteral("N"), u8(a.nome)}});
    // The bond types of the stricto-sensu levels, as the programs' target
    // public names them; the lato-sensu levels have one of their own.
    for (const auto& [sigla, tipo] : {std::pair{"ME", 6}, std::pair{"DO", 7}, std::pair{"MP", 16}})
        db::exec(c,
                 QStringLiteral("UPDATE NIVELCURSOPG SET TipoVinculoPessoa = :T WHERE "
                                "SiglaNivelCursoPG = :S"),
                 {{QStringLiteral("T"), tipo}, {QStringLiteral("S"), u8(sigla)}});
    // Type 17 goes to all lato-sensu levels at once. No target public in programas lists 17, so
    // none of the scholarship programs is open to them.
    db::exec(c, QStringLiteral("UPDATE NIVELCURSOPG SET TipoVinculoPessoa = 17 WHERE "
                               "AmbitoNivelCursoPG = 'L'"));
}

// Students of open stricto-sensu links, one link per person, in person order.
QList<Bolsista> bolsistas(const QSqlDatabase& c, int quantos)
{
    // The ordering by person and then link is required by the loop below, which recognises a
    // repeated person only when the rows are next to each other.
    const db::RowSet rs = db::select(
        c,
        QStringLiteral("SELECT A.CodPessoa, A.NrSeqAlunoCursoPG, A.CodOrgaoEnsino FROM ALUNOPG A "
                       "JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = A.CodNivelCursoPG "
                       "JOIN PROGRAMAPG PP ON PP.CodOrgao = A.CodOrgaoEnsino "
                       "WHERE A.DataSaida IS NULL AND N.AmbitoNivelCursoPG = 'S' "
                       "ORDER BY A.CodPessoa, A.NrSeqAlunoCursoPG"));
    QList<Bolsista> out;
    // Stops at the number asked for or when the rows run out, so the list can be shorter than
    // quantos and the caller has to check its size.
    for (int r = 0; r < rs.size() && out.size() < quantos; ++r) {
        const qlonglong pessoa = rs.integer(r, QStringLiteral("CodPessoa"));
        // Comparing with the last entry is enough because the rows are sorted. Rows (10, 1), (10,
        // 2), (11, 1) give links (10, 1) and (11, 1): the lowest open link of each person is kept.
        if (!out.isEmpty() && out.last().pessoa == pessoa)
            continue;
        out.append({pessoa, rs.integer(r, QStringLiteral("NrSeqAlunoCursoPG")),
                    rs.integer(r, QStringLiteral("CodOrgaoEnsino"))});
    }
    return out;
}

// Writes the funding program and the row that assigns it to a system; sistema is what separates
// this system's programs from another's. The funder is fixed at unit 1, so a program with an
// outside funder cannot be made here and is inserted by periodoEFomentoExterno.
void fomento(const QSqlDatabase& c, int codigo, const char* nome, qlonglong gestor,
             const char* sistema)
{
    db::exec(c,
             QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO (CodProgramaFomento, "
                            "NomeProgramaFomento, CodOrgaoFinanciador, CodOrgaoGestor, "
                            "DataInicio) VALUES (:C, :N, 1, :G, :D)"),
             {{QStringLiteral("C"), codigo},
              {QStringLiteral("N"), u8(nome)},
              {QStringLiteral("G"), gestor},
              {QStringLiteral("D"), dt(QDate(2020, 1, 1))}});
    db::exec(c,
             QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTOSISTEMA (CodProgramaFomento, "
                            "cd_sistema) VALUES (:C, :S)"),
             {{QStringLiteral("C"), codigo}, {QStringLiteral("S"), u8(sistema)}});
}

// Writes the scholarship programs, then their values and target public, which refer to them by
// code. The funding programs 41 to 43 and the modalities named here are inserted by earlier calls.
void programas(const QSqlDatabase& c)
{
    const struct
    {
        int codigo;
        const char* nome;
        const char* sigla;
        // The last two are codes from other tables. Three programs share funding 42, and the
        // program numbered 41 is a different thing from the funding program 41 that pays for it.
        int meses, horas, fomento, modalidade;
        // Holds S or N, like voluntario. The two are independent: program 41 generates no payment
        // and yet is not a volunteer program, while 44 is both unpaid and voluntary.
        const char* pagamento;
        const char* voluntario;
    } linhas[] = {
        {41, "Bolsa de Demanda Social do Programa", "BDSP", 24, 40, 41, 6, "N", "N"},
        {42, "Bolsa Institucional de Mestrado", "BIM", 24, 40, 42, 2, "S", "N"},
        {43, "Bolsa Institucional de Doutorado", "BID", 48, 40, 42, 3, "S", "N"},
        {44, "Monitoria Voluntária da Pós-Graduação", "MVPG", 12, 12, 42, 4, "N", "S"},
        {45, "Bolsa de Apoio às Bibliotecas", "BAB", 12, 20, 43, 1, "S", "N"},
    };
    for (const auto& p : linhas)
        db::exec(c,
                 QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, "
                                "NomeProgramaBolsa, SiglaProgramaBolsa, NrMesesDuracaoMaxima, "
                                "CargaHorariaSemanal, DataInicio, IndicadorGeraPagamento, "
                                "IndicadorVoluntario, CodFinalidadeBolsa, CodModalidadeBolsa, "
                                "CodProgramaFomento) VALUES (:C, :N, :S, :M, :H, :D, :P, :V, 2, "
                                ":MO, :F)"),
                 {{QStringLiteral("C"), p.codigo},
                  {QStringLiteral("N"), u8(p.nome)},
                  {QStringLiteral("S"), u8(p.sigla)},
                  {QStringLiteral("M"), p.meses},
                  {QStringLiteral("H"), p.horas},
                  {QStringLiteral("D"), dt(QDate(2020, 1, 1))},
                  {QStringLiteral("P"), u8(p.pagamento)},
                  {QStringLiteral("V"), u8(p.voluntario)},
                  {QStringLiteral("MO"), p.modalidade},
                  {QStringLiteral("F"), p.fomento}});
    // Values: a closed and a current one for the master's program; the
    // volunteer program and the graduate program's own have none.
    const struct
    {
        // The value's own number comes first, then the program it belongs to: value 41 is a value
        // of program 42, not of program 41.
        int codigo, programa;
        // Kept as text, so the amount reaches the statement with its two decimals and without
        // passing through floating point.
        const char* valor;
        // An empty end marks the value in force. The master's values meet without gap or overlap:
        // the first ends on 29 February 2024, a leap year, and the next begins on 1 March.
        QDate inicio, fim;
    } valores[] = {
        {41, 42, "1500.00", {2023, 3, 1}, {2024, 2, 29}},
        {42, 42, "2100.00", {2024, 3, 1}, {}},
        {43, 43, "3100.00", {2024, 3, 1}, {}},
        {44, 45, "700.00", {2024, 1, 1}, {}},
    };
    for (const auto& v : valores)
        db::exec(c,
                 QStringLiteral("INSERT INTO BOLSASNOVO.VALORBOLSA (CodValorBolsa, "
                                "CodProgramaBolsa, ValorBolsa, DataInicio, DataFim, Moeda) "
                                "VALUES (:C, :P, :V, :I, :F, 'Real')"),
                 {{QStringLiteral("C"), v.codigo},
                  {QStringLiteral("P"), v.programa},
                  {QStringLiteral("V"), u8(v.valor)},
                  {QStringLiteral("I"), dt(v.inicio)},
                  {QStringLiteral("F"), dt(v.fim)}});
    // Pairs of program and bond type, using the types that tabelasApoio gives to the levels: 6 for
    // ME, 7 for DO, 16 for MP. Program 42 thus takes both kinds of master's student. Program 45,
    // funded through the other system, has no entry.
    const int publico[][2] = {{41, 6}, {41, 7}, {42, 6}, {42, 16}, {43, 7}, {44, 6}, {44, 7}};
    for (const auto& p : publico)
        db::exec(c,
                 QStringLiteral("INSERT INTO BOLSASNOVO.PUBLICOALVOPROGRAMABOLSA "
                                "(CodProgramaBolsa, TipoVinculoPessoa) VALUES (:P, :T)"),
                 {{QStringLiteral("P"), p[0]}, {QStringLiteral("T"), p[1]}});
}

// Exactly one of orgao and pessoa is given by the callers, the other being null: a scholarship
// answers to a unit or to a person. The start date is bound once and used twice, so it also serves
// as the time of the last update.
void bolsa(const QSqlDatabase& c, int numero, int programa, const QDate& inicio, const QDate& fim,
           const QVariant& orgao, const QVariant& pessoa)
{
    db::exec(c,
             QStringLiteral("INSERT INTO BOLSASNOVO.BOLSA (NrSeqBolsa, CodProgramaBolsa, "
                            "DataInicio, DataFim, CodOrgaoResponsavel, CodPessoaResponsavel, "
                            "UsuarioUltimaAtualizacao, DataHoraUltimaAtualizacao) VALUES (:B, :P, "
                            ":I, :F, :O, :R, :U, :I)"),
             {{QStringLiteral("B"), numero},
              {QStringLiteral("P"), programa},
              {QStringLiteral("I"), dt(inicio)},
              {QStringLiteral("F"), dt(fim)},
              {QStringLiteral("O"), orgao},
              {QStringLiteral("R"), pessoa},
              {QStringLiteral("U"), kDemoAdminCode}});
}

// seq numbers the occupations within one scholarship, starting at 1. Hours and value are stored on
// the occupation itself and are not looked up, so callers pass the amount that fits the period:
// scholarship 41 has 1500.00 up to February 2024 and 2100.00 afterwards, as in VALORBOLSA. With
// banco false, bank, branch and account are all left null. The account is made from the person
// code, so person 1222 would get 15886-7.
void ocupacao(const QSqlDatabase& c, int numero, int seq, const Bolsista& b, const QDate& inicio,
              const QDate& fim, const QVariant& motivo, int horas, const QVariant& valor,
              bool banco)
{
    db::exec(c,
             QStringLiteral("INSERT INTO BOLSASNOVO.OCUPACAOBOLSA (NrSeqBolsa, NrSeqOcupacaoBolsa, "
                            "CodPessoaBolsista, NrSeqAlunoCursoPG, CodOrgaoExercicio, DataInicio, "
                            "DataFim, CodMotivoFimOcupacao, CargaHorariaSemanal, ValorBolsa, "
                            "CodBanco, CodAgencia, NrContaCorrente, UsuarioUltimaAtualizacao, "
                            "DataHoraUltimaAtualizacao) VALUES (:B, :S, :P, :A, :O, :I, :F, :M, "
                            ":H, :V, :BC, :AG, :CC, :U, :I)"),
             {{QStringLiteral("B"), numero},
              {QStringLiteral("S"), seq},
              {QStringLiteral("P"), b.pessoa},
              {QStringLiteral("A"), b.seq},
              {QStringLiteral("O"), b.orgao},
              {QStringLiteral("I"), dt(inicio)},
              {QStringLiteral("F"), dt(fim)},
              {QStringLiteral("M"), motivo},
              {QStringLiteral("H"), horas},
              {QStringLiteral("V"), valor},
              {QStringLiteral("BC"), banco ? QVariant(104) : nulo()},
              {QStringLiteral("AG"), banco ? QVariant(u8("2210")) : QVariant()},
              {QStringLiteral("CC"),
               banco ? QVariant(QStringLiteral("%1-7").arg(b.pessoa * 13)) : QVariant()},
              {QStringLiteral("U"), kDemoAdminCode}});
}

// The university's period for new scholarships in each first semester
// (event 61), and a funding program financed by an outside agency.
void periodoEFomentoExterno(const QSqlDatabase& c)
{
    // The event type may already be there from other data, so it is added only when absent; the
    // events below need it either way.
    if (db::selectValue(c, QStringLiteral("SELECT COUNT(*) FROM TIPOEVENTO WHERE CodTipoEvento = "
                                          "61"))
            .toInt() == 0)
        db::exec(c, QStringLiteral("INSERT INTO TIPOEVENTO (CodTipoEvento, DenominacaoTipoEvento, "
                                   "IndicadorExecucaoFuturo, IndicadorExecucaoPresente, "
                                   "IndicadorExecucaoPassado, IndicadorVerificarHierarquia, "
                                   "IndicadorExibicao) VALUES (61, 'Período de bolsas', 'N', 'N', "
                                   "'N', 'N', 'N')"));
    // The period code is the year times 1000 plus 12, giving 2025012 and 2026012. The window runs
    // from 1 March to the day before the next 1 March, here 28 February 2026 and 2027; going back
    // one day from March also gives the 29th in leap years.
    for (const int ano : {2025, 2026})
        db::exec(c,
                 QStringLiteral("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, CodOrgao, "
                                "CodTipoEvento, DataHoraInicio, DataHoraFim, "
                                "IndicadorEventoEfetivado) VALUES (:P, 1, 61, :I, :F, 'N')"),
                 {{QStringLiteral("P"), ano * 1000 + 12},
                  {QStringLiteral("I"), dt(QDate(ano, 3, 1))},
                  {QStringLiteral("F"), dt(QDate(ano + 1, 3, 1).addDays(-1))}});
    // The outside agency goes in before the funding program that names unit 9101 as its funder.
    db::exec(c, QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, SiglaOrgao, "
                               "NomeConsulta, AmbitoOrgao) VALUES (9101, 'Fundação de Amparo à "
                               "Pesquisa de Qorva', 'FAPQ', 'FUNDACAO DE AMPARO A PESQUISA DE "
                               "QORVA', 'E')"));
    // This 44 is a funding program and has nothing to do with scholarship program 44, which is
    // funded by 42. No scholarship program in programas draws on it.
    db::exec(c,
             QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO (CodProgramaFomento, "
                            "NomeProgramaFomento, CodOrgaoFinanciador, CodOrgaoGestor, "
                            "DataInicio) VALUES (44, 'Bolsas de Pesquisa da FAPQ', 9101, 1, :D)"),
             {{QStringLiteral("D"), dt(QDate(2024, 1, 1))}});
    db::exec(c,
             QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTOSISTEMA (CodProgramaFomento, "
                            "cd_sistema) VALUES (44, :S)"),
             {{QStringLiteral("S"), u8(util::kSystemCode)}});
}

} // namespace

// The steps depend on one another and must keep this order, because each names codes written by an
// earlier one. The codes are fixed, so a second run would insert the same numbers again.
void insertDemoBolsas(const QSqlDatabase& c)
{
    tabelasApoio(c);
    // Runs before the students are looked up, so the enrolment periods and the external funding
    // program exist even when no scholarship can be created.
    periodoEFomentoExterno(c);
    // Seven because the code below uses alunos[0] to alunos[6]; another holder means raising this
    // number and the check that follows.
    const QList<Bolsista> alunos = bolsistas(c, 7);
    // Leaving here also keeps the indexing below within the list. The support tables, periods and
    // external funding stay in place.
    if (alunos.size() < 7)
        return; // no students to hold them
    // The first holder's graduate program manages the social-demand quotas.
    fomento(c, 41, "Demanda Social da Pós-Graduação", alunos[0].orgao, util::kSystemCode);
    fomento(c, 42, "Programa Institucional de Bolsas de Pós-Graduação", 1340, util::kSystemCode);
    // Assigned to another system code, which makes program 45 and its scholarship 47 the example
    // that does not belong to this system.
    fomento(c, 43, "Programa de Apoio às Bibliotecas", 1, "bibliosis");
    // Must follow the three funding programs, whose codes 41, 42 and 43 its rows carry.
    programas(c);

    // Shared null for columns that do not apply: the unit or person not responsible for a
    // scholarship, and the end reason of an occupation that has not ended.
    const QVariant nenhum = nulo();
    // Scholarships of a unit (the holder's program), one of a person, one
    // never occupied, and one of the other system.
    bolsa(c, 41, 42, {2023, 3, 1}, {2026, 2, 28}, alunos[1].orgao, nenhum);
    bolsa(c, 42, 42, {2025, 3, 1}, {2027, 2, 28}, alunos[2].orgao, nenhum);
    // The one scholarship that answers to a person, so the unit is null and the person is given.
    bolsa(c, 43, 43, {2024, 3, 1}, {2028, 2, 29}, nenhum, kDemoAdminCode + 9);
    // No call to ocupacao uses number 44, which is what leaves this scholarship vacant.
    bolsa(c, 44, 42, {2025, 8, 1}, {2027, 7, 31}, alunos[2].orgao, nenhum);
    bolsa(c, 45, 41, {2025, 3, 1}, {2027, 2, 28}, alunos[0].orgao, nenhum);
    // The empty end date makes this scholarship open-ended, as is 47.
    bolsa(c, 46, 44, {2025, 8, 1}, {}, alunos[5].orgao, nenhum);
    bolsa(c, 47, 45, {2024, 1, 1}, {}, 1, nenhum);

    // 41: an ended occupation (paid), then a second one up to the end.
    ocupacao(c, 41, 1, alunos[1], {2023, 3, 1}, {2024, 2, 29}, 3, 40, u8("1500.00"), true);
    // Another student takes over on the day after the first occupation ended, and this one closes
    // on the scholarship's own last day, 28 February 2026.
    ocupacao(c, 41, 2, alunos[3], {2024, 3, 1}, {2026, 2, 28}, 2, 40, u8("2100.00"), true);
    // Running: with attendance, a person's, the graduate program's own and
    // the volunteer's (no value, no bank).
    ocupacao(c, 42, 1, alunos[2], {2025, 3, 1}, {}, nenhum, 40, u8("2100.00"), true);
    ocupacao(c, 43, 1, alunos[4], {2024, 3, 1}, {}, nenhum, 40, u8("3100.00"), true);
    // Has an end date but no end reason, so the date alone does not mean that the occupation was
    // terminated. Program 41 has no row in VALORBOLSA; the 1800.00 and the 30 hours, against 40 in
    // the program, exist only here.
    ocupacao(c, 45, 1, alunos[0], {2025, 3, 1}, {2027, 2, 28}, nenhum, 30, u8("1800.00"), false);
    // An invalid variant leaves the value empty, in line with the volunteer program having none.
    ocupacao(c, 46, 1, alunos[5], {2025, 8, 1}, {}, nenhum, 12, QVariant(), false);
    ocupacao(c, 47, 1, alunos[6], {2024, 1, 1}, {}, nenhum, 20, u8("700.00"), true);

    // One payment for each month of the first occupation of scholarship 41, made on the 5th of the
    // following month: the first is for March 2023, paid on 5 April 2023, and the twelfth for
    // February 2024, paid on 5 March 2024. The reference month is stored as its first day.
    for (int mes = 0; mes < 12; ++mes)
        db::exec(c,
                 QStringLiteral("INSERT INTO BOLSASNOVO.PAGAMENTOBOLSA (NrSeqBolsa, "
                                "NrSeqOcupacaoBolsa, NrSeqPagamento, MesReferencia, ValorPago, "
                                "DataPagamento) VALUES (41, 1, :N, :M, '1500.00', :D)"),
                 {{QStringLiteral("N"), mes + 1},
                  {QStringLiteral("M"), dt(QDate(2023, 3, 1).addMonths(mes))},
                  {QStringLiteral("D"), dt(QDate(2023, 4, 5).addMonths(mes))}});
    // Three consecutive monthly records for the occupation of scholarship 42, from its start in
    // March 2025.
    for (int mes = 0; mes < 3; ++mes) {
        // Always the first of a month, so adding a month and taking off a day gives that month's
        // last day whatever its length: 31 March, 30 April and 31 May.
        const QDate inicio = QDate(2025, 3, 1).addMonths(mes);
        db::exec(c,
                 QStringLiteral("INSERT INTO BOLSASNOVO.FREQUENCIABOLSISTA (NrSeqBolsa, "
                                "NrSeqOcupacaoBolsa, NrSeqFrequencia, DataInicio, DataFim) "
                                "VALUES (42, 1, :N, :I, :F)"),
                 {{QStringLiteral("N"), mes + 1},
                  {QStringLiteral("I"), dt(inicio)},
                  {QStringLiteral("F"), dt(inicio.addMonths(1).addDays(-1))}});
    }
}

} // namespace schema
