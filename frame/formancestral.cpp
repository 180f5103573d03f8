#include "frame/formancestral.h"

#include "frame/abaregistro.h"
#include "frame/atividadeensinosumula.h"
#include "frame/controles.h"
#include "frame/diversasutils.h"
#include "frame/releitura.h"
#include "frame/rolagem.h"
#include "frame/salvamento.h"
#include "frame/verificaerro.h"
#include "platform/db/clock.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_formancestral.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QTabWidget>
#include <optional>
#include <utility>

namespace frame {

namespace {

bool navegando(const db::DataSet* ds)
{
    return ds && ds->state() == db::DataSetState::Browse;
}

using ui::msg;

EstadoForm estadoDe(const db::DataSet* ds)
{
    if (!ds)
        return EstadoForm::Navegando;
    if (ds->state() == db::DataSetState::Insert)
        return EstadoForm::Inclusao;
    return ds->state() == db::DataSetState::Edit ? EstadoForm::Edicao : EstadoForm::Navegando;
}

// What the record holds in its stored fields, to type it in again.
QVariantList valoresDigitados(db::DataSet& ds)
{
    QVariantList valores;
    for (int i = 0; i < ds.fieldCount(); ++i)
        valores << ds.field(i).value();
    return valores;
}

// A save that failed after the post: the cache is put back as it was and the
// record is in edit again with what the user typed, so that Cancelar is a
// real undo and Salvar tries again. A new row comes back without the
// window's new-record handlers: they start a new record (clearing what was
// picked beside the fields), and this one goes on as it was.
void voltaAEdicao(db::DataSet& ds, bool inclusao, const db::Bookmark& registro,
                  const QVariantList& digitados)
{
    ds.cancelUpdates();
    if (inclusao) {
        db::DataSetEvents& eventos = ds.events();
        struct Repoe
        {
            db::DataSetEvents& eventos;
            db::DataSetEvents::Hook antes, novo, depois;
            ~Repoe()
            {
                eventos.beforeInsert = std::move(antes);
                eventos.newRecord = std::move(novo);
                eventos.afterInsert = std::move(depois);
            }
        } repoe{eventos, std::exchange(eventos.beforeInsert, nullptr),
                std::exchange(eventos.newRecord, nullptr),
                std::exchange(eventos.afterInsert, nullptr)};
        ds.append();
    } else {
        if (!ds.gotoBookmark(registro))
            return;
        ds.edit();
    }
    for (int i = 0; i < ds.fieldCount() && i < digitados.size(); ++i) {
        const db::FieldDef& def = ds.fieldDef(i);
        if (def.kind == db::FieldKind::Data && !def.readOnly)
            ds.field(i).setValue(digitados.at(i));
    }
}

// While active, a duplicate key met by an insert passes the dataset's error
// handler unshown, so that the save can start over.
class ChaveDuplicadaSemAviso
{
public:
    ChaveDuplicadaSemAviso(db::DataSet& ds, bool ativo)
        : m_ds(ds), m_original(ds.events().updateError), m_ativo(ativo)
    {
        if (!m_ativo)
            return;
        m_ds.events().updateError = [original = m_original](db::DataSet& d, const db::DbError& e,
                                                            db::UpdateKind tipo) {
            if (e.kind() == db::DbError::Kind::DuplicateKey && tipo == db::UpdateKind::Insert)
                return db::UpdateAction::Fail;
            return original ? original(d, e, tipo) : db::UpdateAction::Fail;
        };
    }
    ~ChaveDuplicadaSemAviso()
    {
        if (m_ativo)
            m_ds.events().updateError = m_original;
    }
    ChaveDuplicadaSemAviso(const ChaveDuplicadaSemAviso&) = delete;
    ChaveDuplicadaSemAviso& operator=(const ChaveDuplicadaSemAviso&) = delete;

private:
    db::DataSet& m_ds;
    std::function<db::UpdateAction(db::DataSet&, const db::DbError&, db::UpdateKind)> m_original;
    bool m_ativo;
};

// Another desk's change refused the delete under way (the program's windows
// live on one thread, and one delete runs at a time).
bool g_exclusaoRecusada = false;

// The row a window's Salvar wrote, by its key, while that Salvar runs: a save
// whose steps after the commit failed comes back to it (voltaAposSalvar).
// Saves may run one inside another; each Salvar keeps its own.
struct LinhaSalva
{
    const TFormAncestral* janela = nullptr;
    const db::DataSet* dataSet = nullptr;
    std::optional<LinhaEscolhida> linha;
};
LinhaSalva* g_linhaSalva = nullptr;

// After a committed save or delete whose steps failed: a list closed to be
// read again is read where the connection is back; where it is not, "Novo"
// reads it (Inclusao) and says why it cannot.
void releSeFechada(db::DataSet& ds)
{
    if (ds.isActive())
        return;
    try {
        ds.open();
    } catch (...) {
        // The connection's loss is the one told.
    }
}

// While active, another desk's change met by the dataset's writes is told by
// the person's act (RecusaPeloAto) before the dataset's own handler sees it;
// without a handler that answers it, the reworded error leaves the save.
class RecusaNoAto
{
public:
    // `recusada` is set when another desk's change is met, whoever then
    // shows it.
    RecusaNoAto(db::DataSet& ds, db::UpdateKind ato, bool* recusada = nullptr)
        : m_ds(ds), m_update(ds.events().updateError), m_delete(ds.events().deleteError)
    {
        m_ds.events().updateError = [original = m_update, ato, recusada](
                                        db::DataSet& d, const db::DbError& e, db::UpdateKind tipo) {
            if (recusada && e.kind() == db::DbError::Kind::NoRowAffected)
                *recusada = true;
            const db::DbError dito = RecusaPeloAto(e, ato);
            const db::UpdateAction resposta =
                original ? original(d, dito, tipo) : db::UpdateAction::Fail;
            if (resposta == db::UpdateAction::Fail && dito.text() != e.text())
                throw dito;
            return resposta;
        };
        if (m_delete)
            m_ds.events().deleteError = [original = m_delete, ato, recusada](db::DataSet& d,
                                                                             const db::DbError& e) {
                if (recusada && e.kind() == db::DbError::Kind::NoRowAffected)
                    *recusada = true;
                const db::DbError dito = RecusaPeloAto(e, ato);
                const db::UpdateAction resposta = original(d, dito);
                if (resposta == db::UpdateAction::Fail && dito.text() != e.text())
                    throw dito;
                return resposta;
            };
    }
    ~RecusaNoAto()
    {
        m_ds.events().updateError = m_update;
        m_ds.events().deleteError = m_delete;
    }
    RecusaNoAto(const RecusaNoAto&) = delete;
    RecusaNoAto& operator=(const RecusaNoAto&) = delete;

private:
    db::DataSet& m_ds;
    std::function<db::UpdateAction(db::DataSet&, const db::DbError&, db::UpdateKind)> m_update;
    std::function<db::UpdateAction(db::DataSet&, const db::DbError&)> m_delete;
};

} // namespace

struct TFormAncestral::Abas
{
    QPointer<QTabWidget> widget;
    std::vector<ParteRegistro> partes;
    QString recusa;
    int atual = -1;
};

bool ConfirmaFechamento()
{
    return msg().show(ui::MessageKind::Warning,
                      QStringLiteral("Há Dados em edição, que serão PERDIDOS caso prossiga "
                                     "fechamento.\nFechar ainda assim?"),
                      QMessageBox::Yes | QMessageBox::No, QStringLiteral("Confirmação"),
                      QMessageBox::No) == QMessageBox::Yes;
}

TFormAncestral::TFormAncestral(const Contexto& contexto, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFormAncestral>()), m_contexto(contexto)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    SetDataSetAtivo(nullptr);
}

