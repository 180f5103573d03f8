/*
 * Completes the course-history editor's opening hooks with one that creates the teaching window of
 * a class's details and fills it in.
 */
#include "app/aberturas.h"

#include "alunos/aberturahistorico.h"
#include "ensino/formdadosturma.h"
#include "frame/formprincipal.h"

namespace app {

void RegistraAberturas(frame::TFormPrincipal& principal)
{
    // The course-history editor's "Visualizar Dados": the class's details
    // with the student's course level.
    alunos::AberturaHistorico historico = alunos::AberturaHistoricoRegistrada();
    // The hook keeps a reference to the main window, which must outlive it.
    historico.DadosTurma = [&principal](const frame::Contexto&,
                                        const alunos::TurmaHistorico& turma) {
        ensino::TFormDadosTurma* dados = nullptr;
        principal.CriaJanela(dados);
        // Without a created window there is nothing to fill in.
        if (!dados)
            return;
        dados->NivelDoAluno = true;
        dados->CodPessoa = QString::number(turma.CodPessoa);
        dados->DefineAtividade(QString::number(turma.CodAtividadeEnsino));
        dados->DefinePeriodoLetivo(QString::number(turma.PeriodoLetivo));
        dados->DefineTurma(turma.CodTurma);
    };
    // Stores the copy back with its other hooks unchanged.
    alunos::RegistraAberturaHistorico(std::move(historico));
}

} // namespace app
