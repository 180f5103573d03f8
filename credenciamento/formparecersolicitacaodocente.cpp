/*
 * Records the Chamber's verdict on a credentialing or decredentialing request. Localiza offers the
 * requests, AbreSolicitacao loads the chosen one and keeps its version, and VereditoClick puts the
 * new situation in the row. A save goes through PassouConsistenciaAntesSalvamento, then
 * ProcedimentosAntesPostDatasetAtivo, which checks the version and registers the acts, then
 * GravaParecer, which writes the tables and queues the notice. ProcedimentosAposSalvamento sends
 * the notice, prints if asked and searches again. The flag m_descredenciamento, fixed at
 * construction, changes the situations, the checks, the texts and the application code.
 */
#include "credenciamento/formparecersolicitacaodocente.h"

#include "components/diplomalegal/dbdiplomalegal.h"
#include "components/diplomalegal/formdiplomalegal.h"
#include "components/localiza/pesquisa.h"
#include "credenciamento/campos.h"
#include "credenciamento/curriculo.h"
#include "credenciamento/diligencia.h"
#include "credenciamento/formconfirmasolcred.h"
#include "credenciamento/formcredenciamentos.h"
#include "credenciamento/formhistoricodiligencia.h"
#include "credenciamento/formpareceristas.h"
#include "credenciamento/frameescopocredenciamento.h"
#include "credenciamento/instrumento.h"
#include "credenciamento/listasparecer.h"
#include "credenciamento/qrcredenciamentodocente.h"
#include "credenciamento/regrascredenciamento.h"
#include "credenciamento/relparecer.h"
#include "credenciamento/situacao.h"
#include "frame/atividadeensinosumula.h"
#include "frame/clausuladireitos.h"
#include "frame/diversasutils.h"
#include "frame/ordemtab.h"
#include "frame/previewaberto.h"
#include "platform/db/clock.h"
#include "platform/db/holdasread.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/util/peererror.h"
#include "ui_formparecersolicitacaodocente.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>

