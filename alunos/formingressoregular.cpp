/*
 * Turns special students into regular students of one chosen course. A search reads special
 * enrolments of persons without a link in that course, the rows go into an in-memory list where
 * they are marked and given a dedication, and saving writes the marked rows one by one. The raw
 * result stays in m_encontrados, and the list is rebuilt from it when the admission date changes,
 * so no new query is needed then. The course and the admission date must be set before a search or
 * a save. The form state steers the list: browsing empties it, inserting builds it, and both
 * saving and cancelling end in Reinicia.
 */
#include "alunos/formingressoregular.h"

#include "alunos/campos.h"
#include "alunos/comum.h"
#include "components/localiza/pesquisa.h"
#include "frame/clausuladireitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/leftchanged.h"
#include "ui_formingressoregular.h"

#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <utility>

namespace alunos {

namespace {

// These names serve two sides: columns of the search result and fields of the in-memory list, so a
// rename here has to fit the SQL as well.
const QString kNomePessoa = QStringLiteral("NomePessoa");
const QString kDataInicio = QStringLiteral("DataInicio");
const QString kDedicacao = QStringLiteral("Dedicacao");
const QString kTipoDedicacao = QStringLiteral("TipoDedicacao");
// The two values the mark column holds. They are compared exactly, so text coming from the combo
// box is upper-cased before it is stored.
const QString kSim = QStringLiteral("SIM");
const QString kNao = QString::fromUtf8("NÃO");
const QString kSelecioneAluno = QStringLiteral("Selecione um aluno...");
const QString kSelecioneCurso = QStringLiteral("Selecione um curso...");
// The dedications of the list, kept as their first letter.
const QStringList kDedicacoes = {QStringLiteral("Exclusiva"), QStringLiteral("Parcial"),
                                 QStringLiteral("Integral")};
// Every admission writes the regular kind of student and the first modality.
constexpr int kTipoAlunoRegular = 1;
constexpr int kModalidade = 1;

// Finds the full name by its first letter, for example "P" gives "Parcial". This works only while
// the names in kDedicacoes start with different letters, since the first match wins.
QString nomeDedicacao(const QString& letra)
{
    // Needed because a string starts with the empty string: without this test a row with no
    // dedication would come back as "Exclusiva".
    if (letra.isEmpty())
        return {};
    for (const QString& d : kDedicacoes)
        if (d.startsWith(letra))
            return d;
    // An unknown letter gives an empty name, which selects the blank entry of the combo box.
    return {};
}

// The special enrolments a search offers: of the units the user was
// granted (every unit with full scope), of persons without a link in the
// course.
QString sqlMatriculas(bool escopoTotal)
{
    // Only the middle of a statement: callers put their select list in front and may append " and
    // ..." or an order by, so the text has to end inside the where clause. Whoever uses it must
    // bind :Curso.
    QString sql = QStringLiteral(
        "from ALUNODISCIPLINAPG AD join ADMINI.v_PESSOA P on P.CodPessoa = AD.CodPessoa "
        "where not exists (select 1 from ALUNOCURSOPG AC where AC.CodPessoa = AD.CodPessoa and "
        "AC.CodCurso = :Curso)");
    // Without full scope the enrolments are limited to the units the user holds rights on for this
    // application.
    if (!escopoTotal)
        sql += QStringLiteral(" and AD.CodOrgao in (%1)")
                   .arg(frame::orgaosComDireito(frame::aplicacaoSql(QStringLiteral("pg0107"))));
    return sql;
}

} // namespace

// Builds the list's fields, joins them to the grid and the editors, and only then connects the
// signals and resets the form. Reinicia comes last because it empties the dataset and sets the
// editors, which must exist by then.
TFormAlunoEspecialParaRegular::TFormAlunoEspecialParaRegular(const frame::Contexto& contexto,
                                                             QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormAlunoEspecialParaRegular>()),
      MDIngresso(contexto.db)
{
    setObjectName(QStringLiteral("FormAlunoEspecialParaRegular"));
    setWindowTitle(QStringLiteral("Ingressa Aluno Especial como Aluno Regular"));
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);

