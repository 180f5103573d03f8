/*
 * Lets a user enrol a student by moving classes between a list of open offerings and a list of
 * chosen ones, then writes the difference to the database. Loading fills two in-memory lists, and
 * each grid shows a copy whose hidden index column leads back to the list. Moves and sorts change
 * the lists first and then refill the grids, so nothing reaches the database until the save. The
 * save compares the chosen list with the keys and rows kept from the last read, removes what left
 * it, adds what is new, and may then issue a receipt. Person, period and organ must be set before
 * the lists are loaded.
 */
#include "ensino/frameselecaoatividades.h"

#include "ensino/formdadosturma.h"
#include "ensino/qrcomprovantematricula.h"
#include "ensino/registromatricula.h"
#include "frame/dados.h"
#include "frame/formancestral.h"
#include "frame/verificaerro.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/teclagrade.h"
#include "ui_frameselecaoatividades.h"

#include <QCollator>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <set>
#include <tuple>

namespace ensino {

namespace {

// The columns both lists read: the class, its subtitle, the activity's name
// and acronym and those of its version valid in the period.
const QString kColunas = QStringLiteral(
    "SELECT DISTINCT %1.CodAtividadeEnsino, %1.CodTurma, %1.NrSeqTurma, T.SubTitulo, "
    "AE.NomeAtividadeEnsino, AE.SiglaAtividadeEnsino, DT.NomeDisciplina, "
    "DT.CodSemanticoDisciplina ");

// A null end period means the version is still in force: one that starts at 10 with no end matches
// period 25, while one that ends at 20 does not. The left join keeps activities that have no
// matching version, with both DT columns null.
const QString kVersaoDoPeriodo = QStringLiteral(
    "LEFT JOIN DISCIPLINATEMPORAL DT ON DT.CodAtividadeEnsino = AE.CodAtividadeEnsino AND "
    "DT.PeriodoLetivoInicio <= :Periodo AND (DT.PeriodoLetivoFim >= :Periodo OR "
    "DT.PeriodoLetivoFim IS NULL) ");

// Offerings of the organ's activities the student may still take: not
// cancelled, not closed, with a free place, and without a row of the student
// of any relation (a graded class stays out of both lists).
QString sqlDisponiveis()
{
    // Places are counted from the rows whose relation occupies one: with 30 offered and 30 such
    // rows, 30 > 30 fails and the class stays out. :OutroPrograma 0 switches its filter off; 1
    // keeps only classes whose indicator is 'S' or null.
    return kColunas.arg(QStringLiteral("T")) +
           QStringLiteral(
               "FROM HISTORICOTURMA T JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = "
               "T.CodAtividadeEnsino ") +
           kVersaoDoPeriodo +
           QStringLiteral(
               "WHERE AE.CodOrgao = :Orgao AND T.PeriodoLetivoValidade = :Periodo AND "
               "T.IndicadorCancelamento = 'N' AND COALESCE(T.IndicadorFechamentoTurma, 'N') <> "
               "'S' AND (CAST(:OutroPrograma AS INTEGER) = 0 OR "
               "COALESCE(T.IndicadorOferOutrosProgs, 'S') = 'S') AND T.NrVagasOferecidas > "
               "(SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG O JOIN TIPORELACAO R ON "
               "R.TipoRelacao = O.TipoRelacao WHERE O.CodAtividadeEnsino = T.CodAtividadeEnsino "
               "AND O.PeriodoLetivoValidade = T.PeriodoLetivoValidade AND O.CodTurma = "
               "T.CodTurma AND O.NrSeqTurma = T.NrSeqTurma AND R.IndicadorOcupaVaga = 'S') AND "
               "NOT EXISTS (SELECT 1 FROM HISTORICOMATRICULATURMAPG M WHERE M.CodPessoa = "
               ":Pessoa AND M.PeriodoLetivoValidade = T.PeriodoLetivoValidade AND "
               "M.CodAtividadeEnsino = T.CodAtividadeEnsino AND M.CodTurma = T.CodTurma AND "
               "M.NrSeqTurma = T.NrSeqTurma)");
}

// The student's office enrolments in the organ's classes of the period,
// with every column of the rows: a class moved out is removed only as read,
// so that a grade or attendance another desk gave since is not lost with it.
QString sqlSelecionadas()
{
    // The extra columns come after those of kColunas, so turmaDaLinha's positions hold for both
    // statements. HISTORICOTURMA is left-joined, so an enrolment whose offering row is absent is
    // still listed, only without a subtitle.
    return kColunas.arg(QStringLiteral("H")) +
           QStringLiteral(", H.CodPessoa, H.PeriodoLetivoValidade, H.NrSeqAlunoCursoPG, "
                          "H.NrSeqAlunoDisciplinaPG, H.TipoRelacao, H.Conceito, H.Frequencia, "
                          "H.CodTipoVaga, H.CodTipoAutorizacao, H.NrProcessoJudicial ") +
           QStringLiteral(
               "FROM HISTORICOMATRICULATURMAPG H JOIN ATIVIDADEENSINO AE ON "
               "AE.CodAtividadeEnsino = H.CodAtividadeEnsino LEFT JOIN HISTORICOTURMA T ON "
               "T.CodAtividadeEnsino = H.CodAtividadeEnsino AND T.CodTurma = H.CodTurma AND "
               "T.NrSeqTurma = H.NrSeqTurma AND T.PeriodoLetivoValidade = "
               "H.PeriodoLetivoValidade ") +
           kVersaoDoPeriodo +
           QStringLiteral("WHERE H.CodPessoa = :Pessoa AND H.PeriodoLetivoValidade = :Periodo "
                          "AND H.TipoRelacao = :Relacao AND AE.CodOrgao = :Orgao");
}

// The key of an enrolment row as the selected list reads it.
const QStringList kChaveDaSelecionada{
    QStringLiteral("CodPessoa"), QStringLiteral("PeriodoLetivoValidade"),
    QStringLiteral("CodAtividadeEnsino"), QStringLiteral("CodTurma"), QStringLiteral("NrSeqTurma")};

// Every row of the student in the organ's classes of the period, whatever
// its relation: a chosen class that holds one is not enrolled again.
const QString kGravadas = QStringLiteral(
    "SELECT H.CodAtividadeEnsino, H.CodTurma, H.NrSeqTurma FROM HISTORICOMATRICULATURMAPG H "
    "JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = H.CodAtividadeEnsino WHERE H.CodPessoa "
    "= :Pessoa AND H.PeriodoLetivoValidade = :Periodo AND AE.CodOrgao = :Orgao");

using Chave = std::tuple<qlonglong, QString, int>;

// The period is not part of the key, because everything compared by it is read for the one
// selected period. Across periods, two offerings of the same class would be taken for one.
Chave chaveDaTurma(const TurmaDaLista& t)
{
    return {t.CodAtividadeEnsino, t.CodTurma, t.NrSeqTurma};
}

// A set makes comparisons independent of the lists' sort order and merges repeated keys.
std::set<Chave> chaves(const QList<TurmaDaLista>& lista)
{
    std::set<Chave> out;
    for (const TurmaDaLista& t : lista)
        out.insert(chaveDaTurma(t));
    return out;
}

// Reads the key by column name, so it works on kGravadas, whose columns do not follow the layout
// of kColunas.
Chave chaveDaTurma(const db::RowSet& r, int i)
{
    return {r.integer(i, QStringLiteral("CodAtividadeEnsino")),
            r.text(i, QStringLiteral("CodTurma")),
            static_cast<int>(r.integer(i, QStringLiteral("NrSeqTurma")))};
}

// A row of either list statement, by the columns' places in kColunas.
TurmaDaLista turmaDaLinha(const std::function<QVariant(int)>& coluna)
{
    // The order must match the SELECT in kColunas exactly. A column inserted there without a
    // matching entry here would shift every later value into the wrong field.
    enum { Atividade, Turma, NrSeq, SubTitulo, Nome, Sigla, NomeVersao, SiglaVersao };
    TurmaDaLista t;
    t.CodAtividadeEnsino = coluna(Atividade).toLongLong();
    t.CodTurma = coluna(Turma).toString();
    t.NrSeqTurma = coluna(NrSeq).toInt();
    t.NomeAtividadeEnsino = coluna(Nome).toString();
    // The name prefers the activity's own and falls back to the version's, while the acronym below
    // does the opposite. An activity "Seminar" with subtitle "Optics" is listed as "Seminar -
    // Optics", and it sorts by that text too.
    if (t.NomeAtividadeEnsino.isEmpty())
        t.NomeAtividadeEnsino = coluna(NomeVersao).toString();
    const QString subtitulo = coluna(SubTitulo).toString();
    if (!subtitulo.isEmpty())
        t.NomeAtividadeEnsino += QStringLiteral(" - ") + subtitulo;
    t.SiglaAtividadeEnsino = coluna(SiglaVersao).toString();
    if (t.SiglaAtividadeEnsino.isEmpty())
        t.SiglaAtividadeEnsino = coluna(Sigla).toString();
    return t;
}

// The list keeps the row order of the result; sorting is left to ordena.
QList<TurmaDaLista> turmas(const db::RowSet& r)
{
    QList<TurmaDaLista> lista;
    lista.reserve(r.size());
    for (const QVariantList& linha : r.rows())
        lista.append(turmaDaLinha([&linha](int c) { return linha[c]; }));
    return lista;
}

// Reads each row by its index, for the data set that GravaDiferenca later searches again for the
// same rows.
QList<TurmaDaLista> turmas(db::DataSet& r)
{
    QList<TurmaDaLista> lista;
    lista.reserve(r.recordCount());
    for (int i = 0; i < r.recordCount(); ++i)
        lista.append(turmaDaLinha([&r, i](int c) { return r.valueAt(i, c); }));
    return lista;
}

// The order of these fields, followed by kIndice, is the order in which mostra fills each row, so
// the two must change together.
const char* const kCampos[][2] = {{"SiglaAtividadeEnsino", "Sigla"},
                                  {"NomeAtividadeEnsino", "Atividade de Ensino"},
                                  {"CodTurma", "Turma"}};
const QString kIndice = QStringLiteral("Indice");

void declaraLista(db::MemoryDataSet& lista)
{
    for (const auto& [nome, titulo] : kCampos) {
        db::FieldDef def;
        def.name = QString::fromLatin1(nome);
        def.displayLabel = QString::fromUtf8(titulo);
        // The width follows the first letter of the field name: 40 for the name, 10 for the
        // acronym, 5 for the class code. A new field starting with N or S would take one of the
        // wider values.
        def.displayWidth = nome[0] == 'N' ? 40 : nome[0] == 'S' ? 10 : 5;
        lista.addField(def);
    }
    // The hidden column holds the row's position in the matching list, which is how a grid row is
    // traced back to its class.
    db::FieldDef indice;
    indice.name = kIndice;
    indice.type = db::FieldType::Integer;
    indice.visible = false;
    lista.addField(indice);
    lista.open();
}

// Runs a step of the save: refusals and database errors as reportErrors
// shows them, anything else (the library's exchange of a receipt) in the
// program's words. True when it ran through.
bool executa(const std::function<void()>& passo)
{
    try {
        return ui::reportErrors(passo);
    } catch (const std::exception& e) {
        frame::VerificaErro(e);
        return false;
    }
}

// The class window in the main window's area, for the student's period.
void abreFormDadosTurma(const frame::Contexto& contexto, const PedidoDadosTurma& pedido)
{
    if (!contexto.barra)
        return;
    // Shared by a new and an already open window, so that a reused one is also switched to the
    // requested student, period and class.
    const auto define = [&pedido](TFormDadosTurma& janela) {
        janela.NivelDoAluno = false;
        janela.CodPessoa = pedido.CodPessoa;
        janela.DefineAtividade(QString::number(pedido.Turma.CodAtividadeEnsino));
        janela.DefinePeriodoLetivo(pedido.PeriodoLetivo);
        janela.DefineTurma(pedido.Turma.CodTurma);
    };
    // Stays null when MostraJanela does not call the factory, which is taken to mean that such a
    // window already exists; it is then looked up among the area's subwindows.
    TFormDadosTurma* nova = nullptr;
    contexto.barra->MostraJanela(QStringLiteral("FormDadosTurma"), [&] {
        nova = new TFormDadosTurma(contexto);
        return nova;
    });
    if (nova) {
        define(*nova);
        return;
    }
    if (QMdiArea* area = contexto.barra->mdiArea())
        for (QMdiSubWindow* sub : area->subWindowList())
            if (auto* janela = qobject_cast<TFormDadosTurma*>(sub->widget())) {
                define(*janela);
                return;
            }
}

} // namespace

// Holds the frame's working state. The window is kept by reference and must outlive it, since the
// connection and the user are asked of it on demand.
struct TFrameSelecaoAtividades::Impl
{
    explicit Impl(frame::TFormAncestral& j) : janela(j) {}

