/*
 * Edits one committee row of type F of a student's activity, together with its examiners and its
 * links to legal instruments. Three cached datasets share the activity key and m_nrSeqBanca, and
 * changes collect in them until Confirma writes them in one save. Instruments are the exception,
 * as they can be registered while the dialog is open: m_escritos holds those registered here,
 * m_removidos those that saved links have let go. The datasets must be open before the controls
 * are bound. Both accept and reject end in done, which asks about unsaved changes unless Confirma
 * or Cancela has settled that.
 */
#include "alunos/formbanca.h"

#include "alunos/campos.h"
#include "alunos/comum.h"
#include "alunos/instrumentobanca.h"
#include "alunos/pesquisaexaminador.h"
#include "components/diplomalegal/compdiplomalegal.h"
#include "components/diplomalegal/dadosdiplomalegal.h"
#include "frame/releitura.h"
#include "frame/verificaerro.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/validationerror.h"
#include "ui_formbanca.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QToolButton>

namespace alunos {

namespace {

const QString kFalhaSalvar = QStringLiteral("Não foi possivel confirmar modificação em banca!");
// Picks out the activity by named parameters and without a table alias, so it fits queries on
// BANCACURSOPG alone; the two queries with joins spell out the same filter with their own aliases.
const QString kOndeAtividade =
    QStringLiteral("CodPessoa = :CodPessoa AND NrSeqAlunoCursoPG = :NrSeqAlunoCursoPG AND "
                   "NrSeqAcompanhaAtividade = :NrSeqAcompanhaAtividade");

// Grades that clash with a refusal. D, FF, NI and an empty grade give false, which does not by
// itself make them failing: callers ask reprovado for that.
bool aprovadoOuNota(const QString& conceito)
{
    return conceito == QLatin1String("A") || conceito == QLatin1String("B") ||
           conceito == QLatin1String("C");
}

// Nothing to delete: says so.
bool semLinhas(db::DataSet& q)
{
    if (!q.isEmpty())
        return false;
    ui::msg().warning(QStringLiteral("Não há dados para exclusão!"));
    return true;
}

// A dataset of one of the committee tables, cached, keyed "largest plus
// one" within the activity when it has a number of its own.
void preparaTabela(db::QueryDataSet& q, const QString& sql, const QString& tabela,
                   const QStringList& chave, const QStringList& outras, const QString& numero)
{
    q.setSql(sql);
    // With cached updates a post changes only the dataset; the table is written later through the
    // UpdateSql built from chave and outras. Columns that come from a join, such as
    // NomeExaminador, are in neither list because they belong to another table.
    q.setCachedUpdates(true);
    q.setUpdateObject(
        db::UpdateSql::forTable(db::Dialect::of(q.database()), tabela, chave, outras));
    q.setKeyFields(chave.join(QLatin1Char(';')));
    // The scope is the activity and not the committee, so numbers run on across the committees of
    // one activity: if one has examiners 1 and 2, the first examiner of the next gets 3.
    // BANCACURSOPG passes an empty numero, as preparaDatasets works out that number itself.
    if (!numero.isEmpty())
        q.addKeyGenerator({.field = numero, .table = tabela, .scopeFields = kChaveAtividade});
}

} // namespace

// The three keys fix the activity for the dialog's lifetime; the committee's own number is found
// in preparaDatasets. That call comes early so that the data sources made further down receive
// open datasets with a current committee row.
TFormBanca::TFormBanca(const frame::Contexto& contexto, QWidget* owner, qlonglong codPessoa,
                       qlonglong nrSeqAlunoCursoPG, qlonglong nrSeqAcompanhaAtividade)
    : QDialog(owner), ui(std::make_unique<Ui::TFormBanca>()), QueryBanca(contexto.db),
      QueryExaminador(contexto.db), QueryDiploma(contexto.db), m_contexto(contexto),
      m_codPessoa(codPessoa), m_nrSeqAlunoCurso(nrSeqAlunoCursoPG),
      m_nrSeqAtividade(nrSeqAcompanhaAtividade)
{
    setObjectName(QStringLiteral("FormBanca"));
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Banca"));
    preparaDatasets();
    montaDipLegal();

    // The empty value of the third choice lets the approval be left undecided; Confirma turns it
    // into null before writing.
    ui->RadioAprovado->setItems({{QStringLiteral("Sim"), QStringLiteral("S")},
                                 {QStringLiteral("Não"), QStringLiteral("N")},
                                 {QStringLiteral("Nenhum"), QString()}},
                                3);
    for (ui::DBRadioGroup* r : {ui->RadioRecomendacao, ui->RadioVotoLouvor})
        r->setItems({{QStringLiteral("Sim"), QStringLiteral("S")},
                     {QStringLiteral("Não"), QStringLiteral("N")}},
                    2);
    ui->ComboConceito->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                 QStringLiteral("D"), QStringLiteral("FF"), QStringLiteral("NI")});
    ui->ComboConceitoExaminador->addItems({QStringLiteral("A"), QStringLiteral("B"),
                                           QStringLiteral("C"), QStringLiteral("D"),
                                           QStringLiteral("FF")});
    // The sources are children of the dialog while the datasets are its members, so they hold
    // plain pointers to objects with a shorter life than their own; the destructor has to allow
    // for that.
    auto* fonteBanca = new ui::DataSource(&QueryBanca, this);
    fonteBanca->setObjectName(QStringLiteral("DataSourceBanca"));
    auto* fonteExaminador = new ui::DataSource(&QueryExaminador, this);
    fonteExaminador->setObjectName(QStringLiteral("DataSourceExaminador"));
    auto* fonteDiploma = new ui::DataSource(&QueryDiploma, this);
    fonteDiploma->setObjectName(QStringLiteral("DataSourceDiploma"));
    ui->DBGridExaminador->setDataSource(fonteExaminador);
    ui->DBGridDiploma->setDataSource(fonteDiploma);
    // Has to run before the connects below: Qt calls slots in the order they were connected, so a
    // handler connected earlier would still read the field's former value.
    ui::bindControls(*this);

    // Connected after the controls' own handlers, so the field holds the choice.
    connect(ui->ComboConceito, &QComboBox::activated, this,
            ui::reporting([this] { EscolheConceito(); }));
    // Approval and praise share one handler because it reads the fields and not the clicked
    // button; a click on the praise group therefore checks the grade again too.
    for (ui::DBRadioGroup* r : {ui->RadioAprovado, ui->RadioVotoLouvor})
        connect(r->findChild<QButtonGroup*>(), &QButtonGroup::idClicked, this,
                ui::reporting([this] { AjustaConceitoAprovacao(); }));
    connect(ui->RadioRecomendacao->findChild<QButtonGroup*>(), &QButtonGroup::idClicked, this,
            [this] { alterou(); });
    // textEdited is sent for typing and not when the program sets the text, so filling the field
    // from the dataset does not count as a change.
    connect(ui->EditDataDefesa, &QLineEdit::textEdited, this, [this] { alterou(); });
    connect(ui->BotaoIncluiExaminador, &QPushButton::clicked, this,
            ui::reporting([this] { IncluiExaminador(); }));
    connect(ui->BotaoExcluiExaminador, &QPushButton::clicked, this,
            ui::reporting([this] { ExcluiExaminador(); }));
    connect(ui->BotaoExaminador, &QToolButton::clicked, this,
            ui::reporting([this] { EscolheExaminador(); }));
    connect(ui->BotaoIncluiDiploma, &QPushButton::clicked, this,
            ui::reporting([this] { IncluiDiploma(); }));
    connect(ui->BotaoExcluiDiploma, &QPushButton::clicked, this,
            ui::reporting([this] { ExcluiDiploma(); }));
    connect(ui->BotaoDiploma, &QToolButton::clicked, this,
            ui::reporting([this] { EscolheDiploma(); }));
    ui::onClick(ui->BotaoConfirma, this, &TFormBanca::Confirma);
    connect(ui->BotaoCancela, &QPushButton::clicked, this, ui::reporting([this] { Cancela(); }));
}

