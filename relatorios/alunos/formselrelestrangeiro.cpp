/*
 * Builds the selection window for reports on foreign students, in a stricto-sensu and a lato-sensu
 * variant told apart by the Ambito given to the constructor. The user marks active or departed
 * students, a full or short report and a scope, and may add a country, dates, leave types and a
 * sort order. The scope decides which search the first pick button opens; the result goes as text
 * into a read-only edit and as codes into members. Solicita then checks the pick, copies the state
 * into an OpcoesEstrangeiros, opens the query of a TRelEstrangeiros and hands it to Executa.
 */
#include "relatorios/alunos/formselrelestrangeiro.h"

#include "components/localiza/pesquisa.h"
#include "components/ordenacao/panelordenacao.h"
#include "components/tipoafastamento/frameselecaotipoafastamento.h"
#include "platform/db/clock.h"
#include "platform/ui/messages.h"

#include <QAbstractScrollArea>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace relalunos {

namespace {

using localiza::Campo;

// The parent owns the edit. The name is read as Latin-1, so it must stay free of characters
// outside that set.
QLineEdit* caixa(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    return e;
}

} // namespace

// The default choices are marked before the signals are connected, so no handler runs while the
// widgets it touches do not exist yet: MudaRelatorio needs m_afastamento, RGTipoRelClick needs
// both edits. The two calls near the end then bring the window into line with those defaults.
TFormSelRelEstrangeiro::TFormSelRelEstrangeiro(const frame::Contexto& contexto,
                                               OpcoesEstrangeiros::Ambito ambito, QWidget* parent)
    // The pick lists keep to the units of the course application of the family.
    : TFormSelecaoAlunos(contexto,
                         ambito == OpcoesEstrangeiros::Ambito::StrictoSensu
                             ? QStringLiteral("pg0027")
                             : QStringLiteral("pg0056"),
                         false, parent),
      m_ambito(ambito)
{
    // Closing the window deletes it, so it has to be created on the heap and no pointer to it may
    // be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    // Two groups, one choice of four.
    m_ativoCompleto = Opcao(QStringLiteral("RadioGroup1Completo"), QStringLiteral("Completo"));
    m_ativoSimples =
        Opcao(QStringLiteral("RadioGroup1Simplificado"), QStringLiteral("Simplificado"));
    m_naoAtivoCompleto = Opcao(QStringLiteral("RadioGroup2Completo"), QStringLiteral("Completo"));
    m_naoAtivoSimples =
        Opcao(QStringLiteral("RadioGroup2Simplificado"), QStringLiteral("Simplificado"));
    auto* relatorios = new QGroupBox(QStringLiteral("Relatórios"), this);
    relatorios->setObjectName(QStringLiteral("GroupBoxRelatorios"));
    auto* lr = new QHBoxLayout(relatorios);
    lr->addWidget(GrupoOpcoes(relatorios, QStringLiteral("RadioGroup1"), QStringLiteral("Ativos"),
                              {m_ativoCompleto, m_ativoSimples}, 1));
    lr->addWidget(GrupoOpcoes(relatorios, QStringLiteral("RadioGroup2"),
                              QStringLiteral("Não Ativos"), {m_naoAtivoCompleto, m_naoAtivoSimples},
                              1));
    // Qt makes radio buttons exclusive by themselves only among siblings of one parent, and these
    // four sit in two boxes. The shared button group makes a mark under "Não Ativos" take away the
    // one under "Ativos"; without it ativos() could be true while a departed-students report is
    // marked as well.
    auto* quatro = new QButtonGroup(this);
    for (QRadioButton* r : {m_ativoCompleto, m_ativoSimples, m_naoAtivoCompleto, m_naoAtivoSimples})
        quatro->addButton(r);
    m_ativoCompleto->setChecked(true);
    layout->addWidget(relatorios);

    QList<QRadioButton*> escopos;
    if (stricto())
        m_escopos = {
            {Escopo::Todos, Opcao(QStringLiteral("RGTipoRelTodos"), QStringLiteral("Todos"))},
            {Escopo::Programa,
             Opcao(QStringLiteral("RGTipoRelPrograma"), QStringLiteral("Programa"))},
            {Escopo::Curso, Opcao(QStringLiteral("RGTipoRelCurso"), QStringLiteral("Curso"))},
            {Escopo::Aluno, Opcao(QStringLiteral("RGTipoRelAluno"), QStringLiteral("Aluno"))}};
    else
        m_escopos = {
            {Escopo::Curso, Opcao(QStringLiteral("RGTipoRelCurso"), QStringLiteral("Curso"))},
            {Escopo::Edicao, Opcao(QStringLiteral("RGTipoRelEdicao"), QStringLiteral("Edição"))},
            {Escopo::Aluno, Opcao(QStringLiteral("RGTipoRelAlunoEspecifico"),
                                  QStringLiteral("Aluno Específico"))}};
    // The const view lets the loop read the list without detaching it, that is, without a possible
    // deep copy of a shared QList.
    for (const auto& e : std::as_const(m_escopos))
        escopos << e.second;
    // The scopes in two columns and the dates no wider than a date: the
    // window is narrow enough to open beside another one.
    layout->addWidget(GrupoOpcoes(this, QStringLiteral("RGTipoRel"), QString(), escopos, 2));
    // Index 1 is Programa in the stricto-sensu list and index 0 is Curso in the lato-sensu one, so
    // a new entry placed before them would change the default scope.
    m_escopos.at(stricto() ? 1 : 0).second->setChecked(true);

    auto* picks = new QGridLayout;
    ComboEdit1 = caixa(this, "ComboEdit1");
    ComboEdit1Botao = new QToolButton(this);
    ComboEdit1Botao->setObjectName(QStringLiteral("ComboEdit1Botao"));
    ComboEdit1Botao->setText(QStringLiteral("..."));
    ComboEdit2 = caixa(this, "ComboEdit2");
    ComboEdit2Botao = new QToolButton(this);
    ComboEdit2Botao->setObjectName(QStringLiteral("ComboEdit2Botao"));
    ComboEdit2Botao->setText(QStringLiteral("..."));
    // Only the picks fill the edits.
    ComboEdit1->setReadOnly(true);
    ComboEdit2->setReadOnly(true);
    picks->addWidget(ComboEdit1, 0, 1);
    picks->addWidget(ComboEdit1Botao, 0, 2);
    auto* rotuloPais = new QLabel(QStringLiteral("País:"), this);
    rotuloPais->setObjectName(QStringLiteral("Label1"));
    picks->addWidget(rotuloPais, 1, 0);
    picks->addWidget(ComboEdit2, 1, 1);
    picks->addWidget(ComboEdit2Botao, 1, 2);
    layout->addLayout(picks);

    // GrupoDatas gives DtI1 and DtI2 their edits, and the next call does so for DtA1 and DtA2;
    // both must come before the loops below, which use the four pointers.
    layout->addWidget(
        GrupoDatas("GroupBoxIngresso", QStringLiteral("Ingresso"), DtI1, DtI2, "DtI1", "DtI2"));
    m_afastamento = GrupoDatas("GroupBoxAfastamento", QStringLiteral("Afastamento"), DtA1, DtA2,
                               "DtA1", "DtA2");
    // The ends start as today.
    for (QLineEdit* ate : {DtI2, DtA2})
        ate->setText(db::Clock::instance().today().toString(QStringLiteral("dd/MM/yyyy")));
    for (QLineEdit* d : {DtI1, DtI2, DtA1, DtA2})
        d->setMaximumWidth(100);
    // As a child of the leave box, the frame of types is shown and hidden together with the leave
    // dates.
    m_tipos = new components::TFrameSelecaoTipoDeAfastamento(m_afastamento);
    m_tipos->setObjectName(stricto() ? QStringLiteral("FrameSelecaoTipoDeAfastamento")
                                     : QStringLiteral("FrameSelecaoTipoDeAfastamento1"));
    // The cast is not checked at run time, so the box from GrupoDatas must have a QGridLayout. The
    // frame takes row 1 across four columns.
    static_cast<QGridLayout*>(m_afastamento->layout())->addWidget(m_tipos, 1, 0, 1, 4);
    layout->addWidget(m_afastamento);
    // The start dates of stricto sensu are watched by eventFilter, which asks for a date when one
    // is left empty. The lato-sensu window lets them stay empty without a notice.
    if (stricto())
        for (QLineEdit* d : {DtI1, DtA1})
            d->installEventFilter(this);

    // The grid is looked up by its object name in the next statement and used at once, so the
    // panel must keep a child called GridClassificacao.
    m_ordenacao = GrupoClassificacao(layout, kClassificacaoEstrangeiros, 90);
    // The sort list as high as its few entries: the window opens whole on a
    // small screen.
    m_ordenacao->findChild<QAbstractScrollArea*>(QStringLiteral("GridClassificacao"))
        ->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);

    auto* botoes = new QHBoxLayout;
    auto* gera = new QPushButton(QStringLiteral("Gera Relatório"), this);
    gera->setObjectName(QStringLiteral("BitBtn1"));
    auto* imprime = new QPushButton(QStringLiteral("Imprime Relatório"), this);
    imprime->setObjectName(QStringLiteral("BitBtn2"));
    botoes->addStretch();
    botoes->addWidget(gera);
    botoes->addWidget(imprime);
    layout->addLayout(botoes);

    for (QRadioButton* r : {m_ativoCompleto, m_ativoSimples, m_naoAtivoCompleto, m_naoAtivoSimples})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            // A change of choice emits toggled twice, once for the button that loses the mark and
            // once for the one that gains it. Acting on the second alone runs the handler once per
            // change.
            if (marcado)
                MudaRelatorio();
        });
    for (const auto& e : std::as_const(m_escopos))
        connect(e.second, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                ui::reportErrors([this] { RGTipoRelClick(); });
        });
    ui::onClick(ComboEdit1Botao, this, &TFormSelRelEstrangeiro::ComboEdit1ButtonClick);
    ui::onClick(ComboEdit2Botao, this, &TFormSelRelEstrangeiro::ComboEdit2ButtonClick);
    LigaBotoes(imprime, gera);
    m_tipos->CarregaTiposAfastamento(Conexao());
    // Neither default mark has reached a handler so far. The first call hides the leave box, since
    // active students are marked; the second sets the state of the picks for the default scope.
    MudaRelatorio();
    RGTipoRelClick();
    m_ativoCompleto->setFocus();
}

