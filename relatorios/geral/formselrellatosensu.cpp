/*
 * Builds the window that requests lato sensu student reports, in preview or in print. The type
 * radio chooses between two panels, one for the student lists and one for the card sheets, and
 * both work on the same course, edition and class held in members. Choices flow downward: picking
 * a course reloads the editions, picking an edition reloads the classes, and each reload drops the
 * choice below it. Zero or an empty string means nothing is chosen, which Solicita and
 * solicitaCartao test before they build a report and hand it to ExecutaComDados.
 */
#include "relatorios/geral/formselrellatosensu.h"

#include "components/localiza/pesquisa.h"
#include "frame/formprincipal.h"
#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"
#include "relatorios/geral/ativacao.h"
#include "relatorios/geral/fichacartao.h"
#include "relatorios/geral/sombreado.h"
#include "relatorios/geral/textos.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace relgeral {

namespace {

using localiza::Campo;

// Indexed by the type button's id, 0 to 2. Id 3, the card sheet, has no title here, so
// RadioGroup1Click must test the id before it reads this array.
const char* const kTitulos[] = {"Alunos Ativos", "Alunos Não Ativos", "Todos Alunos"};

// The radios get no explicit group here. Qt makes radios with the same parent exclusive, so the
// parent passed in decides which ones switch each other off.
QRadioButton* radio(QWidget* pai, const char* nome, const char* texto)
{
    auto* r = new QRadioButton(u8(texto), pai);
    r->setObjectName(QLatin1String(nome));
    return r;
}

// A list of the course's editions or classes, on a grid line.
QComboBox* combo(QGridLayout* grade, int linha, const char* rotulo, const char* nome)
{
    // The widget is taken from the grid itself, so the grid must already be installed on one when
    // this is called. A grid without a widget would give null, leaving the label and the box
    // without a parent.
    QWidget* pai = grade->parentWidget();
    grade->addWidget(new QLabel(u8(rotulo), pai), linha, 0);
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->setMinimumWidth(120);
    grade->addWidget(c, linha, 1, Qt::AlignLeft);
    return c;
}

// A box that takes no typing and its search button, on a grid line.
QLineEdit* caixaDeBusca(QGridLayout* grade, int linha, const char* rotulo, const char* nome,
                        QToolButton** botao)
{
    // As in combo, the grid must already sit on a widget. The button goes back through botao and
    // takes the box's name plus "Button", so "EditCurso" gives "EditCursoButton".
    QWidget* pai = grade->parentWidget();
    grade->addWidget(new QLabel(u8(rotulo), pai), linha, 0);
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    // The text can change only through code, so what the box shows stays in step with the ids that
    // the search callbacks store along with it.
    e->setReadOnly(true);
    e->setMinimumWidth(320);
    grade->addWidget(e, linha, 1);
    *botao = new QToolButton(pai);
    (*botao)->setObjectName(QLatin1String(nome) + QStringLiteral("Button"));
    (*botao)->setText(QStringLiteral("..."));
    grade->addWidget(*botao, linha, 2);
    return e;
}

// Shows the texto column and keeps the chave column as item data, which the selection handlers
// later read back as the edition or class key.
void preenche(QComboBox* c, const db::RowSet& linhas, const QString& texto, const QString& chave)
{
    // Held until the function returns, so clearing and refilling the box send no signals from it.
    const QSignalBlocker bloqueio(c);
    c->clear();
    for (int i = 0; i < linhas.size(); ++i)
        c->addItem(linhas.text(i, texto), linhas.value(i, chave));
    // Qt selects the first item added to an empty box. Going back to -1 leaves nothing selected,
    // matching the cleared m_edicao or m_turma of the callers.
    c->setCurrentIndex(-1);
}

void esvazia(QComboBox* c)
{
    const QSignalBlocker bloqueio(c);
    c->clear();
}

} // namespace

// Hooks the resizing behaviour in at the first Show. The dynamic property "ligado" remembers that
// it was done, so hiding and showing the window again does not hook it in a second time.
bool TFormSelRelLatoSensu::event(QEvent* e)
{
    // Back to its own size on every activation, the first one included.
    if (e->type() == QEvent::Show && !property("ligado").toBool()) {
        setProperty("ligado", true);
        VoltaAoNormalAoAtivar(*this);
    }
    // The event goes on to the base class in either case, as the Show still needs its normal
    // handling.
    return TFormSelecaoRelatorio::event(e);
}

