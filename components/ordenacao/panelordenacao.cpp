/*
 * Keeps the sort fields in m_campos and draws them in a three-column grid that is rebuilt from
 * that list after each change. Edits by the user and by the caller take the same path: the list is
 * altered, OnChange is emitted and Mostra redraws. The grid is asked for nothing but its current
 * row, which tells Move what to shift. The ORDER BY texts are computed from m_campos on demand, so
 * they are already up to date inside an OnChange handler.
 */
#include "components/ordenacao/panelordenacao.h"

#include "platform/ui/widgets.h"
#include "platform/util/validationerror.h"
#include "ui_framepanelordenacao.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <stdexcept>

namespace components {

namespace {

constexpr int kColunaOrdem = 0;
constexpr int kColunaTipo = 1;
constexpr int kColunaNome = 2;

QString TextoDoCampo(const TCampoOrdenacao& campo, TTextoOrdenacao texto)
{
    switch (texto) {
    case TTextoOrdenacao::OrdemCampoNoSELECT:
        return campo.OrdemCampoNoSELECT();
    case TTextoOrdenacao::NomeCampo:
        return campo.NomeCampo();
    case TTextoOrdenacao::NomeCompletoCampo:
        break;
    }
    return campo.NomeCompletoCampo();
}

} // namespace

TPanelOrdenacao::TPanelOrdenacao(QWidget* parent)
    : QFrame(parent), ui(std::make_unique<Ui::TfrmPanelOrdenacao>())
{
    setFrameShape(QFrame::NoFrame);
    auto* frame = new QWidget(this);
    ui->setupUi(frame);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    QHeaderView* colunas = ui->GridClassificacao->horizontalHeader();
    colunas->setMinimumSectionSize(16);
    colunas->resizeSection(kColunaOrdem, 28);
    colunas->resizeSection(kColunaTipo, 16);
    colunas->setSectionResizeMode(QHeaderView::Fixed);
    colunas->setStretchLastSection(true);
    ui->GridClassificacao->setIconSize(QSize(12, 12));
    // The arrows move in the list; Tab goes on to the next control.
    ui->GridClassificacao->setTabKeyNavigation(false);

    connect(ui->GridClassificacao, &QTableWidget::cellClicked, this, &TPanelOrdenacao::CliqueGrid);
    connect(ui->GridClassificacao, &QTableWidget::itemSelectionChanged, this,
            &TPanelOrdenacao::AtualizaBotoes);
    connect(ui->GridClassificacao, &QTableWidget::cellEntered, this, [this](int, int coluna) {
        ui->GridClassificacao->viewport()->setCursor(coluna == kColunaTipo ? Qt::PointingHandCursor
                                                                           : Qt::ArrowCursor);
    });
    connect(ui->BTCima, &QToolButton::clicked, this, [this] { Move(-1); });
    connect(ui->BTBaixo, &QToolButton::clicked, this, [this] { Move(1); });
    Mostra();
}

TPanelOrdenacao::~TPanelOrdenacao()
{
    // The destructor body runs before the members are destroyed, so the form object still exists
    // here. The member ui does not hide the namespace, because the lookup of a name before ::
    // ignores variables.
    ui::detachChildren(*this);
}

void TPanelOrdenacao::setCampos(const QList<TCampoOrdenacao>& campos)
{
    m_campos = campos;
    // Listeners run between the change and the redraw: Campos() already returns the new list while
    // the grid still shows the old rows.
    emit OnChange(-1);
    Mostra();
}

void TPanelOrdenacao::AdicionaCampo(const TCampoOrdenacao& campo)
{
    m_campos.append(campo);
    emit OnChange(-1);
    Mostra();
}

void TPanelOrdenacao::setTipoOrdenacao(int indice, TTipoOrdenacao tipo)
{
    if (indice < 0 || indice >= m_campos.size())
        throw std::out_of_range("TPanelOrdenacao::setTipoOrdenacao");
    m_campos[indice].setTipoOrdenacao(tipo);
    emit OnChange(indice);
    Mostra();
}

// Copies each text character by character, counting open parentheses in nivel. A comma at level 0
// ends a part, so the direction goes in before it; a comma inside a call is copied as it is. For a
// descending field, "Ano, COALESCE(A,B)" becomes "Ano DESC, COALESCE(A,B) DESC": the first comma
// is met at level 0, the second at level 1, and the last part gets its direction after the loop.
QStringList TPanelOrdenacao::ItensOrderBy(TTextoOrdenacao texto) const
{
    QStringList itens;
    for (const TCampoOrdenacao& campo : m_campos) {
        const QString direcao = campo.TipoOrdenacao() == TTipoOrdenacao::toDescendente
                                    ? QStringLiteral(" DESC")
                                    : QStringLiteral(" ASC");
        QString item;
        int nivel = 0;
        for (const QChar c : TextoDoCampo(campo, texto)) {
            if (c == u'(')
                ++nivel;
            else if (c == u')')
                --nivel;
            else if (c == u',' && nivel == 0)
                item += direcao;
            item += c;
        }
        if (nivel == 0)
            item += direcao;
        itens << item;
    }
    return itens;
}

QString TPanelOrdenacao::MontaOrderBy(TTextoOrdenacao texto) const
{
    return ItensOrderBy(texto).join(u',');
}

void TPanelOrdenacao::setListaClassificacao(const QStringList& lista)
{
    // Entries are gathered in a local list, so an invalid one throws before m_campos, the grid or
    // the listeners are touched.
    QList<TCampoOrdenacao> campos;
    for (const QString& entrada : lista) {
        // "1Nome;P.Nome;Nome" gives the direction 1 and the parts Nome, P.Nome and Nome. An empty
        // entry is refused by the count: splitting an empty text yields one part, not three. at(0)
        // still needs its own guard, as it may not be called on an empty string.
        const QStringList partes = entrada.mid(1).split(u';');
        const QChar direcao = entrada.isEmpty() ? QChar() : entrada.at(0);
        if (partes.size() != 3 || (direcao != u'0' && direcao != u'1'))
            throw util::ValidationError(QStringLiteral("Item de classificação inválido: ") +
                                        entrada);
        TCampoOrdenacao campo(partes.at(0), partes.at(2),
                              direcao == u'1' ? TTipoOrdenacao::toDescendente
                                              : TTipoOrdenacao::toAscendente);
        // Set after construction, so that the column named in the entry replaces a complete name
        // filled in from the field name.
        campo.setNomeCompletoCampo(partes.at(1));
        campos.append(campo);
    }
    setCampos(campos);
}

QStringList TPanelOrdenacao::ListaClassificacao() const
{
    QStringList lista;
    for (const TCampoOrdenacao& campo : m_campos)
        lista << (campo.TipoOrdenacao() == TTipoOrdenacao::toDescendente ? QStringLiteral("1")
                                                                         : QStringLiteral("0")) +
                     QStringList{campo.NomeExibicao(), campo.NomeCompletoCampo(), campo.NomeCampo()}
                         .join(u';');
    return lista;
}

QString TPanelOrdenacao::ClausulaOrderBy() const
{
    const QStringList itens = ItensOrderBy(TTextoOrdenacao::NomeCompletoCampo);
    if (itens.isEmpty())
        return {};
    // " ORDER BY " and " col ASC," per entry, without the last comma.
    return QStringLiteral(" ORDER BY  ") + itens.join(QStringLiteral(", "));
}

// No redraw is needed, since CliqueGrid and Move test m_readOnly themselves. setTipoOrdenacao,
// setCampos and AdicionaCampo do not, so code can still change a read-only list.
void TPanelOrdenacao::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    AtualizaBotoes();
}

