/*
 * Supplies what the report windows share: the lookup of boxes by name, the search dialogs for
 * program, student, period and situation, and the check of date ranges. A search writes the chosen
 * text into a box and its code into m_orgao or into a variable the derived window passes by
 * reference. The student and period searches bind m_orgao, so a program has to be chosen first,
 * which TemPrograma lets a window test. Program searches are limited by the user's rights, either
 * through a named filter or through SQL pieces joined to the query.
 */
#include "relatorios/alunos/formprogramarelatorio.h"

#include "components/localiza/pesquisa.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"
#include "relatorios/alunos/criteriosrelatorio.h"

#include <QLineEdit>

namespace relalunos {

using localiza::Campo;

// Builds the program search without opening it. With sigla the acronym becomes a visible first
// column and the name column is headed "Nome do Programa" instead of "Programa"; the query selects
// the acronym either way.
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
    // The distinct keeps a unit to one row even if PROGRAMAPG holds several for it.
    localiza::DefinicaoLocaliza d = localiza::DefinicaoPesquisa(
        "Selecione o Programa",
        {QStringLiteral("select distinct O.NomeOrgao, O.CodOrgao, O.SiglaOrgao"),
         QStringLiteral("from ADMINI.ORGAO O, PROGRAMAPG PPG"),
         QStringLiteral("where PPG.CodOrgao = O.CodOrgao"), QStringLiteral("order by NomeOrgao")},
        campos);
    // The rights condition is added as a named filter, which EscolhePrograma activates by this
    // same name; change both together.
    d.Filtros.append({.NomeFiltro = QStringLiteral("DireitosOrgao"), .SQLFiltro = filtroDireitos});
    return d;
}

TFormProgramaRelatorio::TFormProgramaRelatorio(const frame::Contexto& contexto,
                                               const QString& aplicacao, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, aplicacao, true, parent)
{
    // Qt deletes the window when it closes, so it must be created with new and no pointer to it
    // may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
}

// Returns null when the window has no line edit of that name, which lets shared code test for
// optional boxes.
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
        // The text goes first because its textChanged handlers may clear picks that depend on the
        // program or zero m_orgao; the code set afterwards is the one that stands.
        Caixa(caixa)->setText(q.field(QStringLiteral("NomeOrgao")).asString());
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
    });
}

void TFormProgramaRelatorio::PreSelecionaPrograma(const char* caixa)
{
    // TabelaDireitos follows "PPG" and CondicaoDireitos follows the where clause with no space
    // between, so each non-empty piece must bring its own separator.
    const db::RowSet unica = UnidadeUnica(
        QStringLiteral("select distinct O.NomeOrgao, O.CodOrgao from ADMINI.ORGAO O, PROGRAMAPG "
                       "PPG") +
        TabelaDireitos() + QStringLiteral(" where PPG.CodOrgao = O.CodOrgao") +
        CondicaoDireitos(QStringLiteral("PPG.CodOrgao")) + QStringLiteral(" order by NomeOrgao"));
    // No row means nothing to preselect: box and code stay as they were.
    if (unica.isEmpty())
        return;
    QLineEdit* programa = Caixa(caixa);
    // font() gives a read-only reference, so the size is changed on a copy that is then set back.
    QFont fonte = programa->font();
    fonte.setPointSize(8);
    programa->setFont(fonte);
    programa->setText(unica.text(0, QStringLiteral("NomeOrgao")));
    m_orgao = unica.integer(0, QStringLiteral("CodOrgao"));
}

// Tests and warns in one step, so a caller can simply return on false.
bool TFormProgramaRelatorio::TemPrograma(const char* mensagem) const
{
    if (m_orgao != 0)
        return true;
    AvisaSemDados(QString::fromUtf8(mensagem));
    return false;
}

// corpo brings the from and where lines. They must name the enrolment table A and the person view
// P, since the select and the columns use those aliases, and may refer to :CodOrgao. pessoa is
// written from the callback, so pass a member of the window, not a local variable.
void TFormProgramaRelatorio::EscolheAlunoEm(const QStringList& corpo, const char* caixa,
                                            qlonglong& pessoa)
{
    auto dialogo = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaAluno", "Selecione o Aluno",
        QStringList{QStringLiteral("select distinct A.CodPessoa, P.NomePessoa")} + corpo +
            QStringList{QStringLiteral("order by NomePessoa")},
        {Campo("CodPessoa", "Cartão").tipo("INTEGER").largura(90).sql("A.CodPessoa").visivel(),
         Campo("NomePessoa", "Nome")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("P.NomePessoa")
             .visivel()
             .consulta()});
    // Binds the program as it stands when the dialog is prepared.
    localiza::ParametrosPesquisa(*dialogo, {{QStringLiteral("CodOrgao"), m_orgao}});
    dialogo->Escolhe([this, caixa, &pessoa](db::DataSet& q) {
        // Here the code precedes the text, which works because a box handler that zeroes the code
        // does so on empty text alone.
        pessoa = q.field(QStringLiteral("CodPessoa")).asInteger();
        Caixa(caixa)->setText(q.field(QStringLiteral("NomePessoa")).asString());
    });
}

