/*
 * Collects the choices for the curriculum structure report and turns them into one TQRCurriculo.
 * The four boxes form a chain, program, course, structure and period, and each has a code that
 * only a pick from its search list fills. Limpa keeps the chain consistent: a new search in one of
 * the first three boxes, or emptying a box by hand, zeroes its code and resets all that follow.
 * consiste accepts the choices once every box has both text and code. Solicita then copies them
 * with the check boxes into OpcoesCurriculo, loads the logo, prepares the report and passes it on
 * for preview or print.
 */
#include "relatorios/geral/formrelatoriocurriculo.h"

#include "components/localiza/pesquisa.h"
#include "frame/formprincipal.h"
#include "platform/ui/messages.h"
#include "relatorios/geral/sombreado.h"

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

using localiza::Campo;

const QString kAplicacaoCurriculo = QStringLiteral("pg0157");

void aviso(const QString& texto)
{
    ui::MessageService::instance().plain(texto);
}

// The year/order text of a period's columns.
const QString kAnoOrdem = QStringLiteral(
    "CAST(%1.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(%1.OrdemPeriodo AS VARCHAR(2))");

} // namespace

// The widgets are children of this window or of its group boxes, so Qt frees them with it. The box
// and check box members have no value until the two table loops below have run, so nothing may
// read them earlier.
TFormRelatorioCurriculo::TFormRelatorioCurriculo(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, kAplicacaoCurriculo, true, parent)
{
    setObjectName(QStringLiteral("FormRelatorioCurriculo"));
    setWindowTitle(QStringLiteral("Relatório de Estrutura Curricular"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* caixas = new QGroupBox(this);
    auto* grade = new QGridLayout(caixas);
    // Each row ties a label to the address of a QLineEdit member and to the method its button
    // runs, so the loop can create the box and store it in the member. The order matters: the row
    // index becomes the argument of Limpa, whose arrays list codes and boxes in this same order. A
    // row added or moved here needs the same change there and in consiste.
    const struct
    {
        const char* rotulo;
        const char* nome;
        QLineEdit** edit;
        void (TFormRelatorioCurriculo::*clique)();
    } linhas[] = {
        {"Programa:", "ComboEdit1", &ComboEdit1, &TFormRelatorioCurriculo::ComboEdit1ButtonClick},
        {"Curso:", "ComboEdit2", &ComboEdit2, &TFormRelatorioCurriculo::ComboEdit2ButtonClick},
        {"Estrutura Curricular:", "ComboEdit3", &ComboEdit3,
         &TFormRelatorioCurriculo::ComboEdit3ButtonClick},
        {"Período Letivo:", "cePeriodoLetivo", &cePeriodoLetivo,
         &TFormRelatorioCurriculo::cePeriodoLetivoButtonClick}};
    int i = 0;
    for (const auto& l : linhas) {
        grade->addWidget(new QLabel(QString::fromUtf8(l.rotulo), caixas), i, 0);
        auto* edit = new QLineEdit(caixas);
        edit->setObjectName(QLatin1String(l.nome));
        edit->setMinimumWidth(360);
        *l.edit = edit;
        auto* botao = new QToolButton(caixas);
        botao->setObjectName(QLatin1String(l.nome) + QStringLiteral("Botao"));
        botao->setText(QStringLiteral("..."));
        grade->addWidget(edit, i, 1);
        grade->addWidget(botao, i, 2);
        // The method pointer is copied into the lambda because the table is a local array, gone by
        // the time a button is clicked.
        connect(botao, &QToolButton::clicked, this,
                ui::reporting([this, clique = l.clique] { (this->*clique)(); }));
        // Reacts only when the box becomes empty; other typing leaves the code as it was. The
        // index is captured by value, so each box keeps its own: emptying the course box runs
        // Limpa(1), which leaves the program alone.
        connect(edit, &QLineEdit::textChanged, this, [this, i](const QString& texto) {
            if (texto.isEmpty())
                Limpa(i);
        });
        ++i;
    }
    cePeriodoLetivo->setToolTip(QStringLiteral("Período letivo da validade das atividades."));
    layout->addWidget(caixas);
    auto* logo = new QGroupBox(QStringLiteral("Imprimir o logo?"), this);
    auto* logoLayout = new QHBoxLayout(logo);
    // Only this button is kept as a member: the two share a parent, so Qt makes them exclusive,
    // and an unchecked "Sim" means "Não".
    RadioGroup1Sim = new QRadioButton(QStringLiteral("Sim"), logo);
    RadioGroup1Sim->setObjectName(QStringLiteral("RadioGroup1Sim"));
    RadioGroup1Sim->setChecked(true);
    auto* nao = new QRadioButton(QStringLiteral("Não"), logo);
    nao->setObjectName(QStringLiteral("RadioGroup1Nao"));
    logoLayout->addWidget(RadioGroup1Sim);
    logoLayout->addWidget(nao);
    layout->addWidget(logo);
    auto* imprimir = new QGroupBox(QStringLiteral("Imprimir:"), this);
    auto* imprimirLayout = new QGridLayout(imprimir);
    const std::pair<QCheckBox**, std::pair<const char*, const char*>> caixasImprimir[] = {
        {&CBCreditos, {"CBCreditos", "Créditos"}},
        {&CBCarater, {"CBCarater", "Caráter"}},
        {&CBEtapa, {"CBEtapa", "Etapa"}},
        {&CBAtivPreReq, {"CBAtivPreReq", "Atividade/Pré requisitos"}},
        {&CBPeriodoInicio, {"CBPeriodoInicio", "Período de Inicio"}},
        {&CBPeriodoFim, {"CBPeriodoFim", "Período de Fim"}}};
    int k = 0;
    for (const auto& [caixa, nomes] : caixasImprimir) {
        *caixa = new QCheckBox(QString::fromUtf8(nomes.second), imprimir);
        (*caixa)->setObjectName(QLatin1String(nomes.first));
        (*caixa)->setChecked(true);
        // Two columns filled row by row: k = 3 goes to row 1, column 1, and k = 5 to row 2, column
        // 1.
        imprimirLayout->addWidget(*caixa, k / 2, k % 2);
        ++k;
    }
    layout->addWidget(imprimir);
    const auto [visualiza, imprime] =
        BotoesPedido(this, layout, "Visualiza", "Visualiza", "Imprime", "Imprime");
    // Mind the order: BotoesPedido gives the preview button first, LigaBotoes takes the print
    // button first.
    LigaBotoes(imprime, visualiza);
}

// Resets the chain from position `desde`, 0 being the program and 3 the period. The box at `desde`
// keeps its text, as it is already empty or about to be replaced by a pick; if that pick is
// cancelled, the old text stays beside a code of 0, which consiste refuses. Limpa(1), for example,
// zeroes course, structure and period but clears only the last two boxes.
void TFormRelatorioCurriculo::Limpa(int desde)
{
    qlonglong* codigos[] = {&m_programa, &m_curso, &m_curriculo, &m_periodo};
    QLineEdit* caixas[] = {ComboEdit1, ComboEdit2, ComboEdit3, cePeriodoLetivo};
    // The organ comes with the program and has no box of its own, so it goes only when the chain
    // is reset from its start.
    if (desde == 0)
        m_orgao = 0;
    for (int i = desde; i < 4; ++i) {
        *codigos[i] = 0;
        if (i > desde) {
            // Without the blocker, clearing a filled box would emit textChanged and enter Limpa
            // again for that box.
            const QSignalBlocker bloqueio(caixas[i]);
            caixas[i]->clear();
        }
    }
}

void TFormRelatorioCurriculo::ComboEdit1ButtonClick()
{
    // The former choice goes even when nothing is picked; the organ stays
    // for the course list.
    const qlonglong orgao = m_orgao;
    Limpa(0);
    m_orgao = orgao;
    // The fixed 1 = 1 gives the WHERE a first condition, so the rights condition can be appended
    // here just as it is after the real conditions of the course list.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPrograma", "Selecione",
        {QStringLiteral("SELECT DISTINCT O.NomeOrgao, O.CodOrgao, O.SiglaOrgao, PPG.CodPrograma"),
         QStringLiteral("FROM ADMINI.ORGAO O JOIN PROGRAMAPG PPG ON PPG.CodOrgao = O.CodOrgao") +
             TabelaDireitos(),
         QStringLiteral("WHERE 1 = 1") + CondicaoDireitos(QStringLiteral("O.CodOrgao")),
         QStringLiteral("ORDER BY O.NomeOrgao")},
        {Campo("SiglaOrgao", "Sigla").tipo("VARCHAR(8)").largura(80).sql("O.SiglaOrgao").visivel(),
         Campo("NomeOrgao", "Nome do Programa")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("O.NomeOrgao")
             .visivel()
             .consulta(),
         Campo("CodOrgao").tipo("INTEGER").sql("O.CodOrgao"),
         Campo("CodPrograma").tipo("INTEGER").sql("PPG.CodPrograma")});
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    d->Escolhe([this](db::DataSet& q) {
        m_programa = q.field(QStringLiteral("CodPrograma")).asInteger();
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        // The codes are already set at this point: a name that came back empty could otherwise
        // emit textChanged with an empty text, and Limpa(0) would wipe them.
        const QSignalBlocker bloqueio(ComboEdit1);
        ComboEdit1->setText(q.field(QStringLiteral("NomeOrgao")).asString());
        // Shows the start of a long name, since setText leaves the cursor at the end.
        ComboEdit1->setCursorPosition(0);
    });
}

// Lists courses by m_orgao, not m_programa, so an organ with two programs offers the courses of
// both, and the list still works after a cancelled program search, which keeps the organ. The
// reset comes before the check, so even a refused click drops the former course code and what
// hangs on it.
void TFormRelatorioCurriculo::ComboEdit2ButtonClick()
{
    Limpa(1);
    if (ComboEdit1->text().isEmpty()) {
        aviso(QStringLiteral("Precisa selecionar um programa primeiro!"));
        return;
    }
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaCurso", "Selecione",
        {QStringLiteral("SELECT CU.NomeCurso, C.CodCurso, UPPER(NCPG.NomeNivelCursoPG) AS "
                        "NomeNivelCursoPG"),
         QStringLiteral("FROM CURSOPG C JOIN CURSOQORVA CU ON CU.CodCurso = C.CodCurso JOIN "
                        "NIVELCURSOPG NCPG ON NCPG.CodNivelCursoPG = C.CodNivelCursoPG JOIN "
                        "PROGRAMAPG PPG ON PPG.CodPrograma = C.CodPrograma JOIN ADMINI.ORGAO O ON "
                        "O.CodOrgao = PPG.CodOrgao") +
             TabelaDireitos(),
         QStringLiteral("WHERE NCPG.AmbitoNivelCursoPG = 'S' AND O.CodOrgao = :Orgao") +
             CondicaoDireitos(QStringLiteral("O.CodOrgao")),
         QStringLiteral("ORDER BY CU.NomeCurso")},
        {Campo("NomeCurso", "Nome do Curso")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("CU.NomeCurso")
             .visivel()
             .consulta(),
         Campo("NomeNivelCursoPG", "Nível do Curso")
             .tipo("VARCHAR(72)")
             .largura(150)
             .sql("UPPER(NCPG.NomeNivelCursoPG)")
             .visivel(),
         Campo("CodCurso").tipo("INTEGER").sql("C.CodCurso")});
    // This statement has the rights condition and a parameter of its own, so :Orgao is added to
    // the rights values.
    db::Params p = ParametrosDireitos();
    p.insert(QStringLiteral("Orgao"), m_orgao);
    localiza::ParametrosPesquisa(*d, p);
    d->Escolhe([this](db::DataSet& q) {
        m_curso = q.field(QStringLiteral("CodCurso")).asInteger();
        const QSignalBlocker bloqueio(ComboEdit2);
        ComboEdit2->setText(q.field(QStringLiteral("NomeCurso")).asString() +
                            QStringLiteral("  -  ") +
                            q.field(QStringLiteral("NomeNivelCursoPG")).asString());
        ComboEdit2->setCursorPosition(0);
    });
}

