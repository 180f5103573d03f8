#include "credenciamento/formdescredenciamento.h"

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
#include "ui_formdescredenciamento.h"

namespace credenciamento {

namespace {

const QString kCodigo = QStringLiteral("CodSolCredenciamento");
const QString kDataSolicitacao = QStringLiteral("DataSolicitacao");
const QString kExterno = QStringLiteral("Externo");

QDateTime meiaNoite(const QDate& dia)
{
    return QDateTime(dia, QTime(0, 0));
}

} // namespace

TFormDescredenciamento::TFormDescredenciamento(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), QueryDescredenciamento(Conexao()),
      ui(std::make_unique<Ui::TFormDescredenciamento>())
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
    QueryDescredenciamento.setParam(kCodigo, 0);
    QueryDescredenciamento.setCachedUpdates(true);
    QueryDescredenciamento.events().updateRecord = [this](db::DataSet&, db::UpdateKind tipo) {
        return Grava(tipo);
    };
    DSDescredenciamento.setDataSet(&QueryDescredenciamento);
    DSDescredenciamento.setAutoEdit(false);

    ui->setupUi(PainelDaJanela(*this));
    FrameAnexo = ui->FrameAnexo;
    ui::bindControls(*this);
    for (QWidget* w :
         {static_cast<QWidget*>(ui->DBEditDataSolicitacao), static_cast<QWidget*>(ui->DBEditFim),
          static_cast<QWidget*>(ui->DBEditAta), static_cast<QWidget*>(ui->DBEditDataAta)})
        w->setEnabled(false);
    ui->DBMemoOutrasInformacoes->setReadOnly(true);
    connect(ui->BtnCurriculoLattes, &QPushButton::clicked, this,
            ui::reporting([] { AbreCurriculo(); }));
    connect(ui->BtnVinculosQorva, &QPushButton::clicked, this, ui::reporting([this] {
                if (m_vinculo != kExterno)
                    AbreVinculosQorva(this->contexto(), m_pessoa);
            }));

    SetIDENTIFICACAO(QStringLiteral("pg0255"));
    SetDataSetAtivo(&QueryDescredenciamento);
    QueryDescredenciamento.open();
    FrameAnexo->SetDataBase(Conexao(), usuario().CodPessoa);
    FrameAnexo->SetDataSet(&QueryDescredenciamento);
    LocalizaHabilitado = true;
    FormCreate();
    AlteraEstadoForm(EstadoForm::Navegando);
}

TFormDescredenciamento::~TFormDescredenciamento() = default;

void TFormDescredenciamento::FormActivate()
{
    TFormAncestral::FormActivate();
    AlteraEstadoForm(emEdicao(&QueryDescredenciamento) ? EstadoForm::Edicao
                                                       : EstadoForm::Navegando);
}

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
    ui->EditDataDescredenciamento->setEnabled(escrevendo);
    ui->FrameAnexo->setEnabled(escrevendo);
    ui->BtnCurriculoLattes->setEnabled(escrevendo);
    // An external person's code is not a university one.
    ui->BtnVinculosQorva->setEnabled(escrevendo && m_vinculo != kExterno);
}

void TFormDescredenciamento::Localiza()
{
    if (emEdicao(&QueryDescredenciamento))
        return;
    // Not while a decredentialing of it waits for the Chamber or for its
    // diligence.
    auto d = PesquisaCredenciamentosVigentes(
        contexto(), this, QStringLiteral("pg0255"),
        QStringLiteral("NOT EXISTS (SELECT 1 FROM SOLICITACAOCREDENCIAMENTO SCC JOIN "
                       "HISTORICOSOLCREDENCIAMENTO HC ON HC.CodSolCredenciamento = "
                       "SCC.CodSolCredenciamento AND %1 WHERE SCC.SolCredenciamentoOrigem = "
                       "SC.CodSolCredenciamento AND HC.SitCredenciamento IN (%2, %3))")
            .arg(CondicaoHistoricoAtual(QStringLiteral("HC")))
            .arg(int(DescredenciamentoSolicitado))
            .arg(int(DescredenciamentoEmDiligencia)));
    const bool escolhido = d->Escolhe([this](db::DataSet& escolha) { Escolhe(escolha); });
    d.reset();
    // Nothing chosen: the window closes, unless the printout of the last
    // request is still open over it.
    if (!escolhido && !frame::PreviewAberto(contexto()))
        frame::FechaJanela(*this);
}

