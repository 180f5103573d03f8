/*
 * Fills a test database with credentialing requests and everything they point to: units, programs,
 * a course, an activity, kinds, persons and an external examiner. insereCredenciados writes the
 * base rows first and then calls credencia once per request; tests may call credencia again for
 * more, with a new request number. A request is two rows, the request itself and one history entry
 * with its dates, tied by the request number.
 */
#pragma once

// Credentialings to list (today 05/03/2024 14:30). Programs 200 Física and
// 300 Química of unit 100; 400 Bioenergia, multidisciplinary. Requests:
//  1 Prof. Alves, 200, permanent, level group, 01/01/2020-31/12/2026;
//  2 Prof. Brito, 200, collaborator, course 20, 01/03/2021-28/02/2025;
//  3 Prof. Costa, 200, permanent, advisee Ana Lima, 10/05/2019-10/05/2023;
//  4 external Dra. Externa, 200, visiting, activity 500, 15/01/2022-15/01/2027;
//  5 Prof. Alves, 300, collaborator, nothing covered, 01/01/2018-31/12/2022;
//  6 Prof. Brito, 400, permanent, course 99 (none), 01/06/2023-01/06/2028.

#include "platform/db/sql.h"
#include "tests/support/construtores.h"

#include <QDateTime>
#include <QSqlDatabase>

namespace credenciadostest {

// Exactly one of pessoa and externa is meant to be non-zero, as a zero is stored as NULL.
// cobertura names the column that says what the request covers, and codigo is the value for it.
inline void credencia(const QSqlDatabase& db, int pedido, qlonglong pessoa, qlonglong externa,
                      int orgao, int vinculo, int escopo, const char* cobertura, qlonglong codigo,
                      const QDateTime& inicio, const QDateTime& fim)
{
    // Turns 0 into a typed NULL, so 0 can never be stored as a code through it.
    const auto nulo = [](qlonglong v) {
        return v ? QVariant(v) : QVariant(QMetaType::fromType<qlonglong>());
    };
    const QString col = QString::fromLatin1(cobertura);
    // The coverage column goes into the text through %1, as a column name cannot be bound. With no
    // coverage the statement still needs a column, so CodCurso is used and bound to NULL, whatever
    // codigo says.
    db::exec(db,
             QStringLiteral("INSERT INTO SOLICITACAOCREDENCIAMENTO (CodSolCredenciamento, "
                            "CodPessoa, CodExaminadorExterno, CodOrgao, "
                            "CodTipoVinculoCredenciado, EscopoCredenciamento, %1) VALUES (:S, :P, "
                            ":E, :O, :V, :C, :X)")
                 .arg(col.isEmpty() ? QStringLiteral("CodCurso") : col),
             {{QStringLiteral("S"), pedido},
              {QStringLiteral("P"), nulo(pessoa)},
              {QStringLiteral("E"), nulo(externa)},
              {QStringLiteral("O"), orgao},
              {QStringLiteral("V"), vinculo},
              {QStringLiteral("C"), escopo},
              {QStringLiteral("X"), nulo(col.isEmpty() ? 0 : codigo)}});
    // A student is identified by person and enrolment sequence, so this coverage needs a second
    // column; 1 is the sequence of the enrolment inserted for Ana Lima.
    if (col == QLatin1String("CodPessoaAlunoPG"))
        db::exec(db,
                 QStringLiteral("UPDATE SOLICITACAOCREDENCIAMENTO SET NrSeqAlunoCursoPG = 1 WHERE "
                                "CodSolCredenciamento = :S"),
                 {{QStringLiteral("S"), pedido}});
    // One history row per request, with situation 2. The request date is taken to be the start
    // date.
    db::exec(db,
             QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                            "DataSolicitacao, SitCredenciamento, DataInicio, DataFim) VALUES "
                            "(:S, :D, 2, :I, :F)"),
             {{QStringLiteral("S"), pedido},
              {QStringLiteral("D"), inicio},
              {QStringLiteral("I"), inicio},
              {QStringLiteral("F"), fim}});
}

// Midnight at the start of the day, so an end date made with it marks the beginning of its last
// day.
inline QDateTime dia(int a, int m, int d)
{
    return QDateTime(QDate(a, m, d), QTime(0, 0));
}

