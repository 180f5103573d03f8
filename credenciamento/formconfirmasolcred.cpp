/*
 * Asks for confirmation with wording, colour and size chosen by a one-letter kind. The constructor
 * wires both buttons to results, and DefineTela fills the labels, so it belongs between
 * construction and showing. The derived dialog changes only the object name.
 */
#include "credenciamento/formconfirmasolcred.h"

#include "platform/ui/widgets.h"
#include "ui_formconfirmasolcred.h"

#include <QPushButton>

namespace credenciamento {

TFormConfirmaSolCred::TFormConfirmaSolCred(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormConfirmaSolCred>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormConfirmaSolCred"));
    ui->BitBtnSim->setDefault(true);
    connect(ui->BitBtnSim, &QPushButton::clicked, this, &QDialog::accept);
    // Rejected is 0 and Accepted is 1, so 2 sets an explicit "Não" apart from Escape or the
    // window's close button, which give Rejected.
    connect(ui->BitBtnNao, &QPushButton::clicked, this, [this] { done(kNao); });
}

TFormConfirmaSolCred::~TFormConfirmaSolCred()
{
    // Runs in the destructor body, while the ui member still exists.
    ui::detachChildren(*this);
}

void TFormConfirmaSolCred::DefineTela(QChar tipoConfirmacao, const QString& parecer)
{
    struct Tela
    {
        char tipo;
        const char* primeiro;
        const char* segundo;
        const char* cor; // empty: unchanged
    };
    static const Tela telas[] = {{'A', "Parecer", "aprovado.", "#008000"},
                                 {'C', "Solicitação", "cancelada.", "#800000"},
                                 {'I', "Parecer", "indeferido.", "#800000"},
                                 {'D', "Parecer em", "diligência.", ""}};
    for (const Tela& t : telas) {
        // A kind outside the table changes nothing. 'D' gives "Parecer em" and "diligência." in
        // bold without a colour, the text panel shown and 465 by 342.
        if (tipoConfirmacao != QLatin1Char(t.tipo))
            continue;
        ui->Label1->setText(QString::fromUtf8(t.primeiro));
        ui->Label2->setText(QString::fromUtf8(t.segundo));
        QString estilo = QStringLiteral("font-weight: bold");
        if (*t.cor)
            estilo += QStringLiteral("; color: ") + QLatin1String(t.cor);
        ui->Label2->setStyleSheet(estilo);
        const bool diligencia = t.tipo == 'D';
        ui->PanelParecer->setVisible(diligencia);
        // A copy: what is typed here is not used.
        ui->MemoParecer->setPlainText(diligencia ? parecer : QString());
        if (diligencia)
            resize(465, 342);
        else
            resize(313, 116);
    }
}

TFormConfirmaSolDescred::TFormConfirmaSolDescred(QWidget* parent) : TFormConfirmaSolCred(parent)
{
    setObjectName(QStringLiteral("FormConfirmaSolDescred"));
}

} // namespace credenciamento
