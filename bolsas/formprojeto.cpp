/*
 * Shows one research project read-only, spread over tabs: its data, the two teams, outside
 * support, keywords, web addresses, evaluations and attachments. QueryProjeto is the master and
 * the other seven queries follow its CodProjeto; calculated fields turn stored codes into the
 * texts on screen. The constructor builds queries, then data sources, then control bindings, and
 * leaves an empty card; Abre loads a project, and record and tab changes keep the controls and the
 * main window's toolbar in step. RegistraCartaoProjeto lets the search module open the card from a
 * project code.
 */
#include "bolsas/formprojeto.h"

#include "bolsas/comunsbolsas.h"
#include "bolsas/conversoes.h"
#include "bolsas/dadosprojeto.h"
#include "cursos/aberturapesquisa.h"
#include "cursos/colunasgrade.h"
#include "frame/formprincipal.h"
#include "frame/servidordocumentos.h"
#include "pessoas/formidentificacaopessoa.h"
#include "platform/db/dataset.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_formprojeto.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>
#include <algorithm>

namespace bolsas {

namespace {

const QString kPrefixoProjeto = QStringLiteral("Projeto de Pesquisa: ");

// Gives a date as text, 5 March 2021 as 05/03/2021, and an empty text for a null one, so callers
// can append it without a test.
QString data(db::DataSet& q, const char* campo)
{
    const db::Field f = q.field(QLatin1String(campo));
    return f.isNull() ? QString() : f.asDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// Describes what the project belongs to: 'I' is an isolated project, with its thematic line named
// if it has one, 'L' one that belongs to a research line. Another code, or none, gives an empty
// text.
QString textoVinculo(db::DataSet& q)
{
    const QString vinculo = q.field(QStringLiteral("IndicadorVinculoProjeto")).asString();
    if (vinculo == QLatin1String("I")) {
        const db::Field tematica = q.field(QStringLiteral("LinhaTematica"));
        return tematica.isNull() ? QStringLiteral("Projeto Isolado")
                                 : u8("Projeto Isolado com Linha Temática ") + tematica.asString();
    }
    if (vinculo == QLatin1String("L"))
        return QStringLiteral("Projeto da linha de pesquisa ") +
               q.field(QStringLiteral("NomeLinhaPesquisa")).asString();
    return {};
}

// An evaluation's situation and the date that goes with it; nothing for a
// situation the card does not know.
QString situacaoAvaliacaoFicha(db::DataSet& q)
{
    const db::Field situacao = q.field(QStringLiteral("CodSituacao"));
    if (situacao.isNull())
        return {};
    // The stored code is the index into this list, so the order must not change and a new
    // situation goes at the end. The check below keeps codes outside 0 to 6 from reading past it.
    static const char* const kTextos[] = {"Encaminhado em ",
                                          "Visto em ",
                                          "Aprovado em ",
                                          "Indeferido em ",
                                          "Em análise em ",
                                          "Em diligência ao pesquisador em ",
                                          "Re-encaminhado à comissão em "};
    const qlonglong i = situacao.asInteger();
    if (i < 0 || i >= qlonglong(std::size(kTextos)))
        return {};
    // Code 0 takes the date of sending, the others the opinion date: code 2 with an opinion of
    // 10/04/2022 reads "Aprovado em 10/04/2022".
    return u8(kTextos[i]) + data(q, i == 0 ? "DataEncaminhamento" : "DataParecer");
}

// Attachment types marked 'N' show their name alone; the others add the validity period. A missing
// date leaves its place blank, but the dash stays.
QString identificacaoAnexo(db::DataSet& q)
{
    const QString tipo = q.field(QStringLiteral("DenominacaoTipoAnexoProjeto")).asString();
    if (q.field(QStringLiteral("IndicadorPeriodoValidade")).asString() == QLatin1String("N"))
        return tipo;
    return tipo + u8(" - Período: ") + data(q, "DataInicioValidade") + QStringLiteral(" - ") +
           data(q, "DataFimValidade");
}

// Calculation handler shared by both team queries, each of which needs a FormaParticipacao column
// and the calculated Participacao field.
void participacao(db::DataSet& q)
{
    q.field(QStringLiteral("Participacao"))
        .setValue(TextoParticipacao(q.field(QStringLiteral("FormaParticipacao")).asString()));
}

// Tests for an open query first, so isEmpty is not asked of a closed one.
bool temLinhas(const db::DataSet& q)
{
    return q.isActive() && !q.isEmpty();
}

} // namespace

// The order matters: the sources refer to the queries, and ligaControles connects to the sources.
// Only the project query is opened here; the seven detail queries are opened by Abre.
TFormProjeto::TFormProjeto(const frame::Contexto& contexto, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFormProjeto>()), QueryProjeto(contexto.db),
      QueryEquipeQorva(contexto.db), QueryEquipeExterna(contexto.db),
      QueryApoioExterno(contexto.db), QueryPalavraChave(contexto.db), QueryURL(contexto.db),
      QueryAvaliacoes(contexto.db), QueryAnexos(contexto.db), m_contexto(contexto)
{
    ui->setupUi(this);
    setWindowTitle(kPrefixoProjeto);
    configuraConsultas();
    criaFontes();
    ligaControles();
    ui->PageControl->setCurrentWidget(ui->TabIdentificacao);
    m_atual = &QueryProjeto;
    // No project yet: an empty card.
    QueryProjeto.setParam(QStringLiteral("CodProjeto"), QVariant(QMetaType::fromType<qlonglong>()));
    // The null parameter matches no row in SQL, so the query opens with its columns but empty. It
    // has to be open before mostraSituacao, which looks up a field even when there is no row.
    QueryProjeto.open();
    mostraSituacao();
    mostraSubprojeto();
}

TFormProjeto::~TFormProjeto()
{
    // The query members are destroyed before the QWidget base deletes the child controls and
    // sources, so the children are dealt with here, while the queries still exist.
    ui::detachChildren(*this);
}

void TFormProjeto::configuraConsultas()
{
    // Optional links use LEFT JOIN, so a project without a parent, line or type still gives its
    // row; the knowledge area uses an inner join and has to exist. IndicadorSubProjeto is derived,
    // not stored: it is 'S' when there is a parent project, and mostraSubprojeto tests it.
    QueryProjeto.setSql(QStringLiteral(
        "SELECT PP.CodProjeto, PP.TituloProjeto, PP.CodAreaConhecimento, "
        "AC.NomeAreaConhecimento, PP.SitProjetoPesquisa, PP.JustificativaDesativacao, "
        "PP.DataInicio, PP.DataPrevisaoFim, PP.DataFim, PP.UnidadeOrigem, PP.LocalOrigem, "
        "PP.LinhaTematica, PP.ObjetivoProjeto, PP.MotivacaoProjeto, PP.MetodologiaProjeto, "
        "PP.Descricao, PP.Bibliografia, PP.IndicadorVinculoProjeto, PP.CodProjetoPai, "
        "PP.CodLinha, PP.LocalRealizacao, PP.CodFinalidadeProjeto, PP.CodTipoProjeto, "
        "PP.UsuarioUltimaAtu, PP.DataUltimaAtu, "
        "CASE WHEN PP.CodProjetoPai IS NULL THEN 'N' ELSE 'S' END AS IndicadorSubProjeto, "
        "OUnidade.NomeOrgao AS NomeUnidade, OLocal.NomeOrgao AS NomeLocal, "
        "PPPai.TituloProjeto AS TituloProjetoPai, LP.NomeLinhaPesquisa, "
        "OLR.NomeOrgao AS NomeLocalRealizacao, FPP.DenominacaoFinalidadeProjeto, "
        "T.DenominacaoTipoProjeto "
        "FROM PROJETOPESQUISA PP "
        "JOIN AREACONHECIMENTO AC ON AC.CodAreaConhecimento = PP.CodAreaConhecimento "
        "LEFT JOIN ADMINI.ORGAO OUnidade ON OUnidade.CodOrgao = PP.UnidadeOrigem "
        "LEFT JOIN ADMINI.ORGAO OLocal ON OLocal.CodOrgao = PP.LocalOrigem "
        "LEFT JOIN PROJETOPESQUISA PPPai ON PPPai.CodProjeto = PP.CodProjetoPai "
        "LEFT JOIN LINHAPESQUISA LP ON LP.CodLinha = PP.CodLinha "
        "LEFT JOIN ADMINI.ORGAO OLR ON OLR.CodOrgao = PP.LocalRealizacao "
        "LEFT JOIN FINALIDADEPROJETOPESQUISA FPP ON FPP.CodFinalidadeProjeto = "
        "PP.CodFinalidadeProjeto "
        "LEFT JOIN TIPOPROJETOPESQUISA T ON T.CodTipoProjeto = PP.CodTipoProjeto "
        "WHERE PP.CodProjeto = :CodProjeto"));
    CampoCalculado(QueryProjeto, "TextoVinculo", 255);
    QueryProjeto.events().calcFields = [](db::DataSet& q) {
        q.field(QStringLiteral("TextoVinculo")).setValue(textoVinculo(q));
    };

    // Sorted by the code letter of the participation, so coordinators (C) come before researchers
    // (P) and technicians (T).
    QueryEquipeQorva.setSql(QStringLiteral(
        "SELECT AP.FormaParticipacao, AP.DataInicio, AP.DataFim, AP.CodProjeto, AP.CodPessoa, "
        "AP.CodAtividadeTecnica, AP.CodOutraAtividade, P.NomePessoa, "
        "ATec.NomeAtividadeTecnica, OA.NomeOutraAtividade "
        "FROM ATIVIDADEPESQUISA AP JOIN ADMINI.v_PESSOA P ON P.CodPessoa = AP.CodPessoa "
        "LEFT JOIN ATIVIDADETECNICA ATec ON ATec.CodAtividadeTecnica = AP.CodAtividadeTecnica "
        "LEFT JOIN OUTRASATIVIDADES OA ON OA.CodOutraAtividade = AP.CodOutraAtividade "
        "WHERE AP.CodProjeto = :CodProjeto "
        "ORDER BY AP.FormaParticipacao, AP.DataInicio, P.NomePessoa"));
    QueryEquipeExterna.setSql(QStringLiteral(
        "SELECT PE.CodProjeto, PE.NrSeq, PE.NomePesquisador, PE.CodOrgao, PE.DataInicio, "
        "PE.FormaParticipacao, PE.DataFim, PE.CodAtividadeTecnica, PE.CodOutraAtividade, "
        "ATec.NomeAtividadeTecnica, OA.NomeOutraAtividade, O.NomeOrgao, "
        "P.DataInicio AS InicioProjeto, P.DataFim AS FimProjeto "
        "FROM PESQUISADOREXTERNO PE JOIN ADMINI.ORGAO O ON O.CodOrgao = PE.CodOrgao "
        "JOIN PROJETOPESQUISA P ON P.CodProjeto = PE.CodProjeto "
        "LEFT JOIN ATIVIDADETECNICA ATec ON ATec.CodAtividadeTecnica = PE.CodAtividadeTecnica "
        "LEFT JOIN OUTRASATIVIDADES OA ON OA.CodOutraAtividade = PE.CodOutraAtividade "
        "WHERE PE.CodProjeto = :CodProjeto ORDER BY PE.NrSeq"));
    for (db::QueryDataSet* equipe : {&QueryEquipeQorva, &QueryEquipeExterna}) {
        CampoCalculado(*equipe, "Participacao", 20);
        equipe->events().calcFields = participacao;
    }

    // The join to ORGAOEXTERNO adds no column; it keeps only the supporting units that have a row
    // there.
    QueryApoioExterno.setSql(QStringLiteral(
        "SELECT O.NomeOrgao, O.SiglaOrgao, AEP.CodProjeto, AEP.CodOrgao "
        "FROM APOIOEXTERNOPROJETO AEP JOIN ADMINI.ORGAO O ON O.CodOrgao = AEP.CodOrgao "
        "JOIN ADMINI.ORGAOEXTERNO OE ON OE.CodOrgao = O.CodOrgao "
        "WHERE AEP.CodProjeto = :CodProjeto ORDER BY O.NomeOrgao"));
    QueryPalavraChave.setSql(QStringLiteral("SELECT PP.CodProjeto, PP.PalavraChave FROM "
                                            "PALAVRACHPROJETO PP WHERE PP.CodProjeto = "
                                            ":CodProjeto ORDER BY PP.PalavraChave"));
    QueryURL.setSql(QStringLiteral("SELECT CodProjeto, NrSeqURL, URLProjeto FROM "
                                   "URLPROJETOPESQUISA WHERE CodProjeto = :CodProjeto "
                                   "ORDER BY NrSeqURL"));

    // Research, program, extension, undergraduate, chamber and ethics
    // commissions are named by their unit; internal and external ones by
    // their own name.
    QueryAvaliacoes.setSql(QStringLiteral(
        "SELECT AP.CodProjeto, AP.CodComissao, AP.Situacao AS CodSituacao, "
        "AP.DataEncaminhamento, AP.DataParecer, "
        "CASE WHEN C.CategoriaComissao = 3 THEN CI.NomeComissao "
        "WHEN C.CategoriaComissao = 4 THEN CE.NomeComissao "
        "WHEN C.CategoriaComissao IN (1, 2, 5, 6, 7, 8) THEN O.NomeOrgao END AS NomeComissao "
        "FROM AVALIACAOPROJETO AP JOIN COMISSAO C ON C.CodComissao = AP.CodComissao "
        "LEFT JOIN COMISSAOINTERNA CI ON CI.CodComissao = AP.CodComissao "
        "LEFT JOIN COMISSAOEXTERNA CE ON CE.CodComissao = AP.CodComissao "
        "LEFT JOIN COMISSAOPESQUISA CP ON CP.CodComissao = AP.CodComissao "
        "LEFT JOIN COMISSAOTRELMOSIS CT ON CT.CodComissao = AP.CodComissao "
        "LEFT JOIN COMISSAOEXTENSAO CX ON CX.CodComissao = AP.CodComissao "
        "LEFT JOIN COMISSAOGRADUACAO CG ON CG.CodComissao = AP.CodComissao "
        "LEFT JOIN CAMARA CA ON CA.CodComissao = AP.CodComissao "
        "LEFT JOIN COMISSAOETICA CET ON CET.CodComissao = AP.CodComissao "
        "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = COALESCE(CP.CodOrgao, CT.CodOrgao, "
        "CX.CodOrgao, CG.CodOrgao, CA.CodOrgao, CET.CodOrgao) "
        "WHERE AP.CodProjeto = :CodProjeto ORDER BY AP.DataEncaminhamento, AP.CodComissao"));
    // The stored number comes out of the SQL as CodSituacao, leaving the name Situacao to this
    // text. The longest wording has 32 characters and the date 10, so at most 42 of the 45 are
    // used.
    CampoCalculado(QueryAvaliacoes, "Situacao", 45);
    QueryAvaliacoes.events().calcFields = [](db::DataSet& q) {
        q.field(QStringLiteral("Situacao")).setValue(situacaoAvaliacaoFicha(q));
    };

    QueryAnexos.setSql(
        QStringLiteral("SELECT A.LocalizacaoAnexo, A.DataInicioValidade, A.DataFimValidade, "
                       "T.DenominacaoTipoAnexoProjeto, T.IndicadorPeriodoValidade "
                       "FROM ANEXOPROJETO A JOIN TIPOANEXOPROJETO T ON T.CodTipoAnexoProjeto = "
                       "A.CodTipoAnexoProjeto WHERE A.CodProjeto = :CodProjeto "
                       "ORDER BY T.DenominacaoTipoAnexoProjeto, A.LocalizacaoAnexo"));
    // The fixed wording and two dates take 35 characters (12 + 10 + 3 + 10), which leaves 72 of
    // the 107 for the type's name.
    CampoCalculado(QueryAnexos, "IdentificacaoAnexo", 107);
    QueryAnexos.events().calcFields = [](db::DataSet& q) {
        q.field(QStringLiteral("IdentificacaoAnexo")).setValue(identificacaoAnexo(q));
    };

    // Each detail's SQL has a :CodProjeto placeholder named like the master field it follows; a
    // new detail query has to keep that name and be added here as well as in Abre and
    // abreDetalhes.
    for (db::QueryDataSet* q : {&QueryEquipeQorva, &QueryEquipeExterna, &QueryApoioExterno,
                                &QueryPalavraChave, &QueryURL, &QueryAvaliacoes, &QueryAnexos})
        q->setMasterSource(&QueryProjeto, {QStringLiteral("CodProjeto")});
}

void TFormProjeto::criaFontes()
{
    // The card edits nothing: its sources never start an edit.
    const auto fonte = [this](db::DataSet& ds, const char* nome) {
        // Owned by the window through Qt's parent link, so the pointers kept in the members are
        // not deleted by hand.
        auto* f = new ui::DataSource(&ds, this);
        f->setObjectName(QLatin1String(nome));
        f->setAutoEdit(false);
        return f;
    };
    DtSProjeto = fonte(QueryProjeto, "DtSProjeto");
    DtSEquipeQorva = fonte(QueryEquipeQorva, "DtSEquipeQorva");
    DtSEquipeExterna = fonte(QueryEquipeExterna, "DtSEquipeExterna");
    DtSApoioExterno = fonte(QueryApoioExterno, "DtSApoioExterno");
    DtSPalavraChave = fonte(QueryPalavraChave, "DtSPalavraChave");
    DtSURL = fonte(QueryURL, "DtSURL");
    DtSAvaliacoes = fonte(QueryAvaliacoes, "DtSAvaliacoes");
    DtSAnexos = fonte(QueryAnexos, "DtSAnexos");
}

void TFormProjeto::ligaControles()
{
    ui::bindControls(*this);
    // Each caption is paired with its stored value; mostraSituacao tests the same numbers, so the
    // two must change together.
    ui->RadioSituacao->setItems({{QStringLiteral("Em andamento"), QStringLiteral("0")},
                                 {QStringLiteral("Desativado"), QStringLiteral("1")},
                                 {u8("Concluído"), QStringLiteral("2")},
                                 {u8("Não Iniciado"), QStringLiteral("3")},
                                 {QStringLiteral("Cancelado"), QStringLiteral("4")}},
                                5);
    ui->RadioSubprojeto->setItems({{u8("Não"), QStringLiteral("N")},
                                   {QStringLiteral("Sim, do projeto"), QStringLiteral("S")}},
                                  2);
    // Students' forms have no choice here: the group then shows none.
    const QList<ui::DBRadioGroup::Item> formas = {
        {QStringLiteral("Coordenador"), QStringLiteral("C")},
        {QStringLiteral("Pesquisador"), QStringLiteral("P")},
        {u8("Técnico"), QStringLiteral("T")},
        {QStringLiteral("Outra"), QStringLiteral("X")}};
    for (ui::DBRadioGroup* r :
         {ui->RadioSituacao, ui->RadioSubprojeto, ui->RadioFormaQorva, ui->RadioFormaExterna})
        r->setReadOnly(true);
    ui->RadioFormaQorva->setItems(formas, 4);
    ui->RadioFormaExterna->setItems(formas, 4);

    const struct
    {
        ui::DBGrid* grade;
        ui::DataSource* fonte;
    } grades[] = {{ui->GridEquipeQorva, DtSEquipeQorva},
                  {ui->GridEquipeExterna, DtSEquipeExterna},
                  {ui->GridApoio, DtSApoioExterno},
                  {ui->GridPalavras, DtSPalavraChave},
                  {ui->GridURL, DtSURL},
                  {ui->GridAvaliacoes, DtSAvaliacoes},
                  {ui->GridAnexos, DtSAnexos}};
    for (const auto& g : grades) {
        g.grade->setDataSource(g.fonte);
        g.grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    ui->GridApoio->setSelectionBehavior(QAbstractItemView::SelectRows);
    mostraColunas();

    // The caption follows the title of the project shown.
    connect(ui->EditTitulo, &QLineEdit::textChanged, this,
            [this](const QString& titulo) { setWindowTitle(kPrefixoProjeto + titulo); });
    // The end date, justification and parent project are shown or hidden according to the record,
    // so this is worked out again each time it changes.
    connect(DtSProjeto, &ui::DataSource::recordChanged, this, [this] {
        mostraSituacao();
        mostraSubprojeto();
    });
    connect(DtSEquipeQorva, &ui::DataSource::recordChanged, this,
            [this] { mostraAtividade(QueryEquipeQorva, ui->EditAtividadeQorva); });
    connect(DtSEquipeExterna, &ui::DataSource::recordChanged, this,
            [this] { mostraAtividade(QueryEquipeExterna, ui->EditAtividadeExterna); });
    // Qt does not support exceptions leaving a slot, so the work runs inside reportErrors, here
    // and in the double-click handlers below.
    connect(ui->PageControl, &QTabWidget::currentChanged, this,
            [this] { ui::reportErrors([this] { MudaAba(); }); });
    connect(ui->GridEquipeQorva, &QAbstractItemView::doubleClicked, this,
            [this] { ui::reportErrors([this] { GridEquipeDblClick(); }); });
    connect(ui->GridAnexos, &QAbstractItemView::doubleClicked, this,
            [this] { ui::reportErrors([this] { GridAnexosDblClick(); }); });
    ui::onClick(ui->BotaoURL, this, &TFormProjeto::BotaoURLClick);
}

// Called while the controls are wired and again after each load, as the widths are fitted to the
// contents and these change with the project.
void TFormProjeto::mostraColunas()
{
    cursos::MostraColunas(ui->GridEquipeQorva, {{"Participacao", "Participação"},
                                                {"NomePessoa", "Nome do Participante"},
                                                {"DataInicio", "Início"},
                                                {"DataFim", "Fim"}});
    cursos::MostraColunas(ui->GridEquipeExterna, {{"Participacao", "Participação"},
                                                  {"NomePesquisador", "Nome do Participante"},
                                                  {"DataInicio", "Início"},
                                                  {"DataFim", "Fim"}});
    cursos::MostraColunas(ui->GridApoio, {{"NomeOrgao", "Instituição"}, {"SiglaOrgao", "Sigla"}});
    cursos::MostraColunas(ui->GridPalavras, {{"PalavraChave", "Palavra-Chave"}});
    cursos::MostraColunas(ui->GridURL, {{"URLProjeto", "URL"}});
    cursos::MostraColunas(ui->GridAvaliacoes,
                          {{"NomeComissao", "Comissão"}, {"Situacao", "Situação"}});
    cursos::MostraColunas(ui->GridAnexos, {{"IdentificacaoAnexo", "Identificação do Anexo"}});
    for (ui::DBGrid* g : {ui->GridEquipeQorva, ui->GridEquipeExterna, ui->GridApoio,
                          ui->GridPalavras, ui->GridURL, ui->GridAvaliacoes, ui->GridAnexos}) {
        g->resizeColumnsToContents();
        g->horizontalHeader()->setStretchLastSection(true);
    }
}

// Replaces the project shown. The details close before the project and open after it, so none is
// open while the master changes. A code that matches no project leaves an empty card.
void TFormProjeto::Abre(qlonglong codProjeto)
{
    for (db::QueryDataSet* q :
         {&QueryAnexos, &QueryAvaliacoes, &QueryURL, &QueryPalavraChave, &QueryApoioExterno,
          &QueryEquipeExterna, &QueryEquipeQorva, &QueryProjeto})
        q->close();
    QueryProjeto.setParam(QStringLiteral("CodProjeto"), codProjeto);
    QueryProjeto.open();
    abreDetalhes();
}

// Expects the project query to be open already. After opening the details it refreshes what
// depends on their rows itself, without counting on a record-change signal: columns, situation,
// activities and toolbar.
void TFormProjeto::abreDetalhes()
{
    for (db::QueryDataSet* q : {&QueryEquipeQorva, &QueryEquipeExterna, &QueryApoioExterno,
                                &QueryPalavraChave, &QueryURL, &QueryAvaliacoes, &QueryAnexos})
        q->open();
    mostraColunas();
    mostraSituacao();
    mostraSubprojeto();
    mostraAtividade(QueryEquipeQorva, ui->EditAtividadeQorva);
    mostraAtividade(QueryEquipeExterna, ui->EditAtividadeExterna);
    MudaAba();
}

// Centres the card and connects to the MDI area when it is first shown in a given subwindow. Later
// shows return early, so a position the user chose is kept and the connection is not made twice.
void TFormProjeto::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || sub == m_subJanela || !sub->mdiArea())
        return;
    m_subJanela = sub;
    // The card opens in the middle of the area.
    const QRect area = sub->mdiArea()->viewport()->rect();
    // An area 1000 wide and a card 600 wide give x = 200. A card of 1200 would give -100, so max
    // holds it at 0 and keeps its top left corner in view.
    sub->move(std::max(0, (area.width() - sub->width()) / 2),
              std::max(0, (area.height() - sub->height()) / 2));
    // Coming back to the card puts its tab's data on the navigator again.
    connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* ativa) {
        // Qt sends a null pointer when no subwindow remains active, hence the first test.
        if (ativa && ativa == m_subJanela)
            ui::reportErrors([this] { MudaAba(); });
    });
}

