#include "cursos/formcursopg.h"

#include "components/diplomalegal/dbdiplomalegal.h"
#include "components/localiza/localizabd.h"
#include "cursos/abaestruturacurso.h"
#include "cursos/abagrupoingresso.h"
#include "cursos/abagruposcurso.h"
#include "cursos/abarequisitoscurso.h"
#include "cursos/formselecaocurso.h"
#include "cursos/texto.h"
#include "frame/controles.h"
#include "frame/dados.h"
#include "frame/formprincipal.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "ui_formcursopg.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace cursos {

namespace {

const QString kAbaCurso = QStringLiteral("pg0027");
const QString kAbaAreas = QStringLiteral("pg0053");
const QString kAbaAreasAfins = QStringLiteral("pg0048");
const QString kAbaTitulacao = QStringLiteral("pg0049");
const QString kAbaRequisitos = QStringLiteral("pg0050");
const QString kAbaAvaliacao = QStringLiteral("pg0051");
const QString kAbaCurriculo = QStringLiteral("pg0052");
const QString kAbaGrupoIngresso = QStringLiteral("pg0251");

const QString kTitulo = QStringLiteral("Curso de Pós Graduação");
// The unit whose evaluations are entered by years.
constexpr qlonglong kOrgaoPorAno = 727;

using ui::msg;

frame::TFormPrincipal* principal()
{
    return frame::FormPrincipal();
}

void botoes(int novo, int alterar, int excluir, int salvar, int cancelar, int localizar)
{
    if (frame::TFormPrincipal* p = principal())
        p->Estado_dos_Botoes(novo, alterar, excluir, salvar, cancelar, localizar, 0, 0);
}

void conjuntoEdicao()
{
    botoes(0, 0, 0, 1, 1, 0);
}

void conjuntoDesligado()
{
    botoes(0, 0, 0, 0, 0, 0);
}

} // namespace

TFormCursoPG::TFormCursoPG(QWidget* parent)
    : TFormAncestral(parent), ui(std::make_unique<Ui::TFormCursoPG>()), m_dados(DadosCurso())
{
    if (!m_dados)
        throw db::Abort();
    setObjectName(QStringLiteral("FormCursoPG"));
    setWindowTitle(kTitulo);
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);
    resize(760, 520);
    m_dados->setJanela(this);

    ligaControles();
    criaPesquisas();
    m_estrutura = new TAbaEstruturaCurso(*this, *m_dados, ui->pg0052);
    m_abaRequisitos = new TAbaRequisitosCurso(*m_dados, *this, ui->pg0050);
    (new QVBoxLayout(ui->pg0050))->addWidget(m_abaRequisitos);

    const auto passo = [](auto f) { return [f] { ui::reportErrors(f); }; };
    const struct
    {
        QToolButton* botao;
        void (TFormCursoPG::*clique)();
    } botoesPesquisa[] = {
        {ui->BotaoNivelCursoPG, &TFormCursoPG::BotaoNivelClick},
        {ui->BotaoPrograma, &TFormCursoPG::BotaoProgramaClick},
        {ui->BotaoNomeResponsavel, &TFormCursoPG::BotaoResponsavelClick},
        {ui->BotaoNomeAreaConcentracao, &TFormCursoPG::BotaoAreaConcentracaoClick},
        {ui->BotaoOrgao, &TFormCursoPG::BotaoOrgaoClick},
        {ui->BotaoAnoInicio, &TFormCursoPG::BotaoAnoInicioClick},
        {ui->BotaoAnoFim, &TFormCursoPG::BotaoAnoFimClick},
    };
    for (const auto& b : botoesPesquisa)
        connect(b.botao, &QToolButton::clicked, this,
                passo([this, clique = b.clique] { (this->*clique)(); }));
    connect(ui->DBGrid2, &QAbstractItemView::clicked, this, passo([this] { regraOrgao727(true); }));
    // The grade is typed in capitals.
    connect(ui->EditConceito, &QLineEdit::textEdited, this,
            [e = ui->EditConceito](const QString& t) {
                const QString maiusculo = t.toUpper();
                if (maiusculo == t)
                    return;
                const int posicao = e->cursorPosition();
                e->setText(maiusculo);
                e->setCursorPosition(posicao);
            });
    connect(ui->PageControlCursoPG, &QTabWidget::currentChanged, this,
            [this](int indice) { trocaDeAba(indice); });
    criaAbasProprias();
    FormCreate();
}

TFormCursoPG::~TFormCursoPG()
{
    if (m_dados && m_dados->janela() == this)
        m_dados->setJanela(nullptr);
}

QTabWidget* TFormCursoPG::PageControlCursoPG() const
{
    return ui->PageControlCursoPG;
}

