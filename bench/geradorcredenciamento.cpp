/*
 * Fills the course and credentialing tables with rows computed from their index, so a given size
 * always produces the same data. Courses and course links are written first, because the requests
 * point to doctorate courses, to the group of course levels and to a student's link number 1.
 * Links, external persons, requests and history go through insereEmLotes, while the short code
 * tables go through db::execMany or a single statement.
 */
#include "bench/geradorcredenciamento.h"

#include "bench/geradorpessoas.h"
#include "platform/db/sql.h"
#include "platform/util/text.h"

#include <QDate>
#include <QDateTime>

namespace bench::credenciamentos {

namespace {

const int kPersons = kPessoas;
const int kRequests = kPedidos;
// One link per person and a second for every other one.
const int kLinks = kPersons + kPersons / 2;
constexpr int kPrograms = kProgramas;
// Teachers are persons 4, 10, 16, ...: all of them inside the persons.
const int kTeachers = bench::tamanho(30000, kPersons / 6);
const int kExternals = bench::tamanho(1500, 60);

QDateTime meiaNoite(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// Two courses per program, a master's (1000 + n) and a doctorate (2000 + n);
// the course links of the persons, one each and a second for every other
// person, dealt to the programs in turn.
void geraCursos(const QSqlDatabase& c)
{
    bench::geraUnidadesComMestrado(c, kPrograms);
    // Level 2, the master's, is already inserted by geraUnidadesComMestrado; the doctorate courses
    // below use level 1.
    db::exec(c, QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                               "AmbitoNivelCursoPG) VALUES (1, 'Doutorado', 'S')"));
    QList<db::Params> cursos;
    for (int u = 0; u < kPrograms; ++u)
        cursos.append({{QStringLiteral("C"), 2000 + u}, {QStringLiteral("U"), 100 + u}});
    db::execMany(c,
                 QStringLiteral("INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES (:C, "
                                "'Doutorado')"),
                 cursos);
    db::execMany(c,
                 QStringLiteral("INSERT INTO CURSOPG (CodCurso, CodPrograma, CodNivelCursoPG, "
                                "CodOrgao) VALUES (:C, :U, 1, :U)"),
                 cursos);
    QList<db::Params> vinculos;
    vinculos.reserve(kLinks);
    for (int k = 0; k < kLinks; ++k) {
        const bool primeiro = k < kPersons;
        const int u = k % kPrograms;
        // The first kPersons rows give person k + 1 link 1. After them, k - kPersons = 0, 1, 2
        // gives persons 2, 4, 6 their link 2. The level changes after each full turn of the
        // programs: k = 0 to 59 are master's courses 1000 to 1059, and k = 60 is doctorate 2000.
        // Start dates run from 2010-03-01 to 2021-02-10 and then repeat.
        vinculos.append({{QStringLiteral("P"), primeiro ? k + 1 : 2 * (k - kPersons) + 2},
                         {QStringLiteral("S"), primeiro ? 1 : 2},
                         {QStringLiteral("C"), (k / kPrograms) % 2 ? 2000 + u : 1000 + u},
                         {QStringLiteral("I"), QDate(2010, 3, 1).addDays(k % 4000)}});
    }
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                        "CodCurso, DataIngresso, CodTipoAluno) VALUES"),
                         QStringLiteral("(:P, :S, :C, :I, 1)"), vinculos);
}

