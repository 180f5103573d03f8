/*
 * Lets a user enrol one student at a time in the classes of an academic period, through a base
 * window and three variants that differ in their searches. Control runs top down: PesquisaTopo
 * finds a program or course, EscolheTopo stores its codes and fills the period box, the chosen
 * period can open or close the student box, and EscolheAluno hands the student to the embedded
 * frame, which loads and later saves the class lists. The unit, program and course codes kept in
 * the base feed the student searches, so a change higher up clears the student below it.
 */
#include "ensino/formmatricula.h"

#include "components/localiza/pesquisa.h"
#include "ensino/comum.h"
#include "ensino/frameselecaoatividades.h"
#include "ensino/registromatricula.h"
#include "frame/aberturacomlinhas.h"
#include "frame/clausuladireitos.h"
#include "frame/diversasutils.h"
#include "frame/ordemtab.h"
#include "platform/db/clock.h"
#include "platform/db/dataset.h"
#include "platform/db/sql.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "ui_formmatricula.h"

#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ensino {

using localiza::Campo;
using localiza::CampoNomeConsulta;
using ui::msg;

namespace {

// These names are looked up in the rows the searches return, so each must match a column or alias
// in the SELECT lists below; renaming one side alone would break the handlers that read the chosen
// row.
const QString kCodOrgao = QStringLiteral("CodOrgao");
const QString kCodPrograma = QStringLiteral("CodPrograma");
const QString kNomePessoa = QStringLiteral("NomePessoa");
const QString kPeriodoPrograma = QStringLiteral("PeriodoLetivoPrograma");
const QString kNrSeqCurso = QStringLiteral("NrSeqAlunoCursoPG");

// The rights of the window's code (or of management) on the unit.
QString direitosDoOrgao(const char* orgao)
{
    // The fragment leaves :Aplicacao open, so whoever runs the statement must bind it;
    // BotaoProgramaClick and PreSelecao do so with the window's own code.
    return frame::juncaoDireitoNoOrgao(QLatin1String(orgao), QStringLiteral(":Aplicacao"));
}

// The programs of the top box of the special and other-program windows.
localiza::DefinicaoLocaliza pesquisaPrograma(bool escopoTotal)
{
    // DISTINCT collapses identical rows, so a program that the rights join matches more than once
    // is still listed once.
    QStringList sql{QStringLiteral("SELECT DISTINCT UPPER(O.NomeOrgao) AS NomeOrgao, "
                                   "O.CodOrgaoReferencia, O.CodOrgao, PPG.CodPrograma, "
                                   "PPG.PeriodoLetivoPrograma, O.NomeConsulta"),
                    QStringLiteral("FROM PROGRAMAPG PPG JOIN ADMINI.ORGAO O ON O.CodOrgao = "
                                   "PPG.CodOrgao")};
    // The rights join has to be added here, between FROM and ORDER BY; a full-scope user gets the
    // statement without it and so sees the programs of all units.
    if (!escopoTotal)
        sql << direitosDoOrgao("PPG.CodOrgao");
    // This order also decides the pre-selection: PreSelecao appends LIMIT 1 right after it and
    // takes the alphabetically first program.
    sql << QStringLiteral("ORDER BY NomeOrgao, CodPrograma");
    localiza::DefinicaoLocaliza d = localiza::DefinicaoPesquisa(
        "Selecione o Programa", sql,
        {Campo("NomeOrgao", "Programa")
             .tipo("VARCHAR(72)")
             .largura(330)
             .sql("UPPER(O.NomeOrgao)")
             .visivel(),
         CampoNomeConsulta("Programa", "O.NomeConsulta").atual(),
         Campo("CodOrgao", "Código").tipo("INTEGER").largura(60).sql("O.CodOrgao").visivel(),
         Campo("CodOrgaoReferencia").tipo("INTEGER").largura(10).sql("O.CodOrgaoReferencia"),
         Campo("CodPrograma").tipo("INTEGER").largura(10).sql("PPG.CodPrograma"),
         Campo("PeriodoLetivoPrograma")
             .tipo("INTEGER")
             .largura(10)
             .sql("PPG.PeriodoLetivoPrograma")});
    d.TamInicialJanela = QSize(455, 379);
    return d;
}

// The person's columns of every student search.
QList<localiza::TRegCampoConsulta> camposPessoa()
{
    return {
        Campo("NomePessoa", "Nome").tipo("VARCHAR(72)").largura(300).sql("P.NomePessoa").visivel(),
        CampoNomeConsulta("Nome", "P.NomeConsulta").atual(),
        Campo("CodPessoa", "Código").tipo("INTEGER").largura(70).sql("P.CodPessoa").visivel()};
}

// Builds the common part of the three student searches. The definition starts with no columns,
// then receives the person's columns followed by the variant's own, so name and code come first in
// each window.
localiza::DefinicaoLocaliza pesquisaAluno(QStringList sql,
                                          const QList<localiza::TRegCampoConsulta>& outros)
{
    localiza::DefinicaoLocaliza d =
        localiza::DefinicaoPesquisa("Selecione o Aluno", std::move(sql), {});
    for (const localiza::TRegCampoConsulta& c : camposPessoa() + outros)
        d.CamposDeConsulta.AdicionaCampo(c);
    d.TiposDePesquisaPadrao.CamposAlfaNumericos = localiza::tpcTermoInicial;
    return d;
}

} // namespace

