/*
 * Enters language proficiency results for the students of one course and stores one row per
 * evaluated student. Choosing the course, the language or the ingress limits runs
 * SetaQueryAlunoProf, which reads the students and has RefazMDAlunoProf copy them into
 * MDAlunoProf, the list behind the grid. The radio buttons write only to the current row of that
 * list, and MostraResultado takes the row back to the panels whenever the current student changes.
 * Salvamento then checks the form, sets aside students already tested on that date and passes each
 * row with a result to GravaAluno. m_mostrando silences the scroll event during rebuilds, and
 * m_digitado and m_resultadosDesfeitos track results typed or dropped.
 */
#include "alunos/formcadastroproficiencia.h"

#include "alunos/comum.h"
#include "alunos/formalunosnaoprof.h"
#include "alunos/proficiencia.h"
#include "components/localiza/pesquisa.h"
#include "frame/aberturacomlinhas.h"
#include "frame/clausuladireitos.h"
#include "frame/salvamento.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/gruporadio.h"
#include "platform/ui/leftchanged.h"
#include "platform/util/dateutils.h"
#include "ui_formcadastroproficiencia.h"

#include <QMdiSubWindow>
#include <QSet>
#include <QVBoxLayout>
#include <exception>
#include <utility>

namespace alunos {

namespace {

// kResultado and kPresenca are column names of the list; the two constants after them are the
// values both columns hold. An empty string means not informed. The words stay in the list only:
// GravaAluno turns them into S, N or null for the table.
const QString kResultado = QStringLiteral("Proficiente");
const QString kPresenca = QStringLiteral("Presenca");
const QString kSimProficiencia = QStringLiteral("Sim");
const QString kNaoProficiencia = QString::fromUtf8("Não");
// The institution where the university's own tests are taken.
const QString kInstituicaoInicial = QStringLiteral("Rararovaz ar Ivoved");

// A null that still carries the text type, so that the parameter bound for a presence not informed
// is a null string rather than a QVariant without a type.
QVariant nuloTexto()
{
    return QVariant(QMetaType::fromType<QString>());
}

// Shared by the two places where Salvamento stops because a change of ingress date rebuilt the
// list.
QString ListaRefeitaParaDatas()
{
    return u8("A lista de alunos foi refeita para as novas datas de ingresso. Informe os "
              "resultados novamente e salve.");
}

} // namespace

// The list gets its columns and is opened before the grid is attached and before MostraResultado
// first reads it. No student is read here, since that needs a course and a language.
TFormCadastroProficiencia::TFormCadastroProficiencia(const frame::Contexto& contexto,
                                                     QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormCadastroProficiencia>()),
      QueryAlunoProf(contexto.db), MDAlunoProf(contexto.db)
{
    setObjectName(QStringLiteral("FormCadastroProficiencia"));
    setWindowTitle(u8("Proficiência de Idioma"));
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);
    // Ten rows of students, fewer on a small screen: the result below stays
    // in sight.
    frame::AbreComLinhas(*this, *ui->GridAlunos, 10);

    // The order of the calls below sets the order of the columns, and RefazMDAlunoProf fills its
    // rows by position in that same order. A column added or moved here must be added or moved
    // there too.
    auto campo = [this](const char* nome, db::FieldType tipo, const char* rotulo, bool visivel,
                        int largura = 0) {
        db::FieldDef def;
        def.name = QString::fromLatin1(nome);
        def.type = tipo;
        def.displayLabel = u8(rotulo);
        def.visible = visivel;
        def.displayWidth = largura;
        if (tipo == db::FieldType::Date)
            def.displayFormat = QStringLiteral("dd/mm/yyyy");
        MDAlunoProf.addField(def);
    };
    campo("CodPessoa", db::FieldType::Integer, "Cartão", true);
    campo("NomePessoa", db::FieldType::String, "Nome", true, 40);
    campo("DataIngresso", db::FieldType::Date, "Data de Ingresso", true, 14);
    campo("NrSeqAlunoCursoPG", db::FieldType::Integer, "Vínculo", false);
    campo("Proficiente", db::FieldType::String, "Proficiente", true);
    campo("Presenca", db::FieldType::String, "Presença", false);
    MDAlunoProf.open();
    m_fonteAlunos = new ui::DataSource(&MDAlunoProf, this);
    m_fonteAlunos->setObjectName(QStringLiteral("DataSourceAlunoProf"));
    // The list is changed through the radio buttons, whose handlers call edit and post themselves,
    // so the grid need not put a row in edit.
    m_fonteAlunos->setAutoEdit(false);
    ui->GridAlunos->setDataSource(m_fonteAlunos);
    // The list is read after the window opens: at each reading its widest
    // column, a student's name, gives up width down to its heading so that
    // every heading stays in sight.
    connect(ui->GridAlunos->model(), &QAbstractItemModel::modelReset, this,
            [this] { frame::TitulosAVista(*ui->GridAlunos); });
    // While m_mostrando is set the rows are being replaced, and the code replacing them calls
    // MostraResultado once at the end.
    MDAlunoProf.events().afterScroll = [this](db::DataSet&) {
        if (!m_mostrando)
            MostraResultado();
    };

