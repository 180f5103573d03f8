/*
 * Chooses the scope and academic period of the report on thesis enrolments, and runs it. The codes
 * picked live in g_picks, shared by the windows of this kind, while the two edits show their names
 * and tell whether something was picked. ComboEdit1 searches a program, course or student by
 * scope; ComboEdit2 searches a period and, except for all programs, needs the first pick made.
 * Picking a student fills in the period as well. consiste tests the edits, then Solicita reads the
 * codes from g_picks and calls the report method for the scope.
 */
#include "relatorios/alunos/formreltesedissertacao.h"

#include "components/localiza/pesquisa.h"
#include "platform/ui/messages.h"
#include "relatorios/alunos/criteriosrelatorio.h"
#include "relatorios/alunos/qrtesedissertacao.h"
#include "ui_formreltesedissertacao.h"

namespace relalunos {

namespace {

using localiza::Campo;

const QString kAplicacaoTeseDissertacao = QStringLiteral("pg0141");

// The picks of the last window, kept for the program's run.
struct Picks
{
    // Zero means not picked. pessoa and seq together identify one enrolment of a student. orgao is
    // overwritten by each program, course or student pick, so orgaoCurso keeps the unit that
    // belongs to the remembered course.
    qlonglong orgao = 0, curso = 0, orgaoCurso = 0, pessoa = 0, seq = 0, periodo = 0;
    QString textoCurso, textoPeriodo;
};
Picks g_picks;

// The enrolments the pick lists start from: only those not excluded.
const QString kHistoricoProjetos =
    QStringLiteral("from HISTORICOPROJETOALUNOPG H "
                   "join ALUNOCURSOPG A on (A.CodPessoa = H.CodPessoa and A.NrSeqAlunoCursoPG = "
                   "H.NrSeqAlunoCursoPG) "
                   "join CURSOPG CPG on (CPG.CodCurso = A.CodCurso) ");

} // namespace

TFormRelTeseDissertacao::TFormRelTeseDissertacao(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, kAplicacaoTeseDissertacao, true, parent),
      ui(std::make_unique<Ui::TFormRelTeseDissertacao>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormRelTeseDissertacao"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A change of scope emits toggled twice, once for the button going off and once for the one
    // going on; only the latter is acted on. The connection comes after setupUi, so the state set
    // by the form does not start the handler.
    for (QRadioButton* r : {ui->RbTodos, ui->RbPrograma, ui->RbCurso, ui->RbAluno})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                RadioGroup1Click();
        });
    connect(ui->ComboEdit1Botao, &QAbstractButton::clicked, this,
            ui::reporting([this] { ComboEdit1ButtonClick(); }));
    connect(ui->ComboEdit2Botao, &QAbstractButton::clicked, this,
            ui::reporting([this] { ComboEdit2ButtonClick(); }));
    // "Imprimir" prints what "Visualizar" shows.
    LigaBotoes(ui->BitBtn1, ui->BVisualizar);
    // The scope starts on "Curso", with the course and period kept.
    if (g_picks.curso != 0) {
        ui->ComboEdit1->setText(g_picks.textoCurso);
        // The period search binds orgao, which must match the course shown. If a course of unit 10
        // was picked and then a program of unit 20, orgao is 20 and orgaoCurso 10; a new window
        // shows the course again and goes back to 10.
        g_picks.orgao = g_picks.orgaoCurso;
    }
    // Empty when no period has been picked yet, and consiste then asks for one unless the scope is
    // a student.
    ui->ComboEdit2->setText(g_picks.textoPeriodo);
}

TFormRelTeseDissertacao::~TFormRelTeseDissertacao() = default;

void TFormRelTeseDissertacao::EsquecePicks()
{
    // Only the shared picks go back to zero and empty texts; the next window built then starts
    // with both edits blank.
    g_picks = Picks();
}

TFormRelTeseDissertacao::Escopo TFormRelTeseDissertacao::escopo() const
{
    if (ui->RbTodos->isChecked())
        return Escopo::Todos;
    if (ui->RbPrograma->isChecked())
        return Escopo::Programa;
    if (ui->RbAluno->isChecked())
        return Escopo::Aluno;
    // The course is the fallback, matching the scope on which the window opens.
    return Escopo::Curso;
}

