#include "pessoas/formcolaborador.h"

#include "components/localiza/pesquisa.h"
#include "frame/controles.h"
#include "frame/dados.h"
#include "frame/numeroprocesso.h"
#include "pessoas/abanecessidades.h"
#include "pessoas/forminclusaopessoa.h"
#include "pessoas/framecontatosalternativos.h"
#include "pessoas/framenacionalidade.h"
#include "pessoas/framenecessidades.h"
#include "pessoas/framevinculos.h"
#include "pessoas/janelas.h"
#include "pessoas/registropessoa.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/util/acertatexto.h"
#include "platform/util/validationerror.h"
#include "ui_formcolaborador.h"

#include <QImage>
#include <QPixmap>
#include <QRegularExpressionValidator>

namespace pessoas {

namespace {

using localiza::Campo;

const QString kCodPessoa = QStringLiteral("CodPessoa");
// The code every collaborator window takes its rights from.
const QString kAplicacao = QStringLiteral("pg0054");
const QString kRecusaTroca = QStringLiteral("Não é possível trocar de aba em modo de edição!");

ui::MessageService& msg()
{
    return ui::MessageService::instance();
}

QString textoDe(db::DataSet& q, const char* campo)
{
    return q.field(QString::fromLatin1(campo)).asString().trimmed();
}

} // namespace

TFormColaborador::TFormColaborador(TipoColaboracao tipo, const QString& prefixo,
                                   const QString& prefixoNovo, const frame::Contexto& contexto,
                                   QWidget* parent)
    : TFormAncestral(contexto, parent), QueryPessoa(contexto.db), QueryColaborador(contexto.db),
      QueryTipoColaborador(contexto.db), ui(std::make_unique<Ui::TFormColaborador>()), m_tipo(tipo),
      m_prefixo(prefixo), m_prefixoNovo(prefixoNovo)
{
    ui->setupUi(this);
    FrameNacionalidade = ui->FrameNacionalidade;
    FrameContatos = ui->FrameContatos;
    FrameVinculos = ui->TabSheet1;
    PaginaNecessidades = ui->pg0147;
    montaPessoa();
    montaColaborador();
    ligaControles();
    montaPesquisas();
    SetIDENTIFICACAO(kAplicacao);
    LocalizaHabilitado = true;
    declaraAbas();
    // The clinical data are kept by the staff office: never shown here.
    ui->PageControlPessoa->setTabVisible(AbaDados, false);
    setMinimumSize(744, 482);
    resize(744, 460);
    AbrePessoa(0);
    // CEP is stored as a number; kept across the person's later loads.
    QueryPessoa.field(QStringLiteral("CEP")).setDisplayFormat(QStringLiteral("00000000"));
    FormCreate();
}

TFormColaborador::~TFormColaborador() = default;

QTabWidget* TFormColaborador::PageControlPessoa() const
{
    return ui->PageControlPessoa;
}

qlonglong TFormColaborador::codUsuario() const
{
    return contexto().usuario ? usuario().CodPessoa.toLongLong() : 0;
}

void TFormColaborador::montaPessoa()
{
    db::QueryDataSet& q = QueryPessoa;
    // A person whose civil state or schooling is not in its table does not
    // load: both are required of every collaborator.
    q.setSql(QStringLiteral(
        "SELECT P.*, EC.DenominacaoEstadoCivil, ES.DenominacaoEscolaridade, "
        "PO.NomePais AS NomePaisOrigem, PA.NomePais FROM ADMINI.v_PESSOA P "
        "JOIN ADMINI.ESTADOCIVIL EC ON EC.EstadoCivil = P.EstadoCivil "
        "JOIN ADMINI.ESCOLARIDADE ES ON ES.Escolaridade = P.Escolaridade "
        "LEFT JOIN ADMINI.PAIS PO ON PO.CodPais = P.CodPaisOrigem "
        "LEFT JOIN ADMINI.PAIS PA ON PA.CodPais = P.CodPais WHERE P.CodPessoa = :Codigo"));
    q.setCachedUpdates(true);
    q.setKeyFields(kCodPessoa);
    // The nationality frame edits these two as well: they are stored.
    PreparaGravacaoPessoa(
        q, {QStringLiteral("UFOrgaoEmissorRG"), QStringLiteral("CodMunicipioNaturalidade")});
    q.setParam(QStringLiteral("Codigo"), 0);
    dsPessoa = new ui::DataSource(&q, this);
    dsPessoa->setObjectName(QStringLiteral("dsQueryPessoa"));
    FrameNacionalidade->SetDataSetPessoa(&q);
    // A new name is shown in the title as it is typed.
    connect(ui->EditNomePessoa, &QLineEdit::textChanged, this, [this](const QString& nome) {
        if (m_codPessoa == 0 && emEdicao(&QueryPessoa))
            Escreve_na_TitleBar(m_prefixoNovo + nome);
    });
}

void TFormColaborador::montaPesquisas()
{
    const QSqlDatabase b = base();
    LocalizaEstadoCivil = localiza::CriaPesquisa(
        b, this, "LocalizaEstadoCivil", "Selecione o Estado Civil",
        {QStringLiteral("SELECT DenominacaoEstadoCivil, EstadoCivil FROM ADMINI.ESTADOCIVIL"),
         QStringLiteral("ORDER BY DenominacaoEstadoCivil")},
        {Campo("DenominacaoEstadoCivil", "Estado Civil")
             .tipo("VARCHAR(72)")
             .largura(250)
             .visivel()
             .consulta(),
         Campo("EstadoCivil").tipo("INTEGER")});
    LocalizaEscolaridade = localiza::CriaPesquisa(
        b, this, "LocalizaEscolaridade", "Selecione a Escolaridade",
        {QStringLiteral("SELECT DenominacaoEscolaridade, Escolaridade FROM ADMINI.ESCOLARIDADE"),
         QStringLiteral("ORDER BY DenominacaoEscolaridade")},
        {Campo("DenominacaoEscolaridade", "Escolaridade")
             .tipo("VARCHAR(72)")
             .largura(250)
             .visivel()
             .consulta(),
         Campo("Escolaridade").tipo("INTEGER")});
    LocalizaPais = localiza::CriaPesquisa(
        b, this, "LocalizaPaisColaborador", "Selecione o País",
        {QStringLiteral("SELECT NomePais, CodPais FROM ADMINI.PAIS"),
         QStringLiteral("ORDER BY NomePais")},
        {Campo("NomePais", "País").tipo("VARCHAR(72)").largura(250).visivel().consulta(),
         Campo("CodPais").tipo("INTEGER")});
    LocalizaUF = localiza::CriaPesquisa(
        b, this, "LocalizaUFColaborador", "Selecione a UF",
        {QStringLiteral("SELECT UF, NomeEstado FROM ADMINI.UF")},
        {Campo("UF").tipo("VARCHAR(2)").largura(40).visivel().consulta(),
         Campo("NomeEstado", "Estado").tipo("VARCHAR(72)").largura(200).visivel().consulta()});
    montaPesquisasPeriodo();
}

void TFormColaborador::declaraAbas()
{
    DeclaraAbas(ui->PageControlPessoa,
                {{.pagina = ui->TabSheetIdent,
                  .dataSet = &QueryPessoa,
                  .codigo = kAplicacao,
                  .emEdicao = {ui->BotaoEstadoCivil, ui->BotaoEscolaridade}},
                 {.pagina = ui->TabSheetEnd, .dataSet = &QueryPessoa, .codigo = kAplicacao},
                 // The needs tab is shown, and edited, under its own code.
                 {.pagina = PaginaNecessidades,
                  .codigo = QStringLiteral("pg0147"),
                  .aoMostrar = [this] { PaginaNecessidades->Carrega(m_codPessoa); },
                  .propria = PaginaNecessidades},
                 {.pagina = ui->TabSheetDados, .dataSet = &QueryPessoa, .codigo = kAplicacao},
                 // The bonds take the longest of the person's data to gather: they
                 // are followed only while their tab is shown.
                 {.pagina = FrameVinculos,
                  .codigo = kAplicacao,
                  .aoMostrar = [this] { FrameVinculos->SetDataSource(dsPessoa); },
                  .estado = [] { return EstadoForm::Navegando; }},
                 {.pagina = ui->TabSheetIngresso,
                  .dataSet = &QueryColaborador,
                  .codigo = kAplicacao,
                  .navegando = {ui->DBGridColaborador}}},
                kRecusaTroca);
    DeclaraAbas(ui->PageControlEndereco,
                {{.pagina = ui->TabSheetEnderecoPrincipal,
                  .dataSet = &QueryPessoa,
                  .emEdicao = {ui->BotaoUF, ui->BotaoPais}},
                 {.pagina = FrameContatos}},
                kRecusaTroca);
    DeclaraAbas(FrameContatos->findChild<QTabWidget*>(QStringLiteral("PageControlContatos")),
                FrameContatos->Partes(kAplicacao), kRecusaTroca);
}

void TFormColaborador::ligaControles()
{
    for (ui::DataSource* fonte : {dsPessoa, dsColaborador})
        fonte->setAutoEdit(false);
    ui->RadioGroupSexo->setItems({{QStringLiteral("Masculino"), QStringLiteral("M")},
                                  {QStringLiteral("Feminino"), QStringLiteral("F")}},
                                 2);
    ui->RadioGroupVinculo->setItems({{QStringLiteral("Sim"), QStringLiteral("1")},
                                     {QStringLiteral("Não"), QStringLiteral("2")}},
                                    2);
    ui::bindControls(*this);
    // What a picker shows is chosen with its button, never typed.
    for (QWidget* w :
         {static_cast<QWidget*>(ui->EditEstadoCivil), static_cast<QWidget*>(ui->EditEscolaridade),
          static_cast<QWidget*>(ui->EditUF), static_cast<QWidget*>(ui->EditPais),
          static_cast<QWidget*>(ui->EditOrgaoAtuacao), static_cast<QWidget*>(ui->EditInstituicao),
          static_cast<QWidget*>(ui->EditOrgaoParecer)})
        w->setEnabled(false);
    ui->DBGridColaborador->setDataSource(dsColaborador);
    FrameContatos->SetDataBase(base());
    PaginaNecessidades->SetDataBase(base());
    PaginaNecessidades->AoMudarEstado = [this](EstadoForm) {
        if (ParteAtual() && ParteAtual()->pagina == PaginaNecessidades)
            PaginaNecessidades->AtualizaBotoes();
    };
    FrameVinculos->SetDataField(kCodPessoa);
    // Digits only where the person types numbers.
    for (QLineEdit* e :
         {static_cast<QLineEdit*>(ui->EditNrLogradouro), static_cast<QLineEdit*>(ui->EditCEP),
          static_cast<QLineEdit*>(ui->EditNrProntuarioJuntaMedica),
          static_cast<QLineEdit*>(ui->EditNrProntuarioZEVO),
          static_cast<QLineEdit*>(ui->EditCargaHoraria)})
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    frame::CursorAposPrefixo(ui->EditNrProcesso, kPrefixoProcesso);
    const auto liga = [this](QToolButton* botao, void (TFormColaborador::*acao)()) {
        connect(botao, &QToolButton::clicked, this,
                ui::reporting([this, acao] { (this->*acao)(); }));
    };
    connect(ui->BotaoEstadoCivil, &QToolButton::clicked, this, ui::reporting([this] {
                escolhe(*LocalizaEstadoCivil, "EstadoCivil", "DenominacaoEstadoCivil",
                        "EstadoCivil", "DenominacaoEstadoCivil");
            }));
    connect(ui->BotaoEscolaridade, &QToolButton::clicked, this, ui::reporting([this] {
                escolhe(*LocalizaEscolaridade, "Escolaridade", "DenominacaoEscolaridade",
                        "Escolaridade", "DenominacaoEscolaridade");
            }));
    connect(ui->BotaoPais, &QToolButton::clicked, this, ui::reporting([this] {
                escolhe(*LocalizaPais, "CodPais", "NomePais", "CodPais", "NomePais");
            }));
    connect(ui->BotaoUF, &QToolButton::clicked, this,
            ui::reporting([this] { escolhe(*LocalizaUF, "UF", nullptr, "UF", nullptr); }));
    liga(ui->BotaoOrgao, &TFormColaborador::BotaoOrgaoClick);
    liga(ui->BotaoInstituicao, &TFormColaborador::BotaoInstituicaoClick);
    liga(ui->BotaoOrgaoParecer, &TFormColaborador::BotaoOrgaoParecerClick);
    liga(ui->BotaoBolsa, &TFormColaborador::ComboEditBolsaButtonClick);
    connect(dsColaborador, &ui::DataSource::fieldChanged, this, [this](int campo) {
        if (QueryColaborador.fieldDef(campo).name.compare(QLatin1String("VinculoEmpregoExterno"),
                                                          Qt::CaseInsensitive) == 0)
            VinculoMudou();
    });
}

void TFormColaborador::escolhe(localiza::TLocalizaBDDialog& pesquisa, const char* codigo,
                               const char* nome, const char* campoCodigo, const char* campoNome)
{
    // The pickers act only while the person is being edited.
    if (!emEdicao(&QueryPessoa))
        return;
    pesquisa.Escolhe([&](db::DataSet& escolha) {
        QueryPessoa.field(QString::fromLatin1(campoCodigo))
            .setValue(escolha.field(QString::fromLatin1(codigo)).value());
        if (nome)
            QueryPessoa.field(QString::fromLatin1(campoNome))
                .setValue(escolha.field(QString::fromLatin1(nome)).value());
    });
}

TFormColaborador::Aba TFormColaborador::abaAtual() const
{
    return static_cast<Aba>(ui->PageControlPessoa->currentIndex());
}

void TFormColaborador::MostraAba(Aba aba)
{
    if (aba == AbaEndereco)
        ui->PageControlEndereco->setCurrentIndex(0);
    MostraPagina(ui->PageControlPessoa->widget(aba));
}

void TFormColaborador::AbrePessoa(qlonglong codPessoa)
{
    m_codPessoa = codPessoa;
    QueryPessoa.setParam(QStringLiteral("Codigo"), codPessoa);
    QueryPessoa.reopen();
    // The photo is decoded when its tab is shown.
    m_foto = QueryPessoa.isEmpty()
                 ? QByteArray()
                 : QueryPessoa.field(QStringLiteral("Foto")).value().toByteArray();
    m_fotoMostrada = false;
    if (abaAtual() == AbaIdent)
        mostraFoto();
    if (codPessoa != 0)
        FrameContatos->Abre(codPessoa);
    else
        FrameContatos->Fecha();
    // An invited servant's new period takes the person's own retirement.
    if (m_tipo == TipoColaboracao::Servidor)
        m_aposentadoria = codPessoa != 0 ? AposentadoriaDaPessoa(base(), codPessoa) : std::nullopt;
    AbrePeriodos();
    atualizaTitulo();
    PageControlPessoaChange();
}

void TFormColaborador::mostraFoto()
{
    m_fotoMostrada = true;
    QImage foto;
    const bool tem = !m_foto.isEmpty() && frame::TDados::CarregaFoto(m_foto, &foto);
    ui->ImagemFoto->setPixmap(
        tem ? QPixmap::fromImage(foto).scaled(ui->ImagemFoto->minimumSize(), Qt::KeepAspectRatio)
            : QPixmap());
    ui->ImagemFoto->setVisible(tem);
}

void TFormColaborador::atualizaTitulo()
{
    if (m_codPessoa == 0 || QueryPessoa.isEmpty())
        return;
    setWindowTitle(m_prefixo + QString::number(m_codPessoa) + QStringLiteral(" - ") +
                   QueryPessoa.field(QStringLiteral("NomePessoa")).asString());
    Escreve_na_TitleBar(windowTitle());
}

void TFormColaborador::AbaMostrada(const frame::ParteRegistro& parte)
{
    if (parte.pagina != FrameVinculos)
        FrameVinculos->SetDataSource(nullptr);
    if (parte.pagina == ui->TabSheetIdent && !m_fotoMostrada)
        mostraFoto();
    // A new person stays the record the toolbar saves on every tab: it is
    // written with its first period.
    if (m_pessoaNova && parte.propria == nullptr) {
        SetDataSetAtivo(&QueryPessoa);
        AlteraEstadoForm(EstadoForm::Inclusao);
    }
}

bool TFormColaborador::PodeTrocarDeAba(QString& recusa) const
{
    return m_pessoaNova || TFormAncestral::PodeTrocarDeAba(recusa);
}

void TFormColaborador::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    if (!FrameContatos)
        return;
    FrameContatos->AlteraEstado(estado);
    estadoIdentificacao(estado);
    estadoColaboracao(estado);
    if (estado != EstadoForm::Navegando)
        return;
    const frame::ParteRegistro* parte = ParteAtual();
    if (!parte)
        return;
    const Direitos& d = direitos();
    const bool servidor = FrameContatos->PessoaServidor();
    const bool semPessoa = m_codPessoa == 0;
    const QWidget* pagina = parte->pagina;
    if (pagina == ui->TabSheetIdent || pagina == ui->TabSheetDados ||
        pagina == ui->TabSheetEnderecoPrincipal) {
        // The staff office keeps its servants' registration.
        Escreve_na_StatusBar(servidor ? QStringLiteral("Alteração de dados cadastrais somente "
                                                       "não-servidores da Qorva.")
                                      : QStringLiteral("Usuário: ") +
                                            (contexto().usuario ? usuario().Nome : QString()));
        const bool ident = pagina == ui->TabSheetIdent;
        Estado_dos_Botoes({.novo = frame::liga(ident && d.novo),
                           .alterar = frame::liga(d.alterar && !servidor && !semPessoa),
                           .localizar = Botao::Liga});
    } else if (pagina == FrameVinculos) {
        Estado_dos_Botoes({});
    } else if (pagina == ui->TabSheetIngresso) {
        const bool temPeriodo = !QueryColaborador.isEmpty();
        Estado_dos_Botoes({.novo = frame::liga(d.novo && !semPessoa),
                           .alterar = frame::liga(d.alterar && temPeriodo),
                           .excluir = frame::liga(d.excluir && temPeriodo),
                           .localizar = Botao::Liga});
    } else if (!FrameContatos->PodeAlterar() && parte->propria == nullptr &&
               parte->pagina != PaginaNecessidades) {
        // The alternative contacts of active staff, or of nobody yet.
        Estado_dos_Botoes({});
    }
}

