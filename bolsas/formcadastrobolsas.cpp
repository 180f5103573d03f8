/*
 * Runs the scholarship window: a searched or freshly created list in a grid, the fields of the
 * current row, and its saving. Each list goes through abre, which reopens QueryBolsas on sqlBase
 * with a criterion added, and m_lista keeps that statement without ordering so that a title click
 * can build on it. One inserted row may stand for several scholarships:
 * PassouConsistenciaAntesSalvamento settles their count, aplica writes them and records the first
 * and last numbers, and Salvamento can use those two to list them. Unit rights limit both the
 * searches and the choice of a unit.
 */
#include "bolsas/formcadastrobolsas.h"

#include "bolsas/comunsbolsas.h"
#include "bolsas/conversoes.h"
#include "bolsas/dadosbolsas.h"
#include "components/localiza/localizabd.h"
#include "frame/aberturacomlinhas.h"
#include "frame/dados.h"
#include "platform/db/clock.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/util/product.h"
#include "platform/util/sqlutil.h"
#include "ui_formcadastrobolsas.h"

#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>

namespace bolsas {

namespace {

const QString kChaveBolsa = QStringLiteral("NrSeqBolsa");
const QString kAplicacaoBolsas = QStringLiteral("pg0233");
const QString kInclusoesRecentes = QStringLiteral("Apenas Inclusões recentes");

// The same program and the same responsible (a person without a unit, or a
// unit without a person), still running.
const QString kMesmaVaga =
    QStringLiteral("B2.CodProgramaBolsa = B.CodProgramaBolsa AND ((B2.CodPessoaResponsavel = "
                   "B.CodPessoaResponsavel AND B2.CodOrgaoResponsavel IS NULL) OR "
                   "(B2.CodOrgaoResponsavel = B.CodOrgaoResponsavel AND "
                   "B2.CodPessoaResponsavel IS NULL)) AND (B2.DataFim IS NULL OR B2.DataFim >= "
                   ":Agora)");

// The list's columns first, in the grid's order: a title click sorts by
// the column's position.
QString sqlBase()
{
    // The joins decide what can be listed at all: an ended program, or one not tied to this
    // system, drops its scholarships, while P and O are left joins because a scholarship has a
    // person or a unit and the other side is null. The statement has to be opened through abre,
    // which binds :Agora and :CD_SISTEMA.
    return QStringList{
        QStringLiteral("SELECT B.NrSeqBolsa, PB.NomeProgramaBolsa, O.NomeOrgao, B.DataInicio, "
                       "B.DataFim, P.NomePessoa, B.NrSeqBolsaRenovada, PB.CodProgramaBolsa, "
                       "O.CodOrgao, B.NrSeqSolicitacaoBolsaMonitoria, "
                       "B.UsuarioUltimaAtualizacao, B.DataHoraUltimaAtualizacao, "
                       "B.CodOrgaoResponsavel, B.CodPessoaResponsavel,"),
        QStringLiteral("(SELECT COUNT(*) FROM BOLSASNOVO.BOLSA B2 WHERE %1) NrBolsaPrograma,")
            .arg(kMesmaVaga),
        QStringLiteral("(SELECT COUNT(*) FROM BOLSASNOVO.BOLSA B2 JOIN BOLSASNOVO.OCUPACAOBOLSA "
                       "OB ON OB.NrSeqBolsa = B2.NrSeqBolsa WHERE %1 AND (OB.DataFim IS NULL OR "
                       "OB.DataFim >= :Agora)) NrBolsaProgramaOcupadas,")
            .arg(kMesmaVaga),
        QStringLiteral("PB.DataInicio DataInicioPrograma, PB.DataFim DataFimPrograma"),
        QStringLiteral("FROM BOLSASNOVO.BOLSA B"),
        QStringLiteral("JOIN BOLSASNOVO.PROGRAMABOLSA PB ON (PB.CodProgramaBolsa = "
                       "B.CodProgramaBolsa AND (PB.DataFim IS NULL OR PB.DataFim >= :Agora))"),
        QStringLiteral("JOIN BOLSASNOVO.PROGRAMAFOMENTO PF ON PF.CodProgramaFomento = "
                       "PB.CodProgramaFomento"),
        QStringLiteral("JOIN BOLSASNOVO.PROGRAMAFOMENTOSISTEMA PFS ON (PFS.CodProgramaFomento = "
                       "PF.CodProgramaFomento AND PFS.cd_sistema = :CD_SISTEMA)"),
        QStringLiteral("LEFT JOIN ADMINI.v_PESSOA P ON P.CodPessoa = B.CodPessoaResponsavel"),
        QStringLiteral("LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = B.CodOrgaoResponsavel")}
        .join(QLatin1Char('\n'));
}

} // namespace

TFormBolsasCadastroBolsas::TFormBolsasCadastroBolsas(const frame::Contexto& contexto,
                                                     QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormBolsasCadastroBolsas>()),
      QueryBolsas(contexto.db)
{
    setObjectName(QStringLiteral("FormBolsasCadastroBolsas"));
    setWindowTitle(QStringLiteral("Cadastro de Bolsas"));
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);
    // Ten rows of grants, fewer on a small screen: the fields below stay in
    // sight.
    frame::AbreComLinhas(*this, *ui->DBGridListaBolsas, 10);

