/*
 * Offers the yearly student summaries and maps the chosen scope, category and kind, list or
 * counts, to one of six report classes in Solicita. The radio buttons are the state: escopo,
 * categoria and totais read them afresh at each call, and the click handlers show or hide the
 * option groups that fit. The picked organ, course and year are kept in a SelecaoResumo shared
 * with the command that opens the window. consiste has to run before Solicita, because it stores
 * the choice about duplicates that opcoes later reads.
 */
#include "relatorios/geral/formrelatoriogeral.h"

#include "components/localiza/pesquisa.h"
#include "frame/formprincipal.h"
#include "platform/ui/messages.h"
#include "relatorios/geral/relatoriototalgeral.h"
#include "relatorios/geral/relgeralalunos.h"
#include "relatorios/geral/relgeralpornivel.h"
#include "relatorios/geral/relgeraltotais.h"
#include "relatorios/geral/reltotalgeraloutroprog.h"
#include "ui_formrelatoriogeral.h"

#include <QMdiSubWindow>

namespace relgeral {

namespace {

const QString kAplicacaoRelatorioGeral = QStringLiteral("pg0153");

// Hides and disables together. A hidden group keeps its checked buttons, and the disabled state is
// what lets Solicita ignore an old "Sim" in RadioGroup3.
void liga(QWidget* w, bool ligado)
{
    w->setEnabled(ligado);
    w->setVisible(ligado);
}

bool sim(const QRadioButton* botao)
{
    return botao->isChecked();
}

void avisoGeral(const QString& texto)
{
    ui::MessageService::instance().plain(texto);
}

} // namespace

// `selecao` is shared, not owned: picks made in an earlier window are still in it when a new one
// opens.
TFormRelatorioGeral::TFormRelatorioGeral(const frame::Contexto& contexto,
                                         std::shared_ptr<SelecaoResumo> selecao, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, kAplicacaoRelatorioGeral, true, parent),
      ui(std::make_unique<Ui::TFormRelatorioGeral>()), m_selecao(std::move(selecao))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormRelatorioGeral"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (contexto.barra)
        contexto.barra->Estado_dos_Botoes(frame::BotoesBarra{});
    liga(ui->GroupBox3, false);
    liga(ui->LogoAtivos, false);
    liga(ui->RadioGroup2, false);
    // Without full scope the user may ask only for one organ or one course, so RadioButton8, all
    // organs, is locked and RadioButton9 takes its place. SetaRadioGroup1 keeps it locked
    // afterwards.
    if (!EscopoTotal()) {
        ui->RadioButton8->setChecked(false);
        ui->RadioButton8->setEnabled(false);
        ui->RadioButton9->setChecked(true);
        ui->ComboEdit1->setEnabled(true);
        liga(ui->LogoAtivos, true);
    }

