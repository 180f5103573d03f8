/*
 * Carries one long text from a dataset field or a memo into a separate editor window and back
 * again. Abre is the way in: it reuses or builds a window, carrega attaches the source and locks
 * the originating memo, and Mostra places it in the MDI area or on its own. From then on observer
 * callbacks and an event filter keep m_ligado telling whether the source still takes the text.
 * Closing runs through closeEvent, which hands the text back through Devolve before it detaches
 * anything. The static functions taking an owner work on a file-wide list of live windows, so a
 * caller can deliver, discard or query its own.
 */
#include "frame/atividadeensinosumula.h"

#include "frame/aberturacomlinhas.h"
#include "frame/formancestral.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace frame {

namespace {

// The long-text windows open, for their callers' saves and cancels.
QList<TFAtividadeEnsinoSumula*>& abertas()
{
    // Holds plain pointers: the constructor adds each window and the destructor removes it, so an
    // entry stays valid for as long as it is listed.
    static QList<TFAtividadeEnsinoSumula*> janelas;
    return janelas;
}

bool editando(const db::DataSet& dataSet)
{
    return dataSet.state() == db::DataSetState::Edit || dataSet.state() == db::DataSetState::Insert;
}

} // namespace

// The owner is the calling form when one is given, else the parent widget. doDono matches on it,
// so callers must pass that same object to the static functions.
TFAtividadeEnsinoSumula::TFAtividadeEnsinoSumula(const Contexto& contexto, TFormAncestral* chamador,
                                                 QWidget* parent)
    : QWidget(parent), m_contexto(contexto), m_chamador(chamador),
      m_dono(chamador ? static_cast<QObject*>(chamador) : parent)
{
    abertas().append(this);
    setObjectName(QStringLiteral("FAtividadeEnsinoSumula"));
    setAttribute(Qt::WA_DeleteOnClose);
    LTitulo = new QLabel(this);
    LTitulo->setObjectName(QStringLiteral("LTitulo"));
    edCampo = new QPlainTextEdit(this);
    edCampo->setObjectName(QStringLiteral("edCampo"));
    edCampo->setReadOnly(true);
    BotaoFechar = new QPushButton(QStringLiteral("Fechar"), this);
    BotaoFechar->setObjectName(QStringLiteral("BotaoFechar"));
    BotaoEditar = new QPushButton(QStringLiteral("Editar"), this);
    BotaoEditar->setObjectName(QStringLiteral("BotaoEditar"));
    BotaoEditar->setVisible(false);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BotaoEditar);
    botoes->addWidget(BotaoFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LTitulo);
    layout->addWidget(edCampo, 1);
    layout->addLayout(botoes);

    connect(BotaoFechar, &QPushButton::clicked, this, [this] { fecha(); });
    connect(BotaoEditar, &QPushButton::clicked, this, [this] { edCampo->setReadOnly(false); });
    resize(787, 449);
}

// A window can be destroyed without a close event, for instance along with its parent, so the
// sources are released here too. After a normal close the three calls find null pointers and do
// nothing.
TFAtividadeEnsinoSumula::~TFAtividadeEnsinoSumula()
{
    abertas().removeAll(this);
    soltaDataSet();
    soltaMemo();
    soltaOrigem();
}

void TFAtividadeEnsinoSumula::DefineTitulo(const QString& titulo)
{
    setWindowTitle(QStringLiteral("Atividade de Ensino -  ") + titulo);
    LTitulo->setText(titulo);
}

void TFAtividadeEnsinoSumula::DefineDataSet(db::DataSet* dataSet)
{
    // Both sources are dropped first, so a window is tied to a dataset or to a memo, not to both;
    // podeDevolver and devolveTexto choose by m_memo.
    soltaDataSet();
    soltaMemo();
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->addObserver(this);
}

void TFAtividadeEnsinoSumula::CarregaCampo(const QString& campo)
{
    if (!m_dataSet)
        throw std::logic_error("TFAtividadeEnsinoSumula::CarregaCampo without a dataset");
    m_campo = campo;
    edCampo->setPlainText(m_dataSet->field(campo).asString());
    // Read back from the editor rather than kept from the field, because the editor normalises
    // line ends: "a\r\nb" comes back as "a\nb". Comparing with the raw value would make an
    // untouched text look typed.
    m_carregado = edCampo->toPlainText();
    // A row that is only being browsed at load time leaves this false, and a later edit of it
    // doesn't turn it on; only another load can.
    m_ligado = editando(*m_dataSet);
}

