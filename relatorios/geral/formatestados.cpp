/*
 * Serves one window for four kinds of attestation, and the radio button group it shares with other
 * windows. The marked kind decides which fields show, which search finds the person and which
 * report is built. For students the path is program, period, student; for post-doctoral persons it
 * is program, then person. The searches store codes next to the texts shown, and Solicita copies
 * them into the report. RadioGroup1Click sets the visible fields anew after a change of kind, of
 * person or of area.
 */
#include "relatorios/geral/formatestados.h"

#include "components/localiza/pesquisa.h"
#include "ensino/qrcomprovantematricula.h"
#include "frame/clausuladireitos.h"
#include "frame/formprincipal.h"
#include "frame/verificaerro.h"
#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/net/tcpexchange.h"
#include "platform/ui/messages.h"
#include "relatorios/geral/formatestadoaluno.h"
#include "relatorios/geral/pesquisaprogramas.h"
#include "relatorios/geral/relatestado.h"
#include "relatorios/geral/sombreado.h"
#include "relatorios/geral/textos.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace relgeral {

namespace {

using localiza::Campo;

// Given to the base class and also bound as :Aplicacao in the rights test of the student search,
// so that both ask for the same application.
const QString kAplicacao = QStringLiteral("pg0171");

void avisaAtestados(const char* texto)
{
    ui::MessageService::instance().warning(u8(texto), QStringLiteral("Sistema Trelmo"));
}

QToolButton* botao(QWidget* pai, const char* nome, const QString& texto, const QString& dica = {})
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    b->setToolTip(dica);
    return b;
}

// Boxes are read-only unless asked otherwise. Their text then changes just through the searches
// and the clear buttons, which set the matching codes too.
QLineEdit* caixa(QWidget* pai, const char* nome, bool somenteLeitura = true)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(somenteLeitura);
    return e;
}

} // namespace

// The id of a button is its position in itens, so indice() can be compared directly with the
// position of a text. The box belongs to pai, and the group and the buttons to the box. m_caixa
// has to be declared before m_grupo, which takes it as parent. With nome "Logo" the buttons are
// named "Logo0" and "Logo1".
GrupoOpcoes::GrupoOpcoes(QWidget* pai, const char* nome, const QString& titulo,
                         const QStringList& itens, int marcado, bool horizontal)
    : m_caixa(new QGroupBox(titulo, pai)), m_grupo(new QButtonGroup(m_caixa))
{
    m_caixa->setObjectName(QLatin1String(nome));
    QBoxLayout* l = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(m_caixa))
                               : static_cast<QBoxLayout*>(new QVBoxLayout(m_caixa));
    for (int i = 0; i < itens.size(); ++i) {
        auto* r = new QRadioButton(itens[i], m_caixa);
        r->setObjectName(QLatin1String(nome) + QString::number(i));
        m_grupo->addButton(r, i);
        l->addWidget(r);
    }
    marca(marcado);
}

// Gives -1 when no button is checked.
int GrupoOpcoes::indice() const
{
    return m_grupo->checkedId();
}

// A position without a button, such as -1, changes nothing. setChecked does not send idClicked, so
// handlers of a user's click do not run from here.
void GrupoOpcoes::marca(int i)
{
    if (QAbstractButton* b = m_grupo->button(i))
        b->setChecked(true);
}

