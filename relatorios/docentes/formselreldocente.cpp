/*
 * Builds the form that asks for a listing of teachers and turns its state into a PedidoDocentes.
 * Each situation (active, not active, all) has its own panel in a stack, and the situation's
 * number is the common index into the stack, m_paineis, g_tipos and kChecagens. consiste has
 * defineTipo turn the ticked boxes into a kind, kept in g_tipos, and then tests the boxes that
 * kind needs. Solicita reads the kept kind back, so it relies on consiste having run first.
 */
#include "relatorios/docentes/formselreldocente.h"

#include "components/localiza/pesquisa.h"
#include "platform/db/clock.h"
#include "platform/ui/messages.h"
#include "relatorios/docentes/credenciadosui.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace reldocentes {

namespace {

// The kinds asked for, per situation, kept while the program runs.
int g_tipos[3] = {0, 0, 0};

// Names the sort of box a check looks at, not a widget: consiste maps it to the visible panel's
// own edit, so one table serves all three panels.
enum class Caixa { Programa, Inicio, Fim };
struct Checagem
{
    Caixa caixa;
    const char* mensagem;
};
// The wording varies between entries for the same box, so the entry used in the table decides
// which text the user sees.
const Checagem P{Caixa::Programa, "Você deve selecionar um Programa!"};
const Checagem I1{Caixa::Inicio, "Você deve selecionar uma Data de Início!"};
const Checagem I2{Caixa::Inicio, "Você deve selecionar uma Data de Início"};
const Checagem I3{Caixa::Inicio, "Você deve selecionar uma Data de Início !"};
const Checagem F1{Caixa::Fim, "Você deve selecionar uma Data de Fim!"};
const Checagem F2{Caixa::Fim, "Você deve selecionar uma Data Fim!"};

// The checks of each kind, per situation, in their order.
struct ChecagensDoTipo
{
    // Only labels the row: checagens() finds a row by its position, so the rows must stay in the
    // order 0 to 6.
    int tipo;
    std::initializer_list<Checagem> checagens;
};
// A kind number means nothing without its situation. Kind 5 needs both range starts, {I1, F1}, for
// active teachers, but only {I1} in the other two rows.
const ChecagensDoTipo kChecagens[3][7] = {
    {{0, {P, I1}}, {1, {P}}, {2, {I1}}, {3, {F1}}, {4, {P, F1}}, {5, {I1, F1}}, {6, {P, I1, F1}}},
    {{0, {P}}, {1, {P, I2}}, {2, {P, F2}}, {3, {P, I3, F1}}, {4, {F1}}, {5, {I1}}, {6, {I1, F1}}},
    {{0, {P}}, {1, {P, I2}}, {2, {P, F1}}, {3, {P, I1, F2}}, {4, {F1}}, {5, {I1}}, {6, {}}},
};

// The general listings check nothing.
std::initializer_list<Checagem> checagens(SituacaoDocente s, int tipo)
{
    // Has to come before the lookup: defineTipo can give 7, while the table ends at 6.
    if (ListagemGeral(s, tipo))
        return {};
    // Copying an initializer_list copies a view, not the elements; the view stays valid after the
    // return because kChecagens is static.
    return kChecagens[int(s)][tipo].checagens;
}

QLineEdit* caixaData(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    // With a mask, text() still returns the slashes when nothing is typed, so isEmpty() cannot
    // tell an empty date; the form reads these boxes through DataDaCaixa.
    e->setInputMask(QStringLiteral("99/99/9999"));
    // Starts off to match its unticked box; alternaDatas flips this state at each click.
    e->setEnabled(false);
    e->setMaximumWidth(100);
    return e;
}

} // namespace

struct TFormSelRelDocente::Nomes
{
    // Filled by position in the constructor, so a change of order here must be repeated in each
    // row there.
    const char *painel, *titulo, *programa, *inicio, *fim, *geral, *combo, *inicioDe, *inicioAte,
        *fimDe, *fimAte;
};

