#include "frame/salvamento.h"

#include "frame/verificaerro.h"
#include "platform/db/dberror.h"
#include "platform/db/save.h"
#include "platform/db/transaction.h"
#include "platform/ui/messages.h"

namespace frame {

void SalvaComoFeito(const std::function<void()>& salva, const std::function<void()>& volta,
                    const QString& naoMostrado, db::Engine engine)
{
    const unsigned long long commits = db::Save::commits();
    const unsigned long long confirmadas = db::Transaction::committedAfterLostAnswer();
    try {
        salva();
        // A commit whose answer was lost and that the server says it stored:
        // the person saw nothing fail, but must not save it again.
        if (db::Transaction::committedAfterLostAnswer() != confirmadas) {
            const ui::MessageService::Wording w = RedacaoRespostaPerdida();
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
        const ui::MessageService::Wording w = RedacaoAposSalvar(e, naoMostrado, engine);
        ui::MessageService::instance().show(w.kind, w.text);
    }
}

} // namespace frame