// Builds the part shared by the variants. The variante parameter has been moved into m_variante by
// the time the body runs, so the body must read the member. The signals are connected after
// setupUi, and no virtual search is started here, since the derived part does not exist yet.
TFormMatricula::TFormMatricula(const frame::Contexto& contexto, Variante variante, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormMatricula>()),
      m_variante(std::move(variante)), QueryVazia(contexto.db), m_escopoTotal(usuario().EscopoTotal)
{
    setObjectName(m_variante.nomeObjeto);
    setWindowTitle(m_variante.titulo);
    // The designed widgets go into a child widget rather than the form itself, which leaves the
    // form free to carry its own margin-free layout around them.
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);
    ui->LabelPrograma->setText(m_variante.rotuloTopo);
    ui->LabelNivel->setVisible(m_variante.nivel);
    ui->EditNivel->setVisible(m_variante.nivel);

    // Adding the frame to the panel's layout makes it a child of the panel, so Qt destroys it with
    // the window; that is why m_frame is a plain pointer that nothing here deletes.
    m_frame = new TFrameSelecaoAtividades(*this, ui->PanelFrame);
    m_frame->setObjectName(QStringLiteral("FrameSelecaoAtividades1"));
    ui->PanelFrame->layout()->addWidget(m_frame);
    m_frame->ModoOutroPrograma = m_variante.outroPrograma;
    // Ten rows of the lists, fewer on a small screen: the receipt's choices
    // below them stay in sight.
    frame::AbreComLinhas(*this, *m_frame->findChild<ui::DBGrid*>(QStringLiteral("DBGrid1")), 10);
    // The lists, made after the form, come between the student and the
    // receipt's choices, as they read.
    frame::OrdemDeTab({ui->RadioGroupAtivos, m_frame, ui->RadioGroupComprovante});

    connect(ui->BotaoPrograma, &QAbstractButton::clicked, this,
            ui::reporting([this] { BotaoProgramaClick(); }));
    connect(ui->BotaoAluno, &QAbstractButton::clicked, this,
            ui::reporting([this] { ComboEditAlunoButtonClick(); }));
    // This signal also fires for changes made by code, so CarregaPeriodos blocks it while it
    // refills the box.
    connect(ui->EditPeriodo, &QComboBox::currentIndexChanged, this,
            ui::reporting([this] { EditPeriodoChange(); }));

    // The regular window's search refuses without a period; the others open
    // the box once a program, respectively a period, allows it.
    HabilitaAluno(m_variante.alunoDesdeInicio);
    SetIDENTIFICACAO(m_variante.codigo);
    // QueryVazia is given no SQL here: the enrolments are written by the frame, and the base form
    // merely needs a dataset to hold on to.
    SetDataSetAtivo(&QueryVazia);
}

// Defined here and not in the header because the unique_ptr needs the complete Ui::TFormMatricula
// to delete it, and the header only declares that class.
TFormMatricula::~TFormMatricula() = default;

