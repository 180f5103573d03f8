/*
 * Files a request to end a credentialing in force, as a new request copied from the old one. The
 * inherited search picks the credentialing; Escolhido shows its current history row and puts the
 * window in edit. Saving checks the date and the attachments, holds the origin and reserves a
 * code, and the cached update then reaches Grava, which inserts the new rows. The dataset
 * therefore serves as display and as trigger for the save, while m_origem, m_codigo and m_data
 * carry what is written.
 */
#include "credenciamento/formdescredenciamento.h"

#include "credenciamento/campos.h"
#include "credenciamento/credenciamentosvigentes.h"
#include "credenciamento/frameanexocredenciamento.h"
#include "credenciamento/listasparecer.h"
#include "credenciamento/situacao.h"
#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "ui_formdescredenciamento.h"

namespace credenciamento {

TFormDescredenciamento::TFormDescredenciamento(const frame::Contexto& contexto, QWidget* parent)
    : TFormCredenciamentoVigente(contexto, parent),
      ui(std::make_unique<Ui::TFormDescredenciamento>()), QueryDescredenciamento(Conexao())
{
    setObjectName(QStringLiteral("FormDescredenciamento"));
    setWindowTitle(QStringLiteral("Solicitação de Descredenciamento"));
    DSDescredenciamento.setParent(this);
    DSDescredenciamento.setObjectName(QStringLiteral("DSDescredenciamento"));

    // The credentialing's current history row, shown and never written: the
    // save adds the new request's row.
    QueryDescredenciamento.setSql(
        QStringLiteral("SELECT H.CodSolCredenciamento, H.DataSolicitacao, H.SitCredenciamento, "
                       "H.DataInicio, H.DataFim, H.PropostaAtuacao, H.AtoLegalComissaoPG, "
                       "H.DataUltimaAtu, H.UsuarioUltimaAtu, D.IdentificacaoDocumento, "
                       "D.DataEmissao FROM HISTORICOSOLCREDENCIAMENTO H LEFT JOIN "
                       "ADMINI.DIPLOMALEGAL D ON D.DiplomaLegal = H.AtoLegalComissaoPG WHERE "
                       "H.CodSolCredenciamento = :CodSolCredenciamento AND %1")
            .arg(CondicaoHistoricoAtual(QStringLiteral("H"))));
    QueryDescredenciamento.addField(campoTexto(QStringLiteral("IdentificacaoDocumento"), 25));
    for (const char* nome : {"DataEmissao", "DataSolicitacao", "DataInicio", "DataFim"})
        QueryDescredenciamento.addField(campoData(QString::fromLatin1(nome)));
    // The query opens below with code 0, before a choice; Escolhido puts the real code in its
    // place.
    QueryDescredenciamento.setParam(kCodigo, 0);
    // With cached updates, posting the row sends nothing to the database by itself; applying it
    // calls the handler below, which does the writing.
    QueryDescredenciamento.setCachedUpdates(true);
    QueryDescredenciamento.events().updateRecord = [this](db::DataSet&, db::UpdateKind tipo) {
        return Grava(tipo);
    };
    DSDescredenciamento.setDataSet(&QueryDescredenciamento);
    DSDescredenciamento.setAutoEdit(false);

    ui->setupUi(PainelDaJanela(*this));
    ui::bindControls(*this);
    for (QWidget* w :
         {static_cast<QWidget*>(ui->DBEditDataSolicitacao), static_cast<QWidget*>(ui->DBEditFim),
          static_cast<QWidget*>(ui->DBEditAta), static_cast<QWidget*>(ui->DBEditDataAta)})
        w->setEnabled(false);
    ui->DBMemoOutrasInformacoes->setReadOnly(true);

    SetIDENTIFICACAO(QStringLiteral("pg0255"));
    SetDataSetAtivo(&QueryDescredenciamento);
    QueryDescredenciamento.open();
    LigaEscolha(PainelDe(*ui), ui->FrameAnexo, &QueryDescredenciamento);
    FormCreate();
    // The browsing state comes last, so that its button choices stand over those FormCreate may
    // leave.
    AlteraEstadoForm(EstadoForm::Navegando);
}

TFormDescredenciamento::~TFormDescredenciamento() = default;

void TFormDescredenciamento::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    const bool escrevendo = estado != EstadoForm::Navegando;
    // Only the search starts a request: browsing offers it alone.
    if (escrevendo)
        Estado_dos_Botoes(
            BotoesBarra{.salvar = Botao::Liga, .cancelar = Botao::Liga, .localizar = Botao::Liga});
    else
        Estado_dos_Botoes(BotoesBarra{.localizar = Botao::Liga});
    // The inputs follow the same flag as the save button: without a chosen credentialing there is
    // nothing to date or attach to.
    ui->EditDataDescredenciamento->setEnabled(escrevendo);
    ui->FrameAnexo->setEnabled(escrevendo);
    HabilitaBotoesEscolha(escrevendo);
}

QString TFormDescredenciamento::AplicacaoDaLista() const
{
    return QStringLiteral("pg0255");
}

// Not while a decredentialing of it waits for the Chamber or for its diligence.
QString TFormDescredenciamento::CondicaoDaLista() const
{
    // SC is the list's own request and SCC one made from it. SCC counts by its current history row
    // alone, so a decredentialing once requested but since decided no longer hides the
    // credentialing.
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM SOLICITACAOCREDENCIAMENTO SCC JOIN "
                          "HISTORICOSOLCREDENCIAMENTO HC ON HC.CodSolCredenciamento = "
                          "SCC.CodSolCredenciamento AND %1 WHERE SCC.SolCredenciamentoOrigem = "
                          "SC.CodSolCredenciamento AND HC.SitCredenciamento IN (%2, %3))")
        .arg(CondicaoHistoricoAtual(QStringLiteral("HC")))
        .arg(int(DescredenciamentoSolicitado))
        .arg(int(DescredenciamentoEmDiligencia));
}

