/*
 * Lets the user choose one program or all, the sections to show and their date limits, and turns
 * this into an OpcoesPrograma for TRelPrograma. The area and line dates travel through m_datas:
 * each edit writes its slot when editing ends, and consiste() and Solicita() read the slots, not
 * the edits. The project dates are read straight from their edits at the request. The program
 * search keeps the code in m_orgao and shows the name in EditPrograma, whose text consiste()
 * tests.
 */
#include "relatorios/geral/formselecionarelprograma.h"

#include "components/localiza/pesquisa.h"
#include "frame/formprincipal.h"
#include "platform/ui/messages.h"
#include "relatorios/geral/pesquisaprogramas.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace relgeral {

namespace {

const QString kAplicacaoRelPrograma = QStringLiteral("pg0115");

// The caller owns nothing: the parent given here deletes the widget. The object name is read as
// Latin-1, while the visible text comes as a QString and so keeps its accents.
template <class T> T* cria(QWidget* pai, const char* nome, const QString& texto = {})
{
    auto* w = new T(pai);
    w->setObjectName(QLatin1String(nome));
    // A line edit starts empty even if a text is passed, since this branch is dropped for that
    // type.
    if constexpr (!std::is_same_v<T, QLineEdit>)
        w->setText(texto);
    return w;
}

} // namespace

