/*
 * Presents the stored syllabus versions of one activity, each with four texts and a range of
 * periods, for correcting one or deleting the last. LeLinhas fills m_conteudos alongside the rows
 * it returns, so one row number serves both lists. MostraLinha loads the memos and m_inicio,
 * escolheInicio works on m_inicio, and GravaCorrecao lays both over a copy of the stored version
 * for CorrigeConteudo to write.
 */
#include "ensino/formhistoricoconteudo.h"

#include "ensino/formconfirmacao.h"
#include "platform/db/dberror.h"
#include "platform/db/sql.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/validationerror.h"
#include "ui_formhistoricoconteudo.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace ensino {

TFormHistoricoConteudo::TFormHistoricoConteudo(const frame::Contexto& contexto, QWidget* parent)
    : THistoricoVersoes(contexto, parent), ui(std::make_unique<Ui::TFormHistoricoConteudo>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormHistoricoConteudo"));
    Liga(ui->GridHistorico, ui->BtCorrigir, ui->BtConfirma, ui->BtExclusao, ui->BtFechar);
    LigaTexto(ui->MemoConteudo, QStringLiteral("Conteudo Programático"));
    LigaTexto(ui->MemoBibliografia, QStringLiteral("Bibliografia Básica"));
    LigaTexto(ui->MemoAvaliacao, QStringLiteral("Avaliação"));
    LigaTexto(ui->MemoMetodoTrabalho, QStringLiteral("Métodos de Trabalho"));
    connect(ui->BtPeriodoInicio, &QToolButton::clicked, this,
            ui::reporting([this] { escolheInicio(); }));
}

TFormHistoricoConteudo::~TFormHistoricoConteudo() = default;

// Only the activity name and the period labels are used from this query, with the start period as
// key; the texts come from LeConteudo, one call per row. The LEFT JOINs keep a version whose end
// period is absent. Ordering by start makes m_conteudos.last() the latest version.
QList<THistoricoVersoes::Linha> TFormHistoricoConteudo::LeLinhas()
{
    const db::RowSet r = db::select(
        m_db,
        QStringLiteral(
            "SELECT C.PeriodoLetivoInicio, C.PeriodoLetivoFim, C.Bibliografia, C.Conteudo, "
            "C.Avaliacao, C.MetodoTrabalho, A.NomeAtividadeEnsino, PI.AnoPeriodo AS AnoInicio, "
            "PI.OrdemPeriodo AS OrdemInicio, PI.SiglaPeriodo, TI.DenominacaoTipoPeriodo AS "
            "TipoInicio, PF.AnoPeriodo AS AnoFim, PF.OrdemPeriodo AS OrdemFim, "
            "TF.DenominacaoTipoPeriodo AS TipoFim FROM CONTEUDOPROGRAMATICO C "
            "JOIN ATIVIDADEENSINO A ON A.CodAtividadeEnsino = C.CodAtividadeEnsino "
            "LEFT JOIN PERIODOLETIVO PI ON PI.CodPeriodoLetivo = C.PeriodoLetivoInicio "
            "LEFT JOIN TIPOPERIODO TI ON TI.CodTipoPeriodo = PI.CodTipoPeriodo "
            "LEFT JOIN PERIODOLETIVO PF ON PF.CodPeriodoLetivo = C.PeriodoLetivoFim "
            "LEFT JOIN TIPOPERIODO TF ON TF.CodTipoPeriodo = PF.CodTipoPeriodo "
            "WHERE C.CodAtividadeEnsino = :A ORDER BY C.PeriodoLetivoInicio"),
        {{QStringLiteral("A"), m_codigo}});
    QList<Linha> linhas;
    m_conteudos.clear();
    for (int i = 0; i < r.size(); ++i) {
        const ConteudoProgramatico c =
            LeConteudo(m_db, m_codigo, int(r.integer(i, QStringLiteral("PeriodoLetivoInicio"))));
        m_conteudos.append(c);
        // The name is the same in each row, so setting it repeatedly does no harm. With no
        // versions the loop does not run and the box keeps its earlier text.
        ui->edNomeAtividade->setText(r.text(i, QStringLiteral("NomeAtividadeEnsino")));
        // The position of the two period texts matters: MostraLinha reads column 0 as the start
        // and column 1 as the end, and ExcluiUltima reads column 0.
        linhas.append({c.inicio,
                       c.fim,
                       r.text(i, QStringLiteral("SiglaPeriodo")),
                       {TextoPeriodo(r.value(i, QStringLiteral("AnoInicio")),
                                     r.value(i, QStringLiteral("OrdemInicio")),
                                     r.value(i, QStringLiteral("TipoInicio"))),
                        TextoPeriodo(r.value(i, QStringLiteral("AnoFim")),
                                     r.value(i, QStringLiteral("OrdemFim")),
                                     r.value(i, QStringLiteral("TipoFim")))}});
    }
    return linhas;
}