// Zero is the fallback: it covers the remaining choice and also the case where neither of the two
// tested buttons is checked.
int TFormMatricula::OpcaoComprovante() const
{
    if (ui->RadioComprovante1->isChecked())
        return 1;
    if (ui->RadioComprovante2->isChecked())
        return 2;
    return 0;
}

// Zero stands for no period. A box left at index -1 gives 0, and the callers test for that value
// instead of looking at the box.
qlonglong TFormMatricula::PeriodoEscolhido() const
{
    return ui->EditPeriodo->currentIndex() < 0 ? 0 : ui->EditPeriodo->currentData().toLongLong();
}

void TFormMatricula::Salvamento()
{
    // Without a student there is nothing to write: the empty lists would
    // otherwise read as the removal of every enrolment.
    if (m_frame->CodPessoa.isEmpty())
        return;
    // No receipt is asked for when the selected list ends up empty. A student who had two classes
    // and loses both is still saved, but with EmitirComprovante false. The flag must be set before
    // SalvaMatricula runs.
    m_frame->EmitirComprovante = !m_frame->Selecionadas().isEmpty();
    if (m_frame->SalvaMatricula(OpcaoComprovante()))
        Cancelamento();
}

// Clears the student but leaves program and period as chosen, so the next student of the same
// period can be searched at once. Salvamento also comes through here after a successful save.
void TFormMatricula::Cancelamento()
{
    TFormAncestral::Cancelamento();
    LimpaAluno();
}

// The button call comes after the base's so that its result is the one that stays: Save and Cancel
// are on in whatever state the form enters, since the frame's lists can be changed without a
// dataset going into edit mode.
void TFormMatricula::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    Estado_dos_Botoes({.salvar = Botao::Liga, .cancelar = Botao::Liga});
}

void TFormMatricula::FormActivate()
{
    Escreve_na_TitleBar(m_variante.sufixoTitulo);
    Estado_dos_Botoes({.salvar = Botao::Liga, .cancelar = Botao::Liga});
}

// Whether the window may close is left to the frame, which holds the lists; a false answer keeps
// it open.
bool TFormMatricula::FormCloseQuery()
{
    return m_frame->VerificaAlteracoes();
}

// Empties the title-bar suffix that FormActivate wrote, so the name of a closed window does not
// linger there.
void TFormMatricula::FormClose()
{
    TFormAncestral::FormClose();
    Escreve_na_TitleBar(QString());
}

// The empty CodPessoa is what Salvamento tests to know that there is no student, so it must be
// cleared together with the lists. Course, unit and period of the frame are left as they are.
void TFormMatricula::LimpaAluno()
{
    ui->ComboEditAluno->clear();
    m_frame->CodPessoa.clear();
    m_frame->NrSeqAluno = 0;
    m_frame->LimpaListas();
}

void TFormMatricula::HabilitaAluno(bool habilitado)
{
    ui->ComboEditAluno->setEnabled(habilitado);
    ui->BotaoAluno->setEnabled(habilitado);
}

// The text starts with AND, so it fits only after an existing WHERE. For "APG.DataSaida" it gives
// "AND (APG.DataSaida IS NULL OR APG.DataSaida > :Hoje)": a student whose end date is today is
// already out. Without the "Sim" button the search takes active and former students alike.
QString TFormMatricula::CondicaoAtivos(const QString& coluna) const
{
    if (!ui->RadioAtivosSim->isChecked())
        return {};
    return QStringLiteral("AND (%1 IS NULL OR %1 > :Hoje)").arg(coluna);
}

// Takes over a new top choice. The codes are stored first because CarregaPeriodos reads
// m_periodoPrograma; the old student is dropped because he was searched under the previous
// program.
void TFormMatricula::MostraTopo(const QString& nome, qlonglong orgao, qlonglong programa,
                                qlonglong periodoPrograma)
{
    ui->ComboEditPrograma->setText(nome);
    m_codOrgao = orgao;
    m_codPrograma = programa;
    m_periodoPrograma = periodoPrograma;
    LimpaAluno();
    CarregaPeriodos();
}

localiza::DefinicaoLocaliza TFormMatricula::PesquisaTopo() const
{
    return pesquisaPrograma(m_escopoTotal);
}