TFormSelRelDocente::TFormSelRelDocente(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, QStringLiteral("pg0094"), false, parent)
{
    setObjectName(QStringLiteral("FormSelRelDocente"));
    setWindowTitle(QStringLiteral("Seleção de Professores"));
    // Qt deletes the form when it closes, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    auto* grupo = new QGroupBox(QStringLiteral("Tipo de Relatórios:"), this);
    grupo->setObjectName(QStringLiteral("RadioGroup1"));
    auto* lg = new QHBoxLayout(grupo);
    const auto opcao = [&](const char* nome, const char* texto) {
        auto* r = new QRadioButton(QString::fromUtf8(texto), grupo);
        r->setObjectName(QLatin1String(nome));
        lg->addWidget(r);
        return r;
    };
    m_ativos = opcao("RadioGroup1Ativos", "Professores Ativos");
    m_naoAtivos = opcao("RadioGroup1NaoAtivos", "Professores Não Ativos");
    m_todos = opcao("RadioGroup1Todos", "Todos Professores");
    auto* botoesGrupo = new QButtonGroup(this);
    for (QRadioButton* r : {m_ativos, m_naoAtivos, m_todos})
        botoesGrupo->addButton(r);
    // Done before the toggled signals are connected, so the handler does not run during
    // construction.
    m_ativos->setChecked(true);
    layout->addWidget(grupo);

    auto* pilha = new QStackedLayout;
    // The rows must follow the values of SituacaoDocente, since int(situacao()) picks both the
    // page and the panel. The numbers in the names do not tell the first date from the second: in
    // the last two rows the end range goes from DateEdit4 to DateEdit3 and from DateEdit2 to
    // DateEdit1.
    const Nomes nomes[3] = {
        {"Panel2", "Professores Ativos", "CBProgramaA", "CBIngressoA", "CBAfastamentoA", "CBGeral",
         "ComboProgramaA", "DateEditA1", "DateEditA2", "DateEdit9", "DateEdit10"},
        {"Panel4", "Professores Não Ativos", "CBProgNA", "CBIngressoNA", "CBAfastamentoNA",
         "CBGeralNA", "ComboProgramaNA", "DateEdit5", "DateEdit6", "DateEdit4", "DateEdit3"},
        {"Panel5", "Todos os Professores", "CBProgTD", "CBIngressoTD", "CBAfastamentoTD",
         "CBGeralTD", "ComboProgramaTD", "DateEdit7", "DateEdit8", "DateEdit2", "DateEdit1"}};
    for (int i = 0; i < 3; ++i)
        pilha->addWidget(criaPainel(m_paineis[i], nomes[i]));
    layout->addLayout(pilha);

    const BotoesRelatorio botoes = CriaBotoesRelatorio(this, layout);

    for (QRadioButton* r : {m_ativos, m_naoAtivos, m_todos})
        connect(r, &QRadioButton::toggled, this, [this, pilha](bool marcado) {
            // One change emits toggled twice, for the button that goes off and for the one that
            // goes on; only the second may switch the page.
            if (!marcado)
                return;
            pilha->setCurrentIndex(int(situacao()));
            RadioGroup1Click();
        });
    LigaBotoes(botoes.imprimir, botoes.visualizar);
}

QFrame* TFormSelRelDocente::criaPainel(Painel& p, const Nomes& n)
{
    p.painel = new QFrame(this);
    p.painel->setObjectName(QLatin1String(n.painel));
    auto* l = new QGridLayout(p.painel);
    auto* titulo = new QLabel(QString::fromUtf8(n.titulo), p.painel);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    l->addWidget(titulo, 0, 0, 1, 6);
    l->addWidget(new QLabel(QStringLiteral("Opções do Relatório:"), p.painel), 1, 0, 1, 6);

    auto* professores = new QGroupBox(QStringLiteral("Professores:"), p.painel);
    auto* lp = new QVBoxLayout(professores);
    const auto marca = [&](const char* nome, const char* texto) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), professores);
        c->setObjectName(QLatin1String(nome));
        lp->addWidget(c);
        return c;
    };
    p.programa = marca(n.programa, "Por Programa");
    p.inicio = marca(n.inicio, "Por Início");
    p.fim = marca(n.fim, "Por Fim");
    p.geral = marca(n.geral, "Geral");
    // With only this box ticked, defineTipo gives kind 1 for active teachers and 0 for the other
    // two situations.
    p.programa->setChecked(true);
    l->addWidget(professores, 2, 0, 4, 1);

    l->addWidget(new QLabel(QStringLiteral("Programa:"), p.painel), 2, 1);
    p.caixaPrograma = new QLineEdit(p.painel);
    p.caixaPrograma->setObjectName(QLatin1String(n.combo));
    p.caixaPrograma->setReadOnly(true);
    l->addWidget(p.caixaPrograma, 3, 1, 1, 4);
    p.botaoPrograma = new QToolButton(p.painel);
    p.botaoPrograma->setObjectName(QLatin1String(n.combo) + QStringLiteral("Botao"));
    p.botaoPrograma->setText(QStringLiteral("..."));
    l->addWidget(p.botaoPrograma, 3, 5);

    // Takes the two pointers by reference, so the edits it creates are stored straight into the
    // panel.
    const auto par = [&](int linha, const char* rotulo, QLineEdit*& de, QLineEdit*& ate,
                         const char* nomeDe, const char* nomeAte) {
        l->addWidget(new QLabel(QString::fromUtf8(rotulo), p.painel), linha, 1);
        de = caixaData(p.painel, nomeDe);
        ate = caixaData(p.painel, nomeAte);
        l->addWidget(de, linha, 2);
        l->addWidget(new QLabel(QStringLiteral("e"), p.painel), linha, 3);
        l->addWidget(ate, linha, 4);
    };
    par(4, "Início entre:", p.inicioDe, p.inicioAte, n.inicioDe, n.inicioAte);
    par(5, "Fim entre:", p.fimDe, p.fimAte, n.fimDe, n.fimAte);

    // The lambdas below outlive this call; the pointer stays good because p is an element of
    // m_paineis and lives as long as the form.
    Painel* painel = &p;
    // clicked comes from the user's click and not from setChecked, so unticking a box in code does
    // not run these handlers.
    connect(p.inicio, &QCheckBox::clicked, this,
            [this, painel] { alternaDatas(painel->inicioDe, painel->inicioAte); });
    connect(p.fim, &QCheckBox::clicked, this,
            [this, painel] { alternaDatas(painel->fimDe, painel->fimAte); });
    connect(p.geral, &QCheckBox::clicked, this, [this, painel] { CBGeralClick(*painel); });
    connect(p.botaoPrograma, &QToolButton::clicked, this,
            ui::reporting([this, painel] { ComboProgramaButtonClick(*painel); }));
    return p.painel;
}