bool TFormSelRelEstrangeiro::ativos() const
{
    return m_ativoCompleto->isChecked() || m_ativoSimples->isChecked();
}

// Walks the pairs of scope and button and returns the scope of the marked one. The list must not
// be empty, as its first entry is the answer when no button is marked.
TFormSelRelEstrangeiro::Escopo TFormSelRelEstrangeiro::escopo() const
{
    for (const auto& e : m_escopos)
        if (e.second->isChecked())
            return e.first;
    return m_escopos.first().first;
}

void TFormSelRelEstrangeiro::MudaRelatorio()
{
    // The leave dates and types only where those who left are asked for.
    m_afastamento->setVisible(!ativos());
    // The window is fitted again to its contents, so it gives up the room of the leave box when
    // that is hidden and grows when it returns.
    adjustSize();
}

// In stricto sensu a change of scope only switches the first pick on or off. In lato sensu it
// empties both edits and sets the codes to 0, so a student or an edition picked under the former
// scope cannot go into the next report; the country is lost too and has to be picked again.
void TFormSelRelEstrangeiro::RGTipoRelClick()
{
    if (stricto()) {
        // The edit keeps its text; each scope keeps its own code.
        const bool todos = escopo() == Escopo::Todos;
        ComboEdit1->setEnabled(!todos);
        ComboEdit1Botao->setEnabled(!todos);
        return;
    }
    ComboEdit1->clear();
    ComboEdit2->clear();
    m_curso = m_edicao = m_anoInicio = m_pessoa = m_pais = 0;
}

