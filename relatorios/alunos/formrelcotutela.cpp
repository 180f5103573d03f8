/*
 * Collects a scope, a student situation and two date ranges for the co-tutelle report, then builds
 * the report and hands it on to be shown or printed. The scope radios, the pick edit and its
 * search button are given to the base class; ListaDoEscopo supplies the search list and Escolheu
 * receives the pick. Escolheu writes to one static object and Solicita reads it back, so a pick
 * outlives the window that made it.
 */
#include "relatorios/alunos/formrelcotutela.h"

#include "relatorios/alunos/qrcotutela.h"
#include "ui_formrelcotutela.h"

#include <QRadioButton>

namespace relalunos {

namespace {

// The last pick of any co-tutelle window, for the program's run.
EscolhaEscopo& escolhaComum()
{
    static EscolhaEscopo e;
    return e;
}

} // namespace

TFormRelCotutela::TFormRelCotutela(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoEscopo(contexto, QStringLiteral("pg0247"), false, parent),
      ui(std::make_unique<Ui::TFormRelCotutela>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormRelCotutela"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Dates only for students who left.
    auto datas = [this](bool naoAtivos) {
        // Clearing matters as much as disabling: Solicita reads the four boxes whatever the
        // situation, so a date left in a disabled box would still reach the report.
        for (QLineEdit* d : {ui->Date1, ui->Date2, ui->Date3, ui->Date4}) {
            if (!naoAtivos)
                d->clear();
            d->setEnabled(naoAtivos);
        }
    };
    for (QRadioButton* r : {ui->RadioButton4, ui->RadioButton5, ui->RadioButton6})
        connect(r, &QRadioButton::clicked, this,
                [this, datas] { datas(ui->RadioButton5->isChecked()); });
    // The window opens with the boxes empty and disabled; a click on RadioButton5 enables them.
    datas(false);
    LigaBotoes(ui->BitBtn1, ui->BVisualizar);
    LigaEscopo(ui->RBTodos, ui->RBPrograma, nullptr, ui->RBAluno, ui->ComboEdit1,
               ui->ComboEdit1Botao);
    ui->Label1->setText(QStringLiteral("Curso:"));
}

TFormRelCotutela::~TFormRelCotutela() = default;

TFormSelecaoEscopo::Lista TFormRelCotutela::ListaDoEscopo(EscopoAluno e) const
{
    // The constructor wires no course button, so what is not the program falls to the student
    // list.
    if (e == EscopoAluno::Programa)
        return ListaDeProgramas("LocalizaBDPrograma", "Selecione Programa");
    return ListaDeAlunos("LocalizaBDAluno", " Selecione Aluno", false);
}

void TFormRelCotutela::EscopoMudou()
{
    ui->Label1->setText(PorEscopo("Programa:", "Curso:", "Aluno:"));
}

void TFormRelCotutela::Escolheu(const EscolhaEscopo& escolha)
{
    escolhaComum() = escolha;
}

bool TFormRelCotutela::consiste()
{
    if (!FaltaEscolha())
        return true;
    AvisaSemDados(PorEscopo("Selecione um Programa!", "", "Selecione um Aluno!"));
    return false;
}

void TFormRelCotutela::Solicita(bool imprime)
{
    OpcoesCoTutela o;
    o.escopo = escopo();
    o.escolha = escolhaComum();
    o.situacao = ui->RadioButton4->isChecked()   ? OpcoesCoTutela::Situacao::Ativos
                 : ui->RadioButton5->isChecked() ? OpcoesCoTutela::Situacao::NaoAtivos
                                                 : OpcoesCoTutela::Situacao::Todos;
    o.ingressoDe = DataDaCaixa(ui->Date1);
    o.ingressoAte = DataDaCaixa(ui->Date2);
    o.saidaDe = DataDaCaixa(ui->Date3);
    o.saidaAte = DataDaCaixa(ui->Date4);
    o.escopoTotal = EscopoTotal();
    o.aplicacao = Aplicacao();
    auto relatorio = std::make_unique<TQRCoTutela>(Conexao());
    relatorio->CarregaLogotipoOrgao(int(o.escolha.orgao));
    // The result is kept in a variable first because the next call takes over ownership of the
    // report.
    const bool temDados = relatorio->InicializaRelatorio(o);
    ExecutaComDados(std::move(relatorio), temDados, imprime,
                    QStringLiteral("Pesquisa não retornou resultado!"));
}

} // namespace relalunos