namespace credenciamento {

namespace {

using localiza::Campo;

const QString kSituacao = QStringLiteral("SitCredenciamento");
// Not a column of the history: the query supplies it as a null, the user types it, and the save
// turns it into the key kept in DiplomaLegalCamaraPG. DataParecer works the same way.
const QString kNumero = QStringLiteral("NumeroParecer");
// The Chamber's opinion number: up to five digits, the slash, the year,
// each digit one that may be left out (a Qt mask's 0).
const QString kMascaraNumeroParecer = QStringLiteral("00000/0000;_");
const QString kDataParecer = QStringLiteral("DataParecer");
const QString kMotivo = QStringLiteral("TextoSitCredenciamento");
const QString kOrigem = QStringLiteral("SolCredenciamentoOrigem");
// The two texts the search computes in its Vinculo column: the first when the request has a
// CodPessoa, the second otherwise. They must stay equal to the literals in that SQL.
const QString kServidor = QStringLiteral("Servidor");
const QString kExterno = QStringLiteral("Externo");
// The request's own code, read from the request under a name of its own.
const QString kPedido = QStringLiteral("CodPedido");

// The kind of act under which the Chamber's opinion is registered.
constexpr int kTipoParecerCamara = 14;
// The committee's minutes, of the graduate system's kind of act.
constexpr qlonglong kSistemaPosGraduacao = 5;

// Approval, diligence and refusal of a first request (1) or an alteration
// (10) differ from those of a recredentialing or an answered diligence.
bool Primeira(int anterior)
{
    // Any other situation leads to the recredentialing verdicts, an answered
    // CredenciamentoEmDiligencia included.
    return anterior == CredenciamentoSolicitado || anterior == AlteracaoSolicitada;
}

// The verdicts of both kinds of request.
bool Aprovacao(int s)
{
    return s == CredenciamentoAprovado || s == RecredenciamentoAprovado ||
           s == DescredenciamentoAprovado;
}

// Cancelado belongs neither here nor to Aprovacao or EmDiligencia, so the callers treat it as the
// case left over.
bool Indeferimento(int s)
{
    return s == CredenciamentoIndeferido || s == RecredenciamentoIndeferido ||
           s == DescredenciamentoIndeferido;
}

// An empty text becomes a null, so a code left blank is stored as no value instead of an empty
// string.
QVariant nuloSeVazio(const db::Field& f)
{
    return f.isNull() || f.asString().isEmpty() ? QVariant() : f.value();
}

} // namespace

// The credentialing window; the decredentialing class goes through the constructor below with the
// flag set.
TFormParecerSolicitacaoDocente::TFormParecerSolicitacaoDocente(const frame::Contexto& contexto,
                                                               QWidget* parent)
    : TFormParecerSolicitacaoDocente(contexto, false, parent)
{
}

// Sets up the window for both kinds of request. The fields, handlers and starting parameters come
// before the data sets are attached, setupUi before anything that touches a control, and both
// queries are open before the scope frames receive the data set. It ends in browsing state with no
// request loaded.
TFormParecerSolicitacaoDocente::TFormParecerSolicitacaoDocente(const frame::Contexto& contexto,
                                                               bool descredenciamento,
                                                               QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormParecerSolicitacaoDocente>()),
      QueryHistorico(Conexao()), QueryAnexo(Conexao()), m_fila(Conexao()),
      m_descredenciamento(descredenciamento)
{
    setObjectName(descredenciamento ? QStringLiteral("FormParecerSolicitacaoDescredenciamento")
                                    : QStringLiteral("FormParecerSolicitacaoDocente"));
    setWindowTitle(descredenciamento
                       ? QStringLiteral("Parecer sobre Solicitação de Descredenciamento de Docente")
                       : QStringLiteral("Parecer sobre Solicitação de "
                                        "Credenciamento/Alteração/Recredenciamento de Docente"));
    DSHistorico.setParent(this);
    DSHistorico.setObjectName(QStringLiteral("DSHistorico"));
    DSHistorico.setAutoEdit(false);
    DSAnexo.setParent(this);
    DSAnexo.setObjectName(QStringLiteral("DSAnexo"));
    DSAnexo.setAutoEdit(false);

    // The history row of the chosen day: a range of that day, bound.
    QueryHistorico.setSql(
        QStringLiteral(
            "SELECT H.CodSolCredenciamento, H.DataSolicitacao, H.SitCredenciamento, H.DataInicio, "
            "H.DataFim, H.PropostaAtuacao, H.AtoLegalComissaoPG, H.DiplomaLegalCamaraPG, "
            "H.TextoComplementar, H.TextoSitCredenciamento, H.DataUltimaAtu, H.UsuarioUltimaAtu, "
            "S.EscopoCredenciamento, S.CodOrgao, S.CodTipoVinculoCredenciado, S.CodPessoa, "
            "S.CodExaminadorExterno, S.CodPessoaAlunoPG, S.NrSeqAlunoCursoPG, "
            "S.CodAtividadeEnsino, S.CodCurso, S.CodGrupoNivelCredenciado, "
            "S.SolCredenciamentoOrigem, S.CodSolCredenciamento AS CodPedido, "
            "COALESCE(P.NomePessoa, E.NomePessoaExterna) AS "
            "NomePessoa, SUBSTR(O.NomeOrgao, 30, 75) AS NomeOrgao, "
            "V.DenominacaoVinculoCredenciado, PAE.NomePessoa AS NomeAluno, "
            "AEE.NomeAtividadeEnsino, CE.NomeCurso, GE.DenominacaoGrupoNivelCredencia, "
            "DL.IdentificacaoDocumento, DL.DataEmissao, %1 AS Escopo, "
            "CAST(NULL AS VARCHAR(10)) AS NumeroParecer, CAST(NULL AS TIMESTAMP) AS DataParecer "
            "FROM HISTORICOSOLCREDENCIAMENTO H "
            "JOIN SOLICITACAOCREDENCIAMENTO S ON S.CodSolCredenciamento = H.CodSolCredenciamento "
            "LEFT JOIN ADMINI.v_PESSOA P ON P.CodPessoa = S.CodPessoa "
            "LEFT JOIN PESSOAEXTERNAENSINO E ON E.CodPessoaExterna = S.CodExaminadorExterno "
            "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = S.CodOrgao "
            "LEFT JOIN TIPOVINCULOCREDENCIADO V ON V.CodTipoVinculoCredenciado = "
            "S.CodTipoVinculoCredenciado "
            "LEFT JOIN ADMINI.DIPLOMALEGAL DL ON DL.DiplomaLegal = H.AtoLegalComissaoPG %2"
            "WHERE H.CodSolCredenciamento = :CodSolCredenciamento AND H.DataSolicitacao >= "
            ":DiaInicio AND H.DataSolicitacao < :DiaFim")
            .arg(SqlEscopoTexto(QStringLiteral("S")),
                 JuncoesEscopo(QStringLiteral("S"), QStringLiteral("EscopoCredenciamento"))));
    for (const char* nome :
         {"NomeAluno", "NomeAtividadeEnsino", "NomeCurso", "DenominacaoGrupoNivelCredencia",
          "Escopo", "NomePessoa", "NomeOrgao", "DenominacaoVinculoCredenciado"})
        QueryHistorico.addField(campoTexto(QString::fromLatin1(nome), 255));
    // Ten characters hold the whole mask: five digits, the slash and four digits of the year.
    db::FieldDef numero = campoTexto(kNumero, 10);
    numero.editMask = kMascaraNumeroParecer;
    QueryHistorico.addField(numero);
    for (const QString& nome : {kDataParecer, kDataSolicitacao, kInicio, kFim})
        QueryHistorico.addField(campoData(nome));
    // The row joins several tables, so the edit is cached and handed to GravaParecer, which writes
    // the request and the history row separately.
    QueryHistorico.setCachedUpdates(true);
    const db::Dialect dialeto = db::Dialect::of(Conexao());
    QueryHistorico.events().updateRecord = [this](db::DataSet&, db::UpdateKind tipo) {
        return GravaParecer(tipo);
    };
    // These values make the first opening return no row: the day starts and ends at the same
    // instant, so no date can be at or after the start and before the end.
    QueryHistorico.setParam(kCodigo, 0);
    QueryHistorico.setParam(QStringLiteral("DiaInicio"), QDateTime(QDate(1900, 1, 1), QTime()));
    QueryHistorico.setParam(QStringLiteral("DiaFim"), QDateTime(QDate(1900, 1, 1), QTime()));

    // Attachments belong to one history row, found by the request's code and the moment of the
    // request, which is compared through the dialect's sameInstant.
    QueryAnexo.setSql(QStringLiteral("SELECT CodSolCredenciamento, DataSolicitacao, NrSeq, "
                                     "NomeArquivoOriginal, DenominacaoAnexo, NomeArquivoDocumento "
                                     "FROM ANEXOSOLCREDENCIAMENTO WHERE CodSolCredenciamento = "
                                     ":CodSolCredenciamento AND %1 ORDER BY NrSeq")
                          .arg(dialeto.sameInstant(QStringLiteral("DataSolicitacao"),
                                                   QStringLiteral(":DataSolicitacao"))));
    // The attachments take their two parameters from the history row, so they follow the request
    // that is loaded.
    QueryAnexo.setMasterSource(&QueryHistorico, {kCodigo, kDataSolicitacao});
    DSHistorico.setDataSet(&QueryHistorico);
    DSAnexo.setDataSet(&QueryAnexo);

    ui->setupUi(PainelDaJanela(*this));
    FrameEscopoAprovado = ui->FrameEscopoAprovado;
    FrameEscopoDiligencia = ui->FrameEscopoDiligencia;
    GradeDeAnexos(ui->DBGridAnexo, DSAnexo);
    ui::bindControls(*this);
    // The request is shown, never changed, in the upper panel.
    for (QWidget* w : ui->PanelSuperior->findChildren<QWidget*>())
        if (w->property("dataField").isValid())
            w->setEnabled(false);
    // Set again after the loop above, so that an attachment can still be picked.
    ui->DBGridAnexo->setEnabled(true);
    // The committee's act: its minutes of the user's units or, for who sees
    // every unit, the Chamber's own; searched in the request's unit.
    DBDiplomaAtoComissao = CriaInstrumento(
        Conexao(), ui->PainelAtoLegal, QStringLiteral("DBDiplomaAtoComissao"), &DSHistorico,
        QStringLiteral("AtoLegalComissaoPG"), false, usuario().EscopoTotal);
    DBDiplomaAtoComissao->DipLegal().setTiposDiplomaLegal(QStringLiteral("16"));
    if (usuario().EscopoTotal)
        DBDiplomaAtoComissao->DipLegal().setDefault_OrgaoEmissor(kOrgaoCamara);
    // Set on each click and not once, because m_orgao changes with every request chosen.
    DBDiplomaAtoComissao->OnBeforeButtonClick = [this](QObject*) {
        DBDiplomaAtoComissao->TipoSistemaQorva = kSistemaPosGraduacao;
        DBDiplomaAtoComissao->CodOrgaoEscopo = m_orgao;
    };
    // The buttons beside the request stand above the act, the notes and the
    // documents; the act's box is made after the form.
    frame::OrdemDeTab({ui->BtnVinculosQorva, ui->BtnCurriculoLattes, ui->BtnHistoricoDiligencia,
                       ui->BtnManifestoParecerista, ui->BtnCredenciamentos, ui->PainelAtoLegal,
                       ui->DBMemoOutrasInformacoes, ui->DBGridAnexo, ui->DBMemoDescricaoAnexo});
    // Pressing the button during an edit marks the act as used. Without the mark the save leaves
    // the act alone, and a return to browsing clears it.
    DBDiplomaAtoComissao->OnButtonClick = [this](QObject*) {
        if (emEdicao(&QueryHistorico))
            m_atoUsado = true;
    };
    for (QWidget* w : {static_cast<QWidget*>(ui->DBMemoOutrasInformacoes),
                       static_cast<QWidget*>(ui->DBMemoDescricaoAnexo)}) {
        // Enabled again after the loop that locked the panel, but read only, so that long texts
        // can be scrolled and double-clicked.
        w->setEnabled(true);
        w->installEventFilter(this);
        if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            memo->setReadOnly(true);
            // Mouse events of a QPlainTextEdit reach its viewport, so the filter is needed there
            // as well as on the memo.
            memo->viewport()->installEventFilter(this);
        }
    }