    db::QueryDataSet& q = QueryBolsas;
    q.setCachedUpdates(true);
    // The listed fields are columns of BOLSA itself; names and counts from the joined tables are
    // left out because this table does not store them. Edits and deletions are written through
    // this object, insertions by aplica.
    q.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(q.database()), QStringLiteral("BOLSASNOVO.BOLSA"), {kChaveBolsa},
        {f("CodProgramaBolsa"), f("DataInicio"), f("DataFim"), f("NrSeqSolicitacaoBolsaMonitoria"),
         f("NrSeqBolsaRenovada"), f("UsuarioUltimaAtualizacao"), f("DataHoraUltimaAtualizacao"),
         f("CodOrgaoResponsavel"), f("CodPessoaResponsavel")}));
    q.setKeyFields(kChaveBolsa);
    q.events().updateRecord = [this](db::DataSet& d, db::UpdateKind tipo) {
        return aplica(d, tipo);
    };
    // Set as an event because each search and each sort reopens the dataset, and the titles and
    // the writable count are needed again after each opening. It has to be in place before the
    // first abre below.
    q.events().afterOpen = [](db::DataSet& d) {
        MostraColunas(d, {{"NrSeqBolsa", "Bolsa"},
                          {"NomeProgramaBolsa", "Programa"},
                          {"NomeOrgao", "Órgão Responsável"},
                          {"DataInicio", "Data Inicio"},
                          {"DataFim", "Data Fim"},
                          {"NomePessoa", "Pessoa Responsável"},
                          {"NrSeqBolsaRenovada", "Nr Renovação"}});
        // The count of a new row is the number of scholarships to create.
        d.field(f("NrBolsaPrograma")).setReadOnly(false);
    };
    // No search yet: an empty list.
    m_lista = {
        util::AdicionaCriterioSQL(sqlBase(), QStringLiteral("1<>1"), util::tcAnd, util::tcWhere),
        {},
        kInclusoesRecentes};
    // The condition 1<>1 gives no rows but still the fields, so the controls can be bound and a
    // scholarship inserted before any search.
    abre(m_lista.sql, m_lista.params);

    m_fonte = new ui::DataSource(&q, this);
    m_fonte->setObjectName(QStringLiteral("DataSourceBolsas"));
    m_fonte->setAutoEdit(false);
    ui::bindControls(*this);
    ui->DBGridListaBolsas->setDataSource(m_fonte);
    ui->MemoDescricao->setPlainText(kInclusoesRecentes);
    // The title click sorts on the server, by the column's position.
    QHeaderView* titulos = ui->DBGridListaBolsas->horizontalHeader();
    disconnect(titulos, &QHeaderView::sectionClicked, ui->DBGridListaBolsas, nullptr);
    connect(titulos, &QHeaderView::sectionClicked, this,
            [this](int coluna) { ui::reportErrors([&] { OrdenaPorColuna(coluna); }); });
    // 0 can be typed, and the check before saving then puts m_nrGerar in its place. The highest
    // count, 9999, is written by aplica in 20 statements of up to 500 rows.
    ui->DBEditNrGerar->setValidator(new QIntValidator(0, 9999, ui->DBEditNrGerar));
    ui::onClick(ui->BotaoPrograma, this, &TFormBolsasCadastroBolsas::EscolhePrograma);
    ui::onClick(ui->BotaoOrgaoResp, this, &TFormBolsasCadastroBolsas::EscolheOrgao);
    ui::onClick(ui->BotaoPessoaResp, this, &TFormBolsasCadastroBolsas::EscolhePessoa);

    SetDataSetAtivo(&q);
    SetIDENTIFICACAO(kAplicacaoBolsas);
    LocalizaHabilitado = true;
    FormCreate();
    AlteraEstadoForm(EstadoForm::Navegando);
}

