/*
 * Edits the yearly CAPES texts of one graduate program, held as one PROGRAMACAPES row per year.
 * The year tab adds, deletes and selects years, while the other tabs each work on one text column
 * of the selected year. A new year passes through several steps: the loaded rows are copied to
 * memory before the insert, the year is picked from a list, and the save writes the row with the
 * texts of the closest earlier year. The rows are then read again to show them. The order of
 * ColunasCompPrograma ties together the query, the memos and the tabs.
 */
#include "cursos/formcompprograma.h"

#include "components/localiza/localizabd.h"
#include "cursos/localizaprograma.h"
#include "frame/controles.h"
#include "frame/formprincipal.h"
#include "frame/salvamento.h"
#include "frame/verificaerro.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/messages.h"
#include "ui_formcompprograma.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace cursos {

namespace {

const QString kTabelaCapes = QStringLiteral("PROGRAMACAPES");
const QString kAnoBase = QStringLiteral("AnoBase");
const QString kCodPrograma = QStringLiteral("CodPrograma");
const QString kEnsinoDistancia = QStringLiteral("EnsinoDistancia");
const QString kAplicacao = QStringLiteral("pg0213");
// Lower bound both of the years offered for a new row and of the years whose texts may be copied
// into it.
constexpr int kPrimeiroAno = 2004;

using ui::msg;

db::FieldDef campoCapes(const QString& nome, db::FieldType tipo, bool visivel = false,
                        const QString& rotulo = {})
{
    db::FieldDef f;
    f.name = nome;
    f.type = tipo;
    f.visible = visivel;
    f.displayLabel = rotulo;
    return f;
}

// Describes only the column shown; EditAnoButtonClick supplies the SQL at each opening, since it
// depends on the program and the current year. That SQL must keep the alias PL, which the column
// expression uses.
localiza::DefinicaoLocaliza definicaoAnoBase()
{
    localiza::DefinicaoLocaliza d;
    d.Opcoes = localiza::OpcoesPadrao() | localiza::olCarregarAoAbrir;
    d.TamMinimoCampoPesquisa = 1;
    d.CamposDeConsulta = {localiza::Campo("AnoBase", "Ano")
                              .tipo("INTEGER")
                              .largura(80)
                              .sql("PL.AnoPeriodo")
                              .visivel()
                              .consulta()
                              .atual()};
    return d;
}

} // namespace

