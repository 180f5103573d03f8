/*
 * Runs a dialog that lists the successive versions of one activity, lets a version be corrected
 * and lets the last one be deleted. CarregaHistorico fills the grid from LeLinhas, and a grid
 * row's number is also its index in m_linhas. The estado method switches between browsing and
 * editing; while editing, the grid is disabled, so the current row stays the one under correction.
 * Confirma hands that row to the window's GravaCorrecao and reloads on success, while Fechar first
 * leaves a correction and closes the dialog only when none is under way. Liga has to run before
 * the first load, which uses the widgets it stores.
 */
#include "ensino/historicoversoes.h"

#include "components/localiza/pesquisa.h"
#include "ensino/camposperiodo.h"
#include "frame/atividadeensinosumula.h"
#include "frame/formancestral.h"
#include "frame/salvamento.h"
#include "frame/verificaerro.h"
#include "platform/db/dberror.h"
#include "platform/db/engine.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/validationerror.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace ensino {

THistoricoVersoes::THistoricoVersoes(const frame::Contexto& contexto, QWidget* parent)
    : QDialog(parent), m_contexto(contexto), m_db(contexto.db)
{
    // A plain window: the record toolbar stays off while it is open.
    if (contexto.barra)
        contexto.barra->Estado_dos_Botoes(frame::BotoesBarra{});
    // The three named parameters have no values yet; EscolheInicio sets them before each search.
    // The limit is strict, so a period equal to it is not offered.
    LocalizaPeriodo = PesquisaPeriodo(
        m_db, this, "LocalizaPeriodo",
        QStringLiteral("WHERE PL.SiglaPeriodo = :Sigla AND PL.CodPeriodoLetivo < :Limite AND "
                       "PL.AnoPeriodo >= :DesdeAno"));
}

// Defined here because the header only forward-declares the search dialog, and destroying the
// unique_ptr needs its complete type.
THistoricoVersoes::~THistoricoVersoes()
{
    ui::detachChildren(*this);
}

// The limit is the smallest end in the whole list, not the end of the row given. With ends
// 2010201, 2015101 and 0 it is 2010201. The outputs are written only inside the callback, so they
// keep their old values when nothing is chosen.
bool THistoricoVersoes::EscolheInicio(int linha, int desdeAno, int& codigo, QString& texto)
{
    // Stays as the limit when no version has ended, since open rows (end 0) are skipped below.
    int limite = 9999999;
    for (const Linha& l : m_linhas)
        if (l.fim && l.fim < limite)
            limite = l.fim;
    localiza::ParametrosPesquisa(*LocalizaPeriodo,
                                 {{QStringLiteral("Sigla"), m_linhas[linha].sigla},
                                  {QStringLiteral("Limite"), limite},
                                  {QStringLiteral("DesdeAno"), desdeAno}});
    return LocalizaPeriodo->Escolhe([&](db::DataSet& q) {
        codigo = int(q.field(QStringLiteral("CodPeriodoLetivo")).asInteger());
        texto = TextoPeriodo(q.field(QStringLiteral("AnoPeriodo")).value(),
                             q.field(QStringLiteral("OrdemPeriodo")).value(),
                             q.field(QStringLiteral("DenominacaoTipoPeriodo")).value());
    });
}

// The close button is connected but not stored, so estado does not touch it and it stays usable in
// both states.
void THistoricoVersoes::Liga(QTableWidget* grade, QPushButton* corrigir, QPushButton* confirma,
                             QPushButton* exclusao, QPushButton* fechar)
{
    m_grade = grade;
    m_corrigir = corrigir;
    m_confirma = confirma;
    m_exclusao = exclusao;
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    m_grade->setColumnWidth(0, 200);
    m_grade->verticalHeader()->hide();
    // The handler ignores row changes during a correction, when showing a row would overwrite the
    // typed values. The range test covers -1, which Qt sends when no cell is current. Errors are
    // reported here because an exception must not pass through Qt's signal delivery.
    connect(m_grade, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (!m_editando && linha >= 0 && linha < m_linhas.size())
            ui::reportErrors([&] { MostraLinha(linha); });
    });
    connect(corrigir, &QPushButton::clicked, this, ui::reporting([this] { Corrigir(); }));
    connect(confirma, &QPushButton::clicked, this, ui::reporting([this] { Confirma(); }));
    connect(exclusao, &QPushButton::clicked, this, ui::reporting([this] { Exclusao(); }));
    connect(fechar, &QPushButton::clicked, this, ui::reporting([this] { Fechar(); }));
}

