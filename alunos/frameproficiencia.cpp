/*
 * Shows and edits a student's language proficiencies in the current course link, as a grid with
 * one tab per kind of row. The tab on view decides the kind: MarcaTipo writes it to the row's
 * flags while typing, LimpaCampos empties what other kinds use at post, and when browsing
 * MostraLinha goes the other way, from flags to tab. A save passes through ConsisteProficiencia,
 * AntesDoPost and then Aplica, which writes the proficiency together with its course-history row.
 * AbreProficiencias reads the rows for the link that MostraVinculo received, and leaves them alone
 * while one is being typed.
 */
#include "alunos/frameproficiencia.h"

#include "alunos/comum.h"
#include "alunos/editprocesso.h"
#include "alunos/historicocurso.h"
#include "alunos/proficiencia.h"
#include "components/localiza/pesquisa.h"
#include "frame/dados.h"
#include "frame/dmlocalizacoes.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dbwidgets.h"
#include "ui_frameproficiencia.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace alunos {

namespace {

const QString kProva = QStringLiteral("DataProva");
const QString kProcesso = QStringLiteral("NrProcesso");
// Columns handed to PreparaGravacao for writing. Names brought in by the query's joins, such as
// NomeOrgao, NomeIdioma or OrgaoQorva, stay out of this list: they are set on the row only so that
// the screen can show them.
const QStringList kColunasProficiencia = {
    QStringLiteral("DataProva"),         QStringLiteral("Proficiente"),
    QStringLiteral("Instituicao"),       QStringLiteral("NrProcesso"),
    QStringLiteral("DataFimValidade"),   QStringLiteral("DataEquivalencia"),
    QStringLiteral("UsuarioUltimaAtu"),  QStringLiteral("DataUltimaAtu"),
    QStringLiteral("IndicadorPresenca"), QStringLiteral("IndicadorLiberacao"),
    QStringLiteral("DataLiberacao"),     QStringLiteral("MotivoLiberacao"),
    QStringLiteral("IndicadorQorva"),    QStringLiteral("IndicadorEquivalencia")};
const QString kQorva = QStringLiteral("IndicadorQorva");
const QString kLiberacao = QStringLiteral("IndicadorLiberacao");
const QString kEquivalencia = QStringLiteral("IndicadorEquivalencia");

// The columns a kind keeps nothing in.
const QStringList kSoLiberacao = {QStringLiteral("MotivoLiberacao"), kLiberacao,
                                  QStringLiteral("DataLiberacao")};
// Mixes stored columns with NomeOrgao and OrgaoQorva, which come from joins, so that clearing the
// institution's code also clears the name shown for it.
const QStringList kSoEquivalencia = {QStringLiteral("Instituicao"), QStringLiteral("NomeOrgao"),
                                     QStringLiteral("OrgaoQorva"),
                                     QStringLiteral("DataEquivalencia"), kProcesso};
const QStringList kSoProva = {QStringLiteral("Proficiente"), QStringLiteral("IndicadorPresenca")};

const QString kFalta = QStringLiteral("Campo '%1' deve ser preenchido! Verifique.");

} // namespace