TFormAtestados::TFormAtestados(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, kAplicacao, true, parent)
{
    setObjectName(QStringLiteral("FormAtestados"));
    setWindowTitle(QStringLiteral("Atestados"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    // The post-doctoral letter is the fourth kind.
    RadioGroup1 =
        std::make_unique<GrupoOpcoes>(this, "RadioGroup1", QStringLiteral("Atestado:"),
                                      QStringList{QStringLiteral("com Atividades de Ensino"),
                                                  QStringLiteral("com Atividade por Programa"),
                                                  u8("de Matrícula"), u8("de Pós-Doutorado")},
                                      ComAtividades);
    layout->addWidget(RadioGroup1->caixa());

    auto* grade = new QGridLayout;
    ComboPrograma = caixa(this, "ComboPrograma");
    ComboPeriodo = caixa(this, "ComboPeriodo");
    ComboAluno = caixa(this, "ComboAluno");
    EditCurso = caixa(this, "EditCurso");
    Edit9 = caixa(this, "Edit9");
    LabelPeriodo = new QLabel(u8("Período:"), this);
    LabelCurso = new QLabel(QStringLiteral("Curso:"), this);
    LabelNivel = new QLabel(u8("Nível:"), this);
    auto* bPrograma = botao(this, "ComboProgramaBotao", QStringLiteral("..."));
    auto* apagaPrograma =
        botao(this, "ApagaPrograma", QStringLiteral("X"), QStringLiteral("Limpar Campo"));
    // Kept as a member, unlike the other buttons, because RadioGroup1Click hides it together with
    // the period box.
    BotaoPeriodo = botao(this, "ComboPeriodoBotao", QStringLiteral("..."));
    auto* bAluno = botao(this, "ComboAlunoBotao", QStringLiteral("..."));
    auto* apagaAluno =
        botao(this, "ApagaAluno", QStringLiteral("X"), QStringLiteral("Limpar Campo"));
    grade->addWidget(new QLabel(QStringLiteral("Programa:"), this), 0, 0);
    grade->addWidget(ComboPrograma, 0, 1);
    grade->addWidget(bPrograma, 0, 2);
    grade->addWidget(apagaPrograma, 0, 3);
    grade->addWidget(LabelPeriodo, 1, 0);
    grade->addWidget(ComboPeriodo, 1, 1);
    grade->addWidget(BotaoPeriodo, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Aluno:"), this), 2, 0);
    grade->addWidget(ComboAluno, 2, 1);
    grade->addWidget(bAluno, 2, 2);
    grade->addWidget(apagaAluno, 2, 3);
    grade->addWidget(LabelCurso, 3, 0);
    grade->addWidget(EditCurso, 3, 1);
    grade->addWidget(LabelNivel, 4, 0);
    grade->addWidget(Edit9, 4, 1);
    layout->addLayout(grade);

    auto* opcoes = new QHBoxLayout;
    PCorrente =
        std::make_unique<GrupoOpcoes>(this, "PCorrente", u8("Período Corrente"),
                                      QStringList{QStringLiteral("Sim"), u8("Não")}, 0, true);
    PCorrente->caixa()->setToolTip(u8("Está ou esteve matriculado!"));
    Logo = std::make_unique<GrupoOpcoes>(this, "Logo", QStringLiteral("Imprimir Logotipo"),
                                         QStringList{QStringLiteral("Sim"), u8("Não")}, 0, true);
    // Starts on "Sim", but RadioGroup1Click shows it just for the enrolment letter of a student
    // whose area was read.
    Area = std::make_unique<GrupoOpcoes>(this, "Area", u8("Área Concentração"),
                                         QStringList{QStringLiteral("Sim"), u8("Não")}, 0, true);
    for (GrupoOpcoes* g : {PCorrente.get(), Logo.get(), Area.get()})
        opcoes->addWidget(g->caixa());
    layout->addLayout(opcoes);
    LabelTexto = new QLabel(QStringLiteral("Texto Complementar:"), this);
    Texto = new QPlainTextEdit(this);
    Texto->setObjectName(QStringLiteral("Texto"));
    layout->addWidget(LabelTexto);
    layout->addWidget(Texto);

    const auto [bVisualizar, bImprimir] =
        BotoesPedido(this, layout, "Visualizar", "BVisualizar", "Imprimir", "BitBtn1");

    // Pairs each button with its method, so that the clicks all run inside ui::reportErrors. The
    // table ends with the constructor; the lambda must therefore copy the method pointer and not
    // refer to the table.
    const std::pair<QAbstractButton*, void (TFormAtestados::*)()> cliques[] = {
        {bPrograma, &TFormAtestados::ComboProgramaButtonClick},
        {apagaPrograma, &TFormAtestados::ApagaProgramaClick},
        {BotaoPeriodo, &TFormAtestados::ComboPeriodoButtonClick},
        {bAluno, &TFormAtestados::ComboAlunoButtonClick},
        {apagaAluno, &TFormAtestados::ApagaAlunoClick}};
    for (const auto& [b, clique] : cliques)
        connect(b, &QAbstractButton::clicked, this,
                [this, clique] { ui::reportErrors([this, clique] { (this->*clique)(); }); });
    // The marked kind is already the new one here. A filled m_inicio tells that the present person
    // came from the post-doctoral search. Going from DeMatricula to PorPrograma keeps the student;
    // going to or from PosDoutorado clears the person.
    connect(RadioGroup1->grupo(), &QButtonGroup::idClicked, this, [this] {
        // A person of one kind is no person of the other.
        if (tipo() == PosDoutorado || !m_inicio.isEmpty())
            ApagaAlunoClick();
        // Needed also when the person is kept, since the visible fields depend on the kind.
        RadioGroup1Click();
    });
    LigaBotoes(bImprimir, bVisualizar);
    // The group's signal comes from clicks, so the fields of the kind marked at the start have to
    // be set by hand.
    RadioGroup1Click();
}

TFormAtestados::~TFormAtestados() = default;

// Sets visibility from the kind and from m_area, without touching any choice. It can be called at
// any time after the fields exist, and must be called again whenever m_area changes.
void TFormAtestados::RadioGroup1Click()
{
    const int t = tipo();
    const bool matricula = t == DeMatricula;
    const bool posDoutorado = t == PosDoutorado;
    // The complementary text and the question about the current period are used by the enrolment
    // letter alone.
    for (QWidget* w : {static_cast<QWidget*>(PCorrente->caixa()), static_cast<QWidget*>(Texto),
                       static_cast<QWidget*>(LabelTexto)}) {
        w->setVisible(matricula);
        w->setEnabled(matricula);
    }
    Logo->caixa()->setVisible(t != ComAtividades);
    // Without an area name there is nothing to print, so the question is not asked.
    Area->caixa()->setVisible(matricula && !m_area.isEmpty());
    for (QWidget* w : {static_cast<QWidget*>(ComboPeriodo), static_cast<QWidget*>(BotaoPeriodo),
                       static_cast<QWidget*>(LabelPeriodo), static_cast<QWidget*>(EditCurso),
                       static_cast<QWidget*>(Edit9), static_cast<QWidget*>(LabelCurso),
                       static_cast<QWidget*>(LabelNivel)})
        w->setVisible(!posDoutorado);
}

void TFormAtestados::ComboProgramaButtonClick()
{
    auto d =
        PesquisaProgramasMaiusculas(Conexao(), this, TabelaDireitos(),
                                    CondicaoDireitos(QStringLiteral("PPG.CodOrgao")), "Programa");
    // The rights' SQL was built into the search above; the values of its parameters have to be
    // bound before the search runs.
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    d->Escolhe([this](db::DataSet& q) {
        ComboPrograma->setText(q.field(QStringLiteral("NomeOrgao")).asString());
        ComboPrograma->setCursorPosition(0);
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
    });
}

void TFormAtestados::ApagaProgramaClick()
{
    ComboPrograma->clear();
    m_orgao = 0;
}

// Offers the periods with the same letter as the first period of the unit's programs, highest code
// first, and so needs a program.
void TFormAtestados::ComboPeriodoButtonClick()
{
    if (ComboPrograma->text().isEmpty()) {
        avisaAtestados("Selecione um programa!");
        return;
    }
    // Periods of the letter of the program's first period: for the letter
    // from that period on, for the receipts those with classes of the unit.
    const QString condicao =
        tipo() == DeMatricula
            ? QStringLiteral("AND PPG.PeriodoLetivoPrograma <= PL.CodPeriodoLetivo")
            : QStringLiteral("AND EXISTS (SELECT 1 FROM ATIVIDADEENSINO AE JOIN "
                             "HISTORICOMATRICULATURMAPG H ON H.CodAtividadeEnsino = "
                             "AE.CodAtividadeEnsino WHERE AE.CodOrgao = :CodOrgao AND "
                             "H.PeriodoLetivoValidade = PL.CodPeriodoLetivo)");
    // PI is the program's first period and PL runs over the periods with its letter. Several
    // courses of one unit lead to the same periods; DISTINCT leaves one row of each.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPeriodoLetivo", "Selecione o Período Letivo",
        {QStringLiteral("SELECT DISTINCT ") + kPeriodoTexto +
             QStringLiteral(" AS PeriodoLetivoOferecimento, PL.CodPeriodoLetivo, PL.SiglaPeriodo"),
         QStringLiteral("FROM CURSOPG CPG JOIN PROGRAMAPG PPG ON PPG.CodPrograma = CPG.CodPrograma "
                        "JOIN PERIODOLETIVO PI ON PI.CodPeriodoLetivo = PPG.PeriodoLetivoPrograma "
                        "JOIN PERIODOLETIVO PL ON PL.SiglaPeriodo = PI.SiglaPeriodo"),
         QStringLiteral("WHERE CPG.CodOrgao = :CodOrgao ") + condicao,
         QStringLiteral("ORDER BY PL.CodPeriodoLetivo DESC")},
        {Campo("PeriodoLetivoOferecimento", "Período Letivo")
             .tipo("VARCHAR(9)")
             .largura(120)
             .sql(kPeriodoTexto)
             .visivel()
             .consulta(),
         Campo("CodPeriodoLetivo").tipo("INTEGER").sql("PL.CodPeriodoLetivo"),
         Campo("SiglaPeriodo", "Tipo")
             .tipo("VARCHAR(1)")
             .largura(40)
             .sql("PL.SiglaPeriodo")
             .visivel()});
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("CodOrgao"), m_orgao}});
    d->Escolhe([this](db::DataSet& q) {
        ComboPeriodo->setText(q.field(QStringLiteral("PeriodoLetivoOferecimento")).asString() +
                              QStringLiteral(" - ") +
                              q.field(QStringLiteral("SiglaPeriodo")).asString());
        m_periodo = q.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        // The student was found among those enrolled in the former period, so a new period asks
        // for a new search.
        ApagaAlunoClick();
    });
}

