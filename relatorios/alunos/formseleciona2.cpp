/*
 * Drives the window that requests the stricto-sensu student reports. A radio button chooses the
 * kind of report and its panel, and the panel's check boxes decide which edits can be used and, on
 * some panels, whether the print buttons work. Pick dialogs show a name in the edit and keep the
 * matching codes in m_orgao, m_orgaoSuperior, m_curso, m_nivel and m_pessoa, which the panels
 * share. Solicita sends the request to the method for the current kind, which checks the boxes,
 * builds a report from those codes and the typed dates, and hands it to Executa. So a pick has to
 * come before its request.
 */
#include "relatorios/alunos/formseleciona2.h"

#include "components/localiza/pesquisa.h"
#include "frame/clausuladireitos.h"
#include "frame/formprincipal.h"
#include "frame/verificaerro.h"
#include "platform/db/clock.h"
#include "platform/net/tcpexchange.h"
#include "platform/ui/messages.h"
#include "relatorios/alunos/fichacadastral.h"
#include "relatorios/alunos/listagens.h"
#include "relatorios/alunos/texto.h"
#include "relatorios/geral/fichacartao.h"
#include "relatorios/geral/relhistoricoescolarfinal.h"
#include "ui_formseleciona2.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace relalunos {

namespace {

// The application code goes to the base form in the constructor and is also bound as :Aplicacao in
// SolicitaCartao. The two have to stay the same value, or the card sheet would test the user's
// rights for another application than the rest of the window.
const QString kAplicacaoStrictoSensu = QStringLiteral("pg0063");

using localiza::Campo;

// Takes the date from the database layer's clock rather than from QDate::currentDate, so the open
// end dates in Fim and the active-student tests in the queries use one source for today.
QDate hoje()
{
    return db::Clock::instance().today();
}

// Turns the buttons back on however the request ends.
struct BotoesDeVolta
{
    // The destructor calls this without testing it, so it has to hold a function. It runs on a
    // normal return, on an early return after a failed check, and while an exception unwinds
    // through Solicita.
    std::function<void()> volta;
    ~BotoesDeVolta() { volta(); }
};

// The pointers are used untested, so none may be null. Where a box is optional, as the course in
// EscolhePrograma, the caller tests it and clears it itself.
void limpa(std::initializer_list<QLineEdit*> caixas)
{
    for (QLineEdit* c : caixas)
        c->clear();
}

// Sets one state on a group, so an edit and its pick button are turned on and off together.
void habilita(bool sim, std::initializer_list<QWidget*> controles)
{
    for (QWidget* c : controles)
        c->setEnabled(sim);
}

} // namespace

// Builds the window in an order that matters: the Designer form first, then the extra history
// panel, then the connections, and last the calls that bring the controls in line with the boxes.
// tipo() reads m_historico, so CriaPainelHistorico has to run before anything that reaches tipo(),
// such as the Atualiza methods that end in AtualizaBotoes.
TFormSeleciona2::TFormSeleciona2(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, kAplicacaoStrictoSensu, true, parent),
      ui(std::make_unique<Ui::TFormSeleciona2>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormSeleciona2"));
    // Closing the window deletes it. RegistraSelecaoStrictoSensu creates a new one for each use,
    // so without this the closed ones would stay in memory.
    setAttribute(Qt::WA_DeleteOnClose);
    CriaPainelHistorico();
    for (QRadioButton* r :
         {ui->RbAtivo, ui->RbNaoAtivo, ui->RbAtivoEspecial, ui->RbNaoAtivoEspecial,
          ui->RbFichaCadastral, ui->RbFichaCartao, m_historico})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            // Changing the choice fires toggled twice, once for the button that goes off and once
            // for the one that goes on. Reacting to the second alone runs MudaTipo once per
            // change.
            if (marcado)
                MudaTipo();
        });

    // Each panel's boxes: a change empties what it says (always, when the
    // box is checked or when it is unchecked), then the panel enables what
    // the boxes allow.
    using Caixas = std::vector<QLineEdit*>;
    // One row per check box. Lists left out of a row are empty, so a row such as CbXPrograma
    // clears nothing here and leaves that to its update method. Example: ticking CbNPrograma
    // empties EditNCurso, since a course picked earlier may belong to another program, while
    // unticking it empties EditNPrograma.
    const struct
    {
        QCheckBox* caixa;
        void (TFormSeleciona2::*atualiza)();
        Caixas sempre, marcada, desmarcada;
    } regras[] = {{ui->CbAPrograma, &TFormSeleciona2::AtualizaAtivo, {}, {}, {ui->EditAPrograma}},
                  {ui->CbACurso, &TFormSeleciona2::AtualizaAtivo, {}, {}, {ui->EditACurso}},
                  {ui->CbAIngresso,
                   &TFormSeleciona2::AtualizaAtivo,
                   {ui->EditAIngressoInicio, ui->EditAIngressoFim}},
                  {ui->CbNPrograma,
                   &TFormSeleciona2::AtualizaNaoAtivo,
                   {},
                   {ui->EditNCurso},
                   {ui->EditNPrograma}},
                  {ui->CbNCurso, &TFormSeleciona2::AtualizaNaoAtivo, {}, {}, {ui->EditNCurso}},
                  {ui->CbNIngresso,
                   &TFormSeleciona2::AtualizaNaoAtivo,
                   {ui->EditNIngressoInicio, ui->EditNIngressoFim}},
                  {ui->CbNAfastamento,
                   &TFormSeleciona2::AtualizaNaoAtivo,
                   {ui->EditNAfastamentoInicio, ui->EditNAfastamentoFim}},
                  {ui->CbEPrograma,
                   &TFormSeleciona2::AtualizaAtivoEspecial,
                   {ui->EditEPeriodoInicio, ui->EditEPeriodoFim},
                   {},
                   {ui->EditEPrograma}},
                  {ui->CbEPeriodo,
                   &TFormSeleciona2::AtualizaAtivoEspecial,
                   {ui->EditEPeriodoInicio, ui->EditEPeriodoFim}},
                  {ui->CbXPrograma, &TFormSeleciona2::AtualizaNaoAtivoEspecial},
                  {ui->CbXIngresso, &TFormSeleciona2::AtualizaNaoAtivoEspecial},
                  {ui->CbXAfastamento, &TFormSeleciona2::AtualizaNaoAtivoEspecial},
                  {ui->CbFAluno, &TFormSeleciona2::MudaBuscaFicha},
                  {ui->CbFCurso, &TFormSeleciona2::MudaBuscaFicha},
                  {ui->CbFAtivos, &TFormSeleciona2::AtualizaFicha},
                  {ui->CbFNaoAtivos, &TFormSeleciona2::AtualizaFicha},
                  {ui->CbCAluno, &TFormSeleciona2::AtualizaCartao},
                  {ui->CbCCurso, &TFormSeleciona2::AtualizaCartao}};
    // The handler is tied to clicked, not toggled, so a setChecked made by the code, as in
    // MudaBuscaFicha, does not come back here. The lambda copies the row's fields because the
    // table is local to the constructor and is gone by the time a box is clicked.
    for (const auto& r : regras)
        connect(r.caixa, &QCheckBox::clicked, this,
                [this, caixa = r.caixa, atualiza = r.atualiza, sempre = r.sempre,
                 marcada = r.marcada, desmarcada = r.desmarcada] {
                    for (QLineEdit* e : sempre)
                        e->clear();
                    // When clicked arrives the box already has its new state, so isChecked tells
                    // what the user has just chosen.
                    for (QLineEdit* e : caixa->isChecked() ? marcada : desmarcada)
                        e->clear();
                    (this->*atualiza)();
                });

    // Ties each pick button to its dialog and to the edits it fills. The special-student panels
    // have no course edit to empty, hence the nullptr.
    const std::pair<QAbstractButton*, std::function<void()>> picks[] = {
        {ui->EditAProgramaBotao, [this] { EscolhePrograma(ui->EditAPrograma, ui->EditACurso); }},
        {ui->EditNProgramaBotao, [this] { EscolhePrograma(ui->EditNPrograma, ui->EditNCurso); }},
        {ui->EditEProgramaBotao, [this] { EscolhePrograma(ui->EditEPrograma, nullptr); }},
        {ui->EditXProgramaBotao, [this] { EscolhePrograma(ui->EditXPrograma, nullptr); }},
        {ui->EditACursoBotao,
         [this] { EscolheCurso(ui->EditACurso, ui->EditAPrograma, ui->CbAPrograma); }},
        {ui->EditNCursoBotao,
         [this] { EscolheCurso(ui->EditNCurso, ui->EditNPrograma, ui->CbNPrograma); }},
        {ui->EditFCursoBotao, [this] { EscolheCursoFolha(ui->EditFCurso, true); }},
        {ui->EditCCursoBotao, [this] { EscolheCursoFolha(ui->EditCCurso, false); }},
        {ui->EditFAlunoBotao, [this] { EscolheAluno(ui->EditFAluno); }},
        {ui->EditCAlunoBotao, [this] { EscolheAluno(ui->EditCAluno); }}};
    // The picks run database queries, so they go through reportErrors, which puts a failure before
    // the user instead of letting the exception out of a Qt slot.
    for (const auto& [botao, escolhe] : picks)
        connect(botao, &QAbstractButton::clicked, this,
                [escolhe] { ui::reportErrors([&escolhe] { escolhe(); }); });

    // Only start dates are watched: an empty end date is a valid answer on these panels, since Fim
    // reads it as today. The date edits of the record-sheet panel are left out because its dates
    // are optional.
    for (QLineEdit* e :
         {ui->EditAIngressoInicio, ui->EditEPeriodoInicio, ui->EditXIngressoInicio,
          ui->EditNIngressoInicio, ui->EditNAfastamentoInicio, ui->EditXAfastamentoInicio})
        e->installEventFilter(this);

    // The signals connected above fire on changes alone, so the first state has to be set by hand.
    // MudaTipo comes last and shows the panel of the radio button that starts out checked, then
    // sets the print buttons for it.
    LigaBotoes(ui->BImprimir, ui->BVisualizar);
    AtualizaAtivo();
    AtualizaNaoAtivo();
    AtualizaAtivoEspecial();
    AtualizaNaoAtivoEspecial();
    AtualizaFicha();
    AtualizaCartao();
    MudaTipo();
}

