/*
 * Keeps the list of funding programs of one system: browsing, picking the financing and managing
 * units, checking a record and saving it. The constructor builds one query limited by system and,
 * for users without full scope, by their units, and makes it the form's active dataset. Updates
 * are cached, and each changed row reaches the database in aplica, which writes the program and
 * its registration row; Salvamento then reloads the list and returns to the saved record. The
 * pickers only fill fields of the record in edit.
 */
#include "bolsas/formprogramafomento.h"

#include "bolsas/comunsbolsas.h"
#include "bolsas/dadosbolsas.h"
#include "components/localiza/localizabd.h"
#include "frame/aberturacomlinhas.h"
#include "frame/clausuladireitos.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/util/product.h"
#include "ui_formprogramafomento.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace bolsas {

namespace {

const QString kTabelaFomento = QStringLiteral("BOLSASNOVO.PROGRAMAFOMENTO");
const QString kChaveFomento = QStringLiteral("CodProgramaFomento");

// Only the units of the user's own scope rows for the login group: his
// rights table may hold more, and those do not count here.
const QString kJuntaEscopo =
    QStringLiteral("JOIN ADMINI.escopo_usuario EU ON (EU.CodOrgao = PF.CodOrgaoGestor AND "
                   "EU.CodPessoa = :CodPessoaUsuario AND EU.cd_grupo = :GrupoUsuario)");

// Values for the two placeholders of kJuntaEscopo, also used by the unit search in EscolheGestor;
// a query that contains that join needs both.
db::Params usuarioParams(const frame::Usuario& u)
{
    return {{QStringLiteral("CodPessoaUsuario"), u.CodPessoa.toLongLong()},
            {QStringLiteral("GrupoUsuario"), u.Grupo}};
}

} // namespace

// Sets up in order: the controls, the query with its events, the data source and bindings, then
// the form's state. The event handlers are in place before the query opens, so they already serve
// the first load.
TFormBolsasProgramaFomento::TFormBolsasProgramaFomento(const frame::Contexto& contexto,
                                                       QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormBolsasProgramaFomento>()),
      QueryProgramaFomento(contexto.db)
{
    setObjectName(QStringLiteral("FormBolsasProgramaFomento"));
    setWindowTitle(QStringLiteral("Programa Fomento"));
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);
    // Its ten rows, fewer on a small screen, and the list's headings in sight
    // beside the longest program names as it opens.
    frame::AbreComLinhas(*this, *ui->DBGridProgFomento, 10);

    db::QueryDataSet& q = QueryProgramaFomento;
    // The joins are inner: a program shows only if it is registered for this system and both its
    // units exist. The unit names come from two joins to the same table, hence the separate
    // aliases for financier and manager.
    QStringList sql = {
        QStringLiteral("SELECT PF.NomeProgramaFomento, PF.DataInicio, PF.DataFim, "
                       "PF.CodProgramaFomento, PF.CodOrgaoFinanciador, PF.CodOrgaoGestor, "
                       "OFI.NomeOrgao NomeOrgaoFinanciador, OG.NomeOrgao NomeOrgaoGestor"),
        QStringLiteral("FROM BOLSASNOVO.PROGRAMAFOMENTO PF"),
        QStringLiteral("JOIN BOLSASNOVO.PROGRAMAFOMENTOSISTEMA PFS ON (PFS.CodProgramaFomento = "
                       "PF.CodProgramaFomento AND PFS.cd_sistema = :CD_SISTEMA)"),
        QStringLiteral("JOIN ADMINI.ORGAO OFI ON OFI.CodOrgao = PF.CodOrgaoFinanciador"),
        QStringLiteral("JOIN ADMINI.ORGAO OG ON OG.CodOrgao = PF.CodOrgaoGestor")};
    if (!usuario().EscopoTotal)
        sql << kJuntaEscopo;
    // Ended programs too, the newest first.
    sql << QStringLiteral("ORDER BY PF.CodProgramaFomento DESC");
    q.setSql(sql.join(QLatin1Char('\n')));
    q.setParam(QStringLiteral("CD_SISTEMA"), QString::fromLatin1(util::kSystemCode));
    // The two user parameters are in the SQL only when the scope join was added, so this test has
    // to match the one above.
    if (!usuario().EscopoTotal) {
        const db::Params p = usuarioParams(usuario());
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            q.setParam(it.key(), it.value());
    }
    q.setCachedUpdates(true);
    // Only the program's own columns are written; the two unit names come from the joins and are
    // there for display.
    q.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(q.database()), kTabelaFomento, {kChaveFomento},
        {QStringLiteral("NomeProgramaFomento"), QStringLiteral("CodOrgaoFinanciador"),
         QStringLiteral("CodOrgaoGestor"), QStringLiteral("DataInicio"),
         QStringLiteral("DataFim")}));
    q.setKeyFields(kChaveFomento);
    q.addKeyGenerator({.field = kChaveFomento,
                       .table = kTabelaFomento,
                       .compute = [](const QSqlDatabase& base, db::DataSet&) -> QVariant {
                           return ProximaChave(base, ChaveBolsas::ProgramaFomento);
                       }});
    q.events().updateRecord = [this](db::DataSet& d, db::UpdateKind tipo) {
        return aplica(d, tipo);
    };
    q.events().afterOpen = [](db::DataSet& d) {
        MostraColunas(d, {{"NomeProgramaFomento", "Nome Programa"},
                          {"DataInicio", "Data Início"},
                          {"DataFim", "Data Fim"}});
    };
    q.open();

    m_fonte = new ui::DataSource(&q, this);
    m_fonte->setObjectName(QStringLiteral("DataSourceProgramaFomento"));
    m_fonte->setAutoEdit(false);
    ui::bindControls(*this);
    ui->DBGridProgFomento->setDataSource(m_fonte);
    // Read again after each save, a longer name among the rows: its column
    // gives up width again down to its heading.
    connect(ui->DBGridProgFomento->model(), &QAbstractItemModel::modelReset, this,
            [this] { frame::TitulosAVista(*ui->DBGridProgFomento); });
    // With the minimum of 10 in the save check, a name typed here has 10 to 72 characters.
    ui->DBEditPrograma->setMaxLength(72);
    ui::onClick(ui->BotaoFinanciador, this, &TFormBolsasProgramaFomento::EscolheFinanciador);
    ui::onClick(ui->BotaoGestor, this, &TFormBolsasProgramaFomento::EscolheGestor);

    SetDataSetAtivo(&q);
    SetIDENTIFICACAO(QStringLiteral("pg0231"));
    LocalizaHabilitado = true;
    FormCreate();
    // A virtual call from a constructor stops at the class being built, so this runs the override
    // below, which needs the buttons and grid already created by setupUi.
    AlteraEstadoForm(EstadoForm::Navegando);
}

