/*
 * Keeps scholarship programs and the amounts they pay over time, on two tabs over two datasets
 * with cached updates. When the current program changes, programaMudou reloads its amounts, boxes
 * and target public. The toolbar works on the dataset of the tab in front, except that a program
 * being entered or edited stays the active one. Saves reach the database through aplicaPrograma
 * and aplicaValor, which also write the target public and close the previous amount. Two members
 * carry data between the steps: m_codigoAtual, the program key for a new amount, and MDValorBolsa,
 * the amount that the new one replaces.
 */
#include "bolsas/formprogramabolsa.h"

#include "bolsas/comunsbolsas.h"
#include "bolsas/conversoes.h"
#include "bolsas/dadosbolsas.h"
#include "frame/aberturacomlinhas.h"
#include "frame/clausuladireitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/util/product.h"
#include "ui_formprogramabolsa.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace bolsas {

namespace {

const QString kChave = QStringLiteral("CodProgramaBolsa");
const QString kChaveValor = QStringLiteral("CodValorBolsa");
const QString kSim = QStringLiteral("S");
const QString kNao = QStringLiteral("N");

// The target public's boxes and the bond type each stands for.
struct Alvo
{
    QCheckBox* caixa;
    int tipo;
};

QDate hoje()
{
    // The same clock gives the :Agora parameter of the list, so the default dates and the filter
    // agree on the day.
    return db::Clock::instance().now().date();
}

} // namespace