    // The group lets only one verdict be checked at a time; LevantaVereditos has to work around
    // that to clear them all.
    auto* grupo = new QButtonGroup(this);
    for (QPushButton* b :
         {ui->BtnAprovado, ui->BtnDiligencia, ui->BtnIndeferido, ui->BtnCancelar}) {
        grupo->addButton(b);
        connect(b, &QPushButton::clicked, this, ui::reporting([this, b] { VereditoClick(b); }));
    }
    // Both pages share one handler, which keeps the bond shown on each of them the same.
    ui::onClick(ui->BotaoVinculoAprovado, this, &TFormParecerSolicitacaoDocente::BotaoVinculoClick);
    ui::onClick(ui->BotaoVinculoDiligencia, this,
                &TFormParecerSolicitacaoDocente::BotaoVinculoClick);
    ui::onClick(ui->BtnVinculosQorva, this, &TFormParecerSolicitacaoDocente::VinculosQorvaClick);
    ui::onClick(ui->BtnCurriculoLattes, this,
                &TFormParecerSolicitacaoDocente::CurriculoLattesClick);
    // The three windows take m_codigo at the moment of the click, so they open for the request
    // loaded then.
    connect(ui->BtnHistoricoDiligencia, &QPushButton::clicked, this,
            ui::reporting([this] { TFormHistoricoDiligencia::Abre(this->contexto(), m_codigo); }));
    connect(ui->BtnManifestoParecerista, &QPushButton::clicked, this,
            ui::reporting([this] { TFormPareceristas::Abre(this->contexto(), m_codigo); }));
    connect(ui->BtnCredenciamentos, &QPushButton::clicked, this,
            ui::reporting([this] { TFormCredenciamentos::Abre(this->contexto(), m_codigo); }));

    // A decredentialing keeps the bond and scope of the credentialing it ends.
    if (descredenciamento)
        for (QWidget* w : {static_cast<QWidget*>(ui->LabelVinculoAprovado),
                           static_cast<QWidget*>(ui->EditVinculoAprovado),
                           static_cast<QWidget*>(ui->BotaoVinculoAprovado),
                           static_cast<QWidget*>(ui->LabelInicioAprovado),
                           static_cast<QWidget*>(ui->DBEditInicioAprovado),
                           static_cast<QWidget*>(ui->FrameEscopoAprovado),
                           static_cast<QWidget*>(ui->LabelVinculoDiligencia),
                           static_cast<QWidget*>(ui->EditVinculoDiligencia),
                           static_cast<QWidget*>(ui->BotaoVinculoDiligencia),
                           static_cast<QWidget*>(ui->LabelInicioDiligencia),
                           static_cast<QWidget*>(ui->DBEditInicioDiligencia),
                           static_cast<QWidget*>(ui->FrameEscopoDiligencia)})
            w->setVisible(false);
    // The code depends on the kind of request, so each kind is kept under its own application
    // rights.
    SetIDENTIFICACAO(CodigoAplicacao());
    SetDataSetAtivo(&QueryHistorico);
    QueryHistorico.open();
    QueryAnexo.open();
    FrameEscopoAprovado->SetDataSet(&QueryHistorico);
    FrameEscopoDiligencia->SetDataSet(&QueryHistorico);
    // AbreSolicitacao shows it again when the request has a diligence.
    ui->BtnHistoricoDiligencia->setVisible(false);
    LocalizaHabilitado = true;
    // The request's printout, from the main window's print and preview.
    setImprimeHabilitado(true);
    FormCreate();
    AlteraEstadoForm(EstadoForm::Navegando);
}

TFormParecerSolicitacaoDocente::~TFormParecerSolicitacaoDocente() = default;

// Takes the state from the data set, so a verdict being typed stays in edit when the user returns.
// Outside an edit the browsing state is applied again, which hides the verdict's page.
void TFormParecerSolicitacaoDocente::FormActivate()
{
    TFormAncestral::FormActivate();
    AlteraEstadoForm(emEdicao(&QueryHistorico) ? EstadoForm::Edicao : EstadoForm::Navegando);
}

// Browsing clears what an edit leaves behind: the act's mark, the checked verdict, the typed
// opinion and the open page. The verdict buttons work only in an edit, while the buttons beside
// the request depend on a loaded row and on the flags AbreSolicitacao read, so those flags must be
// set before this runs.
void TFormParecerSolicitacaoDocente::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    const bool navegando = estado == EstadoForm::Navegando;
    const bool escolhida = QueryHistorico.isActive() && !QueryHistorico.isEmpty();
    if (navegando) {
        m_atoUsado = false;
        // A verdict can be started only on a loaded request and by a user with the right to
        // change.
        Estado_dos_Botoes(BotoesBarra{.alterar = frame::liga(direitos().alterar && escolhida),
                                      .localizar = Botao::Liga});
        LevantaVereditos();
        // The opinion is typed for the verdict of one edit: Cancelar, like a
        // save, leaves none behind for a later diligence to write.
        ui->MemoParecer->clear();
        ui->PageControlParecer->setVisible(false);
        AjustaAltura();
    } else {
        Estado_dos_Botoes(BotoesBarra::emEdicao());
    }
    for (QPushButton* b : {ui->BtnAprovado, ui->BtnDiligencia, ui->BtnIndeferido, ui->BtnCancelar})
        b->setEnabled(!navegando);
    ui->BtnVinculosQorva->setEnabled(escolhida && m_servidor);
    ui->BtnCurriculoLattes->setEnabled(escolhida && !UrlCurriculo().isEmpty());
    ui->BtnHistoricoDiligencia->setEnabled(escolhida && m_temDiligencia);
    ui->BtnManifestoParecerista->setEnabled(escolhida && m_temManifesto);
    ui->BtnCredenciamentos->setEnabled(escolhida && m_temCredenciamento);
}

// Short while browsing; tall enough for the verdict's panel once one is chosen.
void TFormParecerSolicitacaoDocente::AjustaAltura()
{
    QWidget* moldura = parentWidget() ? parentWidget() : this;
    // Delivers the pending layout requests first, so that the size hint already counts the page
    // just shown or hidden. Only the height changes; the width stays.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    moldura->resize(moldura->width(), moldura->sizeHint().height());
}

// An exclusive QButtonGroup does not let its checked button be unchecked, so exclusivity is lifted
// for the moment and then restored.
void TFormParecerSolicitacaoDocente::LevantaVereditos()
{
    for (QPushButton* b :
         {ui->BtnAprovado, ui->BtnDiligencia, ui->BtnIndeferido, ui->BtnCancelar}) {
        b->group()->setExclusive(false);
        b->setChecked(false);
        b->group()->setExclusive(true);
    }
}

// Clears the verdicts before the base class starts the insert. A save in that state is refused,
// since a verdict needs a request that was chosen.
void TFormParecerSolicitacaoDocente::Inclusao()
{
    LevantaVereditos();
    TFormAncestral::Inclusao();
}