    // Qt emits clicked for a user's click but not for setChecked. Where this class checks a button
    // itself, it must therefore call the handler by hand if it wants the handler's effects.
    const auto clique = [this](QAbstractButton* botao, void (TFormRelatorioGeral::*passo)()) {
        connect(botao, &QAbstractButton::clicked, this,
                [this, passo] { ui::reportErrors([this, passo] { (this->*passo)(); }); });
    };
    // These buttons ask for lists of students, those of the next loop for counts.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             ui->RadioButton1, ui->RadioButton3, ui->RadioButton5, ui->RadioButton12,
             ui->RadioButton14, ui->RadioButton19})
        clique(b, &TFormRelatorioGeral::RadioButton1Click);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             ui->RadioButton2, ui->RadioButton4, ui->RadioButton6, ui->RadioButton11,
             ui->RadioButton20, ui->RadioButton7})
        clique(b, &TFormRelatorioGeral::RadioButton2Click);
    // A count as well, but the option by level has to be turned off first.
    clique(ui->RadioButton13, &TFormRelatorioGeral::RadioButton13Click);
    // Lists (15 and 17) and counts (16 and 18) share one handler because all four are tied to a
    // single organ.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             ui->RadioButton15, ui->RadioButton16, ui->RadioButton17, ui->RadioButton18})
        clique(b, &TFormRelatorioGeral::RadioButton15Click);
    clique(ui->RadioButton8, &TFormRelatorioGeral::RadioButton8Click);
    clique(ui->RadioButton9, &TFormRelatorioGeral::RadioButton9Click);
    // Shares the handler of RadioButton9, which looks at this button to tell a course from an
    // organ.
    clique(ui->RadioButton10, &TFormRelatorioGeral::RadioButton9Click);
    clique(ui->RadioGroup1Sim, &TFormRelatorioGeral::RadioGroup1Click);
    clique(ui->RadioGroup1Nao, &TFormRelatorioGeral::RadioGroup1Click);
    clique(ui->RadioGroup3Sim, &TFormRelatorioGeral::RadioGroup3Click);
    clique(ui->RadioGroup3Nao, &TFormRelatorioGeral::RadioGroup3Click);
    clique(ui->ComboEdit1Botao, &TFormRelatorioGeral::ComboEdit1ButtonClick);
    clique(ui->ComboEdit2Botao, &TFormRelatorioGeral::ComboEdit2ButtonClick);
    LigaBotoes(ui->Imprime, ui->Visualiza);
}

// Defined here because destroying the unique_ptr needs the full Ui type, which
// ui_formrelatoriogeral.h provides.
TFormRelatorioGeral::~TFormRelatorioGeral() = default;

// The window is created without a parent, so the constructor is too early to find its
// QMdiSubWindow. The flags set here leave out the maximize button.
void TFormRelatorioGeral::showEvent(QShowEvent* event)
{
    TFormSelecaoRelatorio::showEvent(event);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    FormActivate();
}

void TFormRelatorioGeral::FormActivate()
{
    // Always starts on one organ, none chosen yet.
    if (!PrimeiraAtivacao)
        return;
    // This runs before RadioButton9 is checked, so the groups it sets may still follow another
    // scope. SetaRadioGroup1 is therefore called again once escopo gives Orgao.
    RadioButton9Click();
    ui->RadioButton9->setChecked(true);
    SetaRadioGroup1();
    // A window can be shown more than once; from now on a new show leaves the user's choices
    // alone.
    PrimeiraAtivacao = false;
}

// One organ is the fallback: it is the answer for RadioButton9 and also when no scope button is
// checked.
Escopo TFormRelatorioGeral::escopo() const
{
    if (ui->RadioButton8->isChecked())
        return Escopo::Geral;
    return ui->RadioButton10->isChecked() ? Escopo::Curso : Escopo::Orgao;
}

// Each category has a list button and a count button, except TotalGeral, which has RadioButton7
// alone; totais tells the two apart. The first checked row wins, so the buttons are expected to
// exclude each other. With none checked the answer is Ingressantes.
Categoria TFormRelatorioGeral::categoria() const
{
    const std::pair<const QRadioButton*, Categoria> botoes[] = {
        {ui->RadioButton1, Categoria::Ingressantes},
        {ui->RadioButton2, Categoria::Ingressantes},
        {ui->RadioButton3, Categoria::Matriculados},
        {ui->RadioButton4, Categoria::Matriculados},
        {ui->RadioButton5, Categoria::Titulados},
        {ui->RadioButton6, Categoria::Titulados},
        {ui->RadioButton12, Categoria::Evasoes},
        {ui->RadioButton11, Categoria::Evasoes},
        {ui->RadioButton14, Categoria::Especiais},
        {ui->RadioButton13, Categoria::Especiais},
        {ui->RadioButton19, Categoria::Homologados},
        {ui->RadioButton20, Categoria::Homologados},
        {ui->RadioButton7, Categoria::TotalGeral},
        {ui->RadioButton15, Categoria::OutroPrograma},
        {ui->RadioButton16, Categoria::OutroPrograma},
        {ui->RadioButton17, Categoria::DestePrograma},
        {ui->RadioButton18, Categoria::DestePrograma}};
    for (const auto& [botao, c] : botoes)
        if (botao->isChecked())
            return c;
    return Categoria::Ingressantes;
}

