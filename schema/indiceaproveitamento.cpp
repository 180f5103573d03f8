/*
 * Collects the graded lines of course links with one UNION ALL query and reduces them to a mean
 * weighted by credits. partes writes the SQL and has valor add the subquery that finds what a
 * grade is worth; LinhasAproveitamento runs it, fills the structures and sorts them, and
 * IndiceAproveitamento computes the mean. fnTotaisAtividades joins these steps for one person and
 * link. It can be called by name once registerIndiceAproveitamento has run. Nothing is kept
 * between calls.
 */
#include "schema/indiceaproveitamento.h"

#include "platform/db/dberror.h"
#include "platform/db/routines.h"

#include <QDate>
#include <algorithm>
#include <tuple>

namespace schema {

namespace {

// The link, its program's unit (whose grade values count) and its own rows.
const QString kVinculo =
    QStringLiteral(" FROM HISTORICOCURSOALUNOPG H"
                   " JOIN ALUNOCURSOPG AC ON AC.CodPessoa = H.CodPessoa"
                   " AND AC.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG"
                   " JOIN CURSOPG CPG ON CPG.CodCurso = AC.CodCurso"
                   " JOIN PROGRAMAPG PPG ON PPG.CodPrograma = CPG.CodPrograma");

// Returns a scalar subquery as text. Both arguments are SQL column expressions such as
// HT.Conceito, not values, and PPG must be an alias of the surrounding query, which kVinculo
// provides. If no row matches, the subquery yields null and the line has no value.
QString valor(const QString& conceito, const QString& periodo)
{
    QString s =
        QStringLiteral("(SELECT CAST(I.Valor AS DOUBLE PRECISION) FROM INDICEAPROVEITAMENTOPG I"
                       " WHERE I.CodOrgao = PPG.CodOrgao AND I.TipoIndiceAproveitamento = 1"
                       " AND I.Conceito = %1")
            .arg(conceito);
    // A null end means the value is still valid. If the period column itself is null, the
    // comparison fails and no value is found, which differs from passing an empty periodo, where
    // the test is left out altogether.
    if (!periodo.isEmpty())
        s += QStringLiteral(" AND I.PeriodoLetivoInicio <= %1 AND (I.PeriodoLetivoFim IS NULL"
                            " OR I.PeriodoLetivoFim >= %1)")
                 .arg(periodo);
    // Of several matching rows the latest start wins: with values starting in 2000012 and 2005012,
    // both open, a line of 2006012 takes the second. The limit also keeps the subquery to the
    // single row a scalar needs.
    return s + QStringLiteral(" ORDER BY I.PeriodoLetivoInicio DESC LIMIT 1)");
}

// Builds the four SELECTs of the union. The result takes its column names from the first one, so
// the others need no aliases, but their twelve columns must keep the same order and types; the
// casts of NULL are there for the types. UNION ALL keeps equal lines, which a plain UNION would
// merge and so change the mean.
QString partes(const QString& condicao)
{
    // The first test keeps rows that originate in the link itself and leaves out those carried
    // over from another. The parentheses around the condition hold an OR inside it together;
    // without them it could get round that test. The text goes into each SELECT, so a named
    // parameter occurs four times in the statement.
    const QString onde = QStringLiteral(" WHERE H.NrSeqAlunoCursoPGOrigem = H.NrSeqAlunoCursoPG"
                                        " AND (%1)")
                             .arg(condicao);
    const QString acompanha =
        QStringLiteral(" JOIN ACOMPANHAATIVIDADEENSINOPG AAE ON AAE.CodPessoa = H.CodPessoa"
                       " AND AAE.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG"
                       " AND AAE.NrSeqAcompanhaAtividade = H.NrSeqAcompanhaAtividade");
    // Joins on the alias AAE, so the result must come after acompanha in the text. Table and alias
    // are fixed names given by partes.
    auto doAcompanhamento = [&](const char* tabela, const char* alias) {
        return QStringLiteral(" JOIN %1 %2 ON %2.CodPessoa = AAE.CodPessoa"
                              " AND %2.NrSeqAlunoCursoPG = AAE.NrSeqAlunoCursoPG"
                              " AND %2.NrSeqAcompanhaAtividade = AAE.NrSeqAcompanhaAtividade")
            .arg(QLatin1String(tabela), QLatin1String(alias));
    };
    // Class lines are kept even without a grade, while the other three parts require both grade
    // and credits. The credits of a class come from its plan, then from the discipline's row
    // starting in that period, then from the activity.
    return
        // Classes.
        QStringLiteral(
            "SELECT H.CodPessoa, H.NrSeqAlunoCursoPG, 1 AS Turma, AE.NomeAtividadeEnsino ||"
            " CASE WHEN HTU.SubTitulo IS NOT NULL AND HTU.SubTitulo <> '' THEN ' - ' ||"
            " HTU.SubTitulo ELSE '' END AS NomeAtividadeEnsino, HT.Conceito, ") +
        valor(QStringLiteral("HT.Conceito"), QStringLiteral("HT.PeriodoLetivoValidade")) +
        QStringLiteral(
            " AS Valor, CAST(COALESCE(PET.NrCreditos, DT.NrCreditos, AE.NrCreditosVigente) AS"
            " DOUBLE PRECISION) AS Creditos, PL.AnoPeriodo, PL.OrdemPeriodo, PL.CodPeriodoLetivo,"
            " CAST(NULL AS TIMESTAMP) AS DataInicio,"
            " COALESCE(DT.CodSemanticoDisciplina, AE.SiglaAtividadeEnsino) AS Sigla") +
        kVinculo +
        QStringLiteral(
            " JOIN HISTORICOMATRICULATURMAPG HT ON HT.CodPessoa = H.CodPessoa"
            " AND HT.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG"
            " AND HT.CodAtividadeEnsino = H.CodAtividadeEnsino AND HT.CodTurma = H.CodTurma"
            " AND HT.NrSeqTurma = H.NrSeqTurma"
            " AND HT.PeriodoLetivoValidade = H.PeriodoLetivoValidade"
            " JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = HT.CodAtividadeEnsino"
            " JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = HT.PeriodoLetivoValidade"
            " LEFT JOIN HISTORICOTURMA HTU ON HTU.CodAtividadeEnsino = HT.CodAtividadeEnsino"
            " AND HTU.CodTurma = HT.CodTurma AND HTU.NrSeqTurma = HT.NrSeqTurma"
            " AND HTU.PeriodoLetivoValidade = HT.PeriodoLetivoValidade"
            " LEFT JOIN PLANOENSINOTURMA PET ON PET.CodAtividadeEnsino = HT.CodAtividadeEnsino"
            " AND PET.CodTurma = HT.CodTurma AND PET.NrSeqTurma = HT.NrSeqTurma"
            " AND PET.PeriodoLetivoValidade = HT.PeriodoLetivoValidade"
            " LEFT JOIN DISCIPLINATEMPORAL DT ON DT.CodAtividadeEnsino = HT.CodAtividadeEnsino"
            " AND DT.PeriodoLetivoInicio = HT.PeriodoLetivoValidade") +
        onde +
        // Extra activities.
        QStringLiteral(
            " UNION ALL SELECT H.CodPessoa, H.NrSeqAlunoCursoPG, 0, HAE.NomeAtividadeExtra,"
            " HAE.Conceito, ") +
        valor(QStringLiteral("HAE.Conceito"), QStringLiteral("HAE.PeriodoLetivoValidade")) +
        QStringLiteral(", CAST(HAE.NrCreditos AS DOUBLE PRECISION), PL.AnoPeriodo,"
                       " PL.OrdemPeriodo, PL.CodPeriodoLetivo, CAST(NULL AS TIMESTAMP),"
                       " CAST(NULL AS VARCHAR(8))") +
        kVinculo +
        QStringLiteral(" JOIN HISTORICOATIVIDADEEXTRA HAE ON HAE.CodPessoa = H.CodPessoa"
                       " AND HAE.CodAtividadeExtra = H.CodAtividadeExtra"
                       " LEFT JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo ="
                       " HAE.PeriodoLetivoValidade") +
        onde +
        QStringLiteral(" AND HAE.NrCreditos IS NOT NULL AND HAE.Conceito IS NOT NULL"
                       " AND HAE.IndicadorHistorico = 'S'") +
        // Teaching internships.
        QStringLiteral(" UNION ALL SELECT H.CodPessoa, H.NrSeqAlunoCursoPG, 0, 'Estágio Docente',"
                       " ED.Conceito, ") +
        valor(QStringLiteral("ED.Conceito"), QStringLiteral("ED.PeriodoLetivoValidade")) +
        QStringLiteral(", CAST(ED.NrCreditos AS DOUBLE PRECISION), PL.AnoPeriodo,"
                       " PL.OrdemPeriodo, PL.CodPeriodoLetivo, CAST(NULL AS TIMESTAMP),"
                       " CAST(NULL AS VARCHAR(8))") +
        kVinculo + acompanha + doAcompanhamento("ESTAGIODOCENCIA", "ED") +
        QStringLiteral(" LEFT JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo ="
                       " ED.PeriodoLetivoValidade") +
        onde + QStringLiteral(" AND ED.Conceito IS NOT NULL AND ED.NrCreditos IS NOT NULL") +
        // Individual work: no period of its own.
        QStringLiteral(" UNION ALL SELECT H.CodPessoa, H.NrSeqAlunoCursoPG, 0,"
                       " 'Trabalho Individual', TI.Conceito, ") +
        valor(QStringLiteral("TI.Conceito"), QString()) +
        QStringLiteral(", CAST(TI.Credito AS DOUBLE PRECISION), CAST(NULL AS INTEGER),"
                       " CAST(NULL AS INTEGER), CAST(NULL AS INTEGER), AAE.DataInicio,"
                       " CAST(NULL AS VARCHAR(8))") +
        kVinculo + acompanha + doAcompanhamento("TRABALHOINDIVIDUALPG", "TI") + onde +
        QStringLiteral(" AND TI.Conceito IS NOT NULL AND TI.Credito IS NOT NULL");
}

// The routine behind both registered names. It returns one row in any case that does not throw,
// with a null of type double when there is no index, so the caller can read the column without
// testing for an empty result.
db::RowSet fnTotaisAtividades(const QSqlDatabase& c, const QVariantList& args)
{
    bool okPessoa = false, okVinculo = false;
    const qlonglong pessoa = args.value(0).toLongLong(&okPessoa);
    const qlonglong vinculo = args.value(1).toLongLong(&okVinculo);
    // A missing argument ends here as well: value() gives an invalid QVariant past the end of the
    // list, and its conversion fails like that of a text that is not a number.
    if (!okPessoa || !okVinculo)
        throw db::DbError(db::DbError::Kind::Other, QString(),
                          QStringLiteral("Parâmetros inválidos em fn_TotaisAtividadesCursoPG"));
    // The condition narrows the lines to one link, which the mean relies on, as
    // IndiceAproveitamento does not separate links.
    const std::optional<double> iag = IndiceAproveitamento(LinhasAproveitamento(
        c, QStringLiteral("H.CodPessoa = :Pessoa AND H.NrSeqAlunoCursoPG = :Vinculo"),
        {{QStringLiteral("Pessoa"), pessoa}, {QStringLiteral("Vinculo"), vinculo}}));
    return db::RowSet(QStringList{QStringLiteral("IAG")},
                      {{iag ? QVariant(*iag) : QVariant(QMetaType::fromType<double>())}});
}

} // namespace

QList<LinhaAproveitamento> LinhasAproveitamento(const QSqlDatabase& database,
                                                const QString& condicao, const db::Params& params)
{
    // The condition becomes part of the SQL text, so callers should write it with placeholders and
    // pass the values in params, as fnTotaisAtividades does.
    const db::RowSet rs = db::select(database, partes(condicao), params);
    QList<LinhaAproveitamento> linhas;
    linhas.reserve(rs.size());
    for (int r = 0; r < rs.size(); ++r) {
        LinhaAproveitamento l;
        // The first three columns are read by position and the rest by name, so the beginning of
        // the SELECT lists in partes must not be rearranged.
        l.pessoa = rs.value(r, 0).toLongLong();
        l.vinculo = rs.value(r, 1).toLongLong();
        l.turma = rs.value(r, 2).toInt() == 1;
        l.atividade = rs.text(r, QStringLiteral("NomeAtividadeEnsino"));
        l.conceito = rs.text(r, QStringLiteral("Conceito"));
        const QVariant v = rs.value(r, QStringLiteral("Valor"));
        // A null leaves the optional empty, which keeps a grade without a value apart from one
        // worth 0.
        if (!v.isNull())
            l.valor = v.toDouble();
        l.creditos = rs.value(r, QStringLiteral("Creditos")).toDouble();
        l.sigla = rs.text(r, QStringLiteral("Sigla"));
        // Individual work has a null period in the query. The outer joins can leave it null for an
        // extra activity or internship too, when no PERIODOLETIVO row matches.
        if (rs.value(r, QStringLiteral("CodPeriodoLetivo")).isNull()) {
            // Work begun on 10 May 2006 shows "10/05/2006" and gets the order 2006000, which falls
            // after 2005022 and before 2006012.
            const QDate inicio = rs.date(r, QStringLiteral("DataInicio"));
            l.periodo = inicio.toString(QStringLiteral("dd/MM/yyyy"));
            // Before every period of its start year.
            l.ordem = qlonglong(inicio.year()) * 1000;
        } else {
            l.periodo = rs.text(r, QStringLiteral("AnoPeriodo")) + QLatin1Char('/') +
                        rs.text(r, QStringLiteral("OrdemPeriodo"));
            l.ordem = rs.integer(r, QStringLiteral("CodPeriodoLetivo"));
        }
        linhas.append(std::move(l));
    }
    // The sort comes after the loop because ordem exists only in the structures, where period
    // codes and start years are brought to one scale. Being stable, it leaves lines with equal
    // keys in the order the query gave them.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaAproveitamento& a, const LinhaAproveitamento& b) {
                         return std::tie(a.pessoa, a.vinculo, a.ordem, a.conceito) <
                                std::tie(b.pessoa, b.vinculo, b.ordem, b.conceito);
                     });
    return linhas;
}

// For 4 credits at value 10, 2 credits at value 7 and 3 credits without a value, the result is (40
// + 14) / 6 = 9. The last line counts neither above nor below the division.
std::optional<double> IndiceAproveitamento(const QList<LinhaAproveitamento>& linhas)
{
    double pontos = 0, creditos = 0;
    bool algum = false;
    for (const LinhaAproveitamento& l : linhas) {
        // Tests whether a value is present, not whether it is zero: a grade worth 0 adds its
        // credits and lowers the mean.
        if (!l.valor)
            continue;
        algum = true;
        pontos += l.creditos * *l.valor;
        creditos += l.creditos;
    }
    // Valued lines may still have 0 credits in total, and the division would then give no usable
    // number.
    if (!algum || creditos == 0)
        return std::nullopt;
    return pontos / creditos;
}

// Both names lead to the same function, so a caller gets the same row whether it uses the fn_ or
// the pr_ form.
void registerIndiceAproveitamento()
{
    db::registerRoutine(QStringLiteral("fn_TotaisAtividadesCursoPG"), fnTotaisAtividades);
    db::registerRoutine(QStringLiteral("pr_TotaisAtividadesCursoPG"), fnTotaisAtividades);
}

} // namespace schema