// Defined here because ui_formseleciona2.h, included above, makes the Ui type complete, and
// destroying the object that ui owns needs the complete type.
TFormSeleciona2::~TFormSeleciona2() = default;

TFormSeleciona2::Tipo TFormSeleciona2::tipo() const
{
    if (ui->RbNaoAtivo->isChecked())
        return Tipo::NaoAtivo;
    if (ui->RbAtivoEspecial->isChecked())
        return Tipo::AtivoEspecial;
    if (ui->RbNaoAtivoEspecial->isChecked())
        return Tipo::NaoAtivoEspecial;
    if (ui->RbFichaCadastral->isChecked())
        return Tipo::Ficha;
    if (ui->RbFichaCartao->isChecked())
        return Tipo::Cartao;
    if (m_historico->isChecked())
        return Tipo::Historico;
    // Reached when RbAtivo is checked, and also when no button is, so there is always a kind to
    // work with.
    return Tipo::Ativo;
}

// The student boxes are emptied on entering their panels because m_pessoa is shared by the three:
// a name left from an earlier visit could stand beside a code since overwritten by another panel's
// pick. An empty box makes the user pick again, which sets the code anew.
void TFormSeleciona2::MudaTipo()
{
    const Tipo t = tipo();
    if (t == Tipo::Ficha)
        ui->EditFAluno->clear();
    if (t == Tipo::Cartao)
        limpa({ui->EditCAluno, ui->EditCCurso});
    if (t == Tipo::Historico)
        m_alunoHistorico->clear();
    // The value of Tipo is used directly as the page index. The order of the enum and the order of
    // the pages therefore have to match, and a new kind needs its page at the same position.
    ui->Paineis->setCurrentIndex(static_cast<int>(t));
    AtualizaBotoes();
}

// Decides from the visible kind alone whether a request can be made. The Atualiza methods may call
// it for a hidden panel, as the constructor does, because the answer still depends on tipo() and
// not on the caller.
void TFormSeleciona2::AtualizaBotoes()
{
    bool ativos = true;
    switch (tipo()) {
    case Tipo::Ativo:
        ativos = ui->CbAPrograma->isChecked() || ui->CbACurso->isChecked();
        break;
    case Tipo::NaoAtivo:
        ativos = ui->CbNPrograma->isChecked() || ui->CbNCurso->isChecked();
        break;
    case Tipo::AtivoEspecial:
        ativos = ui->CbEPrograma->isChecked();
        break;
    case Tipo::NaoAtivoEspecial:
        ativos = ui->CbXPrograma->isChecked();
        break;
    // These three keep the buttons on whatever is ticked. What is missing is found when the
    // request is made, in consiste or in the Solicita method of the kind, which is why
    // AtualizaFicha and AtualizaCartao do not call this method.
    case Tipo::Ficha:
    case Tipo::Cartao:
    case Tipo::Historico:
        break;
    }
    habilita(ativos, {ui->BVisualizar, ui->BImprimir});
}

void TFormSeleciona2::AtualizaAtivo()
{
    const bool p = ui->CbAPrograma->isChecked(), c = ui->CbACurso->isChecked();
    habilita(p, {ui->EditAPrograma, ui->EditAProgramaBotao});
    habilita(c, {ui->EditACurso, ui->EditACursoBotao});
    // The entry dates narrow a program or a course list, so they open only with one of those boxes
    // ticked. With CbAIngresso alone they stay disabled, and AtualizaBotoes keeps the print
    // buttons off as well.
    habilita(ui->CbAIngresso->isChecked() && (p || c),
             {ui->EditAIngressoInicio, ui->EditAIngressoFim});
    AtualizaBotoes();
}

void TFormSeleciona2::AtualizaNaoAtivo()
{
    // Here each box rules its own edits, with no dependence between them. The date edits can thus
    // be filled before a program or course is ticked, though the print buttons wait for one of
    // those two.
    habilita(ui->CbNPrograma->isChecked(), {ui->EditNPrograma, ui->EditNProgramaBotao});
    habilita(ui->CbNCurso->isChecked(), {ui->EditNCurso, ui->EditNCursoBotao});
    habilita(ui->CbNIngresso->isChecked(), {ui->EditNIngressoInicio, ui->EditNIngressoFim});
    habilita(ui->CbNAfastamento->isChecked(),
             {ui->EditNAfastamentoInicio, ui->EditNAfastamentoFim});
    AtualizaBotoes();
}