// Names the count buttons among those in categoria. A new count button must be added to both, or
// Solicita would treat it as a list.
bool TFormRelatorioGeral::totais() const
{
    for (const QRadioButton* b : {ui->RadioButton2, ui->RadioButton4, ui->RadioButton6,
                                  ui->RadioButton11, ui->RadioButton13, ui->RadioButton20,
                                  ui->RadioButton7, ui->RadioButton16, ui->RadioButton18})
        if (b->isChecked())
            return true;
    return false;
}

// With all organs there is nothing to pick, so the box is emptied and locked. Only the text goes;
// the codes in m_selecao stay.
void TFormRelatorioGeral::RadioButton8Click()
{
    ui->ComboEdit1->clear();
    ui->ComboEdit1->setEnabled(false);
    liga(ui->LogoAtivos, false);
    SetaRadioGroup1();
}

// Handles the scopes of one organ and one course. The box is emptied because its text may name the
// other kind, and an empty box makes ComboEdit2ButtonClick ask for a new pick.
void TFormRelatorioGeral::RadioButton9Click()
{
    // The remembered organ and course stay.
    ui->ComboEdit1->clear();
    ui->ComboEdit1->setEnabled(true);
    liga(ui->LogoAtivos, true);
    // A course brings its own level with the pick, so three level boxes of the lists are hidden
    // for it. They keep their checks, and opcoes reads them whether visible or not.
    const bool curso = ui->RadioButton10->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(ui->CheckBox5), static_cast<QWidget*>(ui->CheckBox11),
                       static_cast<QWidget*>(ui->CheckBox12)})
        liga(w, !curso);
    SetaRadioGroup1();
}

// The shared end of the list and count clicks. Special students cannot be asked for by course, and
// Titulados and Homologados have no choice about duplicates. Setting RadioButton10 here also
// unlocks it after RadioButton15Click has locked it.
void TFormRelatorioGeral::comum()
{
    const Categoria c = categoria();
    ui->RadioButton10->setEnabled(c != Categoria::Especiais);
    liga(ui->ExibirDuplicados, c != Categoria::Titulados && c != Categoria::Homologados);
    SetaRadioGroup1();
}

void TFormRelatorioGeral::RadioButton1Click()
{
    liga(ui->GroupBox2, true);
    liga(ui->GroupBox3, false);
    comum();
}

void TFormRelatorioGeral::RadioButton2Click()
{
    liga(ui->GroupBox2, false);
    liga(ui->GroupBox3, true);
    comum();
}

// SetaRadioGroup1 hides the option by level for this category; its "Sim" would otherwise stay
// checked and come back with the next one.
void TFormRelatorioGeral::RadioButton13Click()
{
    ui->RadioGroup3Nao->setChecked(true);
    RadioButton2Click();
}

void TFormRelatorioGeral::RadioButton15Click()
{
    liga(ui->GroupBox2, ui->RadioButton15->isChecked() || ui->RadioButton17->isChecked());
    liga(ui->GroupBox3, false);
    liga(ui->ExibirDuplicados, true);
    // These two always run on one organ.
    if (!ui->RadioButton9->isChecked()) {
        // setChecked emits no clicked, hence the direct call that follows.
        ui->RadioButton9->setChecked(true);
        RadioButton9Click();
    }
    // Must come last: RadioButton9Click ends in SetaRadioGroup1, which would enable RadioButton8
    // again for a user with full scope.
    for (QRadioButton* b : {ui->RadioButton8, ui->RadioButton10}) {
        b->setChecked(false);
        b->setEnabled(false);
    }
}

