/*
 * Asks for a researcher's name and institution and is accepted only when both are filled in. The
 * name follows its field at each change, while the institution's name and code come together from
 * the search dialog.
 */
#include "bolsas/formincluipesquisadorexterno.h"

#include "frame/dadoslocaliza.h"
#include "platform/db/dataset.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_formincluipesquisadorexterno.h"

namespace bolsas {

TFormIncluiPesquisadorExterno::TFormIncluiPesquisadorExterno(frame::TDadosLocaliza& localiza,
                                                             QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormIncluiPesquisadorExterno>()),
      m_localiza(localiza)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormIncluiPesquisadorExterno"));
    // Names are kept in capitals.
    connect(ui->EditNome, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // Text already in capitals needs no replacing, so the cursor isn't touched.
        if (texto == texto.toUpper())
            return;
        // setText sends the cursor to the end. With an "a" typed between the letters of "JO" it
        // must go back to 2, not 3, or the next letter would land in the wrong place.
        const int cursor = ui->EditNome->cursorPosition();
        ui->EditNome->setText(texto.toUpper());
        ui->EditNome->setCursorPosition(cursor);
    });
    // The field's own text: the small letters' change is reported after the
    // capitals replaced them.
    connect(ui->EditNome, &QLineEdit::textChanged, this, [this] { m_nome = ui->EditNome->text(); });
    ui::onClick(ui->BotaoInstituicao, this, &TFormIncluiPesquisadorExterno::BotaoInstituicaoClick);
    ui::onClick(ui->BitBtnOk, this, &TFormIncluiPesquisadorExterno::BitBtnOkClick);
    connect(ui->BitBtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TFormIncluiPesquisadorExterno::~TFormIncluiPesquisadorExterno()
{
    ui::detachChildren(*this);
}

void TFormIncluiPesquisadorExterno::BotaoInstituicaoClick()
{
    m_localiza.LocalizaOrgaoExterno.Escolhe([this](db::DataSet& escolha) {
        m_nomeOrgao = escolha.field(QStringLiteral("NomeOrgao")).asString();
        m_codOrgao = escolha.field(QStringLiteral("CodOrgao")).asInteger();
        ui->EditInstituicao->setText(m_nomeOrgao);
    });
}

void TFormIncluiPesquisadorExterno::BitBtnOkClick()
{
    // Blanks alone count as empty. A refusal leaves the dialog open, with the focus where the
    // missing value is entered.
    if (ui->EditNome->text().trimmed().isEmpty()) {
        ui::msg().plain(QStringLiteral("É necessário preencher campo Nome do Participante."));
        ui->EditNome->setFocus();
        return;
    }
    if (ui->EditInstituicao->text().trimmed().isEmpty()) {
        ui::msg().plain(QStringLiteral("É necessário preencher campo Instituição."));
        ui->BotaoInstituicao->setFocus();
        return;
    }
    accept();
}

} // namespace bolsas
