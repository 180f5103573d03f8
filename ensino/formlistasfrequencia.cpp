/*
 * Gathers a program, a period, a class and a teacher, and prints or previews either the signature
 * list or the attendance grid. Each list has its own panel of widgets, but both share one set of
 * codes in m_escolha, so switching lists copies what the widgets show and leaves the codes alone.
 * The choices build on each other: the program fills the periods, unit and period limit the
 * classes, and the class decides whether a choice between all teachers and one is offered. Executa
 * passes m_escolha to the report of the current list.
 */
#include "ensino/formlistasfrequencia.h"

#include "components/localiza/pesquisa.h"
#include "frame/clausuladireitos.h"
#include "frame/formpreview.h"
#include "frame/previewpadrao.h"
#include "frame/relatoriopadrao.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"
#include "ui_formlistasfrequencia.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ensino {

namespace {

using localiza::Campo;

// The word of a period type's letter; an unknown letter stands for itself.
QString palavraDoPeriodo(const QString& sigla)
{
    // Plain ASCII words, so fromLatin1 is enough. The result only goes into the period's label;
    // "S" gives "Semestre".
    static const std::pair<const char*, const char*> palavras[] = {
        {"S", "Semestre"},     {"A", "Anual"},    {"T", "Trimestre"},
        {"Q", "Quadrimestre"}, {"B", "Bimestre"}, {"M", "Mensal"}};
    for (const auto& [letra, palavra] : palavras)
        if (sigla == QLatin1String(letra))
            return QString::fromLatin1(palavra);
    return sigla;
}

// The restriction of a search to the units of the user's rights on the code.
QString restricaoDireitos(const char* coluna)
{
    // Yields a join, so it must stand after FROM and before any WHERE. It leaves :Aplicacao open,
    // and each search that uses it has to supply that value.
    return frame::juncaoDireitoNoOrgao(QLatin1String(coluna), QStringLiteral(":Aplicacao"));
}

} // namespace

// Binds the two panels by widget name, connects the handlers and starts on the signature list.
// setupUi has to run before the loop, since findChild can only find widgets that exist.
TFormListasFrequencia::TFormListasFrequencia(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormListasFrequencia>())
{
    setObjectName(QStringLiteral("FormListasFrequencia"));
    setWindowTitle(QStringLiteral("Listas de Frequência"));
    auto* corpo = new QWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(corpo);
    ui->setupUi(corpo);
    for (int i = 0; i < 2; ++i) {
        // The widget names end in 1 or 2 while the panels count from 0: panel 0, the signature
        // list, takes ComboEditPrograma1 and panel 1, the grid, takes ComboEditPrograma2.
        const QString s = QString::number(i + 1);
        // Finds by type and name together. A widget renamed or retyped in the form gives a null
        // pointer, and the loop goes on to use these pointers unchecked, so the form and these
        // names must change together.
        const auto acha = [&]<class W>(W*& w, const char* nome) {
            w = corpo->findChild<W*>(QString::fromLatin1(nome) + s);
        };
        Painel& p = m_paineis[i];
        acha(p.programa, "ComboEditPrograma");
        acha(p.periodo, "ComboBoxPeriodoLetivo");
        acha(p.atividade, "ComboEditAtividade");
        acha(p.turma, "EditTurma");
        acha(p.todos, "RadioGroupDocentes");
        acha(p.todosSim, "RadioTodosSim");
        acha(p.todosNao, "RadioTodosNao");
        acha(p.docente, "ComboEditDocente");
        acha(p.botaoDocente, "BotaoDocente");
        QToolButton* botao = nullptr;
        acha(botao, "BotaoPrograma");
        // The handlers get no panel number: they act on painel(), the panel of the current list,
        // whose page is the one on show.
        connect(botao, &QToolButton::clicked, this,
                ui::reporting([this] { BotaoProgramaClick(); }));
        acha(botao, "BotaoAtividade");
        connect(botao, &QToolButton::clicked, this,
                ui::reporting([this] { BotaoAtividadeClick(); }));
        connect(p.botaoDocente, &QToolButton::clicked, this,
                ui::reporting([this] { BotaoDocenteClick(); }));
        // activated comes only from the user's choice, not from setCurrentIndex. Code that selects
        // an entry must therefore call PeriodoEscolhido itself if the code is to follow.
        connect(p.periodo, &QComboBox::activated, this,
                [this](int indice) { PeriodoEscolhido(indice); });
        connect(p.todosSim, &QRadioButton::clicked, this, [this] { TodosDocentesClick(true); });
        connect(p.todosNao, &QRadioButton::clicked, this, [this] { TodosDocentesClick(false); });
        // Hidden until contaDocentes finds at least two teachers.
        p.todos->setVisible(false);
    }
    connect(ui->RadioAssinatura, &QRadioButton::clicked, this,
            [this] { EscolheLista(Assinatura); });
    connect(ui->RadioGrade, &QRadioButton::clicked, this, [this] { EscolheLista(Grade); });
    connect(ui->SBLimpaAtividadeEnsino, &QPushButton::clicked, this,
            [this] { SBLimpaAtividadeEnsinoClick(); });
    connect(ui->SBLimpaDocente, &QPushButton::clicked, this, [this] { SBLimpaDocenteClick(); });
    connect(ui->BVisualizar, &QPushButton::clicked, this, ui::reporting([this] { Executa(true); }));
    connect(ui->BitBtn1, &QPushButton::clicked, this, ui::reporting([this] { Executa(false); }));
    SetIDENTIFICACAO(QStringLiteral("pg0160"));
    // setChecked sends no clicked, so the list is also chosen by an explicit call.
    ui->RadioAssinatura->setChecked(true);
    EscolheLista(Assinatura);
    FormCreate();
    AlteraEstadoForm(EstadoForm::Navegando);
}