// Creates both panels and connects their controls, then selects the first type. The handlers touch
// widgets of both panels, so the first handler call has to wait until everything exists.
TFormSelRelLatoSensu::TFormSelRelLatoSensu(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, QStringLiteral("pg0062"), true, parent)
{
    setObjectName(QStringLiteral("FormSelRelLatoSensu"));
    setWindowTitle(u8("Seleção de Relatorios Alunos Lato Sensu"));
    // Each use creates a window with new and nobody keeps the pointer, so closing the window is
    // what frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    auto* tipos = new QGroupBox(u8("Tipo de Relatórios:"), this);
    tipos->setObjectName(QStringLiteral("RadioGroup1"));
    auto* tiposLayout = new QHBoxLayout(tipos);
    RadioGroup1 = new QButtonGroup(this);
    const char* const nomesTipo[] = {"RadioGroup1Ativos", "RadioGroup1NaoAtivos",
                                     "RadioGroup1Todos", "RadioGroup1Ficha"};
    const char* const textosTipo[] = {"Alunos Ativos", "Alunos Não Ativos", "Todos Alunos",
                                      "Ficha Cartão Qorva"};
    for (int i = 0; i < 4; ++i) {
        QRadioButton* r = radio(tipos, nomesTipo[i], textosTipo[i]);
        // The id is the report type itself: 0 to 2 index kTitulos and are cast to TipoLato in
        // Solicita, and 3 means the card sheets. Reordering the buttons changes which report is
        // requested.
        RadioGroup1->addButton(r, i);
        tiposLayout->addWidget(r);
    }
    layout->addWidget(tipos);

    PanelAM = new QWidget(this);
    PanelAM->setObjectName(QStringLiteral("PanelAM"));
    auto* am = new QVBoxLayout(PanelAM);
    LabelTituloPanel = new QLabel(PanelAM);
    LabelTituloPanel->setObjectName(QStringLiteral("LabelTituloPanel"));
    am->addWidget(LabelTituloPanel);
    auto* grupos = new QGroupBox(QStringLiteral("Alunos:"), PanelAM);
    auto* gruposLayout = new QHBoxLayout(grupos);
    RBCurso = radio(grupos, "RBCurso", "Por Curso");
    RBEdicao = radio(grupos, "RBEdicao", "Por Edição");
    RBTurma = radio(grupos, "RBTurma", "Por Turma");
    for (QRadioButton* r : {RBCurso, RBEdicao, RBTurma})
        gruposLayout->addWidget(r);
    am->addWidget(grupos);
    auto* dadosAM = new QWidget(PanelAM);
    auto* gradeAM = new QGridLayout(dadosAM);
    // Needed just long enough to connect the click. The card panel's search buttons are kept in
    // members instead, because habilitaCombosCartao switches them on and off.
    QToolButton* botaoCursoAM = nullptr;
    EditCurso = caixaDeBusca(gradeAM, 0, "Curso:", "EditCurso", &botaoCursoAM);
    DBLookupComboEdicao = combo(gradeAM, 1, "Edição:", "DBLookupComboEdicao");
    DBLookupComboTurma = combo(gradeAM, 2, "Turma:", "DBLookupComboTurma");
    am->addWidget(dadosAM);
    layout->addWidget(PanelAM);

    PanelFichaCartao = new QGroupBox(u8("Ficha cartão Qorva"), this);
    PanelFichaCartao->setObjectName(QStringLiteral("PanelFichaCartao"));
    auto* ficha = new QVBoxLayout(PanelFichaCartao);
    auto* modos = new QHBoxLayout;
    RBAlunoCartao = radio(PanelFichaCartao, "RBAlunoCartao", "Aluno");
    RBTurmaCartao = radio(PanelFichaCartao, "RBTurmaCartao", "Turma");
    modos->addWidget(RBAlunoCartao);
    modos->addWidget(RBTurmaCartao);
    modos->addStretch();
    ficha->addLayout(modos);
    auto* dadosFicha = new QWidget(PanelFichaCartao);
    auto* gradeFicha = new QGridLayout(dadosFicha);
    QToolButton* botaoAluno = nullptr;
    QToolButton* botaoCursoFicha = nullptr;
    ComboEditAluno = caixaDeBusca(gradeFicha, 0, "Aluno:", "ComboEditAluno", &botaoAluno);
    ComboEditCurso = caixaDeBusca(gradeFicha, 1, "Curso:", "ComboEditCurso", &botaoCursoFicha);
    ComboEditAlunoButton = botaoAluno;
    ComboEditCursoButton = botaoCursoFicha;
    DBLookUpComboEdicaoCartao = combo(gradeFicha, 2, "Edição:", "DBLookUpComboEdicaoCartao");
    DBLookUpComboTurmaCartao = combo(gradeFicha, 3, "Turma:", "DBLookUpComboTurmaCartao");
    ficha->addWidget(dadosFicha);
    layout->addWidget(PanelFichaCartao);

    const auto [visualizar, imprimir] =
        BotoesPedido(this, layout, "Visualizar", "BitBtn1", "Imprimir", "BitBtn2");
    // Print comes first here, whereas BotoesPedido returns preview first. Swapping the two would
    // exchange the actions of the buttons.
    LigaBotoes(imprimir, visualizar);

    connect(RadioGroup1, &QButtonGroup::idClicked, this,
            [this](int id) { ui::reportErrors([this, id] { RadioGroup1Click(id); }); });
    connect(RBCurso, &QRadioButton::clicked, this, ui::reporting([this] { RBCursoClick(); }));
    connect(RBEdicao, &QRadioButton::clicked, this, ui::reporting([this] { RBEdicaoClick(); }));
    connect(RBTurma, &QRadioButton::clicked, this, ui::reporting([this] { RBTurmaClick(); }));
    connect(RBAlunoCartao, &QRadioButton::clicked, this, [this] { RBAlunoCartaoClick(); });
    connect(RBTurmaCartao, &QRadioButton::clicked, this, [this] { RBTurmaCartaoClick(); });
    // One handler serves the course buttons of both panels, since they choose the same course.
    for (QToolButton* b : {botaoCursoAM, botaoCursoFicha})
        connect(b, &QToolButton::clicked, this,
                ui::reporting([this] { ComboCursoAMButtonClick(); }));
    connect(botaoAluno, &QToolButton::clicked, this,
            ui::reporting([this] { ComboEditAlunoButtonClick(); }));
    // QComboBox::activated comes from a choice by the user and not from setCurrentIndex, so a
    // handler that moves the twin box does not call itself again.
    for (QComboBox* c : {DBLookupComboEdicao, DBLookUpComboEdicaoCartao})
        connect(c, &QComboBox::activated, this,
                [this](int i) { ui::reportErrors([this, i] { DBLookUpComboEdicaoChange(i); }); });
    for (QComboBox* c : {DBLookupComboTurma, DBLookUpComboTurmaCartao})
        connect(c, &QComboBox::activated, this,
                [this](int i) { ui::reportErrors([this, i] { DBLookupComboTurmaClick(i); }); });

    // Active students by class.
    RadioGroup1->button(0)->setChecked(true);
    // setChecked does not emit a click, so the handler is called by hand to set the panels' first
    // state. With no course chosen yet it runs no query.
    RadioGroup1Click(0);
}

