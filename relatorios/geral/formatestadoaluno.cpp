/*
 * Asks for an attestation of a student's activities and starts its report. The kind of student,
 * fixed at construction, picks the titles, the SQL of the searches and the report class. The user
 * goes from program to student to an optional period; each search is narrowed by the codes chosen
 * before it, and emptying a box resets the choices that depend on it. The codes m_orgao, m_pessoa
 * and m_periodo carry the state between the steps, zero meaning nothing chosen. On a request,
 * consiste checks the boxes and Solicita fills the report from the codes.
 */
#include "relatorios/geral/formatestadoaluno.h"

#include "components/localiza/pesquisa.h"
#include "frame/formprincipal.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"
#include "relatorios/geral/formatestados.h"
#include "relatorios/geral/sombreado.h"
#include "relatorios/geral/textos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace relgeral {

namespace {

using localiza::Campo;

void avisa(const char* texto)
{
    ui::MessageService::instance().warning(u8(texto), QStringLiteral("Sistema Trelmo"));
}

// What differs between the three windows. primeiroTipo is the text of option 0 of the kinds, the
// other two being common; tipoPadrao is the position checked at the start, so 1 starts on
// "Disciplinas Cursadas".
struct Variante
{
    const char* titulo;
    const char* aplicacao;
    const char* primeiroTipo;
    int tipoPadrao;
    // A new kind clears the student and the period.
    bool tipoLimpaAluno;
};

Variante variante(Alunado a)
{
    switch (a) {
    case Alunado::Avulso:
        return {"Atestado de Aluno Especial", "pg0185", "Disciplinas em Curso", 1, true};
    case Alunado::OutroPrograma:
        return {"Atestado de Aluno de Outro Programa", "pg0187", "Disciplinas Matriculadas", 0,
                true};
    // Leaves the switch for the return at the end, so that the function has a result on every
    // path.
    case Alunado::Sanduiche:
        break;
    }
    return {"Atestado de Aluno Sanduíche", "pg0248", "Disciplinas em Curso", 1, false};
}

// The class enrolments H of the student A of the unit :CodOrgao: a bond of
// kind :Vinculo to the unit, or a course link of another unit in classes of
// the unit's activities.
QString turmasDoAluno(Alunado a)
{
    // These students hang on a course link in ALUNOPG, so the unit must be matched through the
    // activity of the class. In the other form the bond row itself names the unit, and
    // condicaoAluno tests it there.
    if (a == Alunado::OutroPrograma)
        return QStringLiteral(
            "FROM ALUNOPG A JOIN ADMINI.v_PESSOA P ON P.CodPessoa = A.CodPessoa "
            "JOIN HISTORICOMATRICULATURMAPG H ON H.CodPessoa = A.CodPessoa AND "
            "H.NrSeqAlunoCursoPG = A.NrSeqAlunoCursoPG "
            "JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = H.CodAtividadeEnsino AND "
            "AE.CodOrgao = :CodOrgao");
    return QStringLiteral(
        "FROM ALUNODISCIPLINAPG A JOIN ADMINI.v_PESSOA P ON P.CodPessoa = A.CodPessoa "
        "JOIN HISTORICOMATRICULATURMAPG H ON H.CodPessoa = A.CodPessoa AND "
        "H.NrSeqAlunoDisciplinaPG = A.NrSeqAlunoDisciplinaPG");
}

// The WHERE that goes with turmasDoAluno: both use the alias A and must be called with the same
// kind. Callers append more text to it, so what follows has to begin with AND.
QString condicaoAluno(Alunado a)
{
    return a == Alunado::OutroPrograma
               ? QStringLiteral("WHERE A.CodOrgaoEnsino <> :CodOrgao")
               : QStringLiteral("WHERE A.CodTipoVinculo = :Vinculo AND A.CodOrgao = :CodOrgao");
}

} // namespace

