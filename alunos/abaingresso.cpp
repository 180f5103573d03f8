/*
 * Keeps a person's graduate course links and, for each link, an optional joint-supervision
 * agreement, both edited through datasets with cached updates. The constructor builds the two
 * datasets and their named data sources, then binds and wires the controls. Abre loads one
 * person's links, and VinculoAfterScroll brings the panels, buttons, agreement and scholarship
 * grid into line with the current link, whose key feeds those queries. FazConsistenciaAluno and
 * ConsisteCoTutela judge typed data, the beforePost handlers stamp and tidy the row, and
 * VinculoUpdateRecord applies the side effects and then the row itself. The person dataset comes
 * from the caller and supplies the person's code and name.
 */
#include "alunos/abaingresso.h"

#include "alunos/campos.h"
#include "alunos/comum.h"
#include "frame/clausuladireitos.h"
#include "frame/controles.h"
#include "frame/diversasutils.h"
#include "frame/numeroprocesso.h"
#include "platform/db/clock.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/dateutils.h"
#include "platform/util/validationerror.h"
#include "ui_abaingresso.h"

#include <QScopedValueRollback>
#include <QTableWidget>

namespace alunos {

namespace {

// The columns a link's statements write, after its key.
const QStringList& colunasVinculo()
{
    // Names from joined tables, such as NomeCurso, stay out of this list because ALUNOCURSOPG does
    // not hold them. A column missing here can be edited on screen but is not written by the
    // generated statements. The list is built once and handed out by reference.
    static const QStringList colunas = {
        QStringLiteral("CodCurso"),
        QStringLiteral("DataIngresso"),
        QStringLiteral("DataDefesa"),
        QStringLiteral("DataUltimaMatricula"),
        QStringLiteral("AproveitamentoCreditos"),
        QStringLiteral("CodOrgaoSanduiche"),
        QStringLiteral("TipoDedicacao"),
        QStringLiteral("CodTipoVinculoEmprego"),
        QStringLiteral("IndicadorVinculoEmprego"),
        QStringLiteral("IndicadorDocente"),
        QStringLiteral("InstituicaoProfissional"),
        QStringLiteral("FuncaoProfissional"),
        QStringLiteral("CursoGraduacao"),
        QStringLiteral("CodTipoModalidade"),
        QStringLiteral("CodTipoAtivPretendida"),
        QStringLiteral("CodOrgaoOrigem"),
        QStringLiteral("CodTipoAluno"),
        QStringLiteral("CodPeriodoLetivo"),
        QStringLiteral("MatriculaAluno"),
        QStringLiteral("EdicaoCurso"),
        QStringLiteral("TurmaEdicaoCurso"),
        QStringLiteral("CodAreaConcentracao"),
        QStringLiteral("CodPrograma"),
        QStringLiteral("CodLinha"),
        QStringLiteral("TurmaIngresso"),
        QStringLiteral("NrSeqGrupoIngresso"),
        QStringLiteral("UsuarioUltimaAtu"),
        QStringLiteral("DataUltimaAtu"),
    };
    return colunas;
}

bool editando(db::DataSet& q)
{
    // Browse and inactive both count as not editing. Code that sets fields outside the dataset's
    // own events asks this first, since a field can be changed only while its row is being edited
    // or inserted.
    return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert;
}

void limpa(db::DataSet& q, std::initializer_list<const char*> campos)
{
    // Outside an edit the call does nothing, so callers need no test of their own.
    if (!editando(q))
        return;
    for (const char* c : campos)
        q.field(QString::fromLatin1(c)).clear();
}

} // namespace

TAbaIngresso::TAbaIngresso(const frame::Contexto& contexto, db::DataSet& pessoa, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TAbaIngresso>()), QueryAlunoCursoPG(contexto.db),
      QueryCoTutela(contexto.db),
      QueryTipoAluno(contexto.db, QStringLiteral("select * from TIPOALUNO")),
      QueryTipoVinculoEmprego(contexto.db, QStringLiteral("select * from TIPOVINCULOEMPREGO")),
      QueryModalidade(contexto.db, QStringLiteral("select * from TIPOMODALINGRESSO")),
      m_contexto(contexto), m_pessoa(pessoa)
{
    // The form's widgets have to exist before anything below can refer to them.
    ui->setupUi(this);
    // The origin and graduation edits share CodOrgaoOrigem: one column serves both the stricto and
    // the lato panel, so emptying either edit empties the same value.
    for (const auto& [edit, codigo] : {std::pair{ui->DBEditSanduiche, "CodOrgaoSanduiche"},
                                       std::pair{ui->DBEditOrigem, "CodOrgaoOrigem"},
                                       std::pair{ui->DBEditGraduacao, "CodOrgaoOrigem"},
                                       std::pair{ui->DBEditAtividade, "CodTipoAtivPretendida"},
                                       std::pair{ui->DBEditInstituicao, "CodOrgaoInstituicao"}})
        frame::LimpaComDelete(edit, QString::fromLatin1(codigo));
    // Both calls create data sources that later lines use: the grid takes m_fonteVinculo, and
    // ligaControles connects to its signal. They have to come before those steps.
    montaVinculos();
    montaCoTutela();
    for (const auto& [q, nome] :
         {std::pair{&QueryTipoAluno, "DataSourceTipoAluno"},
          std::pair{&QueryTipoVinculoEmprego, "DataSourceTipoVinculoEmprego"},
          std::pair{&QueryModalidade, "DataSourceModalidade"}}) {
        // The data source is a child of this widget and carries a fixed name. These names, like
        // those given in montaVinculos and montaCoTutela, have to be in place before bindControls
        // runs.
        auto* fonte = new ui::DataSource(q, this);
        fonte->setObjectName(QString::fromLatin1(nome));
        q->open();
    }
    // The second text of each pair is the value stored in the column. ParametrosDefault writes
    // "E", so a change to these codes has to be made there too.
    ui->DBRadioGroupDedicacao->setItems({{QStringLiteral("Exclusiva"), QStringLiteral("E")},
                                         {QStringLiteral("Parcial"), QStringLiteral("P")},
                                         {QStringLiteral("Integral"), QStringLiteral("I")}},
                                        1);
    // "S" is also what AlternaPainelAluno and VinculoBeforePost compare IndicadorVinculoEmprego
    // with.
    for (ui::DBRadioGroup* r : {ui->DBRadioGroupVinculo, ui->DBRadioGroupDocente})
        r->setItems(
            {{QStringLiteral("Sim"), QStringLiteral("S")}, {u8("Não"), QStringLiteral("N")}}, 2);
    // The choices stay whole however short the window is.
    for (ui::DBRadioGroup* r :
         {ui->DBRadioGroupDedicacao, ui->DBRadioGroupVinculo, ui->DBRadioGroupDocente})
        r->setMinimumHeight(r->sizeHint().height());
    ui->DBGridAlunoCurso->setDataSource(m_fonteVinculo);
    ui->DBEditMatricula->setToolTip(u8("Este dado não é mais utilizado nos sistemas da Qorva!"));
    // Runs once the data sources, the radio items and the grid's source are set up, so that the
    // controls are bound to finished parts.
    ui::bindControls(*this);
    frame::CursorAposPrefixo(ui->DBEditProcesso, kPrefixoProcesso);
    ligaControles();
    // With no person loaded there is no link to take a scope from, so the form starts on the
    // stricto panel, the same choice VinculoAfterScroll makes for an empty list.
    AlternaPainelAluno(QStringLiteral("S"));
}

TAbaIngresso::~TAbaIngresso()
{
    // The datasets are members and are destroyed before the QWidget base deletes its children.
    // Without this step the data sources and bound controls would outlive the datasets they point
    // to.
    ui::detachChildren(*this);
    QueryCoTutela.setMasterSource(nullptr, {});
}

QDate TAbaIngresso::hoje() const
{
    // Takes the day from the database's clock, so that date limits do not depend on how the
    // workstation is set.
    return db::Clock::nowOn(m_contexto.db).date();
}

void TAbaIngresso::montaVinculos()
{
    db::QueryDataSet& q = QueryAlunoCursoPG;
    // A user with full scope gets the query without the rights join. For others that join, on the
    // course's unit and application pg0025, drops the rows they may not see; checks that must
    // count hidden links therefore query the tables directly, as ExcluiVinculo does.
    const bool restrito = !m_contexto.usuario->EscopoTotal;
    // Links of courses outside the user's units are not shown to a user
    // without full scope.
    q.setSql(
        QStringLiteral(
            "select distinct AC.*, TA.NomeTipoAluno, TM.NomeTipoModalidade, "
            "TAP.NomeTipoAtivPretendida, TVE.NomeTipoVinculoEmprego, C.NomeCurso, "
            "NC.NomeNivelCursoPG, NC.AmbitoNivelCursoPG, O.CodOrgao, "
            "CPG.CodPrograma as CodProgramaAluno, OS.NomeOrgao as NomeOrgaoSaduiche, "
            "OO.NomeOrgao as NomeOrgaoOrigem, (select APG.DataSaida from ALUNOPG APG where "
            "APG.CodPessoa = AC.CodPessoa and APG.NrSeqAlunoCursoPG = AC.NrSeqAlunoCursoPG) "
            "as DataSaidaRegistro, "
            "CE.AnoInicio as AnoEdicaoCurso, TE.SiglaTurmaEdicao, A.NomeAreaConcentracao, "
            "L.NomeLinhaPesquisa, case when AC.NrSeqGrupoIngresso is null then '' else "
            "G.CodGrupoIngresso || ' - ' || CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || "
            "CAST(PL.OrdemPeriodo AS VARCHAR(4)) end as GrupoIngresso "
            "from ALUNOCURSOPG AC "
            "join CURSOQORVA C on C.CodCurso = AC.CodCurso "
            "join CURSOPG CPG on CPG.CodCurso = AC.CodCurso "
            "join NIVELCURSOPG NC on NC.CodNivelCursoPG = CPG.CodNivelCursoPG "
            "join ADMINI.ORGAO O on O.CodOrgao = CPG.CodOrgao ") +
        (restrito ? frame::juncaoDireitoNoOrgao(QStringLiteral("CPG.CodOrgao"),
                                                frame::aplicacaoSql(QStringLiteral("pg0025"))) +
                        QLatin1Char(' ')
                  : QString()) +
        QStringLiteral(
            "left join TIPOALUNO TA on TA.CodTipoAluno = AC.CodTipoAluno "
            "left join TIPOMODALINGRESSO TM on TM.CodTipoModalidade = AC.CodTipoModalidade "
            "left join TIPOATIVPRETENDIDA TAP on TAP.CodTipoAtivPretendida = "
            "AC.CodTipoAtivPretendida "
            "left join TIPOVINCULOEMPREGO TVE on TVE.CodTipoVinculoEmprego = "
            "AC.CodTipoVinculoEmprego "
            "left join ADMINI.ORGAO OS on OS.CodOrgao = AC.CodOrgaoSanduiche "
            "left join ADMINI.ORGAO OO on OO.CodOrgao = AC.CodOrgaoOrigem "
            "left join CURSOPGEDICAO CE on CE.CodCurso = AC.CodCurso and "
            "CE.EdicaoCurso = AC.EdicaoCurso "
            "left join TURMAPGEDICAO TE on TE.CodCurso = AC.CodCurso and "
            "TE.EdicaoCurso = AC.EdicaoCurso and TE.TurmaEdicaoCurso = AC.TurmaEdicaoCurso "
            "left join AREACONCENTRACAO A on A.CodAreaConcentracao = AC.CodAreaConcentracao and "
            "A.CodPrograma = CPG.CodPrograma "
            "left join LINHAPESQUISA L on L.CodLinha = AC.CodLinha "
            "left join GRUPOINGRESSOPG G on G.CodCurso = AC.CodCurso and "
            "G.NrSeqGrupoIngresso = AC.NrSeqGrupoIngresso "
            "left join PERIODOLETIVO PL on PL.CodPeriodoLetivo = G.PeriodoLetivoIngresso "
            "where AC.CodPessoa = :cod_pessoa "
            "order by DataIngresso desc, NrSeqAlunoCursoPG desc"));
    // Posting a row only stores it in the dataset. The database is written when the updates are
    // applied, which is what lets Abre and Fecha discard unsaved work with cancelUpdates.
    q.setCachedUpdates(true);
    q.setKeyFields(QStringLiteral("CodPessoa;NrSeqAlunoCursoPG"));
    // The select joins many tables, so the statements for writing are built for ALUNOCURSOPG
    // alone, from its two key columns and the list above.
    q.setUpdateObject(db::UpdateSql::forTable(db::Dialect::of(m_contexto.db),
                                              QStringLiteral("ALUNOCURSOPG"), {kCodPessoa, kNrSeq},
                                              colunasVinculo()));
    // A new person's code is known only once the person is written: the
    // link takes it from the person dataset, in the same save.
    q.addKeyGenerator({.field = kCodPessoa, .compute = [this](const QSqlDatabase&, db::DataSet&) {
                           return m_pessoa.field(kCodPessoa).value();
                       }});
    // The sequence number is generated within one person, not across the table, so it identifies a
    // link only together with CodPessoa. This generator comes after the one for the person because
    // its scope needs that code.
    q.addKeyGenerator(
        {.field = kNrSeq, .table = QStringLiteral("ALUNOCURSOPG"), .scopeFields = {kCodPessoa}});
    // The field is declared before the query is opened to give it a label and a date format. It is
    // the one column Abre leaves visible in the grid.
    db::FieldDef ingresso;
    ingresso.name = kIngresso;
    ingresso.type = db::FieldType::Date;
    ingresso.displayLabel = QStringLiteral("Data de Ingresso");
    ingresso.displayFormat = QStringLiteral("dd/mm/yyyy");
    ingresso.displayWidth = 10;
    ingresso.visible = true;
    q.addField(ingresso);
    // No person is chosen yet. Abre puts the real code here.
    q.setParam(QStringLiteral("cod_pessoa"), 0);
    // A new link starts as student type 1, the same value LimpaCamposAmbito forces on a lato-sensu
    // link.
    q.events().newRecord = [](db::DataSet& d) {
        d.field(QStringLiteral("CodTipoAluno")).setValue(1);
    };
    q.events().beforePost = [this](db::DataSet& d) { VinculoBeforePost(d); };
    // While Abre reloads and repositions, the cursor passes over several rows. The flag keeps each
    // move from querying the agreement, registrations and scholarships again.
    q.events().afterScroll = [this](db::DataSet&) {
        if (!m_abrindo)
            VinculoAfterScroll();
    };
    // Takes over the writing of each cached row, so that the vacancy check and the dependent
    // changes happen in the same transaction as the row.
    q.events().updateRecord = [this](db::DataSet& d, db::UpdateKind tipo) {
        return VinculoUpdateRecord(d, tipo);
    };
    m_fonteVinculo = new ui::DataSource(&q, this);
    m_fonteVinculo->setObjectName(QStringLiteral("DataSourceAlunoCurso"));
}

void TAbaIngresso::montaCoTutela()
{
    db::QueryDataSet& q = QueryCoTutela;
    // The agreement is found by the link's own two-part key. It has no sequence of its own, so the
    // form treats it as at most one per link, which CoTutelaPermiteNovo enforces through
    // m_comAcordo.
    q.setSql(QStringLiteral(
        "select C.*, O.NomeOrgao, PE.NomePessoaExterna from COTUTELA C "
        "join ADMINI.ORGAO O on O.CodOrgao = C.CodOrgaoInstituicao "
        "left join PESSOAEXTERNAENSINO PE on PE.CodPessoaExterna = C.OrientadorExterno "
        "where C.CodPessoa = :CodPessoa and C.NrSeqAlunoCursoPG = :NrSeqAlunoCursoPG"));
    q.setCachedUpdates(true);
    const QStringList colunas = {QStringLiteral("CodOrgaoInstituicao"),
                                 QStringLiteral("OrientadorExterno"), QStringLiteral("NrProcesso"),
                                 QStringLiteral("UsuarioUltimaAtu"),
                                 QStringLiteral("DataUltimaAtu")};
    // No key generator is added here, unlike for the links. CoTutelaBeforePost copies the key from
    // the current link instead.
    q.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(m_contexto.db), QStringLiteral("COTUTELA"), {kCodPessoa, kNrSeq}, colunas));
    // Typed through its mask, kept as its digits.
    db::FieldDef processo;
    processo.name = QStringLiteral("NrProcesso");
    frame::MascaraProcesso(processo, frame::kMascaraNrProcesso);
    q.addField(processo);
    // Zero in both parameters stands for no link. AbreCoTutela uses the same pair when the list of
    // links is empty.
    q.setParam(kCodPessoa, 0);
    q.setParam(kNrSeq, 0);
    // The number starts with its fixed prefix so the user types only the rest. If nothing is
    // added, CoTutelaBeforePost turns the prefix back into null.
    q.events().newRecord = [](db::DataSet& d) {
        d.field(QStringLiteral("NrProcesso")).setValue(kPrefixoProcesso);
    };
    q.events().beforePost = [this](db::DataSet& d) { CoTutelaBeforePost(d); };
    m_fonteCoTutela = new ui::DataSource(&q, this);
    m_fonteCoTutela->setObjectName(QStringLiteral("DataSourceCoTutela"));
}

