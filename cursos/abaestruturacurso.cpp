/*
 * Maintains a course's curricula and the activities of each, on two sub-tabs driven by the
 * window's record toolbar. m_subAba says which dataset the toolbar acts on, through DataSetAtivo,
 * and has to be right before AlteraEstado, Salva or Exclui runs. Pickers open prepared searches
 * and hand the choice to the Escolhe methods, which write code and text to the row in edit. Saves
 * check the row, write it in a transaction and end in MostraSalvo, which returns to browsing,
 * reads the list again and goes back to the saved row kept in m_salva. Deletes end by reading the
 * list again.
 */
#include "cursos/abaestruturacurso.h"

#include "components/localiza/localizabd.h"
#include "components/localiza/pesquisa.h"
#include "cursos/dadoscurso.h"
#include "cursos/emedicao.h"
#include "cursos/formcursopg.h"
#include "cursos/formvisualizacurriculo.h"
#include "cursos/pesquisacurso.h"
#include "cursos/texto.h"
#include "frame/controles.h"
#include "frame/dados.h"
#include "frame/salvamento.h"
#include "frame/verificaerro.h"
#include "platform/db/dberror.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/util/acertatexto.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace cursos {

namespace {

using ui::msg;

QString textoDoCampo(db::DataSet& q, const char* nome)
{
    return q.field(QLatin1String(nome)).asString().trimmed();
}

// A write of the tab that failed, nothing of it stored: in the tab's words
// (`falha`) with the cause after them. Another desk's change and a commit
// whose outcome is not known are said in their own words.
void dizFalha(const std::exception& erro, const QString& falha)
{
    // Meant to be called from inside a catch block: std::current_exception has nothing to return
    // outside one, and the unknown outcome of a commit could not be told apart from a plain
    // failure.
    const auto* e = dynamic_cast<const db::DbError*>(&erro);
    if ((e && e->kind() == db::DbError::Kind::NoRowAffected) ||
        frame::DesfechoDesconhecido(std::current_exception()))
        frame::VerificaErro(erro);
    else
        msg().plain(falha + QLatin1Char('\n') + frame::RedacaoDoErro(erro).text);
}

} // namespace