// Must be defined where Ui::TFormListasFrequencia is complete, as the header only declares it.
TFormListasFrequencia::~TFormListasFrequencia() = default;

void TFormListasFrequencia::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    // The window only prints: the record toolbar stays off.
    Estado_dos_Botoes({});
}

// Used for the program search alone; the class search keeps one fixed code for both lists.
QString TFormListasFrequencia::aplicacaoPrograma() const
{
    return m_lista == Assinatura ? QStringLiteral("pg0063") : QStringLiteral("pg0160");
}

// Moves the window to the other list without searching again. The codes in m_escolha are shared
// and stay as they are; only the widgets of the new panel are filled from the other one.
void TFormListasFrequencia::EscolheLista(Lista lista)
{
    const Painel& outro = m_paineis[lista == Assinatura ? Grade : Assinatura];
    // Set before painel() is called below, because painel() picks the panel by m_lista.
    m_lista = lista;
    // The enum value is at once the page number and the index into m_paineis, so pages, panels and
    // enum must keep the same order.
    ui->PaginasListas->setCurrentIndex(lista);
    ui->BVisualizar->setEnabled(true);
    Painel& p = painel();
    p.programa->setText(outro.programa->text());
    p.atividade->setText(outro.atividade->text());
    p.turma->setText(outro.turma->text());
    p.docente->setText(outro.docente->text());
    // Each entry is copied with its data, since the data holds the period code that
    // PeriodoEscolhido reads. With no entries the index copied is -1, which leaves the combo
    // without a selection.
    p.periodo->clear();
    for (int i = 0; i < outro.periodo->count(); ++i)
        p.periodo->addItem(outro.periodo->itemText(i), outro.periodo->itemData(i));
    p.periodo->setCurrentIndex(outro.periodo->currentIndex());
    p.todos->setVisible(outro.todos->isVisible());
    p.todos->setEnabled(outro.todos->isEnabled());
    p.todosSim->setChecked(outro.todosSim->isChecked());
    p.todosNao->setChecked(outro.todosNao->isChecked());
    p.docente->setEnabled(outro.docente->isEnabled());
    p.botaoDocente->setEnabled(outro.botaoDocente->isEnabled());
}