TFormAncestral::~TFormAncestral()
{
    ui::detachChildren(*this);
}

const Usuario& TFormAncestral::usuario() const
{
    static const Usuario ninguem;
    return m_contexto.usuario ? *m_contexto.usuario : ninguem;
}

bool TFormAncestral::emEdicao(const db::DataSet* dataSet)
{
    return dataSet && (dataSet->state() == db::DataSetState::Edit ||
                       dataSet->state() == db::DataSetState::Insert);
}

void TFormAncestral::SetDataSetAtivo(db::DataSet* dataSet)
{
    m_dataSetAtivo = dataSet;
    if (m_contexto.barra)
        m_contexto.barra->ConfiguraBarra(DataSourceAtivo());
}

ui::DataSource* TFormAncestral::DataSourceAtivo() const
{
    if (!m_dataSetAtivo)
        return nullptr;
    ui::DataSource* ultimo = nullptr;
    for (ui::DataSource* ds : findChildren<ui::DataSource*>())
        if (ds->dataSet() == m_dataSetAtivo)
            ultimo = ds;
    return ultimo;
}

namespace {

// A tab widget's hidden pages keep their updates off: switching pages then
// walks only the shown page's widgets to turn updates off and on again, not
// those of every page (a record window has hundreds on its other tabs).
constexpr char kPaginasOcultas[] = "trelmoPaginasOcultas";

class PaginasOcultasSemAtualizacao : public QObject
{
public:
    explicit PaginasOcultasSemAtualizacao(QTabWidget* abas) : QObject(abas)
    {
        for (int i = 0; i < abas->count(); ++i) {
            QWidget* pagina = abas->widget(i);
            pagina->installEventFilter(this);
            if (pagina != abas->currentWidget())
                pagina->setUpdatesEnabled(false);
        }
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show || evento->type() == QEvent::Hide)
            static_cast<QWidget*>(objeto)->setUpdatesEnabled(evento->type() == QEvent::Show);
        return false;
    }
};

} // namespace