// The datasets get their statements, update rules and events before they are opened, because the
// opening itself already fires afterOpen and fills the boxes. The signals of the controls are
// connected after that first load.
TFormBolsasProgramaBolsa::TFormBolsasProgramaBolsa(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormBolsasProgramaBolsa>()),
      QueryPrograma(contexto.db), QueryValorBolsa(contexto.db)
{
    setObjectName(QStringLiteral("FormBolsasProgramaBolsa"));
    setWindowTitle(QStringLiteral("Programa de Bolsa"));
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);
    // Eight rows of programs, fewer on a small screen.
    frame::AbreComLinhas(*this, *ui->DBGridProgBolsa, 8);

    db::QueryDataSet& p = QueryPrograma;
    QStringList sql = {
        QStringLiteral("SELECT PB.SiglaProgramaBolsa, PB.NomeProgramaBolsa, PB.DataInicio, "
                       "PB.DataFim, PB.CodProgramaBolsa, PB.NrMesesDuracaoMaxima, "
                       "PB.CargaHorariaSemanal, PB.IndicadorGeraPagamento, "
                       "PB.IndicadorVoluntario, FB.CodFinalidadeBolsa, "
                       "FB.DenominacaoFinalidadeBolsa, MB.CodModalidadeBolsa, "
                       "MB.DenominacaoModalidadeBolsa, PF.NomeProgramaFomento, "
                       "PF.CodProgramaFomento, PF.CodOrgaoGestor"),
        QStringLiteral("FROM BOLSASNOVO.PROGRAMAFOMENTO PF"),
        QStringLiteral("JOIN BOLSASNOVO.PROGRAMAFOMENTOSISTEMA PFS ON (PFS.CodProgramaFomento = "
                       "PF.CodProgramaFomento AND PFS.cd_sistema = :CD_SISTEMA)"),
        QStringLiteral("JOIN BOLSASNOVO.PROGRAMABOLSA PB ON PB.CodProgramaFomento = "
                       "PF.CodProgramaFomento"),
        QStringLiteral("LEFT JOIN BOLSASNOVO.FINALIDADEBOLSA FB ON FB.CodFinalidadeBolsa = "
                       "PB.CodFinalidadeBolsa"),
        QStringLiteral("LEFT JOIN BOLSASNOVO.MODALIDADEBOLSA MB ON MB.CodModalidadeBolsa = "
                       "PB.CodModalidadeBolsa"),
        // Running programs only.
        QStringLiteral("WHERE (PB.DataFim >= :Agora OR PB.DataFim IS NULL)")};
    // Users without full scope see just the programs whose managing organ they have rights in.
    // This goes in while the WHERE is still the last clause, before ORDER BY.
    if (!usuario().EscopoTotal)
        sql << QStringLiteral("AND ") +
                   frame::existeDireitoNoOrgao(QStringLiteral("PF.CodOrgaoGestor"),
                                               frame::aplicacaoSql(QStringLiteral("pg0232")));
    sql << QStringLiteral("ORDER BY PB.CodProgramaBolsa");
    p.setSql(sql.join(QLatin1Char('\n')));
    p.setParam(QStringLiteral("CD_SISTEMA"), QString::fromLatin1(util::kSystemCode));
    // A posted row waits in memory until applyUpdates, so cancelUpdates can still drop it and a
    // program can be saved together with its first amount.
    p.setCachedUpdates(true);
    // Only columns of PROGRAMABOLSA are written. The names that come from the joined tables are
    // there to be shown.
    p.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(p.database()), QStringLiteral("BOLSASNOVO.PROGRAMABOLSA"), {kChave},
        {f("NomeProgramaBolsa"), f("SiglaProgramaBolsa"), f("NrMesesDuracaoMaxima"),
         f("CargaHorariaSemanal"), f("DataInicio"), f("DataFim"), f("IndicadorGeraPagamento"),
         f("IndicadorVoluntario"), f("CodFinalidadeBolsa"), f("CodModalidadeBolsa"),
         f("CodProgramaFomento")}));
    p.setKeyFields(kChave);
    p.addKeyGenerator({.field = kChave,
                       .table = QStringLiteral("BOLSASNOVO.PROGRAMABOLSA"),
                       .compute = [this](const QSqlDatabase& base, db::DataSet&) -> QVariant {
                           // The new key is also kept for aplicaValor, which writes the program's
                           // first amount in the same save.
                           m_codigoAtual = ProximaChave(base, ChaveBolsas::ProgramaBolsa);
                           return m_codigoAtual;
                       }});
    p.events().updateRecord = [this](db::DataSet& d, db::UpdateKind tipo) {
        return aplicaPrograma(d, tipo);
    };
    p.events().afterOpen = [this](db::DataSet& d) {
        MostraColunas(d, {{"SiglaProgramaBolsa", "Sigla"},
                          {"NomeProgramaBolsa", "Nome Programa"},
                          {"DataInicio", "Data Início"},
                          {"DataFim", "Data Fim"}});
        programaMudou();
    };
    p.events().afterScroll = [this](db::DataSet&) { programaMudou(); };

    db::QueryDataSet& v = QueryValorBolsa;
    // Newest code first: Inclusao counts on this when it takes the first row as the amount to be
    // replaced.
    v.setSql(QStringLiteral("SELECT VB.DataInicio, VB.DataFim, VB.ValorBolsa, VB.Moeda, "
                            "VB.CodValorBolsa, VB.CodProgramaBolsa FROM BOLSASNOVO.VALORBOLSA VB "
                            "WHERE VB.CodProgramaBolsa = :CodProgramaBolsa "
                            "ORDER BY VB.CodValorBolsa DESC"));
    // No row equals a null code, so the query can be opened before there is a current program.
    v.setParam(kChave, QVariant());
    v.setCachedUpdates(true);
    // Serves changes and deletes. aplicaValor writes new rows with its own INSERT, so the program
    // code is not among these columns.
    v.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(v.database()), QStringLiteral("BOLSASNOVO.VALORBOLSA"), {kChaveValor},
        {f("ValorBolsa"), f("DataInicio"), f("DataFim"), f("Moeda")}));
    v.setKeyFields(kChaveValor);
    v.events().updateRecord = [this](db::DataSet& d, db::UpdateKind tipo) {
        return aplicaValor(d, tipo);
    };
    v.events().afterOpen = [](db::DataSet& d) {
        MostraColunas(d, {{"DataInicio", "Data de Início"},
                          {"DataFim", "Data de Fim"},
                          {"ValorBolsa", "Valor da Bolsa"},
                          {"Moeda", "Moeda"}});
    };

    m_fontePrograma = new ui::DataSource(&p, this);
    m_fontePrograma->setObjectName(QStringLiteral("DataSourcePrograma"));
    m_fontePrograma->setAutoEdit(false);
    m_fonteValor = new ui::DataSource(&v, this);
    m_fonteValor->setObjectName(QStringLiteral("DataSourceValorBolsa"));
    m_fonteValor->setAutoEdit(false);
    // Opened empty at first. Opening the programs below fires their afterOpen, and abreValores
    // then opens this query again with the first program's code.
    v.open();
    p.setParam(QStringLiteral("Agora"), db::Clock::instance().now());
    p.open();
    ui::bindControls(*this);
    ui->DBGridProgBolsa->setDataSource(m_fontePrograma);
    ui->DBGridListaValores->setDataSource(m_fonteValor);

    ui::onClick(ui->BotaoProgFomento, this, &TFormBolsasProgramaBolsa::EscolheProgramaFomento);
    ui::onClick(ui->BotaoModalidade, this, &TFormBolsasProgramaBolsa::EscolheModalidade);
    ui::onClick(ui->BotaoFinalidade, this, &TFormBolsasProgramaBolsa::EscolheFinalidade);
    ui::onClick(ui->BotaoMoeda, this, &TFormBolsasProgramaBolsa::EscolheMoeda);
    ui::onClick(ui->BotaoDtFimProg, this, &TFormBolsasProgramaBolsa::ConfirmaDataFim);
    connect(ui->DBEditPrograma, &QLineEdit::editingFinished, this,
            [this] { m_nomeLembrado = ui->DBEditPrograma->text(); });
    // clicked comes from the user and not from setChecked, so programaMudou can set the boxes
    // without touching the record. The payroll box below relies on the same.
    connect(ui->CheckBoxVoluntario, &QCheckBox::clicked, this,
            [this](bool marcado) { ui::reportErrors([&] { voluntarioClicado(marcado); }); });
    connect(ui->CheckBoxGeraFolhaPagamento, &QCheckBox::clicked, this,
            [this](bool marcado) { ui::reportErrors([&] { folhaClicada(marcado); }); });
    connect(ui->PageControl1, &QTabWidget::currentChanged, this,
            [this](int indice) { ui::reportErrors([&] { trocaDeAba(indice); }); });
    ui->PageControl1->setCurrentIndex(0);

    SetDataSetAtivo(&p);
    SetIDENTIFICACAO(QStringLiteral("pg0232"));
    LocalizaHabilitado = true;
    FormCreate();
    AlteraEstadoForm(EstadoForm::Navegando);
}

TFormBolsasProgramaBolsa::~TFormBolsasProgramaBolsa() = default;

void TFormBolsasProgramaBolsa::FormActivate()
{
    TFormAncestral::FormActivate();
    // A program being entered stays active even with the value tab in front, because its first
    // amount is saved as part of it.
    SetDataSetAtivo(abaValor() && !emEdicao(&QueryPrograma) ? &QueryValorBolsa : &QueryPrograma);
    FormCreate();
}

bool TFormBolsasProgramaBolsa::abaValor() const
{
    return ui->PageControl1->currentWidget() == ui->TabValorBolsa;
}

// --- the tabs

bool TFormBolsasProgramaBolsa::podeTrocar(int indice)
{
    // mostraAba sets the flag to change pages without these checks.
    if (m_forcandoAba || indice == m_abaAtual)
        return true;
    // Only a program in Edit holds the tab. One in Insert may move, as its first amount is typed
    // on the other page, and for the same reason an amount being typed counts only when no program
    // is being entered. MDValorBolsa set means that a new amount is under way.
    const bool editaPrograma = QueryPrograma.state() == db::DataSetState::Edit;
    const bool editaValor = !emEdicao(&QueryPrograma) && emEdicao(&QueryValorBolsa);
    if (editaPrograma || editaValor || MDValorBolsa) {
        ui::msg().information(QStringLiteral("Não é possível trocar de aba em modo de "
                                             "Inclusão/edição!"),
                              QStringLiteral("Aviso"));
        return false;
    }
    if (ui->CheckBoxVoluntario->isChecked()) {
        ui::msg().information(QStringLiteral("Não é possível definir Valor de Bolsa para um "
                                             "Programa Voluntário!"),
                              QStringLiteral("Aviso"));
        return false;
    }
    return true;
}

