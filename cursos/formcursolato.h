#pragma once

#include "frame/formancestral.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <array>
#include <memory>

class QTabWidget;

namespace frame {
class TFormPrincipal;
}
namespace localiza {
class TLocalizaBDDialog;
}
namespace ui {
class DataSource;
}
namespace Ui {
class TFormCursoEspecializacao;
}

namespace cursos {

class TFormSelecaoCurso;

// A lato-sensu course with its editions, the coordinators of each edition,
// the related knowledge areas and the classes of each edition; each tab is an
// application of its own. A new course waits in the cache until its first
// edition is saved, and both are written together, so that no course is
// stored without an edition.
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
    qlonglong CodCurso() const { return m_codCurso; }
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
    // Window frame (formcursolato.cpp).
    void montaCurso();
    void montaEdicao();
    void montaCoordenador();
    void montaArea();
    void ligaControles();
    void FechaCurso();
    void AbreCurso();
    int abaAtual() const;
    // Drops the new course waiting for its first edition.
    void desfazCursoPendente();

    // Course and editions (formcursolato_curso.cpp).
    void QueryCursoNewRecord(db::DataSet& q);
    db::UpdateAction QueryCursoUpdateRecord(db::DataSet& q, db::UpdateKind tipo);
    void QueryEdicaoNewRecord(db::DataSet& q);
    db::UpdateAction QueryEdicaoUpdateRecord(db::DataSet& q, db::UpdateKind tipo);
    void CursoSegueUltimaEdicao(qlonglong codCurso);
    bool ConsisteCurso(QWidget*& controle, QString& mensagem);
    bool ConsisteCursoPGEdicao(QWidget*& controle, QString& mensagem);
    bool ConsisteCoordenador(QWidget*& controle, QString& mensagem);
    bool processoValido(const QString& numero) const;
    void RxDBComboEdit2ButtonClick();
    void BotaoCoordenadorClick();
    void IncluiArea();
    void ExcluiArea();
    // The first class of the course (edition 0: every edition) holding
    // students: false with the refusal's text.
    bool turmasSemAlunos(qlonglong edicao, QString& mensagem) const;
    void excluiTurmasSemAlunos(qlonglong codCurso, qlonglong edicao) const;

    // Classes (formcursolato_turma.cpp).
    void montaTurma();
    void AbreTurmas();
    void RefazMDAlunos();
    void QueryTurmaNewRecord(db::DataSet& q);
    void QueryTurmaAfterScroll();
    void AlteraEstadoTurma(EstadoForm estado);
    void DataInicioChange();
    void DataFimChange();
    void CidadeExit();
    bool ConsisteTurma(QWidget*& controle, QString& mensagem);
    void AntesPostTurma(bool inclusao);
    bool ExclusaoTurmaPermitida(QString& mensagem);
    QString proximaChaveTurma();
    static QString MensagemTurmaComAlunos(qlonglong alunos);
    static QString MensagemSemChaveTurma();

    QSqlDatabase base() const;
    QDate hoje() const;
    qlonglong edicaoEmVista();
    void informa(const QString& texto) const;
    void avisa(const QString& texto) const;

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
    std::unique_ptr<Ui::TFormCursoEspecializacao> ui;
    ui::DataSource* m_fonteCurso = nullptr;
    ui::DataSource* m_fonteEdicao = nullptr;
    ui::DataSource* m_fonteCoordenador = nullptr;
    ui::DataSource* m_fonteArea = nullptr;
    ui::DataSource* m_fonteTurma = nullptr;
    std::unique_ptr<localiza::TLocalizaBDDialog> m_localizaCoordenador;
    qlonglong m_codCurso = 0;
    qlonglong m_edicao = 0;
    // A new course posted to the cache but not written: its first edition is
    // being typed.
    bool m_cursoPendente = false;
    QString m_nomeNovaEdicao;
    QString m_chaveNovaTurma;
    bool m_corrigindoData = false;
    // Students who left each class: by class end (30), with certificate (27), other.
    QHash<QString, std::array<qlonglong, 3>> m_naoAtivos;
};

} // namespace cursos
