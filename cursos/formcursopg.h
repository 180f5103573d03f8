#pragma once

#include "cursos/dadoscurso.h"
#include "frame/formancestral.h"

#include <QString>
#include <functional>
#include <memory>

class QTabWidget;

namespace diplomalegal {
class TDBDiplomaLegal;
}
namespace frame {
class TFormPrincipal;
class TAbaRegistro;
} // namespace frame
namespace ui {
class DataSource;
}
namespace Ui {
class TFormCursoPG;
}

namespace cursos {

class TAbaGrupoAlternativo;
class TAbaGrupoIngresso;
class TAbaEstruturaCurso;
class TAbaRequisitosCurso;
class TAreasCurso;
class TIdentificacaoCurso;
class TAvaliacaoCurso;
class TRegistroCurso;

// The record window of one stricto-sensu course. Each tab is a part of the
// course with its own application code, so that rights are granted per tab;
// the rows live in the course data module, which reads this window's fields
// and controls through IJanelaCurso. The course record (TRegistroCurso), its
// identification (TIdentificacaoCurso), the areas (TAreasCurso) and the
// evaluation history (TAvaliacaoCurso) are parts of their own.
class TFormCursoPG : public frame::TFormAncestral, public IJanelaCurso
{
    Q_OBJECT

public:
    explicit TFormCursoPG(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormCursoPG() override;

    // What the course data reads.
    qlonglong CodCursoAtual() const override;
    qlonglong CodNivelCursoAtual() const override;
    qlonglong CodProgramaArea() const override;
    qlonglong CodAreaConcentracaoEscolhida() const override;
    QString CodAreaConhecimentoEscolhida() const override;
    QString NomeAreaConhecimentoEscolhida() const override;
    QString Texto(const QString& controle) const override;
    void DefineTexto(const QString& controle, const QString& texto) override;
    QDate Data(const QString& controle) const override;
    void Foca(const QString& controle) override;

    // The course whose requirement lists were last filled; 0 none.
    qlonglong CodCursoGrades = 0;
    // A new course is being inserted and its CURSOQORVA row was appended.
    bool CursoNovo = false;
    // The program of the course shown.
    qlonglong CodProgramaCurso = 0;

    // Loads the course (0: an empty window for a new one).
    void CarregaCurso(qlonglong codCurso);

    void Inclusao() override;
    void Alteracao() override;
    void Salvamento() override;
    void Exclusao() override;
    void Localiza() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    // The pickers' choices, as their dialogs hand them over.
    void EscolheNivel(qlonglong codigo, const QString& nome);
    void EscolhePrograma(qlonglong codPrograma, qlonglong codOrgao, const QString& nomeOrgao);
    void EscolheResponsavel(qlonglong codPessoa, const QString& nome);
    // The evaluation's unit and years.
    void EscolheOrgao(qlonglong codOrgao, const QString& sigla);
    void EscolheAnoInicio(int ano);
    void EscolheAnoFim(int ano);

    QTabWidget* PageControlCursoPG() const;
    // The page of alternative-activity groups, a sub-tab of the curricula.
    TAbaGrupoAlternativo* AbaGrupoAlternativo() const { return m_abaGrupos; }
    TAbaGrupoIngresso* AbaGrupoIngresso() const { return m_abaIngresso; }

protected:
    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    void ProcedimentosAntesPostDatasetAtivo(bool inclusao) override;
    void ProcedimentosAposSalvamento(bool eraInclusao) override;
    void voltaAposSalvar() override;
    void AbaMostrada(const frame::ParteRegistro& parte) override;

private:
    // The code of the tab shown (its page's name).
    QString aba() const;
    // The curricula's sub-tab of curricula or of activities is shown.
    bool naEstrutura() const;
    void declaraPartes();
    // Reopens a list of a tab with the current keys, unless it holds changes.
    void reabre(db::QueryDataSet& q, const db::Params& valores);
    void estadoAreasAfins(EstadoForm estado);
    void ligaControles();
    void criaPesquisas();
    QWidget* controle(const QString& nome) const;
    void criaAbasProprias();

    std::unique_ptr<Ui::TFormCursoPG> ui;
    TDadosCurso* m_dados = nullptr;
    ui::DataSource* dsCursoPG = nullptr;
    ui::DataSource* dsCursoQorva = nullptr;
    ui::DataSource* dsConcentracaoCurso = nullptr;
    ui::DataSource* dsAreaConhecimento = nullptr;
    ui::DataSource* DataSourceHistoricoCurso = nullptr;
    ui::DataSource* dsTipoSituacao = nullptr;
    ui::DataSource* dsRegimeCurso = nullptr;
    ui::DataSource* dsMes = nullptr;
    ui::DataSource* dsPeriodicidade = nullptr;
    diplomalegal::TDBDiplomaLegal* DBDiplomaLegal = nullptr;
    diplomalegal::TDBDiplomaLegal* EditDiplomaLegal = nullptr;
    TIdentificacaoCurso* m_identificacao = nullptr;
    TAbaRequisitosCurso* m_abaRequisitos = nullptr;
    TAreasCurso* m_areas = nullptr;
    TAvaliacaoCurso* m_avaliacao = nullptr;
    TRegistroCurso* m_registro = nullptr;

    // The tab last shown: coming to another one is noticed.
    QWidget* m_paginaMostrada = nullptr;
    // The related-area search runs when the insert or edit state is entered
    // by the user, not when the state is only shown again.
    bool m_buscaAreaAfim = false;
    TAbaGrupoAlternativo* m_abaGrupos = nullptr;
    TAbaGrupoIngresso* m_abaIngresso = nullptr;
    TAbaEstruturaCurso* m_estrutura = nullptr;
};

// The main window's "Curso Stricto Sensu": the course picker, then the window
// with the chosen course, or empty in insertion for "Novo".
std::function<void()> AbreCursoPG(frame::TFormPrincipal& principal);

} // namespace cursos
