/*
 * Window that asks for course transcripts in one of two ways. With CBAluno ticked, Solicita
 * prepares a single transcript and runs it through m_pedidos; otherwise it turns the program,
 * course and date choices into CriteriosHistoricos and opens a TFormHistoricosAlunos window with
 * the matching students. The check boxes steer the rest: their click handlers drop choices that no
 * longer apply, then AplicaRegras enables what is still possible. The typed observation travels in
 * a temporary table, not in the options, and is written before the transcript or the list is
 * created. Zero in a code field means nothing chosen.
 */
#include "relatorios/geral/formhistoricos.h"

#include "alunos/aberturahistorico.h"
#include "components/localiza/pesquisa.h"
#include "frame/clausuladireitos.h"
#include "frame/contexto.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/validationerror.h"
#include "relatorios/geral/formhistoricosalunos.h"
#include "relatorios/geral/relhistoricoaluno.h"
#include "relatorios/geral/textos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

namespace relgeral {

namespace {

// The date typed dd/mm/yyyy; none when blank.
std::optional<QDate> dataDaCaixa(const QLineEdit* caixa)
{
    // The input mask keeps its slashes in text() even when nothing was typed, so an untouched box
    // is not an empty string. Looking for a digit is what tells blank from filled.
    if (!caixa->text().contains(QRegularExpression(QStringLiteral("\\d"))))
        return std::nullopt;
    const QDate d = QDate::fromString(caixa->text(), QStringLiteral("dd/MM/yyyy"));
    // Text with digits that is no real day ends up here: 31/02/2024 and a half-typed date both
    // fail to parse and throw, which abandons the whole request.
    if (!d.isValid())
        throw util::ValidationError(u8("Data inválida!"), util::ValidationError::Severity::Warning);
    return d;
}

// Returns void so that a caller can warn and leave in one statement, as in return recusa(...).
void recusa(const char* texto)
{
    ui::MessageService::instance().warning(u8(texto));
}

} // namespace

// The table exists afterwards in either case: a blank text leaves it empty instead of absent, and
// a previous observation never survives into the next request.
void GravaObservacaoHistorico(const QSqlDatabase& database, const QString& texto)
{
    // A table left by an earlier request on this connection would make the CREATE below fail.
    db::exec(database, QStringLiteral("DROP TABLE IF EXISTS ") + alunos::kTabelaHistorico);
    // The column is made as wide as the text, so 120 characters give VARCHAR(120). A blank text
    // has size 0, and the minimum of 1 keeps the declaration from becoming VARCHAR(0).
    db::exec(database, QStringLiteral("CREATE TEMP TABLE %1 (Obs VARCHAR(%2))")
                           .arg(alunos::kTabelaHistorico)
                           .arg(std::max<qsizetype>(texto.size(), 1)));
    // The text is bound as a parameter, so quotes and line breaks typed in the memo need no
    // escaping.
    if (!texto.isEmpty())
        db::exec(database,
                 QStringLiteral("INSERT INTO ") + alunos::kTabelaHistorico +
                     QStringLiteral(" (Obs) VALUES (:Obs)"),
                 {{QStringLiteral("Obs"), texto}});
}

TFormHistoricos::TFormHistoricos(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent)
{
    setObjectName(QStringLiteral("FormHistoricos"));
    setWindowTitle(u8("Históricos"));
    auto* layout = new QVBoxLayout(this);

    auto* opcoes = new QGroupBox(u8("Opções:"), this);
    opcoes->setObjectName(QStringLiteral("GroupBoxOpcoes"));
    auto* lo = new QHBoxLayout(opcoes);
    const auto caixa = [&](const char* texto, const char* nome) {
        auto* c = new QCheckBox(u8(texto), opcoes);
        c->setObjectName(QLatin1String(nome));
        lo->addWidget(c);
        return c;
    };
    CBAluno = caixa("Por Aluno", "CBAluno");
    CBPrograma = caixa("Por Programa", "CBPrograma");
    CBCurso = caixa("Por Curso", "CBCurso");
    CBIng = caixa("Por Ingresso", "CBIng");
    CBAfast = caixa("Por Afastamento", "CBAfast");
    CBAluno->setChecked(true);
    layout->addWidget(opcoes);

    auto* grade = new QGridLayout;
    // Builds a row with label, read-only edit, search button and clear button, and returns the
    // three controls as one Escolha so that AplicaRegras can switch them together. The edit spans
    // columns 1 to 3, which the date rows below use for the first date, the joining word and the
    // second date.
    const auto escolha = [&](int linha, const char* rotulo, const char* nome, const char* limpa,
                             void (TFormHistoricos::*clique)(), void (TFormHistoricos::*apaga)()) {
        grade->addWidget(new QLabel(u8(rotulo), this), linha, 0);
        Escolha e;
        e.edit = new QLineEdit(this);
        e.edit->setObjectName(QLatin1String(nome));
        e.edit->setReadOnly(true);
        e.botao = new QToolButton(this);
        e.botao->setObjectName(QLatin1String(nome) + QStringLiteral("Button"));
        e.botao->setText(QStringLiteral("..."));
        e.limpa = new QToolButton(this);
        e.limpa->setObjectName(QLatin1String(limpa));
        e.limpa->setText(QStringLiteral("X"));
        e.limpa->setToolTip(QStringLiteral("Limpar Campo"));
        grade->addWidget(e.edit, linha, 1, 1, 3);
        grade->addWidget(e.botao, linha, 4);
        grade->addWidget(e.limpa, linha, 5);
        ui::onClick(e.botao, this, clique);
        ui::onClick(e.limpa, this, apaga);
        return e;
    };
    m_aluno = escolha(0, "Aluno:", "ComboAluno", "ApagaAluno",
                      &TFormHistoricos::ComboAlunoButtonClick, &TFormHistoricos::LimpaAluno);
    m_programa =
        escolha(1, "Programa:", "ComboPrograma", "ApagaPrograma",
                &TFormHistoricos::ComboProgramaButtonClick, &TFormHistoricos::LimpaPrograma);
    m_curso = escolha(2, "Curso:", "ComboCurso", "ApagaCurso",
                      &TFormHistoricos::ComboCursoButtonClick, &TFormHistoricos::LimpaCurso);
    // The positions are fixed: 0 and 1 are the admission range, 2 and 3 the leave range, and both
    // AplicaRegras and Solicita count on it. Object names start at 1, so m_datas[0] is DateEdit1.
    for (int i = 0; i < 4; ++i) {
        m_datas[i] = new QLineEdit(this);
        m_datas[i]->setObjectName(QStringLiteral("DateEdit%1").arg(i + 1));
        m_datas[i]->setInputMask(QStringLiteral("99/99/9999"));
    }
    const auto periodo = [&](int linha, const char* rotulo, QLineEdit* de, QLineEdit* ate) {
        grade->addWidget(new QLabel(u8(rotulo), this), linha, 0);
        grade->addWidget(de, linha, 1);
        grade->addWidget(new QLabel(QStringLiteral("e"), this), linha, 2);
        grade->addWidget(ate, linha, 3);
    };
    periodo(3, "Ingresso entre:", m_datas[0], m_datas[1]);
    periodo(4, "Afastamento entre:", m_datas[2], m_datas[3]);
    layout->addLayout(grade);

    auto* tipo = new QGroupBox(u8("Aluno:"), this);
    tipo->setObjectName(QStringLiteral("RadioGroupAluno"));
    m_historicoCurso = new QRadioButton(u8("Histórico Curso"), tipo);
    m_historicoCurso->setObjectName(QStringLiteral("RBHistoricoCurso"));
    m_historicoCurso->setChecked(true);
    (new QHBoxLayout(tipo))->addWidget(m_historicoCurso);
    layout->addWidget(tipo);

    layout->addWidget(
        new QLabel(u8("Observação para ser impressa somente neste\nhistórico:"), this));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setMaximumHeight(60);
    layout->addWidget(Memo1);

    auto* impressao = new QGroupBox(u8("Opções de Impressão:"), this);
    impressao->setObjectName(QStringLiteral("GroupBoxImpressao"));
    auto* li = new QGridLayout(impressao);
    // Caption, object name and whether Sim is the default. Solicita finds each answer through the
    // object name, so a name changed here must be changed there as well.
    const std::tuple<const char*, const char*, bool> escolhas[] = {
        {"Currículo", "RGCurriculo", false},
        {"Situação", "RGSituacao", false},
        {"Banca", "RGBanca", true},
        {"Logotipo", "RGLogotipo", true},
        {"Avaliação Parcial Banca", "RGAvaliacao", true},
        {"Só Aprovados", "RGAprovados", false},
        {"Melhores Conceitos", "RGMelhores", false},
        {"Projeto", "RGProjeto", false}};
    int n = 0;
    for (const auto& [rotulo, nome, padrao] : escolhas) {
        // A group box per option keeps its Sim and Não exclusive between themselves without
        // affecting the radio buttons of the other options.
        auto* g = new QGroupBox(u8(rotulo), impressao);
        g->setObjectName(QLatin1String(nome));
        auto* gl = new QHBoxLayout(g);
        auto* s = new QRadioButton(QStringLiteral("Sim"), g);
        s->setObjectName(QLatin1String(nome) + QStringLiteral("Sim"));
        auto* nao = new QRadioButton(u8("Não"), g);
        nao->setObjectName(QLatin1String(nome) + QStringLiteral("Nao"));
        (padrao ? s : nao)->setChecked(true);
        gl->addWidget(s);
        gl->addWidget(nao);
        // Four options to a row: the fifth, with n = 4, lands in row 1, column 0, and the eighth,
        // with n = 7, in row 1, column 3.
        li->addWidget(g, n / 4, n % 4);
        ++n;
    }
    layout->addWidget(impressao);

    auto* botoes = new QHBoxLayout;
    auto* visualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    visualizar->setObjectName(QStringLiteral("BVisualizar"));
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("BitBtn1"));
    botoes->addStretch();
    botoes->addWidget(visualizar);
    botoes->addWidget(imprimir);
    layout->addLayout(botoes);