    frame::TFormAncestral& janela;
    Ui::TFrameSelecaoAtividades ui;
    QList<TurmaDaLista> disponiveis;
    QList<TurmaDaLista> selecionadas;
    // The selected list as stored when read or last saved: a save removes
    // only what the person moved out of it, never what another desk added,
    // and each as read there (`lidas`, every column of the rows).
    std::set<Chave> carregadas;
    // Belongs with `carregadas`: the two are replaced together after a load or a save, because
    // each removal looks up its key in these rows.
    std::unique_ptr<db::QueryDataSet> lidas;
    db::MemoryDataSet MDDisponiveis;
    db::MemoryDataSet MDSelecionadas;

    QSqlDatabase conexao() const { return janela.Conexao(); }

    // The parameters shared by all the statements. Text that is not a number becomes 0, so an
    // unset field does not raise an error here.
    db::Params chaveAluno(const TFrameSelecaoAtividades& f) const
    {
        return {{QStringLiteral("Pessoa"), f.CodPessoa.toLongLong()},
                {QStringLiteral("Periodo"), f.PeriodoSelecionado.toLongLong()},
                {QStringLiteral("Orgao"), f.CodOrgao.toLongLong()}};
    }

    // Returns an open data set rather than a plain list, because a removal needs to locate a row
    // and hand on all its columns as they were read.
    std::unique_ptr<db::QueryDataSet> abreSelecionadas(const TFrameSelecaoAtividades& f) const
    {
        auto q = std::make_unique<db::QueryDataSet>(conexao(), sqlSelecionadas());
        const db::Params p = chaveAluno(f);
        for (auto it = p.begin(); it != p.end(); ++it)
            q->setParam(it.key(), it.value());
        q->setParam(QStringLiteral("Relacao"), kRelacaoMatriculado);
        q->open();
        return q;
    }