// The variant is looked up here as well as in the body, because the base class needs the
// application code before any local exists.
TFormAtestadoAluno::TFormAtestadoAluno(Alunado alunado, const frame::Contexto& contexto,
                                       QWidget* parent)
    : TFormSelecaoRelatorio(contexto, QLatin1String(variante(alunado).aplicacao), true, parent),
      m_alunado(alunado)
{
    const Variante v = variante(alunado);
    setObjectName(QStringLiteral("FormAtestadoAluno"));
    setWindowTitle(u8(v.titulo));
    // The window deletes itself when closed, so it has to be created with new and not kept by its
    // creator.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    // The position of an option is what CondicaoTipo and InicializaRelatorio receive. Reordering
    // the texts would change which activities are selected.
    RGTipoAtestado = std::make_unique<GrupoOpcoes>(
        this, "RGTipoAtestado", QStringLiteral("Atestado"),
        QStringList{u8(v.primeiroTipo), QStringLiteral("Disciplinas Cursadas"),
                    QStringLiteral("Disciplinas Aprovadas")},
        v.tipoPadrao);
    RadioGroup1 = std::make_unique<GrupoOpcoes>(this, "RadioGroup1",
                                                QStringLiteral("Imprimir logo do Programa?"),
                                                QStringList{QStringLiteral("Sim"), u8("Não")}, 0);
    topo->addWidget(RGTipoAtestado->caixa());
    topo->addWidget(RadioGroup1->caixa());
    layout->addLayout(topo);

    auto* grade = new QGridLayout;
    // Adds one row: label, box and search button. The button is named after the box, so
    // "EditAluno" gives "EditAlunoBotao", and is handed back through botao because the return
    // value is the box.
    const auto linha = [this, grade](int i, QWidget* rotulo, const char* nome,
                                     QToolButton** botao) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setClearButtonEnabled(true);
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome) + QStringLiteral("Botao"));
        b->setText(QStringLiteral("..."));
        grade->addWidget(rotulo, i, 0);
        grade->addWidget(e, i, 1);
        grade->addWidget(b, i, 2);
        *botao = b;
        return e;
    };
    QToolButton *bPrograma, *bAluno;
    EditPrograma =
        linha(0, new QLabel(QStringLiteral("Programa:"), this), "EditPrograma", &bPrograma);
    EditAluno = linha(1, new QLabel(QStringLiteral("Aluno:"), this), "EditAluno", &bAluno);
    CBPeriodo = new QCheckBox(u8("Período Letivo:"), this);
    CBPeriodo->setObjectName(QStringLiteral("CBPeriodo"));
    // The check box stands in the label column of this row. The box and its button stay hidden
    // until it is checked.
    EditPeriodo = linha(2, CBPeriodo, "EditPeriodo", &EditPeriodoBotao);
    EditPeriodo->setVisible(false);
    EditPeriodoBotao->setVisible(false);
    layout->addLayout(grade);
    layout->addWidget(new QLabel(QStringLiteral("Texto Complementar:"), this));
    Texto = new QPlainTextEdit(this);
    Texto->setObjectName(QStringLiteral("Texto"));
    layout->addWidget(Texto);
    const auto [visualizar, imprimir] =
        BotoesPedido(this, layout, "Visualizar", "BitBtn1", "Imprimir", "BitBtn2");

    ui::onClick(bPrograma, this, &TFormAtestadoAluno::EditProgramaButtonClick);
    ui::onClick(bAluno, this, &TFormAtestadoAluno::EditAlunoButtonClick);
    ui::onClick(EditPeriodoBotao, this, &TFormAtestadoAluno::EditPeriodoButtonClick);
    // An emptied box clears its choice and those that hang on it.
    connect(EditPrograma, &QLineEdit::textChanged, this, [this](const QString& t) {
        // The searches fill the box with setText, which also fires this signal; a text that is not
        // empty must leave the codes alone.
        if (!t.isEmpty())
            return;
        m_orgao = 0;
        LimpaAluno();
    });
    connect(EditAluno, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty())
            LimpaAluno();
    });
    connect(EditPeriodo, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty())
            m_periodo = 0;
    });
    // Unchecking drops the period at once, so that checking again starts from an empty box and not
    // from a hidden old choice.
    connect(CBPeriodo, &QCheckBox::toggled, this, [this](bool marcada) {
        EditPeriodo->setVisible(marcada);
        EditPeriodoBotao->setVisible(marcada);
        if (!marcada)
            LimpaPeriodo();
    });
    // The student was found under the condition of the former kind and may have no activities of
    // the new one. idClicked comes from clicks, not from setChecked, so the default marked in the
    // constructor does not trigger it.
    if (v.tipoLimpaAluno)
        connect(RGTipoAtestado->grupo(), &QButtonGroup::idClicked, this, [this] { LimpaAluno(); });
    LigaBotoes(imprimir, visualizar);
    // A user of one program has it chosen.
    const db::RowSet unica = UnidadeUnica(
        QStringLiteral("SELECT DISTINCT UPPER(O.NomeOrgao) AS NomeOrgao, O.CodOrgao, "
                       "O.CodOrgaoHierarquicamSuperior, PPG.CodPrograma FROM ADMINI.ORGAO O, "
                       "PROGRAMAPG PPG") +
        TabelaDireitos() + QStringLiteral(" WHERE PPG.CodOrgao = O.CodOrgao") +
        CondicaoDireitos(QStringLiteral("PPG.CodOrgao")) + QStringLiteral(" ORDER BY NomeOrgao"));
    // Row 0 is taken over as if it had been picked in the search. The rights go into the statement
    // in two places: TabelaDireitos extends the FROM list and CondicaoDireitos the WHERE.
    if (!unica.isEmpty()) {
        EditPrograma->setText(unica.text(0, QStringLiteral("NomeOrgao")));
        EditPrograma->setCursorPosition(0);
        m_orgao = unica.integer(0, QStringLiteral("CodOrgao"));
    }
}

