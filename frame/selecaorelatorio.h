#pragma once

// What every report selection window shares: the request that previews or
// prints a report, the closing rule while a preview is open, and the rights
// conditions of its unit pick lists.

#include "frame/contexto.h"
#include "frame/relatoriopadrao.h"
#include "platform/db/rowset.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QAbstractButton;
class QLineEdit;

namespace localiza {
class TLocalizaBDDialog;
}

namespace frame {

class TFormPreview;

// The reports a window asked for. A previewed report belongs to its preview,
// which frees it once when it closes; a printed one is freed when printing
// ends. A report reads nothing of the window after it was made.
class PedidosRelatorio
{
public:
    // A standard report has Preview() and Print() (it may count its pages
    // first); a plain one (a sheet) goes straight to the preview or printer.
    template <class R> void Executa(std::unique_ptr<R> relatorio, bool imprime)
    {
        if constexpr (std::is_base_of_v<TRelatorioPadrao, R>) {
            if (imprime) {
                relatorio->Print();
                return;
            }
            R* r = relatorio.get();
            if (entregaAoPreview(*r, [r] { r->Preview(); }))
                relatorio.release();
        } else {
            if (imprime) {
                imprimeRelatorio(*relatorio);
                return;
            }
            if (entregaAoPreview(*relatorio))
                relatorio.release();
        }
    }
    // One of the previews is still open.
    bool Aberto() const;
    // While one is, says the window must wait and gives true.
    bool RecusaFechar() const;

private:
    bool entregaAoPreview(TRelatorioPadrao& relatorio, const std::function<void()>& mostra);
    bool entregaAoPreview(report::Report& relatorio);
    bool guarda(report::Report& relatorio, TFormPreview* preview);
    QList<QPointer<TFormPreview>> m_previews;
};

// Closes the window's child-window frame, or the window.
void FechaJanela(QWidget& janela);

// The base of a selection window: "Visualizar" previews, "Imprimir" prints,
// both after consiste(); a guarding window refuses to close under its
// preview. The pick lists keep to the units the user may manage for the
// window's code (or "gerencia"), unless the user sees every unit.
class TFormSelecaoRelatorio : public QWidget
{
    Q_OBJECT

public:
    ~TFormSelecaoRelatorio() override;
    bool RelatorioAberto() const { return m_pedidos.Aberto(); }

protected:
    TFormSelecaoRelatorio(const Contexto& contexto, const QString& aplicacao, bool guardaFechamento,
                          QWidget* parent);

    // Any button may be null.
    void LigaBotoes(QAbstractButton* imprimir, QAbstractButton* visualizar,
                    QAbstractButton* fechar = nullptr);
    // The checks of a request; false after their messages stops it.
    virtual bool consiste() { return true; }
    virtual void Solicita(bool imprime) = 0;
    template <class R> void Executa(std::unique_ptr<R> relatorio, bool imprime)
    {
        m_pedidos.Executa(std::move(relatorio), imprime);
    }
    // Without data, the window's message and no report.
    template <class R>
    void ExecutaComDados(std::unique_ptr<R> relatorio, bool temDados, bool imprime,
                         const QString& semDados)
    {
        if (!temDados) {
            AvisaSemDados(semDados);
            return;
        }
        Executa(std::move(relatorio), imprime);
    }
    void closeEvent(QCloseEvent* event) override;

    bool EscopoTotal() const;
    const QString& Aplicacao() const { return m_aplicacao; }
    QSqlDatabase Conexao() const { return m_contexto.db; }
    const Contexto& contexto() const { return m_contexto; }

    // Code-built lists: the rights table for the FROM list and its condition
    // on the unit column (the code bound as :Aplicacao, see
    // ParametrosDireitos); both empty for a user who sees every unit.
    QString TabelaDireitos() const;
    QString CondicaoDireitos(const QString& colunaOrgao) const;
    db::Params ParametrosDireitos() const;
    // The filter forms: the dialog's filter of that name, active exactly
    // without full scope, its {Aplicacao} the window's code.
    void AtivaFiltroDireitos(localiza::TLocalizaBDDialog& dialogo, const QString& filtro) const;
    // A restricted user's list is short: it is shown as the dialog opens; a
    // full-scope user searches first.
    void CarregaSemEscopoTotal(localiza::TLocalizaBDDialog& dialogo) const;
    static QString SqlFiltroDireitosOrgao(const QString& colunaOrgao);
    static QString SqlFiltroEscopoUsuario(const QString& colunaOrgao);
    // The restriction-clause form: the condition on the unit column (empty
    // with full scope or "gerencia"); false after "Você não tem direitos
    // sobre Órgãos!" when the user has no unit for the code.
    bool ClausulaDireitos(const QString& colunaOrgao, QString* clausula) const;
    bool RestringeDialogo(localiza::TLocalizaBDDialog& dialogo, const QString& colunaOrgao) const;
    // The one-unit pre-selection: the row of the list when the user, without
    // full scope, may manage exactly one; else no row.
    db::RowSet UnidadeUnica(const QString& sql) const;
    // The unit logo of the "Sim"/"Não" answer: 0 (no unit has it) for "Não".
    static int Logotipo(bool sim, int codOrgao) { return sim ? codOrgao : 0; }
    // The date typed dd/mm/yyyy in a box; none when blank. A date that does
    // not exist throws util::ValidationError "Data inválida!".
    static std::optional<QDate> DataDaCaixa(const QLineEdit* caixa);
    static void AvisaSemDados(const QString& texto);

private:
    Contexto m_contexto;
    QString m_aplicacao;
    bool m_guardaFechamento;
    PedidosRelatorio m_pedidos;
};

} // namespace frame
