#include "cursos/formcursolato.h"

#include "components/localiza/localizabd.h"
#include "cursos/formselecaocurso.h"
#include "frame/controles.h"
#include "frame/formprincipal.h"
#include "frame/numeroprocesso.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "ui_formcursolato.h"

#include <QComboBox>
#include <QDateTime>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace cursos {

using frame::CursorAposPrefixo;
using frame::kMascaraCodProcesso;
using frame::kMascaraNrProcesso;
using frame::MascaraProcesso;

namespace {

const QString kCodCurso = QStringLiteral("CodCurso");
const QString kEdicao = QStringLiteral("EdicaoCurso");

// The university's process-number prefix: an emptied number shows it again
// while editing, and a number left as the bare prefix is stored empty.
const QString kPrefixoProcesso = QStringLiteral("61874");

db::DataSetEvents::Hook repoePrefixo(const QString& nome)
{
    return [nome](db::DataSet& d) {
        if (d.field(nome).asString().isEmpty())
            d.field(nome).setValue(kPrefixoProcesso);
    };
}

void limpaPrefixo(const db::Field& numero)
{
    if (numero.asString() == kPrefixoProcesso)
        numero.clear();
}

db::FieldDef campo(const QString& nome, db::FieldType tipo, const QString& rotulo = {},
                   bool visivel = false, int largura = 0)
{
    db::FieldDef f;
    f.name = nome;
    f.type = tipo;
    f.displayLabel = rotulo;
    f.visible = visivel;
    f.displayWidth = largura;
    if (tipo == db::FieldType::DateTime || tipo == db::FieldType::Date)
        f.displayFormat = QStringLiteral("dd/mm/yyyy");
    return f;
}

// Active servants of the teaching categories.
localiza::DefinicaoLocaliza definicaoCoordenador()
{
    using namespace localiza;
    DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione o Coordenador");
    d.SQL = {QStringLiteral("select P.CodPessoa, P.NomePessoa, P.NomeConsulta, P.DataNascimento, "
                            "P.CPF, P.NrRegistroGeral, P.NomeMae"),
             QStringLiteral("from ADMINI.v_PESSOA P, ADMINI.SERVIDOR S, ADMINI.DADOFUNCIONAL DF"),
             QStringLiteral("where P.CodPessoa = S.CodPessoa and "
                            "S.MatriculaServidor = DF.MatriculaServidor and"),
             QStringLiteral("DF.DataDesligamento is Null and"),
             QStringLiteral("DF.CodCategoria in (15,16)")};
    d.Opcoes = (OpcoesPadrao() | olPosicionarAoDigitar | olPermitirPosicionarAoDigitar |
                olManterUltimaPesquisa) &
               ~TOpcoesLocaliza(olCarregarAoAbrir);
    d.TamInicialJanela = QSize(586, 450);
    d.TiposDePesquisaPadrao.CamposNumericos = tpcFraseExata;
    d.TiposDePesquisaPadrao.CamposAlfaNumericos = tpcTermoInicial;
    d.CamposDeConsulta = {
        Campo("NomePessoa", "Nome").tipo("VARCHAR(72)").largura(241).sql("P.NomePessoa").visivel(),
        Campo("NomeConsulta", "Nome")
            .tipo("VARCHAR(72)")
            .largura(100)
            .sql("P.NomeConsulta")
            .consulta()
            .atual()
            .semAcento(),
        Campo("DataNascimento", "Data de Nascimento")
            .tipo("DATE")
            .largura(90)
            .sql("P.DataNascimento")
            .visivel()
            .consulta(),
        Campo("CPF").tipo("BIGINT").largura(90).sql("P.CPF").visivel().consulta(),
        Campo("NrRegistroGeral", "RG")
            .tipo("VARCHAR(20)")
            .largura(80)
            .sql("P.NrRegistroGeral")
            .visivel()
            .consulta(),
        Campo("NomeMae", "Nome da Mãe")
            .tipo("VARCHAR(72)")
            .largura(200)
            .sql("P.NomeMae")
            .visivel()
            .consulta(),
        Campo("CodPessoa").tipo("INTEGER").largura(10).sql("P.CodPessoa"),
    };
    return d;
}

} // namespace

