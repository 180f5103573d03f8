/*
 * Builds the search dialogs from which a user picks a program, a course, a student or a period.
 * Each function assembles a select in pieces, describes its columns as Campo entries and hands
 * both to localiza::CriaPesquisa, returning the dialog to the caller. Callers narrow the lists
 * with SQL fragments that are pasted in as they stand, so these must use the table aliases of the
 * query and fit the text around them. The program, course and student lists also pass through one
 * rights filter, while the period list has none.
 */
#include "relatorios/alunos/pesquisasrelatorio.h"

#include "components/localiza/pesquisa.h"
#include "relatorios/alunos/criteriosrelatorio.h"

namespace relalunos {

namespace {

using localiza::Campo;

// Returns a further condition for a where clause that already has one, or nothing when the user
// sees every unit. The column must carry the alias of the query it is appended to, such as
// O.CodOrgao for programs and C.CodOrgao for courses and students.
QString direitos(bool escopoTotal, const char* coluna)
{
    return escopoTotal ? QString() : QStringLiteral(" and") + ExisteDireito(QLatin1String(coluna));
}

} // namespace

// The join with PROGRAMAPG keeps only units that have a program, and distinct lists a unit once
// even if several of its rows match.
std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaProgramas(const QSqlDatabase& database,
                                                               QObject* dono, bool escopoTotal,
                                                               const char* tituloColuna)
{
    return localiza::CriaPesquisa(
        database, dono, "LocalizaPrograma", "Selecione",
        {QStringLiteral("select distinct O.NomeOrgao, O.CodOrgao"),
         QStringLiteral("from ADMINI.ORGAO O, PROGRAMAPG PPG"),
         QStringLiteral("where PPG.CodOrgao = O.CodOrgao") + direitos(escopoTotal, "O.CodOrgao"),
         QStringLiteral("order by NomeOrgao")},
        {Campo("NomeOrgao", tituloColuna)
             .tipo("VARCHAR(72)")
             .largura(400)
             .sql("O.NomeOrgao")
             .visivel()
             .consulta(),
         Campo("CodOrgao").tipo("INTEGER")});
}

// A condicao has to begin with "and", since it follows the test on AmbitoNivelCursoPG. For
// example, "and C.CodOrgao = 5" gives "... = 'S' and C.CodOrgao = 5", and the rights filter comes
// after it. Left empty, it changes nothing.
std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaCursos(const QSqlDatabase& database,
                                                            QObject* dono, bool escopoTotal,
                                                            const QString& condicao)
{
    return localiza::CriaPesquisa(
        database, dono, "LocalizaCurso", "Selecione",
        {QStringLiteral("select CU.NomeCurso, C.CodCurso, NCPG.NomeNivelCursoPG, C.CodOrgao"),
         QStringLiteral("from CURSOQORVA CU, CURSOPG C, NIVELCURSOPG NCPG"),
         QStringLiteral("where CU.CodCurso = C.CodCurso and C.CodNivelCursoPG = "
                        "NCPG.CodNivelCursoPG and NCPG.AmbitoNivelCursoPG = 'S' ") +
             condicao + direitos(escopoTotal, "C.CodOrgao"),
         QStringLiteral("order by NomeCurso")},
        {Campo("NomeCurso", "Curso")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("CU.NomeCurso")
             .visivel()
             .consulta(),
         Campo("NomeNivelCursoPG", "Nível")
             .tipo("VARCHAR(72)")
             .largura(150)
             .sql("NCPG.NomeNivelCursoPG")
             .visivel(),
         Campo("CodCurso").tipo("INTEGER"), Campo("CodOrgao").tipo("INTEGER")});
}

// Here juncoes must be complete join clauses, as they follow the last join of the from, and
// condicao must begin with "and". Distinct hides repeats caused by those extra joins, but a
// student enrolled in two courses still gets a line for each.
std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaAlunos(const QSqlDatabase& database,
                                                            QObject* dono, bool escopoTotal,
                                                            const QString& juncoes,
                                                            const QString& condicao)
{
    return localiza::CriaPesquisa(
        database, dono, "LocalizaAluno", "Selecione",
        {QStringLiteral("select distinct P.NomePessoa, P.NrRegistroGeral, A.DataIngresso, "
                        "UPPER(CU.NomeCurso) as NomeCurso, UPPER(NCPG.NomeNivelCursoPG) as "
                        "NomeNivelCursoPG, A.CodPessoa, A.CodCurso, C.CodOrgao"),
         QStringLiteral("from ALUNOPG A join ADMINI.v_PESSOA P on (P.CodPessoa = A.CodPessoa) "
                        "join CURSOPG C on (C.CodCurso = A.CodCurso) join CURSOQORVA CU on "
                        "(CU.CodCurso = C.CodCurso) join NIVELCURSOPG NCPG on "
                        "(NCPG.CodNivelCursoPG = C.CodNivelCursoPG) ") +
             juncoes,
         QStringLiteral("where NCPG.AmbitoNivelCursoPG = 'S' ") + condicao +
             direitos(escopoTotal, "C.CodOrgao"),
         QStringLiteral("order by NomePessoa")},
        {Campo("NomePessoa", "Nome")
             .tipo("VARCHAR(72)")
             .largura(250)
             .sql("P.NomePessoa")
             .visivel()
             .consulta(),
         Campo("NrRegistroGeral", "Identidade")
             .tipo("VARCHAR(14)")
             .largura(90)
             .sql("P.NrRegistroGeral")
             .visivel(),
         Campo("DataIngresso", "Ingresso").tipo("DATE").largura(80).visivel(),
         Campo("NomeCurso", "Curso").tipo("VARCHAR(72)").largura(200).visivel(),
         Campo("NomeNivelCursoPG", "Nível").tipo("VARCHAR(72)").largura(100).visivel(),
         Campo("CodPessoa", "Cartão Qorva")
             .tipo("INTEGER")
             .largura(80)
             .sql("A.CodPessoa")
             .visivel()
             .consulta(),
         Campo("CodCurso").tipo("INTEGER"), Campo("CodOrgao").tipo("INTEGER")},
        false);
}

// Unlike the course and student lists, condicao is given without a leading "and", because this
// query has no condition of its own.
std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaPeriodos(const QSqlDatabase& database,
                                                              QObject* dono, const QString& juncoes,
                                                              const QString& condicao)
{
    // The left join keeps periods whose type has no row in TIPOPERIODO; their Periodicidade is
    // null.
    QStringList sql = {QStringLiteral("select distinct ") + kPeriodoTexto +
                           QStringLiteral(" as PeriodoLetivo, TP.DenominacaoTipoPeriodo, "
                                          "PL.CodPeriodoLetivo, PL.SiglaPeriodo"),
                       QStringLiteral("from PERIODOLETIVO PL ") + juncoes +
                           QStringLiteral(" left join TIPOPERIODO TP on (TP.CodTipoPeriodo = "
                                          "PL.CodTipoPeriodo)")};
    // An empty condition leaves the whole clause out, as a bare "where" would be invalid SQL.
    if (!condicao.isEmpty())
        sql << QStringLiteral("where ") + condicao;
    // Both sort columns are also in the select list, which a select distinct generally requires of
    // its order by.
    sql << QStringLiteral("order by PL.CodPeriodoLetivo desc, PL.SiglaPeriodo desc");
    // PeriodoLetivo is just a select alias, so the field carries the expression itself, the same
    // kPeriodoTexto the select uses.
    return localiza::CriaPesquisa(
        database, dono, "LocalizaPeriodoLetivo", "Selecione", sql,
        {Campo("PeriodoLetivo", "Período Letivo")
             .tipo("VARCHAR(9)")
             .largura(90)
             .sql(kPeriodoTexto)
             .visivel()
             .consulta(),
         Campo("DenominacaoTipoPeriodo", "Periodicidade")
             .tipo("VARCHAR(81)")
             .largura(200)
             .sql("TP.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("CodPeriodoLetivo").tipo("INTEGER").sql("PL.CodPeriodoLetivo"),
         Campo("SiglaPeriodo").tipo("VARCHAR(1)").sql("PL.SiglaPeriodo")});
}

} // namespace relalunos
