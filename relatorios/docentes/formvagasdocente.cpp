/*
 * Builds one form for two reports on the classes teachers give in a year, by teacher or by órgão;
 * m_porOrgao decides the texts, the options, the search behind the unit button and the report
 * created. The choices live in m_ano and m_orgao, filled from search dialogs, with 0 meaning
 * nothing chosen, and the edits show them. consiste refuses a request without a year or a needed
 * unit, opcoes gathers the state into one structure, and Solicita passes it to the report. The two
 * small classes at the end only fix the flag and the object name.
 */
#include "relatorios/docentes/formvagasdocente.h"

#include "components/localiza/pesquisa.h"
#include "components/ordenacao/panelordenacao.h"
#include "frame/clausuladireitos.h"
#include "platform/ui/messages.h"
#include "relatorios/docentes/qrvagasdocente.h"
#include "relatorios/docentes/texto.h"

#include <QButtonGroup>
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

QToolButton* reticencias(QWidget* pai, const QString& nome)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(QStringLiteral("..."));
    return b;
}

// A "Sim"/"Não" group, "Sim" chosen; gives the "Não" button.
QRadioButton* simNao(QWidget* pai, QBoxLayout* layout, const char* nome, const char* titulo)
{
    auto* grupo = new QGroupBox(u8(titulo), pai);
    grupo->setObjectName(QLatin1String(nome));
    auto* l = new QHBoxLayout(grupo);
    auto* sim = new QRadioButton(QStringLiteral("Sim"), grupo);
    sim->setObjectName(QLatin1String(nome) + QStringLiteral("Sim"));
    auto* nao = new QRadioButton(u8("Não"), grupo);
    nao->setObjectName(QLatin1String(nome) + QStringLiteral("Nao"));
    sim->setChecked(true);
    l->addWidget(sim);
    l->addWidget(nao);
    layout->addWidget(grupo);
    // One button is enough for the caller: the two exclude each other and Sim starts chosen, so an
    // unchecked Não means yes.
    return nao;
}

// Shared by the program and the órgão searches. Its SQL names the alias O, so a query that uses
// this field must call the ORGAO table O.
Campo campoNome()
{
    return Campo("NomeOrgao", "Nome do Programa")
        .tipo("VARCHAR(72)")
        .largura(400)
        .sql("O.NomeOrgao")
        .visivel()
        .consulta();
}

} // namespace

