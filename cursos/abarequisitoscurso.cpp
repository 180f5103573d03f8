/*
 * Edits a course's title requirements on one tab and, for a requirement of the language type, its
 * languages on a second tab. The datasets belong to the data module passed in, and the tab shown
 * decides through ativo() which of them the period pickers and the value check use. Ativa loads
 * the lists for the window's current course; the pickers run a bounded search and write code and
 * text into the row in edit. Language rows are stored either inside the requirement's own save, by
 * GravaIdiomasComRequisito and then IdiomasGravados once it has committed, or alone by
 * AplicaIdiomas.
 */
#include "cursos/abarequisitoscurso.h"

#include "components/localiza/localizabd.h"
#include "components/localiza/pesquisa.h"
#include "cursos/colunasgrade.h"
#include "cursos/dadoscurso.h"
#include "cursos/emedicao.h"
#include "cursos/formcursopg.h"
#include "cursos/pesquisacurso.h"
#include "cursos/texto.h"
#include "platform/db/clock.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace cursos {

namespace {

// The requirement type whose rows have languages.
constexpr qlonglong kRequisitoIdioma = 2;
// No bound: below and above every period code.
constexpr qlonglong kSemInferior = 0;
constexpr qlonglong kSemSuperior = 999999999;

using ui::msg;

QVariant valor(db::DataSet& ds, const char* campo)
{
    return ds.field(QLatin1String(campo)).value();
}

// The requirement type a course level may not have: the doctorate (1) has
// no type 4, the master's levels (2 and 3) no type 3.
qlonglong tipoExcluido(qlonglong nivel)
{
    if (nivel == 1)
        return 4;
    if (nivel == 2 || nivel == 3)
        return 3;
    // Every other level gets -1, which is bound as Excluido like a real code. The search's <> test
    // then drops no type, as long as no type is stored under -1.
    return -1;
}

} // namespace

// The page keeps references to the data module and the window, so both must outlive it.
TAbaRequisitosCurso::TAbaRequisitosCurso(TDadosCurso& dados, TFormCursoPG& janela, QWidget* parent)
    : QWidget(parent), m_dados(dados), m_janela(janela)
{
    setObjectName(QStringLiteral("AbaRequisitosCurso"));
    criaControles();
    criaPesquisas();
}

TAbaRequisitosCurso::~TAbaRequisitosCurso() = default;

