#pragma once

#include <QDialog>

class QLabel;

namespace frame {

// The About box "Sobre o Sistema...".
class TFormSobre : public QDialog
{
    Q_OBJECT

public:
    explicit TFormSobre(QWidget* parent = nullptr);

public slots:
    void Button1Click();

private:
    QLabel* m_produto;
    QLabel* m_versao;
};

} // namespace frame