    // Adds one field to the list. The order of the calls below is the column order that
    // RefazMDIngresso follows when it fills rows by position, so a field added or moved here must
    // be moved there too.
    auto campo = [this](const QString& nome, db::FieldType tipo, const char* rotulo, bool visivel,
                        int largura = 0) {
        db::FieldDef def;
        def.name = nome;
        def.type = tipo;
        def.displayLabel = u8(rotulo);
        def.visible = visivel;
        def.displayWidth = largura;
        if (tipo == db::FieldType::Date)
            def.displayFormat = QStringLiteral("dd/mm/yyyy");
        MDIngresso.addField(def);
    };
    campo(kIngressar, db::FieldType::String, "Ingressar", true, 9);
    campo(kCodPessoa, db::FieldType::Integer, "Cartão", true, 9);
    campo(kNomePessoa, db::FieldType::String, "Nome", true, 40);
    campo(kDataInicio, db::FieldType::Date, "Ingresso", true, 12);
    campo(kDedicacao, db::FieldType::String, "Dedicação", true, 10);
    // Hidden, this field holds the letter that is written to the database, while the visible one
    // before it holds the full name for the grid. DedicacaoEscolhida sets the two together.
    campo(kTipoDedicacao, db::FieldType::String, "TipoDedicacao", false);
    // Hidden part of the enrolment's key: Ingressa needs it, with the person and the start date,
    // to find the enrolment again.
    campo(kNrSeqDisciplina, db::FieldType::Integer, "NrSeqAlunoDisciplinaPG", false);
    MDIngresso.open();
    m_fonte = new ui::DataSource(&MDIngresso, this);
    m_fonte->setObjectName(QStringLiteral("DataSourceIngresso"));
    m_fonte->setAutoEdit(false);
    ui->GridIngresso->setDataSource(m_fonte);
    // Moving to another row refreshes the editors below the grid. Code that walks or refills the
    // list raises m_mostrando to silence this and calls MostraLinha once at the end.
    MDIngresso.events().afterScroll = [this](db::DataSet&) { MostraLinha(); };

    // The order matters: MostraLinha selects index 0 for a marked row and 1 for an unmarked one.
    ui->ComboIngressar->addItems({QStringLiteral("Sim"), u8("Não")});
    // The blank first entry lets the user take a dedication back.
    ui->ComboDedicacao->addItem(QString());
    ui->ComboDedicacao->addItems(kDedicacoes);
    ui->EditAluno->setText(kSelecioneAluno);
    ui->EditCurso->setText(kSelecioneCurso);

    // The toggled signal comes both when the button is checked and when it is unchecked, so this
    // one connection covers both search modes.
    connect(ui->RadioAlunoEspecifico, &QAbstractButton::toggled, this, [this] { MudaModo(); });
    connect(ui->BotaoCurso, &QAbstractButton::clicked, this,
            ui::reporting([this] { EscolheCurso(); }));
    connect(ui->BotaoAluno, &QAbstractButton::clicked, this,
            ui::reporting([this] { EscolheAluno(); }));
    connect(ui->BotaoBuscar, &QAbstractButton::clicked, this, ui::reporting([this] { Buscar(); }));
    connect(ui->BotaoMarcar, &QAbstractButton::clicked, this,
            ui::reporting([this] { MarcaTodos(true); }));
    connect(ui->BotaoDesmarcar, &QAbstractButton::clicked, this,
            ui::reporting([this] { MarcaTodos(false); }));
    // The list is made again, dropping its marks, only for another date.
    ui::onLeftChanged(ui->EditDataIngresso, [this] { return DataIngressoMudou(); });
    for (QLineEdit* limite : {ui->EditDataInicial, ui->EditDataFinal})
        connect(limite, &QLineEdit::editingFinished, this,
                ui::reporting([this] { AjustaIntervalo(); }));
    // The activated signal comes from the user's choice only, so showing another row's mark in the
    // combo box does not write it back.
    connect(ui->ComboIngressar, &QComboBox::activated, this,
            ui::reporting([this] { MarcaLinha(ui->ComboIngressar->currentText()); }));
    connect(ui->ComboDedicacao, &QComboBox::activated, this,
            [this](int indice) { ui::reportErrors([&] { DedicacaoEscolhida(indice); }); });

