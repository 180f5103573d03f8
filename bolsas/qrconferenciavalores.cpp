/*
 * Lists, under each responsible unit, the distinct pairs of funding program and purpose found
 * among its scholarships. The constructor binds the bands to QueryPrincipal, and
 * InicializaRelatorio writes its SQL from the options, sets the parameters and opens it. The
 * printed groups depend on the query's order by unit name.
 */
#include "bolsas/qrconferenciavalores.h"

#include "platform/report/builders.h"
#include "platform/util/product.h"

#include <QTime>

namespace bolsas {

TQRConferenciaValores::TQRConferenciaValores(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), QueryPrincipal(database)
{
    DefineTituloRelatorio(QStringLiteral("Conferência de Valores"));
    firstPageHeader = true;
    lastPageFooter = true;
    dataSet = &QueryPrincipal;
    const double w = printableWidth();
    auto orgao = report::band(
        QStringLiteral("GroupHeaderOrgao"), report::BandKind::GroupHeader, 8,
        {report::dataField(QStringLiteral("QRDBTextNomeOrgao"), QStringLiteral("NomeOrgao"))
             .at(0, 3, w)
             .bold()});
    // A new group starts when this value changes from one row to the next. The query sorts by the
    // same name first, so a unit's rows come together under one heading.
    orgao->breakValue = [this] {
        return QueryPrincipal.field(QStringLiteral("NomeOrgao")).value();
    };
    groups.push_back(orgao);
    detail = report::band(QStringLiteral("DetailBandPrograma"), report::BandKind::Detail, 5,
                          {report::dataField(QStringLiteral("QRDBTextNomeProgramaFomento"),
                                             QStringLiteral("NomeProgramaFomento"))
                               .at(6, 0.5, 110),
                           report::dataField(QStringLiteral("QRDBTextFinalidade"),
                                             QStringLiteral("DenominacaoFinalidadeBolsa"))
                               .at(120, 0.5, w - 120)});
}

bool TQRConferenciaValores::InicializaRelatorio(const OpcoesConferencia& opcoes)
{
    // The left join keeps programs without a purpose, whose column is then null. The group by at
    // the end folds the many scholarships of a program into one row.
    QString sql = QStringLiteral(
        "select OP.NomeOrgao, PF.NomeProgramaFomento, FB.DenominacaoFinalidadeBolsa "
        "from BOLSASNOVO.BOLSA B "
        "join ADMINI.ORGAO OP on (OP.CodOrgao = B.CodOrgaoResponsavel) "
        "join BOLSASNOVO.PROGRAMABOLSA PB on (PB.CodProgramaBolsa = B.CodProgramaBolsa) "
        "join BOLSASNOVO.PROGRAMAFOMENTO PF on (PF.CodProgramaFomento = PB.CodProgramaFomento) "
        "join BOLSASNOVO.PROGRAMAFOMENTOSISTEMA PFS on (PFS.CodProgramaFomento = "
        "PF.CodProgramaFomento and PFS.cd_sistema = :Sistema) "
        "left join BOLSASNOVO.FINALIDADEBOLSA FB on (FB.CodFinalidadeBolsa = "
        "PB.CodFinalidadeBolsa) where 1=1");
    if (opcoes.fomento > 0)
        sql += QStringLiteral(" and PF.CodProgramaFomento = :Fomento");
    // Scholarships that overlap the period.
    if (opcoes.inicio && opcoes.fim)
        sql += QStringLiteral(" and B.DataInicio <= :Fim and (B.DataFim is null or B.DataFim >= "
                              ":Inicio)");
    // The rights clause is a bare SQL condition on this query's aliases, and must come before the
    // group by.
    if (!opcoes.direitos.isEmpty())
        sql += QStringLiteral(" and ") + opcoes.direitos;
    sql += QStringLiteral(" group by OP.NomeOrgao, PF.NomeProgramaFomento, "
                          "FB.DenominacaoFinalidadeBolsa order by OP.NomeOrgao, "
                          "PF.NomeProgramaFomento, FB.DenominacaoFinalidadeBolsa");
    QueryPrincipal.close();
    QueryPrincipal.setSql(sql);
    QueryPrincipal.setParam(QStringLiteral("Sistema"), QString::fromLatin1(util::kSystemCode));
    // The tests repeat those that built the SQL, so a parameter is set only when its placeholder
    // is in the text. A new optional criterion needs both halves.
    if (opcoes.fomento > 0)
        QueryPrincipal.setParam(QStringLiteral("Fomento"), opcoes.fomento);
    if (opcoes.inicio && opcoes.fim) {
        QueryPrincipal.setParam(QStringLiteral("Inicio"), QDateTime(*opcoes.inicio, QTime(0, 0)));
        QueryPrincipal.setParam(QStringLiteral("Fim"), QDateTime(*opcoes.fim, QTime(0, 0)));
    }
    QueryPrincipal.open();
    return !QueryPrincipal.isEmpty();
}

} // namespace bolsas
