/*
 * Lets the user pick a program, course or student, optionally an advisor, and date ranges, then
 * runs the time to degree report. One edit, ComboEdit2, serves the three scopes: its search writes
 * the codes into the members and the name into the edit, and emptying the edit resets the codes.
 * The advisor search depends on the unit found by that first pick, so it calls consiste before
 * opening. Solicita passes codes, dates and order to the report method that matches the checked
 * scope.
 */
#include "relatorios/alunos/formreltempomedio.h"

#include "components/localiza/pesquisa.h"
#include "platform/ui/messages.h"
#include "relatorios/alunos/pesquisasrelatorio.h"
#include "ui_formreltempomedio.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace relalunos {

namespace {

using localiza::Campo;

// Scope values passed from the radio handlers to Escopo; elsewhere the scope is read from the
// radios themselves.
enum { kPrograma, kCurso, kAluno };

} // namespace

TFormRelTempoMedio::TFormRelTempoMedio(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, QStringLiteral("pg0166"), true, parent),
      ui(std::make_unique<Ui::TFormRelTempoMedio>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormRelTempoMedio"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The second text of each entry is an SQL column; the panel builds the order from these and
    // Solicita hands it to the report in o.ordem.
    ui->PanelOrdenacao1->setCampos(
        {components::TCampoOrdenacao(QStringLiteral("Aluno"), QStringLiteral("PA.NomePessoa")),
         components::TCampoOrdenacao(QStringLiteral("Orientador"),
                                     QStringLiteral("PO.NomePessoa"))});
    const std::pair<QRadioButton*, int> escopos[] = {
        {ui->RadioButton1, kPrograma}, {ui->RadioButton2, kCurso}, {ui->RadioButton3, kAluno}};
    // One scope of the three, whatever else the window holds.
    auto* grupo = new QButtonGroup(this);
    for (const auto& [radio, escopo] : escopos)
        grupo->addButton(radio);
    for (const auto& [radio, escopo] : escopos)
        connect(radio, &QRadioButton::clicked, this, [this, e = escopo] { Escopo(e); });
    connect(ui->ComboEdit2Botao, &QAbstractButton::clicked, this,
            ui::reporting([this] { ComboEdit2ButtonClick(); }));
    connect(ui->ComboEdit1Botao, &QAbstractButton::clicked, this,
            ui::reporting([this] { ComboEdit1ButtonClick(); }));
    // Emptying an edit forgets its pick.
    connect(ui->ComboEdit2, &QLineEdit::textChanged, this, [this](const QString& texto) {
        // textChanged also fires for setText and clear made by code. A search that writes a name
        // stops here, so the codes it stored just before survive.
        if (!texto.isEmpty())
            return;
        // The checked scope decides which codes to forget. When Escopo clears the edit after a
        // click, the new radio is already checked, so the reset follows the new scope.
        if (ui->RadioButton1->isChecked())
            m_orgao = 0;
        else if (ui->RadioButton2->isChecked())
            m_curso = m_orgao = 0;
        else
            m_pessoa = m_curso = m_orgao = 0;
    });
    connect(ui->ComboEdit1, &QLineEdit::textChanged, this, [this](const QString& texto) {
        if (texto.isEmpty())
            m_orientador = 0;
    });
    // Admission dates are the first pair and defence dates the second; each pair is checked when
    // its to-date is left or confirmed with Enter.
    for (auto [de, ate] :
         {std::pair{ui->DateEdit1, ui->DateEdit2}, std::pair{ui->DateEdit3, ui->DateEdit4}})
        connect(ate, &QLineEdit::editingFinished, this,
                ui::reporting([this, de = de, ate = ate] { ConfereData(de, ate); }));
    LigaBotoes(ui->Imprime, ui->Visualiza);
    // A user of one program has it chosen.
    const db::RowSet unica = UnidadeUnica(
        QStringLiteral("select distinct O.NomeOrgao, O.CodOrgao from ADMINI.ORGAO O, PROGRAMAPG "
                       "PPG") +
        TabelaDireitos() + QStringLiteral(" where PPG.CodOrgao = O.CodOrgao") +
        CondicaoDireitos(QStringLiteral("PPG.CodOrgao")) + QStringLiteral(" order by NomeOrgao"));
    if (!unica.isEmpty()) {
        ui->ComboEdit2->setText(unica.text(0, QStringLiteral("NomeOrgao")));
        m_orgao = unica.integer(0, QStringLiteral("CodOrgao"));
    }
}

TFormRelTempoMedio::~TFormRelTempoMedio() = default;

void TFormRelTempoMedio::Escopo(int escopo)
{
    ui->LabelComboEdit2->setText(escopo == kPrograma ? QStringLiteral("Programa:")
                                 : escopo == kCurso  ? QStringLiteral("Curso:")
                                                     : QStringLiteral("Aluno:"));
    if (escopo == kPrograma)
        return;
    // clear emits textChanged only if there was text. With an already empty edit the handler stays
    // silent, so the codes are also reset here.
    ui->ComboEdit2->clear();
    m_orgao = 0;
    if (escopo == kAluno)
        m_curso = 0;
}