TFormAtestadoAluno::~TFormAtestadoAluno() = default;

// Clearing a filled box fires its textChanged, whose handler calls this method again. The inner
// call finds the box empty, so clear() changes nothing, no further signal comes and the recursion
// ends.
void TFormAtestadoAluno::LimpaAluno()
{
    m_pessoa = 0;
    EditAluno->clear();
    LimpaPeriodo();
}

// Zero is also what Solicita passes for a request without a period.
void TFormAtestadoAluno::LimpaPeriodo()
{
    m_periodo = 0;
    EditPeriodo->clear();
}

// The student and the period are dropped before the search opens, so they are gone whatever the
// user does in it. DISTINCT gives one row to a unit that has several programs.
void TFormAtestadoAluno::EditProgramaButtonClick()
{
    LimpaAluno();
    localiza::DefinicaoLocaliza d = localiza::DefinicaoPesquisa(
        "Selecione o Programa",
        {QStringLiteral("SELECT DISTINCT O.NomeOrgao, O.CodOrgao, O.SiglaOrgao, O.NomeConsulta, "
                        "O.CodOrgaoHierarquicamSuperior"),
         QStringLiteral("FROM ADMINI.ORGAO O, PROGRAMAPG PPG"),
         QStringLiteral("WHERE PPG.CodOrgao = O.CodOrgao"), QStringLiteral("ORDER BY NomeOrgao")},
        {Campo("NomeOrgao", "Programa")
             .tipo("VARCHAR(72)")
             .largura(400)
             .sql("O.NomeOrgao")
             .visivel()
             .consulta(),
         Campo("CodOrgao").tipo("INTEGER")});
    // The filter must be in the definition before the search is created from it, and the name used
    // to activate it below must be the same.
    d.Filtros.append({.NomeFiltro = QStringLiteral("DireitosOrgao"),
                      .SQLFiltro = SqlFiltroDireitosOrgao(QStringLiteral("O.CodOrgao"))});
    auto dialogo = localiza::CriaPesquisa(Conexao(), this, "LocalizaPrograma", d);
    AtivaFiltroDireitos(*dialogo, QStringLiteral("DireitosOrgao"));
    dialogo->Escolhe([this](db::DataSet& q) {
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        EditPrograma->setText(q.field(QStringLiteral("NomeOrgao")).asString());
        // Shows the beginning of a name longer than the box.
        EditPrograma->setCursorPosition(0);
    });
}