TFormCursoEspecializacao::TFormCursoEspecializacao(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), QueryCurso(Conexao()), QueryCursoPGEdicao(Conexao()),
      QueryCoordenador(Conexao()), QueryAreaConhecimentoCurso(Conexao()), QueryTurma(Conexao()),
      QueryNivelCursoPG(Conexao()), QuerySituacaoCurso(Conexao()), QueryMantenedor(Conexao()),
      QueryPeriodicidade(Conexao()), QuerySituacaoEdicaoCursoPG(Conexao()), QueryUF(Conexao()),
      ui(std::make_unique<Ui::TFormCursoEspecializacao>())
{
    setObjectName(QStringLiteral("FormCursoEspecializacao"));
    setWindowTitle(QStringLiteral("Cadastro de Curso Lato Sensu"));
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);
    setMinimumSize(574, 337);

    const struct
    {
        db::QueryDataSet* query;
        const char* sql;
    } consultas[] = {
        {&QueryNivelCursoPG, "select * from NIVELCURSOPG where AmbitoNivelCursoPG = 'L' "
                             "order by NomeNivelCursoPG"},
        {&QuerySituacaoCurso, "select * from TIPOSITUACAO"},
        {&QueryMantenedor, "select * from MANTENEDOR"},
        {&QueryPeriodicidade, "select * from PERIODICIDADE"},
        {&QuerySituacaoEdicaoCursoPG, "select * from SITUACAOEDICAOCURSOPG"},
        {&QueryUF, "select * from ADMINI.UF order by NomeEstado"},
    };
    for (const auto& c : consultas)
        c.query->setSql(QString::fromUtf8(c.sql));

    montaCurso();
    montaEdicao();
    montaCoordenador();
    montaArea();
    montaTurma();
    ligaControles();
    m_localizaCoordenador =
        std::make_unique<localiza::TLocalizaBDDialog>(base(), definicaoCoordenador(), this);
    m_localizaCoordenador->setObjectName(QStringLiteral("LocalizaCoordenador"));

    ui->PageControl1->setCurrentIndex(AbaCurso);
    SetIDENTIFICACAO(QStringLiteral("pg0056"));
    LocalizaHabilitado = true;
    // Each tab is the application of its own code.
    DeclaraAbas(ui->PageControl1,
                {{.pagina = ui->pg0056,
                  .dataSet = &QueryCurso,
                  .codigo = QStringLiteral("pg0056"),
                  .emEdicao = {ui->BotaoOrgao}},
                 {.pagina = ui->pg0057,
                  .dataSet = &QueryCursoPGEdicao,
                  .codigo = QStringLiteral("pg0057"),
                  .navegando = {ui->DBGridEdicao}},
                 {.pagina = ui->pg0058,
                  .dataSet = &QueryCoordenador,
                  .codigo = QStringLiteral("pg0058"),
                  .emInclusao = {ui->BotaoCoordenador},
                  .navegando = {ui->DBGridCoordenador}},
                 {.pagina = ui->pg0059,
                  .dataSet = &QueryAreaConhecimentoCurso,
                  .codigo = QStringLiteral("pg0059")},
                 {.pagina = ui->pg0102,
                  .dataSet = &QueryTurma,
                  .codigo = QStringLiteral("pg0102"),
                  .aoMostrar =
                      [this] {
                          if (!emEdicao(&QueryTurma))
                              AbreTurmas();
                      }}},
                QStringLiteral("Você não pode trocar de aba em modo de Edição!"));
    CarregaCurso(0);
    FormCreate();
}

TFormCursoEspecializacao::~TFormCursoEspecializacao()
{
    // Details first: they follow the editions.
    QueryTurma.setMasterSource(nullptr, {});
    QueryCoordenador.setMasterSource(nullptr, {});
}

QSqlDatabase TFormCursoEspecializacao::base() const
{
    return Conexao();
}

QDate TFormCursoEspecializacao::hoje() const
{
    return db::Clock::nowOn(base()).date();
}

QTabWidget* TFormCursoEspecializacao::PageControl() const
{
    return ui->PageControl1;
}

void TFormCursoEspecializacao::informa(const QString& texto) const
{
    ui::MessageService::instance().information(texto, QStringLiteral("Sistema Trelmo"));
}

void TFormCursoEspecializacao::avisa(const QString& texto) const
{
    ui::MessageService::instance().warning(texto, QStringLiteral("Sistema Trelmo"));
}

