/*
 * Gathers the criteria of the lato-sensu course report on screen and hands them to
 * TRelatorioCursosLato. The scope radio buttons decide which search the "..." button opens, and
 * the row picked there sets m_orgao and m_curso while ComboEdit2 shows its name. That text doubles
 * as the sign that a choice was made: Escopo() empties it on a scope click and consiste() tests
 * it. Solicita() copies the codes, the situation and the date ranges into the options, builds the
 * report and passes it on together with whether it found data.
 */
#include "relatorios/geral/formrelcursolato.h"

#include "components/localiza/pesquisa.h"
#include "frame/formprincipal.h"
#include "platform/ui/messages.h"
#include "relatorios/geral/relcursoslato.h"
#include "relatorios/geral/sombreado.h"
#include "relatorios/geral/textos.h"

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

// The lato-sensu courses with students, their unit and level.
const QString kJuncoes =
    QStringLiteral("FROM CURSOQORVA CPGE JOIN CURSOPG CPG ON CPG.CodCurso = CPGE.CodCurso "
                   "JOIN ADMINI.ORGAO O ON O.CodOrgao = CPG.CodOrgao "
                   "JOIN NIVELCURSOPG NCPG ON NCPG.CodNivelCursoPG = CPG.CodNivelCursoPG "
                   "AND NCPG.AmbitoNivelCursoPG = 'L' "
                   "JOIN CURSOPGEDICAO CPGED ON CPGED.CodCurso = CPG.CodCurso "
                   "JOIN TURMAPGEDICAO TPGED ON TPGED.CodCurso = CPGED.CodCurso "
                   "AND TPGED.EdicaoCurso = CPGED.EdicaoCurso");
// EXISTS tests for students without joining them, so a course with 40 students is not repeated 40
// times by this condition. Both searches append CondicaoDireitos() straight after this text, so it
// has to remain a complete WHERE condition that more text can follow.
const QString kComAlunos = QStringLiteral(
    "WHERE EXISTS (SELECT 1 FROM ALUNOCURSOPG ACPG WHERE ACPG.CodCurso = CPG.CodCurso)");

} // namespace

