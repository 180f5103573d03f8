#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <QVariant>
#include <memory>

namespace frame {
class TFormPrincipal;
}
namespace pessoas {
class TFrameVinculosPessoa;
}
namespace ui {
class DataSource;
}
namespace Ui {
class TFormAlunoOutroPrograma;
}

namespace alunos {

// A student of a course of another program who takes classes of the user's
// program: the person's data and bonds, and the class enrolments of one of
// the student's course links, kept here. An enrolment deleted here takes the
// student's course-history rows of that class along.
class TFormAlunoOutroPrograma : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormAlunoOutroPrograma(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormAlunoOutroPrograma() override;

    qlonglong CodPessoaAluno = 0;
    qlonglong NrSeqAlunoCursoPGAluno = 0;
    // Reads the person, the bonds and the enrolments of the fields above.
    void Carrega();

    void Localiza() override;
    void Salvamento() override;
    void Alteracao() override;
    void Exclusao() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    // The save's checks, each with its message; false when any failed.
    bool Consiste();

private:
    std::unique_ptr<Ui::TFormAlunoOutroPrograma> ui;

public:
    db::QueryDataSet QueryPessoa;
    db::QueryDataSet QueryHistorico;
    db::QueryDataSet QueryTipoRelacao;

protected:
    void FormActivate() override;

private:
    bool escopoTotal() const;
    // The current enrolment's class is closed (after the closed-class message).
    bool TurmaFechada();
    void AbreHistorico();
    void EscolheAtividade();
    void EscolhePeriodo();
    void EscolheTurma();
    void ConceitoMudou();
    void SituacaoMudou();
    void TravaFrequencia(bool trava);
    db::UpdateAction Aplica(db::DataSet& q, db::UpdateKind tipo);

    ui::DataSource* m_fontePessoa = nullptr;
    ui::DataSource* m_fonteHistorico = nullptr;
    pessoas::TFrameVinculosPessoa* m_vinculos = nullptr;
    bool m_mudando = false;
};

// The main window's action: the program worked on, the student, then the window.
void ActionAlunoMatricOutroPrograma(frame::TFormPrincipal& principal);

} // namespace alunos