// Shows the further options of a count, as scope and category allow. Counting Ingressantes for all
// organs turns on all three groups, for one organ only RadioGroup3, for one course none.
// TotalGeral for all organs has the first two without RadioGroup3.
void TFormRelatorioGeral::SetaRadioGroup1()
{
    const Categoria c = categoria();
    const bool contagem =
        totais() && c != Categoria::OutroPrograma && c != Categoria::DestePrograma;
    const bool porOrgao = escopo() == Escopo::Geral && contagem;
    liga(ui->RadioGroup1, porOrgao);
    liga(ui->RadioGroup2, porOrgao);
    liga(ui->RadioGroup3, contagem && c != Categoria::Especiais && c != Categoria::TotalGeral &&
                              escopo() != Escopo::Curso);
    // Unlocks the button after RadioButton15Click locked it, but only for a user with full scope.
    ui->RadioButton8->setEnabled(EscopoTotal());
}

// RadioGroup2 refines a "Sim" here, so it shows only with it. Checking "Não" in RadioGroup3 emits
// no clicked, so the two handlers do not call each other.
void TFormRelatorioGeral::RadioGroup1Click()
{
    liga(ui->RadioGroup2, sim(ui->RadioGroup1Sim));
    if (sim(ui->RadioGroup1Sim))
        ui->RadioGroup3Nao->setChecked(true);
}

void TFormRelatorioGeral::RadioGroup3Click()
{
    // The two totalling options are never both on.
    if (sim(ui->RadioGroup3Sim))
        ui->RadioGroup1Nao->setChecked(true);
}

// Picks a course or an organ, as the scope asks, and records it in m_selecao. A course pick also
// stores its level and its organ, which the year list and the logo need; an organ pick leaves the
// remembered course as it was. In the organ statement the parentheses around the OR conditions
// matter: without them the rights condition would bind only to the last one.
void TFormRelatorioGeral::ComboEdit1ButtonClick()
{
    const QSqlDatabase base = Conexao();
    if (ui->RadioButton10->isChecked()) {
        auto d = localiza::CriaPesquisa(
            base, this, "LocalizaCurso", "Selecione o curso",
            {QStringLiteral("SELECT CU.NomeCurso, C.CodCurso, NC.NomeNivelCursoPG, C.CodOrgao"),
             QStringLiteral("FROM CURSOQORVA CU, CURSOPG C, NIVELCURSOPG NC") + TabelaDireitos(),
             QStringLiteral("WHERE C.CodCurso = CU.CodCurso AND C.CodNivelCursoPG = "
                            "NC.CodNivelCursoPG") +
                 CondicaoDireitos(QStringLiteral("C.CodOrgao")),
             QStringLiteral("ORDER BY CU.NomeCurso")},
            {localiza::Campo("NomeCurso", "Curso")
                 .tipo("VARCHAR(72)")
                 .largura(300)
                 .sql("CU.NomeCurso")
                 .visivel()
                 .consulta(),
             localiza::Campo("NomeNivelCursoPG", "Nível")
                 .tipo("VARCHAR(72)")
                 .largura(150)
                 .sql("NC.NomeNivelCursoPG")
                 .visivel(),
             localiza::Campo("CodCurso").tipo("INTEGER").sql("C.CodCurso"),
             localiza::Campo("CodOrgao").tipo("INTEGER").sql("C.CodOrgao")});
        localiza::ParametrosPesquisa(*d, ParametrosDireitos());
        const bool escolheu = d->Escolhe([this](db::DataSet& q) {
            ui->ComboEdit1->setText(q.field(QStringLiteral("NomeCurso")).asString());
            m_selecao->CodCursoSelecionado = int(q.field(QStringLiteral("CodCurso")).asInteger());
            m_selecao->NivelCursoSelecionado =
                q.field(QStringLiteral("NomeNivelCursoPG")).asString();
            m_selecao->CodOrgaoSelecionado = int(q.field(QStringLiteral("CodOrgao")).asInteger());
        });
        // The course list brings only the organ's code, so the name is read separately. After a
        // cancelled search the former name must stay, as the former code does.
        if (escolheu)
            m_selecao->NomeOrgaoSelecionado =
                db::selectValue(Conexao(),
                                QStringLiteral("SELECT NomeOrgao FROM ADMINI.ORGAO WHERE "
                                               "CodOrgao = :O"),
                                {{QStringLiteral("O"), m_selecao->CodOrgaoSelecionado}})
                    .toString();
        return;
    }
    // The organs the user may manage for this window or "gerencia".
    auto d = localiza::CriaPesquisa(
        base, this, "LocalizaOrgao", "Selecione Órgão",
        {QStringLiteral("SELECT DISTINCT O.CodOrgao, O.NomeOrgao, O.SiglaOrgao, O.NomeConsulta"),
         QStringLiteral("FROM ADMINI.ORGAO O, ADMINI.ORGAOQORVA OU") + TabelaDireitos(),
         QStringLiteral("WHERE O.CodOrgao = OU.CodOrgao AND (OU.TipoOrgao = 8 OR OU.TipoOrgao = "
                        "11 OR OU.IndicadorOrgaoEnsino = 'S')") +
             CondicaoDireitos(QStringLiteral("O.CodOrgao")),
         QStringLiteral("ORDER BY O.NomeOrgao")},
        {localiza::Campo("SiglaOrgao", "Sigla Órgão")
             .tipo("VARCHAR(8)")
             .largura(80)
             .sql("O.SiglaOrgao")
             .visivel(),
         localiza::Campo("NomeOrgao", "Nome Órgão")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("O.NomeOrgao")
             .visivel()
             .consulta(),
         localiza::Campo("CodOrgao").tipo("INTEGER").sql("O.CodOrgao"),
         localiza::Campo("NomeConsulta").tipo("VARCHAR(72)").sql("O.NomeConsulta")});
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    d->Escolhe([this](db::DataSet& q) {
        m_selecao->CodOrgaoSelecionado = int(q.field(QStringLiteral("CodOrgao")).asInteger());
        ui->ComboEdit1->setText(q.field(QStringLiteral("NomeConsulta")).asString());
        ui->ComboEdit1->setCursorPosition(0);
        // The name comes from NomeConsulta here, as the box shows it, while a course pick stores
        // NomeOrgao.
        m_selecao->NomeOrgaoSelecionado = ui->ComboEdit1->text();
    });
}

