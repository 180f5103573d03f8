#include "credenciamento/formrecredenciamentodocente.h"

#include "components/localiza/pesquisa.h"
#include "credenciamento/campos.h"
#include "credenciamento/credenciamentosvigentes.h"
#include "credenciamento/frameanexocredenciamento.h"
#include "credenciamento/listasparecer.h"
#include "credenciamento/situacao.h"
#include "frame/diversasutils.h"
#include "frame/previewaberto.h"
#include "frame/selecaorelatorio.h"
#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/messages.h"
#include "platform/util/dateutils.h"
#include "ui_formrecredenciamentodocente.h"

namespace credenciamento {

namespace {

using localiza::Campo;

const QString kCodigo = QStringLiteral("CodSolCredenciamento");
const QString kAta = QStringLiteral("IdentificacaoDocumento");
const QString kDataAta = QStringLiteral("DataEmissao");
const QString kDataSolicitacao = QStringLiteral("DataSolicitacao");
const QString kInicio = QStringLiteral("DataInicio");
const QString kFim = QStringLiteral("DataFim");
const QString kProposta = QStringLiteral("PropostaAtuacao");
const QString kExterno = QStringLiteral("Externo");

constexpr int kTipoAtaComissao = 16;
constexpr int kPrazoMaximoAnos = 5;

QDateTime meiaNoite(const QDate& dia)
{
    return QDateTime(dia, QTime(0, 0));
}

} // namespace

TFormRecredenciamentoDocente::TFormRecredenciamentoDocente(const frame::Contexto& contexto,
                                                           QWidget* parent)
    : TFormAncestral(contexto, parent), QueryHistorico(Conexao()),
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
    FrameAnexo = ui->FrameAnexo;
    ui::bindControls(*this);
    connect(ui->BtnCurriculoLattes, &QPushButton::clicked, this,
            ui::reporting([] { AbreCurriculo(); }));
    connect(ui->BtnVinculosQorva, &QPushButton::clicked, this, ui::reporting([this] {
                if (m_vinculo != kExterno)
                    AbreVinculosQorva(this->contexto(), m_pessoa);
            }));

    SetIDENTIFICACAO(QStringLiteral("pg0087"));
    SetDataSetAtivo(&QueryHistorico);
    QueryHistorico.open();
    FrameAnexo->SetDataBase(Conexao(), usuario().CodPessoa);
    FrameAnexo->SetDataSet(&QueryHistorico);
    LocalizaHabilitado = true;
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
    ui->BtnCurriculoLattes->setEnabled(escrevendo);
    // An external person's code is not a university one.
    ui->BtnVinculosQorva->setEnabled(escrevendo && m_vinculo != kExterno);
}

void TFormRecredenciamentoDocente::Inclusao()
{
    Localiza();
}

void TFormRecredenciamentoDocente::Localiza()
{
    if (emEdicao(&QueryHistorico))
        return;
    // Scope 5 is never renewed; a credentialing renewed already is not offered again.
    auto d = PesquisaCredenciamentosVigentes(
        contexto(), this, QStringLiteral("pg0087"),
        QStringLiteral("SC.EscopoCredenciamento <> 5 AND NOT EXISTS (SELECT 1 FROM "
                       "SOLICITACAOCREDENCIAMENTO SCC WHERE SCC.SolCredenciamentoOrigem = "
                       "SC.CodSolCredenciamento AND SCC.CodSolCredenciamento <> "
                       "SC.CodSolCredenciamento)"));
    const bool escolhido = d->Escolhe([this](db::DataSet& escolha) { Escolhe(escolha); });
    d.reset();
    // Nothing chosen: the window closes, unless the printout of the last
    // renewal is still open over it.
    if (!escolhido && !frame::PreviewAberto(contexto()))
        frame::FechaJanela(*this);
}

void TFormRecredenciamentoDocente::Escolhe(db::DataSet& escolha)
{
    m_origem = escolha.field(kCodigo).asInteger();
    m_orgao = escolha.field(QStringLiteral("CodOrgao")).asInteger();
    m_pessoa = escolha.field(QStringLiteral("CodPessoa")).asInteger();
    m_vinculo = escolha.field(QStringLiteral("Vinculo")).asString();
    const QDate fim = escolha.field(kFim).asDateTime().date();
    ui->EditCodigo->setText(QString::number(m_origem));
    ui->EditPrograma->setText(escolha.field(QStringLiteral("NomeOrgao")).asString());
    ui->EditNome->setText(escolha.field(QStringLiteral("NomePessoa")).asString());
    ui->EditVinculo->setText(
        escolha.field(QStringLiteral("DenominacaoVinculoCredenciado")).asString());
    ui->EditInicioAtual->setText(
        escolha.field(kInicio).asDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
    ui->EditFimAtual->setText(fim.toString(QStringLiteral("dd/MM/yyyy")));
    ui->EditEscopo->setText(escolha.field(QStringLiteral("Escopo")).asString());
    TFormAncestral::Inclusao();
    QueryHistorico.field(kCodigo).setValue(m_origem);
    QueryHistorico.field(kInicio).setValue(meiaNoite(fim.addDays(1)));
    AlteraEstadoForm(EstadoForm::Inclusao);
}

void TFormRecredenciamentoDocente::LimpaEscolha()
{
    for (QLineEdit* e : {ui->EditCodigo, ui->EditPrograma, ui->EditNome, ui->EditVinculo,
                         ui->EditInicioAtual, ui->EditFimAtual, ui->EditEscopo})
        e->clear();
    m_vinculo.clear();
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
    // Read inside the save's transaction: a code another desk took meanwhile
    // makes the save start over once.
    m_codigo =
        frame::MaximoDaColuna(Conexao(), QStringLiteral("SOLICITACAOCREDENCIAMENTO"), kCodigo) + 1;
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

void TFormRecredenciamentoDocente::Salvamento()
{
    try {
        TFormAncestral::Salvamento();
    } catch (...) {
        // Documents sent by a save that did not last are taken back.
        FrameAnexo->SalvamentoDesfeito();
        throw;
    }
}

void TFormRecredenciamentoDocente::Cancelamento()
{
    TFormAncestral::Cancelamento();
    if (!emEdicao(&QueryHistorico)) {
        FrameAnexo->CancelaAnexos();
        LimpaEscolha();
        AlteraEstadoForm(EstadoForm::Navegando);
    }
}

void TFormRecredenciamentoDocente::ProcedimentosAposSalvamento(bool eraInclusao)
{
    FrameAnexo->SalvamentoConcluido();
    if (!eraInclusao)
        return;
    LimpaEscolha();
    AlteraEstadoForm(EstadoForm::Navegando);
    ImprimeSolicitacaoGravada(Conexao(), m_orgao, m_codigo, RecredenciamentoSolicitado, m_data);
    Localiza();
}

bool TFormRecredenciamentoDocente::FormCloseQuery()
{
    if (frame::PreviewAberto(contexto())) {
        ui::msg().information(
            QStringLiteral("Feche o relatório antes de fechar a janela de parâmetros!"));
        return false;
    }
    return TFormAncestral::FormCloseQuery();
}

} // namespace credenciamento