// The memo must not be null. Its read-only state is taken as its own here, so a lock set by this
// window has to be lifted beforehand, as carrega does.
void TFAtividadeEnsinoSumula::CarregaMemo(QPlainTextEdit* memo)
{
    soltaDataSet();
    soltaMemo();
    m_memo = memo;
    m_memo->installEventFilter(this);
    edCampo->setPlainText(memo->toPlainText());
    m_carregado = edCampo->toPlainText();
    m_ligado = !memo->isReadOnly();
}

void TFAtividadeEnsinoSumula::DefineModo(int modo)
{
    m_modo = modo;
    edCampo->setReadOnly(modo == SoLeitura);
}

void TFAtividadeEnsinoSumula::Mostra()
{
    QMdiArea* area = m_contexto.barra ? m_contexto.barra->mdiArea() : nullptr;
    if (area) {
        QMdiSubWindow* sub = area->addSubWindow(this);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        // The difference between the two sizes is the frame's border and title. With a frame of
        // 400x330 around a content of 390x300, the 10x30 left over gives a frame of 797x479, so
        // the content gets 787x449.
        sub->resize(sub->size() - size() + QSize(787, 449));
        // Placed beside the window that opened it, it could go past the
        // area's edge, its title and "Fechar" out of reach.
        PoeInteiraNaArea(*sub);
        area->setActiveSubWindow(sub);
        // With this window as context, the connection ends when it is destroyed. The frame pointer
        // is only compared, not dereferenced.
        connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* ativa) {
            if (ativa == sub)
                desligaBarra();
        });
    } else {
        // A window of its own beside the dialog that opened it.
        if (!isWindow())
            setWindowFlag(Qt::Window);
        // Changing a window flag hides the widget, so show has to come after it.
        show();
        resize(787, 449);
    }
    desligaBarra();
}

TFAtividadeEnsinoSumula* TFAtividadeEnsinoSumula::Abre(const Contexto& contexto,
                                                       TFormAncestral* chamador, QWidget* parent,
                                                       const TextoLongo& texto)
{
    // What the memo holds goes into its field first: the window starts from
    // what the person sees.
    if (auto* memo = qobject_cast<ui::DBMemo*>(texto.memo);
        memo && texto.dataSet && texto.modo == Editavel && !memo->commitField())
        return nullptr;
    // The memo is the key: a text given without one matches no open window and gets a new one each
    // time.
    for (TFAtividadeEnsinoSumula* j : abertas())
        if (texto.memo && j->m_origem == texto.memo) {
            // What was typed there stays as typed; otherwise the text and
            // mode are those of now (the row may have gone into edit).
            if (!j->digitado())
                j->carrega(texto);
            j->trazParaFrente();
            return j;
        }
    auto* janela = new TFAtividadeEnsinoSumula(contexto, chamador, parent);
    // Until Mostra runs the window is hidden and nobody could close it, so a failed load deletes
    // it here; the destructor takes it off the list and detaches it from its source.
    try {
        janela->carrega(texto);
    } catch (...) {
        delete janela;
        throw;
    }
    janela->Mostra();
    return janela;
}

void TFAtividadeEnsinoSumula::carrega(const TextoLongo& texto)
{
    // Must come first: it gives the memo back its own read-only state, which CarregaMemo then
    // reads. Otherwise a reload would see this window's lock and take the memo as not writable.
    soltaOrigem();
    DefineTitulo(texto.titulo);
    if (texto.dataSet) {
        DefineDataSet(texto.dataSet);
        CarregaCampo(texto.campo);
    } else {
        CarregaMemo(texto.memo);
    }
    DefineModo(texto.modo);
    m_origem = texto.memo;
    // When the memo is also the source, CarregaMemo has already installed this filter. Qt keeps a
    // single entry per filter object, so one removal is enough later.
    if (m_origem)
        m_origem->installEventFilter(this);
    // Comes last because it needs both the origin and the mode just set.
    travaOrigem();
}

void TFAtividadeEnsinoSumula::trazParaFrente()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (sub->isMinimized())
            sub->showNormal();
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        return;
    }
    show();
    raise();
    activateWindow();
}

// Locks once per load: a second pass would save the lock's own read-only state as the memo's, and
// the memo would stay read-only after the close.
void TFAtividadeEnsinoSumula::travaOrigem()
{
    if (!m_origem || m_travada || !editavel())
        return;
    m_origemSomenteLeitura = m_origem->isReadOnly();
    m_travada = true;
    defineSomenteLeitura(true);
}

