#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFormSobre;
}

namespace frame {

// The About box "Sobre o Sistema...".
class TFormSobre : public QDialog
{
    Q_OBJECT

public:
    explicit TFormSobre(QWidget* parent = nullptr);
    ~TFormSobre() override;

public slots:
    void Button1Click();

private:
    std::unique_ptr<Ui::TFormSobre> ui;
};

} // namespace frame
