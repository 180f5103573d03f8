#include "credenciamento/framehistoricosolicitacao.h"

#include "components/diplomalegal/dbdiplomalegal.h"
#include "credenciamento/campos.h"
#include "credenciamento/instrumento.h"
#include "credenciamento/listasparecer.h"
#include "platform/db/clock.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/binding.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/widgets.h"
#include "ui_framehistoricosolicitacao.h"

#include <QHBoxLayout>

namespace credenciamento {

namespace {

// A history row: a change writes the columns this tab edits, the key
// stays; the attachments of the row's date go with it.
db::UpdateSql atualizacaoHistorico(const QSqlDatabase& base)
{
    const QStringList editadas{
        QStringLiteral("SitCredenciamento"),    QStringLiteral("PropostaAtuacao"),
        QStringLiteral("DataInicio"),           QStringLiteral("DataFim"),
        QStringLiteral("DiplomaLegalCamaraPG"), QStringLiteral("DataUltimaAtu"),
        QStringLiteral("AtoLegalComissaoPG"),   QStringLiteral("UsuarioUltimaAtu")};
    const db::Dialect dialeto = db::Dialect::of(base);
    // The attachments of the row's date in whatever text of its instant.
    const QString anexos =
        db::keyAsRead(dialeto, {{kCodigo, kCodigo, db::FieldType::Integer},
                                {kDataSolicitacao, kDataSolicitacao, db::FieldType::DateTime}});
    return db::UpdateSql::forTable(dialeto, QStringLiteral("HISTORICOSOLCREDENCIAMENTO"),
                                   {kCodigo, kDataSolicitacao}, editadas)
        .writes(db::UpdateKind::Modify, editadas)
        .before(db::UpdateKind::Delete,
                {QStringLiteral("DELETE FROM ANEXOSOLCREDENCIAMENTO WHERE ") + anexos});
}

} // namespace

TFrameHistoricoSolicitacao::TFrameHistoricoSolicitacao(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFrameHistoricoSolicitacao>())
{
    DSHistorico.setParent(this);
    DSHistorico.setObjectName(QStringLiteral("DSHistorico"));
    DSHistorico.setAutoEdit(false);
    DSSituacoes.setParent(this);
    DSSituacoes.setObjectName(QStringLiteral("DSSituacoes"));
    ui->setupUi(this);

    QueryHistorico.setSql(QStringLiteral(
        "SELECT HC.CodSolCredenciamento, HC.DataSolicitacao, HC.SitCredenciamento, "
        "HC.DataInicio, HC.DataFim, HC.PropostaAtuacao, HC.AtoLegalComissaoPG, "
        "HC.DiplomaLegalCamaraPG, HC.DataUltimaAtu, HC.UsuarioUltimaAtu, "
        "COALESCE(P.NomePessoa, E.NomePessoaExterna) AS NomePessoa, O.NomeOrgao "
        "FROM HISTORICOSOLCREDENCIAMENTO HC "
        "JOIN SOLICITACAOCREDENCIAMENTO SC ON SC.CodSolCredenciamento = HC.CodSolCredenciamento "
        "LEFT JOIN ADMINI.PESSOA P ON P.CodPessoa = SC.CodPessoa "
        "LEFT JOIN PESSOAEXTERNAENSINO E ON E.CodPessoaExterna = SC.CodExaminadorExterno "
        "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = SC.CodOrgao "
        "WHERE HC.CodSolCredenciamento = :CodSolCredenciamento ORDER BY HC.DataSolicitacao"));
    QueryHistorico.addField(campo(kCodigo, db::FieldType::Integer));
    db::FieldDef coluna = campoData(kDataSolicitacao);
    coluna.displayLabel = QStringLiteral("Data de Solicitação");
    coluna.visible = true;
    coluna.displayWidth = 12;
    QueryHistorico.addField(coluna);
    for (const char* nome : {"DataInicio", "DataFim", "DataUltimaAtu"})
        QueryHistorico.addField(campoData(QString::fromLatin1(nome)));
    for (const char* nome : {"NomePessoa", "NomeOrgao"})
        QueryHistorico.addField(campoTexto(QString::fromLatin1(nome), 255));
    QueryHistorico.setCachedUpdates(true);
    QueryHistorico.events().updateRecord = [this](db::DataSet& q, db::UpdateKind tipo) {
        return Grava(q, tipo);
    };
    QueryHistorico.events().newRecord = [](db::DataSet& q) {
        if (db::DataSet* solicitacao = q.masterSource())
            q.field(kCodigo).setValue(solicitacao->field(kCodigo).value());
    };
    QueryHistorico.events().beforePost = [this](db::DataSet& q) {
        q.field(QStringLiteral("UsuarioUltimaAtu"))
            .setValue(m_usuario.isEmpty() ? QVariant() : QVariant(m_usuario.toLongLong()));
        q.field(QStringLiteral("DataUltimaAtu")).setValue(db::Clock::instance().now());
    };
    DSHistorico.setDataSet(&QueryHistorico);
    QuerySituacoes.setSql(QStringLiteral("SELECT SitCredenciamento, "
                                         "DenominacaoSitCredenciamento FROM "
                                         "SITUACAOCREDENCIAMENTO ORDER BY SitCredenciamento"));
    DSSituacoes.setDataSet(&QuerySituacoes);
    ui->DBGridHistorico->setDataSource(&DSHistorico);
    ColunasDaGrade(QueryHistorico, ui->DBGridHistorico,
                   {{kDataSolicitacao, QStringLiteral("Data de Solicitação")}});
    ui::bindControls(*this);
}

TFrameHistoricoSolicitacao::~TFrameHistoricoSolicitacao()
{
    ui::detachChildren(*this);
    QueryHistorico.setMasterSource(nullptr, {});
}

void TFrameHistoricoSolicitacao::SetDataBase(const QSqlDatabase& database, bool escopoTotal,
                                             const QString& codPessoaUsuario)
{
    QueryHistorico.setDatabase(database);
    QueryHistorico.setUpdateObject(atualizacaoHistorico(database));
    QuerySituacoes.setDatabase(database);
    QuerySituacoes.open();
    m_usuario = codPessoaUsuario;
    DBAtoComissao =
        CriaInstrumento(database, ui->PainelAtoComissao, QStringLiteral("DBDiplomaAtoComissao"),
                        &DSHistorico, QStringLiteral("AtoLegalComissaoPG"), false, escopoTotal);
    DBDiplomaCamara =
        CriaInstrumento(database, ui->PainelDiplomaCamara, QStringLiteral("DBDiplomaCamara"),
                        &DSHistorico, QStringLiteral("DiplomaLegalCamaraPG"), false, escopoTotal);
}

void TFrameHistoricoSolicitacao::SetSolicitacoes(db::DataSet* solicitacoes)
{
    QueryHistorico.close();
    QueryHistorico.setMasterSource(solicitacoes, {kCodigo});
    QueryHistorico.open();
}

ui::DBGrid* TFrameHistoricoSolicitacao::Grade() const
{
    return ui->DBGridHistorico;
}

QList<QWidget*> TFrameHistoricoSolicitacao::Entradas() const
{
    return {ui->DBEditDataSolicitacao,   ui->ComboSituacao, ui->DBEditInicio, ui->DBEditFim,
            ui->DBMemoOutrasInformacoes, DBAtoComissao,     DBDiplomaCamara};
}

QWidget* TFrameHistoricoSolicitacao::DataSolicitacao() const
{
    return ui->DBEditDataSolicitacao;
}

db::UpdateAction TFrameHistoricoSolicitacao::Grava(db::DataSet& q, db::UpdateKind tipo)
{
    const db::Field dia = q.field(kDataSolicitacao);
    if (tipo == db::UpdateKind::Modify && dia.value() != dia.oldValue())
        Move(q);
    else
        q.applyUpdateObject(tipo);
    return db::UpdateAction::Applied;
}

// A new row at the new date with every column of the old one (the edited
// ones as typed), the old date's attachments and diligence listings moved to
// it, then the old row removed.
void TFrameHistoricoSolicitacao::Move(db::DataSet& q)
{
    const QSqlDatabase base = q.database();
    const QVariant codigo = q.field(kCodigo).oldValue();
    const QVariant antiga = q.field(kDataSolicitacao).oldValue();
    const QVariant nova = q.field(kDataSolicitacao).value();
    const db::Params chave{{QStringLiteral("Codigo"), codigo}, {QStringLiteral("Antiga"), antiga}};
    // The old key as stored, in whatever text of its instant.
    const QString antigaChave = db::Dialect::of(base).sameInstant(QStringLiteral("DataSolicitacao"),
                                                                  QStringLiteral(":Antiga"));
    // The old row as read: another desk's change or removal of it since
    // refuses the move.
    const db::RowAsRead lida =
        q.rowAsRead(QStringLiteral("HISTORICOSOLCREDENCIAMENTO"), {kCodigo, kDataSolicitacao});
    // The new row is the old one as stored, read inside the insert itself:
    // only the columns this edit changed take the values typed, so what the
    // reader could not hold (bytes of another character set, a date in
    // another text) moves byte for byte; the old row no longer as read
    // inserts none, and the move is refused.
    QList<db::ColumnValue> digitadas;
    for (const char* nome :
         {"SitCredenciamento", "DataInicio", "DataFim", "PropostaAtuacao", "AtoLegalComissaoPG",
          "DiplomaLegalCamaraPG", "DataUltimaAtu", "UsuarioUltimaAtu"})
        digitadas.append({QString::fromLatin1(nome), q.field(QString::fromLatin1(nome)).value()});
    const db::RowWrite mudadas = q.writeAsRead(QStringLiteral("HISTORICOSOLCREDENCIAMENTO"),
                                               {kCodigo, kDataSolicitacao}, digitadas);
    QStringList colunas;
    QStringList valores;
    for (const char* nome :
         {"SitCredenciamento", "DataInicio", "DataFim", "PropostaAtuacao", "AtoLegalComissaoPG",
          "DiplomaLegalCamaraPG", "TextoComplementar", "TextoSitCredenciamento", "DataFimAnterior",
          "DataUltimaAtu", "UsuarioUltimaAtu"}) {
        const QString coluna = QString::fromLatin1(nome);
        colunas << coluna;
        valores << (mudadas.params.contains(QStringLiteral("SET_") + coluna)
                        ? QStringLiteral(":SET_") + coluna
                        : coluna);
    }
    db::Params copia = mudadas.params;
    copia.insert(QStringLiteral("Codigo"), codigo);
    copia.insert(QStringLiteral("Nova"), nova);
    db::execOneRow(base,
                   QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                                  "DataSolicitacao, ") +
                       colunas.join(QStringLiteral(", ")) +
                       QStringLiteral(") SELECT :Codigo, :Nova, ") +
                       valores.join(QStringLiteral(", ")) +
                       QStringLiteral(" FROM HISTORICOSOLCREDENCIAMENTO WHERE ") + mudadas.asRead,
                   copia);
    db::Params mudanca = chave;
    mudanca.insert(QStringLiteral("Nova"), nova);
    // Written without the check: details of a compared delete: the old row's
    // attachments and listings follow it to its new date, which is all they
    // change; the old row, held as read above, is deleted compared below.
    for (const char* tabela : {"ANEXOSOLCREDENCIAMENTO", "DILIGENCIAANEXOSOLCREDENCIAMEN"})
        db::exec(base,
                 QStringLiteral("UPDATE %1 SET DataSolicitacao = :Nova WHERE "
                                "CodSolCredenciamento = :Codigo AND %2")
                     .arg(QLatin1String(tabela), antigaChave),
                 mudanca);
    db::execOneRow(base,
                   QStringLiteral("DELETE FROM HISTORICOSOLCREDENCIAMENTO WHERE ") + lida.asRead,
                   lida.params);
}

} // namespace credenciamento
