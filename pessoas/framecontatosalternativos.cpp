/*
 * Edits a person's alternative addresses, phones and e-mails in three cached lists that share the
 * person code kept by Abre. SetDataBase has to come first, since it gives the lists their
 * connection, update statements and key numbering. Before a row is posted its handler checks it,
 * throws if it is refused, and stamps the person code on it. After UsaContatosDoEndereco an
 * address row also carries its own phone, e-mail and employer, and AplicaEnderecoComContatos
 * replaces those rows whenever the address is saved.
 */
#include "pessoas/framecontatosalternativos.h"

#include "components/localiza/pesquisa.h"
#include "frame/controles.h"
#include "frame/dados.h"
#include "pessoas/campos.h"
#include "pessoas/pesquisaslugares.h"
#include "pessoas/registropessoa.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/binding.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/validationerror.h"
#include "ui_framecontatosalternativos.h"

namespace pessoas {

namespace {

// The type's name comes from the join in each list. It is there for display: the update statements
// write CodTipoEndereco and not this column.
const QString kNomeTipo = QStringLiteral("DenominacaoTipoEndereco");

// Statements of one contact table: a row keeps its key for life, so the
// modify statement sets only the other columns.
db::UpdateSql statements(const QSqlDatabase& base, const QString& tabela, const QStringList& chave,
                         const QStringList& outras)
{
    return db::UpdateSql::forTable(db::Dialect::of(base), tabela, chave, outras)
        .writes(db::UpdateKind::Modify, outras);
}

// The addresses with the phone, e-mail and employer kept under each of them.
// An address without a state or a country (or with one the tables no longer
// hold) is listed all the same, with the name empty.
const QString kSqlEnderecos = QStringLiteral(
    "SELECT EA.*, TE.DenominacaoTipoEndereco, UF.NomeEstado, P.NomePais, TA.Telefone, "
    "TA.Ramal, TA.Fax, MA.EMail, EE.NomeEmpresa, EE.NomeCargo, TA.NrSeqTelefone, "
    "MA.NrSeqEMail, EE.NrSeqEndereco AS NrSeqEnderecoEmpresa "
    "FROM ADMINI.ENDERECOALTERNATIVO EA "
    "JOIN ADMINI.TIPOENDERECO TE ON TE.CodTipoEndereco = EA.CodTipoEndereco "
    "LEFT JOIN ADMINI.PAIS P ON P.CodPais = EA.CodPais "
    "LEFT JOIN ADMINI.UF UF ON UF.UF = EA.UF "
    "LEFT JOIN ADMINI.TELEFONEALTERNATIVO TA ON TA.CodPessoa = EA.CodPessoa AND "
    "TA.NrSeqEndereco = EA.NrSeqEndereco "
    "LEFT JOIN ADMINI.EMAILALTERNATIVO MA ON MA.CodPessoa = EA.CodPessoa AND "
    "MA.NrSeqEndereco = EA.NrSeqEndereco "
    "LEFT JOIN ADMINI.ENDERECOVINCULOEMPRESA EE ON EE.CodPessoa = EA.CodPessoa AND "
    "EE.NrSeqEndereco = EA.NrSeqEndereco "
    "WHERE EA.CodPessoa = :CodigoPessoa ORDER BY EA.NrSeqEndereco");

// A work address names the employer.
constexpr int kEnderecoTrabalho = 2;

// The contact tables an address carries a row of, and the field that holds
// that row's key as read (null: none read).
const struct
{
    const char* tabela;
    // A field name of the kSqlEnderecos result. The last one is the alias given there to
    // EE.NrSeqEndereco, needed because EA.* already brings a NrSeqEndereco.
    const char* chave;
} kContatosDoEndereco[] = {{"ADMINI.TELEFONEALTERNATIVO", "NrSeqTelefone"},
                           {"ADMINI.EMAILALTERNATIVO", "NrSeqEMail"},
                           {"ADMINI.ENDERECOVINCULOEMPRESA", "NrSeqEnderecoEmpresa"}};

// Text made only of blanks counts as empty, both in the checks before posting and in the save.
QString aparado(db::DataSet& q, const char* campo)
{
    return q.field(QString::fromUtf8(campo)).asString().trimmed();
}

} // namespace

TFrameContatosAlternativos::TFrameContatosAlternativos(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFrameContatosAlternativos>())
{
    // The sources are members, yet they get the frame as parent and a name, before bindControls
    // receives the frame. Their destructors take them off the child list before QWidget deletes
    // its remaining children.
    for (auto [fonte, nome] : {std::pair{&dsTipoEndereco, "dsTipoEndereco"},
                               std::pair{&dsEnderecoAlternativo, "dsEnderecoAlternativo"},
                               std::pair{&dsTelefoneAlternativo, "dsTelefoneAlternativo"},
                               std::pair{&dsEmailAlternativo, "dsEmailAlternativo"}}) {
        fonte->setParent(this);
        fonte->setObjectName(QLatin1String(nome));
    }
    ui->setupUi(this);
    QueryTipoEndereco.setSql(QStringLiteral("SELECT CodTipoEndereco, DenominacaoTipoEndereco "
                                            "FROM ADMINI.TIPOENDERECO "
                                            "ORDER BY DenominacaoTipoEndereco"));
    QueryEnderecoAlternativo.setSql(kSqlEnderecos);
    // The keys of the contacts read, for the save only.
    for (const auto& c : kContatosDoEndereco) {
        db::FieldDef chave;
        chave.name = QLatin1String(c.chave);
        chave.visible = false;
        QueryEnderecoAlternativo.addField(chave);
    }
    // This lists all the person's phones, those kept under an address included;
    // UsaContatosDoEndereco narrows it, and the e-mail list below, to the ones without an address.
    QueryTelefoneAlternativo.setSql(
        QStringLiteral("SELECT TA.*, TE.DenominacaoTipoEndereco FROM ADMINI.TELEFONEALTERNATIVO TA "
                       "JOIN ADMINI.TIPOENDERECO TE ON TE.CodTipoEndereco = TA.CodTipoEndereco "
                       "WHERE TA.CodPessoa = :CodigoPessoa ORDER BY TA.NrSeqTelefone"));
    QueryEmailAlternativo.setSql(
        QStringLiteral("SELECT MA.*, TE.DenominacaoTipoEndereco FROM ADMINI.EMAILALTERNATIVO MA "
                       "JOIN ADMINI.TIPOENDERECO TE ON TE.CodTipoEndereco = MA.CodTipoEndereco "
                       "WHERE MA.CodPessoa = :CodigoPessoa ORDER BY MA.NrSeqEMail"));
    dsTipoEndereco.setDataSet(&QueryTipoEndereco);
    dsEnderecoAlternativo.setDataSet(&QueryEnderecoAlternativo);
    dsTelefoneAlternativo.setDataSet(&QueryTelefoneAlternativo);
    dsEmailAlternativo.setDataSet(&QueryEmailAlternativo);
    ui->GridEnderecoAlternativo->setDataSource(&dsEnderecoAlternativo);
    ui->GridTelefoneAlternativo->setDataSource(&dsTelefoneAlternativo);
    ui->GridEmailAlternativo->setDataSource(&dsEmailAlternativo);
    // The handlers refuse a row by throwing, after moving the focus to the control at fault.
    QueryEnderecoAlternativo.events().beforePost = [this](db::DataSet& q) {
        EnderecoBeforePost(q);
    };
    QueryTelefoneAlternativo.events().beforePost = [this](db::DataSet& q) {
        TelefoneBeforePost(q);
    };
    QueryEmailAlternativo.events().beforePost = [this](db::DataSet& q) { EmailBeforePost(q); };
    ui::bindControls(*this);

    // The grid shows the chosen type at once.
    connect(ui->ComboTipoEnderecoAlt, &QComboBox::activated, this, ui::reporting([this] {
                // The activated signal comes from a choice by the user, not from code setting the
                // combo, so merely moving to another row does not write a type name into the list.
                CopiaTipo(ui->ComboTipoEnderecoAlt, QueryEnderecoAlternativo);
            }));
    connect(ui->ComboTipoTelefone, &QComboBox::activated, this,
            ui::reporting([this] { CopiaTipo(ui->ComboTipoTelefone, QueryTelefoneAlternativo); }));
    connect(ui->ComboTipoEmail, &QComboBox::activated, this,
            ui::reporting([this] { CopiaTipo(ui->ComboTipoEmail, QueryEmailAlternativo); }));
    connect(ui->BotaoUFAlt, &QToolButton::clicked, this, ui::reporting([this] { BotaoUFClick(); }));
    connect(ui->BotaoPaisAlt, &QToolButton::clicked, this,
            ui::reporting([this] { BotaoPaisClick(); }));
    // Starts in the browsing state, which hides the phone and e-mail type combos until a row is
    // edited.
    AlteraEstado(frame::EstadoForm::Navegando);
}

TFrameContatosAlternativos::~TFrameContatosAlternativos()
{
    // Must stay in the destructor body: the datasets and sources are still alive here, while the
    // child controls outlast them and are deleted only in QWidget's destructor.
    ui::detachChildren(*this);
}

void TFrameContatosAlternativos::SetDataBase(const QSqlDatabase& base)
{
    for (db::QueryDataSet* q : {&QueryTipoEndereco, &QueryEnderecoAlternativo,
                                &QueryTelefoneAlternativo, &QueryEmailAlternativo}) {
        // Each list is closed before it changes connection, so no open result stays tied to the
        // old one.
        q->close();
        q->setDatabase(base);
    }
    // Address numbers start over for each person, so the key needs the person code as well.
    // NomeEstado, NomePais and the joined contact columns are left out because they belong to
    // other tables.
    QueryEnderecoAlternativo.setUpdateObject(
        statements(base, QStringLiteral("ADMINI.ENDERECOALTERNATIVO"),
                   {kCodPessoa, QStringLiteral("NrSeqEndereco")},
                   {QStringLiteral("Logradouro"), QStringLiteral("NrLogradouro"),
                    QStringLiteral("ComplementoLogradouro"), QStringLiteral("CEP"),
                    QStringLiteral("Bairro"), QStringLiteral("Cidade"), QStringLiteral("UF"),
                    QStringLiteral("CodPais"), QStringLiteral("CodTipoEndereco")}));
    QueryTelefoneAlternativo.setUpdateObject(
        statements(base, QStringLiteral("ADMINI.TELEFONEALTERNATIVO"),
                   {QStringLiteral("NrSeqTelefone"), kCodPessoa},
                   {QStringLiteral("CodTipoEndereco"), QStringLiteral("Telefone"),
                    QStringLiteral("Ramal"), QStringLiteral("Fax")}));
    QueryEmailAlternativo.setUpdateObject(statements(
        base, QStringLiteral("ADMINI.EMAILALTERNATIVO"), {kCodPessoa, QStringLiteral("NrSeqEMail")},
        {QStringLiteral("EMail"), QStringLiteral("CodTipoEndereco")}));
    // Numbers per person, the largest plus one read again when saved.
    for (auto [lista, campo, tabela] :
         {std::tuple{&QueryEnderecoAlternativo, "NrSeqEndereco", "ADMINI.ENDERECOALTERNATIVO"},
          std::tuple{&QueryTelefoneAlternativo, "NrSeqTelefone", "ADMINI.TELEFONEALTERNATIVO"},
          std::tuple{&QueryEmailAlternativo, "NrSeqEMail", "ADMINI.EMAILALTERNATIVO"}}) {
        // Posted rows wait in memory until the updates are applied, so Fecha can still drop them.
        // Numbering is scoped to the person: with addresses 1, 2 and 5 the next is 6, and the gap
        // is not filled.
        lista->setCachedUpdates(true);
        lista->addKeyGenerator({.field = QLatin1String(campo),
                                .table = QLatin1String(tabela),
                                .scopeFields = {kCodPessoa}});
    }
    // The types do not depend on the person, so this list is opened once per connection and Abre
    // and Fecha leave it alone.
    QueryTipoEndereco.open();

    LocalizaUF = PesquisaUF(base, this, "LocalizaUFAlternativo");
    LocalizaPais = PesquisaPais(base, this, "LocalizaPaisAlternativo");
}

// To be called before Abre, so that the lists are first read with the SQL set here. From then on a
// phone or e-mail belongs either to an address row or to its own list.
void TFrameContatosAlternativos::UsaContatosDoEndereco()
{
    m_contatosDoEndereco = true;
    // Phones with an address number are edited in the address row, so they are left out here;
    // otherwise one record could be changed in two places and the address save would find it
    // different from what it had read.
    QueryTelefoneAlternativo.setSql(
        QStringLiteral("SELECT TA.*, TE.DenominacaoTipoEndereco FROM ADMINI.TELEFONEALTERNATIVO TA "
                       "JOIN ADMINI.TIPOENDERECO TE ON TE.CodTipoEndereco = TA.CodTipoEndereco "
                       "WHERE TA.CodPessoa = :CodigoPessoa AND TA.NrSeqEndereco IS NULL "
                       "ORDER BY TA.NrSeqTelefone"));
    QueryEmailAlternativo.setSql(
        QStringLiteral("SELECT MA.*, TE.DenominacaoTipoEndereco FROM ADMINI.EMAILALTERNATIVO MA "
                       "JOIN ADMINI.TIPOENDERECO TE ON TE.CodTipoEndereco = MA.CodTipoEndereco "
                       "WHERE MA.CodPessoa = :CodigoPessoa AND MA.NrSeqEndereco IS NULL "
                       "ORDER BY MA.NrSeqEMail"));
    // The plain update object cannot write an address that spans four tables. The handler takes
    // over the whole row and calls applyUpdateObject itself for the address part.
    QueryEnderecoAlternativo.events().updateRecord = [this](db::DataSet& q, db::UpdateKind tipo) {
        return AplicaEnderecoComContatos(q, tipo);
    };
    ui->PanelContatoEndereco->setVisible(true);
    // Both signals are needed: moving to another row can change the type, and so can choosing
    // another type within the same row.
    connect(&dsEnderecoAlternativo, &ui::DataSource::recordChanged, this,
            [this] { MostraEmpresa(); });
    connect(&dsEnderecoAlternativo, &ui::DataSource::fieldChanged, this,
            [this] { MostraEmpresa(); });
    // The signals only tell of later changes, so the panel is set once for the present row.
    MostraEmpresa();
}

void TFrameContatosAlternativos::MostraEmpresa()
{
    db::DataSet& q = QueryEnderecoAlternativo;
    // The order of the tests matters: the type is read only from an open list that has a row.
    // Hiding the panel does not clear the employer fields; the save leaves them out when the type
    // is not the work address.
    const bool trabalho =
        m_contatosDoEndereco && q.isActive() && !q.isEmpty() &&
        q.field(QStringLiteral("CodTipoEndereco")).asInteger() == kEnderecoTrabalho;
    ui->PanelEmpresa->setVisible(trabalho);
}

// An address is written with what it carries: the old phone, e-mail and
// employer go, the address is written, and what it holds now is inserted,
// every value bound.
db::UpdateAction TFrameContatosAlternativos::AplicaEnderecoComContatos(db::DataSet& q,
                                                                       db::UpdateKind tipo)
{
    // SetDataBase gives all the lists the same connection, so any of them could supply it. No
    // transaction is opened here; the caller's has to span the whole call, or a refusal halfway
    // would leave contacts deleted and not put back.
    const QSqlDatabase base = QueryTipoEndereco.database();
    const bool exclusao = tipo == db::UpdateKind::Delete;
    const db::Field pessoa = q.field(kCodPessoa);
    const db::Field numero = q.field(QStringLiteral("NrSeqEndereco"));
    // A deleted row is identified by its old values, an inserted or modified one by its current
    // values. For an insert the address number must already be in the field, because it is copied
    // here before the address is written.
    const db::Params chave{{QStringLiteral("P"), exclusao ? pessoa.oldValue() : pessoa.value()},
                           {QStringLiteral("E"), exclusao ? numero.oldValue() : numero.value()}};
    if (tipo != db::UpdateKind::Insert) {
        // The contacts read go as read; one another desk changed, deleted or
        // added under the address since is refused, not written over.
        const db::Params antiga{{QStringLiteral("P"), pessoa.oldValue()},
                                {QStringLiteral("E"), numero.oldValue()}};
        for (const auto& c : kContatosDoEndereco) {
            const QString tabela = QLatin1String(c.tabela);
            // A null key means the outer join found no contact of this kind when the list was
            // read, so there is nothing to delete; the count below still runs.
            if (!q.field(QLatin1String(c.chave)).oldValue().isNull()) {
                const db::RowAsRead lido = q.rowAsRead(tabela, {QLatin1String(c.chave)});
                db::Params p = lido.params;
                p.insert(antiga);
                // The condition holds the values as read and not just the key, so a contact
                // altered in the meantime no longer matches.
                db::execOneRow(
                    base,
                    QStringLiteral("DELETE FROM %1 WHERE CodPessoa = :P AND ").arg(tabela) +
                        lido.asRead,
                    p);
            }
            const QString resta =
                QStringLiteral(
                    "SELECT COUNT(*) FROM %1 WHERE CodPessoa = :P AND NrSeqEndereco = :E")
                    .arg(tabela);
            // Once the row that was read is gone, nothing may be left under the address. If phone
            // 3 was read and someone has since added phone 4 there, the delete removes 3, the
            // count gives 1 and the save is refused.
            if (db::selectValue(base, resta, antiga).toLongLong() > 0)
                throw db::rowChangedByAnotherUser(tipo, 0, resta);
        }
    }
    // The address is written between the two contact steps: a deleted address loses its contacts
    // first, and a new one exists before contacts refer to its number.
    q.applyUpdateObject(tipo);
    if (exclusao)
        return db::UpdateAction::Applied;
    // An empty field becomes a null of text type, so the column is stored as NULL and the tests
    // below can use isNull().
    auto valor = [&q](const char* campo) {
        const QString texto = aparado(q, campo);
        return texto.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(texto);
    };
    // The phone and e-mail have no type of their own in the address row; they are stored with the
    // address's type.
    const QVariant tipoEndereco = q.field(QStringLiteral("CodTipoEndereco")).value();
    const qlonglong codPessoa = chave.value(QStringLiteral("P")).toLongLong();
    // Runs after the old contact was deleted, so a contact can change number on a save. With
    // phones 1, 2 and 3, replacing 3 gives 3 again, while replacing 1 gives 4.
    auto proximo = [&](const char* tabela, const char* coluna) {
        return db::maxValue(base, QLatin1String(tabela), QLatin1String(coluna),
                            QStringLiteral("CodPessoa = :P"), {{QStringLiteral("P"), codPessoa}}) +
               1;
    };
    // One of the three is enough to keep the row. If all are blank nothing is inserted, which is
    // how clearing the fields removes the phone.
    if (!valor("Telefone").isNull() || !valor("Ramal").isNull() || !valor("Fax").isNull())
        db::exec(base,
                 QStringLiteral("INSERT INTO ADMINI.TELEFONEALTERNATIVO (CodPessoa, NrSeqTelefone, "
                                "CodTipoEndereco, Telefone, Ramal, Fax, NrSeqEndereco) VALUES "
                                "(:P, :N, :T, :Telefone, :Ramal, :Fax, :E)"),
                 {{QStringLiteral("P"), codPessoa},
                  {QStringLiteral("N"), proximo("ADMINI.TELEFONEALTERNATIVO", "NrSeqTelefone")},
                  {QStringLiteral("T"), tipoEndereco},
                  {QStringLiteral("Telefone"), valor("Telefone")},
                  {QStringLiteral("Ramal"), valor("Ramal")},
                  {QStringLiteral("Fax"), valor("Fax")},
                  {QStringLiteral("E"), chave.value(QStringLiteral("E"))}});
    if (!valor("EMail").isNull())
        db::exec(base,
                 QStringLiteral("INSERT INTO ADMINI.EMAILALTERNATIVO (CodPessoa, NrSeqEMail, "
                                "CodTipoEndereco, EMail, NrSeqEndereco) VALUES (:P, :N, :T, :M, "
                                ":E)"),
                 {{QStringLiteral("P"), codPessoa},
                  {QStringLiteral("N"), proximo("ADMINI.EMAILALTERNATIVO", "NrSeqEMail")},
                  {QStringLiteral("T"), tipoEndereco},
                  {QStringLiteral("M"), valor("EMail")},
                  {QStringLiteral("E"), chave.value(QStringLiteral("E"))}});
    // The type is tested again because the fields may still hold an employer after the address
    // stopped being a work address. The old row is already deleted, so changing the type from 2
    // drops the employer. This table has no number of its own: the address number serves.
    if ((!valor("NomeEmpresa").isNull() || !valor("NomeCargo").isNull()) &&
        tipoEndereco.toInt() == kEnderecoTrabalho)
        db::exec(base,
                 QStringLiteral("INSERT INTO ADMINI.ENDERECOVINCULOEMPRESA (CodPessoa, "
                                "NrSeqEndereco, NomeEmpresa, NomeCargo) VALUES (:P, :E, :Empresa, "
                                ":Cargo)"),
                 {{QStringLiteral("P"), codPessoa},
                  {QStringLiteral("E"), chave.value(QStringLiteral("E"))},
                  {QStringLiteral("Empresa"), valor("NomeEmpresa")},
                  {QStringLiteral("Cargo"), valor("NomeCargo")}});
    return db::UpdateAction::Applied;
}

void TFrameContatosAlternativos::Abre(qlonglong codPessoa)
{
    // The code is kept for the handlers, which stamp it on the rows they let through, and for
    // AbreSeFechada.
    m_codPessoa = codPessoa;
    m_servidor = Servidor(QueryTipoEndereco.database(), codPessoa);
    for (db::QueryDataSet* q :
         {&QueryEnderecoAlternativo, &QueryTelefoneAlternativo, &QueryEmailAlternativo}) {
        // The parameter is set before the reopen, so each list is read for the new person.
        q->setParam(QStringLiteral("CodigoPessoa"), codPessoa);
        q->reopen();
    }
    // Pads the display to eight digits without touching the stored value: 1310100 appears as
    // 01310100.
    QueryEnderecoAlternativo.field(QStringLiteral("CEP"))
        .setDisplayFormat(QStringLiteral("00000000"));
}

void TFrameContatosAlternativos::Fecha()
{
    // A negative code means no person, so a page shown after this does not open its list again.
    m_codPessoa = -1;
    m_servidor = false;
    for (db::QueryDataSet* q :
         {&QueryEnderecoAlternativo, &QueryTelefoneAlternativo, &QueryEmailAlternativo}) {
        // Pending changes are dropped before closing; rows posted but not yet applied are lost
        // here.
        q->cancelUpdates();
        q->close();
    }
}

// Leaves an open list as it is, with any unsaved rows in it. It acts only on a list closed while a
// person is still set.
void TFrameContatosAlternativos::AbreSeFechada(db::QueryDataSet& lista)
{
    if (!lista.isActive() && m_codPessoa >= 0) {
        lista.setParam(QStringLiteral("CodigoPessoa"), m_codPessoa);
        lista.open();
    }
}

// Describes the three pages to the form that hosts them. The parts hold plain pointers to controls
// and lists of this frame, and lambdas that capture it, so they must not outlive it. A control
// added to a page has to be listed here too.
std::vector<frame::ParteRegistro> TFrameContatosAlternativos::Partes(const QString& codigo)
{
    return {
        {.pagina = ui->TabEnderecoAlternativo,
         .dataSet = &QueryEnderecoAlternativo,
         .codigo = codigo,
         .emEdicao = {ui->EditLogradouroAlt, ui->EditNrLogradouroAlt, ui->EditBairroAlt,
                      ui->EditComplementoAlt, ui->EditCEPAlt, ui->EditCidadeAlt, ui->BotaoUFAlt,
                      ui->BotaoPaisAlt, ui->ComboTipoEnderecoAlt, ui->EditTelefoneEnd,
                      ui->EditRamalEnd, ui->EditFaxEnd, ui->EditEMailEnd, ui->EditEmpresa,
                      ui->EditCargo},
         .navegando = {ui->GridEnderecoAlternativo},
         .aoMostrar = [this] { AbreSeFechada(QueryEnderecoAlternativo); }},
        {.pagina = ui->TabTelefoneAlternativo,
         .dataSet = &QueryTelefoneAlternativo,
         .codigo = codigo,
         .emEdicao = {ui->ComboTipoTelefone, ui->EditTelefoneAlt, ui->EditRamalAlt, ui->EditFaxAlt},
         .navegando = {ui->GridTelefoneAlternativo},
         .aoMostrar = [this] { AbreSeFechada(QueryTelefoneAlternativo); }},
        {.pagina = ui->TabEmailAlternativo,
         .dataSet = &QueryEmailAlternativo,
         .codigo = codigo,
         .emEdicao = {ui->ComboTipoEmail, ui->EditEMailAlt},
         .navegando = {ui->GridEmailAlternativo},
         .aoMostrar = [this] { AbreSeFechada(QueryEmailAlternativo); }}};
}

void TFrameContatosAlternativos::AlteraEstado(frame::EstadoForm estado)
{
    const bool editando = frame::emEdicaoOuInclusao(estado);
    // The phone and e-mail types are chosen only while a row is edited.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->ComboTipoTelefone, ui->LabelTipoTelefone,
                                                      ui->ComboTipoEmail, ui->LabelTipoEmail})
        w->setVisible(editando);
    if (editando) {
        // Focus goes to the first list being edited or inserted, looking at addresses, then
        // phones, then e-mails. The isActive tests are needed because a closed list is not in the
        // Browse state either.
        QWidget* foco = nullptr;
        if (QueryEnderecoAlternativo.state() != db::DataSetState::Browse &&
            QueryEnderecoAlternativo.isActive())
            foco = ui->EditLogradouroAlt;
        else if (QueryTelefoneAlternativo.isActive() &&
                 QueryTelefoneAlternativo.state() != db::DataSetState::Browse)
            foco = ui->ComboTipoTelefone;
        else if (QueryEmailAlternativo.isActive() &&
                 QueryEmailAlternativo.state() != db::DataSetState::Browse)
            foco = ui->ComboTipoEmail;
        if (foco)
            foco->setFocus();
    }
}