// Members are destroyed before the QWidget base deletes its children, so the controls and data
// sources would outlive the datasets they point to. The children are detached here, while the
// datasets still exist.
TFormBanca::~TFormBanca()
{
    ui::detachChildren(*this);
}

// Sets up the three datasets, finds the committee to show and leaves QueryBanca in insert or edit
// state, which the rest of the dialog relies on. The highest numbered committee of type F is
// taken; other types are passed over.
void TFormBanca::preparaDatasets()
{
    // The two child tables extend this key with a number of their own, so an examiner row is
    // identified by five values: person, course link, activity, committee and examiner.
    const QString chave = QStringLiteral("CodPessoa;NrSeqAlunoCursoPG;NrSeqAcompanhaAtividade;"
                                         "NrSeqBancaCursoPG");
    const QStringList chaveBanca = chave.split(QLatin1Char(';'));
    preparaTabela(QueryBanca,
                  QStringLiteral("SELECT CodPessoa, NrSeqAlunoCursoPG, NrSeqAcompanhaAtividade, "
                                 "NrSeqBancaCursoPG, TipoBanca, DataDefesa, Conceito, "
                                 "IndicadorAprovado, IndicadorRecomendacao, IndicadorVotoLouvor, "
                                 "LocalBanca, UsuarioUltimaAtualizacao, DataUltimaAtualizacao "
                                 "FROM BANCACURSOPG WHERE ") +
                      kOndeAtividade + QStringLiteral(" AND NrSeqBancaCursoPG = :NrSeqBanca"),
                  QStringLiteral("BANCACURSOPG"), chaveBanca,
                  {QStringLiteral("TipoBanca"), QStringLiteral("DataDefesa"),
                   QStringLiteral("Conceito"), QStringLiteral("IndicadorAprovado"),
                   QStringLiteral("IndicadorRecomendacao"), QStringLiteral("IndicadorVotoLouvor"),
                   QStringLiteral("LocalBanca"), QStringLiteral("UsuarioUltimaAtualizacao"),
                   QStringLiteral("DataUltimaAtualizacao")},
                  {});
    // The examiner's name: the university person's (a collaborator is one
    // too), else the external person's.
    preparaTabela(
        QueryExaminador,
        QStringLiteral(
            "SELECT CAST(CASE WHEN E.CodPessoaExaminadorQorva IS NOT NULL THEN P.NomePessoa "
            "ELSE X.NomePessoaExterna END AS VARCHAR(72)) AS NomeExaminador, "
            "E.CodPessoa, E.NrSeqAlunoCursoPG, E.NrSeqAcompanhaAtividade, "
            "E.NrSeqBancaCursoPG, E.NrSeqExaminadorBancaCursoPG, E.CodPessoaExaminadorQorva, "
            "E.NrSeqColaborador, E.CodExaminadorExterno, E.Conceito, E.IndicadorAprovado, "
            "E.UsuarioUltimaAtualizacao, E.DataUltimaAtualizacao "
            "FROM EXAMINADORBANCACURSOPG E "
            "LEFT JOIN ADMINI.PESSOA P ON (P.CodPessoa = E.CodPessoaExaminadorQorva) "
            "LEFT JOIN PESSOAEXTERNAENSINO X ON (X.CodPessoaExterna = E.CodExaminadorExterno) "
            "WHERE E.CodPessoa = :CodPessoa AND E.NrSeqAlunoCursoPG = :NrSeqAlunoCursoPG AND "
            "E.NrSeqAcompanhaAtividade = :NrSeqAcompanhaAtividade AND "
            "E.NrSeqBancaCursoPG = :NrSeqBanca ORDER BY E.NrSeqExaminadorBancaCursoPG"),
        QStringLiteral("EXAMINADORBANCACURSOPG"),
        chaveBanca + QStringList{QStringLiteral("NrSeqExaminadorBancaCursoPG")},
        {QStringLiteral("CodPessoaExaminadorQorva"), QStringLiteral("NrSeqColaborador"),
         QStringLiteral("CodExaminadorExterno"), QStringLiteral("Conceito"),
         QStringLiteral("IndicadorAprovado"), QStringLiteral("UsuarioUltimaAtualizacao"),
         QStringLiteral("DataUltimaAtualizacao")},
        QStringLiteral("NrSeqExaminadorBancaCursoPG"));
    // A link whose instrument is gone is not listed.
    preparaTabela(
        QueryDiploma,
        QStringLiteral("SELECT D.CodPessoa, D.NrSeqAlunoCursoPG, D.NrSeqAcompanhaAtividade, "
                       "D.NrSeqBancaCursoPG, D.NrSeqDiplomaLegalBancaCursoPG, D.DiplomaLegal, "
                       "L.IdentificacaoDocumento "
                       "FROM DIPLOMALEGALBANCACURSOPG D "
                       "JOIN ADMINI.DIPLOMALEGAL L ON (L.DiplomaLegal = D.DiplomaLegal) "
                       "WHERE D.CodPessoa = :CodPessoa AND D.NrSeqAlunoCursoPG = "
                       ":NrSeqAlunoCursoPG AND D.NrSeqAcompanhaAtividade = "
                       ":NrSeqAcompanhaAtividade AND D.NrSeqBancaCursoPG = :NrSeqBanca "
                       "ORDER BY D.NrSeqDiplomaLegalBancaCursoPG"),
        QStringLiteral("DIPLOMALEGALBANCACURSOPG"),
        chaveBanca + QStringList{QStringLiteral("NrSeqDiplomaLegalBancaCursoPG")},
        {QStringLiteral("DiplomaLegal")}, QStringLiteral("NrSeqDiplomaLegalBancaCursoPG"));

    const db::Params atividade{{QStringLiteral("CodPessoa"), m_codPessoa},
                               {QStringLiteral("NrSeqAlunoCursoPG"), m_nrSeqAlunoCurso},
                               {QStringLiteral("NrSeqAcompanhaAtividade"), m_nrSeqAtividade}};
    const qlonglong final = db::maxValue(
        m_contexto.db, QStringLiteral("BANCACURSOPG"), QStringLiteral("NrSeqBancaCursoPG"),
        kOndeAtividade + QStringLiteral(" AND TipoBanca = 'F'"), atividade);
    // A final of 0 means the activity has no committee of type F. The 1 is then only provisional,
    // to open the datasets with, and may belong to a committee of another type; that is why the
    // test further down looks at final as well as at isEmpty.
    m_nrSeqBanca = final > 0 ? final : 1;
    for (db::QueryDataSet* q : {&QueryBanca, &QueryExaminador, &QueryDiploma}) {
        for (auto it = atividade.cbegin(); it != atividade.cend(); ++it)
            q->setParam(it.key(), it.value());
        q->setParam(QStringLiteral("NrSeqBanca"), m_nrSeqBanca);
        q->open();
    }
    QueryExaminador.field(QStringLiteral("NomeExaminador"))
        .setDisplayLabel(QStringLiteral("Nome do Examinador"));
    QueryDiploma.field(QStringLiteral("IdentificacaoDocumento"))
        .setDisplayLabel(QStringLiteral("Diploma Legal"));
    QueryExaminador.field(QStringLiteral("NomeExaminador")).setDisplayWidth(50);
    QueryExaminador.field(QStringLiteral("Conceito")).setDisplayWidth(8);
    QueryDiploma.field(QStringLiteral("IdentificacaoDocumento")).setDisplayWidth(30);
    // Only the name, the grade and the document stay visible; keys and stamps are hidden. The
    // comparison ignores case because databases differ in the case of the column names they
    // return, and compare gives 0 on a match, hence the negation.
    for (db::QueryDataSet* q : {&QueryExaminador, &QueryDiploma})
        for (int i = 0; i < q->fieldCount(); ++i) {
            const QString nome = q->field(i).name();
            q->field(i).setVisible(
                !nome.compare(QLatin1String("NomeExaminador"), Qt::CaseInsensitive) ||
                !nome.compare(QLatin1String("Conceito"), Qt::CaseInsensitive) ||
                !nome.compare(QLatin1String("IdentificacaoDocumento"), Qt::CaseInsensitive));
        }

    // The window always opens with its committee row inserted or edited.
    if (QueryBanca.isEmpty() || final == 0) {
        // Committees of different types share one numbering, so the new number goes above the
        // highest of them, without the TipoBanca filter. With only a committee 2 of another type,
        // final is 0, the datasets were opened on 1, novo is 3 and the three are reopened on 3, so
        // that they show nothing of another committee. With no committee at all novo is 1 and the
        // open datasets already fit.
        const qlonglong novo =
            db::maxValue(m_contexto.db, QStringLiteral("BANCACURSOPG"),
                         QStringLiteral("NrSeqBancaCursoPG"), kOndeAtividade, atividade) +
            1;
        if (novo != m_nrSeqBanca) {
            m_nrSeqBanca = novo;
            for (db::QueryDataSet* q : {&QueryBanca, &QueryExaminador, &QueryDiploma}) {
                q->close();
                q->setParam(QStringLiteral("NrSeqBanca"), m_nrSeqBanca);
                q->open();
            }
        }
        novaBanca();
    } else {
        QueryBanca.edit();
    }
}