TFormCompPrograma::TFormCompPrograma(const frame::Contexto& contexto, qlonglong codPrograma,
                                     QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormCompPrograma>()),
      QueryUtil(Conexao()), m_codPrograma(codPrograma)
{
    setObjectName(QStringLiteral("FormCompPrograma"));
    setWindowTitle(QStringLiteral("Complemento Programa CAPES"));
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);
    resize(760, 480);

    // One list feeds the SELECT, the field definitions, the update statements and the memo
    // bindings, so a column added to it reaches all four.
    const QStringList& textos = ColunasCompPrograma();
    QueryUtil.setSql(QStringLiteral("SELECT %1, AnoBase, CodPrograma FROM PROGRAMACAPES "
                                    "WHERE CodPrograma = :CodPrograma ORDER BY AnoBase")
                         .arg(textos.join(QStringLiteral(", "))));
    for (const QString& c : textos)
        QueryUtil.addField(campoCapes(c, db::FieldType::String));
    // The only field marked visible; the texts are shown through the memos and the program code is
    // the same in every row.
    QueryUtil.addField(campoCapes(kAnoBase, db::FieldType::Integer, true, QStringLiteral("Ano")));
    QueryUtil.addField(campoCapes(kCodPrograma, db::FieldType::Integer));
    // Posted rows stay pending until they are applied, which is when the updateRecord handler
    // below gets to replace the plain insert.
    QueryUtil.setCachedUpdates(true);
    QueryUtil.setKeyFields(QStringLiteral("AnoBase;CodPrograma"));
    QueryUtil.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(QueryUtil.database()), kTabelaCapes, {kAnoBase, kCodPrograma}, textos));
    auto& e = QueryUtil.events();
    e.beforeInsert = [this](db::DataSet&) { QueryUtilBeforeInsert(); };
    // The query is filtered by program, so a new row takes the code at once. Its year stays null
    // until one is picked, and PassouConsistenciaAntesSalvamento relies on that.
    e.afterInsert = [this](db::DataSet& q) { q.field(kCodPrograma).setValue(m_codPrograma); };
    // The box is not bound to the dataset, so a year left in it would otherwise stay on display
    // beside another row.
    e.beforeScroll = [this](db::DataSet&) { ui->EditAno->clear(); };
    e.updateRecord = [this](db::DataSet& q, db::UpdateKind tipo) {
        return QueryUtilUpdateRecord(q, tipo);
    };

    DSUtil = new ui::DataSource(&QueryUtil, this);
    DSUtil->setObjectName(QStringLiteral("DSUtil"));
    // The texts change only through Alterar, never by typing into a memo.
    DSUtil->setAutoEdit(false);
    ui->DBGrid1->setDataSource(DSUtil);
    const QList<ui::DBMemo*> lista = memos();
    for (int i = 0; i < lista.size(); ++i) {
        lista.at(i)->setDataSource(DSUtil);
        lista.at(i)->setDataField(textos.at(i));
    }

    // The year comes only from the list beside it: the box looks read-only.
    frame::CorDoControle(ui->EditAno, frame::CorSomenteLeitura);
    ui->EditAno->setFocusPolicy(Qt::NoFocus);

    LocalizaAno =
        std::make_unique<localiza::TLocalizaBDDialog>(Conexao(), definicaoAnoBase(), this);
    LocalizaAno->setObjectName(QStringLiteral("LocalizaAno"));

    connect(ui->PageControl2, &QTabWidget::currentChanged, this,
            [this](int indice) { ui::reportErrors([&] { PageControl2Change(indice); }); });
    connect(ui->EditAnoButton, &QToolButton::clicked, this,
            [this] { ui::reportErrors([this] { EditAnoButtonClick(); }); });
    // The activated signal comes only from the user's choice, also when the same item is chosen
    // again, so changes made by code do not rewrite the text.
    connect(ui->ComboBox1, &QComboBox::activated, this,
            [this] { ui::reportErrors([this] { ComboBox1Change(); }); });
    // Runs last because it opens the query, whose events, data source and memos must already be in
    // place.
    FormCreate();
}

TFormCompPrograma::~TFormCompPrograma() = default;

// Finds the memos by name, counting from 1, in the order of the columns. The form must have a
// DBMemo for each entry of ColunasCompPrograma: findChild gives null for a missing one, and the
// callers use the pointers without a test.
QList<ui::DBMemo*> TFormCompPrograma::memos() const
{
    QList<ui::DBMemo*> lista;
    for (int i = 1; i <= ColunasCompPrograma().size(); ++i)
        lista << findChild<ui::DBMemo*>(QStringLiteral("DBMemo%1").arg(i));
    return lista;
}

bool TFormCompPrograma::naAbaAno() const
{
    return ui->PageControl2->currentWidget() == ui->TabSheet22;
}

void TFormCompPrograma::FormCreate()
{
    SetIDENTIFICACAO(kAplicacao);
    QueryUtil.setParam(kCodPrograma, m_codPrograma);
    QueryUtil.open();
    SetDataSetAtivo(&QueryUtil);
    TFormAncestral::FormCreate();
}

// Restores the toolbar and the active dataset when the window comes to the front, opening the
// query again if it was closed meanwhile.
void TFormCompPrograma::FormActivate()
{
    TFormAncestral::FormActivate();
    if (!QueryUtil.isActive()) {
        QueryUtil.setParam(kCodPrograma, m_codPrograma);
        QueryUtil.open();
    }
    SetDataSetAtivo(&QueryUtil);
    // A row being typed keeps its tab and its Salvar and Cancelar.
    if (emEdicao(&QueryUtil)) {
        AlteraEstadoForm(QueryUtil.state() == db::DataSetState::Insert ? EstadoForm::Inclusao
                                                                       : EstadoForm::Edicao);
        return;
    }
    ui->PageControl2->setCurrentWidget(ui->TabSheet22);
    // Called explicitly because setCurrentWidget emits currentChanged only when the tab really
    // changes; with the year tab already in front, the toolbar would not be set.
    AlteraEstadoForm(EstadoForm::Navegando);
}

