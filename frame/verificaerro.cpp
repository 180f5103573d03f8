#include "frame/verificaerro.h"

#include "frame/salvamento.h"
#include "platform/db/dberror.h"
#include "platform/db/save.h"
#include "platform/ui/messages.h"
#include "platform/util/peererror.h"
#include "platform/util/validationerror.h"

#include <QRegularExpression>

namespace frame {

ui::MessageService::Wording RedacaoDoErro(const std::exception& erro)
{
    using ui::MessageKind;
    // A peer's failure or another desk's change: what failed and what to do,
    // no fault of the program.
    if (const auto* p = dynamic_cast<const util::PeerError*>(&erro))
        return {util::peerFailureIsWarning(*p) ? MessageKind::Warning : MessageKind::Error,
                util::peerFailureText(*p)};
    // A refusal of the program's own rules reads as it is written.
    if (const auto* v = dynamic_cast<const util::ValidationError*>(&erro))
        return {v->severity() == util::ValidationError::Severity::Warning ? MessageKind::Warning
                                                                          : MessageKind::Error,
                v->message()};
    const auto* e = dynamic_cast<const db::DbError*>(&erro);
    if (!e)
        return {MessageKind::Error, QStringLiteral("Erro Interno. Mensagem: ") +
                                        QString::fromUtf8(erro.what()) + QLatin1Char('.')};
    switch (e->kind()) {
    case db::DbError::Kind::DuplicateKey:
        return {MessageKind::Error, QStringLiteral("Existe um registro que usa esse código!")};
    case db::DbError::Kind::MissingValue:
        return {MessageKind::Warning, QStringLiteral("Falta preenchimento de campos obrigatórios")};
    case db::DbError::Kind::StillReferenced:
        return {MessageKind::Error, QStringLiteral("Existe(m) referência(s) a este registro. "
                                                   "Não é possível excluí-lo!")};
    // The layer words these itself, with what was waited for or what to do;
    // they are no internal error.
    case db::DbError::Kind::Busy:
    case db::DbError::Kind::Timeout:
    case db::DbError::Kind::NoRowAffected: // another desk changed or deleted the row
        return {MessageKind::Warning, e->text()};
    case db::DbError::Kind::Connection:
    case db::DbError::Kind::ConnectionLost:
        return {MessageKind::Error, e->text()};
    default:
        break;
    }
    // A fault the engine gave no code for (a dataset's misuse, a driver's
    // silence) names no empty code; the program's own texts end their
    // sentence already.
    if (e->code().isEmpty())
        return {MessageKind::Error,
                QStringLiteral("Erro Interno. Mensagem: ") + e->text() +
                    (e->text().endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."))};
    return {MessageKind::Error, QStringLiteral("Erro Interno. Código: ") + e->code() +
                                    QStringLiteral("\n\n. Mensagem: ") + e->text() +
                                    QLatin1Char('.')};
}

namespace {

// An error met after the commit of a save or a delete (`ato`, "gravação" or
// "exclusão"): `feito` says what was stored and what could not be shown.
ui::MessageService::Wording aposGravar(const std::exception& erro, const QString& feito,
                                       const QString& ato, const QString& naoRepita,
                                       db::Engine engine)
{
    const auto* e = dynamic_cast<const db::DbError*>(&erro);
    const bool conexao = e && (e->kind() == db::DbError::Kind::ConnectionLost ||
                               e->kind() == db::DbError::Kind::Connection);
    if (conexao && engine == db::Engine::Sqlite)
        return {ui::MessageKind::Warning,
                feito + QStringLiteral(": a conexão com o banco de dados foi fechada. Feche e "
                                       "abra o programa.")};
    if (conexao)
        return {ui::MessageKind::Warning,
                feito + QStringLiteral(": a conexão com o servidor foi perdida logo após a ") +
                    ato + QStringLiteral(".") + naoRepita +
                    QStringLiteral(" A conexão será refeita na próxima ação; se o problema "
                                   "continuar, feche e abra o programa.")};
    return {ui::MessageKind::Warning, feito + QStringLiteral(":\n\n") + RedacaoDoErro(erro).text};
}

// A COMMIT whose answer was lost and that the server, asked again, stored.
ui::MessageService::Wording respostaPerdida(const QString& feito, const QString& ato,
                                            const QString& naoRepita)
{
    return {ui::MessageKind::Warning,
            feito + QStringLiteral(", mas a conexão com o servidor foi perdida enquanto a ") + ato +
                QStringLiteral(" era confirmada; o servidor confirmou a ") + ato +
                QStringLiteral(".") + naoRepita +
                QStringLiteral(" A conexão foi refeita; se o problema continuar, feche e abra o "
                               "programa.")};
}

} // namespace

ui::MessageService::Wording RedacaoAposSalvar(const std::exception& erro,
                                              const QString& naoMostrado, db::Engine engine)
{
    return aposGravar(erro, QStringLiteral("Os dados foram salvos, mas ") + naoMostrado,
                      QStringLiteral("gravação"), QStringLiteral(" Não salve de novo."), engine);
}

ui::MessageService::Wording RedacaoAposExcluir(const std::exception& erro, db::Engine engine)
{
    return aposGravar(erro, QStringLiteral("O registro foi excluído, mas ") + kJanelaNaoAtualizada,
                      QStringLiteral("exclusão"), QString(), engine);
}

ui::MessageService::Wording RedacaoRespostaPerdida()
{
    return respostaPerdida(QStringLiteral("Os dados foram salvos"), QStringLiteral("gravação"),
                           QStringLiteral(" Não salve de novo."));
}

ui::MessageService::Wording RedacaoExclusaoRespostaPerdida()
{
    return respostaPerdida(QStringLiteral("O registro foi excluído"), QStringLiteral("exclusão"),
                           QString());
}

void VerificaErro(const std::exception& erro)
{
    const ui::MessageService::Wording w = RedacaoDoErro(erro);
    ui::MessageService::instance().show(w.kind, w.text);
}

db::DbError RecusaPeloAto(const db::DbError& erro, db::UpdateKind ato)
{
    if (erro.kind() != db::DbError::Kind::NoRowAffected)
        return erro;
    // The layer's wording of the statement's own kind, for none or several
    // rows touched, said again with the person's act.
    QList<int> tocadas{0};
    const QRegularExpressionMatch numero =
        QRegularExpression(QStringLiteral("(\\d+) linhas")).match(erro.text());
    if (numero.hasMatch())
        tocadas << numero.captured(1).toInt();
    for (const db::UpdateKind tipo :
         {db::UpdateKind::Insert, db::UpdateKind::Modify, db::UpdateKind::Delete})
        for (const int n : tocadas)
            if (tipo != ato &&
                db::rowChangedByAnotherUser(tipo, n, erro.statement()).text() == erro.text())
                return db::rowChangedByAnotherUser(ato, n, erro.statement());
    return erro;
}

void SalvaPeloAto(const QSqlDatabase& base, db::UpdateKind ato, const std::function<void()>& grava)
{
    try {
        db::save(base, grava);
    } catch (const db::DbError& e) {
        if (e.kind() != db::DbError::Kind::NoRowAffected)
            throw;
        throw RecusaPeloAto(e, ato);
    }
}

} // namespace frame