// Builds one statement that joins three proofs of enrolment, counts its rows and then offers them.
// Post-doctoral persons have no period and take their own search.
void TFormAtestados::ComboAlunoButtonClick()
{
    if (tipo() == PosDoutorado) {
        EscolhePosDoutor();
        return;
    }
    if (ComboPeriodo->text().isEmpty()) {
        avisaAtestados("Selecione um período letivo!");
        return;
    }
    // Active stricto sensu students of the unit's courses, enrolled in the
    // period by a class, a registration 21 or a thesis row not removed.
    const QString direitos =
        EscopoTotal()
            ? QString()
            : QStringLiteral(" AND ") + frame::existeDireitoNoOrgao(QStringLiteral("CPG.CodOrgao"),
                                                                    QStringLiteral(":Aplicacao"));
    // PL is the single row of the chosen period, to which the proofs refer. The leaving date is
    // compared with today and not with that period: a student leaving today is listed, one who
    // left yesterday is not, even for a period in which he was enrolled. The arg call fills %1 and
    // %2 together and leaves %3 for the proof, so the inserted texts must hold no place markers of
    // their own.
    const QString base =
        QStringLiteral(
            "SELECT CPG.CodOrgao, P.NomePessoa, CUR.NomeCurso, NCPG.NomeNivelCursoPG, "
            "PL.CodPeriodoLetivo, P.CodPessoa, CPG.CodCurso, NCPG.CodNivelCursoPG, "
            "PPG.CodPrograma, "
            "A.NrSeqAlunoCursoPG, %1 AS Periodo, P.NomeConsulta "
            "FROM CURSOPG CPG JOIN PROGRAMAPG PPG ON PPG.CodPrograma = CPG.CodPrograma "
            "JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = :Periodo "
            "JOIN ALUNOPG A ON A.CodCurso = CPG.CodCurso "
            "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = A.CodPessoa "
            "JOIN CURSOQORVA CUR ON CUR.CodCurso = CPG.CodCurso "
            "JOIN NIVELCURSOPG NCPG ON NCPG.CodNivelCursoPG = CPG.CodNivelCursoPG "
            "WHERE NCPG.AmbitoNivelCursoPG = 'S' AND CPG.CodOrgao = :CodOrgao AND (A.DataSaida IS "
            "NULL OR A.DataSaida >= :Hoje)%2 AND %3")
            .arg(kPeriodoTexto, direitos);
    // Each proof is put in place of %3 and may use the aliases A and PL. In the last one COALESCE
    // makes a null removal mark count as "N", so that such a row still proves the enrolment.
    const QStringList provas = {
        QStringLiteral("EXISTS (SELECT 1 FROM HISTORICOMATRICULATURMAPG H WHERE H.CodPessoa = "
                       "A.CodPessoa AND H.NrSeqAlunoCursoPG = A.NrSeqAlunoCursoPG AND "
                       "H.PeriodoLetivoValidade = PL.CodPeriodoLetivo)"),
        QStringLiteral("EXISTS (SELECT 1 FROM REGISTROALUNOPG RAPG WHERE RAPG.CodPessoa = "
                       "A.CodPessoa AND RAPG.NrSeqAlunoCursoPG = A.NrSeqAlunoCursoPG AND "
                       "RAPG.CodPeriodoLetivo = PL.CodPeriodoLetivo AND RAPG.CodRegistroAluno = "
                       "21)"),
        QStringLiteral("EXISTS (SELECT 1 FROM HISTORICOPROJETOALUNOPG T WHERE T.CodPessoa = "
                       "A.CodPessoa AND T.NrSeqAlunoCursoPG = A.NrSeqAlunoCursoPG AND "
                       "T.PeriodoLetivoValidade = PL.CodPeriodoLetivo AND "
                       "COALESCE(T.IndicadorExclusaoMatriculado, 'N') <> 'S')")};
    QStringList selects;
    for (const QString& prova : provas)
        selects << base.arg(prova);
    // UNION drops equal rows: a student with both a class and a registration 21 in the period
    // appears once.
    const QString uniao = selects.join(QStringLiteral(" UNION "));
    // One set of values serves both the count and the search, which contain the same SQL.
    const db::Params parametros{{QStringLiteral("Periodo"), m_periodo},
                                {QStringLiteral("CodOrgao"), m_orgao},
                                {QStringLiteral("Hoje"), db::Clock::instance().today()},
                                {QStringLiteral("Aplicacao"), kAplicacao}};
    // Counting first lets an empty period give a message instead of an empty search window.
    if (db::selectValue(Conexao(),
                        QStringLiteral("SELECT COUNT(*) FROM (") + uniao + QStringLiteral(") X"),
                        parametros)
            .toLongLong() == 0) {
        avisaAtestados("O período selecionado não possui alunos matriculados!");
        return;
    }
    // The union is wrapped as X so that the search works on a plain SELECT, with its columns named
    // by X. The condition 1 = 1 holds for every row and gives the WHERE part something that
    // further conditions can follow.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaAluno", "Selecione o Aluno",
        {QStringLiteral("SELECT X.*"), QStringLiteral("FROM (") + uniao + QStringLiteral(") X"),
         QStringLiteral("WHERE 1 = 1"), QStringLiteral("ORDER BY NomePessoa ASC")},
        {Campo("NomePessoa", "Nome")
             .tipo("VARCHAR(72)")
             .largura(260)
             .sql("X.NomePessoa")
             .visivel()
             .consulta(),
         Campo("CodPessoa", "Cartão").tipo("INTEGER").largura(80).sql("X.CodPessoa").visivel(),
         Campo("NomeCurso", "Curso").tipo("VARCHAR(72)").largura(200).sql("X.NomeCurso").visivel(),
         Campo("NomeNivelCursoPG", "Nível").tipo("VARCHAR(72)").sql("X.NomeNivelCursoPG"),
         Campo("CodCurso").tipo("INTEGER").sql("X.CodCurso"),
         Campo("NrSeqAlunoCursoPG").tipo("INTEGER").sql("X.NrSeqAlunoCursoPG")});
    localiza::ParametrosPesquisa(*d, parametros);
    d->Escolhe([this](db::DataSet& q) {
        ComboAluno->setText(q.field(QStringLiteral("NomePessoa")).asString());
        ComboAluno->setCursorPosition(0);
        EditCurso->setText(q.field(QStringLiteral("NomeCurso")).asString());
        EditCurso->setCursorPosition(0);
        Edit9->setText(q.field(QStringLiteral("NomeNivelCursoPG")).asString());
        // The sequence number of the course link goes with the person code: a person may have
        // several links, and LeArea and the receipt need the one chosen here.
        m_vinculo = q.field(QStringLiteral("NrSeqAlunoCursoPG")).asInteger();
        m_pessoa = q.field(QStringLiteral("CodPessoa")).asInteger();
        m_curso = q.field(QStringLiteral("CodCurso")).asInteger();
        // Empty dates mark the person as a student for the handler of the kind.
        m_inicio.clear();
        m_fim.clear();
    });
    // Runs after Escolhe has returned, when the codes are set. If the search ended without a
    // choice but a student was there before, his area is read again, which does no harm.
    if (m_pessoa)
        LeArea();
}

