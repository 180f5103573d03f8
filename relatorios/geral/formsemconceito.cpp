/*
 * Builds the window that requests the report of course subjects with students lacking a grade, for
 * everything, one program or one course. A first search fills the program or course and its
 * CodOrgao, which in turn limits the periods offered by the second search. A new program or course
 * therefore clears the period. Solicita copies the ids and the scope into an options object, lets
 * the report build itself from it and hands the result to ExecutaComDados.
 */
#include "relatorios/geral/formsemconceito.h"

#include "components/localiza/pesquisa.h"
#include "frame/formprincipal.h"
#include "platform/ui/messages.h"
#include "relatorios/geral/qrsemconceito.h"
#include "relatorios/geral/sombreado.h"
#include "relatorios/geral/textos.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <tuple>

namespace relgeral {

namespace {

using localiza::Campo;

// The caption is read as Latin-1, which suits the plain "..." and "X" passed here. An accented
// UTF-8 literal would come out garbled and needs u8, as the tooltip in the constructor does.
QToolButton* botao(QWidget* pai, const char* nome, const char* texto)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(QLatin1String(texto));
    return b;
}

// Takes UTF-8 text and converts it with u8, so accented messages can be passed as ordinary
// literals.
void aviso(const char* texto)
{
    ui::MessageService::instance().plain(u8(texto));
}

// Enrolments of relation 6 with their course.
const QString kMatriculas = QStringLiteral(
    "FROM HISTORICOMATRICULATURMAPG H JOIN ALUNOCURSOPG A ON A.CodPessoa = H.CodPessoa "
    "AND A.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG JOIN CURSOQORVA C ON C.CodCurso = A.CodCurso "
    "JOIN CURSOPG CUPG ON CUPG.CodCurso = C.CodCurso");

} // namespace

// Lays out the scope, the two search boxes, the logo choice and the request buttons, then connects
// the searches. The course scope is checked at the start, so a scope is in force before any click.
TFormRelDisciplinaAlunoSemConceito::TFormRelDisciplinaAlunoSemConceito(
    const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, QStringLiteral("pg0241"), false, parent)
{
    setObjectName(QStringLiteral("FormRelDisciplinaAlunoSemConceito"));
    setWindowTitle(QStringLiteral("Disciplina com Alunos sem Conceito"));
    // Closing the window deletes it, so no pointer to it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* escopo = new QGroupBox(this);
    escopo->setObjectName(QStringLiteral("RadioGroup1"));
    auto* escopoLayout = new QHBoxLayout(escopo);
    RadioGroup1Todos = OpcaoNomeada(escopo, escopoLayout, "RadioGroup1Todos", "Todos");
    RadioGroup1Programa = OpcaoNomeada(escopo, escopoLayout, "RadioGroup1Programa", "Programa");
    RadioGroup1Curso = OpcaoNomeada(escopo, escopoLayout, "RadioGroup1Curso", "Curso");
    RadioGroup1Curso->setChecked(true);
    layout->addWidget(escopo);

    auto* grade = new QGridLayout;
    ComboEdit1 = new QLineEdit(this);
    ComboEdit1->setObjectName(QStringLiteral("ComboEdit1"));
    // Text enters through the search callbacks alone, which lets the rest of the code take an
    // empty box as nothing chosen yet.
    ComboEdit1->setReadOnly(true);
    ComboEdit1->setMinimumWidth(360);
    grade->addWidget(ComboEdit1, 0, 1);
    QToolButton* b1 = botao(this, "ComboEdit1Button", "...");
    grade->addWidget(b1, 0, 2);
    grade->addWidget(new QLabel(QStringLiteral("Periodo Letivo:"), this), 1, 0);
    ComboEdit2 = new QLineEdit(this);
    ComboEdit2->setObjectName(QStringLiteral("ComboEdit2"));
    ComboEdit2->setReadOnly(true);
    grade->addWidget(ComboEdit2, 1, 1);
    QToolButton* b2 = botao(this, "ComboEdit2Button", "...");
    grade->addWidget(b2, 1, 2);
    QToolButton* limpa = botao(this, "SpeedButton1", "X");
    limpa->setToolTip(u8("Limpar Período Letivo"));
    grade->addWidget(limpa, 1, 3);
    layout->addLayout(grade);

    auto* logo = new QGroupBox(QStringLiteral("Imprimir Logo do Programa"), this);
    auto* logoLayout = new QHBoxLayout(logo);
    ImpLogoSim = OpcaoNomeada(logo, logoLayout, "ImpLogoSim", "Sim");
    ImpLogoSim->setChecked(true);
    // The returned button is not kept, because ImpLogoSim being unchecked already means no.
    OpcaoNomeada(logo, logoLayout, "ImpLogoNao", "Não");
    layout->addWidget(logo);

    // The pair arrives as preview then print, and the names follow that order. Both are members
    // because Solicita disables them during a request.
    std::tie(BVisualizar, BitBtn1) =
        BotoesPedido(this, layout, "Visualizar", "BVisualizar", "Imprimir", "BitBtn1");
    // Print goes first here, the reverse of the pair above.
    LigaBotoes(BitBtn1, BVisualizar);

    connect(b1, &QToolButton::clicked, this, ui::reporting([this] { ComboEdit1ButtonClick(); }));
    connect(b2, &QToolButton::clicked, this, ui::reporting([this] { ComboEdit2ButtonClick(); }));
    connect(limpa, &QToolButton::clicked, this, [this] { LimpaPeriodo(); });
}