    SetIDENTIFICACAO(QStringLiteral("pg0107"));
    FormCreate();
    Reinicia();
}

TFormAlunoEspecialParaRegular::~TFormAlunoEspecialParaRegular() = default;

// Sets the toolbar directly instead of calling AlteraEstadoForm, which would empty the list when
// browsing and rebuild it without marks when inserting.
void TFormAlunoEspecialParaRegular::FormActivate()
{
    // Shown whole, never maximized over the other windows.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->isMaximized())
        sub->showNormal();
    SetIDENTIFICACAO(QStringLiteral("pg0107"));
    // The toolbar only: coming back keeps the list and its marks.
    Estado_dos_Botoes(Estado() == EstadoForm::Navegando ? BotoesBarra{} : BotoesBarra::emEdicao());
}

// As at creation: nothing chosen, one student at a time, browsing.
void TFormAlunoEspecialParaRegular::Reinicia()
{
    m_curso = 0;
    ui->EditCurso->setText(kSelecioneCurso);
    ui->EditAluno->setText(kSelecioneAluno);
    for (QLineEdit* e : {ui->EditDataInicial, ui->EditDataFinal, ui->EditDataIngresso})
        poeData(e, {});
    // Checking a button that is already checked sends no signal, so MudaModo is called by hand to
    // set the enabled controls in that case too.
    ui->RadioAlunoEspecifico->setChecked(true);
    MudaModo();
    AlteraEstadoForm(EstadoForm::Navegando);
}

// Browsing drops the found rows, the list and the admission date; inserting builds the list from
// m_encontrados, which therefore must be filled before this state is entered. The list's controls
// work only outside browsing.
void TFormAlunoEspecialParaRegular::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    const bool navegando = estado == EstadoForm::Navegando;
    if (navegando) {
        m_marcasDesfeitas = false;
        poeData(ui->EditDataIngresso, {});
        // The found rows go together with the list, so a later rebuild cannot bring back an
        // earlier search.
        m_encontrados = db::RowSet();
        m_mostrando = true;
        MDIngresso.emptyDataSet();
        m_mostrando = false;
        // Called by hand because the scroll hook was silenced while the list was emptied; it
        // leaves both combo boxes without a choice.
        MostraLinha();
    } else if (estado == EstadoForm::Inclusao) {
        RefazMDIngresso();
    }
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->GridIngresso, ui->ComboIngressar, ui->ComboDedicacao,
                                         ui->BotaoMarcar, ui->BotaoDesmarcar})
        w->setEnabled(!navegando);
    Estado_dos_Botoes(navegando ? BotoesBarra{} : BotoesBarra::emEdicao());
}

// Enables either the choice of one student or the search by date range, never both. The result
// already in the list is not touched by the switch.
void TFormAlunoEspecialParaRegular::MudaModo()
{
    const bool especifico = ui->RadioAlunoEspecifico->isChecked();
    ui->BotaoAluno->setEnabled(especifico);
    ui->EditAluno->setEnabled(especifico);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->EditDataInicial, ui->EditDataFinal,
                                                      ui->LabelE, ui->BotaoBuscar})
        w->setEnabled(!especifico);
}

// On failure it fills both the control to focus and the message; on success it leaves them
// untouched. The course is tested first, so its message is the one shown when both values are
// missing.
bool TFormAlunoEspecialParaRegular::PassouConsistenciaAntesSalvamento(QWidget*& controle,
                                                                      QString& mensagem)
{
    if (m_curso == 0)
        mensagem = u8("É necessário selecionar o curso onde será feito o ingresso.");
    else if (!dataDe(ui->EditDataIngresso).isValid())
        mensagem = u8("É necessário informar a data na qual será feito o ingresso.");
    else
        return true;
    controle = ui->BotaoCurso;
    return false;
}