void TFormBolsasProgramaBolsa::trocaDeAba(int indice)
{
    if (!podeTrocar(indice)) {
        // currentChanged arrives when the page has already changed, so a refusal puts the old page
        // back. Without the blocker that would call this method again.
        const QSignalBlocker bloqueio(ui->PageControl1);
        ui->PageControl1->setCurrentIndex(m_abaAtual);
        return;
    }
    m_abaAtual = indice;
    const bool valor = abaValor();
    // A new program with its end already set: its first value ends with it.
    if (valor && QueryPrograma.state() == db::DataSetState::Insert &&
        QueryValorBolsa.state() == db::DataSetState::Insert &&
        !QueryPrograma.field(f("DataFim")).isNull())
        QueryValorBolsa.field(f("DataFim")).setValue(QueryPrograma.field(f("DataFim")).value());
    // A new program stays the active dataset while the user moves to its amount, so that the save
    // still starts from the program.
    if (emEdicao(DataSetAtivo()))
        return;
    SetDataSetAtivo(valor ? &QueryValorBolsa : &QueryPrograma);
    AlteraEstadoForm(EstadoForm::Navegando);
}

void TFormBolsasProgramaBolsa::mostraAba(QWidget* pagina)
{
    // The flag only lifts the checks: trocaDeAba still runs, so m_abaAtual and the active dataset
    // follow the page.
    m_forcandoAba = true;
    ui->PageControl1->setCurrentWidget(pagina);
    m_forcandoAba = false;
}

// --- the current program

void TFormBolsasProgramaBolsa::programaMudou()
{
    if (!ui)
        return;
    // Comes before the early return, so that an empty program list also empties the amounts.
    abreValores();
    // An empty list keeps the boxes as they are: a new program takes them.
    if (emEdicao(&QueryPrograma) || QueryPrograma.isEmpty())
        return;
    const bool voluntario = QueryPrograma.field(f("IndicadorVoluntario")).asString() == kSim;
    ui->CheckBoxVoluntario->setChecked(voluntario);
    ui->CheckBoxGeraFolhaPagamento->setChecked(
        QueryPrograma.field(f("IndicadorGeraPagamento")).asString() == kSim);
    // A volunteer program has no amounts, so the value tab cannot stay in front when the list
    // moves to one. podeTrocar would refuse the move because the box is now checked, hence
    // mostraAba.
    if (voluntario && abaValor())
        mostraAba(ui->TabDefinePrograma);
    AtualizaPublicoAlvo(QueryPrograma.isEmpty() ? QVariant() : QueryPrograma.field(kChave).value());
    ajustaCaixas();
}

void TFormBolsasProgramaBolsa::abreValores()
{
    // Values being entered stay until saved or cancelled.
    if (emEdicao(&QueryValorBolsa) || QueryValorBolsa.updatesPending())
        return;
    const QVariant codigo =
        QueryPrograma.isEmpty() ? QVariant() : QueryPrograma.field(kChave).value();
    // Closed and opened again so that the query runs with the new code; for an empty program list
    // the code is null and no amount comes back.
    QueryValorBolsa.close();
    QueryValorBolsa.setParam(kChave, codigo);
    QueryValorBolsa.open();
}

// The managing organ belongs to a graduate program when PROGRAMAPG has a row for it. The answer is
// false when the list is closed or the program has no organ. Each call with an organ asks the
// database.
bool TFormBolsasProgramaBolsa::gestorEhPos() const
{
    const QVariant gestor =
        QueryPrograma.isActive()
            ? const_cast<db::QueryDataSet&>(QueryPrograma).field(f("CodOrgaoGestor")).value()
            : QVariant();
    if (!gestor.isValid() || gestor.isNull())
        return false;
    return db::selectValue(Conexao(),
                           QStringLiteral("SELECT COUNT(*) FROM PROGRAMAPG WHERE CodOrgao = :O"),
                           {{QStringLiteral("O"), gestor}})
               .toLongLong() > 0;
}

// The volunteer and payroll boxes mean nothing under a graduate program's
// own funding.
void TFormBolsasProgramaBolsa::ajustaCaixas()
{
    const bool pos = gestorEhPos();
    ui->CheckBoxVoluntario->setVisible(!pos);
    ui->CheckBoxGeraFolhaPagamento->setVisible(!pos);
}

void TFormBolsasProgramaBolsa::AtualizaPublicoAlvo(const QVariant& codigo)
{
    // The same three pairs of box and type stand in InserePublicoAlvo and GravaPublicoAlvo, and
    // they must be changed together or a box would be read as one type and saved as another.
    const Alvo alvos[] = {{ui->CheckBox1, 6}, {ui->CheckBox2, 7}, {ui->CheckBox3, 16}};
    for (const Alvo& a : alvos)
        a.caixa->setChecked(false);
    // Remembers which program the boxes were read for and which types were found. GravaPublicoAlvo
    // works out what changed from these two. A null code leaves an empty reading and clear boxes.
    m_publicoDe = codigo;
    m_publicoLido.clear();
    if (!codigo.isValid() || codigo.isNull())
        return;
    const db::RowSet rs = db::select(
        Conexao(),
        QStringLiteral("SELECT TipoVinculoPessoa FROM BOLSASNOVO.PUBLICOALVOPROGRAMABOLSA WHERE "
                       "CodProgramaBolsa = :Codigo"),
        {{QStringLiteral("Codigo"), codigo}});
    for (int r = 0; r < rs.size(); ++r) {
        // A stored type that has no box is remembered too, but no box shows it and no save touches
        // it.
        m_publicoLido << rs.value(r, 0).toInt();
        for (const Alvo& a : alvos)
            if (rs.value(r, 0).toInt() == a.tipo)
                a.caixa->setChecked(true);
    }
}