void TFormSeleciona2::AtualizaAtivoEspecial()
{
    const bool p = ui->CbEPrograma->isChecked();
    habilita(p, {ui->EditEPrograma, ui->EditEProgramaBotao});
    // The period needs the program box too. Unticking the program closes the dates even while
    // CbEPeriodo stays ticked, and the table in the constructor empties them on that same click.
    habilita(p && ui->CbEPeriodo->isChecked(), {ui->EditEPeriodoInicio, ui->EditEPeriodoFim});
    AtualizaBotoes();
}

// This panel clears its own edits, as its rows in the constructor's table name none. The result
// depends on the state of the boxes and not on which was clicked: unticking the program empties
// the program and both periods at once, even if the two period boxes stay ticked.
void TFormSeleciona2::AtualizaNaoAtivoEspecial()
{
    const bool p = ui->CbXPrograma->isChecked();
    const bool i = p && ui->CbXIngresso->isChecked(), a = p && ui->CbXAfastamento->isChecked();
    if (!p)
        ui->EditXPrograma->clear();
    if (!i)
        limpa({ui->EditXIngressoInicio, ui->EditXIngressoFim});
    if (!a)
        limpa({ui->EditXAfastamentoInicio, ui->EditXAfastamentoFim});
    habilita(p, {ui->EditXPrograma, ui->EditXProgramaBotao});
    habilita(i, {ui->EditXIngressoInicio, ui->EditXIngressoFim});
    habilita(a, {ui->EditXAfastamentoInicio, ui->EditXAfastamentoFim});
    AtualizaBotoes();
}

// Runs when the search changes between student and course. It puts the status back to active
// students, so each search starts from the same state. The two setChecked calls do not emit
// clicked, so AtualizaFicha runs once, at the end, with both values in place.
void TFormSeleciona2::MudaBuscaFicha()
{
    limpa({ui->EditFAluno, ui->EditFCurso});
    ui->CbFAtivos->setChecked(true);
    ui->CbFNaoAtivos->setChecked(false);
    AtualizaFicha();
}

void TFormSeleciona2::AtualizaFicha()
{
    const bool aluno = ui->CbFAluno->isChecked(), curso = ui->CbFCurso->isChecked();
    const bool ativos = ui->CbFAtivos->isChecked(), naoAtivos = ui->CbFNaoAtivos->isChecked();
    // Any change of box on this panel drops the four dates, so consiste cannot read a date from an
    // edit that has since been disabled.
    limpa({ui->EditFIngressoInicio, ui->EditFIngressoFim, ui->EditFAfastamentoInicio,
           ui->EditFAfastamentoFim});
    // Student and course exclude each other by disabling the other box: one has to be unticked
    // before the other can be ticked.
    ui->CbFAluno->setEnabled(!curso);
    ui->CbFCurso->setEnabled(!aluno);
    habilita(aluno, {ui->EditFAluno, ui->EditFAlunoBotao});
    habilita(curso, {ui->EditFCurso, ui->EditFCursoBotao});
    // The two status boxes exclude each other in the same way. After MudaBuscaFicha with the
    // course ticked, active is on and enabled and not-active is off and disabled. Unticking active
    // enables both, and then not-active can be ticked, which opens the leaving dates as well.
    ui->CbFAtivos->setEnabled(curso && !naoAtivos);
    ui->CbFNaoAtivos->setEnabled(curso && !ativos);
    habilita(curso && (ativos || naoAtivos), {ui->EditFIngressoInicio, ui->EditFIngressoFim});
    habilita(curso && naoAtivos, {ui->EditFAfastamentoInicio, ui->EditFAfastamentoFim});
}

void TFormSeleciona2::AtualizaCartao()
{
    const bool aluno = ui->CbCAluno->isChecked(), curso = ui->CbCCurso->isChecked();
    // Same exclusion as on the record-sheet panel, so SolicitaCartao can take the student branch
    // first without losing a course request.
    ui->CbCAluno->setEnabled(!curso);
    ui->CbCCurso->setEnabled(!aluno);
    habilita(aluno, {ui->EditCAluno, ui->EditCAlunoBotao});
    habilita(curso, {ui->EditCCurso, ui->EditCCursoBotao});
}

bool TFormSeleciona2::eventFilter(QObject* objeto, QEvent* evento)
{
    // Leaving an empty start date is refused: the message, and the focus stays.
    if (evento->type() == QEvent::FocusOut) {
        auto* caixa = qobject_cast<QLineEdit*>(objeto);
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        // These are the reasons that mean the user moved on inside the window. Switching to
        // another program or opening a popup gives other reasons and raises no message.
        const bool saiu = motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason ||
                          motivo == Qt::MouseFocusReason;
        // Inicio gives an invalid date when the box yields none. A disabled box is skipped, since
        // the user could not fill it in.
        if (caixa && caixa->isEnabled() && saiu && !Inicio(caixa).isValid()) {
            const bool entrada = caixa == ui->EditAIngressoInicio ||
                                 caixa == ui->EditEPeriodoInicio ||
                                 caixa == ui->EditXIngressoInicio;
            ui::MessageService::instance().plain(
                entrada ? u8("Você deve selecionar uma data de entrada.")
                        : u8("Você deve selecionar uma data."));
            // The focus change is still under way here, so the return is put off to the next turn
            // of the event loop; setting it at once could be undone by the change in progress.
            // With caixa as the context object, the call is dropped if the window is closed first.
            QTimer::singleShot(0, caixa, [caixa] { caixa->setFocus(Qt::OtherFocusReason); });
        }
    }
    // The event is passed on, not swallowed, so the edit still handles its own loss of focus and
    // the base form's filter still runs.
    return TFormSelecaoRelatorio::eventFilter(objeto, evento);
}

// Picks ----------------------------------------------------------------------

void TFormSeleciona2::EscolhePrograma(QLineEdit* edit, QLineEdit* curso)
{
    // TabelaDireitos and CondicaoDireitos are added as a pair, one to the from clause and one to
    // the where clause, and their parameters are given below. Adding one without the other would
    // leave the list unrestricted or the SQL invalid. The distinct keeps a program to one line if
    // the rights table matches it more than once.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPrograma", "Selecione o Programa",
        {QStringLiteral("Select distinct Upper(O.NomeOrgao) as NomeOrgao, O.CodOrgaoReferencia, "
                        "O.CodOrgao"),
         QStringLiteral("from ADMINI.ORGAO O, PROGRAMAPG PPG") + TabelaDireitos(),
         QStringLiteral("where PPG.CodOrgao = O.CodOrgao") +
             CondicaoDireitos(QStringLiteral("PPG.CodOrgao")),
         QStringLiteral("order by NomeOrgao")},
        {Campo("NomeOrgao", "Programa")
             .tipo("VARCHAR(72)")
             .largura(400)
             .sql("O.NomeOrgao")
             .visivel()
             .consulta(),
         Campo("CodOrgaoReferencia").tipo("INTEGER"), Campo("CodOrgao").tipo("INTEGER")});
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    // The edit gets just the name; the requests work from the codes kept here. Picking a program
    // moves m_orgao, so the course box is emptied and the by-course checks then ask for a new
    // course, whose pick sets unit, level and course together.
    d->Escolhe([this, edit, curso](db::DataSet& q) {
        if (curso)
            curso->clear();
        edit->setText(q.field(QStringLiteral("NomeOrgao")).asString());
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        m_orgaoSuperior = q.field(QStringLiteral("CodOrgaoReferencia")).asInteger();
    });
}