// The order matters here: the query gets its statement and fields before the data sources are
// bound to it, and the event handlers are in place before the first open.
TFrameProficienciaAluno::TFrameProficienciaAluno(const frame::Contexto& contexto,
                                                 frame::TFormAncestral* dono, QWidget* parent)
    : TAbaVinculoAluno(parent), ui(std::make_unique<Ui::TFrameProficienciaAluno>()),
      QueryProficiencia(contexto.db), QueryIdioma(contexto.db), m_contexto(contexto), m_dono(dono)
{
    auto* corpo = new QWidget(this);
    ui->setupUi(corpo);
    // The cast relies on the base class having installed a QVBoxLayout by now. The body goes in at
    // position 1 and takes the stretch.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, corpo, 1);

    // Instituicao is optional, so its two joins are left joins and a row without one still
    // appears. The other joins are inner: a row whose last user is not found in v_PESSOA, for
    // example, would drop out of the grid.
    QueryProficiencia.setSql(QStringLiteral(
        "select P.*, O.NomeOrgao, OQ.CodOrgao as OrgaoQorva, I.NomeIdioma, QC.NomeCurso, "
        "N.NomeNivelCursoPG, AC.DataIngresso, C.CodOrgao, U.NomePessoa as NomeUsuario, "
        "case P.Proficiente when 'S' then 'Sim' when 'N' then 'Não' else '' end "
        "as ProficienteTexto "
        "from PROFICIENCIAIDIOMAPG P "
        "join ADMINI.v_PESSOA U on U.CodPessoa = P.UsuarioUltimaAtu "
        "join IDIOMA I on I.CodIdioma = P.CodIdioma "
        "join ALUNOCURSOPG AC on AC.CodPessoa = P.CodPessoa and "
        "AC.NrSeqAlunoCursoPG = P.NrSeqAlunoCursoPG "
        "join CURSOPG C on C.CodCurso = AC.CodCurso "
        "join CURSOQORVA QC on QC.CodCurso = AC.CodCurso "
        "join NIVELCURSOPG N on N.CodNivelCursoPG = C.CodNivelCursoPG "
        "left join ADMINI.ORGAO O on O.CodOrgao = P.Instituicao "
        "left join ADMINI.ORGAOQORVA OQ on OQ.CodOrgao = P.Instituicao "
        "where P.CodPessoa = :CodPessoa and P.NrSeqAlunoCursoPG = :NrSeqAlunoCursoPG "
        "order by P.CodIdioma, P.NrSeqProficienciaPG"));
    proficiencia::PreparaGravacao(QueryProficiencia, contexto.db, kColunasProficiencia);
    for (const auto& [nome, rotulo] :
         {std::pair{"DataProva", "Data da Prova"}, std::pair{"DataLiberacao", "Data da Liberacao"},
          std::pair{"DataEquivalencia", "Data de Equivalência"},
          std::pair{"DataFimValidade", "Fim da Validade"}})
        declaraData(QueryProficiencia, QString::fromLatin1(nome), rotulo);
    // The mask has five places and a dot before the next group, which is where eventFilter puts
    // the caret: position 6.
    db::FieldDef processo;
    processo.name = kProcesso;
    processo.editMask = QStringLiteral("99999.999999/99-99;_");
    processo.maskPlacesFixed = true;
    QueryProficiencia.addField(processo);
    // Sequence 0 stands for no course link, as in AlteraEstadoFrame. The real key is bound by
    // AbreProficiencias.
    QueryProficiencia.setParam(proficiencia::kCodPessoa, 0);
    QueryProficiencia.setParam(proficiencia::kNrSeq, 0);
    QueryIdioma.setSql(QStringLiteral("select CodIdioma, NomeIdioma from IDIOMA"));

    m_fonte = new ui::DataSource(&QueryProficiencia, this);
    m_fonte->setObjectName(QStringLiteral("DataSourceProficiencia"));
    // Rows are edited through the record toolbar only.
    m_fonte->setAutoEdit(false);
    auto* idiomas = new ui::DataSource(&QueryIdioma, this);
    idiomas->setObjectName(QStringLiteral("DataSourceIdioma"));
    ui->DBGridProficiencia->setDataSource(m_fonte);
    ui::bindControls(*this);
    ui->DBRadioGroupProficiente->setItems(
        {{QStringLiteral("Sim"), QStringLiteral("S")}, {u8("Não"), QStringLiteral("N")}}, 2);
    ui->DBRadioGroupPresenca->setItems(
        {{QStringLiteral("Sim"), QStringLiteral("S")}, {u8("Não"), QStringLiteral("N")}}, 2);

    QueryProficiencia.events().newRecord = [this](db::DataSet& q) { NovaLinha(q); };
    // An edit starts with the process prefix in an empty field, as NovaLinha does for a new row.
    // AntesDoPost takes a lone prefix out again, so it is not stored as a number.
    QueryProficiencia.events().afterEdit = [](db::DataSet& q) {
        if (q.field(kProcesso).asString().trimmed().isEmpty())
            q.field(kProcesso).setValue(kPrefixoProcesso);
    };
    QueryProficiencia.events().beforePost = [this](db::DataSet& q) { AntesDoPost(q); };
    QueryProficiencia.events().beforeDelete = [this](db::DataSet& q) { AntesDeExcluir(q); };
    // Aplica does the writing for each cached change, the history row included, so the handler
    // reports the change as already applied.
    QueryProficiencia.events().updateRecord = [this](db::DataSet& q, db::UpdateKind kind) {
        Aplica(q, kind);
        return db::UpdateAction::Applied;
    };
    // Closing, reopening and locating move the cursor several times. m_abrindo keeps those moves
    // from switching tabs, and AbreProficiencias calls MostraLinha once at the end.
    QueryProficiencia.events().afterScroll = [this](db::DataSet&) {
        if (!m_abrindo)
            MostraLinha();
    };
    // The two handlers clear each other's field, but cannot go round in circles: each acts only on
    // a set value ('S' in Proficiente, 'N' in IndicadorPresenca) and leaves the other field null,
    // which triggers nothing further.
    connect(m_fonte, &ui::DataSource::fieldChanged, this, [this](int campo) {
        if (!editando(QueryProficiencia))
            return;
        const QString nome = QueryProficiencia.field(campo).name();
        if (nome == QLatin1String("Proficiente"))
            ProficienteMudou();
        else if (nome == QLatin1String("IndicadorPresenca"))
            PresencaMudou();
    });
    // NomeIdioma comes from a join and would stay old until the next read, so the chosen text is
    // copied into the row for the grid. The activated signal comes only from a choice by the user,
    // not from the program setting the combo.
    for (ui::DBLookupComboBox* combo :
         {ui->ComboIdiomaQorva, ui->ComboIdiomaLiberacao, ui->ComboIdiomaEquivalencia})
        connect(combo, &QComboBox::activated, this, ui::reporting([this, combo] {
                    if (editando(QueryProficiencia))
                        QueryProficiencia.field(QStringLiteral("NomeIdioma"))
                            .setValue(combo->currentText());
                }));
    connect(ui->BotaoInstituicaoProva, &QAbstractButton::clicked, this,
            ui::reporting([this] { EscolheInstituicao(); }));
    connect(ui->BotaoLimpaInstituicaoProva, &QAbstractButton::clicked, this,
            ui::reporting([this] { LimpaInstituicao(); }));
    ui->DBEditProcessoProva->installEventFilter(this);

    QueryIdioma.open();
    QueryProficiencia.open();
    mostraColunas(QueryProficiencia, {{"DataProva", "Data da Prova"},
                                      {"NomeIdioma", "Idioma"},
                                      {"ProficienteTexto", "Proficiente"},
                                      {"NomeNivelCursoPG", "Nível"},
                                      {"NomeCurso", "Curso"}});
    ui->PageControlProficiencia->setCurrentIndex(0);
    MostraLinha();
}

