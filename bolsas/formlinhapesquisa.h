#pragma once

#include "frame/formcadastromestredetalhe.h"
#include "platform/db/sql.h"

#include <functional>
#include <memory>

namespace cursos {
struct AberturaLinha;
}
namespace frame {
class TFormPrincipal;
}
namespace ui {
class DataSource;
}
namespace Ui {
class TFormLinhaPesquisa;
}

namespace bolsas {

class TDadosLinha;

// The record window of one research line of a graduate program: its
// identification, keywords, researchers, knowledge areas, activity sectors
// and linked projects, on the line group of the main data module. A new line
// is saved on its own page before any other page is shown; areas, sectors
// and projects are stored as soon as they are chosen.
class TFormLinhaPesquisa : public frame::TFormCadastroMestreDetalhe
{
    Q_OBJECT

public:
    explicit TFormLinhaPesquisa(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormLinhaPesquisa() override;

    // Shows the line the program window asks for (modes 0 and 2), or starts
    // a new line of its program (mode 1), with the program's unit and, from
    // the tree, its concentration area.
    void Abre(const cursos::AberturaLinha& abertura);

    void Inclusao() override;
    void Salvamento() override;
    void Cancelamento() override;
    void Exclusao() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    TDadosLinha& Dados() const { return *m_dados; }

protected:
    void SalvarInclusaoMestre() override;
    void CancelarInclusaoMestre() override;
    void ExclusaoMestre() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    bool PodeTrocarDeAba(QString& recusa) const override;

private:
    void criaFontes();
    void declaraAbas();
    void ligaControles();
    void mostraColunas();
    QWidget* aba() const;

    // New rows of the lists stored at once.
    void incluiArea();
    void incluiSetor();
    void incluiProjeto();
    void salvaEscolha();
    void BotaoParticipanteClick();
    void BotaoAreaClick();

    void salvaLinha();
    void salvaPalavra();
    void salvaOuCancela(db::DataSet& dataSet, bool salva);

    std::unique_ptr<Ui::TFormLinhaPesquisa> ui;
    TDadosLinha* m_dados; // the main data module's, which outlives the window
    // The program (and its unit) of the lines made in the window.
    struct Programa
    {
        QVariant codigo, orgao, nomeOrgao;
    };
    Programa programaDaLinha() const;
    Programa m_programa;
    std::function<void()> m_aoFechar;

public:
    ui::DataSource* DataSourceLinha = nullptr;
    ui::DataSource* DataSourcePesquisadorLinha = nullptr;
    ui::DataSource* DataSourcePCLinha = nullptr;
    ui::DataSource* DataSourceAreaLinha = nullptr;
    ui::DataSource* DataSourceSetorLinha = nullptr;
    ui::DataSource* DataSourceLinhaProjeto = nullptr;
};

// The program window opens the line window for a line or a new one.
void RegistraLinhaPesquisa(frame::TFormPrincipal& principal);

} // namespace bolsas