void TAbaIngresso::ligaControles()
{
    // Each slot runs inside ui::reporting, so an exception thrown by a step is dealt with there
    // and does not escape into Qt's event loop.
    auto liga = [this](QAbstractButton* b, auto passo) {
        connect(b, &QAbstractButton::clicked, this,
                ui::reporting([this, passo] { (this->*passo)(); }));
    };
    liga(ui->BotaoCurso, &TAbaIngresso::BotaoCursoClick);
    liga(ui->BotaoGrupoIngresso, &TAbaIngresso::BotaoGrupoIngressoClick);
    liga(ui->BotaoAtividade, &TAbaIngresso::BotaoAtividadeClick);
    liga(ui->BotaoArea, &TAbaIngresso::BotaoAreaClick);
    liga(ui->BotaoLinha, &TAbaIngresso::BotaoLinhaClick);
    liga(ui->BotaoInstituicao, &TAbaIngresso::BotaoInstituicaoClick);
    liga(ui->BotaoOrientador, &TAbaIngresso::BotaoOrientadorClick);
    // The three organ buttons differ only in title and target fields. Origin and graduation fill
    // the same pair of fields, as their edits do.
    const struct
    {
        QAbstractButton* botao;
        const char* titulo;
        const char* codigo;
        const char* nome;
    } orgaos[] = {
        {ui->BotaoSanduiche, "Selecione o órgão de sanduíche", "CodOrgaoSanduiche",
         "NomeOrgaoSaduiche"},
        {ui->BotaoOrigem, "Selecione o órgão de origem", "CodOrgaoOrigem", "NomeOrgaoOrigem"},
        {ui->BotaoGraduacao, "Selecione o órgão de instituição de graduação", "CodOrgaoOrigem",
         "NomeOrgaoOrigem"},
    };
    // The entry is captured by value because the table is local and gone by the time a button is
    // clicked.
    for (const auto& o : orgaos)
        connect(o.botao, &QAbstractButton::clicked, this, ui::reporting([this, o] {
                    EscolheOrgao(o.titulo, QString::fromLatin1(o.codigo),
                                 QString::fromLatin1(o.nome));
                }));
    // Each button clears a code together with its name. The name comes from a join and is not
    // recomputed while editing, so clearing only the code would leave the old name on screen.
    const struct
    {
        QAbstractButton* botao;
        std::initializer_list<const char*> campos;
    } limpezas[] = {
        {ui->SBLimpa1, {"CodAreaConcentracao", "NomeAreaConcentracao"}},
        {ui->SBLimpa2, {"CodOrgaoSanduiche", "NomeOrgaoSaduiche"}},
        {ui->SBLimpa3, {"CodOrgaoOrigem", "NomeOrgaoOrigem"}},
        {ui->SBLimpa4, {"CodTipoAtivPretendida", "NomeTipoAtivPretendida"}},
        {ui->SBLimpa5, {"CodLinha", "NomeLinhaPesquisa"}},
    };
    for (const auto& l : limpezas) {
        // The names are copied into a list that the lambda can own, since the table they come from
        // ends with this method.
        const QStringList campos = [&] {
            QStringList c;
            for (const char* n : l.campos)
                c << QString::fromLatin1(n);
            return c;
        }();
        connect(l.botao, &QAbstractButton::clicked, this, ui::reporting([this, campos] {
                    if (!editando(QueryAlunoCursoPG))
                        return;
                    for (const QString& c : campos)
                        QueryAlunoCursoPG.field(c).clear();
                }));
    }
    // The employer shows while the lato-sensu link has an employment bond.
    connect(m_fonteVinculo, &ui::DataSource::fieldChanged, this, [this] {
        db::DataSet& q = QueryAlunoCursoPG;
        if (q.isActive() && !q.isEmpty())
            AlternaPainelAluno(q.field(kAmbito).asString());
    });
}

