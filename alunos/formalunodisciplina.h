#pragma once

#include "alunos/matriculadisciplina.h"
#include "alunos/pessoaaluno.h"
#include "components/localiza/localizabd.h"
#include "frame/formancestral.h"
#include "pessoas/forminclusaopessoa.h"
#include "platform/db/querydataset.h"

#include <QString>
#include <memory>

class QTabWidget;

namespace frame {
class TFormPrincipal;
}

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
class TFormAlunoDisciplina;
}

namespace alunos {

class TAbaOrientacaoDisciplina;
class TAbaHistoricoDisciplina;

// The record of a person who takes part in a graduate program without a
// course link: the person (identification, addresses, special needs, clinical
// data, bonds), the person's enrolment rows of the window's kind
// ("Registros") and the tabs of what hangs on the current row (supervision,
// class history). One design for the special, post-doctoral and sandwich
// students; each tab is a record part of its own rights code.
class TFormAlunoDisciplina : public frame::TFormAncestral, public pessoas::IAbrePessoa
{
    Q_OBJECT

public:
    TFormAlunoDisciplina(const frame::Contexto& contexto, TipoAlunoDisciplina tipo,
                         QWidget* parent = nullptr);
    ~TFormAlunoDisciplina() override;

    TipoAlunoDisciplina Tipo() const { return m_tipo; }
    // The application code of the window's main-window action.
    QString CodigoAcao() const;

    void AbrePessoa(qlonglong codPessoa) override;
    void MostraAbaPessoa() override;
    // Applies the shown tab (its code, dataset and state).
    void PageControlAlunoChange();
    QTabWidget* PageControlAluno() const;
    qlonglong CodPessoaAtual() const { return m_codPessoa; }

    void Inclusao() override;
    void Alteracao() override;
    void Salvamento() override;
    void Cancelamento() override;
    void Exclusao() override;
    void Localiza() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    // The person's and the enrolment row's checks, each failure after its message.
    bool FazConsistenciaPessoa();
    bool FazConsistenciaAluno();
    // Writes the person (and, with it, an enrolment row being typed) in one save.
    void SalvaPessoa();
    // Writes the enrolment row being typed for a person already saved.
    void SalvaAluno();

private:
    std::unique_ptr<Ui::TFormAlunoDisciplina> ui;

public:
    db::QueryDataSet QueryPessoa;
    db::QueryDataSet QueryDisciplina; // the enrolment rows ("Registros")
    // Null in the window that has no such tab.
    TAbaOrientacaoDisciplina* Orientacao() const { return m_orientacao; }
    TAbaHistoricoDisciplina* Historico() const { return m_historico; }

protected:
    bool PodeTrocarDeAba(QString& recusa) const override;
    void AbaMostrada(const frame::ParteRegistro& parte) override;
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    // The person's boxes, made read only outside an edit.
    CamposPessoa m_camposPessoa;
    void montaPessoa();
    void montaDisciplina();
    void montaAbas();
    void declaraAbas();
    void ligaControles();
    // The tab on view.
    QWidget* abaAtual() const;
    bool naAbaPessoa() const;
    bool naAbaContatos() const;
    // The supervision or class-history tab on view, or null.
    TAbaMatriculaDisciplina* abaMatricula() const;
    QString codigoAba(const char* especial, const char* posDoutorado, const char* sanduiche) const;
    void CarregaFoto();
    void MostraTitulo();
    void NovaPessoa(const pessoas::TFormInclusaoPessoa& busca);
    void NovoRegistro();
    void AbreRegistros();
    void AtualizacoesAluno();
    void SalvaNecessidades();
    void ParaNavegacao();
    // The current enrolment row to the tabs that hang on it.
    void EntregaMatricula();
    // The person's flags; true for one of the university's active staff.
    bool AtualizaFlagsAluno(qlonglong codPessoa);
    // The checks of the window's kind before an enrolment row is saved.
    bool ConsisteRegistro();
    bool MesmoInicio();
    bool AlunoRegularAtivo();
    bool RegistroSobreposto();
    void ExcluiRegistro();
    void BeforePostQueryDisciplina(db::DataSet& q);
    // Pickers.
    void EscolhePrograma();
    void EscolhePeriodo();
    void EscolheProjeto();
    void EscolheInstituicaoOrigem();
    void EscolheNivelOrigem();
    void EscolheOrientadorOrigem();
    void BotaoAnotacoesClick();
    // A picker of the row writes only into a row being typed.
    bool registroEmEdicao();

    TipoAlunoDisciplina m_tipo;
    ui::DataSource* m_fontePessoa = nullptr;
    ui::DataSource* m_fonteDisciplina = nullptr;
    pessoas::TFrameNacionalidade* m_nacionalidade = nullptr;
    pessoas::TFrameNecessidadesEspeciais* m_necessidades = nullptr;
    pessoas::TFrameContatosAlternativos* m_contatos = nullptr;
    pessoas::TFrameVinculosPessoa* m_vinculos = nullptr;
    TAbaOrientacaoDisciplina* m_orientacao = nullptr;
    TAbaHistoricoDisciplina* m_historico = nullptr;
    qlonglong m_codPessoa = 0;
    EstadoForm m_estadoNecessidades = EstadoForm::Navegando;
    bool m_servidor = false;
};

// "Aluno Especial": enrolment rows of kind "1".
class TFormAlunoEspecial : public TFormAlunoDisciplina
{
    Q_OBJECT

public:
    explicit TFormAlunoEspecial(const frame::Contexto& contexto, QWidget* parent = nullptr);
};

// "Aluno Pós-Doutorado": enrolment rows of kind "4".
class TFormAlunoPosDoutorado : public TFormAlunoDisciplina
{
    Q_OBJECT

public:
    explicit TFormAlunoPosDoutorado(const frame::Contexto& contexto, QWidget* parent = nullptr);
};

// "Aluno Sanduíche": enrolment rows of kind "5".
class TFormAlunoSanduiche : public TFormAlunoDisciplina
{
    Q_OBJECT

public:
    explicit TFormAlunoSanduiche(const frame::Contexto& contexto, QWidget* parent = nullptr);
};

// Whom the notice before a new sandwich student names (settings).
void DefineContatoCadastroExterno(const QString& contato);
const QString& ContatoCadastroExterno();

// The persons with enrolment rows of the kind, in the units the user may
// manage under the window's code (every unit with full scope); `novo` offers
// "Novo".
localiza::DefinicaoLocaliza DefinicaoPesquisaAlunoDisciplina(TipoAlunoDisciplina tipo,
                                                             bool escopoTotal, bool novo);

// Wires the three windows to the main window's actions.
void RegistraJanelasAlunoDisciplina(frame::TFormPrincipal& principal);

} // namespace alunos