void TravaCampos(db::DataSet& q, const QStringList& campos, bool trava)
{
    for (const QString& c : campos)
        if (q.isActive() && q.hasField(c))
            q.field(c).setReadOnly(trava);
}

void TFormColaborador::atualizaEditaveis()
{
    // The controls read their fields' read-only flags again.
    for (ui::DataSource* fonte : {dsPessoa, &FrameNacionalidade->dsPessoa, dsColaborador})
        emit fonte->stateChanged();
}

void TFormColaborador::estadoIdentificacao(EstadoForm estado)
{
    const bool ativo = DataSetAtivo() == &QueryPessoa;
    const bool inclusao = QueryPessoa.state() == db::DataSetState::Insert ||
                          (ativo && estado == EstadoForm::Inclusao);
    const bool edicao =
        !inclusao && (emEdicao(&QueryPessoa) || (ativo && emEdicaoOuInclusao(estado)));
    // The name of a saved person is not changed here; what the person search
    // found stays as found.
    TravaCampos(QueryPessoa, {QStringLiteral("NomePessoa")}, !inclusao || m_pessoaCopiada);
    TravaCampos(QueryPessoa,
                {QStringLiteral("NrRegistroGeral"), QStringLiteral("DataNascimento"),
                 QStringLiteral("NomeMae")},
                inclusao && m_pessoaCopiada);
    TravaCampos(QueryPessoa, {QStringLiteral("CPF")}, inclusao && m_cpfCopiado);
    ui->EditNomePessoa->setToolTip(edicao ? QStringLiteral("Não é possível alterar o nome.")
                                          : QString());
}