// Makes the tab's query the current one and points the toolbar at it, then sets the browse look.
// Runs on tab changes, after each load and when the card becomes active again.
void TFormProjeto::MudaAba()
{
    QWidget* aba = ui->PageControl->currentWidget();
    if (aba == ui->TabAnexos) // the navigator stays on the previous tab's data
        return;
    const struct
    {
        QWidget* aba;
        db::DataSet* dataSet;
        ui::DataSource* fonte;
    } abas[] = {{ui->TabIdentificacao, &QueryProjeto, DtSProjeto},
                {ui->TabEquipeQorva, &QueryEquipeQorva, DtSEquipeQorva},
                {ui->TabEquipeExterna, &QueryEquipeExterna, DtSEquipeExterna},
                {ui->TabApoioExterno, &QueryApoioExterno, DtSApoioExterno},
                {ui->TabPalavrasChave, &QueryPalavraChave, DtSPalavraChave},
                {ui->TabReferenciasWeb, &QueryURL, DtSURL},
                {ui->TabAvaliacoes, &QueryAvaliacoes, DtSAvaliacoes}};
    for (const auto& a : abas)
        if (a.aba == aba) {
            m_atual = a.dataSet;
            // Another child window active keeps the toolbar it set.
            const bool ativa = !m_subJanela || !m_subJanela->mdiArea() ||
                               m_subJanela->mdiArea()->activeSubWindow() == m_subJanela;
            if (m_contexto.barra && ativa) {
                m_contexto.barra->ConfiguraBarra(a.fonte);
                m_contexto.barra->Estado_dos_Botoes({.localizar = frame::Botao::Liga});
            }
        }
    // The browse look: nothing here is edited.
    ui->BotaoOrigem->setEnabled(false);
    ui->LabelCoordenador->hide();
    ui->EditCoordenador->hide();
    ui->PanelPalavra->hide();
    for (QLineEdit* d : {ui->EditInicio, ui->EditPrevisaoFim, ui->EditFim, ui->EditInicioQorva,
                         ui->EditFimQorva, ui->EditInicioExterna, ui->EditFimExterna})
        d->setReadOnly(true);
    for (ui::DBGrid* g :
         {ui->GridEquipeQorva, ui->GridEquipeExterna, ui->GridPalavras, ui->GridURL})
        g->setEnabled(true);
}