TAbaEstruturaCurso::TAbaEstruturaCurso(TFormCursoPG& janela, TDadosCurso& dados, QWidget* pagina)
    : QWidget(pagina), m_janela(janela), m_dados(dados)
{
    setObjectName(QStringLiteral("AbaEstruturaCurso"));
    auto* fora = new QVBoxLayout(pagina);
    fora->setContentsMargins(0, 0, 0, 0);
    fora->addWidget(this);
    DataSourceCurriculo = new ui::DataSource(&dados.QueryCurriculo, this);
    DataSourceCurriculo->setObjectName(QStringLiteral("DataSourceCurriculo"));
    // Typing in a bound control does not put the dataset in edit by itself; the same holds for the
    // activities below. The state changes through the toolbar's operations, which AlteraEstado
    // follows.
    DataSourceCurriculo->setAutoEdit(false);
    DataSourceAtividadeCurricular = new ui::DataSource(&dados.QueryAtividadeCurricular, this);
    DataSourceAtividadeCurricular->setObjectName(QStringLiteral("DataSourceAtividadeCurricular"));
    DataSourceAtividadeCurricular->setAutoEdit(false);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setTabPosition(QTabWidget::South);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);

    // Makes a bound edit in one step. The result is typed as DBEdit even when a date edit was
    // built, so the two callers that pass true cast it back, which is valid for exactly that case.
    const auto edit = [](QWidget* pai, ui::DataSource* fonte, const char* nome, const char* dado,
                         bool ehData = false) {
        ui::DBEdit* e = ehData ? new ui::DBDateEdit(pai) : new ui::DBEdit(pai);
        e->setObjectName(QLatin1String(nome));
        e->setDataSource(fonte);
        e->setDataField(QLatin1String(dado));
        return e;
    };

    auto* tab1 = TabSheet1 = new QWidget;
    tab1->setObjectName(QStringLiteral("TabSheet1"));
    auto* f1 = new QFormLayout(tab1);
    edAreaConcentracao =
        edit(tab1, DataSourceCurriculo, "edAreaConcentracao", "NomeAreaConcentracao");
    edAreaConcentracao->setReadOnly(true);
    edNomeCurriculoPG = edit(tab1, DataSourceCurriculo, "edNomeCurriculoPG", "NomeCurriculo");
    edNomeCurriculoPG->setMaxLength(72);
    edPeriodoInicio = edit(tab1, DataSourceCurriculo, "edPeriodoInicio", "PeriodoInicio");
    edPeriodoFim = edit(tab1, DataSourceCurriculo, "edPeriodoFim", "PeriodoFim");
    for (ui::DBEdit* e : {edPeriodoInicio, edPeriodoFim})
        e->setReadOnly(true);
    deDataInicio = static_cast<ui::DBDateEdit*>(
        edit(tab1, DataSourceCurriculo, "deDataInicio", "DataInicio", true));
    deDataFim =
        static_cast<ui::DBDateEdit*>(edit(tab1, DataSourceCurriculo, "deDataFim", "DataFim", true));
    // A picker: its read-only text and the button that runs its search.
    const auto comBotao = [this](QWidget* pai, ui::DBEdit* e, auto clique) {
        e->setReadOnly(true);
        auto* b = new QToolButton(pai);
        // The name is a link, not decoration: AlteraEstado finds the button as "Botao" plus the
        // edit's name, so edPeriodoFim goes with BotaoedPeriodoFim. Renaming one side would leave
        // the button's state unchanged when its text is switched on or off.
        b->setObjectName(QStringLiteral("Botao") + e->objectName());
        b->setText(QStringLiteral("..."));
        connect(b, &QToolButton::clicked, this, ui::reporting(clique));
        auto* h = new QHBoxLayout;
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(e);
        h->addWidget(b);
        auto* w = new QWidget(pai);
        // Setting the layout moves the edit and the button into this new widget, which becomes the
        // single field of the form row.
        w->setLayout(h);
        return w;
    };
    f1->addRow(u8("Área Concentração:"),
               comBotao(tab1, edAreaConcentracao, [this] { BotaoAreaClick(); }));
    f1->addRow(u8("Nome Currículo:"), edNomeCurriculoPG);
    f1->addRow(u8("Periodo Letivo Inicio:"),
               comBotao(tab1, edPeriodoInicio, [this] { BotaoPeriodoCurriculoClick(true); }));
    f1->addRow(u8("Periodo Letivo Fim:"),
               comBotao(tab1, edPeriodoFim, [this] { BotaoPeriodoCurriculoClick(false); }));
    f1->addRow(u8("Data de Início:"), deDataInicio);
    f1->addRow(u8("Data de Fim:"), deDataFim);
    DBGridCurriculo = new ui::DBGrid(tab1);
    DBGridCurriculo->setObjectName(QStringLiteral("DBGridCurriculo"));
    DBGridCurriculo->setMinimumRows(5);
    DBGridCurriculo->setDataSource(DataSourceCurriculo);
    f1->addRow(u8("Curriculos"), DBGridCurriculo);
    PageControl1->addTab(tab1, u8("Currículo"));

    auto* tab2 = TabSheet2 = new QWidget;
    tab2->setObjectName(QStringLiteral("TabSheet2"));
    auto* f2 = new QFormLayout(tab2);
    edNomeAtividade =
        edit(tab2, DataSourceAtividadeCurricular, "edNomeAtividade", "NomeAtividadeEnsino");
    edNomeAtividade->setReadOnly(true);
    RadioButton1 = new QRadioButton(u8("Atividade do Programa"), tab2);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(u8("Atividade de outro Programa"), tab2);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    EditOrgao = edit(tab2, DataSourceAtividadeCurricular, "EditOrgao", "NomeOrgao");
    EditOrgao->setEnabled(false);
    RxDBComboEdit1 = edit(tab2, DataSourceAtividadeCurricular, "RxDBComboEdit1", "PeriodoInicio");
    RxDBComboEdit2 = edit(tab2, DataSourceAtividadeCurricular, "RxDBComboEdit2", "PeriodoFim");
    edEtapa = edit(tab2, DataSourceAtividadeCurricular, "edEtapa", "EtapaAconselhada");
    EditLinha = edit(tab2, DataSourceAtividadeCurricular, "EditLinha", "NomeLinhaPesquisa");
    for (ui::DBEdit* e : {RxDBComboEdit1, RxDBComboEdit2, EditLinha})
        e->setReadOnly(true);
    Button2 = new QPushButton(u8("Abrir Atividade"), tab2);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1 = new QPushButton(u8("Visualizar currículo por Período"), tab2);
    Button1->setObjectName(QStringLiteral("Button1"));
    DBGridAtividadeCurricular = new ui::DBGrid(tab2);
    DBGridAtividadeCurricular->setObjectName(QStringLiteral("DBGridAtividadeCurricular"));
    DBGridAtividadeCurricular->setMinimumRows(5);
    DBGridAtividadeCurricular->setDataSource(DataSourceAtividadeCurricular);
    DataSourceCarater = new ui::DataSource(&dados.QueryCarater, this);
    DataSourceCarater->setObjectName(QStringLiteral("DataSourceCarater"));
    DBLookupComboBox1 = new ui::DBLookupComboBox(tab2);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setListSource(DataSourceCarater);
    DBLookupComboBox1->setKeyField(QStringLiteral("CodCarater"));
    DBLookupComboBox1->setListField(QStringLiteral("DenominacaoCarater"));
    DBLookupComboBox1->setDataSource(DataSourceAtividadeCurricular);
    DBLookupComboBox1->setDataField(QStringLiteral("CodCarater"));
    // Digits only, at most two: the binding sizes the edit by the field.
    edEtapa->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), edEtapa));
    f2->addRow(u8("Atividade:"),
               comBotao(tab2, edNomeAtividade, [this] { BotaoAtividadeClick(); }));
    f2->addRow(RadioButton1, RadioButton2);
    f2->addRow(QString(), EditOrgao);
    // Two fields on one row, the second after its label: the page keeps
    // ten rows of its list within the window's height.
    const auto lado = [tab2](QWidget* primeiro, const QString& rotulo, QWidget* segundo) {
        auto* w = new QWidget(tab2);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(primeiro, 1);
        h->addWidget(new QLabel(rotulo, w));
        h->addWidget(segundo, 1);
        return w;
    };
    f2->addRow(u8("Periodo Início:"),
               lado(comBotao(tab2, RxDBComboEdit1, [this] { BotaoPeriodoAtividadeClick(true); }),
                    u8("Periodo Fim:"),
                    comBotao(tab2, RxDBComboEdit2, [this] { BotaoPeriodoAtividadeClick(false); })));
    f2->addRow(u8("Carater:"), lado(DBLookupComboBox1, u8("Etapa Aconselhada:"), edEtapa));
    f2->addRow(u8("Linha de Pesquisa:"), comBotao(tab2, EditLinha, [this] { BotaoLinhaClick(); }));
    f2->addRow(Button2, Button1);
    f2->addRow(u8("GRADE"), DBGridAtividadeCurricular);
    PageControl1->addTab(tab2, u8("Atividade Curricular"));

    connect(Button2, &QPushButton::clicked, this, ui::reporting([this] { AbreAtividade(); }));
    connect(Button1, &QPushButton::clicked, this, ui::reporting([this] { VisualizaCurriculo(); }));
    // In browse the radio buttons show where the shown activity comes from.
    connect(edNomeAtividade, &QLineEdit::textChanged, this, [this] {
        db::QueryDataSet& a = m_dados.QueryAtividadeCurricular;
        // textChanged also reports text set by the binding, so moving through the list gets here.
        // During an edit the radio buttons are the user's choice of which activities to search,
        // and following the row would undo it.
        if (a.isActive() && a.state() == db::DataSetState::Browse && !a.isEmpty())
            marcaOrigemAtividade(a.field(QStringLiteral("CodOrgaoAtividade")).asInteger());
    });
    criaPesquisas();
}