std::vector<frame::ParteRegistro> TAbaIngresso::Partes()
{
    // BotaoGrupoIngresso is not among these controls: AlteraEstado enables it in every state.
    // BotaoCurso is listed, but AlteraEstado can still disable it for a link that has
    // registrations. A new editable control has to be added here to follow the edit state.
    const QList<QWidget*> camposVinculo = {ui->BotaoCurso,
                                           ui->DBDateEditIngresso,
                                           ui->DBEditMatricula,
                                           ui->DBRadioGroupDedicacao,
                                           ui->DBLookupComboBoxTipoAluno,
                                           ui->DBLookupComboBoxVinculoEmprego,
                                           ui->DBLookupComboBoxModalidade,
                                           ui->DBEditAproveitamento,
                                           ui->BotaoSanduiche,
                                           ui->BotaoOrigem,
                                           ui->BotaoAtividade,
                                           ui->BotaoArea,
                                           ui->BotaoLinha,
                                           ui->SBLimpa1,
                                           ui->SBLimpa2,
                                           ui->SBLimpa3,
                                           ui->SBLimpa4,
                                           ui->SBLimpa5,
                                           ui->BotaoGraduacao,
                                           ui->DBLookupComboBoxVinculoLato,
                                           ui->DBRadioGroupVinculo,
                                           ui->DBRadioGroupDocente,
                                           ui->DBEditEmpresa,
                                           ui->DBEditCargo,
                                           ui->DBEditCursoGraduacao};
    // Describes the two tabs to the surrounding record form: dataset, rights code, and the
    // controls for editing and for browsing. The agreement page is named pg0247 while its rights
    // code is pg0246, the code CoTutelaPermiteNovo also asks for. The agreement is read when its
    // tab is shown, so a user who stays on the first tab does not cause that query.
    return {{.pagina = ui->TabSheetCurso,
             .dataSet = &QueryAlunoCursoPG,
             .codigo = QStringLiteral("pg0076"),
             .emEdicao = camposVinculo,
             .navegando = {ui->DBGridAlunoCurso}},
            {.pagina = ui->pg0247,
             .dataSet = &QueryCoTutela,
             .codigo = QStringLiteral("pg0246"),
             .emEdicao = {ui->BotaoInstituicao, ui->BotaoOrientador, ui->DBEditProcesso},
             .aoMostrar = [this] { AbreCoTutela(); }}};
}

