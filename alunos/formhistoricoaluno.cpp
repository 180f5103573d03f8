/*
 * Builds the history of one student's link to a course by moving items between two lists, the
 * available ones (m_pos) and those in the history (m_curso). The two vectors hold the real state;
 * the memory datasets behind the grids are only a picture of them, rebuilt by MostraListas, with a
 * hidden column leading from a row back to its place in the vector. A course is chosen first, then
 * a student, which loads both lists. Moves, validations and the observation stay in memory until
 * Grava writes them together, and the transcript is opened only after a successful save.
 */
#include "alunos/formhistoricoaluno.h"

#include "alunos/aberturahistorico.h"
#include "alunos/comum.h"
#include "alunos/formdadosatividade.h"
#include "alunos/formequivalencia.h"
#include "components/localiza/pesquisa.h"
#include "frame/aberturacomlinhas.h"
#include "frame/clausuladireitos.h"
#include "frame/dados.h"
#include "frame/formprincipal.h"
#include "frame/releitura.h"
#include "frame/verificaerro.h"
#include "platform/db/dberror.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/widgets.h"
#include "ui_formhistoricoaluno.h"

#include <QApplication>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

namespace alunos {

namespace {

using historico::Item;

// The values index the colour table in CorDoItem, so the order here and there must agree.
enum Cor { Externo = 0, DoVinculo = 1, Outro = 2 };

// The five shown columns, then the item's place in its list and its colour.
const char* const kColunas[][2] = {{"Periodo", "Período"},
                                   {"SiglaAtividadeEnsino", "Sigla"},
                                   {"Atividade", "Atividade"},
                                   {"Situacao", "Situação"},
                                   {"Conceito", "Conceito"}};
const QString kIndice = QStringLiteral("Indice");
const QString kCor = QStringLiteral("Cor");

// Navy for items from outside, green for the chosen link's own, maroon for
// those of other links.
class CorDoItem : public QStyledItemDelegate
{
public:
    CorDoItem(db::DataSet& lista, QObject* parent) : QStyledItemDelegate(parent), m_lista(lista) {}

protected:
    // The colour comes from the hidden column of the dataset, not from the cell, so all cells of a
    // row share it.
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        // The base call fills in the option first; made later, it could overwrite the palette set
        // below.
        QStyledItemDelegate::initStyleOption(opcao, indice);
        static const QColor cores[] = {QColor(0, 0, 128), QColor(0, 128, 0), QColor(128, 0, 0)};
        const int c = m_lista.valueAt(indice.row(), m_lista.fieldIndex(kCor)).toInt();
        // The clamp keeps an unexpected number inside the three-entry table. HighlightedText gets
        // the same colour, so a selected row still shows where its item comes from.
        opcao->palette.setColor(QPalette::Text, cores[std::clamp(c, 0, 2)]);
        opcao->palette.setColor(QPalette::HighlightedText, cores[std::clamp(c, 0, 2)]);
    }

private:
    db::DataSet& m_lista;
};

void declaraLista(db::MemoryDataSet& lista)
{
    // The width below goes by the first letter of the field name: "Atividade" gets 36, "Periodo"
    // 12 and the other three 9. A new column starting with A or P would take those widths too.
    for (const auto& [nome, titulo] : kColunas) {
        db::FieldDef def;
        def.name = QString::fromLatin1(nome);
        def.type = db::FieldType::String;
        def.displayLabel = u8(titulo);
        // Dates and periods whole; the name takes what is left.
        def.displayWidth = nome[0] == 'A' ? 36 : nome[0] == 'P' ? 12 : 9;
        lista.addField(def);
    }
    // Added after the shown columns, in the same order in which MostraListas fills each row;
    // changing one order without the other would put values in the wrong fields.
    for (const QString& nome : {kIndice, kCor}) {
        db::FieldDef def;
        def.name = nome;
        def.type = db::FieldType::Integer;
        def.visible = false;
        lista.addField(def);
    }
    lista.open();
}

} // namespace