// Shared gate of the two searches and of saving: shows the first missing item and returns false,
// and the caller then stops before any query or write.
bool TFormAlunoEspecialParaRegular::ConsisteObrigatorios()
{
    QWidget* controle = nullptr;
    QString mensagem;
    if (PassouConsistenciaAntesSalvamento(controle, mensagem))
        return true;
    controle->setFocus();
    MostraMensagem(mensagem);
    trazParaFrente();
    return false;
}

// Offers the courses of the units the user may work on and keeps the chosen code in m_curso. If a
// list is already open, the last search runs again for the new course, which also clears the
// marks.
void TFormAlunoEspecialParaRegular::EscolheCurso()
{
    using localiza::Campo;
    QStringList sql{QStringLiteral("select distinct QC.NomeCurso, C.CodCurso, "
                                   "N.NomeNivelCursoPG, upper(O.NomeOrgao) as NomeOrgao, "
                                   "C.CodOrgao"),
                    QStringLiteral("from CURSOQORVA QC join CURSOPG C on C.CodCurso = QC.CodCurso "
                                   "join NIVELCURSOPG N on N.CodNivelCursoPG = C.CodNivelCursoPG "
                                   "join ADMINI.ORGAO O on O.CodOrgao = C.CodOrgao")};
    if (!usuario().EscopoTotal)
        sql << QStringLiteral("where C.CodOrgao in (%1)")
                   .arg(frame::orgaosComDireito(frame::aplicacaoSql(QStringLiteral("pg0107"))));
    sql << QStringLiteral("order by QC.NomeCurso");
    auto d =
        localiza::CriaPesquisa(Conexao(), this, "LocalizaCursoIngresso", "Selecione o Curso", sql,
                               {Campo("NomeCurso", "Nome do Curso")
                                    .tipo("VARCHAR(72)")
                                    .largura(250)
                                    .sql("QC.NomeCurso")
                                    .visivel()
                                    .consulta()
                                    .atual(),
                                Campo("CodCurso").tipo("INTEGER").largura(10).sql("C.CodCurso"),
                                Campo("NomeNivelCursoPG", "Nível do Curso")
                                    .tipo("VARCHAR(72)")
                                    .largura(120)
                                    .sql("N.NomeNivelCursoPG")
                                    .visivel(),
                                Campo("NomeOrgao", "Nome do Programa")
                                    .tipo("VARCHAR(72)")
                                    .largura(250)
                                    .sql("upper(O.NomeOrgao)")
                                    .visivel(),
                                Campo("CodOrgao").tipo("INTEGER").largura(10).sql("C.CodOrgao")});
    // The course changes only inside this callback, so giving up the dialog leaves the earlier
    // choice as it was.
    const bool escolheu = d->Escolhe([this](db::DataSet& escolha) {
        m_curso = escolha.field(QStringLiteral("CodCurso")).asInteger();
        ui->EditCurso->setText(escolha.field(QStringLiteral("NomeCurso")).asString());
    });
    // Students with a link in the new course are no longer offered.
    if (escolheu && Estado() != EstadoForm::Navegando)
        Busca(m_condicao, m_parametros);
}

// The course must be known before the dialog opens, because its query leaves out persons who
// already have a link there. The select is distinct, as one person can have several special
// enrolments; the search that follows lists them all.
void TFormAlunoEspecialParaRegular::EscolheAluno()
{
    if (!ConsisteObrigatorios())
        return;
    using localiza::Campo;
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaAlunoEspecialIngresso", "Selecione o Aluno Especial",
        {QStringLiteral("select distinct P.NomePessoa, P.CodPessoa"),
         sqlMatriculas(usuario().EscopoTotal), QStringLiteral("order by P.NomePessoa")},
        {Campo("NomePessoa", "Nome Pessoa")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("P.NomePessoa")
             .visivel()
             .consulta()
             .atual(),
         Campo("CodPessoa", "Cartão").tipo("INTEGER").largura(70).sql("P.CodPessoa").visivel()});
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Curso"), m_curso}});
    // Zero stands for "nobody chosen": if the dialog is given up, no search runs and the present
    // list stays.
    qlonglong pessoa = 0;
    d->Escolhe([&](db::DataSet& escolha) {
        pessoa = escolha.field(kCodPessoa).asInteger();
        ui->EditAluno->setText(escolha.field(kNomePessoa).asString());
    });
    if (pessoa != 0)
        Busca(QStringLiteral("AD.CodPessoa = :Pessoa"), {{QStringLiteral("Pessoa"), pessoa}});
}