    ui::onClick(CBAluno, this, &TFormHistoricos::CBAlunoClick);
    ui::onClick(CBPrograma, this, &TFormHistoricos::CBProgramaClick);
    ui::onClick(CBCurso, this, &TFormHistoricos::CBCursoClick);
    // An unticked range keeps no dates: they would still turn the active-only rule off.
    connect(CBIng, &QCheckBox::clicked, this, [this](bool marcado) {
        if (!marcado) {
            m_datas[0]->clear();
            m_datas[1]->clear();
        }
        AplicaRegras();
    });
    connect(CBAfast, &QCheckBox::clicked, this, [this](bool marcado) {
        if (!marcado) {
            m_datas[2]->clear();
            m_datas[3]->clear();
        }
        AplicaRegras();
    });
    // Both buttons go through the same method and differ only in the flag. The ui::reporting
    // wrapper is there for exceptions such as the one an invalid date throws.
    connect(visualizar, &QPushButton::clicked, this, ui::reporting([this] { Solicita(false); }));
    connect(imprimir, &QPushButton::clicked, this, ui::reporting([this] { Solicita(true); }));
    SetIDENTIFICACAO(QStringLiteral("pg0169"));
    FormCreate();
    // Calling setChecked in the code above does not emit clicked, so the enabled states have to be
    // worked out once by hand for the initial Por Aluno.
    AplicaRegras();
    Estado_dos_Botoes(BotoesBarra{});
}