namespace {

// Shared by both course dialogs, so the two lists show and search the course in the same way. The
// sql value names the table column, as the select list gives some columns an alias or wraps them
// in Upper.
const Campo kCampoCurso = Campo("NomeCurso", "Curso")
                              .tipo("VARCHAR(72)")
                              .largura(300)
                              .sql("CU.NomeCurso")
                              .visivel()
                              .consulta();
const Campo kCampoNivel = Campo("NomeNivelCursoPG", "Nível")
                              .tipo("VARCHAR(72)")
                              .largura(120)
                              .sql("NCPG.NomeNivelCursoPG")
                              .visivel();

} // namespace

// Offers the courses of the chosen program when porPrograma is ticked, or else those of the units
// the user may see. Both queries return the same columns, so one field list and one pick handler
// serve them.
void TFormSeleciona2::EscolheCurso(QLineEdit* edit, QLineEdit* programa, QCheckBox* porPrograma)
{
    QStringList sql;
    if (porPrograma->isChecked()) {
        // The program's courses; the program came from the restricted list.
        if (programa->text().isEmpty()) {
            // Falta is used for its message and its focus; its result is known to be true, so the
            // dialog is simply not opened.
            Falta(true, "Você deve selecionar um Programa antes de selecionar o Curso.", programa);
            return;
        }
        // No rights clause is needed in this branch because :Programa is a unit that came from the
        // restricted program list. The AmbitoNivelCursoPG test keeps to the stricto-sensu levels,
        // as in the other queries that join NIVELCURSOPG.
        sql = {QStringLiteral("select CU.NomeCurso, C.CodCurso, Upper(NCPG.NomeNivelCursoPG) as "
                              "NomeNivelCursoPG, O.CodOrgaoHierarquicamSuperior, "
                              "Upper(O.NomeOrgao) as NomeOrgao, O.CodOrgao, C.CodNivelCursoPG"),
               QStringLiteral("from CURSOQORVA CU, CURSOPG C, NIVELCURSOPG NCPG, ADMINI.ORGAO O"),
               QStringLiteral("where CU.CodCurso = C.CodCurso and C.CodNivelCursoPG = "
                              "NCPG.CodNivelCursoPG and NCPG.AmbitoNivelCursoPG = 'S' and "
                              "C.CodOrgao = O.CodOrgao and C.CodOrgao = :Programa"),
               QStringLiteral("order by NomeCurso")};
    } else {
        sql = {QStringLiteral("select distinct CU.NomeCurso, C.CodCurso, "
                              "Upper(NCPG.NomeNivelCursoPG) as NomeNivelCursoPG, "
                              "O.CodOrgaoHierarquicamSuperior, Upper(O.NomeOrgao) as NomeOrgao, "
                              "O.CodOrgao, NCPG.CodNivelCursoPG"),
               QStringLiteral("from CURSOQORVA CU, CURSOPG C, NIVELCURSOPG NCPG, ADMINI.ORGAO O") +
                   TabelaDireitos(),
               QStringLiteral("where CU.CodCurso = C.CodCurso and NCPG.AmbitoNivelCursoPG = 'S' "
                              "and C.CodNivelCursoPG = NCPG.CodNivelCursoPG and C.CodOrgao = "
                              "O.CodOrgao") +
                   CondicaoDireitos(QStringLiteral("C.CodOrgao")),
               QStringLiteral("order by NomeCurso")};
    }
    auto d = localiza::CriaPesquisa(Conexao(), this, "LocalizaCurso", "Selecione o Curso", sql,
                                    {kCampoCurso, kCampoNivel,
                                     Campo("NomeOrgao", "Programa")
                                         .tipo("VARCHAR(72)")
                                         .largura(250)
                                         .sql("O.NomeOrgao")
                                         .visivel(),
                                     Campo("CodCurso").tipo("INTEGER"),
                                     Campo("CodOrgao").tipo("INTEGER"),
                                     Campo("CodOrgaoHierarquicamSuperior").tipo("INTEGER"),
                                     Campo("CodNivelCursoPG").tipo("INTEGER")});
    db::Params p = ParametrosDireitos();
    // The value is the code left by the last pick, not something read from the program edit. The
    // edit's text only proves that a program was chosen.
    p.insert(QStringLiteral("Programa"), m_orgao);
    localiza::ParametrosPesquisa(*d, p);
    // Sets four codes from one record. m_nivel is filled in here and nowhere else among the picks,
    // and the by-course headings in SolicitaAtivo and SolicitaNaoAtivo depend on it.
    d->Escolhe([this, edit](db::DataSet& q) {
        edit->setText(q.field(QStringLiteral("NomeCurso")).asString());
        m_curso = q.field(QStringLiteral("CodCurso")).asInteger();
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        m_nivel = q.field(QStringLiteral("CodNivelCursoPG")).asInteger();
        m_orgaoSuperior = q.field(QStringLiteral("CodOrgaoHierarquicamSuperior")).asInteger();
    });
}

// Course pick for the record and card sheets, which need m_curso but not the level or the parent
// unit. With copiaOrgao false, as for the card sheet, m_orgao keeps the value of an earlier pick.
void TFormSeleciona2::EscolheCursoFolha(QLineEdit* edit, bool copiaOrgao)
{
    // The stricto-sensu courses; without full scope, of the units the user
    // may manage for these reports (the card sheet's list too).
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaCursoFicha", "Selecione o Curso",
        {QStringLiteral("select distinct CU.NomeCurso, C.CodCurso, Upper(NCPG.NomeNivelCursoPG) "
                        "as NomeNivelCursoPG, O.CodOrgao"),
         QStringLiteral("from CURSOQORVA CU, CURSOPG C, NIVELCURSOPG NCPG, ADMINI.ORGAO O") +
             TabelaDireitos(),
         QStringLiteral("where CU.CodCurso = C.CodCurso and NCPG.AmbitoNivelCursoPG = 'S' and "
                        "C.CodNivelCursoPG = NCPG.CodNivelCursoPG and C.CodOrgao = O.CodOrgao") +
             CondicaoDireitos(QStringLiteral("C.CodOrgao")),
         QStringLiteral("order by NomeCurso")},
        {kCampoCurso, kCampoNivel, Campo("CodCurso").tipo("INTEGER"),
         Campo("CodOrgao").tipo("INTEGER")});
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    d->Escolhe([this, edit, copiaOrgao](db::DataSet& q) {
        edit->setText(q.field(QStringLiteral("NomeCurso")).asString());
        m_curso = q.field(QStringLiteral("CodCurso")).asInteger();
        if (copiaOrgao)
            m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
    });
}