void TFormSelRelLatoSensu::aviso(const char* texto)
{
    ui::MessageService::instance().warning(u8(texto));
}

// Switches panels according to the type id. A list type always goes back to grouping by class, so
// a user who had "Por Curso" and changes the type finds "Por Turma" checked.
void TFormSelRelLatoSensu::RadioGroup1Click(int tipo)
{
    if (tipo < 3) {
        LabelTituloPanel->setText(u8(kTitulos[tipo]));
        RBTurma->setChecked(true);
        // Called by hand because setChecked emits no click. It enables both boxes and reopens the
        // lists if RBCursoClick had closed them.
        RBTurmaClick();
        EditCurso->setEnabled(true);
        PanelFichaCartao->hide();
        PanelAM->show();
        return;
    }
    // The card panel always opens in student mode, and the handler is again called by hand to
    // match the enabled controls to it.
    RBAlunoCartao->setChecked(true);
    RBAlunoCartaoClick();
    PanelAM->hide();
    PanelFichaCartao->show();
}

// Exactly one side of the card panel is usable at a time: the student box with its button, or the
// course, edition and class controls.
void TFormSelRelLatoSensu::habilitaCombosCartao(bool turma)
{
    ComboEditAluno->setEnabled(!turma);
    ComboEditAlunoButton->setEnabled(!turma);
    ComboEditCurso->setEnabled(turma);
    ComboEditCursoButton->setEnabled(turma);
    DBLookUpComboEdicaoCartao->setEnabled(turma);
    DBLookUpComboTurmaCartao->setEnabled(turma);
}