void TFormCursoEspecializacao::montaCurso()
{
    db::QueryDataSet& q = QueryCurso;
    q.setCachedUpdates(true);
    q.setSql(QStringLiteral(
        "select CU.CodCurso, CU.NomeCurso, CU.CodNivelCurso, CU.DataCriacao, CU.NrProcesso, "
        "CU.CodTipoSituacao, CU.AmbitoCurso, CU.ModalidadeEnsino, CPG.CodNivelCursoPG, "
        "CPG.CodOrgao, O.NomeOrgao "
        "from CURSOQORVA CU join CURSOPG CPG on (CPG.CodCurso = CU.CodCurso) "
        "left join ADMINI.ORGAO O on (O.CodOrgao = CPG.CodOrgao) "
        "where CU.CodCurso = :CodCurso"));
    q.setUpdateObject(
        db::UpdateSql::forTable(db::Dialect::of(base()), QStringLiteral("CURSOQORVA"), {kCodCurso},
                                {QStringLiteral("NomeCurso"), QStringLiteral("CodNivelCurso"),
                                 QStringLiteral("DataCriacao"), QStringLiteral("NrProcesso"),
                                 QStringLiteral("CodTipoSituacao"), QStringLiteral("AmbitoCurso"),
                                 QStringLiteral("ModalidadeEnsino")}));
    q.addKeyGenerator({.field = kCodCurso, .table = QStringLiteral("CURSOQORVA")});
    q.setKeyFields(kCodCurso);
    db::FieldDef numero;
    numero.name = QStringLiteral("NrProcesso");
    MascaraProcesso(numero, kMascaraNrProcesso);
    q.addField(numero);
    q.events().newRecord = [this](db::DataSet& d) { QueryCursoNewRecord(d); };
    q.events().afterEdit = repoePrefixo(QStringLiteral("NrProcesso"));
    q.events().updateRecord = [this](db::DataSet& d, db::UpdateKind tipo) {
        return QueryCursoUpdateRecord(d, tipo);
    };
    m_fonteCurso = new ui::DataSource(&q, this);
    m_fonteCurso->setObjectName(QStringLiteral("DataSourceCurso"));
}

void TFormCursoEspecializacao::montaEdicao()
{
    db::QueryDataSet& q = QueryCursoPGEdicao;
    q.setCachedUpdates(true);
    q.setSql(QStringLiteral("select CPGE.* from CURSOPGEDICAO CPGE where CodCurso = :CodCurso "
                            "order by EdicaoCurso DESC"));
    q.addField(campo(kEdicao, db::FieldType::Integer, QStringLiteral("Edição"), true, 6));
    const QStringList outros = {
        QStringLiteral("NomeCurso"),        QStringLiteral("Duracao"),
        QStringLiteral("Parecer"),          QStringLiteral("Credenciamento"),
        QStringLiteral("CodMantenedor"),    QStringLiteral("CodPeriodicidade"),
        QStringLiteral("UsuarioUltimaAtu"), QStringLiteral("DataUltimaAtu"),
        QStringLiteral("CargaHorariaMin"),  QStringLiteral("SituacaoEdicao"),
        QStringLiteral("CargaHorariaMax"),  QStringLiteral("DataInicio"),
        QStringLiteral("DataFim"),          QStringLiteral("AnoInicio"),
        QStringLiteral("CodProcesso")};
    for (const QString& nome : outros) {
        db::FieldDef f;
        f.name = nome;
        f.visible = false;
        f.type = nome.startsWith(QLatin1String("Data")) ? db::FieldType::DateTime
                 : nome == QLatin1String("NomeCurso") || nome == QLatin1String("Parecer") ||
                         nome == QLatin1String("CodProcesso")
                     ? db::FieldType::String
                     : db::FieldType::Integer;
        if (f.type == db::FieldType::DateTime)
            f.displayFormat = QStringLiteral("dd/mm/yyyy");
        if (nome == QLatin1String("CodProcesso"))
            MascaraProcesso(f, kMascaraCodProcesso);
        q.addField(f);
    }
    q.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(base()), QStringLiteral("CURSOPGEDICAO"), {kCodCurso, kEdicao}, outros));
    q.setKeyFields(QStringLiteral("CodCurso;EdicaoCurso"));
    // The first edition of a new course follows the course's code, which is
    // read again when both are written.
    q.addKeyGenerator({.field = kCodCurso, .compute = [this](const QSqlDatabase&, db::DataSet&) {
                           return QueryCurso.field(kCodCurso).value();
                       }});
    q.events().newRecord = [this](db::DataSet& d) { QueryEdicaoNewRecord(d); };
    q.events().afterEdit = repoePrefixo(QStringLiteral("CodProcesso"));
    q.events().updateRecord = [this](db::DataSet& d, db::UpdateKind tipo) {
        return QueryEdicaoUpdateRecord(d, tipo);
    };
    m_fonteEdicao = new ui::DataSource(&q, this);
    m_fonteEdicao->setObjectName(QStringLiteral("DataSourceEdicao"));
}