TAbaEstruturaCurso::~TAbaEstruturaCurso() = default;

db::QueryDataSet* TAbaEstruturaCurso::DataSetAtivo() const
{
    // Index 1 is the activities. Every other index gives the curricula, including those of the
    // pages that come after these two.
    return m_subAba == 1 ? &m_dados.QueryAtividadeCurricular : &m_dados.QueryCurriculo;
}

void TAbaEstruturaCurso::Ativa()
{
    db::QueryDataSet& curriculos = m_dados.QueryCurriculo;
    db::QueryDataSet& atividades = m_dados.QueryAtividadeCurricular;
    // A pending edit on either dataset keeps both lists as they are, since reading them again
    // would lose it.
    if (EmEdicao(curriculos) || EmEdicao(atividades))
        return;
    reabre(curriculos);
    // reabre does nothing when no course is loaded, so the list can still be closed here and has
    // no last row to go to.
    if (!curriculos.isActive())
        return;
    curriculos.last();
    if (atividades.isActive())
        atividades.last();
}

void TAbaEstruturaCurso::VoltaAoInicio()
{
    m_janela.SelecionaPagina(TabSheet1);
    // With the index already 0, a later MostraSubAba(0) counts as the same tab shown again and
    // does not reload the list.
    m_subAba = 0;
}

bool TAbaEstruturaCurso::emEdicao() const
{
    return EmEdicao(*DataSetAtivo());
}

bool TAbaEstruturaCurso::SaiDaSubAba(QString& recusa)
{
    // The edit looked at is that of the tab being left, so this has to run before MostraSubAba
    // changes m_subAba. The answer is true in both cases: the message informs and does not hold
    // the user on the tab.
    if (emEdicao()) {
        // The pending edit is dropped: the sub-tab changes anyway.
        msg().information(recusa);
        DataSetAtivo()->cancel();
    }
    return true;
}

void TAbaEstruturaCurso::MostraSubAba(int indice)
{
    // Shown again (the window activated, a course loaded), the list stays;
    // the pages after these two keep their own rows and read the curriculum
    // chosen here: it stays current.
    const bool chegou = indice != m_subAba;
    // Set after the comparison and before DataSetAtivo, which reads it. Going from 0 to 1 reads
    // the activities again, and from 1 to 2 nothing is read. Coming back from 2 to 0 reads the
    // curricula again.
    m_subAba = indice;
    if (chegou && indice <= 1)
        reabre(*DataSetAtivo());
}

void TAbaEstruturaCurso::reabre(db::QueryDataSet& q)
{
    if (!m_dados.QueryCursoPG.isActive() || EmEdicao(q))
        return;
    // Changes held in the dataset are dropped before it is closed, so the new reading shows the
    // rows as stored. This is also how a delete that failed gets its row back on screen. The
    // current position is lost, which is why MostraSalvo restores it separately.
    q.cancelUpdates();
    q.close();
    q.open();
}

void TAbaEstruturaCurso::AlteraEstado(EstadoForm estado)
{
    // Insertion and edit count alike as writing. The controls of a sub-tab open only when it is
    // also the current one, so the other tab's fields stay closed during the edit. EditOrgao is in
    // neither list: it keeps the disabled state it was built with.
    const bool escrita = estado != EstadoForm::Navegando;
    // The search stays on in both states.
    frame::BotoesBarra botoes = escrita ? frame::BotoesBarra::emEdicao()
                                        : frame::BotoesBarra::navegando(m_janela.direitos());
    botoes.localizar = frame::Botao::Liga;
    m_janela.Estado_dos_Botoes(botoes);
    for (QWidget* w :
         std::initializer_list<QWidget*>{edNomeCurriculoPG, edAreaConcentracao, edPeriodoInicio,
                                         edPeriodoFim, deDataInicio, deDataFim})
        w->setEnabled(escrita && m_subAba == 0);
    // Both lists are closed while writing, so the user cannot move to another row in the middle of
    // an edit.
    DBGridCurriculo->setEnabled(!escrita);
    for (QWidget* w : std::initializer_list<QWidget*>{edNomeAtividade, EditLinha, RadioButton1,
                                                      RadioButton2, RxDBComboEdit1, RxDBComboEdit2,
                                                      DBLookupComboBox1, edEtapa})
        w->setEnabled(escrita && m_subAba == 1);
    // A picker's button follows its text.
    for (ui::DBEdit* e : {edAreaConcentracao, edPeriodoInicio, edPeriodoFim, edNomeAtividade,
                          RxDBComboEdit1, RxDBComboEdit2, EditLinha})
        if (auto* b = findChild<QToolButton*>(QStringLiteral("Botao") + e->objectName()))
            b->setEnabled(e->isEnabled());
    db::QueryDataSet& a = m_dados.QueryAtividadeCurricular;
    // The button reopens an ended activity, so it needs a row in edit that has an end period.
    // AbreAtividade tests the state and the end period again before it acts.
    Button2->setEnabled(escrita && m_subAba == 1 && a.isActive() && !a.isEmpty() &&
                        !a.field(QStringLiteral("PeriodoLetivoFim")).isNull());
    DBGridAtividadeCurricular->setEnabled(!escrita);
    Button1->setEnabled(!escrita);
    if (estado == EstadoForm::Inclusao && m_subAba == 1)
        RadioButton1->setChecked(true);
}

// --- curricula