// A free function that takes the rights clauses as text, so it depends on no form and the caller
// still has to bind their parameters. A student enrolled in two courses appears on two lines, as
// the course is part of each row; the line chosen thus settles both student and course.
localiza::DefinicaoLocaliza DefinicaoAlunos(const QString& tabelaDireitos,
                                            const QString& condicaoDireitos, bool carregaAoAbrir)
{
    localiza::DefinicaoLocaliza d = localiza::DefinicaoPesquisa(
        "Selecione o Aluno",
        {QStringLiteral("select distinct P.NomePessoa, P.NrRegistroGeral, A.DataIngresso, "
                        "Upper(CU.NomeCurso) as NomeCurso, Upper(NCPG.NomeNivelCursoPG) as "
                        "NomeNivelCursoPG, P.CodPessoa, C.CodCurso"),
         QStringLiteral("from ALUNOPG A, ADMINI.v_PESSOA P, NIVELCURSOPG NCPG, CURSOQORVA CU, "
                        "CURSOPG C") +
             tabelaDireitos,
         QStringLiteral("where A.CodPessoa = P.CodPessoa and A.CodCurso = C.CodCurso and "
                        "NCPG.AmbitoNivelCursoPG = 'S' and A.CodCurso = CU.CodCurso and "
                        "C.CodNivelCursoPG = NCPG.CodNivelCursoPG") +
             condicaoDireitos,
         QStringLiteral("order by NomePessoa")},
        {Campo("CodPessoa", "Cartão Qorva")
             .tipo("INTEGER")
             .largura(80)
             .sql("P.CodPessoa")
             .visivel(),
         Campo("NomePessoa", "Nome")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("P.NomePessoa")
             .visivel()
             .consulta(),
         Campo("NomeCurso", "Curso").tipo("VARCHAR(72)").largura(250).sql("CU.NomeCurso").visivel(),
         Campo("NomeNivelCursoPG", "Nível do Curso")
             .tipo("VARCHAR(72)")
             .largura(120)
             .sql("NCPG.NomeNivelCursoPG")
             .visivel(),
         Campo("NrRegistroGeral", "Identidade")
             .tipo("VARCHAR(20)")
             .largura(100)
             .sql("P.NrRegistroGeral")
             .visivel(),
         Campo("DataIngresso", "Data de Ingresso")
             .tipo("DATE")
             .largura(100)
             .sql("A.DataIngresso")
             .visivel(),
         Campo("CodCurso").tipo("INTEGER")},
        carregaAoAbrir);
    // A short list, shown at once, follows what is typed.
    if (carregaAoAbrir)
        d.Opcoes |= localiza::olPosicionarAoDigitar | localiza::olPermitirPosicionarAoDigitar;
    return d;
}

void TFormSeleciona2::EscolheAluno(QLineEdit* edit)
{
    // A full-scope user searches first: the whole list is long.
    auto d = localiza::CriaPesquisa(Conexao(), this, "LocalizaAluno",
                                    DefinicaoAlunos(TabelaDireitos(),
                                                    CondicaoDireitos(QStringLiteral("C.CodOrgao")),
                                                    !EscopoTotal()));
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    // Person and course are taken from the same line, because an enrolment is known by the two
    // together. The student requests pass both codes on to the report.
    d->Escolhe([this, edit](db::DataSet& q) {
        edit->setText(q.field(QStringLiteral("NomePessoa")).asString());
        m_pessoa = q.field(QStringLiteral("CodPessoa")).asInteger();
        m_curso = q.field(QStringLiteral("CodCurso")).asInteger();
    });
}

// Requests -------------------------------------------------------------------

bool TFormSeleciona2::Falta(bool falta, const char* mensagem, QWidget* foco)
{
    if (!falta)
        return false;
    ui::MessageService::instance().plain(u8(mensagem));
    if (foco)
        foco->setFocus(Qt::OtherFocusReason);
    return true;
}

// An empty or unreadable box gives an invalid QDate, which callers test with isValid. There is no
// default, unlike in Fim, because a missing start has to be reported.
QDate TFormSeleciona2::Inicio(const QLineEdit* caixa)
{
    return DataDaCaixa(caixa).value_or(QDate());
}

// An end date left out means up to today. With a start date and an empty end box the period
// therefore closes on the day of the request.
QDate TFormSeleciona2::Fim(const QLineEdit* caixa)
{
    return DataDaCaixa(caixa).value_or(hoje());
}

// A template because the report classes are set through members of the same name,
// CarregaLogotipoOrgao and ImprimeCPF, and not through a shared base type. It reads m_orgao for
// the logo, so the pick has to be done before the call.
template <class R> void TFormSeleciona2::PreparaLista(R& relatorio, bool logo, bool cpf) const
{
    relatorio.CarregaLogotipoOrgao(Logotipo(logo, static_cast<int>(m_orgao)));
    relatorio.ImprimeCPF = cpf;
}

void TFormSeleciona2::Solicita(bool imprime)
{
    // The buttons go off before anything else, so a second click cannot start another request
    // while this one runs. The guard on the next line puts them back through AtualizaBotoes, which
    // enables them only as far as the boxes allow, and not blindly.
    habilita(false, {ui->BVisualizar, ui->BImprimir});
    BotoesDeVolta volta{[this] { AtualizaBotoes(); }};
    switch (tipo()) {
    case Tipo::Ativo:
        SolicitaAtivo(imprime);
        break;
    case Tipo::NaoAtivo:
        SolicitaNaoAtivo(imprime);
        break;
    case Tipo::AtivoEspecial:
        SolicitaAtivoEspecial(imprime);
        break;
    case Tipo::NaoAtivoEspecial:
        SolicitaNaoAtivoEspecial(imprime);
        break;
    case Tipo::Ficha:
        SolicitaFicha(imprime);
        break;
    case Tipo::Cartao:
        SolicitaCartao(imprime);
        break;
    case Tipo::Historico:
        SolicitaHistorico(imprime);
        break;
    }
}

// The boxes are tried from the narrowest list to the widest: course, with or without a period;
// program with a period; program alone. With all three ticked the course branch wins and the
// program adds nothing to the query.
void TFormSeleciona2::SolicitaAtivo(bool imprime)
{
    const bool p = ui->CbAPrograma->isChecked(), c = ui->CbACurso->isChecked(),
               i = ui->CbAIngresso->isChecked();
    const bool semPrograma = ui->EditAPrograma->text().isEmpty();
    const bool semCurso = ui->EditACurso->text().isEmpty();
    const bool semInicio = !Inicio(ui->EditAIngressoInicio).isValid();
    const bool logo = ui->RbLogoSimA->isChecked(), cpf = ui->RbCPFSimA->isChecked();
    if (c) {
        if (i) {
            // The date is asked for before the course, and one message ends the request. The
            // program is not checked here, since the course pick has already set m_orgao.
            if (Falta(semInicio, "Você deve selecionar uma Data de Início.") ||
                Falta(semCurso, "Você deve selecionar um Curso."))
                return;
        } else if ((p && Falta(semPrograma, "Você deve selecionar um Programa")) ||
                   Falta(semCurso, "Você deve selecionar um Curso!")) {
            return;
        }
        auto rel = std::make_unique<TRelatorioAtivos>(Conexao());
        PreparaLista(*rel, logo, cpf);
        // The two lists share pcodcur and hoje. The entry list has two more parameters, the bounds
        // of the period, and they are set under the same test that chose the text.
        rel->QueryTudoAA.setSql(i ? listas::AtivosIngresso() : listas::AtivosCurso());
        rel->QueryTudoAA.setParam(QStringLiteral("pcodcur"), m_curso);
        rel->QueryTudoAA.setParam(QStringLiteral("hoje"), hoje());
        if (i) {
            rel->QueryTudoAA.setParam(QStringLiteral("ding"), Inicio(ui->EditAIngressoInicio));
            rel->QueryTudoAA.setParam(QStringLiteral("dsaida"), Fim(ui->EditAIngressoFim));
        }
        // ComCurso starts from the report's own heading query and narrows it to the course, which
        // is why the level and course codes are bound besides the unit. This report has its
        // queries filled and opened here; the program reports below do it through their Inicializa
        // methods.
        rel->QueryPrograma.setSql(listas::ComCurso(rel->QueryPrograma.sql()));
        rel->QueryPrograma.setParam(QStringLiteral("pcodorgao"), m_orgao);
        rel->QueryPrograma.setParam(QStringLiteral("pnivelcurso"), m_nivel);
        rel->QueryPrograma.setParam(QStringLiteral("pcodcur"), m_curso);
        rel->QueryPrograma.open();
        rel->QueryTudoAA.open();
        Executa(std::move(rel), imprime);
        return;
    }
    if (p && i) {
        if (Falta(semPrograma, "Você deve selecionar um programa.") ||
            Falta(semInicio, "Você deve selecionar uma Data de Início"))
            return;
        auto rel = std::make_unique<TRelAtivosProgData>(Conexao());
        PreparaLista(*rel, logo, cpf);
        rel->InicializaRelatorioPeriodo(static_cast<int>(m_orgao), Inicio(ui->EditAIngressoInicio),
                                        Fim(ui->EditAIngressoFim));
        Executa(std::move(rel), imprime);
        return;
    }
    if (p) {
        if (Falta(semPrograma, "Você deve selecionar um Programa!"))
            return;
        auto rel = std::make_unique<TQRRelProgAtivos>(Conexao());
        PreparaLista(*rel, logo, cpf);
        rel->InicializaRelatorio(static_cast<int>(m_orgao));
        Executa(std::move(rel), imprime);
        return;
    }
    if (i)
        Falta(true, "A opção 'Por Periodo' só funciona junto com a opção 'Por Curso'.");
}

