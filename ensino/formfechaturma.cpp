/*
 * Marks the class offerings of a program's activities in one period as closed or open and saves
 * the changed marks. Choosing a program clears the list, and choosing a period loads it through
 * abreTurmas. The same rows then live in three places that share one index: m_lidas, the query
 * whose updates reach the database; m_linhas, the copies carrying the user's marks; and
 * m_gravadas, the flags as last stored. QueryTurma only shows m_linhas. A row counts as changed
 * when its mark differs from its entry in m_gravadas, and saving carries only those rows into
 * m_lidas.
 */
#include "ensino/formfechaturma.h"

#include "components/localiza/pesquisa.h"
#include "ensino/comum.h"
#include "frame/aberturacomlinhas.h"
#include "frame/clausuladireitos.h"
#include "frame/releitura.h"
#include "frame/salvamento.h"
#include "frame/verificaerro.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/field.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "ui_formfechaturma.h"

#include <QHash>
#include <QMdiSubWindow>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace ensino {

namespace {

using localiza::Campo;

const QString kFechada = QStringLiteral("IndicadorFechamentoTurma");
const QString kLinha = QStringLiteral("Linha");
const QString kPeriodoValidade = QStringLiteral("PeriodoLetivoValidade");
// In a list row: the mark first, the row's place after the columns read.
enum { kColunaMarca = 0, kColunaLinha = 7 };

// The list's columns: the shown ones with their titles, then the key and the
// flag as stored.
struct Coluna
{
    const QString& nome;
    db::FieldType tipo;
    const char* titulo;
    int largura;
};

const QString kSigla = QStringLiteral("SiglaAtividadeEnsino");
const QString kNome = QStringLiteral("NomeAtividadeEnsino");

// Closed offerings in green, open ones in maroon; the current cell in bold.
class CorDaTurma : public QStyledItemDelegate
{
public:
    CorDaTurma(db::DataSet& lista, QObject* parent) : QStyledItemDelegate(parent), m_lista(lista) {}

protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        const bool fechada =
            m_lista.valueAt(indice.row(), m_lista.fieldIndex(kFechada)).toString() == kSim;
        const QColor cor = fechada ? QColor(0, 128, 0) : QColor(128, 0, 0);
        opcao->palette.setColor(QPalette::Text, cor);
        // Also set for the selected text, so the current row keeps telling closed from open.
        opcao->palette.setColor(QPalette::HighlightedText, cor);
        if (opcao->state & QStyle::State_HasFocus)
            opcao->font.setBold(true);
    }

private:
    db::DataSet& m_lista;
};

} // namespace