// Searches the history rows that await the Chamber and loads the one chosen. The joins are wrapped
// as a subquery X so that the search can show, filter and sort by computed columns such as Vinculo
// as if they were stored. The mode and the kind of request change the joins and the situations.
void TFormParecerSolicitacaoDocente::Localiza()
{
    QStringList sql{QStringLiteral(
        "SELECT X.CodSolCredenciamento, X.DataSolicitacao, X.DataParecer, X.NomePessoa, "
        "X.NomeConsulta, X.NomeOrgao, X.CodOrgao, X.NomeParecerista, "
        "X.DenominacaoSitCredenciamento, X.Vinculo")};
    // The newest statement shows its reviewer and day only when closed and
    // not yet tied to a turn.
    QString interna = QStringLiteral(
        "SELECT H.CodSolCredenciamento, H.DataSolicitacao, M.DataHoraUltimaAtu AS DataParecer, "
        "COALESCE(P.NomePessoa, E.NomePessoaExterna) AS NomePessoa, "
        "COALESCE(P.NomeConsulta, E.NomeConsulta) AS NomeConsulta, "
        "SUBSTR(O.NomeOrgao, 30, 75) AS NomeOrgao, S.CodOrgao, PP.NomePessoa AS "
        "NomeParecerista, SC.DenominacaoSitCredenciamento, CASE WHEN S.CodPessoa IS NOT NULL "
        "THEN 'Servidor' ELSE 'Externo' END AS Vinculo "
        "FROM HISTORICOSOLCREDENCIAMENTO H "
        "JOIN SOLICITACAOCREDENCIAMENTO S ON S.CodSolCredenciamento = H.CodSolCredenciamento "
        "JOIN SITUACAOCREDENCIAMENTO SC ON SC.SitCredenciamento = H.SitCredenciamento "
        "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = S.CodOrgao "
        "LEFT JOIN ADMINI.PESSOA P ON P.CodPessoa = S.CodPessoa "
        "LEFT JOIN PESSOAEXTERNAENSINO E ON E.CodPessoaExterna = S.CodExaminadorExterno "
        "LEFT JOIN MANIFESTOPARECERISTACREDENC M ON M.CodSolCredenciamento = "
        "S.CodSolCredenciamento AND M.IndicadorParecerFechado = 'S' AND "
        "M.NrSeqDiligenciaCredenciamento IS NULL AND M.DataHoraUltimaAtu = (SELECT "
        "MAX(M2.DataHoraUltimaAtu) FROM MANIFESTOPARECERISTACREDENC M2 WHERE "
        "M2.CodSolCredenciamento = S.CodSolCredenciamento) "
        "LEFT JOIN ADMINI.v_PESSOA PP ON PP.CodPessoa = M.CodPessoaParecerista ");
    // Answered: the request's latest turn is the program's.
    if (m_modoResposta)
        interna +=
            QStringLiteral("JOIN DILIGENCIACREDENCIAMENTO DG ON DG.CodSolCredenciamento = "
                           "S.CodSolCredenciamento AND DG.NrSeqDiligenciaCredenciamento = (SELECT "
                           "MAX(D2.NrSeqDiligenciaCredenciamento) FROM DILIGENCIACREDENCIAMENTO D2 "
                           "WHERE D2.CodSolCredenciamento = S.CodSolCredenciamento) AND "
                           "DG.CodOrgaoDiligencia <> %1 ")
                .arg(kOrgaoCamara);
    // The default list is the new, renewed and altered requests. A decredentialing has a single
    // situation, requested or in diligence; the answer mode of the other window takes the two
    // in-diligence ones.
    QList<int> situacoes{CredenciamentoSolicitado, RecredenciamentoSolicitado, AlteracaoSolicitada};
    if (m_descredenciamento)
        situacoes = {m_modoResposta ? DescredenciamentoEmDiligencia : DescredenciamentoSolicitado};
    else if (m_modoResposta)
        situacoes = {CredenciamentoEmDiligencia, RecredenciamentoEmDiligencia};
    QStringList lista;
    for (int situacao : situacoes)
        lista << QString::number(situacao);
    // The list holds the program's own situation numbers turned into text, with nothing typed by
    // the user in it.
    interna +=
        QStringLiteral("WHERE H.SitCredenciamento IN (%1)").arg(lista.join(QStringLiteral(", ")));
    // Servant and external person are both left joins, so a request whose person is found in
    // neither table is dropped here.
    interna += QStringLiteral(" AND (P.CodPessoa IS NOT NULL OR E.CodPessoaExterna IS NOT NULL)");
    // A user who does not see every unit gets only the requests of units where the right to this
    // application is held; the code differs between the two kinds of request.
    if (!usuario().EscopoTotal)
        interna += QStringLiteral(" AND ") +
                   frame::existeDireitoNoOrgao(QStringLiteral("S.CodOrgao"),
                                               frame::aplicacaoSql(CodigoAplicacao()));
    sql << QStringLiteral("FROM (") + interna + QStringLiteral(") X")
        << QStringLiteral("ORDER BY X.DataSolicitacao, X.NomeConsulta");
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaSolicitacao", "Selecione a Solicitação", sql,
        {Campo("DataSolicitacao", "Data Solicitação")
             .tipo("TIMESTAMP")
             .largura(90)
             .sql("X.DataSolicitacao")
             .visivel(),
         Campo("CodSolCredenciamento", "Credenciamento")
             .tipo("INTEGER")
             .largura(90)
             .sql("X.CodSolCredenciamento")
             .visivel(),
         Campo("NomePessoa", "Nome").tipo("VARCHAR(75)").largura(220).sql("X.NomePessoa").visivel(),
         localiza::CampoNomeConsulta("Nome", "X.NomeConsulta").atual(),
         Campo("DataParecer", "DataParecer")
             .tipo("TIMESTAMP")
             .largura(80)
             .sql("X.DataParecer")
             .visivel(),
         Campo("Vinculo", "Vinculo").tipo("VARCHAR(9)").largura(70).sql("X.Vinculo").visivel(),
         Campo("NomeOrgao", "Programa de Pós")
             .tipo("VARCHAR(75)")
             .largura(220)
             .sql("X.NomeOrgao")
             .visivel(),
         Campo("NomeParecerista", "Parecerista")
             .tipo("VARCHAR(75)")
             .largura(180)
             .sql("X.NomeParecerista")
             .visivel(),
         Campo("DenominacaoSitCredenciamento", "Situação")
             .tipo("VARCHAR(75)")
             .largura(180)
             .sql("X.DenominacaoSitCredenciamento")
             .visivel(),
         Campo("CodOrgao").tipo("INTEGER").largura(10).sql("X.CodOrgao")});
    // Without a choice there is nothing to judge, so the window is given to FechaDepois and the
    // state is left as it was.
    if (!d->Escolhe([this](db::DataSet& escolha) { Escolhe(escolha); })) {
        FechaDepois(*this);
        return;
    }
    // Must follow the choice, since the buttons depend on the row and the flags just read.
    AlteraEstadoForm(EstadoForm::Navegando);
}

// Keeps the identity of the chosen request before AbreSolicitacao reads by it. The unit kept in
// m_orgao later limits the searches of the act and of the scope, and names the unit in the notice.
void TFormParecerSolicitacaoDocente::Escolhe(db::DataSet& escolha)
{
    m_vinculo = escolha.field(QStringLiteral("Vinculo")).asString();
    m_servidor = m_vinculo == kServidor;
    m_codigo = escolha.field(kCodigo).asInteger();
    m_dataSolicitacao = escolha.field(kDataSolicitacao).asDateTime();
    m_orgao = escolha.field(QStringLiteral("CodOrgao")).asInteger();
    AbreSolicitacao();
}