// Finds a person by the bonds of kind '4' with the chosen unit. It needs a program but no period.
// A person with two bonds is listed twice, and the dates tell them apart.
void TFormAtestados::EscolhePosDoutor()
{
    if (ComboPrograma->text().isEmpty()) {
        avisaAtestados("Selecione um programa!");
        return;
    }
    // The post-doctoral bonds of the chosen unit.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPessoaInicial", "Selecione o Aluno",
        {QStringLiteral("SELECT P.NomePessoa, P.CodPessoa, ACPG.DataInicio, ACPG.DataFim, "
                        "ACPG.NrSeqAlunoDisciplinaPG"),
         QStringLiteral("FROM ADMINI.v_PESSOA P JOIN ALUNODISCIPLINAPG ACPG ON ACPG.CodPessoa = "
                        "P.CodPessoa") +
             TabelaDireitos(),
         QStringLiteral("WHERE ACPG.CodTipoVinculo = '4' AND ACPG.CodOrgao = :CodOrgao") +
             CondicaoDireitos(QStringLiteral("ACPG.CodOrgao")),
         QStringLiteral("ORDER BY NomePessoa")},
        {Campo("NomePessoa", "Nome")
             .tipo("VARCHAR(72)")
             .largura(260)
             .sql("P.NomePessoa")
             .visivel()
             .consulta(),
         Campo("CodPessoa", "Cartão").tipo("INTEGER").largura(80).sql("P.CodPessoa").visivel(),
         Campo("DataInicio", "Início").tipo("DATE").largura(80).sql("ACPG.DataInicio").visivel(),
         Campo("DataFim", "Fim").tipo("DATE").largura(80).sql("ACPG.DataFim").visivel(),
         Campo("NrSeqAlunoDisciplinaPG").tipo("INTEGER").sql("ACPG.NrSeqAlunoDisciplinaPG")});
    // The search carries both the rights' SQL and the unit, so their values are put together in
    // one set.
    db::Params p = ParametrosDireitos();
    p.insert(QStringLiteral("CodOrgao"), m_orgao);
    localiza::ParametrosPesquisa(*d, p);
    d->Escolhe([this](db::DataSet& q) {
        // Turns a date into the text the letter takes: 5 March 2021 becomes 05/03/2021. An invalid
        // date becomes an empty text.
        const auto dia = [&q](const char* campo) {
            return q.field(QLatin1String(campo)).asDate().toString(QStringLiteral("dd/MM/yyyy"));
        };
        ComboAluno->setText(q.field(QStringLiteral("NomePessoa")).asString());
        ComboAluno->setCursorPosition(0);
        m_pessoa = q.field(QStringLiteral("CodPessoa")).asInteger();
        m_inicio = dia("DataInicio");
        m_fim = dia("DataFim");
        // A post-doctoral bond has no course, link or area; what an earlier student left must not
        // stay behind.
        m_curso = m_vinculo = 0;
        m_area.clear();
    });
}