    connect(ui->BotaoCurso, &QAbstractButton::clicked, this,
            ui::reporting([this] { EscolheCurso(); }));
    connect(ui->BotaoInstituicao, &QAbstractButton::clicked, this,
            ui::reporting([this] { EscolheInstituicao(); }));
    // The activated signal comes only from a choice made by the user, so refilling the combo in
    // CarregaIdiomas does not read the students again.
    connect(ui->ComboIdioma, &QComboBox::activated, this,
            ui::reporting([this] { SetaQueryAlunoProf(); }));
    // The list is read again, dropping the results typed in it, only for
    // another ingress date, not for a box the focus passes through.
    ui::onLeftChanged(ui->EditIngressoDe, [this] {
        IngressoDeMudou();
        return true;
    });
    ui::onLeftChanged(ui->EditIngressoAte, [this] {
        IngressoAteMudou();
        return true;
    });
    // The signal is clicked and not toggled because MostraResultado calls setChecked on these same
    // buttons: with toggled, merely moving to another student would write to that student's row
    // and mark the list as typed in.
    for (QRadioButton* b :
         {ui->RadioProficienteSim, ui->RadioProficienteNao, ui->RadioSemAvaliacao})
        connect(b, &QAbstractButton::clicked, this,
                ui::reporting([this] { ResultadoEscolhido(); }));
    for (QRadioButton* b : {ui->RadioPresencaSim, ui->RadioPresencaNao, ui->RadioSemInformacao})
        connect(b, &QAbstractButton::clicked, this, ui::reporting([this] { PresencaEscolhida(); }));
    ui::escolhaPelasSetas(*ui->PanelProficiente);
    ui::escolhaPelasSetas(*ui->GroupPresenca);

    // The initial institution is looked up by its exact name to get its code. Without a match the
    // constructor sets neither the code nor the text, and the user picks one through
    // BotaoInstituicao.
    const db::RowSet inicial = db::select(
        contexto.db,
        QStringLiteral("select CodOrgao, NomeOrgao from ADMINI.ORGAO where NomeOrgao = :N"),
        {{QStringLiteral("N"), kInstituicaoInicial}});
    if (!inicial.isEmpty()) {
        m_instituicao = inicial.integer(0, QStringLiteral("CodOrgao"));
        ui->EditInstituicao->setText(inicial.text(0, QStringLiteral("NomeOrgao")).toUpper());
    }
    CarregaIdiomas();
    ui->SpinValidade->setEnabled(false);
    SetIDENTIFICACAO(QStringLiteral("pg0095"));
    // With the list still empty, this checks the two not informed buttons, disables the validity
    // and clears the student's boxes.
    MostraResultado();
    FormCreate();
}

TFormCadastroProficiencia::~TFormCadastroProficiencia() = default;

// The base class goes first so that the state of the save button set here is the one that remains.
void TFormCadastroProficiencia::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    // Results are only entered here: no browse or edit of saved rows.
    Estado_dos_Botoes({.salvar = Botao::Liga});
}

void TFormCadastroProficiencia::FormActivate()
{
    // Shown whole, never maximized over the other windows.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->isMaximized())
        sub->showNormal();
    // Languages are read again at each activation with the chosen one kept. If that one is gone
    // from the table, CodIdioma becomes 0 and the students are not read below.
    CarregaIdiomas();
    AlteraEstadoForm(EstadoForm::Navegando);
    // Results typed and not yet saved are kept.
    if (CodIdioma() > 0 && !m_digitado)
        SetaQueryAlunoProf();
    ui->BotaoCurso->setFocus();
}

