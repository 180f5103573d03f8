/*
 * Gathers a course, a period and one of three options, the last being a single student, and starts
 * the simple or the complete report with them. The searches put a readable name in an edit and the
 * matching codes in m_selecao, which is what the report receives. The course comes first, since
 * the period search is bound to its unit and the student search to its code. The option and the
 * admission dates reach m_selecao in ConsisteEntradaDados, so that check has to pass before
 * Solicita runs.
 */
#include "relatorios/alunos/formselecionarelrequisitotitulacao.h"

#include "components/localiza/pesquisa.h"
#include "platform/ui/messages.h"
#include "relatorios/alunos/criteriosrelatorio.h"
#include "ui_formselecionarelrequisitotitulacao.h"

namespace relalunos {

namespace {

using localiza::Campo;
using Opcao = SelecaoRequisito::Opcao;

// A period as "year/order - kind".
const QString kPeriodo = QStringLiteral("CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || "
                                        "CAST(PL.OrdemPeriodo AS VARCHAR(1)) || ' - ' || "
                                        "TP.DenominacaoTipoPeriodo");

} // namespace

TFormSelecionaRelRequisitoTitulacao::TFormSelecionaRelRequisitoTitulacao(
    const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, QStringLiteral("pg0204"), true, parent),
      ui(std::make_unique<Ui::TFormSelecionaRelRequisitoTitulacao>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormSelecionaRelRequisitoTitulacao"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The level of the course stays hidden until a course is picked, as there is nothing to show
    // before that.
    ui->Label2->setVisible(false);
    ui->Label3->setVisible(false);
    // The student controls start hidden and the date boxes visible; RadioGroup1Click swaps the two
    // sets.
    for (QWidget* w : {static_cast<QWidget*>(ui->LabelAluno), static_cast<QWidget*>(ui->ComboAluno),
                       static_cast<QWidget*>(ui->ComboAlunoBotao)})
        w->setVisible(false);
    // Pairs the controls with the methods that answer them. The three radio buttons share one
    // handler, which reads the state of RBAluno instead of being told who was clicked.
    const std::pair<QAbstractButton*, void (TFormSelecionaRelRequisitoTitulacao::*)()> botoes[] = {
        {ui->ComboEdit11Botao, &TFormSelecionaRelRequisitoTitulacao::ComboEdit11ButtonClick},
        {ui->EditPeriodoBotao, &TFormSelecionaRelRequisitoTitulacao::EditPeriodoButtonClick},
        {ui->ComboAlunoBotao, &TFormSelecionaRelRequisitoTitulacao::ComboAlunoButtonClick},
        {ui->RBCumpridos, &TFormSelecionaRelRequisitoTitulacao::RadioGroup1Click},
        {ui->RBEmAberto, &TFormSelecionaRelRequisitoTitulacao::RadioGroup1Click},
        {ui->RBAluno, &TFormSelecionaRelRequisitoTitulacao::RadioGroup1Click}};
    // The method pointer is copied into the lambda because the array ends with the constructor,
    // while the connection lasts as long as the window.
    for (const auto& [botao, clique] : botoes)
        connect(botao, &QAbstractButton::clicked, this,
                ui::reporting([this, clique = clique] { (this->*clique)(); }));
    // "Imprimir" prints what "Visualizar" previews.
    LigaBotoes(ui->BImprimir, ui->BVisualizar);
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares that class.
TFormSelecionaRelRequisitoTitulacao::~TFormSelecionaRelRequisitoTitulacao() = default;

// Searches the courses, limited to those the user has rights on unless the scope is total. The
// rights are tested on the course's unit (C.CodOrgao), but the unit returned is that of the
// program (PP.CodOrgao = O.CodOrgao), and the two may differ.
void TFormSelecionaRelRequisitoTitulacao::ComboEdit11ButtonClick()
{
    // The rights are those of the course's own unit.
    QString onde = QStringLiteral("where CU.CodCurso = C.CodCurso and C.CodNivelCursoPG = "
                                  "NCPG.CodNivelCursoPG and C.CodPrograma = PP.CodPrograma and "
                                  "PP.CodOrgao = O.CodOrgao");
    if (!EscopoTotal())
        onde += QStringLiteral(" and") + ExisteDireito(QStringLiteral("C.CodOrgao"));
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaCurso", "Selecione",
        {QStringLiteral("select CU.NomeCurso, C.CodCurso, NCPG.NomeNivelCursoPG, "
                        "UPPER(O.NomeOrgao) as NomeOrgao, O.CodOrgao"),
         QStringLiteral("from CURSOQORVA CU, CURSOPG C, NIVELCURSOPG NCPG, ADMINI.ORGAO O, "
                        "PROGRAMAPG PP"),
         onde, QStringLiteral("order by NomeCurso")},
        {Campo("NomeCurso", "Nome do Curso")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("CU.NomeCurso")
             .visivel()
             .consulta(),
         Campo("NomeNivelCursoPG", "Nível do Curso")
             .tipo("VARCHAR(72)")
             .largura(150)
             .sql("NCPG.NomeNivelCursoPG")
             .visivel(),
         Campo("CodCurso").tipo("INTEGER").sql("C.CodCurso"),
         Campo("NomeOrgao").tipo("VARCHAR(72)"),
         Campo("CodOrgao").tipo("INTEGER").sql("O.CodOrgao")});
    // Goes with the rights condition added above under the same test: the condition and its
    // parameters must be added or left out together.
    if (!EscopoTotal())
        localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    d->Escolhe([this](db::DataSet& q) {
        m_selecao.curso = q.field(QStringLiteral("CodCurso")).asInteger();
        // This is the program's unit. The period search filters PROGRAMAPG by it and the report
        // takes its logo from it, so the course's own unit would not do here.
        m_selecao.orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        ui->ComboEdit11->setText(q.field(QStringLiteral("NomeCurso")).asString());
        ui->Label3->setText(q.field(QStringLiteral("NomeNivelCursoPG")).asString());
        ui->Label2->setVisible(true);
        ui->Label3->setVisible(true);
        // A period belongs to the former course's program.
        ui->EditPeriodo->clear();
        // The report reads m_selecao and not the edit, so the code and the text have to go along
        // with what the edit showed.
        m_selecao.periodo = 0;
        m_selecao.textoPeriodo.clear();
    });
}

// Guards the period and student searches, whose queries are bound to codes stored by the course
// pick. It tells the user what is missing, so callers just return.
bool TFormSelecionaRelRequisitoTitulacao::TemCurso()
{
    if (!ui->ComboEdit11->text().isEmpty())
        return true;
    AvisaSemDados(QStringLiteral("Selecione um Curso!"));
    return false;
}

// Lists the periods a program can have. PLA is the program's first period; PL brings those with
// the same SiglaPeriodo and a code not below it. With a first period of code 40, codes 40 and 41
// of that kind are listed and 39 is not. The code is thus taken as the order in time, for the
// limit and for the sorting alike.
void TFormSelecionaRelRequisitoTitulacao::EditPeriodoButtonClick()
{
    if (!TemCurso())
        return;
    // The periods of the program's kind, from its first one, newest first.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPeriodo", "Selecione",
        {QStringLiteral("select ") + kPeriodo +
             QStringLiteral(" as Periodo, PL.AnoPeriodo, PL.OrdemPeriodo, PL.CodPeriodoLetivo"),
         QStringLiteral("from PROGRAMAPG PPG join PERIODOLETIVO PLA on (PLA.CodPeriodoLetivo = "
                        "PPG.PeriodoLetivoPrograma) join PERIODOLETIVO PL on "
                        "(PPG.PeriodoLetivoPrograma <= PL.CodPeriodoLetivo and PL.SiglaPeriodo = "
                        "PLA.SiglaPeriodo) join TIPOPERIODO TP on (TP.CodTipoPeriodo = "
                        "PL.CodTipoPeriodo)"),
         QStringLiteral("where PPG.CodOrgao = :CodOrgao"),
         QStringLiteral("order by PL.CodPeriodoLetivo desc")},
        {Campo("Periodo", "Periodo")
             .tipo("VARCHAR(90)")
             .largura(250)
             .sql(kPeriodo)
             .visivel()
             .consulta(),
         Campo("AnoPeriodo").tipo("INTEGER").sql("PL.AnoPeriodo"),
         Campo("OrdemPeriodo").tipo("INTEGER").sql("PL.OrdemPeriodo"),
         Campo("CodPeriodoLetivo").tipo("INTEGER").sql("PL.CodPeriodoLetivo")});
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("CodOrgao"), m_selecao.orgao}});
    d->Escolhe([this](db::DataSet& q) {
        m_selecao.periodo = q.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        // The text built by kPeriodo is kept with the code: year 2020, order 1 and a kind named
        // Semestral give "2020/1 - Semestral".
        m_selecao.textoPeriodo = q.field(QStringLiteral("Periodo")).asString();
        ui->EditPeriodo->setText(m_selecao.textoPeriodo);
    });
}