void TFormCursoPG::ligaControles()
{
    const auto fonte = [this](db::DataSet& d, const char* nome) {
        auto* f = new ui::DataSource(&d, this);
        f->setObjectName(QLatin1String(nome));
        f->setAutoEdit(false);
        return f;
    };
    dsCursoPG = fonte(m_dados->QueryCursoPG, "dsCursoPG");
    dsCursoQorva = fonte(m_dados->QueryCursoQorva, "dsCursoQorva");
    dsConcentracaoCurso = fonte(m_dados->QueryConcentracaoCurso, "dsConcentracaoCurso");
    dsAreaConhecimento = fonte(m_dados->QueryAreaConhecimento, "dsAreaConhecimento");
    DataSourceHistoricoCurso = fonte(m_dados->QueryHistoricoCurso, "DataSourceHistoricoCurso");
    dsTipoSituacao = fonte(m_dados->QueryTipoSituacao, "dsTipoSituacao");
    dsRegimeCurso = fonte(m_dados->QueryRegimeCurso, "dsRegimeCurso");
    dsMes = fonte(m_dados->QueryMes, "dsMes");
    dsPeriodicidade = fonte(m_dados->QueryPeriodicidade, "dsPeriodicidade");

    const struct
    {
        ui::DBEdit* edit;
        ui::DataSource* fonte;
        const char* campo;
    } edits[] = {
        {ui->EditNomeCursoPG, dsCursoQorva, "NomeCurso"},
        {ui->EditNomeResponsavel, dsCursoQorva, "NomePessoa"},
        {ui->DBEditNivelCursoPG, dsCursoPG, "NomeNivelCursoPG"},
        {ui->EditCodNivelCursoPG, dsCursoPG, "CodNivelCursoPG"},
        {ui->DBEditPrograma, dsCursoPG, "NomeOrgao"},
        {ui->EditPrazoCarencia, dsCursoPG, "PrazoCarencia"},
        {ui->EditCaducidadeCreditos, dsCursoPG, "CaducidadeCreditos"},
        {ui->EditCodCursoCAPES, dsCursoPG, "CodCursoCAPES"},
        {ui->DBDateCAPES, dsCursoPG, "DataAprovacaoCAPES"},
        {ui->EditTitulacao, dsCursoPG, "Titulacao"},
        {ui->DBComboNomeAreaConcentracao, dsConcentracaoCurso, "NomeAreaConcentracao"},
        {ui->EditDataInicio, dsConcentracaoCurso, "DataInicio"},
        {ui->EditDataFim, dsConcentracaoCurso, "DataFim"},
        {ui->DBEdit2, dsConcentracaoCurso, "CodCAPES"},
        {ui->DBComboAreaConhecimento, dsAreaConhecimento, "NomeAreaConhecimento"},
        {ui->ComboOrgao, DataSourceHistoricoCurso, "SiglaOrgao"},
        {ui->EditConceito, DataSourceHistoricoCurso, "Conceito"},
        {ui->EditDataInicioConceito, DataSourceHistoricoCurso, "DataInicioConceito"},
        {ui->EditDataFimConceito, DataSourceHistoricoCurso, "DataFimConceito"},
    };
    for (const auto& e : edits) {
        e.edit->setDataSource(e.fonte);
        e.edit->setDataField(QLatin1String(e.campo));
    }

    const struct
    {
        ui::DBLookupComboBox* lista;
        ui::DataSource* fonte;
        const char* campo;
        ui::DataSource* opcoes;
        const char* chave;
        const char* nome;
    } listas[] = {
        {ui->ComboSituacao, dsCursoQorva, "CodTipoSituacao", dsTipoSituacao, "CodTipoSituacao",
         "DenominacaoTipoSituacao"},
        {ui->EditRegimeCurso, dsCursoPG, "CodRegimeCurso", dsRegimeCurso, "CodRegimeCurso",
         "DenominacaoRegimeCurso"},
        {ui->EditPeriodicidadeInscricao, dsCursoPG, "CodPeriodicidadeInscricao", dsPeriodicidade,
         "CodPeriodicidade", "DenominacaoPeriodicidade"},
        {ui->EditPeriodicidadeSelecao, dsCursoPG, "CodPeriodicidadeSelecao", dsPeriodicidade,
         "CodPeriodicidade", "DenominacaoPeriodicidade"},
        {ui->EditMesInicioInscricao, dsCursoPG, "CodMesInicioInscricao", dsMes, "CodMes",
         "DenominacaoMes"},
        {ui->EditMesFimInscricao, dsCursoPG, "CodMesFimInscricao", dsMes, "CodMes",
         "DenominacaoMes"},
        {ui->EditMesInicioSelecao, dsCursoPG, "CodMesInicioSelecao", dsMes, "CodMes",
         "DenominacaoMes"},
        {ui->EditMesFimSelecao, dsCursoPG, "CodMesFimSelecao", dsMes, "CodMes", "DenominacaoMes"},
    };
    for (const auto& l : listas) {
        l.lista->setListSource(l.opcoes);
        l.lista->setKeyField(QLatin1String(l.chave));
        l.lista->setListField(QLatin1String(l.nome));
        l.lista->setDataSource(l.fonte);
        l.lista->setDataField(QLatin1String(l.campo));
    }

    ui->rgModalidadeEnsino->setItems({{QStringLiteral("Presencial"), QStringLiteral("1")},
                                      {s("A distância"), QStringLiteral("2")},
                                      {QStringLiteral("Semi-Presencial"), QStringLiteral("3")}},
                                     3);
    ui->rgModalidadeEnsino->setDataSource(dsCursoQorva);
    ui->rgModalidadeEnsino->setDataField(QStringLiteral("ModalidadeEnsino"));
    ui->DBRadioGroup1->setItems({{QStringLiteral("Interno"), QStringLiteral("U")},
                                 {QStringLiteral("Interinstitucional"), QStringLiteral("I")}},
                                2);
    ui->DBRadioGroup1->setDataSource(dsCursoQorva);
    ui->DBRadioGroup1->setDataField(QStringLiteral("AmbitoCurso"));

    ui->DBGrid->setDataSource(dsConcentracaoCurso);
    ui->DBGridAreaConhecimento->setDataSource(dsAreaConhecimento);
    ui->DBGrid2->setDataSource(DataSourceHistoricoCurso);

    // The legal instruments: the course's act (kinds 6 and 7) and the
    // evaluation's (kind 20), from the issuing units the office deals with.
    const QString restricao =
        QStringLiteral(" ((OU.TipoOrgao in (11,0,2,4)) or (OG.CodOrgao in (727,770,762)))");
    const auto instrumento = [&](QWidget* painel, const char* nome, ui::DataSource* f,
                                 const char* tipos) {
        auto* d = new diplomalegal::TDBDiplomaLegal(m_dados->database(), painel);
        d->setObjectName(QLatin1String(nome));
        auto* l = new QHBoxLayout(painel);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(d);
        d->DipLegal().setTiposDiplomaLegal(QLatin1String(tipos));
        d->DipLegal().setSiglaSistema(QStringLiteral("PG"));
        d->DipLegal().setORGAOSQLRestricao(restricao);
        d->Opcoes = diplomalegal::TOpcoesDBDipLeg(diplomalegal::olDELLimpaCampo |
                                                  diplomalegal::olBACKLimpaCampo);
        d->CampoASerExibido = QStringLiteral("IdentificacaoDocumento");
        d->setDataSource(f);
        d->setDataField(QStringLiteral("DiplomaLegal"));
        return d;
    };
    DBDiplomaLegal = instrumento(ui->PainelDiplomaLegal, "DBDiplomaLegal", dsCursoPG, "6,7");
    EditDiplomaLegal = instrumento(ui->PainelDiplomaLegalAvaliacao, "EditDiplomaLegal",
                                   DataSourceHistoricoCurso, "20");
    EditDiplomaLegal->DipLegal().setCamposReadOnly(diplomalegal::cdSelecaoTipoDeDocumento);
    if (const frame::TFormPrincipal* p = principal(); p && p->EscopoTotal)
        DBDiplomaLegal->DipLegal().setDefault_OrgaoEmissor(1);
}

