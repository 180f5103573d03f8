/*
 * Builds a window of student criteria in code and turns them into an OpcoesIngressoAfastamento for
 * the complete or the simple report. Radio buttons are read when needed through situacao, escopo
 * and nacionalidade, while picks keep a code beside the name in their edit. Emptying an edit drops
 * its code through textChanged, so handlers that clear an edit rely on that signal. The
 * constructor creates the controls, connects them and then sets the opening state, in that order.
 * Solicita copies the whole state at once and leaves the query to the report.
 */
#include "relatorios/alunos/formselrelalunoingressoafastamento.h"

#include "components/localiza/pesquisa.h"
#include "components/ordenacao/panelordenacao.h"
#include "components/tipoafastamento/frameselecaotipoafastamento.h"
#include "frame/ordemtab.h"
#include "platform/db/clock.h"
#include "platform/ui/messages.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace relalunos {

namespace {

using localiza::Campo;

// The date of a box, none while it holds no whole date.
std::optional<QDate> dataCompleta(const QLineEdit* caixa)
{
    // Half-typed text such as "12/0" and impossible dates such as 31/02/2020 both give no date, so
    // this can be called at every keystroke.
    const QDate d = QDate::fromString(caixa->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// Every registration type, by descending name, with no arrow keys.
components::ListasTiposRegistro listasSituacao()
{
    components::ListasTiposRegistro l;
    l.sql = QStringLiteral("select NomeRegistroAluno, CodRegistroAluno from TIPOREGISTROALUNO "
                           "order by NomeRegistroAluno desc");
    l.disponiveis = QStringLiteral("Tipos de Situação");
    l.selecionados = QStringLiteral("Selecionado(s)");
    l.coluna = QStringLiteral("Situação");
    l.tamanhoNome = 250;
    l.vaiTudo = "BVaiT";
    l.vai = "BVai";
    l.volta = "BVolta";
    l.voltaTudo = "BVoltaT";
    l.setas = false;
    return l;
}

} // namespace

// Widgets come first, then the connections, the tab order and the opening state. Buttons marked
// before the connections run no handler, which is why MudaSituacao and RGNacionalidadeClick are
// called by hand at the end.
TFormSelRelAlunoIngressoAfastamento::TFormSelRelAlunoIngressoAfastamento(
    const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoAlunos(contexto, QStringLiteral("pg0137"), true, parent),
      m_ultimoEscopo(Escopo::Todos)
{
    setObjectName(QStringLiteral("FormSelRelAlunoIngressoAfastamento"));
    setWindowTitle(QStringLiteral("Aluno Stricto Sensu Ingresso/Afastamento"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    // Three groups, one choice of six.
    auto* relatorios = new QGroupBox(QStringLiteral("Relatórios"), this);
    relatorios->setObjectName(QStringLiteral("GroupBoxRelatorios"));
    auto* lr = new QHBoxLayout(relatorios);
    // The six buttons are spread over three boxes, and Qt makes radio buttons exclusive just among
    // those of one parent. The button group makes them exclude one another across the boxes.
    auto* seis = new QButtonGroup(this);
    const std::pair<Situacao, const char*> grupos[] = {{Situacao::Ativos, "Ativos"},
                                                       {Situacao::NaoAtivos, "Não Ativos"},
                                                       {Situacao::Todos, "Todos"}};
    int n = 0;
    for (const auto& [situacao, titulo] : grupos) {
        // The counter goes up before use, so the first group is RadioGroup1 and its buttons are
        // RadioGroup1Completo and RadioGroup1Simplificado.
        const QString nome = QStringLiteral("RadioGroup%1").arg(++n);
        QRadioButton* completo =
            Opcao(nome + QStringLiteral("Completo"), QStringLiteral("Completo"));
        QRadioButton* simples =
            Opcao(nome + QStringLiteral("Simplificado"), QStringLiteral("Simplificado"));
        // Each status enters both lists, once per kind of report: the list a marked button is in
        // gives the kind, and its pair gives the status.
        m_completos.append({situacao, completo});
        m_simples.append({situacao, simples});
        seis->addButton(completo);
        seis->addButton(simples);
        lr->addWidget(
            GrupoOpcoes(relatorios, nome, QString::fromUtf8(titulo), {completo, simples}, 1));
    }
    // The window opens on the simple report of the active students, the first entry of the table
    // above.
    m_simples.first().second->setChecked(true);
    // The reports, beside them the nationality and the dates: the window
    // opens whole on a small screen.
    auto* topo = new QHBoxLayout;
    topo->addWidget(relatorios);
    auto* aoLado = new QVBoxLayout;
    topo->addLayout(aoLado);
    layout->addLayout(topo);

    // The order matters: the constructor marks the opening scope by its position, index 1, which
    // is Programa.
    m_escopos = {
        {Escopo::Todos, Opcao(QStringLiteral("RGTipoRelTodos"), QStringLiteral("Todos"))},
        {Escopo::Programa, Opcao(QStringLiteral("RGTipoRelPrograma"), QStringLiteral("Programa"))},
        {Escopo::Curso, Opcao(QStringLiteral("RGTipoRelCurso"), QStringLiteral("Curso"))},
        {Escopo::Aluno,
         Opcao(QStringLiteral("RGTipoRelAlunoEspecifico"), QStringLiteral("Aluno Específico"))}};
    QList<QRadioButton*> escopos;
    for (const auto& e : std::as_const(m_escopos))
        escopos << e.second;
    auto* linhaEscopo = new QHBoxLayout;
    linhaEscopo->addWidget(GrupoOpcoes(this, QStringLiteral("RGTipoRel"), QString(), escopos, 4));
    ComboEdit1 = new QLineEdit(this);
    ComboEdit1->setObjectName(QStringLiteral("ComboEdit1"));
    ComboEdit1Botao = new QToolButton(this);
    ComboEdit1Botao->setObjectName(QStringLiteral("ComboEdit1Botao"));
    ComboEdit1Botao->setText(QStringLiteral("..."));
    linhaEscopo->addWidget(ComboEdit1, 1);
    linhaEscopo->addWidget(ComboEdit1Botao);
    layout->addLayout(linhaEscopo);

    m_nacionalidades = {
        {QStringLiteral("B"),
         Opcao(QStringLiteral("RGNacionalidadeBrasileira"), QStringLiteral("Brasileira"))},
        {QStringLiteral("E"),
         Opcao(QStringLiteral("RGNacionalidadeEstrangeira"), QStringLiteral("Estrangeira"))},
        {QStringLiteral("N"),
         Opcao(QStringLiteral("RGNacionalidadeNaturalizado"), QStringLiteral("Naturalizado"))},
        {QString(), Opcao(QStringLiteral("RGNacionalidadeTodos"), QStringLiteral("Todos"))}};
    QList<QRadioButton*> nacionalidades;
    for (const auto& e : std::as_const(m_nacionalidades))
        nacionalidades << e.second;
    aoLado->addWidget(GrupoOpcoes(this, QStringLiteral("RGNacionalidade"),
                                  QStringLiteral("Nacionalidade"), nacionalidades, 4));
    m_nacionalidades.last().second->setChecked(true);

    // The attribute picks, each an edit and its button; emptying an edit
    // drops its criterion.
    auto* picks = new QGridLayout;
    // Counts the picks placed so far; pick derives the grid cell from it, so the order of the
    // calls below is the order on the window.
    int linha = 0;
    QList<std::pair<QWidget*, QWidget*>> picados;
    const auto pick = [&](const char* nome, const char* rotulo) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(nome));
        auto* botao = new QToolButton(this);
        botao->setObjectName(QLatin1String(nome) + QStringLiteral("Botao"));
        botao->setText(QStringLiteral("..."));
        // Two columns of four.
        const int coluna = linha / 4 * 3;
        // A pick fills three grid columns: label, edit and button. For the sixth pick linha is 5,
        // so 5 / 4 * 3 gives column 3 and 5 % 4 gives row 1, beside the second pick. The division
        // has to come before the multiplication.
        picks->addWidget(new QLabel(QString::fromUtf8(rotulo), this), linha % 4, coluna);
        picks->addWidget(edit, linha % 4, coluna + 1);
        picks->addWidget(botao, linha % 4, coluna + 2);
        ++linha;
        // Kept in order of creation for the tab order set further down.
        picados.append({edit, botao});
        return std::pair{edit, botao};
    };
    // Makes a pick whose code is a number and ties it to its Atributo. The attribute is held by
    // reference, so it must be a member of the window, and the names are held as bare pointers, so
    // they must be string literals.
    const auto atributo = [&](Atributo& a, const char* nome, const char* rotulo, const char* titulo,
                              QString sql, const char* codigo, const char* campoNome) {
        auto [edit, botao] = pick(nome, rotulo);
        a.edit = edit;
        // Zero stands for no criterion in Solicita, so an emptied edit must not leave its former
        // code behind. Other text leaves the code alone.
        connect(edit, &QLineEdit::textChanged, this, [&a](const QString& texto) {
            if (texto.isEmpty())
                a.codigo = 0;
        });
        connect(botao, &QToolButton::clicked, this,
                ui::reporting([this, &a, nome, titulo, sql, codigo, campoNome] {
                    EscolheAtributo(a, nome, titulo, sql, codigo, campoNome);
                }));
    };
    atributo(
        m_pais, "EditPais", "País:", "Selecione o País",
        QStringLiteral("select NomePais, CodPais from ADMINI.PAIS where CodPais <> 23 order by "
                       "NomePais"),
        "CodPais", "NomePais");
    atributo(m_modalidade, "EditModalidade", "Modalidade de Ingresso:", "Selecione a Modalidade",
             QStringLiteral("select CodTipoModalidade, NomeTipoModalidade from TIPOMODALINGRESSO "
                            "order by NomeTipoModalidade"),
             "CodTipoModalidade", "NomeTipoModalidade");
    // The join keeps the units that some student record names as CodOrgaoSanduiche, and distinct
    // lists each of them once. The origin pick does the same with CodOrgaoOrigem.
    atributo(m_sanduiche, "EditSanduiche", "Órgão Sanduíche:", "Selecione o Órgão",
             QStringLiteral("select distinct O.CodOrgao, O.NomeOrgao from ADMINI.ORGAO O join "
                            "ALUNOCURSOPG A on (O.CodOrgao = A.CodOrgaoSanduiche) order by "
                            "O.NomeOrgao"),
             "CodOrgao", "NomeOrgao");
    atributo(m_origem, "EditOrigem", "Órgão de Origem:", "Selecione o Órgão",
             QStringLiteral("select distinct O.CodOrgao, O.NomeOrgao from ADMINI.ORGAO O join "
                            "ALUNOCURSOPG A on (O.CodOrgao = A.CodOrgaoOrigem) order by "
                            "O.NomeOrgao"),
             "CodOrgao", "NomeOrgao");
    atributo(m_vinculo, "EditVinculo", "Vínculo Empregatício:", "Selecione o Vínculo",
             QStringLiteral("select CodTipoVinculoEmprego, NomeTipoVinculoEmprego from "
                            "TIPOVINCULOEMPREGO order by NomeTipoVinculoEmprego"),
             "CodTipoVinculoEmprego", "NomeTipoVinculoEmprego");
    atributo(m_atividade, "EditAtivPretendida", "Atividade Pretendida:", "Selecione a Atividade",
             QStringLiteral("select CodTipoAtivPretendida, NomeTipoAtivPretendida from "
                            "TIPOATIVPRETENDIDA order by NomeTipoAtivPretendida"),
             "CodTipoAtivPretendida", "NomeTipoAtivPretendida");
    {
        // The dedication code is a letter and does not fit the numeric code of Atributo, so this
        // pick has its own edit, string and search. It still goes through pick to take the seventh
        // cell and its place in the tab order.
        auto [edit, botao] = pick("EditDedicacao", "Tipo de Dedicação:");
        EditDedicacao = edit;
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& texto) {
            if (texto.isEmpty())
                m_dedicacao.clear();
        });
        ui::onClick(botao, this, &TFormSelRelAlunoIngressoAfastamento::EscolheDedicacao);
    }
    atributo(m_tipoAluno, "EditTipoAluno", "Tipo de Aluno:", "Selecione o Tipo de Aluno",
             QStringLiteral("select CodTipoAluno, NomeTipoAluno from TIPOALUNO order by "
                            "NomeTipoAluno"),
             "CodTipoAluno", "NomeTipoAluno");
    layout->addLayout(picks);

    auto* linhaDatas = new QHBoxLayout;
    linhaDatas->addWidget(
        GrupoDatas("GroupBoxIngresso", QStringLiteral("Ingresso"), DtI1, DtI2, "DtI1", "DtI2"));
    // Kept as a member because MudaSituacao shows and hides the whole group.
    m_afastamento = GrupoDatas("GroupBoxAfastamento", QStringLiteral("Afastamento"), DtA1, DtA2,
                               "DtA1", "DtA2");
    linhaDatas->addWidget(m_afastamento);
    // The four boxes have to exist by now, so both date groups are made before this loop and the
    // connections after it.
    for (QLineEdit* d : {DtI1, DtI2, DtA1, DtA2})
        d->setMaximumWidth(100);
    aoLado->addLayout(linhaDatas);
    for (const auto& [inicio, fim] : {std::pair{DtI1, DtI2}, std::pair{DtA1, DtA2}})
        connect(fim, &QLineEdit::textChanged, this,
                [this, inicio = inicio, fim = fim] { ConfereFim(inicio, fim); });

    auto* situacaoAcademica = new QGroupBox(QStringLiteral("Situação acadêmica"), this);
    situacaoAcademica->setObjectName(QStringLiteral("GroupBoxSituacao"));
    m_tipos = new components::TFrameSelecaoTipoDeAfastamento(listasSituacao(), situacaoAcademica);
    m_tipos->setObjectName(QStringLiteral("FrameSituacaoAcademica"));
    (new QVBoxLayout(situacaoAcademica))->addWidget(m_tipos);
    auto* linhaListas = new QHBoxLayout;
    m_ordenacao = GrupoClassificacao(linhaListas, kClassificacaoIngressoAfastamento, 120);
    linhaListas->addWidget(situacaoAcademica, 1);
    layout->addLayout(linhaListas);

    auto* botoes = new QHBoxLayout;
    auto* visualiza = new QPushButton(QStringLiteral("Visualiza"), this);
    visualiza->setObjectName(QStringLiteral("BitBtn1"));
    auto* imprime = new QPushButton(QStringLiteral("Imprime"), this);
    imprime->setObjectName(QStringLiteral("BitBtn2"));
    botoes->addStretch();
    botoes->addWidget(visualiza);
    botoes->addWidget(imprime);
    layout->addLayout(botoes);

    // A change of choice emits toggled twice, for the button left and for the one marked; the test
    // lets the handler run once. It also runs on going from simple to complete within one status.
    for (const auto& lista : {m_completos, m_simples})
        for (const auto& s : lista)
            connect(s.second, &QRadioButton::toggled, this, [this](bool marcado) {
                if (marcado)
                    MudaSituacao();
            });
    for (const auto& e : std::as_const(m_escopos))
        connect(e.second, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                RGTipoRelClick();
        });
    for (const auto& e : std::as_const(m_nacionalidades))
        connect(e.second, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                RGNacionalidadeClick();
        });
    connect(ComboEdit1, &QLineEdit::textChanged, this, [this] { ComboEdit1Change(); });
    ui::onClick(ComboEdit1Botao, this, &TFormSelRelAlunoIngressoAfastamento::ComboEdit1ButtonClick);
    LigaBotoes(imprime, visualiza);
    // Tab as the window reads: the reports, beside them the nationality and
    // the dates; the scope; the picks row by row; the lists; the buttons.
    QList<QWidget*> ordem = {relatorios,
                             findChild<QWidget*>(QStringLiteral("RGNacionalidade")),
                             DtI1,
                             DtI2,
                             DtA1,
                             DtA2,
                             findChild<QWidget*>(QStringLiteral("RGTipoRel")),
                             ComboEdit1,
                             ComboEdit1Botao};
    // The picks were made column by column but are read row by row: i and i + 4 give 0, 4, 1, 5,
    // 2, 6, 3, 7. The size test keeps the loop within the list should there be fewer than eight
    // picks.
    for (int i = 0; i < 4; ++i)
        for (int j : {i, i + 4})
            if (j < picados.size())
                ordem << picados.at(j).first << picados.at(j).second;
    ordem << m_ordenacao << m_tipos << visualiza << imprime;
    frame::OrdemDeTab(ordem);
    // The scope buttons are connected by now, so marking Programa runs RGTipoRelClick, which
    // enables the edit and zeroes the program's code.
    m_escopos.at(1).second->setChecked(true);
    m_tipos->CarregaTiposAfastamento(Conexao());
    MudaSituacao();
    RGNacionalidadeClick();
}