// Splits on the course box. Without it there is one report class for each mix of periods; with it
// a single class serves, and its list and heading queries are chosen by number.
void TFormSeleciona2::SolicitaNaoAtivo(bool imprime)
{
    const bool c = ui->CbNCurso->isChecked(), p = ui->CbNPrograma->isChecked(),
               i = ui->CbNIngresso->isChecked(), a = ui->CbNAfastamento->isChecked();
    QLineEdit* const programa = ui->EditNPrograma;
    const bool semPrograma = programa->text().isEmpty();
    const bool semCurso = ui->EditNCurso->text().isEmpty();
    const QDate ingresso = Inicio(ui->EditNIngressoInicio),
                saida = Inicio(ui->EditNAfastamentoInicio);
    const bool logo = ui->RbLogoSimN->isChecked(), cpf = ui->RbCPFSimN->isChecked();
    // Turns a missing date into a failed check that also puts the focus on its box. saida and
    // ingresso hold start dates; the ends are read later with Fim and need no check.
    const auto semData = [](const QDate& d, const char* mensagem, QLineEdit* caixa) {
        return Falta(!d.isValid(), mensagem, caixa);
    };
    const char* const inicio = "Você deve selecionar uma Data de Início.";
    if (!c) {
        if (!p)
            return;
        if ((a &&
             semData(saida, "Você deve selecionar uma Data de Fim.", ui->EditNAfastamentoInicio)) ||
            (i && semData(ingresso, inicio, ui->EditNIngressoInicio)) ||
            Falta(semPrograma, "Você deve selecionar um Programa."))
            return;
        const int orgao = static_cast<int>(m_orgao);
        const QDate ingressoFim = Fim(ui->EditNIngressoFim),
                    saidaFim = Fim(ui->EditNAfastamentoFim);
        if (i && a) {
            auto rel = std::make_unique<TRelProgramaIngAfNA>(Conexao());
            PreparaLista(*rel, logo, cpf);
            // The leaving period goes before the entry period here. The four arguments are all
            // QDate, so the compiler would accept them swapped and the report would filter on the
            // wrong columns.
            rel->InicializaRelatorioPeriodos(orgao, saida, saidaFim, ingresso, ingressoFim);
            Executa(std::move(rel), imprime);
        } else if (a) {
            auto rel = std::make_unique<TRelProgramaDataAfNA>(Conexao());
            PreparaLista(*rel, logo, cpf);
            rel->InicializaRelatorioPeriodo(orgao, saida, saidaFim);
            Executa(std::move(rel), imprime);
        } else if (i) {
            auto rel = std::make_unique<TRelProgramaDataNA>(Conexao());
            PreparaLista(*rel, logo, cpf);
            rel->InicializaRelatorioPeriodo(orgao, ingresso, ingressoFim);
            Executa(std::move(rel), imprime);
        } else {
            auto rel = std::make_unique<TRelProgramaNA>(Conexao());
            PreparaLista(*rel, logo, cpf);
            rel->InicializaRelatorio(orgao);
            Executa(std::move(rel), imprime);
        }
        return;
    }
    // By course: the list and heading of the boxes, after their checks.
    int lista = 4;
    int cabecalho = 0; // 0: the report's own; 1: H1; 2: H2
    bool falhou = false;
    // Null when the program box is off. It is read only behind p &&, so the null is not passed on
    // to Falta.
    const char* const programaMsg = p ? "Você deve selecionar um Programa." : nullptr;
    // Both periods give list 1. Ticking the program changes the heading from the report's own to
    // number 1 but not the list.
    if (i && a) {
        falhou =
            semData(saida, "Você deve selecionar uma Data de Fim.", ui->EditNAfastamentoInicio) ||
            semData(ingresso, inicio, ui->EditNIngressoInicio) ||
            (p && Falta(semPrograma, programaMsg, programa)) ||
            Falta(semCurso, "Você deve selecionar um Curso.");
        lista = 1;
        cabecalho = p ? 1 : 0;
    } else if (i) {
        falhou = semData(ingresso, inicio, ui->EditNIngressoInicio) ||
                 Falta(semCurso, "Você deve selecionar um Curso.") ||
                 (p && Falta(semPrograma, programaMsg));
        // Entry period alone is the one case where the program box also changes the list: ticked
        // it gives list 2 with heading 2, unticked list 5 with the report's own heading.
        lista = p ? 2 : 5;
        cabecalho = p ? 2 : 0;
    } else if (a) {
        falhou = semData(saida, inicio, ui->EditNAfastamentoInicio) ||
                 Falta(semCurso, "Você deve selecionar um Curso.") ||
                 (p && Falta(semPrograma, programaMsg));
        // Leaving period alone gives list 3 either way. With no period at all, lista and cabecalho
        // keep their starting values, 4 and 0, whether or not the program is ticked.
        lista = 3;
        cabecalho = p ? 1 : 0;
    } else {
        falhou = Falta(semCurso, "Você deve selecionar um Curso!") ||
                 (p && Falta(semPrograma, "Você deve selecionar um Programa!"));
    }
    if (falhou)
        return;
    auto rel = std::make_unique<TRelatorioNaoAtivos>(Conexao());
    PreparaLista(*rel, logo, cpf);
    // q refers to a member of the report, so it belongs to rel. It is filled and opened before rel
    // is moved into Executa, after which this method no longer owns the report.
    db::QueryDataSet& q = rel->QueryTudoNA;
    q.setSql(listas::NaoAtivos(lista));
    q.setParam(QStringLiteral("pcodcur"), m_curso);
    // The parameter names change meaning with the list. In list 1 ding and dsaida bound the
    // leaving date, and dini and dfim the entry date; in list 3 ding and dsaida bound the leaving
    // date again; in lists 2 and 5 the same two names bound the entry date. List 4 takes no dates.
    if (lista == 1) {
        q.setParam(QStringLiteral("ding"), saida);
        q.setParam(QStringLiteral("dsaida"), Fim(ui->EditNAfastamentoFim));
        q.setParam(QStringLiteral("dini"), ingresso);
        q.setParam(QStringLiteral("dfim"), Fim(ui->EditNIngressoFim));
    } else if (lista == 3) {
        q.setParam(QStringLiteral("ding"), saida);
        q.setParam(QStringLiteral("dsaida"), Fim(ui->EditNAfastamentoFim));
    } else if (lista != 4) {
        q.setParam(QStringLiteral("ding"), ingresso);
        q.setParam(QStringLiteral("dsaida"), Fim(ui->EditNIngressoFim));
    }
    rel->QueryOrgaoNA.setParam(QStringLiteral("pcodorgao"), m_orgaoSuperior);
    // The report's own heading, narrowed by ComCurso, needs the level as well. The headings from
    // CabecalhoPrograma are given just unit and course, which are bound below for both forms.
    if (cabecalho == 0) {
        rel->QueryProgNA.setSql(listas::ComCurso(rel->QueryProgNA.sql()));
        rel->QueryProgNA.setParam(QStringLiteral("nivel"), m_nivel);
    } else {
        rel->QueryProgNA.setSql(listas::CabecalhoPrograma(cabecalho == 2));
    }
    rel->QueryProgNA.setParam(QStringLiteral("pcodorgao"), m_orgao);
    rel->QueryProgNA.setParam(QStringLiteral("pcodcur"), m_curso);
    // The queries are opened once their text and parameters are final; a parameter set after open
    // would not reach the rows already fetched.
    rel->QueryOrgaoNA.open();
    rel->QueryProgNA.open();
    q.open();
    Executa(std::move(rel), imprime);
}

