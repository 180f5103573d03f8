/*
 * Lets a program answer a request that the Chamber has put in diligence. Localiza offers the
 * requests waiting for an answer, and Escolhe loads the chosen one together with the version the
 * save will be checked against. The save posts Query1 merely to run the cycle: its rows are never
 * written, and the before-post hook inserts the program's turn, files the documents and queues the
 * notice. The notice leaves after the save, and the list is then offered again. m_codigo, m_versao
 * and the open attachments must all belong to the same choice.
 */
#include "credenciamento/formrespostadiligencia.h"

#include "components/localiza/pesquisa.h"
#include "credenciamento/campos.h"
#include "credenciamento/curriculo.h"
#include "credenciamento/diligencia.h"
#include "credenciamento/formhistoricodiligencia.h"
#include "credenciamento/frameanexocredenciamento.h"
#include "credenciamento/listasparecer.h"
#include "credenciamento/qrcredenciamentodocente.h"
#include "credenciamento/situacao.h"
#include "frame/clausuladireitos.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/messages.h"
#include "ui_formrespostadiligencia.h"

#include <QEvent>
#include <QPlainTextEdit>

namespace credenciamento {

namespace {

using localiza::Campo;

} // namespace

// The credentialing variant. The two states are joined by a comma because Localiza places the text
// as it is inside an IN list.
TFormRespostaDiligencia::TFormRespostaDiligencia(const frame::Contexto& contexto, QWidget* parent)
    : TFormRespostaDiligencia(contexto,
                              {"pg0218", "Solicitação de Credenciamento em Diligência",
                               QStringLiteral("%1, %2")
                                   .arg(int(CredenciamentoEmDiligencia))
                                   .arg(int(RecredenciamentoEmDiligencia)),
                               TipoAviso::RespostaCredenciamento},
                              parent)
{
}

// Builds the window for either variant; the variant supplies the application code, the title, the
// states listed and the kind of notice.
TFormRespostaDiligencia::TFormRespostaDiligencia(const frame::Contexto& contexto,
                                                 const Variante& variante, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormRespostaDiligencia>()),
      Query1(Conexao()), m_variante(variante), m_fila(Conexao())
{
    setObjectName(QStringLiteral("FormRespostaDiligencia"));
    // The titles hold accented letters and are decoded as UTF-8; the application codes are plain
    // ASCII, so Latin-1 is enough for them.
    setWindowTitle(QString::fromUtf8(variante.titulo));
    DSSolicitacao.setParent(this);
    DSSolicitacao.setObjectName(QStringLiteral("DSSolicitacao"));
    DSSolicitacao.setAutoEdit(false);
    // Every history row of the request, the latest first, with the Chamber's
    // latest text: a request without turns has no row here.
    Query1.setSql(
        QStringLiteral(
            "SELECT S.CodSolCredenciamento, S.CodPessoa, S.CodExaminadorExterno, S.CodOrgao, "
            "S.CodTipoVinculoCredenciado, S.EscopoCredenciamento, S.CodAtividadeEnsino, "
            "S.CodCurso, S.CodGrupoNivelCredenciado, S.CodPessoaAlunoPG, S.NrSeqAlunoCursoPG, "
            "S.SolCredenciamentoOrigem, H.DataSolicitacao, H.SitCredenciamento, H.DataInicio, "
            "H.DataFim, H.PropostaAtuacao, H.AtoLegalComissaoPG, O.NomeOrgao, "
            "COALESCE(P.NomePessoa, E.NomePessoaExterna) AS NomePessoa, "
            "V.DenominacaoVinculoCredenciado, %1 AS Escopo, DL.IdentificacaoDocumento, "
            "DG.Parecer AS ParecerCamara "
            "FROM SOLICITACAOCREDENCIAMENTO S "
            "JOIN HISTORICOSOLCREDENCIAMENTO H ON H.CodSolCredenciamento = S.CodSolCredenciamento "
            "JOIN DILIGENCIACREDENCIAMENTO DG ON DG.CodSolCredenciamento = "
            "S.CodSolCredenciamento AND DG.NrSeqDiligenciaCredenciamento = (SELECT "
            "MAX(X.NrSeqDiligenciaCredenciamento) FROM DILIGENCIACREDENCIAMENTO X WHERE "
            "X.CodSolCredenciamento = S.CodSolCredenciamento) "
            "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = S.CodOrgao "
            "LEFT JOIN ADMINI.v_PESSOA P ON P.CodPessoa = S.CodPessoa "
            "LEFT JOIN PESSOAEXTERNAENSINO E ON E.CodPessoaExterna = S.CodExaminadorExterno "
            "LEFT JOIN TIPOVINCULOCREDENCIADO V ON V.CodTipoVinculoCredenciado = "
            "S.CodTipoVinculoCredenciado "
            "LEFT JOIN ADMINI.DIPLOMALEGAL DL ON DL.DiplomaLegal = H.AtoLegalComissaoPG %2"
            "WHERE S.CodSolCredenciamento = :CodSolCredenciamento "
            "ORDER BY H.DataSolicitacao DESC")
            .arg(SqlEscopoTexto(QStringLiteral("S")),
                 JuncoesEscopo(QStringLiteral("S"), QStringLiteral("EscopoCredenciamento"))));
    Query1.addField(campoTexto(QStringLiteral("Escopo"), 255));
    for (const char* nome : {"DataSolicitacao", "DataInicio", "DataFim"})
        Query1.addField(campoData(QString::fromLatin1(nome)));
    // Caching lets this joined query enter edit mode and be posted like a table. The handler below
    // then answers Applied for every row, so the post leaves the history rows untouched.
    Query1.setCachedUpdates(true);
    // The turn is written before the post; the rows read are never written.
    // Written without the check: rows this save inserted: the turn and its
    // listings, written after the request and every history row were held
    // and compared as read (m_versao.Exige); the attachments compare their
    // own rows.
    Query1.events().updateRecord = [](db::DataSet&, db::UpdateKind) {
        return db::UpdateAction::Applied;
    };
    // A value is needed before the query is opened further down, when no request has been chosen
    // yet.
    Query1.setParam(kCodigo, 0);
    DSSolicitacao.setDataSet(&Query1);

    ui->setupUi(PainelDaJanela(*this));
    FrameAnexo = ui->FrameAnexo;
    ui::bindControls(*this);
    // Controls bound to a field only display the request, since an edit in them would never be
    // written. Those inside the attachments frame are skipped, at whatever depth, and left to the
    // frame. This has to run after setupUi, which creates the controls.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->property("dataField").isValid() && w->parentWidget() != FrameAnexo &&
            !FrameAnexo->isAncestorOf(w))
            w->setEnabled(false);
    // Enabled again after the loop above because Qt delivers no mouse events to a disabled widget,
    // and a double click here opens the full text.
    ui->DBMemoParecerCamara->setEnabled(true);
    // A text edit receives its mouse events through its viewport, so the filter is installed there
    // as well as on the control itself.
    ui->DBMemoParecerCamara->viewport()->installEventFilter(this);
    ui->DBMemoParecerCamara->installEventFilter(this);