// Defined here because the header only declares the Ui class, and unique_ptr needs its full
// definition to delete it.
TFormBolsasProgramaFomento::~TFormBolsasProgramaFomento() = default;

void TFormBolsasProgramaFomento::FormActivate()
{
    TFormAncestral::FormActivate();
    SetDataSetAtivo(&QueryProgramaFomento);
    // The state follows the list's.
    FormCreate();
}

// The grid is locked outside browsing, so the user cannot move to another row in the middle of an
// edit; the unit buttons work the other way round.
void TFormBolsasProgramaFomento::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    const bool navegando = estado == EstadoForm::Navegando;
    ui->BotaoFinanciador->setEnabled(!navegando);
    ui->BotaoGestor->setEnabled(!navegando);
    ui->DBGridProgFomento->setEnabled(navegando);
}

void TFormBolsasProgramaFomento::Inclusao()
{
    TFormAncestral::Inclusao();
    ui->DBEditPrograma->setFocus();
}

// Tells from the edit state before and after the base call whether a save took place. A record
// still in edit afterwards has not been saved, so the list is not reloaded and no completion is
// reported.
void TFormBolsasProgramaFomento::Salvamento()
{
    const bool editando = emEdicao(&QueryProgramaFomento);
    TFormAncestral::Salvamento();
    if (!editando || emEdicao(&QueryProgramaFomento))
        return;
    abreLista(QueryProgramaFomento.field(kChaveFomento).value());
    OperacaoCompletada();
}

// Reloads the list and finds the given record in it again. An invalid or null code skips the
// search and leaves the position the reload gave.
void TFormBolsasProgramaFomento::abreLista(const QVariant& codigo)
{
    ReordenaDataSet(&QueryProgramaFomento);
    if (codigo.isValid() && !codigo.isNull())
        QueryProgramaFomento.locate(kChaveFomento, codigo);
    AlteraEstadoForm(EstadoForm::Navegando);
}

