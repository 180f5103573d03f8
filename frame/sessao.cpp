#include "frame/sessao.h"

namespace frame {

QString& ServidorAtual()
{
    static QString server;
    return server;
}

QString versaoComPonto()
{
    QString v = QLatin1String(kVersao);
    v.insert(3, QLatin1Char('.'));
    return v;
}

} // namespace frame
