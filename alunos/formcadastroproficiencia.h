#pragma once

#include "alunos/formalunosnaoprof.h"
#include "frame/formancestral.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"

#include <QDate>
#include <QPointer>
#include <memory>

namespace ui {
class DataSource;
}
namespace Ui {
class TFormCadastroProficiencia;
}

namespace alunos {

// The results of one language test (language, date, institution) entered at
// once for the active students of one course who are not yet proficient in
// the language. Each student's result is saved in a transaction of its own.
class TFormCadastroProficiencia : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormCadastroProficiencia(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormCadastroProficiencia() override;

    void Salvamento() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    // Reads the course's students again (none without a course or language).
    void SetaQueryAlunoProf();
    // The list from the selection: one row per student, by name.
    void RefazMDAlunoProf();

    // The batch's statement of the students, with the values to bind: the
    // same text the bench compares with a bare query.
    struct Selecao
    {
        QString sql;
        db::Params params;
    };
    static Selecao SqlSelecao(qlonglong curso, qlonglong idioma, const QDate& hoje,
                              const QDate& ingressoDe, const QDate& ingressoAte);

private:
    std::unique_ptr<Ui::TFormCadastroProficiencia> ui;

public:
    db::QueryDataSet QueryAlunoProf;
    db::MemoryDataSet MDAlunoProf;

    qlonglong CodCurso() const { return m_curso; }
    qlonglong CodInstituicao() const { return m_instituicao; }
    // The last skipped-students list shown, if still open.
    TFormAlunosNaoProf* AlunosNaoProf() const { return m_naoProf; }

protected:
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;
    void ProcedimentosAposSalvamento(bool eraInclusao) override;
    void FormActivate() override;

private:
    void EscolheCurso();
    void EscolheInstituicao();
    void CarregaIdiomas();
    qlonglong CodIdioma() const;
    QDate DataProva() const;
    QDate IngressoDe() const;
    QDate IngressoAte() const;
    void IngressoDeMudou();
    void IngressoAteMudou();
    void ResultadoEscolhido();
    void PresencaEscolhida();
    void MostraResultado();
    // A result or presence chosen for a student of the list.
    bool TemResultado();
    void GravaAluno(const QVariantList& aluno, const QDate& hoje);

    ui::DataSource* m_fonteAlunos = nullptr;
    qlonglong m_curso = 0;
    qlonglong m_instituicao = 0;
    int m_gravados = 0;
    bool m_mostrando = false;
    bool m_digitado = false; // a result was typed since the list was built
    // Results dropped by a list made again for new ingress dates, not yet said.
    bool m_resultadosDesfeitos = false;
    QPointer<TFormAlunosNaoProf> m_naoProf;
};

} // namespace alunos
