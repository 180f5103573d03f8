#pragma once

#include "alunos/matriculadisciplina.h"
#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

namespace alunos {

// "Orientação" of the post-doctoral and sandwich windows: the supervisors of
// the current enrolment row. The window declares the page as a record part
// over QueryOrientacao (Parte) and calls the hooks below from its toolbar
// steps while the page is on view.
class TAbaOrientacaoDisciplina : public TAbaMatriculaDisciplina
{
    Q_OBJECT

public:
    TAbaOrientacaoDisciplina(const frame::Contexto& contexto, TipoAlunoDisciplina tipo,
                             QWidget* parent = nullptr);
    ~TAbaOrientacaoDisciplina() override;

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

    db::QueryDataSet QueryOrientacao;

private:
    frame::Contexto m_contexto;
};

} // namespace alunos