QTabWidget* TAbaIngresso::PageControlIngresso() const
{
    return ui->PageControlIngresso;
}

QWidget* TAbaIngresso::AbaCurso() const
{
    return ui->TabSheetCurso;
}

QWidget* TAbaIngresso::AbaCoTutela() const
{
    return ui->pg0247;
}

void TAbaIngresso::Abre(qlonglong codPessoa)
{
    db::QueryDataSet& q = QueryAlunoCursoPG;
    // The current link and the person loaded so far are noted first, because cancelling and
    // changing the parameter below would lose both. Zero means there was no current link.
    const qlonglong atual = q.isActive() && !q.isEmpty() ? q.field(kNrSeq).asInteger() : 0;
    const bool mesmaPessoa = q.param(QStringLiteral("cod_pessoa")).toLongLong() == codPessoa;
    // Unsaved changes are dropped before the parameter changes, so that edits made for one person
    // are not carried over to the next.
    if (q.isActive() && q.updatesPending())
        q.cancelUpdates();
    q.setParam(QStringLiteral("cod_pessoa"), codPessoa);
    {
        // The link shown is settled once, below, not at every move on the way.
        const QScopedValueRollback abrindo(m_abrindo, true);
        // The fields are available only after this reload, so their visibility is set afterwards,
        // and again at each call.
        releParametros(q);
        // The list shows the ingress date only.
        for (int i = 0; i < q.fieldCount(); ++i)
            q.field(i).setVisible(q.field(i).name().compare(kIngresso, Qt::CaseInsensitive) == 0);
        // Reloading the same person returns to the link that was current. For another person the
        // cursor goes to the first row, the latest ingress by the query's order, even if the same
        // sequence number exists there: numbers are per person, so link 2 of one person has
        // nothing to do with link 2 of another.
        if (!mesmaPessoa || !atual || !q.locate(kNrSeq, atual))
            q.first();
    }
    // Has to be filled before VinculoAfterScroll, because AbreCoTutela copies the name from this
    // edit into the agreement tab.
    ui->EditNomeAluno->setText(m_pessoa.isActive() && !m_pessoa.isEmpty()
                                   ? m_pessoa.field(QStringLiteral("NomePessoa")).asString()
                                   : QString());
    // Scroll events were held back above, so the screen is brought up to date once here, outside
    // the guarded block.
    VinculoAfterScroll();
}

