/*
 * Runs the selection window for the time-to-degree report of a program, a course or an advisor.
 * Three radio buttons pick the mode, and one text field with a search button serves them all,
 * while the codes behind the text are kept in m_orgao, m_curso and m_orientador. A search sets
 * text and codes together; a mode change clears the text and resets codes, partly through the
 * field's own change signal. consiste() looks at the text alone, and Solicita() copies mode, codes
 * and filters into an OpcoesTempoMedio for the report.
 */
#include "relatorios/docentes/formreltempomedioorientador.h"

#include "components/localiza/pesquisa.h"
#include "frame/clausuladireitos.h"
#include "platform/ui/calendarbutton.h"
#include "platform/ui/messages.h"
#include "relatorios/docentes/formorientacoes.h"
#include "relatorios/docentes/qrtempomedioorientador.h"
#include "ui_formreltempomedioorientador.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace reldocentes {

namespace {

using localiza::Campo;
using Modo = OpcoesTempoMedio::Modo;

} // namespace

TFormRelTempoMedioOrientador::TFormRelTempoMedioOrientador(const frame::Contexto& contexto,
                                                           QWidget* parent)
    : TFormSelecaoRelatorio(contexto, QStringLiteral("pg0183"), true, parent),
      ui(std::make_unique<Ui::TFormRelTempoMedioOrientador>())
{
    // The widgets behind ui exist only after this call, so it has to precede each use of them
    // below.
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // clicked also fires when the user clicks the button that is already checked, so that too
    // empties the field.
    for (QRadioButton* r : {ui->RadioButton1, ui->RadioButton2, ui->RadioButton3})
        connect(r, &QRadioButton::clicked, this, ui::reporting([this] { MudaModo(); }));
    // textChanged fires for setText() and clear() as well as for typing, which is how MudaModo()
    // reaches ComboEdit2Change().
    connect(ui->ComboEdit2, &QLineEdit::textChanged, this, [this] { ComboEdit2Change(); });
    connect(ui->ComboEdit2Botao, &QAbstractButton::clicked, this,
            ui::reporting([this] { ComboEdit2ButtonClick(); }));
    // The lambdas copy the pair with "de = de, ate = ate" because C++17 does not let a lambda
    // capture structured bindings directly.
    for (const auto& [de, ate] :
         {std::pair{ui->DateEdit1, ui->DateEdit2}, std::pair{ui->DateEdit3, ui->DateEdit4}}) {
        // Typed dates are checked when the user leaves the end box or presses Enter in it; leaving
        // the start box triggers no check.
        connect(ate, &QLineEdit::editingFinished, this, ui::reporting([this, de = de, ate = ate] {
                    TFormOrientacoes::ConfereAte(de, ate);
                }));
        // Picking a day in either box checks the pair at once. The explicit ConfereAte() call is
        // needed because setText() does not emit editingFinished. With no date in the box, the
        // calendar receives a null QDate.
        for (QLineEdit* caixa : {de, ate})
            ui::addCalendarButton(
                caixa, [caixa] { return DataDaCaixa(caixa).value_or(QDate()); },
                [this, de = de, ate = ate, caixa](QDate dia) {
                    caixa->setText(dia.toString(QStringLiteral("dd/MM/yyyy")));
                    ui::reportErrors([&] { TFormOrientacoes::ConfereAte(de, ate); });
                });
    }
    // A restricted user with one program has it chosen.
    const db::RowSet unica = UnidadeUnica(
        QStringLiteral("select distinct UPPER(O.NomeOrgao) as NomeOrgao, O.CodOrgao from "
                       "ADMINI.ORGAO O, PROGRAMAPG PPG where PPG.CodOrgao = O.CodOrgao and %1")
            .arg(frame::existeDireitoNoOrgao(QStringLiteral("PPG.CodOrgao"),
                                             QStringLiteral(":Aplicacao"))));
    // Name and code are a program's, so they fit the mode of RadioButton1. The text is not empty,
    // so ComboEdit2Change() returns early and does not disturb the code.
    if (!unica.isEmpty()) {
        ui->ComboEdit2->setText(unica.text(0, QStringLiteral("NomeOrgao")));
        m_orgao = unica.integer(0, QStringLiteral("CodOrgao"));
    }
    LigaBotoes(ui->Imprime, ui->Visualiza);
}

// Defined here and not in the header because unique_ptr needs the complete Ui class to delete it,
// and the header only declares that class.
TFormRelTempoMedioOrientador::~TFormRelTempoMedioOrientador() = default;