    connect(ui->BtnHistoricoDiligencia, &QPushButton::clicked, this,
            ui::reporting([this] { TFormHistoricoDiligencia::Abre(this->contexto(), m_codigo); }));
    connect(ui->BtnVinculosQorva, &QPushButton::clicked, this, ui::reporting([this] {
                // An external examiner has no CodPessoa, so there is no person whose bonds could
                // be opened.
                if (Query1.field(QStringLiteral("CodPessoa")).isNull())
                    return;
                AbreVinculosQorva(this->contexto(),
                                  Query1.field(QStringLiteral("CodPessoa")).asInteger());
            }));
    connect(ui->BtnCurriculoLattes, &QPushButton::clicked, this, ui::reporting(AbreCurriculo));
    ui::onClick(ui->BtnImprimir, this, &TFormRespostaDiligencia::Imprimir);

    SetIDENTIFICACAO(QString::fromLatin1(variante.codigo));
    SetDataSetAtivo(&Query1);
    Query1.open();
    FrameAnexo->SetDataBase(Conexao(), usuario().CodPessoa);
    FrameAnexo->SetDataSet(&Query1);
    LocalizaHabilitado = true;
    FormCreate();
    AlteraEstadoForm(EstadoForm::Navegando);
}

TFormRespostaDiligencia::~TFormRespostaDiligencia() = default;

