// Demonstration data for the yearly counts per organ: a centre of kind 8
// with a specialization course and two students admitted in 2025 (listed
// with specialization only), and an interdisciplinary program without a
// knowledge area (the great-area listing's unnamed heading).
#include "platform/db/sql.h"
#include "schema/demodata.h"
#include "schema/demovalores.h"

namespace schema {

using demo::u8;

// The codes of the organs, course and persons are fixed and go in with plain inserts, which assume
// they are not taken yet. Organ 10 is checked first because both new organs are placed under it.
void insertDemoTotaisOrgao(const QSqlDatabase& c)
{
    // Statements pass through u8 like the names do, since some carry accented text themselves.
    const auto exec = [&c](const char* sql, const db::Params& p = {}) { db::exec(c, u8(sql), p); };
    if (db::selectValue(c, QStringLiteral("SELECT COUNT(*) FROM ADMINI.ORGAO WHERE CodOrgao = 10"))
            .toInt() == 0)
        return;
    // Each entry feeds two inserts: the general organ row and the row that holds its kind.
    const struct
    {
        int codigo;
        const char* nome;
        const char* sigla;
        int tipo;
    } orgaos[] = {{8260, "Centro de Estudos Estatísticos", "CEE", 8},
                  {8261, "Programa Interdisciplinar em Sustentabilidade", "PPGIS", 11}};
    for (const auto& o : orgaos) {
        // :C is used twice, so each organ is its own reference organ. The search name is the name
        // in capitals and keeps its accents.
        exec("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, SiglaOrgao, NomeConsulta, "
             "CodOrgaoHierarquicamSuperior, CodOrgaoReferencia, AmbitoOrgao, Cidade) VALUES (:C, "
             ":N, :S, :Q, 10, :C, 'I', 'Qorva')",
             {{QStringLiteral("C"), o.codigo},
              {QStringLiteral("N"), u8(o.nome)},
              {QStringLiteral("S"), u8(o.sigla)},
              {QStringLiteral("Q"), u8(o.nome).toUpper()}});
        exec("INSERT INTO ADMINI.ORGAOQORVA (CodOrgao, TipoOrgao, IndicadorOrgaoEnsino, "
             "StatusOrgao) VALUES (:C, :T, 'N', 'A')",
             {{QStringLiteral("C"), o.codigo}, {QStringLiteral("T"), o.tipo}});
    }
    // Program and organ share the code 8261; the centre 8260 gets no program.
    exec("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (8261, 8261)");
    exec("INSERT INTO CURSOQORVA (CodCurso, NomeCurso, CodNivelCurso, CodTipoSituacao, "
         "AmbitoCurso, ModalidadeEnsino) VALUES (60, 'Especialização em Estatística Aplicada', "
         "4, 'A', 'U', 1)");
    // Repeats course 60 and level 4 from the row above and ties the course to the centre, not to a
    // program.
    exec("INSERT INTO CURSOPG (CodCurso, CodNivelCursoPG, CodOrgao) VALUES (60, 4, 8260)");
    const std::pair<int, const char*> pessoas[] = {{7200, "Aline Rezende"},
                                                   {7201, "Breno Castilho"}};
    for (const auto& [codigo, nome] : pessoas) {
        exec("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta, Sexo) VALUES (:P, "
             ":N, :C, 'F')",
             {{QStringLiteral("P"), codigo},
              {QStringLiteral("N"), u8(nome)},
              {QStringLiteral("C"), u8(nome).toUpper()}});
        exec("INSERT INTO ALUNO (CodPessoa) VALUES (:P)", {{QStringLiteral("P"), codigo}});
        // Both students enter on the same day of 2025 through link 1 to course 60, which leads to
        // organ 8260.
        exec("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
             "CodTipoAluno) VALUES (:P, 1, 60, :I, 1)",
             {{QStringLiteral("P"), codigo}, {QStringLiteral("I"), QDate(2025, 3, 1)}});
    }
}

} // namespace schema
