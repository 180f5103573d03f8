/*
 * Turns a credentialing picked from the base window's list into a new request for its renewal.
 * Escolhido starts the insert in QueryHistorico and fills in the origin and the start date; after
 * the checks, the before-post hook demands the origin and reserves the code, and
 * GravaRecredenciamento writes the rows. These steps share m_origem, m_fim, m_codigo and m_data,
 * so they depend on running in that order.
 */
#include "credenciamento/formrecredenciamentodocente.h"

#include "credenciamento/campos.h"
#include "credenciamento/credenciamentosvigentes.h"
#include "credenciamento/frameanexocredenciamento.h"
#include "credenciamento/listasparecer.h"
#include "credenciamento/situacao.h"
#include "frame/diversasutils.h"
#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "ui_formrecredenciamentodocente.h"

namespace credenciamento {

TFormRecredenciamentoDocente::TFormRecredenciamentoDocente(const frame::Contexto& contexto,
                                                           QWidget* parent)
    : TFormCredenciamentoVigente(contexto, parent),
      ui(std::make_unique<Ui::TFormRecredenciamentoDocente>()), QueryHistorico(Conexao())
{
    setObjectName(QStringLiteral("FormRecredenciamentoDocente"));
    setWindowTitle(QStringLiteral("Solicitação de Recredenciamento de Docente"));
    DSHistorico.setParent(this);
    DSHistorico.setObjectName(QStringLiteral("DSHistorico"));

    // The new request's history row, written by the save's own statements.
    QueryHistorico.setSql(QStringLiteral(
        "SELECT H.CodSolCredenciamento, H.DataSolicitacao, H.SitCredenciamento, H.DataInicio, "
        "H.DataFim, H.PropostaAtuacao, H.DiplomaLegalCamaraPG, H.AtoLegalComissaoPG, "
        "H.DataUltimaAtu, H.UsuarioUltimaAtu, D.IdentificacaoDocumento, D.DataEmissao "
        "FROM HISTORICOSOLCREDENCIAMENTO H LEFT JOIN ADMINI.DIPLOMALEGAL D ON D.DiplomaLegal = "
        "H.AtoLegalComissaoPG WHERE H.CodSolCredenciamento = :CodSolCredenciamento"));
    QueryHistorico.addField(campoAta(kAta));
    for (const QString& nome : {kDataAta, kDataSolicitacao, kInicio, kFim})
        QueryHistorico.addField(campoData(nome));
    QueryHistorico.setParam(kCodigo, 0);
    // The query joins two tables and cannot describe the whole write by itself, so the posted row
    // is kept in the cache and handed to updateRecord, which writes the request, the history row
    // and the attachments.
    QueryHistorico.setCachedUpdates(true);
    // The request date is filled in here because its control stays disabled in every state;
    // midnight leaves a pure date for the comparisons and for the attachments.
    QueryHistorico.events().afterInsert = [](db::DataSet& q) {
        q.field(kDataSolicitacao).setValue(meiaNoite(db::Clock::instance().today()));
    };
    QueryHistorico.events().updateRecord = [this](db::DataSet&, db::UpdateKind tipo) {
        return GravaRecredenciamento(tipo);
    };
    DSHistorico.setDataSet(&QueryHistorico);
    DSHistorico.setAutoEdit(false);

    ui->setupUi(PainelDaJanela(*this));
    ui::bindControls(*this);

    SetIDENTIFICACAO(QStringLiteral("pg0087"));
    SetDataSetAtivo(&QueryHistorico);
    QueryHistorico.open();
    LigaEscolha(PainelDe(*ui), ui->FrameAnexo, &QueryHistorico);
    FormCreate();
    AlteraEstadoForm(EstadoForm::Navegando);
}

TFormRecredenciamentoDocente::~TFormRecredenciamentoDocente() = default;

void TFormRecredenciamentoDocente::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    const bool escrevendo = estado != EstadoForm::Navegando;
    BarraDaEscolha(escrevendo);
    for (QWidget* w :
         {static_cast<QWidget*>(ui->DBEditFim), static_cast<QWidget*>(ui->DBMemoOutrasInformacoes),
          static_cast<QWidget*>(ui->DBEditAta), static_cast<QWidget*>(ui->DBEditDataAta),
          static_cast<QWidget*>(ui->FrameAnexo)})
        w->setEnabled(escrevendo);
    // The start follows the credentialing renewed.
    ui->DBEditInicio->setEnabled(false);
    ui->DBEditDataSolicitacao->setEnabled(false);
}

void TFormRecredenciamentoDocente::Inclusao()
{
    Localiza();
}

QString TFormRecredenciamentoDocente::AplicacaoDaLista() const
{
    // The same code as the window's own identification, set in the constructor.
    return QStringLiteral("pg0087");
}

