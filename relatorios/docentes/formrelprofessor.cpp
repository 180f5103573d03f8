/*
 * Builds the selection window for the professors' report and turns its widgets into an
 * OpcoesRelProfessor for one of two report classes. The constructor creates the widgets in code
 * and hands the print and preview buttons to LigaBotoes. consiste() refuses unusable choices with
 * a message, while Solicita() takes a snapshot through opcoes(), then builds and runs the report.
 * The chosen program is kept in two places that the search callback sets together: the visible
 * name, which consiste() tests, and the code in m_programa, which the report receives.
 */
#include "relatorios/docentes/formrelprofessor.h"

#include "components/localiza/pesquisa.h"
#include "frame/clausuladireitos.h"
#include "platform/db/clock.h"
#include "platform/ui/messages.h"
#include "relatorios/docentes/controlesselecao.h"
#include "relatorios/docentes/qrprofessor.h"
#include "relatorios/docentes/texto.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace reldocentes {

namespace {

using localiza::Campo;

QLineEdit* caixaDataProfessor(QWidget* pai, const char* nome)
{
    return caixaDataSelecao(pai, nome, false);
}

} // namespace

TFormRelProfessor::TFormRelProfessor(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, QStringLiteral("pg0244"), false, parent)
{
    setObjectName(QStringLiteral("FormRelProfessor"));
    setWindowTitle(u8("Relatório de Professores"));
    // Qt deletes the window once it has closed, so nothing that outlives it may keep a pointer to
    // it or to its widgets.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    // Radio buttons that share a parent exclude one another in Qt, so having this box as parent
    // keeps the choice apart from the Completo/Totais pair further down.
    auto* situacao = comNome(new QGroupBox(QStringLiteral("Professores:"), this), "RadioGroup1");
    auto* ls = new QHBoxLayout(situacao);
    m_ativos = comNome(new QRadioButton(QStringLiteral("Ativos"), situacao), "RadioGroup1Ativos");
    m_naoAtivos = comNome(new QRadioButton(u8("Não Ativos"), situacao), "RadioGroup1NaoAtivos");
    auto* todos = comNome(new QRadioButton(QStringLiteral("Todos"), situacao), "RadioGroup1Todos");
    for (QRadioButton* r : {m_ativos, m_naoAtivos, todos})
        ls->addWidget(r);
    m_ativos->setChecked(true);
    layout->addWidget(situacao);

    auto* selecao = new QGridLayout;
    m_porPrograma = comNome(new QCheckBox(QStringLiteral("Por Programa"), this), "CBProgramaA");
    // The click handlers flip the current enabled state instead of copying the tick, so both must
    // start in agreement. This box starts ticked with its field enabled; the two date choices
    // start unticked and need their fields disabled. setChecked() does not emit clicked, so it
    // cannot upset that.
    m_porPrograma->setChecked(true);
    m_porInicio = comNome(new QCheckBox(u8("Por Início"), this), "CBIngressoA");
    m_porFim = comNome(new QCheckBox(QStringLiteral("Por Fim"), this), "CBAfastamentoA");
    selecao->addWidget(m_porPrograma, 0, 0);
    selecao->addWidget(m_porInicio, 1, 0);
    selecao->addWidget(m_porFim, 2, 0);
    selecao->addWidget(new QLabel(QStringLiteral("Programa:"), this), 0, 1);
    m_programaEdit = comNome(new QLineEdit(this), "ComboProgramaA");
    m_programaEdit->setMinimumWidth(320);
    // Spans columns 2 to 4, the same width as a date box, its "e" label and the second date box,
    // which puts the search button in column 5.
    selecao->addWidget(m_programaEdit, 0, 2, 1, 3);
    m_botaoPrograma = comNome(new QToolButton(this), "ComboProgramaABotao");
    m_botaoPrograma->setText(QStringLiteral("..."));
    selecao->addWidget(m_botaoPrograma, 0, 5);
    // Fills one grid row and stores the new boxes in the caller's members through the pointer
    // references; column 0 already holds the row's check box.
    const auto par = [&](int linha, const char* rotulo, QLineEdit*& de, QLineEdit*& ate,
                         const char* nomeDe, const char* nomeAte) {
        selecao->addWidget(new QLabel(u8(rotulo), this), linha, 1);
        de = caixaDataProfessor(this, nomeDe);
        ate = caixaDataProfessor(this, nomeAte);
        selecao->addWidget(de, linha, 2);
        selecao->addWidget(new QLabel(QStringLiteral("e"), this), linha, 3);
        selecao->addWidget(ate, linha, 4);
    };
    par(1, "Início entre:", m_inicio1, m_inicio2, "DateEdit1", "DateEdit2");
    par(2, "Fim entre:", m_fim1, m_fim2, "DateEdit9", "DateEdit10");
    layout->addLayout(selecao);

    auto* linha = new QHBoxLayout;
    auto* opcoes = comNome(new QGroupBox(QStringLiteral("Opções:"), this), "GroupBoxOpcoes");
    auto* lo = new QHBoxLayout(opcoes);
    m_vinculo = comNome(new QCheckBox(u8("Vínculo"), opcoes), "CheckBox1");
    m_escopo = comNome(new QCheckBox(QStringLiteral("Escopo"), opcoes), "CheckBox2");
    m_grandeArea = comNome(new QCheckBox(u8("Grande Área"), opcoes), "CheckBox3");
    for (QCheckBox* c : {m_vinculo, m_escopo, m_grandeArea})
        lo->addWidget(c);
    linha->addWidget(opcoes);
    auto* relatorio = comNome(new QGroupBox(u8("Relatório:"), this), "RadioGroup2");
    auto* lr = new QHBoxLayout(relatorio);
    auto* completo =
        comNome(new QRadioButton(QStringLiteral("Completo"), relatorio), "RadioGroup2Completo");
    m_totais = comNome(new QRadioButton(QStringLiteral("Totais"), relatorio), "RadioGroup2Totais");
    completo->setChecked(true);
    lr->addWidget(completo);
    lr->addWidget(m_totais);
    linha->addWidget(relatorio);
    layout->addLayout(linha);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* visualizar = comNome(new QPushButton(QStringLiteral("Visualizar"), this), "BVisualizar");
    auto* imprimir = comNome(new QPushButton(QStringLiteral("Imprimir"), this), "BImprimir");
    botoes->addWidget(visualizar);
    botoes->addWidget(imprimir);
    layout->addLayout(botoes);

    // Each click toggles the program field and the date pairs.
    connect(m_porPrograma, &QCheckBox::clicked, this, [this] {
        // Disabling leaves the name and m_programa untouched, so ticking the box again brings back
        // the program picked before.
        const bool ligado = !m_programaEdit->isEnabled();
        m_programaEdit->setEnabled(ligado);
        m_botaoPrograma->setEnabled(ligado);
    });
    connect(m_porInicio, &QCheckBox::clicked, this, [this] { alternaDatas(m_inicio1, m_inicio2); });
    connect(m_porFim, &QCheckBox::clicked, this, [this] { alternaDatas(m_fim1, m_fim2); });
    connect(m_botaoPrograma, &QAbstractButton::clicked, this,
            ui::reporting([this] { ComboProgramaAButtonClick(); }));
    // The print button is the first argument, although the preview button comes first on screen.
    LigaBotoes(imprimir, visualizar);
}