TFormBolsasCadastroBolsas::~TFormBolsasCadastroBolsas() = default;

QString TFormBolsasCadastroBolsas::Descricao() const
{
    return ui->MemoDescricao->toPlainText();
}

void TFormBolsasCadastroBolsas::FormActivate()
{
    TFormAncestral::FormActivate();
    SetDataSetAtivo(&QueryBolsas);
    FormCreate();
}

void TFormBolsasCadastroBolsas::abre(const QString& sql, const db::Params& params)
{
    // Read before the list is closed: a clock that cannot be read leaves
    // the list as it was.
    const QDateTime agora = db::Clock::instance().now();
    db::QueryDataSet& q = QueryBolsas;
    q.close();
    q.setSql(sql);
    q.setParam(QStringLiteral("Agora"), agora);
    q.setParam(QStringLiteral("CD_SISTEMA"), QString::fromLatin1(util::kSystemCode));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
}

void TFormBolsasCadastroBolsas::abreLista(const TFormBolsasLocalizaBolsas::Lista& lista)
{
    m_lista = lista;
    // -1 matches no field, so the first title click after a new list counts as click 1 and sorts
    // upwards, whatever was sorted before.
    m_coluna = -1;
    m_cliques = 0;
    abre(m_lista.sql, m_lista.params);
    ui->MemoDescricao->setPlainText(m_lista.descricao);
    AlteraEstadoForm(EstadoForm::Navegando);
}

// The base class goes first so that these settings have the last word. The program can be chosen
// only during an insertion, the responsible outside browsing, and the grid is locked then so that
// the user cannot move to another row in the middle of an edit.
void TFormBolsasCadastroBolsas::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    const bool navegando = estado == EstadoForm::Navegando;
    const bool inclusao = estado == EstadoForm::Inclusao;
    ui->BotaoPrograma->setEnabled(inclusao);
    ui->BotaoOrgaoResp->setEnabled(!navegando);
    ui->BotaoPessoaResp->setEnabled(!navegando);
    ui->DBGridListaBolsas->setEnabled(navegando);
    ui->LabelNrGerar->setVisible(inclusao);
    ui->DBEditNrGerar->setVisible(inclusao);
    ui->PanelContagem->setEnabled(false);
}

void TFormBolsasCadastroBolsas::Localiza()
{
    if (emEdicao(&QueryBolsas))
        return;
    TFormBolsasLocalizaBolsas dialogo(contexto(), this);
    ui::DialogRunner::instance().run(dialogo);
    switch (dialogo.resultado()) {
    case TFormBolsasLocalizaBolsas::Resultado::Ok: {
        // An empty criterion leaves the search as built. Otherwise the search's conditions are
        // wrapped before the rights are added, because a OR b AND rights would show rows that meet
        // a without the rights.
        const QString direitos = CriterioDireitosOuRecusa(
            usuario(), Conexao(), QStringLiteral("O.CodOrgao"), kAplicacaoBolsas);
        TFormBolsasLocalizaBolsas::Lista lista = dialogo.MontaSQL(sqlBase());
        // A restricted user sees the scholarships of his units: not those
        // whose responsible is a person.
        if (!direitos.isEmpty())
            lista.sql = util::AdicionaCriterioSQL(util::ProtegeCondicoes(lista.sql), direitos,
                                                  util::tcAnd, util::tcWhere);
        // Stays set from the first search on: later insertions then keep the searched list instead
        // of switching to the recent ones.
        m_pesquisado = true;
        abreLista(lista);
        break;
    }
    case TFormBolsasLocalizaBolsas::Resultado::Novo:
        Inclusao();
        break;
    case TFormBolsasLocalizaBolsas::Resultado::Nenhum:
        break;
    }
}

