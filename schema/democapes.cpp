// Demonstration rows of the CAPES complement: the texts of two base years of
// the first program, the later one an edit of the earlier.
#include "platform/db/sql.h"
#include "schema/demodata.h"

#include <QString>

namespace schema {

// Fills PROGRAMACAPES with one row for each entry of anos, all under program code 1, so the two
// years differ only in their texts. A further base year needs just another entry in the table. The
// two rows share the integration text, which is therefore written in the statement's parameters
// and not in the table.
void insertDemoCapes(const QSqlDatabase& database)
{
    // The 2024 entry changes every text of 2023, for instance 12.000 volumes to 12.500, so a
    // comparison of the years has a difference in each column taken from here. Its apostrophe in
    // d'Alembert reaches the statement as a bound value and needs no escaping.
    const struct
    {
        int ano;
        const char* proposta;
        const char* distancia;
        const char* biblioteca;
        const char* autoAvaliacao;
    } anos[] = {
        {2023,
         "Formar mestres e doutores em Matemática pura e aplicada, com ênfase em Análise e "
         "Álgebra.",
         "Não. O programa não oferece atividades a distância.",
         "Biblioteca setorial de Matemática com 12.000 volumes e acesso ao Portal de "
         "Periódicos.",
         "Seminário anual de avaliação com discentes e docentes."},
        {2024,
         "Formar mestres e doutores em Matemática pura e aplicada, com ênfase em Análise, "
         "Álgebra e Matemática Computacional.",
         "Sim. Disciplinas de nivelamento semipresenciais no campus do litoral.",
         "Biblioteca setorial de Matemática com 12.500 volumes, acesso ao Portal de Periódicos "
         "e à coleção d'Alembert de obras raras.",
         "Seminário anual de avaliação e questionário aos egressos."},
    };
    // fromUtf8 keeps accented letters whole; a Latin-1 conversion would turn each into two
    // characters.
    for (const auto& a : anos)
        db::exec(database,
                 QStringLiteral("INSERT INTO PROGRAMACAPES (AnoBase, CodPrograma, "
                                "PropostaPrograma, EnsinoDistancia, Biblioteca, AutoAvaliacao, "
                                "IntegracaoGraduacao) VALUES (:Ano, 1, :Proposta, :Distancia, "
                                ":Biblioteca, :AutoAvaliacao, :Integracao)"),
                 {{QStringLiteral("Ano"), a.ano},
                  {QStringLiteral("Proposta"), QString::fromUtf8(a.proposta)},
                  {QStringLiteral("Distancia"), QString::fromUtf8(a.distancia)},
                  {QStringLiteral("Biblioteca"), QString::fromUtf8(a.biblioteca)},
                  {QStringLiteral("AutoAvaliacao"), QString::fromUtf8(a.autoAvaliacao)},
                  {QStringLiteral("Integracao"),
                   QStringLiteral("Docentes do programa orientam iniciação científica.")}});
}

} // namespace schema