// Reads the chosen request with its attachments and gathers what the buttons and the verdict need.
// The attachments close before the history row and open after it, because they take their
// parameters from it.
void TFormParecerSolicitacaoDocente::AbreSolicitacao()
{
    QueryAnexo.close();
    QueryHistorico.close();
    // The row of the chosen day, or of the exact moment for a decredentialing.
    const QDateTime inicio =
        m_descredenciamento ? m_dataSolicitacao : QDateTime(m_dataSolicitacao.date(), QTime(0, 0));
    QueryHistorico.setParam(kCodigo, m_codigo);
    QueryHistorico.setParam(QStringLiteral("DiaInicio"), inicio);
    // For a request of 12/03/2024 14:30, credentialing reads from 12/03 00:00 up to but not
    // including 13/03 00:00, while decredentialing reads from 14:30 exactly to just before one
    // millisecond later.
    QueryHistorico.setParam(QStringLiteral("DiaFim"),
                            m_descredenciamento ? inicio.addMSecs(1) : inicio.addDays(1));
    QueryHistorico.open();
    QueryAnexo.open();
    // Kept from the moment of reading, so that a save or a printout can tell whether the request
    // has changed since.
    m_versao = VersaoSolicitacao::Le(Conexao(), m_codigo);
    // Kept apart because the verdict overwrites the field, and the choice between credentialing
    // and recredentialing verdicts needs the situation as read.
    m_situacaoAnterior = int(QueryHistorico.field(kSituacao).asInteger());
    // Alterations and decredentialings act on an earlier credentialing, so only they show the
    // request they come from.
    const bool alteracao = m_descredenciamento || m_situacaoAnterior == AlteracaoSolicitada;
    ui->LabelAlteracao->setVisible(alteracao);
    ui->DBEditOrigem->setVisible(alteracao);

    const QSqlDatabase base = Conexao();
    const db::Params pedido{{QStringLiteral("S"), m_codigo}};
    // This and the two queries below only ask whether a row exists, so one row is enough to set
    // the flag.
    m_temDiligencia = !db::select(base,
                                  QStringLiteral("SELECT NrSeqDiligenciaCredenciamento FROM "
                                                 "DILIGENCIACREDENCIAMENTO WHERE "
                                                 "CodSolCredenciamento = :S LIMIT 1"),
                                  pedido)
                           .isEmpty();
    ui->BtnHistoricoDiligencia->setVisible(m_temDiligencia);
    // Looks for credentialings of the same servant or external examiner, whichever request they
    // came from. A null code matches nothing in SQL, so the side that does not apply adds no rows.
    m_temCredenciamento =
        !db::select(base,
                    QStringLiteral("SELECT VC.CodSolCredenciamento FROM v_CREDENCIAMENTO VC JOIN "
                                   "SOLICITACAOCREDENCIAMENTO S ON VC.CodPessoa = S.CodPessoa OR "
                                   "VC.CodExaminadorExterno = S.CodExaminadorExterno WHERE "
                                   "S.CodSolCredenciamento = :S LIMIT 1"),
                    pedido)
             .isEmpty();
    m_temManifesto = !db::select(base,
                                 QStringLiteral("SELECT CodSolCredenciamento FROM "
                                                "MANIFESTOPARECERISTACREDENC WHERE "
                                                "CodSolCredenciamento = :S LIMIT 1"),
                                 pedido)
                          .isEmpty();
    // Both pages start with the request's own bond, since the verdict is not known yet.
    ui->EditVinculoAprovado->setText(QueryHistorico.field(kNomeVinculo).asString());
    ui->EditVinculoDiligencia->setText(QueryHistorico.field(kNomeVinculo).asString());
    ui->MemoParecer->clear();
    RestringeEscopos();
}

// Applies the bond's limit to both scope frames. It has to run after each change of the bond, as
// AbreSolicitacao and BotaoVinculoClick do, or a frame would go on offering scopes for the bond
// before.
void TFormParecerSolicitacaoDocente::RestringeEscopos()
{
    const bool naoDocente = QueryHistorico.field(kVinculo).asInteger() == kVinculoNaoDocente;
    FrameEscopoAprovado->RestringeEscopos(naoDocente);
    FrameEscopoDiligencia->RestringeEscopos(naoDocente);
}

// Puts the situation of the pressed button in the row and opens its page; outside an edit the
// click does nothing. Approving an AlteracaoSolicitada gives CredenciamentoAprovado, approving a
// RecredenciamentoSolicitado gives RecredenciamentoAprovado, and in the decredentialing window the
// earlier situation does not matter.
void TFormParecerSolicitacaoDocente::VereditoClick(QPushButton* botao)
{
    if (!emEdicao(&QueryHistorico))
        return;
    const bool primeira = Primeira(m_situacaoAnterior);
    // Stays for BtnCancelar, the one button without a branch below; the same value serves both
    // kinds of request.
    int situacao = Cancelado;
    if (botao == ui->BtnAprovado)
        situacao = m_descredenciamento ? DescredenciamentoAprovado
                   : primeira          ? CredenciamentoAprovado
                                       : RecredenciamentoAprovado;
    else if (botao == ui->BtnDiligencia)
        situacao = m_descredenciamento ? DescredenciamentoEmDiligencia
                   : primeira          ? CredenciamentoEmDiligencia
                                       : RecredenciamentoEmDiligencia;
    else if (botao == ui->BtnIndeferido)
        situacao = m_descredenciamento ? DescredenciamentoIndeferido
                   : primeira          ? CredenciamentoIndeferido
                                       : RecredenciamentoIndeferido;
    QueryHistorico.field(kSituacao).setValue(situacao);
    MostraVeredito(situacao);
}

// Chooses the page by situation, with the cancelling page for what is neither approval, diligence
// nor refusal. The scope frame of the page receives the request's unit as its filter before the
// page is shown.
void TFormParecerSolicitacaoDocente::MostraVeredito(int situacao)
{
    QWidget* pagina = ui->PageCancelado;
    if (Aprovacao(situacao)) {
        FrameEscopoAprovado->CodOrgaoFiltro = m_orgao;
        ui->EditVinculoAprovado->setText(QueryHistorico.field(kNomeVinculo).asString());
        pagina = ui->PageAprovado;
    } else if (EmDiligencia(situacao)) {
        FrameEscopoDiligencia->CodOrgaoFiltro = m_orgao;
        ui->EditVinculoDiligencia->setText(QueryHistorico.field(kNomeVinculo).asString());
        pagina = ui->PageDiligencia;
    } else if (Indeferimento(situacao)) {
        pagina = ui->PageIndeferido;
    }
    ui->PageControlParecer->setCurrentWidget(pagina);
    ui->PageControlParecer->setVisible(true);
    AjustaAltura();
}

// Changes the bond during an edit. The name goes to both pages and to the row, the code to the row
// alone, and the scopes are limited again because they depend on the new code.
void TFormParecerSolicitacaoDocente::BotaoVinculoClick()
{
    if (!emEdicao(&QueryHistorico))
        return;
    // The last argument tells the search whether the bond is for an external person.
    auto d = PesquisaVinculo(Conexao(), this, QueryHistorico, m_vinculo == kExterno);
    if (!d)
        return;
    d->Escolhe([this](db::DataSet& q) {
        const QString nome = q.field(kNomeVinculo).asString();
        ui->EditVinculoAprovado->setText(nome);
        ui->EditVinculoDiligencia->setText(nome);
        QueryHistorico.field(kNomeVinculo).setValue(nome);
        QueryHistorico.field(kVinculo).setValue(q.field(kVinculo).value());
        RestringeEscopos();
    });
}

