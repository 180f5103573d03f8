/*
 * Connects the main window's actions to the history update and to two student windows.
 * RegistraProcessosEmLote attaches the handlers; the update then runs directly on the click, while
 * the other two open their windows through the main window.
 */
#include "alunos/processoslote.h"

#include "alunos/atualizahistorico.h"
#include "alunos/comum.h"
#include "alunos/formafastamentodesligamento.h"
#include "alunos/formsitacademicalato.h"
#include "frame/formprincipal.h"
#include "platform/db/clock.h"
#include "platform/ui/messages.h"
#include "platform/util/validationerror.h"

#include <QApplication>
#include <QCursor>

namespace alunos {

namespace {

// No question before and no message after: only a failure is shown.
void ActionAtualizaHistorico(frame::TFormPrincipal& principal)
{
    const frame::Contexto contexto = principal.contexto();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ui::reportErrors([&] {
        // toLongLong gives 0 for text that is not a number, so numero is tested before the result
        // is used as the user's code.
        bool numero = false;
        const qlonglong usuario = contexto.usuario->CodPessoa.toLongLong(&numero);
        if (!numero)
            throw util::ValidationError(
                u8("O código de pessoa do usuário não é um número: o histórico não foi "
                   "atualizado."));
        AtualizaHistorico(contexto.db, usuario, db::Clock::nowOn(contexto.db));
    });
    // Placed after reportErrors, outside its function, so that a failed update also gives the
    // normal cursor back.
    QApplication::restoreOverrideCursor();
}

} // namespace

void RegistraProcessosEmLote(frame::TFormPrincipal& principal)
{
    principal.LigaAcao(QStringLiteral("ActionAtualizaHistorico"),
                       [&principal] { ActionAtualizaHistorico(principal); });
    principal.LigaAcao(QStringLiteral("ActionSitAcademicaAlunoLactoSensu"),
                       principal.AbreJanela<TFormSitAcademicaAlunoLatoSensu>());
    principal.LigaAcao(QStringLiteral("ActionAfastDesligAlunoStrictoSensu"),
                       principal.AbreJanela<TFormAfastamentoDesligamentoAlunoSS>());
}

} // namespace alunos