// Sorts by reopening the list. A click on the title of NomeOrgao, field index 2, gives ORDER BY 3;
// the second click on it adds DESC and the third sorts upwards again. A click on another title
// starts again at 1.
void TFormBolsasCadastroBolsas::OrdenaPorColuna(int coluna)
{
    if (emEdicao(&QueryBolsas))
        return;
    const db::DataSetModel* modelo = ui->DBGridListaBolsas->dataSetModel();
    const int campo = modelo ? modelo->fieldIndexOfColumn(coluna) : -1;
    // The seven fields shown in the grid come first in the SELECT, at indexes 0 to 6; the ones
    // behind them are not sortable, and -1 means there is no grid model to ask or no field for
    // that column.
    if (campo < 0 || campo >= 7)
        return;
    m_cliques = campo == m_coluna ? m_cliques + 1 : 1;
    m_coluna = campo;
    const QString ordem = QStringLiteral("\nORDER BY %1%2")
                              .arg(campo + 1)
                              .arg(m_cliques % 2 == 0 ? QStringLiteral(" DESC") : QString());
    // The order is added to a copy, not to m_lista.sql, so that clicks do not pile up ORDER BY
    // clauses.
    abre(m_lista.sql + ordem, m_lista.params);
}

void TFormBolsasCadastroBolsas::Inclusao()
{
    if (emEdicao(&QueryBolsas))
        return;
    // Before a search the list holds the recent insertions, and the text is set to match; after
    // one it keeps describing the searched list.
    if (!m_pesquisado)
        ui->MemoDescricao->setPlainText(kInclusoesRecentes);
    TFormAncestral::Inclusao();
    // The period of the first semester's scholarship event of the
    // university, when there is one.
    const QDate hoje = db::Clock::instance().now().date();
    const db::RowSet evento = db::select(
        Conexao(),
        QStringLiteral("SELECT DataHoraInicio, DataHoraFim FROM EVENTOACADEMICO WHERE "
                       "CodPeriodoLetivo = :Periodo AND CodOrgao = 1 AND CodTipoEvento = 61"),
        {{QStringLiteral("Periodo"),
          frame::CodigoPeriodoLetivo(hoje.year(), 1, QLatin1Char('S'))}});
    if (!evento.isEmpty()) {
        QueryBolsas.field(f("DataInicio")).setValue(evento.value(0, 0).toDateTime().date());
        QueryBolsas.field(f("DataFim")).setValue(evento.value(0, 1).toDateTime().date());
    }
    AlteraEstadoForm(EstadoForm::Inclusao);
}

void TFormBolsasCadastroBolsas::Salvamento()
{
    const bool editando = emEdicao(&QueryBolsas);
    // Read before the base class saves, because a saved row is no longer in Insert state and the
    // two cases below could not be told apart.
    const bool inclusao = QueryBolsas.state() == db::DataSetState::Insert;
    TFormAncestral::Salvamento();
    // Still editing after the base call means the row was not saved; the list and the form's state
    // are then left alone so the user can go on.
    if (!editando || emEdicao(&QueryBolsas))
        return;
    // Three scholarships created from number 100 on leave m_primeira at 100 and m_ultima at 102,
    // and the list asks for those three. A title click can sort them too, since abreLista keeps
    // the statement and both values.
    if (inclusao && !m_pesquisado) {
        // The recent inclusions: the scholarships just made.
        abreLista({util::AdicionaCriterioSQL(sqlBase(),
                                             QStringLiteral("B.NrSeqBolsa BETWEEN :Primeira AND "
                                                            ":Ultima"),
                                             util::tcAnd, util::tcWhere),
                   {{QStringLiteral("Primeira"), m_primeira}, {QStringLiteral("Ultima"), m_ultima}},
                   kInclusoesRecentes});
    } else {
        ReordenaDataSet(&QueryBolsas);
        AlteraEstadoForm(EstadoForm::Navegando);
    }
    OperacaoCompletada();
}

QString TFormBolsasCadastroBolsas::NaoMostradoAposSalvar() const
{
    return QStringLiteral("a lista das bolsas não pôde ser lida de novo");
}