void TFormRespostaDiligencia::FormActivate()
{
    TFormAncestral::FormActivate();
    // The state is read from Query1 instead of being assumed: coming back to the window in the
    // middle of an answer keeps the reply open for typing.
    AlteraEstadoForm(emEdicao(&Query1) ? EstadoForm::Edicao : EstadoForm::Navegando);
}

void TFormRespostaDiligencia::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    const bool navegando = estado == EstadoForm::Navegando;
    // False before the first choice and again after a save, which closes Query1; the buttons that
    // act on a request all depend on it. isActive is tested first so that a closed query is not
    // asked for its rows.
    const bool escolhida = Query1.isActive() && !Query1.isEmpty();
    if (navegando)
        Estado_dos_Botoes(BotoesBarra{.alterar = frame::liga(direitos().alterar && escolhida),
                                      .localizar = Botao::Liga});
    else
        Estado_dos_Botoes(BotoesBarra::emEdicao());
    // The reply is not bound to Query1, so its state is set by hand: open while answering, closed
    // while browsing.
    ui->MemoResposta->setEnabled(!navegando);
    ui->BtnHistoricoDiligencia->setEnabled(navegando && escolhida);
    ui->BtnVinculosQorva->setEnabled(navegando && escolhida &&
                                     !Query1.field(QStringLiteral("CodPessoa")).isNull());
    // Without an address for the curriculum the button would have nothing to open, so it stays
    // off.
    ui->BtnCurriculoLattes->setEnabled(navegando && escolhida && !UrlCurriculo().isEmpty());
    ui->BtnImprimir->setEnabled(navegando && escolhida);
}