// Reads the concentration area of the chosen course link into m_area, then refreshes the fields,
// since the area question depends on it.
void TFormAtestados::LeArea()
{
    // Areas are matched by program and code together, the program coming from the course. The
    // outer joins keep the row of a student who has no area.
    const db::RowSet r = db::select(
        Conexao(),
        QStringLiteral("SELECT AC.NomeAreaConcentracao, A.CodAreaConcentracao FROM ALUNOCURSOPG A "
                       "LEFT JOIN CURSOPG C ON C.CodCurso = A.CodCurso LEFT JOIN AREACONCENTRACAO "
                       "AC ON AC.CodPrograma = C.CodPrograma AND AC.CodAreaConcentracao = "
                       "A.CodAreaConcentracao WHERE A.CodPessoa = :P AND A.NrSeqAlunoCursoPG = :N"),
        {{QStringLiteral("P"), m_pessoa}, {QStringLiteral("N"), m_vinculo}});
    // No row, or a link without an area code, gives an empty text, which hides the area question.
    m_area = r.isEmpty() || r.value(0, QStringLiteral("CodAreaConcentracao")).isNull()
                 ? QString()
                 : r.text(0, QStringLiteral("NomeAreaConcentracao"));
    RadioGroup1Click();
}

// Forgets the person and what was read about him; the program and the period stay. The last call
// hides the area question, as m_area is now empty.
void TFormAtestados::ApagaAlunoClick()
{
    for (QLineEdit* e : {ComboAluno, EditCurso, Edit9})
        e->clear();
    m_pessoa = m_curso = m_vinculo = 0;
    m_area.clear();
    m_inicio.clear();
    m_fim.clear();
    RadioGroup1Click();
}