// The tests look at the box, not at the remembered codes: the scope handlers empty the box, so
// after a change of scope the years open only once a new pick is made.
void TFormRelatorioGeral::ComboEdit2ButtonClick()
{
    const Escopo e = escopo();
    if (e == Escopo::Orgao && ui->ComboEdit1->text().isEmpty()) {
        avisoGeral(QStringLiteral("Selecione um órgão!"));
        return;
    }
    if (e == Escopo::Curso && ui->ComboEdit1->text().isEmpty()) {
        avisoGeral(QStringLiteral("Selecione um curso!"));
        return;
    }
    // A course's years start at its program's first academic period.
    const QStringList sql =
        e == Escopo::Curso
            ? QStringList{QStringLiteral("SELECT DISTINCT PL.AnoPeriodo"),
                          QStringLiteral("FROM PERIODOLETIVO PL, PROGRAMAPG PPG"),
                          QStringLiteral("WHERE PPG.CodOrgao = :Orgao AND "
                                         "PPG.PeriodoLetivoPrograma <= PL.CodPeriodoLetivo"),
                          QStringLiteral("ORDER BY PL.AnoPeriodo DESC")}
            : QStringList{QStringLiteral("SELECT DISTINCT AnoPeriodo"),
                          QStringLiteral("FROM PERIODOLETIVO"),
                          QStringLiteral("ORDER BY AnoPeriodo DESC")};
    // DISTINCT folds the periods of a year, so 2020/1 and 2020/2 give one row, 2020. For a course
    // the periods are compared by code, not by date, so the starting year is right only while
    // codes rise with time.
    auto d = localiza::CriaPesquisa(Conexao(), this, "LocalizaAno", "Selecione Ano", sql,
                                    {localiza::Campo("AnoPeriodo", "AnoPeriodo")
                                         .tipo("INTEGER")
                                         .largura(80)
                                         .visivel()
                                         .consulta()});
    // Only the course statement names :Orgao; its value is the organ stored with the course pick.
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Orgao"), m_selecao->CodOrgaoSelecionado}});
    d->Escolhe([this](db::DataSet& q) {
        ui->ComboEdit2->setText(q.field(QStringLiteral("AnoPeriodo")).asString());
        m_selecao->AnoSelecionado = ui->ComboEdit2->text();
    });
}

