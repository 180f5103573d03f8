/*
 * Keeps the chosen server's name in one string shared by the whole process, and turns six-digit
 * versions into a number or dotted text.
 */
#include "frame/sessao.h"

#include "platform/util/product.h"

#include <QRegularExpression>

namespace frame {

QString& ServidorAtual()
{
    static QString server;
    return server;
}

int numeroDaVersao(const QString& texto)
{
    static const QRegularExpression seisDigitos(QStringLiteral("^[0-9]{6}$"));
    // "003090" gives 3090; "3090" or "003.090" gives -1.
    return seisDigitos.match(texto).hasMatch() ? texto.toInt() : -1;
}

QString versaoComPonto(const QString& versao)
{
    const QString v = versao.trimmed();
    return v.left(3) + QLatin1Char('.') + v.mid(3);
}

QString versaoComPonto()
{
    return versaoComPonto(QLatin1String(util::kVersion));
}

} // namespace frame