void TAbaIngresso::Fecha()
{
    // Pending changes are discarded, not saved. Whoever closes the tab has to save first to keep
    // them.
    if (QueryAlunoCursoPG.isActive() && QueryAlunoCursoPG.updatesPending())
        QueryAlunoCursoPG.cancelUpdates();
    QueryAlunoCursoPG.close();
    QueryCoTutela.close();
}

void TAbaIngresso::AlternaPainelAluno(const QString& ambito)
{
    // Any value other than "S", an empty one included, selects the lato panel. Callers that have
    // no link pass "S" themselves.
    const bool stricto = ambito == QLatin1String("S");
    ui->NotebookAmbito->setCurrentWidget(stricto ? ui->PanelStricto : ui->PanelLato);
    // The ingress group belongs to stricto links; edition and class belong to lato ones. Only one
    // of the two sets is on screen at a time.
    for (QWidget* w : std::initializer_list<QWidget*>{
             (ui->LabelGrupoIngresso), ui->DBEditGrupoIngresso, ui->BotaoGrupoIngresso})
        w->setVisible(stricto);
    for (QWidget* w : std::initializer_list<QWidget*>{(ui->LabelEdicao), ui->DBEditEdicao,
                                                      ui->LabelTurmaEdicao, ui->DBEditTurmaEdicao})
        w->setVisible(!stricto);
    // The employer panel needs a lato link whose indicator is "S". The dataset is tested first
    // because this method also runs from the constructor, before any link is loaded.
    const bool comVinculo =
        QueryAlunoCursoPG.isActive() && !QueryAlunoCursoPG.isEmpty() &&
        QueryAlunoCursoPG.field(QStringLiteral("IndicadorVinculoEmprego")).asString() ==
            QLatin1String("S");
    ui->PanelEmpresa->setVisible(!stricto && comVinculo);
}

void TAbaIngresso::LimpaCamposAmbito(const QString& ambito)
{
    db::DataSet& q = QueryAlunoCursoPG;
    // VinculoBeforePost calls this while the row is still in Edit or Insert, so the clearing
    // becomes part of the row being posted.
    if (!editando(q))
        return;
    // Data typed under one scope must not remain when the course belongs to the other. If a user
    // fills in an edition and class and then picks a stricto course, both are emptied here at the
    // post.
    if (ambito != QLatin1String("L")) {
        limpa(q, {"CodTipoVinculoEmprego", "IndicadorVinculoEmprego", "IndicadorDocente",
                  "EdicaoCurso", "TurmaEdicaoCurso"});
        return;
    }
    // For a lato link the student type is set to 1 whatever was chosen, and the dedication goes
    // too, so the "E" given by ParametrosDefault survives only on links of another scope.
    q.field(QStringLiteral("CodTipoAluno")).setValue(1);
    limpa(q, {"AproveitamentoCreditos", "TipoDedicacao", "CodTipoModalidade",
              "CodTipoAtivPretendida", "NomeTipoAtivPretendida"});
}

void TAbaIngresso::ParametrosDefault()
{
    // Works only once the row is being inserted, which is why NovoVinculo calls it after append.
    if (editando(QueryAlunoCursoPG))
        QueryAlunoCursoPG.field(QStringLiteral("TipoDedicacao")).setValue(QStringLiteral("E"));
}

void TAbaIngresso::RestauraModalidades()
{
    // Undoes the filter set by NovoVinculo and AlteraVinculo. Existing links may carry modality 2
    // or 5, and the lookup can show their names only with the full list.
    QueryModalidade.close();
    QueryModalidade.setSql(QStringLiteral("select * from TIPOMODALINGRESSO"));
    QueryModalidade.open();
}

void TAbaIngresso::NovoVinculo()
{
    // Modalities 2 and 5 are not given to a new or changed link.
    QueryModalidade.close();
    QueryModalidade.setSql(
        QStringLiteral("select * from TIPOMODALINGRESSO where CodTipoModalidade not in (2,5)"));
    QueryModalidade.open();
    if (!QueryAlunoCursoPG.isActive())
        QueryAlunoCursoPG.open();
    // ConsisteVagas reads these three choices at the save. Left over from an earlier inclusion,
    // they would make it count the vacancies of the wrong class; level 0 makes it skip the check
    // until a course is chosen.
    m_nivelEscolhido = 0;
    m_edicaoEscolhida = 0;
    m_turmaEscolhida.clear();
    QueryAlunoCursoPG.append();
    ParametrosDefault();
}

void TAbaIngresso::AlteraVinculo()
{
    // Only the lookup is narrowed; the dataset is not put into edit here. RestauraModalidades
    // brings the full list back.
    QueryModalidade.close();
    QueryModalidade.setSql(
        QStringLiteral("select * from TIPOMODALINGRESSO where CodTipoModalidade not in (2,5)"));
    QueryModalidade.open();
}

bool TAbaIngresso::temRegistros()
{
    db::DataSet& q = QueryAlunoCursoPG;
    // A link being inserted gets its sequence number only at the save, so it has no key to search
    // with and cannot have registrations yet.
    if (q.state() == db::DataSetState::Insert)
        return false;
    return db::selectValue(m_contexto.db,
                           QStringLiteral("select count(*) from REGISTROALUNOPG where "
                                          "CodPessoa = :P and NrSeqAlunoCursoPG = :S"),
                           {{QStringLiteral("P"), q.field(kCodPessoa).value()},
                            {QStringLiteral("S"), q.field(kNrSeq).value()}})
               .toLongLong() > 0;
}

void TAbaIngresso::AlteraEstado(frame::EstadoForm estado, const frame::Direitos&)
{
    // Kept so that VinculoAfterScroll can apply the same state again to the next link, whose
    // registrations, exit date and enrolment number may differ.
    m_estado = estado;
    // A course with registrations keeps its course.
    if (estado == frame::EstadoForm::Edicao)
        ui->BotaoCurso->setEnabled(!temRegistros());
    ui->DBLookupComboBoxModalidade->setEnabled(estado != frame::EstadoForm::Navegando);
    // The exit date is read from ALUNOPG through a subquery and is not among the written columns,
    // so it stays read-only in each state.
    ui->DBDateEditSaida->setEnabled(false);
    ui->BotaoGrupoIngresso->setEnabled(true);
    const bool vazia = !QueryAlunoCursoPG.isActive() || QueryAlunoCursoPG.isEmpty();
    // The exit date and the enrolment number appear only when the current link has them. With an
    // empty list both are hidden, and the first test keeps the fields from being read.
    const bool temSaida =
        !vazia && !QueryAlunoCursoPG.field(QStringLiteral("DataSaidaRegistro")).isNull();
    ui->LabelSaida->setVisible(temSaida);
    ui->DBDateEditSaida->setVisible(temSaida);
    const bool temMatricula =
        !vazia && !QueryAlunoCursoPG.field(QStringLiteral("MatriculaAluno")).isNull();
    ui->LabelMatricula->setVisible(temMatricula);
    ui->DBEditMatricula->setVisible(temMatricula);
}

