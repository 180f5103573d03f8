#pragma once

#include "frame/formancestral.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"

#include <QDate>
#include <QString>
#include <memory>

class QTabWidget;

namespace frame {
class TFormPrincipal;
}
namespace ui {
class DataSource;
}
namespace Ui {
class TFormCursoEspecializacao;
}

namespace cursos {

class TFormSelecaoCurso;
class TRegistroCursoLato;
class TTurmasCursoLato;

// A lato-sensu course with its editions, the coordinators of each edition,
// the related knowledge areas and the classes of each edition; each tab is an
// application of its own. The course record (TRegistroCursoLato) and the
// classes (TTurmasCursoLato) are parts of their own; the window holds the
// datasets, the tabs and the toolbar's work.
class TFormCursoEspecializacao : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormCursoEspecializacao(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormCursoEspecializacao() override;

    enum Aba { AbaCurso, AbaEdicao, AbaCoordenador, AbaArea, AbaTurma };

    // Loads the course (0: an empty window for a new course).
    void CarregaCurso(qlonglong codCurso);
    void LocalizaEdicao(qlonglong edicao);
    // Loads what the course picker chose and shows its class.
    void MostraEscolha(const TFormSelecaoCurso& selecao);
    qlonglong CodCurso() const;
    // The class the classes tab selects when shown.
    QString TurmaSelecionada;

    QTabWidget* PageControl() const;

    void AlteraEstadoForm(EstadoForm estado) override;
    void Inclusao() override;
    void Exclusao() override;
    void Salvamento() override;
    void Cancelamento() override;
    void Localiza() override;

    // The main window's action: the course picker, then the window.
    static void ActionCursoEspecializacaoExecute(frame::TFormPrincipal& principal);

protected:
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    bool PassouConsistenciaAntesExclusao(QString& mensagem, bool& pergunta) override;
    void ProcedimentosAntesPostDatasetAtivo(bool inclusao) override;
    void ProcedimentosAposSalvamento(bool eraInclusao) override;
    void BeforeDataSetAtivoApplyUpdates(QObject* sender, int tipo) override;
    void ProcedimentosAposExclusao() override;
    void FormActivate() override;
    void FormClose() override;

private:
    void montaCoordenador();
    void montaArea();
    void ligaControles();
    void FechaCurso();
    void AbreCurso();
    int abaAtual() const;

public:
    // For the window's parts.
    QSqlDatabase base() const;
    QDate hoje() const;
    qlonglong edicaoEmVista();
    void informa(const QString& texto) const;
    void avisa(const QString& texto) const;

private:
    std::unique_ptr<Ui::TFormCursoEspecializacao> ui;

public:
    db::QueryDataSet QueryCurso;
    db::QueryDataSet QueryCursoPGEdicao;
    db::QueryDataSet QueryCoordenador;
    db::QueryDataSet QueryAreaConhecimentoCurso;
    db::QueryDataSet QueryTurma;
    db::QueryDataSet QueryNivelCursoPG;
    db::QueryDataSet QuerySituacaoCurso;
    db::QueryDataSet QueryMantenedor;
    db::QueryDataSet QueryPeriodicidade;
    db::QueryDataSet QuerySituacaoEdicaoCursoPG;
    db::QueryDataSet QueryUF;
    db::MemoryDataSet MDAlunos;

private:
    TRegistroCursoLato* m_registro = nullptr;
    TTurmasCursoLato* m_turmas = nullptr;
    ui::DataSource* m_fonteCoordenador = nullptr;
    ui::DataSource* m_fonteArea = nullptr;
    qlonglong m_edicao = 0;
};

} // namespace cursos