void TFormCursoEspecializacao::montaCoordenador()
{
    db::QueryDataSet& q = QueryCoordenador;
    q.setCachedUpdates(true);
    q.setSql(QStringLiteral(
        "select CPGE.DataInicio, P.NomePessoa, CPGE.CodCurso, CPGE.EdicaoCurso, CPGE.CodPessoa, "
        "CPGE.TipoCoordenador, CPGE.DataFim, CPGE.UsuarioUltimaAtu, CPGE.DataUltimaAut "
        "from COORDENADORPGEDICAO CPGE join ADMINI.v_PESSOA P on (P.CodPessoa = CPGE.CodPessoa) "
        "where CPGE.CodCurso = :CodCurso and CPGE.EdicaoCurso = :EdicaoCurso "
        "order by CPGE.DataInicio DESC, TipoCoordenador"));
    q.addField(
        campo(QStringLiteral("DataInicio"), db::FieldType::Date, QStringLiteral("Início"), true));
    q.addField(campo(QStringLiteral("NomePessoa"), db::FieldType::String,
                     QStringLiteral("Coordenador"), true, 30));
    q.addField(campo(QStringLiteral("DataFim"), db::FieldType::Date));
    db::FieldDef tipo = campo(QStringLiteral("TipoCoordenadorExt"), db::FieldType::String,
                              QStringLiteral("Tipo"), true, 11);
    tipo.kind = db::FieldKind::Calculated;
    tipo.size = 11;
    q.addField(tipo);
    q.events().calcFields = [](db::DataSet& d) {
        const qlonglong t = d.field(QStringLiteral("TipoCoordenador")).asInteger();
        d.field(QStringLiteral("TipoCoordenadorExt"))
            .setValue(t == 1   ? QStringLiteral("Coordenador")
                      : t == 2 ? QStringLiteral("Substituto")
                               : QString());
    };
    q.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(base()), QStringLiteral("COORDENADORPGEDICAO"),
        {kCodCurso, kEdicao, QStringLiteral("CodPessoa"), QStringLiteral("DataInicio")},
        {QStringLiteral("TipoCoordenador"), QStringLiteral("DataFim"),
         QStringLiteral("UsuarioUltimaAtu"), QStringLiteral("DataUltimaAut")}));
    q.setKeyFields(QStringLiteral("CodCurso;EdicaoCurso;CodPessoa;DataInicio"));
    q.setMasterSource(&QueryCursoPGEdicao, {kCodCurso, kEdicao});
    q.events().newRecord = [this](db::DataSet& d) {
        d.field(QStringLiteral("TipoCoordenador")).setValue(1);
        d.field(kCodCurso).setValue(m_codCurso);
        d.field(kEdicao).setValue(edicaoEmVista());
    };
    m_fonteCoordenador = new ui::DataSource(&q, this);
    m_fonteCoordenador->setObjectName(QStringLiteral("DataSourceCoordenador"));
}

void TFormCursoEspecializacao::montaArea()
{
    db::QueryDataSet& q = QueryAreaConhecimentoCurso;
    q.setSql(QStringLiteral("select AC.NomeAreaConhecimento, AA.CodCurso, AA.CodAreaConhecimento "
                            "from AREASAFINS AA join AREACONHECIMENTO AC on "
                            "(AC.CodAreaConhecimento = AA.CodAreaConhecimento) "
                            "where AA.CodCurso = :CodCurso order by AC.NomeAreaConhecimento"));
    q.addField(campo(QStringLiteral("NomeAreaConhecimento"), db::FieldType::String,
                     QStringLiteral("Área de Conhecimento"), true, 50));
    q.addField(campo(kCodCurso, db::FieldType::Integer));
    q.addField(campo(QStringLiteral("CodAreaConhecimento"), db::FieldType::String));
    m_fonteArea = new ui::DataSource(&q, this);
    m_fonteArea->setObjectName(QStringLiteral("DataSourceArea"));
}

