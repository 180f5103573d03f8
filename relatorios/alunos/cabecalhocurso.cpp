#include "relatorios/alunos/cabecalhocurso.h"

#include "platform/db/dataset.h"
#include "platform/report/builders.h"

namespace relalunos {

std::shared_ptr<report::Band> CabecalhoDoCurso(db::DataSet& alunos, double largura, double altura)
{
    return report::band(
        QStringLiteral("ColumnHeaderCurso"), report::BandKind::ColumnHeader, altura,
        {report::dataField(QStringLiteral("QRDBTextNomeOrgao"), QStringLiteral("NomeOrgao"))
             .at(0, 1, largura)
             .bold(),
         report::expression(QStringLiteral("QRExprCurso"),
                            [&alunos] {
                                const QString nivel =
                                    alunos.field(QStringLiteral("NomeNivelCursoPG")).asString();
                                const QString curso =
                                    alunos.field(QStringLiteral("NomeCurso")).asString();
                                return nivel.isEmpty() ? curso
                                                       : curso + QStringLiteral(" - ") + nivel;
                            })
             .at(0, 5, largura)
             .bold()});
}

report::Control FundoCinza(const QString& nome, double largura, double altura)
{
    report::Control fundo =
        report::shape(nome, report::ShapeKind::Rectangle).at(0, 0, largura, altura);
    fundo.fill = QColor(233, 235, 235);
    return fundo;
}

std::shared_ptr<report::Band> PaginaPorCampos(db::DataSet& alunos, const QStringList& campos)
{
    auto quebra =
        report::band(QStringLiteral("GroupHeaderCurso"), report::BandKind::GroupHeader, 0);
    quebra->newPage = true;
    quebra->breakValue = [&alunos, campos] {
        QStringList valores;
        for (const QString& c : campos)
            valores << alunos.field(c).asString();
        return QVariant(valores.join(QLatin1Char('\n')));
    };
    return quebra;
}

} // namespace relalunos