void TFormRelTempoMedio::ComboEdit2ButtonClick()
{
    std::unique_ptr<localiza::TLocalizaBDDialog> d;
    if (ui->RadioButton1->isChecked()) {
        d = PesquisaProgramas(Conexao(), this, EscopoTotal(), "Programa");
        // The rights parameters are bound only for a user without full scope, by the same test
        // that was passed when building the search.
        if (!EscopoTotal())
            localiza::ParametrosPesquisa(*d, ParametrosDireitos());
        d->Escolhe([this](db::DataSet& q) {
            m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
            ui->ComboEdit2->setText(q.field(QStringLiteral("NomeOrgao")).asString());
        });
        return;
    }
    if (ui->RadioButton2->isChecked())
        d = PesquisaCursos(Conexao(), this, EscopoTotal());
    else
        d = PesquisaAlunos(Conexao(), this, EscopoTotal(), {}, {});
    if (!EscopoTotal())
        localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    // Taken once and copied into the callback, so the fields it reads match the search that was
    // opened. CodPessoa and NomePessoa are read only from the student search.
    const bool aluno = ui->RadioButton3->isChecked();
    d->Escolhe([this, aluno](db::DataSet& q) {
        // A course or student row also brings its unit, which the advisor search and the logo need
        // later.
        m_curso = q.field(QStringLiteral("CodCurso")).asInteger();
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        if (aluno)
            m_pessoa = q.field(QStringLiteral("CodPessoa")).asInteger();
        ui->ComboEdit2->setText(
            q.field(aluno ? QStringLiteral("NomePessoa") : QStringLiteral("NomeCurso")).asString());
    });
}

void TFormRelTempoMedio::ComboEdit1ButtonClick()
{
    // The query below filters by m_orgao, which is filled by the scope pick; without one there is
    // no unit to list advisors for.
    if (!consiste())
        return;
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaOrientador", "Selecione o Orientador",
        {QStringLiteral("select distinct SC.CodPessoa, P.NomePessoa"),
         QStringLiteral("from SOLICITACAOCREDENCIAMENTO SC join ADMINI.v_PESSOA P on "
                        "(P.CodPessoa = SC.CodPessoa)"),
         QStringLiteral("where SC.CodOrgao = :CodOrgao"), QStringLiteral("order by P.NomePessoa")},
        {Campo("NomePessoa", "Orientador")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("P.NomePessoa")
             .visivel()
             .consulta(),
         Campo("CodPessoa").tipo("INTEGER").sql("SC.CodPessoa")});
    // For a course or a student this is the unit of the picked row, so advisors come from that
    // unit's accreditations.
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("CodOrgao"), m_orgao}});
    d->Escolhe([this](db::DataSet& q) {
        m_orientador = q.field(QStringLiteral("CodPessoa")).asInteger();
        ui->ComboEdit1->setText(q.field(QStringLiteral("NomePessoa")).asString());
    });
}

void TFormRelTempoMedio::ConfereData(QLineEdit* de, QLineEdit* ate)
{
    const std::optional<QDate> inicio = DataDaCaixa(de);
    const std::optional<QDate> fim = DataDaCaixa(ate);
    // A range with one end open passes, and so do equal dates. From 10/03 to 10/03 is kept; from
    // 10/03 to 09/03 loses its to-date.
    if (inicio && fim && *fim < *inicio) {
        // Emptied before the warning: if the message takes the focus and editingFinished comes
        // again, the missing to-date ends the check quietly.
        ate->clear();
        AvisaSemDados(QStringLiteral("Data inválida!"));
    }
}

bool TFormRelTempoMedio::consiste()
{
    // The name stands for the pick, since the searches write it together with the codes.
    if (!ui->ComboEdit2->text().isEmpty())
        return true;
    AvisaSemDados(ui->RadioButton1->isChecked()   ? QStringLiteral("Deve Selecionar um Programa!")
                  : ui->RadioButton2->isChecked() ? QStringLiteral("Deve Selecionar um Curso!")
                                                  : QStringLiteral("Deve Selecionar um Aluno!"));
    return false;
}

void TFormRelTempoMedio::Solicita(bool imprime)
{
    OpcoesTempoAluno o;
    o.orgao = m_orgao;
    o.curso = m_curso;
    o.pessoa = m_pessoa;
    o.orientador = m_orientador;
    o.programa = ui->ComboEdit2->text();
    // An empty box becomes a null QDate, as the options hold plain dates rather than optional
    // ones.
    o.ingressoDe = DataDaCaixa(ui->DateEdit1).value_or(QDate());
    o.ingressoAte = DataDaCaixa(ui->DateEdit2).value_or(QDate());
    o.defesaDe = DataDaCaixa(ui->DateEdit3).value_or(QDate());
    o.defesaAte = DataDaCaixa(ui->DateEdit4).value_or(QDate());
    o.alunos = ui->RBAtivos->isChecked()      ? OpcoesTempoAluno::Alunos::Ativos
               : ui->RBNaoAtivos->isChecked() ? OpcoesTempoAluno::Alunos::NaoAtivos
                                              : OpcoesTempoAluno::Alunos::Todos;
    o.tempo = ui->RBRestante->isChecked()   ? OpcoesTempoAluno::Tempo::Restante
              : ui->RBExcedido->isChecked() ? OpcoesTempoAluno::Tempo::Excedido
                                            : OpcoesTempoAluno::Tempo::Todos;
    o.ordem = ui->PanelOrdenacao1->MontaOrderBy();
    auto rel = std::make_unique<TQRTempoMedio>(Conexao());
    // As in the options, the unit comes from the scope pick; -1 replaces it when RBLogoSim is not
    // checked.
    rel->CarregaLogotipoOrgao(ui->RBLogoSim->isChecked() ? int(m_orgao) : -1);
    // The three methods take the same options and differ by scope, so the choice must follow the
    // radios that consiste tested.
    const bool temDados = ui->RadioButton1->isChecked()   ? rel->InicializaRelatorioPrograma(o)
                          : ui->RadioButton2->isChecked() ? rel->InicializaRelatorioCurso(o)
                                                          : rel->InicializaRelatorioAluno(o);
    ExecutaComDados(std::move(rel), temDados, imprime,
                    QStringLiteral("Não há dados para esta consulta!"));
}

} // namespace relalunos
