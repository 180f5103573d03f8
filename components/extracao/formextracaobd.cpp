/*
 * Lets the user tick fields, edit titles, pick the kind of file and preview the rows, working on
 * copies of the field list and options taken at construction. The list box shows only visible
 * fields, so m_indices translates its lines into positions in m_campos, and m_atual records whose
 * title is in the edit. Ticks and titles go into m_campos and on to the preview columns through
 * ajustaColunas. The preview grid reads m_query through m_fonte, which must let go of the query
 * before it is closed or destroyed.
 */
#include "components/extracao/formextracaobd.h"

#include "platform/db/datasetmodel.h"
#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_formextracaobd.h"

#include <QHeaderView>

namespace extracao {

TExtracaoBDForm::TExtracaoBDForm(TExtracaoBDDialog& dialogo, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TExtracaoBDForm>()), m_dialogo(dialogo),
      m_campos(dialogo.CamposDeExtracao), m_opcoes(dialogo.Opcoes)
{
    ui->setupUi(this);
    m_fonte = new ui::DataSource(this);
    m_grade = new ui::DBGrid(this);
    m_grade->setObjectName(QStringLiteral("gridVisualizacao"));
    m_grade->setDataSource(m_fonte);
    ui->LayoutVisualizacao->addWidget(m_grade);
    // Only prepared here; the statement does not run until the preview is asked for.
    m_query = std::make_unique<db::QueryDataSet>(dialogo.database(), dialogo.TextoSQL());
    m_query->setFetchMode(db::FetchMode::Lazy);

    ui->cbLinhaTitulo->setChecked(m_opcoes.testFlag(oeLinhaTitulo));
    ui->rgTipoExtracao->setEnabled(m_opcoes.testFlag(oePermitirEscolherTipoExtracao));
    // The order must match the values of TTipoExtracao, which index this array. A value beyond the
    // last kind selects the first button.
    QRadioButton* const tipos[] = {ui->rbDelimitado, ui->rbTabular, ui->rbEspacamentoFixo};
    tipos[dialogo.TipoExtracao <= teEspacamentoFixo ? dialogo.TipoExtracao : 0]->setChecked(true);
    ui->edDelimitador->setText(dialogo.Delimitador);
    preencheLista();
    // Called by hand because the signals are not connected yet, and because setChecked emits
    // nothing when the state does not change.
    tipoMudou();
    linhaTituloMudou(ui->cbLinhaTitulo->isChecked());

    // Connected after the controls are filled, so that the initial values are not taken for user
    // changes.
    connect(ui->lbCamposDeExtracao, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        campoMarcado(ui->lbCamposDeExtracao->row(item), item->checkState() == Qt::Checked);
    });
    connect(ui->lbCamposDeExtracao, &QListWidget::currentRowChanged, this,
            &TExtracaoBDForm::campoSelecionado);
    connect(ui->edTitulo, &QLineEdit::editingFinished, this, &TExtracaoBDForm::guardaTitulo);
    connect(ui->cbLinhaTitulo, &QCheckBox::toggled, this, &TExtracaoBDForm::linhaTituloMudou);
    for (QRadioButton* r : tipos)
        connect(r, &QRadioButton::toggled, this, &TExtracaoBDForm::tipoMudou);
    connect(ui->cbVisualizar, &QCheckBox::toggled, this, &TExtracaoBDForm::Visualiza);
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Done after the connections, so that campoSelecionado runs and loads the first title.
    if (!m_indices.isEmpty())
        ui->lbCamposDeExtracao->setCurrentRow(0);
}

TExtracaoBDForm::~TExtracaoBDForm()
{
    ui::detachChildren(*this);
    // m_query is a member and dies before the base class deletes m_fonte, a child object; without
    // this the source would be left pointing at a destroyed query.
    m_fonte->setDataSet(nullptr);
}

QString TExtracaoBDForm::Delimitador() const
{
    return ui->edDelimitador->text();
}

TTipoExtracao TExtracaoBDForm::TipoExtracao() const
{
    if (ui->rbTabular->isChecked())
        return teTabular;
    if (ui->rbEspacamentoFixo->isChecked())
        return teEspacamentoFixo;
    return teDelimitado;
}

void TExtracaoBDForm::preencheLista()
{
    // Filling the list would otherwise emit itemChanged for each flag and check state set.
    QSignalBlocker bloqueio(ui->lbCamposDeExtracao);
    ui->lbCamposDeExtracao->clear();
    m_indices.clear();
    for (qsizetype i = 0; i < m_campos.size(); ++i) {
        const TCampoDeExtracao& c = m_campos[i];
        if (!c.Visible())
            continue;
        auto* item = new QListWidgetItem(c.Caption, ui->lbCamposDeExtracao);
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
        // A disabled field is still listed with its check mark, but the user cannot select or tick
        // it.
        if (c.Enabled())
            flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
        item->setCheckState(c.Active() ? Qt::Checked : Qt::Unchecked);
        m_indices.append(i);
    }
}