TFormHistoricos::~TFormHistoricos() = default;

// The base runs first, so the default BotoesBarra set afterwards is what remains, whatever the
// state.
void TFormHistoricos::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    // Nothing here is edited.
    Estado_dos_Botoes(BotoesBarra{});
}

// Each activation returns to Navegando through the override above, which also sets the toolbar
// buttons again.
void TFormHistoricos::FormActivate()
{
    AlteraEstadoForm(EstadoForm::Navegando);
}

// Pending report requests are asked first and can refuse the closing; the base class is consulted
// only when they do not.
bool TFormHistoricos::FormCloseQuery()
{
    if (m_pedidos.RecusaFechar())
        return false;
    return TFormAncestral::FormCloseQuery();
}

// Works out every enabled state from the five ticks alone, so it can be called after any change
// and repeating it does no harm. Student mode excludes the other four, program and course exclude
// each other, and the date ranges combine with either or stand alone. With Por Programa and Por
// Ingresso ticked, for instance, Por Aluno and Por Curso are disabled while Por Afastamento stays
// available.
void TFormHistoricos::AplicaRegras()
{
    const bool aluno = CBAluno->isChecked();
    const bool programa = CBPrograma->isChecked(), curso = CBCurso->isChecked();
    const bool ingresso = CBIng->isChecked(), afastamento = CBAfast->isChecked();
    // While Por Aluno is ticked the other four are disabled, and while one of those is ticked Por
    // Aluno is. Changing mode therefore means unticking first; with nothing ticked, all five are
    // enabled.
    CBAluno->setEnabled(!programa && !curso && !ingresso && !afastamento);
    CBPrograma->setEnabled(!aluno && !curso);
    CBCurso->setEnabled(!aluno && !programa);
    CBIng->setEnabled(!aluno);
    CBAfast->setEnabled(!aluno);
    const auto liga = [](const Escolha& e, bool ligado) {
        e.edit->setEnabled(ligado);
        e.botao->setEnabled(ligado);
        e.limpa->setEnabled(ligado);
    };
    liga(m_aluno, aluno);
    liga(m_programa, !aluno && programa);
    liga(m_curso, !aluno && curso);
    // Each pair of date boxes follows its own tick, so a range cannot be typed before it is
    // switched on.
    m_datas[0]->setEnabled(!aluno && ingresso);
    m_datas[1]->setEnabled(!aluno && ingresso);
    m_datas[2]->setEnabled(!aluno && afastamento);
    m_datas[3]->setEnabled(!aluno && afastamento);
}

