#include "frame/formpreview.h"
#include "platform/image/jpeg.h"
#include "platform/report/exports.h"
#include "platform/ui/widgets.h"
#include "platform/util/seam.h"
#include "tests/report/fixturereport.h"
#include "tests/support/fixedclock.h"
#include "tests/support/seamfakes.h"

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

using Button = ui::MessageService::Button;

// "Exportar todas as páginas para JPG..." chosen as a person does: the
// "Exportar..." button, then the item of the menu it opens.
void exportaTodasAsPaginas(frame::TPreviewBase& preview)
{
    auto* exportar = ui::requireChild<QToolButton>(preview, QStringLiteral("SBSalvarExtendido"));
    ASSERT_TRUE(exportar->isEnabled());
    exportar->click();
    auto* menu = ui::requireChild<QMenu>(preview, QStringLiteral("PMenuJPG"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Exportar todas as páginas para JPG..."))
            item = a;
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    EXPECT_FALSE(menu->isVisible());
}

// Before replacing any page's file the export asks once; No writes nothing.
TEST(PreviewJpeg, AllPagesAskBeforeReplacingTheirFiles)
{
    struct Case
    {
        const char* nome;
        QStringList antigos; // files there before, besides the pages' names: a FIFO
        QString fifo;
        std::optional<Button> resposta;
        QString pergunta; // empty: none asked
        bool grava;
        QString erro;
    } cases[] = {
        {"nada existe", {}, {}, {}, {}, true, {}},
        {"só o nome escolhido existe", {QStringLiteral("lista.jpg")}, {}, {}, {}, true, {}},
        {"uma página existe, Não",
         {QStringLiteral("lista-2.jpg")},
         {},
         QMessageBox::No,
         QStringLiteral("O arquivo lista-2.jpg já existe. Deseja substituí-lo?"),
         false,
         {}},
        {"duas páginas existem, Sim",
         {QStringLiteral("lista-1.jpg"), QStringLiteral("lista-2.jpg")},
         {},
         QMessageBox::Yes,
         QStringLiteral("Os arquivos lista-1.jpg, lista-2.jpg já existem. Deseja substituí-los?"),
         true,
         {}},
        {"uma página é um FIFO, Sim",
         {},
         QStringLiteral("lista-1.jpg"),
         QMessageBox::Yes,
         QStringLiteral("O arquivo lista-1.jpg já existe. Deseja substituí-lo?"),
         false,
         QStringLiteral("não é um arquivo comum")},
    };
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio(
        QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    testsupport::FixtureData dados;
    report::Report rel;
    testsupport::montaListagem(rel, dados);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        frame::TPreviewBase::defineArquivoEstado(dir.filePath(QStringLiteral("trelmo.ini")));
        util::ScopedSeam<ui::FileDialogProvider, ui::ScriptedFileDialogProvider> arquivos;
        util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> mensagens;
        for (const QString& antigo : c.antigos) {
            QFile f(dir.filePath(antigo));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("antigo");
        }
        if (!c.fifo.isEmpty()) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(c.fifo)).constData(), 0600), 0);
        }
        if (c.resposta)
            mensagens->answer(*c.resposta);
        frame::TFormPreview preview;
        preview.setRelatorio(&rel);
        preview.aguardaRelatorio();
        preview.show();
        const int paginas = preview.documento().pageCount();
        ASSERT_GE(paginas, 2);

        const QString lista = dir.filePath(QStringLiteral("lista.jpg"));
        arquivos->answer(lista);
        exportaTodasAsPaginas(preview);

        // The dialog does not ask about lista.jpg: that name is never written.
        ASSERT_EQ(arquivos->requests().size(), 1);
        EXPECT_EQ(arquivos->requests()[0].kind, ui::FileDialogKind::SaveBase);
        EXPECT_EQ(mensagens->pendingAnswers(), 0);
        QStringList perguntas, erros;
        for (const ui::ShownMessage& m : mensagens->shown())
            (m.kind == ui::MessageKind::Question ? perguntas : erros).append(m.text);
        EXPECT_EQ(perguntas.join(QLatin1Char('|')).toStdString(), c.pergunta.toStdString());
        EXPECT_EQ(erros.size(), c.erro.isEmpty() ? 0 : 1);
        for (const QString& erro : erros)
            EXPECT_TRUE(erro.contains(c.erro)) << erro.toStdString();
        const QStringList nomes = report::jpegPageNames(lista, paginas);
        for (const QString& nome : nomes) {
            SCOPED_TRACE(nome.toStdString());
            const QString curto = QFileInfo(nome).fileName();
            if (curto == c.fifo) {
                EXPECT_FALSE(QFileInfo(nome).isFile());
                continue;
            }
            QFile f(nome);
            if (!c.grava) {
                // Untouched: absent, or the old bytes.
                if (f.open(QIODevice::ReadOnly)) {
                    EXPECT_EQ(f.readAll(), QByteArray("antigo"));
                } else {
                    EXPECT_FALSE(c.antigos.contains(curto));
                }
                continue;
            }
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_FALSE(image::decodeJpeg(f.readAll()).isNull());
        }
    }
}

} // namespace
