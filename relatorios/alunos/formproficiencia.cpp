/*
 * Runs four proficiency report windows on a common base that wires whichever picks and dates a
 * window has, found by object name. Each pick opens a search dialog, writes the chosen text in its
 * box and keeps the code in a member, and emptying the box sets that code back to 0. On a request,
 * consiste tests the codes the window requires and Solicita turns Opcoes, Logo and the window's
 * radio buttons into a report. Constructors must run setupUi before LigaEscolhas, and connect the
 * picks before a program is preselected.
 */
#include "relatorios/alunos/formproficiencia.h"

#include "components/localiza/pesquisa.h"
#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"
#include "relatorios/alunos/pesquisasrelatorio.h"
#include "ui_formrelalunosaptosproficiencia.h"
#include "ui_formrelalunosproficiencia.h"
#include "ui_formrelalunossemproficiencia.h"
#include "ui_formrelinscritosproficiencia.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace relalunos {

namespace {

using localiza::Campo;

// Used by the windows that build their report themselves and pass the notice to ExecutaComDados.
const QString kSemDados = QStringLiteral("Não há dados para esta consulta!");

} // namespace

TFormProficiencia::TFormProficiencia(const frame::Contexto& contexto, const QString& aplicacao,
                                     QWidget* parent)
    : TFormProgramaRelatorio(contexto, aplicacao, parent)
{
}

void TFormProficiencia::Avisa(const char* texto) const
{
    AvisaSemDados(QString::fromUtf8(texto));
}

void TFormProficiencia::LigaEscolhas()
{
    // Ties each box to the member that holds its code and to the method that fills both, so a new
    // shared pick needs one more row here.
    const struct
    {
        const char* nome;
        qlonglong* codigo;
        void (TFormProficiencia::*escolhe)();
    } picks[] = {{"ComboEdit1", &m_orgao, &TFormProficiencia::EscolhePrograma},
                 {"ComboEdit2", &m_curso, &TFormProficiencia::EscolheCurso},
                 {"ComboEdit3", &m_idioma, &TFormProficiencia::EscolheIdioma},
                 {"cePeriodoLetivo", &m_periodo, &TFormProficiencia::EscolhePeriodo}};
    for (const auto& p : picks) {
        // A window without this box skips the row. One that has it must also have both buttons,
        // because they are connected without a test.
        QLineEdit* caixa = Caixa(p.nome);
        if (!caixa)
            continue;
        const QString nome = QLatin1String(p.nome);
        // The button names derive from the box: ComboEdit2 leads to ComboEdit2Botao and
        // ComboEdit2Limpa.
        auto* botao = findChild<QAbstractButton*>(nome + QStringLiteral("Botao"));
        auto* limpa = findChild<QAbstractButton*>(nome + QStringLiteral("Limpa"));
        // The member pointer is copied into the lambda because the table is local and gone when
        // the button is clicked.
        connect(botao, &QAbstractButton::clicked, this,
                ui::reporting([this, e = p.escolhe] { (this->*e)(); }));
        connect(limpa, &QAbstractButton::clicked, caixa, &QLineEdit::clear);
        // An empty pick chooses nothing.
        qlonglong* codigo = p.codigo;
        // codigo is captured by value for the same reason; it points at a member of the window,
        // which is also the context object of the connection, so the handler cannot outlive it.
        connect(caixa, &QLineEdit::textChanged, this, [codigo](const QString& texto) {
            if (texto.isEmpty())
                *codigo = 0;
        });
    }
    // The course belongs to the program.
    if (QLineEdit* curso = Caixa("ComboEdit2"))
        connect(Caixa("ComboEdit1"), &QLineEdit::textChanged, curso, &QLineEdit::clear);
    // The end box decides whether the window has the range; LigaFaixa then expects its start box
    // too.
    for (const auto& [de, ate] : {std::pair{"DateEdit1", "DateEdit2"}, {"DateEdit3", "DateEdit4"}})
        if (Caixa(ate))
            LigaFaixa(de, ate);
}

void TFormProficiencia::EscolhePrograma()
{
    // The qualified name is required, since this method hides the base one of the same name. The
    // false leaves out the acronym column.
    TFormProgramaRelatorio::EscolhePrograma("ComboEdit1", false);
}