// Tests the rules in the order listed and reports the first that fails, with the control to
// correct. A name of 9 characters fails and one of 10 passes; an end date equal to the start
// passes, and a missing end date is accepted.
bool TFormBolsasProgramaFomento::PassouConsistenciaAntesSalvamento(QWidget*& controle,
                                                                   QString& mensagem)
{
    db::DataSet& q = QueryProgramaFomento;
    const auto campo = [&q](const char* nome) { return q.field(QString::fromLatin1(nome)); };
    // Every condition is computed when the table is built, before the loop looks at any. The date
    // comparison therefore tests for a null end itself; a null start is already reported by the
    // rule before it.
    const struct
    {
        bool falhou;
        QWidget* controle;
        const char* texto;
    } regras[] = {
        {campo("NomeProgramaFomento").asString().size() < 10, ui->DBEditPrograma,
         "É necessário informar o Nome do Programa correto!"},
        {campo("CodOrgaoFinanciador").isNull(), ui->RxDBComboEditFinanciador,
         "É necessário informar o Órgão Financiador!"},
        {campo("CodOrgaoGestor").isNull(), ui->RxDBComboEditGestor,
         "É necessário informar o Órgão Gestor!"},
        {campo("DataInicio").isNull(), ui->DBDateEditDtIniProg,
         "É necessário informar uma Data de Início!"},
        {!campo("DataFim").isNull() && campo("DataFim").asDate() < campo("DataInicio").asDate(),
         ui->DBDateEditDtFimProg, "A Data de Início deve ser menor ou igual a Data de Fim!"},
    };
    for (const auto& r : regras)
        if (r.falhou) {
            controle = r.controle;
            mensagem = QString::fromUtf8(r.texto);
            return false;
        }
    return true;
}

// Refuses to delete a funding program while at least one scholarship program refers to it, counted
// without regard to system. The question flag is left as the caller set it.
bool TFormBolsasProgramaFomento::PassouConsistenciaAntesExclusao(QString& mensagem, bool&)
{
    const bool usado =
        db::selectValue(
            Conexao(),
            QStringLiteral("SELECT COUNT(*) FROM BOLSASNOVO.PROGRAMABOLSA "
                           "WHERE CodProgramaFomento = :Codigo"),
            {{QStringLiteral("Codigo"), QueryProgramaFomento.field(kChaveFomento).value()}})
            .toLongLong() > 0;
    if (!usado)
        return true;
    mensagem = QStringLiteral(
        "Não é possivel fazer a exclusão!\n\rPrograma Bolsa já criado com esse Programa Fomento.");
    return false;
}

void TFormBolsasProgramaFomento::MostraMensagem(const QString& texto)
{
    Aviso(texto);
}

// Writes one cached change, adding what the program's own statement does not cover: the
// registration row. It answers Applied in each case because the row has been written here and
// needs no further write by the dataset.
db::UpdateAction TFormBolsasProgramaFomento::aplica(db::DataSet& d, db::UpdateKind tipo)
{
    const QString registro =
        QStringLiteral("BOLSASNOVO.PROGRAMAFOMENTOSISTEMA (CodProgramaFomento, cd_sistema)");
    const QSqlDatabase base = d.database();
    const db::Params sistema = {
        {QStringLiteral("Sistema"), QString::fromLatin1(util::kSystemCode)}};
    switch (tipo) {
    case db::UpdateKind::Insert: {
        // The program goes in first, as its registration refers to a row that must exist.
        d.applyUpdateObject(tipo);
        db::Params p = sistema;
        p.insert(QStringLiteral("Codigo"), d.field(kChaveFomento).value());
        db::exec(base, QStringLiteral("INSERT INTO %1 VALUES (:Codigo, :Sistema)").arg(registro),
                 p);
        break;
    }
    case db::UpdateKind::Delete: {
        // Its registration for this system goes with it; one for another
        // system keeps the program (the key refuses the delete).
        db::Params p = sistema;
        p.insert(QStringLiteral("Codigo"), d.field(kChaveFomento).oldValue());
        // Written without the check: details of a compared delete: the
        // program's registration for this system, a row that is only its
        // key, goes with the program, whose own delete just below compares
        // it as read and takes this back with the whole save when refused.
        db::exec(base,
                 QStringLiteral("DELETE FROM BOLSASNOVO.PROGRAMAFOMENTOSISTEMA WHERE "
                                "CodProgramaFomento = :Codigo AND cd_sistema = :Sistema"),
                 p);
        d.applyUpdateObject(tipo);
        break;
    }
    case db::UpdateKind::Modify:
        // The registration holds only the program key and the system, and neither is among the
        // columns an edit writes.
        d.applyUpdateObject(tipo);
        break;
    }
    return db::UpdateAction::Applied;
}

