/*
 * Prints a two-column list, request code and search name, for the request codes the caller passes.
 * The constructor fixes the layout and ties the report to Query; InicializaRelatorio then sets the
 * title, writes the SQL for those codes and opens it, so it has to run before the report is shown.
 * The detail band's callback and InicializaRelatorio share m_cinza: the first flips it on each
 * row, the second resets it.
 */
#include "credenciamento/qrlistagem.h"

#include "platform/report/builders.h"

#include <QStringList>

namespace credenciamento {

namespace {

const QColor kCinza(233, 235, 235);

} // namespace

TQRListagem::TQRListagem(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Query(database)
{
    setObjectName(QStringLiteral("QRListagem"));
    dataSet = &Query;
    report::listColumns(*this, {{"Creden", "Creden", "CodSolCredenciamento", 2, 20},
                                {"Nome", "Nome", "NomeConsulta", 24, 150}});
    // A shaded strip under every other row.
    report::Control faixa =
        report::shape(QStringLiteral("QRShapeFaixa"), report::ShapeKind::Rectangle)
            .at(0, 0, printableWidth(), detail->height);
    faixa.fill = Qt::white;
    // The strip goes in at the front because the callback below reaches it through
    // controls.front(); a control inserted ahead of it later would be shaded in its place.
    detail->controls.insert(detail->controls.begin(), faixa);
    detail->beforePrint = [this](report::Band& b, bool&) {
        // The first row finds the flag false and prints white, the second grey, the third white
        // again.
        b.controls.front().fill = m_cinza ? kCinza : QColor(Qt::white);
        m_cinza = !m_cinza;
    };
}

void TQRListagem::InicializaRelatorio(bool respostas, const QList<qlonglong>& codigos)
{
    const QString titulo =
        respostas ? QStringLiteral("Respostas dos Programas sobre Credenciamentos em Diligência")
                  : QStringLiteral("Pareceres sobre Solicitações de "
                                   "Credenciamentos/Recredenciamentos de Docentes");
    DefineTituloRelatorio(titulo);
    titleBand = report::band(QStringLiteral("TitleBand1"), report::BandKind::Title, 12,
                             {report::label(QStringLiteral("QRLabelTitulo"), titulo)
                                  .at(0, 2, printableWidth())
                                  .points(12)
                                  .bold()
                                  .align(Qt::AlignHCenter | Qt::AlignTop)});
    // The codes come from the window's own list, never typed.
    QStringList lista;
    for (qlonglong c : codigos)
        lista << QString::number(c);
    // An empty list would leave "IN ()", which is not valid SQL; "IN (NULL)" matches no row, so
    // the query opens empty. Codes 7 and 12 give "IN (7,12)".
    const QString em = lista.isEmpty() ? QStringLiteral("NULL") : lista.join(QLatin1Char(','));
    Query.close();
    Query.setSql(QStringLiteral("SELECT P.NomeConsulta, S.CodSolCredenciamento FROM "
                                "SOLICITACAOCREDENCIAMENTO S JOIN ADMINI.v_PESSOA P ON "
                                "P.CodPessoa = S.CodPessoa WHERE S.CodSolCredenciamento IN (%1) "
                                "UNION ALL SELECT E.NomeConsulta, S.CodSolCredenciamento FROM "
                                "SOLICITACAOCREDENCIAMENTO S JOIN PESSOAEXTERNAENSINO E ON "
                                "E.CodPessoaExterna = S.CodExaminadorExterno WHERE "
                                "S.CodSolCredenciamento IN (%1) ORDER BY 1")
                     .arg(em));
    Query.open();
    // Without this a second call on the same object could start on grey, depending on how many
    // rows the last run printed.
    m_cinza = false;
}

} // namespace credenciamento