bool TAbaIngresso::IngressoDentroDoPrazo()
{
    db::DataSet& q = QueryAlunoCursoPG;
    // A missing date passes here: this rule is about dates too far ahead, not about whether one
    // was typed.
    if (!q.isActive() || q.isEmpty() || q.field(kIngresso).isNull())
        return true;
    const QDate ingresso = q.field(kIngresso).asDate();
    const QDate agora = hoje();
    // Past dates and today are accepted at once, so the day count matters only for a future date.
    // A count of 30 still passes, while 31 brings the message.
    if (ingresso <= agora || util::DiasEntreDatas(ingresso, agora) <= 30)
        return true;
    msg().information(u8("Data de Ingresso não pode ser superior à 30 dias contados a \r\n"
                         "partir de hoje!"),
                      kTituloSistema);
    return false;
}

bool TAbaIngresso::FazConsistenciaAluno()
{
    db::DataSet& q = QueryAlunoCursoPG;
    // With no edit in progress there is nothing to check, and the answer is true so the caller may
    // go on. The checks below stop at the first failure, after one message.
    if (!editando(q))
        return true;
    // The result is a count of empty controls, so anything above zero means the type is missing
    // and the user has been told.
    if (frame::VerificaPreenchimento(ui->DBLookupComboBoxTipoAluno, QStringLiteral("Tipo de Aluno"),
                                     ui::MessageKind::Information, QMessageBox::Ok) > 0)
        return false;
    if (!IngressoDentroDoPrazo())
        return false;
    const QDate ingresso = q.field(kIngresso).asDate();
    const qlonglong pessoa = m_pessoa.field(kCodPessoa).asInteger();
    // Only a changed link can already have registrations. The comparison is strict: with a
    // registration starting on 1 March, an ingress of 1 March passes and one of 2 March is
    // refused. An empty date skips the query.
    if (q.state() == db::DataSetState::Edit && ingresso.isValid() &&
        !db::select(m_contexto.db,
                    QStringLiteral("select DataInicio from REGISTROALUNOPG where CodPessoa = :P "
                                   "and NrSeqAlunoCursoPG = :S and DataInicio < :I"),
                    {{QStringLiteral("P"), q.field(kCodPessoa).value()},
                     {QStringLiteral("S"), q.field(kNrSeq).value()},
                     {QStringLiteral("I"), ingresso}})
             .isEmpty()) {
        msg().information(u8("Data de ingresso não é válida pois existem registros anteriores \r\n"
                             "em situação acadêmica à essa data!"),
                          kTituloSistema);
        return false;
    }
    // The course's creation date and the active ingress are checked for a new link only.
    if (q.state() != db::DataSetState::Insert)
        return true;
    const QVariant criacao = db::selectValue(
        m_contexto.db, QStringLiteral("select DataCriacao from CURSOQORVA where CodCurso = :C"),
        {{QStringLiteral("C"), q.field(kCodCurso).value()}});
    // An ingress on the creation day itself passes; only an earlier one is refused. A course
    // without a creation date sets no limit.
    if (!criacao.isNull() && ingresso.isValid() && criacao.toDate() > ingresso) {
        msg().information(u8("Data de Ingresso deve ser maior do que Data de Criação de Curso!"),
                          kTituloSistema);
        frame::FocaControle(window(), ui->DBDateEditIngresso);
        return false;
    }
    // A course the person has not left cannot be entered again; the links
    // already written count, also one saved a moment ago in this window.
    if (pessoa > 0 &&
        db::selectValue(m_contexto.db,
                        QStringLiteral("select count(*) from ALUNOPG where CodPessoa = :P and "
                                       "CodCurso = :C and (DataSaida is null or DataSaida > :H)"),
                        {{QStringLiteral("P"), pessoa},
                         {QStringLiteral("C"), q.field(kCodCurso).value()},
                         {QStringLiteral("H"), hoje()}})
                .toLongLong() > 0) {
        msg().information(QStringLiteral("Aluno tem ingresso ativo nesse curso! Verifique."),
                          kTituloSistema);
        return false;
    }
    return true;
}

void TAbaIngresso::VinculoBeforePost(db::DataSet& q)
{
    // The scope comes from the chosen course's level, and both clean-ups in this handler depend on
    // it.
    const QString ambito = q.field(kAmbito).asString();
    // The employer panel is hidden when the indicator is not "S", so texts typed before the answer
    // changed would otherwise be stored unseen.
    if (ambito == QLatin1String("L") &&
        q.field(QStringLiteral("IndicadorVinculoEmprego")).asString() != QLatin1String("S")) {
        q.field(QStringLiteral("InstituicaoProfissional")).clear();
        q.field(QStringLiteral("FuncaoProfissional")).clear();
    }
    q.field(QStringLiteral("DataUltimaAtu")).setValue(db::Clock::nowOn(m_contexto.db));
    q.field(QStringLiteral("UsuarioUltimaAtu"))
        .setValue(m_contexto.usuario->CodPessoa.toLongLong());
    // Only an existing link takes the person's code here. For a new link the key generator
    // supplies it during the save, when a new person's code is known.
    if (!m_pessoa.field(kCodPessoa).isNull() && q.state() == db::DataSetState::Edit)
        q.field(kCodPessoa).setValue(m_pessoa.field(kCodPessoa).value());
    // Comes last because it clears IndicadorVinculoEmprego on links that are not lato, and the
    // test above has to read that field first.
    LimpaCamposAmbito(ambito);
}