TFormHistoricoAluno::TFormHistoricoAluno(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormHistoricoAluno>()),
      MDHistoricoPos(contexto.db), MDHistoricoCurso(contexto.db), m_observacao(contexto.db)
{
    // Only prepared here; LeObservacao binds the person and the link and opens it once a student
    // is chosen.
    m_observacao.setSql(QStringLiteral("SELECT CodPessoa, NrSeqAlunoCursoPG, Observacao FROM "
                                       "OBSERVACAOHISTORICOALUNOPG WHERE CodPessoa = :P AND "
                                       "NrSeqAlunoCursoPG = :N"));
    setObjectName(QStringLiteral("FormHistoricoAluno"));
    setWindowTitle(u8("Histórico do Curso do Aluno"));
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);
    // Ten rows of both histories (side by side, they grow together), fewer
    // on a small screen: the printing options stay in sight.
    frame::AbreComLinhas(*this, *ui->GridPos, 10);
    // The printing choices close to their titles.
    for (QGroupBox* g : ui->GroupOpcoes->findChildren<QGroupBox*>()) {
        const QMargins m = g->layout()->contentsMargins();
        g->layout()->setContentsMargins(m.left(), 2, m.right(), 2);
    }

    const std::pair<db::MemoryDataSet*, ui::DBGrid*> listas[] = {
        {&MDHistoricoPos, ui->GridPos}, {&MDHistoricoCurso, ui->GridCurso}};
    for (const auto& [lista, grade] : listas) {
        declaraLista(*lista);
        auto* fonte = new ui::DataSource(lista, this);
        fonte->setObjectName(lista == &MDHistoricoPos ? QStringLiteral("DSHistoricoPos")
                                                      : QStringLiteral("DSHistoricoCurso"));
        // The grids only display: changes are made to the vectors and the rows are then replaced
        // as a whole.
        fonte->setAutoEdit(false);
        grade->setDataSource(fonte);
        grade->setMultiSelect(true);
        grade->setItemDelegate(new CorDoItem(*lista, grade));
    }
    ui->LabelIngresso->hide();
    ui->EditIngresso->hide();
    // The class data button depends on the current row of the left list, so it is looked at again
    // on each move through that list.
    MDHistoricoPos.events().afterScroll = [this](db::DataSet&) { AtualizaSetas(); };

    ui::onClick(ui->EditCursoButton, this, &TFormHistoricoAluno::EditCursoButtonClick);
    ui::onClick(ui->EditAlunoButton, this, &TFormHistoricoAluno::EditAlunoButtonClick);
    ui::onClick(ui->BBVai, this, &TFormHistoricoAluno::BBVaiClick);
    ui::onClick(ui->BBVaiTudo, this, &TFormHistoricoAluno::BBVaiTudoClick);
    ui::onClick(ui->BBVolta, this, &TFormHistoricoAluno::BBVoltaClick);
    ui::onClick(ui->BBVoltaTudo, this, &TFormHistoricoAluno::BBVoltaTudoClick);
    ui::onClick(ui->ButtonDadosTurma, this, &TFormHistoricoAluno::ButtonDadosTurmaClick);
    connect(ui->GridPos, &QAbstractItemView::doubleClicked, this,
            ui::reporting([this] { BBVaiClick(); }));
    connect(ui->GridCurso, &QAbstractItemView::doubleClicked, this,
            ui::reporting([this] { GridCursoDblClick(); }));
    connect(ui->BVisualizar, &QAbstractButton::clicked, this,
            ui::reporting([this] { Transcricao(false); }));
    connect(ui->BitBtn1, &QAbstractButton::clicked, this,
            ui::reporting([this] { Transcricao(true); }));
    // The transcript comes with the reports module.
    const bool relatorio = static_cast<bool>(AberturaHistoricoRegistrada().Historico);
    ui->BVisualizar->setEnabled(relatorio);
    ui->BitBtn1->setEnabled(relatorio);

    SetIDENTIFICACAO(QStringLiteral("pg0154"));
    AtualizaSetas();
    CalculaCreditos();
    FormCreate();
    // Set last, so nothing done while building the form counts as a change to be saved.
    m_alterado = false;
}

TFormHistoricoAluno::~TFormHistoricoAluno() = default;

void TFormHistoricoAluno::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    // Only Salvar, and only while there is something to write.
    Estado_dos_Botoes(estado == EstadoForm::Edicao ? BotoesBarra{.salvar = Botao::Liga}
                                                   : BotoesBarra{});
}

void TFormHistoricoAluno::FormActivate()
{
    SetDataSetAtivo(&MDHistoricoPos);
    // Grava refuses an empty history, so coming back to the window goes to the editing state only
    // when there is an item in it.
    AlteraEstadoForm(m_curso.empty() ? EstadoForm::Navegando : EstadoForm::Edicao);
}

bool TFormHistoricoAluno::FormCloseQuery()
{
    // The preview opens as a window of its own or inside the main window.
    QWidgetList janelas = QApplication::topLevelWidgets();
    // The bar may be missing from the context, or have no MDI area; then only the top-level
    // windows are searched.
    if (const QMdiArea* area = contexto().barra ? contexto().barra->mdiArea() : nullptr)
        for (QMdiSubWindow* sub : area->subWindowList())
            janelas << sub->widget();
    for (const QWidget* w : janelas)
        if (w && w->isVisible() && w->objectName() == QLatin1String("FormPreview")) {
            msg().information(u8("Feche o relatório antes de fechar a janela de parâmetros!"));
            return false;
        }
    if (!TFormAncestral::FormCloseQuery())
        return false;
    // Asked only after the base class has agreed to close. Answering no keeps the window and
    // returns it to the editing state, so that saving is on offer again.
    if (m_alterado && !msg().question(u8("Os dados não foram salvos.\nDeseja continuar?"))) {
        AlteraEstadoForm(EstadoForm::Edicao);
        return false;
    }
    return true;
}