// Active is the fallback: it is the answer whenever neither of the other two buttons is checked.
SituacaoDocente TFormSelRelDocente::situacao() const
{
    if (m_naoAtivos->isChecked())
        return SituacaoDocente::NaoAtivos;
    if (m_todos->isChecked())
        return SituacaoDocente::Todos;
    return SituacaoDocente::Ativos;
}

TFormSelRelDocente::Painel& TFormSelRelDocente::visivel()
{
    return m_paineis[int(situacao())];
}

void TFormSelRelDocente::RadioGroup1Click()
{
    // The program and the other boxes keep their state.
    Painel& p = visivel();
    // setChecked does not emit clicked, so alternaDatas will not run; the edits are emptied and
    // switched off below to agree with the unticked boxes.
    p.inicio->setChecked(false);
    p.fim->setChecked(false);
    for (QLineEdit* e : {p.inicioDe, p.inicioAte, p.fimDe, p.fimAte}) {
        e->clear();
        e->setEnabled(false);
    }
}

void TFormSelRelDocente::alternaDatas(QLineEdit* de, QLineEdit* ate)
{
    // The edits' own state decides, not the box.
    const bool liga = !de->isEnabled();
    de->setEnabled(liga);
    ate->setEnabled(liga);
}

// Runs when Geral is ticked and also when it is unticked, and clears the other three boxes in both
// cases. After an untick no box is left on, and defineTipo then keeps the last kind.
void TFormSelRelDocente::CBGeralClick(Painel& p)
{
    p.programa->setChecked(false);
    p.inicio->setChecked(false);
    p.fim->setChecked(false);
}

// The skipped prefix has 29 characters and SUBSTR counts from 1, so position 30 is the first
// letter of the rest of the name. The same expression is given to the NomeOrgao field, so both
// must change together.
void TFormSelRelDocente::ComboProgramaButtonClick(Painel& p)
{
    // The shown name skips "Programa de Pós-Graduação em ".
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaBDPrograma", "Selecione",
        {QStringLiteral(
             "select distinct UPPER(SUBSTR(O.NomeOrgao, 30)) AS NomeOrgao, O.SiglaOrgao, "
             "O.CodOrgao, O.NomeConsulta"),
         QStringLiteral("from ADMINI.ORGAO O join PROGRAMAPG PPG on (PPG.CodOrgao = O.CodOrgao)") +
             TabelaDireitos(),
         QStringLiteral("where 1 = 1") + CondicaoDireitos(QStringLiteral("PPG.CodOrgao")),
         QStringLiteral("order by NomeOrgao")},
        {localiza::Campo("SiglaOrgao", "Sigla").tipo("VARCHAR(20)").largura(60).visivel(),
         localiza::Campo("NomeOrgao", "Programa")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("UPPER(SUBSTR(O.NomeOrgao, 30))")
             .visivel(),
         localiza::Campo("NomeConsulta").tipo("VARCHAR(72)").sql("O.NomeConsulta").consulta(),
         localiza::Campo("CodOrgao").tipo("INTEGER")});
    // The query text already carries the rights condition, so its parameters are bound before the
    // dialog is used to choose.
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    // Name and code are written together, and only here. consiste tests the name and Solicita
    // sends the code; as the box is read-only, typing cannot part the two.
    d->Escolhe([&p](db::DataSet& q) {
        p.caixaPrograma->setText(q.field(QStringLiteral("NomeOrgao")).asString());
        p.orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
    });
}

