/*
 * Gathers what the opinion windows and their lists share: choosing grid columns, opening
 * attachments, and showing or closing child windows. GradeDeAnexos builds on ColunasDaGrade, which
 * acts through the dataset's afterOpen hook, so both are called before the dataset opens.
 */
#include "credenciamento/listasparecer.h"

#include "credenciamento/curriculo.h"
#include "frame/aberturacomlinhas.h"
#include "frame/contexto.h"
#include "frame/formprincipal.h"
#include "frame/servidordocumentos.h"
#include "pessoas/janelas.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/opener.h"

#include <QAbstractItemView>
#include <QPointer>
#include <QVBoxLayout>

namespace credenciamento {

void ColunasDaGrade(db::DataSet& dataSet, ui::DBGrid* grade,
                    std::vector<std::pair<QString, QString>> colunas)
{
    // Assigning the hook replaces any handler set before. The dataset may outlive the grid, so the
    // grid is held by a QPointer, which turns null when the grid is destroyed. The column list is
    // moved into the hook because it is needed again at every open.
    dataSet.events().afterOpen = [colunas = std::move(colunas),
                                  grade = QPointer<ui::DBGrid>(grade)](db::DataSet& d) {
        for (const QString& nome : d.fieldNames())
            d.field(nome).setVisible(false);
        for (const auto& [nome, titulo] : colunas) {
            const db::Field f = d.field(nome);
            f.setVisible(true);
            f.setDisplayLabel(titulo);
        }
        // The grid took its columns as the rows arrived.
        if (grade && grade->dataSetModel())
            grade->dataSetModel()->resetColumns();
    };
}

void GradeDeAnexos(ui::DBGrid* grade, ui::DataSource& fonte)
{
    // The source must already have its dataset. The double click keeps a reference to it, so the
    // dataset has to live as long as the grid.
    db::DataSet& anexos = *fonte.dataSet();
    grade->setDataSource(&fonte);
    ColunasDaGrade(anexos, grade,
                   {{QStringLiteral("NomeArquivoOriginal"), QStringLiteral("Anexo")}});
    // The file's name, as long as its column allows, gives up width down to
    // its heading so that the list shows it whole in its share of the row.
    QObject::connect(grade->model(), &QAbstractItemModel::modelReset, grade,
                     [grade] { frame::TitulosAVista(*grade); });
    QObject::connect(grade, &QAbstractItemView::doubleClicked, grade, ui::reporting([&anexos] {
                         if (!anexos.isActive() || anexos.isEmpty())
                             return;
                         const QString guardado =
                             anexos.field(QStringLiteral("NomeArquivoDocumento")).asString();
                         // An empty name is settled by the first test, without trying to open
                         // anything, and gives the same message as a document that fails to open.
                         if (guardado.isEmpty() || !frame::AbreDocumento(guardado))
                             ui::msg().information(QStringLiteral("O arquivo não foi encontrado!"));
                     }));
}

QWidget* PainelDaJanela(QWidget& janela)
{
    auto* painel = new QWidget(&janela);
    auto* layout = new QVBoxLayout(&janela);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(painel);
    return painel;
}

void MostraNovaLista(const frame::Contexto& contexto, const std::function<QWidget*()>& cria)
{
    // A key of its own per window: the main window never brings an older one forward.
    static quint64 contador = 0;
    // The count is shared by all lists and grows for the whole run: ListaParecer1, then
    // ListaParecer2.
    contexto.barra->MostraJanela(QStringLiteral("ListaParecer%1").arg(++contador), cria);
}

void FechaDepois(QWidget& janela)
{
    // Queued, so the window is not closed beneath the call still using it. The window is also the
    // context object, so Qt drops the call if it is destroyed first. Its frame is looked up only
    // when the call runs.
    QMetaObject::invokeMethod(
        &janela,
        [&janela] {
            QWidget* moldura = janela.parentWidget();
            if (moldura && moldura->inherits("QMdiSubWindow"))
                moldura->close();
            else
                janela.close();
        },
        Qt::QueuedConnection);
}

void AbreVinculosQorva(const frame::Contexto& contexto, qlonglong codPessoa)
{
    // Where the context's bar is not the main window, the cast gives null and nothing opens.
    if (auto* principal = dynamic_cast<frame::TFormPrincipal*>(contexto.barra))
        pessoas::AbreVinculoQorva(*principal, codPessoa);
}

void AbreCurriculo()
{
    if (!UrlCurriculo().isEmpty())
        ui::Opener::instance().openUrl(UrlCurriculo());
}

} // namespace credenciamento