// Clears only on ticking. The program and course may still hold a choice from before their boxes
// were unticked, since unticking them does not clear it.
void TFormHistoricos::CBAlunoClick()
{
    if (CBAluno->isChecked()) {
        LimpaPrograma();
        LimpaCurso();
        for (QLineEdit* d : m_datas)
            d->clear();
    }
    AplicaRegras();
}

// Ticking drops the student and the course. Unticking leaves the chosen program in its field,
// where it does no harm because Solicita looks at the tick before the code.
void TFormHistoricos::CBProgramaClick()
{
    if (CBPrograma->isChecked()) {
        LimpaAluno();
        LimpaCurso();
    }
    AplicaRegras();
}

// Mirror of CBProgramaClick: student and program are dropped, while date ranges are kept because
// they can narrow a course too.
void TFormHistoricos::CBCursoClick()
{
    if (CBCurso->isChecked()) {
        LimpaAluno();
        LimpaPrograma();
    }
    AplicaRegras();
}

// The four codes come from one search row, so they are reset as a set. Solicita tests only
// m_pessoa and relies on the others being filled along with it.
void TFormHistoricos::LimpaAluno()
{
    m_aluno.edit->clear();
    m_pessoa = m_cursoAluno = m_vinculo = m_orgaoAluno = 0;
}

void TFormHistoricos::LimpaPrograma()
{
    m_programa.edit->clear();
    m_orgaoPrograma = 0;
}

// The unit goes with the course, since it is only kept to choose the logo for that course.
void TFormHistoricos::LimpaCurso()
{
    m_curso.edit->clear();
    m_codCurso = m_orgaoCurso = 0;
}

// Gives an extra AND condition limiting a search to units the user has rights on, or nothing when
// the user has full scope. The caller's WHERE must already hold a condition, because the result
// starts with AND. The column differs per query, such as C.CodOrgao or PP.CodOrgao, and goes into
// the SQL as written, so it has to be a literal from the code.
QString TFormHistoricos::direitos(const char* colunaOrgao) const
{
    if (usuario().EscopoTotal)
        return {};
    return QStringLiteral(" AND ") +
           frame::existeDireitoNoOrgao(QLatin1String(colunaOrgao),
                                       frame::aplicacaoSql(QStringLiteral("pg0169")));
}

// Lists links between student and course, not people: someone with two courses appears twice, and
// the line picked settles the course, link and unit as well as the person. Only levels with
// AmbitoNivelCursoPG equal to S are offered, as in the course search.
void TFormHistoricos::ComboAlunoButtonClick()
{
    using localiza::Campo;
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaAlunoHistoricos", "Selecione o Aluno",
        {QStringLiteral("SELECT P.NomePessoa, P.NrRegistroGeral, APG.DataIngresso, "
                        "UPPER(CU.NomeCurso || ' - ' || NCPG.NomeNivelCursoPG) AS NomeCurso, "
                        "P.CodPessoa, APG.CodCurso, APG.NrSeqAlunoCursoPG, C.CodOrgao"),
         QStringLiteral("FROM ALUNOPG APG JOIN ADMINI.v_PESSOA P ON P.CodPessoa = APG.CodPessoa "
                        "JOIN CURSOPG C ON C.CodCurso = APG.CodCurso JOIN CURSOQORVA CU ON "
                        "CU.CodCurso = C.CodCurso JOIN NIVELCURSOPG NCPG ON "
                        "NCPG.CodNivelCursoPG = C.CodNivelCursoPG"),
         QStringLiteral("WHERE NCPG.AmbitoNivelCursoPG = 'S'") + direitos("C.CodOrgao"),
         QStringLiteral("ORDER BY P.NomePessoa")},
        {Campo("NomePessoa", "Nome")
             .tipo("VARCHAR(72)")
             .largura(250)
             .visivel()
             .consulta()
             .atual()
             .sql("P.NomePessoa"),
         Campo("NrRegistroGeral", "Identidade").tipo("VARCHAR(20)").largura(90).visivel(),
         Campo("DataIngresso", "Ingresso").tipo("DATE").largura(80).visivel(),
         Campo("NomeCurso", "Curso").tipo("VARCHAR(120)").largura(250).visivel(),
         Campo("CodPessoa", "Cartão Qorva").tipo("INTEGER").sql("P.CodPessoa"),
         Campo("CodCurso").tipo("INTEGER"), Campo("NrSeqAlunoCursoPG").tipo("INTEGER"),
         Campo("CodOrgao").tipo("INTEGER")},
        false);
    // Person, course and link identify the transcript for CriaTranscricao; the unit is kept just
    // for the logo.
    d->Escolhe([this](db::DataSet& e) {
        m_aluno.edit->setText(e.field(QStringLiteral("NomePessoa")).asString());
        m_pessoa = e.field(QStringLiteral("CodPessoa")).asInteger();
        m_cursoAluno = e.field(QStringLiteral("CodCurso")).asInteger();
        m_vinculo = e.field(QStringLiteral("NrSeqAlunoCursoPG")).asInteger();
        m_orgaoAluno = e.field(QStringLiteral("CodOrgao")).asInteger();
    });
}