// Defined here because deleting the unique_ptr needs the complete Ui class, which
// ui_frameproficiencia.h supplies.
TFrameProficienciaAluno::~TFrameProficienciaAluno() = default;

QTabWidget* TFrameProficienciaAluno::PageControlProficiencia() const
{
    return ui->PageControlProficiencia;
}

bool TFrameProficienciaAluno::TemLinhas() const
{
    return QueryProficiencia.isActive() && !QueryProficiencia.isEmpty();
}

// The page as a whole, bound to the query. Its rows are read again each time it is shown, which
// also covers a link that changed while the page was hidden and that MostraVinculo did not read.
frame::ParteRegistro TFrameProficienciaAluno::Parte(QWidget* pagina)
{
    return {.pagina = pagina,
            .dataSet = &QueryProficiencia,
            .codigo = QStringLiteral("pg0096"),
            .navegando = {ui->DBGridProficiencia},
            .aoMostrar = [this] { AbreProficiencias(); }};
}

std::vector<frame::ParteRegistro> TFrameProficienciaAluno::Partes()
{
    // A kind's tab is chosen while a row is typed; browsing, the row shows its own.
    const auto sair = [this](QString& recusa) {
        if (editando(QueryProficiencia))
            return true;
        recusa = u8("Para trocar de aba deve estar no modo de edição!");
        return false;
    };
    // Changing tabs in the middle of typing changes the kind of the row, so the flags are
    // rewritten whenever one of these pages is shown.
    const auto marca = [this] { MarcaTipo(); };
    // An edit keeps the row's key, so the language is chosen only for a new row.
    return {{.pagina = ui->TabSheetQorva,
             .emEdicao = {ui->DBDateEditProvaQorva, ui->DBRadioGroupProficiente,
                          ui->DBRadioGroupPresenca},
             .emInclusao = {ui->ComboIdiomaQorva},
             .aoMostrar = marca,
             .podeSair = sair},
            {.pagina = ui->TabSheetLiberacao,
             .emEdicao = {ui->DBMemoMotivo, ui->DBDateEditLiberacao},
             .emInclusao = {ui->ComboIdiomaLiberacao},
             .aoMostrar = marca,
             .podeSair = sair},
            {.pagina = ui->TabSheetEquivalencia,
             .emEdicao = {ui->DBDateEditProvaEquivalencia, ui->BotaoInstituicaoProva,
                          ui->BotaoLimpaInstituicaoProva, ui->DBEditProcessoProva,
                          ui->DBDateEditEquivalencia},
             .emInclusao = {ui->ComboIdiomaEquivalencia},
             .aoMostrar = marca,
             .podeSair = sair}};
}

void TFrameProficienciaAluno::MostraVinculo(const VinculoAluno& vinculo, frame::EstadoForm estado,
                                            const frame::Direitos& direitos)
{
    // Compared before the base class receives the new link; afterwards Vinculo() could no longer
    // tell whether it changed.
    const bool outro = vinculo.CodPessoa != Vinculo().CodPessoa ||
                       vinculo.NrSeqAlunoCursoPG != Vinculo().NrSeqAlunoCursoPG;
    TAbaVinculoAluno::MostraVinculo(vinculo, estado, direitos);
    // A link chosen elsewhere while the tab is on view: its proficiencies now.
    if (outro && isVisible() && !editando(QueryProficiencia))
        AbreProficiencias();
}