// Works in two steps: it reads the name of the period type of the program's own period, then lists
// the periods whose type bears that name. A program of one periodicity is thus not offered periods
// of another.
void TFormProgramaRelatorio::EscolhePeriodoEm(const char* nomeDialogo, const char* caixa,
                                              qlonglong& periodo)
{
    // The name is bound, whatever it holds.
    const QString tipo =
        db::selectValue(Conexao(),
                        QStringLiteral("select T.DenominacaoTipoPeriodo from TIPOPERIODO T join "
                                       "PERIODOLETIVO PL on T.CodTipoPeriodo = PL.CodTipoPeriodo "
                                       "join PROGRAMAPG P on PL.CodPeriodoLetivo = "
                                       "P.PeriodoLetivoPrograma where P.CodOrgao = :CodOrgao"),
                        {{QStringLiteral("CodOrgao"), m_orgao}})
            .toString();
    // kPeriodoTexto serves both as the selected column and as the SQL of its field, so searching
    // works on the very text shown. The descending code puts the highest codes at the top.
    auto dialogo = localiza::CriaPesquisa(
        Conexao(), this, nomeDialogo, "Selecione o Período Letivo",
        {QStringLiteral("select distinct ") + kPeriodoTexto +
             QStringLiteral(" as PeriodoLetivo, TP.DenominacaoTipoPeriodo, PL.CodPeriodoLetivo, "
                            "PL.SiglaPeriodo"),
         QStringLiteral("from PERIODOLETIVO PL join TIPOPERIODO TP on PL.SiglaPeriodo = "
                        "TP.SiglaPeriodo"),
         QStringLiteral("where TP.DenominacaoTipoPeriodo = :Tipo"),
         QStringLiteral("order by CodPeriodoLetivo desc, SiglaPeriodo")},
        {Campo("PeriodoLetivo", "Periodo Letivo")
             .tipo("VARCHAR(9)")
             .largura(100)
             .sql(kPeriodoTexto)
             .visivel()
             .consulta(),
         Campo("DenominacaoTipoPeriodo", "Periodicidade")
             .tipo("VARCHAR(81)")
             .largura(200)
             .sql("TP.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("CodPeriodoLetivo").tipo("INTEGER")});
    localiza::ParametrosPesquisa(*dialogo, {{QStringLiteral("Tipo"), tipo}});
    dialogo->Escolhe([this, caixa, &periodo](db::DataSet& q) {
        periodo = q.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        // The box shows the period, then "  -  " and the type name; the report works from the
        // code, not from this text.
        Caixa(caixa)->setText(q.field(QStringLiteral("PeriodoLetivo")).asString() +
                              QStringLiteral("  -  ") +
                              q.field(QStringLiteral("DenominacaoTipoPeriodo")).asString());
    });
}

// Lists the whole table with no parameter, so it works without a program. As in the other
// searches, situacao must outlive the callback.
void TFormProgramaRelatorio::EscolheSituacaoEm(const char* caixa, qlonglong& situacao)
{
    auto dialogo = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaSituacao", "Selecione a Situação",
        {QStringLiteral("select TipoRelacao, DenominacaoTipoRelacao, IndicadorOcupaVaga from "
                        "TIPORELACAO")},
        {Campo("DenominacaoTipoRelacao", "Situação")
             .tipo("VARCHAR(72)")
             .largura(300)
             .visivel()
             .consulta(),
         Campo("TipoRelacao").tipo("INTEGER")});
    dialogo->Escolhe([this, caixa, &situacao](db::DataSet& q) {
        situacao = q.field(QStringLiteral("TipoRelacao")).asInteger();
        Caixa(caixa)->setText(q.field(QStringLiteral("DenominacaoTipoRelacao")).asString());
    });
}

// Both names are kept as bare pointers by the handler, so pass string literals or other text that
// lasts as long as the window.
void TFormProgramaRelatorio::LigaFaixa(const char* de, const char* ate)
{
    connect(Caixa(ate), &QLineEdit::editingFinished, this, ui::reporting([this, de, ate] {
                const std::optional<QDate> inicio = DataDaCaixa(Caixa(de));
                const std::optional<QDate> fim = DataDaCaixa(Caixa(ate));
                // The test needs both dates, so a half-open range passes, and so do equal dates. A
                // start of 10 March with an end of 9 March is refused.
                if (inicio && fim && *fim < *inicio) {
                    // Cleared before the warning: if the message takes the focus and
                    // editingFinished fires again, the end is already empty and no second warning
                    // follows.
                    Caixa(ate)->clear();
                    ui::MessageService::instance().warning(QStringLiteral("Data inválida!"));
                }
            }));
}

} // namespace relalunos