void TFormRelTeseDissertacao::RadioGroup1Click()
{
    const bool todos = escopo() == Escopo::Todos;
    // A name from the former scope must not pass as a pick for the new one, because consiste and
    // the period search only look at whether the edit has text. The codes in g_picks are kept, and
    // so is the period.
    ui->ComboEdit1->clear();
    ui->ComboEdit1->setEnabled(!todos);
    ui->ComboEdit1Botao->setEnabled(!todos);
}

QString TFormRelTeseDissertacao::CondicaoEscopo(const QString& colunaOrgao) const
{
    if (EscopoTotal())
        return {};
    // The text starts with "and", so the caller must already have a where condition in front of
    // it. A user with full scope gets an empty string and the query is not narrowed.
    return QStringLiteral(" and") + ExisteEscopo(colunaOrgao);
}

void TFormRelTeseDissertacao::ComboEdit1ButtonClick()
{
    // Excluded enrolments are left out by this clause, which each search below adds; the shared
    // joins alone do not filter them.
    const QString naoExcluidas = QStringLiteral("where H.IndicadorExclusaoMatriculado = 'N'");
    std::unique_ptr<localiza::TLocalizaBDDialog> d;
    // Each case sets both the search and what to do with its row; the lines after the switch then
    // bind the parameters and open it in one place.
    std::function<void(db::DataSet&)> escolhe;
    switch (escopo()) {
    case Escopo::Todos:
        // Leaving here is required, as no search is created and the code after the switch
        // dereferences d.
        return;
    case Escopo::Programa:
        // Starting from the enrolments limits the list to programs that have thesis enrolments,
        // and distinct reduces them to one row for each program.
        d = localiza::CriaPesquisa(
            Conexao(), this, "LocalizaBDPrograma", "Selecione Programa",
            {QStringLiteral("select distinct Upper(O.NomeOrgao) as NomeOrgao, O.CodOrgao, "
                            "PPG.CodPrograma"),
             kHistoricoProjetos,
             QStringLiteral("join PROGRAMAPG PPG on (PPG.CodPrograma = CPG.CodPrograma) "
                            "join ADMINI.ORGAO O on (O.CodOrgao = PPG.CodOrgao)"),
             naoExcluidas + CondicaoEscopo(QStringLiteral("PPG.CodOrgao")),
             QStringLiteral("order by NomeOrgao")},
            {Campo("NomeOrgao", "Programa")
                 .tipo("VARCHAR(72)")
                 .largura(400)
                 .sql("O.NomeOrgao")
                 .visivel()
                 .consulta(),
             Campo("CodOrgao").tipo("INTEGER"), Campo("CodPrograma").tipo("INTEGER")});
        escolhe = [this](db::DataSet& q) {
            ui->ComboEdit1->setText(q.field(QStringLiteral("NomeOrgao")).asString());
            // Only the unit code is kept: the program report and the period search both work from
            // it.
            g_picks.orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        };
        break;
    case Escopo::Curso:
        d = localiza::CriaPesquisa(
            Conexao(), this, "LocalizaBDCurso", "Selecione Curso",
            {QStringLiteral("select distinct CU.NomeCurso, CPG.CodCurso, NC.NomeNivelCursoPG, "
                            "NC.CodNivelCursoPG, CPG.CodOrgao"),
             kHistoricoProjetos,
             QStringLiteral("join CURSOQORVA CU on (CU.CodCurso = CPG.CodCurso) "
                            "join NIVELCURSOPG NC on (NC.CodNivelCursoPG = CPG.CodNivelCursoPG)"),
             naoExcluidas + CondicaoEscopo(QStringLiteral("CPG.CodOrgao")),
             QStringLiteral("order by NomeCurso")},
            {Campo("NomeCurso", "Curso")
                 .tipo("VARCHAR(72)")
                 .largura(300)
                 .sql("CU.NomeCurso")
                 .visivel()
                 .consulta(),
             Campo("NomeNivelCursoPG", "Nível")
                 .tipo("VARCHAR(72)")
                 .largura(150)
                 .sql("NC.NomeNivelCursoPG")
                 .visivel(),
             Campo("CodCurso").tipo("INTEGER"), Campo("CodNivelCursoPG").tipo("INTEGER"),
             Campo("CodOrgao").tipo("INTEGER")});
        escolhe = [this](db::DataSet& q) {
            ui->ComboEdit1->setText(q.field(QStringLiteral("NomeCurso")).asString());
            g_picks.curso = q.field(QStringLiteral("CodCurso")).asInteger();
            g_picks.orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
            // The unit and name of the course are saved separately so that the constructor can
            // restore them after another scope has replaced orgao.
            g_picks.orgaoCurso = g_picks.orgao;
            g_picks.textoCurso = ui->ComboEdit1->text();
        };
        break;
    case Escopo::Aluno:
        // The period is part of the distinct row, so a student enrolled in three periods appears
        // three times, and the row chosen decides which period is reported.
        d = localiza::CriaPesquisa(
            Conexao(), this, "LocalizaBDAluno", " Selecione Aluno",
            {QStringLiteral("select distinct H.CodPessoa, P.NomePessoa, H.NrSeqAlunoCursoPG, "
                            "CPG.CodOrgao, N.NomeNivelCursoPG, PL.CodPeriodoLetivo, ") +
                 kPeriodoTexto + QStringLiteral(" as Periodo"),
             kHistoricoProjetos,
             QStringLiteral("join ADMINI.v_PESSOA P on (P.CodPessoa = H.CodPessoa) "
                            "join NIVELCURSOPG N on (N.CodNivelCursoPG = CPG.CodNivelCursoPG) "
                            "join PERIODOLETIVO PL on (PL.CodPeriodoLetivo = "
                            "H.PeriodoLetivoValidade)"),
             naoExcluidas + CondicaoEscopo(QStringLiteral("CPG.CodOrgao")),
             QStringLiteral("order by P.NomePessoa")},
            {Campo("Periodo", "Periodo")
                 .tipo("VARCHAR(9)")
                 .largura(70)
                 .sql(kPeriodoTexto)
                 .visivel(),
             // Searched by the name.
             Campo("CodPessoa", "Cartão Qorva")
                 .tipo("INTEGER")
                 .largura(90)
                 .sql("H.CodPessoa")
                 .visivel(),
             Campo("NomePessoa", "NomePessoa")
                 .tipo("VARCHAR(72)")
                 .largura(300)
                 .sql("P.NomePessoa")
                 .visivel()
                 .consulta(),
             Campo("NomeNivelCursoPG", "Nivel")
                 .tipo("VARCHAR(72)")
                 .largura(150)
                 .sql("N.NomeNivelCursoPG")
                 .visivel(),
             Campo("NrSeqAlunoCursoPG").tipo("INTEGER"), Campo("CodOrgao").tipo("INTEGER"),
             Campo("CodPeriodoLetivo").tipo("INTEGER")},
            false);
        escolhe = [this](db::DataSet& q) {
            ui->ComboEdit1->setText(q.field(QStringLiteral("NomePessoa")).asString());
            g_picks.pessoa = q.field(QStringLiteral("CodPessoa")).asInteger();
            g_picks.seq = q.field(QStringLiteral("NrSeqAlunoCursoPG")).asInteger();
            g_picks.orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
            // The row settles the period too, together with its text in the second edit. This is
            // why consiste does not demand a separate period for a student.
            g_picks.periodo = q.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
            ui->ComboEdit2->setText(q.field(QStringLiteral("Periodo")).asString());
            g_picks.textoPeriodo = ui->ComboEdit2->text();
        };
        break;
    }
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    d->Escolhe(escolhe);
}

