/*
 * Supplies the pieces of a statement that counts advisings and hands the statistics frame the
 * fields to break that count down by. The base select, from and where fix the aliases ORI for the
 * advising and C for its credentialing, and the field texts and the rights clause build on them. A
 * field brings its own columns, condition and grouping, and extra tables where it needs them.
 */
#include "relatorios/docentes/camposorientacao.h"

#include "frame/clausuladireitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "relatorios/docentes/frametiposestat.h"

namespace reldocentes {

QString SqlBasicoOrientacao()
{
    return QStringLiteral("SELECT count(ORI.NrSeqOrientacao) num");
}

QString FromBasicoOrientacao()
{
    return QStringLiteral("ORIENTACAOPG ORI, v_CREDENCIAMENTO C");
}

QString WhereBasicoOrientacao()
{
    // The two tables are listed with a comma, so this condition alone ties an advising to its
    // credentialing; without it each advising would pair with every credentialing row.
    return QStringLiteral(" ORI.CodSolCredenciamento = C.CodSolCredenciamento");
}

void RegistraCamposOrientacao(TFrameTiposEstat& frame, bool escopoTotal,
                              const QSqlDatabase& database)
{
    // The moment goes into the text as a quoted literal, so it is fixed when the fields are
    // registered.
    const QString agora = db::Dialect::of(database).quote(db::Clock::instance().now());
    // Students who have not left.
    const QString alunos =
        QStringLiteral("ACPG.CodPessoa = ORI.CodPessoa and (ACPG.DataSaida is Null or "
                       "ACPG.DataSaida > %1) and ACPG.NrSeqAlunoCursoPG = ORI.NrSeqAlunoCursoPG")
            .arg(agora);
    // A unit listed twice among the rights (its own and a parent's) counts once.
    const QString direitos =
        escopoTotal ? QString()
                    : frame::existeDireitoNoOrgao(
                          QStringLiteral("C.CodOrgao"),
                          frame::aplicacaoSql(QLatin1String(kAplicacaoEstatOrientacao)));
    // Puts "and" between a field's condition and the rights only when both are there. With full
    // scope the condition comes back unchanged; the type field passes an empty one, so a
    // restricted user's text is the rights clause alone.
    auto where = [&direitos](const QString& w) {
        if (direitos.isEmpty())
            return w;
        return w.isEmpty() ? direitos : w + QStringLiteral(" and ") + direitos;
    };
    const QString vazio;
    // The advisor's person table has an alias of its own, so that advisee and
    // advisor can be the two levels of one statistic.
    frame.AdicionaCampo(QStringLiteral("ORI.NrSeqOrientacao B, P.NomePessoa A"),
                        QStringLiteral("Orientações por Orientando"),
                        QStringLiteral("ALUNOPG ACPG, ADMINI.v_PESSOA P"),
                        where(alunos + QStringLiteral(" and ACPG.CodPessoa = P.CodPessoa")),
                        QStringLiteral("ORI.NrSeqOrientacao, P.NomePessoa"), vazio, 0);
    // The advisor is reached through the credentialing, while the enrolment still limits the count
    // to students who have not left.
    frame.AdicionaCampo(QStringLiteral("ORI.NrSeqOrientacao B, PO.NomePessoa A"),
                        QStringLiteral("Orientações por Orientador"),
                        QStringLiteral("ALUNOPG ACPG, ADMINI.v_PESSOA PO"),
                        where(alunos + QStringLiteral(" and C.CodPessoa = PO.CodPessoa")),
                        QStringLiteral("ORI.NrSeqOrientacao, PO.NomePessoa"), vazio, 0);
    // No student table is joined here, so the filter on students who have left plays no part.
    frame.AdicionaCampo(QStringLiteral("C.EscopoCredenciamento B, EC.DenominacaEscopoCredenc A"),
                        QStringLiteral("Orientações por Escopo de Credenciamento"),
                        QStringLiteral("ESCOPOCREDENCIAMENTO EC"),
                        where(QStringLiteral("EC.CodEscopoCredenc = C.EscopoCredenciamento")),
                        QStringLiteral("C.EscopoCredenciamento, EC.DenominacaEscopoCredenc"), vazio,
                        0);
    frame.AdicionaCampo(QStringLiteral("ORI.NrSeqOrientacao B, O.NomeOrgao A"),
                        QStringLiteral("Orientações por Programa"),
                        QStringLiteral("ADMINI.ORGAO O"),
                        where(QStringLiteral("O.CodOrgao = C.CodOrgao")),
                        QStringLiteral("ORI.NrSeqOrientacao, O.NomeOrgao"), vazio, 0);
    // An advising without a type counts under its own label.
    frame.AdicionaCampo(
        QStringLiteral("ORI.NrSeqOrientacao B, COALESCE((select T.DenominacaoOrientacao from "
                       "TIPOORIENTACAO T where T.CodTipoOrientacao = ORI.CodTipoOrientacao), "
                       "'** Sem Tipo de Orientação **') A"),
        QStringLiteral("Orientações por Tipo"), vazio, where(vazio),
        QStringLiteral("ORI.NrSeqOrientacao, ORI.CodTipoOrientacao"), vazio, 0);
}

} // namespace reldocentes