// The checks run in order and stop at the first refusal: a chosen request, a verdict, the number
// and date of the opinion, the short-stay term, the reason of a cancellation and, last, the user's
// confirmation. The confirmation comes after them so that the user is not asked about a verdict
// that would be refused anyway.
bool TFormParecerSolicitacaoDocente::PassouConsistenciaAntesSalvamento(QWidget*& controle,
                                                                       QString& mensagem)
{
    // Fills both outputs and returns false, so each refusal is a single return. A null control
    // with an empty text is used when the user says no and needs no message.
    const auto recusa = [&](QWidget* w, const QString& texto) {
        controle = w;
        mensagem = texto;
        return false;
    };
    db::DataSet& q = QueryHistorico;
    if (q.state() == db::DataSetState::Insert)
        return recusa(nullptr,
                      m_descredenciamento
                          ? QStringLiteral("É necessário escolher uma solicitação de "
                                           "descredenciamento de docente!")
                          : QStringLiteral("É necessário escolher uma solicitação de "
                                           "credenciamento ou recredenciamento de docente!"));
    QPushButton* const botoes[] = {ui->BtnAprovado, ui->BtnDiligencia, ui->BtnIndeferido,
                                   ui->BtnCancelar};
    if (std::none_of(std::begin(botoes), std::end(botoes),
                     [](QPushButton* b) { return b->isChecked(); }))
        return recusa(ui->BtnAprovado,
                      QStringLiteral("É necessário definir um parecer para a Solicitação "
                                     "Escolhida!"));
    const int situacao = int(q.field(kSituacao).asInteger());
    // Only a number left blank (its mask shows the slash alone) is refused:
    // a short one ("15/2011") is the opinion's number as typed.
    const auto semNumero = [&] {
        const QString numero = q.field(kNumero).asString();
        return std::none_of(numero.cbegin(), numero.cend(), [](QChar c) { return c.isDigit(); });
    };
    // A refused decredentialing needs no number: it registers no instrument.
    if (Indeferimento(situacao) && !m_descredenciamento) {
        if (semNumero())
            return recusa(ui->DBEditNumeroIndeferido, falta("Número do Parecer"));
        if (q.field(kDataParecer).isNull())
            return recusa(ui->DBEditDataIndeferido, falta("Data do Parecer"));
    }
    // An approval needs number and date for both kinds of request, because both register the
    // Chamber's instrument.
    if (Aprovacao(situacao)) {
        if (semNumero())
            return recusa(ui->DBEditNumeroAprovado, falta("Número do Parecer"));
        if (q.field(kDataParecer).isNull())
            return recusa(ui->DBEditDataAprovado, falta("Data do Parecer"));
    }
    // Judged on the bond, scope and dates now in the row, whichever the verdict; an empty text
    // means the term is accepted.
    const QString estadaCurta = RecusaPrazoEstadaCurta(
        int(q.field(kVinculo).asInteger()), int(q.field(kEscopo).asInteger()),
        q.field(kInicio).asDateTime().date(), q.field(kFim).asDateTime().date());
    if (!estadaCurta.isEmpty())
        return recusa(ui->DBEditFimDiligencia, estadaCurta);
    // Spaces alone do not count as a reason.
    if (situacao == Cancelado && q.field(kMotivo).asString().trimmed().isEmpty())
        return recusa(ui->DBEditMotivo, falta("Motivo"));

    // The letter tells the confirmation window which verdict it shows; C remains when none of the
    // three tests below holds, which is the cancellation.
    QChar tipo = QLatin1Char('C');
    if (Aprovacao(situacao))
        tipo = QLatin1Char('A');
    else if (Indeferimento(situacao))
        tipo = QLatin1Char('I');
    else if (EmDiligencia(situacao))
        tipo = QLatin1Char('D');
    std::unique_ptr<TFormConfirmaSolCred> confirmacao =
        m_descredenciamento ? std::make_unique<TFormConfirmaSolDescred>(this)
                            : std::make_unique<TFormConfirmaSolCred>(this);
    // The opinion as typed is passed along with the verdict, before the window runs.
    confirmacao->DefineTela(tipo, ui->MemoParecer->toPlainText());
    if (ui::DialogRunner::instance().run(*confirmacao) == TFormConfirmaSolCred::kNao)
        return recusa(nullptr, {});
    // Asked here, before the save's transaction begins.
    if (tipo == QLatin1Char('D') && ui->MemoParecer->toPlainText().isEmpty())
        return recusa(ui->MemoParecer, QStringLiteral("O campo 'Parecer' é obrigatório!"));
    return true;
}

// Completes the row before it is posted: who and when, the scope, the committee's act and the
// Chamber's instrument. The version check stands first, so nothing is registered for a request
// that changed meanwhile.
void TFormParecerSolicitacaoDocente::ProcedimentosAntesPostDatasetAtivo(bool)
{
    // Another desk's verdict, diligence or cancellation since the request was
    // read is not replaced: the save stops here, the verdict stays typed.
    m_versao.Exige(Conexao());
    db::DataSet& q = QueryHistorico;
    // GravaParecer copies these two stamps to the history row.
    q.field(QStringLiteral("UsuarioUltimaAtu")).setValue(usuario().CodPessoa.toLongLong());
    q.field(QStringLiteral("DataUltimaAtu")).setValue(db::Clock::instance().now());
    const int situacao = int(q.field(kSituacao).asInteger());
    // The scope comes from the frame of the page in use. Decredentialings skip this, as their
    // frames are hidden, and refusals and cancellations keep the scope of the request.
    if (!m_descredenciamento && Aprovacao(situacao))
        FrameEscopoAprovado->AtualizaCamposEscopo();
    else if (!m_descredenciamento && EmDiligencia(situacao))
        FrameEscopoDiligencia->AtualizaCamposEscopo();
    // The act chosen or corrected in this edit is written with the opinion.
    if (m_atoUsado && !DBDiplomaAtoComissao->Vazio()) {
        db::MemoryDataSet& ato = DBDiplomaAtoComissao->DipLegal().Janela().MDDipLegal;
        QVariantList valores;
        for (int i = 0; i < ato.fieldCount(); ++i)
            valores << ato.field(i).value();
        // Copied before the act is saved, because saving may give it a key that a rollback would
        // undo. Salvamento uses the copy to put the act back if the save fails.
        m_atoAntesDoSalvamento = valores;
        DBDiplomaAtoComissao->SalvaEAtualizaCampo();
    }
    // The same verdicts whose number and date were demanded by the check: each approval, and the
    // refusal of a request that is not a decredentialing.
    if (Aprovacao(situacao) || (Indeferimento(situacao) && !m_descredenciamento)) {
        // Inside the save: a save that fails takes the instrument back too.
        const QString chave = frame::RegistraDiplomaLegal(
            Conexao(), q.field(kNumero).asString(), kTipoParecerCamara, kOrgaoCamara,
            q.field(kDataParecer).asDateTime().date(), true);
        // Without a key there is no instrument to point to, so the whole save is given up.
        if (chave.isEmpty())
            throw db::Abort();
        // From here the key travels in the row, and GravaParecer stores it with the verdict.
        q.field(QStringLiteral("DiplomaLegalCamaraPG")).setValue(chave);
    }
}

