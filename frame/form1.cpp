/*
 * Runs the SQL typed in Memo1 and lets the user look at, save or extract what came back. Query1 is
 * the shared state: Button1Click fills it, the grid shows it through DataSource1, and the text,
 * picture and extraction steps refuse to work until it is open. Saving a picture depends instead
 * on what Button4Click last put in Image1.
 */
#include "frame/form1.h"

#include "components/extracao/extracaobd.h"
#include "frame/dados.h"
#include "frame/sessao.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/paths.h"
#include "ui_form1.h"

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

namespace frame {

namespace {
using ui::msg;
} // namespace

TForm1::TForm1(const Contexto& contexto, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()), Query1(contexto.db)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("Form1"));
    setAttribute(Qt::WA_DeleteOnClose);
    DataSource1 = new ui::DataSource(&Query1, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setAutoEdit(false);
    ui->DBGrid1->setDataSource(DataSource1);

    const std::pair<QPushButton*, void (TForm1::*)()> botoes[] = {
        {ui->Button1, &TForm1::Button1Click}, {ui->Button2, &TForm1::Button2Click},
        {ui->Button3, &TForm1::Button3Click}, {ui->Button4, &TForm1::Button4Click},
        {ui->Button5, &TForm1::Button5Click}, {ui->Button6, &TForm1::Button6Click},
    };
    // The table of buttons ends with the constructor, so each closure keeps its own copy of passo.
    // reportErrors stands around the call so that an exception, such as one from a refused
    // statement, does not escape through Qt's signal delivery.
    for (const auto& [botao, passo] : botoes)
        connect(botao, &QPushButton::clicked, this,
                [this, passo = passo] { ui::reportErrors([this, passo] { (this->*passo)(); }); });
}

TForm1::~TForm1()
{
    // Query1 is a member and is destroyed before the QWidget base deletes the child widgets and
    // DataSource1, which point to it. The children are therefore detached here, while it still
    // exists.
    ui::detachChildren(*this);
}

void TForm1::Button1Click()
{
    // Closed first, so that a statement that fails does not leave the rows of the previous one on
    // show as if they were its result.
    Query1.close();
    Query1.setSql(ui->Memo1->toPlainText());
    Query1.open();
}

void TForm1::Button2Click()
{
    // Meant for statements without rows. Query1 is not read again, so the grid shows the change
    // only after another Button1Click.
    db::exec(Query1.database(), ui->Memo1->toPlainText());
}

QString TForm1::colunaEscolhida()
{
    const QString coluna = ui->Edit1->text().trimmed();
    if (Query1.isActive() && Query1.hasField(coluna))
        return coluna;
    msg().error(QStringLiteral("O resultado não tem a coluna \"%1\".").arg(coluna));
    return {};
}

void TForm1::Button3Click()
{
    const QString coluna = colunaEscolhida();
    if (coluna.isEmpty())
        return;
    // Binds the memo to the column, whereas Button4Click copies the picture once and has to be
    // pressed again for another row.
    ui->DBMemo1->setDataSource(DataSource1);
    ui->DBMemo1->setDataField(coluna);
}

void TForm1::Button4Click()
{
    const QString coluna = colunaEscolhida();
    if (coluna.isEmpty())
        return;
    QImage imagem;
    if (!TDados::CarregaFoto(Query1.field(coluna).value().toByteArray(), &imagem)) {
        msg().error(
            QStringLiteral("A coluna \"%1\" não contém uma imagem reconhecida.").arg(coluna));
        return;
    }
    // Reached only with a picture that was recognised; on an error the one shown before stays.
    ui->Image1->setPixmap(QPixmap::fromImage(imagem));
}

void TForm1::Button5Click()
{
    const QString arquivo = ui::FileDialogProvider::instance().saveFileName(
        QStringLiteral("Salvar Imagem"), {}, QStringLiteral("Imagens (*.bmp *.jpg *.png)"));
    if (arquivo.isEmpty())
        return;
    const QPixmap imagem = ui->Image1->pixmap();
    // No format is passed, so Qt picks it from the suffix of the file name; a name without a known
    // image suffix fails and gets this message.
    if (imagem.isNull() || !imagem.save(arquivo))
        msg().error(QStringLiteral("A imagem não pôde ser gravada em\n%1").arg(arquivo));
}

void TForm1::Button6Click()
{
    if (!Query1.isActive() || Query1.isEmpty()) {
        msg().information(QStringLiteral("Não há dados para extração de Arquivo!"));
        return;
    }
    QString arquivo = ui::FileDialogProvider::instance().saveFileName(
        QStringLiteral("Extrair"), {}, QStringLiteral("Texto (*.txt)"));
    if (arquivo.isEmpty())
        return;
    // Done before the test for an existing file, so that the question is about the file really
    // written: "dados" is tested as "dados.txt".
    if (QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QStringLiteral(".txt");
    if (QFileInfo::exists(arquivo) &&
        !msg().question(QStringLiteral("Você selecionou um arquivo já existente. Tem certeza de "
                                       "que deseja sobrescrevê-lo?"),
                        QStringLiteral("Confirmação")))
        return;
    QByteArray texto;
    const int linhas = Query1.recordCount();
    for (int r = 0; r < linhas; ++r) {
        // Every field is followed by a semicolon, the last one too, so three columns give three
        // semicolons a line. No line of column names is written.
        QString linha;
        for (int c = 0; c < Query1.fieldCount(); ++c)
            linha += extracao::ValorEntreAspas(Query1.textAt(r, c)) + QLatin1Char(';');
        texto += linha.toUtf8() + '\n';
    }
    // The text is complete in memory before the file is touched, so an error while reading the
    // rows leaves an existing file as it was.
    if (!util::writeFileAtomically(arquivo, texto)) {
        msg().error(QStringLiteral(
            "Erro. O Arquivo não pode ser adequadamente criado. Por favor, verifique."));
        return;
    }
    msg().information(QStringLiteral("O Arquivo foi criado com sucesso."));
}

} // namespace frame