// --- what the course data reads

QWidget* TFormCursoPG::controle(const QString& nome) const
{
    return nome.isEmpty() ? nullptr : findChild<QWidget*>(nome);
}

QString TFormCursoPG::Texto(const QString& nome) const
{
    QWidget* w = controle(nome);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // An empty date box shows only its separators.
        if (qobject_cast<ui::DBDateEdit*>(w) && !Data(nome).isValid())
            return {};
        return edit->text();
    }
    if (auto* lista = qobject_cast<QComboBox*>(w))
        return lista->currentIndex() < 0 ? QString() : lista->currentText();
    return {};
}

void TFormCursoPG::DefineTexto(const QString& nome, const QString& texto)
{
    QWidget* w = controle(nome);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(texto);
    else if (auto* lista = qobject_cast<QComboBox*>(w))
        lista->setCurrentIndex(lista->findText(texto));
}

QDate TFormCursoPG::Data(const QString& nome) const
{
    auto* edit = qobject_cast<QLineEdit*>(controle(nome));
    return edit ? QDate::fromString(edit->text(), QStringLiteral("dd/MM/yyyy")) : QDate();
}

void TFormCursoPG::Foca(const QString& nome)
{
    if (QWidget* w = controle(nome))
        frame::FocaControle(this, w);
}

// --- tabs

QString TFormCursoPG::aba() const
{
    const QWidget* pagina = ui->PageControlCursoPG->currentWidget();
    return pagina ? pagina->objectName() : QString();
}