void TFormBolsasProgramaBolsa::InserePublicoAlvo(const QSqlDatabase& base, const QVariant& codigo)
{
    const Alvo alvos[] = {{ui->CheckBox1, 6}, {ui->CheckBox2, 7}, {ui->CheckBox3, 16}};
    // A new program has no stored rows to compare with, so each checked box adds one: the first
    // and third boxes checked give types 6 and 16.
    for (const Alvo& a : alvos)
        if (a.caixa->isChecked())
            db::exec(
                base,
                QStringLiteral("INSERT INTO BOLSASNOVO.PUBLICOALVOPROGRAMABOLSA "
                               "(CodProgramaBolsa, TipoVinculoPessoa) VALUES (:Codigo, :Tipo)"),
                {{QStringLiteral("Codigo"), codigo}, {QStringLiteral("Tipo"), a.tipo}});
}

// The boxes changed since the target public was read: a box cleared
// removes its row, which must still be there; a box checked adds its row,
// which another desk must not have added meanwhile (the duplicate key refuses
// it). Rows no box changed stay as stored.
void TFormBolsasProgramaBolsa::GravaPublicoAlvo(const QSqlDatabase& base, const QVariant& codigo)
{
    const Alvo alvos[] = {{ui->CheckBox1, 6}, {ui->CheckBox2, 7}, {ui->CheckBox3, 16}};
    // A reading made for another program does not count: nothing is then taken as stored and the
    // checked boxes are only added.
    const bool lidos = m_publicoDe.isValid() && m_publicoDe == codigo;
    for (const Alvo& a : alvos) {
        // With types 6 and 7 read and the boxes now at 6 and 16, the row of 7 is deleted, the row
        // of 16 is added and the row of 6 is left alone.
        const bool lido = lidos && m_publicoLido.contains(a.tipo);
        const db::Params p{{QStringLiteral("Codigo"), codigo}, {QStringLiteral("Tipo"), a.tipo}};
        if (lido && !a.caixa->isChecked()) {
            // Written without the check: a row that is only its key: the
            // program's target public of one bond type, read with the boxes;
            // its delete must touch that row, so another desk's removal or
            // change of it refuses the save.
            db::execOneRow(base,
                           QStringLiteral("DELETE FROM BOLSASNOVO.PUBLICOALVOPROGRAMABOLSA WHERE "
                                          "CodProgramaBolsa = :Codigo AND TipoVinculoPessoa = "
                                          ":Tipo"),
                           p);
        } else if (!lido && a.caixa->isChecked()) {
            db::exec(
                base,
                QStringLiteral("INSERT INTO BOLSASNOVO.PUBLICOALVOPROGRAMABOLSA "
                               "(CodProgramaBolsa, TipoVinculoPessoa) VALUES (:Codigo, :Tipo)"),
                p);
        }
    }
}

// --- the toolbar

void TFormBolsasProgramaBolsa::AlteraEstadoForm(EstadoForm estado)
{
    // The base form sets its own controls first; the lines below then adjust this window's.
    TFormAncestral::AlteraEstadoForm(estado);
    const bool navegando = estado == EstadoForm::Navegando;
    const bool inclusao = estado == EstadoForm::Inclusao;
    ui->BotaoProgFomento->setEnabled(inclusao);
    ui->BotaoModalidade->setEnabled(!navegando);
    ui->BotaoFinalidade->setEnabled(!navegando);
    ui->BotaoMoeda->setEnabled(inclusao);
    ui->BotaoDtFimProg->setEnabled(!navegando && !abaValor());
    // Volunteer and payroll exclude each other, so each box is off while the other is checked.
    ui->CheckBoxVoluntario->setEnabled(!navegando && !ui->CheckBoxGeraFolhaPagamento->isChecked());
    ui->CheckBoxGeraFolhaPagamento->setEnabled(!navegando && !ui->CheckBoxVoluntario->isChecked());
    ui->GroupBoxAlunoAlvo->setEnabled(!navegando);
    // The list is off during an edit, which keeps the user from moving to another program with the
    // current one unsaved.
    ui->DBGridProgBolsa->setEnabled(navegando && !abaValor());
    if (navegando && abaValor() && QueryPrograma.isEmpty())
        Estado_dos_Botoes(BotoesBarra{.localizar = Botao::Liga});
}