// Fills the whole key by hand because QueryBanca has no key generator. Type F matters as well:
// without it the next opening would not find this committee.
void TFormBanca::novaBanca()
{
    QueryBanca.append();
    QueryBanca.field(QStringLiteral("CodPessoa")).setValue(m_codPessoa);
    QueryBanca.field(QStringLiteral("NrSeqAlunoCursoPG")).setValue(m_nrSeqAlunoCurso);
    QueryBanca.field(QStringLiteral("NrSeqAcompanhaAtividade")).setValue(m_nrSeqAtividade);
    QueryBanca.field(QStringLiteral("NrSeqBancaCursoPG")).setValue(m_nrSeqBanca);
    QueryBanca.field(QStringLiteral("TipoBanca")).setValue(QStringLiteral("F"));
}

// Throws away what is pending in the three datasets and reads them again, after a save refused
// because a row had changed elsewhere. QueryBanca ends in insert or edit state, as after
// construction; if the committee itself is gone, a new row is started under the same m_nrSeqBanca.
void TFormBanca::releBanca()
{
    for (db::QueryDataSet* q : {&QueryBanca, &QueryExaminador, &QueryDiploma}) {
        if (q->state() != db::DataSetState::Browse)
            q->cancel();
        q->cancelUpdates();
    }
    // Instruments written for the links dropped go, as on Cancelar.
    descartaInstrumentos(m_escritos);
    m_removidos.clear();
    for (db::QueryDataSet* q : {&QueryBanca, &QueryExaminador, &QueryDiploma})
        frame::ReleNaLinha(*q);
    if (QueryBanca.isEmpty())
        novaBanca();
    else
        QueryBanca.edit();
    // Nothing typed survives the new reading, so closing right after it asks no question.
    m_alterado = false;
}