void TFormRelProfessor::alternaDatas(QLineEdit* de, QLineEdit* ate)
{
    // The first box decides for both, so the pair cannot drift apart. Switching on fills both with
    // today's date from db::Clock; switching off blanks them, which discards dates typed earlier.
    // In the Qt format "MM" is the month, whereas "mm" would be minutes.
    const bool ligado = !de->isEnabled();
    const QString hoje =
        ligado ? db::Clock::instance().today().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    for (QLineEdit* e : {de, ate}) {
        e->setEnabled(ligado);
        e->setText(hoje);
    }
}

// The programs of the credentialing listings' rights.
void TFormRelProfessor::ComboProgramaAButtonClick()
{
    // The names are cut with SUBSTR from position 30 to the end, so a 50-character name shows its
    // last 21 characters. A user without total scope gets an extra join on the rights of pg0094,
    // not of the pg0244 that this window passes to its base class.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaBDPrograma", "Selecione o Programa",
        {QStringLiteral("select distinct UPPER(SUBSTR(O.NomeOrgao, 30)) as NomeOrgao, "
                        "O.SiglaOrgao, O.CodOrgao, O.NomeConsulta"),
         QStringLiteral("from ADMINI.ORGAO O join PROGRAMAPG PPG on PPG.CodOrgao = O.CodOrgao") +
             (EscopoTotal()
                  ? QString()
                  : QLatin1Char(' ') +
                        frame::juncaoDireitoNoOrgao(QStringLiteral("PPG.CodOrgao"),
                                                    frame::aplicacaoSql(QStringLiteral("pg0094")))),
         QStringLiteral("order by NomeOrgao")},
        {Campo("NomeOrgao", "Programa")
             .tipo("VARCHAR(72)")
             .largura(400)
             .sql("UPPER(SUBSTR(O.NomeOrgao, 30))")
             .visivel()
             .consulta(),
         Campo("SiglaOrgao", "Sigla").tipo("VARCHAR(20)").largura(80).sql("O.SiglaOrgao").visivel(),
         Campo("CodOrgao").tipo("INTEGER")});
    // Code and name are stored together, because the name satisfies consiste() and the code is
    // what selects the program and its logo.
    d->Escolhe([this](db::DataSet& q) {
        m_programa = q.field(QStringLiteral("CodOrgao")).asInteger();
        m_programaEdit->setText(q.field(QStringLiteral("NomeOrgao")).asString());
    });
}

