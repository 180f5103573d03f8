// The main window's "Curso Stricto Sensu": the course picker, then the
// course window.
#include "cursos/emedicao.h"
#include "cursos/formcursopg.h"
#include "cursos/formselecaocurso.h"
#include "cursos/texto.h"
#include "frame/formprincipal.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

namespace cursos {

using ui::msg;

namespace {

// Finds the first course window among the MDI subwindows; null when there is none.
TFormCursoPG* janelaAberta(frame::TFormPrincipal& principal)
{
    for (QMdiSubWindow* sub : principal.mdiArea()->subWindowList())
        if (auto* j = qobject_cast<TFormCursoPG*>(sub->widget()))
            return j;
    return nullptr;
}

} // namespace

std::function<void()> AbreCursoPG(frame::TFormPrincipal& principal)
{
    // The action keeps a reference to the main window, so it must not outlive it.
    return [&principal] {
        int resultado = 0;
        qlonglong codCurso = 0;
        {
            // The inner block destroys the picker before the course window is created; only its
            // result and the course code outlive it.
            TFormSelecaoCurso selecao(principal.contexto(), &principal, 2, 1);
            resultado = ui::DialogRunner::instance().run(selecao);
            if (resultado == 1 && selecao.Selecionou != 1)
                return;
            codCurso = selecao.CodCurso;
        }
        if (resultado != 1 && resultado != 6)
            return;
        // Read before CriaJanela, or a window created by this call would pass for one already open
        // and the refusal below would not close it.
        const bool existia = janelaAberta(principal) != nullptr;
        TFormCursoPG* janela = nullptr;
        principal.CriaJanela(janela);
        // The search decides which window is used, replacing whatever CriaJanela left in the
        // pointer.
        janela = janelaAberta(principal);
        if (!janela)
            return;
        // The picker took the focus: the record toolbar acts on this window.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(janela->parentWidget()))
            principal.mdiArea()->setActiveSubWindow(sub);
        // A window holding changes keeps them: it only comes forward.
        if (EmEdicao(janela->DataSetAtivo()))
            return;
        if (resultado == 1) {
            janela->CarregaCurso(codCurso);
            janela->show();
            return;
        }
        // Only result 6 gets here: a new course, loaded as code 0 and shown before Inclusao starts
        // the insertion.
        janela->PageControlCursoPG()->setCurrentIndex(0);
        if (janela->direitos().novo) {
            janela->CarregaCurso(0);
            janela->show();
            janela->Inclusao();
            return;
        }
        // Without the right to add, a window that was already open stays, now on its first tab.
        if (!existia)
            janela->close();
        msg().information(u8("Usuário sem permissão para essa operação!"));
    };
}

} // namespace cursos