// Picks the program and then rebuilds its periods. The unit code goes to m_escolha, where the
// class search uses it; the program code stays in m_programa, where montaPeriodos uses it.
void TFormListasFrequencia::BotaoProgramaClick()
{
    Painel& p = painel();
    p.periodo->clear();
    p.atividade->clear();
    QStringList sql{QStringLiteral("SELECT DISTINCT UPPER(O.NomeOrgao) AS NomeOrgao, O.CodOrgao, "
                                   "O.CodOrgaoHierarquicamSuperior, PPG.CodPrograma, "
                                   "O.NomeConsulta"),
                    QStringLiteral("FROM ADMINI.ORGAO O JOIN PROGRAMAPG PPG ON PPG.CodOrgao = "
                                   "O.CodOrgao")};
    // Added here so that the join lands between FROM and ORDER BY. Users who see every unit get
    // the list without it.
    if (!usuario().EscopoTotal)
        sql << restricaoDireitos("PPG.CodOrgao");
    sql << QStringLiteral("ORDER BY NomeOrgao");
    auto pesquisa = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaProgramaListaFrequencia", "Selecione Programa", sql,
        {localiza::CampoNomeConsulta("Programa", "O.NomeConsulta").atual(),
         Campo("NomeOrgao", "Programa")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("UPPER(O.NomeOrgao)")
             .visivel(),
         Campo("CodOrgao").tipo("INTEGER").largura(10).sql("O.CodOrgao"),
         Campo("CodPrograma").tipo("INTEGER").largura(10).sql("PPG.CodPrograma")});
    // The rights checked follow the list: pg0063 for signatures, pg0160 for the grid.
    localiza::ParametrosPesquisa(*pesquisa, {{QStringLiteral("Aplicacao"), aplicacaoPrograma()}});
    pesquisa->Escolhe([this](db::DataSet& escolha) {
        m_escolha.orgao = escolha.field(QStringLiteral("CodOrgao")).asInteger();
        m_programa = escolha.field(QStringLiteral("CodPrograma")).asInteger();
        // Written to both panels, so the other list shows the same program.
        for (Painel& q : m_paineis)
            q.programa->setText(escolha.field(QStringLiteral("NomeOrgao")).asString());
        // Another program's lists start from all its classes.
        m_escolha.atividade = 0;
        // A class is identified by activity, class code and sequence number together, so the three
        // are reset as one.
        m_escolha.codTurma.clear();
        m_escolha.seqTurma = 0;
        for (Painel& q : m_paineis) {
            q.atividade->clear();
            q.turma->clear();
        }
    });
    // Runs after the search whether or not the callback did, because the combo was emptied above;
    // without a new choice m_programa keeps its value and the same periods return.
    montaPeriodos();
}

// Fills the current panel's combo and selects a period for the list in use. The other panel gets
// the entries when EscolheLista copies them.
void TFormListasFrequencia::montaPeriodos()
{
    Painel& p = painel();
    p.periodo->clear();
    // The periods of the program's kind from its first period on, newest first.
    const db::RowSet r = db::select(
        Conexao(),
        QStringLiteral("SELECT PL.CodPeriodoLetivo, PL.AnoPeriodo, PL.OrdemPeriodo, "
                       "PL.SiglaPeriodo FROM PROGRAMAPG PP JOIN PERIODOLETIVO B ON "
                       "B.CodPeriodoLetivo = PP.PeriodoLetivoPrograma JOIN PERIODOLETIVO PL ON "
                       "PL.SiglaPeriodo = B.SiglaPeriodo AND PL.CodPeriodoLetivo >= "
                       "B.CodPeriodoLetivo WHERE PP.CodPrograma = :Programa ORDER BY "
                       "PL.CodPeriodoLetivo DESC"),
        {{QStringLiteral("Programa"), m_programa}});
    // Year 2024, order 1 and letter S give "2024/1    - Semestre": the order is padded to four
    // characters. The entry's data is column 0, so CodPeriodoLetivo must stay first in the SELECT.
    for (int i = 0; i < r.size(); ++i)
        p.periodo->addItem(
            QStringLiteral("%1/%2 - %3")
                .arg(r.integer(i, QStringLiteral("AnoPeriodo")))
                .arg(QString::number(r.integer(i, QStringLiteral("OrdemPeriodo"))).leftJustified(4))
                .arg(palavraDoPeriodo(r.text(i, QStringLiteral("SiglaPeriodo")))),
            r.value(i, 0));
    // Drops the period of the previous program, and keeps the grid from computing the index -1
    // below.
    if (r.size() == 0) {
        m_escolha.periodo = 0;
        return;
    }
    // The signature list proposes the newest period, the grid the oldest.
    const int indice = m_lista == Assinatura ? 0 : r.size() - 1;
    // With five periods the signature list takes index 0 and the grid index 4. Selecting by code
    // sends no activated, so the next call is what stores the period.
    p.periodo->setCurrentIndex(indice);
    PeriodoEscolhido(indice);
}