void TFormSelRelLatoSensu::RBAlunoCartaoClick()
{
    habilitaCombosCartao(false);
}

// The lists may be closed on arrival here, for instance after "Por Curso". They are then loaded
// from the stored course, while lists already open keep their selections.
void TFormSelRelLatoSensu::RBTurmaCartaoClick()
{
    habilitaCombosCartao(true);
    // The class lists follow the course already chosen.
    if (!m_edicoesAbertas && m_curso != 0)
        abreEdicoes();
    if (!m_turmasAbertas && m_edicoesAbertas)
        abreTurmas();
}

// Loads the editions of m_curso into the boxes of both panels. Callers make sure that a course is
// chosen and that the class list is closed, so no class of an earlier edition survives the reload.
void TFormSelRelLatoSensu::abreEdicoes()
{
    const db::RowSet linhas =
        db::select(Conexao(),
                   QStringLiteral("SELECT CPGE.EdicaoCurso, CPGE.AnoInicio FROM CURSOPGEDICAO CPGE "
                                  "WHERE CPGE.CodCurso = :CodCurso ORDER BY CPGE.AnoInicio DESC, "
                                  "CPGE.EdicaoCurso DESC"),
                   {{QStringLiteral("CodCurso"), m_curso}});
    // Both boxes are filled from the same rows in the same order, so an index means the same
    // edition in either. DBLookUpComboEdicaoChange depends on this.
    for (QComboBox* c : {DBLookupComboEdicao, DBLookUpComboEdicaoCartao})
        preenche(c, linhas, QStringLiteral("AnoInicio"), QStringLiteral("EdicaoCurso"));
    // The boxes now show no selection, so the stored edition has to go as well.
    m_edicao = 0;
    m_edicoesAbertas = true;
}

void TFormSelRelLatoSensu::fechaEdicoes()
{
    for (QComboBox* c : {DBLookupComboEdicao, DBLookUpComboEdicaoCartao})
        esvazia(c);
    m_edicao = 0;
    m_edicoesAbertas = false;
}

// Loads the classes of the current m_curso and m_edicao, so both must be set first. The class list
// is never open while the edition list is closed, and each caller keeps to that.
void TFormSelRelLatoSensu::abreTurmas()
{
    const db::RowSet linhas = db::select(
        Conexao(),
        QStringLiteral("SELECT TPGE.TurmaEdicaoCurso, TPGE.SiglaTurmaEdicao FROM TURMAPGEDICAO "
                       "TPGE WHERE TPGE.CodCurso = :CodCurso AND TPGE.EdicaoCurso = :EdicaoCurso "
                       "ORDER BY TPGE.SiglaTurmaEdicao"),
        {{QStringLiteral("CodCurso"), m_curso}, {QStringLiteral("EdicaoCurso"), m_edicao}});
    for (QComboBox* c : {DBLookupComboTurma, DBLookUpComboTurmaCartao})
        preenche(c, linhas, QStringLiteral("SiglaTurmaEdicao"), QStringLiteral("TurmaEdicaoCurso"));
    // Reloading drops the chosen class, which belonged to the previous edition. An empty string is
    // what the checks read as no class.
    m_turma.clear();
    m_turmasAbertas = true;
}

void TFormSelRelLatoSensu::fechaTurmas()
{
    for (QComboBox* c : {DBLookupComboTurma, DBLookUpComboTurmaCartao})
        esvazia(c);
    m_turma.clear();
    m_turmasAbertas = false;
}