db::QueryDataSet* TFormCursoPG::dataSetDaAba(const QString& codigo) const
{
    TDadosCurso& d = *m_dados;
    if (codigo == kAbaCurso || codigo == kAbaTitulacao)
        return &d.QueryCursoPG;
    if (codigo == kAbaAreas)
        return &d.QueryConcentracaoCurso;
    if (codigo == kAbaAreasAfins)
        return &d.QueryAreaConhecimento;
    if (codigo == kAbaRequisitos)
        return &d.QueryRequisitoCurso;
    if (codigo == kAbaAvaliacao)
        return &d.QueryHistoricoCurso;
    if (codigo == kAbaCurriculo)
        return m_estrutura ? m_estrutura->DataSetAtivo() : &d.QueryCurriculo;
    return nullptr; // the ingress groups are the window's own
}

void TFormCursoPG::trocaDeAba(int indice)
{
    if (m_trocandoAba)
        return;
    if (emEdicao(DataSetAtivo()) || abaPropriaEmEdicao()) {
        m_trocandoAba = true;
        ui->PageControlCursoPG->setCurrentIndex(m_abaAtual);
        m_trocandoAba = false;
        msg().information(s("Você deve salvar ou cancelar antes de mudar de aba!"));
        return;
    }
    m_abaAtual = indice;
    ui::reportErrors([this] {
        if (aba() == kAbaCurriculo)
            m_estrutura->Ativa();
        AtivaAba();
    });
}

void TFormCursoPG::reabreDetalhes(const QString& codigo)
{
    TDadosCurso& d = *m_dados;
    if (!d.QueryCursoPG.isActive())
        return;
    // Each reopens with the current keys unless it holds changes of its own.
    const auto reabre = [](db::QueryDataSet& q, const db::Params& valores) {
        if (emEdicao(&q) || q.updatesPending())
            return;
        q.close();
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
    };
    const QVariant curso = m_codCursoAtual;
    if (codigo == kAbaAreas) {
        const QVariant programa = d.QueryCursoPG.isEmpty()
                                      ? QVariant(qlonglong(0))
                                      : d.QueryCursoPG.field(QStringLiteral("CodPrograma")).value();
        reabre(d.QueryConcentracaoCurso, {{QStringLiteral("CodigoPrograma"), programa},
                                          {QStringLiteral("CodigoCurso"), curso}});
    } else if (codigo == kAbaAreasAfins) {
        reabre(d.QueryAreaConhecimento, {{QStringLiteral("CodigoCurso"), curso}});
    } else if (codigo == kAbaRequisitos) {
        m_abaRequisitos->Ativa();
    } else if (codigo == kAbaAvaliacao) {
        if (!emEdicao(&d.QueryAreaConhecimento) && !emEdicao(&d.QueryRequisito))
            reabre(d.QueryHistoricoCurso, {{QStringLiteral("CodigoCurso"), curso}});
    }
}

void TFormCursoPG::AtivaAba()
{
    const QString codigo = aba();
    SetIDENTIFICACAO(codigo);
    SetDataSetAtivo(dataSetDaAba(codigo));
    reabreDetalhes(codigo);
    int estado = 0;
    if (const db::DataSet* ds = DataSetAtivo()) {
        if (ds->state() == db::DataSetState::Edit)
            estado = 2;
        else if (ds->state() == db::DataSetState::Insert)
            estado = 1;
    }
    AlteraEstadoForm(estado);
    if (codigo == kAbaAvaliacao)
        regraOrgao727(true);
}

void TFormCursoPG::AlteraEstadoForm(int estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    if (frame::TFormPrincipal* p = principal())
        p->navigator()->setEnabled(false);
    const QString codigo = aba();
    if (codigo == kAbaCurso)
        estadoCurso(estado);
    else if (codigo == kAbaTitulacao)
        estadoTitulacao(estado);
    else if (codigo == kAbaAreas)
        estadoAreas(estado);
    else if (codigo == kAbaAreasAfins)
        estadoAreasAfins(estado);
    else if (codigo == kAbaAvaliacao)
        estadoAvaliacao(estado);
    else if (codigo == kAbaCurriculo)
        m_estrutura->AlteraEstado(estado);
    else if (codigo == kAbaRequisitos)
        m_abaRequisitos->AlteraEstado(estado);
    // Without a saved course the parts of a course have nothing to hang on.
    if (estado == 0 && m_codCursoAtual == 0 && codigo != kAbaCurso && codigo != kAbaGrupoIngresso)
        conjuntoDesligado();
    if (const frame::TAbaRegistro* propria = abaPropria(); propria && propria->Estado() == 0)
        mostraAbaPropria();
}

