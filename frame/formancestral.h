#pragma once

#include "frame/contexto.h"
#include "frame/janelaregistro.h"
#include "platform/db/sql.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QMdiSubWindow;
class QTabWidget;

namespace db {
class DataSet;
}
namespace ui {
class DataSource;
}
namespace Ui {
class TFormAncestral;
}

namespace frame {

class TAbaRegistro;

// One tab page of a record window, declared once (DeclaraAbas): while it is
// shown, the window's application code, active dataset, toolbar and controls
// follow it. A page holding a tab widget of its own may declare that one too:
// its pages are parts of the page's part, with the same rules.
struct ParteRegistro
{
    QWidget* pagina = nullptr;
    // The dataset the record toolbar drives on the page; none keeps the
    // enclosing part's (or the window's).
    db::DataSet* dataSet = nullptr;
    // The application code of the page's rights; empty keeps the enclosing
    // part's (or the window's own).
    QString codigo;
    // The code whose entry right shows the page, where it differs from
    // `codigo`; with neither, the page is always shown.
    QString codigoVisivel;
    QList<QWidget*> emEdicao;   // enabled while inserting or editing
    QList<QWidget*> emInclusao; // enabled only while inserting (key controls)
    QList<QWidget*> navegando;  // enabled only while browsing (the page's lists)
    // Opens what the page shows, each time it is shown.
    std::function<void()> aoMostrar;
    // A page that keeps its own rows: the record toolbar acts on it.
    TAbaRegistro* propria = nullptr;
    // The state the page is shown in where it is not its dataset's (a list
    // the toolbar only browses, a page that edits the window's record as a
    // whole); none follows the dataset.
    std::function<EstadoForm()> estado;
    // The page's own rule for leaving it for another page of its tab widget,
    // in place of PodeTrocarDeAba: true lets the change go on; `recusa`
    // holds the declared refusal and may be worded anew or emptied.
    std::function<bool(QString& recusa)> podeSair;
};

// Asks whether to close with typed work that would be lost ("Não" the
// default); true on "Sim".
bool ConfirmaFechamento();

// The ancestor of the record windows: one active dataset that the toolbar
// drives, rights from the window's application code, the states browse,
// insert and edit, and the transactional save and delete. Descendants
// override the hooks. The window is given its context (user, main connection,
// toolbar) at construction and reaches nothing else for them.
//
// A concrete window's constructor ends with FormCreate(), once its datasets
// and controls exist.
class TFormAncestral : public QWidget, public JanelaRegistro
{
    Q_OBJECT

public:
    using Handler = std::function<void(QObject* sender)>;
    // The context's types, by their short names in every window.
    using EstadoForm = frame::EstadoForm;
    using Botao = frame::Botao;
    using BotoesBarra = frame::BotoesBarra;
    using Direitos = frame::Direitos;

    explicit TFormAncestral(const Contexto& contexto, QWidget* parent = nullptr);
    ~TFormAncestral() override;

    // The record toolbar's operations.
    void Inclusao() override;
    void Alteracao() override;
    void Salvamento() override;
    // The toolbar's Salvar: Salvamento, under the one rule for what follows a
    // save whose transaction committed (reading the row or a list again, the
    // window's own steps after it): a failure there says the data were stored
    // and what could not be shown (NaoMostradoAposSalvar), and leaves the
    // window browsing, its list read again where the connection allows.
    void Salvar() override;
    void Cancelamento() override;
    void Exclusao() override;
    void Localiza() override {}
    void Imprime(int /*modo*/) override {}
    bool ImprimeHabilitado() const override { return m_imprimeHabilitado; }

    db::DataSet* DataSetAtivo() const { return m_dataSetAtivo; }
    void SetDataSetAtivo(db::DataSet* dataSet);
    // The last data source of the window on the active dataset; none without one.
    ui::DataSource* DataSourceAtivo() const;

    const Contexto& contexto() const { return m_contexto; }
    const Usuario& usuario() const;
    QSqlDatabase Conexao() const { return m_contexto.db; }