void TAbaRequisitosCurso::criaControles()
{
    // The three sources come before any control, because the helpers below bind each control while
    // building it, and lista takes DataSourceCarater from the member for both of its combos.
    const auto fonte = [this](db::DataSet& d, const char* nome, bool automatica) {
        auto* f = new ui::DataSource(&d, this);
        f->setObjectName(QLatin1String(nome));
        f->setAutoEdit(automatica);
        return f;
    };
    dsReqCurso = fonte(m_dados.QueryRequisitoCurso, "dsReqCurso", true);
    DataSourceReqIdioma = fonte(m_dados.QueryReqIdioma, "DataSourceReqIdioma", false);
    DataSourceCarater = fonte(m_dados.QueryCarater, "DataSourceCarater", false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl2 = new QTabWidget(this);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    PageControl2->setTabPosition(QTabWidget::South);
    layout->addWidget(PageControl2);
    auto* geral = TabSheet4 = new QWidget;
    geral->setObjectName(QStringLiteral("TabSheet4"));
    auto* idiomas = TabSheet5 = new QWidget;
    idiomas->setObjectName(QStringLiteral("TabSheet5"));
    PageControl2->addTab(geral, QStringLiteral("Geral"));
    PageControl2->addTab(idiomas, u8("Proficiências"));

    const auto edit = [this](const char* nome, ui::DataSource* f, const char* campo) {
        auto* e = new ui::DBEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setDataSource(f);
        e->setDataField(QLatin1String(campo));
        return e;
    };
    const auto lista = [this](const char* nome, ui::DataSource* f) {
        auto* l = new ui::DBLookupComboBox(this);
        l->setObjectName(QLatin1String(nome));
        l->setListSource(DataSourceCarater);
        l->setKeyField(QStringLiteral("CodCarater"));
        l->setListField(QStringLiteral("SiglaCarater"));
        l->setDataSource(f);
        l->setDataField(QStringLiteral("CodCarater"));
        return l;
    };
    // A picker: its read-only text and the button that runs its search.
    const auto comBotao = [&](QGridLayout* g, int linha, const char* rotulo, ui::DBEdit* e,
                              void (TAbaRequisitosCurso::*clique)()) {
        e->setReadOnly(true);
        auto* b = new QToolButton(this);
        // The name is derived from the edit's, so EditRequisito gets a button called
        // BotaoEditRequisito. AlteraEstado finds that button by this name; renaming the edit or
        // changing the prefix means changing the lookup too.
        b->setObjectName(QStringLiteral("Botao") + e->objectName());
        b->setText(QStringLiteral("..."));
        // The slot runs long after comBotao has returned, so it copies the member pointer instead
        // of using the helper's capture by reference.
        connect(b, &QToolButton::clicked, this,
                ui::reporting([this, clique] { (this->*clique)(); }));
        auto* l = new QLabel(u8(rotulo), this);
        g->addWidget(l, linha, 0);
        auto* h = new QHBoxLayout;
        h->addWidget(e);
        h->addWidget(b);
        g->addLayout(h, linha, 1);
    };

    auto* g = new QGridLayout(geral);
    EditRequisito = edit("EditRequisito", dsReqCurso, "DenominacaoTipoRequisitoTitulo");
    ComboPInicio = edit("ComboPInicio", dsReqCurso, "PeriodoInicio");
    ComboPFim = edit("ComboPFim", dsReqCurso, "PeriodoFim");
    comBotao(g, 0, "<b>Requisito:</b>", EditRequisito, &TAbaRequisitosCurso::BotaoRequisitoClick);
    comBotao(g, 1, "<b>Periodo Início:</b>", ComboPInicio,
             &TAbaRequisitosCurso::BotaoPeriodoInicioClick);
    comBotao(g, 2, "Periodo Fim:", ComboPFim, &TAbaRequisitosCurso::BotaoPeriodoFimClick);
    ComboCarater = lista("ComboCarater", dsReqCurso);
    g->addWidget(new QLabel(u8("Caráter:"), this), 3, 0);
    g->addWidget(ComboCarater, 3, 1);
    EditValorRequisito = edit("EditValorRequisito", dsReqCurso, "ValorRequisito");
    EditValorRequisito->setMaxLength(3);
    g->addWidget(new QLabel(QStringLiteral("Valor:"), this), 4, 0);
    g->addWidget(EditValorRequisito, 4, 1);
    EditDescricao = edit("EditDescricao", dsReqCurso, "DescricaoRequisito");
    g->addWidget(new QLabel(u8("Descrição:"), this), 5, 0);
    g->addWidget(EditDescricao, 5, 1);
    // Built hidden; atualizaAviso alone decides when it shows, from the result of ValidaCredito.
    Label34 = new QLabel(u8("Valor do Requisito é menor que o exigido pelo nível!"), this);
    Label34->setObjectName(QStringLiteral("Label34"));
    Label34->setStyleSheet(QStringLiteral("color: maroon"));
    Label34->hide();
    g->addWidget(Label34, 6, 1);
    g->addWidget(new QLabel(QStringLiteral("Requisito do Curso:"), this), 7, 0, 1, 2);
    DBGridRequisitoCurso = new ui::DBGrid(this);
    DBGridRequisitoCurso->setObjectName(QStringLiteral("DBGridRequisitoCurso"));
    DBGridRequisitoCurso->setMinimumRows(5);
    DBGridRequisitoCurso->setDataSource(dsReqCurso);
    MantemColunas(DBGridRequisitoCurso, {{"PeriodoInicio", "Periodo Inicio"},
                                         {"DenominacaoTipoRequisitoTitulo", "Requisito"},
                                         {"DataInicio"}});
    g->addWidget(DBGridRequisitoCurso, 8, 0, 1, 2);

    auto* p = new QGridLayout(idiomas);
    DBText5 = new QLabel(this);
    DBText5->setObjectName(QStringLiteral("DBText5"));
    DBText5->setStyleSheet(QStringLiteral("font-weight: bold"));
    p->addWidget(DBText5, 0, 0, 1, 2);
    RxDBComboEdit5 = edit("RxDBComboEdit5", DataSourceReqIdioma, "NomeIdioma");
    RxDBComboEdit3 = edit("RxDBComboEdit3", DataSourceReqIdioma, "PeriodoInicio");
    RxDBComboEdit4 = edit("RxDBComboEdit4", DataSourceReqIdioma, "PeriodoFim");
    comBotao(p, 1, "<b>Idioma:</b>", RxDBComboEdit5, &TAbaRequisitosCurso::BotaoIdiomaClick);
    comBotao(p, 2, "Periodo Início:", RxDBComboEdit3,
             &TAbaRequisitosCurso::BotaoPeriodoInicioClick);
    comBotao(p, 3, "Periodo Fim:", RxDBComboEdit4, &TAbaRequisitosCurso::BotaoPeriodoFimClick);
    DBLookupComboBox3 = lista("DBLookupComboBox3", DataSourceReqIdioma);
    p->addWidget(new QLabel(u8("Caráter:"), this), 4, 0);
    p->addWidget(DBLookupComboBox3, 4, 1);
    DBEdit1 = edit("DBEdit1", DataSourceReqIdioma, "ValorRequisito");
    DBEdit1->setMaxLength(3);
    Label67 = new QLabel(QStringLiteral("Valor:"), this);
    Label67->setObjectName(QStringLiteral("Label67"));
    p->addWidget(Label67, 5, 0);
    p->addWidget(DBEdit1, 5, 1);
    p->addWidget(new QLabel(QStringLiteral("Idiomas:"), this), 6, 0, 1, 2);
    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setMinimumRows(5);
    DBGrid1->setDataSource(DataSourceReqIdioma);
    // The language stands for the requirement; its start date is the requirement's.
    MantemColunas(
        DBGrid1,
        {{"PeriodoInicio", "Periodo Inicio"}, {"NomeIdioma", "Requisito"}, {"DataInicio"}});
    p->addWidget(DBGrid1, 7, 0, 1, 2);

    // Checked when editing of the value ends and not at each keystroke, since ValidaCredito runs
    // two database queries. Values set by code don't fire this signal, so EscolheRequisito calls
    // atualizaAviso itself.
    connect(EditValorRequisito, &QLineEdit::editingFinished, this, [this] { atualizaAviso(); });
    connect(DBGridRequisitoCurso, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) {
                ui::reportErrors(
                    [this, i] { SelecionaRequisito(m_dados.QueryRequisitoCurso, i.row()); });
            });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        ui::reportErrors([this, i] { SelecionaRequisito(m_dados.QueryReqIdioma, i.row()); });
    });
}