// Returns an empty text when the period fits or the program is not found, otherwise the program's
// period for the message. Dates are compared without times, so the program's first and last days
// are inside. Example: with a program from day 10 to 20 and a scholarship from 15 to 25, the
// checks on both starts and on 10 <= 25 hold, 20 >= 25 fails, and the text gives days 10 to 20.
QString TFormBolsasCadastroBolsas::periodoForaDoPrograma()
{
    db::DataSet& q = QueryBolsas;
    const db::RowSet programa =
        db::select(Conexao(),
                   QStringLiteral("SELECT DataInicio, DataFim FROM BOLSASNOVO.PROGRAMABOLSA WHERE "
                                  "CodProgramaBolsa = :Codigo"),
                   {{QStringLiteral("Codigo"), q.field(f("CodProgramaBolsa")).value()}});
    if (programa.isEmpty())
        return {};
    const QDate inicioPrograma = programa.value(0, 0).toDateTime().date();
    const QDate fimPrograma = programa.value(0, 1).toDateTime().date();
    const QDate inicio = q.field(f("DataInicio")).asDate();
    const QDate fim = q.field(f("DataFim")).asDate();
    bool dentro = inicioPrograma <= inicio;
    // A null end becomes an invalid date and means a program without an end; the test keeps it out
    // of the comparison.
    if (fimPrograma.isValid())
        dentro = dentro && fimPrograma >= inicio;
    if (fim.isValid())
        dentro = dentro && inicioPrograma <= fim;
    if (fim.isValid() && fimPrograma.isValid())
        dentro = dentro && fimPrograma >= fim;
    if (dentro)
        return {};
    return fimPrograma.isValid()
               ? DataTexto(inicioPrograma) + QStringLiteral(" a ") + DataTexto(fimPrograma)
               : QStringLiteral("A partir de ") + DataTexto(inicioPrograma);
}

bool TFormBolsasCadastroBolsas::PassouConsistenciaAntesSalvamento(QWidget*& controle,
                                                                  QString& mensagem)
{
    db::DataSet& q = QueryBolsas;
    const auto recusa = [&](QWidget* c, const QString& texto) {
        controle = c;
        mensagem = texto;
        return false;
    };
    // The checks run in order and stop at the first refusal, and the later ones count on the
    // earlier: the period check needs a program and two valid dates.
    if (q.field(f("CodProgramaBolsa")).isNull())
        return recusa(ui->RxDBComboEditPrograma,
                      QStringLiteral("É necessário informar o Programa!"));
    if (q.field(f("CodPessoaResponsavel")).isNull() && q.field(f("CodOrgaoResponsavel")).isNull())
        return recusa(ui->RxDBComboEditOrgaoResp,
                      QStringLiteral("É necessário informar o Órgão ou o Responsável!"));
    const QDate inicio = q.field(f("DataInicio")).asDate();
    const QDate fim = q.field(f("DataFim")).asDate();
    if (!inicio.isValid())
        return recusa(ui->DBDateEditDtInicio,
                      QStringLiteral("É necessário informar uma data de início da bolsa!"));
    if (!fim.isValid())
        return recusa(ui->DBDateEditDtFim,
                      QStringLiteral("É necessário informar uma data de fim da bolsa!"));
    // Equal dates pass, so a scholarship may last a single day.
    if (inicio > fim)
        return recusa(ui->DBDateEditDtFim,
                      QStringLiteral("Data Fim deve ser maior que a Data Início!"));
    const QString periodo = periodoForaDoPrograma();
    if (!periodo.isEmpty())
        return recusa(
            ui->DBDateEditDtInicio,
            QStringLiteral("A bolsa deve estar dentro do período do Programa - %1!").arg(periodo));
    if (q.state() == db::DataSetState::Insert) {
        // The number to create: the one typed, else the last one used.
        const db::Field numero = q.field(f("NrBolsaPrograma"));
        // Typing 3 keeps 3 in m_nrGerar, and a later insertion with the count at 0 gets 3 again.
        // It is written back into the field because aplica takes the count from there.
        if (numero.asInteger() >= 1)
            m_nrGerar = int(numero.asInteger());
        else
            numero.setValue(m_nrGerar);
        return true;
    }
    // An edited scholarship may not end before one of its occupations; an
    // open occupation does not count.
    const qlonglong depois =
        db::selectValue(Conexao(),
                        QStringLiteral("SELECT COUNT(*) FROM BOLSASNOVO.OCUPACAOBOLSA WHERE "
                                       "NrSeqBolsa = :Bolsa AND DataFim > :Fim"),
                        {{QStringLiteral("Bolsa"), q.field(kChaveBolsa).value()},
                         {QStringLiteral("Fim"), QDateTime(fim, QTime(0, 0))}})
            .toLongLong();
    // The limit is midnight of the new end day: an occupation ending at that midnight passes, one
    // ending a day later is counted. A null DataFim is not counted, as a comparison with NULL is
    // not true in SQL.
    if (depois > 0)
        return recusa(ui->DBDateEditDtFim,
                      QStringLiteral("Existe aluno ocupando esta bolsa.\r\nVerifique data de fim "
                                     "de ocupação!"));
    return true;
}

