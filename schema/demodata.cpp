/*
 * Builds the demonstration content of a newly created database. fillDemoData fixes the order of
 * work: units and persons first, then groups, rights and scopes, then the chamber and student
 * types, and after these the further insertDemo steps, several of which build on rows already
 * written. Fixed tables, an embedded application list and a seeded random generator supply the
 * values, and the statements go through demo::run with named placeholders. Person codes count up
 * from kDemoAdminCode, so the same offsets (admin + 1, admin + 6) mean the same person in the
 * security, chamber and password steps. loadDemoData wraps the whole run in one transaction.
 */
#include "schema/demodata.h"

#include "platform/db/dberror.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "platform/util/product.h"
#include "platform/util/text.h"
#include "schema/demovalores.h"
#include "schema/routines.h"

#include <QDate>
#include <QFile>
#include <QList>
#include <QRandomGenerator>

// Stays outside the namespaces because Q_INIT_RESOURCE declares an external function; inside a
// namespace that declaration would name a member of the namespace and the link would fail. The
// call registers resources that the linker may otherwise drop when they sit in a static library.
static void initDemoResources()
{
    Q_INIT_RESOURCE(schema);
}

namespace schema {

namespace {

const QString kSistema = QLatin1String(util::kSystemCode);
const QString kVersao = QLatin1String(util::kVersion);
// Expiry date for profiles that are not meant to run out during the demonstration.
const QDateTime kSempre(QDate(2099, 12, 31), QTime(0, 0));

// One row of the internal unit tree. The parent is given by code, and a parent stands before its
// children in kUnits, so when a unit is inserted the row it points to is already there; keep that
// order when adding units.
struct Unit
{
    int code;
    int parent; // 0: none
    // UTF-8 text with accents, so it has to be read with QString::fromUtf8; QLatin1String would
    // garble it.
    const char* name;
    const char* acronym;
};

// Unit 1 is the whole university; centres, departments and programmes below it.
const Unit kUnits[] = {
    {1, 0, "Universidade Qorva", "UQ"},
    {1340, 1, "Câmara de Pós-Graduação", "CPG"},
    {10, 1, "Centro de Ciências Exatas e Tecnologia", "CCET"},
    {11, 1, "Centro de Ciências Humanas", "CCH"},
    {12, 1, "Centro de Ciências da Saúde", "CCS"},
    {13, 1, "Centro de Ciências Biológicas", "CCB"},
    {100, 10, "Departamento de Matemática", "DMAT"},
    {101, 10, "Departamento de Física", "DFIS"},
    {102, 10, "Departamento de Computação", "DCOMP"},
    {110, 11, "Departamento de História", "DHIS"},
    {111, 11, "Departamento de Educação", "DEDU"},
    {112, 11, "Departamento de Letras", "DLET"},
    {120, 12, "Departamento de Enfermagem", "DENF"},
    {121, 12, "Departamento de Medicina", "DMED"},
    {130, 13, "Departamento de Ecologia", "DECO"},
    {131, 13, "Departamento de Genética", "DGEN"},
    {200, 100, "Programa de Pós-Graduação em Matemática", "PPGMAT"},
    {201, 101, "Programa de Pós-Graduação em Física", "PPGFIS"},
    {202, 102, "Programa de Pós-Graduação em Ciência da Computação", "PPGCC"},
    {210, 110, "Programa de Pós-Graduação em História", "PPGHIS"},
    {211, 111, "Programa de Pós-Graduação em Educação", "PPGEDU"},
    {212, 112, "Programa de Pós-Graduação em Letras", "PPGLET"},
    {220, 120, "Programa de Pós-Graduação em Enfermagem", "PPGENF"},
    {221, 121, "Programa de Pós-Graduação em Ciências Médicas", "PPGCM"},
    {230, 130, "Programa de Pós-Graduação em Ecologia", "PPGECO"},
    {231, 131, "Programa de Pós-Graduação em Genética", "PPGGEN"},
    {2021, 202, "Laboratório de Sistemas Distribuídos", "LSD"},
};

// The lengths of this list and of kSurnames feed the random draws and the modulo in personName, so
// adding or removing a single name changes the generated persons throughout.
const char* const kFirstNames[] = {
    "Ana",     "Álvaro",  "Beatriz",  "Bruno",    "Cecília", "César",  "Débora", "Diego",
    "Élida",   "Eduardo", "Fábio",    "Fernanda", "Gabriel", "Gisele", "Heitor", "Helena",
    "Ígor",    "Isabela", "João",     "Júlia",    "Luís",    "Lúcia",  "Márcio", "Maria",
    "Natália", "Nélson",  "Otávio",   "Patrícia", "Rafael",  "Renata", "Sérgio", "Simone",
    "Tânia",   "Thiago",  "Vinícius", "Vitória"};
const char* const kSurnames[] = {
    "Almeida", "Araújo", "Barbosa",   "Brandão",   "Cardoso",   "Conceição", "Costa",   "Dias",
    "Estêvão", "Falcão", "Fernandes", "Gonçalves", "Guimarães", "Leão",      "Lima",    "Magalhães",
    "Martins", "Melo",   "Nogueira",  "Oliveira",  "Peçanha",   "Pereira",   "Ribeiro", "Romão",
    "Sá",      "Santos", "Simões",    "Souza",     "Teixeira",  "Vieira"};

constexpr int kPersons = 300;  // person codes 1001 .. 1300
// Must not exceed kPersons: the servants are taken from the front of the person codes, and a
// larger number would refer to persons that insertPersons never creates.
constexpr int kServants = 120; // the first 120 persons are servants

// A user group and the system it belongs to. Group 500 is under "bibliosis", so the tables also
// hold rows of a system other than kSystemCode.
struct Group
{
    int code;
    const char* name;
    const char* system;
};

const Group kGroups[] = {
    {1, "Gerência Trelmo", util::kSystemCode},
    {2, "Secretaria de Programa", util::kSystemCode},
    {3, "Coordenação de Centro", util::kSystemCode},
    {4, "Consulta", util::kSystemCode},
    {util::kChamberPresidentGroup, "Câmara - Presidente", util::kSystemCode},
    {util::kChamberMemberGroup, "Câmara - Membro", util::kSystemCode},
    {500, "Biblioteca", "bibliosis"},
};

using demo::run;

// Reads the embedded tab-separated list into pairs of application code and description, in file
// order. insertSecurity derives rights from a pair's position, so the order of the lines matters.
// A list that cannot be opened raises DbError, which ends the whole fill; an empty one gives an
// empty result without error.
QList<QPair<QString, QString>> applications()
{
    // Has to come before the file is opened, since the ":/" path resolves only once the resource
    // is registered.
    initDemoResources();
    QFile f(QStringLiteral(":/schema/sql/aplicacoes.tsv"));
    if (!f.open(QIODevice::ReadOnly))
        throw db::DbError(db::DbError::Kind::Other, QString(),
                          QStringLiteral("Lista de aplicações ausente."));
    QList<QPair<QString, QString>> out;
    const QStringList lines =
        QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // SkipEmptyParts drops empty lines, but a line holding only blanks still yields a pair of
    // empty strings.
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        // value() gives an empty string where a field is missing, so a line without a tab becomes
        // a code with an empty description instead of an out-of-range access. Trimming also
        // removes the carriage return of a Windows line ending.
        out.append({parts.value(0).trimmed(), parts.value(1).trimmed()});
    }
    return out;
}

// Writes the internal tree from kUnits with scope 'I', then two outside institutions with scope
// 'E'. The outside ones have no parent, reference unit or e-mail, hence their shorter statement.
void insertUnits(const QSqlDatabase& c)
{
    const QString sql = QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, SiglaOrgao, "
                                       "NomeConsulta, CodOrgaoHierarquicamSuperior, "
                                       "CodOrgaoReferencia, AmbitoOrgao, Cidade, EMail) VALUES "
                                       "(:C, :N, :S, :Q, :P, :R, 'I', 'Qorva', :E)");
    for (const Unit& u : kUnits) {
        const QString name = QString::fromUtf8(u.name);
        run(c, sql,
            {{QStringLiteral("C"), u.code},
             {QStringLiteral("N"), name},
             {QStringLiteral("S"), QString::fromUtf8(u.acronym)},
             {QStringLiteral("Q"), util::removeAccents(name).toUpper()},
             {QStringLiteral("P"), u.parent ? QVariant(u.parent) : QVariant()},
             {QStringLiteral("R"), u.code},
             {QStringLiteral("E"),
              QString::fromUtf8(u.acronym).toLower() + QStringLiteral("@qorva.edu.br")}});
    }
    // Two external institutions.
    const QString ext = QStringLiteral(
        "INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, SiglaOrgao, NomeConsulta, AmbitoOrgao) "
        "VALUES (:C, :N, :S, :Q, 'E')");
    run(c, ext,
        {{QStringLiteral("C"), 9001},
         {QStringLiteral("N"), QStringLiteral("Universidade do Vale Azul")},
         {QStringLiteral("S"), QStringLiteral("UVA")},
         {QStringLiteral("Q"), QStringLiteral("UNIVERSIDADE DO VALE AZUL")}});
    run(c, ext,
        {{QStringLiteral("C"), 9002},
         {QStringLiteral("N"), QStringLiteral("Instituto Serra Alta")},
         {QStringLiteral("S"), QStringLiteral("ISA")},
         {QStringLiteral("Q"), QStringLiteral("INSTITUTO SERRA ALTA")}});
}