// Looks through both lists, since the marked button may be in either. Ativos is the answer should
// none be marked.
TFormSelRelAlunoIngressoAfastamento::Situacao TFormSelRelAlunoIngressoAfastamento::situacao() const
{
    for (const auto& lista : {m_completos, m_simples})
        for (const auto& s : lista)
            if (s.second->isChecked())
                return s.first;
    return Situacao::Ativos;
}

TFormSelRelAlunoIngressoAfastamento::Escopo TFormSelRelAlunoIngressoAfastamento::escopo() const
{
    for (const auto& e : m_escopos)
        if (e.second->isChecked())
            return e.first;
    return Escopo::Todos;
}

QString TFormSelRelAlunoIngressoAfastamento::nacionalidade() const
{
    for (const auto& e : m_nacionalidades)
        if (e.second->isChecked())
            return e.first;
    return {};
}

// The leaving dates are shown for the statuses that can include students who left, and hidden for
// the active ones.
void TFormSelRelAlunoIngressoAfastamento::MudaSituacao()
{
    m_afastamento->setVisible(situacao() != Situacao::Ativos);
    // Each status starts from the initial sort list.
    m_ordenacao->setListaClassificacao(kClassificacaoIngressoAfastamento);
}

// Enables the edit for the scopes that need a pick and starts a new scope with an empty one, since
// a program's name means nothing as a course or a student.
void TFormSelRelAlunoIngressoAfastamento::RGTipoRelClick()
{
    const Escopo e = escopo();
    ComboEdit1->setEnabled(e != Escopo::Todos);
    ComboEdit1Botao->setEnabled(e != Escopo::Todos);
    if (m_escopoDefinido && e == m_ultimoEscopo)
        return;
    m_escopoDefinido = true;
    m_ultimoEscopo = e;
    ComboEdit1->clear();
    // Called by hand because clear() emits nothing when the edit is already empty. The scope has
    // changed by now, so the codes zeroed are those of the new scope.
    ComboEdit1Change();
}

