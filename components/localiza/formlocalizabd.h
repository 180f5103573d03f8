#pragma once

#include "components/localiza/localizabd.h"
#include "platform/db/driverhandle.h"

#include <QDialog>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QStyleOptionViewItem;
class QTimer;
class QModelIndex;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace ui {
class DBGrid;
class DataSource;
} // namespace ui
namespace Ui {
class TFormLocalizaBD;
}

namespace localiza {

// The modal window of TLocalizaBDDialog: it serves one Execute and works on
// the dialog's query. Widgets carry the names tests use.
class TFormLocalizaBD : public QDialog
{
    Q_OBJECT

public:
    explicit TFormLocalizaBD(TLocalizaBDDialog& dialogo, QWidget* parent = nullptr);
    ~TFormLocalizaBD() override;

    // Settings of the dialog onto the window.
    void Configura();
    // What Execute asks before showing: -1 show the window, else the modal
    // result reached without showing it.
    int DecideAntesDeMostrar();
    void MarcaPesquisarAntesDeMostrar(bool marca) { m_pesquisarAntes = marca; }
    // After Execute: hidden, and deaf to the query and its data source; only
    // its deferred destruction is left.
    void Solta();

    // Actions, also reachable through the named widgets.
    bool Localiza(); // false when the search was refused or aborted
    void ListarTodos();
    void SelecionaCampo(int indice);
    void OrdenaPorColuna(int coluna);
    void AplicaFiltros();

    const TRegCampoConsulta& CampoAtual() const { return m_campoAtual; }
    int IndiceCampoAtual() const { return m_indiceCampo; }
    TTipoPesquisaComum TipoComum() const;
    TTipoPesquisaData TipoData() const;
    void DefineTipoComum(TTipoPesquisaComum tipo);
    void DefineTipoData(TTipoPesquisaData tipo);
    QString TextoBusca() const;
    TEstadoLocalizaBD CapturaEstado() const;
    void DefineTextoBusca(const QString& texto);
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    // The empty area callers fill with their own preview of the current row.
    QWidget* PVisualizacaoReg() const { return m_pVisualizacaoReg; }
    bool FechadoPeloBotaoCustom() const { return m_fechadoPeloCustom; }
    // Colours of a grid cell: the current field's column and the focused row.
    void PintaCelula(QStyleOptionViewItem& opcao, const QModelIndex& indice) const;

private:
    // The window's making: its controls kept by name, set up, then wired.
    void montaJanela();
    void guardaControles();
    void preparaControles();
    void ligaBotoes();
    void ligaCaixaDeBusca();
    void ligaGrade();
    void ligaCamposEFiltros();
    // Configura's parts, in its order.
    void configuraFiltros(TOpcoesLocaliza op);
    void configuraTiposDePesquisa();
    void configuraControles(TOpcoesLocaliza op);
    void configuraVisualizacao(TOpcoesLocaliza op);
    void configuraGradeEBarras(TOpcoesLocaliza op);
    void aplicaEstado(const TEstadoLocalizaBD& e);
    void montaCampos();
    void montaFiltros();
    void mensagem(const QString& texto, TTiposMsgUsuario tipo = tmuInformacao);
    // False when the user stopped the read.
    bool abre(const QString& sql, bool completa);
    // The statement opened: completed with the restriction, the filters and
    // the order, or only reordered.
    QString sqlDaAbertura(const QString& sql, bool completa);
    // The fields' visibility and titles from the field list; true when they
    // changed, so that the grid makes its columns anew.
    bool intitulaColunas();
    void arrumaColunas(bool colunasMudaram);
    void mostraOrdem();
    void ajustaLarguras();
    bool abreAguardando();
    void cabeLinhas(int linhas);
    // The window's size for the listing's rows and columns, measured once,
    // never smaller than it is.
    QSize tamanhoParaLinhas(int linhas, const QRect& tela);
    void mostraEspera(bool mostra);
    void aplicaBotaoCustom();
    void alternaOpcoesAvancadas();
    void atualizaRolagemCampos();
    void botaoCustomClicado();
    void mostraVisualizacao(bool mostra);
    void colunaArrastada();
    int colunaDoCampo(const QString& nome) const;
    void linhaClicada();
    void depoisDeRolar();
    void textoMudou();
    void ajustaDatas();
    void atualizaEstadoBusca();
    void atualizaAutoPosicionar();
    void autoPosiciona();
    void colar();
    void conetivo(QChar c);
    void confirma();
    void novo();
    QString valorDoCampoAtual() const;
    bool aceitaTecla(QChar c) const;
    // The events kept from the window while a read runs (true: kept).
    bool retemDuranteLeitura(QObject* watched, QEvent* event);
    // A key in the search box: true when the window dealt with it.
    bool teclaNaCaixa(QKeyEvent* k);
    // Up, Down, Page Up, Page Down in the search box move through the rows.
    void navegaPelaCaixa(int tecla);
    void mostraConjuncao();
    // The search controls of the field's kind (dates or text) and its
    // default search type.
    void mostraControlesDaCategoria(CategoriaTipoDado cat);
    // The caller's handler of a field change, which may change the statement.
    void avisaTrocaDeCampo();