void TFormSelRelEstrangeiro::ComboEdit1ButtonClick()
{
    switch (escopo()) {
    case Escopo::Todos:
        break;
    case Escopo::Programa:
        EscolhePrograma(ComboEdit1, &m_orgao, !EscopoTotal());
        break;
    case Escopo::Curso:
        EscolheCurso();
        break;
    case Escopo::Edicao:
        EscolheEdicao();
        break;
    case Escopo::Aluno:
        EscolheAluno();
        break;
    }
}

// Stricto sensu uses the search of the base class, which also receives m_orgao. Lato sensu runs
// its own query, kept to course levels whose AmbitoNivelCursoPG is 'L'.
void TFormSelRelEstrangeiro::EscolheCurso()
{
    if (stricto()) {
        EscolheCursoStricto(ComboEdit1, &m_curso, &m_orgao, !EscopoTotal());
        return;
    }
    // The access rights come in three parts that belong together: TabelaDireitos extends the from
    // list, CondicaoDireitos the where clause, and ParametrosDireitos supplies the parameters.
    // With distinct, a course stays on one row even if the added table matches it several times.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaCurso", "Selecione o Curso",
        {QStringLiteral("select distinct CU.NomeCurso, C.CodCurso, Upper(NCPG.NomeNivelCursoPG) as "
                        "NomeNivelCursoPG"),
         QStringLiteral("from CURSOQORVA CU, CURSOPG C, NIVELCURSOPG NCPG") + TabelaDireitos(),
         QStringLiteral("where CU.CodCurso = C.CodCurso and NCPG.CodNivelCursoPG = "
                        "C.CodNivelCursoPG and NCPG.AmbitoNivelCursoPG = 'L'") +
             CondicaoDireitos(QStringLiteral("C.CodOrgao")),
         QStringLiteral("order by NomeCurso")},
        {Campo("NomeCurso", "Curso")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("CU.NomeCurso")
             .visivel()
             .consulta(),
         Campo("CodCurso").tipo("INTEGER")});
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    // Text and code are set together, because Solicita tests the text for a pick but sends the
    // code to the report.
    d->Escolhe([this](db::DataSet& q) {
        ComboEdit1->setText(q.field(QStringLiteral("NomeCurso")).asString());
        m_curso = q.field(QStringLiteral("CodCurso")).asInteger();
    });
}