void TFormHistoricoAluno::EditCursoButtonClick()
{
    using localiza::Campo;
    // The query is a list of pieces because the join on the user's rights, when needed, has to
    // fall between the FROM and the WHERE added after it.
    QStringList sql{
        QStringLiteral("SELECT CU.NomeCurso, C.CodCurso, NC.NomeNivelCursoPG, C.CodOrgao"),
        QStringLiteral("FROM CURSOQORVA CU JOIN CURSOPG C ON C.CodCurso = CU.CodCurso "
                       "JOIN NIVELCURSOPG NC ON NC.CodNivelCursoPG = C.CodNivelCursoPG")};
    // The stricto-sensu courses of the units the user may handle here.
    if (!usuario().EscopoTotal)
        sql << frame::juncaoDireitoNoOrgao(QStringLiteral("C.CodOrgao"),
                                           frame::aplicacaoSql(QStringLiteral("pg0154")));
    sql << QStringLiteral("WHERE NC.AmbitoNivelCursoPG = 'S'")
        << QStringLiteral("ORDER BY CU.NomeCurso, NC.NomeNivelCursoPG");
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaCursoHistorico", "Selecione o Curso", sql,
        {Campo("NomeCurso", "Curso")
             .tipo("VARCHAR(72)")
             .largura(250)
             .visivel()
             .consulta()
             .atual()
             .sql("CU.NomeCurso"),
         Campo("CodCurso", "Código").tipo("INTEGER").largura(60).visivel().sql("C.CodCurso"),
         Campo("NomeNivelCursoPG", "Nível").tipo("VARCHAR(72)").largura(120).visivel(),
         Campo("CodOrgao").tipo("INTEGER").largura(10).sql("C.CodOrgao")});
    d->Escolhe([this](db::DataSet& e) {
        m_codCurso = e.field(QStringLiteral("CodCurso")).asInteger();
        m_orgao = e.field(QStringLiteral("CodOrgao")).asInteger();
        ui->EditCurso->setText(e.field(QStringLiteral("NomeCurso")).asString() +
                               QStringLiteral(" - ") +
                               e.field(QStringLiteral("NomeNivelCursoPG")).asString());
        ui->EditAluno->clear();
        // The link belongs to a student of the course chosen before, so a new course drops the
        // student and both lists. With m_pessoa at 0, no history is loaded until a student is
        // picked.
        m_pessoa = m_vinculo = 0;
        m_pos.clear();
        m_curso.clear();
        MostraListas();
        ui->LabelIngresso->hide();
        ui->EditIngresso->hide();
        AlteraEstadoForm(EstadoForm::Navegando);
    });
}

void TFormHistoricoAluno::EditAlunoButtonClick()
{
    if (m_codCurso == 0) {
        msg().information(u8("É necessário selecionar um curso antes!"));
        return;
    }
    using localiza::Campo;
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaAlunoHistorico", "Selecione o Aluno",
        {QStringLiteral("SELECT P.NomePessoa, AC.CodPessoa, AC.NrSeqAlunoCursoPG, CU.NomeCurso, "
                        "NC.NomeNivelCursoPG, AC.DataIngresso, AC.AproveitamentoCreditos"),
         QStringLiteral("FROM ADMINI.v_PESSOA P JOIN ALUNOCURSOPG AC ON AC.CodPessoa = "
                        "P.CodPessoa JOIN CURSOPG C ON C.CodCurso = AC.CodCurso JOIN CURSOQORVA "
                        "CU ON CU.CodCurso = C.CodCurso JOIN NIVELCURSOPG NC ON "
                        "NC.CodNivelCursoPG = C.CodNivelCursoPG AND NC.AmbitoNivelCursoPG = 'S'"),
         QStringLiteral("WHERE AC.CodCurso = :Curso"), QStringLiteral("ORDER BY P.NomePessoa")},
        {Campo("CodPessoa", "Cartão Qorva")
             .tipo("INTEGER")
             .largura(80)
             .visivel()
             .sql("AC.CodPessoa"),
         Campo("NomePessoa", "Aluno")
             .tipo("VARCHAR(72)")
             .largura(250)
             .visivel()
             .consulta()
             .atual()
             .sql("P.NomePessoa"),
         Campo("NomeCurso", "Curso").tipo("VARCHAR(72)").largura(200).visivel(),
         Campo("NomeNivelCursoPG", "Nível do Curso").tipo("VARCHAR(72)").largura(120).visivel(),
         Campo("NrSeqAlunoCursoPG").tipo("INTEGER").largura(10),
         Campo("DataIngresso").tipo("DATE").largura(10),
         Campo("AproveitamentoCreditos").tipo("INTEGER").largura(10)});
    // Binds the course, so that only links to the chosen course are offered.
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Curso"), m_codCurso}});
    // The former student is dropped before the search opens. If the callback below doesn't run,
    // m_pessoa stays 0 and CarregaHistoricos leaves both lists empty.
    m_pessoa = m_vinculo = 0;
    m_aproveitamento = 0;
    ui->EditAluno->clear();
    ui->LabelIngresso->hide();
    ui->EditIngresso->hide();
    ui->Memo1->clear();
    m_observacao.close();
    d->Escolhe([this](db::DataSet& e) {
        m_pessoa = e.field(QStringLiteral("CodPessoa")).asInteger();
        m_vinculo = e.field(QStringLiteral("NrSeqAlunoCursoPG")).asInteger();
        m_aproveitamento = e.field(QStringLiteral("AproveitamentoCreditos")).asInteger();
        ui->EditAluno->setText(e.field(QStringLiteral("NomePessoa")).asString());
        ui->EditIngresso->setText(e.field(QStringLiteral("DataIngresso"))
                                      .asDate()
                                      .toString(QStringLiteral("dd/MM/yyyy")));
        ui->LabelIngresso->show();
        ui->EditIngresso->show();
        LeObservacao();
        ui->Memo1->setPlainText(ObservacaoLida());
    });
    // Relies on the callback having run by the time Escolhe returns: it reads the person and link
    // set there.
    CarregaHistoricos();
    AlteraEstadoForm(m_curso.empty() ? EstadoForm::Navegando : EstadoForm::Edicao);
}