void TAbaRequisitosCurso::criaPesquisas()
{
    using localiza::Campo;
    // The dialogs are built once, with the page, and reused for whatever course is current later.
    // Anything that depends on the course or the row therefore stays a named parameter, bound by
    // the picker right before it opens the dialog.
    const QSqlDatabase base = m_dados.database();
    // The type the course's level may not have is bound (Excluido).
    LocalizaRequisito = localiza::CriaPesquisa(
        base, this, "LocalizaRequisito", "Selecione o Requisito",
        {QStringLiteral("SELECT CodRequisitoTitulo, DenominacaoTipoRequisitoTitulo, "
                        "FormaCalculo FROM TIPOREQUISITOTITULO"),
         QStringLiteral("WHERE CodRequisitoTitulo <> :Excluido")},
        {Campo("CodRequisitoTitulo").tipo("INTEGER").largura(60).visivel(),
         Campo("DenominacaoTipoRequisitoTitulo", "Denominação")
             .tipo("VARCHAR(200)")
             .largura(300)
             .visivel()
             .consulta(),
         Campo("FormaCalculo", "Cálculo").tipo("VARCHAR(6)").largura(80).visivel()});
    // The program's periods of its periodicity, from its first one, strictly
    // between the bounds; the program is bound by its unit or its code.
    LocalizaPeriodo = localiza::CriaPesquisa(
        base, this, "LocalizaPeriodo", "Selecione o Período",
        SelecaoPeriodos() +
            QStringList{
                QStringLiteral("JOIN PERIODOLETIVO PL1 ON (PL1.CodPeriodoLetivo <= "
                               "PL.CodPeriodoLetivo AND PL1.SiglaPeriodo = PL.SiglaPeriodo)"),
                QStringLiteral("JOIN PROGRAMAPG PPG ON ((PPG.CodOrgao = :Orgao OR "
                               "PPG.CodPrograma = :Programa) AND "
                               "PPG.PeriodoLetivoPrograma = PL1.CodPeriodoLetivo)"),
                QStringLiteral("WHERE PL.CodPeriodoLetivo >= :Minimo AND "
                               "PL.CodPeriodoLetivo > :Inferior AND "
                               "PL.CodPeriodoLetivo < :Superior"),
                QStringLiteral("ORDER BY PL.CodPeriodoLetivo DESC")},
        {Campo("PeriodoLetivo", "Período").tipo("VARCHAR(9)").largura(90).visivel().consulta(),
         Campo("DenominacaoTipoPeriodo", "Tipo").tipo("VARCHAR(72)").largura(200).visivel(),
         Campo("CodPeriodoLetivo").tipo("INTEGER").largura(10)});
    // This statement has no parameters, so BotaoIdiomaClick opens it without binding anything.
    LocalizaIdioma = localiza::CriaPesquisa(
        base, this, "LocalizaIdioma", "Selecione o Idioma",
        {QStringLiteral("SELECT CodIdioma, NomeIdioma FROM IDIOMA")},
        {Campo("NomeIdioma", "Idioma").tipo("VARCHAR(15)").largura(200).visivel().consulta(),
         Campo("CodIdioma").tipo("INTEGER").largura(10)});
}

// --- state

bool TAbaRequisitosCurso::proficiencias() const
{
    // Index 1 is the languages tab because criaControles adds it second. MostraSubAba relies on
    // the same order, with 0 for the general tab.
    return PageControl2->currentIndex() == 1;
}

// The choice follows the visible tab and not the dataset that is in edit. Methods that write
// through it check EmEdicao on the result first, and those that belong to one list whatever the
// tab name their dataset directly.
db::QueryDataSet& TAbaRequisitosCurso::ativo() const
{
    return proficiencias() ? m_dados.QueryReqIdioma : m_dados.QueryRequisitoCurso;
}

// Called to bring the page up to the window's current course. It may run repeatedly for the same
// course: the two level and course queries are reopened each time, while the lists are refilled
// only when the course has changed.
void TAbaRequisitosCurso::Ativa()
{
    TDadosCurso& d = m_dados;
    // With an area of knowledge or a requirement row in edit, nothing is reopened, so the row
    // being typed stays as it is; only the warning is refreshed.
    if (EmEdicao(d.QueryAreaConhecimento) || EmEdicao(d.QueryRequisito)) {
        atualizaAviso();
        return;
    }
    const qlonglong curso = m_janela.CodCursoAtual();
    // Closed before the parameter is set and opened after it, so the rows read belong to the new
    // course and not to the one bound before.
    d.QueryRequisito.close();
    d.QueryRequisito.setParam(QStringLiteral("CodigoCurso"), curso);
    d.QueryRequisito.open();
    d.QueryRequisitoNivel.close();
    d.QueryRequisitoNivel.setParam(QStringLiteral("CodigoNivelCursoPG"),
                                   m_janela.CodNivelCursoAtual());
    d.QueryRequisitoNivel.setParam(QStringLiteral("Agora"), db::Clock::nowOn(d.database()));
    d.QueryRequisitoNivel.open();
    const bool cursoEmInclusao = d.QueryCursoPG.state() == db::DataSetState::Insert;
    // Refilled only with nothing of the requirements pending: the fill
    // reopens the requirement list.
    if (curso != m_janela.CodCursoGrades && !cursoEmInclusao &&
        !d.QueryRequisitoCurso.updatesPending() && !EmEdicao(d.QueryRequisitoCurso)) {
        // The lists hold one course's rows: the previous course's go.
        d.MemoryDataRequisitoCurso.emptyDataSet();
        d.MemoryDataRequisitoNivel.emptyDataSet();
        d.PreencheGrids();
        d.QueryRequisitoCurso.first();
        // Records the course the lists now hold, so the next call for it skips the fill. It is set
        // last: should the fill throw, the old code remains and the following call tries again.
        m_janela.CodCursoGrades = curso;
    }
    // While the new course is still being inserted its lists are kept empty and the recorded
    // course is 0. Once it is saved, say as 57, the test above sees 57 differ from 0 and fills the
    // lists. The flag is dropped on the first call that finds the insert over.
    if (m_janela.CursoNovo) {
        if (cursoEmInclusao) {
            m_janela.CodCursoGrades = 0;
            d.MemoryDataRequisitoCurso.emptyDataSet();
            d.MemoryDataRequisitoNivel.emptyDataSet();
        } else {
            m_janela.CursoNovo = false;
        }
    }
    atualizaAviso();
}

