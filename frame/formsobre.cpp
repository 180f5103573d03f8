#include "frame/formsobre.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "frame/sessao.h"

namespace frame {

TFormSobre::TFormSobre(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSobre"));
    setWindowTitle(QStringLiteral("Sobre o Sistema..."));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    image->setAlignment(Qt::AlignCenter);
    layout->addWidget(image);
    m_produto = new QLabel(this);
    m_produto->setObjectName(QStringLiteral("ProductName"));
    m_produto->setAlignment(Qt::AlignCenter);
    m_produto->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    layout->addWidget(m_produto);
    m_versao = new QLabel(this);
    m_versao->setObjectName(QStringLiteral("Version"));
    m_versao->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_versao);
    auto* creditos = new QLabel(QStringLiteral("Pró-Reitoria de Pós-Graduação\nUniversidade Qorva"), this);
    creditos->setObjectName(QStringLiteral("Comments"));
    creditos->setAlignment(Qt::AlignCenter);
    layout->addWidget(creditos);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    layout->addWidget(ok, 0, Qt::AlignCenter);
    connect(ok, &QPushButton::clicked, this, &TFormSobre::Button1Click);

    // FormCreate
    m_produto->setText(QLatin1String(kTituloAplicacao));
    m_versao->setText(QStringLiteral("Versão ") + QLatin1String(kVersao));
}

void TFormSobre::Button1Click()
{
    accept();
}

} // namespace frame