void TFormAncestral::DeclaraAbas(QTabWidget* abas, std::vector<ParteRegistro> partes,
                                 const QString& recusaTroca)
{
    // The tabs inside its pages as well, declared or not.
    QList<QTabWidget*> todas = abas->findChildren<QTabWidget*>();
    todas.prepend(abas);
    for (QTabWidget* t : todas)
        if (!t->property(kPaginasOcultas).toBool()) {
            t->setProperty(kPaginasOcultas, true);
            new PaginasOcultasSemAtualizacao(t);
        }
    if (m_abas.empty())
        m_codigoJanela = m_identificacao;
    auto declaradas = std::make_unique<Abas>();
    declaradas->widget = abas;
    declaradas->partes = std::move(partes);
    declaradas->recusa = recusaTroca;
    declaradas->atual = abas->currentIndex();
    for (const ParteRegistro& parte : declaradas->partes) {
        const QString codigo = parte.codigoVisivel.isEmpty() ? parte.codigo : parte.codigoVisivel;
        const int i = abas->indexOf(parte.pagina);
        if (!codigo.isEmpty() && i >= 0)
            abas->setTabVisible(i, usuario().direitos(codigo).entrada);
    }
    Abas* a = declaradas.get();
    connect(abas, &QTabWidget::currentChanged, this,
            [this, a](int i) { ui::reportErrors([&] { abaMudou(*a, i); }); });
    m_abas.push_back(std::move(declaradas));
}

bool TFormAncestral::PodeTrocarDeAba(QString& /*recusa*/) const
{
    if (emEdicao(m_dataSetAtivo))
        return false;
    // The page left, not the one the tab row already shows.
    const TAbaRegistro* propria = m_propriaMostrada;
    return !propria || propria->Estado() == EstadoForm::Navegando;
}

void TFormAncestral::abaMudou(Abas& abas, int indice)
{
    if (m_trocandoAba || indice == abas.atual)
        return;
    QString recusa = abas.recusa;
    const QWidget* deixada = abas.widget->widget(abas.atual);
    const ParteRegistro* saida = nullptr;
    for (const ParteRegistro& p : abas.partes)
        if (p.pagina == deixada && p.podeSair)
            saida = &p;
    // The refusal is for the person's change; the program turning to a field
    // it names (a save's refusal) always reaches it.
    m_abasEmTroca = abas.widget;
    const bool pode =
        TrocaDoPrograma(abas.widget) || (saida ? saida->podeSair(recusa) : PodeTrocarDeAba(recusa));
    m_abasEmTroca = nullptr;
    if (!pode) {
        m_trocandoAba = true;
        abas.widget->setCurrentIndex(abas.atual);
        m_trocandoAba = false;
        if (!recusa.isEmpty())
            msg().information(recusa);
        return;
    }
    abas.atual = indice;
    mostraParteDesde(abas.widget->widget(indice));
}

void TFormAncestral::SelecionaPagina(QWidget* pagina)
{
    for (const std::unique_ptr<Abas>& a : m_abas) {
        const int i = a->widget ? a->widget->indexOf(pagina) : -1;
        if (i < 0)
            continue;
        m_trocandoAba = true;
        a->widget->setCurrentIndex(i);
        m_trocandoAba = false;
        a->atual = i;
        return;
    }
}

void TFormAncestral::MostraPagina(QWidget* pagina)
{
    SelecionaPagina(pagina);
    mostraParteDesde(pagina);
}

