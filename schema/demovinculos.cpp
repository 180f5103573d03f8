// Demonstration rows of the bond types and of the persons from outside the
// university.
#include "platform/db/sql.h"
#include "platform/util/text.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

#include <QDate>

namespace schema {

using demo::u8;

// Writes the bond types, then four external persons with codes 1 to 4. The codes are fixed, so a
// new external person must also avoid 78560, which credenciamentos adds to the same table.
void insertDemoVinculos(const QSqlDatabase& c)
{
    const struct
    {
        // The numbers are not consecutive: 2, 8 to 10 and 13 to 15 have no row, so the code must
        // be given and cannot be taken from the position.
        int tipo;
        const char* nome;
    } tipos[] = {
        {1, "Servidor"},
        {3, "Aluno de Ensino Médio"},
        {4, "Aluno de Graduação"},
        {5, "Aluno de Extensão"},
        {6, "Aluno de Mestrado"},
        {7, "Aluno de Doutorado"},
        {11, "Colaborador"},
        {12, "Servidor de Fundação"},
        {16, "Aluno de Mestrado Profissionalizante"},
        {17, "Aluno de Especialização"},
    };
    for (const auto& t : tipos)
        db::exec(c,
                 QStringLiteral("INSERT INTO ADMINI.TIPOVINCULOPESSOA (TipoVinculo, "
                                "DenominacaoTipoVinculo) VALUES (:T, :N)"),
                 {{QStringLiteral("T"), t.tipo}, {QStringLiteral("N"), u8(t.nome)}});

    const struct
    {
        int codigo;
        const char* nome;
        const char* instituicao;
        // Eleven digits do not fit 32 bits: 31415926535 is well above 2147483647, hence the 64-bit
        // type.
        qlonglong cpf;
        const char* rg;
        QDate nascimento;
        const char* sexo;
    } externas[] = {
        {1, "Otávio Brandão Leme", "Universidade Federal do Vale", 31415926535, "4401223",
         QDate(1968, 4, 12), "M"},
        {2, "Sílvia Marques Tavares", "Instituto Serra Alta", 27182818284, "5512998",
         QDate(1975, 9, 3), "F"},
        {3, "Henrique Duarte Sampaio", "Universidade do Litoral", 16180339887, "3309871",
         QDate(1961, 1, 27), "M"},
        {4, "Lúcia Fernandes Prado", "Universidade Federal do Vale", 14142135623, "6623410",
         QDate(1982, 11, 8), "F"},
    };
    for (const auto& e : externas) {
        // Converted once because two columns need it: NomePessoaExterna keeps the accents, while
        // NomeConsulta loses them and goes to upper case, so "Sílvia Marques Tavares" is searched
        // as "SILVIA MARQUES TAVARES".
        const QString nome = u8(e.nome);
        db::exec(c,
                 QStringLiteral("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, "
                                "NomePessoaExterna, Instituicao, CPF, NomeConsulta, "
                                "RegistroGeral, DataNascimento, Nacionalidade, Sexo) "
                                "VALUES (:C, :N, :I, :CPF, :Q, :RG, :D, 'B', :S)"),
                 {{QStringLiteral("C"), e.codigo},
                  {QStringLiteral("N"), nome},
                  {QStringLiteral("I"), u8(e.instituicao)},
                  {QStringLiteral("CPF"), e.cpf},
                  {QStringLiteral("Q"), util::removeAccents(nome).toUpper()},
                  {QStringLiteral("RG"), u8(e.rg)},
                  {QStringLiteral("D"), e.nascimento},
                  {QStringLiteral("S"), u8(e.sexo)}});
    }
}

} // namespace schema