// Joins a first name and two surnames. The index i shifts the random draw and the modulo brings it
// back into the list: with i = 3 and a draw of 20 among 36 first names, (21 + 20) % 36 = 5 picks
// "César". The two surnames are drawn separately and may be equal.
QString personName(int i, QRandomGenerator& rng)
{
    const int nf = int(sizeof(kFirstNames) / sizeof(*kFirstNames));
    const int ns = int(sizeof(kSurnames) / sizeof(*kSurnames));
    return QString::fromUtf8(kFirstNames[(i * 7 + rng.bounded(nf)) % nf]) + QLatin1Char(' ') +
           QString::fromUtf8(kSurnames[rng.bounded(ns)]) + QLatin1Char(' ') +
           QString::fromUtf8(kSurnames[(i + rng.bounded(ns)) % ns]);
}

// Creates persons 1001 to 1300 and makes the first 120 of them servants. One generator serves
// names, birth dates and sexes, so adding, removing or moving a draw changes the persons that
// follow.
void insertPersons(const QSqlDatabase& c)
{
    QRandomGenerator rng(20261212); // fixed seed: the same data set every time
    const QString sql = QStringLiteral(
        "INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, CPF, DataNascimento, "
        "Sexo, "
        "Nacionalidade, Cidade, UF, EMail, IndicadorForaQorva, UsuarioUltimaAtu, DataUltimaAtu, "
        "EstadoCivil, Escolaridade) "
        "VALUES (:C, :N, :Q, :CPF, :D, :S, 'B', 'Qorva', 'QV', :E, 'N', :U, :T, :EC, :ES)");
    // A fixed time instead of the clock, so that the change stamp does not depend on the day of
    // the fill.
    const QDateTime stamp(QDate(2026, 1, 5), QTime(9, 0));
    for (int i = 0; i < kPersons; ++i) {
        const int code = int(kDemoAdminCode) + i;
        // The administrator has a fixed name and skips personName, so index 0 uses no draws for a
        // name.
        QString name = i == 0 ? QStringLiteral("Administrador Trelmo") : personName(i, rng);
        const QString mail =
            util::removeAccents(name).toLower().replace(QLatin1Char(' '), QLatin1Char('.')) +
            QStringLiteral("@qorva.edu.br");
        // The CPF grows by 7919 per person code, which keeps it distinct and at eleven digits:
        // 1001 gives 10007926919 and 1300 gives 10010294700. The LL suffix matters because these
        // values do not fit in 32 bits. Birth days stop at 28 so that the date is valid in every
        // month, February included; years run from 1950 to 1999.
        run(c, sql,
            {{QStringLiteral("C"), code},
             {QStringLiteral("N"), name},
             {QStringLiteral("Q"), util::removeAccents(name).toUpper()},
             {QStringLiteral("CPF"), 10000000000LL + qlonglong(code) * 7919},
             {QStringLiteral("D"),
              QDate(1950 + rng.bounded(50), 1 + rng.bounded(12), 1 + rng.bounded(28))},
             {QStringLiteral("S"), rng.bounded(2) ? QStringLiteral("F") : QStringLiteral("M")},
             {QStringLiteral("E"), mail},
             {QStringLiteral("U"), kDemoAdminCode},
             {QStringLiteral("T"), stamp},
             {QStringLiteral("EC"), demoEstadoCivil(i)},
             {QStringLiteral("ES"), demoEscolaridade(i)}});
    }
    const QString servant = QStringLiteral(
        "INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES (:M, :C)");
    // Servant numbers run in step with the person codes: 50001 belongs to person 1001 and 50120 to
    // person 1120.
    for (int i = 0; i < kServants; ++i)
        run(c, servant,
            {{QStringLiteral("M"), 50001 + i}, {QStringLiteral("C"), int(kDemoAdminCode) + i}});
}

