#pragma once

#include "frame/contexto.h"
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
#include <type_traits>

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
// and offers the child windows their context and its record toolbar.
class TFormPrincipal : public QMainWindow, public BarraRegistro
{
    Q_OBJECT

public:
    explicit TFormPrincipal(PrincipalConfig config, QWidget* parent = nullptr);
    ~TFormPrincipal() override;

    // Runs the login and builds the logged-in state. False when the program
    // ends instead (login cancelled or failed, a fatal configuration error).
    bool FormCreate(TFormLogin& login);

    // The logged-in user, one value per run.
    Usuario usuario;
    QString AvisosConfiguracao;
    bool NovoAlunoSolicitado = false;
    QString VinculoDocenteSelecionado;

    // What a child window is given: the user, the main connection and this
    // window's toolbar.
    Contexto contexto();

    // Child-window services.
    // Brings the open child of that class to the front (true), or creates one
    // with make() when create is true (false). ref receives a new window only.
    bool CriaJanela(const QMetaObject& classe, QWidget** ref, bool create,
                    const std::function<QWidget*()>& make);
    template <class T> bool CriaJanela(T*& ref, bool create = true)
    {
        QWidget* w = ref;
        const bool found = CriaJanela(T::staticMetaObject, &w, create, [this]() -> QWidget* {
            // A window that takes no context (a plain child) is made without one.
            if constexpr (std::is_constructible_v<T, const Contexto&>)
                return new T(contexto());
            else
                return new T();
        });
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
    // The record toolbar and the status bar.
    void Estado_dos_Botoes(const BotoesBarra& botoes) override;
    void AplicaDireitos(const Direitos& direitos) override;
    void ConfiguraBarra(ui::DataSource* dataSource) override;
    void HabilitaNavegador(bool habilitado) override;
    void Escreve_na_TitleBar(const QString& texto) override;
    void Escreve_na_StatusBar(const QString& texto) override;
    void ResetStatusBar() override;
    int BuscaMdiChildCount() const override;
    void Aciona(const QString& nomeAcao) override;
    void MostraJanela(const QString& chave, const std::function<QWidget*()>& make) override
    {
        CriaJanela(chave, make);
    }
    ui::DBNavigator* navigator() const { return m_navigator; }
    QMessageBox::StandardButton MostraMensagem(const QString& texto, QMessageBox::Icon tipo,
                                               QMessageBox::StandardButtons botoes);
    void NavigatorMenu(QObject*) {}
    // Opens a preview child window on the report's pages.
    TFormPreview* PreviewPadrao(report::Report& relatorio);
    // Windows pass the state of their own buttons; the main window keeps none.
    void Hab_Desab_Botoes(const QVariantList&) {}

    // Frame parts that windows and tests reach.
    QMdiArea* mdiArea() const override { return m_mdi; }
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
    // Closes every child window, each of which may refuse; true when none
    // is left.
    bool FechaJanelas();
    void montaJanela();
    bool servidorDeTeste() const;
    void montaAcoesDeRegistro();
    void ligaAcoesDeJanelas();
    JanelaRegistro* janelaRegistroAtiva() const;
    void iniciaAcessorio(const QStringList& programa);
    void atualizaListaJanelas();

    std::unique_ptr<Ui::TFormPrincipal> ui;
    PrincipalConfig m_config;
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