// Clears the stored period and its text together, so the box can't show a period that the report
// won't receive. Zero means no period.
void TFormRelDisciplinaAlunoSemConceito::LimpaPeriodo()
{
    m_periodo = 0;
    ComboEdit2->clear();
}

void TFormRelDisciplinaAlunoSemConceito::ComboEdit1ButtonClick()
{
    if (RadioGroup1Programa->isChecked())
        LocalizaPrograma();
    else if (RadioGroup1Curso->isChecked())
        LocalizaCurso();
    else
        LimpaPeriodo();
}

// Offers programs that have at least one enrolment with TipoRelacao 6 and pass the rights
// condition. The joins give a row per enrolment, and DISTINCT reduces them to one per program.
void TFormRelDisciplinaAlunoSemConceito::LocalizaPrograma()
{
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaBDPrograma", "Selecione Programa",
        {QStringLiteral("SELECT DISTINCT UPPER(O.NomeOrgao) AS "
                        "NomeOrgao, O.CodOrgao, PPG.CodPrograma"),
         kMatriculas +
             QStringLiteral(" JOIN PROGRAMAPG PPG ON PPG.CodPrograma = CUPG.CodPrograma JOIN "
                            "ADMINI.ORGAO O ON O.CodOrgao = PPG.CodOrgao") +
             TabelaDireitos(),
         QStringLiteral("WHERE H.TipoRelacao = 6") +
             CondicaoDireitos(QStringLiteral("PPG.CodOrgao")),
         QStringLiteral("ORDER BY NomeOrgao")},
        {Campo("NomeOrgao", "Programa")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("UPPER(O.NomeOrgao)")
             .visivel()
             .consulta(),
         Campo("CodOrgao").tipo("INTEGER").sql("O.CodOrgao"),
         Campo("CodPrograma").tipo("INTEGER").sql("PPG.CodPrograma")});
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    d->Escolhe([this](db::DataSet& q) {
        // The CodOrgao is stored beside the program because the period search and the logo work by
        // it, not by CodPrograma.
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        m_programa = q.field(QStringLiteral("CodPrograma")).asInteger();
        ComboEdit1->setText(q.field(QStringLiteral("NomeOrgao")).asString());
        ComboEdit1->setCursorPosition(0);
        // The old period may lie before the new program's first one, so it has to be chosen again.
        LimpaPeriodo();
    });
}