std::vector<const ParteRegistro*> TFormAncestral::cadeiaAtual() const
{
    std::vector<const ParteRegistro*> cadeia;
    const Abas* nivel = m_abas.empty() ? nullptr : m_abas.front().get();
    while (nivel && nivel->widget) {
        const QWidget* pagina = nivel->widget->currentWidget();
        const ParteRegistro* parte = nullptr;
        for (const ParteRegistro& p : nivel->partes)
            if (p.pagina == pagina)
                parte = &p;
        if (!parte)
            break;
        cadeia.push_back(parte);
        // The tab widget directly on the page: declared before any inside it.
        const Abas* dentro = nullptr;
        for (const std::unique_ptr<Abas>& a : m_abas)
            if (a->widget && parte->pagina->isAncestorOf(a->widget)) {
                dentro = a.get();
                break;
            }
        nivel = dentro;
    }
    return cadeia;
}

const ParteRegistro* TFormAncestral::ParteAtual() const
{
    const std::vector<const ParteRegistro*> cadeia = cadeiaAtual();
    return cadeia.empty() ? nullptr : cadeia.back();
}

TAbaRegistro* TFormAncestral::AbaPropria() const
{
    const ParteRegistro* parte = ParteAtual();
    return parte ? parte->propria : nullptr;
}

void TFormAncestral::MostraParte()
{
    mostraParteDesde(nullptr);
}

void TFormAncestral::mostraParteDesde(const QWidget* mudou)
{
    const std::vector<const ParteRegistro*> cadeia = cadeiaAtual();
    if (cadeia.empty())
        return;
    QString codigo = m_codigoJanela;
    db::DataSet* ds = nullptr;
    for (const ParteRegistro* p : cadeia) {
        if (!p->codigo.isEmpty())
            codigo = p->codigo;
        if (p->dataSet)
            ds = p->dataSet;
    }
    SetIDENTIFICACAO(codigo);
    if (ds)
        SetDataSetAtivo(ds);
    // What opens a page runs for the page that changed and the pages inside it.
    bool abre = mudou == nullptr;
    for (const ParteRegistro* p : cadeia) {
        abre = abre || p->pagina == mudou;
        if (abre && p->aoMostrar)
            p->aoMostrar();
    }
    const ParteRegistro& parte = *cadeia.back();
    m_propriaMostrada = parte.propria;
    AlteraEstadoForm(parte.estado ? parte.estado() : estadoDe(m_dataSetAtivo));
    if (TAbaRegistro* propria = parte.propria) {
        propria->DefinePermissoes(m_contexto.barra, m_direitos);
        propria->AtualizaBotoes();
    }
    AbaMostrada(parte);
}

void TFormAncestral::habilitaControles(EstadoForm estado)
{
    for (const ParteRegistro* p : cadeiaAtual()) {
        for (QWidget* w : p->emEdicao)
            w->setEnabled(emEdicaoOuInclusao(estado));
        for (QWidget* w : p->emInclusao)
            w->setEnabled(estado == EstadoForm::Inclusao);
        for (QWidget* w : p->navegando)
            w->setEnabled(estado == EstadoForm::Navegando);
    }
}

void TFormAncestral::AlteraEstadoForm(EstadoForm estado)
{
    m_estadoForm = estado;
    habilitaControles(estado);
    BarraRegistro* barra = m_contexto.barra;
    if (!barra)
        return;
    barra->HabilitaNavegador(estado == EstadoForm::Navegando);
    barra->ConfiguraBarra(DataSourceAtivo());
    if (estado == EstadoForm::Navegando)
        barra->Estado_dos_Botoes(BotoesBarra::navegando(m_direitos, liga(LocalizaHabilitado)));
    else
        barra->Estado_dos_Botoes(BotoesBarra::emEdicao());
}

void TFormAncestral::Estado_dos_Botoes(const BotoesBarra& botoes)
{
    if (m_contexto.barra)
        m_contexto.barra->Estado_dos_Botoes(botoes);
}

void TFormAncestral::Inclusao()
{
    if (TAbaRegistro* propria = AbaPropria()) {
        propria->Novo();
        return;
    }
    db::DataSet* ds = m_dataSetAtivo;
    if (!ds || emEdicao(ds))
        return;
    // A list left closed by a reading that lost its connection is read
    // again first: that reconnects, or says what to do.
    if (!ds->isActive())
        ds->open();
    AlteraEstadoForm(EstadoForm::Inclusao);
    try {
        ds->append();
    } catch (...) {
        // A refused insert leaves the window browsing.
        AlteraEstadoForm(EstadoForm::Navegando);
        throw;
    }
}

void TFormAncestral::Alteracao()
{
    if (TAbaRegistro* propria = AbaPropria()) {
        propria->Altera();
        return;
    }
    db::DataSet* ds = m_dataSetAtivo;
    if (!ds)
        return;
    if (ds->isEmpty()) {
        msg().information(QStringLiteral("Não há registros para Edição."));
        throw db::Abort();
    }
    if (emEdicao(ds))
        throw db::Abort();
    AlteraEstadoForm(EstadoForm::Edicao);
    try {
        ds->edit();
    } catch (...) {
        AlteraEstadoForm(EstadoForm::Navegando);
        throw;
    }
}