void TFormMatricula::EscolheTopo(db::DataSet& escolha)
{
    // MostraTopo must come before the course query, which uses the m_codPrograma it has just
    // stored.
    MostraTopo(escolha.field(QStringLiteral("NomeOrgao")).asString(),
               escolha.field(kCodOrgao).asInteger(), escolha.field(kCodPrograma).asInteger(),
               escolha.field(kPeriodoPrograma).asInteger());
    // The receipt names the program's first course.
    const QVariant curso = db::selectValue(
        Conexao(),
        QStringLiteral("SELECT MIN(CodCurso) FROM CURSOPG WHERE CodPrograma = :Programa"),
        {{QStringLiteral("Programa"), m_codPrograma}});
    // MIN returns one row even when the program has no course; its NULL becomes an empty course
    // code here.
    m_codCurso = curso.isNull() ? QString() : curso.toString();
    m_frame->CodCurso = m_codCurso;
}

void TFormMatricula::CarregaPeriodos()
{
    // The program's periods of the same kind as its first one, newest first;
    // each entry keeps its own code.
    const db::RowSet periodos = db::select(
        Conexao(),
        QStringLiteral("SELECT DISTINCT PL.CodPeriodoLetivo, PL.AnoPeriodo, PL.OrdemPeriodo FROM "
                       "PERIODOLETIVO PL WHERE PL.CodPeriodoLetivo >= :Inicio AND "
                       "PL.SiglaPeriodo = (SELECT X.SiglaPeriodo FROM PERIODOLETIVO X WHERE "
                       "X.CodPeriodoLetivo = :Inicio) ORDER BY PL.CodPeriodoLetivo DESC"),
        {{QStringLiteral("Inicio"), m_periodoPrograma}});
    // Clearing the box, adding the first entry and resetting the index would each fire
    // EditPeriodoChange, with its web enrolment check and message, before the user chose anything.
    // The student box therefore keeps its state, and the EscolheTopo overrides set it themselves.
    QSignalBlocker bloqueio(ui->EditPeriodo);
    ui->EditPeriodo->clear();
    for (int i = 0; i < periodos.size(); ++i) {
        const QVariant ano = periodos.value(i, QStringLiteral("AnoPeriodo"));
        const QVariant ordem = periodos.value(i, QStringLiteral("OrdemPeriodo"));
        // A period without year or order has no readable label, so it is not offered.
        if (ano.isNull() || ordem.isNull())
            continue;
        // Year 2024 and order 1 read as "2024/1", while the item's data holds the period code that
        // PeriodoEscolhido returns.
        ui->EditPeriodo->addItem(QStringLiteral("%1/%2").arg(ano.toString(), ordem.toString()),
                                 periodos.integer(i, QStringLiteral("CodPeriodoLetivo")));
    }
    // An empty box selects the first item added to it; going back to -1 forces a deliberate choice
    // and makes PeriodoEscolhido answer 0 until then.
    ui->EditPeriodo->setCurrentIndex(-1);
}

// A user with full scope starts with an empty top box. The others get the first row of the same
// search the button offers, handled by the same EscolheTopo, so both ways leave the window in the
// same state. SetEscopoTotal called after construction affects later searches, not this one.
void TFormMatricula::PreSelecao()
{
    if (m_escopoTotal)
        return;
    const localiza::DefinicaoLocaliza d = PesquisaTopo();
    auto q = std::make_unique<db::QueryDataSet>(Conexao());
    // The search text ends in its ORDER BY, so the limit can simply follow it on a new line.
    q->setSql(d.SQL.join(QLatin1Char('\n')) + QStringLiteral(" LIMIT 1"));
    // The parameter is surely in the statement, because the rights join is left out only for the
    // full scope that returned above.
    q->setParam(QStringLiteral("Aplicacao"), m_variante.codigo);
    q->open();
    if (!q->isEmpty())
        EscolheTopo(*q);
}

void TFormMatricula::BotaoProgramaClick()
{
    auto d = localiza::CriaPesquisa(Conexao(), this, "LocalizaProgramaMatricula", PesquisaTopo());
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Aplicacao"), m_variante.codigo}});
    d->Escolhe([this](db::DataSet& escolha) { EscolheTopo(escolha); });
}