bool TFormBolsasCadastroBolsas::PassouConsistenciaAntesExclusao(QString& mensagem, bool&)
{
    // No date is looked at: an occupation that ended long ago blocks the deletion as well.
    if (db::selectValue(Conexao(),
                        QStringLiteral("SELECT COUNT(*) FROM BOLSASNOVO.OCUPACAOBOLSA WHERE "
                                       "NrSeqBolsa = :Bolsa"),
                        {{QStringLiteral("Bolsa"), QueryBolsas.field(kChaveBolsa).value()}})
            .toLongLong() == 0)
        return true;
    mensagem =
        QStringLiteral("Não é possivel fazer a exclusão!\n\rUm Bolsista já ocupa essa Bolsa.");
    return false;
}

void TFormBolsasCadastroBolsas::MostraMensagem(const QString& texto)
{
    Aviso(texto);
}

// Writes one changed row of the dataset. An edit or deletion goes through the update object; an
// insertion becomes as many rows in BOLSA as its count says, in runs of kPorComando.
db::UpdateAction TFormBolsasCadastroBolsas::aplica(db::DataSet& d, db::UpdateKind tipo)
{
    if (tipo != db::UpdateKind::Insert) {
        d.applyUpdateObject(tipo);
        return db::UpdateAction::Applied;
    }
    // The numbers of all the scholarships come from one read, in this
    // transaction: a retry reads them again whole.
    const QSqlDatabase base = d.database();
    const qlonglong primeira = ProximaChave(base, ChaveBolsas::Bolsa);
    // A count below 1 still creates one scholarship.
    const int quantas = int(std::max<qlonglong>(1, d.field(f("NrBolsaPrograma")).asInteger()));
    // The same values for all but the number: each statement writes a
    // run of scholarships at once.
    const db::Params comuns = {
        {QStringLiteral("Programa"), d.field(f("CodProgramaBolsa")).value()},
        {QStringLiteral("Inicio"), d.field(f("DataInicio")).value()},
        {QStringLiteral("Fim"), d.field(f("DataFim")).value()},
        {QStringLiteral("Monitoria"), d.field(f("NrSeqSolicitacaoBolsaMonitoria")).value()},
        {QStringLiteral("Renovada"), d.field(f("NrSeqBolsaRenovada")).value()},
        {QStringLiteral("Usuario"), usuario().CodPessoa.toLongLong()},
        {QStringLiteral("Agora"), db::Clock::instance().now()},
        {QStringLiteral("Orgao"), d.field(f("CodOrgaoResponsavel")).value()},
        {QStringLiteral("Pessoa"), d.field(f("CodPessoaResponsavel")).value()},
    };
    constexpr int kPorComando = 500;
    // For example, 1200 scholarships go in three statements, with i from 0 to 499, 500 to 999 and
    // 1000 to 1199.
    for (int de = 0; de < quantas; de += kPorComando) {
        // Starts again from the common values in each run, so that the numbers of the previous run
        // are not bound to a statement without their placeholders.
        db::Params valores = comuns;
        QStringList linhas;
        for (int i = de; i < std::min(quantas, de + kPorComando); ++i) {
            // i runs on across the statements: with primeira at 100, i = 2 gives the placeholder
            // :Numero2 and the value 102. The numbers are consecutive, which the BETWEEN in
            // Salvamento counts on.
            const QString numero = QStringLiteral("Numero%1").arg(i);
            valores.insert(numero, primeira + i);
            linhas << QStringLiteral("(:%1, :Programa, :Inicio, :Fim, :Monitoria, :Renovada, "
                                     ":Usuario, :Agora, :Orgao, :Pessoa)")
                          .arg(numero);
        }
        db::exec(base,
                 QStringLiteral("INSERT INTO BOLSASNOVO.BOLSA (NrSeqBolsa, CodProgramaBolsa, "
                                "DataInicio, DataFim, NrSeqSolicitacaoBolsaMonitoria, "
                                "NrSeqBolsaRenovada, UsuarioUltimaAtualizacao, "
                                "DataHoraUltimaAtualizacao, CodOrgaoResponsavel, "
                                "CodPessoaResponsavel) VALUES ") +
                     linhas.join(QStringLiteral(", ")),
                 valores);
    }
    m_primeira = primeira;
    m_ultima = primeira + quantas - 1;
    return db::UpdateAction::Applied;
}