void TFormColaborador::Inclusao()
{
    if (AbaPropria()) {
        TFormAncestral::Inclusao();
        return;
    }
    switch (abaAtual()) {
    case AbaIdent:
        if (m_tipo == TipoColaboracao::Servidor)
            LocalizaAposentado();
        else
            IncluiPessoa();
        return;
    case AbaColaboracao:
        NovoPeriodo();
        return;
    case AbaEndereco:
        if (DataSetAtivo() != &QueryPessoa)
            TFormAncestral::Inclusao();
        return;
    default:
        return;
    }
}

void TFormColaborador::IncluiPessoa()
{
    if (emEdicao(DataSetAtivo()))
        return;
    SetDataSetAtivo(&QueryPessoa);
    TFormInclusaoPessoaPadrao pesquisa(base(), this);
    pesquisa.SetCPFObrigatorio(false);
    const int resultado = ui::DialogRunner::instance().run(pesquisa);
    if (resultado == 1) {
        AbrePessoa(pesquisa.CodPessoaEscolhida);
        MostraAba(AbaColaboracao);
        NovoPeriodo();
    } else if (resultado == 6) {
        NovaPessoaDaPesquisa(pesquisa);
    } else if (QueryPessoa.isEmpty()) {
        close();
    }
}

void TFormColaborador::NovaPessoaDaPesquisa(const TFormInclusaoPessoaPadrao& pesquisa)
{
    m_codPessoa = 0;
    FrameContatos->Fecha();
    AbrePeriodos();
    MostraAba(AbaIdent);
    m_pessoaCopiada = false;
    m_cpfCopiado = false;
    QueryPessoa.append();
    m_pessoaNova = true;
    // The first period is typed with the person and written with it.
    QueryColaborador.append();
    AlteraEstadoForm(EstadoForm::Inclusao);
    MarcaUltimaAtualizacao(QueryPessoa, codUsuario(), db::Clock::nowOn(base()));
    QueryPessoa.field(QStringLiteral("Nacionalidade")).setValue(QStringLiteral("B"));
    // The CPF that found no one is the person's: it is not retyped.
    const QString cpf = pesquisa.CPF().trimmed();
    m_cpfCopiado = !cpf.isEmpty();
    if (m_cpfCopiado)
        QueryPessoa.field(QStringLiteral("CPF")).setValue(cpf.toLongLong());
    QueryPessoa.field(QStringLiteral("NrRegistroGeral")).setValue(pesquisa.RegistroGeral());
    if (pesquisa.DataNascimento().isValid())
        QueryPessoa.field(QStringLiteral("DataNascimento")).setValue(pesquisa.DataNascimento());
    QueryPessoa.field(QStringLiteral("NomePessoa"))
        .setValue(util::AcertaTexto(pesquisa.Nome(), QLatin1Char('A'), QLatin1Char('P'), 2,
                                    QStringLiteral("Nome Pessoa")));
    if (!pesquisa.NomeMae().trimmed().isEmpty())
        QueryPessoa.field(QStringLiteral("NomeMae"))
            .setValue(util::AcertaTexto(pesquisa.NomeMae(), QLatin1Char('A'), QLatin1Char('P'), 2,
                                        QStringLiteral("Nome Mãe")));
    m_pessoaCopiada = true;
    estadoIdentificacao(EstadoForm::Inclusao);
    atualizaEditaveis();
    Escreve_na_TitleBar(m_prefixoNovo + QueryPessoa.field(QStringLiteral("NomePessoa")).asString());
}