void TFrameContatosAlternativos::CopiaTipo(QComboBox* combo, db::DataSet& lista)
{
    // Outside editing there is no row to write to, so the choice is ignored. Only the name shown
    // in the grid is copied here, not the type's code.
    if (lista.state() != db::DataSetState::Browse && lista.isActive())
        lista.field(kNomeTipo).setValue(combo->currentText());
}

// Tests the text shown in the combo, not the code in the row. The focus moves before the throw, so
// the user is already at the field when the warning appears; campo is only the label used in the
// message.
void TFrameContatosAlternativos::ExigeTipo(QComboBox* combo, const char* campo)
{
    if (!combo->currentText().trimmed().isEmpty())
        return;
    frame::FocaControle(window(), combo);
    throw util::ValidationError(
        QStringLiteral("É necessário preencher o campo ''%1''.").arg(QString::fromUtf8(campo)),
        util::ValidationError::Severity::Warning);
}

void TFrameContatosAlternativos::EnderecoBeforePost(db::DataSet& q)
{
    // The first failing check decides the message: city, then type, then, only when addresses
    // carry contacts, street and e-mail.
    if (aparado(q, "Cidade").isEmpty()) {
        frame::FocaControle(window(), ui->EditCidadeAlt);
        throw util::ValidationError(QStringLiteral("É necessário preencher o campo Cidade."),
                                    util::ValidationError::Severity::Warning);
    }
    ExigeTipo(ui->ComboTipoEnderecoAlt, "Tipo de Endereço");
    if (m_contatosDoEndereco) {
        if (aparado(q, "Logradouro").isEmpty()) {
            frame::FocaControle(window(), ui->EditLogradouroAlt);
            throw util::ValidationError(
                QStringLiteral("É necessário preencher o campo ''Logradouro''."),
                util::ValidationError::Severity::Warning);
        }
        const QString email = aparado(q, "EMail");
        if (!email.isEmpty()) {
            try {
                // The value ValidaEmail returns replaces what was typed, unlike in
                // EmailBeforePost, where its result is discarded.
                q.field(QStringLiteral("EMail")).setValue(frame::ValidaEmail(email));
            } catch (const util::ValidationError&) {
                frame::FocaControle(window(), ui->EditEMailEnd);
                // Rethrows the same exception, so the message and severity chosen by ValidaEmail
                // are kept.
                throw;
            }
        }
    }
    // Stamped once the checks have passed. The person code is part of the key and the scope in
    // which new numbers are counted, so a new row needs it before it is saved.
    q.field(kCodPessoa).setValue(m_codPessoa);
}