    QString IDENTIFICACAO() const { return m_identificacao; }
    void SetIDENTIFICACAO(const QString& codigo);
    // The rights of the current application code.
    const Direitos& direitos() const { return m_direitos; }
    EstadoForm Estado() const { return m_estadoForm; }

    // Hides the tabs whose name holds "pg" and whose code the user may not
    // enter, then restores the window's own rights.
    void SegurancaAbas(QTabWidget* abas);

    // Declares the pages of a tab widget as record parts. From then on a tab
    // change while the active dataset (or a page's own rows) is being edited
    // is refused with `recusaTroca` (no box when empty), pages whose
    // visibility code the user may not enter are hidden, and showing a page
    // applies its part (MostraParte). A nested tab widget is declared after
    // the one holding its page.
    void DeclaraAbas(QTabWidget* abas, std::vector<ParteRegistro> partes,
                     const QString& recusaTroca);
    // The part shown: the innermost declared page on view; none without parts.
    const ParteRegistro* ParteAtual() const;
    // The page on view that keeps its own rows, if any.
    TAbaRegistro* AbaPropria() const;
    // Applies the shown part: its code, its dataset, what opens it, the
    // state of its dataset and its page's own toolbar.
    void MostraParte();
    // Shows a page of a declared tab widget without the change rule (the
    // window's own moves, such as going to the next step of a save) and
    // applies its part.
    void MostraPagina(QWidget* pagina);
    // Puts a page on view without applying its part yet: the window loads
    // its data first, then calls MostraParte.
    void SelecionaPagina(QWidget* pagina);

    // The bound controls' values written and the window's checks passed;
    // else the offending control is marked, the text shown and db::Abort thrown.
    void ConsisteAntesSalvamento();
    // Posts the active dataset and applies its cached changes in one
    // transaction (joining a running one). On failure everything is rolled
    // back and the error passed on.
    void SalvaDataSetAtivo();
    virtual void ExcluiDataSetAtivo();
    // Reads the list again (its order and what others stored), back on the
    // row the person was on by its key: a row just saved stays current.
    virtual void ReordenaDataSet(db::DataSet* dataSet);
    virtual void AlteraEstadoForm(EstadoForm estado);

    // An academic event of type 43 for the period and unit is running now
    // (the server's time).
    bool EventoAcademico(qlonglong periodo, qlonglong orgao);
    // The largest value of the column on the main connection, 0 when none.
    qlonglong MaximoDaColuna(const QString& tabela, const QString& coluna,
                             const QString& condicao = {}, const db::Params& params = {}) const;
    void Escreve_na_TitleBar(const QString& texto);
    void Escreve_na_StatusBar(const QString& texto);
    // The toolbar's buttons, when the window has a toolbar.
    void Estado_dos_Botoes(const BotoesBarra& botoes);
    // Bound controls write what they hold into their fields.
    void ConfirmaEdicaoCorrente();
    void DestacaControleInvalido(QWidget* controle);
    // Runs once after the next Salvamento, also when nothing was edited.
    void AoSalvarUmaVez(Handler handler);
    void AoExcluir(Handler handler) { m_aposExcluir = std::move(handler); }