void TAbaRequisitosCurso::AlteraEstado(EstadoForm estado)
{
    if (estado == EstadoForm::Navegando) {
        m_janela.Estado_dos_Botoes(
            frame::BotoesBarra::navegando(m_janela.direitos(), frame::Botao::Liga));
        // The window's active dataset is set from the shown tab only in browse. During an insert
        // or edit this method leaves it alone, and GravaIdiomasComRequisito later compares against
        // it to tell which list is being saved.
        m_janela.SetDataSetAtivo(&ativo());
    } else {
        m_janela.Estado_dos_Botoes(frame::BotoesBarra::emEdicao());
    }
    // The grid is disabled outside browse, so the user can't move to another requirement in it
    // while one is being edited.
    DBGridRequisitoCurso->setEnabled(estado == EstadoForm::Navegando);
    // The type of a saved requirement does not change.
    EditRequisito->setEnabled(estado == EstadoForm::Inclusao);
    findChild<QToolButton*>(QStringLiteral("BotaoEditRequisito"))
        ->setEnabled(estado == EstadoForm::Inclusao);
    for (QWidget* w : std::initializer_list<QWidget*>{EditValorRequisito, ComboCarater,
                                                      ComboPInicio, ComboPFim, EditDescricao})
        w->setEnabled(estado != EstadoForm::Navegando);
}

// The index is set by hand along with the page, so that a later MostraSubAba(0) sees no change and
// doesn't reread the list.
void TAbaRequisitosCurso::VoltaAoInicio()
{
    m_janela.SelecionaPagina(TabSheet4);
    m_subAba = 0;
}

void TAbaRequisitosCurso::MostraSubAba(int indice)
{
    // Shown again (the window activated, a save), the lists stay.
    if (indice == m_subAba)
        return;
    // Recorded before the tab is filled, so a further call with the same index made during the
    // fill returns at once.
    m_subAba = indice;
    if (indice == 0)
        mostraGeral();
    else
        mostraProficiencias();
}

// Tells whether the languages tab may be shown for the current requirement. The two refusals
// differ in recusa: with a row in edit the caller's text is left as it came, while for a row that
// isn't of the language type, or when there is no row, it is cleared.
bool TAbaRequisitosCurso::PodeSairDeGeral(QString& recusa) const
{
    if (EmEdicao(m_dados.QueryRequisitoCurso))
        return false;
    db::QueryDataSet& requisito = m_dados.QueryRequisitoCurso;
    // The order of the tests matters: the field is read only once the dataset is known to be open
    // and to have a current row.
    const bool temIdiomas =
        requisito.isActive() && !requisito.isEmpty() &&
        requisito.field(QStringLiteral("CodRequisitoTitulo")).asInteger() == kRequisitoIdioma;
    if (!temIdiomas)
        recusa.clear();
    return temIdiomas;
}

void TAbaRequisitosCurso::mostraGeral()
{
    db::QueryDataSet& q = m_dados.QueryRequisitoCurso;
    // Pending requirement rows would be lost by a reopen.
    if (q.isActive() && !q.updatesPending()) {
        // The row's key has to be taken before the close, as the reopened list starts without the
        // old position. Standing on sequence 3 of type 2, the page looks for that pair again after
        // the open and moves to the last row if it is gone. An empty list has no key to take, so
        // nothing is looked up.
        const bool vazia = q.isEmpty();
        const QVariant sequencia = vazia ? QVariant() : valor(q, "Sequencia");
        const QVariant tipo = vazia ? QVariant() : valor(q, "CodRequisitoTitulo");
        q.close();
        q.open();
        if (!vazia && !q.locate(QStringLiteral("Sequencia;CodRequisitoTitulo"), {sequencia, tipo}))
            q.last();
    }
    atualizaAviso();
}

// Loads the languages of one requirement, whose key is the course, the type and the sequence. The
// list is closed and reopened, so callers pass the key as values already read, and language
// changes to be kept must have been stored before.
void TAbaRequisitosCurso::abreIdiomas(const QVariant& tipo, const QVariant& sequencia)
{
    db::QueryDataSet& q = m_dados.QueryReqIdioma;
    q.close();
    q.setParam(QStringLiteral("CodigoCurso"), m_janela.CodCursoAtual());
    q.setParam(QStringLiteral("CodReqTit"), tipo);
    q.setParam(QStringLiteral("Seq"), sequencia);
    q.open();
}