TFormSelecionaRelPrograma::TFormSelecionaRelPrograma(const frame::Contexto& contexto,
                                                     QWidget* parent)
    : TFormSelecaoRelatorio(contexto, kAplicacaoRelPrograma, true, parent)
{
    setObjectName(QStringLiteral("FormSelecionaRelPrograma"));
    setWindowTitle(QStringLiteral("Seleção de Programa"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QGridLayout;
    RadioButton1 = cria<QRadioButton>(this, "RadioButton1", QStringLiteral("Programa"));
    RadioButton1->setChecked(true);
    RadioButton2 = cria<QRadioButton>(this, "RadioButton2", QStringLiteral("Todos"));
    EditPrograma = cria<QLineEdit>(this, "EditPrograma");
    auto* botao = cria<QToolButton>(this, "EditProgramaBotao", QStringLiteral("..."));
    topo->addWidget(RadioButton1, 0, 0);
    topo->addWidget(EditPrograma, 0, 1);
    topo->addWidget(botao, 0, 2);
    topo->addWidget(RadioButton2, 1, 0);
    layout->addLayout(topo);
    auto* visualizar = new QGroupBox(QStringLiteral("Visualizar:"), this);
    auto* grade = new QGridLayout(visualizar);
    // One row for each section, in screen order and not in number order: CheckBox7 lands on grid
    // row 5 and CheckBox6 on row 6. The double pointers let the loop store each new widget in its
    // member. A null inicio means a section without dates; only inicio is tested, so a row must
    // give both edits or neither.
    const struct
    {
        QCheckBox** caixa;
        const char* nome;
        const char* texto;
        QLineEdit** inicio;
        const char* nomeInicio;
        QLineEdit** fim;
        const char* nomeFim;
    } caixas[] = {
        {&CheckBox1, "CheckBox1", "Coordenador", nullptr, nullptr, nullptr, nullptr},
        {&CheckBox2, "CheckBox2", "Órgãos", nullptr, nullptr, nullptr, nullptr},
        {&CheckBox3, "CheckBox3", "Área de Conhecimento", nullptr, nullptr, nullptr, nullptr},
        {&CheckBox4, "CheckBox4", "Áreas de Concentração", &DT1, "DT1", &DT2, "DT2"},
        {&CheckBox5, "CheckBox5", "Linhas de Pesquisa", &DT3, "DT3", &DT4, "DT4"},
        {&CheckBox7, "CheckBox7", "Projeto de Pesquisa", &DateEdit1, "DateEdit1", &DateEdit2,
         "DateEdit2"},
        {&CheckBox6, "CheckBox6", "Endereço", nullptr, nullptr, nullptr, nullptr}};
    int linha = 0;
    for (const auto& c : caixas) {
        *c.caixa = cria<QCheckBox>(visualizar, c.nome, QString::fromUtf8(c.texto));
        (*c.caixa)->setChecked(true);
        grade->addWidget(*c.caixa, linha, 0);
        if (c.inicio) {
            *c.inicio = cria<QLineEdit>(visualizar, c.nomeInicio);
            *c.fim = cria<QLineEdit>(visualizar, c.nomeFim);
            // The placeholder only hints at the format; it does not restrict what can be typed.
            for (QLineEdit* e : {*c.inicio, *c.fim})
                e->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
            grade->addWidget(new QLabel(QStringLiteral("Início:"), visualizar), linha, 1);
            grade->addWidget(*c.inicio, linha, 2);
            grade->addWidget(new QLabel(QStringLiteral("Fim:"), visualizar), linha, 3);
            grade->addWidget(*c.fim, linha, 4);
        }
        ++linha;
    }
    layout->addWidget(visualizar);
    auto* botoes = new QHBoxLayout;
    auto* bVisualizar = cria<QPushButton>(this, "BVisualizar", QStringLiteral("Visualizar"));
    auto* bImprimir = cria<QPushButton>(this, "BImprimir", QStringLiteral("Imprimir"));
    auto* bFechar = cria<QPushButton>(this, "BFechar", QStringLiteral("Fechar"));
    botoes->addStretch();
    for (QPushButton* b : {bVisualizar, bImprimir, bFechar})
        botoes->addWidget(b);
    layout->addLayout(botoes);

    connect(RadioButton1, &QRadioButton::toggled, EditPrograma, &QLineEdit::setEnabled);
    // The boxes were checked before this connection, so nothing fires for that; the edits are
    // enabled from the start, which matches. Unchecking disables the edits but keeps their text
    // and their slots in m_datas for when the box is checked again.
    connect(CheckBox4, &QCheckBox::toggled, this, [this](bool on) {
        DT1->setEnabled(on);
        DT2->setEnabled(on);
    });
    connect(CheckBox5, &QCheckBox::toggled, this, [this](bool on) {
        DT3->setEnabled(on);
        DT4->setEnabled(on);
    });
    // The area and line dates are kept when their edit is left.
    QLineEdit* datas[] = {DT1, DT2, DT3, DT4};
    // The order of the array fixes the slots: 0 and 1 are the start and end for areas, 2 and 3 for
    // lines, so leaving DT3 writes m_datas[2]. The signal also comes on Return. The lambda copies
    // the edit's pointer because the local array is gone by the time it runs.
    for (int i = 0; i < 4; ++i)
        connect(datas[i], &QLineEdit::editingFinished, this,
                ui::reporting([this, i, e = datas[i]] { m_datas[i] = DataDaCaixa(e); }));
    connect(botao, &QToolButton::clicked, this,
            ui::reporting([this] { EditProgramaButtonClick(); }));
    LigaBotoes(bImprimir, bVisualizar, bFechar);
}

void TFormSelecionaRelPrograma::EditProgramaButtonClick()
{
    auto d = PesquisaProgramasMaiusculas(Conexao(), this, TabelaDireitos(),
                                         CondicaoDireitos(QStringLiteral("PPG.CodOrgao")),
                                         "Nome do Programa");
    // The parameters of the rights condition must be in place before Escolhe() runs the search.
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    // The name and the code are taken from the same row, so the text shown and the m_orgao sent to
    // the report agree after a pick.
    d->Escolhe([this](db::DataSet& q) {
        EditPrograma->setText(q.field(QStringLiteral("NomeOrgao")).asString());
        m_orgao = int(q.field(QStringLiteral("CodOrgao")).asInteger());
    });
}

bool TFormSelecionaRelPrograma::consiste()
{
    const auto avisa = [](const QString& texto) {
        ui::MessageService::instance().warning(texto, QStringLiteral("Sistema Trelmo"));
        return false;
    };
    if (RadioButton1->isChecked() && EditPrograma->text().trimmed().isEmpty())
        return avisa(QStringLiteral("É preciso selecionar um Programa!"));
    // Equal dates pass and a missing end leaves the range open; only a start later than the end is
    // refused, such as 02/01/2020 to 01/01/2020.
    const auto invertidas = [](const std::optional<QDate>& inicio,
                               const std::optional<QDate>& fim) {
        return inicio && fim && *inicio > *fim;
    };
    // The dates of an unchecked section are not tested, so an inverted pair left in disabled edits
    // does not block the request.
    if (CheckBox4->isChecked() && invertidas(m_datas[0], m_datas[1]))
        return avisa(QStringLiteral("Erro na Seleção de Data da Área de Concentração!"));
    if (CheckBox5->isChecked() && invertidas(m_datas[2], m_datas[3]))
        return avisa(QStringLiteral("Erro na Seleção de Data de Linha de Pesquisa!"));
    return true;
}

void TFormSelecionaRelPrograma::Solicita(bool imprime)
{
    OpcoesPrograma o;
    o.todos = RadioButton2->isChecked();
    o.escopoTotal = EscopoTotal();
    o.coordenador = CheckBox1->isChecked();
    o.orgaos = CheckBox2->isChecked();
    o.areaConhecimento = CheckBox3->isChecked();
    o.areasConcentracao = CheckBox4->isChecked();
    o.linhas = CheckBox5->isChecked();
    o.projetos = CheckBox7->isChecked();
    o.endereco = CheckBox6->isChecked();
    // The kept dates are copied only for a checked section, so dates left from an unchecked one do
    // not reach the report.
    if (o.areasConcentracao) {
        o.areaInicio = m_datas[0];
        o.areaFim = m_datas[1];
    }
    if (o.linhas) {
        o.linhaInicio = m_datas[2];
        o.linhaFim = m_datas[3];
    }
    o.projetoInicio = DataDaCaixa(DateEdit1);
    o.projetoFim = DataDaCaixa(DateEdit2);
    auto rel = std::make_unique<TRelPrograma>(Conexao());
    // The report is prepared while rel still owns it; the next call moves the ownership away.
    rel->PreparaRelPrograma(m_orgao, o);
    Executa(std::move(rel), imprime);
}

// Only links the menu action to the window type; the text must match the action's name exactly.
void RegistraPrograma(frame::TFormPrincipal& principal)
{
    principal.LigaAcao(QStringLiteral("ActionRelPrograma"),
                       principal.AbreJanela<TFormSelecionaRelPrograma>());
}

} // namespace relgeral
