/*
 * Collects the filters of a report on students with special needs and hands them to it. The
 * constructor fills three pairs of lists from the database, and buttons, double clicks and
 * switches move items between them through MoveRegistroLista, so the selected lists themselves
 * record the chosen types. The scope decides which search ComboEdit1ButtonClick opens and which
 * codes it stores. opcoes() gathers codes and types for both the student search and the report;
 * Solicita then adds order and dates.
 */
#include "relatorios/alunos/formnecessidades.h"

#include "components/localiza/pesquisa.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"
#include "relatorios/alunos/pesquisasrelatorio.h"
#include "ui_formnecessidades.h"

#include <QCheckBox>
#include <QListWidget>

namespace relalunos {

namespace {

using EscopoNecessidades = OpcoesNecessidades::Escopo;

const QString kAplicacaoNecessidades = QStringLiteral("pg0159");

// The sort entries, each a column of the report's select list.
const QStringList kClassificacao = {
    QStringLiteral("0Nível do Curso;NC.NomeNivelCursoPG;NomeNivelCursoPG"),
    QStringLiteral("0Nome da Pessoa;v_PA.NomePessoa;NomePessoa"),
    QStringLiteral("0Curso;CU.NomeCurso;NomeCurso"),
    QStringLiteral("0Data de Ingresso;APG.DataIngresso;DataIngresso"),
    QStringLiteral("0Data de Saída;APG.DataSaida;DataSaida"),
};

} // namespace

TFormNecessidadesEspeciais::TFormNecessidadesEspeciais(const frame::Contexto& contexto,
                                                       QWidget* parent)
    : TFormSelecaoRelatorio(contexto, kAplicacaoNecessidades, false, parent),
      ui(std::make_unique<Ui::TFormNecessidadesEspeciais>())
{
    // The widgets exist only from here on, so the three groups below must be filled after this
    // call and before Carrega uses them.
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormNecessidadesEspeciais"));
    // The form is deleted when it closes, so it has to be created with new, and a plain pointer to
    // it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // Filled by position: switch, group, available list, selected list, then the buttons for some,
    // all, some back and all back. Two swapped buttons would still compile and would move items
    // the wrong way.
    m_necessidades = {ui->CheckBox1,           ui->GBNecessidade,      ui->GridDispNecessidades,
                      ui->GridSelNecessidades, ui->BVaiNecessidades,   ui->BVaiTNecessidades,
                      ui->BVoltaNecessidades,  ui->BVoltaTNecessidades};
    m_recursos = {ui->CheckBox2,    ui->GBRecursos,    ui->GridDispRecursos, ui->GridSelRecursos,
                  ui->BVaiRecursos, ui->BVaiTRecursos, ui->BVoltaRecursos,   ui->BVoltaTRecursos};
    m_apoios = {ui->CheckBox3, ui->GBApoio,    ui->GridDispApoio, ui->GridSelApoio,
                ui->BVaiApoio, ui->BVaiTApoio, ui->BVoltaApoio,   ui->BVoltaTApoio};
    Carrega(
        m_necessidades,
        QStringLiteral("select TipoNecessidadeEspecial, DenominacaoTipoNecessidadeEsp from "
                       "ADMINI.TIPONECESSIDADEESPECIAL order by DenominacaoTipoNecessidadeEsp"));
    Carrega(m_recursos,
            QStringLiteral("select TipoRecursoApoio, DenominacaoTipoRecursoApoio from "
                           "ADMINI.TIPORECURSOAPOIO order by DenominacaoTipoRecursoApoio"));
    Carrega(m_apoios,
            QStringLiteral("select TipoApoioNecessidade, DenominacaoTipoApoioNecessid from "
                           "ADMINI.TIPOAPOIONECESSIDADE order by DenominacaoTipoApoioNecessid"));
    for (Tipo* t : {&m_necessidades, &m_recursos, &m_apoios}) {
        // The lambdas below capture this copy of the widget pointers, so they depend neither on
        // the loop variable nor on the member being left unchanged.
        const Tipo tipo = *t;
        connect(tipo.vai, &QAbstractButton::clicked, this,
                [this, tipo] { MoveRegistroLista(tipo, tipo.disponiveis, false); });
        connect(tipo.vaiTodos, &QAbstractButton::clicked, this,
                [this, tipo] { MoveRegistroLista(tipo, tipo.disponiveis, true); });
        connect(tipo.volta, &QAbstractButton::clicked, this,
                [this, tipo] { MoveRegistroLista(tipo, tipo.selecionados, false); });
        connect(tipo.voltaTodos, &QAbstractButton::clicked, this,
                [this, tipo] { MoveRegistroLista(tipo, tipo.selecionados, true); });
        for (QListWidget* lista : {tipo.disponiveis, tipo.selecionados})
            connect(lista, &QListWidget::itemDoubleClicked, this,
                    [this, tipo, lista] { MoveRegistroLista(tipo, lista, false); });
        // Switched off, its selection goes back.
        connect(tipo.caixa, &QCheckBox::toggled, this, [this, tipo](bool ligada) {
            tipo.grupo->setEnabled(ligada);
            // Runs on switching on as well, where a list emptied by the last switch-off has
            // nothing to move. A group switched off therefore adds no type to opcoes().
            MoveRegistroLista(tipo, tipo.selecionados, true);
        });
    }
    for (QRadioButton* r : {ui->RadioButton1, ui->RadioButton2, ui->RadioButton3, ui->RadioButton5})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            // A change of scope toggles two buttons, one off and one on. Reacting only to the one
            // coming on runs MudaEscopo once, with the new scope already readable.
            if (marcado)
                MudaEscopo();
        });
    // Leave dates count only for those who left.
    connect(ui->RbNaoAtivos, &QRadioButton::toggled, ui->GroupAfastamento, &QWidget::setEnabled);
    connect(ui->DateEdit2, &QLineEdit::editingFinished, this,
            ui::reporting([this] { ConfereAte(ui->DateEdit1, ui->DateEdit2); }));
    connect(ui->DateEdit4, &QLineEdit::editingFinished, this,
            ui::reporting([this] { ConfereAte(ui->DateEdit3, ui->DateEdit4); }));
    connect(ui->ComboEdit1Botao, &QAbstractButton::clicked, this,
            ui::reporting([this] { ComboEdit1ButtonClick(); }));
    ui->PanelOrdenacao1->setListaClassificacao(kClassificacao);
    LigaBotoes(ui->BitBtn2, ui->BitBtn1);
}

