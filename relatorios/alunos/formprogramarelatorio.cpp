#include "relatorios/alunos/formprogramarelatorio.h"

#include "components/localiza/pesquisa.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"

#include <QLineEdit>

namespace relalunos {

using localiza::Campo;

localiza::DefinicaoLocaliza DefinicaoProgramas(const QString& filtroDireitos, bool sigla)
{
    localiza::TCamposDeConsulta campos;
    if (sigla)
        campos.AdicionaCampo(Campo("SiglaOrgao", "Sigla")
                                 .tipo("VARCHAR(8)")
                                 .largura(80)
                                 .sql("O.SiglaOrgao")
                                 .visivel());
    campos.AdicionaCampo(Campo("NomeOrgao", sigla ? "Nome do Programa" : "Programa")
                             .tipo("VARCHAR(72)")
                             .largura(400)
                             .sql("O.NomeOrgao")
                             .visivel()
                             .consulta());
    campos.AdicionaCampo(Campo("CodOrgao").tipo("INTEGER"));
    localiza::DefinicaoLocaliza d = localiza::DefinicaoPesquisa(
        "Selecione o Programa",
        {QStringLiteral("select distinct O.NomeOrgao, O.CodOrgao, O.SiglaOrgao"),
         QStringLiteral("from ADMINI.ORGAO O, PROGRAMAPG PPG"),
         QStringLiteral("where PPG.CodOrgao = O.CodOrgao"), QStringLiteral("order by NomeOrgao")},
        campos);
    d.Filtros.append({.NomeFiltro = QStringLiteral("DireitosOrgao"), .SQLFiltro = filtroDireitos});
    return d;
}

TFormProgramaRelatorio::TFormProgramaRelatorio(const frame::Contexto& contexto,
                                               const QString& aplicacao, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, aplicacao, true, parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

QLineEdit* TFormProgramaRelatorio::Caixa(const char* nome) const
{
    return findChild<QLineEdit*>(QLatin1String(nome));
}

void TFormProgramaRelatorio::EscolhePrograma(const char* caixa, bool sigla)
{
    auto dialogo = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPrograma",
        DefinicaoProgramas(SqlFiltroDireitosOrgao(QStringLiteral("O.CodOrgao")), sigla));
    AtivaFiltroDireitos(*dialogo, QStringLiteral("DireitosOrgao"));
    dialogo->Escolhe([this, caixa](db::DataSet& q) {
        Caixa(caixa)->setText(q.field(QStringLiteral("NomeOrgao")).asString());
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
    });
}

void TFormProgramaRelatorio::PreSelecionaPrograma(const char* caixa)
{
    const db::RowSet unica = UnidadeUnica(
        QStringLiteral("select distinct O.NomeOrgao, O.CodOrgao from ADMINI.ORGAO O, PROGRAMAPG "
                       "PPG") +
        TabelaDireitos() + QStringLiteral(" where PPG.CodOrgao = O.CodOrgao") +
        CondicaoDireitos(QStringLiteral("PPG.CodOrgao")) + QStringLiteral(" order by NomeOrgao"));
    if (unica.isEmpty())
        return;
    QLineEdit* programa = Caixa(caixa);
    QFont fonte = programa->font();
    fonte.setPointSize(8);
    programa->setFont(fonte);
    programa->setText(unica.text(0, QStringLiteral("NomeOrgao")));
    m_orgao = unica.integer(0, QStringLiteral("CodOrgao"));
}

void TFormProgramaRelatorio::LigaFaixa(const char* de, const char* ate)
{
    connect(Caixa(ate), &QLineEdit::editingFinished, this, ui::reporting([this, de, ate] {
                const std::optional<QDate> inicio = DataDaCaixa(Caixa(de));
                const std::optional<QDate> fim = DataDaCaixa(Caixa(ate));
                if (inicio && fim && *fim < *inicio) {
                    Caixa(ate)->clear();
                    ui::MessageService::instance().warning(QStringLiteral("Data inválida!"));
                }
            }));
}

} // namespace relalunos