// Also stores the choice about duplicates, before the year is tested. The organ or course is not
// tested here: it was asked for when the year list was opened.
bool TFormRelatorioGeral::consiste()
{
    m_selecao->IncluirDuplicados = sim(ui->ExibirDuplicadosSim);
    if (ui->ComboEdit2->text().isEmpty()) {
        avisoGeral(QStringLiteral("Selecione o Ano!"));
        return false;
    }
    return true;
}

// Gathers buttons and remembered picks into one value for a report. Lists and counts have separate
// level boxes, so `deContagem` must match the report: CheckBox6 to CheckBox10 serve the counts,
// CheckBox13, 5, 11 and 12 the lists. For a list `total` keeps its default.
OpcoesResumo TFormRelatorioGeral::opcoes(bool deContagem) const
{
    OpcoesResumo o;
    o.escopo = escopo();
    o.categoria = categoria();
    // toInt gives 0 for a text that is not a number, an empty one included.
    o.ano = m_selecao->AnoSelecionado.toInt();
    o.duplicados = m_selecao->IncluirDuplicados;
    o.orgao = m_selecao->CodOrgaoSelecionado;
    o.curso = m_selecao->CodCursoSelecionado;
    o.nomeOrgao = m_selecao->NomeOrgaoSelecionado;
    o.nivelCurso = m_selecao->NivelCursoSelecionado;
    if (deContagem) {
        o.especializacao = ui->CheckBox6->isChecked();
        o.mestrado = ui->CheckBox7->isChecked();
        o.profissional = ui->CheckBox8->isChecked();
        o.doutorado = ui->CheckBox9->isChecked();
        o.total = ui->CheckBox10->isChecked();
    } else {
        o.especializacao = ui->CheckBox13->isChecked();
        o.mestrado = ui->CheckBox5->isChecked();
        o.profissional = ui->CheckBox11->isChecked();
        o.doutorado = ui->CheckBox12->isChecked();
    }
    return o;
}

// The remembered organ's code, or -1 for the answer "Não". A course pick sets that organ too.
int TFormRelatorioGeral::logotipo() const
{
    return sim(ui->LogoAtivosSim) ? m_selecao->CodOrgaoSelecionado : -1;
}