    std::unique_ptr<Ui::TFormLocalizaBD> ui;
    QSize m_tamanhoMinimo;  // the window's own, whatever its contents
    int m_linhasACaber = 0; // rows listed before the window showed
    TLocalizaBDDialog& m_dlg;
    db::QueryDataSet* m_query;
    TCamposDeConsulta m_campos;
    TTiposPadraoPesquisa m_tipos;
    TRegCampoConsulta m_campoAtual;
    int m_indiceCampo = -1;
    QString m_sqlBase;
    QString m_sqlUltimaAbertura;   // completed: reordering reuses it
    QString m_sqlAntesDeCompletar; // for applying filters again
    Ordenacao m_ordem;
    bool m_ordemEscolhida = false;
    bool m_digitadoPeloUsuario = false;
    bool m_pesquisarAntes = false;
    bool m_podeLocalizar = true;
    bool m_configurando = false;
    // After a column is dragged title clicks do nothing until the waiting
    // display of the next opening ends (m_timerIdle).
    bool m_colunaMovida = false;
    bool m_arrumandoColunas = false;
    QStringList m_ordemArrastada; // field names in the order dragged to
    QTimer* m_timerIdle = nullptr;
    CategoriaTipoDado m_categoriaAnterior = CategoriaTipoDado::Texto;

    QWidget* m_pPesquisarPor;
    QLabel* m_lPesquisarPor;
    QWidget* m_tbPesquisas;
    QButtonGroup* m_botoesCampos;
    QComboBox* m_cbCampos;
    QGroupBox* m_lAcha;
    QLineEdit* m_editAcha;
    QDateEdit* m_data1;
    QDateEdit* m_data2;
    QLabel* m_lAte;
    QPushButton* m_btLocaliza;
    QPushButton* m_btOk;
    QPushButton* m_btCancelar;
    QPushButton* m_sbNovo;
    QGroupBox* m_rgOpcoes;
    QGroupBox* m_rgOpcoesData;
    QList<QRadioButton*> m_rbComum;
    QList<QRadioButton*> m_rbData;
    QCheckBox* m_cbAutoPosicionar;
    QToolButton* m_btConec;
    QToolButton* m_btFiltros;
    QWidget* m_pnConec;
    QPushButton* m_btAnd;
    QPushButton* m_btOr;
    QPushButton* m_sbListarTodos;
    QPushButton* m_sbAlteraVisual;
    QWidget* m_pRegistros;
    ui::DBGrid* m_grid;
    ui::DataSource* m_fonte;
    QGroupBox* m_gbFiltros;
    QVBoxLayout* m_linhasFiltros;
    QWidget* m_pConjuncao;
    QRadioButton* m_rbFiltroAnd;
    QRadioButton* m_rbFiltroOr;
    QWidget* m_pAplicarFiltro;
    QPushButton* m_sbAplicaFiltros;
    QLabel* m_lDicaFixa;
    QStatusBar* m_status;
    QLabel* m_painelRegistros;
    QLabel* m_painelFiltro;
    QLabel* m_painelMensagem;
    QLabel* m_painelAguarde;
    QWidget* m_pPesquisas;
    QScrollArea* m_rolagemCampos;
    QToolButton* m_btEsq;
    QToolButton* m_btDir;
    QTimer* m_animacaoConec = nullptr;
    bool m_conecAberto = false;
    QWidget* m_pBtCustomizavel;
    QPushButton* m_sbCustomizavel;
    QSplitter* m_splitVisualizacao;
    QWidget* m_pVisualizacaoReg;
    QWidget* m_pDir;
    QToolButton* m_sbVisualizaDados;
    bool m_fechadoPeloCustom = false;
    QWidget* m_pAguarde2;
    QPushButton* m_btInterrompe;
    db::QueryCanceller m_cancelador;
    bool m_aguardando = false;
};

} // namespace localiza