TFormVagasDocente::TFormVagasDocente(const frame::Contexto& contexto, bool porOrgao,
                                     QWidget* parent)
    : TFormSelecaoRelatorio(
          contexto, porOrgao ? QStringLiteral("pg0208") : QStringLiteral("pg0207"), true, parent),
      m_porOrgao(porOrgao)
{
    // Closing the form deletes it, so it must live on the heap and no pointer to it may be used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(porOrgao ? u8("Relatório para Vagas Docente por Órgão")
                            : u8("Relatório para Vagas Docente por Programa"));
    auto* layout = new QVBoxLayout(this);

    auto* linhaAno = new QHBoxLayout;
    linhaAno->addWidget(new QLabel(QStringLiteral("Ano:"), this));
    m_editAno = new QLineEdit(this);
    m_editAno->setObjectName(QStringLiteral("EditAno"));
    m_editAno->setMaximumWidth(80);
    linhaAno->addWidget(m_editAno);
    QToolButton* botaoAno = reticencias(this, QStringLiteral("EditAnoBotao"));
    linhaAno->addWidget(botaoAno);
    linhaAno->addStretch();
    layout->addLayout(linhaAno);

    auto* escopo = new QGroupBox(this);
    escopo->setObjectName(QStringLiteral("GroupBox1"));
    auto* le = new QGridLayout(escopo);
    m_geral = new QRadioButton(QStringLiteral("Geral"), escopo);
    m_geral->setObjectName(QStringLiteral("RBGeral"));
    m_programa = new QRadioButton(porOrgao ? u8("Órgão") : QStringLiteral("Programa"), escopo);
    m_programa->setObjectName(QStringLiteral("RBPrograma"));
    // The single unit is the starting choice, so consiste asks for a code until the user turns to
    // Geral.
    m_programa->setChecked(true);
    m_editPrograma = new QLineEdit(escopo);
    m_editPrograma->setObjectName(QStringLiteral("EditPrograma"));
    m_editPrograma->setMinimumWidth(360);
    QToolButton* botaoPrograma = reticencias(escopo, QStringLiteral("EditProgramaBotao"));
    m_botaoPrograma = botaoPrograma;
    le->addWidget(m_geral, 0, 0);
    le->addWidget(m_programa, 1, 0);
    le->addWidget(m_editPrograma, 1, 1);
    le->addWidget(botaoPrograma, 1, 2);
    layout->addWidget(escopo);

    auto* opcoes = new QHBoxLayout;
    // The form by órgão has no such group, which is why opcoes tests this pointer before using it.
    if (!porOrgao)
        m_semAlunosNao = simNao(this, opcoes, "RadioGroup1", "Imprimir Turmas sem Alunos");
    m_canceladasNao = simNao(this, opcoes, "RadioGroup2", "Imprimir Turmas Canceladas");
    layout->addLayout(opcoes);

    auto* ordem = new QGroupBox(QStringLiteral("Ordernar por"), this);
    ordem->setObjectName(QStringLiteral("GroupBoxOrdenacao"));
    m_ordenacao = new components::TPanelOrdenacao(ordem);
    m_ordenacao->setObjectName(QStringLiteral("PanelOrdenacao1"));
    using components::TCampoOrdenacao;
    if (porOrgao)
        m_ordenacao->setCampos(
            {TCampoOrdenacao(u8("Período Letivo"), QStringLiteral("PeriodoLetivoValidade")),
             TCampoOrdenacao(QStringLiteral("Sigla"), QStringLiteral("CodSemanticoDisciplina")),
             TCampoOrdenacao(QStringLiteral("Atividade de Ensino"),
                             QStringLiteral("NomeDisciplina"))});
    else
        m_ordenacao->setCampos(
            {TCampoOrdenacao(QStringLiteral("Sigla"), QStringLiteral("CodSemanticoDisciplina")),
             TCampoOrdenacao(QStringLiteral("Atividade de Ensino"),
                             QStringLiteral("NomeDisciplina")),
             TCampoOrdenacao(QStringLiteral("Docente"), QStringLiteral("NomePessoa")),
             TCampoOrdenacao(u8("Período Letivo"), QStringLiteral("PeriodoLetivoValidade"))});
    m_ordenacao->setMinimumHeight(110);
    (new QVBoxLayout(ordem))->addWidget(m_ordenacao);
    layout->addWidget(ordem);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    m_visualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    m_visualizar->setObjectName(QStringLiteral("BitBtn1"));
    m_imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    m_imprimir->setObjectName(QStringLiteral("BitBtn2"));
    botoes->addWidget(m_visualizar);
    botoes->addWidget(m_imprimir);
    layout->addLayout(botoes);

    // setChecked does not emit clicked, so each handler can untick the other button without
    // setting off the other handler.
    connect(m_geral, &QRadioButton::clicked, this, [this] { RBGeralClick(); });
    connect(m_programa, &QRadioButton::clicked, this, [this] { RBProgramaClick(); });
    connect(botaoAno, &QToolButton::clicked, this, ui::reporting([this] { EditAnoButtonClick(); }));
    connect(botaoPrograma, &QToolButton::clicked, this,
            ui::reporting([this] { EditProgramaButtonClick(); }));
    // Only the órgão search depends on the year. The program search does not, so there a chosen
    // program outlives a change of year.
    if (porOrgao)
        connect(m_editAno, &QLineEdit::textChanged, this, [this] { EditAnoChange(); });

    // A restricted user names one program; with only one, it is chosen.
    if (!EscopoTotal()) {
        // With Geral off, the program button stays chosen, and consiste therefore requires a unit
        // code from this user in every request.
        m_geral->setEnabled(false);
        const db::RowSet unica = UnidadeUnica(
            QStringLiteral("select distinct UPPER(O.NomeOrgao) as NomeOrgao, O.CodOrgao, "
                           "O.CodOrgaoHierarquicamSuperior, PPG.CodPrograma from ADMINI.ORGAO O, "
                           "PROGRAMAPG PPG where PPG.CodOrgao = O.CodOrgao and %1 order by "
                           "NomeOrgao")
                .arg(frame::existeDireitoNoOrgao(QStringLiteral("O.CodOrgao"),
                                                 QStringLiteral(":Aplicacao"))));
        // An empty result leaves box and code untouched, and the user has to choose through the
        // button.
        if (!unica.isEmpty()) {
            QFont f = m_editPrograma->font();
            f.setPointSize(8);
            m_editPrograma->setFont(f);
            m_editPrograma->setText(unica.text(0, QStringLiteral("NomeOrgao")));
            m_orgao = unica.integer(0, QStringLiteral("CodOrgao"));
        }
    }
    LigaBotoes(m_imprimir, m_visualizar);
}

// Drops the chosen unit as well as disabling its box. Going back to the single unit therefore
// starts from code 0, and consiste asks for a new choice.
void TFormVagasDocente::RBGeralClick()
{
    m_programa->setChecked(false);
    m_editPrograma->setEnabled(false);
    m_botaoPrograma->setEnabled(false);
    m_editPrograma->clear();
    m_orgao = 0;
}