// A request is listed when its highest-numbered turn belongs to the Chamber. With turn 1 from the
// Chamber it is offered; once the program answers with turn 2 it drops out, and a turn 3 from the
// Chamber brings it back, provided the latest history row is in one of the variant's states.
void TFormRespostaDiligencia::Localiza()
{
    // The Chamber spoke last, and the request's latest history row is still
    // in the diligence this window answers.
    QString interna =
        QStringLiteral(
            "SELECT S.CodOrgao, SUBSTR(O.NomeOrgao, 30, 75) AS NomeOrgao, "
            "COALESCE(P.NomePessoa, E.NomePessoaExterna) AS NomePessoa, "
            "COALESCE(P.NomeConsulta, E.NomeConsulta) AS NomeConsulta, S.CodSolCredenciamento, "
            "D.NrSeqDiligenciaCredenciamento, H.DataSolicitacao "
            "FROM DILIGENCIACREDENCIAMENTO D "
            "JOIN SOLICITACAOCREDENCIAMENTO S ON S.CodSolCredenciamento = D.CodSolCredenciamento "
            "JOIN HISTORICOSOLCREDENCIAMENTO H ON H.CodSolCredenciamento = "
            "S.CodSolCredenciamento AND H.DataSolicitacao = (SELECT MAX(H2.DataSolicitacao) FROM "
            "HISTORICOSOLCREDENCIAMENTO H2 WHERE H2.CodSolCredenciamento = "
            "S.CodSolCredenciamento) "
            "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = S.CodOrgao "
            "LEFT JOIN ADMINI.PESSOA P ON P.CodPessoa = S.CodPessoa "
            "LEFT JOIN PESSOAEXTERNAENSINO E ON E.CodPessoaExterna = S.CodExaminadorExterno "
            "WHERE D.CodOrgaoDiligencia = %1 AND D.NrSeqDiligenciaCredenciamento = (SELECT "
            "MAX(D2.NrSeqDiligenciaCredenciamento) FROM DILIGENCIACREDENCIAMENTO D2 WHERE "
            "D2.CodSolCredenciamento = D.CodSolCredenciamento) AND H.SitCredenciamento IN (%2) "
            "AND (P.CodPessoa IS NOT NULL OR E.CodPessoaExterna IS NOT NULL)")
            .arg(kOrgaoCamara)
            .arg(m_variante.situacoes);
    // A user without full scope sees just the programs where they hold a right to this
    // application. The condition is added to the inner query because the alias S does not exist
    // outside it.
    if (!usuario().EscopoTotal)
        interna +=
            QStringLiteral(" AND ") +
            frame::existeDireitoNoOrgao(QStringLiteral("S.CodOrgao"),
                                        frame::aplicacaoSql(QLatin1String(m_variante.codigo)));
    // The inner query is wrapped as X so that the search can filter and sort on plain columns: the
    // names are computed there from either the person or the external examiner.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaRespostaDiligencia", "Selecione a Solicitação",
        {QStringLiteral("SELECT X.CodSolCredenciamento, X.NomePessoa, X.NomeConsulta, "
                        "X.NomeOrgao, X.CodOrgao, X.NrSeqDiligenciaCredenciamento, "
                        "X.DataSolicitacao"),
         QStringLiteral("FROM (") + interna + QStringLiteral(") X"),
         QStringLiteral("ORDER BY X.DataSolicitacao DESC")},
        {Campo("CodSolCredenciamento", "Credenciamento")
             .tipo("INTEGER")
             .largura(90)
             .sql("X.CodSolCredenciamento")
             .visivel(),
         Campo("NomePessoa", "Nome").tipo("VARCHAR(75)").largura(220).sql("X.NomePessoa").visivel(),
         localiza::CampoNomeConsulta("Nome", "X.NomeConsulta").atual(),
         Campo("NomeOrgao", "Programa de Pós")
             .tipo("VARCHAR(75)")
             .largura(220)
             .sql("X.NomeOrgao")
             .visivel(),
         Campo("DataSolicitacao", "DataSolicitacao")
             .tipo("TIMESTAMP")
             .largura(90)
             .sql("X.DataSolicitacao")
             .visivel(),
         Campo("CodOrgao").tipo("INTEGER").largura(10).sql("X.CodOrgao"),
         Campo("NrSeqDiligenciaCredenciamento")
             .tipo("INTEGER")
             .largura(10)
             .sql("X.NrSeqDiligenciaCredenciamento")});
    // Cancelling the search closes the window. As Localiza also runs after each save, this is also
    // how a series of answers ends.
    if (!d->Escolhe([this](db::DataSet& q) { Escolhe(q.field(kCodigo).asInteger()); })) {
        FechaDepois(*this);
        return;
    }
}

void TFormRespostaDiligencia::Escolhe(qlonglong codigo)
{
    // The previous request's attachments and rows are closed before the new code is set, so that
    // nothing of the old choice remains beside the new one.
    m_codigo = codigo;
    FrameAnexo->FechaAnexos();
    Query1.close();
    Query1.setParam(kCodigo, codigo);
    Query1.open();
    // The snapshot that the save and the printing compare with the database; it has to be read
    // anew with each choice.
    m_versao = VersaoSolicitacao::Le(Conexao(), codigo);
    // Query1 stands on its first row, which the descending order makes the latest history row, so
    // the attachments opened are those of that date.
    FrameAnexo->AbreAnexos(codigo, Query1.field(kDataSolicitacao).asDateTime());
    AlteraEstadoForm(EstadoForm::Navegando);
}

