/*
 * Lists one person's credentialing requests and lets them be edited, the person being either
 * internal or external. The constructor sets up fields, grid and the hook that runs before a post;
 * SetDataBase then supplies connection, update statements and user, and SetCodPessoa builds the
 * query from that state and opens it. SetDataBase therefore comes first, and OrigemPessoa must be
 * set before SetCodPessoa, which reads it to pick the person column. Edits stay cached in
 * QuerySolicitacoes; nothing here applies them.
 */
#include "credenciamento/framesolicitacoescredenciamento.h"

#include "credenciamento/campos.h"
#include "credenciamento/frameescopocredenciamento.h"
#include "credenciamento/listasparecer.h"
#include "frame/clausuladireitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/ui/binding.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/widgets.h"
#include "ui_framesolicitacoescredenciamento.h"

namespace credenciamento {

namespace {

// A request is changed in its link, scope and who changed it last, and never
// inserted here. What hangs on it is deleted before it, the listings before
// their turns and the attachments before their history rows.
db::UpdateSql atualizacaoSolicitacao(const QSqlDatabase& base)
{
    // The same list serves the table definition and the Modify statement. The joined names, the
    // computed DataSolicitacao and the owner columns CodPessoa, CodExaminadorExterno and CodOrgao
    // are read by the query but left out here, so a save does not write them.
    const QStringList alteradas{
        QStringLiteral("CodTipoVinculoCredenciado"), QStringLiteral("EscopoCredenciamento"),
        QStringLiteral("CodAtividadeEnsino"),        QStringLiteral("CodCurso"),
        QStringLiteral("CodGrupoNivelCredenciado"),  QStringLiteral("CodPessoaAlunoPG"),
        QStringLiteral("NrSeqAlunoCursoPG"),         QStringLiteral("DataUltimaAtu"),
        QStringLiteral("UsuarioUltimaAtu")};
    // Each table yields one statement keyed by the request as read, for example DELETE FROM
    // ANEXOSOLCREDENCIAMENTO WHERE CodSolCredenciamento = :OLD_CodSolCredenciamento. They are
    // handed over in the order of the array, so a new table goes in before the tables it refers
    // to.
    QStringList dependentes;
    for (const char* tabela :
         {"MANIFESTOPARECERISTACREDENC", "DILIGENCIAANEXOSOLCREDENCIAMEN",
          "DILIGENCIACREDENCIAMENTO", "ANEXOSOLCREDENCIAMENTO", "HISTORICOSOLCREDENCIAMENTO"})
        // Written without the check: details of a compared delete: the rows
        // of the request being deleted, which go with it in the same save
        // only once the request's own delete compares the row as read.
        dependentes << QStringLiteral("DELETE FROM %1 WHERE CodSolCredenciamento = "
                                      ":OLD_CodSolCredenciamento")
                           .arg(QLatin1String(tabela));
    db::UpdateSql u =
        db::UpdateSql::forTable(db::Dialect::of(base), QStringLiteral("SOLICITACAOCREDENCIAMENTO"),
                                {kCodigo}, alteradas)
            .writes(db::UpdateKind::Modify, alteradas)
            .before(db::UpdateKind::Delete, dependentes);
    u.setSql(db::UpdateKind::Insert, {});
    return u;
}

} // namespace

TFrameSolicitacoesCredenciamento::TFrameSolicitacoesCredenciamento(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFrameSolicitacoesCredenciamento>())
{
    DSSolicitacoes.setParent(this);
    DSSolicitacoes.setObjectName(QStringLiteral("DSSolicitacoes"));
    DSSolicitacoes.setAutoEdit(false);
    DSVinculo.setParent(this);
    DSVinculo.setObjectName(QStringLiteral("DSVinculo"));
    ui->setupUi(this);
    FrameEscopo = ui->FrameEscopo;

    // These come from joins and expressions of the query in SetCodPessoa, under the same names, so
    // an alias renamed there has to be renamed here.
    for (const char* nome : {"NomeAluno", "NomeAtividadeEnsino", "NomeCurso",
                             "DenominacaoGrupoNivelCredencia", "Escopo", "NomePessoa", "NomeOrgao"})
        QuerySolicitacoes.addField(campoTexto(QString::fromLatin1(nome), 255));
    // The date is the earliest one in the request's history, found by a subquery: rows of 3 May
    // and 10 June give 3 May, and a request without history gives null.
    db::FieldDef coluna = campoData(QStringLiteral("DataSolicitacao"));
    coluna.displayLabel = QStringLiteral("Solicitação");
    coluna.visible = true;
    coluna.displayWidth = 12;
    QuerySolicitacoes.addField(coluna);
    QuerySolicitacoes.setCachedUpdates(true);
    // Runs before an edited row is posted, so the stamp and the scope columns travel in the same
    // update as the edit. An empty user id is stored as null. Both stamped columns are in the
    // Modify list, without which their values would not reach the table.
    QuerySolicitacoes.events().beforePost = [this](db::DataSet& q) {
        q.field(QStringLiteral("UsuarioUltimaAtu"))
            .setValue(m_usuario.isEmpty() ? QVariant() : QVariant(m_usuario.toLongLong()));
        q.field(QStringLiteral("DataUltimaAtu")).setValue(db::Clock::instance().now());
        FrameEscopo->AtualizaCamposEscopo();
    };
    DSSolicitacoes.setDataSet(&QuerySolicitacoes);
    DSVinculo.setDataSet(&QueryVinculo);
    QueryVinculo.setSql(QStringLiteral("SELECT CodTipoVinculoCredenciado, "
                                       "DenominacaoVinculoCredenciado FROM TIPOVINCULOCREDENCIADO "
                                       "ORDER BY DenominacaoVinculoCredenciado"));
    ui->DBGridSolicitacoes->setDataSource(&DSSolicitacoes);
    // Takes the dataset's afterOpen hook, which hides every field at each open and shows
    // DataSolicitacao again. Another handler assigned to afterOpen would displace it.
    ColunasDaGrade(QuerySolicitacoes, ui->DBGridSolicitacoes,
                   {{QStringLiteral("DataSolicitacao"), QStringLiteral("Solicitação")}});
    ui::bindControls(*this);
}

TFrameSolicitacoesCredenciamento::~TFrameSolicitacoesCredenciamento()
{
    // The QWidget base deletes the child widgets only after the queries and sources, which are
    // members, are gone. The children are detached here, while both sides still exist.
    ui::detachChildren(*this);
}

void TFrameSolicitacoesCredenciamento::SetDataBase(const QSqlDatabase& database, bool escopoTotal,
                                                   const QString& codPessoaUsuario)
{
    QuerySolicitacoes.setDatabase(database);
    // The statements follow the dialect of this connection, so they are set again with each
    // database.
    QuerySolicitacoes.setUpdateObject(atualizacaoSolicitacao(database));
    QueryVinculo.setDatabase(database);
    m_escopoTotal = escopoTotal;
    m_usuario = codPessoaUsuario;
}

void TFrameSolicitacoesCredenciamento::SetCodPessoa(qlonglong codigo)
{
    m_codPessoa = codigo;
    // Every other value, the empty one included, selects by CodPessoa.
    const bool externo = OrigemPessoa == QLatin1String("Externo");
    // One arg call fills the three places in a single pass: the scope text, the scope joins and
    // the person column. No space follows %2, so the text of JuncoesEscopo has to end with one.
    // The left joins keep a request whose unit, bond or course is absent.
    QString sql =
        QStringLiteral(
            "SELECT SC.CodSolCredenciamento, SC.CodPessoa, SC.CodExaminadorExterno, "
            "SC.NrSeqColaborador, SC.CodOrgao, SC.CodTipoVinculoCredenciado, "
            "SC.EscopoCredenciamento, SC.CodAtividadeEnsino, SC.CodCurso, "
            "SC.CodGrupoNivelCredenciado, SC.CodPessoaAlunoPG, SC.NrSeqAlunoCursoPG, "
            "SC.SolCredenciamentoOrigem, SC.DataUltimaAtu, SC.UsuarioUltimaAtu, "
            "V.DenominacaoVinculoCredenciado, EC.DenominacaEscopoCredenc, "
            "GE.DenominacaoGrupoNivelCredencia, "
            "CE.NomeCurso || COALESCE(' (' || NCS.NomeNivelCursoPG || ')', '') AS NomeCurso, "
            "AEE.NomeAtividadeEnsino, PAE.NomePessoa AS NomeAluno, "
            "COALESCE(PD.NomePessoa, E.NomePessoaExterna) AS NomePessoa, O.NomeOrgao, "
            "(SELECT MIN(H.DataSolicitacao) FROM HISTORICOSOLCREDENCIAMENTO H WHERE "
            "H.CodSolCredenciamento = SC.CodSolCredenciamento) AS DataSolicitacao, %1 AS Escopo "
            "FROM SOLICITACAOCREDENCIAMENTO SC "
            "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = SC.CodOrgao "
            "LEFT JOIN TIPOVINCULOCREDENCIADO V ON V.CodTipoVinculoCredenciado = "
            "SC.CodTipoVinculoCredenciado %2"
            "LEFT JOIN CURSOPG CPS ON CPS.CodCurso = SC.CodCurso "
            "LEFT JOIN NIVELCURSOPG NCS ON NCS.CodNivelCursoPG = CPS.CodNivelCursoPG "
            "LEFT JOIN ADMINI.PESSOA PD ON PD.CodPessoa = SC.CodPessoa "
            "LEFT JOIN PESSOAEXTERNAENSINO E ON E.CodPessoaExterna = SC.CodExaminadorExterno "
            "WHERE SC.%3 = :Pessoa")
            .arg(SqlEscopoTexto(QStringLiteral("SC")),
                 JuncoesEscopo(QStringLiteral("SC"), QStringLiteral("EscopoCredenciamento")),
                 externo ? QStringLiteral("CodExaminadorExterno") : QStringLiteral("CodPessoa"));
    // The window checks no unit of its own: the list keeps to the user's.
    if (!m_escopoTotal)
        sql += QStringLiteral(" AND ") +
               frame::existeDireitoNoOrgao(QStringLiteral("SC.CodOrgao"),
                                           frame::aplicacaoSql(QStringLiteral("pg0089")));
    QuerySolicitacoes.close();
    // The rights condition extends the WHERE, so the ORDER BY can be added only now. The request's
    // code settles the order of equal dates.
    QuerySolicitacoes.setSql(sql + QStringLiteral(" ORDER BY DataSolicitacao, "
                                                  "SC.CodSolCredenciamento"));
    QuerySolicitacoes.setParam(QStringLiteral("Pessoa"), codigo);
    QuerySolicitacoes.open();
    // The bonds do not depend on the person, so the lookup is opened once and kept for the next
    // one.
    if (!QueryVinculo.isActive())
        QueryVinculo.open();
    FrameEscopo->SetDataSet(&QuerySolicitacoes);
    FrameEscopo->LiberaTodosEscopos();
}

ui::DBGrid* TFrameSolicitacoesCredenciamento::Grade() const
{
    return ui->DBGridSolicitacoes;
}

QList<QWidget*> TFrameSolicitacoesCredenciamento::Entradas() const
{
    return {ui->ComboVinculo, ui->FrameEscopo};
}

} // namespace credenciamento