// The statement has no rights condition: it is bound to m_curso, picked from a list that already
// carried one.
void TFormRelatorioCurriculo::ComboEdit3ButtonClick()
{
    Limpa(2);
    if (ComboEdit2->text().isEmpty()) {
        aviso(QStringLiteral("Precisa selecionar um curso primeiro!"));
        return;
    }
    // Both period joins are LEFT, so a structure without a first or last period is still listed,
    // with that column empty. kAnoOrdem takes the table alias: for PI, year 2020 and order 1 give
    // 2020/1. The longest text has 4 + 1 + 2 = 7 characters and fits the VARCHAR(8) of the fields.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaCurriculo", "Selecione",
        {QStringLiteral("SELECT CU.CodCurriculoPG, CU.NomeCurriculo, ") +
             kAnoOrdem.arg(QStringLiteral("PI")) + QStringLiteral(" AS Inicio, ") +
             kAnoOrdem.arg(QStringLiteral("PF")) + QStringLiteral(" AS Fim"),
         QStringLiteral("FROM CURRICULOPG CU LEFT JOIN PERIODOLETIVO PI ON PI.CodPeriodoLetivo = "
                        "CU.PeriodoLetivoInicio LEFT JOIN PERIODOLETIVO PF ON "
                        "PF.CodPeriodoLetivo = CU.PeriodoLetivoFim"),
         QStringLiteral("WHERE CU.CodCurso = :Curso"), QStringLiteral("ORDER BY CU.NomeCurriculo")},
        {Campo("NomeCurriculo", "Estrutura Curricular")
             .tipo("VARCHAR(72)")
             .largura(250)
             .sql("CU.NomeCurriculo")
             .visivel()
             .consulta(),
         Campo("CodCurriculoPG", "Código").tipo("INTEGER").largura(60).sql("CU.CodCurriculoPG"),
         Campo("Inicio", "Início").tipo("VARCHAR(8)").largura(60).visivel(),
         Campo("Fim", "Fim").tipo("VARCHAR(8)").largura(60).visivel()});
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Curso"), m_curso}});
    d->Escolhe([this](db::DataSet& q) {
        m_curriculo = q.field(QStringLiteral("CodCurriculoPG")).asInteger();
        const QSignalBlocker bloqueio(ComboEdit3);
        ComboEdit3->setText(q.field(QStringLiteral("CodCurriculoPG")).asString() +
                            QStringLiteral("  -  ") +
                            q.field(QStringLiteral("NomeCurriculo")).asString());
        ComboEdit3->setCursorPosition(0);
    });
}

