/*
 * Fills the About box with the product title and version once the generated form is set up, and
 * closes it as accepted from Button1.
 */
#include "frame/formsobre.h"

#include "platform/ui/widgets.h"
#include "platform/util/product.h"
#include "ui_formsobre.h"

#include <QPushButton>
#include <QStyle>

namespace frame {

TFormSobre::TFormSobre(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TFormSobre>())
{
    ui->setupUi(this);
    ui->Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    connect(ui->Button1, &QPushButton::clicked, this, &TFormSobre::Button1Click);

    ui->ProductName->setText(QString::fromUtf8(util::kApplicationTitle));
    ui->Version->setText(QStringLiteral("Versão ") + QLatin1String(util::kVersion));
}

TFormSobre::~TFormSobre()
{
    // Runs before ui is freed and before QDialog deletes its remaining children.
    ui::detachChildren(*this);
}

void TFormSobre::Button1Click()
{
    accept();
}

} // namespace frame