// Writes one posted verdict in a fixed order: the diligence turn, the end of the origin, the
// reviewers' statements, the request, the history row and last the queued notice. Kinds of update
// other than a change are reported as applied without writing anything.
db::UpdateAction TFormParecerSolicitacaoDocente::GravaParecer(db::UpdateKind tipo)
{
    if (tipo != db::UpdateKind::Modify)
        return db::UpdateAction::Applied;
    db::DataSet& q = QueryHistorico;
    const QSqlDatabase base = Conexao();
    const qlonglong usuarioAtual = usuario().CodPessoa.toLongLong();
    const int situacao = int(q.field(kSituacao).asInteger());
    // The history row by its key as stored, time of day included.
    const QDateTime linha = q.field(kDataSolicitacao).oldValue().toDateTime();
    // The diligence is recorded before the history row is rewritten below, so the picture
    // RetratoGravado takes is of the stored request and not of the verdict. The turn number it
    // returns ties the copied attachments to the new turn.
    if (EmDiligencia(situacao)) {
        const int turno =
            InsereDiligencia(base, m_codigo, Turno::Camara, RetratoGravado(base, m_codigo, linha),
                             ui->MemoParecer->toPlainText(), usuarioAtual);
        CopiaAnexosDiligencia(base, m_codigo, linha, turno);
    }
    // Only an approval reaches the origin, and only when there is one. If the origin ends on
    // 31/12/2025 and the approved alteration starts on 01/07/2024, DataFimAnterior takes
    // 31/12/2025 and DataFim becomes 01/07/2024. The order of the two updates matters: reversed,
    // the old end would be lost.
    const QVariant origem = q.field(kOrigem).value();
    if (Aprovacao(situacao) && !q.field(kOrigem).isNull()) {
        // The credentialing this one alters ends where it begins, the one a
        // decredentialing ends on the date it asks for; the old end is kept.
        const db::Params p{{QStringLiteral("O"), origem}};
        // Written without the check: a rule's effect inside the save: the
        // origin's history rows take the end the approval gives them; the
        // end stored before, another desk's included, is kept as
        // DataFimAnterior first.
        db::exec(base,
                 QStringLiteral("UPDATE HISTORICOSOLCREDENCIAMENTO SET DataFimAnterior = "
                                "DataFim WHERE CodSolCredenciamento = :O"),
                 p);
        // Written without the check: a rule's effect inside the save: the
        // same rows' new end, their stored end kept just above.
        db::exec(base,
                 QStringLiteral("UPDATE HISTORICOSOLCREDENCIAMENTO SET DataFim = :Fim WHERE "
                                "CodSolCredenciamento = :O"),
                 {{QStringLiteral("O"), origem},
                  {QStringLiteral("Fim"), q.field(m_descredenciamento ? kFim : kInicio).value()}});
    }
    // Runs for every verdict, a cancellation included, and after the diligence turn, if there is
    // one, has been inserted.
    FechaManifestos(base, m_codigo, usuarioAtual);
    // Held with every history row (m_versao.Exige) before the save's writes,
    // the request and the history row are also written only as read, and
    // only in what the opinion changed and who gave it when: a value the
    // window could not show stays as stored.
    QList<db::ColumnValue> pedido;
    for (const QString& coluna :
         {kVinculo, kEscopo, QStringLiteral("CodPessoaAlunoPG"),
          QStringLiteral("CodGrupoNivelCredenciado"), QStringLiteral("NrSeqAlunoCursoPG"),
          QStringLiteral("CodAtividadeEnsino"), QStringLiteral("CodCurso")})
        pedido.append({coluna, nuloSeVazio(q.field(coluna))});
    // The time comes from the database's clock through the same connection.
    pedido.append({QStringLiteral("DataUltimaAtu"), db::Clock::nowOn(base), true});
    pedido.append({QStringLiteral("UsuarioUltimaAtu"), usuarioAtual, true});
    // The key is CodPedido, the code selected from the request itself; CodSolCredenciamento in
    // this row was selected from the history.
    const db::RowWrite solicitacao =
        q.writeAsRead(QStringLiteral("SOLICITACAOCREDENCIAMENTO"), {kPedido}, pedido);
    db::writeOrHold(base, QStringLiteral("SOLICITACAOCREDENCIAMENTO"), solicitacao);
    // The values go as they stand in the row, without turning empty texts into nulls as is done
    // for the request's codes.
    QList<db::ColumnValue> parecer;
    for (const QString& coluna :
         {kSituacao, kProposta, kInicio, kFim, QStringLiteral("DiplomaLegalCamaraPG"),
          QStringLiteral("AtoLegalComissaoPG"), QStringLiteral("TextoComplementar"), kMotivo})
        parecer.append({coluna, q.field(coluna).value()});
    // These stamps were put in the row before the post, so they are reused and not read from the
    // clock again.
    for (const QString& carimbo :
         {QStringLiteral("DataUltimaAtu"), QStringLiteral("UsuarioUltimaAtu")})
        parecer.append({carimbo, q.field(carimbo).value(), true});
    // The moment of the request is part of the key, so only the row judged is written and other
    // history rows of the same request keep their verdicts.
    const db::RowWrite historico = q.writeAsRead(QStringLiteral("HISTORICOSOLCREDENCIAMENTO"),
                                                 {kCodigo, kDataSolicitacao}, parecer);
    db::writeOrHold(base, QStringLiteral("HISTORICOSOLCREDENCIAMENTO"), historico);
    // The notice is only queued here, since the save can still fail: Envia delivers it after the
    // save and Descarta drops it on failure.
    EnviaAvisoCredenciamento(m_fila,
                             m_descredenciamento ? TipoAviso::ParecerDescredenciamento
                                                 : TipoAviso::ParecerCredenciamento,
                             DadosDoAviso());
    return db::UpdateAction::Applied;
}

// Collects the notice from the row as edited, so the situation, the bond and the dates are those
// of the verdict. The code, the unit and the day of the request are the ones kept when it was
// chosen.
DadosAviso TFormParecerSolicitacaoDocente::DadosDoAviso() const
{
    db::DataSet& q = const_cast<db::QueryDataSet&>(QueryHistorico);
    DadosAviso d;
    d.codSolCredenciamento = m_codigo;
    d.codOrgao = m_orgao;
    d.nomeDocente = q.field(QStringLiteral("NomePessoa")).asString();
    d.situacao = int(q.field(kSituacao).asInteger());
    d.dataSolicitacao = m_dataSolicitacao.date();
    d.vinculo = q.field(kNomeVinculo).asString();
    d.dataInicio = q.field(kInicio).asDateTime().date();
    d.dataFim = q.field(kFim).asDateTime().date();
    d.escopo = q.field(QStringLiteral("Escopo")).asString();
    d.textoComplementar = q.field(QStringLiteral("TextoComplementar")).asString();
    return d;
}

// Wraps the base class's save so that a failure leaves the window ready for another try: the
// queued notice is dropped, the act goes back to its earlier values and the error continues to the
// caller. The copy of the act lives only during one save.
void TFormParecerSolicitacaoDocente::Salvamento()
{
    m_atoAntesDoSalvamento.reset();
    try {
        TFormAncestral::Salvamento();
    } catch (...) {
        // Otherwise the notice of a verdict that was not stored would leave with the next save.
        m_fila.Descarta();
        // The copy exists only when the save got as far as the act; a failure before that has
        // nothing to put back.
        if (m_atoAntesDoSalvamento)
            RestauraAto(*m_atoAntesDoSalvamento);
        m_atoAntesDoSalvamento.reset();
        throw;
    }
    m_atoAntesDoSalvamento.reset();
}