void TFormAncestral::Salvamento()
{
    // A long-text window the window opened gives its text first, as closing
    // it does: it runs beside the window, and the save is of what was typed.
    if (!TFAtividadeEnsinoSumula::EntregaTextos(this))
        throw db::Abort();
    if (TAbaRegistro* propria = AbaPropria()) {
        // Takes its bound boxes' text first, as ConsisteAntesSalvamento does here.
        propria->Salvamento();
        return;
    }
    db::DataSet* ds = m_dataSetAtivo;
    if (emEdicao(ds)) {
        const bool inclusao = ds->state() == db::DataSetState::Insert;
        bool antesTransacao = false;
        try {
            ConsisteAntesSalvamento();
            antesTransacao = true;
            ProcedimentosAntesTransacao(inclusao);
            SalvaDataSetAtivo();
        } catch (...) {
            if (antesTransacao) {
                try {
                    DesfazProcedimentosAntesTransacao(inclusao);
                } catch (...) {
                    // Taking back is best effort: the save's error is the one to tell.
                }
            }
            if (navegando(ds))
                AlteraEstadoForm(EstadoForm::Navegando);
            throw;
        }
        if (navegando(ds))
            AlteraEstadoForm(EstadoForm::Navegando);
        try {
            ProcedimentosAposSalvamento(inclusao);
        } catch (...) {
            // Stored all the same: what waits for the save runs (Salvar tells the rest).
            rodaAoSalvar();
            throw;
        }
    }
    rodaAoSalvar();
}

void TFormAncestral::rodaAoSalvar()
{
    // Taken before the call: the handler runs once, whatever it does.
    const Handler handler = m_aoSalvarArmado ? std::move(m_aoSalvar) : Handler();
    m_aoSalvar = nullptr;
    m_aoSalvarArmado = false;
    if (handler) {
        try {
            handler(this);
        } catch (...) {
            // Errors of the one-shot handler are discarded.
        }
    }
}

void TFormAncestral::Salvar()
{
    // A page with its own save goes back to browsing its own way.
    TAbaRegistro* propria = AbaPropria();
    LinhaSalva linhaSalva{.janela = this};
    LinhaSalva* const anterior = std::exchange(g_linhaSalva, &linhaSalva);
    const auto restaura = qScopeGuard([anterior] { g_linhaSalva = anterior; });
    SalvaComoFeito([this] { Salvamento(); },
                   [this, propria] {
                       if (propria)
                           propria->VoltaAposSalvar();
                       else
                           voltaAposSalvar();
                   },
                   NaoMostradoAposSalvar(), db::engineOf(Conexao()));
}

QString TFormAncestral::NaoMostradoAposSalvar() const
{
    return kJanelaNaoAtualizada;
}

void TFormAncestral::voltaAposSalvar()
{
    db::DataSet* ds = m_dataSetAtivo;
    if (!ds || emEdicao(ds))
        return;
    releSeFechada(*ds);
    // Back on the row saved, by its key, as a save that ends well comes back
    // to it. Not among the rows read, none is shown rather than another one,
    // which the next "Alterar" would change.
    LinhaSalva* const salva = g_linhaSalva;
    if (salva && salva->janela == this && salva->dataSet == ds && salva->linha) {
        bool voltou = false;
        try {
            voltou = salva->linha->VoltaSemAviso();
        } catch (...) {
            // The rows could not be read to it: none is shown.
        }
        if (!voltou && !ds->updatesPending()) {
            try {
                ds->close();
            } catch (...) {
                // A window's own step at the closing failed: the first failure is the one told.
            }
        }
    }
    AlteraEstadoForm(EstadoForm::Navegando);
}

void TFormAncestral::ConsisteAntesSalvamento()
{
    ConfirmaEdicaoCorrente();
    QWidget* controle = nullptr;
    QString mensagem;
    if (!PassouConsistenciaAntesSalvamento(controle, mensagem)) {
        if (controle)
            DestacaControleInvalido(controle);
        if (!mensagem.trimmed().isEmpty())
            MostraMensagem(mensagem);
        trazParaFrente();
        throw db::Abort();
    }
}

