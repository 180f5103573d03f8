// The rules of a research line and its researchers: the date checks of a
// posted line or participation, the deactivation question and the
// researcher updates that follow the line's dates.
#include "bolsas/comunsbolsas.h"
#include "bolsas/conversoes.h"
#include "bolsas/dadoslinha.h"
#include "platform/db/clock.h"
#include "platform/db/dataset.h"
#include "platform/db/dialect.h"
#include "platform/db/transaction.h"
#include "platform/ui/messages.h"

#include <stdexcept>

namespace bolsas {

namespace {

constexpr int kDesativada = 2;

const char* const kDataFutura = "Nenhuma data pode ser superior a data de hoje!";

// Editing a stored line: a new one, even edited again, has no researchers
// to check nor to carry along.
bool alterando(db::DataSet& q)
{
    return q.state() == db::DataSetState::Edit && q.updateStatus() != db::UpdateStatus::Inserted;
}

} // namespace

void TDadosLinha::recusa(const QString& mensagem) const
{
    ui::msg().plain(mensagem);
    throw db::Abort();
}

void TDadosLinha::pesquisadoresFora(qlonglong codigo, const char* condicao, const QDate& data,
                                    const char* mensagem)
{
    const QVariant achado = db::selectValue(
        m_db,
        QStringLiteral("SELECT CodPessoa FROM PESQUISADORLINHA WHERE CodLinha = :C AND ") +
            QLatin1String(condicao),
        {{QStringLiteral("C"), codigo}, {QStringLiteral("D"), data}});
    if (achado.isValid())
        recusa(u8(mensagem));
}

bool TDadosLinha::precisaPerguntar(db::DataSet& q)
{
    const db::Field situacao = q.field(QStringLiteral("SitLinhaPesquisa"));
    return !q.field(QStringLiteral("DataFim")).isNull() && situacao.asInteger() == kDesativada &&
           (situacao.oldValue().isNull() || situacao.oldValue().toInt() != kDesativada) &&
           QueryPesquisadorLinha.isActive() && !QueryPesquisadorLinha.isEmpty();
}

bool TDadosLinha::ConfirmaFinalizacao()
{
    db::DataSet& q = QueryLinha;
    if (q.state() != db::DataSetState::Edit && q.state() != db::DataSetState::Insert)
        return true;
    // The checks that come before the question, so that a refusal is not
    // told after a Yes; the post runs them again.
    try {
        verificaDatas(q);
    } catch (const db::Abort&) {
        return false;
    }
    if (!precisaPerguntar(q))
        return true;
    // A question must never wait with the save's transaction open.
    if (db::Transaction(m_db).isRunning())
        throw std::logic_error("deactivation question asked inside a transaction");
    if (!ui::msg().question(u8("Confirma a finalização da Linha de Pesquisa e todas as atividades "
                               "de pesquisa relacionadas a ela?"),
                            u8("Confirmação!")))
        return false;
    m_fimConfirmado = DataDoCampo(q.field(QStringLiteral("DataFim")));
    return true;
}

void TDadosLinha::verificaDatas(db::DataSet& q)
{
    const QDate hoje = db::Clock::nowOn(m_db).date();
    const QDate inicio = DataDoCampo(q.field(QStringLiteral("DataInicio")));
    db::Field campoFim = q.field(QStringLiteral("DataFim"));
    const QDate fim = DataDoCampo(campoFim);
    const qlonglong situacao = q.field(QStringLiteral("SitLinhaPesquisa")).asInteger();
    if ((inicio.isValid() && inicio > hoje) || (fim.isValid() && fim > hoje))
        recusa(u8(kDataFutura));
    if (fim.isValid() && inicio.isValid() && fim < inicio)
        recusa(u8("A data de fim da Linha de Pesquisa deve ser maior que a de Início."));
    if (situacao == kDesativada && !fim.isValid())
        recusa(u8("É preciso informar a Data de Fim de uma Linha Desativada."));
    const bool alteracao = alterando(q);
    const QVariant situacaoAntiga = q.field(QStringLiteral("SitLinhaPesquisa")).oldValue();
    if (alteracao && fim != DataAntigaDoCampo(campoFim) && situacao == kDesativada &&
        !situacaoAntiga.isNull() && situacaoAntiga.toInt() == kDesativada)
        recusa(u8("Atualização Não Permitida. Não é possível alterar a Data de Fim de uma Linha "
                  "de Pesquisa Desativada."));
    // A line in progress has no end; the researchers' ends are not checked.
    if (situacao == 1 && !campoFim.isNull())
        campoFim.setValue(QVariant());
    if (!alteracao)
        return;
    const qlonglong codigo = q.field(QStringLiteral("CodLinha")).asInteger();
    const QDate novoFim = DataDoCampo(campoFim);
    if (novoFim.isValid() && novoFim != DataAntigaDoCampo(campoFim)) {
        pesquisadoresFora(codigo, "DataInicio > :D", novoFim,
                          "Atualização não permitida. Existem Pesquisadores com Data de Início "
                          "Maior que a Data de Fim da Linha de Pesquisa.");
        pesquisadoresFora(codigo, "DataFim > :D", novoFim,
                          "Atualização não permitida. Existem Pesquisadores com Data de Fim Maior "
                          "que a Data de Fim da Linha de Pesquisa.");
    }
    const QDate inicioAntigo = DataAntigaDoCampo(q.field(QStringLiteral("DataInicio")));
    if (inicio.isValid() && inicio != inicioAntigo) {
        pesquisadoresFora(codigo, "DataInicio < :D", inicio,
                          "Atualização não permitida. Existem Pesquisadores com Data de Início "
                          "Menor que a Data de Início da Linha de Pesquisa.");
        pesquisadoresFora(codigo, "DataFim < :D", inicio,
                          "Atualização não permitida. Existem Pesquisadores com Data de Fim Menor "
                          "que a Data de Início da Linha de Pesquisa.");
    }
}

void TDadosLinha::linhaBeforePost(db::DataSet& q)
{
    m_pendentes.clear();
    verificaDatas(q);
    const qlonglong codigo = q.field(QStringLiteral("CodLinha")).asInteger();
    const QDate fim = DataDoCampo(q.field(QStringLiteral("DataFim")));
    if (precisaPerguntar(q)) {
        // Asked here only when the window did not ask before its save.
        if (m_fimConfirmado != fim && !ConfirmaFinalizacao())
            throw db::Abort();
        // Written without the check: a rule's effect inside the save: the
        // researchers still open when the save runs end with the deactivated
        // line, after the line's own compared write; only their end is written.
        m_pendentes << db::Statement{QStringLiteral("UPDATE PESQUISADORLINHA SET DataFim = :F "
                                                    "WHERE CodLinha = :C AND DataFim IS NULL"),
                                     {{QStringLiteral("F"), fim}, {QStringLiteral("C"), codigo}}};
    }
    // The researchers who began with the line move with its start (the checks
    // above refused a later start while any began before it).
    const db::Field inicio = q.field(QStringLiteral("DataInicio"));
    const QDate antigo = DataAntigaDoCampo(inicio);
    if (alterando(q) && antigo.isValid() && !inicio.isNull() && DataDoCampo(inicio) != antigo) {
        // Written without the check: a rule's effect inside the save: the
        // researchers who began with the line begin with its new start, found
        // by the start stored when the save runs, after the line's own
        // compared write; only their start is written.
        m_pendentes << db::Statement{
            QStringLiteral("UPDATE PESQUISADORLINHA SET DataInicio = :Novo WHERE CodLinha = :C "
                           "AND ") +
                db::Dialect::of(m_db).sameInstant(QStringLiteral("DataInicio"),
                                                  QStringLiteral(":Antigo")),
            {{QStringLiteral("Novo"), DataDoCampo(inicio)},
             {QStringLiteral("Antigo"), antigo},
             {QStringLiteral("C"), codigo}}};
    }
}

void TDadosLinha::pesquisadorBeforePost(db::DataSet& q)
{
    const QDate hoje = db::Clock::nowOn(m_db).date();
    db::Field campoInicio = q.field(QStringLiteral("DataInicio"));
    const QDate fim = DataDoCampo(q.field(QStringLiteral("DataFim")));
    if ((!campoInicio.isNull() && DataDoCampo(campoInicio) > hoje) || (fim.isValid() && fim > hoje))
        recusa(u8(kDataFutura));
    const QDate inicioLinha = DataDoCampo(QueryLinha.field(QStringLiteral("DataInicio")));
    const QDate fimLinha = DataDoCampo(QueryLinha.field(QStringLiteral("DataFim")));
    if (QueryLinha.field(QStringLiteral("SitLinhaPesquisa")).asInteger() == kDesativada &&
        !fim.isValid())
        recusa(u8("É preciso informar a Data de Fim desta participação, pois a Linha de Pesquisa "
                  "encontra-se Desativada."));
    if (campoInicio.isNull() && inicioLinha.isValid())
        campoInicio.setValue(inicioLinha);
    const QDate inicio = DataDoCampo(campoInicio);
    if (inicio.isValid() && inicioLinha.isValid() && inicio < inicioLinha)
        recusa(u8("A Data de Início da Participação de uma Pessoa deve ser maior ou igual à Data "
                  "de Início da Linha de Pesquisa."));
    if (!fim.isValid())
        return;
    if (inicio.isValid() && fim <= inicio)
        recusa(u8("A Data de Fim da Participação deve ser maior que a Data de Início da "
                  "Participação."));
    if (fimLinha.isValid() && fim > fimLinha)
        recusa(u8("A Data de Fim da participação deve ser menor/ou igual a Data de Fim da Linha "
                  "de Pesquisa."));
}

} // namespace bolsas