// Lists the students of the chosen unit who have classes that fit the marked kind. The period is
// cleared first because it was picked from the classes of the former student.
void TFormAtestadoAluno::EditAlunoButtonClick()
{
    if (m_orgao == 0) {
        avisa("Deve selecionar um Programa antes.");
        return;
    }
    LimpaPeriodo();
    auto dialogo = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaAluno", "Selecione o Aluno",
        {QStringLiteral("SELECT DISTINCT A.CodPessoa, P.NomePessoa"), turmasDoAluno(m_alunado),
         condicaoAluno(m_alunado) +
             TQRAtestadoAluno::CondicaoTipo(m_alunado, RGTipoAtestado->indice()),
         QStringLiteral("ORDER BY NomePessoa")},
        {Campo("NomePessoa", "Nome")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("P.NomePessoa")
             .visivel()
             .consulta(),
         Campo("CodPessoa", "Cartão").tipo("INTEGER").largura(90).sql("A.CodPessoa").visivel()});
    // The bond kind is bound as text: "5" for Alunado::Sanduiche, "1" otherwise.
    localiza::ParametrosPesquisa(
        *dialogo, {{QStringLiteral("CodOrgao"), m_orgao},
                   {QStringLiteral("Vinculo"),
                    m_alunado == Alunado::Sanduiche ? QStringLiteral("5") : QStringLiteral("1")}});
    dialogo->Escolhe([this](db::DataSet& q) {
        EditAluno->setText(q.field(QStringLiteral("NomePessoa")).asString());
        EditAluno->setCursorPosition(0);
        m_pessoa = q.field(QStringLiteral("CodPessoa")).asInteger();
    });
}