bool TFormRespostaDiligencia::PassouConsistenciaAntesSalvamento(QWidget*& controle,
                                                                QString& mensagem)
{
    // An empty reply stops the save before the attachments are checked; controle tells the caller
    // which control is at fault.
    if (ui->MemoResposta->toPlainText().isEmpty()) {
        controle = ui->MemoResposta;
        mensagem = QStringLiteral("Campo 'Resposta do Programa' é obrigatório!");
        return false;
    }
    return FrameAnexo->ConsisteAnexo(controle, mensagem);
}

void TFormRespostaDiligencia::ProcedimentosAntesTransacao(bool)
{
    // Done ahead of the transaction, so a database rollback does not reach it; a failed save is
    // answered by SalvamentoDesfeito in the undo hook below.
    FrameAnexo->EnviaAnexos(m_codigo);
}

void TFormRespostaDiligencia::ProcedimentosAntesPostDatasetAtivo(bool)
{
    const QSqlDatabase base = Conexao();
    // A diligence the Chamber closed, or another answer, since the request
    // was read: nothing is written and the answer stays typed.
    m_versao.Exige(base);
    const db::Params pedido{{QStringLiteral("S"), m_codigo}};
    // The number returned identifies this answer's turn and ties the documents filed below to it.
    const int turno = InsereDiligencia(
        base, m_codigo, Turno::Programa,
        RetratoGravado(base, m_codigo, Query1.field(kDataSolicitacao).asDateTime()),
        ui->MemoResposta->toPlainText(), usuario().CodPessoa.toLongLong());
    // The documents go to the request's latest history row, found here by its greatest date.
    const QDateTime ultima =
        db::select(base,
                   QStringLiteral("SELECT MAX(DataSolicitacao) AS DataSolicitacao FROM "
                                  "HISTORICOSOLCREDENCIAMENTO WHERE CodSolCredenciamento = :S"),
                   pedido)
            .dateTime(0, kDataSolicitacao);
    // What the row already held stays its own: only this answer's documents
    // are listed for the turn.
    const db::RowSet guardados =
        db::select(base,
                   QStringLiteral("SELECT NomeArquivoDocumento FROM ANEXOSOLCREDENCIAMENTO WHERE "
                                  "CodSolCredenciamento = :S AND %1")
                       .arg(db::Dialect::of(base).sameInstant(QStringLiteral("DataSolicitacao"),
                                                              QStringLiteral(":D"))),
                   {{QStringLiteral("S"), m_codigo}, {QStringLiteral("D"), ultima}});
    // The stored names had to be read before this call, since afterwards old and new documents
    // could not be told apart. If the row held a.pdf and b.pdf and the answer adds c.pdf, the turn
    // is first listed with all three; the loop below then removes a.pdf and b.pdf from the turn's
    // listing, leaving c.pdf. The attachments' own rows are not deleted.
    FrameAnexo->Salvar(m_codigo, turno, ultima);
    // Written without the check: rows this save inserted: the listings of
    // the turn inserted above that Salvar just wrote for documents the
    // history row already held.
    for (const QVariantList& linha : guardados.rows())
        db::exec(base,
                 QStringLiteral("DELETE FROM DILIGENCIAANEXOSOLCREDENCIAMEN WHERE "
                                "CodSolCredenciamento = :S AND NrSeqDiligenciaCredenciamento = "
                                ":T AND NomeArquivoDocumento = :N"),
                 {{QStringLiteral("S"), m_codigo},
                  {QStringLiteral("T"), turno},
                  {QStringLiteral("N"), linha.value(0)}});
    DadosAviso dados;
    dados.codSolCredenciamento = m_codigo;
    dados.codOrgao = Query1.field(QStringLiteral("CodOrgao")).asInteger();
    dados.nomeDocente = Query1.field(QStringLiteral("NomePessoa")).asString();
    // The state as loaded: the answer adds a turn but leaves the request in diligence.
    dados.situacao = int(Query1.field(QStringLiteral("SitCredenciamento")).asInteger());
    // The notice is placed in m_fila and leaves in ProcedimentosAposSalvamento, so a save that
    // fails sends nothing.
    EnviaAvisoCredenciamento(m_fila, m_variante.aviso, dados);
}