// Drops the code behind the edit once its text is gone. Any other text is left alone, so a name
// set by a search does not undo its own code.
void TFormSelRelAlunoIngressoAfastamento::ComboEdit1Change()
{
    if (!ComboEdit1->text().isEmpty())
        return;
    switch (escopo()) {
    case Escopo::Todos:
        break;
    case Escopo::Programa:
        m_orgao = 0;
        break;
    case Escopo::Curso:
        m_curso = 0;
        break;
    case Escopo::Aluno:
        // A student is held as person and sequence, so the two are zeroed together.
        m_pessoa = m_nrSeq = 0;
        break;
    }
}

// The country counts for foreign students alone, code "E". For the others, clearing the edit also
// zeroes m_pais.codigo through the textChanged connection.
void TFormSelRelAlunoIngressoAfastamento::RGNacionalidadeClick()
{
    const bool estrangeira = nacionalidade() == QLatin1String("E");
    m_pais.edit->setEnabled(estrangeira);
    // Atributo keeps the edit but not its button, so the button is found by name. pick builds that
    // name from the edit's plus "Botao"; a change there must be made here too.
    findChild<QToolButton*>(QStringLiteral("EditPaisBotao"))->setEnabled(estrangeira);
    if (!estrangeira)
        m_pais.edit->clear();
}