bool TAbaEstruturaCurso::consisteCurriculo()
{
    // Stops at the first rule broken, with one message for it. The order matters in places: the
    // start period is known to be filled before it is compared, and the name is corrected only
    // after the period checks have passed.
    db::QueryDataSet& q = m_dados.QueryCurriculo;
    // A result of -1 means the control is filled; anything else has already been reported and ends
    // the check.
    if (frame::VerificaPreenchimento(edNomeCurriculoPG, u8("Nome do Currículo"),
                                     ui::MessageKind::Warning, QMessageBox::Ok) != -1)
        return false;
    const QString inicio = edPeriodoInicio->text().trimmed();
    // An empty end period still shows its separators.
    const QString fim = q.field(QStringLiteral("PeriodoLetivoFim")).isNull()
                            ? QString()
                            : edPeriodoFim->text().trimmed();
    const db::Field dataInicio = q.field(QStringLiteral("DataInicio"));
    const db::Field dataFim = q.field(QStringLiteral("DataFim"));
    if (inicio.isEmpty()) {
        msg().plain(QStringLiteral("Periodo Letivo de Inicio deve ser preenchido"));
        return false;
    }
    // With the test further down, this makes end period and end date go together: both filled or
    // both empty. A curriculum still running has neither.
    if (!dataFim.isNull() && fim.isEmpty()) {
        msg().warning(u8("O campo ''Periodo Fim'' deve ser preenchido"));
        return false;
    }
    if (!fim.isEmpty() && !frame::PeriodoAnteriorOuIgual(inicio, fim)) {
        msg().plain(u8("Periodo Letivo de Inicio deve ser menor do que Periodo Letivo de Fim! "
                       "Verifique."));
        return false;
    }
    if (dataFim.isNull() && !fim.isEmpty()) {
        msg().warning(u8("O campo ''Data Fim'' deve ser preenchido"));
        return false;
    }
    // The year of a period is the first four digits of its code.
    const auto anoPeriodo = [&](const char* c) { return textoDoCampo(q, c).left(4).toInt(); };
    // Only a date in an earlier year is refused. For period 20241 the year is 2024, so a start on
    // 2023-12-10 fails, while 2024-02-01 passes. A later year passes as well.
    if (!dataInicio.isNull() &&
        anoPeriodo("PeriodoLetivoInicio") > dataInicio.asDateTime().date().year()) {
        msg().plain(u8("Data início não é válida para o período selecionado!"));
        return false;
    }
    // The same comparison for the end: with period 20242, an end date in 2023 is refused and one
    // in 2024 or later is accepted.
    if (!fim.isEmpty() && !dataFim.isNull() &&
        dataFim.asDateTime().date().year() < anoPeriodo("PeriodoLetivoFim")) {
        msg().plain(u8("Data fim não é válida para o período selecionado!"));
        return false;
    }
    try {
        // The corrected name goes back into the row, so the row must be in edit by now. A name
        // that cannot be corrected raises an exception whose text is shown to the user. If the
        // date check below then fails, the row keeps the corrected name.
        q.field(QStringLiteral("NomeCurriculo"))
            .setValue(util::AcertaTexto(textoDoCampo(q, "NomeCurriculo"), QLatin1Char('A'),
                                        QLatin1Char('P'), 1, QStringLiteral("NomeCurriculo")));
    } catch (const std::exception& e) {
        msg().plain(QString::fromUtf8(e.what()));
        return false;
    }
    // Equal dates pass: the curriculum may start and end on the same day.
    if (!dataInicio.isNull() && !dataFim.isNull() &&
        dataFim.asDateTime() < dataInicio.asDateTime()) {
        msg().plain(u8("Data de Início não pode ser maior que Data de Fim! Verifique."));
        return false;
    }
    return true;
}

void TAbaEstruturaCurso::salvaCurriculo()
{
    db::QueryDataSet& q = m_dados.QueryCurriculo;
    // Comes before the checks because they read the dataset's fields as well as the controls.
    m_janela.ConfirmaEdicaoCorrente();
    if (!EmEdicao(q) || !consisteCurriculo())
        return;
    q.field(QStringLiteral("CodCurso")).setValue(m_janela.CodCursoAtual());
    // The area goes with the row only when one was chosen.
    const bool comArea = !q.field(QStringLiteral("CodAreaConcentracao")).isNull();
    // This setting lives in the shared data module and outlasts the call, so it is put back to
    // false on both ways out. Otherwise the next save would write with the area even when its row
    // has none.
    m_dados.UsaAreaNoCurriculo(comArea);
    try {
        m_janela.SalvaDataSetAtivo();
    } catch (...) {
        m_dados.UsaAreaNoCurriculo(false);
        // A failed save goes on to the caller, so MostraSalvo is not reached and the list is not
        // read again under the user's row.
        throw;
    }
    m_dados.UsaAreaNoCurriculo(false);
    // Taken while the saved row is still current: MostraSalvo closes and reopens the dataset, and
    // then uses this to find the row again.
    m_salva.emplace(q);
    MostraSalvo();
}

void TAbaEstruturaCurso::excluiCurriculo()
{
    db::QueryDataSet& q = m_dados.QueryCurriculo;
    if (EmEdicao(q) || m_janela.CodCursoAtual() == 0 || q.isEmpty())
        return;
    // Read before deleteRecord, after which the dataset no longer stands on this row. The delete
    // of the activities needs the code.
    const QVariant curriculo = q.field(QStringLiteral("CodCurriculoPG")).value();
    q.deleteRecord();
    try {
        // Both deletes share one transaction, so a curriculum that cannot be removed keeps its
        // activities.
        db::save(m_dados.database(), [&] {
            // The activities first: they hang on the curriculum.
            // Written without the check: details of a compared delete: the
            // curriculum's activities go with it; the curriculum's own
            // delete below compares it as read.
            db::exec(m_dados.database(),
                     QStringLiteral("DELETE FROM ATIVIDADECURRICULARPG WHERE CodCurso = :C AND "
                                    "CodCurriculoPG = :R"),
                     {{QStringLiteral("C"), m_janela.CodCursoAtual()},
                      {QStringLiteral("R"), curriculo}});
            q.applyUpdates();
        });
        // Reached only when the save did not throw. After a failure the delete is still pending in
        // the dataset, and reabre below discards it and shows the row again.
        q.commitUpdates();
    } catch (const std::exception& e) {
        dizFalha(e, u8("Não foi possivel realizar exclusão de Curriculo!"));
    } catch (...) {
        msg().plain(u8("Não foi possivel realizar exclusão de Curriculo!"));
    }
    reabre(q);
    reabre(m_dados.QueryAtividadeCurricular);
}