// Sets toolbar and controls from two facts: whether a row is being typed and whether the year tab
// is in front. In browse, the year tab offers new, delete and locate, while a text tab offers
// alter and delete, each subject to the user's rights except locate. States other than browse,
// insert and edit change nothing.
void TFormCompPrograma::AlteraEstadoForm(EstadoForm estado)
{
    const bool edicao = estado == EstadoForm::Inclusao || estado == EstadoForm::Edicao;
    if (estado != EstadoForm::Navegando && !edicao)
        return;
    const bool anoAba = naAbaAno();
    if (frame::BarraRegistro* p = contexto().barra) {
        p->HabilitaNavegador(estado == EstadoForm::Navegando);
        p->ConfiguraBarra(DataSourceAtivo());
        if (edicao)
            p->Estado_dos_Botoes(BotoesBarra::emEdicao());
        else if (anoAba)
            p->Estado_dos_Botoes({.novo = frame::liga(direitos().novo),
                                  .excluir = frame::liga(direitos().excluir),
                                  .localizar = Botao::Liga});
        else
            p->Estado_dos_Botoes({.alterar = frame::liga(direitos().alterar),
                                  .excluir = frame::liga(direitos().excluir)});
    }
    // Year controls and answer box are never enabled together: the first belong to the year tab,
    // the second to the text tabs. The grid is disabled during typing so that the selected year
    // cannot change under the row.
    ui->EditAno->setEnabled(edicao && anoAba);
    ui->EditAnoButton->setEnabled(edicao && anoAba);
    ui->DBGrid1->setEnabled(!edicao);
    ui->ComboBox1->setEnabled(edicao && !anoAba);
    SetaReadOnly(!edicao);
}

void TFormCompPrograma::SetaReadOnly(bool somenteLeitura)
{
    for (ui::DBMemo* memo : memos())
        memo->setReadOnly(somenteLeitura);
}

// Keeps m_abaAtual as the last accepted tab, the one to return to when a change is refused.
// Setting the index back emits currentChanged again, and m_voltandoAba makes that nested call
// return at once instead of refusing a second time.
void TFormCompPrograma::PageControl2Change(int indice)
{
    if (m_voltandoAba)
        return;
    if (emEdicao(&QueryUtil)) {
        // The tab may not change while a row is typed: back to where it was.
        m_voltandoAba = true;
        ui->PageControl2->setCurrentIndex(m_abaAtual);
        m_voltandoAba = false;
        msg().plain(QStringLiteral("Não é possível mudar de aba em modo de edição!"));
        return;
    }
    m_abaAtual = indice;
    // Tabs after the year tab follow the column order. With the year tab at index 0, tab 3 gives 3
    // - 0 - 1 = 2, the third column. On the year tab the former value remains, which does no harm
    // because Exclusao tests for that tab first.
    if (!naAbaAno())
        m_colunaAbaAtual = indice - ui->PageControl2->indexOf(ui->TabSheet22) - 1;
    AlteraEstadoForm(EstadoForm::Navegando);
}

void TFormCompPrograma::Inclusao()
{
    // A new year is chosen on the year tab only.
    if (!naAbaAno())
        return;
    ui->EditAno->clear();
    TFormAncestral::Inclusao();
}

// Runs before the new row exists, so the copy holds only rows already loaded.
// insereCopiaDoAnoAnterior searches it when the insert is applied.
void TFormCompPrograma::QueryUtilBeforeInsert()
{
    // The texts of the earlier years as they are now, for the copy at save.
    RxMemoryData1.copyFrom(QueryUtil);
    RxMemoryData1.open();
}

