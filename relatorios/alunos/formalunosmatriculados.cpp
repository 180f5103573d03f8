/*
 * Lets the user pick a scope and an academic period, and starts the report of enrolled students
 * from them. The scope pick arrives through Escolheu and the period through ComboEdit2ButtonClick;
 * both land in one Selecao that the windows of this kind share. ListaDoEscopo supplies the search
 * behind each scope. consiste refuses a request while a pick is missing, and Solicita copies the
 * picks and the state of the buttons into an OpcoesMatriculados, fills the report and hands it to
 * Executa.
 */
#include "relatorios/alunos/formalunosmatriculados.h"

#include "components/localiza/pesquisa.h"
#include "platform/ui/messages.h"
#include "ui_formalunosmatriculados.h"

#include <QRadioButton>

namespace relalunos {

namespace {

using localiza::Campo;

// The picks of every enrolled-students window, for the program's run.
struct Selecao
{
    EscolhaEscopo escolha;
    qlonglong periodo = 0;
    QString textoPeriodo, tipoPeriodo;
};

// The object is made on the first call and lives until the program ends, so the picks outlast the
// window, which is deleted when it closes. Two windows open at once read and write the same picks.
Selecao& selecao()
{
    static Selecao s;
    return s;
}

// Class enrolments of relation 6 with the student's course link.
const QString kMatriculas =
    QStringLiteral("from HISTORICOMATRICULATURMAPG H join ALUNOCURSOPG A on A.CodPessoa = "
                   "H.CodPessoa and A.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG");

void avisa(const QString& texto)
{
    ui::MessageService::instance().plain(texto);
}

// Both buttons are off while a request runs, and on again however it ends.
class BotoesDesligados
{
public:
    // The pointers are copied into a list because the array behind an initializer_list ends with
    // the declaration that made it, while the destructor still needs them. The buttons are not
    // owned and must outlive this object.
    BotoesDesligados(std::initializer_list<QWidget*> botoes) : m_botoes(botoes)
    {
        for (QWidget* b : m_botoes)
            b->setEnabled(false);
    }
    // Runs on a normal return and when an exception unwinds the request. It turns the buttons on
    // without looking at their earlier state, so pass only buttons that should be on afterwards.
    ~BotoesDesligados()
    {
        for (QWidget* b : m_botoes)
            b->setEnabled(true);
    }
    // A copy would turn the buttons on again when it ended, while the request of the first object
    // was still running.
    BotoesDesligados(const BotoesDesligados&) = delete;
    BotoesDesligados& operator=(const BotoesDesligados&) = delete;

private:
    QList<QWidget*> m_botoes;
};

} // namespace

TFormAlunosMatriculados::TFormAlunosMatriculados(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoEscopo(contexto, QStringLiteral("pg0225"), true, parent),
      ui(std::make_unique<Ui::TFormAlunosMatriculados>())
{
    // Creates the widgets, so it has to come before the connections below, which use them.
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormAlunosMatriculados"));
    // Closing deletes the window and its fields with it; whatever must last until the next opening
    // belongs in selecao().
    setAttribute(Qt::WA_DeleteOnClose);
    // Qt does not support exceptions that leave a slot, hence the reportErrors around the click.
    // The ui before :: is the namespace, not the member of the same name, since lookup there
    // ignores variables.
    connect(ui->ComboEdit2Botao, &QAbstractButton::clicked, this,
            [this] { ui::reportErrors([this] { ComboEdit2ButtonClick(); }); });
    LigaBotoes(ui->BitBtn1, ui->BVisualizar);
    LigaEscopo(ui->RBTodos, ui->RBPrograma, ui->RBCurso, ui->RBAluno, ui->ComboEdit1,
               ui->ComboEdit1Botao);
}

// Defined here, where ui_formalunosmatriculados.h makes the Ui class complete; the header only
// declares it, and unique_ptr cannot delete an incomplete type.
TFormAlunosMatriculados::~TFormAlunosMatriculados() = default;

// Replaces the whole scope pick at once, so its unit, course, person and link codes come from the
// same row. ComboEdit2ButtonClick and Solicita read them back from selecao().
void TFormAlunosMatriculados::Escolheu(const EscolhaEscopo& escolha)
{
    selecao().escolha = escolha;
}

// Each case pairs a search with the column that holds the unit in that same query. The column has
// to follow the query's own aliases: CURSOPG is CUPG in the course search but C in the student
// search, while C in the course search is CURSOQORVA, which is not where the unit is read.
TFormSelecaoEscopo::Lista TFormAlunosMatriculados::ListaDoEscopo(EscopoAluno e) const
{
    switch (e) {
    // The queries start from enrolments, so only programs with a student enrolled under relation 6
    // are offered. Without distinct, a program with 300 such enrolments would fill 300 rows.
    case EscopoAluno::Programa:
        return {
            "LocalizaBDPrograma",
            localiza::DefinicaoPesquisa(
                "Selecione o Programa",
                {QStringLiteral("select distinct Upper(O.NomeConsulta) as NomeOrgao, O.CodOrgao, "
                                "PPG.CodPrograma"),
                 kMatriculas,
                 QStringLiteral(
                     "join CURSOQORVA C on C.CodCurso = A.CodCurso join CURSOPG CPG on "
                     "CPG.CodCurso = A.CodCurso join PROGRAMAPG PPG on PPG.CodPrograma = "
                     "CPG.CodPrograma join ADMINI.ORGAO O on O.CodOrgao = PPG.CodOrgao"),
                 QStringLiteral("where H.TipoRelacao = 6"), QStringLiteral("order by NomeOrgao")},
                {Campo("NomeOrgao", "Programa")
                     .tipo("VARCHAR(72)")
                     .largura(400)
                     .sql("Upper(O.NomeConsulta)")
                     .visivel()
                     .consulta(),
                 Campo("CodOrgao").tipo("INTEGER"), Campo("CodPrograma").tipo("INTEGER")}),
            QStringLiteral("PPG.CodOrgao")};
    case EscopoAluno::Curso:
        return {
            "LocalizaBDCurso",
            localiza::DefinicaoPesquisa(
                "Selecione o Curso",
                {QStringLiteral("select distinct C.CodCurso, C.NomeCurso, NCPG.NomeNivelCursoPG, "
                                "NCPG.CodNivelCursoPG, CUPG.CodOrgao"),
                 kMatriculas,
                 QStringLiteral("join CURSOQORVA C on C.CodCurso = A.CodCurso join CURSOPG CUPG on "
                                "CUPG.CodCurso = C.CodCurso join NIVELCURSOPG NCPG on "
                                "NCPG.CodNivelCursoPG = CUPG.CodNivelCursoPG"),
                 QStringLiteral("where H.TipoRelacao = 6"), QStringLiteral("order by NomeCurso")},
                {Campo("NomeCurso", "NomeCurso")
                     .tipo("VARCHAR(72)")
                     .largura(300)
                     .sql("C.NomeCurso")
                     .visivel()
                     .consulta(),
                 Campo("NomeNivelCursoPG", "Nivel Curso")
                     .tipo("VARCHAR(72)")
                     .largura(150)
                     .sql("NCPG.NomeNivelCursoPG")
                     .visivel(),
                 Campo("CodCurso").tipo("INTEGER"), Campo("CodNivelCursoPG").tipo("INTEGER"),
                 Campo("CodOrgao").tipo("INTEGER")}),
            QStringLiteral("CUPG.CodOrgao")};
    // The link number is part of the row, so a student with two course links appears twice, once
    // for each, and the pick tells them apart.
    case EscopoAluno::Aluno:
        // Every student is a long list: a user who sees every unit searches first.
        return {
            "LocalizaBDAluno",
            localiza::DefinicaoPesquisa(
                "Selecione o Aluno",
                {QStringLiteral("select distinct H.CodPessoa, P.NomePessoa, H.NrSeqAlunoCursoPG, "
                                "C.CodOrgao, N.NomeNivelCursoPG"),
                 kMatriculas,
                 QStringLiteral(
                     "join ADMINI.v_PESSOA P on P.CodPessoa = H.CodPessoa join CURSOPG C "
                     "on C.CodCurso = A.CodCurso join NIVELCURSOPG N on "
                     "N.CodNivelCursoPG = C.CodNivelCursoPG"),
                 QStringLiteral("where H.TipoRelacao = 6"), QStringLiteral("order by NomePessoa")},
                CamposDoAluno(false), !EscopoTotal()),
            QStringLiteral("C.CodOrgao")};
    // There is nothing to pick for every unit, so this case falls out to the empty Lista.
    case EscopoAluno::Todos:
        break;
    }
    return {};
}

// Offers the periods that fit the picked scope and keeps the chosen one in selecao(). The scope
// has to be picked first, because its codes go into the query as parameters.
void TFormAlunosMatriculados::ComboEdit2ButtonClick()
{
    const EscopoAluno e = escopo();
    const bool vazio = ui->ComboEdit1->text().isEmpty();
    if (FaltaEscolha()) {
        avisa(PorEscopo("Selecione o programa antes!", "Selecione o curso antes!",
                        "Selecione o aluno antes!"));
        return;
    }
    // Year 2024 and order 1 give "2024/1". Four characters, the slash and up to four more make the
    // 9 of the field's VARCHAR(9). The expression is reused in the field's sql, since a condition
    // cannot refer to the select alias Periodo.
    const QString periodo = QStringLiteral(
        "CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(PL.OrdemPeriodo AS VARCHAR(4))");
    // Unlike the scope searches, which fix relation 6, this one takes every relation type whose
    // IndicadorOcupaVaga is 'S'. The placeholder :CodOrgao is in the text only when ComboEdit1 is
    // filled. Periods must share the SiglaPeriodo of the program's first period and not precede
    // it: with a first period of code 40, codes 40 and 41 of that kind qualify, 39 does not.
    QStringList sql = {
        QStringLiteral("select distinct PL.CodPeriodoLetivo, ") + periodo +
            QStringLiteral(" as Periodo, TP.DenominacaoTipoPeriodo as SiglaPeriodo"),
        kMatriculas,
        QStringLiteral("join TIPORELACAO TR on TR.TipoRelacao = H.TipoRelacao and "
                       "TR.IndicadorOcupaVaga = 'S' join CURSOPG CPG on CPG.CodCurso = "
                       "A.CodCurso"),
        vazio ? QStringLiteral("join PROGRAMAPG PPG on H.PeriodoLetivoValidade = "
                               "PPG.PeriodoLetivoPrograma and PPG.CodPrograma = CPG.CodPrograma")
              : QStringLiteral("join PROGRAMAPG PPG on PPG.CodOrgao = :CodOrgao and "
                               "PPG.CodPrograma = CPG.CodPrograma"),
        QStringLiteral("join PERIODOLETIVO PL1 on PL1.CodPeriodoLetivo = PPG.PeriodoLetivoPrograma "
                       "join PERIODOLETIVO PL on H.PeriodoLetivoValidade = PL.CodPeriodoLetivo "
                       "and PL.SiglaPeriodo = PL1.SiglaPeriodo and PL.CodPeriodoLetivo >= "
                       "PL1.CodPeriodoLetivo join TIPOPERIODO TP on TP.CodTipoPeriodo = "
                       "PL.CodTipoPeriodo")};
    // The program scope needs no condition here, as the join on :CodOrgao already narrows it. A
    // student is matched by person and link number together, so periods of another course link
    // stay out.
    if (e == EscopoAluno::Curso)
        sql << QStringLiteral("where CPG.CodCurso = :CodCurso");
    else if (e == EscopoAluno::Aluno)
        sql << QStringLiteral("where H.CodPessoa = :CodPessoa and H.NrSeqAlunoCursoPG = :NrSeq");
    // Highest period code first; the clause must stay the last piece, after the optional where.
    sql << QStringLiteral("order by PL.CodPeriodoLetivo DESC");
    auto dialogo = localiza::CriaPesquisa(Conexao(), this, "LocalizaPeriodo",
                                          "Selecione o Período Letivo", sql,
                                          {Campo("Periodo", "Período")
                                               .tipo("VARCHAR(9)")
                                               .largura(100)
                                               .sql(periodo)
                                               .visivel()
                                               .consulta(),
                                           Campo("SiglaPeriodo", "Tipo")
                                               .tipo("VARCHAR(81)")
                                               .largura(200)
                                               .sql("TP.DenominacaoTipoPeriodo")
                                               .visivel(),
                                           Campo("CodPeriodoLetivo").tipo("INTEGER")});
    const EscolhaEscopo& s = selecao().escolha;
    // All four codes are handed over whatever the scope, although the text above names only some
    // of them.
    localiza::ParametrosPesquisa(*dialogo, {{QStringLiteral("CodOrgao"), s.orgao},
                                            {QStringLiteral("CodCurso"), s.curso},
                                            {QStringLiteral("CodPessoa"), s.pessoa},
                                            {QStringLiteral("NrSeq"), s.vinculo}});
    // Code, text and kind are stored together from one row, so the period printed on the report
    // matches the one it filters on.
    dialogo->Escolhe([this](db::DataSet& q) {
        Selecao& escolha = selecao();
        escolha.periodo = q.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        escolha.textoPeriodo = q.field(QStringLiteral("Periodo")).asString();
        escolha.tipoPeriodo = q.field(QStringLiteral("SiglaPeriodo")).asString();
        ui->ComboEdit2->setText(escolha.textoPeriodo);
    });
}

// Stops at the first missing pick, so the user sees one message per attempt, the period's before
// the scope's.
bool TFormAlunosMatriculados::consiste()
{
    // Every scope needs its period: a report of "Aluno" would otherwise
    // filter on whatever period an earlier window left chosen.
    if (ui->ComboEdit2->text().isEmpty()) {
        avisa(QStringLiteral("Período Letvio deve ser preenchido!"));
        return false;
    }
    if (FaltaEscolha()) {
        avisa(PorEscopo("Deve selecionar um Programa!", "Deve selecionar um Curso!",
                        "Deve selecionar um Aluno!"));
        return false;
    }
    return true;
}

void TFormAlunosMatriculados::Solicita(bool imprime)
{
    const Selecao& s = selecao();
    // The report gets its own copy of the picks, so a later choice in any window cannot alter one
    // already requested.
    OpcoesMatriculados o;
    o.escopo = escopo();
    o.escolha = s.escolha;
    o.periodo = s.periodo;
    o.textoPeriodo = s.textoPeriodo;
    o.tipoPeriodo = s.tipoPeriodo;
    o.imprimeTurma = ui->RadioGroup2Sim->isChecked();
    o.escopoTotal = EscopoTotal();
    o.aplicacao = Aplicacao();
    // It needs a name: a temporary would end with this statement and turn the buttons on before
    // the report is built. Being declared before relatorio, it is also destroyed after it if
    // something below throws.
    const BotoesDesligados desligados{ui->BVisualizar, ui->BitBtn1};
    auto relatorio = std::make_unique<TRelAlunosMatriculados>(Conexao());
    relatorio->CarregaLogotipoOrgao(Logotipo(ui->ImpLogoSim->isChecked(), int(s.escolha.orgao)));
    relatorio->InicializaRelatorio(o);
    // Ownership passes on here and relatorio is empty afterwards, so the logo and the data have to
    // be set before this call.
    Executa(std::move(relatorio), imprime);
}

} // namespace relalunos