// Searches by the start date of the special enrolment. Both limits are required and both belong to
// the range, since between includes its ends.
void TFormAlunoEspecialParaRegular::Buscar()
{
    if (!ConsisteObrigatorios())
        return;
    const QDate de = dataDe(ui->EditDataInicial);
    const QDate ate = dataDe(ui->EditDataFinal);
    if (!de.isValid() || !ate.isValid()) {
        msg().warning(u8("Você precisa selecionar os limites para a Data de Ingresso."),
                      kTituloSistema);
        return;
    }
    Busca(QStringLiteral("AD.DataInicio between :De and :Ate"),
          {{QStringLiteral("De"), de}, {QStringLiteral("Ate"), ate}});
}

// Runs a search and shows its rows. The condition is joined to the SQL as text, so the values
// belong in the parameters.
void TFormAlunoEspecialParaRegular::Busca(const QString& condicao, const db::Params& params)
{
    // Kept without the course, which is added to a copy below. That is how EscolheCurso can repeat
    // the same search and have the then current m_curso apply.
    m_condicao = condicao;
    m_parametros = params;
    db::Params p = params;
    p.insert(QStringLiteral("Curso"), m_curso);
    m_encontrados = db::select(
        Conexao(),
        QStringLiteral("select AD.CodPessoa, P.NomePessoa, AD.DataInicio, "
                       "AD.NrSeqAlunoDisciplinaPG ") +
            sqlMatriculas(usuario().EscopoTotal) + QStringLiteral(" and ") + condicao +
            QStringLiteral(" order by P.NomePessoa, AD.DataInicio, AD.NrSeqAlunoDisciplinaPG"),
        p);
    // Entering the insert state builds the list.
    if (Estado() == EstadoForm::Inclusao)
        RefazMDIngresso();
    else
        AlteraEstadoForm(EstadoForm::Inclusao);
}

// Builds the list again from the found rows and the present admission date. Rows begin unmarked
// and without dedication, so earlier marks are lost. m_encontrados itself is not filtered, so a
// later date brings back rows that an earlier one had hidden.
void TFormAlunoEspecialParaRegular::RefazMDIngresso()
{
    const QDate ingresso = dataDe(ui->EditDataIngresso);
    std::vector<QVariantList> linhas;
    for (int i = 0; i < m_encontrados.size(); ++i) {
        const QDate inicio = m_encontrados.date(i, kDataInicio);
        // With an admission on the 10th, an enrolment begun on the 11th is left out and one begun
        // on the 10th stays. If either date is missing, the row stays.
        if (ingresso.isValid() && inicio.isValid() && inicio > ingresso)
            continue;
        // Values by position, in the order in which the constructor added the fields.
        linhas.push_back(
            {kNao, m_encontrados.value(i, kCodPessoa), m_encontrados.value(i, kNomePessoa), inicio,
             QVariant(QMetaType::fromType<QString>()), QVariant(QMetaType::fromType<QString>()),
             m_encontrados.value(i, kNrSeqDisciplina)});
    }
    m_mostrando = true;
    MDIngresso.setRows(std::move(linhas));
    MDIngresso.first();
    m_mostrando = false;
    MostraLinha();
}

namespace {

QString ListaRefeita()
{
    return u8("A lista de alunos foi refeita para a nova data de ingresso. Marque os alunos "
              "novamente e salve.");
}

} // namespace

