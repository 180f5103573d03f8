/*
 * Shows and edits the history of a program's evaluations, with one of two panels visible according
 * to the evaluating unit of the current row. The year boxes are not bound to the dataset:
 * mostraAnos fills them from the row's dates, and EscolheAnoInicio and EscolheAnoFim write a
 * chosen year back as a full date. Outside an edit a change of record refreshes panels and years;
 * during an edit the methods that change the row do so themselves. AlteraEstado decides which ends
 * of the validity can be changed.
 */
#include "cursos/abaavaliacaoprograma.h"

#include "components/localiza/localizabd.h"
#include "cursos/colunasgrade.h"
#include "cursos/dadosprograma.h"
#include "cursos/emedicao.h"
#include "cursos/texto.h"
#include "frame/dadoslocaliza.h"
#include "platform/db/dataset.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/dateutils.h"
#include "ui_abaavaliacaoprograma.h"

#include <QToolButton>

namespace cursos {

namespace {

using ui::msg;

// A year has a row for each of its periods, so DISTINCT leaves it once in the list, latest year
// first.
localiza::DefinicaoLocaliza definicaoAno()
{
    localiza::DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione");
    d.SQL = {QStringLiteral("SELECT DISTINCT AnoPeriodo"), QStringLiteral("FROM PERIODOLETIVO"),
             QStringLiteral("ORDER BY AnoPeriodo DESC")};
    d.Opcoes = localiza::OpcoesPadrao() | localiza::olCarregarAoAbrir;
    d.TamMinimoCampoPesquisa = 1;
    d.CamposDeConsulta = {localiza::Campo("AnoPeriodo", "Ano")
                              .tipo("INTEGER")
                              .largura(80)
                              .sql("AnoPeriodo")
                              .visivel()
                              .consulta()};
    return d;
}

} // namespace

TAbaAvaliacaoPrograma::TAbaAvaliacaoPrograma(TDadosPrograma& dados, ui::DataSource* fonte,
                                             QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TAbaAvaliacaoPrograma>()), m_dados(dados),
      m_localizaAno(std::make_unique<localiza::TLocalizaBDDialog>(dados.QueryPrograma.database(),
                                                                  definicaoAno()))
{
    ui->setupUi(this);
    const auto liga = [fonte](ui::BoundControl* controle, const char* campo) {
        controle->setDataSource(fonte);
        controle->setDataField(QLatin1String(campo));
    };
    ui->GridAvaliacao->setDataSource(fonte);
    ui->GridAvaliacao->setSelectionBehavior(QAbstractItemView::SelectRows);
    liga(ui->EditOrgaoAvaliador, "NomeOrgao");
    liga(ui->EditConceito, "Conceito");
    liga(ui->EditInicioAvaliacao, "DataInicioConceito");
    liga(ui->EditFimAvaliacao, "DataFimConceito");

    // textEdited reports typing and not setText, so the replacement below does not call this
    // handler again. Text already in capitals is left alone, which also keeps the cursor where it
    // was.
    connect(ui->EditConceito, &QLineEdit::textEdited, this, [this](const QString& texto) {
        if (texto != texto.toUpper())
            ui->EditConceito->setText(texto.toUpper());
    });
    // The years are not bound: they follow the row shown, however it was
    // reached, or a save would write the years of the row shown before.
    connect(fonte, &ui::DataSource::recordChanged, this, [this] {
        // While a row is edited the boxes hold the years being chosen, so they are not refilled
        // from here.
        if (!EmEdicao(m_dados.QueryAvaliacaoProgramaPG)) {
            paineisPorOrgao();
            mostraAnos();
        }
    });
    const auto botao = [this](QToolButton* b, void (TAbaAvaliacaoPrograma::*acao)()) {
        connect(b, &QToolButton::clicked, this,
                [this, acao] { ui::reportErrors([&] { (this->*acao)(); }); });
    };
    botao(ui->BotaoOrgaoAvaliador, &TAbaAvaliacaoPrograma::botaoOrgaoAvaliador);
    botao(ui->BotaoAnoInicio, &TAbaAvaliacaoPrograma::botaoAnoInicio);
    botao(ui->BotaoAnoFim, &TAbaAvaliacaoPrograma::botaoAnoFim);
}

TAbaAvaliacaoPrograma::~TAbaAvaliacaoPrograma()
{
    // Comes before the members are destroyed; the child widgets outlive them until QWidget's
    // destructor runs.
    ui::detachChildren(*this);
}

QLayout* TAbaAvaliacaoPrograma::LugarDiploma() const
{
    return ui->LugarDiplomaAvaliacao;
}

QWidget* TAbaAvaliacaoPrograma::Grade() const
{
    return ui->GridAvaliacao;
}

QWidget* TAbaAvaliacaoPrograma::BotaoOrgaoAvaliador() const
{
    return ui->BotaoOrgaoAvaliador;
}

void TAbaAvaliacaoPrograma::Mostra()
{
    MostraColunas(ui->GridAvaliacao, {{"Conceito"},
                                      {"NomeOrgao", "Órgão avaliador"},
                                      {"DataInicioConceito", "Início de Validade"},
                                      {"DataFimConceito", "Fim de Validade"}});
    paineisPorOrgao();
    mostraAnos();
}

void TAbaAvaliacaoPrograma::AlteraEstado(EstadoForm estado)
{
    // A new row may set both ends, and browsing neither. An edit starts with both closed and opens
    // them by comparing the row with the stored history.
    bool inicio = estado == EstadoForm::Inclusao;
    bool fim = estado == EstadoForm::Inclusao;
    if (estado == EstadoForm::Edicao) {
        // Only the ends of the history move: the first start, the last end.
        const db::RowSet limites = db::select(
            m_dados.QueryPrograma.database(),
            QStringLiteral("SELECT MIN(DataInicioConceito) AS Inicio, MAX(DataFimConceito) "
                           "AS Fim FROM HISTORICOAVALIAPROGRAMAPG WHERE CodPrograma = :P"),
            {{QStringLiteral("P"),
              m_dados.QueryPrograma.field(QStringLiteral("CodPrograma")).value()}});
        db::DataSet& av = m_dados.QueryAvaliacaoProgramaPG;
        // With rows 2010 to 2012, 2013 to 2016 and 2017 to 2020, the first row may change its
        // start, the last its end and the middle one neither. A program's single row holds both
        // limits and may change both. This way an edit does not move a boundary between two
        // neighbouring rows.
        inicio =
            !limites.isEmpty() && limites.dateTime(0, QStringLiteral("Inicio")) ==
                                      av.field(QStringLiteral("DataInicioConceito")).asDateTime();
        fim = !limites.isEmpty() && limites.dateTime(0, QStringLiteral("Fim")) ==
                                        av.field(QStringLiteral("DataFimConceito")).asDateTime();
    }
    ui->BotaoAnoInicio->setEnabled(inicio);
    ui->EditInicioAvaliacao->setEnabled(inicio);
    ui->BotaoAnoFim->setEnabled(fim);
    ui->EditFimAvaliacao->setEnabled(fim);
    if (estado == EstadoForm::Inclusao) {
        ui->ComboAnoInicio->clear();
        ui->ComboAnoFim->clear();
    }
    // Insertion and edit stop here: refilling the years below is for browsing.
    if (estado != EstadoForm::Navegando) {
        ui->EditConceito->setFocus();
        return;
    }
    // Back in browse (a save, Cancelar): the row as stored, not the years
    // chosen and not saved, which a later save would write.
    paineisPorOrgao();
    mostraAnos();
}

void TAbaAvaliacaoPrograma::NovaAvaliacao()
{
    // The panel follows the unit the new row already holds. The years are cleared by hand because
    // mostraAnos leaves an inserted row alone.
    paineisPorOrgao();
    ui->ComboAnoInicio->clear();
    ui->ComboAnoFim->clear();
}

void TAbaAvaliacaoPrograma::paineisPorOrgao()
{
    db::DataSet& q = m_dados.QueryAvaliacaoProgramaPG;
    // Exactly one panel is visible and enabled. Panel2 needs a current row whose unit is
    // kOrgaoAvaliadorPorAno; a closed or empty dataset falls back to Panel1.
    const bool porAno = q.isActive() && !q.isEmpty() &&
                        q.field(QStringLiteral("CodOrgao")).asInteger() == kOrgaoAvaliadorPorAno;
    ui->Panel2->setEnabled(porAno);
    ui->Panel2->setVisible(porAno);
    ui->Panel1->setEnabled(!porAno);
    ui->Panel1->setVisible(!porAno);
}

void TAbaAvaliacaoPrograma::mostraAnos()
{
    db::DataSet& q = m_dados.QueryAvaliacaoProgramaPG;
    // An inserted row keeps what the boxes hold: blank after NovaAvaliacao or AlteraEstado, or a
    // year just chosen.
    if (q.state() == db::DataSetState::Insert)
        return;
    if (!q.isActive() || q.isEmpty()) {
        ui->ComboAnoInicio->clear();
        ui->ComboAnoFim->clear();
        return;
    }
    const auto ano = [&q](const char* campo) {
        const db::Field f = q.field(QLatin1String(campo));
        // A null date is passed on as an invalid QDate, so the box gets the number AnoDaData gives
        // for it and not a blank.
        return QString::number(util::AnoDaData(f.isNull() ? QDate() : f.asDateTime().date()));
    };
    ui->ComboAnoInicio->setText(ano("DataInicioConceito"));
    ui->ComboAnoFim->setText(ano("DataFimConceito"));
}

QString TAbaAvaliacaoPrograma::AnoInicio() const
{
    return ui->ComboAnoInicio->text();
}

QString TAbaAvaliacaoPrograma::AnoFim() const
{
    return ui->ComboAnoFim->text();
}

void TAbaAvaliacaoPrograma::botaoOrgaoAvaliador()
{
    // The main data module's unit search.
    localiza::TLocalizaBDDialog dialogo(m_dados.QueryPrograma.database(),
                                        frame::DefinicaoLocalizaOrgao());
    dialogo.Escolhe([&](db::DataSet& q) {
        EscolheOrgaoAvaliador(q.field(QStringLiteral("CodOrgao")).asInteger(),
                              q.field(QStringLiteral("NomeOrgao")).asString());
    });
}

void TAbaAvaliacaoPrograma::EscolheOrgaoAvaliador(qlonglong codigo, const QString& nome)
{
    db::DataSet& q = m_dados.QueryAvaliacaoProgramaPG;
    if (!EmEdicao(q))
        return;
    q.field(QStringLiteral("NomeOrgao")).setValue(nome);
    q.field(QStringLiteral("CodOrgao")).setValue(codigo);
    // The record-change handler skips a row in edit, so the panels have to be switched here once
    // the unit's code is written.
    paineisPorOrgao();
}

void TAbaAvaliacaoPrograma::botaoAnoInicio()
{
    if (ui->EditOrgaoAvaliador->text().trimmed().isEmpty()) {
        msg().information(u8("Deve selecionar um orgão antes!"));
        return;
    }
    localiza::TLocalizaBDDialog& l = *m_localizaAno;
    // The dialog is shared with botaoAnoFim, whose lower limit would still apply if it were not
    // cleared.
    l.StrRestricaoParaClausulaWhere.clear();
    l.Escolhe([&](db::DataSet& q) {
        EscolheAnoInicio(static_cast<int>(q.field(QStringLiteral("AnoPeriodo")).asInteger()));
    });
}

void TAbaAvaliacaoPrograma::botaoAnoFim()
{
    // toInt gives 0 for blank or non-numeric text, so the one test below covers a missing year
    // too.
    const int inicio = ui->ComboAnoInicio->text().trimmed().toInt();
    if (inicio <= 0) {
        msg().information(u8("Deve selecionar um Ano Início antes!"));
        return;
    }
    localiza::TLocalizaBDDialog& l = *m_localizaAno;
    // A number the window holds, not typed text.
    l.StrRestricaoParaClausulaWhere = QStringLiteral("AnoPeriodo >= %1").arg(inicio);
    // The start year itself is offered: 2020 for both ends gives 2020-01-01 to 2020-12-31, a
    // validity of one year.
    l.Escolhe([&](db::DataSet& q) {
        EscolheAnoFim(static_cast<int>(q.field(QStringLiteral("AnoPeriodo")).asInteger()));
    });
}

void TAbaAvaliacaoPrograma::EscolheAnoInicio(int ano)
{
    db::DataSet& q = m_dados.QueryAvaliacaoProgramaPG;
    if (!EmEdicao(q))
        return;
    // The row stores a date, so 2013 becomes 2013-01-01 at midnight. The box is not bound and
    // needs its own update below.
    q.field(QStringLiteral("DataInicioConceito"))
        .setValue(QDateTime(QDate(ano, 1, 1), QTime(0, 0)));
    ui->ComboAnoInicio->setText(QString::number(ano));
}

void TAbaAvaliacaoPrograma::EscolheAnoFim(int ano)
{
    db::DataSet& q = m_dados.QueryAvaliacaoProgramaPG;
    if (!EmEdicao(q))
        return;
    // The last day of the year, but at midnight: 2016 is stored as 2016-12-31 00:00. Reading the
    // year back in mostraAnos gives 2016 again, and AlteraEstado compares the time as well as the
    // day.
    q.field(QStringLiteral("DataFimConceito")).setValue(QDateTime(QDate(ano, 12, 31), QTime(0, 0)));
    ui->ComboAnoFim->setText(QString::number(ano));
}

} // namespace cursos