// Grouping by course needs neither list. Closing them also clears the card panel's boxes, and the
// classes must close with the editions they depend on.
void TFormSelRelLatoSensu::RBCursoClick()
{
    fechaEdicoes();
    fechaTurmas();
    DBLookupComboEdicao->setEnabled(false);
    DBLookupComboTurma->setEnabled(false);
}

// Reloads the editions even when they are already open, so clicking this radio also drops the
// chosen edition. Without a course the list stays as it was and the box is enabled only if it is
// open.
void TFormSelRelLatoSensu::RBEdicaoClick()
{
    fechaTurmas();
    if (m_curso != 0)
        abreEdicoes();
    DBLookupComboEdicao->setEnabled(m_edicoesAbertas);
    DBLookupComboTurma->setEnabled(false);
}

// Opens just what is still closed, so repeated calls keep the current choices. The order matters:
// the classes can open only once the editions are open.
void TFormSelRelLatoSensu::RBTurmaClick()
{
    DBLookupComboEdicao->setEnabled(true);
    DBLookupComboTurma->setEnabled(true);
    if (!m_edicoesAbertas && !EditCurso->text().isEmpty())
        abreEdicoes();
    if (!m_turmasAbertas && m_edicoesAbertas)
        abreTurmas();
}

// Searches the lato sensu courses and makes the chosen one current for both panels. The rights
// helpers add a table to FROM and a condition on the course's CodOrgao to WHERE.
void TFormSelRelLatoSensu::ComboCursoAMButtonClick()
{
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaCurso", "Selecione o Curso",
        {QStringLiteral("SELECT DISTINCT CPGE.NomeCurso, CPG.CodCurso, NCPG.NomeNivelCursoPG, "
                        "CPGE.DataCriacao"),
         QStringLiteral("FROM CURSOQORVA CPGE JOIN CURSOPG CPG ON CPG.CodCurso = CPGE.CodCurso "
                        "JOIN NIVELCURSOPG NCPG ON NCPG.CodNivelCursoPG = CPG.CodNivelCursoPG") +
             TabelaDireitos(),
         // Courses with students and with at least one class.
         QStringLiteral("WHERE NCPG.AmbitoNivelCursoPG = 'L' AND EXISTS (SELECT 1 FROM "
                        "ALUNOCURSOPG ACPG WHERE ACPG.CodCurso = CPG.CodCurso) AND EXISTS "
                        "(SELECT 1 FROM CURSOPGEDICAO E JOIN TURMAPGEDICAO T ON T.CodCurso = "
                        "E.CodCurso AND T.EdicaoCurso = E.EdicaoCurso WHERE E.CodCurso = "
                        "CPG.CodCurso)") +
             CondicaoDireitos(QStringLiteral("CPG.CodOrgao")),
         QStringLiteral("ORDER BY CPGE.NomeCurso")},
        {Campo("NomeCurso", "Curso")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("CPGE.NomeCurso")
             .visivel()
             .consulta(),
         Campo("NomeNivelCursoPG", "Nível")
             .tipo("VARCHAR(72)")
             .largura(150)
             .sql("NCPG.NomeNivelCursoPG")
             .visivel(),
         Campo("DataCriacao", "Criação").tipo("DATE").largura(80).sql("CPGE.DataCriacao").visivel(),
         Campo("CodCurso").tipo("INTEGER").sql("CPG.CodCurso")},
        !EscopoTotal());
    // Binds the values for the rights condition placed in the SQL above, so it has to come before
    // the search runs.
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    d->Escolhe([this](db::DataSet& q) {
        // Must be set before abreEdicoes, which reads it as a query parameter.
        m_curso = q.field(QStringLiteral("CodCurso")).asInteger();
        // Closing the classes first makes sure that m_turma cannot keep a class of the previous
        // course.
        fechaTurmas();
        abreEdicoes();
        DBLookupComboEdicao->setEnabled(true);
        // Both panels hold the one course.
        for (QLineEdit* caixa : {EditCurso, ComboEditCurso}) {
            caixa->setText(q.field(QStringLiteral("NomeCurso")).asString());
            // Brings a name longer than the box into view from its beginning.
            caixa->setCursorPosition(0);
        }
        if (RBTurma->isChecked())
            abreTurmas();
    });
}