// Refills the combo and restores the selection by language code rather than by position, since the
// position shifts when a language is added or removed.
void TFormCadastroProficiencia::CarregaIdiomas()
{
    const qlonglong atual = CodIdioma();
    const db::RowSet idiomas = db::select(
        Conexao(), QStringLiteral("select CodIdioma, NomeIdioma from IDIOMA order by NomeIdioma"));
    QComboBox* c = ui->ComboIdioma;
    // Clearing and filling the combo moves its current index several times; nobody should be told
    // of those passing values.
    const QSignalBlocker quieto(c);
    c->clear();
    for (int i = 0; i < idiomas.size(); ++i)
        c->addItem(idiomas.text(i, QStringLiteral("NomeIdioma")),
                   idiomas.integer(i, QStringLiteral("CodIdioma")));
    // An index of -1 leaves the combo with no choice. findData also gives -1 when the previous
    // code is no longer listed.
    c->setCurrentIndex(atual > 0 ? c->findData(atual) : -1);
}

// Returns 0 when no language is chosen; callers test for a value above 0.
qlonglong TFormCadastroProficiencia::CodIdioma() const
{
    return ui->ComboIdioma->currentIndex() < 0 ? 0 : ui->ComboIdioma->currentData().toLongLong();
}

// The date may be invalid when the box holds none, so callers test isValid first, as with the two
// ingress limits below.
QDate TFormCadastroProficiencia::DataProva() const
{
    return dataDe(ui->EditDataProva);
}

QDate TFormCadastroProficiencia::IngressoDe() const
{
    return dataDe(ui->EditIngressoDe);
}

QDate TFormCadastroProficiencia::IngressoAte() const
{
    return dataDe(ui->EditIngressoAte);
}

void TFormCadastroProficiencia::IngressoDeMudou()
{
    // This must be noted before SetaQueryAlunoProf discards the rows. The flag is only ever raised
    // here, so a second date change, finding the new list without results, does not erase the
    // memory of the first. Salvamento lowers it.
    m_resultadosDesfeitos = m_resultadosDesfeitos || TemResultado();
    // An empty first limit counts as today when the last limit is checked. With no first limit,
    // today 15/05/2024 and a last limit of 01/05/2024, the last limit becomes 15/05/2024. The
    // first limit itself stays empty and adds no condition to the query.
    const QDate de = IngressoDe().isValid() ? IngressoDe() : db::Clock::nowOn(Conexao()).date();
    if (IngressoAte().isValid() && IngressoAte() < de)
        poeData(ui->EditIngressoAte, de);
    SetaQueryAlunoProf();
}

// Whichever limit was changed, it is the last one that gives way. With 10/03/2024 as the first
// limit, typing 01/03/2024 here puts 10/03/2024 back in the box before the list is read.
void TFormCadastroProficiencia::IngressoAteMudou()
{
    m_resultadosDesfeitos = m_resultadosDesfeitos || TemResultado();
    const QDate de = IngressoDe().isValid() ? IngressoDe() : db::Clock::nowOn(Conexao()).date();
    if (IngressoAte().isValid() && IngressoAte() < de)
        poeData(ui->EditIngressoAte, de);
    SetaQueryAlunoProf();
}

// Builds the text and its parameters from the arguments alone, without reading the form. It takes
// the course's links with no exit date or one after today, so a student whose exit is dated today
// is left out.
TFormCadastroProficiencia::Selecao
TFormCadastroProficiencia::SqlSelecao(qlonglong curso, qlonglong idioma, const QDate& hoje,
                                      const QDate& ingressoDe, const QDate& ingressoAte)
{
    Selecao s;
    s.sql = QStringLiteral(
        "select A.CodPessoa, P.NomePessoa, A.DataIngresso, A.NrSeqAlunoCursoPG "
        "from ALUNOPG A join ADMINI.v_PESSOA P on P.CodPessoa = A.CodPessoa "
        "where A.CodCurso = :Curso and (A.DataSaida is null or A.DataSaida > :Hoje)");
    // Idioma is given here although its placeholder only appears in the condition appended at the
    // end.
    s.params = {{QStringLiteral("Curso"), curso},
                {QStringLiteral("Hoje"), hoje},
                {QStringLiteral("Idioma"), idioma}};
    // Each limit is inclusive, and its condition and parameter are added together so that neither
    // exists without the other. An invalid date leaves that side open.
    if (ingressoDe.isValid()) {
        s.sql += QStringLiteral(" and A.DataIngresso >= :De");
        s.params.insert(QStringLiteral("De"), ingressoDe);
    }
    if (ingressoAte.isValid()) {
        s.sql += QStringLiteral(" and A.DataIngresso <= :Ate");
        s.params.insert(QStringLiteral("Ate"), ingressoAte);
    }
    // A proficient result in the language, even an expired one, on any link:
    // looked up per student on the person's index (as NOT EXISTS, PostgreSQL
    // reads every result of the language).
    s.sql += QStringLiteral(
        " and (select 1 from PROFICIENCIAIDIOMAPG PI where PI.CodPessoa = A.CodPessoa and "
        "PI.CodIdioma = :Idioma and PI.Proficiente = 'S' limit 1) is null "
        "order by P.NomePessoa desc, A.CodPessoa desc, A.DataIngresso desc, "
        "A.NrSeqAlunoCursoPG desc");
    return s;
}