// Runs after the new radio button is already checked, so the change handler that clear() sets off
// sees the new mode. Going from a chosen program to Orientador, that handler does nothing and the
// last branch zeroes m_orgao and m_curso. Going to Programa, the handler is what zeroes m_orgao.
void TFormRelTempoMedioOrientador::MudaModo()
{
    // clear() emits textChanged only if there was text, so the resets below cannot rely on the
    // handler having run.
    ui->ComboEdit2->clear();
    if (ui->RadioButton1->isChecked())
        ui->Label9->setText(QStringLiteral("Programa:"));
    else if (ui->RadioButton2->isChecked()) {
        ui->Label9->setText(QStringLiteral("Curso:"));
        m_orgao = 0;
    } else {
        ui->Label9->setText(QStringLiteral("Orientador:"));
        m_orgao = 0;
        m_curso = 0;
    }
}

// Keeps an emptied field from leaving a code behind in program and course mode. Course mode drops
// the three codes together, since choosing a course also sets its program. In advisor mode the
// codes stay as they are.
void TFormRelTempoMedioOrientador::ComboEdit2Change()
{
    if (!ui->ComboEdit2->text().isEmpty())
        return;
    if (ui->RadioButton1->isChecked())
        m_orgao = 0;
    else if (ui->RadioButton2->isChecked())
        m_curso = m_orgao = m_orientador = 0;
}

void TFormRelTempoMedioOrientador::ComboEdit2ButtonClick()
{
    // Each branch must set both variables, the dialog and the callback that fits its columns,
    // because the shared lines at the end use them without a check.
    std::unique_ptr<localiza::TLocalizaBDDialog> d;
    std::function<void(db::DataSet&)> escolhe;
    if (ui->RadioButton1->isChecked()) {
        // "where 1 = 1" gives the rights condition a clause to attach to, whether or not it adds
        // anything. TabelaDireitos() and CondicaoDireitos() belong together as the from and where
        // parts of the same restriction.
        d = localiza::CriaPesquisa(
            Conexao(), this, "LocalizaPrograma", "Selecione o Programa",
            {QStringLiteral("select distinct O.NomeOrgao, O.CodOrgao, O.SiglaOrgao"),
             QStringLiteral("from ADMINI.ORGAO O join PROGRAMAPG PPG on PPG.CodOrgao = "
                            "O.CodOrgao") +
                 TabelaDireitos(),
             QStringLiteral("where 1 = 1") + CondicaoDireitos(QStringLiteral("O.CodOrgao")),
             QStringLiteral("order by NomeOrgao")},
            {Campo("SiglaOrgao", "Sigla")
                 .tipo("VARCHAR(20)")
                 .largura(80)
                 .sql("O.SiglaOrgao")
                 .visivel(),
             Campo("NomeOrgao", "Programa")
                 .tipo("VARCHAR(72)")
                 .largura(400)
                 .sql("O.NomeOrgao")
                 .visivel()
                 .consulta(),
             Campo("CodOrgao").tipo("INTEGER")},
            !EscopoTotal());
        escolhe = [this](db::DataSet& q) {
            m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
            ui->ComboEdit2->setText(q.field(QStringLiteral("NomeOrgao")).asString());
        };
    } else if (ui->RadioButton2->isChecked()) {
        // Only levels with AmbitoNivelCursoPG 'S' are offered. CodOrgao is selected along with the
        // course so that the callback can set the program too.
        d = localiza::CriaPesquisa(
            Conexao(), this, "LocalizaCurso", "Selecione o Curso",
            {QStringLiteral(
                 "select distinct CU.NomeCurso, C.CodCurso, UPPER(NCPG.NomeNivelCursoPG) "
                 "as NomeNivelCursoPG, O.CodOrgao"),
             QStringLiteral("from CURSOQORVA CU join CURSOPG C on C.CodCurso = CU.CodCurso join "
                            "NIVELCURSOPG NCPG on NCPG.CodNivelCursoPG = C.CodNivelCursoPG join "
                            "ADMINI.ORGAO O on O.CodOrgao = C.CodOrgao join PROGRAMAPG PPG on "
                            "PPG.CodOrgao = O.CodOrgao") +
                 TabelaDireitos(),
             QStringLiteral("where NCPG.AmbitoNivelCursoPG = 'S'") +
                 CondicaoDireitos(QStringLiteral("O.CodOrgao")),
             QStringLiteral("order by NomeCurso")},
            {Campo("NomeCurso", "Curso")
                 .tipo("VARCHAR(72)")
                 .largura(350)
                 .sql("CU.NomeCurso")
                 .visivel()
                 .consulta(),
             Campo("NomeNivelCursoPG", "Nível").tipo("VARCHAR(72)").largura(200).visivel(),
             Campo("CodCurso").tipo("INTEGER"), Campo("CodOrgao").tipo("INTEGER")},
            !EscopoTotal());
        // The text joins course and upper-cased level: "Física" with level "Mestrado" gives
        // "Física  -  MESTRADO". It also reaches the report as o.texto, so a change of format
        // shows there as well.
        escolhe = [this](db::DataSet& q) {
            m_curso = q.field(QStringLiteral("CodCurso")).asInteger();
            m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
            ui->ComboEdit2->setText(q.field(QStringLiteral("NomeCurso")).asString() +
                                    QStringLiteral("  -  ") +
                                    q.field(QStringLiteral("NomeNivelCursoPG")).asString());
        };
    } else {
        // distinct works on the whole row, course included, so a person with requests for two
        // courses appears twice. The row picked decides which program goes with the advisor.
        d = localiza::CriaPesquisa(
            Conexao(), this, "LocalizaDocente", "Selecione o Orientador",
            {QStringLiteral("select distinct SC.CodPessoa, P.NomePessoa, SC.CodOrgao, SC.CodCurso, "
                            "O.NomeOrgao"),
             QStringLiteral("from SOLICITACAOCREDENCIAMENTO SC join ADMINI.v_PESSOA P on "
                            "P.CodPessoa = SC.CodPessoa join ADMINI.ORGAO O on O.CodOrgao = "
                            "SC.CodOrgao") +
                 TabelaDireitos(),
             QStringLiteral("where 1 = 1") + CondicaoDireitos(QStringLiteral("SC.CodOrgao")),
             QStringLiteral("order by NomePessoa")},
            {Campo("NomePessoa", "Nome")
                 .tipo("VARCHAR(72)")
                 .largura(300)
                 .sql("P.NomePessoa")
                 .visivel()
                 .consulta(),
             Campo("CodPessoa", "Cartão Qorva")
                 .tipo("INTEGER")
                 .largura(90)
                 .sql("SC.CodPessoa")
                 .visivel(),
             Campo("NomeOrgao", "Programa").tipo("VARCHAR(72)").largura(250).visivel(),
             Campo("CodOrgao").tipo("INTEGER"), Campo("CodCurso").tipo("INTEGER")},
            false);
        // m_curso is not set here, although the query returns CodCurso; MudaModo() zeroed it on
        // entering this mode.
        escolhe = [this](db::DataSet& q) {
            m_orientador = q.field(QStringLiteral("CodPessoa")).asInteger();
            m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
            ui->ComboEdit2->setText(q.field(QStringLiteral("NomePessoa")).asString());
        };
    }
    // The values for the rights parameters must be in place before Escolhe() runs the search.
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    d->Escolhe(escolhe);
}