// The credentialing codes, external persons, and the requests: one in
// twenty of an external person (bond 6, scope 7 with a student), the rest of
// 30,000 teachers; two or three history rows each, the current one approved
// (2 or 6) for eight requests in ten, refused or still awaiting otherwise.
void geraCredenciamentos(const QSqlDatabase& c)
{
    QList<db::Params> codigos;
    for (int k = 1; k <= 7; ++k)
        codigos.append({{QStringLiteral("K"), k}});
    db::execMany(c,
                 QStringLiteral("INSERT INTO ESCOPOCREDENCIAMENTO (CodEscopoCredenc, "
                                "DenominacaEscopoCredenc) VALUES (:K, 'Escopo ' || "
                                "CAST(:K AS VARCHAR(2)))"),
                 codigos);
    // One list serves both tables: scopes have codes 1 to 7, bonds only 1 to 6.
    codigos.removeLast();
    db::execMany(c,
                 QStringLiteral("INSERT INTO TIPOVINCULOCREDENCIADO (CodTipoVinculoCredenciado, "
                                "DenominacaoVinculoCredenciado) VALUES (:K, 'Vínculo ' || "
                                "CAST(:K AS VARCHAR(2)))"),
                 codigos);
    db::exec(c, QStringLiteral("INSERT INTO GRUPONIVELCREDENCIADO (CodGrupoNivelCredenciado, "
                               "DenominacaoGrupoNivelCredencia) VALUES (1, 'Stricto Sensu')"));
    db::exec(c, QStringLiteral("INSERT INTO GRUPONIVELCURSOPG (CodGrupoNivelCredenciado, "
                               "CodNivelCursoPG) VALUES (1, 1), (1, 2)"));

    const char* const nomes[] = {"Marta", "Pedro", "Rita", "Otto", "Sofia", "Ivo"};
    const char* const sobrenomes[] = {"Amaral", "Borges", "Cunha", "Duarte", "Esteves"};
    QList<db::Params> externos;
    for (int x = 1; x <= kExternals; ++x) {
        // The two arrays give 30 combinations, so the number at the end is what makes names
        // unique: x = 1 is "Pedro Amaral 1" and x = 31 is "Pedro Amaral 31".
        const QString nome =
            QStringLiteral("%1 %2 %3")
                .arg(QLatin1String(nomes[x % 6]), QLatin1String(sobrenomes[(x / 6) % 5]))
                .arg(x);
        externos.append({{QStringLiteral("X"), x},
                         {QStringLiteral("N"), nome},
                         {QStringLiteral("Q"), util::removeAccents(nome).toUpper()}});
    }
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, "
                                        "NomePessoaExterna, NomeConsulta) VALUES"),
                         QStringLiteral("(:X, :N, :Q)"), externos);

    const QVariant nulo;
    QList<db::Params> pedidos, historicos;
    pedidos.reserve(kRequests);
    for (int i = 0; i < kRequests; ++i) {
        const bool externo = i % 20 == 0;
        const int u = 100 + i % kPrograms;
        // An external request has i % 5 == 0, so it takes nothing from scopes 4 and 3, which keep
        // one request in five each.
        const int escopo = externo ? 7 : (i % 5 == 1 ? 4 : (i % 5 == 2 ? 3 : 1));
        // i - i / 20 numbers the non-external requests without gaps: i = 19 gives 19, i = 20 is
        // external, and i = 21 gives 20. Teachers are therefore dealt evenly, and one gets a
        // second request only after the whole round. For i = 1 the person is 1 + 3 + 6 = 10.
        const QVariant teacher = QVariant(1 + 3 + 6 * ((i - i / 20) % kTeachers));
        // Exactly one of P and X is set. G, C and the pair A and N are filled only for scopes 4, 3
        // and 7 respectively. The course for scope 3 is the doctorate of the request's own unit,
        // and link 1 exists for every person.
        pedidos.append({{QStringLiteral("S"), i + 1},
                        {QStringLiteral("P"), externo ? nulo : teacher},
                        {QStringLiteral("X"), externo ? QVariant(1 + (i / 20) % kExternals) : nulo},
                        {QStringLiteral("O"), u},
                        {QStringLiteral("V"), externo ? 6 : 1 + i % 5},
                        {QStringLiteral("E"), escopo},
                        {QStringLiteral("G"), escopo == 4 ? QVariant(1) : nulo},
                        {QStringLiteral("C"), escopo == 3 ? QVariant(2000 + i % kPrograms) : nulo},
                        {QStringLiteral("A"), escopo == 7 ? QVariant(1 + i % kPersons) : nulo},
                        {QStringLiteral("N"), escopo == 7 ? QVariant(1) : nulo}});
        const int linhas = 2 + i % 2;
        const QDate primeira = QDate(2000, 1, 1).addDays((i * 37) % 6000);
        // The last row's situation. Even i has two rows and ends in 2, odd i has three and ends in
        // 6, except that a final digit of 8 gives 4 and of 9 gives 1.
        const int atual = i % 10 == 8 ? 4 : (i % 10 == 9 ? 1 : (linhas == 3 ? 6 : 2));
        for (int r = 0; r < linhas; ++r) {
            const bool ultima = r == linhas - 1;
            // The 400-day step gives each row of a request its own date. For i = 1 the rows fall
            // on 2000-02-07, 2001-03-13 and 2002-04-17 with situations 1, 3 and 6.
            const QDate dia = primeira.addDays(400 * r);
            // Only the last row carries a start date, whatever its situation. Half of the
            // requests, those with i % 4 of 0 or 1, also get an end four years later; the others
            // stay open.
            historicos.append(
                {{QStringLiteral("S"), i + 1},
                 {QStringLiteral("D"), QDateTime(dia, QTime(9, 0))},
                 {QStringLiteral("T"), ultima ? atual : (r == 0 ? 1 : 3)},
                 {QStringLiteral("I"), ultima ? QVariant(meiaNoite(dia)) : nulo},
                 {QStringLiteral("F"),
                  ultima && i % 4 < 2 ? QVariant(meiaNoite(dia.addYears(4))) : nulo}});
        }
    }
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO "
                                        "(CodSolCredenciamento, CodPessoa, "
                                        "CodExaminadorExterno, CodOrgao, "
                                        "CodTipoVinculoCredenciado, EscopoCredenciamento, "
                                        "CodGrupoNivelCredenciado, CodCurso, CodPessoaAlunoPG, "
                                        "NrSeqAlunoCursoPG) VALUES"),
                         QStringLiteral("(:S, :P, :X, :O, :V, :E, :G, :C, :A, :N)"), pedidos);
    bench::insereEmLotes(c,
                         QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO "
                                        "(CodSolCredenciamento, DataSolicitacao, "
                                        "SitCredenciamento, DataInicio, DataFim) VALUES"),
                         QStringLiteral("(:S, :D, :T, :I, :F)"), historicos);
}

} // namespace

void gera(const QSqlDatabase& c)
{
    geraCursos(c);
    geraCredenciamentos(c);
}

} // namespace bench::credenciamentos