    // A fresh read of the same rows as a list only, used to compare with the database without
    // disturbing `lidas` or `carregadas`.
    QList<TurmaDaLista> leSelecionadas(const TFrameSelecaoAtividades& f) const
    {
        db::Params p = chaveAluno(f);
        p.insert(QStringLiteral("Relacao"), kRelacaoMatriculado);
        return turmas(db::select(conexao(), sqlSelecionadas(), p));
    }

    // The program mode is sent as 1 or 0 to match the integer test in the statement.
    QList<TurmaDaLista> leDisponiveis(const TFrameSelecaoAtividades& f) const
    {
        db::Params p = chaveAluno(f);
        p.insert(QStringLiteral("OutroPrograma"), f.ModoOutroPrograma ? 1 : 0);
        return turmas(db::select(conexao(), sqlDisponiveis(), p));
    }

    // Descending, by acronym or by name as the list's radio group says, in
    // the names' Portuguese order.
    static void ordena(QList<TurmaDaLista>& lista, bool porSigla)
    {
        // One sort key per row: comparing keys is far cheaper than collating
        // the texts at every comparison.
        QCollator collator{QLocale(QLocale::Portuguese, QLocale::Brazil)};
        // Each key carries the row's original position, so only small pairs are sorted and the
        // classes themselves are moved once at the end.
        std::vector<std::pair<QCollatorSortKey, qsizetype>> chaves;
        chaves.reserve(lista.size());
        for (qsizetype i = 0; i < lista.size(); ++i)
            chaves.emplace_back(collator.sortKey(porSigla ? lista[i].SiglaAtividadeEnsino
                                                          : lista[i].NomeAtividadeEnsino),
                                i);
        // The operands are swapped to get descending order: a goes before b when b's key is
        // smaller. Rows with equal keys, such as two classes of one activity, keep the order they
        // had.
        std::stable_sort(chaves.begin(), chaves.end(),
                         [](const auto& a, const auto& b) { return b.first.compare(a.first) < 0; });
        QList<TurmaDaLista> ordenada;
        ordenada.reserve(lista.size());
        for (const auto& chave : chaves)
            ordenada.append(std::move(lista[chave.second]));
        lista = std::move(ordenada);
    }