    bool LocalizaHabilitado = false;
    bool ConfirmaCancelamento = false;

protected:
    // 0 save, 1 delete.
    virtual void BeforeDataSetAtivoApplyUpdates(QObject* /*sender*/, int /*tipo*/) {}
    virtual void AfterDataSetAtivoApplyUpdates(QObject* /*sender*/, int /*tipo*/) {}
    virtual bool PassouConsistenciaAntesSalvamento(QWidget*& /*controle*/, QString& /*mensagem*/)
    {
        return true;
    }
    virtual bool PassouConsistenciaAntesExclusao(QString& /*mensagem*/, bool& /*pergunta*/)
    {
        return true;
    }
    virtual void MostraMensagem(const QString& texto);
    // After the checks and before the save's transaction: work that waits on
    // a peer (documents sent to their server), so that no transaction is
    // open meanwhile. What it leaves behind is taken back by
    // DesfazProcedimentosAntesTransacao when the save fails.
    virtual void ProcedimentosAntesTransacao(bool /*inclusao*/) {}
    // The save failed (or was refused) once ProcedimentosAntesTransacao had
    // begun, also when it failed itself: take back what it left behind. Runs
    // after the rollback, before the error reaches the person; whatever it
    // throws is dropped, so that the save's own error is the one shown.
    virtual void DesfazProcedimentosAntesTransacao(bool /*inclusao*/) {}
    virtual void ProcedimentosAntesPostDatasetAtivo(bool /*inclusao*/) {}
    virtual void ProcedimentosAposSalvamento(bool /*eraInclusao*/) {}
    // What the window could not show when a step after a committed save
    // failed, as the clause Salvar tells ("a janela não pôde ser atualizada").
    virtual QString NaoMostradoAposSalvar() const;
    // After such a failure: the window browses what was stored, the active
    // dataset read again where it was left closed. A window whose save reads
    // more (its other lists, a tree) reads it here too; errors are dropped.
    virtual void voltaAposSalvar();
    virtual void ProcedimentosAposExclusao() {}
    virtual void FormActivate() {}
    virtual void AjustaIdentificacao() {}
    virtual void AjustaFormComIdentificacao() {}

    // Creation step: the state follows the active dataset's.
    virtual void FormCreate();
    // Closing question: true lets the window close. Asked when DadosEmEdicao.
    virtual bool FormCloseQuery();
    // Typed work closing would lose: the active dataset in edit or any
    // dataset holding cached changes, a page with its own save in edit, a
    // long-text window of the window holding typed text.
    virtual bool DadosEmEdicao() const;
    // The window closes: status bar and record toolbar reset.
    virtual void FormClose();

    // Editing or inserting.
    static bool emEdicao(const db::DataSet* dataSet);
    // Whether a tab change is allowed now; by default not while the active
    // dataset or the shown page's own rows are being edited. `recusa` holds
    // the declared refusal and may be worded anew.
    virtual bool PodeTrocarDeAba(QString& recusa) const;
    // The declared tab widget whose change PodeTrocarDeAba decides; none
    // outside that question.
    const QTabWidget* AbasEmTroca() const { return m_abasEmTroca; }
    // A page of a declared tab widget was shown (after MostraParte).
    virtual void AbaMostrada(const ParteRegistro& /*parte*/) {}
    void setImprimeHabilitado(bool habilitado) { m_imprimeHabilitado = habilitado; }
    void trazParaFrente();

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void setVisible(bool visible) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ligaAtivacao();
    struct Abas;
    void abaMudou(Abas& abas, int indice);
    std::vector<const ParteRegistro*> cadeiaAtual() const;
    void mostraParteDesde(const QWidget* mudou);
    void habilitaControles(EstadoForm estado);
    void rodaAoSalvar();

    std::unique_ptr<Ui::TFormAncestral> ui;
    db::DataSet* m_dataSetAtivo = nullptr;
    QString m_identificacao;
    Contexto m_contexto;
    Direitos m_direitos;
    EstadoForm m_estadoForm = EstadoForm::Navegando;
    bool m_imprimeHabilitado = false;
    Handler m_aoSalvar;
    bool m_aoSalvarArmado = false;
    // Another desk's change refused the last save: "Cancelar" then reads the
    // rows again, so that the next try compares what is stored now.
    bool m_recusadaPorOutro = false;
    Handler m_aposExcluir;
    QPointer<QMdiSubWindow> m_subJanela;
    // The area's active window is this one (a dialog over it does not count).
    bool m_ativa = false;
    std::vector<std::unique_ptr<Abas>> m_abas;
    QString m_codigoJanela; // the window's own code, under its parts
    QPointer<TAbaRegistro> m_propriaMostrada;
    bool m_trocandoAba = false;
    bool m_rolagemPosta = false;
    const QTabWidget* m_abasEmTroca = nullptr;
};

} // namespace frame