// The act as it was before the failed save: a new one without the key the
// rollback took back, so that the next save writes it again.
void TFormParecerSolicitacaoDocente::RestauraAto(const QVariantList& valores)
{
    db::MemoryDataSet& ato = DBDiplomaAtoComissao->DipLegal().Janela().MDDipLegal;
    // The act's data set may hold no row after the failure, in which case one is added to receive
    // the values.
    if (ato.isEmpty())
        ato.append();
    else
        ato.edit();
    // Stops at the shorter of the two lists and fills only fields of kind Data, leaving out fields
    // of other kinds.
    for (int i = 0; i < ato.fieldCount() && i < valores.size(); ++i)
        if (ato.field(i).kind() == db::FieldKind::Data)
            ato.field(i).setValue(valores[i]);
    ato.post();
    // Has the box take its content from the field again after the restored row is posted.
    DBDiplomaAtoComissao->loadField();
}

// Each of the two pages has its own print choice. A diligence or a cancellation has none and is
// not printed.
bool TFormParecerSolicitacaoDocente::Imprimir() const
{
    const int situacao =
        int(const_cast<db::QueryDataSet&>(QueryHistorico).field(kSituacao).asInteger());
    if (Aprovacao(situacao))
        return ui->RadioImprimirSimAprovado->isChecked();
    if (Indeferimento(situacao))
        return ui->RadioImprimirSimIndeferido->isChecked();
    return false;
}

// Finishes a committed save: sends the notice, prints if asked, then empties the window and
// searches for the next request.
void TFormParecerSolicitacaoDocente::ProcedimentosAposSalvamento(bool)
{
    // The save has committed: its notice leaves now; a failed delivery is a warning.
    ui::reportErrors([this] { m_fila.Envia(); });
    // Kept until the save held: a failed one leaves the typed opinion in place.
    ui->MemoParecer->clear();
    // Must come before the data sets close and m_codigo returns to 0, since the choice is read
    // from the row's situation and the report from the code.
    if (Imprimir()) {
        TRelParecer relatorio(Conexao());
        relatorio.CodSolParecer = m_codigo;
        relatorio.InicializaRelatorio();
        relatorio.Preview();
    }
    // With no row left, the browsing state that follows turns off the change button and the
    // buttons beside the request.
    QueryAnexo.close();
    QueryHistorico.close();
    m_codigo = 0;
    AlteraEstadoForm(EstadoForm::Navegando);
    Localiza();
}

// Prints the request on display. It stops with a message when no request is loaded or the report
// finds no row, and with an error when the request has changed since it was read.
void TFormParecerSolicitacaoDocente::Imprime(int)
{
    const auto semDados = [] {
        ui::msg().information(QStringLiteral("Não há dados para impressão."));
    };
    // No request read (the search after a save was left while a preview
    // kept the window open): nothing to print, and the person is told.
    if (!QueryHistorico.isActive() || QueryHistorico.isEmpty())
        return semDados();
    // Printed in the state it was read in only while it still is in it.
    try {
        // The check runs inside a save of its own, although nothing is written.
        db::save(Conexao(), [this] { m_versao.Exige(Conexao()); });
    } catch (const util::PeerError& e) {
        // Only a change made at another desk gets the text about printing; any other error passes
        // on as it came.
        if (e.source() != util::PeerError::Source::OtherDesk)
            throw;
        throw util::PeerError(
            e.source(),
            QStringLiteral("A solicitação de credenciamento %1 foi alterada por outro usuário "
                           "depois que esta janela a leu. Nada foi impresso; localize a "
                           "solicitação novamente para ver como está agora.")
                .arg(m_codigo));
    }
    TQRCredenciamentoDocente relatorio(Conexao());
    relatorio.CarregaLogotipoOrgao(int(m_orgao));
    // The report is told the situation and the moment of the row on display, which the check above
    // has just confirmed.
    relatorio.InicializaRelatorio(m_codigo, int(QueryHistorico.field(kSituacao).asInteger()),
                                  QueryHistorico.field(kDataSolicitacao).asDateTime(), true);
    if (relatorio.Query1.isEmpty())
        return semDados();
    relatorio.Preview();
}

// An open preview keeps the window from closing; otherwise the base class decides.
bool TFormParecerSolicitacaoDocente::FormCloseQuery()
{
    if (frame::PreviewAberto(contexto())) {
        ui::msg().information(
            QStringLiteral("Feche o relatório antes de fechar a janela de parâmetros!"));
        return false;
    }
    return TFormAncestral::FormCloseQuery();
}

// Only a servant has a CodPessoa to look up, so the click does nothing for an external person.
void TFormParecerSolicitacaoDocente::VinculosQorvaClick()
{
    if (m_servidor)
        AbreVinculosQorva(contexto(),
                          QueryHistorico.field(QStringLiteral("CodPessoa")).asInteger());
}

void TFormParecerSolicitacaoDocente::CurriculoLattesClick()
{
    AbreCurriculo();
}

// Opens a long text in a window of its own, for reading only. Without a row there is no text, and
// nothing opens.
void TFormParecerSolicitacaoDocente::AbreTextoLongo(QPlainTextEdit* memo, const QString& titulo,
                                                    db::DataSet& dataSet, const QString& campo)
{
    if (!dataSet.isActive() || dataSet.isEmpty())
        return;
    frame::TFAtividadeEnsinoSumula::Abre(contexto(), this, nullptr,
                                         {.memo = memo,
                                          .titulo = titulo,
                                          .dataSet = &dataSet,
                                          .campo = campo,
                                          .modo = frame::TFAtividadeEnsinoSumula::SoLeitura});
}

// A double click on either memo, or on its viewport, opens its text in the larger window and goes
// no further; other events pass to the base class. Errors are reported inside, because Qt does not
// support exceptions leaving an event handler.
bool TFormParecerSolicitacaoDocente::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonDblClick) {
        if (objeto == ui->DBMemoOutrasInformacoes ||
            objeto == ui->DBMemoOutrasInformacoes->viewport()) {
            ui::reportErrors([this] {
                AbreTextoLongo(ui->DBMemoOutrasInformacoes, QStringLiteral("Outras Informações"),
                               QueryHistorico, QStringLiteral("PropostaAtuacao"));
            });
            return true;
        }
        if (objeto == ui->DBMemoDescricaoAnexo || objeto == ui->DBMemoDescricaoAnexo->viewport()) {
            ui::reportErrors([this] {
                AbreTextoLongo(ui->DBMemoDescricaoAnexo, QStringLiteral("Descrição de Anexo"),
                               QueryAnexo, QStringLiteral("DenominacaoAnexo"));
            });
            return true;
        }
    }
    return TFormAncestral::eventFilter(objeto, evento);
}

// Used for the window's identification and for the search's limit by unit, so both follow the same
// rights.
QString TFormParecerSolicitacaoDocente::CodigoAplicacao() const
{
    return m_descredenciamento ? QStringLiteral("pg0259") : QStringLiteral("pg0088");
}

// The same window with the flag set; the differences are all decided in the base class by that
// flag.
TFormParecerSolicitacaoDescredenciamento::TFormParecerSolicitacaoDescredenciamento(
    const frame::Contexto& contexto, QWidget* parent)
    : TFormParecerSolicitacaoDocente(contexto, true, parent)
{
}

} // namespace credenciamento