// The order of the branches decides the report: first the counts for OutroPrograma and
// DestePrograma, then totals by level or by organ, then the remaining counts, and last the lists.
// Each branch loads the logo before it prepares the report, and moves the report away as its final
// step.
void TFormRelatorioGeral::Solicita(bool imprime)
{
    const Categoria c = categoria();
    m_selecao->CategoriaSelecionada = NomeCategoria(c);
    const bool contagem = totais();
    if (contagem && (c == Categoria::OutroPrograma || c == Categoria::DestePrograma)) {
        const OpcoesResumo o = opcoes(true);
        auto rel = std::make_unique<TRelTotalGeralOutroProg>(Conexao());
        rel->CarregaLogotipoOrgao(logotipo());
        // Prepared in three steps, options between the general part and the organ part; keep this
        // order.
        rel->InicializaRelatorio(o);
        rel->Opcoes(o.especializacao, o.mestrado, o.profissional, o.doutorado, o.total);
        rel->InicializaRelatorioOrgao();
        Executa(std::move(rel), imprime);
        return;
    }
    // The enabled state counts because a hidden group may still hold an old "Sim". This option
    // also works for a single organ, while totals by organ need the scope of all organs.
    const bool porNivel = ui->RadioGroup3->isEnabled() && sim(ui->RadioGroup3Sim);
    const bool porOrgao = escopo() == Escopo::Geral && sim(ui->RadioGroup1Sim);
    if (porNivel || porOrgao) {
        // Only a preview of the RadioGroup2 report asks first; printing goes straight on. Any
        // answer but "Yes" ends the request before a report is made.
        if (porOrgao && sim(ui->RadioGroup2Sim) && !imprime &&
            ui::MessageService::instance().show(
                ui::MessageKind::Plain,
                QStringLiteral("Este relatório é bastante pesado! Sugere-se imprimi-lo direto!\n"
                               "Deseja prosseguir com a visualização?"),
                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        // The reports take a copy of the choices when they are made. Under
        // "Geral" too they carry the remembered organ's logo unless "Não".
        const OpcoesResumo o = opcoes(true);
        // A generic lambda because the three classes differ in type but take the same steps. It
        // receives the unique_ptr by value and so owns the report until Executa takes it.
        const auto executa = [&](auto rel) {
            rel->CarregaLogotipoOrgao(logotipo());
            rel->InicializaRelatorio(o);
            Executa(std::move(rel), imprime);
        };
        // Totals by level win if both options are on; RadioGroup2 then chooses between the two
        // reports by organ.
        if (porNivel)
            executa(std::make_unique<TRelGeralPorNivel>(Conexao()));
        else if (sim(ui->RadioGroup2Sim))
            executa(std::make_unique<TRelGeralTotaisGrandeArea>(Conexao()));
        else
            executa(std::make_unique<TRelGeralTotais>(Conexao()));
        return;
    }
    const Escopo e = escopo();
    // The lists and the counts by level show no organ logo for all organs.
    const int logo = e == Escopo::Geral ? 0 : logotipo();
    // Reached by counts with neither totalling option, such as Matriculados for one course.
    if (contagem) {
        const OpcoesResumo o = opcoes(true);
        auto rel = std::make_unique<TRelatorioTotalGeral>(Conexao());
        rel->CarregaLogotipoOrgao(logo);
        rel->InicializaRelatorio(o);
        rel->Opcoes(o.especializacao, o.mestrado, o.profissional, o.doutorado, o.total);
        rel->AbreQuerys();
        Executa(std::move(rel), imprime);
        return;
    }
    auto rel = std::make_unique<TRelGeralAlunos>(Conexao());
    rel->CarregaLogotipoOrgao(logo);
    // The result is stored before the report is moved into ExecutaComDados, which needs both. The
    // column choices are set after the data is prepared, from CheckBox1 to CheckBox4.
    const bool temDados = rel->InicializaRelatorio(opcoes(false));
    rel->Opcoes(ui->CheckBox1->isChecked(), ui->CheckBox2->isChecked(), ui->CheckBox3->isChecked(),
                ui->CheckBox4->isChecked());
    ExecutaComDados(std::move(rel), temDados, imprime,
                    QStringLiteral("Não há dados para esta consulta!"));
}

void RegistraResumo(frame::TFormPrincipal& principal)
{
    // The choices outlive the window: the item's command keeps them.
    auto selecao = std::make_shared<SelecaoResumo>();
    // The lambdas hold `selecao` by value, so it lives as long as the command, while each window
    // is deleted on closing. A reference would dangle as soon as this function returned.
    principal.LigaAcao(kAplicacaoRelatorioGeral, [&principal, selecao] {
        QWidget* janela = nullptr;
        principal.CriaJanela(TFormRelatorioGeral::staticMetaObject, &janela, true,
                             [&principal, selecao]() -> QWidget* {
                                 return new TFormRelatorioGeral(principal.contexto(), selecao);
                             });
    });
}

} // namespace relgeral
