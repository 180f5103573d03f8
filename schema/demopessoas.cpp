// Demonstration rows of the persons' own tables: civil states, schooling,
// special needs and alternative contacts of a few persons.
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <initializer_list>
#include <iterator>

namespace schema {

using demo::u8;

namespace {

// A name's place in the list, counted from 1, is its stored code, so "Casado(a)" is 2. New names
// belong at the end; one put in the middle renumbers those after it.
const char* const kEstadosCivis[] = {"Solteiro(a)", "Casado(a)", "Divorciado(a)", "Viúvo(a)",
                                     "União estável"};
// Numbered in the same way, from 1 for "Ensino médio" to 6 for "Pós-doutorado".
const char* const kEscolaridades[] = {"Ensino médio", "Graduação", "Especialização",
                                      "Mestrado",     "Doutorado", "Pós-doutorado"};

// Taking the array by reference keeps its length, which the range loop needs; a plain pointer
// would lose it. The statement passed in must use the placeholders :C for the code and :N for the
// name.
template <std::size_t N>
void insertNomes(const QSqlDatabase& c, const char* sql, const char* const (&nomes)[N])
{
    QList<db::Params> linhas;
    int codigo = 0;
    for (const char* nome : nomes)
        linhas.append({{QStringLiteral("C"), ++codigo}, {QStringLiteral("N"), u8(nome)}});
    db::execMany(c, u8(sql), linhas);
}

// Lets the callers write their rows as nested braces, one set of parameters per row, all run
// through the same statement.
void rows(const QSqlDatabase& c, const char* sql, std::initializer_list<db::Params> valores)
{
    db::execMany(c, u8(sql), QList<db::Params>(valores));
}

} // namespace

// Spreads an index over the codes written by insertDemoPessoas: with five names, 0 gives 1, 4
// gives 5 and 5 starts again at 1. The length comes from the list, so an added name is taken up at
// once. The index must not be negative, as -1 would give 0, a code with no row.
int demoEstadoCivil(int indice)
{
    return 1 + indice % int(std::size(kEstadosCivis));
}

// Same cycle over six names: 5 gives 6 and 6 gives 1. Because 5 and 6 share no factor, using one
// index for both functions repeats a pair only after 30 steps.
int demoEscolaridade(int indice)
{
    return 1 + indice % int(std::size(kEscolaridades));
}

void insertDemoPessoas(const QSqlDatabase& c)
{
    insertNomes(c,
                "INSERT INTO ADMINI.ESTADOCIVIL (EstadoCivil, DenominacaoEstadoCivil) "
                "VALUES (:C, :N)",
                kEstadosCivis);
    insertNomes(c,
                "INSERT INTO ADMINI.ESCOLARIDADE (Escolaridade, DenominacaoEscolaridade) "
                "VALUES (:C, :N)",
                kEscolaridades);

    // These letters are placeholder names, and what they stand for changes with each statement: S
    // numbers the need, the address, the phone or the e-mail, and D is a description at first but
    // the city in the address.
    const QString P = QStringLiteral("P"), S = QStringLiteral("S"), T = QStringLiteral("T"),
                  D = QStringLiteral("D");
    // Person 1130 has a visual need (enlarged exams, extra time) and a physical
    // one; person 1131 a hearing need with a sign-language interpreter.
    rows(c,
         "INSERT INTO ADMINI.NECESSIDADEESPECIALPESSOA (CodPessoa, NrSeqNecessidadeEspecial, "
         "TipoNecessidadeEspecial, Descricao) VALUES (:P, :S, :T, :D)",
         {{{P, 1130}, {S, 1}, {T, 1}, {D, u8("Baixa visão")}},
          {{P, 1130}, {S, 2}, {T, 3}, {D, demo::nulo()}},
          {{P, 1131}, {S, 1}, {T, 2}, {D, u8("Surdez bilateral")}}});
    // Resources hang on a need through person and need number, so the pairs used here must be
    // among those inserted just above: 1130 has needs 1 and 2, and 1131 has need 1.
    rows(c,
         "INSERT INTO ADMINI.RECURSOAPOIOUTILIZADO (CodPessoa, NrSeqNecessidadeEspecial, "
         "TipoRecursoApoio) VALUES (:P, :S, :T)",
         {{{P, 1130}, {S, 1}, {T, 3}}, {{P, 1131}, {S, 1}, {T, 1}}});
    rows(c,
         "INSERT INTO ADMINI.APOIOPORTADORNECESSIDADEESP (CodPessoa, NrSeqNecessidadeEspecial, "
         "TipoApoioNecessidade) VALUES (:P, :S, :T)",
         {{{P, 1130}, {S, 1}, {T, 2}}, {{P, 1130}, {S, 2}, {T, 3}}});

    // Person 1130 also has a business address with its phone, a loose phone
    // and a loose e-mail.
    rows(c,
         "INSERT INTO ADMINI.ENDERECOALTERNATIVO (CodPessoa, NrSeqEndereco, Logradouro, "
         "NrLogradouro, ComplementoLogradouro, CEP, Bairro, Cidade, UF, CodPais, "
         "CodTipoEndereco) VALUES (:P, :S, :L, :N, :C, :E, :B, :D, :U, :K, :T)",
         {{{P, 1130},
           {S, 1},
           {QStringLiteral("L"), u8("Rua das Palmeiras")},
           {QStringLiteral("N"), 120},
           {QStringLiteral("C"), u8("Sala 4")},
           {QStringLiteral("E"), 88010200},
           {QStringLiteral("B"), u8("Centro")},
           {D, u8("Qorva")},
           {QStringLiteral("U"), u8("QV")},
           {QStringLiteral("K"), 1},
           {T, 2}}});
    // Phone 1 belongs to the business address: E repeats address number 1 and T its type 2. Phone
    // 2 stands alone, with a null address and type 1. The address has to be inserted first for the
    // link to have a target.
    rows(c,
         "INSERT INTO ADMINI.TELEFONEALTERNATIVO (NrSeqTelefone, CodPessoa, CodTipoEndereco, "
         "Telefone, Ramal, Fax, NrSeqEndereco) VALUES (:S, :P, :T, :F, :R, :X, :E)",
         {{{S, 1},
           {P, 1130},
           {T, 2},
           {QStringLiteral("F"), u8("4832210000")},
           {QStringLiteral("R"), u8("214")},
           {QStringLiteral("X"), demo::nulo()},
           {QStringLiteral("E"), 1}},
          {{S, 2},
           {P, 1130},
           {T, 1},
           {QStringLiteral("F"), u8("48999120000")},
           {QStringLiteral("R"), demo::nulo()},
           {QStringLiteral("X"), demo::nulo()},
           {QStringLiteral("E"), demo::nulo()}}});
    // A null address number is what makes the e-mail a loose one, as with the second phone.
    rows(c,
         "INSERT INTO ADMINI.EMAILALTERNATIVO (CodPessoa, NrSeqEMail, EMail, CodTipoEndereco, "
         "NrSeqEndereco) VALUES (:P, :S, :M, :T, :E)",
         {{{P, 1130},
           {S, 1},
           {QStringLiteral("M"), u8("pessoal.1130@exemplo.com.br")},
           {T, 1},
           {QStringLiteral("E"), demo::nulo()}}});
}

} // namespace schema