// A given key must list its values in the order of proficiencia::kChave, and the cursor returns to
// that row; without one it goes to the first. While a row is being typed nothing is read, since
// closing the query would lose the typing.
void TFrameProficienciaAluno::AbreProficiencias(const QVariantList& chave)
{
    if (editando(QueryProficiencia))
        return;
    m_abrindo = true;
    QueryProficiencia.setParam(proficiencia::kCodPessoa, Vinculo().CodPessoa);
    QueryProficiencia.setParam(proficiencia::kNrSeq, Vinculo().NrSeqAlunoCursoPG);
    QueryProficiencia.close();
    QueryProficiencia.open();
    if (!chave.isEmpty())
        QueryProficiencia.locate(proficiencia::kChave.join(QLatin1Char(';')), chave);
    else
        QueryProficiencia.first();
    m_abrindo = false;
    MostraLinha();
}

// While typing, the bar gets its fixed editing set. Otherwise a button needs both the right and
// something to act on: with a link chosen but no proficiencies, new can be on while change and
// delete are off. Without a bar in the context there is nothing to do.
void TFrameProficienciaAluno::AlteraEstadoFrame(frame::EstadoForm estado,
                                                const frame::Direitos& direitos)
{
    frame::BarraRegistro* barra = m_contexto.barra;
    if (!barra)
        return;
    if (frame::emEdicaoOuInclusao(estado)) {
        barra->Estado_dos_Botoes(frame::BotoesBarra::emEdicao());
        return;
    }
    const bool vinculo = Vinculo().NrSeqAlunoCursoPG > 0;
    const bool temLinha = vinculo && TemLinhas();
    using frame::liga;
    barra->Estado_dos_Botoes({.novo = liga(vinculo && direitos.novo),
                              .alterar = liga(temLinha && direitos.alterar),
                              .excluir = liga(temLinha && direitos.excluir)});
}

// The single source of the row's kind for MarcaTipo, LimpaCampos and ConsisteProficiencia. Any
// page that is not one of the two tested counts as Qorva, so a new kind needs a test here as well
// as a case in paginaDe.
TFrameProficienciaAluno::Tipo TFrameProficienciaAluno::tipoMostrado() const
{
    QWidget* pagina = ui->PageControlProficiencia->currentWidget();
    if (pagina == ui->TabSheetLiberacao)
        return Tipo::Liberacao;
    if (pagina == ui->TabSheetEquivalencia)
        return Tipo::Equivalencia;
    return Tipo::Qorva;
}

QWidget* TFrameProficienciaAluno::paginaDe(Tipo tipo) const
{
    switch (tipo) {
    case Tipo::Liberacao:
        return ui->TabSheetLiberacao;
    case Tipo::Equivalencia:
        return ui->TabSheetEquivalencia;
    case Tipo::Qorva:
        break;
    }
    return ui->TabSheetQorva;
}

// Gives the new row its link, so that it belongs to the student on view from the start. NomeCurso
// is a joined column, filled only so that the grid shows it before the next read. MarcaTipo then
// sets the kind from the tab already open.
void TFrameProficienciaAluno::NovaLinha(db::DataSet& q)
{
    q.field(proficiencia::kCodPessoa).setValue(Vinculo().CodPessoa);
    q.field(proficiencia::kNrSeq).setValue(Vinculo().NrSeqAlunoCursoPG);
    q.field(kProcesso).setValue(kPrefixoProcesso);
    q.field(QStringLiteral("NomeCurso")).setValue(Vinculo().NomeCurso);
    MarcaTipo();
}

// The row's kind is the tab shown while it is typed.
void TFrameProficienciaAluno::MarcaTipo()
{
    db::DataSet& q = QueryProficiencia;
    if (!editando(q))
        return;
    const Tipo tipo = tipoMostrado();
    // A typed null rather than an empty string, so exactly one of the three flags holds 'S' and
    // the others are stored as null.
    const QVariant nulo(QMetaType::fromType<QString>());
    q.field(kQorva).setValue(tipo == Tipo::Qorva ? QVariant(QStringLiteral("S")) : nulo);
    q.field(kLiberacao).setValue(tipo == Tipo::Liberacao ? QVariant(QStringLiteral("S")) : nulo);
    q.field(kEquivalencia)
        .setValue(tipo == Tipo::Equivalencia ? QVariant(QStringLiteral("S")) : nulo);
    // Brings the presence group into line with the result already in the row, since it must stay
    // disabled for a proficient one.
    if (tipo == Tipo::Qorva)
        ProficienteMudou();
}