// Searches the students of the course already picked. The sequence number is part of the distinct
// row, so a person with two enrolments in the course appears twice, and the pick tells which one
// is meant.
void TFormSelecionaRelRequisitoTitulacao::ComboAlunoButtonClick()
{
    if (!TemCurso())
        return;
    // Students who left are listed too; the course was picked under the rights.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaAluno", "Selecione",
        {QStringLiteral("select distinct P.NomeConsulta as NomePessoa, A.NrSeqAlunoCursoPG, "
                        "A.DataIngresso, UPPER(CU.NomeCurso) as NomeCurso, "
                        "UPPER(NCPG.NomeNivelCursoPG) as NomeNivelCursoPG, P.CodPessoa, "
                        "C.CodCurso"),
         QStringLiteral("from ALUNOPG A join ADMINI.v_PESSOA P on (P.CodPessoa = A.CodPessoa) "
                        "join CURSOPG C on (C.CodCurso = A.CodCurso) join CURSOQORVA CU on "
                        "(CU.CodCurso = C.CodCurso) join NIVELCURSOPG NCPG on "
                        "(NCPG.CodNivelCursoPG = C.CodNivelCursoPG)"),
         QStringLiteral("where A.CodCurso = :CodCurso"), QStringLiteral("order by NomePessoa")},
        {Campo("CodPessoa", "Cartão Qorva")
             .tipo("INTEGER")
             .largura(80)
             .sql("P.CodPessoa")
             .visivel()
             .consulta(),
         Campo("NomePessoa", "Nome")
             .tipo("VARCHAR(72)")
             .largura(250)
             .sql("P.NomeConsulta")
             .visivel()
             .consulta(),
         Campo("NomeCurso", "Curso").tipo("VARCHAR(72)").largura(200).visivel(),
         Campo("NomeNivelCursoPG", "Nível do Curso").tipo("VARCHAR(72)").largura(100).visivel(),
         Campo("DataIngresso", "Data de Ingresso").tipo("DATE").largura(90).visivel(),
         Campo("NrSeqAlunoCursoPG").tipo("INTEGER").sql("A.NrSeqAlunoCursoPG"),
         Campo("CodCurso").tipo("INTEGER").sql("C.CodCurso")});
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("CodCurso"), m_selecao.curso}});
    d->Escolhe([this](db::DataSet& q) {
        // Person and sequence are stored together, since the person alone would not tell two
        // enrolments apart.
        m_selecao.pessoa = q.field(QStringLiteral("CodPessoa")).asInteger();
        m_selecao.seq = q.field(QStringLiteral("NrSeqAlunoCursoPG")).asInteger();
        ui->ComboAluno->setText(q.field(QStringLiteral("NomePessoa")).asString());
    });
}

