// The collaboration tab of the collaborator windows: the person's periods of
// the window's kind, their rules and, for scholarship holders, the
// scholarship written with each period.
#include "components/localiza/pesquisa.h"
#include "frame/controles.h"
#include "frame/dadoslocaliza.h"
#include "frame/numeroprocesso.h"
#include "pessoas/campos.h"
#include "pessoas/formcolaborador.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/ui/datasource.h"
#include "platform/ui/messages.h"
#include "platform/util/product.h"
#include "ui_formcolaborador.h"

namespace pessoas {

namespace {

using localiza::Campo;

// The process number's name is shared by the mask, the prefix handling on edit and the clearing
// before posting, so those steps must keep to the same field.
const QString kNrProcesso = QStringLiteral("NrProcesso");

using ui::msg;

// Null, empty and blank-only text all count as not filled: a value of three spaces trims to
// nothing and gives false. periodoAtual uses this test for the opinion and the weekly hours, where
// a plain null check would accept blanks.
bool preenchido(db::DataSet& q, const QString& campo)
{
    return !q.field(campo).isNull() && !q.field(campo).asString().trimmed().isEmpty();
}

} // namespace

// Prepares the query, its events, the two data sources and the controls for the window's kind, but
// opens nothing. The rows come later, when AbrePeriodos supplies the person's code.
void TFormColaborador::montaColaborador()
{
    db::QueryDataSet& q = QueryColaborador;
    const db::Dialect dialeto = db::Dialect::of(base());
    // The select and the update statements are built from the same dialect and the same kind, so a
    // column added for one kind has to be considered in both.
    q.setSql(SqlPeriodos(dialeto, m_tipo));
    q.setCachedUpdates(true);
    q.setUpdateObject(UpdateSqlPeriodos(dialeto, m_tipo));
    q.setKeyFields(QStringLiteral("CodPessoa;NrSeq"));
    // The field is defined by hand so that the process number's mask is attached to the definition
    // before it is added to the query.
    db::FieldDef numero;
    numero.name = kNrProcesso;
    frame::MascaraProcesso(numero, frame::kMascaraNrProcesso);
    q.addField(numero);
    // Keys read in the saving transaction: a new person's code is final only
    // once the person is written, and each person counts its periods from 1.
    q.addKeyGenerator({.field = kCodPessoa, .compute = [this](const QSqlDatabase&, db::DataSet&) {
                           return QueryPessoa.field(kCodPessoa).value();
                       }});
    // The sequence number is scoped by CodPessoa, so the person's key has to be settled before the
    // number is worked out. With a provisional person code it would be counted in the wrong group.
    q.addKeyGenerator({.field = QStringLiteral("NrSeq"),
                       .table = QStringLiteral("COLABORADOR"),
                       .scopeFields = {kCodPessoa}});
    q.events().newRecord = [this](db::DataSet& d) { QueryColaboradorNewRecord(d); };
    q.events().beforePost = [this](db::DataSet& d) { QueryColaboradorBeforePost(d); };
    // An empty process number receives the prefix so that the user goes on typing after it.
    // QueryColaboradorBeforePost does the reverse and clears the field when the prefix is all it
    // holds, so an untouched number is stored as null. Change the two together.
    q.events().afterEdit = [](db::DataSet& d) {
        if (d.field(kNrProcesso).isNull())
            d.field(kNrProcesso).setValue(kPrefixoProcesso);
    };
    q.events().updateRecord = [this](db::DataSet& d, db::UpdateKind tipo) {
        return QueryColaboradorUpdateRecord(d, tipo);
    };
    // The grid shows the start, the end and the unit.
    q.events().afterOpen = [](db::DataSet& d) {
        const struct
        {
            const char* campo;
            const char* titulo;
            int largura;
        } colunas[] = {
            {"DataInicio", "Início", 12}, {"DataFim", "Fim", 12}, {"NomeOrgao", "Nome Orgao", 50}};
        // The query returns more columns than the grid should show, so all are hidden first and
        // the three listed ones are then shown again with their titles and widths.
        for (const QString& nome : d.fieldNames())
            d.field(nome).setVisible(false);
        for (const auto& c : colunas) {
            const db::Field f = d.field(QString::fromLatin1(c.campo));
            f.setVisible(true);
            // Titles such as "Início" are accented UTF-8 literals and need fromUtf8; the field
            // names above are plain ASCII, for which fromLatin1 is enough.
            f.setDisplayLabel(QString::fromUtf8(c.titulo));
            f.setDisplayWidth(c.largura);
        }
    };
    // The scholarship boxes and the category label are filled by code, so they have to be
    // refreshed whenever the current row changes.
    q.events().afterScroll = [this](db::DataSet&) {
        MostraBolsa();
        MostraCategoria();
    };
    // Zero stands for no person here. AbrePeriodos replaces it with the code of the person loaded.
    q.setParam(QStringLiteral("CodPessoa"), 0);
    dsColaborador = new ui::DataSource(&q, this);
    dsColaborador->setObjectName(QStringLiteral("dsQueryColaborador"));

    QString tipos = QStringLiteral("SELECT CodTipoColaborador, DenominacaoTipoColaborador FROM "
                                   "TIPOCOLABORADOR");
    // A code of 0 means that the kind is not tied to one collaborator type, and the list then
    // offers all of them. Any other code narrows the list to that single type, which
    // QueryColaboradorNewRecord also writes into new periods.
    if (const int codigo = CodigoTipoColaborador(m_tipo))
        tipos += QStringLiteral(" WHERE CodTipoColaborador = %1").arg(codigo);
    QueryTipoColaborador.setSql(tipos + QStringLiteral(" ORDER BY DenominacaoTipoColaborador"));
    dsTipoColaborador = new ui::DataSource(&QueryTipoColaborador, this);
    dsTipoColaborador->setObjectName(QStringLiteral("dsTipoColaborador"));

    // What each kind shows of a period.
    const bool comVinculo =
        m_tipo == TipoColaboracao::Geral || m_tipo == TipoColaboracao::Profissional;
    const bool bolsista = m_tipo == TipoColaboracao::Bolsista;
    // The employment choice is shown for two kinds but can be changed in the general one alone.
    // For professionals it stays fixed at the 1 that QueryColaboradorNewRecord writes.
    uiPeriodos->RadioGroupVinculo->setVisible(comVinculo);
    uiPeriodos->RadioGroupVinculo->setEnabled(m_tipo == TipoColaboracao::Geral);
    // This is the lasting visibility for professionals and the starting one for the general kind,
    // where VinculoMudou shows or hides the same three controls as the answer changes.
    for (QWidget* w : {static_cast<QWidget*>(uiPeriodos->LabelInstituicao),
                       static_cast<QWidget*>(uiPeriodos->EditInstituicao),
                       static_cast<QWidget*>(uiPeriodos->BotaoInstituicao)})
        w->setVisible(m_tipo == TipoColaboracao::Profissional);
    uiPeriodos->LabelCategoriaServidor->setVisible(m_tipo == TipoColaboracao::Servidor);
    uiPeriodos->GroupBoxBolsa->setVisible(bolsista);
    for (QWidget* w : {static_cast<QWidget*>(uiPeriodos->LabelCargaHoraria),
                       static_cast<QWidget*>(uiPeriodos->EditCargaHoraria)})
        w->setVisible(bolsista);
    // The scholarship window shows its scholarship box and weekly hours in place of the opinion,
    // the opinion's unit and the collaborator type.
    for (QWidget* w : {static_cast<QWidget*>(uiPeriodos->LabelParecer),
                       static_cast<QWidget*>(uiPeriodos->EditParecer),
                       static_cast<QWidget*>(uiPeriodos->LabelOrgaoParecer),
                       static_cast<QWidget*>(uiPeriodos->EditOrgaoParecer),
                       static_cast<QWidget*>(uiPeriodos->BotaoOrgaoParecer),
                       static_cast<QWidget*>(uiPeriodos->LabelTipoColaborador),
                       static_cast<QWidget*>(uiPeriodos->ComboTipoColaborador)})
        w->setVisible(!bolsista);
}

// Builds the four searches once; the button handlers below run them. Parameters that stay the same
// are bound here, while the limit date of the unit search is bound at each click.
void TFormColaborador::montaPesquisasPeriodo()
{
    const QSqlDatabase b = base();
    // Three searches share this column list, so each of their selects must name the unit table O
    // and return these four columns. CodOrgao is not marked visible, yet it must stay, because the
    // button handlers copy it into the period.
    const localiza::TCamposDeConsulta orgaos = {
        Campo("NomeOrgao", "Nome").tipo("VARCHAR(72)").largura(330).sql("O.NomeOrgao").visivel(),
        Campo("CodOrgao").tipo("INTEGER").sql("O.CodOrgao"),
        Campo("SiglaOrgao", "Sigla").tipo("VARCHAR(8)").largura(70).sql("O.SiglaOrgao").visivel(),
        localiza::CampoNomeConsulta("Nome", "O.NomeConsulta").atual()};
    // The university's units in activity on the period's end (today when open).
    LocalizaOrgao = localiza::CriaPesquisa(
        b, this, "LocalizaOrgaoAtuacao", "Selecione o Órgão de Atuação",
        {QStringLiteral("SELECT O.NomeOrgao, O.CodOrgao, O.SiglaOrgao, O.NomeConsulta"),
         QStringLiteral("FROM ADMINI.ORGAO O JOIN ADMINI.ORGAOQORVA OQ ON OQ.CodOrgao = "
                        "O.CodOrgao"),
         QStringLiteral("WHERE (OQ.StatusOrgao = 'A' OR (OQ.StatusOrgao = 'I' AND "
                        "OQ.DataExtincaoOrgao > :Limite))"),
         QStringLiteral("ORDER BY O.NomeOrgao")},
        orgaos);
    // Employers are the units whose AmbitoOrgao is 'E'. Unlike the search for the unit of work,
    // this one does not test whether the unit is in activity.
    LocalizaInstituicao = localiza::CriaPesquisa(
        b, this, "LocalizaInstituicaoEmprego", "Selecione a Instituição",
        {QStringLiteral("SELECT O.NomeOrgao, O.CodOrgao, O.SiglaOrgao, O.NomeConsulta"),
         QStringLiteral("FROM ADMINI.ORGAO O WHERE O.AmbitoOrgao = 'E'"),
         QStringLiteral("ORDER BY O.NomeOrgao")},
        orgaos);
    // Neither scope nor activity is filtered here, so the unit that gave an opinion can be chosen
    // even if it has since been closed.
    LocalizaOrgaoParecer = localiza::CriaPesquisa(
        b, this, "LocalizaOrgaoParecer", "Selecione o Órgão do Parecer",
        {QStringLiteral("SELECT O.NomeOrgao, O.CodOrgao, O.SiglaOrgao, O.NomeConsulta"),
         QStringLiteral("FROM ADMINI.ORGAO O"), QStringLiteral("ORDER BY O.NomeOrgao")},
        orgaos);
    // All the joins are inner ones: a programme with no financing unit, no purpose or no link to
    // the system bound to :Sistema does not appear in the list.
    LocalizaBolsa = localiza::CriaPesquisa(
        b, this, "LocalizaProgramaBolsa", "Selecione a Bolsa",
        {QStringLiteral("SELECT PF.NomeProgramaFomento, PB.NomeProgramaBolsa, O.SiglaOrgao, "
                        "O.NomeOrgao, PB.CodProgramaBolsa, FB.DenominacaoFinalidadeBolsa"),
         QStringLiteral("FROM BOLSASNOVO.PROGRAMABOLSA PB JOIN BOLSASNOVO.PROGRAMAFOMENTO PF ON "
                        "PF.CodProgramaFomento = PB.CodProgramaFomento AND PF.CodOrgaoGestor = 1"),
         QStringLiteral("JOIN BOLSASNOVO.PROGRAMAFOMENTOSISTEMA PS ON PS.CodProgramaFomento = "
                        "PF.CodProgramaFomento AND PS.cd_sistema = :Sistema"),
         QStringLiteral("JOIN ADMINI.ORGAO O ON O.CodOrgao = PF.CodOrgaoFinanciador"),
         QStringLiteral("JOIN BOLSASNOVO.FINALIDADEBOLSA FB ON FB.CodFinalidadeBolsa = "
                        "PB.CodFinalidadeBolsa"),
         QStringLiteral("ORDER BY PB.NomeProgramaBolsa")},
        {Campo("NomeProgramaFomento", "Programa Fomento")
             .tipo("VARCHAR(72)")
             .largura(200)
             .sql("PF.NomeProgramaFomento")
             .visivel()
             .consulta(),
         Campo("NomeProgramaBolsa", "Bolsa")
             .tipo("VARCHAR(72)")
             .largura(200)
             .sql("PB.NomeProgramaBolsa")
             .visivel()
             .consulta()
             .atual(),
         Campo("SiglaOrgao", "Sigla").tipo("VARCHAR(8)").largura(70).sql("O.SiglaOrgao").visivel(),
         Campo("NomeOrgao", "Agência")
             .tipo("VARCHAR(72)")
             .largura(150)
             .sql("O.NomeOrgao")
             .visivel(),
         Campo("CodProgramaBolsa").tipo("INTEGER").sql("PB.CodProgramaBolsa"),
         Campo("DenominacaoFinalidadeBolsa", "Nível")
             .tipo("VARCHAR(72)")
             .largura(100)
             .sql("FB.DenominacaoFinalidadeBolsa")
             .visivel()});
    // The programmes this system offers.
    localiza::ParametrosPesquisa(
        *LocalizaBolsa, {{QStringLiteral("Sistema"), QString::fromLatin1(util::kSystemCode)}});
}

// Loads the periods of the person in m_codPessoa, which must therefore be set before the call. It
// can be called repeatedly, since the list of types is opened on the first call and then kept.
void TFormColaborador::AbrePeriodos()
{
    // Reopening would throw away a period being typed or changes not yet written, so in both cases
    // the rows on screen are left as they are.
    if (QueryColaborador.updatesPending() || emEdicao(&QueryColaborador))
        return;
    QueryColaborador.setParam(QStringLiteral("CodPessoa"), m_codPessoa);
    QueryColaborador.reopen();
    // The kinds do not depend on the person.
    if (!QueryTipoColaborador.isActive())
        QueryTipoColaborador.open();
    // Called here as well as from afterScroll, so that the texts are brought up to date even when
    // the person has no period to move to.
    MostraBolsa();
    MostraCategoria();
}

// Fills the defaults that depend on the window's kind as the row is created. The person, the
// system and the user stamp are added afterwards by NovoPeriodo.
void TFormColaborador::QueryColaboradorNewRecord(db::DataSet& q)
{
    q.field(kNrProcesso).setValue(kPrefixoProcesso);
    if (const int codigo = CodigoTipoColaborador(m_tipo))
        q.field(QStringLiteral("CodTipoColaborador")).setValue(codigo);
    if (m_tipo == TipoColaboracao::Profissional)
        q.field(QStringLiteral("VinculoEmpregoExterno")).setValue(1);
    // The registration and bond numbers come from the retirement picked in LocalizaAposentado.
    // When none was picked, both fields are left untouched.
    if (m_tipo == TipoColaboracao::Servidor && m_aposentadoria) {
        q.field(QStringLiteral("MatriculaServidor")).setValue(m_aposentadoria->matricula);
        q.field(QStringLiteral("NrVinculo")).setValue(m_aposentadoria->vinculo);
    }
}

// Adds a period to a person already saved. It does nothing while the person has no code yet or
// while another period is being edited.
void TFormColaborador::NovoPeriodo()
{
    if (m_codPessoa == 0 || emEdicao(&QueryColaborador))
        return;
    // The ancestor's commands work on the active data set, so the periods must be made active
    // before the insertion starts.
    SetDataSetAtivo(&QueryColaborador);
    // The qualified call runs the ancestor's insertion directly, without passing through an
    // override that might filter it by tab.
    TFormAncestral::Inclusao();
    // The insertion may not have started, so the state is checked before any field is written.
    // Without this the assignments below would fall on an existing row or on none.
    if (QueryColaborador.state() != db::DataSetState::Insert)
        return;
    db::DataSet& q = QueryColaborador;
    q.field(kCodPessoa).setValue(m_codPessoa);
    q.field(QStringLiteral("cd_sistema")).setValue(QString::fromLatin1(util::kSystemCode));
    q.field(QStringLiteral("UsuarioUltimaAtu")).setValue(QString::number(codUsuario()));
    q.field(QStringLiteral("DataUltimaAtu")).setValue(db::Clock::nowOn(base()));
    frame::FocaControle(this, uiPeriodos->EditInicioColaboracao);
}

// Last adjustments to the row before it is posted, for insertions and edits alike. The user and
// the time are stamped again here, so they tell of the posting and not of the moment the typing
// began.
void TFormColaborador::QueryColaboradorBeforePost(db::DataSet& q)
{
    if (q.field(kNrProcesso).asString() == kPrefixoProcesso)
        q.field(kNrProcesso).clear();
    // An answer of 2 drops the employer. Code and name are cleared together, so that an
    // institution chosen before the answer changed is not stored with the period.
    if (q.field(QStringLiteral("VinculoEmpregoExterno")).asInteger() == 2) {
        q.field(QStringLiteral("InstituicaoEmprego")).clear();
        q.field(QStringLiteral("NomeOrgaoEmprego")).clear();
    }
    // A new person has no final code at this point, so the field is left alone and the key
    // generator fills it when the period is written.
    if (!m_pessoaNova)
        q.field(kCodPessoa).setValue(m_codPessoa);
    q.field(QStringLiteral("DataUltimaAtu")).setValue(db::Clock::nowOn(base()));
    q.field(QStringLiteral("UsuarioUltimaAtu")).setValue(QString::number(codUsuario()));
}

// Writes one changed row and, in the scholarship window, the scholarship that goes with it.
// Returning Applied tells the data set that the row is already written, so it must not be returned
// before applyUpdateObject has run.
db::UpdateAction TFormColaborador::QueryColaboradorUpdateRecord(db::DataSet& q, db::UpdateKind tipo)
{
    q.applyUpdateObject(tipo);
    // The scholarship of a new or edited period, in the same transaction;
    // a deleted period keeps its scholarship.
    if (m_tipo != TipoColaboracao::Bolsista || tipo == db::UpdateKind::Delete)
        return db::UpdateAction::Applied;
    BolsaDoPeriodo b;
    b.pessoa = q.field(kCodPessoa).asInteger();
    b.orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
    // The programme comes from the member set by the scholarship picker, not from a field of the
    // row, unlike the unit, the dates and the hours around it.
    b.programa = m_programaBolsa;
    b.inicio = q.field(QStringLiteral("DataInicio")).asDate();
    b.fim = q.field(QStringLiteral("DataFim")).asDate();
    // The weekly hours are passed on as a raw value and not turned into a number as the codes are,
    // so a missing value is not turned into 0 here.
    b.cargaHoraria = q.field(QStringLiteral("CargaHorariaSemanal")).value();
    b.usuario = codUsuario();
    b.agora = db::Clock::nowOn(base());
    if (tipo == db::UpdateKind::Insert)
        InsereBolsa(base(), b);
    else
        AtualizaBolsa(base(), b);
    return db::UpdateAction::Applied;
}

// Takes a snapshot of the current row for the rules, which then work on plain values and not on
// the data set or the controls.
Periodo TFormColaborador::periodoAtual()
{
    db::DataSet& q = QueryColaborador;
    Periodo p;
    // A person not yet saved is given as 0 whatever m_codPessoa holds, and VerificacoesAoSalvar
    // stops at that value.
    p.pessoa = m_pessoaNova ? 0 : m_codPessoa;
    p.nrSeq = q.field(QStringLiteral("NrSeq")).asInteger();
    p.inclusao = q.state() == db::DataSetState::Insert;
    p.inicio = q.field(QStringLiteral("DataInicio")).asDate();
    p.fim = q.field(QStringLiteral("DataFim")).asDate();
    p.orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
    p.temParecer = preenchido(q, QStringLiteral("Parecer"));
    // These three are judged by null alone, without the trimming that preenchido does. The
    // employer is judged by its name, so a picker that wrote just the code would leave the rule
    // unsatisfied.
    p.temOrgaoParecer = !q.field(QStringLiteral("CodOrgaoParecer")).isNull();
    p.temTipo = !q.field(QStringLiteral("CodTipoColaborador")).isNull();
    p.temInstituicao = !q.field(QStringLiteral("NomeOrgaoEmprego")).isNull();
    // A period being added takes the programme chosen; one saved has its own.
    p.temBolsa = p.inclusao ? m_programaBolsa != 0 : !uiPeriodos->EditBolsa->text().isEmpty();
    p.temCarga = preenchido(q, QStringLiteral("CargaHorariaSemanal"));
    return p;
}

// Translates the field named by a refused rule into the control to focus. The switch has no
// default, so compilers that check enumerations can point out a field added without a control; an
// unknown value gives null.
QWidget* TFormColaborador::controleDoPeriodo(CampoPeriodo campo) const
{
    switch (campo) {
    case CampoPeriodo::Inicio:
        return uiPeriodos->EditInicioColaboracao;
    case CampoPeriodo::Fim:
        return uiPeriodos->EditFimColaboracao;
    case CampoPeriodo::Orgao:
        return uiPeriodos->EditOrgaoAtuacao;
    case CampoPeriodo::OrgaoParecer:
        return uiPeriodos->EditOrgaoParecer;
    case CampoPeriodo::Parecer:
        return uiPeriodos->EditParecer;
    case CampoPeriodo::Bolsa:
        return uiPeriodos->EditBolsa;
    case CampoPeriodo::CargaHoraria:
        return uiPeriodos->EditCargaHoraria;
    case CampoPeriodo::Tipo:
        return uiPeriodos->ComboTipoColaborador;
    case CampoPeriodo::Instituicao:
        return uiPeriodos->EditInstituicao;
    }
    return nullptr;
}

// Both output parameters are written when a rule refuses the period and are left untouched when
// the result is true.
bool TFormColaborador::ConsistenciasColaborador(QWidget*& controle, QString& mensagem)
{
    // The namespace prefix is needed: without it the name would find this member function, which
    // hides the free one.
    const auto recusa = pessoas::ConsistenciasColaborador(base(), m_tipo, periodoAtual());
    if (!recusa)
        return true;
    controle = controleDoPeriodo(recusa->campo);
    mensagem = recusa->mensagem;
    return false;
}

// Checks made against the database at saving time. The first finding just informs the user and
// lets the saving go on; the other two return false, and once one of them refuses, the later one
// is not asked.
bool TFormColaborador::VerificacoesAoSalvar()
{
    const Periodo p = periodoAtual();
    // A new person has no credentialing, service or period yet.
    if (p.pessoa == 0 || !p.inicio.isValid())
        return true;
    if (!p.inclusao && CredenciadoAntesDoPeriodo(base(), p))
        msg().information(QStringLiteral("Professor com credenciamento anterior à data de início "
                                         "da \r\ncolaboração! Favor verificar!"));
    if (ServidorAtivoNoPeriodo(base(), p)) {
        msg().warning(
            QStringLiteral("Na data de início de colaboração a pessoa é servidor ativo!"));
        return false;
    }
    // Overlap is tested for a period being added. An edited one skips the test, so a change to
    // which dates can be edited should be weighed against this line.
    if (p.inclusao && PeriodoSobreposto(base(), p)) {
        msg().warning(
            QStringLiteral("Não pode existir mais de um registro de colaborador ao mesmo tempo!"));
        return false;
    }
    return true;
}

bool TFormColaborador::EUltimoRegistro()
{
    db::DataSet& q = QueryColaborador;
    return pessoas::EUltimoRegistro(base(), q.field(kCodPessoa).asInteger(),
                                    q.field(QStringLiteral("NrSeq")).asInteger(),
                                    q.field(QStringLiteral("DataInicio")).asDate());
}

// Sets locks, buttons and focus for the tab from two sources: the state announced for the window
// and the state of the periods themselves. The grid is disabled during an insertion or edit so
// that the current row cannot be changed underneath it.
void TFormColaborador::EstadoUltimaAba(EstadoForm estado)
{
    // The announced state concerns the active data set, so it counts for the periods when they are
    // the active one. Their own Insert or Edit state counts regardless, as when a new person's
    // record stays active.
    const bool ativo = DataSetAtivo() == &QueryColaborador;
    const db::DataSetState s = QueryColaborador.state();
    const bool inclusao =
        s == db::DataSetState::Insert || (ativo && estado == EstadoForm::Inclusao);
    const bool edicao =
        !inclusao && (s == db::DataSetState::Edit || (ativo && estado == EstadoForm::Edicao));
    uiPeriodos->DBGridColaborador->setEnabled(!inclusao && !edicao);
    // The start is typed when the period is added; only the person's latest
    // period changes its end.
    const bool ultimo = edicao && EUltimoRegistro();
    // The last argument true makes the field read-only. Editing an older period gives inclusao
    // false and ultimo false, so both dates are locked; editing the latest one locks the start and
    // frees the end; adding one frees both.
    TravaCampos(QueryColaborador, {QStringLiteral("DataInicio")}, !inclusao);
    TravaCampos(QueryColaborador, {QStringLiteral("DataFim")}, !(inclusao || ultimo));
    if (edicao && ativo)
        frame::FocaControle(this, ultimo ? static_cast<QWidget*>(uiPeriodos->EditFimColaboracao)
                                         : static_cast<QWidget*>(uiPeriodos->BotaoOrgao));
    // A scholarship's start, unit and programme are set when it is added.
    if (m_tipo == TipoColaboracao::Bolsista) {
        uiPeriodos->BotaoOrgao->setEnabled(inclusao);
        uiPeriodos->BotaoBolsa->setEnabled(inclusao);
    } else {
        uiPeriodos->BotaoOrgao->setEnabled(inclusao || edicao);
    }
    for (QWidget* w : {static_cast<QWidget*>(uiPeriodos->BotaoInstituicao),
                       static_cast<QWidget*>(uiPeriodos->BotaoOrgaoParecer)})
        w->setEnabled(inclusao || edicao);
    // Comes last so that the employer's controls agree with the row as it stands after the change
    // of state.
    VinculoMudou();
}

// In the general window the employer's controls are shown when the answer is 1. A closed or empty
// data set hides them, and the other kinds keep what montaColaborador set.
void TFormColaborador::VinculoMudou()
{
    if (m_tipo != TipoColaboracao::Geral)
        return;
    const bool sim =
        QueryColaborador.isActive() && !QueryColaborador.isEmpty() &&
        QueryColaborador.field(QStringLiteral("VinculoEmpregoExterno")).asInteger() == 1;
    for (QWidget* w : {static_cast<QWidget*>(uiPeriodos->LabelInstituicao),
                       static_cast<QWidget*>(uiPeriodos->EditInstituicao),
                       static_cast<QWidget*>(uiPeriodos->BotaoInstituicao)})
        w->setVisible(sim);
}

// Copies the scholarship of the current row into boxes that are not bound to fields. periodoAtual
// reads EditBolsa to decide whether a saved period has a scholarship, so these texts must keep in
// step with the row.
void TFormColaborador::MostraBolsa()
{
    if (m_tipo != TipoColaboracao::Bolsista)
        return;
    db::DataSet& q = QueryColaborador;
    // A row being inserted has no saved scholarship, so the boxes are emptied. The picker writes
    // into them afterwards, and calling this again during the insertion would wipe its texts.
    const bool linha = q.isActive() && !q.isEmpty() && q.state() != db::DataSetState::Insert;
    const auto texto = [&](const char* campo) {
        return linha ? q.field(QString::fromLatin1(campo)).asString() : QString();
    };
    uiPeriodos->EditBolsa->setText(texto("NomeProgramaBolsa"));
    uiPeriodos->EditProgramaFomento->setText(texto("NomeProgramaFomento"));
    uiPeriodos->EditAgencia->setText(texto("Agencia"));
    uiPeriodos->EditNivel->setText(texto("DenominacaoFinalidadeBolsa"));
}

// The category saved with the row comes first, then that of the retirement picked for the person.
// With neither, the label is emptied so that it does not keep the previous person's text.
void TFormColaborador::MostraCategoria()
{
    if (m_tipo != TipoColaboracao::Servidor)
        return;
    db::DataSet& q = QueryColaborador;
    if (q.isActive() && !q.isEmpty() && !q.field(QStringLiteral("NomeCategoria")).isNull())
        uiPeriodos->LabelCategoriaServidor->setText(
            TextoCategoria(q.field(QStringLiteral("NomeCategoria")).asString(),
                           q.field(QStringLiteral("DataAposentadoria")).asDate()));
    else
        uiPeriodos->LabelCategoriaServidor->setText(m_aposentadoria ? m_aposentadoria->categoria
                                                                    : QString());
}

void TFormColaborador::BotaoOrgaoClick()
{
    if (!emEdicao(&QueryColaborador))
        return;
    // The limit is the period's end, or the database's current day when the end is empty. Because
    // the search compares with "greater than", a period ending on 30 June accepts a unit closed on
    // 1 July but not one closed on 30 June itself.
    const QDate fim = QueryColaborador.field(QStringLiteral("DataFim")).asDate();
    localiza::ParametrosPesquisa(
        *LocalizaOrgao,
        {{QStringLiteral("Limite"), fim.isValid() ? fim : db::Clock::nowOn(base()).date()}});
    // Both the code and the name are copied: the code is what the rules read, and the name lets
    // the grid show the choice without reading the period again.
    LocalizaOrgao->Escolhe([this](db::DataSet& escolha) {
        QueryColaborador.field(QStringLiteral("CodOrgao"))
            .setValue(escolha.field(QStringLiteral("CodOrgao")).value());
        QueryColaborador.field(QStringLiteral("NomeOrgao"))
            .setValue(escolha.field(QStringLiteral("NomeOrgao")).value());
    });
}

void TFormColaborador::BotaoInstituicaoClick()
{
    if (!emEdicao(&QueryColaborador))
        return;
    // The search returns units, so its CodOrgao becomes InstituicaoEmprego here. The name must be
    // written too, since periodoAtual looks at it to know whether an employer was given.
    LocalizaInstituicao->Escolhe([this](db::DataSet& escolha) {
        QueryColaborador.field(QStringLiteral("InstituicaoEmprego"))
            .setValue(escolha.field(QStringLiteral("CodOrgao")).value());
        QueryColaborador.field(QStringLiteral("NomeOrgaoEmprego"))
            .setValue(escolha.field(QStringLiteral("NomeOrgao")).value());
    });
}

void TFormColaborador::BotaoOrgaoParecerClick()
{
    if (!emEdicao(&QueryColaborador))
        return;
    // The field names differ between the two sides: the search's CodOrgao and NomeOrgao go to the
    // opinion's own pair, leaving the unit of work as it was.
    LocalizaOrgaoParecer->Escolhe([this](db::DataSet& escolha) {
        QueryColaborador.field(QStringLiteral("CodOrgaoParecer"))
            .setValue(escolha.field(QStringLiteral("CodOrgao")).value());
        QueryColaborador.field(QStringLiteral("NomeOrgaoParecer"))
            .setValue(escolha.field(QStringLiteral("NomeOrgao")).value());
    });
}

void TFormColaborador::ComboEditBolsaButtonClick()
{
    // Requires an insertion and not just any edit, because the programme of a saved scholarship is
    // not changed from this button.
    if (QueryColaborador.state() != db::DataSetState::Insert)
        return;
    LocalizaBolsa->Escolhe([this](db::DataSet& escolha) {
        // The member is what counts: periodoAtual tests it during an insertion and the saving
        // hands it to InsereBolsa. The texts that follow are for display.
        m_programaBolsa = escolha.field(QStringLiteral("CodProgramaBolsa")).asInteger();
        uiPeriodos->EditBolsa->setText(
            escolha.field(QStringLiteral("NomeProgramaBolsa")).asString());
        uiPeriodos->EditProgramaFomento->setText(
            escolha.field(QStringLiteral("NomeProgramaFomento")).asString());
        uiPeriodos->EditAgencia->setText(escolha.field(QStringLiteral("NomeOrgao")).asString());
        uiPeriodos->EditNivel->setText(
            escolha.field(QStringLiteral("DenominacaoFinalidadeBolsa")).asString());
    });
}

// Finds a retired servant, loads that person and remembers the retirement chosen. Each retired
// bond gives its own row, so someone with two of them appears twice and the row picked decides
// which registration and bond new periods receive.
void TFormColaborador::LocalizaAposentado()
{
    // Choosing a servant replaces the person in the window, so the search is not offered while
    // something is being edited.
    if (emEdicao(DataSetAtivo()))
        return;
    SetDataSetAtivo(&QueryPessoa);
    auto pesquisa = localiza::CriaPesquisa(
        base(), this, "LocalizaAposentado", "Selecione o Servidor Aposentado",
        {QStringLiteral("SELECT P.CodPessoa, P.NomePessoa, P.NomeConsulta, DF.MatriculaServidor, "
                        "DF.NrVinculo, DF.DataAposentadoria, CF.NomeCategoria"),
         QStringLiteral("FROM ADMINI.v_PESSOA P JOIN ADMINI.SERVIDOR S ON S.CodPessoa = "
                        "P.CodPessoa JOIN ADMINI.DADOFUNCIONAL DF ON DF.MatriculaServidor = "
                        "S.MatriculaServidor JOIN ADMINI.CATEGORIAFUNCIONAL CF ON "
                        "CF.CodCategoria = DF.CodCategoria"),
         QStringLiteral("WHERE DF.DataAposentadoria IS NOT NULL"),
         QStringLiteral("ORDER BY P.NomePessoa")},
        {Campo("CodPessoa", "Código").tipo("INTEGER").largura(70).sql("P.CodPessoa").visivel(),
         Campo("NomePessoa", "Nome").tipo("VARCHAR(72)").largura(250).sql("P.NomePessoa").visivel(),
         localiza::CampoNomeConsulta("Nome", "P.NomeConsulta").atual(),
         Campo("MatriculaServidor", "Matrícula")
             .tipo("INTEGER")
             .largura(80)
             .sql("DF.MatriculaServidor")
             .visivel()
             .consulta(),
         Campo("NrVinculo", "Vínculo").tipo("INTEGER").largura(50).sql("DF.NrVinculo").visivel(),
         Campo("DataAposentadoria", "Aposentadoria")
             .tipo("DATE")
             .largura(90)
             .sql("DF.DataAposentadoria")
             .visivel(),
         Campo("NomeCategoria", "Categoria")
             .tipo("VARCHAR(72)")
             .largura(150)
             .sql("CF.NomeCategoria")
             .visivel()});
    pesquisa->Escolhe([this](db::DataSet& escolha) {
        AbrePessoa(escolha.field(kCodPessoa).asInteger());
        // The retirement chosen, of the person just loaded.
        const QDate aposentou = escolha.field(QStringLiteral("DataAposentadoria")).asDate();
        m_aposentadoria =
            Aposentadoria{escolha.field(QStringLiteral("MatriculaServidor")).value(),
                          escolha.field(QStringLiteral("NrVinculo")).value(), aposentou,
                          QStringLiteral("Categoria: ") +
                              escolha.field(QStringLiteral("NomeCategoria")).asString() +
                              QStringLiteral(" - Data Aposentadoria: ") +
                              aposentou.toString(QStringLiteral("MM/dd/yyyy"))};
        // The retirement was stored after the person was opened, so whatever the loading put in
        // the label is brought up to date here.
        MostraCategoria();
    });
}

} // namespace pessoas