// Builds the report of the marked kind, fills it from the stored codes and passes it on to
// Executa. Where a step fails, the method returns early and the unique_ptr frees the report.
void TFormAtestados::Solicita(bool imprime)
{
    const int unidadeLogo = Logotipo(Logo->indice() == 0, int(m_orgao));
    switch (tipo()) {
    case ComAtividades:
    case PorPrograma: {
        auto rel = std::make_unique<ensino::TQRComprovanteMatricula>(Conexao());
        rel->AlunoOutroPrograma = false;
        // The receipt with every class keeps the logo answer it does not show.
        rel->CarregaLogotipoOrgao(unidadeLogo);
        // Zero asks for the activities of every unit; otherwise the receipt is limited to those of
        // the chosen program's unit.
        rel->CodOrgaoAtividades = tipo() == ComAtividades ? 0 : m_orgao;
        rel->NrSeqAlunoCursoPG = m_vinculo;
        // A failed library check is shown; the report goes unshown.
        try {
            rel->DefineAluno(QString::number(m_pessoa));
        } catch (const net::TcpError& e) {
            frame::VerificaErro(e);
            return;
        }
        rel->DefinePrograma(QString::number(m_curso));
        // A false result ends the request before anything is shown.
        if (!rel->DefinePeriodoLetivo(QString::number(m_periodo)))
            return;
        Executa(std::move(rel), imprime);
        return;
    }
    case DeMatricula: {
        // With no option checked indice() gives -1, which is no answer to hand to the report.
        if (PCorrente->indice() < 0) {
            avisaAtestados("Escolha uma opção em Período Corrente!");
            return;
        }
        auto rel = std::make_unique<TRelAtestadoSimplificado>(Conexao());
        rel->PCorrente = PCorrente->indice();
        rel->CodPessoa = m_pessoa;
        rel->CodPeriodoLetivo = m_periodo;
        rel->CarregaLogotipoOrgao(unidadeLogo);
        // The answer stays "Sim" while the question is hidden, but m_area is empty then, so no
        // name is passed in that case either.
        rel->NomeArea = Area->indice() == 0 ? m_area : QString();
        // The report takes the text as lines: "a", a line break and "b" give two entries, and an
        // empty box gives one empty entry.
        rel->DefineTextoComplementar(Texto->toPlainText().split(QLatin1Char('\n')));
        // Opened after the fields above are filled in. When it returns false no report is shown.
        if (!rel->AbreAtestado(m_curso))
            return;
        Executa(std::move(rel), imprime);
        return;
    }
    case PosDoutorado: {
        auto rel = std::make_unique<TRelAtestadoPosDout>(Conexao());
        // The dates are already the texts formatted by EscolhePosDoutor.
        rel->DataInicio = m_inicio;
        rel->DataFim = m_fim;
        rel->CodPessoa = m_pessoa;
        rel->AbreAtestado(m_orgao);
        Executa(std::move(rel), imprime);
        return;
    }
    }
}

// Also registers the three windows of attestations by kind of student, so a caller needs just this
// one call for both groups.
void RegistraAtestados(frame::TFormPrincipal& principal)
{
    principal.LigaAcao(QStringLiteral("ActionAtestadosAluno"),
                       principal.AbreJanela<TFormAtestados>());
    RegistraAtestadosAluno(principal);
}

} // namespace relgeral
