#include "relatorios/geral/bandashistorico.h"

#include "platform/report/builders.h"

namespace relgeral {

std::shared_ptr<report::Band> BandaTitulos(const QString& banda, const QString& prefixo,
                                           const QList<TituloColuna>& titulos)
{
    auto h = report::band(banda, report::BandKind::Child, 9);
    for (const TituloColuna& t : titulos) {
        h->add(report::label(prefixo + QLatin1String(t.nome), QString::fromUtf8(t.titulo))
                   .at(t.x, 0.5)
                   .bold());
        if (*t.titulo2)
            h->add(report::label(prefixo + QStringLiteral("2") + QLatin1String(t.nome),
                                 QString::fromUtf8(t.titulo2))
                       .at(t.x, 4.5)
                       .bold());
    }
    return h;
}

std::shared_ptr<report::Band> BandaAssinaturas(double w)
{
    auto a = report::band(QStringLiteral("ChildAssinaturas"), report::BandKind::Child, 14);
    a->add(report::line(QStringLiteral("QRShapeSecretaria"), 20, 6, 70));
    a->add(report::label(QStringLiteral("QRLabelSecretaria"), QStringLiteral("Secretaria"))
               .at(45, 7.5));
    a->add(report::line(QStringLiteral("QRShapeCoordenador"), w - 90, 6, 70));
    a->add(report::label(QStringLiteral("QRLabelCoordenador"), QStringLiteral("Coordenador"))
               .at(w - 65, 7.5));
    return a;
}

} // namespace relgeral