// The link's observation as stored, kept for the save to compare.
void TFormHistoricoAluno::LeObservacao()
{
    m_observacao.close();
    m_observacao.setParam(QStringLiteral("P"), m_pessoa);
    m_observacao.setParam(QStringLiteral("N"), m_vinculo);
    m_observacao.open();
}

QString TFormHistoricoAluno::ObservacaoLida()
{
    // A link with no stored row reads as empty text, the same as a blank observation.
    return m_observacao.isEmpty() ? QString()
                                  : m_observacao.field(QStringLiteral("Observacao")).asString();
}

void TFormHistoricoAluno::ReleObservacao()
{
    // Kept as first read, another desk's change or first observation would
    // refuse every retry. One typed in the box stays, and the retry writes it
    // over the one stored now; a box left as it showed the one read shows the
    // one stored now.
    const bool digitada = !ui::showsValue(ui->Memo1, ObservacaoLida());
    // Must come after the comparison above, which needs the value read before; this call replaces
    // it.
    LeObservacao();
    if (!digitada)
        ui->Memo1->setPlainText(ObservacaoLida());
}

// Whatever was moved but not saved is dropped, since both lists are taken from the database again.
// Without a student they just stay empty.
void TFormHistoricoAluno::CarregaHistoricos()
{
    m_pos.clear();
    m_curso.clear();
    if (m_pessoa != 0) {
        m_pos = historico::ItensDisponiveis(Conexao(), m_pessoa, m_vinculo);
        m_curso = historico::ItensDoHistorico(Conexao(), m_pessoa, m_vinculo);
    }
    MostraListas();
}

// Every change to the order or content of m_pos or m_curso has to be followed by this call: until
// then the places stored in the rows still describe the old vectors.
void TFormHistoricoAluno::MostraListas()
{
    const std::pair<db::MemoryDataSet*, const historico::Itens*> listas[] = {
        {&MDHistoricoPos, &m_pos}, {&MDHistoricoCurso, &m_curso}};
    for (const auto& [lista, itens] : listas) {
        std::vector<QVariantList> linhas;
        int indice = 0;
        for (const Item& i : *itens) {
            // Being from outside is tested first; the origin link decides the colour only for the
            // rest.
            const Cor cor = i.externo()                              ? Externo
                            : i.NrSeqAlunoCursoPGOrigem == m_vinculo ? DoVinculo
                                                                     : Outro;
            // The order of the values is the one in which declaraLista added the fields. The
            // running number is the item's position in its vector, counted from 0 for each list.
            linhas.push_back({i.Periodo, i.SiglaAtividadeEnsino, i.Atividade, i.Situacao,
                              i.Conceito, indice++, static_cast<int>(cor)});
        }
        lista->setRows(std::move(linhas));
        lista->clearSelection();
        lista->first();
    }
    // Called once both datasets have their new rows, because the buttons and the totals depend on
    // the two lists together.
    AtualizaSetas();
    CalculaCreditos();
}

void TFormHistoricoAluno::AtualizaSetas()
{
    ui->BBVai->setEnabled(!m_pos.empty());
    ui->BBVaiTudo->setEnabled(!m_pos.empty());
    ui->BBVolta->setEnabled(!m_curso.empty());
    ui->BBVoltaTudo->setEnabled(!m_curso.empty());
    // A class is shown by the classes module's window, once it is there.
    const int atual = Atual(MDHistoricoPos);
    // An empty list gives -1 and turns the button off, as does a place beyond the end of m_pos,
    // which must not be indexed. An item that isn't a class needs no registered window, since
    // ButtonDadosTurmaClick shows it in TFormDadosAtividade.
    ui->ButtonDadosTurma->setEnabled(
        atual >= 0 && atual < static_cast<int>(m_pos.size()) &&
        (!m_pos[atual].turma() || AberturaHistoricoRegistrada().DadosTurma));
}

// Gives the position in m_pos or m_curso, not the row number in the grid, and -1 for an empty
// list; callers have to test for that before indexing.
int TFormHistoricoAluno::Atual(db::MemoryDataSet& lista) const
{
    if (lista.isEmpty())
        return -1;
    return static_cast<int>(lista.field(kIndice).asInteger());
}

// The selected items in list order; the current one when none is selected.
std::vector<int> TFormHistoricoAluno::Selecionadas(db::MemoryDataSet& lista) const
{
    std::vector<int> indices;
    const int coluna = lista.fieldIndex(kIndice);
    for (int r = 0; r < lista.recordCount(); ++r)
        if (lista.isSelectedAt(r))
            indices.push_back(lista.valueAt(r, coluna).toInt());
    // Ascending order is a rule for the callers: Vai and Volta erase by walking these positions
    // backwards, which is right only when they are sorted.
    std::sort(indices.begin(), indices.end());
    if (indices.empty() && Atual(lista) >= 0)
        indices.push_back(Atual(lista));
    return indices;
}