// The member pointers have no initial value, so every widget must be created before the closing
// Escopo() call, which already uses Label9, ComboEdit2 and its button.
TFormRelCursoLato::TFormRelCursoLato(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, QStringLiteral("pg0240"), false, parent)
{
    setObjectName(QStringLiteral("FormRelCursoLato"));
    setWindowTitle(QStringLiteral("Cursos Lato Sensu"));
    // Closing the window destroys it, so the choices kept in its members last only while it is
    // open.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* escopo = new QGroupBox(this);
    auto* escopoLayout = new QGridLayout(escopo);
    auto* radios = new QHBoxLayout;
    RadioButton1 = OpcaoNomeada(escopo, radios, "RadioButton1", "Todos");
    RadioButton2 = OpcaoNomeada(escopo, radios, "RadioButton2", "Orgão");
    RadioButton3 = OpcaoNomeada(escopo, radios, "RadioButton3", "Curso");
    radios->addStretch();
    escopoLayout->addLayout(radios, 0, 0, 1, 3);
    Label9 = new QLabel(escopo);
    Label9->setObjectName(QStringLiteral("Label9"));
    escopoLayout->addWidget(Label9, 1, 0);
    ComboEdit2 = new QLineEdit(escopo);
    ComboEdit2->setObjectName(QStringLiteral("ComboEdit2"));
    ComboEdit2->setReadOnly(true);
    ComboEdit2->setMinimumWidth(340);
    escopoLayout->addWidget(ComboEdit2, 1, 1);
    auto* botao = new QToolButton(escopo);
    botao->setObjectName(QStringLiteral("ComboEdit2Button"));
    botao->setText(QStringLiteral("..."));
    ComboEdit2Button = botao;
    escopoLayout->addWidget(botao, 1, 2);
    layout->addWidget(escopo);

    auto* cursos = new QGroupBox(QStringLiteral("Cursos:"), this);
    auto* cursosLayout = new QHBoxLayout(cursos);
    // Only the first two buttons are kept in members; Solicita() takes "neither of them checked"
    // to mean all classes.
    Ativos = OpcaoNomeada(cursos, cursosLayout, "RadioGroup1Ativos", "Ativos");
    NaoAtivos = OpcaoNomeada(cursos, cursosLayout, "RadioGroup1NaoAtivos", "Não-Ativos");
    OpcaoNomeada(cursos, cursosLayout, "RadioGroup1Todos", "Todos")->setChecked(true);
    layout->addWidget(cursos);

    auto* datas = new QHBoxLayout;
    // Makes one titled pair of date boxes. The new edits are handed back through the addresses of
    // the member pointers, so a member is usable only after the call that names it.
    const auto faixa = [this, datas](const char* titulo, const char* de, const char* ate,
                                     QLineEdit** caixaDe, QLineEdit** caixaAte) {
        auto* g = new QGroupBox(u8(titulo), this);
        auto* l = new QHBoxLayout(g);
        l->addWidget(new QLabel(QStringLiteral("Entre:"), g));
        for (auto [nome, caixa] : {std::pair{de, caixaDe}, std::pair{ate, caixaAte}}) {
            *caixa = new QLineEdit(g);
            (*caixa)->setObjectName(QLatin1String(nome));
            (*caixa)->setInputMask(QStringLiteral("99/99/9999;_"));
            (*caixa)->setMaximumWidth(90);
            // Comparing addresses tells the first box of the pair from the second, so the "e"
            // label goes between them: Entre: [de] e [ate].
            l->addWidget(*caixa);
            if (caixa == caixaDe)
                l->addWidget(new QLabel(QStringLiteral("e"), g));
        }
        datas->addWidget(g);
    };
    faixa("Data de Início", "DateEdit1", "DateEdit2", &DateEdit1, &DateEdit2);
    faixa("Data de Fim", "DateEdit3", "DateEdit4", &DateEdit3, &DateEdit4);
    layout->addLayout(datas);

    auto* logo = new QGroupBox(QStringLiteral("Imprimir logo?"), this);
    auto* logoLayout = new QHBoxLayout(logo);
    RadioGroup2Sim = OpcaoNomeada(logo, logoLayout, "RadioGroup2Sim", "Sim");
    RadioGroup2Sim->setChecked(true);
    OpcaoNomeada(logo, logoLayout, "RadioGroup2Nao", "Não");
    layout->addWidget(logo);

    const auto [visualiza, imprime] =
        BotoesPedido(this, layout, "Visualiza", "Visualiza", "Imprime", "Imprime");
    // The print button goes first here, the reverse of the order in which the pair was unpacked.
    LigaBotoes(imprime, visualiza);

    // The clicked signal also comes when the button already checked is clicked again, so that
    // click empties the current choice too.
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3})
        connect(r, &QRadioButton::clicked, this, [this] { Escopo(); });
    connect(botao, &QToolButton::clicked, this, ui::reporting([this] { ComboEdit2ButtonClick(); }));
    // setChecked() does not emit clicked, so the starting state of the label, the edit and the
    // codes needs the direct call that follows.
    RadioButton2->setChecked(true);
    Escopo();
}

void TFormRelCursoLato::Escopo()
{
    ComboEdit2->clear();
    const bool todos = RadioButton1->isChecked();
    ComboEdit2->setEnabled(!todos);
    ComboEdit2Button->setEnabled(!todos);
    m_curso = 0;
    if (todos) {
        Label9->clear();
        m_orgao = 0;
    } else {
        Label9->setText(RadioButton2->isChecked() ? u8("Orgão:") : QStringLiteral("Curso:"));
    }
}

void TFormRelCursoLato::ComboEdit2ButtonClick()
{
    if (RadioButton2->isChecked())
        LocalizaUnidade();
    else if (RadioButton3->isChecked())
        LocalizaCurso();
}

// The joins yield a unit once for each class of each of its courses, so DISTINCT is needed: 2
// courses with 3 classes each would otherwise list the unit at least 6 times. As the joins are
// inner, a course without a class does not appear.
void TFormRelCursoLato::LocalizaUnidade()
{
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaUnidade", "Selecione",
        {QStringLiteral("SELECT DISTINCT O.NomeOrgao, O.SiglaOrgao, O.CodOrgao"),
         kJuncoes + TabelaDireitos(), kComAlunos + CondicaoDireitos(QStringLiteral("O.CodOrgao")),
         QStringLiteral("ORDER BY O.NomeOrgao")},
        {Campo("SiglaOrgao", "Sigla").tipo("VARCHAR(8)").largura(70).sql("O.SiglaOrgao").visivel(),
         Campo("NomeOrgao", "Orgão")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("O.NomeOrgao")
             .visivel()
             .consulta(),
         Campo("CodOrgao").tipo("INTEGER").sql("O.CodOrgao")},
        !EscopoTotal());
    // The rights parameters belong to the text that TabelaDireitos() and CondicaoDireitos() put
    // into the query, so they are set before the search runs.
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    // CodOrgao is not a visible column but must stay in the query, because the code is read from
    // it here.
    d->Escolhe([this](db::DataSet& q) {
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        m_curso = 0;
        ComboEdit2->setText(q.field(QStringLiteral("NomeOrgao")).asString());
        // A long name would otherwise leave the cursor at its end and hide its beginning.
        ComboEdit2->setCursorPosition(0);
    });
}