// Needs a current requirement row, the condition PodeSairDeGeral tests: the heading and the key of
// the languages are both read from it.
void TAbaRequisitosCurso::mostraProficiencias()
{
    db::QueryDataSet& r = m_dados.QueryRequisitoCurso;
    DBText5->setText(r.field(QStringLiteral("DenominacaoTipoRequisitoTitulo")).asString());
    abreIdiomas(valor(r, "CodRequisitoTitulo"), valor(r, "Sequencia"));
    atualizaAviso();
}

// True means the value falls short: the type's open requirements together add up to less than the
// course's level asks. Without a current row in either list there is nothing to compare and the
// answer is false.
bool TAbaRequisitosCurso::ValidaCredito() const
{
    db::QueryDataSet& q = ativo();
    db::QueryDataSet& r = m_dados.QueryRequisitoCurso;
    if (!q.isActive() || q.isEmpty() || !r.isActive() || r.isEmpty())
        return false;
    const QSqlDatabase base = m_dados.database();
    const QVariant curso = m_janela.CodCursoAtual();
    const QVariant tipo = valor(r, "CodRequisitoTitulo");
    const db::RowSet nivel = db::select(
        base,
        QStringLiteral("SELECT R.ValorRequisito FROM REQUISITONIVELCURSOPG R WHERE "
                       "R.CodNivelCursoPG = (SELECT C.CodNivelCursoPG FROM CURSOPG C WHERE "
                       "C.CodCurso = :Curso) AND R.CodRequisitoTitulo = :Tipo AND "
                       "R.PeriodoLetivoFim IS NULL"),
        {{QStringLiteral("Curso"), curso}, {QStringLiteral("Tipo"), tipo}});
    // When the level has no open requirement of this type the demand is 0, so a total of zero or
    // more never counts as short.
    const qlonglong exigido = nivel.isEmpty() ? 0 : nivel.value(0, 0).toLongLong();
    // The other open requirements of the type (on "Proficiências", the
    // languages of the type's other requirements).
    const bool inclusao = q.state() == db::DataSetState::Insert;
    QString sql = QStringLiteral("SELECT SUM(ValorRequisito) FROM %1 WHERE CodCurso = :Curso AND "
                                 "CodRequisitoTitulo = :Tipo AND PeriodoLetivoFim IS NULL")
                      .arg(proficiencias() ? QStringLiteral("REQUISITOCURSOIDIOMA")
                                           : QStringLiteral("REQUISITOCURSO"));
    db::Params parametros{{QStringLiteral("Curso"), curso}, {QStringLiteral("Tipo"), tipo}};
    // The current row enters the sum through its field below, with the value as typed. A row being
    // inserted isn't stored under its sequence yet, so nothing has to be left out; a stored one is
    // excluded, or its old value would count beside the new one.
    if (!inclusao) {
        sql += QStringLiteral(" AND Sequencia <> :Sequencia");
        parametros.insert(QStringLiteral("Sequencia"), valor(r, "Sequencia"));
    }
    // SUM over no rows is null, which converts to 0. With 30 demanded and 12 in other
    // requirements, a typed 15 makes 27 and returns true, while 18 makes exactly 30 and returns
    // false.
    const qlonglong outros = db::selectValue(base, sql, parametros).toLongLong();
    return outros + q.field(QStringLiteral("ValorRequisito")).asInteger() < exigido;
}

void TAbaRequisitosCurso::atualizaAviso()
{
    bool menor = false;
    // An error in the queries is reported here and goes no further; menor keeps its initial false,
    // so a failed check is treated like a sufficient value.
    ui::reportErrors([&] { menor = ValidaCredito(); });
    if (proficiencias()) {
        DBEdit1->setVisible(menor);
        Label67->setVisible(menor);
    } else {
        Label34->setVisible(menor);
    }
}

// --- pickers

void TAbaRequisitosCurso::BotaoRequisitoClick()
{
    // The same rule as in AlteraEstado: the type can be picked only for a requirement being
    // inserted.
    if (m_dados.QueryRequisitoCurso.state() != db::DataSetState::Insert)
        return;
    localiza::TLocalizaBDDialog& d = *LocalizaRequisito;
    d.TxtInicialDePesquisa.clear();
    // Worked out at each click, since the dialog is shared by all courses and the previous one may
    // have had another level.
    const qlonglong excluido = tipoExcluido(m_janela.CodNivelCursoAtual());
    localiza::ParametrosPesquisa(d, {{QStringLiteral("Excluido"), excluido}});
    d.Escolhe([&](db::DataSet& q) {
        EscolheRequisito(q.field(QStringLiteral("CodRequisitoTitulo")).asInteger(),
                         q.field(QStringLiteral("DenominacaoTipoRequisitoTitulo")).asString());
    });
}