// An index without an entry, such as -1, gives an invalid QVariant and so the period 0.
void TFormListasFrequencia::PeriodoEscolhido(int indice)
{
    // The entry's own code, whatever its text says.
    m_escolha.periodo = painel().periodo->itemData(indice).toLongLong();
}

// Offers the classes of the chosen unit and period that have at least one enrolment in that same
// period, so a class nobody enrolled in does not appear. It needs the unit and the period stored
// beforehand.
void TFormListasFrequencia::BotaoAtividadeClick()
{
    QStringList sql{QStringLiteral("SELECT DISTINCT AE.SiglaAtividadeEnsino, "
                                   "AE.CodAtividadeEnsino, AE.NomeAtividadeEnsino, HT.CodTurma, "
                                   "HT.NrSeqTurma"),
                    QStringLiteral("FROM ATIVIDADEENSINO AE JOIN HISTORICOTURMA HT ON "
                                   "HT.CodAtividadeEnsino = AE.CodAtividadeEnsino")};
    if (!usuario().EscopoTotal)
        sql << restricaoDireitos("AE.CodOrgao");
    sql << QStringLiteral("WHERE AE.CodOrgao = :CodOrgao AND HT.PeriodoLetivoValidade = "
                          ":Periodo AND EXISTS (SELECT 1 FROM HISTORICOMATRICULATURMAPG M WHERE "
                          "M.CodAtividadeEnsino = HT.CodAtividadeEnsino AND M.CodTurma = "
                          "HT.CodTurma AND M.NrSeqTurma = HT.NrSeqTurma AND "
                          "M.PeriodoLetivoValidade = HT.PeriodoLetivoValidade)")
        << QStringLiteral("ORDER BY AE.NomeAtividadeEnsino");
    // The last two fields stay hidden; they are here because the callback needs them to identify
    // the class.
    auto pesquisa = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaTurmaListaFrequencia", "Selecione Atividade de Ensino", sql,
        {Campo("SiglaAtividadeEnsino", "Sigla")
             .tipo("VARCHAR(8)")
             .largura(70)
             .sql("AE.SiglaAtividadeEnsino")
             .visivel(),
         Campo("NomeAtividadeEnsino", "Atividade de Ensino")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("AE.NomeAtividadeEnsino")
             .visivel()
             .consulta(),
         Campo("CodTurma", "Turma").tipo("VARCHAR(2)").largura(40).sql("HT.CodTurma").visivel(),
         Campo("CodAtividadeEnsino").tipo("INTEGER").largura(10).sql("AE.CodAtividadeEnsino"),
         Campo("NrSeqTurma").tipo("INTEGER").largura(10).sql("HT.NrSeqTurma")});
    // The classes are listed under the signature list's rights on both panels.
    localiza::ParametrosPesquisa(*pesquisa,
                                 {{QStringLiteral("Aplicacao"), QStringLiteral("pg0063")},
                                  {QStringLiteral("CodOrgao"), m_escolha.orgao},
                                  {QStringLiteral("Periodo"), m_escolha.periodo}});
    // Fills only the current panel; EscolheLista carries the texts over when the list changes.
    pesquisa->Escolhe([this](db::DataSet& escolha) {
        m_escolha.atividade = escolha.field(QStringLiteral("CodAtividadeEnsino")).asInteger();
        m_escolha.codTurma = escolha.field(QStringLiteral("CodTurma")).asString();
        m_escolha.seqTurma = escolha.field(QStringLiteral("NrSeqTurma")).asInteger();
        painel().atividade->setText(
            escolha.field(QStringLiteral("NomeAtividadeEnsino")).asString());
        painel().turma->setText(m_escolha.codTurma);
    });
    // Another activity may have another number of teachers, so the teacher choice is set up again.
    contaDocentes();
}