// A new period invalidates the student, whose lists belong to the old one, so he is cleared first,
// even when the box has gone back to no choice.
void TFormMatricula::EditPeriodoChange()
{
    LimpaAluno();
    const qlonglong periodo = PeriodoEscolhido();
    if (periodo == 0)
        return;
    if (m_variante.testaWeb) {
        // While the web enrolment of the unit is open for this period, the user is told so and the
        // student box stays shut. Variants without testaWeb skip the question and open the box
        // directly.
        const bool web = frame::PeriodoMatriculaAberto(Conexao(), m_codOrgao, periodo);
        if (web)
            msg().show(ui::MessageKind::Plain, MensagemMatriculaWeb());
        HabilitaAluno(!web);
    } else {
        HabilitaAluno(true);
    }
    m_frame->PeriodoSelecionado = QString::number(periodo);
}

void TFormMatricula::ComboEditAlunoButtonClick()
{
    // Variants whose student box can be open before a period is chosen carry a refusal text. The
    // other-program window leaves it empty, because there the period itself opens the box.
    if (!m_variante.guardaPeriodo.isEmpty() && PeriodoEscolhido() == 0) {
        msg().show(ui::MessageKind::Plain, m_variante.guardaPeriodo);
        return;
    }
    auto d = localiza::CriaPesquisa(Conexao(), this, "LocalizaAlunoMatricula", PesquisaAluno());
    // One parameter set serves the three searches, and each statement uses its own part: the
    // course search :Curso, the special one :Periodo and :Orgao, the other-program one :Programa.
    // :Hoje appears where CondicaoAtivos added it.
    localiza::ParametrosPesquisa(*d,
                                 {{QStringLiteral("Curso"), m_codCurso},
                                  {QStringLiteral("Programa"), m_codPrograma},
                                  {QStringLiteral("Orgao"), m_codOrgao},
                                  {QStringLiteral("Periodo"), PeriodoEscolhido()},
                                  {QStringLiteral("Hoje"), db::Clock::nowOn(Conexao()).date()}});
    // CodPessoa must be in the frame before EscolheAluno, since the overrides end by calling
    // CarregaAluno. The lists are emptied first so that nothing of the previous student remains.
    d->Escolhe([this](db::DataSet& escolha) {
        m_frame->LimpaListas();
        ui->ComboEditAluno->setText(escolha.field(kNomePessoa).asString());
        m_frame->CodPessoa = escolha.field(kCodPessoa).asString();
        EscolheAluno(escolha);
    });
}

// The regular window.

TFormMatriculaAtivdadeEnsino::TFormMatriculaAtivdadeEnsino(const frame::Contexto& contexto,
                                                           QWidget* parent)
    : TFormMatricula(contexto,
                     {.nomeObjeto = QStringLiteral("FormMatriculaAtivdadeEnsino"),
                      .codigo = QStringLiteral("pg0068"),
                      .titulo = QStringLiteral("Matrícula de Aluno em Turma"),
                      .sufixoTitulo = QStringLiteral(" - Matrícula de Aluno em Turma"),
                      .rotuloTopo = QStringLiteral("Curso:"),
                      .nivel = true,
                      .testaWeb = true,
                      .alunoDesdeInicio = true,
                      .guardaPeriodo = QStringLiteral("Selecione um Período Letivo'")},
                     parent)
{
    // There is no pre-selection in this window: program and course stay unset until the user picks
    // a course. The student box is open from the start, and the period guard holds back a search
    // made too early.
    FormCreate();
}

