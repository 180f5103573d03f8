#pragma once

#include <QChar>
#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class TFormConfirmaSolCred;
}

namespace credenciamento {

// The question before the Chamber's verdict is saved: "Parecer aprovado.",
// "Solicitação cancelada.", "Parecer indeferido." or "Parecer em diligência."
// with a copy of the diligence text. Only "Não" (kNao) refuses: closing the
// dialog in any other way confirms.
class TFormConfirmaSolCred : public QDialog
{
    Q_OBJECT

public:
    explicit TFormConfirmaSolCred(QWidget* parent = nullptr);
    ~TFormConfirmaSolCred() override;

    // Lays the dialog out for the kind: 'A' approved, 'C' cancelled,
    // 'I' refused, 'D' in diligence (shows the text).
    void DefineTela(QChar tipoConfirmacao, const QString& parecer = {});

    // The result of "Não"; "Sim" ends with Accepted.
    static constexpr int kNao = 2;

protected:
    std::unique_ptr<Ui::TFormConfirmaSolCred> ui;
};

// The same question before the verdict on a decredentialing.
class TFormConfirmaSolDescred : public TFormConfirmaSolCred
{
    Q_OBJECT

public:
    explicit TFormConfirmaSolDescred(QWidget* parent = nullptr);
};

} // namespace credenciamento