// --- activities

bool TAbaEstruturaCurso::emAtualizacao()
{
    // Used by the pickers of activity and research line, which tell the user why nothing happens.
    // The period pickers return without a message instead.
    if (EmEdicao(m_dados.QueryAtividadeCurricular))
        return true;
    msg().plain(u8("Você não está em modo de atualização!"));
    return false;
}

void TAbaEstruturaCurso::marcaOrigemAtividade(qlonglong codOrgao)
{
    // The activity belongs to the program when its unit is the course's own unit; any other unit
    // marks the second button.
    const bool doPrograma =
        codOrgao == m_dados.QueryCursoPG.field(QStringLiteral("CodOrgao")).asInteger();
    (doPrograma ? RadioButton1 : RadioButton2)->setChecked(true);
}

void TAbaEstruturaCurso::EscolheAtividade(qlonglong codAtividade, const QString& nome,
                                          qlonglong codOrgao, const QString& nomeOrgao)
{
    if (!emAtualizacao())
        return;
    db::QueryDataSet& a = m_dados.QueryAtividadeCurricular;
    a.field(QStringLiteral("CodAtividadeEnsino")).setValue(codAtividade);
    a.field(QStringLiteral("NomeAtividadeEnsino")).setValue(nome);
    a.field(QStringLiteral("NomeOrgao")).setValue(nomeOrgao);
    a.field(QStringLiteral("CodOrgaoAtividade")).setValue(codOrgao);
    // Called directly because the handler on the activity's name acts in browse only, and the row
    // is in edit here. The buttons then show the real origin of the activity, whichever search it
    // came from.
    marcaOrigemAtividade(codOrgao);
}

void TAbaEstruturaCurso::EscolheLinha(qlonglong codLinha, const QString& nome)
{
    if (!emAtualizacao())
        return;
    db::QueryDataSet& a = m_dados.QueryAtividadeCurricular;
    a.field(QStringLiteral("CodLinha")).setValue(codLinha);
    a.field(QStringLiteral("NomeLinhaPesquisa")).setValue(nome);
}

bool TAbaEstruturaCurso::EscolhePeriodoAtividade(bool inicio, qlonglong codigo,
                                                 const QString& texto)
{
    db::QueryDataSet& a = m_dados.QueryAtividadeCurricular;
    if (!EmEdicao(a))
        return false;
    // The start period is part of what identifies an activity row, together with course,
    // curriculum and activity, so it cannot repeat among the stored ones. An end period may repeat
    // and is not looked up.
    if (inicio) {
        const db::RowSet usados = db::select(
            m_dados.database(),
            QStringLiteral("SELECT PeriodoLetivoInicio FROM ATIVIDADECURRICULARPG WHERE "
                           "CodCurso = :C AND CodAtividadeEnsino = :A AND CodCurriculoPG = :R"),
            {{QStringLiteral("C"), m_janela.CodCursoAtual()},
             {QStringLiteral("A"), a.field(QStringLiteral("CodAtividadeEnsino")).value()},
             {QStringLiteral("R"), a.field(QStringLiteral("CodCurriculoPG")).value()}});
        for (int i = 0; i < usados.size(); ++i)
            if (usados.integer(i, QStringLiteral("PeriodoLetivoInicio")) == codigo) {
                // Returns before either field is written, so the row keeps the period it had.
                msg().plain(u8("Período igual a outro desta atividade nesse currículo!"));
                return false;
            }
    }
    a.field(QLatin1String(inicio ? "PeriodoLetivoInicio" : "PeriodoLetivoFim")).setValue(codigo);
    a.field(QLatin1String(inicio ? "PeriodoInicio" : "PeriodoFim")).setValue(texto);
    return true;
}

void TAbaEstruturaCurso::AbreAtividade()
{
    db::QueryDataSet& a = m_dados.QueryAtividadeCurricular;
    if (!EmEdicao(a) || a.field(QStringLiteral("PeriodoLetivoFim")).isNull())
        return;
    // Counts stored rows of the same activity in this curriculum that start later. With this row
    // starting at 20221 and another at 20231, the count is 1 and the reopening is refused: an
    // activity without an end would run into the later one.
    const QVariant posterior = db::selectValue(
        m_dados.database(),
        QStringLiteral("SELECT COUNT(*) FROM ATIVIDADECURRICULARPG WHERE CodCurso = :C AND "
                       "CodCurriculoPG = :R AND CodAtividadeEnsino = :A AND "
                       "PeriodoLetivoInicio > :I"),
        {{QStringLiteral("C"), m_janela.CodCursoAtual()},
         {QStringLiteral("R"), a.field(QStringLiteral("CodCurriculoPG")).value()},
         {QStringLiteral("A"), a.field(QStringLiteral("CodAtividadeEnsino")).value()},
         {QStringLiteral("I"), a.field(QStringLiteral("PeriodoLetivoInicio")).value()}});
    if (posterior.toLongLong() > 0) {
        msg().plain(u8("Atividade não pode ser aberta pois existe atividade posterior a \r\n"
                       "esta!"));
        return;
    }
    // Changes only the row in edit; it reaches the database with the next save. Code and text are
    // both cleared, since the screen shows one and the checks read the other.
    a.field(QStringLiteral("PeriodoLetivoFim")).clear();
    a.field(QStringLiteral("PeriodoFim")).clear();
}