void TFormAncestral::SalvaDataSetAtivo()
{
    db::DataSet& ds = *m_dataSetAtivo;
    const bool inclusao = ds.state() == db::DataSetState::Insert;
    const bool pendentesAntes = ds.updatesPending();
    // The person's act, whatever the window caches for it (a key changed is
    // a delete and an insert) and whatever else its save writes.
    const db::UpdateKind ato = Estado() == EstadoForm::Edicao     ? db::UpdateKind::Modify
                               : Estado() == EstadoForm::Inclusao ? db::UpdateKind::Insert
                               : inclusao                         ? db::UpdateKind::Insert
                                                                  : db::UpdateKind::Modify;
    const db::Bookmark registro = ds.bookmark();
    // A new row's key (largest plus one) may be taken by another station
    // between its reading and the insert: a save in a transaction of its own
    // then starts over once before the duplicate key is reported.
    bool postou = false;
    QVariantList digitados;
    db::Save salva(ds.database());
    // Changes cached before this save are not ours to drop: they stay
    // pending with this one.
    salva.afterFailure([&] {
        if (postou && !pendentesAntes && ds.updatesPending())
            voltaAEdicao(ds, inclusao, registro, digitados);
    });
    if (inclusao && !pendentesAntes)
        salva.retryOnDuplicateKey([&ds](const db::DbError&) { return emEdicao(&ds); });
    m_recusadaPorOutro = false;
    const auto grava = [&] {
        postou = false;
        ProcedimentosAntesPostDatasetAtivo(inclusao);
        digitados = valoresDigitados(ds);
        ds.post();
        postou = true;
        if (ds.updatesPending()) {
            BeforeDataSetAtivoApplyUpdates(this, 0);
            RecusaNoAto dito(ds, ato, &m_recusadaPorOutro);
            ChaveDuplicadaSemAviso silencio(ds, salva.mayRetry());
            ds.applyUpdates();
            AfterDataSetAtivoApplyUpdates(this, 0);
        }
    };
    try {
        salva.run(grava);
    } catch (const db::DbError& e) {
        m_recusadaPorOutro = e.kind() == db::DbError::Kind::NoRowAffected;
        throw;
    }
    ds.commitUpdates();
    if (g_linhaSalva && g_linhaSalva->janela == this) {
        g_linhaSalva->dataSet = &ds;
        g_linhaSalva->linha.emplace(ds);
    }
}

void TFormAncestral::Cancelamento()
{
    if (TAbaRegistro* propria = AbaPropria()) {
        propria->Cancelamento();
        // What the long-text windows held goes with the rest, unwritten; the
        // toolbar is the page's again once they have closed.
        TFAtividadeEnsinoSumula::DescartaTextos(this);
        propria->AtualizaBotoes();
        return;
    }
    db::DataSet* ds = m_dataSetAtivo;
    if (!emEdicao(ds))
        return;
    if (ConfirmaCancelamento &&
        !msg().question(QStringLiteral("Os dados digitados serão perdidos. Confirma Cancelamento?"),
                        QStringLiteral("Confirmação")))
        return;
    ds->cancel();
    TFAtividadeEnsinoSumula::DescartaTextos(this);
    AlteraEstadoForm(EstadoForm::Navegando);
    m_aoSalvar = nullptr;
    m_aoSalvarArmado = false;
    // The copy kept is the one another desk's change made stale: shown again
    // as it was read, every retry would be refused. Read again on the row
    // the person was on.
    if (std::exchange(m_recusadaPorOutro, false) && ds->isActive() && !ds->updatesPending())
        ReleNaLinha(*ds);
}