// Works as LocalizaPrograma does, from the same enrolments, but lists courses and applies the
// rights condition to the course's own CodOrgao.
void TFormRelDisciplinaAlunoSemConceito::LocalizaCurso()
{
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaBDCurso", "Selecione Curso",
        {QStringLiteral("SELECT DISTINCT C.CodCurso, C.NomeCurso, NCPG.NomeNivelCursoPG, "
                        "NCPG.CodNivelCursoPG, CUPG.CodOrgao"),
         kMatriculas +
             QStringLiteral(" JOIN NIVELCURSOPG NCPG ON NCPG.CodNivelCursoPG = "
                            "CUPG.CodNivelCursoPG") +
             TabelaDireitos(),
         QStringLiteral("WHERE H.TipoRelacao = 6") +
             CondicaoDireitos(QStringLiteral("CUPG.CodOrgao")),
         QStringLiteral("ORDER BY C.NomeCurso")},
        {Campo("NomeCurso", "NomeCurso")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("C.NomeCurso")
             .visivel()
             .consulta(),
         Campo("NomeNivelCursoPG", "Nivel Curso")
             .tipo("VARCHAR(72)")
             .largura(150)
             .sql("NCPG.NomeNivelCursoPG")
             .visivel(),
         Campo("CodCurso").tipo("INTEGER").sql("C.CodCurso"),
         Campo("CodNivelCursoPG").tipo("INTEGER").sql("NCPG.CodNivelCursoPG"),
         Campo("CodOrgao").tipo("INTEGER").sql("CUPG.CodOrgao")});
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    d->Escolhe([this](db::DataSet& q) {
        m_curso = q.field(QStringLiteral("CodCurso")).asInteger();
        // Overwrites the same member that LocalizaPrograma sets, so the latest search decides the
        // periods offered and the logo.
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        // Name and level are joined because the name alone may not tell courses apart: "Química"
        // at level "Mestrado" reads "Química - Mestrado".
        ComboEdit1->setText(q.field(QStringLiteral("NomeCurso")).asString() +
                            QStringLiteral(" - ") +
                            q.field(QStringLiteral("NomeNivelCursoPG")).asString());
        ComboEdit1->setCursorPosition(0);
        LimpaPeriodo();
    });
}