// Searches courses instead of programs, but the row also carries the unit, the program and its
// first period, which MostraTopo needs. The rights join has to precede the WHERE clause.
localiza::DefinicaoLocaliza TFormMatriculaAtivdadeEnsino::PesquisaTopo() const
{
    QStringList sql{QStringLiteral("SELECT DISTINCT C.NomeCurso, NCPG.NomeNivelCursoPG, "
                                   "PPG.CodOrgao, PPG.PeriodoLetivoPrograma, C.CodCurso, "
                                   "PPG.CodPrograma"),
                    QStringLiteral("FROM CURSOQORVA C JOIN CURSOPG CUPG ON CUPG.CodCurso = "
                                   "C.CodCurso JOIN PROGRAMAPG PPG ON PPG.CodPrograma = "
                                   "CUPG.CodPrograma JOIN NIVELCURSOPG NCPG ON "
                                   "NCPG.CodNivelCursoPG = CUPG.CodNivelCursoPG")};
    if (!EscopoTotal())
        sql << direitosDoOrgao("PPG.CodOrgao");
    sql << QStringLiteral("WHERE NCPG.AmbitoNivelCursoPG = 'S'")
        << QStringLiteral("ORDER BY C.NomeCurso, C.CodCurso");
    localiza::DefinicaoLocaliza d = localiza::DefinicaoPesquisa(
        "Selecione o Curso", sql,
        {Campo("NomeCurso", "Curso")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("C.NomeCurso")
             .visivel()
             .consulta()
             .atual(),
         Campo("NomeNivelCursoPG", "Nível")
             .tipo("VARCHAR(72)")
             .largura(120)
             .sql("NCPG.NomeNivelCursoPG")
             .visivel(),
         Campo("CodCurso", "Código").tipo("INTEGER").largura(60).sql("C.CodCurso").visivel(),
         Campo("CodOrgao").tipo("INTEGER").largura(10).sql("PPG.CodOrgao"),
         Campo("CodPrograma").tipo("INTEGER").largura(10).sql("PPG.CodPrograma"),
         Campo("PeriodoLetivoPrograma")
             .tipo("INTEGER")
             .largura(10)
             .sql("PPG.PeriodoLetivoPrograma")});
    d.TamInicialJanela = QSize(520, 379);
    return d;
}

// Replaces the base version without calling it: the course comes from the chosen row, so the
// lookup of the program's first course is not needed.
void TFormMatriculaAtivdadeEnsino::EscolheTopo(db::DataSet& escolha)
{
    ui->EditNivel->setText(escolha.field(QStringLiteral("NomeNivelCursoPG")).asString());
    m_codCurso = escolha.field(QStringLiteral("CodCurso")).asString();
    FrameSelecaoAtividades1().CodCurso = m_codCurso;
    // The frame starts from the program's first period; EditPeriodoChange replaces it once the
    // user chooses one.
    FrameSelecaoAtividades1().PeriodoSelecionado = escolha.field(kPeriodoPrograma).asString();
    MostraTopo(escolha.field(QStringLiteral("NomeCurso")).asString(),
               escolha.field(kCodOrgao).asInteger(), escolha.field(kCodPrograma).asInteger(),
               escolha.field(kPeriodoPrograma).asInteger());
    // Opens the box again in case a period with web enrolment had closed it for the previous
    // course.
    HabilitaAluno(true);
}

localiza::DefinicaoLocaliza TFormMatriculaAtivdadeEnsino::PesquisaAluno() const
{
    // The course code is kept as text, hence the cast. A person with several links to the course
    // appears once per link, which is why the link number and the entry date are shown beside the
    // name.
    return pesquisaAluno(
        {QStringLiteral("SELECT P.NomePessoa, P.CodPessoa, P.NomeConsulta, CPG.CodOrgao, "
                        "ACPG.DataIngresso, ACPG.NrSeqAlunoCursoPG"),
         QStringLiteral("FROM ALUNOCURSOPG ACPG JOIN ADMINI.v_PESSOA P ON P.CodPessoa = "
                        "ACPG.CodPessoa JOIN ALUNOPG APG ON APG.CodPessoa = ACPG.CodPessoa AND "
                        "APG.NrSeqAlunoCursoPG = ACPG.NrSeqAlunoCursoPG JOIN CURSOPG CPG ON "
                        "CPG.CodCurso = APG.CodCurso"),
         QStringLiteral("WHERE CPG.CodCurso = CAST(:Curso AS INTEGER)"),
         CondicaoAtivos(QStringLiteral("APG.DataSaida")),
         QStringLiteral("ORDER BY P.NomePessoa, ACPG.NrSeqAlunoCursoPG")},
        {Campo("NrSeqAlunoCursoPG", "Vínculo")
             .tipo("INTEGER")
             .largura(50)
             .sql("ACPG.NrSeqAlunoCursoPG")
             .visivel(),
         Campo("DataIngresso", "Ingresso")
             .tipo("DATE")
             .largura(90)
             .sql("ACPG.DataIngresso")
             .visivel(),
         Campo("CodOrgao").tipo("INTEGER").largura(10).sql("CPG.CodOrgao")});
}