// The single way of refreshing the list: every change of selection and the end of a save come
// through here. Without both a course and a language the query stays closed, and RefazMDAlunoProf
// then empties the list. Results typed and not saved are lost.
void TFormCadastroProficiencia::SetaQueryAlunoProf()
{
    QueryAlunoProf.close();
    if (m_curso > 0 && CodIdioma() > 0) {
        const Selecao s = SqlSelecao(m_curso, CodIdioma(), db::Clock::nowOn(Conexao()).date(),
                                     IngressoDe(), IngressoAte());
        QueryAlunoProf.setSql(s.sql);
        for (auto it = s.params.cbegin(); it != s.params.cend(); ++it)
            QueryAlunoProf.setParam(it.key(), it.value());
        QueryAlunoProf.open();
    }
    RefazMDAlunoProf();
}

void TFormCadastroProficiencia::RefazMDAlunoProf()
{
    // Replacing the rows and going to the first can both scroll the list. The flag holds back the
    // panels until the rows are complete, and the one call at the end shows the student reached.
    m_mostrando = true;
    m_digitado = false;
    std::vector<QVariantList> linhas;
    if (QueryAlunoProf.isActive()) {
        db::DataSet& q = QueryAlunoProf;
        const int pessoa = q.fieldIndex(proficiencia::kCodPessoa);
        const int nome = q.fieldIndex(QStringLiteral("NomePessoa"));
        const int ingresso = q.fieldIndex(QStringLiteral("DataIngresso"));
        const int vinculo = q.fieldIndex(proficiencia::kNrSeq);
        const int n = q.recordCount();
        linhas.reserve(n);
        // Read by name descending: the list is built backwards, by name, with
        // the first row read of each student.
        for (int r = n - 1; r >= 0; --r) {
            // Relies on the query's order, which keeps a student's rows together with the latest
            // ingress first. Say rows 0 and 1 are Bruna, 2023 and 2020, and row 2 is Ana. Going
            // backwards, Ana is kept, row 1 is skipped because row 0 is the same person, and row 0
            // is kept: the list is Ana, then Bruna with her 2023 link.
            const QVariant codigo = q.valueAt(r, pessoa);
            if (r > 0 && q.valueAt(r - 1, pessoa) == codigo)
                continue;
            // Values follow the column order set in the constructor. The last two, result and
            // presence, start empty.
            linhas.push_back({codigo, q.valueAt(r, nome), q.valueAt(r, ingresso),
                              q.valueAt(r, vinculo), QString(), QString()});
        }
        QueryAlunoProf.close();
    }
    MDAlunoProf.setRows(std::move(linhas));
    MDAlunoProf.first();
    m_mostrando = false;
    MostraResultado();
}

// True when at least one student has a result or a presence, even if only one of the two. A closed
// or empty list gives false.
bool TFormCadastroProficiencia::TemResultado()
{
    if (!MDAlunoProf.isActive())
        return false;
    const int resultado = MDAlunoProf.fieldIndex(kResultado);
    const int presenca = MDAlunoProf.fieldIndex(kPresenca);
    for (int r = 0; r < MDAlunoProf.recordCount(); ++r)
        if (!MDAlunoProf.valueAt(r, resultado).toString().isEmpty() ||
            !MDAlunoProf.valueAt(r, presenca).toString().isEmpty())
            return true;
    return false;
}