void TAbaEstruturaCurso::salvaAtividade()
{
    db::QueryDataSet& a = m_dados.QueryAtividadeCurricular;
    if (!EmEdicao(a))
        return;
    m_janela.ConfirmaEdicaoCorrente();
    // The fields are asked for in this order and the first empty one ends the save, leaving the
    // row in edit for the user to complete.
    for (const auto& [controle, titulo] :
         {std::pair<QWidget*, const char*>{edNomeAtividade, "Nome da Atividade"},
          {DBLookupComboBox1, "Carater"},
          {RxDBComboEdit1, "Período Início"}})
        if (frame::VerificaPreenchimento(controle, u8(titulo), ui::MessageKind::Warning,
                                         QMessageBox::Ok) != -1)
            return;
    const QString inicio = textoDoCampo(a, "PeriodoInicio");
    const QString fim = textoDoCampo(a, "PeriodoFim");
    // The code decides whether there is an end at all, because the text of an empty end period can
    // still hold its separators.
    if (!a.field(QStringLiteral("PeriodoLetivoFim")).isNull() && !fim.isEmpty() &&
        !frame::PeriodoAnteriorOuIgual(inicio, fim)) {
        msg().plain(u8("Período de Início não pode ser maior do que Período de Fim!"));
        return;
    }
    // Posting moves the row into the dataset's pending updates, which applyUpdates then writes
    // inside the transaction.
    a.post();
    // Emptied first so that a save that fails does not leave MostraSalvo with the row of an
    // earlier one.
    m_salva.reset();
    try {
        db::save(m_dados.database(), [&] { a.applyUpdates(); });
        a.commitUpdates();
        m_salva.emplace(a);
    } catch (const db::Abort&) {
    } catch (const std::exception& e) {
        dizFalha(e, u8("Não Realizou Salvamento!"));
    } catch (...) {
        msg().plain(u8("Não Realizou Salvamento!"));
    }
    // Reached after success and failure alike. After success commitUpdates has already settled the
    // pending row; after a failure the row is dropped here, so the form returns to browsing with
    // the list as stored. A curriculum's failed save differs: its exception leaves salvaCurriculo
    // before this stage.
    a.cancelUpdates();
    MostraSalvo();
}

void TAbaEstruturaCurso::excluiAtividade()
{
    db::QueryDataSet& a = m_dados.QueryAtividadeCurricular;
    if (EmEdicao(a) || m_janela.CodCursoAtual() == 0 || a.isEmpty())
        return;
    try {
        // The activity as listed: one another desk changed or removed since
        // is refused, and said so.
        const db::RowAsRead lida = a.rowAsRead(
            QStringLiteral("ATIVIDADECURRICULARPG"),
            {QStringLiteral("CodCurso"), QStringLiteral("CodCurriculoPG"),
             QStringLiteral("CodAtividadeEnsino"), QStringLiteral("PeriodoLetivoInicio")});
        db::save(m_dados.database(), [&] {
            // The condition and its parameters come from the same reading of the row and have to
            // be used together. The delete goes straight to the database and does not touch the
            // dataset, so the row leaves the screen when reabre reads the list again.
            db::execOneRow(m_dados.database(),
                           QStringLiteral("DELETE FROM ATIVIDADECURRICULARPG WHERE ") + lida.asRead,
                           lida.params);
        });
    } catch (const std::exception& e) {
        dizFalha(e, u8("Não foi possivel realizar exclusão de Atividade Curricular!"));
    } catch (...) {
        msg().plain(u8("Não foi possivel realizar exclusão de Atividade Curricular!"));
    }
    reabre(a);
}

// --- the toolbar's operations

void TAbaEstruturaCurso::Salva()
{
    if (m_subAba == 1)
        salvaAtividade();
    else
        salvaCurriculo();
}

void TAbaEstruturaCurso::MostraSalvo()
{
    // Browsing first: a list the connection cannot read yet stays closed,
    // and "Novo" reads it.
    m_janela.AlteraEstadoForm(EstadoForm::Navegando);
    // Runs after the change of state, with the row out of edit, because reabre refuses a dataset
    // that is still being edited.
    reabre(*DataSetAtivo());
    // Empty after a failed save of an activity, and then the list stays where the reading left it.
    // It is cleared afterwards so that it serves one save only.
    if (m_salva)
        m_salva->VoltaSemAviso();
    m_salva.reset();
}

void TAbaEstruturaCurso::Exclui()
{
    // Asked before the choice of sub-tab, so the one question covers both kinds of delete.
    if (!msg().question(u8("Confirma Exclusão?")))
        return;
    if (m_subAba == 1)
        excluiAtividade();
    else
        excluiCurriculo();
}

void TAbaEstruturaCurso::EscolheAreaConcentracao(qlonglong codArea, const QString& nome)
{
    db::QueryDataSet& q = m_dados.QueryCurriculo;
    if (!EmEdicao(q))
        return;
    q.field(QStringLiteral("CodAreaConcentracao")).setValue(codArea);
    q.field(QStringLiteral("NomeAreaConcentracao")).setValue(nome);
    // The area's name also becomes the curriculum's name, replacing whatever was typed there. The
    // user can change it afterwards, as the name is a field of its own.
    q.field(QStringLiteral("NomeCurriculo")).setValue(nome);
}

void TAbaEstruturaCurso::EscolhePeriodoCurriculo(bool inicio, qlonglong codigo,
                                                 const QString& texto)
{
    db::QueryDataSet& q = m_dados.QueryCurriculo;
    if (!EmEdicao(q))
        return;
    q.field(QLatin1String(inicio ? "PeriodoLetivoInicio" : "PeriodoLetivoFim")).setValue(codigo);
    q.field(QLatin1String(inicio ? "PeriodoInicio" : "PeriodoFim")).setValue(texto);
}

void TAbaEstruturaCurso::VisualizaCurriculo()
{
    db::QueryDataSet& q = m_dados.QueryCurriculo;
    // Needs a current curriculum, whose codes and period span the window receives. AlteraEstado
    // keeps the button off while writing, so what is passed is a row in browse.
    if (!q.isActive() || q.isEmpty())
        return;
    TFormVisualizaCurriculo janela(
        m_janela.Conexao(), m_janela.CodCursoAtual(),
        q.field(QStringLiteral("CodCurriculoPG")).asInteger(), m_janela.CodProgramaCurso,
        q.field(QStringLiteral("PeriodoLetivoInicio")).asInteger(),
        q.field(QStringLiteral("PeriodoLetivoFim")).asInteger(), &m_janela);
    ui::DialogRunner::instance().run(janela);
}