// An edition is identified by course, edition number and start year, so the three members are
// filled from the same row. The edit shows the course name alone.
void TFormSelRelEstrangeiro::EscolheEdicao()
{
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaEdicao", "Selecione a Edição",
        {QStringLiteral("select distinct CE.NomeCurso, CE.EdicaoCurso, CE.AnoInicio, CE.CodCurso"),
         QStringLiteral("from CURSOPGEDICAO CE, CURSOPG C") + TabelaDireitos(),
         QStringLiteral("where C.CodCurso = CE.CodCurso") +
             CondicaoDireitos(QStringLiteral("C.CodOrgao")),
         QStringLiteral("order by NomeCurso")},
        {Campo("NomeCurso", "Curso")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("CE.NomeCurso")
             .visivel()
             .consulta(),
         Campo("EdicaoCurso", "Edição").tipo("INTEGER").largura(60).visivel(),
         Campo("AnoInicio", "Ano").tipo("INTEGER").largura(60).visivel(),
         Campo("CodCurso").tipo("INTEGER")});
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    d->Escolhe([this](db::DataSet& q) {
        ComboEdit1->setText(q.field(QStringLiteral("NomeCurso")).asString());
        m_curso = q.field(QStringLiteral("CodCurso")).asInteger();
        m_edicao = q.field(QStringLiteral("EdicaoCurso")).asInteger();
        m_anoInicio = q.field(QStringLiteral("AnoInicio")).asInteger();
    });
}

// The student search follows the status marked at the moment of the click. With Hoje as 10 May, a
// student with no DataSaida or one of 11 May is listed as active, and one of 9 May as departed;
// the lato-sensu comparison also takes 10 May itself as departed.
void TFormSelRelEstrangeiro::EscolheAluno()
{
    // The students of the family of reports chosen.
    QString saida;
    // The parentheses keep the "or" inside this condition. Without them it would split the whole
    // where clause and let in students that fail the other tests.
    if (ativos())
        saida = QStringLiteral(" and (A.DataSaida is null or A.DataSaida > :Hoje)");
    else if (stricto())
        saida = QStringLiteral(" and (A.DataSaida is not null and A.DataSaida < :Hoje)");
    else
        saida = QStringLiteral(" and (A.DataSaida is not null and A.DataSaida <= :Hoje)");
    // The class name is needed because the method of the same name in this class hides the
    // inherited one. The pick fills the course as well as the person.
    TFormSelecaoAlunos::EscolheAluno(ComboEdit1, stricto() ? QLatin1Char('S') : QLatin1Char('L'),
                                     QStringLiteral(" and P.Nacionalidade = 'E'") + saida,
                                     {{QStringLiteral("Hoje"), db::Clock::instance().today()}},
                                     &m_pessoa, &m_curso, nullptr);
}

void TFormSelRelEstrangeiro::ComboEdit2ButtonClick()
{
    // Brazil (23) is never a foreign student's country.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPais", "Selecione o País",
        {QStringLiteral("select NomePais, CodPais from ADMINI.PAIS where CodPais <> 23 order by "
                        "NomePais")},
        {Campo("NomePais", "País").tipo("VARCHAR(72)").largura(300).visivel().consulta(),
         Campo("CodPais").tipo("INTEGER")});
    d->Escolhe([this](db::DataSet& q) {
        ComboEdit2->setText(q.field(QStringLiteral("NomePais")).asString());
        m_pais = q.field(QStringLiteral("CodPais")).asInteger();
    });
}