// Situations 1 and 4 (deactivated, cancelled) show the justification and the end date, 2
// (finished) the end date alone, 0 and 3 neither. No project or a null situation counts as 0, so
// both are hidden.
void TFormProjeto::mostraSituacao()
{
    const bool tem = temLinhas(QueryProjeto);
    const db::Field sit = QueryProjeto.field(QStringLiteral("SitProjetoPesquisa"));
    const qlonglong situacao = tem && !sit.isNull() ? sit.asInteger() : 0;
    const bool justificativa = situacao == 1 || situacao == 4;
    const bool fim = justificativa || situacao == 2;
    ui->LabelJustificativa->setVisible(justificativa);
    ui->MemoJustificativa->setVisible(justificativa);
    ui->LabelFim->setVisible(fim);
    ui->EditFim->setVisible(fim);
}

// The parent project's box appears only for a subproject; the row test comes first, so the empty
// card hides it.
void TFormProjeto::mostraSubprojeto()
{
    ui->EditProjetoPai->setVisible(
        temLinhas(QueryProjeto) &&
        QueryProjeto.field(QStringLiteral("IndicadorSubProjeto")).asString() == QLatin1String("S"));
}

// Shows the activity of the current team row in one box that serves two fields: 'X' reads
// NomeOutraAtividade, the rest NomeAtividadeTecnica. The box is enabled only for 'X' and 'T'; an
// empty team disables it. The widget passed must be a ui::DBEdit, as the cast does not check it.
void TFormProjeto::mostraAtividade(db::DataSet& equipe, QWidget* edit)
{
    auto* atividade = static_cast<ui::DBEdit*>(edit);
    const QString forma = temLinhas(equipe)
                              ? equipe.field(QStringLiteral("FormaParticipacao")).asString()
                              : QString();
    const bool outra = forma == QLatin1String("X");
    const QString campo =
        outra ? QStringLiteral("NomeOutraAtividade") : QStringLiteral("NomeAtividadeTecnica");
    // Rebinds only when the field differs, so moving between rows of the same kind leaves the
    // binding alone.
    if (atividade->dataField() != campo)
        atividade->setDataField(campo);
    atividade->setEnabled(outra || forma == QLatin1String("T"));
}