// Searches students of lato sensu courses whose leaving date is empty or later than today; one who
// leaves today is already out. A student in two courses gives two rows, told apart by the course
// column.
void TFormSelRelLatoSensu::ComboEditAlunoButtonClick()
{
    // Students who have not left.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaAluno", "Selecione o Aluno",
        {QStringLiteral("SELECT DISTINCT P.CodPessoa, P.NomePessoa, CQ.NomeCurso, CPG.CodCurso"),
         QStringLiteral("FROM ADMINI.v_PESSOA P JOIN ALUNOPG APG ON APG.CodPessoa = P.CodPessoa "
                        "JOIN CURSOPG CPG ON CPG.CodCurso = APG.CodCurso JOIN CURSOQORVA CQ ON "
                        "CQ.CodCurso = CPG.CodCurso JOIN NIVELCURSOPG NCPG ON "
                        "NCPG.CodNivelCursoPG = CPG.CodNivelCursoPG") +
             TabelaDireitos(),
         QStringLiteral("WHERE NCPG.AmbitoNivelCursoPG = 'L' AND (APG.DataSaida IS NULL OR "
                        "APG.DataSaida > :Hoje)") +
             CondicaoDireitos(QStringLiteral("CPG.CodOrgao")),
         QStringLiteral("ORDER BY P.NomePessoa")},
        {Campo("NomePessoa", "Nome")
             .tipo("VARCHAR(72)")
             .largura(250)
             .sql("P.NomePessoa")
             .visivel()
             .consulta(),
         Campo("NomeCurso", "Curso").tipo("VARCHAR(72)").largura(250).sql("CQ.NomeCurso").visivel(),
         Campo("CodPessoa", "Cartão").tipo("INTEGER").largura(60).sql("P.CodPessoa").visivel(),
         Campo("CodCurso").tipo("INTEGER").sql("CPG.CodCurso")},
        !EscopoTotal());
    db::Params p = ParametrosDireitos();
    // Goes into the same map as the rights parameters, so that one call binds everything the SQL
    // names.
    p.insert(QStringLiteral("Hoje"), db::Clock::instance().today());
    localiza::ParametrosPesquisa(*d, p);
    d->Escolhe([this](db::DataSet& q) {
        m_pessoa = q.field(QStringLiteral("CodPessoa")).asInteger();
        // Kept apart from m_curso, so choosing a student leaves the course and the lists of the
        // class mode untouched.
        m_cursoAluno = q.field(QStringLiteral("CodCurso")).asInteger();
        ComboEditAluno->setText(q.field(QStringLiteral("NomePessoa")).asString());
        ComboEditAluno->setCursorPosition(0);
    });
}

// Handles a choice in either edition box. Choosing the third item in one selects the third in the
// other, index 2, which is the same edition because both hold the same rows.
void TFormSelRelLatoSensu::DBLookUpComboEdicaoChange(int indice)
{
    for (QComboBox* c : {DBLookupComboEdicao, DBLookUpComboEdicaoCartao}) {
        const QSignalBlocker bloqueio(c);
        c->setCurrentIndex(indice);
    }
    // Read from the first panel's box whichever one was used, as both now stand on the same index.
    // It must precede abreTurmas, which queries by m_edicao.
    m_edicao = DBLookupComboEdicao->itemData(indice).toLongLong();
    abreTurmas();
    if (RadioGroup1->checkedId() != 3 && RBTurma->isChecked())
        RBTurmaClick();
}

// Mirrors the class choice into both boxes, as is done for editions, and stores the key as text.
void TFormSelRelLatoSensu::DBLookupComboTurmaClick(int indice)
{
    for (QComboBox* c : {DBLookupComboTurma, DBLookUpComboTurmaCartao}) {
        const QSignalBlocker bloqueio(c);
        c->setCurrentIndex(indice);
    }
    m_turma = DBLookupComboTurma->itemData(indice).toString();
}