void TFormAncestral::Exclusao()
{
    if (TAbaRegistro* propria = AbaPropria()) {
        ExcluiComoFeito([propria] { propria->Exclusao(); },
                        [propria] { propria->VoltaAposSalvar(); }, db::engineOf(Conexao()));
        return;
    }
    db::DataSet* ds = m_dataSetAtivo;
    if (!ds || ds->isEmpty() || emEdicao(ds))
        return;
    QString mensagem;
    bool pergunta = true;
    if (!PassouConsistenciaAntesExclusao(mensagem, pergunta)) {
        if (!mensagem.trimmed().isEmpty())
            MostraMensagem(mensagem);
        trazParaFrente();
        return;
    }
    if (pergunta &&
        msg().show(ui::MessageKind::Question, QStringLiteral("Confirma Exclusão?"),
                   QMessageBox::Yes | QMessageBox::No, {}, QMessageBox::No) != QMessageBox::Yes)
        return;
    // Stored, the person reads that it was deleted whatever failed after the
    // commit, and the window browses the rows as stored.
    ExcluiComoFeito(
        [&] {
            const db::Bookmark escolhida = ds->bookmark();
            ds->deleteRecord();
            const auto rele = [ds] {
                if (ds->isActive() && navegando(ds) && !ds->updatesPending())
                    ReleNaLinha(*ds);
            };
            // Refused by another desk's change, the rows are read again, on the row
            // the person chose: kept as read, every retry would be refused.
            g_exclusaoRecusada = false;
            try {
                ReleAposRecusa(
                    db::UpdateKind::Delete,
                    [&] {
                        try {
                            ExcluiDataSetAtivo();
                        } catch (...) {
                            // A refused delete leaves the person on the row they
                            // chose, not on the one the delete had moved to.
                            if (ds->isActive() && navegando(ds) && !ds->updatesPending() &&
                                ds->bookmarkValid(escolhida))
                                ds->gotoBookmark(escolhida);
                            throw;
                        }
                    },
                    rele);
            } catch (const db::Abort&) {
                // The window's own delete-error handler told the refusal.
                if (std::exchange(g_exclusaoRecusada, false))
                    ReleAposRecusaDita(rele);
                throw;
            }
            ProcedimentosAposExclusao();
            if (m_aposExcluir)
                m_aposExcluir(this);
        },
        [this, ds] {
            releSeFechada(*ds);
            AlteraEstadoForm(EstadoForm::Navegando);
        },
        db::engineOf(Conexao()));
}

void TFormAncestral::ExcluiDataSetAtivo()
{
    db::DataSet& ds = *m_dataSetAtivo;
    if (!ds.updatesPending())
        return;
    try {
        db::save(ds.database(), [&] {
            BeforeDataSetAtivoApplyUpdates(this, 1);
            RecusaNoAto dito(ds, db::UpdateKind::Delete, &g_exclusaoRecusada);
            ds.applyUpdates();
            AfterDataSetAtivoApplyUpdates(this, 1);
        });
    } catch (...) {
        ds.cancelUpdates();
        // Not known whether it was deleted: that is what the person reads.
        if (!DesfechoDesconhecido(std::current_exception()))
            msg().information(QStringLiteral("Não foi possível excluir o registro."));
        throw;
    }
    ds.commitUpdates();
}

void TFormAncestral::ReordenaDataSet(db::DataSet* dataSet)
{
    if (!dataSet)
        return;
    // Back on the row the person was on (the row just saved), by its key.
    LinhaEscolhida linha(*dataSet);
    dataSet->close();
    dataSet->open();
    linha.VoltaSemAviso();
}

void TFormAncestral::MostraMensagem(const QString& texto)
{
    msg().information(texto);
}

void TFormAncestral::SetIDENTIFICACAO(const QString& codigo)
{
    if (codigo == m_identificacao)
        return;
    m_identificacao = codigo;
    m_direitos = usuario().direitos(codigo);
    if (m_contexto.barra)
        m_contexto.barra->AplicaDireitos(m_direitos);
    AjustaFormComIdentificacao();
}

void TFormAncestral::SegurancaAbas(QTabWidget* abas)
{
    if (!abas)
        return;
    const QString propria = m_identificacao;
    for (int i = 0; i < abas->count(); ++i) {
        const QString nome = abas->widget(i)->objectName();
        if (!nome.contains(QLatin1String("pg")))
            continue;
        SetIDENTIFICACAO(nome);
        abas->setTabVisible(i, m_direitos.entrada);
    }
    SetIDENTIFICACAO(propria);
}

qlonglong TFormAncestral::MaximoDaColuna(const QString& tabela, const QString& coluna,
                                         const QString& condicao, const db::Params& params) const
{
    return frame::MaximoDaColuna(m_contexto.db, tabela, coluna, condicao, params);
}

bool TFormAncestral::EventoAcademico(qlonglong periodo, qlonglong orgao)
{
    const QSqlDatabase& base = m_contexto.db;
    const QDateTime agora = db::Clock::nowOn(base);
    return db::selectValue(base,
                           QStringLiteral("SELECT COUNT(*) FROM EVENTOACADEMICO WHERE "
                                          "CodTipoEvento = 43 AND CodPeriodoLetivo = :Periodo AND "
                                          "CodOrgao = :Orgao AND DataHoraInicio <= :Agora AND "
                                          "DataHoraFim >= :Agora"),
                           {{QStringLiteral("Periodo"), periodo},
                            {QStringLiteral("Orgao"), orgao},
                            {QStringLiteral("Agora"), agora}})
               .toInt() > 0;
}

void TFormAncestral::Escreve_na_TitleBar(const QString& texto)
{
    if (m_contexto.barra)
        m_contexto.barra->Escreve_na_TitleBar(texto);
}