// The panels show the current student's result and presence.
void TFormCadastroProficiencia::MostraResultado()
{
    // With no current student every value below is empty, which selects the not informed buttons
    // and clears the boxes, so nothing of a previous student remains on screen.
    const bool aluno = MDAlunoProf.isActive() && !MDAlunoProf.isEmpty();
    const QString resultado = aluno ? MDAlunoProf.field(kResultado).asString() : QString();
    const QString presenca = aluno ? MDAlunoProf.field(kPresenca).asString() : QString();
    (resultado == kSimProficiencia   ? ui->RadioProficienteSim
     : resultado == kNaoProficiencia ? ui->RadioProficienteNao
                                     : ui->RadioSemAvaliacao)
        ->setChecked(true);
    (presenca == kSimProficiencia   ? ui->RadioPresencaSim
     : presenca == kNaoProficiencia ? ui->RadioPresencaNao
                                    : ui->RadioSemInformacao)
        ->setChecked(true);
    // A proficient student was necessarily present, so the presence cannot be changed then, and
    // the validity applies only to a proficient result.
    ui->GroupPresenca->setEnabled(resultado != kSimProficiencia);
    ui->SpinValidade->setEnabled(resultado == kSimProficiencia);
    ui->EditNomeAluno->setText(aluno ? MDAlunoProf.field(QStringLiteral("NomePessoa")).asString()
                                     : QString());
    ui->EditCartao->setText(aluno ? MDAlunoProf.field(proficiencia::kCodPessoa).asString()
                                  : QString());
    ui->EditDataIngresso->setText(aluno ? MDAlunoProf.field(QStringLiteral("DataIngresso"))
                                              .asDate()
                                              .toString(QStringLiteral("dd/MM/yyyy"))
                                        : QString());
}

// Stores the chosen result in the current student's row at once, so moving to another student
// loses nothing. Only the list changes; the table is written by Salvamento.
void TFormCadastroProficiencia::ResultadoEscolhido()
{
    const bool sim = ui->RadioProficienteSim->isChecked();
    const bool nao = ui->RadioProficienteNao->isChecked();
    ui->GroupPresenca->setEnabled(!sim);
    ui->SpinValidade->setEnabled(sim);
    // Checking the button from code emits no clicked signal, so PresencaEscolhida does not run;
    // the presence is written to the row further down.
    if (sim)
        ui->RadioPresencaSim->setChecked(true);
    if (!MDAlunoProf.isActive() || MDAlunoProf.isEmpty())
        return;
    // From here on FormActivate leaves the list alone, so that returning to this window does not
    // discard the results. RefazMDAlunoProf clears the flag.
    m_digitado = true;
    MDAlunoProf.edit();
    // Choosing the third button stores an empty string, which takes the student out of the rows to
    // be saved.
    MDAlunoProf.field(kResultado)
        .setValue(sim   ? kSimProficiencia
                  : nao ? kNaoProficiencia
                        : QString());
    if (sim)
        MDAlunoProf.field(kPresenca).setValue(kSimProficiencia);
    MDAlunoProf.post();
}

// The same immediate write as for the result, here for the presence alone. With no student in the
// list the click changes only the button.
void TFormCadastroProficiencia::PresencaEscolhida()
{
    if (!MDAlunoProf.isActive() || MDAlunoProf.isEmpty())
        return;
    m_digitado = true;
    MDAlunoProf.edit();
    MDAlunoProf.field(kPresenca).setValue(ui->RadioPresencaSim->isChecked()   ? kSimProficiencia
                                          : ui->RadioPresencaNao->isChecked() ? kNaoProficiencia
                                                                              : QString());
    MDAlunoProf.post();
}

void TFormCadastroProficiencia::EscolheCurso()
{
    using localiza::Campo;
    // The joins can repeat a course, hence the distinct. The ordering is appended last because the
    // join on the user's rights, when needed, has to come before it.
    QStringList sql{QStringLiteral("select distinct QC.NomeCurso, C.CodCurso, "
                                   "N.NomeNivelCursoPG, O.NomeOrgao, C.CodOrgao"),
                    QStringLiteral("from CURSOQORVA QC join CURSOPG C on C.CodCurso = QC.CodCurso "
                                   "join NIVELCURSOPG N on N.CodNivelCursoPG = C.CodNivelCursoPG "
                                   "join ADMINI.ORGAO O on O.CodOrgao = C.CodOrgao")};
    // Only the courses of the units the user was granted, unless every unit.
    if (!usuario().EscopoTotal)
        sql << frame::juncaoDireitoNoOrgao(QStringLiteral("C.CodOrgao"),
                                           frame::aplicacaoSql(QStringLiteral("pg0095")),
                                           QStringLiteral("D"));
    sql << QStringLiteral("order by QC.NomeCurso");
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaCursoProficiencia", "Selecione o Curso", sql,
        {Campo("NomeCurso", "Nome do Curso")
             .tipo("VARCHAR(72)")
             .largura(250)
             .visivel()
             .consulta()
             .atual(),
         Campo("CodCurso").tipo("INTEGER").largura(10),
         Campo("NomeNivelCursoPG", "Nível do Curso").tipo("VARCHAR(72)").largura(120).visivel(),
         Campo("NomeOrgao", "Nome do Programa").tipo("VARCHAR(72)").largura(250).visivel(),
         Campo("CodOrgao").tipo("INTEGER").largura(10)});
    d->Escolhe([this](db::DataSet& escolha) {
        m_curso = escolha.field(QStringLiteral("CodCurso")).asInteger();
        ui->EditCurso->setText(escolha.field(QStringLiteral("NomeCurso")).asString().toUpper());
        ui->LabelNivel->setText(escolha.field(QStringLiteral("NomeNivelCursoPG")).asString());
    });
    SetaQueryAlunoProf();
}