void TPanelOrdenacao::setHintOrdem(const QString& hint)
{
    m_hintOrdem = hint;
    Mostra();
}

void TPanelOrdenacao::setHintTipoOrdenacao(const QString& hint)
{
    m_hintTipo = hint;
    Mostra();
}

void TPanelOrdenacao::setHintCampo(const QString& hint)
{
    m_hintCampo = hint;
    Mostra();
}

void TPanelOrdenacao::CliqueGrid(int linha, int coluna)
{
    if (coluna != kColunaTipo || m_readOnly || linha < 0 || linha >= m_campos.size())
        return;
    const bool ascendente = m_campos.at(linha).TipoOrdenacao() == TTipoOrdenacao::toAscendente;
    setTipoOrdenacao(linha,
                     ascendente ? TTipoOrdenacao::toDescendente : TTipoOrdenacao::toAscendente);
}

// Swaps the current row with a neighbour: with row 2 current and deslocamento -1, destino is 1 and
// those two fields change places. Without a current row atual is -1; that case and a step past
// either end change nothing.
void TPanelOrdenacao::Move(int deslocamento)
{
    const int atual = ui->GridClassificacao->currentRow();
    const int destino = atual + deslocamento;
    if (m_readOnly || atual < 0 || destino < 0 || destino >= m_campos.size())
        return;
    m_campos.swapItemsAt(atual, destino);
    emit OnChange(-1);
    Mostra();
    // Mostra restores the old row number, which now holds the neighbour. Moving the current cell
    // afterwards lets repeated presses carry the same field along.
    ui->GridClassificacao->setCurrentCell(destino, kColunaNome);
}

void TPanelOrdenacao::Mostra()
{
    QTableWidget* grid = ui->GridClassificacao;
    const int atual = grid->currentRow();
    // Keeps the selection signals of the refill from reaching AtualizaBotoes midway; it is called
    // once at the end instead.
    const QSignalBlocker bloqueio(grid);
    grid->setRowCount(int(m_campos.size()));
    const QIcon seta[] = {style()->standardIcon(QStyle::SP_ArrowUp),
                          style()->standardIcon(QStyle::SP_ArrowDown)};
    for (int linha = 0; linha < m_campos.size(); ++linha) {
        const TCampoOrdenacao& campo = m_campos.at(linha);
        auto* ordem = new QTableWidgetItem(QStringLiteral("%1º").arg(linha + 1));
        ordem->setBackground(palette().button());
        ordem->setFlags(Qt::ItemIsEnabled);
        ordem->setToolTip(m_hintOrdem);
        auto* tipo = new QTableWidgetItem(
            seta[campo.TipoOrdenacao() == TTipoOrdenacao::toDescendente ? 1 : 0], QString());
        tipo->setToolTip(m_hintTipo);
        auto* nome = new QTableWidgetItem(campo.NomeExibicao());
        nome->setToolTip(m_hintCampo);
        // The table takes ownership of the new items and deletes the ones they replace.
        grid->setItem(linha, kColunaOrdem, ordem);
        grid->setItem(linha, kColunaTipo, tipo);
        grid->setItem(linha, kColunaNome, nome);
    }
    if (atual >= 0 && atual < m_campos.size())
        grid->setCurrentCell(atual, kColunaNome);
    AtualizaBotoes();
}

// The state depends on m_readOnly alone, so the buttons stay enabled on the first and last rows,
// where Move ignores the step.
void TPanelOrdenacao::AtualizaBotoes()
{
    ui->BTCima->setEnabled(!m_readOnly);
    ui->BTBaixo->setEnabled(!m_readOnly);
}

} // namespace components