// Reads by row number instead of moving the current row, so the user's place in the grid and the
// editors stay as they are.
bool TFormAlunoEspecialParaRegular::TemMarca()
{
    const int coluna = MDIngresso.fieldIndex(kIngressar);
    for (int r = 0; r < MDIngresso.recordCount(); ++r)
        if (MDIngresso.valueAt(r, coluna).toString() == kSim)
            return true;
    return false;
}

// Returns true when the list was made again, false while browsing, when there is no list to
// remake.
bool TFormAlunoEspecialParaRegular::DataIngressoMudou()
{
    if (Estado() == EstadoForm::Navegando)
        return false;
    // Must run before the rebuild, which wipes the marks. The earlier value is kept: if a first
    // date change drops marks and a second finds none, the loss is still remembered for
    // Salvamento.
    m_marcasDesfeitas = m_marcasDesfeitas || TemMarca();
    RefazMDIngresso();
    return true;
}

// The second limit is never before the first: a filled second date is
// moved up to the first, whichever of the two was changed.
void TFormAlunoEspecialParaRegular::AjustaIntervalo()
{
    const QDate de = dataDe(ui->EditDataInicial);
    const QDate ate = dataDe(ui->EditDataFinal);
    // If the first limit is the 20th and the second the 15th, the second becomes the 20th. An
    // empty limit is left empty.
    if (de.isValid() && ate.isValid() && ate < de)
        poeData(ui->EditDataFinal, de);
}

// The editors under the list show the current row's mark and dedication.
void TFormAlunoEspecialParaRegular::MostraLinha()
{
    // Set during mass changes, when the current row may be halfway through a refill or a walk.
    if (m_mostrando)
        return;
    const bool vazio = MDIngresso.isEmpty();
    const QSignalBlocker q1(ui->ComboIngressar);
    const QSignalBlocker q2(ui->ComboDedicacao);
    ui->ComboIngressar->setCurrentIndex(
        vazio ? -1 : (MDIngresso.field(kIngressar).asString() == kSim ? 0 : 1));
    ui->ComboDedicacao->setCurrentIndex(vazio ? -1
                                              : ui->ComboDedicacao->findText(nomeDedicacao(
                                                    MDIngresso.field(kTipoDedicacao).asString())));
}

// Writes the mark of the current row. Text other than "Sim" in any case counts as not marked.
void TFormAlunoEspecialParaRegular::MarcaLinha(const QString& valor)
{
    if (MDIngresso.isEmpty())
        return;
    QString marca = valor.toUpper();
    if (marca != kSim && marca != kNao)
        marca = kNao;
    const QDate ingresso = dataDe(ui->EditDataIngresso);
    // An enrolment that begins after the admission date cannot be marked; one that begins on the
    // same day can. The row is then stored as unmarked and the closing MostraLinha turns the combo
    // box back.
    if (marca == kSim && ingresso.isValid() && MDIngresso.field(kDataInicio).asDate() > ingresso) {
        marca = kNao;
        msg().information(u8("Não é possível fazer ingresso do aluno selecionado.\n\rA data de "
                             "ingresso no curso é anterior à data de início como Aluno Especial."),
                          kTituloSistema);
    }
    MDIngresso.edit();
    MDIngresso.field(kIngressar).setValue(marca);
    MDIngresso.post();
    MostraLinha();
}

// Keeps the letter and the name in step: "Parcial" stores "P" and "Parcial", while the blank entry
// clears both fields.
void TFormAlunoEspecialParaRegular::DedicacaoEscolhida(int indice)
{
    if (MDIngresso.isEmpty())
        return;
    const QString letra = ui->ComboDedicacao->itemText(indice).left(1).toUpper();
    const bool valida =
        letra == QLatin1String("E") || letra == QLatin1String("P") || letra == QLatin1String("I");
    MDIngresso.edit();
    MDIngresso.field(kTipoDedicacao).setValue(valida ? QVariant(letra) : QVariant());
    MDIngresso.field(kDedicacao).setValue(valida ? QVariant(nomeDedicacao(letra)) : QVariant());
    MDIngresso.post();
    MostraLinha();
}