// Inserts under fixed codes, so it is meant for a database that does not hold them yet. The
// requests come last because they use the codes of everything before.
inline void insereCredenciados(const QSqlDatabase& db)
{
    using testsupport::insere;
    insere(db, testsupport::Unidade{.codigo = 100, .nome = QStringLiteral("Centro de Ciências")});
    const struct
    {
        int codigo;
        const char* nome;
        const char* sigla;
    } programas[] = {{200, "Programa de Pós-Graduação em Física", "PPGF"},
                     {300, "Programa de Pós-Graduação em Química", "PPGQ"},
                     {400, "Programa de Pós-Graduação em Bioenergia", "PPGB"}};
    for (const auto& p : programas) {
        insere(db, testsupport::Unidade{.codigo = p.codigo,
                                        .nome = QString::fromUtf8(p.nome),
                                        .sigla = QString::fromLatin1(p.sigla),
                                        .nomeDeConsulta = true});
        // Ties each program to unit 100 through its reference unit, a column set here by an update
        // after the unit exists.
        db::exec(db,
                 QStringLiteral("UPDATE ADMINI.ORGAO SET CodOrgaoReferencia = 100 WHERE "
                                "CodOrgao = :O"),
                 {{QStringLiteral("O"), p.codigo}});
        // The program number is the unit code divided by 100, so unit 200 is program 2, the value
        // course 20 uses below.
        insere(db, testsupport::Programa{p.codigo / 100, p.codigo});
    }
    // Only Bioenergia gets the flag; the other two keep whatever the insert gave them.
    db::exec(db, QStringLiteral("UPDATE PROGRAMAPG SET IndicadorMultidisciplinar = 'S' WHERE "
                                "CodOrgao = 400"));
    db::exec(db, QStringLiteral("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                                "AmbitoNivelCursoPG) VALUES (2, 'Mestrado', 'S')"));
    insere(db, testsupport::Curso{.codigo = 20,
                                  .nome = QStringLiteral("Mestrado em Física"),
                                  .programa = 2,
                                  .nivel = 2,
                                  .orgao = 200});
    // Activity 500 is what request 4 covers.
    db::exec(db, QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                                "NomeAtividadeEnsino) VALUES (500, 'Tópicos de Física')"));
    db::exec(db, QStringLiteral("INSERT INTO GRUPONIVELCREDENCIADO (CodGrupoNivelCredenciado, "
                                "DenominacaoGrupoNivelCredencia) VALUES (1, 'Mestrado e "
                                "Doutorado')"));
    // These codes are the vinculo argument of credencia: 1, 4 and 5, with no 2 or 3.
    for (const auto& [codigo, nome] :
         {std::pair{1, "Permanente"}, std::pair{4, "Colaborador"}, std::pair{5, "Visitante"}})
        db::exec(db,
                 QStringLiteral("INSERT INTO TIPOVINCULOCREDENCIADO (CodTipoVinculoCredenciado, "
                                "DenominacaoVinculoCredenciado) VALUES (:C, :N)"),
                 {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), QString::fromUtf8(nome)}});
    for (const auto& [codigo, nome] :
         {std::pair{1, "Disciplinas"}, std::pair{2, "Orientação Plena"}})
        db::exec(db,
                 QStringLiteral("INSERT INTO ESCOPOCREDENCIAMENTO (CodEscopoCredenc, "
                                "DenominacaEscopoCredenc) VALUES (:C, :N)"),
                 {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), QString::fromUtf8(nome)}});
    insere(db, testsupport::Pessoa{901, QStringLiteral("Prof. Alves")});
    insere(db, testsupport::Pessoa{902, QStringLiteral("Prof. Brito")});
    insere(db, testsupport::Pessoa{903, QStringLiteral("Prof. Costa")});
    insere(db, testsupport::Pessoa{1001, QStringLiteral("Ana Lima")});
    // Has no WHERE, so it fills the search name of the persons present at this point. Someone
    // inserted later, by a test for instance, does not get one from here.
    db::exec(db, QStringLiteral("UPDATE ADMINI.PESSOA SET NomeConsulta = UPPER(NomePessoa)"));
    db::exec(db, QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "CodCurso, DataIngresso) VALUES (1001, 1, 20, '2020-03-01')"));
    // External examiners have their own table and numbering, so code 1 here is unrelated to the
    // person codes. The search name is given directly, as the update above does not reach this
    // table.
    db::exec(db,
             QStringLiteral(
                 "INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, "
                 "NomePessoaExterna, NomeConsulta) VALUES (1, 'Dra. Externa', 'DRA. EXTERNA')"));
    credencia(db, 1, 901, 0, 200, 1, 1, "CodGrupoNivelCredenciado", 1, dia(2020, 1, 1),
              dia(2026, 12, 31));
    credencia(db, 2, 902, 0, 200, 4, 2, "CodCurso", 20, dia(2021, 3, 1), dia(2025, 2, 28));
    credencia(db, 3, 903, 0, 200, 1, 2, "CodPessoaAlunoPG", 1001, dia(2019, 5, 10),
              dia(2023, 5, 10));
    // Person 0 and external 1: CodPessoa is stored as NULL and the request belongs to the external
    // examiner.
    credencia(db, 4, 0, 1, 200, 5, 1, "CodAtividadeEnsino", 500, dia(2022, 1, 15),
              dia(2027, 1, 15));
    credencia(db, 5, 901, 0, 300, 4, 1, "", 0, dia(2018, 1, 1), dia(2022, 12, 31));
    // Course 99 is not inserted anywhere above, so this request covers a course whose name cannot
    // be found.
    credencia(db, 6, 902, 0, 400, 1, 1, "CodCurso", 99, dia(2023, 6, 1), dia(2028, 6, 1));
}

} // namespace credenciadostest