// The end of the chain, so nothing after it needs a reset. Limpa is not called here either, so
// cancelling the search keeps the former period, unlike in the other three boxes. The structure is
// only a precondition: the list itself depends on m_programa.
void TFormRelatorioCurriculo::cePeriodoLetivoButtonClick()
{
    if (ComboEdit3->text().isEmpty()) {
        aviso(QStringLiteral("Precisa selecionar um currículo primeiro!"));
        return;
    }
    // Periods of the type of the program's first period; none: all of them.
    const QVariant tipo = db::selectValue(
        Conexao(),
        QStringLiteral("SELECT PL.SiglaPeriodo FROM PROGRAMAPG PPG JOIN PERIODOLETIVO PL ON "
                       "PPG.PeriodoLetivoPrograma = PL.CodPeriodoLetivo WHERE PPG.CodPrograma = "
                       ":Programa"),
        {{QStringLiteral("Programa"), m_programa}});
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPeriodoLetivo", "Selecione",
        {QStringLiteral("SELECT PL.CodPeriodoLetivo, ") + kAnoOrdem.arg(QStringLiteral("PL")) +
             QStringLiteral(" AS PeriodoLetivo, TP.DenominacaoTipoPeriodo"),
         QStringLiteral("FROM PERIODOLETIVO PL LEFT JOIN TIPOPERIODO TP ON TP.CodTipoPeriodo = "
                        "PL.CodTipoPeriodo"),
         tipo.isNull() ? QStringLiteral("WHERE 1 = 1")
                       : QStringLiteral("WHERE PL.SiglaPeriodo = :Tipo"),
         QStringLiteral("ORDER BY PL.CodPeriodoLetivo DESC")},
        {Campo("PeriodoLetivo", "Periodo Letivo")
             .tipo("VARCHAR(8)")
             .largura(100)
             .sql(kAnoOrdem.arg(QStringLiteral("PL")))
             .visivel()
             .consulta(),
         Campo("DenominacaoTipoPeriodo", "Periodicidade")
             .tipo("VARCHAR(40)")
             .largura(150)
             .sql("TP.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("CodPeriodoLetivo").tipo("INTEGER").sql("PL.CodPeriodoLetivo")});
    // Passed in both cases, though the statement names :Tipo only when a type was found; otherwise
    // the value is null.
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Tipo"), tipo}});
    d->Escolhe([this](db::DataSet& q) {
        m_periodo = q.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        const QSignalBlocker bloqueio(cePeriodoLetivo);
        cePeriodoLetivo->setText(q.field(QStringLiteral("PeriodoLetivo")).asString());
        cePeriodoLetivo->setCursorPosition(0);
    });
}

bool TFormRelatorioCurriculo::consiste()
{
    // A typed text that was never picked is refused like an empty box.
    const std::pair<const QLineEdit*, const qlonglong*> caixas[] = {{ComboEdit1, &m_programa},
                                                                    {ComboEdit2, &m_curso},
                                                                    {ComboEdit3, &m_curriculo},
                                                                    {cePeriodoLetivo, &m_periodo}};
    // Matched to the boxes above by position.
    const char* mensagens[] = {"Deve Selecionar um Programa!", "Deve Selecionar um Curso!",
                               "Deve Selecionar uma Estrutura Curricular!",
                               "Deve Selecionar um Período letivo!"};
    bool ok = true;
    // Does not stop at the first gap, so the user gets one message for each missing choice: with
    // only program and course picked, two appear, for the structure and the period.
    for (int i = 0; i < 4; ++i)
        if (caixas[i].first->text().isEmpty() || *caixas[i].second == 0) {
            aviso(QString::fromUtf8(mensagens[i]));
            ok = false;
        }
    return ok;
}

// Copies the codes without testing them, so it counts on consiste having accepted the choices.
void TFormRelatorioCurriculo::Solicita(bool imprime)
{
    OpcoesCurriculo o;
    o.curso = m_curso;
    o.curriculo = m_curriculo;
    o.periodo = m_periodo;
    o.programa = ComboEdit1->text();
    o.nomeCurso = ComboEdit2->text();
    o.creditos = CBCreditos->isChecked();
    o.carater = CBCarater->isChecked();
    o.etapa = CBEtapa->isChecked();
    o.atividade = CBAtivPreReq->isChecked();
    o.inicio = CBPeriodoInicio->isChecked();
    o.fim = CBPeriodoFim->isChecked();
    auto rel = std::make_unique<TQRCurriculo>(Conexao());
    // The organ was stored with the picked program; -1 stands for the answer "Não".
    rel->CarregaLogotipoOrgao(RadioGroup1Sim->isChecked() ? int(m_orgao) : -1);
    // Kept in a variable because the report must be prepared before it is moved: inside the
    // argument list of the next call, the order of the two would not be fixed.
    const bool temDados = rel->InicializaRelatorio(o);
    ExecutaComDados(std::move(rel), temDados, imprime,
                    QStringLiteral("Não há dados para esta consulta!"));
}

void RegistraCurriculo(frame::TFormPrincipal& principal)
{
    // A new window at every use.
    principal.LigaAcao(QStringLiteral("ActionOrientacaoCurricular"), [&principal] {
        // The window deletes itself on closing, through WA_DeleteOnClose. The main window is held
        // by reference and must outlive the action.
        principal.MostraNovaJanela(new TFormRelatorioCurriculo(principal.contexto()));
    });
}

} // namespace relgeral
