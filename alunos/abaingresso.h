#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QTabWidget;

namespace ui {
class DataSource;
}
namespace Ui {
class TAbaIngresso;
}

namespace alunos {

// The student's course links ("Curso") and the co-tutelle agreement of the
// current link ("Co-Tutela"): the lists, their statements, the pickers, the
// rules of a link and the state of the two sub-tabs. The student window
// declares the sub-tabs (Partes) and runs the saves; the current link is
// the one every course-dependent tab of the window shows.
class TAbaIngresso : public QWidget
{
    Q_OBJECT

public:
    TAbaIngresso(const frame::Contexto& contexto, db::DataSet& pessoa, QWidget* parent = nullptr);
    ~TAbaIngresso() override;

    // The person's links, newest ingress first; the link that was current is
    // current again when it still exists.
    void Abre(qlonglong codPessoa);
    void Fecha();

    // The two sub-tabs as record parts of PageControlIngresso.
    std::vector<frame::ParteRegistro> Partes();
    QTabWidget* PageControlIngresso() const;
    QWidget* AbaCurso() const;
    QWidget* AbaCoTutela() const;

    // The sub-tabs follow the window's state and rights.
    void AlteraEstado(frame::EstadoForm estado, const frame::Direitos& direitos);

    // A new link in insert state, with the defaults of a new link.
    void NovoVinculo();
    void AlteraVinculo();
    // Back to the full list of modalities after a save or a cancel.
    void RestauraModalidades();

    // The link's checks, each failure after its message: false stops the save.
    bool FazConsistenciaAluno();
    // The ingress date of the current link may lie at most 30 days ahead.
    bool IngressoDentroDoPrazo();
    // The credits rule and the proficiency copy live with the histories:
    // these hooks are filled there. Without them the credits pass.
    std::function<bool(qlonglong codCurso, int creditos)> TestaAproveitamento;
    std::function<void(qlonglong codPessoa, qlonglong nrSeqAlunoCursoPG)> RecuperacaoProficiencia;

    // Asks, then deletes the current link; the person's ALUNO row goes with
    // the last link the person has anywhere.
    void ExcluiVinculo();

    // The co-tutelle checks before the ancestor's save.
    bool ConsisteCoTutela(QWidget*& controle, QString& mensagem);
    // Whether Novo is offered on the co-tutelle tab: the link has no
    // agreement yet and the group may insert one.
    bool CoTutelaPermiteNovo();

    void AlternaPainelAluno(const QString& ambito);
    void LimpaCamposAmbito(const QString& ambito);
    void ParametrosDefault();

    // What the window knows of the person when a link is inserted.
    bool JaAluno = false;
    bool MatriculasEspeciais = false;

private:
    std::unique_ptr<Ui::TAbaIngresso> ui;

public:
    db::QueryDataSet QueryAlunoCursoPG;
    db::QueryDataSet QueryCoTutela;
    db::QueryDataSet QueryTipoAluno;
    db::QueryDataSet QueryTipoVinculoEmprego;
    db::QueryDataSet QueryModalidade;

private:
    void montaVinculos();
    void montaCoTutela();
    void ligaControles();
    void VinculoBeforePost(db::DataSet& q);
    db::UpdateAction VinculoUpdateRecord(db::DataSet& q, db::UpdateKind tipo);
    void EncerraMatriculasEspeciais(db::DataSet& q);
    void ConsisteVagas(db::DataSet& q);
    void VinculoAfterScroll();
    void MostraBolsas();
    void AbreCoTutela();
    void CoTutelaBeforePost(db::DataSet& q);
    bool temRegistros();
    QDate hoje() const;

    void BotaoCursoClick();
    void BotaoGrupoIngressoClick();
    void EscolheOrgao(const char* titulo, const QString& campoCodigo, const QString& campoNome);
    void BotaoAtividadeClick();
    void BotaoAreaClick();
    void BotaoLinhaClick();
    void BotaoInstituicaoClick();
    void BotaoOrientadorClick();

    frame::Contexto m_contexto;
    db::DataSet& m_pessoa;
    ui::DataSource* m_fonteVinculo = nullptr;
    ui::DataSource* m_fonteCoTutela = nullptr;
    frame::EstadoForm m_estado = frame::EstadoForm::Navegando;
    // The level, edition and class picked in this window, for the vacancy rule.
    qlonglong m_nivelEscolhido = 0;
    qlonglong m_edicaoEscolhida = 0;
    QString m_turmaEscolhida;
    bool m_comAcordo = false;
    bool m_abrindo = false;
};

} // namespace alunos