// The institution is not part of the student selection, so the list is not read again and typed
// results stay. The code chosen here is stored in every row of the next save.
void TFormCadastroProficiencia::EscolheInstituicao()
{
    using localiza::Campo;
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaInstituicaoProficiencia", "Selecione a Instituição",
        {QStringLiteral("select CodOrgao, NomeOrgao, SiglaOrgao, NomeConsulta"),
         QStringLiteral("from ADMINI.ORGAO"), QStringLiteral("order by NomeOrgao")},
        {Campo("CodOrgao", "Código").tipo("INTEGER").largura(60).visivel(),
         Campo("SiglaOrgao", "Sigla").tipo("VARCHAR(8)").largura(60).visivel().consulta(),
         Campo("NomeOrgao", "Nome").tipo("VARCHAR(72)").largura(300).visivel().consulta().atual(),
         Campo("NomeConsulta").tipo("VARCHAR(72)").largura(10)},
        false);
    d->Escolhe([this](db::DataSet& escolha) {
        m_instituicao = escolha.field(QStringLiteral("CodOrgao")).asInteger();
        ui->EditInstituicao->setText(
            escolha.field(QStringLiteral("NomeOrgao")).asString().toUpper());
    });
}

// Stops at the first failure, giving back the control concerned and the message to show. Both are
// left untouched when everything passes.
bool TFormCadastroProficiencia::PassouConsistenciaAntesSalvamento(QWidget*& controle,
                                                                  QString& mensagem)
{
    auto falha = [&](QWidget* c, const char* texto) {
        controle = c;
        mensagem = u8(texto);
        return false;
    };
    if (m_curso <= 0)
        return falha(ui->BotaoCurso, "Não foi selecionado um curso!");
    if (!MDAlunoProf.isActive() || MDAlunoProf.isEmpty())
        return falha(ui->GridAlunos, "Não foi selecionado um aluno!");
    if (m_instituicao <= 0)
        return falha(ui->BotaoInstituicao, "Não foi selecionada uma instituição de ensino!");
    if (CodIdioma() <= 0)
        return falha(ui->ComboIdioma, "Não foi informado o idioma!");
    if (!DataProva().isValid())
        return falha(ui->EditDataProva, "Não foi informada a data da prova!");
    return true;
}