// Defined here because the header only declares the Ui class, and unique_ptr needs the complete
// type to delete it.
TFormNecessidadesEspeciais::~TFormNecessidadesEspeciais() = default;

// Expects a query of two columns: the second is shown, the first goes into Qt::UserRole, where
// Selecionados reads the code back. Each item belongs to the list it is created in. Both lists are
// emptied first, so a repeated call also drops the choice made so far.
void TFormNecessidadesEspeciais::Carrega(const Tipo& tipo, const QString& sql)
{
    tipo.disponiveis->clear();
    tipo.selecionados->clear();
    const db::RowSet linhas = db::select(Conexao(), sql);
    for (const QVariantList& l : linhas.rows()) {
        auto* item = new QListWidgetItem(l.at(1).toString(), tipo.disponiveis);
        item->setData(Qt::UserRole, l.at(0));
    }
    AtualizaBotoes(tipo);
}

// Moves the highlighted rows, or all of them, into the other list of the same group. The source
// must be one of the two lists of tipo, because the target is taken to be the one it is not. The
// item objects themselves move, so their codes go along.
void TFormNecessidadesEspeciais::MoveRegistroLista(const Tipo& tipo, QListWidget* de, bool todos)
{
    QListWidget* para = de == tipo.disponiveis ? tipo.selecionados : tipo.disponiveis;
    if (todos)
        de->selectAll();
    QList<int> linhas;
    for (QListWidgetItem* item : de->selectedItems())
        linhas << de->row(item);
    // The selection comes in no guaranteed row order, and the removal below relies on ascending
    // rows.
    std::sort(linhas.begin(), linhas.end());
    QList<QListWidgetItem*> itens;
    // Removing from the bottom up keeps the remaining row numbers valid: with rows 1 and 3, row 3
    // goes first and row 1 is still row 1, whereas the reverse would turn row 3 into row 2.
    // Prepending restores the top-down order. takeItem gives up ownership, which addItem passes to
    // the other list.
    for (qsizetype i = linhas.size(); i-- > 0;)
        itens.prepend(de->takeItem(linhas[i]));
    for (QListWidgetItem* item : itens)
        para->addItem(item);
    de->clearSelection();
    para->clearSelection();
    // Highlights the row that is now current, so repeated clicks can move one item after another.
    // An emptied list has no current item.
    if (de->currentItem())
        de->currentItem()->setSelected(true);
    AtualizaBotoes(tipo);
}

