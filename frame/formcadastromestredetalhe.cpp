/*
 * Runs a window of one master dataset and its details, where a new master and its details are
 * entered as one unit. Inclusao on the master turns m_incluindoMestre on; while it is on,
 * inserting, saving, cancelling and deleting in a detail touch only the cache. With the flag off,
 * these actions go to TFormAncestral, except that deleting the master has its own path. Saving or
 * cancelling the master turns the flag off.
 */
#include "frame/formcadastromestredetalhe.h"

#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/messages.h"
#include "ui_formcadastromestredetalhe.h"

#include <QMessageBox>
#include <QTabWidget>

namespace frame {

TFormCadastroMestreDetalhe::TFormCadastroMestreDetalhe(const Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormCadastroMestreDetalhe>())
{
    ui->setupUi(this);
}

TFormCadastroMestreDetalhe::~TFormCadastroMestreDetalhe() = default;

QTabWidget* TFormCadastroMestreDetalhe::APageControl() const
{
    return ui->APageControl;
}

// Moves the pages of abas into this window's own tab widget, in their order. removeTab does not
// delete a page, so the two original sheets stay alive and are hidden; abas itself is left empty.
// Index 0 is taken each time because the remaining tabs shift down.
void TFormCadastroMestreDetalhe::AdotaAbas(QTabWidget* abas)
{
    QTabWidget* proprias = APageControl();
    proprias->setObjectName(QStringLiteral("PageControl"));
    while (proprias->count() > 0)
        proprias->removeTab(0);
    TabSheetMestre()->hide();
    TabSheetDet()->hide();
    while (abas->count() > 0) {
        const QString titulo = abas->tabText(0);
        QWidget* pagina = abas->widget(0);
        abas->removeTab(0);
        proprias->addTab(pagina, titulo);
    }
}

QWidget* TFormCadastroMestreDetalhe::TabSheetMestre() const
{
    return ui->TabSheetMestre;
}

QWidget* TFormCadastroMestreDetalhe::TabSheetDet() const
{
    return ui->TabSheetDet;
}

// Inserting in the master starts the mode. The first insert in a detail then posts the master; a
// second one finds the master out of Insert and posts nothing more.
void TFormCadastroMestreDetalhe::Inclusao()
{
    db::DataSet* ativo = DataSetAtivo();
    if (ativo && ativo == DataSetMestre)
        m_incluindoMestre = true;
    else if (m_incluindoMestre && DataSetMestre &&
             DataSetMestre->state() == db::DataSetState::Insert)
        DataSetMestre->post(); // the new master goes into the cache first
    TFormAncestral::Inclusao();
}

void TFormCadastroMestreDetalhe::Salvamento()
{
    db::DataSet* ativo = DataSetAtivo();
    if (m_incluindoMestre && ativo == DataSetMestre) {
        SalvarInclusaoMestre();
        m_incluindoMestre = false;
    } else if (m_incluindoMestre && ativo) {
        // A detail of a new master stays in the cache.
        ConfirmaEdicaoCorrente();
        ativo->post();
        AlteraEstadoForm(EstadoForm::Navegando);
    } else {
        TFormAncestral::Salvamento();
    }
}

void TFormCadastroMestreDetalhe::SalvarInclusaoMestre()
{
    m_incluindoMestre = false;
    AlteraEstadoForm(EstadoForm::Navegando);
}

void TFormCadastroMestreDetalhe::Cancelamento()
{
    db::DataSet* ativo = DataSetAtivo();
    if (m_incluindoMestre && ativo == DataSetMestre) {
        CancelarInclusaoMestre();
        m_incluindoMestre = false;
    } else if (m_incluindoMestre && ativo) {
        // Only the detail's open edit is dropped: the master's insertion goes on, with the details
        // already posted.
        ativo->cancel();
        AlteraEstadoForm(EstadoForm::Navegando);
    } else {
        TFormAncestral::Cancelamento();
    }
}

// Lists the datasets below the master, deepest first, by walking the masterSource links level by
// level. With A and B under the master and C under A, the levels are {A, B} and {C}, and the
// result is C, B, A. DataSetMestre must not be null: a null one would match every dataset that has
// no master. Only datasets reached by a DataSource of this window are found, each once even if
// several sources share it.
QList<db::DataSet*> TFormCadastroMestreDetalhe::detalhesDoMestre() const
{
    QList<db::DataSet*> todos;
    for (ui::DataSource* fonte : findChildren<ui::DataSource*>())
        if (fonte->dataSet() && !todos.contains(fonte->dataSet()))
            todos << fonte->dataSet();
    QList<db::DataSet*> detalhes;
    QList<db::DataSet*> nivel{DataSetMestre};
    while (!nivel.isEmpty()) {
        QList<db::DataSet*> proximo;
        for (db::DataSet* ds : todos)
            if (nivel.contains(ds->masterSource()) && !detalhes.contains(ds))
                proximo << ds;
        for (db::DataSet* ds : proximo)
            detalhes.prepend(ds);
        nivel = proximo;
    }
    return detalhes;
}

void TFormCadastroMestreDetalhe::CancelarInclusaoMestre()
{
    if (DataSetMestre) {
        // The details entered with the new master go with it: kept in the
        // cache, they would block every later close of their dataset.
        for (db::DataSet* detalhe : detalhesDoMestre()) {
            // cancel ends an edit still open; cancelUpdates then drops the rows already posted to
            // the cache.
            detalhe->cancel();
            detalhe->cancelUpdates();
        }
        DataSetMestre->cancel();
        DataSetMestre->cancelUpdates();
    }
    m_incluindoMestre = false;
    AlteraEstadoForm(EstadoForm::Navegando);
}

void TFormCadastroMestreDetalhe::Exclusao()
{
    db::DataSet* ativo = DataSetAtivo();
    if (ativo && ativo == DataSetMestre) {
        ExclusaoMestre();
    } else if (!m_incluindoMestre) {
        TFormAncestral::Exclusao();
    } else if (ativo && !ativo->isEmpty() && !emEdicao(ativo)) {
        // During a master insertion the detail row leaves the cache only.
        if (ui::MessageService::instance().question(QStringLiteral("Confirma Exclusão?"),
                                                    QStringLiteral("Confirmação!")))
            ativo->deleteRecord();
    }
}

// Empties the dataset row by row. The loop tests for emptiness and not for the end, since each
// deletion shortens the set.
void TFormCadastroMestreDetalhe::Cascata(db::DataSet* dataSet)
{
    if (!dataSet)
        return;
    dataSet->first();
    while (!dataSet->isEmpty())
        dataSet->deleteRecord();
}

// Returns true when the window may close. Yes calls resolve with true, No with false; Cancel calls
// nothing and returns false. While a master is being inserted only mestre is resolved, and
// pendentes is not looked at.
bool TFormCadastroMestreDetalhe::ResolvePendentesAoFechar(
    db::DataSet& mestre, const QString& inclusao, const QList<db::DataSet*>& pendentes,
    const std::function<void(db::DataSet&, bool)>& resolve)
{
    const auto pergunta = [](const QString& texto) {
        return ui::msg().show(ui::MessageKind::Question, texto,
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                              QStringLiteral("Atenção!"), QMessageBox::Yes);
    };
    bool salvou = true;
    const auto resolveUm = [&](db::DataSet& ds, bool salva) {
        ui::reportErrors([&] {
            try {
                resolve(ds, salva);
            } catch (...) {
                // Noted before the rethrow, which hands the error to reportErrors to be shown.
                salvou = false;
                throw;
            }
        });
    };
    if (IncluindoMestre()) {
        const auto resposta = pergunta(inclusao);
        if (resposta == QMessageBox::Cancel)
            return false;
        resolveUm(mestre, resposta == QMessageBox::Yes);
        return salvou;
    }
    if (pendentes.isEmpty())
        return true;
    const auto resposta =
        pergunta(QStringLiteral("Existem informações não salvas. Deseja salvá-las?"));
    if (resposta == QMessageBox::Cancel)
        return false;
    // The first failure stops the rest: if the second of three fails, the first stays resolved,
    // the third is not tried and the result is false.
    for (db::DataSet* ds : pendentes)
        if (salvou)
            resolveUm(*ds, resposta == QMessageBox::Yes);
    return salvou;
}

} // namespace frame