    void ordenaDisponiveis() { ordena(disponiveis, ui.RadioGroup1Sigla->isChecked()); }
    void ordenaSelecionadas() { ordena(selecionadas, ui.RadioGroup2Sigla->isChecked()); }

    // The grid's rows in one reset, nothing selected, on the first row.
    static void mostra(const QList<TurmaDaLista>& lista, db::MemoryDataSet& grade)
    {
        // Each row is numbered with its current list position, from 0. Any change of a list's
        // order or size must therefore be followed by this call, or the grid's indexes would point
        // at other classes.
        std::vector<QVariantList> linhas;
        linhas.reserve(lista.size());
        int indice = 0;
        for (const TurmaDaLista& t : lista)
            linhas.push_back({t.SiglaAtividadeEnsino, t.NomeAtividadeEnsino, t.CodTurma, indice++});
        grade.setRows(std::move(linhas));
        grade.clearSelection();
        grade.first();
    }

    void mostraListas()
    {
        mostra(disponiveis, MDDisponiveis);
        mostra(selecionadas, MDSelecionadas);
    }

    // The list position of the grid's current row; -1 when empty.
    static int atual(db::MemoryDataSet& grade)
    {
        if (grade.isEmpty())
            return -1;
        // Reads the list position stored in the row rather than using the grid's row number, so it
        // holds even if the grid is ordered differently.
        return static_cast<int>(grade.field(kIndice).asInteger());
    }