// One component is configured per dialog, and EscolheDiploma uses it again for each choice.
void TFormBanca::montaDipLegal()
{
    m_dipLegal = std::make_unique<diplomalegal::TCompDipLegal>(m_contexto.db);
    ConfiguraAtaComissao(*m_dipLegal, m_contexto);
}

// The approval already chosen wins over a new grade: with approval N, choosing B gives the message
// and clears the grade. An empty approval clashes with nothing, so the grade stays.
void TFormBanca::EscolheConceito()
{
    alterou();
    const QString conceito = QueryBanca.field(QStringLiteral("Conceito")).asString();
    const QString aprovado = QueryBanca.field(QStringLiteral("IndicadorAprovado")).asString();
    if ((aprovadoOuNota(conceito) && aprovado == QLatin1String("N")) ||
        (reprovado(conceito) && aprovado == QLatin1String("S"))) {
        ui::msg().plain(QStringLiteral("Conceito não corresponde à situação escolhida acima!"));
        QueryBanca.field(QStringLiteral("Conceito")).clear();
    }
}

// The reverse of EscolheConceito: the approval is the newer choice, so the grade gives way, and
// without a message. Anything but S counts as not approved, the empty choice included, so a grade
// B is cleared on "Não" and on "Nenhum" alike.
void TFormBanca::AjustaConceitoAprovacao()
{
    alterou();
    const db::Field conceito = QueryBanca.field(QStringLiteral("Conceito"));
    const bool sim =
        QueryBanca.field(QStringLiteral("IndicadorAprovado")).asString() == QLatin1String("S");
    if (sim ? reprovado(conceito.asString()) : aprovadoOuNota(conceito.asString()))
        conceito.clear();
}

