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
#include "platform/util/dateutils.h"
#include "ui_formrecredenciamentodocente.h"

namespace credenciamento {

namespace {

const QString kCodigo = QStringLiteral("CodSolCredenciamento");
const QString kAta = QStringLiteral("IdentificacaoDocumento");
const QString kDataAta = QStringLiteral("DataEmissao");
const QString kDataSolicitacao = QStringLiteral("DataSolicitacao");
const QString kInicio = QStringLiteral("DataInicio");
const QString kFim = QStringLiteral("DataFim");
const QString kProposta = QStringLiteral("PropostaAtuacao");

constexpr int kTipoAtaComissao = 16;
constexpr int kPrazoMaximoAnos = 5;

QDateTime meiaNoite(const QDate& dia)
{
    return QDateTime(dia, QTime(0, 0));
}

} // namespace

TFormRecredenciamentoDocente::TFormRecredenciamentoDocente(const frame::Contexto& contexto,
                                                           QWidget* parent)
    : TFormCredenciamentoVigente(contexto, parent), QueryHistorico(Conexao()),
      ui(std::make_unique<Ui::TFormRecredenciamentoDocente>())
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
    db::FieldDef ata = campoTexto(kAta, 25);
    ata.editMask = QStringLiteral("00/0000;_");
    QueryHistorico.addField(ata);
    for (const QString& nome : {kDataAta, kDataSolicitacao, kInicio, kFim})
        QueryHistorico.addField(campoData(nome));
    QueryHistorico.setParam(kCodigo, 0);
    QueryHistorico.setCachedUpdates(true);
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
    LigaEscolha({ui->EditCodigo, ui->EditPrograma, ui->EditNome, ui->EditVinculo,
                 ui->EditInicioAtual, ui->EditFimAtual, ui->EditEscopo, ui->BtnCurriculoLattes,
                 ui->BtnVinculosQorva},
                ui->FrameAnexo, &QueryHistorico);
    FormCreate();
    AlteraEstadoForm(EstadoForm::Navegando);
}

TFormRecredenciamentoDocente::~TFormRecredenciamentoDocente() = default;

void TFormRecredenciamentoDocente::FormActivate()
{
    TFormAncestral::FormActivate();
    AlteraEstadoForm(emEdicao(&QueryHistorico) ? EstadoForm::Inclusao : EstadoForm::Navegando);
}

void TFormRecredenciamentoDocente::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    const bool escrevendo = estado != EstadoForm::Navegando;
    if (escrevendo)
        Estado_dos_Botoes(BotoesBarra::emEdicao());
    else
        Estado_dos_Botoes(
            BotoesBarra{.novo = frame::liga(direitos().novo), .localizar = Botao::Liga});
    for (QWidget* w :
         {static_cast<QWidget*>(ui->DBEditFim), static_cast<QWidget*>(ui->DBMemoOutrasInformacoes),
          static_cast<QWidget*>(ui->DBEditAta), static_cast<QWidget*>(ui->DBEditDataAta),
          static_cast<QWidget*>(ui->FrameAnexo)})
        w->setEnabled(escrevendo);
    // The start follows the credentialing renewed.
    ui->DBEditInicio->setEnabled(false);
    ui->DBEditDataSolicitacao->setEnabled(false);
    HabilitaBotoesEscolha(escrevendo);
}

void TFormRecredenciamentoDocente::Inclusao()
{
    Localiza();
}

QString TFormRecredenciamentoDocente::AplicacaoDaLista() const
{
    return QStringLiteral("pg0087");
}

// Scope 5 is never renewed; a credentialing renewed already is not offered again.
QString TFormRecredenciamentoDocente::CondicaoDaLista() const
{
    return QStringLiteral("SC.EscopoCredenciamento <> 5 AND NOT EXISTS (SELECT 1 FROM "
                          "SOLICITACAOCREDENCIAMENTO SCC WHERE SCC.SolCredenciamentoOrigem = "
                          "SC.CodSolCredenciamento AND SCC.CodSolCredenciamento <> "
                          "SC.CodSolCredenciamento)");
}

int TFormRecredenciamentoDocente::SituacaoGravada() const
{
    return RecredenciamentoSolicitado;
}

void TFormRecredenciamentoDocente::Escolhido(db::DataSet&)
{
    TFormAncestral::Inclusao();
    QueryHistorico.field(kCodigo).setValue(m_origem);
    QueryHistorico.field(kInicio).setValue(meiaNoite(m_fim.addDays(1)));
    AlteraEstadoForm(EstadoForm::Inclusao);
}