    // The selected rows' list positions in the grid's order; the current row
    // when none is selected.
    static QList<int> marcadas(db::MemoryDataSet& grade)
    {
        // With rows of positions 4 and 1 marked, in that order in the grid, the result is {4, 1};
        // Move sorts it before removing anything. An empty grid gives an empty list.
        QList<int> indices;
        const int coluna = grade.fieldIndex(kIndice);
        for (int r = 0; r < grade.recordCount(); ++r)
            if (grade.isSelectedAt(r))
                indices.append(grade.valueAt(r, coluna).toInt());
        if (indices.isEmpty() && atual(grade) >= 0)
            indices.append(atual(grade));
        return indices;
    }

    // Makes the row holding this list position current. Record numbers start at 1 while valueAt
    // counts from 0, hence the added one. An index that is not found leaves the current row alone.
    static void posiciona(db::MemoryDataSet& grade, int indice)
    {
        const int coluna = grade.fieldIndex(kIndice);
        for (int r = 0; r < grade.recordCount(); ++r)
            if (grade.valueAt(r, coluna).toInt() == indice) {
                grade.setRecNo(r + 1);
                return;
            }
    }

    static void marcaTodas(db::MemoryDataSet& grade)
    {
        for (int r = 0; r < grade.recordCount(); ++r)
            grade.setSelectedAt(r, true);
    }