// Writes the groups, then the applications, then each group's rights, and last the profiles and
// scopes that tie persons to groups. The person codes used here come from insertPersons and the
// unit codes from kUnits.
void insertSecurity(const QSqlDatabase& c)
{
    for (const Group& g : kGroups)
        run(c,
            QStringLiteral("INSERT INTO ADMINI.grupo (cd_grupo, ds_grupo, in_ativo, cd_sistema) "
                           "VALUES (:G, :D, 'S', :S)"),
            {{QStringLiteral("G"), g.code},
             {QStringLiteral("D"), QString::fromUtf8(g.name)},
             {QStringLiteral("S"), QString::fromUtf8(g.system)}});

    const auto apps = applications();
    const QString appSql = QStringLiteral("INSERT INTO ADMINI.aplicacao (cd_sistema, cd_aplicacao, "
                                          "ds_aplicacao, nr_versao_minima, nr_versao_atual) "
                                          "VALUES (:S, :A, :D, :V, :V)");
    // "gerencia" is inserted by itself and is not expected in the list file; a line for it there
    // would insert it a second time and also give it the rights of groups 2 to 4.
    run(c, appSql,
        {{QStringLiteral("S"), kSistema},
         {QStringLiteral("A"), QStringLiteral("gerencia")},
         {QStringLiteral("D"), QStringLiteral("Gerência do sistema")},
         {QStringLiteral("V"), kVersao}});
    // Descriptions are cut to 35 characters. The one version value fills both the minimum and the
    // current version.
    for (const auto& a : apps)
        run(c, appSql,
            {{QStringLiteral("S"), kSistema},
             {QStringLiteral("A"), a.first},
             {QStringLiteral("D"), a.second.left(35)},
             {QStringLiteral("V"), kVersao}});
    run(c, appSql,
        {{QStringLiteral("S"), QStringLiteral("bibliosis")},
         {QStringLiteral("A"), QStringLiteral("bb0001")},
         {QStringLiteral("D"), QStringLiteral("Empréstimos")},
         {QStringLiteral("V"), QStringLiteral("001000")}});

    const QString rightSql =
        QStringLiteral("INSERT INTO ADMINI.grupo_aplicacao (cd_sistema, cd_grupo, cd_aplicacao, "
                       "in_entrada, in_novo, in_salvar, "
                       "in_excluir) VALUES (:S, :G, :A, :E, :N, :V, :X)");
    // The flags are one character each, 'S' or 'N', in the order enter, new, save, delete; "SNSN"
    // allows entering and saving but neither creating nor deleting. The string needs at least four
    // characters, because all four positions are read unchecked.
    auto grant = [&](int group, const QString& app, const char* flags,
                     const QString& system = kSistema) {
        run(c, rightSql,
            {{QStringLiteral("S"), system},
             {QStringLiteral("G"), group},
             {QStringLiteral("A"), app},
             {QStringLiteral("E"), QString(QLatin1Char(flags[0]))},
             {QStringLiteral("N"), QString(QLatin1Char(flags[1]))},
             {QStringLiteral("V"), QString(QLatin1Char(flags[2]))},
             {QStringLiteral("X"), QString(QLatin1Char(flags[3]))}});
    };
    grant(1, QStringLiteral("gerencia"), "SSSS");
    // The rights follow the position in the list, so a line inserted into the file shifts the
    // rights of the applications after it. The test for 9 comes first: at position 9 group 2 is
    // refused everything although 9 is divisible by 3, while group 3 still gets "SSSN". At
    // position 3 group 2 has all four rights, and at position 4 it lacks delete and group 3 gets
    // no row.
    for (int i = 0; i < apps.size(); ++i) {
        const QString& code = apps[i].first;
        // Programme offices enter most applications and delete little; the
        // centre coordination sees a third of them; the read-only group sees all.
        grant(2, code, i % 10 == 9 ? "NNNN" : (i % 3 == 0 ? "SSSS" : "SSSN"));
        if (i % 3 == 0)
            grant(3, code, "SSSN");
        grant(4, code, "SNNN");
    }
    // The president's group gets every right on these three applications, the members' group only
    // entering and saving.
    for (const char* code : {"pg0089", "pg0025", "pg0026"}) {
        grant(util::kChamberPresidentGroup, QLatin1String(code), "SSSS");
        grant(util::kChamberMemberGroup, QLatin1String(code), "SNSN");
    }
    grant(500, QStringLiteral("bb0001"), "SSSS", QStringLiteral("bibliosis"));

    const QString profile = QStringLiteral("INSERT INTO ADMINI.perfil_pessoa (CodPessoa, cd_grupo, "
                                           "dt_validade, in_master) VALUES (:P, :G, :V, 'U')");
    // A scope row carries both person and group, so it belongs to one profile. Each profileOf call
    // below is followed by a scopeOf with the same pair; keep the two in step when changing
    // either.
    const QString scope = QStringLiteral("INSERT INTO ADMINI.escopo_usuario (CodPessoa, cd_grupo, "
                                         "CodOrgao, EscopoOrgao) VALUES (:P, :G, :O, :E)");
    auto profileOf = [&](qlonglong person, int group, const QDateTime& until) {
        run(c, profile,
            {{QStringLiteral("P"), person},
             {QStringLiteral("G"), group},
             {QStringLiteral("V"), until}});
    };
    // The kind says how far the scope reaches: "H" is used where the units below are included, "E"
    // for the one unit.
    auto scopeOf = [&](qlonglong person, int group, int unit, const char* kind) {
        run(c, scope,
            {{QStringLiteral("P"), person},
             {QStringLiteral("G"), group},
             {QStringLiteral("O"), unit},
             {QStringLiteral("E"), QLatin1String(kind)}});
    };
    const qlonglong admin = kDemoAdminCode;
    profileOf(admin, 1, kSempre);
    // Unit 1 is the root of kUnits, so this scope takes in the whole internal tree.
    scopeOf(admin, 1, 1, "H");
    // A programme secretary who also holds the read-only group: chooses at login.
    profileOf(admin + 1, 2, kSempre);
    scopeOf(admin + 1, 2, 202, "E");
    profileOf(admin + 1, 4, kSempre);
    // The second profile differs in reach as well as in rights: read-only, but over centre 10 with
    // its departments and programmes, where the first covers programme 202 alone.
    scopeOf(admin + 1, 4, 10, "H");
    // A centre coordinator: the centre and everything below it.
    profileOf(admin + 2, 3, kSempre);
    scopeOf(admin + 2, 3, 11, "H");
    // An expired profile.
    profileOf(admin + 3, 2, QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    scopeOf(admin + 3, 2, 210, "E");
    // Read-only on one department, with a special scope for student records.
    profileOf(admin + 4, 4, kSempre);
    scopeOf(admin + 4, 4, 120, "E");
    // Applies to pg0025 on unit 220, a programme below department 120, and also allows creating
    // and saving there, which group 4 by itself does not.
    run(c,
        QStringLiteral("INSERT INTO ADMINI.escopo_usuario_especial (CodPessoa, cd_sistema, "
                       "cd_aplicacao, CodOrgao, in_entrada, "
                       "in_novo, in_salvar, in_excluir, EscopoOrgao) VALUES (:P, :S, 'pg0025', "
                       "220, 'S', 'S', 'S', 'N', 'E')"),
        {{QStringLiteral("P"), admin + 4}, {QStringLiteral("S"), kSistema}});
    // A former chamber member who still holds the member profile.
    profileOf(admin + 6, util::kChamberMemberGroup, QDateTime(QDate(2027, 12, 31), QTime(0, 0)));
    scopeOf(admin + 6, util::kChamberMemberGroup, 1, "H");

    // Records the same version that the applications of kSistema received above. The person
    // responsible is stored as text, here the administrator's code.
    run(c,
        QStringLiteral(
            "INSERT INTO ADMINI.sistemaversao (cd_sistema, nr_versao_atual, MotivoAtualizacao, "
            "ResponsavelAtualizacao, DataLiberacao) VALUES (:S, :V, :M, :R, :D)"),
        {{QStringLiteral("S"), kSistema},
         {QStringLiteral("V"), kVersao},
         {QStringLiteral("M"), QStringLiteral("Versão inicial do sistema.")},
         {QStringLiteral("R"), QString::number(admin)},
         {QStringLiteral("D"), QDateTime(QDate(2026, 1, 5), QTime(8, 0))}});
}

// Names the kinds of membership and then seats three persons in the commission
// util::kChamberCommission. The codes 1 and 5 passed to member below refer to the kinds inserted
// first; nobody is seated here as kind 2.
void insertChamber(const QSqlDatabase& c)
{
    for (const auto& t :
         {qMakePair(1, QStringLiteral("Membro")), qMakePair(2, QStringLiteral("Suplente")),
          qMakePair(5, QStringLiteral("Presidente"))})
        run(c,
            QStringLiteral(
                "INSERT INTO TIPOATUACAO (CodTipoAtuacao, NomeTipoAtuacao) VALUES (:C, :N)"),
            {{QStringLiteral("C"), t.first}, {QStringLiteral("N"), t.second}});
    const QString sql = QStringLiteral("INSERT INTO MEMBROCOMISSAO (CodComissao, CodPessoa, "
                                       "DataInicio, DataFim, CodTipoAtuacao, CodOrgao) "
                                       "VALUES (:K, :P, :I, :F, :T, :O)");
    const qlonglong admin = kDemoAdminCode;
    // Dates are stored as midnight at the start of the day, the end date included.
    const auto member = [&](qlonglong person, const QDate& from, const QDate& until, int type,
                            int unit) {
        run(c, sql,
            {{QStringLiteral("K"), util::kChamberCommission},
             {QStringLiteral("P"), person},
             {QStringLiteral("I"), QDateTime(from, QTime(0, 0))},
             {QStringLiteral("F"), QDateTime(until, QTime(0, 0))},
             {QStringLiteral("T"), type},
             {QStringLiteral("O"), unit}});
    };
    // The current president, a current member, and a member whose mandate ended.
    member(admin + 5, QDate(2025, 3, 1), QDate(2028, 2, 29), 5, 10);
    // Terms last three years and end on the day before the anniversary of their start; 29 February
    // exists in both end years, 2028 and 2024.
    member(admin + 7, QDate(2025, 3, 1), QDate(2028, 2, 29), 1, 11);
    // This seat ended on 29 February 2024, yet insertSecurity gives the same person a member
    // profile valid until the end of 2027. A valid profile and a current mandate are thus separate
    // facts in the data.
    member(admin + 6, QDate(2021, 3, 1), QDate(2024, 2, 29), 1, 12);
}

void insertReferenceTables(const QSqlDatabase& c)
{
    const char* const studentTypes[] = {"Regular", "Especial", "Ouvinte", "Intercâmbio"};
    int code = 0;
    // Codes follow the position in the array, from 1 for "Regular" to 4 for "Intercâmbio", so new
    // kinds belong at the end; one put in the middle would renumber those after it.
    for (const char* name : studentTypes)
        run(c,
            QStringLiteral("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES (:C, :N)"),
            {{QStringLiteral("C"), ++code}, {QStringLiteral("N"), QString::fromUtf8(name)}});
}

} // namespace