void TFormCursoPG::estadoCurso(int estado)
{
    db::QueryDataSet& curso = m_dados->QueryCursoPG;
    db::QueryDataSet& qorva = m_dados->QueryCursoQorva;
    const bool escrita = estado == 1 || estado == 2;
    for (QWidget* w : std::initializer_list<QWidget*>{ui->DBDateCAPES, ui->ComboSituacao,
                                                      ui->rgModalidadeEnsino})
        w->setEnabled(escrita);
    ui->EditNomeCursoPG->setEnabled(estado == 1);
    ui->BotaoNivelCursoPG->setEnabled(escrita);
    ui->BotaoPrograma->setEnabled(escrita);
    if (estado == 0) {
        botoes(PermNovo(), PermAlterar(), 0, 0, 0, 1);
        if (emEdicao(&qorva)) {
            // The course's own row of a cancelled insert or edit.
            qorva.cancel();
            qorva.cancelUpdates();
            ui->EditNivelCursoPG->clear();
            if (!curso.updatesPending())
                ReordenaDataSet(&curso);
        }
        if (curso.isActive() && !curso.isEmpty()) {
            m_codCursoAtual = curso.field(QStringLiteral("CodCurso")).asInteger();
            m_codNivelCursoAtual = curso.field(QStringLiteral("CodNivelCursoPG")).asInteger();
            setWindowTitle(
                kTitulo +
                QStringLiteral(": %1 - %2 - %3")
                    .arg(m_codCursoAtual)
                    .arg(curso.field(QStringLiteral("NomeCurso")).asString().trimmed(),
                         curso.field(QStringLiteral("NomeNivelCursoPG")).asString().trimmed()));
        } else {
            setWindowTitle(kTitulo);
        }
        return;
    }
    conjuntoEdicao();
    if (!dsTipoSituacao->isActive())
        m_dados->QueryTipoSituacao.open();
    if (estado == 1) {
        setWindowTitle(kTitulo);
        m_codCursoAtual = 0;
        m_codNivelCursoAtual = 0;
        if (!emEdicao(&qorva)) {
            qorva.append();
            CursoNovo = true;
        }
    } else if (!emEdicao(&qorva)) {
        qorva.edit();
    }
}

void TFormCursoPG::estadoTitulacao(int estado)
{
    ui->EditTitulacao->setEnabled(estado != 0);
    if (estado == 0) {
        botoes(0, PermAlterar(), 0, 0, 0, 1);
    } else if (estado == 1) {
        conjuntoDesligado();
    } else {
        conjuntoEdicao();
        if (!emEdicao(&m_dados->QueryCursoQorva))
            m_dados->QueryCursoQorva.edit();
    }
}

void TFormCursoPG::estadoAreas(int estado)
{
    if (estado == 0)
        botoes(PermNovo(), PermAlterar(), PermExcluir(), 0, 0, 1);
    else
        conjuntoEdicao();
    ui->DBGrid->setEnabled(estado == 0);
    ui->BotaoNomeAreaConcentracao->setEnabled(estado == 1);
    ui->EditDataInicio->setEnabled(estado != 0);
    ui->EditDataFim->setEnabled(estado != 0);
}

void TFormCursoPG::estadoAreasAfins(int estado)
{
    ui->DBGridAreaConhecimento->setEnabled(estado == 0);
    if (estado == 0) {
        botoes(PermNovo(), PermAlterar(), 0, 0, 0, 1);
        return;
    }
    conjuntoEdicao();
    if (m_buscaAreaAfim) {
        m_buscaAreaAfim = false;
        BuscaAreaConhecimento();
    }
}

void TFormCursoPG::estadoAvaliacao(int estado)
{
    if (estado == 0)
        botoes(PermNovo(), PermAlterar(), PermExcluir(), 0, 0, 1);
    else
        conjuntoEdicao();
    const bool escrita = estado != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->EditDataInicioConceito, ui->EditDataFimConceito, ui->ComboAnoInicio,
             ui->BotaoAnoInicio, ui->ComboAnoFim, ui->BotaoAnoFim, ui->EditConceito,
             EditDiplomaLegal, ui->ComboOrgao, ui->BotaoOrgao})
        w->setEnabled(escrita);
    ui->DBGrid2->setEnabled(!escrita);
    if (estado == 1) {
        ui->ComboAnoInicio->clear();
        ui->ComboAnoFim->clear();
    }
}

void TFormCursoPG::regraOrgao727(bool preencheAnos)
{
    db::QueryDataSet& q = m_dados->QueryHistoricoCurso;
    const bool comLinha = q.isActive() && !q.isEmpty();
    const bool porAno = comLinha && q.field(QStringLiteral("CodOrgao")).asInteger() == kOrgaoPorAno;
    ui->Panel5->setVisible(porAno);
    ui->Panel5->setEnabled(porAno);
    ui->Panel4->setVisible(!porAno);
    ui->Panel4->setEnabled(!porAno);
    if (!preencheAnos)
        return;
    const auto ano = [&](const char* campo) {
        if (!comLinha || q.field(QLatin1String(campo)).isNull())
            return QString();
        return QString::number(q.field(QLatin1String(campo)).asDateTime().date().year());
    };
    ui->ComboAnoInicio->setText(ano("DataInicioConceito"));
    ui->ComboAnoFim->setText(ano("DataFimConceito"));
}