void TFormColaborador::Alteracao()
{
    if (AbaPropria()) {
        TFormAncestral::Alteracao();
        return;
    }
    const Aba aba = abaAtual();
    if (aba == AbaVinculo || aba == AbaDados)
        return;
    TFormAncestral::Alteracao();
    if (aba == AbaIdent && QueryPessoa.state() == db::DataSetState::Edit) {
        MarcaUltimaAtualizacao(QueryPessoa, codUsuario(), db::Clock::nowOn(base()));
        frame::FocaControle(this, ui->EditDataNascimento);
    }
}

void TFormColaborador::Salvamento()
{
    if (m_pessoaNova && DataSetAtivo() == &QueryPessoa) {
        SalvaPessoaNova();
        return;
    }
    if (DataSetAtivo() == &QueryColaborador && emEdicao(&QueryColaborador)) {
        ConfirmaEdicaoCorrente();
        if (!VerificacoesAoSalvar())
            return;
    }
    TFormAncestral::Salvamento();
}

void TFormColaborador::SalvaPessoaNova()
{
    ConsisteAntesSalvamento();
    // The person waits in the cache, not in an open transaction: the period's
    // save writes both (BeforeDataSetAtivoApplyUpdates).
    if (emEdicao(&QueryPessoa))
        QueryPessoa.post();
    SetDataSetAtivo(&QueryColaborador);
    try {
        TFormAncestral::Salvamento();
    } catch (...) {
        // Nothing was written: the person is typed on.
        SetDataSetAtivo(&QueryPessoa);
        if (QueryPessoa.updatesPending() && !emEdicao(&QueryPessoa))
            QueryPessoa.edit();
        AlteraEstadoForm(EstadoForm::Inclusao);
        throw;
    }
}