// CarregaAluno comes last because it works from the fields set before it. The unit is that of the
// student's course, and AlunoEspecial is reset explicitly.
void TFormMatriculaAtivdadeEnsino::EscolheAluno(db::DataSet& escolha)
{
    TFrameSelecaoAtividades& f = FrameSelecaoAtividades1();
    f.CodCurso = m_codCurso;
    f.CodOrgao = escolha.field(kCodOrgao).asString();
    f.NrSeqAluno = escolha.field(kNrSeqCurso).asInteger();
    f.AlunoEspecial = false;
    f.CarregaAluno();
}

// The special window.

TFormMatriculaAtivdadeEnsinoEspecial::TFormMatriculaAtivdadeEnsinoEspecial(
    const frame::Contexto& contexto, QWidget* parent)
    : TFormMatricula(contexto,
                     {.nomeObjeto = QStringLiteral("FormMatriculaAtivdadeEnsinoEspecial"),
                      .codigo = QStringLiteral("pg0113"),
                      .titulo = QStringLiteral("Matricula de Aluno Especial em Turma"),
                      .sufixoTitulo = QStringLiteral(" - Matrícula de Aluno Especial em Turma"),
                      .rotuloTopo = QStringLiteral("Programa:"),
                      .guardaPeriodo = QStringLiteral("Selecione um periodo letivo!")},
                     parent)
{
    PreSelecao();
    FormCreate();
}

void TFormMatriculaAtivdadeEnsinoEspecial::EscolheTopo(db::DataSet& escolha)
{
    // The base version does the whole choice; the box then opens without waiting for a period, and
    // the guard text refuses a search made before one is chosen.
    TFormMatricula::EscolheTopo(escolha);
    HabilitaAluno(true);
}

localiza::DefinicaoLocaliza TFormMatriculaAtivdadeEnsinoEspecial::PesquisaAluno() const
{
    // Lists the special links of the chosen unit that began in the chosen period or earlier, so
    // both values must be known when the search opens.
    return pesquisaAluno(
        {QStringLiteral("SELECT DISTINCT P.NomePessoa, P.CodPessoa, P.NomeConsulta, "
                        "ACPG.CodOrgao, ACPG.DataInicio, ACPG.NrSeqAlunoDisciplinaPG"),
         QStringLiteral("FROM ADMINI.v_PESSOA P JOIN ALUNODISCIPLINAPG ACPG ON ACPG.CodPessoa = "
                        "P.CodPessoa"),
         QStringLiteral("WHERE ACPG.PeriodoLetivoInicio <= CAST(:Periodo AS INTEGER) AND "
                        "ACPG.CodOrgao = CAST(:Orgao AS INTEGER)"),
         CondicaoAtivos(QStringLiteral("ACPG.DataFim")),
         QStringLiteral("ORDER BY P.NomePessoa, ACPG.NrSeqAlunoDisciplinaPG")},
        {Campo("NrSeqAlunoDisciplinaPG", "Vínculo")
             .tipo("INTEGER")
             .largura(50)
             .sql("ACPG.NrSeqAlunoDisciplinaPG")
             .visivel(),
         Campo("DataInicio", "Início").tipo("DATE").largura(90).sql("ACPG.DataInicio").visivel(),
         Campo("CodOrgao").tipo("INTEGER").largura(10).sql("ACPG.CodOrgao")});
}

// NrSeqAluno carries a different number here, that of the special link, and AlunoEspecial tells
// the frame which kind it holds. The two must be set together. CodCurso stays as the base
// EscolheTopo left it.
void TFormMatriculaAtivdadeEnsinoEspecial::EscolheAluno(db::DataSet& escolha)
{
    TFrameSelecaoAtividades& f = FrameSelecaoAtividades1();
    f.CodOrgao = escolha.field(kCodOrgao).asString();
    f.NrSeqAluno = escolha.field(QStringLiteral("NrSeqAlunoDisciplinaPG")).asInteger();
    f.AlunoEspecial = true;
    f.CarregaAluno();
}