void TFormSeleciona2::SolicitaAtivoEspecial(bool imprime)
{
    // The order inside the test matters: with the program box off, the || stops before Falta, so
    // the request ends without a message.
    if (!ui->CbEPrograma->isChecked() ||
        Falta(ui->EditEPrograma->text().isEmpty(), "Você deve selecionar um Programa!"))
        return;
    const bool logo = ui->RbLogoSimE->isChecked(), cpf = ui->RbCPFSimE->isChecked();
    if (!ui->CbEPeriodo->isChecked()) {
        auto rel = std::make_unique<TRelatorioProgramaAtivosEspec>(Conexao());
        PreparaLista(*rel, logo, cpf);
        rel->InicializaRelatorio(static_cast<int>(m_orgao));
        Executa(std::move(rel), imprime);
        return;
    }
    const QDate inicio = Inicio(ui->EditEPeriodoInicio);
    if (Falta(!inicio.isValid(), "Você deve selecionar uma Data de Início"))
        return;
    // The period report is given the logo alone; the CPF choice is passed on in the branch without
    // a period, through PreparaLista.
    auto rel = std::make_unique<TRelProgDtAE>(Conexao());
    rel->CarregaLogotipoOrgao(Logotipo(logo, static_cast<int>(m_orgao)));
    rel->InicializaRelatorioPeriodo(static_cast<int>(m_orgao), inicio, Fim(ui->EditEPeriodoFim));
    Executa(std::move(rel), imprime);
}

void TFormSeleciona2::SolicitaNaoAtivoEspecial(bool imprime)
{
    if (!ui->CbXPrograma->isChecked())
        return;
    const bool i = ui->CbXIngresso->isChecked(), a = ui->CbXAfastamento->isChecked();
    const bool semPrograma = ui->EditXPrograma->text().isEmpty();
    const QDate ingresso = Inicio(ui->EditXIngressoInicio),
                saida = Inicio(ui->EditXAfastamentoInicio);
    const char* const semInicio = "Você deve selecionar uma data de inicio.";
    const int orgao = static_cast<int>(m_orgao);
    // In this method too the CPF choice is read only in the last branch, the list without dates;
    // the three dated reports take just the logo.
    const bool logo = ui->RbLogoSimX->isChecked();
    // Both periods are tested first, because either single test would also be true with both boxes
    // ticked and would drop one of the periods.
    if (i && a) {
        if (Falta(semPrograma, "Você deve selecionar um Programa") ||
            Falta(!saida.isValid(), semInicio, ui->EditXAfastamentoInicio) ||
            Falta(!ingresso.isValid(), semInicio, ui->EditXIngressoInicio))
            return;
        auto rel = std::make_unique<TRelatorioProgNAEDt2>(Conexao());
        rel->CarregaLogotipoOrgao(Logotipo(logo, orgao));
        // Entry period first, then leaving period: the reverse of the call to TRelProgramaIngAfNA
        // in SolicitaNaoAtivo. Check the order against the class when copying one call to the
        // other.
        rel->InicializaRelatorioPeriodos(orgao, ingresso, Fim(ui->EditXIngressoFim), saida,
                                         Fim(ui->EditXAfastamentoFim));
        Executa(std::move(rel), imprime);
    } else if (i) {
        if (Falta(semPrograma, "Você deve selecionar um Programa.", ui->EditXPrograma) ||
            Falta(!ingresso.isValid(), semInicio, ui->EditXIngressoInicio))
            return;
        auto rel = std::make_unique<TRelatorioProgNAEDt>(Conexao());
        rel->CarregaLogotipoOrgao(Logotipo(logo, orgao));
        rel->InicializaRelatorioPeriodo(orgao, ingresso, Fim(ui->EditXIngressoFim));
        Executa(std::move(rel), imprime);
    } else if (a) {
        if (Falta(semPrograma, "Você deve selecionar um Programa.") ||
            Falta(!saida.isValid(), semInicio, ui->EditXAfastamentoInicio))
            return;
        auto rel = std::make_unique<TRelatorioProgNAEDtAf>(Conexao());
        rel->CarregaLogotipoOrgao(Logotipo(logo, orgao));
        rel->InicializaRelatorioPeriodo(orgao, saida, Fim(ui->EditXAfastamentoFim));
        Executa(std::move(rel), imprime);
    } else {
        if (Falta(semPrograma, "Você deve selecionar um Programa."))
            return;
        auto rel = std::make_unique<TRelatorioProgNAE>(Conexao());
        PreparaLista(*rel, logo, ui->RbCPFSimX->isChecked());
        rel->InicializaRelatorio(orgao);
        Executa(std::move(rel), imprime);
    }
}

// Has work to do for the record sheet alone; the other kinds check their boxes in their Solicita
// methods. Besides checking, it fills the shared Ficha variables, so it has to run before
// SolicitaFicha, which reads FichaComResultado.
bool TFormSeleciona2::consiste()
{
    if (tipo() != Tipo::Ficha)
        return true;
    const bool aluno = ui->CbFAluno->isChecked(), curso = ui->CbFCurso->isChecked();
    FichaComResultado = true;
    FichaAtivos = ui->CbFAtivos->isChecked();
    FichaIngressoInicio = Inicio(ui->EditFIngressoInicio);
    // The ends are read with Inicio, not Fim, so an empty box stays an invalid date instead of
    // becoming today. That keeps an unset limit apart from a typed one.
    FichaIngressoFim = Inicio(ui->EditFIngressoFim);
    FichaAfastamentoInicio = Inicio(ui->EditFAfastamentoInicio);
    FichaAfastamentoFim = Inicio(ui->EditFAfastamentoFim);
    // Every failed check is told.
    bool ok = true;
    if (aluno && ui->EditFAluno->text().isEmpty())
        ok = !Falta(true, "Você deve selecionar um aluno!");
    if (curso) {
        if (ui->EditFCurso->text().isEmpty()) {
            ok = !Falta(true, "Você deve selecionar um curso!");
        } else if (!FichaAtivos && !ui->CbFNaoAtivos->isChecked()) {
            ok = !Falta(true, "Você deve selecionar aluno ativo ou nao ativo!");
        } else {
            // A pair counts as reversed only when both dates are given. A start without an end, or
            // the opposite, passes, and so do two equal dates.
            const auto invertidas = [](const QDate& a, const QDate& b) {
                return a.isValid() && b.isValid() && a > b;
            };
            if (invertidas(FichaIngressoInicio, FichaIngressoFim) ||
                invertidas(FichaAfastamentoInicio, FichaAfastamentoFim))
                ok = !Falta(true, "              Datas inválidas!         ");
        }
    }
    if (!aluno && !curso)
        ok = !Falta(true, "Você deve selecionar pesquisa por aluno ou curso!");
    return ok;
}