void TFormHistoricos::ComboProgramaButtonClick()
{
    using localiza::Campo;
    // DISTINCT shows a unit once even if PROGRAMAPG has several rows for it. WHERE 1 = 1 gives
    // direitos a condition to attach to, and ORDER BY 1 sorts by the first selected column, the
    // upper-case name.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaProgramaHistoricos", "Selecione o Programa",
        {QStringLiteral("SELECT DISTINCT UPPER(O.NomeOrgao) AS NomeOrgao, O.CodOrgaoReferencia, "
                        "O.CodOrgao"),
         QStringLiteral("FROM ADMINI.ORGAO O JOIN PROGRAMAPG PP ON PP.CodOrgao = O.CodOrgao"),
         QStringLiteral("WHERE 1 = 1") + direitos("PP.CodOrgao"), QStringLiteral("ORDER BY 1")},
        {Campo("NomeOrgao", "Programa")
             .tipo("VARCHAR(120)")
             .largura(350)
             .visivel()
             .consulta()
             .atual()
             .sql("UPPER(O.NomeOrgao)"),
         Campo("CodOrgaoReferencia").tipo("INTEGER"), Campo("CodOrgao").tipo("INTEGER")});
    d->Escolhe([this](db::DataSet& e) {
        m_programa.edit->setText(e.field(QStringLiteral("NomeOrgao")).asString());
        m_orgaoPrograma = e.field(QStringLiteral("CodOrgao")).asInteger();
    });
}

void TFormHistoricos::ComboCursoButtonClick()
{
    using localiza::Campo;
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaCursoHistoricos", "Selecione o Curso",
        {QStringLiteral("SELECT CU.NomeCurso, NCPG.NomeNivelCursoPG, C.CodCurso, "
                        "C.CodNivelCursoPG, C.CodOrgao"),
         QStringLiteral("FROM CURSOPG C JOIN CURSOQORVA CU ON CU.CodCurso = C.CodCurso JOIN "
                        "NIVELCURSOPG NCPG ON NCPG.CodNivelCursoPG = C.CodNivelCursoPG"),
         QStringLiteral("WHERE NCPG.AmbitoNivelCursoPG = 'S'") + direitos("C.CodOrgao"),
         QStringLiteral("ORDER BY CU.NomeCurso")},
        {Campo("NomeCurso", "Curso")
             .tipo("VARCHAR(72)")
             .largura(300)
             .visivel()
             .consulta()
             .atual()
             .sql("CU.NomeCurso"),
         Campo("NomeNivelCursoPG", "Nível").tipo("VARCHAR(72)").largura(120).visivel(),
         Campo("CodCurso").tipo("INTEGER").sql("C.CodCurso"),
         Campo("CodNivelCursoPG").tipo("INTEGER"), Campo("CodOrgao").tipo("INTEGER")});
    // The list is filtered by m_codCurso; m_orgaoCurso serves only to pick the logo.
    d->Escolhe([this](db::DataSet& e) {
        m_curso.edit->setText(e.field(QStringLiteral("NomeCurso")).asString());
        m_codCurso = e.field(QStringLiteral("CodCurso")).asInteger();
        m_orgaoCurso = e.field(QStringLiteral("CodOrgao")).asInteger();
    });
}