void TAbaEstruturaCurso::AposAlteracao()
{
    db::QueryDataSet* q = DataSetAtivo();
    if (!EmEdicao(*q))
        return;
    db::Field fim = q->field(QStringLiteral("PeriodoFim"));
    // An end period with no year, order or type leaves only its separators, which trim to "/ -".
    // Clearing the field makes it truly empty, so the checks that look at its text do not take it
    // for a period. Both datasets have this field, so the active one is enough.
    if (fim.asString().trimmed() == QLatin1String("/ -"))
        fim.clear();
}

// --- the pickers

void TAbaEstruturaCurso::criaPesquisas()
{
    using localiza::Campo;
    // The searches are built once and kept. Values that depend on the course or the row are named
    // parameters here, and each button fills them just before it opens its search.
    const QSqlDatabase base = m_dados.database();
    LocalizaAreaConcentracao = localiza::CriaPesquisa(
        base, this, "LocalizaAreaConcentracao", "Selecione a Área de Concentração",
        {QStringLiteral("SELECT A.NomeAreaConcentracao, C.CodAreaConcentracao, "
                        "C.CodPrograma FROM CONCENTRACAOCURSO C JOIN AREACONCENTRACAO A ON "
                        "(A.CodPrograma = C.CodPrograma AND A.CodAreaConcentracao = "
                        "C.CodAreaConcentracao)"),
         QStringLiteral("WHERE C.CodPrograma = :CodPrograma AND C.CodCurso = :CodCurso")},
        {Campo("NomeAreaConcentracao", "Área de Concentração")
             .tipo("VARCHAR(255)")
             .largura(350)
             .visivel()
             .consulta(),
         Campo("CodAreaConcentracao").tipo("INTEGER").largura(10)});
    // Every period of the program's periodicity between the bounds.
    LocalizaPeriodo = localiza::CriaPesquisa(
        base, this, "LocalizaPeriodo", "Selecione o Período",
        SelecaoPeriodos() +
            QStringList{QStringLiteral("JOIN PROGRAMAPG P ON P.CodOrgao = :CodOrgao"),
                        QStringLiteral("JOIN PERIODOLETIVO PLA ON PLA.CodPeriodoLetivo = "
                                       "P.PeriodoLetivoPrograma"),
                        QStringLiteral("WHERE PL.SiglaPeriodo = PLA.SiglaPeriodo AND "
                                       "PL.CodPeriodoLetivo >= :Minimo AND "
                                       "PL.CodPeriodoLetivo <= :Maximo"),
                        QStringLiteral("ORDER BY PL.CodPeriodoLetivo DESC")},
        {Campo("PeriodoLetivo", "Periodo Letivo")
             .tipo("VARCHAR(9)")
             .largura(100)
             .visivel()
             .consulta(),
         Campo("DenominacaoTipoPeriodo", "Periodicidade")
             .tipo("VARCHAR(72)")
             .largura(200)
             .visivel(),
         Campo("CodPeriodoLetivo").tipo("INTEGER").largura(10)});
    // The statement is completed by the choice of the radio buttons.
    LocalizaAtividade = localiza::CriaPesquisa(
        base, this, "LocalizaAtividade", "Selecione a Atividade", {},
        {Campo("SiglaAtividadeEnsino", "Sigla")
             .tipo("VARCHAR(10)")
             .largura(80)
             .visivel()
             .consulta(),
         Campo("NomeAtividadeEnsino", "Nome").tipo("VARCHAR(72)").largura(300).visivel().consulta(),
         Campo("NomeOrgao", "Programa").tipo("VARCHAR(72)").largura(200).visivel(),
         Campo("CodAtividadeEnsino", "Código").tipo("INTEGER").largura(60).visivel(),
         Campo("CodOrgao").tipo("INTEGER").largura(10)},
        false);
    // The lines are reached through the areas of the course's curricula. Two curricula of the same
    // area would list each line twice, which DISTINCT prevents.
    LocalizaLinha = localiza::CriaPesquisa(
        base, this, "LocalizaLinha", "Selecione a Linha de Pesquisa",
        {QStringLiteral("SELECT DISTINCT L.NomeLinhaPesquisa, L.CodLinha FROM CURSOPG CPG "
                        "JOIN CURRICULOPG C ON (C.CodCurso = CPG.CodCurso AND "
                        "C.CodPrograma = CPG.CodPrograma) JOIN LINHAPESQUISA L ON "
                        "(L.CodPrograma = C.CodPrograma AND L.CodAreaConcentracao = "
                        "C.CodAreaConcentracao)"),
         QStringLiteral("WHERE CPG.CodCurso = :CodCurso")},
        {Campo("NomeLinhaPesquisa", "Linha de Pesquisa")
             .tipo("VARCHAR(200)")
             .largura(350)
             .visivel()
             .consulta(),
         Campo("CodLinha").tipo("INTEGER").largura(10)});
}

bool TAbaEstruturaCurso::escolhePeriodo(const QVariant& minimo, const QVariant& maximo,
                                        qlonglong& codigo, QString& texto)
{
    localiza::TLocalizaBDDialog& d = *LocalizaPeriodo;
    d.TxtInicialDePesquisa.clear();
    // A missing bound is replaced by an extreme value, because comparing a code with null in SQL
    // is never true and the list would come out empty. With no minimum and a maximum of 20242, the
    // search runs from 0 to 20242.
    localiza::ParametrosPesquisa(
        d, {{QStringLiteral("CodOrgao"),
             m_dados.QueryCursoPG.field(QStringLiteral("CodOrgao")).value()},
            {QStringLiteral("Minimo"), minimo.isNull() ? QVariant(qlonglong(0)) : minimo},
            {QStringLiteral("Maximo"), maximo.isNull() ? QVariant(qlonglong(999999999)) : maximo}});
    // The two outputs are written only when a period is chosen, and the result tells the caller
    // whether that happened. Period "2024/1" with type "Semestral" gives "2024/1 - Semestral", the
    // same separators that AposAlteracao recognises in an empty period.
    return d.Escolhe([&](db::DataSet& q) {
        codigo = q.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        texto = q.field(QStringLiteral("PeriodoLetivo")).asString().trimmed() +
                QStringLiteral(" - ") +
                q.field(QStringLiteral("DenominacaoTipoPeriodo")).asString();
    });
}