// Marks or clears the whole list. When marking, rows that begin after the admission date are set
// to unmarked without a message, the same limit as in MarcaLinha.
void TFormAlunoEspecialParaRegular::MarcaTodos(bool marca)
{
    if (MDIngresso.isEmpty())
        return;
    const QDate ingresso = dataDe(ui->EditDataIngresso);
    // The walk moves the current row, so the user's place is kept here and restored after it.
    const db::Bookmark atual = MDIngresso.bookmark();
    m_mostrando = true;
    MDIngresso.first();
    while (!MDIngresso.eof()) {
        const bool pode = !ingresso.isValid() || MDIngresso.field(kDataInicio).asDate() <= ingresso;
        MDIngresso.edit();
        MDIngresso.field(kIngressar).setValue(marca && pode ? kSim : kNao);
        MDIngresso.post();
        MDIngresso.next();
    }
    MDIngresso.gotoBookmark(atual);
    m_mostrando = false;
    MostraLinha();
}

// Admits the marked rows after the user confirms. The checks for a changed date and for dropped
// marks come before the question, so the user confirms the list as it is shown.
void TFormAlunoEspecialParaRegular::Salvamento()
{
    // A date typed and saved at once (toolbar, Ctrl+S) is left before the
    // question takes the focus: the list it makes again, its marks dropped,
    // is shown rather than admitted from.
    if (ui::leaveIfChanged(ui->EditDataIngresso)) {
        msg().information(ListaRefeita(), kTituloSistema);
        return;
    }
    if (!ConsisteObrigatorios())
        return;
    if (MDIngresso.isEmpty())
        return;
    // Marks a new date's list dropped (the menu takes the focus from the
    // date as it opens) and not made again: said, and the list stays.
    if (std::exchange(m_marcasDesfeitas, false) && !TemMarca()) {
        msg().information(ListaRefeita(), kTituloSistema);
        return;
    }
    if (!msg().question(u8("Após executar este procedimento a situação dos alunos estará "
                           "alterada e não poderá ser desfeita!\n\nConfirma o procedimento?"),
                        kTituloSistema))
        return;
    // Read once, so the whole run uses the same date; Reinicia clears the box afterwards.
    const QDate ingresso = dataDe(ui->EditDataIngresso);
    const int colunaMarca = MDIngresso.fieldIndex(kIngressar);
    const int colunaNome = MDIngresso.fieldIndex(kNomePessoa);
    QStringList naoGravados;
    for (int r = 0; r < MDIngresso.recordCount(); ++r) {
        if (MDIngresso.valueAt(r, colunaMarca).toString() != kSim)
            continue;
        // One save for each marked row, so a failure does not stop the rows after it. A student
        // can stand in several rows, hence the test that keeps a name from being listed twice.
        if (!Ingressa(r, ingresso)) {
            const QString nome = MDIngresso.valueAt(r, colunaNome).toString();
            if (!naoGravados.contains(nome))
                naoGravados << nome;
        }
    }
    // Empties the list and the boxes, which is why the names of failed students were gathered
    // beforehand.
    Reinicia();
    // Each student stands alone: those that failed are named, the others stay admitted.
    if (!naoGravados.isEmpty())
        msg().warning(u8("Os alunos abaixo não foram ingressados:\n") +
                          naoGravados.join(QLatin1Char('\n')),
                      kTituloSistema);
}