// The period texts come from the base's m_linhas and the memos from m_conteudos, so both must stem
// from the same reading. A missing column would give an empty text rather than fail.
void TFormHistoricoConteudo::MostraLinha(int linha)
{
    const ConteudoProgramatico& c = m_conteudos.at(linha);
    ui->EditPeriodoInicio->setText(m_linhas.at(linha).colunas.value(0));
    ui->EditPeriodoFim->setText(m_linhas.at(linha).colunas.value(1));
    ui->MemoConteudo->setPlainText(c.conteudo);
    ui->MemoBibliografia->setPlainText(c.bibliografia);
    ui->MemoAvaliacao->setPlainText(c.avaliacao);
    ui->MemoMetodoTrabalho->setPlainText(c.metodoTrabalho);
    // Goes back to the stored start, dropping one picked but not saved.
    m_inicio = c.inicio;
}

// The period button is the only control switched here; the memos were handed to the base through
// LigaTexto.
void TFormHistoricoConteudo::HabilitaCampos(bool edicao)
{
    ui->BtPeriodoInicio->setEnabled(edicao && m_inicioEditavel);
}

// The row is not needed, as nothing shown depends on it at this point. The permission is kept so
// that later calls of HabilitaCampos respect it.
void TFormHistoricoConteudo::IniciaCorrecao(int, bool inicioEditavel)
{
    m_inicioEditavel = inicioEditavel;
    ui->BtPeriodoInicio->setEnabled(inicioEditavel);
}

bool TFormHistoricoConteudo::GravaCorrecao(int linha)
{
    // Working on a copy keeps the fields not edited here, such as the end period, and leaves
    // m_conteudos as read if the write fails.
    ConteudoProgramatico c = m_conteudos.at(linha);
    c.inicio = m_inicio;
    c.conteudo = ui->MemoConteudo->toPlainText();
    c.bibliografia = ui->MemoBibliografia->toPlainText();
    c.avaliacao = ui->MemoAvaliacao->toPlainText();
    c.metodoTrabalho = ui->MemoMetodoTrabalho->toPlainText();
    // A text left as shown stays as stored, its line ends too.
    c.caixas = {{QStringLiteral("Conteudo"), ui::shownText(ui->MemoConteudo)},
                {QStringLiteral("Bibliografia"), ui::shownText(ui->MemoBibliografia)},
                {QStringLiteral("Avaliacao"), ui::shownText(ui->MemoAvaliacao)},
                {QStringLiteral("MetodoTrabalho"), ui::shownText(ui->MemoMetodoTrabalho)}};
    try {
        CorrigeConteudo(m_db, c);
    } catch (const db::DbError& e) {
        RecusaCorrecao(QStringLiteral("Não Realizou Salvamento"), e);
    }
    return true;
}

// Deletes the version at the end of m_conteudos, while linha supplies only the period text for the
// question; it is therefore expected to be the last row.
void TFormHistoricoConteudo::ExcluiUltima(int linha)
{
    TFormConfirmacao confirmacao(m_db, m_conteudos.last(), this);
    confirmacao.inicio(m_linhas.at(linha).colunas.value(0));
    // Answered Yes but refused (another desk's change since the read): the
    // rows as they now stand, so that the next try is made over them.
    if (ui::DialogRunner::instance().run(confirmacao) == QDialog::Accepted || confirmacao.Excluiu)
        Recarrega();
}

void TFormHistoricoConteudo::escolheInicio()
{
    const int linha = linhaAtual();
    QString texto;
    // The box changes only when EscolheInicio returns true, so it keeps its text after a choice
    // that was not made.
    if (linha >= 0 && EscolheInicio(linha, 1990, m_inicio, texto))
        ui->EditPeriodoInicio->setText(texto);
}

} // namespace ensino