void TExtracaoBDForm::campoMarcado(int linha, bool marcado)
{
    if (linha < 0 || linha >= m_indices.size())
        return;
    m_campos[m_indices[linha]].setActive(marcado);
    ajustaColunas();
}

void TExtracaoBDForm::campoSelecionado(int linha)
{
    // Must come before m_atual moves, or the typed title would be stored in the newly selected
    // field.
    guardaTitulo();
    m_atual = linha >= 0 && linha < m_indices.size() ? m_indices[linha] : -1;
    QSignalBlocker bloqueio(ui->edTitulo);
    ui->edTitulo->setText(m_atual >= 0 ? m_campos[m_atual].Title : QString());
    atualizaTitulo();
}

void TExtracaoBDForm::guardaTitulo()
{
    if (m_atual < 0 || !ui->edTitulo->isEnabled())
        return;
    // Unchanged text returns early, which spares the preview a column reset each time the edit
    // loses focus.
    if (m_campos[m_atual].Title == ui->edTitulo->text())
        return;
    m_campos[m_atual].Title = ui->edTitulo->text();
    ajustaColunas();
}

void TExtracaoBDForm::atualizaTitulo()
{
    // The test on m_atual comes first because -1, no field selected, must not be used as an index.
    const bool campoHabilitado = m_atual >= 0 && m_campos[m_atual].Enabled();
    ui->edTitulo->setEnabled(campoHabilitado && ui->cbLinhaTitulo->isChecked() &&
                             m_opcoes.testFlag(oePermitirEditarTitulo));
}

void TExtracaoBDForm::linhaTituloMudou(bool marcada)
{
    m_opcoes.setFlag(oeLinhaTitulo, marcada);
    // The preview shows column headings only when the file would have a title line.
    m_grade->horizontalHeader()->setVisible(marcada);
    atualizaTitulo();
}

void TExtracaoBDForm::tipoMudou()
{
    ui->edDelimitador->setEnabled(TipoExtracao() == teDelimitado);
}

void TExtracaoBDForm::Visualiza(bool mostra)
{
    // A call from code first brings the check box into line; its toggled signal calls this method
    // again with both values equal, and that inner call does the work.
    if (ui->cbVisualizar->isChecked() != mostra) {
        ui->cbVisualizar->setChecked(mostra); // comes back here through the signal
        return;
    }
    // Detached in every case, so the grid is not attached while the query closes, opens or changes
    // its columns.
    m_fonte->setDataSet(nullptr);
    if (!mostra) {
        m_query->close();
        return;
    }
    const bool aberta = ui::reportErrors([this] {
        if (!m_query->isActive())
            m_query->open();
    });
    if (!aberta) {
        // Without the blocker, clearing the box after a failed open would call this method again.
        QSignalBlocker bloqueio(ui->cbVisualizar);
        ui->cbVisualizar->setChecked(false);
        return;
    }
    // Applied before the query is attached, so the grid starts with the right columns and
    // headings.
    ajustaColunas();
    m_fonte->setDataSet(m_query.get());
}

// One preview column per active field, headed by its title.
void TExtracaoBDForm::ajustaColunas()
{
    // Ticks and titles changed while the preview is closed are already in m_campos; Visualiza
    // applies them when it opens the query.
    if (!m_query->isActive())
        return;
    for (int i = 0; i < m_query->fieldCount(); ++i) {
        const db::Field f = m_query->field(i);
        const qsizetype c = IndiceDoCampo(m_campos, f.name());
        // A column with no entry in the field list gives -1 and is hidden.
        f.setVisible(c >= 0 && m_campos[c].Active());
        if (c >= 0)
            f.setDisplayLabel(m_campos[c].Title);
    }
    if (m_grade->dataSetModel())
        m_grade->dataSetModel()->resetColumns();
}

void TExtracaoBDForm::done(int resultado)
{
    // Only accepting a delimited file needs the check. Returning without calling QDialog::done
    // keeps the window open for a correction.
    if (resultado == QDialog::Accepted && TipoExtracao() == teDelimitado) {
        const QString problema = ProblemaDoDelimitador(Delimitador());
        if (!problema.isEmpty()) {
            ui::MessageService::instance().error(problema);
            ui->edDelimitador->setFocus();
            return;
        }
    }
    // Picks up a title still being typed, for which editingFinished may not have fired.
    if (resultado == QDialog::Accepted)
        guardaTitulo();
    m_fonte->setDataSet(nullptr);
    if (m_query->isActive())
        m_query->close();
    QDialog::done(resultado);
}

} // namespace extracao
