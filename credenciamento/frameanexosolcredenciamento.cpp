/*
 * Lists the attachment rows of one history row and lets them be edited in a cached dataset. The
 * constructor declares the fields, the numbering and the row events; SetDataBase supplies the
 * connection, the query and the update statements; SetHistorico ties the list to a master dataset
 * and opens it. SetDataBase has to come first, since opening needs its connection and SQL. A new
 * row takes its key from the master's current row, and posting stamps who changed it and when.
 * Nothing here applies the cached changes to the database.
 */
#include "credenciamento/frameanexosolcredenciamento.h"

#include "credenciamento/campos.h"
#include "platform/db/clock.h"
#include "platform/db/dataset.h"
#include "platform/db/dialect.h"
#include "platform/ui/binding.h"
#include "platform/ui/widgets.h"
#include "ui_frameanexosolcredenciamento.h"

namespace credenciamento {

TFrameAnexoSolCredenciamento::TFrameAnexoSolCredenciamento(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFrameAnexoSolCredenciamento>())
{
    dsAnexo.setParent(this);
    dsAnexo.setObjectName(QStringLiteral("dsAnexo"));
    ui->setupUi(this);

    QueryAnexo.addField(campo(kCodigo, db::FieldType::Integer));
    QueryAnexo.addField(campo(kDataSolicitacao, db::FieldType::DateTime));
    QueryAnexo.addField(campo(kNrSeq, db::FieldType::Integer, QStringLiteral("Nr. do Anexo")));
    for (const char* texto : {"DenominacaoAnexo", "NomeArquivoOriginal", "NomeArquivoDocumento",
                              "NomePessoa", "NomeOrgao"})
        QueryAnexo.addField(campo(QLatin1String(texto), db::FieldType::String));
    QueryAnexo.addField(campo(QStringLiteral("DataUltimaAtu"), db::FieldType::DateTime));
    QueryAnexo.addField(campo(QStringLiteral("UsuarioUltimaAtu"), db::FieldType::Integer));
    // Posted rows stay in memory until the cache is applied, so giving up the host's edit need not
    // undo anything in the table.
    QueryAnexo.setCachedUpdates(true);
    // Numbered within the history row, read again inside the save.
    QueryAnexo.addKeyGenerator({.field = kNrSeq,
                                .table = QStringLiteral("ANEXOSOLCREDENCIAMENTO"),
                                .scopeFields = {kCodigo, kDataSolicitacao}});
    // Both fields are part of the row's key and the scope in which kNrSeq is numbered. Before
    // SetHistorico there is no master, and the row starts without them.
    QueryAnexo.events().newRecord = [](db::DataSet& q) {
        if (db::DataSet* historico = q.masterSource()) {
            q.field(kCodigo).setValue(historico->field(kCodigo).value());
            q.field(kDataSolicitacao).setValue(historico->field(kDataSolicitacao).value());
        }
    };
    QueryAnexo.events().beforePost = [this](db::DataSet& q) { antesDeGravar(q); };
    dsAnexo.setDataSet(&QueryAnexo);
    ui->DBGridAnexo->setDataSource(&dsAnexo);
    // The list is walked only while no row is being written.
    connect(&dsAnexo, &ui::DataSource::stateChanged, this, [this] {
        // A grid left enabled during Edit or Insert could move to another row while this one is
        // half written.
        ui->DBGridAnexo->setEnabled(QueryAnexo.state() == db::DataSetState::Browse ||
                                    !QueryAnexo.isActive());
    });
    ui::bindControls(*this);
}

TFrameAnexoSolCredenciamento::~TFrameAnexoSolCredenciamento()
{
    // Runs while the members still exist. After this body dsAnexo is destroyed before QueryAnexo,
    // and the QWidget base deletes the child controls last.
    ui::detachChildren(*this);
}

void TFrameAnexoSolCredenciamento::SetDataBase(const QSqlDatabase& database,
                                               const QString& codPessoaUsuario)
{
    // The left joins keep an attachment listed when its person or unit is not found. NomePessoa
    // and NomeOrgao are there only to be shown: they are not among the columns written back.
    QueryAnexo.setDatabase(database);
    // The teacher is a university person or an external one.
    QueryAnexo.setSql(
        QStringLiteral(
            "SELECT AC.CodSolCredenciamento, AC.DataSolicitacao, AC.NrSeq, AC.DenominacaoAnexo, "
            "AC.NomeArquivoOriginal, AC.NomeArquivoDocumento, AC.DataUltimaAtu, "
            "AC.UsuarioUltimaAtu, COALESCE(P.NomePessoa, PE.NomePessoaExterna) NomePessoa, "
            "O.NomeOrgao FROM ANEXOSOLCREDENCIAMENTO AC "
            "JOIN SOLICITACAOCREDENCIAMENTO S ON S.CodSolCredenciamento = AC.CodSolCredenciamento "
            "LEFT JOIN ADMINI.PESSOA P ON P.CodPessoa = S.CodPessoa "
            "LEFT JOIN PESSOAEXTERNAENSINO PE ON PE.CodPessoaExterna = S.CodExaminadorExterno "
            "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = S.CodOrgao "
            "WHERE AC.CodSolCredenciamento = :CodSolCredenciamento AND %1 ORDER BY AC.NrSeq")
            .arg(db::Dialect::of(database).sameInstant(QStringLiteral("AC.DataSolicitacao"),
                                                       QStringLiteral(":DataSolicitacao"))));
    // A change writes the name and who changed it; the key stays.
    const QStringList colunas{QStringLiteral("DataUltimaAtu"), QStringLiteral("UsuarioUltimaAtu"),
                              QStringLiteral("DenominacaoAnexo")};
    // The three key fields identify the row to change. The two file name columns are not in the
    // list, so editing a description leaves them as stored.
    QueryAnexo.setUpdateObject(db::UpdateSql::forTable(db::Dialect::of(database),
                                                       QStringLiteral("ANEXOSOLCREDENCIAMENTO"),
                                                       {kCodigo, kDataSolicitacao, kNrSeq}, colunas)
                                   .writes(db::UpdateKind::Modify, colunas));
    m_usuario = codPessoaUsuario;
}

void TFrameAnexoSolCredenciamento::SetHistorico(db::DataSet* historico)
{
    // Closed first so that the list is never open under a changed master. The query's two
    // parameters bear the names of the master fields given here.
    QueryAnexo.close();
    QueryAnexo.setMasterSource(historico, {kCodigo, kDataSolicitacao});
    QueryAnexo.open();
}

void TFrameAnexoSolCredenciamento::antesDeGravar(db::DataSet& q)
{
    // An empty person code is written as null, not as 0; "123" becomes the number 123.
    q.field(QStringLiteral("UsuarioUltimaAtu"))
        .setValue(m_usuario.isEmpty() ? QVariant() : QVariant(m_usuario.toLongLong()));
    q.field(QStringLiteral("DataUltimaAtu")).setValue(db::Clock::instance().now());
}

} // namespace credenciamento