void TFormRelTeseDissertacao::ComboEdit2ButtonClick()
{
    const Escopo e = escopo();
    // The first pick gives the unit whose first period limits the list, so it must exist before
    // the search is built.
    if (e != Escopo::Todos && ui->ComboEdit1->text().isEmpty()) {
        ui::MessageService::instance().plain(
            e == Escopo::Programa ? QStringLiteral("Selecione o programa antes!")
            : e == Escopo::Curso  ? QStringLiteral("Selecione o curso antes!")
                                  : QStringLiteral("Selecione o aluno antes!"));
        return;
    }
    // The periods with thesis enrolments, of the kind of the program's first
    // period and not before it; of any program for "Todos".
    const bool comOrgao = !ui->ComboEdit1->text().isEmpty();
    // Neither form of the PROGRAMAPG join ties it to the enrolment, so it only sets the earliest
    // period allowed. With a first period of code 5, code 7 of the same kind is listed and code 3
    // is not. For all programs, each one with a first period is tried: with starts 5 and 9, code 7
    // passes through the 5, and distinct removes the repeats from higher codes such as 11.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaBDPeriodoLetivo", "Selecione Período Letivo",
        {QStringLiteral("select distinct PL.CodPeriodoLetivo, ") + kPeriodoTexto +
             QStringLiteral(" as Periodo, TP.DenominacaoTipoPeriodo as SiglaPeriodo"),
         QStringLiteral("from HISTORICOPROJETOALUNOPG H"),
         comOrgao ? QStringLiteral("join PROGRAMAPG PPG on (PPG.CodOrgao = :CodOrgao)")
                  : QStringLiteral("join PROGRAMAPG PPG on (PPG.PeriodoLetivoPrograma is not "
                                   "null)"),
         QStringLiteral("join PERIODOLETIVO PL1 on (PL1.CodPeriodoLetivo = "
                        "PPG.PeriodoLetivoPrograma)"),
         QStringLiteral("join PERIODOLETIVO PL on (H.PeriodoLetivoValidade = PL.CodPeriodoLetivo "
                        "and PL.SiglaPeriodo = PL1.SiglaPeriodo and PL.CodPeriodoLetivo >= "
                        "PL1.CodPeriodoLetivo)"),
         QStringLiteral("join TIPOPERIODO TP on (TP.CodTipoPeriodo = PL.CodTipoPeriodo)"),
         QStringLiteral("order by PL.CodPeriodoLetivo desc")},
        {Campo("Periodo", "Periodo")
             .tipo("VARCHAR(9)")
             .largura(80)
             .sql(kPeriodoTexto)
             .visivel()
             .consulta(),
         Campo("SiglaPeriodo", "Tipo")
             .tipo("VARCHAR(81)")
             .largura(200)
             .sql("TP.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("CodPeriodoLetivo").tipo("INTEGER").sql("PL.CodPeriodoLetivo")});
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("CodOrgao"), g_picks.orgao}});
    d->Escolhe([this](db::DataSet& q) {
        // The code goes to the shared picks for Solicita, the text to the edit for consiste, and a
        // copy of the text is kept for the next window.
        g_picks.periodo = q.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        ui->ComboEdit2->setText(q.field(QStringLiteral("Periodo")).asString());
        g_picks.textoPeriodo = ui->ComboEdit2->text();
    });
}

