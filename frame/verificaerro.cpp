#include "frame/verificaerro.h"

#include "platform/db/dberror.h"
#include "platform/ui/messages.h"
#include "platform/util/validationerror.h"

namespace frame {

void VerificaErro(const std::exception& erro)
{
    ui::MessageService& msg = ui::MessageService::instance();
    const auto* e = dynamic_cast<const db::DbError*>(&erro);
    if (!e) {
        const auto* v = dynamic_cast<const util::ValidationError*>(&erro);
        const QString texto = v ? v->message() : QString::fromUtf8(erro.what());
        msg.error(QStringLiteral("Erro Interno. Mensagem: ") + texto + QLatin1Char('.'));
        return;
    }
    switch (e->kind()) {
    case db::DbError::Kind::DuplicateKey:
        msg.error(QStringLiteral("Existe um registro que usa esse código!"));
        break;
    case db::DbError::Kind::MissingValue:
        msg.warning(QStringLiteral("Falta preenchimento de campos obrigatórios"));
        break;
    case db::DbError::Kind::StillReferenced:
        msg.error(
            QStringLiteral("Existe(m) referência(s) a este registro. Não é possível excluí-lo!"));
        break;
    // The layer words these itself, with what was waited for or what to do;
    // they are no internal error.
    case db::DbError::Kind::Busy:
    case db::DbError::Kind::Timeout:
        msg.warning(e->text());
        break;
    case db::DbError::Kind::Connection:
    case db::DbError::Kind::ConnectionLost:
        msg.error(e->text());
        break;
    default:
        msg.error(QStringLiteral("Erro Interno. Código: ") + e->code() +
                  QStringLiteral("\n\n. Mensagem: ") + e->text() + QLatin1Char('.'));
        break;
    }
}

} // namespace frame