void TFormBolsasProgramaBolsa::Inclusao()
{
    if (emEdicao(&QueryPrograma) || emEdicao(&QueryValorBolsa))
        return;
    if (!abaValor()) {
        m_nomeLembrado.clear();
        SetDataSetAtivo(&QueryPrograma);
        if (!QueryPrograma.isActive())
            QueryPrograma.open();
        TFormAncestral::Inclusao();
        db::DataSet& p = QueryPrograma;
        // The new program takes the boxes as they stand from the program shown before. Payroll
        // goes first: when it is checked the volunteer flag is written as N, so the two flags are
        // not both S.
        const bool folha = ui->CheckBoxGeraFolhaPagamento->isChecked();
        p.field(f("DataInicio")).setValue(hoje());
        p.field(f("IndicadorGeraPagamento")).setValue(folha ? kSim : kNao);
        p.field(f("IndicadorVoluntario"))
            .setValue(folha                                 ? kNao
                      : ui->CheckBoxVoluntario->isChecked() ? kSim
                                                            : kNao);
        // The first amount is prepared beside the program. It is written only if valorVaiSerSalvo
        // agrees when the program is saved; otherwise salvaPrograma drops it.
        QueryValorBolsa.append();
        QueryValorBolsa.field(f("Moeda")).setValue(QStringLiteral("Real"));
        QueryValorBolsa.field(f("DataInicio")).setValue(hoje());
        AlteraEstadoForm(EstadoForm::Inclusao);
        ui->DBEditPrograma->setFocus();
        return;
    }
    if (QueryPrograma.isEmpty())
        return;
    // aplicaValor writes the new amount under this code.
    m_codigoAtual = QueryPrograma.field(kChave).value();
    db::DataSet& v = QueryValorBolsa;
    std::optional<ValorAnterior> anterior;
    QVariant fim;
    QString moeda = QStringLiteral("Real");
    if (!v.isEmpty()) {
        // The first row has the highest code, the latest amount. It is copied now because after
        // the base form's Inclusao the fields belong to the new row. rowAsRead keeps what
        // aplicaValor needs to compare the old row when it closes it.
        v.first();
        anterior =
            ValorAnterior{v.field(kChaveValor).asInteger(), v.field(f("ValorBolsa")).asFloat(),
                          v.field(f("DataInicio")).asDate(),
                          v.rowAsRead(QStringLiteral("BOLSASNOVO.VALORBOLSA"), {kChaveValor})};
        fim = v.field(f("DataFim")).value();
        moeda = v.field(f("Moeda")).asString();
    }
    SetDataSetAtivo(&v);
    TFormAncestral::Inclusao();
    // Set once the new row exists. From here on podeTrocar holds the tab, and the save closes the
    // earlier amount.
    MDValorBolsa = anterior;
    // The earlier amount is proposed in whole units: 350.60 becomes 351. An amount equal to the
    // earlier one is refused by the checks, so the user has to change it.
    if (anterior)
        v.field(f("ValorBolsa")).setValue(std::round(anterior->ValorBolsa));
    if (fim.isValid() && !fim.isNull())
        v.field(f("DataFim")).setValue(fim);
    v.field(f("DataInicio")).setValue(hoje());
    v.field(f("Moeda")).setValue(moeda);
    AlteraEstadoForm(EstadoForm::Inclusao);
    ui->DBEditValorBolsa->setFocus();
}

void TFormBolsasProgramaBolsa::Alteracao()
{
    // The tab in front decides what is edited.
    db::DataSet* ds = abaValor() ? &QueryValorBolsa : &QueryPrograma;
    if (emEdicao(&QueryPrograma) || emEdicao(&QueryValorBolsa))
        return;
    if (ds->isEmpty()) {
        ui::msg().information(QStringLiteral("Não há dados para alteração!"),
                              QStringLiteral("Aviso"));
        return;
    }
    SetDataSetAtivo(ds);
    // Editing a program keeps its start; its end waits for the confirmation.
    // A value keeps its amount and start: a new one is a new row.
    const bool valor = ds == &QueryValorBolsa;
    // The locks outlast the edit, so each way out must lift them: Cancelamento for both datasets,
    // salvaValor for the amounts and abreLista for the programs.
    if (valor) {
        QueryValorBolsa.field(f("ValorBolsa")).setReadOnly(true);
        QueryValorBolsa.field(f("DataInicio")).setReadOnly(true);
    } else {
        QueryPrograma.field(f("DataInicio")).setReadOnly(true);
        QueryPrograma.field(f("DataFim")).setReadOnly(true);
    }
    TFormAncestral::Alteracao();
    (valor ? static_cast<QWidget*>(ui->DBEditValorBolsa) : ui->DBEditPrograma)->setFocus();
}

void TFormBolsasProgramaBolsa::Cancelamento()
{
    m_nomeLembrado.clear();
    // cancel drops the row being typed, and cancelUpdates drops rows already posted but not yet
    // applied. Both datasets are treated because a new program carries an amount with it.
    QueryPrograma.cancel();
    QueryValorBolsa.cancel();
    QueryPrograma.cancelUpdates();
    QueryValorBolsa.cancelUpdates();
    // Also frees the tabs, which podeTrocar holds while this is set.
    MDValorBolsa.reset();
    for (db::DataSet* d :
         {static_cast<db::DataSet*>(&QueryPrograma), static_cast<db::DataSet*>(&QueryValorBolsa)})
        for (int i = 0; i < d->fieldCount(); ++i)
            d->field(i).setReadOnly(false);
    AlteraEstadoForm(EstadoForm::Navegando);
    // Called when nothing is in edit any more, since programaMudou leaves the boxes alone during
    // an edit. It brings them back to what is stored.
    programaMudou();
}

void TFormBolsasProgramaBolsa::ConfirmaDataFim()
{
    if (!emEdicao(&QueryPrograma))
        return;
    const bool sim =
        ui::msg().show(ui::MessageKind::Question,
                       QStringLiteral("         *** CUIDADO ***         \r\nVocê está definindo um "
                                      "prazo máximo para o programa.\r\nEstá data não será "
                                      "alterada!\r\n\r\nTem certeza que deseja definir uma Data "
                                      "de Fim de Programa?"),
                       QMessageBox::Yes | QMessageBox::No,
                       QStringLiteral("Inserção de Data")) == QMessageBox::Yes;
    // Answering no locks the field again, even when an earlier answer had opened it.
    QueryPrograma.field(f("DataFim")).setReadOnly(!sim);
    // The control has to be told that its field's lock changed before it can take the focus and
    // the typing.
    ui->DBDateEditDtFimProg->updateEditable();
    if (sim)
        ui->DBDateEditDtFimProg->setFocus();
}

void TFormBolsasProgramaBolsa::voluntarioClicado(bool marcado)
{
    if (!emEdicao(&QueryPrograma)) {
        // The box has already changed when the click arrives, so it is turned back: outside an
        // edit it only shows the record.
        ui->CheckBoxVoluntario->setChecked(!marcado);
        return;
    }
    QueryPrograma.field(f("IndicadorVoluntario")).setValue(marcado ? kSim : kNao);
    // Checking volunteer clears payroll in the record and in the box. Clearing it leaves payroll
    // as it was and only lets the user check it again.
    if (marcado) {
        QueryPrograma.field(f("IndicadorGeraPagamento")).setValue(kNao);
        ui->CheckBoxGeraFolhaPagamento->setChecked(false);
    }
    ui->CheckBoxGeraFolhaPagamento->setEnabled(!marcado);
}