bool TFormRelTempoMedioOrientador::consiste()
{
    if (!ui->ComboEdit2->text().isEmpty())
        return true;
    AvisaSemDados(ui->RadioButton1->isChecked() ? QStringLiteral("Deve Selecionar um Programa!")
                  : ui->RadioButton2->isChecked()
                      ? QStringLiteral("Deve Selecionar um Curso!")
                      : QStringLiteral("Deve Selecionar um Orientador!"));
    return false;
}

void TFormRelTempoMedioOrientador::Solicita(bool imprime)
{
    OpcoesTempoMedio o;
    // The mode travels with the three codes because a code from another mode may still hold an
    // earlier value.
    o.modo = ui->RadioButton1->isChecked()   ? Modo::Programa
             : ui->RadioButton2->isChecked() ? Modo::Curso
                                             : Modo::Orientador;
    o.orgao = m_orgao;
    o.curso = m_curso;
    o.orientador = m_orientador;
    // Each range is a pair of start and end, read from its own two boxes.
    o.ingresso = {DataDaCaixa(ui->DateEdit1), DataDaCaixa(ui->DateEdit2)};
    o.defesa = {DataDaCaixa(ui->DateEdit3), DataDaCaixa(ui->DateEdit4)};
    o.alunos = ui->RbAtivos->isChecked()      ? OpcoesTempoMedio::Alunos::Ativos
               : ui->RbNaoAtivos->isChecked() ? OpcoesTempoMedio::Alunos::NaoAtivos
                                              : OpcoesTempoMedio::Alunos::Todos;
    o.tempo = ui->RbRestante->isChecked()   ? OpcoesTempoMedio::Tempo::Restante
              : ui->RbExcedido->isChecked() ? OpcoesTempoMedio::Tempo::Excedido
                                            : OpcoesTempoMedio::Tempo::Todos;
    o.texto = ui->ComboEdit2->text();
    o.escopoTotal = EscopoTotal();
    o.aplicacao = Aplicacao();
    auto rel = std::make_unique<TQRTempoMedioOrientador>(Conexao());
    // The logo follows m_orgao, which the course and advisor searches set as well, so it works in
    // the three modes. -1 asks for no program's logo.
    rel->CarregaLogotipoOrgao(ui->RbLogoSim->isChecked() ? int(m_orgao) : -1);
    // Inicializa() has to finish before the move, since rel no longer owns the report afterwards.
    const bool temDados = rel->Inicializa(o);
    ExecutaComDados(std::move(rel), temDados, imprime,
                    QString::fromUtf8("Não há dados para esta consulta!"));
}

} // namespace reldocentes