// Counts by activity and period, not by class, under the same two conditions as the teacher
// search. If classes A and B have one different teacher each, the count is 2.
void TFormListasFrequencia::contaDocentes()
{
    const int docentes =
        db::selectValue(Conexao(),
                        QStringLiteral("SELECT COUNT(DISTINCT DC.CodPessoa) FROM DOCENTETURMA DC "
                                       "WHERE DC.CodAtividadeEnsino = :Atividade AND "
                                       "DC.PeriodoLetivoValidade = :Periodo"),
                        {{QStringLiteral("Atividade"), m_escolha.atividade},
                         {QStringLiteral("Periodo"), m_escolha.periodo}})
            .toInt();
    Painel& p = painel();
    const bool varios = docentes >= 2;
    p.todos->setVisible(varios);
    p.todos->setEnabled(varios);
    if (varios)
        p.todosSim->setChecked(true);
    // setChecked above doesn't trigger the handler, and with fewer than two teachers it isn't even
    // called, so the flag is stored here in both cases.
    TodosDocentesClick(varios);
}

// Keeps the flag and the teacher widgets opposite to each other. A teacher already chosen is not
// cleared, so the name and code are still there on going back to a single teacher.
void TFormListasFrequencia::TodosDocentesClick(bool todos)
{
    m_escolha.todosDocentes = todos;
    painel().docente->setEnabled(!todos);
    painel().botaoDocente->setEnabled(!todos);
}

// Lists the teachers of the chosen activity in the period, once each, whichever of its classes
// they teach.
void TFormListasFrequencia::BotaoDocenteClick()
{
    auto pesquisa = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaDocenteListaFrequencia", "Selecione Docente",
        {QStringLiteral("SELECT DISTINCT P.NomePessoa, P.CodPessoa"),
         QStringLiteral("FROM DOCENTETURMA DC JOIN ADMINI.v_PESSOA P ON P.CodPessoa = "
                        "DC.CodPessoa"),
         QStringLiteral("WHERE DC.CodAtividadeEnsino = :Atividade AND "
                        "DC.PeriodoLetivoValidade = :Periodo"),
         QStringLiteral("ORDER BY P.NomePessoa")},
        {Campo("NomePessoa", "Nome")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("P.NomePessoa")
             .visivel()
             .consulta(),
         Campo("CodPessoa", "Código").tipo("INTEGER").largura(60).sql("P.CodPessoa").visivel()});
    localiza::ParametrosPesquisa(*pesquisa, {{QStringLiteral("Atividade"), m_escolha.atividade},
                                             {QStringLiteral("Periodo"), m_escolha.periodo}});
    pesquisa->Escolhe([this](db::DataSet& escolha) {
        m_escolha.docente = escolha.field(QStringLiteral("CodPessoa")).asInteger();
        painel().docente->setText(escolha.field(QStringLiteral("NomePessoa")).asString());
    });
}

// Returns to all classes of the program. Both panels are cleared because EscolheLista copies texts
// from the other one, which would otherwise bring the old class name back with no code behind it.
void TFormListasFrequencia::SBLimpaAtividadeEnsinoClick()
{
    m_escolha.atividade = 0;
    m_escolha.codTurma.clear();
    m_escolha.seqTurma = 0;
    for (Painel& p : m_paineis) {
        p.atividade->clear();
        p.turma->clear();
    }
}

void TFormListasFrequencia::SBLimpaDocenteClick()
{
    m_escolha.docente = 0;
    for (Painel& p : m_paineis)
        p.docente->clear();
}

void TFormListasFrequencia::Executa(bool visualiza)
{
    // The order has no handler of its own, so it is read here, before Define receives the choices.
    m_escolha.ordemPorSigla = ui->RadioOrdemSigla->isChecked();
    // The report belongs to this function until a preview takes it: release() gives it up and the
    // Qt parent deletes it later. After printing, on an early return, or when no preview object
    // comes back, the unique_ptr frees it.
    std::unique_ptr<TRelListaFrequenciaBase> rel;
    if (m_lista == Assinatura)
        rel = std::make_unique<TRelListaChamadaSS>(Conexao());
    else
        rel = std::make_unique<TQRListaFrequencia>(Conexao());
    // Comes before the emptiness test, which looks at the report's own class query. A report with
    // printIfEmpty set goes on even without classes.
    rel->Define(m_escolha);
    // The grid has no page to give without a class.
    if (!rel->printIfEmpty && rel->QueryTurma.isEmpty())
        return;
    if (!visualiza) {
        frame::imprimeRelatorio(*rel);
        return;
    }
    // The preview keeps the report until it closes.
    if (QObject* preview = frame::TPreviewPadrao::PreviewPadrao(*rel))
        rel.release()->setParent(preview);
}

} // namespace ensino