// Opens the search that fits the scope. The student search is narrowed by the nationality and the
// status marked at that moment; a later change of either does not look at the student again.
void TFormSelRelAlunoIngressoAfastamento::ComboEdit1ButtonClick()
{
    switch (escopo()) {
    case Escopo::Todos:
        break;
    case Escopo::Programa:
        EscolhePrograma(ComboEdit1, &m_orgao, true);
        break;
    case Escopo::Curso:
        EscolheCursoStricto(ComboEdit1, &m_curso, &m_orgao, true);
        break;
    case Escopo::Aluno: {
        QString condicoes;
        if (!nacionalidade().isEmpty())
            condicoes += QStringLiteral(" and P.Nacionalidade = :Nacionalidade");
        // A leaving date still ahead counts as active, and so does today's: on 10/05 a student
        // leaving on 10/05 is listed and one who left on 09/05 is not. The other two statuses add
        // no condition on the date.
        if (situacao() == Situacao::Ativos)
            condicoes += QStringLiteral(" and (A.DataSaida is null or A.DataSaida >= :Hoje)");
        EscolheAluno(ComboEdit1, QLatin1Char('S'), condicoes,
                     {{QStringLiteral("Hoje"), db::Clock::instance().today()},
                      {QStringLiteral("Nacionalidade"), nacionalidade()}},
                     &m_pessoa, &m_curso, &m_nrSeq);
        break;
    }
    }
}

