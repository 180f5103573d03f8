#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace db {
class DataSet;
}
namespace localiza {
struct DefinicaoLocaliza;
}
namespace Ui {
class TFormMatricula;
}

namespace ensino {

class TFrameSelecaoAtividades;

// The enrolment of one student at a time in classes of one academic period:
// the program (or course) on top, the period, the student, the frame's two
// lists and the receipt option. The kinds of student differ only in their
// searches and in the frame's mode; several windows may be open at once,
// each with its own period.
class TFormMatricula : public frame::TFormAncestral
{
    Q_OBJECT

public:
    ~TFormMatricula() override;

    void SetEscopoTotal(bool escopoTotal) { m_escopoTotal = escopoTotal; }

    // Save writes the lists' difference (with the chosen receipt), then
    // starts over with no student; a refused save leaves everything as it was.
    void Salvamento() override;
    void Cancelamento() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    TFrameSelecaoAtividades& FrameSelecaoAtividades1() const { return *m_frame; }
    // 0 preview, 1 print, 2 no receipt.
    int OpcaoComprovante() const;

protected:
    struct Variante
    {
        QString nomeObjeto;
        QString codigo;
        QString titulo;
        QString sufixoTitulo;
        QString rotuloTopo;
        bool nivel = false;    // the course's level beside the top box
        bool testaWeb = false; // the web enrolment closes the student box
        bool outroPrograma = false;
        bool alunoDesdeInicio = false; // the student box open before any choice
        QString guardaPeriodo;         // the student search's refusal without a period
    };
    TFormMatricula(const frame::Contexto& contexto, Variante variante, QWidget* parent);

    // The top box's search, with the rights table only outside a full
    // scope; by default the programs.
    virtual localiza::DefinicaoLocaliza PesquisaTopo() const;
    // The chosen row of the top box (or of the pre-selection); by default a
    // program, with its periods and its first course.
    virtual void EscolheTopo(db::DataSet& escolha);
    // The student search over the chosen program and period.
    virtual localiza::DefinicaoLocaliza PesquisaAluno() const = 0;
    // Fills the frame's student fields from the chosen row.
    virtual void EscolheAluno(db::DataSet& escolha) = 0;

    // The first row of the top box's search for a user who does not see
    // every unit, taken at creation.
    void PreSelecao();
    void MostraTopo(const QString& nome, qlonglong orgao, qlonglong programa,
                    qlonglong periodoPrograma);
    void CarregaPeriodos();
    void LimpaAluno();
    void HabilitaAluno(bool habilitado);
    // The condition of "Alunos Ativos:" "Sim" on the date column, or nothing.
    QString CondicaoAtivos(const QString& coluna) const;
    bool EscopoTotal() const { return m_escopoTotal; }
    qlonglong PeriodoEscolhido() const;

    qlonglong m_codOrgao = 0;
    qlonglong m_codPrograma = 0;
    qlonglong m_periodoPrograma = 0;
    QString m_codCurso;
    std::unique_ptr<Ui::TFormMatricula> ui;

    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void BotaoProgramaClick();
    void EditPeriodoChange();
    void ComboEditAlunoButtonClick();

    Variante m_variante;
    db::QueryDataSet QueryVazia;
    TFrameSelecaoAtividades* m_frame = nullptr;
    bool m_escopoTotal = false;
};

// "Matrícula de Aluno em Turma": a regular student of a course.
class TFormMatriculaAtivdadeEnsino : public TFormMatricula
{
    Q_OBJECT

public:
    explicit TFormMatriculaAtivdadeEnsino(const frame::Contexto& contexto,
                                          QWidget* parent = nullptr);

protected:
    localiza::DefinicaoLocaliza PesquisaTopo() const override;
    void EscolheTopo(db::DataSet& escolha) override;
    localiza::DefinicaoLocaliza PesquisaAluno() const override;
    void EscolheAluno(db::DataSet& escolha) override;
};

// "Matricula de Aluno Especial em Turma": a special student of the program.
class TFormMatriculaAtivdadeEnsinoEspecial : public TFormMatricula
{
    Q_OBJECT

public:
    explicit TFormMatriculaAtivdadeEnsinoEspecial(const frame::Contexto& contexto,
                                                  QWidget* parent = nullptr);

protected:
    void EscolheTopo(db::DataSet& escolha) override;
    localiza::DefinicaoLocaliza PesquisaAluno() const override;
    void EscolheAluno(db::DataSet& escolha) override;
};

// "Matrícula de Aluno de Curso de Outro Programa": a student of another
// program's course in the classes this program offers to others.
class TFormMatriculaAlunoOutroPrograma : public TFormMatricula
{
    Q_OBJECT

public:
    explicit TFormMatriculaAlunoOutroPrograma(const frame::Contexto& contexto,
                                              QWidget* parent = nullptr);

protected:
    void EscolheTopo(db::DataSet& escolha) override;
    localiza::DefinicaoLocaliza PesquisaAluno() const override;
    void EscolheAluno(db::DataSet& escolha) override;
};

} // namespace ensino
