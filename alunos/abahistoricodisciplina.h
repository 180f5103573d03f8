#pragma once

#include "alunos/matriculadisciplina.h"
#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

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

    db::QueryDataSet QueryHistorico;

private:
    frame::Contexto m_contexto;
};

} // namespace alunos
