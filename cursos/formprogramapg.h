#pragma once

#include "cursos/dadosprograma.h"
#include "frame/formcadastromestredetalhe.h"
#include "platform/db/memorydataset.h"

#include <QPointer>
#include <memory>

class QAction;

namespace diplomalegal {
class TDBDiplomaLegal;
}
namespace localiza {
class TLocalizaBDDialog;
}
namespace ui {
class DataSource;
}
namespace Ui {
class TFormProgramaPG;
}

namespace cursos {

class TAbaAproveitamentoPrograma;
class TAbaAvaliacaoPrograma;
class TPesquisaPrograma;
class TUnidadesPrograma;
class TEnderecoPrograma;
class TDiplomasPrograma;
class TIdentificacaoPrograma;

// The record window of one graduate program: identification, the unit's
// address, evaluations, concentration areas with the tree of their lines and
// projects, lines, associated units, projects and approval indices. The
// program and its details are the program data group's datasets; lines and
// projects are created and edited in the research windows. Its parts:
// TIdentificacaoPrograma, TEnderecoPrograma, TDiplomasPrograma,
// TUnidadesPrograma, TPesquisaPrograma and the evaluation and approval pages.
class TFormProgramaPG : public frame::TFormCadastroMestreDetalhe, public IJanelaPrograma
{
    Q_OBJECT

public:
    explicit TFormProgramaPG(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormProgramaPG() override;

    // Loads the program whose code the caller put into the program query's
    // parameter.
    void AbreQuery();

    // What the program data reads of the window.
    void CriaArvoreAreaConcentracao() override;
    bool VerificaPreenchimento(const QString& controle) override;
    QString AnoInicio() const override;
    QString AnoFim() const override;

    void Inclusao() override;
    void Alteracao() override;
    void Salvamento() override;
    void Localiza() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    // The choices of the pickers, into the row being edited.
    void EscolheOrgao(db::DataSet& orgao);
    void EscolheAreaConhecimento(const QString& codigo, const QString& nome);
    void EscolheOrgaoAvaliador(qlonglong codigo, const QString& nome);
    void EscolheAnoInicio(int ano);
    void EscolheAnoFim(int ano);
    void EscolheOrgaoAssociado(qlonglong codigo, const QString& nome);
    // Periods of the index tabs: 1 and 2 start and end of the indices, 3 and
    // 4 of the minimums.
    void EscolhePeriodo(int botao, qlonglong codigo, const QString& texto);

    // The tree's popup items.
    QAction* IncluirLInha1() const;
    QAction* IncluirProjeto1() const;

    TDadosPrograma& Dados() const { return *m_dados; }

protected:
    void SalvarInclusaoMestre() override;
    void CancelarInclusaoMestre() override;
    void ExclusaoMestre() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool PodeTrocarDeAba(QString& recusa) const override;
    void ProcedimentosAntesPostDatasetAtivo(bool inclusao) override;
    void AfterDataSetAtivoApplyUpdates(QObject* sender, int tipo) override;
    void ProcedimentosAposSalvamento(bool eraInclusao) override;
    void voltaAposSalvar() override;

private:
    void ligaControles();
    void criaDiplomas();
    void criaLocalizadores();
    void declaraAbas();

    // Saving.
    bool FazConsistenciaPrograma();
    // Saves (Yes) or cancels the dataset after making it active.
    void salvaOuCancela(db::DataSet& dataSet, bool salva);

    std::unique_ptr<Ui::TFormProgramaPG> ui;
    QPointer<TDadosPrograma> m_dados;

public:
    ui::DataSource* DataSourcePrograma = nullptr;
    ui::DataSource* DataSourceAreaConcentracao = nullptr;
    ui::DataSource* DataSourceProgramaLinha = nullptr;
    ui::DataSource* DataSourceOrgaoAssociado = nullptr;
    ui::DataSource* DataSourceProgramaProjeto = nullptr;
    ui::DataSource* DataSourceAvaliacaoProgramaPG = nullptr;
    ui::DataSource* DataSourceAproveitamento = nullptr;
    ui::DataSource* DataSourceMinimoAprov = nullptr;
    ui::DataSource* DataSourceTipoAproveitamento = nullptr;
    diplomalegal::TDBDiplomaLegal* EditDiplomaLegal = nullptr;
    diplomalegal::TDBDiplomaLegal* DiplomaLegalAvaliacao = nullptr;

private:
    db::MemoryDataSet m_simNao;
    ui::DataSource* m_fonteSimNao = nullptr;
    TAbaAvaliacaoPrograma* m_avaliacao = nullptr;
    TAbaAproveitamentoPrograma* m_aproveitamento = nullptr;
    TPesquisaPrograma* m_pesquisa = nullptr;
    TUnidadesPrograma* m_unidades = nullptr;
    TEnderecoPrograma* m_endereco = nullptr;
    TDiplomasPrograma* m_diplomas = nullptr;
    TIdentificacaoPrograma* m_identificacao = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> m_localizaPrograma;
};

} // namespace cursos
