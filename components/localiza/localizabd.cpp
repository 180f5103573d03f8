/*
 * Runs a search window over a query and hands the chosen row back to the caller. Execute makes a
 * fresh window each time, lets the caller's handlers adjust the settings, configures the window,
 * and shows it unless the first reading already settles the result. Escolhe wraps Execute: it runs
 * the caller's step while the query is still open on the chosen row, then closes the query through
 * TerminaUso. Window state is read at the first Execute, captured after an accepted one, and
 * written to its file when the dialog is destroyed.
 */
#include "components/localiza/localizabd.h"

#include "components/localiza/formlocalizabd.h"
#include "platform/db/querydataset.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/util/validationerror.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>

namespace localiza {

TOpcoesLocaliza OpcoesPadrao()
{
    return olPermitirRedimensionarJanela | olGradeH | olGradeV | olMostrarTituloDosCampos |
           olAcoesAnimadas | olOrdenarNoClickDoTitulo | olIndicarOrdenacao | olPermitirSelecao |
           olPermitirTrocarTipoSelecaoCampos | olSelecionadoListaRefleteSelecao;
}

TLocalizaBDDialog::TLocalizaBDDialog(const QSqlDatabase& database, const DefinicaoLocaliza& d,
                                     QObject* parent)
    : QObject(parent), TxtTitulo(d.TxtTitulo), SQL(d.SQL),
      TamMinimoCampoPesquisa(d.TamMinimoCampoPesquisa),
      TipoDoBancoDeDados(TipoBancoDaConexao(database)), CamposDeConsulta(d.CamposDeConsulta),
      TiposDePesquisaPadrao(d.TiposDePesquisaPadrao), TamInicialJanela(d.TamInicialJanela),
      m_query(std::make_unique<db::QueryDataSet>(database))
{
    // Goes through setOpcoes, not straight to m_opcoes, so that the options implied by others are
    // added here too.
    setOpcoes(d.Opcoes);
    Parametros.ReconstroiParametros(SQL.join(QLatin1Char('\n')));
    for (const DefinicaoFiltro& f : d.Filtros) {
        TFiltro& novo = Filtros.Adiciona(f.NomeFiltro, f.SQLFiltro, f.Enabled, f.Active, f.Visible,
                                         f.NomeExibicao);
        novo.Hint = f.Hint;
    }
}

TLocalizaBDDialog::~TLocalizaBDDialog()
{
    // The windows hold a reference to this dialog and a plain pointer to its query, so they must
    // go while both still exist.
    delete m_form;
    delete m_formSolto;
    if (!OpcoesPersistencia || ArquivoEstado.isEmpty())
        return;
    // Items never captured are written as the properties give them.
    TEstadoLocalizaBD e = EstadoPadrao();
    // The itens mask tells which parts were really captured or read; a part whose bit is missing
    // keeps the default already in e.
    const TEstadoLocalizaBD& atual = Estado;
    if (atual.itens & oplTamanhoEPosicaoJanela) {
        e.JanelaPos = atual.JanelaPos;
        e.JanelaTam = atual.JanelaTam;
    }
    if (atual.itens & oplTipoVisualCampos)
        e.TipoVisualizacaoCampos = atual.TipoVisualizacaoCampos;
    if (atual.itens & oplEstadosDosFiltros)
        e.FiltrosAsString = atual.FiltrosAsString;
    if (atual.itens & oplVisibilidadePainelFiltros) {
        e.PanelFiltros_Largura = atual.PanelFiltros_Largura;
        e.PanelFiltros_Visivel = atual.PanelFiltros_Visivel;
    }
    if (atual.itens & oplVisibilidadePainelVisualizacaoReg) {
        e.PanelVisualReg_Largura = atual.PanelVisualReg_Largura;
        e.PanelVisualReg_Visivel = atual.PanelVisualReg_Visivel;
    }
    if (atual.itens & oplCampoConsultaAtual)
        e.NomeCampoConsultaAtual = atual.NomeCampoConsultaAtual;
    if (atual.itens & oplCampoOrdenacao)
        e.CamposOrdenacao = atual.CamposOrdenacao;
    if (atual.itens & oplVisibilidadeOpcoesAvancadas)
        e.OpcoesAvancadas_Visivel = atual.OpcoesAvancadas_Visivel;
    if (atual.itens & oplTipoDePesquisa) {
        e.TipoPesquisaComum = atual.TipoPesquisaComum;
        e.TipoPesquisaData = atual.TipoPesquisaData;
    }
    e.itens = OpcoesPersistencia;
    e.Grava(ArquivoEstado, GrupoEstado());
}

// Key of this dialog's state within the file: an owner named "pedidos" and a dialog named "busca"
// give "pedidos.busca". Reading and writing both build it from the current object names, so
// renaming either one leaves the saved state unfound.
QString TLocalizaBDDialog::GrupoEstado() const
{
    const QString dono = parent() ? parent()->objectName() : QStringLiteral("nilaa");
    return dono + QLatin1Char('.') + objectName();
}

// State as the properties describe it. The window position, the sort fields and the advanced
// options' visibility are not set here and keep what TEstadoLocalizaBD starts with.
TEstadoLocalizaBD TLocalizaBDDialog::EstadoPadrao() const
{
    TEstadoLocalizaBD e;
    e.JanelaTam = TamInicialJanela.isValid() ? TamInicialJanela : QSize(0, 0);
    e.TipoVisualizacaoCampos = TipoDeSelecaoCampos == tscComboBox ? 1 : 0;
    e.FiltrosAsString = EstadosComoTexto(Filtros);
    e.PanelFiltros_Visivel = m_opcoes & olFiltrosVisivel;
    e.PanelVisualReg_Visivel = m_opcoes & olPanelVisualizacaoVisivel;
    e.PanelFiltros_Largura = LarguraPanelFiltros;
    e.PanelVisualReg_Largura = LarguraPanelVisualizacao;
    // The first field marked as current wins; later marks are ignored once a name has been taken.
    for (int i = 0; i < CamposDeConsulta.Quantidade(); ++i)
        if (CamposDeConsulta[i].CampoConsultaAtual && e.NomeCampoConsultaAtual.isEmpty())
            e.NomeCampoConsultaAtual = CamposDeConsulta[i].NomeCampo;
    e.TipoPesquisaComum = TiposDePesquisaPadrao.CamposAlfaNumericos;
    e.TipoPesquisaData = TiposDePesquisaPadrao.CamposData;
    return e;
}

// Adds the options that others depend on before storing them, so m_opcoes may hold more than was
// passed in. A window that already exists is configured again at once.
void TLocalizaBDDialog::setOpcoes(TOpcoesLocaliza opcoes)
{
    if (opcoes & olPosicionarAoDigitar)
        opcoes |= olPermitirPosicionarAoDigitar;
    if (opcoes & olFecharSeUnicoRegistroOuVazio)
        opcoes |= olCarregarAoAbrir;
    m_opcoes = opcoes;
    if (m_form)
        m_form->Configura();
}

// Valid from the window's creation in Execute until it is let go, which includes the
// OnBeforeFreeForm handler; outside that span it throws.
TFormLocalizaBD& TLocalizaBDDialog::FormLocalizaBD() const
{
    if (!m_form)
        throw util::ValidationError(QStringLiteral(
            "A FormLocalizaBD só é instanciada ao se executar o método EXECUTE!, Por enquanto ela "
            "não existe!"));
    return *m_form;
}

// The query is closed before the handler runs, so OnTerminouUso can't read the chosen row.
void TLocalizaBDDialog::TerminaUso()
{
    m_query->close();
    if (OnTerminouUso)
        OnTerminouUso();
}

namespace {

// Runs what a pick does with the chosen row: each line edit whose text it
// changed shows the text from its beginning (setText leaves the caret at the
// end, and a long text would show only its end), whether it is bound to a
// field or filled by the window itself.
void mostraInicioDosTextosEscolhidos(const std::function<void()>& passo)
{
    // Guarded pointers, because the step may destroy some of these edits before they are looked at
    // again.
    QList<std::pair<QPointer<QLineEdit>, QString>> antes;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            antes.append({edit, edit->text()});
    passo();
    for (const auto& [edit, texto] : antes)
        if (edit && edit->text() != texto)
            edit->setCursorPosition(0);
}

} // namespace

bool TLocalizaBDDialog::Escolhe(const std::function<void(db::DataSet&)>& aoEscolher)
{
    bool escolheu = false;
    try {
        escolheu = Execute();
        if (escolheu && aoEscolher)
            mostraInicioDosTextosEscolhidos([&] { aoEscolher(*m_query); });
    } catch (...) {
        TerminaUso();
        throw;
    }
    TerminaUso();
    return escolheu;
}

// True when the window ended with mrOk or mrNovo; the query is then left open for the caller, who
// ends with TerminaUso. A call made while another is running returns false at once.
bool TLocalizaBDDialog::Execute()
{
    if (m_executando)
        return false;
    m_executando = true;
    if (!m_estadoLido && OpcoesPersistencia && !ArquivoEstado.isEmpty())
        Estado = TEstadoLocalizaBD::Le(ArquivoEstado, GrupoEstado(), OpcoesPersistencia);
    m_estadoLido = true;
    delete m_formSolto; // a window let go whose turn to be destroyed never came
    m_form = new TFormLocalizaBD(*this);
    bool resultado = false;
    int modal = mrNenhum;
    m_fechouPorVazio = m_fechouPorUnico = m_botaoCustomClicado = false;
    try {
        if (OnAfterCreateForm)
            OnAfterCreateForm();
        if (OnBeforeExecute)
            OnBeforeExecute();
        // The placeholders may have changed with the lines of SQL.
        Parametros.ReconstroiParametros(SQL.join(QLatin1Char('\n')));
        // Comes after both handlers, so that what they changed in the properties reaches the
        // window.
        m_form->Configura();
        // An initial search text set by the caller takes precedence over repeating the last
        // search.
        const bool repete =
            (m_opcoes & olManterUltimaPesquisa) && Ultima.existe && TxtInicialDePesquisa.isEmpty();
        if (repete) {
            m_form->SelecionaCampo(Ultima.indiceCampo);
            m_form->DefineTextoBusca(Ultima.texto);
            m_form->DefineTipoComum(Ultima.comum);
            m_form->DefineTipoData(Ultima.data);
        }
        m_form->MarcaPesquisarAntesDeMostrar(repete);
        modal = m_form->DecideAntesDeMostrar();
        if (modal < 0) {
            if (OnShow)
                OnShow();
            modal = ui::DialogRunner::instance().run(*m_form);
        } else {
            // Reached only when the window was never shown: mrCancelar then stands for an empty
            // result and mrOk for a single row.
            m_fechouPorVazio = modal == mrCancelar;
            m_fechouPorUnico = modal == mrOk;
        }
        m_botaoCustomClicado = m_form->FechadoPeloBotaoCustom();
        resultado = modal == mrOk || modal == mrNovo;
        // A cancelled window leaves the last captured state and field as they were.
        if (resultado) {
            m_ultimoCampo = m_form->CampoAtual();
            if (OpcoesPersistencia) {
                Estado = m_form->CapturaEstado();
                Estado.itens = OpcoesPersistencia;
            }
        }
        m_novoClicado = modal == mrNovo;
        // Keeps what comes before the first connective: "ana & maria" gives "ana", and a text
        // without connectives is kept whole, trimmed.
        m_primeiroTermo = m_form->TextoBusca()
                              .section(QRegularExpression(QStringLiteral("[&|]")), 0, 0)
                              .trimmed();
        if (!resultado)
            TerminaUso();
    } catch (const util::ValidationError& e) {
        // A validation error is shown to the user and counts as a cancelled search, so the release
        // of the window below still takes place. Other exceptions skip that part, hence their own
        // cleanup before going on to the caller.
        ui::MessageService::instance().error(QStringLiteral("Erro: ") + e.message());
        TerminaUso();
        resultado = false;
    } catch (...) {
        TerminaUso();
        m_executando = false;
        delete m_form;
        throw;
    }
    m_executando = false;
    // Taken before the window lets go of the query; an inactive query gives an empty list.
    m_selecionados = m_query->isActive() ? m_query->selectedBookmarks() : QList<db::Bookmark>{};
    if (OnBeforeFreeForm)
        OnBeforeFreeForm();
    // Let go of the query now; the widgets go when the program is next idle,
    // so the caller's work on the chosen row does not wait for them.
    if (m_form) {
        m_form->Solta();
        m_formSolto = m_form.data();
        m_form = nullptr;
        m_formSolto->deleteLater();
    }
    Filtros.RemoveExcluirAposUso();
    return resultado;
}

} // namespace localiza
