#pragma once

#include "components/localiza/camposconsulta.h"
#include "components/localiza/dialetobanco.h"
#include "components/localiza/estadolocaliza.h"
#include "components/localiza/filtros.h"
#include "components/localiza/pesquisasql.h"
#include "platform/db/dataset.h"

#include <QColor>
#include <QFlags>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {
class QueryDataSet;
}

namespace localiza {

class TFormLocalizaBD;

enum TOpcaoLocaliza : quint32 {
    olCarregarAoAbrir = 1u << 0,
    olPermitirRedimensionarJanela = 1u << 1,
    olGradeH = 1u << 2,
    olGradeV = 1u << 3,
    olMostrarTituloDosCampos = 1u << 4,
    olMultiSelecao = 1u << 5,
    olAcoesAnimadas = 1u << 6,
    olPermitirListarTodosRegistros = 1u << 7,
    olPosicionarAoDigitar = 1u << 8,
    olPermitirPosicionarAoDigitar = 1u << 9,
    olOrdenarNoClickDoTitulo = 1u << 10,
    olIndicarOrdenacao = 1u << 11,
    olPermitirSelecaoNula = 1u << 12,
    olPermitirSelecao = 1u << 13,
    olPermitirTrocarTipoSelecaoCampos = 1u << 14,
    olSelecionadoListaRefleteSelecao = 1u << 15,
    olBotaoNovo = 1u << 16,
    olPermitirOcultarPanelVisualizacao = 1u << 17,
    olPanelVisualizacaoVisivel = 1u << 18,
    olManterUltimaPesquisa = 1u << 19,
    olFecharSeUnicoRegistroOuVazio = 1u << 20,
    olFiltrosHabilitados = 1u << 21,
    olFiltrosVisivel = 1u << 22,
    olFiltrosMostrarImagem = 1u << 23,
    olNaoPermitirLocalizar = 1u << 24,
    olOcultarPainelTipoPesquisa = 1u << 25,
    olOcultarBarraStatus = 1u << 26,
    olOcultarQtdRegistrosMostrados = 1u << 27,
    olNaoNavegarViaTeclaUpDown = 1u << 28,
    olNaoPosicionarPrimeiroRegistroAoAbrir = 1u << 29
};
Q_DECLARE_FLAGS(TOpcoesLocaliza, TOpcaoLocaliza)

TOpcoesLocaliza OpcoesPadrao();

enum TTiposMsgUsuario { tmuInformacao, tmuErro, tmuAviso };
enum TTipoRetornoEventoLBD { trelbdNaoFechar, trelbdFecharComoNovo, trelbdFecharComoCancelar };
enum TTiposSelecaoCampos { tscBotoes, tscComboBox };

// Modal results of the search window.
enum ResultadoLocaliza { mrNenhum = 0, mrOk = 1, mrCancelar = 2, mrNovo = 6 };

// The optional caller-defined button of the search window.
struct TPropsBotaoCustomizavel
{
    QString Caption = QStringLiteral("Custom");
    bool LarguraAutomatica = true;
    int Largura = 61;
    QString Hint;
    QIcon Glyph;
    int ModalResultNoClick = mrNenhum; // closes the window with it; 0 keeps it open
    bool Mostrar = false;
    bool EnabledApenasSeHouverRegistros = true;
    std::function<void()> OnClick;
};

// A filter as a dialog declares it.
struct DefinicaoFiltro
{
    QString NomeFiltro;
    QString SQLFiltro;
    bool Enabled = true;
    bool Active = true;
    bool Visible = true;
    QString NomeExibicao; // empty: NomeFiltro
    QString Hint;
};

// Everything a dialog is, as one value in code: the later windows declare
// their dialogs this way, and nothing is read from the database to learn
// the fields.
struct DefinicaoLocaliza
{
    QString TxtTitulo = QStringLiteral("Selecione");
    QStringList SQL;
    TOpcoesLocaliza Opcoes = OpcoesPadrao();
    int TamMinimoCampoPesquisa = 3;
    TCamposDeConsulta CamposDeConsulta;
    QList<DefinicaoFiltro> Filtros;
    TTiposPadraoPesquisa TiposDePesquisaPadrao;
    QSize TamInicialJanela; // applied when valid
};

// The record search dialog: the caller sets SQL, restriction, filters and
// options and calls Escolhe with what to do with the chosen row.
class TLocalizaBDDialog : public QObject
{
    Q_OBJECT

public:
    TLocalizaBDDialog(const QSqlDatabase& database, const DefinicaoLocaliza& definicao,
                      QObject* parent = nullptr);
    ~TLocalizaBDDialog() override;