// Handles one marked row in one save: ends the special enrolment on the admission date and creates
// the link with the course if there is none yet. Returns false when either step throws.
bool TFormAlunoEspecialParaRegular::Ingressa(int linha, const QDate& ingresso)
{
    const QSqlDatabase base = Conexao();
    const qlonglong pessoa =
        MDIngresso.valueAt(linha, MDIngresso.fieldIndex(kCodPessoa)).toLongLong();
    const QString dedicacao =
        MDIngresso.valueAt(linha, MDIngresso.fieldIndex(kTipoDedicacao)).toString();
    const db::Params matricula{
        {QStringLiteral("P"), pessoa},
        {QStringLiteral("Inicio"),
         MDIngresso.valueAt(linha, MDIngresso.fieldIndex(kDataInicio)).toDate()},
        {QStringLiteral("N"), MDIngresso.valueAt(linha, MDIngresso.fieldIndex(kNrSeqDisciplina))},
        {QStringLiteral("Fim"), ingresso}};
    try {
        db::Save salva(base);
        // The link's number is the highest one plus one, so another desk can take the same number
        // first. The block reads the count and the highest number inside itself, so a new run
        // works with fresh values.
        salva.retryOnDuplicateKey();
        salva.run([&] {
            // Written without the check: a rule's effect inside the save: the
            // special enrolment the list showed ends on the admission; only its
            // end is set, and only while it is still open, so an end another
            // desk gave stays.
            db::exec(base,
                     QStringLiteral("update ALUNODISCIPLINAPG set DataFim = :Fim where CodPessoa "
                                    "= :P and %1 and NrSeqAlunoDisciplinaPG = :N and DataFim is "
                                    "null")
                         .arg(db::Dialect::of(base).sameInstant(QStringLiteral("DataInicio"),
                                                                QStringLiteral(":Inicio"))),
                     matricula);
            // A student marked on several enrolments (or admitted meanwhile
            // at another desk) has the one link in the course.
            const db::Params vinculo{{QStringLiteral("P"), pessoa}, {QStringLiteral("C"), m_curso}};
            // The return leaves only the block, so the enrolment's end set above still stands and
            // the row counts as admitted. With two marked rows for one student, the first creates
            // the link with its dedication; the second only ends its enrolment, and its own
            // dedication is not used.
            if (db::selectValue(base,
                                QStringLiteral("select count(*) from ALUNOCURSOPG where "
                                               "CodPessoa = :P and CodCurso = :C"),
                                vinculo)
                    .toLongLong() > 0)
                return;
            // Numbers run per person across all courses: a person without links gets 1, one whose
            // highest number is 3 gets 4.
            const qlonglong nr =
                db::selectValue(base,
                                QStringLiteral("select coalesce(max(NrSeqAlunoCursoPG), 0) + 1 "
                                               "from ALUNOCURSOPG where CodPessoa = :P"),
                                {{QStringLiteral("P"), pessoa}})
                    .toLongLong();
            // An empty dedication is written as a null of string type, not as empty text.
            db::exec(base,
                     QStringLiteral("insert into ALUNOCURSOPG (CodPessoa, CodCurso, DataIngresso, "
                                    "NrSeqAlunoCursoPG, TipoDedicacao, CodTipoAluno, "
                                    "CodTipoModalidade, UsuarioUltimaAtu, DataUltimaAtu) values "
                                    "(:P, :C, :Ingresso, :Nr, :Dedicacao, :Tipo, :Modalidade, "
                                    ":Usuario, :Agora)"),
                     {{QStringLiteral("P"), pessoa},
                      {QStringLiteral("C"), m_curso},
                      {QStringLiteral("Ingresso"), ingresso},
                      {QStringLiteral("Nr"), nr},
                      {QStringLiteral("Dedicacao"), dedicacao.isEmpty()
                                                        ? QVariant(QMetaType::fromType<QString>())
                                                        : QVariant(dedicacao)},
                      {QStringLiteral("Tipo"), kTipoAlunoRegular},
                      {QStringLiteral("Modalidade"), kModalidade},
                      {QStringLiteral("Usuario"), usuario().CodPessoa.toLongLong()},
                      {QStringLiteral("Agora"), db::Clock::nowOn(base)}});
        });
    } catch (const std::exception&) {
        // The error's own text is not passed on; the caller only learns that the row failed and
        // names the student.
        return false;
    }
    return true;
}

// Marks and dedications live only in memory until saving, so nothing has to be undone in the
// database. After a yes, the chosen course and the dates are cleared as well.
void TFormAlunoEspecialParaRegular::Cancelamento()
{
    if (!msg().question(QStringLiteral("Deseja limpar todas as alterações em andamento?"),
                        kTituloSistema))
        return;
    Reinicia();
}

} // namespace alunos