// The notices queued inside the save go with it.
void TFormRespostaDiligencia::DesfazProcedimentosAntesTransacao(bool)
{
    m_fila.Descarta();
    // MemoResposta is not cleared here: the reply stays typed and the save can be tried again.
    FrameAnexo->SalvamentoDesfeito();
}

void TFormRespostaDiligencia::Cancelamento()
{
    TFormAncestral::Cancelamento();
    // The base may return with the edit still open. The attachments and the typed reply are
    // dropped only once Query1 has really left edit mode.
    if (!emEdicao(&Query1)) {
        FrameAnexo->CancelaAnexos();
        ui->MemoResposta->clear();
    }
}

void TFormRespostaDiligencia::ProcedimentosAposSalvamento(bool)
{
    FrameAnexo->SalvamentoConcluido();
    // The answer is already committed at this point, so an error in sending is reported to the
    // user and the window still goes on to reset itself.
    ui::reportErrors([this] { m_fila.Envia(); });
    ui->MemoResposta->clear();
    FrameAnexo->FechaAnexos();
    // The query is closed and the code cleared before the state is set, so that AlteraEstadoForm
    // finds no request chosen and turns its buttons off. The list comes last, over a window
    // already empty.
    Query1.close();
    m_codigo = 0;
    AlteraEstadoForm(EstadoForm::Navegando);
    Localiza();
}

void TFormRespostaDiligencia::Imprimir()
{
    if (!Query1.isActive() || Query1.isEmpty())
        return;
    // The version is checked before the report is built: if the request has changed since it was
    // chosen, the printing stops here instead of showing something other than what is on screen.
    db::save(Conexao(), [this] { m_versao.Exige(Conexao()); });
    TQRCredenciamentoDocente relatorio(Conexao());
    relatorio.CarregaLogotipoOrgao(int(Query1.field(QStringLiteral("CodOrgao")).asInteger()));
    relatorio.InicializaRelatorio(
        m_codigo, int(Query1.field(QStringLiteral("SitCredenciamento")).asInteger()),
        Query1.field(kDataSolicitacao).asDateTime(), false);
    // This is the report's own query, not the window's: the window can have a request open while
    // the report finds no rows for it.
    if (relatorio.Query1.isEmpty()) {
        ui::msg().information(QStringLiteral("Não há dados para impressão."));
        return;
    }
    relatorio.Preview();
}

bool TFormRespostaDiligencia::eventFilter(QObject* objeto, QEvent* evento)
{
    // A double click on the Chamber's text shows it whole in a message. The click may reach either
    // the memo or its viewport, so both are accepted.
    if (evento->type() == QEvent::MouseButtonDblClick &&
        (objeto == ui->DBMemoParecerCamara || objeto == ui->DBMemoParecerCamara->viewport())) {
        if (Query1.isActive() && !Query1.isEmpty())
            ui::msg().information(Query1.field(QStringLiteral("ParecerCamara")).asString());
        // The event is consumed even when no request is open, so the memo does not also select the
        // word under the pointer.
        return true;
    }
    return TFormAncestral::eventFilter(objeto, evento);
}

// The decredentialing variant follows the same path from search to notice; its list of states has
// a single entry, which suits the IN list just as well.
TFormRespostaDiligenciaDescredenciamento::TFormRespostaDiligenciaDescredenciamento(
    const frame::Contexto& contexto, QWidget* parent)
    : TFormRespostaDiligencia(contexto,
                              {"pg0261", "Solicitação de Descredenciamento em Diligência",
                               QString::number(int(DescredenciamentoEmDiligencia)),
                               TipoAviso::RespostaDescredenciamento},
                              parent)
{
    // Set after the base constructor has run, replacing the object name given there so that the
    // two windows can be told apart.
    setObjectName(QStringLiteral("FormRespostaDiligenciaDescredenciamento"));
}

} // namespace credenciamento