void TFormProficiencia::EscolheCurso()
{
    // Courses are searched within one program, so without its code there is nothing to bind to
    // :CodOrgao.
    if (m_orgao == 0) {
        Avisa("Precisa selecionar um programa primeiro!");
        return;
    }
    auto dialogo = PesquisaCursos(Conexao(), this, EscopoTotal(),
                                  QStringLiteral(" and C.CodOrgao = :CodOrgao "));
    // The program code joins the parameters of the user's rights in one set, because the search
    // text may use both.
    db::Params p = ParametrosDireitos();
    p.insert(QStringLiteral("CodOrgao"), m_orgao);
    localiza::ParametrosPesquisa(*dialogo, p);
    dialogo->Escolhe([this](db::DataSet& q) {
        // The box shows course and level together, as in "Course  -  Level", while the report
        // receives just the code stored below.
        Caixa("ComboEdit2")
            ->setText(q.field(QStringLiteral("NomeCurso")).asString() + QStringLiteral("  -  ") +
                      q.field(QStringLiteral("NomeNivelCursoPG")).asString());
        m_curso = q.field(QStringLiteral("CodCurso")).asInteger();
    });
}

void TFormProficiencia::EscolheIdioma()
{
    auto dialogo = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaIdioma", "Selecione o Idioma",
        {QStringLiteral("select CodIdioma, NomeIdioma"), QStringLiteral("from IDIOMA"),
         QStringLiteral("order by NomeIdioma")},
        {Campo("NomeIdioma", "Idioma").tipo("VARCHAR(15)").largura(200).visivel().consulta(),
         Campo("CodIdioma").tipo("INTEGER")});
    // Languages depend on no other pick, so this search needs no parameters and no program.
    dialogo->Escolhe([this](db::DataSet& q) {
        Caixa("ComboEdit3")->setText(q.field(QStringLiteral("NomeIdioma")).asString());
        m_idioma = q.field(QStringLiteral("CodIdioma")).asInteger();
    });
}

void TFormProficiencia::EscolhePeriodo()
{
    // CondicaoPeriodo both returns the SQL condition and fills p, so it must run before p is
    // handed to the dialog. A condition with no parameters leaves p empty.
    db::Params p;
    auto dialogo = PesquisaPeriodos(Conexao(), this, {}, CondicaoPeriodo(&p));
    localiza::ParametrosPesquisa(*dialogo, p);
    dialogo->Escolhe([this](db::DataSet& q) {
        Caixa("cePeriodoLetivo")->setText(q.field(QStringLiteral("PeriodoLetivo")).asString());
        m_periodo = q.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
    });
}

// Works for all four windows: a pick the window lacks keeps its code at 0, and a missing text or
// date box is skipped instead of read.
OpcoesProficiencia TFormProficiencia::Opcoes() const
{
    OpcoesProficiencia o;
    o.orgao = m_orgao;
    o.curso = m_curso;
    o.idioma = m_idioma;
    o.periodo = m_periodo;
    if (QLineEdit* programa = Caixa("ComboEdit1"))
        o.programa = programa->text();
    if (QLineEdit* periodo = Caixa("cePeriodoLetivo"))
        o.periodoTexto = periodo->text();
    // A missing box and a box without a date both end as a null QDate, so the report sees a single
    // form of "no limit given".
    const auto dia = [this](const char* nome) {
        QLineEdit* caixa = Caixa(nome);
        return caixa ? DataDaCaixa(caixa).value_or(QDate()) : QDate();
    };
    o.ingressoDe = dia("DateEdit1");
    o.ingressoAte = dia("DateEdit2");
    o.provaDe = dia("DateEdit3");
    o.provaAte = dia("DateEdit4");
    o.escopoTotal = EscopoTotal();
    o.aplicacao = Aplicacao();
    return o;
}

int TFormProficiencia::Logo() const
{
    // The radio button is used without a null test, so each window calling this must have an
    // RbLogoSim.
    const auto* sim = findChild<QAbstractButton*>(QStringLiteral("RbLogoSim"));
    return sim->isChecked() ? int(m_orgao) : -1;
}

// Registrations.