// The other-program window.

TFormMatriculaAlunoOutroPrograma::TFormMatriculaAlunoOutroPrograma(const frame::Contexto& contexto,
                                                                   QWidget* parent)
    : TFormMatricula(
          contexto,
          {.nomeObjeto = QStringLiteral("FormMatriculaAlunoOutroPrograma"),
           .codigo = QStringLiteral("pg0005"),
           .titulo = QStringLiteral("Matrícula de Aluno de Curso de Outro Programa"),
           .sufixoTitulo = QStringLiteral(" - Matrícula de Aluno de Curso de outro Programa"),
           .rotuloTopo = QStringLiteral("Programa:"),
           .testaWeb = true,
           .outroPrograma = true},
          parent)
{
    PreSelecao();
    FormCreate();
}

void TFormMatriculaAlunoOutroPrograma::EscolheTopo(db::DataSet& escolha)
{
    TFormMatricula::EscolheTopo(escolha);
    // The box opens once a period without a web enrolment is chosen.
    HabilitaAluno(false);
    // EditPeriodoChange overwrites this value when a period is chosen. The student box is closed
    // until then, so no student is loaded under it.
    FrameSelecaoAtividades1().PeriodoSelecionado = QStringLiteral("1000000");
}

localiza::DefinicaoLocaliza TFormMatriculaAlunoOutroPrograma::PesquisaAluno() const
{
    // Looks for students of courses outside the chosen program. The comparison also drops courses
    // with no program code, since NULL <> x is not true in SQL. Program and level are shown
    // because the students come from many of them.
    return pesquisaAluno(
        {QStringLiteral("SELECT P.NomePessoa, P.CodPessoa, P.NomeConsulta, "
                        "ACPG.NrSeqAlunoCursoPG, ACPG.DataIngresso, O.NomeOrgao AS NomePrograma, "
                        "NCPG.NomeNivelCursoPG"),
         QStringLiteral("FROM ALUNOCURSOPG ACPG JOIN ADMINI.v_PESSOA P ON P.CodPessoa = "
                        "ACPG.CodPessoa JOIN ALUNOPG APG ON APG.CodPessoa = ACPG.CodPessoa AND "
                        "APG.NrSeqAlunoCursoPG = ACPG.NrSeqAlunoCursoPG JOIN CURSOPG CPG ON "
                        "CPG.CodCurso = ACPG.CodCurso JOIN NIVELCURSOPG NCPG ON "
                        "NCPG.CodNivelCursoPG = CPG.CodNivelCursoPG JOIN ADMINI.ORGAO O ON "
                        "O.CodOrgao = CPG.CodOrgao"),
         QStringLiteral("WHERE CPG.CodPrograma <> CAST(:Programa AS INTEGER)"),
         CondicaoAtivos(QStringLiteral("APG.DataSaida")),
         QStringLiteral("ORDER BY P.NomePessoa, ACPG.NrSeqAlunoCursoPG")},
        {Campo("NrSeqAlunoCursoPG", "Vínculo")
             .tipo("INTEGER")
             .largura(50)
             .sql("ACPG.NrSeqAlunoCursoPG")
             .visivel(),
         Campo("NomePrograma", "Nome Programa")
             .tipo("VARCHAR(72)")
             .largura(250)
             .sql("O.NomeOrgao")
             .visivel(),
         Campo("NomeNivelCursoPG", "Nivel Curso")
             .tipo("VARCHAR(72)")
             .largura(120)
             .sql("NCPG.NomeNivelCursoPG")
             .visivel()});
}

void TFormMatriculaAlunoOutroPrograma::EscolheAluno(db::DataSet& escolha)
{
    TFrameSelecaoAtividades& f = FrameSelecaoAtividades1();
    // The classes are the host program's, not the student's.
    f.CodOrgao = QString::number(m_codOrgao);
    f.NrSeqAluno = escolha.field(kNrSeqCurso).asInteger();
    f.AlunoEspecial = false;
    f.CarregaAluno();
}

} // namespace ensino
