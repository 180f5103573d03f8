#pragma once

#include "alunos/abavinculoaluno.h"
#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <QPointer>
#include <memory>
#include <vector>

class QTabWidget;

namespace ui {
class DataSource;
}
namespace Ui {
class TFrameProficienciaAluno;
}

namespace alunos {

// The language proficiencies of one course link ("Proficiência"): tests
// taken at the university, releases and equivalences, one row each in
// PROFICIENCIAIDIOMAPG and, for every new row, one row of the link's course
// history, both written inside the student window's save transaction. The
// student window declares the frame and its kinds' tabs as record parts and
// drives them with its record toolbar.
class TFrameProficienciaAluno : public TAbaVinculoAluno
{
    Q_OBJECT

public:
    TFrameProficienciaAluno(const frame::Contexto& contexto, frame::TFormAncestral* dono,
                            QWidget* parent = nullptr);
    ~TFrameProficienciaAluno() override;

    void MostraVinculo(const VinculoAluno& vinculo, frame::EstadoForm estado,
                       const frame::Direitos& direitos) override;

    // The page holding the frame and the kinds' tabs.
    frame::ParteRegistro Parte(QWidget* pagina);
    std::vector<frame::ParteRegistro> Partes();
    QTabWidget* PageControlProficiencia() const;

    // Reads the link's proficiencies again, on the first row (or the given one).
    void AbreProficiencias(const QVariantList& chave = {});
    // The toolbar for the student window's browse state and rights.
    void AlteraEstadoFrame(frame::EstadoForm estado, const frame::Direitos& direitos);
    // The save's checks, in order; false with the message (and the control
    // to focus, except for the duplicate checks).
    bool ConsisteProficiencia(QWidget*& controle, QString& mensagem);
    // A result the proficiency office registered is neither edited nor
    // deleted: says so and throws db::Abort.
    void ConsisteAlteracaoProficiencia();
    bool TemLinhas() const;

private:
    std::unique_ptr<Ui::TFrameProficienciaAluno> ui;

public:
    db::QueryDataSet QueryProficiencia;
    db::QueryDataSet QueryIdioma;

private:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    enum class Tipo { Qorva, Liberacao, Equivalencia };
    Tipo tipoMostrado() const;
    QWidget* paginaDe(Tipo tipo) const;
    void NovaLinha(db::DataSet& q);
    void MarcaTipo();
    void LimpaCampos(db::DataSet& q);
    void AntesDoPost(db::DataSet& q);
    void AntesDeExcluir(db::DataSet& q);
    void Aplica(db::DataSet& q, db::UpdateKind kind);
    void MostraLinha();
    void ProficienteMudou();
    void PresencaMudou();
    void EscolheInstituicao();
    void LimpaInstituicao();
    bool ehOrgaoQorva();

    frame::Contexto m_contexto;
    QPointer<frame::TFormAncestral> m_dono;
    ui::DataSource* m_fonte = nullptr;
    bool m_abrindo = false;
};

} // namespace alunos