// Uses the same joins and student condition as the unit search, but takes two codes from the row.
// The unit is kept along with the course because Solicita() passes both to the report and uses the
// unit for the logo.
void TFormRelCursoLato::LocalizaCurso()
{
    // Restricted on the course's own unit.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaCurso", "Selecione",
        {QStringLiteral("SELECT DISTINCT CPGE.NomeCurso, CPG.CodCurso, NCPG.NomeNivelCursoPG, "
                        "O.CodOrgao"),
         kJuncoes + TabelaDireitos(), kComAlunos + CondicaoDireitos(QStringLiteral("CPG.CodOrgao")),
         QStringLiteral("ORDER BY CPGE.NomeCurso")},
        {Campo("NomeNivelCursoPG", "Nivel")
             .tipo("VARCHAR(72)")
             .largura(120)
             .sql("NCPG.NomeNivelCursoPG")
             .visivel(),
         Campo("NomeCurso", "Curso")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("CPGE.NomeCurso")
             .visivel()
             .consulta(),
         Campo("CodCurso").tipo("INTEGER").sql("CPG.CodCurso"),
         Campo("CodOrgao").tipo("INTEGER").sql("O.CodOrgao")},
        !EscopoTotal());
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    d->Escolhe([this](db::DataSet& q) {
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        m_curso = q.field(QStringLiteral("CodCurso")).asInteger();
        ComboEdit2->setText(q.field(QStringLiteral("NomeCurso")).asString());
        ComboEdit2->setCursorPosition(0);
    });
}

bool TFormRelCursoLato::consiste()
{
    // Returns false so that each rule can show its message and refuse in a single statement.
    const auto aviso = [](const char* texto) {
        ui::MessageService::instance().plain(u8(texto));
        return false;
    };
    if (RadioButton2->isChecked() && ComboEdit2->text().isEmpty())
        return aviso("Escolha um Orgão!");
    if (RadioButton3->isChecked() && ComboEdit2->text().isEmpty())
        return aviso("Escolha um Curso!");
    // A range fails only if both ends hold a date and the second is earlier: 10/03/2020 to
    // 09/03/2020 is refused, 10/03/2020 to 10/03/2020 passes, and so does a range with one end
    // open.
    const auto invertidas = [](const QLineEdit* de, const QLineEdit* ate) {
        const std::optional<QDate> a = DataDaCaixa(de), b = DataDaCaixa(ate);
        return a && b && *b < *a;
    };
    if (invertidas(DateEdit1, DateEdit2))
        return aviso("Datas de início inválidas!");
    if (invertidas(DateEdit3, DateEdit4))
        return aviso("Datas de fim inválidas!");
    return true;
}

void TFormRelCursoLato::Solicita(bool imprime)
{
    OpcoesCursosLato o;
    o.orgao = m_orgao;
    o.curso = m_curso;
    o.situacao = Ativos->isChecked()      ? OpcoesCursosLato::Situacao::Ativos
                 : NaoAtivos->isChecked() ? OpcoesCursosLato::Situacao::NaoAtivos
                                          : OpcoesCursosLato::Situacao::Todos;
    o.inicioDe = DataDaCaixa(DateEdit1);
    o.inicioAte = DataDaCaixa(DateEdit2);
    o.fimDe = DataDaCaixa(DateEdit3);
    o.fimAte = DataDaCaixa(DateEdit4);
    o.escopoTotal = EscopoTotal();
    auto rel = std::make_unique<TRelatorioCursosLato>(Conexao());
    rel->CarregaLogotipoOrgao(RadioGroup2Sim->isChecked() ? int(m_orgao) : -1);
    // The result is stored first because the next call moves rel away, after which the pointer is
    // empty.
    const bool temDados = rel->MontaRelatorio(o);
    ExecutaComDados(std::move(rel), temDados, imprime,
                    QStringLiteral("Não há dados para esta consulta!"));
}

// The action is found by its text name, so a misspelling here would not be caught when compiling.
void RegistraRelCursoLato(frame::TFormPrincipal& principal)
{
    principal.LigaAcao(QStringLiteral("ActionRelCursosLato"),
                       principal.AbreJanela<TFormRelCursoLato>());
}

} // namespace relgeral
