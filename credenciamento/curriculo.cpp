#include "credenciamento/curriculo.h"

namespace credenciamento {

namespace {

QUrl& url()
{
    static QUrl u;
    return u;
}

} // namespace

void DefineUrlCurriculo(const QUrl& endereco)
{
    // Only a whole https address is ever opened.
    url() = endereco.isValid() && endereco.scheme() == QLatin1String("https") &&
                    !endereco.host().isEmpty()
                ? endereco
                : QUrl();
}

QUrl UrlCurriculo()
{
    return url();
}

} // namespace credenciamento
