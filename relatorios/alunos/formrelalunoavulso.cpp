/*
 * Gathers the filters of the special students' report and requests it. Each lookup button runs a
 * base class picker that puts the shown text in an edit and the code in a member. The program
 * comes first: the other three lookups stop without one, and opening the program lookup clears
 * what they had chosen. For the report itself, consiste demands a program, and Solicita copies the
 * codes, the program's text and the sort clause into the options and passes them to Pede.
 */
#include "relatorios/alunos/formrelalunoavulso.h"

#include "platform/db/sql.h"
#include "platform/ui/messages.h"
#include "relatorios/alunos/qralunoavulso.h"
#include "ui_formrelalunoavulso.h"

#include <QCheckBox>

namespace relalunos {

namespace {

const QString kAplicacaoAlunoAvulso = QStringLiteral("pg0250");

} // namespace

TFormRelAlunoEspecial::TFormRelAlunoEspecial(const frame::Contexto& contexto, QWidget* parent)
    : TFormProgramaRelatorio(contexto, kAplicacaoAlunoAvulso, parent),
      ui(std::make_unique<Ui::TFormRelAlunoEspecial>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormRelAlunoEspecial"));
    ui->PanelOrdenacao->setListaClassificacao(kClassificacaoAlunoEspecial);
    ui->PanelOrdenacao->setHintOrdem(QStringLiteral("Ordem do item"));
    ui->PanelOrdenacao->setHintTipoOrdenacao(QStringLiteral("Ordem Ascendente ou Descendente"));
    ui->PanelOrdenacao->setHintCampo(QStringLiteral("Nome do Item"));
    const std::pair<QAbstractButton*, void (TFormRelAlunoEspecial::*)()> botoes[] = {
        {ui->EditProgramaBotao, &TFormRelAlunoEspecial::EditProgramaButtonClick},
        {ui->EditAlunoBotao, &TFormRelAlunoEspecial::EditAlunoButtonClick},
        {ui->EditPeriodoBotao, &TFormRelAlunoEspecial::EditPeriodoButtonClick},
        {ui->EditSituacaoBotao, &TFormRelAlunoEspecial::EditSituacaoButtonClick}};
    // Each click runs through ui::reportErrors, since Qt does not support exceptions that leave a
    // slot.
    for (const auto& [botao, clique] : botoes)
        connect(botao, &QAbstractButton::clicked, this,
                [this, clique] { ui::reportErrors([this, clique] { (this->*clique)(); }); });
    connect(ui->LimpaAluno, &QAbstractButton::clicked, this, [this] {
        ui->EditAluno->clear();
        m_pessoa = 0;
    });
    // Period and situation are optional, each behind its own check box. A row ties the box to its
    // widgets and to the member holding its code; the handler copies these pointers, so it does
    // not depend on this local table.
    const std::tuple<QCheckBox*, QLineEdit*, QAbstractButton*, qlonglong*> caixas[] = {
        {ui->CBPeriodo, ui->EditPeriodo, ui->EditPeriodoBotao, &m_periodo},
        {ui->CBSituacao, ui->EditSituacao, ui->EditSituacaoBotao, &m_situacao}};
    for (const auto& [caixa, edit, botao, codigo] : caixas) {
        edit->setVisible(false);
        botao->setVisible(false);
        connect(caixa, &QCheckBox::toggled, this, [edit, botao, codigo](bool marcada) {
            edit->setVisible(marcada);
            botao->setVisible(marcada);
            // Emptied on every toggle, so a hidden filter cannot go on narrowing the report: with
            // situation 3 picked and the box then unchecked, m_situacao is 0 again when Solicita
            // reads it.
            edit->clear();
            *codigo = 0;
        });
    }
    LigaBotoes(ui->BitBtn2, ui->BitBtn1);
    // A user of one program has it chosen.
    const db::RowSet unica = UnidadeUnica(
        QStringLiteral("Select distinct Upper(O.NomeOrgao) as NomeOrgao, O.CodOrgao, "
                       "O.CodOrgaoHierarquicamSuperior, PPG.CodPrograma from ADMINI.ORGAO O, "
                       "PROGRAMAPG PPG") +
        TabelaDireitos() + QStringLiteral(" where PPG.CodOrgao = O.CodOrgao") +
        CondicaoDireitos(QStringLiteral("PPG.CodOrgao")) + QStringLiteral(" Order By NomeOrgao"));
    if (!unica.isEmpty()) {
        QFont fonte = ui->EditPrograma->font();
        fonte.setPointSize(8);
        ui->EditPrograma->setFont(fonte);
        ui->EditPrograma->setText(unica.text(0, QStringLiteral("NomeOrgao")));
        m_orgao = unica.integer(0, QStringLiteral("CodOrgao"));
    }
}

TFormRelAlunoEspecial::~TFormRelAlunoEspecial() = default;

void TFormRelAlunoEspecial::LimpaEscolhas()
{
    for (QLineEdit* e : {ui->EditAluno, ui->EditPeriodo, ui->EditSituacao})
        e->clear();
    m_pessoa = m_periodo = m_situacao = 0;
}

void TFormRelAlunoEspecial::EditProgramaButtonClick()
{
    // Done before the list opens, so the three choices are gone even when no program is then
    // picked.
    LimpaEscolhas();
    EscolhePrograma("EditPrograma", false);
}

void TFormRelAlunoEspecial::EditAlunoButtonClick()
{
    if (!TemPrograma("Deve selecionar um Programa antes."))
        return;
    // The inner join to the history drops students without a matching enrolment row. The aliases A
    // and P must stay, because the picker reads its columns through them.
    EscolheAlunoEm(
        {QStringLiteral("from ALUNODISCIPLINAPG A join ADMINI.v_PESSOA P on P.CodPessoa = "
                        "A.CodPessoa join HISTORICOMATRICULATURMAPG H on H.CodPessoa = "
                        "A.CodPessoa and H.NrSeqAlunoDisciplinaPG = A.NrSeqAlunoDisciplinaPG"),
         QStringLiteral("where A.CodTipoVinculo = '1' and A.CodOrgao = :CodOrgao")},
        "EditAluno", m_pessoa);
}

void TFormRelAlunoEspecial::EditPeriodoButtonClick()
{
    if (!TemPrograma("Deve selecionar um programa antes."))
        return;
    EscolhePeriodoEm("LocalizaPeriodo", "EditPeriodo", m_periodo);
}

void TFormRelAlunoEspecial::EditSituacaoButtonClick()
{
    if (!TemPrograma("Deve selecionar um Programa antes."))
        return;
    EscolheSituacaoEm("EditSituacao", m_situacao);
}

bool TFormRelAlunoEspecial::consiste()
{
    return TemPrograma("Precisa selecionar um programa.");
}

void TFormRelAlunoEspecial::Solicita(bool imprime)
{
    OpcoesAlunoEspecial o;
    // A code still at 0 means that nothing was chosen for that filter.
    o.orgao = m_orgao;
    o.pessoa = m_pessoa;
    o.periodo = m_periodo;
    o.situacao = m_situacao;
    o.programa = ui->EditPrograma->text();
    o.ordem = ui->PanelOrdenacao->ClausulaOrderBy();
    // The unit's code also selects the logo, narrowed to int for Pede.
    Pede<TQRAlunoEspecial>(o, int(m_orgao), imprime);
}

} // namespace relalunos