// Finds the Sim button by the name built in the constructor, so RGBanca looks for RGBancaSim. The
// argument must be one of the names in that table.
bool TFormHistoricos::sim(const char* opcao) const
{
    return ui::requireChild<QRadioButton>(*this, QLatin1String(opcao) + QStringLiteral("Sim"))
        ->isChecked();
}

// Checks that each ticked choice has been made, then follows the single-student path or the list
// path. The flag matters only to the first, because the list window has print and preview buttons
// of its own.
void TFormHistoricos::Solicita(bool imprime)
{
    const bool aluno = CBAluno->isChecked();
    // A missing choice is refused only while its box is ticked. With no box ticked nothing is
    // refused, and the request covers every program and course the user may see.
    if (aluno && m_pessoa == 0)
        return recusa("Você deve selecionar um Aluno!");
    if (!aluno && CBPrograma->isChecked() && m_orgaoPrograma == 0)
        return recusa("Você deve selecionar um Programa!");
    if (!aluno && CBCurso->isChecked() && m_codCurso == 0)
        return recusa("Você deve selecionar um Curso!");

    // These answers count in both paths. The four read further down are for the single student
    // only; the list path leaves them at the defaults of OpcoesTranscricao.
    OpcoesTranscricao o;
    OpcoesHistorico& h = o.historico;
    h.ImprimeBanca = sim("RGBanca");
    h.ImprimeCurriculo = sim("RGCurriculo");
    h.ImprimeSituacao = sim("RGSituacao");
    // The logo's unit depends on the path: the student's own, the program's or the course's. A
    // list selected by dates alone has no single unit and passes 0 even when Logotipo is Sim.
    const bool logo = sim("RGLogotipo");
    if (aluno) {
        // Must come before CriaTranscricao, which prepares the report data at once instead of
        // waiting for the printing.
        GravaObservacaoHistorico(Conexao(), Memo1->toPlainText());
        o.orgaoLogo = logo ? m_orgaoAluno : 0;
        // The screen asks for approved only, while the option asks whether to show the failed
        // ones, so the answer is inverted: Sim gives false.
        h.MostraReprovados = !sim("RGAprovados");
        h.MostraAvaliacaoBanca = sim("RGAvaliacao");
        h.MelhoresConceitos = sim("RGMelhores");
        h.ImprimeProjeto = sim("RGProjeto");
        m_pedidos.Executa(CriaTranscricao(Conexao(), m_pessoa, m_cursoAluno, m_vinculo, o),
                          imprime);
        return;
    }

    CriteriosHistoricos c;
    if (CBPrograma->isChecked())
        c.orgao = m_orgaoPrograma;
    if (CBCurso->isChecked())
        c.curso = m_codCurso;
    // All four boxes are parsed before anything is written, so an invalid date throws with the
    // observation table untouched and no list opened.
    std::optional<QDate> datas[4];
    for (int i = 0; i < 4; ++i)
        datas[i] = dataDaCaixa(m_datas[i]);
    // One date is enough to include students who have left. An admission start of 01/03/2020 alone
    // makes this false, while a ticked range with both boxes blank keeps it true.
    c.soAtivos = !datas[0] && !datas[1] && !datas[2] && !datas[3];
    // Either end may be blank, which leaves the range open on that side.
    if (CBIng->isChecked()) {
        c.ingressoDe = datas[0];
        c.ingressoAte = datas[1];
    }
    if (CBAfast->isChecked()) {
        c.afastamentoDe = datas[2];
        c.afastamentoAte = datas[3];
    }
    // Written once for the whole list; the list window does not touch this table itself.
    GravaObservacaoHistorico(Conexao(), Memo1->toPlainText());
    // The list's transcripts: every row, the evaluations and the project.
    o.orgaoLogo = logo ? (c.orgao > 0 ? m_orgaoPrograma : c.curso > 0 ? m_orgaoCurso : 0) : 0;
    // Static, so the count runs on across openings of this window: the first list is
    // FormHistoricosAlunos1, the next FormHistoricosAlunos2, and no two requests share a name.
    static quint64 contador = 0;
    // The lambda takes copies of the context, criteria and options, so creating the list does not
    // depend on this window or its locals still existing.
    const frame::Contexto ctx = contexto();
    ctx.barra->MostraJanela(QStringLiteral("FormHistoricosAlunos%1").arg(++contador),
                            [ctx, c, o] { return new TFormHistoricosAlunos(ctx, c, o); });
}

} // namespace relgeral