void TFormBolsasProgramaBolsa::folhaClicada(bool marcado)
{
    if (!emEdicao(&QueryPrograma)) {
        ui->CheckBoxGeraFolhaPagamento->setChecked(!marcado);
        return;
    }
    if (marcado) {
        // Empty until the name edit has been left once; the record then keeps the name it has.
        if (!m_nomeLembrado.isEmpty())
            QueryPrograma.field(f("NomeProgramaBolsa")).setValue(m_nomeLembrado);
        QueryPrograma.field(f("IndicadorVoluntario")).setValue(kNao);
    }
    QueryPrograma.field(f("IndicadorGeraPagamento")).setValue(marcado ? kSim : kNao);
    ui->CheckBoxVoluntario->setEnabled(!marcado);
}

// --- the checks and the saves

// A value row is saved with the program only for a paid program that is
// not a volunteer's, outside a graduate program's own funding.
bool TFormBolsasProgramaBolsa::valorVaiSerSalvo() const
{
    auto& p = const_cast<db::QueryDataSet&>(QueryPrograma);
    // While salvaValor runs, the amount is the thing being saved, whatever the program's flags
    // say. Otherwise this one answer serves both the checks and AfterDataSetAtivoApplyUpdates, so
    // the amount written with a program is one that was checked.
    if (m_salvandoValor)
        return true;
    return !p.field(f("CodOrgaoGestor")).isNull() && !gestorEhPos() &&
           p.field(f("IndicadorGeraPagamento")).asString() == kSim &&
           p.field(f("IndicadorVoluntario")).asString() == kNao &&
           (emEdicao(&QueryValorBolsa) || QueryValorBolsa.updatesPending());
}

bool TFormBolsasProgramaBolsa::PassouConsistenciaAntesSalvamento(QWidget*& controle,
                                                                 QString& mensagem)
{
    db::DataSet& p = QueryPrograma;
    db::DataSet& v = QueryValorBolsa;
    // Hands the base form the control and the text. For a control of the value tab that page is
    // brought forward first, as the other one may be in front.
    const auto recusa = [&](QWidget* c, const QString& texto, bool abaDoValor = false) {
        if (abaDoValor)
            mostraAba(ui->TabValorBolsa);
        controle = c;
        mensagem = texto;
        return false;
    };
    const QString nome = p.field(f("NomeProgramaBolsa")).asString();
    if (nome.isEmpty())
        return recusa(ui->DBEditPrograma,
                      QStringLiteral("É necessário informar o Nome do Programa!"));
    // Ten characters pass, whatever the message says.
    if (nome.size() < 10)
        return recusa(ui->DBEditPrograma,
                      QStringLiteral("É necessário informar um Nome do Programa com tamanho maior "
                                     "que 10!"));
    const bool voluntario = p.field(f("IndicadorVoluntario")).asString() == kSim;
    // Amounts are checked only for a program that has a managing organ outside graduate programs.
    // The hours, months and start date further down are checked for all.
    if (!p.field(f("CodOrgaoGestor")).isNull() && !gestorEhPos()) {
        // Guards an existing amount when the program's dates change: the program may not start
        // after the current amount row starts, nor end before it ends.
        if (p.state() == db::DataSetState::Edit && !voluntario && !v.isEmpty()) {
            const QDate inicioValor = v.field(f("DataInicio")).asDate();
            const QDate fimValor = v.field(f("DataFim")).asDate();
            const QDate fimPrograma = p.field(f("DataFim")).asDate();
            if (inicioValor.isValid() && inicioValor < p.field(f("DataInicio")).asDate())
                return recusa(ui->DBDateEditDtIni,
                              QStringLiteral("A bolsa tem um valor definido a partir da data %1."
                                             "\r\nA Data Início do Programa deve ser menor ou "
                                             "igual a essa data!")
                                  .arg(DataTexto(inicioValor)),
                              true);
            // Both ends must be known: a program or an amount without an end passes.
            if (fimPrograma.isValid() && fimValor.isValid() && fimValor > fimPrograma)
                return recusa(ui->DBDateEditDtFim,
                              QStringLiteral("A bolsa tem um valor definido até a data %1.\r\nA "
                                             "Data Fim do Programa deve ser maior ou igual a essa "
                                             "data!")
                                  .arg(DataTexto(fimValor)),
                              true);
        }
        if (!voluntario && valorVaiSerSalvo()) {
            const double valor = v.field(f("ValorBolsa")).asFloat();
            // Judged after rounding: 0.40 becomes 0 and is refused, 0.50 becomes 1 and passes.
            if (std::round(valor) <= 0)
                return recusa(ui->DBEditValorBolsa,
                              QStringLiteral("É necessário informar o Valor da Bolsa!"), true);
            // Applies only when the amount replaces an earlier one, and compares with that amount
            // as read, not rounded.
            if (MDValorBolsa && valor == MDValorBolsa->ValorBolsa)
                return recusa(ui->DBEditValorBolsa,
                              QStringLiteral("É necessário informar o Valor da Bolsa diferente do "
                                             "anterior!"),
                              true);
            if (v.field(f("DataInicio")).isNull())
                return recusa(ui->DBDateEditDtIni,
                              QStringLiteral("É necessário informar uma data de início do Valor "
                                             "da Bolsa!"),
                              true);
        }
    }
    // The hours accepted run from 1 to 99; an empty field has its own message.
    const db::Field horas = p.field(f("CargaHorariaSemanal"));
    if (horas.isNull())
        return recusa(ui->DBEditCHSem,
                      QStringLiteral(" A carga horária semanal deve ser preenchida!"));
    if (horas.asInteger() <= 0)
        return recusa(ui->DBEditCHSem,
                      QStringLiteral(" A carga horária semanal deve ser maior que 0 (Zero)! "));
    if (horas.asInteger() >= 100)
        return recusa(ui->DBEditCHSem,
                      QStringLiteral(" A carga horária semanal não pode ultrapassar (99 horas)! "));
    const db::Field meses = p.field(f("NrMesesDuracaoMaxima"));
    if (meses.isNull())
        return recusa(ui->DBEditNrMesesDur,
                      QStringLiteral("O Nr de Meses de duração máxima do Bolsista no Programa "
                                     "deve ser preenchida!"));
    if (meses.asInteger() <= 0)
        return recusa(ui->DBEditNrMesesDur,
                      QStringLiteral("O Nr de Meses de duração máxima do Bolsista no Programa "
                                     "deve ser maior que 0 (Zero)! "));
    if (p.field(f("DataInicio")).isNull())
        return recusa(ui->DBDateEditDtIniProg,
                      QStringLiteral("É necessário informar uma data de início do Programa!"));
    return true;
}