// Takes the type picked, and for a new row also the level's values as a starting point. It does
// nothing unless a requirement is in insert or edit.
void TAbaRequisitosCurso::EscolheRequisito(qlonglong codigo, const QString& nome)
{
    db::QueryDataSet& q = m_dados.QueryRequisitoCurso;
    if (!EmEdicao(q))
        return;
    // Code and name are separate fields and are set together: the code is the type's key in the
    // queries, and the name is what the edit and the grid show.
    q.field(QStringLiteral("CodRequisitoTitulo")).setValue(codigo);
    q.field(QStringLiteral("DenominacaoTipoRequisitoTitulo")).setValue(nome);
    if (q.state() != db::DataSetState::Insert)
        return;
    // A new requirement starts as the level's latest one of its type.
    const db::RowSet nivel = db::select(
        m_dados.database(),
        QStringLiteral(
            "SELECT R.DataInicio, R.DataFim, R.ValorRequisito, R.DescricaoRequisito, "
            "R.PeriodoLetivoInicio, R.PeriodoLetivoFim, "
            "CAST(PLI.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(PLI.OrdemPeriodo AS "
            "VARCHAR(1)) || ' - ' || TPI.DenominacaoTipoPeriodo AS PeriodoInicio, "
            "CAST(PLF.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(PLF.OrdemPeriodo AS "
            "VARCHAR(1)) || ' - ' || TPF.DenominacaoTipoPeriodo AS PeriodoFim "
            "FROM REQUISITONIVELCURSOPG R "
            "LEFT JOIN PERIODOLETIVO PLI ON PLI.CodPeriodoLetivo = R.PeriodoLetivoInicio "
            "LEFT JOIN TIPOPERIODO TPI ON TPI.CodTipoPeriodo = PLI.CodTipoPeriodo "
            "LEFT JOIN PERIODOLETIVO PLF ON PLF.CodPeriodoLetivo = R.PeriodoLetivoFim "
            "LEFT JOIN TIPOPERIODO TPF ON TPF.CodTipoPeriodo = PLF.CodTipoPeriodo "
            "WHERE R.CodNivelCursoPG = :Nivel AND R.CodRequisitoTitulo = :Tipo "
            "ORDER BY R.DataInicio"),
        {{QStringLiteral("Nivel"), m_janela.CodNivelCursoAtual()},
         {QStringLiteral("Tipo"), codigo}});
    // The rows come by ascending start date, so the latest is the last: index 2 of three. With no
    // rows the index is -1 and every field is set to null, which also clears what an earlier pick
    // of another type had filled in.
    const int ultima = nivel.size() - 1;
    // The fields are copied by name, so the query's columns and aliases, PeriodoInicio and
    // PeriodoFim included, must match the dataset's field names.
    for (const char* c : {"DataInicio", "DataFim", "ValorRequisito", "DescricaoRequisito",
                          "PeriodoLetivoInicio", "PeriodoLetivoFim", "PeriodoInicio", "PeriodoFim"})
        q.field(QLatin1String(c))
            .setValue(ultima < 0 ? QVariant() : nivel.value(ultima, QLatin1String(c)));
    atualizaAviso();
}

// Opens the period search for the start or the end of the active row. The limits may hold Minimo,
// Inferior and Superior; Minimo is inclusive, the other two exclusive. Returns whether the user
// chose a period.
bool TAbaRequisitosCurso::escolhePeriodo(bool inicio, const QVariantMap& limites)
{
    localiza::TLocalizaBDDialog& d = *LocalizaPeriodo;
    d.TxtInicialDePesquisa.clear();
    db::QueryDataSet& curso = m_dados.QueryCursoPG;
    const bool temCurso = curso.isActive() && !curso.isEmpty();
    // Every parameter gets a value that doesn't restrict, except the two program keys, which start
    // at -1. The search joins them with OR, so the one left at -1 matches nothing and only the key
    // inserted below finds the program; without a course neither does, and no period is offered.
    QVariantMap p{{QStringLiteral("Orgao"), qlonglong(-1)},
                  {QStringLiteral("Programa"), qlonglong(-1)},
                  {QStringLiteral("Minimo"), kSemInferior},
                  {QStringLiteral("Inferior"), kSemInferior},
                  {QStringLiteral("Superior"), kSemSuperior}};
    // The start is offered from the program of the course's unit, the end
    // from the course's program.
    if (temCurso)
        p.insert(inicio ? QStringLiteral("Orgao") : QStringLiteral("Programa"),
                 valor(curso, inicio ? "CodOrgao" : "CodPrograma"));
    // A null limit means that no bound was found and leaves the default in place. Binding the null
    // would make the comparison unknown in SQL and empty the list.
    for (auto it = limites.cbegin(); it != limites.cend(); ++it)
        if (!it.value().isNull())
            p.insert(it.key(), it.value());
    localiza::ParametrosPesquisa(d, p);
    bool escolheu = false;
    d.Escolhe([&](db::DataSet& q) {
        // The text has the same shape, period and type joined by a dash, that EscolheRequisito's
        // query builds, so rows filled either way look alike.
        const QString texto = q.field(QStringLiteral("PeriodoLetivo")).asString().trimmed() +
                              QStringLiteral(" - ") +
                              q.field(QStringLiteral("DenominacaoTipoPeriodo")).asString();
        const qlonglong codigo = q.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        if (inicio)
            EscolhePeriodoInicio(codigo, texto);
        else
            EscolhePeriodoFim(codigo, texto);
        // Says only that a period was picked; EscolhePeriodoInicio and EscolhePeriodoFim still
        // ignore it when the active row isn't in edit.
        escolheu = true;
    });
    return escolheu;
}