// Offers the periods in which the chosen student has classes, highest code first. It uses the same
// FROM and WHERE as the student search, narrowed to m_pessoa, and so needs a student.
void TFormAtestadoAluno::EditPeriodoButtonClick()
{
    if (m_pessoa == 0) {
        avisa("Deve selecionar um Aluno programa antes.");
        return;
    }
    // Periods of the letter of the program's first period.
    const QVariant sigla = db::selectValue(
        Conexao(),
        QStringLiteral("SELECT PL.SiglaPeriodo FROM PERIODOLETIVO PL JOIN PROGRAMAPG P ON "
                       "P.PeriodoLetivoPrograma = PL.CodPeriodoLetivo WHERE P.CodOrgao = :O"),
        {{QStringLiteral("O"), m_orgao}});
    // For students of another program the list holds the periods with a grade, whichever kind is
    // marked. The other two follow the marked kind, as their student search does.
    const QString condicao =
        m_alunado == Alunado::OutroPrograma
            ? QStringLiteral(" AND H.Conceito IS NOT NULL")
            : TQRAtestadoAluno::CondicaoTipo(m_alunado, RGTipoAtestado->indice());
    // TIPOPERIODO is joined with LEFT JOIN, so a period without a type is still offered, with its
    // periodicity blank.
    auto dialogo = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPeriodoLetivo", "Selecione o Período Letivo",
        {QStringLiteral("SELECT DISTINCT ") + kPeriodoTexto +
             QStringLiteral(" AS PeriodoLetivo, TP.DenominacaoTipoPeriodo, PL.CodPeriodoLetivo"),
         turmasDoAluno(m_alunado) +
             QStringLiteral(" JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = "
                            "H.PeriodoLetivoValidade LEFT JOIN TIPOPERIODO TP ON "
                            "TP.CodTipoPeriodo = PL.CodTipoPeriodo"),
         condicaoAluno(m_alunado) +
             QStringLiteral(" AND PL.SiglaPeriodo = :Sigla AND A.CodPessoa = :CodPessoa") +
             condicao,
         QStringLiteral("ORDER BY PL.CodPeriodoLetivo DESC")},
        {Campo("PeriodoLetivo", "Período Letivo")
             .tipo("VARCHAR(9)")
             .largura(100)
             .sql(kPeriodoTexto)
             .visivel()
             .consulta(),
         Campo("DenominacaoTipoPeriodo", "Periodicidade")
             .tipo("VARCHAR(81)")
             .largura(200)
             .sql("TP.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("CodPeriodoLetivo").tipo("INTEGER").sql("PL.CodPeriodoLetivo")});
    localiza::ParametrosPesquisa(
        *dialogo, {{QStringLiteral("CodOrgao"), m_orgao},
                   {QStringLiteral("Sigla"), sigla.toString()},
                   {QStringLiteral("CodPessoa"), m_pessoa},
                   {QStringLiteral("Vinculo"),
                    m_alunado == Alunado::Sanduiche ? QStringLiteral("5") : QStringLiteral("1")}});
    // The separator keeps the text from being empty even when both fields are blank; otherwise the
    // box's handler would set m_periodo back to zero.
    dialogo->Escolhe([this](db::DataSet& q) {
        m_periodo = q.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        EditPeriodo->setText(q.field(QStringLiteral("PeriodoLetivo")).asString() +
                             QStringLiteral("  -  ") +
                             q.field(QStringLiteral("DenominacaoTipoPeriodo")).asString());
    });
}

// A missing program and a missing student are both reported in one attempt. The period is looked
// at when those two are there and its box is checked.
bool TFormAtestadoAluno::consiste()
{
    bool completo = true;
    if (EditPrograma->text().isEmpty()) {
        avisa("Você precisa selecionar um Programa.");
        completo = false;
    }
    if (EditAluno->text().isEmpty()) {
        avisa("Você precisa selecionar um Aluno.");
        completo = false;
    }
    if (completo && CBPeriodo->isChecked() && EditPeriodo->text().isEmpty()) {
        avisa("Você precisa selecionar um Período Letivo ou desmarque a opção.");
        completo = false;
    }
    return completo;
}

// The three report classes share one base, so the kind matters just for the creation; the filling
// below is common to them.
void TFormAtestadoAluno::Solicita(bool imprime)
{
    std::unique_ptr<TQRAtestadoAluno> rel;
    switch (m_alunado) {
    case Alunado::Avulso:
        rel = std::make_unique<TQRAtestadoAlunoEspecial>(Conexao());
        break;
    case Alunado::OutroPrograma:
        rel = std::make_unique<TQRAtestadoAlunoOutroPrograma>(Conexao());
        break;
    case Alunado::Sanduiche:
        rel = std::make_unique<TQRAtestadoAlunoSanduiche>(Conexao());
        break;
    }
    // Option 0 is "Sim" and passes the unit whose logo is wanted; "Não" passes -1.
    rel->CarregaLogotipoOrgao(RadioGroup1->indice() == 0 ? int(m_orgao) : -1);
    rel->InicializaRelatorio(m_orgao, m_pessoa, RGTipoAtestado->indice(),
                             CBPeriodo->isChecked() ? m_periodo : 0);
    rel->DefineTextoComplementar(Texto->toPlainText());
    // Read into a variable first: the next call moves rel away, and the order in which arguments
    // are evaluated is not fixed, so asking rel inside that call could reach a null pointer.
    const bool temDados = !rel->Vazio();
    ExecutaComDados(std::move(rel), temDados, imprime,
                    QStringLiteral("Não há dados para esta consulta!"));
}

void RegistraAtestadosAluno(frame::TFormPrincipal& principal)
{
    // The pointer argument is null and is never followed; it just carries the window class into
    // the lambda, where decltype recovers it. The result is the action that creates a window of
    // that class. principal is captured by reference and must outlive the actions.
    const auto nova = [&principal](auto* tipo) {
        using T = std::remove_pointer_t<decltype(tipo)>;
        return [&principal] { principal.MostraNovaJanela(new T(principal.contexto())); };
    };
    principal.LigaAcao(QStringLiteral("ActionAtestadosAlunoEsp"),
                       nova(static_cast<TFormAtestadoAlunoEspecial*>(nullptr)));
    principal.LigaAcao(QStringLiteral("ActionAtestadoAlunoOutro"),
                       nova(static_cast<TFormAtestadoAlunoOutroPrograma*>(nullptr)));
    principal.LigaAcao(QStringLiteral("ActionAtestadoAlunoSanduice"),
                       nova(static_cast<TFormAtestadoAlunoSanduiche*>(nullptr)));
}

} // namespace relgeral