void TFormColaborador::BeforeDataSetAtivoApplyUpdates(QObject* /*sender*/, int tipo)
{
    // The new person first: its code is final only here, and the period takes it.
    if (tipo == 0 && m_pessoaNova && DataSetAtivo() == &QueryColaborador)
        QueryPessoa.applyUpdates();
}

void TFormColaborador::ProcedimentosAposSalvamento(bool /*eraInclusao*/)
{
    if (m_pessoaNova && DataSetAtivo() == &QueryColaborador) {
        QueryPessoa.commitUpdates();
        m_pessoaNova = false;
        m_pessoaCopiada = false;
        m_cpfCopiado = false;
        const qlonglong codigo = QueryPessoa.field(kCodPessoa).asInteger();
        AbrePessoa(codigo);
        MostraAba(AbaColaboracao);
        return;
    }
    if (DataSetAtivo() == &QueryPessoa) {
        atualizaTitulo();
        FrameContatos->Abre(m_codPessoa);
        return;
    }
    if (DataSetAtivo() == &QueryColaborador) {
        // The list in its order, on the period saved; the bonds follow.
        const QVariant nrSeq = QueryColaborador.field(QStringLiteral("NrSeq")).value();
        AbrePeriodos();
        QueryColaborador.locate(QStringLiteral("NrSeq"), nrSeq);
        AlteraEstadoForm(EstadoForm::Navegando);
    }
}