int TFormDescredenciamento::SituacaoGravada() const
{
    return DescredenciamentoSolicitado;
}

void TFormDescredenciamento::Escolhido(db::DataSet&)
{
    ui->EditDataDescredenciamento->clear();
    QueryDescredenciamento.close();
    QueryDescredenciamento.setParam(kCodigo, m_origem);
    QueryDescredenciamento.open();
    // The row must be in edit before the date can be set. Setting it also changes the row, which
    // gives the save a Modify to pass to Grava.
    TFormAncestral::Alteracao();
    // One value at midnight, kept in m_data for the checks, the history row and the attachments,
    // so a save made after the day turns still uses the day of the choice.
    m_data = meiaNoite(db::Clock::instance().today());
    QueryDescredenciamento.field(kDataSolicitacao).setValue(m_data);
    AlteraEstadoForm(EstadoForm::Edicao);
}

void TFormDescredenciamento::LimpaEscolha()
{
    TFormCredenciamentoVigente::LimpaEscolha();
    ui->EditDataDescredenciamento->clear();
}

bool TFormDescredenciamento::PassouConsistenciaAntesSalvamento(QWidget*& controle,
                                                               QString& mensagem)
{
    controle = ui->EditDataDescredenciamento;
    // Anything but a full, real date in this format is invalid, so empty text and a 31/02 both end
    // as a missing date.
    const QDate dia =
        QDate::fromString(ui->EditDataDescredenciamento->text(), QStringLiteral("dd/MM/yyyy"));
    if (!dia.isValid()) {
        mensagem = falta("Data de Descredenciamento");
        return false;
    }
    // Both ends are accepted: requested on the 10th with the credentialing ending on the 30th,
    // days 10 to 30 pass and 9 or 31 do not.
    if (dia < m_data.date()) {
        mensagem = QStringLiteral(
            "Data de Descredenciamento deve ser maior que Data de Início! Verifique.");
        return false;
    }
    if (dia > m_fim) {
        mensagem =
            QStringLiteral("Data de Descredenciamento deve ser menor que Data de Fim! Verifique.");
        return false;
    }
    if (!FrameAnexo->ConsisteAnexo(controle, mensagem))
        return false;
    controle = nullptr;
    return true;
}

void TFormDescredenciamento::ProcedimentosAntesPostDatasetAtivo(bool)
{
    // The origin is checked before a code is taken for the new request; Grava needs both, m_origem
    // to copy from and m_codigo to write under.
    ExigeOrigem();
    ReservaCodigo();
}

db::UpdateAction TFormDescredenciamento::Grava(db::UpdateKind tipo)
{
    // Inserts and deletes are reported as done with nothing written; a save here comes as a change
    // of the shown row.
    if (tipo != db::UpdateKind::Modify)
        return db::UpdateAction::Applied;
    // One connection and one reading of the clock serve the request and its history row, so both
    // carry the same DataUltimaAtu.
    const QSqlDatabase base = Conexao();
    const QDateTime agora = db::Clock::nowOn(base);
    const qlonglong usuarioAtual = usuario().CodPessoa.toLongLong();
    // Written without the check: rows this save inserted: the new request,
    // copied from the origin held and compared as read (ExigeOrigem) above,
    // its history row and attachments; the history row this window read is
    // not written.
    CopiaSolicitacao(base, m_origem, m_codigo);
    // Written without the check: rows this save inserted: the new request
    // CopiaSolicitacao wrote just above.
    db::execOneRow(
        base,
        QStringLiteral("UPDATE SOLICITACAOCREDENCIAMENTO SET UsuarioUltimaAtu = :Usuario, "
                       "DataUltimaAtu = :Agora WHERE CodSolCredenciamento = :Codigo"),
        {{QStringLiteral("Usuario"), usuarioAtual},
         {QStringLiteral("Agora"), agora},
         {QStringLiteral("Codigo"), m_codigo}});
    const QDate dia =
        QDate::fromString(ui->EditDataDescredenciamento->text(), QStringLiteral("dd/MM/yyyy"));
    // The request is copied before the history row that refers to it. The start stays the
    // credentialing's and the end becomes the chosen day: in force from day 1 to 30 and leaving on
    // 20, the new row says 1 to 20.
    db::exec(base,
             QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                            "DataSolicitacao, SitCredenciamento, DataInicio, DataFim, "
                            "DataUltimaAtu, UsuarioUltimaAtu) VALUES (:Codigo, :Data, :Situacao, "
                            ":Inicio, :Fim, :Agora, :Usuario)"),
             {{QStringLiteral("Codigo"), m_codigo},
              {QStringLiteral("Data"), m_data},
              {QStringLiteral("Situacao"), int(DescredenciamentoSolicitado)},
              {QStringLiteral("Inicio"), meiaNoite(m_inicio)},
              {QStringLiteral("Fim"), meiaNoite(dia)},
              {QStringLiteral("Agora"), agora},
              {QStringLiteral("Usuario"), usuarioAtual}});
    // The attachments go under the same code and date as the history row just inserted.
    FrameAnexo->Salvar(m_codigo, 0, m_data);
    return db::UpdateAction::Applied;
}

} // namespace credenciamento
