#pragma once

#include "platform/db/rowset.h"
#include "platform/db/serverconfig.h"

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class TFormLogin;
}

namespace frame {

struct LoginConfig
{
    db::ServerTable servidores;
    QString arquivoIni;       // "trelmo.ini" of the user's configuration folder
    QString chavePublica;     // the publisher's key file for installers
    QString pastaAtualizacao; // private folder where a new installer is written
};

// The login window "Identifique-se": identifies the user, checks the password
// and the program's version, and leaves both connections open on OK.
class TFormLogin : public QDialog
{
    Q_OBJECT

public:
    explicit TFormLogin(LoginConfig config, QWidget* parent = nullptr);
    ~TFormLogin() override;

    // Results read by the main window after OK.
    QString IdentificacaoDigitada;
    int GrupoEscolhido = 0;
    QString CodPessoaLogin;
    QString NomePessoaLogin;
    QString PrimeiraAplicacao;
    bool GerenciaLogin = false;

    QString ServidorLogin() const { return m_servidorLogin; }
    int TentativasFalhas() const { return m_tentativasFalhas; }

    void DefineIdentificacao(const QString& identificacao)
    {
        IdentificacaoDigitada = identificacao;
    }

public slots:
    void BitBtnOkClick();
    void SpeedButton2Click();
    void SBAmbienteTesteClick();
    void Label7Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What happens on activation: the version label and the notice of an
    // open main connection.
    void FormActivate();
    // The last user of trelmo.ini, proposed when the window first shows.
    void propoeUltimoUsuario();
    bool conecta();
    bool VerificaUsuarioCamara(const QString& senha);
    bool identifica(db::RowSet* linha);
    void falhaIdentificacao();
    void escolheGrupo(const db::RowSet& identificacao);
    bool leAplicacoes();
    bool verificaVersao();
    void baixaEInstala();
    void desconectaAdmini();
    // Ends an attempt: the window stays for another one, with the typed
    // identification and an empty password.
    void stop();
    const db::ServerEntry& servidor() const;

    std::unique_ptr<Ui::TFormLogin> ui;
    LoginConfig m_config;
    QString m_servidorLogin;
    int m_tentativasFalhas = 0;
    bool m_ativado = false;
};

} // namespace frame