void TFormCursoEspecializacao::ligaControles()
{
    for (ui::DataSource* fonte :
         {m_fonteCurso, m_fonteEdicao, m_fonteCoordenador, m_fonteArea, m_fonteTurma})
        fonte->setAutoEdit(false);
    ui->RadioModalidade->setItems({{QStringLiteral("Presencial"), QStringLiteral("1")},
                                   {QStringLiteral("A Distância"), QStringLiteral("2")},
                                   {QStringLiteral("Semi-Presencial"), QStringLiteral("3")}},
                                  3);
    ui->RadioAmbito->setItems({{QStringLiteral("Interno"), QStringLiteral("I")},
                               {QStringLiteral("Interinstitucional"), QStringLiteral("U")}},
                              2);
    ui->RadioCredenciamento->setItems({{QStringLiteral("Temporário"), QStringLiteral("1")},
                                       {QStringLiteral("Permanente"), QStringLiteral("2")}},
                                      2);
    ui->RadioTipoCoordenador->setItems(
        {{QStringLiteral("Coordenador"), QStringLiteral("1")},
         {QStringLiteral("Coordenador Substituto"), QStringLiteral("2")}},
        2);
    const struct
    {
        db::QueryDataSet* lista;
        const char* nome;
    } listas[] = {
        {&QueryNivelCursoPG, "DataSourceNivelCursoPG"},
        {&QuerySituacaoCurso, "DataSourceSituacaoCurso"},
        {&QueryMantenedor, "DataSourceMantenedor"},
        {&QueryPeriodicidade, "DataSourcePeriodicidade"},
        {&QuerySituacaoEdicaoCursoPG, "DataSourceSituacaoEdicaoCursoPG"},
    };
    for (const auto& l : listas)
        (new ui::DataSource(l.lista, this))->setObjectName(QLatin1String(l.nome));
    ui::bindControls(*this);
    const auto digitos = [](QLineEdit* edit) {
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
    };
    for (QLineEdit* edit :
         {static_cast<QLineEdit*>(ui->EditDuracao), static_cast<QLineEdit*>(ui->EditAnoInicio)})
        digitos(edit);
    CursorAposPrefixo(ui->EditNrProcesso, kPrefixoProcesso);
    CursorAposPrefixo(ui->EditCodProcesso, kPrefixoProcesso);
    ui->DBGridEdicao->setDataSource(m_fonteEdicao);
    ui->DBGridCoordenador->setDataSource(m_fonteCoordenador);
    ui->DBGridArea->setDataSource(m_fonteArea);
    ui->DBGridTurma->setDataSource(m_fonteTurma);

    connect(ui->BotaoOrgao, &QToolButton::clicked, this,
            ui::reporting([this] { RxDBComboEdit2ButtonClick(); }));
    connect(ui->BotaoCoordenador, &QToolButton::clicked, this,
            ui::reporting([this] { BotaoCoordenadorClick(); }));
    // The name follows the latest edition: it is not typed while editing.
    connect(ui->EditNome, &QLineEdit::textEdited, this, [this] {
        if (QueryCurso.state() != db::DataSetState::Edit)
            return;
        ui->EditNome->loadField();
        informa(QStringLiteral("O Nome do Curso é o mesmo nome da ultima edição do curso!"));
    });
}

int TFormCursoEspecializacao::abaAtual() const
{
    return ui->PageControl1->currentIndex();
}

void TFormCursoEspecializacao::FechaCurso()
{
    for (db::DataSet* q :
         std::initializer_list<db::DataSet*>{&QueryTurma, &QueryCoordenador, &QueryCursoPGEdicao,
                                             &QueryAreaConhecimentoCurso, &QueryCurso})
        if (q->isActive())
            q->close();
}