// Only enables the box and its button; clicking it while it is already chosen keeps the current
// unit.
void TFormVagasDocente::RBProgramaClick()
{
    m_geral->setChecked(false);
    m_editPrograma->setEnabled(true);
    m_botaoPrograma->setEnabled(true);
}

// Offers the years from 2004 on, newest first; distinct leaves one row per year however many
// periods it has.
void TFormVagasDocente::EditAnoButtonClick()
{
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaAno", "Selecione o Ano",
        {QStringLiteral("select distinct AnoPeriodo"), QStringLiteral("from PERIODOLETIVO"),
         QStringLiteral("where AnoPeriodo > 2003"), QStringLiteral("order by AnoPeriodo DESC")},
        {Campo("AnoPeriodo", "Ano").tipo("INTEGER").largura(80).visivel().consulta()});
    d->Escolhe([this](db::DataSet& q) {
        // The number is kept before the text is set, because setText emits textChanged at once
        // and, in the form by órgão, runs EditAnoChange. Going from 2023 to 2024 thus clears the
        // unit; choosing 2024 again leaves the text the same, emits nothing and keeps it.
        m_ano = q.field(QStringLiteral("AnoPeriodo")).asInteger();
        m_editAno->setText(QString::number(m_ano));
    });
}

// A new year leaves no department of another year chosen.
void TFormVagasDocente::EditAnoChange()
{
    m_editPrograma->clear();
    m_orgao = 0;
}

void TFormVagasDocente::EditProgramaButtonClick()
{
    if (m_porOrgao)
        escolheOrgao();
    else
        escolhePrograma();
}

// Lists the units that have a row in PROGRAMAPG, narrowed by the user's rights. The 1 = 1 lets the
// rights condition be appended directly to the where clause.
void TFormVagasDocente::escolhePrograma()
{
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPrograma", "Selecione o Programa",
        {QStringLiteral("select distinct O.NomeOrgao, O.CodOrgao, O.SiglaOrgao, O.NomeConsulta, "
                        "O.CodOrgaoHierarquicamSuperior"),
         QStringLiteral("from ADMINI.ORGAO O join PROGRAMAPG PPG on PPG.CodOrgao = O.CodOrgao") +
             TabelaDireitos(),
         QStringLiteral("where 1 = 1") + CondicaoDireitos(QStringLiteral("O.CodOrgao")),
         QStringLiteral("order by NomeOrgao")},
        {Campo("SiglaOrgao", "Sigla").tipo("VARCHAR(20)").largura(80).sql("O.SiglaOrgao").visivel(),
         campoNome(), Campo("CodOrgao").tipo("INTEGER")},
        !EscopoTotal());
    // Binds the values of the rights condition built into the query above; it must come before
    // pegaOrgao, which uses the dialog.
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    pegaOrgao(*d);
}

// The departments where the year's level-2 teachers are allocated; a
// restricted user's from the classes of his programs only.
void TFormVagasDocente::escolheOrgao()
{
    // The year limits the search itself, so without one there is no range to look in.
    if (m_ano == 0) {
        AvisaSemDados(QStringLiteral("Selecione um ano antes."));
        return;
    }
    QString onde = QStringLiteral("where AE.CodNivelCurso = 2 and DT.CodTipoAtividadeDocente in ") +
                   TiposDocenteVagas() + QStringLiteral(" and ") +
                   FuncionalVagas(QStringLiteral("DT")) +
                   QStringLiteral(" and DT.PeriodoLetivoValidade between :Inicio and :Fim");
    // The bounds show that PeriodoLetivoValidade starts with the year and ends in three more
    // digits: for 2024 the range is 2024000 to 2024999, both ends included.
    db::Params p{{QStringLiteral("Inicio"), qlonglong(m_ano) * 1000},
                 {QStringLiteral("Fim"), qlonglong(m_ano) * 1000 + 999}};
    // Rights are tested on the órgão of the class, AE.CodOrgao, not on the teacher's own, which is
    // what gets listed. The condition and its :Aplicacao value are added together, so a user with
    // full scope gets neither.
    if (!EscopoTotal()) {
        onde += QStringLiteral(" and ") + frame::existeDireitoNoOrgao(QStringLiteral("AE.CodOrgao"),
                                                                      QStringLiteral(":Aplicacao"));
        p.insert(QStringLiteral("Aplicacao"), Aplicacao());
    }
    // The joins go from the class to its teacher, then by CodPessoa and MatriculaServidor to the
    // staff record, whose Lotacao gives the órgão. One teacher with several classes repeats the
    // same órgão, and distinct removes the copies.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPrograma", "Selecione o Órgão",
        {QStringLiteral("select distinct O.NomeOrgao, O.CodOrgao"),
         QStringLiteral("from ATIVIDADEENSINO AE join DOCENTETURMA DT on DT.CodAtividadeEnsino = "
                        "AE.CodAtividadeEnsino join ADMINI.SERVIDOR S on S.CodPessoa = "
                        "DT.CodPessoa join ADMINI.DADOFUNCIONAL DF on DF.MatriculaServidor = "
                        "S.MatriculaServidor join ADMINI.ORGAO O on O.CodOrgao = DF.Lotacao"),
         onde, QStringLiteral("order by NomeOrgao")},
        {campoNome(), Campo("CodOrgao").tipo("INTEGER")});
    localiza::ParametrosPesquisa(*d, p);
    pegaOrgao(*d);
}