TFormFechaTurma::TFormFechaTurma(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormFechaTurma>()),
      QueryTurma(contexto.db), m_lidas(contexto.db)
{
    setObjectName(QStringLiteral("FormFechaTurma"));
    setWindowTitle(QStringLiteral("Fecha Turma"));
    // The first seven follow the order of the SELECT below, since abreTurmas copies the values by
    // position; Linha comes last and is filled in there.
    const Coluna colunas[] = {{kFechada, db::FieldType::String, "Fechada", 8},
                              {kSigla, db::FieldType::String, "Sigla", 10},
                              {kNome, db::FieldType::String, "Nome", 50},
                              {kTurma, db::FieldType::String, "Turma", 6},
                              {kAtividade, db::FieldType::Integer, nullptr, 0},
                              {kSeq, db::FieldType::Integer, nullptr, 0},
                              {kPeriodoValidade, db::FieldType::Integer, nullptr, 0},
                              {kLinha, db::FieldType::Integer, nullptr, 0}};
    for (const Coluna& c : colunas) {
        db::FieldDef def;
        def.name = c.nome;
        def.type = c.tipo;
        def.visible = c.titulo != nullptr;
        if (c.titulo)
            def.displayLabel = QString::fromUtf8(c.titulo);
        def.displayWidth = c.largura;
        QueryTurma.addField(def);
    }
    // Opened with its fields and no SQL: its rows arrive later through setRows.
    QueryTurma.open();
    // Every offering of every class of the program's activities in the
    // period, aggregating classes and every course level included. A save
    // writes the flag of each one marked otherwise, compared as read.
    m_lidas.setSql(QStringLiteral(
        "SELECT HT.IndicadorFechamentoTurma, AE.SiglaAtividadeEnsino, AE.NomeAtividadeEnsino, "
        "HT.CodTurma, HT.CodAtividadeEnsino, HT.NrSeqTurma, HT.PeriodoLetivoValidade FROM "
        "ATIVIDADEENSINO AE JOIN TURMA T ON T.CodAtividadeEnsino = AE.CodAtividadeEnsino JOIN "
        "HISTORICOTURMA HT ON HT.CodAtividadeEnsino = T.CodAtividadeEnsino AND HT.CodTurma = "
        "T.CodTurma AND HT.NrSeqTurma = T.NrSeqTurma WHERE AE.CodOrgao = :CodOrgao AND "
        "HT.PeriodoLetivoValidade = :Periodo ORDER BY AE.NomeAtividadeEnsino, HT.CodTurma"));
    // Posted marks wait in memory until applyUpdates, so BotaoSalvarClick can send them within a
    // single db::save or drop them with cancelUpdates.
    m_lidas.setCachedUpdates(true);
    m_lidas.setUpdateObject(
        db::UpdateSql::forTable(db::Dialect::of(contexto.db), QStringLiteral("HISTORICOTURMA"),
                                {kAtividade, kTurma, kSeq, kPeriodoValidade}, {kFechada})
            .writes(db::UpdateKind::Modify, {kFechada}));

    auto* corpo = new QWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(corpo);
    ui->setupUi(corpo);
    m_fonte = new ui::DataSource(&QueryTurma, this);
    m_fonte->setObjectName(QStringLiteral("DataSourceTurma"));
    // Typing in the grid is shut off here and by the edit triggers: a flag changed that way would
    // not reach m_linhas, and the save reads the marks from there.
    m_fonte->setAutoEdit(false);
    ui->GridTurma->setDataSource(m_fonte);
    ui->GridTurma->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->GridTurma->setItemDelegate(new CorDaTurma(QueryTurma, ui->GridTurma));
    frame::AbreComLinhas(*this, *ui->GridTurma, 10);

    connect(ui->BotaoPrograma, &QToolButton::clicked, this,
            ui::reporting([this] { BotaoProgramaClick(); }));
    connect(ui->BotaoPeriodo, &QToolButton::clicked, this,
            ui::reporting([this] { BotaoPeriodoClick(); }));
    connect(ui->GridTurma, &QAbstractItemView::doubleClicked, this,
            ui::reporting([this] { GridDblClick(); }));
    // The clicked signal also comes from a radio button already chosen, so after single rows were
    // toggled another click marks them all again.
    connect(ui->RadioFecharSim, &QRadioButton::clicked, this,
            ui::reporting([this] { FecharTodasClick(true); }));
    connect(ui->RadioFecharNao, &QRadioButton::clicked, this,
            ui::reporting([this] { FecharTodasClick(false); }));
    connect(ui->BotaoSalvar, &QPushButton::clicked, this,
            ui::reporting([this] { BotaoSalvarClick(); }));
    connect(ui->BotaoFechar, &QPushButton::clicked, this, [this] {
        // Inside an MDI area the form's parent is the sub-window, which is closed as a whole;
        // elsewhere the form closes itself.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
    FormCreate();
    AlteraEstadoForm(EstadoForm::Navegando);
}

TFormFechaTurma::~TFormFechaTurma() = default;

void TFormFechaTurma::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    // The window saves with its own button: the record toolbar stays off.
    Estado_dos_Botoes({});
}

void TFormFechaTurma::BotaoProgramaClick()
{
    QStringList sql{QStringLiteral("SELECT DISTINCT O.NomeOrgao, PP.CodPrograma, O.SiglaOrgao, "
                                   "O.CodOrgao, O.NomeConsulta"),
                    QStringLiteral("FROM PROGRAMAPG PP JOIN ADMINI.ORGAO O ON O.CodOrgao = "
                                   "PP.CodOrgao")};
    // Users without EscopoTotal get one more join, restricting the programs by their rights on
    // O.CodOrgao. It belongs between FROM and ORDER BY, so the ordering is appended last.
    if (!usuario().EscopoTotal)
        sql << frame::juncaoDireitoNoOrgao(QStringLiteral("O.CodOrgao"),
                                           frame::aplicacaoSql(QStringLiteral("pg0210")));
    sql << QStringLiteral("ORDER BY O.NomeOrgao");
    localiza::DefinicaoLocaliza d = localiza::DefinicaoPesquisa(
        "Selecione Programa", sql,
        {Campo("SiglaOrgao", "Sigla").tipo("VARCHAR(8)").largura(70).sql("O.SiglaOrgao").visivel(),
         localiza::CampoNomeConsulta("Programa", "O.NomeConsulta").atual(),
         Campo("NomeOrgao", "Programa")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("O.NomeOrgao")
             .visivel(),
         Campo("CodOrgao").tipo("INTEGER").largura(10).sql("O.CodOrgao"),
         Campo("CodPrograma").tipo("INTEGER").largura(10).sql("PP.CodPrograma")});
    // "Novo" takes the highlighted program, as a choice does.
    d.Opcoes |= localiza::olBotaoNovo;
    auto pesquisa = localiza::CriaPesquisa(Conexao(), this, "LocalizaProgramaFechaTurma", d);
    // A different program makes the chosen period and its rows meaningless, so all of them are
    // cleared together. m_lidas keeps its old rows, which the save does not reach because it loops
    // over m_linhas, now empty.
    pesquisa->Escolhe([this](db::DataSet& escolha) {
        m_orgao = escolha.field(QStringLiteral("CodOrgao")).asInteger();
        m_periodo = 0;
        ui->EditPrograma->setText(escolha.field(QStringLiteral("NomeOrgao")).asString());
        ui->EditPeriodo->clear();
        QueryTurma.emptyDataSet();
        m_linhas.clear();
        m_gravadas.clear();
    });
}

// The period is searched as year, slash and order, for instance 2024/1; four characters, the slash
// and four more make the 9 of VARCHAR(9).
void TFormFechaTurma::BotaoPeriodoClick()
{
    if (m_orgao == 0) {
        ui::msg().plain(QStringLiteral("Selecione um Programa antes!"));
        return;
    }
    // Only the periods in which the program's activities have offerings.
    auto pesquisa = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPeriodoFechaTurma", "Selecione Período Letivo",
        {QStringLiteral("SELECT DISTINCT PL.CodPeriodoLetivo, CAST(PL.AnoPeriodo AS VARCHAR(4)) "
                        "|| '/' || CAST(PL.OrdemPeriodo AS VARCHAR(4)) AS "
                        "PeriodoLetivoOferecimento, PL.SiglaPeriodo, TP.DenominacaoTipoPeriodo"),
         QStringLiteral("FROM PERIODOLETIVO PL LEFT JOIN TIPOPERIODO TP ON TP.CodTipoPeriodo = "
                        "PL.CodTipoPeriodo"),
         QStringLiteral("WHERE EXISTS (SELECT 1 FROM ATIVIDADEENSINO AE JOIN HISTORICOTURMA HT ON "
                        "HT.CodAtividadeEnsino = AE.CodAtividadeEnsino WHERE AE.CodOrgao = "
                        ":CodOrgao AND HT.PeriodoLetivoValidade = PL.CodPeriodoLetivo)"),
         QStringLiteral("ORDER BY PL.CodPeriodoLetivo DESC")},
        {Campo("PeriodoLetivoOferecimento", "Período")
             .tipo("VARCHAR(9)")
             .largura(80)
             .sql("CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(PL.OrdemPeriodo AS VARCHAR(4))")
             .visivel()
             .consulta(),
         Campo("DenominacaoTipoPeriodo", "Tipo")
             .tipo("VARCHAR(81)")
             .largura(200)
             .sql("TP.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("CodPeriodoLetivo").tipo("INTEGER").largura(10).sql("PL.CodPeriodoLetivo"),
         Campo("SiglaPeriodo").tipo("VARCHAR(1)").largura(10).sql("PL.SiglaPeriodo")});
    localiza::ParametrosPesquisa(*pesquisa, {{QStringLiteral("CodOrgao"), m_orgao}});
    pesquisa->Escolhe([this](db::DataSet& escolha) {
        m_periodo = escolha.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        ui->EditPeriodo->setText(
            escolha.field(QStringLiteral("PeriodoLetivoOferecimento")).asString());
        abreTurmas();
    });
}

// Rebuilds all copies from the database, so marks not yet stored are lost; releTurmas collects
// them before calling this.
void TFormFechaTurma::abreTurmas()
{
    db::QueryDataSet& r = m_lidas;
    r.close();
    r.setParam(QStringLiteral("CodOrgao"), m_orgao);
    r.setParam(QStringLiteral("Periodo"), m_periodo);
    r.open();
    m_linhas.clear();
    m_gravadas.clear();
    int i = 0;
    for (r.first(); !r.eof(); r.next(), ++i) {
        QVariantList linha;
        // Copies columns 0 to 6, after which the row's index is appended as column 7. The third
        // row read gets 2, the same place it has in m_linhas and m_gravadas, and is record 3 of
        // m_lidas.
        for (int c = 0; c < kColunaLinha; ++c)
            linha << r.field(c).value();
        linha << i;
        m_linhas.push_back(std::move(linha));
        m_gravadas.push_back(r.field(kColunaMarca).value());
    }
    QueryTurma.setRows(m_linhas);
    QueryTurma.first();
}

// Reads the list again after a refused save and puts the user's marks back. Marks are matched by
// key because rows may have come, gone or moved; the mark of an offering no longer listed is
// dropped.
void TFormFechaTurma::releTurmas()
{
    // An offering by its key: activity, class, number, period.
    const auto chave = [](const QVariantList& linha) {
        // The zero character keeps the parts apart: without it, 1 and 23 would give the same key
        // as 12 and 3.
        return QStringList{linha[3].toString(), linha[4].toString(), linha[5].toString(),
                           linha[6].toString()}
            .join(QChar(0));
    };
    QHash<QString, QVariant> marcadas;
    for (std::size_t l = 0; l < m_linhas.size(); ++l)
        if (m_linhas[l][kColunaMarca].toString() != m_gravadas[l].toString())
            marcadas.insert(chave(m_linhas[l]), m_linhas[l][kColunaMarca]);
    frame::ReleNaLinha(
        QueryTurma,
        [&] {
            // This also renews m_gravadas, so a restored mark is now compared with the flag just
            // read: if another desk stored the same value meanwhile, it is no longer a change. The
            // second setRows is what shows the restored marks.
            abreTurmas();
            for (QVariantList& linha : m_linhas)
                if (const auto m = marcadas.constFind(chave(linha)); m != marcadas.cend())
                    linha[kColunaMarca] = *m;
            QueryTurma.setRows(m_linhas);
        },
        QStringList{kAtividade, kTurma, kSeq, kPeriodoValidade}.join(u';'));
}

void TFormFechaTurma::GridDblClick()
{
    if (QueryTurma.isEmpty())
        return;
    const QString marca = QueryTurma.field(kFechada).asString() == kSim ? kNao : kSim;
    QueryTurma.edit();
    QueryTurma.field(kFechada).setValue(marca);
    QueryTurma.post();
    // Found through Linha rather than the cursor position. Without this the grid would show the
    // mark but the save would miss it.
    m_linhas[QueryTurma.field(kLinha).asInteger()][kColunaMarca] = marca;
}

void TFormFechaTurma::FecharTodasClick(bool fecha)
{
    marcaTodas(fecha ? kSim : kNao);
}

// Writes the mark to the copies and to the shown column, leaving m_gravadas alone, so the save
// still picks out real differences: with five offerings, three already closed, closing all writes
// two.
void TFormFechaTurma::marcaTodas(const QString& valor)
{
    if (QueryTurma.isEmpty())
        return;
    const QVariant marca(valor);
    for (QVariantList& linha : m_linhas)
        linha[kColunaMarca] = marca;
    QueryTurma.setColumn(kFechada, marca);
    // As when each row was marked in turn: the last one is current.
    QueryTurma.last();
}

// Compares as text, so a null flag equals an empty one. An offering toggled and then set back to
// its stored flag is no change.
bool TFormFechaTurma::HaAlteracoes() const
{
    for (std::size_t l = 0; l < m_linhas.size(); ++l)
        if (m_linhas[l][kColunaMarca].toString() != m_gravadas[l].toString())
            return true;
    return false;
}

// Returns true once the marks are stored and false after a failure it has reported; an error
// arriving after the storing is thrown on.
bool TFormFechaTurma::BotaoSalvarClick()
{
    // Each offering marked otherwise than its flag read is written only
    // while its row is stored as the list read it: another desk's change or
    // delete since refuses the save.
    db::QueryDataSet& lidas = m_lidas;
    // What was written is now what is stored: a second save writes nothing
    // over another desk's later change.
    bool salvo = false;
    bool dito = false;
    // Reached from both functions given to SalvaComoFeito, so the salvo flag lets it act once.
    // Only after it do the marks count as stored, and HaAlteracoes returns false.
    const auto guardado = [&] {
        if (salvo)
            return;
        salvo = true;
        if (lidas.isActive())
            lidas.commitUpdates();
        for (std::size_t l = 0; l < m_linhas.size(); ++l)
            m_gravadas[l] = m_linhas[l][kColunaMarca];
    };
    try {
        frame::SalvaComoFeito(
            [&] {
                for (std::size_t l = 0; l < m_linhas.size(); ++l) {
                    const QVariant marca = m_linhas[l][kColunaMarca];
                    if (marca.toString() == m_gravadas[l].toString())
                        continue;
                    // Record numbers start at 1 while the index starts at 0; this holds only while
                    // m_lidas keeps the order in which abreTurmas read it.
                    lidas.setRecNo(static_cast<int>(l) + 1);
                    lidas.edit();
                    lidas.field(kFechada).setValue(marca);
                    lidas.post();
                }
                db::save(Conexao(), [&] {
                    // With no mark changed nothing was posted, and the update is skipped.
                    if (lidas.updatesPending())
                        lidas.applyUpdates();
                });
                // Comes after db::save has returned, so a save that throws leaves m_gravadas
                // untouched.
                guardado();
            },
            [&] {
                // Stored, told as such by the rule: no second box.
                guardado();
                dito = true;
            },
            frame::kJanelaNaoAtualizada, db::engineOf(Conexao()));
    } catch (const std::exception& erro) {
        // The marks are already stored, so the message below that nothing was saved would be
        // false.
        if (salvo)
            throw;
        // The marks stay in the list for another attempt; the rows stay as
        // read, or, refused by another desk's change, are read again, so
        // that the attempt compares what is stored now.
        if (lidas.isActive()) {
            // An error between edit and post leaves the record open; that edit is cancelled before
            // the posted ones are dropped.
            if (lidas.state() != db::DataSetState::Browse)
                lidas.cancel();
            lidas.cancelUpdates();
        }
        const auto* e = dynamic_cast<const db::DbError*>(&erro);
        // An update that found no row means the offering was changed or deleted elsewhere. The
        // list is read again only in this case.
        if (e && e->kind() == db::DbError::Kind::NoRowAffected) {
            frame::VerificaErro(erro);
            frame::ReleAposRecusaDita([this] { releTurmas(); });
        } else if (frame::DesfechoDesconhecido(std::current_exception())) {
            // Not known whether stored: said so, with how to look.
            frame::VerificaErro(erro);
        } else {
            ui::msg().plain(QStringLiteral("Alterações não foram salvas!\n") +
                            frame::RedacaoDoErro(erro).text);
        }
        return false;
    }
    // Skipped when the second function above ran, as the outcome has been told there.
    if (!dito)
        ui::msg().plain(QStringLiteral("Alterações salvas com sucesso!"));
    return true;
}

// Asks only while marks differ from what is stored. Declining refuses the close; otherwise the
// base class has the last word.
bool TFormFechaTurma::FormCloseQuery()
{
    if (HaAlteracoes() &&
        !ui::msg().question(QStringLiteral("Alterações que não foram salvas serão perdidas!\n"
                                           "Deseja continuar?")))
        return false;
    return TFormAncestral::FormCloseQuery();
}

} // namespace ensino
