// trelmo-docs: makes the pictures of docs/ from the windows opened on the
// demonstration data, each in the state the manual describes.
//
//   trelmo-docs [FOLDER]   (default: the tree's docs/)
#include "app/docs/fotos.h"
#include "app/startup.h"
#include "platform/ui/estilo.h"
#include "platform/util/password.h"
#include "platform/util/walltime.h"
#include "schema/schema.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ui::aplicaEstilo();
    util::holdWallTimes();
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    app::loadQtTranslation();
    util::setPasswordHashCost(util::HashCost::Minimum);
    schema::registerAll();

    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() > 1 || (args.size() == 1 && args[0].startsWith(QLatin1Char('-')))) {
        std::fprintf(stderr, "uso: trelmo-docs [PASTA]\n");
        return 2;
    }
    const QDir pasta(args.isEmpty() ? QStringLiteral(TRELMO_DOCS_DIR) : args[0]);
    if (!pasta.exists()) {
        std::fprintf(stderr, "trelmo-docs: a pasta %s não existe\n", qPrintable(pasta.path()));
        return 2;
    }
    docs::Fotografo fotos(pasta);
    docs::fotografa(docs::senhaDeUmaVez(), fotos);
    return fotos.completo() ? 0 : 1;
}