TFormRelInscritosProficiencia::TFormRelInscritosProficiencia(const frame::Contexto& contexto,
                                                             QWidget* parent)
    : TFormProficiencia(contexto, QStringLiteral("pg0162"), parent),
      ui(std::make_unique<Ui::TFormRelInscritosProficiencia>())
{
    // The order matters: the widgets must exist before LigaEscolhas looks for them, and the
    // preselected program must come after its handlers are connected.
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormRelInscritosProficiencia"));
    LigaEscolhas();
    LigaBotoes(ui->Imprime, ui->Visualiza);
    PreSelecionaPrograma("ComboEdit1");
}

// Must stay in this file, where the Ui type is complete, for unique_ptr to be able to delete it.
TFormRelInscritosProficiencia::~TFormRelInscritosProficiencia() = default;

QString TFormRelInscritosProficiencia::CondicaoPeriodo(db::Params*) const
{
    // Both limits are literals in the SQL, so the parameter set is not used and stays unnamed.
    return QStringLiteral("PL.CodPeriodoLetivo >= 2005012 and PL.SiglaPeriodo = 'S'");
}

bool TFormRelInscritosProficiencia::consiste()
{
    // Does not stop at the first gap: with neither program nor period chosen, both notices are
    // given.
    bool ok = true;
    if (m_orgao == 0) {
        Avisa("Deve Selecionar um Programa!");
        ok = false;
    }
    if (m_periodo == 0) {
        Avisa("Deve Selecionar um Período letivo!");
        ok = false;
    }
    return ok;
}

void TFormRelInscritosProficiencia::Solicita(bool imprime)
{
    Pede<TQRInscritosProficiencia>(Opcoes(), Logo(), imprime);
}

// Results.

TFormRelAlunosProficiencia::TFormRelAlunosProficiencia(const frame::Contexto& contexto,
                                                       QWidget* parent)
    : TFormProficiencia(contexto, QStringLiteral("pg0163"), parent),
      ui(std::make_unique<Ui::TFormRelAlunosProficiencia>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormRelAlunosProficiencia"));
    LigaEscolhas();
    LigaBotoes(ui->Imprime, ui->Visualiza);
    PreSelecionaPrograma("ComboEdit1");
}

TFormRelAlunosProficiencia::~TFormRelAlunosProficiencia() = default;

bool TFormRelAlunosProficiencia::consiste()
{
    if (m_orgao != 0)
        return true;
    Avisa("Deve Selecionar um Programa!");
    return false;
}

void TFormRelAlunosProficiencia::Solicita(bool imprime)
{
    OpcoesProficiencia o = Opcoes();
    o.proficiente = ui->RbProficienteSim->isChecked()   ? OpcoesProficiencia::Proficiente::Sim
                    : ui->RbProficienteNao->isChecked() ? OpcoesProficiencia::Proficiente::Nao
                                                        : OpcoesProficiencia::Proficiente::Todos;
    Pede<TQRAlunosProficiencia>(o, Logo(), imprime);
}

// Requirement.

TFormRelAlunosSemProficiencia::TFormRelAlunosSemProficiencia(const frame::Contexto& contexto,
                                                             QWidget* parent)
    : TFormProficiencia(contexto, QStringLiteral("pg0164"), parent),
      ui(std::make_unique<Ui::TFormRelAlunosSemProficiencia>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormRelAlunosSemProficiencia"));
    LigaEscolhas();
    LigaBotoes(ui->Imprime, ui->Visualiza);
    PreSelecionaPrograma("ComboEdit1");
}

TFormRelAlunosSemProficiencia::~TFormRelAlunosSemProficiencia() = default;

bool TFormRelAlunosSemProficiencia::consiste()
{
    if (m_orgao != 0)
        return true;
    Avisa("Deve Selecionar um Programa!");
    return false;
}

void TFormRelAlunosSemProficiencia::Solicita(bool imprime)
{
    // Built here rather than through Pede because the level picks between two initialisers of the
    // same report class.
    auto rel = std::make_unique<TQRAlunosSemProficiencia>(Conexao());
    rel->CarregaLogotipoOrgao(Logo());
    if (ui->RbMestrado->isChecked())
        rel->InicializaRelatorioMestrado(Opcoes());
    else
        rel->InicializaRelatorioDoutorado(Opcoes());
    // Read before the call below, since std::move hands the report over and rel must not be used
    // after that.
    const bool temDados = !rel->Query1.isEmpty();
    ExecutaComDados(std::move(rel), temDados, imprime, kSemDados);
}

