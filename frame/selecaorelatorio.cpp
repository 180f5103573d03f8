/*
 * Passes requested reports to their previews and builds the SQL conditions that keep unit pick
 * lists within a user's rights. A report that gets a preview becomes its child, and weak pointers
 * to those previews decide whether a guarding window may close. EscopoTotal switches the rights
 * helpers: with full scope they add no restriction. The code reaches SQL in two ways: :Aplicacao
 * is bound through ParametrosDireitos, while {Aplicacao} is the dialog filter's parameter, set by
 * AtivaFiltroDireitos.
 */
#include "frame/selecaorelatorio.h"

#include "components/localiza/localizabd.h"
#include "frame/clausuladireitos.h"
#include "frame/dados.h"
#include "frame/formpreview.h"
#include "frame/previewpadrao.h"
#include "frame/relatoriopadrao.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/validationerror.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <algorithm>

namespace frame {

// A QPointer turns null when its preview is destroyed, so no closing signal is needed here. A
// preview merely hidden still counts as open.
bool PedidosRelatorio::Aberto() const
{
    return std::any_of(m_previews.begin(), m_previews.end(),
                       [](const QPointer<TFormPreview>& p) { return !p.isNull(); });
}

bool PedidosRelatorio::RecusaFechar() const
{
    // Asked once, before the message: the answer still agrees with the warning if the preview goes
    // away while it is shown.
    const bool aberto = Aberto();
    if (aberto)
        ui::MessageService::instance().warning(
            QStringLiteral("Feche o relatório antes de fechar a janela de parâmetros!"));
    return aberto;
}

// Learns which preview `mostra` opens by replacing OnPreview while it runs. If the report never
// calls OnPreview, `preview` stays null, guarda gives false and the caller goes on owning the
// report.
bool PedidosRelatorio::entregaAoPreview(TRelatorioPadrao& relatorio,
                                        const std::function<void()>& mostra)
{
    TFormPreview* preview = nullptr;
    relatorio.OnPreview = [&preview](report::Report& r) {
        preview = TPreviewPadrao::PreviewPadrao(r);
    };
    auto padrao = [](report::Report& r) { TPreviewPadrao::PreviewPadrao(r); };
    try {
        mostra();
    } catch (...) {
        // The handler above refers to a local variable, so it must be replaced on this way out as
        // well as on the normal one.
        relatorio.OnPreview = padrao;
        throw;
    }
    relatorio.OnPreview = padrao;
    return guarda(relatorio, preview);
}

bool PedidosRelatorio::entregaAoPreview(report::Report& relatorio)
{
    return guarda(relatorio, TPreviewPadrao::PreviewPadrao(relatorio));
}

// True means the report now belongs to the preview and the caller must release its own pointer, or
// it would be freed twice. Without a preview nothing changes hands.
bool PedidosRelatorio::guarda(report::Report& relatorio, TFormPreview* preview)
{
    if (!preview)
        return false;
    // Freed with its preview, once.
    relatorio.setParent(preview);
    // Drops the entries of previews already destroyed, so the list doesn't grow with each request.
    m_previews.removeAll(nullptr);
    m_previews.append(preview);
    return true;
}

void FechaJanela(QWidget& janela)
{
    // Inside an MDI area the frame is what has to close; it asks the inner window first, so
    // closeEvent can still refuse.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(janela.parentWidget()))
        sub->close();
    else
        janela.close();
}

TFormSelecaoRelatorio::TFormSelecaoRelatorio(const Contexto& contexto, const QString& aplicacao,
                                             bool guardaFechamento, QWidget* parent)
    : QWidget(parent), m_contexto(contexto), m_aplicacao(aplicacao),
      m_guardaFechamento(guardaFechamento)
{
}

TFormSelecaoRelatorio::~TFormSelecaoRelatorio()
{
    ui::detachChildren(*this);
}

void TFormSelecaoRelatorio::LigaBotoes(QAbstractButton* imprimir, QAbstractButton* visualizar,
                                       QAbstractButton* fechar)
{
    // The checks run inside reportErrors along with the request, so an exception from either, such
    // as the one DataDaCaixa throws, doesn't escape through a Qt slot. The connections copy this
    // lambda, which ends with LigaBotoes.
    auto pede = [this](bool imprime) {
        ui::reportErrors([this, imprime] {
            if (consiste())
                Solicita(imprime);
        });
    };
    if (imprimir)
        connect(imprimir, &QAbstractButton::clicked, this, [pede] { pede(true); });
    if (visualizar)
        connect(visualizar, &QAbstractButton::clicked, this, [pede] { pede(false); });
    if (fechar)
        connect(fechar, &QAbstractButton::clicked, this, [this] { FechaJanela(*this); });
}

void TFormSelecaoRelatorio::closeEvent(QCloseEvent* event)
{
    // The flag comes first, so a window that doesn't guard its closing never shows the warning.
    if (m_guardaFechamento && m_pedidos.RecusaFechar()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Without a user in the context the answer is false: the restricted side.
bool TFormSelecaoRelatorio::EscopoTotal() const
{
    return m_contexto.usuario && m_contexto.usuario->EscopoTotal;
}

// Begins with a comma, to follow a table already in the FROM list. Use it together with
// CondicaoDireitos: the table without its condition would multiply the rows.
QString TFormSelecaoRelatorio::TabelaDireitos() const
{
    // With full scope the rights table is left out: joined, it would keep
    // only the units it happens to hold.
    return EscopoTotal() ? QString() : QStringLiteral(", DIREITOSORGAOPG DPG ");
}

QString TFormSelecaoRelatorio::CondicaoDireitos(const QString& colunaOrgao) const
{
    if (EscopoTotal())
        return {};
    // Begins with "and", so the query needs a condition before it. For the column U.CodOrgao the
    // text ends in "and U.CodOrgao = DPG.CodOrgao". Both arguments go in by one arg call, so a %2
    // inside the first would not be replaced.
    return QStringLiteral(" and %1  and %2 = DPG.CodOrgao ")
        .arg(aplicacaoOuGerencia(QStringLiteral("DPG"), QStringLiteral(":Aplicacao")), colunaOrgao);
}

db::Params TFormSelecaoRelatorio::ParametrosDireitos() const
{
    return {{QStringLiteral("Aplicacao"), m_aplicacao}};
}

QString TFormSelecaoRelatorio::SqlFiltroDireitosOrgao(const QString& colunaOrgao)
{
    return existeDireitoNoOrgao(colunaOrgao, QStringLiteral("{Aplicacao}"));
}

QString TFormSelecaoRelatorio::SqlFiltroEscopoUsuario(const QString& colunaOrgao)
{
    // The parentheses keep the condition a single operand when it is joined to others.
    return QStringLiteral("( %1)").arg(
        existeDireitoOuGerenciaGeral(colunaOrgao, QStringLiteral("{Aplicacao}")));
}

void TFormSelecaoRelatorio::AtivaFiltroDireitos(localiza::TLocalizaBDDialog& dialogo,
                                                const QString& filtro) const
{
    localiza::TFiltro& f = dialogo.FiltroPorNome(filtro);
    f.Parametros.ParametroPorNome(QStringLiteral("Aplicacao"))
        .ValorTexto(m_aplicacao, dialogo.TipoDoBancoDeDados);
    f.Active = !EscopoTotal();
}

void TFormSelecaoRelatorio::CarregaSemEscopoTotal(localiza::TLocalizaBDDialog& dialogo) const
{
    // Reads the options, changes this one flag and writes them back, so the dialog's other options
    // stay.
    localiza::TOpcoesLocaliza opcoes = dialogo.Opcoes();
    opcoes.setFlag(localiza::olCarregarAoAbrir, !EscopoTotal());
    dialogo.setOpcoes(opcoes);
}

bool TFormSelecaoRelatorio::ClausulaDireitos(const QString& colunaOrgao, QString* clausula) const
{
    TDados dados;
    dados.setConnectionName(m_contexto.db.connectionName());
    dados.EscopoTotal = EscopoTotal();
    if (dados.FiltroDireitosOrgao(clausula, colunaOrgao, m_aplicacao, false))
        return true;
    ui::MessageService::instance().show(ui::MessageKind::Error,
                                        QStringLiteral("Você não tem direitos sobre Órgãos!"),
                                        QMessageBox::Ok, QStringLiteral("Sem direitos"));
    return false;
}

// On false the dialog's restriction is left as it was and the person has already been told. On
// true it replaces any earlier restriction.
bool TFormSelecaoRelatorio::RestringeDialogo(localiza::TLocalizaBDDialog& dialogo,
                                             const QString& colunaOrgao) const
{
    QString clausula;
    if (!ClausulaDireitos(colunaOrgao, &clausula))
        return false;
    dialogo.StrRestricaoParaClausulaWhere = clausula;
    return true;
}

db::RowSet TFormSelecaoRelatorio::UnidadeUnica(const QString& sql) const
{
    if (EscopoTotal())
        return {};
    db::RowSet linhas = db::select(m_contexto.db, sql, ParametrosDireitos());
    // Zero rows and two rows both give an empty set: only a single unit is an unambiguous choice.
    return linhas.size() == 1 ? linhas : db::RowSet();
}

std::optional<QDate> TFormSelecaoRelatorio::DataDaCaixa(const QLineEdit* caixa)
{
    const QString texto = caixa->text();
    // A box with an input mask holds its slashes even when blank, so a blank is recognised by
    // having no digit. A 31st of February has digits but no valid date, and throws.
    if (!texto.contains(QRegularExpression(QStringLiteral("\\d"))))
        return std::nullopt;
    const QDate data = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid())
        throw util::ValidationError(QStringLiteral("Data inválida!"),
                                    util::ValidationError::Severity::Warning);
    return data;
}

void TFormSelecaoRelatorio::AvisaSemDados(const QString& texto)
{
    ui::MessageService::instance().plain(texto);
}

} // namespace frame