bool TFormHistoricoAluno::TurmaFechada(const Item& item) const
{
    // An item that isn't a class can't be closed, so the lookup is skipped.
    if (!item.turma())
        return false;
    frame::TDados dados;
    dados.setConnectionName(Conexao().connectionName());
    return dados.TurmaFechada(item.CodTurma, item.PeriodoLetivoValidade, item.NrSeqTurma,
                              item.CodAtividadeEnsino);
}

qlonglong TFormHistoricoAluno::ProximoNumero() const
{
    // Past the stored rows too: a number of a stored row moved back would
    // otherwise be given again, and the save would delete the new item's row.
    qlonglong maior = historico::MaiorNumeroGravado(Conexao(), m_pessoa, m_vinculo);
    // Numbers given in this session exist only in memory, so both lists are searched as well. With
    // 7 the highest stored and 9 already in a list, the next is 10.
    for (const historico::Itens* lista : {&m_pos, &m_curso})
        for (const Item& i : *lista)
            maior = std::max(maior, i.NrSeqHistoricoCurso);
    return maior + 1;
}

// The item comes by value, so the source vector keeps its own and the caller erases it afterwards.
// The insertion may move the contents of destino, so references into it don't survive the call.
void TFormHistoricoAluno::MoveAtividade(Item item, historico::Itens& destino)
{
    // Beside the last item of the same origin, else at the top.
    auto ultimo = std::find_if(destino.rbegin(), destino.rend(), [&](const Item& i) {
        return i.NrSeqAlunoCursoPGOrigem == item.NrSeqAlunoCursoPGOrigem;
    });
    // base() of a reverse iterator points just behind the element found. With origins 1, 1, 2 in
    // the list, a new item of origin 1 goes in at position 2, before the 2.
    destino.insert(ultimo == destino.rend() ? destino.begin() : ultimo.base(), std::move(item));
}

bool TFormHistoricoAluno::TestaDiplomaLegal(Item& item, bool novo)
{
    // A stored row's equivalences as the dialog first reads them: the save
    // replaces them only while they are still so.
    if (!novo && !item.EquivalenciasLidas)
        item.EquivalenciasLidas = historico::EquivalenciasGravadas(Conexao(), m_pessoa, m_vinculo,
                                                                   item.NrSeqHistoricoCurso);
    // The dialog gets a copy, so a cancelled validation doesn't leave a new number or kind in the
    // list's item.
    Item copia = item;
    if (novo)
        copia.NrSeqHistoricoCurso = ProximoNumero();
    // MDEqui goes in whole, with the pending equivalences of every item, not just this one's.
    TFormEquivalencia dialogo(contexto(), {m_pessoa, m_vinculo, m_orgao}, copia, MDEqui, novo,
                              this);
    if (!dialogo.Executa())
        return false;
    item = dialogo.Item();
    // An item from outside has no origin link. With 0, all such items count as one origin, and
    // MoveAtividade keeps them together.
    if (item.externo())
        item.NrSeqAlunoCursoPGOrigem = 0;
    // The item's pending equivalences are now exactly the dialog's.
    std::erase_if(MDEqui, [&](const historico::Equivalencia& e) {
        // The three keys are needed together, as an item's number is counted within one person's
        // link.
        return e.CodPessoa == m_pessoa && e.NrSeqAlunoCursoPG == m_vinculo &&
               e.NrSeqHistoricoCurso == item.NrSeqHistoricoCurso;
    });
    // The old entries were removed first, so opening the same item twice doesn't double its
    // equivalences.
    MDEqui.insert(MDEqui.end(), dialogo.Lista().begin(), dialogo.Lista().end());
    AlteraEstadoForm(EstadoForm::Edicao);
    return true;
}

// Both lists are searched because an item taken out of the history keeps its number, and its
// stored row is still there until the save. Items whose equivalences have not been read are passed
// over.
void TFormHistoricoAluno::ReleEquivalencias()
{
    // Kept as first read, another desk's change would refuse every retry.
    // The equivalences chosen stay pending: the retry writes them over what
    // is stored now.
    for (historico::Itens* lista : {&m_curso, &m_pos})
        for (Item& i : *lista)
            if (i.EquivalenciasLidas)
                i.EquivalenciasLidas = historico::EquivalenciasGravadas(
                    Conexao(), m_pessoa, m_vinculo, i.NrSeqHistoricoCurso);
}