void TFormDescredenciamento::Escolhe(db::DataSet& escolha)
{
    m_origem = escolha.field(kCodigo).asInteger();
    m_orgao = escolha.field(QStringLiteral("CodOrgao")).asInteger();
    m_pessoa = escolha.field(QStringLiteral("CodPessoa")).asInteger();
    m_vinculo = escolha.field(QStringLiteral("Vinculo")).asString();
    m_inicio = escolha.field(QStringLiteral("DataInicio")).asDateTime().date();
    m_fim = escolha.field(QStringLiteral("DataFim")).asDateTime().date();
    ui->EditCodigo->setText(QString::number(m_origem));
    ui->EditPrograma->setText(escolha.field(QStringLiteral("NomeOrgao")).asString());
    ui->EditNome->setText(escolha.field(QStringLiteral("NomePessoa")).asString());
    ui->EditVinculo->setText(
        escolha.field(QStringLiteral("DenominacaoVinculoCredenciado")).asString());
    ui->EditInicioAtual->setText(m_inicio.toString(QStringLiteral("dd/MM/yyyy")));
    ui->EditFimAtual->setText(m_fim.toString(QStringLiteral("dd/MM/yyyy")));
    ui->EditEscopo->setText(escolha.field(QStringLiteral("Escopo")).asString());
    ui->EditDataDescredenciamento->clear();
    QueryDescredenciamento.close();
    QueryDescredenciamento.setParam(kCodigo, m_origem);
    QueryDescredenciamento.open();
    TFormAncestral::Alteracao();
    m_data = meiaNoite(db::Clock::instance().today());
    QueryDescredenciamento.field(kDataSolicitacao).setValue(m_data);
    AlteraEstadoForm(EstadoForm::Edicao);
}

void TFormDescredenciamento::LimpaEscolha()
{
    for (QLineEdit* e :
         {ui->EditCodigo, ui->EditPrograma, ui->EditNome, ui->EditVinculo, ui->EditInicioAtual,
          ui->EditFimAtual, ui->EditEscopo, ui->EditDataDescredenciamento})
        e->clear();
    m_vinculo.clear();
}

bool TFormDescredenciamento::PassouConsistenciaAntesSalvamento(QWidget*& controle,
                                                               QString& mensagem)
{
    controle = ui->EditDataDescredenciamento;
    const QDate dia =
        QDate::fromString(ui->EditDataDescredenciamento->text(), QStringLiteral("dd/MM/yyyy"));
    if (!dia.isValid()) {
        mensagem = falta("Data de Descredenciamento");
        return false;
    }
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
    // Read inside the save's transaction: a code another desk took meanwhile
    // makes the save start over once.
    m_codigo =
        frame::MaximoDaColuna(Conexao(), QStringLiteral("SOLICITACAOCREDENCIAMENTO"), kCodigo) + 1;
}

db::UpdateAction TFormDescredenciamento::Grava(db::UpdateKind tipo)
{
    if (tipo != db::UpdateKind::Modify)
        return db::UpdateAction::Applied;
    const QSqlDatabase base = Conexao();
    const QDateTime agora = db::Clock::nowOn(base);
    const qlonglong usuarioAtual = usuario().CodPessoa.toLongLong();
    CopiaSolicitacao(base, m_origem, m_codigo);
    db::exec(base,
             QStringLiteral("UPDATE SOLICITACAOCREDENCIAMENTO SET UsuarioUltimaAtu = :Usuario, "
                            "DataUltimaAtu = :Agora WHERE CodSolCredenciamento = :Codigo"),
             {{QStringLiteral("Usuario"), usuarioAtual},
              {QStringLiteral("Agora"), agora},
              {QStringLiteral("Codigo"), m_codigo}});
    const QDate dia =
        QDate::fromString(ui->EditDataDescredenciamento->text(), QStringLiteral("dd/MM/yyyy"));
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
    FrameAnexo->Salvar(m_codigo, 0, m_data);
    return db::UpdateAction::Applied;
}

void TFormDescredenciamento::Salvamento()
{
    try {
        TFormAncestral::Salvamento();
    } catch (...) {
        // Documents sent by a save that did not last are taken back; what
        // was typed stays.
        FrameAnexo->SalvamentoDesfeito();
        throw;
    }
}

void TFormDescredenciamento::Cancelamento()
{
    TFormAncestral::Cancelamento();
    if (!emEdicao(&QueryDescredenciamento)) {
        FrameAnexo->CancelaAnexos();
        LimpaEscolha();
        AlteraEstadoForm(EstadoForm::Navegando);
    }
}

void TFormDescredenciamento::ProcedimentosAposSalvamento(bool)
{
    FrameAnexo->SalvamentoConcluido();
    LimpaEscolha();
    AlteraEstadoForm(EstadoForm::Navegando);
    ImprimeSolicitacaoGravada(Conexao(), m_orgao, m_codigo, DescredenciamentoSolicitado, m_data);
    Localiza();
}

bool TFormDescredenciamento::FormCloseQuery()
{
    if (frame::PreviewAberto(contexto())) {
        ui::msg().information(
            QStringLiteral("Feche o relatório antes de fechar a janela de parâmetros!"));
        return false;
    }
    return TFormAncestral::FormCloseQuery();
}

} // namespace credenciamento