// Starts a row in a child dataset under the current committee, so QueryBanca must have a current
// row to copy the activity key from. The row's own number is left to the generator added in
// preparaTabela. Focus moves to the button that picks the examiner or instrument, the next step
// needed to complete the row.
void TFormBanca::novaLinha(db::DataSet& q, QWidget* escolha)
{
    alterou();
    q.append();
    for (const QString& campo : kChaveAtividade)
        q.field(campo).setValue(QueryBanca.field(campo).value());
    q.field(QStringLiteral("NrSeqBancaCursoPG")).setValue(m_nrSeqBanca);
    escolha->setFocus();
}

void TFormBanca::IncluiExaminador()
{
    novaLinha(QueryExaminador, ui->BotaoExaminador);
}

// A row still being inserted is simply cancelled; another one is deleted in the cache and leaves
// the table only when Confirma saves.
void TFormBanca::ExcluiExaminador()
{
    if (semLinhas(QueryExaminador))
        return;
    if (QueryExaminador.state() == db::DataSetState::Insert)
        QueryExaminador.cancel();
    else
        QueryExaminador.deleteRecord();
}

void TFormBanca::EscolheExaminador()
{
    // Only a row still being inserted takes a choice. To replace an examiner already posted, the
    // user deletes the row and includes a new one.
    if (QueryExaminador.state() != db::DataSetState::Insert) {
        ui::msg().plain(QStringLiteral(
            "Clique no botão 'Incluir Examinador' antes de escolher um examinador!"));
        return;
    }
    PesquisaExaminador(m_contexto.db, this, [this](const ExaminadorEscolhido& e) {
        db::DataSet& q = QueryExaminador;
        // The name is not written to the table; it feeds the grid and the blank-name test in
        // Confirma. What gets stored is the code, in one of two columns according to e.externo,
        // and the SELECT later finds the name through that column.
        q.field(QStringLiteral("NomeExaminador")).setValue(e.nome);
        q.field(QStringLiteral("NrSeqBancaCursoPG")).setValue(m_nrSeqBanca);
        q.field(e.externo ? QStringLiteral("CodExaminadorExterno")
                          : QStringLiteral("CodPessoaExaminadorQorva"))
            .setValue(e.codigo);
        if (e.nrSeqColaborador.isValid())
            q.field(QStringLiteral("NrSeqColaborador")).setValue(e.nrSeqColaborador);
    });
}