// Works in two passes: first each item is validated and numbered where it stands, then the
// accepted ones are moved. The result is true only if every item asked for was moved, which
// BBVaiTudoClick uses to decide whether to go on.
bool TFormHistoricoAluno::Vai(const std::vector<int>& indices)
{
    if (indices.empty())
        return false;
    if (TurmaFechada(m_pos[indices.front()]))
        return false;
    std::vector<int> movidos;
    bool completo = true;
    for (int indice : indices) {
        Item& item = m_pos[indice];
        // The link's own items go in without the dialog, except those from outside or with NrSeq
        // 15; proficiency items skip it whatever their origin.
        const bool semDialogo =
            (item.NrSeqAlunoCursoPGOrigem == m_vinculo && !item.externo() && item.NrSeq != 15) ||
            item.proficiencia();
        if (semDialogo) {
            // The dialog path gives the new number, so a proficiency item of another link, which
            // skips it, gets one here. It is stored in m_pos at once, so the next item in the loop
            // sees it and gets a higher one.
            if (item.proficiencia() && item.NrSeqAlunoCursoPGOrigem != m_vinculo)
                item.NrSeqHistoricoCurso = ProximoNumero();
        } else if (!TestaDiplomaLegal(item, true)) {
            // A cancelled dialog ends the loop, but what was accepted before it still moves. With
            // three selected and the second cancelled, the first moves, the other two stay, and
            // the result is false.
            completo = false;
            break;
        }
        // True when the link has no stored row with this number. An item taken out and put back
        // before a save still has its row, so the count is 1 and the mark is false.
        item.Salvar = db::selectValue(Conexao(),
                                      QStringLiteral("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG "
                                                     "WHERE CodPessoa = :P AND NrSeqAlunoCursoPG = "
                                                     ":N AND NrSeqHistoricoCurso = :H"),
                                      {{QStringLiteral("P"), m_pessoa},
                                       {QStringLiteral("N"), m_vinculo},
                                       {QStringLiteral("H"), item.NrSeqHistoricoCurso}})
                          .toInt() == 0;
        movidos.push_back(indice);
    }
    // Copies everything before erasing anything: m_pos doesn't shrink in this pass, so the
    // collected positions stay valid.
    for (int indice : movidos)
        MoveAtividade(m_pos[indice], m_curso);
    // Erased from the back, so the positions still to come don't shift. For 0 and 2, item 2 goes
    // first and item 0 is still at 0.
    for (auto it = movidos.rbegin(); it != movidos.rend(); ++it)
        m_pos.erase(m_pos.begin() + *it);
    if (!movidos.empty())
        Movido();
    return completo && !movidos.empty();
}

void TFormHistoricoAluno::Movido()
{
    // The rows are rebuilt at once, since the places they hold no longer match the vectors. The
    // change mark then makes closing the window ask about unsaved data.
    MostraListas();
    AlteraEstadoForm(EstadoForm::Edicao);
    m_alterado = true;
}

void TFormHistoricoAluno::BBVaiClick()
{
    Vai(Selecionadas(MDHistoricoPos));
}

void TFormHistoricoAluno::BBVaiTudoClick()
{
    // Position 0 is always the next item, because each successful pass removes the one before. The
    // loop ends when the list is empty or Vai returns false, as for a closed class or a cancelled
    // dialog.
    while (!m_pos.empty() && Vai({0})) {
    }
}

// All or nothing: every selected item is checked before the first one moves, so a refusal leaves
// both lists untouched.
void TFormHistoricoAluno::Volta(const std::vector<int>& indices)
{
    if (indices.empty())
        return;
    // No item of this ingress leaves the history, whichever of the selected.
    for (int indice : indices) {
        const Item& item = m_curso[indice];
        // The tests on the item itself come first, so the database is asked only about the link's
        // own items that aren't an "Aproveitamento".
        if (item.NrSeqAlunoCursoPGOrigem == m_vinculo && item.Situacao != u8("Aproveitamento") &&
            historico::AtividadeDoIngresso(Conexao(), m_pessoa, m_vinculo, item)) {
            msg().information(
                u8("A atividade não pode ser excluída do histórico pois é deste ingresso!"));
            return;
        }
        if (TurmaFechada(item))
            return;
    }
    // Each keeps its number, so that the save deletes its stored row.
    for (int indice : indices)
        MoveAtividade(m_curso[indice], m_pos);
    for (auto it = indices.rbegin(); it != indices.rend(); ++it)
        m_curso.erase(m_curso.begin() + *it);
    Movido();
}

void TFormHistoricoAluno::BBVoltaClick()
{
    Volta(Selecionadas(MDHistoricoCurso));
}

void TFormHistoricoAluno::BBVoltaTudoClick()
{
    // All positions go in a single call, so one refused item keeps the whole history in place,
    // whereas BBVaiTudoClick moves one item at a time and keeps what has already gone over.
    std::vector<int> todos(m_curso.size());
    for (int i = 0; i < static_cast<int>(todos.size()); ++i)
        todos[i] = i;
    Volta(todos);
}

void TFormHistoricoAluno::GridCursoDblClick()
{
    const int indice = Atual(MDHistoricoCurso);
    // The link's own items have no validation to look at again. For the others the dialog works
    // with the number they already have, as no new item is being added.
    if (indice < 0 || m_curso[indice].NrSeqAlunoCursoPGOrigem == m_vinculo)
        return;
    if (TestaDiplomaLegal(m_curso[indice], false)) {
        // Only a confirmed dialog counts as a change. The lists are rebuilt because the validation
        // may alter the item's colour and the credit totals.
        m_alterado = true;
        MostraListas();
    }
}