void TFormCursoEspecializacao::AbreCurso()
{
    for (db::QueryDataSet* q : {&QueryPeriodicidade, &QueryMantenedor, &QuerySituacaoCurso,
                                &QueryNivelCursoPG, &QuerySituacaoEdicaoCursoPG, &QueryUF})
        if (!q->isActive())
            q->open();
    for (db::QueryDataSet* q : {&QueryCurso, &QueryCursoPGEdicao, &QueryAreaConhecimentoCurso})
        q->setParam(kCodCurso, m_codCurso);
    QueryCurso.open();
    QueryCursoPGEdicao.open();
    QueryCoordenador.open();
    QueryAreaConhecimentoCurso.open();
    AbreTurmas();
}

void TFormCursoEspecializacao::CarregaCurso(qlonglong codCurso)
{
    m_codCurso = codCurso;
    FechaCurso();
    AbreCurso();
    MostraParte();
}

void TFormCursoEspecializacao::LocalizaEdicao(qlonglong edicao)
{
    m_edicao = edicao;
    QueryCursoPGEdicao.locate(QStringLiteral("CodCurso;EdicaoCurso"), {m_codCurso, edicao});
}

qlonglong TFormCursoEspecializacao::edicaoEmVista()
{
    if (!QueryCursoPGEdicao.isActive() || QueryCursoPGEdicao.isEmpty())
        return 0;
    return QueryCursoPGEdicao.field(kEdicao).asInteger();
}

void TFormCursoEspecializacao::MostraEscolha(const TFormSelecaoCurso& selecao)
{
    if (emEdicao(DataSetAtivo()))
        return;
    TurmaSelecionada = selecao.TurmaEdicaoCurso;
    SelecionaPagina(ui->pg0102);
    CarregaCurso(selecao.CodCurso);
    show();
    LocalizaEdicao(selecao.EdicaoCurso);
    MostraParte();
}

void TFormCursoEspecializacao::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    const bool navegando = estado == EstadoForm::Navegando;
    switch (abaAtual()) {
    case AbaCoordenador:
        // The start is part of the key: not changed once saved.
        ui->deInicioCoordenador->setEnabled(estado != EstadoForm::Edicao);
        break;
    case AbaArea:
        if (navegando)
            Estado_dos_Botoes({.novo = frame::liga(direitos().novo),
                               .excluir = frame::liga(direitos().excluir),
                               .localizar = Botao::Liga});
        break;
    case AbaTurma:
        AlteraEstadoTurma(estado);
        break;
    default:
        break;
    }
}

void TFormCursoEspecializacao::FormActivate()
{
    TFormAncestral::FormActivate();
    Escreve_na_TitleBar(QStringLiteral(" - ") + windowTitle());
}

void TFormCursoEspecializacao::FormClose()
{
    // A new course whose first edition was never saved leaves nothing behind.
    desfazCursoPendente();
    TFormAncestral::FormClose();
}

void TFormCursoEspecializacao::desfazCursoPendente()
{
    if (!m_cursoPendente)
        return;
    m_cursoPendente = false;
    // Nothing of the pending course was written: dropping the cache undoes it.
    if (emEdicao(&QueryCursoPGEdicao))
        QueryCursoPGEdicao.cancel();
    QueryCursoPGEdicao.cancelUpdates();
    QueryCurso.cancelUpdates();
}

void TFormCursoEspecializacao::Inclusao()
{
    switch (abaAtual()) {
    case AbaArea:
        IncluiArea();
        return;
    case AbaEdicao:
        m_nomeNovaEdicao = QueryCursoPGEdicao.isEmpty()
                               ? QueryCurso.field(QStringLiteral("NomeCurso")).asString()
                               : QueryCursoPGEdicao.field(QStringLiteral("NomeCurso")).asString();
        break;
    case AbaCoordenador:
        if (edicaoEmVista() == 0)
            return;
        break;
    case AbaTurma: {
        if (edicaoEmVista() == 0)
            return;
        m_chaveNovaTurma = proximaChaveTurma();
        if (m_chaveNovaTurma.isEmpty()) {
            avisa(MensagemSemChaveTurma());
            return;
        }
        break;
    }
    default:
        break;
    }
    TFormAncestral::Inclusao();
    if (abaAtual() == AbaCoordenador)
        frame::FocaControle(this, ui->BotaoCoordenador);
}