    QString TxtTitulo;
    QString TxtInicialDePesquisa;
    QString TxtDicaFixa;
    QString StrRestricaoParaClausulaWhere;
    QStringList SQL;
    int TamMinimoCampoPesquisa = 3;
    TTiposBancos TipoDoBancoDeDados = tbSQLite;
    TTiposSelecaoCampos TipoDeSelecaoCampos = tscBotoes;
    TTiposConetivo Filtros_TipoConetivoPadrao = tclbdAND;
    TCamposDeConsulta CamposDeConsulta;
    TTiposPadraoPesquisa TiposDePesquisaPadrao;
    TFiltros Filtros;
    TParametrosFiltro Parametros;
    QSize TamInicialJanela;
    int LarguraPanelVisualizacao = 200;
    int LarguraPanelFiltros = 200;
    QColor CorDaColunaDoCampoDeConsultaAtual = QColor(255, 255, 225); // tooltip yellow
    QColor CorDoFocoSelecionado = QColor(0, 0, 255);
    QColor CorDoFocoNaoSelecionado; // invalid: the palette's highlight
    QColor CorFonteFocoSelecionado = QColor(255, 255, 255);
    TPropsBotaoCustomizavel BotaoCustom;
    // The last window was closed by the custom button with a non-zero result.
    bool BotaoCustomClicado() const { return m_botaoCustomClicado; }

    // The remembered state: the items kept, in the group "owner.name" of the
    // settings file (an INI file). Nothing is read or written while
    // OpcoesPersistencia is empty.
    TOpcoesPersistenciaLocaliza OpcoesPersistencia;
    QString ArquivoEstado;
    TEstadoLocalizaBD Estado;
    QString GrupoEstado() const;
    // The state the properties give, for the items not remembered.
    TEstadoLocalizaBD EstadoPadrao() const;

    TOpcoesLocaliza Opcoes() const { return m_opcoes; }
    // olPosicionarAoDigitar brings olPermitirPosicionarAoDigitar, and
    // olFecharSeUnicoRegistroOuVazio brings olCarregarAoAbrir.
    void setOpcoes(TOpcoesLocaliza opcoes);

    // Events; all optional.
    std::function<void(const QString&, TTiposMsgUsuario)> OnMsgUsuario;
    std::function<void(TTipoRetornoEventoLBD&)> OnBotaoNovoClick;
    std::function<void()> OnPesquisaComeca, OnPesquisaTermina, OnTerminouUso, OnDuploClique,
        OnAfterCreateForm, OnBeforeExecute, OnBeforeFreeForm, OnShow;
    std::function<void(const QVariantList&)> OnAchaChange;
    std::function<void(const TRegCampoConsulta&, QString& sqlAtual)> OnCampoConsultaAtualChange;
    std::function<void(db::DataSet&)> OnAfterScroll, OnBeforeOpenDataSet, OnAfterOpenDataSet;

    // Runs the window; true when a row was chosen (or Novo pressed, or the
    // only row of a listing taken without showing).
    bool Execute();
    db::QueryDataSet* Query() const { return m_query.get(); }
    void TerminaUso();
    // Runs the window, hands the chosen row to `aoEscolher` and ends the use
    // in every case, also when `aoEscolher` throws; true when a row was chosen.
    bool Escolhe(const std::function<void(db::DataSet&)>& aoEscolher);
    bool NovoClicado() const { return m_novoClicado; }
    bool FechouPorVazio() const { return m_fechouPorVazio; }
    bool FechouPorRegistroUnico() const { return m_fechouPorUnico; }
    TFiltro& FiltroPorNome(const QString& nome) const { return Filtros.ItemPorNome(nome); }
    // Only during Execute; throws util::ValidationError otherwise.
    TFormLocalizaBD& FormLocalizaBD() const;

    const TRegCampoConsulta& UltimoCampoConsulta() const { return m_ultimoCampo; }
    QString PrimeiroTermoPesquisa() const { return m_primeiroTermo; }
    QList<db::Bookmark> RegistrosSelecionados() const { return m_selecionados; }
    QStringList DescricaoPesquisa;
    QString SQLExecutado, CriterioPesquisa, CriterioFiltros, DescricaoFiltros;

    // The last search, for olManterUltimaPesquisa.
    struct UltimaPesquisa
    {
        bool existe = false;
        QString texto;
        int indiceCampo = -1;
        TTipoPesquisaComum comum = tpcDefault;
        TTipoPesquisaData data = tpdDefault;
    };
    UltimaPesquisa Ultima;

private:
    std::unique_ptr<db::QueryDataSet> m_query;
    TOpcoesLocaliza m_opcoes;
    QPointer<TFormLocalizaBD> m_form;
    QPointer<TFormLocalizaBD> m_formSolto; // closed, awaiting its deferred deletion
    bool m_executando = false;
    bool m_estadoLido = false;
    bool m_novoClicado = false;
    bool m_fechouPorVazio = false;
    bool m_fechouPorUnico = false;
    bool m_botaoCustomClicado = false;
    TRegCampoConsulta m_ultimoCampo;
    QString m_primeiroTermo;
    QList<db::Bookmark> m_selecionados;
};

} // namespace localiza

Q_DECLARE_OPERATORS_FOR_FLAGS(localiza::TOpcoesLocaliza)