// Offers the years of PERIODOLETIVO from kPrimeiroAno to the current year that the program has no
// row for. If it already has 2022, the list skips 2022 and still offers 2021 and 2023. Outside an
// insert it does nothing, even though the button is also enabled for an edit on the year tab, so a
// stored year is not changed here.
void TFormCompPrograma::EditAnoButtonClick()
{
    if (QueryUtil.state() != db::DataSetState::Insert)
        return;
    localiza::TLocalizaBDDialog& d = *LocalizaAno;
    d.SQL = {QStringLiteral("SELECT DISTINCT PL.AnoPeriodo AS AnoBase FROM PERIODOLETIVO PL"),
             QStringLiteral("WHERE PL.AnoPeriodo >= %1 AND PL.AnoPeriodo <= {anoatual}")
                 .arg(kPrimeiroAno),
             QStringLiteral("AND NOT EXISTS (SELECT P.AnoBase FROM PROGRAMACAPES P WHERE "
                            "PL.AnoPeriodo = P.AnoBase AND P.CodPrograma = {programa})"),
             QStringLiteral("ORDER BY PL.AnoPeriodo")};
    // The parameters are derived from the braces in the SQL, so this must come before they are
    // looked up by name.
    d.Parametros.ReconstroiParametros(d.SQL.join(QLatin1Char('\n')));
    d.Parametros.ParametroPorNome(QStringLiteral("anoatual"))
        .ValorNumero(db::Clock::nowOn(QueryUtil.database()).date().year());
    d.Parametros.ParametroPorNome(QStringLiteral("programa"))
        .ValorNumero(QueryUtil.field(kCodPrograma).asInteger());
    // The choice goes to both places: the field is what gets saved, and the unbound box is what
    // the user sees.
    d.Escolhe([&](db::DataSet& q) {
        const qlonglong ano = q.field(kAnoBase).asInteger();
        QueryUtil.field(kAnoBase).setValue(ano);
        ui->EditAno->setText(QString::number(ano));
    });
}

// Only an insert can lack its year, which is half of the row's key. The refusal hands back the
// year box and the message for the caller to use.
bool TFormCompPrograma::PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem)
{
    if (QueryUtil.state() != db::DataSetState::Insert || !QueryUtil.field(kAnoBase).isNull())
        return true;
    controle = ui->EditAno;
    mensagem = QStringLiteral("Campo 'Ano' deve ser preenchido! Verifique.");
    return false;
}

// An insert first tries the copy, which writes the row itself when it returns true; otherwise, and
// for updates and deletes, the update object runs. Applied is returned in both cases, as the row
// has then been written exactly once.
db::UpdateAction TFormCompPrograma::QueryUtilUpdateRecord(db::DataSet& q, db::UpdateKind tipo)
{
    if (tipo != db::UpdateKind::Insert || !insereCopiaDoAnoAnterior(q))
        q.applyUpdateObject(tipo);
    return db::UpdateAction::Applied;
}