void TAbaEstruturaCurso::BotaoAreaClick()
{
    if (!EmEdicao(m_dados.QueryCurriculo))
        return;
    localiza::TLocalizaBDDialog& d = *LocalizaAreaConcentracao;
    d.TxtInicialDePesquisa.clear();
    localiza::ParametrosPesquisa(d, {{QStringLiteral("CodPrograma"), m_janela.CodProgramaCurso},
                                     {QStringLiteral("CodCurso"), m_janela.CodCursoAtual()}});
    d.Escolhe([&](db::DataSet& q) {
        EscolheAreaConcentracao(q.field(QStringLiteral("CodAreaConcentracao")).asInteger(),
                                q.field(QStringLiteral("NomeAreaConcentracao")).asString());
    });
}

void TAbaEstruturaCurso::BotaoPeriodoCurriculoClick(bool inicio)
{
    db::QueryDataSet& q = m_dados.QueryCurriculo;
    if (!EmEdicao(q))
        return;
    // An edited curriculum cannot end before its activities end.
    QVariant minimo;
    // Applies to the end of a stored curriculum; a new one has no activities yet, and a start has
    // no lower limit. With activities ending at 20222 and 20231 the list begins at 20231. MAX
    // passes over activities without an end, and gives null when none has one, which
    // escolhePeriodo turns into 0.
    if (!inicio && q.state() == db::DataSetState::Edit)
        minimo = db::selectValue(
            m_dados.database(),
            QStringLiteral("SELECT MAX(PeriodoLetivoFim) FROM ATIVIDADECURRICULARPG WHERE "
                           "CodCurso = :C AND CodCurriculoPG = :R"),
            {{QStringLiteral("C"), m_dados.QueryCursoPG.field(QStringLiteral("CodCurso")).value()},
             {QStringLiteral("R"), q.field(QStringLiteral("CodCurriculoPG")).value()}});
    qlonglong codigo = 0;
    QString texto;
    if (escolhePeriodo(minimo, {}, codigo, texto))
        EscolhePeriodoCurriculo(inicio, codigo, texto);
}

void TAbaEstruturaCurso::BotaoAtividadeClick()
{
    if (!emAtualizacao())
        return;
    localiza::TLocalizaBDDialog& d = *LocalizaAtividade;
    const bool doPrograma = RadioButton1->isChecked();
    // The statement is rebuilt at each click because the radio button may have changed since the
    // last one. The program's own activities are limited by unit, the others by a join on the type
    // of unit. The option to load at once is set or removed to match, as the dialog keeps it
    // between uses.
    d.SQL = {QStringLiteral("SELECT AE.NomeAtividadeEnsino, AE.CodAtividadeEnsino, "
                            "AE.SiglaAtividadeEnsino, AE.CodOrgao, O.NomeOrgao"),
             QStringLiteral("FROM ATIVIDADEENSINO AE"),
             QStringLiteral("JOIN ADMINI.ORGAO O ON (O.CodOrgao = AE.CodOrgao)"),
             doPrograma ? QStringLiteral("WHERE AE.CodOrgao = :CodOrgao")
                        : QStringLiteral("JOIN ADMINI.ORGAOQORVA OU ON (OU.CodOrgao = O.CodOrgao "
                                         "AND OU.TipoOrgao = 11)"),
             QStringLiteral("ORDER BY AE.SiglaAtividadeEnsino")};
    // Only the program's own activities are few enough to list at once.
    d.setOpcoes(doPrograma ? d.Opcoes() | localiza::olCarregarAoAbrir
                           : d.Opcoes() & ~localiza::TOpcoesLocaliza(localiza::olCarregarAoAbrir));
    localiza::ParametrosPesquisa(
        d, {{QStringLiteral("CodOrgao"),
             m_dados.QueryCursoPG.field(QStringLiteral("CodOrgao")).value()}});
    // The second search does not leave out the program's own unit, so the unit of the chosen row
    // goes along and EscolheAtividade marks the origin from it.
    d.Escolhe([&](db::DataSet& q) {
        EscolheAtividade(q.field(QStringLiteral("CodAtividadeEnsino")).asInteger(),
                         q.field(QStringLiteral("NomeAtividadeEnsino")).asString(),
                         q.field(QStringLiteral("CodOrgao")).asInteger(),
                         q.field(QStringLiteral("NomeOrgao")).asString());
    });
}

void TAbaEstruturaCurso::BotaoPeriodoAtividadeClick(bool inicio)
{
    if (!EmEdicao(m_dados.QueryAtividadeCurricular))
        return;
    // Inside the curriculum's span.
    db::QueryDataSet& c = m_dados.QueryCurriculo;
    qlonglong codigo = 0;
    QString texto;
    // Start and end get the same bounds, those of the current curriculum; a curriculum without an
    // end sets no upper limit. That the end does not come before the start is checked later, in
    // salvaAtividade. Cancelling the search leaves the row unchanged.
    if (escolhePeriodo(c.field(QStringLiteral("PeriodoLetivoInicio")).value(),
                       c.field(QStringLiteral("PeriodoLetivoFim")).value(), codigo, texto))
        EscolhePeriodoAtividade(inicio, codigo, texto);
}

void TAbaEstruturaCurso::BotaoLinhaClick()
{
    if (!emAtualizacao())
        return;
    localiza::TLocalizaBDDialog& d = *LocalizaLinha;
    // The course is the only limit: lines from every area among its curricula are offered, not
    // just those of the curriculum shown.
    localiza::ParametrosPesquisa(d, {{QStringLiteral("CodCurso"), m_janela.CodCursoAtual()}});
    d.Escolhe([&](db::DataSet& q) {
        EscolheLinha(q.field(QStringLiteral("CodLinha")).asInteger(),
                     q.field(QStringLiteral("NomeLinhaPesquisa")).asString());
    });
}

} // namespace cursos
