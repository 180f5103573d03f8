// Demonstration rows of the places: countries, the Brazilian states with a
// few cities each, and the institution's own state and city.
#include "platform/db/sql.h"
#include "schema/demodata.h"

#include <QString>

namespace schema {

namespace {

// One state of the demonstration with its cities; the rows of kEstados are read in order, and that
// order also decides the city codes.
struct Estado
{
    const char* sigla;
    const char* nome;
    // Holds up to three cities. Unused slots are nullptr and are skipped by insertDemoLugares, so
    // a state with a single city needs two of them.
    const char* cidades[3];
};

// "QV" and "Qorva" are where the institution and its demo persons live.
const Estado kEstados[] = {
    {"AC", "Acre", {"Rio Branco", "Cruzeiro do Sul", nullptr}},
    {"AL", "Alagoas", {"Maceió", "Arapiraca", nullptr}},
    {"AM", "Amazonas", {"Manaus", "Parintins", nullptr}},
    {"AP", "Amapá", {"Macapá", "Santana", nullptr}},
    {"BA", "Bahia", {"Salvador", "Feira de Santana", "Vitória da Conquista"}},
    {"CE", "Ceará", {"Fortaleza", "Juazeiro do Norte", nullptr}},
    {"DF", "Distrito Federal", {"Brasília", nullptr, nullptr}},
    {"ES", "Espírito Santo", {"Vitória", "Vila Velha", nullptr}},
    {"GO", "Goiás", {"Goiânia", "Anápolis", nullptr}},
    {"MA", "Maranhão", {"São Luís", "Imperatriz", nullptr}},
    {"MG", "Minas Gerais", {"Belo Horizonte", "Uberlândia", "Juiz de Fora"}},
    {"MS", "Mato Grosso do Sul", {"Campo Grande", "Dourados", nullptr}},
    {"MT", "Mato Grosso", {"Cuiabá", "Rondonópolis", nullptr}},
    {"PA", "Pará", {"Belém", "Santarém", nullptr}},
    {"PB", "Paraíba", {"João Pessoa", "Campina Grande", nullptr}},
    {"PE", "Pernambuco", {"Recife", "Olinda", "Caruaru"}},
    {"PI", "Piauí", {"Teresina", "Parnaíba", nullptr}},
    {"PR", "Paraná", {"Curitiba", "Londrina", "Maringá"}},
    {"RJ", "Rio de Janeiro", {"Rio de Janeiro", "Niterói", "Petrópolis"}},
    {"RN", "Rio Grande do Norte", {"Natal", "Mossoró", nullptr}},
    {"RO", "Rondônia", {"Porto Velho", "Ji-Paraná", nullptr}},
    {"RR", "Roraima", {"Boa Vista", nullptr, nullptr}},
    {"RS", "Rio Grande do Sul", {"Porto Alegre", "Caxias do Sul", "Pelotas"}},
    {"SC", "Santa Catarina", {"Florianópolis", "Joinville", "Blumenau"}},
    {"SE", "Sergipe", {"Aracaju", "Lagarto", nullptr}},
    {"SP", "São Paulo", {"São Paulo", "Campinas", "São José dos Campos"}},
    {"TO", "Tocantins", {"Palmas", "Araguaína", nullptr}},
    {"QV", "Qorva", {"Qorva", "Vale Azul", "Serra Alta"}},
};

// The position in this list becomes CodPais, counted from 1: "Brasil" gets 1 and "Peru" gets 15.
// "Brasil" has to stay first, because insertDemoLugares gives country 1 to the external
// institutions.
const char* const kPaises[] = {"Brasil",         "Argentina", "Uruguai", "Paraguai", "Chile",
                               "Portugal",       "Espanha",   "França",  "Alemanha", "Itália",
                               "Estados Unidos", "Canadá",    "México",  "Colômbia", "Peru"};

} // namespace

// Writes countries, then states, then cities. The update of ADMINI.ORGAO touches only rows that
// exist already, so the external institutions must be inserted before this runs.
void insertDemoLugares(const QSqlDatabase& database)
{
    QList<db::Params> paises;
    int codigo = 0;
    for (const char* nome : kPaises)
        paises.append(
            {{QStringLiteral("C"), ++codigo}, {QStringLiteral("N"), QString::fromUtf8(nome)}});
    db::execMany(database,
                 QStringLiteral("INSERT INTO ADMINI.PAIS (CodPais, NomePais) VALUES (:C, :N)"),
                 paises);
    // The external institutions are Brazilian.
    db::exec(database,
             QStringLiteral("UPDATE ADMINI.ORGAO SET CodPais = 1 WHERE AmbitoOrgao = 'E'"));

    QList<db::Params> estados;
    QList<db::Params> cidades;
    // The counter restarts for the cities and then runs on across the states, so a CodMunicipio is
    // unique in the whole table: Rio Branco is 1, Cruzeiro do Sul 2, Maceió 3.
    codigo = 0;
    for (const Estado& e : kEstados) {
        // The two-letter codes are plain ASCII, so Latin-1 is enough here; the names carry accents
        // and must be read as UTF-8.
        const QString uf = QString::fromLatin1(e.sigla);
        estados.append(
            {{QStringLiteral("U"), uf}, {QStringLiteral("N"), QString::fromUtf8(e.nome)}});
        // The null test comes before the increment, so empty slots use up no code: Brasília gets
        // 14 and, despite the two empty slots after it, Vitória gets 15.
        for (const char* cidade : e.cidades)
            if (cidade)
                cidades.append({{QStringLiteral("C"), ++codigo},
                                {QStringLiteral("N"), QString::fromUtf8(cidade)},
                                {QStringLiteral("U"), uf}});
    }
    // The states go in before the cities, whose UFMunicipio repeats the UF written here.
    db::execMany(database, QStringLiteral("INSERT INTO ADMINI.UF (UF, NomeEstado) VALUES (:U, :N)"),
                 estados);
    db::execMany(database,
                 QStringLiteral("INSERT INTO ADMINI.MUNICIPIO (CodMunicipio, NomeMunicipio, "
                                "UFMunicipio) VALUES (:C, :N, :U)"),
                 cidades);
}

} // namespace schema