// Inserts the new year with the texts of the greatest year before it. With 2019 and 2021 stored, a
// new 2020 takes the texts of 2019; a new 2018 finds no source and returns false, leaving the
// plain insert to the caller. Only the year and the program come from the new row.
bool TFormCompPrograma::insereCopiaDoAnoAnterior(db::DataSet& q)
{
    const QSqlDatabase base = q.database();
    const QVariant ano = q.field(kAnoBase).value();
    const QVariant programa = q.field(kCodPrograma).value();
    const QVariant anterior = db::selectValue(
        base,
        QStringLiteral("SELECT MAX(AnoBase) FROM PROGRAMACAPES WHERE CodPrograma = :Programa "
                       "AND AnoBase >= :Primeiro AND AnoBase < :Ano"),
        {{QStringLiteral("Programa"), programa},
         {QStringLiteral("Primeiro"), kPrimeiroAno},
         {QStringLiteral("Ano"), ano}});
    // MAX over no rows still yields one row, holding null, so null here means there is no earlier
    // year to copy.
    if (anterior.isNull() || !anterior.isValid())
        return false;

    const QStringList& textos = ColunasCompPrograma();
    db::Params params{{kAnoBase, ano}, {kCodPrograma, programa}};
    if (RxMemoryData1.isActive() && RxMemoryData1.locate(kAnoBase, anterior)) {
        for (const QString& c : textos)
            params.insert(c, RxMemoryData1.field(c).asString());
    } else {
        // Another station stored that year after the insertion began.
        const db::RowSet rs = db::select(
            base,
            QStringLiteral("SELECT %1 FROM PROGRAMACAPES WHERE CodPrograma = :Programa AND "
                           "AnoBase = :Ano")
                .arg(textos.join(QStringLiteral(", "))),
            {{QStringLiteral("Programa"), programa}, {QStringLiteral("Ano"), anterior}});
        // The source year may have been deleted between the two reads; the new year is then
        // inserted without a copy.
        if (rs.isEmpty())
            return false;
        for (const QString& c : textos)
            params.insert(c, rs.text(0, c));
    }
    // Each marker is the column name after a colon, and params uses the same names as keys, so
    // columns, markers and values stay matched whatever the order of the list.
    QStringList marcadores;
    for (const QString& c : textos)
        marcadores << QLatin1Char(':') + c;
    db::exec(base,
             QStringLiteral("INSERT INTO PROGRAMACAPES (AnoBase, CodPrograma, %1) VALUES "
                            "(:AnoBase, :CodPrograma, %2)")
                 .arg(textos.join(QStringLiteral(", ")), marcadores.join(QStringLiteral(", "))),
             params);
    return true;
}

// The copied texts went straight to the table and the dataset's new row does not hold them, so an
// insertion needs the rows read again. The year is noted first because the reading loses the
// position.
void TFormCompPrograma::ProcedimentosAposSalvamento(bool eraInclusao)
{
    if (!eraInclusao)
        return;
    const QVariant ano = QueryUtil.field(kAnoBase).value();
    ReordenaDataSet(&QueryUtil);
    QueryUtil.locate(kAnoBase, ano);
}

