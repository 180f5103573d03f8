/*
 * Composes notices, queues them per request and delivers them by e-mail. EnviaAvisoCredenciamento
 * has MontaAviso build the message and puts it in the queue; SalvaEAvisa wraps the save and then
 * has Envia deliver what was queued. One configuration serves the whole process and decides both
 * whether mail goes out and which addresses it carries, so ConfiguraAvisos has to run before the
 * first notice is composed.
 */
#include "credenciamento/avisocredenciamento.h"

#include "credenciamento/diligencia.h"
#include "credenciamento/situacao.h"
#include "frame/sessao.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "platform/util/validationerror.h"

#include <QRegularExpression>

namespace credenciamento {

namespace {

ConfiguracaoAvisos& configuracao()
{
    static ConfiguracaoAvisos c;
    return c;
}

bool producao()
{
    const QString& entrada = configuracao().entradaProducao;
    // An unset entradaProducao does not count as production. Without this test two empty names
    // would compare equal and the real addresses would be used.
    return !entrada.isEmpty() && frame::ServidorAtual() == entrada;
}

QString emailDoOrgao(const QSqlDatabase& database, qlonglong orgao)
{
    return db::selectValue(database,
                           QStringLiteral("SELECT EMail FROM ADMINI.ORGAO WHERE CodOrgao = :O"),
                           {{QStringLiteral("O"), orgao}})
        .toString();
}

QString data(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// The tail of the verdict's first line, by the state it gave.
QString desfecho(TipoAviso tipo, int situacao)
{
    if (situacao == Cancelado)
        return QStringLiteral(" foi cancelada. ");
    const struct
    {
        int credenciamento, recredenciamento, descredenciamento;
        const char* texto;
    } desfechos[] = {
        {CredenciamentoAprovado, RecredenciamentoAprovado, DescredenciamentoAprovado,
         " foi aprovada. "},
        {CredenciamentoEmDiligencia, RecredenciamentoEmDiligencia, DescredenciamentoEmDiligencia,
         " recebeu diligência. "},
        {CredenciamentoIndeferido, RecredenciamentoIndeferido, DescredenciamentoIndeferido,
         " foi indeferida. "},
    };
    for (const auto& d : desfechos) {
        // A decredentialing verdict is compared with the third column only, any other with the
        // first two. A state that matches no row gives an empty tail, and the sentence then ends
        // after the name.
        const bool e = tipo == TipoAviso::ParecerDescredenciamento
                           ? situacao == d.descredenciamento
                           : situacao == d.credenciamento || situacao == d.recredenciamento;
        if (e)
            return QString::fromUtf8(d.texto);
    }
    return {};
}

QStringList corpoDoParecer(TipoAviso tipo, const DadosAviso& d)
{
    const bool descredenciamento = tipo == TipoAviso::ParecerDescredenciamento;
    const QString tipoPedido =
        descredenciamento ? QStringLiteral("Descredenciamento") : QStringLiteral("Credenciamento");
    // The outcome brings its own leading blank, so %3 and %4 stand together: an approved request
    // 120 reads "Credenciamento 120 de", the name, then " foi aprovada. ". One arg call fills
    // both, so a "%4" inside the name is not taken for a placeholder.
    QStringList linhas{QStringLiteral("A Solicitação de %1 %2 de %3%4")
                           .arg(tipoPedido)
                           .arg(d.codSolCredenciamento)
                           .arg(d.nomeDocente, desfecho(tipo, d.situacao))};
    if (EmDiligencia(d.situacao))
        linhas << QStringLiteral("Acesse o sistema TRELMO!");
    linhas << QString() << QStringLiteral("Dados do %1: ").arg(tipoPedido)
           << QStringLiteral("   Data de Solicitação: ") + data(d.dataSolicitacao)
           << QStringLiteral("   Vínculo com o Programa: ") + d.vinculo
           << QStringLiteral("   Data de Início: ") + data(d.dataInicio) +
                  QStringLiteral("    Data de Fim: ") + data(d.dataFim)
           << QStringLiteral("   Escopo: ") + d.escopo;
    if (!d.textoComplementar.isEmpty()) {
        // The pair \r\n comes first in the pattern so that it counts as one break: "a\r\nb" gives
        // "a" and "b", with no empty line between them. split returns at least one part, so
        // first() is valid below.
        static const QRegularExpression quebra(QStringLiteral("\\r\\n|\\r|\\n"));
        QStringList texto = d.textoComplementar.split(quebra);
        texto.first().prepend(QStringLiteral("   "));
        linhas << QString() << QStringLiteral("Texto Complementar: ") << texto;
    }
    return linhas;
}

} // namespace

void ConfiguraAvisos(const ConfiguracaoAvisos& c)
{
    configuracao() = c;
}

Aviso MontaAviso(const QSqlDatabase& database, TipoAviso tipo, const DadosAviso& d)
{
    const QString programa = emailDoOrgao(database, d.codOrgao);
    const QString camara = emailDoOrgao(database, kOrgaoCamara);
    const bool parecer =
        tipo == TipoAviso::ParecerCredenciamento || tipo == TipoAviso::ParecerDescredenciamento;
    Aviso a;
    if (parecer) {
        a.assunto = QStringLiteral("Solicitação Credenciamento");
        a.linhas = corpoDoParecer(tipo, d);
        a.remetente = camara;
        a.destinatarios = programa + QLatin1Char(',') + camara;
    } else {
        const QString tipoPedido = tipo == TipoAviso::RespostaDescredenciamento
                                       ? QStringLiteral("Descredenciamento")
                                       : QStringLiteral("Credenciamento");
        a.assunto = QStringLiteral("Solicitação de %1 em Diligência").arg(tipoPedido);
        a.linhas = {QStringLiteral("O Programa respondeu à Solicitação de %1 em Diligência de %2.")
                        .arg(tipoPedido, d.nomeDocente)};
        a.remetente = programa;
        a.destinatarios = camara;
    }
    // Comes after both branches so that it overrides the addresses of either one. Subject and text
    // stay as they would be in production.
    if (!producao()) {
        a.remetente = configuracao().remetenteTeste;
        a.destinatarios = configuracao().destinatarioTeste;
    }
    return a;
}

void FilaAvisos::Adiciona(qlonglong codSolCredenciamento, Aviso aviso)
{
    for (auto& [pedido, pendente] : m_avisos)
        if (pedido == codSolCredenciamento) {
            // The new notice takes the old one's place in the queue, so there is at most one entry
            // per request.
            pendente = std::move(aviso);
            return;
        }
    m_avisos.append({codSolCredenciamento, std::move(aviso)});
}

void FilaAvisos::Envia()
{
    // The queue is left as it is, so a later call can still send it once the outer transaction has
    // ended.
    if (db::Transaction(m_db).isRunning())
        return;
    // Emptied before any delivery starts. A notice that fails, or is dropped because the host is
    // blank, is therefore not sent again by the next call.
    const auto avisos = std::exchange(m_avisos, {});
    const net::EmailSettings& correio = configuracao().correio;
    if (correio.host.trimmed().isEmpty())
        return;
    QStringList falhas;
    for (const auto& [pedido, a] : avisos) {
        try {
            net::EnviaEmail(correio, a.remetente, a.destinatarios, a.assunto, a.linhas);
        } catch (const net::EmailError& e) {
            falhas << e.message();
        }
    }
    if (!falhas.isEmpty())
        throw util::ValidationError(
            QStringLiteral("Os dados foram gravados, mas o aviso por e-mail não foi enviado: %1")
                .arg(falhas.join(QLatin1Char(' '))),
            util::ValidationError::Severity::Warning);
}

void SalvaEAvisa(FilaAvisos& fila, const std::function<void()>& salvamento)
{
    try {
        salvamento();
    } catch (...) {
        fila.Descarta();
        throw;
    }
    // Stands outside the try block, so a delivery warning goes straight to the caller and is not
    // handled as a failed save.
    fila.Envia();
}

// Nothing is sent here. The addresses are read on the queue's own connection, the same one whose
// transaction Envia checks.
void EnviaAvisoCredenciamento(FilaAvisos& fila, TipoAviso tipo, const DadosAviso& dados)
{
    fila.Adiciona(dados.codSolCredenciamento, MontaAviso(fila.Conexao(), tipo, dados));
}

} // namespace credenciamento