void TFormSelRelAlunoIngressoAfastamento::EscolheAtributo(Atributo& atributo, const char* nome,
                                                          const char* titulo, const QString& sql,
                                                          const char* campoCodigo,
                                                          const char* campoNome)
{
    // Drops the four letters of "Edit", so EditPais gives LocalizaPais. The name of an edit made
    // by atributo must therefore begin with that word.
    const QString pesquisa = QStringLiteral("Localiza") + QLatin1String(nome).mid(4);
    auto d = localiza::CriaPesquisa(
        Conexao(), this, pesquisa.toLatin1().constData(), titulo, {sql},
        {Campo(campoNome, "Nome").tipo("VARCHAR(72)").largura(300).visivel().consulta(),
         Campo(campoCodigo).tipo("INTEGER")});
    // The text is set before the code because an empty name would fire textChanged and zero the
    // code; in this order the code picked is what remains.
    d->Escolhe([&atributo, campoCodigo, campoNome](db::DataSet& q) {
        atributo.edit->setText(q.field(QLatin1String(campoNome)).asString());
        atributo.codigo = q.field(QLatin1String(campoCodigo)).asInteger();
    });
}

void TFormSelRelAlunoIngressoAfastamento::EscolheDedicacao()
{
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaDedicacao", "Selecione o Tipo de Dedicação",
        {QStringLiteral("select TipoDedicacao, CASE TipoDedicacao WHEN 'E' THEN 'Exclusiva' WHEN "
                        "'P' THEN 'Parcial' WHEN 'I' THEN 'Integral' ELSE '' END as NomeDedicacao "
                        "from ALUNOCURSOPG where TipoDedicacao is not null group by TipoDedicacao "
                        "order by TipoDedicacao")},
        {Campo("NomeDedicacao", "Dedicação").tipo("VARCHAR(20)").largura(200).visivel(),
         Campo("TipoDedicacao", "Tipo").tipo("VARCHAR(1)").largura(40).visivel().consulta()});
    d->Escolhe([this](db::DataSet& q) {
        // As with the other picks, the letter goes in after the text, since a text that turns
        // empty clears m_dedicacao.
        EditDedicacao->setText(q.field(QStringLiteral("NomeDedicacao")).asString());
        m_dedicacao = q.field(QStringLiteral("TipoDedicacao")).asString();
    });
}