void TFormBanca::IncluiDiploma()
{
    novaLinha(QueryDiploma, ui->BotaoDiploma);
}

void TFormBanca::ExcluiDiploma()
{
    if (semLinhas(QueryDiploma))
        return;
    if (QueryDiploma.state() == db::DataSetState::Insert) {
        // Read before the cancel, which takes the row and its value away.
        const QString chave = QueryDiploma.field(QStringLiteral("DiplomaLegal")).asString();
        QueryDiploma.cancel();
        descartaInstrumentos({chave});
        return;
    }
    // A saved link's instrument goes with the save; a cancel keeps it.
    const QString antiga = QueryDiploma.field(QStringLiteral("DiplomaLegal")).oldValue().toString();
    // A link posted but not yet saved has status Inserted and is passed over here. If its
    // instrument was registered in this dialog, m_escritos still holds it and Confirma offers it
    // for removal.
    if (!antiga.isEmpty() && QueryDiploma.updateStatus() != db::UpdateStatus::Inserted)
        m_removidos.insert(antiga);
    QueryDiploma.deleteRecord();
}

void TFormBanca::EscolheDiploma()
{
    db::DataSet& q = QueryDiploma;
    const QString anterior =
        q.isEmpty() ? QString() : q.field(QStringLiteral("DiplomaLegal")).asString();
    // Unlike an examiner, a link that already has an instrument can be given another. The request
    // is refused only when no row is being inserted and there is no instrument to replace.
    if (q.state() != db::DataSetState::Insert && anterior.isEmpty()) {
        ui::msg().plain(QStringLiteral(
            "Clique no botão 'Incluir Diploma Legal' antes de escolher um diploma!"));
        return;
    }
    // The instrument the link has as stored; none for a link not yet saved.
    const QString salvo =
        q.state() != db::DataSetState::Insert && q.updateStatus() != db::UpdateStatus::Inserted
            ? q.field(QStringLiteral("DiplomaLegal")).oldValue().toString()
            : QString();
    bool registrada = false;
    const QString nova = EscolheInstrumento(
        *m_dipLegal, anterior, OrgaoDoVinculo(m_contexto.db, m_codPessoa, m_nrSeqAlunoCurso),
        &registrada);
    // An empty key means nothing was chosen, and the link stays as it was.
    if (nova.isEmpty())
        return;
    if (nova != anterior) {
        // Only an instrument registered in this editing is this editing's to
        // remove; one picked in the search existed before and stays.
        if (registrada)
            m_escritos.insert(nova);
        // Example with a saved link to X: registering Y puts Y in m_escritos and X in m_removidos.
        // Registering Z next finds Y as anterior and discards it at once, since it was written
        // here, while X waits for the save because the stored link still names it.
        descartaInstrumentos({anterior});
        if (!salvo.isEmpty() && salvo != nova)
            m_removidos.insert(salvo);
    }
    alterou();
    // A row being inserted is already writable; only one at rest has to be opened for editing.
    if (q.state() == db::DataSetState::Browse)
        q.edit();
    q.field(QStringLiteral("NrSeqBancaCursoPG")).setValue(m_nrSeqBanca);
    q.field(QStringLiteral("DiplomaLegal")).setValue(nova);
    // This column comes from the join, so setting the key does not refresh it; without this lookup
    // the grid would go on showing the former document.
    q.field(QStringLiteral("IdentificacaoDocumento"))
        .setValue(db::selectValue(m_contexto.db,
                                  QStringLiteral("SELECT IdentificacaoDocumento FROM "
                                                 "ADMINI.DIPLOMALEGAL WHERE DiplomaLegal = :C"),
                                  {{QStringLiteral("C"), nova}}));
}

