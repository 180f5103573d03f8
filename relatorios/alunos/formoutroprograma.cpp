/*
 * Picks the filters of two reports on students enrolled across programs: those of other programs
 * in this program's activities, and this program's own students in activities elsewhere. A shared
 * base form serves both, with m_emOutro choosing the direction of the SQL, the widget names and
 * the report class. Each concrete form creates its widgets and then calls Liga, which finds them
 * by name and ties each box to the member holding its code. Zero in such a member stands for no
 * choice, and picks that depend on the program are dropped when it changes.
 */
#include "relatorios/alunos/formoutroprograma.h"

#include "components/localiza/pesquisa.h"
#include "components/ordenacao/panelordenacao.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"
#include "relatorios/alunos/criteriosrelatorio.h"
#include "relatorios/alunos/formproficiencia.h"
#include "relatorios/alunos/qroutroprograma.h"
#include "ui_formrelalunoemoutroprograma.h"
#include "ui_formrelalunooutroprograma.h"

#include <QCheckBox>
#include <QComboBox>

namespace relalunos {

namespace {

using localiza::Campo;

// The class enrolments of the other program's students in the program's
// activities (A, CPG, AE, H), or the reverse.
QString Cruzamento(bool emOutro)
{
    // With emOutro true and program 12, the course must belong to 12 and the activity to a unit
    // other than 12; false swaps the two operators. The result has a row per enrolment, not per
    // student or program, so searches built on it must remove duplicates themselves.
    return QStringLiteral(
               "from ALUNOCURSOPG A join CURSOPG CPG on (CPG.CodCurso = A.CodCurso and "
               "CPG.CodOrgao %1 :CodOrgao) join HISTORICOMATRICULATURMAPG H on (H.CodPessoa = "
               "A.CodPessoa and H.NrSeqAlunoCursoPG = A.NrSeqAlunoCursoPG) join ATIVIDADEENSINO "
               "AE on (AE.CodAtividadeEnsino = H.CodAtividadeEnsino and AE.CodOrgao %2 "
               ":CodOrgao)")
        .arg(emOutro ? QStringLiteral("=") : QStringLiteral("<>"),
             emOutro ? QStringLiteral("<>") : QStringLiteral("="));
}

} // namespace

// Touches no widget, because the derived form has not run setupUi yet; the wiring waits for Liga.
TFormOutroPrograma::TFormOutroPrograma(const frame::Contexto& contexto, const QString& aplicacao,
                                       bool emOutro, QWidget* parent)
    : TFormProgramaRelatorio(contexto, aplicacao, parent), m_emOutro(emOutro)
{
}

// Gives the name stem of the other program's widgets: the destination when the program's own
// students go out, the origin when students come in.
const char* TFormOutroPrograma::Outro() const
{
    return m_emOutro ? "ProgramaDestino" : "ProgramaOrigem";
}

// Call once, after the derived form's setupUi; a second call would double the connections. The box
// and its Botao button are used without a check, so both forms must have them for each pick, while
// the Limpa button and the CB check box may be absent.
void TFormOutroPrograma::Liga()
{
    const QString outro = QLatin1String(Outro());
    // Ties a name stem to its code and its search: "Periodo" stands for EditPeriodo and
    // EditPeriodoBotao, m_periodo and EscolhePeriodo.
    const struct
    {
        QString nome;
        qlonglong* codigo;
        void (TFormOutroPrograma::*escolhe)();
    } picks[] = {{QStringLiteral("Programa"), &m_orgao, &TFormOutroPrograma::EscolhePrograma},
                 {QStringLiteral("Aluno"), &m_pessoa, &TFormOutroPrograma::EscolheAluno},
                 {QStringLiteral("Periodo"), &m_periodo, &TFormOutroPrograma::EscolhePeriodo},
                 {outro, &m_outro, &TFormOutroPrograma::EscolheOutro},
                 {QStringLiteral("Situacao"), &m_situacao, &TFormOutroPrograma::EscolheSituacao}};
    for (const auto& p : picks) {
        auto* caixa = findChild<QLineEdit*>(QStringLiteral("Edit") + p.nome);
        auto* botao =
            findChild<QAbstractButton*>(QStringLiteral("Edit") + p.nome + QStringLiteral("Botao"));
        // The method pointer is copied into the lambda, since the table is gone by the time of a
        // click.
        connect(botao, &QAbstractButton::clicked, this,
                ui::reporting([this, e = p.escolhe] { (this->*e)(); }));
        if (auto* limpa = findChild<QAbstractButton*>(QStringLiteral("Edit") + p.nome +
                                                      QStringLiteral("Limpa")))
            connect(limpa, &QAbstractButton::clicked, caixa, &QLineEdit::clear);
        qlonglong* codigo = p.codigo;
        // An emptied box zeroes its code, which is why the Limpa button only has to clear the
        // text. Other text leaves the code alone, as the search sets it.
        connect(caixa, &QLineEdit::textChanged, this, [codigo](const QString& texto) {
            if (texto.isEmpty())
                *codigo = 0;
        });
        // A box shows its pick; unchecked, it chooses nothing.
        if (auto* caixaMarca = findChild<QCheckBox*>(QStringLiteral("CB") + p.nome)) {
            // The handler below runs only on a change, so the initial hidden state is set here.
            caixa->setVisible(false);
            botao->setVisible(false);
            // Toggling either way starts again from no choice. The code is zeroed directly as
            // well, because clearing a box that is already empty emits no textChanged.
            connect(caixaMarca, &QCheckBox::toggled, this, [caixa, botao, codigo](bool marcada) {
                caixa->setVisible(marcada);
                botao->setVisible(marcada);
                caixa->clear();
                *codigo = 0;
            });
        }
    }
    // Without a program nothing below it holds.
    connect(Caixa("EditPrograma"), &QLineEdit::textChanged, this, [this](const QString& texto) {
        if (texto.isEmpty())
            LimpaEscolhas();
    });
    // The year filter is wired only where the form has a CBAno combo, and such a form must have
    // CheckBox1 too.
    if (auto* ano = findChild<QComboBox*>(QStringLiteral("CBAno"))) {
        auto* marca = findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
        // This blank entry at index 0 means no year: its text converts to 0, while "2020" gives
        // 2020. Toggling the check box returns to it.
        ano->addItem(QString());
        const db::RowSet anos =
            db::select(Conexao(), QStringLiteral("select distinct AnoPeriodo from PERIODOLETIVO "
                                                 "where AnoPeriodo is not null order by "
                                                 "AnoPeriodo desc"));
        for (const QVariantList& l : anos.rows())
            ano->addItem(l.at(0).toString());
        ano->setVisible(false);
        connect(marca, &QCheckBox::toggled, this, [this, ano](bool marcada) {
            ano->setVisible(marcada);
            ano->setCurrentIndex(0);
            m_ano = 0;
        });
        connect(ano, &QComboBox::currentTextChanged, this,
                [this](const QString& texto) { m_ano = texto.toLongLong(); });
    }
    auto* ordem = findChild<components::TPanelOrdenacao*>(QStringLiteral("PanelOrdenacao"));
    ordem->setListaClassificacao(kClassificacaoOutroPrograma);
    LigaBotoes(findChild<QAbstractButton*>(QStringLiteral("BitBtn2")),
               findChild<QAbstractButton*>(QStringLiteral("BitBtn1")));
    PreSelecionaPrograma("EditPrograma");
}

// Zeroes the codes itself, since boxes that were already empty send no signal. The year stays, as
// the list of years is not bound to a program.
void TFormOutroPrograma::LimpaEscolhas()
{
    for (const char* nome : {"EditAluno", "EditPeriodo", "EditSituacao"})
        Caixa(nome)->clear();
    Caixa(m_emOutro ? "EditProgramaDestino" : "EditProgramaOrigem")->clear();
    m_pessoa = m_periodo = m_outro = m_situacao = 0;
}

// Drops the dependent picks up front: replacing one program's name with another need not leave the
// box empty, so the handler in Liga cannot be relied on for that.
void TFormOutroPrograma::EscolhePrograma()
{
    LimpaEscolhas();
    TFormProgramaRelatorio::EscolhePrograma("EditPrograma", true);
}

// Searches only among students with a crossing enrolment, by joining the person to alias A of
// Cruzamento.
void TFormOutroPrograma::EscolheAluno()
{
    if (!TemPrograma("Deve selecionar um Programa antes."))
        return;
    EscolheAlunoEm({Cruzamento(m_emOutro) +
                    QStringLiteral(" join ADMINI.v_PESSOA P on (P.CodPessoa = A.CodPessoa)")},
                   "EditAluno", m_pessoa);
}

void TFormOutroPrograma::EscolhePeriodo()
{
    if (!TemPrograma("Deve selecionar um programa antes."))
        return;
    EscolhePeriodoEm("LocalizaPeriodoLetivo", "EditPeriodo", m_periodo);
}

void TFormOutroPrograma::EscolheOutro()
{
    if (!TemPrograma("Deve selecionar um Programa antes."))
        return;
    // The programs on the other side of the program's crossings.
    const QString unidade =
        m_emOutro ? QStringLiteral("AE.CodOrgao") : QStringLiteral("CPG.CodOrgao");
    // Without distinct, a program with 40 crossing enrolments would be listed 40 times. The join
    // to PROGRAMAPG keeps out units that are not programs.
    auto dialogo = localiza::CriaPesquisa(
        Conexao(), this, m_emOutro ? "LocalizaProgramaDestino" : "LocalizaProgramaOrigem",
        "Selecione o Programa",
        {QStringLiteral("select distinct O.CodOrgao, O.NomeOrgao, O.SiglaOrgao"),
         Cruzamento(m_emOutro) + QStringLiteral(" join ADMINI.ORGAO O on (O.CodOrgao = ") +
             unidade + QStringLiteral(") join PROGRAMAPG PPG on (PPG.CodOrgao = O.CodOrgao)"),
         QStringLiteral("order by NomeOrgao")},
        {Campo("SiglaOrgao", "Sigla").tipo("VARCHAR(8)").largura(80).sql("O.SiglaOrgao").visivel(),
         Campo("NomeOrgao", "Nome do Programa")
             .tipo("VARCHAR(72)")
             .largura(400)
             .sql("O.NomeOrgao")
             .visivel()
             .consulta(),
         Campo("CodOrgao").tipo("INTEGER")});
    // Fills both places of :CodOrgao in Cruzamento. The listed unit is on the side compared with
    // <>, so the chosen program itself does not appear.
    localiza::ParametrosPesquisa(*dialogo, {{QStringLiteral("CodOrgao"), m_orgao}});
    dialogo->Escolhe([this](db::DataSet& q) {
        m_outro = q.field(QStringLiteral("CodOrgao")).asInteger();
        Caixa(m_emOutro ? "EditProgramaDestino" : "EditProgramaOrigem")
            ->setText(q.field(QStringLiteral("NomeOrgao")).asString());
    });
}

void TFormOutroPrograma::EscolheSituacao()
{
    if (!TemPrograma("Deve selecionar um Programa antes."))
        return;
    EscolheSituacaoEm("EditSituacao", m_situacao);
}

// The program is the one pick required; the others may stay at zero.
bool TFormOutroPrograma::consiste()
{
    return TemPrograma("Precisa selecionar um programa.");
}

void TFormOutroPrograma::Solicita(bool imprime)
{
    OpcoesOutroPrograma o;
    o.orgao = m_orgao;
    o.pessoa = m_pessoa;
    o.periodo = m_periodo;
    o.ano = m_ano;
    o.outro = m_outro;
    o.situacao = m_situacao;
    o.programa = Caixa("EditPrograma")->text();
    o.ordem =
        findChild<components::TPanelOrdenacao*>(QStringLiteral("PanelOrdenacao"))->MontaOrderBy();
    // Both reports take the same options, so the direction matters here only for the class to
    // create.
    if (m_emOutro)
        Pede<TQRAlunoEmOutroPrograma>(o, int(m_orgao), imprime);
    else
        Pede<TQRAlunoOutroPrograma>(o, int(m_orgao), imprime);
}

// Passing false takes students from other programs into this program's activities, so the form
// needs the ProgramaOrigem widgets.
TFormRelAlunoOutroPrograma::TFormRelAlunoOutroPrograma(const frame::Contexto& contexto,
                                                       QWidget* parent)
    : TFormOutroPrograma(contexto, QStringLiteral("pg0186"), false, parent),
      ui(std::make_unique<Ui::TFormRelAlunoOutroPrograma>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormRelAlunoOutroPrograma"));
    Liga();
}

TFormRelAlunoOutroPrograma::~TFormRelAlunoOutroPrograma() = default;

// Passing true follows the program's own students into activities elsewhere, so the form needs the
// ProgramaDestino widgets.
TFormRelAlunoEmOutroPrograma::TFormRelAlunoEmOutroPrograma(const frame::Contexto& contexto,
                                                           QWidget* parent)
    : TFormOutroPrograma(contexto, QStringLiteral("pg0190"), true, parent),
      ui(std::make_unique<Ui::TFormRelAlunoEmOutroPrograma>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormRelAlunoEmOutroPrograma"));
    Liga();
}

TFormRelAlunoEmOutroPrograma::~TFormRelAlunoEmOutroPrograma() = default;

} // namespace relalunos