void THistoricoVersoes::LigaTexto(QPlainTextEdit* memo, const QString& titulo)
{
    // Being in this list is what makes the text follow estado: read-only while browsing, editable
    // during a correction.
    m_textos.append(memo);
    AbreComDuploClique(m_contexto, *this, memo, titulo);
    MenuDeTexto(memo);
}

// Gives -1 both for no current row and for a grid row beyond m_linhas, so callers need a single
// test.
int THistoricoVersoes::linhaAtual() const
{
    const int linha = m_grade->currentRow();
    return linha >= 0 && linha < m_linhas.size() ? linha : -1;
}

QString THistoricoVersoes::TextoPeriodo(const QVariant& ano, const QVariant& ordem,
                                        const QVariant& tipo)
{
    // Without a year there is no period, and the text is empty rather than "/ - ". Year 2010,
    // order "1 " and type "Semestral" give "2010/1 - Semestral".
    if (ano.isNull())
        return {};
    return QStringLiteral("%1/%2 - %3")
        .arg(ano.toString(), ordem.toString().trimmed(), tipo.toString());
}

void THistoricoVersoes::CarregaHistorico(qlonglong codigo)
{
    m_codigo = codigo;
    m_desatualizado = false;
    m_linhas = LeLinhas();
    m_grade->clearContents();
    m_grade->setRowCount(int(m_linhas.size()));
    for (int r = 0; r < m_linhas.size(); ++r)
        for (int c = 0; c < m_linhas[r].colunas.size() && c < m_grade->columnCount(); ++c)
            m_grade->setItem(r, c, new QTableWidgetItem(m_linhas[r].colunas[c]));
    // Rows come oldest first, so the last one holds the newest version; its end is 0 while it is
    // open. Exclusao compares against this end.
    m_ultimoInicio = m_linhas.isEmpty() ? 0 : m_linhas.last().inicio;
    m_ultimoFim = m_linhas.isEmpty() ? 0 : m_linhas.last().fim;
    // Browsing is restored before a row is selected, because the grid's handler does nothing while
    // m_editando is set.
    estado(false);
    if (!m_linhas.isEmpty()) {
        m_grade->setCurrentCell(int(m_linhas.size()) - 1, 0);
        // Called directly as well, since the grid sends no change signal when that cell was
        // already current.
        MostraLinha(int(m_linhas.size()) - 1);
    }
}

void THistoricoVersoes::Recarrega()
{
    CarregaHistorico(m_codigo);
}

void THistoricoVersoes::RecarregaNoInicio(int inicio)
{
    CarregaHistorico(m_codigo);
    for (int r = 0; r < m_linhas.size(); ++r)
        if (m_linhas[r].inicio == inicio) {
            // CarregaHistorico has already selected the last row, which therefore remains when no
            // start matches.
            m_grade->setCurrentCell(r, 0);
            MostraLinha(r);
            return;
        }
}

void THistoricoVersoes::estado(bool edicao)
{
    m_editando = edicao;
    HabilitaCampos(edicao);
    // Read-only rather than disabled, so that a text can still be opened.
    for (QPlainTextEdit* memo : m_textos)
        memo->setReadOnly(!edicao);
    m_grade->setEnabled(!edicao);
    m_corrigir->setEnabled(!edicao && !m_linhas.isEmpty());
    m_exclusao->setEnabled(!edicao && !m_linhas.isEmpty());
    m_confirma->setEnabled(edicao);
}