// Opens no transaction and catches nothing: an exception from a step goes straight to the caller,
// who must then discard the rows already written. The order of calls is part of the data, since
// the header names earlier steps that many of these rely on; place a new step after those whose
// rows it uses.
void fillDemoData(const QSqlDatabase& database, const QString& password)
{
    insertUnits(database);
    // Comes after insertUnits because the logos belong to unit 1 and to programme
    // kDemoLogoProgram, both rows of kUnits.
    insertDemoLogos(database);
    insertPersons(database);
    insertSecurity(database);
    insertChamber(database);
    insertReferenceTables(database);
    // Covers persons 1001 to 1008, which are all those given a profile or a chamber seat above. A
    // person added there with a higher offset needs this bound raised to receive the password. The
    // loop has to follow insertPersons, which creates these persons.
    for (qlonglong person = kDemoAdminCode; person <= kDemoAdminCode + 7; ++person)
        setPersonPassword(database, person, password);
    insertDemoDiplomaLegal(database);
    insertDemoModelos(database);
    insertDemoApoio(database);
    insertDemoPeriodos(database);
    insertDemoPrograma(database);
    insertDemoCurso(database);
    insertDemoCapes(database);
    insertDemoLugares(database);
    insertDemoLato(database);
    insertDemoPreRequisitos(database);
    insertDemoGrupos(database);
    insertDemoVinculos(database);
    insertDemoCredenciamento(database);
    insertDemoPessoas(database);
    insertDemoColaboradores(database);
    insertDemoAlunos(database);
    insertDemoAtividades(database);
    insertDemoOrientacao(database);
    insertDemoCurriculos(database);
    insertDemoProficiencia(database);
    insertDemoHistorico(database);
    insertDemoHistoricoCurso(database);
    insertDemoEspeciais(database);
    insertDemoEspeciaisHistorico(database);
    insertDemoRegular(database);
    insertDemoTurmas(database);
    insertDemoArvoreTurma(database);
    insertDemoTurmaAbas(database);
    insertDemoMatricula(database);
    insertDemoEventos(database);
    insertDemoConceitos(database);
    insertDemoPorTurma(database);
    insertDemoTurmaPlano(database);
    insertDemoFechamento(database);
    insertDemoTese(database);
    insertDemoRelAtividades(database);
    insertDemoOferecimento(database);
    insertDemoBolsas(database);
    insertDemoRelatoriosBolsas(database);
    insertDemoProjetos(database);
    insertDemoLinhas(database);
    insertDemoFichas(database);
    insertDemoAlunosStricto(database);
    insertDemoEstatistica(database);
    insertDemoResumo(database);
    insertDemoFormacao(database);
    insertDemoEstrangeiros(database);
    insertDemoParecer(database);
    insertDemoAproveitamento(database);
    insertDemoCredenciados(database);
    insertDemoRelOrientacoes(database);
    insertDemoExtracao(database);
    insertDemoTotaisOrgao(database);
    insertDemoTranscricao(database);
    insertDemoRecredenciamento(database);
    insertDemoAtestados(database);
    insertDemoInscricoesProficiencia(database);
    insertDemoVagasDocente(database);
    insertDemoHistoricos(database);
    insertDemoLatoAlunos(database);
    insertDemoRequisitos(database);
    insertDemoSolicitacoes(database);
}

// For callers without a transaction of their own; a caller already inside one uses fillDemoData.
void loadDemoData(const QSqlDatabase& database, const QString& password)
{
    db::TransactionGuard tx(database);
    fillDemoData(database, password);
    // Reached only when every step has returned; an exception leaves the function before the
    // commit, so no partial data set is kept.
    tx.commit();
}

} // namespace schema