void TFormSeleciona2::SolicitaFicha(bool imprime)
{
    const bool aluno = ui->CbFAluno->isChecked();
    // Set before the report is built, like the variables filled by consiste, so that they are in
    // place when InicializaRelatorio runs.
    FichaPorAluno = aluno;
    auto rel = std::make_unique<TRelSCFichaCadastral>(Conexao());
    // A search by course passes 0 as the person. The course code goes along in both cases, since a
    // student pick sets m_curso too.
    rel->InicializaRelatorio(aluno ? m_pessoa : 0, static_cast<int>(m_curso));
    // consiste sets this to true, so a false here comes from building the report. The report is
    // then dropped with its unique_ptr and nothing is shown.
    if (!FichaComResultado) {
        Falta(true, "          Sem resultado!       ");
        return;
    }
    Executa(std::move(rel), imprime);
}

void TFormSeleciona2::SolicitaCartao(bool imprime)
{
    const bool aluno = ui->CbCAluno->isChecked(), curso = ui->CbCCurso->isChecked();
    if (!aluno && !curso)
        return;
    auto rel = std::make_unique<relgeral::TQRFichaCartao>(Conexao());
    db::QueryDataSet& q = rel->Query;
    if (aluno) {
        // The student branch keeps the report's own query text and just binds the person; the
        // course code is bound for both branches further down.
        q.setParam(QStringLiteral("CodPessoa"), m_pessoa);
    } else {
        // The course's active students; without full scope, of a unit the
        // user may manage.
        q.setSql(QStringLiteral(
                     "SELECT EX.NomeOrgao AS Exercicio, EN.NomeOrgao AS Entrega, P.CodPessoa, "
                     "P.NomePessoa, P.NomeMae, P.NrRegistroGeral, P.CPF, P.Foto, "
                     "A.MatriculaAluno, A.CodCurso, CU.NomeCurso "
                     "FROM ALUNOPG A JOIN ADMINI.v_PESSOA P ON P.CodPessoa = A.CodPessoa "
                     "JOIN CURSOPG C ON C.CodCurso = A.CodCurso "
                     "JOIN CURSOQORVA CU ON CU.CodCurso = C.CodCurso "
                     "LEFT JOIN ADMINI.ORGAO EX ON EX.CodOrgao = C.CodOrgao "
                     "LEFT JOIN ADMINI.ORGAO EN ON EN.CodOrgao = EX.CodOrgaoReferencia "
                     "WHERE C.CodCurso = :CodCurso AND (A.DataSaida IS NULL OR A.DataSaida > "
                     ":hoje)") +
                 (EscopoTotal() ? QString()
                                : QStringLiteral(" AND ") +
                                      frame::existeDireitoNoOrgao(QStringLiteral("C.CodOrgao"),
                                                                  QStringLiteral(":Aplicacao"))) +
                 QStringLiteral(" ORDER BY P.NomePessoa, P.CodPessoa"));
        q.setParam(QStringLiteral("hoje"), hoje());
        // :Aplicacao is in the text only when the rights clause was added, so it is bound under
        // the same EscopoTotal test. The two tests have to change together.
        if (!EscopoTotal())
            q.setParam(QStringLiteral("Aplicacao"), kAplicacaoStrictoSensu);
    }
    q.setParam(QStringLiteral("CodCurso"), m_curso);
    q.open();
    Executa(std::move(rel), imprime);
}

// Builds in code the radio button and page that the Designer form lacks, with object names in the
// style of the form's own, so they can be found by name like the others.
void TFormSeleciona2::CriaPainelHistorico()
{
    // It gets the same parent as the other radio buttons because Qt makes sibling radio buttons
    // exclusive by default; under another parent it could stay checked beside one of them.
    m_historico = new QRadioButton(u8("Histórico Escolar"), ui->RbFichaCartao->parentWidget());
    m_historico->setObjectName(QStringLiteral("RbHistoricoEscolar"));
    if (auto* grade = qobject_cast<QGridLayout*>(ui->RbFichaCartao->parentWidget()->layout()))
        grade->addWidget(m_historico, 1, 3);
    auto* pagina = new QWidget(ui->Paineis);
    pagina->setObjectName(QStringLiteral("PaginaPanelHistorico"));
    auto* linha = new QHBoxLayout(pagina);
    linha->addWidget(new QLabel(QStringLiteral("Aluno:"), pagina));
    m_alunoHistorico = new QLineEdit(pagina);
    m_alunoHistorico->setObjectName(QStringLiteral("EditHAluno"));
    // Read-only, so a name can get in only through EscolheAluno, which sets the person and course
    // codes at the same time.
    m_alunoHistorico->setReadOnly(true);
    linha->addWidget(m_alunoHistorico);
    auto* botao = new QToolButton(pagina);
    botao->setObjectName(QStringLiteral("EditHAlunoBotao"));
    botao->setText(QStringLiteral("..."));
    linha->addWidget(botao);
    // addWidget appends the page, so it takes the last index. MudaTipo reaches it through the
    // value of Tipo::Historico, which has to equal that index.
    ui->Paineis->addWidget(pagina);
    connect(botao, &QAbstractButton::clicked, this,
            [this] { ui::reportErrors([this] { EscolheAluno(m_alunoHistorico); }); });
}

void TFormSeleciona2::SolicitaHistorico(bool imprime)
{
    // Another panel's student is not this one's.
    if (m_alunoHistorico->text().isEmpty()) {
        Falta(true, "Você deve selecionar um Aluno!");
        return;
    }
    // Declared outside the try so that Executa runs after it: a TcpError raised while creating the
    // report is handled here, while errors from printing or previewing go on to the caller.
    std::unique_ptr<relgeral::TRelHistoricoEscolarFinal> rel;
    try {
        rel = relgeral::CriaHistoricoEscolar(Conexao(), m_pessoa, m_curso);
    } catch (const net::TcpError& e) {
        // The library did not answer: said, and nothing previewed.
        frame::VerificaErro(e);
        return;
    }
    Executa(std::move(rel), imprime);
}

// The action keeps a reference to principal, so the main form has to outlive the action it
// registers.
void RegistraSelecaoStrictoSensu(frame::TFormPrincipal& principal)
{
    // A new window each time.
    principal.LigaAcao(QStringLiteral("ActionRelAlunosStrictoSensu"), [&principal] {
        // The window is created without a parent argument and is not kept here; it deletes itself
        // on closing through WA_DeleteOnClose. Each window starts with its own boxes and codes, so
        // two open at once do not mix their picks.
        principal.MostraNovaJanela(new TFormSeleciona2(principal.contexto()));
    });
}

} // namespace relalunos