void TFormAncestral::Escreve_na_StatusBar(const QString& texto)
{
    if (m_contexto.barra)
        m_contexto.barra->Escreve_na_StatusBar(texto);
}

void TFormAncestral::ConfirmaEdicaoCorrente()
{
    // A value the field refused was shown and stays in its control.
    for (ui::DataSource* fonte : ui::DataSource::under(this))
        if (fonte->isEditing() && !fonte->updateRecord())
            throw db::Abort();
}

void TFormAncestral::DestacaControleInvalido(QWidget* controle)
{
    DestacaControle(this, controle, QColor(Qt::blue));
}

void TFormAncestral::AoSalvarUmaVez(Handler handler)
{
    m_aoSalvar = std::move(handler);
    m_aoSalvarArmado = static_cast<bool>(m_aoSalvar);
}

void TFormAncestral::FormCreate()
{
    if (!m_dataSetAtivo)
        return;
    switch (m_dataSetAtivo->state()) {
    case db::DataSetState::Browse:
    case db::DataSetState::Edit:
    case db::DataSetState::Insert:
        AlteraEstadoForm(estadoDe(m_dataSetAtivo));
        break;
    default:
        break;
    }
}

bool TFormAncestral::DadosEmEdicao() const
{
    if (emEdicao(m_dataSetAtivo))
        return true;
    // Changes kept in a cache, not yet saved, would be lost as well.
    for (ui::DataSource* fonte : ui::DataSource::under(this))
        if (fonte->dataSet() && fonte->dataSet()->updatesPending())
            return true;
    for (const std::unique_ptr<Abas>& a : m_abas)
        for (const ParteRegistro& p : a->partes)
            if (p.propria && p.propria->Estado() != EstadoForm::Navegando)
                return true;
    return TFAtividadeEnsinoSumula::TemTextoDigitado(this);
}

bool TFormAncestral::FormCloseQuery()
{
    if (!DadosEmEdicao())
        return true;
    trazParaFrente();
    return ConfirmaFechamento();
}

void TFormAncestral::FormClose()
{
    if (m_contexto.barra) {
        m_contexto.barra->ResetStatusBar();
        m_contexto.barra->Estado_dos_Botoes({});
    }
}

void TFormAncestral::trazParaFrente()
{
    if (m_subJanela && m_subJanela->mdiArea())
        m_subJanela->mdiArea()->setActiveSubWindow(m_subJanela);
    raise();
}

void TFormAncestral::ligaAtivacao()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || sub == m_subJanela || !sub->mdiArea())
        return;
    m_subJanela = sub;
    QMdiArea* area = sub->mdiArea();
    // The area reports no active window while a dialog is up and this one
    // again when it closes: only coming from another window activates.
    connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* ativa) {
        if (!ativa)
            return;
        const bool volta = ativa == m_subJanela && !m_ativa;
        m_ativa = ativa == m_subJanela;
        if (volta)
            ui::reportErrors([this] { FormActivate(); });
    });
    if (area->activeSubWindow() == sub) {
        m_ativa = true;
        ui::reportErrors([this] { FormActivate(); });
    }
}

bool TFormAncestral::event(QEvent* e)
{
    // A window outside the main window's area activates as a window of its own.
    if (e->type() == QEvent::WindowActivate && isWindow())
        ui::reportErrors([this] { FormActivate(); });
    return QWidget::event(e);
}

void TFormAncestral::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    ligaAtivacao();
}

void TFormAncestral::setVisible(bool visible)
{
    // Once the window is built and before it first shows: a tab page scrolls
    // when it has less room than its controls need.
    if (visible && !m_rolagemPosta) {
        m_rolagemPosta = true;
        for (QTabWidget* abas : findChildren<QTabWidget*>())
            for (int i = 0; i < abas->count(); ++i)
                RolaSeNaoCouber(*abas->widget(i));
    }
    QWidget::setVisible(visible);
}

void TFormAncestral::closeEvent(QCloseEvent* e)
{
    // Every close question under one guard: a save its "Sim" starts that is
    // refused, or any step of the question that fails, is said and keeps the
    // window with what was typed.
    bool fecha = false;
    ui::reportErrors([this, &fecha] { fecha = FormCloseQuery(); });
    if (!fecha) {
        e->ignore();
        return;
    }
    // Its long-text windows go with it, giving nothing to rows about to go.
    TFAtividadeEnsinoSumula::FechaSemDevolver(this);
    FormClose();
    e->accept();
}

} // namespace frame