void TFormHistoricoAluno::ButtonDadosTurmaClick()
{
    const int indice = Atual(MDHistoricoPos);
    if (indice < 0)
        return;
    // Leaves the editing state before another window opens; FormActivate sets it again from the
    // content of the history.
    AlteraEstadoForm(EstadoForm::Navegando);
    // A copy, so it doesn't depend on m_pos staying as it is while another window is opened.
    const Item item = m_pos[indice];
    if (item.turma()) {
        // The class window comes with the classes module.
        if (const auto& abre = AberturaHistoricoRegistrada().DadosTurma)
            abre(contexto(), {m_pessoa, item.CodAtividadeEnsino, item.PeriodoLetivoValidade,
                              item.CodTurma, item.NrSeqTurma});
        return;
    }
    frame::BarraRegistro* barra = contexto().barra;
    if (!barra || !barra->mdiArea())
        return;
    const QSqlDatabase base = Conexao();
    barra->MostraJanela(QStringLiteral("FormDadosAtividade"),
                        [base] { return new TFormDadosAtividade(base); });
    // The window is looked up by its type, so it gets the item whether it was just created or
    // already open. An item without an origin link is shown under the chosen one.
    for (QMdiSubWindow* sub : barra->mdiArea()->subWindowList())
        if (auto* janela = qobject_cast<TFormDadosAtividade*>(sub->widget()))
            janela->Mostra(
                m_pessoa,
                item.NrSeqAlunoCursoPGOrigem != 0 ? item.NrSeqAlunoCursoPGOrigem : m_vinculo, item);
}

// Uses the pending equivalences if there are some, else the stored ones, else the item's own
// credits. An item of 4 credits that stands for activities of 2 and 3 counts as 5.
double TFormHistoricoAluno::CreditosValidacao(const Item& item) const
{
    historico::Equivalencias equivalencias;
    for (const historico::Equivalencia& e : MDEqui)
        if (e.CodPessoa == m_pessoa && e.NrSeqAlunoCursoPG == m_vinculo &&
            e.NrSeqHistoricoCurso == item.NrSeqHistoricoCurso)
            equivalencias.push_back(e);
    // Number 0 means the item has no number in this history yet, so there is nothing stored to
    // look for.
    if (equivalencias.empty() && item.NrSeqHistoricoCurso != 0)
        equivalencias = historico::EquivalenciasGravadas(Conexao(), m_pessoa, m_vinculo,
                                                         item.NrSeqHistoricoCurso);
    if (equivalencias.empty())
        return item.Creditos;
    double soma = 0;
    for (const historico::Equivalencia& e : equivalencias)
        soma +=
            historico::CreditosAtividade(Conexao(), e.CodAtividadeEnsino, e.PeriodoLetivoValidade);
    return soma;
}

void TFormHistoricoAluno::CalculaCreditos()
{
    double cursados = 0, outroIngresso = 0, externo = 0;
    // The available list gives the first three sums. An item that is neither from outside nor a
    // class adds to none of them.
    for (const Item& i : m_pos) {
        if (i.externo())
            externo += i.Creditos;
        else if (i.turma())
            (i.NrSeqAlunoCursoPGOrigem == m_vinculo && i.NrSeq != 15 ? cursados : outroIngresso) +=
                i.Creditos;
    }
    double aprovados = 0, matriculados = 0, validacao = 0;
    // Classes of this link count by their situation, and one that is neither approved, validated
    // nor enrolled adds nothing. Items of other links count by what they were validated for,
    // leaving out outside items, proficiencies and enrolments.
    for (const Item& i : m_curso) {
        const bool doVinculo = i.NrSeqAlunoCursoPGOrigem == m_vinculo;
        if (doVinculo && i.turma()) {
            if (i.Situacao == u8("Aprovado") || i.Situacao == u8("Validação"))
                aprovados += i.Creditos;
            else if (i.Situacao == u8("Matriculado"))
                matriculados += i.Creditos;
        } else if (doVinculo && i.acompanhamento()) {
            aprovados += i.Creditos;
        } else if (!doVinculo && !i.externo() && !i.proficiencia() &&
                   i.Situacao != u8("Matriculado")) {
            validacao += CreditosValidacao(i);
        }
    }
    // Rounding is for display only and comes after adding up, so a total may differ from the sum
    // of the figures shown: 1.5 and 1.5 appear as 2 and 2, with a total of 3.
    auto mostra = [](QLineEdit* e, double v) { e->setText(QString::number(qRound64(v))); };
    mostra(ui->EditCursados, cursados);
    mostra(ui->EditOutroIngresso, outroIngresso);
    mostra(ui->EditExterno, externo);
    // Covers only what is still in the left list, so it goes down when a counted item moves into
    // the history.
    mostra(ui->EditTotal, cursados + outroIngresso + externo);
    mostra(ui->EditAprovados, aprovados);
    mostra(ui->EditMatriculados, matriculados);
    mostra(ui->EditValidacao, validacao);
    // Comes from the student's link as read by the search, not from the lists, so moving items
    // doesn't change it.
    mostra(ui->EditAproveitamento, static_cast<double>(m_aproveitamento));
}

void TFormHistoricoAluno::Salvamento()
{
    // The result can be dropped here: Grava tells the user of a failure itself. Transcricao is the
    // caller that needs it.
    Grava();
}

