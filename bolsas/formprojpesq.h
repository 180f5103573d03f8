#pragma once

#include "components/localiza/localizabd.h"
#include "frame/formcadastromestredetalhe.h"

#include <QPointer>
#include <functional>
#include <memory>

namespace cursos {
struct AberturaProjeto;
}
namespace frame {
class TDadosLocaliza;
class TFormPrincipal;
} // namespace frame
namespace ui {
class DataSource;
}
namespace Ui {
class TFormProjPesq;
}

namespace bolsas {

class TDadosProjeto;

// The record window of one research project: identification, details, the
// university's team, the external team, supporting institutions, keywords,
// bibliography, web addresses and evaluations. The rows are the project
// group's datasets (TDadosProjeto), whose rules run as rows are posted; a new
// project is saved with its coordinator, every other row one at a time.
class TFormProjPesq : public frame::TFormCadastroMestreDetalhe
{
    Q_OBJECT

public:
    explicit TFormProjPesq(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormProjPesq() override;

    // 1 new project, 2 existing one.
    void SetModoAbertura(int modo) { m_modoAbertura = modo; }
    void SetCodOrgao(qlonglong orgao) { m_codOrgao = orgao; }
    void SetCodPrograma(qlonglong programa) { m_codPrograma = programa; }
    // Shows the project the program window asks for, or starts a new one of
    // its program (and line); `aoFechar` runs when the window closes.
    void Abre(const cursos::AberturaProjeto& abertura);

    void Inclusao() override;
    void Alteracao() override;
    void Salvamento() override;
    void Cancelamento() override;
    void Exclusao() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    TDadosProjeto& Dados() const { return *m_dados; }

protected:
    void SalvarInclusaoMestre() override;
    void CancelarInclusaoMestre() override;
    void ExclusaoMestre() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    bool PodeTrocarDeAba(QString& recusa) const override;
    void voltaAposSalvar() override;

private:
    void criaFontes();
    void declaraAbas();
    void ligaControles();
    void mostraColunas();
    void reabre();
    QWidget* aba() const;

    // Identification.
    void mostraVinculo();
    void mostraSituacao();
    void mostraProjetoPai();
    void BotaoAreaClick();
    void BotaoLinhaClick();
    void BotaoProjetoPaiClick();
    void BotaoCoordenadorClick();
    void subprojetoClicado(bool sim);
    // The checks of the identification page before its row is posted.
    void consisteIdentificacao();

    // Teams.
    void BotaoParticipanteClick();
    void BotaoAtividadeClick();
    void BotaoPesquisadorClick();
    void BotaoAtividadeExternaClick();
    void mostraAtividade();
    void mostraAtividadeExterna();
    void consisteExterno();
    // A TFormLocaliza over the statement; the chosen row's name and code.
    bool escolhe(const QString& titulo, const QString& sql, QVariant& nome, QVariant& codigo);

    // Lists.
    void incluiApoio();
    void excluiApoio();
    void salvaPalavra();
    void BotaoURLClick();

    // Saving.
    void salvaProjeto();
    void salvaOuCancela(db::DataSet& dataSet, bool salva);

    std::unique_ptr<Ui::TFormProjPesq> ui;
    TDadosProjeto* m_dados; // the main data module's, which outlives the window
    std::unique_ptr<frame::TDadosLocaliza> m_localiza;
    std::unique_ptr<localiza::TLocalizaBDDialog> m_localizaLinha;
    std::unique_ptr<localiza::TLocalizaBDDialog> m_localizaProjeto;
    std::unique_ptr<localiza::TLocalizaBDDialog> m_localizaPesquisadorExterno;
    std::unique_ptr<localiza::TLocalizaBDDialog> m_localizaAtividade;

    int m_modoAbertura = 2;
    qlonglong m_codOrgao = 0;
    qlonglong m_codPrograma = 0;
    std::function<void()> m_aoFechar;

public:
    ui::DataSource* DataSourceProjetoPesq = nullptr;
    ui::DataSource* DataSourceAtivPesqProjeto = nullptr;
    ui::DataSource* DataSourcePesquisadorExterno = nullptr;
    ui::DataSource* DataSourceApoioExterno = nullptr;
    ui::DataSource* DataSourcePCProjeto = nullptr;
    ui::DataSource* DataSourceURL = nullptr;
    ui::DataSource* DataSourceAvaliacoes = nullptr;
};

// The researchers recorded in the project's other projects, with their
// institution; its parameter Projeto is the project shown.
localiza::DefinicaoLocaliza DefinicaoLocalizaPesquisadorExterno();

// The program window opens the project window for a project or a new one.
void RegistraProjetoPesquisa(frame::TFormPrincipal& principal);

} // namespace bolsas