// Goes by whether a list has items, not by the highlight. A button may thus be pressed with
// nothing highlighted, and the move then changes nothing.
void TFormNecessidadesEspeciais::AtualizaBotoes(const Tipo& tipo)
{
    const bool disponiveis = tipo.disponiveis->count() > 0;
    const bool selecionados = tipo.selecionados->count() > 0;
    tipo.vai->setEnabled(disponiveis);
    tipo.vaiTodos->setEnabled(disponiveis);
    tipo.volta->setEnabled(selecionados);
    tipo.voltaTodos->setEnabled(selecionados);
}

// Returns code and text of each chosen type in list order; an empty list gives an empty result.
QList<TipoApoio> TFormNecessidadesEspeciais::Selecionados(const Tipo& tipo)
{
    QList<TipoApoio> tipos;
    for (int i = 0; i < tipo.selecionados->count(); ++i) {
        const QListWidgetItem* item = tipo.selecionados->item(i);
        tipos.append({item->data(Qt::UserRole).toLongLong(), item->text()});
    }
    return tipos;
}

EscopoNecessidades TFormNecessidadesEspeciais::escopo() const
{
    if (ui->RadioButton1->isChecked())
        return EscopoNecessidades::Programa;
    if (ui->RadioButton2->isChecked())
        return EscopoNecessidades::Curso;
    if (ui->RadioButton3->isChecked())
        return EscopoNecessidades::Aluno;
    // Also the answer when no button is checked, as RadioButton5 is not tested by itself.
    return EscopoNecessidades::Todos;
}

// Emptying the box makes consiste ask for a new pick after a change of scope. The stored codes
// keep their values, so whoever reads them has to look at the scope first.
void TFormNecessidadesEspeciais::MudaEscopo()
{
    const bool todos = escopo() == EscopoNecessidades::Todos;
    ui->ComboEdit1->clear();
    ui->ComboEdit1->setEnabled(!todos);
    ui->ComboEdit1Botao->setEnabled(!todos);
}

// Empties only the end box, and only if both dates are present and the end is earlier: 10 March to
// 9 March is refused, 10 March to 10 March passes.
void TFormNecessidadesEspeciais::ConfereAte(QLineEdit* de, QLineEdit* ate)
{
    const std::optional<QDate> inicio = DataDaCaixa(de);
    const std::optional<QDate> fim = DataDaCaixa(ate);
    if (inicio && fim && *fim < *inicio) {
        ate->clear();
        ui::MessageService::instance().warning(QStringLiteral("Data inválida!"));
    }
}