// Deletes different things by tab: on the year tab the base class handles the whole row, while on
// a text tab only that column of the selected year is set to null and the row remains. On the tab
// of Biblioteca, for example, the statement sets Biblioteca = NULL.
void TFormCompPrograma::Exclusao()
{
    if (naAbaAno()) {
        TFormAncestral::Exclusao();
        return;
    }
    const QStringList& colunas = ColunasCompPrograma();
    // The range test covers a column index that does not yet point at a text tab, as colunas.at
    // requires a valid index.
    if (QueryUtil.isEmpty() || emEdicao(&QueryUtil) || m_colunaAbaAtual < 0 ||
        m_colunaAbaAtual >= colunas.size())
        return;
    if (msg().show(ui::MessageKind::Question, QStringLiteral("Confirma exclusão?"),
                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Held as a value of its own, because the dataset's position is lost when mostra reads the
    // rows again.
    const QVariant ano = QueryUtil.field(kAnoBase).value();
    // The year as read: one another desk changed or deleted since is
    // refused, as the person's delete. The column comes from the fixed list,
    // never from text.
    const db::RowAsRead lido = QueryUtil.rowAsRead(kTabelaCapes, {kAnoBase, kCodPrograma});
    // Cleared, the person reads so whatever failed after the commit, and the
    // years are read again, on this one, where the connection is back.
    const auto mostra = [this, &ano] {
        ReordenaDataSet(&QueryUtil);
        QueryUtil.locate(kAnoBase, ano);
    };
    frame::ExcluiComoFeito(
        [&] {
            frame::SalvaPeloAto(QueryUtil.database(), db::UpdateKind::Delete, [&] {
                db::execOneRow(QueryUtil.database(),
                               QStringLiteral("UPDATE PROGRAMACAPES SET %1 = NULL WHERE ")
                                       .arg(colunas.at(m_colunaAbaAtual)) +
                                   lido.asRead,
                               lido.params);
            });
            mostra();
        },
        mostra, db::engineOf(QueryUtil.database()));
}

// Puts the chosen answer at the start of the distance-learning text without losing what follows
// it. It acts only while a row is being typed, since it changes the field directly.
void TFormCompPrograma::ComboBox1Change()
{
    if (!emEdicao(&QueryUtil))
        return;
    // What is typed in the memo counts as its text.
    DSUtil->updateRecord();
    const QString resposta = ui->ComboBox1->currentText();
    const db::Field texto = QueryUtil.field(kEnsinoDistancia);
    QString t = texto.asString();
    const QString inicio = t.left(3);
    // With the answer Sim, an empty text becomes "Sim." and "Dois cursos" becomes "Sim. Dois
    // cursos". With the answer Não, "Sim. Dois cursos" becomes "Não. Dois cursos", as only the
    // first three characters are exchanged. A text that already begins with the answer is left
    // alone.
    if (t.isEmpty())
        t = resposta + QLatin1Char('.');
    else if (inicio != QLatin1String("Sim") && inicio != QStringLiteral("Não"))
        t = resposta + QStringLiteral(". ") + t;
    else if (inicio != resposta.left(3))
        t = resposta.left(3) + t.mid(3);
    else
        return;
    texto.setValue(t);
}

// Locating here means going to another program, not another year: the request is passed to a
// toolbar action, and without a toolbar nothing happens.
void TFormCompPrograma::Localiza()
{
    if (contexto().barra)
        contexto().barra->Aciona(QStringLiteral("ActionCompPrograma"));
}

// The order is a contract with the form: the nth name belongs to the memo numbered n and to the
// nth tab after the year tab, so EnsinoDistancia, the seventh, is DBMemo7. Moving an entry without
// moving its tab would make Exclusao clear the wrong column. The names are placed in SQL as they
// stand and must be columns of PROGRAMACAPES.
const QStringList& ColunasCompPrograma()
{
    static const QStringList colunas{QStringLiteral("PropostaPrograma"),
                                     QStringLiteral("IntegracaoGraduacao"),
                                     QStringLiteral("AtividadesComplementares"),
                                     QStringLiteral("TrabalhosPreparacao"),
                                     QStringLiteral("Intercambios"),
                                     QStringLiteral("AutoAvaliacao"),
                                     QStringLiteral("EnsinoDistancia"),
                                     QStringLiteral("Biblioteca"),
                                     QStringLiteral("EstagioDocencia"),
                                     QStringLiteral("Laboratorio"),
                                     QStringLiteral("Melhorias"),
                                     QStringLiteral("Nucleacao"),
                                     QStringLiteral("OutrasInformacoesInfra"),
                                     QStringLiteral("RecursosInformatica"),
                                     QStringLiteral("Solidariedade"),
                                     QStringLiteral("Transparencia"),
                                     QStringLiteral("OutrasInformacoes"),
                                     QStringLiteral("CriticasSugestoesCAPES"),
                                     QStringLiteral("CriticasSugestoesComissoes")};
    return colunas;
}

std::function<void()> AcaoCompPrograma(frame::TFormPrincipal& principal)
{
    // The main window is captured by reference and must outlive the action. Its context is read at
    // each run, so the window opens with the user and connection of that moment; a search that
    // returns no program opens nothing.
    return [&principal] {
        const frame::Contexto contexto = principal.contexto();
        const std::optional<ProgramaEscolhido> programa =
            LocalizaProgramaPG(contexto.db, kAplicacao, contexto.usuario->EscopoTotal);
        if (!programa)
            return;
        auto* janela = new TFormCompPrograma(contexto, programa->CodPrograma);
        janela->setWindowTitle(QStringLiteral("Complemento Programa CAPES - ") +
                               programa->SiglaOrgao + QStringLiteral(" - ") + programa->NomeOrgao);
        principal.MostraNovaJanela(janela);
    };
}

} // namespace cursos
