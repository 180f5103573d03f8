/*
 * Edits one examiner's row in a modal form, working on a dataset row that the caller has already
 * put in edit or insert state. The row's values are copied into the widgets, a search may replace
 * the examiner, and the row itself is touched again only at confirmation, after the grade and
 * approval are checked against each other. Confirming fills the fields but leaves posting to the
 * caller; closing in another way cancels the pending edit.
 */
#include "alunos/formexaminador.h"

#include "alunos/pesquisaexaminador.h"
#include "platform/db/dataset.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_formexaminador.h"

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

namespace alunos {

TFormExaminador::TFormExaminador(const QSqlDatabase& base, QWidget* parent)
    : QDialog(parent), m_db(base), ui(std::make_unique<Ui::TFormExaminador>())
{
    setObjectName(QStringLiteral("FormExaminador"));
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Examinador"));
    // The empty first entry means no grade, and CarregaExaminador falls back on it at index 0.
    ui->ComboConceito->addItems({QString(), QStringLiteral("A"), QStringLiteral("B"),
                                 QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("FF")});
    // "Sim" and "Não" exclude each other, and neither may be checked.
    connect(ui->CheckSim, &QCheckBox::toggled, this, [this](bool marcado) {
        // Only checking a box acts on the other one. The unchecking it causes arrives here as
        // false and stops, so the two handlers don't chase each other.
        if (marcado)
            ui->CheckNao->setChecked(false);
    });
    connect(ui->CheckNao, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado)
            ui->CheckSim->setChecked(false);
    });
    connect(ui->BotaoExaminador, &QToolButton::clicked, this,
            ui::reporting([this] { EscolheExaminador(); }));
    connect(ui->BotaoConfirma, &QPushButton::clicked, this, ui::reporting([this] { Confirma(); }));
    connect(ui->BotaoCancela, &QPushButton::clicked, this, &QDialog::reject);
}

TFormExaminador::~TFormExaminador()
{
    ui::detachChildren(*this);
}

void TFormExaminador::CarregaExaminador(db::DataSet& examinador)
{
    // Only the address is kept, so the dataset must outlive the dialog: Confirma and done() both
    // use it.
    m_examinador = &examinador;
    m_escolheu = false;
    // An earlier pick is forgotten, so confirming without a new one leaves the row's examiner
    // codes as they are.
    m_codQorva = m_codExterno = m_nrSeqColaborador = QVariant();
    ui->EditExaminador->setText(examinador.field(QStringLiteral("NomeExaminador")).asString());
    // findText gives -1 for a grade that isn't in the list, and qMax turns that into 0, the empty
    // entry; "C" gives 3.
    ui->ComboConceito->setCurrentIndex(qMax(
        0, ui->ComboConceito->findText(examinador.field(QStringLiteral("Conceito")).asString())));
    const QString aprovado = examinador.field(QStringLiteral("IndicadorAprovado")).asString();
    ui->CheckSim->setChecked(aprovado == QLatin1String("S"));
    ui->CheckNao->setChecked(aprovado == QLatin1String("N"));
}

void TFormExaminador::EscolheExaminador()
{
    if (!m_examinador || (m_examinador->state() != db::DataSetState::Edit &&
                          m_examinador->state() != db::DataSetState::Insert))
        return;
    m_escolheu = false;
    PesquisaExaminador(m_db, this, [this](const ExaminadorEscolhido& e) {
        ui->EditExaminador->setText(e.nome);
        m_escolheu = true;
        // An outside examiner fills m_codExterno and any other fills m_codQorva; the one left
        // invalid is skipped by Confirma.
        m_codQorva = e.externo ? QVariant() : QVariant(e.codigo);
        m_codExterno = e.externo ? QVariant(e.codigo) : QVariant();
        m_nrSeqColaborador = e.nrSeqColaborador;
    });
}

void TFormExaminador::Confirma()
{
    if (ui->EditExaminador->text().trimmed().isEmpty()) {
        ui::msg().warning(QStringLiteral("Escolha um Examinador!"));
        return;
    }
    const QString conceito = ui->ComboConceito->currentText();
    const bool aprova = conceito == QLatin1String("A") || conceito == QLatin1String("B") ||
                        conceito == QLatin1String("C");
    const bool reprova = conceito == QLatin1String("D") || conceito == QLatin1String("FF");
    // Without a grade, or with neither box checked, there is nothing to contradict. "B" with "Não"
    // is refused, "FF" with "Não" passes.
    if (!conceito.isEmpty() &&
        ((ui->CheckSim->isChecked() && !aprova) || (ui->CheckNao->isChecked() && !reprova))) {
        ui::msg().warning(QStringLiteral("Conceito não confere com Aprovação!"));
        return;
    }
    db::DataSet& q = *m_examinador;
    q.field(QStringLiteral("NomeExaminador")).setValue(ui->EditExaminador->text());
    if (m_escolheu) {
        if (m_codQorva.isValid())
            q.field(QStringLiteral("CodPessoaExaminadorQorva")).setValue(m_codQorva);
        if (m_codExterno.isValid())
            q.field(QStringLiteral("CodExaminadorExterno")).setValue(m_codExterno);
        if (m_nrSeqColaborador.isValid())
            q.field(QStringLiteral("NrSeqColaborador")).setValue(m_nrSeqColaborador);
    }
    if (ui->CheckSim->isChecked() || ui->CheckNao->isChecked())
        q.field(QStringLiteral("IndicadorAprovado"))
            .setValue(ui->CheckSim->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    if (conceito.isEmpty())
        q.field(QStringLiteral("Conceito")).clear();
    else
        q.field(QStringLiteral("Conceito")).setValue(conceito);
    // Set before accept(), which ends in done(): there an unconfirmed close would cancel the
    // values just written.
    m_confirmou = true;
    accept();
}

void TFormExaminador::done(int resultado)
{
    if (!m_confirmou && m_examinador &&
        (m_examinador->state() == db::DataSetState::Edit ||
         m_examinador->state() == db::DataSetState::Insert))
        m_examinador->cancel();
    QDialog::done(resultado);
}

} // namespace alunos
