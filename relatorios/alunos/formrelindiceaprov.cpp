/*
 * Gathers the filters, sort order and extras of the performance index report and runs it for all
 * units, a program, a course or a student. The base class drives the scope controls and holds the
 * pick in m_escolha, while ListaDoEscopo tells it what to search for each scope. Solicita copies
 * the controls into one options object, loads the logo, runs the query and passes the report on.
 * Unlike a shared pick, m_escolha belongs to this window alone.
 */
#include "relatorios/alunos/formrelindiceaprov.h"

#include "components/localiza/pesquisa.h"
#include "platform/ui/messages.h"
#include "ui_formrelindiceaprov.h"

#include <QCheckBox>
#include <QRadioButton>

namespace relalunos {

namespace {

using localiza::Campo;

} // namespace

TFormRelIndiceAprov::TFormRelIndiceAprov(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoEscopo(contexto, QStringLiteral("pg0239"), false, parent),
      ui(std::make_unique<Ui::TFormRelIndiceAprov>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormRelIndiceAprov"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The two orders exclude each other: a box does not check while the
    // other is checked.
    for (auto [caixa, outra] :
         {std::pair{ui->CheckBox4, ui->CheckBox5}, std::pair{ui->CheckBox5, ui->CheckBox4}})
        connect(caixa, &QCheckBox::clicked, this, [this, caixa, outra](bool marcada) {
            // When clicked arrives the box has already changed, so a refused check is undone here.
            // With CheckBox4 checked, a click on CheckBox5 checks it and this line unchecks it
            // again; the user must uncheck CheckBox4 first. setChecked does not emit clicked, so
            // the handler does not call itself.
            if (marcada && outra->isChecked())
                caixa->setChecked(false);
            // Read after the possible undo above, so the note shows only when CheckBox5 really
            // stays checked.
            ui->LabelNota->setVisible(ui->CheckBox5->isChecked());
        });
    ui->LabelNota->setVisible(false);
    for (QRadioButton* r : {ui->RadioButton4, ui->RadioButton5, ui->RadioButton6})
        connect(r, &QRadioButton::clicked, this, [this] {
            // Dates typed for one situation do not carry over to the next. A click on the radio
            // that is already checked also empties them, as clicked is emitted then too.
            for (QLineEdit* d : {ui->Date1, ui->Date2, ui->Date3, ui->Date4})
                d->clear();
        });
    LigaBotoes(ui->BitBtn1, ui->BVisualizar);
    LigaEscopo(ui->RBTodos, ui->RBPrograma, ui->RBCurso, ui->RBAluno, ui->ComboEdit1,
               ui->ComboEdit1Botao);
}

TFormRelIndiceAprov::~TFormRelIndiceAprov() = default;

TFormSelecaoEscopo::Lista TFormRelIndiceAprov::ListaDoEscopo(EscopoAluno e) const
{
    // A restricted user's lists are short: shown as they open.
    switch (e) {
    case EscopoAluno::Programa:
        return ListaDeProgramas("LocalizaPrograma", "Selecione o Programa");
    case EscopoAluno::Curso:
        // The level is part of the distinct row, so a course offered at two levels appears twice,
        // once for each. The join on NIVELCURSOPG also drops courses whose level has an
        // AmbitoNivelCursoPG other than 'S'.
        return {
            "LocalizaCurso",
            localiza::DefinicaoPesquisa(
                "Selecione o Curso",
                {QStringLiteral("select distinct C.CodCurso, C.NomeCurso, NCPG.NomeNivelCursoPG, "
                                "NCPG.CodNivelCursoPG, CUPG.CodOrgao"),
                 QStringLiteral("from CURSOQORVA C join CURSOPG CUPG on CUPG.CodCurso = C.CodCurso "
                                "join NIVELCURSOPG NCPG on NCPG.CodNivelCursoPG = "
                                "CUPG.CodNivelCursoPG and NCPG.AmbitoNivelCursoPG = 'S'"),
                 QStringLiteral("order by NomeCurso, NomeNivelCursoPG")},
                {Campo("NomeCurso", "Curso")
                     .tipo("VARCHAR(72)")
                     .largura(300)
                     .sql("C.NomeCurso")
                     .visivel()
                     .consulta(),
                 Campo("NomeNivelCursoPG", "Nível")
                     .tipo("VARCHAR(72)")
                     .largura(150)
                     .sql("NCPG.NomeNivelCursoPG")
                     .visivel(),
                 Campo("CodCurso").tipo("INTEGER"), Campo("CodOrgao").tipo("INTEGER")},
                !EscopoTotal()),
            QStringLiteral("CUPG.CodOrgao")};
    case EscopoAluno::Aluno:
        return ListaDeAlunos("LocalizaAluno", "Selecione o Aluno", true);
    case EscopoAluno::Todos:
        break;
    }
    // With all units there is nothing to pick, so the list is empty.
    return {};
}

void TFormRelIndiceAprov::EscopoMudou()
{
    ui->LabelEscopo->setText(PorEscopo("Programa:", "Curso:", "Aluno:"));
}

bool TFormRelIndiceAprov::consiste()
{
    if (!FaltaEscolha())
        return true;
    AvisaSemDados(
        PorEscopo("Selecione um Programa!", "Selecione um Curso!", "Selecione um Aluno!"));
    return false;
}

void TFormRelIndiceAprov::Solicita(bool imprime)
{
    OpcoesIndiceAprov o;
    o.escopo = escopo();
    o.escolha = m_escolha;
    o.media = ui->RadioButton1->isChecked()   ? OpcoesIndiceAprov::Media::Maior
              : ui->RadioButton2->isChecked() ? OpcoesIndiceAprov::Media::Menor
                                              : OpcoesIndiceAprov::Media::Todos;
    o.situacao = ui->RadioButton4->isChecked()   ? OpcoesIndiceAprov::Situacao::Ativos
                 : ui->RadioButton5->isChecked() ? OpcoesIndiceAprov::Situacao::NaoAtivos
                                                 : OpcoesIndiceAprov::Situacao::Todos;
    o.ingressoDe = DataDaCaixa(ui->Date1);
    o.ingressoAte = DataDaCaixa(ui->Date2);
    o.saidaDe = DataDaCaixa(ui->Date3);
    o.saidaAte = DataDaCaixa(ui->Date4);
    // At most one of these two is true after user clicks, thanks to the handlers in the
    // constructor; both may be false.
    o.ordenaNome = ui->CheckBox4->isChecked();
    o.ordenaIndice = ui->CheckBox5->isChecked();
    o.listaAtividades = ui->CheckBox1->isChecked();
    o.areaConcentracao = ui->CheckBox3->isChecked();
    o.escopoTotal = EscopoTotal();
    o.aplicacao = Aplicacao();
    auto relatorio = std::make_unique<TQRRelIndiceAprov>(Conexao());
    // The unit's logo is asked for only with CheckBox2 checked; otherwise -1 goes in place of a
    // unit code.
    relatorio->CarregaLogotipoOrgao(ui->CheckBox2->isChecked() ? int(m_escolha.orgao) : -1);
    const bool temDados = relatorio->InicializaRelatorio(o);
    ExecutaComDados(std::move(relatorio), temDados, imprime,
                    QStringLiteral("Pesquisa não retornou resultado!"));
}

} // namespace relalunos