// What does not belong to the row's kind is stored empty.
void TFrameProficienciaAluno::LimpaCampos(db::DataSet& q)
{
    // The lists are combined from the other kinds. A Liberacao row, for example, loses the result,
    // the presence, the institution data and also the test date, which the two other kinds share
    // and therefore keep.
    QStringList limpa;
    switch (tipoMostrado()) {
    case Tipo::Qorva:
        limpa = kSoLiberacao + kSoEquivalencia;
        break;
    case Tipo::Liberacao:
        limpa = kSoProva + kSoEquivalencia + QStringList{kProva};
        break;
    case Tipo::Equivalencia:
        limpa = kSoProva + kSoLiberacao;
        break;
    }
    for (const QString& c : limpa)
        if (!q.field(c).isNull())
            q.field(c).clear();
}

// Last touch on the row before it is posted. The key is taken from the link again on an insert
// only; an edited row keeps the one it was read with. Without a user in the context the author is
// stored as 0.
void TFrameProficienciaAluno::AntesDoPost(db::DataSet& q)
{
    const QSqlDatabase& base = m_contexto.db;
    if (q.state() == db::DataSetState::Insert) {
        q.field(proficiencia::kCodPessoa).setValue(Vinculo().CodPessoa);
        q.field(proficiencia::kNrSeq).setValue(Vinculo().NrSeqAlunoCursoPG);
    }
    q.field(QStringLiteral("DataUltimaAtu")).setValue(db::Clock::nowOn(base));
    q.field(QStringLiteral("UsuarioUltimaAtu"))
        .setValue(m_contexto.usuario ? m_contexto.usuario->CodPessoa.toLongLong() : 0);
    // The prefix alone counts as no process number and becomes null. Any other value is stored in
    // the form Digitos returns, and is set only when it differs, so an unchanged number does not
    // mark the field as altered.
    const QString processo = DBEditProcesso::Digitos(q.field(kProcesso).asString());
    if (processo.isEmpty() || processo == kPrefixoProcesso)
        q.field(kProcesso).clear();
    else if (processo != q.field(kProcesso).asString())
        q.field(kProcesso).setValue(processo);
    if (q.field(kLiberacao).asString().trimmed().isEmpty())
        q.field(kLiberacao).clear();
    // Runs last, so it also removes a process number kept just above when the row is not an
    // Equivalencia.
    LimpaCampos(q);
}

// Refuses the delete when a history row of another course link of the same person uses this
// proficiency. History rows of its own link do not count (the <> :N), because Aplica deletes them
// along with it. The exception is what stops the delete; the message has been shown by then.
void TFrameProficienciaAluno::AntesDeExcluir(db::DataSet& q)
{
    const qlonglong outros =
        db::selectValue(m_contexto.db,
                        QStringLiteral("select count(*) from HISTORICOCURSOALUNOPG where "
                                       "CodPessoa = :P and CodIdioma = :I and "
                                       "NrSeqProficienciaPG = :S and NrSeqAlunoCursoPG <> :N"),
                        {{QStringLiteral("P"), q.field(proficiencia::kCodPessoa).value()},
                         {QStringLiteral("I"), q.field(proficiencia::kIdioma).value()},
                         {QStringLiteral("S"), q.field(proficiencia::kNrSeqProf).value()},
                         {QStringLiteral("N"), q.field(proficiencia::kNrSeq).value()}})
            .toLongLong();
    if (outros == 0)
        return;
    msg().information(u8("Esta atividade não pode ser excluída pois foi validada em outro "
                         "ingresso ou curso!"));
    throw db::Abort();
}