// Shows either the admission dates or the student pick, and empties the side it hides. Going
// between RBCumpridos and RBEmAberto keeps the dates, as both take the same branch.
void TFormSelecionaRelRequisitoTitulacao::RadioGroup1Click()
{
    const bool aluno = ui->RBAluno->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(ui->LabelIngresso), static_cast<QWidget*>(ui->DateEdit1),
          static_cast<QWidget*>(ui->LabelE), static_cast<QWidget*>(ui->DateEdit2)})
        w->setVisible(!aluno);
    for (QWidget* w : {static_cast<QWidget*>(ui->LabelAluno), static_cast<QWidget*>(ui->ComboAluno),
                       static_cast<QWidget*>(ui->ComboAlunoBotao)})
        w->setVisible(aluno);
    if (aluno) {
        // ConsisteEntradaDados reads the date boxes under every option, so dates left in the
        // hidden boxes would still reach the report.
        ui->DateEdit1->clear();
        ui->DateEdit2->clear();
    } else {
        ui->ComboAluno->clear();
        // The codes live apart from the edit, and clearing the edit does not touch them.
        m_selecao.pessoa = 0;
        m_selecao.seq = 0;
    }
}

// Stops at the first failed check, with its message. The option and the dates are stored after the
// last check, so a refusal leaves the former ones in m_selecao.
bool TFormSelecionaRelRequisitoTitulacao::ConsisteEntradaDados()
{
    // Warns and returns false, so that a failed check is a single return.
    const auto falha = [](const char* texto) {
        AvisaSemDados(QString::fromUtf8(texto));
        return false;
    };
    if (!ui->RBCumpridos->isChecked() && !ui->RBEmAberto->isChecked() && !ui->RBAluno->isChecked())
        return falha("Selecione uma Opção!");
    if (ui->ComboEdit11->text().isEmpty())
        return falha("Selecione um Curso!");
    if (ui->EditPeriodo->text().isEmpty())
        return falha("Selecione um Periodo!");
    const std::optional<QDate> de = DataDaCaixa(ui->DateEdit1);
    const std::optional<QDate> ate = DataDaCaixa(ui->DateEdit2);
    // The order is compared when both dates are there; one alone leaves the range open. The same
    // day at both ends passes, while 10/03/2020 to 09/03/2020 is refused.
    if (de && ate && *ate < *de)
        return falha("Datas inválidas!");
    if (ui->RBAluno->isChecked() && ui->ComboAluno->text().isEmpty())
        return falha("Selecione um Aluno!");
    // The last branch can stand for the student without a test, because the first check has made
    // sure that one of the three buttons is marked.
    m_selecao.opcao = ui->RBCumpridos->isChecked()  ? Opcao::Cumpridos
                      : ui->RBEmAberto->isChecked() ? Opcao::EmAberto
                                                    : Opcao::Aluno;
    // A missing date is stored as a null QDate, which also replaces a date kept from an earlier
    // request.
    m_selecao.ingressoDe = de.value_or(QDate());
    m_selecao.ingressoAte = ate.value_or(QDate());
    return true;
}

bool TFormSelecionaRelRequisitoTitulacao::consiste()
{
    return ConsisteEntradaDados();
}

// Builds the report that RBCompleto asks for and runs it if InicializaRelatorio accepts the
// selection. When it returns false, nothing is run and the report is destroyed on leaving the
// scope.
void TFormSelecionaRelRequisitoTitulacao::Solicita(bool imprime)
{
    const int logo = int(m_selecao.orgao);
    if (ui->RBCompleto->isChecked()) {
        auto rel = std::make_unique<TRelRequisitoTitulacaoComp>(Conexao());
        rel->CarregaLogotipoOrgao(logo);
        // The selection is loaded before the move, since Executa takes the report over and rel is
        // empty afterwards.
        if (rel->InicializaRelatorio(m_selecao))
            Executa(std::move(rel), imprime);
        return;
    }
    auto rel = std::make_unique<TRelRequisitoTitulacaoSimp>(Conexao());
    rel->CarregaLogotipoOrgao(logo);
    if (rel->InicializaRelatorio(m_selecao))
        Executa(std::move(rel), imprime);
}

} // namespace relalunos
