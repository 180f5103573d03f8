/*
 * Edits the scope of a credentialing and the object it applies to: a teaching activity, a course,
 * a level group or a student's admission. Signals from DSEscopo make MostraPainel turn to the page
 * that ObjetoDoEscopo gives for the row's scope; the search buttons copy the chosen codes and
 * names into the row, and AtualizaCamposEscopo clears the codes of the other scopes. The host owns
 * the dataset, hands it over with SetDataSet and puts it in edit mode, without which the buttons
 * do nothing. ConsisteEscopo tells the host whether the object was filled in.
 */
#include "credenciamento/frameescopocredenciamento.h"

#include "components/localiza/pesquisa.h"
#include "credenciamento/campos.h"
#include "platform/ui/binding.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_frameescopocredenciamento.h"

#include <QDate>
#include <QLineEdit>

namespace credenciamento {

using localiza::Campo;

namespace {

// Field names the host's dataset has to supply: the codes identify the object and the names are
// what the person reads. kTextoEscopo is the composed description, while kEscopo, used below, is
// the numeric scope.
const QString kCodAtividade = QStringLiteral("CodAtividadeEnsino");
const QString kNomeAtividade = QStringLiteral("NomeAtividadeEnsino");
const QString kCodCurso = QStringLiteral("CodCurso");
const QString kNomeCurso = QStringLiteral("NomeCurso");
const QString kCodGrupo = QStringLiteral("CodGrupoNivelCredenciado");
const QString kNomeGrupo = QStringLiteral("DenominacaoGrupoNivelCredencia");
const QString kCodAluno = QStringLiteral("CodPessoaAlunoPG");
const QString kNomeAluno = QStringLiteral("NomeAluno");
const QString kTextoEscopo = QStringLiteral("Escopo");

// The scope lists the windows offer; fixed texts, never a user's value.
const QString kEscoposPadrao = QStringLiteral("1,4,5,7");
// Unlike the default list it leaves out 5, so 7 is the one scope with a student offered here.
const QString kEscoposNovaSolicitacao = QStringLiteral("1,4,7");
// The same scope that FixaEscopoNaoDocente writes into the row; the two have to change together.
const QString kEscoposNaoDocente = QStringLiteral("7");

// Searches first by this field, whichever is listed first.
void BuscaPor(localiza::DefinicaoLocaliza& definicao, const QString& campo)
{
    // Each field is set to true or false, so exactly the named one stays current. The comparison
    // is case sensitive, and a name that is not listed leaves no field current.
    for (int i = 0; i < definicao.CamposDeConsulta.Quantidade(); ++i)
        definicao.CamposDeConsulta[i].CampoConsultaAtual =
            definicao.CamposDeConsulta[i].NomeCampo == campo;
}

} // namespace

TFrameEscopoCredenciamento::TFrameEscopoCredenciamento(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFrameEscopoCredenciamento>())
{
    DSEscopo.setParent(this);
    DSEscopo.setObjectName(QStringLiteral("DSEscopo"));
    DSListaEscopos.setParent(this);
    DSListaEscopos.setObjectName(QStringLiteral("DSListaEscopos"));
    // The host decides when its row is edited.
    DSEscopo.setAutoEdit(false);
    DSListaEscopos.setDataSet(&QueryEscopos);
    ui->setupUi(this);
    // Only remembered for now: there is no connection yet, and SetDataSet loads the list with
    // these codes unless the host asked for others before.
    m_codigos = kEscoposPadrao;
    ui::bindControls(*this);

    // Another dataset is taken as it stands: only a row inserted later gets scope 1.
    connect(&DSEscopo, &ui::DataSource::dataSetChanged, this, [this] {
        // Without this, a dataset handed over while already inserting would look like a new
        // insertion at its next state signal, and its scope would be overwritten with 1.
        m_estado = DSEscopo.dataSet() ? DSEscopo.dataSet()->state() : db::DataSetState::Inactive;
        MostraPainel();
    });
    connect(&DSEscopo, &ui::DataSource::recordChanged, this, [this] { MostraPainel(); });
    connect(&DSEscopo, &ui::DataSource::stateChanged, this, [this] { EstadoMudou(); });
    // Only a change of the scope itself turns the page; the codes and names written by the
    // searches do not. Case is ignored because the name comes from the dataset's own definition.
    connect(&DSEscopo, &ui::DataSource::fieldChanged, this, [this](int campo) {
        if (DSEscopo.dataSet()->fieldDef(campo).name.compare(kEscopo, Qt::CaseInsensitive) == 0)
            MostraPainel();
    });
    // After the combo has written the choice.
    connect(ui->ComboEscopo, &QComboBox::activated, this,
            ui::reporting([this] { AtualizaCamposEscopo(); }));
    ui::onClick(ui->BotaoAtividade, this, &TFrameEscopoCredenciamento::BotaoAtividadeClick);
    ui::onClick(ui->BotaoCurso, this, &TFrameEscopoCredenciamento::BotaoCursoClick);
    ui::onClick(ui->BotaoNivel, this, &TFrameEscopoCredenciamento::BotaoNivelClick);
    ui::onClick(ui->BotaoAluno, this, &TFrameEscopoCredenciamento::BotaoAlunoClick);
    // The page shown until a row with a known scope arrives, since MostraPainel leaves the page
    // alone for any other value.
    ui->PaginasEscopo->setCurrentWidget(ui->PanelVazio);
}

TFrameEscopoCredenciamento::~TFrameEscopoCredenciamento()
{
    ui::detachChildren(*this);
    // The watchers go with the source; the host's dataset stays.
    DSEscopo.setDataSet(nullptr);
}

void TFrameEscopoCredenciamento::SetDataSet(db::DataSet* dataSet)
{
    // The list is loaded before the row is attached, so the entries are there when the row's scope
    // is shown. A null dataset leaves the list closed, as CarregaEscopos stops at the invalid
    // connection.
    QueryEscopos.setDatabase(dataSet ? dataSet->database() : QSqlDatabase());
    CarregaEscopos(m_codigos);
    DSEscopo.setDataSet(dataSet);
}

void TFrameEscopoCredenciamento::CarregaEscopos(const QString& codigos)
{
    // Kept even when there is no connection, so a restriction asked for before SetDataSet takes
    // effect when it loads the list.
    m_codigos = codigos;
    QueryEscopos.close();
    if (!QueryEscopos.database().isValid())
        return;
    QString sql = QStringLiteral("SELECT CodEscopoCredenc, DenominacaEscopoCredenc FROM "
                                 "ESCOPOCREDENCIAMENTO");
    // "7" gives WHERE CodEscopoCredenc IN (7); an empty text means no filter and lists every
    // scope.
    if (!codigos.isEmpty())
        sql += QStringLiteral(" WHERE CodEscopoCredenc IN (%1)").arg(codigos);
    QueryEscopos.setSql(sql + QStringLiteral(" ORDER BY CodEscopoCredenc"));
    QueryEscopos.open();
}

void TFrameEscopoCredenciamento::RestringeEscopos(bool restringe)
{
    // Only the choices offered change; the scope already in the row stays as it is.
    CarregaEscopos(restringe ? kEscoposNaoDocente : kEscoposPadrao);
}

void TFrameEscopoCredenciamento::RestringeEscoposNovaSolicitacao(bool restringe)
{
    CarregaEscopos(restringe ? kEscoposNaoDocente : kEscoposNovaSolicitacao);
}

void TFrameEscopoCredenciamento::LiberaTodosEscopos()
{
    CarregaEscopos(QString());
}

bool TFrameEscopoCredenciamento::Editando() const
{
    return DSEscopo.isEditing();
}

int TFrameEscopoCredenciamento::Escopo() const
{
    db::DataSet* ds = DSEscopo.dataSet();
    // An empty dataset is still read while it is being written, because its first row is then the
    // one under insertion. No dataset, a closed one, no row and a null scope all give 0, which
    // ObjetoDoEscopo treats as no object.
    if (!ds || !ds->isActive() || (ds->isEmpty() && !Editando()))
        return 0;
    const db::Field f = ds->field(kEscopo);
    return f.isNull() ? 0 : static_cast<int>(f.asInteger());
}

QString TFrameEscopoCredenciamento::Texto(const QString& campo) const
{
    // The caller must know that there is a dataset; AtualizaCamposEscopo has checked Editando
    // before it gets here.
    return DSEscopo.dataSet()->field(campo).asString();
}

void TFrameEscopoCredenciamento::EstadoMudou()
{
    db::DataSet* ds = DSEscopo.dataSet();
    const db::DataSetState estado = ds ? ds->state() : db::DataSetState::Inactive;
    // Only the passage into Insert counts. A second signal while still inserting finds m_estado
    // already at Insert and leaves the person's choice alone.
    const bool inseriu = estado == db::DataSetState::Insert && m_estado != db::DataSetState::Insert;
    // Stored before the scope is set, so a state signal raised by that change would not be taken
    // for another insertion.
    m_estado = estado;
    // A new request starts with the teaching scope.
    if (inseriu)
        ds->field(kEscopo).setValue(1);
    MostraPainel();
}

// The one table from scope to page, edit, required codes and name for the message, shared by
// MostraPainel and ConsisteEscopo. A null edit means the scope needs no object (scope 1); nullopt
// means the number is not a known scope, 0 included. A new scope needs a case here and its own
// branch in AtualizaCamposEscopo.
std::optional<TFrameEscopoCredenciamento::Objeto>
TFrameEscopoCredenciamento::ObjetoDoEscopo(int escopo) const
{
    switch (escopo) {
    case 1:
        return Objeto{ui->PanelVazio, nullptr, {}, nullptr};
    case 2:
        return Objeto{ui->PanelAtividade, ui->EditAtividade, {kCodAtividade}, "Atividade"};
    case 3:
    case 6:
        return Objeto{ui->PanelCurso, ui->EditCurso, {kCodCurso}, "Curso"};
    case 4:
        return Objeto{ui->PanelNivel, ui->EditNivel, {kCodGrupo}, "Nível"};
    case 5:
    case 7:
        // A person may have entered more than one course, so the person code alone does not tell
        // which admission is meant; the sequence number completes it.
        return Objeto{ui->PanelAluno, ui->EditAluno, {kCodAluno, kNrSeqAluno}, "Aluno"};
    default:
        return std::nullopt;
    }
}

void TFrameEscopoCredenciamento::MostraPainel()
{
    // For an unknown scope the page last shown stays.
    if (const std::optional<Objeto> objeto = ObjetoDoEscopo(Escopo()))
        ui->PaginasEscopo->setCurrentWidget(objeto->painel);
}

bool TFrameEscopoCredenciamento::ConsisteEscopo(QWidget*& controle, QString& mensagem)
{
    // A scope with no object to fill in passes, and so does a row without a known scope: a missing
    // scope is not reported here. The two output arguments are touched only on failure.
    const std::optional<Objeto> objeto = ObjetoDoEscopo(Escopo());
    if (!objeto || !objeto->edit)
        return true;
    // A name left from before a change of scope has lost its code: it is
    // chosen again.
    bool preenchido = !objeto->edit->text().trimmed().isEmpty();
    // Every code has to be present. With scope 7, a person code whose admission number is null
    // still fails, even if the edit shows a name. The dataset exists at this point, since without
    // one Escopo gives 0 and the method has already returned.
    for (const QString& codigo : objeto->codigos)
        preenchido = preenchido && !DSEscopo.dataSet()->field(codigo).isNull();
    if (preenchido)
        return true;
    controle = objeto->edit;
    mensagem = falta(objeto->nome);
    return false;
}

// Leaves the row with the codes of its current scope only and composes its description. At most
// one of the four tests holds, so the plain scope name written by the first block is replaced by
// at most one later one. Going from 7 to 4, the student's codes are cleared and the text becomes
// the scope name, then the scope name, " - " and the group's name. The names of the other objects
// are not cleared, which is why ConsisteEscopo looks at the codes as well.
void TFrameEscopoCredenciamento::AtualizaCamposEscopo()
{
    if (!Editando())
        return;
    db::DataSet& ds = *DSEscopo.dataSet();
    const QString nome = ui->ComboEscopo->currentText();
    const QString separador = QStringLiteral(" - ");
    const int t = Escopo();
    const db::Field escopo = ds.field(kTextoEscopo);
    if (t == 5 || t == 7) {
        escopo.setValue(nome + separador + Texto(kNomeAluno));
    } else {
        ds.field(kCodAluno).clear();
        ds.field(kNrSeqAluno).clear();
        escopo.setValue(nome);
    }
    if (t == 3 || t == 6)
        escopo.setValue(nome + separador + Texto(kNomeCurso));
    else
        ds.field(kCodCurso).clear();
    if (t == 4)
        escopo.setValue(nome + separador + Texto(kNomeGrupo));
    else
        ds.field(kCodGrupo).clear();
    if (t == 2)
        escopo.setValue(nome + separador + Texto(kNomeAtividade));
    else
        ds.field(kCodAtividade).clear();
}

void TFrameEscopoCredenciamento::FixaEscopoNaoDocente(bool naoDocente)
{
    // Outside editing the row keeps its scope and only the combo is enabled or disabled.
    if (Editando())
        DSEscopo.dataSet()->field(kEscopo).setValue(naoDocente ? 7 : 0);
    ui->ComboEscopo->setEnabled(!naoDocente);
}

// The program's restriction as a WHERE clause on the column; empty for all.
QString TFrameEscopoCredenciamento::OrgaoFiltrado(const char* coluna) const
{
    // 0 means no restriction. The column is joined into the text because a column name cannot be a
    // parameter, and the unit's code is bound: "C.CodOrgao" gives WHERE C.CodOrgao = :CodOrgao.
    // Filtra supplies the value under that same parameter name.
    if (CodOrgaoFiltro == 0)
        return {};
    return QStringLiteral("WHERE %1 = :CodOrgao").arg(QLatin1String(coluna));
}

void TFrameEscopoCredenciamento::Filtra(localiza::TLocalizaBDDialog& pesquisa) const
{
    // To be called after the search is created and before Escolhe, so the value is in place when
    // the search runs.
    localiza::ParametrosPesquisa(pesquisa, {{QStringLiteral("CodOrgao"), CodOrgaoFiltro}});
}

void TFrameEscopoCredenciamento::BotaoAlunoClick()
{
    // The choice is written into the host's row, and this frame never starts the editing itself.
    if (!Editando())
        return;
    QStringList sql{
        QStringLiteral("SELECT P.CodPessoa, P.NomePessoa, P.NomeConsulta, CU.NomeCurso, "
                       "N.NomeNivelCursoPG, A.DataIngresso, A.NrSeqAlunoCursoPG"),
        QStringLiteral("FROM ALUNOCURSOPG A JOIN ADMINI.v_PESSOA P ON P.CodPessoa = A.CodPessoa "
                       "JOIN CURSOQORVA CU ON CU.CodCurso = A.CodCurso JOIN CURSOPG CPG ON "
                       "CPG.CodCurso = A.CodCurso JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = "
                       "CPG.CodNivelCursoPG")};
    // The pieces are joined in order, so the restriction has to be added after FROM and before
    // ORDER BY.
    if (CodOrgaoFiltro != 0)
        sql << OrgaoFiltrado("CPG.CodOrgao");
    sql << QStringLiteral("ORDER BY P.NomeConsulta");
    localiza::DefinicaoLocaliza definicao = localiza::DefinicaoPesquisa(
        "Selecione Ingresso de Aluno", sql,
        {Campo("CodPessoa", "Cartão Qorva")
             .tipo("INTEGER")
             .largura(80)
             .sql("P.CodPessoa")
             .visivel()
             .consulta(),
         Campo("NomePessoa", "Nome").tipo("VARCHAR(72)").largura(250).sql("P.NomePessoa").visivel(),
         localiza::CampoNomeConsulta("Nome", "P.NomeConsulta"),
         Campo("NomeCurso", "Nome do Curso")
             .tipo("VARCHAR(72)")
             .largura(200)
             .sql("CU.NomeCurso")
             .visivel(),
         Campo("NomeNivelCursoPG", "Nível")
             .tipo("VARCHAR(72)")
             .largura(120)
             .sql("N.NomeNivelCursoPG")
             .visivel(),
         Campo("DataIngresso", "Data de Ingresso")
             .tipo("DATE")
             .largura(90)
             .sql("A.DataIngresso")
             .visivel(),
         Campo("NrSeqAlunoCursoPG").tipo("INTEGER").largura(10).sql("A.NrSeqAlunoCursoPG")},
        CodOrgaoFiltro != 0);
    // CodPessoa is the first search field listed, but people are looked up by name unless the
    // person picks the other field.
    BuscaPor(definicao, QStringLiteral("NomeConsulta"));
    definicao.TiposDePesquisaPadrao.CamposAlfaNumericos = localiza::tpcTermoInicial;
    auto d =
        localiza::CriaPesquisa(DSEscopo.dataSet()->database(), this, "LocalizaAluno", definicao);
    Filtra(*d);
    // Both codes come from the same result row, so they name one admission. The text is made of
    // the name, the level and the date of admission, which tells apart the entries of someone
    // admitted twice; without a date it ends after the last separator.
    d->Escolhe([this](db::DataSet& q) {
        db::DataSet& ds = *DSEscopo.dataSet();
        ds.field(kCodAluno).setValue(q.field(QStringLiteral("CodPessoa")).value());
        ds.field(kNrSeqAluno).setValue(q.field(QStringLiteral("NrSeqAlunoCursoPG")).value());
        const QDate ingresso = q.field(QStringLiteral("DataIngresso")).asDate();
        ds.field(kNomeAluno)
            .setValue(
                q.field(QStringLiteral("NomePessoa")).asString() + QStringLiteral(" - ") +
                q.field(QStringLiteral("NomeNivelCursoPG")).asString() + QStringLiteral(" - ") +
                (ingresso.isValid() ? ingresso.toString(QStringLiteral("dd/MM/yyyy")) : QString()));
    });
}

void TFrameEscopoCredenciamento::BotaoCursoClick()
{
    if (!Editando())
        return;
    QStringList sql{QStringLiteral("SELECT C.CodCurso, CU.NomeCurso, N.NomeNivelCursoPG"),
                    QStringLiteral("FROM CURSOPG C JOIN CURSOQORVA CU ON CU.CodCurso = C.CodCurso "
                                   "JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = "
                                   "C.CodNivelCursoPG")};
    if (CodOrgaoFiltro != 0)
        sql << OrgaoFiltrado("C.CodOrgao");
    sql << QStringLiteral("ORDER BY CU.NomeCurso");
    // A program's few courses are listed at once; all of them only when asked.
    auto d = localiza::CriaPesquisa(
        DSEscopo.dataSet()->database(), this, "LocalizaCurso", "Selecione Curso", sql,
        {Campo("NomeCurso", "Curso")
             .tipo("VARCHAR(72)")
             .largura(250)
             .sql("CU.NomeCurso")
             .visivel()
             .consulta(),
         Campo("NomeNivelCursoPG", "Nível")
             .tipo("VARCHAR(72)")
             .largura(150)
             .sql("N.NomeNivelCursoPG")
             .visivel(),
         Campo("CodCurso").tipo("INTEGER").largura(10).sql("C.CodCurso")},
        CodOrgaoFiltro != 0);
    Filtra(*d);
    d->Escolhe([this](db::DataSet& q) {
        db::DataSet& ds = *DSEscopo.dataSet();
        ds.field(kCodCurso).setValue(q.field(QStringLiteral("CodCurso")).value());
        // The level goes into the text because courses of different levels may share a name:
        // "Física" and "Mestrado" give "Física(Mestrado)".
        ds.field(kNomeCurso)
            .setValue(q.field(QStringLiteral("NomeCurso")).asString() + QLatin1Char('(') +
                      q.field(QStringLiteral("NomeNivelCursoPG")).asString() + QLatin1Char(')'));
    });
}

void TFrameEscopoCredenciamento::BotaoNivelClick()
{
    if (!Editando())
        return;
    // Level groups do not belong to a unit, so this search has no restriction and needs no call to
    // Filtra.
    auto d = localiza::CriaPesquisa(
        DSEscopo.dataSet()->database(), this, "LocalizaNivel", "Selecione Nível de Credenciamento",
        {QStringLiteral("SELECT CodGrupoNivelCredenciado, DenominacaoGrupoNivelCredencia"),
         QStringLiteral("FROM GRUPONIVELCREDENCIADO"),
         QStringLiteral("ORDER BY DenominacaoGrupoNivelCredencia")},
        {Campo("DenominacaoGrupoNivelCredencia", "Grupo de Níveis")
             .tipo("VARCHAR(72)")
             .largura(300)
             .visivel()
             .consulta(),
         Campo("CodGrupoNivelCredenciado").tipo("INTEGER").largura(10)});
    const bool escolheu = d->Escolhe([this](db::DataSet& q) {
        db::DataSet& ds = *DSEscopo.dataSet();
        ds.field(kCodGrupo).setValue(q.field(kCodGrupo).value());
        ds.field(kNomeGrupo).setValue(q.field(kNomeGrupo).value());
    });
    // The description includes the group's name, so it is composed after the choice has put that
    // name in the row; when nothing is chosen it stays as it was.
    if (escolheu)
        AtualizaCamposEscopo();
}

void TFrameEscopoCredenciamento::BotaoAtividadeClick()
{
    if (!Editando())
        return;
    // Disciplines and seminars (a seminar's old code where it has no
    // acronym); each half restricted to the program.
    const QString orgao =
        CodOrgaoFiltro != 0 ? QLatin1Char(' ') + OrgaoFiltrado("AE.CodOrgao") : QString();
    // The placeholder takes the join that leads to SEMINARIO. Disciplines put an inner join to
    // DISCIPLINA and a LEFT JOIN there, so those without a seminar row stay; seminars put a plain
    // JOIN, which keeps only activities that have one.
    const QString metade = QStringLiteral(
        "SELECT AE.CodAtividadeEnsino, COALESCE(AE.SiglaAtividadeEnsino, S.CodSemantico) AS "
        "Sigla, AE.NomeAtividadeEnsino FROM ATIVIDADEENSINO AE %1 SEMINARIO S ON "
        "S.CodAtividadeEnsino = AE.CodAtividadeEnsino");
    const QString disciplinas =
        metade.arg(QStringLiteral("JOIN DISCIPLINA D ON D.CodAtividadeEnsino = "
                                  "AE.CodAtividadeEnsino LEFT JOIN")) +
        orgao;
    // An activity that is both a discipline and a seminar gives the same three columns in each
    // half, and UNION lists it once. The restriction is added to each half, so :CodOrgao appears
    // twice with one value.
    const QString seminarios = metade.arg(QStringLiteral("JOIN")) + orgao;
    localiza::DefinicaoLocaliza definicao = localiza::DefinicaoPesquisa(
        "Selecione Atividade de Ensino",
        {QStringLiteral("SELECT X.CodAtividadeEnsino, X.Sigla, X.NomeAtividadeEnsino"),
         QStringLiteral("FROM (") + disciplinas + QStringLiteral(" UNION ") + seminarios +
             QStringLiteral(") X"),
         QStringLiteral("ORDER BY X.NomeAtividadeEnsino")},
        {Campo("Sigla", "Sigla").tipo("VARCHAR(8)").largura(70).sql("X.Sigla").visivel().consulta(),
         Campo("NomeAtividadeEnsino", "Nome da Atividade de Ensino")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("X.NomeAtividadeEnsino")
             .visivel()
             .consulta(),
         Campo("CodAtividadeEnsino").tipo("INTEGER").largura(10).sql("X.CodAtividadeEnsino")},
        CodOrgaoFiltro != 0);
    // Sigla is listed first and can also be searched, but the search starts by the activity's
    // name.
    BuscaPor(definicao, kNomeAtividade);
    auto d = localiza::CriaPesquisa(DSEscopo.dataSet()->database(), this, "LocalizaAtividade",
                                    definicao);
    Filtra(*d);
    d->Escolhe([this](db::DataSet& q) {
        db::DataSet& ds = *DSEscopo.dataSet();
        ds.field(kCodAtividade).setValue(q.field(kCodAtividade).value());
        ds.field(kNomeAtividade).setValue(q.field(kNomeAtividade).value());
    });
}

} // namespace credenciamento