void TFormCadastroProficiencia::Salvamento()
{
    // A limit typed and saved at once (toolbar, Ctrl+S) is left before
    // anything is saved: the list it reads again, its results dropped, is
    // shown rather than saved from.
    if (ui::leaveIfChanged(ui->EditIngressoDe) || ui::leaveIfChanged(ui->EditIngressoAte)) {
        // The user is told right here, so the flag raised while leaving the date is lowered;
        // otherwise the next save could give the same message again.
        m_resultadosDesfeitos = false;
        msg().information(ListaRefeitaParaDatas());
        return;
    }
    // Results a new ingress date's list dropped (the menu takes the focus
    // from the date as it opens) and none chosen again: said, and the list
    // stays.
    if (std::exchange(m_resultadosDesfeitos, false) && !TemResultado()) {
        // The flag was already lowered by the exchange in the condition, so the message appears
        // once and a second attempt goes on to the checks below.
        msg().information(ListaRefeitaParaDatas());
        return;
    }
    // The buttons reflect the current student, so this check concerns that one only. Without a
    // result, a presence of yes or not informed stops the save, while a presence of no lets it go
    // on for the other rows.
    if (ui->RadioSemAvaliacao->isChecked()) {
        if (ui->RadioSemInformacao->isChecked()) {
            msg().information(u8("Proficiente ou Indicador Presença deve ser preenchido!"));
            return;
        }
        if (ui->RadioPresencaSim->isChecked()) {
            msg().information(QStringLiteral("Proficiente deve ser preenchido!"));
            return;
        }
    }
    ConsisteAntesSalvamento();
    const qlonglong idioma = CodIdioma();
    const QDate prova = DataProva();

    // Students with a result in the language on that date are skipped.
    const db::RowSet comData = db::select(
        Conexao(),
        // From the course's links, so that only its students are looked at.
        QStringLiteral("select distinct AC.CodPessoa from ALUNOCURSOPG AC where AC.CodCurso = "
                       ":Curso and exists (select 1 from PROFICIENCIAIDIOMAPG PI where "
                       "PI.CodPessoa = AC.CodPessoa and PI.CodIdioma = :Idioma and %1)")
            .arg(db::Dialect::of(Conexao()).sameInstant(QStringLiteral("PI.DataProva"),
                                                        QStringLiteral(":Prova"))),
        {{QStringLiteral("Idioma"), idioma},
         {QStringLiteral("Prova"), prova},
         {QStringLiteral("Curso"), m_curso}});
    QSet<qlonglong> pular;
    for (int i = 0; i < comData.size(); ++i)
        pular.insert(comData.integer(i, proficiencia::kCodPessoa));
    // Owned here until mostraPulados releases it. On an early return the unique_ptr destroys it,
    // and Qt then removes it from this window's children, so it is not deleted twice.
    auto naoProf = std::make_unique<TFormAlunosNaoProf>(Conexao(), this);
    naoProf->setObjectName(QStringLiteral("FormAlunosNaoProf"));
    // The list keeps the others with what was typed for them.
    db::DataSet& md = MDAlunoProf;
    const int campos = md.fieldCount();
    const int colunaPessoa = md.fieldIndex(proficiencia::kCodPessoa);
    const int colunaResultado = md.fieldIndex(kResultado);
    const int colunaVinculo = md.fieldIndex(proficiencia::kNrSeq);
    const int colunaPresenca = md.fieldIndex(kPresenca);
    std::vector<QVariantList> ficam;
    std::vector<QVariantList> comResultado;
    const int n = md.recordCount();
    // Splits the list in one pass. With students 5, 7 and 9, where 7 already has a result on the
    // date, 5 is marked Sim and 9 is blank: 7 goes to naoProf, 5 and 9 go to ficam, and only 5
    // goes to comResultado.
    for (int r = 0; r < n; ++r) {
        const qlonglong pessoa = md.valueAt(r, colunaPessoa).toLongLong();
        if (pular.contains(pessoa)) {
            naoProf->IncluiAluno(pessoa);
            continue;
        }
        QVariantList linha;
        for (int c = 0; c < campos; ++c)
            linha << md.valueAt(r, c);
        ficam.push_back(linha);
        const QString resultado = md.valueAt(r, colunaResultado).toString();
        // The four values are read by position in GravaAluno: person, link, result and presence.
        if (resultado == kSimProficiencia || resultado == kNaoProficiencia)
            comResultado.push_back({pessoa, md.valueAt(r, colunaVinculo), resultado,
                                    md.valueAt(r, colunaPresenca).toString()});
    }
    if (naoProf->Quantidade() > 0) {
        // The list is replaced only when somebody was skipped, so otherwise the current student
        // stays where it was. The flag keeps the panels still, as in RefazMDAlunoProf.
        m_mostrando = true;
        MDAlunoProf.setRows(std::move(ficam));
        MDAlunoProf.first();
        m_mostrando = false;
        MostraResultado();
    }
    // Reached with an empty list only when every student was skipped, as an empty one was refused
    // by the checks above. The window of skipped students is not shown in this case.
    if (MDAlunoProf.isEmpty()) {
        msg().information(QStringLiteral("Todos alunos selecionados possuem proficiencia neste "
                                         "idioma \ncom esta data de prova!"));
        return;
    }
    // Counts the rows of this batch alone: GravaAluno adds to it and ProcedimentosAposSalvamento
    // chooses its message by it.
    m_gravados = 0;
    // Read once, so every row of the batch carries the same update date even if midnight passes
    // meanwhile.
    const QDate hoje = db::Clock::nowOn(Conexao()).date();
    bool parou = false;
    // Releasing leaves naoProf null, so a second call does nothing. After that the window belongs
    // to its Qt parent.
    const auto mostraPulados = [&] {
        if (naoProf && naoProf->Quantidade() > 0) {
            m_naoProf = naoProf.release();
            m_naoProf->show();
        }
    };
    frame::SalvaComoFeito(
        [&] {
            try {
                for (const QVariantList& aluno : comResultado)
                    GravaAluno(aluno, hoje);
            } catch (...) {
                // The students saved before stay; the batch stops at the failure.
                parou = true;
                // The exception is kept and thrown again inside reportErrors, which gives it to
                // the user by the usual path and lets this block carry on to refresh the list.
                const std::exception_ptr erro = std::current_exception();
                ui::reportErrors([&erro] { std::rethrow_exception(erro); });
                // Those saved as proficient before the failure now leave the list, as the query
                // excludes them.
                SetaQueryAlunoProf();
                return;
            }
            // Also reached when no row had a result: the loop then saves nothing and the message
            // says so.
            ProcedimentosAposSalvamento(true);
            mostraPulados();
        },
        [&] {
            // Results stored, the list not made again: it is made where the
            // connection is back, the students skipped shown as after any
            // batch that did not stop.
            if (!parou)
                mostraPulados();
            SetaQueryAlunoProf();
        },
        NaoMostradoAposSalvar(), db::engineOf(Conexao()));
}