bool TFormRelProfessor::consiste()
{
    // For active professors a filled end date must lie in the future. The comparison uses midnight
    // at the start of the given day: at 14:30, today's date counts as past and is refused, while
    // tomorrow's passes. The dates that alternaDatas() fills in are today's, so they have to be
    // changed here. A box without a date is skipped.
    if (m_ativos->isChecked() && m_porFim->isChecked()) {
        const QDateTime agora = db::Clock::instance().now();
        for (const QLineEdit* e : {m_fim1, m_fim2}) {
            const std::optional<QDate> d = DataDaCaixa(e);
            if (d && agora > QDateTime(*d, QTime(0, 0))) {
                AvisaSemDados(QStringLiteral("Data de Fim deve ser maior que hoje para professores "
                                             "ativos!"));
                return false;
            }
        }
    }
    if (m_porPrograma->isChecked() && m_programaEdit->text().isEmpty()) {
        AvisaSemDados(QStringLiteral("Escolha um programa!"));
        return false;
    }
    return true;
}

OpcoesRelProfessor TFormRelProfessor::opcoes() const
{
    OpcoesRelProfessor o;
    o.situacao = m_ativos->isChecked()      ? OpcoesRelProfessor::Situacao::Ativos
                 : m_naoAtivos->isChecked() ? OpcoesRelProfessor::Situacao::NaoAtivos
                                            : OpcoesRelProfessor::Situacao::Todos;
    o.porPrograma = m_porPrograma->isChecked();
    // The code is copied even when the program filter is off; porPrograma, set beside it, tells
    // whether it applies.
    o.programa = m_programa;
    o.porInicio = m_porInicio->isChecked();
    o.porFim = m_porFim->isChecked();
    o.inicio1 = DataDaCaixa(m_inicio1);
    o.inicio2 = DataDaCaixa(m_inicio2);
    o.fim1 = DataDaCaixa(m_fim1);
    o.fim2 = DataDaCaixa(m_fim2);
    o.vinculo = m_vinculo->isChecked();
    o.escopo = m_escopo->isChecked();
    o.grandeArea = m_grandeArea->isChecked();
    o.escopoTotal = EscopoTotal();
    return o;
}

void TFormRelProfessor::Solicita(bool imprime)
{
    // The report takes its own copy of the choices: the window may close
    // under its preview.
    const OpcoesRelProfessor o = opcoes();
    // A program's logo is asked for only when the report is filtered by program; -1 stands for no
    // program. The code is narrowed to int, so it has to fit one.
    const int logo = o.porPrograma ? int(m_programa) : -1;
    const QString semDados = QString::fromUtf8("Pesquisa não retornou resultado!");
    if (m_totais->isChecked()) {
        auto rel = std::make_unique<TQRTotalProfessorGrandeArea>(Conexao(), o);
        rel->CarregaLogotipoOrgao(logo);
        // The result is stored before the next call because C++ does not fix the order in which
        // arguments are evaluated: inside that call, rel could already have been moved from.
        const bool temDados = rel->MontaRelatorio();
        ExecutaComDados(std::move(rel), temDados, imprime, semDados);
    } else {
        auto rel = std::make_unique<TQRCompletoProfessor>(Conexao(), o);
        rel->CarregaLogotipoOrgao(logo);
        const bool temDados = rel->MontaRelatorio();
        ExecutaComDados(std::move(rel), temDados, imprime, semDados);
    }
}

} // namespace reldocentes
