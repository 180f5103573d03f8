/*
 * Gives the offering pages their shared boxes, column definitions and reading cycle. Carrega
 * stores the selected offering, then reabre binds its key, opens the rows only when the offering
 * exists, and calls aposAbrir, mostraLinha and AtualizaBotoes in that order. A derived page must
 * call montaCabecalho before the first Carrega, which writes to the label created there. criaGrade
 * ties row moves to mostraLinha, so the boxes follow the grid.
 */
#include "ensino/abaturma.h"

#include "frame/releitura.h"
#include "platform/db/dberror.h"
#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ensino {

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

} // namespace

db::Params ParametrosOferecimento(const ChaveOferecimento& chave)
{
    return {{QStringLiteral("Atividade"), chave.Turma.CodAtividadeEnsino},
            {QStringLiteral("Turma"), chave.Turma.CodTurma},
            {QStringLiteral("Seq"), chave.Turma.NrSeqTurma},
            {QStringLiteral("Periodo"), chave.PeriodoLetivoValidade}};
}

QLineEdit* CaixaAba(QWidget* dono, const char* nome, const QString& mascara)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QLatin1String(nome));
    if (!mascara.isEmpty())
        e->setInputMask(mascara);
    return e;
}

QLineEdit* CaixaData(QWidget* dono, const char* nome)
{
    return CaixaAba(dono, nome, QStringLiteral("99/99/9999"));
}

QDate DataDaCaixa(const QLineEdit* caixa)
{
    // The mask keeps its slashes, so an empty box reads "//" and does not parse; neither does
    // 31/02/2024.
    return QDate::fromString(caixa->text(), kFormatoData);
}

void MostraData(QLineEdit* caixa, const QDate& data)
{
    caixa->setText(data.isValid() ? data.toString(kFormatoData) : QString());
}

db::FieldDef ColunaAba(const char* nome, const char* rotulo, int largura, bool visivel)
{
    db::FieldDef f;
    f.name = QLatin1String(nome);
    f.displayLabel = QString::fromUtf8(rotulo);
    f.displayWidth = largura;
    f.visible = visivel;
    return f;
}

bool ConfirmaExclusao()
{
    // Any answer other than Yes counts as a refusal.
    return ui::MessageService::instance().show(
               ui::MessageKind::Question, QStringLiteral("Confirma Exclusão?"),
               QMessageBox::Yes | QMessageBox::No, {}, QMessageBox::No) == QMessageBox::Yes;
}

TAbaOferecimento::TAbaOferecimento(const QSqlDatabase& database, db::QueryDataSet& linhas,
                                   const QString& chave, QWidget* parent)
    : TAbaRegistro(parent), m_db(database), m_linhas(linhas), m_chave(chave)
{
}

QVBoxLayout* TAbaOferecimento::montaCabecalho(const char* nome)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    m_cabecalho = new QLabel(this);
    m_cabecalho->setObjectName(QLatin1String(nome));
    m_cabecalho->setStyleSheet(QStringLiteral("font-weight: bold;"));
    v->addWidget(m_cabecalho);
    return v;
}

ui::DBGrid* TAbaOferecimento::criaGrade(const char* fonte, const char* grade)
{
    // The dataset has one afterScroll handler: a page that assigns its own later replaces this one
    // and must call mostraLinha itself.
    m_linhas.events().afterScroll = [this](db::DataSet&) { mostraLinha(); };
    auto* f = new ui::DataSource(&m_linhas, this);
    f->setObjectName(QLatin1String(fonte));
    f->setAutoEdit(false);
    auto* g = new ui::DBGrid(this);
    g->setObjectName(QLatin1String(grade));
    g->setDataSource(f);
    return g;
}

void TAbaOferecimento::Carrega(const OferecimentoAba& oferecimento)
{
    m_oferecimento = oferecimento;
    m_cabecalho->setText(oferecimento.Cabecalho);
    // Set before reabre so that the hooks it calls already see the browsing state; alteraEstado
    // runs once the rows are in place.
    m_estado = EstadoForm::Navegando;
    reabre();
    alteraEstado(EstadoForm::Navegando);
}

void TAbaOferecimento::reabre()
{
    // Without an offering the rows stay closed after this, so nothing of the previous offering
    // remains.
    m_linhas.close();
    const db::Params chave = ParametrosOferecimento(m_oferecimento.Chave);
    for (auto i = chave.cbegin(); i != chave.cend(); ++i)
        m_linhas.setParam(i.key(), i.value());
    if (m_oferecimento.Existe)
        m_linhas.open();
    aposAbrir();
    mostraLinha();
    AtualizaBotoes();
}

void TAbaOferecimento::reabreNaLinha(const QVariantList& chave)
{
    reabre();
    // The values must come in the order of the fields named in m_chave.
    m_linhas.locate(m_chave, chave);
}

void TAbaOferecimento::Rele()
{
    frame::ReleNaLinha(
        m_linhas, [this] { reabre(); }, m_chave);
}

bool TAbaOferecimento::temLinha() const
{
    // Tested in this order so that a closed dataset simply counts as having no row.
    return m_linhas.isActive() && !m_linhas.isEmpty();
}

void TAbaOferecimento::AtualizaBotoes() const
{
    // The search stays on: it shows the class selection tree.
    mostraBotoes(m_oferecimento.Existe, temLinha(), frame::Botao::Liga);
}

} // namespace ensino