void TFormCursoEspecializacao::Exclusao()
{
    ui::MessageService& msg = ui::MessageService::instance();
    switch (abaAtual()) {
    case AbaArea:
        ExcluiArea();
        return;
    case AbaCurso:
        if (QueryCurso.isEmpty() ||
            msg.show(ui::MessageKind::Question,
                     QStringLiteral("Você perderá todos os dados cadastrados para esse curso! \n"
                                    "                           Deseja Continuar?"),
                     QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        break;
    case AbaEdicao: {
        if (QueryCursoPGEdicao.isEmpty())
            return;
        const qlonglong edicoes =
            db::selectValue(base(),
                            QStringLiteral("select count(CodCurso) from CURSOPGEDICAO where "
                                           "CodCurso = :CodCurso"),
                            {{kCodCurso, m_codCurso}})
                .toLongLong();
        if (edicoes <= 1 &&
            msg.show(ui::MessageKind::Question,
                     QStringLiteral("         Você está excluindo a última edição do curso!\n"
                                    "Você perderá todos os dados cadastrados para esse curso. \n"
                                    "                              Deseja Continuar?"),
                     QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        break;
    }
    default:
        break;
    }
    TFormAncestral::Exclusao();
}

void TFormCursoEspecializacao::Salvamento()
{
    db::DataSet* ds = DataSetAtivo();
    const bool cursoNovo = ds == &QueryCurso && QueryCurso.state() == db::DataSetState::Insert;
    // A first edition saves through the ancestor, which writes the pending
    // course with it (BeforeDataSetAtivoApplyUpdates).
    if (!cursoNovo) {
        TFormAncestral::Salvamento();
        return;
    }
    ConsisteAntesSalvamento();
    ProcedimentosAntesPostDatasetAtivo(true);
    // The new course waits in the cache, not in an open transaction: it is
    // written with its first edition, and another desk's work goes on.
    QueryCurso.post();
    m_codCurso = QueryCurso.field(kCodCurso).asInteger();
    m_cursoPendente = true;
    AlteraEstadoForm(EstadoForm::Navegando);
    QueryCursoPGEdicao.close();
    QueryCursoPGEdicao.setParam(kCodCurso, m_codCurso);
    QueryCursoPGEdicao.open();
    MostraPagina(ui->pg0057);
    Inclusao();
}

void TFormCursoEspecializacao::BeforeDataSetAtivoApplyUpdates(QObject* /*sender*/, int tipo)
{
    // Course, its CURSOPG row and the first edition in one transaction, the
    // course first: its code is final only there, and the edition takes it.
    if (tipo == 0 && m_cursoPendente && DataSetAtivo() == &QueryCursoPGEdicao)
        QueryCurso.applyUpdates();
}

void TFormCursoEspecializacao::Cancelamento()
{
    db::DataSet* ds = DataSetAtivo();
    if (!emEdicao(ds))
        return;
    if (ds->isModified() &&
        !ui::MessageService::instance().question(
            QStringLiteral("Os dados digitados serão perdidos. Confirma Cancelamento?"),
            QStringLiteral("Confirmação")))
        return;
    const bool desfazCurso = m_cursoPendente;
    ds->cancel();
    desfazCursoPendente();
    AlteraEstadoForm(EstadoForm::Navegando);
    if (desfazCurso) {
        // The pending course is dropped: the window starts over, empty.
        SelecionaPagina(ui->pg0056);
        CarregaCurso(0);
    }
}

void TFormCursoEspecializacao::Localiza()
{
    if (emEdicao(DataSetAtivo()))
        return;
    TFormSelecaoCurso selecao(contexto(), this, 1, 1);
    const int resultado = ui::DialogRunner::instance().run(selecao);
    if (resultado == 1 && selecao.Selecionou == 1) {
        MostraEscolha(selecao);
    } else if (resultado == 6) {
        SelecionaPagina(ui->pg0056);
        CarregaCurso(0);
        if (direitos().novo == 1)
            Inclusao();
        else
            ui::MessageService::instance().information(
                QStringLiteral("Usuário sem permissão para essa operação!"));
    }
}

void TFormCursoEspecializacao::ActionCursoEspecializacaoExecute(frame::TFormPrincipal& principal)
{
    TFormSelecaoCurso selecao(principal.contexto(), &principal, 1, 1);
    const int resultado = ui::DialogRunner::instance().run(selecao);
    if (resultado != 6 && (resultado != 1 || selecao.Selecionou != 1))
        return;
    TFormCursoEspecializacao* janela = nullptr;
    const bool existia = principal.CriaJanela(janela);
    if (existia)
        for (QMdiSubWindow* sub : principal.mdiArea()->subWindowList())
            if (auto* j = qobject_cast<TFormCursoEspecializacao*>(sub->widget()))
                janela = j;
    if (!janela)
        return;
    if (resultado == 1) {
        janela->MostraEscolha(selecao);
        return;
    }
    if (emEdicao(janela->DataSetAtivo()))
        return;
    janela->SelecionaPagina(janela->ui->pg0056);
    janela->CarregaCurso(0);
    if (janela->direitos().novo == 1) {
        janela->Inclusao();
        return;
    }
    if (!existia)
        janela->close();
    ui::MessageService::instance().information(
        QStringLiteral("Usuário sem permissão para essa operação!"));
}

bool TFormCursoEspecializacao::PassouConsistenciaAntesSalvamento(QWidget*& controle,
                                                                 QString& mensagem)
{
    switch (abaAtual()) {
    case AbaCurso:
        return ConsisteCurso(controle, mensagem);
    case AbaEdicao:
        return ConsisteCursoPGEdicao(controle, mensagem);
    case AbaCoordenador:
        return ConsisteCoordenador(controle, mensagem);
    case AbaTurma:
        return ConsisteTurma(controle, mensagem);
    default:
        return true;
    }
}

bool TFormCursoEspecializacao::PassouConsistenciaAntesExclusao(QString& mensagem, bool& pergunta)
{
    pergunta = true;
    QString recusa;
    const bool permitida = abaAtual() == AbaCurso    ? turmasSemAlunos(0, recusa)
                           : abaAtual() == AbaEdicao ? turmasSemAlunos(edicaoEmVista(), recusa)
                           : abaAtual() == AbaTurma  ? ExclusaoTurmaPermitida(recusa)
                                                     : true;
    // A class with students is refused in a warning box of its own.
    if (!permitida)
        avisa(recusa);
    mensagem.clear();
    return permitida;
}

void TFormCursoEspecializacao::ProcedimentosAntesPostDatasetAtivo(bool inclusao)
{
    switch (abaAtual()) {
    case AbaCurso:
        limpaPrefixo(QueryCurso.field(QStringLiteral("NrProcesso")));
        break;
    case AbaEdicao: {
        db::DataSet& q = QueryCursoPGEdicao;
        limpaPrefixo(q.field(QStringLiteral("CodProcesso")));
        if (contexto().usuario)
            q.field(QStringLiteral("UsuarioUltimaAtu")).setValue(usuario().CodPessoa.toLongLong());
        q.field(QStringLiteral("DataUltimaAtu")).setValue(QDateTime(hoje(), QTime(0, 0)));
        break;
    }
    case AbaTurma:
        AntesPostTurma(inclusao);
        break;
    default:
        break;
    }
}

void TFormCursoEspecializacao::ProcedimentosAposSalvamento(bool /*eraInclusao*/)
{
    if (m_cursoPendente && abaAtual() == AbaEdicao) {
        // Written with its first edition.
        QueryCurso.commitUpdates();
        m_cursoPendente = false;
    }
    if (abaAtual() == AbaEdicao) {
        const qlonglong edicao = edicaoEmVista();
        CarregaCurso(m_codCurso);
        LocalizaEdicao(edicao);
    } else if (abaAtual() == AbaTurma) {
        RefazMDAlunos();
        QueryTurmaAfterScroll();
    }
}

void TFormCursoEspecializacao::ProcedimentosAposExclusao()
{
    if (abaAtual() == AbaCurso) {
        CarregaCurso(0);
    } else if (abaAtual() == AbaEdicao) {
        const bool restou = db::selectValue(base(),
                                            QStringLiteral("select count(*) from CURSOQORVA where "
                                                           "CodCurso = :CodCurso"),
                                            {{kCodCurso, m_codCurso}})
                                .toLongLong() > 0;
        CarregaCurso(restou ? m_codCurso : 0);
    } else if (abaAtual() == AbaTurma) {
        RefazMDAlunos();
        QueryTurmaAfterScroll();
    }
}

} // namespace cursos