void TFormRelDisciplinaAlunoSemConceito::ComboEdit2ButtonClick()
{
    const bool todos = RadioGroup1Todos->isChecked();
    // The query for a program or course is limited by m_orgao, which is set only once one has been
    // picked.
    if (!todos && ComboEdit1->text().isEmpty()) {
        aviso(RadioGroup1Programa->isChecked() ? "Selecione o programa antes!"
                                               : "Selecione o curso antes!");
        return;
    }
    // The program's periods of its kind from its first one on; under "Todos"
    // every semester.
    const QStringList sql =
        todos ? QStringList{QStringLiteral("SELECT PL.CodPeriodoLetivo, TP.DenominacaoTipoPeriodo "
                                           "AS SiglaPeriodo, ") +
                                kPeriodoTexto + QStringLiteral(" AS Periodo"),
                            QStringLiteral("FROM PERIODOLETIVO PL JOIN TIPOPERIODO TP ON "
                                           "TP.CodTipoPeriodo = PL.CodTipoPeriodo"),
                            QStringLiteral("WHERE TP.SiglaPeriodo = 'S'"),
                            QStringLiteral("ORDER BY PL.CodPeriodoLetivo DESC")}
              : QStringList{QStringLiteral("SELECT DISTINCT PL.CodPeriodoLetivo, "
                                           "TP.DenominacaoTipoPeriodo AS SiglaPeriodo, ") +
                                kPeriodoTexto + QStringLiteral(" AS Periodo"),
                            QStringLiteral("FROM PERIODOLETIVO PL1 JOIN PERIODOLETIVO PL ON "
                                           "PL.SiglaPeriodo = PL1.SiglaPeriodo AND "
                                           "PL.CodPeriodoLetivo >= PL1.CodPeriodoLetivo LEFT "
                                           "JOIN TIPOPERIODO TP ON TP.CodTipoPeriodo = "
                                           "PL.CodTipoPeriodo JOIN PROGRAMAPG PPG ON "
                                           "PPG.CodOrgao = :Orgao AND "
                                           "PPG.PeriodoLetivoPrograma = PL1.CodPeriodoLetivo"),
                            QStringLiteral("WHERE 1 = 1"),
                            QStringLiteral("ORDER BY PL.CodPeriodoLetivo DESC")};
    // Both queries return the same three column names, so one set of fields and one callback serve
    // either of them.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaBDPeriodoLetivo", "Selecione", sql,
        {Campo("Periodo", "Período")
             .tipo("VARCHAR(12)")
             .largura(100)
             .sql(kPeriodoTexto)
             .visivel()
             .consulta(),
         Campo("SiglaPeriodo", "Periodicidade")
             .tipo("VARCHAR(81)")
             .largura(150)
             .sql("TP.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("CodPeriodoLetivo").tipo("INTEGER").sql("PL.CodPeriodoLetivo")});
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Orgao"), m_orgao}});
    d->Escolhe([this](db::DataSet& q) {
        // The code goes to the report and the text is for display. LimpaPeriodo clears them as a
        // pair, so they are set as a pair too.
        m_periodo = q.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        ComboEdit2->setText(q.field(QStringLiteral("Periodo")).asString());
    });
}

bool TFormRelDisciplinaAlunoSemConceito::consiste()
{
    if (RadioGroup1Programa->isChecked() && ComboEdit1->text().isEmpty()) {
        aviso("Deve selecionar um Programa!");
        return false;
    }
    if (RadioGroup1Curso->isChecked() && ComboEdit1->text().isEmpty()) {
        aviso("Deve selecionar um Curso!");
        return false;
    }
    return true;
}

// Gathers the options, builds the report and hands it over with the flag that tells whether it has
// data.
void TFormRelDisciplinaAlunoSemConceito::Solicita(bool imprime)
{
    // The buttons are off while the report is read, whatever the end.
    BVisualizar->setEnabled(false);
    BitBtn1->setEnabled(false);
    // Runs when the function ends, by return or by exception, so a failing query cannot leave the
    // buttons disabled.
    const auto liga = qScopeGuard([this] {
        BVisualizar->setEnabled(true);
        BitBtn1->setEnabled(true);
    });
    OpcoesSemConceito o;
    // With neither of the first two radios checked, the scope is the course, which is also the
    // initial one.
    o.escopo = RadioGroup1Todos->isChecked()      ? OpcoesSemConceito::Escopo::Todos
               : RadioGroup1Programa->isChecked() ? OpcoesSemConceito::Escopo::Programa
                                                  : OpcoesSemConceito::Escopo::Curso;
    // The ids are copied whatever the scope, and earlier ones stay set: after a program and then a
    // course are chosen, m_programa still holds the program. They have meaning only together with
    // escopo.
    o.orgao = m_orgao;
    o.programa = m_programa;
    o.curso = m_curso;
    // Zero when no period was chosen or it was cleared, so a request can go out without one.
    o.periodo = m_periodo;
    o.escopoTotal = EscopoTotal();
    auto rel = std::make_unique<TQRDisciplinaAlunoSemConceito>(Conexao());
    // Zero is passed in place of the CodOrgao when the user wants no logo.
    rel->CarregaLogotipoOrgao(ImpLogoSim->isChecked() ? int(m_orgao) : 0);
    // Kept in a variable because rel is given away in the next call and can't be asked afterwards.
    const bool temDados = rel->MontaRelatorio(o);
    ExecutaComDados(std::move(rel), temDados, imprime,
                    QStringLiteral("Pesquisa não retornou resultado!"));
}

// The action is tied to this window by its name, so a change to that string must be made wherever
// the action is named.
void RegistraDisciplinaAlunoSemConceito(frame::TFormPrincipal& principal)
{
    principal.LigaAcao(QStringLiteral("ActionDisciplinaAlunoSemConceito"),
                       principal.AbreJanela<TFormRelDisciplinaAlunoSemConceito>());
}

} // namespace relgeral
