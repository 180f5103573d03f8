// Control characters typed into a request's text reach its printout; the
// files saved from the preview carry none but the line feed and the tab.
#include "credenciamento/qrcredenciamentodocente.h"
#include "platform/report/exports.h"
#include "platform/report/report.h"
#include "tests/credenciamento/relatoriosfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace credtest;

class ExportacaoControlesTest : public RelatoriosTest
{
protected:
    static QString lido(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The control characters left in a text, as code points.
    static QList<int> controles(const QString& texto, const QString& permitidos)
    {
        QList<int> r;
        for (const QChar c : texto)
            if (c.category() == QChar::Other_Control && !permitidos.contains(c))
                r << c.unicode();
        return r;
    }

    QTemporaryDir pasta;
};

TEST_F(ExportacaoControlesTest, SavedFilesCarryNoControlCharacterButLineFeedAndTab)
{
    // Bell, escape, backspace, DEL, NEL (C1), vertical tab and form feed go;
    // CR LF and a lone CR become line feeds; line feed and tab stay.
    const QString texto =
        u8("Sino\x07 e \x1b[31mcor\x7f\u0085 fim\bX\x0b\x0c\r\nlinha\rdois\tcoluna");
    pedido({.codigo = 10, .pessoa = 501});
    historico({.pedido = 10, .texto = texto});
    credenciamento::TQRCredenciamentoDocente rel(db);
    rel.InicializaRelatorio(10, 1, quando(2009, 9, 1).toDateTime(), false);
    const report::Document documento = report::layOut(rel);
    ASSERT_TRUE(textoCorrido(documento).contains(u8("Sino")))
        << textoCorrido(documento).toStdString();

    const QString txt = pasta.filePath(QStringLiteral("pedido.txt"));
    const QString html = pasta.filePath(QStringLiteral("pedido.html"));
    const QString qrf = pasta.filePath(QStringLiteral("pedido.qrf"));
    QString erro;
    ASSERT_TRUE(report::exportText(documento, txt, &erro)) << erro.toStdString();
    ASSERT_TRUE(report::exportHtml(documento, html, &erro)) << erro.toStdString();
    ASSERT_TRUE(report::saveDocument(documento, qrf, &erro)) << erro.toStdString();
    ASSERT_TRUE(report::exportPdf(documento, pasta.filePath(QStringLiteral("pedido.pdf")), &erro))
        << erro.toStdString();

    // The text export splits pages by a form feed of its own.
    EXPECT_EQ(controles(lido(txt), u8("\n\t\f")), QList<int>());
    EXPECT_EQ(controles(lido(html), u8("\n\t")), QList<int>());
    report::Document salvo;
    ASSERT_TRUE(report::loadDocument(salvo, qrf, &erro)) << erro.toStdString();
    QString textos = salvo.title;
    for (const report::Page& p : salvo.pages)
        for (const report::Item& i : p.items)
            textos += i.text;
    EXPECT_EQ(controles(textos, u8("\n\t")), QList<int>());
    // What the text said is still there, the characters between kept.
    const QString limpo = textoCorrido(salvo);
    EXPECT_TRUE(limpo.contains(u8("Sino e [31mcor fimX"))) << limpo.toStdString();
    EXPECT_TRUE(lido(html).contains(u8("Sino e [31mcor fimX"))) << lido(html).toStdString();
}

// The page model as a report lays it out: a NUL, which one engine stores, is
// left out of every file as well, and a clean document is written as it is.
TEST_F(ExportacaoControlesTest, ANulInThePageIsLeftOutAndACleanTextStaysAsItIs)
{
    EXPECT_EQ(report::exportableText(QString(u8("Ana") + QChar(0) + u8("Souza"))), u8("AnaSouza"));
    EXPECT_EQ(report::exportableText(u8("a\r\nb\rc\nd\te")), u8("a\nb\nc\nd\te"));
    EXPECT_EQ(report::exportableText(u8("Relatório – página 1")), u8("Relatório – página 1"));

    report::Document d;
    d.title = u8("Pedido") + QChar(0);
    report::Page p;
    p.size = QSizeF(210, 297);
    report::Item item;
    item.rect = QRectF(0, 10, 100, 5);
    item.text = u8("Outras") + QChar(0) + u8(" Informações");
    p.items.push_back(item);
    d.pages.push_back(p);
    const QString html = pasta.filePath(QStringLiteral("nul.html"));
    const QString txt = pasta.filePath(QStringLiteral("nul.txt"));
    ASSERT_TRUE(report::exportHtml(d, html));
    ASSERT_TRUE(report::exportText(d, txt));
    EXPECT_EQ(controles(lido(html), u8("\n")), QList<int>());
    EXPECT_TRUE(lido(html).contains(u8("<title>Pedido</title>")));
    EXPECT_EQ(lido(txt), u8("Outras Informações\n"));
}

} // namespace
