#pragma once

#include "alunos/matriculadisciplina.h"
#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <QList>
#include <functional>
#include <memory>

namespace ui {
class DataSource;
}
namespace Ui {
class TAbaHistoricoDisciplina;
}

namespace alunos {

// "Histórico" of the special, post-doctoral and sandwich windows: the class
// enrolments of the current enrolment row. The window declares the page as a
// record part over QueryHistorico (Parte) and calls the hooks below from its
// toolbar steps while the page is on view.
class TAbaHistoricoDisciplina : public TAbaMatriculaDisciplina
{
    Q_OBJECT

public:
    TAbaHistoricoDisciplina(const frame::Contexto& contexto, TipoAlunoDisciplina tipo,
                            QWidget* parent = nullptr);
    ~TAbaHistoricoDisciplina() override;

    void MostraMatricula(const MatriculaDisciplina& matricula, frame::EstadoForm estado,
                         const frame::Direitos& direitos) override;
    frame::ParteRegistro Parte(QWidget* pagina);

    // The enrolment's rows.
    void Abre();
    // Before Novo and Alterar: false, after its message, when refused.
    bool PreparaNovo();
    bool PreparaAlteracao();
    // Before the save: false after the first failed check's message.
    bool Consiste();
    // Before Excluir: false after its message.
    bool PodeExcluir();

    // The application code of the tab's rights (pg0111, pg0236, pg0197).
    QString Codigo() const;

    // The window's cancel step, run when the tab gives an edit up (a period
    // whose enrolment is made on the web); without one the row is cancelled.
    std::function<void()> Cancela;

private:
    std::unique_ptr<Ui::TAbaHistoricoDisciplina> ui;

public:
    db::QueryDataSet QueryHistorico;

private:
    void EscolheAtividade();
    void EscolhePeriodo();
    void EscolheTurma();
    void ConceitoMudou();
    void SituacaoMudou();
    void FrequenciaMudou();
    bool FrequenciaValida();
    void TravaFrequencia(bool trava);
    bool TurmaFechada();

    frame::Contexto m_contexto;
    db::QueryDataSet m_situacoes;
    ui::DataSource* m_fonte = nullptr;
    // Situations that clear the grade, and those that clear the attendance too.
    QList<int> m_semConceito;
    QList<int> m_semFrequencia;
    bool m_mudando = false;
    bool m_frequenciaRecusada = false;
};

} // namespace alunos
