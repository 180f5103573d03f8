#include "frame/salvamento.h"

#include "frame/verificaerro.h"
#include "platform/db/dberror.h"
#include "platform/db/save.h"
#include "platform/db/transaction.h"
#include "platform/ui/messages.h"

namespace frame {

namespace {

// How many saves under the rule are running on this thread: one inside
// another's (a person or a link saved within the toolbar's save) leaves the
// lost answer to the outermost, which sees it too and tells it once.
thread_local int t_emCurso = 0;

class EmCurso
{
public:
    EmCurso() { ++t_emCurso; }
    ~EmCurso() { --t_emCurso; }
    EmCurso(const EmCurso&) = delete;
    EmCurso& operator=(const EmCurso&) = delete;
};

using Redacao = std::function<ui::MessageService::Wording(const std::exception&)>;

void comoFeito(const std::function<void()>& salva, const std::function<void()>& volta,
               const Redacao& aposGravar,
               const std::function<ui::MessageService::Wording()>& respostaPerdida)
{
    const unsigned long long commits = db::Save::commits();
    const unsigned long long confirmadas = db::Transaction::committedAfterLostAnswer();
    const bool externa = t_emCurso == 0;
    try {
        {
            const EmCurso emCurso;
            salva();
        }
        // A commit whose answer was lost and that the server says it stored:
        // the person saw nothing fail, but must not do it again.
        if (externa && db::Transaction::committedAfterLostAnswer() != confirmadas) {
            const ui::MessageService::Wording w = respostaPerdida();
            ui::MessageService::instance().show(w.kind, w.text);
        }
    } catch (const std::exception& e) {
        if (db::Save::commits() == commits)
            throw;
        try {
            volta();
        } catch (...) {
            // The first failure is the one told.
        }
        if (dynamic_cast<const db::Abort*>(&e))
            throw;
        const ui::MessageService::Wording w = aposGravar(e);
        ui::MessageService::instance().show(w.kind, w.text);
    }
}

} // namespace

void SalvaComoFeito(const std::function<void()>& salva, const std::function<void()>& volta,
                    const QString& naoMostrado, db::Engine engine)
{
    comoFeito(
        salva, volta,
        [&](const std::exception& e) { return RedacaoAposSalvar(e, naoMostrado, engine); },
        RedacaoRespostaPerdida);
}

void ExcluiComoFeito(const std::function<void()>& exclui, const std::function<void()>& volta,
                     db::Engine engine)
{
    comoFeito(
        exclui, volta, [&](const std::exception& e) { return RedacaoAposExcluir(e, engine); },
        RedacaoExclusaoRespostaPerdida);
}

bool DesfechoDesconhecido(const std::exception_ptr& erro)
{
    try {
        std::rethrow_exception(erro);
    } catch (const db::DbError& e) {
        return e.kind() == db::DbError::Kind::ConnectionLost &&
               e.text() == db::commitOutcomeUnknown().text();
    } catch (...) {
        return false;
    }
}

} // namespace frame
