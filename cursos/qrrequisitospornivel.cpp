/*
 * Lays out and fills a report of the title requirements of one course level. The constructor
 * prepares the query, the title band, the columns and a child band for the description, but opens
 * nothing. InicializaRelatorio has to run before printing, as it binds the level's code, opens the
 * query and tells whether there are rows to print.
 */
#include "cursos/qrrequisitospornivel.h"

#include "platform/report/builders.h"

namespace cursos {

TQRRequisitosPorNivel::TQRRequisitosPorNivel(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Query(database)
{
    setObjectName(QStringLiteral("QRRequisitosPorNivel"));
    DefineTituloRelatorio(QStringLiteral("Requisitos por Nivel de Pós Graduação"));
    Query.setSql(QStringLiteral(
        "SELECT T.DenominacaoTipoRequisitoTitulo, R.DataInicio, R.DataFim, R.ValorRequisito, "
        "R.DescricaoRequisito FROM REQUISITONIVELCURSOPG R JOIN TIPOREQUISITOTITULO T ON "
        "(R.CodRequisitoTitulo = T.CodRequisitoTitulo) WHERE R.CodNivelCursoPG = :Codigo "
        "ORDER BY R.DataInicio DESC, T.DenominacaoTipoRequisitoTitulo"));
    dataSet = &Query;

    const double w = printableWidth();
    const auto centro = Qt::AlignHCenter | Qt::AlignTop;
    titleBand = report::band(
        QStringLiteral("TitleBand1"), report::BandKind::Title, 16,
        {report::label(QStringLiteral("QRLabelTitulo"),
                       QStringLiteral("Requisitos por Nivel de Pós Graduação"))
             .at(0, 2, w)
             .points(12)
             .bold()
             .align(centro),
         report::label(QStringLiteral("QRLabelNivel")).at(0, 9, w).points(10).align(centro)});

    // The last two numbers are each column's left edge and width, with a gap of 2 between columns:
    // 0 + 95 leads to 97, 97 + 18 to 117, 117 + 35 to 154, and the last ends at 189.
    report::listColumns(*this, {{"Requisito", "Requisto", "DenominacaoTipoRequisitoTitulo", 0, 95},
                                {"Valor", "Valor", "ValorRequisito", 97, 18},
                                {"Inicio", "Data de início", "DataInicio", 117, 35, "dd/MM/yyyy"},
                                {"Fim", "Data de Fim", "DataFim", 154, 35, "dd/MM/yyyy"}});

    // The description, only when there is one.
    auto descricao = report::band(
        QStringLiteral("ChildBandDescricao"), report::BandKind::Child, 5,
        {report::label(QStringLiteral("QRLabelDescricao"), QStringLiteral("Descrição:"))
             .at(4, 0.5, 20),
         report::dataField(QStringLiteral("QRDBTextDescricao"),
                           QStringLiteral("DescricaoRequisito"))
             .at(25, 0.5, w - 25)});
    // Decided for each row from the query's current record; a description of spaces alone counts
    // as empty and its band is left out.
    descricao->beforePrint = [this](report::Band&, bool& imprime) {
        imprime = !Query.field(QStringLiteral("DescricaoRequisito")).asString().trimmed().isEmpty();
    };
    detail->child = descricao;
}

bool TQRRequisitosPorNivel::InicializaRelatorio(qlonglong codNivel, const QString& nomeNivel)
{
    if (report::Control* nivel = control(QStringLiteral("QRLabelNivel")))
        nivel->text = nomeNivel;
    // Closed before the parameter changes, so the same report can be filled again for another
    // level.
    Query.close();
    Query.setParam(QStringLiteral("Codigo"), codNivel);
    Query.open();
    return !Query.isEmpty();
}

} // namespace cursos