// Special-student enrolments still running end at the ingress date of the
// new link, in the save's transaction.
void TAbaIngresso::EncerraMatriculasEspeciais(db::DataSet& q)
{
    // Without an ingress date there is no day to end the enrolments on, so nothing is changed.
    // With an ingress of 1 March, an open enrolment and one ending 30 June both end on 1 March,
    // while one that ended 15 February keeps its date.
    if (!MatriculasEspeciais || q.field(kIngresso).isNull())
        return;
    // Written without the check: a rule's effect inside the save: the person's
    // special-student enrolments still open at the new link's ingress end on
    // that date; only their end is set, and only where it is still open or
    // later, so an earlier end another desk gave stays.
    db::exec(m_contexto.db,
             QStringLiteral("update ALUNODISCIPLINAPG set DataFim = :I where CodPessoa = :P and "
                            "(DataFim is null or DataFim > :I)"),
             {{QStringLiteral("I"), q.field(kIngresso).asDate()},
              {QStringLiteral("P"), q.field(kCodPessoa).value()}});
}

// A lato-sensu class of levels 4 and 5 takes no more students than its vacancies.
void TAbaIngresso::ConsisteVagas(db::DataSet& q)
{
    // The level is the one chosen for the link being included. NovoVinculo sets it to 0, so
    // without a choice no vacancy is counted.
    if (m_nivelEscolhido != 4 && m_nivelEscolhido != 5)
        return;
    const db::Params chave{{QStringLiteral("C"), q.field(kCodCurso).value()},
                           {QStringLiteral("E"), m_edicaoEscolhida},
                           {QStringLiteral("T"), m_turmaEscolhida}};
    const QVariant vagas = db::selectValue(
        m_contexto.db,
        QStringLiteral("select NrVagasOferecidas from TURMAPGEDICAO where CodCurso = :C and "
                       "EdicaoCurso = :E and TurmaEdicaoCurso = :T"),
        chave);
    // A class without a number of vacancies has no limit.
    if (vagas.isNull())
        return;
    // Only students without a departure date hold a place. The new link is not counted, as its row
    // is written after this check.
    const qlonglong ocupadas =
        db::selectValue(m_contexto.db,
                        QStringLiteral("select count(*) from ALUNOCURSOPG AC join ALUNOPG APG on "
                                       "APG.CodPessoa = AC.CodPessoa and APG.NrSeqAlunoCursoPG = "
                                       "AC.NrSeqAlunoCursoPG where AC.CodCurso = :C and "
                                       "AC.EdicaoCurso = :E and AC.TurmaEdicaoCurso = :T and "
                                       "APG.DataSaida is null"),
                        chave)
            .toLongLong();
    // Equality already refuses, since the new student would be one more: with 30 vacancies, 29
    // occupied lets the link in and 30 does not. The exception leaves VinculoUpdateRecord before
    // the row is written.
    if (ocupadas >= vagas.toLongLong())
        throw util::ValidationError(
            u8("Número de Alunos é maior que o número de vagas do curso!\r\n"
               "Inclusão de aluno não pode ser realizada!"),
            util::ValidationError::Severity::Warning);
}

db::UpdateAction TAbaIngresso::VinculoUpdateRecord(db::DataSet& q, db::UpdateKind tipo)
{
    // The vacancy check runs first, so a refused link does not get as far as changing the person's
    // special enrolments.
    if (tipo == db::UpdateKind::Insert) {
        ConsisteVagas(q);
        EncerraMatriculasEspeciais(q);
    }
    // Written without the check: details of a compared delete: the link's
    // joint-supervision agreement goes with the link, whose own delete below
    // compares it as read and otherwise refuses the whole save.
    if (tipo == db::UpdateKind::Delete)
        db::exec(m_contexto.db,
                 QStringLiteral("delete from COTUTELA where CodPessoa = :P and "
                                "NrSeqAlunoCursoPG = :S"),
                 {{QStringLiteral("P"), q.field(kCodPessoa).oldValue()},
                  {QStringLiteral("S"), q.field(kNrSeq).oldValue()}});
    // This is what writes the link. The handler replaces the default writing, so leaving this call
    // out would report the row as applied with nothing stored.
    q.applyUpdateObject(tipo);
    return db::UpdateAction::Applied;
}

void TAbaIngresso::VinculoAfterScroll()
{
    db::DataSet& q = QueryAlunoCursoPG;
    const bool vazia = !q.isActive() || q.isEmpty();
    // The panel is chosen first, then the agreement, the buttons and the scholarships, each from
    // the link that is now current.
    AlternaPainelAluno(vazia ? QStringLiteral("S") : q.field(kAmbito).asString());
    // The agreement shown, and whether Novo is offered, belong to the current link.
    if (QueryCoTutela.isActive())
        AbreCoTutela();
    AlteraEstado(m_estado, {});
    MostraBolsas();
}

void TAbaIngresso::MostraBolsas()
{
    QTableWidget* grade = ui->GridBolsas;
    // The old rows go first, so that a link without scholarships, or one being edited, does not
    // show those of the previous link.
    grade->setRowCount(0);
    db::DataSet& q = QueryAlunoCursoPG;
    // Only a row at rest is queried. A link being inserted has no sequence number to search by.
    if (q.isActive() && !q.isEmpty() && q.state() == db::DataSetState::Browse) {
        const db::RowSet bolsas = db::select(
            m_contexto.db,
            QStringLiteral(
                "select O.NrSeqBolsa, ORG.SiglaOrgao, PB.SiglaProgramaBolsa, O.DataInicio, "
                "O.DataFim from BOLSASNOVO.OCUPACAOBOLSA O "
                "join BOLSASNOVO.BOLSA B on B.NrSeqBolsa = O.NrSeqBolsa "
                "join BOLSASNOVO.PROGRAMABOLSA PB on PB.CodProgramaBolsa = B.CodProgramaBolsa "
                "join BOLSASNOVO.PROGRAMAFOMENTO PF on PF.CodProgramaFomento = "
                "PB.CodProgramaFomento "
                "join ADMINI.ORGAO ORG on ORG.CodOrgao = PF.CodOrgaoFinanciador "
                "where O.CodPessoaBolsista = :P and O.NrSeqAlunoCursoPG = :S "
                "order by O.DataInicio"),
            {{QStringLiteral("P"), q.field(kCodPessoa).value()},
             {QStringLiteral("S"), q.field(kNrSeq).value()}});
        grade->setRowCount(bolsas.size());
        for (int r = 0; r < bolsas.size(); ++r) {
            // The texts follow the order of the grid's columns, which the form defines. An invalid
            // date becomes empty text.
            const QStringList textos = {
                bolsas.text(r, QStringLiteral("NrSeqBolsa")),
                bolsas.text(r, QStringLiteral("SiglaOrgao")),
                bolsas.text(r, QStringLiteral("SiglaProgramaBolsa")),
                bolsas.date(r, QStringLiteral("DataInicio")).toString(QStringLiteral("dd/MM/yyyy")),
                bolsas.date(r, QStringLiteral("DataFim")).toString(QStringLiteral("dd/MM/yyyy"))};
            // The table takes ownership of each item, so none is deleted here.
            for (int c = 0; c < textos.size(); ++c)
                grade->setItem(r, c, new QTableWidgetItem(textos.at(c)));
        }
    }
    // The grid disappears altogether when there is nothing to list.
    grade->setVisible(grade->rowCount() > 0);
}