// The filter is installed on DtI1 and DtA1 alone, which is what makes the cast to QLineEdit valid;
// a watched object of another type would need its own branch.
bool TFormSelRelEstrangeiro::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut) {
        auto* dataVazia = static_cast<QLineEdit*>(objeto);
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        // Only a move by Tab, Shift+Tab or mouse counts as leaving the date. Focus lost to another
        // window or to a popup has a different reason and brings no notice.
        const bool saiu = motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason ||
                          motivo == Qt::MouseFocusReason;
        // The visibility test covers DtA1, which can lose focus because its box is being hidden;
        // no date is asked for there.
        if (saiu && dataVazia->isVisible() && dataVazia->text().trimmed().isEmpty()) {
            ui::MessageService::instance().information(
                QStringLiteral("Você não selecionou uma data."));
            // The focus change is still under way here, so the return to the edit waits for the
            // next turn of the event loop. With the edit as context, the call is dropped if the
            // edit is destroyed first.
            QTimer::singleShot(0, dataVazia,
                               [dataVazia] { dataVazia->setFocus(Qt::OtherFocusReason); });
        }
    }
    // The event goes on to the base class instead of being swallowed; returning true would keep
    // the edit from its own focus-out handling.
    return TFormSelecaoAlunos::eventFilter(objeto, evento);
}

void TFormSelRelEstrangeiro::Solicita(bool imprime)
{
    const Escopo e = escopo();
    // The print button of the stricto-sensu window asks for no pick.
    if ((!stricto() || !imprime) && e != Escopo::Todos && ComboEdit1->text().trimmed().isEmpty()) {
        QString texto;
        switch (e) {
        case Escopo::Programa:
            texto = QStringLiteral("Você deve selecionar um Programa!");
            break;
        case Escopo::Curso:
            texto = QStringLiteral("Você deve selecionar um Curso!");
            break;
        case Escopo::Edicao:
            texto = QStringLiteral("Você deve selecionar uma Edição de Curso!");
            break;
        default:
            texto = QStringLiteral("Você deve selecionar um Aluno!");
            break;
        }
        AvisaSemDados(texto);
        return;
    }
    OpcoesEstrangeiros o;
    o.ambito = m_ambito;
    o.ativos = ativos();
    // Either full button sets this, as ativos already tells the two groups apart.
    o.completo = m_ativoCompleto->isChecked() || m_naoAtivoCompleto->isChecked();
    o.imprime = imprime;
    o.escopo = e;
    // The codes are copied whatever the scope. In stricto sensu they can include picks made under
    // another scope, so they are to be read together with o.escopo.
    o.orgao = m_orgao;
    o.curso = m_curso;
    o.edicao = m_edicao;
    o.anoInicio = m_anoInicio;
    o.pessoa = m_pessoa;
    // With an empty edit the country is sent as 0, the same value RGTipoRelClick uses for no
    // country.
    o.pais = ComboEdit2->text().isEmpty() ? 0 : m_pais;
    o.tiposAfastamento = m_tipos->CodigosSelecionados();
    o.ingressoDe = DataDaCaixa(DtI1);
    o.ingressoAte = DataDaCaixa(DtI2);
    // The leave dates are read even while their box is hidden, so a request for active students
    // still carries the preset end date.
    o.saidaDe = DataDaCaixa(DtA1);
    o.saidaAte = DataDaCaixa(DtA2);
    o.escopoTotal = EscopoTotal();
    o.aplicacao = Aplicacao();
    o.ordem = m_ordenacao->ClausulaOrderBy();
    // The query is opened while this method still owns the report; after the move into Executa the
    // pointer is empty and must not be used.
    auto relatorio = std::make_unique<TRelEstrangeiros>(Conexao(), o);
    relatorio->AbreQuery();
    // An empty list is shown too, with its count of 0.
    Executa(std::move(relatorio), imprime);
}

// Fixing the Ambito selects the scopes, rights, searches and checks of stricto sensu; what remains
// here is the name and title, set once the shared constructor has built the window.
TFormSelRelEstrangeiroSS::TFormSelRelEstrangeiroSS(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelRelEstrangeiro(contexto, OpcoesEstrangeiros::Ambito::StrictoSensu, parent)
{
    setObjectName(QStringLiteral("FormSelRelEstrangeiroSS"));
    setWindowTitle(QStringLiteral("Aluno Stricto Sensu Estrangeiro"));
}

// The lato-sensu counterpart, with the same shared constructor and its own name and title.
TFormSelRelEstrangeiroLS::TFormSelRelEstrangeiroLS(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelRelEstrangeiro(contexto, OpcoesEstrangeiros::Ambito::LatoSensu, parent)
{
    setObjectName(QStringLiteral("FormSelRelEstrangeiroLS"));
    setWindowTitle(QStringLiteral("Aluno Lato Sensu Estrangeiro"));
}

} // namespace relalunos
