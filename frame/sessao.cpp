#include "frame/sessao.h"

#include "platform/util/product.h"

namespace frame {

QString& ServidorAtual()
{
    static QString server;
    return server;
}

QString versaoComPonto()
{
    QString v = QLatin1String(util::kVersion);
    v.insert(3, QLatin1Char('.'));
    return v;
}

} // namespace frame