// One cached change with its course-history row, inside the student
// window's save or delete transaction.
void TFrameProficienciaAluno::Aplica(db::DataSet& q, db::UpdateKind kind)
{
    const QSqlDatabase& base = m_contexto.db;
    switch (kind) {
    case db::UpdateKind::Insert: {
        // The proficiency goes in first, because the history row built below refers to it by
        // language and sequence.
        q.applyUpdateObject(kind);
        const qlonglong pessoa = q.field(proficiencia::kCodPessoa).asInteger();
        const qlonglong vinculo = q.field(proficiencia::kNrSeq).asInteger();
        frame::HistoricoCursoAluno h;
        h.CodPessoa = pessoa;
        h.NrSeqAlunoCursoPG = vinculo;
        // Numbered per person across all course links: a highest number of 7 gives 8, and a person
        // without history gets 1 through the coalesce.
        h.NrSeqHistoricoCurso =
            db::selectValue(base,
                            QStringLiteral("select coalesce(max(NrSeqHistoricoCurso), 0) + 1 "
                                           "from HISTORICOCURSOALUNOPG where CodPessoa = :P"),
                            {{QStringLiteral("P"), pessoa}})
                .toLongLong();
        h.CodIdioma = q.field(proficiencia::kIdioma).asInteger();
        h.NrSeqProficienciaPG = q.field(proficiencia::kNrSeqProf).asInteger();
        h.UsuarioUltimaAtu = m_contexto.usuario ? m_contexto.usuario->CodPessoa.toLongLong() : 0;
        h.DataUltimaAtu = db::Clock::nowOn(base);
        h.TipoInclusao = historico::kInclusaoAutomatica;
        h.IndicadorFechado = historico::kNaoFechado;
        h.NrSeqAlunoCursoPGOrigem = vinculo;
        frame::TDados dados;
        // The helper must write on this same connection; on another one its insert would fall
        // outside the transaction of the save.
        dados.setConnectionName(base.connectionName());
        dados.InsereHistoricoCursoAluno(h);
        break;
    }
    case db::UpdateKind::Modify:
        q.applyUpdateObject(kind);
        break;
    // Written without the check: details of a compared delete: the test's
    // history row goes with the test, whose own delete below compares it as
    // read and otherwise refuses the whole save.
    case db::UpdateKind::Delete:
        // Uses the old values, that is the key as read from the database, and runs before the
        // proficiency itself is deleted.
        db::exec(base,
                 QStringLiteral("delete from HISTORICOCURSOALUNOPG where CodPessoa = :P and "
                                "NrSeqAlunoCursoPG = :N and CodIdioma = :I and "
                                "NrSeqProficienciaPG = :S"),
                 {{QStringLiteral("P"), q.field(proficiencia::kCodPessoa).oldValue()},
                  {QStringLiteral("N"), q.field(proficiencia::kNrSeq).oldValue()},
                  {QStringLiteral("I"), q.field(proficiencia::kIdioma).oldValue()},
                  {QStringLiteral("S"), q.field(proficiencia::kNrSeqProf).oldValue()}});
        q.applyUpdateObject(kind);
        break;
    }
}