    bool turmaFechada(const TurmaDaLista& t, const QString& periodo) const
    {
        // The helper object is pointed at the window's own connection by name, so the question
        // goes to the same database as the lists.
        frame::TDados dados;
        dados.setConnectionName(conexao().connectionName());
        return dados.TurmaFechada(t.CodTurma, periodo.toLongLong(), t.NrSeqTurma,
                                  t.CodAtividadeEnsino);
    }
};

// Binds each grid to its in-memory list, then connects the buttons, double clicks and arrow keys
// to the same handlers. No student is loaded here, so both lists start empty.
TFrameSelecaoAtividades::TFrameSelecaoAtividades(frame::TFormAncestral& janela, QWidget* parent)
    : QWidget(parent), d(std::make_unique<Impl>(janela))
{
    d->ui.setupUi(this);
    const std::pair<db::MemoryDataSet*, ui::DBGrid*> grades[] = {
        {&d->MDDisponiveis, d->ui.DBGrid1}, {&d->MDSelecionadas, d->ui.DBGrid2}};
    for (const auto& [lista, grade] : grades) {
        declaraLista(*lista);
        auto* fonte = new ui::DataSource(lista, this);
        fonte->setObjectName(lista == &d->MDDisponiveis ? QStringLiteral("DSDisponiveis")
                                                        : QStringLiteral("DSSelecionadas"));
        fonte->setAutoEdit(false);
        grade->setDataSource(fonte);
        grade->setMultiSelect(true);
    }
    d->MDDisponiveis.events().afterScroll = [this](db::DataSet&) { AtualizaBotoes(); };

    // The lambda keeps its own copy of the context, since this local one ends with the
    // constructor. Without a bar AbreDadosTurma is not set here, and AtualizaBotoes keeps the
    // button disabled while it is empty.
    const frame::Contexto contexto = janela.contexto();
    if (contexto.barra)
        AbreDadosTurma = [contexto](const PedidoDadosTurma& pedido) {
            abreFormDadosTurma(contexto, pedido);
        };

    ui::onClick(d->ui.BBVai, this, &TFrameSelecaoAtividades::BBVaiClick);
    ui::onClick(d->ui.BBVaiTudo, this, &TFrameSelecaoAtividades::BBVaiTudoClick);
    ui::onClick(d->ui.BBVolta, this, &TFrameSelecaoAtividades::BBVoltaClick);
    ui::onClick(d->ui.BBVoltaTudo, this, &TFrameSelecaoAtividades::BBVoltaTudoClick);
    ui::onClick(d->ui.ButtonDadosTurma, this, &TFrameSelecaoAtividades::ButtonDadosTurmaClick);
    // One change of choice toggles two buttons, one off and one on. Reacting only to the one
    // switched on sorts the list once.
    for (QAbstractButton* b : {d->ui.RadioGroup1Atividade, d->ui.RadioGroup1Sigla})
        connect(b, &QAbstractButton::toggled, this, [this](bool marcado) {
            if (marcado)
                ui::reportErrors([this] { RadioGroup1Click(); });
        });
    for (QAbstractButton* b : {d->ui.RadioGroup2Atividade, d->ui.RadioGroup2Sigla})
        connect(b, &QAbstractButton::toggled, this, [this](bool marcado) {
            if (marcado)
                ui::reportErrors([this] { RadioGroup2Click(); });
        });
    connect(d->ui.DBGrid1, &QAbstractItemView::doubleClicked, this,
            ui::reporting([this] { BBVaiClick(); }));
    connect(d->ui.DBGrid2, &QAbstractItemView::doubleClicked, this,
            ui::reporting([this] { BBVoltaClick(); }));
    // The arrow keys move the current row too, as in the grids' own order.
    ui::onKey(d->ui.DBGrid1, Qt::Key_Right, [this] {
        // Marking the current row first makes it move together with rows already marked; the
        // handler alone would take the current row only when none is marked.
        d->MDDisponiveis.setSelected(true);
        BBVaiClick();
    });
    ui::onKey(d->ui.DBGrid2, Qt::Key_Left, [this] {
        d->MDSelecionadas.setSelected(true);
        BBVoltaClick();
    });
    AtualizaBotoes();
}

TFrameSelecaoAtividades::~TFrameSelecaoAtividades() = default;

void TFrameSelecaoAtividades::CarregaAluno()
{
    CarregaListas();
}

// Replaces both lists with what is stored, so moves not yet saved are lost. The chosen list, its
// rows and its keys come from one read and therefore agree with each other.
void TFrameSelecaoAtividades::CarregaListas()
{
    d->disponiveis = d->leDisponiveis(*this);
    d->lidas = d->abreSelecionadas(*this);
    d->selecionadas = turmas(*d->lidas);
    d->carregadas = chaves(d->selecionadas);
    d->ordenaDisponiveis();
    d->ordenaSelecionadas();
    d->mostraListas();
    AtualizaBotoes();
}

// Clears the stored keys and rows along with the lists. If the keys stayed while the chosen list
// was empty, a save would treat every loaded class as moved out.
void TFrameSelecaoAtividades::LimpaListas()
{
    d->disponiveis.clear();
    d->selecionadas.clear();
    d->carregadas.clear();
    d->lidas.reset();
    d->mostraListas();
    AtualizaBotoes();
}

// Depends only on whether each list is empty and whether AbreDadosTurma is set, so it must run
// after every change to the lists.
void TFrameSelecaoAtividades::AtualizaBotoes()
{
    const bool disponiveis = !d->disponiveis.isEmpty();
    const bool selecionadas = !d->selecionadas.isEmpty();
    d->ui.BBVai->setEnabled(disponiveis);
    d->ui.BBVaiTudo->setEnabled(disponiveis);
    d->ui.RadioGroup1->setEnabled(disponiveis);
    d->ui.BBVolta->setEnabled(selecionadas);
    d->ui.BBVoltaTudo->setEnabled(selecionadas);
    d->ui.RadioGroup2->setEnabled(selecionadas);
    d->ui.ButtonDadosTurma->setEnabled(disponiveis && static_cast<bool>(AbreDadosTurma));
}

// Moves the classes at these list positions to the other list, in memory only. Returns false when
// there is nothing to move or when one of the classes is closed.
bool TFrameSelecaoAtividades::Move(bool vai, const QList<int>& indices)
{
    QList<TurmaDaLista>& origem = vai ? d->disponiveis : d->selecionadas;
    QList<TurmaDaLista>& destino = vai ? d->selecionadas : d->disponiveis;
    db::MemoryDataSet& grade = vai ? d->MDDisponiveis : d->MDSelecionadas;
    if (indices.isEmpty())
        return false;
    // All classes are checked before any is moved. After a reload the given positions no longer
    // refer to the same classes, so the move must end there.
    for (int indice : indices) {
        Impl::posiciona(grade, indice);
        // A class closed meanwhile: the lists as stored, every move undone.
        if (d->turmaFechada(origem.at(indice), PeriodoSelecionado)) {
            CarregaListas();
            return false;
        }
    }
    QList<int> ordem = indices;
    std::sort(ordem.begin(), ordem.end());
    for (int indice : ordem)
        destino.append(origem.at(indice));
    // Removal runs from the highest position down. For positions 1 and 3, removing 1 first would
    // shift the other class to 2 and the wrong one would go.
    for (auto it = ordem.rbegin(); it != ordem.rend(); ++it)
        origem.removeAt(*it);
    // Only the receiving list needs sorting, as removals keep the order of the other. Both grids
    // are still refilled, because positions changed in both.
    if (vai)
        d->ordenaSelecionadas();
    else
        d->ordenaDisponiveis();
    d->mostraListas();
    AtualizaBotoes();
    return true;
}

void TFrameSelecaoAtividades::BBVaiClick()
{
    Move(true, Impl::marcadas(d->MDDisponiveis));
}

void TFrameSelecaoAtividades::BBVaiTudoClick()
{
    // Marks every row and goes through the ordinary move, so one closed class stops the whole
    // transfer.
    Impl::marcaTodas(d->MDDisponiveis);
    BBVaiClick();
}

void TFrameSelecaoAtividades::BBVoltaClick()
{
    Move(false, Impl::marcadas(d->MDSelecionadas));
}

void TFrameSelecaoAtividades::BBVoltaTudoClick()
{
    Impl::marcaTodas(d->MDSelecionadas);
    BBVoltaClick();
}

void TFrameSelecaoAtividades::RadioGroup1Click()
{
    // The list itself is sorted, not just the grid, and showing it again renumbers the rows to
    // match.
    d->ordenaDisponiveis();
    Impl::mostra(d->disponiveis, d->MDDisponiveis);
    AtualizaBotoes();
}

void TFrameSelecaoAtividades::RadioGroup2Click()
{
    d->ordenaSelecionadas();
    Impl::mostra(d->selecionadas, d->MDSelecionadas);
}

void TFrameSelecaoAtividades::ButtonDadosTurmaClick()
{
    // Uses the current row, not the marked ones, since the window shows a single class.
    const int indice = Impl::atual(d->MDDisponiveis);
    if (indice < 0 || !AbreDadosTurma)
        return;
    AbreDadosTurma({CodPessoa, PeriodoSelecionado, d->disponiveis.at(indice)});
}

// The special student takes precedence: with both flags set, the mode is Especial.
ModoMatricula TFrameSelecaoAtividades::Modo() const
{
    if (AlunoEspecial)
        return ModoMatricula::Especial;
    return ModoOutroPrograma ? ModoMatricula::OutroPrograma : ModoMatricula::Regular;
}

// Writes the difference between the last known state and the chosen list. It can run twice for one
// save when a key is duplicated, so it leaves the lists, `carregadas` and `lidas` contents as they
// are. With A and B loaded and B and C chosen, A is removed, B is untouched and C is added.
void TFrameSelecaoAtividades::GravaDiferenca()
{
    const QSqlDatabase base = d->conexao();
    const qlonglong pessoa = CodPessoa.toLongLong();
    const qlonglong periodo = PeriodoSelecionado.toLongLong();
    const std::set<Chave> escolhidas = chaves(d->selecionadas);
    // Removals first: the office's rows of this link that the person moved
    // out of the list, each as the list read it, its grade and attendance
    // included; a class another desk enrolled since stays.
    for (const Chave& c : d->carregadas) {
        if (escolhidas.contains(c) || !d->lidas ||
            !d->lidas->locate(QStringLiteral("CodAtividadeEnsino;CodTurma;NrSeqTurma"),
                              {std::get<0>(c), std::get<1>(c), std::get<2>(c)}))
            continue;
        // A row carries the student's link in either of two columns. One that matches in neither
        // belongs to another link of the same person and is not removed.
        if (d->lidas->field(QStringLiteral("NrSeqAlunoCursoPG")).asInteger() != NrSeqAluno &&
            d->lidas->field(QStringLiteral("NrSeqAlunoDisciplinaPG")).asInteger() != NrSeqAluno)
            continue;
        const ChaveOferecimento o{{std::get<0>(c), std::get<1>(c), std::get<2>(c)}, periodo};
        ExigeTurmaAberta(base, o);
        RemoveMatricula(base, pessoa, o, NrSeqAluno,
                        d->lidas->rowAsRead(kTabelaMatricula, kChaveDaSelecionada));
    }
    // Read again on each attempt, so a class that another desk enrolled in the meantime is skipped
    // below instead of being inserted twice.
    const db::RowSet gravadas = db::select(base, kGravadas, d->chaveAluno(*this));
    std::set<Chave> existentes;
    for (int i = 0; i < gravadas.size(); ++i)
        existentes.insert(chaveDaTurma(gravadas, i));
    // Then the chosen classes without a row: a full one refuses the whole save.
    const qlonglong usuario = d->janela.usuario().CodPessoa.toLongLong();
    for (const TurmaDaLista& t : d->selecionadas) {
        if (existentes.contains(chaveDaTurma(t)))
            continue;
        Matricula m;
        m.CodPessoa = pessoa;
        m.Oferecimento = {{t.CodAtividadeEnsino, t.CodTurma, t.NrSeqTurma}, periodo};
        m.NrSeqAluno = NrSeqAluno;
        m.Modo = Modo();
        ExigeTurmaAberta(base, m.Oferecimento);
        AdicionaMatricula(base, m, usuario);
    }
}

// Option 0 previews and any other value prints; SalvaMatricula lets only 0 and 1 through. The
// special receipt takes its program from CodOrgao, the ordinary one from CodCurso.
void TFrameSelecaoAtividades::EmiteComprovante(int opcaoComprovante)
{
    const auto emite = [this, opcaoComprovante](frame::TRelatorioPadraoQorva& relatorio) {
        if (OnPreviewComprovante)
            relatorio.OnPreview = OnPreviewComprovante;
        if (opcaoComprovante == 0)
            relatorio.Preview();
        else
            relatorio.Print();
    };
    if (AlunoEspecial) {
        TQRComprovanteMatriculaEspecial relatorio(d->conexao());
        relatorio.NrSeqAlunoDisciplinaPG = NrSeqAluno;
        relatorio.DefineAluno(CodPessoa);
        relatorio.DefinePrograma(CodOrgao);
        relatorio.DefinePeriodoLetivo(PeriodoSelecionado);
        emite(relatorio);
        return;
    }
    TQRComprovanteMatricula relatorio(d->conexao());
    relatorio.AlunoOutroPrograma = ModoOutroPrograma;
    relatorio.NrSeqAlunoCursoPG = NrSeqAluno;
    relatorio.CodOrgaoAtividades = 0;
    relatorio.DefineAluno(CodPessoa);
    relatorio.DefinePrograma(CodCurso);
    // The ordinary receipt is issued only if the report accepts the period; otherwise the method
    // ends without output.
    if (relatorio.DefinePeriodoLetivo(PeriodoSelecionado))
        emite(relatorio);
}

bool TFrameSelecaoAtividades::SalvaMatricula(int opcaoComprovante)
{
    const QSqlDatabase base = d->conexao();
    // Held locally until the save has run through, so a failed one leaves `lidas` and `carregadas`
    // describing the earlier state and the user can try again.
    std::unique_ptr<db::QueryDataSet> gravadas;
    const bool salvo = executa([&] {
        // Checked before anything is written, so a refusal here leaves the stored enrolments
        // unchanged.
        ExigeMatriculaWebFechada(base, CodOrgao.toLongLong(), PeriodoSelecionado.toLongLong());
        try {
            // A history number another desk took meanwhile: once more.
            db::Save(base).retryOnDuplicateKey().run([&] {
                GravaDiferenca();
                // The rows as this save leaves them, for the next one.
                gravadas = d->abreSelecionadas(*this);
            });
        } catch (const TurmaFechadaNaGravacao& e) {
            // The user is told which class was closed, then the abort ends the step so that
            // executa returns false.
            AvisaTurmaFechada(base, e.oferecimento);
            throw db::Abort();
        }
    });
    if (!salvo)
        return false;
    // The chosen list becomes the new baseline. Without this, a second save would still compare
    // with the state before the first.
    d->carregadas = chaves(d->selecionadas);
    d->lidas = std::move(gravadas);
    // The enrolment is saved whatever becomes of its receipt.
    if (EmitirComprovante && (opcaoComprovante == 0 || opcaoComprovante == 1))
        executa([&] { EmiteComprovante(opcaoComprovante); });
    return true;
}

// Returns true when the caller may go on: nothing is loaded, nothing differs, or the user accepts
// the loss.
bool TFrameSelecaoAtividades::VerificaAlteracoes()
{
    if (d->disponiveis.isEmpty() && d->selecionadas.isEmpty())
        return true;
    std::set<Chave> gravadas;
    // Compares with the database as it is now, not with `carregadas`, so a change made at another
    // desk also brings up the question.
    for (const TurmaDaLista& t : d->leSelecionadas(*this))
        gravadas.insert(chaveDaTurma(t));
    std::set<Chave> escolhidas;
    for (const TurmaDaLista& t : d->selecionadas)
        escolhidas.insert(chaveDaTurma(t));
    if (gravadas == escolhidas)
        return true;
    return ui::msg().question(
        QStringLiteral("Dados da matrícula serão perdidos. Deseja continuar?"));
}

// Returns the live list, not a copy: its order and contents change with the next move, sort or
// load.
const QList<TurmaDaLista>& TFrameSelecaoAtividades::Disponiveis() const
{
    return d->disponiveis;
}

const QList<TurmaDaLista>& TFrameSelecaoAtividades::Selecionadas() const
{
    return d->selecionadas;
}

} // namespace ensino