void TFAtividadeEnsinoSumula::soltaOrigem()
{
    if (m_origem) {
        if (m_travada)
            defineSomenteLeitura(m_origemSomenteLeitura);
        // When origin and source are the same memo, the filter is still needed for the source;
        // soltaMemo removes it.
        if (m_origem != m_memo)
            m_origem->removeEventFilter(this);
    }
    m_travada = false;
    m_origem = nullptr;
}

// setReadOnly sends ReadOnlyChange synchronously, so the flag is up during the call and
// eventFilter doesn't mistake this change for one made by the memo's own window. The origin must
// not be null.
void TFAtividadeEnsinoSumula::defineSomenteLeitura(bool somenteLeitura)
{
    m_travando = true;
    m_origem->setReadOnly(somenteLeitura);
    m_travando = false;
}

bool TFAtividadeEnsinoSumula::memoEditavel() const
{
    // Under the lock the memo reports read-only whatever its window wanted, so the saved state
    // answers instead.
    return m_travada && m_origem == m_memo ? !m_origemSomenteLeitura : !m_memo->isReadOnly();
}

void TFAtividadeEnsinoSumula::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    desligaBarra();
}

bool TFAtividadeEnsinoSumula::event(QEvent* e)
{
    // A window outside the main window's area activates on its own.
    if (e->type() == QEvent::WindowActivate && isWindow())
        desligaBarra();
    return QWidget::event(e);
}

// Tracks changes made to the memo by others. If its window calls setReadOnly(false) under the
// lock, false is saved as the state to restore, m_ligado is kept, and the memo is locked again at
// once. With setReadOnly(true), true is saved and the link is cut until the next load.
bool TFAtividadeEnsinoSumula::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::ReadOnlyChange || m_travando)
        return QWidget::eventFilter(objeto, evento);
    // The memo's own window set its state: the one to give back on close. A
    // memo made read-only has left its edit: a later one is another's.
    const bool travada = m_travada && objeto == m_origem;
    if (travada)
        m_origemSomenteLeitura = m_origem->isReadOnly();
    if (objeto == m_memo && (travada ? m_origemSomenteLeitura : m_memo->isReadOnly()))
        m_ligado = false;
    // Still edited here: typed in one place only.
    if (travada && !m_origem->isReadOnly())
        defineSomenteLeitura(true);
    return QWidget::eventFilter(objeto, evento);
}

// Devolve needs the source still attached, so it runs before the releases; a refusal ignores the
// event and leaves everything as it was. Deletion is deferred after an accepted close, hence
// m_fechada, which hides the window from doDono meanwhile.
void TFAtividadeEnsinoSumula::closeEvent(QCloseEvent* e)
{
    if (!m_descarta && !Devolve()) {
        e->ignore();
        return;
    }
    m_fechada = true;
    restauraBarra();
    soltaDataSet();
    soltaOrigem();
    soltaMemo();
    QWidget::closeEvent(e);
}

// The link is only cut here, not restored: the dataset may enter edit again on another row, and
// the text must not land there.
void TFAtividadeEnsinoSumula::stateChanged(db::DataSet& dataSet)
{
    // Saved or cancelled: the row's edit the text came from is over.
    if (!editando(dataSet))
        m_ligado = false;
}

void TFAtividadeEnsinoSumula::dataSetDestroyed(db::DataSet& /*dataSet*/)
{
    // The pointer is cleared without removeObserver, so the later soltaDataSet doesn't touch a
    // dataset that is going away.
    m_dataSet = nullptr;
    m_ligado = false;
}

// Returns a separate list of guarded pointers, because closing windows can change the live list or
// destroy one while the caller is still looping. A null owner gives an empty list.
QList<QPointer<TFAtividadeEnsinoSumula>> TFAtividadeEnsinoSumula::doDono(const QObject* dono)
{
    QList<QPointer<TFAtividadeEnsinoSumula>> janelas;
    // One closed and not yet freed is no longer the owner's.
    for (TFAtividadeEnsinoSumula* j : abertas())
        if (dono && j->m_dono == dono && !j->m_fechada)
            janelas.append(j);
    return janelas;
}

bool TFAtividadeEnsinoSumula::EntregaTextos(const QObject* dono)
{
    // Stops at the first refusal; windows handled before it have already given their text and
    // closed.
    for (const QPointer<TFAtividadeEnsinoSumula>& j : doDono(dono))
        if (j && j->editavel() && j->podeDevolver() && !j->fecha())
            return false;
    return true;
}