// Turns the ticked boxes of the visible panel into a kind and keeps it in g_tipos. With no box
// ticked no test applies, so the kind of the previous request in that situation is returned, or 0
// if there was none.
int TFormSelRelDocente::defineTipo()
{
    const SituacaoDocente s = situacao();
    const Painel& p = visivel();
    const bool prog = p.programa->isChecked(), ini = p.inicio->isChecked(),
               fim = p.fim->isChecked(), geral = p.geral->isChecked();
    // A reference, so each assignment in se() changes the kept kind itself.
    int& tipo = g_tipos[int(s)];
    // Fixed order: a later test overrides an earlier one.
    const auto se = [&tipo](bool vale, int valor) {
        if (vale)
            tipo = valor;
    };
    switch (s) {
    case SituacaoDocente::Ativos:
        // Programa and Início ticked: 1, then 2, then the pair sets 0, which is the result. Geral
        // comes first and is the weakest: Programa with Geral ends as 1.
        se(geral, 7);
        se(prog, 1);
        se(ini, 2);
        se(fim, 3);
        se(prog && ini, 0);
        se(fim && prog, 4);
        se(fim && ini, 5);
        se(fim && ini && prog, 6);
        break;
    case SituacaoDocente::NaoAtivos:
        // Here Geral comes after the single boxes and beats them: Programa with Geral gives 0,
        // then 7. Pairs still come later, so Programa, Início and Geral end as 1.
        se(prog, 0);
        se(fim, 4);
        se(ini, 5);
        se(geral, 7);
        se(ini && fim, 6);
        se(prog && ini, 1);
        se(prog && fim, 2);
        se(prog && ini && fim, 3);
        break;
    case SituacaoDocente::Todos:
        // The general listing is 6 in this situation, not 7, so the number cannot be shared with
        // the branches above.
        se(prog, 0);
        se(fim, 4);
        se(ini, 5);
        se(geral, 6);
        se(prog && ini, 1);
        se(prog && fim, 2);
        se(prog && ini && fim, 3);
        break;
    }
    return tipo;
}

bool TFormSelRelDocente::consiste()
{
    // The kind is kept even when a check fails.
    const int tipo = defineTipo();
    const Painel& p = visivel();
    // Stops at the first box missing, so the user gets one message at a time. For active teachers
    // with Programa and Início ticked the kind is 0 and the checks are {P, I1}: with both boxes
    // empty, only the program message appears.
    for (const Checagem& c : checagens(situacao(), tipo)) {
        bool falta = false;
        switch (c.caixa) {
        case Caixa::Programa:
            falta = p.caixaPrograma->text().isEmpty();
            break;
        case Caixa::Inicio:
            // Only the first date of a range is required; the second goes into the request as it
            // stands.
            falta = !DataDaCaixa(p.inicioDe);
            break;
        case Caixa::Fim:
            falta = !DataDaCaixa(p.fimDe);
            break;
        }
        if (falta) {
            AvisaSemDados(QString::fromUtf8(c.mensagem));
            return false;
        }
    }
    return true;
}

void TFormSelRelDocente::Solicita(bool imprime)
{
    const Painel& p = visivel();
    PedidoDocentes pedido;
    pedido.situacao = situacao();
    // Takes the kind consiste has just kept instead of working it out again.
    pedido.tipo = g_tipos[int(pedido.situacao)];
    pedido.orgao = p.orgao;
    // The program code and all four dates are sent whatever the kind. The ticks are not sent, so
    // the kind alone tells which of these values were asked for.
    pedido.inicioDe = DataDaCaixa(p.inicioDe);
    pedido.inicioAte = DataDaCaixa(p.inicioAte);
    pedido.fimDe = DataDaCaixa(p.fimDe);
    pedido.fimAte = DataDaCaixa(p.fimAte);
    pedido.agora = db::Clock::instance().now();
    pedido.escopoTotal = EscopoTotal();
    pedido.aplicacao = Aplicacao();
    // An empty listing is printed too, with its count of 0.
    Executa(TRelDocentes::Cria(Conexao(), pedido), imprime);
}

int TFormSelRelDocente::TipoGuardado(SituacaoDocente situacao)
{
    return g_tipos[int(situacao)];
}

// 0 is a real kind, not an empty mark: program with start range for active teachers, program alone
// for the other two situations.
void TFormSelRelDocente::EsqueceTipos()
{
    g_tipos[0] = g_tipos[1] = g_tipos[2] = 0;
}

} // namespace reldocentes