void TFormBolsasProgramaBolsa::MostraMensagem(const QString& texto)
{
    Aviso(texto);
}

void TFormBolsasProgramaBolsa::Salvamento()
{
    // A new program goes to salvaPrograma even with the value tab in front, because the amount
    // needs the program's row and key.
    if (DataSetAtivo() == &QueryValorBolsa && !emEdicao(&QueryPrograma))
        salvaValor();
    else
        salvaPrograma();
}

void TFormBolsasProgramaBolsa::salvaPrograma()
{
    // Nothing of the program is in edit here, so the base form handles the call alone.
    if (!emEdicao(&QueryPrograma)) {
        TFormAncestral::Salvamento();
        return;
    }
    SetDataSetAtivo(&QueryPrograma);
    TFormAncestral::Salvamento();
    // Still in edit means that the program was not saved: the amount row is kept too, so the user
    // can correct and save again.
    if (emEdicao(&QueryPrograma))
        return;
    // Saved: a value row that was not to be saved goes.
    QueryValorBolsa.cancel();
    QueryValorBolsa.cancelUpdates();
    // The key is read before the list is opened again, so that the cursor can return to this
    // program.
    abreLista(QueryPrograma.field(kChave).value());
    OperacaoCompletada();
}

void TFormBolsasProgramaBolsa::ProcedimentosAntesPostDatasetAtivo(bool inclusao)
{
    // The target public's boxes are saved with the program, also when
    // nothing else of it changed.
    if (!inclusao && DataSetAtivo() == &QueryPrograma) {
        // Writing the name over itself marks the row as changed. Otherwise a save with just the
        // boxes changed would have no row to hand to aplicaPrograma, and GravaPublicoAlvo would
        // not run.
        const db::Field nome = QueryPrograma.field(f("NomeProgramaBolsa"));
        nome.setValue(nome.value());
    }
}

void TFormBolsasProgramaBolsa::AfterDataSetAtivoApplyUpdates(QObject*, int tipo)
{
    // The program's first value, in the program's transaction.
    if (tipo != 0 || DataSetAtivo() != &QueryPrograma || !valorVaiSerSalvo())
        return;
    // The row may still be in typing; it has to be posted before applyUpdates can pass it to
    // aplicaValor. By now the program's key is in m_codigoAtual.
    if (emEdicao(&QueryValorBolsa))
        QueryValorBolsa.post();
    QueryValorBolsa.applyUpdates();
}

void TFormBolsasProgramaBolsa::salvaValor()
{
    if (!emEdicao(&QueryValorBolsa)) {
        TFormAncestral::Salvamento();
        return;
    }
    // Done before the dates are read, so that the checks below see the value of the control still
    // being edited.
    ConfirmaEdicaoCorrente();
    db::DataSet& v = QueryValorBolsa;
    db::DataSet& p = QueryPrograma;
    const QDate inicio = v.field(f("DataInicio")).asDate();
    const QDate fim = v.field(f("DataFim")).asDate();
    // An amount saved by itself needs an end. The first amount saved with its program does not
    // pass through here, so it may stay open.
    if (inicio.isValid() && !fim.isValid()) {
        ui::msg().plain(QStringLiteral("Preencha uma Data de Fim!"));
        // Abort ends the save after the user has seen the message, with the row still in edit. The
        // checks below end in the same way.
        throw db::Abort();
    }
    // An amount may start on the same day as its program.
    if (p.field(f("DataInicio")).asDate() > inicio) {
        Aviso(QStringLiteral("Data de Início do Valor da Bolsa deve ser maior que a Data de Início "
                             "do Programa de Bolsa"));
        throw db::Abort();
    }
    // The current value ends the day before the new one starts: it must have
    // begun by then.
    if (MDValorBolsa && MDValorBolsa->DataInicio.isValid() && inicio.isValid() &&
        inicio <= MDValorBolsa->DataInicio) {
        // If the earlier amount began on day 10, a new one from day 11 closes it on day 10, its
        // single day. A new one from day 10 would close it on day 9, before it began.
        Aviso(QStringLiteral("Data de Início do Valor da Bolsa deve ser maior que a Data de Início "
                             "do Valor anterior"));
        throw db::Abort();
    }
    const QDate fimPrograma = p.field(f("DataFim")).asDate();
    // An amount may end on the program's last day, and a program without an end sets no limit.
    if (fimPrograma.isValid() && fimPrograma < fim) {
        Aviso(QStringLiteral("Data de Fim do Valor da Bolsa deve ser menor que a Data de Fim do "
                             "Programa de Bolsa"));
        throw db::Abort();
    }
    // Makes valorVaiSerSalvo answer true for the checks that run inside this save. It is cleared
    // on both ways out: left on, it would make a later program save treat an amount as due to be
    // written.
    m_salvandoValor = true;
    try {
        TFormAncestral::Salvamento();
    } catch (...) {
        m_salvandoValor = false;
        throw;
    }
    m_salvandoValor = false;
    // A row still in edit was not saved; MDValorBolsa stays, so the next attempt can still close
    // the earlier amount.
    if (emEdicao(&v))
        return;
    // The previous value was closed in this save.
    MDValorBolsa.reset();
    // Lifts the locks that Alteracao put on the amount and the start date.
    for (int i = 0; i < v.fieldCount(); ++i)
        v.field(i).setReadOnly(false);
    abreValores();
    AlteraEstadoForm(EstadoForm::Navegando);
}