// Checks the choices that the grouping needs, opens the report and passes it on. A missing choice
// ends in a warning before any report object is created.
void TFormSelRelLatoSensu::Solicita(bool imprime)
{
    const int tipo = RadioGroup1->checkedId();
    if (tipo == 3) {
        solicitaCartao(imprime);
        return;
    }
    // One of the three radios is checked from the start, so when neither of the first two is, the
    // grouping is by class.
    const GrupoLato grupo = RBCurso->isChecked()    ? GrupoLato::Curso
                            : RBEdicao->isChecked() ? GrupoLato::Edicao
                                                    : GrupoLato::Turma;
    if (grupo == GrupoLato::Curso && m_curso == 0) {
        aviso("Você deve selecionar um Curso!");
        return;
    }
    if (grupo == GrupoLato::Edicao && (m_curso == 0 || m_edicao == 0)) {
        aviso("Você deve selecionar um Curso e uma Edição!");
        return;
    }
    // Each grouping needs the keys of the wider ones too. With course 12, edition 3 and no class,
    // for example, "Por Edição" goes ahead and "Por Turma" stops here.
    if (grupo == GrupoLato::Turma && (m_curso == 0 || m_edicao == 0 || m_turma.isEmpty())) {
        aviso("Você deve selecionar Curso, Edição e Turma!");
        return;
    }
    auto rel = std::make_unique<TRelLSAlunos>(Conexao(), TipoLato(tipo), grupo);
    // Asked before the move below, after which rel no longer owns the report.
    const bool temDados = rel->AbreRel({m_curso, m_edicao, m_turma});
    ExecutaComDados(std::move(rel), temDados, imprime,
                    imprime ? u8("Não existem registros para impressão!")
                            : u8("Não existem registros para visualização!"));
}

// Picks one of three card reports and fills in its query parameters. The common base class lets
// the opening and the hand-over be written once for all three.
void TFormSelRelLatoSensu::solicitaCartao(bool imprime)
{
    std::unique_ptr<TQRFichaCartaoBase> rel;
    if (RBAlunoCartao->isChecked()) {
        if (m_pessoa == 0) {
            aviso("Você deve selecionar um Aluno!");
            return;
        }
        rel = std::make_unique<TQRFichaCartao>(Conexao());
        rel->Query.setParam(QStringLiteral("CodPessoa"), m_pessoa);
        // The course comes from the student's own row and not from m_curso, which may hold another
        // course chosen for the lists.
        rel->Query.setParam(QStringLiteral("CodCurso"), m_cursoAluno);
    } else {
        if (m_curso == 0 || m_edicao == 0) {
            aviso("Você deve selecionar um Curso e uma Edicao!");
            return;
        }
        // Printing needs no class and ignores one that is chosen; preview requires it and shows
        // that class alone.
        if (imprime) {
            // Printing gives the sheets of the whole edition.
            rel = std::make_unique<TQRFichaCartaoCursoEdicao>(Conexao());
        } else {
            if (m_turma.isEmpty()) {
                aviso("Você deve selecionar uma Turma!");
                return;
            }
            rel = std::make_unique<TQRFichaCartaoTurma>(Conexao());
            rel->Query.setParam(QStringLiteral("TurmaEdicaoCurso"), m_turma);
        }
        // Common to the edition and the class report, so it follows the branch that creates them.
        rel->Query.setParam(QStringLiteral("EdicaoCurso"), m_edicao);
        rel->Query.setParam(QStringLiteral("CodCurso"), m_curso);
    }
    // Opened only once its parameters are set, since they decide which rows it reads.
    rel->Query.open();
    const bool temDados = !rel->Query.isEmpty();
    ExecutaComDados(std::move(rel), temDados, imprime,
                    imprime ? u8("Não existem registros para impressão!")
                            : u8("Não existem registros para visualização!"));
}

// The lambda keeps a reference to principal, which must therefore outlive the action. Each window
// it creates frees itself on closing.
void RegistraRelLatoSensu(frame::TFormPrincipal& principal)
{
    // A new window at every use.
    principal.LigaAcao(QStringLiteral("ActionRelAlunosLatoSensu"), [&principal] {
        principal.MostraNovaJanela(new TFormSelRelLatoSensu(principal.contexto()));
    });
}

} // namespace relgeral