void TFrameContatosAlternativos::TelefoneBeforePost(db::DataSet& q)
{
    // The type is the one thing demanded of a phone row; number, extension and fax are not
    // checked.
    ExigeTipo(ui->ComboTipoTelefone, "Tipo de Telefone");
    q.field(kCodPessoa).setValue(m_codPessoa);
}

void TFrameContatosAlternativos::EmailBeforePost(db::DataSet& q)
{
    ExigeTipo(ui->ComboTipoEmail, "Tipo de E-Mail");
    // The address is stored as typed; only its form is checked.
    const QString email = aparado(q, "EMail");
    // An empty e-mail passes, since only a filled one has a form to check.
    if (!email.isEmpty()) {
        try {
            frame::ValidaEmail(email);
        } catch (const util::ValidationError&) {
            frame::FocaControle(window(), ui->EditEMailAlt);
            throw;
        }
    }
    q.field(kCodPessoa).setValue(m_codPessoa);
}

void TFrameContatosAlternativos::BotaoUFClick()
{
    // The search opens only if the address row can be edited, so a choice always has a row to go
    // to.
    if (!dsEnderecoAlternativo.edit())
        return;
    // Code and name are copied together: UF is the column that gets saved, while NomeEstado only
    // keeps the display in step until the list is read again.
    LocalizaUF->Escolhe([this](db::DataSet& q) {
        QueryEnderecoAlternativo.field(QStringLiteral("UF"))
            .setValue(q.field(QStringLiteral("UF")).value());
        QueryEnderecoAlternativo.field(QStringLiteral("NomeEstado"))
            .setValue(q.field(QStringLiteral("NomeEstado")).value());
    });
}

void TFrameContatosAlternativos::BotaoPaisClick()
{
    if (!dsEnderecoAlternativo.edit())
        return;
    // Works like the state search: CodPais is saved and NomePais is for display. Copying only the
    // code would leave the old country's name on screen.
    LocalizaPais->Escolhe([this](db::DataSet& q) {
        QueryEnderecoAlternativo.field(QStringLiteral("CodPais"))
            .setValue(q.field(QStringLiteral("CodPais")).value());
        QueryEnderecoAlternativo.field(QStringLiteral("NomePais"))
            .setValue(q.field(QStringLiteral("NomePais")).value());
    });
}

} // namespace pessoas