// --- the pickers

void TFormBolsasCadastroBolsas::EscolhePrograma()
{
    if (QueryBolsas.state() != db::DataSetState::Insert)
        return;
    TDadosBolsas dados(Conexao());
    // The code is saved; the name is there for display and has no place in the update object.
    // Closing this search without a choice changes nothing, unlike the two pickers below, which
    // then clear their fields.
    dados.LocalizaBolsasProgramaBolsa(this)->Escolhe([this](db::DataSet& escolha) {
        QueryBolsas.field(f("CodProgramaBolsa"))
            .setValue(escolha.field(f("CodProgramaBolsa")).value());
        QueryBolsas.field(f("NomeProgramaBolsa"))
            .setValue(escolha.field(f("NomeProgramaBolsa")).value());
    });
}

// A scholarship has a responsible unit or a responsible person: choosing one
// clears the other.
void TFormBolsasCadastroBolsas::EscolhePessoa()
{
    if (!emEdicao(&QueryBolsas))
        return;
    TDadosBolsas dados(Conexao());
    db::DataSet& q = QueryBolsas;
    const bool escolheu =
        dados.LocalizaBolsasResponsavel(this)->Escolhe([&q](db::DataSet& escolha) {
            q.field(f("CodPessoaResponsavel")).setValue(escolha.field(f("CodPessoa")).value());
            q.field(f("NomePessoa")).setValue(escolha.field(f("NomePessoa")).value());
            // kMesmaVaga matches one responsible column and wants the other null, so a scholarship
            // holding both would be left out of both counts.
            q.field(f("CodOrgaoResponsavel")).clear();
            q.field(f("NomeOrgao")).clear();
        });
    // Leaving the search without a choice removes the person, which opens the way to choosing a
    // unit: the last line enables that button exactly when no person was chosen.
    if (!escolheu) {
        q.field(f("CodPessoaResponsavel")).clear();
        q.field(f("NomePessoa")).clear();
    }
    ui->BotaoOrgaoResp->setEnabled(!escolheu);
}

void TFormBolsasCadastroBolsas::EscolheOrgao()
{
    if (!emEdicao(&QueryBolsas))
        return;
    QString direitos = CriterioDireitosOuRecusa(usuario(), Conexao(), QStringLiteral("O.CodOrgao"),
                                                kAplicacaoBolsas);
    if (direitos.isEmpty())
        direitos = QStringLiteral("(1=1)");
    TDadosBolsas dados(Conexao());
    UsoPesquisa uso = dados.LocalizaBolsasOrgao(this);
    // The conditions name OU and, for a restricted user, O, so the search's statement has to have
    // those aliases. It is held as lines, joined here for the criteria and put back as a single
    // entry.
    QString sql = util::AdicionaCriterioSQL(uso->SQL.join(QLatin1Char('\n')),
                                            QStringLiteral("(OU.TipoOrgao = 11)"), util::tcAnd,
                                            util::tcWhere);
    sql = util::AdicionaCriterioSQL(sql, direitos, util::tcAnd, util::tcWhere);
    uso->SQL = QStringList{sql};
    db::DataSet& q = QueryBolsas;
    const bool escolheu = uso->Escolhe([&q](db::DataSet& escolha) {
        q.field(f("CodOrgaoResponsavel")).setValue(escolha.field(f("CodOrgao")).value());
        q.field(f("NomeOrgao")).setValue(escolha.field(f("NomeOrgao")).value());
        q.field(f("CodPessoaResponsavel")).clear();
        q.field(f("NomePessoa")).clear();
    });
    // Mirrors EscolhePessoa: no choice removes the unit and enables the button for the person.
    if (!escolheu) {
        q.field(f("CodOrgaoResponsavel")).clear();
        q.field(f("NomeOrgao")).clear();
    }
    ui->BotaoPessoaResp->setEnabled(!escolheu);
}

} // namespace bolsas