// --- loading, life cycle

void TFormCursoPG::FormCreate()
{
    CursoNovo = false;
    CodCursoGrades = 0;
    SetDataSetAtivo(&m_dados->QueryCursoPG);
    m_trocandoAba = true;
    ui->PageControlCursoPG->setCurrentIndex(0);
    m_trocandoAba = false;
    m_abaAtual = 0;
    for (db::DataSet* lista : {static_cast<db::DataSet*>(&m_dados->MemoryDataRequisitoNivel),
                               static_cast<db::DataSet*>(&m_dados->MemoryDataRequisitoCurso)})
        if (!lista->isActive() && lista->fieldCount() > 0)
            lista->open();
    SegurancaAbas(ui->PageControlCursoPG);
    AtivaAba();
}

void TFormCursoPG::FormActivate()
{
    TFormAncestral::FormActivate();
    Escreve_na_TitleBar(QStringLiteral(" - ") + kTitulo);
    if (m_dados->QueryCursoPG.isActive())
        AtivaAba();
}

void TFormCursoPG::FormClose()
{
    TFormAncestral::FormClose();
    m_dados->FechaCurso();
    m_dados->setJanela(nullptr);
    conjuntoDesligado();
}

void TFormCursoPG::CarregaCurso(qlonglong codCurso)
{
    TDadosCurso& d = *m_dados;
    if (codCurso != 0) {
        m_codCursoAtual = codCurso;
        CodProgramaCurso =
            db::selectValue(d.database(),
                            QStringLiteral("SELECT CodPrograma FROM CURSOPG WHERE CodCurso = :C"),
                            {{QStringLiteral("C"), codCurso}})
                .toLongLong();
    } else {
        m_codCursoAtual = 0;
        CodProgramaCurso = 0;
        m_codProgramaArea = 0;
        m_codAreaEscolhida = 0;
        m_codNivelCursoAtual = 0;
        ui->EditNomeCursoPG->clear();
    }
    d.AbreCurso(m_codCursoAtual);
    m_codNivelCursoAtual = d.QueryCursoPG.isActive() && !d.QueryCursoPG.isEmpty()
                               ? d.QueryCursoPG.field(QStringLiteral("CodNivelCursoPG")).asInteger()
                               : 0;
    AtivaAba();
}

// --- record actions

void TFormCursoPG::Inclusao()
{
    if (frame::TAbaRegistro* propria = abaPropria()) {
        propria->Novo();
        return;
    }
    const QString codigo = aba();
    if (codigo == kAbaAreas) {
        // A new course area starts without a chosen area.
        m_codProgramaArea = 0;
        m_codAreaEscolhida = 0;
    }
    m_buscaAreaAfim = codigo == kAbaAreasAfins;
    try {
        TFormAncestral::Inclusao();
    } catch (...) {
        m_buscaAreaAfim = false;
        throw;
    }
    m_buscaAreaAfim = false;
    db::QueryDataSet& qorva = m_dados->QueryCursoQorva;
    if (codigo == kAbaCurso && emEdicao(&qorva)) {
        qorva.field(QStringLiteral("AmbitoCurso")).setValue(QStringLiteral("U"));
        qorva.field(QStringLiteral("ModalidadeEnsino")).setValue(1);
    }
}

void TFormCursoPG::Alteracao()
{
    if (frame::TAbaRegistro* propria = abaPropria()) {
        propria->Altera();
        return;
    }
    m_buscaAreaAfim = aba() == kAbaAreasAfins;
    try {
        TFormAncestral::Alteracao();
    } catch (...) {
        m_buscaAreaAfim = false;
        throw;
    }
    m_buscaAreaAfim = false;
    if (aba() == kAbaCurriculo)
        m_estrutura->AposAlteracao();
}

void TFormCursoPG::Salvamento()
{
    if (frame::TAbaRegistro* propria = abaPropria()) {
        propria->Salva();
        return;
    }
    const QString codigo = aba();
    // The title is a column of the course row: saved with the course, in
    // one transaction with its CURSOQORVA row.
    if (codigo == kAbaCurso || codigo == kAbaTitulacao)
        SalvaCurso();
    else if (codigo == kAbaCurriculo)
        m_estrutura->Salva();
    else
        TFormAncestral::Salvamento();
    if (codigo == kAbaRequisitos)
        m_abaRequisitos->AplicaIdiomas();
}