void TAbaIngresso::ExcluiVinculo()
{
    db::QueryDataSet& q = QueryAlunoCursoPG;
    // A link being edited or inserted has to be posted or cancelled before one can be deleted.
    if (!q.isActive() || q.isEmpty() || editando(q))
        return;
    if (msg().show(ui::MessageKind::Question, u8("Confirma exclusão do ingresso de aluno?"),
                   QMessageBox::Yes | QMessageBox::No, kTituloSistema) != QMessageBox::Yes)
        return;
    // Read before the deletion, because afterwards the current row is another one or none.
    const qlonglong pessoa = q.field(kCodPessoa).asInteger();
    q.deleteRecord();
    try {
        // Deleting above only marked the cached row. The save writes the deletion through
        // VinculoUpdateRecord, and the function passed here does the follow-up in the same
        // transaction. Its counts make sense only with the link's row already gone, or the person
        // would always seem to have one left.
        db::saveUpdates(m_contexto.db, {&q}, [&] {
            // ALUNO goes only with the person's last link anywhere and no
            // special enrolment: links the user cannot see still count.
            const db::Params p{{QStringLiteral("P"), pessoa}};
            const bool resta =
                db::selectValue(m_contexto.db,
                                QStringLiteral("select count(*) from ALUNOCURSOPG where "
                                               "CodPessoa = :P"),
                                p)
                        .toLongLong() > 0 ||
                db::selectValue(m_contexto.db,
                                QStringLiteral("select count(*) from ALUNODISCIPLINAPG where "
                                               "CodPessoa = :P"),
                                p)
                        .toLongLong() > 0;
            if (resta)
                return;
            // Its failure undoes only itself, without a message.
            db::Savepoint ponto(m_contexto.db);
            // If the database refuses to delete the student row, for example because other data
            // refers to it, only the work since the savepoint is undone and the link's deletion
            // stands. Errors of another type go on to the outer handler.
            try {
                // Written without the check: a row that is only its key: the
                // person's student row, gone with the last link anywhere.
                db::exec(m_contexto.db, QStringLiteral("delete from ALUNO where CodPessoa = :P"),
                         p);
                ponto.release();
            } catch (const db::DbError&) {
                ponto.rollback();
            }
        });
    } catch (...) {
        // A failed save puts the link back in the list, so the screen again matches the database.
        // The exception then goes on to be reported.
        q.cancelUpdates();
        throw;
    }
}

void TAbaIngresso::AbreCoTutela()
{
    db::QueryDataSet& q = QueryCoTutela;
    // An agreement being typed is left alone: closing the query here would throw away what the
    // user entered.
    if (editando(q))
        return;
    db::DataSet& v = QueryAlunoCursoPG;
    const bool vazia = !v.isActive() || v.isEmpty();
    // The parameters are set with the query closed and take effect when it is opened again. With
    // no link both are 0.
    q.close();
    q.setParam(kCodPessoa, vazia ? QVariant(0) : v.field(kCodPessoa).value());
    q.setParam(kNrSeq, vazia ? QVariant(0) : v.field(kNrSeq).value());
    q.open();
    // CoTutelaPermiteNovo relies on this flag, so it is only as fresh as the last run of this
    // method.
    m_comAcordo = !q.isEmpty();
    // These edits are plain copies, not bound to the links dataset, so they have to be filled
    // again at each change of link.
    ui->EditAlunoCoTutela->setText(ui->EditNomeAluno->text());
    ui->EditCursoCoTutela->setText(vazia ? QString()
                                         : v.field(QStringLiteral("NomeCurso")).asString());
    ui->EditNivelCoTutela->setText(vazia ? QString()
                                         : v.field(QStringLiteral("NomeNivelCursoPG")).asString());
    ui->EditIngressoCoTutela->setText(vazia ? QString() : v.field(kIngresso).displayText());
}

bool TAbaIngresso::CoTutelaPermiteNovo()
{
    const bool vinculo = QueryAlunoCursoPG.isActive() && !QueryAlunoCursoPG.isEmpty();
    // A new agreement needs a link to belong to, no agreement already on that link, and the user's
    // right to include under pg0246.
    return vinculo && !m_comAcordo && m_contexto.usuario->direitos(QStringLiteral("pg0246")).novo;
}

void TAbaIngresso::CoTutelaBeforePost(db::DataSet& q)
{
    q.field(QStringLiteral("UsuarioUltimaAtu"))
        .setValue(m_contexto.usuario->CodPessoa.toLongLong());
    q.field(QStringLiteral("DataUltimaAtu")).setValue(db::Clock::nowOn(m_contexto.db));
    // Ties the agreement to the current link. The link therefore has to stay current while its
    // agreement is edited, or the agreement would be stored under another one.
    q.field(kCodPessoa).setValue(QueryAlunoCursoPG.field(kCodPessoa).value());
    q.field(kNrSeq).setValue(QueryAlunoCursoPG.field(kNrSeq).value());
    // The bare prefix is no number.
    if (q.field(QStringLiteral("NrProcesso")).asString() == kPrefixoProcesso)
        q.field(QStringLiteral("NrProcesso")).clear();
}

bool TAbaIngresso::ConsisteCoTutela(QWidget*& controle, QString& mensagem)
{
    db::DataSet& q = QueryCoTutela;
    // Only the first failure is reported: the control and the message are set just before
    // returning false and are left untouched when the result is true. The institution comes first
    // because the agreement query joins it with an inner join, so a row without it would be stored
    // and then not be found.
    if (q.field(QStringLiteral("CodOrgaoInstituicao")).isNull()) {
        controle = ui->DBEditInstituicao;
        mensagem = u8("Campo 'Instituição' deve ser preenchido! Verifique.");
        return false;
    }
    const QString processo = q.field(QStringLiteral("NrProcesso")).asString();
    if (!frame::ProcessoExiste(m_contexto.db, processo)) {
        controle = ui->DBEditProcesso;
        mensagem = u8("Número de processo inválido.");
        return false;
    }
    return true;
}

} // namespace alunos