// Checks the committee row alone and stops at the first broken rule, with its message. Praise
// needs approval S, so an empty approval fails just as N does. The dates are compared only when
// both exist, and a defence on the homologation day itself passes.
bool TFormBanca::consistente()
{
    const QString aprovado = QueryBanca.field(QStringLiteral("IndicadorAprovado")).asString();
    if (QueryBanca.field(QStringLiteral("IndicadorVotoLouvor")).asString() == QLatin1String("S") &&
        aprovado != QLatin1String("S")) {
        ui::msg().warning(QStringLiteral("Situação não consiste com Voto de Louvor!\nVerifique!"));
        return false;
    }
    const db::Field defesa = QueryBanca.field(QStringLiteral("DataDefesa"));
    if (!defesa.isNull()) {
        const QDate homologacao = DataHomologacao(m_contexto.db, m_codPessoa, m_nrSeqAlunoCurso);
        if (homologacao.isValid() && defesa.asDate() > homologacao) {
            ui::msg().warning(
                QStringLiteral("Data de defesa deve ser inferior à data de homologação!"));
            return false;
        }
    }
    return true;
}

// Works in stages: post what is being edited, check, stamp, save, close. A failed check returns
// before anything is written, a failed save leaves the dialog open, and only success reaches
// accept.
void TFormBanca::Confirma()
{
    // Open edits are posted first because the checks and loops below move through the rows and
    // judge them by their update status.
    if (!ui::reportErrors([this] {
            for (db::QueryDataSet* q : {&QueryBanca, &QueryExaminador, &QueryDiploma})
                if (q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert)
                    q->post();
        }))
        return;
    if (!consistente())
        return;
    // A new examiner without a name refuses the whole save.
    bool semNome = false;
    // Only rows added now are tested. A stored examiner can show a null name when neither LEFT
    // JOIN finds a person, and that does not hold up the save.
    QueryExaminador.first();
    for (; !QueryExaminador.eof(); QueryExaminador.next())
        if (QueryExaminador.updateStatus() == db::UpdateStatus::Inserted &&
            QueryExaminador.field(QStringLiteral("NomeExaminador")).asString().trimmed().isEmpty())
            semNome = true;
    if (semNome) {
        ui::msg().warning(QStringLiteral(
            "Não é possível incluir registro de examinador com nome em branco!\nExclua a(s) "
            "linha(s) em branco e salve novamente!"));
        ui::msg().plain(kFalhaSalvar);
        return;
    }
    // Read once for the whole save, so the committee and its examiners carry the same moment.
    // Without a user code the user column is written as null.
    const QDateTime agora = db::Clock::nowOn(m_contexto.db);
    const QVariant usuario = m_contexto.usuario && !m_contexto.usuario->CodPessoa.isEmpty()
                                 ? QVariant(m_contexto.usuario->CodPessoa.toLongLong())
                                 : QVariant();
    const auto carimba = [&](db::DataSet& q) {
        q.field(QStringLiteral("UsuarioUltimaAtualizacao")).setValue(usuario);
        q.field(QStringLiteral("DataUltimaAtualizacao")).setValue(agora);
    };
    try {
        if (!QueryBanca.isEmpty()) {
            // The committee is stamped on each confirmation, even if nothing in it changed,
            // whereas examiners are stamped only when their status shows a change. Links have no
            // stamp columns.
            QueryBanca.edit();
            // "Nenhum" is kept as no value.
            if (QueryBanca.field(QStringLiteral("IndicadorAprovado")).asString().isEmpty())
                QueryBanca.field(QStringLiteral("IndicadorAprovado")).clear();
            carimba(QueryBanca);
            QueryBanca.post();
        }
        for (QueryExaminador.first(); !QueryExaminador.eof(); QueryExaminador.next())
            if (QueryExaminador.updateStatus() != db::UpdateStatus::Unmodified) {
                QueryExaminador.edit();
                carimba(QueryExaminador);
                QueryExaminador.post();
            }
        // The instruments the links written now name: one picked while
        // another desk deleted it is not linked.
        QSet<QString> escolhidos;
        // Unchanged links are left out, so their instruments are not checked again.
        for (QueryDiploma.first(); !QueryDiploma.eof(); QueryDiploma.next())
            if (QueryDiploma.updateStatus() == db::UpdateStatus::Inserted ||
                QueryDiploma.updateStatus() == db::UpdateStatus::Modified)
                escolhidos.insert(QueryDiploma.field(QStringLiteral("DiplomaLegal")).asString());
        // Both sets are needed: a registered instrument may have lost its link again when a posted
        // row was deleted, and a removed one lost its saved link. The union is a copy, so the
        // members stay whole for another try or a cancel if the save fails.
        const QSet<QString> candidatos = m_escritos + m_removidos;
        db::saveUpdates(m_contexto.db, {&QueryBanca, &QueryExaminador, &QueryDiploma}, [&] {
            for (const QString& chave : escolhidos)
                diplomalegal::ExigeDiplomaLegal(m_contexto.db, chave);
            for (const QString& chave : candidatos)
                ExcluiInstrumentoSemUso(m_contexto.db, chave);
        });
    } catch (const util::ValidationError& e) {
        // Said in its words; the dialog stays with what was typed.
        ui::msg().warning(e.message());
        return;
    } catch (const db::DbError& e) {
        if (e.kind() != db::DbError::Kind::NoRowAffected) {
            // Nothing stored, or not known whether: the dialog stays with
            // what was typed.
            relataFalhaAoSalvar(kFalhaSalvar, std::current_exception());
            return;
        }
        // Another desk's change of the committee, an examiner or a link:
        // said, and all of them read again at once, each list on the row
        // chosen, so that a retry compares what is stored now.
        frame::VerificaErro(e);
        frame::ReleAposRecusaDita([this] { releBanca(); });
        return;
    } catch (const std::exception&) {
        // Has to remain the last handler: clauses are tried in order, and std::exception placed
        // earlier would catch the types derived from it before their own clauses.
        relataFalhaAoSalvar(kFalhaSalvar, std::current_exception());
        return;
    }
    // The sets are emptied only once the save has succeeded. m_salvo has to be true before accept,
    // which ends in done; otherwise done would ask about losing changes that were just stored.
    m_escritos.clear();
    m_removidos.clear();
    m_salvo = true;
    // The callback may be unset. It runs while the dialog is still open, before accept.
    if (AbreOrientacoes)
        AbreOrientacoes();
    accept();
}