bool TFormHistoricoAluno::Grava()
{
    if (m_curso.empty()) {
        msg().information(u8("É necessário selecionar alguma atividade!"));
        return false;
    }
    historico::Gravacao g;
    g.CodPessoa = m_pessoa;
    g.NrSeqAlunoCursoPG = m_vinculo;
    g.Usuario = usuario().CodPessoa.toLongLong();
    g.Observacao = ui->Memo1->toPlainText();
    // Passed by address, so m_observacao must stay as it was read until GravaHistorico has
    // finished.
    g.ObservacaoLida = &m_observacao;
    g.ObservacaoMostrada = ui::shownText(ui->Memo1);
    try {
        // The history as edited: a line taken out or an observation cleared
        // is part of the change.
        frame::SalvaPeloAto(Conexao(), db::UpdateKind::Modify, [&] {
            // The left list goes along too: items taken out of the history wait there with their
            // numbers, by which their stored rows are deleted.
            historico::GravaHistorico(Conexao(), g, m_curso, m_pos, MDEqui);
        });
    } catch (const std::exception& e) {
        // Rolled back whole: the lists, their marks and the observation typed
        // stay as they were; another desk's change or first observation is
        // said in the usual words, and what the save holds as read is read
        // again, for the retry to compare what is stored now.
        const auto* erro = dynamic_cast<const db::DbError*>(&e);
        // Only these two kinds get their own explanation before the general message; after any
        // other failure only the general one appears, and nothing is read again.
        if (erro && (erro->kind() == db::DbError::Kind::NoRowAffected ||
                     erro->kind() == db::DbError::Kind::DuplicateKey))
            relataFalha(std::current_exception());
        msg().information(u8("Dados não foram salvos!"));
        if (erro && erro->kind() == db::DbError::Kind::NoRowAffected)
            frame::ReleAposRecusaDita([this] {
                // A row that was not affected may belong to the equivalences or to the
                // observation, so both are read again. A duplicate key calls for the observation
                // alone.
                ReleEquivalencias();
                ReleObservacao();
            });
        else if (erro && erro->kind() == db::DbError::Kind::DuplicateKey)
            ReleObservacao();
        return false;
    }
    // What was just written becomes the basis for comparison in the next save.
    LeObservacao();
    // The pending equivalences of this link are stored by now. Kept, they would still be taken
    // before the stored ones when credits are counted. Those of other links stay.
    std::erase_if(MDEqui, [&](const historico::Equivalencia& e) {
        return e.CodPessoa == m_pessoa && e.NrSeqAlunoCursoPG == m_vinculo;
    });
    AlteraEstadoForm(EstadoForm::Navegando);
    m_alterado = false;
    // Both lists are read again, so the items carry what the database holds and not the marks of
    // the session just saved.
    CarregaHistoricos();
    return true;
}

void TFormHistoricoAluno::Transcricao(bool imprimir)
{
    const auto& abre = AberturaHistoricoRegistrada().Historico;
    if (!abre)
        return;
    // Both buttons stay off while it runs, whatever happens.
    struct Botoes
    {
        QWidget* a;
        QWidget* b;
        ~Botoes()
        {
            a->setEnabled(true);
            b->setEnabled(true);
        }
    } botoes{ui->BVisualizar, ui->BitBtn1};
    ui->BVisualizar->setEnabled(false);
    ui->BitBtn1->setEnabled(false);
    // The request below carries only keys and printing choices, not the items, so the history has
    // to be stored before the report opens. A refused save stops here, and the guard turns the
    // buttons on again.
    if (!Grava())
        return;
    // The DELETE fails when this connection has no such table yet, and that failure is the cue to
    // create it.
    const QSqlDatabase base = Conexao();
    // Written without the check: a work table: the transcript's scratch rows
    // of this connection, emptied before the report fills them again.
    if (!db::execIgnoringError(base, QStringLiteral("DELETE FROM ") + kTabelaHistorico))
        db::exec(base, QStringLiteral("CREATE TEMP TABLE ") + kTabelaHistorico +
                           QStringLiteral(" (Obs VARCHAR(1))"));
    PedidoHistorico p;
    p.CodPessoa = m_pessoa;
    p.CodCurso = m_codCurso;
    p.NrSeqAlunoCursoPG = m_vinculo;
    // The unit is looked up from the course only when the logo is wanted; otherwise the field
    // keeps its initial value.
    if (ui->LogoAtivosSim->isChecked())
        p.CodOrgaoLogo = db::selectValue(base,
                                         QStringLiteral("SELECT CodOrgao FROM CURSOPG WHERE "
                                                        "CodCurso = :C"),
                                         {{QStringLiteral("C"), m_codCurso}})
                             .toLongLong();
    p.Banca = ui->RadioGroup1Sim->isChecked();
    p.Curriculo = ui->RadioGroup2Sim->isChecked();
    p.Situacao = ui->RadioGroup3Sim->isChecked();
    // The one choice that is turned round: "Sim" in this group asks for less than all activities.
    p.TodasAtividades = !ui->RadioGroup4Sim->isChecked();
    p.ConceitoParcialBanca = ui->RadioGroup5Sim->isChecked();
    p.MelhoresConceitos = ui->RadioGroup6Sim->isChecked();
    p.Imprimir = imprimir;
    abre(contexto(), this, p);
}

void RegistraHistoricoAluno(frame::TFormPrincipal& principal)
{
    principal.LigaAcao(QStringLiteral("ActionHistoricoAlunoNoCurso"),
                       principal.AbreJanela<TFormHistoricoAluno>());
}

} // namespace alunos
