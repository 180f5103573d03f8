#include "cursos/enderecoprograma.h"

#include "cursos/dadosprograma.h"
#include "cursos/emedicao.h"
#include "frame/dados.h"
#include "frame/releitura.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/widgets.h"

#include <QLineEdit>
#include <utility>

namespace cursos {

namespace {

// The program row's columns, in the order of the edits.
constexpr const char* kColunas[] = {"Logradouro", "NrLogradouro", "ComplementoLogradouro",
                                    "Bairro",     "Cidade",       "CEP",
                                    "Telefone",   "Fax",          "EMail"};

} // namespace

TEnderecoPrograma::TEnderecoPrograma(TDadosPrograma& dados, const Edits& edits, QObject* janela)
    : QObject(janela), m_dados(dados), m_edits(edits)
{
}

void TEnderecoPrograma::Carrega()
{
    db::DataSet& q = m_dados.QueryPrograma;
    const bool comDados = q.isActive() && !q.isEmpty();
    // Whole, also where another program stored more than an edit takes.
    for (size_t i = 0; i < m_edits.size(); ++i)
        ui::mostraGuardado(m_edits[i],
                           comDados ? q.field(QLatin1String(kColunas[i])).asString() : QString());
}

bool TEnderecoPrograma::Salva()
{
    db::DataSet& q = m_dados.QueryPrograma;
    if (!EmEdicao(q))
        return false;
    // Only the filled edits; an empty one leaves its column as it is. Each
    // shows a value read as Carrega puts it in, whole.
    const auto lido = [this](int i) {
        return ui::shownText(m_edits[size_t(i)], [](const QVariant& v) { return v.toString(); });
    };
    const EnderecoPrograma endereco{lido(0), lido(1), lido(2), lido(3), lido(4),
                                    lido(5), lido(6), lido(7), lido(8)};
    if (!endereco.EMail.text.trimmed().isEmpty())
        frame::ValidaEmail(endereco.EMail.text.trimmed());
    try {
        m_dados.SalvaEndereco(endereco);
    } catch (const db::DbError& e) {
        m_recusado = e.kind() == db::DbError::Kind::NoRowAffected;
        throw;
    }
    m_recusado = false;
    q.cancel();
    if (!q.updatesPending())
        q.refresh();
    Carrega();
    return true;
}

void TEnderecoPrograma::AlteraEstado(bool navega)
{
    for (QLineEdit* e : m_edits)
        e->setReadOnly(navega);
    if (!navega) {
        m_edits.front()->setFocus();
        return;
    }
    db::DataSet& q = m_dados.QueryPrograma;
    if (std::exchange(m_recusado, false) && q.isActive() && !EmEdicao(q) && !q.updatesPending())
        frame::ReleNaLinha(q);
    Carrega();
}

} // namespace cursos