// Opens the person's card for the selected member of the internal team; an empty team does
// nothing. The card loads through its own query, so the parameter is set before open. The dialog
// is a local object and is destroyed once run returns.
void TFormProjeto::GridEquipeDblClick()
{
    if (!temLinhas(QueryEquipeQorva))
        return;
    pessoas::TFormIdentificacaoPessoa cartao(m_contexto.db, this);
    cartao.QueryIdentPessoa.setParam(QStringLiteral("CodPessoa"),
                                     QueryEquipeQorva.field(QStringLiteral("CodPessoa")).value());
    cartao.QueryIdentPessoa.open();
    ui::DialogRunner::instance().run(cartao);
}

void TFormProjeto::BotaoURLClick()
{
    AbreEnderecoWeb(ui->EditURL->text());
}

void TFormProjeto::GridAnexosDblClick()
{
    if (!temLinhas(QueryAnexos))
        return;
    // The location is data: the document server checks it before any transfer.
    if (!frame::AbreDocumento(QueryAnexos.field(QStringLiteral("LocalizacaoAnexo")).asString()))
        ui::msg().information(QStringLiteral("O arquivo não foi encontrado!"));
}

// Gives the search module a function that opens this card, so that module need not know the class.
// The function keeps a reference to the main window, which has to outlive the registration.
void RegistraCartaoProjeto(frame::TFormPrincipal& principal)
{
    cursos::AberturaPesquisaRegistrada().Projeto = [&principal](qlonglong codProjeto) {
        TFormProjeto* cartao = nullptr;
        principal.CriaJanela(cartao);
        // A pointer still null after CriaJanela means no new card was handed back; one already
        // open among the subwindows is then used and loads the new project.
        if (!cartao)
            for (QMdiSubWindow* sub : principal.mdiArea()->subWindowList())
                if (auto* aberto = qobject_cast<TFormProjeto*>(sub->widget()))
                    cartao = aberto;
        if (cartao)
            cartao->Abre(codProjeto);
    };
}

} // namespace bolsas