// Works out between which periods the start may lie and then opens the search. On the general tab
// the bounds come from the type's other requirements of the course, on the languages tab from the
// requirement the language belongs to.
void TAbaRequisitosCurso::BotaoPeriodoInicioClick()
{
    const QSqlDatabase base = m_dados.database();
    db::QueryDataSet& r = m_dados.QueryRequisitoCurso;
    const QVariant curso = m_janela.CodCursoAtual();
    QVariantMap limites;
    if (!proficiencias()) {
        if (EditRequisito->text().trimmed().isEmpty()) {
            msg().plain(u8("Escolha um Requisito antes!"));
            return;
        }
        const QVariant tipo = valor(r, "CodRequisitoTitulo");
        const QVariant inicio = valor(r, "PeriodoLetivoInicio");
        // A row without a start of its own can't be placed among the others, so all stored
        // requirements of the type count as earlier. A row with a start is compared only with
        // those starting before it, which also keeps it from bounding itself.
        const bool novo = r.state() == db::DataSetState::Insert || inicio.isNull();
        // Earlier requirements count by their end or, while still open, by their start. With one
        // from 10 to 14 and an open one from 20, the maximum is 20 and the search offers 21
        // onwards.
        const db::Params chave{{QStringLiteral("Curso"), curso},
                               {QStringLiteral("Tipo"), tipo},
                               {QStringLiteral("Inicio"), inicio}};
        // After the end (or start) of the type's earlier requirements.
        QVariant inferior = db::selectValue(
            base,
            QStringLiteral("SELECT MAX(COALESCE(PeriodoLetivoFim, PeriodoLetivoInicio)) FROM "
                           "REQUISITOCURSO WHERE CodCurso = :Curso AND CodRequisitoTitulo = "
                           ":Tipo") +
                (novo ? QString() : QStringLiteral(" AND PeriodoLetivoInicio < :Inicio")),
            chave);
        // The level's open requirement can only lower this bound, never raise it: with 20 found
        // above and a level start of 15, the bound becomes 15 and 16 is offered. Without earlier
        // requirements the level isn't consulted at all.
        if (!inferior.isNull()) {
            const db::RowSet nivel = db::select(
                base,
                QStringLiteral("SELECT PeriodoLetivoInicio FROM REQUISITONIVELCURSOPG WHERE "
                               "CodNivelCursoPG = (SELECT CodNivelCursoPG FROM CURSOPG WHERE "
                               "CodCurso = :Curso) AND CodRequisitoTitulo = :Tipo AND "
                               "PeriodoLetivoFim IS NULL"),
                chave);
            if (!nivel.isEmpty() && !nivel.value(0, 0).isNull() &&
                nivel.value(0, 0).toLongLong() < inferior.toLongLong())
                inferior = nivel.value(0, 0);
        }
        // May still be null here, when the type has no earlier requirement; escolhePeriodo then
        // keeps its own lower default.
        limites.insert(QStringLiteral("Inferior"), inferior);
        // Before the start of the type's later requirement.
        if (r.state() != db::DataSetState::Insert)
            limites.insert(
                QStringLiteral("Superior"),
                db::selectValue(base,
                                QStringLiteral("SELECT MIN(PeriodoLetivoInicio) FROM "
                                               "REQUISITOCURSO WHERE CodCurso = :Curso AND "
                                               "CodRequisitoTitulo = :Tipo") +
                                    (inicio.isNull()
                                         ? QString()
                                         : QStringLiteral(" AND PeriodoLetivoInicio > :Inicio")),
                                chave));
    } else {
        db::QueryDataSet& q = m_dados.QueryReqIdioma;
        // A language row just inserted exists but has no code yet, so testing for an empty list
        // alone wouldn't be enough.
        if (!q.isActive() || q.isEmpty() || q.field(QStringLiteral("CodIdioma")).isNull()) {
            msg().plain(u8("Escolha um Idioma antes!"));
            return;
        }
        const db::RowSet idiomas = db::select(
            base,
            QStringLiteral("SELECT PeriodoLetivoInicio FROM REQUISITOCURSOIDIOMA WHERE CodCurso "
                           "= :Curso AND CodRequisitoTitulo = :Tipo AND Sequencia = :Sequencia"),
            {{QStringLiteral("Curso"), curso},
             {QStringLiteral("Tipo"), valor(r, "CodRequisitoTitulo")},
             {QStringLiteral("Sequencia"), valor(r, "Sequencia")}});
        if (!idiomas.isEmpty())
            limites.insert(QStringLiteral("Inferior"), idiomas.value(0, 0));
        // Not before its requirement.
        limites.insert(QStringLiteral("Minimo"), valor(r, "PeriodoLetivoInicio"));
    }
    escolhePeriodo(true, limites);
}

// The end can be chosen only after the start, which is its lower bound. The choice itself is
// written by EscolhePeriodoFim through escolhePeriodo.
void TAbaRequisitosCurso::BotaoPeriodoFimClick()
{
    db::QueryDataSet& q = ativo();
    const QVariant inicio =
        q.isActive() && !q.isEmpty() ? valor(q, "PeriodoLetivoInicio") : QVariant();
    if (inicio.isNull()) {
        msg().plain(u8("Entre com o Periodo de Inicio antes!"));
        return;
    }
    // The start's code and its text are separate fields, so the text shown is checked as well as
    // the code.
    const ui::DBEdit* textoInicio = proficiencias() ? RxDBComboEdit3 : ComboPInicio;
    if (textoInicio->text().trimmed().isEmpty()) {
        msg().plain(u8("Escolha um Periodo de Inicio antes!"));
        return;
    }
    // The bound is exclusive, so the end is always later than the start: with a start of 20 the
    // first period offered is 21.
    QVariantMap limites{{QStringLiteral("Inferior"), inicio}};
    // On the general tab the end must also come before the next requirement of the type. If that
    // one starts at 24, the periods between 20 and 24 are offered; if there is none, the null
    // leaves the end unbounded. Languages get no such limit.
    if (!proficiencias())
        limites.insert(
            QStringLiteral("Superior"),
            db::selectValue(m_dados.database(),
                            QStringLiteral("SELECT MIN(PeriodoLetivoInicio) FROM REQUISITOCURSO "
                                           "WHERE CodCurso = :Curso AND CodRequisitoTitulo = "
                                           ":Tipo AND PeriodoLetivoInicio > :Inicio"),
                            {{QStringLiteral("Curso"), m_janela.CodCursoAtual()},
                             {QStringLiteral("Tipo"), valor(q, "CodRequisitoTitulo")},
                             {QStringLiteral("Inicio"), inicio}}));
    escolhePeriodo(false, limites);
}