// Scope 5 is never renewed; a credentialing renewed already is not offered again.
QString TFormRecredenciamentoDocente::CondicaoDaLista() const
{
    // The last comparison keeps a request that names itself as its origin from hiding itself.
    // Request 40 with origin 40 is still offered; once a request 52 exists with origin 40, request
    // 40 leaves the list, whatever became of 52.
    return QStringLiteral("SC.EscopoCredenciamento <> 5 AND NOT EXISTS (SELECT 1 FROM "
                          "SOLICITACAOCREDENCIAMENTO SCC WHERE SCC.SolCredenciamentoOrigem = "
                          "SC.CodSolCredenciamento AND SCC.CodSolCredenciamento <> "
                          "SC.CodSolCredenciamento)");
}

int TFormRecredenciamentoDocente::SituacaoGravada() const
{
    // Must stay the same state that the before-post hook puts in the row and that GravaHistorico
    // receives.
    return RecredenciamentoSolicitado;
}

void TFormRecredenciamentoDocente::Escolhido(db::DataSet&)
{
    // Calls the ancestor directly: this class's own Inclusao only opens the list again, so calling
    // it here would never start the insert.
    TFormAncestral::Inclusao();
    // Until the save the row carries the origin's code; the new request gets its own from the
    // before-post hook.
    QueryHistorico.field(kCodigo).setValue(m_origem);
    // A credentialing that ends on 31 December is renewed from 1 January at midnight, leaving
    // neither a gap nor an overlap.
    QueryHistorico.field(kInicio).setValue(meiaNoite(m_fim.addDays(1)));
    AlteraEstadoForm(EstadoForm::Inclusao);
}

bool TFormRecredenciamentoDocente::PassouConsistenciaAntesSalvamento(QWidget*& controle,
                                                                     QString& mensagem)
{
    db::DataSet& q = QueryHistorico;
    if (!ConsistePeriodoEAta(q,
                             {ui->DBEditInicio, ui->DBEditFim, ui->DBEditAta, ui->DBEditDataAta,
                              ui->DBMemoOutrasInformacoes},
                             controle, mensagem))
        return false;
    const QDate inicio = q.field(kInicio).asDateTime().date();
    // This catches a credentialing that ended too long ago. If it ended on 10 March, the start is
    // 11 March; a request made on 20 March is refused.
    if (inicio < q.field(kDataSolicitacao).asDateTime().date()) {
        controle = ui->DBEditDataSolicitacao;
        mensagem =
            QStringLiteral("Data de Início deve ser maior que a Data de Solicitação! Verifique.");
        return false;
    }
    if (!FrameAnexo->ConsisteAnexo(controle, mensagem))
        return false;
    // Kept once every check has passed, for GravaRecredenciamento to file the attachments under
    // the request's date.
    m_data = meiaNoite(q.field(kDataSolicitacao).asDateTime().date());
    return true;
}

void TFormRecredenciamentoDocente::ProcedimentosAntesPostDatasetAtivo(bool inclusao)
{
    if (!inclusao)
        return;
    db::DataSet& q = QueryHistorico;
    // The origin is demanded before a code is reserved, so an origin that no longer qualifies
    // stops the save before anything is prepared or written.
    ExigeOrigem();
    ReservaCodigo();
    q.field(QStringLiteral("SitCredenciamento")).setValue(int(RecredenciamentoSolicitado));
    q.field(QStringLiteral("UsuarioUltimaAtu")).setValue(usuario().CodPessoa.toLongLong());
    q.field(QStringLiteral("DataUltimaAtu")).setValue(db::Clock::instance().now());
}

db::UpdateAction TFormRecredenciamentoDocente::GravaRecredenciamento(db::UpdateKind tipo)
{
    // This window creates requests and changes none: other kinds of update are reported as done
    // without writing.
    if (tipo != db::UpdateKind::Insert)
        return db::UpdateAction::Applied;
    // Written without the check: rows this save inserted: the request, its
    // history row and its attachments, from the origin held and compared as
    // read (ExigeOrigem) before this write. The one row read that may be
    // written, an existing instrument of the minutes typed (this window reads
    // none), is given their date and, as its subject, their identification
    // by RegistraDiplomaLegal, each only where it differs and only while as
    // its search read it inside this save.
    CopiaSolicitacao(Conexao(), m_origem, m_codigo);
    GravaHistorico(QueryHistorico, RecredenciamentoSolicitado);
    // The 0 stands where the diligence answer passes its turn number: these documents come with
    // the request itself and belong to no turn.
    FrameAnexo->Salvar(m_codigo, 0, m_data);
    return db::UpdateAction::Applied;
}

} // namespace credenciamento