// Eligibility.

TFormRelAlunosAptosProficiencia::TFormRelAlunosAptosProficiencia(const frame::Contexto& contexto,
                                                                 QWidget* parent)
    : TFormProficiencia(contexto, QStringLiteral("pg0165"), parent),
      ui(std::make_unique<Ui::TFormRelAlunosAptosProficiencia>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormRelAlunosAptosProficiencia"));
    LigaEscolhas();
    LigaBotoes(ui->Imprime, ui->Visualiza);
    // Switches the program box and its two buttons together. The casts give the list a single
    // element type, which the loop needs to deduce it.
    const auto programa = [this](bool ligado) {
        for (QWidget* w :
             {static_cast<QWidget*>(ui->ComboEdit1), static_cast<QWidget*>(ui->ComboEdit1Botao),
              static_cast<QWidget*>(ui->ComboEdit1Limpa)})
            w->setEnabled(ligado);
    };
    // Starts with the program locked and none preselected, unlike the other windows, because this
    // report can cover all programs.
    programa(false);
    // toggled fires on losing the check as well as on gaining it; the early return leaves the
    // other case to RadioButton2.
    connect(ui->RadioButton1, &QAbstractButton::toggled, this, [this, programa](bool todos) {
        if (!todos)
            return;
        programa(false);
        ui->ComboEdit1->clear();
        // Clearing an already empty box sends no textChanged, so the code is zeroed here as well.
        m_orgao = 0;
    });
    connect(ui->RadioButton2, &QAbstractButton::toggled, this, [this, programa](bool ligado) {
        if (!ligado)
            return;
        programa(true);
        // Fills the box just when the preselection query yields a program; otherwise the user
        // picks one.
        PreSelecionaPrograma("ComboEdit1");
    });
    // The summary counts every kind of student.
    connect(ui->RadioButton4, &QAbstractButton::toggled, ui->RadioGroup1, &QWidget::setDisabled);
}

TFormRelAlunosAptosProficiencia::~TFormRelAlunosAptosProficiencia() = default;

QString TFormRelAlunosAptosProficiencia::CondicaoPeriodo(db::Params* p) const
{
    // Writes through p untested, so callers must pass a real set. If the clock says 2010, the
    // periods offered run from 2005 to 2010.
    p->insert(QStringLiteral("Ano"), db::Clock::instance().today().year());
    return QStringLiteral("PL.SiglaPeriodo = 'S' and PL.AnoPeriodo > 2004 and PL.AnoPeriodo <= "
                          ":Ano");
}

bool TFormRelAlunosAptosProficiencia::consiste()
{
    // Just the period is required; a program code of 0 is a valid choice here.
    if (m_periodo != 0)
        return true;
    Avisa("Deve Selecionar um Período letivo!");
    return false;
}

void TFormRelAlunosAptosProficiencia::Solicita(bool imprime)
{
    OpcoesProficiencia o = Opcoes();
    o.alunos = ui->RbIsentos->isChecked()    ? OpcoesProficiencia::Alunos::Isentos
               : ui->RbPagantes->isChecked() ? OpcoesProficiencia::Alunos::Pagantes
                                             : OpcoesProficiencia::Alunos::Todos;
    auto rel = std::make_unique<TQRAlunosAptosProficiencia>(Conexao());
    rel->CarregaLogotipoOrgao(Logo());
    // The summary takes its own initialiser and goes to Executa without the test for an empty
    // query that the list gets below.
    if (ui->RadioButton4->isChecked()) {
        rel->InicializaRelatorioTotal(o);
        Executa(std::move(rel), imprime);
        return;
    }
    rel->InicializaRelatorio(o);
    // As in the previous window, the emptiness is read while rel still owns the report.
    const bool temDados = !rel->Query1.isEmpty();
    ExecutaComDados(std::move(rel), temDados, imprime, kSemDados);
}

} // namespace relalunos
