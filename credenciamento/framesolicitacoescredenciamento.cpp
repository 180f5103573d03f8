#include "credenciamento/framesolicitacoescredenciamento.h"

#include "credenciamento/campos.h"
#include "credenciamento/frameescopocredenciamento.h"
#include "credenciamento/listasparecer.h"
#include "frame/clausuladireitos.h"
#include "platform/db/clock.h"
#include "platform/ui/binding.h"
#include "platform/ui/dbgrid.h"
#include "ui_framesolicitacoescredenciamento.h"

namespace credenciamento {

namespace {

// What hangs on a request goes before it, the listings before their turns
// and the attachments before their history rows.
QStringList exclusaoEmOrdem()
{
    QStringList l;
    for (const char* tabela : {"MANIFESTOPARECERISTACREDENC", "DILIGENCIAANEXOSOLCREDENCIAMEN",
                               "DILIGENCIACREDENCIAMENTO", "ANEXOSOLCREDENCIAMENTO",
                               "HISTORICOSOLCREDENCIAMENTO", "SOLICITACAOCREDENCIAMENTO"})
        l << QStringLiteral("DELETE FROM %1 WHERE CodSolCredenciamento = "
                            ":OLD_CodSolCredenciamento")
                 .arg(QLatin1String(tabela));
    return l;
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

    for (const char* nome : {"NomeAluno", "NomeAtividadeEnsino", "NomeCurso",
                             "DenominacaoGrupoNivelCredencia", "Escopo", "NomePessoa", "NomeOrgao"})
        QuerySolicitacoes.addField(campoTexto(QString::fromLatin1(nome), 255));
    db::FieldDef coluna = campoData(QStringLiteral("DataSolicitacao"));
    coluna.displayLabel = QStringLiteral("Solicitação");
    coluna.visible = true;
    coluna.displayWidth = 12;
    QuerySolicitacoes.addField(coluna);
    QuerySolicitacoes.setCachedUpdates(true);
    db::UpdateSql atualizacao(
        QStringLiteral("UPDATE SOLICITACAOCREDENCIAMENTO SET CodTipoVinculoCredenciado = "
                       ":CodTipoVinculoCredenciado, EscopoCredenciamento = :EscopoCredenciamento, "
                       "CodAtividadeEnsino = :CodAtividadeEnsino, CodCurso = :CodCurso, "
                       "CodGrupoNivelCredenciado = :CodGrupoNivelCredenciado, CodPessoaAlunoPG = "
                       ":CodPessoaAlunoPG, NrSeqAlunoCursoPG = :NrSeqAlunoCursoPG, DataUltimaAtu "
                       "= :DataUltimaAtu, UsuarioUltimaAtu = :UsuarioUltimaAtu WHERE "
                       "CodSolCredenciamento = :OLD_CodSolCredenciamento"),
        QString(), QString());
    atualizacao.setSql(db::UpdateKind::Delete, exclusaoEmOrdem());
    QuerySolicitacoes.setUpdateObject(atualizacao);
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
    ColunasDaGrade(QuerySolicitacoes, ui->DBGridSolicitacoes,
                   {{QStringLiteral("DataSolicitacao"), QStringLiteral("Solicitação")}});
    ui::bindControls(*this);
}

TFrameSolicitacoesCredenciamento::~TFrameSolicitacoesCredenciamento() = default;

void TFrameSolicitacoesCredenciamento::SetDataBase(const QSqlDatabase& database, bool escopoTotal,
                                                   const QString& codPessoaUsuario)
{
    QuerySolicitacoes.setDatabase(database);
    QueryVinculo.setDatabase(database);
    m_escopoTotal = escopoTotal;
    m_usuario = codPessoaUsuario;
}

void TFrameSolicitacoesCredenciamento::SetCodPessoa(qlonglong codigo)
{
    m_codPessoa = codigo;
    const bool externo = OrigemPessoa == QLatin1String("Externo");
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
    QuerySolicitacoes.setSql(sql + QStringLiteral(" ORDER BY DataSolicitacao, "
                                                  "SC.CodSolCredenciamento"));
    QuerySolicitacoes.setParam(QStringLiteral("Pessoa"), codigo);
    QuerySolicitacoes.open();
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
