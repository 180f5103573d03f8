#pragma once

#include "frame/direitos.h"
#include "frame/operationactions.h"

#include <QDialog>
#include <QList>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTimer;
class QToolBar;
class QWidget;

namespace ui {
class DataSource;
class DBNavigator;
} // namespace ui
namespace components {
class TPanelAviso;
}
namespace report {
class Report;
}
namespace Ui {
class TFormPrincipal;
}

namespace frame {

class TFormLogin;
class TFormPreview;
class JanelaRegistro;

// Settings the main window needs beyond the login's.
struct PrincipalConfig
{
    QString arquivoIni;          // "trelmo.ini": the last user
    QString nomeServidorTeste;   // display name of the test entry
    QString nomeServidorTesteId; // entry name of the test server
    QString nomeServidorProducaoId;
    QString chavePublica;    // the key file stations verify published installers with
    QStringList calculadora; // program and arguments of the accessories
    QStringList blocoDeNotas;
    QStringList calendario;
};

// Arranges the open, not minimised child windows side by side: Horizontal
// stacks them one above another, each as wide as the area ("Lado a Lado
// (horizontal)"); Vertical puts them in columns, each as high as the area.
void ladoALado(QMdiArea& area, Qt::Orientation orientation);

// The multiple-document main window: holds the logged-in user, turns the
// group's rights into enabled actions, the rights list and the rights table,
// and offers the child windows their services.
class TFormPrincipal : public QMainWindow
{
    Q_OBJECT

public:
    explicit TFormPrincipal(PrincipalConfig config, QWidget* parent = nullptr);
    ~TFormPrincipal() override;

    // Runs the login and builds the logged-in state. False when the program
    // ends instead (login cancelled or failed, a fatal configuration error).
    bool FormCreate(TFormLogin& login);

    // The logged-in user, one value per run.
    QString CodPessoaUsuario;
    QString IdentificacaoLogin;
    int GrupoLogado = 0;
    bool UsuarioGerencia = false;
    bool EscopoTotal = false;
    bool UsuarioUnicoOrgao = false;
    qlonglong CodOrgaoTrabalho = 0;
    QString AvisosConfiguracao;
    bool NovoAlunoSolicitado = false;
    QString VinculoDocenteSelecionado;
    QList<Permissao> Permissoes;

    QString NomeUsuario() const { return m_nomeUsuario; }
    void DefineNomeUsuario(const QString& nome) { m_nomeUsuario = nome; }

    // Child-window services.
    // Brings the open child of that class to the front (true), or creates one
    // with make() when create is true (false). ref receives a new window only.
    bool CriaJanela(const QMetaObject& classe, QWidget** ref, bool create,
                    const std::function<QWidget*()>& make);
    template <class T> bool CriaJanela(T*& ref, bool create = true)
    {
        QWidget* w = ref;
        const bool found = CriaJanela(T::staticMetaObject, &w, create, [] { return new T(); });
        if (!found && w)
            ref = static_cast<T*>(w);
        return found;
    }
    // Brings forward the open child made under the key, or opens one with
    // make() (windows of one class that show different things: one per key).
    bool CriaJanela(const QString& chave, const std::function<QWidget*()>& make);
    // An action's command: brings the open child of that class forward, or opens one.
    template <class T> std::function<void()> AbreJanela()
    {
        return [this] {
            T* janela = nullptr;
            CriaJanela(janela);
        };
    }
    // Shows a new child window, also when one of its class is open (windows
    // that may exist several times); the window frees itself when closed.
    void MostraNovaJanela(QWidget* janela);
    bool Ja_Criada(const QString& nome) const;
    // Modules that frame/ does not include (seguranca/, cursos/, bolsas/) wire their
    // windows to the main window's actions through this; errors of abre are
    // shown as those of every other window command.
    void LigaAcao(const QString& nomeAcao, std::function<void()> abre);
    // An application action without a registered window does nothing: it
    // stays disabled, whatever the rights, until its window is registered.
    static bool TemJanela(const QAction& acao);
    void DesligaAcoesSemJanela();
    void Estado_dos_Botoes(int novo, int alterar, int excluir, int salvar, int cancelar,
                           int localizar, int setimo, int oitavo);
    void ConfiguraBarra(ui::DataSource* dataSource);
    ui::DBNavigator* navigator() const { return m_navigator; }
    QMessageBox::StandardButton MostraMensagem(const QString& texto, QMessageBox::Icon tipo,
                                               QMessageBox::StandardButtons botoes);
    void ResetStatusBar();
    int BuscaMdiChildCount() const;
    void NavigatorMenu(QObject*) {}
    // Opens a preview child window on the report's pages.
    TFormPreview* PreviewPadrao(report::Report& relatorio);
    // Windows pass the state of their own buttons; the main window keeps none.
    void Hab_Desab_Botoes(const QVariantList&) {}

    // Frame parts that windows and tests reach.
    QMdiArea* mdiArea() const { return m_mdi; }
    const QList<QAction*>& ActionListAplicacoes() const { return m_aplicacoes; }
    const OperationActions& operacoes() const { return m_operacoes; }
    QLabel* painelStatus(int index) const;
    components::TPanelAviso* PanelAviso() const { return m_panelAviso; }
    QAction* acao(const QString& nome) const;
    void setFormSobre(QDialog* sobre) { m_sobre = sobre; }
    // The key file the stations verify published installers with.
    const QString& ChavePublica() const { return m_config.chavePublica; }

public slots:
    void NovoUsuario1Click();
    void AtualizaBarraCadastro();
    void ActionLocalizaExecute();
    void FecharTodasJanelas1Click();
    void SbCalcClick();
    void SbNotepadClick();
    void SbCalendarClick();
    void SobreoSistema1Click();
    void MostraAvisos();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void montaJanela();
    bool servidorDeTeste() const;
    void montaAcoesDeRegistro();
    void ligaAcoesDeJanelas();
    JanelaRegistro* janelaRegistroAtiva() const;
    void iniciaAcessorio(const QStringList& programa);
    void atualizaListaJanelas();

    std::unique_ptr<Ui::TFormPrincipal> ui;
    PrincipalConfig m_config;
    QString m_nomeUsuario;
    QMdiArea* m_mdi = nullptr;
    QToolBar* m_toolBarCad = nullptr;
    ui::DBNavigator* m_navigator = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_lAmbTeste = nullptr;
    QList<QLabel*> m_status;
    components::TPanelAviso* m_panelAviso = nullptr;
    QTimer* m_timerUmaVez = nullptr;
    QList<QAction*> m_aplicacoes;
    OperationActions m_operacoes;
    MainMenus m_menus;
    QList<QAction*> m_itensRegistro; // record items of "Arquivo", hidden without a record window
    QPointer<QDialog> m_sobre;
    bool m_mostrouAvisos = false;
};

// The program's main window while one exists; record windows reach its
// services through it.
TFormPrincipal* FormPrincipal();

} // namespace frame