// The switch only prepares the dialog and the callback that stores the picked row; both are put to
// use after it, in one place for the three scopes.
void TFormNecessidadesEspeciais::ComboEdit1ButtonClick()
{
    std::unique_ptr<localiza::TLocalizaBDDialog> d;
    std::function<void(db::DataSet&)> escolhe;
    db::Params params = ParametrosDireitos();
    switch (escopo()) {
    case EscopoNecessidades::Todos:
        // Nothing to pick here, and leaving now keeps the null dialog pointer from being used
        // below.
        return;
    case EscopoNecessidades::Programa:
        d = PesquisaProgramas(Conexao(), this, EscopoTotal(), "Nome do Programa");
        escolhe = [this](db::DataSet& q) {
            ui->ComboEdit1->setText(q.field(QStringLiteral("NomeOrgao")).asString());
            m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        };
        break;
    case EscopoNecessidades::Curso:
        d = PesquisaCursos(Conexao(), this, EscopoTotal());
        // A course brings its unit along, so m_orgao is also right for the logo that Solicita
        // loads.
        escolhe = [this](db::DataSet& q) {
            ui->ComboEdit1->setText(q.field(QStringLiteral("NomeCurso")).asString());
            m_curso = q.field(QStringLiteral("CodCurso")).asInteger();
            m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        };
        break;
    case EscopoNecessidades::Aluno: {
        // Only students with the selected types, by the report's rule.
        const QString tipos = TQRNecessidadesEspeciais::CriteriosTipos(opcoes(), &params);
        // The inner join leaves out students without a registered need. The resource and support
        // joins are left joins, so lacking either does not by itself exclude a student.
        d = PesquisaAlunos(
            Conexao(), this, EscopoTotal(),
            QStringLiteral("join ADMINI.NECESSIDADEESPECIALPESSOA NEP on (NEP.CodPessoa = "
                           "P.CodPessoa) left join ADMINI.RECURSOAPOIOUTILIZADO RAU on "
                           "(RAU.CodPessoa = NEP.CodPessoa) left join "
                           "ADMINI.APOIOPORTADORNECESSIDADEESP APN on (APN.CodPessoa = "
                           "NEP.CodPessoa)"),
            tipos);
        escolhe = [this](db::DataSet& q) {
            ui->ComboEdit1->setText(q.field(QStringLiteral("NomePessoa")).asString());
            m_pessoa = q.field(QStringLiteral("CodPessoa")).asInteger();
            m_curso = q.field(QStringLiteral("CodCurso")).asInteger();
            m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        };
        break;
    }
    }
    // Has to follow the switch: in the student scope CriteriosTipos is also given params, for the
    // criteria it writes into the search.
    localiza::ParametrosPesquisa(*d, params);
    d->Escolhe(escolhe);
}

// Tests the box text, which the search callback sets together with the codes and MudaEscopo
// clears.
bool TFormNecessidadesEspeciais::consiste()
{
    const EscopoNecessidades e = escopo();
    if (e == EscopoNecessidades::Todos || !ui->ComboEdit1->text().isEmpty())
        return true;
    AvisaSemDados(e == EscopoNecessidades::Programa ? QStringLiteral("Deve selecionar um Programa!")
                  : e == EscopoNecessidades::Curso  ? QStringLiteral("Deve selecionar um Curso!")
                                                    : QStringLiteral("Deve selecionar um Aluno!"));
    return false;
}

// Holds what the student search and the report share; order and dates are left to Solicita.
// Without a user in the context, usuario and grupo keep their defaults.
OpcoesNecessidades TFormNecessidadesEspeciais::opcoes() const
{
    OpcoesNecessidades o;
    o.escopo = escopo();
    o.orgao = m_orgao;
    o.curso = m_curso;
    o.pessoa = m_pessoa;
    o.necessidades = Selecionados(m_necessidades);
    o.recursos = Selecionados(m_recursos);
    o.apoios = Selecionados(m_apoios);
    o.ativos = ui->RbAtivos->isChecked();
    o.imprimeSelecao = ui->RbSelecaoSim->isChecked();
    o.escopoTotal = EscopoTotal();
    if (contexto().usuario) {
        o.usuario = contexto().usuario->CodPessoa.toLongLong();
        o.grupo = contexto().usuario->Grupo;
    }
    return o;
}

void TFormNecessidadesEspeciais::Solicita(bool imprime)
{
    OpcoesNecessidades o = opcoes();
    o.ordem = ui->PanelOrdenacao1->ClausulaOrderBy();
    // A box that yields no date is passed on as a null QDate, not as some default day.
    const auto dia = [](const QLineEdit* caixa) { return DataDaCaixa(caixa).value_or(QDate()); };
    o.ingressoDe = dia(ui->DateEdit1);
    o.ingressoAte = dia(ui->DateEdit2);
    // "Ativos" have no leave: dates typed before count for nothing.
    if (!o.ativos) {
        o.saidaDe = dia(ui->DateEdit3);
        o.saidaAte = dia(ui->DateEdit4);
    }
    auto rel = std::make_unique<TQRNecessidadesEspeciais>(Conexao());
    rel->CarregaLogotipoOrgao(o.escopo == EscopoNecessidades::Todos ? -1 : int(m_orgao));
    rel->InicializaRelatorio(o);
    Executa(std::move(rel), imprime);
}

} // namespace relalunos