// Brings the label and the tab into line with the current row. The label is blank on an empty
// query and while typing, when the last update no longer describes what is on screen.
void TFrameProficienciaAluno::MostraLinha()
{
    db::DataSet& q = QueryProficiencia;
    const bool linha = q.isActive() && !q.isEmpty();
    QString ultima;
    if (linha && !editando(q)) {
        const QDateTime quando = q.field(QStringLiteral("DataUltimaAtu")).asDateTime();
        // The three texts go in with one arg call, so a percent sign in a person's name is not
        // taken for a placeholder.
        ultima = u8("Última atualização feita por %1, cartão n. %2, em %3")
                     .arg(q.field(QStringLiteral("NomeUsuario")).asString(),
                          q.field(QStringLiteral("UsuarioUltimaAtu")).asString(),
                          quando.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    }
    ui->LabelUltimaAtualizacao->setText(ultima);
    // The tab must not move while a row is being typed: it defines the kind, so moving it would
    // change the row.
    if (!linha || editando(q))
        return;
    // The tab of the row's kind; a row of the batch (no kind) keeps the tab shown.
    QWidget* pagina = nullptr;
    if (q.field(kQorva).asString() == QLatin1String("S"))
        pagina = paginaDe(Tipo::Qorva);
    if (q.field(kLiberacao).asString() == QLatin1String("S"))
        pagina = paginaDe(Tipo::Liberacao);
    if (q.field(kEquivalencia).asString() == QLatin1String("S"))
        pagina = paginaDe(Tipo::Equivalencia);
    if (!pagina || pagina == ui->PageControlProficiencia->currentWidget())
        return;
    // On view, the owner form makes the switch; with no owner, or while hidden, the tab widget is
    // set directly.
    if (m_dono && isVisible())
        m_dono->MostraPagina(pagina);
    else
        ui->PageControlProficiencia->setCurrentWidget(pagina);
}

// A proficient result needs no presence: it was there.
void TFrameProficienciaAluno::ProficienteMudou()
{
    // The presence group is open only while typing a result other than 'S'. Changing 'N' to 'S'
    // therefore clears any presence already marked and locks the group.
    db::DataSet& q = QueryProficiencia;
    const bool sim = q.field(QStringLiteral("Proficiente")).asString() == QLatin1String("S");
    ui->DBRadioGroupPresenca->setEnabled(!sim && editando(q));
    if (sim && !q.field(QStringLiteral("IndicadorPresenca")).isNull())
        q.field(QStringLiteral("IndicadorPresenca")).clear();
}

// Absent from the test: no result.
void TFrameProficienciaAluno::PresencaMudou()
{
    db::DataSet& q = QueryProficiencia;
    if (q.field(QStringLiteral("IndicadorPresenca")).asString() == QLatin1String("N") &&
        !q.field(QStringLiteral("Proficiente")).isNull())
        q.field(QStringLiteral("Proficiente")).clear();
}

void TFrameProficienciaAluno::EscolheInstituicao()
{
    if (!editando(QueryProficiencia))
        return;
    // The restriction is set before the dialog opens. Of the three fields filled from the choice,
    // Instituicao is the one stored; the others let the screen show the unit without a new read.
    auto d = localiza::CriaPesquisa(m_contexto.db, this, "LocalizaBDOrgao",
                                    frame::DefinicaoLocalizaBDOrgao());
    // The proficiency office's results are not typed here.
    d->StrRestricaoParaClausulaWhere =
        QStringLiteral("O.CodOrgao <> %1").arg(proficiencia::kOrgaoDornix);
    d->Escolhe([this](db::DataSet& escolha) {
        db::DataSet& q = QueryProficiencia;
        q.field(QStringLiteral("Instituicao"))
            .setValue(escolha.field(QStringLiteral("CodOrgao")).value());
        q.field(QStringLiteral("NomeOrgao"))
            .setValue(escolha.field(QStringLiteral("NomeOrgao")).value());
        q.field(QStringLiteral("OrgaoQorva"))
            .setValue(escolha.field(QStringLiteral("Qorva")).value());
    });
}

void TFrameProficienciaAluno::LimpaInstituicao()
{
    if (!editando(QueryProficiencia))
        return;
    for (const char* c : {"Instituicao", "NomeOrgao", "OrgaoQorva"})
        QueryProficiencia.field(QString::fromLatin1(c)).clear();
}

// Tells whether the typed institution is listed in ORGAOQORVA. ConsisteProficiencia lets such a
// unit go without a process number. With no institution the answer is false and no query is run.
bool TFrameProficienciaAluno::ehOrgaoQorva()
{
    const db::Field instituicao = QueryProficiencia.field(QStringLiteral("Instituicao"));
    if (instituicao.isNull())
        return false;
    return db::selectValue(m_contexto.db,
                           QStringLiteral("select count(*) from ADMINI.ORGAOQORVA where "
                                          "CodOrgao = :O"),
                           {{QStringLiteral("O"), instituicao.value()}})
               .toLongLong() > 0;
}

// True lets the save go on. On false, controle names the control to return to, or is null when the
// problem concerns the row as a whole, and mensagem holds the text. The checks follow a fixed
// order, so only the first missing field is reported.
bool TFrameProficienciaAluno::ConsisteProficiencia(QWidget*& controle, QString& mensagem)
{
    db::DataSet& q = QueryProficiencia;
    if (!editando(q))
        return true;
    const QString legendaProva = QStringLiteral("Data da Prova");
    const QString legendaIdioma = QStringLiteral("Idioma");
    // Returns true when the field is missing, which includes one holding only spaces, and then
    // fills in the control and the message. The calls joined with || stop at the first gap.
    auto falta = [&](const char* campo, QWidget* c, const QString& legenda) {
        if (!q.field(QString::fromLatin1(campo)).isNull() &&
            !q.field(QString::fromLatin1(campo)).asString().trimmed().isEmpty())
            return false;
        controle = c;
        mensagem = kFalta.arg(legenda);
        return true;
    };
    switch (tipoMostrado()) {
    case Tipo::Qorva:
        if (falta("DataProva", ui->DBDateEditProvaQorva, legendaProva) ||
            falta("CodIdioma", ui->ComboIdiomaQorva, legendaIdioma))
            return false;
        break;
    case Tipo::Liberacao:
        if (falta("CodIdioma", ui->ComboIdiomaLiberacao, legendaIdioma))
            return false;
        break;
    case Tipo::Equivalencia: {
        if (falta("CodIdioma", ui->ComboIdiomaEquivalencia, legendaIdioma) ||
            falta("DataProva", ui->DBDateEditProvaEquivalencia, legendaProva))
            return false;
        const QString processo = DBEditProcesso::Digitos(q.field(kProcesso).asString());
        const bool semNumero = processo.isEmpty() || processo == kPrefixoProcesso;
        // The number may be left out only for a unit found by ehOrgaoQorva. One that has been
        // typed must exist whatever the unit, as the next test checks.
        if (semNumero && !ehOrgaoQorva()) {
            controle = ui->DBEditProcessoProva;
            mensagem = kFalta.arg(QStringLiteral("Processo"));
            return false;
        }
        if (!semNumero && !frame::ProcessoCadastrado(m_contexto.db, processo)) {
            controle = ui->DBEditProcessoProva;
            mensagem = u8("Número de Processo Inexistente! Tente outro Número de Processo.");
            return false;
        }
        if (falta("DataEquivalencia", ui->DBDateEditEquivalencia, u8("Data de Equivalência")))
            return false;
        break;
    }
    }
    // The checks below are for new rows only: an edited row is already in the table and would
    // collide with its own test date.
    if (q.state() != db::DataSetState::Insert)
        return true;
    const QVariant prova = q.field(kProva).value();
    // No course link in these parameters: both queries look at the person's results in this
    // language under every link.
    const db::Params doIdioma{{QStringLiteral("P"), Vinculo().CodPessoa},
                              {QStringLiteral("I"), q.field(proficiencia::kIdioma).value()}};
    bool passou = true;
    // The newest valid result first, so that both engines compare the same row.
    db::Params validos = doIdioma;
    // Bound as a date without time, so a result whose validity ends today still counts as valid.
    validos.insert(QStringLiteral("Hoje"), db::Clock::nowOn(m_contexto.db).date());
    const db::RowSet valido = db::select(
        m_contexto.db,
        QStringLiteral("select Proficiente, DataProva from PROFICIENCIAIDIOMAPG where "
                       "CodPessoa = :P and CodIdioma = :I and DataFimValidade >= :Hoje "
                       "order by DataFimValidade desc, DataProva desc, NrSeqAlunoCursoPG desc, "
                       "NrSeqProficienciaPG desc"),
        validos);
    // Only the first row is compared. With a proficient result of 10 May still valid, a test typed
    // for 1 August is refused, while one for 1 March passes this check. A row without a test date
    // skips it.
    if (!valido.isEmpty() &&
        valido.value(0, QStringLiteral("Proficiente")).toString() == QLatin1String("S") &&
        !prova.isNull() && prova.toDate() > valido.value(0, QStringLiteral("DataProva")).toDate()) {
        passou = false;
        controle = nullptr;
        mensagem = u8("Aluno possui proficiência válida no idioma informado!");
    }
    // Two empty dates (two releases) count as the same date.
    const db::RowSet datas = db::select(
        m_contexto.db,
        QStringLiteral("select DataProva from PROFICIENCIAIDIOMAPG where CodPessoa = :P and "
                       "CodIdioma = :I"),
        doIdioma);
    // Runs even when the check above has failed. If a row with the same date exists as well, its
    // message replaces the earlier one.
    for (int i = 0; i < datas.size(); ++i) {
        const QVariant d = datas.value(i, kProva);
        const bool igual = (d.isNull() && prova.isNull()) ||
                           (!d.isNull() && !prova.isNull() && d.toDate() == prova.toDate());
        if (igual) {
            controle = nullptr;
            mensagem = u8("Já existe uma proficiência neste idioma com esta data de prova!");
            return false;
        }
    }
    return passou;
}

// Blocks changing a proficiency that an enrolment row refers to by its full key. It reports
// through db::Abort rather than a return value, so the caller must let the exception end the
// operation. Without a current row there is nothing to check.
void TFrameProficienciaAluno::ConsisteAlteracaoProficiencia()
{
    db::DataSet& q = QueryProficiencia;
    if (!TemLinhas())
        return;
    const qlonglong n =
        db::selectValue(m_contexto.db,
                        QStringLiteral("select count(*) from IDIOMAINSCRICAOPROFICIENCIAPG where "
                                       "CodIdioma = :I and NrSeqProficienciaPG = :S and "
                                       "CodPessoa = :P and NrSeqAlunoCursoPG = :N"),
                        {{QStringLiteral("I"), q.field(proficiencia::kIdioma).value()},
                         {QStringLiteral("S"), q.field(proficiencia::kNrSeqProf).value()},
                         {QStringLiteral("P"), q.field(proficiencia::kCodPessoa).value()},
                         {QStringLiteral("N"), q.field(proficiencia::kNrSeq).value()}})
            .toLongLong();
    if (n == 0)
        return;
    msg().information(QStringLiteral("Proficiencia atualizada pela DORNIX!\n") +
                      u8(" Não pode ser alterada ou excluída!"));
    throw db::Abort();
}

// The zero timer moves the caret only after the focus event has been handled, since the edit may
// place it itself on gaining focus. The edit is also the timer's context, so nothing runs if it is
// destroyed first. The event still goes on to the base class.
bool TFrameProficienciaAluno::eventFilter(QObject* objeto, QEvent* evento)
{
    // The caret goes past the university's prefix and its dot.
    if (evento->type() == QEvent::FocusIn && objeto == ui->DBEditProcessoProva)
        QTimer::singleShot(0, ui->DBEditProcessoProva,
                           [e = ui->DBEditProcessoProva] { e->setCursorPosition(6); });
    return TAbaVinculoAluno::eventFilter(objeto, evento);
}

} // namespace alunos