// Takes the set by value because callers pass m_escritos itself, and the loop removes keys from
// it. Empty keys and keys not registered in this dialog are passed over, so callers can hand in a
// link's former instrument without testing it.
void TFormBanca::descartaInstrumentos(QSet<QString> chaves)
{
    for (const QString& chave : chaves) {
        if (chave.isEmpty() || !m_escritos.contains(chave))
            continue;
        // Forgotten before the removal, so that an error thrown there does not make a later call
        // try the same key again.
        m_escritos.remove(chave);
        ExcluiInstrumentoSemUso(m_contexto.db, chave);
    }
}

// Refusing the question leaves the dialog as it was. Otherwise open edits are dropped and the
// instruments registered here are discarded before reject closes the window.
void TFormBanca::Cancela()
{
    if (m_alterado &&
        !ui::msg().question(QStringLiteral("Alterações serão perdidas, deseja continuar?")))
        return;
    // reject ends in done, which would ask the same question and discard again without this flag.
    m_perguntou = true;
    if (QueryBanca.state() != db::DataSetState::Browse)
        QueryBanca.cancel();
    if (QueryDiploma.state() != db::DataSetState::Browse)
        QueryDiploma.cancel();
    // Instruments written for links now discarded go; saved links keep theirs.
    descartaInstrumentos(m_escritos);
    m_removidos.clear();
    reject();
}

// Catches the closings that bypass both buttons, such as Esc or the window's close button, which
// Qt turns into reject. With pending changes the user is asked here, and a refusal returns without
// calling the base, so the dialog stays open. After Confirma or Cancela the flags lead straight to
// the base call.
void TFormBanca::done(int resultado)
{
    if (!m_salvo && !m_perguntou && m_alterado &&
        !ui::msg().question(QStringLiteral("Alterações serão perdidas, deseja continuar?")))
        return;
    if (!m_salvo && !m_perguntou) {
        m_perguntou = true;
        // An error while discarding is reported here and does not keep the dialog from closing.
        ui::reportErrors([this] { descartaInstrumentos(m_escritos); });
    }
    QDialog::done(resultado);
}

} // namespace alunos