void THistoricoVersoes::Corrigir()
{
    const int linha = linhaAtual();
    if (m_editando || linha < 0)
        return;
    // Only the first version may move its start: the one ending first, or
    // the only one when none has ended.
    int menorFim = 0;
    for (const Linha& l : m_linhas)
        if (l.fim && (menorFim == 0 || l.fim < menorFim))
            menorFim = l.fim;
    // With ends 2010201, 2015101 and 0, only the first row matches. With a single open version
    // both sides are 0, so its start can be moved too.
    const bool inicioEditavel = m_linhas[linha].fim == menorFim;
    estado(true);
    IniciaCorrecao(linha, inicioEditavel);
}

void THistoricoVersoes::Confirma()
{
    const int linha = linhaAtual();
    if (!m_editando || linha < 0)
        return;
    // A text typed in a long-text window of the dialog is the row's first.
    if (!frame::TFAtividadeEnsinoSumula::EntregaTextos(this))
        return;
    // Copied before saving because a reload replaces m_linhas. If the correction moved the start,
    // the old value matches no row and the last one stays selected.
    const int inicio = m_linhas[linha].inicio;
    frame::SalvaComoFeito(
        [this, linha] {
            // A false result leaves the dialog in the correction with the typed values. A
            // NoRowAffected error also marks the rows as stale, so that Fechar reads them again,
            // and is then rethrown for the caller to report.
            try {
                if (!GravaCorrecao(linha))
                    return;
            } catch (const db::DbError& e) {
                if (e.kind() == db::DbError::Kind::NoRowAffected)
                    m_desatualizado = true;
                throw;
            }
            Recarrega();
        },
        [this, inicio] {
            // The correction is stored: the dialog leaves it, and the rows as
            // they now stand are read where the connection is back.
            estado(false);
            RecarregaNoInicio(inicio);
        },
        frame::kJanelaNaoAtualizada, db::engineOf(m_contexto.db));
}

void THistoricoVersoes::Fechar()
{
    if (m_editando) {
        estado(false);
        frame::TFAtividadeEnsinoSumula::DescartaTextos(this);
        // MostraLinha puts the values read earlier back over the typed ones. A stale list is
        // reloaded by start instead, since the row may now have another index.
        const int linha = linhaAtual();
        // After another desk's change refused the correction, the rows as
        // they now stand, so that the next one is made over them.
        if (m_desatualizado && linha >= 0)
            RecarregaNoInicio(m_linhas[linha].inicio);
        else if (linha >= 0)
            MostraLinha(linha);
        return;
    }
    close();
}

void THistoricoVersoes::Exclusao()
{
    const int linha = linhaAtual();
    if (m_editando || linha < 0)
        return;
    // Versions are told apart by their end: when the last is open (0), a row ending in 2010201 is
    // refused.
    if (m_linhas[linha].fim != m_ultimoFim) {
        ui::MessageService::instance().warning(
            QStringLiteral("Você só pode excluir a última ocorrência da disciplina!!!"));
        return;
    }
    ExcluiUltima(linha);
}

void THistoricoVersoes::reject()
{
    // The title bar's close and Esc as well: a correction under way, or a
    // text typed in one of its long-text windows, goes only on the person's
    // word, and then nothing of it is written.
    if ((m_editando || frame::TFAtividadeEnsinoSumula::TemTextoDigitado(this)) &&
        !frame::ConfirmaFechamento())
        return;
    frame::TFAtividadeEnsinoSumula::FechaSemDevolver(this);
    QDialog::reject();
}

void THistoricoVersoes::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    // QDialog's handler calls reject and ignores the event if the dialog is still visible
    // afterwards. When the person keeps the correction, aoFechar is therefore not run.
    if (event->isAccepted() && aoFechar)
        aoFechar();
}

// NoRowAffected has to leave as a DbError, because Confirma catches that type to mark the rows as
// stale. Other refusals with a known outcome become a ValidationError, with the cause on a second
// line.
void THistoricoVersoes::RecusaCorrecao(const QString& falha, const db::DbError& erro)
{
    if (erro.kind() == db::DbError::Kind::NoRowAffected ||
        frame::DesfechoDesconhecido(std::make_exception_ptr(erro)))
        throw erro;
    throw util::ValidationError(falha + QLatin1Char('\n') + frame::RedacaoDoErro(erro).text);
}

} // namespace ensino