// Common end of both searches. It reads CodOrgao and NomeOrgao by name, so both queries must go on
// selecting these two columns.
void TFormVagasDocente::pegaOrgao(localiza::TLocalizaBDDialog& d)
{
    d.Escolhe([this](db::DataSet& q) {
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        m_editPrograma->setText(q.field(QStringLiteral("NomeOrgao")).asString());
    });
}

// The year is checked first, so with nothing chosen only the year message appears.
bool TFormVagasDocente::consiste()
{
    if (m_ano == 0) {
        AvisaSemDados(QStringLiteral("Selecione um Ano."));
        return false;
    }
    // Geral passes with code 0; only the single unit needs one.
    if (m_programa->isChecked() && m_orgao == 0) {
        AvisaSemDados(QStringLiteral("Selecione um Programa."));
        return false;
    }
    return true;
}

OpcoesVagasDocente TFormVagasDocente::opcoes() const
{
    OpcoesVagasDocente o;
    o.ano = m_ano;
    // 0 tells the report that no single unit was chosen; Solicita relies on it too when it decides
    // about the logo.
    o.orgao = m_programa->isChecked() ? m_orgao : 0;
    // Both flags turn a Não into false. Without the group the inner test is false, so classes
    // without students count as wanted in the form by órgão.
    o.semAlunos = !(m_semAlunosNao && m_semAlunosNao->isChecked());
    o.canceladas = !m_canceladasNao->isChecked();
    o.ordem = m_ordenacao->MontaOrderBy();
    o.escopoTotal = EscopoTotal();
    o.aplicacao = Aplicacao();
    return o;
}

void TFormVagasDocente::Solicita(bool imprime)
{
    // The pressed button is off while its run lasts, also when it fails.
    QAbstractButton* botao = imprime ? m_imprimir : m_visualizar;
    botao->setEnabled(false);
    // The destructor turns the button back on at every way out of the function, an exception
    // included, which a plain call at the end would miss.
    struct Religa
    {
        QAbstractButton* b;
        ~Religa() { b->setEnabled(true); }
    } religa{botao};

    const OpcoesVagasDocente o = opcoes();
    const QString semDados = QString::fromUtf8("Não há dados para esta consulta!");
    if (m_porOrgao) {
        auto rel = std::make_unique<TQRVagasDocentePorOrgao>(Conexao());
        // A logo is loaded only for a single unit, and before the data is prepared. The code is
        // narrowed to int here, so it must fit in one.
        if (o.orgao != 0)
            rel->CarregaLogotipoOrgao(int(o.orgao));
        // Taken in its own statement because the next line gives rel away: inside that call,
        // nothing would fix whether the report was used before or after being handed over.
        const bool temDados = rel->InicializaRelatorio(o);
        ExecutaComDados(std::move(rel), temDados, imprime, semDados);
    } else {
        auto rel = std::make_unique<TQRVagasDocentePorProfessor>(Conexao());
        if (o.orgao != 0)
            rel->CarregaLogotipoOrgao(int(o.orgao));
        // Same steps as above, but this report has its own class and its own method to prepare the
        // data.
        const bool temDados = rel->InicializaRelatorioPorProfessor(o);
        ExecutaComDados(std::move(rel), temDados, imprime, semDados);
    }
}

// Passes false, which gives the form by teacher: the program search, the extra group for classes
// without students and Docente among the orderings.
TFormVagasDocentePorProfessor::TFormVagasDocentePorProfessor(const frame::Contexto& contexto,
                                                             QWidget* parent)
    : TFormVagasDocente(contexto, false, parent)
{
    setObjectName(QStringLiteral("FormVagasDocentePorProfessor"));
}

// Passes true, which gives the form by órgão, where the unit search needs a year and a new year
// clears the unit.
TFormVagasDocentePorOrgao::TFormVagasDocentePorOrgao(const frame::Contexto& contexto,
                                                     QWidget* parent)
    : TFormVagasDocente(contexto, true, parent)
{
    setObjectName(QStringLiteral("FormVagasDocentePorOrgao"));
}

} // namespace reldocentes