void TFormColaborador::Cancelamento()
{
    if (AbaPropria() || !m_pessoaNova) {
        TFormAncestral::Cancelamento();
        return;
    }
    // A cancelled new person leaves nothing behind, and the window closes.
    desfazPessoaNova();
    AlteraEstadoForm(EstadoForm::Navegando);
    close();
}

void TFormColaborador::desfazPessoaNova()
{
    if (!m_pessoaNova)
        return;
    m_pessoaNova = false;
    m_pessoaCopiada = false;
    m_cpfCopiado = false;
    for (db::DataSet* ds :
         {static_cast<db::DataSet*>(&QueryColaborador), static_cast<db::DataSet*>(&QueryPessoa)}) {
        if (emEdicao(ds))
            ds->cancel();
        ds->cancelUpdates();
    }
}

void TFormColaborador::FormClose()
{
    desfazPessoaNova();
    TFormAncestral::FormClose();
}

void TFormColaborador::Exclusao()
{
    if (AbaPropria())
        return;
    const Aba aba = abaAtual();
    if (aba == AbaEndereco && DataSetAtivo() != &QueryPessoa) {
        TFormAncestral::Exclusao();
        return;
    }
    if (aba != AbaColaboracao || QueryColaborador.isEmpty() || emEdicao(&QueryColaborador))
        return;
    if (QueryColaborador.recordCount() == 1 &&
        msg().show(ui::MessageKind::Question,
                   QStringLiteral("Por excluir o último período de colaboração você estará "
                                  "excluindo a \r\n      pessoa do cadastro de colaboradores, "
                                  "deseja continuar?"),
                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    TFormAncestral::Exclusao();
}

bool TFormColaborador::PassouConsistenciaAntesExclusao(QString& /*mensagem*/, bool& pergunta)
{
    pergunta = true;
    return true;
}

void TFormColaborador::Localiza()
{
    if (emEdicao(DataSetAtivo()))
        return;
    const bool escopoTotal = contexto().usuario && usuario().EscopoTotal;
    auto pesquisa = localiza::CriaPesquisa(base(), this, "LocalizaColaborador",
                                           DefinicaoLocalizaColaborador(escopoTotal, kAplicacao));
    pesquisa->Escolhe(
        [this](db::DataSet& escolha) { AbrePessoa(escolha.field(kCodPessoa).asInteger()); });
}

bool TFormColaborador::PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem)
{
    if (DataSetAtivo() == &QueryPessoa)
        return ConsistenciasPessoa(controle, mensagem);
    if (DataSetAtivo() == &QueryColaborador)
        return ConsistenciasColaborador(controle, mensagem);
    return true;
}

bool TFormColaborador::ConsistenciasPessoa(QWidget*& controle, QString& mensagem)
{
    db::DataSet& q = QueryPessoa;
    const struct
    {
        bool vazio;
        QWidget* controle;
        const char* mensagem;
    } obrigatorios[] = {
        {textoDe(q, "NomePessoa").isEmpty(), ui->EditNomePessoa,
         "Campo 'Nome' deve ser preenchido! Verifique."},
        {textoDe(q, "EstadoCivil").isEmpty(), ui->EditEstadoCivil,
         "Campo 'Estado Civil' deve ser preenchido! Verifique."},
        {textoDe(q, "Sexo").isEmpty(), ui->RadioGroupSexo,
         "Campo 'Sexo' deve ser preenchido! Verifique."},
        {textoDe(q, "Escolaridade").isEmpty(), ui->EditEscolaridade,
         "Campo 'Escolaridade' deve ser preenchido! Verifique."},
        {textoDe(q, "Logradouro").isEmpty(), ui->EditLogradouro,
         "Endereço deve ser preenchido! Verifique."},
        {textoDe(q, "Cidade").isEmpty(), ui->EditCidade,
         "Campo 'Cidade' deve ser preenchido! Verifique."},
    };
    for (const auto& o : obrigatorios)
        if (o.vazio) {
            controle = o.controle;
            mensagem = QString::fromUtf8(o.mensagem);
            return false;
        }
    if (!FrameNacionalidade->ConsistenciaNacionalidade(controle, mensagem))
        return false;
    const QString email = textoDe(q, "EMail");
    if (!email.isEmpty()) {
        try {
            q.field(QStringLiteral("EMail")).setValue(frame::ValidaEmail(email));
        } catch (const util::ValidationError& e) {
            controle = ui->EditEMail;
            mensagem = e.message();
            return false;
        }
    }
    if (emEdicao(&q) && !q.field(QStringLiteral("NomePai")).isNull()) {
        try {
            q.field(QStringLiteral("NomePai"))
                .setValue(util::AcertaTexto(q.field(QStringLiteral("NomePai")).asString(),
                                            QLatin1Char('A'), QLatin1Char('A'), 2,
                                            QStringLiteral("Nome do Pai")));
        } catch (const util::ValidationError& e) {
            MostraPagina(ui->TabSheetIdent);
            frame::FocaControle(this, ui->EditNomePai);
            msg().error(e.message());
            controle = nullptr;
            mensagem.clear();
            return false;
        }
    }
    if (m_pessoaNova)
        return ConsistenciasColaborador(controle, mensagem);
    return true;
}

// The four kinds.

TFormPessoaColaborador::TFormPessoaColaborador(const frame::Contexto& contexto, QWidget* parent)
    : TFormColaborador(TipoColaboracao::Geral, QStringLiteral("Colaborador: "),
                       QStringLiteral("Colaborador: "), contexto, parent)
{
    setObjectName(QStringLiteral("FormPessoaColaborador"));
    setWindowTitle(QStringLiteral("Colaborador - "));
}

TFormProfissionalExterno::TFormProfissionalExterno(const frame::Contexto& contexto, QWidget* parent)
    : TFormColaborador(TipoColaboracao::Profissional, QStringLiteral("Profissional: "),
                       QStringLiteral("Colaborador: "), contexto, parent)
{
    setObjectName(QStringLiteral("FormProfissionalExterno"));
    setWindowTitle(QStringLiteral("Profissional - "));
}

TFormServidorConvidado::TFormServidorConvidado(const frame::Contexto& contexto, QWidget* parent)
    : TFormColaborador(TipoColaboracao::Servidor, QStringLiteral("Servidor: "),
                       QStringLiteral("Servidor: "), contexto, parent)
{
    setObjectName(QStringLiteral("FormServidorConvidado"));
    setWindowTitle(QStringLiteral("Servidor - "));
}

TFormBolsistaColaborador::TFormBolsistaColaborador(const frame::Contexto& contexto, QWidget* parent)
    : TFormColaborador(TipoColaboracao::Bolsista, QStringLiteral("Bolsista: "),
                       QStringLiteral("Colaborador: "), contexto, parent)
{
    setObjectName(QStringLiteral("FormBolsistaColaborador"));
    setWindowTitle(QStringLiteral("Bolsista - "));
}

} // namespace pessoas