void TFAtividadeEnsinoSumula::DescartaTextos(const QObject* dono)
{
    for (const QPointer<TFAtividadeEnsinoSumula>& j : doDono(dono)) {
        // The reverse of the choice in EntregaTextos: read-only windows and those whose text can
        // still go back stay open.
        if (!j || !j->editavel() || j->podeDevolver())
            continue;
        j->m_descarta = true;
        // If the close is refused the flag is taken back, so that a later close asks again. The
        // pointer is tested once more because closing may have destroyed the window.
        if (!j->fecha() && j)
            j->m_descarta = false;
    }
}

bool TFAtividadeEnsinoSumula::TemTextoDigitado(const QObject* dono)
{
    for (const QPointer<TFAtividadeEnsinoSumula>& j : doDono(dono))
        if (j && j->digitado())
            return true;
    return false;
}

void TFAtividadeEnsinoSumula::FechaSemDevolver(const QObject* dono)
{
    for (const QPointer<TFAtividadeEnsinoSumula>& j : doDono(dono))
        if (j) {
            j->m_descarta = true;
            j->fecha();
        }
}

bool TFAtividadeEnsinoSumula::SegueODono(const QWidget* janela)
{
    const auto* texto = qobject_cast<const TFAtividadeEnsinoSumula*>(janela);
    return texto && texto->m_dono;
}

bool TFAtividadeEnsinoSumula::editavel() const
{
    return m_modo != SoLeitura && !edCampo->isReadOnly();
}

bool TFAtividadeEnsinoSumula::digitado() const
{
    // Compares contents, not keystrokes: a text changed and then restored by hand counts as not
    // typed.
    return editavel() && edCampo->toPlainText() != m_carregado;
}

bool TFAtividadeEnsinoSumula::podeDevolver() const
{
    if (!m_ligado)
        return false;
    if (m_memo)
        return memoEditavel();
    return m_dataSet && !m_campo.isEmpty() && editando(*m_dataSet) && m_dataSet->hasField(m_campo);
}

// Returns false when closeEvent refused, which the static functions rely on.
bool TFAtividadeEnsinoSumula::fecha()
{
    // Inside the main window's area the frame closes, and this with it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub->close();
    return close();
}

void TFAtividadeEnsinoSumula::desligaBarra()
{
    if (m_contexto.barra)
        m_contexto.barra->Estado_dos_Botoes({});
}

bool TFAtividadeEnsinoSumula::Devolve()
{
    // Only what was typed here goes back: the memo may have been typed in
    // meanwhile.
    if (!digitado())
        return true;
    // No is the default answer, so dismissing the question keeps the window and its text.
    if (!podeDevolver())
        return ui::msg().show(ui::MessageKind::Warning,
                              QStringLiteral("O texto digitado não pode mais voltar ao registro "
                                             "de onde veio, que não está mais em edição.\nFechar "
                                             "e descartar o texto?"),
                              QMessageBox::Yes | QMessageBox::No, QStringLiteral("Confirmação"),
                              QMessageBox::No) == QMessageBox::Yes;
    // A text the field refuses (longer than its column) stays here as typed,
    // for the person to shorten it.
    return ui::reportErrors([this] { devolveTexto(); });
}

void TFAtividadeEnsinoSumula::devolveTexto()
{
    const QString texto = edCampo->toPlainText();
    if (m_memo) {
        if (m_memo->toPlainText() != texto)
            m_memo->setPlainText(texto);
    } else {
        // A text left as shown stays as the field holds it (its line ends too).
        db::Field campo = m_dataSet->field(m_campo);
        if (!ui::showsValue(edCampo, campo.value()))
            campo.setValue(texto);
    }
    // Reached only if the write went through. When setValue throws, the old reference text stays,
    // so digitado still reports the text as pending.
    m_carregado = texto;
}

void TFAtividadeEnsinoSumula::restauraBarra()
{
    if (!m_contexto.barra)
        return;
    // The guarded pointer is null both when no form was given and when the form has been destroyed
    // since.
    if (!m_chamador) {
        m_contexto.barra->Estado_dos_Botoes({});
        return;
    }
    m_contexto.barra->Estado_dos_Botoes(
        emEdicaoOuInclusao(m_chamador->Estado())
            ? BotoesBarra::emEdicao()
            : BotoesBarra::navegando(m_chamador->direitos(), liga(m_chamador->LocalizaHabilitado)));
}

void TFAtividadeEnsinoSumula::soltaDataSet()
{
    if (m_dataSet)
        m_dataSet->removeObserver(this);
    m_dataSet = nullptr;
}

void TFAtividadeEnsinoSumula::soltaMemo()
{
    if (m_memo)
        m_memo->removeEventFilter(this);
    m_memo = nullptr;
}

} // namespace frame