void TFormBolsasProgramaBolsa::abreLista(const QVariant& codigo)
{
    for (int i = 0; i < QueryPrograma.fieldCount(); ++i)
        QueryPrograma.field(i).setReadOnly(false);
    // Taken again at each opening, so programs that have ended since the last one leave the list.
    QueryPrograma.setParam(QStringLiteral("Agora"), db::Clock::instance().now());
    ReordenaDataSet(&QueryPrograma);
    // A program saved with an end already past is filtered out of the list, and the cursor then
    // does not land on it.
    if (codigo.isValid() && !codigo.isNull())
        QueryPrograma.locate(kChave, codigo);
    AlteraEstadoForm(EstadoForm::Navegando);
}

db::UpdateAction TFormBolsasProgramaBolsa::aplicaPrograma(db::DataSet& d, db::UpdateKind tipo)
{
    const QSqlDatabase base = d.database();
    switch (tipo) {
    case db::UpdateKind::Insert:
        // The program's row goes in before the target public rows that carry its key.
        d.applyUpdateObject(tipo);
        InserePublicoAlvo(base, d.field(kChave).value());
        break;
    case db::UpdateKind::Modify:
        // The program as read first, then the boxes changed since.
        d.applyUpdateObject(tipo);
        GravaPublicoAlvo(base, d.field(kChave).value());
        break;
    case db::UpdateKind::Delete: {
        // The key as it was read, which is the one the stored rows have.
        const db::Params p{{QStringLiteral("C"), d.field(kChave).oldValue()}};
        // Written without the check: details of a compared delete: the
        // program's values go with it; its own delete just below compares it
        // as read and takes them back with the whole save when refused.
        db::exec(base,
                 QStringLiteral("DELETE FROM BOLSASNOVO.VALORBOLSA WHERE CodProgramaBolsa = :C"),
                 p);
        // Written without the check: details of a compared delete: the
        // program's target public goes with it, as its values do.
        db::exec(base,
                 QStringLiteral("DELETE FROM BOLSASNOVO.PUBLICOALVOPROGRAMABOLSA WHERE "
                                "CodProgramaBolsa = :C"),
                 p);
        d.applyUpdateObject(tipo);
        break;
    }
    }
    // Tells the dataset that the row has been written here and needs no statement of its own.
    return db::UpdateAction::Applied;
}

db::UpdateAction TFormBolsasProgramaBolsa::aplicaValor(db::DataSet& d, db::UpdateKind tipo)
{
    // Changes and deletes concern one row and use the update rule. An insert may also have to
    // close the earlier amount, so it is written out below.
    if (tipo != db::UpdateKind::Insert) {
        d.applyUpdateObject(tipo);
        return db::UpdateAction::Applied;
    }
    const QSqlDatabase base = d.database();
    const qlonglong codigo = ProximaChave(base, ChaveBolsas::ValorBolsa);
    // The previous value ends the day before this one starts, in this save:
    // a failed save leaves it open. It is compared as the list read it.
    if (MDValorBolsa) {
        // Works on a copy, so MDValorBolsa stays whole for another attempt. A new amount from day
        // 15 sets the earlier one's end to day 14. The WHERE compares the row as it was read, and
        // the statement has to touch exactly one row: if another desk changed it meanwhile, the
        // save is refused.
        db::Params p = MDValorBolsa->lido.params;
        p.insert(QStringLiteral("Fim"), d.field(f("DataInicio")).asDate().addDays(-1));
        db::execOneRow(base,
                       QStringLiteral("UPDATE BOLSASNOVO.VALORBOLSA SET DataFim = :Fim WHERE ") +
                           MDValorBolsa->lido.asRead,
                       p);
    }
    // The program code comes from m_codigoAtual and not from the row: Inclusao sets it for a
    // listed program, and the key generator for one being inserted in this same save.
    db::exec(base,
             QStringLiteral("INSERT INTO BOLSASNOVO.VALORBOLSA (CodValorBolsa, CodProgramaBolsa, "
                            "ValorBolsa, DataInicio, DataFim, Moeda) VALUES (:C, :P, :V, :I, :F, "
                            ":M)"),
             {{QStringLiteral("C"), codigo},
              {QStringLiteral("P"), m_codigoAtual},
              {QStringLiteral("V"), d.field(f("ValorBolsa")).value()},
              {QStringLiteral("I"), d.field(f("DataInicio")).value()},
              {QStringLiteral("F"), d.field(f("DataFim")).value()},
              {QStringLiteral("M"), d.field(f("Moeda")).value()}});
    return db::UpdateAction::Applied;
}

bool TFormBolsasProgramaBolsa::PassouConsistenciaAntesExclusao(QString& mensagem, bool&)
{
    // An amount can be deleted without this check, which concerns programs alone.
    if (DataSetAtivo() != &QueryPrograma)
        return true;
    // A scholarship made under the program blocks the delete. Amounts and target public do not,
    // since aplicaPrograma deletes them together with the program.
    if (db::selectValue(Conexao(),
                        QStringLiteral("SELECT COUNT(*) FROM BOLSASNOVO.BOLSA WHERE "
                                       "CodProgramaBolsa = :C"),
                        {{QStringLiteral("C"), QueryPrograma.field(kChave).value()}})
            .toLongLong() == 0)
        return true;
    mensagem = QStringLiteral(
        "Não é possivel fazer a exclusão!\n\rBolsa já criada com esse Programa Bolsa.");
    return false;
}

} // namespace bolsas