// Writes to the list of the visible tab, and both fields together: the code is what the bounds are
// computed from, the text is what the edit and grid show. Without a row in edit the choice is
// dropped.
void TAbaRequisitosCurso::EscolhePeriodoInicio(qlonglong codigo, const QString& texto)
{
    db::QueryDataSet& q = ativo();
    if (!EmEdicao(q))
        return;
    q.field(QStringLiteral("PeriodoLetivoInicio")).setValue(codigo);
    q.field(QStringLiteral("PeriodoInicio")).setValue(texto);
}

void TAbaRequisitosCurso::EscolhePeriodoFim(qlonglong codigo, const QString& texto)
{
    db::QueryDataSet& q = ativo();
    if (!EmEdicao(q))
        return;
    q.field(QStringLiteral("PeriodoLetivoFim")).setValue(codigo);
    q.field(QStringLiteral("PeriodoFim")).setValue(texto);
}

void TAbaRequisitosCurso::BotaoIdiomaClick()
{
    localiza::TLocalizaBDDialog& d = *LocalizaIdioma;
    d.TxtInicialDePesquisa.clear();
    d.Escolhe([&](db::DataSet& q) {
        EscolheIdioma(q.field(QStringLiteral("CodIdioma")).asInteger(),
                      q.field(QStringLiteral("NomeIdioma")).asString());
    });
}

// Names the language list directly, not through ativo(), because only its rows have a language. As
// with the periods, code and name go in together, and only into a row in edit.
void TAbaRequisitosCurso::EscolheIdioma(qlonglong codigo, const QString& nome)
{
    db::QueryDataSet& q = m_dados.QueryReqIdioma;
    if (!EmEdicao(q))
        return;
    q.field(QStringLiteral("CodIdioma")).setValue(codigo);
    q.field(QStringLiteral("NomeIdioma")).setValue(nome);
}

// Handles a double click on either grid: makes the row current, loads its languages and asks the
// window for the edit state.
void TAbaRequisitosCurso::SelecionaRequisito(db::DataSet& lista, int linha)
{
    if (EmEdicao(m_dados.QueryRequisito) || linha < 0 || linha >= lista.recordCount())
        return;
    // The view counts rows from 0 and the dataset from 1, so the first row is record 1. The check
    // above has already turned away the -1 of an invalid index and rows past the end.
    lista.setRecNo(linha + 1);
    // Both values are copied out first, because lista may be the language list itself, which
    // abreIdiomas closes and reopens.
    const QVariant tipo = valor(lista, "CodRequisitoTitulo");
    const QVariant sequencia = valor(lista, "Sequencia");
    abreIdiomas(tipo, sequencia);
    m_janela.AlteraEstadoForm(EstadoForm::Edicao);
}

// Meant to run inside the transaction that saves the requirement, so that both are stored or
// neither is. When the language list is the window's active dataset it is left out here, being
// itself what is saved.
void TAbaRequisitosCurso::GravaIdiomasComRequisito()
{
    db::QueryDataSet& q = m_dados.QueryReqIdioma;
    // Cleared first, so that a mark left by an earlier save that never reached IdiomasGravados
    // doesn't carry over to this one.
    m_idiomasNaTransacao = false;
    if (m_janela.DataSetAtivo() == &q || !q.updatesPending())
        return;
    // A failure rolls the requirement back with them, and they stay pending.
    q.applyUpdates();
    // Reached only if the updates were applied without an error. The rows aren't marked as stored
    // yet, because the transaction around them can still fail; IdiomasGravados does that after the
    // commit.
    m_idiomasNaTransacao = true;
}

// To be called once the requirement's transaction has committed. The mark is read and cleared in
// one step, so a second call, or a save that had no languages to write, does nothing.
void TAbaRequisitosCurso::IdiomasGravados()
{
    if (std::exchange(m_idiomasNaTransacao, false))
        idiomasGuardados();
}

// Stores pending languages on their own, in a transaction opened here, for when no requirement is
// being saved along with them.
void TAbaRequisitosCurso::AplicaIdiomas()
{
    db::QueryDataSet& q = m_dados.QueryReqIdioma;
    if (!q.updatesPending())
        return;
    // Not applied on a failure: the language rows stay pending.
    db::save(q.database(), [&] { q.applyUpdates(); });
    // Runs only after the save has returned normally, since an error thrown by it leaves the
    // method before this point.
    idiomasGuardados();
    // Saved from their own list, no row of the window in edit: the save
    // before stored nothing and left the window as it was.
    m_janela.AlteraEstadoForm(EstadoForm::Navegando);
}

// The shared end of both ways of saving languages; it must come after the commit. The pending
// changes are settled first, because the reopen that follows replaces the rows with those stored
// for the current requirement.
void TAbaRequisitosCurso::idiomasGuardados()
{
    m_dados.QueryReqIdioma.commitUpdates();
    db::DataSet& r = m_dados.QueryRequisitoCurso;
    abreIdiomas(valor(r, "CodRequisitoTitulo"), valor(r, "Sequencia"));
}

} // namespace cursos