// The common unit search gets its own SQL here: units with AmbitoOrgao 'E', plus unit 1. The
// chosen code is what is saved; the name goes along so the screen can show it before the list is
// read again.
void TFormBolsasProgramaFomento::EscolheFinanciador()
{
    if (!emEdicao(&QueryProgramaFomento))
        return;
    TDadosBolsas dados(Conexao());
    UsoPesquisa uso = dados.LocalizaBolsasOrgao(this);
    TDadosBolsas::DefineSQLOrgao(
        *uso, {QStringLiteral("SELECT O.CodOrgao, O.SiglaOrgao, O.NomeOrgao FROM ADMINI.ORGAO O"),
               QStringLiteral("WHERE ((O.AmbitoOrgao = 'E') OR (O.CodOrgao = 1))"),
               QStringLiteral("ORDER BY O.SiglaOrgao")});
    uso->Escolhe([this](db::DataSet& escolha) {
        QueryProgramaFomento.field(QStringLiteral("CodOrgaoFinanciador"))
            .setValue(escolha.field(QStringLiteral("CodOrgao")).value());
        QueryProgramaFomento.field(QStringLiteral("NomeOrgaoFinanciador"))
            .setValue(escolha.field(QStringLiteral("NomeOrgao")).value());
    });
}

void TFormBolsasProgramaFomento::EscolheGestor()
{
    if (!emEdicao(&QueryProgramaFomento))
        return;
    TDadosBolsas dados(Conexao());
    UsoPesquisa uso = dados.LocalizaBolsasOrgao(this);
    if (usuario().EscopoTotal) {
        // Unit 1 and every unit that is a graduate program.
        TDadosBolsas::DefineSQLOrgao(
            *uso,
            {QStringLiteral("SELECT O.CodOrgao, O.SiglaOrgao, O.NomeOrgao FROM ADMINI.ORGAO O"),
             QStringLiteral("WHERE (O.CodOrgao = 1 OR EXISTS (SELECT * FROM PROGRAMAPG PPG WHERE "
                            "PPG.CodOrgao = O.CodOrgao))"),
             QStringLiteral("ORDER BY O.SiglaOrgao")});
    } else {
        // Both joins must match: the user needs the right on the unit and also a scope row for it
        // in the login group.
        TDadosBolsas::DefineSQLOrgao(
            *uso,
            {QStringLiteral("SELECT O.CodOrgao, O.SiglaOrgao, O.NomeOrgao FROM ADMINI.ORGAO O"),
             frame::juncaoDireitoNoOrgao(QStringLiteral("O.CodOrgao"),
                                         frame::aplicacaoSql(QStringLiteral("pg0231"))),
             QStringLiteral("JOIN ADMINI.escopo_usuario EU ON (EU.CodOrgao = O.CodOrgao AND "
                            "EU.CodPessoa = :CodPessoaUsuario AND EU.cd_grupo = :GrupoUsuario)"),
             QStringLiteral("ORDER BY O.SiglaOrgao")});
        TDadosBolsas::Parametros(*uso, usuarioParams(usuario()));
        uso->setOpcoes(uso->Opcoes() | localiza::olCarregarAoAbrir);
    }
    uso->Escolhe([this](db::DataSet& escolha) {
        QueryProgramaFomento.field(QStringLiteral("CodOrgaoGestor"))
            .setValue(escolha.field(QStringLiteral("CodOrgao")).value());
        QueryProgramaFomento.field(QStringLiteral("NomeOrgaoGestor"))
            .setValue(escolha.field(QStringLiteral("NomeOrgao")).value());
    });
}

void TFormBolsasProgramaFomento::Localiza()
{
    if (emEdicao(&QueryProgramaFomento))
        return;
    TDadosBolsas dados(Conexao());
    UsoPesquisa uso = dados.LocalizaBolsasProgramaFomento(this);
    if (!usuario().EscopoTotal) {
        // The join goes just before the search's last SQL line and refers to the alias PF, which
        // that query has to define.
        uso->SQL.insert(uso->SQL.size() - 1, kJuntaEscopo);
        TDadosBolsas::Parametros(*uso, usuarioParams(usuario()));
    }
    uso->Escolhe([this](db::DataSet& escolha) {
        QueryProgramaFomento.locate(kChaveFomento, escolha.field(kChaveFomento).value());
    });
}

} // namespace bolsas