bool TFormRecredenciamentoDocente::PassouConsistenciaAntesSalvamento(QWidget*& controle,
                                                                     QString& mensagem)
{
    db::DataSet& q = QueryHistorico;
    const auto recusa = [&](QWidget* w, const QString& texto) {
        controle = w;
        mensagem = texto;
        return false;
    };
    if (q.field(kInicio).isNull())
        return recusa(ui->DBEditInicio, falta("Início"));
    if (q.field(kFim).isNull())
        return recusa(ui->DBEditFim, falta("Fim"));
    const QDate inicio = q.field(kInicio).asDateTime().date();
    const QDate fim = q.field(kFim).asDateTime().date();
    if (util::DiferencaEntreDatas(inicio, fim).anos > kPrazoMaximoAnos)
        return recusa(ui->DBEditFim,
                      QStringLiteral("Credenciamento não pode ter prazo maior que 5 anos!"));
    // A mask left unfilled starts with a blank.
    const QString ata = q.field(kAta).asString();
    if (ata.trimmed().isEmpty() || ata.at(0).isSpace())
        return recusa(ui->DBEditAta, falta("Número da Ata da Comissão"));
    if (q.field(kDataAta).isNull())
        return recusa(ui->DBEditDataAta, falta("Data da Ata"));
    if (q.field(kProposta).asString().trimmed().isEmpty())
        return recusa(ui->DBMemoOutrasInformacoes, falta("Outras Informações"));
    if (fim < inicio)
        return recusa(ui->DBEditFim,
                      QStringLiteral("Data de Início deve ser anterior a Data de Fim! Verifique."));
    if (inicio < q.field(kDataSolicitacao).asDateTime().date())
        return recusa(
            ui->DBEditDataSolicitacao,
            QStringLiteral("Data de Início deve ser maior que a Data de Solicitação! Verifique."));
    if (!FrameAnexo->ConsisteAnexo(controle, mensagem))
        return false;
    m_data = meiaNoite(q.field(kDataSolicitacao).asDateTime().date());
    return true;
}

void TFormRecredenciamentoDocente::ProcedimentosAntesPostDatasetAtivo(bool inclusao)
{
    if (!inclusao)
        return;
    db::DataSet& q = QueryHistorico;
    ReservaCodigo();
    q.field(QStringLiteral("SitCredenciamento")).setValue(int(RecredenciamentoSolicitado));
    q.field(QStringLiteral("UsuarioUltimaAtu")).setValue(usuario().CodPessoa.toLongLong());
    q.field(QStringLiteral("DataUltimaAtu")).setValue(db::Clock::instance().now());
}

db::UpdateAction TFormRecredenciamentoDocente::GravaRecredenciamento(db::UpdateKind tipo)
{
    if (tipo != db::UpdateKind::Insert)
        return db::UpdateAction::Applied;
    db::DataSet& q = QueryHistorico;
    const QSqlDatabase base = Conexao();
    CopiaSolicitacao(base, m_origem, m_codigo);
    const QString ato =
        frame::RegistraDiplomaLegal(base, q.field(kAta).asString(), kTipoAtaComissao, m_orgao,
                                    q.field(kDataAta).asDateTime().date(), false);
    if (ato.isEmpty())
        throw db::Abort();
    db::exec(base,
             QStringLiteral("INSERT INTO HISTORICOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                            "DataSolicitacao, SitCredenciamento, PropostaAtuacao, DataInicio, "
                            "DataFim, DiplomaLegalCamaraPG, DataUltimaAtu, AtoLegalComissaoPG, "
                            "UsuarioUltimaAtu) VALUES (:Codigo, :Data, :Situacao, :Proposta, "
                            ":Inicio, :Fim, :Camara, :Agora, :Ato, :Usuario)"),
             {{QStringLiteral("Codigo"), m_codigo},
              {QStringLiteral("Data"), m_data},
              {QStringLiteral("Situacao"), int(RecredenciamentoSolicitado)},
              {QStringLiteral("Proposta"), q.field(kProposta).value()},
              {QStringLiteral("Inicio"), meiaNoite(q.field(kInicio).asDateTime().date())},
              {QStringLiteral("Fim"), meiaNoite(q.field(kFim).asDateTime().date())},
              {QStringLiteral("Camara"), q.field(QStringLiteral("DiplomaLegalCamaraPG")).value()},
              {QStringLiteral("Agora"), q.field(QStringLiteral("DataUltimaAtu")).value()},
              {QStringLiteral("Ato"), ato},
              {QStringLiteral("Usuario"), q.field(QStringLiteral("UsuarioUltimaAtu")).value()}});
    FrameAnexo->Salvar(m_codigo, 0, m_data);
    return db::UpdateAction::Applied;
}

} // namespace credenciamento