bool TFormRelTeseDissertacao::consiste()
{
    const Escopo e = escopo();
    // The period is tested before the scope, so with both edits empty the user is first told about
    // the period. A student is exempt because the pick brought the period along.
    if (e != Escopo::Aluno && ui->ComboEdit2->text().isEmpty()) {
        AvisaSemDados(QStringLiteral("Período Letvio deve ser preenchido!"));
        return false;
    }
    // All programs need no name, so a period alone is enough there; the other scopes need text in
    // the first edit.
    if (e == Escopo::Todos || !ui->ComboEdit1->text().isEmpty())
        return true;
    AvisaSemDados(e == Escopo::Programa ? QStringLiteral("Deve selecionar um Programa!")
                  : e == Escopo::Curso  ? QStringLiteral("Deve selecionar um Curso!")
                                        : QStringLiteral("Deve selecionar um Aluno!"));
    return false;
}

void TFormRelTeseDissertacao::Solicita(bool imprime)
{
    auto rel = std::make_unique<TRelatorioAlunoMatricTeseDissertProg>(Conexao());
    const Escopo e = escopo();
    // A reference, not a copy: it reads the shared picks as they stand when the report is
    // requested.
    const Picks& p = g_picks;
    // With all programs no single unit applies, so 0 is passed and the logo choice is not
    // consulted.
    rel->CarregaLogotipoOrgao(
        e == Escopo::Todos ? 0 : Logotipo(ui->ImpLogoSim->isChecked(), int(p.orgao)));
    bool temDados = false;
    switch (e) {
    case Escopo::Todos:
        // No picked unit narrows this report, so it receives the user's rights and the application
        // code; the other scopes rely on codes from searches already limited by those rights.
        temDados = rel->IniciaRelatorio(p.periodo, EscopoTotal(), Aplicacao());
        break;
    case Escopo::Programa:
        temDados = rel->IniciaRelatorioPrograma(p.orgao, p.periodo);
        break;
    case Escopo::Curso:
        temDados = rel->IniciaRelatorioCurso(p.curso, p.periodo);
        break;
    case Escopo::Aluno:
        // The person code alone could match several enrolments of the same student, so the
        // sequence number goes with it.
        temDados = rel->IniciaRelatorioAluno(p.pessoa, p.seq, p.periodo);
        break;
    }
    ExecutaComDados(std::move(rel), temDados, imprime,
                    QStringLiteral("Não há dados para essa consulta!"));
}

} // namespace relalunos