void TFormCursoPG::Cancelamento()
{
    if (frame::TAbaRegistro* propria = abaPropria())
        propria->Cancela();
    else
        TFormAncestral::Cancelamento();
}

void TFormCursoPG::Exclusao()
{
    if (frame::TAbaRegistro* propria = abaPropria())
        propria->Exclui();
    else if (aba() == kAbaCurriculo)
        m_estrutura->Exclui();
    else
        TFormAncestral::Exclusao();
}

void TFormCursoPG::Localiza()
{
    if (frame::TFormPrincipal* p = principal())
        if (QAction* a = p->acao(QStringLiteral("ActionCurso")))
            a->trigger();
}

void TFormCursoPG::SalvaCurso()
{
    TDadosCurso& d = *m_dados;
    db::QueryDataSet& curso = d.QueryCursoPG;
    if (!emEdicao(&curso))
        return;
    ConfirmaEdicaoCorrente();
    const db::Field diploma = curso.field(QStringLiteral("DiplomaLegal"));
    if (!diploma.isNull() && diploma.asString().trimmed().isEmpty())
        diploma.setValue(QVariant());
    const db::Field orgao = curso.field(QStringLiteral("CodOrgao"));
    if (orgao.isNull()) {
        msg().plain(QStringLiteral("Escolha um Programa antes de prosseguir!"));
        throw db::Abort();
    }
    curso.field(QStringLiteral("CodPrograma"))
        .setValue(db::selectValue(
            d.database(), QStringLiteral("SELECT CodPrograma FROM PROGRAMAPG WHERE CodOrgao = :O"),
            {{QStringLiteral("O"), orgao.value()}}));

    // The instrument, the course's CURSOQORVA row and its CURSOPG row are
    // written in one transaction: a failure leaves none of them. Without an
    // instrument the module's save runs its own (and may retry a new code
    // another station took meanwhile).
    db::Transaction tx(d.database());
    try {
        if (!DBDiplomaLegal->Vazio()) {
            tx.start();
            DBDiplomaLegal->SalvaEAtualizaCampo();
        }
        curso.post();
    } catch (...) {
        // A refused row stays in edit with what was typed.
        tx.rollback();
        throw;
    }
    bool salvou = true;
    try {
        d.Salva();
        tx.commit();
    } catch (...) {
        tx.rollback();
        salvou = false;
    }
    if (!salvou)
        msg().error(s("Não foi possível completar salvamento!"));
    // The code of a new course is given by the save.
    const qlonglong codigo = curso.field(QStringLiteral("CodCurso")).asInteger();
    AlteraEstadoForm(0);
    if (salvou) {
        CursoNovo = false;
        CarregaCurso(codigo);
    }
}

bool TFormCursoPG::PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& /*mensagem*/)
{
    const QString codigo = aba();
    db::DataSet* ds = DataSetAtivo();
    const bool inclusao = ds && ds->state() == db::DataSetState::Insert;
    const auto recusa = [&](QWidget* w, const QString& texto) {
        controle = w;
        msg().plain(texto);
        return false;
    };
    if (codigo == kAbaAreas) {
        if (inclusao && m_codAreaEscolhida == 0)
            return recusa(ui->DBComboNomeAreaConcentracao,
                          s("Área de Concentração deve ser preenchido."));
        if (ds->field(QStringLiteral("DataInicio")).isNull())
            return recusa(ui->EditDataInicio, s("Data de Início é campo obrigatório!"));
    } else if (codigo == kAbaAreasAfins) {
        if (inclusao &&
            ds->field(QStringLiteral("CodAreaConhecimento")).asString().trimmed().isEmpty())
            return recusa(nullptr, s("Área de Conhecimento deve ser preenchido."));
    } else if (codigo == kAbaAvaliacao) {
        if (ds->field(QStringLiteral("CodOrgao")).asInteger() == kOrgaoPorAno) {
            if (ui->ComboAnoInicio->text().trimmed().isEmpty())
                return recusa(ui->ComboAnoInicio, s("Ano Início é campo obrigatório!"));
            if (ui->ComboAnoFim->text().trimmed().isEmpty())
                return recusa(ui->ComboAnoFim, s("Ano Fim é campo obrigatório!"));
        } else {
            if (!Data(QStringLiteral("EditDataInicioConceito")).isValid())
                return recusa(ui->EditDataInicioConceito, s("Data Início é campo obrigatório!"));
            if (!Data(QStringLiteral("EditDataFimConceito")).isValid())
                return recusa(ui->EditDataFimConceito, s("Data Fim é campo obrigatório!"));
        }
    }
    return true;
}

void TFormCursoPG::ProcedimentosAposSalvamento(bool /*eraInclusao*/)
{
    AtivaAba();
}

// --- the pages that keep their own rows