// Runs at each change of the end box and waits until both dates are whole. An end on the same day
// as the start passes; 09/03/2020 after a start of 10/03/2020 is cleared and told.
void TFormSelRelAlunoIngressoAfastamento::ConfereFim(QLineEdit* inicio, QLineEdit* fim)
{
    const std::optional<QDate> de = dataCompleta(inicio);
    const std::optional<QDate> ate = dataCompleta(fim);
    if (!de || !ate || *ate >= *de)
        return;
    // Clearing fires this same check again, which returns at once because the end box no longer
    // holds a date.
    fim->clear();
    ui::MessageService::instance().information(QStringLiteral("Data inválida!"));
}

// Refuses a scope without its pick and a preview without criteria, then fills the options, chooses
// the report and runs it.
void TFormSelRelAlunoIngressoAfastamento::Solicita(bool imprime)
{
    const Escopo e = escopo();
    if (e != Escopo::Todos && ComboEdit1->text().trimmed().isEmpty()) {
        AvisaSemDados(e == Escopo::Programa ? QStringLiteral("Você deve selecionar um Programa!")
                      : e == Escopo::Curso  ? QStringLiteral("Você deve selecionar um Curso!")
                                            : QStringLiteral("Você deve selecionar um Aluno!"));
        return;
    }
    OpcoesIngressoAfastamento o;
    o.situacao = situacao();
    o.escopo = e;
    // The codes of all the scopes are copied as they stand; escopo, set just above, tells which of
    // them the user chose.
    o.orgao = m_orgao;
    o.curso = m_curso;
    o.pessoa = m_pessoa;
    o.nrSeq = m_nrSeq;
    o.nacionalidade = nacionalidade();
    o.pais = m_pais.codigo;
    o.modalidade = m_modalidade.codigo;
    o.sanduiche = m_sanduiche.codigo;
    o.origem = m_origem.codigo;
    o.vinculo = m_vinculo.codigo;
    o.atividade = m_atividade.codigo;
    o.tipoAluno = m_tipoAluno.codigo;
    o.dedicacao = m_dedicacao;
    o.ingressoDe = DataDaCaixa(DtI1);
    o.ingressoAte = DataDaCaixa(DtI2);
    o.saidaDe = DataDaCaixa(DtA1);
    o.saidaAte = DataDaCaixa(DtA2);
    o.tiposRegistro = m_tipos->CodigosSelecionados();
    o.escopoTotal = EscopoTotal();
    o.aplicacao = Aplicacao();
    o.ordem = m_ordenacao->ClausulaOrderBy();
    // Every student of every unit is too much to preview: a criterion first.
    const bool semCriterio = e == Escopo::Todos && o.situacao != Situacao::Ativos &&
                             o.nacionalidade.isEmpty() && !o.pais && !o.modalidade &&
                             !o.sanduiche && !o.origem && !o.vinculo && !o.atividade &&
                             !o.tipoAluno && o.dedicacao.isEmpty() && o.tiposRegistro.isEmpty() &&
                             !o.ingressoDe && !o.ingressoAte && !o.saidaDe && !o.saidaAte;
    if (!imprime && EscopoTotal() && semCriterio) {
        AvisaSemDados(QStringLiteral("Opção não disponível. Selecione mais critérios de seleção."));
        return;
    }
    // A marked button in m_completos asks for the complete report, whatever its status; otherwise
    // the simple one is made.
    const bool completo = std::any_of(m_completos.cbegin(), m_completos.cend(),
                                      [](const auto& s) { return s.second->isChecked(); });
    // Held through the common base class, so that the loading and the running below are written
    // once for both kinds.
    std::unique_ptr<TRelIngressoAfastamento> relatorio;
    if (completo)
        relatorio = std::make_unique<TQRAlunoAtivoInativoCompleto>(Conexao());
    else
        relatorio = std::make_unique<TQRAlunoAtivoInativoSimples>(Conexao());
    relatorio->CarregaLogotipoOrgao(-1);
    // Kept in a variable of its own because the order in which arguments are evaluated is not
    // fixed: inside the call below, the report could be moved away before being initialized.
    const bool temDados = relatorio->InicializaRelatorio(o);
    ExecutaComDados(std::move(relatorio), temDados, imprime,
                    QStringLiteral("Não há dados para esta consulta!"));
}

} // namespace relalunos
