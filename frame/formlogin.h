#pragma once

#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <memory>

#include "platform/db/rowset.h"
#include "platform/db/serverconfig.h"

namespace db {
class QueryDataSet;
}
namespace ui {
class DataSource;
class DBGrid;
} // namespace ui

namespace Ui {
class TFormLogin;
}

namespace frame {

struct LoginConfig {
    db::ServerTable servidores;
    QString arquivoIni;         // "trelmo.ini" of the user's configuration folder
    QString chavePublica;       // the publisher's key file for installers
    QString pastaAtualizacao;   // private folder where a new installer is written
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
    const LoginConfig& config() const { return m_config; }

    void DefineIdentificacao(const QString& identificacao) { IdentificacaoDigitada = identificacao; }

public slots:
    void BitBtnOkClick();
    void SpeedButton2Click();
    void SBAmbienteTesteClick();
    void Label7Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What happens on activation: the version label, the last user, and the
    // notice of an open main connection.
    void FormActivate();
    bool conecta();
    bool VerificaUsuarioCamara(const QString& senha);
    bool identifica(db::RowSet* linha);
    void falhaIdentificacao();
    bool escolheGrupo(const db::RowSet& identificacao);
    bool leAplicacoes();
    bool verificaVersao();
    bool baixaEInstala();
    void desconectaAdmini();
    void stop(); // ends an attempt: the window stays for another one
    const db::ServerEntry& servidor() const;

    std::unique_ptr<Ui::TFormLogin> ui;
    LoginConfig m_config;
    QString m_servidorLogin;
    int m_tentativasFalhas = 0;
    bool m_ativado = false;
};

// The user's choice among several groups: "Escolha de Perfil".
class TFormEscolheGrupo : public QDialog
{
    Q_OBJECT

public:
    // Lists the person's active groups of this system; grupo is the login's
    // GrupoEscolhido, changed only by a choice.
    TFormEscolheGrupo(const QSqlDatabase& database, qlonglong codPessoa, int* grupo, QWidget* parent = nullptr);
    ~TFormEscolheGrupo() override;

public slots:
    void BitBtn1Click();
    void DBGrid1DblClick();
    void DBGrid1ColEnter();

private:
    void copiaGrupo();

    std::unique_ptr<db::QueryDataSet> m_query1;
    ui::DataSource* m_dataSource1;
    ui::DBGrid* m_grid;
    int* m_grupo;
};

// The person's active groups of this system (ordered by description when ordered is true).
db::RowSet gruposAtivos(const QSqlDatabase& database, qlonglong codPessoa, bool ordered,
                        const QString& restricaoGrupos = {});

} // namespace frame