void TFormCursoPG::criaAbasProprias()
{
    // The alternative groups are a sub-tab of the curricula's page.
    auto* subAbas = ui->pg0052->findChild<QTabWidget*>();
    if (!subAbas) {
        subAbas = new QTabWidget(ui->pg0052);
        subAbas->setObjectName(QStringLiteral("PageControlEstrutura"));
        auto* l = new QVBoxLayout(ui->pg0052);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(subAbas);
    }
    m_abaGrupos = new TAbaGrupoAlternativo(m_dados->database(), subAbas);
    subAbas->addTab(m_abaGrupos, QStringLiteral("Grupo Alternativas"));
    connect(subAbas, &QTabWidget::currentChanged, this, [this] {
        if (abaPropria() == m_abaGrupos)
            ui::reportErrors([this] { mostraAbaPropria(); });
    });
    m_abaIngresso = new TAbaGrupoIngresso(m_dados->database(), ui->pg0251);
    auto* l = new QVBoxLayout(ui->pg0251);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_abaIngresso);
}

frame::TAbaRegistro* TFormCursoPG::abaPropria() const
{
    const QString codigo = aba();
    if (codigo == kAbaGrupoIngresso)
        return m_abaIngresso;
    if (codigo != kAbaCurriculo || !m_abaGrupos || !m_abaGrupos->parentWidget())
        return nullptr;
    const auto* abas = qobject_cast<QTabWidget*>(m_abaGrupos->parentWidget()->parentWidget());
    return abas && abas->currentWidget() == m_abaGrupos ? m_abaGrupos : nullptr;
}

bool TFormCursoPG::abaPropriaEmEdicao() const
{
    return (m_abaGrupos && m_abaGrupos->Estado() != 0) ||
           (m_abaIngresso && m_abaIngresso->Estado() != 0);
}

void TFormCursoPG::mostraAbaPropria()
{
    frame::TAbaRegistro* propria = abaPropria();
    if (!propria)
        return;
    propria->DefinePermissoes(PermNovo(), PermAlterar(), PermExcluir());
    db::QueryDataSet& curso = m_dados->QueryCursoPG;
    if (propria == m_abaIngresso) {
        const bool comCurso = curso.isActive() && !curso.isEmpty();
        m_abaIngresso->Carrega(m_codCursoAtual,
                               comCurso ? curso.field(QStringLiteral("CodOrgao")).asInteger() : 0);
        return;
    }
    // The groups of the curriculum current on the curricula's sub-tab.
    db::QueryDataSet& curriculos = m_dados->QueryCurriculo;
    const bool comCurriculo = curriculos.isActive() && !curriculos.isEmpty();
    m_abaGrupos->Carrega(
        m_codCursoAtual,
        comCurriculo ? curriculos.field(QStringLiteral("CodCurriculoPG")).asInteger() : 0,
        comCurriculo ? curriculos.field(QStringLiteral("NomeCurriculo")).asString().trimmed()
                     : QString());
}

// --- the main window's action

namespace {

bool editando(const db::DataSet* ds)
{
    return ds && (ds->state() == db::DataSetState::Edit || ds->state() == db::DataSetState::Insert);
}

TFormCursoPG* janelaAberta(frame::TFormPrincipal& principal)
{
    for (QMdiSubWindow* sub : principal.mdiArea()->subWindowList())
        if (auto* j = qobject_cast<TFormCursoPG*>(sub->widget()))
            return j;
    return nullptr;
}

} // namespace

std::function<void()> AbreCursoPG(frame::TFormPrincipal& principal)
{
    return [&principal] {
        int resultado = 0;
        qlonglong codCurso = 0;
        {
            TFormSelecaoCurso selecao(&principal, 2, 1);
            resultado = ui::DialogRunner::instance().run(selecao);
            if (resultado == 1 && selecao.Selecionou != 1)
                return;
            codCurso = selecao.CodCurso;
        }
        if (resultado != 1 && resultado != 6)
            return;
        const bool existia = janelaAberta(principal) != nullptr;
        TFormCursoPG* janela = nullptr;
        principal.CriaJanela(janela);
        janela = janelaAberta(principal);
        if (!janela)
            return;
        // The picker took the focus: the record toolbar acts on this window.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(janela->parentWidget()))
            principal.mdiArea()->setActiveSubWindow(sub);
        // A window holding changes keeps them: it only comes forward.
        if (editando(janela->DataSetAtivo()))
            return;
        if (resultado == 1) {
            janela->CarregaCurso(codCurso);
            janela->show();
            return;
        }
        janela->PageControlCursoPG()->setCurrentIndex(0);
        if (janela->PermNovo() == 1) {
            janela->CarregaCurso(0);
            janela->show();
            janela->Inclusao();
            return;
        }
        if (!existia)
            janela->close();
        msg().information(s("Usuário sem permissão para essa operação!"));
    };
}

} // namespace cursos
