#pragma once

#include "alunos/abavinculoaluno.h"
#include "alunos/pessoaaluno.h"
#include "frame/formancestral.h"
#include "pessoas/forminclusaopessoa.h"
#include "platform/db/querydataset.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

class QTabWidget;

namespace pessoas {
class TFrameNacionalidade;
class TFrameNecessidadesEspeciais;
class TFrameContatosAlternativos;
class TFrameVinculosPessoa;
} // namespace pessoas
namespace ui {
class DataSource;
}
namespace Ui {
class TFormPessoa;
}

namespace alunos {

class TAbaCurriculo;
class TAbaAtividadeAcademica;
class TAbaCreditoExterno;
class TAbaHistoricoTurma;
class TAbaIngresso;
class TAbaSituacao;
class TFrameAcompanhaAtividadeEnsino;
class TFrameOrientacaoAluno;
class TFrameProficienciaAluno;

// The record of a regular graduate student: the person (identification,
// addresses, special needs, clinical data, bonds), the person's course links
// and the tabs of what hangs on the current link. Each tab is a record part
// of its own rights code; one student window exists at a time.
class TFormPessoa : public frame::TFormAncestral, public pessoas::IAbrePessoa
{
    Q_OBJECT

public:
    explicit TFormPessoa(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormPessoa() override;

    // The tabs by position, hidden ones included.
    enum Aba {
        AbaIdentificacao,
        AbaEndereco,
        AbaNecessidades,
        AbaClinicos,
        AbaVinculoQorva,
        AbaIngresso,
        AbaSituacao,
        AbaHistorico,
        AbaOrientacao,
        AbaProficiencia,
        AbaAtividades,
        AbaCurriculo
    };

    void AbrePessoa(qlonglong codPessoa) override;
    void MostraAbaPessoa() override;
    // Applies the shown tab (its code, dataset and state).
    void PageControlAlunoChange();
    QTabWidget* PageControlAluno() const;
    qlonglong CodPessoaAtual() const { return m_codPessoa; }
    // The unit of the user's first row in the rights table, read once at
    // creation; 0 when the table holds none.
    qlonglong CodOrgaoDireitos() const { return m_codOrgaoDireitos; }

    void Inclusao() override;
    void Alteracao() override;
    void Salvamento() override;
    void Cancelamento() override;
    void Exclusao() override;
    void Localiza() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    // The person's and the link's checks, each failure after its message.
    bool FazConsistenciaPessoa();
    bool FazConsistenciaAluno();
    // Writes the person (and, with it, a link being typed) in one save.
    void SalvaPessoa();
    // Writes the link being typed for a person already saved.
    void SalvaAluno();

private:
    std::unique_ptr<Ui::TFormPessoa> ui;

public:
    db::QueryDataSet QueryPessoa;
    TAbaIngresso* Ingresso() const { return m_ingresso; }
    TAbaSituacao* Situacao() const { return m_situacao; }
    TFrameAcompanhaAtividadeEnsino* Atividades() const { return m_atividades; }
    TFrameOrientacaoAluno* Orientacao() const { return m_orientacao; }
    TAbaCurriculo* Curriculo() const { return m_curriculo; }
    TFrameProficienciaAluno* Proficiencia() const { return m_proficiencia; }
    TAbaHistoricoTurma* HistoricoTurma() const { return m_historicoTurma; }
    TAbaAtividadeAcademica* AtividadeAcademica() const { return m_atividadeAcademica; }
    TAbaCreditoExterno* CreditoExterno() const { return m_creditoExterno; }

protected:
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    bool PassouConsistenciaAntesExclusao(QString& mensagem, bool& pergunta) override;
    void ExcluiDataSetAtivo() override;
    bool PodeTrocarDeAba(QString& recusa) const override;
    void AbaMostrada(const frame::ParteRegistro& parte) override;
    void FormActivate() override;

private:
    // The person's boxes, made read only outside an edit.
    CamposPessoa m_camposPessoa;
    void montaPessoa();
    void montaAbas();
    void declaraAbas();
    void ligaControles();
    int abaAtual() const;
    bool naAbaCurso() const;
    bool naAbaCoTutela() const;
    bool naAbaPessoa() const;
    bool naAbaSituacao() const;
    bool naAbaAtividades() const;
    bool naAbaOrientacao() const;
    bool naAbaCurriculo() const;
    void OrientacaoDesatualizada();
    bool naAbaProficiencia() const;
    // The sub-tab of the histories on view, or null on another tab.
    QWidget* abaHistorico() const;
    void montaHistorico();
    // The history sub-tab's list again, on the row just saved.
    void ReabreHistorico();
    // A second enrolment of the link in the class, after its message.
    bool MatriculaRepetida(QWidget*& controle, QString& mensagem);
    void CarregaFoto();
    void MostraTitulo();
    void NovaPessoa(const pessoas::TFormInclusaoPessoa& busca);
    void AtualizacoesAluno();
    void SalvaNecessidades();
    void ParaNavegacao();
    // The link flags of the person; true for one of the active staff.
    bool AtualizaFlagsAluno(qlonglong codPessoa);
    void EntregaVinculo();
    void EscolheLista(const char* nome, const char* titulo, const char* sql, const char* campoNome,
                      const char* campoCodigo, const char* campoCodigoPessoa);
    void BotaoUFClick();
    void BotaoAnotacoesClick();
    bool ehServidor() const;

    ui::DataSource* m_fontePessoa = nullptr;
    pessoas::TFrameNacionalidade* m_nacionalidade = nullptr;
    pessoas::TFrameNecessidadesEspeciais* m_necessidades = nullptr;
    pessoas::TFrameContatosAlternativos* m_contatos = nullptr;
    pessoas::TFrameVinculosPessoa* m_vinculos = nullptr;
    TAbaIngresso* m_ingresso = nullptr;
    TAbaSituacao* m_situacao = nullptr;
    TFrameAcompanhaAtividadeEnsino* m_atividades = nullptr;
    TFrameOrientacaoAluno* m_orientacao = nullptr;
    TAbaCurriculo* m_curriculo = nullptr;
    TFrameProficienciaAluno* m_proficiencia = nullptr;
    TAbaHistoricoTurma* m_historicoTurma = nullptr;
    TAbaAtividadeAcademica* m_atividadeAcademica = nullptr;
    TAbaCreditoExterno* m_creditoExterno = nullptr;
    // The tabs that show what hangs on the current link, by page.
    std::map<QWidget*, TAbaVinculoAluno*> m_abasVinculo;
    qlonglong m_codPessoa = 0;
    qlonglong m_codOrgaoDireitos = 0;
    EstadoForm m_estadoNecessidades = EstadoForm::Navegando;
    bool m_servidor = false;
};

} // namespace alunos