// One student's result, saved in a transaction of its own; its number is
// read inside it, and read again should another desk take it meanwhile.
void TFormCadastroProficiencia::GravaAluno(const QVariantList& aluno, const QDate& hoje)
{
    const QDate prova = DataProva();
    const bool proficiente = aluno.at(2).toString() == kSimProficiencia;
    const QString presenca = aluno.at(3).toString();
    // The parameters that stay the same across attempts. Only a proficient result has an end of
    // validity, worked out from the test date and the years in SpinValidade; otherwise a null of
    // date type is bound. The sequence number is missing on purpose, as it is set inside the
    // transaction.
    db::Params valores{
        {QStringLiteral("P"), aluno.at(0)},
        {QStringLiteral("N"), aluno.at(1)},
        {QStringLiteral("I"), CodIdioma()},
        {QStringLiteral("D"), prova},
        {QStringLiteral("R"), proficiente ? QStringLiteral("S") : QStringLiteral("N")},
        {QStringLiteral("O"), m_instituicao},
        {QStringLiteral("V"), proficiente
                                  ? QVariant(util::IncrementaAno(ui->SpinValidade->value(), prova))
                                  : QVariant(QMetaType::fromType<QDate>())},
        {QStringLiteral("U"), usuario().CodPessoa.toLongLong()},
        {QStringLiteral("T"), QDateTime(hoje, QTime(0, 0))},
        {QStringLiteral("A"), presenca == kSimProficiencia   ? QVariant(QStringLiteral("S"))
                              : presenca == kNaoProficiencia ? QVariant(QStringLiteral("N"))
                                                             : nuloTexto()}};
    // Just the three parameters the numbering query names; it counts separately for each person,
    // link and language.
    const db::Params chave{{QStringLiteral("P"), aluno.at(0)},
                           {QStringLiteral("N"), aluno.at(1)},
                           {QStringLiteral("I"), CodIdioma()}};
    db::Save(Conexao()).retryOnDuplicateKey().run([&] {
        // Runs again whole on a duplicate key, and the insert replaces the number of the failed
        // attempt. If the greatest stored is 2, this takes 3; should another desk store 3 first,
        // the next run reads 3 and takes 4. With no row yet, coalesce gives 0 and the first number
        // is 1.
        valores.insert(
            QStringLiteral("S"),
            db::selectValue(Conexao(),
                            QStringLiteral("select coalesce(max(NrSeqProficienciaPG), 0) + 1 from "
                                           "PROFICIENCIAIDIOMAPG where CodPessoa = :P and "
                                           "NrSeqAlunoCursoPG = :N and CodIdioma = :I"),
                            chave));
        db::exec(Conexao(),
                 QStringLiteral("insert into PROFICIENCIAIDIOMAPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "CodIdioma, DataProva, Proficiente, Instituicao, NrProcesso, "
                                "DataRevalidacao, DataFimValidade, UsuarioUltimaAtu, "
                                "DataUltimaAtu, NrSeqProficienciaPG, IndicadorPresenca) values "
                                "(:P, :N, :I, :D, :R, :O, null, null, :V, :U, :T, :S, :A)"),
                 valores);
    });
    // Reached only after the save returned without an exception, so a student whose insert failed
    // is not counted.
    ++m_gravados;
}

void TFormCadastroProficiencia::ProcedimentosAposSalvamento(bool /*eraInclusao*/)
{
    // Zero is possible here, since a batch without any result raises no error; the text tells that
    // case from a real save.
    msg().information(m_gravados > 0 ? u8("As modificações foram salvas com sucesso.")
                                     : u8("Nenhum registro foi salvo. Não há avaliações de "
                                          "proficiência atribuídas."),
                      kTituloSistema);
    // Students now proficient leave the list.
    SetaQueryAlunoProf();
}

} // namespace alunos
